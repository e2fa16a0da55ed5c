#pragma once
// SNMP PDUs: the request/response family (request id, error status, error
// index), the v2 notifications, and the v1 trap with its own fields. The
// binding list belongs to the message; a PDU encodes its fields only.

#include "snmp/SnmpValue.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ovram {

class CSnmpPdu : public CSnmpObject {
public:
    ~CSnmpPdu() override = default;

    virtual void EncodeFields(std::uint8_t*& cursor) const;
    virtual void SetRequestId(std::int32_t id) { requestId_ = id; }
    virtual std::int32_t GetRequestId() const { return requestId_; }
    virtual void SetErrorIndex(std::int32_t v) { errorIndex_ = v; }
    virtual std::int32_t GetErrorIndex() const { return errorIndex_; }
    virtual void SetErrorStatus(std::int32_t v) { errorStatus_ = v; }
    virtual std::int32_t GetErrorStatus() const { return errorStatus_; }
    virtual void SetGenericTrap(std::int32_t) {}
    virtual std::int32_t GetGenericTrap() const { return 0; }
    virtual void SetSpecificTrap(std::int32_t) {}
    virtual std::int32_t GetSpecificTrap() const { return 0; }
    virtual void SetTimeStamp(std::uint32_t) {}
    virtual std::uint32_t GetTimeStamp() const { return 0; }
    // Empty text stands for "none".
    virtual bool SetAgentAddress(const std::string&) { return true; }
    virtual std::string GetAgentAddress() const { return {}; }
    virtual bool SetEnterprise(const std::string&) { return true; }
    virtual std::string GetEnterprise() const { return {}; }
    virtual std::size_t GetFieldsSize() const;
    // Reads the fields in order; a field whose identifier is not the expected
    // one is skipped and stays unset. False when the bytes are malformed.
    virtual bool DecodeFields(BerReader& in);
    virtual std::uint8_t GetTag() const { return tag_; }
    virtual void SetResponseTag() { tag_ = ber::kResponse; }

    void Encode(std::uint8_t*& cursor) const override { EncodeFields(cursor); }
    std::size_t EncodedSize() const override { return GetFieldsSize(); }

protected:
    // A new PDU's request id is the current time in seconds.
    explicit CSnmpPdu(std::uint8_t tag);

    std::int32_t requestId_;
    std::int32_t errorStatus_ = 0;
    std::int32_t errorIndex_ = 0;
    std::uint8_t tag_;
};

class CSnmpGetPdu : public CSnmpPdu {
public:
    CSnmpGetPdu() : CSnmpPdu(ber::kGetRequest) {}
};
class CSnmpGetNextPdu : public CSnmpPdu {
public:
    CSnmpGetNextPdu() : CSnmpPdu(ber::kGetNextRequest) {}
};
class CSnmpResponsePdu : public CSnmpPdu {
public:
    CSnmpResponsePdu() : CSnmpPdu(ber::kResponse) {}
};
class CSnmpSetPdu : public CSnmpPdu {
public:
    CSnmpSetPdu() : CSnmpPdu(ber::kSetRequest) {}
};

// v2 notifications carry no agent address; the word reads as the broadcast
// address.
class CSnmpNotifyPdu : public CSnmpPdu {
public:
    std::string GetAgentAddress() const override;

protected:
    using CSnmpPdu::CSnmpPdu;
    std::uint32_t agentAddress_ = 0xFFFFFFFFu;
};
class CSnmpInformPdu : public CSnmpNotifyPdu {
public:
    CSnmpInformPdu() : CSnmpNotifyPdu(ber::kInform) {}
};
class CSnmpV2TrapPdu : public CSnmpNotifyPdu {
public:
    CSnmpV2TrapPdu() : CSnmpNotifyPdu(ber::kTrapV2) {}
};

class CSnmpTrapPdu : public CSnmpPdu {
public:
    CSnmpTrapPdu() : CSnmpPdu(ber::kTrapV1) {}

    void EncodeFields(std::uint8_t*& cursor) const override;
    void SetRequestId(std::int32_t) override {}
    std::int32_t GetRequestId() const override { return 0; }
    void SetErrorIndex(std::int32_t) override {}
    std::int32_t GetErrorIndex() const override { return 0; }
    void SetErrorStatus(std::int32_t) override {}
    std::int32_t GetErrorStatus() const override { return 0; }
    void SetGenericTrap(std::int32_t v) override { generic_ = std::make_unique<CSnmpInteger>(v); }
    std::int32_t GetGenericTrap() const override;
    void SetSpecificTrap(std::int32_t v) override { specific_ = std::make_unique<CSnmpInteger>(v); }
    std::int32_t GetSpecificTrap() const override;
    void SetTimeStamp(std::uint32_t v) override { timeStamp_ = std::make_unique<CSnmpTimeTicks>(v); }
    std::uint32_t GetTimeStamp() const override { return timeStamp_ ? timeStamp_->GetValue() : 0; }
    bool SetAgentAddress(const std::string& dotted) override;
    std::string GetAgentAddress() const override;
    bool SetEnterprise(const std::string& dotted) override;
    std::string GetEnterprise() const override;
    std::size_t GetFieldsSize() const override;
    bool DecodeFields(BerReader& in) override;
    std::uint8_t GetTag() const override { return ber::kTrapV1; }
    void SetResponseTag() override {}

private:
    std::unique_ptr<CSnmpOid> enterprise_;
    std::unique_ptr<CSnmpIpAddress> agentAddr_;
    std::unique_ptr<CSnmpInteger> generic_;
    std::unique_ptr<CSnmpInteger> specific_;
    std::unique_ptr<CSnmpTimeTicks> timeStamp_;
};

// The PDU for a tag; null for a tag the codec does not handle.
std::unique_ptr<CSnmpPdu> MakeSnmpPdu(std::uint8_t tag);

} // namespace ovram
