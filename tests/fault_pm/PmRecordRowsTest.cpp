// The value rules of the port counter windows, one table each: the cells an
// ADSL or SHDSL 15-minute record gives (rates, ADSL records without data,
// zeroed SHDSL records, the RT side's dashes), the SHDSL current counters
// zeroed from the block out of range on, and the trunk record picked by its
// port.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_pm/PmRecordRows.h"

namespace ovram {
namespace {

// Each case turns one record into eleven cells and compares all but the first, the create time,
// which is checked on its own after the loop. The same counters give different rows depending on
// the side and on whether RT rows are range checked.
TEST(PmRecordRows, AdslIntervalCellsFollowTheRangeRulesAndTheSide)
{
    // A CO record: 900 cells sent, 1800 received, inits counted.
    AdslIntervalPmRecord co{};
    co.loss = 1;
    co.es = 2;
    co.ses = 3;
    co.uas = 900;
    co.txCells = 900;
    co.rxCells = 1800;
    co.cv = 7;
    co.fullInits = 4;
    co.failedInits = 5;
    // Both variants copy the good record and push a single field one past 900, the seconds in 15
    // minutes, so a changed row can only come from that field.
    AdslIntervalPmRecord fullInits901 = co;
    fullInits901.fullInits = 901;
    AdslIntervalPmRecord es901 = co;
    es901.es = 901;
    struct Case {
        const char* name;
        AdslIntervalPmRecord record;
        PmSide side;
        bool rangeCheckRt;
        std::vector<std::string> cells; // columns 1..10
    };
    // One ATM cell of 53 bytes is 424 bits, so 900 cells in 900 seconds read 0.4 Kbps and 1800
    // read 0.8. A single counter out of range turns the whole row into dashes, not just its own
    // cell. FullInits counts for that check on the CO side only, since RT rows never show it.
    const Case cases[] = {
        {"CO cells and their interval rate", co, PmSide::Co, true,
         {"CO", "1", "2", "3", "900", "900 / 0.4", "1800 / 0.8", "7", "4", "5"}},
        {"CO FullInits 901 is no data", fullInits901, PmSide::Co, true,
         {"CO", "---", "---", "---", "---", "---", "---", "---", "---", "---"}},
        {"RT never shows cells or inits", co, PmSide::Rt, true,
         {"RT", "1", "2", "3", "900", "---", "---", "7", "---", "---"}},
        {"RT ES 901 is no data in the history", es901, PmSide::Rt, true,
         {"RT", "---", "---", "---", "---", "---", "---", "---", "---", "---"}},
        {"long-term RT rows are not range checked", es901, PmSide::Rt, false,
         {"RT", "1", "901", "3", "900", "---", "---", "7", "---", "---"}},
        {"RT inits out of range do not count", fullInits901, PmSide::Rt, true,
         {"RT", "1", "2", "3", "900", "---", "---", "7", "---", "---"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> cells = AdslIntervalCells(c.record, c.side, c.rangeCheckRt);
        // The size must hold before begin() + 1 is formed, which would be undefined on an empty
        // vector.
        ASSERT_EQ(cells.size(), 11u);
        EXPECT_EQ(std::vector<std::string>(cells.begin() + 1, cells.end()), c.cells);
    }
    // A record without data has no create time either: the cell is empty.
    AdslIntervalPmRecord dated = fullInits901;
    // With a time set, the empty cell can only come from the range rule. Bringing fullInits back
    // to 0 makes the same time appear.
    dated.time = 1800000000;
    EXPECT_EQ(AdslIntervalCells(dated, PmSide::Co, true).front(), "");
    dated.fullInits = 0;
    EXPECT_NE(AdslIntervalCells(dated, PmSide::Co, true).front(), "");
}

TEST(PmRecordRows, ShdslHistoryRecordAboveItsRangeIsZeroed)
{
    struct Case {
        const char* name;
        ShdslCounters counters;
        std::vector<std::string> cells; // columns 2..6
    };
    // The first row sits exactly on two limits and must pass unchanged. The other two go one above
    // a limit, and that one counter zeroes all five, giving "0" rather than the dashes of ADSL.
    const Case cases[] = {
        {"in range", {900, 2, 3, 4, 44100}, {"900", "2", "3", "4", "44100"}},
        {"CRC above 44100", {1, 2, 3, 4, 44101}, {"0", "0", "0", "0", "0"}},
        {"LOSs above 900", {1, 2, 3, 901, 5}, {"0", "0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShdslIntervalPmRecord r{};
        r.counters = c.counters;
        const std::vector<std::string> cells = ShdslIntervalCells(r, PmSide::Rt);
        ASSERT_EQ(cells.size(), 7u);
        EXPECT_EQ(cells[1], "RT");
        EXPECT_EQ(std::vector<std::string>(cells.begin() + 2, cells.end()), c.cells);
    }
}

TEST(PmRecordRows, ShdslCurrentBlockOutOfRangeZeroesTheSideFromThatBlockOn)
{
    ShdslCurrentPmRecord base{};
    base.q15Elapsed = 300;
    base.dayElapsed = 4000;
    // The CRC counts here and in the day block lie on their limits, 4233600 being 96 times 44100,
    // so the unchanged record also tests both boundaries.
    base.q15 = {1, 2, 3, 4, 44100};
    base.day = {10, 20, 30, 40, 4233600};
    base.prevDay = {11, 21, 31, 41, 51};
    using Blocks = std::array<std::array<std::uint32_t, 5>, 3>;
    const Blocks shown = {{{1, 2, 3, 4, 44100}, {10, 20, 30, 40, 4233600}, {11, 21, 31, 41, 51}}};
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas that capture nothing, so a change can work
        // on nothing but the record it is given.
        void (*change)(ShdslCurrentPmRecord&);
        PmSide side;
        std::uint32_t elapsed15;
        Blocks blocks;
    };
    // Blocks are checked in the order 15 minutes, day, previous day. A day ES of 86401 therefore
    // keeps the first block but also clears the previous day, whose own values are in range. A bad
    // 15-minute CRC clears all three yet leaves the elapsed 300, while 901 elapsed seconds clear
    // that too, on the CO side only.
    const Case cases[] = {
        {"all in range, CRC at its limits", [](ShdslCurrentPmRecord&) {}, PmSide::Co, 300, shown},
        {"15-minute CRC 44101 zeroes the side", [](ShdslCurrentPmRecord& r) { r.q15.crcAnomalies = 44101; },
         PmSide::Co, 300, Blocks{}},
        {"a day ES beyond the day keeps the 15 minutes", [](ShdslCurrentPmRecord& r) { r.day.es = 86401; },
         PmSide::Rt, 0, Blocks{{shown[0], {}, {}}}},
        {"previous day CRC beyond its limit", [](ShdslCurrentPmRecord& r) { r.prevDay.crcAnomalies = 4233601; },
         PmSide::Co, 300, Blocks{{shown[0], shown[1], {}}}},
        {"elapsed seconds beyond the interval zero everything",
         [](ShdslCurrentPmRecord& r) { r.q15Elapsed = 901; }, PmSide::Co, 0, Blocks{}},
        {"the RT side has no elapsed check", [](ShdslCurrentPmRecord& r) { r.q15Elapsed = 901; }, PmSide::Rt, 0,
         shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShdslCurrentPmRecord r = base;
        c.change(r);
        const ShdslCurrentView view = ShdslCurrentValues(r, c.side);
        EXPECT_EQ(view.elapsed15, c.elapsed15);
        EXPECT_EQ(view.blocks, c.blocks);
    }
}

TEST(PmRecordRows, TrunkRecordIsPickedByItsPortWhereverItLies)
{
    const auto record = [](std::uint32_t port, std::uint32_t rxOctets) {
        TrunkPmRecord r{};
        r.portIndex = port;
        r.rxOctets = rxOctets;
        return r;
    };
    // Port 10502 comes before 10501, so a lookup by position would return the wrong record. The
    // distinct rxOctets values tell which one was picked.
    const std::vector<TrunkPmRecord> reply = {record(10502, 1), record(10501, 2), record(10601, 3)};
    struct Case {
        std::uint32_t port;
        std::uint32_t rxOctets; // 0: none found
    };
    const Case cases[] = {{10501, 2}, {10502, 1}, {10601, 3}, {10503, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const TrunkPmRecord* r = FindTrunkRecord(reply, c.port);
        if (c.rxOctets == 0) {
            EXPECT_EQ(r, nullptr);
        } else {
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->rxOctets, c.rxOctets);
        }
    }
    EXPECT_EQ(FindTrunkRecord({}, 10501), nullptr);
}

} // namespace
} // namespace ovram
