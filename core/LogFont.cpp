/*
 * Turns a font setting into a font description for the window layer. The application font and the
 * display resolution are shared by all callers and guarded by one mutex; the conversion copies
 * them under the lock and then works on its own copy.
 */
#include "core/LogFont.h"

#include <cstring>
#include <mutex>

#include "core/IniFile.h"

namespace ovram {
namespace {

std::mutex g_fontMutex;
bool g_haveAppFont = false;
LogFont g_appFont;
int g_dpiY = 96;

} // namespace

void SetFontConversionBase(const LogFont* appFont, int displayPixelsPerInchY)
{
    std::lock_guard lock(g_fontMutex);
    g_haveAppFont = appFont != nullptr;
    if (appFont != nullptr)
        g_appFont = *appFont;
    g_dpiY = displayPixelsPerInchY > 0 ? displayPixelsPerInchY : 96;
}

int FontSpecToLogFont(const FontSpec* spec, LogFont* font)
{
    if (spec == nullptr || font == nullptr)
        return 0;
    LogFont f;
    int dpi;
    {
        std::lock_guard lock(g_fontMutex);
        dpi = g_dpiY;
        if (g_haveAppFont) {
            f = g_appFont;
        } else {
            std::strcpy(f.faceName, "Arial");
            f.height = -(8 * dpi / 72);
        }
    }
    std::memcpy(f.faceName, spec->faceName, sizeof f.faceName);
    f.faceName[sizeof f.faceName - 1] = '\0';
    float size = spec->size;
    // Written as a negated test because every comparison with NaN is false.
    if (!(size >= 4.0f)) // also NaN
        size = 4.0f;
    if (size > 16.0f)
        size = 16.0f;
    // The size loses its fraction before the integer division: 10.5 points at 96 dpi give 10 * 96
    // / 72 = 13, so height -13.
    f.height = -(static_cast<int>(size) * dpi / 72);
    f.width = 0;
    // Only the value 1 sets a style; any other leaves what the base font has.
    if (spec->bold == 1)
        f.weight = 700;
    if (spec->italic == 1)
        f.italic = 1;
    if (spec->underline == 1)
        f.underline = 1;
    if (spec->strikeOut == 1)
        f.strikeOut = 1;
    *font = f;
    return 1;
}

} // namespace ovram
