/*
 * Connects the alarm and PM windows to the main frame. One function registers the view factories
 * and the openers, another the dialog classes by name together with the command that acts without
 * a window. The functions at the end open single dialogs directly, passing the NE, the entity and
 * the mode before the modal loop starts.
 */
#include "fault_pm/Register.h"

#include <memory>

#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "fault_pm/ActiveAlarmEventDlg.h"
#include "fault_pm/AdslCurrentPmDlg.h"
#include "fault_pm/AlarmDefinitionDlgs.h"
#include "fault_pm/AlarmEventCriteriaDlg.h"
#include "fault_pm/AlarmNotificationTriggerDlgs.h"
#include "fault_pm/AlarmSync.h"
#include "fault_pm/HardwareMonitoringDlgs.h"
#include "fault_pm/HistoryAlarmStatisticsDlgs.h"
#include "fault_pm/HistoryPmDlgs.h"
#include "fault_pm/LongTermPmDlgs.h"
#include "fault_pm/NeAlarmIoDlgs.h"
#include "fault_pm/NeAlarmEventLogDlg.h"
#include "fault_pm/ShdslCurrentPmDlg.h"
#include "fault_pm/TrapLogView.h"
#include "fault_pm/TrapSumView.h"
#include "fault_pm/TrunkPortPmDlg.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "kit/DialogOpeners.h"
#include "res/ids/Menus.h"

namespace ovram {

namespace {

// Both the registration loop and FaultPmCommands read this list. A command added here also needs a
// branch in RunFaultPmCommand, which answers false for anything but ID_ALARM_SYNC.
constexpr int kCommands[] = {ID_ALARM_SYNC};

} // namespace

void RegisterFaultPmViews()
{
    CMainFrame::RegisterView(kViewAlarmSummary, [] { return std::make_unique<CTrapSumView>(); });
    CMainFrame::RegisterView(kViewTrapLog, [] { return std::make_unique<CTrapLogView>(); });
    // The opener carries a location and a kind alone, so the NE is passed as 0 and the entity as
    // null, which selects the criteria of the location.
    RegisterOpener<opens::AlarmCriteria>(
        [](std::uint32_t locationId, int kind) { OpenAlarmCriteriaDialog(locationId, 0, nullptr, kind); });
    RegisterOpener<opens::TrunkPortPm>(
        [](std::uint32_t neId, const CEntityRef& entity) { OpenForEntity<CTrunkPortPmDlg>(neId, entity); });
}

// The span points at a constant with static storage, so callers may keep it for the life of the
// program.
std::span<const int> FaultPmCommands() { return kCommands; }

void RegisterFaultPmCommands()
{
    // The lambda copies the command number, because the loop variable is gone by the time the
    // frame calls it. The result is dropped there.
    for (int command : kCommands)
        CMainFrame::RegisterCommand(command, [command](CMainFrame&) { (void)RunFaultPmCommand(command); });

    // Alarms.
    RegisterCommandDialog<CActiveAlarmEventDlg>("CActiveAlarmEventDlg");
    // The second argument prepares the dialog from the command's context; here it carries the mode
    // over, so one class can serve several commands.
    RegisterCommandDialog<CAlarmEventCriteriaDlg>(
        "CAlarmEventCriteriaDlg", [](CAlarmEventCriteriaDlg& d, const CommandContext& c) { d.SetMode(c.mode); });
    RegisterCommandDialog<CNeAlarmEventLogDlg>("CNeAlarmEventLogDlg");
    RegisterCommandDialog<CHistoryAlarmStatisticsCriteriaDlg>("CHistoryAlarmStatisticsCriteriaDlg");
    // Alarm set-up.
    RegisterCommandDialog<CAlarmDefinitionListDlg>(
        "CAlarmDefinitionListDlg", [](CAlarmDefinitionListDlg& d, const CommandContext& c) {
            // Any mode other than kFromTemplates turns template mode off.
            d.SetTemplateMode(c.mode == CAlarmDefinitionListDlg::kFromTemplates);
        });
    RegisterCommandDialog<CNeAlarmInputListDlg>("CNeAlarmInputListDlg");
    RegisterCommandDialog<CNeAlarmOutputListDlg>("CNeAlarmOutputListDlg");
    RegisterCommandDialog<CAlarmNotificationTriggerListDlg>("CAlarmNotificationTriggerListDlg");
    RegisterCommandDialog<CHardwareMonitoringListDlg>("CHardwareMonitoringListDlg");
    RegisterCommandDialog<CHardwareMonitoringThresholdDlg>("CHardwareMonitoringThresholdDlg");
    // Performance: the port commands open the port's window, or the port
    // selection in their mode for anything but a port.
    RegisterCommandDialog<CXdslPortSelectionDlg>(
        "CXdslPortSelectionDlg", [](CXdslPortSelectionDlg& d, const CommandContext& c) { d.SetMode(c.mode); });
    RegisterCommandDialog<CAdslCurrentPmDlg>("CAdslCurrentPmDlg");
    RegisterCommandDialog<CAdslHistoryPmDlg>("CAdslHistoryPmDlg");
    RegisterCommandDialog<CShdslCurrentPmDlg>("CShdslCurrentPmDlg");
    RegisterCommandDialog<CShdslHistoryPmDlg>("CShdslHistoryPmDlg");
    RegisterCommandDialog<CTrunkPortPmDlg>("CTrunkPortPmDlg");
    RegisterCommandDialog<CXdslLongTermPmListDlg>("CXdslLongTermPmListDlg");
}

// True means that the command was served, not that the sync succeeded, since the result of
// RunAlarmSync is discarded. Without a main frame there is no selected NE to act on, and the
// answer is false.
bool RunFaultPmCommand(int command)
{
    CMainFrame* frame = CMainFrame::Current();
    if (frame == nullptr || command != ID_ALARM_SYNC)
        return false;
    (void)RunAlarmSync(frame->GetSelectedNe());
    return true;
}

void OpenXdslPortSelection(std::uint32_t neId, const CEntityRef& entity, int mode)
{
    CXdslPortSelectionDlg dlg;
    // Mode and entity are set before DoModal, which returns once the dialog is closed.
    dlg.SetMode(mode);
    dlg.SetNeEntity(static_cast<int>(neId), &entity);
    dlg.DoModal();
}

// A null entity is handed on as it is, unlike in OpenXdslPortSelection, whose reference parameter
// requires one.
void OpenAlarmCriteriaDialog(std::uint32_t locationId, std::uint32_t neId, const CEntityRef* entity, int kind)
{
    CAlarmEventCriteriaDlg dlg;
    dlg.SetLocationId(static_cast<int>(locationId));
    dlg.SetNeEntity(static_cast<int>(neId), entity);
    dlg.SetMode(kind);
    dlg.DoModal();
}

void OpenActiveAlarmDialog(std::uint32_t neId, const CEntityRef* entity)
{
    CActiveAlarmEventDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), entity);
    dlg.DoModal();
}

} // namespace ovram
