// The direct-control driver with the NE's SNMP agent gone silent (the host
// still answers the echo): each request ends within its own time-out, and the
// next request goes out on the wire instead of waiting behind the last one.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/DataStore.h"
#include "core/NeRecord.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "snmp/SnmpDataStoreHost.h"
#include "snmp/SnmpNetDrv.h"
#include "tests/snmp/ScriptedUdpAgent.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram::snmp {
namespace {

using Clock = std::chrono::steady_clock;

TEST(SnmpNetDrvSilentPeer, EachRequestEndsWithinItsBudgetAndTheNextGoesOutAtOnce)
{
    // The agent's socket takes every datagram and never answers.
    ovram::test::ScriptedUdpAgent peer([](const ovram::test::Bytes&, int) {
        return std::vector<ovram::test::ScriptedUdpAgent::Reply>{};
    });
    CDataStore store;
    const uint8_t address[4] = {127, 0, 0, 1};
    CNeRecord ne(1, 0, address, peer.Port(), "127.0.0.1", "private", CNeRecord::kTypeUnknownNe,
                 CNeRecord::kTypeUnknownNe, nullptr);
    ASSERT_EQ(store.AddNe(&ne), 0);
    drv::CDataStoreSnmpHost host(store, "");
    // The configured wait stays at its default of 3000 ms: far longer than
    // the budget each request is given below.
    SnmpDriverSettings settings;
    settings.trapPort = ovram::test::FreeUdpPort();
    CSnmpNetDrv driver(host, settings);
    ASSERT_EQ(driver.EmsInit(3000, 3), 0);
    ASSERT_EQ(driver.EmsConnect(address, peer.Port(), "admin", "private"), 0);

    constexpr auto kBudget = std::chrono::milliseconds(300);
    uint32_t record = 0;
    EmsMsg get{};
    (void)BuildEmsMsg(&get, kEmsQuery, kTableTelnetTimeout, sizeof record, &record, 1);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::size_t before = peer.Arrivals().size();
        EmsMsg* reply = nullptr;
        const auto asked = Clock::now();
        EXPECT_EQ(driver.RequestEmsMsg(test::Pass(), &get, &reply, 0, int32_t(kBudget.count()), 0), kNetDrvTimeout);
        // A request held to the configured wait would take 3 s; a busy
        // machine may add some to the budget, never that much.
        const auto took = Clock::now() - asked;
        EXPECT_LT(took, kBudget + std::chrono::seconds(1));
        ASSERT_TRUE(ovram::test::WaitFor([&] { return peer.Arrivals().size() > before; }, ovram::test::kFunctionWait))
            << "no PDU of this request left the client";
        EXPECT_LT(peer.Arrivals()[before] - asked, kBudget) << "the request went out only late in its time";
    }
    EXPECT_EQ(driver.EmsShutdown(), 0);
}

} // namespace
} // namespace ovram::snmp
