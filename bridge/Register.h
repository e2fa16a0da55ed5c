#pragma once
// What the program calls once at start-up so that the main frame reaches the
// bridging dialogs (access control, DHCP, PPPoE, multicast, filtering
// database, trunks, link aggregation, RSTP and VLANs). None is built yet:
// their menu items and toolbar buttons stay greyed, and each dialog adds its
// command here as it lands.

namespace ovram {

void RegisterBridgeCommands();

} // namespace ovram
