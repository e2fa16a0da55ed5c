#pragma once
// CXdslLoopMonitoringDlg ("xDSL Loop Monitoring"): measures the channel
// magnitude (Hlog) and the quiet line noise (QLN) of one ADSL port and
// shows them per tone on the "Magnitude" and "Quiet Line PSD" tabs, with
// chart and export. State query, Start, the wait in the progress box and
// the result query as loop diagnosis does, without a profile.
//
//   CXdslLoopMonitoringDlg dlg;
//   dlg.SetNeEntity(neId, &port);
//   dlg.DoModal();

#include "xdsl/LoopResultPages.h"
#include "xdsl/LoopTestTabDlg.h"

namespace ovram {

struct LoopMonitoringResultRecord;

class CXdslLoopMonitoringDlg : public CLoopTestTabDlg {
public:
    explicit CXdslLoopMonitoringDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnStart() override;

private:
    void QueryResult();
    void Fill(const LoopMonitoringResultRecord& r);

    CLoopTonePage magnitude_;
    CLoopTonePage psd_;
};

} // namespace ovram
