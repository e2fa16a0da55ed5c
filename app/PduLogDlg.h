#pragma once
// CPduLogDlg: the modeless tool window that shows every PDU the current
// driver exchanges: a summary pane with one header entry per PDU, a detail
// pane with the entries and records the Text, Binary, Req&Rsp and Trap boxes
// choose, and, with [PDULOG] PDULOGTOFILE, the file "PDU.log".
//
// One window exists for the program run. The drivers' threads print into
// its texts through the two log hooks it implements; the texts reach the
// panes only through Refresh, which the main frame calls once a second on
// the user-interface thread. The window collects while [PDULOG] PDULOGWIN
// is 1: showing it on demand sets the key, closing it clears it.
//
// Hook-up, in this order of life:
//   login dialog drawn (or answered)  CreatePduLogWindow()
//   each driver made                   server: SetPduLog(PduLogWindow())
//                                      direct: host.SetPduLogWindow(PduLogWindow())
//   PDU-trace reset (trace 0, clear 1) PduLogWindow()->ResetDetail()
//   frame start and each settings read PduLogWindow()->FollowSetting()
//   frame tick, once a second          PduLogWindow()->Refresh()
//   the show-PDU-log command           PduLogWindow()->ShowAndCollect()
//   shutdown (after the driver is off) DestroyPduLogWindow()

#include <cstddef>
#include <cstdint>
#include <thread>

#include "app/PduPrinters.h"
#include "comm/NetDrvHooks.h"
#include "kit/KDialog.h"
#include "snmp/SnmpDataStoreHost.h"

namespace ovram {

class CPduLogDlg : public CKDialog, public comm::IPduLogSink, public snmp::drv::ISnmpPduLogWindow {
public:
    CPduLogDlg();
    ~CPduLogDlg() override;

    // Makes the window, hidden, on the user-interface thread; it collects
    // when [PDULOG] PDULOGWIN is 1. False when it cannot be made.
    [[nodiscard]] bool CreateHidden();

    // ---- the drivers' log hooks (any thread) ---------------------------------
    int LogEmsPdu(const std::uint8_t* pdu, std::size_t length, int direction, int startAfresh) override;
    int LogSnmpPdu(std::uint8_t pduType, const snmp::drv::BindingList& list, std::int32_t errorStatus,
                   std::int32_t errorIndex, int startAfresh) override;
    void LogNote(const std::string& text) override;
    void ClearDetail() override;
    // The application's PDU-trace reset: the printer of the current mode
    // without a PDU, which empties the detail while the window collects.
    void ResetDetail();

    // ---- user-interface thread -----------------------------------------------
    // Moves changed texts into the panes; returns at once on another thread.
    void Refresh();
    // Sets PDULOGWIN to 1 and collects (from empty panes when it did not),
    // then shows the window in front.
    void ShowAndCollect();
    // Shows and collects, or hides and stops, as PDULOGWIN says now.
    void FollowSetting();
    int IsCollecting() const { return texts_.IsCollecting(); }

    CPduLogText& Texts() { return texts_; }

protected:
    void OnFirstShowHook() override;
    // The close box (and Escape): hides the window and stops collecting.
    void OnCancel() override;
    // Enter does not end the window.
    void OnOK() override {}

private:
    void OnOptionClicked();
    void OnClear();
    void StopCollecting();

    CPduLogText texts_;
    // The boxes' options, shown from the texts' at the first show.
    PduLogOptions options_;
    std::thread::id uiThread_;
    bool refreshing_ = false;
    bool shownBefore_ = false;
    std::uint64_t shownVersion_ = 0;
};

// The program's one PDU log window; null before CreatePduLogWindow and after
// DestroyPduLogWindow.
CPduLogDlg* PduLogWindow();
// Makes the window hidden (user-interface thread); false when it cannot be
// made, and the program runs without one.
bool CreatePduLogWindow();
// Destroys it; the drivers must no longer hold it.
void DestroyPduLogWindow();

} // namespace ovram
