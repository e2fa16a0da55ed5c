#pragma once
// Internals shared by the shape renderer and the text shapes: the drawing of
// fills and pictures that masked text reuses, and the guard that puts the
// device context back the way the caller had it.

#include <cstdint>

#include "core/SkinShape.h"
#include "gfx/Canvas.h"

namespace ovram::skinpaint {

// Restores pen, brush, font, text colour, background mode and background colour;
// when a solid fill ran (Fill below) the background colour keeps the fill's.
class DcGuard {
public:
    explicit DcGuard(ui::ICanvas& dc);
    ~DcGuard();
    DcGuard(const DcGuard&) = delete;
    DcGuard& operator=(const DcGuard&) = delete;

private:
    ui::ICanvas& dc_;
    ui::Pen pen_;
    ui::Brush brush_;
    ui::FontSpec font_;
    ui::Color text_;
    ui::Color bk_;
    ui::BkMode mode_;
    unsigned fillMark_;
};

// Fills columns l..r-1, rows t..b-1 and makes c the background colour.
void Fill(ui::ICanvas& dc, int l, int t, int r, int b, uint32_t c);

// "RG" on the rectangle l, t, r, b with the given mode, colours and mirror flag.
void GradientRect(ui::ICanvas& dc, int l, int t, int r, int b, int mode, uint32_t c1, uint32_t c2, uint32_t c3,
                  bool mirror);
// "RPH": pen style, hatch style, hatch colour, background colour, opaque.
void HatchRect(ui::ICanvas& dc, int l, int t, int r, int b, int penStyle, int hatchStyle, uint32_t color,
               uint32_t background, bool opaque);
// "RPF"/"RPR": a picture with an optional mask in the given mode.
// resourceModes: the "RPR" mode numbers (1 natural, 3 tiled, 4 stretched).
void PictureRect(ui::ICanvas& dc, int l, int t, int r, int b, const ui::IPicture* image, const ui::IPicture* mask,
                 int mode, bool resourceModes);
// Looks a bitmap resource up through the registered provider.
const ui::IPicture* ResourceBitmap(int number);

// The text shapes 14..25.
void DrawTextShape(const CSkinShape& rec, ui::ICanvas& dc);

// Pen of a shape: an unknown style draws solid, widths below 1 draw one pixel.
ui::Pen MakePen(int style, int width, uint32_t color);

} // namespace ovram::skinpaint
