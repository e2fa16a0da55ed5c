// The NE dialog: its OK checks in their order, and the records it sends,
// compared byte by byte with images worked out from the wire tables.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LocationRecords.h"
#include "ne/NeAutoSyncPage.h"
#include "ne/NeManagementIpPage.h"
#include "ne/NeMib2SystemPage.h"
#include "ne/NePositionPage.h"
#include "ne/NeSecurityPage.h"
#include "ne/NeTextChecks.h"
#include "res/ids/Dialogs.h"
#include "res/ids/NeDialogs.h"
#include "tests/ne/NeDlgFixture.h"

namespace ovram {
namespace {

using test::ByteImage;
using test::ModalRouter;

// Tests here run with host.directControl as the host fixture leaves it; NeDialogDirect below sets
// it to 1. A test prepares the driver's answers, registers a handler for IDD_NE with a ModalRouter
// and calls DoModal, which runs the handler while the dialog is open. The handler copies what it
// sees into locals of the test, and these are compared after DoModal returns.
class NeDialog : public test::NeDialogFixture {
protected:
    void SetUp() override
    {
        // The base goes first because it hands the driver to the host and loads the maps. A fatal
        // ASSERT in it returns from the base alone, so the lines below still run; GoogleTest then
        // skips the test body.
        test::NeDialogFixture::SetUp();
        // The server answers the NE's read; OK sends the record back only
        // after it. An empty answer leaves the store's NEs as they are.
        drv.Answer(kTableNes, kEmsQuery, std::vector<NeWireRecord>{});
    }
};

// A MIB-2 system group as an NE answers it: inband 10.0.0.5/24, outband
// 192.168.1.2/24, gateway 10.0.0.1, VLAN 4092, layers 2 and 3.
ByteImage Mib2Image()
{
    // The fields fill the 1320 bytes up to the gateway at 1316..1319. The one byte not written is
    // 1305, between the inband mask and the VLAN, and it stays zero, so a written-back record must
    // hold zero there too.
    ByteImage m(1320);
    // U32 writes little-endian: 93784 is 0x00016E58, so bytes 512..515 are 58 6E 01 00.
    m.Text(0, "DSLAM model 2").Text(256, "1.3.6.1.4.1.32473.1300").U32(512, 93784);
    // Bit n-1 stands for layer n, so 0x06 (bits 1 and 2) is layers 2 and 3, shown as "Layer 2, 3"
    // in the modify test.
    m.Bytes(516, {0x06});
    m.Bytes(517, {0x00, 0x11, 0x22, 0x33, 0x44, 0x01}).Bytes(523, {0x00, 0x11, 0x22, 0x33, 0x44, 0x02});
    m.Text(529, "noc@example.org").Text(785, "CO-A-DSLAM-1").Text(1041, "Central office A");
    // Addresses and masks are written in reading order, first octet at the lowest offset, unlike
    // the little-endian integers around them.
    m.Bytes(1297, {10, 0, 0, 5}).Bytes(1301, {255, 255, 255, 0});
    m.U16(1306, 4092);
    m.Bytes(1308, {192, 168, 1, 2}).Bytes(1312, {255, 255, 255, 0}).Bytes(1316, {10, 0, 0, 1});
    return m;
}

// Makes the image the driver's reply to a MIB-2 query. Call it before the dialog is opened, since
// the pages are filled from this reply.
void AnswerMib2(test::CaptureDriver& drv, const ByteImage& image)
{
    // The copy takes sizeof r bytes, so the image must be at least as long as the wire record.
    // Going through the record type also ties the hand-written offsets to the real layout: a
    // shifted member would show up in the page texts.
    NeMib2SystemRecord r{};
    std::memcpy(&r, image.Get().data(), sizeof r);
    drv.Answer(kTableMib2System, kEmsQuery, std::vector<NeMib2SystemRecord>{r});
}

// ---- OK checks ---------------------------------------------------------------

struct OkCheckCase {
    const char* what;
    std::function<void(CNeDlg&)> edit;
    // Exact text of the dialog's hint line, which is read from the dialog itself even when the
    // fault is on a page.
    std::string hint;
    // Also selects where focus and outlines are read: on the security page when true, on the
    // dialog itself when false.
    bool onSecurityPage;
    int focus;
    // Compared with the result of Outlined, which walks frames 1 to 4, so the order of the ids
    // matters.
    std::vector<int> outlined;
    int selStart = -1; // the character selected in the focused edit
};

// Rows with two faults prove the order of the checks: the blank name comes with an FTP user that
// is refused too, yet the expected hint is the one for the name. Where both faults give the same
// hint, as with a name and an address that are both NE-7's, focus and outline tell which check
// spoke.
TEST_F(NeDialog, OkChecksReportTheFirstFaultInTheirOrderAndSendNothing)
{
    const auto name = [](const char* t) { return [t](CNeDlg& d) { ui::test::Type(d, IDC_NE_NAME, t); }; };
    // Types into the page, not the dialog, because the control ids are looked up in the window
    // that owns them.
    const auto security = [](int id, const char* t) {
        return [id, t](CNeDlg& d) { ui::test::Type(d.SecurityPage(), id, t); };
    };
    // The control takes the address as one number with the first octet highest: 0x0A000007 is
    // 10.0.0.7.
    const auto address = [](std::uint32_t a) {
        return [a](CNeDlg& d) { d.Item<ui::IpAddressControl>(IDC_NE_ADDRESS)->SetAddress(a); };
    };
    // Both edits are captured by copy, so the temporaries built in the table may go away before
    // the returned function runs. They are applied in the order given.
    const auto both = [](std::function<void(CNeDlg&)> a, std::function<void(CNeDlg&)> b) {
        return [a, b](CNeDlg& d) { a(d); b(d); };
    };
    const std::string invalid = "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'";
    // Selection offsets count from the trimmed text: in " adm#n" the '#' is at 4 as typed but at 3
    // in "adm#n", and 3 is expected. The name is compared trimmed as well, so " NE-7 " collides
    // with NE-7. When the verification differs, both fields are outlined but the focus goes to the
    // password.
    const OkCheckCase cases[] = {
        {"blank name", both(name("   "), security(IDC_NE_FTP_USER, "a b")), "Data is blank", false, IDC_NE_NAME,
         {IDC_NE_NAME}},
        {"name of another NE", both(name(" NE-7 "), address(0x0A000007)), "Data exists", false, IDC_NE_NAME,
         {IDC_NE_NAME}},
        {"address 0.0.0.0", address(0), "incorrect IP address", false, IDC_NE_ADDRESS, {IDC_NE_ADDRESS}},
        {"address of another NE on port 161", both(address(0x0A000007), security(IDC_NE_FTP_PASSWORD, "")),
         "Data exists", false, IDC_NE_ADDRESS, {IDC_NE_ADDRESS}},
        {"blank FTP user", security(IDC_NE_FTP_USER, "  "), "Data is blank", true, IDC_NE_FTP_USER,
         {IDC_NE_FTP_USER}},
        {"blank in the FTP user", security(IDC_NE_FTP_USER, "ad min"), invalid, true, IDC_NE_FTP_USER,
         {IDC_NE_FTP_USER}, 2},
        {"'#' in the FTP user", security(IDC_NE_FTP_USER, " adm#n"), invalid, true, IDC_NE_FTP_USER,
         {IDC_NE_FTP_USER}, 3},
        {"'!' in the password", both(security(IDC_NE_FTP_PASSWORD, "pa!ss"), security(IDC_NE_FTP_VERIFICATION, "pa!ss")),
         invalid, true, IDC_NE_FTP_PASSWORD, {IDC_NE_FTP_PASSWORD}, 2},
        {"verification differs in one character", security(IDC_NE_FTP_VERIFICATION, "quorw"), "Data inconsistent",
         true, IDC_NE_FTP_PASSWORD, {IDC_NE_FTP_PASSWORD, IDC_NE_FTP_VERIFICATION}},
        {"blank community", security(IDC_NE_COMMUNITY, ""), "Data is blank", true, IDC_NE_COMMUNITY,
         {IDC_NE_COMMUNITY}},
        {"community with a blank", security(IDC_NE_COMMUNITY, "pub lic"), invalid, true, IDC_NE_COMMUNITY,
         {IDC_NE_COMMUNITY}, 3},
    };
    for (const OkCheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the requests of the row before, so that the check for an empty list at the end
        // of the loop speaks for this row alone.
        drv.Clear();
        ModalRouter router;
        std::string hint;
        bool onSecurity = false;
        int focus = 0;
        std::vector<int> outlined;
        int selStart = -1, selEnd = -1;
        router.On(IDD_NE, [&](ui::Dialog& d) {
            auto& dlg = static_cast<CNeDlg&>(d);
            test::Pump();
            ui::test::Type(dlg, IDC_NE_NAME, "NE-new");
            dlg.Item<ui::IpAddressControl>(IDC_NE_ADDRESS)->SetAddress(0xC0A80514);
            c.edit(dlg);
            // A refusal on a page brings that page to the front.
            dlg.SelectPage(&dlg.PositionPage());
            // The position page was put in front just before, so finding the security page current
            // afterwards proves that the refusal switched to it.
            ui::test::Click(dlg, ui::IDOK);
            EXPECT_FALSE(dlg.IsEnded());
            hint = dlg.GetHintText();
            onSecurity = dlg.GetCurrentPage() == &dlg.SecurityPage();
            // Focus and frames are kept per dialog or page, so asking the outer dialog about a
            // fault on the security page would not find them.
            CKDialog& where = c.onSecurityPage ? static_cast<CKDialog&>(dlg.SecurityPage()) : dlg;
            focus = FocusId(where);
            outlined = Outlined(where);
            // For a control that is not a ui::Edit the cast gives null and the selection stays at
            // -1, which suits the rows that expect none.
            if (auto* edit = dynamic_cast<ui::Edit*>(where.GetDlgItem(c.focus)))
                edit->GetSel(selStart, selEnd);
            // A refused OK leaves the modal loop running, so the handler has to end the dialog or
            // DoModal would not return.
            dlg.EndDialog(ui::IDCANCEL);
        });
        CNeDlg dlg;
        dlg.SetAccessMode(kAccessAdd);
        dlg.SetLocationId(1);
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(hint, c.hint);
        EXPECT_EQ(onSecurity, c.onSecurityPage);
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(outlined, c.outlined);
        // The end of a selection is exclusive: one character at offset 2 is reported as 2 and 3.
        if (c.selStart >= 0) {
            EXPECT_EQ(selStart, c.selStart) << "the offending character is selected";
            EXPECT_EQ(selEnd, c.selStart + 1);
        }
        // Creating goes out with the same request type as modifying, kEmsModify; the table code is
        // what tells the two apart.
        EXPECT_TRUE(drv.Requests(kTableNeCreate, kEmsModify).empty()) << "a refused NE is not sent";
    }
}

// ---- records sent -------------------------------------------------------------

TEST_F(NeDialog, NewNeIsSentWithServerToNeSyncVersion1Port161AndTheMiddleOfItsMap)
{
    // The id arrives with the answer to the create request. The request itself must still carry 0,
    // and the dialog must hold 57 afterwards.
    drv.NextCreatedId(57);
    ModalRouter router;
    std::string caption, longitude, latitude, community, user;
    bool passwordsHidden = false;
    router.On(IDD_NE, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CNeDlg&>(d);
        test::Pump();
        caption = dlg.GetText();
        // The map of location 1 spans -10..30 east and 35..60 north, so the middle is (-10 + 30) /
        // 2 = 10 and (35 + 60) / 2 = 47.5.
        longitude = dlg.PositionPage().GetDlgItemText(IDC_NE_LONGITUDE);
        latitude = dlg.PositionPage().GetDlgItemText(IDC_NE_LATITUDE);
        community = dlg.SecurityPage().GetDlgItemText(IDC_NE_COMMUNITY);
        user = dlg.SecurityPage().GetDlgItemText(IDC_NE_FTP_USER);
        passwordsHidden = dlg.SecurityPage().Item<ui::Edit>(IDC_NE_FTP_PASSWORD)->IsPassword() &&
                          dlg.SecurityPage().Item<ui::Edit>(IDC_NE_FTP_VERIFICATION)->IsPassword();
        // The blanks around the name must be gone in the record, where "NE-new" starts right at
        // offset 8.
        ui::test::Type(dlg, IDC_NE_NAME, "  NE-new ");
        dlg.Item<ui::IpAddressControl>(IDC_NE_ADDRESS)->SetAddress(0xC0A80514);
        ui::test::SaveWindowPng(dlg, test::PicturePath("ne-dialog-add-security.png"));
        ui::test::ChooseTab(dlg, IDC_NE_TABS, 1);
        test::Pump();
        ui::test::SaveWindowPng(dlg, test::PicturePath("ne-dialog-add-position.png"));
        ui::test::Click(dlg, ui::IDOK);
    });
    CNeDlg dlg;
    dlg.SetAccessMode(kAccessAdd);
    dlg.SetLocationId(1);
    ASSERT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(caption, "NE : <new>");
    EXPECT_EQ(longitude, "10");
    EXPECT_EQ(latitude, "47.5");
    EXPECT_EQ(community, "velkor") << "the community a new NE starts with comes from the settings";
    EXPECT_EQ(user, "admin");
    EXPECT_TRUE(passwordsHidden);

    const auto sent = drv.Requests(kTableNeCreate, kEmsModify);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].neId, 0u);
    // Bytes not written here must be sent as zero, among them the NE id at 0, which a new NE does
    // not have yet. 10 and 47.5 are exact in binary floating point, so comparing their bytes is
    // sound.
    ByteImage want(124);
    want.Text(8, "NE-new").Text(29, "admin").Text(46, "quorv").U32(64, 1).U32(68, 2);
    want.Bytes(72, {192, 168, 5, 20}).U16(76, 161).Text(86, "velkor").U32(108, 0);
    want.Float(112, 10.0f).Float(116, 47.5f).U32(120, 2);
    EXPECT_EQ(sent[0].records, want.Get()) << test::FirstDifference(sent[0].records, want.Get());
    EXPECT_EQ(dlg.GetNeId(), 57) << "the id of the server's answer";
    EXPECT_EQ(dlg.GetLocationId(), 1);
    EXPECT_TRUE(drv.Requests(kTableMib2System, kEmsModify).empty()) << "a new NE has no MIB-2 page";
}

// The auto-sync page is hidden in this mode, so its value can reach the record only from the
// stored NE. The stored values differ from those a new NE is sent with, 0 at offset 108 and 2 at
// 120, so a record filled from the defaults would not match the 1 expected in both places.
TEST_F(NeDialog, ModifyKeepsTheNesAutoSyncAndWritesItsMib2GroupBack)
{
    ne7->SetAutoSyncMode(1);
    ne7->SetFtpUser("ftpuser");
    ne7->SetFtpPassword("s3cret");
    ne7->SetSnmpVersion(1);
    // A place on the sample's root map, where the NE of a location without
    // a map of its own stands.
    ne7->mapX = 12.5f;
    ne7->mapY = 33.25f;
    AnswerMib2(drv, Mib2Image());
    ModalRouter router;
    std::string caption, services, upTime, password, inbandPrefix;
    // Flags start at the opposite of what is expected, so a handler that did not run would fail
    // the test instead of passing it unnoticed.
    bool mib2Shown = false, managementShown = false, autoSyncShown = true;
    bool inbandReadOnly = false;
    router.On(IDD_NE, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CNeDlg&>(d);
        test::Pump();
        caption = dlg.GetText();
        mib2Shown = dlg.IsPageShown(&dlg.Mib2SystemPage()) != 0;
        managementShown = dlg.IsPageShown(&dlg.ManagementIpPage()) != 0;
        autoSyncShown = dlg.IsPageShown(&dlg.AutoSyncPage()) != 0;
        services = dlg.Mib2SystemPage().GetDlgItemText(IDC_MIB2_SERVICES);
        upTime = dlg.Mib2SystemPage().GetDlgItemText(IDC_MIB2_UP_TIME);
        // The verification field is filled from the stored password too; left blank, it would
        // differ from the password and OK would be refused.
        password = dlg.SecurityPage().GetDlgItemText(IDC_NE_FTP_VERIFICATION);
        inbandPrefix = dlg.ManagementIpPage().GetDlgItemText(IDC_INBAND_PREFIX);
        inbandReadOnly = dlg.ManagementIpPage().Item<ui::Edit>(IDC_INBAND_ADDRESS)->IsReadOnly();
        dlg.SelectPage(&dlg.Mib2SystemPage());
        EXPECT_TRUE(ui::test::Type(dlg.Mib2SystemPage(), IDC_MIB2_CONTACT, "ops@example.org"));
        test::Pump();
        ui::test::SaveWindowPng(dlg, test::PicturePath("ne-dialog-modify-mib2.png"));
        dlg.SelectPage(&dlg.ManagementIpPage());
        test::Pump();
        ui::test::SaveWindowPng(dlg, test::PicturePath("ne-dialog-modify-management-ip.png"));
        // The question opens inside the click on OK, so its handler has to be registered before
        // the click.
        router.On(IDD_MESSAGE_BOX, [](ui::Dialog& m) { m.EndDialog(ui::IDYES); });
        ui::test::Click(dlg, ui::IDOK);
    });
    CNeDlg dlg;
    dlg.SetAccessMode(kAccessModify);
    dlg.SetNeEntity(7);
    ASSERT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(caption, "[Harbour:NE-7] NE");
    EXPECT_TRUE(mib2Shown);
    EXPECT_TRUE(managementShown);
    EXPECT_FALSE(autoSyncShown);
    EXPECT_EQ(services, "Layer 2, 3");
    EXPECT_EQ(upTime, FormatTimeSpan(93784));
    EXPECT_EQ(password, "s3cret");
    EXPECT_EQ(inbandPrefix, "24");
    EXPECT_TRUE(inbandReadOnly) << "through the server the management addresses are only shown";

    // One OK sends two separate requests, the NE record on this table and the MIB-2 group on its
    // own.
    const auto sent = drv.Requests(kTableNes, kEmsModify);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].neId, 7u);
    ByteImage want(124);
    want.U32(0, 7).Text(8, "NE-7").Text(29, "ftpuser").Text(46, "s3cret").U32(64, 2).U32(68, 2);
    want.Bytes(72, {10, 0, 0, 7}).U16(76, 161).Text(86, "public").U32(108, 1);
    want.Float(112, 12.5f).Float(116, 33.25f).U32(120, 1);
    EXPECT_EQ(sent[0].records, want.Get()) << test::FirstDifference(sent[0].records, want.Get());

    const auto mib2 = drv.Requests(kTableMib2System, kEmsModify);
    ASSERT_EQ(mib2.size(), 1u);
    // Starting from the image the driver answered with proves that the whole group goes back as it
    // was read, with the contact as the sole difference.
    ByteImage wantMib2 = Mib2Image();
    wantMib2.Field(529, 256, "ops@example.org");
    EXPECT_EQ(mib2[0].records, wantMib2.Get()) << test::FirstDifference(mib2[0].records, wantMib2.Get());
}

TEST_F(NeDialog, ServicesTextNamesTheLayersWithoutATrailingComma)
{
    // Bit n-1 gives layer n: 0x48 has bits 3 and 6 set, hence "Layer 4, 7". The top bit names no
    // layer, so 0x80 gives the bare word, just as 0 does.
    const struct {
        std::uint8_t services;
        const char* text;
    } cases[] = {
        {0x00, "Layer"}, {0x06, "Layer 2, 3"}, {0x01, "Layer 1"}, {0x7F, "Layer 1, 2, 3, 4, 5, 6, 7"},
        {0x80, "Layer"}, {0x48, "Layer 4, 7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServicesText(c.services), c.text) << int(c.services);
}

TEST_F(NeDialog, ShowModeOffersNoOkAndCancelSendsNothing)
{
    AnswerMib2(drv, Mib2Image());
    ModalRouter router;
    bool okEnabled = true;
    router.On(IDD_NE, [&](ui::Dialog& d) {
        test::Pump();
        okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
        // Sends the command directly, past the disabled button, so that the dialog's own handling
        // of OK is tested and not just the look of the button.
        d.SendCommand(ui::IDOK);
        EXPECT_FALSE(d.IsEnded()) << "OK does nothing in show mode";
        ui::test::Click(d, ui::IDCANCEL);
    });
    // No access mode is set, so the test also depends on show mode being the dialog's default.
    CNeDlg dlg;
    dlg.SetNeEntity(7);
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_FALSE(okEnabled);
    // Looks at the requests on all tables, so a write to a table this test does not name would be
    // caught as well.
    for (const test::CapturedRequest& r : drv.Requests())
        EXPECT_EQ(r.type, kEmsQuery) << "table " << r.table;
}

// ---- direct control -------------------------------------------------------------

class NeDialogDirect : public test::NeDialogFixture {
protected:
    void SetUp() override
    {
        test::NeDialogFixture::SetUp();
        // Must be set before a dialog opens, because it decides which pages are shown and whether
        // the management addresses can be edited.
        host.directControl = 1;
        // Set once for the whole test: the loops below clear the driver for each row without
        // giving the answer again, so they count on it outlasting Clear.
        AnswerMib2(drv, Mib2Image());
    }
};

struct ManagementCase {
    const char* what;
    // Control id and text, typed in this order on the management page; fields not listed keep what
    // the NE answered.
    std::vector<std::pair<int, const char*>> edits;
    std::string hint; // empty: OK passes
    // Compared for refused rows only, as is the outline below.
    int focus = 0;
    std::vector<int> outlined;
};

TEST_F(NeDialogDirect, ManagementAddressesAreCheckedBeforeAnythingIsSent)
{
    const ManagementCase cases[] = {
        {"gateway in neither subnet", {{IDC_DEFAULT_GATEWAY, "10.0.1.1"}},
         "Gateway and NE are not in the same subnetwork", IDC_DEFAULT_GATEWAY,
         {IDC_DEFAULT_GATEWAY, IDC_INBAND_ADDRESS, IDC_OUTBAND_ADDRESS}},
        {"gateway in the inband subnet", {{IDC_DEFAULT_GATEWAY, "10.0.0.254"}}, "", 0, {}},
        {"gateway in the outband subnet", {{IDC_DEFAULT_GATEWAY, "192.168.1.9"}}, "", 0, {}},
        {"inband address cut short", {{IDC_INBAND_ADDRESS, "10.0.0"}}, "Format error", IDC_INBAND_ADDRESS,
         {IDC_INBAND_ADDRESS}},
        {"inband broadcast", {{IDC_INBAND_ADDRESS, "10.0.0.255"}}, "incorrect IP address", IDC_INBAND_ADDRESS,
         {IDC_INBAND_ADDRESS}},
        {"outband 0.0.0.0", {{IDC_OUTBAND_ADDRESS, "0.0.0.0"}}, "incorrect IP address", IDC_OUTBAND_ADDRESS,
         {IDC_OUTBAND_ADDRESS}},
        {"gateway not an address", {{IDC_DEFAULT_GATEWAY, "gw"}}, "Format error", IDC_DEFAULT_GATEWAY,
         {IDC_DEFAULT_GATEWAY}},
        {"VLAN 0", {{IDC_MANAGEMENT_VLAN, "0"}}, "Please enter an integer between 1 and 4094.", IDC_MANAGEMENT_VLAN,
         {IDC_MANAGEMENT_VLAN}},
    };
    for (const ManagementCase& c : cases) {
        SCOPED_TRACE(c.what);
        drv.Clear();
        // A new router per row, because a refused row opens no message box and leaves both box
        // handlers unused.
        ModalRouter router;
        std::string hint;
        int focus = 0;
        std::vector<int> outlined;
        bool ended = false;
        router.On(IDD_NE, [&](ui::Dialog& d) {
            auto& dlg = static_cast<CNeDlg&>(d);
            test::Pump();
            auto& page = dlg.ManagementIpPage();
            for (const auto& [id, text] : c.edits)
                EXPECT_TRUE(ui::test::Type(page, id, text)) << id;
            // The question, then the re-login warning of a changed gateway.
            router.On(IDD_MESSAGE_BOX, [](ui::Dialog& m) { m.EndDialog(ui::IDYES); });
            router.On(IDD_MESSAGE_BOX, [](ui::Dialog& m) { m.EndDialog(ui::IDOK); });
            ui::test::Click(dlg, ui::IDOK);
            ended = dlg.IsEnded();
            hint = dlg.GetHintText();
            focus = FocusId(page);
            outlined = Outlined(page);
            // A passing OK has already ended the dialog with its own result; only a refused one
            // needs to be closed here.
            if (!ended)
                dlg.EndDialog(ui::IDCANCEL);
        });
        CNeDlg dlg;
        dlg.SetAccessMode(kAccessModify);
        dlg.SetNeEntity(7);
        (void)dlg.DoModal();
        if (c.hint.empty()) {
            EXPECT_TRUE(ended);
            EXPECT_EQ(drv.Requests(kTableMib2System, kEmsModify).size(), 1u);
        } else {
            EXPECT_FALSE(ended);
            EXPECT_EQ(hint, c.hint);
            EXPECT_EQ(focus, c.focus);
            EXPECT_EQ(outlined, c.outlined);
            EXPECT_TRUE(drv.Requests(kTableMib2System, kEmsModify).empty());
        }
        EXPECT_TRUE(drv.Requests(kTableNes, kEmsModify).empty()) << "direct control never sends the NE record";
    }
}

// The pages edit prefix lengths but the record carries masks, so the images are written with the
// masks worked out by hand. Comparing the complete record also shows that fields the row did not
// touch go back unchanged.
TEST_F(NeDialogDirect, Mib2SetCarriesMasksFromPrefixLengthsAndWarnsOnlyWhenAnAddressChanged)
{
    struct Case {
        const char* what;
        std::function<void(CNeDlg&)> edit;
        ByteImage want;
        bool warned;
    };
    ByteImage contactOnly = Mib2Image();
    contactOnly.Field(529, 256, "ops");
    ByteImage widerInband = Mib2Image();
    widerInband.Bytes(1301, {255, 255, 254, 0});
    ByteImage newOutband = Mib2Image();
    newOutband.Bytes(1308, {192, 168, 7, 9}).Bytes(1312, {255, 255, 255, 128}).U16(1306, 100);
    const Case cases[] = {
        {"contact only",
         [](CNeDlg& d) { EXPECT_TRUE(ui::test::Type(d.Mib2SystemPage(), IDC_MIB2_CONTACT, "ops")); }, contactOnly,
         false},
        {"inband prefix stepped from 24 to 23",
         [](CNeDlg& d) {
             auto& page = d.ManagementIpPage();
             auto* spin = page.Item<ui::SpinControl>(IDC_INBAND_PREFIX_SPIN);
             EXPECT_TRUE(spin->IsEnabled());
             // A relative step, so it gives 23 only if the spin control was loaded with the NE's
             // 24; the outband row sets its position outright.
             spin->SetPos(spin->GetPos() - 1);
         },
         widerInband, true},
        {"outband address, prefix 25 and VLAN",
         [](CNeDlg& d) {
             auto& page = d.ManagementIpPage();
             EXPECT_TRUE(ui::test::Type(page, IDC_OUTBAND_ADDRESS, "192.168.7.9"));
             page.Item<ui::SpinControl>(IDC_OUTBAND_PREFIX_SPIN)->SetPos(25);
             EXPECT_TRUE(ui::test::Type(page, IDC_MANAGEMENT_VLAN, "100"));
         },
         newOutband, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drv.Clear();
        ModalRouter router;
        // Holds the text of the last box shown. If the re-login warning appears it replaces the
        // question's text; if not, the question remains, and that is how the two outcomes are told
        // apart.
        std::string warning;
        bool securityShown = true, positionShown = true, nameEnabled = true, mib2Selected = false;
        router.On(IDD_NE, [&](ui::Dialog& d) {
            auto& dlg = static_cast<CNeDlg&>(d);
            test::Pump();
            securityShown = dlg.IsPageShown(&dlg.SecurityPage()) != 0;
            positionShown = dlg.IsPageShown(&dlg.PositionPage()) != 0;
            nameEnabled = dlg.GetDlgItem(IDC_NE_NAME)->IsEnabled();
            // Read before the row's edit runs, so it shows which page the dialog itself brought to
            // the front on opening.
            mib2Selected = dlg.GetCurrentPage() == &dlg.Mib2SystemPage();
            c.edit(dlg);
            router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& m) {
                warning = m.GetDlgItemText(IDC_INFO_TEXT);
                m.EndDialog(ui::IDYES);
            });
            // Stays unused in the contact-only row, where the question is the single box.
            router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& m) {
                warning = m.GetDlgItemText(IDC_INFO_TEXT);
                m.EndDialog(ui::IDOK);
            });
            ui::test::Click(dlg, ui::IDOK);
        });
        CNeDlg dlg;
        dlg.SetAccessMode(kAccessModify);
        dlg.SetNeEntity(7);
        ASSERT_EQ(dlg.DoModal(), ui::IDOK);
        EXPECT_FALSE(securityShown);
        EXPECT_FALSE(positionShown);
        EXPECT_FALSE(nameEnabled);
        EXPECT_TRUE(mib2Selected);
        const auto sent = drv.Requests(kTableMib2System, kEmsModify);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].neId, 7u);
        EXPECT_EQ(sent[0].records, c.want.Get()) << test::FirstDifference(sent[0].records, c.want.Get());
        if (c.warned)
            EXPECT_EQ(warning, "NE management IP config has been changed.\n\nYou had better re-login.");
        else
            EXPECT_EQ(warning, "Are you sure to modify the data?") << "only the question, no re-login warning";
    }
}

} // namespace
} // namespace ovram
