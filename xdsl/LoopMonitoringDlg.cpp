/*
 * Measures magnitude and quiet line noise per tone for a port and shows them on two tone pages.
 * The pages are added when the window is initialised, and the first show reads the port's test
 * state. Start follows a fixed order: check that the port may start, write the command, wait in
 * the modal progress box, show how the run ended, and query the result only after a success.
 */
#include "xdsl/LoopMonitoringDlg.h"

#include <cstddef>
#include <vector>

#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "res/ids/LoopResult.h"
#include "res/ids/LoopTest.h"
#include "res/ids/Strings.h"
#include "xdsl/LoopTestProgressDlgs.h"
#include "xdsl/LoopTestSteps.h"

namespace ovram {

namespace {

using Status = LoopMonitoringControlRecord;
// Gives the looptest templates the state field of this control record, as they take the record
// type as a parameter.
std::uint32_t StateOf(const Status& s) { return s.status1; }

} // namespace

CXdslLoopMonitoringDlg::CXdslLoopMonitoringDlg(ui::Window* parent) : CLoopTestTabDlg(IDD_LOOP_MONITORING, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::LoopTests),
                 .needs = Needs::NePortUnlessAdding,
                 .reads = kTableLoopMonitoring,
                 .writes = kTableLoopMonitoring,
                 .writesFrom = WritesFrom::Typed});
}

bool CXdslLoopMonitoringDlg::OnInitDialog()
{
    if (!CLoopTestTabDlg::OnInitDialog())
        return false;
    // The converters return tenths, and the one digit here puts the decimal point back. Both calls
    // come before the pages are added, since a page reads its unit for the column titles when its
    // window is initialised.
    SetToneDisplay(magnitude_, "dB", 1);
    SetToneDisplay(psd_, "dB", 1);
    AddResultPage(IDD_LOOP_TONE_PAGE, {&magnitude_, &magnitude_, "Magnitude", Setting::ChartLoopMonMagnitude, "",
                                       "LMMagnitude", "xDSL Loop Monitoring - Magnitude"});
    AddResultPage(IDD_LOOP_TONE_PAGE, {&psd_, &psd_, "Quiet Line PSD", Setting::ChartLoopMonPsd, "dBm/Hz", "LMPsd",
                                       "xDSL Loop Monitoring - Quiet Line PSD"});
    return true;
}

void CXdslLoopMonitoringDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    if (const auto state = looptest::ReadStateAtOpen<Status>(*this, Port(), StateOf))
        ShowStateBeforeTest(*state);
}

void CXdslLoopMonitoringDlg::OnStart()
{
    EnableControl(IDC_LOOP_START, 0);
    SetHasResult(false);
    ShowState(looptest::kTextProcessing, "");

    if (!looptest::MayStart<Status>(*this, kTableLoopMonitoring, Port(), StateOf,
                                    [this](const char* status) { ShowState(status, ""); }))
        return;

    // Reached only when MayStart has agreed, so a refused start doesn't clear the values of the
    // last measurement.
    ClearResults();
    LoopMonitoringControlRecord start{};
    start.portIndex = Port();
    start.command = looptest::kCommandStart;
    if (Write(comm::RecordAction::Modify, start) != 0)
        return; // "processing" stays, Start disabled, until the dialog is opened again

    CLoopMonitoringProgressDlg wait(this);
    wait.SetNeEntity(GetNeId(), &GetEntity());
    if (wait.DoModal() != ui::IDOK)
        return;
    ShowRunResult(wait.GetResult(), wait.GetReason(), looptest::kLastReason);
    if (wait.GetResult() == looptest::kSucceeded)
        QueryResult();
}

void CXdslLoopMonitoringDlg::QueryResult()
{
    std::vector<LoopMonitoringResultRecord> rows;
    const int result = Query(kTableLoopMonitoringResult, Port(), rows, IDS_FAIL_QUERY);
    if (result != 0 && result != kNetDrvParseFailed)
        return;
    // A reply whose records are too short for the tone arrays is read as
    // none at all.
    for (const LoopMonitoringResultRecord& r : rows) {
        // No profile is compared, so port and status alone pick the row, and the first match wins.
        // With no match the operator gets the no-data error.
        if (r.portIndex == Port() && r.status == looptest::kValidResult) {
            Fill(r);
            return;
        }
    }
    ShowErrorById(IDS_ERR_NO_DATA);
}

void CXdslLoopMonitoringDlg::Fill(const LoopMonitoringResultRecord& r)
{
    using R = LoopMonitoringResultRecord;
    const auto hlogUp = RawTones<std::uint16_t, CLoopTonePage::kUpstreamTones>(r, offsetof(R, hlogUp));
    const auto hlogDown = RawTones<std::uint16_t, CLoopTonePage::kDownstreamTones>(r, offsetof(R, hlogDown));
    const auto qlnUp = RawTones<std::uint8_t, CLoopTonePage::kUpstreamTones>(r, offsetof(R, qlnUp));
    const auto qlnDown = RawTones<std::uint8_t, CLoopTonePage::kDownstreamTones>(r, offsetof(R, qlnDown));
    // A raw Hlog of 300 becomes 60 - 300 = -240 tenths and shows as -24.0; a raw QLN of 200
    // becomes -230 - 1000 = -1230 tenths and shows as -123.0.
    FillTones(magnitude_, hlogUp, hlogDown, &looptest::HlogTenths);
    FillTones(psd_, qlnUp, qlnDown, &looptest::QlnTenths);
    ShowResults();
}

} // namespace ovram
