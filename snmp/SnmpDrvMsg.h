#pragma once
// The driver's view of request and reply messages: the few accessors the
// builders and reply forms use, kept in one place.

#include <cstdint>
#include <cstring>

namespace ovram::snmp::drv {

// Stand-in message record until the program-wide one is merged.
struct Msg {
    uint32_t invokeId = 0;
    uint8_t type = 0;
    uint32_t neId = 0;
    uint16_t tableCode = 0;
    uint32_t totalCount = 0;
    uint32_t recordCount = 0;
    uint32_t recordSize = 0;
    uint8_t* records = nullptr;
    uint32_t applied = 0;
    uint32_t more = 0;
    uint32_t reserved = 0;
};

inline void InitMsg(Msg* m, uint8_t type, uint16_t table, uint32_t recordSize, uint8_t* records, uint32_t neId)
{
    m->type = type;
    m->tableCode = table;
    m->recordSize = recordSize;
    m->records = records;
    m->neId = neId;
    m->totalCount = m->recordCount = m->applied = m->more = m->reserved = 0;
}
inline void AddRecord(Msg* m)
{
    if (!m->recordSize || !m->records)
        return;
    ++m->recordCount;
    if (m->totalCount < m->recordCount)
        m->totalCount = m->recordCount;
    m->more = 0;
}
inline bool IsKind(const Msg* m, uint8_t type, uint16_t table)
{
    return m && m->type == type && m->tableCode == table;
}
inline bool IsSameKind(const Msg* m, const Msg* other)
{
    return m && other && IsKind(m, other->type, other->tableCode);
}
// Type-6 message whose single record is the text (buffer must hold it).
inline void BuildErrorMsg(Msg* m, uint16_t table, uint8_t* buffer, const char* text, uint32_t neId)
{
    InitMsg(m, 6, table, 1024, buffer, neId);
    AddRecord(m);
    const size_t n = text ? std::strlen(text) : 0;
    if (n)
        std::memcpy(buffer, text, n);
    buffer[n] = 0;
    m->recordSize = static_cast<uint32_t>(n + 1);
}

} // namespace ovram::snmp::drv
