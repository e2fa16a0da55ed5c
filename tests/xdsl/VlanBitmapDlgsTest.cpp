// VLAN bitmaps as the dialogs show them: the manual VLAN grid of uplink
// port 2 (cells to VLANs and back, the read, a toggle, OK and a failed
// read), the trunk VLAN list of either uplink and the forwarding broadcast
// VLANs of a line card, against the simulated NE. Its data file: port 22's
// manual VLANs 1, 10, 11 and 4094; the trunk VLANs of port 21 (1 to 7) and
// 22 (100, 4095); the broadcast VLANs of card 10300 (1 to 5, 100) and 10200
// (0, 4095).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xdsl/ForwardingBroadcastVlansDlg.h"
#include "xdsl/VlanBitmapDlgs.h"
#include "comm/TypedRequest.h"
#include "core/BitArray.h"
#include "platform/TestDriver.h"
#include "res/ids/BridgeVlans.h"
#include "res/ids/Dialogs.h"
#include "res/ids/PmPorts.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr EntityIndex kUplink1 = 10501;
constexpr EntityIndex kUplink2 = 10502;

VlanBitmapRecord Bitmap(EntityIndex key, std::initializer_list<unsigned> vlans)
{
    VlanBitmapRecord r{};
    r.portIndex = key;
    for (unsigned v : vlans)
        (void)SetBit(r.bits, v);
    return r;
}

TEST(ManualVlanGrid, EachVlanHasOneCellAndOtherCellsHoldNone)
{
    const struct {
        unsigned vlan;
        int row, column;
    } cells[] = {{1, 0, 2}, {10, 0, 11}, {11, 1, 2}, {4090, 408, 11}, {4091, 409, 2}, {4094, 409, 5}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.vlan);
        const VlanGridCell cell = GridCellOfVlan(c.vlan);
        EXPECT_EQ(cell.row, c.row);
        EXPECT_EQ(cell.column, c.column);
    }
    EXPECT_EQ(GridCellOfVlan(0).row, -1);
    EXPECT_EQ(GridCellOfVlan(4095).row, -1);
    // Every VLAN's cell leads back to it.
    for (unsigned v = kFirstGridVlan; v <= kLastGridVlan; ++v) {
        const VlanGridCell cell = GridCellOfVlan(v);
        ASSERT_EQ(VlanOfGridCell(cell.row, cell.column), v);
    }
    const struct {
        int row, column;
    } empty[] = {{0, 0}, {0, 1}, {409, 6}, {409, 11}, {410, 2}, {-1, 2}, {0, 12}};
    for (const auto& c : empty)
        EXPECT_EQ(VlanOfGridCell(c.row, c.column), 0u) << c.row << "," << c.column;
    EXPECT_EQ(GridRowLabels(0)[0], "1");
    EXPECT_EQ(GridRowLabels(0)[1], "   1-  10");
    EXPECT_EQ(GridRowLabels(409)[0], "410");
    EXPECT_EQ(GridRowLabels(409)[1], "4091-4094");
}

TEST(VlanNumberRows, FiveARowWithVlan0And4095Listed)
{
    const struct {
        const char* what;
        VlanBitmapRecord bitmap;
        Rows rows;
    } cases[] = {
        {"1 to 7", Bitmap(1, {1, 2, 3, 4, 5, 6, 7}), {{"1", "2", "3", "4", "5"}, {"6", "7"}}},
        {"a full row and 100", Bitmap(1, {100, 5, 4, 3, 2, 1}), {{"1", "2", "3", "4", "5"}, {"100"}}},
        {"both ends", Bitmap(1, {0, 4095}), {{"0", "4095"}}},
        {"none", Bitmap(1, {}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VlanRowsOfFive(MemberVlans(c.bitmap)), c.rows) << c.what;
}

TEST(VlanNumberRows, OnlyTheRecordOfTheKeyCounts)
{
    const std::vector<VlanBitmapRecord> reply = {Bitmap(kUplink1, {1}), Bitmap(kUplink2, {2})};
    ASSERT_NE(FindVlanBitmap(reply, kUplink2), nullptr);
    EXPECT_EQ(MemberVlans(*FindVlanBitmap(reply, kUplink2)), std::vector<unsigned>{2});
    EXPECT_EQ(FindVlanBitmap(reply, 10503), nullptr);
    EXPECT_EQ(FindVlanBitmap({}, kUplink2), nullptr);
}

// The cases share one log-on; OK writes the NE, so each case finds it
// started afresh.
class UplinkVlans : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    // Uplink port 2's manual VLANs as the NE holds them.
    std::vector<unsigned> ManualVlansOnNe()
    {
        std::vector<VlanBitmapRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableTrunkManualVlans, Bitmap(kUplink2, {}), rows,
                              {.neId = kDirectNe}),
                  0);
        const VlanBitmapRecord* port2 = FindVlanBitmap(rows, kUplink2);
        return port2 != nullptr ? MemberVlans(*port2) : std::vector<unsigned>{};
    }
    // The joined VLANs the grid shows, by the pictures of its cells.
    static std::vector<unsigned> JoinedCells(ui::Dialog& d)
    {
        std::vector<unsigned> joined;
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            for (int column = 0; column < list->GetColumnCount(); ++column)
                if (list->GetItemImage(row, column) == CManualVlanSettingDlg::kImageJoin)
                    joined.push_back(VlanOfGridCell(row, column));
        return joined;
    }
};

TEST_F(UplinkVlans, TheGridShowsPort2sVlansAndOkWritesWhatTheCellsSay)
{
    LogInDirect();
    CManualVlanSettingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    std::vector<unsigned> read, afterTwice;
    int rows = 0;
    bool okEnabled = false;
    std::string lastRange, leaveText;
    router.On(IDD_MANUAL_VLAN_SETTING, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        rows = list->GetItemCount();
        lastRange = list->GetItemText(rows - 1, 1);
        leaveText = list->GetItemText(0, 3);
        read = JoinedCells(d);
        okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
        // Twice on VLAN 10 leaves it joined; the number column does nothing.
        ui::test::ClickCell(*list, 0, 11);
        ui::test::ClickCell(*list, 0, 11);
        ui::test::ClickCell(*list, 3, 0);
        ui::test::ClickCell(*list, 3, 1);
        afterTwice = JoinedCells(d);
        // VLAN 22 joins, VLAN 4094 leaves.
        ui::test::ClickCell(*list, 2, 3);
        ui::test::ClickCell(*list, 409, 5);
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("manual-vlan-setting.png"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK) << dlg.GetHintText();
    EXPECT_EQ(rows, kManualVlanGridRows);
    EXPECT_EQ(lastRange, "4091-4094");
    EXPECT_EQ(leaveText, "N");
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(read, (std::vector<unsigned>{1, 10, 11, 4094}));
    EXPECT_EQ(afterTwice, read);
    EXPECT_EQ(ManualVlansOnNe(), (std::vector<unsigned>{1, 10, 11, 22}));
    EXPECT_EQ(MemberVlans(dlg.Current()), (std::vector<unsigned>{1, 10, 11, 22}));
}

TEST_F(UplinkVlans, TheTrunkListShowsTheChosenPortsVlansOnRefresh)
{
    LogInDirect();
    CTrunkVlanListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    Rows port1, beforeRefresh, port2;
    std::vector<std::string> ports;
    router.On(IDD_TRUNK_VLAN_LIST, [&](ui::Dialog& d) {
        auto* combo = d.Item<ui::ComboBox>(IDC_SEL_PORT);
        for (int i = 0; i < combo->GetCount(); ++i)
            ports.push_back(combo->GetLBText(i));
        port1 = ui::test::ListCells(d, IDC_LIST);
        ASSERT_TRUE(ui::test::Choose(d, IDC_SEL_PORT, 1));
        beforeRefresh = ui::test::ListCells(d, IDC_LIST);
        ASSERT_TRUE(ui::test::Click(d, IDC_REFRESH));
        port2 = ui::test::ListCells(d, IDC_LIST);
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("trunk-vlan-list.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(ports.size(), 2u);
    EXPECT_EQ(port1, (Rows{{"1", "2", "3", "4", "5"}, {"6", "7", "", "", ""}}));
    EXPECT_EQ(beforeRefresh, port1) << "a new port alone reads nothing";
    EXPECT_EQ(port2, (Rows{{"100", "4095", "", "", ""}}));
}

TEST_F(UplinkVlans, TheBroadcastVlansOfTheChosenCardAndNoneForACardWithoutARecord)
{
    // The NE has no object for a card without broadcast VLANs: its refusal
    // is the one box.
    router.AcceptMessages();
    LogInDirect();
    CXdslForwardingBroadcastVlansDlg dlg;
    const CEntityRef card3(10300);
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &card3);
    Rows first, second, third;
    int slots = 0;
    bool shelfEnabled = true, checkedOther = false;
    router.On(IDD_XDSL_BROADCAST_VLANS, [&](ui::Dialog& d) {
        first = ui::test::ListCells(d, IDC_LIST);
        shelfEnabled = d.GetDlgItem(IDC_SEL_SHELF)->IsEnabled();
        auto* combo = d.Item<ui::ComboBox>(IDC_SEL_SLOT);
        slots = combo->GetCount();
        for (int i = 0; i < slots; ++i) {
            // Card 2, and one card the NE has no record for.
            const auto slot = combo->GetItemData(i);
            if (slot == 3 || (slot != 2 && checkedOther))
                continue;
            checkedOther = checkedOther || slot != 2;
            ASSERT_TRUE(ui::test::Choose(d, IDC_SEL_SLOT, i));
            ASSERT_TRUE(ui::test::Click(d, IDC_REFRESH));
            (slot == 2 ? second : third) = ui::test::ListCells(d, IDC_LIST);
        }
        test::Pump(50);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(shelfEnabled) << "one shelf";
    EXPECT_GE(slots, 3);
    EXPECT_EQ(first, (Rows{{"1", "2", "3", "4", "5"}, {"100", "", "", "", ""}}));
    EXPECT_EQ(second, (Rows{{"0", "4095", "", "", ""}}));
    EXPECT_TRUE(checkedOther);
    EXPECT_TRUE(third.empty());
    ASSERT_EQ(router.messages.size(), 1u);
    EXPECT_NE(router.messages[0].find("Fail to query"), std::string::npos) << router.messages[0];
}

// A read that fails leaves every cell at leave: OK would take the port out
// of every VLAN, so it stays disabled and nothing reaches the NE.
TEST_F(UplinkVlans, AFailedReadLeavesOkDisabled)
{
    router.AcceptMessages();
    LogInDirect();
    // The driver's shorter wait is the client's own, and the NE is stopped:
    // the case after this one logs on afresh.
    LogOnAfreshNextCase();
    Client().GetCommDriver()->SetTimeout(3000);
    ne.Stop();
    CManualVlanSettingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    bool okEnabled = true;
    std::vector<unsigned> joined{0};
    router.On(IDD_MANUAL_VLAN_SETTING, [&](ui::Dialog& d) {
        okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
        joined = JoinedCells(d);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(joined.empty());
    ASSERT_EQ(router.messages.size(), 1u);
    EXPECT_NE(router.messages[0].find("Fail to query"), std::string::npos) << router.messages[0];
}

// The server does not serve the broadcast VLANs: the driver's failure, once.
TEST_F(UplinkVlans, TheServerShowsTheBroadcastVlansFailureOnce)
{
    router.AcceptMessages();
    LogInServer();
    CXdslForwardingBroadcastVlansDlg dlg;
    dlg.SetNeEntity(static_cast<int>(Client().FirstNe()->neId));
    Rows rows{{"x"}};
    router.On(IDD_XDSL_BROADCAST_VLANS, [&](ui::Dialog& d) {
        rows = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(router.messages.size(), 1u);
}

} // namespace
} // namespace ovram
