#pragma once
// What the program calls once at start-up so that the main frame reaches the
// bridging dialogs (access control, DHCP, PPPoE, multicast, filtering
// database, trunks, link aggregation, RSTP, CoS mapping and VLANs). Those not
// built yet keep their menu items and toolbar buttons greyed; each dialog
// adds its command here as it lands.

namespace ovram {

void RegisterBridgeCommands();

} // namespace ovram
