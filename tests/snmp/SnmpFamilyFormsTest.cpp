// Reply translation of the xDSL, bridging, multicast and trunk tables: values
// cut to their fields, echoes told apart, two-record replies, interval ends,
// and the multi-step deletion's reading of rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snmp/SnmpProfileDelete.h"
#include "snmp/SnmpReplyForms.h"
#include "tests/snmp/SnmpFamilyHost.h"

namespace ovram::snmp::drv {
namespace {

using test::Int;
using test::Octets;
using test::Oid;
using test::OwnedMsg;
using test::Rq;
using test::Str;

// Spells a text as the tail of an OID, one sub-identifier per byte: "abc" becomes .97.98.99, with
// no length in front.
std::string Name(const std::string& s)
{
    std::string out;
    // The byte is taken as unsigned so that values above 127 give 128 to 255 and not a negative
    // number, which no OID can hold.
    for (unsigned char c : s)
        out += "." + std::to_string(c);
    return out;
}

class SnmpFamilyForms : public ::testing::Test {
protected:
    // Runs one translation and returns its code, 0 on success. The defaults describe a query (type
    // 1) for table 0, so a table code in the reply was found from the bindings. The request is
    // rebuilt on each call but the reply is not: a test that translates again after a success
    // assigns a fresh OwnedMsg::Reply(), or bytes of the earlier record could satisfy its checks.
    int Translate(const BindingList& list, uint8_t requestType = 1, uint16_t requestTable = 0,
                  const Rq& record = Rq(4))
    {
        request = OwnedMsg::Request(requestType, requestTable, record.Get());
        // The time is handed in rather than read from a clock, which lets a test compute the
        // interval ends it expects.
        TranslateEnv env{&host, host.address, host.port, reply.area.size(), now};
        return TranslateSnmpReply(env, list, &request.msg, &reply.msg, 0, 0);
    }
    template <typename T>
    T At(uint32_t record, size_t off)
    {
        T v;
        // A field's offset need not suit the alignment of T, so the bytes are copied instead of
        // read through a cast pointer.
        std::memcpy(&v, reply.Record(record) + off, sizeof v);
        return v;
    }
    // Reads up to the first NUL and so suits terminated fields only. The vendor id fills its field
    // to the last byte and is compared by length instead.
    std::string Text(uint32_t record, size_t off) { return reinterpret_cast<const char*>(reply.Record(record) + off); }

    test::FamilyHost host;
    OwnedMsg request = OwnedMsg::Request(1, 0, {0});
    OwnedMsg reply = OwnedMsg::Reply();
    int64_t now = 0;
};

TEST_F(SnmpFamilyForms, ValuesLongerThanTheirFieldAreCutAtTheField)
{
    // Rate status: a 20-byte vendor id fills +32..+43 and leaves the next field alone.
    BindingList rate;
    const std::string phys = "mib-2.10.94.1.1.2.1.", atur = "mib-2.10.94.1.1.3.1.";
    // Without the cut the last 8 of the 20 bytes would run over +44 to +51 and replace the value
    // checked there.
    rate.push_back(Octets(phys + "2.101", std::vector<uint8_t>(20, 'V')));
    for (int c : {4, 5, 7, 8})
        rate.push_back(Int(phys + std::to_string(c) + ".101", 1));
    for (int c : {4, 5, 7, 8})
        rate.push_back(Int(atur + std::to_string(c) + ".101", 1));
    for (int t : {4, 5})
        for (int c = 1; c <= 4; ++c)
            rate.push_back(Int("mib-2.10.94.1.1." + std::to_string(t) + ".1." + std::to_string(c) + ".101", 1));
    // Column 5 fills +44, right behind the vendor id. Its 0x1234 differs both from the 1 of the
    // other columns and from the letter V.
    for (int c : {1, 2, 3, 5, 6})
        rate.push_back(Int("ent.2.2.1.16.1." + std::to_string(c) + ".101", c == 5 ? 0x1234 : 1));
    ASSERT_EQ(Translate(rate), 0);
    EXPECT_EQ(reply.msg.tableCode, 661);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.Record(0) + 32), 12), std::string(12, 'V'));
    EXPECT_EQ(At<uint16_t>(0, 44), 0x1234);

    struct Case {
        const char* what;
        BindingList list;
        uint16_t table;
        size_t off;        // where the field starts
        size_t width;      // its bytes
        uint8_t fill;      // what the long value holds
        // The remote-id case gives +0 here, the port number, so it checks that the start of the
        // record is intact.
        size_t nextOff;    // the field behind it keeps its own value
        uint32_t next;
    };
    // In the first case 200 bytes arrive and 86 are kept at +2 to +87. The 16-bit field at +88
    // holds 8 * 200 - 8 = 1592, so it follows the length received and not the 86 bytes kept.
    const Case cases[] = {
        {"VLAN member ports: 86 bytes", {Octets("mib-2.17.7.1.4.3.1.2.100", std::vector<uint8_t>(200, 0xFF))}, 481,
         2, 86, 0xFF, 88, uint16_t(8 * 200 - 8)},
        {"service-profile channel map: 100 bytes",
         {Octets("ent.2.5.3.2.1.2" + Name("gold"), std::vector<uint8_t>(150, 0xAA)),
          Int("ent.2.5.3.2.1.3" + Name("gold"), 1), Int("ent.2.5.3.2.1.3" + Name("gold"), 1),
          Int("ent.2.5.3.2.1.3" + Name("gold"), 1)},
         450, 33, 100, 0xAA, 136, 1},
        {"agent remote id: 80 characters and a NUL",
         {Str("ent.2.7.4.1.1.101", "c"), Str("ent.2.7.4.1.2.101", std::string(85, 'r'))}, 501, 85, 80, 'r', 0, 10101},
        {"SFP vendor OUI: 3 bytes",
         [] {
             BindingList l;
             // Column c lands at index c - 1, so the replacements below at 10, 12 and 13 are
             // columns 11, 13 and 14, given as empty text.
             for (int c = 1; c <= 15; ++c)
                 l.push_back(c == 12 ? Octets("ent.2.15.3.1.12.21", std::vector<uint8_t>(9, 0x77))
                                     : Int("ent.2.15.3.1." + std::to_string(c) + ".21", 4));
             l[10] = Str("ent.2.15.3.1.11.21", "");
             l[12] = Str("ent.2.15.3.1.13.21", "");
             l[13] = Str("ent.2.15.3.1.14.21", "");
             return l;
         }(),
         720, 47, 3, 0x77, 84, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reply = OwnedMsg::Reply();
        ASSERT_EQ(Translate(c.list), 0);
        EXPECT_EQ(reply.msg.tableCode, c.table);
        const uint8_t* f = reply.Record(0) + c.off;
        EXPECT_EQ(std::vector<uint8_t>(f, f + c.width), std::vector<uint8_t>(c.width, c.fill));
        // The letter r marks the one text field: 80 characters at +85 to +164 leave +165 for the
        // NUL.
        if (c.fill == 'r') {
            EXPECT_EQ(f[c.width], 0) << "the text ends inside its field";
        }
        uint32_t next = 0;
        // The field behind the VLAN bitmap is two bytes wide. The variable is zeroed first, so its
        // unread upper half cannot disturb the comparison.
        std::memcpy(&next, reply.Record(0) + c.nextOff, c.table == 481 ? 2 : 4);
        EXPECT_EQ(next, c.next);
    }
}

TEST_F(SnmpFamilyForms, EchoesCarryTheStateTheRequestGaveThem)
{
    // The index is port 101, then 0 and 35, then the six MAC bytes 00 11 22 33 44 55 in decimal.
    // The spoofed-MAC rows put the MAC first and the port last, so they are spelled out in full.
    const std::string fdbIndex = ".101.0.35.0.17.34.51.68.85";
    struct Case {
        const char* what;
        Binding binding;
        uint8_t requestType;
        uint16_t requestTable;
        uint8_t type;
        uint16_t table;
        size_t off;
        uint32_t value;
        // Where the record holds the port, which is +8 in the spoofed-MAC records.
        size_t portAt = 0;
    };
    // The request decides how a binding is answered. A request for table 479 comes back as table
    // 482 with state 6, and the last two cases share one binding and differ only in the request
    // type, which the reply repeats.
    const Case cases[] = {
        {"static MAC added", Int("ent.2.1.9.6.1.4" + fdbIndex, 1), 2, 482, 2, 482, 24, 1},
        {"configured entry deleted", Int("ent.2.1.9.6.1.4" + fdbIndex, 6), 2, 479, 2, 482, 24, 6},
        {"access-control entry added", Int("ent.2.1.9.4.1.3" + fdbIndex, 5), 2, 521, 2, 521, 16, 5},
        {"access-control entry deleted", Int("ent.2.1.9.4.1.3" + fdbIndex, 0), 2, 522, 2, 522, 16, 0},
        {"spoofed MAC state set", Int("ent.2.1.9.3.1.2.0.17.34.51.68.85.101", 2), 2, 486, 2, 486, 12, 2, 8},
        {"spoofed MAC state read", Int("ent.2.1.9.3.1.2.0.17.34.51.68.85.101", 2), 1, 486, 1, 486, 12, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reply = OwnedMsg::Reply();
        ASSERT_EQ(Translate({c.binding}, c.requestType, c.requestTable), 0);
        EXPECT_EQ(reply.msg.type, c.type);
        EXPECT_EQ(reply.msg.tableCode, c.table);
        EXPECT_EQ(At<uint32_t>(0, c.off), c.value);
        EXPECT_EQ(At<uint32_t>(0, c.portAt), 10101u);
    }
    // A community modify writes the columns its query reads, in that order.
    for (uint8_t type : {uint8_t(1), uint8_t(2)}) {
        reply = OwnedMsg::Reply();
        ASSERT_EQ(Translate({Int("ent.2.1.7.1.1.2" + Name("abc"), 2), Int("ent.2.1.7.1.1.3" + Name("abc"), 1)}, type,
                            307),
                  0);
        EXPECT_EQ(reply.msg.type, type);
        EXPECT_EQ(reply.msg.tableCode, 307);
        // The name is in neither value; it is rebuilt from the index .97.98.99.
        EXPECT_EQ(Text(0, 0), "abc");
    }
    // An access-control row whose action the NE does not know is no row.
    reply = OwnedMsg::Reply();
    // The same column was accepted with 5 and 0 in the echoes above.
    EXPECT_EQ(Translate({Int("ent.2.1.9.4.1.2" + fdbIndex, 1), Int("ent.2.1.9.4.1.3" + fdbIndex, 6)}), 32020);
}

TEST_F(SnmpFamilyForms, RowsAreReadIntoTheirRecords)
{
    // A walk row whose name is longer than a profile name can be is no row.
    BindingList tooLong;
    // At 33 characters the name is one too long, and the row is refused as a whole instead of
    // being stored under a shortened name.
    for (int c : {16, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 15})
        tooLong.push_back(Int("mib-2.10.48.1.10.1." + std::to_string(c) + Name(std::string(33, 'n')), 1));
    EXPECT_EQ(Translate(tooLong), 32020);
    // 32 characters are a name.
    reply = OwnedMsg::Reply();
    BindingList longest;
    for (int c : {16, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 15})
        longest.push_back(Int("mib-2.10.48.1.10.1." + std::to_string(c) + Name(std::string(32, 'n')), 1));
    ASSERT_EQ(Translate(longest), 0);
    EXPECT_EQ(Text(0, 0), std::string(32, 'n'));

    // The LACP state holds two records, the second port's at +40.
    reply = OwnedMsg::Reply();
    BindingList lacp;
    // Each value is its column plus its port, so a field tells where it came from: +4 of the
    // second record is column 12 of port 22, which is 34. Thirteen columns per port make 26
    // bindings.
    for (int port : {21, 22})
        for (int c : {2, 3, 5, 7, 9, 11, 12, 14, 15, 17, 19, 21, 23})
            lacp.push_back(Int("1.2.840.10006.300.43.1.2.1.1." + std::to_string(c) + "." + std::to_string(port),
                               uint32_t(c + port)));
    ASSERT_EQ(Translate(lacp), 0);
    ASSERT_EQ(reply.msg.recordCount, 2u);
    EXPECT_EQ(reply.msg.recordSize, 40u);
    EXPECT_EQ(At<uint32_t>(0, 0), 10501u);
    EXPECT_EQ(At<uint32_t>(1, 0), 10502u);
    EXPECT_EQ(At<uint32_t>(1, 4), 12u + 22u);

    // History rows end at the end of their 15-minute interval.
    now = 1'765'706'850;  // 10:07:30
    // The division drops the 450 seconds since 10:00:00: 1765706850 / 900 is 1961896, and times
    // 900 that is 1765706400. Interval 1 ends there, interval 2 at 1765705500.
    const int64_t quarter = now / 900 * 900;
    for (uint32_t n : {1u, 2u}) {
        reply = OwnedMsg::Reply();
        BindingList row;
        for (int c = 2; c <= 6; ++c)
            row.push_back(Int("mib-2.10.48.1.6.1." + std::to_string(c) + ".201.1.2.1." + std::to_string(n), 1));
        ASSERT_EQ(Translate(row), 0);
        EXPECT_EQ(At<uint8_t>(0, 8), n);
        EXPECT_EQ(At<uint32_t>(0, 32), uint32_t(quarter - 900 * (n - 1)));
    }

    // A channel-state row below the first line port is an uplink's.
    reply = OwnedMsg::Reply();
    ASSERT_EQ(Translate({Octets("ent.2.14.6.1.3.21.239.1.1.1.10.0.0.9", {1, 2, 3, 4, 5, 6}),
                         Int("ent.2.14.6.1.4.21.239.1.1.1.10.0.0.9", 1)}),
              0);
    EXPECT_EQ(At<uint32_t>(0, 0), 10501u);

    // A trunk walk that reaches a line port's row ends there.
    reply = OwnedMsg::Reply();
    EXPECT_EQ(Translate({Int("ent.2.1.23.4.1.1.101", 2), Int("ent.2.1.23.4.1.1.101", 2)}), 32020);
}

// The deletion runs as a loop: BuildMultiStepRequest turns the state into the next PDU, the test
// plays the NE's answer, and TranslateMultiStepReply moves the state on. The reply message carries
// the last row from one call to the next, so both must be given the same one.
TEST_F(SnmpFamilyForms, MultiStepDeletionReadsRowsAndRejectsInvalidStates)
{
    const MultiStepEnv env{&host, host.address, host.port, reply.area.size()};
    BindingList list;
    uint8_t pdu = 0;
    uint32_t tolerated = 0;

    request = OwnedMsg::Request(2, 642, Rq(144).Text(0, "gold").Get());
    EXPECT_EQ(BuildMultiStepRequest(env, -5, &request.msg, &reply.msg, &list, &pdu, &tolerated), 32029);
    EXPECT_EQ(BuildMultiStepRequest(env, 3, &request.msg, &reply.msg, &list, &pdu, &tolerated), 32029)
        << "a later step needs a row";
    OwnedMsg query = OwnedMsg::Request(1, 642, Rq(144).Get());
    EXPECT_EQ(BuildMultiStepRequest(env, 0, &query.msg, &reply.msg, &list, &pdu, &tolerated), 32020)
        << "a query is not a deletion";

    // A next hop named by a PVC that is not enabled is not in use there.
    request = OwnedMsg::Request(2, 422, Rq(52).Text(0, "hop1").Get());
    int32_t state = 0;
    ASSERT_EQ(BuildMultiStepRequest(env, state, &request.msg, &reply.msg, &list, &pdu, &tolerated), 0);
    EXPECT_EQ(pdu, kPduGetNext);
    // Column 7 names the next hop being deleted, but 2 in column 6 is not the enabled state, so
    // the row does not block the deletion and the walk continues.
    ASSERT_EQ(TranslateMultiStepReply(env, &state,
                                      {Int("ent.2.11.1.1.6.101.0.35", 2), Str("ent.2.11.1.1.7.101.0.35", "hop1")},
                                      &request.msg, &reply.msg),
              0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(reply.msg.type, 2);
    ASSERT_EQ(BuildMultiStepRequest(env, state, &request.msg, &reply.msg, &list, &pdu, &tolerated), 0);
    EXPECT_EQ(pdu, kPduGetNext);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(FormatOid(list[0].name), FormatOid(Oid("ent.2.11.1.1.6.101.0.35"))) << "the walk goes on from the row";

    // Enabled, it is.
    ASSERT_EQ(TranslateMultiStepReply(env, &state,
                                      {Int("ent.2.11.1.1.6.102.0.40", 1), Str("ent.2.11.1.1.7.102.0.40", "hop1")},
                                      &request.msg, &reply.msg),
              0);
    // The translation itself returned 0; the finding comes out of the next build. There is then no
    // PDU to send, because the reply already holds the error (type 6) and its text. Port 102 is
    // written as 1-2 and 0.40 as 0/40.
    ASSERT_EQ(BuildMultiStepRequest(env, state, &request.msg, &reply.msg, &list, &pdu, &tolerated), 0);
    EXPECT_EQ(pdu, kPduAnswered);
    EXPECT_EQ(reply.msg.type, 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.area.data())),
              "Data is still in use on line port 1-2 VPI/VCI 0/40");

    // Channel profile ids outside the map are never found in use.
    reply = OwnedMsg::Reply();
    request = OwnedMsg::Request(2, 442, Rq(52).U16(0, 801).Get());
    state = 0;
    // The record keeps 100 bytes of the map, which is 800 bits. Id 801 lies just past them, so
    // even a map full of ones does not name it.
    std::vector<uint8_t> all(200, 0xFF);
    ASSERT_EQ(TranslateMultiStepReply(env, &state, {Octets("ent.2.5.3.2.1.2" + Name("all"), all)}, &request.msg,
                                      &reply.msg),
              0);
    EXPECT_EQ(reply.msg.recordSize, 140u);
    ASSERT_EQ(BuildMultiStepRequest(env, state, &request.msg, &reply.msg, &list, &pdu, &tolerated), 0);
    EXPECT_EQ(pdu, kPduGetNext);
    EXPECT_EQ(FormatOid(list[0].name), FormatOid(Oid("ent.2.5.3.2.1.2" + Name("all"))));
    // The walk leaves the table: the destroy names the id, not trimmed.
    ASSERT_EQ(TranslateMultiStepReply(env, &state, {Int("ent.2.5.3.2.1.3" + Name("all"), 1)}, &request.msg,
                                      &reply.msg),
              0);
    // Column 3 coming back from a walk of column 2 means no maps are left to look at, so nothing
    // stands in the way of the destroy.
    EXPECT_EQ(state, kMultiStepDestroy);
    ASSERT_EQ(BuildMultiStepRequest(env, state, &request.msg, &reply.msg, &list, &pdu, &tolerated), 0);
    EXPECT_EQ(pdu, kPduSet);
    EXPECT_EQ(FormatOid(list[0].name), FormatOid(Oid("ent.2.5.1.2.1.6.801")));
    // Only the destroy answer ends it; anything else is no answer.
    EXPECT_EQ(TranslateMultiStepReply(env, &state, {Int("ent.2.5.3.2.1.3" + Name("all"), 1)}, &request.msg,
                                      &reply.msg),
              32020);
    // The echo of the destroy, value 6 under the same id, becomes the final answer of type 4 with
    // the id at +0.
    ASSERT_EQ(TranslateMultiStepReply(env, &state, {Int("ent.2.5.1.2.1.6.801", 6)}, &request.msg, &reply.msg), 0);
    EXPECT_EQ(reply.msg.type, 4);
    EXPECT_EQ(At<uint16_t>(0, 0), 801);
}

} // namespace
} // namespace ovram::snmp::drv
