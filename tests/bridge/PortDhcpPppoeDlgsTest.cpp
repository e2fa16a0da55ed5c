// The agent IDs of the line ports (list and port dialog) and the PPPoE
// switch, against the simulated NE and, for the agent IDs the server also
// serves, the server simulator: what is listed for an entity, when Modify
// may run, the remote ID sent whole, and OK waiting for the read.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/PortAgentIdDlgs.h"
#include "bridge/PppoeSettingDlg.h"
#include "core/NeRecord.h"
#include "kit/KDialog.h"
#include "platform/TestDriver.h"
#include "res/ids/BridgeSessions.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

using Cells = std::vector<std::string>;

constexpr EntityIndex kPort1 = 10101;
constexpr EntityIndex kPort2 = 10102;
constexpr EntityIndex kNeItself = 1;

// Ports 101 and 102 of slot 1, beside the data file's: every line port of
// the cards in slots 2 and 3.
const char kAgentRows[] =
    "ent.2.7.4.1.1.101 STRING rw circuit-101\n"
    "ent.2.7.4.1.2.101 STRING rw remote-101\n"
    "ent.2.7.4.1.1.102 STRING rw circuit-102\n"
    "ent.2.7.4.1.2.102 STRING rw Remote-B\n";

// The data file's agent IDs: "<stem><port number>" of ports 201..224 and 301..324.
Cells SamplePorts(const std::string& stem)
{
    Cells out;
    for (int slot : {2, 3})
        for (int port = 1; port <= 24; ++port)
            out.push_back(stem + std::to_string(slot * 100 + port));
    return out;
}

Cells Joined(Cells a, const Cells& b, const Cells& c = {})
{
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

// The cases share one log-on; Modify writes the NE, so each case finds it
// started afresh.
class PortAgentIds : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    void LogOn(const std::string& rows = kAgentRows)
    {
        router.AcceptMessages();
        LogInDirect(rows);
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = static_cast<int>(Client().FirstNe()->neId);
    }
    void OpenList(EntityIndex entity, std::function<void(ui::Dialog&)> action)
    {
        CXdslPortAgentIdListDlg dlg;
        const CEntityRef ref(entity);
        dlg.SetNeEntity(neId, &ref);
        router.On(IDD_PORT_AGENT_ID_LIST, [&](ui::Dialog& d) {
            action(d);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    static Cells Column(const ui::Dialog& d, int column)
    {
        Cells cells;
        for (const auto& row : ui::test::ListCells(d, IDC_LIST))
            cells.push_back(row[static_cast<std::size_t>(column)]);
        return cells;
    }
    int neId = 0;
};

TEST_F(PortAgentIds, TheListHoldsThePortsUnderTheEntity)
{
    LogOn();
    struct Case {
        const char* name;
        EntityIndex entity;
        Cells circuits;
    };
    const Case cases[] = {{"line card", ParentEntityIndex(kPort1), {"circuit-101", "circuit-102"}},
                          {"port", kPort2, {"circuit-102"}},
                          {"NE", kNeItself, Joined({"circuit-101", "circuit-102"}, SamplePorts("circuit-"))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cells circuits, numbers;
        OpenList(c.entity, [&](ui::Dialog& d) {
            circuits = Column(d, CXdslPortAgentIdListDlg::kColCircuitId);
            numbers = Column(d, CXdslPortAgentIdListDlg::kColNo);
            if (c.entity == kNeItself)
                ui::test::SaveWindowPng(d, test::PicturePath("port-agent-id-list.png"));
        });
        EXPECT_EQ(circuits, c.circuits);
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(numbers.front(), "1");
    }
    EXPECT_TRUE(router.messages.empty());
}

TEST_F(PortAgentIds, RemoteIdsSortWithoutRegardToCase)
{
    LogOn();
    Cells sorted;
    OpenList(kNeItself, [&](ui::Dialog& d) {
        ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), CXdslPortAgentIdListDlg::kColRemoteId);
        sorted = Column(d, CXdslPortAgentIdListDlg::kColRemoteId);
    });
    EXPECT_EQ(sorted, Joined({"remote-101"}, SamplePorts("remote-"), {"Remote-B"}))
        << "case-sensitive would put R first";
}

TEST_F(PortAgentIds, ModifyOnlyWhileTheNeIsConnectedAndInService)
{
    LogOn();
    struct Case {
        const char* name;
        int state;
        int inService;
        bool enabled;
    };
    // The allowed case last: a disabled case that opened the port dialog
    // anyway would take the one action queued for it.
    const Case cases[] = {{"not connected", 1, 1, false},
                          {"out of service", 0, 0, false},
                          {"connected, in service", 0, 1, true}};
    int opened = 0;
    router.On(IDD_PORT_AGENT_ID, [&](ui::Dialog& d) {
        ++opened;
        d.EndDialog(ui::IDCANCEL);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int saved = 0, savedService = 0;
        WithStore([&](CDataStore& store) {
            CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(neId));
            ASSERT_NE(ne, nullptr);
            saved = ne->state;
            savedService = ne->root.IsInService();
            ne->state = c.state;
            ne->root.SetInService(c.inService);
        });
        bool withoutRow = true, withRow = false;
        // Enter on a row opens the port dialog only while Modify may run.
        OpenList(ParentEntityIndex(kPort1), [&](ui::Dialog& d) {
            withoutRow = d.GetDlgItem(IDC_MODIFY)->IsEnabled();
            ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), 0, 0);
            test::Pump(50);
            withRow = d.GetDlgItem(IDC_MODIFY)->IsEnabled();
            ui::test::PressEnter(*d.Item<ui::ListView>(IDC_LIST));
            test::Pump(50);
        });
        EXPECT_FALSE(withoutRow);
        EXPECT_EQ(withRow, c.enabled);
        EXPECT_EQ(opened, c.enabled ? 1 : 0);
        WithStore([&](CDataStore& store) {
            CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(neId));
            ne->state = saved;
            ne->root.SetInService(savedService);
        });
    }
}

TEST_F(PortAgentIds, ModifySendsTheRemoteIdWholeAndTheListShowsIt)
{
    LogOn();
    const std::string eighty(80, 'r');
    std::string circuit, shownRemote, typed;
    router.On(IDD_PORT_AGENT_ID, [&](ui::Dialog& d) {
        circuit = d.GetDlgItemText(IDC_AGENT_CIRCUIT_ID);
        shownRemote = d.GetDlgItemText(IDC_AGENT_REMOTE_ID);
        EXPECT_TRUE(ui::test::Type(d, IDC_AGENT_REMOTE_ID, eighty + "x"));
        typed = d.GetDlgItemText(IDC_AGENT_REMOTE_ID);
        EXPECT_TRUE(d.GetDlgItem(ui::IDOK)->IsEnabled());
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    Cells remotes, after;
    OpenList(ParentEntityIndex(kPort1), [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        ui::test::ClickCell(*list, 1, 0, false, true);
        remotes = Column(d, CXdslPortAgentIdListDlg::kColRemoteId);
    });
    OpenList(kPort2, [&](ui::Dialog& d) { after = Column(d, CXdslPortAgentIdListDlg::kColRemoteId); });
    EXPECT_EQ(circuit, "circuit-102");
    EXPECT_EQ(shownRemote, "Remote-B");
    EXPECT_EQ(typed, eighty) << "the edit refuses an 81st character";
    EXPECT_EQ(remotes, (Cells{"remote-101", eighty}));
    EXPECT_EQ(after, (Cells{eighty})) << "set on the NE";
}

TEST_F(PortAgentIds, ThePortDialogNeedsAPortAndSaysWhenTheNeHasNoAgentId)
{
    LogOn();
    {
        CXdslPortAgentIdDlg dlg;
        const CEntityRef card(ParentEntityIndex(kPort1));
        dlg.SetNeEntity(neId, &card);
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(router.messages, Cells{"Internal error"});
    }
    // Port 103 is one the NE does not report: its edits stay empty.
    CXdslPortAgentIdDlg dlg;
    const CEntityRef port(10103);
    dlg.SetNeEntity(neId, &port);
    std::string circuit = "x", remote = "x";
    router.On(IDD_PORT_AGENT_ID, [&](ui::Dialog& d) {
        circuit = d.GetDlgItemText(IDC_AGENT_CIRCUIT_ID);
        remote = d.GetDlgItemText(IDC_AGENT_REMOTE_ID);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(circuit, "");
    EXPECT_EQ(remote, "");
}

TEST_F(PortAgentIds, TheServerServesThemToo)
{
    router.AcceptMessages();
    LogInServer();
    ASSERT_NE(Client().FirstNe(), nullptr);
    neId = static_cast<int>(Client().FirstNe()->neId);
    std::vector<Cells> rows;
    OpenList(kNeItself, [&](ui::Dialog& d) { rows = ui::test::ListCells(d, IDC_LIST); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][CXdslPortAgentIdListDlg::kColRemoteId], "remote-101");
    EXPECT_TRUE(router.messages.empty());
}

// ---- the PPPoE switch ------------------------------------------------------------

// Its two cases log on in different modes, so a shared client would serve
// neither twice: each keeps a client of its own.
class PppoeSetting : public test::ClientFixture {
protected:
    // Opens the dialog, notes what it shows and ends it by `end`.
    struct Seen {
        bool enable = false;
        bool disable = false;
        bool okEnabled = false;
    };
    Seen Open(std::function<void(ui::Dialog&)> end)
    {
        Seen seen;
        CPppoeSettingDlg dlg;
        dlg.SetNeEntity(neId);
        router.On(IDD_PPPOE_SETTING, [&](ui::Dialog& d) {
            seen.enable = d.IsDlgButtonChecked(IDC_PPPOE_ENABLE) != 0;
            seen.disable = d.IsDlgButtonChecked(IDC_PPPOE_DISABLE) != 0;
            seen.okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
            end(d);
        });
        dlg.DoModal();
        return seen;
    }
    static void Cancel(ui::Dialog& d) { d.EndDialog(ui::IDCANCEL); }
    int neId = 0;
};

TEST_F(PppoeSetting, ShowsTheNesValueAndWritesTheChoice)
{
    // Only 1 means enabled: the NE's 2 shows Disable.
    router.AcceptMessages();
    LogInDirect("ent.2.1.20.1.0 INTEGER rw 2\n");
    neId = static_cast<int>(Client().FirstNe()->neId);
    const Seen first = Open([](ui::Dialog& d) { EXPECT_TRUE(ui::test::Click(d, ui::IDOK)); });
    EXPECT_FALSE(first.enable);
    EXPECT_TRUE(first.disable);
    EXPECT_TRUE(first.okEnabled);
    EXPECT_TRUE(Open(Cancel).disable) << "Disable written back";
    (void)Open([](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Click(d, IDC_PPPOE_ENABLE));
        ui::test::SaveWindowPng(d, test::PicturePath("pppoe-setting.png"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    const Seen enabled = Open(Cancel);
    EXPECT_TRUE(enabled.enable);
    EXPECT_FALSE(enabled.disable);
    (void)Open([](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Click(d, IDC_PPPOE_DISABLE));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_TRUE(Open(Cancel).disable);
    EXPECT_TRUE(router.messages.empty());
}

TEST_F(PppoeSetting, AFailedReadLeavesOkDisabled)
{
    // The server does not serve the switch: its driver's failure, once, and
    // the Enable the dialog starts with is never written.
    router.AcceptMessages();
    LogInServer();
    neId = static_cast<int>(Client().FirstNe()->neId);
    const Seen seen = Open([](ui::Dialog& d) {
        d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_TRUE(seen.enable);
    EXPECT_FALSE(seen.okEnabled);
    ASSERT_EQ(router.messages.size(), 1u);
    EXPECT_NE(router.messages[0].find("Fail to query"), std::string::npos) << router.messages[0];
}

} // namespace
} // namespace ovram
