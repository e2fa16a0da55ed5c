#pragma once
// The record type of each table code, from the line that names the code
// (TableCodes.def): TableRecordOf<kTableDnsServers> is DnsServerRecord. A
// request that names its table takes its record type from here, so a dialog
// cannot read a table into rows of another table's record.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/wire/TableCodes.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/LogonRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/wire/layouts/PmRecords.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"

namespace ovram {

// The record of an exchange that carries none of the client's own.
struct NoRecord {};

template <TableCode Table>
struct TableRecord;

#define OVRAM_TABLE(name, code, record, text) \
    template <>                               \
    struct TableRecord<name> {                \
        using type = record;                  \
    };
#include "core/wire/TableCodes.def"
#undef OVRAM_TABLE

template <TableCode Table>
using TableRecordOf = typename TableRecord<Table>::type;

// Whether the table's rows have a record of their own.
template <TableCode Table>
inline constexpr bool kTableHasRecord = !std::is_same_v<TableRecordOf<Table>, NoRecord>;

// The size of a table's record, 0 for NoRecord and for a number no table has:
// what a codec that builds the table's rows must build.
constexpr std::size_t TableRecordSize(std::uint16_t table)
{
    switch (table) {
#define OVRAM_TABLE(name, code, record, text) \
    case code: return std::is_same_v<record, NoRecord> ? 0 : sizeof(record);
#include "core/wire/TableCodes.def"
#undef OVRAM_TABLE
    }
    return 0;
}

} // namespace ovram
