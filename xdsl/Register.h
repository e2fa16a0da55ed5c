#pragma once
// What the program calls once at start-up so that the main frame reaches the
// xDSL dialogs of this folder: each is registered by the class name the
// frame's command table gives (the profile list with the family and the
// template flag its rows give). It also registers what other folders open
// here: the port lists of an NE of the NE list, the per-port functions the
// port selection and the port lists open for a chosen port, the subscriber
// dialogs and a multicast service profile shown by name.

namespace ovram {

void RegisterXdslCommands();

} // namespace ovram
