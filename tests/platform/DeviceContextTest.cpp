/*
 * Checks the drawing surface by painting small pictures and reading single pixels back. A typical
 * test makes a fresh MemoryDC, selects pen, brush, font or background state, draws once or twice
 * and compares the result with expected colours, so no drawing carries over from one test to the
 * next. Row turns one line of pixels into a string, and InkBox reduces a picture to the bounds of
 * one colour, for shapes whose exact pixels are not fixed. State set on a surface stays in force
 * for later calls until it is changed or restored, so the setup calls must come before the drawing
 * they affect. The last tests cover the images that surfaces draw from: saving and loading,
 * pattern tiles and the picture list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/ImageList.h"

#include <functional>
#include "tests/support/TestSupport.h"

namespace ovram::ui {
namespace {

// Also the colour of a MemoryDC created without a fill colour, so many tests below read white as
// "nothing was drawn here".
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);
constexpr Color kGreen = Rgb(0, 255, 0);

// Which pixels of a row carry a colour, as a string of '#' and '.'.
std::string Row(const MemoryDC& dc, int y, Color c)
{
    // The match is exact, so a pixel blended with its neighbour counts as '.'. The string has one
    // character per column, which lets a failed comparison show the position of the error.
    std::string s;
    for (int x = 0; x < dc.Width(); ++x)
        s += dc.GetPixel(x, y) == c ? '#' : '.';
    return s;
}

TEST(DeviceContext, ColoursAreStoredRedInTheLowByte)
{
    MemoryDC dc(4, 1);
    dc.SetPixel(0, 0, 0x000000FF);
    dc.SetPixel(1, 0, 0x0000FF00);
    dc.SetPixel(2, 0, 0x00FF0000);
    EXPECT_EQ(dc.Bitmap().Pixel(0, 0), kRed);
    EXPECT_EQ(RedOf(dc.GetPixel(0, 0)), 255);
    EXPECT_EQ(GreenOf(dc.GetPixel(1, 0)), 255);
    EXPECT_EQ(BlueOf(dc.GetPixel(2, 0)), 255);
    EXPECT_EQ(dc.GetPixel(3, 0), kWhite);
    // Column 4 is the first one past a surface 4 wide. Reads outside the surface give a marker
    // value that differs from the white of an untouched pixel.
    EXPECT_EQ(dc.GetPixel(4, 0), kInvalidColor);
    EXPECT_EQ(dc.GetPixel(-1, 0), kInvalidColor);
}

TEST(DeviceContext, RectangleCoversLeftTopToRightBottomExclusive)
{
    // The rectangle spans columns and rows 1 to 5. The thin pen takes the outermost ring and
    // leaves a 3x3 interior. Without a pen the fill stops one short, at 4. An inside frame of 2
    // takes two pixels from each side, and 5 - 2 * 2 leaves the single pixel (3,3) for the brush.
    struct Case {
        const char* name;
        Pen pen;
        std::vector<std::string> rows; // rows of a 8x7 picture, rectangle (1,1)-(6,6)
    };
    const std::vector<Case> cases = {
        {"thin pen", Pen::Solid(kBlue),
         {"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#rrr#..", ".#####..", "........"}},
        {"no pen loses right column and bottom row", Pen::Null(),
         {"........", ".rrrr...", ".rrrr...", ".rrrr...", ".rrrr...", "........", "........"}},
        {"inside frame of two stays inside", Pen{PenStyle::InsideFrame, 2, kBlue, PenCap::Round, PenJoin::Round},
         {"........", ".#####..", ".#####..", ".##r##..", ".#####..", ".#####..", "........"}},
    };
    for (const Case& c : cases) {
        MemoryDC dc(8, 7);
        dc.SelectPen(c.pen);
        dc.SelectBrush(Brush::Solid(kRed));
        dc.Rectangle({1, 1, 6, 6});
        for (int y = 0; y < 7; ++y) {
            std::string got;
            for (int x = 0; x < 8; ++x) {
                const Color px = dc.GetPixel(x, y);
                // Pixels that are neither pen nor brush colour become '.', so a blended edge shows
                // up as a gap in the row.
                got += px == kBlue ? '#' : px == kRed ? 'r' : '.';
            }
            EXPECT_EQ(got, c.rows[y]) << c.name << " row " << y;
        }
    }
}

TEST(DeviceContext, LinesLeaveOutTheirLastPixel)
{
    MemoryDC dc(8, 3);
    dc.SelectPen(Pen::Solid(kBlue));
    dc.MoveTo({1, 1});
    // The line runs from x = 1 towards x = 6 and paints 1 to 5; the end point itself stays white.
    dc.LineTo({6, 1});
    EXPECT_EQ(Row(dc, 1, kBlue), ".#####..");
    // A polyline joins its points: the corner pixel belongs to the next segment.
    MemoryDC poly(5, 5);
    poly.SelectPen(Pen::Solid(kBlue));
    // The first segment paints x = 0 to 3 on row 0, and the second starts at (4,0) and paints down
    // to (4,3). Row 0 is therefore full, while (4,4), the end of the whole figure, is left out.
    poly.Polyline({{0, 0}, {4, 0}, {4, 4}});
    EXPECT_EQ(Row(poly, 0, kBlue), "#####");
    EXPECT_EQ(poly.GetPixel(4, 3), kBlue);
    EXPECT_EQ(poly.GetPixel(4, 4), kWhite);
}

TEST(DeviceContext, FillSolidRectSetsTheBackgroundColour)
{
    MemoryDC dc(4, 4);
    // The fill has a lasting side effect: its colour becomes the background colour, which later
    // opaque text or hatching would use. Right and bottom are exclusive, so (2,2) is outside.
    dc.FillSolidRect({0, 0, 2, 2}, kGreen);
    EXPECT_EQ(dc.BkColor(), kGreen);
    EXPECT_EQ(dc.GetPixel(1, 1), kGreen);
    EXPECT_EQ(dc.GetPixel(2, 2), kWhite);
}

TEST(DeviceContext, MaskThenImageLeavesTheBackgroundWhereTheMaskIsWhite)
{
    // The classic transparency: AND a mask (white = keep), then OR the image
    // (black where transparent).
    MemoryDC mask(2, 1, 0x000000);
    mask.SetPixel(1, 0, kWhite);
    MemoryDC image(2, 1, 0x000000);
    image.SetPixel(0, 0, kRed);
    MemoryDC target(2, 1, kGreen);
    // The AND has to come first. It turns pixel 0 black (green & 0) and keeps pixel 1 (green &
    // white), and the OR then puts red into the black and adds nothing to the green. With the OR
    // first, red would mix with green and then be masked to black.
    target.BitBlt(0, 0, 2, 1, mask.Bitmap(), 0, 0, RasterOp::SrcAnd);
    target.BitBlt(0, 0, 2, 1, image.Bitmap(), 0, 0, RasterOp::SrcPaint);
    EXPECT_EQ(target.GetPixel(0, 0), kRed);
    EXPECT_EQ(target.GetPixel(1, 0), kGreen);
    // This operation looks at the target alone: red inverted is (0,255,255), although the source
    // pixel is red as well.
    target.BitBlt(0, 0, 2, 1, image.Bitmap(), 0, 0, RasterOp::DstInvert);
    EXPECT_EQ(target.GetPixel(0, 0), Rgb(0, 255, 255));
}

TEST(DeviceContext, StretchBltScalesByNearestPixel)
{
    MemoryDC src(2, 1);
    src.SetPixel(0, 0, kRed);
    src.SetPixel(1, 0, kBlue);
    MemoryDC dst(4, 2);
    // Each source column covers 4 / 2 = 2 target columns, without blending between them. The
    // checks read row 1 to show that the single source row was repeated downwards too.
    dst.StretchBlt({0, 0, 4, 2}, src.Bitmap(), {0, 0, 2, 1});
    EXPECT_EQ(Row(dst, 1, kRed), "##..");
    EXPECT_EQ(Row(dst, 1, kBlue), "..##");
}

TEST(DeviceContext, GradientRunsFromFirstColourToJustShortOfTheSecond)
{
    MemoryDC dc(4, 2);
    // The step is 200 / 4 = 50 a column, giving 0, 50, 100 and 150. The end colour would belong to
    // column 4, just outside the rectangle. Reading from both rows shows that the colour depends
    // on x alone.
    dc.GradientFillH({0, 0, 4, 2}, Rgb(0, 0, 0), Rgb(200, 0, 0));
    EXPECT_EQ(RedOf(dc.GetPixel(0, 0)), 0);
    EXPECT_EQ(RedOf(dc.GetPixel(1, 1)), 50);
    EXPECT_EQ(RedOf(dc.GetPixel(3, 0)), 150);
    MemoryDC tri(10, 10);
    // With the same colour at all three corners, each shaded pixel must be red whatever the
    // weights, so the checks test coverage alone. The slanted side is x + y = 10; (1,1) lies
    // inside it and (9,9), with a sum of 18, outside.
    tri.GradientFillTriangle({0, 0}, kRed, {10, 0}, kRed, {0, 10}, kRed);
    EXPECT_EQ(tri.GetPixel(1, 1), kRed);
    EXPECT_EQ(tri.GetPixel(9, 9), kWhite); // outside the triangle

    // A triangle far larger than the surface is shaded only where it can show:
    // the same colours as always there, without a picture of its own size.
    MemoryDC big(8, 8);
    big.GradientFillTriangle({-2000000, -2000000}, kRed, {2000000, -2000000}, kRed, {0, 2000000}, kRed);
    EXPECT_EQ(big.GetPixel(0, 0), kRed);
    EXPECT_EQ(big.GetPixel(7, 7), kRed);
    MemoryDC half(8, 8);
    // Two edges of this length multiply to 10^18, far beyond 32 bits but within 64, so inside
    // tests on such corners need wide arithmetic. The point (7,7) has a sum of 14 against a limit
    // of 1000000000.
    half.GradientFillTriangle({0, 0}, kRed, {1000000000, 0}, kRed, {0, 1000000000}, kRed);
    EXPECT_EQ(half.GetPixel(7, 7), kRed) << "still inside the huge triangle";
}

TEST(DeviceContext, TextIsMeasuredAndAlignedInItsRectangle)
{
    MemoryDC dc(200, 40);
    dc.SelectFont(FontSpec::Points("DejaVu Sans", 10));
    const Size ext = dc.TextExtent("Alarm");
    EXPECT_GT(ext.cx, 10);
    EXPECT_GT(ext.cy, 8);

    Rect calc{0, 0, 0, 0};
    // The rectangle is an in-out argument: with CalcRect it starts empty and comes back with the
    // size of the text, which must agree with TextExtent for the same font.
    dc.DrawText("Alarm", calc, Dt::SingleLine | Dt::CalcRect);
    EXPECT_EQ(calc.Width(), ext.cx);
    EXPECT_EQ(calc.Height(), ext.cy);

    // Right-aligned text ends at the right edge; nothing is drawn left of it.
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(kBlue);
    Rect r{0, 0, 200, 40};
    dc.DrawText("Alarm", r, Dt::SingleLine | Dt::Right | Dt::VCenter);
    // The bounds start inside out so that the first inked pixel sets all four. If nothing is
    // drawn, maxX stays -1 and the check against 190 fails.
    int minX = 200, maxX = -1, minY = 40, maxY = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (dc.GetPixel(x, y) != kWhite) {
                minX = std::min(minX, x); maxX = std::max(maxX, x);
                minY = std::min(minY, y); maxY = std::max(maxY, y);
            }
    // One pixel of slack lets a glyph reach slightly past its measured width.
    EXPECT_GE(minX, 200 - ext.cx - 1);
    EXPECT_GE(maxX, 190);
    // Vertically centred: about as much room above the ink as below it.
    EXPECT_LE(std::abs(minY - (39 - maxY)), 6);
}

TEST(DeviceContext, TextStaysInItsRectangleUnlessNoClip)
{
    for (const bool noClip : {false, true}) {
        MemoryDC dc(200, 40);
        dc.SelectFont(FontSpec::Points("DejaVu Sans", 10));
        dc.SetBkMode(BkMode::Transparent);
        dc.SetTextColor(kBlue);
        // At 4x4 pixels the rectangle is much smaller than the text, so the letters must cross its
        // edges. Some ink has to land inside in both runs, and ink outside is expected exactly
        // when NoClip is given.
        Rect r{10, 10, 14, 14};
        dc.DrawText("WWWW", r, Dt::SingleLine | (noClip ? Dt::NoClip : 0u));
        int inside = 0, outside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                if (dc.GetPixel(x, y) != kWhite)
                    ++(x >= 10 && x < 14 && y >= 10 && y < 14 ? inside : outside);
        EXPECT_GT(inside, 0) << noClip;
        EXPECT_EQ(outside > 0, noClip) << "outside: " << outside;
    }
}

TEST(DeviceContext, MnemonicMarksAreNotMeasured)
{
    MemoryDC dc(200, 40);
    dc.SelectFont(FontSpec::Points("DejaVu Sans", 10));
    const struct {
        const char* text;
        unsigned extra;
        const char* measuredAs;
    } cases[] = {
        {"&Alarm", 0, "Alarm"},
        {"A&&B", 0, "A&B"},        // a doubled mark shows one
        {"Al&arm&", 0, "Alarm"},
        {"&Alarm", Dt::NoPrefix, "&Alarm"},
    };
    for (const auto& k : cases) {
        Rect calc{0, 0, 0, 0};
        // The expected width comes from TextExtent on the text as it should appear, which relies
        // on TextExtent treating & as an ordinary character. A single mark takes no width, even at
        // the end of the text, and NoPrefix makes it count.
        dc.DrawText(k.text, calc, Dt::SingleLine | Dt::CalcRect | k.extra);
        EXPECT_EQ(calc.Width(), dc.TextExtent(k.measuredAs).cx) << k.text;
    }

    // The background behind an opaque line covers the measured text where it is placed.
    dc.SetBkMode(BkMode::Opaque);
    dc.SetBkColor(kGreen);
    Rect r{0, 0, 200, 40};
    dc.DrawText("&Alarm", r, Dt::SingleLine | Dt::Right);
    const int width = dc.TextExtent("Alarm").cx;
    // Row 1 lies near the top of the line, where the comparison expects background and no letter
    // strokes. The green must begin at 200 - width, with the width taken without the mark;
    // counting the & would start it too far left.
    EXPECT_EQ(Row(dc, 1, kGreen), std::string(static_cast<size_t>(200 - width), '.') +
                                      std::string(static_cast<size_t>(width), '#'));
}

TEST(DeviceContext, EndEllipsisShortensTextThatDoesNotFit)
{
    MemoryDC dc(60, 20);
    dc.SelectFont(FontSpec::Points("DejaVu Sans", 10));
    dc.SetBkMode(BkMode::Transparent);
    const std::string longText = "A very long line of text that will not fit";
    Rect clipped{0, 0, 60, 20};
    dc.DrawText(longText, clipped, Dt::SingleLine | Dt::EndEllipsis | Dt::NoClip);
    // With the ellipsis the ink stays inside the rectangle even without clipping.
    MemoryDC wide(400, 20);
    wide.SelectFont(FontSpec::Points("DejaVu Sans", 10));
    Rect shown{0, 0, 60, 20};
    wide.DrawText(longText, shown, Dt::SingleLine | Dt::EndEllipsis | Dt::NoClip);
    // The rectangle ends before column 60, and that one column is tolerated for a glyph edge. The
    // assertion stops at the first stray pixel instead of reporting thousands.
    for (int x = 61; x < 400; ++x)
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(wide.GetPixel(x, y), kWhite) << x << "," << y;
}

TEST(DeviceContext, OpaqueTextFillsItsBackground)
{
    for (BkMode mode : {BkMode::Opaque, BkMode::Transparent}) {
        MemoryDC dc(100, 30);
        dc.SetBkColor(kGreen);
        dc.SetBkMode(mode);
        dc.TextOut(0, 0, "ii");
        // Two neighbouring pixels are tried because the stroke of an "i" may cover one of them.
        const bool filled = dc.GetPixel(0, 1) == kGreen || dc.GetPixel(1, 1) == kGreen;
        EXPECT_EQ(filled, mode == BkMode::Opaque);
    }
}

TEST(DeviceContext, RestoreBringsBackObjectsColoursAndClip)
{
    MemoryDC dc(10, 10);
    dc.SetTextColor(kRed);
    dc.SelectPen(Pen::Solid(kRed, 3));
    // Everything set before this call must come back, and everything changed after it, including
    // the clip, must be dropped by RestoreState.
    dc.SaveState();
    dc.SetTextColor(kBlue);
    dc.SelectPen(Pen::Null());
    dc.IntersectClipRect({0, 0, 2, 2});
    dc.FillSolidRect({0, 0, 10, 10}, kGreen);
    EXPECT_EQ(dc.GetPixel(5, 5), kWhite); // clipped away
    dc.RestoreState();
    EXPECT_EQ(dc.TextColor(), kRed);
    EXPECT_EQ(dc.CurrentPen().width, 3);
    // The same area as the clipped fill is painted again: (5,5) turning blue shows that the 2x2
    // clip is gone.
    dc.FillSolidRect({0, 0, 10, 10}, kBlue);
    EXPECT_EQ(dc.GetPixel(5, 5), kBlue);
}

TEST(DeviceContext, ViewportOriginShiftsDrawing)
{
    MemoryDC dc(10, 10);
    dc.SetViewportOrg({5, 5});
    dc.FillSolidRect({0, 0, 1, 1}, kRed);
    // The bitmap is addressed in its own pixels, while GetPixel applies the origin like the
    // drawing calls do. Both reads therefore reach the same pixel.
    EXPECT_EQ(dc.Bitmap().Pixel(5, 5), kRed);
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
}

TEST(Image, SavedBitmapAndPngReadBackThePixels)
{
    test::TempDir dir;
    MemoryDC dc(3, 2);
    // The marks sit in opposite corners and use different channels, so flipped rows or swapped red
    // and blue would be noticed.
    dc.SetPixel(0, 0, kRed);
    dc.SetPixel(2, 1, kBlue);
    for (const char* name : {"p.bmp", "p.png"}) {
        ASSERT_TRUE(dc.Bitmap().Save(dir.File(name))) << name;
        Image back;
        ASSERT_TRUE(back.Load(dir.File(name))) << name;
        EXPECT_EQ(back.Width(), 3);
        EXPECT_EQ(back.Pixel(0, 0), kRed) << name;
        EXPECT_EQ(back.Pixel(2, 1), kBlue) << name;
    }
    // The round trip would pass with any format on which Save and Load agree; the signature shows
    // that this file really is a BMP.
    EXPECT_EQ(test::ReadFile(dir.File("p.bmp")).substr(0, 2), "BM");
    Image none;
    EXPECT_FALSE(none.Load(dir.File("missing.png")));
    EXPECT_TRUE(none.IsNull());
    EXPECT_FALSE(none.Save(dir.File("null.png")));
}

TEST(Image, PatternBrushTilesFromTheOrigin)
{
    Image tile(2, 1, kRed);
    tile.SetPixel(1, 0, kBlue);
    MemoryDC dc(6, 1);
    // The tile is aligned to the surface and not to the filled rectangle: column 1 takes tile
    // column 1 % 2 = 1, which is blue. Aligned to the rectangle, it would begin with red.
    dc.FillRect({1, 0, 6, 1}, Brush::Pattern(tile));
    EXPECT_EQ(Row(dc, 0, kRed), "..#.#.");
    EXPECT_EQ(Row(dc, 0, kBlue), ".#.#.#");
}


// Bounding box of the pixels of one colour.
Rect InkBox(const MemoryDC& dc, Color c)
{
    // The box starts inside out, and if no pixel matches it keeps right = -1, which callers use as
    // the sign of "none found". Right and bottom are exclusive: a single pixel at (3,4) gives
    // {3,4,4,5}.
    Rect box{dc.Width(), dc.Height(), -1, -1};
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = 0; x < dc.Width(); ++x)
            if (dc.GetPixel(x, y) == c) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

TEST(DeviceContextShapes, FiguresStayInTheirRectangle)
{
    struct Case {
        const char* name;
        Pen pen;
        std::function<void(DeviceContext&)> draw;
        Rect within; // the ink lies inside this
        // Asks for ink within one pixel of the left and right edges as well, which catches a
        // figure drawn too small or not at all.
        bool touchesEdges;
    };
    const Rect r{10, 10, 50, 40};
    // A pen of 5 centred on the edge would spill about two pixels outside, so the frame cases show
    // that it is moved inwards. The arc runs from the right end over the top to the left end; its
    // middle is at y = 25, and the limit of 27 leaves room for the pen.
    const std::vector<Case> cases = {
        {"ellipse, thin pen", Pen::Solid(kBlue), [&](DeviceContext& dc) { dc.Ellipse(r); }, r, true},
        {"ellipse, inside frame of 5", Pen{PenStyle::InsideFrame, 5, kBlue, PenCap::Round, PenJoin::Round},
         [&](DeviceContext& dc) { dc.Ellipse(r); }, r, true},
        {"rectangle, inside frame of 5", Pen{PenStyle::InsideFrame, 5, kBlue, PenCap::Round, PenJoin::Round},
         [&](DeviceContext& dc) { dc.Rectangle(r); }, r, true},
        {"upper half arc", Pen::Solid(kBlue),
         [&](DeviceContext& dc) { dc.Arc(r, {50, 25}, {10, 25}); }, Rect{10, 10, 50, 27}, false},
    };
    for (const Case& c : cases) {
        MemoryDC dc(60, 50);
        dc.SelectPen(c.pen);
        dc.SelectBrush(Brush::Null());
        c.draw(dc);
        const Rect ink = InkBox(dc, kBlue);
        EXPECT_GE(ink.left, c.within.left) << c.name;
        EXPECT_GE(ink.top, c.within.top) << c.name;
        EXPECT_LE(ink.right, c.within.right) << c.name;
        EXPECT_LE(ink.bottom, c.within.bottom) << c.name;
        if (c.touchesEdges) {
            EXPECT_LE(ink.left, c.within.left + 1) << c.name;
            EXPECT_GE(ink.right, c.within.right - 1) << c.name;
        }
    }
}

TEST(DeviceContextShapes, HatchBackgroundFollowsTheBackgroundMode)
{
    for (BkMode mode : {BkMode::Opaque, BkMode::Transparent}) {
        MemoryDC dc(16, 16, kWhite);
        dc.SetBkColor(kGreen);
        dc.SetBkMode(mode);
        dc.FillRect({0, 0, 16, 16}, Brush::Hatched(HatchStyle::Cross, kRed));
        const Rect red = InkBox(dc, kRed);
        const Rect green = InkBox(dc, kGreen);
        EXPECT_FALSE(red.right < 0) << "hatch lines are drawn";
        // In transparent mode no green pixel exists, so the box keeps its right edge of -1 and the
        // comparison is false, as the mode is.
        EXPECT_EQ(green.right > 0, mode == BkMode::Opaque) << "gaps take the background colour only when opaque";
    }
}

TEST(DeviceContextShapes, PolygonFillsWithTheBrushAndOutlinesWithThePen)
{
    MemoryDC dc(20, 20);
    dc.SelectPen(Pen::Solid(kBlue));
    dc.SelectBrush(Brush::Solid(kRed));
    // The figure closes itself without the first point being repeated: (2,10) lies on the side
    // from the last point back to the first.
    dc.Polygon({{2, 2}, {17, 2}, {17, 17}, {2, 17}});
    EXPECT_EQ(dc.GetPixel(10, 10), kRed);
    EXPECT_EQ(dc.GetPixel(2, 10), kBlue);
    EXPECT_EQ(dc.GetPixel(10, 2), kBlue);
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
}

TEST(ImageListTest, StripsAreCutAndTheMaskColourBecomesTransparent)
{
    Image strip(48, 16, kGreen); // three pictures; green is the mask colour
    // Pictures are 16 wide, so x = 20 is column 4 of picture 1, and x = 40 is column 8 of picture
    // 2. Picture 0 is all mask colour.
    for (int y = 0; y < 16; ++y) {
        strip.SetPixel(20, y, kRed);  // picture 1
        strip.SetPixel(40, y, kBlue); // picture 2
    }
    ImageList list;
    // AddStrip returns how many pictures it cut, 48 / 16 = 3, whereas Add below returns the index
    // of the new picture, which is 3 because 0 to 2 are taken.
    EXPECT_EQ(list.AddStrip(strip, kGreen), 3);
    EXPECT_EQ(list.Count(), 3);
    MemoryDC dc(16, 16, kWhite);
    list.Draw(dc, 1, 0, 0);
    EXPECT_EQ(dc.GetPixel(4, 3), kRed);
    EXPECT_EQ(dc.GetPixel(0, 3), kWhite) << "the mask colour lets the background show";
    list.Draw(dc, 7, 0, 0); // out of range: nothing
    EXPECT_EQ(dc.GetPixel(0, 3), kWhite);
    EXPECT_TRUE(list.Get(7).IsNull());
    EXPECT_EQ(list.Add(Image(32, 32, kRed)), 3) << "bigger pictures are scaled to the list's size";
    EXPECT_EQ(list.At(3)->Width(), 16);
}

} // namespace
} // namespace ovram::ui
