/*
 * Fills message headers that hold the address of their records, split into two 32-bit halves; the
 * caller keeps the record memory alive for as long as that address is used. InitEmsMsg resets the
 * header, AddEmsMsgRecord counts a record, and BuildEmsMsg does both for the name and error
 * variants.
 */
#include "core/wire/EmsMsg.h"

#include <atomic>
#include <cstring>

namespace ovram {

void* EmsMsgRecords(const EmsMsg* msg)
{
    if (msg == nullptr)
        return nullptr;
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined; high 1 and low
    // 0x10 give 0x100000010.
    const std::uint64_t v = (std::uint64_t{msg->recordsHigh} << 32) | msg->recordsLow;
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(v));
}

void SetEmsMsgRecords(EmsMsg* msg, const void* records)
{
    if (msg == nullptr)
        return;
    const auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(records));
    msg->recordsLow = static_cast<std::uint32_t>(v);
    msg->recordsHigh = static_cast<std::uint32_t>(v >> 32);
}

int InitEmsMsg(EmsMsg* msg, int type, int tableCode, std::uint32_t recordSize, const void* records,
               std::uint32_t neId)
{
    if (msg == nullptr)
        return -1;
    msg->type = static_cast<std::uint8_t>(type);
    std::memset(msg->reserved5, 0, sizeof msg->reserved5);
    msg->neId = neId;
    msg->tableCode = static_cast<std::uint16_t>(tableCode);
    msg->reserved14 = 0;
    msg->totalCount = 0;
    msg->recordCount = 0;
    msg->recordSize = recordSize;
    msg->applied = 0;
    msg->more = 0;
    SetEmsMsgRecords(msg, records); // also sets the word at 40
    return 0;
}

int AddEmsMsgRecord(EmsMsg* msg)
{
    if (msg == nullptr || msg->recordSize == 0 || EmsMsgRecords(msg) == nullptr)
        return -1;
    ++msg->recordCount;
    // The total is only ever raised: with a total of 5, counting a third record leaves 5, while a
    // fresh header goes from 0 to 1.
    if (msg->totalCount < msg->recordCount)
        msg->totalCount = msg->recordCount;
    msg->more = 0;
    return 0;
}

int BuildEmsMsg(EmsMsg* msg, int type, int tableCode, std::uint32_t recordSize, const void* records,
                std::uint32_t neId)
{
    if (InitEmsMsg(msg, type, tableCode, recordSize, records, neId) != 0)
        return -1;
    (void)AddEmsMsgRecord(msg); // a request without a record is still a request
    return 0;
}

namespace {
std::atomic<NeIdByName> g_neIdResolver{nullptr};
} // namespace

void SetNeIdResolver(NeIdByName resolver)
{
    g_neIdResolver.store(resolver);
}

int BuildEmsMsgForNeName(EmsMsg* msg, int type, int tableCode, std::uint32_t recordSize, const void* records,
                         const char* neName)
{
    if (msg == nullptr || neName == nullptr)
        return -1;
    // Loaded once, so the null check and the call use the same pointer even if SetNeIdResolver
    // runs in between. Without a resolver the id is 0.
    const NeIdByName resolve = g_neIdResolver.load();
    return BuildEmsMsg(msg, type, tableCode, recordSize, records, resolve != nullptr ? resolve(neName) : 0);
}

int BuildEmsErrorMsg(EmsMsg* msg, int tableCode, char* buffer, std::size_t bufferSize, const char* text,
                     std::uint32_t neId)
{
    if (msg == nullptr || buffer == nullptr || bufferSize == 0)
        return -1;
    // AddEmsMsgRecord counts the record only if the size is non-zero; the real size is set once
    // the text is measured.
    BuildEmsMsg(msg, kEmsError, tableCode, 1024, buffer, neId);
    const char* t = text != nullptr ? text : "";
    // One byte is kept for the terminator: ten characters into a buffer of 8 give n = 7 and a
    // record size of 8. The memmove allows text that already lies in the buffer.
    const std::size_t n = strnlen(t, bufferSize - 1);
    std::memmove(buffer, t, n);
    buffer[n] = '\0';
    msg->recordSize = static_cast<std::uint32_t>(n + 1);
    return 0;
}

int IsEmsMsgKind(const EmsMsg* msg, int type, int tableCode)
{
    if (msg == nullptr)
        return 0;
    // Narrowed just as InitEmsMsg stores them, so a type of 257 is stored as 1 and still matches
    // 257 here.
    return msg->type == static_cast<std::uint8_t>(type) && msg->tableCode == static_cast<std::uint16_t>(tableCode)
               ? 1
               : 0;
}

int IsSameEmsMsgKind(const EmsMsg* msg, const EmsMsg* other)
{
    if (msg == nullptr || other == nullptr)
        return 0;
    return IsEmsMsgKind(msg, other->type, other->tableCode);
}

} // namespace ovram
