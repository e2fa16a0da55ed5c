#pragma once
// The network of the profile and template tests: users of the three roles
// whose privilege strings differ on the profile functions, four NEs of
// which the last is out of service; and the client logged on to it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "comm/TypedRequest.h"
#include "core/wire/TableCodes.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tests/app/SimulatedPeers.h"
#include "tests/support/TestWriteRoad.h"
#include "tools/server_sim/SimServer.h"

namespace ovram::test {

inline constexpr std::uint32_t kNeA1 = 1;       // CO-A-DSLAM-1, Central office A
inline constexpr std::uint32_t kNeA2 = 2;       // CO-A-DSLAM-2, Central office A
inline constexpr std::uint32_t kNeB1 = 3;       // CO-B-DSLAM-1, Central office B
inline constexpr std::uint32_t kNeOffline = 4;  // CO-B-DSLAM-2, not in service

// Privilege letters by function: 12 line profiles, 13 PM thresholds,
// 24 alarm definitions, 29/41/42 multicast channel, IP traffic and
// multicast service profiles. The manager may change everything but line
// profiles, which it may only look at; the viewer may look at PM
// thresholds but not at line profiles.
inline std::string ProfileRights(char all, char line)
{
    std::string s(127, all);
    s[12] = line;
    return s;
}

inline std::string ProfileNetwork()
{
    return "privilege role=A rights=" + ProfileRights('a', 'a') + "\n" +
           "privilege role=B rights=" + ProfileRights('m', 'q') + "\n" +
           "privilege role=C rights=" + ProfileRights('q', '-') + "\n" + R"(
user name=admin password=admin role=A scope=0 fullname=Network Administrator
user name=manager password=manager1 role=B scope=0 fullname=Regional Manager
user name=viewer password=viewer1 role=C scope=0 fullname=Help Desk
location id=1 parent=0 name=North region
location id=2 parent=1 name=Central office A
location id=3 parent=1 name=Central office B
ne id=1 location=2 name=CO-A-DSLAM-1 ip=127.0.0.11 port=161 model=2 community=public
ne id=2 location=2 name=CO-A-DSLAM-2 ip=127.0.0.12 port=161 model=4 community=public
ne id=3 location=3 name=CO-B-DSLAM-1 ip=127.0.0.13 port=161 model=2 community=public
ne id=4 location=3 name=CO-B-DSLAM-2 ip=127.0.0.14 port=161 model=2 community=public
)";
}

// The client (tests/app/ClientFixture.h) logged on to the server simulator
// over ProfileNetwork, the NE out of service lost; message boxes no action
// waits for are read and answered (router.messages).
class ProfileClient : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        router.AcceptMessages();
        WriteFile(dir.File("profiles.dat"), ProfileNetwork());
        // The NE lost: its NE-level alarm carries the loss bit.
        serverAtStart = {"notify-alarm 4 1 1"};
    }

    // Logs on as the person would; the requests of the log-on are then
    // forgotten by the simulator.
    void LogIn(const char* user, const char* password)
    {
        LogInServerAs(user, password, dir.File("profiles.dat"));
        ASSERT_NE(server, nullptr);
        Pump(200);
        (void)server->Control("requests-clear");
    }

    // An NE's profiles of one kind replaced by `records` (emptied with
    // `deleteAll`, then made with `create`); the simulator then forgets
    // these requests.
    template <class Record>
    void ReplaceNeProfiles(std::uint32_t ne, TableCode deleteAll, TableCode create, const std::vector<Record>& records)
    {
        comm::CNetDrv& driver = *app->GetCommDriver();
        std::vector<std::uint8_t> replies;
        const std::uint8_t any = 0;
        ASSERT_EQ(comm::Modify(test::Pass(), driver, deleteAll, any, replies, {.neId = ne}), 0);
        if (!records.empty()) {
            ASSERT_EQ(comm::Create(test::Pass(), driver, create, records, replies, {.neId = ne}), 0);
        }
        (void)server->Control("requests-clear");
    }

    // What Save All as Templates sent to the template class `cid`: one clear,
    // then adds of these many records each, all with NE 0.
    void ExpectSavedInBatches(std::uint16_t cid, const std::vector<std::uint32_t>& batches)
    {
        const auto sent = RequestsOf(cid);
        ASSERT_EQ(sent.size(), batches.size() + 1);
        EXPECT_EQ(sent[0].fid, comm::kFidDeleteAll);
        for (std::size_t i = 0; i < batches.size(); ++i) {
            EXPECT_EQ(sent[i + 1].fid, comm::kFidCreate);
            EXPECT_EQ(sent[i + 1].records, batches[i]) << "batch " << i;
            EXPECT_EQ(sent[i + 1].neId, 0u);
        }
    }

    // The requests of one server class the simulator took since the log-on
    // (or the last clear).
    std::vector<sim::SimRequest> RequestsOf(std::uint16_t cid)
    {
        std::vector<sim::SimRequest> out;
        for (const sim::SimRequest& r : server->Requests())
            if (r.cid == cid)
                out.push_back(r);
        return out;
    }
};

} // namespace ovram::test
