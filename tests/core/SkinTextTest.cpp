// Text shapes: when nothing is drawn, alignment, copies and their colours,
// lines, fitting, and letters filled through a mask.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <time.h>

#include "core/SkinImage.h"
#include "core/SkinRender.h"
#include "core/SkinShape.h"
#include "platform/DeviceContext.h"
#include "tests/core/SkinColors.h"
#include "tests/core/ThreadCpuTime.h"

using namespace ovram;
using namespace ovram::test::colors;

namespace {

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Any() const { return right >= 0; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

class TextCanvas {
public:
    explicit TextCanvas(int w = 200, int h = 60) : dc(w, h, kGreen)
    {
        fonts.resize(3);
        std::snprintf(fonts[0].faceName, sizeof fonts[0].faceName, "DejaVu Sans");
        fonts[0].height = 20;
        fonts[0].quality = 3;   // no anti-aliasing: colours stay exact
        // fonts[1]: no face name; fonts[2]: a face with height 0
        std::snprintf(fonts[2].faceName, sizeof fonts[2].faceName, "DejaVu Sans");
        // Text that is not fitted takes the context's font.
        ui::FontSpec f;
        f.face = "DejaVu Sans";
        f.height = -14;
        f.quality = ui::FontSpec::kNonAntialiased;
        dc.SelectFont(f);
    }

    void Draw(const char* statement)
    {
        CSkinShape s;
        ASSERT_EQ(ParseSkinShape(statement, &s), 0) << statement;
        ResolveSkinShapeRefs(&s, {}, fonts);
        DrawSkinShape(&s, &dc);
    }
    uint32_t Px(int x, int y) const { return dc.Bitmap().Pixel(x, y); }
    bool SamePicture(const TextCanvas& other) const
    {
        if (dc.Width() != other.dc.Width() || dc.Height() != other.dc.Height())
            return false;
        for (int y = 0; y < dc.Height(); ++y)
            for (int x = 0; x < dc.Width(); ++x)
                if (Px(x, y) != other.Px(x, y))
                    return false;
        return true;
    }
    Ink InkOf(uint32_t color) const { return Find([&](uint32_t c) { return c == color; }); }
    Ink AllInk() const { return Find([](uint32_t c) { return c != kGreen; }); }
    std::set<uint32_t> Colors() const
    {
        std::set<uint32_t> out;
        for (int y = 0; y < dc.Height(); ++y)
            for (int x = 0; x < dc.Width(); ++x)
                out.insert(Px(x, y));
        return out;
    }

    ui::MemoryDC dc;
    SkinFontTable fonts;

private:
    template <typename Pred>
    Ink Find(Pred pred) const
    {
        Ink ink;
        for (int y = 0; y < dc.Height(); ++y)
            for (int x = 0; x < dc.Width(); ++x)
                if (pred(Px(x, y))) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
};

} // namespace

TEST(SkinText, NothingIsDrawnWithoutRoomOrFont)
{
    const char* cases[] = {
        "T,0,8,0,20,0,ABCDEFGHIJ,1,0",     // ten characters, nine pixels wide
        "T,0,99,0,20,0,TEXT,2,0",          // font without a face name
        "T,0,99,0,20,0,TEXT,3,0",          // font with height 0
        "T,0,99,0,20,0,TEXT,9,0",          // no such font
        "T,0,99,0,20,0,TEXT",              // no font operand
        "T,0,99,20,10,0,TEXT,1,0",         // bottom above top
        "TL,0,99,0,3,0,0,A\\B\\C\\D\\E,1,0x10",   // five lines in four pixels
        "TL,0,2,0,50,0,0,AB\\ABCD,1,0",    // a line wider than the rectangle
    };
    for (const char* statement : cases) {
        TextCanvas c;
        c.Draw(statement);
        EXPECT_FALSE(c.AllInk().Any()) << statement;
    }
}

TEST(SkinText, FormatWordAlignsTheSingleLine)
{
    struct Case {
        int format;
        bool right, vcentre, hcentre;
    } cases[] = {
        {14, true, true, false},   // 2 right, 3 (12) centred vertically
        {0, false, false, false},
        {1, false, false, false},  // 1 is left too
        {3, false, false, true},
        {11, false, false, true},  // bottom (8) with centred
    };
    for (const Case& k : cases) {
        TextCanvas c;
        char statement[80];
        std::snprintf(statement, sizeof statement, "T,0,199,0,59,0,MM,1,%d", k.format);
        c.Draw(statement);
        const Ink ink = c.InkOf(kBlack);
        ASSERT_TRUE(ink.Any()) << k.format;
        const int cx = (ink.left + ink.right) / 2, cy = (ink.top + ink.bottom) / 2;
        if (k.right)
            EXPECT_GE(ink.right, 185) << k.format;
        else if (k.hcentre)
            EXPECT_NEAR(cx, 100, 6) << k.format;
        else
            EXPECT_LE(ink.left, 6) << k.format;
        if (k.vcentre)
            EXPECT_NEAR(cy, 30, 5) << k.format;
        else if (k.format & 8)
            EXPECT_GE(ink.bottom, 45) << k.format;
        else
            EXPECT_LE(ink.top, 12) << k.format;
    }
}

TEST(SkinText, ShadowSitsTwoOffsetsAwayAndTheTextOneOffset)
{
    TextCanvas plain;
    plain.Draw("T,10,199,10,59,0,I,1,0");
    const Ink p = plain.InkOf(kBlack);
    ASSERT_TRUE(p.Any());

    TextCanvas shadow;
    shadow.Draw("TS,10,199,10,59,0,0x0000FF,I,1,0,0,2,2");
    const Ink text = shadow.InkOf(kBlack);
    const Ink shade = shadow.InkOf(kRed);
    ASSERT_TRUE(text.Any());
    ASSERT_TRUE(shade.Any());
    EXPECT_EQ(text.left, p.left + 2);
    EXPECT_EQ(text.top, p.top + 2);
    EXPECT_EQ(shade.left, p.left + 4);
    EXPECT_EQ(shade.top, p.top + 4);
}

TEST(SkinText, CopiesBlendTowardTheFirstColour)
{
    TextCanvas c;
    c.Draw("TN,10,199,10,59,0x0000FF,0xFF0000,I,1,0,0,3");
    const uint32_t far1 = BlendColors(kRed, 1, kBlue, 2);
    const uint32_t mid = BlendColors(kRed, 2, kBlue, 1);
    EXPECT_EQ(c.Colors(), (std::set<uint32_t>{kGreen, kRed, far1, mid}));
    // Copies trail down and to the right; the last one, in color1, is top-left.
    EXPECT_LT(c.InkOf(kRed).left, c.InkOf(mid).left);
    EXPECT_LT(c.InkOf(mid).left, c.InkOf(far1).left);
    EXPECT_LT(c.InkOf(mid).top, c.InkOf(far1).top);

    TextCanvas up;
    up.Draw("TM,10,199,10,59,0x0000FF,0xFF0000,I,1,0,0,3");
    EXPECT_GT(up.InkOf(kRed).left, up.InkOf(far1).left);
    EXPECT_GT(up.InkOf(kRed).top, up.InkOf(far1).top);

    // The colour order flag drops the first copy's share of color1.
    TextCanvas order;
    order.Draw("TA,10,199,10,59,0x0000FF,0xFF0000,I,1,0,0,2,1,0,1");
    EXPECT_EQ(order.Colors(), (std::set<uint32_t>{kGreen, kRed, kBlue}));
}

namespace {

// The text of n lines: A\B\C...
std::string Lines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += std::string(i ? "\\" : "") + static_cast<char>('A' + i % 26);
    return text;
}

} // namespace

TEST(SkinText, CopyCountsFromTheFileAreBounded)
{
    // Past the bound a count draws exactly what the bound draws: at most 16
    // copies, and at most 128 draws for all the lines of a statement.
    const std::string eight = Lines(8), thirtyTwo = Lines(32);
    const struct {
        std::string asked, drawn;
        int width, height;
    } cases[] = {
        {"TN,10,199,10,59,0x0000FF,0xFF0000,I,1,0,0,1000", "TN,10,199,10,59,0x0000FF,0xFF0000,I,1,0,0,16", 200, 60},
        {"TM,10,199,10,59,0x0000FF,0xFF0000,I,1,0,0,17", "TM,10,199,10,59,0x0000FF,0xFF0000,I,1,0,0,16", 200, 60},
        {"TT,10,199,10,59,0x0000FF,0xFF0000,I,1,0,0,32767", "TT,10,199,10,59,0x0000FF,0xFF0000,I,1,0,0,16", 200, 60},
        {"TE,10,199,10,59,0x0000FF,0xFF0000,I,1,0,0,21110,1,2,1",
         "TE,10,199,10,59,0x0000FF,0xFF0000,I,1,0,0,16,1,2,1", 200, 60},
        {"TL,0,199,0,159,0x0000FF,0xFF0000," + eight + ",1,0x10,0,500,1,1",
         "TL,0,199,0,159,0x0000FF,0xFF0000," + eight + ",1,0x10,0,16,1,1", 200, 160},
        {"TL,0,199,0,255,0x0000FF,0xFF0000," + thirtyTwo + ",1,0x10,0,16,1,1",
         "TL,0,199,0,255,0x0000FF,0xFF0000," + thirtyTwo + ",1,0x10,0,4,1,1", 200, 256},
    };
    for (const auto& k : cases) {
        TextCanvas asked(k.width, k.height), drawn(k.width, k.height);
        asked.Draw(k.asked.c_str());
        drawn.Draw(k.drawn.c_str());
        ASSERT_TRUE(drawn.InkOf(kRed).Any()) << k.drawn;
        EXPECT_GT(drawn.Colors().size(), 3u) << k.drawn << ": copies in blended colours";
        EXPECT_TRUE(asked.SamePicture(drawn)) << k.asked << " draws unlike " << k.drawn;
    }
}

TEST(SkinText, HugeCopyCountsDrawWithinAFrame)
{
    // One pixel wide and 21110 copies: unbounded, every copy was a text draw
    // and the statement took seconds. Bounded it takes well under a frame
    // (16 ms) in a release build; the limit leaves room for the sanitizers
    // and a busy machine. The first draw also loads the fonts and their
    // letters, which a panel pays once, so the best of a few later draws counts.
    // The drawing thread's own CPU time is measured, so other work on the
    // machine does not count against the statement.
    const std::string many = Lines(90);   // as many as a statement of 255 characters holds
    const std::string statements[] = {
        "TL,0,0,0,9,0,0,T,1,1,0,21110,1",
        "TL,0,199,0,239,0,0," + many + ",1,0,0,32767,1,1",
        "TM,0,199,0,59,0,0xFF0000,TEXT,1,0,0,32767",
        "TN,0,199,0,59,0,0xFF0000,TEXT,1,0,0,32767",
        "TT,0,199,0,59,0,0xFF0000,TEXT,1,0,0,32767",
        "TA,0,199,0,59,0,0xFF0000,TEXT,1,0,0,32767,-1,1",
    };
    constexpr auto kLimit = std::chrono::milliseconds(250);
    for (const std::string& statement : statements) {
        TextCanvas c(200, 240);
        c.Draw(statement.c_str());
        EXPECT_TRUE(c.AllInk().Any()) << statement;
        auto took = std::chrono::nanoseconds::max();
        for (int run = 0; run < 3; ++run) {
            const auto start = test::ThreadCpuTime();
            c.Draw(statement.c_str());
            took = std::min(took, test::ThreadCpuTime() - start);
        }
        EXPECT_LT(took, kLimit) << statement << " took "
                                << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    }
}

TEST(SkinText, OneCopyOrNoOffsetMeansNoOffset)
{
    TextCanvas plain;
    plain.Draw("T,10,199,10,59,0,I,1,0");
    for (const char* statement : {"TA,10,199,10,59,0,0xFF0000,I,1,0,0,1,5,0,0",
                                  "TA,10,199,10,59,0,0xFF0000,I,1,0,0,4,0,0,0"}) {
        TextCanvas c;
        c.Draw(statement);
        EXPECT_EQ(c.InkOf(kBlack).left, plain.InkOf(kBlack).left) << statement;
        EXPECT_EQ(c.InkOf(kBlack).top, plain.InkOf(kBlack).top) << statement;
        EXPECT_FALSE(c.InkOf(kBlue).Any()) << statement;
    }
}

TEST(SkinText, FittingScalesTheFontToTheRectangle)
{
    TextCanvas natural;
    natural.Draw("T,0,179,0,49,0,HH,1,0");
    TextCanvas fitted;
    fitted.Draw("T,0,179,0,49,0,HH,1,0x10");
    const Ink n = natural.InkOf(kBlack), f = fitted.InkOf(kBlack);
    ASSERT_TRUE(n.Any());
    ASSERT_TRUE(f.Any());
    EXPECT_LT(n.Width(), 40);
    EXPECT_GT(f.Width(), 130);   // two letters stretched across 180 pixels
    EXPECT_GT(f.Height(), 28);   // capitals filling most of 50 rows
    EXPECT_LE(f.right, 185);
}

TEST(SkinText, LinesShareTheHeightEvenly)
{
    TextCanvas c(100, 30);
    c.Draw("TL,0,99,0,29,0,0,A\\B\\C,1,0x10");
    // Three lines of ten pixels: ink in each band.
    for (int band = 0; band < 3; ++band) {
        bool ink = false;
        for (int y = band * 10; y < band * 10 + 10; ++y)
            for (int x = 0; x < 100; ++x)
                ink = ink || c.Px(x, y) == kBlack;
        EXPECT_TRUE(ink) << "line " << band;
    }
    // Every line is drawn in the fitted font, stretched across the width.
    const Ink all = c.InkOf(kBlack);
    EXPECT_GT(all.Width(), 60);

    // Line feeds and carriage returns split as "\" does; empty pieces do not count.
    TextCanvas crlf(100, 30);
    crlf.Draw("TL,0,99,0,29,0,0,A\\\\B\\C,1,0x10");
    const Ink a = crlf.InkOf(kBlack);
    EXPECT_EQ(a.left, all.left);
    EXPECT_EQ(a.top, all.top);
    EXPECT_EQ(a.right, all.right);
    EXPECT_EQ(a.bottom, all.bottom);
}

TEST(SkinText, GradientLettersLeaveTheBackgroundAlone)
{
    TextCanvas c;
    c.Draw("TG,0,199,0,59,0x0000FF,0xFF0000,0,HH,1,0x10,0,2,0");
    int leftReddish = 0, rightBluish = 0, inked = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t p = c.Px(x, y);
            if (p == kGreen)
                continue;
            ++inked;
            const int r = p & 0xFF, b = (p >> 16) & 0xFF;
            EXPECT_EQ((p >> 8) & 0xFF, 0u) << x << "," << y;   // nothing green mixed in
            if (x < 40 && r > b)
                ++leftReddish;
            if (x > 160 && b > r)
                ++rightBluish;
        }
    EXPECT_GT(inked, 500);
    EXPECT_LT(inked, 200 * 60 / 2);   // letters, not the whole rectangle
    EXPECT_GT(leftReddish, 50);
    EXPECT_GT(rightBluish, 50);
}

TEST(SkinText, FontRecordIsCompletedOnFirstUse)
{
    TextCanvas c;
    EXPECT_EQ(c.fonts[0].outPrecision, 0xFF);
    c.Draw("T,0,199,0,59,0,X,1,0x10");
    EXPECT_NE(c.fonts[0].outPrecision, 0xFF);
    EXPECT_EQ(c.fonts[0].height, 20);   // the file's size stays
}

TEST(SkinText, HatchAndPictureFillsShowOnlyInsideTheLetters)
{
    struct Case {
        const char* statement;
        std::set<uint32_t> letterColours;   // what a letter pixel may be
    } cases[] = {
        // Opaque hatch: red lines on a blue ground, inside the letters only.
        {"TPH,0,199,0,59,0,0x0000FF,0xFF0000,HH,1,0x10,0,1", {kRed, kBlue}},
        // A picture stretched behind the letters: left half red, right half blue.
        {"TPF,0,199,0,59,2,1,0,HH,1,0x10,0", {kRed, kBlue}},
    };
    SkinImageTable images;
    images.push_back(std::make_unique<CSkinImage>(2, 1, std::vector<uint32_t>{kRed, kBlue}));
    for (const Case& k : cases) {
        TextCanvas c;
        CSkinShape s;
        ASSERT_EQ(ParseSkinShape(k.statement, &s), 0) << k.statement;
        ResolveSkinShapeRefs(&s, images, c.fonts);
        DrawSkinShape(&s, &c.dc);
        int letters = 0;
        std::set<uint32_t> seen;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) {
                const uint32_t p = c.Px(x, y);
                if (p == kGreen)
                    continue;
                ++letters;
                seen.insert(p);
            }
        EXPECT_GT(letters, 500) << k.statement;
        EXPECT_LT(letters, 200 * 60 / 2) << k.statement;   // the ground between letters stays
        for (uint32_t colour : seen)
            EXPECT_TRUE(k.letterColours.count(colour)) << k.statement << " shows " << std::hex << colour;
        EXPECT_EQ(seen, k.letterColours) << k.statement;
    }
}
