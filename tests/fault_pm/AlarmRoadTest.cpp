// The alarm road of the running client, over real sockets on loopback: the
// program logged on to the server simulator (or to the simulated NE), its
// main frame made with the views of this folder. A burst of alarms from the
// simulator and traps from snmptrap scroll into the trap log in order and
// through the stored filter, the summary follows the server's counts, an
// acknowledgement reaches the simulator and comes back to every client as a
// notification, and the alarm synchronisation asks for the user's right
// before anything changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "comm/TypedRequest.h"
#include "core/EntityAlarmRecord.h"
#include "core/NeRecord.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "fault_pm/ActiveAlarmEventDlg.h"
#include "fault_pm/AlarmAcknowledgementDlg.h"
#include "fault_pm/AlarmEventDlg.h"
#include "fault_pm/AlarmSync.h"
#include "fault_pm/Register.h"
#include "fault_pm/TrapLogView.h"
#include "fault_pm/TrapSumView.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Menus.h"
#include "tests/app/AppFixture.h"
#include "tests/app/PageRange.h"
#include "tests/app/SimulatedPeers.h"
#include "tests/comm/SimHarness.h"
#include "tests/fault_pm/WindowActions.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "tools/server_sim/SimServer.h"

namespace ovram {
namespace {

using test::ModalRouter;
using Rows = std::vector<std::vector<std::string>>;

constexpr int kYesButton = IDC_MESSAGE_BUTTON1;
constexpr int kOkButton = IDC_MESSAGE_BUTTON1;
constexpr std::uint32_t kNe = 1;        // CO-A-DSLAM-1
constexpr std::uint32_t kOtherNe = 3;   // CO-B-DSLAM-1
constexpr std::uint32_t kPort = 10103;  // slot 1 port 3
// The port the simulator's sample network holds a major LOS alarm for.
constexpr std::uint32_t kAlarmedPort = 10101;
constexpr std::uint32_t kPortType = 64;
// ADSL-PORT alarms: bit, name.
struct PortAlarm {
    int bit;
    const char* name;
};
constexpr PortAlarm kPortAlarms[] = {{1, "LOS"},    {2, "LOF"},      {3, "LPR"},     {5, "INITFAIL"},
                                     {6, "SNRLOW"}, {7, "ESTHRESH"}, {8, "RATELOW"}};

std::string Hex(std::uint32_t bits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", bits);
    return text;
}

class AlarmRoad : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dir.CopyFromSource("data/Icon");
        RegisterFaultPmViews();
        RegisterFaultPmCommands();
        CTrapLogView::SetPaused(false);
        std::string error;
        server = test::StartSimulatedServer(Ini(), &error);
        ASSERT_NE(server, nullptr) << error;
    }
    void TearDown() override
    {
        ui::SetPopupMenuAnswerer({});
        app.reset();
        for (int command : FaultPmCommands())
            CMainFrame::RegisterCommand(command, nullptr);
        AppFixture::TearDown();
        if (server)
            server->Stop();
    }

    // Logs on as the person would and brings the main frame up.
    void LogIn(const char* user, const char* password)
    {
        frame = LogInToFrame(router, user, password);
        ASSERT_NE(frame, nullptr);
    }
    // The person picks the trap log's tab, once the frame has settled on
    // its first selection.
    CTrapLogView& ShowTrapLog()
    {
        test::Pump(300);
        const std::vector<std::uint8_t> tabs = frame->GetTabCodes();
        const auto at = std::find(tabs.begin(), tabs.end(), kViewTrapLog);
        EXPECT_NE(at, tabs.end());
        frame->SwitchRightView(static_cast<int>(at - tabs.begin()));
        auto* view = dynamic_cast<CTrapLogView*>(frame->GetRightView());
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(test::WaitFirstShow(*view));
        return *view;
    }
    // The boards and current alarms of an NE, as selecting it fetches them.
    void FetchEquipment(std::uint32_t ne)
    {
        comm::CNetDrv& driver = *app->GetCommDriver();
        std::vector<BoardRecord> boards;
        ASSERT_EQ(comm::Query(driver, kTableBoards, std::uint8_t{0}, boards, {.neId = ne}), 0);
        std::vector<std::uint8_t> alarms;
        ASSERT_EQ(comm::Query(driver, kTableCurrentAlarms, std::uint32_t{0}, alarms, {.neId = ne}), 0);
    }
    // Lets the program run until the list of the view has that many rows.
    static bool WaitRows(const ui::Dialog& view, std::size_t rows)
    {
        return test::WaitFor([&] {
            ui::ProcessEvents(5);
            return ui::test::ListCells(view, IDC_LIST).size() >= rows;
        });
    }
    CEntityNode* Node(std::uint32_t ne, std::uint32_t entity)
    {
        return FindEntityByIndex(app->FindNe(ne), entity);
    }
    // The NE picked in the location tree: the tree selects inside the
    // views' refresh, with the data lock held.
    void SelectNe(std::uint32_t ne)
    {
        const EntityAddress whole = MakeEntityAddress(1, 0, 0, 0, 0);
        ASSERT_EQ(app->LockData(5000), 1);
        frame->SetSelectedNe(ne, &whole);
        app->UnlockData();
    }
    // Lets the program run until the entity's node passes the check, read
    // under the data lock; what it last was goes to seen.
    struct NodeState {
        std::uint32_t bits = 0;
        int severity = -1;
        std::uint32_t detected = 0;
        std::uint32_t provisioned = 0;
    };
    bool WaitNode(std::uint32_t ne, std::uint32_t entity, const std::function<bool(const NodeState&)>& check,
                  NodeState* seen = nullptr)
    {
        NodeState last;
        const bool ok = test::WaitFor([&] {
            ui::ProcessEvents(5);
            (void)app->OnIdle(0); // the program's idle time, where the alarm poll runs on
            if (app->LockData(1000) != 1)
                return false;
            const CEntityNode* n = Node(ne, entity);
            if (n != nullptr)
                last = {n->GetAlarmBits(), n->GetSeverity(), n->GetDetectedType(), n->GetProvisionedTypeRaw()};
            app->UnlockData();
            return n != nullptr && check(last);
        }, std::chrono::seconds(30));
        if (seen != nullptr)
            *seen = last;
        return ok;
    }
    static std::string Describe(const NodeState& n)
    {
        return "bits " + Hex(n.bits) + ", severity " + std::to_string(n.severity) + ", types " +
               std::to_string(n.detected) + "/" + std::to_string(n.provisioned);
    }

    ModalRouter router;
    std::unique_ptr<sim::SimServer> server;
    CMainFrame* frame = nullptr;
};

TEST_F(AlarmRoad, ABurstFromTheServerScrollsInOrderThroughTheFilterAndTheSummaryFollows)
{
    LogIn("admin", "admin");
    CTrapLogView& trapLog = ShowTrapLog();
    auto* summary = dynamic_cast<CTrapSumView*>(frame->GetSummaryView());
    ASSERT_NE(summary, nullptr);

    // The person keeps the critical and major alarms of CO-A-DSLAM-1 only.
    router.On(IDD_TRAP_LOG_FILTER, [](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Choose(d, IDC_FILTER_NE, 1));
        for (int box : {IDC_SEVERITY_MINOR, IDC_SEVERITY_WARNING, IDC_SEVERITY_INFO, IDC_SEVERITY_CLEAR})
            EXPECT_TRUE(ui::test::Click(d, box));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    ASSERT_TRUE(ui::test::Click(trapLog, IDC_TRAPLOG_FILTER));
    EXPECT_EQ(trapLog.GetDlgItemText(IDC_TRAPLOG_NE), ":CO-A-DSLAM-1");

    constexpr int kBurst = 60;
    Rows expected;
    for (int i = 0; i < kBurst; ++i) {
        const PortAlarm& a = kPortAlarms[i % std::size(kPortAlarms)];
        const int severity = 1 + i % 3;
        const std::uint32_t ne = i % 4 == 3 ? kOtherNe : kNe;
        ASSERT_EQ(server->Control("notify-alarm " + std::to_string(ne) + " " + std::to_string(kPort) + " " +
                                  Hex(1u << a.bit) + " " + std::to_string(severity) + " 64 64"),
                  "ok");
        if (ne == kNe && severity <= 2)
            expected.push_back({severity == 1 ? "Critical" : "Major", "CO-A-DSLAM-1", "1-3", a.name});
    }
    ASSERT_TRUE(WaitRows(trapLog, expected.size()));
    test::Pump(600); // a late extra row would show by now
    const Rows cells = ui::test::ListCells(trapLog, IDC_LIST);
    ASSERT_EQ(cells.size(), expected.size());
    // Newest on top, numbered in the order they came.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& row = cells[cells.size() - 1 - i];
        EXPECT_EQ(row.at(0), std::to_string(i + 1));
        EXPECT_EQ((std::vector<std::string>{row.at(1), row.at(3), row.at(4), row.at(7)}), expected[i]) << "No. " << i + 1;
    }

    // The server's summary: the sample's major alarm of CO-A-DSLAM-1 and
    // minor alarm of CO-A-DSLAM-2, and the port's last state on each NE the
    // burst reached (major on CO-A-DSLAM-1, minor on CO-B-DSLAM-1).
    const std::vector<std::string> counts = {"0", "2", "2"};
    EXPECT_TRUE(test::WaitFor([&] {
        ui::ProcessEvents(5);
        const Rows rows = ui::test::ListCells(*summary, IDC_LIST);
        return rows.size() == 5 && std::vector<std::string>{rows[0][1], rows[1][1], rows[2][1]} == counts;
    })) << "the summary view shows the server's counts";
    ui::test::SaveWindowPng(*frame, test::PicturePath("fault_pm-frame-trap-log.png"));

    // The context menu: Continue greyed while running, Pause while paused;
    // what is chosen reaches the view.
    test::OfferedMenu offered;
    auto* list = trapLog.Item<ui::ListView>(IDC_LIST);
    const std::pair<int, bool> steps[] = {{ID_STOP_TRANSACTION, true}, {ID_CONTINUE, false}};
    for (const auto& [choose, pausedAfter] : steps) {
        test::AnswerMenus(offered, choose);
        ui::test::ClickCell(*list, 0, 0, true);
        EXPECT_EQ(CTrapLogView::IsPaused(), pausedAfter) << "after choosing " << choose;
        const int greyed = pausedAfter ? ID_CONTINUE : ID_STOP_TRANSACTION;
        EXPECT_NE(std::find(offered.grayed.begin(), offered.grayed.end(), greyed), offered.grayed.end())
            << "greyed before choosing " << choose;
        EXPECT_NE(std::find(offered.enabled.begin(), offered.enabled.end(), ID_DETAIL), offered.enabled.end())
            << "the row clicked is selected";
    }
}

TEST_F(AlarmRoad, AnAcknowledgementReachesTheSimulatorAndComesBackToEveryClient)
{
    // A second client, logged on as the viewer, hears what the server announces.
    test::FakeDirectory directory;
    directory.AddNe(kNe, 2, 127, 0, 0, 11);
    test::RecordingSink heard;
    test::RecordingUi observerUi;
    comm::CEmsNetDrv observer;
    observer.SetDirectory(&directory);
    observer.SetNotificationSink(&heard);
    observer.SetUi(&observerUi);
    observer.SetNotificationBind("127.0.0.1", static_cast<std::uint16_t>(test::FreeUdpPort()));
    comm::EmsSession session;
    session.userName = "viewer";
    session.digest = test::Digest10("viewer1");
    session.version[0] = 1;
    observer.SetSession(session);
    ASSERT_EQ(observer.EmsInit(static_cast<int32_t>(test::kFunctionWaitMs), 0), 0);
    const std::uint8_t loopback[4] = {127, 0, 0, 1};
    ASSERT_EQ(observer.EmsConnect(loopback, server->Port(), "viewer", ""), 0);
    std::uint8_t one = 0;
    EmsMsg logon{};
    (void)BuildEmsMsg(&logon, kEmsModify, kTableLogon, 1, &one, 0);
    EmsMsg* reply = nullptr;
    ASSERT_EQ(observer.RequestEmsMsg(&logon, &reply, 0, 5000, 0), 0);
    ASSERT_NE(reply->type, kEmsError);
    (void)observer.SetOnline(1);

    LogIn("admin", "admin");
    FetchEquipment(kNe);
    const std::string comment(60, 'c');
    struct Step {
        std::string current;   // the current acknowledgement shown
        std::string comment;   // what the comment edit starts with
    };
    std::vector<Step> seen;
    std::string ackPerson;
    bool okEnabled = false;
    const auto acknowledge = [&](const std::string& typed) {
        router.On(IDD_ACTIVE_ALARM, [&](ui::Dialog& d) {
            auto* list = d.Item<ui::ListView>(IDC_LIST);
            const int row = list->FindItemData(kAlarmedPort);
            ASSERT_GE(row, 0) << "the sample's port alarm is listed";
            ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, row));
            ASSERT_TRUE(ui::test::Click(d, IDC_ALARM_ACKNOWLEDGE));
            ackPerson = list->GetItemText(row, 10);
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        });
        router.On(IDD_ALARM_ACK, [&, typed](ui::Dialog& d) {
            seen.push_back({d.GetDlgItemText(IDC_ACK_CURRENT_USER), d.GetDlgItemText(IDC_ACK_COMMENT)});
            okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
            ui::test::SaveWindowPng(d, test::PicturePath("fault_pm-acknowledgement.png"));
            EXPECT_TRUE(ui::test::Type(d, IDC_ACK_COMMENT, typed));
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        });
        router.On(IDD_MESSAGE_BOX, [](ui::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_TEXT), "Are you sure to acknowledge the data?");
            EXPECT_TRUE(ui::test::Click(d, kYesButton));
        });
        // The frame's "NE Active Alarm" with the NE selected.
        frame->SetSelectedNe(kNe, nullptr);
        EXPECT_TRUE(frame->SendCommand(ID_NE_ACTIVE_ALARM, ui::CMD_MENU));
    };
    acknowledge(comment);
    EXPECT_TRUE(okEnabled) << "the administrator may acknowledge";
    EXPECT_EQ(ackPerson, "admin") << "the row shows the new acknowledgement";
    // The observer sent no acknowledgement: whatever of table 333 it hears
    // is the server's announcement.
    const auto announcements = [&] {
        std::vector<test::SeenMsg> out;
        for (const test::SeenMsg& m : heard.Seen())
            if (m.tableCode == kTableAlarmAck)
                out.push_back(m);
        return out;
    };
    ASSERT_TRUE(test::WaitFor([&] { return !announcements().empty(); }))
        << "the server announced the acknowledgement";
    AlarmAckRecord announced{};
    const test::SeenMsg first = announcements().front();
    ASSERT_EQ(first.recordCount, 1u);
    ASSERT_EQ(first.recordSize, sizeof announced);
    std::memcpy(&announced, first.records.data(), sizeof announced);
    EXPECT_EQ(announced.entityIndex, kAlarmedPort);
    EXPECT_STREQ(announced.ackUser, "admin");
    EXPECT_EQ(std::string(announced.comment), comment) << "all 60 characters";
    EXPECT_TRUE(test::WaitFor([&] {
        ui::ProcessEvents(5);
        (void)app->LockData(1000);
        const CEntityNode* node = Node(kNe, kAlarmedPort);
        const bool acknowledged = node != nullptr && node->IsAcknowledged() != 0 &&
                                  std::string(node->GetAckUser()) == "admin";
        app->UnlockData();
        return acknowledged;
    })) << "this client's equipment tree took the acknowledgement";

    // Again: the dialog starts from what the server keeps.
    acknowledge("second look");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].current, "");
    EXPECT_EQ(seen[0].comment, "");
    EXPECT_EQ(seen[1].current, "admin");
    EXPECT_EQ(seen[1].comment, comment);
    (void)observer.EmsShutdown();
}

TEST_F(AlarmRoad, AViewerSeesTheAcknowledgementButCannotSendOne)
{
    LogIn("viewer", "viewer1");
    FetchEquipment(kNe);
    bool okEnabled = true;
    CAlarmAcknowledgementDlg dlg;
    const CEntityRef port(kAlarmedPort);
    dlg.SetNeEntity(kNe, &port);
    router.On(IDD_ALARM_ACK, [&](ui::Dialog& d) {
        okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
        EXPECT_TRUE(ui::test::Click(d, ui::IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_FALSE(okEnabled);
}

TEST_F(AlarmRoad, AlarmSyncWorksForAUserOfAnyClass)
{
    struct Case {
        const char* user;
        const char* password;
        const char* message;
        std::size_t requestsSent;
    };
    const Case cases[] = {
        {"viewer", "viewer1", "Complete synchronizing NE current alarms", 1},
        {"manager", "manager1", "Complete synchronizing NE current alarms", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        LogIn(c.user, c.password);
        // Every PDU the client sends from now on.
        test::RecordingPduLog pdus;
        auto* driver = dynamic_cast<comm::CEmsNetDrv*>(app->GetCommDriver());
        ASSERT_NE(driver, nullptr);
        driver->SetPduLog(&pdus);
        std::string message;
        router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& d) {
            message = d.GetDlgItemText(IDC_INFO_TEXT);
            EXPECT_TRUE(ui::test::Click(d, kOkButton));
        });
        // The person selects the NE and chooses "Alarm Sync".
        frame->SetSelectedNe(kNe, nullptr);
        EXPECT_TRUE(frame->SendCommand(ID_ALARM_SYNC, ui::CMD_MENU));
        EXPECT_EQ(message, c.message);
        std::size_t syncs = 0;
        for (const auto& [direction, pdu] : pdus.Pdus()) {
            comm::CEmsPdu sent;
            if (direction == 1 && sent.Attach(pdu.data(), static_cast<std::uint32_t>(pdu.size())) == 0 &&
                sent.Cid() == 25 &&
                sent.Fid() == comm::kFidSync)
                ++syncs;
        }
        EXPECT_EQ(syncs, c.requestsSent) << "synchronisation requests that went out";
        driver->SetPduLog(nullptr);
        app.reset();
    }
}

// What the server held before the log-on shows on the first selection of
// its NE: the sample's loss of signal on port 1 of CO-A-DSLAM-1 reaches the
// port (whose record the server sends before its card's) and the NE's
// worst severity.
TEST_F(AlarmRoad, AnAlarmTheServerHeldBeforeTheLogOnShowsOnTheFirstSelection)
{
    LogIn("admin", "admin");
    SelectNe(kNe);
    NodeState port;
    EXPECT_TRUE(WaitNode(kNe, kAlarmedPort, [](const NodeState& n) { return n.bits == 2u && n.severity == 2; }, &port))
        << Describe(port);
    ASSERT_EQ(app->LockData(5000), 1);
    CNeRecord* ne = app->FindNe(kNe);
    const int worst = ne != nullptr ? ne->GetWorstSeverity(1) : -1;
    app->UnlockData();
    EXPECT_EQ(worst, 2) << "the NE's icon follows its port";
}

// The alarms the server holds show in the tree from the log-on on, before
// any NE is selected: the tree shows what the summary counts (the sample's
// loss of signal on a port of CO-A-DSLAM-1 and a card failure of
// CO-B-DSLAM-1 raised before the log-on, CO-A-DSLAM-2's own minor alarm).
TEST_F(AlarmRoad, AlarmsTheServerHoldsShowInTheTreeAtTheLogOn)
{
    ASSERT_EQ(server->Control("notify-alarm 3 10200 4 1"), "ok");
    LogIn("admin", "admin");
    struct Held {
        std::uint32_t ne;
        std::uint32_t entity;
        int severity;
    };
    const Held held[] = {{kNe, kAlarmedPort, 2}, {kOtherNe, 10200, 1}, {2, 1, 3}};
    for (const Held& h : held) {
        SCOPED_TRACE("NE " + std::to_string(h.ne) + ", entity " + std::to_string(h.entity));
        NodeState node;
        EXPECT_TRUE(WaitNode(h.ne, h.entity, [&](const NodeState& n) { return n.severity == h.severity; }, &node))
            << Describe(node);
        ASSERT_EQ(app->LockData(5000), 1);
        CNeRecord* ne = app->FindNe(h.ne);
        const int worst = ne != nullptr ? ne->GetWorstSeverity(1) : -1;
        app->UnlockData();
        EXPECT_EQ(worst, h.severity) << "the NE's icon in the tree";
    }
    EXPECT_EQ(frame->GetSelectedNe(), 0u) << "no NE was selected on the way";
    const auto counts = [&] {
        return std::vector<int>{app->GetActiveAlarmCount(1), app->GetActiveAlarmCount(2), app->GetActiveAlarmCount(3)};
    };
    EXPECT_TRUE(test::WaitFor([&] {
        ui::ProcessEvents(5);
        return counts() == std::vector<int>{1, 1, 1};
    })) << "the summary counts " << counts()[0] << "/" << counts()[1] << "/" << counts()[2];
}

// The alarm summary and the lists it opens count the same alarms from the
// log-on on: the server held alarms of every summary severity before the
// log-on; double-clicking a row lists as many rows as its count, with that
// total and none left unlisted, and the count stays. A later alarm change
// moves the summary, and the lists follow it.
TEST_F(AlarmRoad, TheSummaryCountsWhatItsListsShowFromTheLogOnOn)
{
    // Beside the sample's major on CO-A-DSLAM-1 and minor on CO-A-DSLAM-2:
    // a card failure of CO-A-DSLAM-1 and a loss of signal on CO-A-DSLAM-2.
    ASSERT_EQ(server->Control("notify-alarm 1 10100 4 1"), "ok");
    ASSERT_EQ(server->Control("notify-alarm 2 10101 2 2"), "ok");
    LogIn("admin", "admin");
    auto* summary = dynamic_cast<CTrapSumView*>(frame->GetSummaryView());
    ASSERT_NE(summary, nullptr);
    const auto summaryShows = [&](const std::vector<std::string>& counts) {
        std::vector<std::string> seen = {"?", "?", "?"};
        const bool ok = test::WaitFor([&] {
            ui::ProcessEvents(5);
            const Rows rows = ui::test::ListCells(*summary, IDC_LIST);
            if (rows.size() != 5)
                return false;
            seen = {rows[0][1], rows[1][1], rows[2][1]};
            return seen == counts;
        });
        EXPECT_TRUE(ok) << "the summary shows " << seen[0] << "/" << seen[1] << "/" << seen[2];
        return ok;
    };
    // Double-clicks each alarm row of the summary: its list shows as many
    // rows as the count and that total, and the summary keeps the count.
    const auto listsAgree = [&](const std::vector<std::string>& counts) {
        for (int row : {CTrapSumView::kCritical, CTrapSumView::kMajor, CTrapSumView::kMinor}) {
            SCOPED_TRACE(row);
            const std::string count = counts[static_cast<std::size_t>(row)];
            std::size_t rows = 0;
            test::Range range;
            std::string unlisted = "?";
            bool opened = false;
            router.On(IDD_ALARM_EVENT, [&](ui::Dialog& d) {
                opened = true;
                rows = ui::test::ListCells(d, IDC_LIST).size();
                range = test::RangeOf(d);
                unlisted = d.GetDlgItemText(IDC_COUNT_UNPLACED);
                d.EndDialog(ui::IDCANCEL);
            });
            ui::test::ClickCell(*summary->Item<ui::ListView>(IDC_LIST), row, 0, false, true);
            ASSERT_TRUE(opened) << "the list of the row opened";
            EXPECT_EQ(std::to_string(rows), count);
            EXPECT_EQ(range.total, count);
            EXPECT_EQ(unlisted, "") << "nothing counted that no row shows";
            summary->Refresh();
            EXPECT_EQ(ui::test::ListCells(*summary, IDC_LIST).at(static_cast<std::size_t>(row)).at(1), count)
                << "the summary keeps its count after the list";
        }
    };
    const std::vector<std::string> atLogOn = {"1", "2", "1"};
    ASSERT_TRUE(summaryShows(atLogOn));
    listsAgree(atLogOn);
    // The next notification: a minor alarm on CO-A-DSLAM-1 port 1-5.
    ASSERT_EQ(server->Control("notify-alarm 1 10105 2 3"), "ok");
    const std::vector<std::string> after = {"1", "2", "2"};
    ASSERT_TRUE(summaryShows(after));
    listsAgree(after);
    // The README's alarms, each raised and cleared: the port's loss of
    // signal, the card's clear, the port's, the card failure again.
    struct Step {
        const char* command;
        std::vector<std::string> counts;
    };
    const Step steps[] = {
        {"notify-alarm 1 10105 2 2", {"1", "3", "1"}},
        {"notify-alarm 1 10100 0 0", {"0", "3", "1"}},
        {"notify-alarm 1 10105 0 0", {"0", "2", "1"}},
        {"notify-alarm 1 10100 4 1", {"1", "2", "1"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        ASSERT_EQ(server->Control(step.command), "ok");
        ASSERT_TRUE(summaryShows(step.counts));
        listsAgree(step.counts);
    }
}

// The port alarm and its clear as the README gives them (the simulator's
// control command without types): the port keeps its place and type in the
// rack, takes the alarm and gives it up; the server's record names the
// port's type, and a record that names no type leaves the port fitted too.
TEST_F(AlarmRoad, TheReadmesPortAlarmAndItsClearLeaveThePortInItsPlace)
{
    constexpr std::uint32_t kReadmePort = 10105;
    LogIn("admin", "admin");
    SelectNe(kNe);
    ASSERT_TRUE(WaitNode(kNe, kReadmePort, [](const NodeState& n) { return n.detected == kPortType; }))
        << "the port is in place";
    struct Step {
        const char* command;
        std::uint32_t bits;
        int severity;
    };
    const Step steps[] = {
        {"notify-alarm 1 10105 2 2", 2, 2},
        {"notify-alarm 1 10105 0 0", 0, 0},
        {"notify-alarm 1 10105 4 3 0 0", 4, 3},
    };
    for (const Step& x : steps) {
        SCOPED_TRACE(x.command);
        ASSERT_EQ(server->Control(x.command), "ok");
        NodeState port;
        EXPECT_TRUE(WaitNode(kNe, kReadmePort, [&](const NodeState& n) {
            return n.bits == x.bits && n.severity == x.severity;
        }, &port)) << Describe(port);
        EXPECT_EQ(port.detected, kPortType) << Describe(port);
        EXPECT_EQ(port.provisioned, kPortType) << Describe(port);
        if (x.bits == 2) {
            std::vector<EntityAlarmRecord> held;
            ASSERT_EQ(comm::Query(*app->GetCommDriver(), kTableCurrentAlarms, std::uint32_t{0}, held, {.neId = kNe}), 0);
            const auto it = std::find_if(held.begin(), held.end(),
                                         [&](const EntityAlarmRecord& r) { return r.entityIndex == kReadmePort; });
            ASSERT_NE(it, held.end());
            EXPECT_EQ(it->detectedType, static_cast<std::int32_t>(kPortType));
            EXPECT_EQ(it->provisionedType, static_cast<std::int32_t>(kPortType));
        }
    }
}

// Direct control: the NE's traps, sent by net-snmp's snmptrap.
class AlarmRoadDirect : public AlarmRoad {
protected:
    void SetUp() override
    {
        AlarmRoad::SetUp();
        ASSERT_TRUE(test::StartDirectNe(ne, Ini()));
        trapPort = std::stoi(IniValue("LINK", "SNMPTRAPPORT"));
    }
    void TearDown() override
    {
        AlarmRoad::TearDown();
        ne.Stop();
    }
    // One alarm-table trap of the NE for a port.
    int SendTrap(std::uint32_t entity, std::uint32_t bits, int severity)
    {
        std::vector<std::string> argv = {"/usr/bin/snmptrap", "-v", "2c", "-c", "public",
                                         "127.0.0.1:" + std::to_string(trapPort), "", "1.3.6.1.4.1.32473.1300.3.1"};
        const std::string column = "1.3.6.1.4.1.32473.1300.2.12.1.3.1.1.";
        const std::string values[] = {std::to_string(entity), std::to_string(kPortType), std::to_string(kPortType),
                                      std::to_string(bits), "1765700000", std::to_string(severity)};
        for (int c = 1; c <= 6; ++c) {
            argv.push_back(column + std::to_string(c) + "." + std::to_string(entity));
            argv.push_back(c == 4 || c == 5 ? "u" : "i");
            argv.push_back(values[c - 1]);
        }
        return nesim::RunTool(argv, toolDir.Path(), toolDir.File("snmptrap.log"));
    }

    test::TempDir neDir;
    test::TempDir toolDir;
    nesim::SimulatedNe ne{neDir.Path()};
    int trapPort = 0;
};

TEST_F(AlarmRoadDirect, TrapsFromSnmptrapScrollInTheTrapLogInOrder)
{
    LogIn("admin", "private");
    // Direct control selects its one NE, which brings the NE's tabs.
    ASSERT_TRUE(test::WaitFor([&] {
        ui::ProcessEvents(5);
        return frame->GetTabSetKind() == kSelNe;
    }));
    CTrapLogView& trapLog = ShowTrapLog();
    ASSERT_EQ(frame->GetRightView(), &trapLog);
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) {
        const PortAlarm& a = kPortAlarms[i];
        ASSERT_EQ(SendTrap(10312, 1u << a.bit, 2), 0) << test::ReadFile(toolDir.File("snmptrap.log"));
        expected.push_back(a.name);
    }
    ASSERT_TRUE(WaitRows(trapLog, expected.size()));
    ASSERT_EQ(frame->GetRightView(), &trapLog) << "the trap log is still in front";
    const Rows cells = ui::test::ListCells(trapLog, IDC_LIST);
    ASSERT_EQ(cells.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& row = cells[cells.size() - 1 - i];
        EXPECT_EQ(row.at(0), std::to_string(i + 1));
        EXPECT_EQ(row.at(4), "3-12");
        EXPECT_EQ(row.at(7), expected[i]);
    }
    EXPECT_TRUE(trapLog.IsColumnHidden(2)) << "no locations in direct control";
    ui::test::SaveWindowPng(*frame, test::PicturePath("fault_pm-frame-trap-log-direct.png"));
}

// Alarm bits 0 clear the entity's alarms whatever severity comes with
// them: the port and the summary's count of that severity give the alarm
// up at once.
TEST_F(AlarmRoadDirect, AClearTrapClearsWhateverSeverityItCarries)
{
    constexpr std::uint32_t kClearedPort = 10305;
    LogIn("admin", "private");
    const auto count = [&](int severity) {
        ui::ProcessEvents(5);
        return app->GetActiveAlarmCount(severity);
    };
    for (const int severity : {2, 1}) {
        SCOPED_TRACE("severity " + std::to_string(severity));
        const std::uint32_t bits = severity == 2 ? 2 : 4;
        // The clear must bring back the counts from before the alarm: the
        // port counted once while it stood, and not at all after.
        const int before = count(severity);
        ASSERT_EQ(SendTrap(kClearedPort, bits, severity), 0) << test::ReadFile(toolDir.File("snmptrap.log"));
        NodeState port;
        ASSERT_TRUE(WaitNode(1, kClearedPort, [&](const NodeState& n) {
            return n.bits == bits && n.severity == severity;
        }, &port)) << Describe(port);
        EXPECT_TRUE(test::WaitFor([&] { return count(severity) > before; })) << count(severity);
        // The clear as the README gives it: the same columns, bits 0.
        ASSERT_EQ(SendTrap(kClearedPort, 0, severity), 0) << test::ReadFile(toolDir.File("snmptrap.log"));
        EXPECT_TRUE(WaitNode(1, kClearedPort, [](const NodeState& n) { return n.bits == 0 && n.severity == 0; },
                             &port))
            << Describe(port);
        EXPECT_TRUE(test::WaitFor([&] { return count(severity) == before; })) << count(severity);
    }
}

// In direct control the NE's own row shows the NE's severity, which its
// equipment raises to the worst of theirs, and the summary counts shelves,
// cards and ports only: one failure counts once. With the NE's own alarm
// (the sample's minor software download failure) and equipment alarms of
// other severities present, and after each raise and clear of the README's
// alarms, each severity's count in the summary is the rows of that
// severity's list less the NE's own row.
TEST_F(AlarmRoadDirect, EachFailureCountsOnceAndTheListsLessTheNesOwnRowAgreeWithTheSummary)
{
    constexpr std::uint32_t kCard = 10300;
    constexpr std::uint32_t kCardType = 1124;
    constexpr std::uint32_t kReadmePort = 10305;
    LogIn("admin", "private");
    auto* summary = dynamic_cast<CTrapSumView*>(frame->GetSummaryView());
    ASSERT_NE(summary, nullptr);
    const auto summaryShows = [&](const std::vector<std::string>& counts) {
        std::vector<std::string> seen = {"?", "?", "?"};
        const bool ok = test::WaitFor([&] {
            ui::ProcessEvents(5);
            (void)app->OnIdle(0);
            const Rows rows = ui::test::ListCells(*summary, IDC_LIST);
            if (rows.size() != 5)
                return false;
            seen = {rows[0][1], rows[1][1], rows[2][1]};
            return seen == counts;
        });
        EXPECT_TRUE(ok) << "the summary shows " << seen[0] << "/" << seen[1] << "/" << seen[2];
        return ok;
    };
    // Each alarm row of the summary opens the NE's active alarms of that
    // severity: its rows less the NE's own (item data 1, the NE's entity
    // index) are the count, and the NE's row is in the list of the NE's
    // severity.
    const auto listsAgree = [&](const std::vector<std::string>& counts, int neSeverity) {
        for (int row : {CTrapSumView::kCritical, CTrapSumView::kMajor, CTrapSumView::kMinor}) {
            SCOPED_TRACE("summary row " + std::to_string(row));
            std::size_t rows = 0;
            bool neRow = false, opened = false;
            router.On(IDD_ACTIVE_ALARM, [&](ui::Dialog& d) {
                opened = true;
                rows = ui::test::ListCells(d, IDC_LIST).size();
                neRow = d.Item<ui::ListView>(IDC_LIST)->FindItemData(1) >= 0;
                d.EndDialog(ui::IDCANCEL);
            });
            ui::test::ClickCell(*summary->Item<ui::ListView>(IDC_LIST), row, 0, false, true);
            ASSERT_TRUE(opened) << "the list of the row opened";
            EXPECT_EQ(neRow, row + 1 == neSeverity) << "the NE's own row at the NE's severity";
            EXPECT_EQ(std::to_string(rows - (neRow ? 1 : 0)), counts[static_cast<std::size_t>(row)]);
        }
    };
    // The sample: the fan tray's fan failure and port 3-12's loss of signal
    // (major), the card's firmware mismatch (minor), the shelf's open door
    // (warning) and the NE's own minor alarm, the NE's node major.
    ASSERT_TRUE(summaryShows({"0", "2", "1"}));
    listsAgree({"0", "2", "1"}, 2);
    struct Step {
        const char* what;
        nesim::AlarmRow row;
        std::vector<std::string> counts;
        int neSeverity;
    };
    const Step steps[] = {
        {"a card failure", {kCard, kCardType, kCardType, 4, 1765800000, 1}, {"1", "2", "0"}, 1},
        {"a loss of signal on port 3-5", {kReadmePort, kPortType, kPortType, 2, 1765800000, 2}, {"1", "3", "0"}, 1},
        {"the card cleared", {kCard, kCardType, kCardType, 0, 1765800000, 0}, {"0", "3", "0"}, 2},
        {"the port cleared", {kReadmePort, kPortType, kPortType, 0, 1765800000, 0}, {"0", "2", "0"}, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(nesim::RaiseAlarm(ne.Port(), trapPort, step.row, "private", toolDir.Path(),
                                    toolDir.File("raise.log")),
                  0)
            << test::ReadFile(toolDir.File("raise.log"));
        ASSERT_TRUE(summaryShows(step.counts));
        NodeState root;
        EXPECT_TRUE(WaitNode(1, 1, [&](const NodeState& n) { return n.severity == step.neSeverity; }, &root))
            << Describe(root);
        listsAgree(step.counts, step.neSeverity);
    }
}

// An alarm raised through the simulated NE's own command is in the NE's
// table before its trap goes out, so the poll rounds after it keep it, and
// its clear, the same way, stays too. A row written into the table with
// its trap lost (sent to a port nobody reads) shows that a poll round ran.
TEST_F(AlarmRoadDirect, AnAlarmRaisedOnTheNeStaysUntilItIsCleared)
{
    constexpr std::uint32_t kCard = 10300;
    constexpr std::uint32_t kCardType = 1124;
    constexpr std::uint32_t kWitness = 10200; // the SHDSL-24 card
    constexpr std::uint32_t kWitnessType = 1624;
    SetIni("ALARM", "POLLROUNDWAIT", "1000");
    LogIn("admin", "private");
    const int lostTraps = test::FreeUdpPort();
    struct Step {
        std::uint32_t bits;
        int severity;
    };
    std::uint32_t witnessBits = 0;
    for (const Step& x : {Step{4, 1}, Step{0, 0}}) {
        SCOPED_TRACE("bits " + Hex(x.bits));
        const nesim::AlarmRow row{kCard, kCardType, kCardType, x.bits, 1765800000, x.severity};
        ASSERT_EQ(nesim::RaiseAlarm(ne.Port(), trapPort, row, "private", toolDir.Path(), toolDir.File("raise.log")), 0)
            << test::ReadFile(toolDir.File("raise.log"));
        const auto asRaised = [&](const NodeState& n) { return n.bits == x.bits && n.severity == x.severity; };
        NodeState card;
        EXPECT_TRUE(WaitNode(1, kCard, asRaised, &card)) << "the trap: " << Describe(card);
        // Only a poll round brings the witness's row.
        witnessBits = witnessBits == 0 ? 0x20 : 0;
        const nesim::AlarmRow witness{kWitness, kWitnessType, kWitnessType, witnessBits, 1765800000,
                                      witnessBits == 0 ? 0 : 3};
        ASSERT_EQ(nesim::RaiseAlarm(ne.Port(), lostTraps, witness, "private", toolDir.Path(),
                                    toolDir.File("raise.log")),
                  0);
        const std::uint32_t wanted = witnessBits;
        NodeState seen;
        EXPECT_TRUE(WaitNode(1, kWitness, [&](const NodeState& n) { return n.bits == wanted; }, &seen))
            << "a poll round read the table: " << Describe(seen);
        EXPECT_TRUE(WaitNode(1, kCard, asRaised, &card)) << "after the poll: " << Describe(card);
    }
}

} // namespace
} // namespace ovram
