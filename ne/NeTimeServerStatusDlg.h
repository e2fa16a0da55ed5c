#pragma once
// CNeTimeServerStatusDlg: the NE's clock, kept running each second, its time
// protocol and update period, and what each of its three time servers
// reports; it opens the setting (Modify) and asks the NE to set its clock
// from the servers now (Adjust Time). The caller sets the NE (SetNeEntity).

#include <cstdint>

#include "kit/KDialog.h"
#include "kit/TickRunner.h"

namespace ovram {

class CNeTimeServerStatusDlg : public CKDialog {
public:
    static constexpr int kClockMs = 1000;
    static constexpr int kClockTimer = 23724;

    explicit CNeTimeServerStatusDlg(ui::Window* parent = nullptr);

    void OnRefresh();
    void OnModify();
    void OnAdjustTime();
    // One second of the running clock.
    void Tick();

protected:
    void OnFirstShowHook() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;

private:
    // The protocol of the last reading, which Adjust Time sends back.
    std::uint32_t protocol_ = 0;
    CTickRunner clock_{*this, kClockTimer, kClockMs};
};

} // namespace ovram
