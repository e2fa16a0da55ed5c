// The active alarm dialog over the equipment tree: which entities a scope
// lists and in which order, what the display boxes and the name filter let
// through and count, how a row names its alarms, what Detail opens in each
// mode, and what direct control hides.

#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>
#include <functional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "fault_pm/ActiveAlarmEventDlg.h"
#include "fault_pm/DetailedAlarmEventDlgs.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "tests/app/ListOrderCheck.h"
#include "tests/fault_pm/AlarmClient.h"

namespace ovram {
namespace {

using test::Alarm;
using Indexes = std::vector<std::intptr_t>;

constexpr std::uint32_t kShelf = 10000;
// Lies under the same slot as test::kPort, so a scope of that slot lists both ports while a scope
// of this port lists one row.
constexpr std::uint32_t kOtherPort = 10105;
constexpr std::uint32_t kFanSlot = 10600;
constexpr std::uint32_t kFanTray = 3001;
// These are bits of an entity's alarm mask and are combined with |. Which alarm a bit means
// depends on the entity's type, so a fan bit must not be used on a line card.
constexpr std::uint32_t kFanSpeed = 1u << 2;   // FAN-T FANSPEED (minor)
constexpr std::uint32_t kTypeMismatch = 1u << 3; // line card TYPEMISMATCH (minor)
constexpr std::uint32_t kFwMismatch = 1u << 6;   // line card FWMISMATCH (minor)
constexpr std::uint32_t kDspFail = 1u << 7;      // line card DSPFAIL (major)
// Differs from the occurrence and receipt times of the sample alarms, so a mixed-up time column
// shows.
constexpr std::uint32_t kAckTime = 1765710000;

class ActiveAlarmEventDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The equipment has to be there before the alarms are applied to its entities. Of the five
        // records, two carry severity 2 (Major) and three carry 3 (Minor). The card gets 3
        // although its DSPFAIL bit is a major alarm, which lets the tests tell the row's severity
        // from that of its worst alarm.
        client.AddSampleNetwork();
        EntityAlarmRecord acknowledged = Alarm(test::kPort, test::kPortLos, 2, test::kAdslPort);
        acknowledged.acknowledged = 1;
        std::strcpy(acknowledged.ackUser, "manager");
        acknowledged.ackTime = kAckTime;
        client.Apply(test::kNeSmall,
                     {Alarm(1, test::kNeSwDlFail, 3, test::kModelSmall),
                      Alarm(test::kCardSlot, test::kCardFail | kTypeMismatch | kFwMismatch | kDspFail, 3, test::kAdsl48),
                      acknowledged, Alarm(kOtherPort, test::kPortLof, 2, test::kAdslPort),
                      Alarm(kFanSlot, kFanSpeed, 3, kFanTray)});
    }

    // Runs the dialog for the entity, acts on it and closes it.
    void Run(std::uint32_t entity, const std::function<void(CActiveAlarmEventDlg&)>& act)
    {
        CActiveAlarmEventDlg dlg;
        const CEntityRef ref(entity);
        dlg.SetNeEntity(test::kNeSmall, &ref);
        // The handler is set first because DoModal returns only when the dialog has closed. A
        // failed ASSERT inside `act` leaves only that lambda, so the close command is still sent
        // and the test does not hang in DoModal.
        client.router.On(IDD_ACTIVE_ALARM, [&](ui::Dialog& d) {
            act(dlg);
            d.SendCommand(ID_CLOSE, ui::CMD_MENU);
        });
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    }
    // Each row's item data is its entity index. Reading the rows from top to bottom lets one
    // comparison check both the choice of rows and their order.
    static Indexes Listed(CActiveAlarmEventDlg& d)
    {
        Indexes out;
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            out.push_back(list->GetItemData(row));
        return out;
    }

    test::AlarmClient client;
};

TEST_F(ActiveAlarmEventDlgTest, AScopeListsItsEntityAndEverythingBelowInIndexOrder)
{
    struct Case {
        const char* what;
        std::uint32_t scope;
        Indexes listed;
    };
    const Case cases[] = {
        {"the whole NE, its own alarms first", 1, {1, test::kCardSlot, test::kPort, kOtherPort, kFanSlot}},
        {"the single shelf stands for the NE", kShelf, {1, test::kCardSlot, test::kPort, kOtherPort, kFanSlot}},
        {"a slot and its ports", test::kCardSlot, {test::kCardSlot, test::kPort, kOtherPort}},
        {"one port", kOtherPort, {kOtherPort}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied out inside the callback, since the dialog is gone when Run returns.
        std::string caption;
        Run(c.scope, [&](CActiveAlarmEventDlg& d) {
            EXPECT_EQ(Listed(d), c.listed);
            caption = d.GetText();
        });
        // The shelf's rows equal those of the NE scope, so the caption is what shows that the
        // dialog names the NE and not the shelf.
        if (c.scope == kShelf) {
            EXPECT_EQ(caption, "[Central office A:CO-A-DSLAM-1] Active Alarm & Event") << "the NE's caption";
        }
    }
}

TEST_F(ActiveAlarmEventDlgTest, TheDisplayBoxesAndTheNameFilterChooseAndCountTheRows)
{
    struct Case {
        const char* what;
        std::function<void(ui::Dialog&)> act;
        Indexes listed;
        // total, critical, major, minor, warning, info
        std::vector<std::string> counts;
    };
    // The id is captured by value because the returned lambda runs long after this call has ended.
    const auto click = [](int id) { return [=](ui::Dialog& d) { ASSERT_TRUE(ui::test::Click(d, id)); }; };
    // With everything shown, the two ports are major and the other three rows minor, hence 5 = 2 +
    // 3. Hiding the acknowledged port takes away one major: 4 = 1 + 3. With Minor off the card
    // goes too, despite its major DSPFAIL, because its row has severity 3.
    const Case cases[] = {
        {"everything", [](ui::Dialog&) {}, {1, test::kCardSlot, test::kPort, kOtherPort, kFanSlot},
         {"5", "0", "2", "3", "0", "0"}},
        {"ACK off hides the acknowledged port", click(IDC_ALARM_ACK), {1, test::kCardSlot, kOtherPort, kFanSlot},
         {"4", "0", "1", "3", "0", "0"}},
        {"NACK off leaves the acknowledged port", click(IDC_ALARM_NACK), {test::kPort}, {"1", "0", "1", "0", "0", "0"}},
        {"Minor off: the row's severity counts, not its worst alarm's", click(IDC_SEVERITY_MINOR),
         {test::kPort, kOtherPort}, {"2", "0", "2", "0", "0", "0"}},
        {"names holding \"los\" or \"FAN\"",
         [](ui::Dialog& d) {
             ASSERT_TRUE(ui::test::Click(d, IDC_ALARM_NAME_ON));
             // A comma separates the names, and a row stays if one of its alarms matches either of
             // them, without regard to case. "los" finds LOS on the first port and "FAN" finds
             // FANSPEED; the other port has only LOF and drops out.
             ASSERT_TRUE(ui::test::Type(d, IDC_ALARM_NAME, "los, FAN"));
         },
         {test::kPort, kFanSlot}, {"2", "0", "1", "1", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new dialog with the boxes back on, so the clicks of one case do not add
        // to those of the next.
        Run(1, [&](CActiveAlarmEventDlg& d) {
            c.act(d);
            EXPECT_EQ(Listed(d), c.listed);
            std::vector<std::string> counts;
            for (int id : {IDC_COUNT_TOTAL, IDC_COUNT_CRITICAL, IDC_COUNT_MAJOR, IDC_COUNT_MINOR, IDC_COUNT_WARNING,
                           IDC_COUNT_INFO})
                counts.push_back(d.GetDlgItemText(id));
            EXPECT_EQ(counts, c.counts);
        });
    }
}

TEST_F(ActiveAlarmEventDlgTest, ARowGroupsItsAlarmNamesBySeverity)
{
    Run(test::kCardSlot, [&](CActiveAlarmEventDlg& d) {
        const auto rows = ui::test::ListCells(d, IDC_LIST);
        ASSERT_EQ(rows.size(), 3u);
        // DSPFAIL is bit 7 but comes before TYPEMISMATCH (bit 3) and FWMISMATCH (bit 6), because
        // the major names precede the minor ones. The severity cell still says Minor, from the
        // record. The last two cells are empty as nobody acknowledged this row.
        EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "Minor", "Central office A", "CO-A-DSLAM-1", "1",
                                                     "48-port ADSL2+ line card", "equipment",
                                                     "CARDFAIL,DSPFAIL,TYPEMISMATCH,FWMISMATCH",
                                                     FormatDateTime(1765700000), FormatDateTime(1765700001), "", ""}));
        EXPECT_EQ(rows[1].at(10), "manager");
        EXPECT_EQ(rows[1].at(11), FormatDateTime(kAckTime));
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 1));
        EXPECT_TRUE(d.GetDlgItem(IDC_ALARM_DETAIL)->IsEnabled());
        ui::test::SaveWindowPng(d, test::PicturePath("fault_pm-active-alarms.png"));
    });
}

TEST_F(ActiveAlarmEventDlgTest, DetailOpensTheDialogOfTheModeForTheSelectedEntity)
{
    struct Case {
        int direct;
        int templateId;
        const char* ackPerson;
    };
    const Case cases[] = {{0, IDD_DETAILED_ALARM, "manager"}, {1, IDD_DETAILED_NE_ALARM, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direct ? "direct control" : "server mode");
        // The mode is set before Run creates the dialog, and each case sets it again.
        client.app->SetDirectControl(c.direct);
        int shownTemplate = 0;
        std::string severity, ackPerson;
        std::vector<std::vector<std::string>> alarms;
        Run(test::kCardSlot, [&](CActiveAlarmEventDlg& d) {
            EXPECT_FALSE(d.GetDlgItem(IDC_ALARM_DETAIL)->IsEnabled()) << "no row is selected";
            // Called directly because the greyed button cannot be clicked; the handler has to
            // notice the missing selection by itself.
            d.OnDetail();
            EXPECT_EQ(d.GetHintText(), "Please select one item");
            ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 1));
            // Set before the click that opens the detail dialog. Its texts are copied here, while
            // that dialog is open, and checked after both have closed. If another template opened,
            // shownTemplate would stay 0 and the check below would fail.
            client.router.On(c.templateId, [&](ui::Dialog& detail) {
                shownTemplate = detail.GetTemplateId();
                severity = detail.GetDlgItemText(IDC_DETAIL_SEVERITY);
                // The acknowledging person is read in server mode only; under direct control the
                // string stays empty, as the case expects.
                if (c.direct == 0)
                    ackPerson = detail.GetDlgItemText(IDC_DETAIL_ACK_PERSON);
                alarms = ui::test::ListCells(detail, IDC_LIST);
                detail.EndDialog(ui::IDOK);
            });
            ASSERT_TRUE(ui::test::Click(d, IDC_ALARM_DETAIL));
        });
        EXPECT_EQ(shownTemplate, c.templateId);
        EXPECT_EQ(severity, "Major");
        EXPECT_EQ(ackPerson, c.ackPerson);
        EXPECT_EQ(alarms, (std::vector<std::vector<std::string>>{{"1", "LOS", "ATU-C loss of signal"}}));
    }
}

TEST_F(ActiveAlarmEventDlgTest, DetailOfARowWhoseEntityHasGoneSaysSo)
{
    Run(test::kCardSlot, [&](CActiveAlarmEventDlg& d) {
        // The row is selected while its port still exists. The row keeps just the index, so Detail
        // has to look the entity up again and can find it gone.
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 1));
        // The card is pulled: its ports leave the equipment tree.
        SetEntityType(client.app->FindNe(test::kNeSmall), test::kCardSlot, kTypeEmpty, kTypeEmpty);
        ASSERT_TRUE(ui::test::Click(d, IDC_ALARM_DETAIL));
        EXPECT_EQ(d.GetHintText(), "Entity doesn't exist");
    });
}

TEST_F(ActiveAlarmEventDlgTest, DirectControlHidesTheServersAcknowledgements)
{
    client.app->SetDirectControl(1);
    Run(1, [&](CActiveAlarmEventDlg& d) {
        for (int id : {IDC_ALARM_ACKNOWLEDGE, IDC_ALARM_ACK, IDC_ALARM_NACK})
            EXPECT_FALSE(d.GetDlgItem(id)->IsShownFlag()) << id;
        // Columns 10 and 11 hold the acknowledging person and time, and column 2 the office name,
        // as the row test above shows.
        for (int column : {2, 10, 11})
            EXPECT_EQ(d.IsColumnHidden(column), 1) << column;
    });
}

// Each header sorts by its column's key (severity by rank, the entity type
// by its model's note and the acknowledging person without regard to case,
// the times as signed numbers), rows it finds equal by entity index.
TEST_F(ActiveAlarmEventDlgTest, EachHeaderSortsByItsKeyThenByEntity)
{
    // The records are picked to give ties and to part from index order. The times tie in pairs:
    // card and fan end in 01, NE and port in 05. The two users differ only in case and so count as
    // equal, while the port with the higher index was acknowledged 10 seconds earlier.
    EntityAlarmRecord port = Alarm(test::kPort, test::kPortLos, 2, test::kAdslPort, 1765700005);
    port.acknowledged = 1;
    std::strcpy(port.ackUser, "manager");
    port.ackTime = kAckTime;
    EntityAlarmRecord other = Alarm(kOtherPort, test::kPortLof, 2, test::kAdslPort, 1765700003);
    other.acknowledged = 1;
    std::strcpy(other.ackUser, "Manager");
    other.ackTime = kAckTime - 10;
    client.Apply(test::kNeSmall,
                 {Alarm(1, test::kNeSwDlFail, 3, test::kModelSmall, 1765700005),
                  Alarm(test::kCardSlot, test::kCardFail, 3, test::kAdsl48, 1765700001), port, other,
                  Alarm(kFanSlot, kFanSpeed, 4, kFanTray, 1765700001)});
    CNeRecord* ne = client.app->FindNe(test::kNeSmall);
    // Stops the test here, since the lambdas below look entities up through this pointer.
    ASSERT_NE(ne, nullptr);
    const auto node = [&](std::intptr_t data) { return FindEntityByIndex(ne, static_cast<EntityIndex>(data)); };
    const auto note = [&](std::intptr_t data) {
        // The note belongs to the model of the detected type; an entity without a model sorts as
        // an empty note.
        const CEntityModel* m = AlarmModelOf(*client.app, node(data), node(data)->GetDetectedType());
        return std::string(m != nullptr ? m->note : "");
    };
    // The cast makes a time of 0x80000000 or more negative, so it sorts before 0 instead of after
    // all the others.
    const auto signedTime = [](std::uint32_t a, std::uint32_t b) {
        return ThreeWay(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
    };
    const auto bySeverity = [&](std::intptr_t a, std::intptr_t b) {
        return CompareSeverity(node(a)->GetSeverity(), node(b)->GetSeverity());
    };
    Run(1, [&](CActiveAlarmEventDlg& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        ASSERT_EQ(list->GetItemCount(), 5);
        // Each comparison gives the column's key alone and returns 0 for a tie, leaving the order
        // of equal rows to the entity index. The last entry returns 0 for every pair, so that
        // column must come out purely in index order.
        test::ExpectHeaderOrders(
            d, *list,
            {{"severity", kColSeverity, bySeverity},
             {"alarm type as the severity", kColAlarmType, bySeverity},
             {"entity type", kColEntityType,
              [&](std::intptr_t a, std::intptr_t b) { return strcasecmp(note(a).c_str(), note(b).c_str()); }},
             {"occurrence", kColOccurTime,
              [&](std::intptr_t a, std::intptr_t b) {
                  return signedTime(node(a)->GetOccurTime(), node(b)->GetOccurTime());
              }},
             {"receipt", kColReceiveTime,
              [&](std::intptr_t a, std::intptr_t b) {
                  return signedTime(node(a)->GetReceiveTime(), node(b)->GetReceiveTime());
              }},
             {"acknowledging person", kColAckPerson,
              [&](std::intptr_t a, std::intptr_t b) { return strcasecmp(node(a)->GetAckUser(), node(b)->GetAckUser()); }},
             {"acknowledgement time", kColAckTime,
              [&](std::intptr_t a, std::intptr_t b) { return signedTime(node(a)->GetAckTime(), node(b)->GetAckTime()); }},
             {"a column without a key of its own", kColNe, [](std::intptr_t, std::intptr_t) { return 0; }}});
    });
}

} // namespace
} // namespace ovram
