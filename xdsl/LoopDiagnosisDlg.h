#pragma once
// CXdslLoopDiagnosisDlg ("xDSL Loop Diagnosis"): the dual-ended line test
// (DELT) of one ADSL port. The operator picks an ADSL line profile (the
// NE's fast and interleaved ones; the port's own is chosen first), starts
// the test, waits in the progress box while the NE measures the loop, and
// reads the result on four tabs: the rate summary, and the magnitude, quiet
// line PSD and SNR per tone, each charted and exported.
//
//   CXdslLoopDiagnosisDlg dlg;
//   dlg.SetNeEntity(neId, &port);
//   dlg.DoModal();

#include <string>

#include "xdsl/LoopResultPages.h"
#include "xdsl/LoopTestTabDlg.h"

namespace ovram {

struct LoopDiagnosisResultRecord;

class CXdslLoopDiagnosisDlg : public CLoopTestTabDlg {
public:
    explicit CXdslLoopDiagnosisDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnStart() override;

private:
    // The start-up queries; false when the dialog was ended.
    bool FillProfiles();
    void SelectPortProfile();
    void QueryState();
    void QueryResult(const std::string& profile);
    void Fill(const LoopDiagnosisResultRecord& r);
    std::string SelectedProfile() const;
    void OnShowProfile();

    CLoopRatePage rate_;
    CLoopTonePage magnitude_;
    CLoopTonePage psd_;
    CLoopTonePage snr_;
};

} // namespace ovram
