// What the NE's dialogs rely on of the direct-control driver, checked against
// the simulated NE (tools/ne_sim/ne_direct.dat: a log of 300 entries, the
// clock 1999-06-01 12:00:00 in GMT+8): the clock record, the log walked by
// range and from its head up to the end of the NE's table, the NE commands,
// the failure text of the OAM loopback test, and the sample's rows that the
// port reset and the uplinks' counters read.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/DateTime.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/wire/layouts/PmRecords.h"
#include "tests/snmp/SnmpFamilyHost.h"
#include "tests/snmp/SnmpNetDrvFixture.h"
#include "tests/snmp/SnmpSimNeSuite.h"

namespace ovram::snmp::drv {
namespace {

using test::OwnedMsg;
using test::Put;
using test::Rec;

constexpr std::uint32_t kLogSize = 300;

class SnmpNeLogClockSim : public test::SimNeSuite<test::FamilyHost> {
protected:
    // The loopback test's mode cannot be written on this NE, so every test fails.
    static void SetUpTestSuite() { StartNe("tools/ne_sim/ne_direct.dat", "ent.2.1.15.1.4.0 INTEGER ro 3\n"); }

    template <typename T>
    T RecordAt(std::uint32_t i)
    {
        T v;
        std::memcpy(&v, area.data() + static_cast<std::size_t>(i) * reply.recordSize, sizeof v);
        return v;
    }
    // Runs a log query; the sequences received, in order.
    std::vector<std::uint32_t> Log(std::uint16_t table, std::uint32_t first, std::uint32_t second)
    {
        auto r = Rec(sizeof(NeAlarmLogQuery));
        Put<std::uint32_t>(r, 0, first);
        Put<std::uint32_t>(r, 4, second);
        OwnedMsg req = OwnedMsg::Request(1, table, r);
        EXPECT_EQ(RunStep(&req.msg, ovram::test::kFunctionWait), 0);
        EXPECT_EQ(reply.type, 4);
        EXPECT_EQ(reply.tableCode, table);
        std::vector<std::uint32_t> seq;
        for (std::uint32_t i = 0; i < reply.recordCount; ++i)
            seq.push_back(RecordAt<NeAlarmLogRecord>(i).sequence);
        return seq;
    }
    static std::vector<std::uint32_t> Sequences(std::uint32_t first, std::uint32_t last)
    {
        std::vector<std::uint32_t> v;
        for (std::uint32_t s = first; s <= last; ++s)
            v.push_back(s);
        return v;
    }
};

TEST_F(SnmpNeLogClockSim, ClockRecordCarriesTheNesTimeAndZone)
{
    OwnedMsg req = OwnedMsg::Request(1, kTableNeClock, Rec(sizeof(NeTimeRecord)));
    ASSERT_EQ(RunStep(&req.msg, ovram::test::kFunctionWait), 0);
    ASSERT_EQ(reply.recordCount, 1u);
    ASSERT_EQ(reply.recordSize, sizeof(NeTimeRecord));
    const auto clock = RecordAt<NeTimeRecord>(0);
    EXPECT_EQ(clock.dateTime, static_cast<std::uint32_t>(ParseDateTime("1999-06-01 12:00:00")));
    EXPECT_EQ(clock.timeZone, 8);
    EXPECT_EQ(clock.reserved10[0] | clock.reserved10[1], 0);
}

TEST_F(SnmpNeLogClockSim, LogWalksStopAtTheRangeAndAtTheEndOfTheNesTable)
{
    struct Case {
        const char* what;
        std::uint16_t table;
        std::uint32_t first, second;
        std::vector<std::uint32_t> sequences;
    };
    host.historyCount = 40;
    const Case cases[] = {
        {"a range inside the log", kTableAlarmLog, 101, 105, Sequences(101, 105)},
        {"a range given backwards is its last number", kTableAlarmLog, 12, 10, {10}},
        {"a range past the end of the log", kTableAlarmLog, 290, 400, Sequences(290, kLogSize)},
        {"a range wholly past the end", kTableAlarmLog, 99951, 100000, {}},
        {"the head, the configured count", kTableAlarmLogLatest, 0, 0, Sequences(1, 40)},
        {"the head, three", kTableAlarmLogLatest, 0, 3, Sequences(1, 3)},
        {"the head, more than the log holds", kTableAlarmLogLatest, 0, 5000, Sequences(1, kLogSize)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Log(c.table, c.first, c.second), c.sequences) << c.what;
}

TEST_F(SnmpNeLogClockSim, LogRecordsNameTheEntityTypesAndState)
{
    // Entry 16: LOS of port 3-12 raised; entry 19: its clear.
    ASSERT_EQ(Log(kTableAlarmLog, 16, 19), Sequences(16, 19));
    const auto raised = RecordAt<NeAlarmLogRecord>(0);
    const auto cleared = RecordAt<NeAlarmLogRecord>(3);
    EXPECT_EQ(raised.entityIndex, 10312u);
    EXPECT_EQ(raised.plannedType, 64u);
    EXPECT_EQ(raised.detectedType, 64u);
    EXPECT_EQ(raised.alarmBits, 1u << 1);
    EXPECT_EQ(raised.time, 1313u);
    EXPECT_NE(raised.cleared, 1u);
    EXPECT_EQ(cleared.entityIndex, raised.entityIndex);
    EXPECT_EQ(cleared.alarmBits, raised.alarmBits);
    EXPECT_EQ(cleared.cleared, 1u);
}

TEST_F(SnmpNeLogClockSim, NeCommandsAreSetAndAFailedLoopbackSaysSo)
{
    struct Case {
        std::uint16_t table;
        std::vector<std::uint8_t> record;
    };
    auto entity = [](std::uint32_t index) {
        auto r = Rec(4);
        Put<std::uint32_t>(r, 0, index);
        return r;
    };
    const Case commands[] = {
        {kTableReboot, Rec(1)},       {kTableWriteFlash, Rec(1)},        {kTableEraseConfig, Rec(1)},
        {kTableBoardReset, entity(10300)}, {kTablePortReset, entity(10312)},
    };
    for (const Case& c : commands) {
        OwnedMsg req = OwnedMsg::Request(2, c.table, c.record);
        EXPECT_EQ(RunStep(&req.msg, ovram::test::kFunctionWait), 0) << c.table;
        EXPECT_EQ(reply.type, 4) << c.table;
    }
    auto oam = Rec(sizeof(AtmOamLoopbackRecord));
    Put<std::uint32_t>(oam, 0, 10312);
    OwnedMsg loopback = OwnedMsg::Request(2, kTableAtmOamLoopback, oam);
    (void)RunStep(&loopback.msg, ovram::test::kFunctionWait);
    EXPECT_EQ(reply.type, 6);
    EXPECT_STREQ(reinterpret_cast<const char*>(area.data()), "ATM F5 OAM-Loopback Test failed");
}

// Every port of the sample's line cards and controller can be reset, and
// both uplinks answer the counters the trunk port PM shows.
TEST_F(SnmpNeLogClockSim, TheSampleServesEachPortsResetAndTheUplinksCounters)
{
    for (const std::uint32_t port : {10201u, 10224u, 10301u, 10311u, 10313u, 10324u, 10501u, 10502u}) {
        auto r = Rec(4);
        Put<std::uint32_t>(r, 0, port);
        OwnedMsg req = OwnedMsg::Request(2, kTablePortReset, r);
        EXPECT_EQ(RunStep(&req.msg, ovram::test::kFunctionWait), 0) << port;
        EXPECT_EQ(reply.type, 4) << "reset of " << port;
    }
    for (const std::uint32_t uplink : {10501u, 10502u}) {
        auto r = Rec(sizeof(TrunkPmRecord));
        Put<std::uint32_t>(r, 0, uplink);
        OwnedMsg req = OwnedMsg::Request(1, kTableTrunkPm, r);
        EXPECT_EQ(RunStep(&req.msg, ovram::test::kFunctionWait), 0) << uplink;
        ASSERT_EQ(reply.type, 4) << "counters of " << uplink << ": " << reinterpret_cast<const char*>(area.data());
        ASSERT_EQ(reply.recordCount, 1u);
        const auto pm = RecordAt<TrunkPmRecord>(0);
        EXPECT_NE(pm.rxOctets, 0u) << uplink;
        EXPECT_NE(pm.txErrors, 0u) << uplink;
        EXPECT_NE(pm.txPause, 0u) << uplink;
    }
}

} // namespace
} // namespace ovram::snmp::drv
