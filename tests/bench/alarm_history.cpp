// The alarm and event dialog over a full page: the client logged on to the
// server simulator (in this process, on loopback) asks for CO-A-DSLAM-1's
// records 1..5000 of its history, names and places them and lists them; then
// one display-filter pass lists the page again without the major rows.
//
//   BM_LoadNameAndList5000   Refresh with the range 1..5000: request, reply,
//                            naming and listing
//   BM_FilterPass5000        one pass of the display filters over the page
//   BM_SortByHeader5000      a click on the occurrence time's header (the
//                            page sorted by it, one way and then the other)
//
// Times are of the dialog's own work, taken around the one call each; the
// counter ui_thread_ms is the CPU time of the user-interface thread within
// them (the load's wall time also holds the simulator's reply).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "fault_pm/AlarmEventDlg.h"
#include "platform/TestDriver.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "tests/bench/LoggedOnClient.h"

namespace {

using namespace ovram;

constexpr std::uint32_t kNeMany = 1; // CO-A-DSLAM-1: 6000 records in the simulator

class Client : public bench::LoggedOnClient {
public:
    // Runs the history of CO-A-DSLAM-1 with the page 1..5000 loaded; act
    // runs while it is open.
    void WithFullPage(const std::function<void(CAlarmEventDlg&)>& act)
    {
        CAlarmEventDlg dlg;
        const CEntityRef ne(1);
        dlg.SetNeEntity(static_cast<int>(kNeMany), &ne);
        dlg.Criteria().subtree = 1;
        bench::RunPaged(router, IDD_ALARM_EVENT, dlg, IDC_RANGE_FIRST, IDC_RANGE_LAST, "5000", act);
    }
};

Client* g_client = nullptr;

void BM_LoadNameAndList5000(benchmark::State& state)
{
    bench::TimeRefreshes<CAlarmEventDlg>(state, g_client, [](const auto& act) { g_client->WithFullPage(act); });
}

// Times one call per iteration on the loaded full page: prepare runs before
// each (untimed), call is timed.
void TimeOnFullPage(benchmark::State& state, const std::function<void(CAlarmEventDlg&, int)>& prepare,
                    const std::function<void(CAlarmEventDlg&)>& call)
{
    if (!bench::UiWork::Ready(state, g_client))
        return;
    bench::UiWork work;
    std::size_t rows = 0;
    g_client->WithFullPage([&](CAlarmEventDlg& d) {
        (void)ui::test::Click(d, IDC_REFRESH);
        int n = 0;
        for (auto _ : state) {
            prepare(d, n++);
            state.SetIterationTime(work.Time([&] { call(d); }));
            rows = static_cast<std::size_t>(d.Item<ui::ListView>(IDC_LIST)->GetItemCount());
        }
    });
    work.Report(state, rows);
}

void BM_FilterPass5000(benchmark::State& state)
{
    // The major rows go and come back in turn.
    TimeOnFullPage(
        state, [](CAlarmEventDlg& d, int n) { d.CheckDlgButton(IDC_SEVERITY_MAJOR, n % 2); },
        [](CAlarmEventDlg& d) { d.ApplyFilter(); });
}

void BM_SortByHeader5000(benchmark::State& state)
{
    TimeOnFullPage(
        state, [](CAlarmEventDlg&, int) {},
        [](CAlarmEventDlg& d) { ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), kColOccurTime); });
}

BENCHMARK(BM_LoadNameAndList5000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterPass5000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByHeader5000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithClient(argc, argv, g_client); }
