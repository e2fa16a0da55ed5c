/*
 * Checks the EMS codec in both directions: client records are encoded into a PDU whose text slots
 * are read back by offset and width, and PDUs built by hand or from a request's own bytes are
 * decoded into client records. The fixture's context points at a fake NE directory, a session and
 * a port that the tests can change between calls. 32020 is the result expected wherever the codec
 * refuses its input. The last test needs no fixture and walks the catalogue of request and reply
 * cases instead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "comm/EmsCodec.h"
#include "comm/codecs/LogonRecords.h"
#include "tests/comm/CodecTestSupport.h"
#include "tests/comm/CommTestDirectory.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

class EmsCodecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Time texts are compared literally, so the zone is fixed; 86400 must give 1970-01-02
        // 00:00:00.
        setenv("TZ", "UTC", 1);
        tzset();
        dir.AddNe(7, 2, 10, 0, 0, 7);
        session.userName = "alice";
        session.digest = "0123456789";
        session.version[0] = 1;
        session.version[1] = 2;
        session.version[2] = 3;
        session.version[3] = 4;
        // The context holds plain pointers to members of this fixture, so what a test changes in
        // them later is seen by the next call.
        ctx.directory = &dir;
        ctx.session = &session;
        // Reads the port through waitArg at the time of the call, which lets a test set udpPort to
        // 0 without touching the context.
        ctx.waitUdpPort = [](void* arg) { return *static_cast<uint16_t*>(arg); };
        ctx.waitArg = &udpPort;
    }

    template <typename T>
    int Encode(uint16_t code, uint8_t type, const std::vector<T>& recs, CEmsPdu& pdu, uint32_t ne = 0)
    {
        // RequestOf fills in invoke id 555, which the first test expects to find in the PDU.
        return EncodeEmsPdu(ctx, ovram::test::RequestOf(code, type, recs, ne), pdu);
    }
    int Decode(const CEmsPdu& pdu, EmsReplyOut& out, std::size_t capacity = ovram::test::kReplyAreaSize)
    {
        // The records land in area, which is refilled on each call, so results of an earlier
        // Decode must be read before the next one.
        return ovram::test::DecodeInto(ctx, pdu, out, area, capacity);
    }
    static std::string Text(const CEmsPdu& pdu, uint32_t rec, std::size_t off, std::size_t width)
    {
        return ovram::test::SlotText(pdu, rec, off, width);
    }
    // A reply PDU whose records are text records the test writes.
    static void BuildReply(CEmsPdu& pdu, uint32_t cid, uint32_t fid, uint32_t ne, uint32_t unit,
                           const std::vector<std::vector<std::pair<std::size_t, std::string>>>& recs)
    {
        // The total count is fixed at 99, apart from the real record count, so a test can tell
        // which of the two a decoder took.
        ASSERT_EQ(0, pdu.Build(cid, fid, 77, ne, uint32_t(recs.size()), 99, unit));
        // Texts are copied without a NUL, so one as long as its record fills it to the last byte.
        for (uint32_t i = 0; i < recs.size(); ++i)
            for (const auto& [off, text] : recs[i])
                std::memcpy(pdu.GetRecord(i) + off, text.data(), text.size());
    }

    ovram::test::FakeDirectory dir;
    EmsSession session;
    EmsCodecContext ctx;
    uint16_t udpPort = 19461;
    std::vector<uint8_t> area;
};

TEST_F(EmsCodecTest, RequestsWithoutTextRecordsCarryNoCounts)
{
    CEmsPdu pdu;
    std::vector<uint32_t> one{12345};
    ASSERT_EQ(0, Encode(3, 1, one, pdu));
    EXPECT_EQ(44u, pdu.Cid());
    EXPECT_EQ(uint32_t(kFidQuery), pdu.Fid());
    // One client record went in, but this request has no text records, so the counts and the
    // record size stay 0.
    EXPECT_EQ(0u, pdu.RecordCount());
    EXPECT_EQ(0u, pdu.TotalCount());
    EXPECT_EQ(0u, pdu.RecordSize());
    EXPECT_EQ(555u, pdu.InvokeId());
    std::vector<uint32_t> none;
    EXPECT_EQ(32020, Encode(3, 1, none, pdu)) << "a request without any client record";
}

TEST_F(EmsCodecTest, UnservedCodesAndTypesEncodeNothing)
{
    struct Case {
        uint16_t code;
        uint8_t type;
    } cases[] = {{433, 2}, {600, 2}, {13, 1}, {9, 2}, {17, 1}, {334, 1}, {3, 3}, {811, 1}};
    // Some of these codes are served with another type: 3 with 1 and 2, and 334 with 2. The pair
    // decides, not the code alone.
    for (const Case& c : cases) {
        CEmsPdu pdu;
        std::vector<UserDataRecord> recs(1);
        EXPECT_EQ(32020, Encode(c.code, c.type, recs, pdu)) << c.code << "/" << int(c.type);
        // A refused request leaves the PDU unbuilt, with class 0.
        EXPECT_EQ(0u, pdu.Cid());
    }
}

TEST_F(EmsCodecTest, AccountsGoOutOneTextRecordPerClientRecordInOrder)
{
    std::vector<UserDataRecord> users(3);
    const char* names[] = {"ann", "bob", "cy"};
    for (int i = 0; i < 3; ++i) {
        std::strcpy(users[i].name, names[i]);
        std::strcpy(users[i].digest, "abcdef0123");
        std::strcpy(users[i].role, "B");
        users[i].scopeId = 40 + uint32_t(i);
    }
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(10, 2, users, pdu));
    EXPECT_EQ(26u, pdu.Cid());
    EXPECT_EQ(uint32_t(kFidModify), pdu.Fid());
    EXPECT_EQ(3u, pdu.RecordCount());
    EXPECT_EQ(3u, pdu.TotalCount());
    EXPECT_EQ(282u, pdu.RecordSize());
    for (uint32_t i = 0; i < 3; ++i) {
        // The slots follow one another: scope id at 0 for 6 bytes, name at 6 for 11, digest at 17
        // for 11, role at 28 for 3.
        EXPECT_EQ(names[i], Text(pdu, i, 6, 11));
        EXPECT_EQ(std::to_string(40 + i), Text(pdu, i, 0, 6));
        EXPECT_EQ("abcdef0123", Text(pdu, i, 17, 11));
        EXPECT_EQ("B", Text(pdu, i, 28, 3));
    }

    // And back: the server's echo decodes to the same client records.
    EmsReplyOut out;
    CEmsPdu echo;
    ASSERT_EQ(0, echo.Build(26, kFidModify, 9, 0, 3, 3, 282));
    // Reuses the request's record bytes, so encoder and decoder are held to the same layout.
    ASSERT_EQ(0, echo.SetData(pdu.GetRecords()));
    ASSERT_EQ(0, Decode(echo, out));
    EXPECT_EQ(4, out.type);
    EXPECT_EQ(10, out.tableCode);
    ASSERT_EQ(3u, out.recordCount);
    EXPECT_EQ(216u, out.recordSize);
    // area was filled with 0xAA beforehand, so equality over 3 * 216 = 648 bytes also shows that
    // the decoder wrote the unused bytes as zero.
    EXPECT_EQ(0, std::memcmp(area.data(), users.data(), 3 * sizeof(UserDataRecord)));
}

TEST_F(EmsCodecTest, UserDeleteSendsOnlyTheName)
{
    std::vector<UserDataRecord> users(1);
    std::strcpy(users[0].name, "bob");
    std::strcpy(users[0].digest, "abcdef0123");
    std::strcpy(users[0].comment, "x");
    users[0].scopeId = 3;
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(14, 2, users, pdu));
    // Digest, comment and scope id are set in the client record, yet apart from the name at offset
    // 6 the 282 bytes must be zero.
    std::vector<uint8_t> expect(282, 0);
    std::memcpy(expect.data() + 6, "bob", 3);
    EXPECT_EQ(0, std::memcmp(expect.data(), pdu.GetRecord(0), 282));
}

TEST_F(EmsCodecTest, OverlongTextsAreRefusedNotWrittenPastTheirSlot)
{
    std::vector<UserDataRecord> users(1);
    std::memset(users[0].name, 'n', sizeof users[0].name);   // no NUL in 11 bytes
    CEmsPdu pdu;
    EXPECT_EQ(32020, Encode(10, 2, users, pdu));
    EXPECT_EQ(0u, pdu.Cid());

    std::vector<PrivilegeTableRecord> priv(1);
    std::memset(priv[0].admin, 'a', 64);   // 64 letters: one more than the slot holds
    EXPECT_EQ(32020, Encode(15, 2, priv, pdu));
    // A NUL in the last byte leaves 63 letters, the most the slot takes with its terminator.
    priv[0].admin[63] = '\0';
    EXPECT_EQ(0, Encode(15, 2, priv, pdu));
}

// The data store holds 127 letters per class, padded with '-'; the wire slot
// holds 63. What the store holds must travel unless a right lies beyond the
// slot, and then nothing may be sent.
TEST_F(EmsCodecTest, PrivilegeStringsAreCutToTheirSlotUnlessARightLiesBeyondIt)
{
    // 6 + 57 = 63 letters, the slot's 64 bytes less the NUL.
    const std::string rights63 = std::string("aqmcd-") + std::string(57, 'q');
    struct Case {
        const char* what;
        std::string admin, manager, user;
        int result;
    } cases[] = {
        {"as the data store holds them", rights63 + std::string(64, '-'), std::string(127, '-'),
         std::string(10, 'q') + std::string(117, '-'), 0},
        {"exactly the slot", rights63, rights63, rights63, 0},
        {"beyond the slot only letters that grant nothing", rights63 + "-x-z?-", "", "", 0},
        {"a query right at the last letter", "", "", std::string(126, '-') + "q", 32020},
        {"a manager's delete right just past the slot", "", std::string(63, '-') + "d", "", 32020},
        {"an all right far out", std::string(100, '-') + "a", "", "", 32020},
    };
    // The refused cases put a right at index 126, 63 and 100; index 63 is the first letter that no
    // longer fits. Letters such as x, z and ? beyond the slot are dropped without refusing the
    // request.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PrivilegeTableRecord> priv(1);
        // The strings are copied without their NUL, so the zeroed record is what ends them.
        std::memset(&priv[0], 0, sizeof priv[0]);
        std::memcpy(priv[0].admin, c.admin.data(), c.admin.size());
        std::memcpy(priv[0].manager, c.manager.data(), c.manager.size());
        std::memcpy(priv[0].user, c.user.data(), c.user.size());
        CEmsPdu pdu;
        ASSERT_EQ(c.result, Encode(kTablePrivileges, 2, priv, pdu));
        if (c.result != 0) {
            EXPECT_EQ(0u, pdu.Cid()) << "nothing may be sent";
            continue;
        }
        // Text reads up to 64 bytes, so a slot filled without its NUL would give 64 letters and
        // fail here.
        EXPECT_EQ(c.admin.substr(0, 63), Text(pdu, 0, 0, 64));
        EXPECT_EQ(c.manager.substr(0, 63), Text(pdu, 0, 64, 64));
        EXPECT_EQ(c.user.substr(0, 63), Text(pdu, 0, 128, 64));
    }
}

TEST_F(EmsCodecTest, ShortClientRecordsAreRefused)
{
    std::vector<uint32_t> tooSmall{1};
    CEmsPdu pdu;
    EXPECT_EQ(32020, Encode(10, 2, tooSmall, pdu)) << "a 4-byte record cannot hold a user";
}

TEST_F(EmsCodecTest, LogonCarriesTheSessionAndTheBoundNotificationPort)
{
    // The record's content does not matter here: the texts checked below come from the session and
    // from waitUdpPort.
    std::vector<uint8_t> dummy{0};
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(11, 2, dummy, pdu));
    EXPECT_EQ(uint32_t(kFidLogon), pdu.Fid());
    EXPECT_EQ("alice", Text(pdu, 0, 6, 11));
    EXPECT_EQ("0123456789", Text(pdu, 0, 17, 11));
    EXPECT_EQ("1.2.3.4", Text(pdu, 0, 155, 61));
    EXPECT_EQ("19461", Text(pdu, 0, 276, 6));

    udpPort = 0;
    EXPECT_EQ(32020, Encode(11, 2, dummy, pdu)) << "no notification port: the log-on must fail";
}

TEST_F(EmsCodecTest, ServerOptionsLeaveUnsetManagersEmpty)
{
    std::vector<ServerOptionsRecord> o(1);
    std::memset(&o[0], 0, sizeof o[0]);
    // Manager 2 is left out to show that a gap in the middle stays empty and does not pull the
    // later ones forward.
    for (int k = 0; k < 5; ++k) {
        if (k == 2)
            continue;
        o[0].managers[k][0] = 10;
        o[0].managers[k][3] = uint8_t(k + 1);
        o[0].trapPorts[k] = uint16_t(162 + k);
    }
    o[0].trapSending = 1;
    o[0].profileAutoSync = 2;
    std::strcpy(o[0].community, "public");
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(3, 2, o, pdu));
    EXPECT_EQ(296u, pdu.RecordSize());
    // Each manager takes 22 bytes: the address at 186 + 22k for 16 and the port at 202 + 22k for
    // 6. Manager 4 has its port, 162 + 4 = 166, at 290, and the record ends at 296.
    EXPECT_EQ("10.0.0.2", Text(pdu, 0, 186 + 22, 16));
    EXPECT_EQ("", Text(pdu, 0, 186 + 44, 16));
    EXPECT_EQ("", Text(pdu, 0, 202 + 44, 6));
    EXPECT_EQ("10.0.0.5", Text(pdu, 0, 186 + 88, 16));
    EXPECT_EQ("166", Text(pdu, 0, 202 + 88, 6));
    EXPECT_EQ("1", Text(pdu, 0, 161, 2));
    // profileAutoSync was set to 2, which goes out as 0 and so comes back as 0 below.
    EXPECT_EQ("0", Text(pdu, 0, 146, 2)) << "only 1 is on";

    CEmsPdu reply;
    ASSERT_EQ(0, reply.Build(44, kFidQueryReply, 1, 0, 1, 1, 296));
    ASSERT_EQ(0, reply.SetData(pdu.GetRecords()));
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(reply, out));
    const auto& back = *reinterpret_cast<const ServerOptionsRecord*>(area.data());
    EXPECT_EQ(0, std::memcmp(back.managers, o[0].managers, sizeof back.managers));
    EXPECT_EQ(1u, back.trapSending);
    EXPECT_EQ(0u, back.profileAutoSync);
    EXPECT_STREQ("public", back.community);
}

TEST_F(EmsCodecTest, OperationLogQueryWithoutTimesSendsEmptyTimesAndFirstRecordOne)
{
    std::vector<OperationLogQuery> q(1);
    std::memset(&q[0], 0, sizeof q[0]);
    std::strcpy(q[0].userName, "bob");
    q[0].recordCount = 50;
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(16, 1, q, pdu, 0));
    EXPECT_EQ(73u, pdu.RecordSize());
    EXPECT_EQ("", Text(pdu, 0, 11, 20));
    EXPECT_EQ("", Text(pdu, 0, 31, 20));
    EXPECT_EQ("", Text(pdu, 0, 51, 6));
    // The client record leaves everything but the name and the count at zero, yet the first record
    // asked for is 1.
    EXPECT_EQ("1", Text(pdu, 0, 57, 8));
    EXPECT_EQ("50", Text(pdu, 0, 65, 8));
    q[0].startTime = 86400;
    ASSERT_EQ(0, Encode(16, 1, q, pdu, 7));
    EXPECT_EQ("1970-01-02 00:00:00", Text(pdu, 0, 11, 20));
    // The NE travels as text inside the record, and the header's NE id stays 0; for NE 0 the slot
    // was empty.
    EXPECT_EQ("7", Text(pdu, 0, 51, 6));
    EXPECT_EQ(0u, pdu.NeId());
}

TEST_F(EmsCodecTest, ScheduleStarsStandForEvery)
{
    std::vector<ServerBackupScheduleRecord> s(1);
    std::memset(&s[0], 0, sizeof s[0]);
    // The second value, 3, goes out after the third, 15. The fourth, 9, is no weekday and becomes
    // a star.
    s[0].schedule[0] = {1, 3, 15, 9, 0};
    s[0].schedule[2] = {5, 30, 0, 2, 0};
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(40, 2, s, pdu));
    EXPECT_EQ("1", Text(pdu, 0, 0, 2));
    EXPECT_EQ("15", Text(pdu, 0, 2, 3));
    EXPECT_EQ("3", Text(pdu, 0, 5, 3));
    EXPECT_EQ("*", Text(pdu, 0, 8, 3));
    EXPECT_EQ("0", Text(pdu, 0, 11, 2));
    // Entries are 11 bytes long, so the third starts at 22 and its hour is at 27. The 30 given
    // there is no hour and becomes a star too.
    EXPECT_EQ("*", Text(pdu, 0, 27, 3));
    EXPECT_EQ("2", Text(pdu, 0, 30, 3));

    CEmsPdu reply;
    ASSERT_EQ(0, reply.Build(52, kFidQueryReply, 1, 0, 1, 1, 33));
    ASSERT_EQ(0, reply.SetData(pdu.GetRecords()));
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(reply, out));
    const auto& back = *reinterpret_cast<const ServerBackupScheduleRecord*>(area.data());
    // A star comes back as one past the highest valid value, 7 for the weekday and 24 for the
    // hour, not as the 9 and 30 that were sent. An enabled value of 5 returns as 1.
    EXPECT_EQ(7, back.schedule[0].weekday);
    EXPECT_EQ(24, back.schedule[2].hour);
    EXPECT_EQ(1u, back.schedule[2].enabled);
    EXPECT_EQ(0u, back.schedule[1].enabled);
}

TEST_F(EmsCodecTest, TransferWithAllKindsLeavesFlagSlotsEmpty)
{
    std::vector<ProfileKindFlags> f(1, ProfileKindFlags{1, 1, 1, 1, 1, 1, 1});
    CEmsPdu pdu;
    // Only NE 7 is in the directory, and the record needs the NE's address and port.
    EXPECT_EQ(32020, Encode(50, 2, f, pdu, 8)) << "unknown NE";
    ASSERT_EQ(0, Encode(50, 2, f, pdu, 7));
    EXPECT_EQ(7u, pdu.NeId());
    EXPECT_EQ("10.0.0.7", Text(pdu, 0, 0, 16));
    EXPECT_EQ("161", Text(pdu, 0, 16, 6));
    // Compared byte by byte, because even a text "0" in these 12 bytes would be wrong when all the
    // flags are set.
    for (std::size_t off = 22; off < 34; ++off)
        EXPECT_EQ(0, pdu.GetRecord(0)[off]) << off;
}

TEST_F(EmsCodecTest, MailIsSentInTheLoggedInUsersName)
{
    std::vector<MailRecord> m(1);
    std::memset(&m[0], 0, sizeof m[0]);
    // The session's user must replace this name at offset 1011.
    std::strcpy(m[0].sender, "mallory");
    std::strcpy(m[0].addressee, "bob");
    std::strcpy(m[0].text, "hello");
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(8, 2, m, pdu));
    EXPECT_EQ("alice", Text(pdu, 0, 1011, 11));
    EXPECT_EQ("bob", Text(pdu, 0, 0, 11));
    EXPECT_EQ("", Text(pdu, 0, 1022, 16));
}

TEST_F(EmsCodecTest, ReplyKindsFollowTheFunction)
{
    struct Case {
        uint32_t cid, fid;
        int type;
        int table;
        uint32_t records;
    } cases[] = {
        {26, kFidLogoff, 4, 12, 0},
        {47, kFidCreate, 4, 5, 0},
        {47, kFidCreateReply, 4, 6, 0},
        {32, kFidSendReply, 4, 8, 0},
        {50, kFidUpload, 4, 50, 0},
    };
    // The PDUs below carry NE 3 in their header, and a reply tied to an NE that the directory does
    // not know can be refused.
    dir.AddNe(3, 2, 10, 0, 0, 3);
    for (const Case& c : cases) {
        CEmsPdu pdu;
        ASSERT_EQ(0, pdu.Build(c.cid, c.fid, 12, 3, 0, 0, 0));
        EmsReplyOut out;
        EXPECT_EQ(0, Decode(pdu, out)) << c.cid << "/" << c.fid;
        // The class alone does not settle the table: class 47 gives table 5 for kFidCreate and 6
        // for kFidCreateReply.
        EXPECT_EQ(c.type, out.type);
        EXPECT_EQ(c.table, out.tableCode);
        EXPECT_EQ(c.records, out.recordCount);
        EXPECT_EQ(12u, out.invokeId);
    }
}

TEST_F(EmsCodecTest, ErrorReplyBecomesTheServersText)
{
    CEmsPdu pdu;
    BuildReply(pdu, 26, kFidError, 0, 32, {{{0, "0123456789"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(6, out.type);
    EXPECT_EQ(0, out.tableCode);
    EXPECT_EQ(1u, out.recordCount);
    // Ten letters and the NUL, not the 32 bytes of the record on the wire.
    EXPECT_EQ(11u, out.recordSize);
    EXPECT_STREQ("0123456789", reinterpret_cast<const char*>(area.data()));

    // A text filling its whole record without a NUL stays within the record
    // and within a small records area.
    CEmsPdu full;
    BuildReply(full, 26, kFidError, 0, 8, {{{0, "ABCDEFGH"}}});
    // An area of 5 bytes leaves room for four letters and the NUL.
    ASSERT_EQ(0, Decode(full, out, 5));
    EXPECT_STREQ("ABCD", reinterpret_cast<const char*>(area.data()));
}

TEST_F(EmsCodecTest, UndecodablePdusGiveTableZero)
{
    struct Case {
        const char* what;
        uint32_t cid, fid, ne, unit, count;
    } cases[] = {
        {"unknown class", 43, 3, 0, 0, 0},
        {"unknown function of a known class", 26, 9, 0, 0, 0},
        {"text records shorter than the layout", 26, 3, 0, 100, 1},
        {"one-record class without its record", 44, 3, 0, 0, 0},
        {"NE-scoped reply for an unknown NE", 50, kFidVerify, 99, 16, 1},
    };
    for (const Case& c : cases) {
        CEmsPdu pdu;
        // Build accepts each of these, so the refusal below comes from the decoder.
        ASSERT_EQ(0, pdu.Build(c.cid, c.fid, 1, c.ne, c.count, c.count, c.unit));
        EmsReplyOut out;
        EXPECT_EQ(32020, Decode(pdu, out)) << c.what;
        EXPECT_EQ(0, out.tableCode) << c.what;
    }
}

TEST_F(EmsCodecTest, PeerCountsAreCheckedAgainstTheBytesAndTheArea)
{
    CEmsPdu pdu;
    ASSERT_EQ(0, pdu.Build(26, kFidQueryReply, 1, 0, 4, 4, 282));
    EmsReplyOut out;
    // Four users need 4 * 216 = 864 bytes and the area has 648. The size of the client record
    // counts here, not the 282 bytes on the wire.
    EXPECT_EQ(32020, Decode(pdu, out, 3 * 216)) << "four users do not fit a three-user area";
    EXPECT_EQ(0, Decode(pdu, out, 4 * 216));

    std::vector<uint8_t> bytes(pdu.Buffer(), pdu.Buffer() + pdu.Size());
    // The count is patched in a copy of the bytes, which still hold four records. The area of 1 <<
    // 20 bytes would take five, so only the check against the PDU's size can refuse it.
    WritePduField(bytes.data(), kPduRealCount, 5);   // one record more than sent
    area.assign(1 << 20, 0);
    out.records = area.data();
    out.capacity = area.size();
    EXPECT_EQ(32020, DecodeEmsPdu(ctx, bytes.data(), uint32_t(bytes.size()), nullptr, out));
}

TEST_F(EmsCodecTest, TotalCountIsThePdusEvenWhenFewerRecordsAreKept)
{
    CEmsPdu pdu;
    // Class 44 keeps one record, so the second is left out while the total stays the 99 that
    // BuildReply put in the header.
    BuildReply(pdu, 44, kFidQueryReply, 0, 296, {{{0, "5"}}, {{0, "6"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(1u, out.recordCount);
    EXPECT_EQ(99u, out.totalCount);
}

TEST_F(EmsCodecTest, SubscriptionTextsMapBothWays)
{
    std::vector<uint32_t> on{1}, off{7};
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(334, 2, on, pdu));
    EXPECT_EQ("1", Text(pdu, 0, 0, 2));
    // 7 is sent as "0", just as off would be.
    ASSERT_EQ(0, Encode(334, 2, off, pdu));
    EXPECT_EQ("0", Text(pdu, 0, 0, 2));
    CEmsPdu reply;
    BuildReply(reply, 25, kFidTrap, 0, 2, {{{0, "0"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(reply, out));
    // Off comes back as 2 on the client side, not as 0.
    EXPECT_EQ(2u, *reinterpret_cast<uint32_t*>(area.data()));
}

TEST(EmsCatalogue, EveryCaseAppearsOnceAndFitsThePdu)
{
    // The sets span the families, so a case served by two families is caught as well.
    std::set<uint32_t> requests, replies;
    // The list of families ends with a null pointer.
    for (const EmsRecordFamily* const* f = kEmsFamilies; *f != nullptr; ++f) {
        for (std::size_t i = 0; i < (*f)->requestCount; ++i) {
            const EmsRequestCase& c = (*f)->requests[i];
            // The table code sits above the type byte, so table 10 with type 2 gives 10 * 256 + 2
            // = 2562 and no other pair the same key.
            EXPECT_TRUE(requests.insert(uint32_t(c.tableCode) << 8 | c.msgType).second)
                << "request " << c.tableCode << "/" << int(c.msgType) << " in " << (*f)->name;
            EXPECT_TRUE(c.msgType == 1 || c.msgType == 2);
            // A unit size of 0 has to go with None and with nothing else, in both directions.
            EXPECT_EQ(c.records == EmsRecords::None, c.unitSize == 0) << c.tableCode;
            EXPECT_NE(nullptr, EmsCidName(c.cid)) << c.cid;
            EXPECT_NE(nullptr, EmsFidName(c.fid)) << c.fid;
        }
        for (std::size_t i = 0; i < (*f)->replyCount; ++i) {
            const EmsReplyCase& c = (*f)->replies[i];
            EXPECT_TRUE(replies.insert(uint32_t(c.cid) << 16 | c.fid).second)
                << "reply " << c.cid << "/" << c.fid << " in " << (*f)->name;
            // Table 0 marks error replies and PDUs that could not be decoded, so a reply case must
            // not use it.
            EXPECT_NE(0, c.tableCode);
            EXPECT_NE(uint16_t(kFidError), c.fid) << "ERROR is decoded by the frame";
        }
    }
}

} // namespace
