// Text shapes: plain, shadowed, extruded by copies, split into lines, and
// filled with a gradient, a hatch or a picture through a mask of the letters.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/SkinImage.h"
#include "core/SkinPaint.h"
#include "core/SkinRender.h"

namespace ovram::skinpaint {

using ui::Rect;

namespace {

constexpr unsigned kFitBit = 0x10;
constexpr size_t kMaxLinesText = 1023;
constexpr size_t kMaxLines = 128;
// Every copy of an extruded label is a whole text draw, and the count comes
// from the skin file. A raised or sunk label needs a handful of copies, each a
// pixel or more behind the last; more only smear the same letters further.
constexpr int kMaxCopies = 16;
// Text draws one statement may make, lines times copies: at a label's size a
// draw takes a few microseconds, so a statement stays well inside a frame.
constexpr int kMaxDraws = 128;

int16_t Lo(int32_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF); }
int16_t Hi(int32_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) >> 16); }
int32_t Pack(int lo, int hi)
{
    return static_cast<int32_t>((static_cast<uint32_t>(lo) & 0xFFFF) | (static_cast<uint32_t>(hi) << 16));
}

// The platform's DrawText flags for the format word: bits 0..1 horizontal
// (2 right, 3 centred), bits 2..3 vertical (2 bottom, 3 centred).
unsigned DrawFormat(int32_t formatWord)
{
    unsigned f = ui::Dt::SingleLine | ui::Dt::NoClip;
    const unsigned h = static_cast<unsigned>(formatWord) & 3, v = (static_cast<unsigned>(formatWord) >> 2) & 3;
    if (h == 2)
        f |= ui::Dt::Right;
    else if (h == 3)
        f |= ui::Dt::Center;
    if (v == 2)
        f |= ui::Dt::Bottom;
    else if (v == 3)
        f |= ui::Dt::VCenter;
    return f;
}

bool HasUsableFont(const CSkinShape& s)
{
    return s.font != nullptr && s.font->faceName[0] != '\0' && s.font->height != 0;
}

// First use of a font record: the fields the file cannot give are taken from
// the face's own font. Here that is the platform's default for each of them.
void CompleteFont(SkinFontRecord& f)
{
    if (f.outPrecision != 0xFF)
        return;
    f.outPrecision = 0;
}

ui::FontSpec SpecOf(const SkinFontRecord& f)
{
    ui::FontSpec spec;
    spec.face = f.faceName;
    spec.height = f.height;
    spec.width = f.width;
    spec.escapement = f.escapement;
    spec.weight = f.weight;
    spec.italic = f.italic != 0;
    spec.underline = f.underline != 0;
    spec.strikeOut = f.strikeOut != 0;
    spec.quality = f.quality;
    return spec;
}

struct Copies {
    int count = 1;
    int dx = 0;
    int dy = 0;
};

// The copies of each of `lines` lines, bounded as above.
Copies CopiesOf(const CSkinShape& s, int lines = 1)
{
    const int most = std::min(kMaxCopies, kMaxDraws / std::max(1, lines));
    Copies c{std::min<int>(Hi(s.param2), most), Lo(s.param1), Hi(s.param1)};
    if (c.count <= 1 || (c.dx == 0 && c.dy == 0))
        c = Copies{};
    return c;
}

// A fitted font never needs to be larger than this; a bound keeps a bad
// rectangle from asking the platform for a giant font.
constexpr double kMaxFontPixels = 4096;

int TruncScaled(int v, double f)
{
    const double r = std::trunc(v * f);
    return static_cast<int>(std::clamp(r, -kMaxFontPixels, kMaxFontPixels));
}

// The general routine ("TA", "TE", and every other text shape through it).
void DrawTextGeneral(const CSkinShape& s, ui::ICanvas& dc)
{
    int L = s.points[0], T = s.points[1], R = s.points[2], B = s.points[3];
    const int W = R - L + 1, H = B - T + 1;
    const int chars = static_cast<int>(s.text.size());
    if (chars == 0 || W < chars || H < 1)
        return;
    if (!HasUsableFont(s))
        return;
    CompleteFont(*s.font);
    const ui::FontSpec created = SpecOf(*s.font);
    const Copies c = CopiesOf(s);

    const ui::FontSpec before = dc.CurrentFont();
    const ui::Color textBefore = dc.TextColor();
    const ui::BkMode modeBefore = dc.SetBkMode(ui::BkMode::Transparent);

    int ox = (std::abs(c.dx) * c.count) & 0xFFFF;
    int oy = (std::abs(c.dy) * c.count) & 0xFFFF;
    if (R - ox - L + 1 < chars)
        ox = R - chars - L + 1;
    if (B - T - oy + 1 < 1)
        oy = B - T;

    if ((static_cast<unsigned>(s.param2) & kFitBit) != 0) {
        ui::FontSpec probe = created;
        probe.width = 100;
        probe.height = 100;
        dc.SelectFont(probe);
        const ui::Size ext = dc.TextExtent(s.text);
        dc.SelectFont(before);
        if (ext.cx > 0 && ext.cy > 0) {
            double sx = static_cast<double>(R - ox - L + 1) / ext.cx;
            double sy = static_cast<double>(B - oy - T + 1) / ext.cy;
            if (s.flag3 != 0 && (s.font->width == 0 || s.font->height == 0))
                sx = sy = std::min(sx, sy);
            ui::FontSpec fitted = created;
            fitted.width = TruncScaled(100, sx);
            fitted.height = TruncScaled(100, sy);
            dc.SelectFont(fitted);
        }
    }
    // Without fitting the text takes the font the context already has: the
    // lines shape selects its (fitted) font before it comes here.

    const unsigned format = DrawFormat(Lo(s.param2));
    if (c.count <= 1) {
        dc.SetTextColor(static_cast<uint32_t>(s.color1));
        Rect r{L, T, R, B};
        dc.DrawText(s.text, r, format);
    } else {
        if (c.dx > 0)
            L += ox;
        else
            R -= ox;
        if (c.dy > 0)
            T += oy;
        else
            B -= oy;
        const uint32_t c1 = static_cast<uint32_t>(s.color1), c2 = static_cast<uint32_t>(s.color2);
        for (int n = c.count - 1; n >= 0; --n) {
            const int w1 = s.flag1 != 0 ? c.count - n - 1 : c.count - n;
            dc.SetTextColor(BlendColors(c1, static_cast<uint16_t>(w1), c2, static_cast<uint16_t>(n)));
            Rect r{L, T, R, B};
            dc.DrawText(s.text, r, format);
            L -= c.dx;
            R -= c.dx;
            T -= c.dy;
            B -= c.dy;
        }
    }
    dc.SetTextColor(textBefore);
    dc.SetBkMode(modeBefore);
    dc.SelectFont(before);
}

void DrawTextLines(const CSkinShape& s, ui::ICanvas& dc)
{
    if (s.text.empty() || !HasUsableFont(s))
        return;
    CompleteFont(*s.font);
    const bool fit = (static_cast<unsigned>(s.param2) & kFitBit) != 0;
    const ui::FontSpec before = dc.CurrentFont();
    ui::FontSpec font = SpecOf(*s.font);
    if (fit && s.flag3 == 0) {
        font.width = 100;
        font.height = 100;
    }
    dc.SelectFont(font);

    std::vector<std::string> lines;
    const std::string text = s.text.substr(0, kMaxLinesText);
    size_t pos = 0;
    while (pos < text.size() && lines.size() < kMaxLines) {
        size_t stop = text.find_first_of("\n\r\\", pos);
        if (stop == std::string::npos)
            stop = text.size();
        if (stop > pos)
            lines.push_back(text.substr(pos, stop - pos));
        pos = stop + 1;
    }
    const int L = s.points[0], R = s.points[2];
    int T = s.points[1], B = s.points[3];
    const int W = R - L + 1, H = B - T + 1;
    const int n = static_cast<int>(lines.size());
    int maxW = 0, maxH = 0, maxChars = 0;
    bool fits = n > 0 && H >= n;
    for (const std::string& line : lines) {
        if (static_cast<int>(line.size()) > W)
            fits = false;
        const ui::Size e = dc.TextExtent(line);
        maxW = std::max(maxW, e.cx);
        maxH = std::max(maxH, e.cy);
        maxChars = std::max(maxChars, static_cast<int>(line.size()));
    }
    if (!fits) {
        dc.SelectFont(before);
        return;
    }
    const int lh = H / n;
    const int spare = (H % lh) / 2;
    T += spare;
    B -= spare;

    const Copies c = CopiesOf(s, n);
    int ox = (std::abs(c.dx) * c.count) & 0xFFFF;
    int oy = (std::abs(c.dy) * c.count) & 0xFFFF;
    if (R - L + 1 - ox < maxChars)
        ox = R - L + 1 - maxChars;
    if (lh - oy < 1)
        oy = lh - 1;

    if (fit && maxW > 0 && maxH > 0) {
        double sx = static_cast<double>(R - L + 1 - ox) / maxW;
        double sy = static_cast<double>(lh - oy) / maxH;
        if (s.flag3 != 0)
            sx = sy = std::min(sx, sy);
        ui::FontSpec fitted = dc.CurrentFont();
        fitted.width = TruncScaled(fitted.width, sx);
        fitted.height = TruncScaled(fitted.height, sy);
        dc.SelectFont(fitted);
    }

    int top = T;
    for (const std::string& line : lines) {
        CSkinShape copy = s;
        copy.points = {L, top, R, top + lh - 1};
        copy.text = line;
        // The line's own copies, already bounded for the lines together.
        copy.param2 = Pack(Lo(s.param2) & ~static_cast<int>(kFitBit), c.count);
        DrawTextGeneral(copy, dc);
        top += lh;
    }
    dc.SelectFont(before);
}

// "TG", "TPH", "TPF", "TPR": the fill shows through the letters only.
void DrawMaskedText(const CSkinShape& s, ui::ICanvas& dc)
{
    const int L = s.points[0], T = s.points[1], R = s.points[2], B = s.points[3];
    const int W = R - L + 1, H = B - T + 1;
    if (W <= 0 || H <= 0 || s.text.empty())
        return;
    // A panel label never needs more than this; larger areas are refused rather
    // than allocated.
    if (static_cast<long long>(W) * H > 16LL * 1024 * 1024)
        return;
    const std::unique_ptr<ui::IMemoryCanvas> maskCanvas = dc.NewCanvas(W, H, 0x000000);
    const std::unique_ptr<ui::IMemoryCanvas> fillCanvas = dc.NewCanvas(W, H, 0x000000);
    ui::IMemoryCanvas& mask = *maskCanvas;
    ui::IMemoryCanvas& fill = *fillCanvas;

    CSkinShape letters = s;
    letters.type = kShapeT;
    letters.points = {0, 0, W - 1, H - 1};
    letters.color1 = 0xFFFFFF;
    letters.param1 = 0;
    letters.param2 = Lo(s.param2);
    DrawTextGeneral(letters, mask);

    switch (s.type) {
    case kShapeTG:
        GradientRect(fill, 0, 0, W - 1, H - 1, Hi(s.param2), static_cast<uint32_t>(s.color1),
                     static_cast<uint32_t>(s.color2), static_cast<uint32_t>(s.param1), s.flag1 != 0);
        break;
    case kShapeTPH: {
        const uint32_t p = static_cast<uint32_t>(s.param1);
        const int hatch = (p >> 16) != 0 ? static_cast<int>(p >> 16) : static_cast<int>(p & 0xFFFF);
        HatchRect(fill, 0, 0, W - 1, H - 1, 5, hatch, static_cast<uint32_t>(s.color1),
                  static_cast<uint32_t>(s.color2), s.flag1 != 0);
        break;
    }
    case kShapeTPF:
        PictureRect(fill, 0, 0, W - 1, H - 1, s.image1 ? s.image1->Image() : nullptr,
                    s.image2 ? s.image2->Image() : nullptr, s.param1, false);
        break;
    default: {   // TPR
        const ui::IPicture* image = (s.color1 & 0xFFFF) != 0 ? ResourceBitmap(s.color1 & 0xFFFF) : nullptr;
        const ui::IPicture* m = s.color2 != 0 ? ResourceBitmap(s.color2) : nullptr;
        PictureRect(fill, 0, 0, W - 1, H - 1, image, m, s.param1, true);
        break;
    }
    }
    fill.BitBlt(0, 0, W, H, mask.Picture(), 0, 0, ui::RasterOp::SrcAnd);
    mask.BitBlt(0, 0, W, H, mask.Picture(), 0, 0, ui::RasterOp::DstInvert);
    dc.BitBlt(L, T, W, H, mask.Picture(), 0, 0, ui::RasterOp::SrcAnd);
    dc.BitBlt(L, T, W, H, fill.Picture(), 0, 0, ui::RasterOp::SrcPaint);
}

} // namespace

void DrawTextShape(const CSkinShape& rec, ui::ICanvas& dc)
{
    if (rec.points.size() < 4)
        return;
    CSkinShape s = rec;
    switch (s.type) {
    case kShapeT:
        s.param1 = 0;
        DrawTextGeneral(s, dc);
        break;
    case kShapeTS:
        s.flag1 = 1;
        s.param2 = Pack(Lo(s.param2), 2);
        DrawTextGeneral(s, dc);
        break;
    case kShapeTM:
        s.param1 = Pack(-1, -1);
        s.flag1 = 0;
        DrawTextGeneral(s, dc);
        break;
    case kShapeTN:
        s.param1 = Pack(1, 1);
        s.flag1 = 0;
        DrawTextGeneral(s, dc);
        break;
    case kShapeTT:
        s.param1 = Pack(-1, 1);
        s.flag1 = 0;
        DrawTextGeneral(s, dc);
        break;
    case kShapeTA:
    case kShapeTE:
        DrawTextGeneral(s, dc);
        break;
    case kShapeTL:
        DrawTextLines(s, dc);
        break;
    default:
        DrawMaskedText(s, dc);
        break;
    }
}

} // namespace ovram::skinpaint
