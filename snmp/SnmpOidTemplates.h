#pragma once
// The OID templates every binding of the direct-control driver is made from:
// constant object identifiers with zero placeholders for the column and the
// index. A template is named by its fixed part in the short notation (ent.X =
// 1.3.6.1.4.1.32473.1300.X, mib-2.X = 1.3.6.1.2.1.X); users always get a copy
// of their own, set the column and index in it and copy it into a binding, so
// threads never see each other's sub-ids.

#include "snmp/SnmpMgr.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ovram {

struct SnmpOidTemplateDef {
    std::string_view fixed;  // fixed part, short notation
    std::uint8_t length;     // sub-ids of the whole template
    std::string_view shape;  // what follows the fixed part
    std::string_view stored; // values stored at the end of the template ("1.0")
};

inline constexpr std::uint32_t kEnterpriseOid[] = {1, 3, 6, 1, 4, 1, 32473, 1300};
inline constexpr std::uint32_t kMib2Oid[] = {1, 3, 6, 1, 2, 1};

std::span<const SnmpOidTemplateDef> SnmpOidTemplateTable();

// Short or full dotted notation to sub-ids; empty when it is neither.
SnmpOid ExpandOidNotation(std::string_view text);
// A fresh copy of the template with this fixed part; empty when there is none
// (every operation on an empty OID then fails).
SnmpOid MakeOidTemplate(std::string_view fixed);
// Where the column (or scalar object) sub-id sits: the fixed part's length.
std::size_t OidTemplateColumnPos(std::string_view fixed);

// The SHDSL side index that goes with a unit number.
constexpr std::uint32_t ShdslSide(std::uint32_t unit) { return unit == 1 ? 2 : 1; }

} // namespace ovram
