// The direct-control driver as the log-on uses it: created, connected to the
// simulated NE, asked the log-on tables through the transaction engine, with
// its replies applied to the program's data store; then the alarm poll, a
// trap reaching the trap ring, and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <mutex>

#include "comm/TypedRequest.h"
#include "core/DataStore.h"
#include "core/DispatchHost.h"
#include "core/EntityNode.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "snmp/SnmpDataStoreHost.h"
#include "snmp/SnmpNetDrv.h"
#include "tests/snmp/SnmpSimNeStore.h"
#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram::snmp {
namespace {

// The PDU log window: keeps what it was shown.
class PduWindow : public drv::ISnmpPduLogWindow {
public:
    std::mutex m;
    std::vector<std::pair<uint8_t, drv::BindingList>> shown;
    int LogSnmpPdu(uint8_t type, const drv::BindingList& list, int32_t, int32_t, int) override
    {
        std::lock_guard<std::mutex> g(m);
        shown.emplace_back(type, list);
        return 0;
    }
    void ClearDetail() override {}
};

TEST(SnmpNetDrvLogon, DirectLogOnFillsTheDataStoreAndKeepsItCurrent)
{
    simne::SimNeStore rig;
    ASSERT_TRUE(rig.Start("tools/ne_sim/ne_direct.dat"));
    CDataStore& store = rig.store;
    ASSERT_NE(store.FindNeByAddress(rig.address, rig.port), nullptr);

    drv::CDataStoreSnmpHost host(store, rig.dir.File("Ovram.ini"));
    PduWindow window;
    host.SetPduLogWindow(&window);
    SnmpDriverSettings settings = simne::SimNeStore::DriverSettings();
    // Each polled row stays applied alone for 100 ms: long enough for the
    // walk below to see what a single row does to the NE.
    settings.poll = {100, 5, 5, 1000};
    CSnmpNetDrv driver(host, settings);
    ASSERT_TRUE(rig.Connect(driver));
    simne::RecordingUi& ui = rig.ui;

    auto request = [&](uint8_t type, uint16_t table, uint32_t size, EmsMsg** reply) {
        std::vector<uint8_t> rec(size);
        EmsMsg msg{};
        (void)BuildEmsMsg(&msg, type, table, size, rec.data(), 1);
        return driver.RequestEmsMsg(&msg, reply, 0, -2, 0);
    };
    EmsMsg* reply = nullptr;
    ASSERT_EQ(request(1, 307, 32, &reply), 0);
    EXPECT_TRUE(IsEmsMsgKind(reply, 4, 307));
    ASSERT_EQ(request(1, 316, 44, &reply), 0);
    EXPECT_TRUE(IsEmsMsgKind(reply, 4, 316));
    ASSERT_EQ(request(1, 30, 1, &reply), 0);
    {
        // The NE clock is in 1999: the log-on sets it from the PC.
        std::vector<NeTimeRecord> clock;
        ASSERT_EQ(comm::Query(driver, kTableNeClock, clock, {.neId = 1}), 0);
        ASSERT_EQ(clock.size(), 1u);
        EXPECT_LT(clock[0].dateTime, 946684800u);
        NeTimeRecord set{};
        const auto now = static_cast<uint32_t>(::time(nullptr));
        set.dateTime = now;
        ASSERT_EQ(comm::Modify(driver, kTableNeClock, set, clock, {.neId = 1}), 0);
        ASSERT_EQ(comm::Query(driver, kTableNeClock, clock, {.neId = 1}), 0);
        ASSERT_EQ(clock.size(), 1u);
        EXPECT_NEAR(static_cast<double>(clock[0].dateTime), static_cast<double>(now), 5.0);
    }
    {
        // An alarm row the NE does not have: its error text, shown as 32028.
        uint32_t row = 10999;
        EmsMsg get{};
        (void)BuildEmsMsg(&get, 1, 325, 4, &row, 1);
        EXPECT_EQ(driver.RequestEmsMsg(&get, &reply, 10123, -2, 0), 32028);
        std::lock_guard<std::mutex> g(ui.m);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_NE(ui.shown[0].find("The requested operation identified an unknown variable."), std::string::npos);
        ui.shown.clear();
    }
    ASSERT_EQ(request(1, 327, 124, &reply), 0);
    ASSERT_EQ(request(2, 332, 1, &reply), 0);
    EXPECT_EQ(reply->recordCount, 8u) << "NE, shelf, the cards in slots 2 to 5, the fan tray, a port";
    ASSERT_EQ(request(1, 323, 1, &reply), 0);
    EXPECT_EQ(reply->recordCount, 5u);
    driver.SetOnline(1);

    {
        ASSERT_EQ(store.LockData(5000), 1);
        CNeRecord* ne = store.FindNe(1);
        ASSERT_NE(ne, nullptr);
        EXPECT_EQ(ne->root.GetDetectedType(), 2u) << "model from sysObjectID";
        CEntityNode* port312 = FindEntityByIndex(ne, 10312);
        ASSERT_NE(port312, nullptr) << "equipment tree down to the port";
        EXPECT_EQ(port312->GetDetectedType(), 64u);
        EXPECT_EQ(port312->GetSeverity(), 2);
        store.UnlockData();
    }
    EXPECT_GT(store.GetActiveAlarmCount(2) + store.GetActiveAlarmCount(3) + store.GetActiveAlarmCount(4), 0);

    // The poll runs on idle cycles and walks the alarm table row by row. The
    // NE answers it throughout, so no row of the sample takes it out of
    // service, not even between two rows (the alarm summary would count it
    // offline for that while).
    int offlineSeen = 0;
    bool neRowPolled = false;
    EXPECT_TRUE(ovram::test::WaitFor([&] {
        (void)driver.CanRequest();
        if (store.LockData(5000) == 1) {
            if (const CNeRecord* ne = store.FindNe(1); ne != nullptr && ne->root.IsInService() == 0)
                ++offlineSeen;
            store.UnlockData();
        }
        const uint32_t last = driver.LastPolledEntity();
        neRowPolled = neRowPolled || last == 1;
        return neRowPolled && last == 10312;
    }, std::chrono::seconds(20)));
    EXPECT_EQ(offlineSeen, 0) << "samples with the answering NE out of service";

    {
        // The log shows the log-on's PDUs, never a password, and not the poll.
        const drv::SubIds password = {1, 3, 6, 1, 4, 1, 32473, 1300, 2, 1, 19, 1, 2};
        const drv::SubIds pollFirst = {1, 3, 6, 1, 4, 1, 32473, 1300, 2, 12, 1, 3, 1, 1, 3};
        std::lock_guard<std::mutex> g(window.m);
        size_t passwords = 0;
        for (const auto& [type, list] : window.shown) {
            for (const drv::Binding& b : list)
                if (b.name.size() > password.size() && std::equal(password.begin(), password.end(), b.name.begin())) {
                    ++passwords;
                    EXPECT_EQ(b.value.type, drv::kTypeNull);
                    EXPECT_TRUE(b.value.bytes.empty());
                }
            if (type == 0xA1 && !list.empty() && list[0].name.size() > pollFirst.size()) {
                EXPECT_FALSE(std::equal(pollFirst.begin(), pollFirst.end(), list[0].name.begin()))
                    << "a poll request reached the log";
            }
        }
        EXPECT_GE(passwords, 3u) << "the account rows were logged";
    }

    // A trap from the NE reaches the trap ring.
    const std::string col = "1.3.6.1.4.1.32473.1300.2.12.1.3.1.1.";
    std::vector<std::string> argv = {"/usr/bin/snmptrap", "-v", "2c", "-c", "public",
                                     "127.0.0.1:" + std::to_string(settings.trapPort), "",
                                     "1.3.6.1.4.1.32473.1300.3.1"};
    for (int c = 1; c <= 6; ++c) {
        argv.push_back(col + std::to_string(c) + ".10312");
        argv.push_back(c == 4 || c == 5 ? "u" : "i");
        argv.push_back(c == 1 ? "10312" : c == 2 || c == 3 ? "64" : c == 5 ? "1765700100" : "1");
    }
    EXPECT_TRUE(ovram::test::WaitFor([&] { return driver.TrapThreadRunning(); }));
    EXPECT_EQ(nesim::RunTool(argv, rig.sim.Folder()), 0);
    EXPECT_TRUE(ovram::test::WaitFor([&] { return rig.dispatch.trapRecords.load() > 0; }));

    EXPECT_EQ(driver.EmsShutdown(), 0);
    EXPECT_FALSE(driver.PollThreadRunning());
    EXPECT_FALSE(driver.TrapThreadRunning());
    std::lock_guard<std::mutex> g(ui.m);
    EXPECT_TRUE(ui.shown.empty());
}

TEST(SnmpNetDrvLogon, SilentNeFailsTheConnectAtOnce)
{
    CDataStore store;
    drv::CDataStoreSnmpHost host(store, "");
    class NoAnswer : public icmp::IPingEngine {
    public:
        int Ping(icmp::PingRequest* r) override
        {
            r->SetResult({});
            return 0;
        }
    } silent;
    SnmpDriverSettings settings;
    settings.trapPort = ovram::test::FreeUdpPort();
    CSnmpNetDrv driver(host, settings);
    driver.SetPingEngine(&silent);
    ASSERT_EQ(driver.EmsInit(3000, 3), 0);
    const uint8_t address[4] = {127, 0, 0, 1};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(driver.EmsConnect(address, 161, "admin", "public"), 32004);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(driver.EmsShutdown(), 0);
}

TEST(SnmpNetDrvLogon, ShutdownResumesASuspendedPollThread)
{
    CDataStore store;
    drv::CDataStoreSnmpHost host(store, "");
    SnmpDriverSettings settings;
    settings.trapPort = ovram::test::FreeUdpPort();
    CSnmpNetDrv driver(host, settings);
    ASSERT_EQ(driver.EmsInit(3000, 3), 0);
    ASSERT_TRUE(ovram::test::WaitFor([&] { return driver.PollSuspended(); }));
    EXPECT_EQ(driver.EmsShutdown(), 0);
    EXPECT_FALSE(driver.PollThreadRunning());
    EXPECT_EQ(driver.EmsShutdown(), 32001);
}

} // namespace
} // namespace ovram::snmp
