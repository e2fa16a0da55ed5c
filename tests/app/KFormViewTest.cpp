// The view and frame bases: commands of a view's controls go through the
// frame to its active view, the draw hook runs after the first show without
// a skin, a view's list sorts by that view, and the About view is white.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AboutView.h"
#include "kit/KFormView.h"
#include "kit/KFrameWnd.h"
#include "res/ids/Dialogs.h"
#include "tests/app/BaseFixture.h"

namespace ovram {
namespace {

using test::BaseHostFixture;
using ui::Color;

// These numbers are written out again inside kTemplates, because a raw string cannot use the
// constants; a change to one must be made in both places.
constexpr int kIddView = 9790;
constexpr int kViewList = 9791;
constexpr int kViewButton = 9792;

constexpr const char* kTemplates = R"(
DIALOG 9790 200 120 "" CHILD
  LIST 9791 "" 5 5 190 90 CHECKBOXES
  BUTTON 9792 "&Refresh" 145 100 50 14
END
)";

class Frame : public CKFrameWnd {
public:
    std::vector<int> ownCommands;

protected:
    // The base gets each command first, so the active view has its chance before the frame. Only
    // an id the base returns false for lands in ownCommands, and the command then counts as
    // handled either way.
    bool OnCommand(int id, int code) override
    {
        if (CKFrameWnd::OnCommand(id, code))
            return true;
        ownCommands.push_back(id);
        return true;
    }
};

class ListView : public CKFormView {
public:
    explicit ListView(bool reverse) : CKFormView(kIddView), reverse_(reverse) {}
    int refreshed = 0;
    int hooks = 0;
    int drawn = 0;
    int comparisons = 0;

    void OnDrawHook(ui::DeviceContext&) override { ++drawn; }
    int OnCommandHook(int, int) override { return ++hooks; }
    // Negating the base's result turns the order round: -1 becomes 1, while 0 stays 0. The count
    // shows which view a sort asked, which the row order alone would not prove.
    int CompareItems(std::intptr_t a, std::intptr_t b, unsigned key) override
    {
        ++comparisons;
        const int order = CKFormView::CompareItems(a, b, key);
        return reverse_ ? -order : order;
    }

protected:
    // The base runs first, then the columns are set before the rows go in. Each row's item data
    // starts equal to its index, so "port 2" carries 2.
    void OnInitialUpdate() override
    {
        CKFormView::OnInitialUpdate();
        SetListColumns("Port|Rate|State", kViewList);
        auto* list = Item<ui::ListView>(kViewList);
        for (int i = 0; i < 3; ++i) {
            list->InsertItem(i, "port " + std::to_string(i));
            list->SetItemData(i, i);
        }
        list->SetCheck(1, true);
        OnCommandId(kViewButton, [this] { ++refreshed; });
    }

private:
    bool reverse_;
};

class KFormViewTest : public ::testing::Test {
protected:
    // The template must be parsed before a test creates a view from it, and the frame must exist
    // because CreateView takes it as parent.
    void SetUp() override
    {
        test::ParseTemplates(kTemplates);
        ASSERT_TRUE(frame.Create("Ovram", 0, {640, 400}));
    }
    void TearDown() override { frame.DestroyWindow(); }

    // Members are built in this order and destroyed in reverse, so the host is there before the
    // frame and outlives it.
    BaseHostFixture host;
    Frame frame;
};

std::vector<std::string> FirstColumn(ui::Dialog& view)
{
    std::vector<std::string> out;
    for (const auto& row : ui::test::ListCells(view, kViewList))
        out.push_back(row.at(0));
    return out;
}

TEST_F(KFormViewTest, AViewsButtonReachesItsHandlerThroughTheFrame)
{
    ListView view(false);
    ASSERT_TRUE(view.CreateView(frame));
    EXPECT_EQ(frame.GetActiveView(), &view);
    ASSERT_TRUE(ui::test::Click(view, kViewButton));
    EXPECT_EQ(view.refreshed, 1);
    EXPECT_EQ(view.hooks, 1);
    // 4711 is no control of the template and has no handler in the view, so it falls through to
    // the frame's own list.
    ASSERT_TRUE(frame.SendCommand(4711, ui::CMD_MENU));
    EXPECT_EQ(frame.ownCommands, std::vector<int>{4711}) << "what no view handles stays the frame's";
    view.DestroyWindow();
}

TEST_F(KFormViewTest, TheDrawHookRunsAfterTheFirstShowWithoutASkin)
{
    ListView view(false);
    ASSERT_TRUE(view.CreateView(frame));
    frame.Show(true);
    view.Show(true);
    ASSERT_TRUE(test::WaitFirstShow(view));
    // Events are processed inside the condition, so drawing can go on while the test waits for the
    // hook's count to rise.
    EXPECT_TRUE(ovram::test::WaitFor([&] {
        ui::ProcessEvents(5);
        return view.drawn > 0;
    }));
    view.DestroyWindow();
}

TEST_F(KFormViewTest, AViewsListSortsByThatViewAndMovesOnlyTheLastArrow)
{
    ListView reversed(true);
    ListView active(false);
    // The view created first stays the active one, so the list clicked below belongs to a view
    // that is not active.
    ASSERT_TRUE(active.CreateView(frame));
    ASSERT_TRUE(reversed.CreateView(frame));
    EXPECT_EQ(frame.GetActiveView(), &active);
    frame.Show(true);
    reversed.Show(true);
    ASSERT_TRUE(test::WaitFirstShow(reversed));
    auto* list = reversed.Item<ui::ListView>(kViewList);
    // Cleared just before the click, so that any comparison counted afterwards comes from this
    // sort.
    active.comparisons = 0;
    ui::test::ClickHeader(*list, 1);
    EXPECT_EQ(FirstColumn(reversed), (std::vector<std::string>{"port 2", "port 1", "port 0"}));
    EXPECT_EQ(active.comparisons, 0) << "the frame's active view is not asked";
    // A second column: only the arrow of the last sort column goes.
    list->SetColumnImage(2, kImageSortMark, false);
    // Sorting moves from column 1 to column 0: column 1 loses its image (-1), while the mark set
    // by hand on column 2 must survive.
    ui::test::ClickHeader(*list, 0);
    EXPECT_EQ(list->GetColumnImage(1), -1);
    EXPECT_EQ(list->GetColumnImage(0), kImageSortUp);
    EXPECT_EQ(list->GetColumnImage(2), kImageSortMark);

    // The rows' check boxes are drawn whatever the list's id.
    ui::ProcessEvents(20);
    const ui::Image shot = list->Grab();
    const ui::Rect row = list->GetItemRect(0, 0);
    // Steps down past a one-pixel edge and the header, then centres a 16-pixel box in the row: a
    // height of 20 adds (20 - 16) / 2 = 2. The pixel tested lies 7 below that top.
    const int top = 1 + list->GetHeaderRect().Height() + row.top + (row.Height() - 16) / 2;
    EXPECT_EQ(shot.Pixel(1 + row.left + 4 + 2, top + 7), Color{0x808080});
    ui::test::SaveWindowPng(frame, test::PicturePath("view-list.png"));
    reversed.DestroyWindow();
    active.DestroyWindow();
}

TEST_F(KFormViewTest, TheAboutViewIsWhiteWhateverItsSizeAndShowsNoText)
{
    CAboutView about;
    ASSERT_TRUE(about.CreateView(frame));
    EXPECT_EQ(about.GetViewCode(), kViewAbout);
    frame.Show(true);
    about.Show(true);
    about.Move({0, 0, 500, 300});
    ASSERT_TRUE(test::WaitFirstShow(about));
    test::Pump(150);
    const ui::Image shot = about.Grab();
    // Samples every seventh pixel both ways, each comparison adding 0 or 1; a 500 by 300 image
    // gives 72 * 43 = 3096 samples.
    int notWhite = 0;
    for (int y = 0; y < shot.Height(); y += 7)
        for (int x = 0; x < shot.Width(); x += 7)
            notWhite += shot.Pixel(x, y) != 0xFFFFFF;
    EXPECT_EQ(notWhite, 0);
    EXPECT_FALSE(about.GetDlgItem(IDC_INFO_TEXT)->IsVisible());
    about.DestroyWindow();
}

} // namespace
} // namespace ovram
