#pragma once
// Crafted ICMP packets for the echo engine's tests: the answers a target or
// a router sends back to one of our echoes, byte for byte as they arrive.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/icmp/EchoPacket.h"

namespace ovram::icmp::test {

inline constexpr uint8_t kEchoReply = 0;
inline constexpr uint8_t kUnreachable = 3;
inline constexpr uint8_t kSourceQuench = 4;
inline constexpr uint8_t kRedirect = 5;
inline constexpr uint8_t kTimeExceeded = 11;
inline constexpr uint8_t kParameterProblem = 12;

inline void PutChecksum(std::vector<uint8_t>& m, size_t at, size_t from = 0)
{
    m[at] = m[at + 1] = 0;
    const uint16_t sum = InternetChecksum(m.data() + from, m.size() - from);
    std::memcpy(m.data() + at, &sum, sizeof sum);
}

// A 20-byte IPv4 header in front of `payload`.
inline std::vector<uint8_t> WithIpHeader(const std::vector<uint8_t>& payload, const Ipv4& from, const Ipv4& to,
                                         uint8_t ttl, uint8_t protocol = 1)
{
    std::vector<uint8_t> p(20);
    p[0] = 0x45;
    const size_t total = p.size() + payload.size();
    p[2] = static_cast<uint8_t>(total >> 8);
    p[3] = static_cast<uint8_t>(total);
    p[8] = ttl;
    p[9] = protocol;
    std::memcpy(p.data() + 12, from.data(), 4);
    std::memcpy(p.data() + 16, to.data(), 4);
    PutChecksum(p, 10);
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

// An echo request as the engine sends it: header and image.
inline std::vector<uint8_t> EchoRequest(uint16_t identifier, uint16_t sequence, size_t dataSize = 32)
{
    std::vector<uint8_t> m(kEchoHeaderSize + dataSize);
    FillEchoRequest(m.data() + kEchoHeaderSize, dataSize);
    StampEchoRequest(m.data() + kEchoHeaderSize, dataSize, sequence, 1234);
    WriteEchoHeader(m.data(), m.size(), identifier, sequence);
    return m;
}

// The ICMP message answering the echo request in `original` (its IP header
// and its ICMP message): an echo reply echoes the message back; an error
// carries the original IP header and the first `quote` bytes after it.
inline std::vector<uint8_t> AnswerTo(uint8_t type, uint8_t code, const std::vector<uint8_t>& original,
                                     size_t quote = 8)
{
    const size_t ip = static_cast<size_t>(original[0] & 0x0F) * 4;
    std::vector<uint8_t> m;
    if (type == kEchoReply) {
        m.assign(original.begin() + static_cast<long>(ip), original.end());
        m[0] = kEchoReply;
        m[1] = code;
    } else {
        const size_t n = std::min(original.size(), ip + quote);
        m.assign(8 + n, 0);
        m[0] = type;
        m[1] = code;
        std::copy_n(original.begin(), n, m.begin() + 8);
    }
    PutChecksum(m, 2);
    return m;
}

} // namespace ovram::icmp::test
