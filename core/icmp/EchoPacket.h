#pragma once
// The bytes of an echo: the data image every echo request carries, the ICMP
// header in front of it, and the reading of what comes back (echo replies
// and the ICMP errors that name one of our echoes).
//
// An echo on the wire is an 8-byte ICMP echo header (identifier and sequence
// in network order) followed by the data image. The image itself starts with
// a copy of an echo header, stored little-endian, then the send tick and 'E'
// filler, so a reply line can show the sequence the peer echoed back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/icmp/IcmpStatus.h"

namespace ovram::icmp {

// a.b.c.d stored as a, b, c, d.
using Ipv4 = std::array<uint8_t, 4>;

// "a.b.c.d".
[[nodiscard]] std::string DottedIpv4(const Ipv4& address);

inline constexpr size_t kEchoHeaderSize = 8;

// Offsets in the data image.
inline constexpr size_t kImageType = 0;        // 8, echo request
inline constexpr size_t kImageCode = 1;        // 0
inline constexpr size_t kImageChecksum = 2;    // InternetChecksum of the image
inline constexpr size_t kImageIdentifier = 4;  // low 16 bits of the sending thread's id
inline constexpr size_t kImageSequence = 6;    // session x 100 + echo number
inline constexpr size_t kImageTick = 8;        // milliseconds tick at send time
inline constexpr size_t kImageFill = 12;       // 'E' up to the end
inline constexpr uint8_t kImageFillByte = 'E';

inline constexpr uint8_t kIcmpTypeEchoRequest = 8;

// The Internet checksum (RFC 1071): 16-bit words summed in the machine's
// byte order, an odd last byte added as it stands, the carries folded, the
// sum complemented. Stored in machine order it checks on any host.
[[nodiscard]] uint16_t InternetChecksum(const uint8_t* data, size_t length);

// Writes the image's echo header (type 8, code 0, checksum 0, the calling
// thread's identifier, sequence 0) and the 'E' filler; `size` bytes.
void FillEchoRequest(uint8_t* data, size_t size);

// Puts the sequence and the tick into the image and its checksum over all
// `size` bytes.
void StampEchoRequest(uint8_t* data, size_t size, uint16_t sequence, uint32_t tick);

// Writes the echo header in front of the image: `message` holds the header
// and the image, `size` bytes in all; the checksum covers both.
void WriteEchoHeader(uint8_t* message, size_t size, uint16_t identifier, uint16_t sequence);

// One answer to an echo request.
struct IcmpReply {
    Ipv4 address{};                 // who answered: the target, or the router reporting an error
    int32_t status = kIcmpSuccess;  // 0 for an echo reply, else the error's status
    uint8_t ttl = 0;                // TTL of the answer; 0 when the system does not tell it
    uint16_t identifier = 0;        // of the echo request answered
    uint16_t sequence = 0;          // of the echo request answered
    const uint8_t* data = nullptr;  // the echoed image (echo replies only)
    uint16_t dataSize = 0;
};

// A packet from a raw ICMP socket: an IPv4 header, then the ICMP message. An
// error names the echo it answers by the original header it carries. False
// for anything that answers none of our echoes (echo requests, redirects,
// errors about other protocols, truncated packets).
[[nodiscard]] bool ParseRawAnswer(const uint8_t* packet, size_t size, IcmpReply& reply);

// A message from a datagram ICMP socket: the ICMP message alone; the system
// tells the source and the TTL beside it. False for anything but an echo reply.
[[nodiscard]] bool ParseDatagramAnswer(const uint8_t* message, size_t size, const Ipv4& from, uint8_t ttl,
                                       IcmpReply& reply);

// An ICMP error that a datagram ICMP socket queued for one of its echoes:
// type and code of the error, the router that sent it, and the start of the
// echo request it is about (as we sent it, header first).
struct QueuedIcmpError {
    uint8_t type = 0;
    uint8_t code = 0;
    Ipv4 offender{};
    const uint8_t* original = nullptr;
    size_t size = 0;
};
[[nodiscard]] bool ParseQueuedError(const QueuedIcmpError& error, IcmpReply& reply);

} // namespace ovram::icmp
