// A table code carries the same record whichever driver answers: the same
// client record, written by the server driver and echoed by the server, and
// written by the direct-control driver and echoed by the NE, must come back
// as the same bytes (but for the fields the SNMP echo does not carry).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "snmp/SnmpReplyForms.h"
#include "snmp/SnmpRequestBuild.h"
#include "tests/comm/RecordsTestSupport.h"
#include "tests/snmp/SnmpFamilyHost.h"

namespace ovram::snmp::drv {
namespace {

using test::Rq;

// Byte ranges [from, to) only one side carries: columns the NE reads but
// does not echo (link status), values only the server keeps (subscriber
// fields of a port, the PVC flag) and columns only the NE has (the policing
// profile of a port, the NE's own line-profile and traffic-profile columns).
// The CoS mapping is left out: the server answers it with a 16-byte record.
using Skips = std::vector<std::pair<size_t, size_t>>;

class SnmpFamilyServerParity : public ovram::test::RecordsTest {
protected:
    // The direct-control path: the set request as built, echoed by the NE
    // with the values it was sent, read by the reply translation.
    std::vector<uint8_t> ThroughNe(uint16_t table, const std::vector<uint8_t>& record, int* rc)
    {
        test::OwnedMsg request = test::OwnedMsg::Request(2, table, record);
        std::vector<uint8_t> records(8192);
        Msg reply{};
        InitMsg(&reply, 4, 0, 0, records.data(), 0);
        BindingList list;
        uint8_t pdu = 0;
        uint32_t tolerated = 0;
        const BuildEnv build{&host, host.address, host.port};
        *rc = BuildSnmpRequest(build, &request.msg, &reply, &list, &pdu, &tolerated);
        if (*rc != 0)
            return {};
        const TranslateEnv translate{&host, host.address, host.port, records.size(), 0};
        *rc = TranslateSnmpReply(translate, list, &request.msg, &reply, 0, 0);
        if (*rc != 0 || reply.recordCount != 1)
            return {};
        return std::vector<uint8_t>(records.begin(), records.begin() + reply.recordSize);
    }

    test::FamilyHost host;
};

TEST_F(SnmpFamilyServerParity, EchoedRecordsAreTheSameThroughTheServerAndTheNe)
{
    struct Case {
        const char* what;
        uint16_t table;
        uint16_t serverFid;
        Rq record;
        Skips skips;
    };
    const std::vector<uint8_t> mac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    const Case cases[] = {
        {"PVC modify", 410, comm::kFidModify,
         Rq(108).U32(0, 10101).U8(4, 8).U16(6, 35).U32(8, 2).U16(12, 4094).U8(14, 7).U8(15, 8).Text(16, "gw-1")
             .Text(49, "ip-2M").U32(84, 2).Bytes(88, {192, 168, 1, 10}).U8(92, 4).U32(100, 1).U32(104, 1),
         {{96, 100}, {104, 108}}},
        {"PVC add", 411, comm::kFidCreate,
         Rq(108).U32(0, 10102).U16(6, 36).U32(8, 1).U16(12, 100).U32(84, 1).U32(100, 1), {{96, 100}}},
        {"next hop add", 421, comm::kFidCreate, Rq(52).Text(0, "hop-1").Bytes(33, {10, 9, 8, 7}).U16(38, 12)
             .U32(48, 1), {}},
        {"multicast channel of a port", 471, comm::kFidCreate,
         Rq(48).U32(0, 10101).U16(6, 100).U16(8, 200).U8(10, 4).Text(11, "basic").U32(44, 1), {{44, 48}}},
        {"ADSL port", 630, comm::kFidModify,
         Rq(152).U32(0, 10101).Text(12, "ADSL-8M").Text(45, "pm-default").Text(78, "pol1").U32(112, 2),
         {{78, 111}, {116, 152}}},
        {"ADSL line profile", 640, comm::kFidModify,
         Rq(144).Text(0, "ADSL-8M").U32(36, 3).U32(40, 2).U16(44, 10).U16(46, 30).U16(48, 60).U32(72, 32)
             .U32(84, 8000).U8(88, 16).U16(90, 1).U32(104, 800).U8(108, 4).U16(112, 3).U32(116, 1).U32(120, 64)
             .U32(136, 1).U32(140, 1),
         {{90, 92}, {116, 140}}},
        {"PM-threshold profile", 651, comm::kFidCreate,
         Rq(76).Text(0, "pm-default").U16(34, 10).U16(36, 2).U32(40, 100).U16(52, 20).U32(68, 600).U32(72, 1), {}},
        {"IP traffic profile", 431, comm::kFidCreate,
         Rq(52).Text(0, "ip-2M").U8(33, 1).U32(36, 2048).U8(40, 2).U32(44, 1).U32(48, 3), {{48, 52}}},
        {"multicast channel profile", 441, comm::kFidCreate,
         Rq(52).U16(0, 5).Text(2, "news").Bytes(35, {239, 1, 1, 5}).U8(39, 2).U32(40, 1000).U32(48, 1), {}},
        {"multicast service profile", 451, comm::kFidCreate, Rq(140).Text(0, "gold").Bytes(33, {0x08}).U32(136, 1),
         {}},
        {"source-MAC access entry", 521, comm::kFidModify,
         Rq(20).U32(0, 10101).U16(6, 35).Bytes(8, mac).U32(16, 5), {}},
        {"IGMP snooping", 493, comm::kFidModify, Rq(20).U32(0, 1).U32(8, 260), {{4, 8}}},
        {"DHCP relay", 500, comm::kFidModify, Rq(8).U32(0, 1).U32(4, 1), {}},
        // The trunk switch: the NE's record keeps it at +12, the server's a state at +8.
        {"trunk port", 710, comm::kFidModify, Rq(16).U32(0, 10502).U32(4, 2).U32(12, 1), {{8, 16}}},
        {"link aggregation", 711, comm::kFidModify,
         Rq(32).U32(0, 1).U16(4, 100).U32(8, 1).U32(16, 1).U8(24, 1).U16(26, 6).U8(28, 2).U16(30, 8), {}},
        {"RSTP bridge", 714, comm::kFidModify,
         Rq(48).U32(0, 1).U32(4, 2).U16(8, 4096).U8(16, 20).U8(17, 2).U8(18, 15).U8(19, 6), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (table " + std::to_string(c.table) + ")");
        const auto server = RoundTrip(c.table, 2, c.record.Get(), c.serverFid);
        ASSERT_EQ(server.encodeResult, 0);
        ASSERT_EQ(server.decodeResult, 0);
        int rc = -1;
        std::vector<uint8_t> ne = ThroughNe(c.table, c.record.Get(), &rc);
        ASSERT_EQ(rc, 0);
        ASSERT_EQ(ne.size(), server.record.size()) << "record size";
        std::vector<uint8_t> fromServer = server.record;
        for (const auto& [from, to] : c.skips)
            for (size_t k = from; k < to && k < ne.size(); ++k)
                fromServer[k] = ne[k] = 0;
        for (size_t k = 0; k < ne.size(); ++k)
            EXPECT_EQ(int(ne[k]), int(fromServer[k])) << "byte +" << k;
    }
}

} // namespace
} // namespace ovram::snmp::drv
