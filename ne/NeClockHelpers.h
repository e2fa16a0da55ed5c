#pragma once
// What the NE clock, time-server and DNS dialogs share: how a time-server
// period and status read, which names and DNS addresses the NE takes, and
// this computer's time zone.

#include <cstdint>
#include <ctime>
#include <string>

namespace ovram::ne_clock {

// The NE keeps its time-server period in minutes, 1..1440.
inline constexpr std::uint32_t kMinPeriod = 1;
inline constexpr std::uint32_t kMaxPeriod = 1440;

// The period as the setting dialog shows it: the NE's minutes as they are,
// also outside the one minute to one day a person may type (the dialog
// writes such a period back unchanged unless the person changes it).
struct Period {
    int hours = 12;
    int minutes = 0;
};
Period ShownPeriod(std::uint32_t minutes);
// The text of a time server's status.
std::string ServerStatusText(std::uint32_t status);
// The position of the first character a time-server name may not hold, or -1.
int BadNameCharacter(const std::string& name);
// Whether a DNS server address (most significant byte first) may be set:
// 0.0.0.0 for none, or an address of a host.
bool IsDnsServerAddress(const std::uint8_t address[4]);
// This computer's offset from UTC at a moment, in whole hours, east positive.
int ComputerZoneHours(std::time_t at);

} // namespace ovram::ne_clock
