// The alarm beep thread: when it plays (severity threshold, service-affecting
// switch, a sound file to play), that it only polls otherwise, and that it
// ends at once even in the middle of its longest pause.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include "app/BeepThread.h"
#include "app/ManagerApp.h"
#include "platform/Sound.h"
#include "tests/core/StoreFixture.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

class BeepThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::SetSoundPlayer([this](const std::string& path) {
            std::lock_guard<std::mutex> lock(m);
            played = path;
            ++plays;
            return true;
        });
        ne = store.AddSmallNe(7, "NE-7", 7);
        ASSERT_NE(ne, nullptr);
        ne->root.SetInService(1);
    }
    void TearDown() override { ui::SetSoundPlayer(nullptr); }

    // Read by the thread at the start of every round.
    BeepSettings Snapshot()
    {
        std::lock_guard<std::mutex> lock(m);
        ++looks;
        return settings;
    }
    void Set(AlarmSwitch beep, const std::string& file, std::uint32_t pause)
    {
        std::lock_guard<std::mutex> lock(m);
        settings = {beep, file, pause};
    }
    // The NE's own alarm state, changed under the data lock as the dispatcher does.
    void SetNeAlarm(int severity, int serviceEffect)
    {
        ASSERT_EQ(store.LockData(5000), 1);
        ne->root.SetSeverity(severity);
        ne->root.SetServiceEffect(serviceEffect);
        ne->SetNeSeverity(severity);
        ne->SetNeServiceEffect(serviceEffect);
        store.UnlockData();
    }

    test::SmallStore store;
    CNeRecord* ne = nullptr;
    std::mutex m;
    BeepSettings settings;
    std::string played;
    std::atomic<int> plays{0};
    std::atomic<int> looks{0};
};

TEST_F(BeepThreadTest, PlaysOnlyWhenAnNeReachesTheSwitch)
{
    struct Case {
        const char* what;
        AlarmSwitch beep;
        const char* file;
        int severity;
        int serviceEffect;
        bool plays;
    } const cases[] = {
        {"BEEP NO", {0, 0}, "beep.wav", 1, 1, false},
        {"BEEP SA without alarms", {0, 1}, "beep.wav", 0, 0, false},
        {"no sound file", {2, 0}, "", 1, 1, false},
        {"MJ and a critical NE", {2, 0}, "beep.wav", 1, 0, true},
        {"MJ and a major NE", {2, 0}, "beep.wav", 2, 0, true},
        {"MJ and a minor NE", {2, 0}, "beep.wav", 3, 0, false},
        {"SA and a service-affecting NE", {0, 1}, "beep.wav", 3, 1, true},
        {"SA and an NE not affecting service", {0, 1}, "beep.wav", 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plays = 0;
        looks = 0;
        SetNeAlarm(c.severity, c.serviceEffect);
        Set(c.beep, c.file, 0);
        CBeepThread beep(store, [this] { return Snapshot(); });
        ASSERT_TRUE(beep.Start());
        if (c.plays) {
            EXPECT_TRUE(test::WaitFor([&] { return plays.load() > 0; }));
            std::lock_guard<std::mutex> lock(m);
            EXPECT_NE(played.find("beep.wav"), std::string::npos);
        } else {
            // A second look at the settings comes after the whole first
            // round, a beep included.
            EXPECT_TRUE(test::WaitFor([&] { return looks.load() >= 2; }));
            EXPECT_EQ(plays.load(), 0);
        }
        beep.Stop();
        EXPECT_FALSE(beep.IsRunning());
    }
}

TEST_F(BeepThreadTest, OneBeepPerPauseAndStopEndsTheLongestPauseAtOnce)
{
    SetNeAlarm(1, 0);
    Set({1, 0}, "beep.wav", 5000); // beyond the longest pause: 3600 s
    CBeepThread beep(store, [this] { return Snapshot(); });
    ASSERT_TRUE(beep.Start());
    ASSERT_TRUE(test::WaitFor([&] { return plays.load() == 1; }));
    // Without the pause the next round, and its beep, would follow at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(plays.load(), 1) << "the pause follows the beep";
    EXPECT_EQ(looks.load(), 1) << "the thread looked again within the pause";
    const auto stopAt = std::chrono::steady_clock::now();
    beep.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, test::kFunctionWait / 2) << "Stop waited for the pause";
}

TEST_F(BeepThreadTest, BusyDataLockDelaysTheBeepButDoesNotStopIt)
{
    SetNeAlarm(1, 0);
    Set({1, 0}, "beep.wav", 0);
    ASSERT_EQ(store.LockData(5000), 1);
    CBeepThread beep(store, [this] { return Snapshot(); });
    ASSERT_TRUE(beep.Start());
    // Several rounds that found the lock busy.
    EXPECT_TRUE(test::WaitFor([&] { return looks.load() >= 3; }));
    EXPECT_EQ(plays.load(), 0) << "nothing is read without the lock";
    store.UnlockData();
    EXPECT_TRUE(test::WaitFor([&] { return plays.load() > 0; }));
    beep.Stop();
}

} // namespace
} // namespace ovram
