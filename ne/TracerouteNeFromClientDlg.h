#pragma once
// CTracerouteNeFromClientDlg: "Traceroute NE from Client". Trace finds the
// route to the chosen NE's address hop by hop on a worker thread
// (TraceRouteWorker) and the dialog shows its table as it grows. A newer
// Trace, or closing the dialog, moves the trace counter, and the older
// trace writes nothing more.

#include <atomic>

#include "ne/IcmpDiagnosticDlg.h"

namespace ovram {

class CTracerouteNeFromClientDlg : public CIcmpDiagnosticDlg {
public:
    static constexpr int kTimerId = 8715;

    explicit CTracerouteNeFromClientDlg(ui::Window* parent = nullptr);

    static icmp::CPingOutput& Text();
    static std::atomic<std::uint8_t>& TraceCounter();
    static icmp::CPingSessionCounter& HopSessions();

protected:
    void OnFirstShowHook() override;
    void OnDestroyHook() override;
    icmp::CPingOutput& RunText() override { return Text(); }

private:
    void OnTrace();
};

} // namespace ovram
