// The alarm and event history in server mode, against the server simulator
// on loopback: the client logged on, the criteria dialog and the alarm and
// event dialog driven as a person would. The simulator's history (see
// tools/server_sim/TablesAlarmHistory.cpp) holds 6000 records of
// CO-A-DSLAM-1, 12 of CO-A-DSLAM-2, 250 of CO-B-DSLAM-1 and 5 of an NE no
// client knows; per NE, record k is by k % 5 a port LOS (major), a port
// SNRLOW (warning), the card's CARDFAIL (critical), the NE's SWDLFAIL
// (minor) or a port LOF (major); every seventh (k % 7 == 3) is acknowledged
// and the last ten of each NE are still active. The active alarm lists are
// the server's current alarms: the sample's major LOS on CO-A-DSLAM-1 port
// 1-1 and minor alarm of CO-A-DSLAM-2 itself, and those a case holds.

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "comm/NetDrv.h"
#include "core/DataStore.h"
#include "core/DateTime.h"
#include "core/EntityAddress.h"
#include "core/EntityNode.h"
#include "core/NeRecord.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/TableCodes.h"
#include "fault_pm/AlarmEventCriteriaDlg.h"
#include "fault_pm/AlarmEventDlg.h"
#include "fault_pm/AlarmPresentation.h"
#include "fault_pm/Register.h"
#include "platform/Resources.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/MainFrame.h"
#include "res/ids/Menus.h"
#include "tests/app/ClientFixture.h"
#include "tests/app/PageRange.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

using test::ModalRouter;

constexpr std::uint32_t kNeMany = 1;    // CO-A-DSLAM-1: 6000 records
constexpr std::uint32_t kNeFew = 2;     // CO-A-DSLAM-2: 12 records
constexpr std::uint32_t kNeSome = 3;    // CO-B-DSLAM-1: 250 records
constexpr std::uint32_t kNeUnknown = 99; // an NE the server holds alarms of and the client does not know
constexpr std::uint32_t kNorthRegion = 1;
constexpr std::uint32_t kOfficeA = 2;
// Records numbered across the whole history: CO-B-DSLAM-1's come after the
// 6012 of the other two.
constexpr std::uint32_t kFirstOfSome = 6013;
// Entity indexes of the sample NEs (one shelf of 22 slots of 48 ports).
constexpr std::uint32_t kWholeNeLast = 12248;
constexpr std::uint32_t kSlot1 = 10100;
constexpr std::uint32_t kSlot1Port3 = 10103;
constexpr std::uint32_t kNeModel = 2;      // CO-A-DSLAM-1's and CO-B-DSLAM-1's model
constexpr std::uint32_t kAdslPort = 64;
constexpr std::uint32_t kLos = 1u << 1;    // an ADSL port's loss of signal
constexpr std::uint32_t kSwdlFail = 1u << 3; // an NE's failed software download
constexpr int kGreyImage = 0;
constexpr int kYesButton = IDC_MESSAGE_BUTTON1;

using test::Range;
using test::RangeOf;

bool Enabled(const ui::Dialog& d, int id) { return d.GetDlgItem(id)->IsEnabled(); }

std::vector<std::uint32_t> Counts(const CAlarmEventDlg& d)
{
    const auto& c = d.Counters();
    return {c[0], c[1], c[2], c[3], c[4]};
}

// The history's columns after the receive time (the active alarm lists
// have no clear time).
constexpr int kHistoryClearTime = 10;
constexpr int kHistoryAckPerson = 11;
constexpr int kHistoryAckTime = 12;
constexpr int kSeverityBoxIds[] = {IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR, IDC_SEVERITY_MINOR, IDC_SEVERITY_WARNING,
                                    IDC_SEVERITY_INFO};
// The display box of a listed severity (1 critical .. 5 info).
int SeverityBoxOf(int severity) { return kSeverityBoxIds[severity - 1]; }

std::size_t Rows(const ui::Dialog& d) { return ui::test::ListCells(d, IDC_LIST).size(); }

// The cases share one log-on to the server simulator's sample network, its
// data loaded again for each; a case that changes the client's store or its
// settings has the next log on afresh.
class AlarmHistory : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    void SetUp() override
    {
        SuiteClientFixture::SetUp();
        RegisterFaultPmViews();
        RegisterFaultPmCommands();
    }
    void TearDown() override
    {
        SuiteClientFixture::TearDown();
        for (int command : FaultPmCommands())
            CMainFrame::RegisterCommand(command, nullptr);
    }

    void LogIn() { LogInServer(); }

    // A request that fails shows the driver's box, which would wait for a
    // person: it is noted and closed, and the test fails instead of hanging.
    void GuardFailureBoxes()
    {
        if (router.Pending(IDD_MESSAGE_BOX) != 0)
            return;
        router.On(IDD_MESSAGE_BOX, [this](ui::Dialog& d) {
            failureBoxes.push_back(d.GetDlgItemText(IDC_INFO_TEXT));
            EXPECT_TRUE(ui::test::Click(d, kYesButton));
        });
    }

    // Runs the alarm and event dialog with the criteria; act runs once it
    // has loaded its first page.
    void RunList(std::uint32_t location, std::uint32_t ne, const CEntityRef* entity, const AlarmEventCriteria& c,
                 const std::function<void(CAlarmEventDlg&)>& act)
    {
        GuardFailureBoxes();
        router.On(IDD_ALARM_EVENT, [&](ui::Dialog& d) {
            act(dynamic_cast<CAlarmEventDlg&>(d));
            d.EndDialog(ui::IDCANCEL);
        });
        CAlarmEventDlg dlg;
        dlg.SetLocationId(static_cast<int>(location));
        dlg.SetNeEntity(static_cast<int>(ne), entity);
        dlg.Criteria() = c;
        dlg.DoModal();
        EXPECT_EQ(router.Pending(IDD_ALARM_EVENT), 0u) << "the alarm and event dialog opened";
        EXPECT_TRUE(failureBoxes.empty()) << failureBoxes.front();
    }

    static AlarmEventCriteria History()
    {
        AlarmEventCriteria c;
        c.subtree = 1;
        return c;
    }

    // The server holds one more current alarm, raised before the client
    // asks: only the server's table changes, no notification goes out.
    void HoldAlarm(std::uint32_t ne, std::uint32_t entity, std::uint32_t type, std::uint32_t bits, int severity)
    {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", bits);
        const std::string fields = "0:8=" + std::to_string(entity) + "|8:12=" + hex + "|20:3=" +
                                   std::to_string(severity) + "|23:8=" + std::to_string(type) + "|31:8=" +
                                   std::to_string(type) + "|39:20=2026-12-14 11:00:00|59:20=2026-12-14 11:00:01|110:2=2";
        ASSERT_EQ(server->Control("store-add 25 " + std::to_string(ne) + " " + fields).rfind("ok", 0), 0u);
    }

    // Types a range and asks for it.
    static void TypeRange(CAlarmEventDlg& d, const char* first, const char* last)
    {
        EXPECT_TRUE(ui::test::Type(d, IDC_RANGE_FIRST, first));
        EXPECT_TRUE(ui::test::Type(d, IDC_RANGE_LAST, last));
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
    }

    std::vector<std::string> failureBoxes;
};

TEST_F(AlarmHistory, PagesFollowTheServersTotal)
{
    LogIn();
    const CEntityRef ne(1);
    // Twelve records: the default first page shrinks to them, nothing further.
    RunList(0, kNeFew, &ne, History(), [](CAlarmEventDlg& d) {
        EXPECT_EQ(RangeOf(d), (Range{"1", "12", "12"}));
        EXPECT_EQ(Rows(d), 12u);
        for (int id : {IDC_PAGE_NEXT, IDC_PAGE_TAIL, IDC_PAGE_PREV, IDC_PAGE_FIRST, IDC_RANGE_SPIN})
            EXPECT_FALSE(Enabled(d, id)) << id;
    });

    // 250 records in pages of 100: forward twice, back once.
    RunList(0, kNeSome, &ne, History(), [](CAlarmEventDlg& d) {
        EXPECT_EQ(RangeOf(d), (Range{"1", "250", "250"}));
        TypeRange(d, "1", "100");
        struct Step {
            int button;
            Range range;
            std::uint32_t firstNumber;
        };
        const Step steps[] = {
            {IDC_PAGE_NEXT, {"101", "200", "250"}, kFirstOfSome + 100},
            {IDC_PAGE_NEXT, {"201", "250", "250"}, kFirstOfSome + 200},
            {IDC_PAGE_PREV, {"151", "200", "250"}, kFirstOfSome + 150},
            {IDC_PAGE_FIRST, {"1", "50", "250"}, kFirstOfSome},
            {IDC_PAGE_TAIL, {"201", "250", "250"}, kFirstOfSome + 200},
        };
        for (const Step& s : steps) {
            ASSERT_TRUE(ui::test::Click(d, s.button)) << s.range;
            EXPECT_EQ(RangeOf(d), s.range);
            ASSERT_FALSE(d.Stored().empty());
            EXPECT_EQ(std::uint32_t{d.Stored().front().recordNumber}, s.firstNumber) << s.range;
            EXPECT_EQ(d.Page().first, std::stoll(s.range.first)) << "the page asked";
        }
        EXPECT_FALSE(Enabled(d, IDC_PAGE_NEXT)) << "the last page";
        EXPECT_TRUE(Enabled(d, IDC_PAGE_PREV));
        // The spin moves the range without asking; Refresh asks for it.
        ui::test::Step(*d.Item<ui::SpinControl>(IDC_RANGE_SPIN), 1);
        EXPECT_EQ(RangeOf(d), (Range{"1", "50", "250"})) << "past the end the spin wraps to the start";
        EXPECT_EQ(std::uint32_t{d.Stored().front().recordNumber}, kFirstOfSome + 200) << "the spin sends nothing";
        // A range edit that holds no number leaves nothing to press.
        EXPECT_TRUE(ui::test::Type(d, IDC_RANGE_LAST, ""));
        for (int id : {IDC_REFRESH, IDC_PAGE_NEXT, IDC_PAGE_PREV, IDC_PAGE_FIRST, IDC_PAGE_TAIL})
            EXPECT_FALSE(Enabled(d, id)) << id;
    });

    // More than the store holds: the page keeps 5000.
    RunList(0, kNeMany, &ne, History(), [](CAlarmEventDlg& d) {
        EXPECT_EQ(RangeOf(d), (Range{"1", "1000", "6000"}));
        TypeRange(d, "1", "6000");
        EXPECT_EQ(RangeOf(d), (Range{"1", "5000", "6000"}));
        EXPECT_EQ(d.Page().Size(), 5000) << "the page asked";
        EXPECT_EQ(d.Stored().size(), 5000u);
        EXPECT_EQ(Rows(d), 5000u);
    });
}

TEST_F(AlarmHistory, DisplayFiltersNarrowTheStoredPage)
{
    LogIn();
    const CEntityRef ne(1);
    RunList(0, kNeMany, &ne, History(), [](CAlarmEventDlg& d) {
        // Records 0..999 of CO-A-DSLAM-1; 143 of them acknowledged.
        struct Filter {
            const char* what;
            std::vector<std::pair<int, bool>> boxes;
            const char* name;   // null: the name filter off
            std::size_t rows;
            std::vector<std::uint32_t> counts;   // critical, major, minor, warning, info
        };
        const Filter filters[] = {
            {"everything", {}, nullptr, 1000, {200, 400, 200, 200, 0}},
            {"acknowledged only", {{IDC_ALARM_NACK, false}}, nullptr, 143, {29, 57, 29, 28, 0}},
            {"not acknowledged only", {{IDC_ALARM_ACK, false}}, nullptr, 857, {171, 343, 171, 172, 0}},
            {"no major", {{IDC_SEVERITY_MAJOR, false}}, nullptr, 600, {200, 0, 200, 200, 0}},
            {"critical and warning", {{IDC_SEVERITY_MAJOR, false}, {IDC_SEVERITY_MINOR, false}}, nullptr, 400,
             {200, 0, 0, 200, 0}},
            {"either name, any case", {}, "Los, snrLOW", 400, {0, 200, 0, 200, 0}},
            {"names cut at blanks, slashes and semicolons", {}, "cardfail/swdl;lof", 600, {200, 200, 200, 0, 0}},
            {"a name and a box", {{IDC_SEVERITY_WARNING, false}}, "los snr", 200, {0, 200, 0, 0, 0}},
            {"no name matches", {}, "fan", 0, {0, 0, 0, 0, 0}},
        };
        for (const Filter& f : filters) {
            SCOPED_TRACE(f.what);
            for (int id : {IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR, IDC_SEVERITY_MINOR, IDC_SEVERITY_WARNING,
                           IDC_SEVERITY_INFO, IDC_ALARM_ACK, IDC_ALARM_NACK})
                d.CheckDlgButton(id, 1);
            for (auto [id, on] : f.boxes)
                d.CheckDlgButton(id, on ? 1 : 0);
            d.CheckDlgButton(IDC_ALARM_NAME_ON, f.name != nullptr ? 1 : 0);
            d.SetDlgItemText(IDC_ALARM_NAME, f.name != nullptr ? f.name : "");
            d.ApplyFilter();
            EXPECT_EQ(Rows(d), f.rows);
            EXPECT_EQ(Counts(d), f.counts);
            EXPECT_EQ(d.GetDlgItemText(IDC_COUNT_MAJOR), std::to_string(f.counts[1]));
            EXPECT_EQ(d.Stored().size(), 1000u) << "filters never ask the server";
        }

        // A page loaded through a name filter still holds the other records:
        // taking the filter off brings them back.
        d.CheckDlgButton(IDC_ALARM_NAME_ON, 1);
        d.SetDlgItemText(IDC_ALARM_NAME, "cardfail");
        ASSERT_TRUE(ui::test::Click(d, IDC_REFRESH));
        EXPECT_EQ(Rows(d), 200u);
        ASSERT_TRUE(ui::test::Click(d, IDC_ALARM_NAME_ON));
        EXPECT_EQ(Rows(d), 1000u);

        // Refresh brings the boxes back to what the query covers.
        ASSERT_TRUE(ui::test::Click(d, IDC_SEVERITY_MAJOR));
        ASSERT_TRUE(ui::test::Click(d, IDC_ALARM_NACK));
        EXPECT_EQ(Rows(d), 86u);
        ASSERT_TRUE(ui::test::Click(d, IDC_REFRESH));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SEVERITY_MAJOR), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_ALARM_NACK), 1);
        EXPECT_EQ(Rows(d), 1000u);

        d.CheckDlgButton(IDC_SEVERITY_CRITICAL, 0);
        d.CheckDlgButton(IDC_SEVERITY_MAJOR, 0);
        d.CheckDlgButton(IDC_ALARM_NACK, 0);
        d.ApplyFilter();
        EXPECT_TRUE(ui::test::SaveWindowPng(d, test::PicturePath("fault_pm-alarm-event-filtered.png")));
    });
}

// A full page of 5,000 records sorted by a header click, both ways, and
// then narrowed by a display filter: every stored record is listed once, in
// the order of its occurrence time, and the filter keeps that order.
TEST_F(AlarmHistory, AFullPageSortsByItsHeaderAndKeepsTheOrderThroughAFilter)
{
    LogIn();
    const CEntityRef ne(1);
    RunList(0, kNeMany, &ne, History(), [](CAlarmEventDlg& d) {
        TypeRange(d, "1", "5000");
        ASSERT_EQ(d.Stored().size(), 5000u);
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        // The occurrence times of the rows in list order; each record once.
        auto times = [&](std::size_t expectedRows) {
            std::vector<std::int64_t> out;
            std::vector<bool> seen(d.Stored().size(), false);
            for (int r = 0; r < list->GetItemCount(); ++r) {
                const auto j = static_cast<std::size_t>(list->GetItemData(r));
                EXPECT_LT(j, seen.size());
                if (j >= seen.size())
                    break;
                EXPECT_FALSE(seen[j]) << "record " << j << " listed twice";
                seen[j] = true;
                out.push_back(static_cast<std::int32_t>(d.Stored()[j].occurTime));
            }
            EXPECT_EQ(out.size(), expectedRows);
            return out;
        };
        ui::test::ClickHeader(*list, kColOccurTime);
        const std::vector<std::int64_t> once = times(5000);
        const bool rising = once.front() <= once.back();
        EXPECT_TRUE(rising ? std::is_sorted(once.begin(), once.end())
                           : std::is_sorted(once.rbegin(), once.rend()));
        ui::test::ClickHeader(*list, kColOccurTime);
        const std::vector<std::int64_t> twice = times(5000);
        EXPECT_TRUE(rising ? std::is_sorted(twice.rbegin(), twice.rend())
                           : std::is_sorted(twice.begin(), twice.end()))
            << "a second click turns the order round";
        EXPECT_NE(once.front(), twice.front());

        d.CheckDlgButton(IDC_SEVERITY_MAJOR, 0);
        d.ApplyFilter();
        const std::size_t notMajor = static_cast<std::size_t>(
            std::count_if(d.Stored().begin(), d.Stored().end(), [](const AlarmEventRecord& r) {
                return r.alarmBits != 0 && ListedSeverity(static_cast<int>(r.severity)) != kSeverityMajor;
            }));
        const std::vector<std::int64_t> filtered = times(notMajor);
        EXPECT_TRUE(rising ? std::is_sorted(filtered.rbegin(), filtered.rend())
                           : std::is_sorted(filtered.begin(), filtered.end()))
            << "the filter keeps the order of the last sort";
        for (int r = 0; r < list->GetItemCount(); ++r)
            ASSERT_NE(ListedSeverity(static_cast<int>(d.Stored()[static_cast<std::size_t>(list->GetItemData(r))].severity)),
                      kSeverityMajor);
    });
}

// A full page of 5,000 records through a table of header clicks and display
// filters: each time the list holds exactly the records the filter lets
// through, each row with the cells it was first listed with, in the order of
// the column's key and then the record's place (location, NE, entity) and
// its place in the page; a second click gives the same order reversed.
TEST_F(AlarmHistory, SortsAndFiltersOfAFullPageKeepTheRowsAndTheColumnsOrder)
{
    using Record = AlarmEventRecord;
    auto text = [](const char* a, const char* b, std::size_t n) {
        const int r = strncasecmp(a, b, n);
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    };
    auto place = [&](const Record& a, const Record& b) {
        int r = text(a.locationName, b.locationName, sizeof a.locationName);
        if (r == 0)
            r = text(a.neName, b.neName, sizeof a.neName);
        return r != 0 ? r : ThreeWay(a.entityIndex, b.entityIndex);
    };
    auto time = [](std::uint32_t a, std::uint32_t b) {
        return ThreeWay(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
    };
    using Order = std::function<int(const Record&, const Record&)>;
    const struct {
        const char* name;
        int column;
        int hiddenSeverityBox; // 0: every box ticked
        Order order;
    } cases[] = {
        {"severity", kColSeverity, 0,
         [&](const Record& a, const Record& b) {
             const int r = CompareSeverity(static_cast<int>(a.severity), static_cast<int>(b.severity));
             return r != 0 ? r : place(a, b);
         }},
        {"alarms sort as the severity", kColAlarms, 0,
         [&](const Record& a, const Record& b) {
             const int r = CompareSeverity(static_cast<int>(a.severity), static_cast<int>(b.severity));
             return r != 0 ? r : place(a, b);
         }},
        {"occurrence time", kColOccurTime, 0,
         [&](const Record& a, const Record& b) {
             const int r = time(a.occurTime, b.occurTime);
             return r != 0 ? r : place(a, b);
         }},
        {"slot and port, without the majors", kColSlotPort, IDC_SEVERITY_MAJOR,
         [&](const Record& a, const Record& b) {
             const int r = text(a.neName, b.neName, sizeof a.neName);
             return r != 0 ? r : ThreeWay(a.entityIndex, b.entityIndex);
         }},
        {"clear time, without the criticals", kHistoryClearTime, IDC_SEVERITY_CRITICAL,
         [&](const Record& a, const Record& b) {
             const int r = time(a.clearTime, b.clearTime);
             return r != 0 ? r : place(a, b);
         }},
        {"acknowledging person", kHistoryAckPerson, 0,
         [&](const Record& a, const Record& b) {
             const int r = text(a.ackUser, b.ackUser, sizeof a.ackUser);
             return r != 0 ? r : place(a, b);
         }},
        {"receive time, without the warnings", kColReceiveTime, IDC_SEVERITY_WARNING,
         [&](const Record& a, const Record& b) {
             const int r = time(a.receiveTime, b.receiveTime);
             return r != 0 ? r : place(a, b);
         }},
    };
    LogIn();
    const CEntityRef ne(1);
    RunList(0, kNeMany, &ne, History(), [&](CAlarmEventDlg& d) {
        TypeRange(d, "1", "5000");
        ASSERT_EQ(d.Stored().size(), 5000u);
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        const int columns = list->GetColumnCount();
        auto cellsOf = [&](int row) {
            std::vector<std::string> cells;
            for (int c = 0; c < columns; ++c)
                cells.push_back(list->GetItemText(row, c));
            return cells;
        };
        // Each record's cells as the page first listed them, its times as
        // the program writes every date.
        std::map<std::size_t, std::vector<std::string>> firstCells;
        for (int r = 0; r < list->GetItemCount(); ++r) {
            const auto j = static_cast<std::size_t>(list->GetItemData(r));
            firstCells[j] = cellsOf(r);
            const AlarmEventRecord& record = d.Stored()[j];
            const std::pair<int, std::uint32_t> times[] = {{kColOccurTime, record.occurTime},
                                                           {kColReceiveTime, record.receiveTime},
                                                           {kHistoryClearTime, record.clearTime},
                                                           {kHistoryAckTime, record.ackTime}};
            for (const auto& [column, time] : times)
                ASSERT_EQ(firstCells[j][static_cast<std::size_t>(column)], FormatDateTime2(time))
                    << "row " << r << " column " << column;
            // The listing names each record's own NE and entity (it names an
            // entity once and reuses the name for the entity's other records).
            ASSERT_EQ(firstCells[j][kColNe], std::string(record.neName)) << "row " << r;
            WithStore([&](CDataStore& store) {
                CNeRecord* owner = store.FindNeByName(record.neName);
                ASSERT_NE(owner, nullptr);
                ASSERT_EQ(firstCells[j][kColSlotPort],
                          store.FormatEntityName(owner, EntityIndexToAddress(record.entityIndex), 0, 0))
                    << "row " << r;
            });
        }
        ASSERT_EQ(firstCells.size(), 5000u) << "every record listed once";
        auto listed = [&] {
            std::vector<std::size_t> out;
            for (int r = 0; r < list->GetItemCount(); ++r) {
                const auto j = static_cast<std::size_t>(list->GetItemData(r));
                EXPECT_EQ(cellsOf(r), firstCells[j]) << "row " << r << " keeps its record's cells";
                out.push_back(j);
            }
            return out;
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            for (int box : kSeverityBoxIds)
                d.CheckDlgButton(box, box == c.hiddenSeverityBox ? 0 : 1);
            d.ApplyFilter();
            std::vector<std::size_t> expected;
            for (const auto& [j, cells] : firstCells)
                if (c.hiddenSeverityBox == 0 ||
                    SeverityBoxOf(ListedSeverity(static_cast<int>(d.Stored()[j].severity))) != c.hiddenSeverityBox)
                    expected.push_back(j);
            std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
                return c.order(d.Stored()[a], d.Stored()[b]) < 0;
            });
            std::vector<std::size_t> reversed(expected.rbegin(), expected.rend());
            ui::test::ClickHeader(*list, c.column);
            const std::vector<std::size_t> once = listed();
            ASSERT_EQ(once.size(), expected.size());
            EXPECT_TRUE(once == expected || once == reversed) << "the rows follow the column's order";
            ui::test::ClickHeader(*list, c.column);
            const std::vector<std::size_t> twice = listed();
            EXPECT_EQ(twice, std::vector<std::size_t>(once.rbegin(), once.rend())) << "a second click reverses it";
            // A filter pass keeps the order of the last sort.
            d.ApplyFilter();
            EXPECT_EQ(listed(), twice);
        }
    });
}

TEST_F(AlarmHistory, AQueryOfOneSeverityLimitsTheBoxesItCanShow)
{
    LogIn();
    AlarmEventCriteria c = History();
    c.severity = 3;
    c.onlyAcknowledged = 1;
    RunList(0, 0, nullptr, c, [](CAlarmEventDlg& d) {
        EXPECT_EQ(std::uint32_t{d.GetQuery().severity}, 3u);
        EXPECT_EQ(std::uint32_t{d.GetQuery().onlyAcknowledged}, 1u);
        for (int id : {IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR, IDC_SEVERITY_WARNING, IDC_SEVERITY_INFO,
                       IDC_ALARM_NACK}) {
            EXPECT_EQ(d.IsDlgButtonChecked(id), 0) << id;
            EXPECT_FALSE(Enabled(d, id)) << id;
        }
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SEVERITY_MINOR), 1);
        // Acknowledged SWDLFAIL records of the three NEs the client knows.
        EXPECT_EQ(Counts(d), (std::vector<std::uint32_t>{0, 0, 181, 0, 0}));
        EXPECT_EQ(RangeOf(d).total, "182") << "one of the unknown NE's";
        EXPECT_NE(d.GetText().find("History Alarm & Event"), std::string::npos) << d.GetText();
    });
}

TEST_F(AlarmHistory, TheNetworksCountOfOneSeveritySetsTheSummary)
{
    LogIn();
    AlarmEventCriteria c;
    c.active = 1;
    c.subtree = 1;
    c.severity = 2;
    // Majors beside the sample's one of CO-A-DSLAM-1: two of CO-A-DSLAM-2,
    // one more of CO-A-DSLAM-1, one of CO-B-DSLAM-1 and two of an NE the
    // server counts and the client cannot list; a minor that no major
    // query counts.
    HoldAlarm(kNeMany, kSlot1Port3, kAdslPort, kLos, 2);
    HoldAlarm(kNeFew, kSlot1 + 1, kAdslPort, kLos, 2);
    HoldAlarm(kNeFew, kSlot1 + 2, kAdslPort, kLos, 2);
    HoldAlarm(kNeSome, 1, kNeModel, kSwdlFail, 2);
    HoldAlarm(kNeSome, 10201, kAdslPort, kLos, 3);
    HoldAlarm(kNeUnknown, 1, kNeModel, kSwdlFail, 2);
    HoldAlarm(kNeUnknown, kSlot1 + 1, kAdslPort, kLos, 2);
    // The client's count of the network's active alarms changes.
    LogOnAfreshNextCase();
    app->SetActiveAlarmCount(2, 0);
    RunList(0, 0, nullptr, c, [](CAlarmEventDlg& d) {
        EXPECT_EQ(RangeOf(d).total, "7");
        EXPECT_EQ(Rows(d), 5u);
        EXPECT_EQ(d.Unplaced(), 2u);
        EXPECT_EQ(std::uint32_t{d.GetQuery().firstEntity}, 1u);
        EXPECT_EQ(std::uint32_t{d.GetQuery().lastEntity}, kWholeNeLast);
        EXPECT_EQ(std::uint32_t{d.GetQuery().activeMode}, 1u);
    });
    EXPECT_EQ(app->GetActiveAlarmCount(2), 7);

    // A count of one NE is no count of the network.
    const CEntityRef ne(1);
    RunList(0, kNeFew, &ne, c, [](CAlarmEventDlg& d) { EXPECT_EQ(RangeOf(d).total, "2"); });
    EXPECT_EQ(app->GetActiveAlarmCount(2), 7);
}

// The server's total counts alarms no row can show: those of an NE the client
// does not hold, and, for one NE's active alarms, those of ports its
// configuration here lacks. A line beside the counts says how many, so that
// the total, the severity counts and the rows can be reconciled.
TEST_F(AlarmHistory, RecordsNoRowCanShowAreCountedBesideTheCounts)
{
    LogIn();
    AlarmEventCriteria c;
    c.active = 1;
    c.subtree = 1;
    const CEntityRef wholeNe(1);
    // The NE's card in the client's store changes.
    LogOnAfreshNextCase();
    {
        // CO-A-DSLAM-1's first card holds 24 ports here, while the server
        // holds alarms of its ports up to 48.
        CNeRecord* ne = app->FindNe(kNeMany);
        ASSERT_NE(ne, nullptr);
        CEntityNode* slot = FindEntityByIndex(ne, kSlot1);
        ASSERT_NE(slot, nullptr);
        slot->SetChildCount(24);
        slot->SetUsedChildCount(24);
    }
    // Alarms of ports 25, 47 and 48 of that card, and two of an NE the
    // client does not know.
    for (std::uint32_t port : {25u, 47u, 48u})
        HoldAlarm(kNeMany, kSlot1 + port, kAdslPort, kLos, 2);
    HoldAlarm(kNeUnknown, 1, kNeModel, kSwdlFail, 3);
    HoldAlarm(kNeUnknown, kSlot1 + 1, kAdslPort, kLos, 2);
    struct Case {
        const char* what;
        std::uint32_t ne;
        int active;
        std::uint32_t unplaced;
    };
    const Case cases[] = {
        // The unknown NE's two alarms; without a context NE an alarm of a
        // port the configuration lacks still has its row.
        {"network", 0, 1, 2},
        // The NE's alarms on ports 25, 47 and 48.
        {"one NE", kNeMany, 1, 3},
        // Its history lists them all.
        {"one NE's history", kNeFew, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.active = k.active;
        RunList(0, k.ne, k.ne != 0 ? &wholeNe : nullptr, c, [&](CAlarmEventDlg& d) {
            EXPECT_EQ(d.Unplaced(), k.unplaced);
            EXPECT_EQ(Rows(d) + k.unplaced, static_cast<std::size_t>(std::stoul(RangeOf(d).total)));
            EXPECT_EQ(d.GetDlgItemText(IDC_COUNT_UNPLACED),
                      k.unplaced == 0 ? ""
                                      : std::to_string(k.unplaced) +
                                            " more not listed: their NE or entity is not known here");
        });
    }
}

TEST_F(AlarmHistory, AnAcknowledgementTurnsTheRowAcknowledged)
{
    LogIn();
    AlarmEventCriteria c;
    c.active = 1;
    c.subtree = 1;
    const CEntityRef ne(1);
    const auto neRecordRow = [](CAlarmEventDlg& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row) {
            const auto j = static_cast<std::size_t>(list->GetItemData(row));
            if (d.Stored()[j].entityIndex == 1 && d.Stored()[j].ackUser[0] == '\0')
                return row;
        }
        return -1;
    };
    router.On(IDD_ALARM_ACK, [](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Type(d, IDC_ACK_COMMENT, "seen"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    router.On(IDD_MESSAGE_BOX, [](ui::Dialog& d) { EXPECT_TRUE(ui::test::Click(d, kYesButton)); });
    // The NE's own alarm beside the sample's port alarm.
    HoldAlarm(kNeMany, 1, kNeModel, kSwdlFail, 3);
    RunList(0, kNeMany, &ne, c, [&](CAlarmEventDlg& d) {
        EXPECT_EQ(RangeOf(d).total, "2");
        const int row = neRecordRow(d);
        ASSERT_GE(row, 0) << "an unacknowledged alarm of the NE itself";
        const auto j = static_cast<std::size_t>(d.Item<ui::ListView>(IDC_LIST)->GetItemData(row));
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, row));
        ASSERT_TRUE(ui::test::Click(d, IDC_ALARM_ACKNOWLEDGE));
        EXPECT_EQ(d.Item<ui::ListView>(IDC_LIST)->GetItemText(row, 11), "admin");
        EXPECT_EQ(d.ClassWords()[j] & CAlarmEventDlg::kClassAcknowledged, CAlarmEventDlg::kClassAcknowledged);
        EXPECT_EQ(d.ClassWords()[j] & CAlarmEventDlg::kClassNotAcknowledged, 0);
        EXPECT_STREQ(d.Stored()[j].ackUser, "admin");
        ASSERT_TRUE(ui::test::Click(d, IDC_ALARM_ACK));
        EXPECT_EQ(d.Item<ui::ListView>(IDC_LIST)->FindItemData(static_cast<std::intptr_t>(j)), -1)
            << "the acknowledged row leaves with ACK unchecked";
        // The server keeps it: asked again, the record comes acknowledged.
        ASSERT_TRUE(ui::test::Click(d, IDC_REFRESH));
        EXPECT_EQ(neRecordRow(d), -1);
    });
    EXPECT_EQ(router.Pending(IDD_ALARM_ACK), 0u);
}

TEST_F(AlarmHistory, ARecordOfAnNeOutsideTheLocationIsGrey)
{
    LogIn();
    SetIniForCase("DIALOG", "INCLSUBNE", "0");
    // North region holds the offices; without sub-locations their NEs lie
    // outside it, though the server answers for the region as a whole.
    for (const std::uint32_t location : {kNorthRegion, kOfficeA}) {
        SCOPED_TRACE(location);
        RunList(location, 0, nullptr, History(), [&](CAlarmEventDlg& d) {
            const bool outside = location == kNorthRegion;
            auto* list = d.Item<ui::ListView>(IDC_LIST);
            ASSERT_GT(list->GetItemCount(), 0);
            EXPECT_EQ(d.GetItemImage(0, IDC_LIST) == kGreyImage, outside);
            const std::vector<std::string> cells = ui::test::ListCells(d, IDC_LIST)[0];
            for (int column = 1; column <= 4; ++column)
                EXPECT_FALSE(cells[static_cast<std::size_t>(column)].empty()) << column;
            for (int column = 6; column <= 9; ++column)
                EXPECT_EQ(cells[static_cast<std::size_t>(column)].empty(), outside) << column;
            ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 0));
            EXPECT_EQ(Enabled(d, IDC_ALARM_DETAIL), !outside);
            EXPECT_EQ(Enabled(d, IDC_ALARM_ACKNOWLEDGE), !outside);
        });
    }
}

// ---- the criteria ---------------------------------------------------------

class AlarmCriteria : public AlarmHistory {
protected:
    // Runs the criteria dialog; act acts while it is open, and what "Query"
    // opened is kept.
    void RunCriteria(std::uint32_t location, std::uint32_t ne, const CEntityRef* entity, int active,
                     const std::function<void(CAlarmEventCriteriaDlg&)>& act)
    {
        router.On(IDD_ALARM_EVENT_CRITERIA, [&](ui::Dialog& d) {
            act(dynamic_cast<CAlarmEventCriteriaDlg&>(d));
            d.EndDialog(ui::IDCANCEL);
        });
        CAlarmEventCriteriaDlg dlg;
        dlg.SetLocationId(static_cast<int>(location));
        dlg.SetNeEntity(static_cast<int>(ne), entity);
        dlg.SetMode(active);
        dlg.DoModal();
    }
    // Presses "Query"; the alarm and event dialog that opens is read and closed.
    bool Query(ui::Dialog& dialog)
    {
        opened = false;
        GuardFailureBoxes();
        if (router.Pending(IDD_ALARM_EVENT) == 0)
            router.On(IDD_ALARM_EVENT, [this](ui::Dialog& d) {
            auto& list = dynamic_cast<CAlarmEventDlg&>(d);
            opened = true;
            query = list.GetQuery();
            this->criteria = list.Criteria();
            d.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::test::Click(dialog, ui::IDOK));
        EXPECT_TRUE(failureBoxes.empty()) << failureBoxes.front();
        return opened;
    }

    bool opened = false;
    AlarmEventQuery query{};
    AlarmEventCriteria criteria;
};

ui::DateTime Now(std::time_t at)
{
    std::tm local{};
    localtime_r(&at, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

TEST_F(AlarmCriteria, HistoryOpensOnTodayAndActiveOnAllTime)
{
    LogIn();
    for (int active : {0, 1}) {
        SCOPED_TRACE(active);
        const std::time_t before = std::time(nullptr);
        RunCriteria(0, 0, nullptr, active, [&](CAlarmEventCriteriaDlg& d) {
            const std::time_t after = std::time(nullptr);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_FROM_ON), active == 0 ? 1 : 0);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_TO_ON), active == 0 ? 1 : 0);
            EXPECT_EQ(Enabled(d, IDC_FROM_DATE), active == 0);
            EXPECT_EQ(Enabled(d, IDC_TO_TIME), active == 0);
            const ui::DateTime today = Now(before);
            const ui::DateTime fromDate = d.Item<ui::DateTimeControl>(IDC_FROM_DATE)->GetTime();
            const ui::DateTime fromTime = d.Item<ui::DateTimeControl>(IDC_FROM_TIME)->GetTime();
            EXPECT_EQ((ui::DateTime{fromDate.year, fromDate.month, fromDate.day}),
                      (ui::DateTime{today.year, today.month, today.day}));
            EXPECT_EQ((std::vector<int>{fromTime.hour, fromTime.minute, fromTime.second}),
                      (std::vector<int>{0, 0, 0}));
            const ui::DateTime toDate = d.Item<ui::DateTimeControl>(IDC_TO_DATE)->GetTime();
            const ui::DateTime toTime = d.Item<ui::DateTimeControl>(IDC_TO_TIME)->GetTime();
            const std::time_t to = LocalCalendarToTime(toDate.year, toDate.month, toDate.day, toTime.hour,
                                                       toTime.minute, toTime.second);
            EXPECT_GE(to, before);
            EXPECT_LE(to, after);
            EXPECT_EQ(d.GetText().rfind(active != 0 ? "Active " : "History ", 0), 0u) << d.GetText();
            // Without an NE every entity combo offers all, and none can change.
            for (int id : {IDC_FILTER_SHELF, IDC_FILTER_SLOT, IDC_FILTER_PORT}) {
                const auto* combo = d.Item<ui::ComboBox>(id);
                ASSERT_EQ(combo->GetCount(), 1) << id;
                EXPECT_EQ(combo->GetLBText(0), " <ALL>");
                EXPECT_FALSE(Enabled(d, id));
            }
            EXPECT_EQ(d.GetDlgItemText(IDC_CRITERIA_NE), " <ALL>");
            ASSERT_TRUE(Query(d));
            EXPECT_EQ(std::uint32_t{query.firstEntity}, 1u) << "the NE level with its subtree covers every entity";
            EXPECT_EQ(std::uint32_t{query.lastEntity}, kWholeNeLast);
            EXPECT_EQ(criteria.subtree, 1);
            EXPECT_EQ(std::uint32_t{query.activeMode}, static_cast<std::uint32_t>(active));
            EXPECT_EQ(criteria.fromTime != 0, active == 0);
        });
    }
}

TEST_F(AlarmCriteria, RefusalsKeepTheDialogOpen)
{
    LogIn();
    RunCriteria(0, 0, nullptr, 0, [&](CAlarmEventCriteriaDlg& d) {
        // To before From counts only with both boxes checked.
        const std::time_t tomorrow = std::time(nullptr) + 86400;
        d.Item<ui::DateTimeControl>(IDC_FROM_DATE)->SetTime(Now(tomorrow));
        EXPECT_FALSE(Query(d));
        EXPECT_EQ(d.GetHintText(), "Start value shouldn't be greater than Stop value");
        for (int id : {IDC_FROM_ON, IDC_TO_ON}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(ui::test::Click(d, id));
            EXPECT_TRUE(Query(d)) << "one open end asks the server";
            EXPECT_EQ(id == IDC_FROM_ON ? criteria.fromTime : criteria.toTime, 0u);
            ASSERT_TRUE(ui::test::Click(d, id));
        }

        // A model asks for at least one of its alarms.
        ASSERT_TRUE(ui::test::Click(d, IDC_TO_ON));
        ASSERT_TRUE(ui::test::Click(d, IDC_CRITERIA_MODEL_ON));
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        ASSERT_GT(list->GetItemCount(), 0);
        EXPECT_FALSE(Query(d));
        EXPECT_EQ(d.GetHintText(), "Please select one item");
        list->SetCheck(0, true);
        const auto bit = static_cast<unsigned>(list->GetItemData(0));
        ASSERT_TRUE(Query(d));
        EXPECT_EQ(std::uint32_t{query.alarmMask}, 1u << bit);
        const auto* model = d.Item<ui::ComboBox>(IDC_CRITERIA_MODEL);
        EXPECT_EQ(std::uint32_t{query.modelType}, model->GetItemData(model->GetCurSel()));

        // The severity radio counts only with its box.
        ASSERT_TRUE(ui::test::Click(d, IDC_SEVERITY_MINOR) == false) << "the radios wait for the box";
        ASSERT_TRUE(ui::test::Click(d, IDC_CRITERIA_SEVERITY_ON));
        ASSERT_TRUE(ui::test::Click(d, IDC_SEVERITY_MINOR));
        ASSERT_TRUE(ui::test::Click(d, IDC_CRITERIA_ONLY_ACK));
        ASSERT_TRUE(Query(d));
        EXPECT_EQ(std::uint32_t{query.severity}, 3u);
        EXPECT_EQ(std::uint32_t{query.onlyAcknowledged}, 1u);
    });
}

TEST_F(AlarmCriteria, ADateTypedIntoAPickerBecomesTheQuerysTime)
{
    LogIn();
    RunCriteria(0, 0, nullptr, 0, [&](CAlarmEventCriteriaDlg& d) {
        auto* from = d.Item<ui::DateTimeControl>(IDC_FROM_DATE);
        struct Case {
            const char* typed;
            ui::DateTime date; // year, month and day the picker shows afterwards
        };
        const Case cases[] = {
            {"2026/12/1", {2026, 12, 1}},
            {"2026/02/30", {2026, 12, 1}}, // no such day: the date stays
            {"26.11.3", {2026, 11, 3}},
            {"last week", {2026, 11, 3}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            ui::test::TypeDate(*from, c.typed, ui::test::TypingEnd::FocusLeaves);
            const ui::DateTime shown = from->GetTime();
            EXPECT_EQ((ui::DateTime{shown.year, shown.month, shown.day}), c.date);
        }
        // The time of day comes from the From time picker (00:00:00 on opening).
        ASSERT_TRUE(Query(d));
        EXPECT_EQ(criteria.fromTime, static_cast<std::uint32_t>(LocalCalendarToTime(2026, 11, 3, 0, 0, 0)));
    });
}

TEST_F(AlarmCriteria, TheEntityCombosShapeTheQuerysRange)
{
    // The log-on reads the definitions this case changes.
    LogOnAfreshNow();
    LogOnAfreshNextCase();
    // The larger shelf belongs to the larger NE's family alone.
    const std::string models = dir.File("EntConf/EntInfo.dat");
    std::string text = test::ReadFile(models);
    const std::string shelf = "VENDORTYPE=40\n";
    ASSERT_NE(text.find(shelf), std::string::npos);
    text.replace(text.find(shelf), shelf.size(), shelf + "NEVENDORTYPE=4\n");
    test::WriteFile(models, text);
    LogIn();
    const CEntityRef ne(1);
    RunCriteria(0, kNeMany, &ne, 0, [&](CAlarmEventCriteriaDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_CRITERIA_NE), "CO-A-DSLAM-1");
        EXPECT_EQ(d.GetDlgItemText(IDC_SELECTED_LOCATION), "Central office A");
        auto* shelf = d.Item<ui::ComboBox>(IDC_FILTER_SHELF);
        ASSERT_EQ(shelf->GetCount(), 2) << "\" <none>\" and the one shelf";
        ASSERT_TRUE(ui::test::Click(d, IDC_CRITERIA_MODEL_ON));
        EXPECT_TRUE(ui::test::SaveWindowPng(d, test::PicturePath("fault_pm-alarm-event-criteria.png")));
        ASSERT_TRUE(ui::test::Click(d, IDC_CRITERIA_MODEL_ON));
        // The models of the NE's family and those of no family.
        const auto* models = d.Item<ui::ComboBox>(IDC_CRITERIA_MODEL);
        std::vector<std::string> names;
        for (int i = 0; i < models->GetCount(); ++i)
            names.push_back(models->GetLBText(i));
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "DSL-2000") << "the NE models come first";
        EXPECT_NE(std::find(names.begin(), names.end(), "SH-2000"), names.end());
        EXPECT_EQ(std::find(names.begin(), names.end(), "SH-4000"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "ADSL-PORT"), names.end());

        struct Pick {
            const char* what;
            int shelf, slot, port;   // item indexes; -1 leaves the combo as it is
            std::uint32_t first, last;
        };
        // Slot combo: " <none>", slots 1..6, " <ALL>"; port combo likewise.
        const Pick picks[] = {
            {"the one shelf with every slot is the whole NE", 1, -1, -1, 1, kWholeNeLast},
            {"a slot with every port", 1, 1, -1, kSlot1, kSlot1 + 48},
            {"one port", 1, 1, 3, kSlot1Port3, kSlot1Port3},
            {"a slot alone", 1, 1, 0, kSlot1, kSlot1},
            {"no shelf is the NE alone", 0, -1, -1, 1, 1},
        };
        for (const Pick& p : picks) {
            SCOPED_TRACE(p.what);
            ASSERT_TRUE(ui::test::Choose(d, IDC_FILTER_SHELF, p.shelf));
            if (p.slot >= 0) {
                ASSERT_TRUE(ui::test::Choose(d, IDC_FILTER_SLOT, p.slot));
            }
            if (p.port >= 0) {
                ASSERT_TRUE(ui::test::Choose(d, IDC_FILTER_PORT, p.port));
            }
            ASSERT_TRUE(Query(d));
            EXPECT_EQ(std::uint32_t{query.firstEntity}, p.first);
            EXPECT_EQ(std::uint32_t{query.lastEntity}, p.last);
        }
    });
}

TEST_F(AlarmCriteria, TheLocationCommandsOpenTheCriteria)
{
    // The NEs are changed by hand below, and every answer of the server on
    // an NE writes it as the server has it, over such a change. An earlier
    // case on a shared client may have given up on requests (a list closed
    // before its answer came), whose answers are still handed on when they
    // come: this case has a client of its own. Selecting an NE asks for its
    // alarms too. The server answers a client in order: once a request of
    // this case is answered, what was asked before it has been handed on.
    LogOnAfreshNow();
    LogIn();
    const auto earlierRequestsAnswered = [&](const char* after) {
        std::uint8_t one = 0;
        EmsMsg msg{};
        (void)BuildEmsMsg(&msg, kEmsQuery, kTableUsers, 1, &one, 0);
        EmsMsg* reply = nullptr;
        const auto wait = static_cast<std::int32_t>(test::kFunctionWaitMs);
        ASSERT_EQ(app->GetCommDriver()->RequestEmsMsg(test::Pass(), &msg, &reply, 0, wait, 0), 0)
            << "a request answered after every one sent " << after;
    };
    earlierRequestsAnswered("at the log-on");
    // The NE's store record changed for a case, and put back after it.
    const auto changeNe = [&](std::uint32_t neId, const std::function<void(CNeRecord&)>& change) {
        ASSERT_EQ(app->LockData(1000), 1);
        CNeRecord* ne = app->FindNe(neId);
        if (ne != nullptr)
            change(*ne);
        app->UnlockData();
        ASSERT_NE(ne, nullptr);
    };
    const auto readNe = [&](std::uint32_t neId, const std::function<void(const CNeRecord&)>& read) {
        ASSERT_EQ(app->LockData(1000), 1);
        if (const CNeRecord* ne = app->FindNe(neId))
            read(*ne);
        app->UnlockData();
    };
    const auto inService = [&](std::uint32_t neId) {
        int in = -1;
        readNe(neId, [&](const CNeRecord& ne) { in = ne.root.IsInService(); });
        return in;
    };
    // An NE's service is the server's to tell: the client takes the NE out
    // of service when the server reports the NE-level alarm with the loss
    // bit, and each later word of the server on the NE (its state, its
    // alarms) says it again. So the NE is taken out through the server,
    // which keeps saying so: the last command of the case, and the next
    // case logs on afresh.
    const auto reportNeLost = [&](std::uint32_t neId) {
        LogOnAfreshNextCase();
        ASSERT_EQ(server->Control("notify-alarm " + std::to_string(neId) + " 1 1"), "ok");
        ASSERT_TRUE(RunUntil([&] { return inService(neId) == 0; }, test::kFunctionWait,
                             "the NE out of service in the client's store"));
    };
    struct Command {
        const char* what;
        int id;
        std::uint32_t selectedNe;
        std::function<void(CNeRecord&)> unhealthy; // applied, then undone; none: as in the sample
        bool lost;                                 // the server reports the NE lost (the last command)
        int mode;
        int ne; // what the criteria get
    };
    const auto none = std::function<void(CNeRecord&)>{};
    const Command commands[] = {
        {"location active alarms, a healthy NE", ID_LOCATION_ACTIVE_ALARM, kNeFew, none, false,
         CAlarmEventCriteriaDlg::kActive, static_cast<int>(kNeFew)},
        // Only an NE whose alarms can be asked for goes with the location.
        {"location active alarms, the NE of state 1", ID_LOCATION_ACTIVE_ALARM, kNeFew,
         [](CNeRecord& ne) { ne.state = 1; }, false, CAlarmEventCriteriaDlg::kActive, 0},
        {"location active alarms, the NE not of its planned model", ID_LOCATION_ACTIVE_ALARM, kNeFew,
         [](CNeRecord& ne) { ne.root.SetProvisionedType(ne.root.GetDetectedType() + 1); }, // another model
         false, CAlarmEventCriteriaDlg::kActive, 0},
        {"location history", ID_LOCATION_HISTORY_ALARM, kNeFew, none, false, CAlarmEventCriteriaDlg::kHistory,
         static_cast<int>(kNeFew)},
        {"NE history", ID_NE_HISTORY_ALARM, kNeMany, none, false, CAlarmEventCriteriaDlg::kHistory,
         static_cast<int>(kNeMany)},
        {"location active alarms, the NE out of service", ID_LOCATION_ACTIVE_ALARM, kNeFew, none, true,
         CAlarmEventCriteriaDlg::kActive, 0},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        // Selecting a new NE asks for its alarms and boards once the frame
        // handles its posted message: sent and answered before the NE is
        // changed by hand.
        frame->SetSelectedNe(c.selectedNe, nullptr);
        test::Pump(0);
        earlierRequestsAnswered("on selecting the NE");
        int savedState = 0;
        std::uint32_t savedPlanned = 0;
        readNe(c.selectedNe, [&](const CNeRecord& n) {
            savedState = n.state;
            savedPlanned = n.root.GetProvisionedTypeRaw();
        });
        if (c.unhealthy)
            changeNe(c.selectedNe, c.unhealthy);
        if (c.lost) {
            ASSERT_EQ(inService(c.selectedNe), 1) << "the sample's NE is in service";
            reportNeLost(c.selectedNe);
        }
        // The views select what they show as they refresh, which pumping
        // lets them do: the command acts on the NE of the case.
        frame->SetSelectedNe(c.selectedNe, nullptr);
        int mode = -1;
        int ne = -1;
        router.On(IDD_ALARM_EVENT_CRITERIA, [&](ui::Dialog& d) {
            auto& criteria = dynamic_cast<CAlarmEventCriteriaDlg&>(d);
            mode = criteria.GetMode();
            ne = criteria.GetNeId();
            d.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(frame->SendCommand(c.id, ui::CMD_MENU));
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(ne, c.ne);
        // Put back as it was, not changed again: an answer asked for by the
        // selection above may already have put the server's values back.
        if (c.unhealthy)
            changeNe(c.selectedNe, [&](CNeRecord& n) {
                n.state = savedState;
                n.root.SetProvisionedType(savedPlanned);
            });
    }
}

} // namespace
} // namespace ovram
