// The trunk port list and port dialog: modes matched to rows by port key,
// and against the simulated NE (uplinks 21 and 22: ports 1 and 2 of the
// controller in slot 5, entities 10501 and 10502) the list, the subtend
// exclusions and port 1's fixed mode; against the server simulator, which
// serves the ports' settings but not their modes, the read that OK waits for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/TrunkPortDlgs.h"
#include "comm/TypedRequest.h"
#include "kit/DialogOpeners.h"
#include "platform/TestDriver.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Trunk.h"
#include "tests/app/ClientFixture.h"
#include "tests/support/MenuAnswers.h"

namespace ovram {
namespace {

// Checks the trunk port helpers as plain functions, then the list and port dialogs as a user would
// drive them. A dialog case logs on, gives the router a handler for the dialog's id and then opens
// the dialog. The handler runs while the dialog is open, clicks its controls and copies what it
// sees into locals of the case, which are checked after the opening call returns. The handler
// therefore has to be set before the opening and has to leave the dialog ended. What was really
// written is checked by querying the peer's tables again through the client's driver, not by
// trusting the dialog.
constexpr EntityIndex kUplink1 = 10501;
constexpr EntityIndex kUplink2 = 10502;

// The result has one entry per row, in row order, whatever the length or order of the reply. With
// rows 10501 and 10502 and the single record {10502, 0} it is {-1, 0}; pairing by position would
// give port 1 the mode of port 2.
TEST(TrunkPortModes, EachModeGoesToTheRowOfItsOwnPort)
{
    const struct {
        const char* what;
        std::vector<EntityIndex> rows;
        std::vector<TrunkPortModeRecord> reply;
        std::vector<int> modes; // per row: 1 uplink, 0 subtend, -1 none
    } cases[] = {
        {"same order", {kUplink1, kUplink2}, {{kUplink1, 1}, {kUplink2, 0}}, {1, 0}},
        {"another order", {kUplink1, kUplink2}, {{kUplink2, 0}, {kUplink1, 1}}, {1, 0}},
        {"fewer records: the other row keeps none", {kUplink1, kUplink2}, {{kUplink2, 0}}, {-1, 0}},
        {"a record of no row", {kUplink1}, {{kUplink2, 0}}, {-1}},
        {"any mode but 0 is uplink", {kUplink2}, {{kUplink2, 7}}, {1}},
        {"no reply records", {kUplink1, kUplink2}, {}, {-1, -1}},
    };
    // EXPECT lets the loop go on after a failure, so one run reports all the failing cases, and
    // the text streamed at the end tells them apart.
    for (const auto& c : cases)
        EXPECT_EQ(TrunkModesByKey(c.rows, c.reply), c.modes) << c.what;
}

// Pins the image indexes as well as the words: the administrative state uses 33 and 34, the link 5
// and 8, so swapping the two pairs fails here. EXPECT_STREQ compares the characters, not the
// pointers.
TEST(TrunkPortCells, TextsAndPictures)
{
    EXPECT_STREQ(TrunkAdminStateCell(true).text, "enable");
    EXPECT_EQ(TrunkAdminStateCell(true).image, 33);
    EXPECT_STREQ(TrunkAdminStateCell(false).text, "disable");
    EXPECT_EQ(TrunkAdminStateCell(false).image, 34);
    EXPECT_STREQ(TrunkLinkCell(true).text, "up");
    EXPECT_EQ(TrunkLinkCell(true).image, 5);
    EXPECT_STREQ(TrunkLinkCell(false).text, "down");
    EXPECT_EQ(TrunkLinkCell(false).image, 8);
    EXPECT_STREQ(TrunkPortModeText(true), "uplink");
    EXPECT_STREQ(TrunkPortModeText(false), "subtend");
}

// The states the subtend checks read (link aggregation, the static
// aggregation switch of trunk ports, RSTP), all off: rows of the test's own,
// as the link aggregation and RSTP dialogs would leave them.
std::string ExclusionRows(int lacpType, int staticSwitch, int rstp)
{
    // Each row is object, type, access and value on a line of its own, so the newline after each
    // inserted number must stay or two rows run into one. The arguments land in three rows: (2, 1,
    // 2) gives 2 in ent.2.13.3.0, 1 in ent.2.13.5.0 and 2 in ent.2.1.17.1.0. The other rows are
    // the same for all cases.
    return "ent.2.13.1.1.2.1 INTEGER rw 1\n"
           "ent.2.13.1.1.3.1 INTEGER rw 1\n"
           "ent.2.13.1.1.2.2 INTEGER rw 1\n"
           "ent.2.13.1.1.3.2 INTEGER rw 1\n"
           "ent.2.13.2.1.2.1 INTEGER rw 12\n"
           "ent.2.13.2.1.3.1 INTEGER rw 13\n"
           "ent.2.13.2.1.2.2 INTEGER rw 22\n"
           "ent.2.13.2.1.3.2 INTEGER rw 23\n"
           "ent.2.13.3.0 INTEGER rw " +
           std::to_string(lacpType) +
           "\n"
           "ent.2.13.4.0 INTEGER rw 32768\n"
           "ent.2.13.5.0 INTEGER rw " +
           std::to_string(staticSwitch) +
           "\n"
           "ent.2.1.17.1.0 INTEGER rw " +
           std::to_string(rstp) +
           "\n"
           "mib-2.2.2.1.6.21 HEX ro 00 AA BB CC DD EE\n"
           "mib-2.17.2.2.0 INTEGER rw 2\n"
           "mib-2.17.2.3.0 TIMETICKS ro 12345\n"
           "mib-2.17.2.4.0 COUNTER ro 7\n"
           "mib-2.17.2.5.0 HEX ro 80 00 00 11 22 33 44 55\n"
           "mib-2.17.2.6.0 INTEGER rw 6\n"
           "mib-2.17.2.7.0 INTEGER rw 7\n"
           "mib-2.17.2.8.0 INTEGER rw 2000\n"
           "mib-2.17.2.9.0 INTEGER rw 200\n"
           "mib-2.17.2.11.0 INTEGER rw 1500\n"
           "mib-2.17.2.12.0 INTEGER rw 2000\n"
           "mib-2.17.2.13.0 INTEGER rw 200\n"
           "mib-2.17.2.14.0 INTEGER rw 1500\n"
           "mib-2.17.2.16.0 INTEGER rw 16\n"
           "mib-2.17.2.17.0 INTEGER rw 17\n";
}
// The NE's values of aggregation off (2), switch off (2 reads as off), RSTP off (2).
constexpr int kLacpOff = 2, kLacpOn = 1, kLacpStatic = 3, kSwitchOff = 2, kSwitchOn = 1, kRstpOff = 2,
              kRstpOn = 1;

// Direct control of the simulated NE. The helpers query through the client's own driver, so a case
// must have called LogInDirect before it uses them; the extra rows a case needs are handed to that
// call.
class TrunkPortsDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {
protected:
    // A failed query is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The case then goes on with whatever rows came back, possibly none.
    std::vector<TrunkPortModeRecord> Modes()
    {
        std::vector<TrunkPortModeRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableTrunkPortMode, TrunkPortModeRecord{1, 0}, rows,
                              {.neId = kDirectNe}),
                  0);
        return rows;
    }
    // 99 stands for a port without a record. The cases compare with 0 (subtend) or 1 (uplink), so
    // a missing record fails the check instead of passing for a mode.
    std::uint32_t ModeOf(EntityIndex port)
    {
        for (const TrunkPortModeRecord& r : Modes())
            if (r.portIndex == port)
                return r.mode;
        return 99;
    }
    // The rows keep the order of the reply, and callers rely on it: front() is taken as port 1 and
    // at(1) as port 2.
    std::vector<TrunkPortRecord> Ports()
    {
        std::vector<TrunkPortRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableTrunkPorts, TrunkPortRecord{1, 0, 0, 0}, rows,
                              {.neId = kDirectNe}),
                  0);
        return rows;
    }
    // The router hands out the base ui::Dialog, while the enabled state and the hint text are
    // asked of CKDialog. Casting to a reference throws std::bad_cast on a dialog of another kind,
    // so no null check is needed.
    static CKDialog& K(ui::Dialog& d) { return dynamic_cast<CKDialog&>(d); }
};

// Two dialogs are nested here: the handler of the list sets the handler of the port dialog, and
// clicking Modify opens that dialog while the list is still open. This lets the case compare the
// list's cells before and after the edit in one opening.
TEST_F(TrunkPortsDirect, TheListShowsEachPortWithItsModeAndModifyRewritesTheRow)
{
    // Port 2 serves a remote NE.
    LogInDirect("ent.2.1.23.4.1.1.22 INTEGER rw 1\n" + ExclusionRows(kLacpOff, kSwitchOff, kRstpOff));
    // The cells are copied twice, before anything is touched and again after Modify returns,
    // because the list is gone by the time they are checked.
    std::vector<std::vector<std::string>> cells, after;
    std::vector<std::intptr_t> keys;
    test::OfferedMenu offered;
    std::string hint;
    // These flags start at the opposite of what is expected, and the radio at -1, so a handler
    // that never ran cannot pass the checks below.
    bool modifyEnabledWithoutRow = true, subtendEnabled = false, pmEnabled = true;
    int modeRadio = -1;
    bool adminEnableChecked = false;
    router.On(IDD_TRUNK_PORT_LIST, [&](ui::Dialog& d) {
        cells = ui::test::ListCells(d, IDC_LIST);
        auto* list = K(d).GetListCtrlById(IDC_LIST);
        // Each row's port, from the record its item data names.
        const auto& rows = dynamic_cast<CTrunkPortListDlg&>(d).Rows();
        for (int row = 0; row < list->GetItemCount(); ++row)
            keys.push_back(rows[static_cast<std::size_t>(list->GetItemData(row))].port.portIndex);
        modifyEnabledWithoutRow = K(d).IsControlEnabled(IDC_MODIFY) != 0;
        pmEnabled = K(d).IsControlEnabled(IDC_TRUNK_PM) != 0;
        // Modify from the menu without a row asks for one.
        d.SendCommand(ID_MODIFY);
        hint = K(d).GetHintText();
        // The answerer has to be in place before the right click that brings up the menu. It notes
        // the enabled and greyed items in offered, and is taken off again after the click so that
        // it answers no later menu.
        test::AnswerMenus(offered);
        ui::test::ClickCell(*list, 0, 0, true);
        test::Pump(20);
        ui::SetPopupMenuAnswerer({});
        ui::test::SaveWindowPng(d, test::PicturePath("trunk-port-list.png"));
        // Port 2 back to uplink, auto-negotiation on.
        router.On(IDD_TRUNK_PORT, [&](ui::Dialog& p) {
            subtendEnabled = K(p).IsControlEnabled(IDC_TRUNK_MODE_SUBTEND) != 0;
            // Here 1 means that the subtend button is checked. The mode in the records runs the
            // other way, with 0 for subtend and 1 for uplink.
            modeRadio = p.IsDlgButtonChecked(IDC_TRUNK_MODE_SUBTEND) != 0 ? 1 : 0;
            adminEnableChecked = p.IsDlgButtonChecked(IDC_TRUNK_ADMIN_ENABLE) != 0;
            ui::test::SaveWindowPng(p, test::PicturePath("trunk-port.png"));
            ASSERT_TRUE(ui::test::Click(p, IDC_TRUNK_MODE_UPLINK));
            ASSERT_TRUE(ui::test::Click(p, IDC_TRUNK_AUTONEG_ENABLE));
            ASSERT_TRUE(ui::test::Click(p, ui::IDOK));
            EXPECT_TRUE(p.IsEnded()) << K(p).GetHintText();
        });
        // Row 1 is port 2. It has to be selected before the click, as Modify is greyed while no
        // row is selected.
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 1));
        ASSERT_TRUE(ui::test::Click(d, IDC_MODIFY));
        // Read while the list is still open, so the new cells show that the list updated its row
        // itself, without being closed and opened again.
        after = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    OpenTrunkPortList(kDirectNe, CEntityRef(1));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(keys, (std::vector<std::intptr_t>{kUplink1, kUplink2}));
    EXPECT_EQ(cells[0][0], "1");
    EXPECT_EQ(cells[1][0], "2");
    // From column 2 on a row holds administrative state, link, mode and auto-negotiation. Port 2
    // reads "enable", "down", "subtend", "disable", so a mode or setting put in the wrong row
    // shows up as a difference between the two ports.
    EXPECT_EQ((std::vector<std::string>(cells[0].begin() + 2, cells[0].end())),
              (std::vector<std::string>{"enable", "up", "uplink", "enable"}));
    EXPECT_EQ((std::vector<std::string>(cells[1].begin() + 2, cells[1].end())),
              (std::vector<std::string>{"enable", "down", "subtend", "disable"}));
    EXPECT_FALSE(modifyEnabledWithoutRow);
    EXPECT_EQ(hint, "Please select one item");
    // The right click selected its row; no trunk port PM window is
    // registered in this client, so PM is greyed.
    EXPECT_EQ(offered.enabled, (std::vector<int>{ID_MODIFY, ID_EXPORT, ID_CLOSE}));
    EXPECT_EQ(offered.grayed, std::vector<int>{ID_TRUNK_PORT_PM_OF_ROW});
    EXPECT_FALSE(pmEnabled);
    EXPECT_TRUE(subtendEnabled);
    EXPECT_EQ(modeRadio, 1) << "the port dialog shows port 2's subtend mode";
    EXPECT_TRUE(adminEnableChecked) << "and its administrative state";
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1][4], "uplink");
    EXPECT_EQ(after[1][5], "enable");
    // The list's text alone could change without a write, so the mode is asked of the NE again: it
    // was 0 for port 2 at the start and must now be 1.
    EXPECT_EQ(ModeOf(kUplink2), 1u);
}

TEST_F(TrunkPortsDirect, PortOneNeitherReadsNorWritesItsMode)
{
    // Were port 1's mode read, its dialog would show the subtend the NE
    // holds here; were it written, the NE's value would change.
    LogInDirect("ent.2.1.23.4.1.1.21 INTEGER rw 1\n");
    // Both start true because both are expected false; only a handler that ran can turn them.
    bool subtendEnabled = true, subtendChecked = true;
    router.AcceptMessages();
    router.On(IDD_TRUNK_PORT, [&](ui::Dialog& p) {
        subtendEnabled = K(p).IsControlEnabled(IDC_TRUNK_MODE_SUBTEND) != 0;
        subtendChecked = p.IsDlgButtonChecked(IDC_TRUNK_MODE_SUBTEND) != 0;
        // A real change, since the NE starts with port 1's auto-negotiation enabled. The check of
        // the settings at the end then proves that OK did write, so the untouched mode is not just
        // the result of nothing being sent.
        ASSERT_TRUE(ui::test::Click(p, IDC_TRUNK_AUTONEG_DISABLE));
        ASSERT_TRUE(ui::test::Click(p, ui::IDOK));
        EXPECT_TRUE(p.IsEnded()) << K(p).GetHintText();
    });
    const CEntityRef port1(kUplink1);
    OpenTrunkPortDialog(kDirectNe, port1);
    EXPECT_FALSE(subtendEnabled);
    EXPECT_FALSE(subtendChecked);
    // The row given at log-on holds 1, which the client reads as mode 0, subtend. Writing the
    // uplink that the dialog stands for would make this 1.
    EXPECT_EQ(ModeOf(kUplink1), 0u) << "port 1's subtend mode was left as the NE holds it";
    const std::vector<TrunkPortRecord> ports = Ports();
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(ports.front().autoNegotiation, 0u) << "the settings were written";
}

// OK has two things to write here, the mode and the settings, and a refusal must stop both. Each
// case therefore changes auto-negotiation along with the mode and looks at both tables afterwards.
TEST_F(TrunkPortsDirect, SubtendIsRefusedWhileAggregationOrRstpIsOnAndWrittenOtherwise)
{
    const struct {
        const char* what;
        int lacp, staticSwitch, rstp;
        bool refused;
        bool disable = false; // the port disabled too: only that question is asked
    } cases[] = {
        {"LACP", kLacpOn, kSwitchOff, kRstpOff, true},
        {"static aggregation type", kLacpStatic, kSwitchOff, kRstpOff, true},
        {"static aggregation of trunk ports", kLacpOff, kSwitchOn, kRstpOff, true},
        {"RSTP", kLacpOff, kSwitchOff, kRstpOn, true},
        {"RSTP, the port disabled as well", kLacpOff, kSwitchOff, kRstpOn, true, true},
        {"none of them", kLacpOff, kSwitchOff, kRstpOff, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The exclusion rows are handed over at log-on, so every case needs a new one. The client
        // is dropped first and the NE it talks to stopped after it, then LogInDirect brings both
        // back with the rows of this case.
        app.reset();
        ne.Stop();
        LogInDirect(ExclusionRows(c.lacp, c.staticSwitch, c.rstp));
        // The value before the dialog decides which button is clicked: with 1 the handler picks
        // Disable, otherwise Enable. That makes the click a change whatever the NE starts with, so
        // "written" and "not written" can be told apart.
        const std::uint32_t autoNegBefore = Ports().at(1).autoNegotiation;
        std::string question, hint;
        bool ended = false;
        // The question is answered with yes, so a dialog that stays open was held back by the
        // conflict and not by the answer. The text is kept to check which question was asked.
        Answer(true, &question);
        router.On(IDD_TRUNK_PORT, [&](ui::Dialog& p) {
            ASSERT_TRUE(ui::test::Click(p, IDC_TRUNK_MODE_SUBTEND));
            if (c.disable)
                ASSERT_TRUE(ui::test::Click(p, IDC_TRUNK_ADMIN_DISABLE));
            ASSERT_TRUE(ui::test::Click(p, autoNegBefore == 1 ? IDC_TRUNK_AUTONEG_DISABLE : IDC_TRUNK_AUTONEG_ENABLE));
            ASSERT_TRUE(ui::test::Click(p, ui::IDOK));
            hint = K(p).GetHintText();
            // Noted before the dialog is cancelled, because EndDialog would make a refused OK look
            // like an accepted one. A refused dialog stays open and has to be ended here for the
            // opening call to return.
            ended = p.IsEnded();
            if (!ended)
                p.EndDialog(ui::IDCANCEL);
        });
        const CEntityRef port2(kUplink2);
        OpenTrunkPortDialog(kDirectNe, port2);
        // The question is expected in the refused cases as well. With the port disabled too it is
        // the one about disabling, in the other cases the IGMP Proxy recommendation.
        EXPECT_NE(question.find(c.disable ? "Are you sure to disable it?" : "IGMP Proxy is recommended"),
                  std::string::npos)
            << question;
        EXPECT_EQ(ended, !c.refused);
        if (c.refused) {
            // One hint covers all the conflicts, so it does not tell which of the settings is on;
            // the case name in the trace does.
            EXPECT_EQ(hint, "conflict with \"Link Aggregation\" or \"RSTP\"");
            EXPECT_EQ(ModeOf(kUplink2), 1u) << "nothing was written";
            EXPECT_EQ(Ports().at(1).autoNegotiation, autoNegBefore) << "nothing was written";
        } else {
            EXPECT_EQ(ModeOf(kUplink2), 0u);
            EXPECT_NE(Ports().at(1).autoNegotiation, autoNegBefore);
        }
    }
}

// The dialog is built and run directly, not through OpenTrunkPortDialog, to get at the result of
// DoModal. Entity 10500 is neither of the two uplink ports, and no handler is set: the dialog has
// to close by itself.
TEST_F(TrunkPortsDirect, ADialogNotOnAPortClosesWithInternalError)
{
    LogInDirect();
    CTrunkPortDlg dlg;
    const CEntityRef slot(10500);
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &slot);
    router.AcceptMessages();
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    // back() on an empty vector is undefined, so the case stops here if no message came.
    ASSERT_FALSE(router.messages.empty());
    EXPECT_NE(router.messages.back().find("Internal error"), std::string::npos);
}

// The PM button and the row's menu command share one opener but are used in different states: the
// button while no row is selected, the command after row 1 has been. The first passes on entity 1,
// which the list was opened with, the second port 2, so the order of the two steps gives {1,
// 10502}.
TEST_F(TrunkPortsDirect, PmOpensOnTheSelectedPortOrTheListsOwnEntity)
{
    LogInDirect();
    std::vector<EntityIndex> opened;
    // Registered before the list opens, since PM is offered only when there is an opener for it;
    // the list case above sees it greyed without one.
    RegisterOpener<opens::TrunkPortPm>(
        [&](std::uint32_t, const CEntityRef& entity) { opened.push_back(entity.Index()); });
    router.On(IDD_TRUNK_PORT_LIST, [&](ui::Dialog& d) {
        EXPECT_TRUE(K(d).IsControlEnabled(IDC_TRUNK_PM));
        ASSERT_TRUE(ui::test::Click(d, IDC_TRUNK_PM));
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 1));
        d.SendCommand(ID_TRUNK_PORT_PM_OF_ROW);
        d.EndDialog(ui::IDCANCEL);
    });
    OpenTrunkPortList(kDirectNe, CEntityRef(1));
    // The opener holds a reference to a local of this case, so it must not stay registered beyond
    // it. The list case also counts on there being none.
    RegisterOpener<opens::TrunkPortPm>({});
    EXPECT_EQ(opened, (std::vector<EntityIndex>{1, kUplink2}));
}

// The server serves the ports' settings (710) but not their modes (717).
class TrunkPortsServer : public test::ClientFixture {
protected:
    // The number of the NE to ask for on the server, used wherever the direct cases pass
    // kDirectNe.
    static constexpr std::uint32_t kSampleNe = 1;
    std::vector<TrunkPortRecord> Ports()
    {
        std::vector<TrunkPortRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableTrunkPorts, TrunkPortRecord{1, 0, 0, 0}, rows,
                              {.neId = kSampleNe}),
                  0);
        return rows;
    }
    static CKDialog& K(ui::Dialog& d) { return dynamic_cast<CKDialog&>(d); }
};

// The same port is opened twice, first with the read of its settings failing, then with only its
// mode missing. The first must block OK, as the controls would hold defaults; the second must not,
// as the settings are known.
TEST_F(TrunkPortsServer, AFailedReadLeavesOkDisabledAndAnUnreadModeIsNeverWritten)
{
    LogInServer();
    router.AcceptMessages();
    // Read before the fault is set, so that the fault is left for the dialog's own read.
    const std::vector<TrunkPortRecord> before = Ports();
    ASSERT_EQ(before.size(), 2u);
    // The settings' read fails: OK stays disabled, nothing is sent.
    ASSERT_EQ(server->Control("fault error the NE is busy"), "ok");
    bool okEnabled = true, ended = true;
    router.On(IDD_TRUNK_PORT, [&](ui::Dialog& p) {
        okEnabled = K(p).IsControlEnabled(ui::IDOK) != 0;
        ASSERT_TRUE(ui::test::Click(p, IDC_TRUNK_ADMIN_ENABLE));
        // Sent as a command and not clicked, because the button is greyed: this shows that the
        // dialog itself turns OK down, however it is reached.
        p.SendCommand(ui::IDOK);
        ended = p.IsEnded();
        p.EndDialog(ui::IDCANCEL);
    });
    const CEntityRef port2(kUplink2);
    OpenTrunkPortDialog(kSampleNe, port2);
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(ended);
    // Nothing takes the fault back, yet this query has to succeed, so the dialog's read must have
    // used it up. The second opening below relies on that too.
    EXPECT_EQ(Ports().at(1).state1, before.at(1).state1) << "the default Enable was not written";

    // The settings read, the mode not (the server has none): port 2 is
    // left as port 1 is, and OK writes its settings alone.
    bool subtendEnabled = true;
    // This handler takes the place of the first one. okEnabled and ended were left false by the
    // first opening, so the true expected of them below can only come from this run.
    router.On(IDD_TRUNK_PORT, [&](ui::Dialog& p) {
        subtendEnabled = K(p).IsControlEnabled(IDC_TRUNK_MODE_SUBTEND) != 0;
        okEnabled = K(p).IsControlEnabled(ui::IDOK) != 0;
        ASSERT_TRUE(ui::test::Click(p, IDC_TRUNK_ADMIN_ENABLE));
        ASSERT_TRUE(ui::test::Click(p, ui::IDOK));
        ended = p.IsEnded();
        if (!ended)
            p.EndDialog(ui::IDCANCEL);
    });
    OpenTrunkPortDialog(kSampleNe, port2);
    EXPECT_FALSE(subtendEnabled);
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(ended) << "no failure follows the settings' write";
    EXPECT_EQ(Ports().at(1).state1, 1u);
}

// The modes are neither asked for, which would end in a parse failure of
// a request never sent, nor shown as if read: the list leaves their cells
// empty, and port 2's dialog keeps subtend greyed with the reason.
TEST_F(TrunkPortsServer, TheModesTheServerLacksAreNeitherAskedForNorShownAsRead)
{
    LogInServer();
    router.AcceptMessages();
    std::vector<std::vector<std::string>> cells;
    router.On(IDD_TRUNK_PORT_LIST, [&](ui::Dialog& d) {
        cells = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    // The list and the port dialog are opened one after the other, and their messages gather in
    // the same router, so the single check for no messages covers both.
    OpenTrunkPortList(kSampleNe, CEntityRef(1));
    bool subtendEnabled = true, okEnabled = false;
    std::string subtendTip;
    router.On(IDD_TRUNK_PORT, [&](ui::Dialog& p) {
        subtendEnabled = K(p).IsControlEnabled(IDC_TRUNK_MODE_SUBTEND) != 0;
        subtendTip = p.GetDlgItem(IDC_TRUNK_MODE_SUBTEND)->GetToolTip();
        okEnabled = K(p).IsControlEnabled(ui::IDOK) != 0;
        p.EndDialog(ui::IDCANCEL);
    });
    const CEntityRef port2(kUplink2);
    OpenTrunkPortDialog(kSampleNe, port2);

    EXPECT_EQ(router.messages, std::vector<std::string>{});
    ASSERT_EQ(cells.size(), 2u);
    for (const std::vector<std::string>& row : cells) {
        SCOPED_TRACE(row.at(CTrunkPortListDlg::kColNo));
        // Tells a row whose mode is left out from a row that was not read at all: with the
        // settings missing too, an empty mode cell would prove nothing.
        EXPECT_NE(row.at(CTrunkPortListDlg::kColAdmin), "") << "the ports' settings are read";
        EXPECT_EQ(row.at(CTrunkPortListDlg::kColMode), "");
    }
    EXPECT_FALSE(subtendEnabled);
    EXPECT_EQ(subtendTip, "Not in server mode: the server does not serve this table");
    EXPECT_TRUE(okEnabled) << "the settings are read and may be written";
}

// The server's record of a trunk port has no room for its auto-negotiation:
// a change of it would be lost without a word, so its buttons stay greyed,
// saying why, and the rest of the port is written as ever.
TEST_F(TrunkPortsServer, AutoNegotiationTheServersRecordHasNoRoomForIsGreyedSayingWhy)
{
    LogInServer();
    router.AcceptMessages();
    const std::vector<TrunkPortRecord> before = Ports();
    ASSERT_EQ(before.size(), 2u);
    std::vector<bool> offered;
    std::vector<std::string> tips;
    bool ended = false;
    router.On(IDD_TRUNK_PORT, [&](ui::Dialog& p) {
        // Both buttons are looked at, as greying just one would still let the setting be changed
        // in one direction.
        for (const int id : {IDC_TRUNK_AUTONEG_ENABLE, IDC_TRUNK_AUTONEG_DISABLE}) {
            offered.push_back(K(p).IsControlEnabled(id) != 0);
            tips.push_back(p.GetDlgItem(id)->GetToolTip());
        }
        // Picks the state the port is not in: with state1 at 1 it clicks Disable, otherwise
        // Enable. OK then has a real change to write, which the last check needs to see a
        // difference.
        ASSERT_TRUE(ui::test::Click(p, before.at(1).state1 == 1 ? IDC_TRUNK_ADMIN_DISABLE : IDC_TRUNK_ADMIN_ENABLE));
        ASSERT_TRUE(ui::test::Click(p, ui::IDOK));
        ended = p.IsEnded();
        if (!ended)
            p.EndDialog(ui::IDCANCEL);
    });
    OpenTrunkPortDialog(kSampleNe, CEntityRef(kUplink2));
    EXPECT_EQ(offered, (std::vector<bool>{false, false}));
    const std::string why = "Not in server mode: the server's record carries no such setting";
    EXPECT_EQ(tips, (std::vector<std::string>{why, why}));
    EXPECT_TRUE(ended);
    // Compared with the value read before the dialog, not with a fixed one, because the direction
    // of the change depends on what the server held.
    EXPECT_NE(Ports().at(1).state1, before.at(1).state1) << "the state is written";
}

} // namespace
} // namespace ovram
