#pragma once
// CPingNeFromClientDlg: "Ping NE from Client". Echo runs from the person's
// PC to the chosen NE's address (or an address the opener gives), one line
// per echo; each Ping starts a run on a worker thread, which stops the
// dialog's run still going after its current echo. The runs belong to the
// dialog's own session counter: opening and closing the dialog stop its own
// runs and never a reachability check of the login or the drivers.

#include "ne/IcmpDiagnosticDlg.h"

namespace ovram {

class CPingNeFromClientDlg : public CIcmpDiagnosticDlg {
public:
    static constexpr int kTimerId = 3715;

    explicit CPingNeFromClientDlg(ui::Window* parent = nullptr);

    // The program-wide text of the ping runs and the counter that numbers them.
    static icmp::CPingOutput& Text();
    static icmp::CPingSessionCounter& Sessions();

protected:
    void OnFirstShowHook() override;
    void OnDestroyHook() override;
    icmp::CPingOutput& RunText() override { return Text(); }

private:
    void OnPing();
};

// Opens the dialog for an NE (0: the first listed) or, with a non-zero
// address, for that address with no NE chosen.
void OpenPingDialog(std::uint32_t neId, const icmp::Ipv4& address = {});

} // namespace ovram
