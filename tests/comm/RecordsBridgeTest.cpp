// Bridging, multicast, DHCP and trunk-port records against the server's text
// records.
#include "comm/codecs/BridgeRecords.h"
#include "tests/comm/RecordsTestSupport.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Checks the bridging codec by encoding client records into text, decoding replies into the
// fixture's area, and sending settings through an echo that must return them unchanged. Much of it
// concerns port numbers: the client uses an index that includes the slot, while the text holds a
// shorter number that gets its meaning from the NE. The rest covers tables whose records do not
// map one to one, actions told apart by a single character, and requests that need a known NE.
class RecordsBridgeTest : public ovram::test::RecordsTest {};

TEST_F(RecordsBridgeTest, SettingsComeBackThroughTheServersEcho)
{
    IgmpSnoopingRecord aging{1, 1, 260, {}};
    IgmpSettingRecord igmp{};
    igmp.value0 = 2;
    igmp.flag4 = 1;
    igmp.value8 = 125;
    igmp.value12 = 3;
    igmp.value16 = 100;
    igmp.flag20 = 0;
    DhcpSettingRecord dhcp{1, 0};
    AgentIdRecord agent{};
    agent.portIndex = 10305;
    Set(agent.remoteId, "remote-7");
    DhcpRelayServerRecord relay{};
    const uint8_t ip[4] = {192, 0, 2, 67};
    std::memcpy(relay.address, ip, 4);
    relay.vlanId = 300;
    relay.state = 1;
    SourceMacAclRecord deny{};
    deny.portIndex = 10305;
    deny.vpi = 8;
    deny.vci = 35;
    const uint8_t mac[6] = {0x00, 0x1b, 0x2c, 0x3d, 0x4e, 0xff};
    std::memcpy(deny.mac, mac, 6);
    deny.action = 4;
    SourceMacAclRecord permit = deny;
    permit.action = 5;
    // An uplink index is 10000 + 100 * slot + port, so 10501 is port 1 of slot 5 and 12102 below
    // is port 2 of slot 21. A modify carries state1 but not state2, so both have the same value
    // here for the echoed record to match.
    TrunkPortRecord trunk{10501, 2, 2, {}};
    LacpRecord lacp{};
    lacp.mode = 1;
    lacp.systemPriority = 32768;
    lacp.flag8 = 1;
    lacp.flag16 = 1;
    lacp.setting24 = 2;
    lacp.value26 = 3;
    lacp.setting28 = 1;
    lacp.value30 = 90;
    // The table that comes back may differ from the one sent: the deny entry goes out as 520 and
    // returns as 521, the table it shares with the permit entry.
    ExpectEchoedUnchanged({
        {"multicast aging", 493, kSmallNe, kFidModify, 493, Bytes(aging)},
        {"IGMP settings", 495, kSmallNe, kFidModify, 495, Bytes(igmp)},
        {"DHCP relay", 500, kSmallNe, kFidModify, 500, Bytes(dhcp)},
        {"relay server added", 503, kSmallNe, kFidCreate, 503, Bytes(relay)},
        {"ACL deny", 520, kSmallNe, kFidModify, 521, Bytes(deny)},
        {"ACL permit", 521, kSmallNe, kFidModify, 521, Bytes(permit)},
        {"trunk port on the small NE", 710, kSmallNe, kFidModify, 710, Bytes(trunk)},
        {"trunk port on the large NE", 710, kLargeNe, kFidModify, 710, Bytes(TrunkPortRecord{12102, 1, 1, {}})},
        {"link aggregation", 711, kSmallNe, kFidModify, 711, Bytes(lacp)},
    });
    // The circuit id is the NE's: a modify sends only the remote id.
    AgentIdRecord withCircuit = agent;
    // Filled in to show that it leaves no text in the request. The port goes out as "305" for
    // index 10305.
    Set(withCircuit.circuitId, "circuit");
    std::vector<AgentIdRecord> agents{withCircuit};
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(501, 2, agents, pdu));
    EXPECT_EQ((TextFields{{0, "305"}, {89, "remote-7"}}), Filled(pdu, 0));
}

TEST_F(RecordsBridgeTest, AclActionsStayDistinguishableOnTheWire)
{
    SourceMacAclRecord acl{};
    acl.portIndex = 10101;
    const uint8_t mac[6] = {0xaa, 0xbb, 0xcc, 0, 0, 1};
    std::memcpy(acl.mac, mac, 6);
    // Tables 520 and 521 send action 4 as "4", and an action of 0 in 521 becomes "5". Table 522
    // sends "3" whatever the record says. All of them use MODIFY, so the character at 36 is all
    // that tells a delete from the others.
    const struct {
        uint16_t code;
        uint32_t action;
        const char* sent;
    } cases[] = {{520, 4, "4"}, {520, 5, "5"}, {521, 4, "4"}, {521, 0, "5"}, {522, 4, "3"}, {522, 5, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.action));
        acl.action = c.action;
        std::vector<SourceMacAclRecord> recs{acl};
        CEmsPdu pdu;
        ASSERT_EQ(0, Encode(c.code, 2, recs, pdu));
        EXPECT_EQ(uint32_t(kFidModify), pdu.Fid());
        EXPECT_EQ((TextFields{{0, "101"}, {8, "0"}, {12, "0"}, {18, "aa:bb:cc:00:00:01"}, {36, c.sent}}),
                  Filled(pdu, 0));
    }
    // Any other action character in a reply makes it the answer to a delete.
    CEmsPdu pdu;
    // The first record alone would be an ordinary entry; the "9" in the second turns the whole
    // reply into table 522, and both records are still counted.
    BuildReply(pdu, 94, kFidModify, kSmallNe, 38,
               {{{0, "101"}, {18, "aa:bb:cc:00:00:01"}, {36, "4"}}, {{0, "102"}, {36, "9"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(522, out.tableCode);
    EXPECT_EQ(2u, out.recordCount);
}

TEST_F(RecordsBridgeTest, CosReplyIsOneRecordOfDefaultsChangedByValidPriorities)
{
    CEmsPdu pdu;
    // Each text record holds a priority at 0 and its queue at 2. Priority 3 gets queue 7 in place
    // of its default, while priority 9 lies outside 0 to 7 and changes nothing.
    BuildReply(pdu, 127, kFidQueryReply, kSmallNe, 4, {{{0, "3"}, {2, "7"}}, {{0, "9"}, {2, "1"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(716, out.tableCode);
    EXPECT_EQ(1u, out.recordCount) << "the reply counts the one record it builds";
    EXPECT_EQ(16u, out.recordSize);
    const auto r = Record<CosMappingReplyRecord>(0);
    EXPECT_EQ((std::vector<uint8_t>{3, 1, 2, 7, 5, 6, 7, 8}),
              std::vector<uint8_t>(r.queueOfPriority, r.queueOfPriority + 8));

    CosMappingRecord map{};
    // Queues run down from 8 to 1, so that no priority but the fifth keeps its default and each
    // text record can be recognised.
    for (uint8_t i = 0; i < 8; ++i)
        map.queueOfPriority[i] = uint8_t(8 - i);
    std::vector<CosMappingRecord> recs{map};
    // One client record spreads into eight text records, one per priority, and both counts in the
    // PDU must say 8.
    ASSERT_EQ(0, Encode(716, 2, recs, pdu));
    ASSERT_EQ(8u, pdu.RecordCount());
    EXPECT_EQ(8u, pdu.TotalCount());
    EXPECT_EQ(4u, pdu.RecordSize());
    for (uint32_t l = 0; l < 8; ++l)
        EXPECT_EQ((TextFields{{0, std::to_string(l)}, {2, std::to_string(8 - l)}}), Filled(pdu, l));
}

TEST_F(RecordsBridgeTest, TableRepliesReadEveryTextRecordOnItsOwn)
{
    CEmsPdu pdu;
    // Port, VLAN, address and state all change from row to row, so a decoder that read the first
    // text record again would fail at the second.
    BuildReply(pdu, 118, kFidQueryReply, kSmallNe, 31,
               {{{0, "101"}, {8, "10"}, {13, "239.0.0.1"}, {29, "1"}},
                {{0, "102"}, {8, "20"}, {13, "239.0.0.2"}, {29, "2"}},
                {{0, "103"}, {8, "30"}, {13, "239.0.0.3"}, {29, "3"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(491, out.tableCode);
    ASSERT_EQ(3u, out.recordCount);
    for (uint32_t i = 0; i < 3; ++i) {
        const auto m = Record<MulticastChannelStatusRecord>(i);
        // The text number gains 10000 on the way in: "101" becomes port index 10101.
        EXPECT_EQ(10101u + i, m.portIndex);
        EXPECT_EQ(10u * (i + 1), m.vlanId);
        EXPECT_EQ(i + 1, m.address[3]);
        EXPECT_EQ(i + 1, m.state);
    }

    // The port bits at 23 are raw bytes, not digits: the single byte 0x80 has to arrive as it is.
    // The MAC text before them takes 17 characters and a terminator, offsets 5 to 22.
    BuildReply(pdu, 84, kFidQueryReply, kSmallNe, 108,
               {{{0, "100"}, {5, "01:00:5e:00:00:01"}, {23, "\x80"}}, {{0, "200"}, {5, "01:00:5e:7f:ff:fa"}}});
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(492, out.tableCode);
    ASSERT_EQ(2u, out.recordCount);
    const auto a = Record<IgmpSnoopingEntryRecord>(0);
    const auto b = Record<IgmpSnoopingEntryRecord>(1);
    EXPECT_EQ(100, a.vlanId);
    EXPECT_EQ((std::vector<uint8_t>{0x01, 0x00, 0x5e, 0x00, 0x00, 0x01}), std::vector<uint8_t>(a.groupMac, a.groupMac + 6));
    EXPECT_EQ(0x80, a.portBits[0]);
    EXPECT_EQ((std::vector<uint8_t>{0x01, 0x00, 0x5e, 0x7f, 0xff, 0xfa}), std::vector<uint8_t>(b.groupMac, b.groupMac + 6));

    BuildReply(pdu, 83, kFidQueryReply, kSmallNe, 44,
               {{{0, "305"}, {8, "00:11:22:33:44:55"}, {26, "8"}, {30, "35"}, {36, "3"}}});
    ASSERT_EQ(0, Decode(pdu, out));
    const auto f = Record<FdbEntryRecord>(0);
    EXPECT_EQ(10305u, f.portIndex);
    EXPECT_EQ(8, f.vpi);
    EXPECT_EQ(35, f.vci);
    EXPECT_EQ(0x55, f.mac[5]);
    EXPECT_EQ(3u, f.status);
}

TEST_F(RecordsBridgeTest, RstpNamesPortsByTheirUplinkNumberOnControllerSlotOne)
{
    CEmsPdu pdu;
    BuildReply(pdu, 123, kFidQueryReply, kSmallNe, 102,
               {{{0, "1"}, {2, "2"}, {4, "6"}, {7, "32768"}, {13, "20"}, {16, "2"}, {19, "15"}, {22, "3600"},
                 {34, "12"}, {46, "8000"}, {51, "00:11:22:33:44:55"}, {69, "4"}, {81, "2"}, {93, "20"},
                 {96, "2"}, {99, "15"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    const auto b = Record<RstpBridgeRecord>(0);
    EXPECT_EQ(1u, b.adminState);
    EXPECT_EQ(2u, b.version);
    EXPECT_EQ(6, b.txHoldCount);
    EXPECT_EQ(32768, b.priority);
    // The bridge's own priority is sent in decimal and the root's in hexadecimal, so "32768" and
    // "8000" are the same number.
    EXPECT_EQ(0x8000, b.rootPriority) << "hexadecimal";
    EXPECT_EQ(10502u, b.rootPort) << "uplink 2 of slot 5 on the small NE";
    EXPECT_EQ(3600u, b.timeSinceChange);
    EXPECT_EQ(15, b.rootForwardDelay);

    RstpPortRecord port{};
    port.portIndex = 10502;
    port.priority = 128;
    port.rstpEnabled = 1;
    port.pathCost = 20000;
    port.edgePort = 1;
    port.pointToPoint = 2;
    std::vector<RstpPortRecord> ports{port};
    // The index names slot 5 although the request is for the large NE: only the port number 2 is
    // sent. The reply below shows that the slot is put back from the NE, giving 12102.
    ASSERT_EQ(0, Encode(715, 2, ports, pdu, kLargeNe));
    EXPECT_EQ((TextFields{{0, "2"}, {8, "128"}, {14, "1"}, {28, "2"}, {30, "1"}, {34, "2"}, {38, "20000"}}),
              Filled(pdu, 0));
    BuildReply(pdu, 124, kFidQueryReply, kLargeNe, 62, {{{0, "2"}, {8, "128"}, {14, "1"}, {38, "20000"}}});
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(12102u, Record<RstpPortRecord>(0).portIndex) << "uplink 2 of slot 21 on the large NE";
}

TEST_F(RecordsBridgeTest, RelayServersAreAddedWithoutTheNeButOtherTablesNeedIt)
{
    DhcpRelayServerRecord relay{};
    std::vector<DhcpRelayServerRecord> recs{relay};
    CEmsPdu pdu;
    // Adding and removing a relay server succeeds for an NE the data store does not hold, and the
    // request keeps that NE's number.
    EXPECT_EQ(0, Encode(503, 2, recs, pdu, kUnknownNe));
    EXPECT_EQ(kUnknownNe, pdu.NeId());
    EXPECT_EQ(0, Encode(504, 2, recs, pdu, kUnknownNe));
    for (const auto& [code, type] : std::vector<std::pair<uint16_t, uint8_t>>{
             {480, 1}, {481, 1}, {502, 1}, {520, 2}, {710, 2}, {714, 1}, {716, 1}}) {
        SCOPED_TRACE(code);
        // Zeroed bytes serve as the record for each of these codes, because the unknown NE alone
        // must lead to 32020.
        std::vector<uint8_t> any(64, 0);
        EXPECT_EQ(32020, EncodeRaw(code, type, any, 64, pdu, kUnknownNe));
    }
    // The same table that can be encoded for an unknown NE cannot be decoded for one, so the
    // answer to such a request is refused.
    BuildReply(pdu, 96, kFidCreate, kUnknownNe, 23, {{{0, "1.2.3.4"}}});
    EmsReplyOut out;
    EXPECT_EQ(32020, Decode(pdu, out)) << "the echo needs the NE";
}

} // namespace
