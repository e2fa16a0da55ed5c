/*
 * Gives tests a client driver that talks over loopback to a simulator in the same process, and
 * records what the driver hands to its sinks. SimHarness starts the server and wires the driver to
 * the recorders; a test then calls LogOn, which initialises, connects and logs on, and sends its
 * messages through Request. OtherClient does the same for a further client of that server, by way
 * of LogOnAnotherClient. The recorders may be filled on one thread and read on another, so each
 * guards its list with a mutex and hands out copies.
 */
#pragma once
// A server driver logged on to an in-process server simulator, with a
// recording dispatcher, PDU log and message dialog.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "comm/EmsNetDrv.h"
#include "comm/TypedRequest.h"
#include "comm/codecs/LogonRecords.h"
#include "core/Md5.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"
#include "tests/comm/CommTestDirectory.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWriteRoad.h"
#include "tools/server_sim/SimServer.h"

namespace ovram::test {

// What the dispatcher received: header and a copy of the records.
struct SeenMsg {
    uint8_t type;
    uint16_t tableCode;
    uint32_t invokeId;
    uint32_t recordCount;
    uint32_t recordSize;
    std::vector<uint8_t> records;
};

class RecordingSink : public comm::INotificationSink {
public:
    void ApplyServerNotification(EmsMsg* msg) override
    {
        // Called with m not held and before the copy is made, so the hook sees the message as it
        // arrived.
        if (beforeRead)
            beforeRead(*msg);
        SeenMsg s{msg->type, msg->tableCode, msg->invokeId, msg->recordCount, msg->recordSize, {}};
        const auto* r = static_cast<const uint8_t*>(EmsMsgRecords(msg));
        if (r != nullptr)
            s.records.assign(r, r + std::size_t(msg->recordCount) * msg->recordSize);
        msg->applied = 1;
        std::function<void(const SeenMsg&)> hook;
        {
            std::lock_guard<std::mutex> lock(m);
            seen.push_back(s);
            // Copied under the lock and called after it is released, because a hook may call Seen
            // or Has, which lock the same mutex and would deadlock.
            hook = onMessage;
        }
        if (hook)
            hook(s);
    }
    std::vector<SeenMsg> Seen()
    {
        std::lock_guard<std::mutex> lock(m);
        return seen;
    }
    bool Has(uint16_t table, uint8_t type)
    {
        // Works on a snapshot from Seen, which takes the lock, so it must not be called with m
        // held.
        for (const SeenMsg& s : Seen())
            if (s.tableCode == table && s.type == type)
                return true;
        return false;
    }
    std::mutex m;
    std::vector<SeenMsg> seen;
    // Read under m; hold m to change it once messages may be arriving.
    std::function<void(const SeenMsg&)> onMessage;
    // Runs on the dispatching thread before the message is read.
    std::function<void(const EmsMsg&)> beforeRead;
};

class RecordingPduLog : public comm::IPduLogSink {
public:
    int LogEmsPdu(const uint8_t* pdu, std::size_t length, int direction, int) override
    {
        std::lock_guard<std::mutex> lock(m);
        pdus.emplace_back(direction, std::vector<uint8_t>(pdu, pdu + length));
        return 0;
    }
    // A line of the driver's own, kept as direction -1.
    void LogNote(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m);
        pdus.emplace_back(-1, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::vector<std::pair<int, std::vector<uint8_t>>> Pdus()
    {
        std::lock_guard<std::mutex> lock(m);
        return pdus;
    }
    std::mutex m;
    std::vector<std::pair<int, std::vector<uint8_t>>> pdus;
};

class RecordingUi : public comm::INetDrvUi {
public:
    void ShowMessageDialog(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m);
        shown.push_back(text);
    }
    // Returns at once, so a request that asks for the wait dialog is not held up by one.
    void RunWaitDialog(comm::CNetDrv&) override {}
    std::vector<std::string> Shown()
    {
        std::lock_guard<std::mutex> lock(m);
        return shown;
    }
    std::mutex m;
    std::vector<std::string> shown;
};

// The first ten of the 32 hex digits of the MD5, which is the form the session carries.
inline std::string Digest10(const std::string& password) { return Md5Hex(password).substr(0, 10); }

// A second client logged on to the simulator at `port`, as another operator
// would be, its notifications going to `sink`: 0, or the driver's error (-1
// for a refused log-on).
inline int LogOnAnotherClient(comm::CEmsNetDrv& other, std::uint16_t port, const comm::IEmsDirectory& directory,
                              comm::INotificationSink& sink, const std::string& user, const std::string& password)
{
    // Session, sinks and addresses are set before EmsInit, and the connection is made after it. On
    // an error the driver is left as it stands, so shutting it down falls to the caller, as
    // ~OtherClient does.
    comm::EmsSession s;
    s.userName = user;
    s.digest = Digest10(password);
    s.version[0] = 1;
    other.SetSession(s);
    other.SetDirectory(&directory);
    other.SetNotificationSink(&sink);
    other.SetNotificationBind("127.0.0.1", static_cast<std::uint16_t>(FreeUdpPort()));
    other.SetPingInterval(600000);
    if (int r = other.EmsInit(static_cast<int32_t>(kFunctionWaitMs), 0); r != 0)
        return r;
    const std::uint8_t lo[4] = {127, 0, 0, 1};
    if (int r = other.EmsConnect(lo, port, user.c_str(), ""); r != 0)
        return r;
    std::uint8_t one = 0;
    EmsMsg msg{};
    (void)BuildEmsMsg(&msg, kEmsModify, kTableLogon, 1, &one, 0);
    EmsMsg* got = nullptr;
    const int r = other.RequestEmsMsg(test::Pass(), &msg, &got, 0, -2, 0);
    if (r != 0)
        return r;
    // The request can succeed while the log-on is refused: the refusal is a reply of type
    // kEmsError, turned here into -1.
    if (got == nullptr || got->type == kEmsError)
        return -1;
    other.SetOnline(1);
    return 0;
}

class SimHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::SimOptions o;
        // Port 0 lets the system choose a free port, so test programs can run side by side; LogOn
        // asks the server which one it got.
        o.port = 0;
        o.controlPort = 0;
        o.dataFile = SourcePath("tools/server_sim/network.dat");
        AdjustOptions(o);
        server = std::make_unique<sim::SimServer>(o);
        std::string err;
        ASSERT_TRUE(server->Start(&err)) << err;
        dir.AddNe(1, 2, 127, 0, 0, 11);
        drv.SetDirectory(&dir);
        drv.SetNotificationSink(&sink);
        drv.SetUi(&ui);
        drv.SetPduLog(&pduLog);
        drv.SetNotificationBind("127.0.0.1", uint16_t(FreeUdpPort()));
        drv.SetPingInterval(600000);
    }
    // A fixture's own simulator settings (a generated network, for one).
    virtual void AdjustOptions(sim::SimOptions&) {}

    void TearDown() override
    {
        (void)drv.EmsShutdown();
        if (server)
            server->Stop();
    }

    // Connects and logs on as the user; the reply to the log-on is returned.
    // The driver's time-out (what requests without one of their own wait)
    // is the function wait unless a test of a time-out gives its own.
    int LogOn(const std::string& user = "admin", const std::string& password = "admin", EmsMsg** reply = nullptr,
              int32_t timeout = static_cast<int32_t>(kFunctionWaitMs))
    {
        comm::EmsSession s;
        s.userName = user;
        s.digest = Digest10(password);
        s.version[0] = 1;
        drv.SetSession(s);
        // Init and connect are skipped when already done, so a test may log on again, as another
        // user, on the same connection. The timeout counts just when EmsInit runs, since nothing
        // else here takes it.
        if (!drv.IsInitialised()) {
            const int r = drv.EmsInit(timeout, 0);
            if (r != 0)
                return r;
        }
        if (!drv.IsConnected()) {
            const uint8_t lo[4] = {127, 0, 0, 1};
            const int r = drv.EmsConnect(lo, server->Port(), user.c_str(), "");
            if (r != 0)
                return r;
        }
        uint8_t one = 0;
        EmsMsg msg{};
        (void)BuildEmsMsg(&msg, kEmsModify, kTableLogon, 1, &one, 0);
        EmsMsg* got = nullptr;
        const int r = drv.RequestEmsMsg(test::Pass(), &msg, reply != nullptr ? reply : &got, 0, -2, 0);
        // A refused log-on also returns 0 but does not set the driver online. Unlike with
        // LogOnAnotherClient, the caller has to look at the reply's type.
        if (r == 0) {
            EmsMsg* rep = reply != nullptr ? *reply : got;
            if (rep->type != kEmsError)
                drv.SetOnline(1);
        }
        return r;
    }

    // Takes the records by value, which keeps the array that msg points to alive until the request
    // returns. Three records of T go out with recordCount and totalCount 3 and a record size of
    // sizeof(T).
    template <typename T = uint8_t>
    int Request(uint8_t type, uint16_t table, std::vector<T> records, EmsMsg** reply, int32_t timeout = -2,
                unsigned title = 0, uint32_t ne = 0)
    {
        EmsMsg msg{};
        (void)InitEmsMsg(&msg, type, table, sizeof(T), records.data(), ne);
        msg.recordCount = uint32_t(records.size());
        msg.totalCount = msg.recordCount;
        return drv.RequestEmsMsg(test::Pass(), &msg, reply, title, timeout, 0);
    }
    int QueryUsers(EmsMsg** reply, int32_t timeout = -2) { return Request<uint8_t>(kEmsQuery, 10, {0}, reply, timeout); }
    std::string Control(const std::string& line) { return server->Control(line); }
    unsigned StatusValue(const std::string& key)
    {
        // Finds "key=" in the status line and reads the digits after it: "n=12 m=3" gives 12 for
        // n. A key that is not there gives 0, the same as a real 0.
        const std::string s = Control("status");
        const auto at = s.find(key + "=");
        return at == std::string::npos ? 0u : unsigned(std::stoul(s.substr(at + key.size() + 1)));
    }

    // drv is declared last and so destroyed first, before the directory, sinks and dialog it holds
    // pointers to.
    std::unique_ptr<sim::SimServer> server;
    FakeDirectory dir;
    RecordingSink sink;
    RecordingPduLog pduLog;
    RecordingUi ui;
    comm::CEmsNetDrv drv;
};

// A second client: the server driver alone, its notifications recorded.
class OtherClient {
public:
    explicit OtherClient(std::uint16_t serverPort) : port_(serverPort)
    {
        drv_.SetDirectory(&dir_);
        drv_.SetNotificationSink(&sink);
        drv_.SetUi(&ui_);
        drv_.SetPduLog(&log_);
        drv_.SetNotificationBind("127.0.0.1", static_cast<std::uint16_t>(FreeUdpPort()));
        drv_.SetPingInterval(600000);
    }
    ~OtherClient() { (void)drv_.EmsShutdown(); }

    bool LogOn(const std::string& user, const std::string& password)
    {
        return LogOnAnotherClient(drv_, port_, dir_, sink, user, password) == 0;
    }
    // A user message, as the instant mail dialog sends it (empty addressee:
    // everybody): 0, or the driver's error.
    int SendMail(const std::string& addressee, const std::string& text)
    {
        MailRecord r{};
        // snprintf cuts a long text to the size of the field and keeps its terminator.
        std::snprintf(r.addressee, sizeof r.addressee, "%s", addressee.c_str());
        std::snprintf(r.text, sizeof r.text, "%s", text.c_str());
        std::vector<std::uint8_t> replies;
        return comm::RequestRecords(test::Pass(), drv_, comm::RecordAction::Modify, kTableMail,
                                    std::span<const MailRecord>(&r, 1), replies, {});
    }
    // The texts of the user messages this client received, with their sender.
    std::vector<std::pair<std::string, std::string>> Mails()
    {
        std::vector<std::pair<std::string, std::string>> mails;
        for (const SeenMsg& m : sink.Seen()) {
            // A record smaller than MailRecord would make the memcpy below read past it.
            if (m.tableCode != kTableMailReceived || m.recordSize < sizeof(MailRecord))
                continue;
            for (std::uint32_t i = 0; i < m.recordCount; ++i) {
                MailRecord r;
                // Steps by the message's own record size but copies one MailRecord, so longer
                // records work too. The copy also avoids reading a MailRecord in place from a byte
                // buffer that need not be aligned for it.
                std::memcpy(&r, m.records.data() + std::size_t(i) * m.recordSize, sizeof r);
                mails.emplace_back(r.sender, r.text);
            }
        }
        return mails;
    }

    RecordingSink sink;

private:
    std::uint16_t port_;
    FakeDirectory dir_;
    RecordingUi ui_;
    RecordingPduLog log_;
    comm::CEmsNetDrv drv_;
};

} // namespace ovram::test
