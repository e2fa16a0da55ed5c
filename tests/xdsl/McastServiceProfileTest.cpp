// The multicast service profiles: the set's id list and hexadecimal text
// apart from any window; then the "Multicast Service" page of the VLAN
// profile list and its dialog in the running client against the server
// simulator (NE and template mode) and against the simulated NE in direct
// control.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "comm/TypedRequest.h"
#include "kit/DialogOpeners.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Multicast.h"
#include "res/ids/MulticastService.h"
#include "res/ids/Profiles.h"
#include "res/ids/Templates.h"
#include "res/ids/XdslServices.h"
#include "server/TemplateDownloadDlg.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tests/server/ProfileClient.h"
#include "tests/xdsl/VlanProfileClient.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/Register.h"
#include "xdsl/XdslMulticastServiceProfileDlgs.h"

namespace ovram {
namespace {

// Exercises a set of channel ids 1 to 800, packed as 100 bytes with one bit per id, first as a
// plain value and then on its way through list page, dialog and stored table. Service builds the
// records and SetHex makes their sets comparable as text. In the window cases a handler must be
// registered with the router before the dialog opens, because a modal dialog is answered from
// inside its own handler. The handlers copy what they see into variables of the test. After the
// dialogs have closed, these are compared together with the recorded requests, the messages shown
// and the rows actually stored.
constexpr int kServicePage = 2;
// The recorded traffic is filtered by these two ids, one for the profiles of an NE and one for the
// templates. This lets a case show that one side was written while the other was left alone.
constexpr std::uint16_t kCidNeServices = 6;
constexpr std::uint16_t kCidServiceTemplates = 16;

using test::Hex;

// Ids may come in any order, and those outside 1..800 are dropped without an error, so a record
// can hold fewer channels than were asked for.
McastServiceProfileRecord Service(const std::string& name, const std::vector<int>& ids, std::uint32_t state = 1)
{
    // The zeroed record matters twice: the set starts empty before bits are added, and the last
    // byte of the name stays zero, since strncpy copies at most one byte less than the field and
    // adds no terminator to a name that fills it.
    McastServiceProfileRecord r{};
    std::strncpy(r.name, name.c_str(), sizeof r.name - 1);
    for (int id : ids)
        AddMcastServiceChannel(r, id);
    r.state = state;
    return r;
}

// The set of a record as hex, byte 0 first.
std::string SetHex(const McastServiceProfileRecord& r) { return Hex(r.channelBits, sizeof r.channelBits); }
// A set of 100 bytes, all zero but the given ones.
std::string SetHexWith(std::vector<std::pair<std::size_t, const char*>> bytes)
{
    // Two digits stand for each byte, so byte n begins at character 2n. For example {{1, "80"}}
    // replaces characters 2 and 3 and describes the set holding only channel 9.
    std::string hex(200, '0');
    for (auto [at, two] : bytes)
        hex.replace(at * 2, 2, two);
    return hex;
}

// ---- apart from any window -------------------------------------------------------

TEST(McastServiceSet, TheIdListAndTheSetTextShowTheSetMostSignificantBitFirst)
{
    // Id n sits in byte (n-1)/8 under the mask 0x80 >> ((n-1)%8). Ids 2 and 8 give 40 and 01,
    // together 41 in byte 0; 16 is the lowest bit of byte 1; 793 is the highest bit of byte 99 and
    // 800 its lowest.
    struct Case {
        std::vector<int> ids;
        const char* list;
        const char* textStart;      // the first two bytes of the set text
        const char* textEnd;        // its last byte
    };
    const Case cases[] = {
        {{1, 9, 800}, "1,9,800", "80 80 ", "01 "},
        {{}, "", "00 00 ", "00 "},
        {{2, 8, 16, 793}, "2,8,16,793", "41 01 ", "80 "},
        // Ids outside 1..800 have no bit: they are not put into the set.
        {{0, 801, 3}, "3", "20 00 ", "00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const McastServiceProfileRecord r = Service("s", c.ids);
        EXPECT_EQ(McastServiceIdList(r), c.list);
        const std::string text = McastServiceSetText(r);
        // Each of the 100 bytes takes three characters, two digits and a blank, and the last byte
        // keeps its blank too. That is why the final byte starts at character 297. The assertion
        // also guards the substr calls below, which throw when they start past the end.
        ASSERT_EQ(text.size(), 300u);
        EXPECT_EQ(text.substr(0, 6), c.textStart);
        EXPECT_EQ(text.substr(297), c.textEnd);
        // Read back, the text gives the same set.
        McastServiceProfileRecord back = Service("s", {2, 3, 4});
        // The target begins with channels 2, 3 and 4 set, so the comparison fails if reading
        // merely adds bits to the old set instead of replacing it.
        ReadMcastServiceSetText(text, back);
        EXPECT_EQ(SetHex(back), SetHex(r));
    }
    // The ids were added as 800, 1, 9 but come back ascending, as they are read from the bits and
    // the order of adding is not kept.
    EXPECT_EQ(McastServiceChannelIds(Service("s", {800, 1, 9})), (std::vector<int>{1, 9, 800}));
    // A text cut short, or with no hexadecimal digits where a byte stands,
    // gives those bytes as empty: never bits that were not there.
    McastServiceProfileRecord r = Service("s", {1, 2, 3});
    // Byte 1 has a single digit here and counts as empty, as do the 98 bytes with no text at all.
    // The earlier set of channels 1 to 3 (e0) is fully replaced by ff.
    ReadMcastServiceSetText("ff 0", r);
    EXPECT_EQ(SetHex(r), SetHexWith({{0, "ff"}}));
    // The record still holds ff in byte 0 from the step before, so this also shows that an
    // unreadable byte is cleared and not left as it was. The next byte is still read from its own
    // position.
    ReadMcastServiceSetText("zz 80 ", r);
    EXPECT_EQ(SetHex(r), SetHexWith({{1, "80"}}));
}

TEST(McastServiceRows, ARowShowsTheNameTheIdsAndTheSet)
{
    const McastServiceProfileRecord r = Service("gold", {1, 9, 800}, 2);
    // State 2 appears in none of the three columns, so a list row alone does not tell the state of
    // a profile.
    const auto texts = McastServiceKind::RowTexts(r);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "gold");
    EXPECT_EQ(texts[1], "1,9,800");
    EXPECT_EQ(texts[2], McastServiceSetText(r));
}

// ---- against the server simulator -------------------------------------------------

// The cases share one log-on per user; the server's network is loaded
// again for each case, since they write the NE's profiles and templates.
class McastServiceServer : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::VlanProfileClient> {
protected:
    void SetUp() override
    {
        // The profile network, its viewer kept from the service profiles
        // (and allowed the line profiles instead).
        SuiteClientFixture::SetUp();
        std::string network = test::ProfileNetwork();
        const std::string viewer = test::ProfileRights('q', '-');
        std::string noServices = test::ProfileRights('q', 'q');
        // The rights text has one character per function, indexed by the value of the enumeration,
        // so a single character can be changed without touching the rights to the other pages.
        noServices[static_cast<std::size_t>(PrivilegeFunction::MulticastServiceProfiles)] = '-';
        // Only the first occurrence of the viewer's rights is replaced. If the network text no
        // longer contained them, find would return npos and replace would throw, so the set-up
        // would stop instead of running the cases with the wrong rights.
        network.replace(network.find(viewer), viewer.size(), noServices);
        test::WriteFile(dir.File("profiles.dat"), network);
    }

    // Reads the table from the server, not from the open list, so a case can tell what was stored
    // from what is merely displayed. The templates belong to no NE and are read with ne 0.
    std::vector<McastServiceProfileRecord> Stored(TableCode table, std::uint32_t ne)
    {
        return test::StoredRows<McastServiceProfileRecord>(*app, table, ne);
    }
    void SetNeServices(std::uint32_t ne, const std::vector<McastServiceProfileRecord>& records)
    {
        // The old profiles of the NE are removed first, so afterwards it has just the given
        // records; an empty vector leaves it with none.
        ReplaceNeProfiles(ne, kTableMcastServiceProfileDeleteAll, kTableMcastServiceProfileCreate, records);
    }
    // The VLAN profile list opened on its service page; `act` runs while it is shown.
    void OnServicePage(int templateMode, std::uint32_t ne, const std::function<void(ui::Dialog&, CKDialog&)>& act)
    {
        OnVlanPage(kServicePage, templateMode, ne, act);
    }
    // Presses a button of the list; the dialog it opens is answered by `inDialog`.
    void Press(ui::Dialog& list, int button, const std::function<void(ui::Dialog&)>& inDialog)
    {
        VlanProfileClient::Press(list, button, IDD_XDSL_MCAST_SERVICE_PROFILE, inDialog);
    }
    // The comparison is on the whole cell text, so looking for channel "2" does not stop at "12"
    // or "20". The first match wins, and -1 means that no row has the text.
    static int RowOf(const ui::Dialog& d, std::size_t column, const std::string& text)
    {
        const auto cells = ui::test::ListCells(d, IDC_LIST);
        for (std::size_t row = 0; row < cells.size(); ++row)
            if (cells[row][column] == text)
                return static_cast<int>(row);
        return -1;
    }
    // The assertion leaves only this helper, not the calling test: after a failure the caller goes
    // on with whatever row was selected before.
    static void SelectRowOf(CKDialog& page, const std::string& name)
    {
        const int row = RowOf(page, 0, name);
        ASSERT_GE(row, 0) << name;
        ui::test::ClickCell(*page.Item<ui::ListView>(IDC_LIST), row, 0);
        // Events are run here so that the page has taken in the new selection before a caller
        // presses a button that acts on it.
        test::Pump(50);
    }
    // The ids (column 0) of the dialog's checked channel rows.
    static std::vector<std::string> CheckedChannels(ui::Dialog& p)
    {
        std::vector<std::string> ids;
        auto* list = p.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetCheck(row))
                ids.push_back(list->GetItemText(row, 0));
        return ids;
    }
    // Sets the tick directly by row and does not toggle it, so asking for a state the row already
    // has changes nothing.
    static void CheckChannel(ui::Dialog& p, const std::string& id, bool on)
    {
        const int row = RowOf(p, 0, id);
        ASSERT_GE(row, 0) << id;
        p.Item<ui::ListView>(IDC_LIST)->SetCheck(row, on);
    }
};

// One session adds "family", extends "basic" and deletes "family" again. The lists are copied
// after each step, so a wrong result can be traced to the step that caused it.
TEST_F(McastServiceServer, AddModifyAndDeleteWriteTheSetsOfTheCheckedChannels)
{
    LogIn("admin", "admin");
    // "basic" holds channel 1 and ids the NE has no channel profile for.
    SetNeServices(test::kNeA1, {Service("basic", {1, 9, 800})});
    std::vector<std::vector<std::string>> listed, channels;
    std::vector<std::string> checkedOnModify, afterAdd, afterModify, afterDelete;
    std::string addCaption, showButtonBefore, shownChannel;
    McastServiceProfileRecord added{}, modified{};
    OnServicePage(0, test::kNeA1, [&](ui::Dialog& d, CKDialog& page) {
        listed = ui::test::ListCells(page, IDC_LIST);
        Press(d, IDC_ADD, [&](ui::Dialog& p) {
            addCaption = p.GetText();
            channels = ui::test::ListCells(p, IDC_LIST);
            EXPECT_EQ(CheckedChannels(p), std::vector<std::string>{}) << "a new set starts empty";
            // The blanks around the name are there to be trimmed: the record compared further down
            // starts with "family" at its first byte.
            EXPECT_TRUE(ui::test::Type(p, IDC_XDSL_NAME, "  family "));
            CheckChannel(p, "2", true);
            ui::test::SaveWindowPng(p, test::PicturePath("xdsl-multicast-service-profile.png"));
            EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
            EXPECT_TRUE(p.IsEnded()) << dynamic_cast<CKDialog&>(p).GetHintText();
            // The record is taken after OK has been accepted, while the handler still has the
            // dialog at hand. It holds what the dialog made of the input, independent of how the
            // list later shows it.
            added = static_cast<CXdslMulticastServiceProfileDlg&>(p).GetRecord();
        });
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            afterAdd.push_back(row[0] + ":" + row[1]);
        SelectRowOf(page, "basic");
        Press(d, IDC_MODIFY, [&](ui::Dialog& p) {
            EXPECT_TRUE(p.Item<ui::Edit>(IDC_XDSL_NAME)->IsReadOnly()) << "only a new profile is named";
            checkedOnModify = CheckedChannels(p);
            // Show opens the channel profile of the selected row, read by its id.
            EXPECT_FALSE(p.GetDlgItem(IDC_SHOW)->IsEnabled()) << "no channel selected yet";
            // Show acts on the selected row, not on the checked ones. Channel 2 is selected here
            // without being part of the set of "basic".
            ui::test::ClickCell(*p.Item<ui::ListView>(IDC_LIST), RowOf(p, 0, "2"), 1);
            test::Pump(50);
            router.On(IDD_XDSL_MCAST_CHANNEL_PROFILE, [&](ui::Dialog& c) {
                // The suffix is added only if OK is enabled. Comparing with plain "sports"
                // therefore checks two things at once: the right channel was opened, and its
                // dialog cannot save.
                shownChannel = c.GetDlgItemText(IDC_XDSL_NAME) + (c.GetDlgItem(ui::IDOK)->IsEnabled() ? " (OK)" : "");
                c.EndDialog(ui::IDCANCEL);
            });
            EXPECT_TRUE(ui::test::Click(p, IDC_SHOW));
            test::Pump(50);
            CheckChannel(p, "2", true);
            EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
            EXPECT_TRUE(p.IsEnded()) << dynamic_cast<CKDialog&>(p).GetHintText();
            modified = static_cast<CXdslMulticastServiceProfileDlg&>(p).GetRecord();
        });
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            afterModify.push_back(row[0] + ":" + row[1]);
        SelectRowOf(page, "family");
        // DeleteSelected returns the names left in the list, so the result shows both that
        // "family" went and that "basic" stayed.
        afterDelete = test::DeleteSelected(d, page);
    });
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0][1], "1,9,800");
    EXPECT_EQ(listed[0][2].substr(0, 6), "80 80 ");
    EXPECT_EQ(addCaption, "[Central office A:CO-A-DSLAM-1] xDSL Multicast Service Profile : <new>");
    EXPECT_EQ(channels, (std::vector<std::vector<std::string>>{{"1", "news", "239.  1.  1.  1"},
                                                                {"2", "sports", "239.  1.  1.  2"}}));
    // name "family" | set 40 00 .. | 3 zero bytes | row status 1.
    std::string name(33, '\0');
    name.replace(0, 6, "family");
    // The whole record is compared byte for byte: 33 for the name, 100 for the set, 3 of padding
    // and 4 for the state, lowest byte first. Channel 2 alone gives 40 in byte 0. A change in the
    // record's layout shows up here even if each field still reads correctly.
    EXPECT_EQ(Hex(&added, sizeof added), Hex(name.data(), name.size()) + SetHexWith({{0, "40"}}) + "000000" + "01000000");
    EXPECT_EQ(afterAdd, (std::vector<std::string>{"basic:1,9,800", "family:2"}));
    EXPECT_EQ(checkedOnModify, std::vector<std::string>{"1"});
    EXPECT_EQ(shownChannel, "sports");
    // Only listed channels can be checked; 9 and 800, which no channel
    // profile stands for, stay in the set as read.
    EXPECT_EQ(McastServiceChannelIds(modified), (std::vector<int>{1, 2, 9, 800}));
    EXPECT_EQ(modified.state, 1u);
    EXPECT_EQ(afterModify, (std::vector<std::string>{"basic:1,2,9,800", "family:2"}));
    EXPECT_EQ(afterDelete, std::vector<std::string>{"basic"});
    // The order counts as well as the number: one write for each step, and none for opening the
    // channel profile with Show.
    EXPECT_EQ(Changes(kCidNeServices),
              (std::vector<std::uint16_t>{comm::kFidCreate, comm::kFidModify, comm::kFidDelete}));
    // Modify and delete each ask once, while adding asks nothing.
    EXPECT_EQ(router.messages,
              (std::vector<std::string>{"Are you sure to modify the data?", "Are you sure to delete the data?"}));
    const auto stored = Stored(kTableMcastServiceProfiles, test::kNeA1);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_STREQ(stored[0].name, "basic");
    EXPECT_EQ(McastServiceChannelIds(stored[0]), (std::vector<int>{1, 2, 9, 800}));
}

TEST_F(McastServiceServer, TheDialogRefusesABadNameAndNeverWritesASetItCouldNotRead)
{
    LogIn("admin", "admin");
    std::vector<std::string> hints;
    int selectedAt = -1;
    bool okAfterFailedRead = true;
    OnServicePage(0, test::kNeA1, [&](ui::Dialog& d, CKDialog& page) {
        // The first text is empty once its blanks are gone; the second has an invalid character
        // inside. Both dialogs must stay open after OK, so the handler has to cancel them itself.
        for (const char* typed : {"   ", "my set"})
            Press(d, IDC_ADD, [&](ui::Dialog& p) {
                EXPECT_TRUE(ui::test::Type(p, IDC_XDSL_NAME, typed));
                EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
                hints.push_back(dynamic_cast<CKDialog&>(p).GetHintText());
                int to = 0;
                // Each pass overwrites selectedAt, so the value checked at the end belongs to "my
                // set", where the blank is at index 2.
                p.Item<ui::Edit>(IDC_XDSL_NAME)->GetSel(selectedAt, to);
                EXPECT_FALSE(p.IsEnded());
                p.EndDialog(ui::IDCANCEL);
            });
        // The channel profiles cannot be read: OK would write the set back
        // with nothing checked, so it stays off.
        SelectRowOf(page, "basic");
        // The fault is switched on only after the list has been read and a row selected. Set any
        // earlier, it would hit the list itself and the dialog would not be reached.
        ASSERT_EQ(server->Control("fault error the server is busy"), "ok");
        Press(d, IDC_MODIFY, [&](ui::Dialog& p) {
            okAfterFailedRead = p.GetDlgItem(ui::IDOK)->IsEnabled();
            EXPECT_FALSE(ui::test::Click(p, ui::IDOK)) << "a disabled OK cannot be pressed";
            p.EndDialog(ui::IDCANCEL);
        });
    });
    EXPECT_EQ(hints, (std::vector<std::string>{"Data is blank",
                                               "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'"}));
    EXPECT_EQ(selectedAt, 2) << "the blank of the name is selected";
    EXPECT_FALSE(okAfterFailedRead);
    EXPECT_EQ(router.messages, std::vector<std::string>{"Fail to query:\n\nthe server is busy"});
    // No write at all was sent: neither a refused name nor the set whose channels could not be
    // read reached the server.
    EXPECT_EQ(Changes(kCidNeServices), std::vector<std::uint16_t>{});
}

TEST_F(McastServiceServer, AProfileOpenedByNameIsFoundOnlyUnderItsExactName)
{
    LogIn("admin", "admin");
    SetNeServices(test::kNeA1, {Service("basic", {2})});
    // The record handed over has the right name but an empty set. If channel 2 is then checked, it
    // can only come from the stored profile that the dialog looked up by name.
    const auto opened = [](const char* name) {
        auto dlg = std::make_unique<CXdslMulticastServiceProfileDlg>();
        dlg->SetNeEntity(static_cast<int>(test::kNeA1));
        dlg->SetAccessMode(kAccessShow);
        dlg->SetRecord(Service(name, {}), false);
        return dlg;
    };
    std::vector<std::string> checked;
    // Starts as true, the wrong answer, so that the test fails if the handler does not run. Both
    // results are reset the same way before the second opening; otherwise values left from the
    // first could pass for it.
    bool okInShow = true;
    router.On(IDD_XDSL_MCAST_SERVICE_PROFILE, [&](ui::Dialog& p) {
        checked = CheckedChannels(p);
        okInShow = p.GetDlgItem(ui::IDOK)->IsEnabled();
        p.EndDialog(ui::IDCANCEL);
    });
    opened("basic")->DoModal();
    EXPECT_EQ(checked, std::vector<std::string>{"2"});
    EXPECT_FALSE(okInShow);
    EXPECT_EQ(router.messages, std::vector<std::string>{});
    // The Show of a multicast channel's service page opens it the same way.
    RegisterXdslCommands();
    // The opener is looked up by its type and exists only once the commands have been registered.
    // The assertion stops the test before an empty one is called.
    const auto show = Opener<opens::McastServiceProfileShow>();
    ASSERT_TRUE(show) << "no opener registered";
    checked.clear();
    okInShow = true;
    router.On(IDD_XDSL_MCAST_SERVICE_PROFILE, [&](ui::Dialog& p) {
        checked = CheckedChannels(p);
        okInShow = p.GetDlgItem(ui::IDOK)->IsEnabled();
        p.EndDialog(ui::IDCANCEL);
    });
    show(test::kNeA1, "basic");
    EXPECT_EQ(checked, std::vector<std::string>{"2"});
    EXPECT_FALSE(okInShow);
    // The name differs only in case, yet it is not found: DoModal returns as if cancelled, after a
    // single message.
    EXPECT_EQ(opened("BASIC")->DoModal(), ui::IDCANCEL);
    EXPECT_EQ(router.messages, std::vector<std::string>{"No data"});
}

TEST_F(McastServiceServer, SaveAllAsTemplatesClearsThenAddsInBatchesOfTen)
{
    LogIn("admin", "admin");
    struct Case {
        int profiles;
        std::vector<std::uint32_t> batches;
    };
    // The order matters, as each pass finds the templates of the one before. After 25, saving 10
    // must leave 10, which works only if the old ones are cleared, and saving none must leave the
    // table empty. The request record is cleared at the end of a pass so that the next count
    // starts from zero.
    const Case cases[] = {{25, {10, 10, 5}}, {10, {10}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profiles);
        std::vector<McastServiceProfileRecord> records;
        for (int i = 1; i <= c.profiles; ++i) {
            char name[16];
            // The padding to two digits makes order by name agree with order by number: "svc-02"
            // comes before "svc-10". Each profile holds only the channel of its own number, so a
            // mixed-up set would be noticed.
            std::snprintf(name, sizeof name, "svc-%02d", i);
            records.push_back(Service(name, {i}));
        }
        SetNeServices(test::kNeA2, records);
        OnServicePage(0, test::kNeA2, [&](ui::Dialog& d, CKDialog&) {
            EXPECT_TRUE(ui::test::Click(d, IDC_SAVE_AS_TEMPLATES));
            // The condition runs the events itself, because the saving goes on in the same thread
            // and would not advance while the test merely waited. The extra request is the
            // clearing one: 25 profiles need 1 + 3, and no profiles still need 1.
            EXPECT_TRUE(test::WaitFor([&] {
                ui::ProcessEvents(5);
                return RequestsOf(kCidServiceTemplates).size() == c.batches.size() + 1;
            }));
            // Gives a surplus request time to appear before the batches are counted, as the wait
            // above ends as soon as the expected number is reached.
            test::Pump(100);
        });
        ExpectSavedInBatches(kCidServiceTemplates, c.batches);
        const auto stored = Stored(kTableMcastServiceProfileTemplates, 0);
        ASSERT_EQ(stored.size(), static_cast<std::size_t>(c.profiles));
        // Each template is the NE's profile, sent in the list's order (by
        // name); the state does not travel to the server.
        std::vector<std::string> saved, onNe;
        for (const McastServiceProfileRecord& r : stored)
            saved.push_back(std::string(r.name) + ":" + SetHex(r));
        // The state is left out of this text on purpose, since it would differ or match for
        // reasons that have nothing to do with the saving.
        for (const McastServiceProfileRecord& r : records)
            onNe.push_back(std::string(r.name) + ":" + SetHex(r));
        std::sort(onNe.begin(), onNe.end());
        EXPECT_EQ(saved, onNe);
        (void)server->Control("requests-clear");
    }
}

TEST_F(McastServiceServer, TemplateModeListsTheChannelTemplatesAndHandsAProfileToTheDownload)
{
    LogIn("admin", "admin");
    std::vector<std::vector<std::string>> listed, channels;
    std::string description, caption;
    std::vector<std::string> afterDelete;
    // An NE is passed in template mode too, but the rows shown and written are the templates. The
    // checks at the end confirm that this NE received no change.
    OnServicePage(1, test::kNeA1, [&](ui::Dialog& d, CKDialog& page) {
        listed = ui::test::ListCells(page, IDC_LIST);
        Press(d, IDC_ADD, [&](ui::Dialog& p) {
            caption = p.GetText();
            channels = ui::test::ListCells(p, IDC_LIST);
            EXPECT_TRUE(ui::test::Type(p, IDC_XDSL_NAME, "kids"));
            CheckChannel(p, "1", true);
            EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
            EXPECT_TRUE(p.IsEnded()) << dynamic_cast<CKDialog&>(p).GetHintText();
        });
        SelectRowOf(page, "kids");
        // The new template is selected before the download is opened, and its name must appear in
        // the description. "basic" is selected only afterwards, for the deletion, so the two steps
        // act on different rows.
        description = DownloadDescription(d);
        SelectRowOf(page, "basic");
        afterDelete = test::DeleteSelected(d, page);
    });
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0][0], "basic");
    EXPECT_EQ(listed[0][1], "1,2");
    EXPECT_EQ(caption, "{Template} xDSL Multicast Service Profile : <new>");
    // The NE used here has two channels, "news" and "sports", so a single row proves which source
    // filled the dialog. "basic" still lists channel 2, although no template stands for it.
    ASSERT_EQ(channels.size(), 1u) << "the channel templates, not the NE's channels";
    EXPECT_EQ(channels[0][1], "news");
    EXPECT_EQ(description, "xDSL Multicast Service Profile : kids");
    EXPECT_EQ(afterDelete, std::vector<std::string>{"kids"});
    EXPECT_EQ(Changes(kCidServiceTemplates), (std::vector<std::uint16_t>{comm::kFidCreate, comm::kFidDelete}));
    EXPECT_EQ(Changes(kCidNeServices), std::vector<std::uint16_t>{}) << "the NE's own profiles are left alone";
    const auto stored = Stored(kTableMcastServiceProfileTemplates, 0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_STREQ(stored[0].name, "kids");
    EXPECT_EQ(McastServiceChannelIds(stored[0]), std::vector<int>{1});
}

TEST_F(McastServiceServer, TheVlanFamilyOpensOnItsServicePageForThoseWhoMaySeeIt)
{
    struct Case {
        const char* user;
        const char* password;
        std::uint8_t initialPage;
        bool opens;
        std::vector<std::string> tabs;
        std::string selected;
    };
    // The page numbers count from 0, so 2 is the service page. The viewer is turned away when
    // asking for that page directly, but gets the rest of the family when starting on page 0.
    const Case cases[] = {
        {"admin", "admin", 2, true, {"IP Traffic", "Multicast Channel", "Multicast Service"}, "Multicast Service"},
        {"viewer", "viewer1", 2, false, {}, ""},
        // Opened on another page, the family leaves the service page out.
        {"viewer", "viewer1", 0, true, {"IP Traffic", "Multicast Channel"}, "IP Traffic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " page " << int(c.initialPage));
        LogIn(c.user, c.password);
        // Cleared in each pass, so that messages from an earlier case, such as one from the
        // refused opening, do not count against this one.
        router.messages.clear();
        CProfileListDlg dlg;
        dlg.SetFamily(kFamilyVlan);
        dlg.SetInitialPage(c.initialPage);
        dlg.SetNeEntity(test::kNeA1);
        std::vector<std::string> tabs;
        std::string selected;
        if (c.opens)
            router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
                // A slot may have no page, as happens when the user may not see it. Such slots are
                // skipped, and the titles keep the order of the slots.
                for (int slot = 0; slot < CProfileListDlg::kMaxPages; ++slot)
                    if (CKDialog* page = dlg.Page(slot))
                        tabs.push_back(dlg.GetPageTitle(page));
                selected = dlg.GetPageTitle(dlg.GetCurrentPage());
                d.EndDialog(ui::IDOK);
            });
        EXPECT_EQ(dlg.DoModal(), c.opens ? ui::IDOK : ui::IDCANCEL);
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_EQ(selected, c.selected);
        if (c.opens) {
            EXPECT_EQ(router.messages, std::vector<std::string>{}) << "every page was read";
        }
    }
}

// ---- against the simulated NE in direct control -----------------------------------

class McastServiceDirect : public test::VlanProfileDirect {
protected:
    // The base class must be named here: this function hides the base's template of the same name,
    // so an unqualified call would not find it.
    std::vector<McastServiceProfileRecord> OnNe() { return VlanProfileDirect::OnNe<McastServiceProfileRecord>(kTableMcastServiceProfiles); }
};

TEST_F(McastServiceDirect, TheNesServiceProfilesAreListedModifiedAddedAndDeleted)
{
    CProfileListDlg dlg;
    LogOnFor(dlg, kServicePage);
    // A failed assertion in the log-on helper ends only the helper. Without this check the test
    // would go on and open the list with no connection behind it.
    if (HasFatalFailure())
        return;
    std::vector<std::vector<std::string>> listed;
    std::vector<std::string> afterChanges, afterDelete;
    // Prepares the answer for the next opening of the dialog. A null name means an existing
    // profile, whose name is not typed. Rows, not channel ids, are given: row 0 is channel 1 and
    // row 1 is channel 5.
    const auto answerDialog = [&](const char* name, std::vector<std::pair<int, bool>> checks) {
        // The name and the checks are captured by value, because the handler runs later, when the
        // call that received them has already returned.
        router.On(IDD_XDSL_MCAST_SERVICE_PROFILE, [name, checks](ui::Dialog& p) {
            if (name != nullptr) {
                EXPECT_TRUE(ui::test::Type(p, IDC_XDSL_NAME, name));
            }
            auto* list = p.Item<ui::ListView>(IDC_LIST);
            for (auto [row, on] : checks)
                list->SetCheck(row, on);
            EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
            EXPECT_TRUE(p.IsEnded()) << dynamic_cast<CKDialog&>(p).GetHintText();
        });
    };
    router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
        CKDialog& page = *dlg.Page(kServicePage);
        auto& rows = *page.Item<ui::ListView>(IDC_LIST);
        listed = ui::test::ListCells(page, IDC_LIST);
        const auto pressAndWait = [&](int button) {
            EXPECT_TRUE(ui::test::Click(d, button));
            // The click alone does not prove that the dialog came up. Waiting until its handler
            // has been used keeps the next answer from being registered too early and the list
            // from being read before the change.
            EXPECT_TRUE(router.WaitTaken(IDD_XDSL_MCAST_SERVICE_PROFILE));
            test::Pump(50);
        };
        // svc9 names channel 2, which the NE has no profile for (it stays in
        // the set as read); check ch5 (the second row of the dialog's list).
        ui::test::ClickCell(rows, 1, 0);
        test::Pump(50);
        answerDialog(nullptr, {{1, true}});
        pressAndWait(IDC_MODIFY);
        answerDialog("svc3", {{0, true}, {1, true}});
        pressAndWait(IDC_ADD);
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            afterChanges.push_back(row[0] + ":" + row[1]);
        // The added profile stands at the end of the list, after "svc9", and not in order of name.
        // Row 2 is therefore "svc3", the one just created.
        ui::test::ClickCell(rows, 2, 0);
        test::Pump(50);
        afterDelete = test::DeleteSelected(d, page);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0][0], "svc1");
    EXPECT_EQ(listed[0][1], "1");
    EXPECT_EQ(listed[1][0], "svc9");
    EXPECT_EQ(listed[1][1], "2");
    EXPECT_EQ(afterChanges, (std::vector<std::string>{"svc1:1", "svc9:2,5", "svc3:1,5"}));
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"svc1", "svc9"}));
    const auto stored = OnNe();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_STREQ(stored[1].name, "svc9");
    // Channel 2 gives 40 and channel 5 gives 08, together 48. The kept channel and the newly
    // checked one are both in the set read from the NE.
    EXPECT_EQ(SetHex(stored[1]), SetHexWith({{0, "48"}}));
    EXPECT_EQ(stored[1].state, 1u);
    EXPECT_EQ(router.messages,
              (std::vector<std::string>{"Are you sure to modify the data?", "Are you sure to delete the data?"}));
}

} // namespace
} // namespace ovram
