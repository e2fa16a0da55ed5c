#include "ne/PingNeFromClientDlg.h"

#include <memory>
#include <thread>

#include "res/ids/Diagnostics.h"

namespace ovram {

namespace {

// What the runs share with the dialog; it outlives every dialog and every
// worker (never destroyed, so that a worker finishing its echo at exit
// still has it).
struct PingState {
    icmp::CPingOutput text;
    icmp::CPingSessionCounter sessions;
};

PingState& State()
{
    static auto* state = new PingState;
    return *state;
}

} // namespace

icmp::CPingOutput& CPingNeFromClientDlg::Text() { return State().text; }
icmp::CPingSessionCounter& CPingNeFromClientDlg::Sessions() { return State().sessions; }

CPingNeFromClientDlg::CPingNeFromClientDlg(ui::Window* parent)
    : CIcmpDiagnosticDlg(IDD_PING_NE_FROM_CLIENT, 128, kTimerId, parent)
{
    Text().Clear();
    OnCommandId(IDC_DIAG_ACTION, [this] { OnPing(); });
}

void CPingNeFromClientDlg::OnFirstShowHook()
{
    // A dialog that opens ends the runs a former one left going.
    Sessions().Reset();
    PreparePickers(true);
}

void CPingNeFromClientDlg::OnPing()
{
    if (!UpdateData(true))
        return;
    const IcmpParameters& p = Parameters();
    auto run = std::make_shared<icmp::PingRequest>();
    run->owner = &Sessions();
    icmp::NextPingSession(run.get());
    run->address = ShownAddress();
    run->count = static_cast<std::uint8_t>(p.count);
    run->timeoutMs = static_cast<std::int32_t>(p.waitSeconds * 1000);
    run->dataSize = static_cast<std::uint16_t>(std::min<std::uint32_t>(p.dataSize, icmp::kPingMaxDataSize));
    run->ttl = static_cast<std::uint8_t>(p.ttl);
    run->tos = static_cast<std::uint8_t>(p.tos);
    run->dontFragment = p.dontFragment;
    run->output = &Text();
    icmp::IPingEngine* engine = &DiagnosticPingEngine();
    std::thread([run, engine] { (void)engine->Ping(run.get()); }).detach();
}

void CPingNeFromClientDlg::OnDestroyHook()
{
    CIcmpDiagnosticDlg::OnDestroyHook();
    // The run under way ends after its current echo.
    Sessions().Advance();
}

void OpenPingDialog(std::uint32_t neId, const icmp::Ipv4& address)
{
    CPingNeFromClientDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId));
    dlg.SetPresetAddress(address);
    dlg.DoModal();
}

} // namespace ovram
