// The ADSL port list against both peers. The server simulator's NE 1 has
// ports 1-1 (enabled, up, subscriber "Jane Roe": PPPoE, enterprise) and
// 1-2 (disabled, down, no subscriber); the simulated NE (direct control)
// has the ADSL-24 card in slot 3, ports 10301 to 10324.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "kit/DialogOpeners.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/AdslPortList.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslPvc.h"
#include "tests/app/ClientFixture.h"
#include "tests/support/TestWriteRoad.h"
#include "xdsl/AdslPortListDlg.h"
#include "xdsl/Register.h"

namespace ovram {
namespace {

using Col = CAdslPortListDlg::Column;
using Cells = std::vector<std::vector<std::string>>;

constexpr std::uint32_t kServerNe = 1;
constexpr std::uint32_t kCard3 = 10300;
constexpr std::uint32_t kLine305 = 10305;
constexpr int kImageEnabled = 33;
constexpr int kImageDisabled = 34;
// The simulated NE resets a port that has a row in its reset table.
const char* const kResettable305 = "ent.2.1.12.1.1.1.305 INTEGER rw 0\n";

// The data file gives a policing profile column to ports 301 to 304 only,
// where the NE's walk of its ports ends; these rows give it to the rest of
// the card's 24 ports.
std::string AllPortsOfCard3()
{
    std::string rows;
    for (int port = 305; port <= 324; ++port)
        rows += "ent.2.16.1.1.1.1." + std::to_string(port) + " STRING rw \"\"\n";
    return rows;
}

// The cases of each mode share one log-on (per user); Modify and Reset Port
// write the peer, so each case finds its data fresh.
template <test::PeerData data>
class AdslPortListFixture : public test::SuiteClientFixture<data> {
protected:
    using test::SuiteClientFixture<data>::router;
    // The list of an entity of the NE, run modally; act sees it after its
    // first show, then the list is closed.
    void Open(std::uint32_t neId, std::uint32_t entity, const std::function<void(CAdslPortListDlg&)>& act)
    {
        CAdslPortListDlg dlg;
        const CEntityRef ref(entity);
        dlg.SetNeEntity(static_cast<int>(neId), &ref);
        router.On(IDD_ADSL_PORT_LIST, [&](ui::Dialog& d) {
            ASSERT_TRUE(test::WaitFirstShow(dlg));
            act(dlg);
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(router.Pending(IDD_ADSL_PORT_LIST), 0u) << "the list did not open";
    }
};

class AdslPortListServer : public AdslPortListFixture<test::PeerData::FreshEachCase> {};
class AdslPortListDirect : public AdslPortListFixture<test::PeerData::FreshEachCaseWithItsRows> {};

TEST_F(AdslPortListServer, TheListShowsThePortsAndModifyUpdatesTheRowFromThePortDialog)
{
    router.AcceptMessages();
    LogInServer();
    Cells before, after;
    int imageBefore = -1, imageAfter = -1;
    std::string shownName, rowName;
    bool subscriberShown = false, longTermShown = false;
    Open(kServerNe, 1, [&](CAdslPortListDlg& dlg) {
        before = ui::test::ListCells(dlg, IDC_LIST);
        subscriberShown = dlg.IsControlVisible(IDC_APL_SUBSCRIBER) != 0;
        longTermShown = dlg.IsControlVisible(IDC_APL_LONG_TERM_PM) != 0;
        ASSERT_EQ(before.size(), 2u);
        rowName = before[0][Col::kColSlotPort];
        imageBefore = dlg.GetSubItemImage(0, Col::kColAdmin, IDC_LIST);
        ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, 0));
        // The port dialog opens on the row's port with its values; the
        // person disables the port.
        router.On(IDD_ADSL_PORT, [&](ui::Dialog& port) {
            shownName = port.GetDlgItemText(IDC_ADSLPORT_NAME);
            ASSERT_TRUE(ui::test::Click(port, IDC_ADSLPORT_DISABLE));
            ASSERT_TRUE(ui::test::Click(port, ui::IDOK));
        });
        ASSERT_TRUE(ui::test::Click(dlg, IDC_MODIFY));
        EXPECT_EQ(router.Pending(IDD_ADSL_PORT), 0u) << "the port dialog was not reached";
        after = ui::test::ListCells(dlg, IDC_LIST);
        imageAfter = dlg.GetSubItemImage(0, Col::kColAdmin, IDC_LIST);
        ASSERT_EQ(dlg.Rows().size(), 2u);
        EXPECT_EQ(dlg.Rows()[0].port.adminState, 2u) << "the stored record follows the row";
        ui::test::SaveWindowPng(dlg, test::PicturePath("xdsl-adsl-port-list.png"));
    });
    ASSERT_EQ(before.size(), 2u);
    const std::vector<std::string> first{"1", rowName, "ADSL-8M", "pm-default", "", "enable", "up",
                                         "Jane Roe", "enterprise", "PPPoE"};
    const std::vector<std::string> second{"2", before[1][Col::kColSlotPort], "ADSL-8M", "pm-default", "",
                                          "disable", "down", "", "", ""};
    EXPECT_EQ(before[0], first);
    EXPECT_EQ(before[1], second);
    EXPECT_FALSE(rowName.empty());
    EXPECT_TRUE(subscriberShown);
    EXPECT_TRUE(longTermShown);
    EXPECT_EQ(shownName, rowName);
    EXPECT_EQ(imageBefore, kImageEnabled);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0][Col::kColAdmin], "disable");
    EXPECT_EQ(imageAfter, kImageDisabled);
    EXPECT_EQ(after[0][Col::kColSubscriber], "Jane Roe") << "Modify leaves the subscriber";
}

// Rate status and the subscriber of a row's port open through their
// openers with that port, the subscribers without a row with the list's
// entity; a subscriber changed there makes the list read the ports again.
TEST_F(AdslPortListServer, RateStatusAndSubscriberReachTheirOpenersWithThePort)
{
    router.AcceptMessages();
    LogInServer();
    std::vector<std::string> opened;
    RegisterOpener<opens::AdslRateStatus>([&](std::uint32_t neId, const CEntityRef& port) {
        opened.push_back("rate " + std::to_string(neId) + "/" + std::to_string(port.Index()));
    });
    RegisterOpener<opens::AdslPortSubscriber>([&](std::uint32_t neId, const CEntityRef& port) {
        opened.push_back("subscriber " + std::to_string(neId) + "/" + std::to_string(port.Index()));
        // What the subscriber dialog changed is on the server now: the port's
        // record as the list will read it again.
        std::vector<AdslPortRecord> ports;
        const PortQueryKey key{port.Index(), 0};
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), kTableAdslPorts, key, ports, {.neId = neId}), 0);
        EXPECT_FALSE(ports.empty());
        if (ports.empty())
            return false;
        std::snprintf(ports[0].lineProfile, sizeof ports[0].lineProfile, "ADSL-2M-fast");
        std::vector<AdslPortRecord> echo;
        EXPECT_EQ(comm::RequestRecords(test::Pass(), *Client().GetCommDriver(), comm::RecordAction::Modify,
                                       kTableAdslPorts, std::span<const AdslPortRecord>(ports.data(), 1), echo,
                                       {.neId = neId}),
                  0);
        return true;
    });
    RegisterOpener<opens::SubscriberSelection>([&](std::uint32_t neId, const CEntityRef& entity) {
        opened.push_back("selection " + std::to_string(neId) + "/" + std::to_string(entity.Index()));
        return false;
    });
    std::string lineAfter;
    std::uint32_t firstPort = 0;
    Open(kServerNe, 1, [&](CAdslPortListDlg& dlg) {
        ASSERT_FALSE(dlg.Rows().empty());
        firstPort = dlg.Rows()[0].port.portIndex;
        ASSERT_TRUE(ui::test::Click(dlg, IDC_APL_SUBSCRIBER));
        ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, 0));
        ASSERT_TRUE(ui::test::Click(dlg, IDC_APL_RATE_STATUS));
        ASSERT_TRUE(ui::test::Click(dlg, IDC_APL_SUBSCRIBER));
        lineAfter = ui::test::ListCells(dlg, IDC_LIST).at(0).at(Col::kColLineProfile);
    });
    RegisterOpener<opens::AdslRateStatus>({});
    RegisterOpener<opens::AdslPortSubscriber>({});
    RegisterOpener<opens::SubscriberSelection>({});
    const std::string port = std::to_string(firstPort);
    EXPECT_EQ(opened, (std::vector<std::string>{"selection 1/1", "rate 1/" + port, "subscriber 1/" + port}));
    EXPECT_EQ(lineAfter, "ADSL-2M-fast") << "the list was read again";
}

// Reset Port asks the NEs' execute right, which the manager lacks although
// the list opens for him; the administrator is asked and the port reset.
TEST_F(AdslPortListServer, ResetPortAsksTheNesExecuteRightThenThePerson)
{
    router.AcceptMessages();
    // The administrator's rows first: they go on with the log-on of the
    // cases before.
    const struct {
        const char* user;
        const char* password;
        std::vector<bool> answers;
        std::vector<std::string> asked;
        int hint;
    } cases[] = {
        {"admin", "admin", {false}, {ui::LoadString(IDS_ASK_RESET_PORT)}, 0},
        {"admin", "admin", {true}, {ui::LoadString(IDS_ASK_RESET_PORT)}, IDS_DONE_RESET_PORT},
        {"manager", "manager1", {}, {}, IDS_ERR_NO_PRIVILEGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.answers.empty() ? "" : c.answers[0] ? ", Yes" : ", No"));
        router.messages.clear();
        LogInServerAs(c.user, c.password, test::SourcePath("tools/server_sim/network.dat"));
        for (const bool yes : c.answers)
            router.Answer(yes ? IDC_MESSAGE_BUTTON1 : IDC_MESSAGE_BUTTON2);
        std::string hint;
        Open(kServerNe, 1, [&](CAdslPortListDlg& dlg) {
            ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, 0));
            ASSERT_TRUE(ui::test::Click(dlg, IDC_APL_RESET_PORT));
            hint = dlg.GetHintText();
        });
        EXPECT_EQ(router.messages, c.asked);
        EXPECT_EQ(hint, c.hint != 0 ? ui::LoadString(c.hint) : std::string());
    }
}

TEST_F(AdslPortListDirect, ALineCardListsItsOwnPortsWithoutTheServersColumns)
{
    router.AcceptMessages();
    LogInDirect(AllPortsOfCard3());
    Cells cells;
    std::vector<std::uint32_t> ports;
    bool subscriberShown = true, longTermShown = true;
    std::vector<int> hidden;
    Open(kDirectNe, kCard3, [&](CAdslPortListDlg& dlg) {
        cells = ui::test::ListCells(dlg, IDC_LIST);
        for (const AdslPortRow& r : dlg.Rows())
            ports.push_back(r.port.portIndex);
        subscriberShown = dlg.IsControlVisible(IDC_APL_SUBSCRIBER) != 0;
        longTermShown = dlg.IsControlVisible(IDC_APL_LONG_TERM_PM) != 0;
        for (const int c : {Col::kColSubscriber, Col::kColClass, Col::kColService})
            hidden.push_back(dlg.IsColumnHidden(c));
        ui::test::SaveWindowPng(dlg, test::PicturePath("xdsl-adsl-port-list-direct.png"));
    });
    EXPECT_EQ(ports.size(), 24u);
    for (const std::uint32_t p : ports)
        EXPECT_EQ(ParentEntityIndex(p), kCard3) << p;
    EXPECT_EQ(ports.size(), cells.size()) << "rows and records pair up";
    EXPECT_FALSE(subscriberShown);
    EXPECT_FALSE(longTermShown);
    EXPECT_EQ(hidden, (std::vector<int>{1, 1, 1}));

    // On one port the list holds that port alone, and Show reaches its dialog.
    std::string shownName;
    int shownOk = -1;
    Open(kDirectNe, kLine305, [&](CAdslPortListDlg& dlg) {
        cells = ui::test::ListCells(dlg, IDC_LIST);
        ASSERT_EQ(cells.size(), 1u);
        router.On(IDD_ADSL_PORT, [&](ui::Dialog& port) {
            shownName = port.GetDlgItemText(IDC_ADSLPORT_NAME);
            if (auto* k = dynamic_cast<CKDialog*>(&port))
                shownOk = k->IsControlEnabled(ui::IDOK);
            port.EndDialog(ui::IDCANCEL);
        });
        ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, 0));
        ASSERT_TRUE(ui::test::Click(dlg, IDC_SHOW));
        EXPECT_EQ(router.Pending(IDD_ADSL_PORT), 0u) << "the port dialog was not reached";
    });
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(shownName, cells[0][Col::kColSlotPort]);
    EXPECT_EQ(shownOk, 0) << "Show opens the port in show mode";
}

// The list's menu greys what its buttons do not offer; its Rate Status
// without a row opens the port selection.
TEST_F(AdslPortListDirect, TheMenuGreysWhatTheButtonsDoNotOfferAndRateStatusSelectsAPort)
{
    router.AcceptMessages();
    LogInDirect();
    std::vector<int> greyed;
    int selectionOpened = 0;
    Open(kDirectNe, kCard3, [&](CAdslPortListDlg& dlg) {
        ui::SetPopupMenuAnswerer([&](const ui::Menu& menu) {
            for (int i = 0; i < menu.GetItemCount(); ++i)
                if (const int id = menu.GetItemCommand(i); id != 0 && !menu.IsItemEnabled(id))
                    greyed.push_back(id);
            return ID_XDSL_RATE_STATUS;
        });
        router.On(IDD_XDSL_PORT_SELECTION, [&](ui::Dialog& d) {
            ++selectionOpened;
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.PopListMenu();
        ui::SetPopupMenuAnswerer({});
    });
    std::sort(greyed.begin(), greyed.end());
    std::vector<int> expected{ID_SHOW, ID_MODIFY, ID_RESET, ID_XDSL_SUBSCRIBER, ID_XDSL_LONG_TERM_PM};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(greyed, expected) << "no row; the server's commands absent";
    EXPECT_EQ(selectionOpened, 1);
}

TEST_F(AdslPortListDirect, TheNeListsButtonAndTheFramesCommandOpenTheList)
{
    router.AcceptMessages();
    LogInDirect(AllPortsOfCard3() + kResettable305);
    RegisterXdslCommands();
    // The NE list's "ADSL Port": every port of the NE.
    const auto& open = Opener<opens::AdslPorts>();
    ASSERT_TRUE(open);
    std::size_t neRows = 0;
    std::string hint;
    router.On(IDD_ADSL_PORT_LIST, [&](ui::Dialog& d) {
        neRows = ui::test::ListCells(d, IDC_LIST).size();
        d.EndDialog(ui::IDCANCEL);
    });
    open(kDirectNe);
    EXPECT_EQ(neRows, 24u);
    // The frame's "ADSL Port Setting" on a port: that port, which the
    // administrator resets.
    const EntityAddress port = EntityIndexToAddress(kLine305);
    frame->SetSelectedNe(kDirectNe, &port);
    std::size_t portRows = 0;
    router.Answer(IDC_MESSAGE_BUTTON1);
    router.On(IDD_ADSL_PORT_LIST, [&](ui::Dialog& d) {
        portRows = ui::test::ListCells(d, IDC_LIST).size();
        auto* dlg = dynamic_cast<CAdslPortListDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 0));
        ASSERT_TRUE(ui::test::Click(d, IDC_APL_RESET_PORT));
        hint = dlg->GetHintText();
        d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_TRUE(frame->SendCommand(ID_ADSL_PORT_SETTING, ui::CMD_MENU));
    EXPECT_EQ(router.Pending(IDD_ADSL_PORT_LIST), 0u);
    EXPECT_EQ(portRows, 1u);
    EXPECT_EQ(hint, ui::LoadString(IDS_DONE_RESET_PORT));
}

} // namespace
} // namespace ovram
