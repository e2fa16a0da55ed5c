#pragma once
// The program's own resources: string table, dialog templates, menus,
// accelerators and pictures, compiled into the executable. Their ids are named
// in the generated headers res/ids/<File>.h (all of them: res/ResourceIds.h).

#include <string>

namespace ovram::res {

// Attaches the resources the build compiled from res/*.rsc to the window
// layer's resource table, and installs the window layer's pictures for the
// skins (gfx/Canvas.h). The program's main calls it once at start-up, before
// any window is made (later calls answer the first result). On failure error
// says what is wrong with the compiled resources.
[[nodiscard]] bool InstallResources(std::string* error = nullptr);

} // namespace ovram::res
