#pragma once
// The wait of a line test: a small box the test dialog runs modally once
// the NE took the start request. A 10 ms tick shows the time taken and a
// bar that moves through the server wait time; every 10 s after the NE's
// last answer it asks the test's status table again, and it ends when the
// test ended (IDOK, GetResult the test state, GetReason the failure
// reason), when someone else's test holds the port (IDOK, cancelled), or
// when the poll failed (IDCANCEL). "&Stop" ends the wait as cancelled,
// asking the NE to stop the test where the test has a stop command.
// Enter and Escape do not close it.
//
//   CLoopDiagnosisProgressDlg wait;
//   wait.SetNeEntity(neId, &port);
//   wait.SetProfile(name);
//   if (wait.DoModal() == ui::IDOK) ... wait.GetResult() ...
//
// The time comes from one clock the tests may replace (SetLoopTestClock),
// so that a test need not wait ten seconds for each poll.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "kit/KDialog.h"
#include "kit/TickRunner.h"
#include "xdsl/LoopTestLogic.h"

namespace ovram {

// The clock of the progress dialogs; an empty one restores the system's.
using LoopTestClock = std::function<DayMsTime()>;
void SetLoopTestClock(LoopTestClock clock);
DayMsTime LoopTestNow();

class CLoopTestProgressDlg : public CKDialog {
public:
    static constexpr int kTimer = 41630;
    static constexpr int kTickMs = 10;
    // A poll waits at most this long for the NE.
    static constexpr int kPollTimeoutMs = 3000;

    std::uint32_t GetResult() const { return result_; }
    std::uint32_t GetReason() const { return reason_; }

protected:
    // stopTable: the table a Stop writes its command to, none where the
    // test has no stop.
    CLoopTestProgressDlg(int templateId, std::optional<TableCode> stopTable, ui::Window* parent);

    // One read of the test's status table for the port.
    virtual looptest::PollAnswer PollStatus(std::uint32_t port) = 0;
    // The NE's stop request, where the test has one (its outcome does not matter).
    virtual void SendStop(std::uint32_t /*port*/) {}
    // The profile a running test must have to be ours (null: not compared).
    virtual const char* ChosenProfile() const { return nullptr; }
    // The stop request of the test's table under the right that started the
    // test; its outcome does not matter, as the wait ends as cancelled
    // either way.
    template <class Status>
    void SendStopRecord(const Status& record, TableCode table)
    {
        (void)WriteRequest(Right{PrivilegeFunction::LoopTests, access::kModify}, StopFailureTitle(),
                           static_cast<std::uint32_t>(GetNeId()),
                           [&](const comm::WritePass& pass, comm::CNetDrv& driver,
                               const comm::RequestOptions& options) {
                               std::vector<Status> replies;
                               return comm::Modify(pass, driver, table, record, replies, options);
                           });
    }

    bool OnInitDialog() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    // "Fail to update data" (kept out of this header with the string ids).
    static unsigned StopFailureTitle();
    // One tick; false when the wait is over.
    bool Tick();
    bool Poll();
    void OnStop();
    void ShowElapsed(std::int32_t ms);

    CTickRunner runner_;
    looptest::WaitClock clock_;
    int serverWaitMs_ = 1;
    std::uint32_t result_ = 0;
    std::uint32_t reason_ = 0;
};

// Loop diagnosis: table 663; a running test of another profile is not ours.
class CLoopDiagnosisProgressDlg : public CLoopTestProgressDlg {
public:
    explicit CLoopDiagnosisProgressDlg(ui::Window* parent = nullptr);
    void SetProfile(const std::string& name) { profile_ = name; }

protected:
    looptest::PollAnswer PollStatus(std::uint32_t port) override;
    void SendStop(std::uint32_t port) override;
    const char* ChosenProfile() const override { return profile_.c_str(); }

private:
    std::string profile_;
};

// Loop monitoring: table 665.
class CLoopMonitoringProgressDlg : public CLoopTestProgressDlg {
public:
    explicit CLoopMonitoringProgressDlg(ui::Window* parent = nullptr);

protected:
    looptest::PollAnswer PollStatus(std::uint32_t port) override;
    void SendStop(std::uint32_t port) override;
};

// The single-ended test: table 667, which has no stop command, so Stop
// only ends the wait here.
class CSeltProgressDlg : public CLoopTestProgressDlg {
public:
    explicit CSeltProgressDlg(ui::Window* parent = nullptr);

protected:
    looptest::PollAnswer PollStatus(std::uint32_t port) override;
};

} // namespace ovram
