// The five profile kinds in their NE and template families against the
// server's text records.
#include "comm/codecs/ProfileRecords.h"
#include "tests/comm/RecordsTestSupport.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Checks five kinds of profile, each reachable through an NE family of table codes and a template
// family that is sent with NE 0. The static builders give one filled record per kind, and the
// tests encode these, echo or compare the text, and decode replies. The offset of a code within
// its family chooses the function, and the function in turn decides which fields are sent and how
// a reply's state is set.
class RecordsProfileTest : public ovram::test::RecordsTest {
protected:
    static AdslLineProfileRecord Adsl()
    {
        AdslLineProfileRecord r{};
        // Exactly 32 characters, the longest name that still leaves a zero before the next text at
        // offset 33.
        Set(r.name, "ADSL-8M-interleaved-profile-32ch");
        r.lineType = 1;
        r.rateMode = 2;
        // Gives the margins and times the values 10, 20, 30 and so on, so two swapped fields
        // cannot go unnoticed. The target margin, third in the list, gets 30.
        int16_t v = 1;
        for (int16_t* f : {&r.coMinSnrMargin, &r.coMaxSnrMargin, &r.coTargetSnrMargin, &r.coUpshiftSnrMargin,
                           &r.coDownshiftSnrMargin, &r.coMinUpshiftTime, &r.coMinDownshiftTime,
                           &r.rtMinSnrMargin, &r.rtMaxSnrMargin, &r.rtTargetSnrMargin, &r.rtUpshiftSnrMargin,
                           &r.rtDownshiftSnrMargin, &r.rtMinUpshiftTime, &r.rtMinDownshiftTime})
            *f = int16_t(v++ * 10);
        // Replaces the 140 from the loop with the largest int16_t, which needs five digits of
        // text.
        r.rtMinDownshiftTime = 32767;
        r.downFastMinRate = 32;
        r.downInterleaveMinRate = 64;
        r.downFastMaxRate = 8128;
        // The largest uint32_t, ten digits long, checks that the slot and the parsing take the
        // full range.
        r.downInterleaveMaxRate = 4294967295u;
        r.downMaxInterleaveDelay = 16;
        r.upFastMinRate = 1;
        r.upInterleaveMinRate = 2;
        r.upFastMaxRate = 3;
        r.upInterleaveMaxRate = 1024;
        r.upMaxInterleaveDelay = 255;
        // Vendor settings may be negative and keep their sign, unlike the margins, for which a
        // negative value is refused.
        r.downVendorSetting = -3;
        r.upVendorSetting = -100;
        // The state is not sent, but decoding a modify or create reply sets it to 1. Any other
        // value here would break the round-trip comparison.
        r.state = 1;
        return r;
    }
    static XdslPmThresholdProfileRecord Threshold()
    {
        XdslPmThresholdProfileRecord r{};
        Set(r.name, "pm-default");
        // 901 and 902 lie above the 900 seconds of a quarter hour, as do 86401 and 86402 above a
        // day; they must come back as they are, without being limited.
        r.co15MinEs = 900;
        r.co15MinSes = 901;
        r.co15MinUas = 902;
        r.coDayEs = 86400;
        r.coDaySes = 86401;
        r.coDayUas = 86402;
        r.rt15MinEs = 1;
        r.rt15MinSes = 2;
        r.rt15MinUas = 3;
        r.rtDayEs = 4;
        r.rtDaySes = 5;
        r.rtDayUas = 6;
        r.state = 1;
        return r;
    }
    static IpTrafficProfileRecord IpTraffic()
    {
        IpTrafficProfileRecord r{};
        Set(r.name, "ip-2M");
        r.upstreamRate = 7;
        r.downstreamRate = 2048;
        r.queuePriority = 5;
        r.state = 1;
        return r;
    }
    static McastChannelProfileRecord Channel()
    {
        McastChannelProfileRecord r{};
        r.id = 800;
        Set(r.name, "news");
        const uint8_t g[4] = {239, 1, 2, 3};
        std::memcpy(r.groupAddress, g, 4);
        r.queuePriority = 6;
        r.downstreamRate = 4000;
        r.state = 1;
        return r;
    }
    static McastServiceProfileRecord Service()
    {
        McastServiceProfileRecord r{};
        Set(r.name, "basic");
        // Bit 0 of byte 0 stands for channel 1, so 0x05 means channels 1 and 3. By the same count
        // 0x80 in byte 99 is channel 99 * 8 + 8 = 800.
        r.channelBits[0] = 0x05;
        r.channelBits[50] = 0x00;
        r.channelBits[99] = 0x80;
        r.state = 1;
        return r;
    }
};

TEST_F(RecordsProfileTest, EveryKindComesBackThroughEitherFamily)
{
    struct Kind {
        const char* what;
        uint16_t neBase, templateBase;
        std::vector<uint8_t> record;
    };
    const Kind kinds[] = {
        {"ADSL line", 640, 120, Bytes(Adsl())},
        {"PM threshold", 650, 124, Bytes(Threshold())},
        {"IP traffic", 430, 128, Bytes(IpTraffic())},
        {"multicast channel", 440, 132, Bytes(Channel())},
        {"multicast service", 450, 136, Bytes(Service())},
    };
    std::vector<EchoCase> cases;
    for (const Kind& k : kinds) {
        for (const bool isTemplate : {false, true}) {
            const uint16_t base = isTemplate ? k.templateBase : k.neBase;
            const uint32_t ne = isTemplate ? 0 : kSmallNe;
            // The base code is paired with modify and the next one with create. The casts are
            // needed because base + 1 is an int, and both pairs in the list must have the same
            // type.
            for (const auto& [code, fid] : {std::pair{base, uint16_t(kFidModify)},
                                            std::pair{uint16_t(base + 1), uint16_t(kFidCreate)}}) {
                // The empty expected record makes the helper compare with the record that was
                // sent. The reply has to name the same code and NE, which for templates is 0.
                cases.push_back({std::string(k.what) + (isTemplate ? " template " : " NE ") + std::to_string(code),
                                 code, ne, fid, code, k.record, {}, ne});
            }
        }
    }
    ExpectEchoedUnchanged(cases);
}

TEST_F(RecordsProfileTest, FamiliesChooseFunctionsByCodeOffset)
{
    // Long enough for every kind's record; a name and zeros elsewhere.
    std::vector<uint8_t> rec(sizeof(AdslLineProfileRecord), 0);
    rec[0] = 'p';
    // In an NE family, offset 0 is a query as type 1 and a modify as type 2, 1 creates, 2 deletes
    // and 4 deletes all, while 3 is refused. Templates delete all at offset 3, as 128 + 3 = 131
    // shows. Code 125 goes out as a modify like 124, although 121 at the same offset creates.
    // Queries and delete-all send no record even when one is passed in.
    const struct {
        uint16_t code;
        uint8_t type;
        int result;
        uint32_t cid, fid, count;
    } cases[] = {
        {430, 1, 0, 4, kFidQuery, 0},       {430, 2, 0, 4, kFidModify, 1},    {431, 2, 0, 4, kFidCreate, 1},
        {432, 2, 0, 4, kFidDelete, 1},      {434, 2, 0, 4, kFidDeleteAll, 0}, {433, 2, 32020, 0, 0, 0},
        {431, 1, 32020, 0, 0, 0},           {128, 1, 0, 14, kFidQuery, 0},    {131, 2, 0, 14, kFidDeleteAll, 0},
        {125, 2, 0, 12, kFidModify, 1},     {124, 2, 0, 12, kFidModify, 1},   {121, 2, 0, 11, kFidCreate, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CEmsPdu pdu;
        // Template codes lie below 200 here and NE codes above, which is enough to choose the NE.
        EXPECT_EQ(c.result, EncodeRaw(c.code, c.type, rec, uint32_t(rec.size()), pdu, c.code < 200 ? 0 : kSmallNe));
        EXPECT_EQ(c.cid, pdu.Cid());
        EXPECT_EQ(c.fid, pdu.Fid());
        EXPECT_EQ(c.count, pdu.RecordCount());
    }
    CEmsPdu pdu;
    EXPECT_EQ(32020, EncodeRaw(640, 1, rec, uint32_t(rec.size()), pdu, kUnknownNe)) << "NE profiles need their NE";
    EXPECT_EQ(0, EncodeRaw(120, 1, rec, uint32_t(rec.size()), pdu, kUnknownNe)) << "templates do not";
}

TEST_F(RecordsProfileTest, DeletesSendOnlyTheKey)
{
    // The record keeps its full size, such as 229 bytes for an ADSL line, with nothing filled but
    // the key. That is the name, except for channels, which go by id.
    const struct {
        const char* what;
        uint16_t code;
        std::vector<uint8_t> record;
        uint32_t unit;
        TextFields image;
    } cases[] = {
        {"ADSL line by name", 642, Bytes(Adsl()), 229, {{0, "ADSL-8M-interleaved-profile-32ch"}}},
        {"PM threshold by name", 652, Bytes(Threshold()), 107, {{0, "pm-default"}}},
        {"channel by id", 442, Bytes(Channel()), 67, {{0, "800"}}},
        {"service by name", 452, Bytes(Service()), 135, {{0, "basic"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CEmsPdu pdu;
        ASSERT_EQ(0, EncodeRaw(c.code, 2, c.record, uint32_t(c.record.size()), pdu));
        EXPECT_EQ(uint32_t(kFidDelete), pdu.Fid());
        EXPECT_EQ(c.unit, pdu.RecordSize());
        EXPECT_EQ(c.image, Filled(pdu, 0));
    }
}

TEST_F(RecordsProfileTest, TextRecordsMatchTheirHandWorkedImages)
{
    std::vector<IpTrafficProfileRecord> ip{IpTraffic()};
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(430, 2, ip, pdu));
    // The text order is the reverse of the builder's: priority 5, then downstream 2048, then
    // upstream 7.
    EXPECT_EQ((TextFields{{0, "ip-2M"}, {33, "5"}, {39, "2048"}, {45, "7"}}), Filled(pdu, 0));

    std::vector<McastChannelProfileRecord> ch{Channel()};
    ASSERT_EQ(0, Encode(441, 2, ch, pdu));
    EXPECT_EQ((TextFields{{0, "800"}, {8, "news"}, {41, "239.1.2.3"}, {57, "4000"}, {63, "6"}}), Filled(pdu, 0));

    // The bit map travels as raw bytes: 0x05 (channels 1 and 3), zeros kept.
    std::vector<McastServiceProfileRecord> svc{Service()};
    ASSERT_EQ(0, Encode(451, 2, svc, pdu));
    // Read byte by byte because Filled splits at zeros, and zeros within the map are data. The map
    // starts at 33, so its byte 99 lies at 132.
    const uint8_t* r = pdu.GetRecord(0);
    EXPECT_EQ(0x05, r[33]);
    EXPECT_EQ(0x00, r[34]);
    EXPECT_EQ(0x80, r[132]);
    EXPECT_EQ(0x00, r[133]);

    std::vector<AdslLineProfileRecord> adsl{Adsl()};
    ASSERT_EQ(0, Encode(641, 2, adsl, pdu));
    EXPECT_EQ("2", Text(pdu, 0, 33, 2));
    EXPECT_EQ("30", Text(pdu, 0, 35, 5)) << "CO target margin first";
    EXPECT_EQ("10", Text(pdu, 0, 45, 5)) << "CO minimum margin third";
    EXPECT_EQ("-3", Text(pdu, 0, 124, 5));
    EXPECT_EQ("1", Text(pdu, 0, 129, 4)) << "line type";
    EXPECT_EQ("4294967295", Text(pdu, 0, 108, 12));
    EXPECT_EQ("-100", Text(pdu, 0, 222, 5));
    EXPECT_EQ("", Text(pdu, 0, 227, 2)) << "the state is not sent";
}

TEST_F(RecordsProfileTest, RepliesSetTheStateByFunction)
{
    // A query reply takes the state from the text, while modify and create set 1 whatever the text
    // says. A delete gives 6 even with empty text.
    const struct {
        uint16_t fid;
        const char* stateText;
        uint16_t table;
        uint32_t state;
    } cases[] = {
        {kFidQueryReply, "6", 640, 6}, {kFidModify, "6", 640, 1}, {kFidCreate, "2", 641, 1}, {kFidDelete, "", 642, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fid);
        CEmsPdu pdu;
        BuildReply(pdu, 1, c.fid, kSmallNe, 229, {{{0, "p"}, {227, c.stateText}}});
        EmsReplyOut out;
        ASSERT_EQ(0, Decode(pdu, out));
        EXPECT_EQ(c.table, out.tableCode);
        EXPECT_EQ(c.state, Record<AdslLineProfileRecord>(0).state);
    }
    CEmsPdu pdu;
    // A delete-all reply has no records, so the table must come from class and function alone:
    // class 14 leads to 131.
    BuildReply(pdu, 14, kFidDeleteAll, 0, 0, {});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(131, out.tableCode);
    EXPECT_EQ(0u, out.recordCount);
    EXPECT_EQ(0u, out.neId);
    BuildReply(pdu, 1, kFidQueryReply, kUnknownNe, 229, {{{0, "p"}}});
    EXPECT_EQ(32020, Decode(pdu, out));
}

TEST_F(RecordsProfileTest, NegativeMarginsAreRefusedNotCut)
{
    std::vector<AdslLineProfileRecord> adsl{Adsl()};
    // The builder's record is otherwise accepted with its negative vendor settings, so the refusal
    // comes from this margin. Nothing of the request is left in the message.
    adsl[0].coTargetSnrMargin = -1;
    CEmsPdu pdu;
    EXPECT_EQ(32020, Encode(640, 2, adsl, pdu));
    EXPECT_EQ(0u, pdu.Cid());
}

} // namespace
