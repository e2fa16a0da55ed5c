// The three lists the server serves a page at a time (the alarm and event
// history, the subscriber register, the operation log), driven the same way
// against the server simulator: the first page, the walk to the last and
// partial page, each page change reading its page, an empty answer, and the
// spin moving within the server's count without reading.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "fault_pm/AlarmEventDlg.h"
#include "platform/TestDriver.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Subscriber.h"
#include "res/ids/Users.h"
#include "server/users/OperationLogDlgs.h"
#include "tests/app/ClientFixture.h"
#include "tests/app/PageRange.h"
#include "xdsl/SubscriberDlgs.h"

namespace ovram {
namespace {

// The history's records of CO-B-DSLAM-1 are numbered after the 6012 of the
// other two NEs (tools/server_sim/TablesAlarmHistory.cpp).
constexpr std::int64_t kAlarmsOfNe3 = 250;
constexpr std::int64_t kAlarmNumberBefore = 6012;
constexpr std::int64_t kSubscribers = 2500;
// Every other generated operation-log entry is the viewer's.
constexpr int kLogEntries = 12000;
constexpr std::int64_t kViewerEntries = kLogEntries / 2;
// "No." of the alarm and log lists, the ID of the subscriber list.
constexpr int kNumberColumn = 0;
constexpr int kSubscriberIdColumn = kSubColId;
// A bound on the page walk, far beyond any list here.
constexpr int kMostSteps = 100;

using test::Range;
using test::RangeOf;
Range RangeOf(std::int64_t first, std::int64_t last, std::int64_t total)
{
    return {std::to_string(first), std::to_string(last), std::to_string(total)};
}
bool Enabled(const ui::Dialog& d, int id) { return d.GetDlgItem(id)->IsEnabled(); }
std::vector<std::vector<std::string>> Cells(const ui::Dialog& d) { return ui::test::ListCells(d, IDC_LIST); }
std::set<std::string> ColumnTexts(const ui::Dialog& d, int column)
{
    std::set<std::string> texts;
    for (const auto& row : Cells(d))
        if (row.size() > static_cast<std::size_t>(column))
            texts.insert(row[static_cast<std::size_t>(column)]);
    return texts;
}

// One paged list: how it opens (empty: with criteria nothing matches), what
// the server counts, the page size the walk types, and the text its list
// shows for the record at a position of the answer (null: not known here).
struct PagedList {
    const char* name;
    int templateId;
    std::int64_t total;
    std::int64_t pageSize;
    int column;
    std::function<std::string(std::int64_t position)> cellOf;
    std::function<void(bool empty)> open;
};

class PagedLists : public test::ClientFixture {
protected:
    void SetUp() override
    {
        test::ClientFixture::SetUp();
        StartServerWith("subscribers ne=2 count=2500 port=101 prefix=G-\n");
        LogIn("admin", "admin");
        ASSERT_EQ(server->Control("userlog-fill " + std::to_string(kLogEntries)), "ok");
    }

    std::vector<PagedList> Lists()
    {
        return {
            {"alarm and event history", IDD_ALARM_EVENT, kAlarmsOfNe3, 100, kNumberColumn,
             [](std::int64_t p) { return std::to_string(kAlarmNumberBefore + p); },
             [](bool empty) {
                 CAlarmEventDlg dlg;
                 const CEntityRef ne(1);
                 dlg.SetNeEntity(3, &ne);
                 dlg.Criteria().subtree = 1;
                 // No record occurs this late.
                 if (empty)
                     dlg.Criteria().fromTime = 0xFFFFFF00u;
                 dlg.DoModal();
             }},
            {"subscriber register", IDD_SUBSCRIBER_LIST, kSubscribers, 1000, kSubscriberIdColumn,
             [](std::int64_t p) {
                 char id[16];
                 std::snprintf(id, sizeof id, "G-%05lld", static_cast<long long>(p));
                 return std::string(id);
             },
             [](bool empty) {
                 CSubscriberListDlg dlg;
                 dlg.SetNeEntity(2);
                 dlg.SetFilters({empty ? "nobody" : "", false, "", false}, 0);
                 dlg.DoModal();
             }},
            {"operation log", IDD_USER_OPERATION_LOG_LIST, kViewerEntries, 700, kNumberColumn, nullptr,
             [](bool empty) {
                 CUserOperationLogListDlg dlg;
                 dlg.SetUserName(empty ? "nobody" : "viewer");
                 dlg.DoModal();
             }},
        };
    }
};

TEST_F(PagedLists, FirstPageLastPartialPageEachPageReadAndAnEmptyAnswer)
{
    for (const PagedList& list : Lists()) {
        SCOPED_TRACE(list.name);
        const auto expectPage = [&](const ui::Dialog& d, std::int64_t first, std::int64_t last) {
            EXPECT_EQ(RangeOf(d), RangeOf(first, last, list.total));
            EXPECT_EQ(static_cast<std::int64_t>(Cells(d).size()), last - first + 1) << "the page's records listed";
            if (list.cellOf) {
                const std::set<std::string> shown = ColumnTexts(d, list.column);
                EXPECT_TRUE(shown.count(list.cellOf(first))) << "record " << first << " is listed";
                EXPECT_TRUE(shown.count(list.cellOf(last))) << "record " << last << " is listed";
            }
        };

        router.On(list.templateId, [&](ui::Dialog& d) {
            // The first page: 1..1000 cut to the server's count.
            expectPage(d, 1, std::min<std::int64_t>(1000, list.total));
            EXPECT_FALSE(Enabled(d, IDC_PAGE_FIRST));
            EXPECT_FALSE(Enabled(d, IDC_PAGE_PREV));

            // A typed page size, then ">|" page by page to the end.
            EXPECT_TRUE(ui::test::Type(d, IDC_RANGE_FIRST, "1"));
            EXPECT_TRUE(ui::test::Type(d, IDC_RANGE_LAST, std::to_string(list.pageSize)));
            ASSERT_TRUE(ui::test::Click(d, IDC_REFRESH));
            expectPage(d, 1, list.pageSize);
            std::int64_t first = 1;
            std::set<std::string> before = ColumnTexts(d, list.column);
            for (int step = 0; step < kMostSteps && Enabled(d, IDC_PAGE_NEXT); ++step) {
                ASSERT_TRUE(ui::test::Click(d, IDC_PAGE_NEXT));
                first += list.pageSize;
                expectPage(d, first, std::min(first + list.pageSize - 1, list.total));
                const std::set<std::string> now = ColumnTexts(d, list.column);
                EXPECT_TRUE(std::none_of(now.begin(), now.end(), [&](const std::string& t) { return before.count(t); }))
                    << "page " << first << " read its own records";
                before = now;
            }
            // The last page is partial and ends the walk.
            ASSERT_EQ(RangeOf(d).last, std::to_string(list.total));
            ASSERT_NE(list.total % list.pageSize, 0) << "the case needs a partial last page";
            EXPECT_EQ(first, list.total - list.total % list.pageSize + 1);
            EXPECT_FALSE(Enabled(d, IDC_PAGE_NEXT));
            EXPECT_FALSE(Enabled(d, IDC_PAGE_TAIL));
            EXPECT_TRUE(Enabled(d, IDC_PAGE_PREV));
            EXPECT_TRUE(Enabled(d, IDC_RANGE_SPIN));

            // The spin wraps within the count and reads nothing: the rows stay those of the last page.
            const std::int64_t partial = list.total - first + 1;
            ui::test::Step(*d.Item<ui::SpinControl>(IDC_RANGE_SPIN), 1);
            EXPECT_EQ(RangeOf(d), RangeOf(1, partial, list.total)) << "past the end the spin starts again";
            EXPECT_EQ(static_cast<std::int64_t>(Cells(d).size()), partial) << "the spin sends nothing";
            ui::test::Step(*d.Item<ui::SpinControl>(IDC_RANGE_SPIN), -1);
            EXPECT_EQ(RangeOf(d), RangeOf(list.total - partial + 1, list.total, list.total))
                << "back past the start the spin goes to the end";

            // "<<" reads the first page of the same size.
            ASSERT_TRUE(ui::test::Click(d, IDC_PAGE_FIRST));
            expectPage(d, 1, partial);
            d.EndDialog(ui::IDCANCEL);
        });
        list.open(false);
        EXPECT_EQ(router.Pending(list.templateId), 0u) << "the list opened";

        // Nothing matches: 0..0 of 0, nothing listed, nothing to move.
        router.On(list.templateId, [&](ui::Dialog& d) {
            EXPECT_EQ(RangeOf(d), RangeOf(0, 0, 0));
            EXPECT_TRUE(Cells(d).empty());
            for (const int id : {IDC_PAGE_FIRST, IDC_PAGE_PREV, IDC_PAGE_NEXT, IDC_PAGE_TAIL, IDC_RANGE_SPIN})
                EXPECT_FALSE(Enabled(d, id)) << id;
            EXPECT_TRUE(Enabled(d, IDC_REFRESH));
            d.EndDialog(ui::IDCANCEL);
        });
        list.open(true);
        EXPECT_EQ(router.Pending(list.templateId), 0u) << "the empty list opened";
    }
}

} // namespace
} // namespace ovram
