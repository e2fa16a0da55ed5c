// Messages: encoding against hand-worked images, the datagram parser, trap
// accessors, and rejection of malformed datagrams.
#include "snmp/SnmpMessageParser.h"
#include "tests/snmp/SnmpTestBytes.h"

#include <gtest/gtest.h>

namespace ovram {
namespace {

using test::Bytes;
using test::Cat;
using test::Int1;
using test::Message;
using test::Seq;
using test::Str;
using test::Tlv;

// Runs one datagram through a fresh parser and passes ownership of the message to the caller. A
// refused datagram gives null, so tests check the pointer with ASSERT_TRUE before they use it.
std::unique_ptr<CSnmpMessage> ParseBytes(const Bytes& b)
{
    CSnmpMessageParser parser;
    if (!parser.Parse(b.data(), b.size()))
        return nullptr;
    return parser.Detach();
}

// A v2c GetRequest for sysObjectID.0 with request id 1, worked out by hand.
const Bytes kGetSysObjectId = {0x30, 0x26, 0x02, 0x01, 0x01, 0x04, 0x06, 'p',  'u',  'b',  'l',  'i',  'c',  0xA0,
                               0x19, 0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x0E, 0x30, 0x0C,
                               0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x02, 0x00, 0x05, 0x00};

// The image nests four lengths that must agree: the binding holds 12 bytes (0x0C), the list 14
// (0x0E), the PDU 9 for three integers plus 16 for the list, 25 (0x19), and the message 3 + 8 + 27
// = 38 (0x26). A change to the community or the OID moves all the lengths around it.
TEST(SnmpMessageEncoding, GetRequestMatchesHandImage)
{
    CSnmpMessage msg;
    msg.SetVersion(1);
    msg.SetCommunity("public");
    msg.SetPdu(std::make_unique<CSnmpGetPdu>());
    msg.SetRequestId(1);
    // The binding has no value object, and a request must still carry one on the wire: it is
    // encoded as NULL, the closing 05 00 of the image. Error status and index are not set here
    // either and go out as 0.
    msg.AppendVarBind(std::make_unique<CSnmpVarBind>(CSnmpOid::FromText("1.3.6.1.2.1.1.2.0"), nullptr));
    EXPECT_EQ(msg.EncodeToBuffer(), kGetSysObjectId);
    // The size covers the outer tag and length too, 40 bytes here, so it can be used to size a
    // send buffer.
    EXPECT_EQ(msg.GetEncodedSize(), kGetSysObjectId.size());
}

// A v1 trap PDU has its own layout, with no request id or error fields: enterprise, agent address,
// generic trap, specific trap, time stamp, bindings. In the enterprise, 32473 is split into groups
// of seven bits as 81 FD 59 and 1300 as 8A 14.
TEST(SnmpMessageEncoding, V1TrapMatchesHandImage)
{
    CSnmpMessage msg;
    msg.SetVersion(0);
    msg.SetCommunity("c");
    msg.SetPdu(std::make_unique<CSnmpTrapPdu>());
    msg.SetEnterprise("1.3.6.1.4.1.32473.1300");
    msg.SetAgentAddress("10.0.0.5");
    msg.SetGenericTrap(6);
    msg.SetSpecificTrap(17);
    // 200 is 0xC8, whose high bit would read as a sign, so the encoder has to put a zero byte in
    // front: 43 02 00 C8. A smaller number such as 100 would not exercise this.
    msg.SetTimeStamp(200);
    const Bytes pdu = Cat({{0x06, 0x0A, 0x2B, 0x06, 0x01, 0x04, 0x01, 0x81, 0xFD, 0x59, 0x8A, 0x14},
                           {0x40, 0x04, 10, 0, 0, 5},
                           Int1(6),
                           Int1(17),
                           {0x43, 0x02, 0x00, 0xC8},
                           {0x30, 0x00}});
    // No binding was appended, yet the list must still appear as an empty SEQUENCE, the 30 00 that
    // ends the PDU.
    EXPECT_EQ(msg.EncodeToBuffer(), Message(0, "c", 0xA4, pdu));
}

TEST(SnmpMessage, NewMessageUsesTheConfiguredDefaultCommunity)
{
    // The default community is static state shared by all messages in the process, so this line
    // holds only while nothing that ran earlier has left another default behind.
    EXPECT_EQ(CSnmpMessage().GetCommunity(), "karwel");
    CSnmpMessage::SetDefaultCommunity("other");
    EXPECT_EQ(CSnmpMessage().GetCommunity(), "other");
    // Puts the shared default back; without this, tests that run later in the same process would
    // start from "other".
    CSnmpMessage::SetDefaultCommunity("karwel");
    // A message without a PDU must answer its getters with fixed fallbacks instead of reaching
    // into a PDU: type 255, request id 0, empty enterprise. Version -1 marks one that was never
    // set, since 0 is a real version on the wire.
    CSnmpMessage empty;
    EXPECT_EQ(empty.GetVersion(), -1);
    EXPECT_EQ(empty.GetPduType(), 255);
    EXPECT_EQ(empty.GetRequestId(), 0);
    EXPECT_EQ(empty.GetEnterprise(), "");
}

TEST(SnmpParser, ReadsAV1Trap)
{
    const Bytes pdu = Cat({{0x06, 0x0A, 0x2B, 0x06, 0x01, 0x04, 0x01, 0x81, 0xFD, 0x59, 0x8A, 0x14},
                           {0x40, 0x04, 10, 0, 0, 5},
                           Int1(6),
                           Int1(17),
                           {0x43, 0x01, 0x64},
                           Seq({Seq({{0x06, 0x03, 0x2B, 0x06, 0x01}, {0x04, 0x02, 'o', 'k'}})})});
    auto msg = ParseBytes(Message(0, "public", 0xA4, pdu));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->GetVersion(), 0);
    EXPECT_EQ(msg->GetCommunity(), "public");
    EXPECT_EQ(msg->GetPduType(), 0xA4);
    EXPECT_EQ(msg->GetGenericTrap(), 6);
    EXPECT_EQ(msg->GetSpecificTrap(), 17);
    EXPECT_EQ(msg->GetTimeStamp(), 100u);
    EXPECT_EQ(msg->GetAgentAddress(), "10.0.0.5");
    EXPECT_EQ(msg->GetEnterprise(), "1.3.6.1.4.1.32473.1300");
    ASSERT_EQ(msg->GetVarBindCount(), 1u);
    // Binding numbers start at 1, so the only binding of this trap is number 1, not 0.
    EXPECT_EQ(msg->GetVarBindName(1), "1.3.6.1");
    EXPECT_EQ(msg->GetVarBindType(1), "String");
    EXPECT_EQ(msg->GetVarBindValue(1), "ok");
}

Bytes V2Trap(std::uint8_t tag, const Bytes& trapOidValue)
{
    const Bytes pdu = Cat({Int1(7), Int1(0), Int1(0),
                           Seq({Seq({test::SysUpTimeName(), {0x43, 0x01, 0x05}}),
                                Seq({test::TrapOidName(), trapOidValue}),
                                Seq({{0x06, 0x03, 0x2B, 0x06, 0x02}, {0x05, 0x00}})})});
    return Message(1, "public", tag, pdu);
}

TEST(SnmpParser, ReadsAV2TrapAndInformLikeAV1Trap)
{
    // snmpTrapOID.0 = 1.3.6.1.6.3.1.1.5.3 (linkDown)
    const Bytes linkDown = {0x06, 0x09, 0x2B, 0x06, 0x01, 0x06, 0x03, 0x01, 0x01, 0x05, 0x03};
    for (std::uint8_t tag : {0xA7, 0xA6}) {
        auto msg = ParseBytes(V2Trap(tag, linkDown));
        ASSERT_TRUE(msg) << int(tag);
        EXPECT_EQ(msg->GetPduType(), tag);
        EXPECT_EQ(msg->GetRequestId(), 7);
        // A v2 notification has no generic, specific or agent address field, so the accessors
        // derive them: generic is 6, specific is the last arc of the trap OID (3 here), and the
        // enterprise is the whole trap OID with that arc still on it. The address reads
        // 255.255.255.255.
        EXPECT_EQ(msg->GetGenericTrap(), 6);
        EXPECT_EQ(msg->GetSpecificTrap(), 3);
        EXPECT_EQ(msg->GetEnterprise(), "1.3.6.1.6.3.1.1.5.3");
        EXPECT_EQ(msg->GetAgentAddress(), "255.255.255.255");
        ASSERT_EQ(msg->GetVarBindCount(), 3u);
        // A NULL value is kept, as an empty Opaque.
        EXPECT_EQ(msg->GetVarBindType(3), "Opaque");
        EXPECT_EQ(msg->GetVarBindValue(3), "");
    }
    // snmpTrapOID.0 that is not an OID: no enterprise.
    auto odd = ParseBytes(V2Trap(0xA7, {0x02, 0x01, 0x09}));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetEnterprise(), "");
    // The specific trap is still taken from the value, the integer 9, although the enterprise is
    // empty. Callers can therefore not conclude from an empty enterprise that the specific trap is
    // 0.
    EXPECT_EQ(odd->GetSpecificTrap(), 9);
}

TEST(SnmpParser, BindingNumbersOutsideTheListGiveNULL)
{
    // This datagram has one binding, so 0, 2 and 5 lie on both sides of the valid range. The
    // accessors answer with the text "NULL", which a caller must tell apart from the empty string
    // of a binding whose value is NULL.
    auto msg = ParseBytes(kGetSysObjectId);
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->GetVarBindName(0), "NULL");
    EXPECT_EQ(msg->GetVarBindName(2), "NULL");
    EXPECT_EQ(msg->GetVarBindType(0), "NULL");
    EXPECT_EQ(msg->GetVarBindValue(5), "NULL");
    EXPECT_EQ(msg->GetVarBindName(1), "1.3.6.1.2.1.1.2.0");
}

TEST(SnmpParser, UnknownPduTypeGivesAMessageWithoutPdu)
{
    // 0xA5 is the GetBulk tag. The datagram is well formed, so it is accepted, but no PDU object
    // is made and its fields 1, 0 and 10 are not kept; the getters fall back as they do for a new
    // message.
    auto msg = ParseBytes(Message(1, "public", 0xA5, Cat({Int1(1), Int1(0), Int1(10), Seq({})})));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->GetPduType(), 255);
    EXPECT_EQ(msg->GetVarBindCount(), 0u);
    EXPECT_EQ(msg->GetErrorStatus(), 0);
}

TEST(SnmpParser, ParsedMessageEncodesToTheSameBytes)
{
    // The third binding of this trap matters for the round trip: its NULL value is reported as an
    // empty Opaque, but must be written back as 05 00 and not with an Opaque tag.
    const Bytes trap = V2Trap(0xA7, {0x06, 0x09, 0x2B, 0x06, 0x01, 0x06, 0x03, 0x01, 0x01, 0x05, 0x03});
    for (const Bytes& b : {kGetSysObjectId, trap}) {
        auto msg = ParseBytes(b);
        ASSERT_TRUE(msg);
        EXPECT_EQ(msg->EncodeToBuffer(), b);
    }
}

TEST(SnmpParser, AddV2TrapHeaderMapsAV1TrapIdentity)
{
    struct Case {
        std::int32_t generic, specific;
        const char* trapOid;
    } cases[] = {{0, 0, "1.3.6.1.6.3.1.1.5.1"}, {5, 0, "1.3.6.1.6.3.1.1.5.6"},
                 {6, 17, "1.3.6.1.4.1.32473.1300.0.17"}};
    // Generic traps 0 to 5 map to the standard trap OIDs with the last arc one higher, so 0 ends
    // in .1 and 5 in .6. Generic 6 takes the enterprise, an arc 0 and the specific number, which
    // gives 1300.0.17.
    for (const Case& c : cases) {
        CSnmpMessage msg;
        msg.SetPdu(std::make_unique<CSnmpV2TrapPdu>());
        msg.AppendVarBind(std::make_unique<CSnmpVarBind>(CSnmpOid::FromText("1.3.6.1.9"),
                                                         std::make_unique<CSnmpInteger>(1)));
        // The header goes in front of the binding appended above, which moves from place 1 to
        // place 3. The order is fixed by the protocol: uptime first, trap OID second.
        msg.AddV2TrapHeader(42, "1.3.6.1.4.1.32473.1300", c.generic, c.specific);
        ASSERT_EQ(msg.GetVarBindCount(), 3u);
        EXPECT_EQ(msg.GetVarBindName(1), "1.3.6.1.2.1.1.3.0");
        EXPECT_EQ(msg.GetVarBindValue(1), "42");
        EXPECT_EQ(msg.GetVarBindName(2), "1.3.6.1.6.3.1.1.4.1.0");
        EXPECT_EQ(msg.GetVarBindValue(2), c.trapOid);
        EXPECT_EQ(msg.GetVarBindName(3), "1.3.6.1.9");
    }
    // Only notifications get the header.
    CSnmpMessage get;
    get.SetPdu(std::make_unique<CSnmpGetPdu>());
    get.AddV2TrapHeader(1, "1.3.6", 0, 0);
    EXPECT_EQ(get.GetVarBindCount(), 0u);
}

TEST(SnmpParser, RejectsEveryTruncationOfAValidDatagram)
{
    const Bytes trap = V2Trap(0xA7, {0x06, 0x09, 0x2B, 0x06, 0x01, 0x06, 0x03, 0x01, 0x01, 0x05, 0x03});
    // The outer length announces the whole datagram, so each shorter prefix, from no bytes to one
    // byte short, contradicts it. After a refusal Detach must give null, so that no half-built
    // message gets out.
    for (std::size_t n = 0; n < trap.size(); ++n) {
        CSnmpMessageParser parser;
        EXPECT_FALSE(parser.Parse(trap.data(), n)) << "cut at " << n;
        EXPECT_FALSE(parser.Detach());
    }
}

TEST(SnmpParser, RejectsMalformedDatagrams)
{
    // This binding is valid by itself, so in the case that wraps it in 0x31 the tag of the list is
    // the only thing wrong.
    const Bytes goodBind = Seq({{0x06, 0x02, 0x2B, 0x06}, {0x02, 0x01, 0x01}});
    const Bytes fields = Cat({Int1(1), Int1(0), Int1(0)});
    // Lengths are checked against the enclosing element, not only against the datagram. In "PDU
    // length beyond the message" the PDU claims 0x40, 64 bytes, where one is left; in "binding
    // overruns the list" a binding claims 9 where 5 follow. The name in "malformed OID name" ends
    // on 0x86, whose high bit promises another byte.
    const struct {
        const char* what;
        Bytes datagram;
    } cases[] = {
        {"outer length beyond the datagram", {0x30, 0x7F, 0x02, 0x01, 0x01}},
        {"not a SEQUENCE", Tlv(0x31, Cat({Int1(1), Tlv(0x04, Str("c"))}))},
        {"version is not an INTEGER", Seq({Tlv(0x04, Str("x")), Tlv(0x04, Str("c")), Tlv(0xA2, Cat({fields, Seq({})}))})},
        {"community is not an OCTET STRING", Seq({Int1(1), Int1(1), Tlv(0xA2, Cat({fields, Seq({})}))})},
        {"PDU length beyond the message", Cat({{0x30, 0x09}, Int1(1), Tlv(0x04, Str("c")), {0xA2, 0x40, 0x02}})},
        {"binding list is not a SEQUENCE", Message(1, "c", 0xA2, Cat({fields, Tlv(0x31, goodBind)}))},
        {"binding is not a SEQUENCE", Message(1, "c", 0xA2, Cat({fields, Seq({Tlv(0x31, Cat({{0x06, 0x01, 0x2B}, {0x05, 0x00}}))})}))},
        {"binding name is not an OID", Message(1, "c", 0xA2, Cat({fields, Seq({Seq({{0x04, 0x01, 'x'}, {0x05, 0x00}})})}))},
        {"binding without value", Message(1, "c", 0xA2, Cat({fields, Seq({Seq({{0x06, 0x02, 0x2B, 0x06}})})}))},
        {"binding with a third element", Message(1, "c", 0xA2, Cat({fields, Seq({Seq({{0x06, 0x01, 0x2B}, {0x05, 0x00}, {0x05, 0x00}})})}))},
        {"value is a SEQUENCE", Message(1, "c", 0xA2, Cat({fields, Seq({Seq({{0x06, 0x01, 0x2B}, Seq({})})})}))},
        {"value overruns its binding", Message(1, "c", 0xA2, Cat({fields, Seq({Tlv(0x30, {0x06, 0x01, 0x2B, 0x04, 0x05, 'a'})})}))},
        {"binding overruns the list", Message(1, "c", 0xA2, Cat({fields, Tlv(0x30, {0x30, 0x09, 0x06, 0x01, 0x2B, 0x05, 0x00})}))},
        {"malformed OID name", Message(1, "c", 0xA2, Cat({fields, Seq({Seq({{0x06, 0x02, 0x2B, 0x86}, {0x05, 0x00}})})}))},
        {"indefinite length", Cat({{0x30, 0x80}, Int1(1), Tlv(0x04, Str("c")), {0x00, 0x00}})},
        {"length of five bytes", Cat({{0x30, 0x85, 0x00, 0x00, 0x00, 0x00, 0x05}, Int1(1)})},
        {"empty datagram", {}},
    };
    for (const auto& c : cases) {
        CSnmpMessageParser parser;
        // For the empty datagram data() may be a null pointer, so Parse has to look at the size
        // before it reads.
        EXPECT_FALSE(parser.Parse(c.datagram.data(), c.datagram.size())) << c.what;
        EXPECT_FALSE(parser.Detach()) << c.what;
    }
}

TEST(SnmpParser, AcceptsAnyVersionNumberAndLongLengths)
{
    // A community of 200 bytes takes the long length form.
    const std::string community(200, 'c');
    // The 200 bytes give 04 81 C8, and the outer content of 3 + 203 + 13 = 219 bytes needs the
    // long form as well. Version 3 passes because the parser stores the number without judging it.
    auto msg = ParseBytes(Message(3, community, 0xA2, Cat({Int1(9), Int1(0), Int1(0), Seq({})})));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->GetVersion(), 3);
    EXPECT_EQ(msg->GetCommunity(), community);
    EXPECT_EQ(msg->GetRequestId(), 9);
}

TEST(SnmpParser, SkipsAPduFieldOfUnexpectedTypeAndKeepsItUnset)
{
    // The string stands where the request id belongs. It uses up that place, so 2 and 1 still land
    // in error status and index; if the parser tried the same field again on the next element,
    // they would shift by one.
    const Bytes pdu = Cat({Tlv(0x04, Str("id")), Int1(2), Int1(1), Seq({})});
    auto msg = ParseBytes(Message(1, "c", 0xA2, pdu));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->GetErrorStatus(), 2);
    EXPECT_EQ(msg->GetErrorIndex(), 1);
}

} // namespace
} // namespace ovram

namespace ovram {
namespace {

TEST(SnmpVarBindList, ReplaceHeadKeepsTheRestAndReturnsTheOldHead)
{
    CSnmpVarBindList list;
    for (const char* name : {"1.3.6.1", "1.3.6.2", "1.3.6.3"})
        list.Append(std::make_unique<CSnmpVarBind>(CSnmpOid::FromText(name), nullptr));
    auto old = list.ReplaceHead(std::make_unique<CSnmpVarBind>(CSnmpOid::FromText("1.3.6.9"), nullptr));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetName()->ToText(), "1.3.6.1");
    // The old head must come back unlinked, because the rest of the chain now belongs to the new
    // head.
    EXPECT_EQ(old->Next(), nullptr);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.GetHead()->GetName()->ToText(), "1.3.6.9");
    EXPECT_EQ(list.At(2)->GetName()->ToText(), "1.3.6.2");
    EXPECT_EQ(list.At(3)->GetName()->ToText(), "1.3.6.3");
    EXPECT_EQ(list.At(4), nullptr);
    // Appending after a replaced head still goes to the end.
    list.Append(std::make_unique<CSnmpVarBind>(CSnmpOid::FromText("1.3.6.4"), nullptr));
    EXPECT_EQ(list.At(4)->GetName()->ToText(), "1.3.6.4");
}

} // namespace
} // namespace ovram
