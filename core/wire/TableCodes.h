#pragma once
// The client table codes: the u16 in every request and reply record that names
// a table or command. Each code is written once, in TableCodes.def; the enum
// and the list of known codes are built from that one list, and the record
// type of each code from the same line (core/wire/TableRecords.h).
//
// TableCode converts to the wire's u16 on its own, but no number converts to a
// TableCode: a call that takes one cannot be handed a bare number.

#include <cstdint>
#include <iterator>

namespace ovram {

enum TableCode : std::uint16_t {
#define OVRAM_TABLE(name, code, record, text) name = code,
#include "core/wire/TableCodes.def"
#undef OVRAM_TABLE
};

struct TableCodeInfo {
    TableCode code;
    const char* text; // what the table holds, for logs and tests
};

inline constexpr TableCodeInfo kTableCodes[] = {
#define OVRAM_TABLE(name, code, record, text) {name, text},
#include "core/wire/TableCodes.def"
#undef OVRAM_TABLE
};

// Two names for one code would make two tables of one: refused when built.
constexpr bool TableCodesAreDistinct()
{
    for (const TableCodeInfo& a : kTableCodes)
        for (const TableCodeInfo* b = &a + 1; b != std::end(kTableCodes); ++b)
            if (a.code == b->code)
                return false;
    return true;
}
static_assert(TableCodesAreDistinct(), "a table code is named twice in TableCodes.def");

// The tables that run a command on the NE or the server and store nothing
// there (a loopback test, a reachability check, an alarm synchronisation):
// the only tables a dialog sends through CKDialog::RunRequest, which checks
// nothing. Every stored change goes through the dialog base's writes, which
// check the dialog's contract first; scripts/check-dialog-rules.sh holds
// RunRequest to this list, one name a line.
inline constexpr TableCode kCommandTables[] = {
    kTableAlarmSync,
    kTableAtmOamLoopback,
    kTableSnmpCheck,
    kTableIcmpCheck,
};

// The entry of a code, or null for a number no table has.
[[nodiscard]] constexpr const TableCodeInfo* FindTableCode(std::uint16_t code)
{
    for (const TableCodeInfo& t : kTableCodes)
        if (t.code == code)
            return &t;
    return nullptr;
}

} // namespace ovram
