/*
 * Checks the table that decides which functions a user class may use. The table holds one text of
 * 127 letters for each of three classes, with the letter at a function's index giving the right
 * held there. SetPrivilegeString fills a text, and MayUse compares the letter held with the access
 * asked for. Anything outside the table is refused.
 */
#include "core/Privilege.h"

#include <gtest/gtest.h>

using namespace ovram;

namespace {
// The table is tested index by index, also outside the functions named.
PrivilegeFunction Fn(int index) { return static_cast<PrivilegeFunction>(index); }
} // namespace

TEST(Privilege, StartsWithNoRightsAnywhere)
{
    CPrivilegeTable t;
    for (int cls = 0; cls < 3; ++cls) {
        EXPECT_EQ(t.GetPrivilegeString(cls), std::string(127, '-'));
        // Runs one past the last letter, so index 127, the terminator, is asked as well.
        for (int i = 0; i < 128; ++i)
            EXPECT_EQ(t.MayUse(cls, Fn(i), 'q'), false);
    }
    EXPECT_EQ(t.GetPrivilegeString(-1), std::nullopt);
    EXPECT_EQ(t.GetPrivilegeString(3), std::nullopt);
}

TEST(Privilege, SetPadsShortAndCutsLongTexts)
{
    CPrivilegeTable t;
    ASSERT_EQ(t.SetPrivilegeString(1, "qm"), 0);
    EXPECT_EQ(t.GetPrivilegeString(1), "qm" + std::string(125, '-'));
    // The q's begin at index 127, so one of them in the result would mean the text was cut too
    // late.
    const std::string longText = std::string(127, 'a') + std::string(73, 'q');
    ASSERT_EQ(t.SetPrivilegeString(1, longText.c_str()), 0);
    EXPECT_EQ(t.GetPrivilegeString(1), std::string(127, 'a'));
    // A shorter text later clears what the longer one left.
    ASSERT_EQ(t.SetPrivilegeString(1, "d"), 0);
    EXPECT_EQ(t.GetPrivilegeString(1), "d" + std::string(126, '-'));
    EXPECT_EQ(t.SetPrivilegeString(1, nullptr), -1);
    EXPECT_EQ(t.SetPrivilegeString(3, "a"), -1);
    EXPECT_EQ(t.SetPrivilegeString(-1, "a"), -1);
    // The refused calls above must leave the stored text as it was.
    EXPECT_EQ(t.GetPrivilegeString(1), "d" + std::string(126, '-'));

    ASSERT_EQ(t.SetPrivilegeStrings("a", "m", "q"), 0);
    EXPECT_EQ(t.GetPrivilegeString(0)->front(), 'a');
    EXPECT_EQ(t.GetPrivilegeString(1)->front(), 'm');
    EXPECT_EQ(t.GetPrivilegeString(2)->front(), 'q');
}

TEST(Privilege, LetterGrantsItsRankAndBelow)
{
    CPrivilegeTable t;
    // Function index i holds the letter under test.
    const std::string letters = "qmcda-x?Q";
    ASSERT_EQ(t.SetPrivilegeString(0, letters.c_str()), 0);
    struct {
        char held;
        const char* granted; // which of q m c d x it grants
    } cases[] = {
        {'q', "q"}, {'m', "qm"}, {'c', "qmc"}, {'d', "qmcd"}, {'a', "qmcdx"},
        {'-', ""},  {'x', ""},   {'?', ""},    {'Q', ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (char access : std::string("qmcdx")) {
            const bool expected = std::string(cases[i].granted).find(access) != std::string::npos;
            EXPECT_EQ(t.MayUse(0, Fn(static_cast<int>(i)), access), expected)
                << "held " << cases[i].held << " asked " << access;
        }
    }
}

TEST(Privilege, RefusesOutsideTheTable)
{
    CPrivilegeTable t;
    ASSERT_EQ(t.SetPrivilegeString(2, std::string(200, 'a').c_str()), 0);
    EXPECT_EQ(t.MayUse(2, Fn(0), 'q'), true);
    EXPECT_EQ(t.MayUse(2, Fn(126), 'x'), true);
    EXPECT_EQ(t.MayUse(2, Fn(127), 'q'), false); // the terminator
    EXPECT_EQ(t.MayUse(2, Fn(128), 'q'), false);
    EXPECT_EQ(t.MayUse(2, Fn(-1), 'q'), false);
    for (int cls : {-1, 3})
        for (int i = 0; i < 128; ++i)
            EXPECT_EQ(t.MayUse(cls, Fn(i), 'q'), false);
    // Even a class holding a everywhere is refused these: a is a right to hold, not an access to
    // ask for.
    for (char access : {'a', 'e', 'Q', '\0', '-'})
        EXPECT_EQ(t.MayUse(2, Fn(5), access), false) << access;
}
