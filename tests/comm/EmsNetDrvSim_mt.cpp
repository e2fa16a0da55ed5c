// The server driver over real loopback sockets against the server simulator.
#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comm/CommLog.h"
#include "comm/DataStoreBridge.h"
#include "core/EntityAlarmRecord.h"
#include "core/PathUtil.h"
#include "core/wire/TableCodes.h"
#include "core/wire/NetDrvError.h"
#include "tests/comm/SimHarness.h"
#include "tests/support/TestWriteRoad.h"

using namespace ovram;
using namespace ovram::comm;
using ovram::test::Digest10;
using ovram::test::SimHarness;

namespace {

std::vector<std::string> UserNames(const EmsMsg* reply)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < reply->recordCount; ++i)
        names.push_back(EmsMsgRecordAt<UserDataRecord>(reply, i)->name);
    return names;
}

class EmsNetDrvSim : public SimHarness {};

TEST_F(EmsNetDrvSim, LogsOnAndAnswersQueriesOfEachKind)
{
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, LogOn("admin", "admin", &reply));
    EXPECT_EQ(kEmsNotify, reply->type) << "a LOGON answer is pushed as type 3";
    EXPECT_EQ(kTableLogon, reply->tableCode);
    ASSERT_EQ(1u, reply->recordCount);
    EXPECT_STREQ("admin", EmsMsgRecordAt<UserDataRecord>(reply, 0)->name);
    EXPECT_STREQ("A", EmsMsgRecordAt<UserDataRecord>(reply, 0)->role);

    ASSERT_EQ(0, QueryUsers(&reply));
    EXPECT_EQ(kEmsReply, reply->type);
    EXPECT_EQ(10, reply->tableCode);
    EXPECT_EQ((std::vector<std::string>{"admin", "manager", "viewer"}), UserNames(reply));

    struct Case {
        uint16_t table;
        uint32_t recordSize;
    } queries[] = {{3, sizeof(ServerOptionsRecord)}, {4, 4}, {7, sizeof(ServerMonitorRecord)},
                   {15, sizeof(PrivilegeTableRecord)}, {18, sizeof(OnlineUserRecord)}, {40, 24}, {45, 72}};
    for (const Case& c : queries) {
        ASSERT_EQ(0, Request<uint8_t>(kEmsQuery, c.table, {0}, &reply)) << c.table;
        EXPECT_EQ(c.table, reply->tableCode);
        EXPECT_EQ(c.recordSize, reply->recordSize) << c.table;
    }
    ASSERT_EQ(0, Request<uint8_t>(kEmsQuery, 15, {0}, &reply));
    EXPECT_EQ('a', EmsMsgRecordAt<PrivilegeTableRecord>(reply, 0)->admin[0]);
    EXPECT_EQ('q', EmsMsgRecordAt<PrivilegeTableRecord>(reply, 0)->user[5]);

    // A create, a modify and a delete, each echoed and visible to the next query.
    UserDataRecord u{};
    std::strcpy(u.name, "dora");
    std::strcpy(u.digest, Digest10("pw").c_str());
    std::strcpy(u.role, "C");
    ASSERT_EQ(0, Request<UserDataRecord>(kEmsModify, 13, {u}, &reply));
    EXPECT_EQ(13, reply->tableCode);
    std::strcpy(u.fullName, "Dora D");
    ASSERT_EQ(0, Request<UserDataRecord>(kEmsModify, 10, {u}, &reply));
    EXPECT_STREQ("Dora D", EmsMsgRecordAt<UserDataRecord>(reply, 0)->fullName);
    ASSERT_EQ(0, QueryUsers(&reply));
    EXPECT_EQ(4u, reply->recordCount);
    ASSERT_EQ(0, Request<UserDataRecord>(kEmsModify, 14, {u}, &reply));
    EXPECT_EQ(14, reply->tableCode);
    ASSERT_EQ(0, QueryUsers(&reply));
    EXPECT_EQ(3u, reply->recordCount);
}

// A reset gives the next user of a logged-on connection the network the
// server started with: what was written, armed faults and the requests
// taken are gone, while the session goes on without logging on again.
TEST_F(EmsNetDrvSim, ResetRestoresTheStartingNetworkAndKeepsTheSession)
{
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, LogOn("admin", "admin", &reply));
    UserDataRecord u{};
    std::strcpy(u.name, "dora");
    std::strcpy(u.digest, Digest10("pw").c_str());
    std::strcpy(u.role, "C");
    ASSERT_EQ(0, Request<UserDataRecord>(kEmsModify, 13, {u}, &reply));
    ASSERT_EQ(0, QueryUsers(&reply));
    ASSERT_EQ(4u, reply->recordCount);
    ASSERT_EQ("ok", Control("fault error not now"));
    ASSERT_EQ("ok", Control("fault-ne 1 not now"));
    const std::string logonsBefore = std::to_string(StatusValue("logons"));

    ASSERT_EQ("ok", Control("reset"));
    EXPECT_EQ("ok", Control("requests")) << "the requests taken are forgotten";
    ASSERT_EQ(0, QueryUsers(&reply)) << "the armed fault is forgotten and the session goes on";
    EXPECT_EQ(kEmsReply, reply->type);
    EXPECT_EQ((std::vector<std::string>{"admin", "manager", "viewer"}), UserNames(reply));
    ASSERT_EQ(0, Request<uint8_t>(kEmsQuery, 10, {0}, &reply, -2, 0, 1));
    EXPECT_EQ(kEmsReply, reply->type) << "the armed fault of NE 1 is forgotten";
    EXPECT_EQ(logonsBefore, std::to_string(StatusValue("logons"))) << "no log-on again";
}

TEST_F(EmsNetDrvSim, WrongPasswordComesBackAsTheServersText)
{
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, LogOn("admin", "nope", &reply));
    EXPECT_EQ(kEmsError, reply->type);
    EXPECT_STREQ("invalid user name or password", static_cast<const char*>(EmsMsgRecords(reply)));
    EXPECT_FALSE(drv.IsOnline());

    // With a failure title the text is shown and the result is 32028.
    uint8_t one = 0;
    EmsMsg msg{};
    (void)BuildEmsMsg(&msg, kEmsModify, kTableLogon, 1, &one, 0);
    EXPECT_EQ(kNetDrvReplyError, drv.RequestEmsMsg(test::Pass(), &msg, &reply, 10123, -2, 0));
    ASSERT_EQ(1u, ui.Shown().size());
    EXPECT_NE(std::string::npos, ui.Shown()[0].find("invalid user name or password"));
}

// Every fault the simulator can inject ends the transaction with its code,
// and the driver stays usable after reconnecting.
TEST_F(EmsNetDrvSim, InjectedFaultsEndWithTheirResultCodes)
{
    struct Case {
        const char* fault;
        int32_t timeout;
        int expect;
        bool dropsConnection;
        int alsoAccepted = -1;
    } cases[] = {
        {"size-zero", 3000, kNetDrvReceiveError, true},
        {"size-small", 3000, kNetDrvReceiveError, true},
        {"size-large", 3000, kNetDrvReceiveError, true},
        {"seq-first", 3000, kNetDrvReceiveError, true},
        {"seq-mismatch", 3000, kNetDrvReceiveError, true},
        {"seq-order", 3000, kNetDrvReceiveError, true},
        {"count-overrun", 3000, kNetDrvReceiveError, true},
        {"close-mid", 5000, kNetDrvReceiveFailed, true},
        // The worker stops waiting for the rest at the deadline and drops the
        // connection; the requester may see its own time-out first.
        {"stall-mid", 1500, kNetDrvReceiveFailed, true, kNetDrvTimeout},
        {"no-reply", 800, kNetDrvTimeout, false},
        {"late 1500", 800, kNetDrvTimeout, false},
    };
    // Offline, so that the keep-alive thread does not reconnect behind the
    // test's back; the test logs on again itself.
    ASSERT_EQ(0, LogOn());
    drv.SetOnline(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ("ok", Control(std::string("fault ") + c.fault));
        EmsMsg* reply = nullptr;
        const int r = QueryUsers(&reply, c.timeout);
        EXPECT_TRUE(r == c.expect || r == c.alsoAccepted) << r;
        if (c.dropsConnection)
            EXPECT_TRUE(test::WaitFor([&] { return drv.IsConnected() == 0; }, test::kFunctionWait));
        else
            EXPECT_TRUE(drv.IsConnected());
        if (!drv.IsConnected()) {
            ASSERT_EQ(0, LogOn());
            drv.SetOnline(0);
        }
        // The next transaction gets its own answer, whatever came late.
        ASSERT_EQ(0, QueryUsers(&reply, static_cast<int>(test::kFunctionWaitMs)));
        EXPECT_EQ(3u, reply->recordCount);
    }
}

TEST_F(EmsNetDrvSim, LateReplyIsHandedToTheDispatcherAndTheNextRequestGetsItsOwn)
{
    ASSERT_EQ(0, LogOn());
    ASSERT_EQ("ok", Control("fault late 1200"));
    EmsMsg* reply = nullptr;
    EXPECT_EQ(kNetDrvTimeout, QueryUsers(&reply, 700));
    const std::size_t before = sink.Seen().size();
    ASSERT_EQ(0, Request<uint8_t>(kEmsQuery, 15, {0}, &reply, 5000));
    EXPECT_EQ(15, reply->tableCode);
    bool lateSeen = false;
    const auto seen = sink.Seen();
    for (std::size_t i = before; i < seen.size(); ++i)
        lateSeen = lateSeen || seen[i].tableCode == 10;
    EXPECT_TRUE(lateSeen) << "the late users reply reaches the dispatcher";
}

// A reply reaches the data store only as the answer of a request this
// connection sent, of that request's class and table. A proxy hands the NE
// list's query back as a deletion of those NEs, late while the next request
// waits, or sends a copy ahead of the real answer under an invoke id never
// used: neither is applied, each is noted in the communication log, and the
// waiting request gets its own answer.
TEST_F(EmsNetDrvSim, AReplyToNoRequestOfOursOrNotItsRequestsAnswerIsDroppedAndNoted)
{
    test::TempDir work;
    SetWorkingDirectory(work.Path());
    test::WriteFile(work.File("Ovram.ini"), "[PDULOG]\nNETDRVCOMMTOFILE=1\n");
    struct Restore {
        ~Restore() { SetWorkingDirectory(""); }
    } restore;
    ASSERT_EQ(0, LogOn());
    const struct Case {
        const char* name;
        const char* fault;
        int32_t neQueryTimeout;  // the NE query gives up before a late answer
        int neQueryResult;
        std::uint16_t neverSeen; // what the forged answer decodes as
        std::size_t nesSeen;     // answers of the NE list the dispatcher got
        const char* logNote;
    } cases[] = {
        {"answered late as a delete", "fault late-as 1200 6", 400, kNetDrvTimeout, kTableNeDelete, 0, "dropped"},
        {"a delete ahead under a foreign id", "fault ahead 999999 6", -2, 0, kTableNeDelete, 1, "IvkID = 999999"},
        {"its own answer ahead under a foreign id", "fault ahead 999999 3", -2, 0, 0, 1, "IvkID = 999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(work.File("NetDrvComm.log").c_str());
        ASSERT_EQ("ok", Control(c.fault));
        const std::size_t before = sink.Seen().size();
        EmsMsg* reply = nullptr;
        const int32_t timeout = c.neQueryTimeout < 0 ? static_cast<int32_t>(test::kFunctionWaitMs) : c.neQueryTimeout;
        EXPECT_EQ(c.neQueryResult, Request<uint8_t>(kEmsQuery, kTableNes, {0}, &reply, timeout, 0, 1));
        // The session answers in order: once the users' answer is here, so
        // is whatever the proxy sent before it.
        ASSERT_EQ(0, QueryUsers(&reply, static_cast<int32_t>(test::kFunctionWaitMs)));
        EXPECT_EQ(kTableUsers, reply->tableCode);
        EXPECT_EQ(3u, reply->recordCount);
        const std::vector<test::SeenMsg> seen = sink.Seen();
        std::size_t nes = 0;
        for (std::size_t i = before; i < seen.size(); ++i) {
            if (c.neverSeen != 0) {
                EXPECT_NE(c.neverSeen, seen[i].tableCode) << "the forged answer reached the data store";
            }
            nes += seen[i].tableCode == kTableNes ? 1 : 0;
        }
        EXPECT_EQ(c.nesSeen, nes);
        const std::string log = test::ReadFile(work.File("NetDrvComm.log"));
        EXPECT_NE(std::string::npos, log.find(c.logNote)) << log;
    }
}

// The reply to an abandoned request is already waiting when the next
// transaction starts: it is handed on before the request goes out and never
// taken for the new request's reply.
TEST_F(EmsNetDrvSim, AReplyWaitingFromAnAbandonedRequestIsHandedOnBeforeTheNextRequest)
{
    ASSERT_EQ(0, LogOn());
    ASSERT_EQ("ok", Control("fault late 500"));
    // Counted from before the abandoned request: the driver's idle drain of
    // the socket may hand the late reply on while the test sleeps.
    const std::size_t before = sink.Seen().size();
    EmsMsg* reply = nullptr;
    EXPECT_EQ(kNetDrvTimeout, QueryUsers(&reply, 200));
    // Long past the late reply's moment: it lies on the socket (on a loaded
    // machine it may come later, into the wait for the next reply, which
    // hands it on the same way).
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_EQ(0, Request<uint8_t>(kEmsQuery, 15, {0}, &reply, static_cast<int>(test::kFunctionWaitMs)));
    EXPECT_EQ(15, reply->tableCode);
    const auto seen = sink.Seen();
    std::size_t late = seen.size(), own = seen.size();
    for (std::size_t i = before; i < seen.size(); ++i) {
        if (seen[i].tableCode == 10 && late == seen.size())
            late = i;
        if (seen[i].tableCode == 15 && own == seen.size())
            own = i;
    }
    ASSERT_LT(late, seen.size()) << "the late users reply reaches the dispatcher";
    EXPECT_LT(late, own) << "the late reply is handed on before the request's own";
}

TEST_F(EmsNetDrvSim, ErrorReplyIsReturnedAsTextOrShownUnderATitle)
{
    ASSERT_EQ(0, LogOn());
    ASSERT_EQ("ok", Control("fault error table is locked"));
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, QueryUsers(&reply));
    EXPECT_EQ(kEmsError, reply->type);
    EXPECT_EQ(0, reply->tableCode);
    EXPECT_STREQ("table is locked", static_cast<const char*>(EmsMsgRecords(reply)));
    ASSERT_EQ("ok", Control("fault error no"));
    EXPECT_EQ(kNetDrvReplyError, Request<uint8_t>(kEmsQuery, 10, {0}, &reply, -2, 10123));
}

TEST_F(EmsNetDrvSim, HeaderSplitByAPauseIsCompletedByTheNextReceive)
{
    ASSERT_EQ(0, LogOn());
    ASSERT_EQ("ok", Control("fault split-header 1300"));
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, QueryUsers(&reply, 5000));
    EXPECT_EQ((std::vector<std::string>{"admin", "manager", "viewer"}), UserNames(reply));
}

TEST_F(EmsNetDrvSim, MultiPacketAndLargeAnswersAreJoined)
{
    ASSERT_EQ(0, LogOn());
    ASSERT_EQ("ok", Control("packets 3"));
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, QueryUsers(&reply));
    EXPECT_EQ((std::vector<std::string>{"admin", "manager", "viewer"}), UserNames(reply));

    // 2,600 users: a 733,270-byte answer, sent as packets by the server.
    ASSERT_EQ("ok", Control("users 2597"));
    ASSERT_EQ(0, QueryUsers(&reply, 10000));
    EXPECT_EQ(2600u, reply->recordCount);
    EXPECT_EQ(2600u, reply->totalCount);
    EXPECT_STREQ("viewer", EmsMsgRecordAt<UserDataRecord>(reply, 2)->name);

    // The same answer as one PDU above 600,000 bytes: its second piece comes
    // behind 4 extra bytes, which must not end up in the records.
    ASSERT_EQ("ok", Control("packets 1"));
    ASSERT_EQ(0, QueryUsers(&reply, 10000));
    ASSERT_EQ(2600u, reply->recordCount);
    for (uint32_t i = 3; i < 2600; ++i) {
        const UserDataRecord* u = EmsMsgRecordAt<UserDataRecord>(reply, i);
        ASSERT_EQ('u', u->name[0]) << i;
        ASSERT_EQ(std::string(60, 'c'), u->comment) << i;
    }
}

TEST_F(EmsNetDrvSim, NotificationsComeOnlyFromTheServersAddress)
{
    ASSERT_EQ(0, LogOn());
    ASSERT_NE(0, drv.GetUdpPort());
    ASSERT_EQ("ok", Control("notify-foreign * forged"));
    ASSERT_EQ("ok", Control("notify-mail * hello all"));
    // The forged datagram reached the socket before the server's own: it
    // was taken (and turned away) before the mail was seen.
    ASSERT_TRUE(test::WaitFor([&] { return sink.Has(9, kEmsNotify); }));
    int mails = 0;
    for (const auto& s : sink.Seen())
        if (s.tableCode == 9) {
            ++mails;
            const auto* m = reinterpret_cast<const MailRecord*>(s.records.data());
            EXPECT_STREQ("hello all", m->text);
            EXPECT_STREQ("server", m->sender);
        }
    EXPECT_EQ(1, mails) << "the datagram from 127.0.0.2 is dropped";
}

// The keep-alive thread hands on what it drains from the connection after it
// has freed the driver; a transaction may then start and write its reply into
// the area the drained message was received in. The dispatcher still gets the
// drained message whole.
TEST_F(EmsNetDrvSim, AMessageDrainedWhileIdleIsHandedOnWholeWhileTheNextTransactionRuns)
{
    ASSERT_EQ(0, LogOn());
    std::mutex gate;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;
    sink.beforeRead = [&](const EmsMsg& m) {
        if (m.tableCode != kTableUsers)
            return;
        std::unique_lock<std::mutex> lock(gate);
        holding = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
    };
    // The users reply comes after its request gave up, with no transaction
    // running: the keep-alive thread's drain takes it.
    ASSERT_EQ("ok", Control("fault late 300"));
    EmsMsg* reply = nullptr;
    EXPECT_EQ(kNetDrvTimeout, QueryUsers(&reply, 100));
    {
        std::unique_lock<std::mutex> lock(gate);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return holding; }));
    }
    const int asked = Request<uint8_t>(kEmsQuery, 15, {0}, &reply, static_cast<int>(test::kFunctionWaitMs));
    {
        std::lock_guard<std::mutex> lock(gate);
        released = true;
    }
    changed.notify_all();
    ASSERT_EQ(0, asked);
    EXPECT_EQ(15, reply->tableCode);
    EXPECT_TRUE(test::WaitFor([&] { return sink.Has(kTableUsers, kEmsReply); }))
        << "the drained users reply reaches the dispatcher as it came";
    sink.beforeRead = nullptr;
}

TEST_F(EmsNetDrvSim, DatagramsWaitForALongTransactionInsteadOfBeingDropped)
{
    ASSERT_EQ(0, LogOn("admin", "admin", nullptr, 800));
    ASSERT_EQ(0, drv.MutexLock(1000));
    ASSERT_EQ("ok", Control("notify-mail * while busy"));
    // Longer than the driver's whole default time-out.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_FALSE(sink.Has(9, kEmsNotify));
    ASSERT_EQ(0, drv.MutexUnlock());
    EXPECT_TRUE(test::WaitFor([&] { return sink.Has(9, kEmsNotify); }, test::kFunctionWait));
}

TEST_F(EmsNetDrvSim, KeepAliveRunsBothWays)
{
    drv.SetPingInterval(300);
    // The dispatcher answers the server's keep-alive with a table-5 request,
    // on a thread of its own; the test ends once every answer has ended.
    struct Answers {
        std::mutex m;
        bool closed = false;
        std::vector<std::thread> threads;
    };
    const auto answers = std::make_shared<Answers>();
    sink.onMessage = [this, answers](const test::SeenMsg& m) {
        if (m.tableCode != kTablePingAnswer)
            return;
        std::lock_guard<std::mutex> lock(answers->m);
        if (answers->closed)
            return;
        answers->threads.emplace_back([this] {
            uint8_t one = 0;
            EmsMsg answer{};
            (void)BuildEmsMsg(&answer, kEmsModify, kTablePingAnswer, 1, &one, 0);
            (void)drv.SendEmsMsg(test::Pass(), &answer, -2);
        });
    };
    ASSERT_EQ(0, LogOn());
    EXPECT_TRUE(test::WaitFor([&] { return StatusValue("pings") >= 2; }, test::kFunctionWait));
    ASSERT_EQ("ok", Control("ping"));
    EXPECT_TRUE(test::WaitFor([&] { return sink.Has(kTablePingAnswer, kEmsReply); }, test::kFunctionWait));
    EXPECT_TRUE(test::WaitFor([&] { return StatusValue("ping-answers") >= 1; }, test::kFunctionWait));
    {
        std::lock_guard<std::mutex> lock(sink.m);
        sink.onMessage = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(answers->m);
        answers->closed = true;
    }
    for (std::thread& t : answers->threads)
        t.join();
}

// The server's keep-alive is answered while the session is logged on; an
// answer still owed when the session's own log-off has gone out is refused
// by the driver, whoever asks for it, until the session logs on again.
TEST_F(EmsNetDrvSim, NoKeepAliveAnswerGoesOutAfterTheSessionsLogOff)
{
    ASSERT_EQ(0, LogOn());
    const auto answer = [this] {
        uint8_t one = 0;
        EmsMsg msg{};
        (void)BuildEmsMsg(&msg, kEmsModify, kTablePingAnswer, 1, &one, 0);
        return drv.SendEmsMsg(test::Pass(), &msg, -2);
    };
    // Owed before the log-off: answered.
    ASSERT_EQ("ok", Control("ping"));
    ASSERT_TRUE(test::WaitFor([&] { return sink.Has(kTablePingAnswer, kEmsReply); }));
    EXPECT_EQ(0, answer());
    ASSERT_TRUE(test::WaitFor([&] { return StatusValue("ping-answers") >= 1; }));
    // Owed again, and the log-off goes out first.
    ASSERT_EQ("ok", Control("ping"));
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, Request<uint8_t>(kEmsModify, kTableLogoff, {0}, &reply));
    ASSERT_EQ(1u, StatusValue("logoffs"));
    EXPECT_EQ(kNetDrvLoginFailed, answer());
    // A new log-on on the same connection is answered again. The answers'
    // count is read after a request the server took after the answer.
    ASSERT_EQ(0, LogOn());
    ASSERT_EQ("ok", Control("ping"));
    EXPECT_EQ(0, answer());
    ASSERT_EQ(0, QueryUsers(&reply, static_cast<int32_t>(test::kFunctionWaitMs)));
    EXPECT_EQ(2u, StatusValue("ping-answers"));
    EXPECT_EQ(0u, StatusValue("stray-answers")) << "an answer followed the log-off";
}

// The descriptors a program started now would hold, as `ls -l` shows them.
std::string DescriptorsOfAStartedProgram()
{
    std::string text;
    FILE* out = ::popen("exec ls -l /proc/self/fd", "r");
    if (out == nullptr)
        return text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;)
        text.append(buf, n);
    (void)::pclose(out);
    return text;
}

TEST_F(EmsNetDrvSim, AProgramStartedDuringTheSessionHoldsNoneOfItsSockets)
{
    // A telnet or help window started from the client and left open would
    // otherwise keep the session's connection and notification port after
    // the client closed them.
    ASSERT_EQ(0, LogOn());
    const std::string fds = DescriptorsOfAStartedProgram();
    ASSERT_NE(fds.find("/proc/"), std::string::npos) << fds;
    EXPECT_EQ(fds.find("socket:"), std::string::npos) << fds;
}

TEST_F(EmsNetDrvSim, ReLogsOnAfterTheServerDropsTheConnection)
{
    ASSERT_EQ(0, LogOn());
    ASSERT_EQ(1u, StatusValue("logons"));
    ASSERT_EQ("ok", Control("drop"));
    // The keep-alive thread notices the close, reconnects (at most every 5 s)
    // and logs on again with the subscription.
    ASSERT_TRUE(test::WaitFor([&] { return StatusValue("logons") >= 2; }, std::chrono::seconds(20)));
    ASSERT_TRUE(test::WaitFor([&] { return drv.IsConnected() != 0; }));
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, QueryUsers(&reply, 5000));
    EXPECT_EQ(3u, reply->recordCount);
}

TEST_F(EmsNetDrvSim, AReconnectionForAConnectionAlreadyReplacedLeavesTheNewOneAlone)
{
    ASSERT_EQ(0, LogOn());
    // The keep-alive thread saw this connection fail...
    const uint64_t failed = drv.ConnectionGeneration();
    ASSERT_EQ("ok", Control("drop"));
    // ...and a query's own reconnection logged on again first.
    EmsMsg* reply = nullptr;
    ASSERT_TRUE(test::WaitFor([&] { return QueryUsers(&reply, 2000) == 0; }, std::chrono::seconds(30)));
    ASSERT_NE(failed, drv.ConnectionGeneration());
    const unsigned connections = StatusValue("connections"), logons = StatusValue("logons");
    EXPECT_EQ(0, drv.ReconnectFrom(failed));
    EXPECT_EQ(connections, StatusValue("connections")) << "the fresh connection is kept";
    EXPECT_EQ(logons, StatusValue("logons"));
    EXPECT_EQ(0u, StatusValue("relogons"));
    ASSERT_EQ(0, QueryUsers(&reply));
}

TEST_F(EmsNetDrvSim, RepeatedDropsWhileThreadsQueryGiveOneLogOnPerConnection)
{
    drv.SetPingInterval(100);
    ASSERT_EQ(0, LogOn());
    std::atomic<bool> stop{false};
    std::vector<std::thread> queries;
    for (int t = 0; t < 3; ++t)
        queries.emplace_back([&] {
            while (!stop) {
                EmsMsg* reply = nullptr;
                (void)QueryUsers(&reply, 2000);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    constexpr unsigned kDrops = 4;
    for (unsigned i = 1; i <= kDrops; ++i) {
        ASSERT_EQ("ok", Control("drop"));
        ASSERT_TRUE(test::WaitFor([&] { return StatusValue("logons") >= i + 1 && drv.IsConnected() != 0; },
                                  test::kFunctionWait))
            << "drop " << i;
    }
    // Whatever reconnection was still deciding has decided.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stop = true;
    for (std::thread& t : queries)
        t.join();
    EXPECT_EQ(StatusValue("connections"), kDrops + 1) << "a reconnection dropped a connection just logged on";
    EXPECT_EQ(StatusValue("logons"), StatusValue("connections"));
    EXPECT_EQ(0u, StatusValue("relogons"));
}

TEST_F(EmsNetDrvSim, OversizedRequestIsRefusedNotCut)
{
    ASSERT_EQ(0, LogOn());
    std::vector<std::array<uint8_t, 300000>> big(3);
    EmsMsg msg{};
    (void)InitEmsMsg(&msg, kEmsModify, 10, 300000, big.data(), 0);
    msg.recordCount = 3;
    EmsMsg* reply = nullptr;
    EXPECT_EQ(kNetDrvSendFailed, drv.RequestEmsMsg(test::Pass(), &msg, &reply, 0, -2, 0));
    EXPECT_EQ(3u, msg.recordCount) << "the caller's request is left as it was";
    ASSERT_EQ(0, QueryUsers(&reply));
}

TEST_F(EmsNetDrvSim, ChangesAreFollowedByAnOperationLogRecord)
{
    ASSERT_EQ(0, LogOn());
    ASSERT_TRUE(test::WaitFor([&] { return StatusValue("userlogs") >= 1; }));
    EXPECT_EQ("ok admin|user|logon||", Control("last-userlog"));

    UserDataRecord u{};
    std::strcpy(u.name, "ed\x1b\x07win");   // control characters typed into a name
    std::strcpy(u.digest, Digest10("pw").c_str());
    std::strcpy(u.role, "C");
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, Request<UserDataRecord>(kEmsModify, 13, {u}, &reply));
    ASSERT_TRUE(test::WaitFor([&] { return StatusValue("userlogs") >= 2; }));
    EXPECT_EQ("ok admin|user account|create|edwin|", Control("last-userlog"));

    // Neither a query nor a change with the log turned off is logged.
    ASSERT_EQ(0, QueryUsers(&reply));
    drv.SetOperationLog(false);
    ASSERT_EQ(0, Request<UserDataRecord>(kEmsModify, 14, {u}, &reply));

    drv.SetOperationLog(true);
    uint8_t one = 0;
    ASSERT_EQ(0, Request<uint8_t>(kEmsModify, kTableLogoff, {one}, &reply));
    ASSERT_TRUE(test::WaitFor([&] { return StatusValue("userlogs") >= 3; }));
    EXPECT_EQ("ok admin|user|logoff||", Control("last-userlog"))
        << "the log-off is recorded before the server ends the session";
    // The server takes a connection's records in the order they were sent,
    // the log-off's before the log-off itself, whose answer is in: a record
    // of the query or of the unlogged change would have been counted.
    EXPECT_EQ(3u, StatusValue("userlogs")) << "a query or a change with the log off was logged";
}

TEST_F(EmsNetDrvSim, PduLogShowsNoPasswordDigestWhileTheServerGetsIt)
{
    ASSERT_EQ(0, LogOn());
    UserDataRecord u{};
    std::strcpy(u.name, "fay");
    std::strcpy(u.digest, Digest10("secret").c_str());
    std::strcpy(u.role, "C");
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, Request<UserDataRecord>(kEmsModify, 13, {u}, &reply));
    bool sawCreate = false, sawLogon = false;
    for (const auto& [dir, pdu] : pduLog.Pdus()) {
        CEmsPdu v;
        ASSERT_EQ(0, v.Attach(pdu.data(), uint32_t(pdu.size())));
        if (v.Cid() != kCidAccount || v.RecordCount() == 0)
            continue;
        sawCreate = sawCreate || v.Fid() == kFidCreate;
        sawLogon = sawLogon || v.Fid() == kFidLogon;
        for (uint32_t i = 0; i < v.RecordCount(); ++i)
            for (int k = 0; k < 11; ++k)
                ASSERT_EQ(0, v.GetRecord(i)[17 + k]) << "digest slot shown in the PDU log";
    }
    EXPECT_TRUE(sawCreate);
    EXPECT_TRUE(sawLogon);
    // The server did get the digest: the new user can log on with it.
    (void)drv.EmsShutdown();
    ASSERT_EQ(0, LogOn("fay", "secret", &reply));
    EXPECT_EQ(kEmsNotify, reply->type);
}

TEST_F(EmsNetDrvSim, LogOnWithoutANotificationPortFails)
{
    // An address that is not local: the listener cannot bind any port.
    drv.SetNotificationBind("192.0.2.1", 65500);
    EmsMsg* reply = nullptr;
    EXPECT_EQ(kNetDrvParseFailed, LogOn("admin", "admin", &reply));
    EXPECT_EQ(0, StatusValue("logons"));
}

TEST(NetDrvPlain, UninitialisedDriverRefusesEveryRequest)
{
    CNetDrv plain;
    EmsMsg msg{};
    EmsMsg* reply = nullptr;
    uint8_t one = 0;
    (void)BuildEmsMsg(&msg, kEmsQuery, 10, 1, &one, 0);
    EXPECT_EQ(kNetDrvNotInitialized, plain.RequestEmsMsg(test::Pass(), &msg, &reply, 0, -2, 0));
    EXPECT_EQ(kNetDrvBadParameter, plain.RequestEmsMsg(test::Pass(), nullptr, &reply, 0, -2, 0));
    EXPECT_EQ(kNetDrvNotInitialized, plain.SendEmsMsg(test::Pass(), &msg, -2));
    EXPECT_EQ(kNetDrvNotInitialized, plain.EmsDisconnect());
    const uint8_t zero[4] = {};
    EXPECT_EQ(kNetDrvBadParameter, plain.EmsConnect(zero, 19460, "", ""));
}

TEST(NetDrvPlain, InitialisedButUnconnectedDriver)
{
    CEmsNetDrv d;
    d.SetNotificationBind("127.0.0.1", uint16_t(test::FreeUdpPort()));
    ASSERT_EQ(0, d.EmsInit(1000, 0));
    EmsMsg msg{};
    EmsMsg* reply = nullptr;
    uint8_t one = 0;
    (void)BuildEmsMsg(&msg, kEmsQuery, 10, 1, &one, 0);
    EXPECT_EQ(kNetDrvNotConnected, d.RequestEmsMsg(test::Pass(), &msg, &reply, 0, -2, 0));
    EXPECT_EQ(kNetDrvNotConnected, d.EmsDisconnect());
    EXPECT_EQ(kNetDrvReconnectTooFrequent, d.EmsReconnect()) << "within 5 s of construction";
    EXPECT_EQ(0, d.MutexLock(100));
    EXPECT_EQ(kNetDrvMutexLockedTwice, d.MutexLock(100));
    EXPECT_EQ(0, d.MutexUnlock());
    EXPECT_EQ(kNetDrvMutexNotLocked, d.MutexUnlock());
    // A refused connection passes the system's error number through.
    const uint8_t lo[4] = {127, 0, 0, 1};
    const int r = d.EmsConnect(lo, uint16_t(test::FreeTcpPort()), "", "");
    EXPECT_EQ(ECONNREFUSED, r);
    EXPECT_FALSE(d.IsConnected());
    EXPECT_EQ(0, d.EmsShutdown());
}

TEST(NetDrvPlain, InvokeIdsWrapFromTheirLimitTo101)
{
    CEmsNetDrv d;
    uint32_t last = 0;
    EXPECT_EQ(101u, d.NextInvokeId()) << "the first id after construction";
    while (last != 999999)
        last = d.NextInvokeId();
    EXPECT_EQ(101u, d.NextInvokeId()) << "999,999 is followed by 101";
    EXPECT_EQ(102u, d.NextInvokeId());
}

TEST(NetDrvPlain, LateRepliesFromBeforeTheWrapAreNotNewer)
{
    struct Case {
        uint32_t received, awaited;
        bool newer;
    } cases[] = {
        {500, 400, true},       {400, 500, false},   {500, 500, false},
        {999998, 101, false},   // late reply from before the wrap
        {101, 999998, true},    // the awaited one is just before the wrap
        {0, 500, false},        {999999, 999998, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.newer, IsNewerInvokeId(c.received, c.awaited)) << c.received << " vs " << c.awaited;
}

} // namespace

namespace {

// The whole path into the data store: a UDP notification and a TCP reply
// reach the real dispatcher through the bridge.
TEST_F(EmsNetDrvSim, NotificationsAndRepliesReachTheDataStore)
{
    CDataStore store;
    CDataStoreBridge bridge(store);
    drv.SetNotificationSink(&bridge);
    drv.SetDirectory(&bridge);
    ASSERT_EQ(0, LogOn());
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, QueryUsers(&reply));
    ASSERT_EQ(1, store.LockData(5000));
    EXPECT_NE(nullptr, store.FindUser("manager"));
    EXPECT_EQ(nullptr, store.FindUser("gus"));
    store.UnlockData();
    ASSERT_EQ("ok", Control("notify-account gus"));
    EXPECT_TRUE(test::WaitFor([&] {
        if (store.LockData(100) != 1)
            return false;
        const bool found = store.FindUser("gus") != nullptr;
        store.UnlockData();
        return found;
    }));
    // The driver's threads end before the store they use goes away.
    (void)drv.EmsShutdown();
}

} // namespace

namespace {

// A wait dialog that presses Stop after a while.
class StoppingUi : public test::RecordingUi {
public:
    void RunWaitDialog(CNetDrv& driver) override
    {
        ++shownDialogs;
        const auto start = std::chrono::steady_clock::now();
        while (!driver.IsRequestDone()) {
            if (stopAfter.count() >= 0 && std::chrono::steady_clock::now() - start >= stopAfter)
                driver.CancelCurrent();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::atomic<int> shownDialogs{0};
    std::chrono::milliseconds stopAfter{-1};
};

TEST_F(EmsNetDrvSim, ProgressRunsUnderTheWaitDialogAndStopCancelsSilently)
{
    StoppingUi stopping;
    drv.SetUi(&stopping);
    ASSERT_EQ(0, LogOn());
    uint8_t zero = 0;
    EmsMsg q{};
    (void)BuildEmsMsg(&q, kEmsQuery, 10, 1, &zero, 0);
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, drv.RequestEmsMsg(test::Pass(), &q, &reply, 10123, -2, 1));
    EXPECT_EQ(3u, reply->recordCount);
    EXPECT_EQ(1, stopping.shownDialogs.load());

    ASSERT_EQ("ok", Control("fault no-reply"));
    stopping.stopAfter = std::chrono::milliseconds(400);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(kNetDrvCancelled, drv.RequestEmsMsg(test::Pass(), &q, &reply, 10123, 10000, 1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(stopping.Shown().empty()) << "a cancelled request shows no failure box";
    drv.SetUi(&ui);
}

} // namespace

namespace {

int UdpSocketOn(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void SendTo(int fd, uint16_t port, const std::vector<uint8_t>& bytes)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

std::vector<uint8_t> MailPdu(const char* text)
{
    CEmsPdu p;
    EXPECT_EQ(0, p.Build(32, kFidSend, 0, 0, 1, 1, 1038));
    std::memcpy(p.GetRecord(0) + 11, text, std::strlen(text));
    return std::vector<uint8_t>(p.Buffer(), p.Buffer() + p.Size());
}

// Datagrams from the server's own address (127.0.0.1 here) that are not one
// whole PDU, or that the decoder does not know, never reach the dispatcher.
TEST_F(EmsNetDrvSim, MalformedDatagramsAreIgnored)
{
    ASSERT_EQ(0, LogOn());
    const uint16_t port = drv.GetUdpPort();
    ASSERT_NE(0, port);
    const int fd = UdpSocketOn(0);
    ASSERT_GE(fd, 0);

    std::vector<uint8_t> tooShort = MailPdu("x");
    tooShort.resize(69);
    std::vector<uint8_t> wrongLength = MailPdu("wrong length");
    wrongLength[0] ^= 1;
    std::vector<uint8_t> unknownClass(70, 0);
    CEmsPdu unknown;
    ASSERT_EQ(0, unknown.Build(43, 3, 0, 0, 0, 0, 0));
    std::memcpy(unknownClass.data(), unknown.Buffer(), 70);
    std::vector<uint8_t> tooLong(1700, 0);
    const uint32_t word = 1700 - 4;
    std::memcpy(tooLong.data(), &word, 4);

    const std::size_t logged = pduLog.Pdus().size();
    const uint64_t refused = drv.DatagramsRefused();
    const uint64_t undecoded = drv.NotificationsUndecoded();
    for (const auto& d : {tooShort, wrongLength, unknownClass, tooLong})
        SendTo(fd, port, d);
    SendTo(fd, port, MailPdu("the good one"));
    // The datagrams are taken in the order they came: once the good one is
    // seen, every bad one before it has been read, counted and logged.
    ASSERT_TRUE(test::WaitFor([&] { return sink.Has(9, kEmsNotify); }));
    int mails = 0;
    for (const auto& s : sink.Seen()) {
        EXPECT_NE(0, s.tableCode);
        if (s.tableCode == 9) {
            ++mails;
            EXPECT_STREQ("the good one", reinterpret_cast<const MailRecord*>(s.records.data())->text);
        }
    }
    EXPECT_EQ(1, mails);
    // The unknown class was logged, then dropped.
    bool unknownLogged = false;
    const auto pdus = pduLog.Pdus();
    for (std::size_t i = logged; i < pdus.size(); ++i)
        unknownLogged = unknownLogged || (pdus[i].first == 0 && ReadPduField(pdus[i].second.data(), kPduCid) == 43);
    EXPECT_TRUE(unknownLogged);
    // Each bad datagram is counted where it was turned away.
    EXPECT_EQ(3u, drv.DatagramsRefused() - refused);
    EXPECT_EQ(1u, drv.NotificationsUndecoded() - undecoded);
    ::close(fd);
}

TEST(NotificationListener, TakesTheNextPortWhenTheFirstIsBusy)
{
    uint16_t first = 0;
    int holder = -1;
    // A port whose successor is free as well.
    for (int attempt = 0; attempt < 20 && holder < 0; ++attempt) {
        first = uint16_t(test::FreeUdpPort());
        holder = UdpSocketOn(first);
        const int next = UdpSocketOn(uint16_t(first + 1));
        if (next < 0) {
            if (holder >= 0)
                ::close(holder);
            holder = -1;
        } else {
            ::close(next);
        }
    }
    ASSERT_GE(holder, 0);
    CEmsNetDrv d;
    d.SetNotificationBind("127.0.0.1", first);
    ASSERT_EQ(0, d.EmsInit(1000, 0));
    ASSERT_TRUE(test::WaitFor([&] { return d.GetUdpPort() != 0; }));
    EXPECT_EQ(first + 1, d.GetUdpPort());
    EXPECT_EQ(0, d.EmsShutdown());
    ::close(holder);
}

} // namespace

namespace {

// The communication traces, switched on in the configuration file, show
// every step and never a credential.
TEST_F(EmsNetDrvSim, TracesFollowTheTransactionAndHoldNoCredentials)
{
    // With TZ unset glibc reloads the zone on every mktime under a lock the
    // thread sanitizer cannot see; a fixed zone keeps the stamps quiet.
    setenv("TZ", "UTC", 1);
    tzset();
    test::TempDir work;
    test::WriteFile(work.File("Ovram.ini"),
                    "[PDULOG]\nNETDRVTOFILE=1\nNETDRVAGENTTOFILE=1\nNETDRVCOMMTOFILE=1\n");
    SetWorkingDirectory(work.Path());
    ASSERT_EQ(0, LogOn("admin", "admin"));
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, QueryUsers(&reply));
    UserDataRecord u{};
    std::strcpy(u.name, "hal");
    std::strcpy(u.digest, Digest10("hidden").c_str());
    std::strcpy(u.role, "C");
    ASSERT_EQ(0, Request<UserDataRecord>(kEmsModify, 13, {u}, &reply));
    (void)drv.EmsShutdown();
    SetWorkingDirectory("");

    const std::string netdrv = test::ReadFile(work.File("NetDrv.log"));
    const auto recv = netdrv.rfind(" RequestRoutine-Recv ");
    const auto request = netdrv.rfind(" RequestEmsMsg ");
    ASSERT_NE(std::string::npos, recv);
    ASSERT_NE(std::string::npos, request);
    EXPECT_LT(recv, request);
    EXPECT_EQ(" 0", netdrv.substr(netdrv.find('\n', request) - 2, 2));
    const std::string comm = test::ReadFile(work.File("NetDrvComm.log"));
    EXPECT_NE(std::string::npos, comm.find("AgentRoutine_Connect: 127.0.0.1 " + std::to_string(server->Port())));
    EXPECT_NE(std::string::npos, comm.find("AgentRoutine_Send: ReqID = "));
    const std::string threads = test::ReadFile(work.File("NetDrvThread.log"));
    for (const char* name : {"MainThread", "AgentRoutine", "PollRoutine", "TrapRoutine"})
        EXPECT_NE(std::string::npos, threads.find(name)) << name;
    for (const char* file : {"NetDrv.log", "NetDrvAgent.log", "NetDrvThread.log", "NetDrvComm.log"}) {
        const std::string text = test::ReadFile(work.File(file));
        EXPECT_FALSE(text.empty()) << file;
        for (const std::string& secret : {Digest10("admin"), Digest10("hidden")})
            EXPECT_EQ(std::string::npos, text.find(secret)) << file;
    }
}

} // namespace

namespace {

// A receive step that finds the connection down reconnects on the worker
// and logs on again from there, while the caller holds the driver mutex.
TEST_F(EmsNetDrvSim, WorkerThatReconnectsLogsOnWithoutTheMutex)
{
    ASSERT_EQ(0, LogOn());
    ASSERT_EQ(1u, StatusValue("logons"));
    ASSERT_EQ(0, drv.EmsDisconnect());
    ASSERT_FALSE(drv.IsConnected());
    // The receive holds the mutex while it waits, up to a wait no loaded
    // machine reaches; the log-on must reach the server long before that.
    std::thread receiver([this] {
        EmsMsg* got = nullptr;
        (void)drv.RecvEmsMsg(&got, int(test::kFunctionWaitMs));
    });
    EXPECT_TRUE(test::WaitFor([&] { return StatusValue("logons") >= 2; }, test::kFunctionWait / 2))
        << "the log-on waited for the receive's end";
    receiver.join();
    EXPECT_TRUE(drv.IsConnected());
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, QueryUsers(&reply));
    EXPECT_EQ(3u, reply->recordCount);
}

} // namespace

namespace {

// What the data store applied of a burst: the alarm bits of every alarm
// change it took, in order, and what the driver said it lost.
class BurstStore : public INotificationSink {
public:
    void ApplyServerNotification(EmsMsg* msg) override
    {
        const bool alarm = msg->tableCode == kTableAlarmNotification && msg->recordCount == 1 &&
                           msg->recordSize == sizeof(EntityAlarmRecord);
        const uint32_t bits = alarm ? EmsMsgRecordAt<EntityAlarmRecord>(msg, 0)->alarmBits : 0;
        if (store.ApplyServerNotification(msg) != 1)
            return;
        std::lock_guard<std::mutex> lock(m);
        if (alarm)
            applied.push_back(bits);
        else if (msg->tableCode == kTableAlarmSummary)
            ++summaries;
        else if (msg->tableCode == kTableAlarmNotification)
            ++syncs;   // an NE's alarms all at once: the answer to a synchronisation
    }
    void NotificationsLost(uint32_t count) override { lost += count; }
    std::size_t Applied()
    {
        std::lock_guard<std::mutex> lock(m);
        return applied.size() + summaries;
    }
    CDataStore store;
    std::mutex m;
    std::vector<uint32_t> applied;
    std::size_t summaries = 0;
    std::size_t syncs = 0;
    std::atomic<uint64_t> lost{0};
};

// Waits until done() holds, for as long as progress() keeps moving: how fast
// a burst is taken depends on the machine, that it is taken at all does not.
// False when progress() stood still for `still` (the driver took nothing
// more), or past `limit`; `what` names what was awaited.
template <class Done, class Progress>
bool WaitWhileMoving(Done done, Progress progress, const char* what,
                     std::chrono::milliseconds still = std::chrono::seconds(20),
                     std::chrono::milliseconds limit = std::chrono::minutes(8))
{
    const auto start = std::chrono::steady_clock::now();
    auto last = progress();
    auto moved = start;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (const auto p = progress(); p != last) {
            last = p;
            moved = now;
        }
        if (now - moved >= still || now - start >= limit) {
            ADD_FAILURE() << "waited for " << what << ": " << (now - moved >= still ? "nothing moved" : "still moving")
                          << " after "
                          << std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count() << " ms";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The count of datagrams the system dropped at the UDP socket bound to a
// port of 127.0.0.1, as /proc/net/udp gives it (its last column); -1 when
// no such socket is listed. It is the counter the driver reads of its own
// socket, seen from outside. Only the local address column is compared: a
// socket elsewhere that sends to that port names it as its remote one.
int64_t SystemSocketDrops(uint16_t port)
{
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", unsigned(port));
    std::ifstream in("/proc/net/udp");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local, column, last;
        if (!(fields >> slot >> local) || local != wanted)
            continue;
        while (fields >> column)
            last = column;
        return last.empty() ? -1 : std::stoll(last);
    }
    return -1;
}

// A burst of alarms sent while the driver mutex and the data lock are both
// held (a transaction and a view refresh): the socket is read meanwhile and
// every alarm reaches the data store, once and in order.
TEST_F(EmsNetDrvSim, AlarmBurstReachesTheDataStoreWhole)
{
    constexpr uint32_t kBurst = 3000;
    BurstStore burst;
    drv.SetNotificationSink(&burst);
    ASSERT_EQ(0, LogOn());
    ASSERT_EQ(0, drv.MutexLock(5000));
    ASSERT_EQ(1, burst.store.LockData(5000));
    ASSERT_EQ("ok", Control("notify-burst " + std::to_string(kBurst) + " 1 10103"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    burst.store.UnlockData();
    ASSERT_EQ(0, drv.MutexUnlock());
    // Each alarm is followed by the summary: two datagrams apiece.
    EXPECT_TRUE(test::WaitFor([&] { return burst.Applied() >= 2 * kBurst || drv.LostNotifications() != 0; },
                              std::chrono::seconds(60)));
    EXPECT_EQ(0u, drv.LostNotifications());
    EXPECT_EQ(0u, burst.lost.load());
    std::lock_guard<std::mutex> lock(burst.m);
    ASSERT_EQ(kBurst, burst.applied.size());
    EXPECT_EQ(kBurst, burst.summaries);
    for (uint32_t k = 0; k < kBurst; ++k)
        ASSERT_EQ(k + 1, burst.applied[k]) << "alarm " << k + 1 << " of the burst";
    (void)drv.EmsShutdown();
}

// A burst larger than the socket and the listener can hold while the driver
// mutex is held: what the socket dropped is counted to the datagram, said
// in the PDU log and to the data store's host, and the alarm states are
// asked for again.
TEST_F(EmsNetDrvSim, DatagramsTheSocketDroppedAreCountedReportedAndResynchronised)
{
    constexpr uint32_t kBurst = 40000;
    BurstStore burst;
    drv.SetNotificationSink(&burst);
    drv.SetCurrentNeProvider([] { return 1u; });
    ASSERT_EQ(0, LogOn());
    ASSERT_EQ("ok", Control("requests-clear"));
    const uint64_t backlogDropsBefore = test::BacklogDrops();
    ASSERT_EQ(0, drv.MutexLock(5000));
    ASSERT_EQ("ok", Control("notify-burst " + std::to_string(kBurst) + " 1 10103"));
    ASSERT_EQ(0, drv.MutexUnlock());
    // What never reached the client's socket, the server's refused sends and
    // the machine's backlog drops (of any traffic), the client cannot count.
    const auto lostOnTheWay = [&] {
        return StatusValue("unsent-notes") + (test::BacklogDrops() - backlogDropsBefore);
    };
    // Every datagram that reached the socket is either applied or counted as lost.
    const auto takenOrLost = [&] { return burst.Applied() + drv.LostNotifications(); };
    EXPECT_TRUE(WaitWhileMoving([&] { return takenOrLost() + lostOnTheWay() >= 2 * kBurst; }, takenOrLost,
                                "every datagram of the burst applied or counted lost"))
        << "of " << 2 * kBurst << ": the store applied " << burst.Applied() << ", the driver counted "
        << drv.LostNotifications() << " lost, handed on " << drv.NotificationsApplied() << " and could not decode "
        << drv.NotificationsUndecoded() << ", refused " << drv.DatagramsRefused() << "; " << lostOnTheWay()
        << " never reached the socket; the system counted " << SystemSocketDrops(drv.GetUdpPort())
        << " dropped by the socket";
    const uint64_t lost = drv.LostNotifications();
    ASSERT_GT(lost, 0u) << "the burst did not overflow the socket's queue";
    // What the driver counted is what the system counted for its socket.
    EXPECT_TRUE(test::WaitFor([&] { return int64_t(drv.LostNotifications()) == SystemSocketDrops(drv.GetUdpPort()); }))
        << "the driver counted " << drv.LostNotifications() << " lost, the system "
        << SystemSocketDrops(drv.GetUdpPort());
    EXPECT_TRUE(test::WaitFor([&] { return burst.lost.load() == lost; }));
    bool noted = false;
    for (const auto& p : pduLog.Pdus())
        noted = noted || p.first == -1;
    EXPECT_TRUE(noted) << "the PDU log says what was lost";
    // The NE states and the current NE's alarms are asked for again.
    EXPECT_TRUE(test::WaitFor([&] {
        const std::string r = Control("requests");
        return r.find(" 28/15/0") != std::string::npos && r.find(" 25/51/1") != std::string::npos;
    }));
    // Each synchronisation the server answered sends the NE's alarms and a
    // summary; with those, every datagram sent was applied or counted lost.
    auto accounted = [&] {
        const std::string r = Control("requests");
        std::size_t syncs = 0;
        for (std::size_t at = r.find(" 25/51/1"); at != std::string::npos; at = r.find(" 25/51/1", at + 1))
            ++syncs;
        std::lock_guard<std::mutex> lock(burst.m);
        const uint64_t counted = burst.applied.size() + burst.summaries + burst.syncs + drv.LostNotifications();
        return counted <= 2 * (kBurst + syncs) && counted + lostOnTheWay() >= 2 * (kBurst + syncs);
    };
    const auto applied = [&] {
        std::lock_guard<std::mutex> lock(burst.m);
        return burst.applied.size() + burst.summaries + burst.syncs;
    };
    EXPECT_TRUE(WaitWhileMoving(accounted, applied, "the synchronisations' alarms applied"));
    // The one overflow, however many drop reports it made, brought one
    // resynchronisation after it, and at most one more while it lasted.
    const std::string taken = Control("requests");
    std::size_t stateQueries = 0;
    for (std::size_t at = taken.find(" 28/15/0"); at != std::string::npos; at = taken.find(" 28/15/0", at + 1))
        ++stateQueries;
    EXPECT_GE(stateQueries, 1u);
    EXPECT_LE(stateQueries, 2u) << "the NE states were asked for " << stateQueries << " times for one overflow";
    (void)drv.EmsShutdown();
}

} // namespace
