#include "fault_pm/Register.h"

#include <memory>

#include "app/MainFrame.h"
#include "fault_pm/ActiveAlarmEventDlg.h"
#include "fault_pm/TrapLogView.h"
#include "fault_pm/TrapSumView.h"

namespace ovram {

void RegisterFaultPmViews()
{
    CMainFrame::RegisterView(kViewAlarmSummary, [] { return std::make_unique<CTrapSumView>(); });
    CMainFrame::RegisterView(kViewTrapLog, [] { return std::make_unique<CTrapLogView>(); });
}

void OpenActiveAlarmDialog(std::uint32_t neId, const CEntityRef* entity)
{
    CActiveAlarmEventDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), entity);
    dlg.DoModal();
}

} // namespace ovram
