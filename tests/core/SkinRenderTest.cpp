// The shape renderer: colour arithmetic and the pixels each non-text shape
// puts on an in-memory image, worked out by hand from the drawing rules.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <ctime>
#include <memory>
#include <set>
#include <vector>

#include "core/SkinImage.h"
#include "core/SkinPaint.h"
#include "core/SkinRender.h"
#include "core/SkinShape.h"
#include "platform/DeviceContext.h"
#include "tests/core/SkinColors.h"
#include "tests/core/ThreadCpuTime.h"

using namespace ovram;
using namespace ovram::test::colors;

namespace {

struct Canvas {
    explicit Canvas(int w = 40, int h = 40, uint32_t bg = kGreen) : dc(w, h, bg), background(bg) {}
    ui::MemoryDC dc;
    uint32_t background;

    void Draw(const char* statement, const SkinImageTable* images = nullptr)
    {
        CSkinShape s;
        ASSERT_EQ(ParseSkinShape(statement, &s), 0) << statement;
        if (images != nullptr)
            ResolveSkinShapeRefs(&s, *images, {});
        EXPECT_EQ(DrawSkinShape(&s, &dc), 0);
    }
    uint32_t Px(int x, int y) const { return dc.Bitmap().Pixel(x, y); }
    bool Untouched() const
    {
        for (int y = 0; y < dc.Height(); ++y)
            for (int x = 0; x < dc.Width(); ++x)
                if (Px(x, y) != background)
                    return false;
        return true;
    }
};

struct PixelCase {
    int x, y;
    uint32_t color;
};

void ExpectPixels(const Canvas& c, const std::vector<PixelCase>& cases, const char* what)
{
    for (const PixelCase& p : cases)
        EXPECT_EQ(c.Px(p.x, p.y), p.color) << what << " at " << p.x << "," << p.y;
}

// Draws one statement on a fresh default canvas and checks the given pixels.
void ExpectDrawn(const char* statement, const std::vector<PixelCase>& cases, const char* what)
{
    Canvas c;
    c.Draw(statement);
    ExpectPixels(c, cases, what);
}

int ChannelDistance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return d;
}

} // namespace

TEST(SkinColors, ShadeColorLightensTowardWhiteAndDarkensTowardBlack)
{
    struct Case {
        uint32_t color;
        double factor;
        uint32_t expected;
    } cases[] = {
        {0x606060, -0.0, 0xFFFFFF},   // negative zero lightens fully
        {0x606060, 0.0, 0xFFFFFF},
        {0x0000FF, 0.5, 0x0000FF},    // zero channels stay zero
        {0x808080, 1.5, 0xBFBFBF},    // only the fraction of 1.5 counts: 127.5 + 64
        {0x808080, 1.0, 0x808080},
        {0x808080, -1.0, 0x808080},
        {0x404040, -0.5, 0x202020},
        {0xA0A0A0, 1.0 / 6, 0xEFEFEF},
        {0x102030, -2.25, 0x04080C},  // t = 0.25: each channel quartered
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadeColor(c.color, c.factor), c.expected) << std::hex << c.color << " by " << c.factor;
}

TEST(SkinColors, BlendColorsIsAWeightedMeanWithHalvedWeights)
{
    struct Case {
        uint32_t c1;
        uint16_t w1;
        uint32_t c2;
        uint16_t w2;
        uint32_t expected;
    } cases[] = {
        {0x0000FF, 1, 0xFF0000, 1, 0x7F007F},
        {0x123456, 0, 0x654321, 0, 0xFFFFFF},
        {0x000000, 300, 0xFFFFFF, 100, 0x3F3F3F},   // 150 and 50
        {0x0000FF, 3, 0x000000, 0, 0x0000FF},
        {0x102030, 1000, 0x102030, 65535, 0x102030},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendColors(c.c1, c.w1, c.c2, c.w2), c.expected);
}

TEST(SkinRender, BevelRingCountFollowsTheRectangleSize)
{
    // 20 x 20 with five rings asked: five rings, then the fill.
    Canvas big;
    big.Draw("B3,0,19,0,19,0x0000FF,5,0");
    ExpectPixels(big,
                 {
                     {0, 0, kWhite},       // ring 0 light edge: 0x606060 shaded by -0 is white
                     {18, 5, 0xEFEFEF},    // ring 0 dark edge: 0xA0A0A0 shaded by 1/6
                     {19, 5, kGreen},      // the frame stops one column short of R
                     {1, 1, 0x131313},     // ring 1: 0x60 * 0.2
                     {17, 5, 0xDFDFDF},    // ring 1: 0xA0A0A0 shaded by 2/6
                     {14, 10, 0xAFAFAF},   // ring 4: 0xA0A0A0 shaded by 5/6
                     {5, 5, kRed},         // the fill inside five rings
                     {13, 13, kRed},
                 },
                 "20x20");

    // Light from the top left: the rings start light-grey based.
    ExpectDrawn("B3,0,19,0,19,0x0000FF,5,1",
                {{0, 0, kWhite}, {1, 1, ShadeColor(0xA0A0A0, 0.2)}, {18, 5, ShadeColor(0x606060, -1.0 / 6)}},
                "lit");

    // 4 x 4: no room for a ring, only the fill.
    ExpectDrawn("B3,0,3,0,3,0x0000FF,5,0", {{0, 0, kRed}, {2, 2, kRed}, {3, 3, kGreen}}, "4x4");

    // 3 x 3: one ring and nothing left to fill.
    ExpectDrawn("B3,0,2,0,2,0x0000FF,5,0",
                {{0, 0, kWhite}, {1, 0, 0xCFCFCF}, {0, 1, 0xCFCFCF}, {1, 1, 0xCFCFCF}, {2, 2, kGreen}},
                "3x3");

    // "BB" draws the rings but no fill.
    Canvas frame;
    frame.Draw("BB,0,19,0,19,0x0000FF,5,0");
    EXPECT_EQ(frame.Px(10, 10), kGreen);
    EXPECT_EQ(frame.Px(0, 0), kWhite);
}

TEST(SkinRender, ShadedBevelHasAtMostHalfTheSideInRings)
{
    // 9 x 9 with ten rings asked: four rings (9 / 2), nothing left to fill.
    Canvas c;
    c.Draw("BG,0,8,0,8,0x808080,10,0");
    ExpectPixels(c,
                 {
                     {0, 0, 0x191919},   // ring 1 dark top-left: 128 * 0.2
                     {7, 3, 0xE5E5E5},   // ring 1 light bottom-right: 0.8 * 255 + 0.2 * 128
                     {3, 3, 0x666666},   // ring 4 (t = 0.8) dark top-left: 128 * 0.8
                     {4, 4, 0x999999},   // ring 4 light: 0.2 * 255 + 0.8 * 128
                     {8, 8, kGreen},
                 },
                 "BG");
}

TEST(SkinRender, OutlineRingsBlendFromTheOuterToTheInnerColour)
{
    Canvas c;
    c.Draw("RL,0,9,0,9,0x0000FF,0xFF0000,3,1,0");
    ExpectPixels(c,
                 {
                     {0, 5, kBlue},       // outermost ring: color2
                     {9, 5, kBlue},       // the outline includes R and B
                     {5, 9, kBlue},
                     {1, 5, 0x7F007F},    // middle ring: half and half
                     {2, 5, kRed},        // innermost ring: color1
                     {7, 5, kRed},
                     {3, 5, kGreen},
                 },
                 "RL gradient");

    // Dotted wins over every other option: one pixel wide, gaps between dots.
    Canvas dotted;
    dotted.Draw("RL,0,19,0,19,0x0000FF,0xFF0000,3,1,1");
    std::set<uint32_t> top;
    for (int x = 0; x < 19; ++x)
        top.insert(dotted.Px(x, 0));
    EXPECT_EQ(top, (std::set<uint32_t>{kRed, kGreen}));
    EXPECT_EQ(dotted.Px(1, 5), kGreen);
    EXPECT_EQ(dotted.Px(5, 1), kGreen);
}

TEST(SkinRender, OutlineWidthIsBoundedByTheRectangle)
{
    // Width 3 on 6 x 6 becomes 2: a solid pen of width 2 along the rectangle
    // inset by 1, so the outermost pixels stay untouched and the centre too.
    ExpectDrawn("RL,0,5,0,5,0x0000FF,0,3,0,0", {{1, 3, kRed}, {3, 3, kGreen}}, "RL width 3");
    // A width of 1 along the rectangle itself.
    ExpectDrawn("RL,0,5,0,5,0x0000FF,0,1,0,0", {{0, 3, kRed}, {5, 3, kRed}, {1, 3, kGreen}}, "RL width 1");
}

TEST(SkinRender, BorderedRectangle)
{
    Canvas rings;
    rings.Draw("RS,0,9,0,9,0x00FFFF,0xFF0000,0x0000FF,2,1");
    ExpectPixels(rings,
                 {
                     {0, 5, kBlue}, {9, 5, kBlue},   // ring 0 in the border colour
                     {1, 5, kRed},  {8, 5, kRed},    // ring 1 in the third colour
                     {2, 2, 0x00FFFF}, {7, 7, 0x00FFFF},   // fill grown to include R and B
                 },
                 "RS rings");

    ExpectDrawn("RS,0,9,0,9,0x00FFFF,0xFF0000,0,2,0",
                {{0, 0, kBlue}, {1, 5, kBlue}, {8, 5, kBlue}, {2, 2, 0x00FFFF}, {9, 5, kGreen}}, "RS pen");

    // No room for a border (3 / 2 - 1 = 0): the fill alone, R and B excluded.
    ExpectDrawn("RS,0,2,0,2,0x00FFFF,0xFF0000,0,2,0",
                {{0, 0, 0x00FFFF}, {1, 1, 0x00FFFF}, {2, 1, kGreen}}, "RS small");
}

TEST(SkinRender, GradientRectangleStopsSitWhereTheModeSays)
{
    struct Case {
        const char* statement;
        std::vector<PixelCase> exact;
    } cases[] = {
        {"RG,0,20,0,10,0,0x0000FF,0xFF0000,0,0", {{0, 0, kRed}, {19, 9, kRed}, {20, 10, kGreen}}},
        {"RG,0,20,0,10,10,0x0000FF,0xFF0000,0,0", {{0, 0, kRed}, {19, 9, kRed}}},
        {"RG,0,20,0,10,1,0x0000FF,0xFF0000,0,0", {{5, 0, kRed}}},
        {"RG,0,20,0,10,2,0x0000FF,0xFF0000,0,0", {{0, 5, kRed}}},
        // Mirror: c1 at the left, c2 from the middle (10), c3 toward the right.
        {"RG,0,20,0,10,2,0x0000FF,0x00FF00,0xFF0000,1", {{0, 5, kRed}, {10, 5, 0x00FF00}}},
        // Mode 3 without mirror: c1 -> c2 at the middle -> c1.
        {"RG,0,20,0,10,3,0x0000FF,0xFF0000,0,0", {{0, 5, kRed}, {10, 5, kBlue}}},
        // Mode 4 with mirror: five stops down the rectangle, c3 at the middle row.
        {"RG,0,10,0,20,4,0x0000FF,0x00FF00,0xFF0000,1", {{5, 0, kRed}, {5, 5, 0x00FF00}, {5, 10, kBlue}}},
    };
    for (const auto& c : cases) {
        Canvas canvas(30, 30);
        canvas.Draw(c.statement);
        ExpectPixels(canvas, c.exact, c.statement);
    }

    // Vertical and horizontal gradients end near their second colour.
    Canvas v(30, 30);
    v.Draw("RG,0,20,0,20,1,0x0000FF,0xFF0000,0,0");
    EXPECT_LE(ChannelDistance(v.Px(5, 19), kBlue), 20);
    EXPECT_EQ(v.Px(0, 3), v.Px(15, 3));   // rows are uniform
    Canvas h(30, 30);
    h.Draw("RG,0,20,0,20,2,0x0000FF,0xFF0000,0,0");
    EXPECT_LE(ChannelDistance(h.Px(19, 5), kBlue), 20);
    EXPECT_EQ(h.Px(3, 0), h.Px(3, 15));   // columns are uniform

    // Diagonal modes: c2 along one diagonal, c1 in the first corner off it
    // and, in the far corner, c1 again (5, 6) or c3 (7, 8).
    struct NearCase {
        const char* statement;
        std::vector<PixelCase> near; // corner pixels within 40 per channel
    } diagonals[] = {
        {"RG,0,20,0,20,5,0x0000FF,0xFF0000,0xFFFFFF,0", {{1, 1, kRed}, {19, 1, kBlue}, {1, 19, kBlue}, {19, 19, kRed}}},
        {"RG,0,20,0,20,7,0x0000FF,0xFF0000,0xFFFFFF,0",
         {{1, 1, kRed}, {19, 1, kBlue}, {1, 19, kBlue}, {19, 19, kWhite}}},
        {"RG,0,20,0,20,6,0x0000FF,0xFF0000,0xFFFFFF,0", {{19, 1, kRed}, {1, 1, kBlue}, {19, 19, kBlue}, {1, 19, kRed}}},
        {"RG,0,20,0,20,8,0x0000FF,0xFF0000,0xFFFFFF,0",
         {{19, 1, kRed}, {1, 1, kBlue}, {19, 19, kBlue}, {1, 19, kWhite}}},
    };
    for (const auto& d : diagonals) {
        Canvas canvas(30, 30);
        canvas.Draw(d.statement);
        for (const PixelCase& p : d.near)
            EXPECT_LE(ChannelDistance(canvas.Px(p.x, p.y), p.color), 40) << d.statement << " at " << p.x << "," << p.y;
    }

    // Four triangles: corners c1, centre c2.
    Canvas nine(30, 30);
    nine.Draw("RG,0,20,0,20,9,0x0000FF,0xFF0000,0,0");
    EXPECT_LE(ChannelDistance(nine.Px(1, 1), kRed), 40);
    EXPECT_LE(ChannelDistance(nine.Px(10, 10), kBlue), 40);
}

TEST(SkinRender, PicturesInEveryMode)
{
    SkinImageTable images;
    images.push_back(std::make_unique<CSkinImage>(2, 2, std::vector<uint32_t>{kRed, kGreen, kBlue, kWhite}));
    images.push_back(std::make_unique<CSkinImage>(2, 1, std::vector<uint32_t>{kRed, kBlack}));
    images.push_back(std::make_unique<CSkinImage>(2, 1, std::vector<uint32_t>{kBlack, kWhite}));   // its mask

    Canvas natural(20, 20, kBlack);
    natural.Draw("RPF,10,13,10,13,1,1", &images);
    ExpectPixels(natural, {{10, 10, kRed}, {11, 10, kGreen}, {10, 11, kBlue}, {11, 11, kWhite}, {12, 12, kBlack}},
                 "natural");

    Canvas stretched(20, 20, kBlack);
    stretched.Draw("RPF,0,3,0,3,2,1", &images);   // 2 x 2 into 4 x 4
    ExpectPixels(stretched, {{0, 0, kRed}, {1, 1, kRed}, {2, 0, kGreen}, {3, 3, kWhite}, {4, 4, kBlack}},
                 "stretched");

    Canvas tiled(20, 20, kBlack);
    tiled.Draw("RPF,0,5,0,5,3,1", &images);   // a pattern from the device origin, R and B excluded
    ExpectPixels(tiled, {{2, 0, kRed}, {3, 1, kWhite}, {3, 3, kWhite}, {4, 4, kBlack}, {5, 5, kBlack}}, "tiled");

    Canvas fitted(20, 20, kGreen);
    fitted.Draw("RPF,0,9,0,9,4,2", &images);   // 2 x 1 into 10 x 10: 10 x 6, two rows off each end
    ExpectPixels(fitted, {{0, 1, kGreen}, {0, 2, kRed}, {9, 7, kBlack}, {0, 7, kRed}, {9, 2, kBlack}, {0, 8, kGreen}},
                 "fitted");

    // Mask: the background shows where the mask is white.
    Canvas masked(20, 20, kGreen);
    masked.Draw("RPF,0,1,0,0,1,2,3", &images);
    ExpectPixels(masked, {{0, 0, kRed}, {1, 0, kGreen}}, "masked");

    Canvas none(20, 20, kGreen);
    none.Draw("RPF,0,9,0,9,5,1", &images);        // unknown mode
    none.Draw("RPF,0,9,0,9,1,7", &images);        // image 7 of 3: nothing
    EXPECT_TRUE(none.Untouched());
}

TEST(SkinRender, ResourceBitmapsUseTheirOwnModeNumbers)
{
    ui::Image bitmap(2, 2, kRed);
    SetSkinBitmapResourceProvider([&](int n) -> const ui::Image* { return n == 101 ? &bitmap : nullptr; });
    Canvas mode2(10, 10);
    mode2.Draw("RPR,0,3,0,3,2,101");   // mode 2 is not a resource mode
    EXPECT_TRUE(mode2.Untouched());
    Canvas mode4(10, 10);
    mode4.Draw("RPR,0,3,0,3,4,101");   // 4 stretches
    EXPECT_EQ(mode4.Px(3, 3), kRed);
    Canvas unknown(10, 10);
    unknown.Draw("RPR,0,3,0,3,1,5");
    EXPECT_TRUE(unknown.Untouched());
    SetSkinBitmapResourceProvider(nullptr);
}

TEST(SkinRender, HatchShowsItsBackgroundOnlyWhenOpaque)
{
    Canvas opaque(20, 20);
    opaque.Draw("RPH,0,16,0,16,0x00000000,0x0000FF,0xFF0000,1");
    std::set<uint32_t> inside;
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x)
            inside.insert(opaque.Px(x, y));
    EXPECT_EQ(inside, (std::set<uint32_t>{kRed, kBlue}));
    EXPECT_EQ(opaque.Px(0, 8), kRed);   // the pen outline

    Canvas transparent(20, 20);
    transparent.Draw("RPH,0,16,0,16,0x00000000,0x0000FF,0xFF0000,0");
    inside.clear();
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x)
            inside.insert(transparent.Px(x, y));
    EXPECT_EQ(inside, (std::set<uint32_t>{kRed, kGreen}));
}

TEST(SkinRender, FilledFiguresCoverTheirPoints)
{
    ExpectDrawn("TRS,0,0,30,0,0,30,0x0000FF", {{3, 3, kRed}, {25, 25, kGreen}}, "filled triangle");
    ExpectDrawn("QS,0,0,30,0,30,30,0,30,0x0000FF", {{25, 25, kRed}}, "filled quad");
    ExpectDrawn("PS,3,0,0,30,0,0,30,0x0000FF", {{3, 3, kRed}, {25, 25, kGreen}}, "filled polygon");

    // "QG": each corner takes its own colour; the third is pure blue.
    Canvas qg(41, 41);
    qg.Draw("QG,0,0,40,0,40,40,0,40,0x0000FF,0x00FF00,0xFF0000,0xFFFFFF");
    EXPECT_LE(ChannelDistance(qg.Px(39, 39), kBlue), 24);
    EXPECT_LE(ChannelDistance(qg.Px(1, 1), kRed), 24);
    EXPECT_LE(ChannelDistance(qg.Px(1, 39), kWhite), 24);

    Canvas trg(41, 41);
    trg.Draw("TRG,0,0,40,0,0,40,0x0000FF,0x00FF00,0xFF0000");
    EXPECT_LE(ChannelDistance(trg.Px(38, 1), 0x00FF00), 24);
}

TEST(SkinRender, LinesAndOutlines)
{
    ExpectDrawn("L,0,5,10,5,0x0000FF,1,0", {{0, 5, kRed}, {9, 5, kRed}, {10, 5, kGreen}, {5, 4, kGreen}}, "line");

    // closed: the third side runs back to the start
    ExpectDrawn("TR,0,0,20,0,0,20,0x0000FF,1,0", {{5, 0, kRed}, {0, 15, kRed}, {10, 10, kRed}, {3, 3, kGreen}},
                "triangle");

    ExpectDrawn("PL,4,0,0,20,0,20,20,0,20,0x0000FF,1,0",
                {{10, 0, kRed}, {20, 10, kRed}, {10, 20, kRed}, {0, 10, kRed}, {10, 10, kGreen}}, "polyline");

    ExpectDrawn("Q,0,0,20,0,20,20,0,20,0x0000FF,1,0", {{0, 10, kRed}, {10, 10, kGreen}}, "quad");
}

TEST(SkinRender, TrailSweepsFromTheFirstSegmentToTheSecond)
{
    Canvas still(120, 20);
    still.Draw("LA,0,0,0,10,100,0,100,10,0x0000FF,0xFF0000,1,0,0,0");
    EXPECT_TRUE(still.Untouched());

    // f = 100, no acceleration, speed 10: nine lines at u = 0.1 .. 0.9.
    Canvas c(120, 20);
    c.Draw("LA,0,0,0,10,100,0,100,10,0x0000FF,0xFF0000,1,0,0,10");
    ExpectPixels(c,
                 {
                     {0, 5, kRed},                                 // segment 1 in color1
                     {100, 5, kBlue},                              // segment 2 in color2
                     {50, 5, BlendColors(kRed, 127, kBlue, 127)},  // u = 0.5
                     {90, 5, BlendColors(kRed, 25, kBlue, 229)},   // u = 0.1 lies next to segment 2
                     {55, 5, kGreen},
                 },
                 "trail");

    // Moving against the displacement draws segment 1 only.
    Canvas back(120, 20);
    back.Draw("LA,0,0,0,10,100,0,100,10,0x0000FF,0xFF0000,1,0,0,-10");
    EXPECT_EQ(back.Px(0, 5), kRed);
    EXPECT_EQ(back.Px(100, 5), kGreen);
}

TEST(SkinRender, RoundShapes)
{
    Canvas lamp(30, 30);
    lamp.Draw("BR,0,20,0,20,0x0000FF");
    EXPECT_EQ(lamp.Px(10, 10), kRed);           // the lamp itself
    EXPECT_NE(lamp.Px(10, 0), kGreen);          // inside its ring
    EXPECT_EQ(lamp.Px(25, 25), kGreen);

    Canvas wide(40, 30);
    wide.Draw("BR,0,30,0,20,0x0000FF");          // squared: 10 cut from the wider side's ends... by 5 each
    EXPECT_EQ(wide.Px(2, 10), kGreen);
    EXPECT_EQ(wide.Px(15, 10), kRed);

    Canvas narrow(10, 10);
    narrow.Draw("R2,0,1,0,1,0x0000FF,0xFF0000,1,0");   // two pixels wide: nothing
    narrow.Draw("C,3,3,0,9,0x0000FF");                 // R = L: nothing
    EXPECT_TRUE(narrow.Untouched());

    Canvas circle(30, 30);
    circle.Draw("C,0,20,0,20,0x0000FF");
    ExpectPixels(circle, {{10, 10, kRed}, {1, 1, kGreen}, {10, 1, kRed}}, "circle");

    // "R" with size 1 and the gradient option: one plain one-pixel ellipse, never filled.
    Canvas ring(30, 30);
    ring.Draw("R,0,20,0,20,0x0000FF,0xFF0000,1,1");
    EXPECT_EQ(ring.Px(10, 10), kGreen);
    EXPECT_EQ(ring.Px(10, 3), kGreen);
    bool topRed = false;
    for (int y = 0; y < 2; ++y)
        topRed = topRed || ring.Px(10, y) == kRed;
    EXPECT_TRUE(topRed);

    // "R2": upper-left half in color1, lower-right half in color2.
    Canvas two(30, 30);
    two.Draw("R2,0,20,0,20,0x0000FF,0xFF0000,1,0");
    EXPECT_EQ(two.Px(10, 10), kGreen);
    int redTopLeft = 0, blueBottomRight = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            if (x + y < 16 && two.Px(x, y) == kRed)
                ++redTopLeft;
            if (x + y > 24 && two.Px(x, y) == kBlue)
                ++blueBottomRight;
            EXPECT_FALSE(x + y < 16 && two.Px(x, y) == kBlue) << x << "," << y;
        }
    EXPECT_GT(redTopLeft, 5);
    EXPECT_GT(blueBottomRight, 5);
}

// The rings as the statements describe them, one two-pixel ring per step:
// the picture the bounded drawing must give.
void ThinGradientRings(ui::DeviceContext& dc, int l, int t, int r, int b, uint32_t c1, uint32_t c2, int w)
{
    const double a = static_cast<double>(r - l + 1) / (b - t + 1);
    dc.SelectBrush(ui::Brush::Null());
    for (int i = 0; i < w; ++i) {
        dc.SelectPen(skinpaint::MakePen(
            6, 2, BlendColors(c2, static_cast<uint16_t>(w - 1 - i), c1, static_cast<uint16_t>(i))));
        const int d = a > 1 ? static_cast<int>(std::trunc(i / a)) : static_cast<int>(std::trunc(a * i));
        if (a > 1)
            dc.Ellipse(ui::Rect{l + i, t + d, r - i, b - d});
        else
            dc.Ellipse(ui::Rect{l + d, t + i, r - d, b - i});
    }
}

// A frame (16 ms in a release build) is what a statement may take, with room
// left for the sanitizers and a busy machine; the drawing thread's own CPU
// time counts, and the first draw (which loads what a panel loads once) not.
void ExpectEachWithinAFrame(std::initializer_list<const char*> statements)
{
    for (const char* statement : statements) {
        Canvas big(400, 400);
        big.Draw(statement);
        const auto start = test::ThreadCpuTime();
        big.Draw(statement);
        const auto took = test::ThreadCpuTime() - start;
        EXPECT_LT(took, std::chrono::milliseconds(250))
            << statement << " took " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    }
}

// Pixels where two pictures differ by more than a shade.
int Differing(const Canvas& x, const Canvas& y)
{
    int n = 0;
    for (int py = 0; py < x.dc.Height(); ++py)
        for (int px = 0; px < x.dc.Width(); ++px) {
            const uint32_t p = x.Px(px, py), q = y.Px(px, py);
            for (int shift : {0, 8, 16}) {
                if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 8) {
                    ++n;
                    break;
                }
            }
        }
    return n;
}

TEST(SkinRender, GradientOutlinesDrawTheirRingsPictureInFewDraws)
{
    // "R" with the gradient option: a circle, a wide and a tall ellipse, and
    // one colour throughout (every ring of one band).
    const struct {
        const char* statement;
        int l, t, r, b;
        uint32_t c1, c2;
        int w;
    } cases[] = {
        {"R,0,199,0,199,0x0000FF,0xFF0000,60,1", 0, 0, 199, 199, kRed, kBlue, 60},
        {"R,0,299,0,99,0x0000FF,0xFF0000,80,1", 0, 0, 299, 99, kRed, kBlue, 80},
        {"R,0,79,0,239,0x00FF00,0x0000FF,40,1", 0, 0, 79, 239, 0x00FF00, kRed, 40},
        {"R,0,299,0,119,0x808080,0x808080,100,1", 0, 0, 299, 119, 0x808080, 0x808080, 100},
    };
    for (const auto& k : cases) {
        Canvas drawn(320, 260), wanted(320, 260);
        drawn.Draw(k.statement);
        ThinGradientRings(wanted.dc, k.l, k.t, k.r, k.b, k.c1, k.c2, k.w);
        int ink = 0;
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 320; ++x)
                ink += wanted.Px(x, y) != kGreen ? 1 : 0;
        ASSERT_GT(ink, 1000) << k.statement;
        // Wide pens round their edges a pixel differently from thin rings
        // along an ellipse's flatter parts; the picture is otherwise the same.
        EXPECT_LT(Differing(drawn, wanted), ink / 20) << k.statement << " draws unlike its rings";
    }

    // A box far larger than any panel: a frame's time, not a ring per pixel.
    ExpectEachWithinAFrame({"R,D,0x700F,0,0x6160,0x0000FF,0xFF0000,12000,1", "R,D,0x700F,0,0x6160,0,0,12000,1"});
}

TEST(SkinRender, TwoToneRingsKeepTheirColoursAndDrawWithinAFrameAtAnySize)
{
    // A gradient ring: the band at each distance from the edge shows the
    // blend of that ring (or a neighbour's, where bands meet), on the left in
    // the upper-left colour and on the right in the lower-right one.
    constexpr int kSize = 100;
    Canvas c(220, 220);
    c.Draw("R2,0,219,0,219,0x0000FF,0xFF0000,100,1");
    auto ring = [](int i, bool upperLeft) {
        return upperLeft
                   ? BlendColors(kRed, static_cast<uint16_t>(kSize + i), kBlue, static_cast<uint16_t>(kSize - 1 - i))
                   : BlendColors(kRed, static_cast<uint16_t>(i), kBlue, static_cast<uint16_t>(2 * kSize - 1 - i));
    };
    for (int i : {1, 20, 50, 80, 98}) {
        for (bool upperLeft : {true, false}) {
            const uint32_t got = upperLeft ? c.Px(i, 110) : c.Px(219 - i, 110);
            EXPECT_TRUE(got == ring(i - 1, upperLeft) || got == ring(i, upperLeft) || got == ring(i + 1, upperLeft))
                << (upperLeft ? "left" : "right") << " band " << i << " shows " << std::hex << got;
        }
    }
    EXPECT_EQ(c.Px(110, 110), kGreen) << "a ring, never filled";

    // A box far larger than any panel, with thousands of rings: a ring per
    // pixel of the band took seconds.
    ExpectEachWithinAFrame({"R2,D,0x700F,0,0x6160,0,0,8828", "R2,D,0x700F,0,0x6160,0x0000FF,0xFF0000,8828,1"});
}

TEST(SkinRender, NothingIsDrawnForEmptyOrUnknownRecords)
{
    Canvas c;
    CSkinShape empty;
    EXPECT_EQ(DrawSkinShape(&empty, &c.dc), 0);
    EXPECT_EQ(DrawSkinShape(nullptr, &c.dc), 0);
    CSkinShape s;
    ASSERT_EQ(ParseSkinShape("B3,0,9,0,9,0xFF,1,0", &s), 0);
    EXPECT_EQ(DrawSkinShape(&s, nullptr), 0);
    s.type = 37;
    EXPECT_EQ(DrawSkinShape(&s, &c.dc), 0);
    s.type = kShapeB3;
    s.points.clear();
    EXPECT_EQ(DrawSkinShape(&s, &c.dc), 0);
    EXPECT_TRUE(c.Untouched());
}

TEST(SkinRender, ContextStateIsRestoredExceptTheFillColour)
{
    Canvas c;
    const ui::Pen pen = ui::Pen::Solid(0x123456, 3);
    c.dc.SelectPen(pen);
    c.dc.SelectBrush(ui::Brush::Solid(0x654321));
    c.dc.SetTextColor(0x111111);
    c.dc.SetBkColor(0x222222);
    c.dc.SetBkMode(ui::BkMode::Opaque);

    c.Draw("RL,0,9,0,9,0x0000FF,0,2,0,0");
    EXPECT_EQ(c.dc.CurrentPen().color, 0x123456u);
    EXPECT_EQ(c.dc.CurrentPen().width, 3);
    EXPECT_EQ(c.dc.CurrentBrush().color, 0x654321u);
    EXPECT_EQ(c.dc.TextColor(), 0x111111u);
    EXPECT_EQ(c.dc.GetBkMode(), ui::BkMode::Opaque);
    EXPECT_EQ(c.dc.BkColor(), 0x222222u);

    c.Draw("B3,0,9,0,9,0x0000FF,1,0");
    EXPECT_EQ(c.dc.BkColor(), 0x0000FFu);   // the last solid fill's colour stays
    EXPECT_EQ(c.dc.CurrentPen().color, 0x123456u);
}
