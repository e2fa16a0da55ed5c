// The tree control as its owners use it: clicks reported before the tree
// moves its selection, the right button leaving the selection alone, the
// owner's colours drawn, the pointer and hit tests, the items in display
// order, tips asked of the owner, and the program's own deletions unreported.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/ImageList.h"
#include "platform/TestDriver.h"

namespace ovram::ui {
namespace {

// The dialog and tree ids must match those used by TreePanel's constructor and Tree().
constexpr const char* kTreePanel = R"(
DIALOG 9450 160 160 "Tree panel"
  TREE 9451 "" 5 5 150 150 HASLINES
END
)";

constexpr Color kOwnerText = 0x0000C0;
constexpr Color kOwnerBack = 0x40E0F0;

// Plays the tree's owner: it logs notifications together with the selection at that moment, which
// lets a test prove what was reported before the tree moved.
class TreePanel : public Dialog {
public:
    TreePanel() : Dialog(9450) {}

    struct Note {
        int code;
        TreeView::Item item;
        TreeView::Item selectedThen; // the tree's selection when the note arrived
        int key;
    };
    // In order of arrival. Tests clear it just before the action they check, so that earlier
    // selections and set-up don't count.
    std::vector<Note> notes;
    TreeView::Item colouredItem = 0; // drawn in the owner's colours
    // Runs inside the click notification, so it may change the tree while the tree is still
    // handling the click.
    std::function<void(TreeView::Item)> onClick;
    std::string tip;

    // Returns copies, so a result stays valid after notes is cleared.
    std::vector<Note> Of(int code) const
    {
        std::vector<Note> out;
        std::copy_if(notes.begin(), notes.end(), std::back_inserter(out), [code](const Note& n) { return n.code == code; });
        return out;
    }
    // Dereferences the control directly, so the panel must have been created first.
    TreeView& Tree() const { return *Item<TreeView>(9451); }

protected:
    bool OnNotify(NotifyInfo& n, std::intptr_t& result) override
    {
        result = 0;
        // Answered without being logged, since every repaint would otherwise add notes.
        if (n.code == NM_CUSTOMDRAW) {
            // The zero test keeps a drawing notification that names no item from matching an unset
            // colouredItem.
            if (n.treeItem == colouredItem && colouredItem != 0) {
                n.textColor = kOwnerText;
                n.textBkColor = kOwnerBack;
            }
            return true;
        }
        // Fills in the text and then goes on to the log, so tests can count how often a tip was
        // asked for.
        if (n.code == TVN_GETINFOTIP)
            n.text = tip;
        // Logged before onClick runs, because the callback may delete the item or change the
        // selection.
        notes.push_back({n.code, n.treeItem, Tree().GetSelectedItem(), n.key});
        if (n.code == NM_CLICK && onClick)
            onClick(n.treeItem);
        return true;
    }
};

class TreeViewTest : public ::testing::Test {
protected:
    // Parsed once, ahead of the first panel, whose Create needs the template.
    static void SetUpTestSuite() { ASSERT_TRUE(Resources().Parse(kTreePanel)); }
    // Builds Company with East and West below it and Shop below East. Only Company is expanded, so
    // Shop starts out hidden.
    void SetUp() override
    {
        ASSERT_TRUE(panel.Create());
        panel.Show(true);
        ProcessEvents(10);
        tree = &panel.Tree();
        root = tree->InsertItem("Company", TreeView::kRoot, 1);
        east = tree->InsertItem("East", root, 2);
        west = tree->InsertItem("West", root, 3);
        shop = tree->InsertItem("Shop", east, 4);
        tree->Expand(root, true);
        ProcessEvents(10);
        panel.notes.clear();
    }
    void TearDown() override { panel.DestroyWindow(); }

    TreePanel panel;
    TreeView* tree = nullptr;
    TreeView::Item root = 0, east = 0, west = 0, shop = 0;
};

TEST_F(TreeViewTest, LeftClickIsReportedBeforeTheSelectionMovesAndRightClickLeavesIt)
{
    tree->SelectItem(root);
    panel.notes.clear();

    test::ClickTreeItem(*tree, west);
    const auto clicks = panel.Of(NM_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, west) << "the click names the item under the pointer";
    EXPECT_EQ(clicks[0].selectedThen, root) << "the owner hears of the click before the tree moves";
    EXPECT_EQ(tree->GetSelectedItem(), west);
    ASSERT_EQ(panel.Of(TVN_SELCHANGED).size(), 1u);

    panel.notes.clear();
    test::ClickTreeItem(*tree, east, /*right=*/true);
    ASSERT_EQ(panel.Of(NM_RCLICK).size(), 1u);
    EXPECT_EQ(panel.Of(NM_RCLICK)[0].item, east);
    EXPECT_EQ(tree->GetSelectedItem(), west) << "the right button is the owner's to act on";
    EXPECT_TRUE(panel.Of(TVN_SELCHANGED).empty());

    panel.notes.clear();
    test::ClickTreeItem(*tree, 0, /*right=*/true);
    ASSERT_EQ(panel.Of(NM_RCLICK).size(), 1u);
    EXPECT_EQ(panel.Of(NM_RCLICK)[0].item, 0u) << "a click on empty space names no item";

    panel.notes.clear();
    test::ClickTreeItem(*tree, west, false, /*dbl=*/true);
    ASSERT_EQ(panel.Of(NM_DBLCLK).size(), 1u);
    EXPECT_EQ(panel.Of(NM_DBLCLK)[0].item, west);
}

TEST_F(TreeViewTest, AnOwnerThatRebuildsOnTheClickDoesNotCrashTheTree)
{
    // Owners select or rebuild while the click is reported; the tree then
    // goes on with what is left.
    panel.onClick = [this](TreeView::Item) {
        // Deletes the clicked item while its click is still being reported; the tree must not go
        // on to use that handle. Only "Again" is left, hence the count of 1.
        tree->DeleteAllItems();
        tree->InsertItem("Again", TreeView::kRoot, 9);
    };
    test::ClickTreeItem(*tree, west);
    EXPECT_EQ(tree->GetCount(), 1);
}

TEST_F(TreeViewTest, KeysAndEnterAreReportedWithTheirCodes)
{
    tree->SelectItem(root);
    tree->SetFocus();
    panel.notes.clear();
    test::PressKey(*tree, "Down");
    ASSERT_EQ(panel.Of(TVN_KEYDOWN).size(), 1u);
    EXPECT_EQ(panel.Of(TVN_KEYDOWN)[0].key, VK_DOWN);
    EXPECT_EQ(panel.Of(TVN_KEYDOWN)[0].selectedThen, root) << "reported before the tree moves";
    // Company is expanded, so Down from it lands on its first child.
    EXPECT_EQ(tree->GetSelectedItem(), east);
    test::PressKey(*tree, "Return");
    EXPECT_EQ(panel.Of(NM_RETURN).size(), 1u);
    test::PressKey(*tree, "F3");
    // Down and Return came before and may have left key notes too, so the last one is taken.
    EXPECT_EQ(panel.Of(TVN_KEYDOWN).back().key, VK_F1 + 2);
}

TEST_F(TreeViewTest, PointerAndHitTestsFindTheItemUnderIt)
{
    test::PointAt(*tree, west);
    EXPECT_EQ(tree->HitTestCursor(), west);
    const Rect label = tree->GetItemRect(west, true);
    // Checked first, because the middle of an empty rectangle would not lie on the item.
    ASSERT_FALSE(label.IsEmpty());
    EXPECT_EQ(tree->HitTest({(label.left + label.right) / 2, (label.top + label.bottom) / 2}), west);
    test::PointAt(*tree, 0);
    EXPECT_EQ(tree->HitTestCursor(), 0u);

    tree->MoveCursorTo(east);
    EXPECT_EQ(tree->HitTestCursor(), east);

    EXPECT_TRUE(tree->GetItemRect(shop, true).IsEmpty()) << "a child of a collapsed item is not shown";
    // Showing a hidden child has the side effect of expanding its parent.
    tree->EnsureVisible(shop);
    EXPECT_TRUE(tree->IsExpanded(east));
    EXPECT_FALSE(tree->GetItemRect(shop, true).IsEmpty());
}

TEST_F(TreeViewTest, VisibleItemsFollowDisplayOrderThroughExpandedItemsOnly)
{
    std::vector<TreeView::Item> shown;
    for (auto it = tree->GetFirstVisibleItem(); it != 0; it = tree->GetNextVisibleItem(it))
        shown.push_back(it);
    // Shop is missing while East is collapsed; once expanded, it comes right after East and before
    // West.
    EXPECT_EQ(shown, (std::vector<TreeView::Item>{root, east, west}));
    tree->Expand(east, true);
    shown.clear();
    for (auto it = tree->GetFirstVisibleItem(); it != 0; it = tree->GetNextVisibleItem(it))
        shown.push_back(it);
    EXPECT_EQ(shown, (std::vector<TreeView::Item>{root, east, shop, west}));
    EXPECT_GE(tree->GetVisibleCount(), 4);

    const int before = tree->GetItemHeight();
    // Set relative to the current height, so the check does not depend on the font in use.
    tree->SetItemHeight(before + 3);
    EXPECT_EQ(tree->GetItemHeight(), before + 3);
    ProcessEvents(10);
    EXPECT_EQ(tree->GetItemRect(east, false).Height(), before + 3);
}

TEST_F(TreeViewTest, OwnerColoursAndPicturesAreDrawn)
{
    ImageList images;
    images.Add(Image(16, 16, 0x0000FF));
    tree->SetImageList(&images);
    tree->SetItemImage(west, 0);
    EXPECT_EQ(tree->GetItemImage(west), 0);
    EXPECT_EQ(tree->GetItemImage(east), -1);
    panel.colouredItem = east;
    // The colours are asked for during drawing, so setting colouredItem shows nothing until a
    // repaint.
    tree->Invalidate();
    ProcessEvents(20);

    const Image shot = tree->Grab();
    const Rect eastLabel = tree->GetItemRect(east, true);
    const Rect westLabel = tree->GetItemRect(west, true);
    // Sampled near the label's top right corner, where the text's strokes are unlikely to reach.
    EXPECT_EQ(shot.Pixel(eastLabel.right - 2, eastLabel.top + 1), kOwnerBack) << "the owner's background";
    // Two pixels in from the label's left edge plus half of the 16-pixel picture, on the middle
    // row: with left at 40, x is 50.
    EXPECT_EQ(shot.Pixel(westLabel.left + 2 + 8, (westLabel.top + westLabel.bottom) / 2), 0x0000FFu)
        << "the item's picture from the image list";
    // The tree was given a pointer to a local list, so it is detached before the list is
    // destroyed.
    tree->SetImageList(nullptr);
}

// An item is one line, as a list's cell is: a control character of a
// peer's name shows as a blank; the text kept stays as it came.
TEST_F(TreeViewTest, ALabelShowsControlCharactersAsBlanks)
{
    // Sets the text, checks that it is kept unchanged, and returns a picture of the tree to
    // compare.
    const auto shot = [&](const char* text) {
        EXPECT_TRUE(tree->SetItemText(west, text));
        EXPECT_EQ(tree->GetItemText(west), text);
        return tree->Grab();
    };
    const auto same = [](const Image& a, const Image& b) {
        // Equal sizes are needed before the loops, which read both images at the same coordinates.
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return false;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y))
                    return false;
        return true;
    };
    const Image blanks = shot("a b c  d");
    // Without this, a tree that drew no text at all would pass the comparison below.
    ASSERT_FALSE(same(blanks, shot("a b c  e"))) << "the label's text is drawn";
    // Tab and escape give one blank each, CR and LF one each, hence the two blanks before d. The
    // literal is split because the hex escape would otherwise take in the c.
    EXPECT_TRUE(same(blanks, shot("a\tb\x1b" "c\r\nd")));
}

TEST_F(TreeViewTest, TipsAreAskedOfTheOwnerOverLabelsOnlyWhenOn)
{
    panel.tip = "10.0.0.1";
    EXPECT_EQ(test::HoverTreeTip(*tree, west), "");
    EXPECT_TRUE(panel.Of(TVN_GETINFOTIP).empty()) << "without tips switched on the owner is never asked";
    tree->EnableToolTips(true);
    EXPECT_EQ(test::HoverTreeTip(*tree, west), "10.0.0.1");
    ASSERT_EQ(panel.Of(TVN_GETINFOTIP).size(), 1u);
    EXPECT_EQ(panel.Of(TVN_GETINFOTIP)[0].item, west);
    EXPECT_EQ(test::HoverTreeTip(*tree, 0), "") << "over no item there is no tip";
    // Still one: hovering over empty space did not ask the owner.
    EXPECT_EQ(panel.Of(TVN_GETINFOTIP).size(), 1u);
}

TEST_F(TreeViewTest, TheProgramsOwnDeletionsAreNotReportedAsSelections)
{
    tree->SelectItem(west);
    // Drops the note that selecting West may have left. West stays selected, so deleting it forces
    // the selection to change.
    panel.notes.clear();
    EXPECT_TRUE(tree->DeleteItem(west));
    tree->DeleteAllItems();
    EXPECT_TRUE(panel.Of(TVN_SELCHANGED).empty());
    EXPECT_EQ(tree->GetSelectedItem(), 0u);
    EXPECT_EQ(tree->GetCount(), 0);
}

} // namespace
} // namespace ovram::ui
