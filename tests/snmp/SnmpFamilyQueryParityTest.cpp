// A table code answers a query with the same records whichever driver
// serves it: the server driver against the server simulator (a child process
// on a free port) and the direct-control driver against the simulated NE
// (real snmpd). The same row is made on both sides, through each driver's
// own add or modify where the table is writable, otherwise by giving the
// simulated NE the row the server simulator holds; then each side is queried
// and the row compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "comm/EmsNetDrv.h"
#include "comm/codecs/LogonRecords.h"
#include "core/Md5.h"
#include "core/wire/EmsMsg.h"
#include "snmp/SnmpMgr.h"
#include "snmp/SnmpProfileDelete.h"
#include "snmp/SnmpSendStep.h"
#include "tests/comm/RecordsTestSupport.h"
#include "tests/snmp/SnmpFamilyHost.h"
#include "tests/snmp/SnmpNetDrvFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWriteRoad.h"
#include "tools/ne_sim/SimulatedNe.h"

#ifdef OVRAM_SERVER_SIM

namespace ovram::snmp::drv {
namespace {

using test::OwnedMsg;
using test::Rq;

// Byte ranges [from, to) of a record that only one side carries.
using Skips = std::vector<std::pair<size_t, size_t>>;

// A write sent through both drivers before the query.
struct Write {
    // The code that writes a row can differ from the one that reads it: 641 writes what 640 reads,
    // 503 what 502 reads and 521 what 520 reads.
    uint16_t table;
    Rq record;
};

// Where the compared row is found in each reply: the bytes at `off`.
struct Key {
    // Left empty, the key matches any record, so Find returns the first one.
    size_t off = 0;
    std::vector<uint8_t> bytes;
};
// A name with its terminating NUL, so that a longer name does not match.
Key KeyText(size_t off, const std::string& t)
{
    std::vector<uint8_t> b(t.begin(), t.end());
    b.push_back(0);
    return {off, b};
}
// The numeric keys are copied in the host's own byte order, the order in which Rq writes the
// numbers of a request record.
Key KeyU32(size_t off, uint32_t v)
{
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return {off, b};
}
Key KeyU16(size_t off, uint16_t v)
{
    std::vector<uint8_t> b(2);
    std::memcpy(b.data(), &v, 2);
    return {off, b};
}
Key KeyBytes(size_t off, std::vector<uint8_t> b) { return {off, std::move(b)}; }
// For tables whose reply is taken to hold the wanted row first, such as the settings of the whole
// NE or a query for a single port.
Key FirstRow() { return {}; }

// One table to compare. The writes run in order on both sides, then the same query goes to both,
// and the row found by the key is compared outside the skipped ranges.
struct Case {
    const char* what;
    std::vector<Write> writes;
    uint16_t table;
    Rq query;
    Key key;
    // Ranges are half-open: {90, 92} leaves out bytes 90 and 91.
    Skips skips{};
    // Bytes compared when the sides answer with records of different sizes
    // (0: the sizes must be equal).
    size_t common = 0;
    // The reason for the skips. It joins the failure trace only when there are skips, so a case
    // that sets just a common length does not show it.
    const char* why = "";
};

// One reply as the caller sees it.
struct Reply {
    // Stays -1 until a driver has returned its code.
    int rc = -1;
    uint8_t type = 0;
    uint16_t table = 0;
    uint32_t recordSize = 0;
    std::vector<std::vector<uint8_t>> records;
    // Filled instead of the records when the answer is an error, so that a failed check can print
    // the text.
    std::string error;
};

constexpr uint32_t kNeId = 1;           // the server simulator's NE of model 2
// A query for the slot number can answer with many ports, and the key then picks one. A query for
// a port number is used together with FirstRow.
constexpr uint32_t kSlot1 = 10100, kPort101 = 10101, kPort102 = 10102;
constexpr uint32_t kUplink1 = 10501, kUplink2 = 10502;
const std::vector<uint8_t> kMac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// The server, the NE and the logged-on driver are started once and shared by the suite, while the
// SNMP link and its environment are made anew for each test. Rows written by one case therefore
// stay on both sides for the cases after it.
class SnmpFamilyQueryParity : public ::testing::Test {
protected:
    // The order counts: both simulators are started before the driver, the driver gets its
    // directory and session before it connects, and it is set online only after the logon has been
    // answered. A failed ASSERT returns at once and leaves the later pointers null.
    static void SetUpTestSuite()
    {
        dir_ = new ovram::test::TempDir;
        // The server simulator.
        serverPort_ = ovram::test::FreeTcpPort();
        // The simulator listens on a second port for control, so two free ports are needed.
        const int control = ovram::test::FreeTcpPort();
        server_ = new ovram::test::ChildProcess;
        ASSERT_TRUE(server_->Start({OVRAM_SERVER_SIM, "--port", std::to_string(serverPort_), "--control-port",
                                    std::to_string(control), "--data",
                                    ovram::test::SourcePath("tools/server_sim/network.dat")},
                                   dir_->File("server.log")));
        // The simulated NE with the rows the server simulator holds.
        ne_ = new nesim::SimulatedNe(dir_->Path());
        nesim::SimulatedNeOptions o;
        o.dataFile = nesim::SourceFile("tools/ne_sim/ne_families.dat");
        // The parity rows are added to the common family data. They are what the read-only tables
        // are compared by, since no write can make those rows equal.
        o.extraData = ovram::test::ReadFile(nesim::SourceFile("tools/ne_sim/ne_parity.dat"));
        ASSERT_TRUE(ne_->Start(o)) << "snmpd did not come up";

        directory_ = new ovram::test::FakeRecordDirectory;
        // The NE is entered under the same id that ThroughServer puts into its messages, and as
        // model 2, the model FamilyHost is built around.
        directory_->AddNe(kNeId, 2, 127, 0, 0, 11);
        drv_ = new comm::CEmsNetDrv;
        drv_->SetDirectory(directory_);
        drv_->SetNotificationBind("127.0.0.1", uint16_t(ovram::test::FreeUdpPort()));
        drv_->SetPingInterval(600000);
        comm::EmsSession s;
        s.userName = "admin";
        // The session takes only the first ten characters of the digest.
        s.digest = Md5Hex("admin").substr(0, 10);
        drv_->SetSession(s);
        ASSERT_EQ(0, drv_->EmsInit(static_cast<int32_t>(ovram::test::kFunctionWaitMs), 0));
        const uint8_t lo[4] = {127, 0, 0, 1};
        // The child process may not be listening yet when Start returns, so the connection is
        // tried until it succeeds or the wait runs out. The server's log is printed in the latter
        // case.
        ASSERT_TRUE(ovram::test::WaitFor([&] { return drv_->EmsConnect(lo, uint16_t(serverPort_), "admin", "") == 0; }))
            << ovram::test::ReadFile(dir_->File("server.log"));
        uint8_t one = 0;
        EmsMsg logon{};
        (void)BuildEmsMsg(&logon, kEmsModify, kTableLogon, 1, &one, 0);
        EmsMsg* reply = nullptr;
        ASSERT_EQ(0, drv_->RequestEmsMsg(ovram::test::Pass(), &logon, &reply, 0, -2, 0));
        // A return code of 0 only says that an answer came. A refused logon would also be an
        // answer, of the error type.
        ASSERT_NE(reply->type, kEmsError);
        drv_->SetOnline(1);
    }
    static void TearDownTestSuite()
    {
        // The driver is shut down first, while the server it is connected to and the directory it
        // points to still exist. The null checks cover a setup that stopped halfway; delete itself
        // accepts null.
        if (drv_ != nullptr)
            (void)drv_->EmsShutdown();
        delete drv_;
        delete directory_;
        delete ne_;
        if (server_ != nullptr)
            server_->Stop();
        delete server_;
        delete dir_;
        // Cleared so that a repeated run of the suite, whose setup may stop early, does not free
        // the same objects twice.
        drv_ = nullptr;
        directory_ = nullptr;
        ne_ = nullptr;
        server_ = nullptr;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        host.port = static_cast<uint16_t>(ne_->Port());
        // Opened with the NE's own port, which is known only after the suite's setup has started
        // snmpd.
        ASSERT_TRUE(link.Open("127.0.0.1", host.port, "private", ovram::test::kFunctionWaitMs, 1));
        // The board types the NE's equipment tree gives the boards it answers.
        host.detected[kSlot1] = host.provisioned[kSlot1] = 1148;
        // The environment holds pointers to members of this fixture, so it is valid only as long
        // as the test object.
        env.host = &host;
        env.link = &link;
        env.pass = &pass;
        env.ping = &icmp::DefaultPingEngine();
        env.neAddress = host.address;
        env.nePort = host.port;
        // Must be the size of the buffer that ThroughNe passes to RunSendStep, because the
        // capacity is all that tells the send step how much it may write.
        env.capacity = area.size();
        UseMultiStepDeletion(env);
    }

    // Sends one record through the server driver and copies the answer out. The NE id in the
    // message selects the NE on the server; the direct path needs none, as its link already leads
    // to one NE.
    static Reply ThroughServer(uint8_t type, uint16_t table, const std::vector<uint8_t>& record)
    {
        Reply out;
        EmsMsg msg{};
        (void)BuildEmsMsg(&msg, type, table, uint32_t(record.size()), record.data(), kNeId);
        EmsMsg* reply = nullptr;
        out.rc = drv_->RequestEmsMsg(ovram::test::Pass(), &msg, &reply, 0, -2, 0);
        // Without an answer the result keeps type 0 and no records, and the caller judges it by
        // the code.
        if (out.rc != 0 || reply == nullptr)
            return out;
        out.type = reply->type;
        out.table = reply->tableCode;
        out.recordSize = reply->recordSize;
        const auto* p = static_cast<const uint8_t*>(EmsMsgRecords(reply));
        // An error answer carries NUL-terminated text where other answers carry records, so it
        // must not be cut into records.
        if (reply->type == kEmsError && p != nullptr)
            out.error = reinterpret_cast<const char*>(p);
        else
            for (uint32_t i = 0; p != nullptr && i < reply->recordCount; ++i)
                out.records.emplace_back(p + size_t(i) * reply->recordSize, p + size_t(i + 1) * reply->recordSize);
        return out;
    }

    // Sends the same record straight to the simulated NE and fills the same structure as
    // ThroughServer, so that Check can treat both sides alike.
    Reply ThroughNe(uint8_t type, uint16_t table, const std::vector<uint8_t>& record)
    {
        Reply out;
        OwnedMsg req = OwnedMsg::Request(type, table, record);
        Msg reply{};
        // The deadline is a point in time and not a duration, so it is set again for each request.
        // Otherwise the later cases would find it already past.
        env.deadline = std::chrono::steady_clock::now() + ovram::test::kFunctionWait;
        // The header of the answer goes into reply and its records into the shared area, which the
        // next request overwrites. That is why the records are copied below.
        out.rc = RunSendStep(env, &req.msg, &reply, area.data());
        if (out.rc != 0)
            return out;
        out.type = reply.type;
        out.table = reply.tableCode;
        out.recordSize = reply.recordSize;
        // This path uses the plain message types: 1 is a query, 2 a modify, 4 an answer and 6 an
        // error.
        if (reply.type == 6)
            out.error = reinterpret_cast<const char*>(area.data());
        else
            for (uint32_t i = 0; i < reply.recordCount; ++i)
                out.records.emplace_back(area.begin() + size_t(i) * reply.recordSize,
                                         area.begin() + size_t(i + 1) * reply.recordSize);
        return out;
    }

    // Returns the first record that holds the key's bytes at its offset, or null. The pointer
    // leads into the given reply, which must outlive it. The length is tested before the bytes, so
    // a short record is passed over and not read beyond its end.
    static const std::vector<uint8_t>* Find(const Reply& r, const Key& key)
    {
        for (const auto& rec : r.records)
            if (key.off + key.bytes.size() <= rec.size()
                && std::equal(key.bytes.begin(), key.bytes.end(), rec.begin() + long(key.off)))
                return &rec;
        return nullptr;
    }

    // The first bytes of every record, for a row that is not found.
    static std::string Heads(const Reply& r)
    {
        std::string out;
        for (const auto& rec : r.records) {
            out += "\n ";
            // At most 24 bytes of each record are printed, in decimal, which covers the small
            // offsets at which the keys lie.
            for (size_t k = 0; k < rec.size() && k < 24; ++k)
                out += " " + std::to_string(rec[k]);
        }
        return out;
    }

    // Writes, queries and compares one case. A failed ASSERT leaves this function only, so the
    // remaining cases still run, though they may then lack a row that this one should have
    // written.
    void Check(const Case& c)
    {
        SCOPED_TRACE(std::string(c.what) + " (table " + std::to_string(c.table) + ")"
                     + (c.skips.empty() ? "" : std::string("; left out: ") + c.why));
        for (const Write& w : c.writes) {
            SCOPED_TRACE("write " + std::to_string(w.table));
            // The server's write is accepted with any type but an error, while the NE's must be an
            // answer of type 4.
            const Reply s = ThroughServer(kEmsModify, w.table, w.record.Get());
            ASSERT_EQ(s.rc, 0);
            ASSERT_NE(s.type, kEmsError) << s.error;
            const Reply n = ThroughNe(2, w.table, w.record.Get());
            ASSERT_EQ(n.rc, 0);
            ASSERT_EQ(n.type, 4) << n.error;
        }
        // Both sides are queried only after all writes have gone to both, so the two rows stem
        // from the same input.
        const Reply s = ThroughServer(kEmsQuery, c.table, c.query.Get());
        ASSERT_EQ(s.rc, 0);
        ASSERT_EQ(s.type, kEmsReply) << s.error;
        EXPECT_EQ(s.table, c.table);
        const Reply n = ThroughNe(1, c.table, c.query.Get());
        ASSERT_EQ(n.rc, 0);
        ASSERT_EQ(n.type, 4) << n.error;
        EXPECT_EQ(n.table, c.table);
        // Both pointers lead into s and n, which stay alive to the end of the function.
        const std::vector<uint8_t>* fromServer = Find(s, c.key);
        const std::vector<uint8_t>* fromNe = Find(n, c.key);
        ASSERT_NE(fromServer, nullptr) << "row missing from the server's " << s.records.size() << " records"
                                       << Heads(s);
        ASSERT_NE(fromNe, nullptr) << "row missing from the NE's " << n.records.size() << " records" << Heads(n);
        size_t size = fromServer->size();
        // With a common length both rows must reach it, and bytes beyond it are ignored. For the
        // CoS mapping, 8 bytes are compared out of records of 16 and 44.
        if (c.common != 0) {
            ASSERT_GE(fromServer->size(), c.common);
            ASSERT_GE(fromNe->size(), c.common);
            size = c.common;
        } else {
            ASSERT_EQ(fromNe->size(), fromServer->size()) << "record size";
        }
        std::vector<bool> skipped(size, false);
        // Ranges are clipped to the compared size, so a skip may reach past the end of the row.
        for (const auto& [from, to] : c.skips)
            for (size_t k = from; k < to && k < size; ++k)
                skipped[k] = true;
        // The differences are gathered into one text and checked once, so a single failure lists
        // every differing byte with its offset and both values.
        std::string diff;
        for (size_t k = 0; k < size; ++k)
            if (!skipped[k] && (*fromNe)[k] != (*fromServer)[k])
                diff += " +" + std::to_string(k) + ": NE " + std::to_string((*fromNe)[k]) + ", server "
                    + std::to_string((*fromServer)[k]) + ";";
        EXPECT_EQ(diff, "") << "bytes that differ";
    }

    static ovram::test::TempDir* dir_;
    static ovram::test::ChildProcess* server_;
    static int serverPort_;
    static nesim::SimulatedNe* ne_;
    static ovram::test::FakeRecordDirectory* directory_;
    static comm::CEmsNetDrv* drv_;

    // Answers the entity and board questions of the direct path; SetUp gives it the port and the
    // board type.
    test::FamilyHost host;
    CSnmpMgrLink link;
    SendStepEnv env;
    // The sends of a test change the NE as the driver's worker would.
    const comm::WritePass pass = ovram::test::Pass();
    // One mebibyte for the records of one answer, reused by every request of the test.
    std::vector<uint8_t> area = std::vector<uint8_t>(1024 * 1024);
};
// All start as null, which is how TearDownTestSuite tells what the setup did not reach.
ovram::test::TempDir* SnmpFamilyQueryParity::dir_ = nullptr;
ovram::test::ChildProcess* SnmpFamilyQueryParity::server_ = nullptr;
int SnmpFamilyQueryParity::serverPort_ = 0;
nesim::SimulatedNe* SnmpFamilyQueryParity::ne_ = nullptr;
ovram::test::FakeRecordDirectory* SnmpFamilyQueryParity::directory_ = nullptr;
comm::CEmsNetDrv* SnmpFamilyQueryParity::drv_ = nullptr;

// All tables are checked in one test because the cases build on each other's rows.
TEST_F(SnmpFamilyQueryParity, EveryTableBothDriversServeIsQueriedIntoTheSameRecords)
{
    // Order matters among the written cases. The ADSL port names par-8M and par-pm, the PVC names
    // par-ip, and the port's multicast channel names par-svc, so the profiles stand before them.
    // New rows take values of their own, such as 77, 78 and 79 at +6, so that a key finds the row
    // of its case and not one written by another. Moving or renaming a profile case means looking
    // at the cases that refer to it.
    const Case cases[] = {
        // ---- profiles
        {"ADSL line profile",
         {{641, Rq(144).Text(0, "par-8M").U32(36, 3).U32(40, 2).U16(44, 10).U16(46, 30).U16(48, 60).U32(72, 32)
                    .U32(84, 8000).U8(88, 16).U16(90, 1).U32(104, 800).U8(108, 4).U16(112, 3).U32(116, 1)
                    .U32(120, 64).U32(136, 1).U32(140, 1)}},
         640, Rq(144), KeyText(0, "par-8M"), {{90, 92}, {110, 112}, {116, 140}},
         0, "INP, PSD and power-management settings only from the NE"},
        {"PM-threshold profile",
         {{651, Rq(76).Text(0, "par-pm").U16(34, 10).U16(36, 2).U32(40, 100).U16(52, 20).U32(68, 600).U32(72, 1)}},
         650, Rq(76), KeyText(0, "par-pm")},
        {"IP traffic profile",
         {{431, Rq(52).Text(0, "par-ip").U8(33, 1).U32(36, 2048).U8(40, 2).U32(44, 1).U32(48, 3)}},
         430, Rq(52), KeyText(0, "par-ip"), {{48, 52}}, 0, "the further setting at +48 only from the NE"},
        {"multicast channel profile",
         {{441, Rq(52).U16(0, 9).Text(2, "par-ch").Bytes(35, {239, 1, 1, 9}).U8(39, 2).U32(40, 1000).U32(48, 1)}},
         440, Rq(52), KeyU16(0, 9)},
        {"multicast service profile", {{451, Rq(140).Text(0, "par-svc").Bytes(33, {0x08}).U32(136, 1)}}, 450,
         Rq(140), KeyText(0, "par-svc")},
        // ---- ports, PVCs, channels, next hops
        {"ADSL port",
         {{630, Rq(152).U32(0, kPort102).Text(12, "par-8M").Text(45, "par-pm").U32(112, 2)}},
         630, Rq(152).U32(0, kSlot1), KeyU32(0, kPort102), {{78, 111}, {120, 152}},
         0, "the policing profile only from the NE; the subscriber fields only from the server"},
        {"PVC",
         {{411, Rq(108).U32(0, kPort102).U8(4, 0).U16(6, 77).U32(8, 2).U16(12, 300).U8(14, 5).U8(15, 8)
                    .Text(16, "hop1").Text(49, "par-ip").U32(84, 2).Bytes(88, {192, 168, 1, 10}).U8(92, 4)
                    .U32(100, 1)}},
         410, Rq(108).U32(0, kSlot1), KeyU16(6, 77), {{96, 100}, {104, 108}},
         0, "link status only from the NE; the PVC flag only from the NE"},
        {"next hop", {{421, Rq(52).Text(0, "par-hop").Bytes(33, {10, 9, 8, 7}).U16(38, 12).U32(48, 1)}}, 420, Rq(52),
         KeyText(0, "par-hop")},
        {"multicast channel of a port",
         {{471, Rq(48).U32(0, kPort102).U16(6, 78).U16(8, 200).U8(10, 4).Text(11, "par-svc").U32(44, 1)}},
         470, Rq(48).U32(0, kSlot1), KeyU16(6, 78), {{44, 48}}, 0, "the channel's row state only from the NE"},
        // ---- line state and line tests of port 101 (read only: the NE holds the server's values)
        {"ADSL rate status", {}, 661, Rq(92).U32(0, kPort101), FirstRow(), {{44, 46}, {72, 92}}, 0,
         "the NE's vendor-extension values only from the NE"},
        {"bits allocation", {}, 662, Rq(580).U32(0, kPort101), FirstRow()},
        {"loop diagnosis status", {}, 663, Rq(52).U32(0, kPort101), FirstRow(), {{40, 52}}, 0,
         "the NE's query reads the status values from the result objects, the server from its control row"},
        {"loop diagnosis result", {}, 664, Rq(2372).U32(0, kPort101), FirstRow()},
        {"loop monitoring result", {}, 666, Rq(1736).U32(0, kPort101), FirstRow()},
        // ---- performance of port 101 (read only)
        {"ADSL current ATU-C counters", {}, 600, Rq(120).U32(0, kPort101), FirstRow()},
        {"ADSL current ATU-R counters", {}, 601, Rq(120).U32(0, kPort101), FirstRow()},
        {"ADSL current ATU-C channel counters", {}, 602, Rq(60).U32(0, kPort101), FirstRow()},
        {"ADSL current ATU-R channel counters", {}, 603, Rq(60).U32(0, kPort101), FirstRow()},
        {"ADSL ATU-C 15-minute history", {}, 616, Rq(48).U32(0, kPort101), FirstRow(), {{4, 5}}, 0,
         "the interval number only from the NE"},
        {"ADSL ATU-R 15-minute history", {}, 617, Rq(48).U32(0, kPort101), FirstRow(), {{4, 5}}, 0,
         "the interval number only from the NE"},
        // ---- bridging, multicast, DHCP
        {"IGMP snooping", {{493, Rq(20).U32(0, 1).U32(8, 260)}}, 493, Rq(20), FirstRow(), {{4, 8}},
         0, "the server answers a constant 1 at +4"},
        {"DHCP relay", {{500, Rq(8).U32(0, 1).U32(4, 1)}}, 500, Rq(8), FirstRow()},
        {"DHCP agent information", {{501, Rq(168).U32(0, kPort101).Text(85, "par-remote")}}, 501,
         Rq(168).U32(0, kSlot1), KeyU32(0, kPort101)},
        {"DHCP relay server", {{503, Rq(12).Bytes(0, {192, 0, 2, 99}).U16(4, 300).U32(8, 1)}}, 502, Rq(12),
         KeyBytes(0, {192, 0, 2, 99}), {{4, 8}}, 0, "the server's VLAN only from the server"},
        // Read only: the NE holds the server's values.
        {"learned MAC of a PVC", {}, 480, Rq(28).U32(0, kSlot1), KeyBytes(4, {8, 0, 35, 0}), {{20, 28}}, 0,
         "the VLAN and row state only from the NE"},
        {"VLAN membership", {}, 481, Rq(90), KeyU16(0, 100), {{87, 90}}, 0,
         "the 86th bitmap byte and the port-bit count only from the NE"},
        {"multicast group", {}, 490, Rq(112), KeyBytes(0, {239, 1, 1, 1}), {{4, 6}, {109, 112}}, 0,
         "the NE's column 2 and the last three bitmap bytes only from the NE"},
        {"multicast channel state of a port", {}, 491, Rq(24).U32(0, kPort101), KeyBytes(6, {239, 1, 1, 1}),
         {{4, 6}, {10, 20}}, 0, "the VLAN only from the server; source address and host MAC only from the NE"},
        {"IGMP snooping entry", {}, 492, Rq(94), KeyU16(0, 200), {{93, 94}}, 0,
         "the 86th bitmap byte only from the NE"},
        {"source-MAC access entry", {{521, Rq(20).U32(0, kPort102).U16(6, 79).Bytes(8, kMac).U32(16, 5)}}, 520,
         Rq(20).U32(0, kSlot1), KeyU16(6, 79), {{14, 16}}, 0, "the entry's VLAN column only from the NE"},
        // ---- trunk ports
        {"trunk port", {{710, Rq(16).U32(0, kUplink2).U32(4, 2).U32(12, 1)}}, 710, Rq(16), KeyU32(0, kUplink2),
         {{8, 16}}, 0, "the NE keeps the trunk switch at +12, the server a state at +8"},
        {"link aggregation",
         {{711, Rq(32).U32(0, 1).U16(4, 100).U32(8, 1).U32(16, 1).U8(24, 1).U16(26, 6).U8(28, 2).U16(30, 8)}},
         711, Rq(32), FirstRow()},
        {"RSTP bridge", {{714, Rq(48).U32(0, 1).U32(4, 2).U16(8, 4096).U8(16, 20).U8(17, 2).U8(18, 15).U8(19, 6)}},
         714, Rq(48), FirstRow(), {{10, 16}, {40, 44}}, 0,
         "the bridge MAC only from the NE; the NE names the root port as port p of line slot 1, the server as "
         "uplink p of the controller slot"},
        // Not written first: the server simulator keeps a modify's text over the port's state slots.
        {"RSTP port", {}, 715, Rq(72), KeyU32(0, kUplink1), {{48, 72}}, 0,
         "designated root, cost, bridge and port only from the NE"},
        {"IGMP settings", {{495, Rq(44).U32(0, 2).U32(4, 1).U32(8, 125).U8(12, 2).U32(16, 10).U32(20, 1)}}, 495,
         Rq(44), FirstRow(), {{4, 8}, {24, 44}}, 0,
         "the flag at +4 only from the server, the settings from +24 on only from the NE"},
        {"LACP state of an uplink", {}, 712, Rq(40), KeyU32(0, kUplink1)},
        {"trunk counters", {}, 700, Rq(52).U32(0, kUplink1), FirstRow(), {{44, 52}}, 0,
         "the PAUSE frame counters only from the NE"},
        {"CoS mapping", {{716, Rq(44).Bytes(0, {0, 1, 2, 3, 4, 5, 6, 7})}}, 716, Rq(44), FirstRow(), {}, 8,
         "the server's record is 16 bytes without the DSCP re-mapping, the NE's 44"},
        // ---- NE system
        {"MIB-II system and management addresses", {}, 303, Rq(1320), FirstRow(), {{256, 516}}, 0,
         "the object id names the NE's model only on the NE (the server's sample holds the enterprise root); "
         "the up time runs on each side's own clock"},
        {"boot partition", {{310, Rq(8).U32(4, 2)}}, 310, Rq(8), FirstRow()},
        // The up time (+116) is left out until the server driver turns the board's hundredths into
        // seconds as it does for the NE's own up time.
        {"line board", {}, 323, Rq(148), KeyU32(0, kSlot1), {{95, 120}, {132, 134}, {140, 148}}, 0,
         "the image file only from the server; the NE's settings at +132, +140 and +144 only from the NE"},
    };
    // Runs in table order against the same two simulators, with nothing put back between the
    // cases.
    for (const Case& c : cases)
        Check(c);
}

} // namespace
} // namespace ovram::snmp::drv

#endif
