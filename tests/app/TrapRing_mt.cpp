#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "app/TrapRing.h"
#include "core/EntityAlarmRecord.h"

namespace ovram {
namespace {

// Notification threads append while the frame's reader walks the ring: no
// one waits on the ring's lock, a busy ring drops a batch or answers
// "nothing", and what the reader gets is always numbered in order.
TEST(TrapRingThreads, WritersNeverBlockAndTheReaderSeesAscendingEntries)
{
    CTrapRing ring(64);
    constexpr int kWriters = 3;
    constexpr int kBatches = 2000;
    std::atomic<int> dropped{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&ring, &dropped, w] {
            for (int i = 0; i < kBatches; ++i) {
                EntityAlarmRecord batch[2]{};
                for (auto& r : batch) {
                    r.entityIndex = 10100u + static_cast<std::uint32_t>(w);
                    r.severity = 1 + (i % 5);
                }
                if (ring.Add(static_cast<std::uint32_t>(w + 1), 1, batch, 2, TrapLogFilter{}) == 0)
                    dropped.fetch_add(1);
            }
        });
    std::uint32_t read = 0;
    bool ordered = true;
    std::thread reader([&] {
        TrapRingEntry e{};
        bool have = false;
        while (!done.load()) {
            if (!have) {
                have = ring.GetOldest(&e);
                continue;
            }
            const std::uint32_t last = e.sequence;
            if (ring.GetNext(&e)) {
                ordered = ordered && e.sequence > last;
                ++read;
            }
        }
        // On a busy machine the reader may get its first turn only after
        // the writers ended: it then walks what the ring kept.
        if (read == 0 && ring.GetOldest(&e))
            for (std::uint32_t last = e.sequence; ring.GetNext(&e); last = e.sequence) {
                ordered = ordered && e.sequence > last;
                ++read;
            }
    });
    for (auto& t : writers)
        t.join();
    done = true;
    reader.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(ring.Count() + static_cast<std::uint32_t>(dropped.load()) * 2, std::uint32_t{kWriters * kBatches * 2})
        << "every record is either kept (counted) or in a dropped batch";
    EXPECT_GT(read, 0u);
}

} // namespace
} // namespace ovram
