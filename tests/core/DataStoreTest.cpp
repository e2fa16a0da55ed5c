/*
 * Drives CDataStore through its public calls and checks that its sorted lists, indexes, location
 * tree and scope marks agree after each change. Small helpers copy a list into a vector, so that
 * one comparison covers both content and order. Records are changed in place through the pointers
 * the store hands out, and the store is told afterwards with calls such as ResortNe or
 * ResolveLocationParents; several tests look at the time between those two steps. The NE
 * credential defaults live outside any store, so the test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/DataStore.h"
#include "tests/core/StoreFixture.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

using test::SmallStore;

std::vector<std::string> UserNames(CDataStore& s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.UserCount(); ++i)
        out.push_back(s.UserAt(i)->name);
    return out;
}

std::vector<std::string> NeNames(CDataStore& s)
{
    // Follows the next links instead of an index, so this shows the order of the linked list
    // itself.
    std::vector<std::string> out;
    for (CNeRecord* ne = s.FirstNe(); ne; ne = ne->next)
        out.push_back(ne->name);
    return out;
}

// Children of a location (or of the root level) by id, in order.
std::vector<uint32_t> Children(CDataStore& s, uint32_t parent)
{
    std::vector<uint32_t> out;
    // Parent 0 stands for the root level. Any other parent must already be in the store, because
    // the result of FindLocation is used unchecked.
    CLocationRecord* first = parent ? s.FindLocation(parent)->GetFirstChild() : s.FirstRootLocation();
    for (CLocationRecord* l = first; l; l = l->GetNextSibling())
        out.push_back(l->id);
    return out;
}

// Adds a location in two steps: the record goes in first, then SetParentId on the store's own
// record links it into the tree. The parent need not exist yet; SetParentId still returns 0 then.
// Without a name the location is called after its id, such as L21, which keeps names distinct.
void AddLocation(CDataStore& s, uint32_t id, uint32_t parent, const char* name = nullptr)
{
    const std::string n = name ? name : "L" + std::to_string(id);
    // This record ends with the helper, so the tests that look the location up later rely on the
    // store holding one of its own.
    CLocationRecord l(id, n.c_str(), "", 0);
    ASSERT_EQ(s.AddLocation(&l), 0);
    ASSERT_EQ(s.FindLocation(id)->SetParentId(parent), 0);
}

// One line of a test tree; parent 0 puts the location at the root level.
struct IdAndParent {
    uint32_t id, parent;
};

// A location tree, each parent listed before its children.
void AddLocations(CDataStore& s, std::initializer_list<IdAndParent> tree)
{
    for (const IdAndParent& l : tree)
        AddLocation(s, l.id, l.parent);
}

// The scope is the id of the location whose subtree the user may see, and 0 means everything.
CUserRecord User(const char* name, uint32_t scope = 0)
{
    return CUserRecord(name, "pw", "", "", "", "", scope, 2, "");
}

TEST(DataStoreUsersTest, KeptInNameOrderWithoutDuplicates)
{
    CDataStore s;
    // The second bob is answered with 0 like a real add, so the return value does not tell a
    // caller that the name was taken.
    for (const char* n : {"bob", "alice", "carol", "bob"}) {
        const CUserRecord u = User(n);
        EXPECT_EQ(s.AddUser(&u), 0);
    }
    EXPECT_EQ(UserNames(s), (std::vector<std::string>{"alice", "bob", "carol"}));
    EXPECT_EQ(s.AddUser(nullptr), -1);
    EXPECT_EQ(s.DeleteUserByName("aaron"), -1);
    EXPECT_EQ(s.DeleteUserByName("bob"), 0);
    EXPECT_EQ(s.FindUser("bob"), nullptr);
    // A null name means no particular user: FindUser gives the first in name order, and DeleteUser
    // below removes all that are left.
    EXPECT_STREQ(s.FindUser(nullptr)->name, "alice");
    s.DeleteUser(nullptr);
    EXPECT_EQ(s.UserCount(), 0u);
}

TEST(DataStoreNesTest, IndexesStaySortedAndGrowInSteps)
{
    SmallStore s;
    for (uint32_t id : {30u, 10u, 20u})
        ASSERT_NE(s.AddSmallNe(id, ("ne" + std::to_string(id)).c_str(), static_cast<uint8_t>(id)), nullptr);
    EXPECT_EQ(s.NeAtIdIndex(0)->neId, 10u);
    EXPECT_EQ(s.NeAtIdIndex(1)->neId, 20u);
    EXPECT_EQ(s.NeAtIdIndex(2)->neId, 30u);
    for (uint32_t id : {10u, 20u, 30u})
        EXPECT_EQ(s.FindNe(id)->neId, id);
    // Ids 100 to 225 bring the three NEs to 129. They stay below 256, so the cast to one address
    // byte keeps every address distinct.
    for (uint32_t id = 100; s.NeCount() < 129; ++id)
        ASSERT_NE(s.AddSmallNe(id, ("n" + std::to_string(id)).c_str(), static_cast<uint8_t>(id)), nullptr);
    // 129 is one more than 128, which takes the capacity to 256.
    EXPECT_EQ(s.NeCapacity(), 256u);
    const uint8_t ip[4] = {10, 0, 0, 20};
    EXPECT_EQ(s.FindNeByAddress(ip, 161)->neId, 20u);
    EXPECT_EQ(s.FindNeByAddress(ip, 162), nullptr);
    // With 0 as the second argument a missing id gives the place where it would be inserted: 15
    // belongs between 10 and 20, so index 1. With 1 the id has to be there.
    EXPECT_EQ(s.IndexOfNeId(15, 0), 1);
    EXPECT_EQ(s.IndexOfNeId(15, 1), -1);
}

TEST(DataStoreNesTest, RefusesDuplicateIdNameOrAddress)
{
    // Each refused NE shares one key with the first and differs in the other two, so that key
    // alone must be enough to refuse it.
    SmallStore s;
    ASSERT_NE(s.AddSmallNe(1, "alpha", 1), nullptr);
    EXPECT_EQ(s.AddSmallNe(1, "beta", 2), nullptr);   // same id
    EXPECT_EQ(s.AddSmallNe(2, "alpha", 2), nullptr);  // same name
    EXPECT_EQ(s.AddSmallNe(3, "gamma", 1), nullptr);  // same address and port
    EXPECT_EQ(s.AddNe(nullptr), -1);
    EXPECT_EQ(s.NeCount(), 1u);
}

TEST(DataStoreNesTest, ResortMovesARenamedNe)
{
    SmallStore s;
    s.AddSmallNe(1, "b", 1);
    s.AddSmallNe(2, "c", 2);
    s.AddSmallNe(3, "d", 3);
    CNeRecord* ne = s.FindNe(1);
    ne->SetName("z");
    const uint8_t ip[4] = {10, 0, 0, 99};
    ne->SetIp(ip, 161);
    s.ResortNe(1);
    EXPECT_EQ(NeNames(s), (std::vector<std::string>{"c", "d", "z"}));
    EXPECT_EQ(s.NeAtAddressIndex(2)->neId, 1u);
    const uint8_t before[4] = {10, 0, 0, 1};
    EXPECT_EQ(s.FindNeByAddress(ip, 161), ne);
    EXPECT_EQ(s.FindNeByAddress(before, 161), nullptr);
    EXPECT_EQ(s.FindNeByName("z"), ne);
    // With 0 the search settles for the next name in order, so y leads to z; with 1 it wants the
    // exact name.
    EXPECT_EQ(s.SeekNeByName("y", 0)->neId, 1u);
    EXPECT_EQ(s.SeekNeByName("y", 1), nullptr);
    EXPECT_EQ(s.DeleteNe(2), 0);
    EXPECT_EQ(s.DeleteNe(2), -1);
    EXPECT_EQ(NeNames(s), (std::vector<std::string>{"d", "z"}));
}

// A name or address changed without a resort leaves the indexes out of
// order for that NE; deleting it must still take it out of every index, or
// the indexes would keep a freed record.
TEST(DataStoreNesTest, NeChangedWithoutResortLeavesNoTraceWhenDeleted)
{
    const uint8_t moved[4] = {10, 0, 0, 99};
    const uint8_t kept[4] = {10, 0, 0, 2};
    struct Case {
        const char* what;
        const char* name;       // the name the NE takes
        const uint8_t* address; // and its address
    } cases[] = {
        {"renamed", "a", kept},
        {"moved", "c", moved},
        {"renamed and moved", "z", moved},
    };
    for (const Case& c : cases) {
        SmallStore s;
        for (uint8_t id = 1; id <= 3; ++id)
            ASSERT_NE(s.AddSmallNe(id, std::string(1, char('a' + id)).c_str(), id), nullptr);
        CNeRecord* ne = s.FindNe(2);
        ne->SetName(c.name);
        ne->SetIp(c.address, 161);
        EXPECT_EQ(s.DeleteNe(2), 0) << c.what;
        EXPECT_EQ(NeNames(s), (std::vector<std::string>{"b", "d"})) << c.what;
        EXPECT_EQ(s.FindNeByName(c.name), nullptr) << c.what;
        EXPECT_EQ(s.FindNeByAddress(c.address, 161), nullptr) << c.what;
        // Two NEs are left at indexes 0 and 1; a stale entry for the deleted one would show up at
        // index 2.
        EXPECT_EQ(s.NeAtAddressIndex(2), nullptr) << c.what;
        ASSERT_NE(s.AddSmallNe(4, "c", 2), nullptr) << c.what << ": the name and address are free again";
        EXPECT_EQ(NeNames(s), (std::vector<std::string>{"b", "c", "d"})) << c.what;
    }
}

// A trap's sender is looked up by address in one step through an index the
// store keeps beside its sorted list. After every add, delete and address
// change (in place, then resorted as the NE list message does), each address
// must give the NE that has it, and an address no NE has any more must give
// none; an index entry left behind for a deleted NE would be read after it
// was freed.
TEST(DataStoreNesTest, AddressLookupFollowsEveryAddDeleteAndAddressChange)
{
    // Gives an NE a new last address byte at port 161. With resort false the store still has it
    // filed under the old address until ResortNe is called.
    const auto move = [](SmallStore& s, uint32_t id, uint8_t lastByte, bool resort = true) {
        const uint8_t ip[4] = {10, 0, 0, lastByte};
        s.FindNe(id)->SetIp(ip, 161);
        if (resort)
            s.ResortNe(id);
    };
    struct Step {
        const char* what;
        std::function<void(SmallStore&)> apply;
    };
    const std::vector<Step> steps = {
        {"four NEs added",
         [](SmallStore& s) {
             for (uint8_t id = 1; id <= 4; ++id)
                 ASSERT_NE(s.AddSmallNe(id, std::string(1, char('a' + id)).c_str(), id), nullptr);
         }},
        {"one deleted", [](SmallStore& s) { ASSERT_EQ(s.DeleteNe(2), 0); }},
        {"another added at its address", [](SmallStore& s) { ASSERT_NE(s.AddSmallNe(5, "x", 2), nullptr); }},
        {"an address changed", [&](SmallStore& s) { move(s, 3, 9); }},
        {"an NE moved onto another's address", [&](SmallStore& s) { move(s, 1, 4); }},
        {"the NE first at that address deleted", [](SmallStore& s) { ASSERT_EQ(s.DeleteNe(4), 0); }},
        {"two NEs swap addresses",
         [&](SmallStore& s) {
             // NE 1 goes from .4 to .9 and NE 3 from .9 to .4. Both change before either is
             // resorted, so for a while each holds the address the other was last filed under.
             move(s, 1, 9, false);
             move(s, 3, 4, false);
             s.ResortNe(1);
             s.ResortNe(3);
         }},
        {"an address changed in place and the NE deleted before its resort",
         [&](SmallStore& s) {
             // NE 5 was filed under .2 but its record now says .7, so the delete can't find the
             // entry by the record's current address. Both addresses must give nothing afterwards.
             move(s, 5, 7, false);
             ASSERT_EQ(s.DeleteNe(5), 0);
         }},
        {"a port changed",
         [](SmallStore& s) {
             CNeRecord* ne = s.FindNe(1);
             // The record's own address is passed back in, so the port is all that changes.
             ne->SetIp(ne->ip, 162);
             s.ResortNe(1);
         }},
        {"an NE added at a freed address", [](SmallStore& s) { ASSERT_NE(s.AddSmallNe(6, "y", 7), nullptr); }},
    };
    SmallStore s;
    for (const Step& step : steps) {
        step.apply(s);
        SCOPED_TRACE(step.what);
        for (uint8_t last = 1; last <= 9; ++last) {
            for (uint16_t port : {uint16_t{161}, uint16_t{162}}) {
                const uint8_t ip[4] = {10, 0, 0, last};
                std::vector<CNeRecord*> holders;
                // The expected answer comes from a scan by id over all ids the steps use, without
                // the address index under test. When several NEs share an address, any one of them
                // is accepted.
                for (uint32_t id = 1; id <= 6; ++id)
                    if (CNeRecord* ne = s.FindNe(id); ne && CompareIpPort(ne->ip, ne->port, ip, port) == 0)
                        holders.push_back(ne);
                CNeRecord* found = s.FindNeByAddress(ip, port);
                const std::string where = "10.0.0." + std::to_string(last) + ":" + std::to_string(port);
                if (holders.empty())
                    EXPECT_EQ(found, nullptr) << where;
                else
                    EXPECT_NE(std::find(holders.begin(), holders.end(), found), holders.end()) << where;
            }
        }
    }
    s.DeleteAllNes();
    // NE 6 had this address until DeleteAllNes, so the address index must have been emptied along
    // with the list.
    const uint8_t last[4] = {10, 0, 0, 7};
    EXPECT_EQ(s.FindNeByAddress(last, 161), nullptr);
}

TEST(DataStoreLocationsTest, IdChangedInPlaceIsFoundUnderTheNewIdOnly)
{
    CDataStore s;
    AddLocations(s, {{1, 0}, {2, 1}});
    // The id is written straight into the record without telling the store. Lookup must follow the
    // record, and the old id must be free for a new location further down.
    s.FindLocation(2)->id = 7;
    EXPECT_EQ(s.FindLocation(2), nullptr);
    ASSERT_NE(s.FindLocation(7), nullptr);
    EXPECT_EQ(s.DeleteLocation(7), 0);
    EXPECT_EQ(s.FindLocation(7), nullptr);
    EXPECT_EQ(s.FindLocation(2), nullptr);
    AddLocation(s, 2, 1);
    EXPECT_EQ(s.FindLocation(2)->parentId, 1u);
}

TEST(DataStoreLocationsTest, LocationWaitsAtRootUntilItsParentArrives)
{
    CDataStore s;
    AddLocation(s, 1, 0);
    AddLocation(s, 5, 9); // 9 does not exist yet
    EXPECT_EQ(Children(s, 0), (std::vector<uint32_t>{1, 5}));
    EXPECT_EQ(s.FindLocation(5)->parentId, 9u);
    AddLocation(s, 9, 1);
    AddLocation(s, 8, 9);
    // Location 5 moves from the root to its parent 9, which has arrived by now. It goes behind 8,
    // which was attached first.
    s.ResolveLocationParents();
    EXPECT_EQ(Children(s, 0), (std::vector<uint32_t>{1}));
    EXPECT_EQ(Children(s, 9), (std::vector<uint32_t>{8, 5}));
    EXPECT_EQ(s.FindLocation(5)->HasAncestor(1), 1);
}

TEST(DataStoreLocationsTest, DeletingALocationMovesItsChildrenToItsParent)
{
    CDataStore s;
    AddLocations(s, {{1, 0}, {2, 1}, {3, 1}, {21, 2}, {22, 2}});
    EXPECT_EQ(s.DeleteLocation(2), 0);
    // The children of 2 are appended behind the remaining child 3 and keep their own order.
    EXPECT_EQ(Children(s, 1), (std::vector<uint32_t>{3, 21, 22}));
    EXPECT_EQ(s.FindLocation(21)->parentId, 1u);
    EXPECT_EQ(s.DeleteLocation(2), -1);
    // Location 1 is at the root level, so its children go there too and their parent id becomes 0.
    EXPECT_EQ(s.DeleteLocation(1), 0);
    EXPECT_EQ(Children(s, 0), (std::vector<uint32_t>{3, 21, 22}));
    EXPECT_EQ(s.FindLocation(3)->parentId, 0u);
}

TEST(DataStoreLocationsTest, RefusesAParentThatWouldCloseACycle)
{
    CDataStore s;
    AddLocations(s, {{1, 0}, {2, 1}, {3, 2}});
    CLocationRecord* top = s.FindLocation(1);
    // The tree is the chain 1, 2, 3 from the top down. Putting 1 under 3, or under itself, would
    // make a walk up the parents endless.
    EXPECT_EQ(top->SetParentId(3), -1);
    EXPECT_EQ(top->SetParentId(1), -1);
    EXPECT_EQ(top->parentId, 0u);
    EXPECT_EQ(Children(s, 0), (std::vector<uint32_t>{1}));
    // A location that waits for a parent in its own subtree stays where it is,
    // and the walk that attaches waiting locations still ends.
    top->parentId = 3;
    s.ResolveLocationParents();
    EXPECT_EQ(Children(s, 0), (std::vector<uint32_t>{1}));
    EXPECT_EQ(s.FindLocation(3)->HasAncestor(1), 1);
}

TEST(DataStoreLocationsTest, RefusesSecondLocationWithTheSameIdOrName)
{
    CDataStore s;
    AddLocation(s, 1, 0, "north");
    CLocationRecord sameName(2, "north", "", 0);
    // A taken name also returns 0, so the lookup by id is what shows that nothing was added. Id 0
    // is an error, because 0 stands for the root level.
    EXPECT_EQ(s.AddLocation(&sameName), 0);
    EXPECT_EQ(s.FindLocation(2), nullptr);
    CLocationRecord zero(0, "x", "", 0);
    EXPECT_EQ(s.AddLocation(&zero), -1);
    EXPECT_EQ(s.FindLocationByName("north")->id, 1u);
}

TEST(DataStoreScopeTest, ScopeMarksFollowTheLocationTree)
{
    SmallStore s;
    // Location 1 has the children 2 and 3, and 4 lies under 2. The last argument of AddSmallNe
    // below is the NE's location.
    AddLocations(s, {{1, 0}, {2, 1}, {3, 1}, {4, 2}});
    const CUserRecord u2 = User("u2", 2), u3 = User("u3", 3), uall = User("uall", 0);
    for (const CUserRecord* u : {&u2, &u3, &uall})
        s.AddUser(u);
    s.AddSmallNe(1, "n4", 1, 4);
    s.AddSmallNe(2, "n3", 2, 3);
    s.AddSmallNe(3, "n0", 3, 0);

    s.SetUserScope(0);
    for (uint32_t id : {1u, 2u, 3u, 4u})
        EXPECT_EQ(s.FindLocation(id)->inScope, 1);
    EXPECT_EQ(s.FindUser("u3")->inScope, 1);
    EXPECT_EQ(s.FindNe(3)->inScope, 1);

    // Scope 2 takes in location 2 and, below it, 4. Its parent 1 and its sibling 3 are out. Users
    // and NEs follow their location, and those with location 0 are out too, since they are not
    // under 2.
    s.SetUserScope(2);
    struct Case { uint32_t location; int in; };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 0}, Case{4, 1}})
        EXPECT_EQ(s.FindLocation(c.location)->inScope, c.in) << c.location;
    EXPECT_EQ(s.FindUser("u2")->inScope, 1);
    EXPECT_EQ(s.FindUser("u3")->inScope, 0);
    EXPECT_EQ(s.FindUser("uall")->inScope, 0);
    EXPECT_EQ(s.FindNe(1)->inScope, 1);
    EXPECT_EQ(s.FindNe(2)->inScope, 0);
    EXPECT_EQ(s.FindNe(3)->inScope, 0);
}

TEST(DataStoreScopeTest, MissingLoginUserPutsNothingInScope)
{
    SmallStore s;
    AddLocation(s, 1, 0);
    const CUserRecord other = User("other", 0);
    s.AddUser(&other);
    s.AddSmallNe(1, "n1", 1, 1);
    // No user has this name. That must not be treated like scope 0, which would put everything in
    // scope; even location id 0 is out.
    s.SetLoginUser("ghost");
    s.SetScopeFromLoginUser();
    EXPECT_EQ(s.FindLocation(1)->inScope, 0);
    EXPECT_EQ(s.FindUser("other")->inScope, 0);
    EXPECT_EQ(s.FindNe(1)->inScope, 0);
    EXPECT_EQ(s.IsLocationIdInScope(0), 0);

    s.SetLoginUser("other");
    // This user exists and has scope 0, so the same store is now fully in scope.
    s.SetScopeFromLoginUser();
    EXPECT_EQ(s.FindLocation(1)->inScope, 1);
    EXPECT_EQ(s.FindNe(1)->inScope, 1);
}

TEST(DataStoreCountersTest, OnlySeveritiesOneToFiveAreCounted)
{
    CDataStore s;
    s.SetActiveAlarmCount(3, 7);
    // Severity 6 is out of range: the value is dropped, and reading it back gives 0.
    s.SetActiveAlarmCount(6, 9);
    EXPECT_EQ(s.GetActiveAlarmCount(3), 7);
    EXPECT_EQ(s.GetActiveAlarmCount(0), 0);
    EXPECT_EQ(s.GetActiveAlarmCount(6), 0);
}

TEST(UserRoleTest, LettersMapToClasses)
{
    // The whole text must be one capital letter; a lower-case letter, a longer text, an empty one
    // and null all give -1.
    EXPECT_EQ(ParseUserRole("A"), 0);
    EXPECT_EQ(ParseUserRole("B"), 1);
    EXPECT_EQ(ParseUserRole("C"), 2);
    EXPECT_EQ(ParseUserRole("a"), -1);
    EXPECT_EQ(ParseUserRole("AB"), -1);
    EXPECT_EQ(ParseUserRole(""), -1);
    EXPECT_EQ(ParseUserRole(nullptr), -1);
}


TEST(DataStoreStartupTest, MissingDefinitionFileIsNamed)
{
    test::TempDir dir;
    test::WriteFile(dir.File("models.dat"), "[ENTITYMODELLIST]\nMODELCNT=0\n");
    test::WriteFile(dir.File("skins.dat"), "");
    test::WriteFile(dir.File("maps.dat"), "");
    DefinitionPaths paths;
    paths.modelFile = dir.File("models.dat");
    paths.alarmFile = dir.File("alarms.dat");
    paths.skinFile = dir.File("skins.dat");
    paths.mapFile = dir.File("maps.dat");
    CDataStore s;
    std::string error;
    EXPECT_EQ(s.LoadDefinitionFiles(paths, false, false, error), 0);
    EXPECT_EQ(error, "miss important file : " + dir.File("alarms.dat"));
    // The file has to exist, but its content may be nonsense: lines that mean nothing do not fail
    // the load.
    test::WriteFile(dir.File("alarms.dat"), "garbage\n[[[\n=\n");
    // Emptied so that the check below shows the second load wrote no message.
    error.clear();
    EXPECT_EQ(s.LoadDefinitionFiles(paths, false, false, error), 1);
    EXPECT_TRUE(error.empty());
}

TEST(NeCredentialDefaultsTest, ComeFromTheConfigurationFile)
{
    test::TempDir dir;
    const std::string ini = dir.File("Ovram.ini");
    test::WriteFile(ini, "[NE]\nFTPPASSWORD=s3cret\n");
    // Replaces the defaults that new NE records start with. The file sets just the FTP password,
    // so user and community keep their built-in values.
    LoadNeCredentialDefaults(ini);
    CNeRecord ne;
    EXPECT_STREQ(ne.ftpUser, "admin");
    EXPECT_STREQ(ne.ftpPassword, "s3cret");
    EXPECT_STREQ(ne.community, "velkor");
    // Null asks for the current default, not for an empty password.
    ne.SetFtpPassword(nullptr);
    EXPECT_STREQ(ne.ftpPassword, "s3cret");
    // The defaults outlive this test, so the built-in ones are put back for whatever runs next.
    SetNeCredentialDefaults(NeCredentialDefaults{});
    CNeRecord plain;
    EXPECT_STREQ(plain.ftpPassword, "quorv");
}

} // namespace
} // namespace ovram
