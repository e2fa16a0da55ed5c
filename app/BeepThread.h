#pragma once
// The alarm beep: a thread of its own that plays the beep sound file once per
// pause for as long as any NE carries an alarm of at least the BEEP severity,
// or (BEEP "SA") a service-affecting one. It reads the NE tables only while
// it holds the data lock, and releases the lock before it plays and before
// it pauses, so the dispatcher and the frame's refresh never wait for a pause.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ThreadMessages.h"

namespace ovram {

class CDataStore;
struct BeepSettings;

class CBeepThread {
public:
    // How often the thread looks again while beeping is off or the data is busy.
    static constexpr int kPollMs = 10;
    // Failed zero-wait attempts at the data lock before the thread waits for it.
    static constexpr int kBusyTriesBeforeWait = 100;
    // The longest pause between beeps, in seconds.
    static constexpr std::uint32_t kMaxPauseSeconds = 3600;

    // settings: read on the beep thread before every round.
    CBeepThread(CDataStore& store, std::function<BeepSettings()> settings);
    ~CBeepThread();
    CBeepThread(const CBeepThread&) = delete;
    CBeepThread& operator=(const CBeepThread&) = delete;

    [[nodiscard]] bool Start();
    // Asks the thread to end and waits for it; a pause in progress ends at once.
    void Stop();
    bool IsRunning() const { return thread_.IsRunning(); }

    // True when an NE of the store matches the switch (the caller holds the data lock).
    static bool AnyNeMatches(CDataStore& store, int severity, int serviceAffecting);

private:
    void Body(ui::MessageQueue& queue);

    CDataStore& store_;
    std::function<BeepSettings()> settings_;
    ui::MessageThread thread_;
};

} // namespace ovram
