// The protocol-based VLANs against the simulated NE: the list and the
// switch as the NE reports them, adding, modifying and deleting entries and
// changing the switch, the Ethernet type as it is typed, and a dialog that
// never writes an entry it did not read; in server mode, which does not
// serve the tables, the driver's failure once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "xdsl/ProtocolVlanDlgs.h"
#include "core/NeRecord.h"
#include "core/PrivilegeFunctions.h"
#include "platform/TestDriver.h"
#include "res/ids/BridgeProtocolVlan.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tests/support/MenuAnswers.h"

namespace ovram {
namespace {

using Cells = std::vector<std::string>;
using List = CProtocolVlanListDlg;

// EtherTypeDigits drops the characters that are not hex digits and keeps at most four of the rest,
// in the case they were typed. So "8x00" leaves "800", read as 0x0800, and "86dd1" loses its fifth
// digit. Text without a hex digit leaves an empty string, which reads as 0.
TEST(EtherType, TypedTextKeepsHexDigitsAndReadsAsHex)
{
    struct Case {
        const char* typed;
        const char* kept;
        std::uint16_t value;
    };
    const Case cases[] = {
        {"8x00", "800", 0x0800}, {"0g8z0", "080", 0x0080}, {"86dd1", "86dd", 0x86DD},
        {"88A8", "88A8", 0x88A8}, {"", "", 0},            {"zz", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(EtherTypeDigits(c.typed), c.kept);
        EXPECT_EQ(EtherTypeValue(EtherTypeDigits(c.typed)), c.value);
    }
    // The edit field's form is padded to four digits and has no prefix, while the list cell's form
    // carries "0x". EtherTypeValue takes both, so a cell's text leads back to its entry.
    EXPECT_EQ(EtherTypeText(0x800), "0800");
    EXPECT_EQ(EtherTypeCell(0x8864), "0x8864");
    EXPECT_EQ(EtherTypeValue("0x8864"), 0x8864) << "a list cell names its entry";
}

// LogOn sets neId, which OpenList hands to the dialog, so a case logs on before it opens a list.
// Handlers for dialogs that an action opens in turn are registered before the click that opens
// them.
class ProtocolVlans : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {
protected:
    // The rows are data lines of the simulated NE, each ended by a newline. Without any, the case
    // sees the three entries of the NE's own data.
    void LogOn(const std::string& rows = {})
    {
        router.AcceptMessages();
        LogInDirect(rows);
        // A fatal assertion leaves this helper only, not the calling case. It stands before the
        // next line, which reads through the pointer.
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = static_cast<int>(Client().FirstNe()->neId);
    }
    // Opens the list, runs the action on it, then closes it.
    void OpenList(std::function<void(ui::Dialog&)> action)
    {
        CProtocolVlanListDlg dlg;
        const CEntityRef ne(1);
        dlg.SetNeEntity(neId, &ne);
        // The handler is registered before DoModal, which returns only once the dialog has ended.
        // That is why it can capture the action by reference, and why ne, passed by address, lives
        // long enough.
        router.On(IDD_PROTOCOL_VLAN_LIST, [&](ui::Dialog& d) {
            action(d);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    // The rows and the state the list shows at opening.
    struct Seen {
        std::vector<Cells> rows;
        // Runs parallel to rows: images[i] is the icon in the first column of row i. The cases
        // expect 33 for an enabled entry and 34 for one that is not.
        std::vector<int> images;
        std::string state;
    };
    // Opens a new list window each time, so a case that has written something compares against a
    // new reading and not against rows an earlier window updated itself.
    Seen Look()
    {
        Seen seen;
        OpenList([&](ui::Dialog& d) { seen = Read(d); });
        return seen;
    }
    // Works on a dialog that is already open, so an action can take a snapshot between two clicks.
    static Seen Read(ui::Dialog& d)
    {
        Seen seen;
        seen.rows = ui::test::ListCells(d, IDC_LIST);
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            seen.images.push_back(list->GetItemImage(row, 0));
        seen.state = d.GetDlgItemText(IDC_PVLAN_STATE);
        return seen;
    }
    // The comparison is exact, prefix and letter case included: "0x0806" finds its row, "0806"
    // does not. The result is -1 when no row matches, which ClickCell takes as a click on no row.
    static int RowOf(ui::Dialog& d, const std::string& type)
    {
        const auto rows = ui::test::ListCells(d, IDC_LIST);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i][List::kColEtherType] == type)
                return static_cast<int>(i);
        return -1;
    }
    // The login user's rights of the protocol VLANs, in every class.
    void GiveRight(char letter)
    {
        // All three classes are changed, so the case need not know which one the login user
        // belongs to.
        WithStore([&](CDataStore& store) {
            for (int userClass = 0; userClass < 3; ++userClass) {
                std::string rights = store.Privileges().GetPrivilegeString(userClass).value_or("");
                // The string holds one letter per function at the function's own index. Replacing
                // a single letter leaves the rights of the other functions as they were.
                rights[static_cast<std::size_t>(PrivilegeFunction::ProtocolVlans)] = letter;
                (void)store.Privileges().SetPrivilegeString(userClass, rights.c_str());
            }
        });
    }
    int neId = 0;
};

TEST_F(ProtocolVlans, TheListShowsTheEntriesAndTheSwitch)
{
    LogOn();
    Cells byName;
    Seen seen;
    OpenList([&](ui::Dialog& d) {
        seen = Read(d);
        ui::test::SaveWindowPng(d, test::PicturePath("protocol-vlan-list.png"));
        // Sorting comes after Read, so that seen keeps the order of opening. In plain character
        // order "PPPoE-session" would come first, since 'P' is below 'a'; ignoring case puts it
        // last.
        ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), List::kColName);
        for (const Cells& row : ui::test::ListCells(d, IDC_LIST))
            byName.push_back(row[List::kColName]);
    });
    EXPECT_EQ(seen.rows, (std::vector<Cells>{{"1", "0x0800", "ipv4", "10"},
                                             {"2", "0x0806", "arp", "10"},
                                             {"3", "0x8864", "PPPoE-session", "200"}}));
    EXPECT_EQ(seen.images, (std::vector<int>{33, 33, 34})) << "only state 1 is enabled";
    EXPECT_EQ(seen.state, "enable");
    EXPECT_EQ(byName, (Cells{"arp", "ipv4", "PPPoE-session"})) << "names sort without regard to case";
    EXPECT_TRUE(router.messages.empty());
}

TEST_F(ProtocolVlans, ChangeStateStartsFromTheNesSwitchAndWritesTheChoice)
{
    // The NE's 2 is off: the list says "disable" and the switch starts there.
    LogOn("ent.2.1.27.1.0 INTEGER rw 2\n");
    bool startedDisabled = false;
    std::string after;
    // This handler runs inside the click on Change State below. That click returns once the
    // setting dialog has closed, so the state read right after it is already the new one.
    router.On(IDD_PROTOCOL_VLAN_SETTING, [&](ui::Dialog& d) {
        startedDisabled = d.IsDlgButtonChecked(IDC_PVLAN_SET_DISABLE) != 0;
        ui::test::SaveWindowPng(d, test::PicturePath("protocol-vlan-setting.png"));
        EXPECT_TRUE(ui::test::Click(d, IDC_PVLAN_SET_ENABLE));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    std::string before;
    OpenList([&](ui::Dialog& d) {
        before = d.GetDlgItemText(IDC_PVLAN_STATE);
        EXPECT_TRUE(ui::test::Click(d, IDC_PVLAN_CHANGE_STATE));
        after = d.GetDlgItemText(IDC_PVLAN_STATE);
    });
    EXPECT_EQ(before, "disable");
    EXPECT_TRUE(startedDisabled);
    EXPECT_EQ(after, "enable");
    // The label in the first window could have changed without a write; a second window has to get
    // the state from the NE.
    EXPECT_EQ(Look().state, "enable") << "written to the NE";
    EXPECT_TRUE(router.messages.empty());
}

TEST_F(ProtocolVlans, AddKeepsHexDigitsRefusesANameCharacterAndUpdatesAListedType)
{
    LogOn();
    struct Case {
        const char* typed;
        const char* name;
        bool disable;
        Cells row;  // the row the list shows afterwards
        // Counted over both cases, which share one log-on: the first adds 0x86dd to the three
        // entries, making 4, and the second rewrites 0x0800, so it stays 4.
        std::size_t rows;
    };
    // A new type is a new row numbered on; a listed type is that row written anew.
    const Case cases[] = {{"86dd", "ipv6", false, {"4", "0x86dd", "ipv6", "30"}, 4},
                          {"8x00", "ip-four", true, {"1", "0x0800", "ip-four", "30"}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string kept, left, refusal, hintAfterSpace;
        router.On(IDD_PROTOCOL_VLAN, [&](ui::Dialog& d) {
            EXPECT_TRUE(ui::test::Type(d, IDC_PVLAN_ETHER_TYPE, c.typed));
            kept = d.GetDlgItemText(IDC_PVLAN_ETHER_TYPE);
            // Leaving the field is what pads the type, so the notification is sent by hand: "800"
            // becomes "0800", while "86dd" is already complete.
            d.SendCommand(IDC_PVLAN_ETHER_TYPE, ui::EN_KILLFOCUS);
            left = d.GetDlgItemText(IDC_PVLAN_ETHER_TYPE);
            // A new name is a host name: the blank is refused and selected.
            EXPECT_TRUE(ui::test::Type(d, IDC_PVLAN_NAME, " my vlan"));
            // The refused OK leaves the dialog open, so the same handler can go on to correct the
            // name and press OK again.
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            refusal = static_cast<CKDialog&>(d).GetHintText();
            int start = 0, end = 0;
            d.Item<ui::Edit>(IDC_PVLAN_NAME)->GetSel(start, end);
            // Positions count in the text as typed, " my vlan": the blank at 0 is passed over, and
            // the one between the words, at 3, is selected up to 4.
            EXPECT_EQ(start, 3);
            EXPECT_EQ(end, 4);
            EXPECT_TRUE(ui::test::Type(d, IDC_PVLAN_NAME, c.name));
            EXPECT_TRUE(ui::test::Type(d, IDC_PVLAN_VLAN_ID, "30"));
            // An entry is enabled unless this is clicked; the first case leaves it alone and
            // expects image 33.
            if (c.disable) {
                EXPECT_TRUE(ui::test::Click(d, IDC_PVLAN_DISABLE));
            }
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        });
        Seen seen;
        OpenList([&](ui::Dialog& d) {
            EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
            seen = Read(d);
        });
        EXPECT_EQ(kept, std::string(c.typed) == "8x00" ? "800" : c.typed);
        EXPECT_EQ(left, EtherTypeText(EtherTypeValue(kept)));
        EXPECT_EQ(refusal, "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'");
        // What the list showed after the add is what the NE now reports.
        const Seen now = Look();
        ASSERT_EQ(now.rows.size(), c.rows);
        // Without this flag a type missing from the list would pass, as the loop would then
        // compare nothing.
        bool found = false;
        for (std::size_t i = 0; i < now.rows.size(); ++i)
            if (now.rows[i][List::kColEtherType] == c.row[List::kColEtherType]) {
                found = true;
                EXPECT_EQ(now.rows[i][List::kColName], c.row[List::kColName]);
                EXPECT_EQ(now.images[i], c.disable ? 34 : 33);
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(ProtocolVlans, TheListUpdatesItsRowsFromTheDialogs)
{
    LogOn();
    std::vector<Cells> afterAdd, afterReAdd;
    int added = 0;
    // The two handlers registered for this template serve its openings in order: this one the
    // first Add, the next one the second.
    router.On(IDD_PROTOCOL_VLAN, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Type(d, IDC_PVLAN_ETHER_TYPE, "88a8"));
        EXPECT_TRUE(ui::test::Type(d, IDC_PVLAN_NAME, "qinq"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        ++added;
    });
    router.On(IDD_PROTOCOL_VLAN, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Type(d, IDC_PVLAN_ETHER_TYPE, "0806"));
        EXPECT_TRUE(ui::test::Type(d, IDC_PVLAN_NAME, "arp2"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        ++added;
    });
    OpenList([&](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
        afterAdd = ui::test::ListCells(d, IDC_LIST);
        EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
        afterReAdd = ui::test::ListCells(d, IDC_LIST);
    });
    EXPECT_EQ(added, 2);
    ASSERT_EQ(afterAdd.size(), 4u);
    // The handler never touches the VLAN field, so the last cell shows the dialog's initial value,
    // 1.
    EXPECT_EQ(afterAdd[3], (Cells{"4", "0x88a8", "qinq", "1"}));
    ASSERT_EQ(afterReAdd.size(), 4u) << "a listed type is not listed twice";
    // Adding a listed type writes the whole entry: the untouched VLAN field replaces the stored 10
    // with 1, while the row keeps its number 2.
    EXPECT_EQ(afterReAdd[1], (Cells{"2", "0x0806", "arp2", "1"}));
}

TEST_F(ProtocolVlans, ModifyKeepsTheTypeAcceptsABlankAndShowsTheVlanAsStored)
{
    // Stored VLANs outside 1..4094 show as stored: what OK sends back.
    LogOn("ent.2.1.27.2.1.2.4660 STRING rw low\nent.2.1.27.2.1.3.4660 INTEGER rw 0\n"
          "ent.2.1.27.2.1.4.4660 INTEGER rw 1\nent.2.1.27.2.1.2.4661 STRING rw high\n"
          "ent.2.1.27.2.1.3.4661 INTEGER rw 5000\nent.2.1.27.2.1.4.4661 INTEGER rw 1\n");
    struct Case {
        const char* type;
        const char* vlan;
    };
    // The last part of a row's key above is the Ethernet type in decimal: 4660 is 0x1234 and 4661
    // is 0x1235.
    const Case cases[] = {{"0x1234", "0"}, {"0x1235", "5000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::string shown, vlan;
        bool typeReadOnly = false;
        router.On(IDD_PROTOCOL_VLAN, [&](ui::Dialog& d) {
            shown = d.GetDlgItemText(IDC_PVLAN_ETHER_TYPE);
            typeReadOnly = d.Item<ui::Edit>(IDC_PVLAN_ETHER_TYPE)->IsReadOnly();
            vlan = d.GetDlgItemText(IDC_PVLAN_VLAN_ID);
            d.EndDialog(ui::IDCANCEL);
        });
        OpenList([&](ui::Dialog& d) {
            // With the last argument set, the click itself opens the entry's dialog, with no click
            // on Modify.
            ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), RowOf(d, c.type), 0, false, true);
        });
        EXPECT_EQ("0x" + shown, c.type);
        EXPECT_TRUE(typeReadOnly);
        EXPECT_EQ(vlan, c.vlan);
    }
    // A name with a blank is the NE's to keep on a modify; the row and the NE take it.
    router.On(IDD_PROTOCOL_VLAN, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Type(d, IDC_PVLAN_NAME, "my arp"));
        EXPECT_TRUE(ui::test::Type(d, IDC_PVLAN_VLAN_ID, "4094"));
        // One step up from 4094 gives 1, and OK then writes that 1. This is why the rows expected
        // below end in "1" and not in the 4094 typed before.
        ui::test::Step(*d.Item<ui::SpinControl>(IDC_PVLAN_VLAN_ID_SPIN), 1);
        EXPECT_EQ(d.GetDlgItemText(IDC_PVLAN_VLAN_ID), "1") << "the spin wraps around";
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    Cells row;
    OpenList([&](ui::Dialog& d) {
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), RowOf(d, "0x0806"), 0);
        EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
        // The row is looked up again by its type, so the check does not depend on its position
        // after the change.
        row = ui::test::ListCells(d, IDC_LIST)[static_cast<std::size_t>(RowOf(d, "0x0806"))];
    });
    EXPECT_EQ(row, (Cells{"2", "0x0806", "my arp", "1"}));
    const Seen now = Look();
    // 0x0806 is still second, because the added 0x1234 and 0x1235 are listed after it.
    EXPECT_EQ(now.rows[1], (Cells{"2", "0x0806", "my arp", "1"}));
    EXPECT_TRUE(router.messages.empty());
}

TEST_F(ProtocolVlans, AnEntryTheNeDoesNotHoldLeavesOkDisabled)
{
    // Modify of a type the NE no longer holds: OK would write the defaults.
    LogOn();
    // The dialog is opened directly, as the list has no row to click for a type the NE lacks.
    CProtocolVlanDlg dlg;
    dlg.SetNeEntity(neId);
    dlg.SetAccessMode(kAccessModify);
    dlg.SetEtherType(0x4321);
    // Starts as true, so the case also fails if the handler never runs.
    bool okEnabled = true;
    router.On(IDD_PROTOCOL_VLAN, [&](ui::Dialog& d) {
        okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(okEnabled);
}

TEST_F(ProtocolVlans, DeleteAsksTheRightFirstThenTheQuestion)
{
    LogOn();
    // The case changes the user's rights, which a log-on shared with the next case would carry
    // over.
    LogOnAfreshNextCase();
    // Without 'd': "No privilege", no question.
    GiveRight(access::kCreate);
    std::string refusal;
    OpenList([&](ui::Dialog& d) {
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), 2, 0);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        refusal = static_cast<CKDialog&>(d).GetHintText();
    });
    EXPECT_EQ(refusal, "No privilege");
    GiveRight('a');
    // No answers No, Yes deletes the row and the NE's entry.
    std::vector<Cells> afterNo, afterYes;
    std::string question;
    // The answers are used in order, No for the first click on Delete and Yes for the second. Only
    // the first records its question.
    Answer(false, &question);
    Answer(true);
    OpenList([&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        ui::test::ClickCell(*list, 2, 0);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        afterNo = ui::test::ListCells(d, IDC_LIST);
        // The row is not clicked again: after a No it is still selected.
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        afterYes = ui::test::ListCells(d, IDC_LIST);
    });
    EXPECT_EQ(question, "Are you sure to delete the data?");
    EXPECT_EQ(afterNo.size(), 3u);
    ASSERT_EQ(afterYes.size(), 2u);
    // The row clicked was the third, 0x8864, so 0x0806 is now the last one.
    EXPECT_EQ(afterYes[1][List::kColEtherType], "0x0806");
    EXPECT_EQ(Look().rows.size(), 2u) << "deleted on the NE";
}

TEST_F(ProtocolVlans, ItsMenuGreysTheRowCommandsWithoutARow)
{
    LogOn();
    test::OfferedMenu without, with;
    OpenList([&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        // Each record is set before the click whose menu it is to receive. Row -1 is a click
        // beside the rows, and the fourth argument asks for the menu.
        test::AnswerMenus(without);
        ui::test::ClickCell(*list, -1, 0, true);
        test::AnswerMenus(with);
        ui::test::ClickCell(*list, 0, 0, true);
    });
    // The list is compared whole, so a further greyed command, such as Add, would fail the case.
    EXPECT_EQ(without.grayed, (std::vector<int>{ID_MODIFY, ID_DELETE}));
    EXPECT_TRUE(with.grayed.empty());
}

TEST_F(ProtocolVlans, TheServerServesNoneOfItsTables)
{
    // LogOn is not used here because it enters direct control; its other steps are repeated around
    // the server log-in.
    router.AcceptMessages();
    LogInServer();
    neId = static_cast<int>(Client().FirstNe()->neId);
    const Seen seen = Look();
    EXPECT_TRUE(seen.rows.empty());
    // Fatal, because the next line reads the first message.
    ASSERT_EQ(router.messages.size(), 1u) << "the driver's failure, once";
    EXPECT_NE(router.messages[0].find("Fail to query"), std::string::npos) << router.messages[0];
}

} // namespace
} // namespace ovram
