/*
 * Drives a modal wait box from a timer: each tick refreshes the elapsed time, the running text and
 * the bar, and once a poll is due it reads the test's status record and lets DecidePoll say
 * whether the wait goes on. The base class holds the timer, the clock and the result. Each derived
 * class says how its status record maps to a PollAnswer, and two of them also build a stop record.
 * Tick and Poll return true to keep the timer going and false once EndDialog has been called.
 */
#include "xdsl/LoopTestProgressDlgs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "comm/NetDrv.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/BaseHost.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LoopTest.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The slot is built on first use, so a clock can be set at any time, even before other statics of
// the program exist. It starts out empty, which means the system's clock.
LoopTestClock& ClockSlot()
{
    static LoopTestClock clock;
    return clock;
}

// Shared by every progress box, as the running text goes on where the last
// box left it.
int g_ticks = 0;
// Keeps g_ticks within 0 to 9999. As 10000 is no multiple of 15, the step at the wrap comes early:
// after tick 9990 the text next moves at tick 0, ten ticks later.
constexpr int kTickWrap = 10000;
// The running text moves one character every 15 ticks.
constexpr int kScrollTicks = 15;

// The first status record of a poll's reply, read into an answer: the
// reply counts only as the status table's own answer with a record. A poll
// has no wait dialog and its own short time-out; a failure shows "Fail to
// query".
template <class Status, class Fill>
looptest::PollAnswer ReadStatus(CKDialog& dialog, TableCode table, std::uint32_t port, Fill fill)
{
    looptest::PollAnswer answer;
    comm::ReplyHeader header;
    std::vector<Status> rows;
    answer.requestResult = dialog.QuerySilently(
        table, port, rows,
        {.timeoutMs = CLoopTestProgressDlg::kPollTimeoutMs, .header = &header, .failureTitle = IDS_FAIL_QUERY});
    // A reply of another type or table, or one without rows, leaves valid false while
    // requestResult stays 0. That is how an unusable answer is told from a failed request.
    answer.valid = answer.requestResult == 0 && header.type == kEmsReply && header.tableCode == table &&
                   !rows.empty();
    // Only a valid answer is known to have a first row, so fill must not run otherwise; port,
    // state and reason then keep their zeros.
    if (answer.valid)
        fill(rows.front(), answer);
    return answer;
}

} // namespace

void SetLoopTestClock(LoopTestClock clock) { ClockSlot() = std::move(clock); }

DayMsTime LoopTestNow()
{
    const LoopTestClock& clock = ClockSlot();
    return clock ? clock() : GetDayMsNow();
}

CLoopTestProgressDlg::CLoopTestProgressDlg(int templateId, std::optional<TableCode> stopTable, ui::Window* parent)
    : CKDialog(templateId, parent), runner_(*this, kTimer, kTickMs)
{
    // Stop is the person's command: it carries the port and the stop alone.
    SetContract({.open = kNoRightAtOpen,
                 .needs = Needs::Ne,
                 .writes = stopTable,
                 .writeFunction = PrivilegeFunction::LoopTests,
                 .writesFrom = stopTable ? WritesFrom::Typed : WritesFrom::Unsaid});
}

unsigned CLoopTestProgressDlg::StopFailureTitle() { return IDS_FAIL_UPDATE; }

bool CLoopTestProgressDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // The text names the peer that is asked, as the communication wait box does.
    const std::string text = ui::LoadString(BaseHost().IsDirectControl() ? IDS_WAIT_NE : IDS_WAIT_SERVER);
    // The part before the line break stays still and the rest becomes the running text. Without a
    // break, npos makes the first substr take the whole text and the running line stays empty.
    const std::size_t lf = text.find('\n');
    SetDlgItemText(IDC_WAIT_FIRST_LINE, text.substr(0, lf));
    SetDlgItemText(IDC_WAIT_MESSAGE, lf == std::string::npos ? std::string() : text.substr(lf + 1));
    ShowElapsed(0);
    // At least 1, since Tick takes the elapsed time modulo this value.
    serverWaitMs_ = static_cast<int>(std::max<std::uint32_t>(1, BaseHost().Settings().serverWaitMs));
    if (auto* bar = Item<ui::ProgressControl>(IDC_WAIT_PROGRESS)) {
        bar->SetRange(0, serverWaitMs_);
        bar->SetPos(0);
    }
    // Both times start equal, so the first poll comes a full period after opening and not on the
    // first tick.
    clock_.start = LoopTestNow();
    clock_.lastPoll = clock_.start;
    OnCommandId(IDC_STOP, [this] { OnStop(); });
    // The timer starts last, because Tick relies on clock_ and serverWaitMs_ being set.
    runner_.Start();
    return true;
}

void CLoopTestProgressDlg::OnTimerHook(int id)
{
    (void)runner_.OnTimer(id, [this] { return Tick(); });
}

void CLoopTestProgressDlg::OnDestroyHook() { runner_.Stop(); }

void CLoopTestProgressDlg::ShowElapsed(std::int32_t ms)
{
    char text[32];
    // The rest is padded to three digits: 12345 ms gives "12.345" and 7 ms gives "0.007".
    std::snprintf(text, sizeof text, "%d.%03d", ms / 1000, ms % 1000);
    SetDlgItemText(IDC_WAIT_TIME, text);
}

bool CLoopTestProgressDlg::Tick()
{
    g_ticks = (g_ticks + 1) % kTickWrap;
    const looptest::TickStep step = looptest::StepClock(clock_, LoopTestNow());
    ShowElapsed(step.elapsedMs);
    if (g_ticks % kScrollTicks == 0) {
        std::string running = GetDlgItemText(IDC_WAIT_MESSAGE);
        if (!running.empty()) {
            // Moves the first character to the end, so "abc " becomes "bc a". The control itself
            // holds the current position, and the length never changes.
            std::rotate(running.begin(), running.begin() + 1, running.end());
            SetDlgItemText(IDC_WAIT_MESSAGE, running);
        }
    }
    // The bar starts over after each full wait time: with 30000 ms, an elapsed 31000 ms stands at
    // 1000.
    if (auto* bar = Item<ui::ProgressControl>(IDC_WAIT_PROGRESS))
        bar->SetPos(step.elapsedMs % serverWaitMs_);
    return step.poll ? Poll() : true;
}

bool CLoopTestProgressDlg::Poll()
{
    const auto port = static_cast<std::uint32_t>(GetEntity().Index());
    const looptest::PollOutcome outcome = looptest::DecidePoll(PollStatus(port), port, ChosenProfile());
    switch (outcome.kind) {
    case looptest::PollOutcome::kKeepWaiting:
        // The next poll comes a period after this answer.
        clock_.lastPoll = LoopTestNow();
        return true;
    case looptest::PollOutcome::kBadReply:
        // The request itself went through here, so the error has to be shown now; a failed request
        // has already been reported by the query.
        ShowErrorById(IDS_FAIL_QUERY);
        [[fallthrough]];
    case looptest::PollOutcome::kFailedRequest:
        EndDialog(ui::IDCANCEL);
        return false;
    case looptest::PollOutcome::kEnded:
        // The result is stored before the dialog ends, as the caller reads it once DoModal has
        // returned IDOK.
        result_ = outcome.result;
        reason_ = outcome.reason;
        EndDialog(ui::IDOK);
        return false;
    }
    return false;
}

void CLoopTestProgressDlg::OnStop()
{
    // A request still under way is cancelled before the stop request is sent.
    if (comm::CNetDrv* driver = CurrentDriver())
        driver->CancelCurrent();
    // The timer stops before SendStop, so that no tick starts a poll while the stop request is
    // out.
    runner_.Stop();
    SendStop(static_cast<std::uint32_t>(GetEntity().Index()));
    result_ = looptest::kCancelled;
    reason_ = 0;
    EndDialog(ui::IDOK);
}

// ---- the three tests ------------------------------------------------------------------

CLoopDiagnosisProgressDlg::CLoopDiagnosisProgressDlg(ui::Window* parent)
    : CLoopTestProgressDlg(IDD_LOOP_DIAGNOSIS_PROGRESS, kTableLoopDiagnosis, parent)
{
}

looptest::PollAnswer CLoopDiagnosisProgressDlg::PollStatus(std::uint32_t port)
{
    using Status = LoopDiagnosisControlRecord;
    return ReadStatus<Status>(*this, kTableLoopDiagnosis, port,
                              [](const Status& s, looptest::PollAnswer& a) {
                                  a.port = s.portIndex;
                                  // strnlen bounds the read, as a name that fills the field has no
                                  // terminating null.
                                  a.profile.assign(s.profileName, strnlen(s.profileName, sizeof s.profileName));
                                  a.state = s.status1;
                                  a.reason = s.status2;
                              });
}

void CLoopDiagnosisProgressDlg::SendStop(std::uint32_t port)
{
    // Zeroed first, so that only the port and the command carry values.
    LoopDiagnosisControlRecord stop{};
    stop.portIndex = port;
    stop.command = looptest::kCommandStop;
    SendStopRecord(stop, kTableLoopDiagnosis);
}

CLoopMonitoringProgressDlg::CLoopMonitoringProgressDlg(ui::Window* parent)
    : CLoopTestProgressDlg(IDD_LOOP_MONITORING_PROGRESS, kTableLoopMonitoring, parent)
{
}

// The answer's profile stays empty; it is not compared, because ChosenProfile keeps the base's
// null here.
looptest::PollAnswer CLoopMonitoringProgressDlg::PollStatus(std::uint32_t port)
{
    using Status = LoopMonitoringControlRecord;
    return ReadStatus<Status>(*this, kTableLoopMonitoring, port,
                              [](const Status& s, looptest::PollAnswer& a) {
                                  a.port = s.portIndex;
                                  a.state = s.status1;
                                  a.reason = s.status2;
                              });
}

void CLoopMonitoringProgressDlg::SendStop(std::uint32_t port)
{
    LoopMonitoringControlRecord stop{};
    stop.portIndex = port;
    stop.command = looptest::kCommandStop;
    SendStopRecord(stop, kTableLoopMonitoring);
}

CSeltProgressDlg::CSeltProgressDlg(ui::Window* parent) : CLoopTestProgressDlg(IDD_SELT_PROGRESS, std::nullopt, parent) {}

looptest::PollAnswer CSeltProgressDlg::PollStatus(std::uint32_t port)
{
    return ReadStatus<SeltStatusRecord>(*this, kTableSingleEndedLoopTest, port,
                                        [](const SeltStatusRecord& s, looptest::PollAnswer& a) {
                                            a.port = s.portIndex;
                                            a.state = s.state;
                                            a.reason = s.failureReason;
                                        });
}

} // namespace ovram
