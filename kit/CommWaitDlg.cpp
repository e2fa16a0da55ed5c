/*
 * Shows a modal box over a running transaction and ends it when the transaction reports that it is
 * done. Two paths lead to CloseIfDone: the timer's tick, and the WhenDone callback, which first
 * posts itself to the user-interface thread. Stop is the third way out, cancelling the request and
 * closing with IDOK where the other two give IDCANCEL. For a driver's current request, CNetDrvUi
 * wraps the driver in a CNetDrvWatch that lives on the stack for as long as the box is open.
 */
#include "kit/CommWaitDlg.h"

#include <algorithm>
#include <cstdio>

#include "comm/NetDrv.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "platform/Application.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Shared by every wait dialog, as the scrolling of the text goes on where
// the last box left it.
int g_ticks = 0;

// The message scrolls one character every 15 ticks.
constexpr int kScrollTicks = 15;

} // namespace

bool CNetDrvWatch::IsDone() const { return driver_.IsRequestDone() != 0; }

void CNetDrvWatch::Cancel() { driver_.CancelCurrent(); }

void CNetDrvWatch::WhenDone(std::function<void()> wake) { driver_.WhenRequestDone(std::move(wake)); }

CCommWaitDlg::CCommWaitDlg(ui::Window* parent) : CKDialog(IDD_COMM_WAIT, parent) {}

// A wake still pending holds its own reference to the shared cell, so it reads null here instead
// of a dangling pointer.
CCommWaitDlg::~CCommWaitDlg() { *self_ = nullptr; }

// Needs a non-null watch_; OnInitDialog starts the timer and registers the wake only after testing
// it.
bool CCommWaitDlg::CloseIfDone()
{
    if (!watch_->IsDone())
        return false;
    KillTimer(kTimer);
    EndDialog(ui::IDCANCEL);
    return true;
}

int CCommWaitDlg::TickCount() { return g_ticks; }

bool CCommWaitDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    if (watch_ == nullptr) {
        EndDialog(ui::IDCANCEL);
        return true;
    }
    const std::string text =
        ui::LoadString(BaseHost().IsDirectControl() ? IDS_WAIT_NE : IDS_WAIT_SERVER);
    // Without a line feed the whole text becomes the first line and the scrolling line stays
    // empty.
    const std::size_t lf = text.find('\n');
    SetDlgItemText(IDC_WAIT_FIRST_LINE, text.substr(0, lf));
    SetDlgItemText(IDC_WAIT_MESSAGE, lf == std::string::npos ? std::string() : text.substr(lf + 1));
    SetDlgItemText(IDC_WAIT_TIME, "0.000");
    shownMs_ = 0;
    SetTimer(kTimer, kTickMs);
    start_ = std::chrono::steady_clock::now();
    // At least 1, because OnTimerHook divides by it to place the bar.
    serverWaitMs_ = static_cast<int>(std::max<std::uint32_t>(1, BaseHost().Settings().serverWaitMs));
    if (auto* bar = Item<ui::ProgressControl>(IDC_WAIT_PROGRESS)) {
        bar->SetRange(0, serverWaitMs_);
        bar->SetPos(0);
    }
    OnCommandId(IDC_STOP, [this] { OnStop(); });
    // The transaction's end wakes the box on the user-interface thread; a
    // box that closed meanwhile is not touched.
    watch_->WhenDone([self = self_] {
        ui::PostToGuiThread([self] {
            if (CCommWaitDlg* box = *self; box != nullptr && !box->IsEnded())
                (void)box->CloseIfDone();
        });
    });
    return true;
}

void CCommWaitDlg::ShowElapsed(long long ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", ms / 1000, ms % 1000);
    SetDlgItemText(IDC_WAIT_TIME, text);
}

void CCommWaitDlg::OnTimerHook(int id)
{
    if (id != kTimer)
        return;
    // 10000 is no multiple of 15, so at the wrap one scroll step comes early, 10 ticks after 9990.
    g_ticks = (g_ticks + 1) % 10000;
    if (CloseIfDone())
        return;
    const auto now = std::chrono::steady_clock::now();
    long long elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count();
    if (elapsed < 0) {
        start_ = now;
        elapsed = 0;
    }
    if (elapsed < shownMs_)
        shownMs_ = -1;
    // After 250 was shown, the next update comes at 350 or later.
    if (shownMs_ < 0 || elapsed - shownMs_ >= kShowEveryMs) {
        shownMs_ = elapsed;
        ShowElapsed(elapsed);
        // With a wait time of 35000, 36000 ms elapsed puts the bar at 1000; running past the wait
        // time does not close the box.
        if (auto* bar = Item<ui::ProgressControl>(IDC_WAIT_PROGRESS))
            bar->SetPos(static_cast<int>(elapsed % serverWaitMs_));
    }
    if (g_ticks % kScrollTicks == 0) {
        std::string message = GetDlgItemText(IDC_WAIT_MESSAGE);
        if (!message.empty()) {
            // "abc" becomes "bca"; the control's own text holds the scroll position.
            std::rotate(message.begin(), message.begin() + 1, message.end());
            SetDlgItemText(IDC_WAIT_MESSAGE, message);
        }
    }
}

void CCommWaitDlg::OnStop()
{
    if (watch_ != nullptr)
        watch_->Cancel();
    KillTimer(kTimer);
    EndDialog(ui::IDOK);
}

void CCommWaitDlg::OnDestroyHook() { KillTimer(kTimer); }

void CNetDrvUi::ShowMessageDialog(const std::string& text)
{
    // A driver's own thread (the trap listener failing to bind its port)
    // may report too; windows are made on the user-interface thread only.
    if (!ui::IsGuiThread()) {
        // The text is captured by value, since the reporting thread goes on without waiting for
        // the box.
        ui::PostToGuiThread([text] { (void)ovram::ShowMessageDialog(text.c_str(), ui::MB_OK); });
        return;
    }
    (void)ovram::ShowMessageDialog(text.c_str(), ui::MB_OK);
}

void CRequestWaitDialog::Wait(comm::INetDrvTransaction& transaction)
{
    CCommWaitDlg dlg;
    dlg.SetDriver(&transaction);
    dlg.DoModal();
}

void CNetDrvUi::RunWaitDialog(comm::CNetDrv& driver)
{
    CNetDrvWatch watch(driver);
    CRequestWaitDialog().Wait(watch);
}

} // namespace ovram
