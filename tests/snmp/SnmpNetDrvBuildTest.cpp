/*
 * Calls BuildSnmpRequest directly, with no agent or socket behind it, and checks the variable
 * names, values and PDU type it chooses. A test lays out record bytes, wraps them in a request
 * OwnedMsg and calls Build, which leaves its results in the fixture's list, pdu and tolerated.
 * Walks are played by hand: the test puts the row an agent would have returned into the reply,
 * then calls Build again with the same request to get the next step. The table numbers, offsets
 * and record sizes written here are therefore the contract between record layout and SNMP name.
 */
#include <gtest/gtest.h>

#include "snmp/SnmpRequestBuild.h"
#include "tests/snmp/SnmpNetDrvFixture.h"

namespace ovram::snmp::drv {
namespace {

using test::FakeHost;
using test::Oid;
using test::OwnedMsg;
using test::Put;
using test::PutText;
using test::Rec;

class SnmpDrvBuild : public ::testing::Test {
protected:
    FakeHost host;
    // Address and port have to match FakeHost's defaults, because its FindNe compares both.
    BuildEnv env{&host, test::Ip("127.0.0.1"), 161};
    BindingList list;
    uint8_t pdu = 0;
    // Starts at a value other than 0, so that a test expecting 0 proves the builder wrote it.
    uint32_t tolerated = 9;

    // The same list, pdu and tolerated serve each call in a test. Names() is compared in full
    // after a second call, so the builder has to start the list afresh rather than append to it.
    int Build(OwnedMsg& req, OwnedMsg& reply) { return BuildSnmpRequest(env, &req.msg, &reply.msg, &list, &pdu, &tolerated); }
    std::vector<SubIds> Names() const
    {
        std::vector<SubIds> v;
        for (const Binding& b : list) v.push_back(b.name);
        return v;
    }
};

TEST_F(SnmpDrvBuild, CommunityWalkStartsAtTheBareColumnsAndContinuesFromTheLastName)
{
    OwnedMsg req = OwnedMsg::Request(1, 307, Rec(32));
    OwnedMsg reply = OwnedMsg::Reply();
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(pdu, kPduGetNext);
    EXPECT_EQ(Names(), (std::vector<SubIds>{Oid("ent.2.1.7.1.1.2"), Oid("ent.2.1.7.1.1.3")}));
    EXPECT_EQ(list[0].value.type, kTypeNull);
    EXPECT_EQ(tolerated, 0u);

    // Reply() starts with record size 0, so the size has to be set before Record(i) can tell one
    // slot from the next.
    InitMsg(&reply.msg, 1, 307, 32, reply.area.data(), 1);
    // The key text becomes one sub-id per character with no length in front: "abc" gives 97.98.99.
    // The zero bytes after it end the text.
    std::memcpy(reply.Record(0), "abc", 3);
    AddRecord(&reply.msg);
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(Names(), (std::vector<SubIds>{Oid("ent.2.1.7.1.1.2.97.98.99"), Oid("ent.2.1.7.1.1.3.97.98.99")}));
}

// The row is written to slot 0 but AddRecord is not called, so only the more flag tells the
// builder that the slot holds the row to continue from. "xy" then gives 120.121.
TEST_F(SnmpDrvBuild, ContinuationUsesTheUncountedSlotWhenTheMoreFlagIsSet)
{
    OwnedMsg req = OwnedMsg::Request(1, 307, Rec(32));
    OwnedMsg reply = OwnedMsg::Reply();
    InitMsg(&reply.msg, 1, 307, 32, reply.area.data(), 1);
    std::memcpy(reply.Record(0), "xy", 2);
    reply.msg.more = 1;
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(list[0].name, Oid("ent.2.1.7.1.1.2.120.121"));
}

// One field of a set request and what must be sent for it. The 32-bit field is stored at byte off
// of a zeroed record of recSize bytes; binding is the position in the built list to look at. In
// "MAC aging off", 5 at byte 0 of an 8-byte record must come out as the second binding with the
// value 2.
struct SetCase {
    const char* what;
    uint16_t table;
    size_t recSize;
    size_t off;
    uint32_t field;
    size_t binding;
    const char* name;
    uint32_t sent;
};

class SnmpDrvBuildSet : public SnmpDrvBuild, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SnmpDrvBuildSet, SendsTheMappedValue)
{
    const SetCase& c = GetParam();
    auto r = Rec(c.recSize);
    Put<uint32_t>(r, c.off, c.field);
    // Rows of these two tables are named by the text at byte 0. Their tested fields lie at 24 and
    // 36, so the three characters do not overwrite them.
    if (c.table == 307 || c.table == 316) PutText(r, 0, "abc");
    OwnedMsg req = OwnedMsg::Request(2, c.table, r);
    OwnedMsg reply = OwnedMsg::Reply();
    ASSERT_EQ(Build(req, reply), 0) << c.what;
    EXPECT_EQ(pdu, kPduSet);
    // Stops the test here if the list is too short, since the next lines index it.
    ASSERT_LT(c.binding, list.size());
    EXPECT_EQ(list[c.binding].name, Oid(c.name)) << c.what;
    EXPECT_EQ(list[c.binding].value.type, kTypeInteger);
    EXPECT_EQ(list[c.binding].value.number, c.sent) << c.what;
}

// The cases pin value mappings that are easy to turn round: the packet filter sends 2 for 1 and 1
// for 0, while MAC aging sends 1 for 1 and 2 for 5.
INSTANTIATE_TEST_SUITE_P(Values, SnmpDrvBuildSet, ::testing::Values(
    SetCase{"MAC aging off", 302, 8, 0, 5, 1, "ent.2.1.13.0", 2},
    SetCase{"MAC aging on", 302, 8, 0, 1, 1, "ent.2.1.13.0", 1},
    SetCase{"packet filter on", 321, 4, 0, 1, 0, "ent.2.1.25.1.0", 2},
    SetCase{"packet filter off", 321, 4, 0, 0, 0, "ent.2.1.25.1.0", 1},
    // Access values keep the record's own encoding, so what was read is written back.
    SetCase{"community read-write", 307, 32, 24, 2, 0, "ent.2.1.7.1.1.2.97.98.99", 2},
    SetCase{"community read-only", 307, 32, 24, 1, 0, "ent.2.1.7.1.1.2.97.98.99", 1},
    SetCase{"account administrator", 316, 44, 36, 2, 0, "ent.2.1.19.1.3.97.98.99", 2},
    SetCase{"account guest", 316, 44, 36, 1, 0, "ent.2.1.19.1.3.97.98.99", 1},
    SetCase{"alarm definition disabled", 327, 124, 116, 7, 1, "ent.2.12.1.2.1.1.6.0.0", 2}));

// Both requests have type 2, which gives a Set in the other tests, yet table 345 must go out as a
// Get and table 332 as a GetNext.
TEST_F(SnmpDrvBuild, ForcedPduTypes)
{
    OwnedMsg check = OwnedMsg::Request(2, 345, Rec(1));
    OwnedMsg reply = OwnedMsg::Reply();
    ASSERT_EQ(Build(check, reply), 0);
    EXPECT_EQ(pdu, kPduGet);
    EXPECT_EQ(Names(), (std::vector<SubIds>{Oid("mib-2.1.3.0")}));

    OwnedMsg sync = OwnedMsg::Request(2, 332, Rec(1));
    ASSERT_EQ(Build(sync, reply), 0);
    EXPECT_EQ(pdu, kPduGetNext);
    EXPECT_EQ(list[1].name, Oid("ent.2.12.1.3.1.1.4.0"));
}

// The comparison covers the order of the bindings too: column 3 comes before column 2. The 7 in
// the record is the last row seen, and GetNext on it asks for the row after.
TEST_F(SnmpDrvBuild, AlarmPollAsksForTheNextRowInPollColumnOrder)
{
    auto r = Rec(4);
    Put<uint32_t>(r, 0, 7);
    OwnedMsg req = OwnedMsg::Request(5, 325, r);
    OwnedMsg reply = OwnedMsg::Reply();
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(pdu, kPduGetNext);
    EXPECT_EQ(Names(), (std::vector<SubIds>{Oid("ent.2.12.1.3.1.1.3.7"), Oid("ent.2.12.1.3.1.1.2.7"),
                                            Oid("ent.2.12.1.3.1.1.4.7"), Oid("ent.2.12.1.3.1.1.5.7"),
                                            Oid("ent.2.12.1.3.1.1.6.7")}));
}

TEST_F(SnmpDrvBuild, NeFileWalkContinuesFromNumberAndName)
{
    OwnedMsg req = OwnedMsg::Request(1, 361, Rec(52));
    OwnedMsg reply = OwnedMsg::Reply();
    InitMsg(&reply.msg, 1, 361, 52, reply.area.data(), 1);
    // The number takes two bytes at offset 0 and the name follows at offset 2, so 3 and "ab" give
    // the index 3.97.98.
    uint16_t n = 3;
    std::memcpy(reply.Record(0), &n, 2);
    std::memcpy(reply.Record(0) + 2, "ab", 2);
    AddRecord(&reply.msg);
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(list[0].name, Oid("ent.2.1.16.6.2.1.3.3.97.98"));
    EXPECT_EQ(list[2].name, Oid("ent.2.1.16.6.2.1.5.3.97.98"));
}

TEST_F(SnmpDrvBuild, RefusesWhatItCannotBuild)
{
    OwnedMsg reply = OwnedMsg::Reply();
    // Each case must fail for its own reason, yet all share the result 32020, so the text in what
    // is the only way to tell which one broke.
    struct { const char* what; OwnedMsg req; } cases[] = {
        {"get-next of the clock", OwnedMsg::Request(5, 300, Rec(12))},
        {"unknown table", OwnedMsg::Request(1, 299, Rec(4))},
        {"reply type as request", OwnedMsg::Request(4, 307, Rec(32))},
        {"record too short for its fields", OwnedMsg::Request(2, 303, Rec(100))},
    };
    for (auto& c : cases)
        EXPECT_EQ(Build(c.req, reply), 32020) << c.what;

    // The 21 characters fit in the 32-byte record, so it is the length of the text that must be
    // refused, not the size of the record.
    auto longName = Rec(32);
    PutText(longName, 0, std::string(21, 'x'));
    OwnedMsg tooLong = OwnedMsg::Request(2, 309, longName);
    EXPECT_EQ(Build(tooLong, reply), 32020) << "21-character community";

    // The constructor alone counts no record; Request() would have called AddRecord.
    OwnedMsg noRecord(1, 307, 32);
    EXPECT_EQ(Build(noRecord, reply), 32020) << "no record counted";
}

// FakeHost knows the NE at 1161 while env still says 161, so the lookup misses. Changing only
// env.nePort makes the same request build.
TEST_F(SnmpDrvBuild, LooksTheNeUpAtTheSessionPort)
{
    host.port = 1161;
    OwnedMsg req = OwnedMsg::Request(1, 30, Rec(1));
    OwnedMsg reply = OwnedMsg::Reply();
    EXPECT_EQ(Build(req, reply), 32020) << "NE is not at port 161";
    env.nePort = 1161;
    EXPECT_EQ(Build(req, reply), 0);
}

// Alarm log by sequence range, each step fed with the row the agent returned.
TEST_F(SnmpDrvBuild, AlarmLogRangeStopsAtTheLastSequenceAndDropsARowPastIt)
{
    // The range is first at byte 0 and last at byte 4. GetNext returns the row after the name it
    // is given, so a range from 10 has to start at name 9 to receive row 10.
    auto r = Rec(8);
    Put<uint32_t>(r, 0, 10);
    Put<uint32_t>(r, 4, 12);
    OwnedMsg req = OwnedMsg::Request(1, 328, r);
    OwnedMsg reply = OwnedMsg::Reply();
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(list[0].name, Oid("ent.2.12.1.4.2.1.2.9"));

    InitMsg(&reply.msg, 1, 328, 32, reply.area.data(), 1);
    // Fills the slot after the counted rows, then counts it, as a received row would be.
    auto addRow = [&](uint32_t seq) {
        std::memcpy(reply.Record(reply.msg.recordCount), &seq, 4);
        AddRecord(&reply.msg);
    };
    addRow(11);
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(list[0].name, Oid("ent.2.12.1.4.2.1.2.11"));
    addRow(12);
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(pdu, kPduWalkDone);
    EXPECT_EQ(reply.msg.recordCount, 2u);

    // Goes back to one kept row, then lets the agent skip from 11 to 14. The last row is now
    // beyond 12, so it must be taken off the count again, whereas row 12 above was kept.
    reply.msg.recordCount = 1;
    addRow(14);
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(pdu, kPduWalkDone);
    EXPECT_EQ(reply.msg.recordCount, 1u) << "row 14 lies past the range";
}

TEST_F(SnmpDrvBuild, AlarmLogRangeWithLastBelowFirstUsesTheLast)
{
    auto r = Rec(8);
    Put<uint32_t>(r, 0, 12);
    Put<uint32_t>(r, 4, 10);
    OwnedMsg req = OwnedMsg::Request(1, 328, r);
    OwnedMsg reply = OwnedMsg::Reply();
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(list[0].name, Oid("ent.2.12.1.4.2.1.2.9"));
    // The corrected start is written back into the request's own record, which the following steps
    // of the walk read again.
    uint32_t first = 0;
    std::memcpy(&first, req.area.data(), 4);
    EXPECT_EQ(first, 10u);
}

TEST_F(SnmpDrvBuild, AlarmLogLatestKeepsExactlyTheWantedNumber)
{
    host.historyCount = 250;
    auto r = Rec(8);
    Put<uint32_t>(r, 0, 0);
    OwnedMsg dflt = OwnedMsg::Request(1, 329, r);
    OwnedMsg reply = OwnedMsg::Reply();
    ASSERT_EQ(Build(dflt, reply), 0);
    // A wanted number of 0 at byte 4 is replaced in the request by the host's history count, here
    // 250.
    uint32_t wanted = 0;
    std::memcpy(&wanted, dflt.area.data() + 4, 4);
    EXPECT_EQ(wanted, 250u);
    EXPECT_EQ(list[0].name, Oid("ent.2.12.1.4.2.1.3.0"));

    Put<uint32_t>(r, 4, 3);
    OwnedMsg three = OwnedMsg::Request(1, 329, r);
    InitMsg(&reply.msg, 1, 329, 32, reply.area.data(), 1);
    // Each pass builds a step from the rows held so far, then adds the next row unless the walk
    // has ended.
    for (uint32_t seq = 1; seq <= 4; ++seq) {
        ASSERT_EQ(Build(three, reply), 0);
        if (pdu == kPduWalkDone) break;
        std::memcpy(reply.Record(reply.msg.recordCount), &seq, 4);
        AddRecord(&reply.msg);
    }
    // After three rows the next step has the fourth in the reply and ends the walk.
    std::memcpy(reply.Record(reply.msg.recordCount), "\x04\0\0\0", 4);
    AddRecord(&reply.msg);
    ASSERT_EQ(Build(three, reply), 0);
    EXPECT_EQ(pdu, kPduWalkDone);
    EXPECT_EQ(reply.msg.recordCount, 3u);
}

// In FakeHost's addressing 10305 is a port under card 10300, so the walk goes on from it. 10400 is
// the next card, with parent 10000, and ends the walk.
TEST_F(SnmpDrvBuild, HardwareWalkStopsAtTheFirstRowOutsideTheEntity)
{
    auto r = Rec(284);
    Put<uint32_t>(r, 0, 10300);
    OwnedMsg req = OwnedMsg::Request(1, 337, r);
    OwnedMsg reply = OwnedMsg::Reply();
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(list[0].name, Oid("ent.2.15.1.1.3.10300.0.0"));

    InitMsg(&reply.msg, 1, 337, 284, reply.area.data(), 1);
    uint32_t row[3] = {10305, 2, 1};
    std::memcpy(reply.Record(0), row, 12);
    AddRecord(&reply.msg);
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(list[0].name, Oid("ent.2.15.1.1.3.10305.2.1"));

    uint32_t outside[3] = {10400, 1, 1};
    std::memcpy(reply.Record(1), outside, 12);
    AddRecord(&reply.msg);
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(pdu, kPduWalkDone);
    EXPECT_EQ(reply.msg.recordCount, 2u) << "no drop for this walk";
}

TEST_F(SnmpDrvBuild, ClockSetSendsZoneAndFormattedLocalTime)
{
    // The expected text depends on the process time zone. tzset makes the C library take up the
    // new TZ, and the setting stays in force for tests that run later in this process.
    setenv("TZ", "UTC", 1);
    tzset();
    auto r = Rec(12);
    Put<uint32_t>(r, 4, 946684800u + 3661u);  // 2000-01-01 01:01:01 UTC
    Put<int16_t>(r, 8, -8);
    OwnedMsg req = OwnedMsg::Request(2, 300, r);
    OwnedMsg reply = OwnedMsg::Reply();
    ASSERT_EQ(Build(req, reply), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, Oid("ent.2.1.2.2.0"));
    // Read back as signed: as an unsigned 32-bit number, -8 is 4294967288.
    EXPECT_EQ(static_cast<int32_t>(list[0].value.number), -8);
    EXPECT_EQ(std::string(list[1].value.bytes.begin(), list[1].value.bytes.end()), "2000-01-01 01:01:01");
}

// Entity 10312 is slot 3, port 12, and 3 * 100 + 12 gives the row 312. The record holds only the
// entity index, so the value 4 comes from the builder.
TEST_F(SnmpDrvBuild, PortResetNamesThePortByItsNumber)
{
    auto r = Rec(4);
    Put<uint32_t>(r, 0, 10312);
    OwnedMsg req = OwnedMsg::Request(2, 342, r);
    OwnedMsg reply = OwnedMsg::Reply();
    ASSERT_EQ(Build(req, reply), 0);
    EXPECT_EQ(list[0].name, Oid("ent.2.1.12.1.1.1.312"));
    EXPECT_EQ(list[0].value.number, 4u);
}

} // namespace
} // namespace ovram::snmp::drv
