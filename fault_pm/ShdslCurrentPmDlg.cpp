/*
 * Reads the SHDSL counters of a port from its NE, one request per side, and shows them in a
 * six-row list. The raw reply goes through ShdslCurrentValues, which applies the range rules,
 * before it reaches the cells. When both sides have answered, the interval chart is fed, and
 * FeedIntervalSample turns the stored rows into one point per series. The row selected in the list
 * decides which interval that chart follows.
 */
#include "fault_pm/ShdslCurrentPmDlg.h"

#include <vector>

#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/Settings.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/PmRecords.h"
#include "fault_pm/PmIntervalListDlg.h"
#include "fault_pm/PmLiveDlg.h"
#include "fault_pm/PmRecordRows.h"
#include "fault_pm/RealTimeGraphDlg.h"
#include "kit/BaseHost.h"
#include "kit/PduTraceSuspend.h"
#include "kit/RowColors.h"
#include "core/StoreLock.h"
#include "res/ids/Charts.h"
#include "res/ids/PmPorts.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

enum Column { kColInterval = 0, kColSide, kColFirstCounter };
// Rows come in pairs, CO above RT: 0 and 1 are the current 15 minutes, 2 and 3 the current day, 4
// and 5 the previous day. The constants name the CO row of a pair.
constexpr int kRow15Min = 0;
constexpr int kRowDay = 2;

// The request of table 810: the port and the side (1 CO, 2 RT).
struct ShdslCurrentQuery {
    std::uint32_t portIndex;
    std::uint32_t side;
};
// The struct is the request key itself, so padding or a widened field would change what is sent.
static_assert(sizeof(ShdslCurrentQuery) == 8);
constexpr std::uint32_t kShdslSideCo = 1;
constexpr std::uint32_t kShdslSideRt = 2;

// Whether the port's own model, when known, is an SHDSL port.
bool PortModelAllowsQuery(std::uint32_t neId, EntityIndex port)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    CNeRecord* ne = hold ? store.FindNe(neId) : nullptr;
    if (ne == nullptr)
        return false;
    const CEntityModel* model = store.FindEntityModel(GetEntityTypeByIndex(ne, port));
    // An unknown model does not block the query; a known one must be of the SHDSL port class.
    return model == nullptr || model->provClass == kProvClassShdslPort;
}

// The lock ends with this function and no record pointer leaves it, so the store is not held by
// this check while the NE is being queried.
bool NeExists(std::uint32_t neId)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    return hold && store.FindNe(neId) != nullptr;
}

} // namespace

CShdslCurrentPmDlg::CShdslCurrentPmDlg(ui::Window* parent)
    : CIntervalPmDlg(IDD_SHDSL_CURRENT_PM, kAutoRefreshTimer, "ShdslPmC", IDS_COL_SHDSL_CURRENT_PM, kColSide, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::CurrentPm), .needs = Needs::Ne, .portClass = kProvClassShdslPort});
}

// Returns 1 when both sides have answered and 0 otherwise. An unknown NE leaves the list
// untouched, whereas later failures leave the reset cells.
int CShdslCurrentPmDlg::QueryCurrentPm()
{
    const auto neId = static_cast<std::uint32_t>(GetNeId());
    if (!NeExists(neId))
        return 0;
    // The display is reset before the request, so a failed query cannot leave the counters of an
    // earlier refresh looking current.
    SetDlgItemText(IDC_ELAPSED_15MIN, "");
    SetDlgItemText(IDC_ELAPSED_DAY, "");
    for (int row = 0; row < kRows; ++row)
        for (int c = 0; c < kCounters; ++c)
            SetCell(row, kColFirstCounter + c, "0");
    // A port whose own model is of another kind has no SHDSL counters.
    if (!PortModelAllowsQuery(neId, GetEntity().Index()))
        return 0;

    const CPduTraceSuspend trace;
    for (const PmSide side : {PmSide::Co, PmSide::Rt}) {
        const ShdslCurrentQuery key{GetEntity().Index(), side == PmSide::Co ? kShdslSideCo : kShdslSideRt};
        std::vector<ShdslCurrentPmRecord> replies;
        // A failure on the CO side skips the RT request too. If the RT side fails, the CO rows
        // stay filled but the chart gets no sample.
        if (QueryPm(kTableShdslCurrentPm, key, replies) != 0 || replies.empty())
            return 0;
        const ShdslCurrentView view = ShdslCurrentValues(replies.front(), side);
        if (side == PmSide::Co) {
            SetDlgItemText(IDC_ELAPSED_15MIN, std::to_string(view.elapsed15));
            SetDlgItemText(IDC_ELAPSED_DAY, std::to_string(view.elapsedDay));
        }
        // The blocks are interleaved by side: the current day is block 1, so its RT counters go to
        // row 1 * 2 + 1 = 3.
        const int sideRow = side == PmSide::Co ? 0 : 1;
        for (std::size_t block = 0; block < view.blocks.size(); ++block)
            for (int c = 0; c < kCounters; ++c)
                SetCell(static_cast<int>(block) * 2 + sideRow, kColFirstCounter + c,
                        std::to_string(view.blocks[block][static_cast<std::size_t>(c)]));
    }

    // Fed after the loop, so a sample never mixes a new CO side with an old RT side.
    FeedIntervalChart();
    return 1;
}

void CShdslCurrentPmDlg::FeedIntervalSample(std::uint32_t old15, std::uint32_t oldDay)
{
    // As in ADSL current PM: elapsed seconds that went back are a new
    // interval; seconds that stand still (two refreshes within one second
    // of the NE) are the same one, and the sample goes on.
    const bool restart = TakeSample(old15, oldDay, kColFirstCounter);
    if (restart)
        chart_->ClearSeries(false);
    if (selectedPair_ == kRow15Min || selectedPair_ == kRowDay) {
        // The five counters of the CO row of the pair, then those of its RT row.
        std::array<double, 2 * kCounters> values{};
        // For the day pair, the RT CRC count is side 1, counter 4: it is read from row 2 + 1 = 3
        // and lands in values[9].
        for (std::size_t side = 0; side < 2; ++side)
            for (std::size_t c = 0; c < kCounters; ++c)
                values[side * kCounters + c] = current_[static_cast<std::size_t>(selectedPair_) + side][c];
        chart_->AddPoints(values, nullptr);
    }
    reset_ = false;
}

// The previous-day pair can be selected but is not charted, since the sample holds rows 0 to 3
// alone.
bool CShdslCurrentPmDlg::RowCharted() const { return selectedPair_ == kRow15Min || selectedPair_ == kRowDay; }

void CShdslCurrentPmDlg::OnListSelChanged(int item, int listId)
{
    if (listId != IDC_LIST)
        return;
    // Integer division rounds down to the CO row, so rows 2 and 3 both give 2; no selection gives
    // -1.
    selectedPair_ = item >= 0 ? item / 2 * 2 : -1;
    UpdateGraphButton();
}

void CShdslCurrentPmDlg::OnGraph()
{
    if (selectedPair_ < 0)
        return;
    // Set before the chart runs and cleared by FeedIntervalSample once it has handled a sample.
    reset_ = true;
    CRealTimeGraphDlg chart(this);
    SetUpIntervalChart(chart, selectedPair_ == kRow15Min);
    const std::string title =
        GetText() + " / " + Cell(selectedPair_, kColSide) + " " + Cell(selectedPair_, kColInterval);
    chart.SetAxisTitles(title.c_str(), "Elapsed Time (Seconds)", "Seconds", "Frames");
    // The CRC counts on the right axis.
    static constexpr std::int16_t kStyles[] = {1, 1, 1, 1, -1, 1, 1, 1, 1, -1};
    // Names and styles must keep the order in which FeedIntervalSample fills its values: five CO
    // counters, then five RT ones, with CRC at indexes 4 and 9.
    chart.SetSeries(static_cast<int>(std::size(kStyles)),
                    "CO ES|CO SES|CO UAS|CO LOSWS|CO CRC|RT ES|RT SES|RT UAS|RT LOSWS|RT CRC", kStyles);
    RunChart(chart);
}

} // namespace ovram
