// The NE's SNMP communities and trap managers: who sees which community,
// what an add sends and how the list takes it, and which manager addresses
// are refused.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/LocationRecords.h"
#include "ne/NeSnmpCommunityListDlg.h"
#include "ne/NeSnmpCommunitySettingDlg.h"
#include "ne/NeSnmpManagerIpAddressListDlg.h"
#include "ne/NeSnmpManagerSettingDlg.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeDialogs.h"
#include "tests/ne/NeDlgFixture.h"
#include "tests/support/MenuAnswers.h"

namespace ovram {
namespace {

using test::ByteImage;
using test::ModalRouter;

// Drives the SNMP community and trap manager dialogs against canned table answers and checks both
// what the lists show and what is sent. A test seeds the driver, registers a handler for a dialog
// id on a ModalRouter and opens the dialog; the open call blocks until the handler, which clicks
// and types in place of a user, ends the dialog. Results leave the handler through locals captured
// by reference and are asserted after the dialog has closed. Sent records are compared byte for
// byte with an image built by hand.
NeSnmpCommunityRecord Community(const char* name, std::uint32_t permission, std::uint32_t state = 1)
{
    NeSnmpCommunityRecord r{};
    std::strncpy(r.community, name, sizeof r.community - 1);
    r.permission = permission;
    r.rowState = state;
    return r;
}

class NeSnmpAccess : public test::NeDialogFixture {
protected:
    void SetUp() override
    {
        test::NeDialogFixture::SetUp();
        // Users of class 2 may look at the communities, managers change them.
        std::string admin(127, 'a'), manager(127, '-'), user(127, '-');
        // One character stands for one function. Both strings start as dashes, so this function
        // alone gets 'm' for managers and 'q' for users, and no other privilege of theirs can
        // influence what the list shows.
        manager[PrivilegeIndex(PrivilegeFunction::SnmpCommunities)] = 'm';
        user[PrivilegeIndex(PrivilegeFunction::SnmpCommunities)] = 'q';
        ASSERT_EQ(host.data.Privileges().SetPrivilegeStrings(admin.c_str(), manager.c_str(), user.c_str()), 0);
        // Permission 1 is read-only and 2 is read / write / create. Each permission comes once
        // with row state 1 and once with 2, so the listing test shows that permission decides and
        // row state does not: a viewer gets both "public" (state 1) and "guest" (state 2).
        drv.Answer(kTableCommunities, kEmsQuery,
                   std::vector<NeSnmpCommunityRecord>{Community("public", 1), Community("private", 2),
                                                      Community("ops", 2, 2), Community("guest", 1, 2)});
        // The list reads the NE's record again before its communities.
        NeWireRecord ne{};
        ne.neId = 7;
        drv.Answer(kTableNes, kEmsQuery, std::vector<NeWireRecord>{ne});
    }

    // The community list of NE-7 in a mode, with an action on it; the rows' cells.
    std::vector<std::vector<std::string>> RunList(std::uint8_t mode, const std::function<void(ui::Dialog&)>& action)
    {
        ModalRouter router;
        std::vector<std::vector<std::string>> cells;
        router.On(IDD_NE_SNMP_COMMUNITY_LIST, [&](ui::Dialog& d) {
            test::Pump();
            action(d);
            // Read after the action, so the cells include its effect, and before the dialog is
            // ended here, while its list still exists.
            cells = ui::test::ListCells(d, IDC_LIST);
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        OpenNeSnmpCommunityList(7, mode);
        return cells;
    }
    static std::vector<std::string> Names(const std::vector<std::vector<std::string>>& cells)
    {
        std::vector<std::string> names;
        for (const auto& row : cells)
            names.push_back(row[1]);
        return names;
    }
};

// A viewer's rows depend on the community the NE is accessed with: using "private", which has
// permission 2, opens all four rows, while "public" or a name not in the table leaves the two
// read-only ones. A manager gets all four even when using "public".
TEST_F(NeSnmpAccess, ReadWriteCommunitiesAreListedOnlyForThoseWhoMayChangeThemOrUseOne)
{
    const struct {
        const char* user;
        int userClass;
        const char* ownCommunity;
        std::vector<std::string> listed;
    } cases[] = {
        {"viewer", 2, "public", {"public", "guest"}},
        {"viewer", 2, "private", {"public", "private", "ops", "guest"}},
        {"viewer", 2, "unknown", {"public", "guest"}},
        {"manager", 1, "public", {"public", "private", "ops", "guest"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " using " + c.ownCommunity);
        host.LogIn(c.user, c.userClass);
        ne7->SetCommunity(c.ownCommunity);
        const auto cells = RunList(kAccessShow, [](ui::Dialog&) {});
        EXPECT_EQ(Names(cells), c.listed);
    }
}

// The communities are secrets: their exported list is for its owner
// alone, whatever mode new files get, and even over an older export that
// others could read.
TEST_F(NeSnmpAccess, TheExportedCommunitiesAreReadableByTheirOwnerAlone)
{
    test::TempDir dir;
    host.settings.workingDirectory = dir.Path();
    const std::string file = dir.File("SnmpCommunity.txt");
    test::WriteFile(file, "an older export\n");
    // With the file already there at 0644, a mode given at creation would have no effect on it, so
    // the export has to tighten or replace the file to reach 0600.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    // The mask belongs to the whole process. 022 would let a plain new file come out as 0644, and
    // the old mask is put back before the first ASSERT below can leave the test.
    const mode_t oldMask = ::umask(022);
    ModalRouter router;
    router.On(IDD_NE_SNMP_COMMUNITY_LIST, [&](ui::Dialog& d) {
        test::Pump();
        router.On(IDD_EXPORT, [&](ui::Dialog& e) { EXPECT_TRUE(ui::test::Click(e, ui::IDOK)); });
        EXPECT_TRUE(ui::test::Click(d, IDC_EXPORT));
        d.EndDialog(ui::IDCANCEL);
    });
    OpenNeSnmpCommunityList(7, kAccessShow);
    ::umask(oldMask);
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(test::ReadFile(file).find("\"private\""), std::string::npos) << "the list was written";
}

TEST_F(NeSnmpAccess, ShowModeLeavesTheListReadOnly)
{
    bool modify = true, add = true, del = true;
    RunList(kAccessShow, [&](ui::Dialog& d) {
        ui::test::ClickRow(d, IDC_LIST, 0);
        modify = d.GetDlgItem(IDC_MODIFY)->IsEnabled();
        add = d.GetDlgItem(IDC_ADD)->IsEnabled();
        del = d.GetDlgItem(IDC_DELETE)->IsEnabled();
        // Sent straight to the dialog, past the greyed button, so the command handler itself has
        // to refuse it.
        d.SendCommand(IDC_DELETE);
    });
    EXPECT_FALSE(modify);
    EXPECT_FALSE(add);
    EXPECT_FALSE(del);
    EXPECT_TRUE(drv.Requests(kTableCommunityDelete, kEmsModify).empty());
}

// The list matches an added name with its rows after trimming: " public " lands on row 1 and the
// count stays 4, while "noc" matches nothing and becomes row 5.
TEST_F(NeSnmpAccess, AddingAnExistingNameRewritesItsRowAndANewNameGetsTheNextNumber)
{
    ModalRouter router;
    std::vector<std::string> defaults;
    std::vector<std::vector<std::string>> afterRewrite, afterNew;
    std::vector<int> images;
    router.On(IDD_NE_SNMP_COMMUNITY_LIST, [&](ui::Dialog& d) {
        test::Pump();
        router.On(IDD_NE_SNMP_COMMUNITY_SETTING, [&](ui::Dialog& s) {
            defaults = {s.GetDlgItemText(IDC_NE_COMMUNITY), s.Item<ui::ComboBox>(IDC_SNMP_SETTING_CHOICE)->GetLBText(
                                                                s.Item<ui::ComboBox>(IDC_SNMP_SETTING_CHOICE)->GetCurSel())};
            ui::test::SaveWindowPng(s, test::PicturePath("ne-snmp-community-setting.png"));
            EXPECT_TRUE(ui::test::Type(s, IDC_NE_COMMUNITY, " public "));
            // Choice 1 is read / write / create and goes out as permission 2, one more than its
            // index.
            EXPECT_TRUE(ui::test::Choose(s, IDC_SNMP_SETTING_CHOICE, 1));
            ui::test::Click(s, ui::IDOK);
        });
        ui::test::Click(d, IDC_ADD);
        afterRewrite = ui::test::ListCells(d, IDC_LIST);
        // Registered again for the same dialog id, so the second add gets its own answers. The
        // permission is left at the default, which is why the new row reads read-only.
        router.On(IDD_NE_SNMP_COMMUNITY_SETTING, [&](ui::Dialog& s) {
            EXPECT_TRUE(ui::test::Type(s, IDC_NE_COMMUNITY, "noc"));
            ui::test::Click(s, ui::IDOK);
        });
        ui::test::Click(d, IDC_ADD);
        afterNew = ui::test::ListCells(d, IDC_LIST);
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("ne-snmp-community-list.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    OpenNeSnmpCommunityList(7, kAccessModify);
    EXPECT_EQ(defaults, (std::vector<std::string>{"velkor", "read-only"}));
    ASSERT_EQ(afterRewrite.size(), 4u);
    EXPECT_EQ(afterRewrite[0], (std::vector<std::string>{"1", "public", "read / write / create", "2"}));
    ASSERT_EQ(afterNew.size(), 5u);
    EXPECT_EQ(afterNew[4], (std::vector<std::string>{"5", "noc", "read-only", "1"}));

    const auto sent = drv.Requests(kTableCommunityAdd, kEmsModify);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].neId, 7u);
    // The record is 32 bytes: the name from 0, the permission at 24 and the row state at 28. The
    // blanks typed around the name must be gone.
    ByteImage want(32);
    want.Text(0, "public").U32(24, 2).U32(28, 1);
    EXPECT_EQ(sent[0].records, want.Get()) << test::FirstDifference(sent[0].records, want.Get());
}

// The position counts from the trimmed text: in " a/b " the slash is at 2 as typed but at 1 in
// "a/b", and 1 is selected. In "pub lic" the inner blank at 3 is itself the invalid character.
TEST_F(NeSnmpAccess, CommunityNamesAreTrimmedAndRefusedAtTheirFirstInvalidCharacter)
{
    const struct {
        const char* typed;
        const char* hint;
        // -1 means that the selection is not checked, as a blank name has no character to point
        // at.
        int selStart;
    } cases[] = {
        {"   ", "Data is blank", -1},
        {"pub lic", "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'", 3},
        {" a/b ", "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ModalRouter router;
        std::string hint;
        int start = -1, end = -1;
        router.On(IDD_NE_SNMP_COMMUNITY_SETTING, [&](ui::Dialog& d) {
            EXPECT_TRUE(ui::test::Type(d, IDC_NE_COMMUNITY, c.typed));
            ui::test::Click(d, ui::IDOK);
            EXPECT_FALSE(d.IsEnded());
            hint = static_cast<CKDialog&>(d).GetHintText();
            d.Item<ui::Edit>(IDC_NE_COMMUNITY)->GetSel(start, end);
            d.EndDialog(ui::IDCANCEL);
        });
        CNeSnmpCommunitySettingDlg dlg;
        dlg.SetNeEntity(7);
        dlg.SetAccessMode(kAccessAdd);
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(hint, c.hint);
        if (c.selStart >= 0) {
            EXPECT_EQ(start, c.selStart);
            EXPECT_EQ(end, c.selStart + 1);
        }
    }
    EXPECT_TRUE(drv.Requests(kTableCommunityAdd, kEmsModify).empty());
}

TEST_F(NeSnmpAccess, ManagerAddressesThatNameNoHostAreRefused)
{
    const struct {
        std::uint32_t address;
        bool accepted;
    } cases[] = {
        {0x0A000000, false}, // 10.0.0.0
        {0x0A0000FF, false}, // 10.0.0.255
        {0xE0000005, false}, // 224.0.0.5
        {0x00010203, false}, // 0.1.2.3
        {0x00000000, true},  // 0.0.0.0 typed in full
        {0x0A000001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatIpAddress(UInt32ToIp(c.address).data()));
        // Drops the requests of the case before, so that an accepted address can expect exactly
        // one.
        drv.Clear();
        ModalRouter router;
        std::string hint, community, version;
        bool ended = false;
        router.On(IDD_NE_SNMP_MANAGER_SETTING, [&](ui::Dialog& d) {
            community = d.GetDlgItemText(IDC_NE_COMMUNITY);
            version = d.Item<ui::ComboBox>(IDC_SNMP_SETTING_CHOICE)->GetLBText(0);
            d.Item<ui::IpAddressControl>(IDC_MANAGER_ADDRESS)->SetAddress(c.address);
            ui::test::Click(d, ui::IDOK);
            // Taken before the fallback below ends the dialog, which would otherwise make a
            // refused address look accepted.
            ended = d.IsEnded();
            hint = static_cast<CKDialog&>(d).GetHintText();
            if (!ended)
                d.EndDialog(ui::IDCANCEL);
        });
        CNeSnmpManagerSettingDlg dlg;
        dlg.SetNeEntity(7);
        (void)dlg.DoModal();
        EXPECT_EQ(community, "velkor");
        EXPECT_EQ(version, "SNMP v2c");
        EXPECT_EQ(ended, c.accepted);
        const auto sent = drv.Requests(kTableTrapManagerSet, kEmsModify);
        if (c.accepted) {
            ASSERT_EQ(sent.size(), 1u);
            ByteImage want(36);
            // The record is 36 bytes: address at 0, community from 4, trap version at 28 and row
            // state at 32. The zero at 0 just holds the place until the four address octets are
            // written over it.
            want.U32(0, 0).Text(4, "velkor").U32(28, 1).U32(32, 1);
            const IpAddr a = UInt32ToIp(c.address);
            want.Bytes(0, {a[0], a[1], a[2], a[3]});
            EXPECT_EQ(sent[0].records, want.Get()) << test::FirstDifference(sent[0].records, want.Get());
        } else {
            EXPECT_EQ(hint, "incorrect IP address");
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST_F(NeSnmpAccess, ManagerListAddsRewritesByAddressAndDeletesTheSelectedOne)
{
    NeSnmpManagerRecord first{};
    const std::uint8_t a[4] = {127, 0, 0, 1};
    std::memcpy(first.address, a, 4);
    std::strcpy(first.community, "public");
    first.trapVersion = 1;
    first.rowState = 1;
    drv.Answer(kTableTrapManagers, kEmsQuery, std::vector<NeSnmpManagerRecord>{first});
    ModalRouter router;
    std::vector<std::vector<std::string>> before, afterAdd, afterDelete;
    router.On(IDD_NE_SNMP_MANAGER_LIST, [&](ui::Dialog& d) {
        test::Pump();
        before = ui::test::ListCells(d, IDC_LIST);
        router.On(IDD_NE_SNMP_MANAGER_SETTING, [&](ui::Dialog& s) {
            s.Item<ui::IpAddressControl>(IDC_MANAGER_ADDRESS)->SetAddress(0x7F000001);
            EXPECT_TRUE(ui::test::Type(s, IDC_NE_COMMUNITY, "traps"));
            ui::test::SaveWindowPng(s, test::PicturePath("ne-snmp-manager-setting.png"));
            ui::test::Click(s, ui::IDOK);
        });
        ui::test::Click(d, IDC_ADD);
        afterAdd = ui::test::ListCells(d, IDC_LIST);
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("ne-snmp-manager-list.png"));
        ui::test::ClickRow(d, IDC_LIST, 0);
        ui::test::Click(d, IDC_DELETE);
        afterDelete = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    Open<CNeSnmpManagerIpAddressListDlg>(7);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0], (std::vector<std::string>{"1", "127.0.0.1", "public", "SNMP v2c"}));
    ASSERT_EQ(afterAdd.size(), 1u) << "the same address rewrites its row";
    EXPECT_EQ(afterAdd[0], (std::vector<std::string>{"1", "127.0.0.1", "traps", "SNMP v2c"}));
    EXPECT_TRUE(afterDelete.empty());
    const auto deleted = drv.Requests(kTableTrapManagerDelete, kEmsModify);
    ASSERT_EQ(deleted.size(), 1u);
    // A delete names the manager by address alone; community, version and row state stay zero
    // although the row had values for them.
    ByteImage want(36);
    want.Bytes(0, {127, 0, 0, 1});
    EXPECT_EQ(deleted[0].records, want.Get()) << test::FirstDifference(deleted[0].records, want.Get());
}

TEST_F(NeSnmpAccess, ListMenusOfferWhatTheModeAndRowAllowAndReachTheDialog)
{
    NeSnmpManagerRecord manager{};
    const std::uint8_t a[4] = {127, 0, 0, 9};
    std::memcpy(manager.address, a, 4);
    manager.rowState = 1;
    drv.Answer(kTableTrapManagers, kEmsQuery, std::vector<NeSnmpManagerRecord>{manager});
    const struct {
        const char* what;
        int dialog;
        std::uint8_t mode;
        int row; // -1: the empty space below the rows
        std::vector<int> greyed;
    } cases[] = {
        {"communities, show mode", IDD_NE_SNMP_COMMUNITY_LIST, kAccessShow, 0, {ID_MODIFY, ID_ADD, ID_DELETE}},
        {"communities, no row", IDD_NE_SNMP_COMMUNITY_LIST, kAccessModify, -1, {ID_MODIFY, ID_DELETE}},
        {"communities, a row", IDD_NE_SNMP_COMMUNITY_LIST, kAccessModify, 0, {}},
        {"managers, no row", IDD_NE_SNMP_MANAGER_LIST, kAccessModify, -1, {ID_DELETE}},
        {"managers, a row", IDD_NE_SNMP_MANAGER_LIST, kAccessModify, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::OfferedMenu offered;
        ModalRouter router;
        router.On(c.dialog, [&](ui::Dialog& d) {
            test::Pump();
            auto* list = d.Item<ui::ListView>(IDC_LIST);
            // Right-clicking a row and choosing Delete deletes it, as the button does.
            const bool choose = c.row >= 0 && c.greyed.empty();
            // The answer is set before the click, because the menu opens and is answered while the
            // click is being handled. Delete is chosen in the two cases with a row and nothing
            // greyed; the others answer 0 and just record the menu.
            test::AnswerMenus(offered, choose ? ID_DELETE : 0);
            ui::test::ClickCell(*list, c.row, 1, true);
            test::Pump();
            d.EndDialog(ui::IDCANCEL);
        });
        if (c.dialog == IDD_NE_SNMP_COMMUNITY_LIST)
            OpenNeSnmpCommunityList(7, c.mode);
        else
            Open<CNeSnmpManagerIpAddressListDlg>(7);
        EXPECT_EQ(offered.grayed, c.greyed);
        EXPECT_FALSE(offered.enabled.empty());
    }
    // The answerer is set for the whole program and would outlive this test, so an empty one is
    // put back before another test opens a menu.
    ui::SetPopupMenuAnswerer({});
    // Of the five cases, "communities, a row" and "managers, a row" choose Delete, which makes one
    // request for each table. The requests are not cleared between the cases, so the counts cover
    // the whole loop.
    EXPECT_EQ(drv.Requests(kTableCommunityDelete, kEmsModify).size(), 1u);
    EXPECT_EQ(drv.Requests(kTableTrapManagerDelete, kEmsModify).size(), 1u);
}

} // namespace
} // namespace ovram
