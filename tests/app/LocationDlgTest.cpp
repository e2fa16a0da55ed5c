// The location dialog and the location list against the server simulator:
// the server driver is logged on, its answers reach the test's data store
// through the dispatcher as in the program, and every change the dialogs
// make is read back from the simulator.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "app/LocationDlg.h"
#include "app/LocationListDlg.h"
#include "comm/DataStoreBridge.h"
#include "core/wire/layouts/LocationRecords.h"
#include "kit/ExportDlg.h"
#include "kit/MessageBoxDlg.h"
#include "platform/Menu.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ListOrderCheck.h"
#include "tests/comm/SimHarness.h"

namespace ovram {
namespace {

using test::ModalRouter;

// The entries are read by position, so the result keeps the order in which the dialog filled the
// box. Tests compare the whole vector, which checks the order, the number and the absence of
// further entries at once. The id must belong to a combo box of the given dialog, because the
// pointer is used without a check.
std::vector<std::string> ComboTexts(ui::Dialog& d, int id)
{
    auto* combo = d.Item<ui::ComboBox>(id);
    std::vector<std::string> texts;
    for (int i = 0; i < combo->GetCount(); ++i)
        texts.push_back(combo->GetLBText(i));
    return texts;
}

std::string Selected(ui::Dialog& d, int id)
{
    auto* combo = d.Item<ui::ComboBox>(id);
    return combo->GetCurSel() >= 0 ? combo->GetLBText(combo->GetCurSel()) : "<none>";
}

// Column texts of one column, row by row.
std::vector<std::string> Column(ui::Dialog& d, int column)
{
    std::vector<std::string> out;
    // The column counts from 0 and is not checked against the row's length. In the location list
    // column 1 holds the names.
    for (const auto& row : ui::test::ListCells(d, IDC_LIST))
        out.push_back(row[static_cast<std::size_t>(column)]);
    return out;
}

// Joins the simulator harness to a host with its own data store. The driver reports to the bridge,
// the bridge writes into host.data, and the dialogs read from there, so a test can compare three
// places: the dialog's fields, the store, and the simulator by way of ServerLocations().
class LocationDialogs : public test::SimHarness {
protected:
    void SetUp() override
    {
        test::SimHarness::SetUp();
        // The sink is set before the logon and the first query, because the store learns the
        // locations through it. With no sink at that point the answer would fill the caller's rows
        // but not host.data.
        drv.SetNotificationSink(&bridge);
        host.driver = &drv;
        host.settings.workingDirectory = dir.Path();
        // The map box of the dialog is checked against this file: it has to yield Eurasia, Europe
        // and Asia, in that order.
        ASSERT_EQ(host.data.LoadMaps(test::SourcePath("data/Map/Map.dat"), false), 0);
        ASSERT_EQ(LogOn(), 0);
        // The store learns the server's locations as at login.
        (void)ServerLocations();
        // Proves that the query's answer went through the bridge into the store. The tests
        // dereference the locations 1 to 3 found in the store, so a setup without them stops here.
        ASSERT_NE(host.data.FindLocation(3), nullptr);
    }

    // The simulator's locations (the answer also reaches the store).
    std::vector<LocationWireRecord> ServerLocations()
    {
        std::vector<LocationWireRecord> rows;
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand
        // in a function that has a result. After a failed query the test goes on with whatever
        // rows holds.
        EXPECT_EQ(comm::Query(drv, kTableLocations, rows), 0);
        return rows;
    }
    // Asks the simulator anew on each call, so the record is the server's state at that moment. An
    // id the server does not have gives a value-initialised record, and the comparisons with the
    // expected texts then fail in the test that asked.
    LocationWireRecord ServerLocation(std::uint32_t id)
    {
        for (const LocationWireRecord& r : ServerLocations())
            if (r.locationId == id)
                return r;
        return LocationWireRecord{};
    }

    // The host must stand before the bridge: members are constructed in the order of their
    // declaration, and the bridge is built from host.data. Destruction runs the other way round,
    // so the bridge goes while the store is still there.
    test::BaseHostFixture host;
    comm::CDataStoreBridge bridge{host.data};
    // Becomes the program's working directory in SetUp, which is where the export test later finds
    // Location.txt.
    test::TempDir dir;
};

// The handler given to the router runs inside DoModal and plays the user. It copies what the
// dialog shows into locals, which are compared after the dialog has closed. The second half relies
// on the first: location 1 already has its new name when location 2 is opened.
TEST_F(LocationDialogs, ModifySendsTheRecordAndLeavesNoSubLocationAsSuperior)
{
    ModalRouter router;
    std::vector<std::string> superiors, maps;
    std::string caption, superior;
    router.On(IDD_LOCATION, [&](ui::Dialog& d) {
        caption = d.GetText();
        superiors = ComboTexts(d, IDC_SUPERIOR_LOCATION);
        superior = Selected(d, IDC_SUPERIOR_LOCATION);
        maps = ComboTexts(d, IDC_LOCATION_MAP);
        // The blanks around both texts are there on purpose: the record read back from the
        // simulator must have lost them, while the blanks inside the texts stay.
        EXPECT_TRUE(ui::test::Type(d, IDC_LOCATION_NAME, "  North area  "));
        EXPECT_TRUE(ui::test::Type(d, IDC_LOCATION_COMMENT, " the northern half "));
        EXPECT_TRUE(ui::test::Type(d, IDC_CONTACT_TELEPHONE, "555-0199"));
        // Position 2 is the third entry, "Asia". Its map id is also 2, which is what the record
        // sent to the server must carry.
        EXPECT_TRUE(ui::test::Choose(d, IDC_LOCATION_MAP, 2));
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("location-dialog-modify.png"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    // Location 1 is the root of 2 and 3: none of them may become its superior.
    CLocationDlg dlg;
    dlg.SetAccessMode(kAccessModify);
    dlg.SetLocation(1, 0);
    ASSERT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(caption, "[North region] Location");
    // The exact comparison also shows that location 1 itself is not offered. With 2 and 3 left out
    // as its descendants, "<Root>" is the one choice that remains.
    EXPECT_EQ(superiors, std::vector<std::string>{"<Root>"});
    EXPECT_EQ(superior, "<Root>");
    EXPECT_EQ(maps, (std::vector<std::string>{"Eurasia", "Europe", "Asia"}));
    EXPECT_EQ(dlg.GetLocationId(), 1);

    // The record is fetched from the simulator, so these checks cover what was really sent and not
    // what the dialog holds in its fields.
    const LocationWireRecord sent = ServerLocation(1);
    EXPECT_STREQ(sent.name, "North area") << "the name is trimmed";
    EXPECT_STREQ(sent.description, "the northern half");
    EXPECT_STREQ(sent.telephone, "555-0199");
    // A parent id of 0 stands for "<Root>", the superior that was selected in the dialog.
    EXPECT_EQ(sent.parentId, 0u);
    EXPECT_EQ(sent.mapId, 2u);
    EXPECT_STREQ(host.data.FindLocation(1)->name, "North area") << "the answer reached the store";

    // Modifying location 2 offers its parent and the parent's siblings
    // below it, never 2 itself.
    router.On(IDD_LOCATION, [&](ui::Dialog& d) {
        superiors = ComboTexts(d, IDC_SUPERIOR_LOCATION);
        superior = Selected(d, IDC_SUPERIOR_LOCATION);
        d.EndDialog(ui::IDCANCEL);
    });
    CLocationDlg second;
    second.SetAccessMode(kAccessModify);
    // The second argument is 0 although location 2 lies under location 1. The box still selects
    // "North area", so in modify mode the selection follows the stored parent and not this
    // argument.
    second.SetLocation(2, 0);
    EXPECT_EQ(second.DoModal(), ui::IDCANCEL);
    // "<Root>" is missing here, unlike for location 1. The entry for location 1 appears under the
    // name that the first dialog gave it.
    EXPECT_EQ(superiors, (std::vector<std::string>{"North area", "Central office B"}));
    EXPECT_EQ(superior, "North area");
}

// Location 3 gets its contact data in the store alone, so what the new dialog shows in its fields
// must come from the store's record of the superior. The handler then types nothing but names, and
// the copied contact has to arrive at the server untouched.
TEST_F(LocationDialogs, AddCopiesTheSuperiorsContactAndTakesTheIdTheServerGives)
{
    // The pointer is used again at the end, after the add, to compare the new location's parent.
    // That comparison needs the store to keep this record at the same address while another one is
    // added.
    CLocationRecord* office = host.data.FindLocation(3);
    ASSERT_EQ(office->SetContactName("Ann Lee"), 0);
    ASSERT_EQ(office->SetTelephone("555-0130"), 0);
    ASSERT_EQ(office->SetEmail("ann@example.org"), 0);
    office->mapId = 2;
    ModalRouter router;
    std::string caption, contact, email, map, superior;
    std::vector<std::string> hints;
    router.On(IDD_LOCATION, [&](ui::Dialog& d) {
        // The cast is needed to reach GetHintText(), which the general dialog type does not offer
        // here. It holds because the dialog opened below under this id is a CLocationDlg.
        auto& dlg = static_cast<CLocationDlg&>(d);
        caption = d.GetText();
        contact = d.GetDlgItemText(IDC_CONTACT_NAME);
        email = d.GetDlgItemText(IDC_CONTACT_EMAIL);
        map = Selected(d, IDC_LOCATION_MAP);
        superior = Selected(d, IDC_SUPERIOR_LOCATION);
        // Refusals keep the dialog open, each with its hint.
        for (const char* name : {"   ", "Central office A"}) {
            // Three blanks count as an empty name and give "Data is blank"; "Central office A" is
            // the name of location 2 and gives "Data exists". The hints are collected in this
            // order and compared after the dialog has closed.
            EXPECT_TRUE(ui::test::Type(d, IDC_LOCATION_NAME, name));
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            EXPECT_FALSE(d.IsEnded());
            hints.push_back(dlg.GetHintText());
        }
        // The names are compared exactly: another case is another name.
        EXPECT_TRUE(ui::test::Type(d, IDC_LOCATION_NAME, "central office a"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    CLocationDlg dlg;
    dlg.SetAccessMode(kAccessAdd);
    // A location id of 0 means that there is none yet; 3 is the superior that the dialog selects
    // and copies the contact from.
    dlg.SetLocation(0, 3);
    ASSERT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(caption, "Location : <new>");
    EXPECT_EQ(contact, "Ann Lee");
    EXPECT_EQ(email, "ann@example.org");
    EXPECT_EQ(map, "Asia");
    EXPECT_EQ(superior, "Central office B");
    EXPECT_EQ(hints, (std::vector<std::string>{"Data is blank", "Data exists"}));

    // The simulator starts with the locations 1 to 3, so the new one is expected to be 4. The
    // dialog can only know this number from the answer to its request.
    EXPECT_EQ(dlg.GetLocationId(), 4) << "the id of the server's answer";
    EXPECT_EQ(dlg.GetSuperiorId(), 3u);
    const LocationWireRecord added = ServerLocation(4);
    EXPECT_STREQ(added.name, "central office a");
    EXPECT_EQ(added.parentId, 3u);
    EXPECT_EQ(added.mapId, 2u);
    EXPECT_STREQ(added.contactName, "Ann Lee");
    EXPECT_STREQ(added.telephone, "555-0130");
    // Checked before the next line dereferences the result. The new location must be in the store
    // under the server's id and linked to its superior's record.
    ASSERT_NE(host.data.FindLocation(4), nullptr);
    EXPECT_EQ(host.data.FindLocation(4)->GetParent(), office);
}

TEST_F(LocationDialogs, ShowOffersNoOkAndChecksFailCloseTheDialog)
{
    ModalRouter router;
    // Starts as true, so the check after the dialog also fails when the handler did not run at
    // all.
    bool okEnabled = true;
    router.On(IDD_LOCATION, [&](ui::Dialog& d) {
        okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("location-dialog-show.png"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDCANCEL));
    });
    // No access mode is set here: a new dialog shows by default, and OK is disabled in that mode.
    CLocationDlg shown;
    shown.SetLocation(2, 1);
    EXPECT_EQ(shown.DoModal(), ui::IDCANCEL);
    EXPECT_FALSE(okEnabled);

    // What the checks report goes to the program's message box; the dialog
    // closes with Cancel.
    struct Case {
        // Each case logs in as user with userClass and opens the dialog in the given mode. The
        // store holds the locations 1 to 3, so 99 is unknown to it. The user of class 0 gets as
        // far as that message, while the other two are stopped for lack of privilege.
        const char* user;
        int userClass;
        std::uint8_t mode;
        std::uint32_t location;
        const char* message;
    } cases[] = {
        {"admin", 0, kAccessModify, 99, "Unknown location"},
        {"admin", 0, kAccessShow, 99, "Unknown location"},
        {"manager", 1, kAccessShow, 2, "No privilege"},
        {"viewer", 2, kAccessAdd, 0, "No privilege"},
    };
    for (const Case& c : cases) {
        host.LogIn(c.user, c.userClass);
        std::string message;
        // Registered anew in each round, because the handler captures the message of that round by
        // reference and the one of the round before no longer exists.
        router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& d) {
            message = d.GetDlgItemText(IDC_INFO_TEXT);
            d.EndDialog(ui::IDOK);
        });
        CLocationDlg dlg;
        dlg.SetAccessMode(c.mode);
        dlg.SetLocation(c.location, 0);
        // The message box is answered with OK and the dialog still has to return Cancel, so a
        // caller cannot take a failed check for a completed change.
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL) << c.user << " " << c.location;
        EXPECT_EQ(message, c.message) << c.user << " " << c.location;
    }
}

// The refusal comes from the server and not from the dialog's own checks: "Refused" is a valid
// name that no other location has. Both the simulator and the store must then still hold the old
// name.
TEST_F(LocationDialogs, AServerRefusalKeepsTheDialogOpenAndChangesNothing)
{
    ModalRouter router;
    bool stayed = false;
    router.On(IDD_LOCATION, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Type(d, IDC_LOCATION_NAME, "Refused"));
        // The fault is set just before OK is clicked, so that it meets the request which that
        // click sends. The words after "error" come back as the text shown to the user.
        EXPECT_EQ(Control("fault error location locked"), "ok");
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        stayed = !d.IsEnded();
        // The refused OK leaves the dialog open, so the handler has to end it itself for DoModal
        // to return.
        d.EndDialog(ui::IDCANCEL);
    });
    CLocationDlg dlg;
    dlg.SetAccessMode(kAccessModify);
    dlg.SetLocation(2, 1);
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(stayed);
    // Here ui is an object and not the namespace; in ui::test the same name means the namespace,
    // because a name before :: cannot refer to an object. The assertion guards back(), which is
    // undefined on an empty container.
    ASSERT_FALSE(ui.Shown().empty());
    EXPECT_EQ(ui.Shown().back(), "location locked") << "the server's own text";
    EXPECT_STREQ(ServerLocation(2).name, "Central office A");
    EXPECT_STREQ(host.data.FindLocation(2)->name, "Central office A");
}

// The steps share one open list and build on each other: the renamed root is the superior in the
// later rows, and the added location is the one deleted. The handler of the list registers the
// handler of each nested dialog right before the command that opens it, and a later registration
// for the same id replaces the earlier one.
TEST_F(LocationDialogs, TheListShowsTheSubtreeAndItsCommandsKeepItInStep)
{
    ModalRouter router;
    std::vector<std::vector<std::string>> first, afterModify, afterAdd, afterDelete;
    std::vector<int> images;
    std::string caption;
    std::vector<bool> enabledBefore, enabledAfter;
    // The two vectors of enabled states follow this order, so the expected values below are Show,
    // Modify, Delete and then the two alarm commands.
    const int rowButtons[] = {IDC_SHOW, IDC_MODIFY, IDC_DELETE, IDC_ACTIVE_ALARM, IDC_HISTORY_ALARM};
    router.On(IDD_LOCATION_LIST, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CLocationListDlg&>(d);
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        caption = d.GetText();
        first = ui::test::ListCells(d, IDC_LIST);
        for (int r = 0; r < list->GetItemCount(); ++r)
            images.push_back(list->GetItemImage(r, 0));
        // Without a row (whatever the focus selected) every row command
        // is off and asks for one.
        for (int r = 0; r < list->GetItemCount(); ++r)
            list->SetItemState(r, 0, ui::LVIS_SELECTED);
        for (int id : rowButtons)
            enabledBefore.push_back(d.GetDlgItem(id)->IsEnabled());
        // Sent as a menu command, because the button is disabled at this point and the command can
        // still arrive another way. The command itself therefore has to check for a row, and it
        // answers with the hint.
        d.SendCommand(ID_SHOW, ui::CMD_MENU);
        EXPECT_EQ(dlg.GetHintText(), "Please select one item");

        // Modify renames the root location: its children's rows follow.
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 0));
        for (int id : rowButtons)
            enabledAfter.push_back(d.GetDlgItem(id)->IsEnabled());
        router.On(IDD_LOCATION, [](ui::Dialog& l) {
            EXPECT_TRUE(ui::test::Type(l, IDC_LOCATION_NAME, "North area"));
            EXPECT_TRUE(ui::test::Click(l, ui::IDOK));
        });
        ASSERT_TRUE(ui::test::Click(d, IDC_MODIFY));
        afterModify = ui::test::ListCells(d, IDC_LIST);

        // Add under the selected row: the list is filled again and the new
        // location is selected.
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 1));
        router.On(IDD_LOCATION, [](ui::Dialog& l) {
            EXPECT_EQ(Selected(l, IDC_SUPERIOR_LOCATION), "Central office A");
            EXPECT_TRUE(ui::test::Type(l, IDC_LOCATION_NAME, "Annex A"));
            EXPECT_TRUE(ui::test::Click(l, ui::IDOK));
        });
        ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
        afterAdd = ui::test::ListCells(d, IDC_LIST);
        // The position is looked up instead of assumed, since filling the list again puts the new
        // row between the old ones. It is negative when nothing is selected, so it is checked
        // before it serves as a row.
        const int selected = list->GetFirstSelected();
        ASSERT_GE(selected, 0);
        EXPECT_EQ(list->GetItemText(selected, 1), "Annex A");
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("location-list.png"));

        // Delete asks first (No is the default), then removes the row.
        router.On(IDD_MESSAGE_BOX, [](ui::Dialog& m) { m.EndDialog(ui::IDNO); });
        // No row is clicked first: the added location is still selected from the step before, and
        // it is the one that both Delete commands refer to.
        ASSERT_TRUE(ui::test::Click(d, IDC_DELETE));
        EXPECT_EQ(list->GetItemCount(), 4) << "No deletes nothing";
        router.On(IDD_MESSAGE_BOX, [](ui::Dialog& m) {
            EXPECT_EQ(m.GetDlgItemText(IDC_INFO_TEXT), "Are you sure to delete the data?");
            // The first button is the one that confirms: after this click the list has three rows
            // again.
            ui::test::Click(*m.Item<ui::Button>(CMessageBoxDlg::kButtonIds[0]));
        });
        ASSERT_TRUE(ui::test::Click(d, IDC_DELETE));
        afterDelete = ui::test::ListCells(d, IDC_LIST);
        d.SendCommand(ID_CLOSE, ui::CMD_MENU);
    });
    CLocationListDlg dlg;
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL) << "Close acts as Cancel";
    EXPECT_EQ(caption, "[ALL] Location List");
    using Rows = std::vector<std::vector<std::string>>;
    // The columns are number, name, superior, contact, telephone, mobile and email. The root
    // location shows "<Root>" as its superior, while the list's sorting treats it as having none.
    EXPECT_EQ(first, (Rows{{"1", "North region", "<Root>", "", "", "", ""},
                           {"2", "Central office A", "North region", "", "", "", ""},
                           {"3", "Central office B", "North region", "", "", "", ""}}));
    EXPECT_EQ(images, (std::vector<int>{41, 41, 41}));
    EXPECT_EQ(enabledBefore, (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(enabledAfter, (std::vector<bool>{true, true, true, false, false}))
        << "the alarm commands wait for the fault-management dialogs";
    EXPECT_EQ(afterModify[0][1], "North area");
    EXPECT_EQ(afterModify[1][2], "North area");
    EXPECT_EQ(afterModify[2][2], "North area");
    ASSERT_EQ(afterAdd.size(), 4u);
    // The new row follows its superior "Central office A" and stands before "Central office B".
    // The first cell is the number of the row: "Annex A" shows 3 because it is the third row, not
    // because of its id.
    EXPECT_EQ(afterAdd[2], (std::vector<std::string>{"3", "Annex A", "Central office A", "", "", "", ""}));
    EXPECT_EQ(afterDelete.size(), 3u);
    for (const auto& row : afterDelete)
        EXPECT_NE(row[1], "Annex A");
    // The flags add up over the life of the dialog. kChangeShow is absent, because the Show
    // command was refused for want of a row.
    EXPECT_EQ(dlg.GetChangeFlags(), kChangeModify | kChangeAdd | kChangeDelete);
    std::vector<std::string> onServer;
    for (const LocationWireRecord& r : ServerLocations())
        onServer.push_back(r.name);
    // The simulator must agree with the list: the new name has been stored, and the added location
    // is gone there as well.
    EXPECT_EQ(onServer, (std::vector<std::string>{"North area", "Central office A", "Central office B"}));
}

TEST_F(LocationDialogs, TheListSortsByItsColumnsAndOffersWhatTheRowAllows)
{
    // Contacts to sort by; Central office B sorts before A by them.
    host.data.FindLocation(2)->SetContactName("zed");
    host.data.FindLocation(3)->SetContactName("Amy");
    ModalRouter router;
    // A click on the sorted column turns the order; a new column keeps it.
    std::vector<std::vector<std::string>> orders;
    std::vector<std::vector<int>> greyed;
    // Stands in for the user whenever a popup menu opens. It notes which of the listed commands
    // are disabled, in the order of the loop, and returns 0, which chooses none of them.
    ui::SetPopupMenuAnswerer([&](const ui::Menu& menu) {
        std::vector<int> off;
        for (int id : {ID_SHOW, ID_MODIFY, ID_ADD, ID_DELETE, ID_NE_ACTIVE_ALARM, ID_NE_HISTORY_ALARM, ID_EXPORT})
            if (!menu.IsItemEnabled(id))
                off.push_back(id);
        greyed.push_back(off);
        return 0;
    });
    router.On(IDD_LOCATION_LIST, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        // The list starts ascending by column 0, so the clicks give: 0 descending, 0 ascending, 3
        // ascending (a new column keeps the direction), 3 descending, 1 descending. That is why
        // the last order by name begins with "North region".
        for (int column : {0, 0, 3, 3, 1}) {
            ui::test::ClickHeader(*list, column);
            orders.push_back(Column(d, 1));
        }
        ui::test::ClickCell(*list, 0, 0, true); // right click on the first row
        // A state of 0 under the selection mask takes the selection away. The right click is then
        // sent as a notification built by hand, because a click in a cell would land on a row;
        // this gives the menu as it looks without one.
        list->SetItemState(0, 0, ui::LVIS_SELECTED);
        ui::NotifyInfo n;
        n.idFrom = IDC_LIST;
        n.code = ui::NM_RCLICK;
        n.from = list;
        d.SendNotify(n);
        // A double click shows the row's location.
        router.On(IDD_LOCATION, [](ui::Dialog& l) {
            // The last header click left the names in descending order, so row 0 is "North
            // region".
            EXPECT_EQ(l.GetDlgItemText(IDC_LOCATION_NAME), "North region");
            l.EndDialog(ui::IDCANCEL);
        });
        ui::test::ClickCell(*list, 0, 1, false, true);
        // Export writes the list where the program works.
        router.On(IDD_EXPORT, [](ui::Dialog& e) { EXPECT_TRUE(ui::test::Click(e, ui::IDOK)); });
        ASSERT_TRUE(ui::test::Click(d, IDC_EXPORT));
        d.EndDialog(ui::IDCANCEL);
    });
    CLocationListDlg dlg;
    dlg.DoModal();
    // The answerer captures greyed by reference and is set outside this test's objects, so it has
    // to be removed before the test returns.
    ui::SetPopupMenuAnswerer(nullptr);
    using Order = std::vector<std::string>;
    ASSERT_EQ(orders.size(), 5u);
    // No. orders by the superior's name, the root location (none) first.
    EXPECT_EQ(orders[0].back(), "North region") << "descending";
    EXPECT_EQ(orders[1].front(), "North region") << "ascending";
    // Contact person, without regard to case: "", Amy, zed.
    EXPECT_EQ(orders[2], (Order{"North region", "Central office B", "Central office A"}));
    EXPECT_EQ(orders[3], (Order{"Central office A", "Central office B", "North region"}));
    EXPECT_EQ(orders[4], (Order{"North region", "Central office B", "Central office A"}));
    ASSERT_EQ(greyed.size(), 2u);
    EXPECT_EQ(greyed[0], (std::vector<int>{ID_NE_ACTIVE_ALARM, ID_NE_HISTORY_ALARM}));
    // Without a row Show, Modify and Delete are off as well, while Add and Export stay available.
    EXPECT_EQ(greyed[1], (std::vector<int>{ID_SHOW, ID_MODIFY, ID_DELETE, ID_NE_ACTIVE_ALARM, ID_NE_HISTORY_ALARM}));
    EXPECT_EQ(dlg.GetChangeFlags(), kChangeShow);
    const std::string exported = test::ReadFile(dir.File("Location.txt"));
    // The search starts at the name and leaves the row's number open. It also fixes the format:
    // cells in quotes, separated by tabs.
    EXPECT_NE(exported.find("\"Central office B\"\t\"North region\"\t\"Amy\""), std::string::npos) << exported;
}

// The expected order is worked out from the table of texts below and not read from the list. The
// comparators get location ids, look up the texts and compare them; ExpectHeaderOrders checks the
// list against them column by column.
TEST_F(LocationDialogs, EveryHeaderOrdersItsColumnBothWaysByTheStoresLocations)
{
    // Texts that tie without regard to case, empty ones, a second root and
    // a location two levels down, so that every column has ties to keep.
    struct Texts {
        std::uint32_t id, parent;
        const char* name;
        const char* contact;
        const char* telephone;
        const char* mobile;
        const char* email;
    };
    // A superior stands before its subordinates, so it is already in the store when SetParentId()
    // is called: 3 comes before 4, and 5 before 6. Locations 2 and 6 tie by name, 2 and 3 by
    // contact and by mobile, 1 and 4 by telephone.
    const Texts texts[] = {
        {1, 0, "North region", "zed", "555-2", "", "n@x"},
        {2, 1, "Central office A", "Amy", "555-10", "0170", "A@x"},
        {3, 1, "Central office B", "amy", "", "0170", "a@x"},
        {4, 3, "annex", "", "555-2", "0160", "b@x"},
        {5, 0, "Depot", "Bob", "555-1", "", ""},
        {6, 5, "central office a", "bob", "555-10", "0180", "n@x"},
    };
    for (const Texts& t : texts) {
        if (host.data.FindLocation(t.id) == nullptr) {
            CLocationRecord l(t.id, t.name, "", 0);
            ASSERT_EQ(host.data.AddLocation(&l), 0);
        }
        // Looked up again after the add, so that the texts are set on the record the store hands
        // out and not on the local one, which is gone by now.
        CLocationRecord* l = host.data.FindLocation(t.id);
        ASSERT_EQ(l->SetParentId(t.parent), 0);
        // The list is expected to show all six locations, so each one is marked as lying in the
        // user's scope.
        l->inScope = 1;
        (void)l->SetName(t.name);
        (void)l->SetContactName(t.contact);
        (void)l->SetTelephone(t.telephone);
        (void)l->SetMobile(t.mobile);
        (void)l->SetEmail(t.email);
    }
    // The pointer to member selects the column, so one lookup serves every text column. An id that
    // is not in the table gives "?".
    const auto text = [&](std::intptr_t id, const char* Texts::*member) -> std::string {
        for (const Texts& t : texts)
            if (t.id == static_cast<std::uint32_t>(id))
                return t.*member;
        return "?";
    };
    // A location without a superior gives an empty text and sorts first when ascending. For
    // example, 4 gives "Central office B", and 1 and 5 give "".
    const auto superior = [&](std::intptr_t id) -> std::string {
        for (const Texts& t : texts)
            if (t.id == static_cast<std::uint32_t>(id))
                return t.parent != 0 ? text(t.parent, &Texts::name) : "";
        return "?";
    };
    // Makes the comparator for one column. The member is captured by value because it is a
    // parameter and ends when this call returns, while the comparator is used later.
    const auto by = [&](const char* Texts::*member) {
        return [&, member](std::intptr_t a, std::intptr_t b) {
            // The texts are compared character by character without regard to case: "Amy" equals
            // "amy", and "555-10" comes before "555-2" because 1 is less than 2.
            return strcasecmp(text(a, member).c_str(), text(b, member).c_str());
        };
    };
    const auto bySuperior = [&](std::intptr_t a, std::intptr_t b) {
        return strcasecmp(superior(a).c_str(), superior(b).c_str());
    };
    ModalRouter router;
    std::size_t rows = 0;
    router.On(IDD_LOCATION_LIST, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CLocationListDlg&>(d);
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        rows = static_cast<std::size_t>(list->GetItemCount());
        // Rows a column finds equal keep the places the last sort gave them.
        test::ExpectHeaderOrders(dlg, *list,
                                 {{"No. (by the superior)", 0, bySuperior, true},
                                  {"name", 1, by(&Texts::name), true},
                                  {"superior", 2, bySuperior, true},
                                  {"contact", 3, by(&Texts::contact), true},
                                  {"telephone", 4, by(&Texts::telephone), true},
                                  {"mobile", 5, by(&Texts::mobile), true},
                                  {"email", 6, by(&Texts::email), true},
                                  {"name again, from the email's order", 1, by(&Texts::name), true}});
        d.EndDialog(ui::IDCANCEL);
    });
    CLocationListDlg dlg;
    dlg.DoModal();
    EXPECT_EQ(rows, std::size(texts));
}

TEST_F(LocationDialogs, AUserSeesOnlyTheLocationsOfHisScope)
{
    // Narrows the scope to location 2 before any dialog opens. Its superior 1 and its sibling 3
    // then lie outside, and each of the three dialogs below has to leave them out.
    host.data.SetUserScope(2);
    ModalRouter router;
    std::vector<std::string> all, below;
    router.On(IDD_LOCATION_LIST, [&](ui::Dialog& d) {
        all = Column(d, 1);
        d.EndDialog(ui::IDCANCEL);
    });
    CLocationListDlg everything;
    everything.DoModal();
    EXPECT_EQ(all, std::vector<std::string>{"Central office A"});

    // A list of a location outside the scope shows what lies in it below.
    router.On(IDD_LOCATION_LIST, [&](ui::Dialog& d) {
        below = Column(d, 1);
        d.EndDialog(ui::IDCANCEL);
    });
    CLocationListDlg north;
    // Location 1 is outside the scope, so the list must not show it although it was opened for it;
    // of the locations below it, 2 remains and 3 does not.
    north.SetLocationId(1);
    north.DoModal();
    EXPECT_EQ(below, std::vector<std::string>{"Central office A"});

    // Adding from the scope offers only the scope as superior.
    std::vector<std::string> superiors;
    router.On(IDD_LOCATION, [&](ui::Dialog& d) {
        superiors = ComboTexts(d, IDC_SUPERIOR_LOCATION);
        d.EndDialog(ui::IDCANCEL);
    });
    CLocationDlg add;
    add.SetAccessMode(kAccessAdd);
    add.SetLocation(0, 2);
    add.DoModal();
    // Not even "<Root>" is offered, so a user with a limited scope cannot place a new location at
    // the top.
    EXPECT_EQ(superiors, std::vector<std::string>{"Central office A"});
}

} // namespace
} // namespace ovram
