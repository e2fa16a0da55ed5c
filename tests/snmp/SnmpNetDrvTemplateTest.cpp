#include <gtest/gtest.h>

#include "snmp/SnmpDrvBinding.h"
#include "snmp/SnmpOidTemplates.h"

namespace ovram::snmp::drv {
namespace {

// The driver's table rows name compact copies of the program's OID
// templates; a copy that drifts from the template set would send or expect
// the wrong objects.
TEST(SnmpDrvTemplates, CopiesMatchTheTemplateSet)
{
    struct Case { const OidTemplate* copy; const char* fixed; };
    const Case cases[] = {
        {&tpl::kSystem, "mib-2.1"}, {&tpl::kEntSystem, "ent.2.1"}, {&tpl::kModel, "ent.300"},
        {&tpl::kInbandIf, "ent.2.1.1.1"}, {&tpl::kOutbandIf, "ent.2.1.1.2"}, {&tpl::kClock, "ent.2.1.2"},
        {&tpl::kTrapManager, "ent.2.1.6.1.1"}, {&tpl::kCommunity, "ent.2.1.7.1.1"},
        {&tpl::kSecuredHostSwitch, "ent.2.1.24"}, {&tpl::kSecuredHost, "ent.2.1.24.2.1"},
        {&tpl::kBoard, "ent.2.1.11.1"}, {&tpl::kPortReset, "ent.2.1.12.1.1"}, {&tpl::kAlarm, "ent.2.12.1.3.1.1"},
        {&tpl::kAlarmDef, "ent.2.12.1.2.1.1"}, {&tpl::kAlarmLog, "ent.2.12.1.4.2.1"},
        {&tpl::kAlarmInput, "ent.2.12.1.5.1"}, {&tpl::kAlarmOutput, "ent.2.12.1.6.1"},
        {&tpl::kOamLoopback, "ent.2.1.15.1"}, {&tpl::kBridgeTp, "mib-2.17.4"}, {&tpl::kHwMonitor, "ent.2.15.1.1"},
        {&tpl::kHwThreshold, "ent.2.15.2"}, {&tpl::kTrapOid, "1.3.6.1.6.3.1.1.4.1.0"},
        {&tpl::kUserAccount, "ent.2.1.19.1"}, {&tpl::kEntManagement, "ent.2.1.16"},
        {&tpl::kBootPartition, "ent.2.1.16.2"}, {&tpl::kDns, "ent.2.1.21"}, {&tpl::kTimeServer, "ent.2.1.22"},
        {&tpl::kRedundancy, "ent.2.1.16.4"}, {&tpl::kPacketFilter, "ent.2.1.25"}, {&tpl::kCascade, "ent.2.1.26"},
        {&tpl::kTrapSource, "ent.2.1.26.1.1.5"}, {&tpl::kRemoteNe, "ent.2.1.26.4.1"},
        {&tpl::kFileSystem, "ent.2.1.16.6"}, {&tpl::kNeFile, "ent.2.1.16.6.2.1"},
    };
    for (const Case& c : cases) {
        const SnmpOid program = MakeOidTemplate(c.fixed);
        ASSERT_FALSE(program.empty()) << c.fixed;
        EXPECT_EQ(TemplateCopy(*c.copy), program) << c.fixed;
        if (c.copy->columnPos < c.copy->length)
            EXPECT_EQ(c.copy->columnPos, OidTemplateColumnPos(c.fixed)) << c.fixed;
    }
}

} // namespace
} // namespace ovram::snmp::drv
