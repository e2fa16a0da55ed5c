// Performance-monitoring records against the server's text records: long-term
// items and records, current and 15-minute ADSL counters, trunk counters.
#include "comm/codecs/PmRecords.h"
#include "tests/comm/RecordsTestSupport.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Checks the long-term, current, history and trunk counter tables in both directions. Requests
// turn a client port index into the port number the server uses, and replies turn it back with the
// help of the NE in the header. Replies also have to find their table code, from the class and
// function or, for channel counters, from the ports or the awaited request. History records carry
// no time text, so their times are worked out from the clock at decoding.
class RecordsPmTest : public ovram::test::RecordsTest {
protected:
    // Items from here differ in their port alone, so tests can tell apart what the port causes
    // from what the times or the item code cause.
    static LongTermPmItemRecord Item(uint32_t port)
    {
        LongTermPmItemRecord r{};
        r.portIndex = port;
        // A character, not the number 0: it goes out as the text 0 at offset 14 of the image.
        r.itemCode = '0';
        r.startTime = At(2026, 12, 1, 0, 0, 0);
        r.stopTime = At(2026, 12, 31, 0, 0, 0);
        return r;
    }
};

TEST_F(RecordsPmTest, LongTermItemsComeBackThroughTheServersEcho)
{
    // The create function in the echo is what leads the decoder back to table 101. The comparison
    // covers the whole record, both times included.
    const auto r = RoundTrip(101, 2, Bytes(Item(10305)), kFidCreate);
    ASSERT_EQ(0, r.encodeResult);
    ASSERT_EQ(0, r.decodeResult);
    EXPECT_EQ(101, r.out.tableCode);
    EXPECT_EQ(Bytes(Item(10305)), r.record);
}

TEST_F(RecordsPmTest, RequestsMatchTheirHandWorkedImages)
{
    LongTermPmQuery q{10305, At(2026, 12, 1, 0, 0, 0), 0};
    struct Case {
        const char* what;
        uint16_t code;
        uint32_t ne;
        std::vector<uint8_t> record;
        uint32_t cid, unit;
        TextFields image;
    };
    // Ports below the trunk case lose 10000: 10305 becomes 305 and 11402 becomes 1402. Long-term
    // records name the NE at 0 and the port at 6, while the counter queries start with the port
    // and leave the NE to the header. The text at 56 is the number of intervals, and 96 of 15
    // minutes make one day. A delete drops the times even though the record holds them.
    const Case cases[] = {
        {"item create: both times", 101, kSmallNe, Bytes(Item(10305)), 30, 56,
         {{0, "7"}, {6, "305"}, {14, "0"}, {16, "2026-12-01 00:00:00"}, {36, "2026-12-31 00:00:00"}}},
        {"item delete: no times", 102, kSmallNe, Bytes(Item(10305)), 30, 56, {{0, "7"}, {6, "305"}, {14, "0"}}},
        {"long-term line query", 110, kSmallNe, Bytes(q), 33, 56,
         {{0, "7"}, {6, "305"}, {14, "0"}, {16, "2026-12-01 00:00:00"}}},
        {"long-term channel query, selector 2", 115, kSmallNe, Bytes(q), 36, 56,
         {{0, "7"}, {6, "305"}, {14, "0"}, {16, "2026-12-01 00:00:00"}}},
        {"current line counters: one interval", 600, kSmallNe, Bytes(uint32_t(10305)), 70, 64,
         {{0, "305"}, {48, "1"}, {56, "1"}}},
        {"current channel, selector 2", 604, kSmallNe, Bytes(uint32_t(10305)), 72, 64,
         {{0, "305"}, {48, "1"}, {56, "1"}}},
        {"history: 96 intervals", 617, kLargeNe, Bytes(uint32_t(11402)), 77, 64,
         {{0, "1402"}, {48, "1"}, {56, "96"}}},
        {"channel history, selector 1", 618, kSmallNe, Bytes(uint32_t(10101)), 74, 64,
         {{0, "101"}, {48, "1"}, {56, "96"}}},
        {"trunk counters name the uplink", 700, kSmallNe, Bytes(uint32_t(10502)), 89, 128, {{0, "22"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEmsPdu pdu;
        // Of these codes, 101 and 102 go out as type 2 and the rest as type 1; the other type
        // would be refused, as the next test shows.
        ASSERT_EQ(0, EncodeRaw(c.code, c.code < 103 && c.code > 100 ? 2 : 1, c.record, uint32_t(c.record.size()),
                               pdu, c.ne));
        EXPECT_EQ(c.cid, pdu.Cid());
        EXPECT_EQ(c.ne, pdu.NeId());
        EXPECT_EQ(c.unit, pdu.RecordSize());
        ASSERT_EQ(1u, pdu.RecordCount());
        EXPECT_EQ(c.image, Filled(pdu, 0));
    }
}

TEST_F(RecordsPmTest, TablesTakeOnlyTheirMessageType)
{
    std::vector<LongTermPmItemRecord> rec{Item(10305)};
    // Each pair names a known table with the type it does not take: queries are tried as type 2,
    // item create and delete as type 1.
    for (const auto& [code, type] : std::vector<std::pair<uint16_t, uint8_t>>{
             {600, 2}, {100, 2}, {101, 1}, {102, 1}, {616, 2}, {700, 2}, {110, 2}}) {
        SCOPED_TRACE(std::to_string(code) + "/" + std::to_string(type));
        CEmsPdu pdu;
        EXPECT_EQ(32020, Encode(code, type, rec, pdu));
        // A refusal must also leave the message without a class, so that a half-built request
        // cannot pass for a finished one.
        EXPECT_EQ(0u, pdu.Cid());
    }
    CEmsPdu pdu;
    EXPECT_EQ(32020, Encode(600, 1, rec, pdu, kUnknownNe));
}

TEST_F(RecordsPmTest, AnItemWithoutEntityModelFailsTheWholeRequest)
{
    // The port without a model is placed between two good ones, so the refusal has to discard an
    // item that was fine on its own.
    dir.modelless.insert({kSmallNe, 10306});
    std::vector<LongTermPmItemRecord> items{Item(10305), Item(10306), Item(10307)};
    CEmsPdu pdu;
    EXPECT_EQ(32020, Encode(101, 2, items, pdu));
    EXPECT_EQ(0u, pdu.Cid()) << "nothing is left to send";
    EXPECT_EQ(0u, pdu.RecordCount());
    // With the middle item gone, the same directory and the same message object give a request of
    // two records.
    items.erase(items.begin() + 1);
    ASSERT_EQ(0, Encode(101, 2, items, pdu));
    EXPECT_EQ(2u, pdu.RecordCount());
}

TEST_F(RecordsPmTest, HistoryIntervalsEndAtQuarterHoursCountingBack)
{
    // The end is the current time cut down to a multiple of 900 seconds, less 900 for each step of
    // the index. At 10:07:30, index 2 gives 10:00 less 30 minutes, 9:30. A time exactly on the
    // quarter hour is its own interval end, and counting back may cross midnight: 00:14:59 with
    // index 1 gives 23:45 of the day before.
    const struct {
        uint32_t now;
        uint32_t index;
        uint32_t end;
    } cases[] = {
        {At(2026, 12, 14, 10, 7, 30), 0, At(2026, 12, 14, 10, 0, 0)},
        {At(2026, 12, 14, 10, 7, 30), 1, At(2026, 12, 14, 9, 45, 0)},
        {At(2026, 12, 14, 10, 7, 30), 2, At(2026, 12, 14, 9, 30, 0)},
        {At(2026, 12, 14, 10, 0, 0), 0, At(2026, 12, 14, 10, 0, 0)},
        {At(2026, 12, 14, 0, 14, 59), 1, At(2026, 12, 13, 23, 45, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.end, HistoryIntervalEnd(c.now, c.index)) << c.now << " #" << c.index;

    // A reply takes the clock once: its records lie 15 minutes apart.
    CEmsPdu pdu;
    BuildReply(pdu, 77, kFidQueryReply, kSmallNe, 36,
               {{{0, "305"}, {8, "1"}, {24, "40"}}, {{0, "305"}, {8, "2"}}, {{0, "305"}, {8, "3"}}});
    EmsReplyOut out;
    // Taken before decoding, so that the clock value used by the decoder lies between this and the
    // later reading. The two bounds below then hold even if a quarter hour passes during the test.
    const auto before = uint32_t(std::time(nullptr));
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(617, out.tableCode);
    ASSERT_EQ(3u, out.recordCount);
    const auto first = Record<AdslIntervalPmRecord>(0);
    EXPECT_EQ(0u, first.time % 900);
    EXPECT_LE(first.time, uint32_t(std::time(nullptr)));
    EXPECT_GE(first.time + 900, before);
    EXPECT_EQ(1u, first.loss);
    EXPECT_EQ(40u, first.cv) << "the remote side's code violations";
    // Compared with the first record rather than with a fresh clock reading, which could already
    // belong to the next quarter hour.
    EXPECT_EQ(first.time - 900, Record<AdslIntervalPmRecord>(1).time);
    EXPECT_EQ(first.time - 1800, Record<AdslIntervalPmRecord>(2).time);
    EXPECT_EQ(3u, Record<AdslIntervalPmRecord>(2).loss);
}

TEST_F(RecordsPmTest, RemoteCurrentCountersNeverReadCellsOrInitialisations)
{
    // The counters are numbered 1 to 27 in order of offset, so a wrong value tells at once which
    // offset was read.
    TextFields text{{0, "305"}, {8, "600"}, {12, "3600"}, {24, "1"}, {28, "2"}, {32, "3"}, {44, "4"}, {56, "5"},
                    {68, "6"}, {80, "7"}, {84, "8"}, {88, "9"}, {100, "10"}, {112, "11"}, {124, "12"},
                    {136, "13"}, {148, "14"}, {160, "15"}, {172, "16"}, {184, "17"}, {196, "18"}, {208, "19"},
                    {220, "20"}, {232, "21"}, {244, "22"}, {256, "23"}, {268, "24"}, {280, "25"}, {292, "26"},
                    {304, "27"}};
    CEmsPdu pdu;
    BuildReply(pdu, 71, kFidQueryReply, kSmallNe, 316, {text});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(601, out.tableCode);
    const auto r = Record<AdslCurrentPmRecord>(0);
    EXPECT_EQ(10305u, r.portIndex);
    EXPECT_EQ(600u, r.q15Elapsed);
    EXPECT_EQ(3600u, r.dayElapsed);
    EXPECT_EQ(13u, r.q15Cv);
    EXPECT_EQ(14u, r.dayCv);
    EXPECT_EQ(15u, r.prevCv);
    // Texts from 172 on are filled, so these zeros show that the remote layout does not take them
    // for cells or initialisations.
    for (const uint32_t v : {r.q15TxCells, r.q15RxCells, r.q15FullInits, r.q15FailedInits, r.dayTxCells,
                             r.dayRxCells, r.dayFullInits, r.dayFailedInits, r.prevTxCells, r.prevRxCells,
                             r.prevFullInits, r.prevFailedInits})
        EXPECT_EQ(0u, v);

    // The same bytes under class 70 follow the local layout: the 13 at offset 136, a code
    // violation count above, is now the transmitted cells, and the code violations move to 208.
    BuildReply(pdu, 70, kFidQueryReply, kSmallNe, 316, {text});
    ASSERT_EQ(0, Decode(pdu, out));
    const auto c = Record<AdslCurrentPmRecord>(0);
    EXPECT_EQ(13u, c.q15TxCells);
    EXPECT_EQ(16u, c.q15RxCells);
    EXPECT_EQ(19u, c.q15Cv);
    EXPECT_EQ(27u, c.prevFailedInits);
    EXPECT_EQ(5u, c.prevLoss);
    EXPECT_EQ(12u, c.prevUas);
}

TEST_F(RecordsPmTest, ChannelRepliesTakeTheirTableFromThePortsOrTheAwaitedRequest)
{
    // Returns the decoded header, while the records stay in the fixture's area. The check inside
    // is an EXPECT because an ASSERT returns without a value and cannot be used in a function that
    // returns one.
    auto reply = [&](uint32_t invokeId, const std::vector<TextFields>& recs) {
        CEmsPdu pdu;
        BuildReply(pdu, 72, kFidQueryReply, kSmallNe, 176, recs, invokeId);
        EmsReplyOut out;
        EXPECT_EQ(0, Decode(pdu, out));
        return out;
    };
    std::vector<uint32_t> port{10301};
    CEmsPdu request;
    // The encoded message itself is not used. Encoding matters because it makes invoke id 4711
    // known as a request for table 602, which an empty reply cannot tell by itself.
    ASSERT_EQ(0, Encode(602, 1, port, request, kSmallNe, 4711));
    EXPECT_EQ(602, reply(4711, {}).tableCode) << "empty, awaited with selector 1";
    ASSERT_EQ(0, Encode(604, 1, port, request, kSmallNe, 4712));
    EXPECT_EQ(604, reply(4712, {}).tableCode) << "empty, awaited with selector 2";
    EXPECT_EQ(604, reply(999, {}).tableCode) << "empty and not awaited";
    // Id 4712 was last asked for as table 604, yet the ports 301 and 311 end in 1 and lead to 602:
    // records take precedence over the awaited request.
    auto out = reply(4712, {{{0, "301"}, {8, "900"}, {20, "11"}, {164, "99"}}, {{0, "311"}}});
    EXPECT_EQ(602, out.tableCode) << "ports ending in 1";
    EXPECT_EQ(2u, out.recordCount);
    const auto ch = Record<AdslChannelPmRecord>(0);
    EXPECT_EQ(10301u, ch.portIndex);
    EXPECT_EQ(900u, ch.q15Elapsed);
    EXPECT_EQ(11u, ch.q15Blocks[0]);
    EXPECT_EQ(99u, ch.prevBlocks[3]);
    EXPECT_EQ(604, reply(1, {{{0, "301"}}, {{0, "312"}}}).tableCode) << "the last record decides";
}

TEST_F(RecordsPmTest, LongTermAndTrunkRepliesReadTheirLayouts)
{
    CEmsPdu pdu;
    // The time comes from the text at 56 here, not from the clock as in the history replies.
    BuildReply(pdu, 35, kFidQueryReply, kSmallNe, 76,
               {{{0, "302"}, {8, "1"}, {20, "2"}, {32, "3"}, {44, "4"}, {56, "2026-12-01 00:15:00"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(114, out.tableCode);
    const auto c = Record<AdslChannelIntervalPmRecord>(0);
    EXPECT_EQ(10302u, c.portIndex);
    EXPECT_EQ(2u, c.blocks[0]) << "the text at 20 comes first";
    EXPECT_EQ(1u, c.blocks[1]);
    EXPECT_EQ(3u, c.blocks[2]);
    EXPECT_EQ(4u, c.blocks[3]);
    EXPECT_EQ(At(2026, 12, 1, 0, 15, 0), c.time);

    BuildReply(pdu, 33, kFidQueryReply, kSmallNe, 104,
               {{{0, "305"}, {8, "1"}, {12, "2"}, {16, "3"}, {20, "4"}, {24, "5"}, {36, "6"}, {48, "7"}, {60, "8"},
                 {72, "9"}, {84, "2026-12-01 00:15:00"}}});
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(110, out.tableCode);
    const auto l = Record<AdslIntervalPmRecord>(0);
    EXPECT_EQ(5u, l.txCells);
    EXPECT_EQ(9u, l.failedInits);
    EXPECT_EQ(At(2026, 12, 1, 0, 15, 0), l.time);

    TextFields trunk{{0, "21"}};
    // Ten counters of 12 bytes run from offset 8 to the record's end at 128: the last starts at 8
    // + 12 * 9 = 116 and holds 109.
    for (int i = 0; i < 10; ++i)
        trunk.emplace_back(8 + 12 * i, std::to_string(100 + i));
    BuildReply(pdu, 89, kFidQueryReply, kLargeNe, 128, {trunk});
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(700, out.tableCode);
    const auto t = Record<TrunkPmRecord>(0);
    // The trunk number 21 becomes port 12101 on the large NE.
    EXPECT_EQ(12101u, t.portIndex);
    EXPECT_EQ(100u, t.rxOctets);
    EXPECT_EQ(109u, t.txErrors);
    // Each counter text is 100 or more, so a zero shows that this member is filled from none of
    // them.
    EXPECT_EQ(0u, t.rxPause);
}

} // namespace
