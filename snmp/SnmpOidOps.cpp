/*
 * Builds and reads the names and values of SNMP variable bindings. For a request, a caller sizes
 * the list, writes a column number into a template OID at a given position, copies that OID into
 * an entry with a null or typed value, and may trim the zero padding. For a reply, it checks the
 * name lengths, matches the names against the same template and reads the values out by type.
 * Positions and indexes count from 0 and are checked before use. The template is changed in place
 * and keeps its length, and functions that take several entries stop at the first failure, leaving
 * earlier entries changed.
 */
#include "snmp/SnmpOidOps.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>

namespace ovram {

// Numbers separated by dots, any first arc (a relative tail).
static bool ParseArcs(std::string_view text, std::vector<std::uint32_t>& ids)
{
    return BerParseOidText("1.3." + std::string(text), ids) && (ids.erase(ids.begin(), ids.begin() + 2), true);
}

// Turns "ent." or "mib-2." followed by numbers into the full OID, and takes other text as a
// complete numeric OID. "mib-2.1.3" gives the ids of kMib2Oid followed by 1 and 3. Text that does
// not parse gives an empty OID, which callers must test for.
SnmpOid ExpandOidNotation(std::string_view text)
{
    SnmpOid ids;
    std::vector<std::uint32_t> tail;
    // rfind with position 0 looks at the start of the text only, which makes it a prefix test.
    if (text.rfind("ent.", 0) == 0) {
        ids.assign(std::begin(kEnterpriseOid), std::end(kEnterpriseOid));
        text.remove_prefix(4);
    } else if (text.rfind("mib-2.", 0) == 0) {
        ids.assign(std::begin(kMib2Oid), std::end(kMib2Oid));
        text.remove_prefix(6);
    } else {
        return BerParseOidText(text, tail) ? tail : SnmpOid();
    }
    if (!ParseArcs(text, tail))
        return {};
    ids.insert(ids.end(), tail.begin(), tail.end());
    return ids;
}

namespace {

constexpr int kOk = 0;

bool Has(const SnmpVarBindList& list, std::size_t i) { return i < list.list.size(); }

// Room for n sub-ids from pos.
bool Fits(const SnmpOid& oid, std::size_t pos, std::size_t n) { return pos <= oid.size() && n <= oid.size() - pos; }

bool IsUnsigned32(std::uint8_t t)
{
    return t == ber::kCounter || t == ber::kGauge || t == ber::kTimeTicks || t == ber::kUInteger32;
}

bool IsNumber(std::uint8_t t) { return t == ber::kInteger || IsUnsigned32(t); }

} // namespace

// Entries below n keep their contents, so a reused list still holds old names and values until
// they are set again. A size of 0 is refused, and an allocation failure becomes a return code
// instead of an exception.
int ResizeVarBindList(SnmpVarBindList& list, std::size_t n)
{
    if (n == 0)
        return kOidOpFailed;
    try {
        list.list.resize(n);
    } catch (const std::bad_alloc&) {
        return kOidOpNoMemory;
    } catch (const std::length_error&) {
        return kOidOpNoMemory;
    }
    return kOk;
}

// The result is 64 bits wide so that -1 for "no such position" cannot be confused with a sub-id,
// not even 4294967295.
std::int64_t GetOidSubId(const SnmpOid& oid, std::size_t pos)
{
    return pos < oid.size() ? static_cast<std::int64_t>(oid[pos]) : -1;
}

// Reads one character per sub-id up to the first 0 or the end: {65, 66, 0, 0} gives "AB". A
// position just past the end gives an empty text and succeeds. On a sub-id above 255 it fails, and
// text keeps the characters read before it.
int GetOidText(const SnmpOid& oid, std::size_t pos, std::string& text)
{
    text.clear();
    if (pos > oid.size())
        return kOidOpFailed;
    for (std::size_t k = pos; k < oid.size(); ++k) {
        if (oid[k] > 255)
            return kOidOpFailed;
        if (oid[k] == 0)
            break; // the padding of a name index
        text.push_back(static_cast<char>(oid[k]));
    }
    return kOk;
}

static int GetOidBytes(const SnmpOid& oid, std::size_t pos, std::uint8_t* out, std::size_t n)
{
    if (!out || !Fits(oid, pos, n))
        return kOidOpFailed;
    // All sub-ids are checked before the first byte is written, so a failure leaves the caller's
    // buffer untouched.
    for (std::size_t k = 0; k < n; ++k) {
        if (oid[pos + k] > 255)
            return kOidOpFailed;
    }
    for (std::size_t k = 0; k < n; ++k)
        out[k] = static_cast<std::uint8_t>(oid[pos + k]);
    return kOk;
}

int GetOidIpv4(const SnmpOid& oid, std::size_t pos, std::uint8_t* ip4) { return GetOidBytes(oid, pos, ip4, 4); }
int GetOidMac(const SnmpOid& oid, std::size_t pos, std::uint8_t* mac6) { return GetOidBytes(oid, pos, mac6, 6); }

int SetOidSubId(SnmpOid& oid, std::size_t pos, std::uint32_t value)
{
    if (pos >= oid.size())
        return kOidOpFailed;
    oid[pos] = value;
    return kOk;
}

int SetOidSubIds(SnmpOid& oid, std::size_t pos, std::initializer_list<std::uint32_t> values)
{
    if (values.size() == 0 || !Fits(oid, pos, values.size()))
        return kOidOpFailed;
    std::copy(values.begin(), values.end(), oid.begin() + static_cast<std::ptrdiff_t>(pos));
    return kOk;
}

// Writes the text and zeroes the rest of the OID, so the text must be its last part: "AB" at the
// start of a four-id tail gives 65, 66, 0, 0. Text that does not fit is refused, not cut.
int SetOidText(SnmpOid& oid, std::size_t pos, const char* text)
{
    if (!text)
        return kOidOpFailed;
    const std::size_t n = std::strlen(text);
    if (!Fits(oid, pos, n))
        return kOidOpFailed;
    // Through unsigned char, since a negative char would otherwise turn into a huge sub-id.
    for (std::size_t k = 0; k < n; ++k)
        oid[pos + k] = static_cast<unsigned char>(text[k]);
    std::fill(oid.begin() + static_cast<std::ptrdiff_t>(pos + n), oid.end(), 0u);
    return kOk;
}

static int SetOidBytes(SnmpOid& oid, std::size_t pos, const std::uint8_t* in, std::size_t n)
{
    if (!in || !Fits(oid, pos, n))
        return kOidOpFailed;
    for (std::size_t k = 0; k < n; ++k)
        oid[pos + k] = in[k];
    return kOk;
}

int SetOidIpv4(SnmpOid& oid, std::size_t pos, const std::uint8_t* ip4) { return SetOidBytes(oid, pos, ip4, 4); }
int SetOidMac(SnmpOid& oid, std::size_t pos, const std::uint8_t* mac6) { return SetOidBytes(oid, pos, mac6, 6); }

// Copies n sub-ids from an entry's name into the template, typically to carry an index from a
// reply into the next request. Both ranges are checked first, so a failure changes nothing.
int CopyVarBindSubIds(SnmpOid& oid, std::size_t pos, std::size_t n, const SnmpVarBindList& list, std::size_t i,
                      std::size_t from)
{
    if (n == 0 || !Has(list, i))
        return kOidOpFailed;
    const SnmpOid& name = list.list[i].name;
    if (!Fits(name, from, n) || !Fits(oid, pos, n))
        return kOidOpFailed;
    std::copy_n(name.begin() + static_cast<std::ptrdiff_t>(from), n, oid.begin() + static_cast<std::ptrdiff_t>(pos));
    return kOk;
}

int CopyVarBindSubId(SnmpOid& oid, std::size_t pos, const SnmpVarBindList& list, std::size_t i, std::size_t from)
{
    return CopyVarBindSubIds(oid, pos, 1, list, i, from);
}

// Copies what follows position from in the name, cut to the room in the template and padded with
// zeros. For a name of 14 ids and a template of 16, both from position 11, 3 ids are copied and 2
// zeros follow. A longer tail is cut without an error, unlike in CopyVarBindSubIds.
int CopyVarBindTail(SnmpOid& oid, std::size_t pos, const SnmpVarBindList& list, std::size_t i, std::size_t from)
{
    if (!Has(list, i) || pos > oid.size())
        return kOidOpFailed;
    const SnmpOid& name = list.list[i].name;
    if (from > name.size())
        return kOidOpFailed;
    const std::size_t n = std::min(name.size() - from, oid.size() - pos);
    std::copy_n(name.begin() + static_cast<std::ptrdiff_t>(from), n, oid.begin() + static_cast<std::ptrdiff_t>(pos));
    std::fill(oid.begin() + static_cast<std::ptrdiff_t>(pos + n), oid.end(), 0u);
    return kOk;
}

int CopyVarBindIpv4(SnmpOid& oid, std::size_t pos, const SnmpVarBindList& list, std::size_t i, std::size_t from)
{
    return CopyVarBindSubIds(oid, pos, 4, list, i, from);
}

int CopyVarBindMac(SnmpOid& oid, std::size_t pos, const SnmpVarBindList& list, std::size_t i, std::size_t from)
{
    return CopyVarBindSubIds(oid, pos, 6, list, i, from);
}

int CompareOid(const SnmpOid& a, const SnmpOid& b) { return SnmpUtilOidCmp(a, b); }

int CompareOidPrefix(const SnmpOid& a, const SnmpOid& b, std::size_t n) { return SnmpUtilOidNCmp(a, b, n); }

int SetVarBindName(SnmpVarBindList& list, std::size_t i, const SnmpOid& oid)
{
    if (!Has(list, i))
        return kOidOpFailed;
    list.list[i].name = oid;
    return kOk;
}

// The index is checked before the template is touched. On success the template keeps col, so the
// next call with the same position simply replaces it.
int SetVarBindNameSubId(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos, std::uint32_t col)
{
    if (!Has(list, i) || SetOidSubId(oid, pos, col) != kOk)
        return kOidOpFailed;
    return SetVarBindName(list, i, oid);
}

static void MakeNull(SnmpAny& v)
{
    // Replacing the whole value also drops any number or bytes left from an earlier use of the
    // entry.
    v = SnmpAny{};
}

int SetNullVarBind(SnmpVarBindList& list, std::size_t i, const SnmpOid& oid)
{
    if (SetVarBindName(list, i, oid) != kOk)
        return kOidOpFailed;
    MakeNull(list.list[i].value);
    return kOk;
}

int SetNullVarBindSubId(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos, std::uint32_t col)
{
    if (SetVarBindNameSubId(list, i, oid, pos, col) != kOk)
        return kOidOpFailed;
    MakeNull(list.list[i].value);
    return kOk;
}

// Fills consecutive entries, one per column: with first 0 and columns 2, 3, 5, entries 0 to 2 get
// names that differ only at pos. The list must already be large enough, and afterwards the
// template holds the last column written.
int SetNullVarBinds(SnmpVarBindList& list, std::size_t first, SnmpOid& oid, std::size_t pos,
                    std::initializer_list<std::uint32_t> cols)
{
    if (cols.size() == 0)
        return kOidOpFailed;
    std::size_t k = 0;
    for (std::uint32_t col : cols) {
        if (SetNullVarBindSubId(list, first + k, oid, pos, col) != kOk)
            return kOidOpFailed;
        ++k;
    }
    return kOk;
}

// Sets name and value together. What value must point to depends on type: a 32-bit number in host
// order, 4 address bytes, two 32-bit halves for a Counter64, or length raw bytes for the string
// types. length is ignored for the others.
int SetVarBindValue(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos, std::uint32_t col,
                    std::uint8_t type, const void* value, std::uint32_t length)
{
    if (!value)
        return kOidOpFailed;
    // The type is checked before anything is written, so an unsupported one, such as an object id,
    // leaves both the list and the template as they were.
    switch (type) {
    case ber::kInteger:
    case ber::kCounter:
    case ber::kGauge:
    case ber::kTimeTicks:
    case ber::kUInteger32:
    case ber::kOctetString:
    case ber::kBitString:
    case ber::kOpaque:
    case ber::kIpAddress:
    case ber::kCounter64: break;
    default: return kOidOpFailed;
    }
    if (SetVarBindNameSubId(list, i, oid, pos, col) != kOk)
        return kOidOpFailed;
    SnmpAny& v = list.list[i].value;
    MakeNull(v);
    v.type = type;
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    switch (type) {
    case ber::kInteger:
    case ber::kCounter:
    case ber::kGauge:
    case ber::kTimeTicks:
    case ber::kUInteger32: std::memcpy(&v.number, value, sizeof v.number); break;
    case ber::kIpAddress: v.bytes.assign(bytes, bytes + 4); break;
    case ber::kCounter64: {
        std::uint32_t halves[2];
        std::memcpy(halves, value, sizeof halves);
        // The low half comes first: halves {1, 2} make 2 * 4294967296 + 1 = 8589934593.
        // GetVarBindCounter64 splits the value the same way.
        v.number64 = (static_cast<std::uint64_t>(halves[1]) << 32) | halves[0];
        break;
    }
    // Only the low 16 bits of length count, so data must be shorter than 65536 bytes to be stored
    // whole.
    default: v.bytes.assign(bytes, bytes + (length & 0xFFFF)); break;
    }
    return kOk;
}

int SetVarBindOctets(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos, std::uint32_t col,
                     const void* data, std::uint32_t length)
{
    return SetVarBindValue(list, i, oid, pos, col, ber::kOctetString, data, length);
}

// The terminator is not sent, and an empty text gives an octet string of length 0.
int SetVarBindString(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos, std::uint32_t col,
                     const char* text)
{
    if (!text)
        return kOidOpFailed;
    return SetVarBindOctets(list, i, oid, pos, col, text, static_cast<std::uint32_t>(std::strlen(text)));
}

int SetVarBindInteger(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos, std::uint32_t col,
                      std::int32_t value)
{
    return SetVarBindValue(list, i, oid, pos, col, ber::kInteger, &value, 4);
}

int SetVarBindGauge(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos, std::uint32_t col,
                    std::uint32_t value)
{
    return SetVarBindValue(list, i, oid, pos, col, ber::kGauge, &value, 4);
}

int SetVarBindIpAddress(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos, std::uint32_t col,
                        const std::uint8_t* ip4)
{
    return SetVarBindValue(list, i, oid, pos, col, ber::kIpAddress, ip4, 4);
}

// A MAC address travels as a plain octet string of 6 bytes; a null pointer is refused further
// down, in SetVarBindValue.
int SetVarBindMac(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos, std::uint32_t col,
                  const std::uint8_t* mac6)
{
    return SetVarBindOctets(list, i, oid, pos, col, mac6, 6);
}

// Removes the zero padding that SetOidText and CopyVarBindTail leave. It cannot tell padding from
// a real final 0: {1, 3, 6, 0, 0} becomes {1, 3, 6}, so a name whose last index is truly 0 must
// not go through here.
int TrimVarBindName(SnmpVarBindList& list, std::size_t i)
{
    if (!Has(list, i))
        return kOidOpFailed;
    SnmpOid& name = list.list[i].name;
    while (!name.empty() && name.back() == 0)
        name.pop_back();
    return kOk;
}

int TrimVarBindNames(SnmpVarBindList& list, std::size_t first, std::size_t n)
{
    if (n == 0)
        return kOidOpFailed;
    for (std::size_t k = 0; k < n; ++k) {
        if (TrimVarBindName(list, first + k) != kOk)
            return kOidOpFailed;
    }
    return kOk;
}

int CheckVarBindNameLength(const SnmpVarBindList& list, std::size_t i, std::size_t len)
{
    return Has(list, i) && list.list[i].name.size() == len ? kOk : kOidOpFailed;
}

int CheckVarBindNameMinLength(const SnmpVarBindList& list, std::size_t i, std::size_t min)
{
    return Has(list, i) && list.list[i].name.size() >= min ? kOk : kOidOpFailed;
}

static int CheckLengths(const SnmpVarBindList& list, std::initializer_list<std::size_t> lens, bool exact)
{
    // One length is needed per entry: a reply with more or fewer entries than expected fails even
    // if the names present would fit.
    if (lens.size() == 0 || lens.size() != list.list.size())
        return kOidOpFailed;
    std::size_t k = 0;
    for (std::size_t len : lens) {
        const std::size_t have = list.list[k++].name.size();
        if (exact ? have != len : have < len)
            return kOidOpFailed;
    }
    return kOk;
}

int CheckVarBindNameLengths(const SnmpVarBindList& list, std::initializer_list<std::size_t> lens)
{
    return CheckLengths(list, lens, true);
}

int CheckVarBindNameMinLengths(const SnmpVarBindList& list, std::initializer_list<std::size_t> mins)
{
    return CheckLengths(list, mins, false);
}

// Checks the list against runs of (number of entries, name length): {2, 12}, {1, 14} fits three
// names of 12, 12 and 14 ids. Zero in either place is refused.
static int CheckRuns(const SnmpVarBindList& list, std::initializer_list<SnmpLengthRun> runs, bool exact)
{
    if (runs.size() == 0)
        return kOidOpFailed;
    std::size_t k = 0;
    for (const SnmpLengthRun& run : runs) {
        if (run.first == 0 || run.second == 0)
            return kOidOpFailed;
        for (std::size_t c = 0; c < run.first; ++c, ++k) {
            if (k >= list.list.size())
                return kOidOpFailed;
            const std::size_t have = list.list[k].name.size();
            if (exact ? have != run.second : have < run.second)
                return kOidOpFailed;
        }
    }
    // The runs must cover the list exactly; entries left over after the last run are a failure
    // too.
    return k == list.list.size() ? kOk : kOidOpFailed;
}

int CheckVarBindNameLengthRuns(const SnmpVarBindList& list, std::initializer_list<SnmpLengthRun> runs)
{
    return CheckRuns(list, runs, true);
}

int CheckVarBindNameMinLengthRuns(const SnmpVarBindList& list, std::initializer_list<SnmpLengthRun> runs)
{
    return CheckRuns(list, runs, false);
}

// Compares the whole name, length included, so a template still padded with zeros does not match a
// trimmed name; MatchVarBindPrefix is for that case. The template holds col afterwards even when
// the names differ.
int MatchVarBindName(const SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos, std::uint32_t col)
{
    if (!Has(list, i) || SetOidSubId(oid, pos, col) != kOk)
        return kOidOpFailed;
    return list.list[i].name == oid ? kOk : kOidOpFailed;
}

int MatchVarBindNames(const SnmpVarBindList& list, std::size_t first, SnmpOid& oid, std::size_t pos,
                      std::initializer_list<std::uint32_t> cols)
{
    if (cols.size() == 0)
        return kOidOpFailed;
    std::size_t k = 0;
    for (std::uint32_t col : cols) {
        if (MatchVarBindName(list, first + k++, oid, pos, col) != kOk)
            return kOidOpFailed;
    }
    return kOk;
}

int MatchVarBindPrefix(const SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                       std::uint32_t col)
{
    if (!Has(list, i) || SetOidSubId(oid, pos, col) != kOk)
        return kOidOpFailed;
    const SnmpOid& name = list.list[i].name;
    // The name must be the start of the template and what remains of the template must be zeros.
    // Name {1, 3, 6, 5} matches template {1, 3, 6, 5, 0, 0} but not {1, 3, 6, 5, 0, 7}. A name
    // longer than the template fails.
    if (oid.size() < name.size() || !std::equal(name.begin(), name.end(), oid.begin()))
        return kOidOpFailed;
    for (std::size_t k = name.size(); k < oid.size(); ++k) {
        if (oid[k] != 0)
            return kOidOpFailed;
    }
    return kOk;
}

int MatchVarBindPrefixes(const SnmpVarBindList& list, std::size_t first, SnmpOid& oid, std::size_t pos,
                         std::initializer_list<std::uint32_t> cols)
{
    if (cols.size() == 0)
        return kOidOpFailed;
    std::size_t k = 0;
    for (std::uint32_t col : cols) {
        if (MatchVarBindPrefix(list, first + k++, oid, pos, col) != kOk)
            return kOidOpFailed;
    }
    return kOk;
}

// Gives null for an index outside the list, so the getters below test range and type in one
// condition. The pointer refers into the list and must not outlive a change to it.
static const SnmpAny* ValueOf(const SnmpVarBindList& list, std::size_t i)
{
    return Has(list, i) ? &list.list[i].value : nullptr;
}

int GetVarBindString(const SnmpVarBindList& list, std::size_t i, std::string& text)
{
    const SnmpAny* v = ValueOf(list, i);
    if (!v || (v->type != ber::kOctetString && v->type != ber::kOpaque))
        return kOidOpFailed;
    // Takes the bytes as they are, so the string may contain zero bytes.
    text.assign(v->bytes.begin(), v->bytes.end());
    return kOk;
}

int GetVarBindStringN(const SnmpVarBindList& list, std::size_t i, char* text, std::size_t size)
{
    const SnmpAny* v = ValueOf(list, i);
    if (!text || size == 0 || !v || (v->type != ber::kOctetString && v->type != ber::kOpaque))
        return kOidOpFailed;
    // size includes the terminator: a value of 10 bytes read with size 8 gives 7 characters and
    // the closing zero, and still succeeds.
    const std::size_t n = std::min(v->bytes.size(), size - 1);
    std::memcpy(text, v->bytes.data(), n);
    text[n] = '\0';
    return kOk;
}

int GetVarBindOctets(const SnmpVarBindList& list, std::size_t i, std::vector<std::uint8_t>& data)
{
    const SnmpAny* v = ValueOf(list, i);
    if (!v || (v->type != ber::kOctetString && v->type != ber::kOpaque && v->type != ber::kBitString))
        return kOidOpFailed;
    data = v->bytes;
    return kOk;
}

int GetVarBindOctetsN(const SnmpVarBindList& list, std::size_t i, void* data, std::size_t size,
                      std::size_t* copied)
{
    const SnmpAny* v = ValueOf(list, i);
    if (!data || !v || (v->type != ber::kOctetString && v->type != ber::kOpaque && v->type != ber::kBitString))
        return kOidOpFailed;
    const std::size_t n = std::min(v->bytes.size(), size);
    // An empty vector may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (n)
        std::memcpy(data, v->bytes.data(), n);
    // Truncation is not reported as such: a copied count equal to size can mean either an exact
    // fit or a longer value.
    if (copied)
        *copied = n;
    return kOk;
}

int GetVarBindInteger(const SnmpVarBindList& list, std::size_t i, std::int32_t& value)
{
    const SnmpAny* v = ValueOf(list, i);
    if (!v || !IsNumber(v->type))
        return kOidOpFailed;
    // Unsigned types are accepted too, so a gauge of 4294967295 is read as -1; use
    // GetVarBindUnsigned where large values can occur.
    value = static_cast<std::int32_t>(v->number);
    return kOk;
}

int GetVarBindUnsigned(const SnmpVarBindList& list, std::size_t i, std::uint32_t& value)
{
    const SnmpAny* v = ValueOf(list, i);
    if (!v || !IsNumber(v->type))
        return kOidOpFailed;
    // The reverse holds here: an Integer of -1 comes out as 4294967295.
    value = v->number;
    return kOk;
}

// The error code shares the return value with real data, so a value equal to kOidOpFailed looks
// like a failure. Where that matters, call GetVarBindInteger and test its result.
std::int32_t GetVarBindIntegerValue(const SnmpVarBindList& list, std::size_t i)
{
    std::int32_t v = 0;
    return GetVarBindInteger(list, i, v) == kOk ? v : kOidOpFailed;
}

std::uint32_t GetVarBindUnsignedValue(const SnmpVarBindList& list, std::size_t i)
{
    std::uint32_t v = 0;
    return GetVarBindUnsigned(list, i, v) == kOk ? v : static_cast<std::uint32_t>(kOidOpFailed);
}

// Besides the IpAddress type, string types are accepted as long as they hold at least 4 bytes;
// further bytes are ignored.
int GetVarBindIpv4(const SnmpVarBindList& list, std::size_t i, std::uint8_t* ip4)
{
    const SnmpAny* v = ValueOf(list, i);
    if (!ip4 || !v
        || (v->type != ber::kOctetString && v->type != ber::kIpAddress && v->type != ber::kOpaque)
        || v->bytes.size() < 4)
        return kOidOpFailed;
    std::memcpy(ip4, v->bytes.data(), 4);
    return kOk;
}

int GetVarBindMac(const SnmpVarBindList& list, std::size_t i, std::uint8_t* mac6)
{
    const SnmpAny* v = ValueOf(list, i);
    if (!mac6 || !v || (v->type != ber::kOctetString && v->type != ber::kOpaque) || v->bytes.size() < 6)
        return kOidOpFailed;
    std::memcpy(mac6, v->bytes.data(), 6);
    return kOk;
}

// Hands out a pointer into the list, not a copy: it is good only while the entry stays unchanged.
// A null ids asks for the count alone.
int GetVarBindOid(const SnmpVarBindList& list, std::size_t i, std::size_t& count, const std::uint32_t** ids)
{
    const SnmpAny* v = ValueOf(list, i);
    if (!v || v->type != ber::kObjectId)
        return kOidOpFailed;
    count = v->oid.size();
    if (ids)
        *ids = v->oid.data();
    return kOk;
}

int GetVarBindCounter64(const SnmpVarBindList& list, std::size_t i, std::uint32_t& low, std::uint32_t& high)
{
    const SnmpAny* v = ValueOf(list, i);
    if (!v || v->type != ber::kCounter64)
        return kOidOpFailed;
    low = static_cast<std::uint32_t>(v->number64);
    high = static_cast<std::uint32_t>(v->number64 >> 32);
    return kOk;
}

// Parses dotted numbers and writes oid only on success. Empty parts are skipped, so ".1.3..6."
// gives {1, 3, 6}. Text of 256 characters or more, or without a number, fails with -1.
int ParseOidText(const char* text, SnmpOid& oid)
{
    if (!text)
        return -1;
    const std::size_t len = std::strlen(text);
    if (len >= 256)
        return -1;
    const char* p = text;
    const char* end = text + len;
    if (p < end && *p == '.')
        ++p;
    SnmpOid ids;
    while (p < end) {
        if (*p == '.') {
            ++p;
            continue;
        }
        std::uint32_t v = 0;
        auto r = std::from_chars(p, end, v);
        // from_chars takes no sign for an unsigned type and reports a number above 4294967295 as
        // out of range. The last test refuses text such as "12a", where the digits stop before a
        // dot or the end.
        if (r.ec != std::errc() || r.ptr == p || (r.ptr < end && *r.ptr != '.'))
            return -1;
        ids.push_back(v);
        p = r.ptr;
    }
    if (ids.empty() || ids.size() > 255)
        return -1;
    oid = std::move(ids);
    return 0;
}

} // namespace ovram
