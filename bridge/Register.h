#pragma once
// What the program calls once at start-up so that the main frame reaches the
// bridging dialogs (access control, DHCP, PPPoE, multicast, filtering
// database, trunks, link aggregation, RSTP, CoS mapping and VLANs): each is
// registered by the class name the frame's command table gives, with the
// IGMP check the multicast status commands ask first and the PVC access
// control the xDSL folder's PVC lists open.

namespace ovram {

void RegisterBridgeCommands();

} // namespace ovram
