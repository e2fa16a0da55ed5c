#include "fault_pm/Register.h"

#include <memory>

#include "app/MainFrame.h"
#include "fault_pm/ActiveAlarmEventDlg.h"
#include "fault_pm/AdslCurrentPmDlg.h"
#include "fault_pm/AlarmSync.h"
#include "fault_pm/TrapLogView.h"
#include "fault_pm/TrapSumView.h"
#include "res/ResourceIds.h"

namespace ovram {

namespace {

constexpr int kCommands[] = {ID_NE_ACTIVE_ALARM, ID_ALARM_SYNC, ID_XDSL_CURRENT_PM};

} // namespace

void RegisterFaultPmViews()
{
    CMainFrame::RegisterView(kViewAlarmSummary, [] { return std::make_unique<CTrapSumView>(); });
    CMainFrame::RegisterView(kViewTrapLog, [] { return std::make_unique<CTrapLogView>(); });
}

std::span<const int> FaultPmCommands() { return kCommands; }

bool RunFaultPmCommand(int command)
{
    CMainFrame* frame = CMainFrame::Current();
    if (frame == nullptr)
        return false;
    switch (command) {
    case ID_NE_ACTIVE_ALARM: {
        const CEntityRef entity = frame->GetSelectedEntity();
        OpenActiveAlarmDialog(frame->GetSelectedNe(), entity.Index() != 0 ? &entity : nullptr);
        return true;
    }
    case ID_ALARM_SYNC:
        (void)RunAlarmSync(frame->GetSelectedNe());
        return true;
    case ID_XDSL_CURRENT_PM: {
        // A port in focus opens its counters; choosing a port among the
        // NE's comes with the port selection window.
        const CEntityRef entity = frame->GetSelectedEntity();
        if (EntityIndexToAddress(entity.Index()).count == kLevelPort)
            OpenAdslCurrentPmDialog(frame->GetSelectedNe(), entity);
        return true;
    }
    default:
        return false;
    }
}

void OpenActiveAlarmDialog(std::uint32_t neId, const CEntityRef* entity)
{
    CActiveAlarmEventDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), entity);
    dlg.DoModal();
}

void OpenAdslCurrentPmDialog(std::uint32_t neId, const CEntityRef& port)
{
    CAdslCurrentPmDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), &port);
    dlg.DoModal();
}

} // namespace ovram
