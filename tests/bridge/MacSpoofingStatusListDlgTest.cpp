// The MAC spoofing status list against the simulated NE: which entries it
// keeps, the box of MACs that narrows the list, Permit after the NE's check
// and Deny All after its question, each on the entry of the selected row;
// an NE out of service and the server, which does not serve the tables.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/MacSpoofingStatusListDlg.h"
#include "core/NeRecord.h"
#include "kit/ListColumns.h"
#include "platform/TestDriver.h"
#include "res/ids/BridgeMacSpoofing.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tests/app/SimulatedNeObjects.h"
#include "tests/support/MenuAnswers.h"

namespace ovram {
namespace {

using Cells = std::vector<std::string>;
using List = CXdslMacSpoofingStatusListDlg;

// Get and Set append the rest of an object's OID to this prefix, so the suffixes they are given
// start with a dot.
constexpr char kEnt[] = "1.3.6.1.4.1.32473.1300";
// The same MAC as Entry(1, ...) builds. In a table OID its bytes appear in decimal, as
// 0.11.0.0.0.1.
constexpr char kSpoofed[] = "00:0b:00:00:00:01";

// Builds the MAC 00:0b:00:00:00:<last>. The fixed second byte keeps the MAC from being all zero
// even when last is 0, and last alone tells the entries of a case apart.
MacSpoofingRecord Entry(std::uint8_t last, std::uint32_t status)
{
    MacSpoofingRecord r{};
    r.mac[1] = 0x0b;
    r.mac[5] = last;
    r.portIndex = 10101;
    r.status = status;
    return r;
}

TEST(KeptSpoofedEntries, OnlySpoofedEntriesWithAMacUpToTheLimit)
{
    // Status 2 would be kept, so once the second byte is cleared the all-zero MAC is the one
    // reason left to drop this entry.
    MacSpoofingRecord unused = Entry(0, 2);
    unused.mac[1] = 0;
    // Statuses 2 and 3 count as spoofed. The last MAC bytes serve as names: of 1, 0, 2, 3, 4 and 5
    // the filter must leave 1, 3 and 5, in the order of the reply.
    const std::vector<MacSpoofingRecord> reply = {Entry(1, 2), unused, Entry(2, 1), Entry(3, 3), Entry(4, 4),
                                                  Entry(5, 2)};
    std::vector<std::uint8_t> kept;
    for (const MacSpoofingRecord& r : KeptSpoofedEntries(reply, List::kMaxEntries))
        kept.push_back(r.mac[5]);
    EXPECT_EQ(kept, (std::vector<std::uint8_t>{1, 3, 5})) << "an all-zero MAC and statuses 1 and 4 are left out";

    // Five entries more than the limit, all of which qualify. The very last is marked 9, so a
    // result ending in 7 shows that the front of the reply was kept and not its tail.
    std::vector<MacSpoofingRecord> many(List::kMaxEntries + 5, Entry(7, 3));
    many.back().mac[5] = 9;
    const auto limited = KeptSpoofedEntries(many, List::kMaxEntries);
    EXPECT_EQ(limited.size(), List::kMaxEntries);
    EXPECT_EQ(limited.back().mac[5], 7) << "entries past the limit are not kept";
}

// Permit and Deny All write to the simulated NE, so its data starts afresh for each case. A case
// logs on first, which sets neId, and then looks at the dialog through Open.
class MacSpoofing : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    void LogOn()
    {
        // Set before the log-on, so that a message box raised during it is already answered and
        // recorded in router.messages.
        router.AcceptMessages();
        LogInDirect();
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = static_cast<int>(Client().FirstNe()->neId);
    }
    // DoModal does not return until the dialog ends, so the handler is queued first. It runs the
    // action on the live dialog and then closes it. Cases copy what they need into locals inside
    // the action and compare them after Open returns.
    void Open(std::function<void(ui::Dialog&)> action)
    {
        List dlg;
        // Entity 1 is the NE itself, so the list is not limited to one card or port. This local
        // hides the fixture's ne, which Get and Set use.
        const CEntityRef ne(1);
        dlg.SetNeEntity(neId, &ne);
        router.On(IDD_MAC_SPOOFING_STATUS_LIST, [&](ui::Dialog& d) {
            action(d);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    // The result includes the "<all>" row on top, so the first MAC is at index 1.
    static Cells Box(ui::Dialog& d)
    {
        Cells macs;
        for (const Cells& row : ui::test::ListCells(d, IDC_SPOOF_MACS))
            macs.push_back(row[0]);
        return macs;
    }
    // Reads the rows shown at the moment of the call. Calling it before and after a click on the
    // box gives the full and the narrowed list.
    static Cells Column(ui::Dialog& d, int column)
    {
        Cells cells;
        for (const Cells& row : ui::test::ListCells(d, IDC_LIST))
            cells.push_back(row[static_cast<std::size_t>(column)]);
        return cells;
    }
    // An object of the simulated NE under the enterprise subtree, as snmpget reads it.
    std::string Get(const std::string& oid) { return test::ReadNeObject(ne, std::string(kEnt) + oid); }
    void Set(const std::string& oid, int value)
    {
        std::string output;
        // On failure the output of the write is printed. ASSERT_TRUE returns from the enclosing
        // function without a value, which is why Set returns void.
        ASSERT_TRUE(test::WriteNeInteger(ne, std::string(kEnt) + oid, value, &output)) << output;
    }
    int neId = 0;
};

TEST_F(MacSpoofing, TheBoxNamesEachSpoofedMacOnceAndNarrowsTheList)
{
    LogOn();
    Cells box, allMacs, narrowed, statuses, ports;
    std::size_t columns = 0;
    Open([&](ui::Dialog& d) {
        box = Box(d);
        allMacs = Column(d, List::kColMac);
        statuses = Column(d, List::kColStatus);
        columns = static_cast<std::size_t>(d.Item<ui::ListView>(IDC_LIST)->GetColumnCount());
        // Row 0 of the box is "<all>", so row 1 is the first MAC, kSpoofed.
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_SPOOF_MACS), 1, 0);
        narrowed = Column(d, List::kColMac);
        ports = Column(d, List::kColEntIndex);
        ui::test::SaveWindowPng(d, test::PicturePath("mac-spoofing-status.png"));
    });
    EXPECT_EQ(box, (Cells{"<all>", kSpoofed, "00:0b:00:00:00:02"}));
    // The list has one row per entry, so kSpoofed appears three times here but once in the box.
    EXPECT_EQ(allMacs, (Cells{kSpoofed, kSpoofed, kSpoofed, "00:0b:00:00:00:02"}))
        << "the learned entry and the all-zero one are no spoofed MACs";
    EXPECT_EQ(statuses, (Cells{"Learned Spoofed Active", "Learned Spoofed Inactive", "Learned Spoofed Active",
                               "Learned Spoofed Inactive"}));
    EXPECT_EQ(columns, 8u);
    EXPECT_EQ(narrowed, (Cells{kSpoofed, kSpoofed, kSpoofed}));
    // The entity index column is hidden from the user, yet its cells can still be read. They tell
    // the three rows of the one MAC apart by port.
    EXPECT_EQ(ports, (Cells{"10101", "10101", "10102"}));
    EXPECT_TRUE(router.messages.empty());
}

// The box and the list keep column flags of their own: the box's one column
// shows its MACs from the left across the box, while the list's No. stays
// right-aligned and its entity index hidden.
TEST_F(MacSpoofing, TheBoxAndTheListKeepTheirOwnColumnFlags)
{
    LogOn();
    Open([&](ui::Dialog& d) {
        // The cast holds because Open shows a List under the dialog ID this handler is queued for.
        auto& dlg = static_cast<List&>(d);
        auto* macs = d.Item<ui::ListView>(IDC_SPOOF_MACS);
        EXPECT_EQ(dlg.GetColumnCellAlign(0, IDC_SPOOF_MACS), colflag::kCellLeft);
        EXPECT_EQ(dlg.IsColumnStretch(0, IDC_SPOOF_MACS), 1);
        EXPECT_EQ(dlg.IsColumnHidden(0, IDC_SPOOF_MACS), 0);
        // The 4 is a tolerance in pixels: the column may fall that much short of the client width
        // and still count as spanning the box.
        EXPECT_GE(macs->GetColumnWidth(0) + 4, macs->GetClientWidth()) << "the column spans the box";
        EXPECT_EQ(dlg.GetColumnCellAlign(0, IDC_LIST), colflag::kCellRight) << "the list's No.";
        EXPECT_EQ(dlg.IsColumnStretch(0, IDC_LIST), 0);
        EXPECT_EQ(dlg.IsColumnHidden(List::kColEntIndex, IDC_LIST), 1);
        // Narrowing the list by a MAC keeps the box as it was.
        ui::test::ClickCell(*macs, 1, 0);
        EXPECT_EQ(dlg.GetColumnCellAlign(0, IDC_SPOOF_MACS), colflag::kCellLeft);
        EXPECT_GE(macs->GetColumnWidth(0) + 4, macs->GetClientWidth());
    });
}

TEST_F(MacSpoofing, PermitStopsOnTheChecksVerdictWithoutAsking)
{
    LogOn();
    struct Case {
        int verdict;
        const char* refusal;
    };
    // The verdict is the value the NE gives as the result of the check, and the refusal is the
    // hint the dialog must show for it.
    const Case cases[] = {{0, "This check has never run"}, {4, "Same S/AP/LUN entry has already existed in FDB table"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verdict);
        // The verdict has to be in the NE before Permit is clicked, because the click runs the
        // check and reads its result.
        Set(".2.1.9.5.7.0", c.verdict);
        std::string hint;
        Open([&](ui::Dialog& d) {
            ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), 0, 0);
            EXPECT_TRUE(ui::test::Click(d, IDC_SPOOF_PERMIT));
            hint = static_cast<CKDialog&>(d).GetHintText();
        });
        EXPECT_EQ(hint, c.refusal);
        EXPECT_TRUE(router.messages.empty()) << "no question before a refusal";
    }
    // This object is 0 on a fresh NE, as the Deny All case shows, so a 5 here was written by the
    // check.
    EXPECT_EQ(Get(".2.1.9.5.1.0"), "5") << "the check ran for an access-control permit";
}

TEST_F(MacSpoofing, PermitActsOnTheSelectedRowOfTheNarrowedList)
{
    LogOn();
    std::string question;
    // Queued before the dialog opens: the question is answered with Yes and its text is stored in
    // question.
    Answer(true, &question);
    Cells boxAfter;
    int chosenAfter = -1;
    Open([&](ui::Dialog& d) {
        auto* macs = d.Item<ui::ListView>(IDC_SPOOF_MACS);
        ui::test::ClickCell(*macs, 1, 0);
        // The third row of the MAC: port 102, PVC 8/35.
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), 2, 0);
        EXPECT_TRUE(ui::test::Click(d, IDC_SPOOF_PERMIT));
        boxAfter = Box(d);
        chosenAfter = macs->GetFirstSelected();
    });
    EXPECT_EQ(question, "Are you sure to permit the data?");
    // The check was the row's PVC, the action the row's MAC and port.
    EXPECT_EQ(Get(".2.1.9.5.4.0"), "8");
    EXPECT_EQ(Get(".2.1.9.5.5.0"), "35");
    // The OID ends in the MAC in decimal, 0.11.0.0.0.1, followed by the port number, 102 for
    // entity 10102. The value 1 is the permit; Deny All writes 2 to the same column.
    EXPECT_EQ(Get(".2.1.9.3.1.2.0.11.0.0.0.1.102"), "1");
    EXPECT_EQ(chosenAfter, 0) << "read again, the box back on <all>";
    // "<all>" and two MACs: both MACs are still listed after the permit.
    EXPECT_EQ(boxAfter.size(), 3u);
}

TEST_F(MacSpoofing, DenyAllAsksWithoutTheCheck)
{
    LogOn();
    // A verdict that would stop a permit does not touch Deny All.
    Set(".2.1.9.5.7.0", 0);
    std::string declined, question;
    // The answers are used up in the order they are queued, so the first click on Deny All gets No
    // and the second gets Yes.
    Answer(false, &declined);
    Answer(true, &question);
    Open([&](ui::Dialog& d) {
        // The box is still on "<all>", so row 3 is the fourth entry of the full list, the one with
        // the MAC ending in 02.
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), 3, 0);
        EXPECT_TRUE(ui::test::Click(d, IDC_SPOOF_DENY_ALL));
        EXPECT_TRUE(ui::test::Click(d, IDC_SPOOF_DENY_ALL)) << "No leaves the row chosen";
    });
    EXPECT_EQ(declined, "Are you sure to deny all data?");
    EXPECT_EQ(question, "Are you sure to deny all data?");
    EXPECT_EQ(Get(".2.1.9.3.1.2.0.11.0.0.0.2.102"), "2");
    EXPECT_EQ(Get(".2.1.9.5.1.0"), "0") << "no check ran";
}

TEST_F(MacSpoofing, PermitAndDenyAllNeedARow)
{
    LogOn();
    // Each flag starts at the opposite of the expected value, so a handler that never ran would
    // fail the case.
    bool permitOn = true, denyOn = true, permitWithRow = false;
    test::OfferedMenu without;
    Open([&](ui::Dialog& d) {
        permitOn = d.GetDlgItem(IDC_SPOOF_PERMIT)->IsEnabled();
        denyOn = d.GetDlgItem(IDC_SPOOF_DENY_ALL)->IsEnabled();
        test::AnswerMenus(without);
        // Row -1 hits no row, so the menu that this click brings up is offered with nothing
        // selected. AnswerMenus has to be in place before it, to record the items in without.
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), -1, 0, true);
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), 1, 0);
        permitWithRow = d.GetDlgItem(IDC_SPOOF_PERMIT)->IsEnabled();
    });
    EXPECT_FALSE(permitOn);
    EXPECT_FALSE(denyOn);
    EXPECT_TRUE(permitWithRow);
    EXPECT_EQ(without.grayed, (std::vector<int>{ID_SPOOF_PERMIT, ID_SPOOF_DENY_ALL}));
    EXPECT_EQ(without.enabled, (std::vector<int>{ID_REFRESH, ID_EXPORT, ID_CLOSE}));
}

TEST_F(MacSpoofing, AnNeOutOfServiceIsNotAsked)
{
    LogOn();
    // The change to the store below would outlive this case on a shared log-on, so the next case
    // has to log on again.
    LogOnAfreshNextCase();
    WithStore([&](CDataStore& store) { store.FindNe(static_cast<std::uint32_t>(neId))->root.SetInService(0); });
    Cells box;
    // Starts at 1 so that the expected 0 can only come from reading the list.
    std::size_t rows = 1;
    Open([&](ui::Dialog& d) {
        box = Box(d);
        rows = ui::test::ListCells(d, IDC_LIST).size();
    });
    EXPECT_EQ(box, Cells{"<all>"});
    EXPECT_EQ(rows, 0u);
    EXPECT_TRUE(router.messages.empty());
}

TEST_F(MacSpoofing, TheServerServesNoneOfItsTables)
{
    router.AcceptMessages();
    LogInServer();
    neId = static_cast<int>(Client().FirstNe()->neId);
    Cells box;
    Open([&](ui::Dialog& d) { box = Box(d); });
    EXPECT_EQ(box, Cells{"<all>"});
    // Stops the case when there is no message, since the next line reads messages[0].
    ASSERT_EQ(router.messages.size(), 1u) << "the driver's failure, once";
    EXPECT_NE(router.messages[0].find("Fail to query"), std::string::npos) << router.messages[0];
}

} // namespace
} // namespace ovram
