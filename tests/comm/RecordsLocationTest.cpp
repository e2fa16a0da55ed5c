// Location, NE, discovery and NE-state records against the server's text
// records: round trips through the server's echo, hand-worked byte images and
// the replies that drop or complete records from the data store.
#include "comm/codecs/LocationRecords.h"
#include "tests/comm/RecordsTestSupport.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Checks the records for locations, NEs, discovery and NE states as they are encoded into requests
// and decoded from replies. Three builders supply fully worked sample records, which the echo test
// sends round and the image test compares with texts written by hand. A value changed in a builder
// therefore has to be changed in those images too. The reply tests start from text records
// instead, and set up the fixture's directory first where the decoder completes records from it.
class RecordsLocationTest : public ovram::test::RecordsTest {
protected:
    static LocationWireRecord Location()
    {
        LocationWireRecord r{};
        r.locationId = 12;
        // The '%' sequences here and below must reach the wire as typed; a text used as a format
        // string would change or lose them.
        Set(r.name, "Plant %d");
        r.parentId = 3;
        Set(r.description, "Main %s building");
        r.mapId = 5;
        Set(r.contactName, "Ann %d");
        Set(r.telephone, "555-1");
        Set(r.mobile, "077%x");
        Set(r.email, "ann@example.org");
        return r;
    }
    static NeWireRecord Ne(uint32_t id)
    {
        NeWireRecord r{};
        r.neId = id;
        Set(r.name, "dslam-1");
        Set(r.ftpUser, "ftpuser");
        Set(r.ftpPassword, "secret");
        r.locationId = 4;
        r.model = 2;
        const uint8_t a[4] = {10, 0, 0, 7}, b[4] = {10, 0, 1, 7};
        std::memcpy(r.address, a, 4);
        std::memcpy(r.address2, b, 4);
        r.port = 161;
        Set(r.community, "public");
        r.snmpVersion = 1;
        // Both coordinates are exact in binary and in four decimals, so the echo test can compare
        // the records byte for byte after a trip through text.
        r.mapX = 12.5f;
        r.mapY = -45.25f;
        return r;
    }
    static AutoDiscoveryCriterionRecord Criterion()
    {
        AutoDiscoveryCriterionRecord r{};
        const uint8_t a[4] = {1, 2, 3, 4}, b[4] = {1, 2, 3, 9};
        std::memcpy(r.firstAddress, a, 4);
        std::memcpy(r.lastAddress, b, 4);
        r.neModel = 4;
        Set(r.community, "private");
        return r;
    }
};

TEST_F(RecordsLocationTest, RecordsComeBackUnchangedThroughTheServersEcho)
{
    ExpectEchoedUnchanged({
        {"location modify, '%' in texts", 20, 0, kFidModify, 20, Bytes(Location())},
        {"location create", 21, 0, kFidCreate, 21, Bytes(Location())},
        {"location query reply", 20, 0, kFidQueryReply, 20, Bytes(Location())},
        {"discovery criterion create", 26, 0, kFidCreate, 26, Bytes(Criterion())},
        {"NE modify", 30, kSmallNe, kFidModify, 30, Bytes(Ne(kSmallNe))},
        {"NE create", 31, 0, kFidCreate, 31, Bytes(Ne(0))},
    });
}

TEST_F(RecordsLocationTest, RequestsMatchTheirHandWorkedImages)
{
    struct Case {
        const char* what;
        uint16_t code;
        uint32_t ne;
        std::vector<uint8_t> record;
        // Create, modify and delete of one kind of record share a command id, and the function id
        // tells them apart: tables 21 and 22 both go out under command 22.
        uint32_t cid, fid, headerNe, unit;
        TextFields image;
    };
    NeWireRecord delNe = Ne(kSmallNe);
    DiscoveredNeRecord discovered{};
    const uint8_t da[4] = {10, 1, 2, 3};
    std::memcpy(discovered.address, da, 4);
    Set(discovered.description, "found");
    // An offset is where a slot starts, so the gap to the next one is its width including the NUL.
    // For example, 12.5 becomes "  12.5000", nine characters at 118, and the next slot starts at
    // 128. The NE id travels in the text ("7") while the header carries 0, even though the request
    // names the NE.
    const Case cases[] = {
        {"location delete: id and name only", 22, 0, Bytes(Location()), 22, kFidDelete, 0, 224,
         {{0, "12"}, {18, "Plant %d"}}},
        {"location create: every field, '%' as typed", 21, 0, Bytes(Location()), 22, kFidCreate, 0, 224,
         {{0, "12"}, {6, "3"}, {12, "5"}, {18, "Plant %d"}, {39, "Ann %d"}, {60, "555-1"}, {81, "077%x"},
          {102, "ann@example.org"}, {163, "Main %s building"}}},
        {"NE delete: id and name, header NE 0", 32, kSmallNe, Bytes(delNe), 21, kFidDelete, 0, 193,
         {{0, "7"}, {12, "dslam-1"}}},
        {"NE modify: every field, header NE 0", 30, kSmallNe, Bytes(Ne(kSmallNe)), 21, kFidModify, 0, 193,
         {{0, "7"}, {6, "4"}, {12, "dslam-1"}, {33, "2"}, {41, "10.0.0.7"}, {57, "10.0.1.7"}, {73, "0.0.0.0"},
          {89, "161"}, {95, "public"}, {116, "1"}, {118, "  12.5000"}, {128, " -45.2500"}, {138, "ftpuser"},
          {155, "secret"}}},
        {"criterion delete: the two addresses", 27, 0, Bytes(Criterion()), 86, kFidDelete, 0, 63,
         {{0, "1.2.3.4"}, {16, "1.2.3.9"}}},
        {"criterion create", 26, 0, Bytes(Criterion()), 86, kFidCreate, 0, 63,
         {{0, "1.2.3.4"}, {16, "1.2.3.9"}, {32, "4"}, {42, "private"}}},
        {"discovered NE delete: the address", 29, 0, Bytes(discovered), 93, kFidDelete, 0, 280, {{0, "10.1.2.3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEmsPdu pdu;
        ASSERT_EQ(0, EncodeRaw(c.code, 2, c.record, uint32_t(c.record.size()), pdu, c.ne));
        EXPECT_EQ(c.cid, pdu.Cid());
        EXPECT_EQ(c.fid, pdu.Fid());
        EXPECT_EQ(c.headerNe, pdu.NeId());
        EXPECT_EQ(c.unit, pdu.RecordSize());
        ASSERT_EQ(1u, pdu.RecordCount());
        EXPECT_EQ(c.image, Filled(pdu, 0));
    }
}

TEST_F(RecordsLocationTest, NeTablesNeedTheirNeWhereTheCatalogueSaysSo)
{
    std::vector<NeWireRecord> ne{Ne(kUnknownNe)};
    CEmsPdu pdu;
    EXPECT_EQ(32020, Encode(30, 2, ne, pdu, kUnknownNe)) << "a modify names a known NE";
    // A refused request leaves no command id in the PDU.
    EXPECT_EQ(0u, pdu.Cid());
    ASSERT_EQ(0, Encode(31, 2, ne, pdu, kUnknownNe)) << "a create names an NE not yet known";
    ASSERT_EQ(0, Encode(30, 1, ne, pdu, kUnknownNe));
    EXPECT_EQ(uint32_t(kUnknownNe), pdu.NeId()) << "a query carries the message's NE id unchecked";
    // A query sends no records, although one was passed in.
    EXPECT_EQ(0u, pdu.RecordCount());
}

TEST_F(RecordsLocationTest, NeStatesOfUnknownNesAreDroppedAndTheRestPacked)
{
    // The values are, in order, suppressed, acknowledged, occurrence time and receive time. The
    // text records carry none of these, so the decoder has to fetch them by NE id.
    dir.alarmStates[kSmallNe] = {1, 0, 1000, 2000};
    dir.alarmStates[kLargeNe] = {0, 1, 3000, 4000};
    // The alarm bits are hexadecimal without a fixed length: "0000000a" reads as 0x0A and "ff" as
    // 0xFF.
    auto state = [](uint32_t ne, const char* bits, const char* sev) {
        return TextFields{{0, std::to_string(ne)}, {14, bits}, {26, sev}, {29, "2"}, {37, "4"}};
    };
    CEmsPdu pdu;
    // The unknown NE stands between the two known ones, so a decoder that skipped it without
    // closing the gap would leave the large NE in the third place.
    BuildReply(pdu, 28, kFidLogon, 0, 45, {state(kSmallNe, "0000000a", "3"), state(kUnknownNe, "1", "1"),
                                          state(kLargeNe, "ff", "5")});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(34, out.tableCode);
    // Three records came in and two are reported. Dropping one is not an error, so Decode still
    // returns 0.
    ASSERT_EQ(2u, out.recordCount);
    const auto a = Record<EntityStateRecord>(0);
    const auto b = Record<EntityStateRecord>(1);
    EXPECT_EQ(kSmallNe, a.neId);
    EXPECT_EQ(0x0Au, a.alarmBits);
    EXPECT_EQ(3u, a.severity);
    EXPECT_EQ(2u, a.serviceEffect);
    EXPECT_EQ(4u, a.provisionedType);
    EXPECT_EQ(2u, a.detectedType);
    EXPECT_EQ(1u, a.suppressed);
    EXPECT_EQ(0u, a.acknowledged);
    EXPECT_EQ(1000u, a.occurTime);
    EXPECT_EQ(2000u, a.receiveTime);
    EXPECT_EQ(kLargeNe, b.neId);
    EXPECT_EQ(0xFFu, b.alarmBits);
    EXPECT_EQ(5u, b.severity);
    EXPECT_EQ(1u, b.acknowledged);
    EXPECT_EQ(3000u, b.occurTime);
}

TEST_F(RecordsLocationTest, ShortListAndDeleteRepliesReadWhatTheyCarry)
{
    CEmsPdu pdu;
    // The short list has its own layout: the map coordinates start at 73, where the full NE record
    // has its third address. The name is 21 characters in a 21-byte slot (12 to 32), so no NUL
    // ends it and the reader has to stop at 20 by itself.
    BuildReply(pdu, 21, kFidLogonQuery, 0, 93,
               {{{0, "7"}, {6, "4"}, {12, "a-very-long-ne-name-X"}, {33, "2"}, {41, "10.0.0.7"},
                 {57, "10.0.1.7"}, {73, "12.5"}, {83, "-45.25"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(33, out.tableCode);
    const auto s = Record<NeShortRecord>(0);
    EXPECT_EQ(7u, s.neId);
    EXPECT_EQ(4u, s.locationId);
    EXPECT_EQ(2u, s.model);
    EXPECT_STREQ("a-very-long-ne-name-", s.name) << "at most 20 characters";
    EXPECT_EQ(10, s.address2[0]);
    EXPECT_EQ(1, s.address2[2]);
    EXPECT_FLOAT_EQ(12.5f, s.mapX);
    EXPECT_FLOAT_EQ(-45.25f, s.mapY);

    // The first record does carry a name, which shows that the decoder ignores it; the second has
    // only the id, which is enough.
    BuildReply(pdu, 21, kFidDelete, 0, 193, {{{0, "7"}, {12, "dslam-1"}}, {{0, "8"}}});
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(32, out.tableCode);
    ASSERT_EQ(2u, out.recordCount);
    EXPECT_EQ(7u, Record<NeWireRecord>(0).neId);
    EXPECT_STREQ("", Record<NeWireRecord>(0).name) << "a delete echo carries only the id";
    EXPECT_EQ(8u, Record<NeWireRecord>(1).neId);

    // A criterion whose state character is '0' has finished polling.
    BuildReply(pdu, 86, kFidQueryReply, 0, 63, {{{0, "1.2.3.4"}, {16, "1.2.3.9"}, {32, "123456780"}}});
    ASSERT_EQ(0, Decode(pdu, out));
    // The text starts at 32 and its '0' is the ninth character, so the state is read at offset 40,
    // just before the community slot at 42. The character '0' becomes state 1 in the client
    // record.
    EXPECT_EQ(1u, Record<AutoDiscoveryCriterionRecord>(0).state);
}

} // namespace
