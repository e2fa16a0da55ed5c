// VLAN membership and VLAN MAC limits: the bit of each port in the
// membership bitmap (a bit past the bitmap is no member), the range the MAC
// limit list pages through, and the dialogs against their peers: the
// simulated NE serves tables 481, 530 and the MAC-limit check 416 (its sum
// answered once the check's VLAN is set); the server simulator only 481.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "comm/TypedRequest.h"
#include "core/wire/TableCodes.h"
#include "platform/TestDriver.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/BridgeVlanLimits.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "tests/app/ClientFixture.h"
#include "xdsl/Register.h"
#include "xdsl/VlanMacLimitDlgs.h"
#include "xdsl/VlanMembershipListDlg.h"

namespace ovram {
namespace {

// ---- the bitmap --------------------------------------------------------------

TEST(VlanMembershipBits, PortsAndUplinksOfOneFourAndFifteenLineCards)
{
    // With all 680 bits set, MembershipBitSet can answer false only because a position lies
    // outside the bitmap, so the expectations on this array test the bounds and not the contents.
    MembershipBits all{};
    all.fill(0xFF);
    const struct {
        // Bits are numbered card after card, 48 to a card, with the uplinks straight after the
        // last card. Four cards fill bits 0 to 191, so the uplinks take 192 and 193.
        int slots;
        int lastPortBit;    // port 48 of the last line card
        int firstUplinkBit;
        bool uplinksInBitmap;
    } cases[] = {
        {1, 47, 48, true},
        {4, 191, 192, true},
        // 15 line cards need 722 bits; the record carries 680.
        {15, 719, 720, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        EXPECT_EQ(MembershipPortBit(0, 1), 0);
        EXPECT_EQ(MembershipPortBit(c.slots - 1, kPortsPerLineCard), c.lastPortBit);
        EXPECT_EQ(MembershipUplinkBit(c.slots, 0), c.firstUplinkBit);
        EXPECT_EQ(MembershipUplinkBit(c.slots, 1), c.firstUplinkBit + 1);
        EXPECT_EQ(MembershipBitSet(all, MembershipUplinkBit(c.slots, 1)), c.uplinksInBitmap);
    }
    // Bit n is 0x80 >> (n mod 8) of byte n div 8.
    MembershipBits one{};
    // Byte 24 holds bits 192 to 199, highest first, so its lowest bit is 24 * 8 + 7 = 199, while
    // 192 is the 0x80 of the same byte and stays clear.
    one[24] = 0x01;
    EXPECT_TRUE(MembershipBitSet(one, 199));
    EXPECT_FALSE(MembershipBitSet(one, 192));
    // 680 is the first position past the 85 bytes (0 to 84). A negative position has to be refused
    // as well, not used as an index.
    EXPECT_FALSE(MembershipBitSet(all, 680));
    EXPECT_FALSE(MembershipBitSet(all, -1));
}

TEST(VlanMembershipBits, TheNamedByteIsCopiedOnlyFromInsideTheBitmap)
{
    // StoredMembership reads portBitCount as a bit position: the byte at position / 8 replaces
    // byte 84 of the copy, and the other bytes come over as they are. Position 24 names byte 3, so
    // 0xAB lands in byte 84 and byte 3 keeps it too.
    VlanMembershipRecord r{};
    r.vlanId = 7;
    r.portBits[3] = 0xAB;
    r.portBits[84] = 0x11;
    // This value sits just past the 85 bytes of the bitmap. If position 680 were let through, 680
    // / 8 = 85 would bring 0xCD into byte 84 in place of 0x11.
    r.portBits[85] = 0xCD;
    const struct {
        std::uint16_t position;
        std::uint8_t byte84;
    } cases[] = {
        {24, 0xAB},   // byte 3
        {31, 0xAB},
        {679, 0x11},  // byte 84 itself
        {680, 0x11},  // byte 85 lies past the bitmap: the byte is kept
        {0xFFFF, 0x11},
    };
    for (const auto& c : cases) {
        r.portBitCount = c.position;
        const MembershipBits kept = StoredMembership(r);
        EXPECT_EQ(kept[84], c.byte84) << c.position;
        EXPECT_EQ(kept[3], 0xAB);
    }
}

// ---- the range of the MAC limit list -----------------------------------------

TEST(VlanRange, NormalisingAndTheMoves)
{
    using vlan_range::Normalized;
    // Pages are counted from VLAN 1 in steps of the range's width. For 1..10 the last page starts
    // at 409 * 10 + 1 = 4091 and is cut short at 4094. Previous and Next also cut a page at the
    // ends, whereas Spun slides it to keep the full width: one page back from 5..14 gives 1..10,
    // and one page on from 4081..4090 gives 4085..4094.
    const struct {
        const char* what;
        RecordRange got;
        RecordRange expected;
    } cases[] = {
        {"0 as the first becomes 1", Normalized({0, 2}), {1, 2}},
        {"5000 as the last becomes 4094", Normalized({1, 5000}), {1, 4094}},
        {"a first above the last swaps them", Normalized({20, 10}), {10, 20}},
        {"a first above 4094 makes both 4094", Normalized({5000, 6000}), {4094, 4094}},
        {"below 1 both", Normalized({-3, -1}), {1, 1}},
        {">> from 1..10", vlan_range::Tail({1, 10}), {4091, 4094}},
        {">> of a width dividing 4094", vlan_range::Tail({1, 2}), {4093, 4094}},
        {">> of all", vlan_range::Tail({1, 4094}), {1, 4094}},
        {"|< from 11..20", vlan_range::Previous({11, 20}), {1, 10}},
        {"|< from 3..12 stops at 1", vlan_range::Previous({3, 12}), {1, 2}},
        {"<< keeps the width", vlan_range::Head({300, 319}), {1, 20}},
        {">| from 1..10", vlan_range::Next({1, 10}), {11, 20}},
        {">| stops at 4094", vlan_range::Next({4081, 4090}), {4091, 4094}},
        {"spin up moves back", vlan_range::Spun({21, 30}, 1), {11, 20}},
        {"spin up past 1: the first page", vlan_range::Spun({5, 14}, 1), {1, 10}},
        {"spin down moves on two widths", vlan_range::Spun({1, 10}, -2), {21, 30}},
        {"spin down to 4094: the last page", vlan_range::Spun({4081, 4090}, -1), {4085, 4094}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.first, c.expected.first) << c.what;
        EXPECT_EQ(c.got.last, c.expected.last) << c.what;
    }
}

TEST(VlanRange, TheControlsAndTheEditsText)
{
    // Moving back is offered only when the range starts above 1, and moving on only when it ends
    // below 4094. The spin needs more than one VLAN in the range and something outside it, so both
    // 5..5 and 1..4094 have none.
    const struct {
        RecordRange r;
        bool back, on, spin;
    } cases[] = {
        {{1, 2}, false, true, true},
        {{5, 5}, true, true, false},
        {{1, 4094}, false, false, false},
        {{4091, 4094}, true, false, true},
    };
    for (const auto& c : cases) {
        const PageControls p = vlan_range::Controls(c.r);
        EXPECT_EQ(p.head && p.previous, c.back) << c.r.first;
        EXPECT_EQ(p.next && p.tail, c.on) << c.r.first;
        EXPECT_EQ(p.spin, c.spin) << c.r.first;
    }
    // The whole text has to be a number that fits: trailing letters, a leading blank, a lone sign
    // and an overflow give no value. A negative number does parse, since raising it to 1 is left
    // to Normalized.
    EXPECT_EQ(vlan_range::Parse("12"), 12);
    EXPECT_EQ(vlan_range::Parse("-3"), -3);
    for (const char* refused : {"", "12a", " 5", "99999999999", "-"})
        EXPECT_FALSE(vlan_range::Parse(refused).has_value()) << refused;
    // The largest limit depends on the number of line cards. Without a card it is 0, so no limit
    // can be offered for an empty shelf.
    EXPECT_EQ(MaxVlanMacLimit(2), 768u);
    EXPECT_EQ(MaxVlanMacLimit(0), 0u);
}

// ---- against the simulated NE -----------------------------------------------

// The sum of the MAC limits already used in a VLAN, as the check answers it.
std::string UsedMacLimits(int sum) { return "@follow ent.2.11.3.16 ent.2.11.3.18 " + std::to_string(sum) + "\n"; }

// The cases share one log-on to the NE, started afresh with each case's rows:
// the limit list writes a limit.
class VlanLimitsDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {
protected:
    // The cast to a reference throws when the dialog is not a CKDialog, so a wrong dialog fails
    // the case at once and no null pointer is carried further.
    static CKDialog& K(ui::Dialog& d) { return dynamic_cast<CKDialog&>(d); }
    int LineCards()
    {
        // ASSERT_NE below leaves only the lambda, not LineCards. The count then stays -1, which a
        // caller can tell from an NE without line cards.
        int count = -1;
        WithStore([&](CDataStore& store) {
            CNeRecord* ne = store.FindNe(kDirectNe);
            ASSERT_NE(ne, nullptr);
            count = static_cast<int>(LineCardSlots(store, *ne).size());
        });
        return count;
    }
    // Asks the NE itself for the row of one VLAN, so a case can check what was written
    // independently of what the list displays. Without a row the result is a zeroed record, whose
    // vlanId of 0 matches no VLAN.
    VlanMacLimitRecord LimitOf(std::uint16_t vlan)
    {
        VlanMacLimitRecord key{};
        key.vlanId = vlan;
        std::vector<VlanMacLimitRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableVlanMacLimits, key, rows, {.neId = kDirectNe}), 0);
        return rows.empty() ? VlanMacLimitRecord{} : rows.front();
    }
};

TEST_F(VlanLimitsDirect, TheGridShowsTheMembersOfTheChosenVlan)
{
    LogInDirect();
    const int cards = LineCards();
    ASSERT_GT(cards, 0);
    std::vector<std::uint16_t> vlans;
    std::vector<std::vector<std::string>> vlan1, vlan100;
    std::vector<std::intptr_t> rowData;
    // DoModal returns only after the dialog has ended, so the handler has to be registered before
    // it and has to end the dialog itself. It copies the cells into the outer variables, and they
    // are compared once the dialog is gone.
    router.On(IDD_VLAN_MEMBERSHIP_LIST, [&](ui::Dialog& d) {
        auto& grid = dynamic_cast<CVlanMembershipListDlg&>(d);
        vlans = grid.ListedVlans();
        vlan1 = ui::test::ListCells(d, IDC_LIST);
        auto* list = grid.GetListCtrlById(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            rowData.push_back(list->GetItemData(row));
        // The index counts from 0 in the list of VLANs, here 1 and 100, so 1 picks VLAN 100. The
        // cells are read a second time because the choice refills the same grid.
        ASSERT_TRUE(ui::test::Choose(d, IDC_VLAN_MEMBERSHIP_VLANS, 1));
        vlan100 = ui::test::ListCells(d, IDC_LIST);
        ui::test::SaveWindowPng(d, test::PicturePath("vlan-membership.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    // The expected item data comes from the store, not from a fixed number, so the case holds
    // whichever slot the first line card occupies.
    std::intptr_t firstSlot = 0;
    WithStore([&](CDataStore& store) {
        firstSlot = static_cast<std::intptr_t>(LineCardSlots(store, *store.FindNe(kDirectNe)).front());
    });
    CVlanMembershipListDlg dlg;
    dlg.SetNeEntity(kDirectNe);
    dlg.DoModal();
    // VLAN 4095 is no VLAN id; the list starts at the lowest.
    EXPECT_EQ(vlans, (std::vector<std::uint16_t>{1, 100}));
    // 48 ports at ten to a row take five rows, the last with eight ports, and one row for the
    // uplinks follows all cards. One card gives 6 rows and two give 11. The sizes are asserted
    // first because the cells below are indexed directly.
    const auto rows = static_cast<std::size_t>(5 * cards + 1);
    ASSERT_EQ(vlan1.size(), rows);
    ASSERT_EQ(vlan100.size(), rows);
    // Five rows a line card: the number, the card's name on its first row,
    // the ports of the row; the item data is the card.
    EXPECT_EQ(vlan1[0][0], "1");
    EXPECT_FALSE(vlan1[0][1].empty());
    EXPECT_EQ(vlan1[1][1], "");
    EXPECT_EQ(vlan1[0][2], "01-10");
    EXPECT_EQ(vlan1[4][2], "41-48");
    EXPECT_EQ(rowData[0], firstSlot);
    EXPECT_EQ(rowData[4], firstSlot);
    // VLAN 1, shown first, has every port; the last row holds the uplinks.
    EXPECT_EQ(vlan1[4][10], "Y") << "port 48";
    EXPECT_EQ(vlan1[4][11], "") << "no port 49";
    EXPECT_EQ((std::vector<std::string>(vlan1.back().begin() + 1, vlan1.back().begin() + 6)),
              (std::vector<std::string>{"NC", "GE", "Y", "Y", ""}));
    // VLAN 100: ports 1, 2 and 11 of the first card.
    EXPECT_EQ((std::vector<std::string>(vlan100[0].begin() + 3, vlan100[0].begin() + 6)),
              (std::vector<std::string>{"Y", "Y", "N"}));
    // Port 11 opens the second row of the card, so it is column 3 of row 1, with port 12 beside
    // it.
    EXPECT_EQ(vlan100[1][3], "Y");
    EXPECT_EQ(vlan100[1][4], "N");
    EXPECT_EQ(vlan100.back()[3], "N");
    EXPECT_EQ(router.messages, std::vector<std::string>{});
}

TEST_F(VlanLimitsDirect, TheListPagesItsRangeAndModifyChecksTheUsedLimitsOfAnEnabledOne)
{
    // The used sum of 12 lies between the 8 typed later and the present limit of 20. That makes 8
    // too small while the limit is enforced, though the same 8 is acceptable once it is disabled.
    LogInDirect(UsedMacLimits(12));
    router.AcceptMessages();
    std::vector<std::vector<std::string>> atStart, afterDisable, previousPage;
    std::vector<int> stateImages;
    bool modifyWithoutRow = true, modifyWithRow = false;
    std::string firstAfterZero, lastAfter5000, firstAfterSwap, lastAfterSwap;
    RecordRange tail{}, previous{};
    std::string refusal, shownVlan, shownLimit;
    bool enableShown = false, openAfterRefusal = false;
    router.On(IDD_VLAN_MAC_LIMIT_LIST, [&](ui::Dialog& d) {
        auto& dlg = dynamic_cast<CVlanMacLimitListDlg&>(d);
        atStart = ui::test::ListCells(d, IDC_LIST);
        for (int row = 0; row < 2; ++row)
            stateImages.push_back(dlg.GetSubItemImage(row, CVlanMacLimitListDlg::kColState, IDC_LIST));
        modifyWithoutRow = K(d).IsControlEnabled(IDC_MODIFY) != 0;
        // Typing normalises the range at once, reading nothing.
        ASSERT_TRUE(ui::test::Type(d, IDC_RANGE_FIRST, "0"));
        firstAfterZero = d.GetDlgItemText(IDC_RANGE_FIRST);
        ASSERT_TRUE(ui::test::Type(d, IDC_RANGE_LAST, "5000"));
        lastAfter5000 = d.GetDlgItemText(IDC_RANGE_LAST);
        // The range is 1..4094 at this point, so the 10 makes it 1..10. The 20 typed next as the
        // first VLAN lies above that last one, and the two are swapped to 10..20.
        ASSERT_TRUE(ui::test::Type(d, IDC_RANGE_LAST, "10"));
        ASSERT_TRUE(ui::test::Type(d, IDC_RANGE_FIRST, "20"));
        firstAfterSwap = d.GetDlgItemText(IDC_RANGE_FIRST);
        lastAfterSwap = d.GetDlgItemText(IDC_RANGE_LAST);
        // The page width follows the typed range although nothing was read for it. 10..20 is 11
        // wide, and the last page of that width starts at 372 * 11 + 1 = 4093, hence the
        // 4093..4094 expected below.
        ASSERT_TRUE(ui::test::Click(d, IDC_VLAN_PAGE_TAIL));
        tail = dlg.Range();
        // The first VLAN has to be typed before the last. From 4093..4094 this gives 11..4094 and
        // then 11..20; typing 20 as the last one first would swap the range to 20..4093 and end at
        // 11..4093.
        ASSERT_TRUE(ui::test::Type(d, IDC_RANGE_FIRST, "11"));
        ASSERT_TRUE(ui::test::Type(d, IDC_RANGE_LAST, "20"));
        ASSERT_TRUE(ui::test::Click(d, IDC_PAGE_PREV));
        previous = dlg.Range();
        previousPage = ui::test::ListCells(d, IDC_LIST);
        ui::test::SaveWindowPng(d, test::PicturePath("vlan-mac-limit-list.png"));
        // VLAN 1's limit of 20 is enforced: 8 is refused while 12 are used,
        // a disabled 8 is written.
        router.On(IDD_VLAN_MAC_LIMIT, [&](ui::Dialog& m) {
            shownVlan = m.GetDlgItemText(IDC_VLAN_MAC_LIMIT_VLAN);
            shownLimit = m.GetDlgItemText(IDC_VLAN_MAC_LIMIT_VALUE);
            enableShown = m.IsDlgButtonChecked(IDC_VLAN_MAC_LIMIT_ENABLE) != 0;
            ui::test::SaveWindowPng(m, test::PicturePath("vlan-mac-limit.png"));
            ASSERT_TRUE(ui::test::Type(m, IDC_VLAN_MAC_LIMIT_VALUE, "8"));
            ASSERT_TRUE(ui::test::Click(m, ui::IDOK));
            refusal = K(m).GetHintText();
            openAfterRefusal = !m.IsEnded();
            // The value 8 stays in the edit after the refusal. Only the state changes before the
            // second OK, which shows that the used sum is held against enabled limits alone.
            ASSERT_TRUE(ui::test::Click(m, IDC_VLAN_MAC_LIMIT_DISABLE));
            ASSERT_TRUE(ui::test::Click(m, ui::IDOK));
            EXPECT_TRUE(m.IsEnded()) << K(m).GetHintText();
        });
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 0));
        modifyWithRow = K(d).IsControlEnabled(IDC_MODIFY) != 0;
        ASSERT_TRUE(ui::test::Click(d, IDC_MODIFY));
        afterDisable = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    CVlanMacLimitListDlg dlg;
    dlg.SetNeEntity(kDirectNe);
    dlg.DoModal();
    // The maximum is worked out from the NE's own number of line cards, so the expected text stays
    // right if the simulated shelf is given other cards.
    const std::string maximum = std::to_string(MaxVlanMacLimit(static_cast<std::size_t>(LineCards())));
    ASSERT_EQ(atStart.size(), 2u);
    EXPECT_EQ(atStart[0], (std::vector<std::string>{"1", "1", "enable", "20"}));
    EXPECT_EQ(atStart[1], (std::vector<std::string>{"2", "2", "disable", "8"}));
    EXPECT_EQ(stateImages, (std::vector<int>{33, 34}));
    EXPECT_FALSE(modifyWithoutRow);
    EXPECT_TRUE(modifyWithRow);
    EXPECT_EQ(firstAfterZero, "1");
    EXPECT_EQ(lastAfter5000, "4094");
    EXPECT_EQ(firstAfterSwap, "10");
    EXPECT_EQ(lastAfterSwap, "20");
    EXPECT_EQ(tail.first, 4093);
    EXPECT_EQ(tail.last, 4094);
    EXPECT_EQ(previous.first, 1);
    EXPECT_EQ(previous.last, 10);
    ASSERT_EQ(previousPage.size(), 10u);
    EXPECT_EQ(previousPage[2], (std::vector<std::string>{"3", "3", "disable", maximum}))
        << "a VLAN without a limit shows a disabled maximum";
    EXPECT_EQ(shownVlan, "1");
    EXPECT_EQ(shownLimit, "20");
    EXPECT_TRUE(enableShown);
    EXPECT_EQ(refusal, "Sum of used MAC limits is greater than VLAN MAC limit");
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_FALSE(afterDisable.empty());
    EXPECT_EQ(afterDisable[0], (std::vector<std::string>{"1", "1", "disable", "8"}));
    // The list could show the new values without having sent them, so the row is queried from the
    // NE again.
    const VlanMacLimitRecord written = LimitOf(1);
    EXPECT_EQ(written.macLimit, 8u);
    EXPECT_EQ(written.adminState, kVlanMacLimitDisabled);
}

// ---- against the server simulator -------------------------------------------

class VlanLimitsServer : public test::ClientFixture {
protected:
    static CKDialog& K(ui::Dialog& d) { return dynamic_cast<CKDialog&>(d); }
};

TEST_F(VlanLimitsServer, TheServerListsTheMembershipItKeepsAndNotTheLimits)
{
    LogInServer();
    router.AcceptMessages();
    // The menu command sent below is handled only once the xDSL commands are registered.
    RegisterXdslCommands();
    // NE 1 keeps VLAN 100, NE 2 no VLAN: "No data" closes its grid.
    std::vector<std::uint16_t> vlans;
    router.On(IDD_VLAN_MEMBERSHIP_LIST, [&](ui::Dialog& d) {
        vlans = dynamic_cast<CVlanMembershipListDlg&>(d).ListedVlans();
        d.EndDialog(ui::IDCANCEL);
    });
    // The command opens the grid for the NE selected in the frame, so the selection comes first.
    // It decides that the VLANs listed are those of NE 1.
    frame->SetSelectedNe(1, nullptr);
    ASSERT_TRUE(frame->SendCommand(ID_XDSL_VLAN_MEMBERSHIP, ui::CMD_MENU));
    EXPECT_TRUE(router.WaitTaken(IDD_VLAN_MEMBERSHIP_LIST));
    EXPECT_EQ(vlans, std::vector<std::uint16_t>{100});

    bool endedByItself = false;
    // The handler closes the grid with IDOK only if it is still open. The IDCANCEL expected from
    // DoModal can therefore come only from the grid closing itself for want of data.
    router.On(IDD_VLAN_MEMBERSHIP_LIST, [&](ui::Dialog& d) {
        endedByItself = d.IsEnded();
        if (!endedByItself)
            d.EndDialog(ui::IDOK);
    });
    CVlanMembershipListDlg empty;
    empty.SetNeEntity(2);
    EXPECT_EQ(empty.DoModal(), ui::IDCANCEL);

    // The server does not carry the limits: the limit dialog reads none and
    // leaves OK disabled.
    bool okEnabled = true;
    router.On(IDD_VLAN_MAC_LIMIT, [&](ui::Dialog& d) {
        okEnabled = K(d).IsControlEnabled(ui::IDOK) != 0;
        d.EndDialog(ui::IDCANCEL);
    });
    CVlanMacLimitDlg limit;
    limit.SetNeEntity(1);
    limit.SetVlanId(100);
    limit.DoModal();
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(router.messages.empty()) << "the failure is shown";
}

} // namespace
} // namespace ovram
