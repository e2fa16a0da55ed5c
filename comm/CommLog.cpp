#include "comm/CommLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "core/FileAccess.h"
#include "core/PathUtil.h"
#include "core/Settings.h"
#include "core/ThreadMutex.h"

namespace ovram {
namespace {

// Lines of different threads may interleave freely, but rotation must not
// run twice over the same file at once (the second pass would append the
// fresh log to the backup and drop it).
std::mutex g_logMutex;

bool Enabled(Setting setting) { return ReadSetting(setting, ConfigFilePath()) == 1; }

void Append(const char* fileName, const std::string& line, bool rotate)
{
    std::lock_guard lock(g_logMutex);
    // A link planted under the log's name is refused, not written through.
    const int fd = OpenForAppend(NativePath(fileName), FileReaders::Everyone);
    if (fd < 0)
        return; // tracing never fails the traced operation
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    struct stat st{};
    const bool full = ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kCommLogRotateSize;
    ::close(fd);
    if (rotate && full)
        BackupLogFile(fileName);
}

std::string LocalStamp(std::int64_t epochMs)
{
    const auto seconds = static_cast<std::time_t>(epochMs / 1000);
    struct tm local{};
    localtime_r(&seconds, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(epochMs % 1000));
    return text;
}

std::int64_t NowEpochMs()
{
    struct timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The local time of a day-and-millisecond stamp, in any time zone: a fixed
// offset put on the stamp is right in one zone only. The stamp is placed
// against the present, which both clocks share.
std::string StampOf(DayMsTime t)
{
    const DayMsTime now = GetDayMsNow();
    return LocalStamp(NowEpochMs() + DayMsDiff(&now, &t));
}

} // namespace

std::string CommLogStamp() { return LocalStamp(NowEpochMs()); }

void WriteNetDrvLog(const char* tag, std::uintptr_t address, int result)
{
    if (tag == nullptr || !Enabled(Setting::NetDrvToFile))
        return;
    char buf[96];
    std::snprintf(buf, sizeof buf, " %08llx %d\n", static_cast<unsigned long long>(address), result);
    Append("NetDrv.log", CommLogStamp() + " " + tag + buf, true);
}

void WriteNetDrvAgentLog(const NetDrvAgentLogEntry* slot)
{
    if (slot == nullptr || !Enabled(Setting::NetDrvAgentToFile))
        return;
    char buf[96];
    std::snprintf(buf, sizeof buf, " %08x %u %3u(%u)\n", slot->threadId, slot->operation,
                  slot->hasMessage ? unsigned{slot->tableCode} : 0u, slot->hasMessage ? unsigned{slot->type} : 0u);
    Append("NetDrvAgent.log", CommLogStamp() + " " + StampOf(slot->deadline) + buf, true);
}

void WriteNetDrvThreadLog(const char* name, std::uint32_t threadId)
{
    if (name == nullptr || !Enabled(Setting::NetDrvAgentToFile))
        return;
    char buf[32];
    std::snprintf(buf, sizeof buf, " %08x\n", threadId);
    Append("NetDrvThread.log", std::string(name) + buf, false);
}

void WriteNetDrvCommLog(const char* text)
{
    if (text == nullptr || !Enabled(Setting::NetDrvCommToFile))
        return;
    Append("NetDrvComm.log", CommLogStamp() + " " + text + "\n", true);
}

int BackupLogFile(const char* fileName)
{
    if (fileName == nullptr)
        return 0;
    const std::string bak = std::string(fileName) + ".bak";
    return AppendFileAndTrim(fileName, bak.c_str(), kCommLogBakLimit);
}

} // namespace ovram
