// Login, logout and exit of the application against its peers over real
// sockets on loopback: the server simulator (server mode) and the simulated
// NE (direct control). The ping before the connection is the real ICMP
// engine where the machine lets the test open it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <cctype>
#include <string>
#include <thread>

#include "app/LocationIndicatorDlg.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "comm/NetDrv.h"
#include "comm/TypedRequest.h"
#include "core/EntityNode.h"
#include "core/Md5.h"
#include "core/NeRecord.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "platform/Application.h"
#include "platform/Menu.h"
#include "core/icmp/PingHost.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Shell.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TestWriteRoad.h"
#include "tests/support/WindowFrames.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram {
namespace {

using test::AppFixture;
using test::ModalRouter;

// The button of each answer in the program's message dialog.
constexpr int kYesButton = IDC_MESSAGE_BUTTON1;
constexpr int kOkButton = IDC_MESSAGE_BUTTON1;

class ManagerAppLogin : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The real engine, unless this machine refuses ICMP sockets to the test.
        icmp::PingRequest probe{};
        icmp::NextPingSession(&probe);
        probe.address = {127, 0, 0, 1};
        probe.count = 1;
        probe.timeoutMs = 1000;
        if (icmp::PingHost(&probe) != icmp::kPingNoService)
            CLoginDlg::SetPingFunction(nullptr);
        SetIni("SYSTEM", "SERVERIP", "127.0.0.1");
    }
    unsigned Status(const std::string& key)
    {
        const std::string s = server->Control("status");
        const std::size_t at = s.find(" " + key + "=");
        return at == std::string::npos ? 0u : unsigned(std::stoul(s.substr(at + key.size() + 2)));
    }
    // Logs on to the server simulator as the person would.
    void ServerLogin(const char* user, const char* password)
    {
        CManagerApp& a = MakeApp();
        ASSERT_EQ(a.LoadSettings(1), 1);
        router.On(IDD_LOGIN, TypeLogin(user, password));
        ASSERT_EQ(a.Login(user), 1);
    }

    ModalRouter router;
};

TEST_F(ManagerAppLogin, ServerLoginFillsTheStoreAndRemembersTheLogin)
{
    StartServer();
    ServerLogin("admin", "admin");
    CManagerApp& a = *app;
    EXPECT_EQ(a.IsDirectControl(), 0);
    EXPECT_EQ(a.UserClass(), 0);
    EXPECT_EQ(a.GetLoginPassword(), Md5Hex("admin").substr(0, 10)) << "the digest, never the typed text";
    for (char c : a.GetLoginPassword())
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(a.GetCommDriver()->IsOnline(), 1);
    EXPECT_EQ(a.NeCount(), 3u);
    EXPECT_NE(a.FindLocation(2), nullptr);
    EXPECT_NE(a.FindUser("viewer"), nullptr);
    EXPECT_EQ(Status("logons"), 1u);
    EXPECT_EQ(IniValue("SYSTEM", "SERVERIP"), "127.0.0.1");
    EXPECT_EQ(IniValue("SYSTEM", "DIRECTCONTROL"), "0");
    EXPECT_EQ(IniValue("SYSTEM", "USERNAME"), "admin");
    EXPECT_EQ(IniValue("LINK", "SERVERPORT"), std::to_string(server->Port()));
}

// The log-on's own requests, sent again after it as the log-on sends them,
// each answered with another function of its class: the answer decodes as
// another table (a delete, a create) and fails the request; the store keeps
// what it held.
TEST_F(ManagerAppLogin, AnAnswerOfAnotherTableOfTheClassLeavesTheStoreAsItWas)
{
    StartServer();
    ServerLogin("admin", "admin");
    CManagerApp& a = *app;
    const struct {
        const char* name;
        TableCode table;
        std::uint32_t ne;
        int fid;
    } cases[] = {
        {"the NE list as a delete", kTableNeShortList, 0, 6},
        {"one NE as a delete", kTableNes, 1, 6},
        {"the users as a delete", kTableUsers, 0, 6},
        {"the users as a create", kTableUsers, 0, 8},
        {"the locations as a delete", kTableLocations, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(server->Control("fault fid " + std::to_string(c.fid)), "ok");
        std::uint8_t zero[sizeof(LocationWireRecord)] = {};
        EmsMsg msg{};
        (void)BuildEmsMsg(&msg, kEmsQuery, c.table, c.table == kTableLocations ? sizeof zero : 1, zero, c.ne);
        EmsMsg* reply = nullptr;
        EXPECT_EQ(a.GetCommDriver()->RequestEmsMsg(test::Pass(), &msg, &reply, 0, -2, 0), int(kNetDrvParseFailed));
        EXPECT_EQ(a.NeCount(), 3u);
        EXPECT_NE(a.FindNe(1), nullptr);
        EXPECT_EQ(a.UserCount(), 3u);
        EXPECT_NE(a.FindLocation(2), nullptr);
    }
}

TEST_F(ManagerAppLogin, ContextMenusOfTheModeGreyAndCheckWhatTheCallerNames)
{
    StartServer();
    ServerLogin("admin", "admin");
    std::vector<ui::Menu> shown;
    ui::SetPopupMenuAnswerer([&](const ui::Menu& menu) {
        shown.push_back(menu);
        return 0;
    });
    // Submenu 2 of the server's list menu: Refresh, Export, Close.
    const std::uint16_t gray[] = {ID_REFRESH, 0};
    const std::uint16_t check[] = {ID_EXPORT, 0};
    EXPECT_EQ(app->TrackContextMenu(2, nullptr, gray, check), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].IsItemEnabled(ID_REFRESH));
    EXPECT_TRUE(shown[0].IsItemChecked(ID_EXPORT));
    EXPECT_TRUE(shown[0].IsItemEnabled(ID_CLOSE));

    EXPECT_EQ(app->TrackContextMenu(200, nullptr, nullptr, nullptr), 0) << "beyond the menu";
    EXPECT_EQ(app->TrackContextMenu(0, nullptr, nullptr, nullptr), 0) << "a separator is no submenu";
    EXPECT_EQ(app->TrackEntityTypeMenu(123456, nullptr, nullptr), 0) << "no model has the type";
    EXPECT_EQ(shown.size(), 1u) << "nothing more was shown";
    ui::SetPopupMenuAnswerer(nullptr);
}

TEST_F(ManagerAppLogin, WrongPasswordGoesBackToTheDialog)
{
    StartServer();
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.LoadSettings(1), 1);
    router.On(IDD_LOGIN, TypeLogin("admin", "wrong"));
    router.On(IDD_MESSAGE_BOX, Press(kOkButton));
    // The refused password is not offered again: the person types anew.
    std::string userAgain = "<not shown>", passwordAgain = "<not shown>";
    router.On(IDD_LOGIN, [&](ui::Dialog& d) {
        userAgain = d.GetDlgItemText(IDC_LOGIN_USER);
        passwordAgain = d.GetDlgItemText(IDC_LOGIN_PASSWORD);
        EXPECT_TRUE(ui::test::Click(d, ui::IDCANCEL));
    });
    EXPECT_EQ(a.Login("admin"), 0);
    EXPECT_EQ(router.Pending(IDD_LOGIN), 0u) << "the dialog came again";
    EXPECT_EQ(userAgain, "admin");
    EXPECT_EQ(passwordAgain, "");
    EXPECT_EQ(a.GetCommDriver()->IsInitialised(), 0) << "cancelling leaves no driver";
    EXPECT_EQ(Status("logons"), 0u);
}

TEST_F(ManagerAppLogin, KeepAliveIsAnsweredAlsoWhileATransactionHoldsTheDriver)
{
    StartServer();
    ServerLogin("admin", "admin");
    server->Control("ping");
    EXPECT_TRUE(test::WaitFor([&] { return Status("ping-answers") >= 1; }));

    // The keep-alive arrives while a slow request waits for its answer.
    ASSERT_EQ(server->Control("fault late 1500"), "ok");
    std::atomic<int> result{-1};
    std::thread slow([&] {
        std::uint8_t one = 0;
        EmsMsg msg{};
        (void)BuildEmsMsg(&msg, kEmsQuery, kTableUsers, 1, &one, 0);
        EmsMsg* reply = nullptr;
        result = app->GetCommDriver()->RequestEmsMsg(test::Pass(), &msg, &reply, 0, 10000, 0);
    });
    EXPECT_TRUE(test::WaitFor([&] { return app->GetCommDriver()->IsInTransaction() != 0; }));
    server->Control("ping");
    slow.join();
    EXPECT_EQ(result.load(), 0) << "the transaction is not disturbed";
    EXPECT_TRUE(test::WaitFor([&] { return Status("ping-answers") >= 2; }));
    EXPECT_TRUE(test::WaitFor([&] { return app->KeepAliveAnswersSent() >= 2; }));
}

TEST_F(ManagerAppLogin, NoKeepAliveAnswerFollowsTheLogOffOrGoesOnANewerConnection)
{
    // Keep-alive answers owed while a slow request holds the driver: the
    // answer worker waits behind it. The answer comes later than the
    // driver's one-second wait for a busy transaction, which the log-off at
    // exit must outlast.
    auto oweAnswersBehindASlowRequest = [&](std::thread& slow) {
        ASSERT_EQ(server->Control("fault late 2500"), "ok");
        ASSERT_EQ(server->Control("requests-clear"), "ok");
        slow = std::thread([&] {
            std::uint8_t one = 0;
            EmsMsg msg{};
            (void)BuildEmsMsg(&msg, kEmsQuery, kTableUsers, 1, &one, 0);
            EmsMsg* reply = nullptr;
            (void)app->GetCommDriver()->RequestEmsMsg(test::Pass(), &msg, &reply, 0, 10000, 0);
        });
        // The driver counts as busy before the request is on the wire: only
        // once the server holds it has the late answer gone to it, and not
        // to whatever the client asks next.
        ASSERT_TRUE(test::WaitFor([&] { return !server->Requests().empty(); }));
        server->Control("ping");
        server->Control("ping");
    };
    StartServer();

    // The connection drops while they wait: the session logs on again on a
    // new connection, which never asked for them. (The driver reconnects at
    // most every 5 s: past that, whoever finds the connection down may.)
    ServerLogin("admin", "admin");
    std::this_thread::sleep_for(std::chrono::milliseconds(5500));
    std::thread slow;
    oweAnswersBehindASlowRequest(slow);
    ASSERT_EQ(server->Control("drop"), "ok");
    slow.join();
    EXPECT_TRUE(test::WaitFor([&] { return Status("logons") >= 2; }, test::kFunctionWait));
    // A keep-alive of the new connection is answered after whatever the old
    // one was owed: once its answer is in, a stray one would be too.
    const unsigned answered = Status("ping-answers");
    ASSERT_EQ(server->Control("ping"), "ok");
    EXPECT_TRUE(test::WaitFor([&] { return Status("ping-answers") > answered; }));
    EXPECT_EQ(Status("stray-answers"), 0u) << "an answer of the old connection went out on the new one";

    // Exit while they wait: none follows the log-off.
    oweAnswersBehindASlowRequest(slow);
    router.On(IDD_MESSAGE_BOX, Press(kYesButton));
    app->OnExit();
    slow.join();
    EXPECT_TRUE(test::WaitFor([&] { return Status("logoffs") >= 1; }));
    // The connection read to its end: nothing more can come on it.
    EXPECT_TRUE(test::WaitFor([&] { return Status("open") == 0; })) << "the client kept its connection";
    EXPECT_EQ(Status("stray-answers"), 0u) << "a keep-alive answer followed the log-off";
}

// The forced logout ends the session as exit does: the server's keep-alive
// that comes while it waits for the log-off's answer is not answered.
TEST_F(ManagerAppLogin, NoKeepAliveAnswerFollowsTheForcedLogoutsLogOff)
{
    StartServer();
    ServerLogin("admin", "admin");
    ASSERT_EQ(app->CreateMainFrame(), 1);
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // The server answers the log-off late and sends its keep-alive once it
    // has the log-off.
    ASSERT_EQ(server->Control("fault late 1500"), "ok");
    std::atomic<bool> pinged{false};
    std::thread pinger([&] {
        if (!test::WaitFor([&] { return Status("logoffs") >= 1; }))
            return;
        server->Control("ping");
        server->Control("ping");
        pinged = true;
    });
    frame->ArmWatchdog(1);
    EXPECT_TRUE(test::WaitFor(
        [&] {
            ui::ProcessEvents(5);
            return !frame->Exists();
        },
        test::kFunctionWait))
        << "the forced logout closed the frame";
    pinger.join();
    ASSERT_TRUE(pinged.load()) << "the server never saw the log-off";
    EXPECT_EQ(app->IsExitAllowed(), 1);
    // The connection read to its end: nothing more can come on it.
    EXPECT_TRUE(test::WaitFor([&] { return Status("open") == 0; })) << "the client kept its connection";
    EXPECT_EQ(Status("stray-answers"), 0u) << "a keep-alive answer followed the log-off";
}

TEST_F(ManagerAppLogin, ExitSendsTheLogOffAndClearsTheLogin)
{
    StartServer();
    ServerLogin("admin", "admin");
    router.On(IDD_MESSAGE_BOX, Press(IDC_MESSAGE_BUTTON2)); // No
    app->OnExit();
    EXPECT_EQ(app->IsExitAllowed(), 0) << "No leaves everything running";
    EXPECT_EQ(app->GetCommDriver()->IsOnline(), 1);

    router.On(IDD_MESSAGE_BOX, Press(kYesButton));
    app->OnExit();
    EXPECT_EQ(app->IsExitAllowed(), 1);
    EXPECT_TRUE(test::WaitFor([&] { return Status("logoffs") == 1; })) << "the server saw the log-off";
    EXPECT_EQ(app->GetCommDriver()->IsInitialised(), 0);
    EXPECT_EQ(app->NeCount(), 0u);
    EXPECT_EQ(app->FirstRootLocation(), nullptr);
    EXPECT_EQ(app->UserCount(), 0u);
}

TEST_F(ManagerAppLogin, LogoutSendsTheLogOffAndLogsOnAgain)
{
    StartServer();
    ServerLogin("admin", "admin");
    router.On(IDD_MESSAGE_BOX, Press(kYesButton));
    router.On(IDD_LOGIN, TypeLogin("viewer", "viewer1"));
    app->OnLogout();
    EXPECT_EQ(app->IsExitAllowed(), 0);
    test::Pump(); // the frame of the new login is made from the event loop
    EXPECT_TRUE(test::WaitFor([&] { return Status("logoffs") == 1; }));
    EXPECT_EQ(Status("logons"), 2u);
    EXPECT_EQ(app->UserClass(), 2) << "the new user's rights";
    EXPECT_EQ(app->NeCount(), 3u);

    // Cancelling the login after a logout closes the program.
    router.On(IDD_MESSAGE_BOX, Press(kYesButton));
    router.On(IDD_LOGIN, Press(ui::IDCANCEL));
    app->OnLogout();
    EXPECT_EQ(app->IsExitAllowed(), 1);
    EXPECT_EQ(Status("logoffs"), 2u);
}

// Each log-on makes the frame and its location indicator afresh: the
// indicator comes back to the same place in the right pane every time, and
// under a window manager stands there once framed, however late the frame.
TEST_F(ManagerAppLogin, TheLocationIndicatorKeepsItsPlaceFromLogOnToLogOn)
{
    StartServer();
    ServerLogin("admin", "admin");
    ASSERT_EQ(app->CreateMainFrame(), 1);
    const auto placeInPane = [&](const char* when) {
        CMainFrame* frame = app->GetMainFrame();
        EXPECT_NE(frame, nullptr) << when;
        if (frame == nullptr || frame->GetLocationIndicator() == nullptr || frame->GetRightView() == nullptr)
            return ui::Rect{};
        test::Pump(100); // the panes are laid out from the event loop
        const ui::Window& indicator = *frame->GetLocationIndicator();
        const ui::Window& rightView = *frame->GetRightView();
        // Under a window manager, once it has framed the indicator and the
        // frame settled: the indicator then stands in the pane, against its top.
        if (test::WindowManagerFrames()) {
            EXPECT_TRUE(test::WaitFramed(indicator, [&](const ui::Rect& r) {
                const int top = rightView.ClientToScreen({0, 0}).y;
                return r.top >= top && r.top <= top + 20;
            })) << when << ": framed at " << indicator.GetWindowRect().top << ", the pane's top at "
                << rightView.ClientToScreen({0, 0}).y;
        }
        const ui::Point pane = rightView.ClientToScreen({0, 0});
        const ui::Rect r = indicator.GetWindowRect();
        EXPECT_TRUE(frame->GetLocationIndicator()->IsVisible()) << when;
        return ui::Rect{r.left - pane.x, r.top - pane.y, r.right - pane.x, r.bottom - pane.y};
    };
    const ui::Rect first = placeInPane("first log-on");
    EXPECT_FALSE(first.IsEmpty());
    for (int round = 1; round <= 3; ++round) {
        router.On(IDD_MESSAGE_BOX, Press(kYesButton));
        router.On(IDD_LOGIN, TypeLogin("admin", "admin"));
        app->OnLogout();
        test::Pump(); // the frame of the new login is made from the event loop
        const std::string when = "log-on " + std::to_string(round + 1);
        const ui::Rect again = placeInPane(when.c_str());
        EXPECT_EQ(again.left, first.left) << when;
        EXPECT_EQ(again.top, first.top) << when;
        EXPECT_EQ(again.Height(), first.Height()) << when;
        // Hidden and shown again from the View menu, it stays put too.
        CMainFrame* frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->ChooseMenuItem(ID_VIEW_LOCATION_INDICATOR));
        ASSERT_TRUE(frame->ChooseMenuItem(ID_VIEW_LOCATION_INDICATOR));
        const ui::Rect shownAgain = placeInPane((when + ", shown again").c_str());
        EXPECT_EQ(shownAgain.top, first.top) << when << ", shown again";
    }
}

class ManagerAppDirectLogin : public ManagerAppLogin {
protected:
    void SetUp() override
    {
        ManagerAppLogin::SetUp();
        ASSERT_TRUE(test::StartDirectNe(ne, Ini()));
    }
    void TearDown() override
    {
        ManagerAppLogin::TearDown();
        ne.Stop();
    }
    test::TempDir neDir;
    nesim::SimulatedNe ne{neDir.Path()};
};

TEST_F(ManagerAppDirectLogin, UserClassFollowsTheCommunityAndTheAccount)
{
    struct Case {
        const char* user;
        int userClass;
    } const cases[] = {{"admin", 0}, {"guest", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        CManagerApp& a = MakeApp();
        ASSERT_EQ(a.LoadSettings(1), 1);
        router.On(IDD_LOGIN, TypeLogin(c.user, "private"));
        ASSERT_EQ(a.Login(c.user), 1);
        EXPECT_EQ(a.IsDirectControl(), 1);
        EXPECT_EQ(a.UserClass(), c.userClass);
        EXPECT_EQ(a.GetLoginPassword(), "private") << "the community the person logged on with";
        ASSERT_EQ(a.LockData(5000), 1);
        CNeRecord* ne1 = a.FindNe(1);
        ASSERT_NE(ne1, nullptr);
        EXPECT_EQ(ne1->root.GetDetectedType(), 2u) << "the model the NE reported";
        EXPECT_STREQ(ne1->name, "127.0.0.1");
        a.UnlockData();
        EXPECT_EQ(a.GetCommDriver()->IsOnline(), 1);
        EXPECT_EQ(IniValue("SYSTEM", "DIRECTCONTROL"), "1");
        EXPECT_EQ(IniValue("LINK", "SNMPPORT"), std::to_string(ne.Port()));
        app.reset();
    }
}

TEST_F(ManagerAppDirectLogin, NeClockIsSetFromThePcOnlyWhileItIsOld)
{
    // The NE's clock reads 1999-06-01.
    struct Case {
        const char* maxYear;
        const char* zone;
        bool set;
        int zoneHours;
    } const cases[] = {
        {"2000", "IST-5:30", true, 5},
        {"2000", "PST8", true, -8},
        {"1997", "UTC0", false, 0},
    };
    const char* savedZone = std::getenv("TZ");
    const std::string restore = savedZone ? savedZone : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.maxYear) + " " + c.zone);
        ne.Stop();
        nesim::SimulatedNeOptions o;
        o.dataFile = nesim::SourceFile("tools/ne_sim/ne_direct.dat");
        ASSERT_TRUE(ne.Start(o));
        SetIni("LINK", "SNMPPORT", std::to_string(ne.Port()));
        SetIni("SYSTEM", "SYNCNETIMEAFTERLOGIN", "1");
        SetIni("SYSTEM", "SYNCNETIMEMAXYEAR", c.maxYear);
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        CManagerApp& a = MakeApp();
        ASSERT_EQ(a.LoadSettings(1), 1);
        router.On(IDD_LOGIN, TypeLogin("admin", "private"));
        const auto now = static_cast<double>(std::time(nullptr));
        ASSERT_EQ(a.Login("admin"), 1);
        std::vector<NeTimeRecord> clock;
        ASSERT_EQ(comm::Query(*a.GetCommDriver(), kTableNeClock, clock, {.neId = 1}), 0);
        ASSERT_EQ(clock.size(), 1u);
        if (c.set) {
            EXPECT_NEAR(static_cast<double>(clock[0].dateTime), now, 10.0);
            EXPECT_EQ(clock[0].timeZone, c.zoneHours) << "whole hours east of UTC, toward zero";
        } else {
            EXPECT_LT(clock[0].dateTime, 946684800u) << "still in 1999";
        }
        app.reset();
    }
    if (savedZone)
        ::setenv("TZ", restore.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    SetIni("SYSTEM", "SYNCNETIMEMAXYEAR", "2050");
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.LoadSettings(1), 1);
    router.On(IDD_LOGIN, TypeLogin("admin", "private"));
    ASSERT_EQ(a.Login("admin"), 1);
    EXPECT_EQ(a.GetSettings().syncNeTimeMaxYear, 2038u);
}

TEST_F(ManagerAppDirectLogin, UnknownUserIsRefusedAndTheNeTableEmptied)
{
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.LoadSettings(1), 1);
    std::string shown;
    router.On(IDD_LOGIN, TypeLogin("nobody", "private"));
    router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& d) {
        shown = d.GetDlgItemText(IDC_INFO_TEXT);
        ui::test::Click(d, kOkButton);
    });
    router.On(IDD_LOGIN, Press(ui::IDCANCEL));
    EXPECT_EQ(a.Login("nobody"), 0);
    EXPECT_EQ(shown, "Failed to login. User name is incorrect.");
    EXPECT_EQ(a.NeCount(), 0u);
}

} // namespace
} // namespace ovram
