#pragma once
// Reading what a ping run printed, in the echo engine's tests.

#include <regex>
#include <string>
#include <vector>

namespace ovram::icmp::test {

// Why a test that needs a real ICMP socket is skipped.
inline constexpr const char* kNoIcmpSocket =
    "no ICMP socket opens here: needs net.ipv4.ping_group_range to admit this group, or root or CAP_NET_RAW";

// The lines of an output text, each without its CR LF; a last line without
// CR LF is left out, so a comparison shows it missing.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    return lines;
}

// Round trips are near 0 here, but a busy machine may stretch one: lines
// are compared with "time<10ms" or "time=NNms" written as "time?".
inline std::string WithoutTime(const std::string& text)
{
    return std::regex_replace(text, std::regex("time(<10|=[0-9]+)ms"), "time?");
}

} // namespace ovram::icmp::test
