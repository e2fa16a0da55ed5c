// A server that accepts the connection and then reads nothing: the driver's
// sends must give up at their deadline and drop the connection, rather than
// retry the would-block condition for ever.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "comm/EmsNetDrv.h"
#include "comm/codecs/LogonRecords.h"
#include "core/wire/NetDrvError.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWriteRoad.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

TEST(EmsNetDrvStall, SendToAPeerThatStopsReadingEndsAtTheDeadline)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    const int small = 4096;
    (void)::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(0, ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a));
    ASSERT_EQ(0, ::listen(listener, 1));
    ASSERT_EQ(0, ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len));

    CEmsNetDrv drv;
    drv.SetNotificationBind("127.0.0.1", uint16_t(test::FreeUdpPort()));
    drv.SetPingInterval(600000);
    ASSERT_EQ(0, drv.EmsInit(1000, 0));
    const uint8_t lo[4] = {127, 0, 0, 1};
    ASSERT_EQ(0, drv.EmsConnect(lo, ntohs(a.sin_port), "", ""));

    // 500 mails: a 519,070-byte PDU per send.
    std::vector<MailRecord> mails(500);
    for (auto& m : mails)
        std::memset(m.text, 'm', sizeof m.text - 2);
    EmsMsg msg{};
    (void)InitEmsMsg(&msg, kEmsModify, kTableMail, sizeof(MailRecord), mails.data(), 0);
    msg.recordCount = 500;

    int result = 0;
    int sends = 0;
    const auto start = std::chrono::steady_clock::now();
    while (result == 0 && sends < 40) {
        const auto before = std::chrono::steady_clock::now();
        result = drv.SendEmsMsg(test::Pass(), &msg, 1000);
        ++sends;
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3)) << "send " << sends;
    }
    EXPECT_EQ(kNetDrvTimeout, result) << "after " << sends << " sends";
    // The worker gives up at the same deadline and drops the connection: a
    // PDU sent in part must not be followed by the start of another.
    EXPECT_TRUE(test::WaitFor([&] { return drv.IsConnected() == 0; }, test::kFunctionWait));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    (void)drv.EmsShutdown();
    ::close(listener);
}

} // namespace
