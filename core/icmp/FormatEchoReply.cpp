#include "core/icmp/FormatEchoReply.h"

#include <cstdio>

#include "core/icmp/PingOutput.h"

namespace ovram::icmp {
namespace {

// Below this a round trip prints as "time<10ms".
constexpr uint32_t kShortRoundTripMs = 10;

// Statuses that come from a router or the target, so their line names it.
bool NamesItsSource(int32_t status)
{
    return (status >= kIcmpNetUnreachable && status <= kIcmpPortUnreachable) ||
           (status >= kIcmpTtlExpiredTransit && status <= kIcmpSourceQuench);
}

// The sequence the peer echoed back in the image; the echo header's own when
// the echoed data is too short to hold one.
unsigned EchoedSequence(const IcmpReply& reply)
{
    if (!reply.data || reply.dataSize < kImageSequence + 2)
        return reply.sequence;
    return static_cast<unsigned>(reply.data[kImageSequence] | reply.data[kImageSequence + 1] << 8);
}

} // namespace

std::string EchoReplyLine(const IcmpReply& reply, uint32_t roundTripMs)
{
    const std::string from = DottedIpv4(reply.address);
    char line[160];
    if (reply.status == kIcmpSuccess) {
        if (roundTripMs < kShortRoundTripMs)
            std::snprintf(line, sizeof line, "Reply from [%s]: icmp_seq=%u bytes=%u time<10ms TTL=%u", from.c_str(),
                          EchoedSequence(reply), unsigned{reply.dataSize}, unsigned{reply.ttl});
        else
            std::snprintf(line, sizeof line, "Reply from [%s]: icmp_seq=%u bytes=%u time=%ldms TTL=%u",
                          from.c_str(), EchoedSequence(reply), unsigned{reply.dataSize},
                          static_cast<long>(roundTripMs), unsigned{reply.ttl});
        return line;
    }
    if (NamesItsSource(reply.status)) {
        std::snprintf(line, sizeof line, "Reply from [%s]: %s", from.c_str(), IcmpStatusText(reply.status));
        return line;
    }
    return IcmpStatusText(reply.status);
}

int32_t FormatEchoReply(const IcmpReply* reply, CPingOutput* output, const EchoClock::time_point* sent,
                        uint32_t* roundTripMs, uint8_t* ttl, Ipv4* address)
{
    if (!reply || !sent)
        return -1;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(EchoClock::now() - *sent).count();
    const uint32_t rtt = elapsed < 0 ? 0 : static_cast<uint32_t>(elapsed);
    if (roundTripMs)
        *roundTripMs = rtt;
    if (ttl)
        *ttl = reply->ttl;
    if (address)
        *address = reply->address;
    if (output)
        output->Append(EchoReplyLine(*reply, rtt) + "\r\n");
    return reply->status;
}

} // namespace ovram::icmp
