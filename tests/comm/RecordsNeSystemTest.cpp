// NE system records (clock, firmware upgrade, MIB-II system group, boot device,
// boards) against the server's text records.
#include "comm/codecs/NeSystemRecords.h"
#include "tests/comm/RecordsTestSupport.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Checks the requests built for the clock, upgrade, MIB-II, boot device and board tables, and how
// clock, MIB-II and board replies are read. Request tests encode filled client records and compare
// class, function, record size and non-zero text with worked values. Reply tests write text at
// byte offsets, decode it into the fixture's area and copy the client record from there, so values
// are read before the next decode. The last test covers an NE the directory does not hold.
class RecordsNeSystemTest : public ovram::test::RecordsTest {};

TEST_F(RecordsNeSystemTest, RequestsMatchTheirHandWorkedImages)
{
    NeTimeRecord clock{};
    // Filled so that the modify case can show it is left out: that image holds the date alone.
    clock.upTime = 99;
    clock.dateTime = At(2026, 12, 14, 10, 7, 30);
    NeUpgradeRecord upgrade{};
    // Differs from the message's NE on purpose: the image must carry 7, the NE addressed, not
    // 1234. The firmware version and FTP user are filled too, but appear nowhere in the image.
    upgrade.neId = 1234;
    Set(upgrade.firmwareVersion, "v2");
    Set(upgrade.ftpUser, "u");
    upgrade.lastResult = 1;
    Set(upgrade.lastFile, "fw.bin");
    upgrade.lastTime = At(2026, 1, 2, 3, 4, 5);
    NeMib2SystemRecord mib{};
    Set(mib.description, "not sent");
    Set(mib.contact, "noc");
    Set(mib.name, "dslam-1");
    Set(mib.location, "roof");
    mib.upTime = 5;
    BootDeviceRecord boot{};
    boot.secondValue = 9;
    boot.bootPartition = 2;
    BoardRecord board{};
    board.entityIndex = 10300;
    board.plannedType = 77;
    Set(board.serialNumber, "not sent");
    // The value 1 goes out as the text 1; the 0 and the 3 below both go out as 2.
    board.aal5Encapsulation = 1;
    board.vlanTagPassThrough = 0;
    board.serviceTypeControl = 3;
    struct Case {
        const char* what;
        uint16_t code;
        uint8_t type;
        std::vector<uint8_t> record;
        uint32_t cid, fid, unit;
        TextFields image;
    };
    // Layout depends on the function as well as the table. A clock query sends one empty 32-byte
    // record, while the modify sends 20 bytes with the date at offset 0, although a reply has it
    // at 12.
    const Case cases[] = {
        {"clock query: one record of zeros", 300, 1, Bytes(clock), 55, kFidQuery, 32, {}},
        {"clock modify: the date only", 300, 2, Bytes(clock), 55, kFidModify, 20, {{0, "2026-12-14 10:07:30"}}},
        {"upgrade modify: NE id of the message, result, file, time", 301, 2, Bytes(upgrade), 62, kFidModify, 99,
         {{0, "7"}, {61, "1"}, {63, "fw.bin"}, {79, "2026-01-02 03:04:05"}}},
        {"MIB-II modify: contact, name and location only", 303, 2, Bytes(mib), 125, kFidModify, 1417,
         {{524, "noc"}, {780, "dslam-1"}, {1036, "roof"}}},
        {"boot device modify: the partition", 310, 2, Bytes(boot), 128, kFidModify, 4, {{0, "2"}}},
        {"board modify: index, type and three 1/2 flags", 323, 2, Bytes(board), 49, kFidModify, 148,
         {{0, "10300"}, {8, "77"}, {142, "1"}, {144, "2"}, {146, "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEmsPdu pdu;
        ASSERT_EQ(0, EncodeRaw(c.code, c.type, c.record, uint32_t(c.record.size()), pdu));
        EXPECT_EQ(c.cid, pdu.Cid());
        EXPECT_EQ(c.fid, pdu.Fid());
        EXPECT_EQ(kSmallNe, pdu.NeId());
        EXPECT_EQ(c.unit, pdu.RecordSize());
        // Stops on a wrong count, because Filled reads record 0 without checking that it exists.
        ASSERT_EQ(1u, pdu.RecordCount());
        EXPECT_EQ(c.image, Filled(pdu, 0));
    }
}

TEST_F(RecordsNeSystemTest, UpTimesArriveInHundredthsAndAreStoredInSeconds)
{
    // The last two digits are cut, not rounded: 199 gives 1, 99 gives 0 and 12345678 gives 123456.
    // Empty text reads as 0.
    const struct {
        const char* text;
        uint32_t seconds;
    } cases[] = {{"199", 1}, {"99", 0}, {"12345678", 123456}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CEmsPdu pdu;
        BuildReply(pdu, 55, kFidQueryReply, kSmallNe, 32, {{{0, c.text}, {12, "2026-12-14 10:07:30"}}});
        EmsReplyOut out;
        ASSERT_EQ(0, Decode(pdu, out));
        EXPECT_EQ(300, out.tableCode);
        EXPECT_EQ(c.seconds, Record<NeTimeRecord>(0).upTime);
        EXPECT_EQ(At(2026, 12, 14, 10, 7, 30), Record<NeTimeRecord>(0).dateTime);
        BuildReply(pdu, 125, kFidQueryReply, kSmallNe, 1417, {{{512, c.text}, {1412, "100"}}});
        ASSERT_EQ(0, Decode(pdu, out));
        EXPECT_EQ(c.seconds, Record<NeMib2SystemRecord>(0).upTime);
        EXPECT_EQ(100, Record<NeMib2SystemRecord>(0).managementVlan);
    }
}

TEST_F(RecordsNeSystemTest, BoardRepliesReadFlagsByTheirCharacters)
{
    // The two flags have opposite defaults. The status is 0 for the character 2 and 1 for the
    // other texts, empty included; the AAL5 flag is 1 for the character 1 and 0 for the others.
    const struct {
        const char* status;
        uint32_t statusFlag;
        const char* flag;
        uint32_t aal5;
    } cases[] = {{"2", 0, "1", 1}, {"1", 1, "2", 0}, {"x", 1, "0", 0}, {"", 1, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("status '") + c.status + "' flag '" + c.flag + "'");
        CEmsPdu pdu;
        // The 20-character file name fills bytes 66 to 85, so one zero at 86 parts it from the up
        // time at 87.
        BuildReply(pdu, 49, kFidQueryReply, kSmallNe, 148,
                   {{{0, "10300"}, {8, "77"}, {16, "78"}, {24, "sw-1.0"}, {66, "image-file-name-20ch"},
                     {87, "4200"}, {99, "SN-123"}, {140, c.status}, {142, c.flag}}});
        EmsReplyOut out;
        ASSERT_EQ(0, Decode(pdu, out));
        const auto b = Record<BoardRecord>(0);
        EXPECT_EQ(c.statusFlag, b.statusFlag);
        EXPECT_EQ(c.aal5, b.aal5Encapsulation);
        EXPECT_EQ(10300u, b.entityIndex);
        EXPECT_EQ(78u, b.onlineType);
        EXPECT_STREQ("image-file-name-20ch", b.imageFile);
        // A board's up time is stored undivided, unlike the hundredths of the clock and MIB-II
        // tables.
        EXPECT_EQ(4200u, b.upTime) << "the image file name must not run into the up time";
        EXPECT_STREQ("SN-123", b.serialNumber);
    }
}

TEST_F(RecordsNeSystemTest, ErasedInventoryTextsBecomeEmpty)
{
    CEmsPdu pdu;
    // Texts of 0xff bytes must decode as empty strings, while the ordinary text at 24 passes
    // through.
    BuildReply(pdu, 49, kFidModify, kSmallNe, 148,
               {{{0, "10300"}, {45, "\xff\xff\xff"}, {99, "\xff\xff\xff\xff"}, {24, "sw"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    const auto b = Record<BoardRecord>(0);
    EXPECT_STREQ("", b.serialNumber);
    EXPECT_STREQ("", b.hardwareVersion);
    EXPECT_STREQ("sw", b.softwareVersion);
}

TEST_F(RecordsNeSystemTest, TablesOfAnUnknownNeAreNeitherSentNorRead)
{
    std::vector<NeTimeRecord> rec(1);
    for (const uint16_t code : {300, 303, 310, 323}) {
        SCOPED_TRACE(code);
        CEmsPdu pdu;
        EXPECT_EQ(32020, Encode(code, 1, rec, pdu, kUnknownNe));
    }
    CEmsPdu pdu;
    BuildReply(pdu, 49, kFidQueryReply, kUnknownNe, 148, {{{0, "10300"}}});
    EmsReplyOut out;
    EXPECT_EQ(32020, Decode(pdu, out));
    // A refused reply names no table, so the code stays 0.
    EXPECT_EQ(0, out.tableCode);
    // The upgrade state list is a server table: its query needs no NE.
    ASSERT_EQ(0, Encode(301, 1, rec, pdu, kUnknownNe));
    // The id 99 passed in does not reach the header, which carries NE 0.
    EXPECT_EQ(0u, pdu.NeId());
}

} // namespace
