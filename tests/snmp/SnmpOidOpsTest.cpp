// OID templates with their index encodings, and the OID and binding-list
// operations the request builders and reply translators use.
#include "snmp/SnmpOidOps.h"
#include "snmp/SnmpDrvBinding.h"
#include "snmp/SnmpDrvTemplates.h"

#include <gtest/gtest.h>

#include <set>

namespace ovram {
namespace {

using snmp::drv::OidTemplate;
using snmp::drv::ShdslSide;
using snmp::drv::TemplateCopy;
namespace tpl = snmp::drv::tpl;

// Takes plain dotted numbers as well as the short prefixes "ent." and "mib-2.", so an expected OID
// can be written either way in these tests.
SnmpOid Oid(const char* text) { return ExpandOidNotation(text); }

SnmpVarBindList ListOfNames(std::initializer_list<const char*> names)
{
    // The values stay default-constructed, so these lists suit only checks that look at binding
    // names.
    SnmpVarBindList list;
    for (const char* n : names)
        list.list.push_back({Oid(n), {}});
    return list;
}

// Counts the placeholders a shape text stands for (".column.name(32)" is 33).
std::size_t Placeholders(std::string_view shape)
{
    // This shape is prose, not a dotted list, so the loop below cannot count it. The 27 agrees
    // with the zeros checked for kTrapSource, whose 41 sub-ids are 0 from position 14 on.
    if (shape.rfind("27 zero", 0) == 0)
        return 27;
    // With no placeholders the fixed part has to make up the whole template length.
    if (shape.rfind("none", 0) == 0)
        return 0;
    // Text from " (" on is a remark. A count such as "name(32)" has no space before its
    // parenthesis and so survives the cut.
    if (const std::size_t note = shape.find(" ("); note != std::string_view::npos)
        shape = shape.substr(0, note);
    std::size_t n = 0;
    // Each pass starts at a dot and consumes one part. For ".column.name(32)" the first pass adds
    // 1 for "column" and leaves ".name(32)", the second adds 32, which makes 33.
    while (!shape.empty()) {
        shape.remove_prefix(1); // the dot
        const std::size_t dot = shape.find('.');
        const std::string_view part = shape.substr(0, dot);
        shape = dot == std::string_view::npos ? std::string_view() : shape.substr(dot);
        // std::stoul stops at the closing parenthesis, so "32)" reads as 32.
        if (const std::size_t paren = part.find('('); paren != std::string_view::npos)
            n += std::stoul(std::string(part.substr(paren + 1)));
        else
            n += part == "IPv4" ? 4 : 1;
    }
    return n;
}

TEST(OidTemplates, EveryTemplateIsItsFixedPartPlusItsPlaceholders)
{
    std::set<std::string_view> seen;
    for (const OidTemplate* t : tpl::kAll) {
        const SnmpOid fixed = ExpandOidNotation(t->fixed);
        // An empty expansion has to stop the test here, because std::equal below is true for an
        // empty range and would hide it.
        ASSERT_FALSE(fixed.empty()) << t->fixed;
        EXPECT_EQ(fixed.size() + Placeholders(t->shape), t->length) << t->fixed << " " << t->shape;
        const SnmpOid copy = TemplateCopy(*t);
        // std::equal gets no end for copy, so the size is settled with an ASSERT before the
        // elements are read.
        ASSERT_EQ(copy.size(), t->length) << t->fixed;
        EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), copy.begin())) << t->fixed;
        // A columnPos at or past the length marks a template without a column. Where there is one,
        // it comes directly after the fixed part, for example at position 13 for kCommunity.
        if (t->columnPos < t->length) {
            EXPECT_EQ(t->columnPos, fixed.size()) << t->fixed;
        }
        seen.insert(t->fixed);
    }
    // Counts distinct fixed parts, not templates: two templates with the same fixed part add one.
    // A new template with a fixed part of its own changes this number.
    EXPECT_EQ(seen.size(), 122u);
}

TEST(OidTemplates, StoredTailValuesAndWholeTemplates)
{
    // Templates can store non-zero values in their tail, such as the final 1 of
    // kShdslEndpointCurr. A builder that overwrites only the positions before it relies on that
    // value being there.
    const struct {
        const OidTemplate& t;
        const char* whole;
    } cases[] = {
        {tpl::kShdslEndpointCurr, "mib-2.10.48.1.5.1.0.0.0.0.1"},
        {tpl::kShdsl15Min, "mib-2.10.48.1.6.1.0.0.0.0.1.0"},
        {tpl::kShdsl1Day, "mib-2.10.48.1.7.1.0.0.0.0.1.1"},
        {tpl::kModel, "ent.300.0"},
        {tpl::kTrapOid, "1.3.6.1.6.3.1.1.4.1.0"},
        {tpl::kLacpPort, "1.2.840.10006.300.43.1.2.1.1.0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemplateCopy(c.t), Oid(c.whole)) << c.t.fixed;
    const SnmpOid trapTemplate = TemplateCopy(tpl::kTrapSource);
    ASSERT_EQ(trapTemplate.size(), 41u);
    EXPECT_TRUE(std::all_of(trapTemplate.begin() + 14, trapTemplate.end(), [](std::uint32_t v) { return v == 0; }));
}

TEST(OidTemplates, CopiesDoNotShareState)
{
    SnmpOid a = TemplateCopy(tpl::kCommunity);
    // Writes the column position in one copy only. If the write reached the template, the column
    // of one request would show up in the next.
    ASSERT_EQ(SetOidSubId(a, 13, 2), 0);
    EXPECT_EQ(TemplateCopy(tpl::kCommunity)[13], 0u);
}

// Builds one binding name from a template the way a builder does.
SnmpOid Build(const OidTemplate& t, std::uint32_t col, const char* text, bool trim)
{
    SnmpOid oid = TemplateCopy(t);
    // The column goes to pos and the name index starts right behind it at pos + 1.
    const std::size_t pos = t.columnPos;
    SnmpVarBindList list;
    // The list needs its binding before a name can be set, and the text must be in oid before oid
    // becomes that name. Any failing step yields an empty OID, which the tests take as failure.
    if (ResizeVarBindList(list, 1) != 0 || SetOidText(oid, pos + 1, text) != 0
        || SetNullVarBindSubId(list, 0, oid, pos, col) != 0)
        return {};
    if (trim && TrimVarBindName(list, 0) != 0)
        return {};
    return list.list[0].name;
}

TEST(IndexEncoding, NameIndexesAreOneSubIdPerCharacterTrimmed)
{
    // The untrimmed name has 34 sub-ids: 13 fixed, the column and 20 for the name. Three
    // characters leave 17 zeros, which trimming removes.
    EXPECT_EQ(Build(tpl::kCommunity, 2, "abc", true), Oid("ent.2.1.7.1.1.2.97.98.99"));
    // With an empty name the whole index is zeros and goes away; trimming stops at the non-zero
    // column.
    EXPECT_EQ(Build(tpl::kCommunity, 2, "", true), Oid("ent.2.1.7.1.1.2"));
    EXPECT_EQ(Build(tpl::kCommunity, 2, "abcdefghijklmnopqrst", true).size(), 34u);
    // 21 characters do not fit a name(20) index.
    EXPECT_TRUE(Build(tpl::kCommunity, 2, "abcdefghijklmnopqrstu", true).empty());
}

TEST(IndexEncoding, AddressAndNumericIndexesAreNeverTrimmed)
{
    SnmpOid oid = TemplateCopy(tpl::kTrapManager);
    const std::uint8_t ip[4] = {10, 0, 0, 1};
    ASSERT_EQ(SetOidSubId(oid, 13, 3), 0);
    ASSERT_EQ(SetOidIpv4(oid, 14, ip), 0);
    EXPECT_EQ(oid, Oid("ent.2.1.6.1.1.3.10.0.0.1"));

    // A trailing index value of 0 stays: only name indexes are trimmed.
    SnmpOid port = TemplateCopy(tpl::kPvc);
    ASSERT_EQ(SetOidSubIds(port, 12, {2, 64, 0, 0}), 0);
    EXPECT_EQ(port, Oid("ent.2.11.1.1.2.64.0.0"));

    SnmpOid shdsl = TemplateCopy(tpl::kShdslEndpointCurr);
    // Four values fill positions 11 to 14. The closing 1 of the expected OID is not written here
    // but comes from the template, and ShdslSide(1) supplies the 2 before it.
    ASSERT_EQ(SetOidSubIds(shdsl, 11, {3, 1001, 1, ShdslSide(1)}), 0);
    EXPECT_EQ(shdsl, Oid("mib-2.10.48.1.5.1.3.1001.1.2.1"));
    EXPECT_EQ(ShdslSide(2), 1u);
}

TEST(OidOps, SetOidTextFitsExactlyAndFailsOneCharacterBeyond)
{
    // Filled with 7 so that positions left alone can be told from positions set to zero.
    SnmpOid oid(6, 7);
    EXPECT_EQ(SetOidText(oid, 3, "abc"), 0);
    EXPECT_EQ(oid, (SnmpOid{7, 7, 7, 97, 98, 99}));
    // Starting at 3, four characters would need position 6, one past the last.
    EXPECT_EQ(SetOidText(oid, 3, "abcd"), kOidOpFailed);
    // The text owns everything from its start to the end of the OID: "a" goes to position 2 and
    // positions 3 to 5 become 0, which clears the longer text written before.
    EXPECT_EQ(SetOidText(oid, 2, "a"), 0);
    EXPECT_EQ(oid, (SnmpOid{7, 7, 97, 0, 0, 0}));
    // A start beyond the end fails even when there is no character to write.
    EXPECT_EQ(SetOidText(oid, 7, ""), kOidOpFailed);
    EXPECT_EQ(SetOidText(oid, 0, nullptr), kOidOpFailed);
}

TEST(OidOps, GetOidTextReadsCharactersAndStopsAtWideSubIds)
{
    std::string text;
    EXPECT_EQ(GetOidText(SnmpOid{1, 97, 98, 99}, 1, text), 0);
    EXPECT_EQ(text, "abc");
    // Zeros behind the name are padding and add no characters, so trimmed and untrimmed names read
    // alike.
    EXPECT_EQ(GetOidText(SnmpOid{1, 97, 98, 99, 0, 0}, 1, text), 0);
    EXPECT_EQ(text, "abc");
    // 256 does not fit a character. The call fails but leaves the "a" read before it in text, so
    // callers must go by the return value and not by whether text is empty.
    EXPECT_EQ(GetOidText(SnmpOid{97, 256, 98}, 0, text), kOidOpFailed);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(GetOidText(SnmpOid{97}, 2, text), kOidOpFailed);
}

TEST(OidOps, SubIdAndAddressAccessorsCheckPositions)
{
    const SnmpOid oid{1, 2, 192, 168, 0, 1};
    EXPECT_EQ(GetOidSubId(oid, 5), 1);
    EXPECT_EQ(GetOidSubId(oid, 6), -1);
    std::uint8_t ip[4] = {};
    // Takes positions 2 to 5, the last four of six; starting at 3 would need a seventh.
    EXPECT_EQ(GetOidIpv4(oid, 2, ip), 0);
    EXPECT_EQ(ip[0], 192);
    EXPECT_EQ(ip[3], 1);
    EXPECT_EQ(GetOidIpv4(oid, 3, ip), kOidOpFailed);
    std::uint8_t mac[6] = {};
    // A MAC address takes six sub-ids, so in this OID only position 0 leaves enough room.
    EXPECT_EQ(GetOidMac(oid, 0, mac), 0);
    EXPECT_EQ(GetOidMac(oid, 1, mac), kOidOpFailed);
    SnmpOid w = oid;
    EXPECT_EQ(SetOidSubId(w, 6, 1), kOidOpFailed);
    EXPECT_EQ(SetOidSubIds(w, 4, {1, 2, 3}), kOidOpFailed);
    // An empty value list counts as a failure, not as a write that has nothing to do.
    EXPECT_EQ(SetOidSubIds(w, 0, {}), kOidOpFailed);
    EXPECT_EQ(SetOidMac(w, 1, mac), kOidOpFailed);
}

TEST(OidOps, CopyFromBindingNames)
{
    const SnmpVarBindList list = ListOfNames({"1.3.6.1.4.1.9.10.0.0.1"});
    SnmpOid oid(8, 0);
    // The arguments are target OID and position, then list, binding and position in its name. The
    // name has 11 sub-ids and its address sits at 7 to 10; starting at 8 would need position 11.
    EXPECT_EQ(CopyVarBindIpv4(oid, 1, list, 0, 7), 0);
    EXPECT_EQ(oid, (SnmpOid{0, 10, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(CopyVarBindIpv4(oid, 1, list, 0, 8), kOidOpFailed); // past the name
    EXPECT_EQ(CopyVarBindSubId(oid, 0, list, 1, 0), kOidOpFailed); // no binding 1
    EXPECT_EQ(CopyVarBindMac(oid, 3, list, 0, 0), kOidOpFailed);  // no room in oid
    // The tail copies what fits and zeroes the rest.
    oid.assign(6, 9);
    // The preset 9s show what the copy touches: positions before the start keep them, the rest is
    // copied or zeroed. Here four sub-ids meet exactly four places.
    EXPECT_EQ(CopyVarBindTail(oid, 2, list, 0, 7), 0);
    EXPECT_EQ(oid, (SnmpOid{9, 9, 10, 0, 0, 1}));
    oid.assign(6, 9);
    EXPECT_EQ(CopyVarBindTail(oid, 4, list, 0, 7), 0); // only two fit
    EXPECT_EQ(oid, (SnmpOid{9, 9, 9, 9, 10, 0}));
    oid.assign(6, 9);
    EXPECT_EQ(CopyVarBindTail(oid, 2, list, 0, 10), 0); // the rest becomes 0
    EXPECT_EQ(oid, (SnmpOid{9, 9, 1, 0, 0, 0}));
    // The start lies past the 11 sub-ids of the name, which is an error and not an empty tail.
    EXPECT_EQ(CopyVarBindTail(oid, 2, list, 0, 12), kOidOpFailed);
}

TEST(OidOps, CompareInSnmpOrder)
{
    EXPECT_EQ(CompareOid(Oid("1.3.6"), Oid("1.3.6")), 0);
    // When one OID is the beginning of the other, the shorter sorts first.
    EXPECT_LT(CompareOid(Oid("1.3.6"), Oid("1.3.6.1")), 0);
    EXPECT_GT(CompareOid(Oid("1.3.7"), Oid("1.3.6.1")), 0);
    // Sub-ids compare as numbers; compared as text, "10" would sort before "2".
    EXPECT_LT(CompareOid(Oid("1.3.6.2"), Oid("1.3.6.10")), 0);
    EXPECT_EQ(CompareOidPrefix(Oid("1.3.6.1"), Oid("1.3.6.2"), 3), 0);
    EXPECT_NE(CompareOidPrefix(Oid("1.3.6.1"), Oid("1.3.6.2"), 4), 0);
    // An OID shorter than the prefix length does not match, even though the sub-ids it has agree.
    EXPECT_NE(CompareOidPrefix(Oid("1.3"), Oid("1.3.6"), 3), 0);
}

TEST(BindingOps, SetNullVarBindsFillsWhatFitsThenFails)
{
    SnmpVarBindList list;
    ASSERT_EQ(ResizeVarBindList(list, 2), 0);
    SnmpOid oid = TemplateCopy(tpl::kBoard);
    ASSERT_EQ(SetOidSubId(oid, 13, 5), 0);
    // Three columns meet two bindings. Columns 3 and 4 are written before the third fails and they
    // stay, so a failed call can leave the list partly filled.
    EXPECT_EQ(SetNullVarBinds(list, 0, oid, 12, {3, 4, 6}), kOidOpFailed);
    EXPECT_EQ(list.list[0].name, Oid("ent.2.1.11.1.3.5"));
    EXPECT_EQ(list.list[1].name, Oid("ent.2.1.11.1.4.5"));
    EXPECT_EQ(list.list[1].value.type, ber::kNull);
    EXPECT_EQ(SetNullVarBinds(list, 0, oid, 12, {}), kOidOpFailed);
    EXPECT_EQ(ResizeVarBindList(list, 0), kOidOpFailed);
}

TEST(BindingOps, SetValuesByType)
{
    SnmpVarBindList list;
    // Bindings 0 to 6 take the good values. Binding 7 exists but stays free for the refused calls,
    // so those fail because of the value and not the index; binding 8 is past the end.
    ASSERT_EQ(ResizeVarBindList(list, 8), 0);
    SnmpOid oid = TemplateCopy(tpl::kEntSystem);
    const std::uint8_t ip[4] = {10, 1, 2, 3};
    const std::uint8_t mac[6] = {0, 1, 2, 3, 4, 5};
    // The low word comes first, as the read back into low and high confirms.
    const std::uint32_t halves[2] = {0x89ABCDEF, 0x01234567};
    const char longText[] = "0123456789";
    EXPECT_EQ(SetVarBindInteger(list, 0, oid, 10, 1, -7), 0);
    EXPECT_EQ(SetVarBindGauge(list, 1, oid, 10, 2, 3000000000u), 0);
    EXPECT_EQ(SetVarBindString(list, 2, oid, 10, 3, "abc"), 0);
    EXPECT_EQ(SetVarBindIpAddress(list, 3, oid, 10, 4, ip), 0);
    EXPECT_EQ(SetVarBindMac(list, 4, oid, 10, 5, mac), 0);
    EXPECT_EQ(SetVarBindValue(list, 5, oid, 10, 6, ber::kCounter64, halves, 8), 0);
    // Byte strings take the low 16 bits of the length.
    EXPECT_EQ(SetVarBindValue(list, 6, oid, 10, 7, ber::kOctetString, longText, 0x10003), 0);
    EXPECT_EQ(SetVarBindValue(list, 7, oid, 10, 8, ber::kObjectId, longText, 1), kOidOpFailed);
    EXPECT_EQ(SetVarBindValue(list, 7, oid, 10, 8, ber::kInteger, nullptr, 4), kOidOpFailed);
    EXPECT_EQ(SetVarBindString(list, 7, oid, 10, 8, nullptr), kOidOpFailed);
    EXPECT_EQ(SetVarBindInteger(list, 8, oid, 10, 8, 1), kOidOpFailed);

    EXPECT_EQ(list.list[0].name, Oid("ent.2.1.1.0"));
    EXPECT_EQ(GetVarBindIntegerValue(list, 0), -7);
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so a gauge has to be read
    // unsigned.
    EXPECT_EQ(GetVarBindUnsignedValue(list, 1), 3000000000u);
    EXPECT_EQ(list.list[1].value.type, ber::kGauge);
    std::string text;
    EXPECT_EQ(GetVarBindString(list, 2, text), 0);
    EXPECT_EQ(text, "abc");
    std::uint8_t ipBack[4] = {};
    EXPECT_EQ(GetVarBindIpv4(list, 3, ipBack), 0);
    EXPECT_EQ(ipBack[3], 3);
    std::uint8_t macBack[6] = {};
    EXPECT_EQ(GetVarBindMac(list, 4, macBack), 0);
    EXPECT_EQ(macBack[5], 5);
    std::uint32_t low = 0, high = 0;
    EXPECT_EQ(GetVarBindCounter64(list, 5, low, high), 0);
    EXPECT_EQ(low, 0x89ABCDEFu);
    EXPECT_EQ(high, 0x01234567u);
    EXPECT_EQ(GetVarBindString(list, 6, text), 0);
    // 0x10003 keeps 3 as its low 16 bits, so only the first three characters are stored.
    EXPECT_EQ(text, "012");
}

TEST(BindingOps, TypedReadsCheckTheValueType)
{
    SnmpVarBindList list;
    ASSERT_EQ(ResizeVarBindList(list, 3), 0);
    // The values are set directly, so that lengths such as the three-byte address can be stored.
    list.list[0].value.type = ber::kOctetString;
    list.list[0].value.bytes.assign(40, 'x');
    list.list[1].value.type = ber::kObjectId;
    list.list[1].value.oid = {1, 3, 6};
    list.list[2].value.type = ber::kIpAddress;
    list.list[2].value.bytes = {1, 2, 3};

    // Room for 32 characters and the terminator. A string of 40 is cut to fit and the call still
    // succeeds, so the result does not tell callers that text was lost.
    char field[33];
    EXPECT_EQ(GetVarBindStringN(list, 0, field, sizeof field), 0);
    EXPECT_EQ(std::string(field), std::string(32, 'x'));
    std::uint8_t octets[8];
    std::size_t copied = 0;
    EXPECT_EQ(GetVarBindOctetsN(list, 0, octets, sizeof octets, &copied), 0);
    // Raw octets get no terminator, so all 8 places hold data.
    EXPECT_EQ(copied, 8u);
    std::int32_t i = 0;
    EXPECT_EQ(GetVarBindInteger(list, 0, i), kOidOpFailed);
    // This call returns the value itself, so its failure code lies among possible values;
    // GetVarBindInteger keeps result and value apart.
    EXPECT_EQ(GetVarBindIntegerValue(list, 0), kOidOpFailed);
    std::size_t count = 0;
    const std::uint32_t* ids = nullptr;
    EXPECT_EQ(GetVarBindOid(list, 1, count, &ids), 0);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(ids[2], 6u);
    EXPECT_EQ(GetVarBindOid(list, 0, count), kOidOpFailed);
    EXPECT_EQ(GetVarBindStringN(list, 1, field, sizeof field), kOidOpFailed);
    std::uint8_t ip[4];
    EXPECT_EQ(GetVarBindIpv4(list, 2, ip), kOidOpFailed); // only 3 bytes
    std::uint8_t mac[6];
    EXPECT_EQ(GetVarBindMac(list, 2, mac), kOidOpFailed); // IpAddress is no MAC
    std::string none;
    EXPECT_EQ(GetVarBindString(list, 3, none), kOidOpFailed);
}

TEST(BindingOps, NameLengthChecks)
{
    SnmpVarBindList list;
    list.list.resize(3);
    list.list[0].name.assign(16, 1);
    list.list[1].name.assign(16, 1);
    list.list[2].name.assign(9, 1);
    // Each pair is a number of bindings and their name length, applied in order: two names of 16,
    // then one of 9.
    EXPECT_EQ(CheckVarBindNameLengthRuns(list, {{2, 16}, {1, 9}}), 0);
    // The runs must cover the list exactly. Two of three bindings is too few, and the four asked
    // for next are too many.
    EXPECT_EQ(CheckVarBindNameLengthRuns(list, {{2, 16}}), kOidOpFailed);
    EXPECT_EQ(CheckVarBindNameLengthRuns(list, {{2, 16}, {2, 9}}), kOidOpFailed);
    EXPECT_EQ(CheckVarBindNameLengthRuns(list, {{1, 16}, {2, 16}}), kOidOpFailed);
    // A run of zero bindings is refused, although the other two runs would add up to the three in
    // the list.
    EXPECT_EQ(CheckVarBindNameLengthRuns(list, {{2, 16}, {0, 9}, {1, 9}}), kOidOpFailed);
    EXPECT_EQ(CheckVarBindNameMinLengthRuns(list, {{2, 15}, {1, 9}}), 0);
    // With minimum lengths one run can span names of different lengths, as 16, 16 and 9 are all at
    // least 9.
    EXPECT_EQ(CheckVarBindNameMinLengthRuns(list, {{3, 9}}), 0);
    EXPECT_EQ(CheckVarBindNameMinLengthRuns(list, {{3, 10}}), kOidOpFailed);
    EXPECT_EQ(CheckVarBindNameLengths(list, {16, 16, 9}), 0);
    // One length is needed for each binding; leaving out the third fails even though the first two
    // are right.
    EXPECT_EQ(CheckVarBindNameLengths(list, {16, 16}), kOidOpFailed);
    EXPECT_EQ(CheckVarBindNameMinLengths(list, {10, 10, 9}), 0);
    EXPECT_EQ(CheckVarBindNameMinLengths(list, {10, 10, 10}), kOidOpFailed);
    EXPECT_EQ(CheckVarBindNameLength(list, 2, 9), 0);
    EXPECT_EQ(CheckVarBindNameLength(list, 3, 9), kOidOpFailed);
    EXPECT_EQ(CheckVarBindNameMinLength(list, 0, 17), kOidOpFailed);
}

TEST(BindingOps, MatchNamesAndTrimmedNamePrefixes)
{
    const SnmpVarBindList list = ListOfNames({"ent.2.1.7.1.1.2.97.98", "ent.2.1.7.1.1.3.97.98", "ent.2.1.11.1.3.5"});
    SnmpOid names = TemplateCopy(tpl::kCommunity);
    // Copies the index 97.98 of the first name behind the column position and zeroes the remaining
    // 18 places of the 34.
    ASSERT_EQ(CopyVarBindTail(names, 14, list, 0, 14), 0);
    // The column is passed in, since position 13 of names still holds 0. The prefix match accepts
    // the 16 sub-ids of the received name because the rest of names is zeros.
    EXPECT_EQ(MatchVarBindPrefix(list, 0, names, 13, 2), 0);
    // Binding 0 is checked against the first column and binding 1 against the second, so order
    // matters and {3, 2} fails.
    EXPECT_EQ(MatchVarBindPrefixes(list, 0, names, 13, {2, 3}), 0);
    EXPECT_EQ(MatchVarBindPrefixes(list, 0, names, 13, {3, 2}), kOidOpFailed);
    EXPECT_EQ(MatchVarBindName(list, 0, names, 13, 2), kOidOpFailed); // trimmed name is shorter
    // A non-zero sub-id after the name in the template copy rejects it.
    SnmpOid dirty = names;
    // The received name ends at position 15, so position 20 asks for more than the reply holds.
    dirty[20] = 1;
    EXPECT_EQ(MatchVarBindPrefix(list, 0, dirty, 13, 2), kOidOpFailed);

    SnmpOid boards = TemplateCopy(tpl::kBoard);
    ASSERT_EQ(SetOidSubId(boards, 13, 5), 0);
    // A board name has a single number as index and the same length as its template, so the exact
    // match works here.
    EXPECT_EQ(MatchVarBindName(list, 2, boards, 12, 3), 0);
    EXPECT_EQ(MatchVarBindNames(list, 2, boards, 12, {3}), 0);
    EXPECT_EQ(MatchVarBindName(list, 2, boards, 12, 4), kOidOpFailed);
    EXPECT_EQ(MatchVarBindName(list, 3, boards, 12, 3), kOidOpFailed);
    EXPECT_EQ(MatchVarBindNames(list, 0, boards, 12, {}), kOidOpFailed);
}

TEST(BindingOps, TrimDropsOnlyTrailingZeros)
{
    SnmpVarBindList list = ListOfNames({"1.3.0.6.0.0", "1.3.6"});
    // The last arguments are first binding and count. The inner 0 of "1.3.0.6.0.0" stays and only
    // the two at the end go.
    EXPECT_EQ(TrimVarBindNames(list, 0, 2), 0);
    EXPECT_EQ(list.list[0].name, Oid("1.3.0.6"));
    EXPECT_EQ(list.list[1].name, Oid("1.3.6"));
    // Two names from binding 1 on would need a binding 2, so the range is refused.
    EXPECT_EQ(TrimVarBindNames(list, 1, 2), kOidOpFailed);
    EXPECT_EQ(TrimVarBindNames(list, 0, 0), kOidOpFailed);
}

TEST(ParseOidText, AcceptsDotsLikeTheTrapListenerNeedsAndRejectsTheRest)
{
    // Empty parts between dots are skipped, so "1..3" gives 1.3, but text without any number
    // fails. 4294967295 is the largest 32-bit sub-id; one more is refused instead of wrapping to
    // 0.
    const struct {
        const char* text;
        bool ok;
        SnmpOid ids;
    } cases[] = {
        {".1.3.6", true, {1, 3, 6}},
        {"1.3.6", true, {1, 3, 6}},
        {"1..3", true, {1, 3}},
        {"7", true, {7}},
        {"1.3.4294967295", true, {1, 3, 4294967295u}},
        {"1.3.x", false, {}},
        {"1.3.4294967296", false, {}},
        {"1.-3", false, {}},
        {"", false, {}},
        {".", false, {}},
    };
    for (const auto& c : cases) {
        SnmpOid oid;
        EXPECT_EQ(ParseOidText(c.text, oid), c.ok ? 0 : -1) << c.text;
        // For rejected text the content of oid is left unchecked, so nothing should be built on it
        // after a failure.
        if (c.ok) {
            EXPECT_EQ(oid, c.ids) << c.text;
        }
    }
    SnmpOid oid;
    EXPECT_EQ(ParseOidText(nullptr, oid), -1);
    std::string text;
    // 127 times "1." makes 254 characters. Adding "12" gives 256 and is refused; dropping the last
    // character gives 255 and passes. Both texts name 128 sub-ids, so it is the text length that
    // decides.
    for (int k = 0; k < 127; ++k)
        text += "1.";
    text += "12"; // 256 characters
    EXPECT_EQ(ParseOidText(text.c_str(), oid), -1);
    text.pop_back(); // 255
    EXPECT_EQ(ParseOidText(text.c_str(), oid), 0);
    EXPECT_EQ(oid.size(), 128u);
}

} // namespace
} // namespace ovram
