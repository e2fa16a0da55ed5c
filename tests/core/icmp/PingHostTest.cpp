// The echo engine over a scripted network: the bounds it holds a request
// to, the status and counts each run of answers leaves, the lines it
// prints, the sequence numbers it sends, and what it does without a socket.

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/icmp/PingHost.h"
#include "tests/core/icmp/FakeIcmpSocket.h"
#include "tests/core/icmp/IcmpTestText.h"

namespace ovram::icmp {
namespace {

using namespace ovram::icmp::test;

const Ipv4 kTarget{192, 168, 7, 9};

// Bounds of the wait differ by 500 ms and more; a loaded machine may take
// some milliseconds between the engine's clock reading and the send.
constexpr long kWaitSlackMs = 100;

// Apart from `count`, which is passed on as given, each value set here already lies within the
// engine's bounds. A test that changes one field therefore sees the effect of that field alone.
// Output and session are left for the test to set.
PingRequest Request(uint8_t count)
{
    PingRequest r;
    r.address = kTarget;
    r.count = count;
    r.timeoutMs = 2000;
    r.dataSize = 64;
    r.ttl = 255;
    return r;
}

// A result that no run wrote.
PingResult Untouched()
{
    // The values are unlike what the runs here leave, so a refused call that cleared or rewrote
    // the result would show up as a changed 7, 9 or 12345.
    PingResult r;
    r.replies = 7;
    r.answers = 8;
    r.minimumMs = 9;
    r.status = 12345;
    return r;
}

TEST(IcmpPingHost, HoldsTheRequestToItsBounds)
{
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so each converts to this plain function
        // pointer. It edits the base request just before the run, and the remaining fields give
        // what must then reach the network.
        void (*change)(PingRequest&);
        size_t echoes;
        long waitMs;
        size_t dataSize;
        uint8_t ttl;
        bool dontFragment;
    };
    const Case cases[] = {
        {"as asked", [](PingRequest&) {}, 3, 2000, 64, 255, false},
        {"count 150 runs 99 echoes", [](PingRequest& r) { r.count = 150; }, 99, 2000, 64, 255, false},
        {"time-out 500 waits 1,000 ms", [](PingRequest& r) { r.timeoutMs = 500; }, 3, 1000, 64, 255, false},
        {"time-out 0 waits 1,000 ms", [](PingRequest& r) { r.timeoutMs = 0; }, 3, 1000, 64, 255, false},
        {"time-out 40,000 waits 30,000 ms", [](PingRequest& r) { r.timeoutMs = 40000; }, 3, 30000, 64, 255, false},
        {"data size 10 is sent as 32", [](PingRequest& r) { r.dataSize = 10; }, 3, 2000, 32, 255, false},
        {"data size 20,000 is sent as 9,996", [](PingRequest& r) { r.dataSize = 20000; }, 3, 2000, 9996, 255, false},
        {"TTL 0 is sent as 1", [](PingRequest& r) { r.ttl = 0; }, 3, 2000, 64, 1, false},
        {"any don't-fragment value sets the flag", [](PingRequest& r) { r.dontFragment = 7; }, 3, 2000, 64, 255, true},
    };
    for (const Case& c : cases) {
        // A new net for each case keeps the recorded sends and options to one run. Its script
        // stays empty, and such a net answers each echo with a reply, which the reply count at the
        // end of the loop relies on.
        FakeIcmpNet net;
        CIcmpPingEngine engine(net.Opener());
        PingRequest r = Request(3);
        c.change(r);
        ASSERT_EQ(engine.Ping(&r), 0) << c.name;
        const auto sends = net.Sends();
        ASSERT_EQ(sends.size(), c.echoes) << c.name;
        for (const auto& s : sends) {
            EXPECT_NEAR(s.wait.count(), c.waitMs, kWaitSlackMs) << c.name;
            EXPECT_EQ(s.message.size(), kEchoHeaderSize + c.dataSize) << c.name;
            EXPECT_EQ(s.target, kTarget) << c.name;
        }
        // One run sets its options once, however many echoes it sends: the case with 99 echoes
        // also leaves one record. The check is an ASSERT because the lines below index element 0.
        ASSERT_EQ(net.Options().size(), 1u) << c.name;
        EXPECT_EQ(net.Options()[0].ttl, c.ttl) << c.name;
        EXPECT_EQ(net.Options()[0].dontFragment, c.dontFragment) << c.name;
        EXPECT_EQ(r.Result().replies, c.echoes) << c.name;
    }
}

TEST(IcmpPingHost, RefusesRequestsThatCannotBeSentAndWritesNothing)
{
    FakeIcmpNet net;
    CIcmpPingEngine engine(net.Opener());
    CPingOutput out;
    EXPECT_EQ(engine.Ping(nullptr), kPingBadRequest);
    // The unary plus turns each lambda into a function pointer. Without it the two lambdas would
    // have different types and the braced list could not be deduced.
    for (auto change : {+[](PingRequest& r) { r.count = 0; }, +[](PingRequest& r) { r.address = {}; }}) {
        PingRequest r = Request(1);
        change(r);
        r.output = &out;
        r.SetResult(Untouched());
        EXPECT_EQ(engine.Ping(&r), kPingBadRequest);
        EXPECT_EQ(r.Result().replies, 7u);
        EXPECT_EQ(r.Result().status, 12345);
    }
    // The net is shared by the null request, the zero count and the empty address, so this one
    // check covers all three: a request is refused before any socket is opened.
    EXPECT_EQ(net.Opened(), 0) << "nothing was sent";
    EXPECT_EQ(out.Text(), "");
}

TEST(IcmpPingHost, WithoutAnIcmpSocketSaysSoAndLeavesTheResults)
{
    FakeIcmpNet net;
    net.opens = false;
    CIcmpPingEngine engine(net.Opener());
    CPingOutput out;
    // Text already in the output must survive, since the engine appends its line and does not
    // replace what is there.
    out.Append("earlier\r\n");
    PingRequest r = Request(4);
    r.output = &out;
    r.SetResult(Untouched());
    EXPECT_EQ(engine.Ping(&r), kPingNoService);
    EXPECT_EQ(out.Text(), "earlier\r\nfailed to create ICMP file\r\n");
    EXPECT_EQ(r.Result().replies, 7u);
    EXPECT_EQ(r.Result().minimumMs, 9u);
    EXPECT_EQ(r.Result().status, 12345);
    // Without an output there is nothing to say, and the result is the same.
    r.output = nullptr;
    EXPECT_EQ(engine.Ping(&r), kPingNoService);
    // Ties the two constants together: the line is the text plus CR LF, the same ending that the
    // output check above expects.
    EXPECT_EQ(kPingNoServiceLine, std::string(kPingNoServiceText) + "\r\n");
}

// What a run's answers leave: the status, and which of them say the
// target is there. An error answer is an answer but not a reply.
TEST(IcmpPingHost, StatusAndCountsFollowTheAnswers)
{
    // Status 0 alone does not mean the target answered. One TTL expired leaves 11013, but two
    // leave 0 with replies still 0, so a caller has to look at `replies`. A time-out after an
    // error gives 11010, while a time-out after a reply leaves 0.
    const FakeAnswer ttlExpired = Error(kTimeExceeded, 0);
    const FakeAnswer hostUnreachable = Error(kUnreachable, 1);
    // A refused send is expected to look just like a time-out: Ping still returns 0, the status is
    // 11010, nothing is counted and the timed-out line is printed.
    FakeAnswer sendFails = Silence();
    sendFails.kind = FakeAnswer::Kind::SendFails;
    struct Case {
        const char* name;
        std::vector<FakeAnswer> script;
        int32_t status;
        uint32_t replies;
        uint32_t answers;
        Ipv4 replyAddress;
        std::vector<std::string> lines;  // sequence numbers from session 5
    };
    const std::string reply = "Reply from [192.168.7.9]: icmp_seq=";
    const std::string expired = "Reply from [10.0.0.1]: TTL expired in transit";
    const std::string unreachable = "Reply from [10.0.0.1]: destination host unreachable";
    // Only the start of the line. Each case adds the sequence number and the ending, as `reply`
    // above also needs.
    const std::string timedOut = "ping 192.168.7.9 icmp_seq=";
    const Case cases[] = {
        {"one echo reply", {Reply()}, 0, 1, 1, kTarget, {reply + "501 bytes=64 time? TTL=64"}},
        {"one TTL expired keeps its status", {ttlExpired}, 11013, 0, 1, {10, 0, 0, 1}, {expired}},
        {"two TTL expired make it 0", {ttlExpired, ttlExpired}, 0, 0, 2, {10, 0, 0, 1}, {expired, expired}},
        {"host unreachable is no reply", {hostUnreachable}, 11003, 0, 1, {10, 0, 0, 1}, {unreachable}},
        {"two host unreachable: status 0, still no reply",
         {hostUnreachable, hostUnreachable}, 0, 0, 2, {10, 0, 0, 1}, {unreachable, unreachable}},
        {"time-outs", {Silence(), Silence()}, 11010, 0, 0, {}, {timedOut + "501 timed out", timedOut + "502 timed out"}},
        {"a reply, then a time-out", {Reply(), Silence()}, 0, 1, 1, kTarget,
         {reply + "501 bytes=64 time? TTL=64", timedOut + "502 timed out"}},
        {"a time-out, then a reply", {Silence(), Reply()}, 0, 1, 1, kTarget,
         {timedOut + "501 timed out", reply + "502 bytes=64 time? TTL=64"}},
        {"an error, then a time-out", {ttlExpired, Silence()}, 11010, 0, 1, {10, 0, 0, 1},
         {expired, timedOut + "502 timed out"}},
        {"an error, then a reply", {hostUnreachable, Reply()}, 0, 1, 2, kTarget,
         {unreachable, reply + "502 bytes=64 time? TTL=64"}},
        {"a send the system refuses", {sendFails}, 11010, 0, 0, {}, {timedOut + "501 timed out"}},
    };
    for (const Case& c : cases) {
        FakeIcmpNet net;
        net.script = c.script;
        CIcmpPingEngine engine(net.Opener());
        CPingOutput out;
        // The count equals the script's length, so each echo uses up one scripted answer. With
        // session 5 the first echo is 5 * 100 + 1 = 501.
        PingRequest r = Request(static_cast<uint8_t>(c.script.size()));
        r.session = 5;
        r.output = &out;
        ASSERT_EQ(engine.Ping(&r), 0) << c.name;
        const PingResult res = r.Result();
        EXPECT_EQ(res.status, c.status) << c.name;
        EXPECT_EQ(res.replies, c.replies) << c.name;
        EXPECT_EQ(res.answers, c.answers) << c.name;
        EXPECT_EQ(res.replyAddress, c.replyAddress) << c.name;
        std::vector<std::string> lines = Lines(out.Text());
        // Replaces the measured time so that the lines can be compared whole. "timed out" is left
        // alone, because the pattern needs "<10ms" or "=NNms" right after "time".
        for (auto& l : lines)
            l = WithoutTime(l);
        EXPECT_EQ(lines, c.lines) << c.name;
        // The order must hold even for runs without an answer, such as the two time-outs.
        EXPECT_LE(res.minimumMs, res.maximumMs) << c.name;
        EXPECT_LE(res.maximumMs, res.totalMs) << c.name;
    }
}

TEST(IcmpPingHost, KeepsTheFiguresOfTheLastAnswer)
{
    FakeIcmpNet net;
    FakeAnswer near = Reply();
    // Other tests show Reply() arriving with TTL 64, so 63 proves that the figure was read from
    // this answer.
    near.ttl = 63;
    net.script = {Error(kTimeExceeded, 0, {10, 9, 9, 9}), near};
    CIcmpPingEngine engine(net.Opener());
    PingRequest r = Request(2);
    ASSERT_EQ(engine.Ping(&r), 0);
    EXPECT_EQ(r.Result().replyAddress, kTarget);
    EXPECT_EQ(r.Result().replyTtl, 63);
}

TEST(IcmpPingHost, NumbersEchoesBySessionAndEchoesTheSequence)
{
    // Session 255 is the upper edge: its echoes are 25501 to 25503, and even echo 99 would be
    // 25599, which fits the 16-bit sequence field.
    for (uint8_t session : {uint8_t{0}, uint8_t{3}, uint8_t{255}}) {
        FakeIcmpNet net;
        CIcmpPingEngine engine(net.Opener());
        CPingOutput out;
        PingRequest r = Request(3);
        r.session = session;
        r.output = &out;
        ASSERT_EQ(engine.Ping(&r), 0);
        const auto sends = net.Sends();
        ASSERT_EQ(sends.size(), 3u);
        const std::vector<std::string> lines = Lines(out.Text());
        ASSERT_EQ(lines.size(), 3u);
        for (unsigned n = 1; n <= 3; ++n) {
            const unsigned sequence = session * 100u + n;
            const std::vector<uint8_t>& m = sends[n - 1].message;
            // The header holds the sequence high byte first, the image low byte first. For session
            // 3, echo 1 is 301 = 0x012D: bytes 01 2D in the header, 2D 01 in the image.
            EXPECT_EQ(m[6] << 8 | m[7], static_cast<int>(sequence)) << "header of echo " << n;
            const uint8_t* image = m.data() + kEchoHeaderSize;
            EXPECT_EQ(image[6] | image[7] << 8, static_cast<int>(sequence)) << "image of echo " << n;
            // An Internet checksum taken over data that includes its own correct checksum comes to
            // 0. The image carries a checksum of its own, so it is checked separately from the
            // whole message.
            EXPECT_EQ(InternetChecksum(m.data(), m.size()), 0) << "echo " << n;
            EXPECT_EQ(InternetChecksum(image, m.size() - kEchoHeaderSize), 0) << "echo " << n;
            // The space after the number keeps a shorter number from matching the start of a
            // longer one, as 1 would in 10.
            EXPECT_NE(lines[n - 1].find("icmp_seq=" + std::to_string(sequence) + " "), std::string::npos)
                << lines[n - 1];
        }
    }
}

TEST(IcmpPingHost, PassesOverStrayAnswers)
{
    struct Case {
        const char* name;
        FakeAnswer::Stray stray;
        bool datagram;
    };
    const Case cases[] = {
        {"a late reply to the echo before", FakeAnswer::Stray::EarlierSequence, false},
        {"a late reply to the echo before (datagram socket)", FakeAnswer::Stray::EarlierSequence, true},
        {"someone else's echo with our sequence", FakeAnswer::Stray::OtherIdentifier, false},
    };
    for (const Case& c : cases) {
        FakeIcmpNet net;
        // Linux picks the identifier itself on a datagram ICMP socket, so there the engine must
        // recognise its answer without relying on the one it asked for. The case with a foreign
        // identifier is run only in the other mode.
        net.ownsIdentifier = c.datagram;
        FakeAnswer a = Reply();
        a.strayFirst = c.stray;
        net.script = {a, a};
        CIcmpPingEngine engine(net.Opener());
        CPingOutput out;
        PingRequest r = Request(2);
        r.session = 1;
        r.output = &out;
        ASSERT_EQ(engine.Ping(&r), 0) << c.name;
        // The count alone would not reveal a stray taken for the real answer, so the lines below
        // also check that echo 101 and echo 102 each got their own reply.
        EXPECT_EQ(r.Result().replies, 2u) << c.name;
        const std::vector<std::string> lines = Lines(out.Text());
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_NE(lines[0].find("icmp_seq=101 "), std::string::npos) << c.name << ": " << lines[0];
        EXPECT_NE(lines[1].find("icmp_seq=102 "), std::string::npos) << c.name << ": " << lines[1];
    }
}

TEST(IcmpPingHost, LimitPingRequestGivesWhatIsSent)
{
    // Calls the limiting step directly, with no engine or net. Count, time-out, data size and TTL
    // start out of bounds and come back at the nearest one, such as -5 to 1000 and 31 to 32.
    // Session, address and tos pass through unchanged, and the don't-fragment value 2 becomes
    // true.
    PingRequest r;
    r.session = 9;
    r.address = kTarget;
    r.count = 200;
    r.timeoutMs = -5;
    r.dataSize = 31;
    r.ttl = 0;
    r.tos = 0xB8;
    r.dontFragment = 2;
    const PingSettings s = LimitPingRequest(r);
    EXPECT_EQ(s.session, 9);
    EXPECT_EQ(s.address, kTarget);
    EXPECT_EQ(s.count, 99);
    EXPECT_EQ(s.timeoutMs, 1000);
    EXPECT_EQ(s.dataSize, 32);
    EXPECT_EQ(s.ttl, 1);
    EXPECT_EQ(s.tos, 0xB8);
    EXPECT_TRUE(s.dontFragment);
}

} // namespace
} // namespace ovram::icmp
