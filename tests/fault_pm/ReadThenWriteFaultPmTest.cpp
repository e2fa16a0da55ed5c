// The read-then-write table's rows of the fault and performance dialogs
// that write (see tests/support/ReadThenWrite.h): a failed read leaves
// their write greyed or refused with a message, and nothing reaches the
// peer, in each mode the dialog serves.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "fault_pm/AlarmAcknowledgementDlg.h"
#include "fault_pm/AlarmDefinitionDlgs.h"
#include "fault_pm/AlarmNotificationTriggerDlgs.h"
#include "fault_pm/HardwareMonitoringDlgs.h"
#include "fault_pm/LongTermPmDlgs.h"
#include "platform/TestDriver.h"
#include "res/ids/AlarmSetup.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/PmPorts.h"
#include "tests/support/ReadThenWrite.h"

namespace ovram {
namespace {

using test::Make, test::Peer, test::ReadThenWrite, test::WritingDialog;

// An ADSL port of the NE in both modes, and a model and alarm of it that
// the client's model catalogue defines.
constexpr EntityIndex kPort = 10101;
constexpr std::uint32_t kAdslPortModel = 64;
constexpr std::uint8_t kLossOfSignal = 1;

std::vector<WritingDialog> FaultPmWritingDialogs()
{
    const std::vector<std::uint8_t> modify{kAccessModify};
    return {
        // OK sends the comment shown, which is the entity's current one.
        {"fault_pm/AlarmAcknowledgementDlg.cpp", "alarm acknowledgement", IDD_ALARM_ACK, ui::IDOK, modify,
         Make<CAlarmAcknowledgementDlg>(kPort), Peer::Both},
        {"fault_pm/HardwareMonitoringDlgs.cpp", "temperature thresholds", IDD_HARDWARE_THRESHOLD, ui::IDOK, modify,
         Make<CHardwareMonitoringThresholdDlg>(), Peer::Both},
        {"fault_pm/AlarmDefinitionDlgs.cpp", "alarm definition from a list that could not read it",
         IDD_ALARM_DEFINITION, ui::IDOK, modify,
         Make<CAlarmDefinitionDlg>(0,
                                   [](CAlarmDefinitionDlg& d) {
                                       d.SetDefinition(kAdslPortModel, kLossOfSignal);
                                       d.CarryOpenerRead(false);
                                   }),
         Peer::Both},
        // Delete takes the item from a row the list read.
        {"fault_pm/LongTermPmDlgs.cpp", "long-term PM items, Delete", IDD_LONG_TERM_PM_LIST, IDC_DELETE,
         {kAccessShow}, Make<CXdslLongTermPmListDlg>(kPort), Peer::Both},
        {"fault_pm/AlarmNotificationTriggerDlgs.cpp", "notification triggers, Delete", IDD_NOTIFICATION_TRIGGER_LIST,
         IDC_DELETE, {kAccessShow}, Make<CAlarmNotificationTriggerListDlg>(), Peer::Server},
        {"fault_pm/AlarmNotificationTriggerDlgs.cpp", "notification trigger from a list that could not read it",
         IDD_NOTIFICATION_TRIGGER, ui::IDOK, modify,
         Make<CAlarmNotificationTriggerDlg>(0,
                                            [](CAlarmNotificationTriggerDlg& d) {
                                                AlarmNotificationTriggerRecord onlyTheKey{};
                                                onlyTheKey.triggerId = 1;
                                                d.SetTrigger(onlyTheKey);
                                                d.CarryOpenerRead(false);
                                            }),
         Peer::Server},
    };
}

TEST_F(ReadThenWrite, AFailedReadLeavesTheWriteGreyedOrRefusedAndSendsNothing)
{
    ExpectNoWriteAfterAFailedRead(FaultPmWritingDialogs());
}

TEST_F(ReadThenWrite, AFailedServerReadLeavesTheWriteGreyedOrRefusedAndSendsNothing)
{
    ExpectNoWriteAfterAFailedRead(FaultPmWritingDialogs(), Peer::Server);
}

} // namespace
} // namespace ovram
