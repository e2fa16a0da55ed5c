#pragma once
// The font description handed to the window layer, and its conversion from
// the font settings of the ini file.

#include <cstdint>

namespace ovram {

struct FontSpec; // core/IniFile.h

// A font description for the window layer (the platform turns it into a real font).
struct LogFont {
    std::int32_t height = 0; // negative: character height in pixels
    std::int32_t width = 0;
    std::int32_t weight = 400; // 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    char faceName[32] = {};
};

// The application's dialog font and the display's vertical resolution, set by
// the window layer at start-up; FontSpecToLogFont starts from them (without an
// application font: 8-point "Arial"; without a resolution: 96 pixels per inch).
void SetFontConversionBase(const LogFont* appFont, int displayPixelsPerInchY);

// Size clamped to 4..16 points, height -(size * dpi / 72), weight 700 when bold.
// 0 when either pointer is null, else 1.
int FontSpecToLogFont(const FontSpec* spec, LogFont* font);

} // namespace ovram
