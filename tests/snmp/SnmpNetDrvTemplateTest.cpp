#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "snmp/SnmpDrvBinding.h"
#include "snmp/SnmpOidTemplates.h"
#include "snmp/SnmpReplyForms.h"
#include "snmp/SnmpRequestBuild.h"

namespace ovram::snmp::drv {
namespace {

// The driver's table rows name compact copies of the program's OID
// templates; a copy that drifts from the template set would send or expect
// the wrong objects.
TEST(SnmpDrvTemplates, CopiesMatchTheTemplateSet)
{
    for (const OidTemplate* copy : tpl::kAll) {
        const std::string fixed(copy->fixed);
        const SnmpOid program = MakeOidTemplate(copy->fixed);
        ASSERT_FALSE(program.empty()) << fixed;
        EXPECT_EQ(FormatOid(TemplateCopy(*copy)), FormatOid(program)) << fixed;
        if (copy->columnPos < copy->length) {
            EXPECT_EQ(copy->columnPos, OidTemplateColumnPos(copy->fixed)) << fixed;
        }
    }
}

// Every template a request row or a reply form names is one of the checked
// copies, so no row escapes the check above.
TEST(SnmpDrvTemplates, EveryRowNamesACheckedCopy)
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
