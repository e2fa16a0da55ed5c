#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/EntityAlarmRecord.h"
#include "snmp/SnmpTrapListener.h"
#include "tests/snmp/SnmpNetDrvFixture.h"
#include "tests/snmp/SnmpNetDrvTrapImage.h"
#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram::snmp::drv {
namespace {

// The fixture host, safe to read from the test thread while the listener writes.
class LockedHost : public test::FakeHost {
public:
    std::mutex m;
    void ApplyNotification(Msg* msg) override
    {
        std::lock_guard<std::mutex> g(m);
        FakeHost::ApplyNotification(msg);
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> g(m);
        return applied.size();
    }
};

void SendTo(int port, const std::vector<uint8_t>& bytes)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    ::close(fd);
}

// Alarm traps of ports 301 onwards, one each, to be queued at once.
std::vector<std::vector<uint8_t>> QueuedAlarmTraps(size_t count)
{
    std::vector<std::vector<uint8_t>> queued;
    for (uint32_t k = 0; k < count; ++k)
        queued.push_back(test::AlarmTrap(10301 + k, std::make_unique<CSnmpV2TrapPdu>(), true));
    return queued;
}

// The listener on its thread, the queued traps sent from it once its port is
// bound and before its first read: all of them wait in the socket together.
std::thread ListenWithQueued(TrapEnv& env, int port, std::atomic<bool>& stop,
                             const std::vector<std::vector<uint8_t>>& queued)
{
    return std::thread([&env, port, &stop, &queued] {
        (void)RunTrapListener(env, port, stop, {}, [&] {
            for (const auto& q : queued)
                SendTo(port, q);
        });
    });
}

TEST(SnmpDrvTrapListener, DeliversTrapsUntilStopped)
{
    LockedHost host;
    TrapEnv env{&host, 161, {}, {}, {}};
    const int port = ovram::test::FreeUdpPort();
    std::atomic<bool> stop{false}, bound{false};
    int rc = 99;
    std::thread t([&] { rc = RunTrapListener(env, port, stop, {}, [&] { bound = true; }); });
    ASSERT_TRUE(ovram::test::WaitFor([&] { return bound.load(); }));
    const auto trap = test::AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true);
    for (int k = 0; k < 3; ++k)
        SendTo(port, trap);
    EXPECT_TRUE(ovram::test::WaitFor([&] { return host.Count() == 3; }));
    stop = true;
    t.join();
    EXPECT_EQ(rc, 0);
}

// net-snmp's snmptrap sends an InformRequest and waits for its Response;
// without one it tries again (here twice more, a second apart) and ends
// with a failure.
// The traps the socket holds when the listener reads are applied under one
// hold of the data lock, not one hold each, in the order they were sent
// (they are read from the socket several at a time); a trap that comes alone
// later is applied at once, without waiting for others to fill a batch.
TEST(SnmpDrvTrapListener, QueuedTrapsShareOneLockRoundInOrderAndALoneTrapIsNotHeldBack)
{
    class RoundHost : public LockedHost {
    public:
        std::atomic<int> rounds{0};
        bool LockData(uint32_t t) override
        {
            if (lockDepth == 0)
                ++rounds;
            return LockedHost::LockData(t);
        }
    } host;
    TrapEnv env{&host, 161, {}, {}, {}};
    const int port = ovram::test::FreeUdpPort();
    const auto trap = test::AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true);
    // More than one receive call takes, each trap for a port of its own.
    constexpr size_t kQueued = 40;
    const std::vector<std::vector<uint8_t>> queued = QueuedAlarmTraps(kQueued);
    std::atomic<bool> stop{false};
    std::thread t = ListenWithQueued(env, port, stop, queued);
    EXPECT_TRUE(ovram::test::WaitFor([&] { return host.Count() == kQueued; })) << host.Count();
    {
        std::lock_guard<std::mutex> g(host.m);
        for (size_t k = 0; k < host.applied.size(); ++k) {
            EntityAlarmRecord r{};
            ASSERT_GE(host.applied[k].records.size(), sizeof r);
            std::memcpy(&r, host.applied[k].records.data(), sizeof r);
            EXPECT_EQ(r.entityIndex, 10301 + k) << "trap " << k << " out of order";
        }
    }
    // Loopback hands each datagram over before its send returns; a second
    // round is allowed for a datagram the kernel queued late.
    const int batchRounds = host.rounds.load();
    EXPECT_GE(batchRounds, 1);
    EXPECT_LE(batchRounds, 2) << "the queued traps took the lock one by one";
    SendTo(port, trap);
    EXPECT_TRUE(ovram::test::WaitFor([&] { return host.Count() == kQueued + 1; })) << "the lone trap was held back";
    EXPECT_EQ(host.rounds.load(), batchRounds + 1);
    stop = true;
    t.join();
}

// A window may hold the data lock around a long request. The traps queued
// meanwhile wait for the store as one batch, however many waits that takes,
// and all go in under its hold in the order sent: none is dropped as busy,
// and no trap waits for the store on its own (which held the listener off
// the socket for a wait per trap and step).
TEST(SnmpDrvTrapListener, TrapsWaitForABusyStoreTogetherAndAllGoInUnderOneHold)
{
    class BusyHost : public LockedHost {
    public:
        std::atomic<int> busyFor{3}; // waits the store stays taken
        std::atomic<int> busyWaits{0};
        bool LockData(uint32_t t) override
        {
            if (lockDepth == 0 && busyFor.load() > 0) {
                --busyFor;
                ++busyWaits;
                // Someone else holds the lock for the whole wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(t));
                return false;
            }
            return LockedHost::LockData(t);
        }
    } host;
    TrapEnv env{&host, 161, {}, {}, {}};
    env.dataLockWaitMs = 20;
    std::atomic<int> busy{0};
    env.onResult = [&](TrapResult r) {
        if (r == TrapResult::Busy)
            ++busy;
    };
    const int port = ovram::test::FreeUdpPort();
    constexpr size_t kQueued = 10;
    const std::vector<std::vector<uint8_t>> queued = QueuedAlarmTraps(kQueued);
    std::atomic<bool> stop{false};
    std::thread t = ListenWithQueued(env, port, stop, queued);
    EXPECT_TRUE(ovram::test::WaitFor([&] { return host.Count() + size_t(busy.load()) >= kQueued; }))
        << host.Count() << " applied, " << busy.load() << " busy";
    stop = true;
    t.join();
    EXPECT_EQ(busy.load(), 0) << "a trap was dropped as busy";
    EXPECT_EQ(host.busyWaits.load(), 3) << "the batch waited out the taken store, and no trap waited on its own";
    std::lock_guard<std::mutex> g(host.m);
    ASSERT_EQ(host.applied.size(), kQueued);
    for (size_t k = 0; k < kQueued; ++k) {
        EntityAlarmRecord r{};
        ASSERT_GE(host.applied[k].records.size(), sizeof r);
        std::memcpy(&r, host.applied[k].records.data(), sizeof r);
        EXPECT_EQ(r.entityIndex, 10301 + k) << "trap " << k << " out of order";
    }
}

TEST(SnmpDrvTrapListener, InformFromSnmptrapIsAnsweredAndTakenOnce)
{
    LockedHost host;
    TrapEnv env{&host, 161, {}, {}, {}};
    const int port = ovram::test::FreeUdpPort();
    std::atomic<bool> stop{false}, bound{false};
    std::thread t([&] { (void)RunTrapListener(env, port, stop, {}, [&] { bound = true; }); });
    ASSERT_TRUE(ovram::test::WaitFor([&] { return bound.load(); }));
    ovram::test::TempDir dir;
    std::vector<std::string> argv = {"/usr/bin/snmptrap", "-v", "2c", "-c", "public", "-Ci", "-t", "20", "-r", "2",
                                     "127.0.0.1:" + std::to_string(port), "", "1.3.6.1.4.1.32473.1300.3.1"};
    const std::string col = "1.3.6.1.4.1.32473.1300.2.12.1.3.1.1.";
    for (int c = 1; c <= 6; ++c) {
        argv.push_back(col + std::to_string(c) + ".10312");
        argv.push_back(c == 4 || c == 5 ? "u" : "i");
        argv.push_back(c == 1 ? "10312" : c == 5 ? "1765700000" : "2");
    }
    EXPECT_EQ(nesim::RunTool(argv, dir.Path(), dir.File("snmptrap.log")), 0)
        << "snmptrap got no answer: " << ovram::test::ReadFile(dir.File("snmptrap.log"));
    // snmptrap has ended: a trap sent now is taken after whatever it sent.
    SendTo(port, test::AlarmTrap(10313, std::make_unique<CSnmpV2TrapPdu>(), true));
    EXPECT_TRUE(ovram::test::WaitFor([&] {
        std::lock_guard<std::mutex> g(host.m);
        return host.applied.size() >= 2 && host.applied.back().records != host.applied.front().records;
    })) << "the trap after the inform never came";
    stop = true;
    t.join();
    std::lock_guard<std::mutex> g(host.m);
    ASSERT_EQ(host.applied.size(), 2u) << "the inform was taken more than once";
    EXPECT_EQ(host.applied[0].table, 330);
}

TEST(SnmpDrvTrapListener, PortHeldByAnotherProgramIsReportedOnce)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    LockedHost host;
    TrapEnv env{&host, 161, {}, {}, {}};
    std::atomic<bool> stop{false};
    int failures = 0;
    EXPECT_EQ(RunTrapListener(env, ntohs(a.sin_port), stop, [&] { ++failures; }), -1);
    EXPECT_EQ(failures, 1);
    ::close(fd);
}

} // namespace
} // namespace ovram::snmp::drv
