/*
 * Feeds hand-made binding lists to TranslateSnmpReply and checks the records it writes into the
 * reply area. The translator has no table code to go by: it picks the form from the names and the
 * order of the bindings, and that form sets the reply's type, table code and record layout. Fields
 * are read back at fixed byte offsets, so these tests pin the record layout as well as the values.
 * Result 32020 stands for bindings that cannot be turned into a record. Several translations into
 * one reply add up, which is why many cases start with a fresh OwnedMsg.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "comm/codecs/AlarmRecords.h"
#include "comm/codecs/CommandRecords.h"
#include "comm/codecs/NeSystemRecords.h"
#include "snmp/SnmpReplyForms.h"
#include "tests/snmp/SnmpNetDrvFixture.h"

namespace ovram::snmp::drv {
namespace {

using test::FakeHost;
using test::Int;
using test::ObjId;
using test::Oid;
using test::OwnedMsg;
using test::Str;

// Alarm row bindings of one entity in the given column order.
BindingList AlarmRow(uint32_t entity, std::initializer_list<int> cols, uint32_t bits = 4, uint32_t severity = 2,
                     uint32_t occur = 1000000)
{
    BindingList l;
    for (int c : cols) {
        // The column comes before the entity in the name, as in ent.2.12.1.3.1.1.4.10312 for the
        // alarm bits of entity 10312.
        const std::string n = "ent.2.12.1.3.1.1." + std::to_string(c) + "." + std::to_string(entity);
        switch (c) {
        case 1: l.push_back(Int(n, entity)); break;
        case 2: l.push_back(Int(n, 71)); break;
        case 3: l.push_back(Int(n, 70)); break;
        case 4: l.push_back(Int(n, bits)); break;
        case 5: l.push_back(Int(n, occur, kTypeTimeTicks)); break;
        case 6: l.push_back(Int(n, severity)); break;
        }
    }
    return l;
}

// Shared setup: a translation environment with a fixed receive time and a 4096-byte capacity, plus
// one request and one reply. Translate() writes into the shared reply, so two calls in one test
// accumulate records there; Field() and Text() read that same reply.
class SnmpDrvReply : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock test expects an exact number of seconds from a date text, which would shift
        // with the time zone of the machine.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    FakeHost host;
    TranslateEnv env{&host, test::Ip("127.0.0.1"), 161, 4096, 1700000000};
    OwnedMsg request = OwnedMsg::Request(1, 0, std::vector<uint8_t>(4));
    OwnedMsg reply = OwnedMsg::Reply();

    int Translate(const BindingList& l, int32_t status = 0) { return TranslateSnmpReply(env, l, &request.msg, &reply.msg, status, 0); }
    template <typename T>
    T Field(size_t off, uint32_t record = 0)
    {
        // Copied instead of read through a cast pointer, because a field may sit at an offset that
        // is not aligned for T.
        T v;
        std::memcpy(&v, reply.area.data() + record * reply.msg.recordSize + off, sizeof v);
        return v;
    }
    std::string Text(size_t off, uint32_t record = 0)
    {
        // Reads up to the first zero byte, so it works only on fields that the translator ends
        // with one.
        return reinterpret_cast<const char*>(reply.area.data() + record * reply.msg.recordSize + off);
    }
};

TEST_F(SnmpDrvReply, AlarmColumnOrderChoosesTheForm)
{
    // The same columns mean different things in a different order: 3 before 2 is a poll row, 4
    // before 3 a synchronisation row, and a leading column 1 the form of a trap.
    struct { std::initializer_list<int> cols; uint8_t type; uint16_t table; } cases[] = {
        {{2, 3, 4, 5, 6}, 1, 325},
        {{3, 2, 4, 5, 6}, 5, 325},
        {{2, 4, 3, 5, 6}, 2, 332},
        {{1, 2, 3, 4, 5, 6}, 3, 330},
    };
    for (auto& c : cases) {
        // A fresh reply is needed for each case, since a reply that already holds records of one
        // table refuses rows of another.
        OwnedMsg r = OwnedMsg::Reply();
        ASSERT_EQ(TranslateSnmpReply(env, AlarmRow(10312, c.cols), &request.msg, &r.msg, 0, 0), 0);
        EXPECT_EQ(r.msg.type, c.type);
        EXPECT_EQ(r.msg.tableCode, c.table);
        EXPECT_EQ(r.msg.recordSize, 60u);
        EXPECT_EQ(r.msg.neId, 1u);
    }
    EXPECT_EQ(Translate(AlarmRow(10312, {2, 3, 4, 6, 5})), 32020) << "no form has this order";
}

TEST_F(SnmpDrvReply, AlarmRecordCarriesTheRowAndTheCategory)
{
    // With the port-disabled bit set to 3, the row's bits 1 << 3 = 8 consist of that bit alone,
    // which gives category 1 at offset 56.
    host.disabledBit = 3;
    ASSERT_EQ(Translate(AlarmRow(10312, {3, 2, 4, 5, 6}, 1u << 3, 2, 5000)), 0);
    EXPECT_EQ(Field<uint32_t>(0), 10312u);
    EXPECT_EQ(Field<uint32_t>(4), 8u);
    EXPECT_EQ(Field<int32_t>(8), 2);
    EXPECT_EQ(Field<int32_t>(12), 2) << "not service-affecting";
    EXPECT_EQ(Field<int32_t>(16), 70);
    EXPECT_EQ(Field<int32_t>(20), 71);
    EXPECT_EQ(Field<uint32_t>(32), 5000u);
    // The receive time comes from the environment, not from the bindings; the NE's own time ticks
    // go to offset 32.
    EXPECT_EQ(Field<uint32_t>(36), 1700000000u);
    EXPECT_EQ(Field<int32_t>(56), 1) << "only the port-disabled bit";

    // Bits 9 (3 and 0 together) give 2, because something besides the disabled bit is set. Bit 5
    // gives 2 on entity 10312 but 1 on 10300 and on 1, so the category depends on the entity as
    // well as on the bits.
    struct { uint32_t entity, bits; int32_t category; } cats[] = {
        {10312, (1u << 3) | 1u, 2}, {10312, 1u << 5, 2}, {10300, 1u << 5, 1}, {1, 1u << 5, 1},
    };
    for (auto& c : cats) {
        OwnedMsg r = OwnedMsg::Reply();
        ASSERT_EQ(TranslateSnmpReply(env, AlarmRow(c.entity, {2, 3, 4, 5, 6}, c.bits), &request.msg, &r.msg, 0, 0), 0);
        int32_t cat;
        std::memcpy(&cat, r.area.data() + 56, 4);
        EXPECT_EQ(cat, c.category) << c.entity << " bits " << c.bits;
    }
}

TEST_F(SnmpDrvReply, OccurTimeThatIsNotPositiveBecomesOne)
{
    // 0x80000001 is negative when taken as a signed 32-bit number, so it is replaced by 1 just as
    // 0 is.
    for (uint32_t occur : {0u, 0x80000001u}) {
        OwnedMsg r = OwnedMsg::Reply();
        ASSERT_EQ(TranslateSnmpReply(env, AlarmRow(10312, {2, 3, 4, 5, 6}, 4, 2, occur), &request.msg, &r.msg, 0, 0), 0);
        uint32_t v;
        std::memcpy(&v, r.area.data() + 32, 4);
        EXPECT_EQ(v, 1u) << occur;
    }
}

TEST_F(SnmpDrvReply, PollRowsAccumulateButNotIntoAnotherTable)
{
    ASSERT_EQ(Translate(AlarmRow(10312, {3, 2, 4, 5, 6})), 0);
    ASSERT_EQ(Translate(AlarmRow(10313, {3, 2, 4, 5, 6})), 0);
    EXPECT_EQ(reply.msg.recordCount, 2u);
    EXPECT_EQ(Field<uint32_t>(0, 1), 10313u);

    OwnedMsg other = OwnedMsg::Reply();
    // Gives the reply a record of table 330 first. The poll row belongs to table 325, so it must
    // be refused and the existing table code and count left alone.
    InitMsg(&other.msg, 3, 330, 60, other.area.data(), 1);
    AddRecord(&other.msg);
    EXPECT_EQ(TranslateSnmpReply(env, AlarmRow(10312, {3, 2, 4, 5, 6}), &request.msg, &other.msg, 0, 0), 32020);
    EXPECT_EQ(other.msg.tableCode, 330);
    EXPECT_EQ(other.msg.recordCount, 1u);
}

TEST_F(SnmpDrvReply, TrapShapes)
{
    const Binding up = Int("mib-2.1.3.0", 5, kTypeTimeTicks);
    const Binding trapOid = ObjId("1.3.6.1.6.3.1.1.4.1.0", "ent.3.1");
    Binding source = Int("ent.2.1.26.1.1.5", 1);
    // The source binding is recognised by a name of 41 sub-identifiers whose unused tail is zero;
    // resize() fills that tail.
    source.name.resize(41, 0);
    const BindingList six = AlarmRow(10312, {1, 2, 3, 4, 5, 6});
    auto with = [&](std::initializer_list<Binding> head, BindingList tail) {
        BindingList l(head);
        l.insert(l.end(), tail.begin(), tail.end());
        return l;
    };
    // Same length as the good source, but with one non-zero sub-identifier in the padding, which
    // is enough for the whole list to be refused.
    Binding badSource = source;
    badSource.name[20] = 1;
    // The six alarm columns may come bare, after uptime and trap OID, after the source, or after
    // all three. All four shapes must end as the same type 3 record of table 330.
    struct { const char* what; BindingList list; int rc; } cases[] = {
        {"A", six, 0},
        {"B", with({up, trapOid}, six), 0},
        {"C", with({source}, six), 0},
        {"D", with({source, up, trapOid}, six), 0},
        {"B with five columns", with({up, trapOid}, AlarmRow(10312, {1, 2, 3, 4, 5})), 32020},
        {"source with a non-zero tail", with({badSource}, six), 32020},
    };
    for (auto& c : cases) {
        OwnedMsg r = OwnedMsg::Reply();
        EXPECT_EQ(TranslateSnmpReply(env, c.list, &request.msg, &r.msg, 0, 0), c.rc) << c.what;
        if (c.rc == 0) {
            EXPECT_EQ(r.msg.type, 3) << c.what;
            EXPECT_EQ(r.msg.tableCode, 330) << c.what;
        }
    }
}

TEST_F(SnmpDrvReply, PingAnswerIsOneZeroByteOfTableSix)
{
    // Puts a non-zero byte in place first, so that the zero checked below must have been written
    // by the translator.
    reply.area[0] = 0x55;
    ASSERT_EQ(Translate({Int("mib-2.1.3.0", 12345, kTypeTimeTicks)}), 0);
    EXPECT_EQ(reply.msg.tableCode, 6);
    EXPECT_EQ(reply.msg.type, 2);
    EXPECT_EQ(reply.msg.recordSize, 1u);
    EXPECT_EQ(reply.area[0], 0);
}

TEST_F(SnmpDrvReply, UnknownNeFailsWhateverTheBindings)
{
    // The NE is looked up by address and port. The host knows it at 1161 while the session still
    // says 161, so even a plain uptime answer fails until both ports agree.
    host.port = 1161;
    EXPECT_EQ(Translate({Int("mib-2.1.3.0", 1, kTypeTimeTicks)}), 32020);
    env.nePort = 1161;
    EXPECT_EQ(Translate({Int("mib-2.1.3.0", 1, kTypeTimeTicks)}), 0) << "found at the session's port";
}

TEST_F(SnmpDrvReply, IdentityTakesTheModelFromSysObjectId)
{
    ASSERT_EQ(Translate({ObjId("mib-2.1.2.0", "ent.300.7")}), 0);
    EXPECT_EQ(reply.msg.tableCode, 30);
    // The object ID ent.300.7 maps to model 4. The ID has to match in full: another last number, a
    // longer ID or a value of another type is refused.
    EXPECT_EQ(Field<uint32_t>(68), 4u);
    EXPECT_EQ(Text(8), "127.0.0.1");
    struct { const char* what; Binding b; } bad[] = {
        {"ent.300.8", ObjId("mib-2.1.2.0", "ent.300.8")},
        {"ent.300.6.1", ObjId("mib-2.1.2.0", "ent.300.6.1")},
        {"not an OID", Int("mib-2.1.2.0", 6)},
    };
    for (auto& c : bad) {
        OwnedMsg r = OwnedMsg::Reply();
        EXPECT_EQ(TranslateSnmpReply(env, {c.b}, &request.msg, &r.msg, 0, 0), 32020) << c.what;
        // A refused identity must not leave a half-filled record counted in the reply.
        EXPECT_EQ(r.msg.recordCount, 0u) << c.what;
    }
}

TEST_F(SnmpDrvReply, SystemGroupQuery)
{
    // The form is matched on all fifteen bindings: seven of the system group, four plus three of
    // the NE's own addresses, and one last integer.
    BindingList l = {Str("mib-2.1.1.0", "DSLAM"), ObjId("mib-2.1.2.0", "1.3.6.1.4.1.32473.1300.300.7"),
                     Int("mib-2.1.3.0", 650, kTypeTimeTicks), Str("mib-2.1.4.0", "ops"), Str("mib-2.1.5.0", "ne-1"),
                     Str("mib-2.1.6.0", "lab"), Int("mib-2.1.7.0", 72)};
    for (int o = 1; o <= 4; ++o)
        l.push_back(o == 3 ? Str("ent.2.1.1.1.3.0", "\x00\x11\x22\x33\x44\x55") : Str("ent.2.1.1.1." + std::to_string(o) + ".0", std::string("\x0a\x00\x00\x01", 4), kTypeIpAddress));
    // Index 9 is the third of the four, after the seven system bindings. Its bytes are set here
    // because a text literal that begins with a zero byte converts to an empty string.
    l[9].value.bytes = {0, 0x11, 0x22, 0x33, 0x44, 0x55};
    for (int o = 1; o <= 3; ++o)
        l.push_back(Str("ent.2.1.1.2." + std::to_string(o) + ".0", "\xc0\xa8\x01\x02", kTypeIpAddress));
    l.push_back(Int("ent.2.1.16.1.0", 100));
    ASSERT_EQ(l.size(), 15u);
    ASSERT_EQ(Translate(l), 0);
    EXPECT_EQ(reply.msg.tableCode, 303);
    EXPECT_EQ(Text(0), "DSLAM");
    EXPECT_EQ(Text(256), ".1.3.6.1.4.1.32473.1300.300.7");
    // Time ticks are hundredths of a second, so 650 becomes 6 whole seconds, with the remainder
    // dropped.
    EXPECT_EQ(Field<uint32_t>(512), 6u) << "650 ticks";
    EXPECT_EQ(Field<uint8_t>(516), 72);
    // The second byte of the hardware address. The first one is 0 and would look the same if
    // nothing had been written.
    EXPECT_EQ(Field<uint8_t>(518), 0x11);
    EXPECT_EQ(Text(785), "ne-1");
    EXPECT_EQ(Field<uint8_t>(1297), 10);
    EXPECT_EQ(Field<uint16_t>(1306), 100);
    EXPECT_EQ(Field<uint8_t>(1308), 192);
}

TEST_F(SnmpDrvReply, ClockQueryAndModifyEcho)
{
    ASSERT_EQ(Translate({Str("ent.2.1.2.1.0", "2005-06-07 08:09:10"), Int("ent.2.1.2.2.0", 8),
                         Int("mib-2.1.3.0", 650, kTypeTimeTicks)}), 0);
    EXPECT_EQ(reply.msg.tableCode, 300);
    EXPECT_EQ(Field<uint32_t>(0), 6u);
    // The date is taken as it stands: 2005-06-07 08:09:10 in UTC is 1118131750. The zone value 8
    // is stored beside it and does not shift the time.
    EXPECT_EQ(Field<uint32_t>(4), 1118131750u);
    EXPECT_EQ(Field<uint16_t>(8), 8);

    OwnedMsg echo = OwnedMsg::Reply();
    // Zone first, time second and no uptime is the echo of a modify, which gives type 1 instead of
    // a query answer. A text that is no date still succeeds and leaves the time at 0.
    ASSERT_EQ(TranslateSnmpReply(env, {Int("ent.2.1.2.2.0", 8), Str("ent.2.1.2.1.0", "garbage")}, &request.msg,
                                 &echo.msg, 0, 0), 0);
    EXPECT_EQ(echo.msg.type, 1);
    // Starts at 1 so that the zeros expected below have to come from the reply area.
    uint32_t up = 1, t = 1;
    std::memcpy(&up, echo.area.data(), 4);
    std::memcpy(&t, echo.area.data() + 4, 4);
    EXPECT_EQ(up, 0u);
    EXPECT_EQ(t, 0u) << "not a date";
}

TEST_F(SnmpDrvReply, SingleValueForms)
{
    struct Case { const char* what; BindingList list; uint16_t table; size_t off; uint32_t expect; };
    // Many of these values change on the way. SNMP versions 1 and 2 are stored as 0 and 1, and the
    // filter's "on" value 2 becomes 1. Alarm number 33 sets bit 33 - 32 = 1 of its word, which is
    // the value 2. Port 312 answers as entity 10000 + 312 = 10312.
    Case cases[] = {
        {"boot partition, column 1 alone", {Int("ent.2.1.16.2.1.0", 2)}, 310, 0, 0},
        {"boot partition, column 1 alone at +4", {Int("ent.2.1.16.2.1.0", 2)}, 310, 4, 2},
        {"manager v1", {Int("ent.2.1.6.1.1.2.10.0.0.1", 0), Int("ent.2.1.6.1.1.3.10.0.0.1", 1), Int("ent.2.1.6.1.1.4.10.0.0.1", 1)}, 304, 28, 0},
        {"manager v2c", {Int("ent.2.1.6.1.1.2.10.0.0.1", 0), Int("ent.2.1.6.1.1.3.10.0.0.1", 2), Int("ent.2.1.6.1.1.4.10.0.0.1", 1)}, 304, 28, 1},
        {"packet filter on", {Int("ent.2.1.25.1.0", 2), Int("ent.2.1.25.1.0", 2)}, 321, 0, 1},
        {"alarm log bit of number 33",
         {Int("ent.2.12.1.4.2.1.2.5", 10312), Int("ent.2.12.1.4.2.1.3.5", 1), Int("ent.2.12.1.4.2.1.4.5", 1),
          Int("ent.2.12.1.4.2.1.5.5", 33), Int("ent.2.12.1.4.2.1.6.5", 9), Int("ent.2.12.1.4.2.1.7.5", 2)}, 328, 16, 2},
        {"port reset answers the port's entity", {Int("ent.2.1.12.1.1.1.312", 312)}, 342, 0, 10312},
        {"erase comes out as write to flash", {Int("ent.2.1.10.0", 2)}, 343, 0, 0},
        {"community delete keeps the echoed state", {Int("ent.2.1.7.1.1.3.97", 6)}, 309, 28, 6},
    };
    for (auto& c : cases) {
        OwnedMsg r = OwnedMsg::Reply();
        ASSERT_EQ(TranslateSnmpReply(env, c.list, &request.msg, &r.msg, 0, 0), 0) << c.what;
        EXPECT_EQ(r.msg.tableCode, c.table) << c.what;
        uint32_t v = 0;
        // Some records end less than four bytes after the checked offset, so only the bytes up to
        // recordSize are copied; v starts at 0 and keeps its upper bytes clear.
        std::memcpy(&v, r.area.data() + c.off, r.msg.recordSize >= c.off + 4 ? 4 : r.msg.recordSize - c.off);
        EXPECT_EQ(v, c.expect) << c.what;
    }
}

TEST_F(SnmpDrvReply, TextIndexesAndValuesStayInsideTheirFields)
{
    const std::string name20(20, 'c');
    std::string idx;
    // Turns the text into an index with one sub-identifier per character and no length in front,
    // so "cc" would be ".99.99".
    for (char ch : name20) idx += "." + std::to_string(static_cast<unsigned char>(ch));
    ASSERT_EQ(Translate({Int("ent.2.1.7.1.1.2" + idx, 2), Int("ent.2.1.7.1.1.3" + idx, 1)}), 0);
    EXPECT_EQ(Text(0), name20);
    // Twenty characters fill the 21-byte field to its limit, and the last byte must stay zero to
    // end the text.
    EXPECT_EQ(Field<uint8_t>(20), 0);
    EXPECT_EQ(Field<uint32_t>(24), 2u);

    OwnedMsg r = OwnedMsg::Reply();
    const std::string longText(40, 'x');
    ASSERT_EQ(TranslateSnmpReply(env, {Str("ent.2.1.6.1.1.2.10.0.0.1", longText), Int("ent.2.1.6.1.1.3.10.0.0.1", 1),
                                       Int("ent.2.1.6.1.1.4.10.0.0.1", 1)}, &request.msg, &r.msg, 0, 0), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.area.data() + 4)), std::string(20, 'x'));
    // The field starts at 4 and takes 21 bytes, 4 to 24, so byte 25 is the first one that an
    // overlong value would spoil.
    EXPECT_EQ(r.area[25], 0) << "nothing past the 21-byte field";

    OwnedMsg f = OwnedMsg::Reply();
    // The index reads 1, then 97 ('a'), 300 and 98 ('b'). A sub-identifier above 255 cannot be a
    // character, so the text stops there and the later 98 is not picked up.
    ASSERT_EQ(TranslateSnmpReply(env, {Int("ent.2.1.16.6.2.1.3.1.97.300.98", 1), Str("ent.2.1.16.6.2.1.4.1.97.300.98", "f"),
                                       Int("ent.2.1.16.6.2.1.5.1.97.300.98", 1)}, &request.msg, &f.msg, 0, 0), 0);
    EXPECT_EQ(f.msg.tableCode, 361);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(f.area.data() + 2)), "a") << "cut before sub-id 300";
}

TEST_F(SnmpDrvReply, BoardRows)
{
    // The board types come from the host's tables, not from the bindings, so they must be set for
    // the entity before the row is translated.
    host.detected[10300] = 33;
    host.provisioned[10300] = 34;
    auto row = [](uint32_t state, const std::string& hw) {
        BindingList l;
        // The matched form has exactly these columns in this order; the gaps in the numbering are
        // part of it.
        for (int c : {3, 4, 6, 7, 8, 10, 11, 12, 13, 15, 18, 19}) {
            const std::string n = "ent.2.1.11.1." + std::to_string(c) + ".10300";
            if (c == 3) l.push_back(Str(n, hw));
            else if (c == 4 || c == 8) l.push_back(Str(n, "v1"));
            else l.push_back(Int(n, c == 10 ? state : 1));
        }
        return l;
    };
    // The literal is split because a, b and c are hex digits and would otherwise be read as part
    // of the \xff escape.
    ASSERT_EQ(Translate(row(1, "\xff" "abc")), 0);
    EXPECT_EQ(Field<uint32_t>(0), 10300u);
    EXPECT_EQ(Field<uint32_t>(4), 33u);
    EXPECT_EQ(Field<uint32_t>(8), 34u);
    EXPECT_EQ(Text(12), "v1");
    EXPECT_EQ(Text(33), "") << "0xFF first byte";
    EXPECT_EQ(Field<uint32_t>(116), 1u);

    OwnedMsg r = OwnedMsg::Reply();
    // State 3 in column 10 means an empty slot. The row still succeeds, but its texts and the
    // field at 116 stay empty even though the bindings carry values for them.
    ASSERT_EQ(TranslateSnmpReply(env, row(3, "hw"), &request.msg, &r.msg, 0, 0), 0);
    EXPECT_EQ(r.area[12], 0);
    EXPECT_EQ(r.area[33], 0);
    EXPECT_EQ(r.area[54], 0);
    EXPECT_EQ(r.area[116], 0) << "empty slot keeps identity fields empty";
}

TEST_F(SnmpDrvReply, OamLoopback)
{
    auto l = [](uint32_t mode) {
        return BindingList{Int("ent.2.1.15.1.1.0", 312), Int("ent.2.1.15.1.2.0", 8), Int("ent.2.1.15.1.3.0", 35),
                           Int("ent.2.1.15.1.4.0", mode)};
    };
    // Port 312 comes back as entity 10312, and mode 2 is stored as 1 at offset 8 with 0 at offset
    // 12.
    ASSERT_EQ(Translate(l(2)), 0);
    EXPECT_EQ(reply.msg.tableCode, 344);
    EXPECT_EQ(Field<uint32_t>(0), 10312u);
    EXPECT_EQ(Field<uint8_t>(4), 8);
    EXPECT_EQ(Field<uint16_t>(6), 35);
    EXPECT_EQ(Field<uint32_t>(8), 1u);
    EXPECT_EQ(Field<uint32_t>(12), 0u);

    OwnedMsg e = OwnedMsg::Reply();
    // With a non-zero error status the area holds a fixed message instead of the record. The type
    // becomes 6, but the table code still names the loopback test, so the caller can tell what
    // failed.
    ASSERT_EQ(TranslateSnmpReply(env, l(1), &request.msg, &e.msg, 5, 1), 0);
    EXPECT_EQ(e.msg.type, 6);
    EXPECT_EQ(e.msg.tableCode, 344);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(e.area.data())), "ATM F5 OAM-Loopback Test failed");
}

TEST_F(SnmpDrvReply, IntegerReadOfANonIntegerStoresTheParseCode)
{
    // The call returns 0 although the value could not be read; the parse code 32020 ends up in the
    // field itself, where a caller would see it as data.
    ASSERT_EQ(Translate({Str("ent.2.1.16.7.0", "x")}), 0);
    EXPECT_EQ(Field<uint32_t>(0), 32020u);
}

TEST_F(SnmpDrvReply, ARecordThatDoesNotFitIsNotWritten)
{
    // Room for one 60-byte record and half of another, so the second row cannot fit.
    env.capacity = 60 + 30;
    ASSERT_EQ(Translate(AlarmRow(10312, {3, 2, 4, 5, 6})), 0);
    // Marks the first byte after record one. It must survive, which shows that the size is checked
    // before anything is written.
    reply.area[60] = 0x5A;
    EXPECT_EQ(Translate(AlarmRow(10313, {3, 2, 4, 5, 6})), kNetDrvNoMemory);
    EXPECT_EQ(reply.msg.recordCount, 1u);
    EXPECT_EQ(reply.area[60], 0x5A);
}

} // namespace
} // namespace ovram::snmp::drv
