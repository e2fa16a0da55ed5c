#include <gtest/gtest.h>

#include "core/SkinShape.h"

using namespace ovram;

TEST(SkinShapeParse, KeywordIsCaseInsensitiveAndRectangleOperandsAreReordered)
{
    CSkinShape a, b;
    ASSERT_EQ(ParseSkinShape("rl,1,2,3,4,0xff,0,1,0,0", &a), 0);
    ASSERT_EQ(ParseSkinShape("RL,1,2,3,4,0xFF,0,1,0,0", &b), 0);
    EXPECT_EQ(a.type, kShapeRL);
    EXPECT_EQ(a.points, (std::vector<int32_t>{1, 3, 2, 4}));
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.color1, 0xFF);
}
