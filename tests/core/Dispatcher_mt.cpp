// The dispatcher applies messages from several driver threads while the main
// thread drains deferred mail and the frame timer reads the store under the
// data lock.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/DataStore.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/LogonRecords.h"
#include "tests/core/DispatcherFixture.h"
#include "tests/core/StoreFixture.h"

namespace ovram {
namespace {

using test::Message;
using test::Put;

// Name and address both derive from the id, so two ids below 65536 cannot collide. The low 16 bits
// of the id fill the last two address bytes: 3040 is 0x0BE0 and gives "ne3040" at 10.0.11.224.
// Bytes not set here stay zero.
NeWireRecord NeRec(uint32_t id)
{
    NeWireRecord r{};
    r.neId = id;
    const std::string name = "ne" + std::to_string(id);
    Put(r.name, name.c_str());
    r.address[0] = 10;
    r.address[2] = static_cast<uint8_t>(id >> 8);
    r.address[3] = static_cast<uint8_t>(id);
    r.port = 161;
    r.model = 2;
    return r;
}

TEST(DispatcherThreadsTest, ConcurrentNotificationsAreEachAppliedWhole)
{
    test::SmallStore store;
    test::FakeHost host;
    store.SetDispatchHost(&host);
    // Set before the drivers start, since the store has to tell the thread that drains mail from
    // the threads that deliver it. The login user set next matches the addressee of the mails
    // below.
    store.SetMainThreadId(GetCurrentThreadId());
    store.SetLoginUser("oper");

    constexpr int kThreads = 4;
    constexpr uint32_t kPerThread = 40;
    std::vector<std::thread> drivers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The store and host are
        // shared by reference, so the threads must be joined before this test returns.
        drivers.emplace_back([&, t] {
            for (uint32_t i = 0; i < kPerThread; ++i) {
                // Thread t uses ids t * 1000 + 1 to t * 1000 + 40, so no two threads touch the
                // same NE and the order of messages for one NE is fixed.
                const uint32_t id = static_cast<uint32_t>(t) * 1000 + i + 1;
                Message add(kEmsNotify, 31, 0, std::vector<NeWireRecord>{NeRec(id)});
                EXPECT_EQ(store.ApplyServerNotification(add.get()), 1);
                EntityAlarmRecord a{};
                a.entityIndex = 1;
                a.alarmBits = 4;
                a.severity = 2;
                a.provisionedType = a.detectedType = 2;
                Message alarm(kEmsNotify, 330, id, std::vector<EntityAlarmRecord>{a});
                EXPECT_EQ(store.ApplyServerNotification(alarm.get()), 1);
                MailRecord mail{};
                Put(mail.addressee, "oper");
                Put(mail.text, "hi");
                Message m(kEmsNotify, 9, 0, std::vector<MailRecord>{mail});
                EXPECT_EQ(store.ApplyServerNotification(m.get()), 1);
                // Every second round deletes the NE of the round before, whose alarm and mail were
                // already applied. Ids 2, 4 up to 40 of each thread's range survive.
                if (i % 2 == 1) {
                    NeWireRecord gone = NeRec(id - 1);
                    Message del(kEmsNotify, 32, 0, std::vector<NeWireRecord>{gone});
                    EXPECT_EQ(store.ApplyServerNotification(del.get()), 1);
                }
            }
        });
    }
    // The main thread plays the frame timer: try-lock, read, release, drain.
    size_t seen = 0;
    // The tick limit keeps a lost mail from hanging the test. If it is reached early, the join and
    // the drain loop below finish the work.
    for (int tick = 0; tick < 2000 && seen < kThreads * kPerThread; ++tick) {
        if (store.LockData(0)) {
            size_t n = 0;
            // An NE linked into the list before its child was built would make n fall short of the
            // count. Both are read under one lock, so no driver can change them in between.
            for (CNeRecord* ne = store.FirstNe(); ne; ne = ne->next)
                n += ne->root.UsedChildren() == 1 ? 1 : 0;
            EXPECT_EQ(n, store.NeCount());
            store.UnlockData();
        }
        (void)store.ApplyServerNotification(nullptr);
        // Taken after the drain call has returned, so this thread does not hold the host's mutex
        // while the store is working.
        std::lock_guard<std::mutex> g(host.m);
        seen = host.mails.size();
    }
    for (auto& t : drivers)
        t.join();
    while (store.QueuedNotificationCount() > 0)
        (void)store.ApplyServerNotification(nullptr);

    // 4 threads * 40 NEs, half of them deleted, leaves 80. Mails and traps are not undone by a
    // deletion, so both stay at 160.
    EXPECT_EQ(store.NeCount(), static_cast<size_t>(kThreads * kPerThread / 2));
    EXPECT_EQ(host.mails.size(), static_cast<size_t>(kThreads * kPerThread));
    EXPECT_EQ(host.traps.size(), static_cast<size_t>(kThreads * kPerThread));
    for (CNeRecord* ne = store.FirstNe(); ne; ne = ne->next)
        EXPECT_EQ(ne->root.RawAlarmBits(), 4u) << ne->name;
    // One generation per applied message: NE, alarm, mail as it arrived, the
    // same mail once more when the main thread drained it, and the deletions.
    EXPECT_EQ(store.ChangeGeneration(), kThreads * (kPerThread * 4 + kPerThread / 2));
}

// A log-on after a logout counts changes from 0 again while the listener of
// the connection may still be applying a late notification.
TEST(DispatcherThreadsTest, ANewLogOnResetsTheChangeCountWhileANotificationIsApplied)
{
    test::SmallStore store;
    test::FakeHost host;
    store.SetDispatchHost(&host);
    store.SetMainThreadId(GetCurrentThreadId());
    // The NE exists before the driver starts, so its alarms have a target from the first message
    // on.
    Message add(kEmsNotify, 31, 0, std::vector<NeWireRecord>{NeRec(1)});
    ASSERT_EQ(1, store.ApplyServerNotification(add.get()));

    constexpr uint32_t kApplied = 200;
    std::thread driver([&] {
        for (uint32_t i = 0; i < kApplied; ++i) {
            EntityAlarmRecord a{};
            a.entityIndex = 1;
            // The bits alternate between 4 and 0, so consecutive messages differ.
            a.alarmBits = i % 2 == 0 ? 4 : 0;
            a.severity = 2;
            Message alarm(kEmsNotify, 330, 1, std::vector<EntityAlarmRecord>{a});
            EXPECT_EQ(1, store.ApplyServerNotification(alarm.get()));
        }
    });
    for (int i = 0; i < 200; ++i) {
        store.ResetChangeGeneration();
        std::this_thread::yield();
    }
    driver.join();
    // The add above was counted too, but the resets came after it and wiped it out. What remains
    // depends on the interleaving and can be at most the 200 alarms.
    EXPECT_LE(store.ChangeGeneration(), kApplied);
    store.ResetChangeGeneration();
    EXPECT_EQ(0u, store.ChangeGeneration());
}

} // namespace
} // namespace ovram
