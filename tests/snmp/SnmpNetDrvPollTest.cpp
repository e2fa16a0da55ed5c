/*
 * Drives CAlarmPoller with scripted transactions in place of a network and checks the wait it
 * returns, the position it asks from next and the state it leaves in the fake host. A round goes
 * row by row from entity 0 until result 32020 ends it; then the alarms are recounted, the boards
 * are walked and the next round starts at 0 again. Further tests cover the out-of-service state,
 * the pause between packs of polls and the limits on the settings read from the ini file.
 */
#include <gtest/gtest.h>

#include "snmp/SnmpAlarmPoll.h"
#include "tests/snmp/SnmpNetDrvFixture.h"
#include "tests/support/TestSupport.h"

namespace ovram::snmp::drv {
namespace {

using test::FakeHost;

// Answers the poll with scripted results and records what was asked.
struct ScriptedTransactions {
    std::vector<int> results;
    struct Row {
        uint32_t entity;
        uint32_t bits;
        int32_t severity;
    };
    // Shares the index of results, so a failing result still takes up a slot here and needs a
    // filler row if more rows follow.
    std::vector<Row> rows;  // the alarm row of each 0 result
    std::vector<uint32_t> askedFrom;
    int boardWalks = 0;
    size_t next = 0;
    std::vector<uint8_t> area = std::vector<uint8_t>(256);
    Msg reply{};

    CAlarmPoller::Transaction Poll()
    {
        return [this](Msg* req, Msg** out) {
            uint32_t from = 0;
            std::memcpy(&from, Records(req), 4);
            askedFrom.push_back(from);
            EXPECT_EQ(req->type, 5);
            EXPECT_EQ(req->tableCode, 325);
            // One poll more than was scripted makes at() throw, so an unexpected extra poll fails
            // the test.
            const int rc = results.at(next);
            if (rc == 0) {
                // The message is set up afresh for each answered poll, so it holds exactly one
                // 60-byte record: entity at 0, alarm bits at 4, severity at 8.
                InitMsg(&reply, 4, 325, 60, area.data(), 1);
                std::memset(area.data(), 0, 60);
                std::memcpy(area.data(), &rows.at(next).entity, 4);
                std::memcpy(area.data() + 4, &rows.at(next).bits, 4);
                std::memcpy(area.data() + 8, &rows.at(next).severity, 4);
                AddRecord(&reply);
                *out = &reply;
            }
            ++next;
            return rc;
        };
    }
    CAlarmPoller::Transaction Boards()
    {
        return [this](Msg* req, Msg**) {
            EXPECT_EQ(req->tableCode, 323);
            EXPECT_EQ(req->type, 1);
            ++boardWalks;
            return 0;
        };
    }
};

TEST(SnmpDrvPoll, RowsRaiseTheNeSeverityAndTheRoundEndRecounts)
{
    FakeHost host;
    host.neSeverity = 3;
    host.childSeverities = {2, 0, 0, 5};
    CAlarmPoller poller(host, host.address, 161, PollSettings{});
    ScriptedTransactions t;
    // Three rows, then the end of the round, then the first row of a new round.
    t.results = {0, 0, 0, 32020, 0};
    t.rows = {{10312, 2, 2}, {10313, 2, 4}, {10314, 0, 1}, {0, 0, 0}, {1, 2, 2}};

    EXPECT_EQ(poller.PollOnce(t.Poll(), t.Boards()), 10u);
    EXPECT_EQ(host.neSeverity, 2) << "severity 2 is worse than 3";
    EXPECT_EQ(poller.PollOnce(t.Poll(), t.Boards()), 10u);
    EXPECT_EQ(host.neSeverity, 2) << "severity 4 changes nothing";
    EXPECT_EQ(poller.PollOnce(t.Poll(), t.Boards()), 10u);
    EXPECT_EQ(host.neSeverity, 2) << "a row without alarm bits holds no alarm, whatever its severity";
    EXPECT_EQ(poller.PollOnce(t.Poll(), t.Boards()), 10000u) << "round pause";
    // Of the three rows just the first changed the NE severity, from 3 to 2, and the recount at
    // the round end did not add an update.
    EXPECT_EQ(host.severityUpdates, 1);
    EXPECT_EQ(t.boardWalks, 1);
    // Counted from childSeverities {2, 0, 0, 5}: one alarm of severity 2, one of 5, and the zeros
    // hold none.
    EXPECT_EQ(host.alarmCounts[2], 1u);
    EXPECT_EQ(host.alarmCounts[5], 1u);
    (void)poller.PollOnce(t.Poll(), t.Boards());
    EXPECT_EQ(t.askedFrom, (std::vector<uint32_t>{0, 10312, 10313, 10314, 0}));
}

TEST(SnmpDrvPoll, OtherFailuresOnlyWait)
{
    FakeHost host;
    CAlarmPoller poller(host, host.address, 161, PollSettings{});
    ScriptedTransactions t;
    // Neither code ends the round: the wait stays at the short 10 instead of 10000, and there is
    // no board walk and no recount.
    t.results = {32004, 32013};
    t.rows = {{0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(poller.PollOnce(t.Poll(), t.Boards()), 10u);
    EXPECT_EQ(poller.PollOnce(t.Poll(), t.Boards()), 10u);
    EXPECT_EQ(t.boardWalks, 0);
    EXPECT_TRUE(host.alarmCounts.empty());
}

TEST(SnmpDrvPoll, AnNeThatStopsAnsweringIsOutOfServiceUntilItAnswersAgain)
{
    FakeHost host;
    CAlarmPoller poller(host, host.address, 161, PollSettings{});
    struct Step {
        bool answering;
        bool outOfService;
    } const steps[] = {{true, false}, {false, true}, {false, true}, {true, false}, {true, false}};
    for (const Step& s : steps) {
        poller.NoteAnswering(s.answering);
        EXPECT_EQ(host.outOfService, s.outOfService) << s.answering;
        EXPECT_EQ(poller.Answering(), s.answering);
    }
}

TEST(SnmpDrvPoll, PackPauseAfterEveryPackOfPolls)
{
    FakeHost host;
    CAlarmPoller poller(host, host.address, 161, PollSettings{});
    // The default pack is 20 polls, so calls 1 to 19 add no pause and the 20th returns 1000 and
    // starts the count again.
    for (int k = 1; k < 20; ++k)
        EXPECT_EQ(poller.EndOfPoll(), 0u) << k;
    EXPECT_EQ(poller.EndOfPoll(), 1000u);
    EXPECT_EQ(poller.EndOfPoll(), 0u) << "a new pack";
}

TEST(SnmpDrvPoll, SettingsAreClampedIntoTheirRanges)
{
    ovram::test::TempDir dir;
    const std::string ini = dir.File("Ovram.ini");
    // 3 is raised to the lower limit 5, 50 is kept and 700000 is cut to 600000. The pack pause is
    // absent from the file and so takes its default of 1000.
    ovram::test::WriteFile(ini, "[ALARM]\nPOLLEACHWAIT=3\nPOLLPACKCNT=50\nPOLLROUNDWAIT=700000\n");
    const PollSettings s = ReadPollSettings(ini.c_str());
    EXPECT_EQ(s.eachWaitMs, 5u);
    EXPECT_EQ(s.packCount, 50u);
    EXPECT_EQ(s.packWaitMs, 1000u);
    EXPECT_EQ(s.roundWaitMs, 600000u);
}

} // namespace
} // namespace ovram::snmp::drv
