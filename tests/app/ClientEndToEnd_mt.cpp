// The whole client as a person starts it: start-up, the login dialog, the
// main frame with the live location tree in both modes, a notification from
// the server reaching the tree within one refresh period, and exit from the
// frame's own close box. Pictures of the frame after login are saved.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/GroupView.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "comm/NetDrv.h"
#include "platform/Application.h"
#include "res/ResourceIds.h"
#include "tests/app/AppFixture.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "tools/server_sim/SimServer.h"

namespace ovram {
namespace {

using test::AppFixture;
using test::ModalRouter;

class ClientEndToEnd : public AppFixture {
protected:
    void TearDown() override
    {
        if (app)
            (void)app->ExitInstance();
        AppFixture::TearDown();
        if (server)
            server->Stop();
    }

    void StartServer()
    {
        sim::SimOptions o;
        o.port = 0;
        o.controlPort = 0;
        o.dataFile = test::SourcePath("tools/server_sim/network.dat");
        server = std::make_unique<sim::SimServer>(o);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        SetIni("SYSTEM", "SERVERIP", "127.0.0.1");
        SetIni("SYSTEM", "DIRECTCONTROL", "0");
        SetIni("LINK", "SERVERPORT", std::to_string(server->Port()));
        SetIni("LINK", "SERVERTRAPPORT", std::to_string(test::FreeUdpPort()));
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
    std::unique_ptr<sim::SimServer> server;
};

TEST_F(ClientEndToEnd, ServerModeShowsTheLiveTreeAndFollowsNotifications)
{
    StartServer();
    router.On(IDD_LOGIN, TypeLogin("admin", "admin"));
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.InitInstance(), 1);
    CGroupView* tree = ShownTree();
    ASSERT_NE(tree, nullptr);
    const std::string shown = tree->DumpText();
    for (const char* name : {"North region", "Central office A", "CO-A-DSLAM-1"})
        EXPECT_NE(shown.find(name), std::string::npos) << name << " is not in the tree:\n" << shown;
    EXPECT_TRUE(ui::test::SaveWindowPng(*a.GetMainFrame(), test::PicturePath("client-server-mode.png")));

    // An account created on the server shows in the tree within one refresh period.
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(server->Control("notify-account newcomer"), "ok");
    EXPECT_TRUE(test::WaitFor([&] {
        ui::ProcessEvents(10);
        return tree->DumpText().find("newcomer") != std::string::npos;
    }, std::chrono::seconds(3)));
    const auto took = std::chrono::steady_clock::now() - sent;
    const auto period = std::chrono::milliseconds(100 * a.GetFrameRefreshTime());
    EXPECT_LE(took, period + std::chrono::milliseconds(200))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

TEST_F(ClientEndToEnd, DirectControlShowsTheNe)
{
    test::TempDir neDir;
    nesim::SimulatedNe ne(neDir.Path());
    nesim::SimulatedNeOptions o;
    o.dataFile = nesim::SourceFile("tools/ne_sim/ne_direct.dat");
    ASSERT_TRUE(ne.Start(o));
    SetIni("SYSTEM", "SERVERIP", "127.0.0.1");
    SetIni("SYSTEM", "DIRECTCONTROL", "1");
    SetIni("LINK", "SNMPPORT", std::to_string(ne.Port()));
    SetIni("LINK", "SNMPTRAPPORT", std::to_string(test::FreeUdpPort()));
    router.On(IDD_LOGIN, TypeLogin("admin", "private"));
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.InitInstance(), 1);
    CGroupView* tree = ShownTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree->DumpText().find("127.0.0.1"), std::string::npos) << tree->DumpText();
    EXPECT_TRUE(ui::test::SaveWindowPng(*a.GetMainFrame(), test::PicturePath("client-direct-mode.png")));
    (void)a.ExitInstance();
    app.reset();
    ne.Stop();
}

TEST_F(ClientEndToEnd, ClosingTheFrameAsksThenLogsOff)
{
    StartServer();
    router.On(IDD_LOGIN, TypeLogin("admin", "admin"));
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.InitInstance(), 1);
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
