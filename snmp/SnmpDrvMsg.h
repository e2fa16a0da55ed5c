#pragma once
// The driver's view of request and reply messages: the few accessors the
// builders and reply forms use, kept in one place.

#include <cstddef>
#include <cstdint>

#include "core/wire/EmsMsg.h"
#include "core/wire/TableCodes.h"

namespace ovram::snmp::drv {

using Msg = ovram::EmsMsg;

inline uint8_t* Records(const Msg* m) { return static_cast<uint8_t*>(EmsMsgRecords(m)); }
inline void InitMsg(Msg* m, uint8_t type, uint16_t table, uint32_t recordSize, uint8_t* records, uint32_t neId)
{
    (void)InitEmsMsg(m, type, table, recordSize, records, neId);
}
inline void AddRecord(Msg* m) { (void)AddEmsMsgRecord(m); }
inline bool IsKind(const Msg* m, uint8_t type, uint16_t table) { return IsEmsMsgKind(m, type, table) == 1; }
inline bool IsSameKind(const Msg* m, const Msg* other) { return IsSameEmsMsgKind(m, other) == 1; }
// Type-6 message whose single record is the text, cut to the buffer.
inline void BuildErrorMsg(Msg* m, uint16_t table, uint8_t* buffer, size_t size, const char* text, uint32_t neId)
{
    (void)BuildEmsErrorMsg(m, table, reinterpret_cast<char*>(buffer), size, text, neId);
}

} // namespace ovram::snmp::drv
