// The simulator as the program the README starts: a child process on a free
// port, driven over its control port, with a server driver logged on to it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "core/wire/NetDrvError.h"
#include "core/wire/layouts/LocationRecords.h"
#include "tests/comm/SimHarness.h"
#include "tests/support/TestWriteRoad.h"

#ifdef OVRAM_SERVER_SIM

using namespace ovram;
using namespace ovram::comm;

namespace {

// One command on the control port; the answer line without its newline.
std::string ControlLine(int port, const std::string& line)
{
    // A failed connect leaves the answer empty instead of reporting an error, which lets SetUp
    // poll with this function while the child is still starting.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        // MSG_NOSIGNAL is needed below because a peer that has gone must not end the test program
        // with SIGPIPE.
        const std::string out = line + "\n";
        (void)::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
        char c;
        while (::recv(fd, &c, 1, 0) == 1 && c != '\n')
            answer += c;
    }
    ::close(fd);
    return answer;
}

// SetUp starts the child, waits for its control port and initialises the driver, but does not
// connect. Each test does that through LogOn, so it can also check the reply to the log-on.
class ServerSimProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = test::FreeTcpPort();
        control = test::FreeTcpPort();
        std::vector<std::string> args{OVRAM_SERVER_SIM, "--port", std::to_string(port), "--control-port",
                                      std::to_string(control), "--data",
                                      test::SourcePath("tools/server_sim/network.dat")};
        // ExtraArgs is virtual and called from SetUp, not from the constructor, so a derived
        // fixture's override is the one that runs.
        for (const std::string& a : ExtraArgs())
            args.push_back(a);
        ASSERT_TRUE(sim.Start(args, tmp.File("sim.log")));
        // A started process is not yet a listening one. The poll ends when "status" is answered
        // with ok, and the simulator's log is printed if that does not happen in time.
        ASSERT_TRUE(test::WaitFor([&] { return ControlLine(control, "status").rfind("ok", 0) == 0; }))
            << test::ReadFile(tmp.File("sim.log"));
        drv.SetNotificationBind("127.0.0.1", uint16_t(test::FreeUdpPort()));
        drv.SetNotificationSink(&sink);
        drv.SetPingInterval(600000);
        EmsSession s;
        s.userName = "manager";
        s.digest = test::Digest10("manager1");
        drv.SetSession(s);
        ASSERT_EQ(0, drv.EmsInit(static_cast<int32_t>(test::kFunctionWaitMs), 0));
    }
    // GoogleTest calls this even when SetUp failed. The driver shuts down first, while its server
    // still runs.
    void TearDown() override
    {
        (void)drv.EmsShutdown();
        sim.Stop();
    }
    // What a fixture adds to the simulator's command line.
    virtual std::vector<std::string> ExtraArgs() const { return {}; }
    // Connects just when there is no connection, so it serves for the first log-on and again after
    // a fault has cut the link. A refusal by the server still returns 0; the caller sees it in the
    // type of the reply.
    int LogOn(EmsMsg** reply)
    {
        if (!drv.IsConnected()) {
            const uint8_t lo[4] = {127, 0, 0, 1};
            const int r = drv.EmsConnect(lo, uint16_t(port), "manager", "");
            if (r != 0)
                return r;
        }
        uint8_t one = 0;
        EmsMsg msg{};
        (void)BuildEmsMsg(&msg, kEmsModify, kTableLogon, 1, &one, 0);
        return drv.RequestEmsMsg(test::Pass(), &msg, reply, 0, -2, 0);
    }

    // Members are destroyed from the bottom up: drv goes before the sink it points to, and the
    // child before the directory that holds its log.
    test::TempDir tmp;
    test::ChildProcess sim;
    int port = 0;
    int control = 0;
    test::RecordingSink sink;
    CEmsNetDrv drv;
};

TEST_F(ServerSimProcess, ServesTheSampleNetworkAndSurvivesFaults)
{
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, LogOn(&reply));
    ASSERT_EQ(kTableLogon, reply->tableCode);
    EXPECT_STREQ("manager", EmsMsgRecordAt<UserDataRecord>(reply, 0)->name);
    drv.SetOnline(1);

    uint8_t zero = 0;
    EmsMsg q{};
    (void)BuildEmsMsg(&q, kEmsQuery, 10, 1, &zero, 0);
    ASSERT_EQ(0, drv.RequestEmsMsg(test::Pass(), &q, &reply, 0, -2, 0));
    EXPECT_EQ(3u, reply->recordCount);

    // A manager may read the accounts but not change them.
    UserDataRecord u{};
    std::strcpy(u.name, "x");
    EmsMsg add{};
    (void)BuildEmsMsg(&add, kEmsModify, 13, sizeof u, &u, 0);
    // To the driver a refusal is an answer like any other: the request returns 0, and the reply's
    // type says kEmsError.
    ASSERT_EQ(0, drv.RequestEmsMsg(test::Pass(), &add, &reply, 0, -2, 0));
    EXPECT_EQ(kEmsError, reply->type);

    // The fault spoils the next reply and is then spent: the log-on and the query further down
    // succeed without a command to clear it.
    ASSERT_EQ("ok", ControlLine(control, "fault size-large"));
    EXPECT_EQ(kNetDrvReceiveError, drv.RequestEmsMsg(test::Pass(), &q, &reply, 0, 3000, 0));
    EXPECT_TRUE(sim.Running()) << "the simulator outlives the faults it injects";
    ASSERT_EQ(0, LogOn(&reply));
    ASSERT_EQ(0, drv.RequestEmsMsg(test::Pass(), &q, &reply, 0, -2, 0));
    EXPECT_EQ(3u, reply->recordCount);

    ASSERT_EQ("ok", ControlLine(control, "notify-mail manager hi"));
    // The notification does not come as the reply to a request, so the test has to wait for it.
    EXPECT_TRUE(test::WaitFor([&] { return sink.Has(9, kEmsNotify); }));
    EXPECT_EQ("error unknown command", ControlLine(control, "bogus"));
}

class GeneratedServerSimProcess : public ServerSimProcess {
protected:
    std::vector<std::string> ExtraArgs() const override
    {
        return {"--generate-nes", "20", "--generate-locations", "4"};
    }
};

// The generated NEs and locations come after the data file's three of each,
// the NEs spread over the new locations in turn.
TEST_F(GeneratedServerSimProcess, ServesTheGeneratedNetworkBesideTheDataFile)
{
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, LogOn(&reply));
    drv.SetOnline(1);
    uint8_t zero = 0;
    EmsMsg q{};
    (void)BuildEmsMsg(&q, kEmsQuery, kTableLocations, 1, &zero, 0);
    ASSERT_EQ(0, drv.RequestEmsMsg(test::Pass(), &q, &reply, 0, -2, 0));
    ASSERT_EQ(7u, reply->recordCount);
    const auto* site = EmsMsgRecordAt<LocationWireRecord>(reply, 4);
    EXPECT_EQ(5u, site->locationId);
    EXPECT_EQ(4u, site->parentId) << "below the first generated location, the top of the new ones";

    (void)BuildEmsMsg(&q, kEmsQuery, kTableNeShortList, 1, &zero, 0);
    ASSERT_EQ(0, drv.RequestEmsMsg(test::Pass(), &q, &reply, 0, -2, 0));
    ASSERT_EQ(23u, reply->recordCount);
    std::set<std::string> names;
    for (uint32_t i = 3; i < reply->recordCount; ++i) {
        const auto* ne = EmsMsgRecordAt<NeShortRecord>(reply, i);
        EXPECT_EQ(i + 1, ne->neId);
        // The four new locations have the ids 4 to 7: record 3 goes to 4, record 6 to 7 and record
        // 7 to 4 again. The models alternate, 4 for odd records and 2 for even ones.
        EXPECT_EQ(4 + (i - 3) % 4, ne->locationId) << ne->name;
        EXPECT_EQ(i % 2 == 1 ? 4u : 2u, ne->model) << ne->name;
        names.insert(ne->name);
    }
    EXPECT_EQ(20u, names.size()) << "each generated NE has a name of its own";
    EXPECT_EQ("DSLAM-00001", *names.begin());
    EXPECT_EQ("DSLAM-00020", *names.rbegin());
}

TEST(ServerSimOptions, RefusesBadArgumentsAndMissingData)
{
    test::TempDir tmp;
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{"--port", "70000"}},
        {{"--data", tmp.File("missing.dat")}},
        {{"--bogus"}},
        {{"--generate-nes", "many"}},
        {{"--generate-nes", "100001"}},
        {{"--generate-locations", "-4"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{OVRAM_SERVER_SIM, "--control-port", "0"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // A free port is added unless the case is about the port, so that the case's own argument
        // stays the reason for the refusal.
        if (c.args[0] != "--port") {
            argv.push_back("--port");
            argv.push_back(std::to_string(test::FreeTcpPort()));
        }
        test::ChildProcess p;
        ASSERT_TRUE(p.Start(argv, tmp.File("out.log")));
        // A refusal shows as the child ending by itself; one that accepted its arguments would go
        // on running until the wait gives up.
        EXPECT_TRUE(test::WaitFor([&] { return !p.Running(); }, test::kFunctionWait)) << c.args[0];
    }
}

} // namespace

#endif
