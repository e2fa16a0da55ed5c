#pragma once
// The direct-control driver's link to its NE: an SNMP manager session that
// is opened, asked and closed by the driver's agent thread only.

#include <cstdint>
#include <string>

#include "snmp/SnmpDrvBinding.h"
#include "snmp/SnmpMgr.h"

namespace ovram::snmp::drv {

class ISnmpAgentLink {
public:
    virtual ~ISnmpAgentLink() = default;
    // Dotted IPv4 address; false when no session could be made.
    [[nodiscard]] virtual bool Open(const std::string& address, uint16_t port, const std::string& community,
                                    uint32_t timeoutMs, uint32_t retries) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // One request that reads (Get, GetNext); the list is replaced by the
    // answer's bindings. The whole exchange, retries included, takes no
    // longer than budgetMs. False when no answer came, and for a Set, which
    // is not sent.
    [[nodiscard]] bool Request(uint8_t pduType, BindingList& list, int32_t& errorStatus, int32_t& errorIndex,
                               uint32_t budgetMs)
    {
        return pduType != ber::kSetRequest && Exchange(pduType, nullptr, list, errorStatus, errorIndex, budgetMs);
    }
    // One Set, which changes what the NE stores: only under the write gate's
    // pass, which the driver's worker has for the changes it was given.
    [[nodiscard]] bool Set(const comm::WritePass& pass, BindingList& list, int32_t& errorStatus, int32_t& errorIndex,
                           uint32_t budgetMs)
    {
        return Exchange(ber::kSetRequest, &pass, list, errorStatus, errorIndex, budgetMs);
    }

protected:
    // The exchange itself; pass is given for a Set alone.
    [[nodiscard]] virtual bool Exchange(uint8_t pduType, const comm::WritePass* pass, BindingList& list,
                                        int32_t& errorStatus, int32_t& errorIndex, uint32_t budgetMs) = 0;
};

// Over the manager layer.
class CSnmpMgrLink final : public ISnmpAgentLink {
public:
    explicit CSnmpMgrLink(SnmpVersion version = SnmpVersion::V2c) : version_(version) {}
    bool Open(const std::string& address, uint16_t port, const std::string& community, uint32_t timeoutMs,
              uint32_t retries) override;
    void Close() override;
    bool IsOpen() const override { return session_ != nullptr; }

protected:
    bool Exchange(uint8_t pduType, const comm::WritePass* pass, BindingList& list, int32_t& errorStatus,
                  int32_t& errorIndex, uint32_t budgetMs) override;

private:
    SnmpVersion version_;
    SnmpMgrSession session_;
    uint32_t timeoutMs_ = 3000;
    uint32_t retries_ = 3;
    SnmpVarBindList scratch_;
};

} // namespace ovram::snmp::drv
