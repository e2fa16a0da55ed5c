// One dialog driven end to end the way later dialog tests drive theirs: a
// template with an edit, a combo box, a custom-drawn report list, a tab with
// two pages, a timer and a modal question. The template is DemoDialog.rsc;
// its ids come from the header the build generates from it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/MessageBoxDlg.h"
#include "kit/MessageOps.h"
#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/app/DemoDialogIds.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

using namespace ui;

// The dialog under test. Its public fields are its results: name and kind are filled by UpdateData
// through DoDataExchange, rows by OnOK and ticks by OnTimer, so the test can read them once the
// window is gone. The two pages are members and live as long as the dialog, which lets the test
// ask which one is visible.
class DemoDlg : public Dialog {
public:
    DemoDlg() : Dialog(IDD_DEMO), general_(IDD_DEMO_GENERAL), clock_(IDD_DEMO_CLOCK) {}

    std::string name;
    int kind = 0;
    int ticks = 0;
    std::vector<std::string> rows;

    Dialog& General() { return general_; }
    Dialog& Clock() { return clock_; }

protected:
    bool OnInitDialog() override
    {
        Dialog::OnInitDialog();
        auto* combo = Item<ComboBox>(IDC_DEMO_KIND);
        for (const char* k : {"DSLAM 2", "DSLAM 4"})
            combo->AddString(k);
        combo->SetCurSel(0);
        auto* list = Item<ListView>(IDC_DEMO_LIST);
        list->InsertColumn(0, "Name", ListView::kLeft, 140);
        list->InsertColumn(1, "Kind", ListView::kLeft, 120);
        list->SetGridLines(true);
        // Pages lie below the tab strip.
        auto* tab = Item<TabControl>(IDC_DEMO_PAGES);
        const Rect strip = tab->GetRectInParent();
        int index = 0;
        // The index serves twice: it is the tab's position here and the value OnNotify compares
        // with, 0 for General and 1 for Clock. A change of the order here has to be made there
        // too. A page that cannot be created ends the set-up with false.
        for (Dialog* page : {&general_, &clock_}) {
            if (!page->Create(this, true))
                return false;
            const Rect size = page->GetClientRect();
            // The page keeps the size of its own client area and only its place is set, 7 in from
            // the strip's left and 7 below its bottom. With a strip whose left is 10 and bottom
            // 50, a page of 200 by 80 lands on 17, 57, 217, 137.
            page->Move({strip.left + 7, strip.bottom + 7, strip.left + 7 + size.Width(), strip.bottom + 7 + size.Height()});
            tab->InsertItem(-1, index == 0 ? "General" : "Clock", index);
            ++index;
        }
        tab->SetCurSel(0);
        // Shown explicitly, so the first page is up whether or not choosing a tab from code sends
        // TCN_SELCHANGE.
        general_.Show(true);
        OnCommandId(IDC_DEMO_ADD, [this] { Add(); });
        OnCommandId(IDC_DEMO_DELETE, [this] { Delete(); });
        SetTimer(1, 20);
        return true;
    }

    void OnTimer(int id) override
    {
        if (id != 1)
            return;
        ++ticks;
        SetDlgItemText(IDC_DEMO_STATUS, "Refreshed " + std::to_string(ticks) + " times");
    }

    bool OnNotify(NotifyInfo& n, std::intptr_t& result) override
    {
        if (n.idFrom == IDC_DEMO_PAGES && n.code == TCN_SELCHANGE) {
            // Both pages are set from the same index on each change, so the old page goes when the
            // new one comes.
            general_.Show(n.item == 0);
            clock_.Show(n.item == 1);
            return true;
        }
        if (n.idFrom == IDC_DEMO_LIST && n.code == NM_CUSTOMDRAW && n.drawStage == CDDS_SUBITEMPREPAINT) {
            // Rows alternate white and light green; selected rows keep the highlight.
            if (!(n.itemState & CDIS_SELECTED))
                n.textBkColor = n.item % 2 == 0 ? Rgb(255, 255, 255) : Rgb(128, 255, 128);
            // The colour is only left in n; CDRF_DODEFAULT lets the list draw the cell itself with
            // it. Row 1 gives 1 % 2 = 1 and so light green.
            result = CDRF_DODEFAULT;
            return true;
        }
        return false;
    }

    void DoDataExchange(DataExchange& dx) override
    {
        dx.Text(IDC_DEMO_NAME, name, 20);
        dx.ComboIndex(IDC_DEMO_KIND, kind);
    }

    void OnDestroy() override { KillTimer(1); }

    void OnOK() override
    {
        // Copies the controls into name and kind; when that fails the dialog stays open. The name
        // is whatever the edit holds at OK, which is why the test ends with NE-3, the last one
        // typed, and not with a row of the list.
        if (!UpdateData(true))
            return;
        rows.clear();
        // The cells are copied out before EndDialog, because the list control goes with the
        // window.
        auto* list = Item<ListView>(IDC_DEMO_LIST);
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(list->GetItemText(i, 0) + "/" + list->GetItemText(i, 1));
        EndDialog(IDOK);
    }

private:
    void Add()
    {
        if (!UpdateData(true))
            return;
        // Tested after UpdateData, since until then name still holds the text of the previous
        // exchange.
        if (name.empty()) {
            ShowErrorMessage(IDS_ERR_DATA_BLANK);
            return;
        }
        auto* list = Item<ListView>(IDC_DEMO_LIST);
        // InsertItem returns the row it made, and the second column is filled through that number.
        // The kind is a combo index; OnInitDialog selects entry 0, so there is a selection even if
        // the user never touches the combo box.
        const int row = list->InsertItem(list->GetItemCount(), name);
        list->SetItemText(row, 1, Item<ComboBox>(IDC_DEMO_KIND)->GetLBText(kind));
        list->SetItemData(row, row + 100);
    }

    void Delete()
    {
        auto* list = Item<ListView>(IDC_DEMO_LIST);
        const int row = list->GetFirstSelected();
        if (row < 0)
            return;
        if (AskMessage(IDS_ASK_DELETE, MB_YESNO | MB_DEFBUTTON2) == IDYES)
            list->DeleteItem(row);
    }

    Dialog general_;
    Dialog clock_;
};

TEST(DemoDialog, DrivenEndToEnd)
{
    std::string error;
    // The template has to be parsed before DoModal, which builds the window from it.
    ASSERT_TRUE(Resources().Parse(ovram::test::ReadFile(ovram::test::SourcePath("tests/app/DemoDialog.rsc")), &error))
        << error;
    DemoDlg dlg;
    ovram::test::ModalRouter router;
    std::string question;
    std::vector<std::string> errors;
    bool pagesSwapped = false;
    bool rowsShaded = false;
    router.OnOpen(IDD_DEMO, [&](Dialog& d) {
        auto& demo = static_cast<DemoDlg&>(d);
        // An empty name is refused in the message dialog (no dialog with a hint line is in front).
        router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& box) {
            errors.push_back(box.GetDlgItemText(IDC_INFO_TEXT));
            ui::test::Click(*box.Item<Button>(CMessageBoxDlg::kButtonIds[0]));
        });
        ASSERT_TRUE(ui::test::Click(d, IDC_DEMO_ADD));
        for (const auto& [name, kind] : std::vector<std::pair<const char*, int>>{{"NE-1", 0}, {"NE-2", 1}, {"NE-3", 1}}) {
            ASSERT_TRUE(ui::test::Type(d, IDC_DEMO_NAME, name));
            ASSERT_TRUE(ui::test::Choose(d, IDC_DEMO_KIND, kind));
            ASSERT_TRUE(ui::test::Click(d, IDC_DEMO_ADD));
        }
        EXPECT_EQ(ui::test::ListCells(d, IDC_DEMO_LIST),
                  (std::vector<std::vector<std::string>>{{"NE-1", "DSLAM 2"}, {"NE-2", "DSLAM 4"}, {"NE-3", "DSLAM 4"}}));
        // The second tab shows its page in place of the first.
        ASSERT_TRUE(ui::test::ChooseTab(d, IDC_DEMO_PAGES, 1));
        pagesSwapped = demo.Clock().IsVisible() && !demo.General().IsVisible();
        // The timer runs while the dialog is up.
        ASSERT_TRUE(ovram::test::WaitFor([&] {
            ProcessEvents(5);
            return demo.ticks >= 2;
        }));
        // Rows are drawn in the colours the dialog chose.
        auto* list = d.Item<ListView>(IDC_DEMO_LIST);
        const Image shot = list->Grab();
        const Rect header = list->GetHeaderRect();
        const Rect row1 = list->GetItemRect(1, 1);
        // Row 1 is odd and not selected, so its cells are light green. The pixel is taken 4 from
        // the right edge of the second column, away from the text, which is aligned left.
        rowsShaded = shot.Pixel(1 + row1.right - 4, 1 + header.Height() + row1.top + 2) == Rgb(128, 255, 128);
        EXPECT_TRUE(ui::test::SaveWindowPng(d, std::string(OVRAM_BINARY_DIR) + "/tests/demo-dialog.png"));
        // Deleting asks first; the question defaults to No, the test answers Yes.
        router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& box) {
            question = box.GetDlgItemText(IDC_INFO_TEXT);
            EXPECT_TRUE(box.GetDlgItem(IDC_MESSAGE_BUTTON2)->HasFocus()) << "No is the default";
            ui::test::Click(*box.Item<Button>(IDC_MESSAGE_BUTTON1));
        });
        // Row 0 is NE-1, so NE-2 and NE-3 are the rows OnOK finds afterwards.
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_DEMO_LIST, 0));
        ASSERT_TRUE(ui::test::Click(d, IDC_DEMO_DELETE));
        EXPECT_FALSE(ui::test::Click(d, 4711)) << "no such button";
        ASSERT_TRUE(ui::test::Click(d, IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(errors, std::vector<std::string>{"Data is blank"});
    EXPECT_EQ(question, "Are you sure to delete the data?");
    EXPECT_TRUE(pagesSwapped);
    EXPECT_TRUE(rowsShaded);
    EXPECT_EQ(dlg.rows, (std::vector<std::string>{"NE-2/DSLAM 4", "NE-3/DSLAM 4"}));
    EXPECT_EQ(dlg.name, "NE-3");
    EXPECT_EQ(dlg.kind, 1);
    // Nothing pending means that every handler was used: one opening of the demo dialog and two of
    // the message box.
    EXPECT_EQ(router.Pending(IDD_DEMO) + router.Pending(IDD_MESSAGE_BOX), 0u);
    EXPECT_FALSE(dlg.Exists());
}

} // namespace
} // namespace ovram
