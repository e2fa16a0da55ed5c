#pragma once
// The program's own resources: string table, dialog templates, menus,
// accelerators and pictures, compiled into the executable. Their ids are named
// in the generated header res/ResourceIds.h.

#include <string>

namespace ovram::res {

// Parses the embedded resource texts into the window layer's resource table.
// The program's main calls it once at start-up, before any window is made
// (later calls answer the first result). On failure error names the file and
// line.
[[nodiscard]] bool InstallResources(std::string* error = nullptr);

} // namespace ovram::res
