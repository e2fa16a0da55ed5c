#include "core/icmp/IcmpStatus.h"

#include <iterator>

namespace ovram::icmp {
namespace {

struct StatusText {
    int32_t status;
    const char* text;
};
constexpr StatusText kStatusTexts[] = {
    {kIcmpSuccess, "success"},
    {kIcmpBufferTooSmall, "internal buffer too_small"},
    {kIcmpNetUnreachable, "destination net unreachable"},
    {kIcmpHostUnreachable, "destination host unreachable"},
    {kIcmpProtocolUnreachable, "destination protocol unreachable"},
    {kIcmpPortUnreachable, "destination port unreachable"},
    {kIcmpNoResources, "internal no resources"},
    {kIcmpBadOption, "internal bad option"},
    {kIcmpHardwareError, "internal hardware error"},
    {kIcmpPacketTooBig, "internal packet too big"},
    {kIcmpTimedOut, "request timed out"},
    {kIcmpBadRequest, "internal bad request"},
    {kIcmpBadRoute, "internal bad route"},
    {kIcmpTtlExpiredTransit, "TTL expired in transit"},
    {kIcmpTtlExpiredReassembly, "fragment reassembly time exceeded"},
    {kIcmpParameterProblem, "parameter problem"},
    {kIcmpSourceQuench, "source quench"},
    {kIcmpOptionTooBig, "internal option too big"},
    {kIcmpBadDestination, "internal bad destination"},
};
constexpr const char* kUnknownStatusText = "unknown error";

// ICMP message types (RFC 792).
constexpr uint8_t kTypeEchoReply = 0;
constexpr uint8_t kTypeUnreachable = 3;
constexpr uint8_t kTypeSourceQuench = 4;
constexpr uint8_t kTypeTimeExceeded = 11;
constexpr uint8_t kTypeParameterProblem = 12;

// Destination-unreachable codes (RFC 792, RFC 1122, RFC 1812) by what they
// say is missing: the network, the host, the protocol, the port; 4 is
// "fragmentation needed and don't-fragment set", 5 a failed source route.
constexpr int32_t kUnreachableByCode[] = {
    kIcmpNetUnreachable,       // 0 net unreachable
    kIcmpHostUnreachable,      // 1 host unreachable
    kIcmpProtocolUnreachable,  // 2 protocol unreachable
    kIcmpPortUnreachable,      // 3 port unreachable
    kIcmpPacketTooBig,         // 4 fragmentation needed
    kIcmpBadRoute,             // 5 source route failed
    kIcmpNetUnreachable,       // 6 destination network unknown
    kIcmpHostUnreachable,      // 7 destination host unknown
    kIcmpHostUnreachable,      // 8 source host isolated
    kIcmpNetUnreachable,       // 9 network administratively prohibited
    kIcmpHostUnreachable,      // 10 host administratively prohibited
    kIcmpNetUnreachable,       // 11 network unreachable for the ToS
    kIcmpHostUnreachable,      // 12 host unreachable for the ToS
    kIcmpHostUnreachable,      // 13 communication administratively prohibited
    kIcmpHostUnreachable,      // 14 host precedence violation
    kIcmpHostUnreachable,      // 15 precedence cut-off in effect
};

} // namespace

const char* IcmpStatusText(int32_t status)
{
    for (const StatusText& s : kStatusTexts)
        if (s.status == status)
            return s.text;
    return kUnknownStatusText;
}

int32_t IcmpAnswerStatus(uint8_t type, uint8_t code)
{
    switch (type) {
    case kTypeEchoReply:
        return kIcmpSuccess;
    case kTypeUnreachable:
        // Codes added after RFC 1812 still say the host cannot be reached.
        return code < std::size(kUnreachableByCode) ? kUnreachableByCode[code] : kIcmpHostUnreachable;
    case kTypeSourceQuench:
        return kIcmpSourceQuench;
    case kTypeTimeExceeded:
        return code == 0 ? kIcmpTtlExpiredTransit : kIcmpTtlExpiredReassembly;
    case kTypeParameterProblem:
        return kIcmpParameterProblem;
    default:
        return -1;
    }
}

} // namespace ovram::icmp
