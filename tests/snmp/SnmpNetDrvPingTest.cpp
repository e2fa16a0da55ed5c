// The driver's reachability check: only an echo reply from the NE says it is
// there, and no other caller's pings can cut the check short.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "core/icmp/PingHost.h"
#include "snmp/SnmpSendStep.h"
#include "tests/core/icmp/FakeIcmpSocket.h"
#include "tests/core/icmp/IcmpTestText.h"

namespace ovram::snmp::drv {
namespace {

using namespace ovram::icmp::test;

TEST(SnmpDrvPingHost, OnlyAnEchoReplyMakesTheNeReachable)
{
    struct Case {
        const char* name;
        FakeAnswer answer;
        bool reachable;
    };
    const Case cases[] = {
        {"echo reply", Reply(), true},
        {"host unreachable from a router", Error(kUnreachable, 1), false},
        {"net unreachable from a router", Error(kUnreachable, 0), false},
        {"TTL expired on the way", Error(kTimeExceeded, 0), false},
        {"no answer", Silence(), false},
    };
    const uint32_t ne = htonl(0xC0A80714);  // 192.168.7.20
    for (const Case& c : cases) {
        FakeIcmpNet net;
        net.script = {c.answer};
        icmp::CIcmpPingEngine engine(net.Opener());
        EXPECT_EQ(PingNeOnce(engine, ne), c.reachable) << c.name;
        const auto sends = net.Sends();
        ASSERT_EQ(sends.size(), 1u) << c.name;
        EXPECT_EQ(sends[0].target, (icmp::Ipv4{192, 168, 7, 20})) << c.name;
        EXPECT_NEAR(sends[0].wait.count(), 1000, 100) << c.name;
        EXPECT_EQ(sends[0].message.size(), icmp::kEchoHeaderSize + 64) << c.name;
        EXPECT_EQ(net.Options().at(0).ttl, 255) << c.name;
    }
}

TEST(SnmpDrvPingHost, OtherCallersPingsDoNotStopTheCheck)
{
    // While the check waits for its answer, a ping dialog starts and closes
    // a run and another thread takes a session for a check of its own.
    icmp::CPingSessionCounter dialog;
    FakeIcmpNet net;
    net.onWait = [&](size_t) {
        icmp::PingRequest other;
        other.owner = &dialog;
        icmp::NextPingSession(&other);
        dialog.Reset();
        dialog.Advance();
        icmp::PingRequest check;
        icmp::NextPingSession(&check);
    };
    icmp::CIcmpPingEngine engine(net.Opener());
    EXPECT_TRUE(PingNeOnce(engine, htonl(INADDR_LOOPBACK)));
}

TEST(SnmpDrvPingHost, LoopbackAnswersTheCheck)
{
    if (!icmp::OpenIcmpSocket())
        GTEST_SKIP() << kNoIcmpSocket;
    EXPECT_TRUE(PingNeOnce(icmp::DefaultPingEngine(), htonl(INADDR_LOOPBACK)));
}

} // namespace
} // namespace ovram::snmp::drv
