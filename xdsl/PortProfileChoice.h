#pragma once
// What the dialogs of one line port (ADSL, SHDSL) share: they open only on
// a port, show its name, and choose its profiles from lists that start
// with " <none>". A list the person left alone writes the name the port
// had, even one the list did not offer, so a change of state alone never
// takes a profile off the port.

#include <string>

namespace ovram {

class CKDialog;
namespace ui {
class ComboBox;
}

// The dialog's entity must be a port: else "Internal error" and the dialog
// ends (false). The port's name goes into the static nameId.
[[nodiscard]] bool StartOnPort(CKDialog& dialog, int nameId);

// Selects the entry spelled as the name without regard to case, else
// " <none>" (index 0); the index selected.
int SelectProfileName(ui::ComboBox& combo, const std::string& name);

// The name a list writes: the port's own while the person has chosen nothing
// in it (or it has no selection), else the entry chosen, empty for " <none>".
// Whether the list opened on " <none>" (a name it does not offer) does not
// matter: a " <none>" the person chose takes the profile off.
[[nodiscard]] std::string ProfileNameToWrite(const ui::ComboBox& combo, bool chosen, const std::string& portName);

} // namespace ovram
