// The statement language: keywords, operand order, coordinate codes and their
// evaluation against an owner's area.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "core/SkinImage.h"
#include "core/SkinShape.h"

using namespace ovram;

namespace {

CSkinShape Parsed(const char* statement)
{
    CSkinShape s;
    EXPECT_EQ(ParseSkinShape(statement, &s), 0) << statement;
    return s;
}

} // namespace

TEST(SkinShapeParse, KeywordIsCaseInsensitiveAndRectangleOperandsAreReordered)
{
    const CSkinShape a = Parsed("rl,1,2,3,4,0xff,0,1,0,0");
    const CSkinShape b = Parsed("RL,1,2,3,4,0xFF,0,1,0,0");
    EXPECT_EQ(a.type, kShapeRL);
    // Written left, right, top, bottom; stored left, top, right, bottom.
    EXPECT_EQ(a.points, (std::vector<int32_t>{1, 3, 2, 4}));
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.color1, 0xFF);
    EXPECT_EQ(a.size, 1);
}

TEST(SkinShapeParse, TextIsUpperCasedAndFontNumberBecomesZeroBased)
{
    const CSkinShape t = Parsed("T,0,99,0,20,0x000000,Slot a,2,1,0");
    EXPECT_EQ(t.type, kShapeT);
    EXPECT_EQ(t.text, "SLOT A");
    EXPECT_EQ(t.ref, 1);
    EXPECT_EQ(t.param2, 1);
    EXPECT_EQ(t.points, (std::vector<int32_t>{0, 0, 99, 20}));
}

TEST(SkinShapeParse, TrailingLineEndsAndRepeatedSeparatorsAreIgnored)
{
    const CSkinShape plain = Parsed("RS,1,2,3,4,0x10,0x20,0x30,2,1");
    const CSkinShape crlf = Parsed("RS,1,2,3,4,0x10,0x20,0x30,2,1\r\n");
    const CSkinShape doubled = Parsed("RS,,1,2\t,3,4,0x10,,0x20,0x30,2,1");
    for (const CSkinShape* s : {&crlf, &doubled}) {
        EXPECT_EQ(s->points, plain.points);
        EXPECT_EQ(s->color1, 0x10);
        EXPECT_EQ(s->color2, 0x20);
        EXPECT_EQ(s->param1, 0x30);
        EXPECT_EQ(s->size, 2);
        EXPECT_EQ(s->flag1, 1);
    }
}

TEST(SkinShapeParse, RejectedStatementsLeaveAnEmptyRecord)
{
    const char* cases[] = {
        nullptr,          // no statement
        "R",              // shorter than two characters
        ",,,",            // no keyword
        "ZZ,1,2,3,4",     // unknown keyword
        "T,0,99,0,20,0",  // text shape without its text
        "TG,0,9,0,9,1,2,3",
        "PL,0,1,1,0xFF",  // point count below 1
        "PS,-3",
    };
    for (const char* statement : cases) {
        CSkinShape s;
        s.type = kShapeRL;
        s.points = {1, 2, 3, 4};
        EXPECT_EQ(ParseSkinShape(statement, &s), -1) << (statement ? statement : "(null)");
        EXPECT_EQ(s.type, kShapeEmpty);
        EXPECT_TRUE(s.points.empty());
    }
    EXPECT_EQ(ParseSkinShape("RL,0,0,0,0", nullptr), -1);
}

TEST(SkinShapeParse, PointListsCloseOnTheirFirstPoint)
{
    const CSkinShape pl = Parsed("PL,3,10,20,30,40,50,60,0xFF,2,1");
    EXPECT_EQ(pl.ref, 4);
    EXPECT_EQ(pl.points, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 10, 20}));
    EXPECT_EQ(pl.color1, 0xFF);
    EXPECT_EQ(pl.size, 2);
    EXPECT_EQ(pl.param2, 1);

    // A filled polygon repeats its first point but does not count it.
    const CSkinShape ps = Parsed("PS,3,1,2,3,4,5,6,0x00FF00");
    EXPECT_EQ(ps.ref, 3);
    EXPECT_EQ(ps.points.size(), 8u);
    EXPECT_EQ(ps.color1, 0x00FF00);

    const CSkinShape q = Parsed("Q,1,2,3,4,5,6,7,8,0x123,3,2");
    EXPECT_EQ(q.points, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2}));
    EXPECT_EQ(q.size, 3);
    EXPECT_EQ(q.param2, 2);

    const CSkinShape tr = Parsed("TR,1,2,3,4,5,6,0x55,4,0");
    EXPECT_EQ(tr.points, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 1, 2}));
    EXPECT_EQ(tr.size, 4);

    // Missing points at the end read as 0; an absurd count is bounded.
    const CSkinShape huge = Parsed("PG,2000000000,1,1");
    EXPECT_LE(huge.points.size(), 2u * 257u);
}

TEST(SkinShapeParse, KeywordsSetTheirOwnOptionsAndPackOffsetHalves)
{
    const CSkinShape rph = Parsed("RPH,0,9,0,9,0x00030000,0xFF,0x00FF00,1");
    EXPECT_EQ(rph.flag2, 1);
    EXPECT_EQ(rph.flag1, 1);
    EXPECT_EQ(rph.param1, 0x00030000);
    EXPECT_EQ(rph.color1, 0xFF);
    EXPECT_EQ(rph.color2, 0x00FF00);

    const CSkinShape rpr = Parsed("RPR,0,9,0,9,3,101");
    EXPECT_EQ(rpr.flag1, 1);
    EXPECT_EQ(rpr.flag2, 0);
    EXPECT_EQ(rpr.color1, 101);
    EXPECT_EQ(rpr.color2, 0);

    // Image numbers are 1-based; a missing one is "none" (-1).
    const CSkinShape rpf = Parsed("RPF,0,9,0,9,2,3");
    EXPECT_EQ(rpf.color1, 2);
    EXPECT_EQ(rpf.color2, -1);

    // "TS": dx in the low half of param1, dy in the high half; anchors survive packing.
    const CSkinShape ts = Parsed("TS,0,99,0,20,0xFF,0x808080,Hi,1,12,1,2,@H-3");
    EXPECT_EQ(ts.param1 & 0xFFFF, 2);
    EXPECT_EQ(static_cast<uint32_t>(ts.param1) >> 16, 0xC803u);
    EXPECT_EQ(ts.flag3, 1);

    // "TN": format word in the low half of param2, the copy count in the high half.
    const CSkinShape tn = Parsed("TN,0,99,0,20,0xFF,0,Hi,1,0x1C,0,3");
    EXPECT_EQ(tn.param2, (3 << 16) | 0x1C);

    // "TL" carries copies, both offsets and the colour order.
    const CSkinShape tl = Parsed("TL,0,99,0,20,1,2,A\\B,1,3,0,4,-1,2,1");
    EXPECT_EQ(tl.text, "A\\B");
    EXPECT_EQ(tl.param2, (4 << 16) | 3);
    EXPECT_EQ(tl.param1 & 0xFFFF, 0x801);
    EXPECT_EQ(static_cast<uint32_t>(tl.param1) >> 16, 2u);
    EXPECT_EQ(tl.flag1, 1);

    // "TG": gradient colours first, the gradient mode in the high half of param2.
    const CSkinShape tg = Parsed("TG,0,99,0,20,1,2,3,GRAD,1,0x1F,1,2,1");
    EXPECT_EQ(tg.color1, 1);
    EXPECT_EQ(tg.color2, 2);
    EXPECT_EQ(tg.param1, 3);
    EXPECT_EQ(tg.param2, (2 << 16) | 0x1F);
    EXPECT_EQ(tg.flag1, 1);

    const CSkinShape la = Parsed("LA,0,0,0,10,100,0,100,10,0xFF,0xFF0000,1,0,0.5,10");
    EXPECT_FLOAT_EQ(la.param1Real, 0.5f);
    EXPECT_FLOAT_EQ(la.refReal, 10.0f);
}

TEST(SkinCoord, FormsEncodeAsDocumented)
{
    struct Case {
        const char* token;
        uint32_t code;
    } cases[] = {
        {"@R-5", 0xA805u},
        {"@C", 0xB000u},
        {"@c12", 0xB00Cu},
        {"@W", 0x8000u},
        {"@V+3", 0xF003u},
        {"-5", 0x805u},
        {"17", 17u},
        {"0x20", 0x20u},
        {"@S*0+7", 7u},                                  // factor 0: only the offset stays
        {"@S*10+2", 0x800A0002u},
        {"@S/2", 0xC0020000u},
        {"@S*-3-4", 0x80000000u | (3u << 16) | (1u << 29) | 0x804u},
        {"@S5", 0x80000005u},
        {"@", 0u},
        {"@Z9", 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(ParseSkinCoord(c.token, 0)), c.code) << c.token;
    EXPECT_EQ(ParseSkinCoord(nullptr, 42), 42);
    EXPECT_EQ(ParseSkinCoord("", 42), 42);
}

TEST(SkinCoord, EvaluatesAgainstTheOwnersArea)
{
    // Owner 10,20 .. 110,70.
    struct Case {
        const char* token;
        int step;
        int axis;
        int expected;
    } cases[] = {
        {"@R-5", 0, 0, 105},
        {"@C", 0, 0, 60},
        {"@V", 0, 1, 45},
        {"@W", 0, 0, 101},   // width counts both edges
        {"@H", 0, 1, 51},
        {"@L+3", 0, 0, 13},
        {"@T", 0, 1, 20},
        {"@B-1", 0, 1, 69},
        {"@S*10+2", 3, 0, 42},
        {"@S*10+2", 3, 1, 52},   // the step origin follows the axis
        {"@S/2", 5, 0, 12},      // 10 + trunc(2.5)
        {"@S/-2", 5, 0, 8},      // 10 + trunc(-2.5)
        {"@S*-4", 2, 0, 2},
        {"-5", 0, 0, -5},
        {"7", 0, 1, 7},
    };
    for (const Case& c : cases) {
        const int32_t code = ParseSkinCoord(c.token, 0);
        EXPECT_EQ(EvalAnchoredCoord(10, 20, 110, 70, code, c.step, c.axis), c.expected) << c.token;
    }
    // Anchor and step bits together are not a form the language writes: kept as is.
    const int32_t odd = static_cast<int32_t>(0x8000A001u);
    EXPECT_EQ(EvalAnchoredCoord(10, 20, 110, 70, odd, 1, 0), odd);
}

TEST(SkinShapeRefs, NumbersBecomeReferencesOnlyInsideTheTables)
{
    SkinImageTable images;
    images.push_back(std::make_unique<CSkinImage>(2, 2, std::vector<uint32_t>(4, 0xFFu)));
    images.push_back(nullptr);   // a picture that failed to load
    SkinFontTable fonts(2);
    std::snprintf(fonts[0].faceName, sizeof fonts[0].faceName, "Sans");

    CSkinShape rpf = Parsed("RPF,0,9,0,9,1,3,1");
    ResolveSkinShapeRefs(&rpf, images, fonts);
    EXPECT_EQ(rpf.image1, nullptr);              // image 3 of a table of 2
    EXPECT_EQ(rpf.image2, images[0].get());

    CSkinShape named = Parsed("T,0,9,0,9,0,X,1");
    ResolveSkinShapeRefs(&named, images, fonts);
    EXPECT_EQ(named.font, &fonts[0]);

    CSkinShape faceless = Parsed("T,0,9,0,9,0,X,2");   // font 2 has no face name
    ResolveSkinShapeRefs(&faceless, images, fonts);
    EXPECT_EQ(faceless.font, nullptr);

    CSkinShape missing = Parsed("T,0,9,0,9,0,X");       // no font operand
    ResolveSkinShapeRefs(&missing, images, fonts);
    EXPECT_EQ(missing.font, nullptr);

    EXPECT_EQ(ResolveSkinShapeRefs(nullptr, images, fonts), nullptr);
}

TEST(SkinShapeRecord, MovingAndFreeingLeaveTheSourceEmpty)
{
    CSkinShape a = Parsed("T,0,9,0,9,0,HELLO,1");
    CSkinShape b = std::move(a);
    EXPECT_EQ(a.type, kShapeEmpty);
    EXPECT_TRUE(a.text.empty());
    EXPECT_EQ(b.text, "HELLO");
    EXPECT_EQ(FreeSkinShape(&b), 0);
    EXPECT_EQ(b.type, kShapeEmpty);
    EXPECT_TRUE(b.points.empty());
    EXPECT_EQ(FreeSkinShape(nullptr), -1);
}
