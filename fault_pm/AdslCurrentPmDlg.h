#pragma once
// CAdslCurrentPmDlg: the performance counters an NE keeps for one ADSL line
// port, for the current 15 minutes, the current day and the previous day,
// each for the CO and the RT side, with ATM cell rates worked out between
// refreshes. It refreshes on demand or on a fixed grid of the refresh period
// ([DIALOG] DIALOGREFRESHTIME), and while its live chart is open it feeds it
// eight values per refresh (cells, their growth and rates, sent and
// received) of the selected interval.
//
//   CAdslCurrentPmDlg dlg;
//   dlg.SetNeEntity(neId, &portEntity);
//   dlg.DoModal();

#include <array>
#include <cstdint>

#include "core/DateTime.h"
#include "fault_pm/PmLiveDlg.h"

namespace ovram {

class CRealTimeGraphDlg;

// The next timer period of a refresh schedule on a fixed grid: the
// deadline moves one period on and the timer runs what is left of it; a
// refresh that ran past the next deadline (or a clock that went back)
// starts the grid again from now.
[[nodiscard]] int FixedGridNextDelay(DayMsTime& deadline, const DayMsTime& now, int periodMs);

// The chart's sample: list columns 2..14 of rows 0..3.
class CAdslCurrentPmDlg : public CIntervalPmDlg<13> {
public:
    static constexpr int kAutoRefreshTimer = 31639;
    static constexpr int kRows = 6;
    static constexpr int kColumns = 15;

    explicit CAdslCurrentPmDlg(ui::Window* parent = nullptr);
    ~CAdslCurrentPmDlg() override;

    // One refresh of the four tables; 1 when all four were shown, else 0.
    int QueryCurrentPm() override;

    int GetSelectedRow() const { return selectedRow_; }

protected:
    void OnListSelChanged(int item, int listId) override;
    bool RowCharted() const override;

private:
    void OnGraph() override;
    void FeedIntervalSample(std::uint32_t old15, std::uint32_t oldDay) override;
    template <class Reply>
    int QueryTable(TableCode table, std::vector<Reply>& replies);

    int selectedRow_ = -1;
};

} // namespace ovram
