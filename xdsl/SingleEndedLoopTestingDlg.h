#pragma once
// CXdslSingleEndedLoopTestingDlg ("xDSL Single-Ended Loop Testing"): the
// single-ended line test of one ADSL port. It shows the NE's test state,
// starts a test (the same right as the other line tests, 'm', since it
// starts a measurement on a live line), waits for it in the progress box
// and shows the cable type and the reach length the NE measured. The NE
// serves the test only in direct control; through a server the state
// stays "unknown" and Start disabled.
//
//   CXdslSingleEndedLoopTestingDlg dlg;
//   dlg.SetNeEntity(neId, &port);
//   dlg.DoModal();

#include <cstdint>

#include "kit/KDialog.h"

namespace ovram {

class CXdslSingleEndedLoopTestingDlg : public CKDialog {
public:
    explicit CXdslSingleEndedLoopTestingDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;

private:
    void OnStart();
    // The status and the failure reason as the dialog shows them.
    void ShowState(const char* status, const char* reason);
    void ShowResult();

    std::uint32_t Port() const { return static_cast<std::uint32_t>(GetEntity().Index()); }
};

} // namespace ovram
