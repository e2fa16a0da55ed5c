#pragma once
// CIcmpDiagnosticDlg: what the ping and the traceroute dialogs share: the
// location and NE pickers with the NE's address, the echo parameters (held
// to their ranges with the window layer's range message), and a result box
// that shows a worker's growing text on a 100 ms timer. The workers write
// only into a text that outlives the dialog (RunText); the dialog never
// waits for them.

#include <cstdint>
#include <string>

#include "core/icmp/PingHost.h"
#include "kit/KDialog.h"
#include "kit/TickRunner.h"

namespace ovram {

// The parameters of a run as the dialog edits them.
struct IcmpParameters {
    std::uint32_t count = 4;
    std::uint32_t waitSeconds = 4;
    std::uint32_t dataSize = 32;
    std::uint32_t ttl = 128;         // the traceroute's hop limit
    std::uint32_t tos = 0;
    std::uint32_t dontFragment = 0;
};

// The text shown of a run's text: past 8,192 characters the text is cut to
// start at the first CR LF at or after character 4,096 (kept whole without
// one), so that a long ping never grows the box without bound.
void CutRunText(std::string& text);

// The engine the dialogs' workers run on: the program's, unless a test
// gives a stand-in (null: the program's again). It must outlive the runs.
void SetDiagnosticPingEngine(icmp::IPingEngine* engine);
[[nodiscard]] icmp::IPingEngine& DiagnosticPingEngine();

class CIcmpDiagnosticDlg : public CKDialog {
public:
    static constexpr int kResultPoints = 9;
    static constexpr const char* kResultFace = "Courier New";

    CIcmpDiagnosticDlg(int templateId, std::uint32_t defaultTtl, int timerId, ui::Window* parent);

    IcmpParameters& Parameters() { return parameters_; }
    // An address to start with instead of an NE's (auto-discovery's row).
    void SetPresetAddress(const icmp::Ipv4& address) { preset_ = address; }

protected:
    bool OnInitDialog() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;

    // The text the dialog's workers write into.
    virtual icmp::CPingOutput& RunText() = 0;
    // Fills the pickers and takes the first NE's address, or shows the preset.
    void PreparePickers(bool presetFirst);
    // The address in the IP control (host order in the bytes' order).
    [[nodiscard]] icmp::Ipv4 ShownAddress();
    void ShowRunText();
    void OnLocationChanged();
    void OnNeChanged();
    void OnClear();

    icmp::Ipv4 preset_{};

private:
    IcmpParameters parameters_;
    CTickRunner textPoll_;
    std::string shown_;
};

} // namespace ovram
