#include "snmp/SnmpMessageParser.h"

namespace ovram {

static bool ParseBindings(BerReader& in, CSnmpMessage& msg)
{
    std::size_t listLength = 0;
    if (!in.Expect(ber::kSequence, listLength))
        return false;
    BerReader list = in.Sub(listLength);
    while (list.Ok() && !list.AtEnd()) {
        std::size_t bindLength = 0;
        if (!list.Expect(ber::kSequence, bindLength))
            return false;
        BerReader bind = list.Sub(bindLength);
        if (bind.ReadTag() != ber::kObjectId || !bind.Ok())
            return false;
        auto name = DecodeSnmpValue(ber::kObjectId, bind);
        if (!name)
            return false;
        const std::uint8_t valueTag = bind.ReadTag();
        if (!bind.Ok())
            return false;
        auto value = DecodeSnmpValue(valueTag, bind);
        // A binding is exactly one name and one value.
        if (!value || !bind.AtEnd())
            return false;
        msg.AppendVarBind(std::make_unique<CSnmpVarBind>(
            std::unique_ptr<CSnmpOid>(static_cast<CSnmpOid*>(name.release())), std::move(value)));
    }
    return list.Ok();
}

bool CSnmpMessageParser::Parse(const std::uint8_t* data, std::size_t length)
{
    message_.reset();
    if (!data)
        return false;
    BerReader datagram(data, length);
    std::size_t outerLength = 0;
    // A datagram shorter than its outer length fails here.
    if (!datagram.Expect(ber::kSequence, outerLength))
        return false;
    BerReader in = datagram.Sub(outerLength);

    auto msg = std::make_unique<CSnmpMessage>();
    if (in.ReadTag() != ber::kInteger || !in.Ok())
        return false;
    auto version = DecodeSnmpValue(ber::kInteger, in);
    if (!version)
        return false;
    msg->SetVersion(static_cast<std::int32_t>(static_cast<CSnmpInteger*>(version.get())->GetValue()));

    if (in.ReadTag() != ber::kOctetString || !in.Ok())
        return false;
    auto community = DecodeSnmpValue(ber::kOctetString, in);
    if (!community)
        return false;
    msg->SetCommunity(std::unique_ptr<CSnmpOctetString>(static_cast<CSnmpOctetString*>(community.release())));

    std::uint8_t pduTag = 0;
    std::size_t pduLength = 0;
    if (!in.ReadHeader(pduTag, pduLength))
        return false;
    BerReader pduIn = in.Sub(pduLength);
    auto pdu = MakeSnmpPdu(pduTag);
    if (pdu) {
        if (!pdu->DecodeFields(pduIn) || !pduIn.Ok())
            return false;
        if (!ParseBindings(pduIn, *msg))
            return false;
        msg->SetPdu(std::move(pdu));
    }
    if (!in.Ok())
        return false;
    message_ = std::move(msg);
    return true;
}

} // namespace ovram
