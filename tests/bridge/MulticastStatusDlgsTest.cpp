// The NE's live multicast state: the group matrix's cells and the channel
// list's six-key order without windows, then both views against the
// simulated NE (channels of ports 301 and 302 of the ADSL-24 card in slot 3,
// groups 239.1.1.1 in VLAN 100 and 224.1.1.1) and the server simulator, and
// the frame's commands, which read the NE's IGMP mode first.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/MainFrame.h"
#include "bridge/MulticastStatusDlgs.h"
#include "bridge/Register.h"
#include "core/NeRecord.h"
#include "kit/KDialog.h"
#include "platform/TestDriver.h"
#include "res/ids/BridgeIgmp.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"
#include "tests/bridge/OneNeFixture.h"

namespace ovram {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// Bits are numbered from the top of each byte: bit 9 is in byte 1 under the mask 0x80 >> 1 = 0x40.
// The index is not checked, so a caller must stay within the field, whose last bit is 703.
MulticastGroupRecord GroupWithBits(std::initializer_list<unsigned> bits)
{
    MulticastGroupRecord g{};
    for (unsigned b : bits)
        g.portBits[b / 8] |= static_cast<std::uint8_t>(0x80u >> (b % 8));
    return g;
}

TEST(MulticastMatrix, MembershipBitsBecomeCellsAndNothingIsReadPastTheField)
{
    struct Case {
        const char* name;
        int cards;
        MulticastGroupRecord group;
        Cells cells;
    };
    // A card takes 48 bits and five rows of up to ten ports, and the ports start at column 3. Bit
    // 671 is 13 * 48 + 47, so it lands in row 13 * 5 + 4 = 69, column 3 + 7 = 10. The two uplink
    // bits come right after the last card, so their place depends on the number of cards: with one
    // card they are bits 48 and 49.
    const Case cases[] = {
        // Card 0: port 1 is row 0 column 3, port 10 row 0 column 12, port 11
        // row 1 column 3, port 48 row 4 column 10; the uplinks follow card 0.
        {"one card", 1, GroupWithBits({0, 9, 10, 47, 48, 49}), {{0, 3}, {0, 12}, {1, 3}, {4, 10}, {5, 3}, {5, 4}}},
        // Card 13's port 48 is bit 671; card 14 covers bits 672..719 of
        // which only 672..703 exist (ports 1..32); its uplink bits 720 and
        // 721 lie past the field and read as not set.
        {"fifteen cards", 15, GroupWithBits({671, 672, 703}), {{69, 10}, {70, 3}, {73, 4}}},
        {"nothing set", 15, MulticastGroupRecord{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mcast::MemberCells(c.group, c.cards), c.cells);
    }
    // Bit 704 is the first one past the field. It has to read as not set even though its neighbour
    // 703 is set.
    EXPECT_FALSE(mcast::MembershipBit(GroupWithBits({703}), 704));
    EXPECT_TRUE(mcast::MembershipBit(GroupWithBits({703}), 703));
}

TEST(MulticastMatrix, GroupEntriesPadTheAddressAndNameTheVlanUnlessZero)
{
    MulticastGroupRecord g{};
    const std::uint8_t address[4] = {224, 1, 1, 1};
    std::copy(std::begin(address), std::end(address), g.groupAddress);
    // Each octet is padded with spaces to three characters, so an address takes 15 characters
    // whatever its value.
    EXPECT_EQ(mcast::GroupEntryText(g), "224.  1.  1.  1");
    g.vlanId = 100;
    EXPECT_EQ(mcast::GroupEntryText(g), "224.  1.  1.  1 (100)");
}

TEST(MulticastChannelOrder, SortKeysFollowOneAnotherUntilOneDiffers)
{
    // Arguments follow the order number, port, channel, VLAN, client IP, client MAC, state. Cases
    // leave a field empty when it plays no part in the comparison.
    auto row = [](std::uint32_t n, const char* phy, const char* channel, const char* vlan, const char* ip,
                  const char* mac, const char* state) {
        mcast::ChannelStatusRow r;
        r.number = n;
        r.phyIdx = phy;
        r.channel = channel;
        r.vlan = vlan;
        r.clientIp = ip;
        r.clientMac = mac;
        r.state = state;
        return r;
    };
    using C = CMulticastChannelStatusListDlg;
    struct Case {
        const char* name;
        int column;
        mcast::ChannelStatusRow a, b;
        int order;
    };
    // An order of 1 puts a after b and -1 puts it before. The fields not under test often point
    // the other way: in "port before channel" a has the lower channel but the higher port, and the
    // expected 1 shows that the port decides. VLAN 100 sorts after 20, while as text it would come
    // first.
    const Case cases[] = {
        // The first octet as a number: 9 before 10 (as text 10 comes first).
        {"client IP numerically", C::kColClientIp, row(1, "10302", "239.1.1.1", "0", "10.0.0.1", "", "active"),
         row(2, "10301", "239.1.1.1", "0", "9.0.0.1", "", "active"), 1},
        // Equal leading numbers go on to the port.
        {"client IP, then port", C::kColClientIp, row(1, "10302", "239.1.1.1", "0", "12.5.0.1", "", "active"),
         row(2, "10301", "239.1.1.1", "0", "12.3.0.1", "", "active"), 1},
        {"port before channel", C::kColSlotPort, row(1, "10302", "224.0.0.1", "0", "", "", ""),
         row(2, "10301", "239.0.0.1", "0", "", "", ""), 1},
        {"channel as text", C::kColChannel, row(1, "10301", "239.1.1.1", "0", "", "", ""),
         row(2, "10301", "239.1.1.10", "0", "", "", ""), -1},
        {"VLAN as a number", C::kColVlan, row(1, "10301", "", "100", "", "", ""), row(2, "10301", "", "20", "", "", ""), 1},
        {"state without regard to case", C::kColState, row(1, "10301", "", "", "", "", "Active"),
         row(2, "10301", "", "", "", "", "idle"), -1},
        {"state, then port", C::kColState, row(1, "10302", "", "", "", "", "idle"),
         row(2, "10301", "", "", "", "", "idle"), 1},
        {"No. by the rows' numbers", C::kColNo, row(2, "1", "", "", "", "", ""), row(1, "2", "", "", "", "", ""), 1},
        {"PhyIdx by the rows' numbers", C::kColPhyIdx, row(1, "9", "", "", "", "", ""), row(2, "1", "", "", "", "", ""),
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mcast::CompareChannelStatus(c.column, c.a, c.b), c.order);
        // Swapping the rows must flip the sign. A sort relies on this, since it may compare a pair
        // in either order.
        EXPECT_EQ(mcast::CompareChannelStatus(c.column, c.b, c.a), -c.order);
    }
}

// ---- the views against the peers -------------------------------------------

constexpr EntityIndex kPort301 = 10301;
// An index ending in 00 means the card itself and 10301 its port 1, so a command sent for 10300
// covers all ports of slot 3.
constexpr EntityIndex kCard3 = 10300;

// The cases of each mode share one log-on; each finds the NE started afresh
// with its rows, and the server's network loaded again.
class MulticastStatus : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows, test::OneNeFixture> {
protected:
    // The frame's command with the NE and an entity (0: none) selected.
    void Command(int command, EntityIndex entity)
    {
        // Runs before the command is sent, so that the frame has its handler, and again on each
        // call, because a case may send several commands.
        RegisterBridgeCommands();
        const EntityAddress address = EntityIndexToAddress(entity);
        // The frame gets a pointer to a local, which stays valid while SendCommand below runs the
        // command and its modal dialog.
        frame->SetSelectedNe(neId, entity != 0 ? &address : nullptr);
        // True means that the command was handled, not that a dialog opened: it is also expected
        // where the IGMP mode stops the command. A case queues its dialog handlers before calling
        // Command.
        EXPECT_TRUE(frame->SendCommand(command, ui::CMD_MENU));
    }
    // The group view has two lists, so the list can be named. IDC_LIST is the matrix there and the
    // channel rows in the other view.
    static std::vector<std::string> Column(const ui::Dialog& d, int column, int listId = IDC_LIST)
    {
        std::vector<std::string> cells;
        for (const auto& row : ui::test::ListCells(d, listId))
            cells.push_back(row[static_cast<std::size_t>(column)]);
        return cells;
    }
};

TEST_F(MulticastStatus, ChannelListShowsTheCardsPortsAndSortsByClientIp)
{
    LogOnDirect();
    using C = CMulticastChannelStatusListDlg;
    std::vector<std::string> all, port1, sorted, ports, states;
    bool portEnabled = false, portOnController = true;
    int controllerPortChoice = -1;
    std::uint32_t controllerSlot = 0;
    WithStore([&](CDataStore& store) {
        // The controller's slot depends on the detected type of the NE, so it is worked out from
        // the store and not written as a constant.
        controllerSlot = ControllerSlotAddress(1, store.FindNe(neId)->root.GetDetectedType()).Level(kLevelSlot);
    });
    router.On(IDD_MULTICAST_CHANNEL_STATUS_LIST, [&](ui::Dialog& d) {
        all = Column(d, C::kColClientIp);
        states = Column(d, C::kColState);
        ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), C::kColClientIp);
        sorted = Column(d, C::kColClientIp);
        ports = Column(d, C::kColPhyIdx);
        ui::test::SaveWindowPng(d, test::PicturePath("multicast-channel-status.png"));
        // Port 1 alone: the stored rows again, no new query.
        auto* combo = d.Item<ui::ComboBox>(IDC_SEL_PORT);
        // The entry is found by its item data, the port number 1, because its position in the
        // combo also counts the <ALL> entry.
        EXPECT_TRUE(ui::test::Choose(d, IDC_SEL_PORT, combo->FindItemData(1)));
        port1 = Column(d, C::kColClientIp);
        portEnabled = combo->IsEnabled();
        // The controller's ports are shown together: Port is greyed there.
        auto* slots = d.Item<ui::ComboBox>(IDC_SEL_SLOT);
        const int ctrl = slots->FindItemData(controllerSlot);
        // Checks that the controller is among the slots offered before its index is used to choose
        // it.
        EXPECT_GE(ctrl, 0);
        EXPECT_TRUE(ui::test::Choose(d, IDC_SEL_SLOT, ctrl));
        portOnController = combo->IsEnabled();
        controllerPortChoice = combo->GetCurSel();
        d.EndDialog(ui::IDCANCEL);
    });
    // Returns only after the handler has ended the dialog, so the locals filled there are ready to
    // compare.
    Command(ID_MULTICAST_CHANNEL_STATUS, kCard3);
    EXPECT_EQ(all, (std::vector<std::string>{"10.0.0.1", "9.0.0.1", "10.0.0.2"})) << "port order, then the reply's";
    EXPECT_EQ(states, (std::vector<std::string>{"active", "polling", "idle"}));
    EXPECT_EQ(sorted, (std::vector<std::string>{"9.0.0.1", "10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(ports, (std::vector<std::string>{"10301", "10301", "10302"}));
    EXPECT_EQ(port1, (std::vector<std::string>{"9.0.0.1", "10.0.0.1"})) << "still sorted by client IP";
    EXPECT_TRUE(portEnabled);
    EXPECT_FALSE(portOnController);
    EXPECT_EQ(controllerPortChoice, 0) << " <ALL>";
    EXPECT_TRUE(router.messages.empty());
}

TEST_F(MulticastStatus, MatrixMarksTheChosenGroupsMembersAndKeepsTheChoiceOnRefresh)
{
    LogOnDirect();
    std::vector<std::string> groups;
    std::string reporter, count, upTime, firstRow, secondGroupReporter;
    std::vector<std::vector<std::string>> matrix, afterRefresh;
    int cards = 0;
    router.On(IDD_MULTICAST_GROUP_MEMBERSHIP_LIST, [&](ui::Dialog& d) {
        groups = Column(d, 0, IDC_MCAST_GROUP_LIST);
        reporter = d.GetDlgItemText(IDC_MCAST_LAST_REPORTER);
        count = d.GetDlgItemText(IDC_MCAST_MEMBER_COUNT);
        upTime = d.GetDlgItemText(IDC_MCAST_UP_TIME);
        matrix = ui::test::ListCells(d, IDC_LIST);
        // A cast of a reference throws if the dialog is of another class, so a wrong dialog cannot
        // pass unnoticed. The card count is needed below to work out the number of rows.
        cards = dynamic_cast<CMulticastGroupMembershipListDlg&>(d).CardCount();
        ui::test::SaveWindowPng(d, test::PicturePath("multicast-group-membership.png"));
        // Chooses the second group before the refresh. The first one is chosen on opening, so a
        // refresh that lost the choice would show up in the matrix.
        EXPECT_TRUE(ui::test::ClickRow(d, IDC_MCAST_GROUP_LIST, 1));
        secondGroupReporter = d.GetDlgItemText(IDC_MCAST_LAST_REPORTER);
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
        afterRefresh = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    Command(ID_MULTICAST_GROUP_MEMBERSHIP, 0);
    // The two lines that follow index into groups, so a wrong count has to end the case here.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], "224.  1.  1.  1");
    EXPECT_EQ(groups[1], "239.  1.  1.  1 (100)");
    // The first group: no reporter port, its bit 9 (card 0, port 10).
    EXPECT_EQ(reporter, "10.0.0.2");
    EXPECT_EQ(count, "1");
    EXPECT_EQ(upTime, "60");
    ASSERT_GE(cards, 1);
    // Five rows for each card and one more at the bottom for the uplinks, so one card gives 6
    // rows.
    ASSERT_EQ(matrix.size(), static_cast<std::size_t>(5 * cards + 1));
    EXPECT_EQ(matrix[0][2], "01-10");
    // The fifth row of a card holds only ports 41 to 48, as 48 ports do not fill five rows of ten.
    EXPECT_EQ(matrix[4][2], "41-48");
    // Bit 9 is port 10 of card 0: row 0, column 3 + 9 = 12.
    EXPECT_EQ(matrix[0][12], "Y");
    EXPECT_EQ(matrix[0][3], "N");
    EXPECT_EQ(matrix.back()[1], "NC");
    EXPECT_EQ(matrix.back()[2], "GE");
    // The second: reported from port 301, ports 1 and 2 of card 0.
    EXPECT_NE(secondGroupReporter.find("\n10.0.0.1"), std::string::npos) << secondGroupReporter;
    ASSERT_EQ(afterRefresh.size(), matrix.size());
    // Bits 0 and 1 of the second group are columns 3 and 4. Had the refresh gone back to the first
    // group, column 12 would be Y and these two N.
    EXPECT_EQ(afterRefresh[0][3], "Y") << "the chosen group stays chosen";
    EXPECT_EQ(afterRefresh[0][4], "Y");
    EXPECT_EQ(afterRefresh[0][12], "N");
    EXPECT_TRUE(router.messages.empty());
}

TEST_F(MulticastStatus, TheCommandsOpenNothingWhileIgmpIsOffOrUnread)
{
    int opened = 0;
    // Both handlers are queued although neither should run. If a dialog did open, it would be
    // counted and closed, and the case would fail instead of waiting in it.
    router.On(IDD_MULTICAST_CHANNEL_STATUS_LIST, [&](ui::Dialog& d) {
        ++opened;
        d.EndDialog(ui::IDCANCEL);
    });
    router.On(IDD_MULTICAST_GROUP_MEMBERSHIP_LIST, [&](ui::Dialog& d) {
        ++opened;
        d.EndDialog(ui::IDCANCEL);
    });
    // Mode 3: both functions off.
    LogOnDirect("ent.2.1.16.3.1.0 INTEGER rw 3\n");
    // A port is selected here and nothing for the next command. The mode stops both, whatever the
    // selection.
    Command(ID_MULTICAST_CHANNEL_STATUS, kPort301);
    Command(ID_MULTICAST_GROUP_MEMBERSHIP, 0);
    EXPECT_EQ(opened, 0);
    // Comparing the whole vector also proves that each command shows its message once and that no
    // other box appears.
    EXPECT_EQ(router.messages, (std::vector<std::string>{
                                   "Both IGMP snooping and IGMP proxy functions are disabled.",
                                   "Both IGMP snooping and IGMP proxy functions are disabled."}));
    // The handler for the channel list is still queued, which confirms that its dialog was never
    // shown.
    EXPECT_EQ(router.Pending(IDD_MULTICAST_CHANNEL_STATUS_LIST), 1u);
}

TEST_F(MulticastStatus, TheServerServesTheGroupsAndTheMode)
{
    LogOnServer();
    std::vector<std::string> groups;
    router.On(IDD_MULTICAST_GROUP_MEMBERSHIP_LIST, [&](ui::Dialog& d) {
        groups = Column(d, 0, IDC_MCAST_GROUP_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    Command(ID_MULTICAST_GROUP_MEMBERSHIP, 0);
    // The server's group has no VLAN, so the text ends after the address, without a number in
    // brackets.
    EXPECT_EQ(groups, (std::vector<std::string>{"239.  1.  1.  1"}));
    // The channels of ports 1 and 2 of the ADSL-48 card in slot 1.
    std::vector<std::string> channels;
    router.On(IDD_MULTICAST_CHANNEL_STATUS_LIST, [&](ui::Dialog& d) {
        channels = Column(d, CMulticastChannelStatusListDlg::kColChannel);
        d.EndDialog(ui::IDCANCEL);
    });
    Command(ID_MULTICAST_CHANNEL_STATUS, 10100);
    EXPECT_EQ(channels, (std::vector<std::string>{"239.1.1.1", "239.1.1.2"}));
    // Checked before the fault is set up, so that the single message counted further down can only
    // come from the last command.
    EXPECT_TRUE(router.messages.empty());

    // The mode unread: the driver's box alone, and nothing opens.
    int opened = 0;
    router.On(IDD_MULTICAST_CHANNEL_STATUS_LIST, [&](ui::Dialog& d) {
        ++opened;
        d.EndDialog(ui::IDCANCEL);
    });
    // From here on the server answers for this NE with a failure, so the command cannot read the
    // IGMP mode. The reply "ok" confirms that the fault is in place before the command goes out.
    ASSERT_EQ(server->Control("fault-ne " + std::to_string(neId) + " the NE is busy"), "ok");
    Command(ID_MULTICAST_CHANNEL_STATUS, 0);
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(router.messages.size(), 1u);
    // A mode that could not be read must not be reported as both functions being disabled. The one
    // box is the failure itself.
    EXPECT_EQ(router.messages[0].find("Both IGMP"), std::string::npos) << router.messages[0];
}

} // namespace
} // namespace ovram
