/*
 * Stateless conversions and checks that turn NE clock values into display form and judge typed
 * names and addresses.
 */
#include "ne/NeClockHelpers.h"

#include <algorithm>

#include "platform/Resources.h"
#include "res/ids/NeLog.h"

namespace ovram::ne_clock {

namespace {

// Indexed by the status value itself, so the order of the entries matters.
constexpr int kStatusTexts[] = {IDS_TIME_SERVER_NOT_SET, IDS_TIME_SERVER_SOURCE, IDS_TIME_SERVER_BACKUP,
                                IDS_TIME_SERVER_UNRESOLVED, IDS_TIME_SERVER_SILENT};

} // namespace

Period ShownPeriod(std::uint32_t minutes)
{
    // 90 minutes give 1 and 30; 1500 give 25 and 0, as hours are not capped at a day.
    return {static_cast<int>(minutes / 60), static_cast<int>(minutes % 60)};
}

std::string ServerStatusText(std::uint32_t status)
{
    return ui::LoadString(status < std::size(kStatusTexts) ? kStatusTexts[status] : IDS_TIME_SERVER_UNKNOWN);
}

int BadNameCharacter(const std::string& name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                        c == '_' || c == '.' || c == '@';
        if (!ok)
            return static_cast<int>(i);
    }
    return -1;
}

bool IsDnsServerAddress(const std::uint8_t a[4])
{
    // This has to come first, because the next test refuses a leading zero.
    if (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0)
        return true;
    if (a[0] == 0 || a[3] == 0 || a[3] == 255)
        return false;
    // First bytes 224 to 239 are multicast, which names no single host.
    return a[0] < 224 || a[0] > 239;
}

int ComputerZoneHours(std::time_t at)
{
    std::tm local{};
    ::localtime_r(&at, &local);
    // Division drops the part hour: 19800 seconds, 5:30 east, give 5.
    return static_cast<int>(local.tm_gmtoff / 3600);
}

} // namespace ovram::ne_clock
