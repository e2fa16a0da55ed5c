// Placing a skin into an entity's area (fit modes) and mapping its components
// and child rectangles from skin coordinates to device pixels.

#include <gtest/gtest.h>

#include "core/EntitySkin.h"
#include "core/SkinLayout.h"
#include "core/SkinShape.h"
#include "platform/DeviceContext.h"

using namespace ovram;

TEST(SkinLayoutFit, EachModePlacesTheSkinAsDocumented)
{
    // Skin 100 x 50 into a target 400 x 100 wide at 10, 20.
    const SkinArea target{10, 20, 409, 119};
    struct Case {
        int32_t fit;
        bool rough;
        SkinArea expected;
    } cases[] = {
        {kFitN, false, {10, 20, 109, 69}},     // natural size, top left
        {kFitX, false, {10, 20, 409, 219}},    // full width, height 400 / 100 * 50
        {kFitY, false, {10, 20, 209, 119}},    // full height, width 100 / 50 * 100
        {kFitA, false, {110, 20, 309, 119}},   // fx 4 > fy 2: width 200, 100 off each side
        {kFitB, false, {10, 20, 409, 119}},
        {7, false, {110, 20, 309, 119}},       // above 4 acts as A
        {kFitN, true, {110, 20, 309, 119}},    // rough drawing: every mode but B as A
        {kFitX, true, {110, 20, 309, 119}},
        {kFitB, true, {10, 20, 409, 119}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitSkinArea(c.fit, 100, 50, target, c.rough), c.expected) << "fit " << c.fit << " rough " << c.rough;

    // A taller target: fy > fx, rows split evenly above and below.
    EXPECT_EQ(FitSkinArea(kFitA, 100, 50, SkinArea{0, 0, 99, 199}), (SkinArea{0, 75, 99, 124}));
    // Same proportions: the whole target.
    EXPECT_EQ(FitSkinArea(kFitA, 100, 50, SkinArea{0, 0, 199, 99}), (SkinArea{0, 0, 199, 99}));
    // A skin without a size takes no area.
    EXPECT_TRUE(FitSkinArea(kFitB, 0, 50, target).IsEmpty());
    EXPECT_TRUE(FitSkinArea(kFitN, 100, 0, target).IsEmpty());
}

TEST(SkinLayoutMap, PlainCoordinatesScaleAndAnchoredOnesDoNot)
{
    // Drawn area 100..299 x 0..99 for a 100 x 50 skin: sx = sy = 2.
    const SkinArea drawn{100, 0, 299, 99};
    CSkinShape s;
    ASSERT_EQ(ParseSkinShape("RL,10,20,5,15,0xFF,0,@W,0,0", &s), 0);
    const CSkinShape m = MapSkinShape(s, drawn, 2.0f, 2.0f, 0);
    EXPECT_EQ(m.points, (std::vector<int32_t>{120, 10, 140, 30}));
    EXPECT_EQ(m.size, 200);   // the width operand is evaluated, never scaled
    EXPECT_EQ(s.points, (std::vector<int32_t>{10, 5, 20, 15}));   // the stored record is untouched

    ASSERT_EQ(ParseSkinShape("B3,@L+3,@R-5,@S*10+2,@B,0xFF,3,0", &s), 0);
    const CSkinShape a = MapSkinShape(s, drawn, 2.0f, 2.0f, 3);
    EXPECT_EQ(a.points, (std::vector<int32_t>{103, 32, 294, 99}));   // step 3 on the y axis: 0 + 30 + 2
    EXPECT_EQ(a.size, 3);

    // A negative plain position is a negative skin pixel.
    ASSERT_EQ(ParseSkinShape("L,-5,0,10,10,0xFF,1,0", &s), 0);
    EXPECT_EQ(MapSkinShape(s, drawn, 2.0f, 2.0f, 0).points, (std::vector<int32_t>{90, 0, 120, 20}));

    // Text offsets are evaluated half by half and packed again.
    ASSERT_EQ(ParseSkinShape("TS,0,99,0,49,0,0,HI,1,0,0,@C,@H-3", &s), 0);
    const CSkinShape t = MapSkinShape(s, drawn, 2.0f, 2.0f, 0);
    EXPECT_EQ(t.param1 & 0xFFFF, 199);
    EXPECT_EQ(static_cast<uint32_t>(t.param1) >> 16, 97u);

    // Point lists map every point.
    ASSERT_EQ(ParseSkinShape("PS,3,0,0,50,0,@R,@B,0xFF", &s), 0);
    EXPECT_EQ(MapSkinShape(s, drawn, 2.0f, 2.0f, 0).points, (std::vector<int32_t>{100, 0, 200, 0, 299, 99, 100, 0}));

    // Nothing is mapped at scale 0; an unknown type becomes empty.
    EXPECT_EQ(MapSkinShape(s, drawn, 0.0f, 2.0f, 0).points, s.points);
    CSkinShape odd = s;
    odd.type = 40;
    EXPECT_EQ(MapSkinShape(odd, drawn, 2.0f, 2.0f, 0).type, kShapeEmpty);
}

TEST(SkinLayoutMap, ChildRectanglesStepByPosition)
{
    const SkinArea drawn{0, 0, 199, 99};
    CEntitySkin skin(kFitB, 100, 50);
    skin.SetRectCount(2);
    skin.ParseRect(0, "10,40,5,25");
    skin.ParseRect(1, "@S*20+4,@S*20+19,@T+2,@B-2");
    EXPECT_EQ(MapSkinRect(*skin.GetRect(0), drawn, 2.0f, 2.0f, 0), (SkinArea{20, 10, 80, 50}));
    EXPECT_EQ(MapSkinRect(*skin.GetRect(1), drawn, 2.0f, 2.0f, 1), (SkinArea{24, 2, 39, 97}));
    EXPECT_EQ(MapSkinRect(*skin.GetRect(1), drawn, 2.0f, 2.0f, 3), (SkinArea{64, 2, 79, 97}));
}

TEST(SkinLayoutDraw, ComponentsAreDrawnScaledIntoTheFittedArea)
{
    // A 10 x 10 skin, fit A, into a 40 x 20 target: drawn 10..29 x 0..19, scale 2.
    CEntitySkin skin(kFitA, 10, 10);
    skin.SetShapeCount(2);
    skin.ParseShape(0, "RS,0,10,0,10,0x0000FF,0,0,0,0", {}, {});
    skin.ParseShape(1, "RS,@C,@R,@V,@B,0xFF0000,0,0,0,0", {}, {});
    ui::MemoryDC dc(40, 20, 0x00FF00);
    float sx = 0, sy = 0;
    const SkinArea drawn = DrawSkinComponents(skin, dc, SkinArea{0, 0, 39, 19}, 0, false, &sx, &sy);
    EXPECT_EQ(drawn, (SkinArea{10, 0, 29, 19}));
    EXPECT_FLOAT_EQ(sx, 2.0f);
    EXPECT_FLOAT_EQ(sy, 2.0f);
    const ui::Image& img = dc.Bitmap();
    EXPECT_EQ(img.Pixel(9, 5), 0x00FF00u);    // left margin of the fit
    EXPECT_EQ(img.Pixel(10, 0), 0x0000FFu);   // component 0 from the drawn area's corner
    EXPECT_EQ(img.Pixel(12, 15), 0x0000FFu);
    EXPECT_EQ(img.Pixel(25, 15), 0xFF0000u);  // component 1 anchored to the centre and edges
    EXPECT_EQ(img.Pixel(30, 5), 0x00FF00u);

    // A skin without a size draws nothing.
    CEntitySkin none(kFitB, 0, 0);
    none.SetShapeCount(1);
    none.ParseShape(0, "RS,0,10,0,10,0xFF,0,0,0,0", {}, {});
    ui::MemoryDC blank(10, 10, 0x00FF00);
    EXPECT_TRUE(DrawSkinComponents(none, blank, SkinArea{0, 0, 9, 9}, 0).IsEmpty());
    EXPECT_EQ(blank.Bitmap().Pixel(5, 5), 0x00FF00u);
}
