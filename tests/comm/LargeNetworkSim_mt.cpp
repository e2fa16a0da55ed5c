// Log-on against a server that holds a carrier's network: ten thousand NEs
// in a thousand locations. Every answer of the log-on comes whole, the data
// store holds the whole network afterwards, and the NE list of every NE,
// more than a single PDU's worth, is answered too.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comm/DataStoreBridge.h"
#include "core/DataStore.h"
#include "core/TextCompare.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LocationRecords.h"
#include "tests/comm/SimHarness.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

constexpr uint32_t kGeneratedNes = 10000;
constexpr uint32_t kGeneratedLocations = 1000;
constexpr uint32_t kDataFileNes = 3;
constexpr int32_t kLargeAnswerMs = 60000;

class LargeNetworkSim : public test::SimHarness {
protected:
    void AdjustOptions(sim::SimOptions& o) override
    {
        o.generateNes = kGeneratedNes;
        o.generateLocations = kGeneratedLocations;
    }
};

TEST_F(LargeNetworkSim, LogOnTakesEveryNeAndTheFullNeListIsAnswered)
{
    CDataStore store;
    const std::string models = test::SourcePath("data/EntConf/");
    store.LoadEntityModels(models + "EntInfo.dat", models + "EntAlm.dat", models + "EntSkin.dat");
    CDataStoreBridge bridge(store);
    drv.SetNotificationSink(&bridge);
    drv.SetDirectory(&bridge);
    store.SetLoginUser("admin");
    ASSERT_EQ(0, LogOn("admin", "admin", nullptr, kLargeAnswerMs));

    // The log-on's queries, in their order: locations, users, privileges,
    // the NE list and the NE states.
    const uint16_t logOnTables[] = {kTableLocations, kTableUsers, kTablePrivileges, kTableNeShortList,
                                    kTableNeStates};
    for (uint16_t table : logOnTables) {
        EmsMsg* reply = nullptr;
        ASSERT_EQ(0, Request<uint8_t>(kEmsQuery, table, {0}, &reply, kLargeAnswerMs)) << "table " << table;
        EXPECT_NE(kEmsError, reply->type) << "table " << table;
    }
    {
        ASSERT_EQ(1, store.LockData(5000));
        EXPECT_EQ(kGeneratedNes + kDataFileNes, store.NeCount());
        const CNeRecord* last = store.FindNeByName("DSLAM-10000");
        ASSERT_NE(nullptr, last);
        EXPECT_NE(nullptr, store.FindLocation(static_cast<uint32_t>(last->locationId)));
        EXPECT_EQ(last, store.FindNe(last->neId));
        EXPECT_EQ(last, store.FindNeByAddress(last->ip, last->port));
        size_t inNameOrder = 0;
        for (const CNeRecord* ne = store.FirstNe(); ne; ne = ne->next) {
            if (ne->next && CompareText(ne->name, ne->next->name) > 0)
                ADD_FAILURE() << ne->name << " before " << ne->next->name;
            ++inNameOrder;
        }
        EXPECT_EQ(store.NeCount(), inNameOrder);
        store.UnlockData();
    }

    // The NE list of every NE, as the NE list dialog asks for it.
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, Request<uint8_t>(kEmsQuery, kTableNes, {0}, &reply, kLargeAnswerMs));
    ASSERT_EQ(kEmsReply, reply->type);
    EXPECT_EQ(kGeneratedNes + kDataFileNes, reply->recordCount);
    EXPECT_GT(uint64_t{reply->recordCount} * reply->recordSize, uint64_t{1024000});
    // The driver's threads end before the store they use goes away.
    (void)drv.EmsShutdown();
}

} // namespace
