// A header click on a 5,000-row list whose rows are keys of records in the
// data store, sorted through the list base as the active alarm list sorts:
// a severity by its rank, a note and a name without regard to case, times
// as signed numbers. Each row's facts are copied out of the store under the
// data lock, as the dialog copies its entities' facts.
//
//   BM_KeyedSort5000/per_comparison  both rows' records looked up (lock,
//                                    find, copy) at every comparison, the
//                                    way the keyed sort used to compare
//   BM_KeyedSort5000/snapshot        KeyedRecordColumns: every row's record
//                                    read once per sort, under one lock
//
// Each iteration clicks the next column (both directions in turn); the
// time is one sort's. Counter: lookups per sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DataStore.h"
#include "core/NeRecord.h"
#include "kit/ListPresentation.h"
#include "kit/ListRecords.h"
#include "core/StoreLock.h"
#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "platform/Window.h"

namespace {

using namespace ovram;
using Clock = std::chrono::steady_clock;

constexpr int kDialogId = 9510, kListId = 9511;
constexpr int kRows = 5000;

constexpr const char* kTemplate = R"(
DIALOG 9510 600 300 "Keyed"
  LIST 9511 "" 0 0 600 300
END
)";

class Page : public ui::Dialog {
public:
    Page() : ui::Dialog(kDialogId) {}
};

// What a row sorts by, as the active alarm list's entity facts.
struct Facts {
    int severity = 0;
    std::string note;
    std::uint32_t occurTime = 0;
    std::string ackUser;
    std::uint32_t ackTime = 0;
};

// The least severe first: none, info, warning, minor, major, critical.
const std::vector<int> kRanks = {0, 5, 4, 3, 2, 1};

std::vector<ListColumn<Facts>> FactColumns()
{
    const auto signedTime = [](std::uint32_t Facts::*member) {
        return KeyColumn<Facts>([member](const Facts& f) { return static_cast<std::int32_t>(f.*member); });
    };
    return {RankColumn(&Facts::severity, kRanks), CaselessColumn(&Facts::note), signedTime(&Facts::occurTime),
            CaselessColumn(&Facts::ackUser), signedTime(&Facts::ackTime)};
}

struct Network {
    Network()
    {
        for (int n = 1; n <= kRows; ++n) {
            const std::uint8_t ip[4] = {10, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n), 1};
            const std::string name = (n % 2 != 0 ? "CO-" : "co-") + std::to_string((n * 7919) % kRows);
            CNeRecord record(static_cast<std::uint32_t>(n), 0, ip, 161, name.c_str(), "public", 2, 2, nullptr);
            (void)store.AddNe(&record);
            CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(n));
            ne->neSeverity = n % 6;
            ne->generation = static_cast<std::uint32_t>((n * 104729) % 100000) - 50000u;
            ne->snmpVersion = n % 3;
            std::snprintf(ne->community, sizeof ne->community, "%s", n % 3 == 0 ? "Manager" : "operator");
        }
    }

    std::optional<Facts> Read(std::intptr_t id)
    {
        const CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(id));
        if (ne == nullptr)
            return std::nullopt;
        return Facts{ne->neSeverity, ne->name, ne->generation, ne->community, static_cast<std::uint32_t>(ne->snmpVersion)};
    }

    CDataStore store;
    long long lookups = 0;
};

// The keyed sort as it compared before: two lookups under the lock and two
// copies at every comparison.
BoundListColumns PerComparison(Network& net)
{
    auto columns = std::make_shared<std::vector<ListColumn<Facts>>>(FactColumns());
    BoundListColumns b;
    b.compare = [&net, columns](std::size_t a, std::size_t b2, int column) {
        const auto find = [&net](std::intptr_t id) {
            ++net.lookups;
            CStoreLock lock(net.store);
            return lock ? net.Read(id) : std::nullopt;
        };
        const std::optional<Facts> x = find(static_cast<std::intptr_t>(a));
        const std::optional<Facts> y = find(static_cast<std::intptr_t>(b2));
        if (!x || !y)
            return x.has_value() == y.has_value() ? 0 : x.has_value() ? 1 : -1;
        return (*columns)[static_cast<std::size_t>(column)].compare(*x, *y);
    };
    return b;
}

BoundListColumns Snapshot(Network& net)
{
    return KeyedRecordColumns<Facts>(
        [&net](const std::vector<std::intptr_t>& ids) {
            std::vector<std::optional<Facts>> facts(ids.size());
            CStoreLock lock(net.store);
            if (!lock)
                return facts;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                ++net.lookups;
                facts[i] = net.Read(ids[i]);
            }
            return facts;
        },
        FactColumns());
}

void BM_KeyedSort5000(benchmark::State& state, BoundListColumns (*order)(Network&))
{
    Network net;
    Page page;
    (void)page.Create();
    auto* list = page.Item<ui::ListView>(kListId);
    for (int c = 0; c < 5; ++c)
        (void)list->InsertColumn(c, "Column " + std::to_string(c), ui::ListView::kLeft, 90);
    for (int n = 1; n <= kRows; ++n) {
        const int row = list->InsertItem(list->GetItemCount(), std::to_string(n));
        (void)list->SetItemData(row, n);
    }
    CListPresentation presentation(page, CListPresentation::Owner::Dialog);
    presentation.SortRecordsBy(kListId, order(net));
    long long sorts = 0;
    net.lookups = 0;
    int click = 0;
    for (auto _ : state) {
        const int column = (click / 2) % 5;
        const auto start = Clock::now();
        presentation.SortList(column, click % 2 == 0 ? 1 : 2, kListId);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        ++sorts;
        ++click;
    }
    state.counters["lookups_per_sort"] = static_cast<double>(net.lookups) / static_cast<double>(std::max(1LL, sorts));
    page.DestroyWindow();
}

BENCHMARK_CAPTURE(BM_KeyedSort5000, per_comparison, &PerComparison)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeyedSort5000, snapshot, &Snapshot)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    (void)::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!ui::Resources().Parse(kTemplate))
        return 1;
    ui::InitGui();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
