// The status item pages: their rows come from the item string in order, the
// owner writes and clears the values by row, a page lies on the rectangle
// given with its list filling it, and the commands of a page's menu reach
// the owning dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/StatusItemPages.h"
#include "kit/KTabDialog.h"
#include "platform/TestDriver.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/Trunk.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/support/MenuAnswers.h"

namespace ovram {
namespace {

// A tabbed owner with an area for its pages, as the status dialogs have.
constexpr int kOwnerIdd = 9950;
// This number and the one above are repeated as plain digits in the template text below, which
// cannot use the constants; change them in both places.
constexpr int kOwnerArea = 9952;
constexpr const char* kTemplates = R"(
DIALOG 9950 320 200 "Status Owner"
  TAB 9951 "" 7 7 306 14
  STATIC 9952 "" 7 21 306 150
  BUTTON IDCANCEL "Close" 263 178 50 14
END
)";

class COwnerDlg : public CKTabDialog {
public:
    COwnerDlg() : CKTabDialog(kOwnerIdd)
    {
        SetContract(kChecksNothingAtOpen);
        // Counting the command lets a test see that a Refresh picked on a page arrived at the
        // owner, and how often.
        OnCommandId(ID_REFRESH, [this] { ++refreshes; });
    }
    CSfpInformationPage sfp;
    CStatusItemListPage items;
    CLinkAggregationGroupStatusPage lacp;
    int refreshes = 0;
    ui::Rect area;

protected:
    bool OnInitDialog() override
    {
        // The base class sets up first; if it fails, no page is added and the failure is passed
        // on.
        if (!CKTabDialog::OnInitDialog())
            return false;
        sfp.SetItemStringId(IDS_ITEMS_SFP_INFORMATION);
        // items keeps its item id 0: no rows.
        AddPage(IDD_SFP_INFORMATION_PAGE, &sfp, "Port 1");
        AddPage(IDD_STATUS_ITEM_LIST_PAGE, &items, "Bridge");
        AddPage(IDD_LINK_AGGREGATION_GROUP_STATUS_PAGE, &lacp, "Port 2");
        // Taken in the owner's coordinates and kept in a member, so the test can later compare it
        // with where each page lies in its parent.
        area = GetDlgItem(kOwnerArea)->GetRectInParent();
        for (CStatusItemPageBase* page : std::initializer_list<CStatusItemPageBase*>{&sfp, &items, &lacp})
            page->MoveToRect(area);
        return true;
    }
};

// Reads one column of a page's list, one text per row. A row with too few cells gives an empty
// text, so the result has as many entries as the list has rows and a missing value reads like a
// cleared one.
std::vector<std::string> Column(const ui::Dialog& page, int column)
{
    std::vector<std::string> texts;
    for (const auto& row : ui::test::ListCells(page, IDC_LIST))
        texts.push_back(column < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(column)] : "");
    return texts;
}

// An empty string gives no items at all, but otherwise every bar separates two items, even empty
// ones: "a||b|" has three bars and so gives four pieces, the last one empty. Dropping empty pieces
// would shift the row numbers by which the owner writes its values.
TEST(StatusItemPages, SplitKeepsTheItemsInOrder)
{
    const struct {
        const char* items;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {}},
        {"Identifier", {"Identifier"}},
        {"Br, Nominal(100Mbps)|Vendor OUI", {"Br, Nominal(100Mbps)", "Vendor OUI"}},
        {"a||b|", {"a", "", "b", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitStatusItems(c.items), c.pieces) << c.items;
}

class StatusItemPagesOnOwner : public ::testing::Test {
protected:
    // The owner's template must be known before the dialog is opened by its id.
    void SetUp() override { test::ParseTemplates(kTemplates); }
    // The menu answerer is set outside the fixture, so it is taken away here and cannot answer for
    // a later test.
    void TearDown() override { ui::SetPopupMenuAnswerer({}); }
    test::BaseHostFixture host;
    test::ModalRouter router;
};

TEST_F(StatusItemPagesOnOwner, RowsFollowTheItemStringAndValuesAreWrittenAndClearedByRow)
{
    COwnerDlg dlg;
    router.On(kOwnerIdd, [&](ui::Dialog& d) {
        const std::vector<std::string> sfpItems = Column(dlg.sfp, 0);
        ASSERT_EQ(sfpItems.size(), 20u);
        EXPECT_EQ(sfpItems.front(), "Identifier");
        EXPECT_EQ(sfpItems[9], "Br, Nominal(100Mbps)");
        EXPECT_EQ(sfpItems.back(), "Laser Wave Length");
        EXPECT_EQ(dlg.items.GetItemCount(), 0) << "item id 0 gives no rows";
        const std::vector<std::string> lacpItems = Column(dlg.lacp, 0);
        // The owner gave this page no item string, so its 13 rows come from the page itself.
        ASSERT_EQ(lacpItems.size(), 13u) << "the LACP page always names the actor's and partner's fields";
        EXPECT_EQ(lacpItems[6], "Actor Operation State");

        dlg.sfp.SetValue(0, "SFP");
        dlg.sfp.SetValue(19, "1310 nm");
        // Valid rows run from 0 to 19, so 20 and -1 lie just outside at either end. Both writes
        // must be ignored, without a new row or a crash.
        dlg.sfp.SetValue(20, "past the last row");
        dlg.sfp.SetValue(-1, "before the first");
        EXPECT_EQ(Column(dlg.sfp, 1)[0], "SFP");
        EXPECT_EQ(Column(dlg.sfp, 1)[19], "1310 nm");
        EXPECT_EQ(dlg.sfp.GetItemCount(), 20) << "values never add rows";
        dlg.sfp.ClearValues();
        EXPECT_EQ(Column(dlg.sfp, 1), std::vector<std::string>(20, ""));
        EXPECT_EQ(Column(dlg.sfp, 0), sfpItems) << "clearing keeps the items";

        // An item string set later rebuilds the rows.
        dlg.items.SetItemStringId(IDS_ITEMS_LACP_STATUS);
        EXPECT_EQ(dlg.items.GetItemCount(), 13);

        // The pages lie on the owner's area, each list filling its page.
        for (CStatusItemPageBase* page :
             std::initializer_list<CStatusItemPageBase*>{&dlg.sfp, &dlg.items, &dlg.lacp}) {
            EXPECT_EQ(page->GetRectInParent(), dlg.area);
            // The list's rectangle is relative to its page and so begins at 0, 0, whereas the
            // page's is relative to the owner.
            EXPECT_EQ(page->List()->GetRectInParent(), (ui::Rect{0, 0, dlg.area.Width(), dlg.area.Height()}));
        }
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("status-item-pages.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(StatusItemPagesOnOwner, APagesMenuOffersItsCommandsAndTheyReachTheOwner)
{
    const struct {
        const char* what;
        int page; // 0 SFP, 1 items, 2 LACP
        std::vector<int> offered;
    } cases[] = {
        {"SFP: Export, Close", 0, {ID_EXPORT, ID_CLOSE}},
        {"status items: Refresh, Export, Close", 1, {ID_REFRESH, ID_EXPORT, ID_CLOSE}},
        {"LACP: Refresh, Export, Close", 2, {ID_REFRESH, ID_EXPORT, ID_CLOSE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        COwnerDlg dlg;
        test::OfferedMenu offered;
        bool closedByMenu = false;
        router.On(kOwnerIdd, [&](ui::Dialog&) {
            // The order has to match the page numbers in the table.
            CStatusItemPageBase* pages[] = {&dlg.sfp, &dlg.items, &dlg.lacp};
            CStatusItemPageBase& page = *pages[c.page];
            // The menu is opened by a click on a row, and the status items page has none until it
            // gets an item string. Which items they are makes no difference here.
            page.SetItemStringId(IDS_ITEMS_LACP_STATUS);
            const bool refreshes = c.offered.front() == ID_REFRESH;
            // A page without Refresh is answered with 0, no command, so its menu is just recorded
            // and the count must stay 0.
            test::AnswerMenus(offered, refreshes ? ID_REFRESH : 0);
            ui::test::ClickCell(*page.List(), 0, 0, true);
            test::Pump(20);
            EXPECT_EQ(offered.enabled, c.offered);
            EXPECT_EQ(dlg.refreshes, refreshes ? 1 : 0) << "Refresh reaches the owner";
            // Close from the page's menu closes the owner.
            test::AnswerMenus(offered, ID_CLOSE);
            ui::test::ClickCell(*page.List(), 0, 0, true);
            test::Pump(20);
            // DoModal returns Cancel whether the menu or the line below closed the owner, so this
            // flag, read in between, is what tells the two apart.
            closedByMenu = dlg.IsEnded();
            if (!closedByMenu)
                dlg.EndDialog(ui::IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
        EXPECT_TRUE(closedByMenu);
    }
}

} // namespace
} // namespace ovram
