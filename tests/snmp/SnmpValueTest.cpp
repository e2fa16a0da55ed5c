// BER primitives and the value syntaxes: decoding, text forms and encoding.
#include "snmp/SnmpValue.h"
#include "tests/snmp/SnmpTestBytes.h"

#include <gtest/gtest.h>

namespace ovram {
namespace {

using test::Bytes;

// One encoded value with the type name and text it must decode to; `what` names the case in a
// failure.
struct DecodeCase {
    const char* what;
    Bytes tlv; // tag, length, content
    const char* typeName;
    const char* text;
};

class ValueDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ValueDecoding, GivesTypeAndText)
{
    const DecodeCase& c = GetParam();
    BerReader in(c.tlv.data(), c.tlv.size());
    // The tag is read first because DecodeSnmpValue takes it as an argument and goes on from the
    // length.
    const std::uint8_t tag = in.ReadTag();
    auto v = DecodeSnmpValue(tag, in);
    ASSERT_TRUE(v) << c.what;
    // The decoder must use up the value exactly; a byte left over would be taken for the start of
    // the next element in a message.
    EXPECT_TRUE(in.AtEnd()) << c.what;
    EXPECT_STREQ(v->TypeName(), c.typeName) << c.what;
    EXPECT_EQ(v->ToText(), c.text) << c.what;
}

// Some values worked out: the counter's 00 80 00 00 00 is 2^31, which prints as -2147483648. In
// the OIDs 2B is 43, or 1 * 40 + 3, hence "1.3"; 86 8D 1F is 6 * 16384 + 13 * 128 + 31 = 99999. A
// string drops one closing NUL and stays text with tab or line feed, while a NUL further in turns
// the whole of it into hex.
INSTANTIATE_TEST_SUITE_P(
    Syntaxes, ValueDecoding,
    ::testing::Values(
        DecodeCase{"integer FF is -1", {0x02, 0x01, 0xFF}, "Integer", "-1"},
        DecodeCase{"integer 00 FF is 255", {0x02, 0x02, 0x00, 0xFF}, "Integer", "255"},
        DecodeCase{"integer 80 00 sign-extends", {0x02, 0x02, 0x80, 0x00}, "Integer", "-32768"},
        // Numbers print signed; the driver reads such texts back unsigned.
        DecodeCase{"five-byte counter keeps the low 32 bits", {0x41, 0x05, 0x00, 0x80, 0x00, 0x00, 0x00}, "Counter",
                   "-2147483648"},
        DecodeCase{"gauge", {0x42, 0x01, 0x05}, "Gauge", "5"},
        DecodeCase{"timeticks", {0x43, 0x02, 0x01, 0x00}, "TimeTick", "256"},
        DecodeCase{"counter64 is unsigned", {0x46, 0x09, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                   "Counter64", "18446744073709551615"},
        DecodeCase{"string with closing NUL is text", {0x04, 0x04, 'a', 'b', 'c', 0x00}, "String", "abc"},
        DecodeCase{"string with tab and line feed is text", {0x04, 0x03, 'a', '\t', '\n'}, "String", "a\t\n"},
        DecodeCase{"binary string prints hex", {0x04, 0x02, 0x01, 0x02}, "String", "0102"},
        DecodeCase{"NUL inside makes it binary", {0x04, 0x03, 'a', 0x00, 'b'}, "String", "610062"},
        DecodeCase{"empty string", {0x04, 0x00}, "String", ""},
        DecodeCase{"oid", {0x06, 0x05, 0x2B, 0x06, 0x01, 0x02, 0x01}, "OID", "1.3.6.1.2.1"},
        DecodeCase{"oid with base-128 continuation", {0x06, 0x04, 0x2B, 0x86, 0x8D, 0x1F}, "OID", "1.3.99999"},
        DecodeCase{"oid of one byte", {0x06, 0x01, 0x2B}, "OID", "1.3"},
        DecodeCase{"ip address", {0x40, 0x04, 0xC0, 0xA8, 0x00, 0x01}, "IpAddress", "192.168.0.1"},
        DecodeCase{"opaque blanks what is not printable", {0x44, 0x03, 0x41, 0x00, 0x42}, "Opaque", "A B"},
        DecodeCase{"NULL is an empty opaque", {0x05, 0x00}, "Opaque", ""},
        DecodeCase{"noSuchInstance is an empty opaque", {0x81, 0x00}, "Opaque", ""}));

// Each case must fail in two ways: no value comes back and the reader itself reports the error. In
// the last OID case 90 80 80 80 00 is 16 * 2^28 = 2^32, just one more than a sub-identifier can
// hold.
TEST(ValueDecoding, RejectsMalformedContent)
{
    const Bytes cases[] = {
        {0x02, 0x05, 0x01},             // length beyond the bytes
        {0x06, 0x02, 0x2B, 0x86},       // last sub-id unfinished
        {0x06, 0x07, 0x2B, 0x90, 0x80, 0x80, 0x80, 0x80, 0x01}, // sub-id above 32 bits (and overrun)
        {0x06, 0x06, 0x2B, 0x90, 0x80, 0x80, 0x80, 0x00}, // sub-id above 32 bits
        {0x04, 0x80, 0x00, 0x00},       // indefinite length
        {0x04, 0x85, 0, 0, 0, 0, 1, 0}, // five length bytes
        {0x30, 0x00},                   // a SEQUENCE where a value belongs
    };
    for (const Bytes& b : cases) {
        BerReader in(b.data(), b.size());
        const std::uint8_t tag = in.ReadTag();
        EXPECT_FALSE(DecodeSnmpValue(tag, in)) << "first bytes " << int(b[0]) << " " << int(b[1]);
        EXPECT_FALSE(in.Ok());
    }
}

// BER would allow 127 in the short form as 7F, but this encoder changes to the long form one step
// earlier and writes 81 7F. The size function and the writer must agree on that limit. 70000 is
// 0x011170 and so takes three length bytes.
TEST(BerLength, ShortFormUpTo126AndLongFormFrom127)
{
    const struct {
        std::size_t length;
        Bytes bytes;
    } cases[] = {{0, {0x00}}, {126, {0x7E}}, {127, {0x81, 0x7F}}, {255, {0x81, 0xFF}}, {256, {0x82, 0x01, 0x00}},
                 {70000, {0x83, 0x01, 0x11, 0x70}}};
    for (const auto& c : cases) {
        // The buffer is exactly as large as BerLengthSize says and BerWriteLength gets only a bare
        // pointer, so a size too small would let it write past the end.
        Bytes out(BerLengthSize(c.length));
        std::uint8_t* p = out.data();
        BerWriteLength(p, c.length);
        EXPECT_EQ(out, c.bytes) << c.length;
    }
}

// The value is held through its base class, so one table covers all the syntaxes. It is null if a
// FromText in the table refused its text.
struct EncodeCase {
    const char* what;
    std::shared_ptr<CSnmpValue> value;
    Bytes bytes;
};

TEST(ValueEncoding, WritesFewestBytesAndKeepsUnsignedPositive)
{
    // The top bit of the first content byte is the sign, which decides the lengths: 80 alone reads
    // as -128, so 128 becomes 00 80, while -129 needs FF 7F. The unsigned types follow the same
    // rule: 3000000000 is B2 D0 5E 00 and gets a zero in front.
    const EncodeCase cases[] = {
        {"integer 0 takes one byte", std::make_shared<CSnmpInteger>(0), {0x02, 0x01, 0x00}},
        {"integer 127", std::make_shared<CSnmpInteger>(127), {0x02, 0x01, 0x7F}},
        {"integer 128 needs 00 80", std::make_shared<CSnmpInteger>(128), {0x02, 0x02, 0x00, 0x80}},
        {"integer -1", std::make_shared<CSnmpInteger>(-1), {0x02, 0x01, 0xFF}},
        {"integer -128", std::make_shared<CSnmpInteger>(-128), {0x02, 0x01, 0x80}},
        {"integer -129 takes two bytes", std::make_shared<CSnmpInteger>(-129), {0x02, 0x02, 0xFF, 0x7F}},
        {"integer min", std::make_shared<CSnmpInteger>(INT32_MIN), {0x02, 0x04, 0x80, 0x00, 0x00, 0x00}},
        // A gauge of 2^31 or more must not read back as negative.
        {"gauge 3000000000 gets the leading zero", std::make_shared<CSnmpGauge>(3000000000u),
         {0x42, 0x05, 0x00, 0xB2, 0xD0, 0x5E, 0x00}},
        {"counter 255 gets the leading zero", std::make_shared<CSnmpCounter>(255u), {0x41, 0x02, 0x00, 0xFF}},
        {"timeticks max", std::make_shared<CSnmpTimeTicks>(0xFFFFFFFFu), {0x43, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"counter64 max", std::make_shared<CSnmpCounter64>(~0ull),
         {0x46, 0x09, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"string from text", std::make_shared<CSnmpOctetString>("ab"), {0x04, 0x02, 'a', 'b'}},
        {"oid from text", std::shared_ptr<CSnmpValue>(CSnmpOid::FromText("1.3.99999")),
         {0x06, 0x04, 0x2B, 0x86, 0x8D, 0x1F}},
        {"oid with a leading dot", std::shared_ptr<CSnmpValue>(CSnmpOid::FromText(".1.3.6")), {0x06, 0x02, 0x2B, 0x06}},
        {"ip address from text", std::shared_ptr<CSnmpValue>(CSnmpIpAddress::FromText("10.0.0.5")),
         {0x40, 0x04, 0x0A, 0x00, 0x00, 0x05}},
    };
    for (const EncodeCase& c : cases) {
        // Catches a FromText that returned null before the value is used below.
        ASSERT_TRUE(c.value) << c.what;
        EXPECT_EQ(c.value->EncodeToBuffer(), c.bytes) << c.what;
        // EncodedSize counts tag and length as well as content, so it must equal the full byte
        // count.
        EXPECT_EQ(c.value->EncodedSize(), c.bytes.size()) << c.what;
        // And the decoder reads the same value back.
        BerReader in(c.bytes.data(), c.bytes.size());
        const std::uint8_t tag = in.ReadTag();
        // The decoder is fed the table's bytes and not the encoder's output, so this step tests it
        // on its own.
        auto back = DecodeSnmpValue(tag, in);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(back->ToText(), c.value->ToText()) << c.what;
    }
}

// An OID needs at least two numbers, since the first two share one byte. The first is at most 2,
// and under 1 the second stays below 40: 1.40 would encode as 80, which reads back as 2.0.
// 4294967296 is 2^32, one above the largest sub-identifier. An address needs exactly four numbers
// up to 255 with nothing after them, not even a blank.
TEST(ValueFromText, RejectsTextThatIsNotTheSyntax)
{
    for (const char* t : {"", "1", "1.", "1..3", "1.3.x", "3.1", "1.40", "1.3.4294967296"})
        EXPECT_FALSE(CSnmpOid::FromText(t)) << t;
    for (const char* t : {"", "1.2.3", "1.2.3.4.5", "256.0.0.1", "1.2.3.x", "1.2.3.4 "})
        EXPECT_FALSE(CSnmpIpAddress::FromText(t)) << t;
}

TEST(OctetString, NewStringIsNotBinaryAndBinaryStringIsFlagged)
{
    CSnmpOctetString text("plain");
    EXPECT_FALSE(text.IsBinary());
    // The bytes come with an explicit count, and neither 01 nor FF is printable, so the text form
    // is hex in lower case.
    auto binary = CSnmpOctetString::FromBytes(reinterpret_cast<const std::uint8_t*>("\x01\xff"), 2);
    EXPECT_TRUE(binary->IsBinary());
    EXPECT_EQ(binary->ToText(), "01ff");
}

} // namespace
} // namespace ovram
