#pragma once
// CNeSystemTimeDlg: the NE's date, time, time zone and up time, shown in this
// computer's local time and kept running each second from the NE's last
// answer; "Set Date/Time" writes the picked date and time and the zone back.
// Until the NE's clock has been read nothing of it is shown (no clock of
// this computer stands in for the NE's), and a date or time the person has
// entered is theirs: the running clock no longer moves it.
// The caller sets the NE (SetNeEntity) before DoModal.

#include <cstdint>
#include <ctime>

#include "kit/DateUserString.h"
#include "kit/KDialog.h"
#include "kit/TickRunner.h"

namespace ovram {

class CNeSystemTimeDlg : public CKDialog {
public:
    static constexpr int kClockMs = 1000;
    static constexpr int kClockTimer = 3724;

    explicit CNeSystemTimeDlg(ui::Window* parent = nullptr);

    void OnRefresh();
    void OnSetDateTime();
    // One second of the running clock and up time.
    void Tick();
    std::uint32_t UpTimeCounter() const { return upTime_; }

protected:
    void OnFirstShowHook() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;
    void DoDataExchange(ui::DataExchange& dx) override;

private:
    struct Fields {
        std::int32_t timeZone = 0;
    };
    // The pickers' local date and time.
    std::time_t PickedTime() const;
    void ShowTime(std::time_t t);
    void OnSyncWithComputer();
    // Shows or hides what only the NE's answer can fill in.
    void ShowNeClock(bool read);
    // One second on in the pickers, where the person is not entering a date or time.
    void RunClock();

    Fields fields_;
    std::uint32_t upTime_ = 0;
    bool clockRead_ = false;
    bool edited_ = false;
    TypedDateGuard typedDate_;
    CTickRunner clock_{*this, kClockTimer, kClockMs};
};

} // namespace ovram
