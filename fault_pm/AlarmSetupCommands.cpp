/*
 * Builds the table that ties menu command ids to the functions opening the alarm set-up windows.
 * Each handler reads the frame's selection when the command runs, not when the table is built, so
 * the table holds no state. Two helpers supply a fallback where a window needs an entity or a
 * location and none is selected.
 */
#include "fault_pm/AlarmSetupCommands.h"

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "fault_pm/AlarmDefinitionDlg.h"
#include "fault_pm/AlarmNotificationTriggerDlg.h"
#include "fault_pm/HardwareMonitoringDlg.h"
#include "fault_pm/HistoryAlarmStatisticsDlg.h"
#include "fault_pm/NeAlarmIoDlg.h"
#include "res/ids/Menus.h"

namespace ovram {

namespace {

// The selected entity, or the NE itself when none is selected.
CEntityRef EntityOrNe(CMainFrame& f)
{
    // Index 0 means no selection; index 1 is the NE itself.
    const CEntityRef e = f.GetSelectedEntity();
    return e.Index() != 0 ? e : CEntityRef(EntityIndex{1});
}

std::uint32_t LocationOrScope(CMainFrame& f)
{
    // Location 0 means none is selected; the user's own scope then takes its place.
    const std::uint32_t location = f.GetSelectedLocation();
    return location != 0 ? location : App().UserScope();
}

} // namespace

std::vector<FrameCommand> AlarmSetupCommands()
{
    return {
        {ID_NE_ALARM_DEFINITION,
         [](CMainFrame& f) { OpenAlarmDefinitionList(f.GetSelectedNe(), f.GetSelectedEntity(), 0, false); }},
        {ID_ALARM_DEFINITION_TEMPLATE,
         [](CMainFrame& f) {
             // Templates pass a location and true, whereas the NE's own definitions above pass 0
             // and false.
             OpenAlarmDefinitionList(f.GetSelectedNe(), f.GetSelectedEntity(), LocationOrScope(f), true);
         }},
        {ID_NE_ALARM_INPUT, [](CMainFrame& f) { OpenNeAlarmInputList(f.GetSelectedNe()); }},
        {ID_NE_ALARM_OUTPUT, [](CMainFrame& f) { OpenNeAlarmOutputList(f.GetSelectedNe()); }},
        {ID_HARDWARE_MONITORING, [](CMainFrame& f) { OpenHardwareMonitoringDialog(f.GetSelectedNe(), EntityOrNe(f)); }},
        {ID_HARDWARE_MONITORING_THRESHOLD,
         [](CMainFrame& f) { OpenHardwareThresholdDialog(f.GetSelectedNe(), EntityOrNe(f)); }},
        {ID_ALARM_NOTIFICATION, [](CMainFrame& f) { OpenAlarmNotificationTriggerList(f.GetSelectedNe()); }},
        {ID_HISTORY_ALARM_STATISTICS, [](CMainFrame& f) { OpenHistoryAlarmStatistics(f.GetSelectedNe(), EntityOrNe(f)); }},
    };
}

} // namespace ovram
