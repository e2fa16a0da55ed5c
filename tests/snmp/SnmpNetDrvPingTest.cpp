#include "snmp/PingHost.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>

namespace ovram::snmp {
namespace {

PingRequest LoopbackRequest(uint8_t count)
{
    PingRequest r;
    NextPingSession(&r);
    const uint32_t a = htonl(INADDR_LOOPBACK);
    std::memcpy(r.address, &a, 4);
    r.count = count;
    r.timeoutMs = 1000;
    r.dataSize = 64;
    r.ttl = 255;
    return r;
}

TEST(SnmpDrvPingHost, LoopbackAnswersEveryEcho)
{
    PingRequest r = LoopbackRequest(2);
    ASSERT_EQ(PingHost(&r), 0);
    EXPECT_EQ(r.replies, 2);
}

TEST(SnmpDrvPingHost, OutOfRangeSettingsAreClampedNotRefused)
{
    // Time-out 0, data size 0 and TTL 0 are brought into range and still answered.
    PingRequest r = LoopbackRequest(1);
    r.timeoutMs = 0;
    r.dataSize = 0;
    r.ttl = 0;
    r.dontFragment = 1;
    ASSERT_EQ(PingHost(&r), 0);
    EXPECT_EQ(r.replies, 1);
}

TEST(SnmpDrvPingHost, RefusesRequestsThatCannotBeSent)
{
    EXPECT_EQ(PingHost(nullptr), kPingBadRequest);
    PingRequest noAddress = LoopbackRequest(1);
    std::memset(noAddress.address, 0, 4);
    noAddress.replies = 7;
    EXPECT_EQ(PingHost(&noAddress), kPingBadRequest);
    PingRequest noCount = LoopbackRequest(0);
    EXPECT_EQ(PingHost(&noCount), kPingBadRequest);
}

TEST(SnmpDrvPingHost, SessionNumbersAdvanceAndWrapAtByte)
{
    PingRequest a, b;
    NextPingSession(&a);
    NextPingSession(&b);
    EXPECT_EQ(static_cast<uint8_t>(a.session + 1), b.session);
    EXPECT_TRUE(IsNewestPingSession(b.session));
    EXPECT_FALSE(IsNewestPingSession(a.session));
    for (int i = 0; i < 256; ++i)
        NextPingSession(&a);
    EXPECT_EQ(a.session, b.session);
}

} // namespace
} // namespace ovram::snmp
