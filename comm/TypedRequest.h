#pragma once
// The one call a dialog makes to read or change the records of a table, on
// whichever driver is current (server or direct control):
//
//     std::vector<AdslPortRecord> ports;
//     const PortQueryKey key{entityIndex, 0};
//     if (int rc = Query(driver, kTableAdslPorts, key, ports, {.neId = ne, .wait = &waitDialog}); rc != 0)
//         return rc;
//
// The request is built from the table code and the records; the reply's
// records are copied out while the driver still holds them, each checked
// against the size of the record type first. Only a reply (type 4, or 3 for the
// exchanges answered as pushed messages) of the request's own table is taken;
// anything else fails the call as a reply that does not parse (kNetDrvParseFailed). The result is 0 or a driver code
// (NetDrvError); an error reply from the peer is kNetDrvReplyError.
//
// The table code names the exchange: a query and a modify go to the table's
// own code, a create or delete to the code the table keeps for it (users:
// kTableUsers to modify, kTableAddUser to create, kTableDeleteUser to delete).
//
// A change (Modify, Create, Delete, RequestRecords) takes the write gate's
// pass first (comm/WritePass.h); without one it does not compile. A command
// that stores nothing (a loopback test, a reachability check, an alarm
// synchronisation: kCommandTables) goes on the wire as a change but takes
// no pass: Command names its table as a CommandTable, which only a table of
// that list makes, when the program is compiled.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "comm/NetDrv.h"
#include "comm/NetDrvHooks.h"
#include "comm/WritePass.h"
#include "core/wire/TableCodes.h"
#include "core/wire/TableRecords.h"

namespace ovram::comm {

// What a request does to its records. The wire knows a query and a change
// (message types 1 and 2); which change a Modify, Create or Delete is, both
// peers read from the table code (base, base + 1, base + 2), so the action
// names it for the reader of the call.
enum class RecordAction : std::uint8_t { Query, Modify, Create, Delete };

// What the reply said of itself besides its records: its type and table
// code, and the total the peer counts (a paged answer's total can exceed the
// records it carries).
struct ReplyHeader {
    std::uint8_t type = 0;
    std::uint16_t tableCode = 0;
    std::uint32_t totalCount = 0;
    std::uint32_t recordCount = 0;
};

struct RequestOptions {
    // The NE the request is for; 0 for a table the server holds itself.
    std::uint32_t neId = 0;
    // Title of the failure box the driver shows; 0 shows none.
    unsigned failureTitle = 0;
    // The driver's own time-out unless given.
    std::int32_t timeoutMs = static_cast<std::int32_t>(kDefaultTimeoutMarker);
    // The caller's wait dialog over the request; null runs it without one.
    IRequestWait* wait = nullptr;
    // Receives the peer's text of an error reply (may be null).
    std::string* errorText = nullptr;
    // Receives the reply's header (may be null).
    ReplyHeader* header = nullptr;
};

// Whether a table runs a command that stores nothing (kCommandTables).
[[nodiscard]] constexpr bool IsCommandTable(TableCode table)
{
    for (const TableCode t : kCommandTables)
        if (t == table)
            return true;
    return false;
}

// A table of kCommandTables, known where the program is compiled: a table
// off that list, or a code held in a variable, makes none, so a change
// cannot pass for a command.
class CommandTable {
public:
    consteval CommandTable(TableCode table) : table_(table)
    {
        if (!IsCommandTable(table))
            throw "a table that stores values is written through the write gate, not sent as a command";
    }
    [[nodiscard]] constexpr TableCode Code() const { return table_; }

private:
    TableCode table_;
};

namespace detail {

// Where the reply's records go: called once with their count, it returns room
// for that many records of the size the caller gave.
struct ReplyRecords {
    std::size_t recordSize;
    void* (*reserve)(void* target, std::size_t count);
    void* target;
};

// The exchanges behind the typed calls: `count` records of `size` bytes each
// are sent, and the reply's records copied into `out`. 0, or a driver code.
// Only a change carries a pass; the driver lets these three in by name.
struct RecordExchange {
    [[nodiscard]] static int Query(CNetDrv& driver, TableCode table, const void* records, std::size_t count,
                                   std::size_t size, const RequestOptions& options, const ReplyRecords& out);
    [[nodiscard]] static int Command(CNetDrv& driver, CommandTable table, const void* records, std::size_t count,
                                     std::size_t size, const RequestOptions& options, const ReplyRecords& out);
    [[nodiscard]] static int Change(const WritePass& pass, CNetDrv& driver, RecordAction action, TableCode table,
                                    const void* records, std::size_t count, std::size_t size,
                                    const RequestOptions& options, const ReplyRecords& out);
};

// The reply records' target: a vector of Reply, resized to the count.
template <typename Reply>
ReplyRecords IntoVector(std::vector<Reply>& replies)
{
    static_assert(std::is_trivially_copyable_v<Reply>, "a reply record is read as its bytes");
    replies.clear();
    return ReplyRecords{sizeof(Reply),
                        [](void* target, std::size_t count) -> void* {
                            auto& v = *static_cast<std::vector<Reply>*>(target);
                            v.resize(count);
                            return v.data();
                        },
                        &replies};
}

// A failed request leaves no records behind.
template <typename Reply>
int Replied(int result, std::vector<Reply>& replies)
{
    if (result != 0)
        replies.clear();
    return result;
}

} // namespace detail

// Sends `records` as one request of `table` under the write gate's pass and
// gives the reply's records. A reply record smaller than Reply fails the call
// (kNetDrvParseFailed); a larger one is taken up to the size of Reply.
template <typename Reply, typename Request>
[[nodiscard]] int RequestRecords(const WritePass& pass, CNetDrv& driver, RecordAction action, TableCode table,
                                 std::span<const Request> records, std::vector<Reply>& replies,
                                 const RequestOptions& options = {})
{
    static_assert(std::is_trivially_copyable_v<Request>, "a request record is sent as its bytes");
    const detail::ReplyRecords out = detail::IntoVector(replies);
    return detail::Replied(detail::RecordExchange::Change(pass, driver, action, table, records.data(),
                                                          records.size(), sizeof(Request), options, out),
                           replies);
}

// A query with a key record (a port, a range, a name to start from).
template <typename Reply, typename Key>
[[nodiscard]] int Query(CNetDrv& driver, TableCode table, const Key& key, std::vector<Reply>& replies,
                        const RequestOptions& options = {})
{
    static_assert(std::is_trivially_copyable_v<Key>, "a request record is sent as its bytes");
    const detail::ReplyRecords out = detail::IntoVector(replies);
    return detail::Replied(detail::RecordExchange::Query(driver, table, &key, 1, sizeof(Key), options, out),
                           replies);
}

// A query without a key: the request carries one zeroed record of the reply's
// type, as every request carries at least one record.
template <typename Reply>
[[nodiscard]] int Query(CNetDrv& driver, TableCode table, std::vector<Reply>& replies,
                        const RequestOptions& options = {})
{
    const Reply zero{};
    return Query(driver, table, zero, replies, options);
}

// The same calls naming only the table: the rows are the table's own record
// (core/wire/TableRecords.h), so rows of another record do not compile.
//
//     std::vector<DnsServerRecord> servers;
//     rc = Query<kTableDnsServers>(driver, servers, {.neId = ne});
template <TableCode Table, typename Key>
[[nodiscard]] int Query(CNetDrv& driver, const Key& key, std::vector<TableRecordOf<Table>>& rows,
                        const RequestOptions& options = {})
{
    static_assert(kTableHasRecord<Table>, "the table carries no record of its own");
    return Query(driver, Table, key, rows, options);
}
template <TableCode Table>
[[nodiscard]] int Query(CNetDrv& driver, std::vector<TableRecordOf<Table>>& rows, const RequestOptions& options = {})
{
    static_assert(kTableHasRecord<Table>, "the table carries no record of its own");
    return Query(driver, Table, rows, options);
}

// A command that stores nothing, with its record (its arguments).
template <typename Record, typename Reply>
[[nodiscard]] int Command(CNetDrv& driver, CommandTable table, const Record& record, std::vector<Reply>& replies,
                          const RequestOptions& options = {})
{
    static_assert(std::is_trivially_copyable_v<Record>, "a request record is sent as its bytes");
    const detail::ReplyRecords out = detail::IntoVector(replies);
    return detail::Replied(
        detail::RecordExchange::Command(driver, table, &record, 1, sizeof(Record), options, out), replies);
}

// Modify, create or delete one record, or several in one request, under the
// write gate's pass.
#define OVRAM_TYPED_CHANGE(Name)                                                                             \
    template <typename Record, typename Reply>                                                               \
    [[nodiscard]] int Name(const WritePass& pass, CNetDrv& driver, TableCode table, const Record& record,     \
                           std::vector<Reply>& replies, const RequestOptions& options = {})                  \
    {                                                                                                        \
        return RequestRecords(pass, driver, RecordAction::Name, table, std::span<const Record>(&record, 1),  \
                              replies, options);                                                             \
    }                                                                                                        \
    template <typename Record, typename Reply>                                                               \
    [[nodiscard]] int Name(const WritePass& pass, CNetDrv& driver, TableCode table,                          \
                           const std::vector<Record>& records, std::vector<Reply>& replies,                  \
                           const RequestOptions& options = {})                                               \
    {                                                                                                        \
        return RequestRecords(pass, driver, RecordAction::Name, table, std::span<const Record>(records),     \
                              replies, options);                                                             \
    }
OVRAM_TYPED_CHANGE(Modify)
OVRAM_TYPED_CHANGE(Create)
OVRAM_TYPED_CHANGE(Delete)
#undef OVRAM_TYPED_CHANGE

// Modify, create or delete records of the table's own record, naming only
// the table: Modify<kTableDnsServers>(pass, driver, servers, replies).
#define OVRAM_TABLE_CHANGE(Name)                                                                            \
    template <TableCode Table>                                                                              \
    [[nodiscard]] int Name(const WritePass& pass, CNetDrv& driver, const TableRecordOf<Table>& record,      \
                           std::vector<TableRecordOf<Table>>& replies, const RequestOptions& options = {})  \
    {                                                                                                       \
        static_assert(kTableHasRecord<Table>, "the table carries no record of its own");                    \
        return Name(pass, driver, Table, record, replies, options);                                         \
    }                                                                                                       \
    template <TableCode Table>                                                                              \
    [[nodiscard]] int Name(const WritePass& pass, CNetDrv& driver,                                          \
                           const std::vector<TableRecordOf<Table>>& records,                                \
                           std::vector<TableRecordOf<Table>>& replies, const RequestOptions& options = {})  \
    {                                                                                                       \
        static_assert(kTableHasRecord<Table>, "the table carries no record of its own");                    \
        return Name(pass, driver, Table, records, replies, options);                                        \
    }
OVRAM_TABLE_CHANGE(Modify)
OVRAM_TABLE_CHANGE(Create)
OVRAM_TABLE_CHANGE(Delete)
#undef OVRAM_TABLE_CHANGE

// A change named without a pass: these stand in for the calls above and
// fail to compile with the gate's message, whatever road led to them (a
// driver taken from the host, bound to a reference first, or handed to a
// helper). The forms with the options last take them braced, as the calls
// above do.
#define OVRAM_CHANGE_WITHOUT_PASS(Name)                                                                     \
    template <typename... Args>                                                                             \
    int Name(CNetDrv&, Args&&...)                                                                           \
    {                                                                                                       \
        static_assert(detail::kWithoutWritePass<Args...>, OVRAM_WRITE_GATE_MESSAGE);                        \
        return 0;                                                                                           \
    }                                                                                                       \
    template <TableCode Table, typename... Args>                                                            \
    int Name(CNetDrv&, Args&&...)                                                                           \
    {                                                                                                       \
        static_assert(detail::kWithoutWritePass<Args...>, OVRAM_WRITE_GATE_MESSAGE);                        \
        return 0;                                                                                           \
    }                                                                                                       \
    template <typename Table, typename Records, typename Reply>                                             \
    int Name(CNetDrv&, const Table&, const Records&, Reply&, const RequestOptions&)                         \
    {                                                                                                       \
        static_assert(detail::kWithoutWritePass<Table, Records, Reply>, OVRAM_WRITE_GATE_MESSAGE);          \
        return 0;                                                                                           \
    }                                                                                                       \
    template <TableCode Table, typename Records, typename Reply>                                            \
    int Name(CNetDrv&, const Records&, Reply&, const RequestOptions&)                                       \
    {                                                                                                       \
        static_assert(detail::kWithoutWritePass<Records, Reply>, OVRAM_WRITE_GATE_MESSAGE);                 \
        return 0;                                                                                           \
    }
OVRAM_CHANGE_WITHOUT_PASS(Modify)
OVRAM_CHANGE_WITHOUT_PASS(Create)
OVRAM_CHANGE_WITHOUT_PASS(Delete)
#undef OVRAM_CHANGE_WITHOUT_PASS
template <typename... Args>
int RequestRecords(CNetDrv&, Args&&...)
{
    static_assert(detail::kWithoutWritePass<Args...>, OVRAM_WRITE_GATE_MESSAGE);
    return 0;
}
template <typename Records, typename Reply>
int RequestRecords(CNetDrv&, RecordAction, TableCode, const Records&, Reply&, const RequestOptions&)
{
    static_assert(detail::kWithoutWritePass<Records, Reply>, OVRAM_WRITE_GATE_MESSAGE);
    return 0;
}

} // namespace ovram::comm
