#pragma once
// The frame's port rows (rate status, bits allocation, the line tests) open
// the xDSL port selection for anything but a port. That dialog is another
// folder's, which the tests of this one do not register: they register it
// here, with its mode from the row, as the program's start-up does.

#include "app/CommandTable.h"
#include "fault_pm/XdslPortSelectionDlg.h"

namespace ovram::test {

inline void RegisterXdslPortSelection()
{
    RegisterCommandDialog<CXdslPortSelectionDlg>(
        kPortSelectionDialog, [](CXdslPortSelectionDlg& dlg, const CommandContext& c) { dlg.SetMode(c.mode); });
}

} // namespace ovram::test
