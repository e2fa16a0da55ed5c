#pragma once
// The program's own resources: string table, dialog templates, menus,
// accelerators and pictures, compiled into the executable. Their ids are named
// in the generated headers res/ids/<File>.h (all of them: res/ResourceIds.h).

#include <string>

namespace ovram::res {

// Parses the embedded resource texts into the window layer's resource table,
// and installs the window layer's pictures for the skins (gfx/Canvas.h).
// The program's main calls it once at start-up, before any window is made
// (later calls answer the first result). On failure error names the file and
// line.
[[nodiscard]] bool InstallResources(std::string* error = nullptr);

} // namespace ovram::res
