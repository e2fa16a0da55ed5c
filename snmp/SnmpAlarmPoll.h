#pragma once
// The direct-control driver's alarm poll: one GetNext of the NE's current
// alarm table per idle wake-up, paced by the [ALARM] settings, and the
// recount of the application's alarm counts after every round.

#include <cstdint>
#include <functional>

#include "core/Settings.h"
#include "snmp/SnmpDrvHost.h"

namespace ovram::snmp::drv {

// Declared with their limits in core/Settings.def.
struct PollSettings {
    uint32_t eachWaitMs = SettingDefault<uint32_t>(Setting::PollEachWait);
    uint32_t packCount = SettingDefault<uint32_t>(Setting::PollPackCount);
    uint32_t packWaitMs = SettingDefault<uint32_t>(Setting::PollPackWait);
    uint32_t roundWaitMs = SettingDefault<uint32_t>(Setting::PollRoundWait);
};

// Reads the four settings from [ALARM] of the configuration file.
PollSettings ReadPollSettings(const char* iniFile);

// Sets the five alarm counts from the alarm severities of every shelf, slot
// and port of the NE at (address, port) (its tally). Severity 0 (no alarm)
// and 99 are not counted; any value outside 1..4 counts as severity 5.
void SummarizeNeAlarms(ISnmpDrvHost& host, uint32_t address, uint16_t port);

// The poll's state between wake-ups. `request` runs one transaction
// (RequestEmsMsg on the driver) and returns its result and, on success, the
// reply.
class CAlarmPoller {
public:
    using Transaction = std::function<int(Msg* request, Msg** reply)>;

    CAlarmPoller(ISnmpDrvHost& host, uint32_t address, uint16_t port, PollSettings settings)
        : host_(host), address_(address), port_(port), settings_(settings) {}

    // One poll. Returns how long the thread sleeps before the next wake-up.
    uint32_t PollOnce(const Transaction& alarmPoll, const Transaction& boardWalk);
    // Counts one poll of the pack; returns the pack pause when the pack is full, else 0.
    uint32_t EndOfPoll();
    void ResetPack() { counter_ = 0; }
    // The NE's address and port as the driver knows them now.
    void SetNe(uint32_t address, uint16_t port)
    {
        address_ = address;
        port_ = port;
    }
    uint32_t LastEntity() const { return lastEntity_; }
    // Whether the NE's agent answered the last request that went out to it.
    // An NE that stops answering is taken out of service, so that its state
    // says so wherever it is shown; it is put back once it answers again.
    void NoteAnswering(bool answering);
    bool Answering() const { return answering_; }

private:
    ISnmpDrvHost& host_;
    uint32_t address_;
    uint16_t port_;
    PollSettings settings_;
    uint32_t lastEntity_ = 0;
    uint32_t counter_ = 0;
    bool answering_ = true;
};

} // namespace ovram::snmp::drv
