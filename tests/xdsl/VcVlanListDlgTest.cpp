// The VC-to-VLAN list: its cells, orders and delete rules without a window,
// then the list against the simulated NE (direct control), whose data file
// holds PVCs of each service type on line 301 (the static IP PVC 0/35 with
// static filtering entries, the DHCP PVC 0/34 with learned ones), a disabled
// PVC on line 302 and PVCs on lines 322 and 323, all on the line card in
// slot 3; and against the server simulator, which does not serve the
// configured filtering entries a delete reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/NetAddress.h"
#include "core/TextFields.h"
#include "kit/DialogOpeners.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/Diagnostics.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Profiles.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslPvc.h"
#include "res/ids/XdslServices.h"
#include "res/ids/XdslVcVlanList.h"
#include "tests/app/ClientFixture.h"
#include "tests/support/MenuAnswers.h"
#include "tests/xdsl/PvcNeClient.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/Register.h"
#include "xdsl/XdslVcVlanListDlg.h"
#include "xdsl/XdslVcVlanSettingDlg.h"

namespace ovram {
namespace {

using Col = CXdslVcVlanListDlg::Column;

// An entity index carries the slot in its hundreds and the port in its last two digits: 10301 is
// port 1 under card 10300, shown as 3-1. The NE data rows further down name the same port by the
// short form, 301 or 302.
constexpr std::uint32_t kLine301 = 10301;
constexpr std::uint32_t kLine302 = 10302;
// The card both lines belong to: ParentEntityIndex must give this value for each row that the
// card's list shows.
constexpr std::uint32_t kCard3 = 10300;

// Builds a record whose unnamed fields are all zero, so a test sets just what it is about. Mode 2
// makes it a bridged PVC; a routed one needs rfc2684Mode set to 1 afterwards.
PvcRecord Pvc(std::uint32_t port, std::uint8_t vpi, std::uint16_t vci, std::uint32_t state = kPvcEnabled)
{
    PvcRecord p{};
    p.portIndex = port;
    p.vpi = vpi;
    p.vci = vci;
    p.adminState = state;
    p.rfc2684Mode = 2;
    return p;
}

// A board record with just the two fields that the card lookup is tested on. The cases below
// expect control 1 to read as Enabled and 2 as Disabled.
BoardRecord Board(std::uint32_t entity, std::uint32_t control)
{
    BoardRecord b{};
    b.entityIndex = entity;
    b.serviceTypeControl = control;
    return b;
}

// ---- without a window ------------------------------------------------------

TEST(VcVlanListRules, TheCardOfThePortGivesTheServiceTypeControl)
{
    // Reply order is not slot order, and slot 4 has no record.
    const BoardRecord boards[] = {Board(10500, 0), Board(10300, 1), Board(10200, 2)};
    // Ports 10301 and 10324 both belong to card 10300, whose control is 1. Port 10201 belongs to
    // 10200 with control 2, and 10401 to 10400, which is not in the array. A lookup by position
    // would fail, as the first record is slot 5's.
    struct Case {
        std::uint32_t port;
        CardServiceControl control;
    } const cases[] = {
        {10301, CardServiceControl::Enabled},
        {10324, CardServiceControl::Enabled},
        {10201, CardServiceControl::Disabled},
        {10401, CardServiceControl::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardControlOf(boards, c.port), c.control) << c.port;
    // With no board records at all the answer is Unknown too, the same as for a card missing from
    // the list, and not Disabled.
    EXPECT_EQ(CardControlOf({}, 10301), CardServiceControl::Unknown);
}

// Each case takes a column's text function and compares its result with the cell expected, so no
// dialog or list control is needed.
TEST(VcVlanListRules, CellsFollowModeServiceTypeAndTheCardsControl)
{
    const auto columns = VcVlanColumns();
    // Starts from one complete bridged row with link up and lets the case edit it, so a case shows
    // just the field that decides its cell. The card control is left at the row's default, which
    // the case of a card without a record relies on.
    const auto row = [](std::function<void(VcVlanRow&)> edit) {
        VcVlanRow r;
        r.number = 7;
        r.pvc = Pvc(kLine301, 0, 35);
        r.pvc.vlanId = 100;
        r.pvc.linkStatus = 1;
        CopyCut(r.pvc.ipTrafficProfile, "ipt1");
        r.portName = "3-1";
        edit(r);
        return r;
    };
    struct Case {
        const char* what;
        VcVlanRow row;
        Col column;
        std::string text;
    };
    // The expected cell is built with FormatIpAddressPadded as well, so that case checks that the
    // address and the count are joined as "address / 4", not how the padding is done.
    const std::uint8_t base[4] = {10, 1, 2, 3};
    // Unlisted values fall to a different side in each column. Mode 7 reads as bridged. Service
    // type 9 reads as DHCP in the configured column, but as Static IP in the run-time column when
    // the card's control is enabled. Without that control the run-time cell ignores the service
    // type and follows the mode: a bridged PPPoE PVC shows Pure-bridge.
    const Case cases[] = {
        {"number", row([](VcVlanRow&) {}), Col::kColNo, "7"},
        {"bridged shows its VLAN", row([](VcVlanRow&) {}), Col::kColVlanNextHop, "100"},
        {"routed shows its next hop", row([](VcVlanRow& r) {
             r.pvc.rfc2684Mode = 1;
             CopyCut(r.pvc.nextHop, "hop9");
         }),
         Col::kColVlanNextHop, "hop9"},
        {"mode routed", row([](VcVlanRow& r) { r.pvc.rfc2684Mode = 1; }), Col::kColMode, "routed"},
        {"any other mode is bridged", row([](VcVlanRow& r) { r.pvc.rfc2684Mode = 7; }), Col::kColMode, "bridged"},
        {"admin disabled", row([](VcVlanRow& r) { r.pvc.adminState = kPvcRejected; }), Col::kColAdmin, "disable"},
        {"link down", row([](VcVlanRow& r) { r.pvc.linkStatus = 2; }), Col::kColLink, "down"},
        {"configured PPPoE", row([](VcVlanRow& r) { r.pvc.serviceType = kServicePppoe; }), Col::kColConfiguredType,
         "PPPoE"},
        {"configured 4 is static IP", row([](VcVlanRow& r) { r.pvc.serviceType = kServiceStaticIp; }),
         Col::kColConfiguredType, "Static IP"},
        {"configured other is DHCP", row([](VcVlanRow& r) { r.pvc.serviceType = 9; }), Col::kColConfiguredType,
         "DHCP"},
        {"run-time under control: DHCP", row([](VcVlanRow& r) {
             r.control = CardServiceControl::Enabled;
             r.pvc.serviceType = kServiceDhcp;
         }),
         Col::kColRunTimeType, "DHCP"},
        {"run-time under control: other is static IP", row([](VcVlanRow& r) {
             r.control = CardServiceControl::Enabled;
             r.pvc.serviceType = 9;
         }),
         Col::kColRunTimeType, "Static IP"},
        {"run-time without control, bridged", row([](VcVlanRow& r) {
             r.control = CardServiceControl::Disabled;
             r.pvc.serviceType = kServicePppoe;
         }),
         Col::kColRunTimeType, "Pure-bridge"},
        {"run-time of an unknown card, routed", row([](VcVlanRow& r) { r.pvc.rfc2684Mode = 1; }),
         Col::kColRunTimeType, "Routed"},
        {"control enabled", row([](VcVlanRow& r) { r.control = CardServiceControl::Enabled; }),
         Col::kColServiceControl, "Enable"},
        {"control disabled", row([](VcVlanRow& r) { r.control = CardServiceControl::Disabled; }),
         Col::kColServiceControl, "Disable"},
        {"control of a card without a record", row([](VcVlanRow&) {}), Col::kColServiceControl,
         ui::LoadString(IDS_PORT_STC_UNKNOWN)},
        {"base address padded, with its count", row([&](VcVlanRow& r) {
             std::memcpy(r.pvc.baseAddress, base, 4);
             r.pvc.ipCount = 4;
         }),
         Col::kColBaseIp, FormatIpAddressPadded(base) + " / 4"},
    };
    // The Column value is the index into the column table, so the enum and the table must keep the
    // same order; inserting a column in one alone would make these cases read the wrong cell.
    for (const Case& c : cases)
        EXPECT_EQ(columns[static_cast<std::size_t>(c.column)].text(c.row), c.text) << c.what;
}

// The rows of a case are chosen so that the key under test and its tie-breaker would mostly give
// opposite answers; a comparison that skips a key then shows up as the wrong sign.
TEST(VcVlanListRules, ColumnsSortByTheirKeysThenByPortAndPvc)
{
    const auto columns = VcVlanColumns();
    // Reduces the comparison to -1, 0 or 1, since a compare function promises a sign and not a
    // particular size.
    const auto order = [&](Col column, const VcVlanRow& a, const VcVlanRow& b) {
        const int c = columns[static_cast<std::size_t>(column)].compare(a, b);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    };
    // The number is the row's place in the order received. It matters to the cases on the No. and
    // run-time type columns, where it decides the result.
    const auto row = [](std::uint32_t number, PvcRecord p) {
        VcVlanRow r;
        r.number = number;
        r.pvc = p;
        return r;
    };
    PvcRecord routedB = Pvc(kLine301, 0, 40), routedA = Pvc(kLine302, 0, 41), bridged = Pvc(kLine301, 0, 42);
    routedB.rfc2684Mode = routedA.rfc2684Mode = 1;
    CopyCut(routedB.nextHop, "b-hop");
    CopyCut(routedA.nextHop, "A-hop");
    bridged.vlanId = 1;
    PvcRecord staticLow = Pvc(kLine302, 0, 50), staticHigh = Pvc(kLine301, 0, 51), dhcp = Pvc(kLine301, 0, 52);
    staticLow.serviceType = staticHigh.serviceType = kServiceStaticIp;
    staticLow.baseAddress[0] = 9;
    staticHigh.baseAddress[0] = 10;
    dhcp.serviceType = kServiceDhcp;
    // Here the letter case matters: a plain byte comparison puts "IPT-B" before "ipt-a", because
    // capitals have lower codes, while the order wanted puts ipt-a first.
    PvcRecord lowProfile = Pvc(kLine302, 0, 60), highProfile = Pvc(kLine301, 0, 61);
    CopyCut(lowProfile.ipTrafficProfile, "ipt-a");
    CopyCut(highProfile.ipTrafficProfile, "IPT-B");
    // The expected value is the sign of comparing a with b, so 1 means that a belongs below b. In
    // the last case the numbers 3 and 10 give -1; as text "10" would come before "3".
    struct Case {
        const char* what;
        Col column;
        VcVlanRow a, b;
        int expected;
    } const cases[] = {
        {"slot-port by port first", Col::kColSlotPort, row(2, Pvc(kLine301, 9, 90)), row(1, Pvc(kLine302, 0, 33)),
         -1},
        {"VPI by VPI, VCI, then port", Col::kColVpi, row(1, Pvc(kLine302, 0, 33)), row(2, Pvc(kLine301, 0, 34)), -1},
        {"VPI ties on VPI and VCI go by port", Col::kColVci, row(1, Pvc(kLine302, 0, 33)),
         row(2, Pvc(kLine301, 0, 33)), 1},
        {"admin state, ties by port", Col::kColAdmin, row(1, Pvc(kLine302, 0, 33, kPvcEnabled)),
         row(2, Pvc(kLine301, 0, 33, kPvcEnabled)), 1},
        {"routed before bridged", Col::kColVlanNextHop, row(1, bridged), row(2, routedB), 1},
        {"next hops without regard to case", Col::kColVlanNextHop, row(1, routedB), row(2, routedA), 1},
        {"profiles without regard to case", Col::kColIpTraffic, row(1, highProfile), row(2, lowProfile), 1},
        {"DHCP before static IP", Col::kColConfiguredType, row(1, staticLow), row(2, dhcp), 1},
        {"static IP by base address before port", Col::kColConfiguredType, row(1, staticLow), row(2, staticHigh),
         -1},
        {"run-time type in the order rows came", Col::kColRunTimeType, row(2, staticLow), row(1, dhcp), 1},
        {"number", Col::kColNo, row(3, dhcp), row(10, staticLow), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(order(c.column, c.a, c.b), c.expected) << c.what;
}

// A filtering entry blocks the delete of a PVC only when it lies on the same port and VCI and its
// status is 4, 5 or 7 among those tried here; statuses 1, 6 and 8 let the PVC go.
TEST(VcVlanListRules, OnlyGivenEntriesOfThePvcItselfKeepIt)
{
    const PvcRecord pvc = Pvc(kLine301, 0, 35);
    // The entry's VPI stays zero, which is also the VPI of the PVC under test, so port, VCI and
    // status are what the cases vary.
    const auto entry = [](std::uint32_t port, std::uint16_t vci, std::uint32_t status) {
        FdbEntryRecord e{};
        e.portIndex = port;
        e.vci = vci;
        e.status = status;
        return e;
    };
    // The refusal is the string id of the reason, 0 when the delete may go on. In the static case
    // the blocking entry comes second, after a learned one, so the check has to look past the
    // first entry.
    struct Case {
        const char* what;
        std::vector<FdbEntryRecord> entries;
        int refusal;
    } const cases[] = {
        {"none", {}, 0},
        {"learned ones", {entry(kLine301, 35, 1), entry(kLine301, 35, 8), entry(kLine301, 35, 6)}, 0},
        {"static", {entry(kLine301, 35, 1), entry(kLine301, 35, 7)}, IDS_ERR_PVC_FDB_ENTRIES},
        {"ACL deny", {entry(kLine301, 35, 4)}, IDS_ERR_PVC_FDB_ENTRIES},
        {"ACL permit", {entry(kLine301, 35, 5)}, IDS_ERR_PVC_FDB_ENTRIES},
        {"static on another VCI", {entry(kLine301, 36, 7)}, 0},
        {"ACL on another port", {entry(kLine302, 35, 5)}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FdbRefusalOfPvcDelete(pvc, c.entries), c.refusal) << c.what;
}

// The PVC stays only if three things hold together: it is active itself, its own port has an
// enabled channel, and no other active PVC is on that port. Each case that lets it go breaks one
// of them.
TEST(VcVlanListRules, TheLastActivePvcOfAPortWithAnEnabledChannelStays)
{
    // State 1 stands for an enabled channel and 2 for a disabled one in the cases below.
    const auto channel = [](std::uint32_t port, std::uint32_t state) {
        McastChannelRecord c{};
        c.portIndex = port;
        c.adminState = state;
        return c;
    };
    const PvcRecord active = Pvc(kLine302, 0, 40), idle = Pvc(kLine302, 0, 33, kPvcDisabled);
    // portPvcs lists the PVC to be deleted along with its neighbours, so the rule must not count
    // that PVC as one that remains. In the first case only the disabled 0/33 is left beside it,
    // which is not enough.
    struct Case {
        const char* what;
        PvcRecord pvc;
        std::vector<McastChannelRecord> channels;
        std::vector<PvcRecord> portPvcs;
        bool kept;
    } const cases[] = {
        {"only active PVC under an enabled channel", active, {channel(kLine302, 1)}, {active, idle}, true},
        {"a disabled PVC may go", idle, {channel(kLine302, 1)}, {active, idle}, false},
        {"another active PVC remains", active, {channel(kLine302, 1)}, {active, Pvc(kLine302, 0, 41)}, false},
        {"the channel is disabled", active, {channel(kLine302, 2)}, {active}, false},
        {"the channel is another port's", active, {channel(kLine301, 1)}, {active}, false},
        {"no channel", active, {}, {active}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLastActivePvcUnderChannel(c.pvc, c.channels, c.portPvcs), c.kept) << c.what;
}

// ---- against the simulated NE ------------------------------------------------

// An enabled PVC 0/40 (link up) beside line 302's disabled one, and an
// enabled multicast channel on line 302.
const std::string kChannelOn302 =
    "ent.2.11.1.1.3.302.0.40 INTEGER rw 40\n"
    "ent.2.11.1.1.4.302.0.40 INTEGER rw 0\n"
    "ent.2.11.1.1.5.302.0.40 INTEGER rw 2\n"
    "ent.2.11.1.1.6.302.0.40 INTEGER rw 2\n"
    "ent.2.11.1.1.7.302.0.40 STRING rw \"\"\n"
    "ent.2.11.1.1.8.302.0.40 STRING rw ipt1\n"
    "ent.2.11.1.1.9.302.0.40 INTEGER rw 2\n"
    "ent.2.11.1.1.10.302.0.40 IPADDRESS rw 0.0.0.0\n"
    "ent.2.11.1.1.11.302.0.40 INTEGER rw 1\n"
    "ent.2.11.1.1.12.302.0.40 INTEGER rw 1\n"
    "ent.2.11.1.1.13.302.0.40 INTEGER rw 1\n"
    "ent.2.11.1.1.14.302.0.40 INTEGER rw 2\n"
    "@table ent.2.5.2.1 6\n"
    "ent.2.5.2.1.1.302 INTEGER rw 0\n"
    "ent.2.5.2.1.2.302 INTEGER rw 40\n"
    "ent.2.5.2.1.3.302 INTEGER rw 40\n"
    "ent.2.5.2.1.4.302 INTEGER rw 8\n"
    "ent.2.5.2.1.5.302 STRING rw svc1\n"
    "ent.2.5.2.1.6.302 INTEGER rw 1\n";

// Drives the real dialog against the simulated NE. Tests read the list while the dialog is open
// and ask the NE afterwards, so a row that merely left the view is told apart from a PVC that was
// really deleted.
class VcVlanListDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::PvcNeClient> {
protected:
    // Every message box read and answered (Yes unless Answer says other).
    void LogOn()
    {
        // The answers must be in place before the login, which may raise boxes of its own. The log
        // is emptied after it, because tests compare the whole of router.messages with the boxes
        // their own steps should raise.
        router.AcceptMessages();
        LogInDirect();
        router.messages.clear();
    }
    // True when the NE itself holds the PVC, whatever the list shows.
    bool OnNe(std::uint32_t port, std::uint8_t vpi, std::uint16_t vci) { return StoredPvc(port, vpi, vci).has_value(); }
    // Opens the list for an entity and runs the action once it shows.
    void Open(std::uint32_t entity, std::function<void(CXdslVcVlanListDlg&)> act)
    {
        // DoModal does not return until the dialog ends, so act has to run inside the router's
        // handler, which is registered first. Values a test wants to check after the dialog has
        // gone are copied out by act into the test's own variables.
        CXdslVcVlanListDlg dlg;
        const CEntityRef ref(entity);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &ref);
        router.On(IDD_XDSL_VC_VLAN_LIST, [&](ui::Dialog& d) {
            ASSERT_TRUE(test::WaitFirstShow(dlg));
            act(dlg);
            // A failed ASSERT inside act leaves act alone, so control still gets here and the
            // dialog is closed; otherwise DoModal would go on waiting. The check covers an act
            // that has ended the dialog itself.
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
};

// The list row of a PVC, -1 when it has none.
int RowOf(CXdslVcVlanListDlg& dlg, std::uint32_t port, std::uint8_t vpi, std::uint16_t vci)
{
    // Goes through each item's data, which is the index into Rows(). The position on screen need
    // not equal that index once the list is sorted or a row has gone, so Rows() must not be
    // indexed by the list row.
    const ui::ListView* list = dlg.Item<ui::ListView>(IDC_LIST);
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const PvcRecord& p = dlg.Rows()[static_cast<std::size_t>(list->GetItemData(row))].pvc;
        if (p.portIndex == port && p.vpi == vpi && p.vci == vci)
            return row;
    }
    return -1;
}

// The texts of one column from top to bottom as shown, so comparing them checks the order of the
// rows as well as their contents.
std::vector<std::string> Column(CXdslVcVlanListDlg& dlg, int column)
{
    std::vector<std::string> texts;
    const ui::ListView* list = dlg.Item<ui::ListView>(IDC_LIST);
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts.push_back(list->GetItemText(row, column));
    return texts;
}

TEST_F(VcVlanListDirect, APortListsItsOwnPvcsACardAndTheNeEveryPortsUnderThem)
{
    LogOn();
    std::size_t portRows = 0, cardRows = 0, neRows = 0;
    std::vector<std::string> portsOfCard;
    Open(kLine301, [&](CXdslVcVlanListDlg& dlg) {
        portRows = static_cast<std::size_t>(dlg.Item<ui::ListView>(IDC_LIST)->GetItemCount());
        // 90 belongs to PVC 9/90 and the others to VPI 0. The numbers run from 1 in the same
        // order, as the list has not been sorted or changed yet.
        EXPECT_EQ(Column(dlg, Col::kColVci), (std::vector<std::string>{"33", "34", "35", "36", "90"}));
        EXPECT_EQ(Column(dlg, Col::kColNo), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        // The routed PVC shows its next hop, the rejected one is disabled.
        EXPECT_EQ(dlg.Item<ui::ListView>(IDC_LIST)->GetItemText(RowOf(dlg, kLine301, 0, 36), Col::kColVlanNextHop),
                  "hop9");
        EXPECT_EQ(dlg.Item<ui::ListView>(IDC_LIST)->GetItemText(RowOf(dlg, kLine301, 9, 90), Col::kColAdmin),
                  "disable");
        // Nothing selected, nothing checked: only what needs neither.
        for (const int id : {IDC_SHOW, IDC_MODIFY, IDC_DELETE, IDC_VCL_MULTI_DELETE, IDC_VCL_OAM_TEST, IDC_VCL_ACL})
            EXPECT_EQ(dlg.IsControlEnabled(id), 0) << id;
        // Adding, checking and the two profile and next hop lists do not depend on a row, so they
        // are offered at once.
        for (const int id : {IDC_ADD, IDC_VCL_CHECK_ALL, IDC_VCL_UNCHECK_ALL, IDC_VCL_PROFILE, IDC_VCL_NEXT_HOPS})
            EXPECT_NE(dlg.IsControlEnabled(id), 0) << id;
    });
    Open(kCard3, [&](CXdslVcVlanListDlg& dlg) {
        cardRows = static_cast<std::size_t>(dlg.Item<ui::ListView>(IDC_LIST)->GetItemCount());
        for (const VcVlanRow& r : dlg.Rows())
            EXPECT_EQ(ParentEntityIndex(r.pvc.portIndex), kCard3);
        // Kept to be printed if the count of nine is wrong, so that the failure names the ports
        // listed.
        portsOfCard = Column(dlg, Col::kColSlotPort);
    });
    // Entity index 1 is the NE as a whole, as opposed to a card or port index such as 10300 or
    // 10301.
    Open(1, [&](CXdslVcVlanListDlg& dlg) {
        neRows = static_cast<std::size_t>(dlg.Item<ui::ListView>(IDC_LIST)->GetItemCount());
    });
    EXPECT_EQ(portRows, 5u);
    EXPECT_EQ(cardRows, 9u) << testing::PrintToString(portsOfCard);
    EXPECT_EQ(neRows, cardRows);
}

// The dialog is created by the menu command here and not by the test, so this covers the way from
// the frame's selection to the entity whose PVCs are listed.
TEST_F(VcVlanListDirect, TheFramesCommandListsThePvcsOfTheSelectedPort)
{
    LogOn();
    // The command has to be registered before it is sent below, or the frame would have no handler
    // for it.
    RegisterXdslCommands();
    const EntityAddress port = EntityIndexToAddress(kLine302);
    frame->SetSelectedNe(kDirectNe, &port);
    std::vector<std::vector<std::string>> cells;
    std::string caption;
    // The test holds no typed dialog object in this case, so the cells are read through the plain
    // ui::Dialog, and copied before it ends.
    router.On(IDD_XDSL_VC_VLAN_LIST, [&](ui::Dialog& d) {
        cells = ui::test::ListCells(d, IDC_LIST);
        caption = d.GetText();
        d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_TRUE(frame->SendCommand(ID_XDSL_VC_VLAN, ui::CMD_MENU));
    // Nothing pending means that the handler was used, so the dialog did open; this separates a
    // command that did nothing from an empty list.
    EXPECT_EQ(router.Pending(IDD_XDSL_VC_VLAN_LIST), 0u);
    // Line 302's one PVC, disabled.
    ASSERT_EQ(cells.size(), 1u);
    // The base IP column is the last one, so a row has as many cells as its enum value plus one.
    ASSERT_EQ(cells[0].size(), static_cast<std::size_t>(Col::kColBaseIp) + 1);
    EXPECT_EQ(cells[0][Col::kColVci], "33");
    EXPECT_EQ(cells[0][Col::kColAdmin], "disable");
    EXPECT_NE(caption.find("xDSL VC-to-VLAN List"), std::string::npos) << caption;
}

// A refusal must come before the question: the refused cases queue no answer and expect no message
// box, only the hint. The cases that ask expect one box, and the PVC goes only on Yes.
TEST_F(VcVlanListDirect, ADeleteIsRefusedForGivenEntriesAndTheLastPvcUnderAChannel)
{
    LogOn();
    struct Case {
        const char* what;
        std::uint32_t port;
        std::uint8_t vpi;
        std::uint16_t vci;
        std::vector<bool> answers; // the questions asked and answered
        int hint;                  // the refusal in the hint line, 0: none
        bool deleted;
    } const cases[] = {
        {"static entries", kLine301, 0, 35, {}, IDS_ERR_PVC_FDB_ENTRIES, false},
        {"learned entries only; Yes", kLine301, 0, 34, {true}, 0, true},
        {"learned entries only; No", kLine301, 0, 34, {false}, 0, false},
        {"the only active PVC under an enabled channel", kLine302, 0, 40, {}, IDS_ERR_PVC_LAST_UNDER_MCAU, false},
        {"a disabled PVC beside it", kLine302, 0, 33, {true}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the NE back to its data plus the extra rows before each case. Without that, the No
        // case for 0/34 would find the PVC already deleted by the Yes case before it.
        NeForRow(kChannelOn302);
        // Button 1 is Yes and button 2 is No; the answers must be queued before the delete is
        // clicked, since the box is answered while the click is still being handled.
        for (const bool yes : c.answers)
            router.Answer(yes ? IDC_MESSAGE_BUTTON1 : IDC_MESSAGE_BUTTON2);
        std::string hint;
        int rowsBefore = 0, rowsAfter = 0, rowAfter = 0;
        Open(c.port, [&](CXdslVcVlanListDlg& dlg) {
            auto* list = dlg.Item<ui::ListView>(IDC_LIST);
            rowsBefore = list->GetItemCount();
            // Looked up before the click, because the delete works on the selected row. The same
            // lookup afterwards gives -1 if the row has gone.
            const int row = RowOf(dlg, c.port, c.vpi, c.vci);
            ASSERT_GE(row, 0);
            ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, row));
            ASSERT_TRUE(ui::test::Click(dlg, IDC_DELETE));
            hint = dlg.GetHintText();
            rowsAfter = list->GetItemCount();
            rowAfter = RowOf(dlg, c.port, c.vpi, c.vci);
        });
        // One question for each answer and no other box: a refused delete compares with an empty
        // list, a confirmed or declined one with a single delete question.
        EXPECT_EQ(router.messages, std::vector<std::string>(c.answers.size(), ui::LoadString(IDS_ASK_DELETE)));
        EXPECT_EQ(hint, c.hint != 0 ? ui::LoadString(c.hint) : std::string());
        EXPECT_EQ(OnNe(c.port, c.vpi, c.vci), !c.deleted);
        // The row count, the PVC's own row and the NE have to agree. The count alone would not
        // notice that the wrong row had been taken out.
        EXPECT_EQ(rowsAfter, rowsBefore - (c.deleted ? 1 : 0));
        EXPECT_EQ(rowAfter < 0, c.deleted);
    }
}

// The checked PVCs are taken from the top, each with its own question, and the run ends at the
// first refusal. Deletes already done are not undone, and the rows after the refused one are left
// alone.
TEST_F(VcVlanListDirect, MultiDeleteStopsAtTheFirstRefusalKeepingWhatWentBefore)
{
    LogOn();
    // Two answers, for 0/33 and 0/34. PVC 0/35 is refused before a question is put, so a third is
    // not needed.
    router.Answer(IDC_MESSAGE_BUTTON1);
    router.Answer(IDC_MESSAGE_BUTTON1);
    std::string refused;
    std::vector<std::string> numbers;
    bool multiDeleteAfter = false;
    int selectedAfter = -1, refusedRow = -1;
    Open(kLine301, [&](CXdslVcVlanListDlg& dlg) {
        auto* list = dlg.Item<ui::ListView>(IDC_LIST);
        // Multi-Delete waits for a check.
        EXPECT_EQ(dlg.IsControlEnabled(IDC_VCL_MULTI_DELETE), 0);
        ASSERT_TRUE(ui::test::Click(dlg, IDC_VCL_CHECK_ALL));
        EXPECT_NE(dlg.IsControlEnabled(IDC_VCL_MULTI_DELETE), 0);
        // 0/33 and 0/34 go, 0/35 is refused; 0/36 and 9/90 stay checked.
        ASSERT_TRUE(ui::test::Click(dlg, IDC_VCL_MULTI_DELETE));
        refused = dlg.GetHintText();
        numbers = Column(dlg, Col::kColNo);
        // Still enabled after the run because the rows that were not deleted keep their check
        // marks; the user can clear the refused one and carry on.
        multiDeleteAfter = dlg.IsControlEnabled(IDC_VCL_MULTI_DELETE) != 0;
        selectedAfter = list->GetFirstSelected();
        refusedRow = RowOf(dlg, kLine301, 0, 35);
    });
    EXPECT_EQ(refused, ui::LoadString(IDS_ERR_PVC_FDB_ENTRIES));
    // Exactly two questions: had the run gone on past 0/35, the box for 0/36 would make it three.
    EXPECT_EQ(router.messages, std::vector<std::string>(2, ui::LoadString(IDS_ASK_DELETE)));
    EXPECT_FALSE(OnNe(kLine301, 0, 33));
    EXPECT_FALSE(OnNe(kLine301, 0, 34));
    EXPECT_TRUE(OnNe(kLine301, 0, 35));
    EXPECT_TRUE(OnNe(kLine301, 0, 36));
    // The rows left keep their numbers; the refused one is the one selected.
    EXPECT_EQ(numbers, (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_TRUE(multiDeleteAfter);
    EXPECT_EQ(selectedAfter, refusedRow);
}

// Follows one row through a modify and another through an add in the same open list, so the row
// numbers and the selection carry over from the first step to the second.
TEST_F(VcVlanListDirect, AddAppendsOrUpdatesItsRowAndModifyRewritesIt)
{
    LogOn();
    std::vector<std::string> numbers, vcis;
    std::string modifiedVlan, modifiedLink, addedLink;
    // The two start values differ, so the later check that the new row is the selected one cannot
    // pass on values that were never set.
    int addedRow = -1, selected = -2;
    Open(kLine301, [&](CXdslVcVlanListDlg& dlg) {
        auto* list = dlg.Item<ui::ListView>(IDC_LIST);
        // A modify of 0/33 (link up): the row shows what was written and
        // keeps the link the NE reported.
        ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, RowOf(dlg, kLine301, 0, 33)));
        // The setting dialog opens twice in this test. Each handler is registered just before the
        // click that opens it, because the modify and the add fill in different fields.
        router.On(IDD_XDSL_VC_VLAN_SETTING, [](ui::Dialog& d) {
            // The cast gives access to the pages: the VLAN field sits on a page of the dialog, not
            // on the dialog itself.
            auto& setting = static_cast<CXdslVcVlanSettingDlg&>(d);
            ASSERT_TRUE(ui::test::Type(setting.vlanPriorityPage, IDC_VCP_VLAN, "55"));
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        });
        ASSERT_TRUE(ui::test::Click(dlg, IDC_MODIFY));
        // The row is looked up again after the modify instead of reusing an earlier index, so the
        // check holds even if the row has moved.
        modifiedVlan = list->GetItemText(RowOf(dlg, kLine301, 0, 33), Col::kColVlanNextHop);
        modifiedLink = list->GetItemText(RowOf(dlg, kLine301, 0, 33), Col::kColLink);
        // An add on the selected row's port: a new row numbered on.
        router.On(IDD_XDSL_VC_VLAN_SETTING, [](ui::Dialog& d) {
            auto& setting = static_cast<CXdslVcVlanSettingDlg&>(d);
            ASSERT_TRUE(ui::test::Type(d, IDC_VCV_VCI, "77"));
            ASSERT_TRUE(ui::test::Choose(setting.ipTrafficPage, IDC_VCP_IP_TRAFFIC, 0));
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        });
        ASSERT_TRUE(ui::test::Click(dlg, IDC_ADD));
        addedRow = RowOf(dlg, kLine301, 0, 77);
        selected = list->GetFirstSelected();
        // Without a row the index is -1, which must not be passed to the list; the empty text then
        // makes the link check fail as well.
        addedLink = addedRow >= 0 ? list->GetItemText(addedRow, Col::kColLink) : "";
        numbers = Column(dlg, Col::kColNo);
        vcis = Column(dlg, Col::kColVci);
    });
    EXPECT_EQ(router.messages, std::vector<std::string>{});
    EXPECT_EQ(modifiedVlan, "55");
    EXPECT_EQ(modifiedLink, "up");
    EXPECT_GE(addedRow, 0);
    EXPECT_EQ(selected, addedRow);
    EXPECT_EQ(addedLink, "down");
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    // 77 stands after 90 and not between 36 and 90: a new row goes to the end with the next
    // number, 6, and is not sorted in.
    EXPECT_EQ(vcis, (std::vector<std::string>{"33", "34", "35", "36", "90", "77"}));
    EXPECT_TRUE(OnNe(kLine301, 0, 77));
}

TEST_F(VcVlanListDirect, TheRowCommandsOpenTheirDialogsForTheSelectedPvc)
{
    LogOn();
    // The start values match none of the expected ones, port 10301 and PVC 0/36 on the direct NE,
    // so a call that never came fails the checks.
    struct AclCall {
        std::uint32_t ne = 0, port = 0;
        int vpi = -1, vci = -1;
    } acl;
    // Stands in for the access control dialog: the button goes through the registered opener, so
    // the test records the arguments and no window opens.
    RegisterOpener<opens::PvcAccessControl>(
        [&acl](std::uint32_t neId, const CEntityRef& port, std::uint8_t vpi, std::uint16_t vci) {
            acl = {neId, port.Index(), vpi, vci};
        });
    std::vector<int> opened;
    std::string oamVpi, oamVci;
    std::vector<int> greyedOnLinkDown, greyedOnLinkUp;
    Open(kLine301, [&](CXdslVcVlanListDlg& dlg) {
        // Pops the list's menu and notes which of the commands are disabled. The answerer returns
        // 0, so no command is picked. It is removed again afterwards, since it holds a reference
        // to the caller's vector.
        const auto greyed = [&](std::vector<int>& into) {
            ui::SetPopupMenuAnswerer([&into](const ui::Menu& menu) {
                for (const int id : {ID_SHOW, ID_MODIFY, ID_DELETE, ID_MULTI_DELETE, ID_CHECK_ALL,
                                     ID_UNCHECK_ALL, ID_VC_OAM_TEST, ID_PVC_ACCESS_CONTROL})
                    if (!menu.IsItemEnabled(id))
                        into.push_back(id);
                return 0;
            });
            dlg.PopListMenu();
            ui::SetPopupMenuAnswerer({});
        };
        // 0/35's link is down: no OAM test.
        ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, RowOf(dlg, kLine301, 0, 35)));
        EXPECT_EQ(dlg.IsControlEnabled(IDC_VCL_OAM_TEST), 0);
        greyed(greyedOnLinkDown);
        // 0/36 has its link up, so the OAM test is offered for it; the remaining steps all work on
        // this row.
        ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, RowOf(dlg, kLine301, 0, 36)));
        greyed(greyedOnLinkUp);
        ASSERT_TRUE(ui::test::Click(dlg, IDC_VCL_ACL));
        // The fields are read before the dialog is ended, to show that the selected PVC's VPI and
        // VCI were passed on to it.
        router.On(IDD_ATM_LOOPBACK_OAM_CELL_TESTING, [&](ui::Dialog& d) {
            opened.push_back(IDD_ATM_LOOPBACK_OAM_CELL_TESTING);
            oamVpi = d.GetDlgItemText(IDC_OAM_VPI);
            oamVci = d.GetDlgItemText(IDC_OAM_VCI);
            d.EndDialog(ui::IDCANCEL);
        });
        ASSERT_TRUE(ui::test::Click(dlg, IDC_VCL_OAM_TEST));
        for (const int templateId : {IDD_PROFILE_LIST, IDD_XDSL_NEXT_HOP_LIST}) {
            // templateId is captured by value because the handler runs after the loop, when the
            // loop variable no longer exists.
            router.On(templateId, [&opened, templateId](ui::Dialog& d) {
                opened.push_back(templateId);
                d.EndDialog(ui::IDCANCEL);
            });
        }
        ASSERT_TRUE(ui::test::Click(dlg, IDC_VCL_PROFILE));
        ASSERT_TRUE(ui::test::Click(dlg, IDC_VCL_NEXT_HOPS));
        ui::test::SaveWindowPng(dlg, test::PicturePath("xdsl-vc-vlan-list.png"));
    });
    // Takes the opener away again, as it refers to the local acl and must not be called once this
    // test has returned.
    RegisterOpener<opens::PvcAccessControl>({});
    EXPECT_EQ(acl.ne, kDirectNe);
    EXPECT_EQ(acl.port, kLine301);
    EXPECT_EQ(acl.vpi, 0);
    EXPECT_EQ(acl.vci, 36);
    // The order matters too: each id is added when its dialog opens, so this also shows that each
    // button opened its own dialog.
    EXPECT_EQ(opened, (std::vector<int>{IDD_ATM_LOOPBACK_OAM_CELL_TESTING, IDD_PROFILE_LIST, IDD_XDSL_NEXT_HOP_LIST}));
    EXPECT_EQ(oamVpi, "0");
    EXPECT_EQ(oamVci, "36");
    // Multi-Delete is greyed both times because nothing is checked. The OAM test is the one
    // difference between a PVC with its link down and one with it up.
    EXPECT_EQ(greyedOnLinkDown, (std::vector<int>{ID_MULTI_DELETE, ID_VC_OAM_TEST}));
    EXPECT_EQ(greyedOnLinkUp, (std::vector<int>{ID_MULTI_DELETE}));
}

// Uses the server login instead of the direct one, and needs no helpers of its own.
class VcVlanListServer : public test::ClientFixture {};

// The server serves the PVCs but neither the PVC check a PVC written must
// pass nor the configured filtering entries a delete weighs: the list
// shows, and its changes stay greyed with the reason (buttons and menu);
// a delete reached all the same (its key) sends nothing and says why.
TEST_F(VcVlanListServer, TheServerListsPvcsButItsChangesSayWhyTheyAreGreyed)
{
    router.AcceptMessages();
    LogInServer();
    CXdslVcVlanListDlg dlg;
    dlg.SetNeEntity(1);
    int rows = 0;
    bool stillListed = false, showOffered = false;
    std::vector<std::string> tips;
    std::vector<int> changesOffered;
    test::OfferedMenu menu;
    router.On(IDD_XDSL_VC_VLAN_LIST, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        rows = dlg.Item<ui::ListView>(IDC_LIST)->GetItemCount();
        ASSERT_GT(rows, 0);
        ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, 0));
        // With a row both selected and checked, the usual reasons for greying Modify, Delete and
        // Multi-Delete are gone, so what is still greyed is greyed by server mode. The check is
        // set from code, hence the explicit update of the commands.
        dlg.Item<ui::ListView>(IDC_LIST)->SetCheck(0, true);
        dlg.UpdateListCommands();
        showOffered = d.GetDlgItem(IDC_SHOW)->IsEnabled();
        for (const int id : {IDC_MODIFY, IDC_ADD, IDC_DELETE, IDC_VCL_MULTI_DELETE}) {
            if (d.GetDlgItem(id)->IsEnabled())
                changesOffered.push_back(id);
            // The tip is collected for each button whether or not it is enabled, so the list of
            // four tips lines up with the four ids.
            tips.push_back(d.GetDlgItem(id)->GetToolTip());
        }
        test::AnswerMenus(menu);
        dlg.PopListMenu();
        ui::SetPopupMenuAnswerer({});
        // Drops the boxes seen so far, so that the comparison at the end covers the delete command
        // alone.
        router.messages.clear();
        // Sends the command straight to the dialog, which gets past the greyed button and menu
        // item the way a key would; the handler itself therefore has to refuse.
        d.SendCommand(ID_DELETE, ui::CMD_MENU);
        stillListed = dlg.Item<ui::ListView>(IDC_LIST)->GetItemCount() == rows;
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(showOffered);
    EXPECT_EQ(changesOffered, std::vector<int>{});
    const std::string table = "Not in server mode: the server does not serve this table";
    EXPECT_EQ(tips, (std::vector<std::string>{table, table, table, table}));
    for (const int id : {ID_MODIFY, ID_ADD, ID_DELETE, ID_MULTI_DELETE})
        EXPECT_NE(std::find(menu.grayed.begin(), menu.grayed.end(), id), menu.grayed.end()) << id;
    EXPECT_TRUE(stillListed);
    // One box with the heading, a blank line and the same reason as the tips. An exact match also
    // shows that no delete question was asked first.
    EXPECT_EQ(router.messages, std::vector<std::string>{"Fail to delete data:\n\n" + table});
}

} // namespace
} // namespace ovram
