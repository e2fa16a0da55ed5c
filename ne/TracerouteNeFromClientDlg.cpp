/*
 * Turns the dialog's parameters into a TraceRun and hands it to a detached worker. The text, the
 * trace counter and the hop sessions are shared by dialog and worker and live outside both, so a
 * worker may outlast its dialog. The text's lock orders numbering a trace against the worker's
 * rows.
 */
#include "ne/TracerouteNeFromClientDlg.h"

#include <thread>

#include "ne/TraceRoute.h"
#include "res/ids/Diagnostics.h"

namespace ovram {

namespace {

// Shared with the workers, and never destroyed (see the ping dialog).
struct TraceState {
    icmp::CPingOutput text;
    std::atomic<std::uint8_t> counter{0};
    icmp::CPingSessionCounter hopSessions;
};

TraceState& State()
{
    static auto* state = new TraceState;
    return *state;
}

} // namespace

icmp::CPingOutput& CTracerouteNeFromClientDlg::Text() { return State().text; }
std::atomic<std::uint8_t>& CTracerouteNeFromClientDlg::TraceCounter() { return State().counter; }
icmp::CPingSessionCounter& CTracerouteNeFromClientDlg::HopSessions() { return State().hopSessions; }

CTracerouteNeFromClientDlg::CTracerouteNeFromClientDlg(ui::Window* parent)
    : CIcmpDiagnosticDlg(IDD_TRACEROUTE_NE_FROM_CLIENT, 30, kTimerId, parent)
{
    // The text is program-wide, so a former dialog's rows would show here if it were not cleared.
    Text().Clear();
    OnCommandId(IDC_DIAG_ACTION, [this] { OnTrace(); });
}

void CTracerouteNeFromClientDlg::OnFirstShowHook()
{
    TraceCounter().store(0);
    PreparePickers(false);
}

void CTracerouteNeFromClientDlg::OnTrace()
{
    if (!UpdateData(true))
        return;
    const IcmpParameters& p = Parameters();
    // fetch_add returns the old value: the first trace after opening is number 0 and leaves the
    // counter at 1, the second is 1 and leaves 2, which makes trace 0 stale.
    TraceRun run;
    // Numbered under the text's lock, as the workers check it.
    Text().Edit([&](std::string&) { run.request.session = TraceCounter().fetch_add(1); });
    run.request.address = ShownAddress();
    run.request.count = static_cast<std::uint8_t>(p.count);
    run.request.timeoutMs = static_cast<std::int32_t>(p.waitSeconds * 1000);
    // Limited before the cast, since a 16-bit value would wrap: 65537 would become 1.
    run.request.dataSize = static_cast<std::uint16_t>(std::min<std::uint32_t>(p.dataSize, icmp::kPingMaxDataSize));
    run.request.ttl = static_cast<std::uint8_t>(p.ttl);
    run.request.tos = static_cast<std::uint8_t>(p.tos);
    run.request.dontFragment = p.dontFragment;
    run.engine = &DiagnosticPingEngine();
    run.output = &Text();
    run.traceCounter = &TraceCounter();
    run.hopSessions = &HopSessions();
    // Replaces the whole text, including rows of the trace just made stale. It must precede the
    // thread, or it could wipe the new trace's first rows.
    Text().Edit([&](std::string& t) { t = TraceRouteHeader(run.request.address, p.ttl); });
    // The lambda holds its own copy of run, as the local one is gone when OnTrace returns.
    std::thread([run]() mutable { (void)TraceRouteWorker(&run); }).detach();
}

void CTracerouteNeFromClientDlg::OnDestroyHook()
{
    CIcmpDiagnosticDlg::OnDestroyHook();
    // The hop's echoes end after the current one, and the trace writes no
    // further row.
    HopSessions().Advance();
    Text().Edit([](std::string&) { TraceCounter().fetch_add(1); });
}

} // namespace ovram
