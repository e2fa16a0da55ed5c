// The platform's report list at the sizes the alarm lists reach, in a shown
// window whose events (layout, painting) are handled as the running client
// handles them between refreshes.
//
//   BM_AddRowOnTop/<rows>/<at once>  the trap log's way: each row goes in
//                          on top with its item data, picture and ten texts
//                          (each set alone, or at once: all but the first in
//                          one SetItemTexts, as the alarm lists write); the events
//                          are handled after every 100 rows (a refresh's
//                          worth at 500 notifications/s). Counters: the
//                          time to add a row (us_per_row, and the thread's
//                          CPU time of it, cpu_us_per_row) and the time of
//                          each refresh's layout and painting (refresh_ms).
//   BM_ReplaceSorted/<rows> the trap log sorted by another column than the
//                          number: the list is full (<rows> rows, sorted so
//                          that their ages are scattered), and each new row
//                          replaces the oldest, found by its item data
//                          wherever the sort put it, and goes in on top.
//                          Counters: us_per_row, as above, and of it
//                          find_us (the oldest found), remove_us (found and
//                          taken out) and insert_us (the new row put in);
//                          refresh_ms, as above (the view's rows stay where
//                          they were, so it need not lay them out again);
//                          first_find_ms the list's first search by item
//                          data, which indexes every row once, before the
//                          rows are timed.
//   BM_List5000            a 5,000-row page appended with its texts, then
//                          the events (an alarm history's Refresh)
//   BM_Sort5000            one sort of those rows by item data, then the events
//   BM_Relist5000          all rows deleted and 4,000 of them listed again,
//                          then the events (a display-filter pass)
//
// The alarm lists want a row added in
// under 3 us, and a 5,000-row page listed, sorted or filtered in under 30 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "tests/bench/ThreadCpu.h"

namespace {

using namespace ovram;
using namespace ovram::ui;
using Clock = std::chrono::steady_clock;

constexpr int kDialogId = 9500, kListId = 9501;
constexpr int kColumns = 10;

constexpr const char* kTemplate = R"(
DIALOG 9500 600 300 "Lists"
  LIST 9501 "" 0 0 600 300
END
)";

class Page : public Dialog {
public:
    Page() : Dialog(kDialogId) {}
};

// A shown page with the trap log's columns and no rows.
struct ShownList {
    ShownList()
    {
        (void)page.Create();
        page.Show(true);
        list = page.Item<ListView>(kListId);
        for (int c = 0; c < kColumns; ++c)
            (void)list->InsertColumn(c, "Column " + std::to_string(c), c == 4 ? ListView::kRight : ListView::kLeft, 90);
        ProcessEvents(0);
    }
    ~ShownList() { page.DestroyWindow(); }

    // The same texts as WriteRow, written as the alarm lists now write
    // them: the cells after the first in one step.
    void WriteRowAtOnce(int row, int n)
    {
        (void)list->SetItemData(row, n);
        const std::string port = "Slot 1 Port " + std::to_string(n % 48 + 1);
        const std::string date = "2026-12-15 12:00:" + std::to_string(10 + n % 50);
        const std::string_view texts[] = {"Major",     "Central Office A", "CO-A-DSLAM-1",   port, "1",
                                          "ADSL port", "Alarm",            "Loss of signal", date};
        (void)list->SetItemTexts(row, 1, texts);
    }

    // Texts as long as the trap log's: numbers, names, dates.
    void WriteRow(int row, int n)
    {
        (void)list->SetItemData(row, n);
        (void)list->SetItemText(row, 1, "Major");
        (void)list->SetItemText(row, 2, "Central Office A");
        (void)list->SetItemText(row, 3, "CO-A-DSLAM-1");
        (void)list->SetItemText(row, 4, "Slot 1 Port " + std::to_string(n % 48 + 1));
        (void)list->SetItemText(row, 5, "1");
        (void)list->SetItemText(row, 6, "ADSL port");
        (void)list->SetItemText(row, 7, "Alarm");
        (void)list->SetItemText(row, 8, "Loss of signal");
        (void)list->SetItemText(row, 9, "2026-12-15 12:00:" + std::to_string(10 + n % 50));
    }

    Page page;
    ListView* list = nullptr;
};

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }


void BM_AddRowOnTop(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool atOnce = state.range(1) != 0;
    double adding = 0, refreshing = 0, addingCpu = 0;
    std::int64_t added = 0, refreshes = 0;
    for (auto _ : state) {
        ShownList shown;
        // The clocks are read once a refresh's worth of rows: read for every
        // row (a system call each for the thread's CPU time) they cost more
        // than adding the row.
        auto start = Clock::now();
        double cpu = bench::ThreadCpuSeconds();
        for (int n = 0; n < rows; ++n) {
            const int row = shown.list->InsertItem(0, std::to_string(n + 1), n % 5);
            if (atOnce)
                shown.WriteRowAtOnce(row, n);
            else
                shown.WriteRow(row, n);
            if (n % 100 == 99 || n + 1 == rows) {
                addingCpu += bench::ThreadCpuSeconds() - cpu;
                adding += Seconds(start);
                const auto refresh = Clock::now();
                ProcessEvents(0);
                refreshing += Seconds(refresh);
                ++refreshes;
                start = Clock::now();
                cpu = bench::ThreadCpuSeconds();
            }
        }
        added += rows;
    }
    state.counters["us_per_row"] = adding * 1e6 / static_cast<double>(added);
    state.counters["cpu_us_per_row"] = addingCpu * 1e6 / static_cast<double>(added);
    state.counters["refresh_ms"] = refreshing * 1e3 / static_cast<double>(std::max<std::int64_t>(1, refreshes));
    state.SetIterationTime((adding + refreshing) / static_cast<double>(state.iterations()));
}

void Fill(ShownList& shown, int rows)
{
    for (int n = 0; n < rows; ++n) {
        const int row = shown.list->InsertItem(shown.list->GetItemCount(), std::to_string(n + 1), n % 5);
        shown.WriteRow(row, (n * 7919) % rows);
    }
}

void BM_ReplaceSorted(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    constexpr int kNew = 2000;
    double adding = 0, removing = 0, inserting = 0, finding = 0, firstFind = 0, refreshing = 0;
    std::int64_t added = 0, refreshes = 0;
    for (auto _ : state) {
        ShownList shown;
        // Ages 0..rows-1, in an order no age follows from its neighbours'.
        for (int n = 0; n < rows; ++n) {
            const int row = shown.list->InsertItem(0, std::to_string(n + 1), n % 5);
            shown.WriteRow(row, n);
        }
        shown.list->SortItems([rows](std::intptr_t a, std::intptr_t b) {
            const auto ka = (a * 7919) % rows, kb = (b * 7919) % rows;
            return ka < kb ? -1 : ka > kb ? 1 : 0;
        });
        ProcessEvents(0);
        // The list's first search by item data indexes every row, once in
        // its life; counted apart from the rows that follow.
        const auto indexing = Clock::now();
        (void)shown.list->FindItemData(-1);
        firstFind += Seconds(indexing);
        auto start = Clock::now();
        for (int n = rows; n < rows + kNew; ++n) {
            const auto t0 = Clock::now();
            const int oldest = shown.list->FindItemData(n - rows);
            const auto tf = Clock::now();
            (void)shown.list->DeleteItem(oldest);
            const auto t1 = Clock::now();
            finding += std::chrono::duration<double>(tf - t0).count();
            const int row = shown.list->InsertItem(0, std::to_string(n + 1), n % 5);
            const auto t2 = Clock::now();
            shown.WriteRow(row, n);
            removing += std::chrono::duration<double>(t1 - t0).count();
            inserting += std::chrono::duration<double>(t2 - t1).count();
            if (n % 100 == 99) {
                adding += Seconds(start);
                const auto refresh = Clock::now();
                ProcessEvents(0);
                refreshing += Seconds(refresh);
                ++refreshes;
                start = Clock::now();
            }
        }
        adding += Seconds(start);
        added += kNew;
    }
    state.counters["us_per_row"] = adding * 1e6 / static_cast<double>(added);
    // Where a row's time goes: the oldest found and taken out, the new row
    // put in, and (the rest) its texts written.
    state.counters["remove_us"] = removing * 1e6 / static_cast<double>(added);
    state.counters["insert_us"] = inserting * 1e6 / static_cast<double>(added);
    state.counters["find_us"] = finding * 1e6 / static_cast<double>(added);
    state.counters["first_find_ms"] = firstFind * 1e3 / static_cast<double>(state.iterations());
    state.counters["refresh_ms"] = refreshing * 1e3 / static_cast<double>(std::max<std::int64_t>(1, refreshes));
    state.SetIterationTime(adding / static_cast<double>(state.iterations()));
}

void BM_List5000(benchmark::State& state)
{
    for (auto _ : state) {
        ShownList shown;
        const auto start = Clock::now();
        Fill(shown, 5000);
        ProcessEvents(0);
        state.SetIterationTime(Seconds(start));
    }
}

void BM_Sort5000(benchmark::State& state)
{
    ShownList shown;
    Fill(shown, 5000);
    shown.list->SelectItem(2500);
    ProcessEvents(0);
    bool up = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        shown.list->SortItems([up](std::intptr_t a, std::intptr_t b) {
            return up ? (a < b ? -1 : a > b ? 1 : 0) : (a > b ? -1 : a < b ? 1 : 0);
        });
        ProcessEvents(0);
        state.SetIterationTime(Seconds(start));
        up = !up;
    }
}

void BM_Relist5000(benchmark::State& state)
{
    ShownList shown;
    Fill(shown, 5000);
    ProcessEvents(0);
    for (auto _ : state) {
        const auto start = Clock::now();
        shown.list->DeleteAllItems();
        Fill(shown, 4000);
        ProcessEvents(0);
        state.SetIterationTime(Seconds(start));
    }
}

BENCHMARK(BM_AddRowOnTop)
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceSorted)->Arg(2000)->Arg(20000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List5000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort5000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Relist5000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Headless, as the tests run; the offscreen windows still lay out and paint.
    (void)::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!Resources().Parse(kTemplate))
        return 1;
    InitGui();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
