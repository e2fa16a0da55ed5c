// The template download in the running client, logged on to the server
// simulator: one request per NE in list order, a failure that stops the run
// with the failed row marked and still checked, Download again going on
// from there, NEs out of service that cannot be checked; and the
// synchronisation of NE profiles, which offers each kind only to users who
// may change it and hands the chosen kinds to the download.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "kit/DialogOpeners.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Templates.h"
#include "server/SynchronizeNeProfilesDlg.h"
#include "server/TemplateDownloadDlg.h"
#include "tests/app/BaseFixture.h"
#include "tests/server/ProfileClient.h"
#include "tests/support/MenuAnswers.h"

namespace ovram {
namespace {

// Drives the download dialogs as a user would and compares their rows with the requests the
// simulator received. A fixture case logs on, sets up a dialog, and registers a handler under the
// dialog's id before DoModal, which runs it while the dialog is open. The handler clicks, copies
// what it sees into locals of the case and ends the dialog, without which DoModal would not
// return. Most expectations follow on those copies, together with the recorded messages and the
// simulator's request log. The description test needs no client and calls its function directly.
constexpr std::uint16_t kCidNeAdslProfiles = 1;
// Synchronising profiles is expected under this class with the download function, while a
// template's own records go out as modifies under the class above.
constexpr std::uint16_t kCidConfigTransfer = 50;

// One list row at one moment, copied by value so that it can still be compared after a later run
// has changed the list or the dialog has closed.
struct RowState {
    bool checked;
    int image;
};

// Takes the rows in list order, so an index here is the row number in the dialog. The image is
// that of column 0, where the run puts its done or failed mark.
std::vector<RowState> Rows(ui::Dialog& d)
{
    std::vector<RowState> rows;
    auto* list = d.Item<ui::ListView>(IDC_LIST);
    for (int row = 0; row < list->GetItemCount(); ++row)
        rows.push_back({list->GetCheck(row), list->GetItemImage(row, 0)});
    return rows;
}

// The record starts zeroed, so the fields not set here go out as 0. The name is copied without a
// length check and must fit the record's field.
AdslLineProfileRecord Gold()
{
    AdslLineProfileRecord r{};
    std::strcpy(r.name, "gold");
    r.lineType = 3;
    r.rateMode = 2;
    r.state = 1;
    return r;
}

// The cases share a log-on where they log on as the same user, the server's
// data loaded again for each.
class TemplateDownloadTest : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::ProfileClient> {
protected:
    // Presses Download and lets the run go until it has ended.
    static void RunDownload(ui::Dialog& d, CTemplateDownloadDlg& dlg)
    {
        // The click only starts the run. The wait has to process events itself, because the run
        // advances on the dialog's ticks and would otherwise never finish.
        EXPECT_TRUE(ui::test::Click(d, IDC_TEMPLATE_DOWNLOAD));
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return !dlg.IsRunning();
        }));
        // Lets what the end of the run left in the queue be handled before the caller reads rows
        // and buttons.
        test::Pump(50);
    }
    // Lists the target NEs in the order the simulator got the requests, refused ones included. The
    // log is not emptied between runs of a case, so a second run adds to the first one's entries.
    std::vector<std::uint32_t> ProfileModifies()
    {
        std::vector<std::uint32_t> nes;
        for (const sim::SimRequest& r : RequestsOf(kCidNeAdslProfiles))
            if (r.fid == comm::kFidModify)
                nes.push_back(r.neId);
        return nes;
    }
};

TEST_F(TemplateDownloadTest, AFailedNeStopsTheRunAndDownloadAgainGoesOnFromIt)
{
    LogIn("admin", "admin");
    CTemplateDownloadDlg dlg;
    dlg.SetDescription("ADSL Line Profile : gold");
    dlg.AddWriteRight({PrivilegeFunction::LineProfiles, access::kModify});

    // One entry for all model types, so every NE in the list gets the same record whatever its
    // model.
    dlg.SetEntry(0, kAllModelTypes, CPreparedRequest::Of(kTableAdslLineProfiles, Gold()));
    std::vector<RowState> start, afterFailure, afterAgain;
    std::vector<std::uint32_t> firstRun;
    bool stopEnabledAfter = true, downloadEnabledAfter = false;
    router.On(IDD_TEMPLATE_DOWNLOAD, [&](ui::Dialog& d) {
        // Row 2 comes after the row that will fail. Its icon is kept from before the run to show
        // later that the run never marked it.
        const int neIcon = d.Item<ui::ListView>(IDC_LIST)->GetItemImage(2, 0);
        EXPECT_TRUE(ui::test::Click(d, IDC_SELECT_ALL));
        start = Rows(d);
        // The fault is not withdrawn before the second run, which expects the same NE to accept
        // the profile, so the case relies on it hitting one request only.
        EXPECT_EQ(server->Control("fault-ne 2 the NE refused the profile"), "ok");
        RunDownload(d, dlg);
        afterFailure = Rows(d);
        // Must be read before Download is pressed again, since the log goes on growing.
        firstRun = ProfileModifies();
        stopEnabledAfter = d.GetDlgItem(IDC_STOP)->IsEnabled();
        downloadEnabledAfter = d.GetDlgItem(IDC_TEMPLATE_DOWNLOAD)->IsEnabled();
        EXPECT_EQ(afterFailure[2].image, neIcon) << "the row after the failed one is untouched";
        ui::test::SaveWindowPng(d, test::PicturePath("template-download.png"));
        RunDownload(d, dlg);
        afterAgain = Rows(d);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // The fourth NE is out of service: Select All leaves it alone.
    ASSERT_EQ(start.size(), 4u);
    // Rows 0 to 2 are the NEs kNeA1, kNeA2 and kNeB1, in the order in which the requests are
    // expected below.
    EXPECT_TRUE(start[0].checked && start[1].checked && start[2].checked);
    EXPECT_FALSE(start[3].checked);
    EXPECT_FALSE(afterFailure[0].checked);
    EXPECT_EQ(afterFailure[0].image, CTemplateDownloadDlg::kImageDone);
    EXPECT_TRUE(afterFailure[1].checked) << "the failed row keeps its check";
    EXPECT_EQ(afterFailure[1].image, CTemplateDownloadDlg::kImageFailed);
    EXPECT_TRUE(afterFailure[2].checked);
    EXPECT_EQ(firstRun, (std::vector<std::uint32_t>{test::kNeA1, test::kNeA2}));
    EXPECT_FALSE(stopEnabledAfter);
    EXPECT_TRUE(downloadEnabledAfter);
    // An assertion, because the messages are indexed below. Both runs ask first and only the first
    // one fails; the successful end of the second run shows no message.
    ASSERT_EQ(router.messages.size(), 3u) << "question, failure, question";
    // Finding the text at position 0 makes this a check of how the message begins; what follows
    // the question is left open.
    EXPECT_EQ(router.messages[0].rfind("Are you sure to download this template to NEs?", 0), 0u);
    EXPECT_NE(router.messages[1].find("the NE refused the profile"), std::string::npos) << router.messages[1];
    // The first two entries are the first run, which stopped at kNeA2. The second run repeats
    // kNeA2 and goes on to kNeB1; kNeA1 is not sent again because its row lost its check when it
    // was done.
    EXPECT_EQ(ProfileModifies(), (std::vector<std::uint32_t>{test::kNeA1, test::kNeA2, test::kNeA2, test::kNeB1}));
    for (int row : {1, 2}) {
        EXPECT_FALSE(afterAgain[static_cast<std::size_t>(row)].checked);
        EXPECT_EQ(afterAgain[static_cast<std::size_t>(row)].image, CTemplateDownloadDlg::kImageDone);
    }
}

TEST_F(TemplateDownloadTest, TheListMenuDoesWhatTheButtonsDo)
{
    LogIn("admin", "admin");
    // An opener that does nothing is enough here: the case looks at whether the menu offers to
    // show the NE, and never chooses it.
    RegisterOpener<opens::NeShow>([](std::uint32_t) {});
    CTemplateDownloadDlg dlg;
    dlg.AddWriteRight({PrivilegeFunction::LineProfiles, access::kModify});

    dlg.SetEntry(0, kAllModelTypes, CPreparedRequest::Of(kTableAdslLineProfiles, Gold()));
    test::OfferedMenu withoutRow, withRow;
    std::vector<RowState> selected, deselected;
    router.On(IDD_TEMPLATE_DOWNLOAD, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        // The answer has to be in place before the click that brings up the menu. It notes what
        // the menu offered and picks the given command.
        test::AnswerMenus(withoutRow, ID_SELECT_ALL);
        // Row -1 is a click beside the rows, so the menu comes up with no NE under it and showing
        // one is greyed.
        ui::test::ClickCell(*list, -1, 0, true);
        selected = Rows(d);
        test::AnswerMenus(withRow, ID_DESELECT_ALL);
        ui::test::ClickCell(*list, 0, 0, true);
        deselected = Rows(d);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // The answerer and the opener outlive the dialog, so both are emptied here; otherwise a later
    // case could reach an answerer tied to this one's locals.
    ui::SetPopupMenuAnswerer({});
    RegisterOpener<opens::NeShow>({});
    EXPECT_EQ(withoutRow.grayed, (std::vector<int>{ID_SHOW_NE}));
    EXPECT_TRUE(withRow.grayed.empty());
    ASSERT_EQ(selected.size(), 4u);
    EXPECT_TRUE(selected[0].checked && selected[1].checked && selected[2].checked);
    EXPECT_FALSE(selected[3].checked) << "Select All from the menu leaves the NE out of service alone too";
    for (const RowState& row : deselected)
        EXPECT_FALSE(row.checked);
}

TEST_F(TemplateDownloadTest, AnNeOutOfServiceIsGreyAndCannotBeChecked)
{
    LogIn("admin", "admin");
    // Opens the dialog once from the NE out of service and once from one in service, so the
    // missing preselection of the first is seen next to a working one.
    for (std::uint32_t contextNe : {test::kNeOffline, test::kNeB1}) {
        SCOPED_TRACE(contextNe);
        CTemplateDownloadDlg dlg;
        dlg.AddWriteRight({PrivilegeFunction::LineProfiles, access::kModify});

        dlg.SetEntry(0, kAllModelTypes, CPreparedRequest::Of(kTableAdslLineProfiles, Gold()));
        dlg.SetNeEntity(static_cast<int>(contextNe));
        std::vector<RowState> atStart, afterClick;
        std::intptr_t offlineData = 0;
        router.On(IDD_TEMPLATE_DOWNLOAD, [&](ui::Dialog& d) {
            auto* list = d.Item<ui::ListView>(IDC_LIST);
            atStart = Rows(d);
            // The row's data holds more than one thing, so the blocked mark is tested below as a
            // bit and not by comparing the whole value.
            offlineData = list->GetItemData(3);
            // Sets the check directly on the list, past the buttons and the menu. The pump gives
            // the dialog time to take it back before the rows are read again.
            list->SetCheck(3, true);
            test::Pump(100);
            afterClick = Rows(d);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        ASSERT_EQ(atStart.size(), 4u);
        EXPECT_EQ(atStart[3].checked, false) << "an NE that may not be downloaded to is not preselected";
        // Row 2 is kNeB1, so it is checked only in the pass that opens the dialog from that NE.
        EXPECT_EQ(atStart[2].checked, contextNe == test::kNeB1);
        EXPECT_NE(offlineData & CTemplateDownloadDlg::kBlocked, 0);
        EXPECT_FALSE(afterClick[3].checked);
    }
}

TEST_F(TemplateDownloadTest, AnEntryWithoutRecordsSendsNothing)
{
    LogIn("admin", "admin");
    // The two ways of having nothing to send, told apart by whether the run ends by itself.
    struct Case {
        int allModels;
        std::uint32_t entryModel;
        bool endsAtFirstTick;
    };
    // Per model, no entry for the chosen model: the run ends at once. One
    // entry without records: nothing goes out and Stop ends the run.
    const Case cases[] = {{0, 77, true}, {1, kAllModelTypes, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allModels);
        CTemplateDownloadDlg dlg;
        dlg.SetAllModels(c.allModels);
        dlg.AddWriteRight({PrivilegeFunction::LineProfiles, access::kModify});

        // The first case has a full record, but filed under model 77 only; the second has an entry
        // that fits every model but is empty.
        dlg.SetEntry(0, c.entryModel, c.allModels != 0 ? CPreparedRequest{} :
                                                         CPreparedRequest::Of(kTableAdslLineProfiles, Gold()));
        // Preselects this NE, so Download has a row to work on without any click in the list.
        dlg.SetNeEntity(test::kNeA1);
        bool runningAfterTicks = false;
        router.On(IDD_TEMPLATE_DOWNLOAD, [&](ui::Dialog& d) {
            EXPECT_TRUE(ui::test::Click(d, IDC_TEMPLATE_DOWNLOAD));
            // The first tick falls due within the pump, which ends by taking
            // whatever fell due however late: a run that ends, ends there.
            test::Pump(400);
            runningAfterTicks = dlg.IsRunning();
            // Only the empty entry is still running here. After the Stop both cases must be at
            // rest, which the next check covers for the two alike.
            if (runningAfterTicks) {
                EXPECT_TRUE(ui::test::Click(d, IDC_STOP));
            }
            EXPECT_FALSE(dlg.IsRunning());
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(runningAfterTicks, !c.endsAtFirstTick);
        EXPECT_TRUE(ProfileModifies().empty());
    }
}

// The kinds are not named in the order of their flags: the second and sixth flags give the line
// and IP traffic profiles, which stand first and third in the full text. The last flag adds the
// alarm definitions in front, joined by "and", and the other kinds share one "All xDSL".
TEST(SyncDescription, NamesTheChosenKindsInTheirOrder)
{
    struct Case {
        ProfileKindFlags flags;
        const char* text;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 1}, "All Alarm Definitions"},
        {{0, 1, 0, 0, 0, 1, 0}, "All xDSL Line Profiles, IP Traffic Profiles"},
        {{0, 1, 1, 1, 1, 1, 1},
         "All Alarm Definitions and All xDSL Line Profiles, PM Profiles, IP Traffic Profiles, Multicast Service "
         "Profiles, Multicast Channel Profiles"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SyncDescription(c.flags), c.text);
    // With every kind but the first flag's chosen the text has 138 characters, so a buffer of 128
    // would cut it.
    EXPECT_GT(SyncDescription(cases[2].flags).size(), 127u) << "the longest text exceeds the old field";
}

TEST_F(TemplateDownloadTest, SyncOffersWhatTheUserMayChangeAndSendsTheChosenKinds)
{
    struct Case {
        const char* user;
        const char* password;
        std::vector<int> enabled;
    };
    // The enabled boxes are collected in this order and compared as a list, so the expected lists
    // below must keep it.
    const std::vector<int> kBoxes = {IDC_SYNC_LINE,          IDC_SYNC_PM_THRESHOLD,  IDC_SYNC_IP_TRAFFIC,
                                     IDC_SYNC_MCAST_SERVICE, IDC_SYNC_MCAST_CHANNEL, IDC_SYNC_ALARM_DEFS};
    const Case cases[] = {
        {"viewer", "viewer1", {}},
        {"manager", "manager1", {IDC_SYNC_PM_THRESHOLD, IDC_SYNC_IP_TRAFFIC, IDC_SYNC_MCAST_SERVICE,
                                 IDC_SYNC_MCAST_CHANNEL, IDC_SYNC_ALARM_DEFS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        LogIn(c.user, c.password);
        CSynchronizeNeProfilesDlg dlg;
        dlg.SetNeEntity(test::kNeB1);
        std::vector<int> enabled;
        bool syncBefore = true;
        std::string description;
        router.On(IDD_SYNC_NE_PROFILES, [&](ui::Dialog& d) {
            for (int box : kBoxes)
                if (d.GetDlgItem(box)->IsEnabled())
                    enabled.push_back(box);
            syncBefore = d.GetDlgItem(IDC_SYNC)->IsEnabled();
            // The viewer may change nothing, so there is no box to click and the dialog is just
            // closed.
            if (!enabled.empty()) {
                EXPECT_TRUE(ui::test::Click(d, IDC_SYNC_IP_TRAFFIC));
                EXPECT_TRUE(ui::test::Click(d, IDC_SYNC_ALARM_DEFS));
                ui::test::SaveWindowPng(d, test::PicturePath("sync-ne-profiles.png"));
                // Registered before Sync is clicked, because that click opens the download dialog
                // from within this handler.
                router.On(IDD_TEMPLATE_DOWNLOAD, [&](ui::Dialog& download) {
                    description = download.GetDlgItemText(IDC_TEMPLATE_DESCRIPTION);
                    // The synchronisation creates this dialog itself, so the case has no object of
                    // its own to ask whether the run is over and takes it from the handler's
                    // argument.
                    auto& dl = static_cast<CTemplateDownloadDlg&>(download);
                    // No row is checked by hand: the NE set on the first dialog is handed on and
                    // comes preselected.
                    EXPECT_TRUE(ui::test::Click(download, IDC_TEMPLATE_DOWNLOAD));
                    EXPECT_TRUE(test::WaitFor([&] {
                        ui::ProcessEvents(5);
                        return !dl.IsRunning();
                    }));
                    download.EndDialog(ui::IDCANCEL);
                });
                EXPECT_TRUE(ui::test::Click(d, IDC_SYNC));
            }
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_FALSE(syncBefore) << "Sync waits for a chosen kind";
        if (c.enabled.empty())
            continue;
        EXPECT_EQ(description, "All Alarm Definitions and All xDSL IP Traffic Profiles");
        ASSERT_FALSE(router.messages.empty());
        // The question is also the last message, so the run after it reported no failure.
        EXPECT_EQ(router.messages.back(),
                  "Are you sure to synchronization NE profiles with these templates?\n\nIt may overwrite NE current "
                  "profiles.");
        const auto sent = RequestsOf(kCidConfigTransfer);
        // Two kinds were chosen, yet a single request goes to the one NE, carrying both.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].fid, comm::kFidDownload);
        EXPECT_EQ(sent[0].neId, test::kNeB1);
    }
}

} // namespace
} // namespace ovram
