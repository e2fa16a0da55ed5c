// Cascades of NEs: the subnet as a prefix both ways, the role's fields, and
// which remote NE addresses are refused before anything is sent.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/NetAddress.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "ne/CascadedManagementDlgs.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeCascade.h"
#include "res/ids/NeDialogs.h"
#include "tests/ne/NeDlgFixture.h"

namespace ovram {
namespace {

using test::ByteImage;
using test::ModalRouter;

// Runs the cascade dialogs modally against a scripted driver, which answers their table queries
// and keeps each request for comparison. A test first registers an action on the router, since
// DoModal returns only once that action has ended the dialog, and then opens the dialog. Values
// seen inside the action are copied to locals and checked afterwards, and what was sent is
// compared byte by byte with a hand-built image. The helpers build the records that the fixture
// answers with, and the expected prefixes, reserved addresses and list rows all follow from them.
CascadedManagementRecord Cascade(std::uint32_t state, std::uint32_t role, IpAddr root, IpAddr mask)
{
    CascadedManagementRecord r{};
    r.adminState = state;
    r.role = role;
    std::memcpy(r.rootAddress, root.data(), 4);
    std::memcpy(r.subnetMask, mask.data(), 4);
    return r;
}

RemoteNeRecord Remote(std::uint32_t id, IpAddr address, std::uint32_t state)
{
    // Zeroed first, so the note stays empty and the list shows a blank last column.
    RemoteNeRecord r{};
    r.id = id;
    std::memcpy(r.address, address.data(), 4);
    std::strcpy(r.community, "public");
    std::strcpy(r.userName, "admin");
    std::strcpy(r.password, "secret");
    r.linkState = 1;
    // 1 is listed as "Enable" and 2 as "Disable".
    r.adminState = state;
    return r;
}

void TypeAddress(ui::Dialog& d, int id, IpAddr address)
{
    d.Item<ui::IpAddressControl>(id)->SetAddress(IpToUInt32(address.data()));
}

class Cascades : public test::NeDialogFixture {
protected:
    void SetUp() override
    {
        test::NeDialogFixture::SetUp();
        drv.Answer(kTableCascade, kEmsQuery,
                   std::vector<CascadedManagementRecord>{
                       Cascade(1, 1, {192, 168, 5, 1}, {255, 255, 0, 0})});
        drv.Answer(kTableRemoteNes, kEmsQuery,
                   std::vector<RemoteNeRecord>{Remote(3, {192, 168, 5, 3}, 1), Remote(4, {192, 168, 5, 4}, 2)});
    }
};

TEST_F(Cascades, ThePrefixIsReadFromTheMaskAndSentAsOne)
{
    std::string prefixShown;
    ModalRouter router;
    router.On(IDD_CASCADED_MANAGEMENT, [&](ui::Dialog& d) {
        test::Pump();
        prefixShown = d.GetDlgItemText(IDC_CASCADE_PREFIX);
        ui::test::SaveWindowPng(d, test::PicturePath("cascaded-management.png"));
        d.SetDlgItemText(IDC_CASCADE_PREFIX, "24");
        ui::test::Click(d, ui::IDOK);
    });
    Open<CCascadedManagementDlg>(7);
    EXPECT_EQ(prefixShown, "16");
    const auto sent = drv.Requests(kTableCascade, kEmsModify);
    ASSERT_EQ(sent.size(), 1u);
    ByteImage want(16);
    // State at 0, role at 4, root address at 8, mask at 12. Only the mask differs from what was
    // read.
    want.U32(0, 1).U32(4, 1).Bytes(8, {192, 168, 5, 1}).Bytes(12, {255, 255, 255, 0});
    EXPECT_EQ(sent[0].records, want.Get()) << test::FirstDifference(sent[0].records, want.Get());
}

TEST_F(Cascades, ARemoteNeSendsTheRootAddressShownWithoutCheckingIt)
{
    // Both start true, so the checks fail if the action never runs.
    bool rootIpEnabled = true, prefixEnabled = true;
    ModalRouter router;
    router.On(IDD_CASCADED_MANAGEMENT, [&](ui::Dialog& d) {
        test::Pump();
        ui::test::Click(d, IDC_CASCADE_REMOTE);
        rootIpEnabled = d.GetDlgItem(IDC_CASCADE_ROOT_IP)->IsEnabled();
        prefixEnabled = d.GetDlgItem(IDC_CASCADE_PREFIX)->IsEnabled();
        // Set from code, which works on the greyed control where a user could not type.
        TypeAddress(d, IDC_CASCADE_ROOT_IP, {10, 0, 0, 0});
        ui::test::Click(d, ui::IDOK);
    });
    Open<CCascadedManagementDlg>(7);
    EXPECT_FALSE(rootIpEnabled);
    EXPECT_FALSE(prefixEnabled);
    const auto sent = drv.Requests(kTableCascade, kEmsModify);
    ASSERT_EQ(sent.size(), 1u);
    ByteImage want(16);
    // Role 2 is the remote one, and the mask is still the one read.
    want.U32(0, 1).U32(4, 2).Bytes(8, {10, 0, 0, 0}).Bytes(12, {255, 255, 0, 0});
    EXPECT_EQ(sent[0].records, want.Get()) << test::FirstDifference(sent[0].records, want.Get());
}

TEST_F(Cascades, ARootRefusesAnAddressNoHostCanHave)
{
    for (IpAddr bad : {IpAddr{10, 0, 0, 0}, IpAddr{192, 168, 1, 255}, IpAddr{0, 0, 0, 0}}) {
        SCOPED_TRACE(FormatIpAddress(bad.data()));
        std::string hint;
        ModalRouter router;
        router.On(IDD_CASCADED_MANAGEMENT, [&](ui::Dialog& d) {
            test::Pump();
            TypeAddress(d, IDC_CASCADE_ROOT_IP, bad);
            ui::test::Click(d, ui::IDOK);
            hint = static_cast<CKDialog&>(d).GetHintText();
            // A refused OK leaves the dialog open, so the action has to end it or DoModal would
            // not return.
            d.EndDialog(ui::IDCANCEL);
        });
        Open<CCascadedManagementDlg>(7);
        EXPECT_EQ(hint, "incorrect IP address");
    }
    // Checked once after the loop, so it covers all three addresses.
    EXPECT_TRUE(drv.Requests(kTableCascade, kEmsModify).empty());
}

TEST_F(Cascades, RemoteNeAddressesTakenByTheRootOrAnotherRemoteNeAreRefusedOnlyWhenEnabled)
{
    const struct {
        const char* what;
        std::uint8_t mode;
        std::uint32_t id;
        IpAddr address;
        bool enabled;
        const char* hint; // "" when it goes out
    } cases[] = {
        {"root's address, enabled", kAccessAdd, 9, {192, 168, 5, 1}, true, "IP address is reserved"},
        {"root's address, disabled", kAccessAdd, 9, {192, 168, 5, 1}, false, ""},
        {"another remote NE's address", kAccessAdd, 9, {192, 168, 5, 3}, true, "IP address is reserved"},
        {"its own address kept", kAccessModify, 3, {192, 168, 5, 3}, true, ""},
        {"network address", kAccessAdd, 9, {10, 0, 0, 0}, false, "incorrect IP address"},
        {"broadcast address", kAccessAdd, 9, {192, 168, 1, 255}, false, "incorrect IP address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The driver keeps requests from earlier cases, so each case counts only those after this
        // mark.
        const std::size_t before = drv.Requests().size();
        std::string hint;
        ModalRouter router;
        router.On(IDD_REMOTE_NE_SETTING, [&](ui::Dialog& d) {
            test::Pump();
            // A modified entry keeps the fields read for its ID; a new one has to be filled in.
            if (c.mode == kAccessAdd) {
                d.SetDlgItemText(IDC_REMOTE_NE_ID, std::to_string(c.id));
                d.SetDlgItemText(IDC_NE_COMMUNITY, "public");
                d.SetDlgItemText(IDC_REMOTE_NE_USER, "admin");
                d.SetDlgItemText(IDC_REMOTE_NE_PASSWORD, "pw");
            }
            TypeAddress(d, IDC_REMOTE_NE_ADDRESS, c.address);
            ui::test::Click(d, c.enabled ? IDC_CASCADE_ENABLE : IDC_CASCADE_DISABLE);
            ui::test::Click(d, ui::IDOK);
            hint = static_cast<CKDialog&>(d).GetHintText();
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        CRemoteNeSettingDlg dlg;
        dlg.SetNeEntity(7);
        dlg.SetAccessMode(c.mode);
        dlg.SetRemoteNeId(c.id);
        const int result = dlg.DoModal();
        // An add and a change go to different tables, though both are sent as kEmsModify.
        const auto table = c.mode == kAccessAdd ? kTableRemoteNeAdd : kTableRemoteNes;
        std::size_t sent = 0;
        const auto all = drv.Requests();
        for (std::size_t i = before; i < all.size(); ++i)
            if (all[i].table == table && all[i].type == kEmsModify)
                ++sent;
        if (*c.hint == '\0') {
            EXPECT_EQ(result, ui::IDOK);
            EXPECT_EQ(sent, 1u);
        } else {
            EXPECT_EQ(hint, c.hint);
            EXPECT_EQ(sent, 0u);
        }
    }
}

// The refused community has its blank at index 3 of "pub lic", so the selection must run from 3 to
// 4, marking just that character. A selStart of -1 skips this check.
TEST_F(Cascades, AnAddedRemoteNeIsSentWholeAndACommunityWithABlankIsRefusedAtIt)
{
    const struct {
        const char* community;
        const char* hint;
        int selStart;
    } cases[] = {
        {"pub lic", "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'", 3},
        {"ops", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.community);
        std::string hint;
        int start = -1, end = -1;
        ModalRouter router;
        router.On(IDD_REMOTE_NE_SETTING, [&](ui::Dialog& d) {
            test::Pump();
            d.SetDlgItemText(IDC_REMOTE_NE_ID, "12");
            TypeAddress(d, IDC_REMOTE_NE_ADDRESS, {192, 168, 5, 12});
            ui::test::Click(d, IDC_CASCADE_ENABLE);
            d.SetDlgItemText(IDC_NE_COMMUNITY, c.community);
            d.SetDlgItemText(IDC_REMOTE_NE_USER, "oper");
            d.SetDlgItemText(IDC_REMOTE_NE_PASSWORD, "pw-9");
            d.SetDlgItemText(IDC_REMOTE_NE_NOTE, "rack 2");
            ui::test::Click(d, ui::IDOK);
            hint = static_cast<CKDialog&>(d).GetHintText();
            // Read inside the action, while the edit control still exists.
            d.Item<ui::Edit>(IDC_NE_COMMUNITY)->GetSel(start, end);
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        CRemoteNeSettingDlg dlg;
        dlg.SetNeEntity(7);
        dlg.SetAccessMode(kAccessAdd);
        dlg.DoModal();
        EXPECT_EQ(hint, c.hint);
        if (c.selStart >= 0) {
            EXPECT_EQ(start, c.selStart);
            EXPECT_EQ(end, c.selStart + 1);
        }
    }
    const auto sent = drv.Requests(kTableRemoteNeAdd, kEmsModify);
    // Both cases share the driver, so a single request proves the refused one sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    ByteImage want(200);
    // Bytes between the texts must be zero, as the whole 200-byte record is compared.
    want.U32(0, 12).Bytes(4, {192, 168, 5, 12}).Text(8, "rack 2").Text(137, "ops").Text(158, "oper").Text(175, "pw-9")
        .U32(196, 1);
    EXPECT_EQ(sent[0].records, want.Get()) << test::FirstDifference(sent[0].records, want.Get());
}

TEST_F(Cascades, TheListShowsStatesTwoAddsTakeConsecutiveNumbersAndADeleteSendsTheId)
{
    std::vector<std::vector<std::string>> before, after;
    ModalRouter router;
    router.AcceptMessages();
    router.On(IDD_REMOTE_NE_LIST, [&](ui::Dialog& d) {
        test::Pump();
        before = ui::test::ListCells(d, IDC_LIST);
        // One action for each dialog the case opens: a dialog no action
        // waits for would wait for a person.
        for (std::uint32_t id : {20u, 21u})
            router.On(IDD_REMOTE_NE_SETTING, [id](ui::Dialog& s) {
                // The ID is captured by value because the loop has ended before either dialog
                // opens.
                s.SetDlgItemText(IDC_REMOTE_NE_ID, std::to_string(id));
                TypeAddress(s, IDC_REMOTE_NE_ADDRESS, {192, 168, 5, static_cast<std::uint8_t>(id)});
                s.SetDlgItemText(IDC_NE_COMMUNITY, "public");
                s.SetDlgItemText(IDC_REMOTE_NE_USER, "admin");
                s.SetDlgItemText(IDC_REMOTE_NE_PASSWORD, "pw");
                ui::test::Click(s, ui::IDOK);
                EXPECT_TRUE(s.IsEnded()) << static_cast<CKDialog&>(s).GetHintText();
            });
        ui::test::Click(d, IDC_ADD);
        ui::test::Click(d, IDC_ADD);
        ui::test::SaveWindowPng(d, test::PicturePath("remote-ne-list.png"));
        // Rows count from 0, so this picks the second one, remote NE 4.
        ui::test::ClickRow(d, IDC_LIST, 1);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        after = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    Open<CRemoteNeListDlg>(7);
    ASSERT_EQ(before.size(), 2u);
    // Each address part is padded with blanks to three characters.
    EXPECT_EQ(before[0], (std::vector<std::string>{"1", "3", "192.168.  5.  3", "Enable", "Connected", ""}));
    EXPECT_EQ(before[1], (std::vector<std::string>{"2", "4", "192.168.  5.  4", "Disable", "Connected", ""}));
    ASSERT_EQ(after.size(), 3u);
    // The number is given when the row is added and is not renewed: the adds took 3 and 4, and
    // deleting number 2 leaves 1, 3, 4. "Disable" shows because the action never clicked enable.
    EXPECT_EQ(after[1], (std::vector<std::string>{"3", "20", "192.168.  5. 20", "Disable", "Not Active", ""}));
    EXPECT_EQ(after[2][0], "4");
    EXPECT_EQ(after[2][1], "21");
    EXPECT_EQ(router.messages, (std::vector<std::string>{"Are you sure to delete the data?"}));
    const auto sent = drv.Requests(kTableRemoteNeDelete, kEmsModify);
    ASSERT_EQ(sent.size(), 1u);
    ByteImage want(200);
    // A delete carries only the ID; the rest of the record stays zero.
    want.U32(0, 4);
    EXPECT_EQ(sent[0].records, want.Get()) << test::FirstDifference(sent[0].records, want.Get());
}

} // namespace
} // namespace ovram
