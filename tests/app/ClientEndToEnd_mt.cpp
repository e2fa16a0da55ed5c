// The whole client as a person starts it: start-up, the login dialog, the
// main frame with the live location tree in both modes, a notification from
// the server reaching the tree within one refresh period, and exit from the
// frame's own close box. Pictures of the frame after login are saved.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/FrameView.h"
#include "app/GroupView.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "app/PduLogDlg.h"
#include "comm/NetDrv.h"
#include "core/NeRecord.h"
#include "platform/Application.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Shell.h"
#include "tests/app/AppFixture.h"
#include "tests/comm/SimHarness.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram {
namespace {

using test::AppFixture;
using test::ModalRouter;

class ClientEndToEnd : public AppFixture {
protected:
    // The views of app/ as the program registers them (the root location
    // opens on its map).
    void SetUp() override
    {
        AppFixture::SetUp();
        RegisterRackAndMapViews();
    }
    void TearDown() override
    {
        if (app)
            (void)app->ExitInstance();
        CMainFrame::RegisterView(kViewRack, nullptr);
        CMainFrame::RegisterView(kViewMap, nullptr);
        AppFixture::TearDown();
    }

    // Starts the client against the simulator and logs on as admin.
    ::testing::AssertionResult LogOnToServer()
    {
        StartServer();
        router.On(IDD_LOGIN, TypeLogin("admin", "admin"));
        if (MakeApp().InitInstance() != 1)
            return ::testing::AssertionFailure() << "start-up or log-on failed";
        return ::testing::AssertionSuccess();
    }

    // Starts the sample NE and the client in direct control against it, and
    // logs on as admin.
    ::testing::AssertionResult LogOnToNe(nesim::SimulatedNe& ne)
    {
        nesim::SimulatedNeOptions o;
        o.dataFile = nesim::SourceFile("tools/ne_sim/ne_direct.dat");
        if (!ne.Start(o))
            return ::testing::AssertionFailure() << "the simulated NE did not start";
        SetIni("SYSTEM", "SERVERIP", "127.0.0.1");
        SetIni("SYSTEM", "DIRECTCONTROL", "1");
        SetIni("LINK", "SNMPPORT", std::to_string(ne.Port()));
        SetIni("LINK", "SNMPTRAPPORT", std::to_string(test::FreeUdpPort()));
        router.On(IDD_LOGIN, TypeLogin("admin", "private"));
        if (MakeApp().InitInstance() != 1)
            return ::testing::AssertionFailure() << "start-up or log-on failed";
        return ::testing::AssertionSuccess();
    }

    // The tree view once the frame has shown it and refreshed it once.
    CGroupView* ShownTree()
    {
        CMainFrame* frame = app->GetMainFrame();
        if (frame == nullptr)
            return nullptr;
        auto* tree = dynamic_cast<CGroupView*>(frame->GetTreeView());
        if (tree == nullptr)
            return nullptr;
        const std::uint32_t refreshed = frame->GetRefreshCount();
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(10);
            return tree->IsFirstShowDone() != 0 && frame->GetRefreshCount() > refreshed;
        }));
        return tree;
    }

    ModalRouter router;
};

TEST_F(ClientEndToEnd, ServerModeShowsTheLiveTreeAndFollowsNotifications)
{
    ASSERT_TRUE(LogOnToServer());
    CManagerApp& a = *app;
    CGroupView* tree = ShownTree();
    ASSERT_NE(tree, nullptr);
    const std::string shown = tree->DumpText();
    for (const char* name : {"North region", "Central office A", "CO-A-DSLAM-1"})
        EXPECT_NE(shown.find(name), std::string::npos) << name << " is not in the tree:\n" << shown;
    EXPECT_TRUE(ui::test::SaveWindowPng(*a.GetMainFrame(), test::PicturePath("client-server-mode.png")));

    // An account created on the server shows in the tree by the frame's next
    // refresh: counted in the frame's refreshes rather than in milliseconds, so
    // that a loaded machine, which slows the ticks themselves, does not fail it.
    // (The refresh under way when the notification lands may miss it.)
    const std::uint32_t before = a.GetMainFrame()->GetRefreshCount();
    ASSERT_EQ(server->Control("notify-account newcomer"), "ok");
    EXPECT_TRUE(test::WaitFor([&] {
        ui::ProcessEvents(10);
        return tree->DumpText().find("newcomer") != std::string::npos;
    }, test::kFunctionWait));
    EXPECT_LE(a.GetMainFrame()->GetRefreshCount() - before, 2u) << "refreshes until the tree showed it";
}

// The alarms the server already holds are counted from the log-on on, not
// from the first change after it: the sample network holds one major and
// one minor alarm.
TEST_F(ClientEndToEnd, TheAlarmCountsHoldTheServersAlarmsFromTheLogOn)
{
    ASSERT_TRUE(LogOnToServer());
    CManagerApp& a = *app;
    ASSERT_NE(ShownTree(), nullptr);
    const auto counts = [&] {
        return std::vector<int>{a.GetActiveAlarmCount(1), a.GetActiveAlarmCount(2), a.GetActiveAlarmCount(3)};
    };
    EXPECT_TRUE(test::WaitFor([&] {
        ui::ProcessEvents(10);
        return counts() == std::vector<int>{0, 1, 1};
    }, test::kFunctionWait)) << counts()[0] << "/" << counts()[1] << "/" << counts()[2];
}

TEST_F(ClientEndToEnd, F1AnywhereAsksTheFrameForHelpOncePerRelease)
{
    ASSERT_TRUE(LogOnToServer());
    CManagerApp& a = *app;
    CGroupView* tree = ShownTree();
    ASSERT_NE(tree, nullptr);
    std::vector<int> keys;
    int asked = 0;
    // The application's own hook, watched.
    ui::SetFunctionKeyReleaseHook([&](int key) {
        keys.push_back(key);
        asked += a.OnFunctionKeyRelease(key);
    });
    ui::test::PressKey(*a.GetMainFrame(), "F1");
    ui::test::PressKey(*tree, "F1");
    ui::test::PressKey(*tree, "F2");
    ui::ProcessEvents(20);
    EXPECT_EQ(keys, (std::vector<int>{ui::VK_F1, ui::VK_F1, ui::VK_F1 + 1}));
    EXPECT_EQ(asked, 2) << "F1 asks, F2 does not";
}

TEST_F(ClientEndToEnd, PduLogWindowIsMadeAtStartUpAndShownByItsCommand)
{
    ASSERT_TRUE(LogOnToServer());
    CManagerApp& a = *app;
    CPduLogDlg* log = PduLogWindow();
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->IsVisible()) << "made hidden";
    EXPECT_TRUE(a.GetMainFrame()->SendCommand(ID_SHOW_PDU_LOG, ui::CMD_ACCELERATOR));
    EXPECT_TRUE(log->IsVisible());
    EXPECT_EQ(log->IsCollecting(), 1);
    (void)a.ExitInstance();
    EXPECT_EQ(PduLogWindow(), nullptr) << "gone with the program";
}

// The program's own run: start-up, the event loop with the main frame, and
// its end when the person closes the frame and says Yes.
TEST_F(ClientEndToEnd, RunEndsWhenThePersonClosesTheFrame)
{
    StartServer();
    router.On(IDD_LOGIN, TypeLogin("admin", "admin"));
    router.On(IDD_MESSAGE_BOX, Press(IDC_MESSAGE_BUTTON1)); // Yes, exit
    CManagerApp& a = MakeApp();
    // Acts as the person once the frame is up, from inside the event loop.
    std::function<void()> closeWhenShown = [&] {
        CMainFrame* frame = a.GetMainFrame();
        if (frame != nullptr && frame->IsVisible() && frame->GetRefreshCount() > 0)
            ui::test::PressCloseBox(*frame);
        else
            ui::PostToGuiThread([&] { closeWhenShown(); });
    };
    ui::InitGui();
    ui::PostToGuiThread([&] { closeWhenShown(); });
    EXPECT_EQ(a.Run(), 0);
    EXPECT_TRUE(test::WaitFor([&] { return server->Control("status").find("logoffs=1") != std::string::npos; },
                              test::kFunctionWait))
        << "the log-off did not reach the server";
    EXPECT_EQ(a.GetMainFrame(), nullptr) << "the frame went with the program";
}

// Logout from the File menu, then a log-on as another user: the program goes
// on with the new user's frame until the person closes it.
TEST_F(ClientEndToEnd, RunGoesOnAfterLogoutAndANewLogOn)
{
    StartServer();
    router.On(IDD_LOGIN, TypeLogin("admin", "admin"));
    router.On(IDD_MESSAGE_BOX, Press(IDC_MESSAGE_BUTTON1)); // Yes, log out
    router.On(IDD_LOGIN, TypeLogin("viewer", "viewer1"));
    router.On(IDD_MESSAGE_BOX, Press(IDC_MESSAGE_BUTTON1)); // Yes, exit
    CManagerApp& a = MakeApp();
    bool loggedOut = false;
    // The new user's frame is the first one shown after a moment without
    // any: the old frame hides at the logout, and the new one may well be
    // made where the old one was (an allocator that reuses memory at once
    // gives it the same address, so the address tells nothing).
    bool frameGone = false;
    bool secondShown = false;
    int userClassShown = -1;
    std::function<void()> act = [&] {
        CMainFrame* frame = a.GetMainFrame();
        const bool shown = frame != nullptr && frame->IsVisible() && frame->GetRefreshCount() > 0;
        if (loggedOut && !shown)
            frameGone = true;
        if (!loggedOut && shown) {
            loggedOut = true;
            EXPECT_TRUE(ui::test::ChooseMenuBarItem(*frame, "&Logout\tCtrl+L"));
        } else if (frameGone && shown) {
            secondShown = true;
            userClassShown = a.UserClass();
            ui::test::PressCloseBox(*frame);
            return;
        }
        ui::PostToGuiThread([&] { act(); });
    };
    ui::InitGui();
    ui::PostToGuiThread([&] { act(); });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(a.Run(), 0);
    // Well inside the case's bound: the program did not hang on the way.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(200));
    EXPECT_TRUE(loggedOut);
    EXPECT_TRUE(secondShown) << "the program ended before the second log-on's frame showed";
    EXPECT_EQ(userClassShown, 2) << "the viewer's rights";
    EXPECT_EQ(router.Pending(IDD_MESSAGE_BOX), 0u) << "the exit was asked";
}

// Mail from the server reaches the person; the forced-logout marker that
// another client's Administrator sends to this user ends the session 10 s
// later and with it the program.
TEST_F(ClientEndToEnd, MailIsShownAndAForcedLogoutEndsTheProgram)
{
    StartServer();
    router.On(IDD_LOGIN, TypeLogin("admin", "admin"));
    std::vector<std::string> mails;
    const auto readMail = [&](ui::Dialog& d) {
        mails.push_back(d.GetDlgItemText(IDC_INFO_TEXT));
        ui::test::Click(d, IDC_MESSAGE_BUTTON1);
    };
    router.On(IDD_MESSAGE_BOX, readMail);
    router.On(IDD_MESSAGE_BOX, readMail);
    CManagerApp& a = MakeApp();
    const std::string marker = kForcedLogoutMarker;
    // The other operator's client: the server driver alone.
    test::OtherClient forcer(server->Port());
    ASSERT_TRUE(forcer.LogOn("admin", "admin"));
    int step = 0;
    std::function<void()> act = [&] {
        CMainFrame* frame = a.GetMainFrame();
        if (step == 0 && frame != nullptr && frame->GetRefreshCount() > 0) {
            step = 1;
            (void)server->Control("notify-mail admin see " + marker + " here");
        } else if (step == 1 && mails.size() == 1) {
            step = 2;
            // From a user whose role may force users off.
            EXPECT_EQ(forcer.SendMail("admin", marker), 0);
        }
        if (step < 2)
            ui::PostToGuiThread([&] { act(); });
    };
    ui::InitGui();
    ui::PostToGuiThread([&] { act(); });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(a.Run(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_NE(mails[0].find("see " + marker + " here"), std::string::npos) << "a mail that contains the marker is mail";
    EXPECT_NE(mails[1].find("You will be logged out in 10 seconds"), std::string::npos) << mails[1];
    EXPECT_NE(server->Control("status").find("logoffs=1"), std::string::npos) << "the forced logout logged off";
}

TEST_F(ClientEndToEnd, DirectControlShowsTheNe)
{
    test::TempDir neDir;
    nesim::SimulatedNe ne(neDir.Path());
    ASSERT_TRUE(LogOnToNe(ne));
    CManagerApp& a = *app;
    CGroupView* tree = ShownTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree->DumpText().find("127.0.0.1"), std::string::npos) << tree->DumpText();
    EXPECT_TRUE(ui::test::SaveWindowPng(*a.GetMainFrame(), test::PicturePath("client-direct-mode.png")));
    (void)a.ExitInstance();
    app.reset();
    ne.Stop();
}

// An NE whose agent stops answering is shown out of service where the
// person looks: the link pane says the link is down, the tree's NE icon is
// struck through (not merely without its alarm LED), and the rack is
// hatched over.
TEST_F(ClientEndToEnd, AStoppedNeIsShownOutOfServiceInTheTreeTheRackAndTheStatusBar)
{
    test::TempDir neDir;
    nesim::SimulatedNe ne(neDir.Path());
    ASSERT_TRUE(LogOnToNe(ne));
    CManagerApp& a = *app;
    ASSERT_NE(ShownTree(), nullptr);
    CMainFrame& frame = *a.GetMainFrame();
    frame.SetViewTabs(kSelNe, kViewRack);
    auto* rack = dynamic_cast<CFrameView*>(frame.GetRightView());
    ASSERT_NE(rack, nullptr);
    // The rack's hatch (the skins' COMPONENTDISABLE colour).
    constexpr ui::Color kHatch = 0x606060;
    const auto hatched = [](const ui::Image& shot) {
        int n = 0;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x)
                n += shot.Pixel(x, y) == kHatch;
        return n;
    };
    // The rack drawn again as the frame draws it: under the data lock, which
    // the alarm poll's thread takes to change the NE.
    const auto refreshRack = [&] {
        ASSERT_EQ(a.LockData(1000), 1);
        rack->Refresh();
        a.UnlockData();
    };
    // What the person sees, once the program has run its idle time (where
    // the alarm poll goes on) and the frame has refreshed.
    struct Seen {
        bool inService = true;
        int icon = -1;
        std::string link;
    };
    const auto look = [&] {
        ui::ProcessEvents(20);
        (void)a.OnIdle(0);
        Seen s;
        if (a.LockData(1000) != 1)
            return s;
        CNeRecord* record = a.LookupNe(nullptr);
        s.inService = record != nullptr && record->root.IsInService() != 0;
        s.icon = record != nullptr ? frame.GetNeIcon(record, 0) : -1;
        a.UnlockData();
        s.link = frame.GetPaneText(2);
        return s;
    };
    Seen seen;
    ASSERT_TRUE(test::WaitFor([&] { return (seen = look()).inService && seen.link.rfind("Disconnect", 0) != 0; },
                              test::kFunctionWait))
        << seen.link;
    const int answeringIcon = seen.icon;
    refreshRack();
    EXPECT_EQ(hatched(rack->Grab()), 0) << "an NE that answers is not hatched";

    ne.Stop();
    EXPECT_TRUE(test::WaitFor([&] { return !(seen = look()).inService && seen.link.rfind("Disconnect", 0) == 0; },
                              std::chrono::seconds(120)))
        << "in service " << seen.inService << ", link pane \"" << seen.link << "\"";
    // The struck-through icon: red where the answering NE's icon has none.
    const auto red = [&](int icon) {
        const ui::Image picture = frame.GetListIcon(icon);
        int n = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                n += picture.Pixel(x, y) == 0x1E1EE1;
        return n;
    };
    EXPECT_NE(seen.icon, answeringIcon);
    EXPECT_EQ(red(answeringIcon), 0);
    EXPECT_GE(red(seen.icon), 10) << "icon " << seen.icon;
    refreshRack();
    const ui::Image shot = rack->Grab();
    EXPECT_GE(hatched(shot), 100) << "the rack of the silent NE is hatched over";
    EXPECT_TRUE(shot.SavePng(test::PicturePath("client-direct-ne-out-of-service.png")));
    (void)a.ExitInstance();
    app.reset();
}

TEST_F(ClientEndToEnd, ClosingTheFrameAsksThenLogsOff)
{
    ASSERT_TRUE(LogOnToServer());
    CManagerApp& a = *app;
    ASSERT_NE(ShownTree(), nullptr);
    router.On(IDD_MESSAGE_BOX, Press(IDC_MESSAGE_BUTTON1)); // Yes
    ui::test::PressCloseBox(*a.GetMainFrame());
    EXPECT_TRUE(test::WaitFor([&] {
        ui::ProcessEvents(10);
        return server->Control("status").find("logoffs=1") != std::string::npos;
    }));
    EXPECT_EQ(a.IsExitAllowed(), 1);
    EXPECT_TRUE(test::WaitFor([&] {
        ui::ProcessEvents(10);
        return !a.GetMainFrame()->IsVisible();
    }));
}

} // namespace
} // namespace ovram
