// Requests the direct-control driver builds for the xDSL, bridging,
// multicast and trunk tables: binding order, index sub-ids, value
// conversions and where walks start and stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snmp/SnmpDrvTemplates.h"
#include "snmp/SnmpOidOps.h"
#include "snmp/SnmpRequestBuild.h"
#include "tests/snmp/SnmpFamilyHost.h"

namespace ovram::snmp::drv {
namespace {

using test::Oid;
using test::OwnedMsg;
using test::Rq;

// Feeds one request record at a time to BuildSnmpRequest and keeps what comes out: the bindings,
// the PDU type and the tolerated error status. The reply is an input too, since the rows already
// in it tell the builder where a walk has got to. Build does not reset it, so a test starts a new
// walk by assigning a fresh reply and continues one by adding rows.
class SnmpFamilyBuild : public ::testing::Test {
protected:
    // Builds one request; the reply may already hold walk rows.
    int Build(uint8_t type, uint16_t table, const Rq& record)
    {
        request = OwnedMsg::Request(type, table, record.Get());
        return BuildSnmpRequest(env, &request.msg, &reply.msg, &list, &pdu, &tolerated);
    }
    // Puts a row into the reply as the translation would have.
    void AddRow(uint16_t table, const Rq& row)
    {
        // The header is set up only for the first row and holds one record size, so later rows
        // must have the same length. The row is copied into the first free place, at index
        // recordCount, before AddRecord counts it; the other way round it would land one record
        // too far.
        if (reply.msg.recordCount == 0)
            InitMsg(&reply.msg, 1, table, static_cast<uint32_t>(row.Get().size()), reply.area.data(), 1);
        std::memcpy(reply.Record(reply.msg.recordCount), row.Get().data(), row.Get().size());
        AddRecord(&reply.msg);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const Binding& b : list)
            out.push_back(FormatOid(b.name));
        return out;
    }
    // Brings a short name to the same text form that Names gives, so that expected and built names
    // can be compared as strings.
    static std::string O(const std::string& shortOid) { return FormatOid(Oid(shortOid)); }

    test::FamilyHost host;
    // Points at the host and takes its address and port, so the host must be declared before it.
    BuildEnv env{&host, host.address, host.port};
    OwnedMsg request = OwnedMsg::Request(1, 0, {0});
    OwnedMsg reply = OwnedMsg::Reply();
    BindingList list;
    uint8_t pdu = 0;
    uint32_t tolerated = 0;
};

TEST_F(SnmpFamilyBuild, RequestsNameTheColumnsInTheirOrderWithTheRowIndex)
{
    // Shows how a row index is made: entity 10101 less 10000 gives 101, then come the fields at
    // offsets 4 and 6, which gives 101.8.35 at the end of each name.
    const Rq pvc = Rq(108).U32(0, 10101).U8(4, 8).U16(6, 35).U16(12, 100).U8(14, 5);
    struct Case {
        const char* what;
        uint8_t type;
        uint16_t table;
        Rq record;
        // In SNMP 0xA0 is a get, 0xA1 a get-next and 0xA3 a set.
        uint8_t pdu;
        std::vector<std::string> first;  // the first bindings' names
        size_t count;
    };
    // A get-next returns what follows the name it is given, so walks start one below the first row
    // wanted: slot 10300 starts at 300 to reach port 301, and port 10102 starts at 101. A walk
    // over all rows starts from the bare column or from zeros. Names used as an index go in as
    // character codes, so "ab" becomes 97.98. Modify and add differ in the order of their first
    // two bindings, so both orders are pinned here.
    const Case cases[] = {
        {"PVC modify: VLAN before priority", 2, 410, pvc, 0xA3,
         {O("ent.2.11.1.1.3.101.8.35"), O("ent.2.11.1.1.4.101.8.35")}, 11},
        {"PVC add: priority before VLAN", 2, 411, pvc, 0xA3,
         {O("ent.2.11.1.1.4.101.8.35"), O("ent.2.11.1.1.3.101.8.35")}, 11},
        {"ADSL ports start one below the first port of the slot", 1, 630, Rq(152).U32(0, 10300), 0xA1,
         {O("mib-2.10.94.1.1.1.1.4.300"), O("mib-2.10.94.1.1.1.1.5.300"), O("mib-2.2.2.1.7.300")}, 5},
        {"multicast channels of a port start one below it", 1, 470, Rq(48).U32(0, 10102), 0xA1,
         {O("ent.2.5.2.1.1.101")}, 7},
        {"ADSL line profiles: 37 columns from the empty name", 1, 640, Rq(144), 0xA1,
         {O("mib-2.10.94.1.1.14.1.2"), O("mib-2.10.94.1.1.14.1.4")}, 37},
        {"ADSL line profile modify: the NE's row first", 2, 640, Rq(144).Text(0, "ab"), 0xA3,
         {O("ent.2.2.1.5.1.1.97.98"), O("ent.2.2.1.5.1.2.97.98")}, 38},
        {"ADSL line profile add: its first two swapped", 2, 641, Rq(144).Text(0, "ab"), 0xA3,
         {O("ent.2.2.1.5.1.2.97.98"), O("ent.2.2.1.5.1.1.97.98")}, 38},
        {"uplink walk starts below the first uplink for every column", 1, 710, Rq(16), 0xA1,
         {O("mib-2.2.2.1.7.20"), O("mib-2.2.2.1.8.20"), O("ent.2.1.23.2.1.1.20")}, 3},
        {"one multicast group is a get", 1, 490, Rq(112).Bytes(0, {239, 1, 1, 1}), 0xA0,
         {O("ent.2.14.5.1.2.239.1.1.1")}, 6},
        {"all multicast groups are a walk", 1, 490, Rq(112), 0xA1, {O("ent.2.14.5.1.2.0.0.0.0")}, 6},
        {"LACP state of both uplinks of the controller", 1, 712, Rq(40), 0xA0,
         {O("1.2.840.10006.300.43.1.2.1.1.2.21"), O("1.2.840.10006.300.43.1.2.1.1.3.21")}, 26},
        {"SHDSL rate: span status, then unit 1 side 2, then unit 2 side 1", 1, 809, Rq(32).U32(0, 10201), 0xA0,
         {O("mib-2.10.48.1.2.1.2.201"), O("mib-2.10.48.1.2.1.3.201"), O("mib-2.10.48.1.2.1.4.201"),
          O("mib-2.10.48.1.5.1.1.201.1.2.1"), O("mib-2.10.48.1.5.1.2.201.1.2.1"),
          O("mib-2.10.48.1.5.1.1.201.2.1.1")},
         7},
        {"SHDSL current of unit 2: side 1, one-day interval 1", 1, 810, Rq(76).U32(0, 10201).U32(4, 2), 0xA0,
         {O("mib-2.10.48.1.5.1.9.201.2.1.1")}, 17},
        {"CoS: one binding per priority", 1, 716, Rq(44), 0xA0,
         {O("ent.2.1.18.1.1.2.0"), O("ent.2.1.18.1.1.2.1")}, 18},
        {"spoofed MACs of a slot: MAC, then the first port", 1, 486, Rq(16).U32(8, 10100), 0xA1,
         {O("ent.2.1.9.3.1.2.0.0.0.0.0.0.101")}, 1},
        {"loop diagnosis start names the port", 2, 663, Rq(52).U32(0, 10102).Text(4, "d").U32(40, 1), 0xA3,
         {O("ent.2.2.1.4.1.0"), O("ent.2.2.1.4.2.0"), O("ent.2.2.1.4.3.0")}, 3},
        {"loop diagnosis stop is one binding", 2, 663, Rq(52).U32(40, 0), 0xA3, {O("ent.2.2.1.4.3.0")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows left over from the case before would be taken as a walk under way and would change
        // the names or the PDU.
        reply = OwnedMsg::Reply();
        ASSERT_EQ(Build(c.type, c.table, c.record), 0);
        EXPECT_EQ(pdu, c.pdu);
        // Has to stop the test on a mismatch, because the loop below indexes the names without
        // checking their number.
        ASSERT_EQ(list.size(), c.count);
        const auto names = Names();
        for (size_t k = 0; k < c.first.size(); ++k)
            EXPECT_EQ(names[k], c.first[k]) << "binding " << k;
    }
}

TEST_F(SnmpFamilyBuild, ValuesAreConvertedAsTheNeExpectsThem)
{
    struct Case {
        const char* what;
        uint16_t table;
        Rq record;
        // Position of the checked binding in the list, counted from 0.
        size_t binding;
        uint8_t type;
        uint32_t number;
    };
    // Narrow signed fields must be widened with their sign: 0xFFF6 in 16 bits is -10 and 0xFE in 8
    // bits is -2, each compared as its 32-bit pattern. Flags differ by table: the RSTP switch
    // sends 2 for off, the aggregation group counts only the value 1 as set, so 5 gives 0, and the
    // line profile takes any non-zero value, so 7 gives 1.
    const Case cases[] = {
        {"RSTP max age in hundredths", 714, Rq(48).U8(16, 20), 2, kTypeInteger, 2000},
        {"RSTP switch on", 714, Rq(48).U32(0, 1), 0, kTypeInteger, 1},
        {"RSTP switch off", 714, Rq(48).U32(0, 0), 0, kTypeInteger, 2},
        {"aggregation group flag set", 711, Rq(32).U32(8, 1), 0, kTypeInteger, 1},
        {"aggregation group flag clear is 0, not 2", 711, Rq(32).U32(8, 5), 0, kTypeInteger, 0},
        {"trunk mode: 1 gives 2", 717, Rq(8).U32(0, 10501).U32(4, 1), 0, kTypeInteger, 2},
        {"line-profile gauge", 640, Rq(144).Text(0, "a").U32(120, 64), 3, kTypeGauge32, 64},
        {"line-profile flag of a non-zero field", 640, Rq(144).Text(0, "a").U32(136, 7), 7, kTypeInteger, 1},
        {"signed margin", 640, Rq(144).Text(0, "a").U16(48, 0xFFF6), 12, kTypeInteger, uint32_t(-10)},
        {"SHDSL target margin is signed 8 bits", 800, Rq(72).Text(0, "a").U8(48, 0xFE), 4, kTypeInteger,
         uint32_t(-2)},
        {"PVC check names the port number", 413, Rq(168).U32(0, 10312), 0, kTypeInteger, 312},
        {"OAM loopback to the segment end", 344, Rq(16).U32(0, 10101).U32(8, 0), 3, kTypeInteger, 1},
        {"OAM loopback end to end", 344, Rq(16).U32(0, 10101).U32(8, 1).U32(12, 1), 3, kTypeInteger, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reply = OwnedMsg::Reply();
        ASSERT_EQ(Build(2, c.table, c.record), 0);
        ASSERT_LT(c.binding, list.size());
        EXPECT_EQ(list[c.binding].value.type, c.type);
        EXPECT_EQ(list[c.binding].value.number, c.number);
    }
    // The OAM test reports its failure as an error status, which is read.
    reply = OwnedMsg::Reply();
    ASSERT_EQ(Build(2, 344, Rq(16).U32(0, 10101)), 0);
    EXPECT_EQ(tolerated, 1u);
    // Bit maps go out whole.
    reply = OwnedMsg::Reply();
    // The record is 4 bytes of entity index and a 512-byte map. Offset 515 is the map's last byte,
    // so a map cut short or shifted by a byte fails the checks below.
    ASSERT_EQ(Build(2, 725, Rq(516).U32(0, 10501).U8(515, 0x80)), 0);
    ASSERT_EQ(list[0].value.bytes.size(), 512u);
    EXPECT_EQ(list[0].value.bytes[511], 0x80);
}

TEST_F(SnmpFamilyBuild, RequestsThatCannotBeBuiltSendNothing)
{
    struct Case {
        const char* what;
        uint8_t type;
        uint16_t table;
        Rq record;
        int result;
    };
    // Two different results are expected, so the cases also check which refusal is given. Table
    // 411 is refused only as a query; as a set it builds the PVC add tested above. The profile
    // name has 33 characters, too many for the index.
    const Case cases[] = {
        {"a query of an add", 1, 411, Rq(108), 32020},
        {"an access-control action the NE does not know", 2, 521, Rq(20).U32(0, 10101).U32(16, 6), 32020},
        {"a single-ended test that is not a start", 2, 667, Rq(16).U32(0, 10101).U32(4, 0), 32029},
        {"a profile name longer than the index can hold", 2, 640, Rq(144).Text(0, std::string(33, 'x')), 32020},
        {"a record too short for its fields", 2, 710, Rq(8), 32020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reply = OwnedMsg::Reply();
        EXPECT_EQ(Build(c.type, c.table, c.record), c.result);
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(SnmpFamilyBuild, EntityWalksStopOutsideTheEntityAndDropWhereTheyMust)
{
    struct Case {
        const char* what;
        uint16_t table;
        size_t rowSize;
        // Whether the row that ended the walk is taken out of the reply again.
        bool drops;
    };
    const Case cases[] = {
        {"DHCP agent information drops the foreign row", 501, 168, true},
        {"configured FDB entries keep it", 478, 28, false},
        {"ADSL history drops it", 616, 48, true},
        {"PVCs keep it", 410, 108, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reply = OwnedMsg::Reply();
        // The reply is kept across both builds on purpose. Entity 10101 belongs to slot 10100, so
        // the first build continues the walk; 10201 belongs to the next slot, so the second ends
        // it, leaving one row of the two where the foreign one is dropped and both where it is
        // kept.
        AddRow(c.table, Rq(c.rowSize).U32(0, 10101));
        ASSERT_EQ(Build(1, c.table, Rq(c.rowSize).U32(0, 10100)), 0);
        EXPECT_EQ(pdu, 0xA1) << "a row of the slot: the walk goes on";
        AddRow(c.table, Rq(c.rowSize).U32(0, 10201));
        ASSERT_EQ(Build(1, c.table, Rq(c.rowSize).U32(0, 10100)), 0);
        EXPECT_EQ(pdu, kPduWalkDone);
        EXPECT_EQ(reply.msg.recordCount, c.drops ? 1u : 2u);
    }
}

} // namespace
} // namespace ovram::snmp::drv
