// The direct-control driver with the NE's SNMP agent gone silent (the host
// still answers the echo): each request ends within its own time-out, and the
// next request goes out on the wire instead of waiting behind the last one.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/DataStore.h"
#include "core/NeRecord.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "snmp/SnmpDataStoreHost.h"
#include "snmp/SnmpNetDrv.h"
#include "tests/support/TestSupport.h"

namespace ovram::snmp {
namespace {

using Clock = std::chrono::steady_clock;

// A UDP socket on 127.0.0.1 that takes every datagram and never answers;
// it notes when each one came.
class SilentPeer {
public:
    SilentPeer()
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 10) != 1)
                    continue;
                uint8_t buf[2048];
                if (::recv(fd_, buf, sizeof buf, 0) <= 0)
                    continue;
                std::lock_guard<std::mutex> g(m_);
                arrivals_.push_back(Clock::now());
            }
        });
    }
    ~SilentPeer()
    {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    uint16_t Port() const { return port_; }
    std::vector<Clock::time_point> Arrivals()
    {
        std::lock_guard<std::mutex> g(m_);
        return arrivals_;
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::vector<Clock::time_point> arrivals_;
    std::thread thread_;
};

TEST(SnmpNetDrvSilentPeer, EachRequestEndsWithinItsBudgetAndTheNextGoesOutAtOnce)
{
    SilentPeer peer;
    CDataStore store;
    const uint8_t address[4] = {127, 0, 0, 1};
    CNeRecord ne(1, 0, address, peer.Port(), "127.0.0.1", "private", CNeRecord::kTypeUnknownNe,
                 CNeRecord::kTypeUnknownNe, nullptr);
    ASSERT_EQ(store.AddNe(&ne), 0);
    drv::CDataStoreSnmpHost host(store, "");
    // The configured wait stays at its default of 3000 ms: far longer than
    // the budget each request is given below.
    SnmpDriverSettings settings;
    settings.trapPort = ovram::test::FreeUdpPort();
    CSnmpNetDrv driver(host, settings);
    ASSERT_EQ(driver.EmsInit(3000, 3), 0);
    ASSERT_EQ(driver.EmsConnect(address, peer.Port(), "admin", "private"), 0);

    constexpr auto kBudget = std::chrono::milliseconds(300);
    uint32_t record = 0;
    EmsMsg get{};
    (void)BuildEmsMsg(&get, kEmsQuery, kTableTelnetTimeout, sizeof record, &record, 1);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::size_t before = peer.Arrivals().size();
        EmsMsg* reply = nullptr;
        const auto asked = Clock::now();
        EXPECT_EQ(driver.RequestEmsMsg(&get, &reply, 0, int32_t(kBudget.count()), 0), kNetDrvTimeout);
        const auto took = Clock::now() - asked;
        EXPECT_LT(took, kBudget + std::chrono::milliseconds(150));
        ASSERT_TRUE(ovram::test::WaitFor([&] { return peer.Arrivals().size() > before; }, std::chrono::seconds(1)))
            << "no PDU of this request left the client";
        EXPECT_LT(peer.Arrivals()[before] - asked, kBudget) << "the request went out only late in its time";
    }
    EXPECT_EQ(driver.EmsShutdown(), 0);
}

} // namespace
} // namespace ovram::snmp
