// The alarm set-up windows: the hardware readings marked as worked out by
// hand, and the dialogs against the simulated NE (its alarm card in slot 4,
// sensors on the controller and the fan tray) and the server simulator
// (CO-B-DSLAM-1's alarm card in slot 3, triggers of several NEs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/ManagerApp.h"
#include "comm/TypedRequest.h"
#include "core/EntityAlarmRecord.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/DateTime.h"
#include "fault_pm/AdslCurrentPmDlg.h"
#include "fault_pm/AlarmDefinitionDlgs.h"
#include "fault_pm/AlarmEventDlg.h"
#include "fault_pm/EntityRangeCombos.h"
#include "fault_pm/AlarmNotificationTriggerDlgs.h"
#include "fault_pm/HardwareMonitoringDlgs.h"
#include "fault_pm/HistoryAlarmStatisticsDlgs.h"
#include "fault_pm/NeAlarmIoDlgs.h"
#include "kit/DialogOpeners.h"
#include "kit/ListRecords.h"
#include "platform/TestDriver.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/AlarmSetup.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "tests/app/ClientFixture.h"
#include "tests/app/ListOrderCheck.h"
#include "tests/comm/SimHarness.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// ---------------------------------------------------------------- hardware readings

HardwareMonitorRecord Sensor(SensorType type, std::int32_t value, std::int32_t reference, std::int32_t low,
                             std::int32_t high)
{
    // Value-initialised, so fields a case does not set are zero and cannot sway the verdict with
    // leftover memory.
    HardwareMonitorRecord r{};
    r.index0 = 10500;
    r.index1 = type;
    r.index2 = 1;
    // The record keeps its numbers unsigned, so a negative reading is stored wrapped: -30 goes in
    // as 4294967266. The evaluation has to turn it back to signed before comparing, which the last
    // case of the table below depends on.
    r.currentValue = static_cast<std::uint32_t>(value);
    r.referenceValue = static_cast<std::uint32_t>(reference);
    r.lowThreshold = static_cast<std::uint32_t>(low);
    r.highThreshold = static_cast<std::uint32_t>(high);
    return r;
}

// Runs one hand-made reading per case through EvaluateSensor and compares all three results: the
// mark, the threshold text and the reference text. No dialog and no peer take part, so a failure
// here lies in the evaluation itself.
TEST(HardwareReadings, AreMarkedByTheirThresholdsAndMargins)
{
    const HardwareMargins margins{}; // 10 % for voltages, 5 for temperatures, 100 for fans
    struct Case {
        const char* what;
        HardwareMonitorRecord r;
        SensorMark mark;
        const char* thresholds;
        const char* reference;
    };
    // Equal low and high values stand for a single threshold: a fan's is a low one ("2000 / --"),
    // a temperature's a high one ("-- / 80"). Margins include their edge, as 75 - 5 = 70 already
    // warns. A voltage's margin is a share of the way from threshold to reference: 3020 is 20 of
    // 300 above the low one, 6.7 %, under the 10 % that warns, while 3100 is 33 % and unmarked.
    // Near the top, 3580 is 20 of 300 below 3600. With both thresholds at 3300, a voltage of 3301
    // is an alarm.
    const Case cases[] = {
        {"fan well above its only (low) threshold", Sensor(kSensorFan, 2500, 0, 2000, 2000), SensorMark::None,
         "2000 / --", "--"},
        {"fan within the margin of it", Sensor(kSensorFan, 2050, 0, 2000, 2000), SensorMark::Warning, "2000 / --",
         "--"},
        {"fan at it", Sensor(kSensorFan, 2000, 0, 2000, 2000), SensorMark::Alarm, "2000 / --", "--"},
        {"temperature within 5 of the high threshold", Sensor(kSensorTemperature, 70, 0, 0, 75),
         SensorMark::Warning, "0 / 75", "--"},
        {"temperature at it", Sensor(kSensorTemperature, 75, 0, 0, 75), SensorMark::Alarm, "0 / 75", "--"},
        {"temperature with a high threshold only", Sensor(kSensorTemperature, 60, 0, 80, 80), SensorMark::None,
         "-- / 80", "--"},
        {"voltage at its reference", Sensor(kSensorVoltage, 3300, 3300, 3000, 3600), SensorMark::None,
         "3000 / 3600", "3300"},
        {"voltage a third of the way down", Sensor(kSensorVoltage, 3100, 3300, 3000, 3600), SensorMark::None,
         "3000 / 3600", "3300"},
        {"voltage 6.7 % above the low threshold", Sensor(kSensorVoltage, 3020, 3300, 3000, 3600),
         SensorMark::Warning, "3000 / 3600", "3300"},
        {"voltage at the low threshold", Sensor(kSensorVoltage, 3000, 3300, 3000, 3600), SensorMark::Alarm,
         "3000 / 3600", "3300"},
        {"voltage near the high threshold", Sensor(kSensorVoltage, 3580, 3300, 3000, 3600), SensorMark::Warning,
         "3000 / 3600", "3300"},
        {"voltage with one threshold off it", Sensor(kSensorVoltage, 3301, 0, 3300, 3300), SensorMark::Alarm,
         "3300 / 3300", "0"},
        {"negative temperatures compare as signed", Sensor(kSensorTemperature, -30, 0, -20, 75),
         SensorMark::Alarm, "-20 / 75", "--"},
    };
    for (const Case& c : cases) {
        const SensorEvaluation e = EvaluateSensor(c.r, margins);
        // The three checks are EXPECTs that carry the case's description, so one wrong case names
        // itself and the rest of the table still runs.
        EXPECT_EQ(e.mark, c.mark) << c.what;
        EXPECT_EQ(e.thresholds, c.thresholds) << c.what;
        EXPECT_EQ(e.reference, c.reference) << c.what;
    }
    // These are the image numbers the sensor list draws in its first column; the list test further
    // down expects the same 14 on the rows that warn.
    EXPECT_EQ(SensorMarkImage(SensorMark::Alarm), 12);
    EXPECT_EQ(SensorMarkImage(SensorMark::Warning), 14);
}

TEST(HardwareRefreshGrid, KeepsItsCadenceWhateverARefreshCosts)
{
    // The same product comes out of the dialog: with the setting at 3 the hardware monitoring test
    // reads a PeriodMs of 6000.
    const int period = 3 * 2000; // DIALOGREFRESHTIME 3
    // The delay is worked out from the planned time of the tick, not from when its refresh ended.
    // Planned at 10000 with a period of 6000, the next tick is due at 16000; a refresh that ends
    // at 11500 therefore waits 4500. Waiting a full period after each refresh would let the
    // cadence drift by the cost of the refresh.
    DayMsTime planned{};
    (void)DayMsAdd(&planned, 10000);
    DayMsTime now = planned;
    (void)DayMsAdd(&now, 1500);
    EXPECT_EQ(FixedGridNextDelay(planned, now, period), 4500) << "a refresh of 1.5 s leaves 4.5 s";
    // One millisecond past the due time, 16001 against 16000, the remaining delay would be
    // negative. The result is then a whole period counted from now, so missed ticks are not made
    // up in a burst.
    DayMsTime late = planned;
    (void)DayMsAdd(&late, period + 1);
    EXPECT_EQ(FixedGridNextDelay(planned, late, period), period) << "past the next tick the grid starts anew";
}

TEST(AlarmOutputs, NameTheSeveritiesOfTheirMask)
{
    // Bit 0 is Critical, bit 1 Major, bit 2 Minor and bit 3 Warning, so 0x0005 has bits 0 and 2
    // set. The names come out in bit order, and an empty mask gives an empty text rather than a
    // placeholder.
    EXPECT_EQ(OutputSeverityText(0x0005), "Critical, Minor");
    EXPECT_EQ(OutputSeverityText(0x000F), "Critical, Major, Minor, Warning");
    EXPECT_EQ(OutputSeverityText(0), "");
    // The result is the zero-based place of the first character that a name may not hold, or
    // nothing when the whole name will do. In "door 1" the blank follows four good characters,
    // hence 4.
    EXPECT_EQ(FirstBadNameChar("door-1_a.b@c"), std::nullopt);
    EXPECT_EQ(FirstBadNameChar("door 1"), std::optional<std::size_t>(4));
}

TEST(TriggerAddresses, RefuseBlankAndControlCharacters)
{
    // Zero means the address is accepted; otherwise the return value is the string id of the
    // message to show. Blank and badly formed addresses have different messages, so the tests
    // compare the id and not just that it is non-zero.
    EXPECT_EQ(CheckTriggerAddress("noc@example.org"), 0);
    EXPECT_EQ(CheckTriggerAddress(""), IDS_ERR_DATA_BLANK);
    // The part before the line break is the address accepted above, so the refusal can only come
    // from what follows it: the check has to look at the whole text and not stop at the end of the
    // first line.
    EXPECT_EQ(CheckTriggerAddress("noc@example.org\r\nBcc: x@y"), IDS_ERR_FORMAT);
    EXPECT_EQ(CheckTriggerAddress(std::string("a\tb")), IDS_ERR_FORMAT);
}

// ---------------------------------------------------------------- against the peers

// Sample equipment: the direct-control NE (DSL-2000) carries its alarm card
// in slot 4; the server's CO-B-DSLAM-1 in slot 3; CO-A-DSLAM-1 has none.
constexpr std::uint32_t kNeWithoutCard = 1;
constexpr std::uint32_t kServerNeWithCard = 3;
// This is a model number, as found in a definition's entityModel. It is neither a slot nor an
// entity index; the same card's index is 10400 on the direct-control NE.
constexpr std::uint32_t kAlarmCard = 3010;
constexpr std::uint32_t kNeModelSmall = 2;

// The cases share a log-on where they log on the same way, the peer's data
// fresh for each; a case that changes the client's models has the next log
// on afresh.
class AlarmSetup : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    // Opens a modal dialog and runs `act` on it while it is up. DoModal blocks, so the handler has
    // to be registered with the router first. Both `act` and the caller's locals are held by
    // reference, which holds because DoModal returns before Open does. The template id must be
    // that of Dlg, since the handler casts without a check.
    template <class Dlg>
    void Open(int templateId, Dlg& dlg, const std::function<void(Dlg&)>& act)
    {
        router.On(templateId, [&act](ui::Dialog& d) {
            act(static_cast<Dlg&>(d));
            // An ASSERT that fails inside `act` leaves only that lambda, with the dialog still
            // open. Cancelling it here lets DoModal return, so the test goes on to its later
            // statements instead of hanging.
            if (!static_cast<ui::Dialog&>(d).IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        // A handler leaves the router's pending count once its dialog has come up. One still
        // pending means DoModal returned without showing the window, in which case none of the
        // checks in `act` ran.
        EXPECT_EQ(router.Pending(templateId), 0u) << "the dialog did not open";
    }
    // The cells are a copy of the texts shown at this moment. After a sort, a refresh or a change
    // the rows have to be read again.
    static Rows Cells(ui::Dialog& d, int listId = IDC_LIST) { return ui::test::ListCells(d, listId); }
    // Modify on a row of the definition list: `set` fills in the setting
    // dialog, whose OK is then pressed and the change confirmed.
    void ModifyDefinition(ui::Dialog& list, int row, const std::function<void(ui::Dialog&)>& set)
    {
        // The answer to the confirmation and the handler for the setting dialog must both be in
        // place before Modify is clicked, because that click returns only after the nested dialogs
        // are done.
        Answer(true);
        router.On(IDD_ALARM_DEFINITION, [&set](ui::Dialog& s) {
            set(s);
            EXPECT_TRUE(ui::test::Click(s, ui::IDOK));
            // If the setting dialog refuses its OK it stays open, so it is cancelled to let the
            // outer click return. The refusal still shows up as a failure, because the caller
            // finds the list unchanged.
            if (!s.IsEnded())
                s.EndDialog(ui::IDCANCEL);
        });
        // Modify works on the selected row, so the row is clicked first. `row` is the position in
        // the order the list has now, not a definition number.
        EXPECT_TRUE(ui::test::ClickRow(list, IDC_LIST, row));
        EXPECT_TRUE(ui::test::Click(list, IDC_MODIFY));
    }
    // Refusals of typed input appear as the dialog's hint text, not as a message box. The cast is
    // unchecked, so this may only be used on dialogs derived from CKDialog.
    static std::string Hint(ui::Dialog& d) { return static_cast<CKDialog&>(d).GetHintText(); }
};

// ---- hardware monitoring

TEST_F(AlarmSetup, SensorsOfTheWholeNeAreListedAndMarked)
{
    // Written before the log-on and before the dialog is built, so that the dialog finds it when
    // it works out its refresh period.
    SetIniForCase("DIALOG", "DIALOGREFRESHTIME", "3");
    LogInDirect();
    CHardwareMonitoringListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    Open<CHardwareMonitoringListDlg>(IDD_HARDWARE_MONITORING, dlg, [](CHardwareMonitoringListDlg& d) {
        EXPECT_EQ(d.PeriodMs(), 6000);
        const Rows rows = Cells(d);
        ASSERT_EQ(rows.size(), 6u);
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        // Looks a sensor up by the name in column 2, so the expectations do not depend on the
        // order of the rows. It gives -1 for a name that is not there, which the ASSERT below
        // catches before the row is used.
        const auto rowOf = [&](const std::string& name) {
            for (int r = 0; r < list->GetItemCount(); ++r)
                if (list->GetItemText(r, 2) == name)
                    return r;
            return -1;
        };
        struct Expect {
            const char* name;
            const char* thresholds;
            int image;
        };
        // Five of the six sensors are spelt out: two that warn (image 14) and three without a
        // mark. The sixth counts only in the number of rows.
        for (const Expect& e : {Expect{"fan 1", "2000 / --", -1}, Expect{"fan 2", "2000 / --", 14},
                                Expect{"3.3 V supply", "3000 / 3600", -1}, Expect{"1.2 V core", "1100 / 1300", 14},
                                Expect{"CPU temperature", "0 / 75", -1}}) {
            const int row = rowOf(e.name);
            ASSERT_GE(row, 0) << e.name;
            EXPECT_EQ(list->GetItemText(row, 5), e.thresholds) << e.name;
            // Whatever negative number the list gives for a row without an image is folded into
            // -1, so the check means "no mark" and does not hang on one particular value.
            EXPECT_EQ(std::max(list->GetItemImage(row, 0), -1), e.image) << e.name;
        }
        (void)ui::test::SaveWindowPng(d, test::PicturePath("alarm-setup-hardware.png"));
    });
}

// The server serves the sensors but not their thresholds: Modify, which
// opens them, stays greyed with the reason, and reached all the same it
// says so rather than sending what cannot go.
TEST_F(AlarmSetup, ThresholdsTheServerLacksAreNotOfferedFromTheSensorList)
{
    LogInServer();
    router.AcceptMessages();
    // Starts as true, the opposite of what is expected, so the test cannot pass on the initial
    // value if the dialog never opens.
    bool modifyEnabled = true;
    std::string tip;
    CHardwareMonitoringListDlg dlg;
    dlg.SetNeEntity(1);
    Open<CHardwareMonitoringListDlg>(IDD_HARDWARE_MONITORING, dlg, [&](CHardwareMonitoringListDlg& d) {
        modifyEnabled = d.IsControlEnabled(IDC_MODIFY) != 0;
        tip = d.GetDlgItem(IDC_MODIFY)->GetToolTip();
        // Sends the command itself, going round the greyed button, to reach the handler behind it.
        // The handler has to refuse on its own, as greying only stops the click.
        d.SendCommand(ID_MODIFY);
    });
    EXPECT_FALSE(modifyEnabled);
    EXPECT_EQ(tip, "Not in server mode: the server does not serve this table");
    EXPECT_EQ(router.Pending(IDD_HARDWARE_THRESHOLD), 0u);
    // Each message shown must give the reason in the client's own words. "failed to parse" would
    // mean that the request had gone out and that the server's rejection was what the user got to
    // see.
    for (const std::string& shown : router.messages) {
        EXPECT_EQ(shown.find("failed to parse"), std::string::npos) << shown;
        EXPECT_NE(shown.find("the server does not serve"), std::string::npos) << shown;
    }
}

// The sensors sort by entity, kind and number under Slot and the
// thresholds; by kind and number, then entity, under Name; by kind and
// number, then the value ("--" as 0), then entity, under the values; and
// under No. by the number shown, the place in the NE's answer, which the NE
// gives by entity. The NE has two sensors of one kind: the CPU's (entity
// 10500, 47) and the inlet's (entity 10300, 31) temperature.
TEST_F(AlarmSetup, SensorsSortByKindValueAndEntity)
{
    using Names = std::vector<std::string>;
    // Entity order puts the inlet's sensor, entity 10300, before those of entity 10500. By kind
    // the two temperatures stand together at the end and the voltages move ahead of them.
    const Names byEntity = {"fan 1",        "fan 2",      "inlet temperature",
                            "3.3 V supply", "1.2 V core", "CPU temperature"};
    const Names byKind = {"fan 1",      "fan 2",           "3.3 V supply",
                          "1.2 V core", "inlet temperature", "CPU temperature"};
    // Two orders serve all six columns. The temperatures are the only sensors that tie on kind and
    // number, and both tie-breaks agree on them: the inlet comes first by entity (10300 before
    // 10500) and by value (31 before 47).
    const struct {
        int column;
        Names upwards;
    } cases[] = {{0, byEntity}, {1, byEntity}, {2, byKind}, {3, byKind}, {4, byKind}, {5, byEntity}};
    LogInDirect();
    CHardwareMonitoringListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    Open<CHardwareMonitoringListDlg>(IDD_HARDWARE_MONITORING, dlg, [&](CHardwareMonitoringListDlg& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        const auto names = [&] {
            Names out;
            for (int r = 0; r < list->GetItemCount(); ++r)
                out.push_back(list->GetItemText(r, 2));
            return out;
        };
        for (const auto& c : cases) {
            // Two clicks on the same header cover both directions. Which one comes first is not
            // assumed; it is read from the dialog after each click.
            for (int click = 0; click < 2; ++click) {
                SCOPED_TRACE("column " + std::to_string(c.column) + ", click " + std::to_string(click + 1));
                ui::test::ClickHeader(*list, c.column);
                // Direction 2 is downwards. The expected list is then the exact reverse, so
                // sensors that tie on the column's main key must be turned round as well.
                const Names expected =
                    d.GetSortDirection() == 2 ? Names(c.upwards.rbegin(), c.upwards.rend()) : c.upwards;
                EXPECT_EQ(names(), expected);
            }
        }
        // A refresh keeps the order chosen.
        ASSERT_TRUE(d.RefreshSensors(false));
        // The loop ended on column 5, which orders by entity, so that is the order the refreshed
        // rows must still have. The direction is read from the dialog again, because it depends on
        // the clicks before.
        EXPECT_EQ(names(), d.GetSortDirection() == 2 ? Names(byEntity.rbegin(), byEntity.rend()) : byEntity);
    });
}

TEST_F(AlarmSetup, AutoRefreshStopsWhenThePeerStops)
{
    // The smallest period used here, so that the next tick, the one that finds the server gone,
    // comes soon after the stop.
    SetIniForCase("DIALOG", "DIALOGREFRESHTIME", "1");
    LogInServer();
    // The NE's cards take their types from its alarms, as when the NE is selected.
    std::vector<EntityAlarmRecord> alarms;
    // Made for its effect on the client, not for the rows it returns: `alarms` is not looked at
    // afterwards. It has to come before the dialog opens, since the sensor list is built on the
    // card types known by then.
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableCurrentAlarms, std::uint8_t{0}, alarms,
                          {.neId = kNeWithoutCard}),
              0);
    CHardwareMonitoringListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kNeWithoutCard));
    Open<CHardwareMonitoringListDlg>(IDD_HARDWARE_MONITORING, dlg, [this](CHardwareMonitoringListDlg& d) {
        EXPECT_EQ(Cells(d).size(), 3u);
        EXPECT_TRUE(ui::test::Click(d, IDC_HW_AUTO_REFRESH));
        EXPECT_TRUE(d.IsAutoRefreshing());
        // While the timer refreshes, the manual Refresh is greyed; both come back to their first
        // state when auto-refresh ends, as checked after the stop.
        EXPECT_FALSE(d.IsControlEnabled(IDC_REFRESH));
        server->Stop();
        // Nobody clicks anything here: the dialog must notice the failed refresh and stop its own
        // timer. That happens on a later tick, so the test waits for the state to change, up to a
        // limit, instead of checking at once.
        EXPECT_TRUE(RunUntil([&] { return !d.IsAutoRefreshing(); }, std::chrono::milliseconds(test::kFunctionWaitMs),
                             "auto-refresh to stop"));
        // The check box has to follow the timer. If it stayed ticked, the window would claim to
        // refresh while showing old rows.
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_HW_AUTO_REFRESH), 0);
        EXPECT_TRUE(d.IsControlEnabled(IDC_REFRESH));
        EXPECT_EQ(Cells(d).size(), 3u) << "the rows stay";
    });
}

TEST_F(AlarmSetup, TemperatureThresholdsAreCheckedBeforeTheyAreSent)
{
    LogInDirect();
    CHardwareMonitoringThresholdDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    Open<CHardwareMonitoringThresholdDlg>(IDD_HARDWARE_THRESHOLD, dlg, [](CHardwareMonitoringThresholdDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_HW_HIGH), "75");
        EXPECT_EQ(d.GetDlgItemText(IDC_HW_LOW), "0");
        ASSERT_TRUE(d.IsControlEnabled(ui::IDOK));
        struct Case {
            const char* high;
            const char* low;
            const char* refusal;
        };
        // The allowed range is -20 to 100. The two range cases look for the end of the range that
        // was not broken: 101 expects "-20" in the hint and -21 expects "100". Neither text was
        // typed, so it can only come from a hint that names the whole range. The first pair lies
        // within the range and fails on its order alone.
        for (const Case& c : {Case{"40", "50", "Maximum value should be greater than Minimum value"},
                              Case{"101", "0", "-20"}, Case{"70", "-21", "100"}}) {
            EXPECT_TRUE(ui::test::Type(d, IDC_HW_HIGH, c.high));
            EXPECT_TRUE(ui::test::Type(d, IDC_HW_LOW, c.low));
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            // A refused OK must leave the dialog open with the typed values, which is also what
            // lets the loop go on to the next case in the same window.
            EXPECT_FALSE(d.IsEnded()) << c.high << "/" << c.low;
            EXPECT_NE(Hint(d).find(c.refusal), std::string::npos) << c.high << "/" << c.low << ": " << Hint(d);
        }
        // Both values are negative and the low one sits exactly on the lower limit, so this pair
        // tests that the limit itself is allowed and that the sign survives the way to the NE.
        EXPECT_TRUE(ui::test::Type(d, IDC_HW_HIGH, "-5"));
        EXPECT_TRUE(ui::test::Type(d, IDC_HW_LOW, "-20"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_TRUE(d.IsEnded());
    });
    std::vector<TemperatureThresholdRecord> now;
    // Asks the NE itself rather than the dialog, so the check covers what was stored and not just
    // what was typed.
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableHardwareThresholds, std::uint64_t{0}, now,
                          {.neId = kDirectNe}),
              0);
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(now.front().high, -5);
    EXPECT_EQ(now.front().low, -20);
}

// ---- alarm inputs and outputs

TEST_F(AlarmSetup, InputsAndOutputsOfTheAlarmCardAreListed)
{
    LogInDirect();
    router.AcceptMessages();
    CNeAlarmInputListDlg inputs;
    inputs.SetNeEntity(static_cast<int>(kDirectNe));
    Open<CNeAlarmInputListDlg>(IDD_NE_ALARM_INPUT_LIST, inputs, [](CNeAlarmInputListDlg& d) {
        const Rows rows = Cells(d);
        ASSERT_EQ(rows.size(), 4u);
        // The first column counts the inputs from 1, in row order. The outputs below go on with
        // the same numbering of the card's positions, which is why their first row reads 5.
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i][0], std::to_string(i + 1));
        EXPECT_EQ(rows[0][1], "door");
        EXPECT_EQ(rows[0][2], "Opened");
        EXPECT_EQ(rows[1][2], "Closed");
        EXPECT_EQ(rows[2][3], "Disable");
        EXPECT_EQ(rows[2][5], "") << "a disabled input shows no severity";
        EXPECT_EQ(d.Item<ui::ListView>(IDC_LIST)->GetItemImage(2, 0), 34) << "and is drawn grey";
        (void)ui::test::SaveWindowPng(d, test::PicturePath("alarm-setup-inputs.png"));
    });
    CNeAlarmOutputListDlg outputs;
    outputs.SetNeEntity(static_cast<int>(kDirectNe));
    Open<CNeAlarmOutputListDlg>(IDD_NE_ALARM_OUTPUT_LIST, outputs, [this](CNeAlarmOutputListDlg& d) {
        const Rows rows = Cells(d);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0], "5") << "outputs are the card's positions 5 and 6";
        EXPECT_EQ(rows[0][2], "Critical, Minor");
        EXPECT_EQ(rows[1][3], "Disable");
        // The setting shows the admin state it read: an OK that changes
        // nothing else must not change it either.
        for (int row = 0; row < 2; ++row) {
            // The expected radio button is taken from the list row, so the check is that list and
            // setting agree, whichever state the NE has. The two rows cover both states if they
            // differ, and the second one is known to be disabled.
            const bool enabled = rows[static_cast<std::size_t>(row)][3] == "Enable";
            router.On(IDD_NE_ALARM_OUTPUT_SETTING, [&](ui::Dialog& s) {
                EXPECT_EQ(s.IsDlgButtonChecked(IDC_ALARM_ENABLE), enabled ? 1 : 0) << "output row " << row;
                EXPECT_EQ(s.IsDlgButtonChecked(IDC_ALARM_DISABLE), enabled ? 0 : 1) << "output row " << row;
                s.EndDialog(ui::IDCANCEL);
            });
            EXPECT_TRUE(ui::test::ClickRow(d, IDC_LIST, row));
            EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
            // Shows that the handler ran. Without this, a Modify that opened nothing would pass,
            // since the checks on the radio buttons sit inside the handler.
            EXPECT_EQ(router.Pending(IDD_NE_ALARM_OUTPUT_SETTING), 0u);
        }
    });
}

// Drives one setting dialog through a refused OK and an accepted one, then follows the change to
// both places it must reach: the row in the open list and the record on the NE.
TEST_F(AlarmSetup, AnInputSettingIsSentAndItsRowRewritten)
{
    LogInDirect();
    router.AcceptMessages();
    CNeAlarmInputListDlg inputs;
    inputs.SetNeEntity(static_cast<int>(kDirectNe));
    Open<CNeAlarmInputListDlg>(IDD_NE_ALARM_INPUT_LIST, inputs, [this](CNeAlarmInputListDlg& d) {
        std::string refused;
        router.On(IDD_NE_ALARM_INPUT_SETTING, [&](ui::Dialog& s) {
            EXPECT_EQ(s.GetDlgItemText(IDC_IO_INDEX), "2");
            EXPECT_EQ(s.GetDlgItemText(IDC_NAME_EDIT), "flood");
            EXPECT_EQ(s.IsDlgButtonChecked(IDC_INPUT_CLOSED), 1);
            EXPECT_EQ(s.IsDlgButtonChecked(IDC_ALARM_ENABLE), 1) << "flood is enabled";
            EXPECT_EQ(s.IsDlgButtonChecked(IDC_ALARM_DISABLE), 0);
            // The blank makes this name bad, so the OK is refused and the dialog stays open. Its
            // hint is copied at once, because the next attempt goes through the same window and
            // the text is only checked after it has closed.
            EXPECT_TRUE(ui::test::Type(s, IDC_NAME_EDIT, "flood sensor"));
            EXPECT_TRUE(ui::test::Click(s, ui::IDOK));
            refused = Hint(s);
            EXPECT_TRUE(ui::test::Type(s, IDC_NAME_EDIT, "flood-2"));
            EXPECT_TRUE(ui::test::Click(s, IDC_INPUT_OPENED));
            EXPECT_TRUE(ui::test::Click(s, IDC_ALARM_DISABLE));
            EXPECT_TRUE(ui::test::Click(s, ui::IDOK));
            if (!s.IsEnded())
                s.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::test::ClickRow(d, IDC_LIST, 1));
        EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
        EXPECT_NE(refused.find("'-_.@'"), std::string::npos) << "a blank is no name character";
        // The list is still the same open window, so these cells show that the row was rewritten
        // after the OK without opening the list again.
        const Rows rows = Cells(d);
        EXPECT_EQ(rows[1][1], "flood-2");
        EXPECT_EQ(rows[1][2], "Opened");
        EXPECT_EQ(rows[1][3], "Disable");
    });
    std::vector<DigitalInputRecord> now;
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableAlarmInputs, DigitalInputRecord{}, now, {.neId = kDirectNe}),
              0);
    // An entity index is built as shelf * 10000 + slot * 100 + port, so 10402 is shelf 1, slot 4,
    // position 2: the second input of the alarm card, row 1 of the list.
    const auto it = std::find_if(now.begin(), now.end(), [](const auto& r) { return r.inputNumber == 10402; });
    ASSERT_NE(it, now.end());
    EXPECT_STREQ(it->name, "flood-2");
    // In the record 1 is "Opened" for the state and 2 is "Disable" for the admin state, matching
    // the two buttons pressed above.
    EXPECT_EQ(it->state, 1u);
    EXPECT_EQ(it->adminState, 2u);
}

TEST_F(AlarmSetup, AnNeWithoutAlarmCardIsRefused)
{
    LogInServer();
    std::string text;
    // Sets the answer to the message box and keeps its text. It must be in place before DoModal,
    // which shows the message and gives up before any window opens.
    Answer(true, &text);
    CNeAlarmInputListDlg inputs;
    inputs.SetNeEntity(static_cast<int>(kNeWithoutCard));
    // Called directly and not through Open, because Open counts a dialog that does not come up as
    // a failure and here that is the wanted result.
    EXPECT_EQ(inputs.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(text, "Entity type is wrong");
}

// ---- alarm definitions

TEST_F(AlarmSetup, SavingAllModelsAsTemplatesTakesModulesAndPortsOfTheNeModelInOrder)
{
    LogInServer();
    CManagerApp& app = Client();
    std::vector<AlarmDefinitionRecord> records;
    WithStore([&](CDataStore& s) { records = ModuleAndPortDefinitions(s.Models(), kNeModelSmall); });
    // DSL-2000's own modules and ports, in the order of the model table
    // (by vendor type): the alarm card's two kinds of terminal, ADSL-24,
    // CTRL-2 and the alarm card; not SHDSL-24 and the others that both NE
    // models fit.
    std::vector<std::uint32_t> models;
    // Collapses runs of the same model into one entry. This relies on the records being grouped by
    // model; a model whose records were scattered would appear twice and fail the comparison
    // below.
    for (const AlarmDefinitionRecord& r : records)
        if (models.empty() || models.back() != r.entityModel)
            models.push_back(r.entityModel);
    EXPECT_EQ(models, (std::vector<std::uint32_t>{68, 69, 1124, 2102, kAlarmCard}));
    // The alarm card's definitions: 0 LOST (COMMON), 1 CARDFAIL, 3 CARDOUT, 31 DISABLED.
    std::vector<std::uint8_t> bits;
    // Filled from the loop below when definition 1 turns up. If it never does, the record stays
    // zero and the byte comparison at the end fails.
    AlarmDefinitionRecord cardFail{};
    for (const AlarmDefinitionRecord& r : records)
        if (r.entityModel == kAlarmCard) {
            bits.push_back(r.alarmNumber);
            if (r.alarmNumber == 1)
                cardFail = r;
        }
    EXPECT_EQ(bits, (std::vector<std::uint8_t>{0, 1, 3, 31}));
    // Byte image of CARDFAIL: model, index, NE model, severity major, reported.
    std::uint8_t image[sizeof(AlarmDefinitionRecord)] = {};
    const std::uint32_t model = kAlarmCard, neModel = kNeModelSmall, major = 2, reported = 1;
    std::memcpy(image + 0, &model, 4);
    image[4] = 1;
    std::memcpy(image + 8, &neModel, 4);
    std::memcpy(image + 112, &major, 4);
    std::memcpy(image + 116, &reported, 4);
    EXPECT_EQ(std::memcmp(&cardFail, image, sizeof image), 0);
    (void)app;
}

// The templates' download hands the template download dialog every NE model
// of the list's combo with its modules' and ports' definitions, for the
// list's location and NE.
TEST_F(AlarmSetup, DownloadingAllModelsHandsEachNeModelsDefinitionsToTheDownload)
{
    // Collects what the opener is given. The call count is kept so that one click leading to two
    // downloads, or to none, can be told from the single call expected.
    struct Handed {
        std::uint32_t location = 0, ne = 0;
        std::vector<opens::AlarmDefinitionDownload::Model> models;
        int calls = 0;
    } handed;
    // Puts a recorder in place of the real download dialog. The lambda holds `handed` by
    // reference, so it must not stay registered after this test has ended.
    RegisterOpener<opens::AlarmDefinitionDownload>(
        [&handed](std::uint32_t location, std::uint32_t ne, const std::vector<opens::AlarmDefinitionDownload::Model>& m) {
            handed.location = location;
            handed.ne = ne;
            handed.models = m;
            ++handed.calls;
        });
    LogInServer();
    std::vector<std::uint32_t> comboModels;
    CAlarmDefinitionListDlg dlg;
    // No NE is set on the dialog in template mode, which is why the location and NE handed over
    // are both expected to be 0 at the end.
    dlg.SetTemplateMode(true);
    Open<CAlarmDefinitionListDlg>(IDD_ALARM_DEFINITION_LIST, dlg, [&](CAlarmDefinitionListDlg& d) {
        ASSERT_TRUE(d.GetDlgItem(IDC_DEF_DOWNLOAD)->IsShownFlag());
        ASSERT_TRUE(d.IsControlEnabled(IDC_DEF_DOWNLOAD));
        const auto* combo = d.Item<ui::ComboBox>(IDC_DEF_NE_MODEL);
        // Item 0 is left out and the models are taken from the item data of the others. Their
        // order in the combo is kept, as the comparison below also checks the order of the models
        // handed over.
        for (int i = 1; i < combo->GetCount(); ++i)
            comboModels.push_back(static_cast<std::uint32_t>(combo->GetItemData(i)));
        EXPECT_TRUE(ui::test::Click(d, IDC_DEF_DOWNLOAD));
    });
    // Takes the recorder out again before `handed` goes out of scope. It stands ahead of the
    // ASSERTs that follow, since a failing one would return from the test and leave a dangling
    // reference registered.
    RegisterOpener<opens::AlarmDefinitionDownload>({});
    ASSERT_EQ(handed.calls, 1);
    ASSERT_FALSE(comboModels.empty());
    std::vector<std::uint32_t> models;
    for (const auto& m : handed.models)
        models.push_back(m.neModelType);
    EXPECT_EQ(models, comboModels);
    for (const auto& m : handed.models) {
        std::vector<AlarmDefinitionRecord> expected;
        // The expected records come from the same function the template test above checks in
        // detail. What is tested here is that the dialog passes them on whole, for the right model
        // and in order.
        WithStore([&](CDataStore& s) { expected = ModuleAndPortDefinitions(s.Models(), m.neModelType); });
        ASSERT_EQ(m.records.size(), expected.size()) << "NE model " << m.neModelType;
        EXPECT_EQ(std::memcmp(m.records.data(), expected.data(), expected.size() * sizeof(AlarmDefinitionRecord)), 0)
            << "NE model " << m.neModelType;
        for (const AlarmDefinitionRecord& r : m.records)
            EXPECT_EQ(r.neVendorType, m.neModelType);
    }
    EXPECT_EQ(handed.location, 0u);
    EXPECT_EQ(handed.ne, 0u);
}

// Another operator's definition change reaches this client's models through
// the server's notification.
TEST_F(AlarmSetup, AnotherClientsDefinitionChangeReachesThisClientsModels)
{
    constexpr std::uint32_t kAdslPortModel = 64;
    constexpr std::uint8_t kLos = 1;
    constexpr std::uint32_t kNe = 1;
    LogInServer();
    // This case alters the models held by the client, and cases otherwise share their log-on.
    // Without it the next case would start with the changed severity.
    LogOnAfreshNextCase();
    // Reads the severity from the client's own store, not from the server. It gives -1 when the
    // model or the definition is missing, which the ASSERT on `before` turns into a failure.
    const auto severityHere = [&] {
        int severity = -1;
        WithStore([&](CDataStore& s) {
            if (const CEntityModel* m = s.FindEntityModel(kAdslPortModel))
                if (const CEntityAlarmDef* d = m->GetAlarmDef(kLos))
                    severity = d->severity;
        });
        return severity;
    };
    const int before = severityHere();
    ASSERT_GE(before, 1);
    // Picks a value that is sure to differ from the present one: 1 becomes 3 and anything else
    // becomes 1. Otherwise the wait below could succeed without any notification.
    const std::uint32_t changed = before == 1 ? 3 : 1;

    test::FakeDirectory directory;
    directory.AddNe(kNe, 2, 127, 0, 0, 11);
    test::RecordingSink heard;
    comm::CEmsNetDrv other;
    // A second, separate session on the same server. The change is made through `other`, so
    // nothing in this client's own request path can update its models; only the server's
    // notification can.
    ASSERT_EQ(test::LogOnAnotherClient(other, server->Port(), directory, heard, "manager", "manager1"), 0);
    AlarmDefinitionRecord r{};
    r.entityModel = kAdslPortModel;
    r.alarmNumber = kLos;
    r.neVendorType = 2;
    r.severity = changed;
    r.reporting = 1;
    std::vector<AlarmDefinitionRecord> replies;
    EXPECT_EQ(comm::Modify(test::Pass(), other, kTableAlarmDefinitions, r, replies, {.neId = kNe}), 0);
    // The notification arrives some time after the reply to the other client, so the store is
    // polled until it holds the new severity or ten seconds have passed.
    EXPECT_TRUE(RunUntil([&] { return severityHere() == static_cast<int>(changed); }, std::chrono::seconds(10)))
        << "this client's model still holds severity " << severityHere();
    (void)other.EmsShutdown();
}

TEST_F(AlarmSetup, ADefinitionChangeIsSentAndTheListFollows)
{
    LogInDirect();
    // The client's models may follow the change.
    LogOnAfreshNextCase();
    // 10400 is shelf 1, slot 4, port 0: the card itself. Opening the list with it selects that
    // card's model, ALM-IO.
    CEntityRef card(EntityIndex{10400});
    CAlarmDefinitionListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &card);
    Open<CAlarmDefinitionListDlg>(IDD_ALARM_DEFINITION_LIST, dlg, [this](CAlarmDefinitionListDlg& d) {
        EXPECT_FALSE(d.IsControlEnabled(IDC_DEF_NE_MODEL)) << "an NE's own model";
        EXPECT_EQ(d.GetDlgItemText(IDC_DEF_MODEL), "ALM-IO");
        Rows rows = Cells(d);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0][0], "CARDFAIL") << "by name";
        EXPECT_EQ(rows[0][1], "Major");
        // Sorted by severity: the lowest first.
        ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), 1);
        rows = Cells(d);
        EXPECT_EQ(rows.front()[1], "Info");
        EXPECT_EQ(rows.back()[1], "Major");

        // CARDFAIL: no severity, not reported, suppressed by LOST and CARDOUT.
        const int row = [&] {
            // Looks for the row after the sort, because sorting by severity has moved it. The
            // number stays good for the checks after the change only as long as the list rewrites
            // the row in place and does not sort again.
            for (int r = 0; r < static_cast<int>(rows.size()); ++r)
                if (rows[static_cast<std::size_t>(r)][0] == "CARDFAIL")
                    return r;
            return -1;
        }();
        ASSERT_GE(row, 0);
        const bool reported = rows[static_cast<std::size_t>(row)][2] == "Yes";
        ModifyDefinition(d, row, [reported](ui::Dialog& s) {
            // The reporting opens as the list shows it: an OK that only
            // changes the severity keeps it.
            EXPECT_EQ(s.IsDlgButtonChecked(IDC_ALARM_ENABLE), reported ? 1 : 0);
            EXPECT_EQ(s.IsDlgButtonChecked(IDC_ALARM_DISABLE), reported ? 0 : 1);
            auto* list = s.Item<ui::ListView>(IDC_LIST);
            // The card has four definitions and the setting lists the other three, so a definition
            // cannot be chosen to suppress itself.
            ASSERT_EQ(list->GetItemCount(), 3) << "every other definition";
            // Ticks LOST and CARDOUT and clears DISABLED explicitly, so the outcome does not
            // depend on what was ticked when the dialog opened.
            for (int r = 0; r < list->GetItemCount(); ++r)
                list->SetCheck(r, list->GetItemText(r, 0) != "DISABLED");
            // A button id of 0 lies outside the group, so this clears every severity button and
            // leaves none chosen. No click could bring the group into that state.
            s.CheckRadioButton(IDC_SEVERITY_CRITICAL, IDC_SEVERITY_INFO, 0);
            EXPECT_TRUE(ui::test::Click(s, IDC_ALARM_DISABLE));
        });
        rows = Cells(d);
        EXPECT_EQ(rows[static_cast<std::size_t>(row)][2], "No");
        EXPECT_EQ(rows[static_cast<std::size_t>(row)][3], "LOST,CARDOUT") << "in index order";
    });
    std::vector<AlarmDefinitionRecord> now;
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableAlarmDefinitions, std::uint64_t{0}, now,
                          {.neId = kDirectNe}),
              0);
    const auto it = std::find_if(now.begin(), now.end(),
                                 [](const auto& r) { return r.entityModel == kAlarmCard && r.alarmNumber == 1; });
    ASSERT_NE(it, now.end()) << "the NE keeps the card's definitions";
    EXPECT_EQ(it->severity, 0u) << "no severity chosen";
    EXPECT_EQ(it->reporting, 0u);
    // Each suppressing definition is a bit at its own alarm number: LOST is 0 and CARDOUT is 3,
    // giving 1 + 8 = 9. The list writes the names in the same rising order.
    EXPECT_EQ(it->suppressedBy, (1u << 0) | (1u << 3));
}

// The definitions of the NE's fitted cards as the NE holds them: the NE
// reports every one of them, and the SHDSL-24 in slot 2 is there to edit.
TEST_F(AlarmSetup, AFittedCardsDefinitionsShowTheNesReporting)
{
    LogInDirect();
    struct Case {
        EntityIndex card;
        const char* model;
    };
    for (const Case& x : {Case{10400, "ALM-IO"}, Case{10200, "SHDSL-24"}}) {
        SCOPED_TRACE(x.model);
        CEntityRef card(x.card);
        CAlarmDefinitionListDlg dlg;
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &card);
        Open<CAlarmDefinitionListDlg>(IDD_ALARM_DEFINITION_LIST, dlg, [&](CAlarmDefinitionListDlg& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_DEF_MODEL), x.model);
            const Rows rows = Cells(d);
            ASSERT_FALSE(rows.empty());
            // Column 2 shows the reporting. The check on an empty list just above is needed,
            // because this loop would pass with no rows at all.
            for (const auto& row : rows)
                EXPECT_EQ(row[2], "Yes") << row[0];
        });
    }
}

// A card both NE models fit (SHDSL-24) has its definitions edited wherever
// it is fitted: the list opened on the card shows its model, and a changed
// definition goes to the peer, which then holds it.
class FittedCardDefinitions : public AlarmSetup {
protected:
    static constexpr std::uint32_t kShdslCard = 1624;
    static constexpr std::uint8_t kOverTemp = 5; // OVERTEMP, major in the sample

    // Changes OVERTEMP of the card in `slot` from major to minor through the dialogs, then asks
    // the peer for the result. `slot` is an entity index such as 10200, not a slot number. The
    // caller must have logged on already and, in server mode, have loaded the NE's alarms, as the
    // list needs the card's type.
    void SetOverTempMinor(std::uint32_t neId, EntityIndex slot)
    {
        // The client's models follow the change.
        LogOnAfreshNextCase();
        CEntityRef card(slot);
        CAlarmDefinitionListDlg dlg;
        dlg.SetNeEntity(static_cast<int>(neId), &card);
        Open<CAlarmDefinitionListDlg>(IDD_ALARM_DEFINITION_LIST, dlg, [this](CAlarmDefinitionListDlg& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_DEF_MODEL), "SHDSL-24");
            const Rows rows = Cells(d);
            const auto at = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r[0] == "OVERTEMP"; });
            ASSERT_NE(at, rows.end()) << "the card's definitions";
            const int row = static_cast<int>(at - rows.begin());
            // Confirms the starting point, so that "Minor" afterwards is the result of the change
            // and was not there before.
            EXPECT_EQ(rows[static_cast<std::size_t>(row)][1], "Major");
            std::string model;
            ModifyDefinition(d, row, [&model](ui::Dialog& s) {
                model = s.GetDlgItemText(IDC_DEF_MODEL_TEXT);
                EXPECT_TRUE(ui::test::Click(s, IDC_SEVERITY_MINOR));
            });
            EXPECT_EQ(model, "SHDSL-24 (24-port SHDSL line card)");
            // Reads the list again at the same row: the change must appear in place, without
            // moving the definition.
            EXPECT_EQ(Cells(d)[static_cast<std::size_t>(row)][1], "Minor");
        });
        std::vector<AlarmDefinitionRecord> now;
        ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableAlarmDefinitions, std::uint64_t{0}, now, {.neId = neId}),
                  0);
        const auto it = std::find_if(now.begin(), now.end(), [](const auto& r) {
            return r.entityModel == kShdslCard && r.alarmNumber == kOverTemp;
        });
        ASSERT_NE(it, now.end()) << "the peer holds the card's definition";
        // The severity codes in the records count down in weight, with 2 for major and 3 for
        // minor.
        EXPECT_EQ(it->severity, 3u) << "minor";
    }
};

// The direct-control sample NE (a DSL-2000) fits its SHDSL-24 in slot 2.
TEST_F(FittedCardDefinitions, AreEditedOnTheSimulatedNe)
{
    LogInDirect();
    // 10200 is the card in slot 2 of shelf 1. The log-on above is the only difference in
    // preparation to the server test, which also has to load the NE's alarms.
    SetOverTempMinor(kDirectNe, 10200);
}

// CO-A-DSLAM-2 (a DSL-4000) fits its SHDSL-24 in slot 2.
TEST_F(FittedCardDefinitions, AreEditedOnTheServersNe)
{
    constexpr std::uint32_t kLargeNe = 2;
    LogInServer();
    // The NE's cards take their types from its alarms, as when the NE is selected.
    std::vector<EntityAlarmRecord> alarms;
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableCurrentAlarms, std::uint8_t{0}, alarms, {.neId = kLargeNe}),
              0);
    SetOverTempMinor(kLargeNe, 10200);
}

// Every model's definitions sort by their texts (without regard to case,
// then by case, then by definition); severity puts the least severe first
// and orders definitions of one severity from the last to the first.
TEST_F(AlarmSetup, DefinitionsSortByTextAndSeverityLeastFirst)
{
    LogInDirect();
    CEntityRef card(EntityIndex{10400});
    CAlarmDefinitionListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &card);
    Open<CAlarmDefinitionListDlg>(IDD_ALARM_DEFINITION_LIST, dlg, [](CAlarmDefinitionListDlg& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        auto* models = d.Item<ui::ComboBox>(IDC_DEF_MODEL);
        // The comparisons are given item data, not row numbers, because rows move with each sort.
        // The row is looked up anew for each cell.
        const auto cell = [&](std::intptr_t data, int column) {
            return list->GetItemText(list->FindItemData(data), column);
        };
        // Makes a comparison for one column. `column` is copied into it because the parameter is
        // gone once byText returns, while `cell` lives as long as the dialog's handler. Only the
        // first 80 characters count, so longer texts that differ later on are equal here.
        const auto byText = [&](int column) {
            return [&cell, column](std::intptr_t a, std::intptr_t b) {
                return detail::CompareText(cell(a, column).substr(0, 80), cell(b, column).substr(0, 80));
            };
        };
        const auto image = [&](std::intptr_t data) { return list->GetItemImage(list->FindItemData(data), 0); };
        int sorted = 0;
        for (int m = 0; m < models->GetCount(); ++m) {
            ui::test::ChooseItem(*models, m);
            // One row or none cannot show an order. Such models are passed over, and the count of
            // those really sorted is checked at the end so that the test cannot pass by skipping
            // them all.
            if (list->GetItemCount() < 2)
                continue;
            SCOPED_TRACE(models->GetLBText(m));
            ++sorted;
            test::ExpectHeaderOrders(d, *list,
                                     {{"name", 0, byText(0)},
                                      {"severity", 1,
                                       [&](std::intptr_t a, std::intptr_t b) {
                                           // The image in column 0 stands in for the severity. A
                                           // higher image number means a less severe definition,
                                           // and the difference is taken as b minus a, so the
                                           // higher number comes first.
                                           const int r = image(b) - image(a);
                                           // Definitions of equal severity go by item data from
                                           // high to low: of 0 and 3, 3 is placed first. Comparing
                                           // rather than subtracting keeps the pointer-sized
                                           // values from being cut down to int.
                                           return r != 0 ? r : (b < a ? -1 : b > a ? 1 : 0);
                                       }},
                                      {"reporting", 2, byText(2)},
                                      {"suppressed by", 3, byText(3)},
                                      {"description", 4, byText(4)}});
        }
        EXPECT_GT(sorted, 1) << "models with definitions to sort";
    });
}

// ---- notification triggers

TEST_F(AlarmSetup, TriggersOfTheNeAreAddedAndDeletedWithRunningNumbers)
{
    LogInServer();
    router.AcceptMessages();
    // Another NE's trigger, made straight through the driver.
    AlarmNotificationTriggerRecord other{};
    // Made before the list is opened, so the list has something to leave out. Its NE differs from
    // the one the dialog is set to, and the count at the end checks that adding and deleting did
    // not touch it.
    other.neId = kNeWithoutCard;
    other.entityType = 64;
    other.alarmMask = 2;
    other.threshold = 300;
    std::strcpy(other.email, "other@example.org");
    std::vector<AlarmNotificationTriggerRecord> replies;
    ASSERT_EQ(comm::Modify(test::Pass(), *Client().GetCommDriver(), kTableAlarmTriggerCreate, other, replies,
                           {.neId = kNeWithoutCard}),
              0);

    CAlarmNotificationTriggerListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kServerNeWithCard));
    Open<CAlarmNotificationTriggerListDlg>(IDD_NOTIFICATION_TRIGGER_LIST, dlg, [this](CAlarmNotificationTriggerListDlg& d) {
        EXPECT_TRUE(Cells(d).empty()) << "another NE's trigger is not listed";
        struct Add {
            const char* email;
            const char* threshold;
            const char* refusal; // nullptr: taken
        };
        // The first three are refused, each for a different reason, and the last three are taken.
        // A time of 59 lies just under the least of 60, and its hint is recognised by the upper
        // limit, 86400. The order matters: the rows checked below are the accepted ones in the
        // order they were added.
        const Add adds[] = {
            {"   ", "120", "Data is blank"},
            {"noc@example.org\nBcc: spy@example.org", "120", "Format error"},
            {"noc@example.org", "59", "86400"},
            {"noc@example.org", "120", nullptr},
            {"ops@example.org", "600", nullptr},
            {"lab@example.org", "3600", nullptr},
        };
        for (const Add& a : adds) {
            std::string refused;
            router.On(IDD_NOTIFICATION_TRIGGER, [&](ui::Dialog& t) {
                auto* list = t.Item<ui::ListView>(IDC_LIST);
                ASSERT_GT(list->GetItemCount(), 0) << "the NE model's alarms";
                // An alarm is ticked in every attempt, including those meant to fail, so that the
                // address or the time is the only thing left to object to.
                list->SetCheck(0, true);
                EXPECT_TRUE(ui::test::Type(t, IDC_TRIGGER_EMAIL, a.email));
                EXPECT_TRUE(ui::test::Type(t, IDC_TRIGGER_THRESHOLD, a.threshold));
                EXPECT_TRUE(ui::test::Click(t, ui::IDOK));
                // Open after OK means refused: the hint is saved and the dialog cancelled. If OK
                // was accepted, `refused` stays empty, which is what the check for a taken trigger
                // relies on.
                if (!t.IsEnded()) {
                    refused = Hint(t);
                    t.EndDialog(ui::IDCANCEL);
                }
            });
            EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
            if (a.refusal != nullptr)
                EXPECT_NE(refused.find(a.refusal), std::string::npos) << a.email << ": " << refused;
            else
                EXPECT_EQ(refused, "") << a.email;
        }
        Rows rows = Cells(d);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1][2], "ops@example.org");
        EXPECT_EQ(rows[1][3], "600");
        Answer(true);
        EXPECT_TRUE(ui::test::ClickRow(d, IDC_LIST, 1));
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        // No time is typed here, so this trigger is saved with whatever the dialog offers on its
        // own.
        router.On(IDD_NOTIFICATION_TRIGGER, [](ui::Dialog& t) {
            t.Item<ui::ListView>(IDC_LIST)->SetCheck(0, true);
            EXPECT_TRUE(ui::test::Type(t, IDC_TRIGGER_EMAIL, "night@example.org"));
            EXPECT_TRUE(ui::test::Click(t, ui::IDOK));
        });
        EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
        rows = Cells(d);
        ASSERT_EQ(rows.size(), 3u);
        // The three added were 1, 2 and 3. With 2 deleted, the new one becomes 4: the gap is not
        // filled and 3 is not given twice. The count also starts at 1 although the other NE's
        // trigger was created earlier.
        EXPECT_EQ(rows[0][0], "1");
        EXPECT_EQ(rows[1][0], "3");
        EXPECT_EQ(rows[2][0], "4") << "numbers run on after a delete";
        EXPECT_EQ(rows[2][2], "night@example.org");

        // Addresses sort as texts, thresholds as numbers (120 before 3600).
        const auto column = [&](int c) {
            // Reads the list afresh on each call, so it gives the order after the latest header
            // click.
            std::vector<std::string> cells;
            for (const auto& row : Cells(d))
                cells.push_back(row[static_cast<std::size_t>(c)]);
            return cells;
        };
        ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), 2);
        EXPECT_EQ(column(2), (std::vector<std::string>{"lab@example.org", "night@example.org", "noc@example.org"}));
        ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), 3);
        const std::vector<std::string> thresholds = column(3);
        // The cells are compared as numbers. As texts "3600" would come before "60", so a list
        // sorted by its texts could not be relied on to pass.
        EXPECT_TRUE(std::is_sorted(thresholds.begin(), thresholds.end(), [](const std::string& a, const std::string& b) {
            return std::stoul(a) < std::stoul(b);
        })) << thresholds[0] << " " << thresholds[1] << " " << thresholds[2];
    });

    // What the server keeps: the two left and the new one, the other NE's untouched.
    std::vector<AlarmNotificationTriggerRecord> kept;
    // No NE is named in the options, so the reply covers the triggers of more than one, and the
    // two counts below separate them by their neId.
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableAlarmTriggers, AlarmTriggerListKey{1, 5000}, kept, {}), 0);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const auto& t) { return t.neId == kServerNeWithCard; }), 3);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const auto& t) { return t.neId == kNeWithoutCard; }), 1);
}

TEST_F(AlarmSetup, ATriggerTimeBelowTheLeastIsShownAsTheLeast)
{
    LogInServer();
    CAlarmNotificationTriggerDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kServerNeWithCard));
    // The mode and the trigger are both set before the dialog opens, as its fields are filled from
    // them on opening. The record is made by hand because the dialog itself would not accept a
    // time of 59.
    dlg.SetAccessMode(kAccessModify);
    AlarmNotificationTriggerRecord t{};
    t.triggerId = 9;
    t.entityType = 68;
    t.alarmMask = 2;
    t.threshold = 59;
    std::strcpy(t.email, "noc@example.org");
    dlg.SetTrigger(t);
    Open<CAlarmNotificationTriggerDlg>(IDD_NOTIFICATION_TRIGGER, dlg, [](CAlarmNotificationTriggerDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_TRIGGER_THRESHOLD), "60");
        EXPECT_EQ(d.GetDlgItemText(IDC_TRIGGER_MODEL), "ALM-IN (Alarm input contact)");
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        int checked = 0;
        for (int r = 0; r < list->GetItemCount(); ++r)
            checked += list->GetCheck(r) ? 1 : 0;
        // A mask of 2 has only bit 1 set, so exactly one alarm of the model may be ticked.
        EXPECT_EQ(checked, 1) << "the trigger's alarm";
        (void)ui::test::SaveWindowPng(d, test::PicturePath("alarm-setup-trigger.png"));
    });
}

// ---- history alarm statistics

TEST_F(AlarmSetup, StatisticsCountEachEntityOnceAndOpenItsHistory)
{
    LogInServer();
    CHistoryAlarmStatisticsCriteriaDlg criteria;
    criteria.SetNeEntity(static_cast<int>(kNeWithoutCard));
    Open<CHistoryAlarmStatisticsCriteriaDlg>(IDD_HISTORY_STATISTICS_CRITERIA, criteria, [this](auto& c) {
        // CO-A-DSLAM-1 has one shelf: its slots " <ALL>" count the whole NE.
        EXPECT_EQ(c.GetDlgItemText(IDC_STAT_SLOT), ui::LoadString(IDS_ALL));
        // Both ends of the window start switched on. Taking away the end alone must leave the
        // start as it is; then the start goes too, and the query must carry 0 for both times.
        EXPECT_EQ(c.IsDlgButtonChecked(IDC_FROM_ON), 1);
        EXPECT_EQ(c.IsDlgButtonChecked(IDC_TO_ON), 1);
        EXPECT_TRUE(ui::test::Click(c, IDC_TO_ON)) << "only a start: no order to check";
        EXPECT_EQ(c.IsDlgButtonChecked(IDC_FROM_ON), 1);
        EXPECT_EQ(c.IsDlgButtonChecked(IDC_TO_ON), 0);
        // No window at all: the counts are the NE's whole history, whatever today is.
        EXPECT_TRUE(ui::test::Click(c, IDC_FROM_ON));
        router.On(IDD_HISTORY_STATISTICS, [this](ui::Dialog& d) {
            auto& stats = static_cast<CHistoryAlarmStatisticsDlg&>(d);
            const AlarmStatisticsCriteria q = stats.MakeQuery();
            const EntityAddress ne = EntityIndexToAddress(1);
            // Entity 1 is the NE itself and the last entity is the highest port index beneath it,
            // so the range takes in every shelf, card and port.
            EXPECT_EQ(q.firstEntity, 1u);
            EXPECT_EQ(q.lastEntity, EntitySubtreeMaxIndex(&ne, kLevelPort));
            EXPECT_EQ(q.startTime, 0u);
            EXPECT_EQ(q.endTime, 0u);
            // The simulator counts its history of the NE (tools/server_sim/
            // TablesAlarmHistory.cpp): 6000 records, every fifth the NE's
            // SWDLFAIL (minor) and the line card's CARDFAIL (critical), 1200
            // each; the other three of five are port alarms going round the
            // 48 ports, 25 rounds each: LOS and LOF (major) 50 and SNRLOW
            // (warning) 25 per port. The reply is in entity order, the major
            // and the warning count of a port in two records.
            const Rows rows = Cells(d);
            ASSERT_EQ(rows.size(), 50u) << "the NE, its card and 48 ports";
            // The columns after the name are the total, critical, major, minor, warning and one
            // more severity. The name is compared with itself, which leaves it out of the check
            // while the whole row can still be compared at once.
            EXPECT_EQ(rows[0], (std::vector<std::string>{"1", rows[0][1], "1200", "0", "0", "1200", "0", "0"}));
            EXPECT_EQ(rows[1], (std::vector<std::string>{"2", rows[1][1], "1200", "1200", "0", "0", "0", "0"}));
            // Two records of port 1 (major 50, warning 25) make one row.
            EXPECT_EQ(rows[2], (std::vector<std::string>{"3", rows[2][1], "75", "0", "50", "0", "25", "0"}));
            EXPECT_EQ(rows[49][2], "75");
            struct Drill {
                int row;
                EntityIndex entity;
                int subtree;
            };
            // The first case picks port 1's row, entity 10101, whose history is opened for that
            // entity alone. In the second no row is chosen, so the history opens for the whole
            // range that was counted: entity 1 with everything below it.
            for (const Drill& x : {Drill{2, 10101, 0}, Drill{-1, 1, 1}}) {
                auto* list = d.Item<ui::ListView>(IDC_LIST);
                // Removes the selection left by the case before. Without this the case with no row
                // chosen would still open the history of port 1.
                for (int r = 0; r < list->GetItemCount(); ++r)
                    list->SetItemState(r, 0, ui::LVIS_SELECTED);
                if (x.row >= 0)
                    EXPECT_TRUE(ui::test::ClickRow(d, IDC_LIST, x.row));
                // The starting values match neither case, so a history that does not open fails
                // both comparisons below.
                EntityIndex opened = 0;
                int subtree = -1;
                router.On(IDD_ALARM_EVENT, [&](ui::Dialog& h) {
                    auto& history = static_cast<CAlarmEventDlg&>(h);
                    opened = history.GetEntity().Index();
                    subtree = history.Criteria().subtree;
                    EXPECT_EQ(history.Criteria().active, 0);
                    h.EndDialog(ui::IDCANCEL);
                });
                EXPECT_TRUE(ui::test::Click(d, IDC_STAT_ALARM_LIST));
                EXPECT_EQ(opened, x.entity) << "row " << x.row;
                EXPECT_EQ(subtree, x.subtree) << "row " << x.row;
            }
            // The counts sort as numbers (75 before 1200), and the 48 ports
            // that count 75 each stay in their entities' order.
            ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), 2);
            // The first column keeps the number a row had in entity order, which makes the order
            // of equal counts visible: the ports run from 3 to 50, and the NE and its card, with
            // 1200 each, come last.
            const Rows byTotal = Cells(d);
            ASSERT_EQ(byTotal.size(), 50u);
            EXPECT_EQ(byTotal.front()[0], "3") << "port 1, the first of the 75s";
            EXPECT_EQ(byTotal[47][0], "50") << "port 48, the last of them";
            EXPECT_EQ(byTotal.back()[2], "1200");
            (void)ui::test::SaveWindowPng(d, test::PicturePath("alarm-setup-statistics.png"));
            d.EndDialog(ui::IDOK);
        });
        EXPECT_TRUE(ui::test::Click(c, ui::IDOK));
        // All the checks on the statistics sit in a handler within a handler. This shows that the
        // inner one really ran.
        EXPECT_EQ(router.Pending(IDD_HISTORY_STATISTICS), 0u);
    });
}

// What the shelf, slot and port boxes pick is the range of entities the
// statistics count: " <ALL>" widens to everything below its level, and only
// all the slots of a one-shelf NE are the whole NE; " <none>" stops at the
// level above it.
TEST_F(AlarmSetup, StatisticsCountTheRangeTheShelfSlotAndPortBoxesPick)
{
    LogInServer();
    constexpr std::uint8_t kNone = CEntityRangeCombos::kNoneItem;
    constexpr std::uint8_t kAll = CEntityRangeCombos::kAllItem;
    // Gives the highest port index below an entity, the upper end that " <ALL>" should produce.
    // For 10100 that takes in the ports of slot 1 and stops short of slot 2.
    const auto lastUnder = [](EntityIndex index) {
        const EntityAddress a = EntityIndexToAddress(index);
        return EntitySubtreeMaxIndex(&a, kLevelPort);
    };
    struct Case {
        std::uint8_t slot;
        std::uint8_t port; // below a real slot only; otherwise what the slot leaves
        EntityIndex first;
        EntityIndex last;
    };
    // With shelf * 10000 + slot * 100 + port, slot 1 and port 5 give 10105. Where nothing below is
    // wanted the first and last entity are the same, as with 10000 for the shelf alone.
    const Case cases[] = {
        {kAll, kAll, 1, lastUnder(1)},       // every slot of the only shelf: the whole NE
        {kNone, kNone, 10000, 10000},        // no slot: the shelf alone
        {1, kAll, 10100, lastUnder(10100)},       // every port of the card in slot 1
        {1, kNone, 10100, 10100},            // the card alone
        {1, 5, 10105, 10105},                // one port
    };
    for (const Case& x : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << int(x.slot) << ", port " << int(x.port));
        CHistoryAlarmStatisticsCriteriaDlg criteria;
        criteria.SetNeEntity(static_cast<int>(kNeWithoutCard));
        Open<CHistoryAlarmStatisticsCriteriaDlg>(IDD_HISTORY_STATISTICS_CRITERIA, criteria, [&](auto& c) {
            auto* shelf = c.template Item<ui::ComboBox>(IDC_STAT_SHELF);
            auto* slot = c.template Item<ui::ComboBox>(IDC_STAT_SLOT);
            auto* port = c.template Item<ui::ComboBox>(IDC_STAT_PORT);
            // One shelf plus one further item. The first case rests on this: with a second shelf,
            // all the slots of one would no longer be the whole NE.
            ASSERT_EQ(shelf->GetCount(), 2) << "CO-A-DSLAM-1 has one shelf";
            ASSERT_TRUE(ui::test::Choose(c, IDC_STAT_SHELF, shelf->FindItemData(1)));
            // The boxes are set from the top down, because what a lower box offers depends on the
            // choice above it. Items are found by their data and not by position, so the order
            // within a box does not matter.
            ASSERT_TRUE(ui::test::Choose(c, IDC_STAT_SLOT, slot->FindItemData(x.slot)));
            if (x.slot != kNone && x.slot != kAll)
                ASSERT_TRUE(ui::test::Choose(c, IDC_STAT_PORT, port->FindItemData(x.port)));
            // The NE's whole history: no time window.
            if (c.IsDlgButtonChecked(IDC_TO_ON) != 0)
                EXPECT_TRUE(ui::test::Click(c, IDC_TO_ON));
            // Clicked only when ticked: a click toggles the box, so a blind one would switch the
            // window on if it were off already.
            if (c.IsDlgButtonChecked(IDC_FROM_ON) != 0)
                EXPECT_TRUE(ui::test::Click(c, IDC_FROM_ON));
            // Filled in by the handler while the statistics dialog is open. If that dialog did not
            // come up, the query would stay zero and the range checks below would fail, as each
            // case expects a first entity of at least 1.
            AlarmStatisticsCriteria q{};
            router.On(IDD_HISTORY_STATISTICS, [&q](ui::Dialog& d) {
                q = static_cast<CHistoryAlarmStatisticsDlg&>(d).MakeQuery();
                d.EndDialog(ui::IDOK);
            });
            EXPECT_TRUE(ui::test::Click(c, ui::IDOK));
            EXPECT_EQ(router.Pending(IDD_HISTORY_STATISTICS), 0u);
            EXPECT_EQ(q.firstEntity, x.first);
            EXPECT_EQ(q.lastEntity, x.last);
        });
    }
}

} // namespace
} // namespace ovram
