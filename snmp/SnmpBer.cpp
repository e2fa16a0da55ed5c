/*
 * Converts between SNMP wire bytes and lengths, numbers and object identifiers. On the read side
 * BerReader finds and bounds each piece, and its failure sticks, so a decoder can read a whole
 * construct and test Ok() once; the content it hands out then goes to the free decoding functions
 * as a pointer and a byte count. Writing takes two steps: a size function says how many bytes are
 * needed, and the matching write function stores them and moves the caller's pointer on without
 * any bounds check.
 */
#include "snmp/SnmpBer.h"

#include <charconv>

namespace ovram {

std::uint8_t BerReader::ReadTag()
{
    if (!ok_ || p_ >= end_) {
        Fail();
        return 0;
    }
    return *p_++;
}

std::size_t BerReader::ReadLength()
{
    if (!ok_ || p_ >= end_) {
        Fail();
        return 0;
    }
    const std::uint8_t first = *p_++;
    std::size_t length = first;
    if (first & 0x80) {
        // The low seven bits count the length bytes that follow: 0x82 0x01 0x2C has n = 2 and a
        // length of 1 * 256 + 44 = 300.
        const std::size_t n = first & 0x7F;
        // 0x80 is the indefinite form, which SNMP does not use; more than four
        // length bytes cannot describe anything a datagram holds.
        if (n == 0 || n > 4 || Left() < n) {
            Fail();
            return 0;
        }
        length = 0;
        for (std::size_t i = 0; i < n; ++i)
            length = (length << 8) | *p_++;
    }
    // Compared after the length bytes are consumed, so Left() is exactly what remains for the
    // content.
    if (length > Left()) {
        Fail();
        return 0;
    }
    return length;
}

bool BerReader::ReadHeader(std::uint8_t& tag, std::size_t& length)
{
    tag = ReadTag();
    // No check is needed in between: after a failed tag this fails as well and returns 0.
    length = ReadLength();
    return ok_;
}

bool BerReader::Expect(std::uint8_t expected, std::size_t& length)
{
    std::uint8_t tag = 0;
    if (!ReadHeader(tag, length))
        return false;
    if (tag != expected) {
        Fail();
        return false;
    }
    return true;
}

const std::uint8_t* BerReader::Take(std::size_t n)
{
    if (!ok_ || n > Left()) {
        Fail();
        return nullptr;
    }
    const std::uint8_t* at = p_;
    p_ += n;
    return at;
}

// The two readers fail separately from here on. An error met inside the returned reader does not
// mark this one, so a caller has to test both.
BerReader BerReader::Sub(std::size_t n)
{
    const std::uint8_t* at = Take(n);
    if (!at) {
        BerReader failed(p_, 0);
        failed.Fail();
        return failed;
    }
    return BerReader(at, n);
}

std::uint32_t BerDecodeNumber32(const std::uint8_t* content, std::size_t n)
{
    if (n == 0)
        return 0;
    // Starting from all ones makes the shifts leave the sign above the content: 0xFF 0x38 becomes
    // 0xFFFFFF38, which is -200 as a signed number.
    std::uint32_t value = (n < 4 && (content[0] & 0x80)) ? 0xFFFFFFFFu : 0u;
    for (std::size_t i = 0; i < n; ++i)
        value = (value << 8) | content[i];
    return value;
}

std::uint64_t BerDecodeNumber64(const std::uint8_t* content, std::size_t n)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value = (value << 8) | content[i];
    return value;
}

bool BerReadSubId(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value)
{
    std::uint64_t v = 0;
    while (p < end) {
        const std::uint8_t b = *p++;
        v = (v << 7) | (b & 0x7F);
        // Testing after every seven bits keeps v within 32 bits before the next shift, so the
        // 64-bit value cannot overflow. Leading 0x80 bytes add nothing and pass here in any
        // number, unlike in BerOidContentValid.
        if (v > 0xFFFFFFFFull)
            return false;
        if (!(b & 0x80)) {
            value = static_cast<std::uint32_t>(v);
            return true;
        }
    }
    return false;
}

bool BerOidContentValid(const std::uint8_t* content, std::size_t n)
{
    if (n && (content[n - 1] & 0x80))
        return false; // the last sub-id never ends
    // run counts the bytes of the current sub-id and first keeps its leading byte. 0x8F 0xFF 0xFF
    // 0xFF 0x7F is the largest that passes, 0xFFFFFFFF; a leading 0x90 would need a 33rd bit.
    std::size_t run = 0;
    std::uint8_t first = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = content[i];
        if (run++ == 0)
            first = b;
        if (!(b & 0x80)) {
            // Five bytes carry 35 bits: the first may hold at most 4 of them.
            if (run > 5 || (run == 5 && (first & 0x7F) > 0x0F))
                return false;
            run = 0;
        }
    }
    return true;
}

bool BerDecodeOid(const std::uint8_t* content, std::size_t n, std::vector<std::uint32_t>& ids)
{
    // At most n + 1 sub-ids: every sub-id ends in a byte below 0x80, and the
    // first byte's sub-id holds two. They are written in place into storage
    // sized once, without a check of room per sub-id; storage reused from a
    // name of the same length is not even cleared again.
    ids.resize(n + 1);
    std::uint32_t* out = ids.data();
    std::size_t count = 0;
    const std::uint8_t* p = content;
    const std::uint8_t* end = content + n;
    while (p < end) {
        std::uint32_t v = 0;
        if (*p < 0x80) {
            v = *p++;  // most sub-ids are below 128: one byte each
        } else if (!BerReadSubId(p, end, v)) {
            // On failure the list keeps the sub-ids decoded before the bad one.
            ids.resize(count);
            return false;
        }
        if (count == 0) {
            // The first sub-id packs two arcs as a * 40 + b, so 43 gives 1 and 3. Under arcs 0 and
            // 1 b stays below 40, so everything from 80 up belongs to arc 2: 120 gives 2 and 40.
            const std::uint32_t a = v < 40 ? 0 : (v < 80 ? 1 : 2);
            out[count++] = a;
            out[count++] = v - a * 40;
        } else {
            out[count++] = v;
        }
    }
    ids.resize(count);
    return true;
}

std::string BerOidText(const std::uint8_t* content, std::size_t n)
{
    std::string text;
    text.reserve(n * 3);
    const std::uint8_t* p = content;
    const std::uint8_t* end = content + n;
    bool first = true;
    // A 32-bit number has at most ten digits, so to_chars cannot run out of room and its error
    // code is not looked at.
    char buf[16];
    while (p < end) {
        std::uint32_t v = 0;
        if (!BerReadSubId(p, end, v))
            return {};
        if (first) {
            const std::uint32_t a = v < 40 ? 0 : (v < 80 ? 1 : 2);
            auto r = std::to_chars(buf, buf + sizeof buf, a);
            text.append(buf, r.ptr);
            text.push_back('.');
            r = std::to_chars(buf, buf + sizeof buf, v - a * 40);
            text.append(buf, r.ptr);
            first = false;
        } else {
            text.push_back('.');
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            text.append(buf, r.ptr);
        }
    }
    return text;
}

std::size_t BerLengthSize(std::size_t length)
{
    // 127 goes out in the long form (0x81 0x7F): valid BER either way, and
    // every byte image this codec has produced keeps it so.
    if (length <= 126)
        return 1;
    // Counts the bytes needed for the length itself: 300 needs two, plus the leading count byte
    // makes 3.
    std::size_t n = 0;
    for (std::size_t v = length; v; v >>= 8)
        ++n;
    return 1 + n;
}

void BerWriteLength(std::uint8_t*& out, std::size_t length)
{
    const std::size_t size = BerLengthSize(length);
    if (size == 1) {
        *out++ = static_cast<std::uint8_t>(length);
        return;
    }
    const std::size_t n = size - 1;
    *out++ = static_cast<std::uint8_t>(0x80 | n);
    for (std::size_t i = n; i-- > 0;)
        *out++ = static_cast<std::uint8_t>(length >> (8 * i));
}

std::size_t BerSignedSize(std::int32_t value)
{
    std::size_t n = 4;
    std::uint32_t v = static_cast<std::uint32_t>(value);
    // Drop leading bytes while the top nine bits are all zeros or all ones.
    while (n > 1) {
        // The nine bits are the leading byte and the top bit of the next one; if they agree, the
        // byte only repeats the sign. 200 stops at two bytes, 0x00 0xC8, because one byte alone
        // would read as negative, while -128 fits in one.
        const std::uint32_t top9 = (v >> (8 * n - 9)) & 0x1FF;
        if (top9 != 0 && top9 != 0x1FF)
            break;
        --n;
    }
    return n;
}

// size must be 1 to 4, as BerSignedSize returns; a larger one would shift a 32-bit value by 32 or
// more, which is undefined.
void BerWriteSigned(std::uint8_t*& out, std::int32_t value, std::size_t size)
{
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    for (std::size_t i = size; i-- > 0;)
        *out++ = static_cast<std::uint8_t>(v >> (8 * i));
}

std::size_t BerUnsignedSize(std::uint64_t value)
{
    std::size_t n = 1;
    // Asks whether anything is left from the top bit of byte n upwards: 127 takes one byte, 128
    // takes two. Nine is reached only when bit 63 is set, and the bound keeps the shift at 63 or
    // less.
    while (n < 9 && (value >> (8 * n - 1)) != 0)
        ++n;
    return n;
}

void BerWriteUnsigned(std::uint8_t*& out, std::uint64_t value, std::size_t size)
{
    // With a size of 9 the first byte is the leading zero; it is written directly because shifting
    // a 64-bit value by 64 is undefined.
    for (std::size_t i = size; i-- > 0;)
        *out++ = i >= 8 ? 0 : static_cast<std::uint8_t>(value >> (8 * i));
}

std::size_t BerSubIdSize(std::uint32_t value)
{
    std::size_t n = 1;
    // Zero still takes one byte, since n starts at 1.
    while (value >>= 7)
        ++n;
    return n;
}

void BerWriteSubId(std::uint8_t*& out, std::uint32_t value)
{
    const std::size_t n = BerSubIdSize(value);
    // Seven-bit groups go out highest first, with the top bit set on all but the last: 311 is 2 *
    // 128 + 55 and becomes 0x82 0x37.
    for (std::size_t i = n; i-- > 0;) {
        std::uint8_t b = static_cast<std::uint8_t>((value >> (7 * i)) & 0x7F);
        if (i)
            b |= 0x80;
        *out++ = b;
    }
}

static std::uint32_t FirstSubId(const std::uint32_t* ids, std::size_t count)
{
    // Reads ids[0] unconditionally, so both callers return early on an empty list. A lone sub-id
    // is encoded as if its second arc were 0.
    return ids[0] * 40 + (count > 1 ? ids[1] : 0);
}

std::size_t BerOidContentSize(const std::uint32_t* ids, std::size_t count)
{
    if (count == 0)
        return 0;
    std::size_t n = BerSubIdSize(FirstSubId(ids, count));
    // Starts at 2 because the first two arcs already went into one sub-id; BerWriteOidContent must
    // skip the same way for the sizes to agree.
    for (std::size_t i = 2; i < count; ++i)
        n += BerSubIdSize(ids[i]);
    return n;
}

void BerWriteOidContent(std::uint8_t*& out, const std::uint32_t* ids, std::size_t count)
{
    if (count == 0)
        return;
    BerWriteSubId(out, FirstSubId(ids, count));
    for (std::size_t i = 2; i < count; ++i)
        BerWriteSubId(out, ids[i]);
}

bool BerParseOidText(std::string_view text, std::vector<std::uint32_t>& ids)
{
    ids.clear();
    if (!text.empty() && text.front() == '.')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        std::uint32_t v = 0;
        auto r = std::from_chars(p, end, v);
        // from_chars refuses an empty part, a sign and a value above 32 bits, so "1..3" and "1.-3"
        // end here. Numbers parsed earlier stay in ids on failure.
        if (r.ec != std::errc() || (r.ptr < end && *r.ptr != '.'))
            return false;
        ids.push_back(v);
        p = r.ptr;
        if (p < end)
            ++p;
        else
            break;
        if (p == end)
            return false; // trailing dot
    }
    // These limits keep the packed first sub-id unambiguous: 1.40 would be encoded as 80, which
    // decodes as 2.0.
    if (ids.size() < 2 || ids[0] > 2 || (ids[0] < 2 && ids[1] >= 40))
        return false;
    return true;
}

} // namespace ovram
