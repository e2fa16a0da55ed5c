// The bytes of an echo and the reading of its answers: checksum, the data
// image, every kind of answer as it arrives on either kind of socket, and
// the line each one prints.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/icmp/EchoPacket.h"
#include "core/icmp/FormatEchoReply.h"
#include "core/icmp/IcmpStatus.h"
#include "core/icmp/PingOutput.h"
#include "tests/core/icmp/IcmpTestPackets.h"

namespace ovram::icmp {
namespace {

using namespace ovram::icmp::test;

// Gives the checksum as the two bytes that land in a packet. Copying the integer's memory, not
// shifting it, keeps the comparison independent of the machine's byte order, because
// InternetChecksum's result is meant to be stored as it is.
std::vector<uint8_t> StoredChecksum(const std::vector<uint8_t>& data)
{
    const uint16_t sum = InternetChecksum(data.data(), data.size());
    std::vector<uint8_t> bytes(2);
    std::memcpy(bytes.data(), &sum, 2);
    return bytes;
}

TEST(IcmpChecksum, MatchesTheWorkedExamples)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        // The stored value is the complement of the folded sum: ddf2 gives 220d. In the carry row
        // ffff + ffff + 0002 = 20000 hex, which folds to 0002 and is stored as fffd.
        std::vector<uint8_t> checksum;  // as stored in the packet
    };
    const Case cases[] = {
        // The sum of the example words is ddf2 (RFC 1071, section 3).
        {"RFC 1071 example", {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7}, {0x22, 0x0d}},
        {"odd length: the last byte pads to a word", {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6}, {0x23, 0x04}},
        {"one byte", {0x01}, {0xfe, 0xff}},
        {"carries fold back in", {0xff, 0xff, 0xff, 0xff, 0x00, 0x02}, {0xff, 0xfd}},
        {"nothing", {}, {0xff, 0xff}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoredChecksum(c.data), c.checksum) << c.name;
}

TEST(IcmpChecksum, AgreesWithTheNetworkOrderSumOnAnyLength)
{
    // A fixed seed gives the same bytes on each run, so a failing length can be reproduced.
    std::mt19937 random(7);
    for (size_t length = 0; length < 70; ++length) {
        std::vector<uint8_t> data(length);
        for (auto& b : data)
            b = static_cast<uint8_t>(random());
        uint32_t sum = 0;
        // An independent reference that reads words high byte first and treats a missing last byte
        // as 0, so both even and odd lengths up to 69 are covered.
        for (size_t i = 0; i < length; i += 2)
            sum += static_cast<uint32_t>(data[i] << 8 | (i + 1 < length ? data[i + 1] : 0));
        // A loop, because adding the carries back in can itself produce another carry.
        while (sum >> 16)
            sum = (sum & 0xFFFF) + (sum >> 16);
        const uint16_t expected = static_cast<uint16_t>(~sum);
        EXPECT_EQ(StoredChecksum(data), (std::vector<uint8_t>{uint8_t(expected >> 8), uint8_t(expected)}))
            << length << " bytes";
    }
}

// Pins the layout of the data image: type, code and checksum in bytes 0 to 3, thread at 4,
// sequence at 6, tick at 8, and the letter E from 12 to the end.
TEST(IcmpEchoImage, CarriesTypeThreadSequenceTickFillerAndAValidChecksum)
{
    for (size_t size : {size_t{32}, size_t{64}, size_t{9996}}) {
        std::vector<uint8_t> image(size);
        FillEchoRequest(image.data(), size);
        // Must come after the fill: only this call is given the sequence and the tick, and the
        // checksum has to cover both.
        StampEchoRequest(image.data(), size, 301, 0x11223344);
        // The field holds 16 bits, so a larger thread id is cut to its low half. It has to be
        // taken on the thread that built the image.
        const uint16_t thread = static_cast<uint16_t>(::gettid());
        EXPECT_EQ(image[0], 8) << size;
        EXPECT_EQ(image[1], 0) << size;
        EXPECT_EQ(image[4] | image[5] << 8, thread) << size;
        // Inside the image numbers are stored low byte first, unlike the header in front of it:
        // 301 = 0x012D lies as 2D 01.
        EXPECT_EQ(image[6] | image[7] << 8, 301) << size;
        EXPECT_EQ((std::vector<uint8_t>(image.begin() + 8, image.begin() + 12)),
                  (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}))
            << size;
        EXPECT_EQ(std::count(image.begin() + 12, image.end(), 'E'), static_cast<long>(size - 12)) << size;
        // Summing a block together with its own correct checksum gives all ones, whose complement
        // is 0.
        EXPECT_EQ(InternetChecksum(image.data(), size), 0) << size << ": a stamped image checks";
    }
    // The echo header in front of it: network order, and the checksum covers the image too.
    const std::vector<uint8_t> m = EchoRequest(0x1234, 25501, 40);
    EXPECT_EQ(m[0], 8);
    EXPECT_EQ(m[4] << 8 | m[5], 0x1234);
    EXPECT_EQ(m[6] << 8 | m[7], 25501);
    EXPECT_EQ(InternetChecksum(m.data(), m.size()), 0);
}

TEST(IcmpStatusText, GivesEachStatusItsText)
{
    // The rows for 11000 and 11019 lie just outside the known range, and -1 far from it; they fall
    // back to the same general text.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "success"},
        {11001, "internal buffer too_small"},
        {11002, "destination net unreachable"},
        {11003, "destination host unreachable"},
        {11004, "destination protocol unreachable"},
        {11005, "destination port unreachable"},
        {11006, "internal no resources"},
        {11007, "internal bad option"},
        {11008, "internal hardware error"},
        {11009, "internal packet too big"},
        {11010, "request timed out"},
        {11011, "internal bad request"},
        {11012, "internal bad route"},
        {11013, "TTL expired in transit"},
        {11014, "fragment reassembly time exceeded"},
        {11015, "parameter problem"},
        {11016, "source quench"},
        {11017, "internal option too big"},
        {11018, "internal bad destination"},
        {11000, "unknown error"},
        {11019, "unknown error"},
        {-1, "unknown error"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_STREQ(IcmpStatusText(status), text) << status;
}

// Every answer an echo can get, as it comes in on a raw socket (IP header,
// the error quoting our request) and on a datagram socket (an echo reply
// alone, an error through the error queue), and the line it prints.
struct AnswerCase {
    const char* name;
    uint8_t type;
    uint8_t code;
    // The status the parser must derive from type and code.
    int32_t status;
    // What EchoReplyLine returns for a round trip of 3 ms, without a line end.
    const char* line;
};
// Unreachable codes 6, 9 and 11 fold into "net unreachable", while 7, 8, 10 and those from 12 on,
// including the unknown 40, fold into "host unreachable". Codes 4 and 5 have statuses of their
// own, and their lines are the bare status text without the sender.
const AnswerCase kAnswers[] = {
    {"echo reply", kEchoReply, 0, 0, "Reply from [192.168.7.9]: icmp_seq=301 bytes=40 time<10ms TTL=61"},
    {"TTL expired", kTimeExceeded, 0, 11013, "Reply from [10.1.1.1]: TTL expired in transit"},
    {"reassembly time exceeded", kTimeExceeded, 1, 11014, "Reply from [10.1.1.1]: fragment reassembly time exceeded"},
    {"net unreachable", kUnreachable, 0, 11002, "Reply from [10.1.1.1]: destination net unreachable"},
    {"host unreachable", kUnreachable, 1, 11003, "Reply from [10.1.1.1]: destination host unreachable"},
    {"protocol unreachable", kUnreachable, 2, 11004, "Reply from [10.1.1.1]: destination protocol unreachable"},
    {"port unreachable", kUnreachable, 3, 11005, "Reply from [10.1.1.1]: destination port unreachable"},
    {"fragmentation needed", kUnreachable, 4, 11009, "internal packet too big"},
    {"source route failed", kUnreachable, 5, 11012, "internal bad route"},
    {"network unknown", kUnreachable, 6, 11002, "Reply from [10.1.1.1]: destination net unreachable"},
    {"host unknown", kUnreachable, 7, 11003, "Reply from [10.1.1.1]: destination host unreachable"},
    {"source host isolated", kUnreachable, 8, 11003, "Reply from [10.1.1.1]: destination host unreachable"},
    {"network prohibited", kUnreachable, 9, 11002, "Reply from [10.1.1.1]: destination net unreachable"},
    {"host prohibited", kUnreachable, 10, 11003, "Reply from [10.1.1.1]: destination host unreachable"},
    {"network unreachable for ToS", kUnreachable, 11, 11002, "Reply from [10.1.1.1]: destination net unreachable"},
    {"host unreachable for ToS", kUnreachable, 12, 11003, "Reply from [10.1.1.1]: destination host unreachable"},
    {"communication prohibited", kUnreachable, 13, 11003, "Reply from [10.1.1.1]: destination host unreachable"},
    {"precedence violation", kUnreachable, 14, 11003, "Reply from [10.1.1.1]: destination host unreachable"},
    {"precedence cut-off", kUnreachable, 15, 11003, "Reply from [10.1.1.1]: destination host unreachable"},
    {"a code of later standards", kUnreachable, 40, 11003, "Reply from [10.1.1.1]: destination host unreachable"},
    {"parameter problem", kParameterProblem, 0, 11015, "Reply from [10.1.1.1]: parameter problem"},
    {"source quench", kSourceQuench, 0, 11016, "Reply from [10.1.1.1]: source quench"},
};
const Ipv4 kSelf{192, 168, 7, 2};
const Ipv4 kTarget{192, 168, 7, 9};
// Errors come from here and echo replies from kTarget, so a parser that mixed up the answering
// host with the pinged one would fail.
const Ipv4 kRouter{10, 1, 1, 1};

// Holds what must be equal on both kinds of socket. For errors, identifier and sequence can only
// come from the quoted request, since the error's own header does not carry them.
void ExpectAnswer(const AnswerCase& c, const IcmpReply& reply, const char* path)
{
    EXPECT_EQ(reply.status, c.status) << c.name << " " << path;
    EXPECT_EQ(reply.identifier, 0x4242) << c.name << " " << path;
    EXPECT_EQ(reply.sequence, 301) << c.name << " " << path;
    EXPECT_EQ(reply.address, c.type == kEchoReply ? kTarget : kRouter) << c.name << " " << path;
    EXPECT_EQ(EchoReplyLine(reply, 3), c.line) << c.name << " " << path;
}

TEST(IcmpAnswer, RawPacketsGiveEachStatusAndLine)
{
    // The quoted packet has TTL 64 and the answer around it 61, so the TTL check below also shows
    // that the outer header is the one read.
    const std::vector<uint8_t> sent = WithIpHeader(EchoRequest(0x4242, 301, 40), kSelf, kTarget, 64);
    for (const AnswerCase& c : kAnswers) {
        const Ipv4 from = c.type == kEchoReply ? kTarget : kRouter;
        const std::vector<uint8_t> packet = WithIpHeader(AnswerTo(c.type, c.code, sent), from, kSelf, 61);
        IcmpReply reply;
        ASSERT_TRUE(ParseRawAnswer(packet.data(), packet.size(), reply)) << c.name;
        EXPECT_EQ(reply.ttl, 61) << c.name;
        ExpectAnswer(c, reply, "raw");
    }
}

TEST(IcmpAnswer, DatagramRepliesAndQueuedErrorsGiveEachStatusAndLine)
{
    const std::vector<uint8_t> request = EchoRequest(0x4242, 301, 40);
    for (const AnswerCase& c : kAnswers) {
        IcmpReply reply;
        const std::vector<uint8_t> m = AnswerTo(c.type, c.code, WithIpHeader(request, kSelf, kTarget, 64));
        if (c.type == kEchoReply) {
            // A datagram socket delivers no IP header, so the sender's address and the TTL are
            // passed in beside the message.
            ASSERT_TRUE(ParseDatagramAnswer(m.data(), m.size(), kTarget, 61, reply)) << c.name;
        } else {
            // The queue gives the error's type and code, the router, and our request.
            const QueuedIcmpError e{c.type, c.code, kRouter, request.data(), request.size()};
            ASSERT_TRUE(ParseQueuedError(e, reply)) << c.name;
        }
        ExpectAnswer(c, reply, "datagram");
    }
}

TEST(IcmpAnswer, PacketsThatAnswerNoEchoAreNotAnswers)
{
    const std::vector<uint8_t> request = EchoRequest(0x4242, 301, 40);
    const std::vector<uint8_t> sent = WithIpHeader(request, kSelf, kTarget, 64);
    std::vector<uint8_t> udp = sent;
    // Byte 9 of an IPv4 header is the protocol; 17 is UDP where ICMP has 1.
    udp[9] = 17;
    std::vector<uint8_t> aboutAReply = sent;
    // The IP header takes 20 bytes, so this is the type of the quoted ICMP message. An error about
    // a reply we sent is no answer to an echo of ours.
    aboutAReply[20] = kEchoReply;
    std::vector<uint8_t> ipv6 = WithIpHeader(AnswerTo(kEchoReply, 0, sent), kTarget, kSelf, 61);
    // The high half of the first byte is the IP version, here 6; the low half still says five
    // words of header, so the version alone is wrong.
    ipv6[0] = 0x65;
    const std::vector<uint8_t> shortQuote = WithIpHeader(AnswerTo(kTimeExceeded, 0, sent, 4), kRouter, kSelf, 61);
    const std::vector<uint8_t> full = WithIpHeader(AnswerTo(kEchoReply, 0, sent), kTarget, kSelf, 61);
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
    };
    // The two cut packets end after 24 bytes, 4 into the 8-byte ICMP header, and after 12 bytes of
    // the 20-byte IP header. The parser has to check the length before it reads either one.
    const Case raw[] = {
        {"our own echo request, seen on loopback", sent},
        {"a redirect", WithIpHeader(AnswerTo(kRedirect, 1, sent), kRouter, kSelf, 61)},
        {"an error about a UDP datagram", WithIpHeader(AnswerTo(kUnreachable, 3, udp), kRouter, kSelf, 61)},
        {"an error about an echo reply", WithIpHeader(AnswerTo(kUnreachable, 1, aboutAReply), kRouter, kSelf, 61)},
        {"an error quoting less than an echo header", shortQuote},
        {"not IPv4", ipv6},
        {"cut inside the ICMP header", std::vector<uint8_t>(full.begin(), full.begin() + 24)},
        {"cut inside the IP header", std::vector<uint8_t>(full.begin(), full.begin() + 12)},
        {"nothing", {}},
    };
    for (const Case& c : raw) {
        IcmpReply reply;
        EXPECT_FALSE(ParseRawAnswer(c.packet.data(), c.packet.size(), reply)) << c.name;
    }
    IcmpReply reply;
    EXPECT_FALSE(ParseDatagramAnswer(request.data(), request.size(), kTarget, 61, reply)) << "an echo request";
    // Seven bytes is one less than an echo header; the queued error below is cut at the same
    // place.
    EXPECT_FALSE(ParseDatagramAnswer(request.data(), 7, kTarget, 61, reply)) << "cut short";
    EXPECT_FALSE(ParseQueuedError({kRedirect, 0, kRouter, request.data(), request.size()}, reply)) << "redirect";
    EXPECT_FALSE(ParseQueuedError({kUnreachable, 1, kRouter, request.data(), 7}, reply)) << "cut short";
    // A bare echo reply, used as the quoted message: the queue's error must be about an echo
    // request, so this one is refused.
    const std::vector<uint8_t> notEcho = AnswerTo(kEchoReply, 0, sent);
    EXPECT_FALSE(ParseQueuedError({kUnreachable, 1, kRouter, notEcho.data(), notEcho.size()}, reply))
        << "about something that is not our echo request";
}

TEST(IcmpReplyLine, ShowsTheEchoedSequenceAndShortRoundTrips)
{
    const std::vector<uint8_t> request = EchoRequest(0x4242, 777, 64);
    const std::vector<uint8_t> m = AnswerTo(kEchoReply, 0, WithIpHeader(request, kSelf, kTarget, 64));
    IcmpReply reply;
    ASSERT_TRUE(ParseDatagramAnswer(m.data(), m.size(), kTarget, 128, reply));
    struct Case {
        uint32_t ms;
        const char* line;
    };
    // The switch lies at 10: 9 still prints as "<10ms", while 10 is shown exactly.
    const Case cases[] = {
        {0, "Reply from [192.168.7.9]: icmp_seq=777 bytes=64 time<10ms TTL=128"},
        {9, "Reply from [192.168.7.9]: icmp_seq=777 bytes=64 time<10ms TTL=128"},
        {10, "Reply from [192.168.7.9]: icmp_seq=777 bytes=64 time=10ms TTL=128"},
        {2500, "Reply from [192.168.7.9]: icmp_seq=777 bytes=64 time=2500ms TTL=128"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EchoReplyLine(reply, c.ms), c.line) << c.ms << " ms";

    // The sequence shown is the one the peer echoed in the data, not the
    // header's; with too little data echoed, the header's.
    std::vector<uint8_t> echoed(m);
    // Changes the low byte of the sequence in the data from 0x09 to 0x39 and leaves the header at
    // 777. The checksum is not renewed, yet the message must still parse.
    echoed[kEchoHeaderSize + kImageSequence] = 0x39;  // 0x0339 = 825
    IcmpReply other;
    ASSERT_TRUE(ParseDatagramAnswer(echoed.data(), echoed.size(), kTarget, 128, other));
    EXPECT_EQ(EchoReplyLine(other, 0), "Reply from [192.168.7.9]: icmp_seq=825 bytes=64 time<10ms TTL=128");
    // With four bytes of data the echoed sequence, which starts at byte 6 of the image, is not
    // there; the byte count in the line shrinks to 4 as well.
    ASSERT_TRUE(ParseDatagramAnswer(m.data(), kEchoHeaderSize + 4, kTarget, 128, other));
    EXPECT_EQ(EchoReplyLine(other, 0), "Reply from [192.168.7.9]: icmp_seq=777 bytes=4 time<10ms TTL=128");
}

TEST(IcmpReplyLine, FormatEchoReplyMeasuresTheRoundTripAndAppendsTheLine)
{
    const std::vector<uint8_t> m = AnswerTo(kEchoReply, 0, WithIpHeader(EchoRequest(1, 301, 32), kSelf, kTarget, 64));
    IcmpReply reply;
    ASSERT_TRUE(ParseDatagramAnswer(m.data(), m.size(), kTarget, 57, reply));

    CPingOutput out;
    // A send time in the past stands in for network delay. The expected "<10ms" leaves about 7 ms
    // for the code up to the measurement.
    const EchoClock::time_point quick = EchoClock::now() - std::chrono::milliseconds(3);
    uint32_t rtt = 99;
    uint8_t ttl = 0;
    Ipv4 from{};
    // The return value is the reply's status, 0 for success; the figures come back through the
    // pointers.
    EXPECT_EQ(FormatEchoReply(&reply, &out, &quick, &rtt, &ttl, &from), 0);
    EXPECT_GE(rtt, 3u);
    EXPECT_EQ(ttl, 57);
    EXPECT_EQ(from, kTarget);
    // The text ends with CR LF, which EchoReplyLine itself does not add.
    EXPECT_EQ(out.Text(), "Reply from [192.168.7.9]: icmp_seq=301 bytes=32 time<10ms TTL=57\r\n");

    // The output object collects lines, so the first one has to go before the next comparison.
    out.Clear();
    const EchoClock::time_point slow = EchoClock::now() - std::chrono::milliseconds(40);
    EXPECT_EQ(FormatEchoReply(&reply, &out, &slow, &rtt, nullptr, nullptr), 0);
    EXPECT_GE(rtt, 40u);
    // Only a lower bound of 40 ms is certain, so the expected line is built from the round trip
    // actually returned.
    EXPECT_EQ(out.Text(), "Reply from [192.168.7.9]: icmp_seq=301 bytes=32 time=" + std::to_string(rtt) +
                              "ms TTL=57\r\n");

    // Without a text only the figures; without a reply or a send time nothing.
    IcmpReply expired;
    expired.status = kIcmpTtlExpiredTransit;
    // Text, round trip, TTL and address pointers may all be null; the status is still returned.
    EXPECT_EQ(FormatEchoReply(&expired, nullptr, &quick, nullptr, nullptr, nullptr), kIcmpTtlExpiredTransit);
    out.Clear();
    // A missing reply or send time gives -1, and the empty text checked below shows that nothing
    // was appended before the refusal.
    EXPECT_EQ(FormatEchoReply(nullptr, &out, &quick, &rtt, &ttl, &from), -1);
    EXPECT_EQ(FormatEchoReply(&reply, &out, nullptr, &rtt, &ttl, &from), -1);
    EXPECT_EQ(out.Text(), "");
}

} // namespace
} // namespace ovram::icmp
