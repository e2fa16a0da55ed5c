/*
 * Turns a table of short-notation rows into ready OIDs and hands out copies of them. On the first
 * lookup the rows are expanded to sub-ids, padded with zeros to their full length and given their
 * stored tail; later lookups only search the finished set by a row's fixed text. MakeOidTemplate
 * and OidTemplateColumnPos take the same text, so a caller gets an OID and the position of its
 * column from one row. The set is constant once built and callers change only their copies, so
 * lookups need no lock.
 */
#include "snmp/SnmpOidTemplates.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ovram {

// Template set: fixed part, total sub-ids, shape, stored tail values. The
// hdsl2ShdslEndpointCurrEntry template serves two requests; being copied on
// every use, one entry does for both.
static constexpr SnmpOidTemplateDef kTemplates[] = {
    {"mib-2.1", 9, ".object.0 (scalar)", ""},
    {"mib-2.2.2.1", 11, ".column.ifIndex", ""},
    {"mib-2.10.94.1.1.1.1", 14, ".column.ifIndex", ""},
    {"mib-2.10.94.1.1.2.1", 14, ".column.ifIndex", ""},
    {"mib-2.10.94.1.1.3.1", 14, ".column.ifIndex", ""},
    {"mib-2.10.94.1.1.4.1", 14, ".column.ifIndex", ""},
    {"mib-2.10.94.1.1.5.1", 14, ".column.ifIndex", ""},
    {"mib-2.10.94.1.1.6.1", 14, ".column.ifIndex", ""},
    {"mib-2.10.94.1.1.7.1", 14, ".column.ifIndex", ""},
    {"mib-2.10.94.1.1.8.1", 15, ".column.ifIndex.interval", ""},
    {"mib-2.10.94.1.1.9.1", 15, ".column.ifIndex.interval", ""},
    {"mib-2.10.94.1.1.10.1", 14, ".column.ifIndex", ""},
    {"mib-2.10.94.1.1.11.1", 14, ".column.ifIndex", ""},
    {"mib-2.10.94.1.1.14.1", 45, ".column.name(32)", ""},
    {"mib-2.10.94.1.1.15.1", 45, ".column.name(32)", ""},
    {"mib-2.10.94.3.1.18.1", 14, ".column.ifIndex", ""},
    {"mib-2.10.94.3.1.20.1", 14, ".column.ifIndex", ""},
    {"mib-2.10.94.3.1.19.1", 15, ".column.ifIndex.interval", ""},
    {"mib-2.10.94.3.1.21.1", 15, ".column.ifIndex.interval", ""},
    {"mib-2.10.94.3.1.22.1", 45, ".column.name(32)", ""},
    {"mib-2.10.94.3.1.23.1", 45, ".column.name(32)", ""},
    {"ent.2.1", 12, ".object.0 (scalar)", ""},
    {"ent.300", 10, ".model", ""},
    {"ent.2.1.1.1", 14, ".object.0 (scalar)", ""},
    {"ent.2.1.1.2", 14, ".object.0 (scalar)", ""},
    {"ent.2.1.2", 13, ".object.0 (scalar)", ""},
    {"ent.2.1.6.1.1", 18, ".column.IPv4", ""},
    {"ent.2.1.7.1.1", 34, ".column.name(20)", ""},
    {"ent.2.1.24", 13, ".object.0 (scalar)", ""},
    {"ent.2.1.24.2.1", 15, ".column.n", ""},
    {"ent.2.1.9.1.1", 23, ".column.port.VPI.VCI.MAC(6)", ""},
    {"ent.2.1.9.6.1", 23, ".column.port.VPI.VCI.MAC(6)", ""},
    {"ent.2.1.9.5", 14, ".object.0 (scalar)", ""},
    {"ent.2.1.9.2.1", 23, ".column.MAC(6).port.VPI.VCI", ""},
    {"ent.2.1.9.3.1", 21, ".column.MAC(6).port", ""},
    {"ent.2.1.11.1", 14, ".column.n", ""},
    {"ent.2.1.12.1.1", 15, ".column.port", ""},
    {"ent.2.1.18.1.1.2", 15, ".priority (0..7)", ""},
    {"ent.2.16.2", 13, ".object.0 (scalar)", ""},
    {"ent.2.16.2.2.1.1", 15, ".priority (0..7)", ""},
    {"ent.2.12.1.3.1.1", 16, ".column.n", ""},
    {"ent.2.12.1.2.1.1", 17, ".column.n.n", ""},
    {"ent.2.12.1.4.2.1", 16, ".column.n", ""},
    {"ent.2.12.1.5.1", 15, ".column.n", ""},
    {"ent.2.12.1.6.1", 15, ".column.n", ""},
    {"ent.2.1.15.1", 14, ".object.0 (scalar)", ""},
    {"ent.2.2.1.1.1", 46, ".column.name(32)", ""},
    {"ent.2.2.1.2.1", 15, ".column.port", ""},
    {"ent.2.2.1.3.1", 15, ".column.port", ""},
    {"ent.2.2.1.4", 14, ".object.0 (scalar)", ""},
    {"ent.2.2.1.14", 14, ".object.0 (scalar)", ""},
    {"ent.2.2.1.15", 14, ".object.0 (scalar)", ""},
    {"ent.2.2.1.5.1", 46, ".column.name(32)", ""},
    {"ent.2.2.1.10.1", 15, ".column.port", ""},
    {"ent.2.2.1.11.1", 15, ".column.port", ""},
    {"ent.2.2.1.12.1", 16, ".column.port.interval", ""},
    {"ent.2.2.1.13.1", 16, ".column.port.interval", ""},
    {"ent.2.2.1.16.1", 15, ".column.port", ""},
    {"ent.2.2.1.17", 14, ".object.0 (scalar)", ""},
    {"ent.2.2.1.18.1", 15, ".column.n", ""},
    {"mib-2.17.4", 10, ".object.0 (scalar)", ""},
    {"mib-2.17.7.1.4.3.1", 14, ".column.VLAN id", ""},
    {"ent.2.11.1.1", 16, ".column.port.VPI.VCI", ""},
    {"ent.2.11.3", 13, ".object.0 (scalar)", ""},
    {"ent.2.11.2.2.1", 46, ".column.name(32)", ""},
    {"ent.2.6.1.1", 45, ".column.name(32)", ""},
    {"ent.2.5.1.2.1", 15, ".column.n", ""},
    {"ent.2.5.2.1", 14, ".column.port", ""},
    {"ent.2.5.3.2.1", 46, ".column.name(32)", ""},
    {"ent.2.3.1", 13, ".object.0 (scalar)", ""},
    {"ent.2.3.1.4.1", 21, ".column.n.MAC(6)", ""},
    {"ent.2.14", 12, ".object.0 (scalar)", ""},
    {"ent.2.14.5.1", 17, ".column.IPv4", ""},
    {"ent.2.14.6.1", 22, ".column.port.IPv4.IPv4", ""},
    {"ent.2.7", 12, ".object.0 (scalar)", ""},
    {"ent.2.7.3.1", 17, ".column.IPv4", ""},
    {"ent.2.7.4.1", 14, ".column.port", ""},
    {"ent.2.1.20", 13, ".object.0 (scalar)", ""},
    {"ent.2.13", 12, ".object.0 (scalar)", ""},
    {"ent.2.13.1.1", 14, ".column.n", ""},
    {"ent.2.13.2.1", 14, ".column.n", ""},
    {"1.2.840.10006.300.43.1.2.1.1", 12, ".column.port", ""},
    {"ent.2.15.1.1", 16, ".column.n.n.n", ""},
    {"ent.2.15.2", 13, ".object.0 (scalar)", ""},
    {"1.3.6.1.6.3.1.1.4.1.0", 11, "none (used as stored)", ""},
    {"mib-2.17.2", 10, ".object.0 (scalar)", ""},
    {"ent.2.1.17", 13, ".object.0 (scalar)", ""},
    {"mib-2.17.2.15.1", 12, ".column.port", ""},
    {"mib-2.17.2.19.1", 12, ".column.port", ""},
    {"ent.2.1.9.4.1", 23, ".column.port.VPI.VCI.MAC(6)", ""},
    {"ent.2.1.19.1", 29, ".column.name(16)", ""},
    {"ent.2.1.16", 13, ".object.0 (scalar)", ""},
    {"ent.2.1.16.3", 14, ".object.0 (scalar)", ""},
    {"ent.2.1.16.2", 14, ".object.0 (scalar)", ""},
    {"mib-2.10.48.1.1.1", 13, ".column.ifIndex", ""},
    {"mib-2.10.48.1.2.1", 13, ".column.ifIndex", ""},
    {"mib-2.10.48.1.5.1", 16, ".column.ifIndex.unit.side.1", "1"},
    {"mib-2.10.48.1.5.1", 16, ".column.ifIndex.unit.side.1", "1"},
    {"mib-2.10.48.1.6.1", 17, ".column.ifIndex.unit.side.1.interval", "1.0"},
    {"mib-2.10.48.1.7.1", 17, ".column.ifIndex.unit.side.1.day", "1.1"},
    {"mib-2.10.48.1.10.1", 44, ".column.name(32)", ""},
    {"mib-2.10.48.1.11.1", 44, ".column.name(32)", ""},
    {"ent.2.1.16.5.1.1", 16, ".column.VLAN id", ""},
    {"ent.2.1.21", 13, ".object.0 (scalar)", ""},
    {"ent.2.1.22", 13, ".object.0 (scalar)", ""},
    {"ent.2.1.23.3.1", 15, ".column.port", ""},
    {"ent.2.1.23.4.1", 15, ".column.port", ""},
    {"ent.2.1.23.5.1", 15, ".column.port", ""},
    {"ent.2.1.16.4", 14, ".object.0 (scalar)", ""},
    {"ent.2.1.23.2.1", 15, ".column.port", ""},
    {"ent.2.1.25", 13, ".object.0 (scalar)", ""},
    {"ent.2.16.3.1.1", 46, ".column.name(32)", ""},
    {"ent.2.16.1.1.1", 15, ".column.port", ""},
    {"ent.2.1.27", 13, ".object.0 (scalar)", ""},
    {"ent.2.1.27.2.1", 15, ".column.n", ""},
    {"ent.2.15.3.1", 14, ".column.port", ""},
    {"ent.2.1.26", 13, ".object.0 (scalar)", ""},
    {"ent.2.1.26.1.1.5", 41, "27 zero sub-ids", ""},
    {"ent.2.1.26.4.1", 15, ".column.n", ""},
    {"ent.2.1.16.6", 14, ".object.0 (scalar)", ""},
    {"ent.2.1.16.6.2.1", 36, ".column.n.name(20)", ""},
    {"ent.2.7.8.1.1", 17, ".column.port.VPI.VCI", ""},
    {"ent.2.19.1.1.1", 17, ".column.port.VPI.VCI", ""},
};

// The rows as written, in table order. Both mib-2.10.48.1.5.1 rows are in the span, though a
// lookup by name reaches only the first.
std::span<const SnmpOidTemplateDef> SnmpOidTemplateTable() { return kTemplates; }

// Numbers separated by dots, any first arc (a relative tail).
static bool ParseArcs(std::string_view text, std::vector<std::uint32_t>& ids)
{
    // The parser reads whole OIDs, whose first two arcs BER limits and packs together, so a tail
    // gets 1.3 lent to it: 10.94.1 is parsed as 1.3.10.94.1 and the erase leaves {10, 94, 1}. On a
    // parse failure && skips the erase, and ids must not be used.
    return BerParseOidText("1.3." + std::string(text), ids) && (ids.erase(ids.begin(), ids.begin() + 2), true);
}

// A prefix counts only with its dot; any other text must parse as full notation. For ent.2.1 the
// eight enterprise sub-ids are followed by 2 and 1, ten in all.
SnmpOid ExpandOidNotation(std::string_view text)
{
    SnmpOid ids;
    std::vector<std::uint32_t> tail;
    if (text.rfind("ent.", 0) == 0) {
        ids.assign(std::begin(kEnterpriseOid), std::end(kEnterpriseOid));
        text.remove_prefix(4);
    } else if (text.rfind("mib-2.", 0) == 0) {
        ids.assign(std::begin(kMib2Oid), std::end(kMib2Oid));
        text.remove_prefix(6);
    } else {
        return BerParseOidText(text, tail) ? tail : SnmpOid();
    }
    // The subtree sub-ids already in ids are dropped when the tail is bad, since alone they would
    // pass for a valid, shorter OID.
    if (!ParseArcs(text, tail))
        return {};
    ids.insert(ids.end(), tail.begin(), tail.end());
    return ids;
}

namespace {

// Entry k of oids and entry k of columnPos belong to the same table row, and index maps the row's
// fixed text to k.
struct Built {
    std::vector<SnmpOid> oids;
    // Kept apart because a padded OID no longer shows where its fixed part ended.
    std::vector<std::size_t> columnPos;
    std::unordered_map<std::string_view, std::size_t> index;
};

const Built& Templates()
{
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait until the set is complete.
    static const Built built = [] {
        Built b;
        for (const SnmpOidTemplateDef& t : kTemplates) {
            SnmpOid oid = ExpandOidNotation(t.fixed);
            // Has to be taken before the resize. For ent.2.1.6.1.1 it is 8 + 5 = 13, so the column
            // sits at position 13 and, with 18 sub-ids in all, the IPv4 bytes at 14 to 17.
            const std::size_t fixedLength = oid.size();
            oid.resize(t.length, 0);
            std::vector<std::uint32_t> stored;
            // Stored values are aligned to the end: mib-2.10.48.1.6.1 has 11 fixed sub-ids out of
            // 17, so its tail 1.0 puts 1 at position 15 and 0 at 16. The size test keeps the copy
            // from starting before the OID's first sub-id.
            if (!t.stored.empty() && ParseArcs(t.stored, stored) && stored.size() <= oid.size())
                std::copy(stored.begin(), stored.end(), oid.end() - static_cast<std::ptrdiff_t>(stored.size()));
            // The current size is the position this row's OID is about to take, so the entry must
            // be made before the push_back. A repeated row is still pushed to both vectors, which
            // keeps them in step.
            b.index.emplace(t.fixed, b.oids.size()); // the first of equal names wins
            b.oids.push_back(std::move(oid));
            b.columnPos.push_back(fixedLength);
        }
        return b;
    }();
    return built;
}

} // namespace

// The search is by exact text: the full dotted form of an ent. row is not found, although it
// expands to the same sub-ids.
SnmpOid MakeOidTemplate(std::string_view fixed)
{
    const Built& b = Templates();
    auto it = b.index.find(fixed);
    return it == b.index.end() ? SnmpOid() : b.oids[it->second];
}

// 0 stands for an unknown name and goes with the empty OID of MakeOidTemplate, in which position 0
// is already outside. For ent.2.1.12.1.1 the result is 13, with the port following at 14.
std::size_t OidTemplateColumnPos(std::string_view fixed)
{
    const Built& b = Templates();
    auto it = b.index.find(fixed);
    return it == b.index.end() ? 0 : b.columnPos[it->second];
}

} // namespace ovram
