/*
 * Decodes a datagram from the outside in: the outer SEQUENCE, version, community, then the PDU
 * with its fields and bindings. A nested element is read through a sub-reader of its stated
 * length. The message is built in a local and stored in the parser after the last check, so Detach
 * does not hand out a half-read one.
 */
#include "snmp/SnmpMessageParser.h"

namespace ovram {

// On false, msg may already hold the bindings read so far; Parse then drops the whole message.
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
        BerReader content = list.Sub(bindLength);
        auto bind = std::make_unique<CSnmpVarBind>();
        if (!bind->Decode(content))
            return false;
        msg.AppendVarBind(std::move(bind));
    }
    return list.Ok();
}

bool CSnmpMessageParser::Parse(const std::uint8_t* data, std::size_t length)
{
    // Drops an earlier result, so Detach after a failed Parse gives null.
    message_.reset();
    if (!data)
        return false;
    BerReader datagram(data, length);
    std::size_t outerLength = 0;
    // A datagram shorter than its outer length fails here.
    if (!datagram.Expect(ber::kSequence, outerLength))
        return false;
    BerReader in = datagram.Sub(outerLength);

    auto msg = std::make_unique<CSnmpMessage>(CSnmpMessage::kNoDefaultCommunity);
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
    // The tag was checked above, which is what the downcast relies on; release passes ownership on
    // to the message.
    msg->SetCommunity(std::unique_ptr<CSnmpOctetString>(static_cast<CSnmpOctetString*>(community.release())));

    std::uint8_t pduTag = 0;
    std::size_t pduLength = 0;
    if (!in.ReadHeader(pduTag, pduLength))
        return false;
    // Taken before the tag is judged, so a PDU without a codec is stepped over by its length.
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
