/*
 * Checks a bounded ring of alarm entries that writers fill in batches and readers walk by sequence
 * number. Add normalises the severity of a record, applies the caller's filter and stores what
 * passes under the next number, counting from 0. A reader starts with GetOldest and hands the same
 * entry back to GetNext, which takes its sequence as the position and overwrites it with the
 * following entry. The ring therefore keeps no state for a reader, and the tests can set a
 * sequence by hand to play one that has fallen behind or read before a Clear.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/TrapRing.h"
#include "core/EntityAlarmRecord.h"

namespace ovram {
namespace {

// Both values are non-zero because a zero in a filter lets any NE or location through.
constexpr std::uint32_t kNe = 7;
constexpr std::uint32_t kNeLocation = 2;

// The times are derived from the entity, so entity 10312 occurs at 11312 and is received at 12312,
// and a mixed-up field shows in the comparison.
EntityAlarmRecord Record(std::uint32_t entity, std::int32_t severity, std::uint32_t bits = 1)
{
    EntityAlarmRecord r{};
    r.entityIndex = entity;
    r.alarmBits = bits;
    r.severity = severity;
    r.serviceEffect = 1;
    r.provisionedType = 1124;
    r.detectedType = 1148;
    r.occurTime = 1000 + entity;
    r.receiveTime = 2000 + entity;
    r.category = 2;
    return r;
}

// Appends n records of severity 1 for entities 1, 2, 3, ... one batch each.
void Append(CTrapRing& ring, int n, std::uint32_t firstEntity = 1)
{
    for (int i = 0; i < n; ++i) {
        EntityAlarmRecord r = Record(firstEntity + static_cast<std::uint32_t>(i), 1);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with a
        // shorter ring.
        ASSERT_EQ(ring.Add(kNe, kNeLocation, &r, 1, TrapLogFilter{}), 1);
    }
}

// The sequence numbers a reader gets walking from the oldest entry.
std::vector<std::uint32_t> Walk(CTrapRing& ring)
{
    std::vector<std::uint32_t> seen;
    TrapRingEntry e{};
    if (!ring.GetOldest(&e))
        return seen;
    seen.push_back(e.sequence);
    // The entry is both the position and the output, so it must not be reset between calls.
    while (ring.GetNext(&e))
        seen.push_back(e.sequence);
    return seen;
}

TEST(TrapRing, ReaderFallingBehindContinuesWithTheOldestEntryKept)
{
    CTrapRing ring(3);
    // Entries 0 to 4 go into three slots, so 0 and 1 are overwritten.
    Append(ring, 5);
    EXPECT_EQ(Walk(ring), (std::vector<std::uint32_t>{2, 3, 4})) << "a full ring keeps the newest capacity entries";

    struct Step {
        std::uint32_t after;
        bool found;
        std::uint32_t next;
    };
    // A reader at 0 would want 1, which is gone, and gets 2. Nothing follows 4, so the 0 in that
    // row is a filler that is not compared.
    const Step steps[] = {{0, true, 2}, {2, true, 3}, {3, true, 4}, {4, false, 0}};
    for (const Step& s : steps) {
        TrapRingEntry e{};
        e.sequence = s.after;
        EXPECT_EQ(ring.GetNext(&e), s.found) << "after " << s.after;
        if (s.found) {
            EXPECT_EQ(e.sequence, s.next) << "after " << s.after;
        }
    }

    // The boundary case: three entries in three slots have overwritten nothing yet, so the oldest
    // must still be number 0.
    CTrapRing exact(3);
    Append(exact, 3);
    TrapRingEntry oldest{};
    ASSERT_TRUE(exact.GetOldest(&oldest));
    EXPECT_EQ(oldest.sequence, 0u) << "a ring just full still starts at slot 0";
}

TEST(TrapRing, EntryCarriesTheRecordFields)
{
    CTrapRing ring(10);
    EntityAlarmRecord r = Record(10312, 2, 0x12);
    ASSERT_EQ(ring.Add(kNe, kNeLocation, &r, 1, TrapLogFilter{}), 1);
    TrapRingEntry e{};
    ASSERT_TRUE(ring.GetOldest(&e));
    EXPECT_EQ(e.sequence, 0u);
    EXPECT_EQ(e.neId, kNe);
    EXPECT_EQ(e.entityIndex, 10312u);
    EXPECT_EQ(e.alarmBits, 0x12u);
    EXPECT_EQ(e.severity, 2);
    // serviceEffect arrives as secondState, detectedType as onlineType and provisionedType as
    // plannedType; the two types have different values so that a swap would fail here.
    EXPECT_EQ(e.secondState, 1u);
    EXPECT_EQ(e.onlineType, 1148u);
    EXPECT_EQ(e.plannedType, 1124u);
    EXPECT_EQ(e.occurTime, 1000 + 10312);
    EXPECT_EQ(e.receiveTime, 2000 + 10312);
    EXPECT_EQ(e.category, 2u);
}

TEST(TrapRing, SeveritiesAreNormalisedInTheCallersRecordsToo)
{
    struct Case {
        std::int32_t given;
        std::int32_t stored;
    };
    // 99 becomes 0, other values outside 0 to 5 become 5, and values within that range stay as
    // they are.
    const Case cases[] = {{99, 0}, {7, 5}, {-1, 5}, {0, 0}, {3, 3}, {5, 5}};
    for (const Case& c : cases) {
        CTrapRing ring(4);
        EntityAlarmRecord r = Record(1, c.given);
        ASSERT_EQ(ring.Add(kNe, kNeLocation, &r, 1, TrapLogFilter{}), 1);
        TrapRingEntry e{};
        ASSERT_TRUE(ring.GetOldest(&e)) << c.given;
        EXPECT_EQ(e.severity, c.stored) << "severity " << c.given;
        EXPECT_EQ(r.severity, c.stored) << "the record itself is rewritten, severity " << c.given;
    }
}

TEST(TrapRing, FilterByLocationNeSeverityAndEntity)
{
    // The top bit of the severity mask widens the entity filter from the one entity to everything
    // below it; the low bits select severities by position, so clearing bit 3 drops severity 3.
    constexpr std::uint32_t kBelow = 0x80000000u;
    struct Case {
        const char* what;
        TrapLogFilter filter;
        std::uint32_t entity;
        std::int32_t severity;
        bool kept;
    };
    const Case cases[] = {
        {"default filter, cleared", {0, 0, 0, 0xFF}, 1, 0, true},
        {"default filter, info", {0, 0, 0, 0xFF}, 10312, 5, true},
        {"other location", {kNeLocation + 1, 0, 0, 0xFF}, 1, 1, false},
        {"this location", {kNeLocation, 0, 0, 0xFF}, 1, 1, true},
        {"other NE", {0, kNe + 1, 0, 0xFF}, 1, 1, false},
        {"severity masked out", {0, 0, 0, 0xFF & ~(1u << 3)}, 1, 3, false},
        {"port below the slot, subtree", {0, 0, 10200, 0xFF | kBelow}, 10203, 1, true},
        {"the slot itself, subtree", {0, 0, 10200, 0xFF | kBelow}, 10200, 1, true},
        {"the shelf above the slot", {0, 0, 10200, 0xFF | kBelow}, 10000, 1, false},
        {"port below the slot, slot only", {0, 0, 10200, 0xFF}, 10203, 1, false},
        {"the slot, slot only", {0, 0, 10200, 0xFF}, 10200, 1, true},
    };
    for (const Case& c : cases) {
        CTrapRing ring(8);
        EntityAlarmRecord r = Record(c.entity, c.severity);
        // Add returns 1 even when the filter rejects the record: the result says that the batch
        // was handled, and Count tells whether something was stored.
        ASSERT_EQ(ring.Add(kNe, kNeLocation, &r, 1, c.filter), 1) << c.what;
        EXPECT_EQ(ring.Count(), c.kept ? 1u : 0u) << c.what;
    }
}

TEST(TrapRing, ClearRestartsNumberingAndOldReadersWaitForNewerEntries)
{
    CTrapRing ring(1000);
    Append(ring, 501);
    ASSERT_TRUE(ring.Clear());
    TrapRingEntry old{};
    // The number of the last entry before the Clear, as 501 entries are numbered 0 to 500. A
    // reader that keeps this position sees nothing of the new numbering until it passes 500.
    old.sequence = 500;
    EXPECT_FALSE(ring.GetNext(&old));
    Append(ring, 501);
    EXPECT_FALSE(ring.GetNext(&old)) << "501 new entries are not yet past 500";
    Append(ring, 1);
    EXPECT_TRUE(ring.GetNext(&old));
    EXPECT_EQ(old.sequence, 501u);
}

// Lost notifications take their place in the numbering between the alarms,
// whatever the filter lets through.
TEST(TrapRing, LostNotificationsAreAnEntryInOrderPastAnyFilter)
{
    CTrapRing ring(10);
    Append(ring, 2);
    ASSERT_TRUE(ring.AddLost(37, 5000));
    TrapLogFilter none;
    none.severityMask = 0;
    EntityAlarmRecord r = Record(9, 1);
    // A mask of 0 lets no severity through, and the rejected record uses up no number, so the
    // alarm appended next gets 3 and the walk has no gap.
    ASSERT_EQ(ring.Add(kNe, kNeLocation, &r, 1, none), 1);
    Append(ring, 1, 3);
    EXPECT_EQ(Walk(ring), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    TrapRingEntry e{};
    e.sequence = 1;
    ASSERT_TRUE(ring.GetNext(&e));
    EXPECT_EQ(e.sequence, 2u);
    EXPECT_EQ(e.category, kTrapCategoryLost);
    // An entry for lost notifications reuses alarmBits for their count and belongs to no NE, hence
    // the neId of 0.
    EXPECT_EQ(e.alarmBits, 37u) << "how many datagrams";
    EXPECT_EQ(e.neId, 0u);
    EXPECT_EQ(e.receiveTime, 5000);
}

TEST(TrapRing, EmptyBatchesAndReadsWithoutOutput)
{
    CTrapRing ring(2);
    EXPECT_EQ(ring.Add(kNe, kNeLocation, nullptr, 3, TrapLogFilter{}), 0) << "no records: dropped";
    TrapRingEntry e{};
    EXPECT_FALSE(ring.GetOldest(&e)) << "empty";
    EXPECT_FALSE(ring.GetNext(&e)) << "empty";
    // With an entry in the ring, the two failures below come from the null output pointer and not
    // from an empty ring.
    Append(ring, 1);
    EXPECT_FALSE(ring.GetOldest(nullptr));
    EXPECT_FALSE(ring.GetNext(nullptr));

    struct Size {
        std::uint32_t asked;
        std::uint32_t capacity;
    };
    // The capacity is held between 1 and 20000. The entry added above is still there at the first
    // Reset, so the zero count also shows that Reset empties the ring.
    for (const Size s : {Size{0, 1}, Size{20001, 20000}, Size{1000, 1000}}) {
        ring.Reset(s.asked);
        EXPECT_EQ(ring.Capacity(), s.capacity) << s.asked;
        EXPECT_EQ(ring.Count(), 0u);
    }
}

} // namespace
} // namespace ovram
