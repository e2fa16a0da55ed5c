// The NE's own alarm and event log in direct control: the range arithmetic
// worked out by hand, and the dialog against the simulated NE's log of 300
// entries (entries 1..15 on port 3-12, then the NE, its shelf, cards, fan
// and ports, each raised and cleared three entries later), whose clock reads
// 1999-06-01 12:00:00 in zone GMT+8.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <strings.h>
#include <vector>

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "comm/TypedRequest.h"
#include "core/DateTime.h"
#include "core/EntityNode.h"
#include "fault_pm/NeAlarmEventLogDlg.h"
#include "fault_pm/Register.h"
#include "platform/TestDriver.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Menus.h"
#include "res/ids/NeLog.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tests/app/ListOrderCheck.h"

namespace ovram {
namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr int kColNo = 0;
constexpr int kColSeverity = 1;
constexpr int kColSlotPort = 4;
constexpr int kColAlarms = 7;
constexpr int kColOccur = 8;

// ---------------------------------------------------------------- arithmetic

TEST(NeAlarmLogRange, MovesAsWorkedOutByHand)
{
    enum Op { kNormalize, kNext, kPrevious, kSpin };
    struct Case {
        const char* what;
        Op op;
        LogRange in;
        int delta;
        LogRange out;
    };
    const Case cases[] = {
        {"in order already", kNormalize, {1, 100}, 0, {1, 100}},
        {"typed the wrong way round", kNormalize, {200, 101}, 0, {101, 200}},
        {"below the first number", kNormalize, {-5, 0}, 0, {1, 1}},
        {"past the last number", kNormalize, {99990, 100010}, 0, {99990, 100000}},
        {"6000 entries become a page of 5000", kNormalize, {1, 6000}, 0, {1, 5000}},
        {"exactly 5000 stay", kNormalize, {10, 5009}, 0, {10, 5009}},
        {"5001 lose one", kNormalize, {10, 5010}, 0, {10, 5009}},
        {">| moves by the size", kNext, {1, 100}, 0, {101, 200}},
        {">| stops at 100000", kNext, {99920, 99970}, 0, {99971, 100000}},
        {"|< moves back by the size", kPrevious, {101, 200}, 0, {1, 100}},
        {"|< below 1 wraps to 100001 - size", kPrevious, {1, 100}, 0, {99901, 100000}},
        {"|< part way below 1 starts at 1", kPrevious, {31, 80}, 0, {1, 30}},
        {"spin up a page", kSpin, {1, 100}, 1, {101, 200}},
        {"spin up two pages", kSpin, {1, 10}, 2, {21, 30}},
        {"spin up past 100000 starts again at 1", kSpin, {99951, 100000}, 1, {1, 50}},
        {"spin up to the end stops at 100000", kSpin, {99901, 99980}, 1, {99981, 100000}},
        {"spin down below 1 wraps to the end", kSpin, {1, 50}, -1, {99951, 100000}},
        {"spin down part way below 1 starts at 1", kSpin, {31, 80}, -1, {1, 30}},
    };
    for (const Case& c : cases) {
        LogRange got;
        switch (c.op) {
        case kNormalize: got = ne_log::Normalize(c.in); break;
        case kNext: got = ne_log::Next(c.in); break;
        case kPrevious: got = ne_log::Previous(c.in); break;
        case kSpin: got = ne_log::Spin(c.in, c.delta); break;
        }
        EXPECT_EQ(got.first, c.out.first) << c.what;
        EXPECT_EQ(got.last, c.out.last) << c.what;
    }
}

TEST(NeAlarmLogRange, PagingControlsFollowTheRange)
{
    struct Case {
        LogRange range;
        bool head, previous, next, spin;
    };
    const Case cases[] = {
        {{1, 100}, true, false, true, true},
        {{101, 200}, true, true, true, true},
        {{99901, 100000}, true, true, false, true},
        {{1, 100000}, true, false, false, false},
        {{7, 7}, true, true, true, false},
    };
    for (const Case& c : cases) {
        const ne_log::PagingState s = ne_log::Paging(c.range);
        const std::string at = std::to_string(c.range.first) + ".." + std::to_string(c.range.last);
        EXPECT_EQ(s.head, c.head) << at;
        EXPECT_EQ(s.previous, c.previous) << at;
        EXPECT_EQ(s.next, c.next) << at;
        EXPECT_EQ(s.spin, c.spin) << at;
    }
}

TEST(NeAlarmLogClock, OffsetIsTheNeClockLessZoneUpTimeAndTheComputersBias)
{
    struct Case {
        const char* what;
        std::uint32_t upTime;
        std::uint32_t clock;
        std::int16_t zone;
        long biasWest;
        std::int32_t offset;
    };
    const Case cases[] = {
        {"an NE in GMT+8 seen from GMT+1", 3600, 1000000, 8, -3600, 1000000 - 8 * 3600 - 3600 + 3600},
        {"an NE in GMT-5 seen from GMT-5", 60, 1000000, -5, 5 * 3600, 1000000 + 5 * 3600 - 60 - 5 * 3600},
        {"a clock before its up time", 500, 100, 0, 0, -400},
    };
    for (const Case& c : cases) {
        NeTimeRecord r{};
        r.upTime = c.upTime;
        r.dateTime = c.clock;
        r.timeZone = c.zone;
        EXPECT_EQ(ne_log::ClockOffset(r, c.biasWest), c.offset) << c.what;
    }
}

// ---------------------------------------------------------------- against the NE

// The cases only read the NE's log: they share one log-on.
class NeAlarmLog : public test::SuiteClientFixture<test::PeerData::Kept> {
protected:
    void SetUp() override
    {
        SuiteClientFixture::SetUp();
        LogInDirect();
    }

    // Opens the dialog for the NE and runs act once it has read the head of the log.
    void WithLog(const std::function<void(CNeAlarmEventLogDlg&)>& act)
    {
        router.On(IDD_NE_ALARM_LOG, [&act](ui::Dialog& d) {
            act(static_cast<CNeAlarmEventLogDlg&>(d));
            d.EndDialog(ui::IDCANCEL);
        });
        CNeAlarmEventLogDlg dlg;
        dlg.SetNeEntity(static_cast<int>(kDirectNe));
        dlg.DoModal();
        EXPECT_EQ(router.Pending(IDD_NE_ALARM_LOG), 0u) << "the dialog did not open";
    }
    static Rows Cells(CNeAlarmEventLogDlg& d) { return ui::test::ListCells(d, IDC_LIST); }
    static std::string RangeText(CNeAlarmEventLogDlg& d)
    {
        return d.GetDlgItemText(IDC_RANGE_FIRST) + ".." + d.GetDlgItemText(IDC_RANGE_LAST);
    }
    // Types a range and presses Refresh. Each edit puts the range in order
    // at once, so the upper end goes first when the range moves up.
    static void Load(CNeAlarmEventLogDlg& d, int first, int last)
    {
        EXPECT_TRUE(ui::test::Type(d, IDC_RANGE_LAST, std::to_string(last)));
        EXPECT_TRUE(ui::test::Type(d, IDC_RANGE_FIRST, std::to_string(first)));
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
    }
    static std::size_t RowsWith(const Rows& rows, int column, const std::string& text)
    {
        return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [&](const auto& r) {
            return r.at(static_cast<std::size_t>(column)).find(text) != std::string::npos;
        }));
    }
    // The NE's clock as the dialog reads it.
    std::int32_t NeClockOffset()
    {
        std::vector<NeTimeRecord> clock;
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), kTableNeClock, clock, {.neId = kDirectNe}), 0);
        tzset();
        return clock.empty() ? 0 : ne_log::ClockOffset(clock.front(), timezone);
    }
};

TEST_F(NeAlarmLog, OpensAtTheHeadOfTheLogNamedFromTheModelsInTheNesTime)
{
    const std::int32_t offset = NeClockOffset();
    WithLog([&](CNeAlarmEventLogDlg& d) {
        EXPECT_EQ(RangeText(d), "1..100") << "the head of the log, a page of HISALARMRECCNT";
        // The NE's up time moves on between the two readings.
        EXPECT_NEAR(d.GetClockOffset(), offset, 5);
        const Rows rows = Cells(d);
        ASSERT_GE(rows.size(), 2u);
        // Entry 1: LOS of port 3-12, cleared; entry 2: LOF raised (major).
        EXPECT_EQ(rows[0][kColNo], "1");
        EXPECT_EQ(rows[0][kColSeverity], "Cleared");
        EXPECT_EQ(rows[0][kColAlarms], "LOS");
        EXPECT_EQ(rows[0][kColSlotPort], "3-12");
        EXPECT_EQ(rows[1][kColNo], "2");
        EXPECT_EQ(rows[1][kColSeverity], "Major");
        EXPECT_EQ(rows[1][kColAlarms], "LOF");
        const std::string occur = FormatDateTime2(static_cast<std::time_t>(2 * 47 + d.GetClockOffset()));
        EXPECT_EQ(rows[1][kColOccur], occur);
        EXPECT_EQ(occur.substr(0, 4), "1999") << "the NE's clock was never set";

        // The detail shows the stored time, also for a year before 2000.
        std::string detailOccur = "<not opened>";
        std::string detailReceive;
        router.On(IDD_DETAILED_NE_ALARM, [&](ui::Dialog& detail) {
            detailOccur = detail.GetDlgItemText(IDC_DETAIL_OCCUR_TIME);
            detailReceive = detail.GetDlgItemText(IDC_DETAIL_RECEIVE_TIME);
            detail.EndDialog(ui::IDOK);
        });
        EXPECT_TRUE(ui::test::ClickRow(d, IDC_LIST, 1));
        EXPECT_TRUE(ui::test::Click(d, IDC_ALARM_DETAIL));
        EXPECT_EQ(detailOccur, occur);
        EXPECT_EQ(detailReceive, occur);
    });
}

// In direct control the NE's history command opens the NE's own log (not
// the server's criteria) on the selected NE, whatever entity is selected.
TEST_F(NeAlarmLog, TheHistoryCommandOpensTheNesOwnLogInDirectControl)
{
    RegisterFaultPmCommands();
    const EntityAddress port = MakeEntityAddress(static_cast<std::uint8_t>(kDirectNe), 1, 1, 3, 0);
    for (const EntityAddress* selected : {static_cast<const EntityAddress*>(nullptr), &port}) {
        SCOPED_TRACE(selected != nullptr ? "a port selected" : "the NE selected");
        frame->SetSelectedNe(kDirectNe, selected);
        int neId = -1;
        std::string range;
        std::size_t rows = 0;
        router.On(IDD_NE_ALARM_LOG, [&](ui::Dialog& d) {
            auto& log = dynamic_cast<CNeAlarmEventLogDlg&>(d);
            neId = log.GetNeId();
            range = RangeText(log);
            rows = Cells(log).size();
            d.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(frame->SendCommand(ID_NE_HISTORY_ALARM, ui::CMD_MENU));
        EXPECT_EQ(neId, static_cast<int>(kDirectNe));
        EXPECT_EQ(range, "1..100") << "the head of the log";
        EXPECT_GT(rows, 0u) << "read from the NE";
        EXPECT_EQ(router.Pending(IDD_NE_ALARM_LOG), 0u) << "the log did not open";
    }
    for (int command : FaultPmCommands())
        CMainFrame::RegisterCommand(command, nullptr);
}

TEST_F(NeAlarmLog, PagesThroughTheLogAndItsHead)
{
    WithLog([&](CNeAlarmEventLogDlg& d) {
        EXPECT_FALSE(d.IsControlEnabled(IDC_PAGE_PREV)) << "nothing before record 1";
        EXPECT_TRUE(ui::test::Click(d, IDC_PAGE_NEXT));
        EXPECT_EQ(RangeText(d), "101..200");
        Rows rows = Cells(d);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front()[kColNo], "101");
        EXPECT_EQ(d.ReceivedCount(), 100u);
        EXPECT_TRUE(ui::test::Click(d, IDC_PAGE_PREV));
        EXPECT_EQ(RangeText(d), "1..100");
        EXPECT_EQ(Cells(d).front()[kColNo], "1");

        // The head comes through table 329 whatever range is shown.
        Load(d, 201, 250);
        EXPECT_EQ(Cells(d).front()[kColNo], "201");
        EXPECT_TRUE(ui::test::Click(d, IDC_PAGE_FIRST));
        EXPECT_EQ(RangeText(d), "1..50");
        EXPECT_EQ(d.ReceivedCount(), 50u);

        // The spin moves the range without reading; below 1 it wraps to the end.
        ui::test::Step(*d.Item<ui::SpinControl>(IDC_RANGE_SPIN), -1);
        EXPECT_EQ(RangeText(d), "99951..100000");
        EXPECT_EQ(d.ReceivedCount(), 50u);
        EXPECT_FALSE(d.IsControlEnabled(IDC_PAGE_NEXT));
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
        EXPECT_TRUE(Cells(d).empty()) << "the NE's log ends at 300";

        // A range the edits cannot read leaves nothing to page with.
        EXPECT_TRUE(ui::test::Type(d, IDC_RANGE_FIRST, "12a"));
        for (int id : {IDC_REFRESH, IDC_PAGE_FIRST, IDC_PAGE_PREV, IDC_PAGE_NEXT, IDC_RANGE_SPIN})
            EXPECT_FALSE(d.IsControlEnabled(id)) << id;
        EXPECT_TRUE(ui::test::Type(d, IDC_RANGE_FIRST, "7000"));
        EXPECT_TRUE(d.IsControlEnabled(IDC_REFRESH));
        EXPECT_EQ(RangeText(d), "7000..11999") << "a typed range is cut to a page";
    });
}

TEST_F(NeAlarmLog, FiltersListAndCountOnlyWhatTheyLetThrough)
{
    WithLog([&](CNeAlarmEventLogDlg& d) {
        Load(d, 1, 300);
        const Rows all = Cells(d);
        const std::size_t critical = RowsWith(all, kColSeverity, "Critical");
        const std::size_t cleared = RowsWith(all, kColSeverity, "Cleared");
        ASSERT_GT(critical, 0u);
        ASSERT_GT(cleared, 0u);
        EXPECT_EQ(d.GetDlgItemText(IDC_COUNT_CRITICAL), std::to_string(critical));
        EXPECT_EQ(d.GetDlgItemText(IDC_COUNT_CLEAR), std::to_string(cleared));

        struct Case {
            const char* what;
            int box;
            std::size_t rows;
            const char* gone;
        };
        const Case cases[] = {
            {"without Critical", IDC_SEVERITY_CRITICAL, all.size() - critical, "Critical"},
            {"without Cleared", IDC_SEVERITY_CLEAR, all.size() - cleared, "Cleared"},
        };
        for (const Case& c : cases) {
            EXPECT_TRUE(ui::test::Click(d, c.box));
            const Rows rows = Cells(d);
            EXPECT_EQ(rows.size(), c.rows) << c.what;
            EXPECT_EQ(RowsWith(rows, kColSeverity, c.gone), 0u) << c.what;
            EXPECT_TRUE(ui::test::Click(d, c.box));
            EXPECT_EQ(Cells(d).size(), all.size()) << c.what << ", box ticked again";
        }

        // Refresh lists every severity again while the box stays clear.
        EXPECT_TRUE(ui::test::Click(d, IDC_SEVERITY_CRITICAL));
        EXPECT_EQ(d.GetDlgItemText(IDC_COUNT_CRITICAL), "0");
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
        EXPECT_EQ(Cells(d).size(), all.size());
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SEVERITY_CRITICAL), 0);
        EXPECT_EQ(d.GetDlgItemText(IDC_COUNT_CRITICAL), std::to_string(critical));

        // Two words of the name filter, either matching, in any case.
        EXPECT_TRUE(ui::test::Click(d, IDC_SEVERITY_CRITICAL));
        EXPECT_TRUE(ui::test::Click(d, IDC_ALARM_NAME_ON));
        EXPECT_TRUE(ui::test::Type(d, IDC_ALARM_NAME, "link, pwr"));
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
        const Rows named = Cells(d);
        ASSERT_FALSE(named.empty());
        for (const auto& row : named)
            EXPECT_TRUE(row[kColAlarms] == "LINKDOWN" || row[kColAlarms] == "PWRFAIL") << row[kColAlarms];
        EXPECT_GT(RowsWith(named, kColAlarms, "LINKDOWN"), 0u);
        EXPECT_GT(RowsWith(named, kColAlarms, "PWRFAIL"), 0u);
        std::uint32_t counted = 0;
        for (int id : {IDC_COUNT_CRITICAL, IDC_COUNT_MAJOR, IDC_COUNT_MINOR, IDC_COUNT_WARNING, IDC_COUNT_INFO,
                       IDC_COUNT_CLEAR})
            counted += static_cast<std::uint32_t>(std::stoul(d.GetDlgItemText(id)));
        EXPECT_EQ(counted, named.size()) << "the counters count the listed rows only";
        ui::test::SaveWindowPng(d, test::PicturePath("fault_pm-ne-alarm-log-filtered.png"));
    });
}

TEST_F(NeAlarmLog, AFailedLoadLeavesNothingForTheFiltersToList)
{
    std::string failure;
    WithLog([&](CNeAlarmEventLogDlg& d) {
        Load(d, 1, 300);
        ASSERT_GT(Cells(d).size(), 0u);
        router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& box) {
            failure = box.GetDlgItemText(IDC_INFO_TEXT);
            EXPECT_TRUE(ui::test::Click(box, IDC_MESSAGE_BUTTON1));
        });
        // A test of the failure: the stopped NE is waited for a short while.
        Client().GetCommDriver()->SetTimeout(1500);
        ne.Stop();
        EXPECT_TRUE(ui::test::Click(d, IDC_PAGE_NEXT));
        EXPECT_TRUE(Cells(d).empty());
        EXPECT_EQ(d.ReceivedCount(), 0u);
        // A display box runs the filters over the store.
        EXPECT_TRUE(ui::test::Click(d, IDC_SEVERITY_MAJOR));
        EXPECT_TRUE(ui::test::Click(d, IDC_SEVERITY_MAJOR));
        EXPECT_TRUE(Cells(d).empty()) << "entries of the page before under the range now shown";
        EXPECT_EQ(d.GetDlgItemText(IDC_COUNT_MINOR), "0");
    });
    EXPECT_NE(failure.find("timeout"), std::string::npos) << "the driver reports the failed query: " << failure;
}

// An NE with a log longer than a page: a reply of 6000 entries keeps 5000.
class NeAlarmLogLong : public test::ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        // 6,000 entries are 36,000 values walked out of snmpd in one
        // transaction: on a busy machine that takes more than a minute.
        directWait.snmpWaitMs = test::DirectNeWait::kLongestMs;
        std::string rows;
        for (int seq = 301; seq <= 6000; ++seq) {
            const std::string n = "." + std::to_string(seq);
            rows += "ent.2.12.1.4.2.1.2" + n + " GAUGE ro 10312\n";
            rows += "ent.2.12.1.4.2.1.3" + n + " INTEGER ro 64\n";
            rows += "ent.2.12.1.4.2.1.4" + n + " INTEGER ro 64\n";
            rows += "ent.2.12.1.4.2.1.5" + n + " INTEGER ro 6\n";
            rows += "ent.2.12.1.4.2.1.6" + n + " GAUGE ro " + std::to_string(seq * 10) + "\n";
            rows += "ent.2.12.1.4.2.1.7" + n + " INTEGER ro 1\n";
        }
        LogInDirect(rows);
    }
};

TEST_F(NeAlarmLogLong, AReplyOfMoreThanAPageKeepsThePage)
{
    router.On(IDD_NE_ALARM_LOG, [](ui::Dialog& dialog) {
        auto& d = static_cast<CNeAlarmEventLogDlg&>(dialog);
        // Every entry past the sample's 300 lists a row.
        EXPECT_TRUE(d.LoadLog(1, 300));
        const std::size_t sampleRows = ui::test::ListCells(d, IDC_LIST).size();
        EXPECT_TRUE(d.LoadLog(0, 6000));
        EXPECT_EQ(d.ReceivedCount(), 6000u);
        const Rows rows = ui::test::ListCells(d, IDC_LIST);
        EXPECT_EQ(rows.size(), sampleRows + 4700) << "entries past 5000 are dropped";
        EXPECT_FALSE(rows.empty() || rows.back()[kColNo] != "5000");
        // The filters look no further than the store either.
        EXPECT_TRUE(ui::test::Click(d, IDC_SEVERITY_INFO));
        EXPECT_TRUE(ui::test::Click(d, IDC_SEVERITY_INFO));
        EXPECT_EQ(ui::test::ListCells(d, IDC_LIST).size(), rows.size());
        d.EndDialog(ui::IDCANCEL);
    });
    CNeAlarmEventLogDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    dlg.DoModal();
}

// Each header of a full log sorts by its column's key, then (for most) by
// the entity and the entry's place in the page: severity by rank, the
// entity type's text without regard to case then the time, the occurrence
// time as the NE logged it; the alarm names as the severity. No. has no key
// of its own: the page's order.
TEST_F(NeAlarmLog, EachHeaderSortsByItsKeyThenByEntityAndPlace)
{
    constexpr int kSeverity = 1, kNe = 3, kSlotPort = 4, kEntityType = 5, kAlarmType = 6, kAlarms = 7, kOccur = 8;
    const auto Order = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    WithLog([&](CNeAlarmEventLogDlg& d) {
        Load(d, 1, 300);
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        ASSERT_GT(list->GetItemCount(), 100);
        const auto entry = [&](std::intptr_t data) -> const CNeAlarmEventLogDlg::Entry& {
            return d.Store()[static_cast<std::size_t>(data)];
        };
        const auto byEntity = [&](std::intptr_t a, std::intptr_t b) {
            return Order(entry(a).record.entityIndex, entry(b).record.entityIndex);
        };
        const auto bySeverity = [&](std::intptr_t a, std::intptr_t b) {
            const int r = CompareSeverity(entry(a).severity, entry(b).severity);
            return r != 0 ? r : byEntity(a, b);
        };
        const auto cell = [&](std::intptr_t data, int column) {
            return list->GetItemText(list->FindItemData(data), column);
        };
        const auto noKey = [](std::intptr_t, std::intptr_t) { return 0; };
        test::ExpectHeaderOrders(
            d, *list,
            {{"severity", kSeverity, bySeverity},
             {"alarm type as the severity", kAlarmType, bySeverity},
             {"NE", kNe, byEntity},
             {"slot and port", kSlotPort, byEntity},
             {"entity type", kEntityType,
              [&](std::intptr_t a, std::intptr_t b) {
                  int r = strcasecmp(cell(a, kEntityType).c_str(), cell(b, kEntityType).c_str());
                  if (r == 0)
                      r = Order(entry(a).record.time, entry(b).record.time);
                  return r != 0 ? r : byEntity(a, b);
              }},
             {"occurrence", kOccur,
              [&](std::intptr_t a, std::intptr_t b) {
                  const int r = Order(entry(a).record.time, entry(b).record.time);
                  return r != 0 ? r : byEntity(a, b);
              }},
             {"alarm names sort as the severity", kAlarms, bySeverity},
             {"No.: no key", kColNo, noKey}});
    });
}

} // namespace
} // namespace ovram
