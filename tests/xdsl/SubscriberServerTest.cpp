// The subscriber dialogs against the server simulator's subscriber register:
// its matching, windows and totals, the list's paging, add, modify and
// delete with the change flags the port lists refill on, rows outside the
// login user's scope, and the selection's refusal of a leading '*'.
//
// The sample register holds S-0001 "Jane Roe" (PPPoE, enterprise) on port
// 101 of CO-A-DSLAM-1 and S-0009 "John Doe" (DHCP, home) on port 101 of
// CO-B-DSLAM-1, which lies outside location 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "comm/TypedRequest.h"
#include "core/TextFields.h"
#include "kit/BaseHost.h"
#include "kit/DialogOpeners.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/Subscriber.h"
#include "tests/app/ClientFixture.h"
#include "xdsl/RecordNames.h"
#include "xdsl/SubscriberDlgs.h"

namespace ovram {
namespace {

// The cases that log on as the same user over the same network share one
// log-on; they write the register, so the server's network is loaded again
// for each.
class SubscriberServer : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    // The lines add subscribers or users to the simulator's sample network for this case. The
    // subscriber commands are registered after the log-on, for the cases that open the dialogs
    // through the menu or through the port lists' opener.
    void LogInWith(const std::string& lines, const char* user = "admin", const char* password = "admin")
    {
        LogInServerWith(user, password, lines);
        RegisterSubscriberCommands();
    }

    // The register as the server answers a query (NE 0: all NEs).
    std::vector<SubscriberRecord> Register(const char* id, const char* name, std::uint32_t ne, std::uint32_t first,
                                           std::uint32_t count, comm::ReplyHeader* header = nullptr)
    {
        // The query starts zeroed, so fields not set here go out as 0. Records are counted from 1:
        // first 1001 with count 1000 asks for records 1001 to 2000.
        SubscriberQuery q{};
        CopyCut(q.subscriberId, id);
        CopyCut(q.name, name);
        q.firstRecord = first;
        q.maxCount = count;
        std::vector<SubscriberRecord> rows;
        comm::ReplyHeader h;
        // This has to be EXPECT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. After a failed query the caller gets whatever rows there are,
        // so callers check the size before they index.
        EXPECT_EQ(0, comm::Query(*BaseHost().CurrentDriver(), kTableSubscribers, q, rows, {.neId = ne, .header = &h}));
        if (header != nullptr)
            *header = h;
        return rows;
    }
    // Without a leading star the server compares the whole ID, so this finds exactly that
    // subscriber on any NE, or nothing.
    std::vector<SubscriberRecord> WithId(const char* id) { return Register(id, "", 0, 1, 10); }

    // Finds the row in the list as it is shown now, or gives -1. The index holds only until the
    // list is filled or sorted again, so the cases look it up afresh after a change.
    static int RowOf(const ui::Dialog& d, const std::string& id)
    {
        const auto cells = ui::test::ListCells(d, IDC_LIST);
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i].size() > kSubColId && cells[i][kSubColId] == id)
                return static_cast<int>(i);
        return -1;
    }
    static bool Enabled(const ui::Dialog& d, int id)
    {
        const ui::Window* w = d.Item<ui::Window>(id);
        // A control that is not in the dialog counts as disabled, and only an existing, enabled
        // one gives true.
        return w != nullptr && w->IsEnabled();
    }
    // Looks through the requests the simulator has recorded for one of cid 56 with this function.
    // It lets a case prove that a refusal stopped in the client and never reached the server.
    bool Sent(std::uint16_t fid) const
    {
        const auto requests = server->Requests();
        return std::any_of(requests.begin(), requests.end(),
                           [fid](const sim::SimRequest& r) { return r.cid == 56 && r.fid == fid; });
    }
};

TEST_F(SubscriberServer, TheRegisterMatchesAStarOnlyFirstAndCountsEveryMatch)
{
    // NE 2 gets G-00001 to G-02500. The two subscribers on NE 1 are a pair: AB1 and xzy would also
    // match "A*B" and "x?y" if the server took an inner star or a question mark as a wildcard, and
    // the totals would then be 2 instead of 1.
    LogInWith("subscribers ne=2 count=2500 port=101 prefix=G-\n"
              "subscriber ne=1 port=102 id=A*B name=x?y service=3 class=1\n"
              "subscriber ne=1 port=103 id=AB1 name=xzy\n");
    struct Case {
        const char* what;
        const char* id;
        const char* name;
        std::uint32_t ne, first, count;
        std::uint32_t total;
        std::size_t rows;
        const char* firstId;
    };
    // The total counts all matches, while the rows are only those inside the window: from 2001 on,
    // 500 of the 2500 are left. "*G-0250" finds one ID because G-02501 and above do not exist. NE
    // 1 has three subscribers, the sample's S-0001 and the two added ones.
    const Case cases[] = {
        {"a window of one NE", "", "", 2, 1001, 1000, 2500, 1000, "G-01001"},
        {"the last window is short", "", "", 2, 2001, 1000, 2500, 500, "G-02001"},
        {"a star inside is a character", "*A*B", "", 0, 1, 10, 1, 1, "A*B"},
        {"without a leading star the whole ID", "A*B", "", 0, 1, 10, 1, 1, "A*B"},
        {"a question mark is a character", "", "*x?y", 0, 1, 10, 1, 1, "A*B"},
        {"a sub-string anywhere", "", "*x", 0, 1, 10, 2, 2, "A*B"},
        {"a sub-string of generated IDs", "*G-0250", "", 0, 1, 10, 1, 1, "G-02500"},
        {"the NE's subscribers", "", "", 1, 1, 10, 3, 3, "S-0001"},
        {"no match", "nobody", "", 0, 1, 10, 0, 0, ""},
    };
    for (const Case& c : cases) {
        comm::ReplyHeader h;
        const auto rows = Register(c.id, c.name, c.ne, c.first, c.count, &h);
        EXPECT_EQ(h.totalCount, c.total) << c.what;
        // The size is asserted before the first row is read, so a wrong answer ends the case here.
        ASSERT_EQ(rows.size(), c.rows) << c.what;
        if (!rows.empty())
            EXPECT_EQ(FieldText(rows.front().subscriberId), c.firstId) << c.what;
    }
}

TEST_F(SubscriberServer, TheListPagesThroughTheServersTotal)
{
    LogInWith("subscribers ne=2 count=2500 port=101 prefix=G-\n");
    CSubscriberListDlg dlg;
    dlg.SetNeEntity(2);
    // The handler is set before DoModal, which runs it once the dialog is up and returns only
    // after the dialog has ended.
    router.On(IDD_SUBSCRIBER_LIST, [&](ui::Dialog& d) {
        EXPECT_EQ(dlg.Rows().size(), 1000u);
        EXPECT_EQ(d.GetDlgItemText(IDC_PAGE_TOTAL), "2500");
        EXPECT_FALSE(Enabled(d, IDC_PAGE_FIRST));
        EXPECT_TRUE(Enabled(d, IDC_PAGE_TAIL));
        ASSERT_TRUE(ui::test::Click(d, IDC_PAGE_TAIL));
        // The last page is counted back from the total, 2500 - 1000 + 1 = 1501, so it is a full
        // page. It does not start at 2001, where whole pages from the front would put it.
        EXPECT_EQ(d.GetDlgItemText(IDC_RANGE_FIRST), "1501");
        EXPECT_EQ(d.GetDlgItemText(IDC_RANGE_LAST), "2500");
        ASSERT_EQ(dlg.Rows().size(), 1000u);
        // The rows need not be held in number order, so the first record of the window is found by
        // its lowest number and not by its place.
        const auto lowest = std::min_element(dlg.Rows().begin(), dlg.Rows().end(), [](const auto& a, const auto& b) {
            return a.record.number < b.record.number;
        });
        EXPECT_EQ(FieldText(lowest->record.subscriberId), "G-01501");
        EXPECT_FALSE(Enabled(d, IDC_PAGE_NEXT));
        EXPECT_FALSE(Enabled(d, IDC_PAGE_TAIL));
        // A window typed past the server's limit is cut to 5000 records.
        ASSERT_TRUE(ui::test::Type(d, IDC_RANGE_FIRST, "1"));
        ASSERT_TRUE(ui::test::Type(d, IDC_RANGE_LAST, "7000"));
        // The total of 2500 lies below that limit, so the end shown is the last record there is.
        EXPECT_EQ(d.GetDlgItemText(IDC_RANGE_LAST), "2500");
        // An empty end leaves no window to ask for, so both the refresh and the paging are greyed
        // until a number is typed again.
        ASSERT_TRUE(ui::test::Type(d, IDC_RANGE_LAST, ""));
        EXPECT_FALSE(Enabled(d, IDC_REFRESH));
        EXPECT_FALSE(Enabled(d, IDC_PAGE_FIRST));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(SubscriberServer, AddModifyAndDeleteReachTheRegisterAndRaiseTheChangeFlags)
{
    LogInWith("");
    CSubscriberListDlg dlg;
    dlg.SetNeEntity(1);
    // The add: a new subscriber with DHCP on the NE's last line port.
    router.On(IDD_SUBSCRIBER_DATA, [](ui::Dialog& d) {
        // The cast to a reference throws if another dialog answers to this ID, so a wrong dialog
        // cannot pass unnoticed.
        auto& data = dynamic_cast<CSubscriberDataDlg&>(d);
        const int ports = d.Item<ui::ComboBox>(IDC_SUB_PORT)->GetCount();
        ASSERT_GT(ports, 1);
        ASSERT_TRUE(ui::test::Choose(d, IDC_SUB_PORT, ports - 1));
        ASSERT_TRUE(ui::test::Type(d, IDC_SUB_ID, "S-0100"));
        ASSERT_TRUE(ui::test::Type(d, IDC_SUB_NAME, " New One "));
        // The service buttons and the e-mail edit sit on pages of their own, so they are reached
        // through the page and not through the dialog.
        ASSERT_TRUE(ui::test::Click(data.classPage, IDC_SUB_DHCP));
        ASSERT_TRUE(ui::test::Type(data.contactPage, IDC_SUB_EMAIL, "new@example.org"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    // The modify: the port's subscriber as the server holds it, renamed.
    bool combosLocked = false;
    bool dhcpShown = false;
    std::string idShown;
    // This is the second handler for the same dialog ID. The first one serves the opening from
    // Add, this one the opening from Modify, so the order in which they are set must follow the
    // order of the clicks below.
    router.On(IDD_SUBSCRIBER_DATA, [&](ui::Dialog& d) {
        auto& data = dynamic_cast<CSubscriberDataDlg&>(d);
        combosLocked = !Enabled(d, IDC_SUB_NE) && !Enabled(d, IDC_SUB_PORT);
        idShown = d.GetDlgItemText(IDC_SUB_ID);
        dhcpShown = data.classPage.GetCheckedRadioButton(IDC_SUB_PPPOE, IDC_SUB_DHCP) == IDC_SUB_DHCP;
        ASSERT_TRUE(ui::test::Type(d, IDC_SUB_NAME, "Renamed"));
        // The answer has to be waiting before OK is clicked, because the confirmation is asked
        // inside that click. The add above needs none.
        Answer(true);
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    std::vector<SubscriberRecord> afterAdd, afterModify, afterDelete;
    // The steps build on each other: the subscriber added here is the one then modified and
    // deleted. The register is read after each step, and most of the results are judged once the
    // dialog has closed.
    router.On(IDD_SUBSCRIBER_LIST, [&](ui::Dialog& d) {
        ASSERT_GE(RowOf(d, "S-0001"), 0);
        ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
        // The click returns after the data dialog has closed and the add is done, so the register
        // can be asked at once.
        afterAdd = WithId("S-0100");
        const int added = RowOf(d, "S-0100");
        ASSERT_GE(added, 0);
        EXPECT_EQ(dlg.GetChangeFlags(), kChangeAdd);

        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, added));
        ASSERT_TRUE(ui::test::Click(d, IDC_MODIFY));
        afterModify = WithId("S-0100");
        // The modify fills the list again, so the row is looked up by its ID; the old index may
        // belong to another subscriber.
        const int modified = RowOf(d, "S-0100");
        ASSERT_GE(modified, 0);
        EXPECT_EQ(ui::test::ListCells(d, IDC_LIST)[static_cast<std::size_t>(modified)][kSubColName], "Renamed");
        EXPECT_EQ(ui::test::ListCells(d, IDC_LIST)[static_cast<std::size_t>(modified)][kSubColService], "DHCP");

        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, modified));
        Answer(true);
        ASSERT_TRUE(ui::test::Click(d, IDC_DELETE));
        afterDelete = WithId("S-0100");
        EXPECT_LT(RowOf(d, "S-0100"), 0);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();

    // A failed ASSERT inside a handler leaves only the handler, and the case goes on here. The
    // size check keeps the lines below from indexing an empty answer.
    ASSERT_EQ(afterAdd.size(), 1u);
    EXPECT_EQ(FieldText(afterAdd[0].name), "New One") << "trimmed";
    EXPECT_EQ(afterAdd[0].service, kServiceDhcpSubscriber);
    EXPECT_EQ(afterAdd[0].subscriberClass, kSubscriberHome);
    EXPECT_EQ(FieldText(afterAdd[0].email), "new@example.org");
    EXPECT_TRUE(combosLocked);
    EXPECT_EQ(idShown, "S-0100");
    EXPECT_TRUE(dhcpShown);
    ASSERT_EQ(afterModify.size(), 1u);
    EXPECT_EQ(FieldText(afterModify[0].name), "Renamed");
    EXPECT_EQ(afterModify[0].service, kServiceDhcpSubscriber) << "an unchanged DHCP subscriber stays DHCP";
    // The port could not be changed, as both combos were locked, so the record must still name the
    // port chosen in the add.
    EXPECT_EQ(afterModify[0].portIndex, afterAdd[0].portIndex);
    EXPECT_TRUE(afterDelete.empty());
    // The flags add up while the list is open: after the add it was kChangeAdd alone, and the
    // later steps joined theirs to it without clearing it.
    EXPECT_EQ(dlg.GetChangeFlags(), kChangeModify | kChangeAdd | kChangeDelete);
}

TEST_F(SubscriberServer, TheSelectionRefusesALeadingStarAndQueriesWithItsCriteria)
{
    LogInWith("");
    std::string refused, root;
    std::vector<std::string> listed;
    // The list is opened from within the selection's OK, so its handler must be in place before
    // the command is sent. It notes the names and closes at once, which lets the selection go on.
    router.On(IDD_SUBSCRIBER_LIST, [&](ui::Dialog& d) {
        for (const auto& row : ui::test::ListCells(d, IDC_LIST))
            listed.push_back(row[kSubColName]);
        d.EndDialog(ui::IDCANCEL);
    });
    router.On(IDD_SUBSCRIBER_SELECTION, [&](ui::Dialog& d) {
        auto& selection = dynamic_cast<CSubscriberSelectionDlg&>(d);
        // The root location is the entry whose item data is 0; it is found by that value, whatever
        // its place in the combo.
        const auto* locations = d.Item<ui::ComboBox>(IDC_SUB_LOCATION);
        root = locations->GetLBText(locations->FindItemData(0));
        ASSERT_TRUE(ui::test::Type(d, IDC_SUB_ID, "*abc"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        // The refusal leaves the selection open with the reason in its hint line, so the same
        // dialog can be corrected and used again below.
        refused = selection.GetHintText();
        ASSERT_TRUE(ui::test::Type(d, IDC_SUB_ID, ""));
        ASSERT_TRUE(ui::test::Type(d, IDC_SUB_NAME, "Roe"));
        // With the sub-string box checked, "Roe" goes out as "*Roe" and finds "Jane Roe"; without
        // it only a subscriber named exactly "Roe" would match.
        ASSERT_TRUE(ui::test::Click(d, IDC_SUB_NAME_SUBSTRING));
        // All NEs: the sample's two subscribers are on different NEs.
        ASSERT_TRUE(ui::test::Choose(d, IDC_SUB_NE, 0));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        // The selection is still open after its query has shown the list, so it needs an end of
        // its own.
        d.EndDialog(ui::IDCANCEL);
    });
    const EntityAddress ne = MakeEntityAddress(1, 0, 0, 0, 0);
    // An NE is selected before the command is sent, and the handler then chooses all NEs. The
    // single row is therefore the work of the name filter and not of the NE.
    frame->SetSelectedNe(1, &ne);
    EXPECT_TRUE(frame->SendCommand(ID_XDSL_SUBSCRIBER, ui::CMD_MENU));
    EXPECT_EQ(refused, ui::LoadString(IDS_ERR_LEADING_STAR));
    // The sample names no company: the root is "<Root>", as everywhere.
    EXPECT_EQ(root, "<Root>");
    const auto& seen = router.Seen();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), IDD_SUBSCRIBER_LIST), 1) << "the refused query opened no list";
    EXPECT_EQ(listed, (std::vector<std::string>{"Jane Roe"}));
}

TEST_F(SubscriberServer, TheDataDialogRefusesBlankOrStarredNamesAndOnlyShowsInShowMode)
{
    LogInWith("");
    const auto jane = WithId("S-0001");
    ASSERT_EQ(jane.size(), 1u);
    // The port after Jane Roe's holds no subscriber, so the add mode has a free port to work on.
    const CEntityRef port(jane[0].portIndex + 1);
    // Add mode: each refusal in the hint line, nothing sent.
    struct Case {
        const char* id;
        const char* name;
        int string;
        int control;
    };
    // A text of blanks counts as empty, so "   " is refused like a missing name. Each case breaks
    // just one of the two fields, so the control expected in the last column is unambiguous.
    const Case cases[] = {
        {"S-0300", "   ", IDS_ERR_DATA_BLANK, IDC_SUB_NAME},
        {" ", "Someone", IDS_ERR_DATA_BLANK, IDC_SUB_ID},
        {"*S", "Someone", IDS_ERR_LEADING_STAR, IDC_SUB_ID},
        {"S-0300", "*Someone", IDS_ERR_LEADING_STAR, IDC_SUB_NAME},
    };
    std::vector<std::string> hints;
    CSubscriberDataDlg add;
    add.SetNeEntity(1, &port);
    add.SetAccessMode(kAccessAdd);
    router.On(IDD_SUBSCRIBER_DATA, [&](ui::Dialog& d) {
        // All the cases run in one open dialog, which proves that a refusal ends nothing and that
        // the hint and the framed control follow the latest one.
        for (const Case& c : cases) {
            ASSERT_TRUE(ui::test::Type(d, IDC_SUB_ID, c.id));
            ASSERT_TRUE(ui::test::Type(d, IDC_SUB_NAME, c.name));
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            EXPECT_FALSE(d.IsEnded()) << c.id << "/" << c.name;
            EXPECT_EQ(add.GetHintText(), ui::LoadString(c.string)) << c.id << "/" << c.name;
            EXPECT_EQ(add.GetFrameCtrlId(1), c.control) << c.id << "/" << c.name;
        }
        d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(add.DoModal(), ui::IDCANCEL);
    // The dialog was cancelled after four refusals, so a create request in the record would mean
    // that one of them had been sent all the same.
    EXPECT_FALSE(Sent(comm::kFidCreate));

    // Show mode: the subscriber is read, OK stays greyed.
    CSubscriberDataDlg show;
    const CEntityRef held(jane[0].portIndex);
    show.SetNeEntity(1, &held);
    show.SetAccessMode(kAccessShow);
    std::string shownName;
    bool okGreyed = false;
    bool enterpriseShown = false;
    router.On(IDD_SUBSCRIBER_DATA, [&](ui::Dialog& d) {
        shownName = d.GetDlgItemText(IDC_SUB_NAME);
        okGreyed = !Enabled(d, ui::IDOK);
        // Asking for the checked button within the home to enterprise range shows that the class
        // came from the register: Jane Roe is enterprise, while a new subscriber left alone is
        // saved as home.
        enterpriseShown =
            show.classPage.GetCheckedRadioButton(IDC_SUB_HOME, IDC_SUB_ENTERPRISE) == IDC_SUB_ENTERPRISE;
        d.EndDialog(ui::IDCANCEL);
    });
    show.DoModal();
    EXPECT_EQ(shownName, "Jane Roe");
    EXPECT_TRUE(okGreyed);
    EXPECT_TRUE(enterpriseShown);
}

TEST_F(SubscriberServer, ThePortListsOpenerAddsOrModifiesByWhatTheRegisterHolds)
{
    LogInWith("");
    const auto jane = WithId("S-0001");
    ASSERT_EQ(jane.size(), 1u);
    const auto& open = Opener<opens::AdslPortSubscriber>();
    // The opener is a callable that may be empty; calling an empty one would throw, so the case
    // stops here if none was registered.
    ASSERT_TRUE(open);
    int modeOfHeld = 0;
    router.On(IDD_SUBSCRIBER_DATA, [&](ui::Dialog& d) {
        modeOfHeld = dynamic_cast<CSubscriberDataDlg&>(d).GetAccessMode();
        EXPECT_EQ(d.GetDlgItemText(IDC_SUB_NAME), "Jane Roe");
        d.EndDialog(ui::IDCANCEL);
    });
    // The result tells the port list whether anything changed: false here, as the dialog was
    // cancelled, and true below, where the add was saved.
    EXPECT_FALSE(open(1, CEntityRef(jane[0].portIndex)));
    EXPECT_EQ(modeOfHeld, kAccessModify);

    int modeOfFree = 0;
    router.On(IDD_SUBSCRIBER_DATA, [&](ui::Dialog& d) {
        modeOfFree = dynamic_cast<CSubscriberDataDlg&>(d).GetAccessMode();
        ASSERT_TRUE(ui::test::Type(d, IDC_SUB_ID, "S-0200"));
        ASSERT_TRUE(ui::test::Type(d, IDC_SUB_NAME, "Free Port"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    // The same call on the next port finds no subscriber there and opens the dialog in add mode.
    // The caller does not choose the mode.
    EXPECT_TRUE(open(1, CEntityRef(jane[0].portIndex + 1)));
    EXPECT_EQ(modeOfFree, kAccessAdd);
    const auto added = WithId("S-0200");
    ASSERT_EQ(added.size(), 1u);
    // The new subscriber must sit on the port given to the opener, as the handler chose none
    // itself.
    EXPECT_EQ(added[0].portIndex, jane[0].portIndex + 1);
}

TEST_F(SubscriberServer, RowsOutsideTheScopeAreNeitherModifiedNorDeleted)
{
    // This user's scope is location 2, so CO-B-DSLAM-1 and its subscriber S-0009 lie outside it,
    // yet the server still lists them.
    LogInWith("user name=local password=local1 role=A scope=2 fullname=Local Operator\n", "local", "local1");
    // Any message box would be accepted, so a delete that did ask would go through and show up in
    // the checks below. The empty message list then proves that the refusal comes before the
    // confirmation.
    router.AcceptMessages();
    CSubscriberListDlg dlg;
    std::string modifyHint, deleteHint;
    router.On(IDD_SUBSCRIBER_LIST, [&](ui::Dialog& d) {
        const int outside = RowOf(d, "S-0009");
        ASSERT_GE(outside, 0) << "the NE outside the scope is listed";
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, outside));
        ASSERT_TRUE(ui::test::Click(d, IDC_MODIFY));
        modifyHint = dlg.GetHintText();
        // The row is selected again so that the delete has its row whatever the refused modify did
        // to the selection.
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, outside));
        ASSERT_TRUE(ui::test::Click(d, IDC_DELETE));
        deleteHint = dlg.GetHintText();
        EXPECT_GE(RowOf(d, "S-0009"), 0);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(modifyHint, ui::LoadString(IDS_ERR_NO_PRIVILEGE));
    EXPECT_EQ(deleteHint, ui::LoadString(IDS_ERR_NO_PRIVILEGE));
    EXPECT_TRUE(router.messages.empty()) << testing::PrintToString(router.messages);
    const auto& seen = router.Seen();
    // The modify is refused before its dialog opens, so no data dialog may appear among those
    // seen.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), IDD_SUBSCRIBER_DATA), 0);
    EXPECT_FALSE(Sent(comm::kFidDelete));
    // The register itself is asked last: the list still showing the row would not prove that the
    // server kept the subscriber.
    EXPECT_EQ(WithId("S-0009").size(), 1u);
}

} // namespace
} // namespace ovram
