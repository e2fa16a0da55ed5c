#pragma once
// The location dialog, the location list and the client options as the
// command table opens them from the frame's selection, and what the
// frame's commands share.

#include <cstdint>
#include <functional>
#include <vector>

namespace ovram {

class CMainFrame;

// The frame's current location, or the user's location scope when none is
// selected.
std::uint32_t LocationOrScope(const CMainFrame& frame);

struct FrameCommand {
    int id;
    std::function<void(CMainFrame& frame)> run;
};
// The location dialog, the location list and the client options, for the
// command table.
void RegisterLocationDialogs();

} // namespace ovram
