/*
 * Fills a list of six rows with the counters of one ADSL line port, a CO and an RT row for each of
 * three intervals, and feeds a live chart from the selected row. QueryCurrentPm reads two line
 * tables and then two channel tables, and stops at the first that fails or is empty, so cells not
 * reached keep their zeros. A rate needs the last refresh: the old counts come from the list's own
 * cells, the old seconds from lastElapsed15_ and lastElapsedDay_. FeedIntervalSample works out
 * eight chart values, whose order must match the series OnGraph declares.
 */
#include "fault_pm/AdslCurrentPmDlg.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/IndexDlg.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/Settings.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/PmRecords.h"
#include "fault_pm/PmIntervalListDlg.h"
#include "fault_pm/PmLiveDlg.h"
#include "fault_pm/RealTimeGraphDlg.h"
#include "kit/BaseHost.h"
#include "kit/ExportDlg.h"
#include "kit/ListCommands.h"
#include "kit/RowColors.h"
#include "res/ids/Charts.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// List columns.
enum Column {
    kColInterval = 0,
    kColSide,
    kColLoss,
    kColEs,
    kColSes,
    kColUas,
    kColTxCells,
    kColRxCells,
    kColCv,
    kColFullInits,
    kColFailedInits,
    kColTxBlocks,
    kColRxBlocks,
    kColCorrected,
    kColUncorrectable,
};
// Rows: an interval's CO row, then its RT row.
constexpr int kRow15Min = 0;
constexpr int kRowDay = 2;
constexpr int kRowPrevDay = 4;

// The limits of the elapsed seconds and of the counters of an interval: a
// reading beyond them is not believed.
constexpr std::uint32_t k15MinSeconds = 900;
constexpr std::uint32_t kDaySeconds = 86400;
// An ATM cell is 53 bytes, so 53 * 8 = 424 bits.
constexpr double kCellBits = 424;

using R = AdslCurrentPmRecord;
using Counter = std::uint32_t R::*;

// The counters of one interval of the line record.
struct IntervalMembers {
    // Pointers to members let one loop serve the three intervals. The row is the interval's CO
    // row; its RT row is the one below.
    Counter loss, es, ses, uas, txCells, rxCells, cv, fullInits, failedInits;
    std::uint32_t limit;
    int row;
};
// The order matters: QueryCurrentPm zeroes its record at the first interval beyond its limit,
// which blanks that interval and those after it here, but not those already written.
constexpr IntervalMembers kIntervals[] = {
    {&R::q15Loss, &R::q15Es, &R::q15Ses, &R::q15Uas, &R::q15TxCells, &R::q15RxCells, &R::q15Cv, &R::q15FullInits,
     &R::q15FailedInits, k15MinSeconds, kRow15Min},
    {&R::dayLoss, &R::dayEs, &R::daySes, &R::dayUas, &R::dayTxCells, &R::dayRxCells, &R::dayCv, &R::dayFullInits,
     &R::dayFailedInits, kDaySeconds, kRowDay},
    {&R::prevLoss, &R::prevEs, &R::prevSes, &R::prevUas, &R::prevTxCells, &R::prevRxCells, &R::prevCv,
     &R::prevFullInits, &R::prevFailedInits, kDaySeconds, kRowPrevDay},
};

// Block counters of the channel record, in the order of their columns.
enum BlockSlot { kRxBlocks = 0, kTxBlocks = 1, kCorrectedBlocks = 2, kUncorrectableBlocks = 3 };
using Blocks = std::uint32_t (AdslChannelPmRecord::*)[4];
// Entry i belongs to list rows 2 * i and 2 * i + 1, so the order must follow kRow15Min, kRowDay
// and kRowPrevDay.
constexpr Blocks kBlockIntervals[] = {&AdslChannelPmRecord::q15Blocks, &AdslChannelPmRecord::dayBlocks,
                                      &AdslChannelPmRecord::prevBlocks};

std::string Number(std::uint32_t v) { return std::to_string(v); }

std::string CellsAndRate(std::uint32_t cells, double rate)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lu / %.1f", static_cast<unsigned long>(cells), rate);
    return text;
}

std::string CellsWithoutRate(std::uint32_t cells) { return Number(cells) + " / --"; }

// The leading decimal number of a cell ("900 / 3.8" reads 900; empty reads 0).
std::uint32_t LeadingNumber(const std::string& text)
{
    // Parsing stops at the blank before the slash, so "0 / --" reads 0 as well.
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

// Kilobits per second; seconds must not be zero. 8640000 cells over 86400 seconds are 100 cells or
// 42400 bits a second, which gives 42.4.
double Rate(double cells, double seconds) { return cells * kCellBits / seconds / 1000.0; }

// The rate over the last refresh: cells now and before, elapsed seconds now
// and at the last refresh. A counter that went down or an interval that
// rolled over has no rate.
std::string RateText(std::uint32_t cells, std::uint32_t previous, std::uint32_t elapsed, std::uint32_t lastElapsed)
{
    // Both tests keep the unsigned subtractions below from wrapping, and equal seconds would
    // divide by zero. 1900 cells after 130 seconds, against 1000 after 30, give 900 * 424 / 100 *
    // 0.001, shown as "1900 / 3.8".
    if (cells < previous || lastElapsed >= elapsed)
        return CellsWithoutRate(cells);
    return CellsAndRate(cells, static_cast<double>(cells - previous) * kCellBits
                                   / static_cast<double>(elapsed - lastElapsed) * 0.001);
}

// A counter equal to the limit still passes: 900 in the 15 minutes is accepted, 901 is not. Cell
// counts and cv are not compared.
bool OverLimit(const R& r, const IntervalMembers& m)
{
    return r.*m.loss > m.limit || r.*m.es > m.limit || r.*m.ses > m.limit || r.*m.uas > m.limit
           || r.*m.fullInits > m.limit || r.*m.failedInits > m.limit;
}

void SetPduTrace(int flag)
{
    (void)BaseHost().SetPduTrace(flag, 1);
}

} // namespace

// The result lies between 0 and periodMs. With a period of 10000 and a call 300 ms after the
// deadline, the deadline moves on by 10000 and 9700 is returned, so one late refresh does not push
// back those after it.
int FixedGridNextDelay(DayMsTime& deadline, const DayMsTime& now, int periodMs)
{
    const std::int32_t lateness = DayMsDiff(&deadline, &now);
    if (lateness < 0 || lateness > periodMs) {
        deadline = now;
        (void)DayMsAdd(&deadline, periodMs);
        return periodMs;
    }
    (void)DayMsAdd(&deadline, periodMs);
    return periodMs - lateness;
}

CAdslCurrentPmDlg::CAdslCurrentPmDlg(ui::Window* parent)
    : CIntervalPmDlg(IDD_ADSL_CURRENT_PM, kAutoRefreshTimer, "xDslPmC", IDS_COL_ADSL_CURRENT_PM, kColSide, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::CurrentPm), .needs = Needs::Ne, .portClass = kProvClassAdslPort});
}

CAdslCurrentPmDlg::~CAdslCurrentPmDlg() = default;

template <class Reply>
int CAdslCurrentPmDlg::QueryTable(TableCode table, std::vector<Reply>& replies)
{
    return QueryPm(table, GetEntity().Index(), replies);
}

int CAdslCurrentPmDlg::QueryCurrentPm()
{
    CDataStore& store = BaseHost().Store();
    CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
    // Leaving here keeps the rows of the last refresh; leaving after the reset below does not.
    if (ne == nullptr || !Exists())
        return 0;
    // The counts must be read before the loop below writes zeros over them. Only CO rows are read,
    // as RT rows show no cell counts.
    const std::uint32_t previousTx15 = LeadingNumber(Cell(kRow15Min, kColTxCells));
    const std::uint32_t previousRx15 = LeadingNumber(Cell(kRow15Min, kColRxCells));
    const std::uint32_t previousTxDay = LeadingNumber(Cell(kRowDay, kColTxCells));
    const std::uint32_t previousRxDay = LeadingNumber(Cell(kRowDay, kColRxCells));

    SetDlgItemText(IDC_ELAPSED_15MIN, "");
    SetDlgItemText(IDC_ELAPSED_DAY, "");
    for (int row = 0; row < kRows; ++row) {
        for (int c = kColLoss; c < kColumns; ++c)
            SetCell(row, c, "0");
        // Even rows are CO rows. RT rows get "---" because nothing below fills in their cell
        // counts.
        const bool co = row % 2 == 0;
        SetCell(row, kColTxCells, co ? "0 / --" : "---");
        SetCell(row, kColRxCells, co ? "0 / --" : "---");
    }

    SetPduTrace(0);
    // Every way out from here turns the trace on again.
    struct TraceOn {
        ~TraceOn() { SetPduTrace(1); }
    } traceOn;

    std::vector<AdslCurrentPmRecord> co;
    if (QueryTable(kTableCurrentPmAtucPhys, co) != 0 || co.empty())
        return 0;
    R r = co.front();
    // An impossible elapsed time discards the whole record, so all three intervals become zero and
    // not just the one concerned.
    if (r.q15Elapsed > k15MinSeconds || r.dayElapsed > kDaySeconds)
        r = R{};
    SetDlgItemText(IDC_ELAPSED_15MIN, Number(r.q15Elapsed));
    SetDlgItemText(IDC_ELAPSED_DAY, Number(r.dayElapsed));
    // The elapsed seconds in r are zeroed along with the counters. If the day's counters are
    // beyond their limit, the 15 minute row stays as written, the day row shows "0 / --" and the
    // previous day shows zeros.
    for (const IntervalMembers& m : kIntervals) {
        // A counter beyond its interval makes the rest of the reading zeros.
        if (OverLimit(r, m))
            r = R{};
        SetCell(m.row, kColLoss, Number(r.*m.loss));
        SetCell(m.row, kColEs, Number(r.*m.es));
        SetCell(m.row, kColSes, Number(r.*m.ses));
        SetCell(m.row, kColUas, Number(r.*m.uas));
        if (m.row == kRowPrevDay) {
            // The previous day's average rate over the whole day.
            SetCell(m.row, kColTxCells, CellsAndRate(r.*m.txCells, Rate(r.*m.txCells, kDaySeconds)));
            SetCell(m.row, kColRxCells, CellsAndRate(r.*m.rxCells, Rate(r.*m.rxCells, kDaySeconds)));
        } else {
            const bool q15 = m.row == kRow15Min;
            // Count, previous count, elapsed and last elapsed seconds must all belong to the same
            // interval, or the rate mixes two clocks.
            const std::uint32_t elapsed = q15 ? r.q15Elapsed : r.dayElapsed;
            const std::uint32_t last = q15 ? lastElapsed15_ : lastElapsedDay_;
            SetCell(m.row, kColTxCells, RateText(r.*m.txCells, q15 ? previousTx15 : previousTxDay, elapsed, last));
            SetCell(m.row, kColRxCells, RateText(r.*m.rxCells, q15 ? previousRx15 : previousRxDay, elapsed, last));
        }
        SetCell(m.row, kColCv, Number(r.*m.cv));
        SetCell(m.row, kColFullInits, Number(r.*m.fullInits));
        SetCell(m.row, kColFailedInits, Number(r.*m.failedInits));
    }

    std::vector<AdslCurrentPmRecord> rt;
    if (QueryTable(kTableCurrentPmAturPhys, rt) != 0 || rt.empty())
        return 0;
    // The elapsed seconds of the RT record are not looked at, and its cell and init columns keep
    // what the reset gave them.
    r = rt.front();
    for (const IntervalMembers& m : kIntervals) {
        if (OverLimit(r, m))
            r = R{};
        SetCell(m.row + 1, kColLoss, Number(r.*m.loss));
        SetCell(m.row + 1, kColEs, Number(r.*m.es));
        SetCell(m.row + 1, kColSes, Number(r.*m.ses));
        SetCell(m.row + 1, kColUas, Number(r.*m.uas));
        SetCell(m.row + 1, kColCv, Number(r.*m.cv));
    }

    // Block counters exist only where the port is an ADSL port.
    const CEntityModel* portModel = store.FindEntityModel(GetEntityTypeByIndex(ne, GetEntity().Index()));
    // A model that is not found does not stop the read; only a known model of another class does.
    if (portModel != nullptr && portModel->provClass != kProvClassAdslPort)
        return 0;
    for (TableCode table : {kTableCurrentPmAtucChannel1, kTableCurrentPmAturChannel1}) {
        std::vector<AdslChannelPmRecord> blocks;
        if (QueryTable(table, blocks) != 0 || blocks.empty())
            return 0;
        const int side = table == kTableCurrentPmAtucChannel1 ? 0 : 1;
        for (std::size_t i = 0; i < std::size(kBlockIntervals); ++i) {
            const std::uint32_t(&b)[4] = blocks.front().*kBlockIntervals[i];
            // The day's blocks (i = 1) of the RT side go to row 1 * 2 + 1 = 3.
            const int row = static_cast<int>(i) * 2 + side;
            // Picked by slot name, since the record holds received blocks before sent ones while
            // the list shows sent ones first.
            SetCell(row, kColTxBlocks, Number(b[kTxBlocks]));
            SetCell(row, kColRxBlocks, Number(b[kRxBlocks]));
            SetCell(row, kColCorrected, Number(b[kCorrectedBlocks]));
            SetCell(row, kColUncorrectable, Number(b[kUncorrectableBlocks]));
        }
    }

    // Reached only when all four tables have answered, so the chart is not fed from a half filled
    // list.
    FeedIntervalChart();
    return 1;
}

// The arguments are the elapsed seconds of the sample before; lastElapsed15_ and lastElapsedDay_
// are read below as those of the new one.
void CAdslCurrentPmDlg::FeedIntervalSample(std::uint32_t old15, std::uint32_t oldDay)
{
    // Elapsed seconds that went back mean a new interval. Seconds that stand
    // still (a refresh within the same second of the NE) are the same
    // interval: the sample goes on, the rates over no time keep their value.
    const bool restart = TakeSample(old15, oldDay, kColLoss);
    if (restart) {
        // The sample is now compared with itself: growth is 0 and the seconds are equal, so the
        // first point of an interval shows no jump from the old one.
        previous_ = current_;
        old15 = lastElapsed15_;
        oldDay = lastElapsedDay_;
        chart_->ClearSeries(false);
    }
    if (selectedRow_ == kRow15Min || selectedRow_ == kRowDay) {
        const bool q15 = selectedRow_ == kRow15Min;
        const double e = q15 ? lastElapsed15_ : lastElapsedDay_;
        const double e0 = q15 ? old15 : oldDay;
        // Samples are indexed by list row and begin at kColLoss, so the sent cells are at 6 - 2 =
        // 4.
        const auto& now = current_[static_cast<std::size_t>(selectedRow_)];
        const auto& before = previous_[static_cast<std::size_t>(selectedRow_)];
        const double t = now[kColTxCells - kColLoss];
        const double rx = now[kColRxCells - kColLoss];
        const double t0 = before[kColTxCells - kColLoss];
        const double r0 = before[kColRxCells - kColLoss];
        double values[8];
        values[0] = t;
        values[1] = t - t0;
        values[2] = e != 0 ? Rate(t, e) : 0;
        // 1900 cells after 130 seconds, against 1000 after 30, give 3.8 here and an average of 6.2
        // above. Equal seconds fall back to the average.
        values[3] = e != e0 ? Rate(t - t0, e - e0) : values[2];
        values[4] = rx;
        values[5] = rx - r0;
        values[6] = e != 0 ? Rate(rx, e) : 0;
        values[7] = e != e0 ? Rate(rx - r0, e - e0) : values[6];
        chart_->AddPoints(values, Number(static_cast<std::uint32_t>(e)).c_str());
    }
    reset_ = false;
}

// Only CO rows of the two running intervals qualify: RT rows have no cell counts, and the previous
// day has no elapsed seconds to plot against.
bool CAdslCurrentPmDlg::RowCharted() const { return selectedRow_ == kRow15Min || selectedRow_ == kRowDay; }

void CAdslCurrentPmDlg::OnListSelChanged(int item, int listId)
{
    if (listId != IDC_LIST)
        return;
    // RowCharted answers from selectedRow_, so the new row is stored before the button is updated.
    selectedRow_ = item;
    UpdateGraphButton();
}

void CAdslCurrentPmDlg::OnGraph()
{
    if (selectedRow_ != kRow15Min && selectedRow_ != kRowDay)
        return;
    // Set before the chart runs; FeedIntervalSample clears it at the end of a sample.
    reset_ = true;
    CRealTimeGraphDlg chart(this);
    SetUpIntervalChart(chart, selectedRow_ == kRow15Min);
    const std::string title =
        GetText() + " / " + Cell(selectedRow_, kColSide) + " " + Cell(selectedRow_, kColInterval);
    chart.SetAxisTitles(title.c_str(), "Elapsed Time (Seconds)", "Cells", "Rate (Kbps)");
    // Four styles for sent cells, then the same four for received ones. Names, styles and the
    // values of FeedIntervalSample share one order and must be changed together.
    static constexpr std::int16_t kStyles[] = {1, 2, -1, -2, 1, 2, -1, -2};
    chart.SetSeries(static_cast<int>(std::size(kStyles)),
                    "TxCells/Total|TxCells/Delta|TxRate/Avg|TxRate/Each|RxCells/Total|RxCells/Delta|RxRate/Avg|"
                    "RxRate/Each",
                    kStyles);
    chart.SetGridOption(1);
    RunChart(chart);
}

} // namespace ovram
