// User administration in the running client, logged on to the server
// simulator: the operation log read page by page, the roles' rights saved
// and applied, and instant mail that refuses the forced-logout marker and
// reaches everybody.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/DataStore.h"
#include "core/PrivilegeFunctions.h"
#include "core/ThreadMutex.h"
#include "kit/KDialog.h"
#include "platform/Application.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/Users.h"
#include "server/users/OnlineUserDlgs.h"
#include "server/users/OperationLogDlgs.h"
#include "server/users/Register.h"
#include "server/users/UserAccessControlListDlg.h"
#include "server/users/UserAccountDlgs.h"
#include "core/Md5.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

// The cases share one log-on as the administrator, the server's data
// loaded again for each; a case that changes what the log-on read (the
// users, the roles' rights) or the settings has the next log on afresh.
class UserAdminTest : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    // The client as the program runs it: this thread is its main thread,
    // where mail windows open, and the mail window is its folder's.
    void LogInWithMail()
    {
        // The log-on comes first; after it the client is told that the calling thread is its main
        // one, and the user commands are registered. Cases that wait for a mail window start here
        // instead of with LogInServer.
        LogInServer();
        Client().SetMainThreadId(GetCurrentThreadId());
        RegisterUserCommands();
    }
};

// Fills the simulator with 12,000 entries, opens the list for one user and walks from the first
// page to the second and then to the tail. Half the entries belong to "viewer", so 6,000 records
// make six pages of 1,000.
TEST_F(UserAdminTest, TheOperationLogIsReadPageByPage)
{
    LogInServer();
    ASSERT_EQ(server->Control("userlog-fill 12000"), "ok");
    CUserOperationLogListDlg dlg;
    dlg.SetUserName("viewer"); // every other generated entry: 6,000
    // Page() describes the page on show and changes with each click, so each stage is copied into
    // a variable of its own and compared after the dialog has closed.
    ListPage first, next, last;
    std::string function, action, parameters;
    // The handler is registered before DoModal, which returns only when the dialog has ended. The
    // handler therefore does all the clicking and finishes with EndDialog.
    router.On(IDD_USER_OPERATION_LOG_LIST, [&](ui::Dialog& d) {
        first = dlg.Page();
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        function = list->GetItemText(0, 5);
        action = list->GetItemText(0, 6);
        parameters = list->GetItemText(0, 7);
        EXPECT_TRUE(ui::test::Click(d, IDC_PAGE_NEXT));
        next = dlg.Page();
        EXPECT_TRUE(ui::test::Click(d, IDC_PAGE_TAIL));
        last = dlg.Page();
        // Records() holds just the page on show, not all 6,000 entries, so its size has to match
        // the rows of the list view.
        EXPECT_EQ(static_cast<std::size_t>(list->GetItemCount()), dlg.Records().size());
        EXPECT_FALSE(d.GetDlgItem(IDC_PAGE_NEXT)->IsEnabled()) << "the last page has no next";
        EXPECT_TRUE(d.GetDlgItem(IDC_PAGE_PREV)->IsEnabled());
        ui::test::SaveWindowPng(d, test::PicturePath("user-operation-log.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(first.total, 6000);
    EXPECT_EQ(first.first, 1);
    EXPECT_EQ(first.last, 1000);
    EXPECT_EQ(next.first, 1001);
    EXPECT_EQ(next.last, 2000);
    // The tail starts after five full pages: 5 * 1,000 + 1 = 5001, and it ends with the total,
    // 6000.
    EXPECT_EQ(last.first, 5001);
    EXPECT_EQ(last.last, 6000);
    EXPECT_EQ(function, "NE");
    EXPECT_EQ(action, "Modify");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the rest of the generated text open.
    EXPECT_EQ(parameters.rfind("entry ", 0), 0u) << parameters;
}

// The editor as delivered (data/Ovram.ini): a row for every function the
// client checks that the editor's sixty items can reach, and none for an
// index nothing checks.
TEST_F(UserAdminTest, TheDeliveredAccessItemsCoverEveryCheckedFunction)
{
    LogInServer();
    // Indexes 0 to 59 are the ones sixty items can reach. Collecting them in a set makes the order
    // of the table and repeated indexes irrelevant.
    std::set<int> expected;
    for (const PrivilegeFunctionInfo& f : kPrivilegeFunctions)
        if (PrivilegeIndex(f.function) < 60)
            expected.insert(PrivilegeIndex(f.function));
    std::set<int> listed;
    std::vector<std::string> unnamed;
    CUserAccessControlListDlg dlg;
    router.On(IDD_USER_ACCESS_CONTROL, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row) {
            // The row's item data carries the function index, which stays with the row whatever
            // its position or name, so it can be compared directly with PrivilegeIndex.
            listed.insert(static_cast<int>(list->GetItemData(row)));
            // A row with no name would still pass the comparison of indexes, so such rows are
            // gathered separately and must come to none.
            if (list->GetItemText(row, 0).empty())
                unnamed.push_back(std::to_string(row));
        }
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // Equality checks both directions: a checked function without a row fails, and so does a row
    // whose index no function uses.
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(unnamed.empty());
}

// Edits one row in the dialog, saves, and waits until the store holds the new string. A role's
// rights are a string with one letter per function index, so the row of ITEM4 has to turn up as
// the letter at position 3.
TEST_F(UserAdminTest, SavedRightsComeBackAsTheRolesPrivilegeStrings)
{
    LogInServer();
    // The settings and the roles' rights change.
    LogOnAfreshNextCase();
    // Only these two items (the delivered names taken out); ITEM3 is absent:
    // the row of ITEM4 edits function index 3.
    for (int n = 1; n <= 60; ++n)
        SetIni("ACL", ("ITEM" + std::to_string(n)).c_str(), "");
    SetIni("ACL", "ITEM1", "Locations");
    SetIni("ACL", "ITEM4", "NEs");
    std::string managerBefore;
    // The string of role 1 is kept from before the edit, to show afterwards that saving another
    // role left it alone. A role without a string counts as empty.
    WithStore([&](CDataStore& s) { managerBefore = s.Privileges().GetPrivilegeString(1).value_or(""); });
    CUserAccessControlListDlg dlg;
    int rows = 0;
    std::string shown;
    std::vector<std::string> orders;
    router.On(IDD_USER_ACCESS_CONTROL, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        rows = list->GetItemCount();
        // The header sorts the items, one way and then the other.
        for (int click = 0; click < 2; ++click) {
            // Each click on the header turns the order round. The first two rows are noted after
            // each click, and the two notes are compared only once both are in.
            ui::test::ClickHeader(*list, 0);
            orders.push_back(list->GetItemText(0, 0) + "," + list->GetItemText(1, 0));
        }
        // After the sorting, the position of a row says nothing about its item, so the row is
        // looked up by name. The -1 remains if it is missing, and the check below then fails.
        int nes = -1;
        for (int row = 0; row < rows; ++row)
            if (list->GetItemText(row, 0) == "NEs")
                nes = row;
        ASSERT_GE(nes, 0);
        // No role is picked here, so the edit applies to the one the editor opens with; the checks
        // after the dialog expect that to be role 2.
        EXPECT_TRUE(ui::test::ClickRow(d, IDC_LIST, nes));
        EXPECT_FALSE(d.GetDlgItem(IDC_ACL_SAVE)->IsEnabled()) << "nothing changed yet";
        // Each box names the actions its letter allows.
        EXPECT_EQ(d.GetDlgItem(IDC_ACCESS_QUERY)->GetToolTip(), "Query, List, Refresh, Verify");
        EXPECT_EQ(d.GetDlgItem(IDC_ACCESS_ALL)->GetToolTip(),
                  "[Query], [Modify], [Create], [Delete], Send, Reply, Reset, Restore");
        // The rights build on one another: ticking Delete also ticks Query, Modify and Create,
        // which is why the row then reads "q + m + c + d" although only one box was clicked.
        EXPECT_TRUE(ui::test::Click(d, IDC_ACCESS_DELETE));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_ACCESS_CREATE), 1) << "Delete sets the boxes below it";
        shown = list->GetItemText(nes, 1);
        ui::test::SaveWindowPng(d, test::PicturePath("user-access-control.png"));
        // The answer has to be ready before the click, because the question about saving comes up
        // while Click is still running.
        Answer(true);
        EXPECT_TRUE(ui::test::Click(d, IDC_ACL_SAVE));
    });
    // The handler never ends the dialog itself. IDOK can therefore only come from Save, which
    // closes the editor once the write has gone through.
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(rows, 2);
    // Sorting the two notes makes the check independent of which direction the first click gives;
    // it only requires that both orders appeared.
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (std::vector<std::string>{"Locations,NEs", "NEs,Locations"}));
    EXPECT_EQ(shown, "q + m + c + d");
    std::string user, manager;
    // The dialog's return does not mean the store has the new rights yet, so the string is read
    // again on each pass until the letter shows or the wait runs out.
    EXPECT_TRUE(RunUntil(
        [&] {
            WithStore([&](CDataStore& s) { user = s.Privileges().GetPrivilegeString(2).value_or(""); });
            // The length is tested first, since the string may still be empty or short, and index
            // 3 must exist before it is read. The strongest of the ticked rights, 'd', is the
            // letter stored.
            return user.size() > 3 && user[3] == 'd';
        },
        test::kFunctionWait, "the saved privilege strings"))
        << user;
    WithStore([&](CDataStore& s) {
        manager = s.Privileges().GetPrivilegeString(1).value_or("");
        // The client's own checks follow the announced strings.
        EXPECT_TRUE(s.MayUse(2, PrivilegeFunction::Nes, access::kDelete));
    });
    EXPECT_EQ(manager, managerBefore) << "only the chosen role changes";
    EXPECT_EQ(user[0], 'q') << "a row not edited keeps its letter";
}

// Rights the log-on could not read are blanks, no role's rights: the editor
// says so at open, and its Save writes nothing over the server's rights
// (blanks would take every role's rights away, the Administrator's too).
TEST_F(UserAdminTest, TheRightsEditorWritesOnlyRightsItRead)
{
    // The log-on fills the store with the rights; they are then cleared on purpose, which leaves
    // the client in the state of one that never got them.
    LogInServer();
    LogOnAfreshNextCase();
    WithStore([](CDataStore& store) { store.Privileges().Clear(); });
    // The warning at open is a message box. It is accepted automatically and its text is kept in
    // router.messages, where the last check of this case counts it.
    router.AcceptMessages();
    std::string hintAfterSave;
    router.On(IDD_USER_ACCESS_CONTROL, [&](ui::Dialog& d) {
        auto& dlg = dynamic_cast<CKDialog&>(d);
        // The simulator's record of requests is emptied only now, with the dialog already open, so
        // that whatever it lists later was caused by the clicks below.
        ASSERT_EQ(server->Control("requests-clear"), "ok");
        EXPECT_TRUE(ui::test::ClickRow(d, IDC_LIST, 0));
        EXPECT_TRUE(ui::test::Click(d, IDC_ACCESS_QUERY));
        EXPECT_TRUE(ui::test::Click(d, IDC_ACL_SAVE));
        hintAfterSave = dlg.GetHintText();
        // With nothing recorded the reply is the bare "ok"; a request sent by Save would make it
        // longer and fail the comparison.
        EXPECT_EQ(server->Control("requests"), "ok") << "nothing written";
        // A refused Save leaves the dialog open, and DoModal would then not return. The test
        // guards against ending a dialog that has already ended.
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    CUserAccessControlListDlg dlg;
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    // IDCANCEL alone would also fit a dialog that closed before the handler ran. No handler left
    // pending shows that the clicks above really took place.
    EXPECT_EQ(router.Pending(IDD_USER_ACCESS_CONTROL), 0u) << "the dialog did not open";
    EXPECT_EQ(hintAfterSave, ui::LoadString(IDS_ERR_NOT_READ));
    // Said once, at open; no question before a write refused anyway.
    EXPECT_EQ(router.messages, std::vector<std::string>{ui::LoadString(IDS_ERR_RIGHTS_NOT_READ)});
}

// Sends are tried from the dialog twice, first with the reserved text and then with a normal one.
// The normal mail comes back to the sender, and its reply window is opened to check the quoting.
TEST_F(UserAdminTest, InstantMailRefusesTheMarkerAndReachesEverybody)
{
    LogInWithMail();
    CInstantPopupMailDlg dlg;
    dlg.SetTarget("");
    std::string refusal;
    router.On(IDD_INSTANT_POPUP_MAIL, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Type(d, IDC_MAIL_TEXT, kForcedLogoutMarker));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        refusal = static_cast<CKDialog&>(d).GetHintText();
        // The refusal shows as a hint and keeps the dialog open, so it has to be cancelled by
        // hand, and DoModal returns IDCANCEL.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_TRUE(ui::test::Click(d, ui::IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(refusal, "Reserved data");

    CInstantPopupMailDlg hello;
    router.On(IDD_INSTANT_POPUP_MAIL, [&](ui::Dialog& d) {
        // The blanks around the text are there on purpose: the mail that arrives must read "lunch
        // at noon", without them.
        EXPECT_TRUE(ui::test::Type(d, IDC_MAIL_TEXT, "  lunch at noon  "));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_EQ(hello.DoModal(), ui::IDOK);
    // A mail to everybody reaches its sender too, in a window of its own.
    ASSERT_TRUE(RunUntil([] { return !CIncomingMailDlg::OpenMails().empty(); }, test::kFunctionWait,
                         "the mail's window"));
    CIncomingMailDlg* mail = CIncomingMailDlg::OpenMails().front();
    EXPECT_EQ(mail->GetDlgItemText(IDC_MAIL_FROM), "admin");
    EXPECT_EQ(mail->GetDlgItemText(IDC_MAIL_TEXT), "lunch at noon");
    std::string quoted;
    // The reply dialog opens while the click on Reply is running, so its handler must be in place
    // before that click.
    router.On(IDD_INSTANT_POPUP_MAIL, [&](ui::Dialog& d) {
        quoted = d.GetDlgItemText(IDC_MAIL_TEXT);
        EXPECT_EQ(d.GetDlgItemText(IDC_MAIL_TO), "admin");
        EXPECT_TRUE(ui::test::Click(d, ui::IDCANCEL));
    });
    EXPECT_TRUE(ui::test::Click(*mail, IDC_MAIL_REPLY));
    // The function itself puts CR LF after each line, which is what the mail carries. The text
    // read back from the edit is compared separately below.
    EXPECT_EQ(CIncomingMailDlg::QuotedReply("lunch at noon"),
              "===== Original Mail =====\r\nlunch at noon\r\n========= Reply =========\r\n");
    // The edit shows each CR LF as a line break.
    EXPECT_EQ(quoted, "===== Original Mail =====\nlunch at noon\n========= Reply =========\n");
    // Nothing here closes the incoming mail's window; replying to it does. The window goes only
    // when events run, so the case waits until the list of open mails is empty and leaves none to
    // the next case.
    EXPECT_TRUE(RunUntil([] { return CIncomingMailDlg::OpenMails().empty(); }, test::kFunctionWait,
                         "the mail window's release"));
}

// The simulator delivers the marker as a mail from "viewer", past the check in the sending dialog.
// The receiving client has to judge the sender: this one may not force logouts, so the text is
// shown like any other mail and the session goes on.
TEST_F(UserAdminTest, TheMarkerFromAUserWhoMayNotForceLogoutsIsMail)
{
    LogInWithMail();
    // The control line names the sender, then the receiver, and takes the rest as the text of the
    // mail.
    ASSERT_EQ(server->Control(std::string("notify-mail-from viewer admin ") + kForcedLogoutMarker), "ok");
    ASSERT_TRUE(RunUntil([] { return !CIncomingMailDlg::OpenMails().empty(); }, test::kFunctionWait,
                         "the mail's window"));
    EXPECT_EQ(CIncomingMailDlg::OpenMails().front()->GetDlgItemText(IDC_MAIL_TEXT), kForcedLogoutMarker);
    EXPECT_EQ(CIncomingMailDlg::OpenMails().front()->GetDlgItemText(IDC_MAIL_FROM), "viewer");
    ui::test::Click(*CIncomingMailDlg::OpenMails().front(), ui::IDCANCEL);
    EXPECT_TRUE(RunUntil([] { return CIncomingMailDlg::OpenMails().empty(); }, test::kFunctionWait,
                         "the mail window's release"));
}

// A mail that comes while a modal list is open is shown in front of the
// list, taking input, and stays when the list closes.
TEST_F(UserAdminTest, AMailThatComesDuringAModalListIsShownAboveItAndOutlivesIt)
{
    LogInWithMail();
    CUserOnlineListDlg list;
    // The starting values are the failing ones, so a handler that never ran cannot pass the two
    // checks after the dialog.
    bool blocked = true, shown = false;
    router.On(IDD_USER_ONLINE_LIST, [&](ui::Dialog& d) {
        EXPECT_EQ(server->Control("notify-mail-from viewer admin meeting moved"), "ok");
        // RunUntil keeps events running inside the handler, so the mail arrives and opens its
        // window while the list is still modal.
        ASSERT_TRUE(RunUntil([] { return !CIncomingMailDlg::OpenMails().empty(); }, test::kFunctionWait,
                             "the mail's window"));
        CIncomingMailDlg* mail = CIncomingMailDlg::OpenMails().front();
        // Both states are taken before the list ends, because once it has closed there is no modal
        // window left that could block the mail.
        blocked = ui::test::IsBlockedByModal(*mail);
        shown = mail->IsVisible();
        d.EndDialog(ui::IDCANCEL);
    });
    list.DoModal();
    EXPECT_FALSE(blocked) << "the mail lay behind the list, out of reach";
    EXPECT_TRUE(shown);
    ui::ProcessEvents(20); // the list's window is deleted
    // The mail is fetched anew instead of reusing the handler's pointer, since the question is
    // whether the window survived. The count comes first, as front() on an empty list is not
    // allowed.
    ASSERT_EQ(CIncomingMailDlg::OpenMails().size(), 1u);
    CIncomingMailDlg* mail = CIncomingMailDlg::OpenMails().front();
    ASSERT_TRUE(mail->Exists()) << "the mail went with the list";
    EXPECT_TRUE(mail->IsVisible());
    EXPECT_EQ(mail->GetDlgItemText(IDC_MAIL_TEXT), "meeting moved");
    ui::test::Click(*mail, ui::IDCANCEL);
    EXPECT_TRUE(RunUntil([] { return CIncomingMailDlg::OpenMails().empty(); }, test::kFunctionWait,
                         "the mail window's release"));
}

// An MD5 sum is 32 hexadecimal digits long; the records carry only the first ten, so the expected
// values are cut the same way.
std::string Digest10(const std::string& password) { return Md5Hex(password).substr(0, 10); }

// Runs the account dialog once for each row and compares the digest in the record it sent. An
// untouched password box sends the stored digest back unchanged, and anything typed is digested
// first, even a text that looks like the stored digest.
TEST_F(UserAdminTest, APasswordIsSentAsTypedOrTheStoredDigestGoesBack)
{
    LogInServer();
    std::string stored;
    // The digest is copied out while the store is held, as the record belongs to the store.
    // "viewer" must exist, because the pointer is used without a test.
    WithStore([&](CDataStore& s) { stored = s.FindUser("viewer")->password; });
    // The row that leaves the password alone comes first, while the account still has the digest
    // read above; later rows send others. Two rows point into the text of `stored`, so it must not
    // change while the table is in use.
    const struct {
        const char* what;
        const char* password;     // null: not touched
        const char* verification;
        bool sent;
        std::string digest;
        const char* refusal;
    } cases[] = {
        {"untouched", nullptr, nullptr, true, stored, ""},
        {"a typo in the verification", "abc", "abd", false, "", "Data inconsistent"},
        {"a blank inside", "a b", "a b", false, "", "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'"},
        {"the stored digest typed as a password", stored.c_str(), stored.c_str(), true, Digest10(stored), ""},
        {"a new password", "s3cret", "s3cret", true, Digest10("s3cret"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CUserDataSettingDlg dlg;
        dlg.SetAccessMode(kAccessModify);
        dlg.SetUserName("viewer");
        std::string hint;
        router.On(IDD_USER_DATA_SETTING, [&](ui::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_USER_PASSWORD), "") << "the digest is never shown";
            // A null password means that neither box is touched, which differs from typing an
            // empty text.
            if (c.password != nullptr) {
                EXPECT_TRUE(ui::test::Type(d, IDC_USER_PASSWORD, c.password));
                EXPECT_TRUE(ui::test::Type(d, IDC_USER_VERIFICATION, c.verification));
            }
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            hint = static_cast<CKDialog&>(d).GetHintText();
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        // An accepted password ends the dialog with IDOK by itself. After a refusal it is still
        // open and the handler ends it with IDCANCEL, so the result tells the two apart.
        EXPECT_EQ(dlg.DoModal(), c.sent ? ui::IDOK : ui::IDCANCEL);
        EXPECT_EQ(hint, c.refusal);
        if (c.sent) {
            EXPECT_EQ(std::string(dlg.SentRecord().digest), c.digest);
        }
    }
}

// Logged on as the manager, the case opens three accounts. The administrator's is refused at once,
// a plain user's offers only the user role, and his own offers the manager and user roles but not
// the administrator's.
TEST_F(UserAdminTest, AManagerOpensOnlyWhomHeOutranksAndHimselfWithTheRolesHeMayGive)
{
    LogInServerAs("manager", "manager1", test::SourcePath("tools/server_sim/network.dat"));
    router.AcceptMessages();
    const struct {
        const char* user;
        bool opens;
        bool admin, manager, userRole; // role radios enabled
    } cases[] = {
        {"admin", false, false, false, false},
        {"viewer", true, false, false, true},
        {"manager", true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        CUserDataSettingDlg dlg;
        dlg.SetAccessMode(kAccessModify);
        dlg.SetUserName(c.user);
        bool admin = false, manager = false, user = false;
        if (!c.opens) {
            // Refused at open: the dialog closes before anybody could act in it.
            router.messages.clear();
            EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
            // The messages were cleared just before, so the whole list must be this one refusal,
            // with nothing left over from an earlier row.
            EXPECT_EQ(router.messages, std::vector<std::string>{"No privilege"});
            continue;
        }
        router.On(IDD_USER_DATA_SETTING, [&](ui::Dialog& d) {
            admin = d.GetDlgItem(IDC_ROLE_ADMINISTRATOR)->IsEnabled();
            manager = d.GetDlgItem(IDC_ROLE_MANAGER)->IsEnabled();
            user = d.GetDlgItem(IDC_ROLE_USER)->IsEnabled();
            ui::test::SaveWindowPng(d, test::PicturePath(std::string("user-data-") + c.user + ".png"));
            d.EndDialog(ui::IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(admin, c.admin);
        EXPECT_EQ(manager, c.manager);
        EXPECT_EQ(user, c.userRole);
    }
}

// The manager's scope is the North region (1), holding Central office A (2)
// and B (3). The scopes he may give, to himself or to a new user, lie
// inside it: "<Root>" is not offered, and one slipped into the list is
// refused before anything is sent. The simulator applies what he may do,
// as the server does, and the store follows its notification.
TEST_F(UserAdminTest, AScopedManagerGivesOnlyScopesInsideHisOwn)
{
    LogInServerAs("manager", "manager1", test::SourcePath("tools/server_sim/network.dat"));
    LogOnAfreshNextCase();
    // Each function gets the letter 'm', and the accounts function alone is raised to 'c'.
    // Creating includes modifying, so both the changed and the added accounts of the table are
    // within his rights.
    std::string rights(127, 'm');
    rights[PrivilegeIndex(PrivilegeFunction::UserAccounts)] = 'c';
    SetRightsForCase(1, rights);
    const std::vector<std::string> offered{"North region", "Central office A", "Central office B"};
    // The position counts in the offered list: 2 is "Central office B", so the new account must
    // end with scope 3, and 0 is "North region", scope 1. Rows with "<Root>" slipped in stop
    // before the scope is compared.
    const struct {
        const char* name;
        std::uint8_t mode;
        const char* user;
        int location;          // position in the list chosen
        bool slipRootIn;       // "<Root>" put into the list and chosen
        std::uint32_t scope;   // the scope the store holds afterwards
    } cases[] = {
        {"his own account", kAccessModify, "manager", 0, false, 1},
        {"his own account, <Root> slipped in", kAccessModify, "manager", 0, true, 1},
        {"a new account", kAccessAdd, "nora", 2, false, 3},
        {"a new account, <Root> slipped in", kAccessAdd, "otto", 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the difference matters, because the log-on and earlier rows have already sent
        // requests.
        const std::size_t requestsBefore = server->Requests().size();
        CUserDataSettingDlg dlg;
        dlg.SetAccessMode(c.mode);
        if (c.mode == kAccessAdd)
            dlg.SetLocationId(1);
        else
            dlg.SetUserName(c.user);
        std::vector<std::string> listed;
        std::string hint;
        router.On(IDD_USER_DATA_SETTING, [&](ui::Dialog& d) {
            // The choices are noted before anything is added to the list, so they show what the
            // dialog itself offered.
            auto* combo = d.Item<ui::ComboBox>(IDC_USER_LOCATION);
            for (int i = 0; i < combo->GetCount(); ++i)
                listed.push_back(combo->GetLBText(i));
            if (c.mode == kAccessAdd) {
                EXPECT_TRUE(ui::test::Type(d, IDC_USER_NAME, c.user));
                EXPECT_TRUE(ui::test::Type(d, IDC_USER_PASSWORD, "pw1"));
                EXPECT_TRUE(ui::test::Type(d, IDC_USER_VERIFICATION, "pw1"));
            }
            // The full name marks the change. The manager's scope is 1 before and after, so the
            // scope alone could not tell whether the store had already taken the update.
            EXPECT_TRUE(ui::test::Type(d, IDC_USER_FULL_NAME, std::string("Changed ") + c.user));
            if (c.slipRootIn) {
                // AddString returns the position of the new entry, which is then given item data 0
                // and selected directly. This puts a choice into the dialog that its own filling
                // of the list left out.
                const int at = combo->AddString("<Root>");
                (void)combo->SetItemData(at, 0);
                (void)combo->SetCurSel(at);
            } else {
                EXPECT_TRUE(ui::test::Choose(d, IDC_USER_LOCATION, c.location));
            }
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            hint = static_cast<CKDialog&>(d).GetHintText();
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        const int result = dlg.DoModal();
        EXPECT_EQ(listed, offered);
        if (c.slipRootIn) {
            EXPECT_EQ(result, ui::IDCANCEL);
            EXPECT_EQ(hint, "No privilege");
            // An unchanged count proves that the client itself refused the scope; a refusal by the
            // server would have needed a request.
            EXPECT_EQ(server->Requests().size(), requestsBefore) << "a scope outside his own was sent";
            continue;
        }
        ASSERT_EQ(result, ui::IDOK) << hint;
        // No row expects 99, so a record that never turned up cannot pass for a right scope.
        std::uint32_t scope = 99;
        std::string fullName;
        EXPECT_TRUE(RunUntil([&] {
            WithStore([&](CDataStore& s) {
                // A new account is not in the store until its announcement arrives, so a null
                // result just means another round of waiting.
                if (const CUserRecord* u = s.FindUser(c.user)) {
                    scope = u->locationScope;
                    fullName = u->fullName;
                }
            });
            return fullName == std::string("Changed ") + c.user;
        }, test::kFunctionWait, "the store to take the account change"));
        EXPECT_EQ(scope, c.scope);
    }
}

// Tries the delete button on the logged-on administrator's own row and then on another user's, all
// in one opening of the list. The refused row must still be there afterwards, and the other must
// leave both the list and, later, the store.
TEST_F(UserAdminTest, DeletingOnesOwnAccountIsRefusedAndAnotherGoesFromTheList)
{
    LogInServer();
    // The client's users lose one.
    LogOnAfreshNextCase();
    CUserListDlg dlg;
    std::string selfHint, doneHint;
    std::vector<std::string> before, after;
    // Reads the names from the dialog's own rows, whereas the names after the deletion are taken
    // from the list view, so both sides are looked at.
    const auto names = [&] {
        std::vector<std::string> n;
        for (const auto& row : dlg.Rows())
            n.push_back(row.name);
        return n;
    };
    // The name stands in column 1. A name that is not listed gives false, and the assertion at the
    // call then stops the handler.
    const auto select = [](ui::Dialog& d, const std::string& name) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 1) == name)
                return ui::test::ClickRow(d, IDC_LIST, row);
        return false;
    };
    router.On(IDD_USER_LIST, [&](ui::Dialog& d) {
        before = names();
        EXPECT_FALSE(d.GetDlgItem(IDC_DELETE)->IsEnabled()) << "no row selected";
        ASSERT_TRUE(select(d, "admin"));
        // A yes is prepared for his own account too, so a refusal here cannot be the effect of a
        // declined question.
        Answer(true);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        selfHint = static_cast<CKDialog&>(d).GetHintText();
        ASSERT_TRUE(select(d, "viewer"));
        Answer(true);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        doneHint = static_cast<CKDialog&>(d).GetHintText();
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            after.push_back(list->GetItemText(row, 1));
        ui::test::SaveWindowPng(d, test::PicturePath("user-list.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(before, (std::vector<std::string>{"admin", "manager", "viewer"}));
    EXPECT_EQ(selfHint, "Data in use");
    EXPECT_EQ(doneHint, "Complete deleting file");
    EXPECT_EQ(after, (std::vector<std::string>{"admin", "manager"}));
    // The list drops the row at once, but the client's store follows the server's announcement, so
    // its loss of the user is waited for separately.
    EXPECT_TRUE(RunUntil([&] {
        bool gone = false;
        WithStore([&](CDataStore& s) { gone = s.FindUser("viewer") == nullptr; });
        return gone;
    }, test::kFunctionWait, "the deletion's announcement"));
}

// One opening of the criteria is used twice: first with dates the wrong way round, which is
// refused, then without dates, which opens the list. Of the 30 generated entries every other one
// is the viewer's, so 15 are found.
TEST_F(UserAdminTest, TheCriteriaRefuseAnEndBeforeTheStartAndOpenTheListWithTheChosenUser)
{
    LogInServer();
    ASSERT_EQ(server->Control("userlog-fill 30"), "ok");
    CUserOperationLogCriteriaDlg dlg;
    dlg.SetUserName("viewer");
    std::string operatorShown, refusal;
    ListPage listed;
    std::size_t rows = 0;
    router.On(IDD_USER_OPERATION_LOG_CRITERIA, [&](ui::Dialog& d) {
        auto* op = d.Item<ui::ComboBox>(IDC_LOG_OPERATOR);
        operatorShown = op->GetLBText(op->GetCurSel());
        // The start is set one day after the end, 2 January against 1 January 2030, the smallest
        // step the date boxes allow.
        d.Item<ui::DateTimeControl>(IDC_LOG_FROM_DATE)->SetTime({2030, 1, 2, 0, 0, 0});
        d.Item<ui::DateTimeControl>(IDC_LOG_TO_DATE)->SetTime({2030, 1, 1, 0, 0, 0});
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        refusal = static_cast<CKDialog&>(d).GetHintText();
        // Without bounds every entry of the operator is asked for.
        EXPECT_TRUE(ui::test::Click(d, IDC_LOG_FROM_ON));
        EXPECT_TRUE(ui::test::Click(d, IDC_LOG_TO_ON));
        EXPECT_FALSE(d.GetDlgItem(IDC_LOG_FROM_DATE)->IsEnabled());
        // This handler is registered inside the other one, ahead of the click on OK that opens the
        // list on top of the criteria.
        router.On(IDD_USER_OPERATION_LOG_LIST, [&](ui::Dialog& list) {
            auto& l = static_cast<CUserOperationLogListDlg&>(list);
            listed = l.Page();
            rows = l.Records().size();
            list.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_FALSE(d.IsEnded()) << "the criteria stay open to ask again";
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(operatorShown, "viewer");
    EXPECT_EQ(refusal, "Start value shouldn't be greater than Stop value");
    // Fifteen entries fit on one page, so the page runs from 1 to 15 and holds every record found.
    EXPECT_EQ(listed.total, 15);
    EXPECT_EQ(listed.first, 1);
    EXPECT_EQ(listed.last, 15);
    EXPECT_EQ(rows, 15u);
}

// The frame's member commands open the member selected in the location
// tree: shown, edited, or a new one in the selected location; the operation
// log's criteria start at that member.
TEST_F(UserAdminTest, TheMemberCommandsOpenTheSelectedMember)
{
    LogInServer();
    // Without this the frame would not know the commands sent below, and the assertion on
    // SendCommand would fail.
    RegisterUserCommands();
    // The new account starts with an empty name and takes over the selected location 2. The log's
    // criteria take the user's name but no location, hence the 0.
    const struct {
        int command;
        int templateId;
        std::uint8_t mode;
        const char* name;  // the user name edit, or the operator combo
        int location;      // the location handed over
    } cases[] = {
        {ID_SHOW_MEMBER, IDD_USER_DATA_SETTING, kAccessShow, "viewer", 0},
        {ID_EDIT_MEMBER, IDD_USER_DATA_SETTING, kAccessModify, "viewer", 0},
        {ID_ADD_MEMBER, IDD_USER_DATA_SETTING, kAccessAdd, "", 2},
        {ID_USER_OPERATION_LOG, IDD_USER_OPERATION_LOG_CRITERIA, kAccessShow, "viewer", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The member "viewer" of location 2 selected, as the location tree
        // hands its selection to the frame.
        frame->SetSelectedLocation(2);
        frame->SetUserName("viewer");
        // These starting values match no row, so a command that opens nothing, or the wrong
        // dialog, fails the comparisons.
        int mode = -1;
        int location = -1;
        std::string name = "<not opened>";
        router.On(c.templateId, [&](ui::Dialog& d) {
            auto& dialog = static_cast<CKDialog&>(d);
            mode = dialog.GetAccessMode();
            location = dialog.GetLocationId();
            if (c.templateId == IDD_USER_DATA_SETTING) {
                name = d.GetDlgItemText(IDC_USER_NAME);
            } else {
                auto* op = d.Item<ui::ComboBox>(IDC_LOG_OPERATOR);
                name = op->GetLBText(op->GetCurSel());
            }
            d.EndDialog(ui::IDCANCEL);
        });
        // The dialog runs inside this call, and its handler has filled in name, mode and location
        // by the time it returns.
        ASSERT_TRUE(frame->SendCommand(c.command, ui::CMD_MENU));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(mode, c.mode);
        // For showing and editing, the location column of the table is not used: the account is
        // found by its name.
        if (c.command != ID_SHOW_MEMBER && c.command != ID_EDIT_MEMBER) {
            EXPECT_EQ(location, c.location);
        }
    }
}

} // namespace
} // namespace ovram
