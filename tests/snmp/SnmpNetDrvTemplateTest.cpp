#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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

} // namespace
} // namespace ovram::snmp::drv
