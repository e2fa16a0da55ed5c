#pragma once
// An SNMP v1/v2c message: version, community, PDU and binding list, with the
// accessors the trap listener reads a received message through. v2
// notifications are read as v1 traps would be (generic trap 6, the specific
// trap and the enterprise from snmpTrapOID.0).

#include "snmp/SnmpPdu.h"
#include "snmp/SnmpVarBind.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace ovram {

class CSnmpMessageBase : public CSnmpObject {
public:
    std::time_t CreatedAt() const { return created_; }

    virtual std::size_t GetEncodedSize() const = 0;
    // -1 for a message without a version.
    virtual std::int32_t GetVersion() const = 0;
    virtual std::string GetCommunity() const = 0;
    virtual std::size_t GetVarBindCount() const = 0;
    // Binding n (1-based); "NULL" when there is no binding n.
    virtual std::string GetVarBindName(std::size_t n) const = 0;
    virtual std::string GetVarBindType(std::size_t n) const = 0;
    virtual std::string GetVarBindValue(std::size_t n) const = 0;
    virtual std::int32_t GetRequestId() const = 0;
    virtual std::int32_t GetErrorIndex() const = 0;
    virtual std::int32_t GetErrorStatus() const = 0;
    virtual std::int32_t GetGenericTrap() const = 0;
    virtual std::int32_t GetSpecificTrap() const = 0;
    virtual std::uint32_t GetTimeStamp() const = 0;
    virtual std::string GetAgentAddress() const = 0;
    virtual std::string GetEnterprise() const = 0;
    // 255 without a PDU.
    virtual std::uint8_t GetPduType() const = 0;
    virtual void AddV2TrapHeader(std::uint32_t, const std::string&, std::int32_t, std::int32_t) {}

    std::size_t EncodedSize() const override { return GetEncodedSize(); }

protected:
    CSnmpMessageBase() : created_(std::time(nullptr)) {}

private:
    std::time_t created_;
};

class CSnmpMessage : public CSnmpMessageBase {
public:
    // A new message has no version, no PDU, an empty binding list and the
    // configured default community.
    CSnmpMessage();
    // For a message whose community is about to be set (the parser).
    enum NoDefaultCommunity { kNoDefaultCommunity };
    explicit CSnmpMessage(NoDefaultCommunity) : community_(std::make_unique<CSnmpOctetString>()) {}

    // The community a new message starts with ("karwel" unless configured).
    static void SetDefaultCommunity(const std::string& community);
    static std::string DefaultCommunity();

    void SetVersion(std::int32_t version) { version_ = std::make_unique<CSnmpInteger>(version); }
    void SetCommunity(const std::string& community) { community_ = std::make_unique<CSnmpOctetString>(community); }
    void SetCommunity(std::unique_ptr<CSnmpOctetString> community) { community_ = std::move(community); }
    CSnmpVarBindList& GetVarBindList() { return list_; }
    const CSnmpVarBindList& GetVarBindList() const { return list_; }
    CSnmpPdu* GetPdu() const { return pdu_.get(); }
    void SetPdu(std::unique_ptr<CSnmpPdu> pdu) { pdu_ = std::move(pdu); }
    void AppendVarBind(std::unique_ptr<CSnmpVarBind> bind) { list_.Append(std::move(bind)); }
    const CSnmpVarBind* GetVarBind(std::size_t n) const { return list_.At(n); }

    // SEQUENCE of version, community and the PDU (tag, length, fields, list).
    void Encode(std::uint8_t*& cursor) const override;
    std::vector<std::uint8_t> EncodeToBuffer() const;
    std::size_t GetEncodedSize() const override;
    std::int32_t GetVersion() const override;
    std::string GetCommunity() const override;
    std::size_t GetVarBindCount() const override { return list_.Count(); }
    std::string GetVarBindName(std::size_t n) const override;
    std::string GetVarBindType(std::size_t n) const override;
    std::string GetVarBindValue(std::size_t n) const override;
    std::int32_t GetRequestId() const override { return pdu_ ? pdu_->GetRequestId() : 0; }
    std::int32_t GetErrorIndex() const override { return pdu_ ? pdu_->GetErrorIndex() : 0; }
    std::int32_t GetErrorStatus() const override { return pdu_ ? pdu_->GetErrorStatus() : 0; }
    std::int32_t GetGenericTrap() const override;
    std::int32_t GetSpecificTrap() const override;
    std::uint32_t GetTimeStamp() const override { return pdu_ ? pdu_->GetTimeStamp() : 0; }
    std::string GetAgentAddress() const override { return pdu_ ? pdu_->GetAgentAddress() : std::string(); }
    std::string GetEnterprise() const override;
    std::uint8_t GetPduType() const override { return pdu_ ? pdu_->GetTag() : 255; }
    // Puts sysUpTime.0 and snmpTrapOID.0 in front of the bindings of an
    // Inform or v2 trap, mapping a v1 trap identity as notifications do.
    void AddV2TrapHeader(std::uint32_t upTime, const std::string& enterprise, std::int32_t generic,
                         std::int32_t specific) override;

    void SetRequestId(std::int32_t v) { if (pdu_) pdu_->SetRequestId(v); }
    void SetErrorIndex(std::int32_t v) { if (pdu_) pdu_->SetErrorIndex(v); }
    void SetErrorStatus(std::int32_t v) { if (pdu_) pdu_->SetErrorStatus(v); }
    void SetGenericTrap(std::int32_t v) { if (pdu_) pdu_->SetGenericTrap(v); }
    void SetSpecificTrap(std::int32_t v) { if (pdu_) pdu_->SetSpecificTrap(v); }
    void SetTimeStamp(std::uint32_t v) { if (pdu_) pdu_->SetTimeStamp(v); }
    void SetAgentAddress(const std::string& v) { if (pdu_) (void)pdu_->SetAgentAddress(v); }
    void SetEnterprise(const std::string& v) { if (pdu_) (void)pdu_->SetEnterprise(v); }

private:
    bool IsNotification() const;
    std::size_t PduContentSize() const;

    std::unique_ptr<CSnmpInteger> version_;
    std::unique_ptr<CSnmpOctetString> community_;
    std::unique_ptr<CSnmpPdu> pdu_;
    CSnmpVarBindList list_;
};

} // namespace ovram
