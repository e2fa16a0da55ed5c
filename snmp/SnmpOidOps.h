#pragma once
// Operations the request builders and reply translators use on OIDs and
// binding lists: set and read sub-ids, fill a binding's name from a template
// copy and its value from a record field, test names against templates and
// read typed values. Every operation returns 0 on success and
// kOidOpFailed on any failure (position outside the OID or list, wrong value
// type, no match), unless its comment says otherwise.
//
// Reads into caller memory are always bounded by a size the caller gives;
// the unbounded forms return a std::string or vector instead.

#include "core/wire/NetDrvError.h"
#include "snmp/SnmpMgr.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovram {

inline constexpr int kOidOpFailed = kNetDrvParseFailed;
inline constexpr int kOidOpNoMemory = kNetDrvNoMemory;

inline constexpr std::uint32_t kEnterpriseOid[] = {1, 3, 6, 1, 4, 1, 32473, 1300};
inline constexpr std::uint32_t kMib2Oid[] = {1, 3, 6, 1, 2, 1};

// The short notation of the OID templates (ent.X under the NE's enterprise
// subtree, mib-2.X under mib-2) or full dotted notation, to sub-ids; empty
// when it is neither.
SnmpOid ExpandOidNotation(std::string_view text);

[[nodiscard]] int ResizeVarBindList(SnmpVarBindList& list, std::size_t n);

// The sub-id at pos; -1 outside the OID.
[[nodiscard]] std::int64_t GetOidSubId(const SnmpOid& oid, std::size_t pos);
// Sub-ids from pos to the end (or the first 0) as characters; fails on a
// sub-id above 255, the text then holding what came before it.
[[nodiscard]] int GetOidText(const SnmpOid& oid, std::size_t pos, std::string& text);
[[nodiscard]] int GetOidIpv4(const SnmpOid& oid, std::size_t pos, std::uint8_t* ip4);
[[nodiscard]] int GetOidMac(const SnmpOid& oid, std::size_t pos, std::uint8_t* mac6);

[[nodiscard]] int SetOidSubId(SnmpOid& oid, std::size_t pos, std::uint32_t value);
[[nodiscard]] int SetOidSubIds(SnmpOid& oid, std::size_t pos, std::initializer_list<std::uint32_t> values);
// The text's bytes from pos, every later sub-id 0; the text must fit.
[[nodiscard]] int SetOidText(SnmpOid& oid, std::size_t pos, const char* text);
[[nodiscard]] int SetOidIpv4(SnmpOid& oid, std::size_t pos, const std::uint8_t* ip4);
[[nodiscard]] int SetOidMac(SnmpOid& oid, std::size_t pos, const std::uint8_t* mac6);

[[nodiscard]] int CopyVarBindSubId(SnmpOid& oid, std::size_t pos, const SnmpVarBindList& list, std::size_t i,
                                   std::size_t from);
[[nodiscard]] int CopyVarBindSubIds(SnmpOid& oid, std::size_t pos, std::size_t n, const SnmpVarBindList& list,
                                    std::size_t i, std::size_t from);
// Binding i's name from `from` to its end into oid from pos, as far as oid has
// room; the rest of oid becomes 0.
[[nodiscard]] int CopyVarBindTail(SnmpOid& oid, std::size_t pos, const SnmpVarBindList& list, std::size_t i,
                                  std::size_t from);
[[nodiscard]] int CopyVarBindIpv4(SnmpOid& oid, std::size_t pos, const SnmpVarBindList& list, std::size_t i,
                                  std::size_t from);
[[nodiscard]] int CopyVarBindMac(SnmpOid& oid, std::size_t pos, const SnmpVarBindList& list, std::size_t i,
                                 std::size_t from);

// Order of SnmpUtilOidCmp / SnmpUtilOidNCmp (0 when equal).
[[nodiscard]] int CompareOid(const SnmpOid& a, const SnmpOid& b);
[[nodiscard]] int CompareOidPrefix(const SnmpOid& a, const SnmpOid& b, std::size_t n);

[[nodiscard]] int SetVarBindNameSubId(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                                      std::uint32_t col);
[[nodiscard]] int SetVarBindName(SnmpVarBindList& list, std::size_t i, const SnmpOid& oid);
[[nodiscard]] int SetNullVarBindSubId(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                                      std::uint32_t col);
[[nodiscard]] int SetNullVarBind(SnmpVarBindList& list, std::size_t i, const SnmpOid& oid);
// One NULL binding per column from `first` on; stops at the first failure.
[[nodiscard]] int SetNullVarBinds(SnmpVarBindList& list, std::size_t first, SnmpOid& oid, std::size_t pos,
                                  std::initializer_list<std::uint32_t> cols);
// Name as SetVarBindNameSubId, then the value by type: numbers take `value`
// as a pointer to their 32-bit number, byte strings copy the low 16 bits of
// length bytes, IpAddress 4 bytes, Counter64 two 32-bit halves (low, high).
[[nodiscard]] int SetVarBindValue(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                                  std::uint32_t col, std::uint8_t type, const void* value, std::uint32_t length);
[[nodiscard]] int SetVarBindString(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                                   std::uint32_t col, const char* text);
[[nodiscard]] int SetVarBindOctets(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                                   std::uint32_t col, const void* data, std::uint32_t length);
[[nodiscard]] int SetVarBindInteger(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                                    std::uint32_t col, std::int32_t value);
[[nodiscard]] int SetVarBindGauge(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                                  std::uint32_t col, std::uint32_t value);
[[nodiscard]] int SetVarBindIpAddress(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                                      std::uint32_t col, const std::uint8_t* ip4);
[[nodiscard]] int SetVarBindMac(SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                                std::uint32_t col, const std::uint8_t* mac6);

// Drops trailing zero sub-ids of binding names (name-indexed rows).
[[nodiscard]] int TrimVarBindName(SnmpVarBindList& list, std::size_t i);
[[nodiscard]] int TrimVarBindNames(SnmpVarBindList& list, std::size_t first, std::size_t n);

// Name lengths (in sub-ids). A run is (count of bindings, length).
using SnmpLengthRun = std::pair<std::size_t, std::size_t>;
[[nodiscard]] int CheckVarBindNameLength(const SnmpVarBindList& list, std::size_t i, std::size_t len);
[[nodiscard]] int CheckVarBindNameLengths(const SnmpVarBindList& list, std::initializer_list<std::size_t> lens);
[[nodiscard]] int CheckVarBindNameLengthRuns(const SnmpVarBindList& list,
                                             std::initializer_list<SnmpLengthRun> runs);
[[nodiscard]] int CheckVarBindNameMinLength(const SnmpVarBindList& list, std::size_t i, std::size_t min);
[[nodiscard]] int CheckVarBindNameMinLengths(const SnmpVarBindList& list, std::initializer_list<std::size_t> mins);
[[nodiscard]] int CheckVarBindNameMinLengthRuns(const SnmpVarBindList& list,
                                                std::initializer_list<SnmpLengthRun> runs);

// Binding i's name equals oid once oid[pos] := col.
[[nodiscard]] int MatchVarBindName(const SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                                   std::uint32_t col);
[[nodiscard]] int MatchVarBindNames(const SnmpVarBindList& list, std::size_t first, SnmpOid& oid,
                                    std::size_t pos, std::initializer_list<std::uint32_t> cols);
// Binding i's name is oid's beginning once oid[pos] := col, and the rest of
// oid is 0 (a trimmed name-indexed row).
[[nodiscard]] int MatchVarBindPrefix(const SnmpVarBindList& list, std::size_t i, SnmpOid& oid, std::size_t pos,
                                     std::uint32_t col);
[[nodiscard]] int MatchVarBindPrefixes(const SnmpVarBindList& list, std::size_t first, SnmpOid& oid,
                                       std::size_t pos, std::initializer_list<std::uint32_t> cols);

// OCTET STRING or Opaque as text.
[[nodiscard]] int GetVarBindString(const SnmpVarBindList& list, std::size_t i, std::string& text);
// At most size - 1 bytes and a NUL into text (size >= 1).
[[nodiscard]] int GetVarBindStringN(const SnmpVarBindList& list, std::size_t i, char* text, std::size_t size);
[[nodiscard]] int GetVarBindOctets(const SnmpVarBindList& list, std::size_t i, std::vector<std::uint8_t>& data);
// At most size bytes, no NUL; copied, when asked for, tells how many.
[[nodiscard]] int GetVarBindOctetsN(const SnmpVarBindList& list, std::size_t i, void* data, std::size_t size,
                                    std::size_t* copied = nullptr);
[[nodiscard]] int GetVarBindInteger(const SnmpVarBindList& list, std::size_t i, std::int32_t& value);
[[nodiscard]] int GetVarBindUnsigned(const SnmpVarBindList& list, std::size_t i, std::uint32_t& value);
// The value, or kNetDrvParseFailed when the binding holds no number (callers cannot tell a
// value of kNetDrvParseFailed from a failure).
[[nodiscard]] std::int32_t GetVarBindIntegerValue(const SnmpVarBindList& list, std::size_t i);
[[nodiscard]] std::uint32_t GetVarBindUnsignedValue(const SnmpVarBindList& list, std::size_t i);
[[nodiscard]] int GetVarBindIpv4(const SnmpVarBindList& list, std::size_t i, std::uint8_t* ip4);
[[nodiscard]] int GetVarBindMac(const SnmpVarBindList& list, std::size_t i, std::uint8_t* mac6);
[[nodiscard]] int GetVarBindOid(const SnmpVarBindList& list, std::size_t i, std::size_t& count,
                                const std::uint32_t** ids = nullptr);
[[nodiscard]] int GetVarBindCounter64(const SnmpVarBindList& list, std::size_t i, std::uint32_t& low,
                                      std::uint32_t& high);

// Dotted text to an OID: one leading '.' is skipped, runs of '.' separate like
// one, every part is a complete unsigned 32-bit decimal number, 1 to 255
// parts, text shorter than 256 characters. 0 on success, -1 otherwise.
[[nodiscard]] int ParseOidText(const char* text, SnmpOid& oid);

} // namespace ovram
