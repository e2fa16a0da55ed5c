// The VC-to-VLAN setting dialog against the simulated NE (direct control),
// whose data file holds PVCs of each service type on line 301, a disabled
// PPPoE PVC on line 302, a PVC it rejects (VPI 9 on line 301) and the
// filtering-database entries of two PVCs; each case starts the NE with the
// check verdict it needs. In server mode the check table is not served.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslPvc.h"
#include "res/ids/XdslServices.h"
#include "tests/app/ClientFixture.h"
#include "tests/xdsl/PvcNeClient.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/XdslVcVlanSettingDlg.h"

namespace ovram {
namespace {

// Opens the PVC dialog against an NE, edits its fields from a router handler, presses OK, and
// compares the hint line, the tab, the outlined control and the message boxes with what the case
// expects. Direct-control cases then read the PVC back from the NE, so a refusal must leave the
// expected record behind as well as show the right text. The handlers run inside DoModal and hand
// their findings out through captured locals, which are checked once the dialog has closed.
// Log-on, and in the table any queued answers, have to come before DoModal. The server case checks
// that OK ends in a failure box and leaves the dialog open.
constexpr std::uint32_t Bit(unsigned n) { return std::uint32_t{1} << n; }
// The port index the client uses; the NE's own rows write the same line as 301, as the row built
// in readOutside shows.
constexpr std::uint32_t kLine301 = 10301;
constexpr std::uint32_t kLine302 = 10302;
constexpr std::uint32_t kLine303 = 10303;

// Builds the NE data line that carries the check's verdict, with the mask in decimal: bits 0 and 6
// give 1 + 64, so the line ends in 65.
std::string Verdict(std::uint32_t mask) { return "@follow ent.2.11.3.1 ent.2.11.3.18 " + std::to_string(mask) + "\n"; }

class VcVlanSettingDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::PvcNeClient> {};

// One row of the table below. The rows are filled by position, so a field added or moved here
// shifts the values of every row and of both helpers that build one.
struct Outcome {
    const char* what;
    // Extra data lines for the NE in this case; empty when the data file alone sets the scene.
    std::string neRows;
    std::uint8_t mode;
    std::uint32_t port;
    // Port, VPI and VCI fill the record given to the dialog and also look up the stored PVC
    // afterwards. A case that types another key must repeat it here, as the rejected add does with
    // 9 and 91.
    std::uint8_t vpi;
    std::uint16_t vci;
    // Runs after the first show and before OK. It must hold something callable, since calling an
    // empty std::function throws.
    std::function<void(CXdslVcVlanSettingDlg&)> edit;
    std::vector<int> answers;       // the person's buttons for the questions, in order
    std::size_t questions;          // message boxes shown
    // A 0 is compared as IDCANCEL, because a dialog that OK left open is still closed before
    // DoModal returns.
    int result;                     // IDOK, or 0: the dialog stays open
    // Stays 0 where the person answers No: the dialog is open then, but no check has put a refusal
    // in the hint line.
    int message;                    // the hint line's string when open
    int page;                       // the tab on show (0: not looked at)
    // Unlike the page, this is compared whenever the dialog stays open, so 0 here claims that
    // nothing is outlined.
    int outlined;                   // the first outlined control, on that tab or the dialog
    // Receives an empty optional when the NE holds no PVC under the key, which is what a refused
    // or withdrawn add expects.
    std::function<void(const std::optional<PvcRecord>&)> stored;
};

// The ASSERT leaves this helper alone, not its caller: after a failed entry the handler goes on
// and may report further failures that follow from the first.
void Type(ui::Dialog& d, int id, const char* text) { ASSERT_TRUE(ui::test::Type(d, id, text)); }
void Choose(ui::Dialog& d, int id, int index) { ASSERT_TRUE(ui::test::Choose(d, id, index)); }
// PVC 35 names a profile the NE no longer lists, so OK would stop at that tab. Cases about its MAC
// count pick a profile first to get as far as the check they are after.
void PickFirstProfile(CXdslVcVlanSettingDlg& d) { Choose(d.ipTrafficPage, IDC_VCP_IP_TRAFFIC, 0); }

TEST_F(VcVlanSettingDirect, OkEndsInTheOutcomeOfItsChecksAndTheNesAnswer)
{
    // A do-nothing edit rather than an empty function, since the loop calls edit without testing
    // it.
    const auto nothing = [](CXdslVcVlanSettingDlg&) {};
    // Compares the service type and MAC limit alone. It serves written cases too, with the new
    // values given: 1 is the MAC limit after Yes, 4 after No. The inner lambda captures by value
    // because it outlives the arguments.
    const auto unchanged = [](std::uint32_t service, std::uint8_t mac) {
        return [service, mac](const std::optional<PvcRecord>& p) {
            ASSERT_TRUE(p.has_value());
            EXPECT_EQ(p->serviceType, service);
            EXPECT_EQ(p->macLimit, mac);
        };
    };
    // Each verdict case modifies PVC 34, a DHCP PVC with a MAC limit of 4, and expects no
    // question, an open dialog and those two values still on the NE. That leaves the mask and the
    // place of the refusal as the differences between them.
    const auto modifyDhcp = [&](const char* what, std::uint32_t mask, int message, int page, int outlined,
                                std::function<void(CXdslVcVlanSettingDlg&)> edit = nullptr) {
        return Outcome{what, Verdict(mask), kAccessModify, kLine301, 0, 34, edit ? edit : nothing, {}, 0, 0,
                       message, page, outlined, unchanged(kServiceDhcp, 4)};
    };
    // A number the NE holds outside what may be typed (PVC 34's priority
    // is 9 in the data file) is no value the person changed: it goes back
    // as it is and refuses nothing, on a tab the person never opened too.
    const auto readOutside = [](const char* what, int column, int value,
                                std::function<void(CXdslVcVlanSettingDlg&)> edit,
                                std::function<void(const PvcRecord&)> check) {
        // The row's index is column, line, VPI, VCI: column 11 with value 9 gives
        // "ent.2.11.1.1.11.301.0.34 INTEGER rw 9". The dialog therefore reads the odd value from
        // the NE instead of having it typed.
        return Outcome{what, "ent.2.11.1.1." + std::to_string(column) + ".301.0.34 INTEGER rw " +
                                 std::to_string(value) + "\n",
                       kAccessModify, kLine301, 0, 34, std::move(edit), {}, 0, ui::IDOK, 0, 0, 0,
                       [check](const std::optional<PvcRecord>& p) {
                           ASSERT_TRUE(p.has_value());
                           check(*p);
                       }};
    };
    // Gives OK a real change to write in a field other than the odd one; 3 differs from the 9 the
    // NE holds.
    const auto newPriority = [](CXdslVcVlanSettingDlg& d) { Type(d.vlanPriorityPage, IDC_VCP_VLAN_PRIORITY, "3"); };
    // Stands in for newPriority where the priority is itself the odd value and must stay
    // untouched.
    const auto newMacCount = [](CXdslVcVlanSettingDlg& d) { Type(d.macLimitPage, IDC_VCP_MAC_COUNT, "5"); };
    // Column numbers of the PVC table as they appear in the row index that readOutside builds.
    constexpr int kColumnVlan = 3, kColumnPriority = 4, kColumnMacLimit = 5, kColumnIpCount = 11;
    // The order runs from refusals by the NE's verdict, through the dialog's checks of profile and
    // MAC entries, to questions, sets the NE rejects, and values outside the typed range that must
    // survive a write.
    const Outcome cases[] = {
        {"bits 0 and 6 refuse an add at the port", Verdict(Bit(0) | Bit(6)), kAccessAdd, kLine301, 0, 50, nothing, {},
         0, 0, IDS_PVC_EIGHT_VLANS, 0, IDC_VCV_PORT,
         [](const std::optional<PvcRecord>& p) { EXPECT_FALSE(p.has_value()); }},
        modifyDhcp("bit 5 at the VPI", Bit(5), IDS_PVC_VPI_VCI_MAXIMUM, 0, IDC_VCV_VPI),
        modifyDhcp("bit 7 at the port", Bit(7), IDS_ERR_PVC_MCAU_LIMIT, 0, IDC_VCV_PORT),
        modifyDhcp("bit 18 at the slot", Bit(18), IDS_STATIC_IP_COUNT, 0, IDC_VCV_SLOT),
        modifyDhcp("bit 20 on the MAC Limit tab", Bit(20), IDS_PVC_MAC_AMOUNT, IDD_VC_MAC_LIMIT_PAGE,
                   IDC_VCP_MAC_COUNT),
        modifyDhcp("bit 22 on the Service Type tab", Bit(22), IDS_PVC_ROUTED_IP_AMOUNT, IDD_VC_SERVICE_TYPE_PAGE,
                   IDC_VCP_IP_COUNT),
        modifyDhcp("bit 27 on the 802.1Q/1P tab", Bit(27), IDS_ERR_VLAN_MAC_LIMIT_CHANNEL, IDD_VC_VLAN_PRIORITY_PAGE,
                   IDC_VCP_VLAN),
        modifyDhcp("bit 15 at the base address", Bit(15), IDS_ERR_IP_ADDRESS, IDD_VC_SERVICE_TYPE_PAGE,
                   IDC_VCP_BASE_ADDRESS),
        modifyDhcp("bit 21 at the mode", Bit(21), IDS_PVC_SAME_MODE, 0, IDC_VCV_MODE),
        modifyDhcp("bit 24 of a DHCP PVC at the service type", Bit(24), IDS_PVC_ONE_DHCP, IDD_VC_SERVICE_TYPE_PAGE,
                   IDC_VCP_SERVICE_TYPE),
        modifyDhcp("bit 25 at the service type", Bit(25), IDS_PVC_DSCP_NO_PPPOE, IDD_VC_SERVICE_TYPE_PAGE,
                   IDC_VCP_SERVICE_TYPE),
        modifyDhcp("bit 26 at the base address", Bit(26), IDS_PVC_STATIC_IP_CONFLICT, IDD_VC_SERVICE_TYPE_PAGE,
                   IDC_VCP_BASE_ADDRESS),
        modifyDhcp("bit 19 of a disabled PVC at Disable", Bit(19), IDS_PVC_MCAU_ONLY_ACTIVE, 0, IDC_VCV_DISABLE,
                   [](CXdslVcVlanSettingDlg& d) { ASSERT_TRUE(ui::test::Click(d, IDC_VCV_DISABLE)); }),
        modifyDhcp("bit 14 on the IP Traffic Profile tab", Bit(14), IDS_PVC_BROADCAST_DROP, IDD_VC_IP_TRAFFIC_PAGE,
                   IDC_VCP_IP_TRAFFIC),
        {"a profile the NE no longer lists asks for one", {}, kAccessModify, kLine301, 0, 35, nothing, {}, 0, 0,
         IDS_ERR_SELECT_ONE, IDD_VC_IP_TRAFFIC_PAGE, IDC_VCP_IP_TRAFFIC, unchanged(kServiceStaticIp, 2)},
        {"static entries above a lowered MAC count refuse", {}, kAccessModify, kLine301, 0, 35,
         [](CXdslVcVlanSettingDlg& d) {
             // Without this the refusal would be about the profile, and the lowered count, 1
             // against the 2 the PVC has, would not be what is tested.
             PickFirstProfile(d);
             Type(d.macLimitPage, IDC_VCP_MAC_COUNT, "1");
         },
         {}, 0, 0, IDS_ERR_FDB_ABOVE_MAC_LIMIT, IDD_VC_MAC_LIMIT_PAGE, IDC_VCP_MAC_COUNT,
         unchanged(kServiceStaticIp, 2)},
        {"learned entries too few to make room refuse as static ones do",
         "ent.2.1.9.1.1.2.301.0.35.0.17.34.0.0.6 INTEGER rw 1\n"
         "ent.2.1.9.1.1.3.301.0.35.0.17.34.0.0.6 INTEGER rw 1\n"
         "ent.2.1.9.1.1.4.301.0.35.0.17.34.0.0.6 INTEGER rw 1\n",
         kAccessModify, kLine301, 0, 35,
         [](CXdslVcVlanSettingDlg& d) {
             // The same edit as the case before, now with three learned entries added. PVC 34's
             // learned entries lead to a question; here the refusal comes at once, with no box.
             PickFirstProfile(d);
             Type(d.macLimitPage, IDC_VCP_MAC_COUNT, "1");
         },
         {}, 0, 0, IDS_ERR_FDB_ABOVE_MAC_LIMIT, IDD_VC_MAC_LIMIT_PAGE, IDC_VCP_MAC_COUNT,
         unchanged(kServiceStaticIp, 2)},
        {"learned entries above a lowered MAC count ask; Yes writes", {}, kAccessModify, kLine301, 0, 34,
         [](CXdslVcVlanSettingDlg& d) { Type(d.macLimitPage, IDC_VCP_MAC_COUNT, "1"); }, {IDC_MESSAGE_BUTTON1}, 1,
         ui::IDOK, 0, 0, 0, unchanged(kServiceDhcp, 1)},
        {"learned entries above a lowered MAC count ask; No leaves", {}, kAccessModify, kLine301, 0, 34,
         [](CXdslVcVlanSettingDlg& d) { Type(d.macLimitPage, IDC_VCP_MAC_COUNT, "1"); }, {IDC_MESSAGE_BUTTON2}, 1, 0,
         0, 0, 0, unchanged(kServiceDhcp, 4)},
        {"an enabled PPPoE PVC made static IP asks; Yes writes", {}, kAccessModify, kLine301, 0, 33,
         [](CXdslVcVlanSettingDlg& d) { Choose(d.serviceTypePage, IDC_VCP_SERVICE_TYPE, kServiceIndexStaticIp); },
         {IDC_MESSAGE_BUTTON1}, 1, ui::IDOK, 0, 0, 0, unchanged(kServiceStaticIp, 2)},
        {"an enabled DHCP PVC made static IP asks; No leaves", {}, kAccessModify, kLine301, 0, 34,
         [](CXdslVcVlanSettingDlg& d) { Choose(d.serviceTypePage, IDC_VCP_SERVICE_TYPE, kServiceIndexStaticIp); },
         {IDC_MESSAGE_BUTTON2}, 1, 0, 0, 0, 0, unchanged(kServiceDhcp, 4)},
        {"a disabled PPPoE PVC made static IP asks nothing", {}, kAccessModify, kLine302, 0, 33,
         [](CXdslVcVlanSettingDlg& d) { Choose(d.serviceTypePage, IDC_VCP_SERVICE_TYPE, kServiceIndexStaticIp); }, {},
         0, ui::IDOK, 0, 0, 0, unchanged(kServiceStaticIp, 1)},
        {"a rejected add is deleted again", {}, kAccessAdd, kLine301, 9, 91,
         [](CXdslVcVlanSettingDlg& d) {
             // The dialog must send the key that the row names, or the lookup afterwards would
             // find nothing for the wrong reason.
             Type(d, IDC_VCV_VPI, "9");
             Type(d, IDC_VCV_VCI, "91");
         },
         {}, 0, 0, IDS_ERR_SET_DATA, IDD_VC_MAC_LIMIT_PAGE, 0,
         [](const std::optional<PvcRecord>& p) { EXPECT_FALSE(p.has_value()); }},
        {"a rejected modify is left as the NE holds it", {}, kAccessModify, kLine301, 9, 90,
         [](CXdslVcVlanSettingDlg& d) { Type(d.vlanPriorityPage, IDC_VCP_VLAN, "21"); }, {}, 0, 0, IDS_ERR_SET_DATA,
         IDD_VC_MAC_LIMIT_PAGE, 0,
         [](const std::optional<PvcRecord>& p) {
             ASSERT_TRUE(p.has_value());
             // A modify is not taken back as an add is: the record stays, marked rejected, and
             // already holds the new VLAN 21.
             EXPECT_EQ(p->adminState, kPvcRejected);
             EXPECT_EQ(p->vlanId, 21);
         }},
        readOutside("an IP count read as 9 goes back unchanged with a new priority", kColumnIpCount, 9, newPriority,
                    [](const PvcRecord& p) {
                        // Two halves of one claim: the odd value is still there, and the 3 proves
                        // that a write took place. The first alone would also hold if nothing had
                        // been sent.
                        EXPECT_EQ(p.ipCount, 9);
                        EXPECT_EQ(p.priority, 3);
                    }),
        readOutside("an IP count read as 0 goes back unchanged with a new priority", kColumnIpCount, 0, newPriority,
                    [](const PvcRecord& p) {
                        EXPECT_EQ(p.ipCount, 0);
                        EXPECT_EQ(p.priority, 3);
                    }),
        readOutside("a priority read as 9 goes back unchanged with a new MAC count", kColumnPriority, 9, newMacCount,
                    [](const PvcRecord& p) {
                        EXPECT_EQ(p.priority, 9);
                        EXPECT_EQ(p.macLimit, 5);
                    }),
        readOutside("a MAC count read as 0 goes back unchanged with a new priority", kColumnMacLimit, 0, newPriority,
                    [](const PvcRecord& p) {
                        // 0 lies just below the typed range of 1 to 8, and the next case's 9 just
                        // above it, so both ends are covered.
                        EXPECT_EQ(p.macLimit, 0);
                        EXPECT_EQ(p.priority, 3);
                    }),
        readOutside("a MAC count read as 9 goes back unchanged with a new priority", kColumnMacLimit, 9, newPriority,
                    [](const PvcRecord& p) {
                        EXPECT_EQ(p.macLimit, 9);
                        EXPECT_EQ(p.priority, 3);
                    }),
        readOutside("a VLAN read as 4095 goes back unchanged with a new priority", kColumnVlan, 4095, newPriority,
                    [](const PvcRecord& p) {
                        // One above the highest VLAN that may be typed, 4094.
                        EXPECT_EQ(p.vlanId, 4095);
                        EXPECT_EQ(p.priority, 3);
                    }),
        {"a routed PVC keeps the VLAN it had, outside what may be typed too", {}, kAccessModify, kLine301, 0, 36,
         nothing, {}, 0, ui::IDOK, 0, 0, 0,
         [](const std::optional<PvcRecord>& p) {
             ASSERT_TRUE(p.has_value());
             // OK is pressed with no edit at all, so this and the fields below show that a plain
             // write-back loses nothing of a routed PVC, its next hop included.
             EXPECT_EQ(p->vlanId, 4095);
             EXPECT_EQ(p->rfc2684Mode, 1u);
             EXPECT_STREQ(p->nextHop, "hop9");
             EXPECT_EQ(p->priority, 2);
         }},
    };
    // One log-on serves the whole table; the NE's data is set up anew for each row inside the
    // loop.
    LogOn();
    for (const Outcome& c : cases) {
        // Names the row in any failure below, which would otherwise show just the loop's line.
        SCOPED_TRACE(c.what);
        // Has to come before the dialog opens, since the dialog reads its PVC from the NE on the
        // way up.
        NeForRow(c.neRows);
        for (const int button : c.answers)
            router.Answer(button);
        CXdslVcVlanSettingDlg dlg;
        const CEntityRef port(c.port);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
        dlg.SetAccessMode(c.mode);
        // Only the key is filled in; the zeros elsewhere make sure that values seen in a modify
        // come from the NE and not from the opener.
        PvcRecord given{};
        given.portIndex = c.port;
        given.vpi = c.vpi;
        given.vci = c.vci;
        dlg.SetRecord(given);
        // Declared outside the handler because it is compared after DoModal has returned.
        test::OkRefusal refusal;
        router.On(IDD_XDSL_VC_VLAN_SETTING, [&](ui::Dialog& d) {
            // A failed wait returns from the handler alone, so refusal then keeps its defaults and
            // the checks below fail too.
            ASSERT_TRUE(test::WaitFirstShow(dlg));
            c.edit(dlg);
            refusal = test::PressOk(d, dlg);
        });
        const int result = dlg.DoModal();
        EXPECT_EQ(result, c.result != 0 ? c.result : ui::IDCANCEL);
        // Counts this row's boxes alone: several rows in succession each expect exactly one, so
        // the list must be empty when a row starts.
        EXPECT_EQ(router.messages.size(), c.questions) << testing::PrintToString(router.messages);
        if (c.result == 0) {
            EXPECT_EQ(refusal.hint, ui::LoadString(c.message));
            if (c.page != 0)
                EXPECT_EQ(refusal.page, c.page);
            EXPECT_EQ(refusal.outlined, c.outlined);
        } else {
            // After a successful OK the opener takes the record and the entity from the dialog,
            // and both must name the port it was opened for.
            const PvcRecord& written = dlg.GetRecord();
            EXPECT_EQ(written.portIndex, c.port);
            EXPECT_EQ(dlg.GetEntity().Index(), c.port);
        }
        // Asked of the NE after both outcomes, so a refused OK that had written all the same would
        // be caught here.
        c.stored(StoredPvc(c.port, c.vpi, c.vci));
    }
}

// Three dialogs in turn on one log-on: a routed PVC switched to bridged and cancelled, an add
// refused three times before it is stored, and a modify of a PVC that does not exist.
TEST_F(VcVlanSettingDirect, AnAddIsReadBackAndThePagesFollowTheMode)
{
    LogOn();
    // A routed PVC read: its tabs, the VLAN shown within its range and the
    // service type fixed to static IP.
    {
        CXdslVcVlanSettingDlg dlg;
        const CEntityRef port(kLine301);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
        dlg.SetAccessMode(kAccessModify);
        PvcRecord given{};
        // The VCI is enough: the port comes from SetNeEntity and the VPI is 0.
        given.vci = 36;
        dlg.SetRecord(given);
        std::vector<std::string> routedTabs, bridgedTabs;
        std::string vlan;
        // Starts at the value the test rejects, so a handler that did not run cannot pass for a
        // disabled list.
        bool typeListEnabled = true;
        router.On(IDD_XDSL_VC_VLAN_SETTING, [&](ui::Dialog& d) {
            ASSERT_TRUE(test::WaitFirstShow(dlg));
            auto* tabs = dlg.GetTabCtrl();
            for (int i = 0; i < tabs->GetItemCount(); ++i)
                routedTabs.push_back(tabs->GetItemText(i));
            typeListEnabled = dlg.serviceTypePage.IsControlEnabled(IDC_VCP_SERVICE_TYPE) != 0;
            vlan = dlg.vlanPriorityPage.GetDlgItemText(IDC_VCP_VLAN);
            // The routed mode's priority tab must be the one on show before the mode changes,
            // because the point is which tab takes its place when it goes.
            dlg.SelectPage(&dlg.userPriorityPage);
            ui::test::SaveWindowPng(d, test::PicturePath("xdsl-vc-vlan-routed.png"));
            Choose(d, IDC_VCV_MODE, CXdslVcVlanSettingDlg::kModeIndexBridged);
            for (int i = 0; i < tabs->GetItemCount(); ++i)
                bridgedTabs.push_back(tabs->GetItemText(i));
            EXPECT_EQ(dlg.GetCurrentPage(), &dlg.vlanPriorityPage) << "the priority tabs stand in for each other";
            // PVC 36 has priority 2; the number must carry over to the bridged mode's page, which
            // has its own control for it.
            EXPECT_EQ(dlg.vlanPriorityPage.GetDlgItemText(IDC_VCP_VLAN_PRIORITY), "2");
            EXPECT_NE(dlg.serviceTypePage.IsControlEnabled(IDC_VCP_SERVICE_TYPE), 0);
            // Cancelled, so the switch to bridged is not written.
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(routedTabs, (std::vector<std::string>{"IP Traffic Profile", "MAC Limit", "802.1P", "Next-hop",
                                                        "Service Type"}));
        EXPECT_EQ(bridgedTabs,
                  (std::vector<std::string>{"IP Traffic Profile", "802.1Q/1P", "MAC Limit", "Service Type"}));
        EXPECT_FALSE(typeListEnabled);
        EXPECT_EQ(vlan, "4095") << "a VLAN read outside what may be typed is shown as read";
    }
    // An add on line 303, refused first by the range of its VLAN, then
    // stored; the opener gets the record and its port.
    CXdslVcVlanSettingDlg dlg;
    const CEntityRef port(kLine303);
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
    dlg.SetAccessMode(kAccessAdd);
    std::vector<std::string> refused;
    router.On(IDD_XDSL_VC_VLAN_SETTING, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        // The VPI is left as the dialog offers it; the lookup below expects the PVC under VPI 0.
        Type(d, IDC_VCV_VCI, "40");
        Type(dlg.vlanPriorityPage, IDC_VCP_VLAN, "4095");
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        // Taken before the next edit and OK, which may replace the hint.
        refused.push_back(dlg.GetHintText());
        Type(dlg.vlanPriorityPage, IDC_VCP_VLAN, "77");
        // Each round mends the last fault and makes one new one, so the next refusal can have just
        // one cause: VLAN 4095, then priority 9, then MAC count 9.
        Type(dlg.vlanPriorityPage, IDC_VCP_VLAN_PRIORITY, "9");
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        refused.push_back(dlg.GetHintText());
        Type(dlg.vlanPriorityPage, IDC_VCP_VLAN_PRIORITY, "7");
        Type(dlg.macLimitPage, IDC_VCP_MAC_COUNT, "9");
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        refused.push_back(dlg.GetHintText());
        Type(dlg.macLimitPage, IDC_VCP_MAC_COUNT, "2");
        Choose(dlg.serviceTypePage, IDC_VCP_SERVICE_TYPE, kServiceIndexDhcp);
        dlg.SelectPage(&dlg.serviceTypePage);
        ui::test::SaveWindowPng(d, test::PicturePath("xdsl-vc-vlan-add.png"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    // An ASSERT, since the record and the lookup below mean nothing unless the fourth OK went
    // through.
    ASSERT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(refused, (std::vector<std::string>{"Please enter an integer between 1 and 4094.",
                                                 "Please enter an integer between 0 and 7.",
                                                 "Please enter an integer between 1 and 8."}));
    // Range refusals belong in the hint line; a box for any of the three would show up here.
    EXPECT_EQ(router.messages, std::vector<std::string>{});
    const auto stored = StoredPvc(kLine303, 0, 40);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->vlanId, 77);
    EXPECT_EQ(stored->serviceType, kServiceDhcp);
    // The handler does not touch Disable, so a new PVC is enabled by default.
    EXPECT_EQ(stored->adminState, kPvcEnabled);
    // No profile was chosen either: whatever the dialog settled on must be what the NE stored and
    // what the opener is given.
    EXPECT_STREQ(stored->ipTrafficProfile, dlg.GetRecord().ipTrafficProfile);
    EXPECT_EQ(dlg.GetRecord().vlanId, 77);
    EXPECT_EQ(dlg.GetEntity().Index(), kLine303);
    EXPECT_EQ(stored->priority, 7);
    EXPECT_EQ(stored->macLimit, 2);

    // A PVC the NE does not hold: "No data", and the dialog closes.
    CXdslVcVlanSettingDlg missing;
    missing.SetNeEntity(static_cast<int>(kDirectNe), &port);
    missing.SetAccessMode(kAccessModify);
    PvcRecord gone{};
    gone.vci = 99;
    missing.SetRecord(gone);
    // The next check compares the whole list, so it must hold nothing from the add.
    router.messages.clear();
    EXPECT_EQ(missing.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(router.messages, std::vector<std::string>{ui::LoadString(IDS_ERR_NO_DATA)});
}

class VcVlanSettingServer : public test::ClientFixture {};

// Takes a PVC the server does serve, changes its priority and forces OK. The missing check table
// must then stop the write, with the reason given on the button and in one box.
TEST_F(VcVlanSettingServer, TheServerServesNoCheckSoOkSendsNothingAndSaysWhy)
{
    // The failure box is expected here and has to be answered, or it would hold up the handler.
    router.AcceptMessages();
    LogInServer();
    std::vector<PvcRecord> pvcs;
    const PortQueryKey all{0, 0};
    // The key is taken from what the server returns, so the test does not depend on a particular
    // PVC; NE 1 is the one the dialog is opened for below.
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTablePvcs, all, pvcs, {.neId = 1}), 0);
    // front() on an empty vector is undefined, so the test must stop here if no PVC came back.
    ASSERT_FALSE(pvcs.empty());
    const PvcRecord pvc = pvcs.front();
    CXdslVcVlanSettingDlg dlg;
    const CEntityRef port(pvc.portIndex);
    dlg.SetNeEntity(1, &port);
    dlg.SetAccessMode(kAccessModify);
    dlg.SetRecord(pvc);
    // Both start at the failing value, so the checks after DoModal cannot pass unless the handler
    // has set them.
    bool open = false, okOffered = true;
    std::string hint, okTip;
    router.On(IDD_XDSL_VC_VLAN_SETTING, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        // OK says why it is greyed; reached all the same (Enter), it goes
        // on to the check. The server's PVC counts no IP address, which
        // may not be typed: a count the person leaves refuses nothing.
        okOffered = d.GetDlgItem(ui::IDOK)->IsEnabled();
        okTip = d.GetDlgItem(ui::IDOK)->GetToolTip();
        // Guards the case itself: with a count inside the typed range, it would no longer show
        // that an untouched odd count is let through.
        EXPECT_EQ(pvc.ipCount, 0);
        Type(dlg.vlanPriorityPage, IDC_VCP_VLAN_PRIORITY, "3");
        // Sends the command straight to the dialog, as Enter would, because a disabled button
        // takes no click.
        d.SendCommand(ui::IDOK, ui::BN_CLICKED);
        // Read before EndDialog below, after which the dialog counts as ended whatever OK did.
        open = !d.IsEnded();
        hint = dlg.GetHintText();
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(okOffered);
    EXPECT_EQ(okTip, "Not in server mode: the server does not serve the check this change must pass");
    EXPECT_TRUE(open);
    // An empty hint shows that no field check refused, the IP count of 0 included; the failure is
    // told in the box instead.
    EXPECT_EQ(hint, "");
    // Must hold before the first message is read below.
    ASSERT_EQ(router.messages.size(), 1u) << testing::PrintToString(router.messages);
    // Nothing was sent, and the box says why.
    EXPECT_EQ(router.messages[0], "Fail to update data:\n\nNot in server mode: the server does not serve this table");
}

} // namespace
} // namespace ovram
