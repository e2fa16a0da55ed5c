// Every record family against the server simulator over real loopback
// sockets: queries, creates, modifies and deletes end to end, and the
// location, NE and alarm tables filling the data store through the dispatcher.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/DataStoreBridge.h"
#include "comm/codecs/AlarmRecords.h"
#include "comm/codecs/BridgeRecords.h"
#include "comm/codecs/CommandRecords.h"
#include "comm/codecs/LocationRecords.h"
#include "comm/codecs/NeSystemRecords.h"
#include "comm/codecs/PmRecords.h"
#include "comm/codecs/ProfileRecords.h"
#include "comm/codecs/XdslPortRecords.h"
#include "core/DataStore.h"
#include "core/EntityAlarmRecord.h"
#include "core/EntityNode.h"
#include "core/ModelCatalog.h"
#include "core/NeRecord.h"
#include "tests/comm/RecordsTestSupport.h"
#include "tests/comm/SimHarness.h"
#include "tests/support/TestWriteRoad.h"

using namespace ovram;
using namespace ovram::comm;
using ovram::test::SimHarness;

namespace {

// Clears the whole array first, then copies at most N - 1 characters, so the last byte is zero
// whatever the length of the text. A longer text is cut rather than run past the field, and no old
// characters stay behind a shorter one.
template <std::size_t N>
void Set(char (&dst)[N], const char* text)
{
    std::memset(dst, 0, N);
    std::strncpy(dst, text, N - 1);
}

// Takes the record's memory as it stands, padding included, so T must be a trivially copyable wire
// struct. The tests build their records with {} so that fields they do not name go out as zero.
template <typename T>
std::vector<uint8_t> Bytes(const T& r)
{
    std::vector<uint8_t> b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

// For requests whose whole record is one 32-bit number, such as an entity index; the value goes
// out as its four bytes in the host's byte order.
std::vector<uint8_t> Word(uint32_t v)
{
    return Bytes(v);
}

// One request of a family and what its answer must be.
struct Step {
    // 1 asks and 2 changes. Creates and deletes go as 2 as well and are told apart by their table:
    // 21 adds a location, 22 removes it, 20 with type 2 changes it.
    uint8_t type;
    // Usually a family has a base table to query and modify, with neighbouring tables to create
    // and delete, but the offsets differ between families, so each row spells its number out.
    uint16_t table;
    std::vector<uint8_t> record;
    // Often the table asked, but some creates are answered under the table of the query: 308 comes
    // back as 307, 317 as 316 and 125 as 124.
    uint16_t replyTable;
    int replyCount;   // -1: any
    // Rows that leave this out go to NE 1. Locations, templates and subscribers are asked with 0,
    // and for table 30 the value also picks the rows: 0 lists all the NEs, 2 only that one.
    uint32_t ne = 1;
};

// Adds the record-family helpers to the simulator harness. SetUp gives the driver its NE
// directory, each test logs on itself, and Run then sends a list of steps through Send in order.
// The steps of one test share the server's state, so a row's expected count depends on the creates
// and deletes above it.
class SimRecordTables : public SimHarness {
protected:
    void SetUp() override
    {
        SimHarness::SetUp();
        // The sample network's NEs: 1 and 3 are model 2, 2 is model 4.
        records.AddNe(1, 2, 127, 0, 0, 11);
        records.AddNe(2, 4, 127, 0, 0, 12);
        records.AddNe(3, 2, 127, 0, 0, 13);
        // The driver gets the directory's address, not a copy, so the three NEs must be in place
        // before the first request and the directory must stay alive while requests run.
        drv.SetDirectory(&records);
    }

    // Sends one record and leaves the answer in reply. A result of 0 says only that an answer
    // came: the server's refusal is also an answer, so callers that care must look at the reply's
    // type, as Run does.
    int Send(uint8_t type, uint16_t table, const std::vector<uint8_t>& record, uint32_t ne, EmsMsg** reply)
    {
        EmsMsg msg{};
        (void)InitEmsMsg(&msg, type, table, uint32_t(record.size()), record.data(), ne);
        // The whole byte vector is a single record, whatever its length, so both counts are 1.
        msg.recordCount = 1;
        msg.totalCount = 1;
        return drv.RequestEmsMsg(test::Pass(), &msg, reply, 0, -2, 0);
    }

    // Stops at the first step that gets no answer or an error reply, since the later counts build
    // on it. A fatal assertion leaves only this function, so the lines after Run in the calling
    // test still execute.
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            SCOPED_TRACE("table " + std::to_string(s.table) + " type " + std::to_string(s.type));
            EmsMsg* reply = nullptr;
            ASSERT_EQ(0, Send(s.type, s.table, s.record, s.ne, &reply));
            // An error reply carries the server's text where the records would be, so that text is
            // printed as the reason for the failure.
            ASSERT_NE(kEmsError, reply->type) << static_cast<const char*>(EmsMsgRecords(reply));
            EXPECT_EQ(s.replyTable, reply->tableCode);
            // The test for a negative count comes before the cast: -1 turned into uint32_t would
            // be 4294967295 and match no reply.
            if (s.replyCount >= 0) {
                EXPECT_EQ(uint32_t(s.replyCount), reply->recordCount);
            }
        }
    }

    // Stays the driver's directory for the whole test, except where the data store test puts its
    // own bridge in its place and restores this one at the end.
    ovram::test::FakeRecordDirectory records;
};

TEST_F(SimRecordTables, LocationsNesAndDiscoveryGoRoundTheServer)
{
    ASSERT_EQ(0, LogOn());
    LocationWireRecord site{};
    site.parentId = 1;
    Set(site.name, "New site");
    // The %d is there on purpose: if any stage between the client and the server used the text as
    // a printf format, the name would come back changed.
    Set(site.contactName, "Ann %d");
    NeWireRecord ne{};
    Set(ne.name, "NEW-DSLAM");
    ne.locationId = 3;
    ne.model = 2;
    // Addresses are stored as four bytes, first octet first, so no byte swapping is needed. The
    // last octet follows the 11 to 13 of the NEs in SetUp, so the new NE does not share an address
    // with them.
    const uint8_t ip[4] = {127, 0, 0, 14};
    std::memcpy(ne.address, ip, 4);
    ne.port = 161;
    AutoDiscoveryCriterionRecord criterion{};
    const uint8_t a[4] = {127, 0, 0, 30}, b[4] = {127, 0, 0, 39};
    std::memcpy(criterion.firstAddress, a, 4);
    std::memcpy(criterion.lastAddress, b, 4);
    criterion.neModel = 4;
    DiscoveredNeRecord found{};
    const uint8_t f[4] = {127, 0, 0, 21};
    std::memcpy(found.address, f, 4);
    // Changes sit between queries so that the counts prove them. Locations go from 3 to 4 after
    // the create, criteria from 1 to 2 after theirs, and the discovered NE from 1 to 0 after its
    // delete. After the NE create, table 33 lists four rows and table 34 still three.
    Run({
        {1, 20, Bytes(site), 20, 3, 0},
        {2, 21, Bytes(site), 21, 1, 0},
        {1, 20, Bytes(site), 20, 4, 0},
        {1, 30, Bytes(ne), 30, 3, 0},
        {1, 30, Bytes(ne), 30, 1, 2},
        {2, 31, Bytes(ne), 31, 1, 0},
        {1, 33, Bytes(ne), 33, 4, 0},
        {1, 34, Bytes(ne), 34, 3, 0},
        {1, 25, Bytes(criterion), 25, 1, 0},
        {2, 26, Bytes(criterion), 26, 1, 0},
        {1, 25, Bytes(criterion), 25, 2, 0},
        {2, 27, Bytes(criterion), 27, 1, 0},
        {1, 28, Bytes(found), 28, 1, 0},
        {2, 29, Bytes(found), 29, 1, 0},
        {1, 28, Bytes(found), 28, 0, 0},
    });
    // The new location got the next id and kept its texts as typed.
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, Send(1, 20, Bytes(site), 0, &reply));
    // Expects the server to list a new location last: with four rows this is index 3. An empty
    // reply would make recordCount - 1 wrap round, so the count checked by the steps above matters
    // here.
    const auto* last = EmsMsgRecordAt<LocationWireRecord>(reply, reply->recordCount - 1);
    EXPECT_EQ(4u, last->locationId);
    EXPECT_STREQ("Ann %d", last->contactName);
    // Up to here the id was zero, as for a create. The modify and the delete need it to name the
    // location just made; the final count of 3 shows that the delete took effect.
    site.locationId = 4;
    Set(site.name, "Renamed site");
    Run({{2, 20, Bytes(site), 20, 1, 0}, {2, 22, Bytes(site), 22, 1, 0}, {1, 20, Bytes(site), 20, 3, 0}});
}

TEST_F(SimRecordTables, NeSystemDataGoesRoundTheServer)
{
    ASSERT_EQ(0, LogOn());
    NeTimeRecord clock{};
    clock.dateTime = 1800000000;
    NeUpgradeRecord upgrade{};
    upgrade.lastResult = 1;
    Set(upgrade.lastFile, "fw-2.2.bin");
    // Only name, contact and location are filled in. The description and the up time go out empty,
    // and the query further down must still return the server's own values for them.
    NeMib2SystemRecord mib{};
    Set(mib.name, "RENAMED");
    Set(mib.contact, "ops");
    Set(mib.location, "basement");
    BootDeviceRecord boot{0, 2};
    // The same record serves the query and the modify. The query answers with both boards of the
    // NE, the modify only with the one it changed.
    BoardRecord board{};
    board.entityIndex = 10100;
    board.plannedType = 1148;
    board.aal5Encapsulation = 2;
    Run({
        {1, 300, Bytes(clock), 300, 1},
        {2, 300, Bytes(clock), 300, 1},
        // A row for each sample NE: every one has an FTP login.
        {1, 301, Bytes(upgrade), 301, 3},
        {2, 301, Bytes(upgrade), 301, 1},
        {1, 303, Bytes(mib), 303, 1},
        {2, 303, Bytes(mib), 303, 1},
        {1, 310, Bytes(boot), 310, 1},
        {2, 310, Bytes(boot), 310, 1},
        {1, 323, Bytes(board), 323, 2},
        {2, 323, Bytes(board), 323, 1},
    });
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, Send(1, 303, Bytes(mib), 1, &reply));
    const auto* sys = EmsMsgRecordAt<NeMib2SystemRecord>(reply, 0);
    EXPECT_STREQ("RENAMED", sys->name);
    EXPECT_STREQ("DSLAM model 2", sys->description) << "a modify changes only what it carries";
    EXPECT_EQ(3600u, sys->upTime);
    // The query sends the same record as the modify did, so the 2 has to be read from the reply,
    // not from the local record.
    ASSERT_EQ(0, Send(1, 310, Bytes(boot), 1, &reply));
    EXPECT_EQ(2u, EmsMsgRecordAt<BootDeviceRecord>(reply, 0)->bootPartition);
    ASSERT_EQ(0, Send(1, 300, Bytes(clock), 1, &reply));
    // The NE's clock may have moved on since the modify, so the time need only be within 60
    // seconds of the one set.
    EXPECT_NEAR(1800000000.0, double(EmsMsgRecordAt<NeTimeRecord>(reply, 0)->dateTime), 60.0);
}

TEST_F(SimRecordTables, AlarmsAndEventsGoRoundTheServer)
{
    ASSERT_EQ(0, LogOn());
    AlarmDefinitionRecord def{};
    def.entityModel = 64;
    def.alarmNumber = 1;
    def.neVendorType = 2;
    def.severity = 3;
    def.reporting = 1;
    AlarmEventCriteriaRecord history{};
    history.maxCount = 2; // one page of two records
    // The first entity stays 0 and the last is far above the indexes in use, such as 10101, so the
    // range takes in the NE, its card and its ports. That gives 1 + 1 + 48 * 2 = 98 rows.
    AlarmStatisticsCriteria stats{};
    stats.lastEntity = 99999;
    // Acknowledges the alarm of port 10101. The name set here is what the alarm query after the
    // steps looks for.
    AlarmAckRecord ack{};
    ack.entityIndex = 10101;
    Set(ack.ackUser, "admin");
    ack.ackTime = 1800000000;
    DigitalInputRecord input{};
    input.inputNumber = 3;
    Set(input.name, "smoke");
    // Order matters: the acknowledgement must precede both its own query and the alarm query after
    // the steps, and table 332 starts the synchronisation whose notification the last check waits
    // for.
    Run({
        // The NE, its shelf, its two cards and the alarmed port of NE 1.
        {1, 325, Word(0), 325, 5},
        {1, 327, Bytes(def), 327, 1},
        {2, 327, Bytes(def), 327, 1},
        {1, 145, Bytes(def), 145, 1, 0},
        {2, 145, Bytes(def), 145, 1, 0},
        {1, 328, Bytes(history), 328, 2},
        // NE 1's history counted per entity and severity: the NE (minor),
        // its card (critical) and each of 48 ports twice (major, warning).
        {1, 331, Bytes(stats), 331, 98},
        {2, 333, Bytes(ack), 333, 1},
        {1, 333, Bytes(ack), 333, 1},
        {2, 332, Word(0), 332, 0},
        // NE 1 has no alarm card until an input is set.
        {1, 336, Bytes(input), 336, 0},
        {2, 336, Bytes(input), 336, 1},
        {1, 336, Bytes(input), 336, 1},
        // Its controller's temperature and supply, its line card's fan.
        {1, 337, Word(0), 337, 3},
    });
    // The acknowledgement is the alarm's now.
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, Send(1, 325, Word(0), 1, &reply));
    // Starts false, so the test also fails when the port's alarm is missing from the reply
    // altogether, not only when it is there without an acknowledgement.
    bool acknowledged = false;
    for (uint32_t i = 0; i < reply->recordCount; ++i) {
        const auto* r = EmsMsgRecordAt<EntityAlarmRecord>(reply, i);
        if (r->entityIndex == 10101)
            acknowledged = r->acknowledged == 1 && std::string(r->ackUser) == "admin";
    }
    EXPECT_TRUE(acknowledged);
    // The synchronisation's alarms arrive as a notification.
    EXPECT_TRUE(ovram::test::WaitFor([&] { return sink.Has(330, kEmsReply); }));
}

TEST_F(SimRecordTables, CommandsAndNeSettingsGoRoundTheServer)
{
    ASSERT_EQ(0, LogOn());
    CommandLineRecord line{};
    Set(line.text, "show version");
    AtmOamLoopbackRecord oam{10101, 8, 0, 35, 1, 1};
    NeSnmpManagerRecord manager{};
    const uint8_t ip[4] = {192, 0, 2, 1};
    std::memcpy(manager.address, ip, 4);
    Set(manager.community, "traps");
    NeSnmpCommunityRecord community{};
    Set(community.community, "extra");
    community.permission = 2;
    NeUserAccountRecord account{};
    Set(account.userName, "guest");
    Set(account.password, "guest1");
    // Managers go from 1 to 2 after the create and communities from 2 to 3. The account is created
    // and deleted again, so its list has one row before and after.
    Run({
        {2, 2, Bytes(line), 2, 1},
        {2, 340, Word(0), 340, 1},
        {2, 341, Word(10100), 341, 1},
        {2, 342, Word(10101), 342, 1},
        {2, 343, Word(0), 343, 1},
        {2, 344, Bytes(oam), 344, 1},
        {2, 345, Word(0), 345, 1},
        {2, 346, Word(0), 346, 1},
        {1, 302, Bytes(MacAgingRecord{1, 600}), 302, 1},
        {2, 302, Bytes(MacAgingRecord{1, 600}), 302, 1},
        {1, 304, Bytes(manager), 304, 1},
        {2, 305, Bytes(manager), 305, 1},
        {1, 304, Bytes(manager), 304, 2},
        {2, 306, Bytes(manager), 306, 1},
        {1, 307, Bytes(community), 307, 2},
        {2, 308, Bytes(community), 307, 1},
        {1, 307, Bytes(community), 307, 3},
        {2, 309, Bytes(community), 309, 1},
        {1, 316, Bytes(account), 316, 1},
        {2, 317, Bytes(account), 316, 1},
        {2, 318, Bytes(account), 318, 1},
        {1, 316, Bytes(account), 316, 1},
    });
    EmsMsg* reply = nullptr;
    // Asks with an empty record, so the 600 can only come from what the server kept from the
    // modify above.
    ASSERT_EQ(0, Send(1, 302, Bytes(MacAgingRecord{}), 1, &reply));
    EXPECT_EQ(600u, EmsMsgRecordAt<MacAgingRecord>(reply, 0)->agingTime);
}

TEST_F(SimRecordTables, ProfilesAndTemplatesGoRoundTheServer)
{
    ASSERT_EQ(0, LogOn());
    AdslLineProfileRecord adsl{};
    Set(adsl.name, "ADSL-4M");
    adsl.rateMode = 2;
    adsl.downFastMaxRate = 4096;
    XdslPmThresholdProfileRecord threshold{};
    Set(threshold.name, "pm-strict");
    IpTrafficProfileRecord ipTraffic{};
    Set(ipTraffic.name, "ip-4M");
    McastChannelProfileRecord channel{};
    channel.id = 9;
    Set(channel.name, "music");
    McastServiceProfileRecord service{};
    Set(service.name, "premium");
    service.channelBits[1] = 0x01;
    struct Kind {
        // The NE tables follow a pattern: the base queries and modifies, base + 1 creates, base +
        // 2 deletes one. Deleting all is listed apart because its offset varies: 643 is 640 + 3,
        // but 434 is 430 + 4.
        uint16_t neBase, templateBase, neDeleteAll;
        std::vector<uint8_t> record;
        // Rows the simulator holds on NE 1 before the first step; the counts after the create and
        // the delete are worked out from it.
        int seededOnNe;
    };
    const Kind kinds[] = {
        {640, 120, 643, Bytes(adsl), 2},       {650, 124, 653, Bytes(threshold), 1},
        {430, 128, 434, Bytes(ipTraffic), 1},  {440, 132, 443, Bytes(channel), 2},
        {450, 136, 453, Bytes(service), 1},
    };
    // For the ADSL profiles, with 2 seeded, the NE's count runs 2, 3 after the create, 2 after the
    // delete and 0 after deleting all. The templates then start from one seeded row: 2 after the
    // create, 0 after deleting all. Each kind has its own tables, so the rounds do not disturb
    // each other.
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.neBase);
        const uint16_t nb = k.neBase, tb = k.templateBase;
        // The casts are needed because nb + 1 is computed as int, and a braced Step does not
        // accept an int that is narrowed to uint16_t.
        Run({
            {1, nb, k.record, nb, k.seededOnNe},
            {2, uint16_t(nb + 1), k.record, uint16_t(nb + 1), 1},
            {2, nb, k.record, nb, 1},
            {1, nb, k.record, nb, k.seededOnNe + 1},
            {2, uint16_t(nb + 2), k.record, uint16_t(nb + 2), 1},
            {1, nb, k.record, nb, k.seededOnNe},
            {2, k.neDeleteAll, k.record, k.neDeleteAll, 0},
            {1, nb, k.record, nb, 0},
            {2, uint16_t(tb + 1), k.record, uint16_t(tb == 124 ? tb : tb + 1), 1, 0},
            {1, tb, k.record, tb, 2, 0},
            {2, uint16_t(tb + 3), k.record, uint16_t(tb + 3), 0, 0},
            {1, tb, k.record, tb, 0, 0},
        });
    }
}

TEST_F(SimRecordTables, PortsPvcsSubscribersAndLineTestsGoRoundTheServer)
{
    ASSERT_EQ(0, LogOn());
    // The subscriber field stays empty here; the check at the end of the test shows that a modify
    // does not wipe the one the server holds.
    AdslPortRecord port{};
    port.portIndex = 10101;
    Set(port.lineProfile, "ADSL-2M-fast");
    port.adminState = 1;
    // Goes to port 10103, on the card with index 10100. The query by that card index finds the two
    // PVCs there were and this one, which makes three.
    PvcRecord pvc{};
    pvc.portIndex = 10103;
    pvc.vpi = 0;
    pvc.vci = 33;
    pvc.vlanId = 55;
    pvc.serviceType = 1;
    McastChannelRecord channel{};
    channel.portIndex = 10103;
    channel.vci = 100;
    Set(channel.serviceProfile, "basic");
    IpoaNextHopRecord hop{};
    Set(hop.name, "hop-2");
    SubscriberRecord subscriber{};
    subscriber.neId = 1;
    subscriber.portIndex = 10103;
    Set(subscriber.subscriberId, "S-0002");
    Set(subscriber.name, "John Doe");
    subscriber.service = 1;
    subscriber.subscriberClass = 2;
    // The page limit of 10 is above the two and three subscribers expected, so each answer fits in
    // one page.
    SubscriberQuery query{};
    query.maxCount = 10;
    LoopDiagnosisControlRecord diag{10101, {}, {}, 1, 0, 0};
    Set(diag.profileName, "full");
    LoopMonitoringControlRecord monitor{10101, 1, 0, 0};
    Run({
        {1, 630, Word(0), 630, 2},
        {2, 630, Bytes(port), 630, 1},
        {1, 410, Word(0), 410, 2},
        {2, 411, Bytes(pvc), 411, 1},
        {2, 410, Bytes(pvc), 410, 1},
        {1, 410, Word(10100), 410, 3},
        {2, 412, Bytes(pvc), 412, 1},
        {1, 470, Word(0), 470, 1},
        {2, 471, Bytes(channel), 471, 1},
        {2, 470, Bytes(channel), 470, 1},
        {2, 472, Bytes(channel), 472, 1},
        {1, 420, Bytes(hop), 420, 1},
        {2, 421, Bytes(hop), 421, 1},
        {2, 420, Bytes(hop), 420, 1},
        {2, 422, Bytes(hop), 422, 1},
        {1, 400, Bytes(query), 400, 2, 0},
        {2, 401, Bytes(subscriber), 401, 1, 0},
        {2, 400, Bytes(subscriber), 400, 1, 0},
        {1, 400, Bytes(query), 400, 3, 0},
        {2, 402, Bytes(subscriber), 402, 1, 0},
        {1, 661, Word(10101), 661, 1},
        {1, 662, Word(10101), 662, 1},
        {1, 663, Word(10101), 663, 1},
        {2, 663, Bytes(diag), 663, 1},
        {1, 664, Word(10101), 664, 1},
        {1, 665, Word(10101), 665, 1},
        {2, 665, Bytes(monitor), 665, 1},
        {1, 666, Word(10101), 666, 1},
    });
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, Send(1, 664, Word(10101), 1, &reply));
    EXPECT_EQ(300, EmsMsgRecordAt<LoopDiagnosisResultRecord>(reply, 0)->hlogDown[0]);
    // Rows are read by position, so the modified port is expected to come first of the two.
    ASSERT_EQ(0, Send(1, 630, Word(0), 1, &reply));
    EXPECT_STREQ("ADSL-2M-fast", EmsMsgRecordAt<AdslPortRecord>(reply, 0)->lineProfile);
    EXPECT_STREQ("Jane Roe", EmsMsgRecordAt<AdslPortRecord>(reply, 0)->subscriber) << "kept by the modify";
}

TEST_F(SimRecordTables, BridgingAndTrunkTablesGoRoundTheServer)
{
    ASSERT_EQ(0, LogOn());
    MulticastGroupQueryKey group{{239, 1, 1, 1}};
    IgmpSnoopingRecord aging{1, 1, 120, {}};
    IgmpSettingRecord igmp{};
    igmp.value0 = 2;
    DhcpSettingRecord dhcp{1, 1};
    AgentIdRecord agent{};
    agent.portIndex = 10101;
    Set(agent.remoteId, "remote-new");
    DhcpRelayServerRecord relay{{192, 0, 2, 68}, 301, {}, 1};
    SourceMacAclRecord acl{};
    acl.portIndex = 10102;
    const uint8_t mac[6] = {0, 1, 2, 3, 4, 5};
    std::memcpy(acl.mac, mac, 6);
    acl.action = 5;
    TrunkPortRecord trunk{10501, 2, 2, {}};
    LacpRecord lacp{};
    lacp.mode = 1;
    lacp.systemPriority = 100;
    // The root priority is left at zero, and the query after the modify must still show 0x8000:
    // the bridge's own settings change, what the server reports about the root does not.
    RstpBridgeRecord bridge{};
    bridge.adminState = 1;
    bridge.version = 2;
    bridge.priority = 4096;
    RstpPortRecord rstpPort{};
    rstpPort.portIndex = 10501;
    rstpPort.priority = 64;
    rstpPort.pathCost = 100;
    CosMappingRecord cos{};
    // Maps priorities 0 to 7 to queues 1 to 8. The values all differ and none equals its index, so
    // a shifted or swapped entry shows up in the comparison.
    for (uint8_t i = 0; i < 8; ++i)
        cos.queueOfPriority[i] = uint8_t(i + 1);
    // Relay servers and ACL entries are the tables that grow here: each goes from 1 to 2 with its
    // create. The ACL is queried once more after the delete and is back at 1.
    Run({
        {1, 480, Bytes(FdbQueryKey{}), 480, 1},
        {1, 481, Word(0), 481, 1},
        {1, 490, Bytes(group), 490, 1},
        {1, 491, Word(10101), 491, 2},
        {1, 492, Word(0), 492, 1},
        {1, 493, Bytes(aging), 493, 1},
        {2, 493, Bytes(aging), 493, 1},
        {1, 495, Bytes(igmp), 495, 1},
        {2, 495, Bytes(igmp), 495, 1},
        {1, 500, Bytes(dhcp), 500, 1},
        {2, 500, Bytes(dhcp), 500, 1},
        {1, 501, Word(0), 501, 1},
        {2, 501, Bytes(agent), 501, 1},
        {1, 502, Bytes(relay), 502, 1},
        {2, 503, Bytes(relay), 503, 1},
        {1, 502, Bytes(relay), 502, 2},
        {2, 504, Bytes(relay), 504, 1},
        {1, 520, Word(0), 520, 1},
        {2, 521, Bytes(acl), 521, 1},
        {1, 520, Word(0), 520, 2},
        {2, 522, Bytes(acl), 522, 1},
        {1, 520, Word(0), 520, 1},
        {1, 710, Bytes(trunk), 710, 2},
        {2, 710, Bytes(trunk), 710, 1},
        {1, 711, Bytes(lacp), 711, 1},
        {2, 711, Bytes(lacp), 711, 1},
        {1, 712, Word(0), 712, 1},
        {1, 714, Bytes(bridge), 714, 1},
        {2, 714, Bytes(bridge), 714, 1},
        {1, 715, Bytes(rstpPort), 715, 1},
        {2, 715, Bytes(rstpPort), 715, 1},
        {1, 716, Bytes(cos), 716, 1},
        {2, 716, Bytes(cos), 716, 1},
    });
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, Send(1, 716, Bytes(cos), 1, &reply));
    // The answer has a record type of its own, different from the one sent. q points into the
    // reply, so its eight bytes are copied for the comparison before the next Send.
    const auto* q = EmsMsgRecordAt<CosMappingReplyRecord>(reply, 0)->queueOfPriority;
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}), std::vector<uint8_t>(q, q + 8));
    ASSERT_EQ(0, Send(1, 714, Bytes(bridge), 1, &reply));
    EXPECT_EQ(4096, EmsMsgRecordAt<RstpBridgeRecord>(reply, 0)->priority);
    EXPECT_EQ(0x8000, EmsMsgRecordAt<RstpBridgeRecord>(reply, 0)->rootPriority) << "kept by the modify";
    ASSERT_EQ(0, Send(1, 710, Bytes(trunk), 1, &reply));
    EXPECT_EQ(10501u, EmsMsgRecordAt<TrunkPortRecord>(reply, 0)->portIndex);
    EXPECT_EQ(2u, EmsMsgRecordAt<TrunkPortRecord>(reply, 0)->state1);
}

TEST_F(SimRecordTables, PerformanceCountersGoRoundTheServer)
{
    ASSERT_EQ(0, LogOn());
    // The '0' is the character, not the number zero. The two times are 86400 seconds apart,
    // exactly one day.
    LongTermPmItemRecord item{10103, '0', {}, 1800000000, 1800086400};
    LongTermPmQuery range{10101, 0, 0};
    Run({
        {1, 100, Bytes(item), 100, 1},
        {2, 101, Bytes(item), 101, 1},
        {1, 100, Bytes(item), 100, 2},
        {2, 102, Bytes(item), 102, 1},
        {1, 100, Bytes(item), 100, 1},
        {1, 110, Bytes(range), 110, 1},
        {1, 111, Bytes(range), 111, 1},
        {1, 112, Bytes(range), 112, 1},
        {1, 113, Bytes(range), 113, 1},
        {1, 600, Word(10101), 600, 1},
        {1, 601, Word(10101), 601, 1},
        {1, 602, Word(10101), 602, 1},
        {1, 603, Word(10101), 603, 1},
        {1, 616, Word(10101), 616, 2},
        {1, 617, Word(10101), 617, 1},
        {1, 618, Word(10101), 618, 2},
        {1, 619, Word(10101), 619, 2},
        {1, 700, Word(10501), 700, 1},
    });
    // An NE with no counters answers without records, under the table asked.
    Run({{1, 604, Word(10301), 604, 0, 3}, {1, 602, Word(10301), 602, 0, 3}});
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, Send(1, 600, Word(10101), 1, &reply));
    EXPECT_EQ(120000u, EmsMsgRecordAt<AdslCurrentPmRecord>(reply, 0)->q15TxCells);
    ASSERT_EQ(0, Send(1, 700, Word(10501), 1, &reply));
    // Makes sure the counters belong to the trunk port that was asked for.
    EXPECT_EQ(10501u, EmsMsgRecordAt<TrunkPmRecord>(reply, 0)->portIndex);
    EXPECT_EQ(1000000u, EmsMsgRecordAt<TrunkPmRecord>(reply, 0)->rxOctets);
}

// The login's fetch of locations, NEs, NE states and alarms, applied by the
// data store's dispatcher, and a live alarm notification after it.
TEST_F(SimRecordTables, LocationNeAndAlarmTablesFillTheDataStore)
{
    CDataStore store;
    store.LoadEntityModels(ovram::test::SourcePath("data/EntConf/EntInfo.dat"),
                           ovram::test::SourcePath("data/EntConf/EntAlm.dat"), "");
    // Equipment trees are built from the active models.
    CModelCatalog::SetActive(&store.Models());
    // Clears the active catalog on every way out, also when an assertion returns early. Being
    // declared after the store it is destroyed before it, so the catalog pointer never outlives
    // the models it points to.
    struct Restore {
        ~Restore() { CModelCatalog::SetActive(nullptr); }
    } restore;
    // One adapter serves the driver (notifications) and the codecs (look-ups).
    CDataStoreBridge bridge(store);
    // Both are set before the log-on so that the tables fetched during it already reach the store.
    drv.SetDirectory(&bridge);
    drv.SetNotificationSink(&bridge);
    ASSERT_EQ(0, LogOn());

    // The driver hands every reply to the dispatcher, which marks it applied.
    for (const uint16_t table : {20, 30, 34}) {
        SCOPED_TRACE(table);
        EmsMsg* reply = nullptr;
        ASSERT_EQ(0, Send(1, table, Word(0), 0, &reply));
        EXPECT_EQ(1u, reply->applied);
    }
    // Finding the location proves that the reply was stored and not just marked as applied; the
    // null check guards the name comparison after it.
    ASSERT_NE(nullptr, store.FindLocation(2));
    EXPECT_STREQ("Central office A", store.FindLocation(2)->name);
    CNeRecord* ne = store.FindNe(1);
    ASSERT_NE(nullptr, ne);
    EXPECT_STREQ("CO-A-DSLAM-1", ne->name);
    ASSERT_NE(nullptr, store.FindNe(2));

    // The boards give the NE's slots their cards and the cards their ports.
    EmsMsg* reply = nullptr;
    // Boards come before alarms because an alarm is kept on the entity it belongs to: until the
    // card's ports exist, there is no node 10101 to carry the alarm bits.
    ASSERT_EQ(0, Send(1, 323, Word(0), 1, &reply));
    ASSERT_EQ(323, reply->tableCode);
    ASSERT_EQ(0, Send(1, 325, Word(0), 1, &reply));
    ASSERT_EQ(325, reply->tableCode);
    EXPECT_EQ(1u, reply->applied);
    // Looks the port up afresh under the store's lock, as the dispatcher may change the tree. If
    // the lock is not obtained or the port is missing it returns all bits set, which cannot be
    // taken for the expected 2.
    auto portBits = [&] {
        if (store.LockData(1000) != 1)
            return uint32_t(0xFFFFFFFF);
        CEntityNode* n = FindEntityByIndex(store.FindNe(1), 10101);
        const uint32_t bits = n != nullptr ? n->GetAlarmBits() : 0xFFFFFFFF;
        store.UnlockData();
        return bits;
    };
    EXPECT_EQ(2u, portBits()) << "the port's alarm from the query";

    // Long-term PM items need a modelled port: slot 1 holds a card, slot 3 none.
    LongTermPmItemRecord item{10101, '0', {}, 1800000000, 1800086400};
    ASSERT_EQ(0, Send(2, 101, Bytes(item), 1, &reply));
    EXPECT_EQ(101, reply->tableCode);
    // In these indexes the slot is in the hundreds: 10101 lies in slot 1 and 10301 in slot 3. For
    // the empty slot the refusal is the return value of the call itself, 32020, not an error
    // reply.
    item.portIndex = 10301;
    EXPECT_EQ(32020, Send(2, 101, Bytes(item), 1, &reply));

    // A synchronisation brings the alarms again as a live notification, which
    // the driver hands straight to the dispatcher.
    const uint32_t generation = store.ChangeGeneration();
    // The generation is read before this request because the notification may be applied before
    // Send returns; read afterwards, it could already include the change, and the wait would see
    // no increase.
    ASSERT_EQ(0, Send(2, 332, Word(0), 1, &reply));
    EXPECT_EQ(332, reply->tableCode);
    EXPECT_TRUE(ovram::test::WaitFor([&] { return store.ChangeGeneration() > generation; }));

    // The driver's threads must stop before the store they read goes away.
    (void)drv.EmsShutdown();
    // The bridge and the store are locals and end with this test, while the driver belongs to the
    // fixture, so it is pointed back at objects that live as long as the fixture.
    drv.SetDirectory(&records);
    drv.SetNotificationSink(&sink);
}

} // namespace
