// The ADSL profile list in the running client, logged on to the server
// simulator: who may open which page, the buttons of each mode, adding,
// modifying and deleting profiles, Save All as Templates in batches as the
// simulator sees them, and handing a template to the download.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "comm/TypedRequest.h"
#include "core/wire/TableCodes.h"
#include "kit/DialogOpeners.h"
#include "ne/Register.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Profiles.h"
#include "res/ids/Templates.h"
#include "server/TemplateDownloadDlg.h"
#include "tests/app/BaseFixture.h"
#include "tests/server/ProfileClient.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/MenuAnswers.h"
#include "tests/support/TestWriteRoad.h"
#include "xdsl/AdslLineProfileDlg.h"
#include "xdsl/AdslLineProfileListPage.h"
#include "xdsl/AdslLineProfilePages.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/Register.h"

namespace ovram {
namespace {

// Opens the profile list modally against the simulated server and works it from inside the handler
// that the router runs for its dialog id. A handler clicks, pumps events so that replies can
// arrive, copies what it saw into locals of the test and ends the dialog; most checks follow once
// DoModal has returned. A dialog opened from the list needs its own handler registered before the
// click that opens it. What went over the wire is checked apart from the screen, through the
// requests the simulator recorded under the two command ids below.
constexpr std::uint16_t kCidNeAdslProfiles = 1;
constexpr std::uint16_t kCidAdslTemplates = 11;

// Builds a complete line profile that differs between calls in its name and its downstream
// maximum. Rates are stored in bit/s, so the default of 8000 kbps becomes 8000000. The record
// starts zeroed and the copy stops one byte short of the name field, which keeps a name that is
// too long terminated.
AdslLineProfileRecord Profile(const std::string& name, std::uint32_t downMaxKbps = 8000)
{
    AdslLineProfileRecord r{};
    std::strncpy(r.name, name.c_str(), sizeof r.name - 1);
    r.lineType = kChannelInterleave;
    r.rateMode = kRateAdaptiveStartup;
    // The fast and the interleaved rates are set alike, although the line type is interleaved, so
    // the record holds the same limits whichever pair is read.
    r.downFastMaxRate = r.downInterleaveMaxRate = downMaxKbps * 1000;
    r.downFastMinRate = r.downInterleaveMinRate = 64000;
    r.upFastMaxRate = r.upInterleaveMaxRate = 800000;
    r.upFastMinRate = r.upInterleaveMinRate = 64000;
    r.downMaxInterleaveDelay = r.upMaxInterleaveDelay = 8;
    r.coMaxSnrMargin = r.rtMaxSnrMargin = 160;
    r.coTargetSnrMargin = r.rtTargetSnrMargin = 60;
    r.l2MinRate = 32000;
    r.l2MaxRate = 2048000;
    r.state = 1;
    return r;
}

// The cases share a log-on where they log on as the same user, the server's
// data loaded again for each.
class ProfileListDlgTest : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::ProfileClient> {
protected:
    // The NE's profiles replaced by `count` new ones.
    void SetNeProfiles(std::uint32_t ne, int count)
    {
        std::vector<AdslLineProfileRecord> records;
        for (int i = 0; i < count; ++i) {
            char name[16];
            // The number is padded to two digits, giving prof-00, prof-01 and so on, the names
            // that the expected lists below spell out.
            std::snprintf(name, sizeof name, "prof-%02d", i);
            records.push_back(Profile(name));
        }
        ReplaceNeProfiles(ne, kTableAdslLineProfileDeleteAll, kTableAdslLineProfileCreate, records);
    }
    // Logged on, the ADSL profiles of NE A2 (two of them) in the list.
    void ListTwoProfilesOfNe(CProfileListDlg& dlg)
    {
        LogIn("admin", "admin");
        SetNeProfiles(test::kNeA2, 2);
        dlg.SetFamily(kFamilyAdsl);
        dlg.SetNeEntity(test::kNeA2);
    }
    // Reads the first column in the order the rows stand on screen. A caller that does not care
    // about the order has to sort the result itself.
    static std::vector<std::string> Names(const ui::Dialog& page)
    {
        std::vector<std::string> names;
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            names.push_back(row[0]);
        return names;
    }
};

TEST_F(ProfileListDlgTest, WhoMayOpenWhichPage)
{
    struct Case {
        const char* user;
        const char* password;
        std::uint8_t initialPage;
        bool opens;
        int pages;
    };
    const Case cases[] = {
        {"admin", "admin", 0, true, 3},
        // The viewer may look at PM thresholds and policing but not at line profiles.
        {"viewer", "viewer1", 0, false, 0},
        {"viewer", "viewer1", 1, true, 2},
    };
    // The user changes within this one case, so every round logs on again before it opens the
    // list.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " page " << int(c.initialPage));
        LogIn(c.user, c.password);
        CProfileListDlg dlg;
        dlg.SetFamily(kFamilyAdsl);
        dlg.SetInitialPage(c.initialPage);
        dlg.SetNeEntity(test::kNeA1);
        std::string caption;
        // A refused dialog closes before anyone could act on it.
        if (c.opens)
            router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
                caption = d.GetText();
                d.EndDialog(ui::IDOK);
            });
        // No handler is registered for the refused round, so DoModal has to come back with
        // IDCANCEL by itself. The viewer asking for page 0 is not moved on to a page he may see:
        // the page count stays 0, while the same user starting at page 1 gets two pages.
        EXPECT_EQ(dlg.DoModal(), c.opens ? ui::IDOK : ui::IDCANCEL);
        EXPECT_EQ(dlg.GetPageCount(), c.pages);
        if (c.opens) {
            EXPECT_EQ(caption, "ADSL  Profile List");
        }
    }
}

TEST_F(ProfileListDlgTest, TemplateButtonsFollowTheMode)
{
    LogIn("admin", "admin");
    for (int templates : {0, 1}) {
        SCOPED_TRACE(templates);
        CProfileListDlg dlg;
        dlg.SetFamily(kFamilyAdsl);
        dlg.SetTemplateMode(templates);
        dlg.SetNeEntity(test::kNeA1);
        // These are filled in by the handler, since the controls are to be read while the dialog
        // is open. Starting from false and empty, a handler that never ran would fail the checks
        // on the shown button and on the names.
        bool saveShown = false, downloadShown = false, sameSpot = false;
        std::string caption;
        std::vector<std::string> names;
        router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
            caption = d.GetText();
            saveShown = d.GetDlgItem(IDC_SAVE_AS_TEMPLATES)->IsVisible();
            downloadShown = d.GetDlgItem(IDC_DOWNLOAD_TO_NES)->IsVisible();
            // Just the left edges are compared. The position can be read from a hidden button too,
            // which matters because one of the two is hidden in either mode.
            sameSpot = d.GetDlgItem(IDC_SAVE_AS_TEMPLATES)->GetRectInParent().left ==
                       d.GetDlgItem(IDC_DOWNLOAD_TO_NES)->GetRectInParent().left;
            names = Names(*dlg.Page(0));
            test::Pump(50);
            ui::test::SaveWindowPng(d, test::PicturePath(templates ? "profile-list-templates.png" : "profile-list.png"));
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(saveShown, templates == 0);
        EXPECT_EQ(downloadShown, templates != 0);
        if (templates != 0) {
            EXPECT_TRUE(sameSpot) << "Download stands where Save All stands on an NE";
            EXPECT_EQ(caption, "ADSL  Profile List");
        }
        // Both of the NE's seeded profiles are listed; the template store
        // holds one interleaved profile.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (templates ? std::vector<std::string>{"ADSL-8M"}
                                    : std::vector<std::string>{"ADSL-2M-fast", "ADSL-8M"}));
    }
}

// The server keeps no traffic policing profiles, on an NE or among its
// templates: that page asks for none, the line under the pages says why
// while it is in front, and its commands (buttons and menu) stay greyed
// with that reason; the line profiles' page works as ever, before and after.
TEST_F(ProfileListDlgTest, TheTrafficPolicingPageSaysTheServerKeepsNoneTheOtherPagesWork)
{
    LogIn("admin", "admin");
    SetNeProfiles(test::kNeA2, 2);
    const std::string why = "Not in server mode: the server does not serve this table";
    // Pages count from 0, so this is the third tab; page 0 holds the line profiles.
    constexpr int kPolicingPage = 2;
    for (int templates : {0, 1}) {
        SCOPED_TRACE(templates);
        CProfileListDlg dlg;
        dlg.SetFamily(kFamilyAdsl);
        dlg.SetTemplateMode(templates);
        dlg.SetNeEntity(test::kNeA2);
        router.messages.clear();
        std::string hint;
        // Collects the ids of buttons that are wrongly enabled, so that a failure names them
        // instead of giving a bare false.
        std::vector<int> offered;
        std::string addTip;
        test::OfferedMenu menu;
        bool linesAfter = false, addAfter = false;
        router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
            ui::test::ChooseTab(*dlg.GetTabCtrl(), kPolicingPage);
            test::Pump(50);
            hint = dlg.GetHintText();
            for (const int id : {IDC_SHOW, IDC_MODIFY, IDC_ADD, IDC_DELETE, IDC_REFRESH})
                if (d.GetDlgItem(id)->IsEnabled())
                    offered.push_back(id);
            addTip = d.GetDlgItem(IDC_ADD)->GetToolTip();
            // The answerer has to be in place before the menu is popped up, because it stands in
            // for the user and records in `menu` which entries were greyed.
            test::AnswerMenus(menu);
            dlg.Page(kPolicingPage)->PopListMenu();
            ui::test::SaveWindowPng(d, test::PicturePath(templates ? "profile-list-policing-templates.png"
                                                                   : "profile-list-policing.png"));
            // Going back to the line profiles shows that the greying belongs to the page in front:
            // Add has to be enabled again and the rows still listed.
            ui::test::ChooseTab(*dlg.GetTabCtrl(), 0);
            test::Pump(50);
            linesAfter = !Names(*dlg.Page(0)).empty();
            addAfter = d.GetDlgItem(IDC_ADD)->IsEnabled();
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        // The answerer is taken out again before `menu` goes out of scope at the end of this
        // round.
        ui::SetPopupMenuAnswerer({});
        // The missing table is reported by the hint line and the tooltip alone; a message box
        // would have been recorded here.
        EXPECT_EQ(router.messages, std::vector<std::string>{});
        EXPECT_EQ(hint, why);
        EXPECT_EQ(offered, std::vector<int>{});
        EXPECT_EQ(addTip, why);
        // Add and Refresh need no selected row, so an empty selection cannot be the reason they
        // are greyed.
        for (const int id : {ID_ADD, ID_REFRESH})
            EXPECT_NE(std::find(menu.grayed.begin(), menu.grayed.end(), id), menu.grayed.end()) << id;
        EXPECT_TRUE(linesAfter) << "the line profiles are listed";
        EXPECT_TRUE(addAfter) << "the line profiles' Add is given back";
    }
}

// Each page stands in the frame below the tab strip, clear of the buttons,
// Close and the hint line, whichever tab is chosen.
TEST_F(ProfileListDlgTest, EveryFamilysPagesStandInTheFrameBelowTheirTabs)
{
    LogIn("admin", "admin");
    // The three families bring different sets of pages into the same frame, so the layout is
    // measured for each of them.
    struct Case {
        std::uint8_t family;
        const char* picture;
    };
    const Case cases[] = {
        {kFamilyAdsl, "profile-list-adsl-layout.png"},
        {kFamilyShdsl, "profile-list-shdsl-layout.png"},
        {kFamilyVlan, "profile-list-vlan-layout.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        CProfileListDlg dlg;
        dlg.SetFamily(c.family);
        dlg.SetNeEntity(test::kNeA2);
        std::vector<std::string> faults;
        int pages = 0;
        router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
            test::LayoutExtras extras{.hintLine = dlg.HintLineRect()};
            // The slots run up to kMaxPages, and a family with fewer pages leaves null ones, which
            // are skipped. Every page found is brought to the front once before the layout is
            // measured, so it has been shown by then.
            for (int i = 0; i < CProfileListDlg::kMaxPages; ++i)
                if (CKProfileListDialog* page = dlg.Page(i)) {
                    dlg.SelectPage(page);
                    test::Pump(20);
                    extras.pages.push_back(page);
                }
            pages = static_cast<int>(extras.pages.size());
            faults = test::LayoutFaults(d, extras);
            // The measuring loop leaves the last page in front. Add acts for the page in front, so
            // the first one has to be back there for the line profile dialog to open below.
            dlg.SelectPage(dlg.Page(0));
            if (c.family == kFamilyAdsl) {
                // The line profile Add opens: five pages in its own frame.
                router.On(IDD_ADSL_LINE_PROFILE, [&](ui::Dialog& p) {
                    auto& profile = static_cast<CAdslLineProfileDlg&>(p);
                    test::LayoutExtras inner{.hintLine = profile.HintLineRect()};
                    for (int id : {IDD_ADSL_RATE_PAGE, IDD_ADSL_SNR_PAGE, IDD_ADSL_PSD_PAGE, IDD_ADSL_POWER_PAGE,
                                   IDD_ADSL_INP_PAGE})
                        if (CKDialog* page = profile.GetPage(id))
                            inner.pages.push_back(page);
                    EXPECT_EQ(inner.pages.size(), 5u);
                    const std::vector<std::string> found = test::LayoutFaults(p, inner);
                    // Faults of the inner dialog join those of the list, so the one check at the
                    // end covers both.
                    faults.insert(faults.end(), found.begin(), found.end());
                    p.EndDialog(ui::IDCANCEL);
                });
                EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
                // Waits until the handler for the line profile has been taken. Closing the list
                // earlier could leave the five inner pages unmeasured with nothing reported.
                router.WaitTaken(IDD_ADSL_LINE_PROFILE);
            }
            test::Pump(50);
            ui::test::SaveWindowPng(d, test::PicturePath(c.picture));
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        // A family that came up with a single page or none would have little to find fault with,
        // so an empty fault list alone is not enough.
        EXPECT_GT(pages, 1);
        std::string all;
        for (const std::string& f : faults)
            all += "  " + f + "\n";
        EXPECT_TRUE(faults.empty()) << all;
    }
}

TEST_F(ProfileListDlgTest, AddModifyAndDeleteKeepTheRowsAndTheirRecords)
{
    CProfileListDlg dlg;
    ListTwoProfilesOfNe(dlg);
    std::vector<std::string> afterAdd, afterSecondAdd, afterDelete;
    bool showBefore = true, showAfter = false;
    // The steps build on each other: two adds of one name, a look at the rows and records, then a
    // delete of the first row. The lists captured in between show which step changed what.
    router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
        auto& page = *static_cast<CAdslLineProfileListPage*>(dlg.Page(0));
        showBefore = d.GetDlgItem(IDC_SHOW)->IsEnabled();
        // A new profile, then the same name again: the row is rewritten.
        for (const char* down : {"4096", "6016"}) {
            // Registered anew for each Add. `down` is captured by value, as the handler runs
            // later, when the click has opened the profile dialog.
            router.On(IDD_ADSL_LINE_PROFILE, [down](ui::Dialog& p) {
                auto& profile = static_cast<CAdslLineProfileDlg&>(p);
                EXPECT_TRUE(ui::test::Type(p, IDC_PROFILE_NAME, "gold"));
                profile.SelectPage(static_cast<CKDialog*>(&profile.RatePage()));
                EXPECT_TRUE(ui::test::Type(*static_cast<CKDialog*>(&profile.RatePage()), IDC_DN_MAX_RATE, down));
                EXPECT_TRUE(ui::test::Type(*static_cast<CKDialog*>(&profile.PowerPage()), IDC_L2_MAX_RATE, "2048"));
                EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
                // A refused OK leaves the dialog open with the reason in its hint line. Without
                // this way out the modal loop would go on and the test would hang instead of
                // failing with that reason.
                if (!p.IsEnded()) {
                    ADD_FAILURE() << profile.GetHintText();
                    p.EndDialog(ui::IDCANCEL);
                }
            });
            EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
            // Gives the create time to be answered and the list time to take up the row before the
            // names are read.
            test::Pump(300);
            (down[0] == '4' ? afterAdd : afterSecondAdd) = Names(page);
        }
        const auto rows = ui::test::ListCells(page, IDC_LIST);
        // "gold" is the last row and shows 6016 from the second add, not 4096 from the first. The
        // 64 is the minimum, which nobody typed, so it comes from the dialog's own starting
        // values.
        EXPECT_EQ(rows.back()[4], "  6016 /     64");
        EXPECT_EQ(page.Records().size(), 3u) << "the second add rewrote the record of the first";
        // Delete the first row.
        ui::test::ClickCell(*page.Item<ui::ListView>(IDC_LIST), 0, 0);
        test::Pump(50);
        showAfter = d.GetDlgItem(IDC_SHOW)->IsEnabled();
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        // The delete has to be answered before the names are read, or prof-00 could still be in
        // the list.
        test::Pump(300);
        afterDelete = Names(page);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(showBefore) << "Show waits for a selected row";
    EXPECT_TRUE(showAfter);
    EXPECT_EQ(afterAdd, (std::vector<std::string>{"prof-00", "prof-01", "gold"}));
    EXPECT_EQ(afterSecondAdd, afterAdd);
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"prof-01", "gold"}));
    // The flags tell kinds of change and not how many there were: two adds leave the same single
    // flag as one.
    EXPECT_EQ(dlg.GetChangeFlags(), kChangeAdd | kChangeDelete);
    // The list's own reads go out under the same command id, so queries are left out and the
    // writes remain in the order they were sent. The second "gold" goes out as another create, not
    // as a modify.
    std::vector<std::uint16_t> fids;
    for (const sim::SimRequest& r : RequestsOf(kCidNeAdslProfiles))
        if (r.fid != comm::kFidQuery)
            fids.push_back(r.fid);
    EXPECT_EQ(fids, (std::vector<std::uint16_t>{comm::kFidCreate, comm::kFidCreate, comm::kFidDelete}));
}

TEST_F(ProfileListDlgTest, ThePageMenuOffersRowCommandsOnlyWithARowAndReachesThePage)
{
    CProfileListDlg dlg;
    ListTwoProfilesOfNe(dlg);
    test::OfferedMenu withoutRow, withRow;
    std::vector<std::string> afterDelete;
    router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
        auto& page = *static_cast<CAdslLineProfileListPage*>(dlg.Page(0));
        auto* list = page.Item<ui::ListView>(IDC_LIST);
        test::AnswerMenus(withoutRow);
        // Row -1 is a click beside the rows, so nothing is selected when the menu opens.
        ui::test::ClickCell(*list, -1, 0, true);
        // A second answerer replaces the first and this time picks Delete, so the command has to
        // travel from the menu to the page, and on to the server.
        test::AnswerMenus(withRow, ID_DELETE);
        ui::test::ClickCell(*list, 0, 0, true);
        test::Pump(300);
        afterDelete = Names(page);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    ui::SetPopupMenuAnswerer({});
    // Both lists are compared whole and in order, so adding a menu entry or moving one means
    // changing the expectation here too.
    EXPECT_EQ(withoutRow.grayed, (std::vector<int>{ID_SHOW, ID_MODIFY, ID_DELETE}));
    EXPECT_TRUE(withRow.grayed.empty());
    EXPECT_EQ(withRow.enabled,
              (std::vector<int>{ID_SHOW, ID_MODIFY, ID_ADD, ID_DELETE, ID_REFRESH, ID_EXPORT, ID_CLOSE}));
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"prof-01"})) << "Delete from the menu deletes the row";
}

// Besides the screen, this checks the requests and the stored result. The batch sizes come from
// filling groups of five: 12 profiles give 5, 5 and 2, and 7 give 5 and 2. With no profiles there
// is no batch, yet the clearing request still goes out.
TEST_F(ProfileListDlgTest, SaveAllAsTemplatesClearsThenAddsInBatchesOfFive)
{
    LogIn("admin", "admin");
    struct Case {
        int profiles;
        std::vector<std::uint32_t> batches;
    };
    const Case cases[] = {{12, {5, 5, 2}}, {7, {5, 2}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profiles);
        SetNeProfiles(test::kNeA2, c.profiles);
        CProfileListDlg dlg;
        dlg.SetFamily(kFamilyAdsl);
        dlg.SetNeEntity(test::kNeA2);
        router.messages.clear();
        router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
            EXPECT_TRUE(ui::test::Click(d, IDC_SAVE_AS_TEMPLATES));
            EXPECT_TRUE(test::WaitFor([&] {
                ui::ProcessEvents(5);
                // One request more than there are batches, for the clearing: 12 profiles make 4
                // requests, none makes 1.
                return RequestsOf(kCidAdslTemplates).size() == c.batches.size() + 1;
            }));
            // The wait ends as soon as the expected number is reached. The extra time lets a
            // surplus request arrive, so that the check of the batches can see it.
            test::Pump(100);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(router.messages, (std::vector<std::string>{"Are you sure to save all profiles as templates?"}));
        ExpectSavedInBatches(kCidAdslTemplates, c.batches);
        std::vector<AdslLineProfileRecord> stored;
        ASSERT_EQ(comm::Query(*app->GetCommDriver(), kTableAdslLineProfileTemplates, AdslLineProfileRecord{}, stored),
                  0);
        // Reading the store back shows that saving replaces and does not append: after the second
        // round it holds 7 templates and not 19, and after the last it is empty.
        EXPECT_EQ(stored.size(), static_cast<std::size_t>(c.profiles));
    }
}

TEST_F(ProfileListDlgTest, SaveAllAsTemplatesAfterAFailedReadLeavesTheServersTemplatesAlone)
{
    // The frame's own refreshes keep away from the fault armed for the list's read.
    SetIni("SYSTEM", "FRAMEREFRESHTIME", "600");
    LogIn("admin", "admin");
    SetNeProfiles(test::kNeA2, 2);
    // Counts the templates by asking the server afresh, not by looking at a dialog. It has to run
    // while no fault is armed, or the query itself would fail.
    const auto storedTemplates = [this] {
        std::vector<AdslLineProfileRecord> stored;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableAdslLineProfileTemplates, AdslLineProfileRecord{}, stored),
                  0);
        return stored.size();
    };
    std::vector<std::uint8_t> replies;
    // Puts four templates in the store first. With an empty store, one wrongly cleared could not
    // be told from one left alone.
    ASSERT_EQ(comm::Create(test::Pass(), *app->GetCommDriver(), kTableAdslLineProfileTemplateCreate,
                           std::vector<AdslLineProfileRecord>{Profile("t1"), Profile("t2"), Profile("t3"), Profile("t4")},
                           replies),
              0);
    const std::size_t templates = storedTemplates();
    ASSERT_GE(templates, 4u);
    struct Case {
        const char* what;
        std::string fault;
    };
    const Case cases[] = {
        {"read refused", "fault-ne " + std::to_string(test::kNeA2) + " refused by the test"},
        {"read timed out", "fault no-reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)server->Control("requests-clear");
        // Armed after the logon and the preparing requests, so that the list's read is what meets
        // it. If the simulator did not accept the fault, the read would succeed and the round
        // would prove nothing, hence the assertion.
        ASSERT_EQ(server->Control(c.fault), "ok");
        CProfileListDlg dlg;
        dlg.SetFamily(kFamilyAdsl);
        dlg.SetNeEntity(test::kNeA2);
        router.messages.clear();
        // Starts at 1 so that a handler that never ran fails the check for 0 rows.
        std::size_t listed = 1;
        router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
            listed = Names(*dlg.Page(0)).size();
            // The button can still be clicked after the failed read. What keeps the stored
            // templates is that the click sends no request, not a greyed button.
            EXPECT_TRUE(ui::test::Click(d, IDC_SAVE_AS_TEMPLATES));
            test::Pump(100);
            d.EndDialog(ui::IDCANCEL);
        });
        // Only the read the fault is armed for waits a short time; the
        // requests around it keep the function wait.
        app->GetCommDriver()->SetTimeout(3000);
        dlg.DoModal();
        // The usual wait is restored before storedTemplates asks again, so the short one ends with
        // the dialog it was meant for.
        app->GetCommDriver()->SetTimeout(static_cast<std::int32_t>(test::kFunctionWaitMs));
        (void)server->Control("clear");
        EXPECT_EQ(listed, 0u) << "the read failed";
        // Looked at before storedTemplates sends a template query of its own, which could
        // otherwise be taken for one of the dialog's.
        EXPECT_TRUE(RequestsOf(kCidAdslTemplates).empty()) << "a template request went out";
        EXPECT_EQ(storedTemplates(), templates);
    }
}

TEST_F(ProfileListDlgTest, SaveAllAndDeleteCheckTheirRightEachTime)
{
    // The manager may look at line profiles but not change them.
    LogIn("manager", "manager1");
    CProfileListDlg dlg;
    dlg.SetFamily(kFamilyAdsl);
    dlg.SetNeEntity(test::kNeA1);
    std::vector<std::string> hints;
    router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
        auto& page = *dlg.Page(0);
        // A row is selected first, so that a missing selection cannot be what stops Delete.
        ui::test::ClickCell(*page.Item<ui::ListView>(IDC_LIST), 0, 0);
        // Both buttons accept the click and the refusal follows from it, shown in the hint line.
        // The hint is read after each click, since the second refusal writes the same text over
        // the first.
        for (int button : {IDC_SAVE_AS_TEMPLATES, IDC_DELETE}) {
            EXPECT_TRUE(ui::test::Click(d, button));
            test::Pump(100);
            hints.push_back(dlg.GetHintText());
        }
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(hints, (std::vector<std::string>{"No privilege", "No privilege"}));
    EXPECT_EQ(router.messages, std::vector<std::string>{}) << "nothing is asked";
    EXPECT_TRUE(RequestsOf(kCidAdslTemplates).empty());
    for (const sim::SimRequest& r : RequestsOf(kCidNeAdslProfiles))
        EXPECT_EQ(r.fid, comm::kFidQuery);
    // Callers reading the flags therefore cannot take kChangeDelete as proof that a record is
    // gone. Save All leaves no flag of its own.
    EXPECT_EQ(dlg.GetChangeFlags(), kChangeDelete) << "Delete counts as pressed whatever the page then does";
}

TEST_F(ProfileListDlgTest, DownloadHandsTheChosenTemplateToTheDownloadDialog)
{
    LogIn("admin", "admin");
    std::vector<std::uint8_t> replies;
    // Written straight to the store before the list opens, so that its first read already brings
    // silver.
    ASSERT_EQ(comm::Create(test::Pass(), *app->GetCommDriver(), kTableAdslLineProfileTemplateCreate,
                           Profile("silver"), replies),
              0);
    CProfileListDlg dlg;
    dlg.SetFamily(kFamilyAdsl);
    dlg.SetTemplateMode(1);
    dlg.SetNeEntity(test::kNeA1);
    std::string description;
    std::vector<bool> checked;
    router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
        auto& page = *dlg.Page(0);
        // The store's own ADSL-8M is listed too: the row of silver is chosen.
        auto* templates = page.Item<ui::ListView>(IDC_LIST);
        // If silver is missing, row 0 stays chosen and the check of the description fails on the
        // other template's name.
        int silver = 0;
        for (int row = 0; row < templates->GetItemCount(); ++row)
            if (templates->GetItemText(row, 0) == "silver")
                silver = row;
        ui::test::ClickCell(*templates, silver, 0);
        test::Pump(50);
        // Takes the place of the user in the download dialog: it notes the description and the
        // check marks, then cancels, so no template is sent to an NE.
        router.On(IDD_TEMPLATE_DOWNLOAD, [&](ui::Dialog& download) {
            description = download.GetDlgItemText(IDC_TEMPLATE_DESCRIPTION);
            auto* list = download.Item<ui::ListView>(IDC_LIST);
            for (int row = 0; row < list->GetItemCount(); ++row)
                checked.push_back(list->GetCheck(row));
            download.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::test::Click(d, IDC_DOWNLOAD_TO_NES));
        // Leaves time for the download dialog to open and close while the list is still there
        // beneath it.
        test::Pump(300);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(description, "ADSL Line Profile : silver");
    // One entry for each NE row of the download dialog; the first is kNeA1, the NE the list was
    // opened for.
    EXPECT_EQ(checked, (std::vector<bool>{true, false, false, false})) << "the page's NE starts checked";
}

TEST_F(ProfileListDlgTest, ShowOfTheDownloadOpensTheNeDialogOnceRegistered)
{
    LogIn("admin", "admin");
    // The NE dialog's folder registers its opener.
    RegisterNeCommands();
    RegisterXdslCommands();
    // Opened directly and not from a profile list, so the NE set on the next line is its whole
    // context.
    CTemplateDownloadDlg dlg;
    dlg.SetNeEntity(test::kNeB1);
    bool showEnabled = false;
    std::string neCaption;
    router.On(IDD_TEMPLATE_DOWNLOAD, [&](ui::Dialog& d) {
        showEnabled = d.GetDlgItem(IDC_SHOW)->IsEnabled();
        // Nested because the NE dialog opens from the Show button of the download dialog. It has
        // to be registered before that click.
        router.On(IDD_NE, [&](ui::Dialog& ne) {
            neCaption = ne.GetText();
            ne.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::test::Click(d, IDC_SHOW));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // Puts an empty opener in place of the registered one, so that cases run later in this process
    // do not inherit it.
    RegisterOpener<opens::NeShow>({});
    EXPECT_TRUE(showEnabled) << "the context NE's row is selected";
    // The caption is searched for the name of kNeB1, which shows that Show passed on the NE of the
    // selected row and did not merely open some NE dialog.
    EXPECT_NE(neCaption.find("CO-B-DSLAM-1"), std::string::npos) << neCaption;
}

} // namespace
} // namespace ovram
