// The tabbed dialog base: pages added, hidden, shown again and removed with
// their tabs; OK checks every page and opens the one that refused; pages
// that fail their first checks; the pages' first shows; selection changes a
// page passes up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/DialogFields.h"
#include "kit/KTabDialog.h"
#include "res/ids/Dialogs.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"

namespace ovram {
namespace {

using test::BaseHostFixture;
using test::kTestFunction;
using ui::Dialog;
using ui::IDCANCEL;
using ui::IDOK;

constexpr int kIddTabs = 9710;
constexpr int kTab = 9711;
constexpr int kIddRates = 9720;
constexpr int kRate = 9721;
constexpr int kIddName = 9730;
constexpr int kName = 9731;
constexpr int kIddList = 9740;
constexpr int kIddNoTab = 9750;

constexpr const char* kTemplates = R"(
DIALOG 9710 260 150 "Line Profile"
  TAB 9711 "" 7 7 246 14
  BUTTON 1 "OK" 148 130 50 14 DEFAULT
  BUTTON 2 "Cancel" 203 130 50 14
END
DIALOG 9720 240 90 "" CHILD
  STATIC -1 "Rate (kbps):" 0 4 50 8
  EDIT 9721 "" 55 2 60 12
END
DIALOG 9730 240 90 "" CHILD
  STATIC -1 "Name:" 0 4 50 8
  EDIT 9731 "" 55 2 100 12
END
DIALOG 9740 240 90 "" CHILD
  LIST 1150 "" 0 0 230 80 SINGLESEL
END
DIALOG 9750 100 40 "No tabs"
  BUTTON 1 "OK" 40 20 50 14
END
)";

struct RateRecord {
    std::uint32_t rate = 1024;
};
struct NameRecord {
    char name[16] = "office";
};

class RatesPage : public CKDialog {
public:
    RatesPage() : CKDialog(kIddRates)
    {
        static const Field<RateRecord> kFields[] = {{kRate, &RateRecord::rate, field::Range{32, 32000}}};
        BindFields(record, kFields);
    }
    RateRecord record;
};

class NamePage : public CKDialog {
public:
    NamePage() : CKDialog(kIddName)
    {
        static const Field<NameRecord> kFields[] = {{kName, &NameRecord::name, field::Text{15, field::kRequired}}};
        BindFields(record, kFields);
    }
    NameRecord record;
    // The privilege check of the page fails ('x' is the administrator's
    // alone), or the page works on an NE.
    void Refuse() { SetContract({.open = Always(kTestFunction, access::kExecute)}); }
    void NeedNe() { SetContract({.needs = Needs::Ne}); }
};

class ListPage : public CKDialog {
public:
    ListPage() : CKDialog(kIddList) {}

protected:
    bool OnInitDialog() override
    {
        if (!CKDialog::OnInitDialog())
            return false;
        SetListColumns("#<Port|>Rate");
        auto* list = Item<ui::ListView>(IDC_LIST);
        for (int i = 0; i < 3; ++i) {
            list->InsertItem(i, "port " + std::to_string(i));
            list->SetItemData(i, i);
        }
        return true;
    }
};

class ProfileDlg : public CKTabDialog {
public:
    explicit ProfileDlg(int templateId = kIddTabs) : CKTabDialog(templateId) {}
    RatesPage rates;
    NamePage name;
    ListPage list;
    bool withList = false;
    std::vector<int> selections; // what the pages reported up

    void OnListSelChanged(int item, int listId) override
    {
        if (listId == IDC_LIST)
            selections.push_back(item);
    }

protected:
    bool OnInitDialog() override
    {
        if (!CKTabDialog::OnInitDialog())
            return false;
        AddPage(kIddRates, &rates, "Rates");
        AddPage(kIddName, &name, "Name");
        if (withList)
            AddPage(kIddList, &list, "Ports");
        return true;
    }
};

class KTabDialogTest : public ::testing::Test {
protected:
    void SetUp() override { test::ParseTemplates(kTemplates); }
    BaseHostFixture host;
    test::ModalRouter router;
};

TEST_F(KTabDialogTest, OkChecksEveryPageAndOpensTheFirstThatRefuses)
{
    struct Case {
        const char* rate;
        const char* name;
        int failingPage; // template id, 0 when all pass
        const char* hint;
    };
    const Case cases[] = {
        {"2048", "north", 0, ""},
        {"20", "north", kIddRates, "Please enter an integer between 32 and 32000."},
        {"2048", "   ", kIddName, "Data is blank"},
        {"abc", "", kIddRates, "Please enter an integer between 32 and 32000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + "/" + c.name);
        ProfileDlg dlg;
        int shownPage = -1, outlined = -1, tabOutlined = -1;
        std::string hint;
        bool focused = false;
        router.On(kIddTabs, [&](Dialog& d) {
            ASSERT_TRUE(ui::test::Type(dlg.rates, kRate, c.rate));
            ASSERT_TRUE(ui::test::Type(dlg.name, kName, c.name));
            // Start on the other page than the one that will refuse.
            dlg.SelectPage(c.failingPage == kIddRates ? static_cast<CKDialog*>(&dlg.name) : &dlg.rates);
            ASSERT_TRUE(ui::test::Click(d, IDOK));
            if (!d.IsEnded()) {
                shownPage = dlg.GetCurrentPageId();
                hint = dlg.GetHintText();
                CKDialog* page = dlg.GetCurrentPage();
                outlined = page->GetFrameCtrlId(1);
                tabOutlined = dlg.GetFrameCtrlId(1);
                focused = page->GetDlgItem(outlined) != nullptr && page->GetDlgItem(outlined)->HasFocus();
                test::Pump();
                ui::test::SaveWindowPng(d, test::PicturePath("tab-refused.png"));
                d.EndDialog(IDCANCEL);
            }
        });
        const int result = dlg.DoModal();
        if (c.failingPage == 0) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dlg.rates.record.rate, 2048u);
            EXPECT_STREQ(dlg.name.record.name, "north");
            continue;
        }
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(shownPage, c.failingPage) << "the refusing page is opened";
        EXPECT_EQ(hint, c.hint) << "shown in the dialog's line";
        EXPECT_EQ(outlined, c.failingPage == kIddRates ? kRate : kName);
        EXPECT_EQ(tabOutlined, outlined) << "the dialog keeps the page's outlines too";
        EXPECT_TRUE(focused);
        EXPECT_EQ(dlg.rates.record.rate, c.failingPage == kIddRates ? 1024u : 2048u) << "a refused value is not stored";
    }
}

TEST_F(KTabDialogTest, PagesComeAndGoWithTheirTabs)
{
    ProfileDlg dlg;
    dlg.withList = true;
    router.OnOpen(kIddTabs, [&](Dialog& d) {
        ui::TabControl* tab = dlg.GetTabCtrl();
        const auto titles = [&] {
            std::vector<std::string> out;
            for (int i = 0; i < tab->GetItemCount(); ++i)
                out.push_back(tab->GetItemText(i));
            return out;
        };
        // The first page is on show at once; the others wait for their tab.
        EXPECT_EQ(dlg.GetCurrentPage(), &dlg.rates);
        EXPECT_TRUE(dlg.rates.IsVisible());
        EXPECT_FALSE(dlg.name.IsVisible());
        EXPECT_EQ(titles(), (std::vector<std::string>{"Rates", "Name", "Ports"}));
        ASSERT_TRUE(ui::test::ChooseTab(d, kTab, 1));
        EXPECT_EQ(dlg.GetCurrentPage(), &dlg.name);
        EXPECT_FALSE(dlg.rates.IsVisible());

        // Hiding the current page selects the page that takes its tab.
        EXPECT_EQ(dlg.HidePage(&dlg.name), 1);
        EXPECT_EQ(dlg.GetCurrentPage(), &dlg.list);
        EXPECT_EQ(titles(), (std::vector<std::string>{"Rates", "Ports"}));
        // Shown again without selecting: its tab goes to the end, the current page stays.
        EXPECT_EQ(dlg.ShowPage(&dlg.name, 0), 1);
        EXPECT_EQ(dlg.GetCurrentPage(), &dlg.list);
        EXPECT_EQ(titles(), (std::vector<std::string>{"Rates", "Ports", "Name"}));

        // Removing a page leaves tabs that still select their own pages.
        EXPECT_EQ(dlg.RemovePage(&dlg.list), 1);
        EXPECT_FALSE(dlg.list.Exists());
        EXPECT_EQ(titles(), (std::vector<std::string>{"Rates", "Name"}));
        ASSERT_TRUE(ui::test::ChooseTab(d, kTab, 1));
        EXPECT_EQ(dlg.GetCurrentPage(), &dlg.name);
        ASSERT_TRUE(ui::test::ChooseTab(d, kTab, 0));
        EXPECT_EQ(dlg.GetCurrentPage(), &dlg.rates);
        EXPECT_EQ(dlg.HasPage(kIddList), 0);
        EXPECT_EQ(dlg.RemovePage(&dlg.list), 0) << "no longer in the table";

        // Hiding every page leaves none on show.
        dlg.HidePage(&dlg.rates);
        dlg.HidePage(&dlg.name);
        EXPECT_EQ(dlg.GetCurrentPage(), nullptr);
        EXPECT_EQ(tab->GetItemCount(), 0);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
}

// The dialog's first show is over only with its pages': each page's own
// step is due on a timer of its own, set after the dialog's, and a dialog
// made quickly had its first show before them (a case typing into a field
// its page makes writable then found it read-only).
TEST_F(KTabDialogTest, ThePagesHaveHadTheirFirstShowWhenTheDialogHas)
{
    ProfileDlg dlg;
    dlg.withList = true;
    router.OnOpen(kIddTabs, [&](Dialog& d) {
        // As the dialog's timer runs it, before the pages' timers are due.
        dlg.OnFirstShow();
        EXPECT_EQ(dlg.IsFirstShowDone(), 1);
        for (const CKDialog* page : {static_cast<CKDialog*>(&dlg.rates), static_cast<CKDialog*>(&dlg.name),
                                     static_cast<CKDialog*>(&dlg.list)})
            EXPECT_EQ(page->IsFirstShowDone(), 1) << "page " << page->GetTemplateId();
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
}

TEST_F(KTabDialogTest, AddingRefusesAThirtyThirdPageAndADialogWithoutTabs)
{
    ProfileDlg dlg;
    std::vector<std::unique_ptr<RatesPage>> extra;
    int added = 0;
    router.OnOpen(kIddTabs, [&](Dialog& d) {
        for (int i = 0; i < 40; ++i) {
            extra.push_back(std::make_unique<RatesPage>());
            added += dlg.AddPage(20000 + i, extra.back().get(), "x");
        }
        EXPECT_EQ(dlg.AddPage(0, extra.back().get(), "zero"), 0);
        EXPECT_EQ(dlg.AddPage(kIddRates, nullptr, "none"), 0);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(added, CKTabDialog::kMaxPages - 2) << "two pages were there already";

    // Without a tab control the dialog ends at once with "Internal error".
    std::string shown;
    router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& box) {
        shown = box.GetDlgItemText(IDC_INFO_TEXT);
        box.EndDialog(IDOK);
    });
    CKTabDialog bare(kIddNoTab);
    EXPECT_EQ(bare.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "Internal error");
}

TEST_F(KTabDialogTest, APageWithoutPrivilegeEndsItsDialogAPageWhoseNeIsGoneOnlyItself)
{
    host.LogIn("manager", 1);
    {
        ProfileDlg dlg;
        dlg.name.Refuse();
        std::string shown;
        router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& box) {
            shown = box.GetDlgItemText(IDC_INFO_TEXT);
            box.EndDialog(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(shown, "No privilege");
    }
    {
        ProfileDlg dlg;
        dlg.name.NeedNe();
        dlg.SetNeEntity(4711);
        bool stillOpen = false, pageEnded = false;
        router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& box) { box.EndDialog(IDOK); }); // "Unknown NE"
        router.OnOpen(kIddTabs, [&](Dialog& d) {
            stillOpen = !d.IsEnded();
            pageEnded = dlg.name.IsEnded();
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(pageEnded);
    }
}

TEST_F(KTabDialogTest, TheContextReachesEveryPage)
{
    ProfileDlg dlg;
    dlg.SetAccessMode(kAccessModify);
    dlg.SetNeEntity(7);
    router.OnOpen(kIddTabs, [&](Dialog& d) {
        dlg.SetUserName("manager");
        dlg.SetLocationId(2);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    for (CKDialog* page : {static_cast<CKDialog*>(&dlg.rates), static_cast<CKDialog*>(&dlg.name)}) {
        EXPECT_EQ(page->GetAccessMode(), kAccessModify);
        EXPECT_EQ(page->GetNeId(), 7);
        EXPECT_EQ(page->GetUserName(), "manager");
        EXPECT_EQ(page->GetLocationId(), 2);
    }
}

TEST_F(KTabDialogTest, EverySelectionChangeOfAPageReachesTheDialogAsACopyOfItsOwn)
{
    ProfileDlg dlg;
    dlg.withList = true;
    std::vector<int> seen;
    router.On(kIddTabs, [&](Dialog& d) {
        test::Pump();
        dlg.selections.clear();
        auto* list = dlg.list.Item<ui::ListView>(IDC_LIST);
        // Two changes before the dialog reads any of them.
        list->SelectItem(0);
        list->SelectItem(2);
        test::Pump();
        seen = dlg.selections;
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(seen, (std::vector<int>{0, -1, 2}));
}

} // namespace
} // namespace ovram
