#pragma once
// CCommWaitDlg: the small box shown while a transaction runs on a request
// thread, when the caller asked for progress: a fixed message that scrolls,
// the time taken in seconds and milliseconds, a bar that moves through the
// server wait time and starts again, and Stop, which cancels the request. It
// closes itself as soon as the transaction is done: the transaction's end
// wakes it, besides the tick that keeps its time.
//
// It watches a transaction through the driver's INetDrvTransaction. A dialog
// shows it over its own typed request with CRequestWaitDialog (the dialog
// base's Query and Change do that); CNetDrvUi runs it over the current driver
// whenever RequestEmsMsg asks for progress.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "comm/NetDrvHooks.h"
#include "kit/KDialog.h"

namespace ovram {

// A driver's current transaction.
class CNetDrvWatch : public comm::INetDrvTransaction {
public:
    explicit CNetDrvWatch(comm::CNetDrv& driver) : driver_(driver) {}
    bool IsDone() const override;
    void Cancel() override;
    void WhenDone(std::function<void()> wake) override;

private:
    comm::CNetDrv& driver_;
};

class CCommWaitDlg : public CKDialog {
public:
    static constexpr int kTimer = 25664;
    static constexpr int kTickMs = 10;
    // The time and the bar change on screen at most this often: the tick
    // stays fine so that the box closes as soon as the answer is in, but a
    // repaint every tick took more of the waiting thread than the listing
    // that follows, and a person sees no difference below a tenth of a
    // second.
    static constexpr long long kShowEveryMs = 100;

    explicit CCommWaitDlg(ui::Window* parent = nullptr);
    ~CCommWaitDlg() override;
    // Before DoModal; without one the dialog closes at once.
    void SetDriver(comm::INetDrvTransaction* transaction) { watch_ = transaction; }
    // The ticks counted by every wait dialog so far (0..9999).
    static int TickCount();

protected:
    bool OnInitDialog() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;

private:
    void OnStop();
    void ShowElapsed(long long ms);
    // Closes the box once the transaction is done; false while it runs.
    bool CloseIfDone();

    comm::INetDrvTransaction* watch_ = nullptr;
    std::chrono::steady_clock::time_point start_;
    // The elapsed time last shown (-1: show it at the next tick).
    long long shownMs_ = 0;
    int serverWaitMs_ = 1;
    // The box as the transaction's end finds it (on the user-interface
    // thread): null once the box is gone.
    std::shared_ptr<CCommWaitDlg*> self_ = std::make_shared<CCommWaitDlg*>(this);
};

// The wait dialog over a caller's own typed request.
class CRequestWaitDialog : public comm::IRequestWait {
public:
    void Wait(comm::INetDrvTransaction& transaction) override;
};

// What transactions show the person: the program's message dialog for
// failures and the wait dialog while a request with progress runs.
class CNetDrvUi : public comm::INetDrvUi {
public:
    void ShowMessageDialog(const std::string& text) override;
    void RunWaitDialog(comm::CNetDrv& driver) override;
};

} // namespace ovram
