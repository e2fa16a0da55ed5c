#pragma once
// What the program calls once at start-up so that the main frame reaches the
// xDSL commands of this folder: "ADSL Profile" (the profile list of the
// selected NE) and "ADSL Profile Template" (the server's templates, for the
// selected location or the login user's scope), the VLAN membership grid
// and the VLAN MAC limits of the selected NE, and "ADSL Port Setting" (the
// ADSL port list of the selection), which the NE list's "ADSL Port" opens
// too. It also lets the template download's Show open the NE dialog.

namespace ovram {

void RegisterXdslCommands();

} // namespace ovram
