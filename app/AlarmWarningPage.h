#pragma once
// CAlarmWarningPage: the client options' page of how alarms are signalled:
// the alarm displays flash while alarms of a severity or worse are active,
// and a sound file plays (with a silence interval between plays). The page
// shows the application's settings and stores them on Save.

#include <cstdint>

#include "kit/KDialog.h"

namespace ovram {

class CAlarmWarningPage : public CKDialog {
public:
    static constexpr int kMaxWaveFile = 127;

    struct Values {
        int flashIndex = 0; // 0 no flash, 1 flashing
        int audioIndex = 0; // 0 no sound, 1 sound
        std::uint32_t flashCycle = 2;
        std::uint32_t silenceInterval = 60;
        char waveFile[kMaxWaveFile + 1] = {};
    };

    CAlarmWarningPage();

    // Takes the page's data and puts it into the settings, writes the ALARM
    // group and lets the frame show the alarm icons; false (nothing stored)
    // when a value is refused.
    bool Save();
    const Values& GetValues() const { return values_; }

protected:
    bool OnInitDialog() override;
    void OnDestroyHook() override;

private:
    void OnFlashRadio();
    void OnAudioRadio();
    void OnBrowse();
    void OnPlay();
    // Play is enabled while the sound is on and the file can be read.
    void OnWaveFileChange();
    void ApplyFlashState();
    void ApplyAudioState();
    // 1..5 of the chosen item of a severity list.
    int ChosenSeverity(int comboId) const;

    Values values_;
};

} // namespace ovram
