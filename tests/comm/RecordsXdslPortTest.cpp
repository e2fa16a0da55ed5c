// xDSL port, PVC, multicast channel, IPoA, subscriber and line-test records
// against the server's text records.
#include "comm/codecs/XdslPortRecords.h"
#include "tests/comm/RecordsTestSupport.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Holds the sample PVC and subscriber that the tests below start from, changing a field where they
// need to. Record<T>(i) reads what the last Decode produced, so it has to follow a successful one.
class RecordsXdslPortTest : public ovram::test::RecordsTest {
protected:
    static PvcRecord Pvc()
    {
        PvcRecord r{};
        // In the records this port is 10305, on the wire it is the text "305", as the delete test
        // checks. Slot 3 as a whole has the index 10300.
        r.portIndex = 10305;
        r.vpi = 8;
        r.vci = 35;
        r.rfc2684Mode = 2;
        r.vlanId = 4094;
        r.priority = 7;
        r.macLimit = 8; // one digit: the slot holds no more
        Set(r.nextHop, "gw-1");
        Set(r.ipTrafficProfile, "ip-2M");
        r.serviceType = 2;
        const uint8_t ip[4] = {192, 168, 1, 10};
        std::memcpy(r.baseAddress, ip, 4);
        r.ipCount = 4;
        // The reply has one state text for both fields: state "1" reads back as adminState 1 and
        // linkStatus 1, states "2" and "3" as linkStatus 2. A pair that disagrees with this would
        // not survive the echo test.
        r.linkStatus = 1;
        r.adminState = 1;
        return r;
    }
    static SubscriberRecord Subscriber(uint32_t ne)
    {
        SubscriberRecord r{};
        r.neId = ne;
        r.portIndex = 10305;
        Set(r.subscriberId, "S-0001");
        Set(r.name, "Jane Roe");
        r.service = 3;
        r.subscriberClass = 2;
        Set(r.telephone, "555-0100");
        Set(r.mobile, "555-0101");
        Set(r.email, "jane@example.org");
        Set(r.address, std::string(100, 'a').c_str());
        return r;
    }
};

TEST_F(RecordsXdslPortTest, RecordsComeBackThroughTheServersEcho)
{
    PvcRecord staticIp = Pvc();
    staticIp.serviceType = 4;
    McastChannelRecord channel{};
    channel.portIndex = 10412;
    channel.vpi = 0;
    channel.vci = 100;
    channel.vlanId = 200;
    channel.channelLimit = 4;
    Set(channel.serviceProfile, "basic");
    IpoaNextHopRecord hop{};
    Set(hop.name, "hop-1");
    const uint8_t ip[4] = {10, 9, 8, 7};
    std::memcpy(hop.address, ip, 4);
    hop.vlanId = 12;
    hop.state = 1;
    AdslPortRecord port{};
    port.portIndex = 10305;
    Set(port.lineProfile, "ADSL-8M");
    Set(port.pmThresholdProfile, "pm-default");
    port.adminState = 2;
    port.linkStatus = 2;
    // No subscriber: what the reply of a port without one reads as.
    port.subscriberService = 2;
    port.subscriberClass = 1;
    LoopMonitoringControlRecord monitor{10305, 2, 0, 0};
    // Each row sends one record, and the reply must decode to the same bytes. The subscriber goes
    // out under NE 0 because its NE is a field of the record; the other rows name the NE beside
    // it.
    ExpectEchoedUnchanged({
        {"PVC modify", 410, kSmallNe, kFidModify, 410, Bytes(Pvc())},
        {"PVC create, static IP", 411, kSmallNe, kFidCreate, 411, Bytes(staticIp)},
        {"PVC on the large NE", 411, kLargeNe, kFidCreate, 411, Bytes(Pvc())},
        {"multicast channel of a port", 471, kSmallNe, kFidCreate, 471, Bytes(channel)},
        {"IPoA next hop", 421, kSmallNe, kFidCreate, 421, Bytes(hop)},
        {"ADSL port disabled", 630, kSmallNe, kFidModify, 630, Bytes(port)},
        {"subscriber", 401, 0, kFidCreate, 401, Bytes(Subscriber(kSmallNe))},
        {"loop monitoring stop", 665, kSmallNe, kFidModify, 665, Bytes(monitor)},
    });
}

TEST_F(RecordsXdslPortTest, PortQueriesSendThePortNumberRangeAndTwoConstants)
{
    // Entity 0 stands for the whole NE, 10300 for slot 3 and 10305 for one port. Tables 410, 470
    // and 630 share this query and differ in their cid.
    const struct {
        uint16_t code;
        uint32_t entity;
        uint32_t cid;
    } cases[] = {{410, 0, 24}, {410, 10300, 24}, {470, 0, 29}, {630, 10305, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " under " + std::to_string(c.entity));
        std::vector<PortQueryKey> key{{c.entity, 0}};
        CEmsPdu pdu;
        ASSERT_EQ(0, Encode(c.code, 1, key, pdu));
        EXPECT_EQ(c.cid, pdu.Cid());
        EXPECT_EQ(32u, pdu.RecordSize());
        const EntityAddress a = EntityIndexToAddress(c.entity);
        const EntityAddress* at = c.entity == 0 ? nullptr : &a;
        // The expected bounds come from the range functions themselves, so this checks that they
        // land in the right fields; the literal 301 and 348 below pin the numbers.
        EXPECT_EQ((TextFields{{0, std::to_string(PortNumberRangeMin(at, 2))},
                              {8, std::to_string(PortNumberRangeMax(at, 2))}, {16, "1"}, {24, "0"}}),
                  Filled(pdu, 0));
    }
    // On the sample model, slot 3 holds the ports 301 to 348.
    std::vector<PortQueryKey> slot{{10300, 0}};
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(410, 1, slot, pdu));
    EXPECT_EQ("301", Text(pdu, 0, 0, 8));
    EXPECT_EQ("348", Text(pdu, 0, 8, 8));
}

TEST_F(RecordsXdslPortTest, PvcDeleteSendsTheKeyAndItsEchoMarksTheRowDeleted)
{
    std::vector<PvcRecord> pvc{Pvc()};
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(412, 2, pvc, pdu));
    EXPECT_EQ(uint32_t(kFidDelete), pdu.Fid());
    // Port, VPI and VCI identify the PVC. The other members of Pvc(), such as the VLAN and the
    // profile, must leave their fields empty; Filled would list one that did not.
    EXPECT_EQ((TextFields{{0, "305"}, {8, "8"}, {12, "35"}}), Filled(pdu, 0));
    CEmsPdu reply;
    Echo(pdu, kFidDelete, reply);
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(reply, out));
    EXPECT_EQ(412, out.tableCode);
    // The request carried no state text, and in a query reply an empty one reads as adminState 0.
    // The 6 and the linkStatus of 2 therefore come from the reply being a delete.
    EXPECT_EQ(6u, Record<PvcRecord>(0).adminState);
    EXPECT_EQ(2u, Record<PvcRecord>(0).linkStatus);
    EXPECT_EQ(10305u, Record<PvcRecord>(0).portIndex);
}

TEST_F(RecordsXdslPortTest, PvcRepliesMapServiceAndStateTexts)
{
    // Service texts "3" and "4" both give type 4, and the unknown "9" falls back to 2. An empty
    // state gives adminState 0, and of the states listed just "1" gives linkStatus 1.
    const struct {
        const char* service;
        uint32_t serviceType;
        const char* state;
        uint32_t admin, link;
    } cases[] = {
        {"1", 1, "1", 1, 1}, {"2", 2, "2", 2, 2}, {"3", 4, "3", 3, 2}, {"4", 4, "1", 1, 1}, {"9", 2, "", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.service) + "/" + c.state);
        CEmsPdu pdu;
        BuildReply(pdu, 24, kFidQueryReply, kSmallNe, 118,
                   {{{0, "305"}, {8, "0"}, {12, "35"}, {27, "1"}, {95, c.service}, {116, c.state}}});
        EmsReplyOut out;
        ASSERT_EQ(0, Decode(pdu, out));
        const auto p = Record<PvcRecord>(0);
        EXPECT_EQ(c.serviceType, p.serviceType);
        EXPECT_EQ(1u, p.rfc2684Mode);
        EXPECT_EQ(c.admin, p.adminState);
        EXPECT_EQ(c.link, p.linkStatus);
    }
}

// A port's subscriber comes as its name, then the service in the subscriber
// register's coding (1 PPPoE, 3 DHCP, anything else fixed IP) and the class
// (2 enterprise, else home); the service lands at +144, the class at +148.
TEST_F(RecordsXdslPortTest, PortRepliesCarryTheSubscribersServiceThenItsClass)
{
    const struct {
        const char* what;
        const char* name;
        const char* service;
        const char* cls;
        uint32_t subscriberService, subscriberClass;
    } cases[] = {
        {"PPPoE, enterprise", "Jane Roe", "1", "2", 1, 2},
        {"DHCP, home", "Jane Roe", "3", "1", 3, 1},
        {"fixed IP", "Jane Roe", "2", "2", 2, 2},
        {"an unknown service reads as fixed IP, an unknown class as home", "Jane Roe", "7", "5", 2, 1},
        {"no subscriber: fixed IP and home whatever follows", "", "1", "2", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CEmsPdu pdu;
        // Name, service and class sit at 78, 99 and 101, at the end of the 103-byte record. The
        // name decides first: with it empty, the texts "1" and "2" give 2 and 1 instead of the 1
        // and 2 of the first case.
        BuildReply(pdu, 23, kFidQueryReply, kSmallNe, 103,
                   {{{0, "305"}, {8, "ADSL-8M"}, {74, "1"}, {76, "1"}, {78, c.name}, {99, c.service}, {101, c.cls}}});
        EmsReplyOut out;
        ASSERT_EQ(0, Decode(pdu, out));
        const auto p = Record<AdslPortRecord>(0);
        EXPECT_STREQ(c.name, p.subscriber);
        EXPECT_EQ(c.subscriberService, p.subscriberService);
        EXPECT_EQ(c.subscriberClass, p.subscriberClass);
    }
}

TEST_F(RecordsXdslPortTest, SubscribersOfUnknownNesAreLeftOutBothWays)
{
    // The unknown NE stands in the middle, so the third subscriber has to move up to the second
    // record rather than leave a gap.
    std::vector<SubscriberRecord> subs{Subscriber(kSmallNe), Subscriber(kUnknownNe), Subscriber(kLargeNe)};
    Set(subs[2].subscriberId, "S-0003");
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(400, 2, subs, pdu, 0));
    ASSERT_EQ(2u, pdu.RecordCount());
    // The total has to shrink with the count; a total of 3 would announce a record that is not
    // sent.
    EXPECT_EQ(2u, pdu.TotalCount());
    EXPECT_EQ("7", Text(pdu, 0, 12, 6));
    EXPECT_EQ("9", Text(pdu, 1, 12, 6));
    EXPECT_EQ("S-0003", Text(pdu, 1, 18, 21));
    EXPECT_EQ(std::string(100, 'a'), Text(pdu, 0, 171, 121));

    std::vector<SubscriberRecord> strangers{Subscriber(kUnknownNe)};
    EXPECT_EQ(32020, Encode(401, 2, strangers, pdu, 0)) << "nothing to send";

    // A reply of three whose second names an unknown NE keeps the other two.
    CEmsPdu reply;
    Echo(pdu, kFidQueryReply, reply, 0);
    ASSERT_EQ(0, Encode(400, 2, subs, pdu, 0));
    std::vector<uint8_t> middle(296, 0);
    std::memcpy(middle.data() + 12, "99", 2);
    ASSERT_EQ(0, reply.Build(56, kFidQueryReply, 1, 0, 3, 3, 296));
    std::memcpy(reply.GetRecord(0), pdu.GetRecord(0), 296);
    std::memcpy(reply.GetRecord(1), middle.data(), 296);
    std::memcpy(reply.GetRecord(2), pdu.GetRecord(1), 296);
    // Fills its 12-byte field to the end with no terminator, and the NE text "9" follows directly.
    // A reader that ran past the field would get 429 instead of 42.
    std::memcpy(reply.GetRecord(2), "000000000042", 12);
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(reply, out));
    EXPECT_EQ(400, out.tableCode);
    EXPECT_EQ(0u, out.neId);
    ASSERT_EQ(2u, out.recordCount);
    const auto a = Record<SubscriberRecord>(0);
    const auto b = Record<SubscriberRecord>(1);
    EXPECT_EQ(kSmallNe, a.neId);
    EXPECT_EQ(10305u, a.portIndex);
    EXPECT_EQ(std::string(100, 'a'), a.address) << "all 100 characters";
    EXPECT_EQ(kLargeNe, b.neId);
    EXPECT_EQ(42u, b.number);
    EXPECT_STREQ("S-0003", b.subscriberId);
}

TEST_F(RecordsXdslPortTest, SubscriberQueryNamesNeAndPortRangeOnlyWhenGiven)
{
    SubscriberQuery q{};
    Set(q.subscriberId, "S-1");
    Set(q.name, "Roe");
    q.maxCount = 50;
    std::vector<SubscriberQuery> recs{q};
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(400, 1, recs, pdu, 0));
    // A firstRecord left at 0 is sent as "1", so the query starts at the first record. NE and port
    // bounds stay empty, as neither was given.
    EXPECT_EQ((TextFields{{6, "1"}, {14, "S-1"}, {35, "Roe"}, {72, "50"}}), Filled(pdu, 0));
    // The slot index 10300 becomes the port bounds 301 and 348. The NE text comes from Encode's
    // last argument, and a firstRecord of 51 continues after a first page of 50.
    recs[0].entityIndex = 10300;
    recs[0].firstRecord = 51;
    ASSERT_EQ(0, Encode(400, 1, recs, pdu, kSmallNe));
    EXPECT_EQ(kSmallNe, pdu.NeId());
    EXPECT_EQ((TextFields{{0, "7"}, {6, "51"}, {14, "S-1"}, {35, "Roe"}, {56, "301"}, {64, "348"}, {72, "50"}}),
              Filled(pdu, 0));
}

TEST_F(RecordsXdslPortTest, LineTestResultsCarryBigEndianArraysAndRawBytes)
{
    CEmsPdu pdu;
    ASSERT_EQ(0, pdu.Build(92, kFidQueryReply, 1, kSmallNe, 1, 1, 2407));
    uint8_t* t = pdu.GetRecord(0);
    std::memset(t, 0, 2407);
    std::memcpy(t, "305", 3);
    std::memcpy(t + 8, "diag", 4);
    std::memcpy(t + 41, "3", 1);
    std::memcpy(t + 55, "12", 2);
    // High byte first: 0x012C is 300. The other order would give 0x2C01, or 11265.
    t[103] = 0x01;
    t[104] = 0x2C;
    // hlogUp starts 1024 bytes after hlogDown, which leaves room for 512 two-byte values. 0xFFFE
    // has its top bit set and must come out as 65534, not as -2.
    t[1127] = 0xFF;
    t[1128] = 0xFE;
    // The qln values are single bytes. Read as a two-byte value, 0x007F would land in entry 0
    // rather than entry 1.
    t[1255] = 0x00;
    t[1256] = 0x7F;
    // Offset 2406 is the last byte of the record, so an array placed one byte off would miss it.
    t[2343 + 63] = 0x42;
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(664, out.tableCode);
    const auto d = Record<LoopDiagnosisResultRecord>(0);
    EXPECT_EQ(10305u, d.portIndex);
    EXPECT_STREQ("diag", d.profileName);
    EXPECT_EQ(3u, d.status);
    EXPECT_EQ(12, d.down48);
    EXPECT_EQ(300, d.hlogDown[0]);
    EXPECT_EQ(0, d.hlogDown[1]);
    EXPECT_EQ(0xFFFE, d.hlogUp[0]);
    EXPECT_EQ(0x7F, d.qlnDown[1]);
    EXPECT_EQ(0x42, d.snrUp[63]);

    ASSERT_EQ(0, pdu.Build(88, kFidQueryReply, 1, kSmallNe, 1, 1, 584));
    // Fetched again after Build, because the earlier pointer belongs to the earlier layout of the
    // PDU.
    t = pdu.GetRecord(0);
    std::memset(t, 0, 584);
    std::memcpy(t, "101", 3);
    // The two tables follow the 8-byte port text: 512 bytes downstream from 8 to 519, then
    // upstream from 520, with 64 bytes left up to the record's end at 584.
    t[8] = 15;
    t[8 + 511] = 2;
    t[520] = 9;
    ASSERT_EQ(0, Decode(pdu, out));
    const auto b = Record<BitsAllocationRecord>(0);
    EXPECT_EQ(10101u, b.portIndex);
    EXPECT_EQ(15, b.downstream[0]);
    EXPECT_EQ(2, b.downstream[511]);
    EXPECT_EQ(9, b.upstream[0]);
}

TEST_F(RecordsXdslPortTest, ControlRequestsAndRateStatusMatchTheirImages)
{
    LoopDiagnosisControlRecord start{10305, {}, {}, 1, 0, 0};
    Set(start.profileName, "full");
    // The copy keeps the profile name "full", so its absence from the second record shows that
    // Encode drops it for command 2.
    LoopDiagnosisControlRecord stop = start;
    stop.command = 2;
    std::vector<LoopDiagnosisControlRecord> recs{start, stop};
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(663, 2, recs, pdu));
    EXPECT_EQ((TextFields{{0, "305"}, {8, "full"}, {41, "1"}}), Filled(pdu, 0));
    EXPECT_EQ((TextFields{{0, "305"}, {41, "2"}}), Filled(pdu, 1)) << "a stop names no profile";
    std::vector<uint32_t> port{10305};
    ASSERT_EQ(0, Encode(661, 1, port, pdu));
    EXPECT_EQ(154u, pdu.RecordSize());
    EXPECT_EQ((TextFields{{0, "305"}}), Filled(pdu, 0));

    // The numbers differ from each other, so two fields read from swapped offsets would show up in
    // the checks below.
    BuildReply(pdu, 61, kFidQueryReply, kSmallNe, 154,
               {{{0, "305"}, {8, "61"}, {13, "205"}, {18, "198"}, {23, "8128"}, {35, "VENDOR-ID-X"},
                 {47, "90"}, {52, "100"}, {57, "1024"}, {69, "120"}, {74, "16"}, {78, "8000"}, {90, "7000"},
                 {102, "67"}, {114, "800"}, {126, "700"}, {138, "4"}, {142, "53"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    const auto s = Record<AdslRateStatusRecord>(0);
    EXPECT_EQ(10305u, s.portIndex);
    EXPECT_EQ(61, s.atucSnrMargin);
    EXPECT_EQ(205, s.atucAttenuation);
    EXPECT_EQ(198, s.atucOutputPower);
    EXPECT_EQ(8128u, s.atucAttainableRate);
    EXPECT_STREQ("VENDOR-ID-X", s.atucVendorId);
    EXPECT_EQ(90, s.aturSnrMargin);
    EXPECT_EQ(100, s.aturAttenuation);
    EXPECT_EQ(1024u, s.aturAttainableRate);
    EXPECT_EQ(120, s.aturOutputPower);
    EXPECT_EQ(16, s.atucInterleaveDelay);
    EXPECT_EQ(8000u, s.atucCurrentRate);
    EXPECT_EQ(7000u, s.atucPreviousRate);
    EXPECT_EQ(67u, s.atucCrcBlockLength);
    EXPECT_EQ(800u, s.aturCurrentRate);
    EXPECT_EQ(700u, s.aturPreviousRate);
    EXPECT_EQ(4, s.aturInterleaveDelay);
    EXPECT_EQ(53u, s.aturCrcBlockLength);
}

} // namespace
