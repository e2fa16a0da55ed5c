/*
 * Checks plain and number-aware text ordering, expecting exactly -1, 0 or 1, with null operands
 * included.
 */
#include "core/TextCompare.h"

#include <gtest/gtest.h>

using namespace ovram;

TEST(Compare, TextAndNumericText)
{
    EXPECT_EQ(CompareText("a", "b"), -1);
    EXPECT_EQ(CompareText("b", "a"), 1);
    EXPECT_EQ(CompareText("a", "a"), 0);
    EXPECT_EQ(CompareText("\xe9", "z"), 1); // unsigned bytes
    EXPECT_EQ(CompareText(nullptr, "a"), -1);
    EXPECT_EQ(CompareText(nullptr, nullptr), 0);
    EXPECT_EQ(CompareTextCallback("x", "y"), -1);

    // Two numbers compare by value, so 9 precedes 10; abc precedes 5, though its bytes are higher;
    // 10x and 9x compare as text.
    struct {
        const char *a, *b;
        int expected;
    } cases[] = {
        {"9", "10", -1},   {"10", "9", 1},     {"abc", "5", -1}, {"5", "abc", 1},  {"", "a", -1},
        {"", "", 0},       {"a", "", 1},       {"1.5", "1.25", 1}, {"-3", "2", -1}, {"abc", "abd", -1},
        {"10x", "9x", -1}, {nullptr, "", -1},  {"7", "7.0", 0},
    };
    // Null is replaced in the message because streaming a null char pointer is undefined.
    for (const auto& c : cases)
        EXPECT_EQ(CompareNumericText(c.a, c.b), c.expected)
            << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
}
