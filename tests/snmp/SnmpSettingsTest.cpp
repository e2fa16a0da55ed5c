// The community a new message starts with comes from the configuration file.
#include "snmp/SnmpMessage.h"
#include "snmp/SnmpSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace ovram {
namespace {

TEST(SnmpSettings, DefaultCommunityIsReadFromTheConfigurationWithTheOldValueAsDefault)
{
    test::TempDir dir;
    const struct {
        const char* ini;
        const char* community;
    } cases[] = {
        {"[LINK]\nSNMPMSGCOMMUNITY=lab\n", "lab"},
        {"[LINK]\nSNMPPORT=161\n", "karwel"},
        {"", "karwel"},
    };
    for (const auto& c : cases) {
        const std::string file = dir.File("Ovram.ini");
        test::WriteFile(file, c.ini);
        LoadSnmpCodecSettings(file.c_str());
        EXPECT_EQ(CSnmpMessage().GetCommunity(), c.community) << c.ini;
    }
    // The shipped configuration keeps the old value.
    LoadSnmpCodecSettings(test::SourcePath("data/Ovram.ini").c_str());
    EXPECT_EQ(CSnmpMessage().GetCommunity(), "karwel");
}

} // namespace
} // namespace ovram
