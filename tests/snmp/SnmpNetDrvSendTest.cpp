/*
 * Runs whole transactions through RunSendStep against a fake agent, ping and host, and checks the
 * reply, the result code and the number of requests sent. A type 1 request walks its table with
 * GetNext until an answer leaves it, and the collected rows end up in one reply that carries the
 * request's table code. An alarm poll is a single GetNext. The tests also cover what cuts a
 * transaction short: agent errors, cancelling, the deadline, a full receive area, silence and
 * answers out of order. Exchanges of several steps are plugged in through two callbacks in
 * SendStepEnv.
 */
#include <gtest/gtest.h>

#include <thread>

#include "snmp/SnmpRequestBuild.h"
#include "snmp/SnmpSendStep.h"
#include "tests/snmp/SnmpNetDrvFakeAgent.h"
#include "tests/snmp/SnmpNetDrvFixture.h"

namespace ovram::snmp::drv {
namespace {

using test::FakeAgent;
using test::FakeHost;
using test::FakePing;
using test::Oid;
using test::OwnedMsg;
using test::Put;
using test::Rec;

// Holds everything the send step points to. The environment keeps pointers to the fakes and the
// reply's records lie in area, so these members must outlive each Run().
class SnmpDrvSend : public ::testing::Test {
protected:
    FakeHost host;
    FakeAgent agent;
    FakePing ping;
    std::vector<uint8_t> area = std::vector<uint8_t>(64 * 1024);
    Msg reply{};
    bool cancel = false;
    SendStepEnv env;

    void SetUp() override
    {
        env.host = &host;
        env.link = &agent;
        env.ping = &ping;
        env.neAddress = test::Ip("127.0.0.1");
        env.nePort = 161;
        env.capacity = area.size();
        // Reads the flag through the fixture, so a test can set it in the middle of a run, for
        // example from the agent's request hook.
        env.cancelled = [this] { return cancel; };
        env.log = [this](uint8_t t, const BindingList& l, int32_t es, int32_t ei) { host.LogSnmpPdu(t, l, es, ei, 0); };
    }
    int Run(OwnedMsg& req, std::chrono::milliseconds budget = std::chrono::seconds(5))
    {
        // The deadline is an absolute time and is set anew for every run; one kept from an earlier
        // run could already have passed.
        env.deadline = std::chrono::steady_clock::now() + budget;
        return RunSendStep(env, &req.msg, &reply, area.data());
    }
    void Communities(std::initializer_list<const char*> names)
    {
        for (const char* n : names) {
            // The name becomes the row index, one sub-identifier per character, so "a" is stored
            // under .97.
            std::string idx;
            for (const char* c = n; *c; ++c) idx += "." + std::to_string(static_cast<unsigned char>(*c));
            agent.Put(Oid("ent.2.1.7.1.1.2" + idx), 2);
            agent.Put(Oid("ent.2.1.7.1.1.3" + idx), 1);
        }
        // Gives the GetNext after the last row something to answer with, so that the walk ends by
        // leaving the table and not by an error.
        agent.Put(Oid("ent.2.1.8.1.0"), 1);  // something after the table
    }
    void AlarmRows(std::initializer_list<uint32_t> entities)
    {
        for (uint32_t e : entities)
            for (uint32_t c = 1; c <= 6; ++c)
                agent.Put(Oid("ent.2.12.1.3.1.1." + std::to_string(c) + "." + std::to_string(e)),
                          c == 6 ? 2 : c == 5 ? 1000 : c == 4 ? 4 : 70);
    }
};

TEST_F(SnmpDrvSend, WalkCollectsEveryRowAndEndsWithTheRequestTableCode)
{
    Communities({"private", "public"});
    OwnedMsg req = OwnedMsg::Request(1, 307, Rec(32));
    // The reply has to carry the same number, since that ties it to its request.
    req.msg.invokeId = 4711;
    ASSERT_EQ(Run(req), 0);
    EXPECT_EQ(reply.type, 4);
    EXPECT_EQ(reply.tableCode, 307);
    EXPECT_EQ(reply.invokeId, 4711u);
    ASSERT_EQ(reply.recordCount, 2u);
    EXPECT_STREQ(reinterpret_cast<char*>(area.data()), "private");
    EXPECT_STREQ(reinterpret_cast<char*>(area.data() + 32), "public");
    EXPECT_EQ(agent.requests, 3) << "two rows and the step past the table";
    EXPECT_EQ(host.pduTrace, 1) << "trace flag restored after the walk";
}

TEST_F(SnmpDrvSend, WalkOfAnEmptyTableIsAnEmptyReply)
{
    agent.Put(Oid("ent.2.1.8.1.0"), 1);
    OwnedMsg req = OwnedMsg::Request(1, 307, Rec(32));
    ASSERT_EQ(Run(req), 0);
    EXPECT_EQ(reply.type, 4);
    EXPECT_EQ(reply.tableCode, 307);
    EXPECT_EQ(reply.recordCount, 0u);
}

TEST_F(SnmpDrvSend, FirstRequestErrorBecomesTheErrorText)
{
    // The agent has no objects at all, so the very first request gets error status 2 at index 1.
    // With nothing collected yet, the reply turns into type 6 text, although the run itself
    // returns 0.
    OwnedMsg req = OwnedMsg::Request(1, 300, Rec(12));
    ASSERT_EQ(Run(req), 0);
    EXPECT_EQ(reply.type, 6);
    EXPECT_EQ(reply.tableCode, 300);
    const std::string text(reinterpret_cast<char*>(area.data()));
    EXPECT_EQ(text, "SNMP request error\nerror stat: 2\nerror index: 1\n"
                    "The requested operation identified an unknown variable.");
    // The record size counts the zero byte that ends the text.
    EXPECT_EQ(reply.recordSize, text.size() + 1);
}

TEST_F(SnmpDrvSend, ErrorAfterTwoWalkStepsKeepsWhatWasCollected)
{
    Communities({"a", "b", "c"});
    // The third request fails after two rows have arrived. Unlike an error on the first request,
    // this ends the walk as if the table were finished, and the two rows are delivered.
    agent.errorAt = 3;
    OwnedMsg req = OwnedMsg::Request(1, 307, Rec(32));
    ASSERT_EQ(Run(req), 0);
    EXPECT_EQ(reply.type, 4);
    EXPECT_EQ(reply.tableCode, 307);
    EXPECT_EQ(reply.recordCount, 2u);
}

TEST_F(SnmpDrvSend, PollPastTheTableIsAParseFailure)
{
    AlarmRows({10312});
    agent.Put(Oid("ent.2.12.1.4.1.0"), 1);
    auto r = Rec(4);
    Put<uint32_t>(r, 0, 0);
    OwnedMsg first = OwnedMsg::Request(5, 325, r);
    ASSERT_EQ(Run(first), 0);
    EXPECT_EQ(reply.tableCode, 325);
    EXPECT_EQ(reply.recordCount, 1u);
    EXPECT_EQ(agent.requests, 1) << "a poll is exactly one GetNext";

    // Entity 10312 is the last row, so GetNext moves on into the following columns and past the
    // table. The names that come back match no alarm form, and the resulting 32020 is what the
    // poller takes as the end of its round.
    Put<uint32_t>(r, 0, 10312);
    OwnedMsg next = OwnedMsg::Request(5, 325, r);
    EXPECT_EQ(Run(next), 32020);
}

TEST_F(SnmpDrvSend, AlarmSynchronisationAppliesTheAlarmsAndRecounts)
{
    AlarmRows({10312, 10405});
    agent.Put(Oid("ent.2.12.1.4.1.0"), 1);
    // Two children count under 2, and 7 is counted under 5. The 0 holds no alarm, and 99 is not
    // added to severity 5 either, because that count stays at 1.
    host.childSeverities = {0, 2, 2, 99, 7};
    OwnedMsg req = OwnedMsg::Request(2, 332, Rec(1));
    ASSERT_EQ(Run(req), 0);
    EXPECT_EQ(reply.tableCode, 332);
    EXPECT_EQ(reply.recordCount, 2u);
    // The alarms are applied to the host once, with both rows together, and not row by row during
    // the walk.
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_EQ(host.applied[0].table, 332);
    EXPECT_EQ(host.applied[0].count, 2u);
    EXPECT_EQ(host.alarmCounts[2], 2u);
    EXPECT_EQ(host.alarmCounts[5], 1u) << "severity 0 is no alarm; 7 counts as 5";
}

TEST_F(SnmpDrvSend, CancelledTransactionSendsNothingMoreAndKeepsTheCancelStatus)
{
    Communities({"a", "b", "c"});
    // Cancels while the second request is on its way. That one is finished, but a third must not
    // be sent, and the result is the cancel code rather than the rows so far.
    agent.onRequest = [this] { if (agent.requests == 2) cancel = true; };
    OwnedMsg req = OwnedMsg::Request(1, 307, Rec(32));
    EXPECT_EQ(Run(req), 32018);
    EXPECT_EQ(agent.requests, 2);
}

TEST_F(SnmpDrvSend, DeadlineStopsTheWalkAndCapsEachRequest)
{
    Communities({"a", "b", "c"});
    // Every request takes at least 40 ms of a 60 ms budget, so after two of them 80 ms have passed
    // and no third can start.
    agent.onRequest = [] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); };
    OwnedMsg req = OwnedMsg::Request(1, 307, Rec(32));
    EXPECT_EQ(Run(req, std::chrono::milliseconds(60)), 32019);
    EXPECT_LE(agent.requests, 2);
    // The time allowed for a single request is never more than the whole budget, or one slow
    // answer could outlast the deadline.
    for (uint32_t b : agent.budgets)
        EXPECT_LE(b, 60u);
}

// A walk ends normally where it leaves its table; an agent whose GetNext
// answers the name asked, or one before it, fails the read at once instead
// of showing the table as empty or asking the same again until the deadline.
TEST_F(SnmpDrvSend, AnAgentWhoseGetNextDoesNotAdvanceFailsTheRead)
{
    using M = FakeAgent::Misorder;
    const struct Case {
        const char* name;
        int from;     // the first GetNext answered out of order
        M misorder;
        int type;     // 1 a walk, 5 the alarm poll's one GetNext
    } cases[] = {
        {"the first step answered with its own name", 1, M::Same, 1},
        {"a later step answered with its own name", 2, M::Same, 1},
        {"the first step answered before its name", 1, M::Before, 1},
        {"a later step answered before its name", 3, M::Before, 1},
        {"the poll's step answered with its own name", 1, M::Same, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new agent clears the stored objects and the request counter, which the check against
        // c.from relies on.
        agent = FakeAgent{};
        Communities({"a", "b", "c"});
        AlarmRows({10312});
        agent.misorderFrom = c.from;
        agent.misorder = c.misorder;
        OwnedMsg req = c.type == 5 ? OwnedMsg::Request(5, 325, Rec(4)) : OwnedMsg::Request(1, 307, Rec(32));
        EXPECT_EQ(Run(req), 32020);
        // Requests are counted from 1, so the number of the first bad answer is also the total
        // that may be sent.
        EXPECT_EQ(agent.requests, c.from) << "nothing is asked after the answer out of order";
    }

    // The walk of an exchange of several steps is held to the same.
    agent = FakeAgent{};
    // The agent now repeats itself on GetNext. The builder below would ask for the same name again
    // whatever the state, so the send step has to notice the lack of progress by itself.
    agent.stuck = true;
    agent.Put(Oid("mib-2.1.3.0"), 100, 0x43);
    env.multiStepBuild = [](int32_t& state, Msg* req, Msg*, BindingList& l, uint8_t& pdu, uint32_t&) {
        if (req->tableCode != 642)
            return 32020;
        l.assign(1, Binding{});
        l[0].name = Oid("mib-2.1.3");
        pdu = kPduGetNext;
        return state >= 0 ? 0 : 32020;
    };
    env.multiStepTranslate = [](int32_t& state, const BindingList&, Msg* req, Msg* rep, int32_t, int32_t) {
        InitMsg(rep, 2, req->tableCode, 0, Records(rep), 0);
        ++state;
        return 0;
    };
    OwnedMsg exchange = OwnedMsg::Request(2, 642, Rec(4));
    EXPECT_EQ(Run(exchange), 32020);
    EXPECT_EQ(agent.requests, 1);
}

TEST_F(SnmpDrvSend, FullReceiveAreaEndsTheWalkWithTheMoreFlag)
{
    Communities({"a", "b", "c", "d"});
    // 74 bytes hold two 32-byte rows, and the third would need 96. The walk stops there and sets
    // the more flag, so the caller knows that the table goes on.
    env.capacity = 32 * 2 + 10;
    OwnedMsg req = OwnedMsg::Request(1, 307, Rec(32));
    ASSERT_EQ(Run(req), 0);
    EXPECT_EQ(reply.recordCount, 2u);
    EXPECT_EQ(reply.more, 1u);
    EXPECT_EQ(reply.tableCode, 307);
}

TEST_F(SnmpDrvSend, SilentAgentIsATimeoutOrALostConnection)
{
    // Silent from the first request on. What follows depends on the ping: if the NE still answers
    // it, this is a timeout and the session stays; if not, the connection counts as lost and is to
    // be closed.
    agent.silentFrom = 1;
    OwnedMsg req = OwnedMsg::Request(1, 30, Rec(1));
    EXPECT_EQ(Run(req), 32019);
    EXPECT_FALSE(env.disconnect);
    ping.answers = false;
    EXPECT_EQ(Run(req), 32004);
    EXPECT_TRUE(env.disconnect);
    // The trace flag must be restored on the failing paths too, not just after a completed walk.
    EXPECT_EQ(host.pduTrace, 1);
}

TEST_F(SnmpDrvSend, CommandAnswersCarryTheRequestTableCode)
{
    // Taken alone, the translator may name another table, such as 6 for a bare uptime answer. The
    // send step puts the request's code back, as 345 below shows.
    OwnedMsg erase = OwnedMsg::Request(2, 347, Rec(1));
    ASSERT_EQ(Run(erase), 0);
    EXPECT_EQ(reply.type, 4);
    EXPECT_EQ(reply.tableCode, 347);
    OwnedMsg check = OwnedMsg::Request(2, 345, Rec(1));
    agent.Put(Oid("mib-2.1.3.0"), 100, 0x43);
    ASSERT_EQ(Run(check), 0);
    EXPECT_EQ(reply.tableCode, 345);
    EXPECT_EQ(reply.recordSize, 1u);
}

} // namespace
} // namespace ovram::snmp::drv

namespace ovram::snmp::drv {
namespace {

// A two-step exchange: a get of sysUpTime, then a set, then the builder
// answers by itself.
TEST_F(SnmpDrvSend, MultiStepExchangeRunsItsStepsAndEndsWithItsOwnAnswer)
{
    agent.Put(Oid("mib-2.1.3.0"), 100, 0x43);
    agent.Put(Oid("ent.2.1.10.0"), 0);
    std::vector<int32_t> states;
    // Called before every step with the current state. It either fills in the next PDU or, in the
    // last state, writes the reply itself.
    env.multiStepBuild = [&](int32_t& state, Msg* req, Msg* rep, BindingList& l, uint8_t& pdu, uint32_t&) {
        // 32020 tells the send step that this request is no such exchange, and it then falls back
        // to the ordinary builders. The plain request at the end depends on that.
        if (req->tableCode != 642)
            return 32020;
        states.push_back(state);
        l.assign(1, Binding{});
        if (state == 0) {
            l[0].name = Oid("mib-2.1.3.0");
            pdu = 0xA0;
        } else if (state == 1) {
            l[0].name = Oid("ent.2.1.10.0");
            l[0].value.type = 0x02;
            l[0].value.number = 1;
            pdu = 0xA3;
        } else {
            InitMsg(rep, 4, 642, 0, Records(rep), 0);
            // Marks the reply as already written, so nothing is sent for this step and the
            // exchange ends.
            pdu = kPduAnswered;
        }
        return 0;
    };
    env.multiStepTranslate = [&](int32_t& state, const BindingList&, Msg* req, Msg* rep, int32_t, int32_t) {
        InitMsg(rep, req->type, req->tableCode, 0, Records(rep), 0);
        // The translate callback moves the exchange on; without this the builder would be asked
        // for the same step again.
        ++state;
        return 0;
    };
    OwnedMsg req = OwnedMsg::Request(2, 642, Rec(4));
    ASSERT_EQ(Run(req), 0);
    // The builder runs three times, but its last call answers by itself, so the agent sees two
    // requests.
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(agent.requests, 2);
    EXPECT_EQ(reply.tableCode, 642);
    EXPECT_EQ(agent.objects[Oid("ent.2.1.10.0")].number, 1u);

    // Requests that are not such an exchange go to the ordinary builders.
    OwnedMsg plain = OwnedMsg::Request(2, 343, Rec(1));
    ASSERT_EQ(Run(plain), 0);
    EXPECT_EQ(reply.tableCode, 343);
}

} // namespace
} // namespace ovram::snmp::drv
