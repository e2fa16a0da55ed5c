// The server driver shared by threads, as the program uses it: one thread
// sends requests back to back (a timer-driven refresh) while notifications
// arrive and the server drops the connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/DataStoreBridge.h"
#include "core/DataStore.h"
#include "core/DispatchHost.h"
#include "core/EntityAlarmRecord.h"
#include "core/NeRecord.h"
#include "tests/comm/SimHarness.h"

using namespace ovram;
using namespace ovram::comm;
using ovram::test::SimHarness;

namespace {

// The data store's trap ring: notes, for each alarm (told apart by its alarm
// bits), how many of the refresh's transactions had ended when the
// dispatcher handed it on, that is, when it was in the store.
class CountingTrapRing : public IDispatchHost {
public:
    explicit CountingTrapRing(const std::atomic<int>& transactionsEnded) : ended_(transactionsEnded) {}
    int IsDirectControl() const override { return 0; }
    void ShowIncomingMail(const std::string&, const std::string&, const std::string&) override {}
    void ArmLogoutWatchdog(std::uint32_t) override {}
    bool AddTraps(std::uint32_t, EntityAlarmRecord* records, std::uint32_t count) override
    {
        const int ended = ended_.load();
        std::lock_guard<std::mutex> g(m_);
        for (std::uint32_t i = 0; i < count; ++i)
            arrived_.emplace(records[i].alarmBits, ended);
        return true;
    }
    void AnswerKeepAlive() override {}

    std::map<uint32_t, int> Arrived()
    {
        std::lock_guard<std::mutex> g(m_);
        return arrived_;
    }

private:
    const std::atomic<int>& ended_;
    std::mutex m_;
    std::map<uint32_t, int> arrived_;
};

// Sends location queries back to back on its own thread until stopped.
class Refresh {
public:
    // `ended` counts the transactions that have ended, answered or not.
    Refresh(std::function<int(EmsMsg**)> query, std::atomic<int>* ended = nullptr)
        : query_(std::move(query)), ended_(ended)
    {
        thread_ = std::thread([this] { Run(); });
    }
    ~Refresh() { Stop(); }
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    int Answered() const { return answered_.load(); }
    // Answers the server gave as its refusal text instead of the locations.
    std::vector<std::string> Refusals()
    {
        std::lock_guard<std::mutex> g(m_);
        return refusals_;
    }

private:
    void Run()
    {
        while (!stop_) {
            EmsMsg* reply = nullptr;
            const int r = query_(&reply);
            if (ended_ != nullptr)
                ++*ended_;
            if (r != 0) {
                // Not connected for a while: ask again soon, as a timer would.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            if (reply->type == kEmsError) {
                const auto* text = static_cast<const char*>(EmsMsgRecords(reply));
                std::lock_guard<std::mutex> g(m_);
                refusals_.emplace_back(text != nullptr ? text : "");
            }
            ++answered_;
        }
    }

    std::function<int(EmsMsg**)> query_;
    std::atomic<int>* ended_;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::mutex m_;
    std::vector<std::string> refusals_;
    std::thread thread_;
};

class EmsNetDrvContention : public SimHarness {
protected:
    int QueryLocations(EmsMsg** reply) { return Request<uint32_t>(kEmsQuery, kTableLocations, {0}, reply, 3000); }
};

// Counted in the refresh's transactions, not in time: how long a transaction
// and the listener's turn take depends on the machine, how many transactions
// an alarm waits for does not.
TEST_F(EmsNetDrvContention, AlarmsReachTheStoreWithinOneTransactionWhileRequestsRunBackToBack)
{
    std::atomic<int> ended{0};
    CDataStore store;
    CountingTrapRing ring(ended);
    store.SetDispatchHost(&ring);
    const uint8_t ip[4] = {127, 0, 0, 11};
    CNeRecord ne(1, 0, ip, 161, "127.0.0.11", "", CNeRecord::kTypeUnknownNe, CNeRecord::kTypeUnknownNe, nullptr);
    ASSERT_EQ(0, store.AddNe(&ne));
    CDataStoreBridge bridge(store);
    drv.SetDirectory(&bridge);
    drv.SetNotificationSink(&bridge);
    ASSERT_EQ(0, LogOn());

    // The server holds each answer back, so that several alarms come while
    // one transaction holds the driver mutex: a listener that took one
    // datagram a turn, or fell behind transactions begun after its datagram
    // came, would leave alarms to transactions after those.
    Refresh refresh(
        [this](EmsMsg** reply) {
            if (Control("fault late 150") != "ok")
                return -1;
            return QueryLocations(reply);
        },
        &ended);
    ASSERT_TRUE(test::WaitFor([&] { return refresh.Answered() > 3; })) << "the refresh's first answers";
    // The first alarm is awaited on its own and not counted: on a loaded
    // machine the first alarms after the start were seen to wait for several
    // transactions, a one-off cost that is not the listener's turn.
    constexpr uint32_t kFirst = 0x1000;
    ASSERT_EQ("ok", Control("notify-alarm 1 1 1000"));
    ASSERT_TRUE(test::WaitFor([&] { return ring.Arrived().count(kFirst) == 1; }, std::chrono::seconds(30)))
        << "the first alarm reaching the store";
    constexpr uint32_t kAlarms = 40;
    // For each alarm, the transactions ended once the simulator had sent it.
    std::map<uint32_t, int> sent;
    const int answeredBefore = refresh.Answered();
    for (uint32_t bits = 1; bits <= kAlarms; ++bits) {
        // Spread over the refresh's transactions, landing early and late in them.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * (bits % 5)));
        char command[48];
        std::snprintf(command, sizeof command, "notify-alarm 1 1 %x", bits);
        ASSERT_EQ("ok", Control(command));
        // The datagram is in the listener's socket queue now (loopback).
        sent[bits] = ended.load();
    }
    EXPECT_TRUE(test::WaitFor([&] { return ring.Arrived().size() == kAlarms + 1; }, std::chrono::seconds(30)))
        << "every alarm reaching the store";
    const int answeredDuring = refresh.Answered() - answeredBefore;
    refresh.Stop();
    (void)drv.EmsShutdown();

    const auto arrived = ring.Arrived();
    int worst = 0;
    for (const auto& [bits, at] : sent) {
        const auto it = arrived.find(bits);
        if (it == arrived.end()) {
            ADD_FAILURE() << "alarm " << bits << " never reached the store";
            continue;
        }
        const int waited = it->second - at;
        worst = std::max(worst, waited);
        // The transaction in progress when it came ends first, and so may
        // the next one when it took the mutex in the moment before the
        // listener, woken by the datagram, got in line; one after those may
        // not.
        EXPECT_LE(waited, 2) << "alarm " << bits << " waited for " << waited << " transactions to end";
    }
    std::printf("at most %d transactions ended before an alarm reached the store; %d requests meanwhile\n", worst,
                answeredDuring);
    RecordProperty("worst_alarm_wait_transactions", std::to_string(worst));
    EXPECT_GE(answeredDuring, 3) << "the alarms came while requests ran back to back";
}

TEST_F(EmsNetDrvContention, AfterTheServerDropsTheConnectionTheLogOnGoesFirst)
{
    ASSERT_EQ(0, LogOn());
    Refresh refresh([this](EmsMsg** reply) { return QueryLocations(reply); });
    ASSERT_TRUE(test::WaitFor([&] { return refresh.Answered() > 5; }));
    ASSERT_EQ("ok", Control("drop"));
    // The keep-alive thread reconnects (at most every 5 s) while the refresh
    // keeps asking; the refresh must then go on with real answers.
    ASSERT_TRUE(test::WaitFor([&] { return StatusValue("logons") >= 2; }, std::chrono::seconds(20)));
    const int answered = refresh.Answered();
    EXPECT_TRUE(test::WaitFor([&] { return refresh.Answered() > answered + 20; }, test::kFunctionWait));
    refresh.Stop();
    EXPECT_EQ(0u, StatusValue("refused")) << "a request reached the server before the log-on";
    const std::vector<std::string> refusals = refresh.Refusals();
    EXPECT_TRUE(refusals.empty()) << refusals.size() << " answers were the server's refusal, the first: "
                                  << (refusals.empty() ? std::string() : refusals.front());
}

} // namespace
