// Two clients logged on to one server simulator: the running client (an
// Administrator) and a second, bare driver logged on as another user. The
// online list shows both sessions; mail reaches the one named or everybody;
// a forced logout goes to the named user only; a self-timed refresh that
// fails turns itself off without a box and waits while the list's menu is
// open; a session whose user left the data store sorts first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "app/ManagerApp.h"
#include "comm/EmsNetDrv.h"
#include "core/DataStore.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"
#include "platform/Application.h"
#include "platform/Menu.h"
#include "platform/TestDriver.h"
#include "res/ids/Users.h"
#include "server/users/OnlineUserDlgs.h"
#include "tests/app/ClientFixture.h"
#include "tests/comm/SimHarness.h"

namespace ovram {
namespace {

// The cases share one log-on as the administrator, the server's data loaded
// again for each.
class UserSessionsTest : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    // Selects the row of a user in the online list; false when not listed.
    static bool SelectUser(ui::Dialog& d, const std::string& name)
    {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 1) == name)
                return ui::test::ClickRow(d, IDC_LIST, row);
        return false;
    }
    static bool Listed(const CUserOnlineListDlg& dlg, const std::string& name)
    {
        for (const auto& row : dlg.Rows())
            if (row.name == name)
                return true;
        return false;
    }
};

TEST_F(UserSessionsTest, MailGoesToTheNamedUserOrEverybodyAndAForcedLogoutOnlyToItsUser)
{
    LogInServer();
    router.AcceptMessages();
    test::OtherClient viewer(server->Port());
    ASSERT_TRUE(viewer.LogOn("viewer", "viewer1"));

    CUserOnlineListDlg dlg;
    std::vector<std::string> listed;
    router.On(IDD_USER_ONLINE_LIST, [&](ui::Dialog& d) {
        for (const auto& row : dlg.Rows())
            listed.push_back(row.name);
        ui::test::SaveWindowPng(d, test::PicturePath("user-online-list.png"));
        // Send Msg with no row chosen addresses everybody, so it stays
        // offered without a row; then to the selected user.
        EXPECT_TRUE(d.GetDlgItem(IDC_SEND_MESSAGE)->IsEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_FORCE_LOGOUT)->IsEnabled());
        router.On(IDD_INSTANT_POPUP_MAIL, [](ui::Dialog& m) {
            EXPECT_EQ(m.GetDlgItemText(IDC_MAIL_TO), "");
            EXPECT_TRUE(ui::test::Type(m, IDC_MAIL_TEXT, "to everyone"));
            EXPECT_TRUE(ui::test::Click(m, ui::IDOK));
        });
        EXPECT_TRUE(ui::test::Click(d, IDC_SEND_MESSAGE));
        ASSERT_TRUE(SelectUser(d, "viewer"));
        router.On(IDD_INSTANT_POPUP_MAIL, [](ui::Dialog& m) {
            EXPECT_EQ(m.GetDlgItemText(IDC_MAIL_TO), "viewer");
            EXPECT_TRUE(ui::test::Type(m, IDC_MAIL_TEXT, "for you"));
            EXPECT_TRUE(ui::test::Click(m, ui::IDOK));
        });
        EXPECT_TRUE(ui::test::Click(d, IDC_SEND_MESSAGE));
        // Force Logout of the viewer's session.
        ASSERT_TRUE(SelectUser(d, "viewer"));
        Answer(true);
        EXPECT_TRUE(ui::test::Click(d, IDC_FORCE_LOGOUT));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"admin", "viewer"}));

    // A mail to everybody from the instant mail dialog with no addressee.
    CInstantPopupMailDlg all;
    router.On(IDD_INSTANT_POPUP_MAIL, [](ui::Dialog& m) {
        EXPECT_TRUE(ui::test::Type(m, IDC_MAIL_TEXT, "to all"));
        EXPECT_TRUE(ui::test::Click(m, ui::IDOK));
    });
    EXPECT_EQ(all.DoModal(), ui::IDOK);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"admin", "to everyone"}, {"admin", "for you"}, {"admin", kForcedLogoutMarker}, {"admin", "to all"}};
    EXPECT_TRUE(RunUntil([&] { return viewer.Mails().size() >= expected.size(); }, test::kFunctionWait,
                         "the viewer's mail"));
    EXPECT_EQ(viewer.Mails(), expected);
    EXPECT_TRUE(router.messages.empty()) << router.messages.front();
}

TEST_F(UserSessionsTest, AFailingServerTurnsTheSelfTimedRefreshOffWithoutABox)
{
    LogInServer();
    router.AcceptMessages();
    SetIniForCase("DIALOG", "DIALOGREFRESHTIME", "1");
    CUserOnlineListDlg dlg;
    bool onBefore = false, offAfter = false, refreshBack = false;
    router.On(IDD_USER_ONLINE_LIST, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Click(d, IDC_AUTO_REFRESH));
        onBefore = dlg.IsSelfTimedRefreshOn() && !d.GetDlgItem(IDC_REFRESH)->IsEnabled();
        ASSERT_EQ(server->Control("fault error the server is busy"), "ok");
        offAfter = RunUntil([&] { return !dlg.IsSelfTimedRefreshOn(); }, test::kFunctionWait,
                            "the failing refresh");
        refreshBack = d.GetDlgItem(IDC_REFRESH)->IsEnabled() && d.IsDlgButtonChecked(IDC_AUTO_REFRESH) == 0;
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(onBefore);
    EXPECT_TRUE(offAfter);
    EXPECT_TRUE(refreshBack);
    EXPECT_TRUE(router.messages.empty()) << router.messages.front();
}

TEST_F(UserSessionsTest, TheSelfTimedRefreshWaitsWhileTheListMenuIsOpen)
{
    LogInServer();
    router.AcceptMessages();
    SetIniForCase("DIALOG", "DIALOGREFRESHTIME", "1");
    test::OtherClient viewer(server->Port());
    CUserOnlineListDlg dlg;
    bool viewerWhileOpen = true, viewerAfter = false, stillOn = false;
    router.On(IDD_USER_ONLINE_LIST, [&](ui::Dialog& d) {
        ASSERT_TRUE(ui::test::Click(d, IDC_AUTO_REFRESH));
        // The person takes a while to choose: meanwhile a user logs on and
        // several periods pass; the rows under the menu stay as they were.
        ui::SetPopupMenuAnswerer([&](const ui::Menu&) {
            EXPECT_TRUE(viewer.LogOn("viewer", "viewer1"));
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (std::chrono::steady_clock::now() < until)
                ui::ProcessEvents(5);
            viewerWhileOpen = Listed(dlg, "viewer");
            return 0;
        });
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), 0, 0, /*right=*/true);
        ui::SetPopupMenuAnswerer({});
        // The timer went on: the next tick after the menu closed shows the session.
        viewerAfter = RunUntil([&] { return Listed(dlg, "viewer"); }, test::kFunctionWait,
                               "a refresh after the menu closed");
        stillOn = dlg.IsSelfTimedRefreshOn();
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(viewerWhileOpen);
    EXPECT_TRUE(viewerAfter);
    EXPECT_TRUE(stillOn);
    EXPECT_TRUE(router.messages.empty()) << router.messages.front();
}

TEST_F(UserSessionsTest, ASessionWhoseUserLeftTheDataStoreSortsFirst)
{
    LogInServer();
    router.AcceptMessages();
    test::OtherClient manager(server->Port());
    test::OtherClient viewer(server->Port());
    ASSERT_TRUE(manager.LogOn("manager", "manager1"));
    ASSERT_TRUE(viewer.LogOn("viewer", "viewer1"));
    // admin: Administrator at <Root>; manager: Manager in "North region";
    // viewer: User in "Central office A". The manager is deleted while listed.
    struct Case {
        int column;
        bool descending;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {0, false, {"manager", "admin", "viewer"}},
        {0, true, {"viewer", "admin", "manager"}},
        {1, false, {"manager", "admin", "viewer"}},
        {1, true, {"viewer", "admin", "manager"}},
        {2, false, {"manager", "admin", "viewer"}},
        {2, true, {"viewer", "admin", "manager"}},
    };
    CUserOnlineListDlg dlg;
    router.On(IDD_USER_ONLINE_LIST, [&](ui::Dialog& d) {
        ASSERT_EQ(dlg.Rows().size(), 3u);
        WithStore([](CDataStore& store) { ASSERT_EQ(store.DeleteUserByName("manager"), 0); });
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (const Case& c : cases) {
            const std::uint8_t direction = c.descending ? 2 : 1;
            // The header clicked (at least once: the list sorts again) until
            // it shows the direction of the case.
            int clicks = 0;
            do
                ui::test::ClickHeader(*list, c.column);
            while (++clicks < 3 && (dlg.GetSortColumn() != c.column || dlg.GetSortDirection() != direction));
            std::vector<std::string> names;
            for (const auto& cells : ui::test::ListCells(d, IDC_LIST))
                names.push_back(cells.at(1));
            EXPECT_EQ(names, c.names) << "column " << c.column << (c.descending ? " descending" : " ascending");
        }
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(router.messages.empty()) << router.messages.front();
}

} // namespace
} // namespace ovram
