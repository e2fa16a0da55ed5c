#pragma once
// How the main frame opens the location dialogs, the location list and the
// client options: one function per dialog, and the classes the command
// table opens from the frame's selection.
//
// The openers return the dialog's result (IDOK, IDCANCEL).

#include <cstdint>
#include <functional>
#include <vector>

namespace ovram {

class CMainFrame;

// Mode kAccessShow, kAccessModify or kAccessAdd; for an add the location is
// 0 (or the scope) and the superior is the location the new one goes under.
int OpenLocationDialog(std::uint8_t mode, std::uint32_t locationId, std::uint32_t superiorId);
// The locations at and below a location (0: all).
int OpenLocationListDialog(std::uint32_t locationId);
int OpenClientOptionsDialog();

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
