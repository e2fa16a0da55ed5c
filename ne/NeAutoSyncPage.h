#pragma once
// Whether, and which way, the NE and the server synchronise their
// configurations when the NE comes back: one radio group.

#include "kit/KDialog.h"

namespace ovram {

class CNeAutoSyncPage : public CKDialog {
public:
    // The buttons of the group, in order.
    enum Choice : int { kDisable = 0, kServerToNe = 1, kNeToServer = 2 };

    CNeAutoSyncPage();

    int choice = kDisable;

protected:
    void DoDataExchange(ui::DataExchange& dx) override;
};

// The NE's auto-sync mode (0 off, 1 NE-to-server, 2 server-to-NE) as the
// page's button, and back.
int AutoSyncChoiceOfMode(std::uint32_t mode);
std::uint32_t AutoSyncModeOfChoice(int choice);

} // namespace ovram
