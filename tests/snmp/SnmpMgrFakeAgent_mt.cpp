// The manager layer against a scripted agent in this process: matching by
// request id, late and foreign datagrams, retries, v2c exceptions, error
// status pass-through and the exact request bytes.
#include "snmp/SnmpMgr.h"
#include "tests/snmp/ScriptedUdpAgent.h"
#include "tests/snmp/SnmpTestBytes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWriteRoad.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace ovram {
namespace {

using test::Bytes;
using test::Cat;
using test::Seq;
using test::Tlv;

// Encodes the shortest two's complement INTEGER, as the encoder under test must, so that images
// can be compared byte for byte. It writes four bytes, highest first, then drops leading ones that
// add nothing.
Bytes IntTlv(std::int32_t v)
{
    Bytes content;
    for (int shift = 24; shift >= 0; shift -= 8)
        content.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
    // A leading 00 or FF may go only if the next byte keeps the same sign: 200 stops at 00 C8, and
    // -129 (FF FF FF 7F) at FF 7F. The size test leaves 0 and -1 their single byte.
    while (content.size() > 1 && ((content[0] == 0 && !(content[1] & 0x80)) || (content[0] == 0xFF && (content[1] & 0x80))))
        content.erase(content.begin());
    return Tlv(0x02, content);
}

// Builds an answer with version 1 and community "public". binds is the bare content of the binding
// list, one or more bindings joined together; the SEQUENCE around them is added here, so callers
// must not wrap the list themselves.
Bytes Response(std::int32_t id, std::int32_t status, std::int32_t index, const Bytes& binds)
{
    return test::Message(1, "public", 0xA2, Cat({IntTlv(id), IntTlv(status), IntTlv(index), Tlv(0x30, binds)}));
}

// 1.3.6.1.9.<n>
Bytes Name(std::uint8_t n) { return {0x06, 0x05, 0x2B, 0x06, 0x01, 0x09, n}; }

// The request id of a request datagram (hand parse of our own fixed layout:
// SEQUENCE, version, community, PDU, request id).
std::int32_t RequestIdOf(const Bytes& req)
{
    std::size_t p = 2;                    // SEQUENCE + short length
    p += 3;                               // version
    p += 2 + req[p + 1];                  // community
    p += 2;                               // PDU tag + short length
    const std::size_t n = req[p + 1];
    // Starting from -1 fills the upper bytes with ones, so a negative id shorter than four bytes
    // keeps its sign: FF 7F reads as -129, not 65407.
    std::int32_t v = (req[p + 2] & 0x80) ? -1 : 0;
    for (std::size_t k = 0; k < n; ++k)
        v = static_cast<std::int32_t>((static_cast<std::uint32_t>(v) << 8) | req[p + 2 + k]);
    return v;
}

using FakeAgent = test::ScriptedUdpAgent;

// Gives the same OID as Name(last), here as numbers for the request and there as bytes for the
// answer.
SnmpVarBindList OneName(std::uint32_t last)
{
    SnmpVarBindList list;
    list.list.push_back({{1, 3, 6, 1, 9, last}, {}});
    return list;
}

TEST(SnmpMgrFakeAgent, LateAndForeignAnswersAreDroppedAndTheMatchingOneIsTaken)
{
    // The values 1, 2 and 3 show which datagram was taken, and only the last one fits in both id
    // and sender. The malformed one claims three bytes of content and has two.
    FakeAgent agent([](const Bytes& req, int) {
        const std::int32_t id = RequestIdOf(req);
        return std::vector<FakeAgent::Reply>{
            {Response(id - 1, 0, 0, Seq({Name(1), {0x02, 0x01, 0x01}})), false}, // late answer
            {Response(id, 0, 0, Seq({Name(1), {0x02, 0x01, 0x02}})), true},      // right id, wrong sender
            {Bytes{0x30, 0x03, 0x02, 0x01}, false},                              // malformed
            {Response(id, 0, 0, Seq({Name(1), {0x02, 0x01, 0x03}})), false},     // the answer
        };
    });
    auto s = SnmpMgrOpen("127.0.0.1", "public", 2000, 0, agent.Port());
    ASSERT_TRUE(s);
    // Ids go up by one, so in the second round the late answer carries exactly the id of the first
    // round's request. There are no retries, so the single try must go on waiting after each
    // dropped datagram; two requests in total show that nothing was sent again.
    for (int round = 0; round < 2; ++round) {
        SnmpVarBindList list = OneName(1);
        std::int32_t status = -1, index = -1;
        ASSERT_TRUE(SnmpMgrRequest(s.get(), 0xA0, list, status, index));
        EXPECT_EQ(status, 0);
        ASSERT_EQ(list.len(), 1u);
        EXPECT_EQ(list.list[0].value.type, ber::kInteger);
        EXPECT_EQ(list.list[0].value.number, 3u);
    }
    const auto requests = agent.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(RequestIdOf(requests[1]), RequestIdOf(requests[0]) + 1);
}

TEST(SnmpMgrFakeAgent, RetryResendsTheSameRequestAndAcceptsTheAnswerToIt)
{
    FakeAgent agent([](const Bytes& req, int count) {
        // The count includes the current request, so the first two sends meet silence and the
        // third, the last that two retries allow, is answered.
        if (count < 3)
            return std::vector<FakeAgent::Reply>{};
        return std::vector<FakeAgent::Reply>{{Response(RequestIdOf(req), 0, 0, Seq({Name(2), {0x05, 0x00}})), false}};
    });
    auto s = SnmpMgrOpen("127.0.0.1", "public", 150, 2, agent.Port());
    ASSERT_TRUE(s);
    SnmpVarBindList list = OneName(1);
    std::int32_t status = -1, index = -1;
    ASSERT_TRUE(SnmpMgrRequest(s.get(), 0xA1, list, status, index));
    const auto requests = agent.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // A retry repeats the bytes with the old request id, so an answer to any of the sends would
    // match.
    EXPECT_EQ(requests[0], requests[2]);
    // The binding takes its name from the answer, .9.2 where .9.1 was asked. A walk with GetNext
    // (0xA1) depends on this.
    EXPECT_EQ(list.list[0].name, (SnmpOid{1, 3, 6, 1, 9, 2}));
}

TEST(SnmpMgrFakeAgent, NoAnswerAfterAllRetriesIsAFailureLikeANetworkError)
{
    FakeAgent agent([](const Bytes&, int) { return std::vector<FakeAgent::Reply>{}; });
    auto s = SnmpMgrOpen("127.0.0.1", "public", 100, 2, agent.Port());
    ASSERT_TRUE(s);
    SnmpVarBindList list = OneName(1);
    std::int32_t status = -1, index = -1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SnmpMgrRequest(s.get(), 0xA0, list, status, index));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(s->LastError(), ETIMEDOUT);
    // Three tries of 100 ms make 300 ms; the bound is 10 ms lower to allow for timer rounding. The
    // upper bound is wide so that a loaded machine does not fail the test.
    EXPECT_GE(took, std::chrono::milliseconds(290));
    EXPECT_LT(took, std::chrono::milliseconds(2000));
    EXPECT_EQ(agent.Requests().size(), 3u);
    EXPECT_EQ(list.len(), 1u); // the request's bindings stay
}

// The session is opened with the configured wait (SNMPWAIT); the driver
// narrows each request to what is left of its transaction. Every wait must
// end by that narrowed budget, or the agent thread overruns the transaction
// and the next one finds it still busy.
TEST(SnmpMgrFakeAgent, NarrowedWaitEndsByTheRequestsOwnDeadline)
{
    FakeAgent agent([](const Bytes&, int) { return std::vector<FakeAgent::Reply>{}; });
    // At these settings a request would take four tries of 3 s, 12 s in all, so a narrowing that
    // had no effect would break the upper time bound.
    auto s = SnmpMgrOpen("127.0.0.1", "public", 3000, 3, agent.Port());
    ASSERT_TRUE(s);
    const struct {
        // Both cases have a budget of 300 ms, once as a single wait and once as three waits of 100
        // ms, so that the end of one wait and the sum of several are both measured.
        std::uint32_t waitMs, retries;
    } cases[] = {{300, 0}, {100, 2}};
    std::size_t sent = 0;
    for (const auto& c : cases) {
        s->SetTimeouts(c.waitMs, c.retries);
        SnmpVarBindList list = OneName(1);
        std::int32_t status = -1, index = -1;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(SnmpMgrRequest(s.get(), 0xA0, list, status, index));
        const auto took = std::chrono::steady_clock::now() - start;
        const auto budget = std::chrono::milliseconds(c.waitMs * (c.retries + 1));
        EXPECT_EQ(s->LastError(), ETIMEDOUT);
        EXPECT_GE(took, budget - std::chrono::milliseconds(5)) << c.waitMs << " ms x " << c.retries + 1;
        // The session's own 3 s a try would be far beyond (an extra try is
        // counted below).
        EXPECT_LT(took, budget + std::chrono::milliseconds(1000)) << c.waitMs << " ms x " << c.retries + 1;
        sent += c.retries + 1;
    }
    // The agent keeps its requests over both cases, so the count is 1 + 3 = 4. It is polled
    // because the agent runs beside the test and may record the last datagram after the manager
    // has given up.
    EXPECT_TRUE(test::WaitFor([&] { return agent.Requests().size() == sent; })) << "every try went out";
}

TEST(SnmpMgrFakeAgent, ExceptionsBecomeNoSuchNameAndErrorsPassThrough)
{
    // An exception arrives as a value tag (0x80 to 0x82) with error status 0. The manager turns it
    // into status 2, noSuchName, with the number of the binding counted from 1, so the first case
    // gives 2, 2. A status other than 0 is handed on unchanged, even 17, which v1 does not know.
    const struct {
        const char* what;
        std::int32_t status, index;
        Bytes binds;
        std::int32_t wantStatus, wantIndex;
    } cases[] = {
        {"noSuchObject on binding 2", 0, 0, Cat({Seq({Name(1), {0x02, 0x01, 0x01}}), Seq({Name(2), {0x80, 0x00}})}), 2, 2},
        {"noSuchInstance on binding 1", 0, 0, Seq({Name(1), {0x81, 0x00}}), 2, 1},
        {"endOfMibView", 0, 0, Seq({Name(1), {0x82, 0x00}}), 2, 1},
        {"readOnly kept", 4, 1, Seq({Name(1), {0x05, 0x00}}), 4, 1},
        {"genErr kept", 5, 1, Seq({Name(1), {0x05, 0x00}}), 5, 1},
        {"tooBig kept", 1, 0, Seq({Name(1), {0x05, 0x00}}), 1, 0},
        {"v2 error code kept", 17, 1, Seq({Name(1), {0x05, 0x00}}), 17, 1},
    };
    for (const auto& c : cases) {
        // Capturing the case by reference is sound because the agent is destroyed at the end of
        // each pass, while the table lives on.
        FakeAgent agent([&c](const Bytes& req, int) {
            return std::vector<FakeAgent::Reply>{{Response(RequestIdOf(req), c.status, c.index, c.binds), false}};
        });
        auto s = SnmpMgrOpen("127.0.0.1", "public", 2000, 0, agent.Port());
        ASSERT_TRUE(s);
        SnmpVarBindList list = OneName(1);
        std::int32_t status = -1, index = -1;
        // An error status is still a successful exchange: the request returns true, and callers
        // must look at status as well. False is kept for a request that got no usable answer or
        // was not sent.
        ASSERT_TRUE(SnmpMgrRequest(s.get(), 0xA0, list, status, index)) << c.what;
        EXPECT_EQ(status, c.wantStatus) << c.what;
        EXPECT_EQ(index, c.wantIndex) << c.what;
    }
}

TEST(SnmpMgrFakeAgent, SetRequestBytesMatchTheHandImage)
{
    FakeAgent agent([](const Bytes& req, int) {
        return std::vector<FakeAgent::Reply>{{Response(RequestIdOf(req), 0, 0, Seq({Name(1), {0x05, 0x00}})), false}};
    });
    auto s = SnmpMgrOpen("127.0.0.1", "private", 2000, 0, agent.Port(), SnmpVersion::V1);
    ASSERT_TRUE(s);
    // Reads the id the next request will use without taking it, so the expected image can be built
    // before anything is sent.
    const std::int32_t id = s->NextRequestId();
    SnmpVarBindList list;
    SnmpAny gauge;
    gauge.type = ber::kGauge;
    // 3000000000 is 0xB2D05E00 with the high bit set. Gauge is unsigned, so it needs a fifth byte,
    // 00, in front.
    gauge.number = 3000000000u;
    SnmpAny ip;
    ip.type = ber::kIpAddress;
    ip.bytes = {10, 0, 0, 1};
    SnmpAny oid;
    oid.type = ber::kObjectId;
    // Arc 300 is 2 * 128 + 44 and becomes 82 2C, which brings the content to 13 bytes, 0x0D.
    oid.oid = {1, 3, 6, 1, 4, 1, 32473, 1300, 300, 6};
    SnmpAny neg;
    neg.type = ber::kInteger;
    // The number is stored unsigned, and the type decides how it is read: as an INTEGER this bit
    // pattern must go out as the two bytes FF 7F, not as a large positive number.
    neg.number = static_cast<std::uint32_t>(-129);
    list.list = {{{1, 3, 6, 1, 9, 1}, gauge}, {{1, 3, 6, 1, 9, 2}, ip}, {{1, 3, 6, 1, 9, 3}, oid},
                 {{1, 3, 6, 1, 9, 4}, neg}};
    std::int32_t status = -1, index = -1;
    // A Set changes what the agent stores: the plain request refuses it
    // and sends nothing; it goes with the write gate's pass.
    EXPECT_FALSE(SnmpMgrRequest(s.get(), 0xA3, list, status, index));
    EXPECT_EQ(s->LastError(), EPERM);
    EXPECT_TRUE(agent.Requests().empty());
    EXPECT_EQ(s->NextRequestId(), id) << "no request id taken";
    ASSERT_TRUE(SnmpMgrSet(test::Pass(), s.get(), list, status, index));
    const Bytes binds = Cat({Seq({Name(1), {0x42, 0x05, 0x00, 0xB2, 0xD0, 0x5E, 0x00}}),
                             Seq({Name(2), {0x40, 0x04, 10, 0, 0, 1}}),
                             Seq({Name(3), {0x06, 0x0D, 0x2B, 0x06, 0x01, 0x04, 0x01, 0x81, 0xFD, 0x59, 0x8A, 0x14,
                                            0x82, 0x2C, 0x06}}),
                             Seq({Name(4), {0x02, 0x02, 0xFF, 0x7F}})});
    // The version is 0 because the session was opened as V1. The id is the one read before the
    // refused attempt, so the image also proves that the refusal used none up.
    const Bytes want = test::Message(0, "private", 0xA3, Cat({IntTlv(id), IntTlv(0), IntTlv(0), Tlv(0x30, binds)}));
    const auto requests = agent.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], want);
}

TEST(SnmpMgrFakeAgent, GetRequestsSendNullValues)
{
    FakeAgent agent([](const Bytes& req, int) {
        return std::vector<FakeAgent::Reply>{{Response(RequestIdOf(req), 0, 0, Seq({Name(1), {0x05, 0x00}})), false}};
    });
    auto s = SnmpMgrOpen("127.0.0.1", "public", 2000, 0, agent.Port());
    ASSERT_TRUE(s);
    const std::int32_t id = s->NextRequestId();
    SnmpVarBindList list = OneName(1);
    // Without the manager ignoring values in a Get, this type would put an INTEGER on the wire
    // instead of the expected 05 00.
    list.list[0].value.type = ber::kInteger; // a value left over from an earlier use
    std::int32_t status = -1, index = -1;
    ASSERT_TRUE(SnmpMgrRequest(s.get(), 0xA0, list, status, index));
    const Bytes want =
        test::Message(1, "public", 0xA0, Cat({IntTlv(id), IntTlv(0), IntTlv(0), Seq({Seq({Name(1), {0x05, 0x00}})})}));
    EXPECT_EQ(agent.Requests().at(0), want);
}

TEST(SnmpMgr, OpenRejectsWhatIsNotADottedAddress)
{
    // Host names are not resolved, an octet above 255 is refused, and so is port 0; each gives a
    // null session.
    EXPECT_FALSE(SnmpMgrOpen("ne.example", "public", 1000, 0));
    EXPECT_FALSE(SnmpMgrOpen("10.0.0.256", "public", 1000, 0));
    EXPECT_FALSE(SnmpMgrOpen("127.0.0.1", "public", 1000, 0, 0));
    auto s = SnmpMgrOpen("127.0.0.1", "public", 1000, 3, 16100, SnmpVersion::V1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Port(), 16100);
    EXPECT_EQ(s->Version(), SnmpVersion::V1);
    // Close also clears the caller's pointer, and a request on a null session returns false
    // instead of touching it.
    SnmpMgrClose(s);
    EXPECT_FALSE(s);
    SnmpVarBindList list;
    std::int32_t status = 0, index = 0;
    EXPECT_FALSE(SnmpMgrRequest(nullptr, 0xA0, list, status, index));
}

} // namespace
} // namespace ovram
