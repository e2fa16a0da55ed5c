// The DHCP and PPPoE session lists against the simulated NE: which sessions
// a line card or one port lists and how they read, the slot and port boxes,
// Refresh, the sort by a clicked column; and the right they ask in server
// mode. Both lists are one base with the kind's values: each case runs for
// both kinds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/PortSessionListDlgs.h"
#include "platform/TestDriver.h"
#include "res/ids/BridgeSessions.h"
#include "res/ids/Dialogs.h"
#include "res/ids/PmPorts.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

using Cells = std::vector<std::string>;

// Calls the cell and state-text functions directly on records filled by hand, so no log-on and no
// dialog is needed. The expected cells leave out No. and Slot-Port, which the list puts in front
// of them.
TEST(PortSessionCells, ReadAsTheListShowsThem)
{
    DhcpSessionRecord dhcp{};
    dhcp.vpi = 8;
    dhcp.vci = 300;
    dhcp.vlanId = 4094;
    // Read as a signed 32-bit number this would show as -294967296.
    dhcp.transactionId = 4000000000u;  // above the largest int: shown unsigned
    // Each octet must show as two lower-case hex digits, so 0x00 reads "00" and 0x1A reads "1a".
    const std::uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    std::copy(std::begin(mac), std::end(mac), dhcp.clientMac);
    const std::uint8_t ip[4] = {192, 168, 1, 20};  // first octet first
    std::copy(std::begin(ip), std::end(ip), dhcp.address);
    dhcp.state = 3;
    EXPECT_EQ(DhcpSessionCells(dhcp),
              (Cells{"8", "300", "4094", "4000000000", "00:1a:2b:3c:4d:5e", "192.168.1.20", "Bound"}));

    // A PPPoE row has five value cells against seven for DHCP: the session number stands where
    // VLAN and transaction do, and there is no address.
    PppoeSessionRecord pppoe{};
    pppoe.vpi = 0;
    pppoe.vci = 35;
    pppoe.sessionId = 17;
    std::copy(std::begin(mac), std::end(mac), pppoe.sourceMac);
    pppoe.state = 4;
    EXPECT_EQ(PppoeSessionCells(pppoe), (Cells{"0", "35", "17", "00:1a:2b:3c:4d:5e", "Poll"}));

    // A state the NE does not name: "Unknown" for DHCP, an empty cell for PPPoE.
    struct Case {
        std::uint32_t state;
        const char* dhcp;
        const char* pppoe;
    };
    // States 1 to 4 have a name in both kinds, but the same number reads differently: 3 is Bound
    // for DHCP and Session for PPPoE. The values 0, 5 and 9 lie outside that range, on both sides.
    const Case cases[] = {{0, "Unknown", ""},     {1, "Init", "Idle"}, {2, "Select", "Init"},
                          {3, "Bound", "Session"}, {4, "Renew", "Poll"}, {5, "Unknown", ""},
                          {9, "Unknown", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_STREQ(DhcpSessionStateText(c.state), c.dhcp);
        // EXPECT_STREQ tells a null pointer from an empty string, so a state without a name must
        // give a real "" here, not null.
        EXPECT_STREQ(PppoeSessionStateText(c.state), c.pppoe);
    }
}

// Sessions of line ports 101 and 102 (slot 1, beside the data file's of
// port 301), and one of port 201 on another card. DHCP columns 3 VLAN,
// 4 transaction, 5 MAC, 6 address, 7 state; PPPoE 3 session, 4 MAC, 5 state.
const char kSessionRows[] =
    "ent.2.7.8.1.1.3.101.0.35 INTEGER ro 100\n"
    "ent.2.7.8.1.1.4.101.0.35 INTEGER ro 3600\n"
    "ent.2.7.8.1.1.5.101.0.35 HEX ro 00 11 22 33 44 55\n"
    "ent.2.7.8.1.1.6.101.0.35 IPADDRESS ro 10.1.1.5\n"
    "ent.2.7.8.1.1.7.101.0.35 INTEGER ro 1\n"
    "ent.2.19.1.1.1.3.101.0.35 INTEGER ro 17\n"
    "ent.2.19.1.1.1.4.101.0.35 HEX ro 00 11 22 33 44 66\n"
    "ent.2.19.1.1.1.5.101.0.35 INTEGER ro 1\n"
    "ent.2.7.8.1.1.3.101.1.100 INTEGER ro 300\n"
    "ent.2.7.8.1.1.4.101.1.100 INTEGER ro 5\n"
    "ent.2.7.8.1.1.5.101.1.100 HEX ro 00 AA BB CC DD 01\n"
    "ent.2.7.8.1.1.6.101.1.100 IPADDRESS ro 10.1.1.6\n"
    "ent.2.7.8.1.1.7.101.1.100 INTEGER ro 3\n"
    "ent.2.7.8.1.1.3.102.8.40 INTEGER ro 200\n"
    "ent.2.7.8.1.1.4.102.8.40 INTEGER ro 77\n"
    "ent.2.7.8.1.1.5.102.8.40 HEX ro 00 AA BB CC DD 02\n"
    "ent.2.7.8.1.1.6.102.8.40 IPADDRESS ro 192.168.1.20\n"
    "ent.2.7.8.1.1.7.102.8.40 INTEGER ro 9\n"
    "ent.2.7.8.1.1.3.201.0.35 INTEGER ro 400\n"
    "ent.2.7.8.1.1.4.201.0.35 INTEGER ro 8\n"
    "ent.2.7.8.1.1.5.201.0.35 HEX ro 00 AA BB CC DD 03\n"
    "ent.2.7.8.1.1.6.201.0.35 IPADDRESS ro 10.2.2.2\n"
    "ent.2.7.8.1.1.7.201.0.35 INTEGER ro 2\n"
    "ent.2.19.1.1.1.3.101.1.100 INTEGER ro 99\n"
    "ent.2.19.1.1.1.4.101.1.100 HEX ro 00 AA BB CC DD 01\n"
    "ent.2.19.1.1.1.5.101.1.100 INTEGER ro 3\n"
    "ent.2.19.1.1.1.3.102.8.40 INTEGER ro 4\n"
    "ent.2.19.1.1.1.4.102.8.40 HEX ro 00 AA BB CC DD 02\n"
    "ent.2.19.1.1.1.5.102.8.40 INTEGER ro 5\n"
    "ent.2.19.1.1.1.3.201.0.35 INTEGER ro 1\n"
    "ent.2.19.1.1.1.4.201.0.35 HEX ro 00 AA BB CC DD 03\n"
    "ent.2.19.1.1.1.5.201.0.35 INTEGER ro 2\n";

// These entity indexes are 10000 above the port numbers in the rows: 10101 is port 101 there and
// 10102 is port 102.
constexpr EntityIndex kPort1 = 10101;
constexpr EntityIndex kPort2 = 10102;

// One kind of list: how to make it, its template and the cells (after No.
// and Slot-Port) of line port 101's and 102's sessions in the NE's order.
struct Kind {
    // Ends the test's name and begins the picture's file name, so it must differ between the kinds
    // and hold only characters that gtest allows in a name.
    const char* name;
    // A factory, so that each case opens a new dialog with no rows, sort order or choice left over
    // from another case.
    std::function<std::unique_ptr<CPortSessionListDlg>()> make;
    int templateId;
    std::vector<Cells> port1;
    std::vector<Cells> port2;
};

// The function-local static is built on the first call and keeps its address until the program
// ends. The test parameters are pointers to it, so it must not become a temporary or a copy.
const Kind& DhcpKind()
{
    // Port 102's row carries state 9, which has no name, so its last cell also checks "Unknown"
    // through the whole list.
    static const Kind k{"dhcp",
                        [] { return std::make_unique<CDhcpSessionInfoListDlg>(); },
                        IDD_DHCP_SESSION_LIST,
                        {{"0", "35", "100", "3600", "00:11:22:33:44:55", "10.1.1.5", "Init"},
                         {"1", "100", "300", "5", "00:aa:bb:cc:dd:01", "10.1.1.6", "Bound"}},
                        {{"8", "40", "200", "77", "00:aa:bb:cc:dd:02", "192.168.1.20", "Unknown"}}};
    return k;
}
const Kind& PppoeKind()
{
    // Port 102's row carries state 5 here, so its last cell must be there but empty.
    static const Kind k{"pppoe",
                        [] { return std::make_unique<CPppoeSessionInfoListDlg>(); },
                        IDD_PPPOE_SESSION_LIST,
                        {{"0", "35", "17", "00:11:22:33:44:66", "Idle"},
                         {"1", "100", "99", "00:aa:bb:cc:dd:01", "Session"}},
                        {{"8", "40", "4", "00:aa:bb:cc:dd:02", ""}}};
    return k;
}

// The cases only read the NE: both kinds share one log-on.
class PortSessionList : public test::SuiteClientFixture<>, public ::testing::WithParamInterface<const Kind*> {
protected:
    // Must run before Open, which takes neId from here. The rows go in with the log-on, so they
    // are in place before a list reads them.
    void LogOn()
    {
        router.AcceptMessages();
        LogInDirect(kSessionRows);
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = static_cast<int>(Client().FirstNe()->neId);
    }
    const Kind& K() const { return *GetParam(); }
    // Opens the kind's list for the entity and runs the action on it.
    void Open(EntityIndex entity, std::function<void(ui::Dialog&)> action)
    {
        // DoModal returns only after the handler has ended the dialog, so the order matters: set
        // the entity, register the handler, then run. The action may therefore capture the
        // caller's locals by reference, and ref outlives the dialog's run.
        auto dlg = K().make();
        const CEntityRef ref(entity);
        dlg->SetNeEntity(neId, &ref);
        router.On(K().templateId, [&](ui::Dialog& d) {
            action(d);
            // Without this the modal run would not end. The actions leave closing to this line.
            d.EndDialog(ui::IDCANCEL);
        });
        dlg->DoModal();
    }
    // The rows' cells after No. and Slot-Port.
    static std::vector<Cells> Values(const ui::Dialog& d)
    {
        std::vector<Cells> values;
        // Cuts the columns before kColFirstValue, so that one comparison serves both kinds
        // although their rows differ in length.
        for (const auto& row : ui::test::ListCells(d, IDC_LIST))
            values.emplace_back(row.begin() + CPortSessionListDlg::kColFirstValue, row.end());
        return values;
    }
    static Cells Column(const ui::Dialog& d, int column)
    {
        Cells cells;
        for (const auto& row : ui::test::ListCells(d, IDC_LIST))
            cells.push_back(row[static_cast<std::size_t>(column)]);
        return cells;
    }
    // Takes the texts in box order, so comparing two results also checks the order and number of
    // items.
    static std::vector<std::string> ComboTexts(const ui::Dialog& d, int comboId)
    {
        auto* combo = d.Item<ui::ComboBox>(comboId);
        std::vector<std::string> texts;
        for (int i = 0; i < combo->GetCount(); ++i)
            texts.push_back(combo->GetLBText(i));
        return texts;
    }
    int neId = 0;
};

TEST_P(PortSessionList, ListsTheLineCardOrOnePortAndReadsAgainOnlyOnRefresh)
{
    LogOn();
    std::vector<Cells> card = K().port1;
    card.insert(card.end(), K().port2.begin(), K().port2.end());
    // Filled while the dialog is open and compared after it has closed, when its controls can no
    // longer be asked.
    std::vector<Cells> ofCard, ofChosenPort, ofPort;
    Cells numbers, ports, portBox;
    Open(ParentEntityIndex(kPort1), [&](ui::Dialog& d) {
        ofCard = Values(d);
        numbers = Column(d, CPortSessionListDlg::kColNo);
        portBox = ComboTexts(d, IDC_SEL_PORT);
        auto* portCombo = d.Item<ui::ComboBox>(IDC_SEL_PORT);
        EXPECT_EQ(portCombo->GetCurSel(), 0) << "a line card opens on \" <ALL>\"";
        // The item data holds the port's number on its card, so 2 means port 102. FindItemData
        // turns it into a position, which is a different thing because " <ALL>" takes position 0.
        EXPECT_TRUE(ui::test::Choose(d, IDC_SEL_PORT, portCombo->FindItemData(2)));
        // Port 2 is chosen by now, yet all three rows of the card must still stand.
        EXPECT_EQ(Values(d), card) << "the list is read again only by Refresh";
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
        ofChosenPort = Values(d);
        ports = Column(d, CPortSessionListDlg::kColSlotPort);
    });
    Open(kPort2, [&](ui::Dialog& d) {
        ofPort = Values(d);
        auto* portCombo = d.Item<ui::ComboBox>(IDC_SEL_PORT);
        EXPECT_EQ(portCombo->GetItemData(portCombo->GetCurSel()), 2u) << "a port opens on itself";
        ui::test::SaveWindowPng(d, test::PicturePath(std::string(K().name) + "-session-list.png"));
    });
    EXPECT_EQ(ofCard, card) << "the other card's session is left out";
    EXPECT_EQ(numbers, (Cells{"1", "2", "3"}));
    // Stops here if the box has fewer than " <ALL>" and two ports, before portBox[0] is read.
    ASSERT_GE(portBox.size(), 3u);
    EXPECT_EQ(portBox[0], " <ALL>");
    EXPECT_EQ(ofChosenPort, K().port2);
    ASSERT_EQ(ports.size(), 1u);
    // Looks only for the port's digit, so the test does not depend on how the cell joins slot and
    // port.
    EXPECT_NE(ports[0].find('2'), std::string::npos) << ports[0];
    EXPECT_EQ(ofPort, K().port2);
}

TEST_P(PortSessionList, ChoosingTheSlotRefillsThePortBox)
{
    LogOn();
    Open(kPort2, [&](ui::Dialog& d) {
        auto* slots = d.Item<ui::ComboBox>(IDC_SEL_SLOT);
        auto* ports = d.Item<ui::ComboBox>(IDC_SEL_PORT);
        const auto before = ComboTexts(d, IDC_SEL_PORT);
        // The port box must start on a port; otherwise the check for 0 below would pass without
        // any change.
        EXPECT_NE(ports->GetCurSel(), 0);
        // Chooses the slot that is already selected: the same card gives the same port texts, and
        // only the selection may move.
        EXPECT_TRUE(ui::test::Choose(d, IDC_SEL_SLOT, slots->GetCurSel()));
        EXPECT_EQ(ComboTexts(d, IDC_SEL_PORT), before);
        EXPECT_EQ(ports->GetCurSel(), 0) << "the card's sessions: \" <ALL>\" again";
    });
}

TEST_P(PortSessionList, VciSortsAsANumberAndRefreshKeepsTheOrder)
{
    LogOn();
    Cells sorted, afterRefresh, numbers;
    Open(ParentEntityIndex(kPort1), [&](ui::Dialog& d) {
        // The first value column is VPI and the next one VCI, in both kinds. One click sorts it
        // upwards.
        ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), CPortSessionListDlg::kColFirstValue + 1);
        sorted = Column(d, CPortSessionListDlg::kColFirstValue + 1);
        numbers = Column(d, CPortSessionListDlg::kColNo);
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
        afterRefresh = Column(d, CPortSessionListDlg::kColFirstValue + 1);
    });
    EXPECT_EQ(sorted, (Cells{"35", "40", "100"})) << "as text 100 would come first";
    // The NE's order is 35, 100, 40, numbered 1, 2, 3. Each number stays with its row, so the
    // sorted rows 35, 40, 100 show 1, 3, 2.
    EXPECT_EQ(numbers, (Cells{"1", "3", "2"}));
    EXPECT_EQ(afterRefresh, sorted);
}

TEST_P(PortSessionList, NoRoleHoldsTheRightInServerMode)
{
    router.AcceptMessages();
    LogInServer();
    ASSERT_NE(Client().FirstNe(), nullptr);
    neId = static_cast<int>(Client().FirstNe()->neId);
    auto dlg = K().make();
    dlg->SetNeEntity(neId);
    // Closes the dialog if it does open, so that a failing case ends instead of waiting.
    router.On(K().templateId, [](ui::Dialog& d) { d.EndDialog(ui::IDCANCEL); });
    dlg->DoModal();
    // Compares the whole list of messages, so a second message fails the case as well as a missing
    // one.
    EXPECT_EQ(router.messages, std::vector<std::string>{"No privilege"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, PortSessionList, ::testing::Values(&DhcpKind(), &PppoeKind()),
                         [](const auto& info) { return std::string(info.param->name); });

} // namespace
} // namespace ovram
