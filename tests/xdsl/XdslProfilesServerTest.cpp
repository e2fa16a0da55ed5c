// The PM threshold and IP traffic profiles and the IPoA next hops in server
// mode, against the server simulator: the tables it serves are read and
// changed through it; the NE's checks, which only direct control serves,
// end in the driver's failure and change nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "comm/TypedRequest.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Profiles.h"
#include "res/ids/XdslServices.h"
#include "tests/app/BaseFixture.h"
#include "tests/server/ProfileClient.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/XdslIpTrafficProfileDlgs.h"
#include "xdsl/XdslIpoaNextHopDlgs.h"
#include "xdsl/XdslPmThresholdProfileDlgs.h"
#include "xdsl/Register.h"
#include "app/MainFrame.h"
#include "res/ids/Menus.h"

namespace ovram {
namespace {

// The cases share a log-on where they log on as the same user, the server's
// data loaded again for each.
class XdslProfilesServer : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::ProfileClient> {
protected:
    // Reads a table through the client's connection for the NE kNeA1. The key has a type of its
    // own, so a table can be asked with a key other than its record. A failed query marks the test
    // as failed and returns the rows collected so far.
    template <class Record, class Key>
    std::vector<Record> OnServer(TableCode table, const Key& key)
    {
        std::vector<Record> rows;
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), table, key, rows, {.neId = test::kNeA1}), 0);
        return rows;
    }
    // The column index is not checked and must exist in the list.
    static std::vector<std::string> Column(const ui::Dialog& page, std::size_t column)
    {
        std::vector<std::string> cells;
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            cells.push_back(row[column]);
        return cells;
    }
    // The first row of a page selected and one of the profile list's buttons pressed.
    static void PressOnFirstRow(CProfileListDlg& dlg, ui::Dialog& d, int slot, int button)
    {
        // The click selects the row, and the button is enabled only after the events of that
        // selection have been processed. Pressing it without the wait could meet a button that is
        // still disabled.
        ui::test::ClickCell(*dlg.Page(slot)->Item<ui::ListView>(IDC_LIST), 0, 0);
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return d.GetDlgItem(button)->IsEnabled();
        }));
        EXPECT_TRUE(ui::test::Click(d, button));
    }
};

// Switches one threshold off from the profile list and follows the change to both places it must
// reach: the row of the open list and the record the server keeps.
TEST_F(XdslProfilesServer, APmThresholdIsClearedThroughTheSimulator)
{
    LogIn("admin", "admin");
    CProfileListDlg dlg;
    dlg.SetFamily(kFamilyAdsl);
    dlg.SetInitialPage(1);
    dlg.SetNeEntity(test::kNeA1);
    std::vector<std::string> before, after;
    router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
        // The whole row is kept, since the wait below looks for any difference from it; at(0)
        // throws if the list is empty.
        before = ui::test::ListCells(*dlg.Page(1), IDC_LIST).at(0);
        // Registered before the button is pressed, because the press is what opens this second
        // dialog.
        router.On(IDD_XDSL_PM_THRESHOLD_PROFILE, [](ui::Dialog& p) {
            ui::test::SaveWindowPng(p, test::PicturePath("xdsl-pm-threshold-profile.png"));
            // The threshold starts switched on, at 30, so this click switches it off.
            EXPECT_TRUE(ui::test::Click(p, IDC_CO15_ES_ON));
            EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
            EXPECT_TRUE(p.IsEnded()) << dynamic_cast<CKDialog&>(p).GetHintText();
        });
        PressOnFirstRow(dlg, d, 1, IDC_MODIFY);
        // Two conditions are needed: the profile dialog has been taken by its handler, and the
        // list shows the new row, which can come later than the dialog's end.
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return router.Pending(IDD_XDSL_PM_THRESHOLD_PROFILE) == 0 &&
                   ui::test::ListCells(*dlg.Page(1), IDC_LIST).at(0) != before;
        }));
        after = ui::test::ListCells(*dlg.Page(1), IDC_LIST).at(0);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // Stops the test here if the row is not five cells wide, before cells are picked by index.
    ASSERT_EQ(before.size(), 5u);
    EXPECT_EQ(before[0], "pm-default");
    EXPECT_EQ(before[1], " 30 /  10 /  10");
    // The threshold switched off is shown as dashes in place of 30, while the two beside it keep
    // their 10.
    EXPECT_EQ(after[1], "--- /  10 /  10");
    const XdslPmThresholdProfileRecord key{};
    const auto stored = OnServer<XdslPmThresholdProfileRecord>(kTablePmThresholdProfiles, key);
    ASSERT_EQ(stored.size(), 1u);
    // Off is stored as 0; the neighbouring value still being 10 shows that the rest of the record
    // was written back unchanged.
    EXPECT_EQ(stored[0].co15MinEs, 0);
    EXPECT_EQ(stored[0].co15MinSes, 10);
    EXPECT_EQ(router.messages.back(), "Are you sure to modify the data?");
}

// Makes two changes to the same profile, one that needs a check the server lacks and one that
// needs none. The forward case shows that saving works in server mode, so the refusal of drop is
// due to the check.
TEST_F(XdslProfilesServer, ACheckOnlyDirectControlServesSendsNothingAndSaysWhy)
{
    LogIn("admin", "admin");
    struct Case {
        int broadcast;            // 0 drop, 1 forward
        std::vector<std::string> messages;
        bool written;
        std::string okTip;        // empty: OK offered
    };
    // Drop is put to a check the server does not serve: OK says why, and
    // reached all the same (Enter) sends nothing.
    const Case cases[] = {
        {0, {"Fail to update data:\n\nNot in server mode: the server does not serve this table"}, false,
         "Not in server mode: the server does not serve the check this change must pass"},
        {1, {"Are you sure to modify the data?"}, true, ""},
    };
    // Messages and the server's record of requests are both cleared in each round, so what is
    // found afterwards belongs to this change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broadcast == 0 ? "drop" : "forward");
        router.messages.clear();
        (void)server->Control("requests-clear");
        CXdslIpTrafficProfileDlg dlg;
        dlg.SetNeEntity(test::kNeA1);
        dlg.SetAccessMode(kAccessModify);
        // Only the name is given, so the rate of 2048 that the dialog shows must have been read
        // from the server.
        IpTrafficProfileRecord key{};
        std::strcpy(key.name, "ip-2M");
        dlg.SetRecord(key, false);
        router.On(IDD_XDSL_IP_TRAFFIC_PROFILE, [&](ui::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_DOWNSTREAM_RATE), "2048") << "read through the simulator";
            EXPECT_TRUE(ui::test::Choose(d, IDC_DOWNSTREAM_BROADCAST, c.broadcast));
            EXPECT_EQ(d.GetDlgItem(ui::IDOK)->IsEnabled(), c.okTip.empty());
            EXPECT_EQ(d.GetDlgItem(ui::IDOK)->GetToolTip(), c.okTip);
            // The command goes straight to the dialog, as Enter would send it. A click would not
            // do, since OK is disabled in the drop case.
            d.SendCommand(ui::IDOK, ui::BN_CLICKED);
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        // For drop, the IDCANCEL comes from the handler's own EndDialog, needed because the
        // refused dialog stays open.
        EXPECT_EQ(dlg.DoModal(), c.written ? ui::IDOK : ui::IDCANCEL);
        EXPECT_EQ(router.messages, c.messages);
        // Opening the dialog already sends queries, so those are passed over; any other request
        // counts as a write.
        bool modified = false;
        for (const sim::SimRequest& r : RequestsOf(4))
            modified = modified || r.fid != comm::kFidQuery;
        EXPECT_EQ(modified, c.written);
    }
}

// Adds a next hop and then deletes the one that was there first, so the name left at the end
// proves that the right row went.
TEST_F(XdslProfilesServer, TheNextHopListAddsAndDeletesThroughTheSimulator)
{
    LogIn("admin", "admin");
    CXdslIpoaNextHopListDlg dlg;
    dlg.SetNeEntity(test::kNeA1);
    std::vector<std::string> first, afterAdd, afterDelete;
    router.On(IDD_XDSL_NEXT_HOP_LIST, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        first = Column(d, 1);
        router.On(IDD_XDSL_NEXT_HOP_SETTING, [](ui::Dialog& s) {
            EXPECT_TRUE(ui::test::Type(s, IDC_XDSL_NAME, "hop-2"));
            s.SetDlgItemText(IDC_NEXT_HOP_ADDRESS, "10.9.8.6");
            EXPECT_TRUE(ui::test::Type(s, IDC_NEXT_HOP_VLAN, "12"));
            ui::test::SaveWindowPng(s, test::PicturePath("xdsl-next-hop-setting.png"));
            EXPECT_TRUE(ui::test::Click(s, ui::IDOK));
            EXPECT_TRUE(s.IsEnded()) << dynamic_cast<CKDialog&>(s).GetHintText();
        });
        EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
        // The new row can arrive after the click has returned, and the column read next would miss
        // it without this wait.
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return list->GetItemCount() == 2;
        }));
        afterAdd = Column(d, 1);
        ui::test::ClickCell(*list, 0, 0);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return list->GetItemCount() == 1;
        }));
        // Reads the list from the server again, so that the names compared are those the server
        // still holds and not just what the window was left with.
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
        // The count is 1 before and after the refresh, so there is no change to wait for and a
        // fixed time is given instead.
        test::Pump(100);
        afterDelete = Column(d, 1);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(first, std::vector<std::string>{"hop-1"});
    EXPECT_EQ(afterAdd, (std::vector<std::string>{"hop-1", "hop-2"}));
    EXPECT_EQ(afterDelete, std::vector<std::string>{"hop-2"});
}

// Opens the dialogs by the main frame's menu commands and not by building them. The commands must
// be registered and an NE selected before the first one is sent.
TEST_F(XdslProfilesServer, TheFramesCommandsOpenTheVlanProfilesAndTheNextHopsOfTheSelectedNe)
{
    LogIn("admin", "admin");
    RegisterXdslCommands();
    frame->SetSelectedNe(test::kNeA1, nullptr);
    struct Case {
        int command;
        int templateId;
        std::string firstName;
        std::vector<std::string> channels;     // the names of the multicast channel page
    };
    // The two profile commands open the same dialog and show the same first profile; the channel
    // page tells them apart, with "sports" in the NE's list and not in the templates.
    const Case cases[] = {
        {ID_VLAN_PROFILE, IDD_PROFILE_LIST, "ip-2M", {"news", "sports"}},
        {ID_VLAN_PROFILE_TEMPLATE, IDD_PROFILE_LIST, "ip-2M", {"news"}},
        {ID_XDSL_IPOA_NEXT_HOP, IDD_XDSL_NEXT_HOP_LIST, "hop-1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::string name;
        std::string caption;
        std::vector<std::string> channels;
        router.On(c.templateId, [&](ui::Dialog& d) {
            caption = d.GetText();
            // The next-hop dialog holds its list itself, whereas the profile list keeps one on
            // each page.
            const ui::Dialog* page = &d;
            if (c.templateId == IDD_PROFILE_LIST) {
                // The cast is unchecked and relies on the template id, which in these cases
                // belongs to CProfileListDlg.
                page = static_cast<CProfileListDlg&>(d).Page(0);
                for (const auto& row : ui::test::ListCells(*static_cast<CProfileListDlg&>(d).Page(1), IDC_LIST))
                    channels.push_back(row[1]);
            }
            const auto cells = ui::test::ListCells(*page, IDC_LIST);
            // An empty list leaves name empty, so the test fails on the comparison and not on a
            // missing row. Names are in column 0 of the profile page but in column 1 of the
            // next-hop list.
            if (!cells.empty())
                name = cells[0][c.templateId == IDD_PROFILE_LIST ? 0 : 1];
            d.EndDialog(ui::IDCANCEL);
        });
        ASSERT_TRUE(frame->SendCommand(c.command, ui::CMD_MENU));
        // The dialog may still be waiting to open when the command returns, so the values are
        // compared only after its handler has been taken.
        EXPECT_TRUE(router.WaitTaken(c.templateId));
        EXPECT_EQ(name, c.firstName);
        EXPECT_EQ(channels, c.channels);
        if (c.templateId == IDD_PROFILE_LIST) {
            EXPECT_EQ(caption, "VLAN  Profile List");
        }
    }
}

} // namespace
} // namespace ovram
