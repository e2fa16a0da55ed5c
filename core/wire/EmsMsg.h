#pragma once
// The request and reply record every dialog and driver exchange: a fixed
// 44-byte header naming the table (table code), the kind of exchange (type),
// the NE, and an array of fixed-size records.
//
// The header is copied whole by the drivers, and a reply lies at the start of
// a driver's receive buffer with its records at offset 44, so its layout is
// fixed. The records pointer of that layout is a 32-bit slot at offset 28.
// A 64-bit program keeps the low half of the pointer there and the high half
// in the reserved word at offset 40, which nothing else reads; a plain memcpy
// of the header therefore still carries a usable pointer. Never touch the two
// halves directly: use EmsMsgRecords() / SetEmsMsgRecords() or EmsMsgRecordAt().

#include <cstddef>
#include <cstdint>

namespace ovram {

enum EmsMsgType : std::uint8_t {
    kEmsQuery = 1,
    kEmsModify = 2,  // create/modify/delete, chosen by the table code
    kEmsNotify = 3,  // notification or command reply pushed by a peer
    kEmsReply = 4,
    kEmsGetNext = 5, // continue a walk or poll
    kEmsError = 6,   // one record: a NUL-terminated text
};

struct EmsMsg {
    std::uint32_t invokeId;    // 0
    std::uint8_t type;         // 4  EmsMsgType
    std::uint8_t reserved5[3]; // 5
    std::uint32_t neId;        // 8  0: a table the server holds itself
    std::uint16_t tableCode;   // 12
    std::uint16_t reserved14;  // 14
    std::uint32_t totalCount;  // 16 records in the whole answer
    std::uint32_t recordCount; // 20 records in this message
    std::uint32_t recordSize;  // 24
    std::uint32_t recordsLow;  // 28 records pointer (low 32 bits)
    std::uint32_t applied;     // 32 set once the dispatcher has applied it
    std::uint32_t more;        // 36 continue a walk from the last record
    std::uint32_t recordsHigh; // 40 records pointer (high 32 bits; 0 in a 32-bit program)
};
static_assert(sizeof(EmsMsg) == 44);
static_assert(offsetof(EmsMsg, type) == 4);
static_assert(offsetof(EmsMsg, neId) == 8);
static_assert(offsetof(EmsMsg, tableCode) == 12);
static_assert(offsetof(EmsMsg, totalCount) == 16);
static_assert(offsetof(EmsMsg, recordCount) == 20);
static_assert(offsetof(EmsMsg, recordSize) == 24);
static_assert(offsetof(EmsMsg, recordsLow) == 28);
static_assert(offsetof(EmsMsg, applied) == 32);
static_assert(offsetof(EmsMsg, more) == 36);
static_assert(offsetof(EmsMsg, recordsHigh) == 40);
static_assert(sizeof(void*) <= 8);

inline constexpr std::size_t kEmsMsgSize = sizeof(EmsMsg);

// The records pointer (null when none).
[[nodiscard]] void* EmsMsgRecords(const EmsMsg* msg);
void SetEmsMsgRecords(EmsMsg* msg, const void* records);

// Record i, or null when i is not below the record count, the record size is
// smaller than T or there are no records.
template <typename T>
[[nodiscard]] const T* EmsMsgRecordAt(const EmsMsg* msg, std::uint32_t i)
{
    if (msg == nullptr || i >= msg->recordCount || msg->recordSize < sizeof(T))
        return nullptr;
    const auto* base = static_cast<const unsigned char*>(EmsMsgRecords(msg));
    if (base == nullptr)
        return nullptr;
    return reinterpret_cast<const T*>(base + static_cast<std::size_t>(i) * msg->recordSize);
}

// All return 0, or -1 when a required pointer is null.
// Sets type, table code, record size, records, NE id; clears the counts, the
// applied mark and the more flag; keeps the invoke id.
int InitEmsMsg(EmsMsg* msg, int type, int tableCode, std::uint32_t recordSize, const void* records,
               std::uint32_t neId);
// One more record (total raised to it when smaller), more flag cleared; -1 and
// nothing changed without records or with record size 0.
int AddEmsMsgRecord(EmsMsg* msg);
// InitEmsMsg + AddEmsMsgRecord: a request with exactly one record. 0 whenever
// msg is not null, also when the record could not be counted (count stays 0).
int BuildEmsMsg(EmsMsg* msg, int type, int tableCode, std::uint32_t recordSize, const void* records,
                std::uint32_t neId);
// The NE id of the NE with that name, 0 when none: the data store's lookup,
// registered by the application at start-up (without one every name gives 0).
using NeIdByName = std::uint32_t (*)(const char* name);
void SetNeIdResolver(NeIdByName resolver);
// BuildEmsMsg addressed to the NE found by name (NE id 0 when no NE has it).
// -1 when msg or name is null.
int BuildEmsMsgForNeName(EmsMsg* msg, int type, int tableCode, std::uint32_t recordSize, const void* records,
                         const char* neName);
// A type-6 message whose one record is text (null: ""), copied into buffer with
// its NUL and cut to bufferSize - 1 characters; record size = length + 1.
// -1 for a null msg or buffer or a bufferSize of 0.
int BuildEmsErrorMsg(EmsMsg* msg, int tableCode, char* buffer, std::size_t bufferSize, const char* text,
                     std::uint32_t neId);
// 1 when msg is not null and its type (8 bits) and table code (16 bits) match.
[[nodiscard]] int IsEmsMsgKind(const EmsMsg* msg, int type, int tableCode);
// 1 when both are not null and msg has other's type and table code.
[[nodiscard]] int IsSameEmsMsgKind(const EmsMsg* msg, const EmsMsg* other);

} // namespace ovram
