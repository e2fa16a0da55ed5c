// Profile deletion through the direct-control driver itself (transaction
// engine, agent thread, the data store's port names) against the simulated NE.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/DataStore.h"
#include "core/DispatchHost.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "snmp/SnmpDataStoreHost.h"
#include "snmp/SnmpNetDrv.h"
#include "tests/snmp/SnmpSimNeStore.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWriteRoad.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram::snmp {
namespace {

using comm::Delete;
using comm::Query;

// Tries both outcomes on one simulated NE: "gold" is on a line and its deletion must be refused
// with a message naming the port, while "bronze" must go. The table is then read back, since the
// replies alone would not show what the NE still holds.
TEST(SnmpFamilyDriver, DeletingAProfileInUseShowsWhereItIsUsedAndAnUnusedOneIsDestroyed)
{
    simne::SimNeStore rig;
    ASSERT_TRUE(rig.Start("tools/ne_sim/ne_families.dat"));
    CDataStore& store = rig.store;
    drv::CDataStoreSnmpHost host(store, rig.dir.File("Ovram.ini"));
    SnmpDriverSettings settings = simne::SimNeStore::DriverSettings();
    CSnmpNetDrv driver(host, settings);
    ASSERT_TRUE(rig.Connect(driver));
    simne::RecordingUi& ui = rig.ui;

    // Sends one record as a raw message, past the typed helpers, so the test can look at the
    // reply's header and bytes itself.
    auto request = [&](uint8_t type, uint16_t table, std::vector<uint8_t> rec, EmsMsg** reply, int title = 0) {
        EmsMsg msg{};
        (void)BuildEmsMsg(&msg, type, table, static_cast<uint32_t>(rec.size()), rec.data(), 1);
        return driver.RequestEmsMsg(test::Pass(), &msg, reply, title, -2, 0);
    };
    // The record starts zero-filled, so the copied name is terminated as long as it is shorter
    // than the record.
    auto named = [](size_t size, const std::string& name) {
        std::vector<uint8_t> rec(size);
        std::memcpy(rec.data(), name.data(), name.size());
        return rec;
    };
    EmsMsg* reply = nullptr;
    // The identity gives the NE its model, which numbers the ports.
    ASSERT_EQ(request(1, 30, std::vector<uint8_t>(1), &reply), 0);

    AdslLineProfileRecord gold{};
    std::strcpy(gold.name, "gold");
    std::vector<AdslLineProfileRecord> profiles;
    EXPECT_EQ(Delete(test::Pass(), driver, kTableAdslLineProfileDelete, gold, profiles,
                     {.neId = 1, .failureTitle = 10123}),
              32028);
    {
        // The recorded messages are read under their mutex because the driver has a thread of its
        // own.
        std::lock_guard<std::mutex> g(ui.m);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_NE(ui.shown[0].find("profile is still in use on line port 1-1"), std::string::npos) << ui.shown[0];
    }

    ASSERT_EQ(request(2, 642, named(144, "bronze"), &reply), 0);
    EXPECT_TRUE(IsEmsMsgKind(reply, 4, 642));
    ASSERT_EQ(reply->recordCount, 1u);
    // The reply's record starts right after the message header, and its first field is the name of
    // the deleted profile.
    EXPECT_STREQ(reinterpret_cast<const char*>(reply) + kEmsMsgSize, "bronze");

    ASSERT_EQ(Query(driver, kTableAdslLineProfiles, profiles, {.neId = 1}), 0);
    // One row left proves both halves: "bronze" is gone and the refused deletion did not touch
    // "gold".
    ASSERT_EQ(profiles.size(), 1u) << "only the profile in use is left";
    EXPECT_STREQ(profiles[0].name, "gold");

    EXPECT_EQ(driver.EmsShutdown(), 0);
}

} // namespace
} // namespace ovram::snmp
