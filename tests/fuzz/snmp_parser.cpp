// Fuzzes the datagram parsers: the message parser of the trap listener and the
// response decoder of the manager layer. Every accessor of a parsed message
// must work, and a parsed message with a PDU must encode to bytes that parse
// and encode again to the very same bytes.
#include "snmp/SnmpMessageParser.h"
#include "snmp/SnmpMgr.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ovram;
    {
        std::int32_t id = 0, status = 0, index = 0;
        std::vector<SnmpVarBind> binds;
        (void)SnmpMgrDecodeResponse(data, size, id, status, index, binds);
    }

    CSnmpMessageParser parser;
    if (!parser.Parse(data, size))
        return 0;
    auto msg = parser.Detach();
    if (!msg)
        std::abort();
    (void)msg->GetVersion();
    (void)msg->GetCommunity();
    (void)msg->GetRequestId();
    (void)msg->GetErrorStatus();
    (void)msg->GetErrorIndex();
    (void)msg->GetGenericTrap();
    (void)msg->GetSpecificTrap();
    (void)msg->GetTimeStamp();
    (void)msg->GetAgentAddress();
    (void)msg->GetEnterprise();
    for (std::size_t n = 0; n <= msg->GetVarBindCount() + 1; ++n) {
        (void)msg->GetVarBindName(n);
        (void)msg->GetVarBindType(n);
        (void)msg->GetVarBindValue(n);
    }
    if (msg->GetPduType() == 255)
        return 0;
    const std::vector<std::uint8_t> once = msg->EncodeToBuffer();
    if (once.size() != msg->GetEncodedSize())
        std::abort();
    CSnmpMessageParser again;
    if (!again.Parse(once.data(), once.size()))
        std::abort();
    if (again.Detach()->EncodeToBuffer() != once)
        std::abort();
    return 0;
}
