// The subscriber list over a full window: the client logged on to the
// server simulator (in this process, on loopback), whose register holds
// 5,000 subscribers of CO-A-DSLAM-1 besides the sample's, asks for the
// window 1..5000, names and lists the rows and sorts them by the list's
// sort column; then the rows are sorted by name, one way and back.
//
//   BM_QueryFillSort5000   Refresh of the window 1..5000: request, reply,
//                          naming, listing with the class pictures, sorting
//   BM_SortByName5000      one header click on "Subscriber Name"
//
// Times are of the dialog's own work around the one call each; the counter
// ui_thread_ms is the CPU time of the user-interface thread within them.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "platform/TestDriver.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Subscriber.h"
#include "tests/bench/LoggedOnClient.h"
#include "xdsl/SubscriberDlgs.h"

namespace {

using namespace ovram;

constexpr std::uint32_t kNe = 1;

class Client : public bench::LoggedOnClient {
public:
    Client() : LoggedOnClient({}, "subscribers ne=1 count=5000 port=101 prefix=B-\n") {}

    // Runs the list of the NE with the window 1..5000 in its edits; act runs
    // while it is open.
    void WithFullWindow(const std::function<void(CSubscriberListDlg&)>& act)
    {
        CSubscriberListDlg dlg;
        dlg.SetNeEntity(static_cast<int>(kNe));
        bench::RunPaged(router, IDD_SUBSCRIBER_LIST, dlg, IDC_RANGE_FIRST, IDC_RANGE_LAST, "5000", act);
    }
};

Client* g_client = nullptr;

void BM_QueryFillSort5000(benchmark::State& state)
{
    bench::TimeRefreshes<CSubscriberListDlg>(state, g_client, [](const auto& act) { g_client->WithFullWindow(act); });
}

void BM_SortByName5000(benchmark::State& state)
{
    if (!bench::UiWork::Ready(state, g_client))
        return;
    bench::UiWork work;
    std::size_t rows = 0;
    g_client->WithFullWindow([&](CSubscriberListDlg& d) {
        (void)ui::test::Click(d, IDC_REFRESH);
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (auto _ : state) {
            state.SetIterationTime(work.Time([&] {
                ui::test::ClickHeader(*list, kSubColName);
                ui::ProcessEvents(0);
            }));
        }
        rows = static_cast<std::size_t>(list->GetItemCount());
    });
    work.Report(state, rows);
}

BENCHMARK(BM_QueryFillSort5000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByName5000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithClient(argc, argv, g_client); }
