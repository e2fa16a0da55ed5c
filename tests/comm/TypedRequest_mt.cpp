// The typed request call on the server driver, against the server simulator:
// records in and out by type, the size check, error replies, the caller's
// wait dialog and its Stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/LogonRecords.h"
#include "tests/comm/SimHarness.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram::comm {
namespace {

using test::Digest10;

std::vector<std::string> Names(const std::vector<UserDataRecord>& users)
{
    std::vector<std::string> names;
    for (const UserDataRecord& u : users)
        names.emplace_back(u.name);
    return names;
}

UserDataRecord User(const char* name, const char* role)
{
    UserDataRecord u{};
    std::strcpy(u.name, name);
    std::strcpy(u.digest, Digest10("pw").c_str());
    std::strcpy(u.role, role);
    return u;
}

// A wait dialog as a test sees it: counts how often it is shown and, when
// told to, presses Stop after a while.
class StopWatchWait : public IRequestWait {
public:
    void Wait(INetDrvTransaction& transaction) override
    {
        ++shown;
        const auto start = std::chrono::steady_clock::now();
        while (!transaction.IsDone()) {
            if (stopAfter.count() >= 0 && std::chrono::steady_clock::now() - start >= stopAfter)
                transaction.Cancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::atomic<int> shown{0};
    std::chrono::milliseconds stopAfter{-1};
};

class TypedRequest : public test::SimHarness {};

TEST_F(TypedRequest, QueriesAndChangesGoByRecordType)
{
    ASSERT_EQ(0, LogOn());
    std::vector<UserDataRecord> users;
    ASSERT_EQ(0, Query(drv, kTableUsers, users));
    EXPECT_EQ((std::vector<std::string>{"admin", "manager", "viewer"}), Names(users));
    EXPECT_STREQ("A", users[0].role);

    // Two users created in one request, one changed, both deleted: each reply
    // echoes the records it changed.
    const std::vector<UserDataRecord> added{User("dora", "C"), User("emil", "B")};
    std::vector<UserDataRecord> echo;
    ASSERT_EQ(0, Create(test::Pass(), drv, kTableAddUser, added, echo));
    EXPECT_EQ((std::vector<std::string>{"dora", "emil"}), Names(echo));
    UserDataRecord dora = added[0];
    std::strcpy(dora.fullName, "Dora D");
    ASSERT_EQ(0, Modify(test::Pass(), drv, kTableUsers, dora, echo));
    ASSERT_EQ(1u, echo.size());
    EXPECT_STREQ("Dora D", echo[0].fullName);
    ASSERT_EQ(0, Query(drv, kTableUsers, users));
    EXPECT_EQ(5u, users.size());
    ASSERT_EQ(0, Delete(test::Pass(), drv, kTableDeleteUser, added, echo));
    ASSERT_EQ(0, Query(drv, kTableUsers, users));
    EXPECT_EQ((std::vector<std::string>{"admin", "manager", "viewer"}), Names(users));

    // A location created with its own record type, then found by the query.
    LocationWireRecord site{};
    site.parentId = 1;
    std::strcpy(site.name, "Typed site");
    std::vector<LocationWireRecord> locations;
    ASSERT_EQ(0, Create(test::Pass(), drv, kTableLocationCreate, site, locations));
    ASSERT_EQ(1u, locations.size());
    EXPECT_STREQ("Typed site", locations[0].name);
    ASSERT_EQ(0, Query(drv, kTableLocations, locations));
    bool found = false;
    for (const LocationWireRecord& l : locations)
        found = found || std::string(l.name) == "Typed site";
    EXPECT_TRUE(found);
}

TEST_F(TypedRequest, AReplyRecordSmallerThanTheTypeIsNotRead)
{
    ASSERT_EQ(0, LogOn());
    // An online-user record is a user record and more: a user reply cannot fill it.
    std::vector<OnlineUserRecord> online(2);
    EXPECT_EQ(kNetDrvParseFailed, Query(drv, kTableUsers, online));
    EXPECT_TRUE(online.empty());
    // The driver is free and usable afterwards.
    std::vector<UserDataRecord> users;
    EXPECT_EQ(0, Query(drv, kTableUsers, users));
    EXPECT_EQ(3u, users.size());
}

TEST_F(TypedRequest, AReplyOfAnotherClassOrTableIsRefused)
{
    ASSERT_EQ(0, LogOn());
    // A proxy rewrites the answer to a users query: as the NE list's class,
    // or as another function of the users' own class (the log-on's answer,
    // a delete, a create), which decodes as another table. Both calls refuse
    // either, and nothing of it reaches the data store.
    const struct {
        const char* fault;
        bool raw; // through the driver's own call
        std::uint16_t madeTable; // what the rewritten answer decodes as
    } cases[] = {{"fault cid 21", true, kTableNes},        {"fault cid 21", false, kTableNes},
                 {"fault fid 15", false, kTableLogon},     {"fault fid 15", true, kTableLogon},
                 {"fault fid 6", true, kTableDeleteUser},  {"fault fid 8", true, kTableAddUser}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + (c.raw ? " raw" : " typed"));
        ASSERT_EQ("ok", Control(c.fault));
        const std::size_t seenBefore = sink.Seen().size();
        if (c.raw) {
            EmsMsg* reply = nullptr;
            EXPECT_EQ(kNetDrvParseFailed, QueryUsers(&reply));
        } else {
            std::vector<UserDataRecord> users(1);
            EXPECT_EQ(kNetDrvParseFailed, Query(drv, kTableUsers, users));
            EXPECT_TRUE(users.empty());
        }
        const std::vector<test::SeenMsg> seen = sink.Seen();
        for (std::size_t i = seenBefore; i < seen.size(); ++i)
            EXPECT_NE(seen[i].tableCode, c.madeTable) << "the rewritten answer was applied";
        // The next answer is the users' own again.
        std::vector<UserDataRecord> users;
        EXPECT_EQ(0, Query(drv, kTableUsers, users));
        EXPECT_EQ(3u, users.size());
    }
}

// Every request the log-on sends goes on the raw call; an answer of its own
// class that decodes as another table (a delete of the NEs, of the
// locations, of a user) fails it, and only the protocol's error reply may
// stand in for the request's own table.
TEST_F(TypedRequest, TheLogOnsRequestsTakeOnlyTheirOwnTablesAnswer)
{
    ASSERT_EQ(0, LogOn());
    EmsMsg* reply = nullptr;
    const struct {
        const char* name;
        std::uint8_t type;
        std::uint16_t table;
        std::uint16_t fid;       // function the answer is rewritten to
        std::uint16_t madeTable; // the table it decodes as
        std::uint32_t ne;
    } cases[] = {
        {"log-on", kEmsModify, kTableLogon, 6, kTableDeleteUser, 0},
        {"locations", kEmsQuery, kTableLocations, 6, kTableLocationDelete, 0},
        {"NE list", kEmsQuery, kTableNeShortList, 6, kTableNeDelete, 0},
        {"one NE", kEmsQuery, kTableNes, 6, kTableNeDelete, 1},
        {"one NE, as a create", kEmsQuery, kTableNes, 8, kTableNeCreate, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Unchanged, the request is answered with its own table.
        ASSERT_EQ(0, Request<std::uint8_t>(c.type, c.table, {0}, &reply, -2, 0, c.ne));
        EXPECT_EQ(reply->tableCode, c.table);
        ASSERT_EQ("ok", Control("fault fid " + std::to_string(c.fid)));
        const std::size_t seenBefore = sink.Seen().size();
        EXPECT_EQ(kNetDrvParseFailed, Request<std::uint8_t>(c.type, c.table, {0}, &reply, -2, 0, c.ne));
        const std::vector<test::SeenMsg> seen = sink.Seen();
        for (std::size_t i = seenBefore; i < seen.size(); ++i)
            EXPECT_NE(seen[i].tableCode, c.madeTable) << "the rewritten answer was applied";
    }
    // The error reply stands for any table: the raw call hands it over.
    ASSERT_EQ("ok", Control("fault error refused by the test"));
    ASSERT_EQ(0, Request<std::uint8_t>(kEmsQuery, kTableNeShortList, {0}, &reply));
    EXPECT_EQ(reply->type, kEmsError);
}

TEST_F(TypedRequest, AnErrorReplyFailsWithItsTextAndItsTitleShowsIt)
{
    ASSERT_EQ(0, LogOn());
    std::vector<UserDataRecord> echo;
    std::string text;
    EXPECT_EQ(kNetDrvReplyError,
              Create(test::Pass(), drv, kTableAddUser, User("admin", "A"), echo, {.errorText = &text}));
    EXPECT_EQ("user already exists", text);
    EXPECT_TRUE(echo.empty());
    EXPECT_TRUE(ui.Shown().empty()) << "no title, no failure box";

    EXPECT_EQ(kNetDrvReplyError,
              Create(test::Pass(), drv, kTableAddUser, User("admin", "A"), echo, {.failureTitle = 10123}));
    ASSERT_EQ(1u, ui.Shown().size());
    EXPECT_NE(std::string::npos, ui.Shown()[0].find("user already exists"));
}

TEST_F(TypedRequest, TheCallersWaitDialogRunsOverTheRequestAndItsStopCancels)
{
    ASSERT_EQ(0, LogOn());
    StopWatchWait wait;
    std::vector<UserDataRecord> users;
    ASSERT_EQ(0, Query(drv, kTableUsers, users, {.failureTitle = 10123, .wait = &wait}));
    EXPECT_EQ(3u, users.size());
    EXPECT_EQ(1, wait.shown.load());

    ASSERT_EQ("ok", Control("fault no-reply"));
    wait.stopAfter = std::chrono::milliseconds(300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(kNetDrvCancelled, Query(drv, kTableUsers, users, {.failureTitle = 10123, .timeoutMs = 10000, .wait = &wait}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(users.empty());
    EXPECT_TRUE(ui.Shown().empty()) << "a cancelled request shows no failure box";
    EXPECT_EQ(0, drv.IsInTransaction());
}

// Under a wait dialog the reply is read on the request thread; what the read
// finds wrong (a reply of another table, an error reply) still comes back to
// the caller as the call's result, with its failure box, on the caller's
// thread, and nothing of the refused reply is kept.
TEST_F(TypedRequest, UnderAWaitDialogTheReplyIsReadOffTheCallersThreadAndItsFaultsComeBack)
{
    ASSERT_EQ(0, LogOn());
    StopWatchWait wait;
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id reader;
    EmsMsg request{};
    std::uint8_t zero = 0;
    (void)InitEmsMsg(&request, kEmsQuery, kTableUsers, 1, &zero, 0);
    request.recordCount = 1;
    request.totalCount = 1;
    std::uint32_t records = 0;
    ASSERT_EQ(0, drv.RequestAndRead(test::Pass(), &request, 0, -2, &wait, [&](const EmsMsg& reply) {
        reader = std::this_thread::get_id();
        records = reply.recordCount;
        return 0;
    }));
    EXPECT_EQ(3u, records);
    EXPECT_NE(caller, reader) << "the reply was read on the calling thread";
    // A read that refuses the reply fails the call with the read's code.
    EXPECT_EQ(kNetDrvParseFailed,
              drv.RequestAndRead(test::Pass(), &request, 0, -2, &wait,
                                 [](const EmsMsg&) { return int(kNetDrvParseFailed); }));

    const struct {
        const char* name;
        const char* fault; // null: none
        bool create;       // a user that exists already: an error reply
        int result;
        const char* shown; // part of the failure box's text
    } cases[] = {
        {"a reply of another table", "fault fid 15", false, kNetDrvParseFailed, ""},
        {"an error reply", nullptr, true, kNetDrvReplyError, "user already exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.shown.clear();
        if (c.fault != nullptr) {
            ASSERT_EQ("ok", Control(c.fault));
        }
        std::vector<UserDataRecord> users(1);
        std::string text;
        const RequestOptions options{.failureTitle = 10123, .wait = &wait, .errorText = &text};
        const int rc = c.create ? Create(test::Pass(), drv, kTableAddUser, User("admin", "A"), users, options)
                                : Query(drv, kTableUsers, users, options);
        EXPECT_EQ(c.result, rc);
        EXPECT_TRUE(users.empty());
        const std::vector<std::string> shown = ui.Shown();
        ASSERT_EQ(1u, shown.size()) << "one failure box";
        EXPECT_NE(std::string::npos, shown[0].find(c.shown)) << shown[0];
        if (c.create) {
            EXPECT_EQ("user already exists", text);
        }
        EXPECT_EQ(0, drv.IsInTransaction());
    }
}

TEST(TypedRequestPlain, RequestsThatCannotGoOutFailWithTheDriversCode)
{
    CNetDrv plain;
    std::vector<UserDataRecord> users(1);
    EXPECT_EQ(kNetDrvNotInitialized, Query(plain, kTableUsers, users));
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(kNetDrvBadParameter,
              RequestRecords(test::Pass(), plain, RecordAction::Modify, kTableUsers,
                             std::span<const UserDataRecord>(), users))
        << "every request carries a record";
}

} // namespace
} // namespace ovram::comm
