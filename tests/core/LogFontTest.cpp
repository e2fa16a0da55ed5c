/*
 * Pins the conversion of a FontSpec into a LogFont, which draws on a base font and a DPI set
 * beforehand through SetFontConversionBase. That base is shared state that outlives a call, so the
 * test sets it before converting and puts back the null base at 96 DPI when done.
 */
#include "core/LogFont.h"

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "core/IniFile.h"

using namespace ovram;

TEST(Fonts, SpecToLogFontClampsSizeAndSetsStyle)
{
    SetFontConversionBase(nullptr, 96);
    struct {
        float size;
        int bold;
        std::int32_t height;
        std::int32_t weight;
    } cases[] = {
        {2, 0, -(4 * 96 / 72), 400}, {80, 1, -(16 * 96 / 72), 700}, {10.9f, 0, -(10 * 96 / 72), 400},
        {-5, 0, -(4 * 96 / 72), 400},
    };
    // The size is clamped to 4..16 and cut to a whole number before scaling: 10.9 becomes 10, and
    // 10 * 96 / 72 gives 13, where scaling first would give 14.
    for (const auto& c : cases) {
        FontSpec spec;
        std::strcpy(spec.faceName, "Tahoma");
        spec.size = c.size;
        spec.bold = c.bold;
        LogFont f;
        ASSERT_EQ(FontSpecToLogFont(&spec, &f), 1);
        EXPECT_EQ(f.height, c.height) << c.size;
        EXPECT_EQ(f.weight, c.weight) << c.size;
        EXPECT_EQ(f.width, 0);
        EXPECT_STREQ(f.faceName, "Tahoma");
    }
    // Everything the font description does not say comes from the application's font.
    LogFont app;
    app.weight = 300;
    app.italic = 1;
    std::strcpy(app.faceName, "Base");
    SetFontConversionBase(&app, 120);
    FontSpec spec;
    std::strcpy(spec.faceName, "X");
    spec.size = 12;
    spec.underline = 1;
    LogFont f;
    ASSERT_EQ(FontSpecToLogFont(&spec, &f), 1);
    EXPECT_EQ(f.height, -(12 * 120 / 72));
    // With bold unset, the weight comes from the base font, not the 400 used without one.
    EXPECT_EQ(f.weight, 300);
    EXPECT_EQ(f.italic, 1);
    EXPECT_EQ(f.underline, 1);
    EXPECT_EQ(FontSpecToLogFont(nullptr, &f), 0);
    EXPECT_EQ(FontSpecToLogFont(&spec, nullptr), 0);
    SetFontConversionBase(nullptr, 96);
}
