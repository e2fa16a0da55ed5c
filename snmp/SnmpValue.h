#pragma once
// The SNMP value syntaxes: each value decodes itself from a byte cursor,
// prints itself as text and encodes itself. Numbers print as signed decimal
// (the driver converts the text back with an unsigned conversion), byte
// strings as text or as hexadecimal when they are binary.

#include "snmp/SnmpBer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ovram {

class CSnmpValue;
class CSnmpOid;
class CSnmpIpAddress;

// Lets the decoder build values from content it has checked.
class SnmpDecodeKey {
    SnmpDecodeKey() = default;
    friend class CSnmpOid;
    friend class CSnmpIpAddress;
    friend struct SnmpValueDecoder;
};

class CSnmpObject {
public:
    virtual ~CSnmpObject() = default;
    // Writes the BER encoding at the cursor and advances it; the caller has
    // made room for EncodedSize() bytes.
    virtual void Encode(std::uint8_t*& cursor) const = 0;
    virtual std::size_t EncodedSize() const = 0;
};

class CSnmpValue : public CSnmpObject {
public:
    // Content length in bytes (the BER length of the value).
    std::size_t Length() const { return ContentSize(); }
    std::uint8_t Tag() const { return tag_; }
    const char* TypeName() const { return typeName_; }

    // A new buffer holding exactly what Encode writes.
    virtual std::vector<std::uint8_t> EncodeToBuffer() const;
    // Text form, made on the first request and kept.
    virtual const std::string& ToText() const;

    std::size_t EncodedSize() const override { return BerTlvSize(ContentSize()); }

protected:
    CSnmpValue(std::uint8_t tag, const char* typeName) : tag_(tag), typeName_(typeName) {}
    virtual std::size_t ContentSize() const = 0;
    virtual std::string MakeText() const = 0;

    std::uint8_t tag_;
    const char* typeName_;

private:
    mutable std::string text_;
    mutable bool hasText_ = false;
};

// Syntaxes whose content is a byte string kept as received.
class CSnmpBytesValue : public CSnmpValue {
public:
    const std::string& Bytes() const { return bytes_; }
    void Encode(std::uint8_t*& cursor) const override;

protected:
    CSnmpBytesValue(std::uint8_t tag, const char* typeName, std::string&& bytes)
        : CSnmpValue(tag, typeName), bytes_(std::move(bytes)) {}
    CSnmpBytesValue(std::uint8_t tag, const char* typeName, const std::uint8_t* p, std::size_t n)
        : CSnmpValue(tag, typeName), bytes_(reinterpret_cast<const char*>(p), n) {}
    std::size_t ContentSize() const override { return bytes_.size(); }

    std::string bytes_;
};

class CSnmpOctetString : public CSnmpBytesValue {
public:
    // From the program's text: its bytes without the NUL; not binary.
    explicit CSnmpOctetString(std::string_view text = {})
        : CSnmpBytesValue(ber::kOctetString, "String", reinterpret_cast<const std::uint8_t*>(text.data()),
                          text.size()) {}
    CSnmpOctetString(const std::uint8_t* p, std::size_t n) : CSnmpBytesValue(ber::kOctetString, "String", p, n) {}
    static std::unique_ptr<CSnmpOctetString> FromBytes(const std::uint8_t* p, std::size_t n);
    // Set by ToText when a byte other than text was found.
    bool IsBinary() const;

protected:
    std::string MakeText() const override;

private:
    mutable bool binary_ = false;
};

class CSnmpOid : public CSnmpBytesValue {
public:
    // From dotted text; null when the text is not an object identifier.
    static std::unique_ptr<CSnmpOid> FromText(std::string_view dotted);
    static std::unique_ptr<CSnmpOid> FromIds(const std::uint32_t* ids, std::size_t count);
    // From encoded content; null when it is malformed.
    static std::unique_ptr<CSnmpOid> FromContent(const std::uint8_t* p, std::size_t n);
    bool GetIds(std::vector<std::uint32_t>& ids) const;

protected:
    std::string MakeText() const override;

public:
    // Content the decoder has checked (see FromContent).
    CSnmpOid(SnmpDecodeKey, const std::uint8_t* p, std::size_t n) : CSnmpBytesValue(ber::kObjectId, "OID", p, n) {}

private:
    explicit CSnmpOid(std::string content) : CSnmpBytesValue(ber::kObjectId, "OID", std::move(content)) {}
};

class CSnmpIpAddress : public CSnmpBytesValue {
public:
    // From dotted text of four numbers 0..255; null otherwise.
    static std::unique_ptr<CSnmpIpAddress> FromText(std::string_view dotted);
    static std::unique_ptr<CSnmpIpAddress> FromBytes(const std::uint8_t* p, std::size_t n);

protected:
    std::string MakeText() const override;

public:
    CSnmpIpAddress(SnmpDecodeKey, const std::uint8_t* p, std::size_t n)
        : CSnmpBytesValue(ber::kIpAddress, "IpAddress", p, n) {}

private:
    explicit CSnmpIpAddress(std::string bytes)
        : CSnmpBytesValue(ber::kIpAddress, "IpAddress", std::move(bytes)) {}
};

// Opaque, and every syntax the codec does not know (NULL, the v2 exception
// values, ...): the bytes are kept with the tag they came with.
class CSnmpOpaque : public CSnmpBytesValue {
public:
    CSnmpOpaque(std::uint8_t tag, const std::uint8_t* p, std::size_t n) : CSnmpBytesValue(tag, "Opaque", p, n) {}

protected:
    std::string MakeText() const override;
};

class CSnmpNumericValue : public CSnmpValue {
public:
    virtual std::uint32_t GetValue() const { return value_; }
    virtual void SetValue(std::uint32_t value) { value_ = value; }
    // Length and content; the derived syntax writes its tag first.
    void Encode(std::uint8_t*& cursor) const override;

protected:
    CSnmpNumericValue(std::uint8_t tag, const char* typeName, std::uint32_t value)
        : CSnmpValue(tag, typeName), value_(value) {}
    std::size_t ContentSize() const override;
    std::string MakeText() const override;

    std::uint32_t value_;
};

class CSnmpInteger : public CSnmpNumericValue {
public:
    explicit CSnmpInteger(std::int32_t value = 0)
        : CSnmpNumericValue(ber::kInteger, "Integer", static_cast<std::uint32_t>(value)) {}
    void Encode(std::uint8_t*& cursor) const override;
};

// Counter, Gauge and TimeTicks are unsigned on the wire.
class CSnmpUnsignedValue : public CSnmpNumericValue {
public:
    void Encode(std::uint8_t*& cursor) const override;

protected:
    using CSnmpNumericValue::CSnmpNumericValue;
    std::size_t ContentSize() const override { return BerUnsignedSize(value_); }
};

class CSnmpCounter : public CSnmpUnsignedValue {
public:
    explicit CSnmpCounter(std::uint32_t value = 0) : CSnmpUnsignedValue(ber::kCounter, "Counter", value) {}
};

class CSnmpGauge : public CSnmpUnsignedValue {
public:
    explicit CSnmpGauge(std::uint32_t value = 0) : CSnmpUnsignedValue(ber::kGauge, "Gauge", value) {}
};

class CSnmpTimeTicks : public CSnmpUnsignedValue {
public:
    explicit CSnmpTimeTicks(std::uint32_t value = 0)
        : CSnmpUnsignedValue(ber::kTimeTicks, "TimeTick", value) {}
};

class CSnmpValue64 : public CSnmpValue {
public:
    virtual std::uint64_t GetValue64() const { return value_; }
    virtual void SetValue64(std::uint64_t value) { value_ = value; }
    void Encode(std::uint8_t*& cursor) const override;

protected:
    CSnmpValue64(std::uint8_t tag, const char* typeName, std::uint64_t value)
        : CSnmpValue(tag, typeName), value_(value) {}
    std::size_t ContentSize() const override { return BerUnsignedSize(value_); }
    std::string MakeText() const override;

    std::uint64_t value_;
};

class CSnmpCounter64 : public CSnmpValue64 {
public:
    explicit CSnmpCounter64(std::uint64_t value = 0) : CSnmpValue64(ber::kCounter64, "Counter64", value) {}
};

// Decodes one value whose tag has been read; the cursor stands on the length.
// Null, with the cursor failed, when the value is malformed.
std::unique_ptr<CSnmpValue> DecodeSnmpValue(std::uint8_t tag, BerReader& in);

// Room for any decoded value without a heap allocation of its own; a binding
// holds its name and value this way, which keeps parsing a datagram cheap.
using SnmpValueHolder = std::variant<std::monostate, CSnmpInteger, CSnmpOctetString, CSnmpOid, CSnmpIpAddress,
                                     CSnmpCounter, CSnmpGauge, CSnmpTimeTicks, CSnmpCounter64, CSnmpOpaque>;
// As DecodeSnmpValue, building the value in holder; returns it or null.
CSnmpValue* DecodeSnmpValueInto(std::uint8_t tag, BerReader& in, SnmpValueHolder& holder);

} // namespace ovram
