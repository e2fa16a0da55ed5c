#pragma once
// CShdslCurrentPmDlg ("SHDSL Current PM"): the counters an NE keeps for one
// SHDSL line port (errored, severely errored and unavailable seconds,
// loss-of-sync-word seconds, CRC anomalies) for the current 15 minutes, the
// current day and the previous day, CO and RT side, refreshed by hand or on
// the schedule, with a live chart of one interval's ten counters (both
// sides).
//
//   CShdslCurrentPmDlg dlg;
//   dlg.SetNeEntity(neId, &port);
//   dlg.DoModal();

#include <array>
#include <cstdint>

#include "fault_pm/PmLiveDlg.h"

namespace ovram {

// The chart's sample: the five counters of rows 0..3.
class CShdslCurrentPmDlg : public CIntervalPmDlg<5> {
public:
    static constexpr int kAutoRefreshTimer = 24345;
    static constexpr int kRows = 6;
    static constexpr int kCounters = kSampleColumns;

    explicit CShdslCurrentPmDlg(ui::Window* parent = nullptr);

    int QueryCurrentPm() override;
    // The row pair charted: 0 (15 minutes), 2 (day), 4, or -1 for none.
    int GetSelectedPair() const { return selectedPair_; }

protected:
    void OnListSelChanged(int item, int listId) override;
    bool RowCharted() const override;

private:
    void OnGraph() override;
    void FeedIntervalSample(std::uint32_t old15, std::uint32_t oldDay) override;

    int selectedPair_ = -1;
};

} // namespace ovram
