// Two clients logged on to one server simulator: the running client (an
// Administrator) and a second, bare driver logged on as another user. The
// online list shows both sessions; mail reaches the one named or everybody;
// a forced logout goes to the named user only; a self-timed refresh that
// fails turns itself off without a box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ManagerApp.h"
#include "comm/EmsNetDrv.h"
#include "core/DataStore.h"
#include "core/wire/TableCodes.h"
#include "core/wire/records/LogonRecords.h"
#include "platform/TestDriver.h"
#include "res/ids/Users.h"
#include "server/users/OnlineUserDlgs.h"
#include "tests/app/ClientFixture.h"
#include "tests/comm/SimHarness.h"

namespace ovram {
namespace {

class UserSessionsTest : public test::ClientFixture {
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
        // Send Msg to the selected user, then to everybody.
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
        {"admin", "for you"}, {"admin", kForcedLogoutMarker}, {"admin", "to all"}};
    EXPECT_TRUE(RunUntil([&] { return viewer.Mails().size() >= expected.size(); }, std::chrono::seconds(10),
                         "the viewer's mail"));
    EXPECT_EQ(viewer.Mails(), expected);
    EXPECT_TRUE(router.messages.empty()) << router.messages.front();
}

TEST_F(UserSessionsTest, AFailingServerTurnsTheSelfTimedRefreshOffWithoutABox)
{
    LogInServer();
    router.AcceptMessages();
    SetIni("DIALOG", "DIALOGREFRESHTIME", "1");
    CUserOnlineListDlg dlg;
    bool onBefore = false, offAfter = false, refreshBack = false;
    router.On(IDD_USER_ONLINE_LIST, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Click(d, IDC_AUTO_REFRESH));
        onBefore = dlg.IsSelfTimedRefreshOn() && !d.GetDlgItem(IDC_REFRESH)->IsEnabled();
        ASSERT_EQ(server->Control("fault error the server is busy"), "ok");
        offAfter = RunUntil([&] { return !dlg.IsSelfTimedRefreshOn(); }, std::chrono::seconds(20),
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

} // namespace
} // namespace ovram
