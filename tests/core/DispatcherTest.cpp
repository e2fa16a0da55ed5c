/*
 * Applies hand-built messages to a store through ApplyServerNotification, then compares what the
 * store holds and what the fake host was told. The message's kind and table number choose the
 * handling, and host.direct, read while a message is applied, switches between server mode and
 * direct control. SetUp makes the test's thread the main thread and connects host, login user and
 * two senders before a test sends its own messages. Several tests put an unknown record among good
 * ones, to show that the rest is still applied.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "core/DataStore.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/LogonRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "tests/core/DispatcherFixture.h"
#include "tests/core/StoreFixture.h"

namespace ovram {
namespace {

using test::FakeHost;
using test::Message;
using test::Put;

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mail is shown, and queued mail drained, on the thread named here; with another id the
        // mail tests would find host.mails empty.
        store.SetMainThreadId(GetCurrentThreadId());
        store.SetDispatchHost(&host);
        store.SetLoginUser("oper");
        // Senders of the forced-logout cases: an Administrator, whose role
        // may force users off, and a User, whose role may not.
        Message users(kEmsNotify, 10, 0, std::vector<UserDataRecord>{UserRec("admin", "A"), UserRec("viewer", "C")});
        (void)Apply(users);
        (void)store.Privileges().SetPrivilegeStrings(std::string(127, 'a').c_str(), std::string(127, 'm').c_str(),
                                                     std::string(127, 'q').c_str());
    }

    // ApplyServerNotification gives 1 for a message it took, 0 for one it passed over, -1 for a
    // null pointer and 32022 when the lock is busy.
    int Apply(Message& m) { return store.ApplyServerNotification(m.get()); }
    // Applies the message on a thread that is not the main thread.
    int ApplyElsewhere(Message& m)
    {
        int r = 0;
        std::thread t([&] { r = store.ApplyServerNotification(m.get()); });
        t.join();
        return r;
    }

    // The role letters A, B and C turn into user classes 0, 1 and 2. The scope is a location id,
    // with 0 for the top level.
    static UserDataRecord UserRec(const char* name, const char* role, uint32_t scope = 0)
    {
        UserDataRecord r{};
        Put(r.name, name);
        Put(r.digest, "0123456789");
        Put(r.role, role);
        r.scopeId = scope;
        return r;
    }
    // An empty addressee means everybody. The default sender is the Administrator from SetUp, who
    // may force a logout.
    static MailRecord Mail(const char* to, const char* text, const char* sender = "admin")
    {
        MailRecord r{};
        Put(r.sender, sender);
        r.senderIp[0] = 192; r.senderIp[1] = 168; r.senderIp[2] = 1; r.senderIp[3] = 7;
        Put(r.addressee, to);
        Put(r.text, text);
        return r;
    }
    static LocationWireRecord Loc(uint32_t id, uint32_t parent, const char* name)
    {
        LocationWireRecord r{};
        r.locationId = id;
        r.parentId = parent;
        Put(r.name, name);
        return r;
    }
    // last becomes the final octet of the address and keeps the NEs of a test apart. locationId
    // stays 0, the top level.
    static NeWireRecord Ne(uint32_t id, const char* name, uint8_t last, uint32_t model = 2)
    {
        NeWireRecord r{};
        r.neId = id;
        Put(r.name, name);
        r.address[0] = 10; r.address[3] = last;
        r.port = 161;
        r.model = model;
        Put(r.ftpUser, "ftp");
        Put(r.ftpPassword, "secret");
        Put(r.community, "public");
        r.reserved120 = 1;
        return r;
    }
    // One type goes into both the planned and the detected field, so the record itself brings no
    // mismatch. Severity 1 is critical and 2 major, so a lower number is worse, and 0 is none. The
    // two times differ so that a test can tell which of them a node took.
    static EntityAlarmRecord Alarm(EntityIndex index, uint32_t bits, int severity, int effect = 1,
                                   uint32_t type = 0x7FFFFFFF)
    {
        EntityAlarmRecord r{};
        r.entityIndex = index;
        r.alarmBits = bits;
        r.severity = severity;
        r.serviceEffect = effect;
        r.provisionedType = static_cast<int32_t>(type);
        r.detectedType = static_cast<int32_t>(type);
        r.occurTime = 1000;
        r.receiveTime = 2000;
        return r;
    }
    // An NE of the small family whose NE node is planned and detected as
    // model 2 and whose slot 1 carries the four-port card.
    CNeRecord* PlannedNe(uint32_t id = 7)
    {
        // The id is also the last address octet and is cut to 8 bits, so ids must stay below 256
        // to keep addresses apart.
        CNeRecord* ne = store.AddSmallNe(id, ("ne" + std::to_string(id)).c_str(), static_cast<uint8_t>(id));
        // Index 10100 is slot 1 and its ports follow as 10101, 10102 and so on; slot 2 is 10200,
        // and index 1 is the NE's own node.
        SetEntityType(ne, 10100, 100, 100);
        return ne;
    }

    test::SmallStore store;
    FakeHost host;
};

// The query brings bob's record but leaves the store alone. The notification sets applied to 1,
// and that mark makes the second call return 0 without another step of the change generation.
TEST_F(DispatcherTest, AppliesOnlyNotificationsAndRepliesOnce)
{
    Message query(kEmsQuery, 10, 0, std::vector<UserDataRecord>{UserRec("bob", "C")});
    EXPECT_EQ(Apply(query), 0);
    EXPECT_EQ(store.FindUser("bob"), nullptr);

    Message note(kEmsNotify, 10, 0, std::vector<UserDataRecord>{UserRec("bob", "C")});
    const uint32_t before = store.ChangeGeneration();
    EXPECT_EQ(Apply(note), 1);
    EXPECT_EQ(note->applied, 1u);
    EXPECT_EQ(Apply(note), 0);
    EXPECT_EQ(store.ChangeGeneration(), before + 1);
    EXPECT_EQ(store.FindUser("bob")->generation, before + 1);

    Message unhandled(kEmsReply, 12, 0, std::vector<UserDataRecord>{});
    EXPECT_EQ(Apply(unhandled), 0);
    EXPECT_EQ(unhandled->applied, 0u);
    EXPECT_EQ(store.ApplyServerNotification(nullptr), -1);
}

TEST_F(DispatcherTest, BusyLockIsReportedAndTheMessageMayComeAgain)
{
    Message note(kEmsNotify, 10, 0, std::vector<UserDataRecord>{UserRec("bob", "C")});
    ASSERT_EQ(store.LockData(0), 1);
    EXPECT_EQ(Apply(note), 32022); // the holder cannot enter again
    EXPECT_EQ(note->applied, 0u);
    store.UnlockData();
    // The busy call left applied at 0. Had it set the mark, this retry would return 0 and bob
    // would be lost.
    EXPECT_EQ(Apply(note), 1);
}

TEST_F(DispatcherTest, MailIsShownToTheLoginUserOrEverybody)
{
    Message m(kEmsNotify, 9, 0, std::vector<MailRecord>{Mail("someone", "not for us"), Mail("", "all"),
                                                       Mail("oper", "hello")});
    EXPECT_EQ(Apply(m), 1);
    ASSERT_EQ(host.mails.size(), 2u);
    EXPECT_EQ(host.mails[0].text, "all");
    EXPECT_EQ(host.mails[1].text, "hello");
    EXPECT_EQ(host.mails[1].sender, "admin");
    EXPECT_EQ(host.mails[1].address, "192.168.1.7");
    EXPECT_EQ(host.watchdogMs, 0u);
}

TEST_F(DispatcherTest, ForcedLogoutMarkerArmsTheWatchdog)
{
    Message m(kEmsNotify, 9, 0, std::vector<MailRecord>{Mail("oper", kForcedLogoutMarker)});
    EXPECT_EQ(Apply(m), 1);
    ASSERT_EQ(host.mails.size(), 1u);
    EXPECT_EQ(host.mails[0].text, "You will be logged out in 10 seconds");
    EXPECT_EQ(host.watchdogMs, 10000u);
}

TEST_F(DispatcherTest, ForcedLogoutMarkerIsObeyedOnlyFromAnEntitledSenderAndForThisUser)
{
    const std::string marker = kForcedLogoutMarker;
    // The first case meets the conditions for a logout; each of the five after it breaks just one:
    // the addressee, server mode, the marker being the whole text, the sender's role, the sender
    // being a known user.
    struct Case {
        const char* what;
        int direct;
        const char* to;
        std::string text;
        bool loggedOut;
        const char* sender = "admin";
    } const cases[] = {
        {"addressed to us in server mode", 0, "oper", marker, true},
        {"addressed to everybody", 0, "", marker, false},
        {"in direct control", 1, "oper", marker, false},
        {"a mail that merely contains the marker", 0, "oper", "see " + marker + " here", false},
        {"from a user whose role may not force users off", 0, "oper", marker, false, "viewer"},
        {"from a sender the data store does not hold", 0, "oper", marker, false, "server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.direct = c.direct;
        // The store and host serve all six cases, so what one leaves behind would be read as the
        // result of the next; the first leaves a watchdog time of 10000.
        host.mails.clear();
        host.watchdogMs = 0;
        Message m(kEmsNotify, 9, 0, std::vector<MailRecord>{Mail(c.to, c.text.c_str(), c.sender)});
        EXPECT_EQ(Apply(m), 1);
        ASSERT_EQ(host.mails.size(), 1u) << "the mail is shown either way";
        EXPECT_EQ(host.watchdogMs, c.loggedOut ? 10000u : 0u);
        EXPECT_EQ(host.mails[0].text, c.loggedOut ? std::string(kForcedLogoutText) : c.text);
    }
}

TEST_F(DispatcherTest, MailFromAnotherThreadWaitsForTheMainThread)
{
    Message m(kEmsNotify, 9, 0, std::vector<MailRecord>{Mail("oper", "one"), Mail("", "two")});
    // Off the main thread the result 1 says that the message was taken, not that its mail was
    // shown. The queue counts messages, so these two mails make one entry.
    EXPECT_EQ(ApplyElsewhere(m), 1);
    EXPECT_TRUE(host.mails.empty());
    EXPECT_EQ(store.QueuedNotificationCount(), 1u);

    Message users(kEmsNotify, 10, 0, std::vector<UserDataRecord>{UserRec("zed", "B")});
    std::thread other([&] { EXPECT_EQ(store.ApplyServerNotification(nullptr), -1); });
    other.join();
    EXPECT_EQ(store.QueuedNotificationCount(), 1u); // only the main thread drains

    // This message carries no mail; being applied on the main thread is enough to drain the queue,
    // and the two mails come out in the order they had in their message.
    EXPECT_EQ(Apply(users), 1);
    EXPECT_EQ(store.QueuedNotificationCount(), 0u);
    ASSERT_EQ(host.mails.size(), 2u);
    EXPECT_EQ(host.mails[0].text, "one");
    EXPECT_EQ(host.mails[1].text, "two");

    // Mail for another user is sorted out before queueing, so the call returns 1 and leaves no
    // entry.
    Message notForUs(kEmsNotify, 9, 0, std::vector<MailRecord>{Mail("else", "x")});
    EXPECT_EQ(ApplyElsewhere(notForUs), 1);
    EXPECT_EQ(store.QueuedNotificationCount(), 0u);
}

TEST_F(DispatcherTest, UsersAreAddedUpdatedAndTheLoginUserClassFollows)
{
    // Starting at class 0 makes the change to 2 visible. amy's class 0 comes after oper's record,
    // so UserClass would end at 0 if the last record counted instead of the login user's.
    store.SetUserClass(0);
    Message add(kEmsNotify, 13, 0, std::vector<UserDataRecord>{UserRec("oper", "C"), UserRec("amy", "A")});
    EXPECT_EQ(Apply(add), 1);
    EXPECT_EQ(store.UserClass(), 2);
    EXPECT_EQ(store.FindUser("amy")->userClass, 0);
    EXPECT_STREQ(store.FindUser("amy")->password, "0123456789");
    Message change(kEmsNotify, 10, 0, std::vector<UserDataRecord>{UserRec("oper", "B")});
    EXPECT_EQ(Apply(change), 1);
    EXPECT_EQ(store.UserClass(), 1);
    EXPECT_EQ(store.FindUser("oper")->userClass, 1);
}

TEST_F(DispatcherTest, UserDeletionSkipsUnknownUsersAndGoesOn)
{
    Message add(kEmsNotify, 13, 0, std::vector<UserDataRecord>{UserRec("ann", "C"), UserRec("cid", "C")});
    Apply(add);
    // bea is unknown and stands between two known users; a loop that stopped there would leave cid
    // in the store.
    Message del(kEmsNotify, 14, 0,
                std::vector<UserDataRecord>{UserRec("ann", "C"), UserRec("bea", "C"), UserRec("cid", "C")});
    EXPECT_EQ(Apply(del), 1);
    EXPECT_EQ(store.FindUser("ann"), nullptr);
    EXPECT_EQ(store.FindUser("cid"), nullptr);
}

TEST_F(DispatcherTest, UsersAddedByNotificationGetTheirScopeMark)
{
    Message locs(kEmsNotify, 20, 0, std::vector<LocationWireRecord>{Loc(1, 0, "top"), Loc(2, 1, "a"), Loc(3, 1, "b")});
    Apply(locs);
    // Locations 2 and 3 both lie under 1, but with scope 2 a record at 2 gets the mark 1 and one
    // at 3 gets 0.
    store.SetUserScope(2);
    Message add(kEmsNotify, 13, 0, std::vector<UserDataRecord>{UserRec("in", "C", 2), UserRec("out", "C", 3)});
    Apply(add);
    EXPECT_EQ(store.FindUser("in")->inScope, 1);
    EXPECT_EQ(store.FindUser("out")->inScope, 0);
    Message nes(kEmsNotify, 31, 0, std::vector<NeWireRecord>{Ne(1, "n1", 1), Ne(2, "n2", 2)});
    // Ne leaves locationId at 0, so the location is written into the message's own bytes, which
    // must happen before Apply reads them.
    reinterpret_cast<NeWireRecord*>(nes.bytes.data())[0].locationId = 2;
    reinterpret_cast<NeWireRecord*>(nes.bytes.data())[1].locationId = 3;
    Apply(nes);
    EXPECT_EQ(store.FindNe(1)->inScope, 1);
    EXPECT_EQ(store.FindNe(2)->inScope, 0);
}

TEST_F(DispatcherTest, LocationTreeRedrawsOnlyForUsersAndNesItShows)
{
    // Scope: location 2 only; 3 is outside it, 0 is the top level.
    Message locs(kEmsNotify, 20, 0, std::vector<LocationWireRecord>{Loc(1, 0, "top"), Loc(2, 1, "a"), Loc(3, 1, "b")});
    Apply(locs);
    store.SetUserScope(2);
    auto users = [](int table, UserDataRecord r) {
        return Message(kEmsNotify, table, 0, std::vector<UserDataRecord>{r});
    };
    // The steps that move NE 1 pass the name it already has, so that the location is the one field
    // that changes.
    auto ne = [](uint32_t id, uint32_t location, const char* name = nullptr) {
        NeWireRecord r = Ne(id, name ? name : ("ne" + std::to_string(id)).c_str(), static_cast<uint8_t>(id));
        r.locationId = location;
        return Message(kEmsNotify, 31, 0, std::vector<NeWireRecord>{r});
    };
    struct Step {
        const char* what;
        Message message;
        int treeChanged;
    };
    // The steps depend on their order. u3 starts at 3, moves to 2, goes back to 3 and is then
    // deleted. A move redraws the tree when either the old or the new place is shown, which is why
    // leaving the scope also gives 1. Location 0 counts as shown although the scope is 2.
    Step steps[] = {
        {"user added outside the scope", users(13, UserRec("u3", "C", 3)), 0},
        {"user added inside the scope", users(13, UserRec("u2", "C", 2)), 1},
        {"user added at the top level", users(13, UserRec("u0", "C", 0)), 1},
        {"user kept where it was", users(10, UserRec("u3", "C", 3)), 0},
        {"user moved into the scope", users(10, UserRec("u3", "C", 2)), 1},
        {"user moved out of the scope", users(10, UserRec("u3", "C", 3)), 1},
        {"user outside the scope deleted", users(14, UserRec("u3", "C", 3)), 0},
        {"user inside the scope deleted", users(14, UserRec("u2", "C", 2)), 1},
        {"NE added outside the scope", ne(1, 3), 0},
        {"NE added inside the scope", ne(2, 2), 1},
        {"NE added at the top level", ne(4, 0), 1},
        {"NE outside the scope renamed", ne(1, 3, "renamed"), 0},
        {"NE moved into the scope", ne(1, 2, "renamed"), 1},
        {"NE moved out of the scope", ne(1, 3, "renamed"), 1},
    };
    for (Step& step : steps) {
        // Cleared for each step, since a 1 left by one step would be read as the result of the
        // next.
        store.locationTreeChanged = 0;
        Apply(step.message);
        EXPECT_EQ(store.locationTreeChanged.load(), step.treeChanged) << step.what;
    }
}

// The function number picks a letter of the role's string. With qm, function 1 finds m and is
// allowed; function 2 lies past the end and is refused, although SetUp's string had 127 letters.
// The letter a grants a request for x as well, while q does not cover m.
TEST_F(DispatcherTest, PrivilegeStringsAreReplacedWhole)
{
    PrivilegeTableRecord p{};
    Put(p.admin, "aaaa");
    Put(p.manager, "qm");
    Put(p.user, "q");
    Message m(kEmsNotify, 15, 0, std::vector<PrivilegeTableRecord>{p});
    EXPECT_EQ(Apply(m), 1);
    EXPECT_TRUE(store.MayUse(0, static_cast<PrivilegeFunction>(3), 'x'));
    EXPECT_TRUE(store.MayUse(1, static_cast<PrivilegeFunction>(1), 'm'));
    EXPECT_FALSE(store.MayUse(1, static_cast<PrivilegeFunction>(2), 'q'));
    EXPECT_FALSE(store.MayUse(2, static_cast<PrivilegeFunction>(0), 'm'));
}

TEST_F(DispatcherTest, LocationBeforeItsParentIsRelinkedWhenTheParentArrives)
{
    Message child(kEmsNotify, 21, 0, std::vector<LocationWireRecord>{Loc(5, 9, "child")});
    Apply(child);
    // The child is kept without a link while location 9 is missing, and still marks the tree as
    // changed.
    EXPECT_EQ(store.FindLocation(5)->GetParent(), nullptr);
    EXPECT_EQ(store.locationTreeChanged.load(), 1);
    Message parent(kEmsNotify, 21, 0, std::vector<LocationWireRecord>{Loc(9, 0, "parent")});
    Apply(parent);
    ASSERT_NE(store.FindLocation(5)->GetParent(), nullptr);
    EXPECT_EQ(store.FindLocation(5)->GetParent()->id, 9u);

    // 9 now names 5 as its parent while 5 hangs under 9. Linking both would make a loop that a
    // walk up through GetParent could not leave, so 9 is left without a parent, 5 keeps its link,
    // and the message still returns 1.
    Message cycle(kEmsNotify, 20, 0, std::vector<LocationWireRecord>{Loc(9, 5, "parent")});
    EXPECT_EQ(Apply(cycle), 1);
    EXPECT_EQ(store.FindLocation(9)->GetParent(), nullptr);
    EXPECT_EQ(store.FindLocation(5)->GetParent()->id, 9u);

    Message del(kEmsNotify, 22, 0, std::vector<LocationWireRecord>{Loc(9, 0, ""), Loc(77, 0, "")});
    EXPECT_EQ(Apply(del), 1);
    EXPECT_EQ(store.FindLocation(9), nullptr);
    // Deleting 9 does not take its child along: 5 becomes a root. The unknown 77 changes nothing.
    EXPECT_EQ(store.FirstRootLocation()->id, 5u);
}

TEST_F(DispatcherTest, NeDeletionSkipsUnknownNes)
{
    Message add(kEmsNotify, 31, 0, std::vector<NeWireRecord>{Ne(1, "a", 1), Ne(3, "c", 3)});
    Apply(add);
    Message del(kEmsNotify, 32, 0, std::vector<NeWireRecord>{Ne(1, "a", 1), Ne(2, "b", 2), Ne(3, "c", 3)});
    EXPECT_EQ(Apply(del), 1);
    EXPECT_EQ(store.NeCount(), 0u);
}

TEST_F(DispatcherTest, NeUpdateTakesFieldsAndClampsTheMapPosition)
{
    NeWireRecord r = Ne(1, "a", 1);
    r.mapX = 200.0f;
    r.mapY = -95.0f;
    Message add(kEmsNotify, 31, 0, std::vector<NeWireRecord>{r});
    Apply(add);
    CNeRecord* ne = store.FindNe(1);
    ASSERT_NE(ne, nullptr);
    EXPECT_EQ(ne->root.flags & kNodeFlagNewNe, kNodeFlagNewNe);
    EXPECT_FLOAT_EQ(ne->mapX, 180.0f);
    EXPECT_FLOAT_EQ(ne->mapY, -90.0f);
    EXPECT_EQ(ne->moved, 1);
    EXPECT_STREQ(ne->ftpPassword, "secret");
    EXPECT_EQ(ne->autoSync, 1);
    EXPECT_EQ(ne->root.GetDetectedType(), 2u);
    EXPECT_EQ(ne->root.GetProvisionedTypeRaw(), kTypeUnknown); // server mode keeps the plan

    r.address[3] = 50;
    Put(r.name, "renamed");
    Message again(kEmsNotify, 30, 0, std::vector<NeWireRecord>{r});
    Apply(again);
    // The second message brings 200 and -95 again. The NE counts as unmoved because the comparison
    // goes by the clamped values, 180 and -90; against the raw ones it would seem to move with
    // each update.
    EXPECT_EQ(ne->moved, 0);
    EXPECT_EQ(store.neAddressChanged.load(), 1);
    EXPECT_EQ(store.neDataChanged.load(), 1);
    const uint8_t ip[4] = {10, 0, 0, 50};
    EXPECT_EQ(store.FindNeByAddress(ip, 161), ne);
    EXPECT_EQ(store.FindNeByName("renamed"), ne);
}

TEST_F(DispatcherTest, DirectControlTakesTheModelAsPlannedType)
{
    // Set before the message is applied, since the mode decides whether the record's model 2 also
    // becomes the planned type; in server mode the plan stays unknown, as in the test above.
    host.direct = 1;
    Message add(kEmsNotify, 31, 0, std::vector<NeWireRecord>{Ne(1, "a", 1)});
    Apply(add);
    CNeRecord* ne = store.FindNe(1);
    EXPECT_EQ(ne->root.GetProvisionedTypeRaw(), 2u);
    EXPECT_EQ(ne->root.GetProvisionState(), 0);
    EXPECT_EQ(ne->root.UsedChildren(), 1); // the model built the shelf
}

TEST_F(DispatcherTest, ShortListNesKeepThePortTheLookupsSearch)
{
    // The record built here sets no port. The NE has 161 once it is added and must keep it when
    // the address changes, because FindNeByAddress takes address and port together and would miss
    // it otherwise.
    NeShortRecord r{};
    r.neId = 4;
    Put(r.name, "short");
    r.address[0] = 10; r.address[3] = 4;
    r.model = 2;
    Message first(kEmsReply, 33, 0, std::vector<NeShortRecord>{r});
    Apply(first);
    CNeRecord* ne = store.FindNe(4);
    ASSERT_NE(ne, nullptr);
    EXPECT_EQ(ne->port, 161);
    r.address[3] = 44;
    Message moved(kEmsReply, 33, 0, std::vector<NeShortRecord>{r});
    Apply(moved);
    EXPECT_EQ(ne->port, 161);
    const uint8_t ip[4] = {10, 0, 0, 44};
    EXPECT_EQ(store.FindNeByAddress(ip, 161), ne);
    EXPECT_EQ(store.neAddressChanged.load(), 1);
}

TEST_F(DispatcherTest, MisplannedNeIgnoresBoardAndPortAlarmsButTheTrapRingSeesThem)
{
    CNeRecord* ne = PlannedNe();
    // The detected model is still 2, so plan and detection disagree. The port's severity then
    // stays 0, while the trap goes to the host with the NE's id.
    ne->root.SetProvisionedType(4); // planned as another model
    Message m(kEmsNotify, 330, 7, std::vector<EntityAlarmRecord>{Alarm(10101, 2, 2, 1, 64)});
    EXPECT_EQ(Apply(m), 1);
    EXPECT_EQ(FindEntityByIndex(ne, 10101)->GetSeverity(), 0);
    ASSERT_EQ(host.traps.size(), 1u);
    EXPECT_EQ(host.traps[0].first, 7u);
    EXPECT_EQ(host.traps[0].second.entityIndex, 10101u);
}

TEST_F(DispatcherTest, AlarmTimesAndServiceEffectInServerMode)
{
    CNeRecord* ne = PlannedNe();
    CEntityNode* card = FindEntityByIndex(ne, 10100);
    // 5 is neither of the record's times, so a node that still shows 5 kept its own and one that
    // shows 2000 took the record's.
    ne->root.SetReceiveTime(5);
    ne->root.SetAlarmBits(0x8);
    card->SetReceiveTime(5);
    card->SetAlarmBits(0x4);
    // The nodes' bits already equal the records': the NE's receive time
    // stays, the card's is taken all the same.
    Message m(kEmsReply, 325, 7,
              std::vector<EntityAlarmRecord>{Alarm(1, 0x8, 3, 1, 2), Alarm(10100, 0x4, 2, 1, 100)});
    EXPECT_EQ(Apply(m), 1);
    EXPECT_EQ(ne->root.GetReceiveTime(), 5u);
    EXPECT_EQ(ne->root.GetOccurTime(), 1000u);
    EXPECT_EQ(card->GetReceiveTime(), 2000u);
    EXPECT_EQ(card->GetOccurTime(), 1000u);
    EXPECT_EQ(card->StoredServiceEffect(), 0);
    EXPECT_EQ(ne->root.StoredServiceEffect(), 1);
    EXPECT_EQ(ne->neServiceEffect, 1);
    // neSeverity follows the NE's own record: it is 3 although the card's 2 is worse.
    EXPECT_EQ(ne->neSeverity, 3);
    EXPECT_EQ(card->GetSeverity(), 2);
    EXPECT_EQ(ne->root.flags & kNodeFlagRefreshSeverity, 0u); // refresh pass ran
}

// In server mode a message tells of one NE, and the record that takes the
// NE out of service ends what its tree takes of the message: a port's record
// before it is applied, one after it is not (the trap ring sees them all).
TEST_F(DispatcherTest, NeTakenOutOfServiceEndsTheMessageInServerMode)
{
    CNeRecord* ne = PlannedNe();
    // The middle record, for index 1 with alarm bits 1, takes the NE out of service. In the second
    // message the NE's record has bits 4 and leaves it in service.
    Message m(kEmsNotify, 330, 7,
              std::vector<EntityAlarmRecord>{Alarm(10101, 2, 2, 1, 64), Alarm(1, 1, 1, 1, 2),
                                             Alarm(10102, 2, 3, 1, 64)});
    EXPECT_EQ(Apply(m), 1);
    EXPECT_EQ(ne->root.IsInService(), 0);
    EXPECT_EQ(ne->neSeverity, 0) << "an NE out of service shows no severity of its own";
    EXPECT_EQ(FindEntityByIndex(ne, 10101)->RawAlarmBits(), 2u) << "the record before the NE's";
    EXPECT_EQ(FindEntityByIndex(ne, 10102)->RawAlarmBits(), 0u) << "the record after the NE's";
    EXPECT_EQ(host.traps.size(), 3u);
    // An NE that stays in service goes on to the records behind its own.
    CNeRecord* other = PlannedNe(8);
    Message stays(kEmsNotify, 330, 8,
                  std::vector<EntityAlarmRecord>{Alarm(1, 4, 2, 1, 2), Alarm(10102, 2, 3, 1, 64)});
    EXPECT_EQ(Apply(stays), 1);
    EXPECT_EQ(FindEntityByIndex(other, 10102)->RawAlarmBits(), 2u);
}

// A record without alarm bits clears the entity whatever severity it
// carries, on every road an alarm state comes by and in both modes: the
// entity, the NE's own severity and its worst severity no longer count an
// alarm.
TEST_F(DispatcherTest, NoAlarmBitsClearWhateverSeverityComesWithThem)
{
    const auto state = [](std::uint32_t ne, std::uint32_t bits, std::uint32_t severity) {
        EntityStateRecord s{};
        s.neId = ne;
        s.alarmBits = bits;
        s.severity = severity;
        s.serviceEffect = 1;
        s.provisionedType = s.detectedType = 2;
        return s;
    };
    struct Road {
        const char* what;
        EntityIndex entity;
        // Brings the entity's alarm with severity 2 whatever the bits are, so the clearing call
        // with bits 0 still carries 2.
        std::function<void(std::uint32_t ne, std::uint32_t bits)> send;
    };
    const Road roads[] = {
        {"a port's notification (330)", 10102,
         [this](std::uint32_t ne, std::uint32_t bits) {
             Message m(kEmsNotify, 330, ne, std::vector<EntityAlarmRecord>{Alarm(10102, bits, 2, 1, 64)});
             EXPECT_EQ(Apply(m), 1);
         }},
        {"a port's current alarms (325)", 10102,
         [this](std::uint32_t ne, std::uint32_t bits) {
             Message m(kEmsReply, 325, ne, std::vector<EntityAlarmRecord>{Alarm(10102, bits, 2, 1, 64)});
             EXPECT_EQ(Apply(m), 1);
         }},
        {"a port's synchronisation (332)", 10102,
         [this](std::uint32_t ne, std::uint32_t bits) {
             Message m(kEmsReply, 332, ne, std::vector<EntityAlarmRecord>{Alarm(10102, bits, 2, 1, 64)});
             EXPECT_EQ(Apply(m), 1);
         }},
        {"the NE's own notification (330)", 1,
         [this](std::uint32_t ne, std::uint32_t bits) {
             Message m(kEmsNotify, 330, ne, std::vector<EntityAlarmRecord>{Alarm(1, bits, 2, 1, 2)});
             EXPECT_EQ(Apply(m), 1);
         }},
        {"the NE's state at a log-on (34)", 1,
         [&, this](std::uint32_t ne, std::uint32_t bits) {
             Message m(kEmsReply, 34, 0, std::vector<EntityStateRecord>{state(ne, bits, 2)});
             EXPECT_EQ(Apply(m), 1);
         }},
    };
    struct Mode {
        const char* what;
        int direct;
    };
    // Raised before use, the id runs from 8 to 17 over two modes and five roads, so each pair gets
    // an NE without earlier alarms.
    std::uint32_t id = 7;
    for (const Mode& mode : {Mode{"server mode", 0}, Mode{"direct control", 1}}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(mode.what) + ", " + road.what);
            host.direct = mode.direct;
            CNeRecord* ne = PlannedNe(++id);
            road.send(id, 4);
            // Without this check a road that set no alarm at all would pass the zeros below.
            ASSERT_EQ(FindEntityByIndex(ne, road.entity)->GetSeverity(), 2);
            road.send(id, 0);
            EXPECT_EQ(FindEntityByIndex(ne, road.entity)->GetSeverity(), 0);
            EXPECT_EQ(ne->neSeverity, 0);
            EXPECT_EQ(ne->GetWorstSeverity(1), 0);
        }
    }
}

TEST_F(DispatcherTest, DirectControlSyncTakesTheWorstPortSeverityForTheNe)
{
    host.direct = 1;
    CNeRecord* ne = PlannedNe();
    Message m(kEmsReply, 332, 7,
              std::vector<EntityAlarmRecord>{Alarm(10101, 2, 2, 2, 64), Alarm(10102, 2, 4, 2, 64)});
    EXPECT_EQ(Apply(m), 1);
    // Of 2 and 4 the lower is worse, so the NE's node takes 2 although the message has no record
    // for index 1.
    EXPECT_EQ(ne->root.RawSeverity(), 2);
    EXPECT_EQ(host.traps.size(), 0u); // only alarm changes reach the trap ring
}

// In direct control the NE's node holds the worst of its own alarm and its
// equipment's, whichever changed last: the NE's own major row applied after a
// port's critical alarm leaves it critical (the poll applies the NE's row in
// the middle of its round), and once the port clears it is the NE's own again.
TEST_F(DispatcherTest, DirectControlKeepsTheNesNodeAtTheWorstOfItsOwnAlarmAndItsEquipments)
{
    host.direct = 1;
    CNeRecord* ne = PlannedNe();
    Message port(kEmsNotify, 330, 7, std::vector<EntityAlarmRecord>{Alarm(10102, 2, 1, 1, 64)});
    EXPECT_EQ(Apply(port), 1);
    Message own(kEmsNotify, 330, 7, std::vector<EntityAlarmRecord>{Alarm(1, 4, 2, 1, 2)});
    EXPECT_EQ(Apply(own), 1);
    // neSeverity keeps the NE's own 2 while the node shows the port's 1, the worse of the two.
    // Keeping them apart is what lets the node go back to 2 after the port clears.
    EXPECT_EQ(ne->neSeverity, 2);
    EXPECT_EQ(ne->root.RawSeverity(), 1) << "the NE's own row put its node below its critical port";
    Message portCleared(kEmsNotify, 330, 7, std::vector<EntityAlarmRecord>{Alarm(10102, 0, 1, 1, 64)});
    EXPECT_EQ(Apply(portCleared), 1);
    ne->SettleSeverity();
    EXPECT_EQ(ne->root.RawSeverity(), 2) << "the NE's own alarm was lost with its port's";
}

TEST_F(DispatcherTest, AlarmsForUnknownNesOrEntitiesChangeNothing)
{
    PlannedNe();
    Message unknownNe(kEmsNotify, 330, 99, std::vector<EntityAlarmRecord>{Alarm(1, 2, 2)});
    EXPECT_EQ(Apply(unknownNe), 1);
    // 12399 and 0 match no entity of NE 7. The message still counts as applied, so a result of 1
    // does not prove that a record found its target.
    Message unknownEntity(kEmsNotify, 330, 7, std::vector<EntityAlarmRecord>{Alarm(12399, 2, 2), Alarm(0, 2, 2)});
    EXPECT_EQ(Apply(unknownEntity), 1);
    Message acks(kEmsNotify, 333, 99, std::vector<AlarmAckRecord>{AlarmAckRecord{}});
    EXPECT_EQ(Apply(acks), 1);
}

TEST_F(DispatcherTest, RecordsSmallerThanTheLayoutAreNotRead)
{
    // Records of 4 bytes are shorter than an NE record. The record size has to be checked first,
    // since reading a full record would run past the 12 bytes held here.
    Message m(kEmsNotify, 31, 0, std::vector<uint32_t>{1, 2, 3});
    EXPECT_EQ(Apply(m), 1);
    EXPECT_EQ(store.NeCount(), 0u);
}

TEST_F(DispatcherTest, AcknowledgementsKeepTheirOwnUserAndTime)
{
    CNeRecord* ne = PlannedNe();
    AlarmAckRecord a{}, b{};
    a.entityIndex = 10101; Put(a.ackUser, "ann"); a.ackTime = 111;
    b.entityIndex = 10102; Put(b.ackUser, "bob"); b.ackTime = 222;
    Message m(kEmsNotify, 333, 7, std::vector<AlarmAckRecord>{a, b});
    EXPECT_EQ(Apply(m), 1);
    EXPECT_STREQ(FindEntityByIndex(ne, 10101)->GetAckUser(), "ann");
    EXPECT_EQ(FindEntityByIndex(ne, 10101)->GetAckTime(), 111u);
    EXPECT_STREQ(FindEntityByIndex(ne, 10102)->GetAckUser(), "bob");
    EXPECT_EQ(FindEntityByIndex(ne, 10102)->IsAcknowledged(), 1);
}

TEST_F(DispatcherTest, SummarySetsTheFirstThreeCounters)
{
    // Counter 4 is set to 9 beforehand. The record's 4, 0 and 7 go to counters 1 to 3, and counter
    // 4 keeps its 9.
    store.SetActiveAlarmCount(4, 9);
    AlarmSummaryRecord r{4, 0, 7};
    Message m(kEmsNotify, 335, 0, std::vector<AlarmSummaryRecord>{r});
    EXPECT_EQ(Apply(m), 1);
    EXPECT_EQ(store.GetActiveAlarmCount(1), 4);
    EXPECT_EQ(store.GetActiveAlarmCount(2), 0);
    EXPECT_EQ(store.GetActiveAlarmCount(3), 7);
    EXPECT_EQ(store.GetActiveAlarmCount(4), 9);
}

TEST_F(DispatcherTest, AlarmDefinitionsChangeOnlyNamedDefinitions)
{
    AlarmDefinitionRecord named{}, unnamed{};
    // Number 1 has a name in the store and number 9 has none. Both records bring severity 4 and
    // reporting 0, so the 0 and 1 still found for number 9 show that its record was ignored.
    // Neither record sets a name, and CARDFAIL has to outlast the update.
    named.entityModel = 100; named.alarmNumber = 1; named.severity = 4; named.reporting = 0; named.suppressedBy = 1;
    unnamed.entityModel = 100; unnamed.alarmNumber = 9; unnamed.severity = 4;
    Message m(kEmsReply, 327, 0, std::vector<AlarmDefinitionRecord>{named, unnamed});
    EXPECT_EQ(Apply(m), 1);
    const CEntityAlarmDef* d1 = store.GetAlarmDefinition(100, 1);
    EXPECT_EQ(d1->severity, 4);
    EXPECT_EQ(d1->reportingEnabled, 0);
    EXPECT_EQ(d1->suppressedBy, 1u);
    EXPECT_STREQ(d1->name, "CARDFAIL");
    const CEntityAlarmDef* d9 = store.GetAlarmDefinition(100, 9);
    EXPECT_EQ(d9->severity, 0);
    EXPECT_EQ(d9->reportingEnabled, 1);
}

TEST_F(DispatcherTest, BoardRecordsSetIndicatorBitsAndTypes)
{
    CNeRecord* ne = PlannedNe();
    BoardRecord b{};
    b.entityIndex = 10200;
    b.plannedType = 100;
    b.statusFlag = 1;
    b.aal5Encapsulation = 1;
    b.runTimeTaggedMode = 2;
    CEntityNode* slot2 = FindEntityByIndex(ne, 10200);
    // Bit 0x04 is set beforehand and must not show among the board bits afterwards: they are
    // rewritten from the record, not added to.
    slot2->flags = 0x04;
    Message m(kEmsReply, 323, 7, std::vector<BoardRecord>{b});
    EXPECT_EQ(Apply(m), 1);
    EXPECT_EQ(slot2->flags & kNodeBoardBits, 0x08u);
    // The record's plannedType 100 ends up as the slot's detected type, and the node then has four
    // children, with type 64 at 10204.
    EXPECT_EQ(slot2->GetDetectedType(), 100u);
    EXPECT_EQ(slot2->UsedChildren(), 4);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 10204), 64u);
}

TEST_F(DispatcherTest, NeStatesSetTheNeNode)
{
    CNeRecord* ne = PlannedNe();
    EntityStateRecord s{};
    s.neId = 7; s.alarmBits = 4; s.severity = 2; s.serviceEffect = 1;
    s.provisionedType = 2; s.detectedType = 2; s.occurTime = 10; s.receiveTime = 20;
    EntityStateRecord unknown = s;
    // The copy for NE 8, which the store does not hold, goes first, so NE 7 gets its values only
    // if the loop carries on.
    unknown.neId = 8;
    Message m(kEmsReply, 34, 0, std::vector<EntityStateRecord>{unknown, s});
    EXPECT_EQ(Apply(m), 1);
    EXPECT_EQ(ne->root.RawAlarmBits(), 4u);
    EXPECT_EQ(ne->root.GetReceiveTime(), 20u);
    EXPECT_EQ(ne->neSeverity, 2);
    EXPECT_EQ(ne->GetEntitySeverity(1), 2);
}

TEST_F(DispatcherTest, KeepAliveIsAnswered)
{
    Message m(kEmsNotify, 5, 0, std::vector<uint8_t>{0});
    // The answer goes out through the host while the message is applied, so the count is 1 as soon
    // as Apply returns.
    EXPECT_EQ(Apply(m), 1);
    EXPECT_EQ(host.keepAlives, 1);
}

} // namespace
} // namespace ovram
