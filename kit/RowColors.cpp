/*
 * Works out the colours of a list cell without drawing or keeping state. ChooseRowColorEntry gives
 * an index into the colour table or -1, ShadeCell turns a text and background colour into a text
 * colour and two edge colours, and ReadableText checks such a result and replaces a text that
 * would be lost. The fade is built so that one column's right edge meets the next one's left edge.
 */
#include "kit/RowColors.h"

#include <algorithm>
#include <cmath>

#include "core/EntityAddress.h"
#include "core/SkinRender.h"
#include "platform/Messages.h"

namespace ovram {

namespace {

constexpr ui::Color kBlack = 0x000000;
constexpr ui::Color kWhite = 0xFFFFFF;

int FirstWithKey(const RowColorTable& t, std::uint32_t key)
{
    // count is a byte and may exceed the 32 entries, so both limits apply. With duplicate keys the
    // lowest index wins.
    for (int i = 0; i < t.count && i < kMaxRowColors; ++i)
        if (t.entries[static_cast<std::size_t>(i)].key == key)
            return i;
    return -1;
}

// Squared steps can outgrow 16 bits: 300 squared is 90000 and is held at 65535 instead of
// wrapping.
std::uint16_t Weight(int step) { return static_cast<std::uint16_t>(std::clamp(step, 0, 0xFFFF)); }
ui::Color Darken(ui::Color c, int step) { return BlendColors(c, 1, kBlack, Weight(step)); }
ui::Color Lighten(ui::Color c, int step) { return BlendColors(c, 1, kWhite, Weight(step)); }

} // namespace

RowColorTable::RowColorTable()
{
    entries[0] = {1, kBlack, kWhite};
    entries[1] = {1, kBlack, ui::Rgb(128, 255, 128)};
}

int ChooseRowColorEntry(const RowColorTable& t, const RowFacts& f)
{
    const int count = std::min<int>(t.count, kMaxRowColors);
    switch (t.mode) {
    case kRowColorsOff:
        return -1;
    case kRowColorsByImage:
        return FirstWithKey(t, static_cast<std::uint32_t>(f.image));
    case kRowColorsByLevel: {
        // The level is itself the index and keys are ignored: with 4 entries, levels 0 to 3 get a
        // colour.
        const EntityAddress a = EntityIndexToAddress(static_cast<EntityIndex>(f.itemData));
        return count > 0 && a.count < count ? a.count : -1;
    }
    case kRowColorsGroups:
        // The count test also prevents a division by zero. Group 5 of 3 entries takes entry 2.
        return count > 0 ? f.group % count : -1;
    case kRowColorsByData:
        return FirstWithKey(t, static_cast<std::uint32_t>(f.itemData));
    case kRowColorsByColumn:
        return FirstWithKey(t, static_cast<std::uint32_t>(f.column));
    case kRowColorsByState:
        // Only the key is masked, and the match is exact: key 0x11 does not match state 0x01.
        for (int i = 0; i < count; ++i)
            if ((t.entries[static_cast<std::size_t>(i)].key & 0x59u) == f.state)
                return i;
        return -1;
    // Unknown modes cycle as well. The 64-bit sum cannot overflow with 32 keys of 32 bits.
    default: {
        // Cycle: entry i covers key(i) rows; the pattern repeats.
        std::uint64_t sum = 0;
        for (int i = 0; i < count; ++i)
            sum += t.entries[static_cast<std::size_t>(i)].key;
        if (sum == 0 || f.row < 0)
            return -1;
        // With keys 2 and 3 the pattern is 5 rows long: row 8 gives 3, which passes entry 0,
        // leaves 1 and lands in entry 1. An entry with key 0 covers no row.
        std::uint64_t at = static_cast<std::uint64_t>(f.row) % sum;
        for (int i = 0; i < count; ++i) {
            const std::uint32_t k = t.entries[static_cast<std::size_t>(i)].key;
            if (at < k)
                return i;
            at -= k;
        }
        return -1;
    }
    }
}

namespace {

// The share of light a colour (0x00BBGGRR) gives, from 0 to 1.
double Luminance(ui::Color c)
{
    // Undoes the sRGB curve, since the weights below hold for linear light.
    const auto channel = [](unsigned v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel((c >> 16) & 0xFF);
}

// Below this a text is lost in its background; the greys that mark a
// disabled or foreign row stand well above it.
constexpr double kLeastContrast = 1.5;

} // namespace

double ColorContrast(ui::Color a, ui::Color b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The 0.05 keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ui::Color ReadableText(const CellColors& cell)
{
    // A shaded cell is judged by the colour halfway through its fade.
    const ui::Color back = cell.left == cell.right ? cell.left : BlendColors(cell.left, 1, cell.right, 1);
    if (ColorContrast(cell.text, back) >= kLeastContrast)
        return cell.text;
    // Mid grey 0x808080 gets black, at about 5.3 against 3.9 for white.
    return ColorContrast(kBlack, back) >= ColorContrast(kWhite, back) ? kBlack : kWhite;
}

CellColors ShadeCell(const ShadeSettings& shade, int c, int n, ui::Color text, ui::Color back)
{
    CellColors out{text, back, back};
    const int style = shade.mode & 0x0F;
    if (style < 1 || style > 3)
        return out;
    const int k = shade.columns;
    const int o = shade.offset;
    const bool squared = shade.mode & 0x10;
    const bool flat = shade.mode & 0x20;
    const auto step = [squared](int x) { return squared ? x * x : x; };

    // Column 0 keeps its text colour in all three styles.
    if ((shade.mode & 0x40) && text != kBlack) {
        switch (style) {
        // Style 1 darkens step by step and is black from column k on, and in the last column.
        case 1:
            if (c != 0)
                out.text = (c == n - 1 || c >= k) ? kBlack : Darken(text, step(c + o));
            break;
        // Style 2 stops darkening at column k and holds that shade.
        case 2:
            if (c != 0)
                out.text = c >= k ? Darken(text, step(k + o)) : Darken(text, step(c + o));
            break;
        // Style 3 leaves the columns before k alone and starts its steps there.
        default:
            if (c != 0 && c >= k)
                out.text = c == n - 1 ? kBlack : Darken(text, step(c - k + o));
            break;
        }
    }

    // Tests the text after darkening: a white text darkened above lets the background lighten, one
    // still white does not.
    if ((shade.mode & 0x80) && out.text != kWhite) {
        const ui::Color b = back;
        switch (style) {
        case 1:
            out.left = c == 0 ? b : c >= k ? kWhite : Lighten(b, step(c + o));
            // Uses the step of column c + 1, which is the next cell's left edge, so the fade has
            // no seam.
            out.right = (c == n - 1 || c >= k - 1 || k == 0) ? kWhite : Lighten(b, step(c + o + 1));
            if (flat)
                out.right = out.left;
            break;
        case 2:
            out.left = c == 0 ? b : c >= k ? Lighten(b, step(k + o)) : Lighten(b, step(c + o));
            out.right = (k != 0 && c < k - 1) ? Lighten(b, step(c + o + 1)) : Lighten(b, step(k + o));
            if (flat)
                out.right = out.left;
            break;
        default: {
            const bool beyond = c > k && c != 0;
            out.left = beyond ? Lighten(b, step(c - k + o)) : b;
            if (k != 0 && c <= k - 1)
                out.right = b;
            else
                out.right = c == n - 1 ? kWhite : Lighten(b, step(c - k + o + 1));
            if (flat) {
                // Past column k a flat cell takes its right colour, so the last column still
                // reaches white; up to k it keeps the plain background.
                if (beyond)
                    out.left = out.right;
                else
                    out.right = out.left;
            }
            break;
        }
        }
    }
    return out;
}

} // namespace ovram
