// The direct-control driver's steps against the simulated NE (real snmpd):
// the log-on sequence, every NE system table the builders serve, a set read
// back, traps from snmptrap, and the agent going away in the middle of a walk.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/PmRecords.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "snmp/SnmpSendStep.h"
#include "snmp/SnmpTrapListener.h"
#include "tests/snmp/SnmpNetDrvFixture.h"
#include "tests/snmp/SnmpSimNeSuite.h"
#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram::snmp::drv {
namespace {

using test::OwnedMsg;
using test::Put;
using test::PutText;
using test::Rec;

// Adds a lock to the fake host, because the trap test lets the listener's thread apply messages
// while the test thread counts them. Steps run by the fixture pass through the same override, so
// one count works for both.
class SimHost : public test::FakeHost {
public:
    // Guards the applied list against the two threads. It is a plain mutex, so code that already
    // holds it must not call AppliedOf, which takes it again.
    std::mutex m;
    void ApplyNotification(Msg* msg) override
    {
        std::lock_guard<std::mutex> g(m);
        FakeHost::ApplyNotification(msg);
    }
    // Counts the applied messages of one table under the lock, so a polling test can call it while
    // the listener is still adding to the list.
    size_t AppliedOf(uint16_t table)
    {
        std::lock_guard<std::mutex> g(m);
        size_t n = 0;
        for (const Applied& a : applied)
            n += a.table == table ? 1 : 0;
        return n;
    }
};

// Stops the agent after a number of requests have gone through.
class StoppingLink : public ISnmpAgentLink {
public:
    // The inner link is kept by reference and must outlive this object. The stop function runs
    // just before request number "after" is passed on: with 3, two requests meet a running agent
    // and the third meets a stopped one.
    StoppingLink(ISnmpAgentLink& inner, std::function<void()> stop, int after)
        : inner_(inner), stop_(std::move(stop)), after_(after) {}
    bool Open(const std::string& a, uint16_t p, const std::string& c, uint32_t t, uint32_t r) override
    {
        return inner_.Open(a, p, c, t, r);
    }
    void Close() override { inner_.Close(); }
    bool IsOpen() const override { return inner_.IsOpen(); }
    // Counts first and compares for equality, so the stop function runs at most once however many
    // requests follow. The request is still forwarded after the stop, so the caller sees the inner
    // link's own failure and not one made up here.
    bool Request(uint8_t pdu, BindingList& l, int32_t& es, int32_t& ei, uint32_t budget) override
    {
        if (++count_ == after_)
            stop_();
        return inner_.Request(pdu, l, es, ei, budget);
    }

private:
    ISnmpAgentLink& inner_;
    std::function<void()> stop_;
    int after_;
    int count_ = 0;
};

// The tests share one simulated NE and read each result from the fixture's reply and area after
// Run. A result lasts only until the next Run, so whatever is needed later must be copied out
// first.
class SnmpDrvSim : public test::SimNeSuite<SimHost> {
protected:
    // googletest calls this once before the suite's first test, not before each one. A value that
    // one test writes to the agent can therefore still be there for the next, and a test that
    // stops the agent has to come last.
    static void SetUpTestSuite() { StartNe("tools/ne_sim/ne_direct.dat"); }
    // The default budget is generous, so a slow machine doesn't fail a test that isn't about time.
    // The test that stops the agent passes its own.
    int Run(OwnedMsg& req, std::chrono::milliseconds budget = ovram::test::kFunctionWait)
    {
        return RunStep(&req.msg, budget);
    }
    // Finds a value by the record size the reply itself states: with 32-byte records, offset 24 of
    // record 1 is byte 56 of the area. The bytes are copied because a field need not be aligned
    // for its type. There is no range check, so callers assert the record count first.
    template <typename T>
    T Field(uint32_t record, size_t off)
    {
        T v;
        std::memcpy(&v, area.data() + static_cast<size_t>(record) * reply.recordSize + off, sizeof v);
        return v;
    }
    // Reads up to the first zero byte, so the field must hold a terminated text. The result is a
    // copy and stays valid after the next Run.
    std::string Text(uint32_t record, size_t off)
    {
        return reinterpret_cast<const char*>(area.data() + static_cast<size_t>(record) * reply.recordSize + off);
    }

};

// Runs the queries in the order a log-on needs them. The checks of the return code and the count
// are ASSERTs wherever records are read afterwards, since Field and Text would otherwise read an
// area that lacks those records.
TEST_F(SnmpDrvSim, DirectLogOnSequence)
{
    // Communities: the typed one must be there with read-write access.
    OwnedMsg communities = OwnedMsg::Request(1, 307, Rec(32));
    ASSERT_EQ(Run(communities), 0);
    ASSERT_EQ(reply.tableCode, 307);
    ASSERT_EQ(reply.recordCount, 2u);
    EXPECT_EQ(Text(0, 0), "private");
    EXPECT_EQ(Field<uint32_t>(0, 24), 2u);
    EXPECT_EQ(Text(1, 0), "public");

    OwnedMsg accounts = OwnedMsg::Request(1, 316, Rec(44));
    ASSERT_EQ(Run(accounts), 0);
    ASSERT_EQ(reply.tableCode, 316);
    ASSERT_EQ(reply.recordCount, 3u);
    EXPECT_EQ(Text(0, 0), "admin");
    EXPECT_EQ(Field<uint32_t>(0, 36), 2u);

    OwnedMsg identity = OwnedMsg::Request(1, 30, Rec(1));
    ASSERT_EQ(Run(identity), 0);
    ASSERT_EQ(reply.tableCode, 30);
    EXPECT_EQ(Field<uint32_t>(0, 68), 2u) << "ent.300.6 is model 2";

    OwnedMsg clock = OwnedMsg::Request(1, 300, Rec(12));
    ASSERT_EQ(Run(clock), 0);
    ASSERT_EQ(reply.tableCode, 300);
    EXPECT_GT(Field<uint32_t>(0, 4), 0u) << "NE time parsed";

    OwnedMsg definitions = OwnedMsg::Request(1, 327, Rec(124));
    ASSERT_EQ(Run(definitions), 0);
    EXPECT_EQ(reply.tableCode, 327);
    EXPECT_EQ(reply.recordCount, 15u)
        << "three of the NE, its fan tray and the port, eight of the SHDSL-24 card, four of the alarm card";

    // This request is of type 2 while the other log-on steps are type 1, and it also passes a
    // message to the host. The child severities must be set before Run, as the alarm counts are
    // made from them during the step; each severity appears once, so the count at index 2 must be
    // 1.
    OwnedMsg alarms = OwnedMsg::Request(2, 332, Rec(1));
    host.childSeverities = {4, 3, 2};
    ASSERT_EQ(Run(alarms), 0);
    EXPECT_EQ(reply.tableCode, 332);
    EXPECT_EQ(reply.recordCount, 8u) << "NE, shelf, the cards in slots 2 to 5, the fan tray, a port";
    ASSERT_EQ(host.AppliedOf(332), 1u);
    EXPECT_EQ(host.alarmCounts[2], 1u);

    // The records follow the slots from slot 1, so record 3 is slot 4 with entity 10400. An empty
    // slot still has its record, with an empty text, which keeps the record number equal to the
    // slot number less one.
    OwnedMsg boards = OwnedMsg::Request(1, 323, Rec(1));
    ASSERT_EQ(Run(boards), 0);
    EXPECT_EQ(reply.tableCode, 323);
    ASSERT_EQ(reply.recordCount, 5u);
    EXPECT_EQ(Field<uint32_t>(3, 0), 10400u);
    EXPECT_EQ(Text(3, 33), "hw-D1") << "the alarm card";
    EXPECT_EQ(Text(1, 33), "hw-A2");
    EXPECT_EQ(Text(0, 33), "") << "slot 1 is empty";
}

// Checks breadth rather than content: each table must answer with its own code and enough records.
// The values themselves are checked in the other tests.
TEST_F(SnmpDrvSim, EveryNeSystemTableAnswers)
{
    // The size is that of the request's record. The count is a lower limit, so rows added to the
    // sample NE don't break the test: table 327 asks for 3 here, while the log-on test expects
    // exactly 15.
    struct Case { uint8_t type; uint16_t table; size_t size; uint32_t minRecords; };
    const Case cases[] = {
        {1, 161, 16, 1},  {1, 162, 200, 1}, {1, 300, 12, 1},  {1, 303, 1320, 1}, {1, 304, 36, 1},
        {1, 307, 32, 2},  {1, 310, 8, 1},   {1, 311, 12, 1},  {1, 312, 212, 1},  {1, 314, 8, 1},
        {1, 316, 44, 3},  {1, 319, 16, 1},  {1, 320, 4, 1},   {1, 321, 4, 1},    {1, 322, 12, 5},
        {1, 323, 148, 5}, {1, 324, 4, 1},   {1, 327, 124, 3}, {1, 336, 52, 2},   {1, 338, 8, 1},
        {1, 339, 48, 2},  {1, 360, 4, 1},   {1, 361, 52, 2},  {2, 345, 1, 1},
    };
    for (const Case& c : cases) {
        OwnedMsg req = OwnedMsg::Request(c.type, c.table, Rec(c.size));
        ASSERT_EQ(Run(req), 0) << c.table;
        EXPECT_EQ(reply.type, 4) << c.table;
        EXPECT_EQ(reply.tableCode, c.table) << c.table;
        EXPECT_GE(reply.recordCount, c.minRecords) << c.table;
        // A reply of type 6 carries a text in place of records. The type check above is an EXPECT
        // so that the test gets this far and prints that text as the reason.
        if (reply.type == 6)
            ADD_FAILURE() << reinterpret_cast<const char*>(area.data());
    }

    // The queries from here on say in the request record what they ask for, so they stand outside
    // the table of cases.
    auto row = Rec(4);
    Put<uint32_t>(row, 0, 10312);
    OwnedMsg alarm = OwnedMsg::Request(1, 325, row);
    ASSERT_EQ(Run(alarm), 0);
    EXPECT_EQ(reply.tableCode, 325);
    EXPECT_EQ(Field<int32_t>(0, 8), 2);

    // The two words are the first and last sequence number, both included: 3 to 6 gives 6 - 3 + 1
    // = 4 records.
    auto range = Rec(8);
    Put<uint32_t>(range, 0, 3);
    Put<uint32_t>(range, 4, 6);
    OwnedMsg log = OwnedMsg::Request(1, 328, range);
    ASSERT_EQ(Run(log), 0);
    EXPECT_EQ(reply.recordCount, 4u) << "sequences 3 to 6";

    // Table 329 reads its second word as a number of entries, not as the end of a range, so 5 here
    // gives five records.
    auto latest = Rec(8);
    Put<uint32_t>(latest, 4, 5);
    OwnedMsg last5 = OwnedMsg::Request(1, 329, latest);
    ASSERT_EQ(Run(last5), 0);
    EXPECT_EQ(reply.recordCount, 5u);

    // Records 2 and 3 lie on either side of the point where the walk leaves entity 10300. A change
    // that dropped the foreign row would give three records and fail the count.
    auto hw = Rec(284);
    Put<uint32_t>(hw, 0, 10300);
    OwnedMsg monitor = OwnedMsg::Request(1, 337, hw);
    ASSERT_EQ(Run(monitor), 0);
    EXPECT_EQ(reply.tableCode, 337);
    // The walk stops at the first row of another entity; that row is kept.
    ASSERT_EQ(reply.recordCount, 4u);
    EXPECT_EQ(Field<uint32_t>(2, 0), 10300u);
    EXPECT_EQ(Field<uint32_t>(3, 0), 10500u);
}

// What the dialogs read of the sample NE has rows for the cards it has
// fitted (the SHDSL-24 card in slot 2, the ADSL-24 card in slot 3): a walk
// over a card's ports reaches its last port, each card's broadcast VLANs
// answer, the multicast channel profiles and a port's DHCP and PPPoE
// sessions are there to list, and every SHDSL port has its current PM.
TEST_F(SnmpDrvSim, EveryTableADialogReadsHasRowsForTheFittedCards)
{
    // One row for each query a dialog makes. For a card, the entity in the request is the card's
    // and the records carry the ports': 10300 asks for slot 3 and gets 10301 to 10324, 24 records.
    struct Case {
        const char* what;
        uint16_t table;
        size_t size;
        uint32_t entity;   // the request's entity (0: none)
        uint32_t records;
        uint32_t first, last;  // the first and last record's entity (0: not one)
    };
    const Case cases[] = {
        {"ADSL ports of slot 3", 630, sizeof(AdslPortRecord), 10300, 24, 10301, 10324},
        {"SHDSL ports of slot 2", 808, sizeof(ShdslPortRecord), 10200, 24, 10201, 10224},
        {"agent IDs of slot 3's ports", 501, sizeof(AgentIdRecord), 10300, 24, 10301, 10324},
        {"agent IDs of slot 2's ports", 501, sizeof(AgentIdRecord), 10200, 24, 10201, 10224},
        {"broadcast VLANs of slot 3", 670, sizeof(VlanBitmapRecord), 10300, 1, 10300, 10300},
        {"broadcast VLANs of slot 2", 670, sizeof(VlanBitmapRecord), 10200, 1, 10200, 10200},
        {"DHCP sessions of slot 3", 506, sizeof(DhcpSessionRecord), 10300, 1, 10301, 10301},
        {"PPPoE sessions of slot 3", 511, sizeof(PppoeSessionRecord), 10300, 1, 10301, 10301},
        {"multicast channel profiles", 440, sizeof(McastChannelProfileRecord), 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = Rec(c.size);
        Put<uint32_t>(record, 0, c.entity);
        OwnedMsg req = OwnedMsg::Request(1, c.table, record);
        ASSERT_EQ(Run(req), 0);
        ASSERT_EQ(reply.type, 4) << (reply.type == 6 ? reinterpret_cast<const char*>(area.data()) : "");
        EXPECT_EQ(reply.tableCode, c.table);
        // The count must be right before the last record is read, because records - 1 is the index
        // used below. A case that names a first entity needs at least one record, as 0 - 1 would
        // wrap round to a huge index.
        ASSERT_EQ(reply.recordCount, c.records);
        // Profiles belong to no entity, so their first word is not compared.
        if (c.first != 0) {
            EXPECT_EQ(Field<uint32_t>(0, 0), c.first);
            EXPECT_EQ(Field<uint32_t>(c.records - 1, 0), c.last);
        }
    }
    // Each SHDSL port's current PM, on either side of its line.
    for (const uint32_t port : {10201u, 10224u}) {
        for (const uint32_t unit : {1u, 2u}) {
            SCOPED_TRACE("SHDSL current PM of " + std::to_string(port) + ", unit " + std::to_string(unit));
            auto record = Rec(sizeof(ShdslCurrentPmRecord));
            Put<uint32_t>(record, OVRAM_AT(ShdslCurrentPmRecord, portIndex).off, port);
            Put<uint32_t>(record, OVRAM_AT(ShdslCurrentPmRecord, unit).off, unit);
            OwnedMsg req = OwnedMsg::Request(1, 810, record);
            ASSERT_EQ(Run(req), 0);
            EXPECT_EQ(reply.type, 4) << (reply.type == 6 ? reinterpret_cast<const char*>(area.data()) : "");
            EXPECT_EQ(reply.recordCount, 1u);
        }
    }
}

// The NE's alarm output setting is saved: the NE holds the severity mask in
// the type the client writes it (an NE answers another type with wrongType).
TEST_F(SnmpDrvSim, AnAlarmOutputsSeverityMaskIsSavedAndReadBack)
{
    // The setting is built as the record structure and then copied byte for byte into the request,
    // so its layout is the one the driver reads.
    NeAlarmOutputRecord out{};
    out.outputNumber = 10405;
    std::snprintf(out.name, sizeof out.name, "%s", "bell");
    out.severityMask = 0x7;
    out.adminState = 1;
    std::vector<uint8_t> record(sizeof out);
    std::memcpy(record.data(), &out, sizeof out);
    OwnedMsg set = OwnedMsg::Request(2, 339, record);
    ASSERT_EQ(Run(set), 0);
    // Stops here if the set was refused. Otherwise the walk below might find an older value and
    // hide the refusal.
    ASSERT_EQ(reply.type, 4) << (reply.type == 6 ? reinterpret_cast<const char*>(area.data()) : "");
    OwnedMsg walk = OwnedMsg::Request(1, 339, Rec(sizeof out));
    ASSERT_EQ(Run(walk), 0);
    ASSERT_GE(reply.recordCount, 1u);
    // The output that was written is expected as the first record of the walk. The mask is read as
    // 16 bits at the offset taken from the structure, so a moved field is followed without a
    // change here.
    EXPECT_EQ(Field<uint32_t>(0, 0), 10405u);
    EXPECT_EQ(Field<uint16_t>(0, OVRAM_AT(NeAlarmOutputRecord, severityMask).off), 0x7);
}

// Each set is checked by a separate query, so the value compared comes from the agent and isn't
// just the request handed back.
TEST_F(SnmpDrvSim, SetIsReadBack)
{
    auto r = Rec(4);
    Put<uint32_t>(r, 0, 600);
    OwnedMsg set = OwnedMsg::Request(2, 324, r);
    ASSERT_EQ(Run(set), 0);
    EXPECT_EQ(reply.tableCode, 324);
    OwnedMsg get = OwnedMsg::Request(1, 324, Rec(4));
    ASSERT_EQ(Run(get), 0);
    EXPECT_EQ(Field<uint32_t>(0, 0), 600u);

    // A community rewritten unchanged keeps its rights.
    OwnedMsg walk = OwnedMsg::Request(1, 307, Rec(32));
    ASSERT_EQ(Run(walk), 0);
    // Copies the first record out before the next Run replaces the area. It is sent back
    // untouched, so a change in the rights afterwards can only come from the write itself.
    std::vector<uint8_t> first(area.begin(), area.begin() + 32);
    OwnedMsg rewrite = OwnedMsg::Request(2, 307, first);
    ASSERT_EQ(Run(rewrite), 0);
    OwnedMsg again = OwnedMsg::Request(1, 307, Rec(32));
    ASSERT_EQ(Run(again), 0);
    EXPECT_EQ(Text(0, 0), "private");
    EXPECT_EQ(Field<uint32_t>(0, 24), 2u);
}

// Sends the same alarm once as SNMPv1 and once as v2c with the real snmptrap tool, and waits for
// both at the host. It covers the socket and the thread, which the tests on ready-made datagrams
// leave out.
TEST_F(SnmpDrvSim, TrapsFromSnmptrapReachTheDispatcher)
{
    TrapEnv tenv{&host, host.port, {}, {}, {}};
    const int port = ovram::test::FreeUdpPort();
    std::atomic<bool> stop{false}, bound{false};
    // The listener works on locals of this test by reference, so the thread must be joined before
    // they go out of scope.
    std::thread t([&] { (void)RunTrapListener(tenv, port, stop, {}, [&] { bound = true; }); });
    // A datagram sent before the port is bound is lost and nobody sends it again, so no trap may
    // go out until the listener has reported the bind.
    ASSERT_TRUE(ovram::test::WaitFor([&] { return bound.load(); }));
    const std::string col = "1.3.6.1.4.1.32473.1300.2.12.1.3.1.1.";
    std::vector<std::string> columns;
    // snmptrap takes each binding as three arguments: OID, type letter and value. Column 1 becomes
    // "….1.10312", "i", "10312"; columns 4 and 5 are sent as unsigned, the others as integers.
    for (int c = 1; c <= 6; ++c) {
        columns.push_back(col + std::to_string(c) + ".10312");
        columns.push_back(c == 4 || c == 5 ? "u" : "i");
        columns.push_back(c == 1 ? "10312" : c == 5 ? "1765700000" : "2");
    }
    // An SNMPv1 trap is named by enterprise, generic number and specific number, where generic 6
    // means enterprise-specific. The v2c command below gives one trap OID instead. The bindings
    // come last in both.
    std::vector<std::string> v1 = {"/usr/bin/snmptrap", "-v", "1", "-c", "public",
                                   "127.0.0.1:" + std::to_string(port), "1.3.6.1.4.1.32473.1300.3", "127.0.0.1",
                                   "6", "1", ""};
    std::vector<std::string> v2 = {"/usr/bin/snmptrap", "-v", "2c", "-c", "public",
                                   "127.0.0.1:" + std::to_string(port), "", "1.3.6.1.4.1.32473.1300.3.1"};
    v1.insert(v1.end(), columns.begin(), columns.end());
    v2.insert(v2.end(), columns.begin(), columns.end());
    // A zero exit code says only that the tool sent its trap, as traps are not acknowledged.
    // Arrival is shown by the wait below.
    EXPECT_EQ(nesim::RunTool(v1, sim_->Folder()), 0);
    EXPECT_EQ(nesim::RunTool(v2, sim_->Folder()), 0);
    EXPECT_TRUE(ovram::test::WaitFor([&] { return host.AppliedOf(330) == 2; }));
    // The flag must be set before the join, since the listener runs until it sees it.
    stop = true;
    t.join();
}

// Last: it stops the agent.
TEST_F(SnmpDrvSim, ZAgentStoppedMidWalkEndsTheTransaction)
{
    // A test of the time-out: the link waits a short while per request.
    link.Close();
    ASSERT_TRUE(link.Open("127.0.0.1", host.port, "private", 1000, 1));
    // The log query has to need at least three requests, or the agent is never stopped; the range
    // 1 to 15 is there for that. The first two requests are answered and the third is not.
    StoppingLink stopping(link, [] { sim_->Stop(); }, 3);
    // The environment now points to a local object, so steps may use it only until this test's
    // body ends.
    env.link = &stopping;
    auto range = Rec(8);
    Put<uint32_t>(range, 0, 1);
    Put<uint32_t>(range, 4, 15);
    OwnedMsg log = OwnedMsg::Request(1, 328, range);
    const auto start = std::chrono::steady_clock::now();
    const int rc = Run(log, std::chrono::seconds(20));
    // The loopback still answers the echo, so the NE counts as reachable.
    EXPECT_EQ(rc, 32019);
    EXPECT_FALSE(env.disconnect);
    // The budget was 20 s, so ending within 8 s shows that the unanswered request ended the walk
    // and not the budget running out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

} // namespace
} // namespace ovram::snmp::drv
