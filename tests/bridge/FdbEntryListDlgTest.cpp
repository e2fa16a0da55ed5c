// The filtering database list against the simulated NE: which entries a
// line card or one port lists, which rows are kept grey, and the delete of
// the others; and the right it asks in server mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/FdbEntryListDlg.h"
#include "core/EntityNode.h"
#include "core/NeRecord.h"
#include "platform/TestDriver.h"
#include "res/ids/BridgeFdb.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tests/support/MenuAnswers.h"

namespace ovram {
namespace {

// Entries of line ports 101 and 102 (slot 1) and of port 201 (another
// slot): ent.2.1.9.1.1.column.port.VPI.VCI.MAC, 2 = status, 3 = VLAN.
struct SimEntry {
    // The index without its column: 101.0.35.0.17.34.51.68.85 is port 101, VPI 0, VCI 35 and the
    // MAC 00:11:22:33:44:55 in six decimal bytes.
    const char* index;
    // Status 7 appears both for a static entry and for the unused one, so the status alone does
    // not tell them apart; the unused entry's MAC is all zero.
    int status;
    const char* mac;  // as the list shows it; "" for an unused entry
};
// The order here is not the order listed: 102.8.35 stands before 102.1.40, but the NE answers by
// index and so gives VPI 1 first.
constexpr SimEntry kEntries[] = {
    {"101.0.35.0.17.34.51.68.85", 1, "00:11:22:33:44:55"},  // learned
    {"101.0.36.0.17.34.51.68.86", 2, "00:11:22:33:44:56"},  // spoofed, active
    {"102.8.35.0.17.34.51.68.87", 6, "00:11:22:33:44:57"},  // routed
    {"102.8.35.0.0.0.0.0.0", 7, ""},                       // unused
    {"102.1.40.0.17.34.51.68.88", 7, "00:11:22:33:44:58"},  // static
    {"201.0.35.0.17.34.51.68.89", 1, "00:11:22:33:44:59"},  // another card
};

// Builds the rows the simulated NE is started with, three columns per entry under the same index.
// The first entry gives ent.2.1.9.1.1.2.101.0.35.0.17.34.51.68.85 with status 1, then VLAN 100 in
// column 3 and 1 in column 4. The mac member is not used here; it serves the reader of the table.
std::string EntryRows()
{
    std::string rows = "@table ent.2.1.9.1.1 4\n";
    for (const SimEntry& e : kEntries) {
        const std::string at = std::string(".") + e.index + " INTEGER rw ";
        rows += "ent.2.1.9.1.1.2" + at + std::to_string(e.status) + "\n";
        rows += "ent.2.1.9.1.1.3" + at + "100\n";
        rows += "ent.2.1.9.1.1.4" + at + "1\n";
    }
    return rows;
}

constexpr EntityIndex kPort1 = 10101;
// Stands for the port the entries above call 102. Opening the list with this index gives one port,
// while ParentEntityIndex of a port gives its whole line card.
constexpr EntityIndex kPort2 = 10102;

// The cases share one log-on; a delete writes the NE, so each case finds it
// started afresh.
class FdbEntryList : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    // Has to come first in a case, since Open uses the neId set here. A failed ASSERT leaves this
    // helper alone and does not stop the case that called it.
    void LogOn()
    {
        router.AcceptMessages();
        LogInDirect(EntryRows());
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = static_cast<int>(Client().FirstNe()->neId);
    }
    // Opens the list for the entity and runs the action on it.
    void Open(EntityIndex entity, std::function<void(ui::Dialog&)> action)
    {
        CFdbEntryListDlg dlg;
        // SetNeEntity takes a pointer, so the reference is a local that lives until DoModal has
        // returned.
        const CEntityRef ref(entity);
        dlg.SetNeEntity(neId, &ref);
        // The handler must be in place before DoModal, which returns once the dialog has ended. An
        // ASSERT that fails inside the action returns from the action alone, so EndDialog still
        // runs and the case does not hang.
        router.On(IDD_FDB_ENTRY_LIST, [&](ui::Dialog& d) {
            action(d);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    static std::vector<std::string> Macs(const ui::Dialog& d)
    {
        std::vector<std::string> macs;
        for (const auto& row : ui::test::ListCells(d, IDC_LIST))
            macs.push_back(row[CFdbEntryListDlg::kColMac]);
        return macs;
    }
    int neId = 0;
};

TEST_F(FdbEntryList, ListsTheLineCardOrOnePortAndNeverAnUnusedEntry)
{
    LogOn();
    // In the order the NE answers: by port, VPI, VCI and MAC.
    const std::vector<std::string> card = {"00:11:22:33:44:55", "00:11:22:33:44:56", "00:11:22:33:44:58",
                                           "00:11:22:33:44:57"};
    // The tail of the card's list: VPI 1 (MAC ending 58) comes before VPI 8 (ending 57), although
    // the MACs alone would sort the other way.
    const std::vector<std::string> port2 = {"00:11:22:33:44:58", "00:11:22:33:44:57"};
    std::vector<std::string> ofCard, ofChosenPort, ofPort, statuses;
    Open(ParentEntityIndex(kPort1), [&](ui::Dialog& d) {
        ofCard = Macs(d);
        for (const auto& row : ui::test::ListCells(d, IDC_LIST))
            statuses.push_back(row[CFdbEntryListDlg::kColStatus]);
        // " <ALL>" first, then the card's ports: the second port alone.
        auto* ports = d.Item<ui::ComboBox>(IDC_SEL_PORT);
        EXPECT_EQ(ports->GetLBText(0), " <ALL>");
        // The port is found by its item data, 2, rather than by a fixed place in the combo.
        EXPECT_TRUE(ui::test::Choose(d, IDC_SEL_PORT, ports->FindItemData(2)));
        EXPECT_EQ(Macs(d), card) << "the list is read again only by Refresh";
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
        ofChosenPort = Macs(d);
    });
    std::vector<std::string> numbers;
    // Opened for a port, the list is filtered from the start, with no choice in the combo and no
    // Refresh.
    Open(kPort2, [&](ui::Dialog& d) {
        ofPort = Macs(d);
        for (const auto& row : ui::test::ListCells(d, IDC_LIST))
            numbers.push_back(row[CFdbEntryListDlg::kColNo]);
        ui::test::SaveWindowPng(d, test::PicturePath("fdb-entry-list.png"));
    });
    EXPECT_EQ(ofCard, card);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Learned Unique", "Learned Spoofed Active", "Static",
                                                  "Learned Routed"}));
    EXPECT_EQ(ofChosenPort, port2);
    EXPECT_EQ(ofPort, port2);
    // On port 102 the NE answers the entry ending 58, then the unused one, then the one ending 57.
    // Skipping the unused entry leaves no gap, so the numbers are 1 and 2, not 1 and 3.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2"})) << "numbered as listed, not as answered";
}

TEST_F(FdbEntryList, KeptEntriesAreGreyedAndOnlyTheOthersAreDeleted)
{
    LogOn();
    struct Case {
        const char* mac;
        bool deletable;
    };
    // Learned (status 1) and static (7) entries may be deleted; spoofed (2) and routed (6) ones
    // are kept.
    const Case cases[] = {{"00:11:22:33:44:55", true},
                          {"00:11:22:33:44:56", false},
                          {"00:11:22:33:44:57", false},
                          {"00:11:22:33:44:58", true}};
    std::vector<std::string> afterDelete;
    Open(ParentEntityIndex(kPort1), [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        EXPECT_FALSE(d.GetDlgItem(IDC_DELETE)->IsEnabled()) << "no row selected";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mac);
            const auto macs = Macs(d);
            // A MAC that is not listed gives the row count as its row, which the ASSERT below
            // catches before the cell is clicked.
            const int row = static_cast<int>(std::find(macs.begin(), macs.end(), c.mac) - macs.begin());
            ASSERT_LT(row, list->GetItemCount());
            test::OfferedMenu offered;
            // A kept row chosen from the menu regardless: nothing is asked or sent.
            test::AnswerMenus(offered, c.deletable ? 0 : ID_DELETE);
            ui::test::ClickCell(*list, row, 0, true);
            test::Pump(50);
            EXPECT_EQ(d.GetDlgItem(IDC_DELETE)->IsEnabled(), c.deletable);
            const bool greyed = std::find(offered.grayed.begin(), offered.grayed.end(), ID_DELETE) !=
                                offered.grayed.end();
            // The menu item and the Delete button must agree for the same row.
            EXPECT_EQ(greyed, !c.deletable);
        }
        EXPECT_TRUE(router.messages.empty());
        // No row has gone so far, so row 0 is still the learned entry ending 55, one that may be
        // deleted.
        ui::test::ClickCell(*list, 0, 0);
        Answer(true);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        // The row goes once the delete has been carried out, so the case waits for the count to
        // fall from 4 to 3 instead of checking at once.
        EXPECT_TRUE(RunUntil([&] { return list->GetItemCount() == 3; }));
        EXPECT_FALSE(d.GetDlgItem(IDC_DELETE)->IsEnabled());
    });
    // The answerer set in the loop refers to a menu record that is gone by now, so it is taken out
    // before another dialog opens.
    ui::SetPopupMenuAnswerer({});
    // A second dialog reads the entries anew, so a row removed from the first window alone would
    // show up again here.
    Open(ParentEntityIndex(kPort1), [&](ui::Dialog& d) { afterDelete = Macs(d); });
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"00:11:22:33:44:56", "00:11:22:33:44:58", "00:11:22:33:44:57"}))
        << "deleted on the NE";
}

TEST_F(FdbEntryList, TheVlanColumnFollowsTheControllerSlotFlag)
{
    LogOn();
    std::vector<bool> hidden;
    // The slot's flags as the log-on read them, put back for the cases after.
    std::optional<std::uint32_t> logOnFlags;
    // Takes a function from the old flags to the new, so that setting the bit, clearing it and
    // putting the first value back share one path to the slot.
    const auto setFlags = [&](const std::function<std::uint32_t(std::uint32_t)>& to) {
        WithStore([&](CDataStore& store) {
            CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(neId));
            ASSERT_NE(ne, nullptr);
            CEntityNode* slot = FindEntityByAddress(ne, ControllerSlotAddress(1, ne->root.GetDetectedType()));
            ASSERT_NE(slot, nullptr);
            // Kept on the first call alone; a later call would otherwise store flags this case has
            // already changed.
            if (!logOnFlags)
                logOnFlags = slot->flags;
            slot->flags = to(slot->flags);
        });
    };
    for (bool flagged : {false, true}) {
        // Just the bit of value 8 changes: flags of 5 become 13 when flagged, and 13 becomes 5
        // again when not.
        setFlags([flagged](std::uint32_t flags) { return flagged ? flags | 8u : flags & ~8u; });
        CFdbEntryListDlg dlg;
        dlg.SetNeEntity(neId);
        router.On(IDD_FDB_ENTRY_LIST, [&](ui::Dialog& d) {
            hidden.push_back(dlg.IsColumnHidden(CFdbEntryListDlg::kColVlan) != 0);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    // Empty if the slot was never found, and then there is nothing to put back.
    if (logOnFlags)
        setFlags([&](std::uint32_t) { return *logOnFlags; });
    EXPECT_EQ(hidden, (std::vector<bool>{false, true}));
}

TEST_F(FdbEntryList, NoRoleHoldsTheRightInServerMode)
{
    router.AcceptMessages();
    LogInServer();
    ASSERT_NE(Client().FirstNe(), nullptr);
    neId = static_cast<int>(Client().FirstNe()->neId);
    CFdbEntryListDlg dlg;
    dlg.SetNeEntity(neId);
    router.On(IDD_FDB_ENTRY_LIST, [](ui::Dialog& d) { d.EndDialog(ui::IDCANCEL); });
    dlg.DoModal();
    // Compares the whole list, so a second message would fail the case as well as a missing one.
    EXPECT_EQ(router.messages, std::vector<std::string>{"No privilege"});
}

} // namespace
} // namespace ovram
