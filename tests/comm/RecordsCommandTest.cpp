// NE commands and NE management settings against the server's text records.
#include "comm/codecs/CommandRecords.h"
#include "tests/comm/RecordsTestSupport.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Checks how NE commands and NE management settings pass between the client's fixed-layout records
// and the server's text records, in both directions. The encoding tests fill a client record,
// encode it under a table code and message type, and compare the PDU's header and texts with
// hand-written ones. The decoding tests build a reply PDU from offset and text pairs, decode it,
// and check the table code and the client record that come out. Decoded records land in the
// fixture's area, so a test must read them before its next Decode.
class RecordsCommandTest : public ovram::test::RecordsTest {};

TEST_F(RecordsCommandTest, CommandsGoOutAsTheirTexts)
{
    CommandLineRecord line{};
    Set(line.text, "show version");
    AtmOamLoopbackRecord oam{};
    oam.portIndex = 10305;
    oam.vpi = 8;
    oam.vci = 35;
    // Works on a copy of oam, so the cases differ in the two flags alone. The flags become the
    // last number of the OAM text: segment alone gives 2, both give 3, and end to end or neither
    // gives 1.
    auto withFlags = [oam](uint32_t segment, uint32_t endToEnd) {
        AtmOamLoopbackRecord r = oam;
        r.segment = segment;
        r.endToEnd = endToEnd;
        return Bytes(r);
    };
    // One character short of the array, so the zero from the initialiser stays as the terminator.
    // The 1023 characters and their NUL then make a unit size of exactly 1024.
    CommandLineRecord longest{};
    std::memset(longest.text, 'x', sizeof longest.text - 1);
    // The record is the text and its NUL: UnitSize and RealCount are read
    // from the header's own text slots.
    struct Case {
        const char* what;
        uint16_t code;
        std::vector<uint8_t> record;
        std::string text;
        const char* unitSize;
    };
    // UnitSize is the text's length plus one for the NUL: "RESET-PORT|305" has 14 characters, so
    // 15. Port commands send the index less 10000 (10305 becomes 305), while a card reset sends
    // its index whole (10300 stays 10300).
    const Case cases[] = {
        {"free command line", 2, Bytes(line), "show version", "13"},
        {"longest command line", 2, Bytes(longest), std::string(1023, 'x'), "1024"},
        {"reboot", 340, Bytes(EntityIndexRecord{0}), "REBOOT", "7"},
        {"card reset names the card's index", 341, Bytes(EntityIndexRecord{10300}), "RESET-CARD|10300", "17"},
        {"port reset names the PortNumber", 342, Bytes(EntityIndexRecord{10305}), "RESET-PORT|305", "15"},
        {"write to flash", 343, Bytes(EntityIndexRecord{0}), "CM|1", "5"},
        {"loopback, no segment, end to end", 344, withFlags(0, 1), "OAM|305|8|35|1", "15"},
        {"loopback, no flags", 344, withFlags(0, 0), "OAM|305|8|35|1", "15"},
        {"loopback, segment", 344, withFlags(1, 0), "OAM|305|8|35|2", "15"},
        {"loopback, segment and end to end", 344, withFlags(1, 1), "OAM|305|8|35|3", "15"},
        {"SNMP reachability", 345, Bytes(EntityIndexRecord{0}), "SNMP-PING", "10"},
        {"ICMP reachability", 346, Bytes(EntityIndexRecord{0}), "PING", "5"},
    };
    // A header slot may be filled to its last byte with no NUL, so the length is bounded by the
    // slot's width.
    auto headerSlot = [](const CEmsPdu& pdu, PduField f) {
        const char* p = reinterpret_cast<const char*>(pdu.Buffer()) + f.offset;
        return std::string(p, strnlen(p, f.width));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEmsPdu pdu;
        ASSERT_EQ(0, EncodeRaw(c.code, 2, c.record, uint32_t(c.record.size()), pdu));
        EXPECT_EQ(41u, pdu.Cid());
        EXPECT_EQ(uint32_t(kFidCreate), pdu.Fid());
        EXPECT_EQ(kSmallNe, pdu.NeId());
        EXPECT_EQ(c.unitSize, headerSlot(pdu, kPduUnitSize));
        EXPECT_EQ("1", headerSlot(pdu, kPduRealCount));
        ASSERT_EQ(1u, pdu.RecordCount());
        // Must be an ASSERT: the terminator check below indexes the record at the text's length,
        // which is inside the record only if this size holds.
        ASSERT_EQ(c.text.size() + 1, pdu.RecordSize());
        EXPECT_EQ(kPduHeaderSize + c.text.size() + 1, pdu.Size());
        EXPECT_EQ(c.text, Text(pdu, 0, 0, pdu.RecordSize()));
        EXPECT_EQ(0, pdu.GetRecord(0)[c.text.size()]);
    }
}

TEST_F(RecordsCommandTest, EmptyCommandLinesAndUnknownNesSendNothing)
{
    // The one record is value-initialised, so its text is empty. A record is present, and it is
    // the missing text that gets the request refused.
    std::vector<CommandLineRecord> empty(1);
    CEmsPdu pdu;
    EXPECT_EQ(32020, Encode(2, 2, empty, pdu));
    std::vector<EntityIndexRecord> reboot{{0}};
    // The same reboot record is refused twice for different reasons, here for its NE and next for
    // its message type.
    EXPECT_EQ(32020, Encode(340, 2, reboot, pdu, kUnknownNe));
    EXPECT_EQ(32020, Encode(340, 1, reboot, pdu)) << "commands are type 2 only";
}

TEST_F(RecordsCommandTest, CommandEchoesNameTheirTableByTheFirstWordWithAZeroedRecord)
{
    // The whole first word, up to '|' or the end, has to match: "PINGER" starts with PING but
    // counts as a free command line, table 2. Arguments are not carried back, so "RESET-CARD|12"
    // still yields four zero bytes and no 12.
    const struct {
        const char* text;
        uint16_t table;
        uint32_t size;
    } cases[] = {
        {"REBOOT", 340, 1}, {"RESET-CARD|12", 341, 4}, {"RESET-PORT|305", 342, 4}, {"CM|1", 343, 1},
        {"OAM|305|8|35|1", 344, 16}, {"SNMP-PING", 345, 1}, {"PING", 346, 1},
        {"PINGER", 2, 1024}, {"show version", 2, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CEmsPdu pdu;
        const uint32_t unit = uint32_t(std::strlen(c.text) + 1);
        BuildReply(pdu, 41, kFidCreate, kSmallNe, unit, {{{0, c.text}}});
        EmsReplyOut out;
        ASSERT_EQ(0, Decode(pdu, out));
        EXPECT_EQ(c.table, out.tableCode);
        EXPECT_EQ(c.size, out.recordSize);
        EXPECT_EQ(1u, out.recordCount);
        // The area was filled with 0xAA: nothing of an earlier reply may show.
        EXPECT_EQ(std::vector<uint8_t>(c.size, 0), std::vector<uint8_t>(area.begin(), area.begin() + c.size));
    }
    CEmsPdu pdu;
    BuildReply(pdu, 41, kFidCreate, kSmallNe, 1, {{}});
    // A fresh reply structure, so the table code checked below cannot be left over from the loop.
    EmsReplyOut out;
    EXPECT_EQ(32020, Decode(pdu, out));
    EXPECT_EQ(0, out.tableCode) << "an empty echo names no command";
}

TEST_F(RecordsCommandTest, SettingsComeBackThroughTheServersEchoWithTheirRowStates)
{
    NeSnmpManagerRecord manager{};
    const uint8_t ip[4] = {192, 0, 2, 10};
    std::memcpy(manager.address, ip, 4);
    Set(manager.community, "traps");
    manager.trapVersion = 1;
    NeSnmpCommunityRecord community{};
    Set(community.community, "rw-community");
    community.permission = 2;
    NeUserAccountRecord account{};
    Set(account.userName, "admin");
    Set(account.password, "pa55");
    account.level = 2;
    MacAgingRecord aging{1, 300};
    // Query-less echoes mark the row active.
    auto active = [](std::vector<uint8_t> record, std::size_t stateOffset) {
        const uint32_t state = 1;
        std::memcpy(record.data() + stateOffset, &state, 4);
        return record;
    };
    // Each row gives the request's table code first and the table expected from the echo after the
    // function id. Adding a community (308) or an account (317) goes out as MODIFY, so its echo
    // comes back as the change table, 307 or 316. Only rows whose record has a row state pass a
    // separate expected record.
    ExpectEchoedUnchanged({
        {"manager added", 305, kSmallNe, kFidCreate, 305, Bytes(manager), active(Bytes(manager), 32)},
        {"community added (MODIFY)", 308, kSmallNe, kFidModify, 307, Bytes(community), active(Bytes(community), 28)},
        {"community changed", 307, kSmallNe, kFidModify, 307, Bytes(community), active(Bytes(community), 28)},
        {"account changed", 316, kSmallNe, kFidModify, 316, Bytes(account), active(Bytes(account), 40)},
        {"account added", 317, kSmallNe, kFidModify, 316, Bytes(account), active(Bytes(account), 40)},
        {"MAC aging", 302, kSmallNe, kFidModify, 302, Bytes(aging)},
    });
}

TEST_F(RecordsCommandTest, RowStatesComeFromTheTextOnlyInQueryReplies)
{
    // In a query reply the state text is taken as it stands. In the other replies the function
    // decides: modify and create give 1 and delete gives 6, so the texts here are chosen to
    // contradict the expected state.
    const struct {
        uint16_t fid;
        const char* stateText;
        uint16_t table;
        uint32_t state;
    } cases[] = {
        {kFidQueryReply, "6", 307, 6}, {kFidQueryReply, "1", 307, 1}, {kFidModify, "6", 307, 1},
        {kFidCreate, "6", 308, 1}, {kFidDelete, "1", 309, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fid) + "/" + c.stateText);
        CEmsPdu pdu;
        // The 25-byte record holds the community at 0, the permission at 21 and the row state at
        // 23.
        BuildReply(pdu, 111, c.fid, kSmallNe, 25, {{{0, "public"}, {21, "9"}, {23, c.stateText}}});
        EmsReplyOut out;
        ASSERT_EQ(0, Decode(pdu, out));
        EXPECT_EQ(c.table, out.tableCode);
        EXPECT_EQ(c.state, Record<NeSnmpCommunityRecord>(0).rowState);
        EXPECT_EQ(1u, Record<NeSnmpCommunityRecord>(0).permission) << "'9' is read-only";
    }
}

TEST_F(RecordsCommandTest, SettingsRequestsMatchTheirHandWorkedImages)
{
    NeSnmpManagerRecord manager{};
    const uint8_t ip[4] = {192, 0, 2, 10};
    std::memcpy(manager.address, ip, 4);
    Set(manager.community, "traps");
    // Goes out as '0' in the change case, so the client's number is not simply printed into the
    // slot.
    manager.trapVersion = 3;
    NeUserAccountRecord account{};
    Set(account.userName, "guest");
    Set(account.password, "pw");
    account.level = 1;
    struct Case {
        const char* what;
        uint16_t code;
        uint8_t type;
        uint32_t ne;
        std::vector<uint8_t> record;
        uint32_t fid, unit;
        TextFields image;
    };
    // The query and delete cases pass fully filled records on purpose: the query sends the NE's
    // own address and nothing of the record, and the deletes send only the key. Aging shows a
    // switch that is not printed as is, with 0 going out as '2' while the time of 600 is still
    // sent.
    const Case cases[] = {
        {"manager query: the NE's address", 304, 1, kLargeNe, Bytes(manager), kFidQuery, 16, {{0, "10.0.0.9"}}},
        {"manager change: v1 is '0'", 305, 2, kSmallNe, Bytes(manager), kFidCreate, 41,
         {{0, "192.0.2.10"}, {16, "traps"}, {37, "0"}}},
        {"manager delete: the address", 306, 2, kSmallNe, Bytes(manager), kFidDelete, 41, {{0, "192.0.2.10"}}},
        {"account change: guest is '1'", 316, 2, kSmallNe, Bytes(account), kFidModify, 38,
         {{0, "guest"}, {17, "pw"}, {34, "1"}}},
        {"account delete: the name", 318, 2, kSmallNe, Bytes(account), kFidDelete, 38, {{0, "guest"}}},
        {"MAC aging off is '2'", 302, 2, kSmallNe, Bytes(MacAgingRecord{0, 600}), kFidModify, 10,
         {{0, "2"}, {2, "600"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEmsPdu pdu;
        ASSERT_EQ(0, EncodeRaw(c.code, c.type, c.record, uint32_t(c.record.size()), pdu, c.ne));
        EXPECT_EQ(c.fid, pdu.Fid());
        EXPECT_EQ(c.unit, pdu.RecordSize());
        // Compares the complete image, so a text in a slot that should have stayed empty fails as
        // well as a wrong one.
        EXPECT_EQ(c.image, Filled(pdu, 0));
    }
    std::vector<NeSnmpManagerRecord> one{manager};
    CEmsPdu pdu;
    EXPECT_EQ(32020, Encode(305, 1, one, pdu)) << "adding is not a query";
}

} // namespace
