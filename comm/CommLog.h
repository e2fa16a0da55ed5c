#pragma once
// Communication trace files in the working directory, each switched on by its
// own [PDULOG] key of the configuration file, read again for every line so a
// trace can be switched while the program runs:
//   "NetDrv.log"       NETDRVTOFILE       one line per driver operation outcome
//   "NetDrvAgent.log"  NETDRVAGENTTOFILE  one line per request slot run by the worker
//   "NetDrvThread.log" NETDRVAGENTTOFILE  one line per driver thread start (never rotated)
//   "NetDrvComm.log"   NETDRVCOMMTOFILE   transport events
// A log that grows above 102400 bytes is appended to its ".bak" file, which is
// dropped once it exceeds 20971520 bytes. A log that cannot be written is
// skipped silently: tracing never fails the operation it traces.

#include <cstdint>

#include "core/DateTime.h"

namespace ovram {

inline constexpr std::uint64_t kCommLogRotateSize = 102400;
inline constexpr std::uint64_t kCommLogBakLimit = 20971520;

// What the agent log line says about one request slot.
struct NetDrvAgentLogEntry {
    DayMsTime deadline;
    std::uint32_t threadId = 0;  // the requesting thread
    std::uint32_t operation = 0;
    bool hasMessage = false;
    std::uint16_t tableCode = 0;
    std::uint8_t type = 0;
};

// The time stamp of the logs: this computer's local time, as
// "yyyy-mm-dd hh:mm:ss.mmm".
[[nodiscard]] std::string CommLogStamp();

// "<stamp> <tag> <address %08x> <result>"; nothing for a null tag.
void WriteNetDrvLog(const char* tag, std::uintptr_t address, int result);
// "<stamp> <deadline stamp> <thread %08x> <operation> <table %3u>(<type>)"; nothing for null.
void WriteNetDrvAgentLog(const NetDrvAgentLogEntry* slot);
// "<name> <thread id %08x>"; nothing for a null name.
void WriteNetDrvThreadLog(const char* name, std::uint32_t threadId);
// "<stamp> <text>"; nothing for a null text.
void WriteNetDrvCommLog(const char* text);
// Moves fileName (in the working directory) into fileName + ".bak".
int BackupLogFile(const char* fileName);

} // namespace ovram
