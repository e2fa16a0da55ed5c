/*
 * Four threads each write their own 40 keys to one section of a shared INI file and read each key
 * back at once, so a write that drops another thread's key fails there or in the final count.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/Profile.h"
#include "tests/support/TestSupport.h"

using namespace ovram::ini;

TEST(ProfileConcurrency, WritersOfDifferentKeysLoseNothing)
{
    ovram::test::TempDir dir;
    const std::string file = dir.File("a.ini");
    constexpr int kThreads = 4, kKeys = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "k" + std::to_string(t) + "_" + std::to_string(k);
                EXPECT_TRUE(WriteProfileString("S", key.c_str(), std::to_string(k).c_str(), file.c_str()));
                EXPECT_EQ(ProfileLookup("S", key, file), std::to_string(k));
            }
        });
    for (auto& th : threads)
        th.join();
    // Counted only after the joins: 4 * 40 = 160 distinct names.
    EXPECT_EQ(ProfileKeyNames("S", file).size(), static_cast<std::size_t>(kThreads * kKeys));
}
