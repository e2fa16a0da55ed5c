/*
 * Turns BER content into SNMP value objects, writes them back as BER, and renders them as text.
 * Decoding starts after the caller has read the tag: one shared decoder takes length and content
 * from the reader, picks the class by tag, and leaves it to the entry point whether the value goes
 * to the heap or into a caller's holder. Encoding advances a shared cursor through a buffer sized
 * beforehand. Text is made on first request and then kept in the object.
 */
#include "snmp/SnmpValue.h"

#include <charconv>
#include <cstdio>

namespace ovram {

std::vector<std::uint8_t> CSnmpValue::EncodeToBuffer() const
{
    // Encode gets no end pointer, so EncodedSize has to cover every byte that Encode writes.
    std::vector<std::uint8_t> out(EncodedSize());
    std::uint8_t* p = out.data();
    Encode(p);
    return out;
}

const std::string& CSnmpValue::ToText() const
{
    // The first call writes to the object although the method is const. The flag is set last, so
    // if MakeText throws, the next call tries again.
    if (!hasText_) {
        text_ = MakeText();
        hasText_ = true;
    }
    return text_;
}

void CSnmpBytesValue::Encode(std::uint8_t*& cursor) const
{
    *cursor++ = tag_;
    BerWriteLength(cursor, bytes_.size());
    for (char c : bytes_)
        *cursor++ = static_cast<std::uint8_t>(c);
}

std::unique_ptr<CSnmpOctetString> CSnmpOctetString::FromBytes(const std::uint8_t* p, std::size_t n)
{
    return std::make_unique<CSnmpOctetString>(p, n);
}

// The flag is found only while the text is made, so the text is asked for first; the cached text
// and the flag then stay together.
bool CSnmpOctetString::IsBinary() const
{
    (void)ToText();
    return binary_;
}

static bool IsTextByte(unsigned char c)
{
    return (c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\n' || c == '\r';
}

std::string CSnmpOctetString::MakeText() const
{
    const std::size_t n = bytes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes_[i]);
        if (IsTextByte(c))
            continue;
        // "ab" followed by NUL gives "ab", and a lone NUL gives an empty text. A NUL further in,
        // as in 61 00 62, makes the whole value binary.
        if (c == 0 && i + 1 == n)
            return bytes_.substr(0, n - 1); // a closing NUL is still text
        binary_ = true;
        break;
    }
    if (!binary_)
        return bytes_;
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(n * 2);
    // Hex covers all bytes, a closing NUL included: 01 00 becomes "0100".
    for (char ch : bytes_) {
        const unsigned char c = static_cast<unsigned char>(ch);
        hex.push_back(kHex[c >> 4]);
        hex.push_back(kHex[c & 15]);
    }
    return hex;
}

std::unique_ptr<CSnmpOid> CSnmpOid::FromIds(const std::uint32_t* ids, std::size_t count)
{
    std::string content(BerOidContentSize(ids, count), '\0');
    std::uint8_t* p = reinterpret_cast<std::uint8_t*>(content.data());
    BerWriteOidContent(p, ids, count);
    return std::unique_ptr<CSnmpOid>(new CSnmpOid(std::move(content)));
}

std::unique_ptr<CSnmpOid> CSnmpOid::FromText(std::string_view dotted)
{
    std::vector<std::uint32_t> ids;
    if (!BerParseOidText(dotted, ids))
        return nullptr;
    // Text and number forms share one encoder; text that does not parse has already returned null.
    return FromIds(ids.data(), ids.size());
}

std::unique_ptr<CSnmpOid> CSnmpOid::FromContent(const std::uint8_t* p, std::size_t n)
{
    // Validate now, so that the text form can never fail later.
    if (!BerOidContentValid(p, n))
        return nullptr;
    return std::make_unique<CSnmpOid>(SnmpDecodeKey(), p, n);
}

bool CSnmpOid::GetIds(std::vector<std::uint32_t>& ids) const
{
    return BerDecodeOid(reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size(), ids);
}

std::string CSnmpOid::MakeText() const
{
    return BerOidText(reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size());
}

std::unique_ptr<CSnmpIpAddress> CSnmpIpAddress::FromText(std::string_view dotted)
{
    std::string bytes;
    const char* p = dotted.data();
    const char* end = p + dotted.size();
    for (int part = 0; part < 4; ++part) {
        unsigned v = 0;
        auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc() || v > 255)
            return nullptr;
        bytes.push_back(static_cast<char>(v));
        p = r.ptr;
        if (part < 3) {
            if (p >= end || *p != '.')
                return nullptr;
            ++p;
        }
    }
    // Anything after the fourth part refuses the address, so "1.2.3.4.5" fails here with ".5" left
    // over.
    if (p != end)
        return nullptr;
    return std::unique_ptr<CSnmpIpAddress>(new CSnmpIpAddress(std::move(bytes)));
}

std::unique_ptr<CSnmpIpAddress> CSnmpIpAddress::FromBytes(const std::uint8_t* p, std::size_t n)
{
    return std::make_unique<CSnmpIpAddress>(SnmpDecodeKey(), p, n);
}

std::string CSnmpIpAddress::MakeText() const
{
    std::string text;
    char buf[4];
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i)
            text.push_back('.');
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned char>(bytes_[i]));
        text.append(buf, r.ptr);
    }
    return text;
}

std::string CSnmpOpaque::MakeText() const
{
    std::string text = bytes_;
    // Unlike an octet string, an opaque value never turns to hex: each unprintable byte, tabs and
    // line ends included, becomes one space, so the length is kept.
    for (char& c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E)
            c = ' ';
    }
    return text;
}

std::size_t CSnmpNumericValue::ContentSize() const
{
    // The size is that of a signed number: 200 takes two bytes, 00 C8, because C8 alone would read
    // as -56.
    return BerSignedSize(static_cast<std::int32_t>(value_));
}

void CSnmpNumericValue::Encode(std::uint8_t*& cursor) const
{
    // The tag must already be written by the derived class. One size serves both the length field
    // and the content, so the two agree.
    const std::size_t n = ContentSize();
    BerWriteLength(cursor, n);
    BerWriteUnsigned(cursor, value_, n);
}

std::string CSnmpNumericValue::MakeText() const
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int32_t>(value_));
    // to_chars adds no closing NUL, so the end pointer sets the length.
    return std::string(buf, r.ptr);
}

void CSnmpInteger::Encode(std::uint8_t*& cursor) const
{
    *cursor++ = tag_;
    CSnmpNumericValue::Encode(cursor);
}

void CSnmpUnsignedValue::Encode(std::uint8_t*& cursor) const
{
    *cursor++ = tag_;
    CSnmpNumericValue::Encode(cursor);
}

void CSnmpValue64::Encode(std::uint8_t*& cursor) const
{
    *cursor++ = tag_;
    const std::size_t n = ContentSize();
    BerWriteLength(cursor, n);
    BerWriteUnsigned(cursor, value_, n);
}

std::string CSnmpValue64::MakeText() const
{
    // The longest 64-bit decimal has 20 characters, which fits.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value_);
    return std::string(buf, r.ptr);
}

// One decoder for both ways of holding the result: Make<T>(args) builds the
// value and returns a pointer to it.
struct SnmpValueDecoder {
    template <typename Make>
    static CSnmpValue* Decode(std::uint8_t tag, BerReader& in, Make&& make)
    {
        const std::size_t n = in.ReadLength();
        const std::uint8_t* p = in.Take(n);
        // One check covers both the length and the content, before p is used; input cut short
        // gives null.
        if (!in.Ok())
            return nullptr;
        switch (tag) {
        case ber::kInteger:
            return make.template operator()<CSnmpInteger>(static_cast<std::int32_t>(BerDecodeNumber32(p, n)));
        case ber::kOctetString:
            return make.template operator()<CSnmpOctetString>(p, n);
        case ber::kObjectId:
            // Checked before the object is built, since the constructor called below returns no
            // error. The reader is failed as well, so the caller can see that the message is
            // malformed.
            if (!BerOidContentValid(p, n)) {
                in.Fail();
                return nullptr;
            }
            return make.template operator()<CSnmpOid>(SnmpDecodeKey(), p, n);
        case ber::kIpAddress:
            return make.template operator()<CSnmpIpAddress>(SnmpDecodeKey(), p, n);
        case ber::kCounter:
            return make.template operator()<CSnmpCounter>(BerDecodeNumber32(p, n));
        case ber::kGauge:
            return make.template operator()<CSnmpGauge>(BerDecodeNumber32(p, n));
        case ber::kTimeTicks:
            return make.template operator()<CSnmpTimeTicks>(BerDecodeNumber32(p, n));
        case ber::kCounter64:
            return make.template operator()<CSnmpCounter64>(BerDecodeNumber64(p, n));
        default:
            // Constructed contents (a SEQUENCE where a value belongs) are not a
            // value any SNMP peer sends.
            if (tag & 0x20) {
                in.Fail();
                return nullptr;
            }
            // Other primitive tags are kept as raw bytes under their own tag: a NULL, 05 00,
            // becomes an empty opaque value with tag 5.
            return make.template operator()<CSnmpOpaque>(tag, p, n);
        }
    }
};

std::unique_ptr<CSnmpValue> DecodeSnmpValue(std::uint8_t tag, BerReader& in)
{
    std::unique_ptr<CSnmpValue> out;
    // The returned pointer is dropped because the lambda has already stored the owner in out,
    // which stays null when decoding fails.
    SnmpValueDecoder::Decode(tag, in, [&out]<typename T, typename... A>(A&&... args) -> CSnmpValue* {
        out = std::make_unique<T>(std::forward<A>(args)...);
        return out.get();
    });
    return out;
}

CSnmpValue* DecodeSnmpValueInto(std::uint8_t tag, BerReader& in, SnmpValueHolder& holder)
{
    // The result points into the holder, which keeps ownership; the next decode into the same
    // holder replaces it. On failure nothing is emplaced and null comes back.
    return SnmpValueDecoder::Decode(tag, in, [&holder]<typename T, typename... A>(A&&... args) -> CSnmpValue* {
        return &holder.template emplace<T>(std::forward<A>(args)...);
    });
}

} // namespace ovram
