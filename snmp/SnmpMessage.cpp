/*
 * Encodes an SNMP message to BER and answers questions about a received one. Encoding takes two
 * passes, sizes first and bytes second, and both have to count the same parts. For an Inform or v2
 * trap the specific trap and the enterprise come from the second binding, which is where
 * AddV2TrapHeader puts the trap OID. New messages copy a process-wide default community that is
 * kept under a mutex.
 */
#include "snmp/SnmpMessage.h"

#include <cstdlib>
#include <mutex>

namespace ovram {

namespace {
std::mutex g_communityMutex;
// Call with g_communityMutex held and do not keep the reference past the lock. The local static is
// built on first use, so a message made during static initialisation finds it ready.
std::string& DefaultCommunityRef()
{
    static std::string community = "karwel";
    return community;
}
} // namespace

void CSnmpMessage::SetDefaultCommunity(const std::string& community)
{
    std::lock_guard<std::mutex> lock(g_communityMutex);
    DefaultCommunityRef() = community;
}

std::string CSnmpMessage::DefaultCommunity()
{
    std::lock_guard<std::mutex> lock(g_communityMutex);
    return DefaultCommunityRef();
}

CSnmpMessage::CSnmpMessage() : community_(std::make_unique<CSnmpOctetString>(DefaultCommunity())) {}

std::size_t CSnmpMessage::PduContentSize() const
{
    return (pdu_ ? pdu_->GetFieldsSize() : 0) + list_.EncodedSize();
}

std::size_t CSnmpMessage::GetEncodedSize() const
{
    // A missing version counts as 3 bytes, the INTEGER 0 (02 01 00) that Encode writes in its
    // place.
    std::size_t n = (version_ ? version_->EncodedSize() : 3) + community_->EncodedSize();
    if (pdu_)
        n += BerTlvSize(PduContentSize());
    return BerTlvSize(n);
}

void CSnmpMessage::Encode(std::uint8_t*& cursor) const
{
    std::size_t n = (version_ ? version_->EncodedSize() : 3) + community_->EncodedSize();
    const std::size_t pduContent = PduContentSize();
    if (pdu_)
        n += BerTlvSize(pduContent);
    *cursor++ = ber::kSequence;
    BerWriteLength(cursor, n);
    if (version_) {
        version_->Encode(cursor);
    } else {
        CSnmpInteger(0).Encode(cursor);
    }
    community_->Encode(cursor);
    if (pdu_) {
        *cursor++ = pdu_->GetTag();
        BerWriteLength(cursor, pduContent);
        pdu_->EncodeFields(cursor);
        list_.Encode(cursor);
    }
}

std::vector<std::uint8_t> CSnmpMessage::EncodeToBuffer() const
{
    // Encode advances p without a bounds check, so this size has to match what it writes.
    std::vector<std::uint8_t> out(GetEncodedSize());
    std::uint8_t* p = out.data();
    Encode(p);
    return out;
}

std::int32_t CSnmpMessage::GetVersion() const
{
    return version_ ? static_cast<std::int32_t>(version_->GetValue()) : -1;
}

std::string CSnmpMessage::GetCommunity() const { return community_->ToText(); }

std::string CSnmpMessage::GetVarBindName(std::size_t n) const
{
    const CSnmpVarBind* b = list_.At(n);
    return b && b->GetName() ? b->GetName()->ToText() : std::string("NULL");
}

std::string CSnmpMessage::GetVarBindType(std::size_t n) const
{
    const CSnmpVarBind* b = list_.At(n);
    return b && b->GetValue() ? std::string(b->GetValue()->TypeName()) : std::string("NULL");
}

std::string CSnmpMessage::GetVarBindValue(std::size_t n) const
{
    const CSnmpVarBind* b = list_.At(n);
    return b && b->GetValue() ? b->GetValue()->ToText() : std::string("NULL");
}

bool CSnmpMessage::IsNotification() const
{
    const std::uint8_t t = GetPduType();
    return t == ber::kInform || t == ber::kTrapV2;
}

std::int32_t CSnmpMessage::GetGenericTrap() const
{
    if (IsNotification())
        return 6;
    return pdu_ ? pdu_->GetGenericTrap() : 0;
}

std::int32_t CSnmpMessage::GetSpecificTrap() const
{
    if (!IsNotification())
        return pdu_ ? pdu_->GetSpecificTrap() : 0;
    // Binding 2 holds the trap OID and the digits after its last dot are the number: "1.2.3.0.42"
    // gives 42. The "NULL" of a missing binding has no digits and gives 0.
    const std::string text = GetVarBindValue(2);
    const std::size_t dot = text.rfind('.');
    return static_cast<std::int32_t>(std::strtol(text.c_str() + (dot == std::string::npos ? 0 : dot + 1),
                                                 nullptr, 10));
}

std::string CSnmpMessage::GetEnterprise() const
{
    if (!IsNotification())
        return pdu_ ? pdu_->GetEnterprise() : std::string();
    if (list_.Count() >= 2 && GetVarBindType(2) == "OID")
        return GetVarBindValue(2);
    return {};
}

// Set the PDU first, since its tag decides whether anything is added. A second call would put
// another pair in front of the first.
void CSnmpMessage::AddV2TrapHeader(std::uint32_t upTime, const std::string& enterprise, std::int32_t generic,
                                   std::int32_t specific)
{
    if (!IsNotification())
        return;
    std::string trapOid;
    // Generic traps 0 to 5 become the standard trap OIDs ending in 1 to 6, so linkUp, 3, ends in
    // .5.4. Otherwise enterprise 1.2.3 with specific 7 gives 1.2.3.0.7.
    if (generic >= 0 && generic <= 5)
        trapOid = "1.3.6.1.6.3.1.1.5." + std::to_string(generic + 1);
    else
        trapOid = enterprise + ".0." + std::to_string(specific);
    auto trapOidValue = CSnmpOid::FromText(trapOid);
    if (!trapOidValue)
        return;
    // Pushed in reverse order: the time goes in last and so ends up first, which leaves the trap
    // OID as binding 2.
    list_.PushFront(std::make_unique<CSnmpVarBind>(CSnmpOid::FromText("1.3.6.1.6.3.1.1.4.1.0"),
                                                   std::move(trapOidValue)));
    list_.PushFront(std::make_unique<CSnmpVarBind>(CSnmpOid::FromText("1.3.6.1.2.1.1.3.0"),
                                                   std::make_unique<CSnmpTimeTicks>(upTime)));
}

} // namespace ovram
