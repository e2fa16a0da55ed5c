#pragma once
// A test suite against one simulated NE (real snmpd) that its tests share:
// the NE is started once per suite from a data file, and each test gets a
// fresh manager link to it, a send-step environment and a reply area.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "snmp/SnmpMgr.h"
#include "snmp/SnmpSendStep.h"
#include "tests/snmp/SnmpNetDrvFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWriteRoad.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram::snmp::drv::test {

template <typename Host>
class SimNeSuite : public ::testing::Test {
protected:
    // For the suite's SetUpTestSuite: `dataFile` relative to the source tree,
    // with rows of the suite's own after it.
    static void StartNe(const char* dataFile, const std::string& extraData = "")
    {
        dir_ = new ovram::test::TempDir;
        sim_ = new nesim::SimulatedNe(dir_->Path());
        nesim::SimulatedNeOptions o;
        o.dataFile = nesim::SourceFile(dataFile);
        o.extraData = extraData;
        ASSERT_TRUE(sim_->Start(o)) << "snmpd did not come up";
    }
    static void TearDownTestSuite()
    {
        delete sim_;
        sim_ = nullptr;
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        host.port = static_cast<uint16_t>(sim_->Port());
        ASSERT_TRUE(link.Open("127.0.0.1", host.port, "private", ovram::test::kFunctionWaitMs, 1));
        env.host = &host;
        env.link = &link;
        env.pass = &pass;
        env.ping = &icmp::DefaultPingEngine();
        env.neAddress = host.address;
        env.nePort = host.port;
        env.capacity = area.size();
    }
    // One send step of `request` within `budget`; the reply lands in `reply` and `area`.
    int RunStep(Msg* request, std::chrono::milliseconds budget)
    {
        env.deadline = std::chrono::steady_clock::now() + budget;
        return RunSendStep(env, request, &reply, area.data());
    }

    inline static ovram::test::TempDir* dir_ = nullptr;
    inline static nesim::SimulatedNe* sim_ = nullptr;
    Host host;
    CSnmpMgrLink link;
    SendStepEnv env;
    // The sends of a test change the NE as the driver's worker would.
    const comm::WritePass pass = ovram::test::Pass();
    std::vector<uint8_t> area = std::vector<uint8_t>(1024 * 1024);
    Msg reply{};
};

} // namespace ovram::snmp::drv::test
