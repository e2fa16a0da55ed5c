// The rules of user administration apart from the windows: roles, the
// access-control boxes, the operation log's pages and the online list's
// self-timed refresh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UserRecord.h"
#include "kit/DateUserString.h"
#include "platform/Window.h"
#include "server/users/UserAdminRules.h"

namespace ovram {
namespace {

// Checks the user-administration rules by running tables of inputs through plain functions and
// comparing the results. The role tests go from letters to ranks to what a login may do to a
// target. The access tests convert between letter, text and boxes, then apply clicks. The rest
// split operation texts, parse typed dates and work out the next refresh. The tests share no
// state, so they can run in any order.
TEST(UserRoles, LettersAndRanksFollowTheRoleTable)
{
    const struct {
        const char* text;
        int role;
    } letters[] = {{"A", 0}, {"B", 1}, {"C", 2}, {"a", -1}, {"AB", -1}, {"", -1}, {nullptr, -1}};
    for (const auto& l : letters)
        EXPECT_EQ(ParseUserRole(l.text), l.role) << (l.text ? l.text : "(null)");

    // Rows: first role 0, 1, 2, other; columns: second role 0, 1, 2, other.
    const int roles[] = {0, 1, 2, -1};
    // 1 means the first role outranks the second, so a lower role number ranks higher: roles 0 and
    // 1 give 1, roles 1 and 0 give -1. Two unknown roles tie at 0.
    const int expected[4][4] = {{0, 1, 1, 1}, {-1, 0, 1, 1}, {-1, -1, 0, 1}, {-1, -1, -1, 0}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(CompareUserRoles(roles[i], roles[j]), expected[i][j]) << roles[i] << " vs " << roles[j];
    // 7 is neither a known role nor the -1 that ParseUserRole returns, so the unknown case must
    // not hang on -1 alone.
    EXPECT_EQ(CompareUserRoles(1, 7), 1) << "any unknown role ranks below the known ones";
}

TEST(UserRoles, WhoMayOpenReRoleAndActOnWhom)
{
    constexpr int A = kRoleAdministrator, M = kRoleManager, U = kRoleUser, X = -1;
    const struct {
        const char* what;
        int login, target;
        bool self;
        bool open;       // may open the account
        // AllowedRoles gets only the login and whether the target is himself, so rows that agree
        // in both must list the same roles here, whatever the target.
        RoleChoices roles;  // roles offered
        // MayActOnUser is not told whether the target is himself. A Manager may open his own
        // account but not delete it, because his role equals the target's; an Administrator may
        // act even on an equal.
        bool act;        // may delete it or force it off
    } cases[] = {
        {"an Administrator, another Administrator", A, A, false, true, {true, true, true}, true},
        {"an Administrator, himself", A, A, true, true, {true, true, true}, true},
        {"a Manager, an Administrator", M, A, false, false, {false, false, true}, false},
        {"a Manager, another Manager", M, M, false, false, {false, false, true}, false},
        {"a Manager, himself", M, M, true, true, {false, true, true}, false},
        {"a Manager, a User", M, U, false, true, {false, false, true}, true},
        {"a Manager, an unknown role", M, X, false, true, {false, false, true}, true},
        {"a User, another User", U, U, false, false, {false, false, false}, false},
        {"a User, himself", U, U, true, true, {false, false, true}, false},
        {"a User, an unknown role", U, X, false, true, {false, false, false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MayOpenUser(c.login, c.target, c.self), c.open);
        const RoleChoices offered = AllowedRoles(c.login, c.self);
        EXPECT_EQ(offered.administrator, c.roles.administrator);
        EXPECT_EQ(offered.manager, c.roles.manager);
        EXPECT_EQ(offered.user, c.roles.user);
        EXPECT_EQ(MayActOnUser(c.login, c.target), c.act);
    }
}

TEST(AccessControlBoxes, TextsBoxesAndLettersAgree)
{
    // Each row closes a circle: letter to text, text to boxes, boxes back to letter. The text for
    // 'a' is just "a", not a sum, yet it must still tick all five boxes.
    const struct {
        char letter;
        const char* text;
        AccessBoxes boxes;
    } rows[] = {
        {'q', "q", {true, false, false, false, false}},
        {'m', "q + m", {true, true, false, false, false}},
        {'c', "q + m + c", {true, true, true, false, false}},
        {'d', "q + m + c + d", {true, true, true, true, false}},
        {'a', "a", {true, true, true, true, true}},
        {'-', "", {false, false, false, false, false}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.letter);
        EXPECT_EQ(AccessText(r.letter), r.text);
        EXPECT_EQ(BoxesOfText(r.text), r.boxes);
        EXPECT_EQ(LetterOfBoxes(r.boxes), r.letter);
    }
    EXPECT_EQ(AccessText('x'), "") << "a letter the roles do not use shows nothing";
}

TEST(AccessControlBoxes, AClickPullsTheOtherBoxesAlong)
{
    const AccessBoxes none{};
    const AccessBoxes all{true, true, true, true, true};
    const struct {
        const char* what;
        // The state when the clicked box has already changed but the others have not followed. In
        // the Create row the third box is already off while Delete and ALL are still on.
        AccessBoxes before;
        AccessBox clicked;
        AccessBoxes after;
    } cases[] = {
        {"Query cleared on 'a' clears everything", {false, true, true, true, true}, kBoxQuery, none},
        {"Modify set sets Query", {false, true, false, false, false}, kBoxModify, {true, true, false, false, false}},
        {"Create cleared clears Delete and ALL", {true, true, false, true, true}, kBoxCreate,
         {true, true, false, false, false}},
        {"Delete set sets the three below", {false, false, false, true, false}, kBoxDelete,
         {true, true, true, true, false}},
        {"ALL set sets the other four", {false, false, false, false, true}, kBoxAll, all},
        {"ALL cleared leaves the rest", {true, true, true, true, false}, kBoxAll, {true, true, true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // FollowBoxClick changes the boxes in place, so it works on a copy of the constant row.
        AccessBoxes boxes = c.before;
        FollowBoxClick(boxes, c.clicked);
        EXPECT_EQ(boxes, c.after);
    }
}

TEST(OperationLogPages, OperationTextsSplitAtEsc)
{
    using Parts = std::vector<std::string>;
    // The literals are split after \x1b because a hex escape takes in every hex digit that
    // follows; "\x1bAdd" in one piece would swallow the whole word.
    EXPECT_EQ(SplitOperationText("NE\x1b" "Modify\x1b" "name=a"), (Parts{"NE", "Modify", "name=a"}));
    EXPECT_EQ(SplitOperationText("Log on only"), (Parts{"Log on only"})) << "no ESC: all of it is the function";
    EXPECT_EQ(SplitOperationText("\x1b\x1b" "User\x1b\x1b" "Add"), (Parts{"User", "Add"})) << "empty pieces are skipped";
    EXPECT_EQ(SplitOperationText("a\x1b" "b\x1b" "c\x1b" "d"), (Parts{"a", "b", "c"})) << "a fourth is not shown";
    EXPECT_TRUE(SplitOperationText("").empty());
}

TEST(OperationLogPages, TypedDatesOfTheCriteriaPickers)
{
    const struct {
        const char* typed;
        bool taken;
        // The date expected afterwards, also when the text is refused: then it equals the starting
        // date.
        ui::DateTime date;
    } cases[] = {
        {"2006-2-30", false, {2010, 5, 6}},   // no such day: the date stays
        {"2006/3/4", true, {2006, 3, 4}},
        {"3/4/2006", false, {2010, 5, 6}},    // year 3, day 2006: no date
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The time 7:08:09 is there to show that parsing replaces only the date part.
        ui::DateTime value{2010, 5, 6, 7, 8, 9};
        EXPECT_EQ(ParseUserDate(c.typed, value), c.taken);
        EXPECT_EQ(value, (ui::DateTime{c.date.year, c.date.month, c.date.day, 7, 8, 9}));
    }
}

TEST(OnlineRefresh, RefreshesStayAPeriodApartFromDueTimeToDueTime)
{
    // The next due time counts from the old due time, not from now: at 10600 it is 10000 + 2000 =
    // 12000, leaving a delay of 1400. Past 12000 the schedule restarts from now, so 13500 gives
    // 15500. A clock set back to 9000 also restarts, at 11000, rather than waiting 3000.
    constexpr std::int64_t P = 2000;
    const struct {
        const char* what;
        std::int64_t due, now;
        RefreshTiming next;
    } cases[] = {
        {"on time", 10000, 10000, {12000, 2000}},
        {"late by part of a period", 10000, 10600, {12000, 1400}},
        {"late by exactly a period", 10000, 12000, {12000, 0}},
        {"overran its period: a full period after it ends", 10000, 13500, {15500, 2000}},
        {"a clock that went back", 10000, 9000, {11000, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RefreshTiming t = NextRefresh(c.due, P, c.now);
        EXPECT_EQ(t.nextDue, c.next.nextDue);
        EXPECT_EQ(t.delay, c.next.delay);
    }
}

} // namespace
} // namespace ovram
