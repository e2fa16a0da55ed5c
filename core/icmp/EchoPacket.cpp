/*
 * Builds outgoing echo requests and turns what comes back into an IcmpReply. On the way out,
 * FillEchoRequest lays down the constant part of the image, StampEchoRequest adds sequence, tick
 * and image checksum, and WriteEchoHeader comes last because its checksum covers the finished
 * image. On the way in, ParseRawAnswer strips the IP header and hands echo replies to
 * ParseDatagramAnswer, while ParseQueuedError reads errors from the socket's error queue. The
 * parsers leave the reply untouched when they return false.
 */
#include "core/icmp/EchoPacket.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace ovram::icmp {
namespace {

constexpr size_t kMinIpHeader = 20;
constexpr uint8_t kProtocolIcmp = 1;
constexpr size_t kIpTtl = 8;
constexpr size_t kIpProtocol = 9;
constexpr size_t kIpSource = 12;

void PutLe16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutBe16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

uint16_t GetBe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

void PutChecksum(uint8_t* p, const uint8_t* data, size_t size)
{
    // The field lies inside the summed bytes, so an old checksum must be zeroed before the sum is
    // taken.
    p[0] = p[1] = 0;
    const uint16_t sum = InternetChecksum(data, size);
    // Copied in machine order to match how the words were summed; PutLe16 or PutBe16 would swap it
    // on some hosts.
    std::memcpy(p, &sum, sizeof sum);
}

// Length of the IPv4 header at `packet`, 0 when there is none of `size` bytes.
size_t IpHeaderLength(const uint8_t* packet, size_t size)
{
    if (size < kMinIpHeader || (packet[0] >> 4) != 4)
        return 0;
    // The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20 bytes, 0x46 gives 24.
    const size_t length = static_cast<size_t>(packet[0] & 0x0F) * 4;
    return length >= kMinIpHeader && length <= size ? length : 0;
}

} // namespace

std::string DottedIpv4(const Ipv4& a)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
    return text;
}

uint16_t InternetChecksum(const uint8_t* data, size_t length)
{
    // 64 bits so that no length can overflow the sum before it is folded.
    uint64_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2) {
        uint16_t word;
        // memcpy because data may start at an odd address.
        std::memcpy(&word, data + i, sizeof word);
        sum += word;
    }
    if (i < length) {
        // The odd byte as the first byte of a zero-padded word.
        uint16_t word = 0;
        std::memcpy(&word, data + i, 1);
        sum += word;
    }
    // One fold can carry again: 0x1FFFF becomes 0x10000, then 1, and the result is 0xFFFE.
    while (sum >> 16)
        sum = (sum >> 16) + (sum & 0xFFFF);
    return static_cast<uint16_t>(~sum);
}

void FillEchoRequest(uint8_t* data, size_t size)
{
    if (!data || size < kImageFill)
        return;
    data[kImageType] = kIcmpTypeEchoRequest;
    data[kImageCode] = 0;
    PutLe16(data + kImageChecksum, 0);
    // Larger thread ids are cut: 70000 is stored as 4464.
    PutLe16(data + kImageIdentifier, static_cast<uint16_t>(::gettid()));
    PutLe16(data + kImageSequence, 0);
    std::memset(data + kImageTick, 0, kImageFill - kImageTick);
    std::memset(data + kImageFill, kImageFillByte, size - kImageFill);
}

void StampEchoRequest(uint8_t* data, size_t size, uint16_t sequence, uint32_t tick)
{
    if (!data || size < kImageFill)
        return;
    for (size_t k = 0; k < 4; ++k)
        data[kImageTick + k] = static_cast<uint8_t>(tick >> (8 * k));
    PutLe16(data + kImageSequence, sequence);
    // Last, since the sum covers the sequence and tick just written; the same image can be stamped
    // again for the next echo.
    PutChecksum(data + kImageChecksum, data, size);
}

void WriteEchoHeader(uint8_t* message, size_t size, uint16_t identifier, uint16_t sequence)
{
    if (!message || size < kEchoHeaderSize)
        return;
    message[0] = kIcmpTypeEchoRequest;
    message[1] = 0;
    PutBe16(message + 4, identifier);
    PutBe16(message + 6, sequence);
    PutChecksum(message + 2, message, size);
}

bool ParseRawAnswer(const uint8_t* packet, size_t size, IcmpReply& reply)
{
    const size_t ip = packet ? IpHeaderLength(packet, size) : 0;
    // The size check also keeps the type and code reads in bounds and the subtraction of
    // kEchoHeaderSize below from wrapping.
    if (ip == 0 || packet[kIpProtocol] != kProtocolIcmp || size < ip + kEchoHeaderSize)
        return false;
    const uint8_t* icmp = packet + ip;
    const size_t icmpSize = size - ip;
    const int32_t status = IcmpAnswerStatus(icmp[0], icmp[1]);
    if (status < 0)
        return false;
    Ipv4 from;
    std::memcpy(from.data(), packet + kIpSource, from.size());
    if (status == kIcmpSuccess)
        return ParseDatagramAnswer(icmp, icmpSize, from, packet[kIpTtl], reply);

    // An error carries the IP header of the packet it is about and at least
    // the first 8 bytes of that packet: our echo header, if it was an echo.
    const uint8_t* inner = icmp + kEchoHeaderSize;
    const size_t innerSize = icmpSize - kEchoHeaderSize;
    const size_t innerIp = IpHeaderLength(inner, innerSize);
    if (innerIp == 0 || inner[kIpProtocol] != kProtocolIcmp || innerSize < innerIp + kEchoHeaderSize)
        return false;
    const uint8_t* echo = inner + innerIp;
    if (echo[0] != kIcmpTypeEchoRequest)
        return false;
    reply = IcmpReply{};
    // The address is the outer source, so the reporting router and not the pinged target; data
    // stays null.
    reply.address = from;
    reply.status = status;
    reply.ttl = packet[kIpTtl];
    reply.identifier = GetBe16(echo + 4);
    reply.sequence = GetBe16(echo + 6);
    return true;
}

bool ParseDatagramAnswer(const uint8_t* message, size_t size, const Ipv4& from, uint8_t ttl, IcmpReply& reply)
{
    if (!message || size < kEchoHeaderSize || IcmpAnswerStatus(message[0], message[1]) != kIcmpSuccess)
        return false;
    reply = IcmpReply{};
    reply.address = from;
    reply.status = kIcmpSuccess;
    reply.ttl = ttl;
    reply.identifier = GetBe16(message + 4);
    reply.sequence = GetBe16(message + 6);
    // Points into the caller's buffer without copying, so it holds only until that buffer is
    // reused.
    reply.data = message + kEchoHeaderSize;
    const size_t dataSize = size - kEchoHeaderSize;
    reply.dataSize = static_cast<uint16_t>(dataSize > 0xFFFF ? 0xFFFF : dataSize);
    return true;
}

bool ParseQueuedError(const QueuedIcmpError& error, IcmpReply& reply)
{
    const int32_t status = IcmpAnswerStatus(error.type, error.code);
    // Here the original starts at the echo header, with no IP header to skip. The ttl stays 0 for
    // the caller to fill in.
    if (status <= kIcmpSuccess || !error.original || error.size < kEchoHeaderSize ||
        error.original[0] != kIcmpTypeEchoRequest)
        return false;
    reply = IcmpReply{};
    reply.address = error.offender;
    reply.status = status;
    reply.identifier = GetBe16(error.original + 4);
    reply.sequence = GetBe16(error.original + 6);
    return true;
}

} // namespace ovram::icmp
