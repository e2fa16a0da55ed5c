#include "core/TextFields.h"

#include <gtest/gtest.h>

using namespace ovram;

TEST(FixedText, CopiesAreCutToTheFieldAndANullTextIsTold)
{
    struct Case {
        const char* text;
        const char* cut;      // the field afterwards, starting from "old"
        int textFieldResult;  // CopyTextField: -1 and the field untouched for null
        const char* kept;     // the field after CopyTextField
    };
    const Case cases[] = {
        {"", "", 0, ""},
        {"abcd", "abcd", 0, "abcd"},
        {"abcde", "abcd", 0, "abcd"},   // five characters do not fit beside the NUL
        {"abcdefghij", "abcd", 0, "abcd"},
        {nullptr, "", -1, "old"},
    };
    for (const Case& c : cases) {
        const char* shown = c.text ? c.text : "(null)";
        char field[5] = "old";
        CopyCut(field, c.text);
        EXPECT_STREQ(field, c.cut) << shown;
        char kept[5] = "old";
        EXPECT_EQ(CopyTextField(kept, c.text), c.textFieldResult) << shown;
        EXPECT_STREQ(kept, c.kept) << shown;
    }
    // The pointer form honours the capacity it is given.
    char buffer[8] = "xxxxxxx";
    CopyCut(buffer, 3, "abcdef");
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(buffer[3], 'x') << "nothing is written past the capacity";
    // No stale bytes stay behind the text, as a record sent on carries them.
    char stale[6] = {'s', 't', 'a', 'l', 'e', '\0'};
    CopyCut(stale, "ab");
    EXPECT_EQ(std::string(stale, sizeof stale), std::string("ab\0\0\0\0", 6));
    // A text with no NUL the field could reach is read only as far as the
    // field takes (the address sanitizer sees a read past `unended`).
    const char unended[3] = {'x', 'y', 'z'};
    char small[3] = "";
    CopyCut(small, unended);
    EXPECT_STREQ(small, "xy");
}
