#include "fault_pm/Register.h"

#include <memory>

#include "app/DialogOpeners.h"
#include "app/LocationListDlg.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/NeRecord.h"
#include "fault_pm/ActiveAlarmEventDlg.h"
#include "fault_pm/AlarmEventCriteriaDlg.h"
#include "fault_pm/AdslCurrentPmDlg.h"
#include "fault_pm/AlarmSync.h"
#include "fault_pm/DataStoreHold.h"
#include "fault_pm/HistoryPmDlgs.h"
#include "fault_pm/LongTermPmDlgs.h"
#include "fault_pm/ShdslCurrentPmDlg.h"
#include "fault_pm/TrunkPortPmDlg.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "fault_pm/TrapLogView.h"
#include "fault_pm/TrapSumView.h"
#include "res/ids/Menus.h"

namespace ovram {

namespace {

constexpr int kCommands[] = {ID_NE_ACTIVE_ALARM,       ID_ALARM_SYNC,       ID_LOCATION_ACTIVE_ALARM,
                             ID_LOCATION_HISTORY_ALARM, ID_NE_HISTORY_ALARM, ID_XDSL_CURRENT_PM,
                             ID_XDSL_HISTORY_PM,        ID_SHDSL_CURRENT_PM, ID_SHDSL_HISTORY_PM,
                             ID_TRUNK_PORT_PM,          ID_XDSL_LONG_TERM_PM};

// The line port commands: the dialog of the port in focus, or the port
// selection in the command's mode for any other selection.
struct PortCommand {
    int command;
    int selectionMode;
    void (*open)(std::uint32_t neId, const CEntityRef& port);
};
constexpr PortCommand kPortCommands[] = {
    {ID_XDSL_CURRENT_PM, CXdslPortSelectionDlg::kCurrentPm, &OpenAdslCurrentPmDialog},
    {ID_XDSL_HISTORY_PM, CXdslPortSelectionDlg::kHistoryPm, &OpenForEntity<CAdslHistoryPmDlg>},
    {ID_SHDSL_CURRENT_PM, CXdslPortSelectionDlg::kCurrentPm, &OpenForEntity<CShdslCurrentPmDlg>},
    {ID_SHDSL_HISTORY_PM, CXdslPortSelectionDlg::kHistoryPm, &OpenForEntity<CShdslHistoryPmDlg>},
};


// The selected location, or the user's scope when none is selected.
std::uint32_t LocationOrScope(CMainFrame& frame)
{
    const std::uint32_t location = frame.GetSelectedLocation();
    return location != 0 ? location : App().UserScope();
}

// The selected NE when its alarms can be asked for: managed, in service and
// of the model it was planned as; 0 otherwise.
std::uint32_t HealthyNe(std::uint32_t neId)
{
    CManagerApp& app = App();
    const CDataStoreHold hold(app);
    const CNeRecord* ne = hold ? app.FindNe(neId) : nullptr;
    return ne != nullptr && ne->state == 0 && ne->root.IsInService() != 0 && ne->root.GetProvisionState() == 0
               ? neId
               : 0;
}

} // namespace

void RegisterFaultPmViews()
{
    CMainFrame::RegisterView(kViewAlarmSummary, [] { return std::make_unique<CTrapSumView>(); });
    CMainFrame::RegisterView(kViewTrapLog, [] { return std::make_unique<CTrapLogView>(); });
    RegisterOpener<opens::AlarmCriteria>(
        [](std::uint32_t locationId, int active) { OpenAlarmCriteriaDialog(locationId, 0, nullptr, active); });
}

std::span<const int> FaultPmCommands() { return kCommands; }

void RegisterFaultPmCommands()
{
    for (int command : kCommands) {
        CMainFrame::RegisterCommand(command, [command](CMainFrame&) { (void)RunFaultPmCommand(command); });
    }
}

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
    case ID_LOCATION_ACTIVE_ALARM:
        OpenAlarmCriteriaDialog(LocationOrScope(*frame), HealthyNe(frame->GetSelectedNe()), nullptr, 1);
        return true;
    case ID_LOCATION_HISTORY_ALARM:
        OpenAlarmCriteriaDialog(LocationOrScope(*frame), frame->GetSelectedNe(), nullptr, 0);
        return true;
    case ID_NE_HISTORY_ALARM: {
        const CEntityRef entity = frame->GetSelectedEntityOrNe();
        if (App().IsDirectControl() == 0)
            OpenAlarmCriteriaDialog(0, frame->GetSelectedNe(), &entity, 0);
        else if (const auto& open = Opener<opens::NeAlarmLog>())
            open(frame->GetSelectedNe(), entity);
        return true;
    }
    case ID_TRUNK_PORT_PM:
        OpenForEntity<CTrunkPortPmDlg>(frame->GetSelectedNe(), frame->GetSelectedEntityOrNe());
        return true;
    case ID_XDSL_LONG_TERM_PM:
        OpenForEntity<CXdslLongTermPmListDlg>(frame->GetSelectedNe(), frame->GetSelectedEntityOrNe());
        return true;
    default:
        break;
    }
    for (const PortCommand& c : kPortCommands) {
        if (c.command != command)
            continue;
        const CEntityRef entity = frame->GetSelectedEntityOrNe();
        if (EntityIndexToAddress(entity.Index()).count == kLevelPort)
            c.open(frame->GetSelectedNe(), entity);
        else
            OpenXdslPortSelection(frame->GetSelectedNe(), entity, c.selectionMode);
        return true;
    }
    return false;
}

void OpenXdslPortSelection(std::uint32_t neId, const CEntityRef& entity, int mode)
{
    CXdslPortSelectionDlg dlg;
    dlg.SetMode(mode);
    dlg.SetNeEntity(static_cast<int>(neId), &entity);
    dlg.DoModal();
}

void OpenAlarmCriteriaDialog(std::uint32_t locationId, std::uint32_t neId, const CEntityRef* entity, int active)
{
    CAlarmEventCriteriaDlg dlg;
    dlg.SetLocationId(static_cast<int>(locationId));
    dlg.SetNeEntity(static_cast<int>(neId), entity);
    dlg.SetMode(active);
    dlg.DoModal();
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
