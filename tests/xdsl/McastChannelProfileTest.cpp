// The multicast channel profiles: the group address ranges of the
// configuration file and the page's rows apart from any window; then the
// "Multicast Channel" page of the VLAN profile list and its dialog in the
// running client against the server simulator (NE and template mode) and
// against the simulated NE in direct control.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "comm/TypedRequest.h"
#include "core/IniFile.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Multicast.h"
#include "res/ids/Profiles.h"
#include "res/ids/Templates.h"
#include "res/ids/XdslServices.h"
#include "server/TemplateDownloadDlg.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tests/server/ProfileClient.h"
#include "tests/xdsl/VlanProfileClient.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/XdslMulticastChannelProfileDlgs.h"

namespace ovram {
namespace {

// Checks multicast channel profiles from the configured address ranges and row texts up to the
// records that the dialogs write. The window tests register a handler for a dialog first and then
// click the button that opens it; the handler runs while the dialog is shown and must see it
// closed. What the handlers read goes into locals declared outside, which are compared after the
// list has closed. Those tests then look at the requests sent, the message boxes shown and the
// rows stored, so that a right screen over a wrong write still fails.
constexpr int kChannelPage = 1;
constexpr std::uint16_t kCidNeChannels = 5;
// Profiles of the NE and templates are written under different ids, which lets a case prove that
// it changed one store and left the other alone.
constexpr std::uint16_t kCidChannelTemplates = 15;

using test::Hex;

// "Name" padded to the 33 bytes of the name field.
std::string NameHex(const std::string& name)
{
    // The string starts as 33 zero bytes and the name overwrites the front, so "movies" gives 6
    // letters and 27 zeros. The name must have at most 32 characters to keep a closing zero.
    std::string padded(33, '\0');
    padded.replace(0, name.size(), name);
    return Hex(padded.data(), padded.size());
}

IpAddr Ip(const char* dotted) { return ParseIpAddress(dotted); }

// ---- apart from any window -------------------------------------------------------

TEST(McastChannelRanges, TheConfiguredRangesDecideWhichGroupAddressesAChannelMayHave)
{
    struct Case {
        const char* what;
        const char* count;                    // nullptr: no count written
        std::vector<const char*> entries;     // MULTICASTIPRANGE1, 2, ...
        std::vector<std::pair<const char*, bool>> addresses;
    };
    const Case cases[] = {
        {"none configured", nullptr, {},
         {{"224.0.0.255", false}, {"224.0.1.0", true}, {"239.255.255.255", true}, {"240.0.0.0", false}}},
        {"one range", "1", {"230.1.0.1,230.1.0.9"},
         {{"230.1.0.1", true}, {"230.1.0.9", true}, {"230.1.0.10", false}, {"224.0.1.0", false}}},
        {"a descending pair is swapped", "1", {"230.1.0.9,230.1.0.1"}, {{"230.1.0.5", true}, {"230.1.0.10", false}}},
        // The second range is missing: 0.0.0.0 to 0.0.0.0, matching only itself.
        {"a missing second range", "2", {"230.1.0.1,230.1.0.9"},
         {{"0.0.0.0", true}, {"0.0.0.1", false}, {"230.1.0.2", true}}},
        {"a malformed range", "1", {"230.1.0.1"}, {{"230.1.0.1", false}, {"0.0.0.0", true}}},
        // Octet by octet from the first: 231.0.0.0 lies above 230.255.255.255.
        {"ranges across octets", "1", {"230.200.0.0,231.0.0.5"},
         {{"230.255.255.255", true}, {"231.0.0.5", true}, {"231.0.0.6", false}, {"230.199.255.255", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string ini = dir.File("Ovram.ini");
        // An unrelated key makes the file and its section exist in the case that writes no count,
        // so that case tests a missing key and not a missing file.
        ASSERT_TRUE(WriteIniString("DIALOG", "OTHER", "1", ini.c_str()));
        if (c.count != nullptr) {
            ASSERT_TRUE(WriteIniString("DIALOG", "MULTICASTIPRANGECOUNT", c.count, ini.c_str()));
        }
        // The keys count from 1 while the entries count from 0: entries[0] is written as
        // MULTICASTIPRANGE1. Writing fewer entries than the count leaves the later keys missing,
        // as the second-range case needs.
        for (std::size_t i = 0; i < c.entries.size(); ++i)
            ASSERT_TRUE(WriteIniString("DIALOG", ("MULTICASTIPRANGE" + std::to_string(i + 1)).c_str(), c.entries[i],
                                       ini.c_str()));
        // The ranges are read after all keys are written, and this one result serves all addresses
        // of the case.
        const auto ranges = MulticastAddressRanges(ini);
        for (auto [address, inside] : c.addresses)
            EXPECT_EQ(InMulticastRanges(Ip(address), ranges), inside) << address;
    }
    // The count is held to 100.
    test::TempDir dir;
    const std::string ini = dir.File("Ovram.ini");
    ASSERT_TRUE(WriteIniString("DIALOG", "MULTICASTIPRANGECOUNT", "250", ini.c_str()));
    // No range key is written here, so the size follows from the count alone: 250 asked for, 100
    // returned.
    EXPECT_EQ(MulticastAddressRanges(ini).size(), 100u);
}

TEST(McastChannelRows, ARowShowsTheRecordAndTheDialogItsValuesAsRead)
{
    // Starting from all zeros keeps the bytes behind the short name zero.
    McastChannelProfileRecord r{};
    r.id = 300;
    std::strcpy(r.name, "news");
    std::memcpy(r.groupAddress, Ip("239.1.2.3").data(), 4);
    r.queuePriority = 7;          // past the list: shown as its last entry
    r.downstreamRate = r.downstreamRateCopy = 40000;
    r.state = 2;                  // disabled: not among the row's texts
    const auto texts = McastChannelKind::RowTexts(r);
    // The priority appears twice: as a text, held to the last entry "highest", and as the raw
    // number 7 in the last column. The text alone would hide that the record holds a value past
    // the list.
    EXPECT_EQ(texts, (std::vector<std::string>{"300", "news", "239.1.2.3", "highest", "40000", "7"}));
    // The dialog shows a priority and rates past what it offers as read.
    const McastChannelForm form = LoadMcastChannelForm(r);
    EXPECT_EQ(form.queue, 7);
    EXPECT_EQ(form.rate, 40000u);
    // 10 lies below the 32 that the dialog's spin starts from. The copy of the rate still holds
    // 40000, so this also shows that the form takes downstreamRate and not the copy.
    r.downstreamRate = 10;
    EXPECT_EQ(LoadMcastChannelForm(r).rate, 10u);
    // A delete carries the id and nothing else: 2c 01, then 50 zero bytes.
    EXPECT_EQ(Hex(McastChannelKind::KeyOf(r)), "2c01" + std::string(100, '0'));
    // The template download shows a description of this same form, as the template mode case below
    // checks.
    EXPECT_EQ(McastChannelKind::Describe(r), "xDSL Multicast Channel Profile : 300 (news)");
}

// ---- against the server simulator -------------------------------------------------

// The cases share one log-on per user; the server's network is loaded
// again for each case, since they write the NE's profiles and templates.
class McastChannelServer : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::VlanProfileClient> {
protected:
    template <class Record>
    std::vector<Record> Stored(TableCode table, std::uint32_t ne)
    {
        // Templates belong to no NE; the cases read them with ne 0.
        return test::StoredRows<Record>(*app, table, ne);
    }
    // The NE's channel profiles replaced by `count` new ones with ids 1.. .
    void SetNeChannels(std::uint32_t ne, int count)
    {
        // The records are built in full before anything is sent, and ReplaceNeProfiles gets the
        // delete-all code along with the create code, so profiles loaded with the network do not
        // mix with the new ones.
        std::vector<McastChannelProfileRecord> records;
        for (int i = 1; i <= count; ++i) {
            McastChannelProfileRecord r{};
            r.id = static_cast<std::uint16_t>(i);
            std::snprintf(r.name, sizeof r.name, "ch-%02d", i);
            std::memcpy(r.groupAddress, Ip(("239.0.0." + std::to_string(i)).c_str()).data(), 4);
            // The record carries the rate twice; both fields get the same value, as in the records
            // the dialog writes.
            r.downstreamRate = r.downstreamRateCopy = 64;
            r.state = 1;
            records.push_back(r);
        }
        ReplaceNeProfiles(ne, kTableMcastChannelProfileDeleteAll, kTableMcastChannelProfileCreate, records);
    }
    // The VLAN profile list on its channel page; `act` runs while it is shown.
    void OnChannelPage(int templateMode, std::uint32_t ne, const std::function<void(ui::Dialog&, CKDialog&)>& act)
    {
        OnVlanPage(kChannelPage, templateMode, ne, act);
    }
    // Presses a button of the list; the dialog it opens is answered by `inDialog`.
    void Press(ui::Dialog& list, int button, const std::function<void(ui::Dialog&)>& inDialog)
    {
        // The base class must be named: this Press hides the inherited one, and an unqualified
        // call with four arguments would not compile.
        VlanProfileClient::Press(list, button, IDD_XDSL_MCAST_CHANNEL_PROFILE, inDialog);
    }
    static void SelectRowOf(CKDialog& page, const std::string& id)
    {
        auto* list = page.Item<ui::ListView>(IDC_LIST);
        // The row is found by the id in the first column, since its position changes with adds and
        // deletes. An id that is not listed clicks nothing and leaves the selection as it was.
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == id)
                ui::test::ClickCell(*list, row, 0);
        // Lets the events of the click run, so that the button pressed next finds the new
        // selection.
        test::Pump(50);
    }
    static void Fill(ui::Dialog& p, const char* id, const char* name, const char* address, int queue, const char* rate)
    {
        // nullptr keeps the id that the dialog proposes.
        if (id != nullptr) {
            EXPECT_TRUE(ui::test::Type(p, IDC_MCAST_PROFILE_ID, id));
        }
        EXPECT_TRUE(ui::test::Type(p, IDC_XDSL_NAME, name));
        p.SetDlgItemText(IDC_MCAST_GROUP_ADDRESS, address);
        // The queue is chosen by its position from 0, which is also the number stored: position 2
        // shows as "high" and is written as 02.
        EXPECT_TRUE(ui::test::Choose(p, IDC_DOWNSTREAM_QUEUE, queue));
        EXPECT_TRUE(ui::test::Type(p, IDC_DOWNSTREAM_RATE, rate));
    }
};

TEST_F(McastChannelServer, AddModifyAndDeleteWriteTheRecordsWorkedOutByHand)
{
    LogIn("admin", "admin");
    std::vector<std::vector<std::string>> listed, afterAdd, afterModify;
    std::vector<std::string> afterDelete;
    McastChannelProfileRecord added{}, modified{};
    // The three steps build on one another: the add creates 7, the modify selects it, and the
    // delete removes 1, leaving 2 and 7.
    OnChannelPage(0, test::kNeA1, [&](ui::Dialog& d, CKDialog& page) {
        listed = ui::test::ListCells(page, IDC_LIST);
        Press(d, IDC_ADD, [&](ui::Dialog& p) {
            // The blanks around the name must not reach the record, whose bytes are compared with
            // plain "movies" below.
            Fill(p, "7", "  movies ", "239.2.0.7", 2, "4096");
            ui::test::SaveWindowPng(p, test::PicturePath("xdsl-multicast-channel-profile.png"));
            EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
            // If the dialog refuses the input it stays open, and its hint line then becomes the
            // failure message.
            EXPECT_TRUE(p.IsEnded()) << dynamic_cast<CKDialog&>(p).GetHintText();
            // The record is taken inside the handler, while the dialog object surely exists.
            added = static_cast<CXdslMulticastChannelProfileDlg&>(p).GetRecord();
        });
        afterAdd = ui::test::ListCells(page, IDC_LIST);
        SelectRowOf(page, "7");
        // Modify works on the selected row, so 7 has to be selected first; the id shown in the
        // dialog confirms it.
        Press(d, IDC_MODIFY, [&](ui::Dialog& p) {
            EXPECT_EQ(p.GetDlgItemText(IDC_MCAST_PROFILE_ID), "7");
            EXPECT_FALSE(p.GetDlgItem(IDC_MCAST_PROFILE_ID_SPIN)->IsEnabled()) << "only a new profile chooses its id";
            // A blank inside the name is taken when modifying.
            EXPECT_TRUE(ui::test::Type(p, IDC_XDSL_NAME, "movie night "));
            EXPECT_TRUE(ui::test::Choose(p, IDC_DOWNSTREAM_QUEUE, 3));
            EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
            EXPECT_TRUE(p.IsEnded()) << dynamic_cast<CKDialog&>(p).GetHintText();
            modified = static_cast<CXdslMulticastChannelProfileDlg&>(p).GetRecord();
        });
        afterModify = ui::test::ListCells(page, IDC_LIST);
        SelectRowOf(page, "1");
        afterDelete = test::DeleteSelected(d, page);
    });
    // A fatal check, because the next one indexes the list and would read past its end if it were
    // empty.
    ASSERT_EQ(listed.size(), 2u);
    // The simulator's queue 6 lies past the list.
    EXPECT_EQ(listed[0], (std::vector<std::string>{"1", "news", "239.1.1.1", "highest", "4000", "6"}));
    // id 07 00 | name | group ef 02 00 07 | queue 02 | rate 4096 twice (00 10 00 00) | row status 1.
    const std::string rate4096 = "00100000";
    EXPECT_EQ(Hex(added), "0700" + NameHex("movies") + "ef020007" + "02" + rate4096 + rate4096 + "01000000");
    // Id, group and rates come through the modify unchanged; the name and the queue byte differ.
    EXPECT_EQ(Hex(modified), "0700" + NameHex("movie night") + "ef020007" + "03" + rate4096 + rate4096 + "01000000");
    ASSERT_EQ(afterAdd.size(), 3u);
    EXPECT_EQ(afterAdd[2], (std::vector<std::string>{"7", "movies", "239.2.0.7", "high", "4096", "2"}));
    EXPECT_EQ(afterModify[2], (std::vector<std::string>{"7", "movie night", "239.2.0.7", "highest", "4096", "3"}));
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"2", "7"}));
    // One request per action and in this order; a repeated write would show up as an extra entry.
    EXPECT_EQ(Changes(kCidNeChannels),
              (std::vector<std::uint16_t>{comm::kFidCreate, comm::kFidModify, comm::kFidDelete}));
    // Modify and delete ask first, while the add goes through without a question.
    EXPECT_EQ(router.messages,
              (std::vector<std::string>{"Are you sure to modify the data?", "Are you sure to delete the data?"}));
    // What the server now holds of the NE.
    const auto stored = Stored<McastChannelProfileRecord>(kTableMcastChannelProfiles, test::kNeA1);
    // The server's rows are compared too, since the list could show a change that was never
    // stored.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].id, 7);
    EXPECT_STREQ(stored[1].name, "movie night");
    EXPECT_EQ(Hex(stored[1].groupAddress, 4), "ef020007");
    EXPECT_EQ(stored[1].queuePriority, 3);
    EXPECT_EQ(stored[1].downstreamRate, 4096u);
    EXPECT_EQ(stored[1].state, 1u);
}

TEST_F(McastChannelServer, TheDialogRefusesWhatANewChannelMayNotHaveAndWritesNothing)
{
    LogIn("admin", "admin");
    SetIniForCase("DIALOG", "MULTICASTIPRANGECOUNT", "1");
    SetIniForCase("DIALOG", "MULTICASTIPRANGE1", "239.9.0.10,239.9.0.1");
    struct Case {
        const char* id;
        const char* name;
        const char* address;
        std::string hint;
    };
    const Case cases[] = {
        {"0", "x", "239.9.0.5", "Please enter an integer between 1 and 800."},
        {"801", "x", "239.9.0.5", "Please enter an integer between 1 and 800."},
        {"9", "   ", "239.9.0.5", "Data is blank"},
        {"9", "my channel", "239.9.0.5", "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'"},
        {"9", "x", "", "incorrect IP address"},
        {"9", "x", "239.9.0.11", "Invalid address"},
        {"9", "x", "224.0.1.0", "Invalid address"},
    };
    std::vector<std::string> hints;
    int selectedAt = -1;
    OnChannelPage(0, test::kNeA1, [&](ui::Dialog& d, CKDialog&) {
        for (const Case& c : cases)
            Press(d, IDC_ADD, [&](ui::Dialog& p) {
                Fill(p, c.id, c.name, c.address, 0, "64");
                EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
                hints.push_back(dynamic_cast<CKDialog&>(p).GetHintText());
                if (std::string(c.name) == "my channel") {
                    // The refusal also marks the offending character: in "my channel" the blank
                    // stands at position 2, after "my".
                    int from = 0, to = 0;
                    p.Item<ui::Edit>(IDC_XDSL_NAME)->GetSel(from, to);
                    selectedAt = from;
                }
                EXPECT_FALSE(p.IsEnded());
                // A refused dialog stays open, so the handler has to close it; otherwise its modal
                // loop would go on and the next case could not start.
                p.EndDialog(ui::IDCANCEL);
            });
    });
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(c.hint);
    // Comparing whole lists ties each hint to its case by position and also catches a handler that
    // did not run.
    EXPECT_EQ(hints, expected);
    EXPECT_EQ(selectedAt, 2) << "the blank of the name is selected";
    EXPECT_EQ(Changes(kCidNeChannels), std::vector<std::uint16_t>{});
}

TEST_F(McastChannelServer, TheRateAndIdSpinsStepAndWrapAndALeftRateEditSettles)
{
    LogIn("admin", "admin");
    struct Case {
        const char* typed;
        int steps;          // 0: the edit is left instead
        const char* shown;
    };
    // Rates are multiples of 32 from 32 to 29984 (937 * 32). A step goes to the next multiple, 100
    // to 128, and wraps at the ends. Stepping down from 10, below the range, gives 32 and does not
    // wrap. Leaving the edit rounds down, 100 to 96, and holds the value to the limits: 10 becomes
    // 32 and 40000 becomes 29984.
    const Case rates[] = {{"29984", 1, "32"}, {"32", -1, "29984"}, {"100", 1, "128"}, {"10", -1, "32"},
                          {"100", 0, "96"},   {"10", 0, "32"},     {"40000", 0, "29984"}};
    std::vector<std::string> shown, ids;
    OnChannelPage(0, test::kNeA1, [&](ui::Dialog& d, CKDialog&) {
        Press(d, IDC_ADD, [&](ui::Dialog& p) {
            // A new dialog proposes id 1 although this NE already has a profile 1: the proposal is
            // a fixed start and not the next free id.
            EXPECT_EQ(p.GetDlgItemText(IDC_MCAST_PROFILE_ID), "1");
            EXPECT_EQ(p.GetDlgItemText(IDC_DOWNSTREAM_RATE), "32");
            for (const Case& c : rates) {
                // Typing a fresh value first makes each case independent of what the one before
                // left in the edit.
                EXPECT_TRUE(ui::test::Type(p, IDC_DOWNSTREAM_RATE, c.typed));
                if (c.steps != 0)
                    ui::test::Step(*p.Item<ui::SpinControl>(IDC_DOWNSTREAM_RATE_SPIN), c.steps);
                else
                    p.SendCommand(IDC_DOWNSTREAM_RATE, ui::EN_KILLFOCUS);
                shown.push_back(p.GetDlgItemText(IDC_DOWNSTREAM_RATE));
            }
            auto& spin = *p.Item<ui::SpinControl>(IDC_MCAST_PROFILE_ID_SPIN);
            // The id starts at 1, so one step down must land on 800, the next up on 1 again and
            // the third on 2.
            ui::test::Step(spin, -1);
            ids.push_back(p.GetDlgItemText(IDC_MCAST_PROFILE_ID));
            ui::test::Step(spin, 1);
            ids.push_back(p.GetDlgItemText(IDC_MCAST_PROFILE_ID));
            ui::test::Step(spin, 1);
            ids.push_back(p.GetDlgItemText(IDC_MCAST_PROFILE_ID));
            p.EndDialog(ui::IDCANCEL);
        });
    });
    std::vector<std::string> expected;
    for (const Case& c : rates)
        expected.push_back(c.shown);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(ids, (std::vector<std::string>{"800", "1", "2"})) << "the id wraps past either end";
}

TEST_F(McastChannelServer, AProfileOpenedByIdIsReadAndOneTheNeNoLongerHasSaysNoData)
{
    LogIn("admin", "admin");
    const auto opened = [](int id) {
        auto dlg = std::make_unique<CXdslMulticastChannelProfileDlg>();
        dlg->SetNeEntity(static_cast<int>(test::kNeA1));
        dlg->SetAccessMode(kAccessModify);
        // Apart from the id the key is all zeros, so any other value the dialog shows must have
        // been read from the NE.
        McastChannelProfileRecord key{};
        key.id = static_cast<std::uint16_t>(id);
        dlg->SetRecord(key, false);
        return dlg;
    };
    auto dlg = opened(2);
    std::string name, rate;
    // The handler must be in place before DoModal, which does not return until the dialog has
    // ended.
    router.On(IDD_XDSL_MCAST_CHANNEL_PROFILE, [&](ui::Dialog& p) {
        name = p.GetDlgItemText(IDC_XDSL_NAME);
        rate = p.GetDlgItemText(IDC_DOWNSTREAM_RATE);
        p.EndDialog(ui::IDCANCEL);
    });
    dlg->DoModal();
    EXPECT_EQ(name, "sports") << "read by its id";
    // 6000 is no multiple of 32 (187.5 steps), yet it shows unrounded: opening a profile does not
    // settle its rate as leaving the edit does.
    EXPECT_EQ(rate, "6000") << "within the limits, as stored";
    // It closes at once, so the reason comes in a box.
    EXPECT_EQ(opened(3)->DoModal(), ui::IDCANCEL);
    // A single message for two openings: the profile that was found caused none.
    EXPECT_EQ(router.messages, std::vector<std::string>{"No data"});
}

TEST_F(McastChannelServer, SaveAllAsTemplatesClearsThenAddsInBatchesOfTwenty)
{
    LogIn("admin", "admin");
    struct Case {
        int profiles;
        std::vector<std::uint32_t> batches;
    };
    // 45 needs a short last batch of 5. 20 fills one batch exactly and must not be followed by an
    // empty one.
    const Case cases[] = {{45, {20, 20, 5}}, {20, {20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profiles);
        SetNeChannels(test::kNeA2, c.profiles);
        OnChannelPage(0, test::kNeA2, [&](ui::Dialog& d, CKDialog&) {
            EXPECT_TRUE(ui::test::Click(d, IDC_SAVE_AS_TEMPLATES));
            // The saving runs on while events are processed, so the case waits for the full number
            // of requests: one that clears the templates and one per batch, 4 for 45 profiles and
            // 2 for 20.
            EXPECT_TRUE(test::WaitFor([&] {
                ui::ProcessEvents(5);
                return RequestsOf(kCidChannelTemplates).size() == c.batches.size() + 1;
            }));
            // The last request has been seen but its answer may still be on the way; this gives it
            // time before the page closes.
            test::Pump(100);
        });
        ExpectSavedInBatches(kCidChannelTemplates, c.batches);
        const auto stored = Stored<McastChannelProfileRecord>(kTableMcastChannelProfileTemplates, 0);
        // An exact count proves the clearing as well: templates left from before would make it
        // larger than the number of profiles saved.
        ASSERT_EQ(stored.size(), static_cast<std::size_t>(c.profiles));
        // The plain number matches the two-digit names because both counts are above 9; a count of
        // 5 would need "ch-05" here.
        EXPECT_STREQ(stored.back().name, ("ch-" + std::to_string(c.profiles)).c_str());
    }
}

TEST_F(McastChannelServer, TemplateModeChangesTheStoreAndHandsAChannelToTheDownload)
{
    LogIn("admin", "admin");
    std::vector<std::vector<std::string>> listed;
    std::string description, caption;
    std::vector<std::string> afterDelete;
    // Mode 1 opens the list on the templates. An NE is still passed, and the checks at the end
    // prove that its own profiles were not written.
    OnChannelPage(1, test::kNeA1, [&](ui::Dialog& d, CKDialog& page) {
        listed = ui::test::ListCells(page, IDC_LIST);
        Press(d, IDC_ADD, [&](ui::Dialog& p) {
            caption = p.GetText();
            Fill(p, "12", "cartoons", "239.3.0.12", 1, "2048");
            EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
            EXPECT_TRUE(p.IsEnded()) << dynamic_cast<CKDialog&>(p).GetHintText();
        });
        // The download takes the selected row, so the new template is selected first; the delete
        // then needs row 1 selected instead.
        SelectRowOf(page, "12");
        description = DownloadDescription(d);
        SelectRowOf(page, "1");
        afterDelete = test::DeleteSelected(d, page);
    });
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0][1], "news");
    EXPECT_EQ(caption, "{Template} xDSL Multicast Channel Profile : <new>");
    EXPECT_EQ(description, "xDSL Multicast Channel Profile : 12 (cartoons)");
    EXPECT_EQ(afterDelete, std::vector<std::string>{"12"});
    // Handing the template to the download leaves no write of its own here, just those of the add
    // and the delete.
    EXPECT_EQ(Changes(kCidChannelTemplates), (std::vector<std::uint16_t>{comm::kFidCreate, comm::kFidDelete}));
    EXPECT_EQ(Changes(kCidNeChannels), std::vector<std::uint16_t>{}) << "the NE's own profiles are left alone";
    const auto stored = Stored<McastChannelProfileRecord>(kTableMcastChannelProfileTemplates, 0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, 12);
    EXPECT_EQ(stored[0].queuePriority, 1);
    EXPECT_EQ(stored[0].downstreamRate, 2048u);
}

TEST_F(McastChannelServer, AViewerSeesTheChannelsButMayNotAddOrDelete)
{
    LogIn("viewer", "viewer1");
    // Starts as true so that the case fails if the Show dialog never opens and the handler does
    // not run.
    bool okInShow = true;
    std::string name;
    std::vector<std::string> refusals;
    OnChannelPage(0, test::kNeA1, [&](ui::Dialog& d, CKDialog& page) {
        // The selection also serves the delete below: with a row selected, its refusal comes from
        // the missing right and not from an empty selection.
        SelectRowOf(page, "2");
        Press(d, IDC_SHOW, [&](ui::Dialog& p) {
            okInShow = p.GetDlgItem(ui::IDOK)->IsEnabled();
            name = p.GetDlgItemText(IDC_XDSL_NAME);
            p.EndDialog(ui::IDCANCEL);
        });
        // Refused in the list's hint line.
        for (int button : {IDC_ADD, IDC_DELETE}) {
            // The hint is emptied before each button; otherwise the text left by the refused add
            // could pass for the refusal of the delete.
            dynamic_cast<CKDialog&>(d).ShowHintText("");
            EXPECT_TRUE(ui::test::Click(d, button));
            test::Pump(200);
            refusals.push_back(dynamic_cast<CKDialog&>(d).GetHintText());
        }
    });
    EXPECT_FALSE(okInShow);
    EXPECT_EQ(name, "sports");
    EXPECT_EQ(refusals, (std::vector<std::string>{"No privilege", "No privilege"}));
    // An empty list shows that the right is checked before the delete asks its question.
    EXPECT_EQ(router.messages, std::vector<std::string>{});
    EXPECT_EQ(Changes(kCidNeChannels), std::vector<std::uint16_t>{});
}

// ---- against the simulated NE in direct control -----------------------------------

class McastChannelDirect : public test::VlanProfileDirect {
protected:
    // Hides the inherited template of the same name, so the base class has to be named in the
    // call.
    std::vector<McastChannelProfileRecord> OnNe() { return VlanProfileDirect::OnNe<McastChannelProfileRecord>(kTableMcastChannelProfiles); }
};

TEST_F(McastChannelDirect, TheNesChannelsAreListedAddedAndDeleted)
{
    CProfileListDlg dlg;
    LogOnFor(dlg, kChannelPage);
    // A fatal check inside LogOnFor returns from that function alone, so the test has to stop
    // itself before it opens a dialog without a log-on.
    if (HasFatalFailure())
        return;
    std::vector<std::vector<std::string>> listed;
    std::vector<std::string> afterAdd, afterDelete;
    router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
        CKDialog& page = *dlg.Page(kChannelPage);
        listed = ui::test::ListCells(page, IDC_LIST);
        // Registered inside the list's handler and before the click on Add, which opens the dialog
        // it answers.
        router.On(IDD_XDSL_MCAST_CHANNEL_PROFILE, [](ui::Dialog& p) {
            EXPECT_TRUE(ui::test::Type(p, IDC_MCAST_PROFILE_ID, "9"));
            EXPECT_TRUE(ui::test::Type(p, IDC_XDSL_NAME, "ch9"));
            p.SetDlgItemText(IDC_MCAST_GROUP_ADDRESS, "239.1.1.9");
            EXPECT_TRUE(ui::test::Choose(p, IDC_DOWNSTREAM_QUEUE, 1));
            EXPECT_TRUE(ui::test::Type(p, IDC_DOWNSTREAM_RATE, "512"));
            EXPECT_TRUE(ui::test::Click(p, ui::IDOK));
            EXPECT_TRUE(p.IsEnded()) << dynamic_cast<CKDialog&>(p).GetHintText();
        });
        EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
        // The list is read after the add dialog has been handled, or the new row could be missing
        // from afterAdd.
        EXPECT_TRUE(router.WaitTaken(IDD_XDSL_MCAST_CHANNEL_PROFILE));
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            afterAdd.push_back(row[0]);
        // The NE keeps a channel a service profile names (1 in svc1).
        for (int row : {0, 1}) {
            // The rows hold 1, 5 and 9. Row 0 is refused and stays, so row 1 is still 5 on the
            // second round; had 1 been deleted, row 1 would be 9.
            ui::test::ClickCell(*page.Item<ui::ListView>(IDC_LIST), row, 0);
            test::Pump(50);
            EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
            // Leaves time for the NE's answer and the list's update before the next row is clicked
            // by position.
            test::Pump(300);
        }
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            afterDelete.push_back(row[0]);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], (std::vector<std::string>{"1", "ch1", "239.1.1.1", "highest", "1000", "3"}));
    EXPECT_EQ(afterAdd, (std::vector<std::string>{"1", "5", "9"}));
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"1", "9"}));
    // Read from the NE itself after the list has closed: 1 survived the refused delete, 5 is gone
    // and 9 was added.
    const auto stored = OnNe();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].id, 1);
    EXPECT_EQ(stored[1].id, 9);
    EXPECT_STREQ(stored[1].name, "ch9");
    EXPECT_EQ(Hex(stored[1].groupAddress, 4), "ef010109");
    EXPECT_EQ(stored[1].queuePriority, 1);
    EXPECT_EQ(stored[1].downstreamRate, 512u);
    // Each delete asks its question, and the refusal stands between the two, so it belongs to the
    // first; the second delete reports nothing.
    EXPECT_EQ(router.messages, (std::vector<std::string>{"Are you sure to delete the data?",
                                                         "Fail to delete data:\n\nprofile is still in use in "
                                                         "multicast service profile \"svc1\"",
                                                         "Are you sure to delete the data?"}));
}

} // namespace
} // namespace ovram
