/*
 * Sends one typed command line to a chosen NE as a modify request on the command line table.
 * Opening the dialog fills the pickers, a new location refills the NE combo, and both end in the
 * check that enables or disables Send for the NE now selected. Sending trims the text, copies it
 * into a fixed-size record and reports success only when the request returns 0.
 */
#include "ne/CommandDlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/NeRecord.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "ne/DiagnosticPickers.h"
#include "ne/NeTextChecks.h"
#include "res/ids/Diagnostics.h"
#include "res/ids/Strings.h"

namespace ovram {

CCommandDlg::CCommandDlg(ui::Window* parent) : CKDialog(IDD_COMMAND, parent)
{
    // Administrators only; a command line changes the NE as typed.
    SetContract({.open = kNoRightAtOpen,
                 .userClassAtMost = 0,
                 .writes = kTableCommandLine,
                 .writesFrom = WritesFrom::Typed});
    OnCommandCode(IDC_DIAG_LOCATION, ui::CBN_SELCHANGE, [this] { OnLocationChanged(); });
    OnCommandCode(IDC_DIAG_NE, ui::CBN_SELCHANGE, [this] { OnNeChanged(); });
    OnCommandId(IDC_COMMAND_SEND, [this] { OnSend(); });
}

void CCommandDlg::OnFirstShowHook()
{
    Item<ui::Edit>(IDC_COMMAND_TEXT)->SetLimitText(kMaxCommandChars);
    FillDiagPickers(*this);
    // Called directly so that Send matches the NE the fill has just selected, not only one picked
    // later by hand.
    OnNeChanged();
    // The person opened it to type a command.
    Item<ui::Edit>(IDC_COMMAND_TEXT)->SetFocus();
}

void CCommandDlg::OnLocationChanged()
{
    RefillDiagNeCombo(*this);
    OnNeChanged();
}

void CCommandDlg::OnNeChanged()
{
    // Stays false when no NE is selected or the store no longer holds the selected one, so Send is
    // then disabled.
    bool ready = false;
    if (Item<ui::ComboBox>(IDC_DIAG_NE)->GetCurSel() >= 0) {
        // Held while the record is looked up and read, since the pointer belongs to the store.
        const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
        // A command goes only to equipment that is up and is what it was
        // planned as: another model may read it otherwise.
        if (CNeRecord* ne = BaseHost().Store().FindNe(SelectedComboData(*this, IDC_DIAG_NE)))
            ready = ne->root.IsManaged();
    }
    EnableControl(IDC_COMMAND_SEND, ready ? 1 : 0);
}

void CCommandDlg::OnSend()
{
    const std::string command = TrimBlanks(GetDlgItemText(IDC_COMMAND_TEXT));
    if (command.empty() || Item<ui::ComboBox>(IDC_DIAG_NE)->GetCurSel() < 0)
        return;
    CommandLineRecord record{};
    // The record starts zeroed, so a 5-character command leaves the bytes after it zero. A
    // 1500-character text would be cut to 1023, whatever the edit field let through.
    std::memcpy(record.text, command.data(), std::min<std::size_t>(command.size(), kMaxCommandChars));
    const int rc = WriteRequest(kNoLetterAsked, IDS_FAIL_SEND_COMMAND, SelectedComboData(*this, IDC_DIAG_NE),
                                [&](const comm::WritePass& pass, comm::CNetDrv& driver,
                                    const comm::RequestOptions& options) {
                                    std::vector<std::uint8_t> none;
                                    return comm::Modify(pass, driver, kTableCommandLine, record, none, options);
                                });
    if (rc == 0)
        ShowHintById(IDS_DONE_SEND_COMMAND);
}

} // namespace ovram
