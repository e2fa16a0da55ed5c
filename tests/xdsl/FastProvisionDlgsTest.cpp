// The fast provision dialog against the simulated NE (direct control), whose
// ADSL-24 card in slot 3 has service type control on unless a case turns it
// off (board column 15). List checks the pattern and opens the list with it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/FastProvision.h"
#include "res/ids/ShdslProfile.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslPvc.h"
#include "tests/xdsl/PvcNeClient.h"
#include "xdsl/FastProvisionDlgs.h"
#include "xdsl/FastProvisionListDlg.h"

namespace ovram {
namespace {

// Drives the fast provision dialog through its modal loop and compares what it shows with expected
// outcomes. The dialog runs inside DoModal, so each test first registers a router handler; the
// handler edits the tabs, presses buttons and copies what it sees into locals, and the
// expectations on those copies follow once the dialog has closed. The list and the line profile
// dialog come up while that handler is still running and are closed by handlers of their own. The
// table test logs on once and asks NeForRow for the NE state each case needs.
constexpr std::uint32_t kSlot3 = 10300;
// The object ends in the card's entity index, so it has to agree with kSlot3.
const char* kStcOff = "ent.2.1.11.1.15.10300 INTEGER rw 2\n";

class FastProvisionDlgDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::PvcNeClient> {};

// A failed ASSERT leaves this helper only: the test is marked as failed, but the lambda that
// called it goes on with its next line.
void Type(ui::Dialog& d, int id, const char* text) { ASSERT_TRUE(ui::test::Type(d, id, text)); }

// An empty neRows also stands for service type control on: the check of staticIpControl after the
// run reads it that way, so a case with other NE rows and the control still on would break that
// check.
struct ListPress {
    const char* what;
    std::string neRows;
    std::function<void(CXdslFastProvisionDlg&)> edit;
    std::vector<int> answers;   // the person's buttons for questions
    // Compared with the number of messages the router collected, so a box that nobody expected
    // fails the case too.
    std::size_t questions;
    int message;                // the hint line after List, 0: none
    int page;                   // the tab shown then (0: not looked at)
    int outlined;               // its first outlined control (0: not looked at)
    bool listOpened;
};

TEST_F(FastProvisionDlgDirect, ListChecksThePatternBeforeTheListOpens)
{
    const auto nothing = [](CXdslFastProvisionDlg&) {};
    // Returns an edit that captures only the pointer to the address text; the cases pass string
    // literals, which outlive the table.
    const auto staticIp = [](const char* base) {
        return [base](CXdslFastProvisionDlg& d) {
            ASSERT_TRUE(ui::test::Choose(d, IDC_FP_MODE, 1)); // routed: static IP
            unsigned a = 0, b = 0, c = 0, e = 0;
            ASSERT_EQ(std::sscanf(base, "%u.%u.%u.%u", &a, &b, &c, &e), 4);
            d.serviceTypePage.Item<ui::IpAddressControl>(IDC_FPS_BASE_ADDRESS)->SetAddress((a << 24) | (b << 16) | (c << 8) | e);
        };
    };
    const ListPress cases[] = {
        {"VPI 250 + 3 x 2 overflows", {},
         [](CXdslFastProvisionDlg& d) {
             // The last of four PVCs is three increments on: 250 + 3 x 2 = 256, one above the
             // highest VPI of 255.
             Type(d.bridgedPage, IDC_FPC_VPI_START, "250");
             Type(d.bridgedPage, IDC_FPC_VPI_INC, "2");
             Type(d.bridgedPage, IDC_FPC_PVCS, "4");
         },
         {}, 0, IDS_ERR_OVERFLOW, IDD_FP_BRIDGED_CHANNEL_PAGE, IDC_FPC_PVCS, false},
        {"a typed PVC count of 0 with VCI 32 < increment 33 overflows too", {},
         [](CXdslFastProvisionDlg& d) {
             // With a count of 0 the last PVC lies one increment before the start: 32 - 33 = -1,
             // which read unsigned is far above the VCI range.
             Type(d.bridgedPage, IDC_FPC_VCI_INC, "33");
             Type(d.bridgedPage, IDC_FPC_PVCS, "0");
         },
         {}, 0, IDS_ERR_OVERFLOW, IDD_FP_BRIDGED_CHANNEL_PAGE, IDC_FPC_PVCS, false},
        {"DHCP with an IP count above the MAC count", {},
         [](CXdslFastProvisionDlg& d) {
             // The two counts sit on different tabs; the refusal has to bring up the service type
             // tab, though the MAC count was typed last.
             ASSERT_TRUE(ui::test::Choose(d.serviceTypePage, IDC_FPS_SERVICE_TYPE, kServiceIndexDhcp));
             Type(d.serviceTypePage, IDC_FPS_IP_COUNT, "3");
             Type(d.macLimitPage, IDC_VCP_MAC_COUNT, "2");
         },
         {}, 0, IDS_ERR_IP_COUNT_ABOVE_MAC, IDD_FP_SERVICE_TYPE_PAGE, IDC_FPS_IP_COUNT, false},
        {"static IP with STC on: .255 is refused", {}, staticIp("10.0.0.255"), {}, 0, IDS_ERR_IP_ADDRESS,
         IDD_FP_SERVICE_TYPE_PAGE, IDC_FPS_BASE_ADDRESS, false},
        {"static IP with STC on: an IP count above the increment", {},
         [&](CXdslFastProvisionDlg& d) {
             // A valid base address goes in first, so that the refusal comes from the count of 4
             // against the increment of 2 and not from the address.
             staticIp("10.0.0.1")(d);
             Type(d.serviceTypePage, IDC_FPS_IP_COUNT, "4");
             Type(d.serviceTypePage, IDC_FPS_IP_INCREMENT, "2");
         },
         {}, 0, IDS_ERR_IP_COUNT_ABOVE_INCREMENT, IDD_FP_SERVICE_TYPE_PAGE, IDC_FPS_IP_COUNT, false},
        {"static IP with STC off asks instead; No stays", kStcOff, staticIp("10.0.0.255"), {IDC_MESSAGE_BUTTON2}, 1, 0,
         0, 0, false},
        {"static IP with STC off asks; Yes opens the list", kStcOff, staticIp("10.0.0.255"), {IDC_MESSAGE_BUTTON1}, 1,
         0, 0, 0, true},
        {"a good static IP pattern opens the list", {}, staticIp("10.0.0.1"), {}, 0, 0, 0, 0, true},
        {"the bridged defaults are static IP: 0.0.0.0 on a card with STC on is refused", {}, nothing, {}, 0,
         IDS_ERR_IP_ADDRESS, IDD_FP_SERVICE_TYPE_PAGE, IDC_FPS_BASE_ADDRESS, false},
        {"bridged DHCP opens the list", {},
         [](CXdslFastProvisionDlg& d) {
             ASSERT_TRUE(ui::test::Choose(d.serviceTypePage, IDC_FPS_SERVICE_TYPE, kServiceIndexDhcp));
         },
         {}, 0, 0, 0, 0, true},
    };
    LogOn();
    for (const ListPress& c : cases) {
        SCOPED_TRACE(c.what);
        // Neighbouring cases with the same rows can share a running NE, so keeping the two kStcOff
        // cases together saves restarts.
        NeForRow(c.neRows);
        // The answers are queued before DoModal, because the question comes up while the modal
        // loop is running.
        for (const int button : c.answers)
            router.Answer(button);
        CXdslFastProvisionDlg dlg;
        const CEntityRef card(kSlot3);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &card);
        std::string hint;
        int page = 0, outlined = 0;
        bool listOpened = false;
        std::size_t rows = 0;
        // Has to be registered before List is pressed: this handler notes that the list opened,
        // counts its rows and closes it again.
        router.On(IDD_FAST_PROVISION_LIST, [&](ui::Dialog& d) {
            listOpened = true;
            rows = static_cast<std::size_t>(d.Item<ui::ListView>(IDC_LIST)->GetItemCount());
            d.EndDialog(ui::IDCANCEL);
        });
        router.On(IDD_XDSL_FAST_PROVISION, [&](ui::Dialog& d) {
            ASSERT_TRUE(test::WaitFirstShow(dlg));
            c.edit(dlg);
            ASSERT_TRUE(ui::test::Click(d, IDC_FP_LIST));
            test::Pump(50);
            hint = dlg.GetHintText();
            page = dlg.GetCurrentPageId();
            CKDialog* shown = dlg.GetCurrentPage();
            outlined = shown != nullptr ? shown->GetFrameCtrlId(1) : 0;
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(router.messages.size(), c.questions) << testing::PrintToString(router.messages);
        // A message of 0 demands an empty hint line, whereas a page or outlined of 0 below leaves
        // that value unchecked.
        EXPECT_EQ(hint, c.message != 0 ? ui::LoadString(c.message) : std::string());
        if (c.page != 0) {
            EXPECT_EQ(page, c.page);
        }
        if (c.outlined != 0) {
            EXPECT_EQ(outlined, c.outlined);
        }
        EXPECT_EQ(listOpened, c.listOpened);
        if (listOpened) {
            // 24 ports of the card, one PVC each by default.
            EXPECT_EQ(rows, 48u);
            // The flag is expected only for static IP on a card with the control on. It stays
            // false for DHCP, and also where Yes was answered with the control off.
            EXPECT_EQ(dlg.LastSettings().staticIpControl,
                      c.neRows.empty() && dlg.LastSettings().serviceType == kFpServiceStaticIp);
        }
        router.messages.clear();
    }
}

// Takes three looks at one open dialog: as it comes up for the ADSL card, after routed mode is
// chosen, and after the type is changed to SHDSL.
TEST_F(FastProvisionDlgDirect, TheCardTypeDecidesTheModeAndThePolicingControls)
{
    LogOn();
    CXdslFastProvisionDlg dlg;
    const CEntityRef card(kSlot3);
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &card);
    struct Seen {
        std::string type;
        bool modeEnabled, policingShown, routedShown;
    };
    std::vector<Seen> seen;
    std::string shownProfile;
    router.On(IDD_XDSL_FAST_PROVISION, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        auto* types = d.Item<ui::ComboBox>(IDC_FP_TYPE);
        const auto look = [&] {
            seen.push_back({types->GetLBText(types->GetCurSel()), d.GetDlgItem(IDC_FP_MODE)->IsEnabled(),
                            dlg.portPage.GetDlgItem(IDC_FPP_POLICING)->IsVisible(), dlg.IsPageShown(&dlg.routedPage) != 0});
        };
        look();
        EXPECT_TRUE(ui::test::SaveWindowPng(d, test::PicturePath("fast-provision.png")));
        // Routed mode is chosen before the type changes, so that the third look proves SHDSL takes
        // the routed tab away again; from bridged mode it would be hidden anyway.
        ASSERT_TRUE(ui::test::Choose(d, IDC_FP_MODE, 1));
        look();
        constexpr std::intptr_t kShdsl24 = 1624;
        // The type is found by its item data, not by its text; the text is checked afterwards in
        // the third look.
        const int shdsl = types->FindItemData(kShdsl24);
        ASSERT_GE(shdsl, 0);
        ASSERT_TRUE(ui::test::Choose(d, IDC_FP_TYPE, shdsl));
        look();
        // An SHDSL line profile chosen shows in the SHDSL profile's own dialog.
        auto* lines = dlg.portPage.Item<ui::ComboBox>(IDC_FPP_LINE);
        int chosen = -1;
        for (int i = 0; i < lines->GetCount(); ++i)
            if (lines->GetLBText(i) == "SHDSL-2M")
                chosen = i;
        ASSERT_GE(chosen, 0);
        ASSERT_TRUE(ui::test::Choose(dlg.portPage, IDC_FPP_LINE, chosen));
        // Registered before Show is clicked; it keeps the caption, which names the profile, and
        // closes the dialog.
        router.On(IDD_SHDSL_LINE_PROFILE, [&](ui::Dialog& shown) {
            shownProfile = shown.GetText();
            shown.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::test::Click(dlg.portPage, IDC_FPP_LINE_SHOW));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // Guards the indexing below: an ASSERT that fails inside the handler leaves it early, with
    // fewer looks recorded.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, "ADSL-24");
    EXPECT_TRUE(seen[0].modeEnabled);
    EXPECT_TRUE(seen[0].policingShown);
    EXPECT_FALSE(seen[0].routedShown);
    EXPECT_TRUE(seen[1].routedShown);
    // SHDSL: bridged, the mode list greyed, no policing.
    EXPECT_EQ(seen[2].type, "SHDSL-24");
    EXPECT_FALSE(seen[2].modeEnabled);
    EXPECT_FALSE(seen[2].policingShown);
    EXPECT_FALSE(seen[2].routedShown);
    EXPECT_NE(shownProfile.find("SHDSL Line Profile : SHDSL-2M"), std::string::npos) << shownProfile;
}

} // namespace
} // namespace ovram
