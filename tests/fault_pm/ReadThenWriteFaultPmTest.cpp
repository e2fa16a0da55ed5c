// The read-then-write table's rows of the fault and performance dialogs
// that write (see tests/support/ReadThenWrite.h): a failed read leaves
// their write greyed or refused with a message, and nothing reaches the
// peer, in each mode the dialog serves.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/LogonRecords.h"
#include "fault_pm/AlarmAcknowledgementDlg.h"
#include "fault_pm/AlarmDefinitionDlgs.h"
#include "fault_pm/AlarmNotificationTriggerDlgs.h"
#include "fault_pm/HardwareMonitoringDlgs.h"
#include "fault_pm/LongTermPmDlgs.h"
#include "fault_pm/NeAlarmIoDlgs.h"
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
// Names the entity model in two places: with kLossOfSignal it picks the alarm definition for the
// failed-read row, and it is the entityType of the notification trigger put on the server for the
// round trip.
constexpr std::uint32_t kAdslPortModel = 64;
constexpr std::uint8_t kLossOfSignal = 1;

// Rows for the failed-read cases. Each gives the dialog's source file, a label, its template, the
// button that writes, the access rights, how to make it and the peers it is run against. Two rows
// open a detail dialog directly, without its list, so a setup lambda hands over what the list
// would have passed.
std::vector<WritingDialog> FaultPmWritingDialogs()
{
    // Shared by the rows whose button is OK. The two Delete rows pass kAccessShow instead.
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
                                       // Model 64 and alarm 1 are the key a chosen list row would
                                       // supply, so the dialog knows which definition it is for
                                       // although its contents were not read.
                                       d.SetDefinition(kAdslPortModel, kLossOfSignal);
                                       // Carries the opener's failed read into the dialog. Without
                                       // it the row would not show the case its label names,
                                       // because no list stands behind this dialog to report the
                                       // failure.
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
                                                // Zeroed, so that apart from the id set next the
                                                // record holds nothing that could pass for data read
                                                // from the server.
                                                AlarmNotificationTriggerRecord onlyTheKey{};
                                                onlyTheKey.triggerId = 1;
                                                d.SetTrigger(onlyTheKey);
                                                // As for the alarm definition: the dialog has a key,
                                                // but is told that the list's read failed.
                                                d.CarryOpenerRead(false);
                                            }),
         Peer::Server},
    };
}

// ---- the untouched round trip

const std::vector<test::Edge> kAsTheSampleHoldsIt = {{"as the sample holds it"}};

// The alarm card of the simulated NE, whose inputs and outputs its lists show.
constexpr EntityIndex kAlarmCard = 10400;
// Position 5 of the card above: an index is 10000 plus 100 times the slot plus the port, so 10405
// is slot 4, port 5. The output dialog is opened on it directly, while the input dialog is reached
// through the card's list.
constexpr EntityIndex kAlarmOutput = 10405;
// The server simulator's alarm card: CO-B-DSLAM-1's, in slot 3.
constexpr EntityIndex kServerAlarmCard = 10300;
// Goes with the card index, because an index is unique only within one NE: 10300 is slot 3 on
// whichever NE it is asked of.
constexpr std::uint32_t kServerAlarmCardNe = 3;

// Makes an edge that puts the given pair of thresholds into the peer's table, past what the dialog
// lets a user type. A dialog that clamped them on display would write back other numbers on an
// untouched OK, and the round trip would show it. With 101 and -21 each value is one past its end,
// so the typed range is -20 to 100.
test::Edge Thresholds(std::string what, std::int32_t high, std::int32_t low, Peer on = Peer::Both)
{
    // Both numbers are captured by value because the closure is returned inside the edge and runs
    // after this call has ended; references to the parameters would dangle.
    return {std::move(what), "",
            [high, low](test::EdgePeer& peer) {
                peer.Change<TemperatureThresholdRecord>(kTableHardwareThresholds,
                                                        [high, low](TemperatureThresholdRecord& r) {
                                                            // The record comes in by reference, so these
                                                            // assignments reach the peer's copy, and the fields
                                                            // not named here keep what the sample gave them.
                                                            r.high = high;
                                                            r.low = low;
                                                        });
            },
            on};
}

// Rows for the untouched round trip: the dialog is opened, its write button pressed with nothing
// typed, and the peer's data compared. After the peers come the edges (what the peer holds
// beforehand), the differences the dialog composes itself, the way through a list to an inner
// dialog, and the reason a row skips a peer.
std::vector<test::RoundTripRow> FaultPmRoundTripRows()
{
    const std::vector<std::uint8_t> modify{kAccessModify};
    // For the two rows that press the list's Add button, which also choose no row (-1) on the way
    // to the inner dialog.
    const std::vector<std::uint8_t> add{kAccessAdd};
    using test::Composed, test::Edge, test::ThroughRow;
    // An empty pair of braces before ThroughRow fills the place of the composed differences, so in
    // those rows nothing at all may change. A composed entry, such as the one for table 30,
    // excuses only what it names.
    return {
        {"fault_pm/HardwareMonitoringDlgs.cpp", "CHardwareMonitoringThresholdDlg", "temperature thresholds",
         IDD_HARDWARE_THRESHOLD, ui::IDOK, modify, Make<CHardwareMonitoringThresholdDlg>(), Peer::Direct,
         {Thresholds("120 and -30, beyond what may be typed", 120, -30),
          Thresholds("one past each end", 101, -21),
          Thresholds("the largest and the least", 2147483647, -2147483647 - 1)}},
        // OK acknowledges the entity's alarm with the comment shown: the
        // acknowledgement, the person and its time are what the Part makes.
        {"fault_pm/AlarmAcknowledgementDlg.cpp", "CAlarmAcknowledgementDlg", "alarm acknowledgement", IDD_ALARM_ACK,
         ui::IDOK, modify, Make<CAlarmAcknowledgementDlg>(kPort), Peer::Server, kAsTheSampleHoldsIt,
         {{"the acknowledgement, its person and time", "ent.2.12", "item ack-comment "},
          {"the alarm acknowledged, by whom and when", nullptr, "table 25 "}}},
        {"fault_pm/AlarmDefinitionDlgs.cpp", "CAlarmDefinitionListDlg CAlarmDefinitionDlg",
         "alarm definition, from its list", IDD_ALARM_DEFINITION_LIST, IDC_MODIFY, modify,
         Make<CAlarmDefinitionListDlg>(), Peer::Both,
         {{"as the NE holds it", "", nullptr, Peer::Direct},
          // The server holds the definition the list's first row shows, as
          // the sample's definition file gives it.
          {"the first row's definition on the server", "",
           [](test::EdgePeer& peer) { peer.Control("store-add 3 1 0:3=1|3:8=64|11:3=31|14:3=5|17:2=2|19:12=00000000"); },
           Peer::Server}},
         {}, ThroughRow(IDC_LIST, 0, IDC_MODIFY, IDD_ALARM_DEFINITION)},
        {"fault_pm/LongTermPmDlgs.cpp", "CXdslLongTermPmListDlg", "long-term PM items, Delete with none chosen",
         IDD_LONG_TERM_PM_LIST, IDC_DELETE, modify, Make<CXdslLongTermPmListDlg>(kPort), Peer::Both,
         kAsTheSampleHoldsIt},
        // An item added with nothing typed is the list's port over the day
        // from the PC's clock: that window is composed, nothing else goes.
        {"fault_pm/LongTermPmDlgs.cpp", "CXdslLongTermPmListDlg CAddXdslLongTermPmItemDlg",
         "long-term PM item, added, nothing typed", IDD_LONG_TERM_PM_LIST, IDC_ADD, add,
         Make<CXdslLongTermPmListDlg>(kPort), Peer::Both, kAsTheSampleHoldsIt,
         {{"the item of the list's port over a day from the PC's clock", nullptr, "table 30 "}},
         ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_ADD_LONG_TERM_PM_ITEM)},
        {"fault_pm/AlarmNotificationTriggerDlgs.cpp", "CAlarmNotificationTriggerListDlg",
         "notification triggers, Delete with none chosen", IDD_NOTIFICATION_TRIGGER_LIST, IDC_DELETE, modify,
         Make<CAlarmNotificationTriggerListDlg>(), Peer::Server, kAsTheSampleHoldsIt},
        {"fault_pm/AlarmNotificationTriggerDlgs.cpp", "CAlarmNotificationTriggerListDlg CAlarmNotificationTriggerDlg",
         "notification trigger, from its list", IDD_NOTIFICATION_TRIGGER_LIST, IDC_MODIFY, modify,
         Make<CAlarmNotificationTriggerListDlg>(), Peer::Server,
         {{"a trigger of the NE's", "",
           [](test::EdgePeer& peer) {
               // Zeroed first, since the lines below fill only some fields and the memset writes
               // just 60 bytes of the address.
               AlarmNotificationTriggerRecord trigger{};
               trigger.neId = ReadThenWrite::kNe;
               trigger.entityType = kAdslPortModel;
               // Sets bits 0, 1 and 31. A dialog that rebuilt the mask from its low bits alone
               // would send back 3, and the comparison would fail.
               trigger.alarmMask = 0x80000003;
               trigger.threshold = 4294967;
               // The longest address the server's record carries.
               std::memset(trigger.email, 'e', 60);
               // Must come after the fields are filled in. It gives the list a trigger to show,
               // which the row needs because it chooses list row 0 before pressing Modify.
               peer.Add(kTableAlarmTriggerCreate, trigger);
           }}},
         {},
         ThroughRow(IDC_LIST, 0, IDC_MODIFY, IDD_NOTIFICATION_TRIGGER)},
        {"fault_pm/AlarmNotificationTriggerDlgs.cpp", "CAlarmNotificationTriggerListDlg CAlarmNotificationTriggerDlg",
         "notification trigger, added, nothing typed", IDD_NOTIFICATION_TRIGGER_LIST, IDC_ADD, add,
         Make<CAlarmNotificationTriggerListDlg>(), Peer::Server, kAsTheSampleHoldsIt, {},
         ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_NOTIFICATION_TRIGGER)},
        {"fault_pm/NeAlarmIoDlgs.cpp", "CNeAlarmInputListDlg CNeAlarmInputSettingDlg", "alarm input, from its list",
         IDD_NE_ALARM_INPUT_LIST, IDC_MODIFY, modify,
         test::MakeOnEach<CNeAlarmInputListDlg>(kAlarmCard, kServerAlarmCard, kServerAlarmCardNe), Peer::Direct,
         kAsTheSampleHoldsIt, {}, ThroughRow(IDC_LIST, 0, IDC_MODIFY, IDD_NE_ALARM_INPUT_SETTING),
         "the list finds the alarm card among the cards the client knows, and the simulator's one alarm card "
         "belongs to an NE out of service, whose cards the client does not take in"},
        {"fault_pm/NeAlarmIoDlgs.cpp", "CNeAlarmOutputSettingDlg", "alarm output", IDD_NE_ALARM_OUTPUT_SETTING, ui::IDOK,
         modify, Make<CNeAlarmOutputSettingDlg>(kAlarmOutput), Peer::Direct, kAsTheSampleHoldsIt},
    };
}

TEST_F(ReadThenWrite, AnUntouchedWriteLeavesTheNeAsItWas)
{
    ExpectUntouchedRoundTrip(FaultPmRoundTripRows());
}

// Uses the same table as the case above, for the server. The thresholds and the alarm input and
// output rows are marked for direct control only, while the acknowledgement and trigger rows are
// marked for the server only.
TEST_F(ReadThenWrite, AnUntouchedWriteLeavesTheServerAsItWas)
{
    ExpectUntouchedRoundTrip(FaultPmRoundTripRows(), Peer::Server);
}

// The peers in this table are set apart from those of the round trip: the thresholds and the
// acknowledgement are marked for both here, but for a single peer there. When changing a dialog's
// modes, check both tables.
TEST_F(ReadThenWrite, AFailedReadLeavesTheWriteGreyedOrRefusedAndSendsNothing)
{
    ExpectNoWriteAfterAFailedRead(FaultPmWritingDialogs());
}

// The two notification trigger rows are marked for the server only, so this is the case that
// covers them.
TEST_F(ReadThenWrite, AFailedServerReadLeavesTheWriteGreyedOrRefusedAndSendsNothing)
{
    ExpectNoWriteAfterAFailedRead(FaultPmWritingDialogs(), Peer::Server);
}

} // namespace
} // namespace ovram
