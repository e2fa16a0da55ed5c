#pragma once
// CTrunkPortPmDlg ("Trunk Port PM"): the traffic counters of one trunk
// (uplink) port, received and transmitted: octets, unicast, non-unicast,
// discarded and erroneous packets and PAUSE frames. The port combo picks
// the port the next refresh reads. With auto-refresh on, the live chart of
// a row shows both totals and their growth between refreshes.
//
//   CTrunkPortPmDlg dlg;
//   dlg.SetNeEntity(neId, &port);   // slot numbers become delegate positions
//   dlg.DoModal();

#include <array>
#include <cstdint>

#include "fault_pm/PmLiveDlg.h"

namespace ovram {

class CTrunkPortPmDlg : public CPmLiveDlg {
public:
    static constexpr int kAutoRefreshTimer = 31629;
    static constexpr int kRows = 6;

    explicit CTrunkPortPmDlg(ui::Window* parent = nullptr);

    void SetNeEntity(int neId, const CEntityRef* entity = nullptr) override;
    int QueryCurrentPm() override;
    int GetChartRow() const { return chartRow_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnListSelChanged(int item, int listId) override;
    bool RowCharted() const override;
    void OnSampleRestart() override { firstSample_ = true; }

private:
    struct InOut {
        std::uint32_t in = 0;
        std::uint32_t out = 0;
    };
    void OnGraph();
    EntityAddress SelectedPort() const;
    void FeedChart(const std::array<InOut, kRows>& received);

    int selectedRow_ = -1;
    int chartRow_ = -1;
    bool firstSample_ = true;
    std::array<InOut, kRows> stored_{};
};

} // namespace ovram
