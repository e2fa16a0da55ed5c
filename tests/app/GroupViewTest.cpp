// The location tree: what it shows for a user's scope and mode, how it
// reports the person's choices to the frame and follows the frame's, how it
// keeps the selection over a rebuild, the alarm icons and blinking, colours
// and tips, the context menu of each kind, the search and the text export.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GroupSearchDlg.h"
#include "app/GroupView.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Views.h"
#include "tests/app/GroupViewFixture.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

using Item = ui::TreeView::Item;
using test::GroupViewTest;
using test::ViewFrameFake;

// ---- what the tree shows ---------------------------------------------------------

TEST_F(GroupViewTest, ServerModeShowsEveryLocationWithItsNesAndMembersByClass)
{
    Open();
    const std::vector<std::string> expected = {
        "Acme [41]",
        "  NEs [52]",
        "    Zulu [26]",
        "  Members [47]",
        "    admin [48]",
        "    guest [51]",
        "  North [41]",
        "    NEs [52]",
        "      Bravo [26]",
        "    Members [47]",
        "      viewer [50]",
        "    Harbour [41]",
        "      NEs [52]",
        "        Alpha [26]",
        "      Members [47]",
        "        manager [49]",
        "  South [41]",
        "    NEs [52]",
        "      Rack [26]",
        "    Members [47]",
    };
    EXPECT_EQ(Outline(), expected);
    EXPECT_EQ(view->DumpText(), "LOC: Acme\n\tNE : Zulu\n\tUSR: admin\n\tUSR: guest\n"
                                "\tLOC: North\n\t\tNE : Bravo\n\t\tUSR: viewer\n"
                                "\t\tLOC: Harbour\n\t\t\tNE : Alpha\n\t\t\tUSR: manager\n"
                                "\tLOC: South\n\t\tNE : Rack\n");
    ASSERT_NE(app.FindNe(11), nullptr);
    EXPECT_EQ(app.FindNe(11)->root.flags >> 20 & 0xFF, static_cast<unsigned>(ViewFrameFake::kNeIcon))
        << "the NE record remembers the picture its item got";
}

TEST_F(GroupViewTest, AScopedUserSeesTheParentOfTheScopeOrTheCompanyAsRoot)
{
    struct Case {
        std::uint32_t scope;
        std::string root;
        std::vector<std::string> texts; // the locations and NEs shown
    };
    const Case cases[] = {
        {1, "Acme", {"Acme", "North", "Bravo", "Harbour", "Alpha"}},
        {2, "North", {"North", "Harbour", "Alpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        app.SetUserScope(c.scope);
        Open();
        EXPECT_EQ(Tree().GetItemText(view->Root()), c.root);
        std::vector<std::string> shown;
        for (const std::string& line : Outline()) {
            const std::string text = line.substr(line.find_first_not_of(' '), line.find(" [") - line.find_first_not_of(' '));
            if (text != "NEs" && text != "Members" && app.FindUser(text.c_str()) == nullptr)
                shown.push_back(text);
        }
        EXPECT_EQ(shown, c.texts) << "locations and NEs outside the scope have no items";
        EXPECT_EQ(ByText("South"), 0u);
        EXPECT_EQ(view->ContextMenuPosition(view->Root()), kMenuGroupDummy) << "a scoped user's root offers nothing";
        view->DestroyWindow();
    }
}

TEST_F(GroupViewTest, DirectControlHasNoMembersFolderAtTheRootAndSelectsTheFirstNe)
{
    app.SetDirectControl(1);
    Open();
    const Item root = view->Root();
    EXPECT_EQ(Tree().GetItemText(Tree().GetChildItem(root)), "NEs");
    EXPECT_NE(Tree().GetItemText(Tree().GetNextSiblingItem(Tree().GetChildItem(root))), "Members");
    // The rebuild picked the first NE by name and reported it.
    EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "Alpha");
    EXPECT_EQ(link.ne, 11u);
    EXPECT_EQ(link.location, 2u);
    EXPECT_EQ(link.source, kViewLocationTree);
    // A later rebuild keeps a selected NE.
    Choose(ByText("Bravo"));
    Rebuild();
    EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "Bravo");
}

// ---- selection, both ways --------------------------------------------------------------

TEST_F(GroupViewTest, ChoosingAnItemReportsItsSelectionAndTabsToTheFrame)
{
    Open();
    struct Case {
        std::string what;
        std::function<Item()> item;
        std::uint32_t location;
        std::uint32_t ne;
        int levels;
        std::string user;
        int tabs;
    };
    const Case cases[] = {
        {"location", [&] { return ByText("North"); }, 1, 0, 0, "", kSelLocation},
        {"root", [&] { return view->Root(); }, 0, 0, 0, "", kSelLocation},
        {"NEs folder", [&] { return Folder("Harbour", 0); }, 2, 0, 0, "", kSelNeFolder},
        {"Members folder", [&] { return Folder("Harbour", 1); }, 2, 0, 0, "", kSelMemberFolder},
        {"NE", [&] { return ByText("Bravo"); }, 1, 12, 1, "", kSelNe},
        {"member", [&] { return ByText("viewer"); }, 1, 0, 0, "viewer", kSelMember},
        {"NE on the root", [&] { return ByText("Zulu"); }, 0, 14, 1, "", kSelNe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.ClearRecord();
        link.user = "someone";
        Choose(c.item());
        EXPECT_EQ(Tree().GetSelectedItem(), c.item());
        EXPECT_EQ(link.location, c.location);
        EXPECT_EQ(link.ne, c.ne);
        EXPECT_EQ(link.address.count, c.levels);
        EXPECT_EQ(link.user, c.user);
        ASSERT_FALSE(link.tabs.empty());
        EXPECT_EQ(link.tabs.back(), std::make_pair(c.tabs, kKeepRightView));
        EXPECT_EQ(link.source, kViewLocationTree);
        EXPECT_EQ(link.active, view.get()) << "the tree becomes the view the frame's commands go to";
    }

    // Clicking the selected item again reports it again, without tabs, and
    // asks for an immediate refresh.
    link.ClearRecord();
    link.location = 0;
    Choose(ByText("Zulu"));
    EXPECT_EQ(link.ne, 14u);
    EXPECT_TRUE(link.tabs.empty());
    EXPECT_GE(link.refreshes, 1);
}

TEST_F(GroupViewTest, TheSelectedNeGetsItsShelvesAndAShelfIsReportedWithItsAddress)
{
    Open();
    Choose(ByText("Bravo"));
    EXPECT_EQ(Tree().GetChildItem(ByText("Bravo")), 0u) << "a model with one child position has no shelves";

    const Item rack = ByText("Rack");
    Choose(rack);
    std::vector<std::string> shelves;
    for (Item s = Tree().GetChildItem(rack); s != 0; s = Tree().GetNextSiblingItem(s))
        shelves.push_back(Tree().GetItemText(s) + " " + std::to_string(Tree().GetItemImage(s)));
    EXPECT_EQ(shelves, (std::vector<std::string>{"shelf:1 56", "shelf:2 56"})) << "the empty third position has none";

    Tree().Expand(rack, true);
    ui::ProcessEvents(5);
    link.ClearRecord();
    Choose(ByText("shelf:2"));
    EXPECT_EQ(link.ne, 13u);
    EXPECT_EQ(link.location, 3u);
    EXPECT_EQ(link.address.count, 2);
    EXPECT_EQ(link.address.shelf, 2);
    EXPECT_EQ(link.tabs.back().first, kSelShelf);
}

TEST_F(GroupViewTest, KeysReportTheSelectionOnlyWhileThePointerRestsOnAnItem)
{
    Open();
    Choose(ByText("North"));
    Tree().Expand(ByText("North"), true);
    // Pointer over another item: the new selection counts.
    ui::test::PointAt(Tree(), ByText("South"));
    ui::test::PressKey(Tree(), "Down");
    EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "NEs");
    EXPECT_EQ(link.tabs.back().first, kSelNeFolder);
    EXPECT_EQ(link.location, 1u);
    // Pointer over no item: no selection is reported.
    ui::test::PointAt(Tree(), 0);
    ui::test::PressKey(Tree(), "Down");
    EXPECT_EQ(link.location, 0u);
    EXPECT_EQ(link.ne, 0u);
    EXPECT_EQ(link.tabs.back(), std::make_pair(static_cast<int>(kSelLocation), kKeepRightView));
}

TEST_F(GroupViewTest, TheTreeFollowsASelectionMadeByAnotherViewWithoutReportingIt)
{
    Open();
    Choose(ByText("North"));
    link.ClearRecord();
    link.source = kViewMap;
    link.location = 2;
    link.ne = 11;
    link.address = EntityAddress{1, 1, 0, 0, 0, 0};
    link.user = "viewer";
    Refresh();
    EXPECT_EQ(Tree().GetSelectedItem(), ByText("Alpha"));
    EXPECT_TRUE(link.tabs.empty()) << "a selection the tree follows is not reported back";
    EXPECT_EQ(link.source, kViewMap);
    EXPECT_EQ(view->GetNeId(), 11);
    EXPECT_EQ(view->GetLocationId(), 2);
    EXPECT_EQ(view->GetUserName(), "viewer");

    link.ne = 999; // an NE the tree does not hold
    Refresh();
    EXPECT_EQ(Tree().GetSelectedItem(), 0u);

    // The person's next click counts, not the item the tree picked itself.
    link.ne = 12;
    Refresh();
    Choose(ByText("South"));
    EXPECT_EQ(link.location, 3u);
    EXPECT_EQ(link.ne, 0u);
}

TEST_F(GroupViewTest, ARebuildKeepsTheSelectionAsCloseAsTheTreeAllows)
{
    Open();
    struct Case {
        std::string chosen;
        std::string after;
    };
    const Case cases[] = {
        {"shelf:1", "Rack"},     // a shelf: its NE
        {"viewer", "Members"},   // a member: its folder
        {"Harbour", "Harbour"},  // anything else: itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        if (c.chosen == "shelf:1") {
            Choose(ByText("Rack"));
            Tree().Expand(ByText("Rack"), true);
        }
        Choose(ByText(c.chosen));
        Rebuild();
        EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), c.after);
        EXPECT_EQ(link.source, kViewLocationTree);
    }
    // The parent takes over when the item is gone.
    Choose(ByText("Alpha"));
    ASSERT_EQ(app.DeleteNe(11), 0);
    Rebuild();
    EXPECT_EQ(Tree().GetSelectedItem(), Folder("Harbour", 0));
    EXPECT_EQ(link.location, 2u);
    EXPECT_EQ(link.ne, 0u);

    // Without automatic selection nothing is selected afterwards.
    app.MutableSettings().autoSelIfLocChange = 0;
    Choose(ByText("South"));
    link.location = 77;
    Rebuild();
    EXPECT_EQ(Tree().GetSelectedItem(), 0u);
    EXPECT_EQ(link.location, 77u) << "and nothing is reported";
}

TEST_F(GroupViewTest, ChangedNamesAreRelabelledWithoutARebuild)
{
    Open();
    const Item north = ByText("North");
    const Item alpha = ByText("Alpha");
    (void)app.FindLocation(1)->SetName("Nord");
    app.FindNe(11)->SetName("Alpha-1");
    app.locationDataChanged = 1;
    app.neDataChanged = 1;
    Refresh();
    EXPECT_EQ(Tree().GetItemText(north), "Nord");
    EXPECT_EQ(Tree().GetItemText(alpha), "Alpha-1");
}

// ---- states, blinking, colours and tips ---------------------------------------------------

TEST_F(GroupViewTest, LocationsShowTheWorstSeverityBelowThemAndFlashAtTheFlashSeverity)
{
    Open();
    CNeRecord* alpha = app.FindNe(11);
    alpha->root.SetSeverity(2); // major, two levels down
    CNeRecord* zulu = app.FindNe(14);
    zulu->root.SetSeverity(4);  // warning, on the root
    CNeRecord* rack = app.FindNe(13);
    rack->root.SetSeverity(1);
    rack->state = 1;            // planned only: does not count

    Tree().EnsureVisible(ByText("Alpha"));
    Tree().EnsureVisible(ByText("Zulu"));
    link.blink = true; // states are computed in the "on" half
    Refresh();
    EXPECT_EQ(LocationImages(), (std::vector<int>{43, 43, 43, 41}));
    link.blink = false;
    Refresh();
    EXPECT_EQ(LocationImages(), (std::vector<int>{43, 43, 43, 41})) << "the stored states are drawn in the other half";

    // Flashing from major up: the "on" half shows the quiet pictures.
    app.MutableSettings().flash = {2, 0};
    link.blink = true;
    Refresh();
    EXPECT_EQ(LocationImages(), (std::vector<int>{41, 41, 41, 41}));
    EXPECT_EQ(Tree().GetItemImage(ByText("Alpha")), ViewFrameFake::kFlashIcon);
    EXPECT_EQ(Tree().GetItemImage(ByText("Zulu")), ViewFrameFake::kNeIcon) << "a warning does not flash";
    link.blink = false;
    Refresh();
    EXPECT_EQ(LocationImages(), (std::vector<int>{43, 43, 43, 41}));
    EXPECT_EQ(Tree().GetItemImage(ByText("Alpha")), ViewFrameFake::kNeIcon);
}

// The sums are kept between refreshes and redone only when an NE's state
// changed: each change below comes with no change flag of the store, as an
// alarm applied to an NE's nodes does, and must still reach its locations.
TEST_F(GroupViewTest, EachLaterStateChangeOfOneNeReachesItsLocationsAndTheRoot)
{
    Open();
    CNeRecord* alpha = app.FindNe(11);
    link.blink = true;
    Refresh();
    const std::vector<int> quiet = LocationImages();

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<int> expected;
    };
    const Step steps[] = {
        {"major raised two levels down", [&] { alpha->root.SetSeverity(2); }, {43, 43, 43, quiet[3]}},
        {"nothing changed", [] {}, {43, 43, 43, quiet[3]}},
        {"the NE left operation", [&] { alpha->state = 1; }, quiet},
        {"back in operation", [&] { alpha->state = 0; }, {43, 43, 43, quiet[3]}},
        {"cleared", [&] { alpha->root.SetSeverity(0); }, quiet},
    };
    for (const Step& step : steps) {
        step.change();
        Refresh();
        EXPECT_EQ(LocationImages(), step.expected) << step.what;
    }
}

// The refresh finds each NE of the tree by walking the store's NEs in step
// with the tree's: NEs of the store the tree does not show, and NEs of the
// tree the store no longer holds, lie between them and must not put the
// walk out of step for the NEs after them.
TEST_F(GroupViewTest, StatesReachTheLocationsWhateverNesOfTheStoreLieBetweenTheTreesNes)
{
    Open();
    CNeRecord* rack = app.FindNe(13);
    CNeRecord* zulu = app.FindNe(14);
    link.blink = true;
    Refresh();
    const std::vector<int> quiet = LocationImages();
    // A change the tree is not told of: the store's flags are left down.
    const auto unannounced = [&] {
        app.locationTreeChanged = 0;
        app.locationDataChanged = 0;
        app.neDataChanged = 0;
    };

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<int> expected;
    };
    const Step steps[] = {
        {"the last NE raised", [&] { zulu->root.SetSeverity(2); }, {43, quiet[1], quiet[2], quiet[3]}},
        {"two NEs the tree does not show, ahead of all of them",
         [&] {
             AddNe(5, "Early", 3)->root.SetSeverity(1);
             AddNe(6, "Earlier", 1)->root.SetSeverity(1);
             unannounced();
         },
         {43, quiet[1], quiet[2], quiet[3]}},
        {"an NE of the tree gone from the store",
         [&] {
             ASSERT_EQ(app.DeleteNe(12), 0);
             unannounced();
         },
         {43, quiet[1], quiet[2], quiet[3]}},
        {"the NE after the gone one raised",
         [&] {
             rack->state = 0;
             rack->root.SetSeverity(1);
         },
         {42, quiet[1], quiet[2], 42}},
        {"the first NE of the tree raised", [&] { app.FindNe(11)->root.SetSeverity(3); }, {42, 44, 44, 42}},
    };
    for (const Step& step : steps) {
        step.change();
        Refresh();
        EXPECT_EQ(LocationImages(), step.expected) << step.what;
    }
}

TEST_F(GroupViewTest, ServiceAffectingAlarmsFlashByTheNodesOwnServiceEffect)
{
    Open();
    CNeRecord* bravo = app.FindNe(12);
    bravo->root.SetSeverity(3);
    bravo->root.SetServiceEffect(1);
    app.MutableSettings().flash = {0, 1};
    Tree().EnsureVisible(ByText("Bravo"));
    link.blink = true;
    Refresh();
    EXPECT_EQ(Tree().GetItemImage(ByText("North")), 41);
    EXPECT_EQ(Tree().GetItemImage(ByText("Bravo")), ViewFrameFake::kFlashIcon);
    link.blink = false;
    Refresh();
    EXPECT_EQ(Tree().GetItemImage(ByText("North")), 44);
}

TEST_F(GroupViewTest, ItemsAreDrawnInTheFramesColoursAndNesTellTheirAddress)
{
    Open();
    Choose(ByText("Bravo"));
    struct Case {
        std::string item;
        ui::Color text;
        ui::Color back;
    };
    const Case cases[] = {
        {"Bravo", ViewFrameFake::kNeText, ViewFrameFake::kSelectedBack},
        {"Alpha", ViewFrameFake::kNeText, 0xFFFFFF},
        {"North", 0x000100 * 41, 0xFFFFFF},
        {"Members", 0x000100 * 47, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const Item item = ByText(c.item);
        ui::NotifyInfo n;
        n.idFrom = IDC_GROUP_TREE;
        n.code = ui::NM_CUSTOMDRAW;
        n.drawStage = ui::CDDS_ITEMPREPAINT;
        n.treeItem = item;
        n.param = Tree().GetItemData(item);
        n.itemState = item == Tree().GetSelectedItem() ? ui::CDIS_SELECTED : 0;
        view->SendNotify(n);
        EXPECT_EQ(n.textColor, c.text);
        EXPECT_EQ(n.textBkColor, c.back);
    }
    // On screen: the selected NE's row in the selection colour.
    Tree().Invalidate();
    ui::ProcessEvents(20);
    const ui::Image shot = Tree().Grab();
    const ui::Rect label = Tree().GetItemRect(ByText("Bravo"), true);
    EXPECT_EQ(shot.Pixel(label.right - 2, label.top + 1), ViewFrameFake::kSelectedBack);
    ui::test::SaveWindowPng(*view, test::PicturePath("group-view.png"));

    EXPECT_EQ(Hover("Alpha"), "10.0.0.11");
    EXPECT_EQ(Hover("North"), "");
}

// ---- context menus and double clicks --------------------------------------------------

TEST_F(GroupViewTest, EachKindOfItemHasItsContextMenu)
{
    Open();
    Choose(ByText("Rack"));
    const struct {
        std::string item;
        int position;
    } cases[] = {
        {"", kMenuGroupDummy},          {"Acme", kMenuRootGroup}, {"North", kMenuGroup},
        {"NEs", kMenuGroupNes},         {"Members", kMenuGroupMembers},
        {"Bravo", kMenuGroupNe},        {"viewer", kMenuGroupMember},
        {"shelf:1", -1}, // the shelf's own model's menu
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(view->ContextMenuPosition(c.item.empty() ? 0 : ByText(c.item)), c.position);
    }
    // A shelf whose equipment is not known pops up the shelf menu.
    SetEntityType(app.FindNe(13), MakeEntityIndex(1, 1, 0, 0, 0), kTypeUnknown, 20);
    EXPECT_EQ(view->ContextMenuPosition(ByText("shelf:1")), kMenuShelf);

    // The right click pops that submenu of the frame's context menu up.
    app.SetModelMenuId(IDR_CONTEXT_NE);
    std::vector<int> shown; // the first command of each menu popped up
    ui::SetPopupMenuAnswerer([&shown](const ui::Menu& menu) {
        shown.push_back(menu.GetItemCount() > 0 ? menu.GetItemCommand(0) : 0);
        return 0;
    });
    // On empty space: nothing stays selected, and that is reported.
    Choose(ByText("North"));
    Choose(0, /*right=*/true);
    EXPECT_EQ(Tree().GetSelectedItem(), 0u);
    EXPECT_EQ(link.location, 0u);
    // On an item: it is selected and reported.
    Choose(ByText("viewer"), /*right=*/true);
    EXPECT_EQ(Tree().GetSelectedItem(), ByText("viewer"));
    EXPECT_EQ(link.user, "viewer");
    Choose(ByText("shelf:2"), /*right=*/true); // its shelf model's menu class is the shelf menu's place
    EXPECT_EQ(shown, (std::vector<int>{ID_ACCOUNT_MANAGEMENT, ID_SHOW_MEMBER, ID_NE_ACTIVE_ALARM}));
}

TEST_F(GroupViewTest, DoubleClickOrEnterOpensTheNeOrMemberThroughTheFrame)
{
    Open();
    const struct {
        std::string item;
        std::vector<int> commands;
    } cases[] = {
        {"Bravo", {ID_SHOW_NE}},
        {"viewer", {ID_SHOW_MEMBER}},
        {"North", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        frame.commands.clear();
        Tree().EnsureVisible(ByText(c.item));
        ui::test::ClickTreeItem(Tree(), ByText(c.item), false, /*dbl=*/true);
        ui::ProcessEvents(20);
        EXPECT_EQ(frame.commands, c.commands);
    }
    frame.commands.clear();
    Tree().EnsureVisible(ByText("Zulu"));
    ui::test::PointAt(Tree(), ByText("Zulu"));
    ui::test::PressKey(Tree(), "Return");
    ui::ProcessEvents(20);
    EXPECT_EQ(frame.commands, std::vector<int>{ID_SHOW_NE}) << "Enter opens the item under the pointer";

    // Delete NE runs the frame's own command, then keeps the current view.
    link.ClearRecord();
    EXPECT_TRUE(view->HasCommandHandler(ID_DELETE_NE));
    ASSERT_TRUE(view->RouteCommand(ID_DELETE_NE, ui::CMD_MENU));
    EXPECT_EQ(link.deletes, 1);
    EXPECT_EQ(link.tabs, (std::vector<std::pair<int, int>>{{kSelLocation, kKeepRightView}}));
}

TEST_F(GroupViewTest, DeleteNeIsOfferedOnlyWhereTheFrameCanDelete)
{
    link.canDelete = false;
    Open();
    EXPECT_FALSE(view->HasCommandHandler(ID_DELETE_NE)) << "a command that would do nothing is not offered";
    EXPECT_TRUE(view->HasCommandHandler(ID_EDIT_FIND));
    EXPECT_TRUE(view->HasCommandHandler(ID_EXPORT));
}

// ---- search ----------------------------------------------------------------------------

// Runs a search, answering the message box it may show; the message's text
// (empty when none showed).
bool Search(test::ModalRouter& router, CGroupView& view, std::string& message)
{
    message.clear();
    router.OnOpen(IDD_MESSAGE_BOX, [&message](ui::Dialog& d) {
        message = d.GetDlgItemText(IDC_INFO_TEXT);
        ui::test::PressKey(d, "Return");
    });
    const bool found = view.FindNext();
    router.Drop(IDD_MESSAGE_BOX);
    return found;
}

TEST_F(GroupViewTest, SearchFindsByKindNameAndCaseAfterTheStartItem)
{
    Open();
    struct Case {
        std::string text;
        std::uint8_t kind;
        int whole;
        int matchCase;
        std::string found; // empty: "Data not found"
    };
    const Case cases[] = {
        {"har", GroupSearch::kLocation, 0, 0, "Harbour"},
        {"har", GroupSearch::kNe, 0, 0, ""},
        {"alpha", GroupSearch::kNe, 1, 0, "Alpha"},
        {"alph", GroupSearch::kNe, 1, 0, ""},
        {"ALPHA", GroupSearch::kNe, 0, 1, ""},
        {"Alpha", GroupSearch::kAll, 1, 1, "Alpha"},
        {"a", GroupSearch::kMember, 0, 0, "admin"},
        {"ou", GroupSearch::kAll, 0, 0, "Harbour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GroupSearch s;
        s.text = c.text;
        s.kind = c.kind;
        s.wholeName = c.whole;
        s.caseSensitive = c.matchCase;
        s.fromBeginning = 1;
        view->SetSearch(s);
        std::string message;
        const bool found = Search(router, *view, message);
        EXPECT_EQ(found, !c.found.empty());
        if (found) {
            EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), c.found);
            EXPECT_EQ(Tree().HitTestCursor(), Tree().GetSelectedItem()) << "the pointer goes to the item found";
        } else {
            EXPECT_EQ(message, "Data not found");
        }
    }
    EXPECT_EQ(link.location, 2u) << "the last item found was reported";

    // From the selected item on: the start item itself is skipped.
    GroupSearch s;
    s.text = "harbour";
    s.kind = GroupSearch::kLocation;
    s.fromBeginning = 1;
    view->SetSearch(s);
    std::string message;
    ASSERT_TRUE(Search(router, *view, message));
    EXPECT_EQ(message, "");
    s.fromBeginning = 0;
    view->SetSearch(s);
    EXPECT_FALSE(Search(router, *view, message));
    EXPECT_EQ(message, "Data not found");
}

TEST_F(GroupViewTest, F3BeforeAnySearchOpensTheDialogAndThenGoesOnFromTheSelection)
{
    Open();
    ASSERT_EQ(view->IsFirstSearchPending(), 1);
    int kindShown = -1;
    router.OnOpen(IDD_GROUP_SEARCH, [&kindShown](ui::Dialog& d) {
        kindShown = d.IsDlgButtonChecked(IDC_SEARCH_ALL);
        ui::test::Type(d, IDC_SEARCH_TEXT, "a");
        d.CheckRadioButton(IDC_SEARCH_LOCATION, IDC_SEARCH_ALL, IDC_SEARCH_NE);
        ui::test::Click(d, ui::IDOK);
    });
    ASSERT_TRUE(view->RouteCommand(ID_FIND_NEXT, ui::CMD_ACCELERATOR));
    EXPECT_EQ(kindShown, 1) << "all kinds at first";
    EXPECT_EQ(view->IsFirstSearchPending(), 0);
    EXPECT_EQ(view->GetSearch().kind, GroupSearch::kNe);
    EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "Bravo");
    // F3 again: the next NE with an "a" after the one found.
    ASSERT_TRUE(view->RouteCommand(ID_FIND_NEXT, ui::CMD_ACCELERATOR));
    EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "Alpha");
    EXPECT_EQ(view->GetSearch().fromBeginning, 0);
    ASSERT_TRUE(view->RouteCommand(ID_FIND_NEXT, ui::CMD_ACCELERATOR));
    EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "Rack");

    // The dialog takes a kind out of range as all kinds.
    CGroupSearchDlg dlg;
    dlg.search.kind = 9;
    dlg.search.text = "South";
    std::string textShown;
    router.OnOpen(IDD_GROUP_SEARCH, [&](ui::Dialog& d) {
        kindShown = d.IsDlgButtonChecked(IDC_SEARCH_ALL);
        textShown = d.GetDlgItemText(IDC_SEARCH_TEXT);
        ui::test::Click(d, ui::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(kindShown, 1);
    EXPECT_EQ(textShown, "South");
    EXPECT_EQ(dlg.search.kind, GroupSearch::kAll);
}

// ---- text export -----------------------------------------------------------------------

TEST_F(GroupViewTest, ExportWritesTheChosenFileAndOffersItAgain)
{
    Open();
    test::TempDir dir;
    const std::string path = dir.File("tree.txt");
    std::vector<std::string> offered;
    ui::SetFileDialogAnswerer([&](const ui::FileDialogRequest& r) -> std::optional<std::string> {
        offered.push_back(r.fileName);
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.defaultExtension, "txt");
        return path;
    });
    ASSERT_TRUE(view->RouteCommand(ID_EXPORT, ui::CMD_MENU));
    EXPECT_EQ(test::ReadFile(path), view->DumpText());
    test::WriteFile(path, "old text that is longer than the tree's own text, to be replaced whole " +
                              std::string(1000, 'x'));
    ASSERT_TRUE(view->RouteCommand(ID_EXPORT, ui::CMD_MENU));
    EXPECT_EQ(test::ReadFile(path), view->DumpText()) << "the file is replaced";
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1], path) << "the last file of this run is offered";
    EXPECT_FALSE(view->ExportTo(dir.File("no/such/folder/tree.txt")));
}

TEST_F(GroupViewTest, ExportIsAsLongAsTheTreeAndStopsAtTheDeepestIndentation)
{
    // A chain of 260 nested locations, and in the 250th as many members as
    // make the text run past two megabytes.
    constexpr std::uint32_t kDepth = 260;
    constexpr int kMembers = 8000;
    for (std::uint32_t i = 1; i <= kDepth; ++i)
        AddLocation(100 + i, i == 1 ? 0 : 100 + i - 1, ("L" + std::to_string(i)).c_str());
    char name[16];
    for (int i = kMembers - 1; i >= 0; --i) { // the store keeps users by name: the last first is quickest
        std::snprintf(name, sizeof name, "u%05d", i);
        AddUser(name, 2, 100 + 250);
    }
    app.SetUserScope(0);
    Open();
    const std::string text = view->DumpText();
    EXPECT_GT(text.size(), 2097152u);
    int members = 0;
    std::size_t deepest = 0;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end - from);
        const std::size_t tabs = line.find_first_not_of('\t');
        deepest = std::max(deepest, tabs);
        if (line.compare(tabs, 6, "USR: u") == 0)
            ++members;
        from = end + 1;
    }
    EXPECT_EQ(members, kMembers) << "every member is written";
    EXPECT_EQ(deepest, 254u) << "items at depth 255 and deeper are left out";
    EXPECT_NE(text.find(std::string(254, '\t') + "LOC: L254\n"), std::string::npos);
    EXPECT_EQ(text.find("LOC: L255\n"), std::string::npos);

    test::TempDir dir;
    ASSERT_TRUE(view->ExportTo(dir.File("big.txt")));
    EXPECT_EQ(test::ReadFile(dir.File("big.txt")), text);
}

} // namespace
} // namespace ovram
