// NE auto-discovery over the small store (NE-7 at 10.0.0.7:161, NE models 2
// "NE" and 4 "NE4") with a driver that answers the range and found-NE tables
// and keeps every request: the merge of each refresh into the rows, the
// ignore requests it sends, the range dialog, Restart, adding found NEs and
// the ping column. The records sent are compared with byte images.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "core/NeRecord.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/NetDrvError.h"
#include "kit/BaseHost.h"
#include "ne/NeAutoDiscoveryDlgs.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeDiscovery.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/comm/CaptureDriver.h"
#include "tests/ne/NeDlgFixture.h"

namespace ovram {
namespace {

using test::ByteImage;

// Builds one row of the server's found-NE table at 127.0.0.`last`. The record starts zeroed, and
// the copy stops one byte short of the field, so a long description is cut and still ends in a
// zero.
DiscoveredNeRecord Found(std::uint8_t last, std::uint32_t model, const char* description)
{
    DiscoveredNeRecord r{};
    const std::uint8_t a[4] = {127, 0, 0, last};
    std::memcpy(r.address, a, 4);
    r.value = model;
    std::strncpy(r.description, description, sizeof r.description - 1);
    return r;
}

// Builds one row of the range table, from 127.0.0.`first` to 127.0.0.`last`. The cases show how
// the dialog reads it: model 0 appears as "<ALL>", state 1 as "finished" and state 0 as "polling".
AutoDiscoveryCriterionRecord Range(std::uint8_t first, std::uint8_t last, std::uint32_t model, const char* community,
                                   std::uint32_t state)
{
    AutoDiscoveryCriterionRecord r{};
    const std::uint8_t a[4] = {127, 0, 0, first}, b[4] = {127, 0, 0, last};
    std::memcpy(r.firstAddress, a, 4);
    std::memcpy(r.lastAddress, b, 4);
    r.neModel = model;
    std::strncpy(r.community, community, 20);
    r.state = state;
    return r;
}

// The ping column's stand-in: "offline" for every address, each one kept.
struct OfflinePinger {
    // Dotted addresses in the order of the calls, so a case can tell which row was pinged first.
    std::vector<std::string> pinged;
    int operator()(icmp::PingRequest* r)
    {
        pinged.push_back(icmp::DottedIpv4(r->address));
        return 0; // the run took place, nobody answered
    }
};

// Runs the real dialog against a capturing driver. A case sets the table answers first, Run opens
// the dialog and hands it to the case's action, and the requests are read back from the driver
// once the dialog is closed.
class NeAutoDiscovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.driver = &drv;
        // No echo leaves the machine: the ping timer pings the stand-in.
        CNeAutoDiscoveryDlg::SetPinger([this](icmp::PingRequest* r) { return pinger(r); });
        // Both tables start with an empty answer, so a case sets only the table it is about.
        AnswerRanges({});
        AnswerFound({});
    }
    // The pinger belongs to the dialog class, not to one dialog, and its lambda captures this
    // fixture. It has to be taken out before the fixture goes, or a later dialog would call into a
    // dead object.
    void TearDown() override { CNeAutoDiscoveryDlg::SetPinger(nullptr); }

    // Sets what the next query of the range table gets. A case may call it again while the dialog
    // is open and then call Refresh to play a change at the server.
    void AnswerRanges(const std::vector<AutoDiscoveryCriterionRecord>& rows)
    {
        drv.Answer(kTableDiscoveryCriteria, kEmsQuery, rows);
    }
    void AnswerFound(const std::vector<DiscoveredNeRecord>& rows) { drv.Answer(kTableDiscoveredNes, kEmsQuery, rows); }

    // Runs the dialog; `act` gets it once it is shown, and closes it.
    void Run(std::function<void(CNeAutoDiscoveryDlg&)> act)
    {
        router.On(IDD_NE_AUTO_DISCOVERY, [&](ui::Dialog& d) {
            // The case refreshes and pings itself.
            d.KillTimer(CNeAutoDiscoveryDlg::kRefreshTimer);
            d.KillTimer(CNeAutoDiscoveryDlg::kPingTimer);
            act(static_cast<CNeAutoDiscoveryDlg&>(d));
            // An action may have ended the dialog already. If not, it is ended here, because
            // DoModal returns only then.
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        CNeAutoDiscoveryDlg dlg;
        // Blocks until the dialog has ended, so actions may capture the case's locals by reference
        // and the case can check them right after Run.
        dlg.DoModal();
    }

    // The cells of a list: each row's columns 1 to 4, then its image.
    static std::vector<std::string> Rows(CNeAutoDiscoveryDlg& d, int listId)
    {
        std::vector<std::string> out;
        const auto cells = ui::test::ListCells(d, listId);
        for (std::size_t row = 0; row < cells.size(); ++row) {
            std::string line;
            for (std::size_t c = 0; c < 5 && c < cells[row].size(); ++c)
                line += (c != 0 ? "|" : "") + cells[row][c];
            // The image is part of the line because it carries state: in the cases 25 marks a
            // finished range, 24 an NE that could not be added, and -1 a row with neither.
            line += "|image " + std::to_string(d.GetItemImage(static_cast<int>(row), listId));
            out.push_back(line);
        }
        return out;
    }

    // Returns the addresses of the captured ignore requests in the order they were sent, and
    // checks the form of each on the way.
    std::vector<std::string> IgnoredAddresses()
    {
        std::vector<std::string> out;
        for (const test::CapturedRequest& r : drv.Requests(kTableDiscoveredNeDelete, kEmsModify)) {
            EXPECT_EQ(r.neId, 0u) << "the server's table";
            // The ignore carries the address alone.
            DiscoveredNeRecord image{};
            std::memcpy(&image, r.records.data(), sizeof image);
            // The expected image is zero except for the four address bytes at its start, so a
            // description or model sent along would show as a difference.
            std::vector<std::uint8_t> want(sizeof image, 0);
            std::memcpy(want.data(), image.address, 4);
            EXPECT_EQ(test::FirstDifference(r.records, want), "");
            out.push_back(FormatIpAddress(image.address));
        }
        return out;
    }

    test::BaseHostFixture host;
    test::CaptureDriver drv;
    test::ModalRouter router;
    // SetUp's lambda refers to this object, so the pinged addresses can still be read after the
    // dialog is gone.
    OfflinePinger pinger;
};

// Each case opens the dialog on `before`, changes the server's answer to `reply` and refreshes
// once. Rows are matched to found NEs by address, and a row keeps its number for as long as it is
// listed.
TEST_F(NeAutoDiscovery, EachRefreshMergesTheServersFoundNesIntoTheRowsAndIgnoresWhatItCannotList)
{
    // A user who may only look: the refresh's ignores go out all the same.
    std::string rights(127, '-');
    // A single 'q' in an otherwise empty string of rights: the user may query the discovery ranges
    // but has no modify right there.
    rights[PrivilegeIndex(PrivilegeFunction::DiscoveryRanges)] = 'q';
    (void)host.data.Privileges().SetPrivilegeStrings(std::string(127, 'a').c_str(), rights.c_str(), rights.c_str());
    host.LogIn("manager", 1);

    struct Case {
        const char* what;
        std::vector<DiscoveredNeRecord> before;
        std::vector<std::uint8_t> managedMeanwhile; // NEs another client adds before the refresh
        std::vector<DiscoveredNeRecord> reply;
        // The found list as Rows formats it, read directly after the refresh.
        std::vector<std::string> rows;
        std::vector<std::string> ignored;
    };
    // The numbers tell a merge from a refill. In the third case the reply names .34 before .31,
    // yet .31 keeps place and number 1 and .34 is appended as 2. In the second, .32 stays number 2
    // after row 1 has gone.
    const Case cases[] = {
        {"a kept row takes the new description and keeps its status",
         {Found(31, 2, "old")}, {}, {Found(31, 2, "new")},
         {"1|127.0.0.31|NE|new|unknown|image -1"}, {}},
        {"a row the reply no longer holds goes",
         {Found(31, 2, "a"), Found(32, 4, "b")}, {}, {Found(32, 4, "b")},
         {"2|127.0.0.32|NE4|b|unknown|image -1"}, {}},
        {"a new NE is appended with the next number",
         {Found(31, 2, "a")}, {}, {Found(34, 4, "d"), Found(31, 2, "a")},
         {"1|127.0.0.31|NE|a|unknown|image -1", "2|127.0.0.34|NE4|d|unknown|image -1"}, {}},
        {"an NE another client has just added disappears and is ignored",
         {Found(36, 2, "a"), Found(32, 2, "b")}, {36}, {Found(36, 2, "a"), Found(32, 2, "b")},
         {"2|127.0.0.32|NE|b|unknown|image -1"}, {"127.0.0.36"}},
        {"a model no entity model has is never listed and is ignored",
         {}, {}, {Found(33, 77, "strange"), Found(35, 2, "e")},
         {"1|127.0.0.35|NE|e|unknown|image -1"}, {"127.0.0.33"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests captured in the previous case would otherwise be counted among this one's
        // ignores.
        drv.Clear();
        AnswerFound(c.before);
        std::vector<std::string> rows;
        Run([&](CNeAutoDiscoveryDlg& d) {
            for (std::uint8_t last : c.managedMeanwhile) {
                const std::uint8_t ip[4] = {127, 0, 0, last};
                // The id is 100 plus the last octet, so .36 becomes NE 136. The store is shared by
                // all cases of this test, so the NE stays managed in the later ones, and these
                // must not expect .36 in their rows.
                CNeRecord ne(100u + last, 0, ip, 161, ("found-" + std::to_string(last)).c_str(), "public", 2, 2,
                             nullptr);
                ASSERT_EQ(host.data.AddNe(&ne), 0);
            }
            AnswerFound(c.reply);
            d.Refresh(true);
            // Read before the ignores are done: a row must leave the list with the refresh itself,
            // not with the server's answer to the ignore.
            rows = Rows(d, IDC_DISCOVERY_FOUND);
            // The ignores go out while the window handles its messages, so the dialog is kept open
            // and pumped until the last is done. Closing it earlier could leave some unsent.
            EXPECT_TRUE(test::PumpUntil([&] { return !d.IsIgnoring(); }, test::kFunctionWait));
        });
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(IgnoredAddresses(), c.ignored);
    }
}

// The capture driver, but the server leaves every ignore request unanswered
// (each waits out its second, unless the person stops it).
class UnansweredIgnores : public test::CaptureDriver {
public:
    // Counted in the driver's send routine and read by the test's wait loops. It is atomic so that
    // the two sides may run on different threads.
    std::atomic<int> ignores{0};

protected:
    void AgentRoutine_Send(comm::NetDrvRequest* slot) override
    {
        // Only ignore requests are held back. A slot without a message and every other table take
        // the capturing way, so the dialog's queries are still answered.
        if (slot->message != nullptr && slot->message->tableCode == kTableDiscoveredNeDelete) {
            ++ignores;
            // Calls the base driver's routine directly and so passes by CaptureDriver, whose part
            // it is to answer and record requests.
            comm::CNetDrv::AgentRoutine_Send(slot);
            return;
        }
        CaptureDriver::AgentRoutine_Send(slot);
    }
};

// Five ignores are due, but the first is never answered. Its wait dialog is stopped, and the other
// four must then not be sent.
TEST_F(NeAutoDiscovery, TheRefreshsIgnoresGoOutOneATimeUnderTheWaitWhoseStopEndsTheRest)
{
    UnansweredIgnores silent;
    host.driver = &silent;
    silent.Answer(kTableDiscoveryCriteria, kEmsQuery, std::vector<AutoDiscoveryCriterionRecord>{});
    silent.Answer(kTableDiscoveredNes, kEmsQuery, std::vector<DiscoveredNeRecord>{});
    // Five found NEs of a model no entity model knows: five ignores.
    std::vector<DiscoveredNeRecord> strange;
    for (std::uint8_t last = 41; last <= 45; ++last)
        strange.push_back(Found(last, 77, "strange"));
    int waits = 0;
    // Both flags start with the value that fails the test, so an action that never ran cannot
    // pass.
    bool sentAtOnce = true, ranOn = false;
    Run([&](CNeAutoDiscoveryDlg& d) {
        // The first ignore's wait is stopped once its request is out.
        router.OnOpen(IDD_COMM_WAIT, [&](ui::Dialog& wait) {
            ++waits;
            // Stop is pressed only after the first request has been counted. Pressed earlier, it
            // could end the run with nothing sent, and the count of 1 below would not hold.
            EXPECT_TRUE(test::PumpUntil([&] { return silent.ignores.load() == 1; }, test::kFunctionWait));
            EXPECT_TRUE(ui::test::Click(wait, IDC_STOP));
        });
        // Set after the dialog has opened on an empty table, so all five NEs arrive in the one
        // refresh under test.
        silent.Answer(kTableDiscoveredNes, kEmsQuery, strange);
        d.Refresh(true);
        // The refresh only notes them: the window handles what comes
        // before each request goes out.
        sentAtOnce = silent.ignores.load() != 0;
        // The run must still be pending when Refresh returns, which shows that Refresh did not
        // wait for it.
        ranOn = d.IsIgnoring();
        EXPECT_TRUE(test::PumpUntil([&] { return !d.IsIgnoring(); }, test::kFunctionWait));
    });
    // The host outlives the local driver, so it is pointed back at the fixture's driver before
    // this scope ends.
    host.driver = &drv;
    EXPECT_FALSE(sentAtOnce) << "the refresh sent its ignores before the window could handle anything";
    EXPECT_TRUE(ranOn);
    EXPECT_EQ(silent.ignores.load(), 1) << "Stop in the first wait ends the run";
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(router.Pending(IDD_COMM_WAIT), 0u);
}

TEST_F(NeAutoDiscovery, RangesShowModelAndCommunityAndTheirStateAndAreNumberedOnce)
{
    // One finished range for all models and one still polling for model 4, so both states and both
    // ways to name a model are covered.
    AnswerRanges({Range(20, 29, 0, "public", 1), Range(40, 49, 4, "private", 0)});
    std::vector<std::string> first, second;
    Run([&](CNeAutoDiscoveryDlg& d) {
        first = Rows(d, IDC_LIST);
        // The first range is gone at the server, a third came.
        AnswerRanges({Range(40, 49, 4, "private", 1), Range(50, 50, 2, "c", 0)});
        d.Refresh(true);
        second = Rows(d, IDC_LIST);
        ui::test::SaveWindowPng(d, test::PicturePath("ne-auto-discovery.png"));
    });
    EXPECT_EQ(first, (std::vector<std::string>{"1|127.0.0.20|127.0.0.29| <ALL> / public|finished|image 25",
                                               "2|127.0.0.40|127.0.0.49|NE4 / private|polling|image -1"}));
    // Range .40 keeps number 2 and takes its new state. The new range .50 gets 3, as the number 1
    // of the range that went is not given out again.
    EXPECT_EQ(second, (std::vector<std::string>{"2|127.0.0.40|127.0.0.49|NE4 / private|finished|image 25",
                                                "3|127.0.0.50|127.0.0.50|NE / c|polling|image -1"}));
}

TEST_F(NeAutoDiscovery, ARangeTypedBackwardsIsAddedInOrder)
{
    router.On(IDD_ADD_DISCOVERY_RANGE, [](ui::Dialog& d) {
        auto& dlg = static_cast<CAddNeAutoDiscoveryIpRangeDlg&>(d);
        // The community field opens with the configured community already filled in.
        EXPECT_EQ(dlg.GetDlgItemText(IDC_DISCOVERY_COMMUNITY), "velkor");
        // The address is one number with the first octet in the highest byte: 0x7F is 127 and 0xC8
        // is 200. From is deliberately the higher end, and the record sent must hold .1 first and
        // .200 last.
        dlg.Item<ui::IpAddressControl>(IDC_DISCOVERY_FROM)->SetAddress(0x7F0000C8); // 127.0.0.200
        dlg.Item<ui::IpAddressControl>(IDC_DISCOVERY_TO)->SetAddress(0x7F000001);   // 127.0.0.1
        ui::test::Type(dlg, IDC_DISCOVERY_COMMUNITY, "lab");
        EXPECT_TRUE(ui::test::Choose(dlg, IDC_DISCOVERY_MODEL, 2)); // <ALL>, NE, NE4
        EXPECT_TRUE(ui::test::Click(dlg, ui::IDOK));
    });
    std::vector<std::string> rows;
    Run([&](CNeAutoDiscoveryDlg& d) {
        EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
        // The click returns once the range dialog has closed, so the list already shows its
        // outcome.
        rows = Rows(d, IDC_LIST);
    });
    const auto sent = drv.Requests(kTableDiscoveryCriterionCreate, kEmsModify);
    ASSERT_EQ(sent.size(), 1u);
    // From, to, model 4, community; the state is not set.
    const ByteImage want = ByteImage(40).Bytes(0, {127, 0, 0, 1}).Bytes(4, {127, 0, 0, 200}).U32(8, 4).Text(12, "lab");
    EXPECT_EQ(test::FirstDifference(sent[0].records, want.Get()), "");
    // The server's range table is still answered empty, so this row comes from the dialog itself,
    // which shows the new range as polling.
    EXPECT_EQ(rows, (std::vector<std::string>{"1|127.0.0.1|127.0.0.200|NE4 / lab|polling|image -1"}));
}

TEST_F(NeAutoDiscovery, RestartDeletesAndAddsTheRangeAgainWithItsCommunityOrTheConfiguredOne)
{
    struct Case {
        const char* what;
        const char* modelCell; // written over the row's column 3, null: as filled
        const char* community;
    } const cases[] = {
        {"the community after \" / \"", nullptr, "public"},
        {"no \" / \": the configured community", "edited", "velkor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drv.Clear();
        AnswerRanges({Range(20, 29, 2, "public", 1)});
        std::vector<std::string> rows;
        Run([&](CNeAutoDiscoveryDlg& d) {
            auto* list = d.Item<ui::ListView>(IDC_LIST);
            if (c.modelCell != nullptr)
                list->SetItemText(0, 3, c.modelCell);
            // Restart works on the selected row, so one has to be selected before the click.
            list->SelectItem(0);
            EXPECT_TRUE(ui::test::Click(d, IDC_DISCOVERY_RESTART));
            rows = Rows(d, IDC_LIST);
        });
        const auto deleted = drv.Requests(kTableDiscoveryCriterionDelete, kEmsModify);
        const auto added = drv.Requests(kTableDiscoveryCriterionCreate, kEmsModify);
        ASSERT_EQ(deleted.size(), 1u);
        ASSERT_EQ(added.size(), 1u);
        // Both addresses and model 2 identify the range. The rest of the 40 bytes stays zero, so a
        // community in the delete request would fail the comparison.
        const ByteImage key = ByteImage(40).Bytes(0, {127, 0, 0, 20}).Bytes(4, {127, 0, 0, 29}).U32(8, 2);
        EXPECT_EQ(test::FirstDifference(deleted[0].records, key.Get()), "") << "the key alone";
        // The range added again is the same key plus the community at offset 12. In the edited
        // case the cell holds no community to read, so "velkor" is expected.
        ByteImage range = key;
        range.Text(12, c.community);
        EXPECT_EQ(test::FirstDifference(added[0].records, range.Get()), "");
        // The range comes back as a new row with number 2, since number 1 went with the deleted
        // one, and its state is back to polling.
        EXPECT_EQ(rows, (std::vector<std::string>{"2|127.0.0.20|127.0.0.29|NE / " + std::string(c.community) +
                                                  "|polling|image -1"}));
    }
}

TEST_F(NeAutoDiscovery, ThreeCheckedNesOfWhichTheSecondFailsLeaveTheSecondCheckedAndMarked)
{
    AnswerFound({Found(31, 2, "a"), Found(32, 4, "b"), Found(33, 2, "c")});
    // Of the create requests only the second gets a reply error, which is the one for .32. The
    // first and third succeed, so the case shows that a failure in the middle does not end the
    // run.
    drv.FailOnly(kTableNeCreate, kEmsModify, 2, kNetDrvReplyError);
    router.On(IDD_ADD_DISCOVERED_NES, [](ui::Dialog& d) {
        ui::test::SaveWindowPng(d, test::PicturePath("ne-add-discovered-nes.png"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    std::vector<std::string> rows;
    bool secondChecked = false;
    Run([&](CNeAutoDiscoveryDlg& d) {
        auto* list = d.Item<ui::ListView>(IDC_DISCOVERY_FOUND);
        for (int row = 0; row < 3; ++row)
            list->SetCheck(row, true);
        EXPECT_TRUE(d.GetDlgItem(IDC_DISCOVERY_ADD_NES)->IsEnabled());
        EXPECT_TRUE(ui::test::Click(d, IDC_DISCOVERY_ADD_NES));
        rows = Rows(d, IDC_DISCOVERY_FOUND);
        // The count is checked first, so the check mark is read only when exactly one row is left.
        secondChecked = list->GetItemCount() == 1 && list->GetCheck(0);
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"2|127.0.0.32|NE4|b|unknown|image 24"}));
    EXPECT_TRUE(secondChecked);
    const auto sent = drv.Requests(kTableNeCreate, kEmsModify);
    ASSERT_EQ(sent.size(), 3u);
    // Named by its address, with the login and community every new NE gets.
    const auto image = [](std::uint8_t last, std::uint32_t model) {
        const std::string name = "127.0.0." + std::to_string(last);
        return ByteImage(124)
            .Text(8, name)
            .Text(29, "admin")
            .Text(46, "quorv")
            .U32(68, model)
            .Bytes(72, {127, 0, 0, last})
            .U16(76, 161)
            .Text(86, "velkor");
    };
    // The requests follow the order of the rows, and the failed second one does not disturb the
    // third.
    EXPECT_EQ(test::FirstDifference(sent[0].records, image(31, 2).Get()), "");
    EXPECT_EQ(test::FirstDifference(sent[1].records, image(32, 4).Get()), "");
    EXPECT_EQ(test::FirstDifference(sent[2].records, image(33, 2).Get()), "");
}

TEST_F(NeAutoDiscovery, ThePingColumnSaysWhetherTheFoundNeAnswers)
{
    AnswerFound({Found(1, 2, "loopback"), Found(2, 2, "silent")});
    std::vector<std::string> status;
    Run([&](CNeAutoDiscoveryDlg& d) {
        // The stand-in answers nobody.
        d.PingRow(1);
        // The loopback answers the real engine.
        CNeAutoDiscoveryDlg::SetPinger(nullptr);
        d.PingRow(0);
        for (const auto& row : ui::test::ListCells(d, IDC_DISCOVERY_FOUND))
            status.push_back(row.at(4));
    });
    EXPECT_EQ(status, (std::vector<std::string>{"online", "offline"}));
    // Rows count from 0, so PingRow(1) has to reach the second found NE.
    EXPECT_EQ(pinger.pinged.front(), "127.0.0.2");
}

} // namespace
} // namespace ovram
