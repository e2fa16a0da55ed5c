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
using Clock = std::chrono::steady_clock;

namespace {

// The data store's trap ring: notes when each alarm (told apart by its alarm
// bits) was handed on by the dispatcher, that is, when it was in the store.
class TimedTrapRing : public IDispatchHost {
public:
    int IsDirectControl() const override { return 0; }
    void ShowIncomingMail(const std::string&, const std::string&, const std::string&) override {}
    void ArmLogoutWatchdog(std::uint32_t) override {}
    bool AddTraps(std::uint32_t, EntityAlarmRecord* records, std::uint32_t count) override
    {
        const auto now = Clock::now();
        std::lock_guard<std::mutex> g(m_);
        for (std::uint32_t i = 0; i < count; ++i)
            arrived_.emplace(records[i].alarmBits, now);
        return true;
    }
    void AnswerKeepAlive() override {}

    std::map<uint32_t, Clock::time_point> Arrived()
    {
        std::lock_guard<std::mutex> g(m_);
        return arrived_;
    }

private:
    std::mutex m_;
    std::map<uint32_t, Clock::time_point> arrived_;
};

// Sends location queries back to back on its own thread until stopped.
class Refresh {
public:
    explicit Refresh(std::function<int(EmsMsg**)> query) : query_(std::move(query))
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
    Clock::duration Longest() const { return Clock::duration(longest_.load()); }

private:
    void Run()
    {
        while (!stop_) {
            EmsMsg* reply = nullptr;
            const auto start = Clock::now();
            const int r = query_(&reply);
            const auto took = (Clock::now() - start).count();
            if (r != 0) {
                // Not connected for a while: ask again soon, as a timer would.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            if (took > longest_.load())
                longest_ = took;
            if (reply->type == kEmsError) {
                const auto* text = static_cast<const char*>(EmsMsgRecords(reply));
                std::lock_guard<std::mutex> g(m_);
                refusals_.emplace_back(text != nullptr ? text : "");
            }
            ++answered_;
        }
    }

    std::function<int(EmsMsg**)> query_;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::atomic<Clock::rep> longest_{0};
    std::mutex m_;
    std::vector<std::string> refusals_;
    std::thread thread_;
};

class EmsNetDrvContention : public SimHarness {
protected:
    int QueryLocations(EmsMsg** reply) { return Request<uint32_t>(kEmsQuery, kTableLocations, {0}, reply, 3000); }
};

TEST_F(EmsNetDrvContention, AlarmsReachTheStoreWithinOneTransactionWhileRequestsRunBackToBack)
{
    CDataStore store;
    TimedTrapRing ring;
    store.SetDispatchHost(&ring);
    const uint8_t ip[4] = {127, 0, 0, 11};
    CNeRecord ne(1, 0, ip, 161, "127.0.0.11", "", CNeRecord::kTypeUnknownNe, CNeRecord::kTypeUnknownNe, nullptr);
    ASSERT_EQ(0, store.AddNe(&ne));
    CDataStoreBridge bridge(store);
    drv.SetDirectory(&bridge);
    drv.SetNotificationSink(&bridge);
    ASSERT_EQ(0, LogOn());

    Refresh refresh([this](EmsMsg** reply) { return QueryLocations(reply); });
    ASSERT_TRUE(test::WaitFor([&] { return refresh.Answered() > 10; }));
    constexpr uint32_t kAlarms = 40;
    std::map<uint32_t, Clock::time_point> sent;
    const int answeredBefore = refresh.Answered();
    for (uint32_t bits = 1; bits <= kAlarms; ++bits) {
        // Spread over the refresh's transactions, landing early and late in them.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 17 * (bits % 5)));
        // Taken before the simulator sends: the delay below is an upper bound.
        sent[bits] = Clock::now();
        char command[48];
        std::snprintf(command, sizeof command, "notify-alarm 1 1 %x", bits);
        ASSERT_EQ("ok", Control(command));
    }
    EXPECT_TRUE(test::WaitFor([&] { return ring.Arrived().size() == kAlarms; }, std::chrono::seconds(10)));
    const int answeredDuring = refresh.Answered() - answeredBefore;
    refresh.Stop();
    (void)drv.EmsShutdown();

    const auto arrived = ring.Arrived();
    Clock::duration worst{};
    for (const auto& [bits, at] : sent) {
        const auto it = arrived.find(bits);
        if (it == arrived.end()) {
            ADD_FAILURE() << "alarm " << bits << " never reached the store";
            continue;
        }
        worst = std::max(worst, it->second - at);
    }
    using std::chrono::duration_cast;
    using std::chrono::microseconds;
    const auto worstUs = duration_cast<microseconds>(worst).count();
    const auto longestUs = duration_cast<microseconds>(refresh.Longest()).count();
    std::printf("worst alarm delay %lld us over %u alarms; longest transaction %lld us; %d requests meanwhile\n",
                static_cast<long long>(worstUs), kAlarms, static_cast<long long>(longestUs), answeredDuring);
    RecordProperty("worst_alarm_delay_us", std::to_string(worstUs));
    RecordProperty("longest_transaction_us", std::to_string(longestUs));
    EXPECT_GE(answeredDuring, 3) << "the alarms came while requests ran back to back";
    // The transaction in progress, and a little for decoding and the store.
    EXPECT_LT(worst, refresh.Longest() + std::chrono::milliseconds(50))
        << "an alarm waits at most for the transaction in progress";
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
    EXPECT_TRUE(test::WaitFor([&] { return refresh.Answered() > answered + 20; }, std::chrono::seconds(10)));
    refresh.Stop();
    EXPECT_EQ(0u, StatusValue("refused")) << "a request reached the server before the log-on";
    const std::vector<std::string> refusals = refresh.Refusals();
    EXPECT_TRUE(refusals.empty()) << refusals.size() << " answers were the server's refusal, the first: "
                                  << (refusals.empty() ? std::string() : refusals.front());
}

} // namespace
