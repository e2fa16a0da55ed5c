#pragma once

namespace ovram {

// What the dialog folders add to the main frame: their views by view code,
// the dialog classes the command table opens and the commands that act by
// themselves. Commands not registered stay greyed.
void RegisterFolders();

} // namespace ovram
