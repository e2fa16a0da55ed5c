/*
 * Encodes, measures and decodes the fields that precede the bindings in an SNMP PDU, and creates
 * the PDU object for a tag. The common form is three integers: request id, error status and error
 * index; the v1 trap has five fields of its own instead. For both forms, writing, measuring and
 * reading must agree on field order and size, because BER puts a length in front of the content it
 * covers.
 */
#include "snmp/SnmpPdu.h"

#include <ctime>

namespace ovram {

// The id starts as the clock in seconds, so PDUs made within one second begin with the same id;
// DecodeFields replaces it with the received one.
CSnmpPdu::CSnmpPdu(std::uint8_t tag)
    : requestId_(static_cast<std::int32_t>(std::time(nullptr))), tag_(tag)
{
}

static void WriteInteger(std::uint8_t*& out, std::int32_t v)
{
    const std::size_t n = BerSignedSize(v);
    *out++ = ber::kInteger;
    BerWriteLength(out, n);
    BerWriteSigned(out, v, n);
}

// Uses the same BerSignedSize as WriteInteger, so the measured and the written size cannot drift
// apart. The value 0 takes 3 bytes: identifier, length, one content byte.
static std::size_t IntegerSize(std::int32_t v) { return BerTlvSize(BerSignedSize(v)); }

void CSnmpPdu::EncodeFields(std::uint8_t*& cursor) const
{
    WriteInteger(cursor, requestId_);
    WriteInteger(cursor, errorStatus_);
    WriteInteger(cursor, errorIndex_);
}

std::size_t CSnmpPdu::GetFieldsSize() const
{
    return IntegerSize(requestId_) + IntegerSize(errorStatus_) + IntegerSize(errorIndex_);
}

// Reads one field: decodes it when its identifier is the expected one,
// otherwise steps over it.
static bool ReadField(BerReader& in, std::uint8_t expected, std::unique_ptr<CSnmpValue>& out)
{
    // There are three outcomes: false on failure, true with out set, and true with out untouched
    // when a field of another type was skipped. Callers therefore test the pointer as well as the
    // result.
    const std::uint8_t tag = in.ReadTag();
    if (!in.Ok())
        return false;
    if (tag == expected) {
        out = DecodeSnmpValue(tag, in);
        return out != nullptr;
    }
    const std::size_t n = in.ReadLength();
    in.Take(n);
    return in.Ok();
}

bool CSnmpPdu::DecodeFields(BerReader& in)
{
    std::int32_t* fields[] = {&requestId_, &errorStatus_, &errorIndex_};
    for (std::int32_t* f : fields) {
        std::unique_ptr<CSnmpValue> v;
        if (!ReadField(in, ber::kInteger, v))
            return false;
        // The cast relies on ReadField having matched the INTEGER identifier. A skipped field
        // keeps its former value.
        if (v)
            *f = static_cast<std::int32_t>(static_cast<CSnmpInteger*>(v.get())->GetValue());
    }
    return true;
}

std::string CSnmpNotifyPdu::GetAgentAddress() const
{
    return std::to_string(agentAddress_ >> 24) + "." + std::to_string((agentAddress_ >> 16) & 255) + "."
        + std::to_string((agentAddress_ >> 8) & 255) + "." + std::to_string(agentAddress_ & 255);
}

std::int32_t CSnmpTrapPdu::GetGenericTrap() const
{
    return generic_ ? static_cast<std::int32_t>(generic_->GetValue()) : 0;
}

std::int32_t CSnmpTrapPdu::GetSpecificTrap() const
{
    return specific_ ? static_cast<std::int32_t>(specific_->GetValue()) : 0;
}

bool CSnmpTrapPdu::SetAgentAddress(const std::string& dotted)
{
    // Parsed into a local first, so bad text leaves the address set earlier in place.
    auto a = CSnmpIpAddress::FromText(dotted);
    if (!a)
        return false;
    agentAddr_ = std::move(a);
    return true;
}

std::string CSnmpTrapPdu::GetAgentAddress() const
{
    return agentAddr_ ? agentAddr_->ToText() : std::string();
}

bool CSnmpTrapPdu::SetEnterprise(const std::string& dotted)
{
    auto o = CSnmpOid::FromText(dotted);
    if (!o)
        return false;
    enterprise_ = std::move(o);
    return true;
}

std::string CSnmpTrapPdu::GetEnterprise() const
{
    return enterprise_ ? enterprise_->ToText() : std::string();
}

// Fields never set go out as zero values, so that the PDU stays well formed.
static const CSnmpValue& OrZero(const CSnmpValue* v, const CSnmpValue& zero) { return v ? *v : zero; }

void CSnmpTrapPdu::EncodeFields(std::uint8_t*& cursor) const
{
    static const std::uint32_t kZeroOid[] = {0, 0};
    static const auto zeroOid = CSnmpOid::FromIds(kZeroOid, 2);
    static const auto zeroAddr = CSnmpIpAddress::FromText("0.0.0.0");
    static const CSnmpInteger zeroInt(0);
    static const CSnmpTimeTicks zeroTicks(0);
    OrZero(enterprise_.get(), *zeroOid).Encode(cursor);
    OrZero(agentAddr_.get(), *zeroAddr).Encode(cursor);
    OrZero(generic_.get(), zeroInt).Encode(cursor);
    OrZero(specific_.get(), zeroInt).Encode(cursor);
    OrZero(timeStamp_.get(), zeroTicks).Encode(cursor);
}

std::size_t CSnmpTrapPdu::GetFieldsSize() const
{
    // The constants are the encoded sizes of the zero values in EncodeFields and must change with
    // them: 3 for OID 0.0, 6 for an address with its 4 bytes, 3 for each zero number. A trap with
    // nothing set measures 18.
    return (enterprise_ ? enterprise_->EncodedSize() : 3) + (agentAddr_ ? agentAddr_->EncodedSize() : 6)
        + (generic_ ? generic_->EncodedSize() : 3) + (specific_ ? specific_->EncodedSize() : 3)
        + (timeStamp_ ? timeStamp_->EncodedSize() : 3);
}

template <typename T>
static bool ReadTyped(BerReader& in, std::uint8_t tag, std::unique_ptr<T>& out)
{
    std::unique_ptr<CSnmpValue> v;
    if (!ReadField(in, tag, v))
        return false;
    // Ownership passes from v to out, and the cast is right only if tag is the identifier that
    // decodes to T.
    if (v)
        out.reset(static_cast<T*>(v.release()));
    return true;
}

bool CSnmpTrapPdu::DecodeFields(BerReader& in)
{
    // The && chain fixes the reading order, which must be that of EncodeFields, and stops at the
    // first failure; fields read before it keep their new values.
    return ReadTyped(in, ber::kObjectId, enterprise_) && ReadTyped(in, ber::kIpAddress, agentAddr_)
        && ReadTyped(in, ber::kInteger, generic_) && ReadTyped(in, ber::kInteger, specific_)
        && ReadTyped(in, ber::kTimeTicks, timeStamp_);
}

// The caller owns the result and must check for null, which is the answer to any tag not listed.
std::unique_ptr<CSnmpPdu> MakeSnmpPdu(std::uint8_t tag)
{
    switch (tag) {
    case ber::kGetRequest: return std::make_unique<CSnmpGetPdu>();
    case ber::kGetNextRequest: return std::make_unique<CSnmpGetNextPdu>();
    case ber::kResponse: return std::make_unique<CSnmpResponsePdu>();
    case ber::kSetRequest: return std::make_unique<CSnmpSetPdu>();
    case ber::kTrapV1: return std::make_unique<CSnmpTrapPdu>();
    case ber::kInform: return std::make_unique<CSnmpInformPdu>();
    case ber::kTrapV2: return std::make_unique<CSnmpV2TrapPdu>();
    default: return nullptr;
    }
}

} // namespace ovram
