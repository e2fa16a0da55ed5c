// The codec and the manager layer against a real agent: net-snmp's snmpd
// serving the simulated NE. The agent is the independent check: an encoder
// fault and a decoder fault of ours cannot cancel out against it.
#include "snmp/SnmpMessageParser.h"
#include "snmp/SnmpMgr.h"
#include "snmp/SnmpOidOps.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWriteRoad.h"
#include "tools/ne_sim/SimulatedNe.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace ovram {
namespace {

// Exercises the SNMP manager calls and message classes over UDP against an agent that the fixture
// starts for each test. Most tests open a session, build a list of bindings and pass it to Ask,
// which puts the answer into the same list, then compare names, values, error status and index.
// Walk repeats GetNext, using each answer as the next question. The last test leaves the manager
// layer out and sends encoded bytes through its own socket.
SnmpOid Oid(const char* text) { return ExpandOidNotation(text); }

class SnmpAgent : public ::testing::Test {
protected:
    void SetUp() override
    {
        ne_ = std::make_unique<nesim::SimulatedNe>(dir_.Path());
        // A fatal failure in SetUp keeps the test body from running, so no test talks to an agent
        // that did not start. The agent's log is read only when the check fails.
        ASSERT_TRUE(ne_->Start()) << test::ReadFile(ne_->LogFile());
    }

    // The default community is the one the writing tests need; tests that only read pass "public".
    // It uses the agent's port, so it can be called only once SetUp has created ne_.
    SnmpMgrSession Open(SnmpVersion v, const std::string& community = "private", std::uint32_t timeoutMs = 3000,
                        std::uint32_t retries = 1)
    {
        return SnmpMgrOpen("127.0.0.1", community, timeoutMs, retries, static_cast<std::uint16_t>(ne_->Port()), v);
    }

    // One request; false when no answer came. A Set goes with the tests' pass.
    static bool Ask(CSnmpMgrSession* s, std::uint8_t type, SnmpVarBindList& list, std::int32_t& status,
                    std::int32_t& index)
    {
        // Callers pass these in uninitialized. Starting at -1 keeps a request that fills in
        // nothing from looking like success, which is 0.
        status = index = -1;
        // The tests give the PDU type as a number: 0xA0 is Get, 0xA1 GetNext and 0xA3 Set. Only a
        // Set takes the branch that needs the pass.
        if (type == ber::kSetRequest)
            return SnmpMgrSet(test::Pass(), s, list, status, index);
        return SnmpMgrRequest(s, type, list, status, index);
    }

    static SnmpVarBindList Names(std::initializer_list<const char*> names)
    {
        SnmpVarBindList list;
        // Get and GetNext ask by name alone, so the values stay at their defaults until the answer
        // fills them.
        for (const char* n : names)
            list.list.push_back({Oid(n), {}});
        return list;
    }

    // Declared before ne_, so it is destroyed after it: the directory outlives the agent that uses
    // it.
    test::TempDir dir_;
    std::unique_ptr<nesim::SimulatedNe> ne_;
};

const SnmpVersion kBoth[] = {SnmpVersion::V1, SnmpVersion::V2c};

// Besides labelling failures, this text is the string value written in the Set test, where it
// differs between the two rounds.
const char* Name(SnmpVersion v) { return v == SnmpVersion::V1 ? "v1" : "v2c"; }

TEST_F(SnmpAgent, GetReadsEveryValueSyntaxInBothVersions)
{
    for (SnmpVersion v : kBoth) {
        auto s = Open(v, "public");
        ASSERT_TRUE(s);
        SnmpVarBindList list = Names({"mib-2.1.2.0", "ent.2.99.1.0", "ent.2.99.2.0", "ent.2.99.3.0", "ent.2.99.4.0",
                                      "ent.2.99.5.0", "ent.2.99.6.0", "ent.2.99.7.0", "ent.2.99.8.0"});
        std::int32_t status, index;
        ASSERT_TRUE(Ask(s.get(), 0xA0, list, status, index)) << Name(v);
        ASSERT_EQ(status, 0) << Name(v);
        // Must be fatal, because the checks below index up to 8. An answer keeps the order of the
        // request, so position n belongs to the n-th name, counted from 0.
        ASSERT_EQ(list.len(), 9u);
        EXPECT_EQ(list.list[0].name, Oid("mib-2.1.2.0"));
        EXPECT_EQ(list.list[0].value.oid, Oid("ent.300.6"));
        EXPECT_EQ(GetVarBindIntegerValue(list, 1), -5);
        std::string text;
        EXPECT_EQ(GetVarBindString(list, 2, text), 0);
        EXPECT_EQ(text, "hello");
        EXPECT_EQ(list.list[3].value.type, ber::kIpAddress);
        EXPECT_EQ(list.list[3].value.bytes, (std::vector<std::uint8_t>{10, 0, 0, 1}));
        EXPECT_EQ(list.list[4].value.oid, Oid("ent.300.6"));
        EXPECT_EQ(list.list[5].value.type, ber::kGauge);
        // Above 2147483647, so a decoder that treated the gauge as signed would show a negative
        // number here.
        EXPECT_EQ(list.list[5].value.number, 3000000000u);
        EXPECT_EQ(list.list[6].value.type, ber::kCounter);
        EXPECT_EQ(list.list[6].value.number, 4294967295u);
        EXPECT_EQ(list.list[7].value.type, ber::kTimeTicks);
        EXPECT_EQ(list.list[7].value.number, 123456u);
        // The zero byte and the bytes above 0x7F show that an octet string is kept by length, not
        // cut or converted as text.
        EXPECT_EQ(list.list[8].value.bytes, (std::vector<std::uint8_t>{0x00, 0x01, 0xFE, 0xFF}));
    }
    // Counter64 exists in v2c only.
    auto s = Open(SnmpVersion::V2c, "public");
    SnmpVarBindList list = Names({"ent.2.99.9.0"});
    std::int32_t status, index;
    ASSERT_TRUE(Ask(s.get(), 0xA0, list, status, index));
    std::uint32_t low = 0, high = 0;
    // The 64-bit value comes back as two 32-bit halves; with every bit set, both must be
    // 0xFFFFFFFF.
    EXPECT_EQ(GetVarBindCounter64(list, 0, low, high), 0);
    EXPECT_EQ(low, 0xFFFFFFFFu);
    EXPECT_EQ(high, 0xFFFFFFFFu);
}

TEST_F(SnmpAgent, GetNextCrossesColumnsAndTablesInOrder)
{
    // OIDs are ordered number by number, so ent.2.12 follows ent.2.1.19 because 12 is greater than
    // 1. The long tails are names spelled as character codes: 112.114.105... is "private" and
    // 112.117.98... is "public", and 114 sorts before 117.
    const struct {
        const char* from;
        const char* next;
    } cases[] = {
        {"ent.2.99.20", "ent.2.99.20.1.2.1"},
        {"ent.2.99.20.1.2.2", "ent.2.99.20.1.3.1"},         // end of a column: next column
        {"ent.2.12.1.3.1.1.6.10312", "ent.2.99.1.0"},      // end of a table: next table
        {"ent.2.1.7.1.1.2", "ent.2.1.7.1.1.2.112.114.105.118.97.116.101"}, // empty name index: first row
        {"ent.2.1.7.1.1.2.112.114.105.118.97.116.101", "ent.2.1.7.1.1.2.112.117.98.108.105.99"},
        {"ent.2.1.11.1.3.2", "ent.2.1.11.1.3.3"},
        {"ent.2.1.11.1.9.3", "ent.2.1.19.1.2.97.100.109.105.110"},
        {"ent.2.1.19.1.4.103.117.101.115.116", "ent.2.12.1.3.1.1.2.1"},
    };
    for (SnmpVersion v : kBoth) {
        auto s = Open(v, "public");
        for (const auto& c : cases) {
            SnmpVarBindList list = Names({c.from});
            std::int32_t status, index;
            ASSERT_TRUE(Ask(s.get(), 0xA1, list, status, index)) << c.from;
            EXPECT_EQ(status, 0) << c.from;
            ASSERT_EQ(list.len(), 1u);
            EXPECT_EQ(list.list[0].name, Oid(c.next)) << Name(v) << " after " << c.from;
        }
    }
}

// Walks a subtree with GetNext, as the driver's send loop does.
std::vector<SnmpVarBind> Walk(CSnmpMgrSession* s, const SnmpOid& root)
{
    std::vector<SnmpVarBind> rows;
    SnmpVarBindList list;
    // The root itself is the first question. Each answer then overwrites the list, so the next
    // round asks for what follows the cell just read.
    list.list.push_back({root, {}});
    // The bound stops the loop if an agent keeps answering without moving on. A subtree of more
    // than 1000 cells would be cut off without a sign.
    for (int guard = 0; guard < 1000; ++guard) {
        std::int32_t status = -1, index = -1;
        // No answer and an error status both end the walk with the rows gathered so far. The
        // caller cannot tell this from a normal end, which is why the tests check the row count.
        if (!SnmpMgrRequest(s, 0xA1, list, status, index) || status != 0)
            break;
        const SnmpOid& name = list.list[0].name;
        // The first name outside the subtree ends the walk. The length is tested first because
        // std::equal reads as many numbers as the root has and would run past a shorter name.
        if (name.size() <= root.size() || !std::equal(root.begin(), root.end(), name.begin()))
            break;
        rows.push_back(list.list[0]);
    }
    return rows;
}

TEST_F(SnmpAgent, WalkOfATableReturnsEveryCellColumnByColumn)
{
    for (SnmpVersion v : kBoth) {
        auto s = Open(v, "public");
        const auto rows = Walk(s.get(), Oid("ent.2.12.1.3.1.1"));
        // Columns 2 to 6 for rows 1 and 10312 make 5 x 2 = 10 cells. GetNext finishes a column
        // before it starts the next, so the second cell is still in column 2 and the tenth is
        // column 6 of row 10312.
        ASSERT_EQ(rows.size(), 10u) << Name(v);
        EXPECT_EQ(rows[0].name, Oid("ent.2.12.1.3.1.1.2.1"));
        EXPECT_EQ(rows[1].name, Oid("ent.2.12.1.3.1.1.2.10312"));
        EXPECT_EQ(rows[9].name, Oid("ent.2.12.1.3.1.1.6.10312"));
        EXPECT_EQ(std::string(rows[9].value.bytes.begin(), rows[9].value.bytes.end()), "loss of signal");
    }
}

TEST_F(SnmpAgent, RunningPastTheLastObjectIsNoSuchNameInBothVersions)
{
    for (SnmpVersion v : kBoth) {
        auto s = Open(v, "public");
        // Nothing follows the NE's subtree in this agent's view but what snmpd
        // itself serves after it; ask past everything.
        SnmpVarBindList list = Names({"1.3.6.1.9.9"});
        std::int32_t status, index;
        ASSERT_TRUE(Ask(s.get(), 0xA1, list, status, index));
        // Status 2 is noSuchName, and the index counts bindings from 1. In v2c an agent marks the
        // end of its view in the value and leaves the status at 0, so the manager layer has to
        // turn that into the v1 form.
        EXPECT_EQ(status, 2) << Name(v);
        EXPECT_EQ(index, 1) << Name(v);
    }
}

TEST_F(SnmpAgent, SetWritesEachSyntaxAndReadsItBack)
{
    for (SnmpVersion v : kBoth) {
        auto s = Open(v);
        SnmpVarBindList list;
        ASSERT_EQ(ResizeVarBindList(list, 5), 0);
        // A template whose number at position 10, counted from 0, is replaced by the object
        // number. "ent." stands for eight numbers, so 2 and 99 are at 8 and 9, and object 1 gives
        // ent.2.99.1.0.
        SnmpOid lab = Oid("ent.2.99.0.0");
        const std::uint8_t ip[4] = {192, 168, 7, 9};
        // Both rounds write to the same agent, so the values differ by version; otherwise the
        // second round could pass on what the first left behind. The gauges are 2^31, the first
        // value too large for a signed 32-bit number, and 2^32 - 1, the largest there is.
        const std::int32_t value = v == SnmpVersion::V1 ? -100000 : 77;
        const std::uint32_t gauge = v == SnmpVersion::V1 ? 2147483648u : 4294967295u;
        ASSERT_EQ(SetVarBindInteger(list, 0, lab, 10, 1, value), 0);
        ASSERT_EQ(SetVarBindString(list, 1, lab, 10, 2, Name(v)), 0);
        ASSERT_EQ(SetVarBindIpAddress(list, 2, lab, 10, 3, ip), 0);
        ASSERT_EQ(SetVarBindName(list, 3, Oid("ent.2.99.4.0")), 0);
        list.list[3].value.type = ber::kObjectId;
        list.list[3].value.oid = Oid("ent.300.7");
        ASSERT_EQ(SetVarBindGauge(list, 4, lab, 10, 5, gauge), 0);
        std::int32_t status, index;
        ASSERT_TRUE(Ask(s.get(), 0xA3, list, status, index));
        ASSERT_EQ(status, 0) << Name(v) << " index " << index;

        // Reading into a new list makes sure that the values compared come from the agent and not
        // from the list that was sent.
        SnmpVarBindList back = Names({"ent.2.99.1.0", "ent.2.99.2.0", "ent.2.99.3.0", "ent.2.99.4.0", "ent.2.99.5.0"});
        ASSERT_TRUE(Ask(s.get(), 0xA0, back, status, index));
        ASSERT_EQ(status, 0);
        EXPECT_EQ(GetVarBindIntegerValue(back, 0), value) << Name(v);
        std::string text;
        EXPECT_EQ(GetVarBindString(back, 1, text), 0);
        EXPECT_EQ(text, Name(v));
        EXPECT_EQ(back.list[2].value.bytes, (std::vector<std::uint8_t>{192, 168, 7, 9}));
        EXPECT_EQ(back.list[3].value.oid, Oid("ent.300.7"));
        EXPECT_EQ(GetVarBindUnsignedValue(back, 4), gauge) << Name(v);
    }
}

TEST_F(SnmpAgent, RowStatusCreatesAndDestroysRows)
{
    auto s = Open(SnmpVersion::V2c);
    SnmpVarBindList create;
    ASSERT_EQ(ResizeVarBindList(create, 2), 0);
    // Here the column number is at position 12 and the row number, 7, comes last: column 3 gives
    // ent.2.99.20.1.3.7. Status and text travel in one request, so the row is created together
    // with its text.
    SnmpOid cell = Oid("ent.2.99.20.1.0.7");
    ASSERT_EQ(SetVarBindInteger(create, 0, cell, 12, 3, 4), 0); // createAndGo
    ASSERT_EQ(SetVarBindString(create, 1, cell, 12, 2, "seventh"), 0);
    std::int32_t status, index;
    ASSERT_TRUE(Ask(s.get(), 0xA3, create, status, index));
    ASSERT_EQ(status, 0);
    auto rows = Walk(s.get(), Oid("ent.2.99.20"));
    // Two columns for rows 1, 2 and 7 make 6 cells, so row 7 is third in column 2 and sixth
    // overall in column 3.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2].name, Oid("ent.2.99.20.1.2.7"));
    EXPECT_EQ(rows[5].name, Oid("ent.2.99.20.1.3.7"));
    // The 4 that was written is a command, not a state; once the row exists, the agent reports it
    // as active.
    EXPECT_EQ(rows[5].value.number, 1u); // active

    SnmpVarBindList destroy;
    ASSERT_EQ(ResizeVarBindList(destroy, 1), 0);
    // 6 is the RowStatus value for destroy. Only the status cell is written, but the text cell
    // must go too, which leaves 2 x 2 = 4 cells.
    ASSERT_EQ(SetVarBindInteger(destroy, 0, cell, 12, 3, 6), 0);
    ASSERT_TRUE(Ask(s.get(), 0xA3, destroy, status, index));
    ASSERT_EQ(status, 0);
    rows = Walk(s.get(), Oid("ent.2.99.20"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].name, Oid("ent.2.99.20.1.2.2"));
}

TEST_F(SnmpAgent, ErrorStatusAndIndexAsTheAgentReportsThem)
{
    struct Case {
        const char* what;
        SnmpVersion version;
        std::uint8_t pdu;
        std::vector<const char*> names;
        std::uint8_t valueType; // of the last binding, for sets
        std::int32_t status, index;
    };
    // The same mistake has different codes by version, because v1 lacks the finer ones: wrongType
    // 7 and inconsistentValue 12 become badValue 3, and notWritable 17 becomes noSuchName 2. For
    // an unknown object in a v2c Get, the manager layer must report 2 with the position of the
    // missing name, here the second.
    const Case cases[] = {
        {"v1 get of an unknown object", SnmpVersion::V1, 0xA0, {"ent.2.99.1.0", "ent.2.99.77.0"}, 0, 2, 2},
        {"v2c get of an unknown object", SnmpVersion::V2c, 0xA0, {"ent.2.99.1.0", "ent.2.99.77.0"}, 0, 2, 2},
        {"v1 set of the wrong type", SnmpVersion::V1, 0xA3, {"ent.2.99.1.0"}, ber::kOctetString, 3, 1},
        {"v2c set of the wrong type", SnmpVersion::V2c, 0xA3, {"ent.2.99.1.0"}, ber::kOctetString, 7, 1},
        {"v1 set of a read-only object", SnmpVersion::V1, 0xA3, {"ent.2.99.10.0"}, ber::kOctetString, 2, 1},
        {"v2c set of a read-only object", SnmpVersion::V2c, 0xA3, {"ent.2.99.10.0"}, ber::kOctetString, 17, 1},
        {"v2c set of an inconsistent row state", SnmpVersion::V2c, 0xA3, {"ent.2.99.20.1.3.1"}, ber::kInteger, 12, 1},
        {"v1 set of an inconsistent row state", SnmpVersion::V1, 0xA3, {"ent.2.99.20.1.3.1"}, ber::kInteger, 3, 1},
    };
    for (const Case& c : cases) {
        auto s = Open(c.version);
        SnmpVarBindList list;
        for (const char* n : c.names)
            list.list.push_back({Oid(n), {}});
        if (c.pdu == 0xA3) {
            // Number and bytes are both filled so that one setup serves the integer and the string
            // rows; the type decides which of them counts.
            SnmpAny& v = list.list.back().value;
            v.type = c.valueType;
            v.number = 9; // RowStatus 9 does not exist
            v.bytes = {'x'};
        }
        std::int32_t status, index;
        // An error status is still an answer, so Ask must return true here; false means that none
        // came.
        ASSERT_TRUE(Ask(s.get(), c.pdu, list, status, index)) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
    }
}

TEST_F(SnmpAgent, WrongCommunityTimesOutLikeANetworkFailure)
{
    for (SnmpVersion v : kBoth) {
        // An agent drops a request with an unknown community without answering, so the call has to
        // run out its time; 300 ms keeps that short.
        auto s = Open(v, "wrong", 300, 1);
        SnmpVarBindList list = Names({"mib-2.1.2.0"});
        std::int32_t status, index;
        EXPECT_FALSE(Ask(s.get(), 0xA0, list, status, index)) << Name(v);
        EXPECT_EQ(s->LastError(), ETIMEDOUT);
    }
    // A read community cannot write: an error, never success.
    auto ro = Open(SnmpVersion::V2c, "public");
    SnmpVarBindList list;
    ASSERT_EQ(ResizeVarBindList(list, 1), 0);
    SnmpOid lab = Oid("ent.2.99.0.0");
    // The Set test writes this same object with the default community, so a refusal here is due to
    // the community and not to the object or the value.
    ASSERT_EQ(SetVarBindInteger(list, 0, lab, 10, 1, 1), 0);
    std::int32_t status, index;
    ASSERT_TRUE(Ask(ro.get(), 0xA3, list, status, index));
    EXPECT_NE(status, 0);
}

// Our message classes and parser against the agent directly: what we encode
// snmpd accepts, and what snmpd sends we parse.
TEST_F(SnmpAgent, MessageClassesTalkToTheAgent)
{
    // These are the version numbers in the message itself: 0 is v1 and 1 is v2c.
    for (std::int32_t version : {0, 1}) {
        CSnmpMessage request;
        request.SetVersion(version);
        request.SetCommunity("public");
        request.SetPdu(std::make_unique<CSnmpGetNextPdu>());
        request.SetRequestId(4242);
        // The name lacks the final .0 on purpose: GetNext must answer with the instance below it,
        // ent.2.99.4.0.
        request.AppendVarBind(std::make_unique<CSnmpVarBind>(CSnmpOid::FromText("1.3.6.1.4.1.32473.1300.2.99.4"), nullptr));
        const auto bytes = request.EncodeToBuffer();

        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(ne_->Port()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_GT(::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        pollfd pfd{fd, POLLIN, 0};
        // Waiting at most five seconds makes a silent agent fail the test instead of blocking it
        // in recv.
        ASSERT_EQ(::poll(&pfd, 1, 5000), 1);
        std::uint8_t buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        ::close(fd);
        ASSERT_GT(n, 0);

        CSnmpMessageParser parser;
        ASSERT_TRUE(parser.Parse(buf, static_cast<std::size_t>(n)));
        auto reply = parser.Detach();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->GetVersion(), version);
        EXPECT_EQ(reply->GetCommunity(), "public");
        // 0xA2 is the response PDU. The agent must repeat the request id, which is what ties an
        // answer to its question.
        EXPECT_EQ(reply->GetPduType(), 0xA2);
        EXPECT_EQ(reply->GetRequestId(), 4242);
        EXPECT_EQ(reply->GetErrorStatus(), 0);
        ASSERT_EQ(reply->GetVarBindCount(), 1u);
        // These getters count bindings from 1, unlike the GetVarBind helpers used above, which
        // count from 0.
        EXPECT_EQ(reply->GetVarBindName(1), "1.3.6.1.4.1.32473.1300.2.99.4.0");
        EXPECT_EQ(reply->GetVarBindType(1), "OID");
        EXPECT_EQ(reply->GetVarBindValue(1), "1.3.6.1.4.1.32473.1300.300.6");
    }
}

} // namespace
} // namespace ovram
