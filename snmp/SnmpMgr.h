#pragma once
// Our SNMP manager layer: a session to one agent (address, port, community,
// version, time-out, retries) and a blocking request of type Get, GetNext or
// Set over a binding list.
//
// Decisions:
// - Version v1 or v2c per session (v2c unless the NE record says v1). A v2c
//   exception value (noSuchObject, noSuchInstance, endOfMibView) in an answer
//   without error is reported as error status 2 (noSuchName) with the index
//   of that binding, so callers behave alike in both versions.
// - The port is the session's (the configured SNMPPORT, 161 by default).
// - Request ids increase per session; a retry resends the same id, so a late
//   answer to the first try still counts. Datagrams that are not a response
//   with the current id (late answers, foreign traffic) are dropped.
// - Unsigned values of 2^31 and above are sent with the leading zero byte.
// - No answer within the time-out after every retry is a failure like a
//   network failure (the request returns false). Each try waits the
//   time-out as it stands when the request starts (SetTimeouts), and no
//   longer.

#include "comm/WritePass.h"
#include "snmp/SnmpBer.h"

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ovram {

// An object identifier: its sub-ids.
using SnmpOid = std::vector<std::uint32_t>;

// A binding's value: the type byte and the part that type uses.
struct SnmpAny {
    std::uint8_t type = ber::kNull;
    // INTEGER (two's complement), Counter32, Gauge32, TimeTicks, UInteger32.
    std::uint32_t number = 0;
    // Counter64.
    std::uint64_t number64 = 0;
    // OCTET STRING, BIT STRING, Opaque, IpAddress (4 bytes).
    std::vector<std::uint8_t> bytes;
    // OBJECT IDENTIFIER.
    SnmpOid oid;

    bool IsException() const { return type >= ber::kNoSuchObject && type <= ber::kEndOfMibView; }
};

struct SnmpVarBind {
    SnmpOid name;
    SnmpAny value;
};

struct SnmpVarBindList {
    std::vector<SnmpVarBind> list;
    std::size_t len() const { return list.size(); }
};

// Frees what a binding list holds (the list can be reused afterwards).
void SnmpUtilVarBindListFree(SnmpVarBindList& list);
// SNMP order: sub-id by sub-id, a prefix before what extends it.
int SnmpUtilOidCmp(const SnmpOid& a, const SnmpOid& b);
// The same over the first n sub-ids.
int SnmpUtilOidNCmp(const SnmpOid& a, const SnmpOid& b, std::size_t n);

enum class SnmpVersion : std::int32_t { V1 = 0, V2c = 1 };

class CSnmpMgrSession;
using SnmpMgrSession = std::unique_ptr<CSnmpMgrSession>;

// Opens a session to an agent given as dotted IPv4 text. Null when the
// address is not one or no socket can be had.
[[nodiscard]] SnmpMgrSession SnmpMgrOpen(const std::string& agent, const std::string& community,
                                         std::uint32_t timeoutMs, std::uint32_t retries,
                                         std::uint16_t port = 161, SnmpVersion version = SnmpVersion::V2c);
// Sends the bindings as a request of pduType (0xA0 Get, 0xA1 GetNext) and
// waits for the answer with retries. True when an answer came: the list then
// holds the answer's bindings in the agent's order, with its error status
// and index. False on time-out or a socket failure (see LastError). A Set
// (0xA3) changes what the agent stores and is refused here (EPERM, nothing
// sent): it goes through SnmpMgrSet, with the write gate's pass.
[[nodiscard]] bool SnmpMgrRequest(CSnmpMgrSession* session, std::uint8_t pduType, SnmpVarBindList& list,
                                  std::int32_t& errorStatus, std::int32_t& errorIndex);
// The same as a Set request, under the write gate's pass (comm/WritePass.h).
[[nodiscard]] bool SnmpMgrSet(const comm::WritePass& pass, CSnmpMgrSession* session, SnmpVarBindList& list,
                              std::int32_t& errorStatus, std::int32_t& errorIndex);
void SnmpMgrClose(SnmpMgrSession& session);

class CSnmpMgrSession {
public:
    ~CSnmpMgrSession();
    CSnmpMgrSession(const CSnmpMgrSession&) = delete;
    CSnmpMgrSession& operator=(const CSnmpMgrSession&) = delete;

    SnmpVersion Version() const { return version_; }
    std::uint16_t Port() const { return ntohs(peer_.sin_port); }
    std::uint32_t TimeoutMs() const { return timeoutMs_; }
    std::uint32_t Retries() const { return retries_; }
    // Per-request wait and retries; the direct-control driver narrows them to
    // what is left of a transaction's budget.
    void SetTimeouts(std::uint32_t timeoutMs, std::uint32_t retries)
    {
        timeoutMs_ = timeoutMs;
        retries_ = retries;
    }
    // errno of the last failure; ETIMEDOUT when the agent did not answer.
    int LastError() const { return lastError_; }
    // The request id the next request will carry.
    std::int32_t NextRequestId() const { return nextRequestId_; }

private:
    friend SnmpMgrSession SnmpMgrOpen(const std::string&, const std::string&, std::uint32_t, std::uint32_t,
                                      std::uint16_t, SnmpVersion);
    friend bool SnmpMgrRequest(CSnmpMgrSession*, std::uint8_t, SnmpVarBindList&, std::int32_t&,
                               std::int32_t&);
    friend bool SnmpMgrSet(const comm::WritePass&, CSnmpMgrSession*, SnmpVarBindList&, std::int32_t&,
                           std::int32_t&);
    CSnmpMgrSession() = default;
    // The request and its answer, of any PDU type.
    static bool Exchange(CSnmpMgrSession* s, std::uint8_t pduType, SnmpVarBindList& list,
                         std::int32_t& errorStatus, std::int32_t& errorIndex);

    int fd_ = -1;
    sockaddr_in peer_{};
    std::string community_;
    std::uint32_t timeoutMs_ = 3000;
    std::uint32_t retries_ = 3;
    SnmpVersion version_ = SnmpVersion::V2c;
    std::int32_t nextRequestId_ = 1;
    int lastError_ = 0;
    std::vector<std::uint8_t> sendBuf_;
    std::vector<std::uint8_t> recvBuf_;
    std::vector<SnmpVarBind> answer_;
};

// The request and response codec of the manager layer, usable on its own.
// Encodes a request message into out (resized to fit).
void SnmpMgrEncodeRequest(std::vector<std::uint8_t>& out, SnmpVersion version, const std::string& community,
                          std::uint8_t pduType, std::int32_t requestId, const SnmpVarBindList& list);
// The fields of a message around its bindings.
struct SnmpMgrPduHeader {
    std::int32_t version = 0;
    std::uint8_t pduType = 0;
    std::int32_t requestId = 0;
    std::int32_t errorStatus = 0;
    std::int32_t errorIndex = 0;
};
// Decodes a message of any PDU but SNMPv1's Trap, whose fields differ. False
// for anything but a well-formed message; binds receives the bindings (their
// storage is reused).
bool SnmpMgrDecodeMessage(const std::uint8_t* data, std::size_t size, SnmpMgrPduHeader& header,
                          std::vector<SnmpVarBind>& binds);
// Decodes a response message. False for anything but a well-formed
// response; binds receives the bindings (their storage is reused).
bool SnmpMgrDecodeResponse(const std::uint8_t* data, std::size_t size, std::int32_t& requestId,
                           std::int32_t& errorStatus, std::int32_t& errorIndex, std::vector<SnmpVarBind>& binds);

} // namespace ovram
