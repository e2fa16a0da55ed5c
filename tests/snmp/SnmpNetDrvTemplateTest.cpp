#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/wire/TableRecords.h"
#include "snmp/SnmpDrvTemplates.h"
#include "snmp/SnmpReplyForms.h"
#include "snmp/SnmpRequestBuild.h"

namespace ovram::snmp::drv {
namespace {

// Every template a request row or a reply form names is one of the set's,
// so no row escapes the set's checks (SnmpOidOpsTest).
TEST(SnmpDrvTemplates, EveryRowNamesATemplateOfTheSet)
{
    const std::set<const OidTemplate*> checked(std::begin(tpl::kAll), std::end(tpl::kAll));
    auto expectChecked = [&](const OidTemplate* t, uint16_t code, uint8_t type) {
        EXPECT_TRUE(checked.count(t)) << "table " << code << " type " << int(type);
    };
    for (auto rows : {SystemRequests(), XdslRequests(), BridgeRequests()})
        for (const RequestSpec& r : rows)
            for (const Bind& b : r.binds)
                expectChecked(b.tpl, r.code, r.type);
    for (const FormSpec& f : ReplyForms())
        for (const GroupSpec& g : f.groups)
            expectChecked(g.tpl, f.code, f.type);
}

// A query answered in direct control builds the record its table code
// declares, the one the server driver builds too: a dialog that names only
// the table reads the same rows from either driver.
TEST(SnmpDrvTemplates, EveryQueryFormBuildsTheRecordItsTableDeclares)
{
    // Tables whose direct-control answer is a record of its own.
    const std::set<uint16_t> ownRecord = {
        328, // the NE's own alarm and event log, not the server's history
        716, // the NE's CoS mapping rows, not the server's reply rows
    };
    int checked = 0;
    for (const FormSpec& f : ReplyForms()) {
        if (f.type != kEmsQuery || TableRecordSize(f.code) == 0 || ownRecord.count(f.code) != 0)
            continue;
        EXPECT_EQ(f.recordSize, TableRecordSize(f.code)) << "table " << f.code;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace ovram::snmp::drv
