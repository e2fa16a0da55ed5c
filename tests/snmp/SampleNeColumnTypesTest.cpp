// The simulated NE's data files hold each column in the type the client
// writes it with: an NE refuses a SET of another type (wrongType, error 7),
// so a sample whose column has another type would make its dialog fail
// whatever the person typed.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "snmp/SnmpDrvBinding.h"
#include "snmp/SnmpRequestBuild.h"
#include "snmp/SnmpRequestFrame.h"
#include "tests/snmp/SnmpNetDrvFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram::snmp::drv {
namespace {

using Ids = std::vector<uint32_t>;

// The OID of a data line ("ent.X", "mib-2.X" or dotted) as numbers.
Ids ParseDataOid(const std::string& text)
{
    Ids ids;
    std::string rest = text;
    if (rest.rfind("ent.", 0) == 0) {
        ids = {1, 3, 6, 1, 4, 1, 32473, 1300};
        rest = rest.substr(4);
    } else if (rest.rfind("mib-2.", 0) == 0) {
        ids = {1, 3, 6, 1, 2, 1};
        rest = rest.substr(6);
    }
    std::istringstream in(rest);
    std::string part;
    while (std::getline(in, part, '.'))
        if (!part.empty())
            ids.push_back(static_cast<uint32_t>(std::stoul(part)));
    return ids;
}

std::string Dotted(const Ids& ids)
{
    std::string t;
    for (uint32_t v : ids)
        t += (t.empty() ? "" : ".") + std::to_string(v);
    return t;
}

struct DataCell {
    Ids oid;
    std::string type;
    std::string where;  // file and line
};

std::vector<DataCell> ReadCells(const std::string& relative)
{
    std::vector<DataCell> cells;
    std::istringstream in(::ovram::test::ReadFile(nesim::SourceFile(relative)));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string oid, type, access;
        if (!(words >> oid >> type >> access) || (access != "ro" && access != "rw"))
            continue;
        if (oid.rfind("ent.", 0) != 0 && oid.rfind("mib-2.", 0) != 0 && oid.rfind("1.", 0) != 0)
            continue;
        cells.push_back({ParseDataOid(oid), type, relative + ":" + std::to_string(number)});
    }
    return cells;
}

// The data-file types that carry a value of the client's BER type.
bool TypeCarries(const std::string& dataType, uint8_t berType)
{
    switch (berType) {
    case kTypeInteger: return dataType == "INTEGER";
    case kTypeGauge32: return dataType == "GAUGE";
    case kTypeOctetString: return dataType == "STRING" || dataType == "HEX";
    case kTypeIpAddress: return dataType == "IPADDRESS";
    default: return false;
    }
}

// What the client writes: every binding with a value of every request row,
// by its column's OID (the template's fixed part and the column).
struct Written {
    uint8_t berType;
    bool scalar;      // the column is an object whose one instance is .0
    std::string row;  // table code and request type
};

std::map<Ids, std::vector<Written>> WrittenColumns()
{
    test::FakeHost host;
    const BuildEnv env{&host, host.address, 161};
    const NeView ne{1, 2};
    std::map<Ids, std::vector<Written>> out;
    for (auto rows : {SystemRequests(), XdslRequests(), BridgeRequests()}) {
        for (const RequestSpec& r : rows) {
            for (const Bind& b : r.binds) {
                if (b.kind == Vk::Null)
                    continue;
                Value v;
                const std::string row = "table " + std::to_string(r.code) + " type " + std::to_string(r.type);
                // Zeros as large as the largest record any row reads.
                static const std::vector<uint8_t> zeros(65536);
                if (!frame::MakeValue(b, frame::RecordRef{zeros.data(), zeros.size()}, env, ne, &v)) {
                    ADD_FAILURE() << row << " column " << b.col << " makes no value";
                    continue;
                }
                Ids column(b.tpl->ids.begin(), b.tpl->ids.begin() + b.tpl->columnPos);
                column.push_back(b.col);
                out[column].push_back({v.type, b.tpl->scalar, row});
            }
        }
    }
    return out;
}

TEST(SampleNeColumnTypes, EveryColumnTheClientWritesHasTheTypeItIsWrittenWith)
{
    const std::map<Ids, std::vector<Written>> written = WrittenColumns();
    ASSERT_FALSE(written.empty());
    int compared = 0;
    for (const char* file : {"tools/ne_sim/ne_direct.dat", "tools/ne_sim/ne_families.dat", "tools/ne_sim/ne.dat",
                             "tools/ne_sim/ne_parity.dat"}) {
        for (const DataCell& cell : ReadCells(file)) {
            // The column a cell belongs to is its OID less the index: try
            // every shorter head of it.
            for (size_t n = cell.oid.size() - 1; n >= 2; --n) {
                const auto it = written.find(Ids(cell.oid.begin(), cell.oid.begin() + static_cast<long>(n)));
                if (it == written.end())
                    continue;
                for (const Written& w : it->second) {
                    // An object's one instance is .0; a longer OID below it is
                    // some other table's.
                    if (w.scalar && !(cell.oid.size() == n + 1 && cell.oid.back() == 0))
                        continue;
                    ++compared;
                    EXPECT_TRUE(TypeCarries(cell.type, w.berType))
                        << cell.where << ": " << Dotted(cell.oid) << " is " << cell.type << ", but " << w.row
                        << " writes it as BER type 0x" << std::hex << int(w.berType) << std::dec;
                }
                break;
            }
        }
    }
    EXPECT_GT(compared, 0) << "no written column was found in the data files";
}

} // namespace
} // namespace ovram::snmp::drv
