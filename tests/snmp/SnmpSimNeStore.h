#pragma once
// The program's data store with one NE in it, the simulated NE (real snmpd)
// at 127.0.0.1, and the small hosts the direct-control driver reports to:
// what a test of the whole driver against the simulated NE starts from, and
// the driver connected to it.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "comm/NetDrv.h"
#include "core/DataStore.h"
#include "core/DispatchHost.h"
#include "snmp/SnmpNetDrv.h"
#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram::snmp::simne {

// A direct-control dispatch host that counts the trap records it is given.
class DirectDispatchHost : public IDispatchHost {
public:
    std::atomic<int> trapRecords{0};
    int IsDirectControl() const override { return 1; }
    void ShowIncomingMail(const std::string&, const std::string&, const std::string&) override {}
    void ArmLogoutWatchdog(std::uint32_t) override {}
    bool AddTraps(std::uint32_t, EntityAlarmRecord*, std::uint32_t count) override
    {
        trapRecords += static_cast<int>(count);
        return true;
    }
    void AnswerKeepAlive() override {}
};

// Hands the driver's notifications to the data store.
class StoreSink : public comm::INotificationSink {
public:
    explicit StoreSink(CDataStore& store) : store_(store) {}
    void ApplyServerNotification(EmsMsg* msg) override { (void)store_.ApplyServerNotification(msg); }

private:
    CDataStore& store_;
};

// Keeps the message dialogs the driver shows.
class RecordingUi : public comm::INetDrvUi {
public:
    std::mutex m;
    std::vector<std::string> shown;
    void ShowMessageDialog(const std::string& text) override
    {
        std::lock_guard<std::mutex> g(m);
        shown.push_back(text);
    }
    void RunWaitDialog(comm::CNetDrv&) override {}
};

struct SimNeStore {
    ovram::test::TempDir dir;
    nesim::SimulatedNe sim{dir.Path()};
    CDataStore store;
    DirectDispatchHost dispatch;
    const uint8_t address[4] = {127, 0, 0, 1};
    uint16_t port = 0;
    StoreSink sink{store};
    RecordingUi ui;
    // The community the driver logs on with (the NE's write community).
    std::string community = "private";

    // Driver settings for the simulated NE: a free trap port, short waits.
    static SnmpDriverSettings DriverSettings()
    {
        SnmpDriverSettings settings;
        settings.trapPort = ovram::test::FreeUdpPort();
        // Tests of a function: a wait no loaded machine reaches.
        settings.snmpWaitMs = ovram::test::kFunctionWaitMs;
        settings.snmpRetry = 1;
        return settings;
    }

    // Gives the driver this store's sink and the recording dialogs, starts it
    // and connects it to the NE.
    ::testing::AssertionResult Connect(CSnmpNetDrv& driver)
    {
        driver.SetNotificationSink(&sink);
        driver.SetUi(&ui);
        if (const int rc = driver.EmsInit(static_cast<int32_t>(ovram::test::kFunctionWaitMs), 1); rc != 0)
            return ::testing::AssertionFailure() << "EmsInit: " << rc;
        if (const int rc = driver.EmsConnect(address, port, "admin", community.c_str()); rc != 0)
            return ::testing::AssertionFailure() << "EmsConnect: " << rc;
        return ::testing::AssertionSuccess();
    }

    // Starts the NE from `dataFile` (relative to the source tree), loads the
    // entity models and enters the NE into the store. The write community of
    // `o` should be `community`.
    ::testing::AssertionResult Start(const char* dataFile, nesim::SimulatedNeOptions o = {})
    {
        o.dataFile = nesim::SourceFile(dataFile);
        if (!sim.Start(o))
            return ::testing::AssertionFailure() << "the simulated NE did not come up";
        store.LoadEntityModels(nesim::SourceFile("data/EntConf/EntInfo.dat"),
                               nesim::SourceFile("data/EntConf/EntAlm.dat"), "");
        store.SetDispatchHost(&dispatch);
        port = static_cast<uint16_t>(sim.Port());
        CNeRecord ne(1, 0, address, port, "127.0.0.1", community.c_str(), CNeRecord::kTypeUnknownNe,
                     CNeRecord::kTypeUnknownNe, nullptr);
        if (store.AddNe(&ne) != 0)
            return ::testing::AssertionFailure() << "the NE was not added to the store";
        return ::testing::AssertionSuccess();
    }
};

} // namespace ovram::snmp::simne
