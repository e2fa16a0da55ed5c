// The transaction engine of the plain driver, with a transport that a test controls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "comm/NetDrv.h"
#include "core/wire/NetDrvError.h"
#include "tests/support/TestWriteRoad.h"

using namespace ovram;
using namespace ovram::comm;
using Clock = std::chrono::steady_clock;

namespace {

// A transport that connects at once and never has data.
class LoopDriver : public CNetDrv {
public:
    // The worker's own operations, reached by these tests of the engine.
    using CNetDrv::NextSequence;
    using CNetDrv::SendOneNetDrvMsg;

    void AgentRoutine_Connect(NetDrvRequest* slot) override
    {
        SetFlag(kFlagConnected);
        slot->status = 0;
    }
    void AgentRoutine_Disconnect(NetDrvRequest* slot) override
    {
        ClearFlag(kFlagConnected);
        slot->status = 0;
    }
    void SetSequence(uint32_t v) { sequence_ = v; }
    void MarkInTransaction() { SetFlag(kFlagInTransaction); }
    void ClearInTransaction() { ClearFlag(kFlagInTransaction); }
};

// The driver started with a 1 s time-out and connected to its transport.
::testing::AssertionResult InitAndConnect(CNetDrv& d)
{
    if (const int r = d.EmsInit(1000, 0); r != 0)
        return ::testing::AssertionFailure() << "EmsInit: " << r;
    const uint8_t addr[4] = {127, 0, 0, 1};
    if (const int r = d.EmsConnect(addr, 1, "", ""); r != 0)
        return ::testing::AssertionFailure() << "EmsConnect: " << r;
    return ::testing::AssertionSuccess();
}

long MsUntil(SteadyTime deadline, Clock::time_point from)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - from).count());
}

TEST(NetDrvEngine, SequenceNeverYieldsZero)
{
    LoopDriver d;
    EXPECT_EQ(1u, d.NextSequence()) << "a fresh counter starts at 1";
    EXPECT_EQ(2u, d.NextSequence());
    d.SetSequence(0xFFFFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, d.NextSequence());
    EXPECT_EQ(1u, d.NextSequence()) << "after wrapping to 0 the sequence continues with 1";
    EXPECT_EQ(2u, d.NextSequence());
}

TEST(NetDrvEngine, SlotTimeoutsAreClamped)
{
    LoopDriver d;
    ASSERT_EQ(0, d.EmsInit(1000, 0));
    struct Case {
        uint32_t timeout;
        long expectMs;
    } cases[] = {{0, 150}, {149, 150}, {10000000, 3600000}, {5000, 5000}};
    for (const Case& c : cases) {
        // The deadline is set between the two clock readings, however long
        // that took on a loaded machine.
        const auto before = Clock::now();
        NetDrvRequest* s = d.SendOneNetDrvMsg(kOpConnect, c.timeout, nullptr, nullptr, 0);
        const auto after = Clock::now();
        ASSERT_NE(nullptr, s);
        EXPECT_GE(MsUntil(s->deadline, before), c.expectMs) << c.timeout;
        EXPECT_LE(MsUntil(s->deadline, after), c.expectMs) << c.timeout;
        ASSERT_TRUE(d.IsConnected() || s->status.load() == kNetDrvTransactionPending || s->status.load() == 0);
    }
    EXPECT_EQ(0, d.EmsShutdown());
}

TEST(NetDrvEngine, DisconnectStopsAReceiveTheWorkerRepeats)
{
    LoopDriver d;
    ASSERT_EQ(0, d.EmsInit(1000, 0));
    const uint8_t addr[4] = {127, 0, 0, 1};
    ASSERT_EQ(0, d.EmsConnect(addr, 1, "", ""));
    ASSERT_TRUE(d.IsConnected());
    NetDrvRequest* recv = d.SendOneNetDrvMsg(kOpReceive, 20000, nullptr, d.ReceiveBuffer(), 0);
    ASSERT_NE(nullptr, recv);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = Clock::now();
    EXPECT_EQ(0, d.EmsDisconnect());
    EXPECT_EQ(uint32_t(kNetDrvNotConnected), recv->status.load());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << "the receive did not run to its 20 s deadline";
    EXPECT_FALSE(d.IsConnected());
    EXPECT_EQ(0, d.EmsShutdown());
}

TEST(NetDrvEngine, RequestWhileAnotherTransactionRunsFailsWithoutLocking)
{
    LoopDriver d;
    ASSERT_EQ(0, d.EmsInit(1000, 0));
    const uint8_t addr[4] = {127, 0, 0, 1};
    ASSERT_EQ(0, d.EmsConnect(addr, 1, "", ""));
    d.MarkInTransaction();
    EmsMsg msg{};
    uint8_t one = 0;
    (void)BuildEmsMsg(&msg, kEmsQuery, 10, 1, &one, 0);
    EmsMsg* reply = nullptr;
    const auto start = Clock::now();
    EXPECT_EQ(kNetDrvInTransaction, d.RequestEmsMsg(test::Pass(), &msg, &reply, 0, -2, 0));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_EQ(0, d.IsMutexLocked());
    d.ClearInTransaction();
    // Without data the transaction ends at its deadline.
    EXPECT_EQ(kNetDrvTimeout, d.RequestEmsMsg(test::Pass(), &msg, &reply, 0, 600, 0));
    EXPECT_EQ(1, d.IsRequestDone());
    EXPECT_EQ(0, d.EmsShutdown());
}

TEST(NetDrvEngine, ReconnectIsRefusedWithinFiveSeconds)
{
    LoopDriver d;
    ASSERT_EQ(0, d.EmsInit(1000, 0));
    EXPECT_EQ(kNetDrvReconnectTooFrequent, d.EmsReconnect());
    EXPECT_FALSE(d.IsConnected()) << "a refused reconnection does nothing";
    EXPECT_EQ(0, d.EmsShutdown());
    EXPECT_EQ(kNetDrvNotInitialized, d.EmsReconnect());
}

} // namespace

namespace {

// Sends take a fixed time, as a slow but healthy link would.
class SlowSendDriver : public LoopDriver {
public:
    void AgentRoutine_Send(NetDrvRequest* slot) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        slot->status = 0;
    }
};

} // namespace

TEST(NetDrvEngine, TimeSpentWaitingForTheMutexCountsOnceAgainstTheTimeOut)
{
    // About 1,500 ms waiting for the mutex plus a 500 ms send fit a 2,800 ms
    // time-out, with 800 ms to spare for a loaded machine. Taking the mutex
    // wait off twice would make the caller give up about 1,300 ms after it
    // started, while the send still runs.
    SlowSendDriver d;
    ASSERT_TRUE(InitAndConnect(d));
    std::atomic<bool> held{false};
    std::thread holder([&] {
        ASSERT_EQ(0, d.MutexLock(1000));
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        (void)d.MutexUnlock();
    });
    while (!held)
        std::this_thread::yield();
    EmsMsg msg{};
    uint8_t one = 0;
    (void)BuildEmsMsg(&msg, kEmsQuery, 10, 1, &one, 0);
    const auto start = Clock::now();
    EXPECT_EQ(0, d.SendEmsMsg(test::Pass(), &msg, 2800));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2800));
    holder.join();
    EXPECT_EQ(0, d.EmsShutdown());
}

namespace {

// The worker is still on a send when its requester has stopped waiting, as
// it is with a silent SNMP peer: it reads the message only once the test
// lets it, after the requester has moved on.
class LateSendDriver : public LoopDriver {
public:
    void AgentRoutine_Send(NetDrvRequest* slot) override
    {
        // Bounded: a test that never lets go fails instead of hanging.
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (!release && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // What the first send was built from; a later send is the next request's.
        if (slot->message != nullptr && !built) {
            table = slot->message->tableCode;
            if (const auto* first = EmsMsgRecordAt<uint8_t>(slot->message, 0))
                record = *first;
        }
        slot->status = 0;
        slot->noReply = 1;
        built = true;
    }
    std::atomic<bool> release{false};
    std::atomic<bool> built{false};
    std::atomic<int> table{-1};
    std::atomic<int> record{-1};
};

} // namespace

TEST(NetDrvEngine, TheWorkerBuildsFromItsOwnCopyAfterTheRequesterGaveUp)
{
    LateSendDriver d;
    ASSERT_TRUE(InitAndConnect(d));
    constexpr int kFirstTable = 10;
    constexpr int kNextTable = 11;
    uint8_t asked = 0x11;
    EmsMsg msg{};
    (void)BuildEmsMsg(&msg, kEmsModify, kFirstTable, 1, &asked, 0);
    EmsMsg* reply = nullptr;
    EXPECT_NE(0, d.RequestEmsMsg(test::Pass(), &msg, &reply, 0, 300, 0)) << "the worker was held past the time-out";
    // The requester's records change once it has given up, and its next
    // request is copied into the send area while the worker still runs.
    asked = 0x22;
    uint8_t next = 0x33;
    std::thread second([&] {
        EmsMsg other{};
        (void)BuildEmsMsg(&other, kEmsModify, kNextTable, 1, &next, 0);
        EmsMsg* r = nullptr;
        (void)d.RequestEmsMsg(test::Pass(), &other, &r, 0, 3000, 0);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    d.release = true;
    second.join();
    ASSERT_TRUE(d.built);
    EXPECT_EQ(d.table, kFirstTable);
    EXPECT_EQ(d.record, 0x11);
    EXPECT_EQ(0, d.EmsShutdown());
}

namespace {

// The first send keeps the worker long after its requester gave up, as a
// request to a slow peer does; later sends are answered at once.
class SlowFirstSendDriver : public LoopDriver {
public:
    void AgentRoutine_Send(NetDrvRequest* slot) override
    {
        if (!sent.exchange(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
        slot->status = 0;
        slot->noReply = 1;
    }
    std::atomic<bool> sent{false};
};

} // namespace

TEST(NetDrvEngine, ATransactionStartedWhileTheWorkerFinishesAnEarlierStepHasItsWholeTimeOut)
{
    // The next transaction starts while the worker is still on the first
    // send: its flush slot (150 ms) runs out before the worker reaches it.
    // That says nothing arrived before the request, not that the
    // transaction, with seconds left, timed out.
    SlowFirstSendDriver d;
    ASSERT_TRUE(InitAndConnect(d));
    EmsMsg msg{};
    uint8_t one = 0;
    (void)BuildEmsMsg(&msg, kEmsQuery, 10, 1, &one, 0);
    EmsMsg* reply = nullptr;
    EXPECT_EQ(kNetDrvTimeout, d.RequestEmsMsg(test::Pass(), &msg, &reply, 0, 300, 0))
        << "the first send outlasts its time-out";
    EXPECT_EQ(0, d.RequestEmsMsg(test::Pass(), &msg, &reply, 0, 10000, 0));
    EXPECT_EQ(0, d.EmsShutdown());
}
