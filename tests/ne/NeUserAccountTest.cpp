// The NE's login accounts: how the built-in account is kept from deletion
// and role changes, what an add and a modify send, and that the passwords
// are checked before anything goes out.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/TextFields.h"
#include "core/wire/layouts/CommandRecords.h"
#include "ne/NeUserAccountDlgs.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeAccounts.h"
#include "tests/ne/NeDlgFixture.h"

namespace ovram {
namespace {

using test::ByteImage;
using test::ModalRouter;

// Runs the account list and its setting dialog against three canned accounts and checks button
// states, cell colours and the bytes sent. The tests register handlers on the fixture's shared
// router, then open the list or the setting dialog; a handler plays the user, copies what it sees
// into captured locals and ends the dialog. A subclass of the list exposes its drawing and menu
// state. Adds, modifies and deletes are told apart by table and operation in the driver's record
// of requests, and their records are compared byte for byte.
NeUserAccountRecord Account(const char* name, std::uint32_t role, std::uint32_t state, const char* password = "secret")
{
    NeUserAccountRecord r{};
    std::strncpy(r.userName, name, sizeof r.userName - 1);
    std::strncpy(r.password, password, sizeof r.password - 1);
    r.level = role;
    r.rowState = state;
    return r;
}

// The list with its cell colours open to the test.
class ProbedList : public CNeUserAccountListDlg {
public:
    // Calls the list's drawing hook directly for the name column. The text colour goes in as 0, so
    // 0 comes back both for black and for a row the hook leaves alone; the two side colours are
    // needed by the call and then dropped.
    ui::Color TextColour(int row)
    {
        ui::Color text = 0, left = 0xFFFFFF, right = 0xFFFFFF;
        OnCustomDrawCell(row, 1, text, left, right, IDC_LIST);
        return text;
    }
    // The list's commands its menu greys now.
    std::vector<int> Greyed() const
    {
        std::vector<int> greyed;
        for (const int id : {ID_MODIFY, ID_ADD, ID_DELETE})
            if (!IsListCommandOn(id))
                greyed.push_back(id);
        return greyed;
    }
};

class NeUserAccounts : public test::NeDialogFixture {
protected:
    void SetUp() override
    {
        test::NeDialogFixture::SetUp();
        // "Admin" differs from the built-in name in case alone, and "guest" has row state 2, which
        // the list shows as disabled. Level 2 is Administrator and 1 is Guest.
        drv.Answer(kTableNeAccounts, kEmsQuery,
                   std::vector<NeUserAccountRecord>{Account("admin", 2, 1), Account("Admin", 1, 1),
                                                    Account("guest", 1, 2)});
    }

    // The list of NE-7 in a mode with an action on it; the rows' cells after.
    std::vector<std::vector<std::string>> RunList(std::uint8_t mode, const std::function<void(ProbedList&)>& action)
    {
        std::vector<std::vector<std::string>> cells;
        ProbedList dlg;
        router.On(IDD_NE_USER_ACCOUNT_LIST, [&](ui::Dialog& d) {
            test::Pump();
            // The action gets the list by its own type rather than the handler's plain dialog, so
            // it can use the probes; both are the same object.
            action(dlg);
            cells = ui::test::ListCells(d, IDC_LIST);
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.SetNeEntity(7);
        dlg.SetAccessMode(mode);
        dlg.DoModal();
        return cells;
    }

    // One router per case: each router arms a hook for the next modal
    // dialog, so a second one would hand the list a hook without its action.
    ModalRouter router;
};

TEST_F(NeUserAccounts, OnlyTheExactBuiltInNameIsRedAndUndeletable)
{
    struct Seen {
        bool modify, del;
        ui::Color colour;
        std::vector<int> greyed;
    };
    std::vector<Seen> seen;
    const auto cells = RunList(kAccessModify, [&](ProbedList& d) {
        // The buttons follow the selection, so each row is clicked before its state is taken.
        for (int row = 0; row < 3; ++row) {
            ui::test::ClickRow(d, IDC_LIST, row);
            seen.push_back({d.GetDlgItem(IDC_MODIFY)->IsEnabled(), d.GetDlgItem(IDC_DELETE)->IsEnabled(),
                            d.TextColour(row), d.Greyed()});
        }
        ui::test::ClickRow(d, IDC_LIST, 0);
        // The command bypasses the greyed button. The list still has to refuse it: three rows
        // remain and no delete request is found.
        d.SendCommand(IDC_DELETE);
        ui::test::SaveWindowPng(d, test::PicturePath("ne-user-account-list.png"));
    });
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], (std::vector<std::string>{"1", "admin", "Administrator", "2"}));
    EXPECT_EQ(cells[1], (std::vector<std::string>{"2", "Admin", "Guest", "1"}));
    EXPECT_EQ(cells[2], (std::vector<std::string>{"3", "guest", "Guest", "1"}));
    ASSERT_EQ(seen.size(), 3u);
    // admin: red, modifiable, never deleted; Admin: ordinary; a disabled account grey.
    EXPECT_TRUE(seen[0].modify);
    EXPECT_FALSE(seen[0].del);
    // Red is in the lowest byte: FF red with 20 green and 20 blue gives 0x2020FF.
    EXPECT_EQ(seen[0].colour, 0x2020FFu);
    EXPECT_EQ(seen[0].greyed, (std::vector<int>{ID_DELETE}));
    EXPECT_TRUE(seen[1].del);
    EXPECT_EQ(seen[1].colour, 0u);
    EXPECT_TRUE(seen[1].greyed.empty());
    EXPECT_TRUE(seen[2].del);
    EXPECT_EQ(seen[2].colour, 0x808080u);
    EXPECT_TRUE(drv.Requests(kTableNeAccountDelete, kEmsModify).empty());
}

TEST_F(NeUserAccounts, DeletingAnOrdinaryAccountSendsOnlyItsName)
{
    const auto cells = RunList(kAccessModify, [&](ProbedList& d) {
        // Rows count from 0, so this is "Admin", and "guest" moves up to index 1 once it is gone.
        ui::test::ClickRow(d, IDC_LIST, 1);
        ui::test::Click(d, IDC_DELETE);
    });
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1][1], "guest");
    const auto sent = drv.Requests(kTableNeAccountDelete, kEmsModify);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].neId, 7u);
    // The 44-byte record carries the name at 0 and nothing else: password, level and row state
    // stay zero, although the deleted row had all three.
    ByteImage want(44);
    want.Text(0, "Admin");
    EXPECT_EQ(sent[0].records, want.Get()) << test::FirstDifference(sent[0].records, want.Get());
}

TEST_F(NeUserAccounts, ShowModeChangesNothing)
{
    bool add = true, modify = true, del = true;
    int settingOpened = 0;
    // The handler counts and closes a setting dialog that opens against expectation, so the test
    // fails on the count instead of waiting in a modal dialog.
    router.On(IDD_NE_USER_ACCOUNT_SETTING, [&](ui::Dialog& s) {
        ++settingOpened;
        s.EndDialog(ui::IDCANCEL);
    });
    std::vector<int> greyed;
    RunList(kAccessShow, [&](ProbedList& d) {
        ui::test::ClickRow(d, IDC_LIST, 1);
        add = d.GetDlgItem(IDC_ADD)->IsEnabled();
        modify = d.GetDlgItem(IDC_MODIFY)->IsEnabled();
        del = d.GetDlgItem(IDC_DELETE)->IsEnabled();
        greyed = d.Greyed();
        // Greyed buttons would not pass a click on, so the commands go straight to the dialog,
        // which must ignore them on its own in this mode.
        d.SendCommand(IDC_DELETE);
        d.SendCommand(IDC_ADD);
        d.SendCommand(IDC_MODIFY);
    });
    EXPECT_FALSE(add);
    EXPECT_FALSE(modify);
    EXPECT_FALSE(del);
    EXPECT_EQ(greyed, (std::vector<int>{ID_MODIFY, ID_ADD, ID_DELETE}));
    EXPECT_EQ(settingOpened, 0);
    EXPECT_TRUE(drv.Requests(kTableNeAccountDelete, kEmsModify).empty());
}

TEST_F(NeUserAccounts, AddingAListedNameRenewsItsRowAndSendsTheWholeAccount)
{
    std::vector<std::vector<std::string>> after;
    std::vector<int> images;
    ProbedList dlg;
    router.On(IDD_NE_USER_ACCOUNT_LIST, [&](ui::Dialog& d) {
        test::Pump();
        router.On(IDD_NE_USER_ACCOUNT_SETTING, [&](ui::Dialog& s) {
            // The blanks are trimmed before the name is compared, so this matches the third row
            // instead of adding a fourth.
            EXPECT_TRUE(ui::test::Type(s, IDC_ACCOUNT_NAME, " guest "));
            EXPECT_TRUE(ui::test::Type(s, IDC_ACCOUNT_PASSWORD, "pw-1"));
            EXPECT_TRUE(ui::test::Type(s, IDC_ACCOUNT_VERIFICATION, "pw-1"));
            ui::test::Click(s, IDC_ACCOUNT_GUEST);
            ui::test::SaveWindowPng(s, test::PicturePath("ne-user-account-setting.png"));
            ui::test::Click(s, ui::IDOK);
        });
        ui::test::Click(d, IDC_ADD);
        after = ui::test::ListCells(d, IDC_LIST);
        for (int row = 0; row < static_cast<int>(after.size()); ++row)
            images.push_back(dlg.GetItemImage(row, IDC_LIST));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.SetNeEntity(7);
    dlg.SetAccessMode(kAccessModify);
    dlg.DoModal();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[2], (std::vector<std::string>{"3", "guest", "Guest", "1"}));
    // The renewed account is enabled now.
    EXPECT_EQ(images, (std::vector<int>{33, 33, 33}));
    const auto sent = drv.Requests(kTableNeAccountAdd, kEmsModify);
    ASSERT_EQ(sent.size(), 1u);
    ByteImage want(44);
    // Name at 0, password at 17, level 1 for Guest at 36 and row state 1 at 40. The add sends the
    // new password, not the seeded "secret", and turns the seeded row state 2 into 1.
    want.Text(0, "guest").Text(17, "pw-1").U32(36, 1).U32(40, 1);
    EXPECT_EQ(sent[0].records, want.Get()) << test::FirstDifference(sent[0].records, want.Get());
}

TEST_F(NeUserAccounts, TheSettingDialogRefusesBadNamesAndPasswordsBeforeSending)
{
    const struct {
        std::uint8_t mode;
        // A null name leaves the name field as the dialog filled it, since a modify does not let
        // it be typed over.
        const char* name;
        const char* password;
        // The mismatch case uses two passwords that are valid by themselves, so the comparison is
        // what refuses them; the password field is outlined first, not the verification.
        const char* verification;
        const char* hint;
        int outlined;
    } cases[] = {
        {kAccessAdd, "  ", "pw", "pw", "Data is blank", IDC_ACCOUNT_NAME},
        {kAccessAdd, "op/1", "pw", "pw", "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'",
         IDC_ACCOUNT_NAME},
        // A modify always sends a new password: an empty one is refused.
        {kAccessModify, nullptr, "", "", "Data is blank", IDC_ACCOUNT_PASSWORD},
        {kAccessModify, nullptr, "pa ss", "pa ss", "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'",
         IDC_ACCOUNT_PASSWORD},
        {kAccessModify, nullptr, "pw1", "pw2", "Data inconsistent", IDC_ACCOUNT_PASSWORD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        std::string hint;
        std::vector<int> outlined;
        router.On(IDD_NE_USER_ACCOUNT_SETTING, [&](ui::Dialog& d) {
            if (c.name != nullptr) {
                EXPECT_TRUE(ui::test::Type(d, IDC_ACCOUNT_NAME, c.name));
            }
            EXPECT_TRUE(ui::test::Type(d, IDC_ACCOUNT_PASSWORD, c.password));
            EXPECT_TRUE(ui::test::Type(d, IDC_ACCOUNT_VERIFICATION, c.verification));
            ui::test::Click(d, ui::IDOK);
            EXPECT_FALSE(d.IsEnded());
            hint = static_cast<CKDialog&>(d).GetHintText();
            outlined = Outlined(static_cast<CKDialog&>(d));
            d.EndDialog(ui::IDCANCEL);
        });
        CNeUserAccountSettingDlg dlg;
        dlg.SetNeEntity(7);
        dlg.SetAccessMode(c.mode);
        NeUserAccountRecord ops{};
        PutFieldText(ops.userName, "ops");
        ops.level = kAccountGuest;
        dlg.SetAccount(ops, true);
        // Modified, as the list opens it: from a row its read put there.
        dlg.CarryOpenerRead(true);
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(hint, c.hint);
        ASSERT_FALSE(outlined.empty());
        EXPECT_EQ(outlined[0], c.outlined);
    }
    EXPECT_TRUE(drv.Requests(kTableNeAccountAdd, kEmsModify).empty());
    // A modify is sent under the table the list is read from, with the modify operation, while an
    // add has a table of its own; neither may hold a request.
    EXPECT_TRUE(drv.Requests(kTableNeAccounts, kEmsModify).empty());
}

TEST_F(NeUserAccounts, ModifyingTheBuiltInAccountKeepsItsRoleAndNameFixed)
{
    // Each flag starts at the opposite of what is expected, so a handler that never runs cannot
    // pass.
    bool adminEnabled = true, guestEnabled = true, nameReadOnly = false;
    std::string name, password;
    std::vector<std::vector<std::string>> after;
    router.On(IDD_NE_USER_ACCOUNT_LIST, [&](ui::Dialog& d) {
        test::Pump();
        router.On(IDD_NE_USER_ACCOUNT_SETTING, [&](ui::Dialog& s) {
            adminEnabled = s.GetDlgItem(IDC_ACCOUNT_ADMINISTRATOR)->IsEnabled();
            guestEnabled = s.GetDlgItem(IDC_ACCOUNT_GUEST)->IsEnabled();
            nameReadOnly = s.Item<ui::Edit>(IDC_ACCOUNT_NAME)->IsReadOnly();
            name = s.GetDlgItemText(IDC_ACCOUNT_NAME);
            // The seeded account has the password "secret", yet the field opens empty: the stored
            // password is not shown, and a new one has to be typed.
            password = s.GetDlgItemText(IDC_ACCOUNT_PASSWORD);
            EXPECT_TRUE(ui::test::Type(s, IDC_ACCOUNT_PASSWORD, "new1"));
            EXPECT_TRUE(ui::test::Type(s, IDC_ACCOUNT_VERIFICATION, "new1"));
            ui::test::Click(s, ui::IDOK);
        });
        ui::test::ClickRow(d, IDC_LIST, 0);
        ui::test::Click(d, IDC_MODIFY);
        after = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    Open<CNeUserAccountListDlg>(7, kAccessModify);
    EXPECT_FALSE(adminEnabled);
    EXPECT_FALSE(guestEnabled);
    EXPECT_TRUE(nameReadOnly);
    EXPECT_EQ(name, "admin");
    EXPECT_EQ(password, "");
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], (std::vector<std::string>{"1", "admin", "Administrator", "2"}));
    const auto sent = drv.Requests(kTableNeAccounts, kEmsModify);
    ASSERT_EQ(sent.size(), 1u);
    ByteImage want(44);
    // Level 2 at 36 shows that the built-in account keeps Administrator although its role buttons
    // are disabled, and the password at 17 is the new one.
    want.Text(0, "admin").Text(17, "new1").U32(36, 2).U32(40, 1);
    EXPECT_EQ(sent[0].records, want.Get()) << test::FirstDifference(sent[0].records, want.Get());
}

} // namespace
} // namespace ovram
