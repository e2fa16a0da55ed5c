#pragma once
// Basic Encoding Rules primitives as SNMP v1/v2c needs them: single-byte tags,
// definite lengths, two's-complement integers and base-128 sub-identifiers.
//
// Decoding works on a bounded cursor: every length read from the wire is
// checked against the bytes that are left, and the first violation marks the
// cursor as failed so that the whole datagram can be rejected. Encoding writes
// into room the caller has sized with the matching *Size function.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovram {

namespace ber {
inline constexpr std::uint8_t kInteger = 0x02;
inline constexpr std::uint8_t kBitString = 0x03;
inline constexpr std::uint8_t kOctetString = 0x04;
inline constexpr std::uint8_t kNull = 0x05;
inline constexpr std::uint8_t kObjectId = 0x06;
inline constexpr std::uint8_t kSequence = 0x30;
inline constexpr std::uint8_t kIpAddress = 0x40;
inline constexpr std::uint8_t kCounter = 0x41;
inline constexpr std::uint8_t kGauge = 0x42;
inline constexpr std::uint8_t kTimeTicks = 0x43;
inline constexpr std::uint8_t kOpaque = 0x44;
inline constexpr std::uint8_t kCounter64 = 0x46;
inline constexpr std::uint8_t kUInteger32 = 0x47;
inline constexpr std::uint8_t kNoSuchObject = 0x80;
inline constexpr std::uint8_t kNoSuchInstance = 0x81;
inline constexpr std::uint8_t kEndOfMibView = 0x82;

inline constexpr std::uint8_t kGetRequest = 0xA0;
inline constexpr std::uint8_t kGetNextRequest = 0xA1;
inline constexpr std::uint8_t kResponse = 0xA2;
inline constexpr std::uint8_t kSetRequest = 0xA3;
inline constexpr std::uint8_t kTrapV1 = 0xA4;
inline constexpr std::uint8_t kGetBulkRequest = 0xA5;
inline constexpr std::uint8_t kInform = 0xA6;
inline constexpr std::uint8_t kTrapV2 = 0xA7;
} // namespace ber

// Read side. A failed cursor stays failed; every read on it returns a neutral
// value, so decoders can check once at the end of a construct.
class BerReader {
public:
    BerReader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; p_ = end_; }
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
    const std::uint8_t* Pos() const { return p_; }
    bool AtEnd() const { return p_ >= end_; }

    // One identifier byte (every tag used here fits in one byte).
    std::uint8_t ReadTag();
    // A definite length that fits in the bytes left; the indefinite form, more
    // than four length bytes or an overrun fails the cursor.
    std::size_t ReadLength();
    // Tag and length; the length is checked against the bytes left.
    bool ReadHeader(std::uint8_t& tag, std::size_t& length);
    // Tag must be `expected`; returns the content length.
    bool Expect(std::uint8_t expected, std::size_t& length);
    // n content bytes (checked).
    const std::uint8_t* Take(std::size_t n);
    // A reader over the next n bytes; this one moves past them.
    BerReader Sub(std::size_t n);

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    bool ok_ = true;
};

// Big-endian content of n bytes; contents shorter than 4 bytes whose first
// byte has its top bit set are sign-extended, longer ones keep the low 32 bits.
std::uint32_t BerDecodeNumber32(const std::uint8_t* content, std::size_t n);
// Big-endian, no sign extension, the low 64 bits.
std::uint64_t BerDecodeNumber64(const std::uint8_t* content, std::size_t n);

// One base-128 sub-identifier; false on a missing last byte or a value above
// 32 bits.
bool BerReadSubId(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value);
// True when every sub-id of an OID content ends and fits in 32 bits (also
// rejects sub-ids padded with more than four continuation bytes).
bool BerOidContentValid(const std::uint8_t* content, std::size_t n);
// Whole OID content to sub-ids (the first byte carries two arcs). False when
// malformed.
bool BerDecodeOid(const std::uint8_t* content, std::size_t n, std::vector<std::uint32_t>& ids);
// Dotted text of an OID content; empty when malformed.
std::string BerOidText(const std::uint8_t* content, std::size_t n);

// Write side.
std::size_t BerLengthSize(std::size_t length);
void BerWriteLength(std::uint8_t*& out, std::size_t length);
// Content length of a signed 32-bit number: the fewest two's-complement bytes.
std::size_t BerSignedSize(std::int32_t value);
void BerWriteSigned(std::uint8_t*& out, std::int32_t value, std::size_t size);
// Content length of an unsigned number: values of 2^(8k-1) and above take a
// leading zero byte, so that no agent reads a large gauge as negative.
std::size_t BerUnsignedSize(std::uint64_t value);
void BerWriteUnsigned(std::uint8_t*& out, std::uint64_t value, std::size_t size);
std::size_t BerSubIdSize(std::uint32_t value);
void BerWriteSubId(std::uint8_t*& out, std::uint32_t value);
// Content bytes of an OID given as sub-ids (at least two, the first below 3).
std::size_t BerOidContentSize(const std::uint32_t* ids, std::size_t count);
void BerWriteOidContent(std::uint8_t*& out, const std::uint32_t* ids, std::size_t count);
// Sub-ids from dotted text ("1.3.6.1"); false for anything but numbers.
bool BerParseOidText(std::string_view text, std::vector<std::uint32_t>& ids);

// Whole TLV size for a content of n bytes.
inline std::size_t BerTlvSize(std::size_t n) { return 1 + BerLengthSize(n) + n; }

} // namespace ovram
