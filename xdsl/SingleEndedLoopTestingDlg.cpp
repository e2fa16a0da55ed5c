/*
 * Runs a single-ended loop test on one port and shows its outcome. On first show the test state is
 * read, and Start is enabled if that state allows it. Start checks the right and the state, writes
 * the start command, waits in a modal progress dialog and, after a success, queries a separate
 * table for cable type and reach length. The button is disabled before a run and comes back only
 * if the final state permits another.
 */
#include "xdsl/SingleEndedLoopTestingDlg.h"

#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "res/ids/LoopTest.h"
#include "res/ids/Strings.h"
#include "xdsl/LoopTestLogic.h"
#include "xdsl/LoopTestProgressDlgs.h"
#include "xdsl/LoopTestSteps.h"

namespace ovram {

CXdslSingleEndedLoopTestingDlg::CXdslSingleEndedLoopTestingDlg(ui::Window* parent) : CKDialog(IDD_SELT, parent)
{
    SetContract({.open = Always(PrivilegeFunction::LoopTests, access::kQuery),
                 .needs = Needs::NePortUnlessAdding,
                 .reads = kTableSingleEndedLoopTest,
                 .writes = kTableSingleEndedLoopTest,
                 .writesFrom = WritesFrom::Typed});
}

bool CXdslSingleEndedLoopTestingDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    OnCommandId(IDC_LOOP_START, [this] { OnStart(); });
    // "Unknown" with Start disabled is the resting state until OnFirstShowHook has read a state.
    ShowState(looptest::kTextUnknown, "");
    EnableControl(IDC_LOOP_START, 0);
    return true;
}

void CXdslSingleEndedLoopTestingDlg::ShowState(const char* status, const char* reason)
{
    SetDlgItemText(IDC_LOOP_STATUS, status);
    SetDlgItemText(IDC_LOOP_REASON, reason);
}

void CXdslSingleEndedLoopTestingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    const auto state =
        looptest::ReadStateAtOpen<SeltStatusRecord>(*this, Port(), [](const SeltStatusRecord& s) { return s.state; });
    // Without a state the texts and the disabled button from OnInitDialog stay as they are.
    if (!state)
        return;
    const looptest::QueryState shown = looptest::StateBeforeTest(*state);
    SetDlgItemText(IDC_LOOP_STATUS, shown.text);
    EnableControl(IDC_LOOP_START, shown.startAllowed ? 1 : 0);
}

void CXdslSingleEndedLoopTestingDlg::OnStart()
{
    // A test runs on a live line: the right to change the port's tests,
    // not only to look at them, is asked before anything goes to the NE.
    if (!MayWrite(ActionRight(comm::RecordAction::Modify)))
        return;
    // Disabled before anything is sent, so a second click cannot start another test. The early
    // returns below leave it disabled.
    EnableControl(IDC_LOOP_START, 0);
    ShowState(looptest::kTextProcessing, "");

    // The state seen at opening may be out of date, so whether a test may start is decided again
    // here.
    if (!looptest::MayStart<SeltStatusRecord>(
            *this, kTableSingleEndedLoopTest, Port(), [](const SeltStatusRecord& s) { return s.state; },
            [this](const char* status) { SetDlgItemText(IDC_LOOP_STATUS, status); }))
        return;

    SeltStatusRecord start{};
    start.portIndex = Port();
    start.command = looptest::kCommandStart;
    if (Write(comm::RecordAction::Modify, start) != 0)
        return;

    CSeltProgressDlg wait(this);
    wait.SetNeEntity(GetNeId(), &GetEntity());
    if (wait.DoModal() != ui::IDOK)
        return; // the poll failed: "processing" stays until the dialog is opened again
    // IDOK means the wait ended with a result, not that the test succeeded. A failed test arrives
    // here too, and only then is a reason shown.
    const std::uint32_t result = wait.GetResult();
    ShowState(looptest::StateAfterRun(result),
              result == looptest::kFailed ? looptest::FailureReasonText(wait.GetReason(), looptest::kLastReasonSelt)
                                          : "");
    EnableControl(IDC_LOOP_START, looptest::StartAllowedAfter(result) ? 1 : 0);
    if (result == looptest::kSucceeded)
        ShowResult();
}

void CXdslSingleEndedLoopTestingDlg::ShowResult()
{
    std::vector<SeltResultRecord> rows;
    // A parse failure is let through so that records already read can still be used; if none fits,
    // the "no data" message below appears.
    const int result = Query(kTableSingleEndedLoopTestResult, Port(), rows, IDS_FAIL_QUERY);
    if (result != 0 && result != kNetDrvParseFailed)
        return;
    for (const SeltResultRecord& r : rows) {
        // The record must be of this port and marked valid; the first that is both fills the
        // fields and ends the search.
        if (r.portIndex != Port() || r.resultState != looptest::kValidResult)
            continue;
        SetDlgItemText(IDC_SELT_CABLE_TYPE, looptest::WireGaugeText(r.wireGauge));
        SetDlgItemText(IDC_SELT_REACH_LENGTH, std::to_string(r.reachLength));
        return;
    }
    // No record of this port's test (or one too short to hold it).
    ShowErrorById(IDS_ERR_NO_DATA);
}

} // namespace ovram
