#pragma once
// What drawing code below the window layer draws through: pens, brushes,
// fonts and text formats as values, and the canvas and picture interfaces that
// the window layer implements (ui::DeviceContext, ui::Image,
// platform/DeviceContext.h). The skins (core/Skin*.h) draw on an ICanvas and
// hold IPictures, so the engine links no window code; a program that draws
// installs the window layer's pictures once at start-up (SetPictureFactory).
// Coordinates are device pixels; rectangles exclude their right column and
// bottom row. Colours are 0x00BBGGRR (gfx/Geometry.h).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/Geometry.h"

namespace ovram::ui {

// The value a pixel read answers for a pixel that cannot be read.
constexpr Color kInvalidColor = 0xFFFFFFFFu;

// Pen styles carry the numbers the skin files store.
enum class PenStyle : int {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Null = 5,
    InsideFrame = 6, // solid, drawn inside the outline of closed figures
};
enum class PenCap { Round, Square, Flat };
enum class PenJoin { Round, Miter, Bevel };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Color color = 0;
    PenCap cap = PenCap::Round;   // ends of lines wider than one pixel
    PenJoin join = PenJoin::Round;

    static Pen Null() { return Pen{PenStyle::Null, 0, 0, PenCap::Round, PenJoin::Round}; }
    static Pen Solid(Color c, int w = 1) { return Pen{PenStyle::Solid, w, c, PenCap::Round, PenJoin::Round}; }
};

// Hatch numbers as the skin files store them.
enum class HatchStyle : int {
    Horizontal = 0,
    Vertical = 1,
    ForwardDiagonal = 2,  // top-left to bottom-right
    BackwardDiagonal = 3, // bottom-left to top-right
    Cross = 4,
    DiagonalCross = 5,
};

// A picture in memory, as the window layer keeps it (ui::Image).
class IPicture {
public:
    virtual ~IPicture() = default;
    virtual bool IsNull() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // kInvalidColor outside the picture.
    virtual Color Pixel(int x, int y) const = 0;
    // A copy that lives on its own (what a pattern brush keeps).
    virtual std::shared_ptr<const IPicture> Share() const = 0;
};

struct Brush {
    enum class Kind { Null, Solid, Hatch, Pattern };
    Kind kind = Kind::Solid;
    Color color = 0xFFFFFF;
    HatchStyle hatch = HatchStyle::Horizontal;
    std::shared_ptr<const IPicture> pattern; // Kind::Pattern: tiled from the device origin

    static Brush Null() { return Brush{Kind::Null, 0, HatchStyle::Horizontal, nullptr}; }
    static Brush Solid(Color c) { return Brush{Kind::Solid, c, HatchStyle::Horizontal, nullptr}; }
    static Brush Hatched(HatchStyle h, Color c) { return Brush{Kind::Hatch, c, h, nullptr}; }
    static Brush Pattern(const IPicture& picture)
    {
        return Brush{Kind::Pattern, 0xFFFFFF, HatchStyle::Horizontal, picture.Share()};
    }
};

// A font description in the classic logical-font form.
struct FontSpec {
    std::string face;      // empty: the dialog font's face
    int height = 0;        // < 0: character height in pixels; > 0: cell height; 0: default size
    int width = 0;         // average character width in pixels, 0: the face's own
    int escapement = 0;    // text angle in tenths of a degree, counter-clockwise
    int weight = 0;        // 100..900, 0 = normal (400); 700 is bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int quality = 0;       // 3: draw without anti-aliasing

    static constexpr int kNonAntialiased = 3;

    // The face at a point size for a 96 pixels-per-inch device.
    static FontSpec Points(std::string face, int points, bool bold = false, bool italic = false,
                           bool underline = false, bool strikeOut = false)
    {
        FontSpec f;
        f.face = std::move(face);
        f.height = -static_cast<int>(std::lround(points * 96.0 / 72.0));
        f.weight = bold ? 700 : 400;
        f.italic = italic;
        f.underline = underline;
        f.strikeOut = strikeOut;
        return f;
    }
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct TextMetrics {
    int height = 0;          // ascent + descent
    int ascent = 0;
    int descent = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
    int externalLeading = 0;
};

// DrawText format bits; the values are the ones the skin files store.
struct Dt {
    static constexpr unsigned Top = 0x0;
    static constexpr unsigned Left = 0x0;
    static constexpr unsigned Center = 0x1;
    static constexpr unsigned Right = 0x2;
    static constexpr unsigned VCenter = 0x4;     // with SingleLine only
    static constexpr unsigned Bottom = 0x8;      // with SingleLine only
    static constexpr unsigned WordBreak = 0x10;
    static constexpr unsigned SingleLine = 0x20;
    static constexpr unsigned ExpandTabs = 0x40;
    static constexpr unsigned NoClip = 0x100;
    static constexpr unsigned CalcRect = 0x400;  // measure only: the rectangle is updated
    static constexpr unsigned NoPrefix = 0x800;  // without it "&x" underlines x
    static constexpr unsigned PathEllipsis = 0x4000;
    static constexpr unsigned EndEllipsis = 0x8000;
    static constexpr unsigned WordEllipsis = 0x40000;
};

enum class BkMode : int { Transparent = 1, Opaque = 2 };

// How a block transfer combines source S and destination D.
enum class RasterOp {
    SrcCopy,    // S
    SrcAnd,     // S & D
    SrcPaint,   // S | D
    SrcInvert,  // S ^ D
    NotSrcCopy, // ~S
    DstInvert,  // ~D
    Blackness,  // 0
    Whiteness,  // 1
};

class IMemoryCanvas;

// A stateful drawing surface in the classic style: the selected pen, brush
// and font, text and background colours and background mode. Selection
// returns what was selected before, to be selected back.
class ICanvas {
public:
    virtual ~ICanvas() = default;

    virtual Pen SelectPen(const Pen& pen) = 0;
    virtual Brush SelectBrush(const Brush& brush) = 0;
    virtual FontSpec SelectFont(const FontSpec& font) = 0;
    virtual const Pen& CurrentPen() const = 0;
    virtual const Brush& CurrentBrush() const = 0;
    virtual const FontSpec& CurrentFont() const = 0;
    virtual Color SetTextColor(Color c) = 0;
    virtual Color TextColor() const = 0;
    virtual Color SetBkColor(Color c) = 0;
    virtual Color BkColor() const = 0;
    virtual BkMode SetBkMode(BkMode mode) = 0;
    virtual BkMode GetBkMode() const = 0;

    // Fills without the selected objects. FillSolidRect also makes the colour
    // the background colour.
    virtual void FillSolidRect(const Rect& r, Color c) = 0;
    virtual void FillRect(const Rect& r, const Brush& b) = 0;
    // Linear two-colour gradients: column by column (horizontal) or row by row.
    virtual void GradientFillH(const Rect& r, Color left, Color right) = 0;
    virtual void GradientFillV(const Rect& r, Color top, Color bottom) = 0;
    // Colours interpolated across the triangle from its three corners.
    virtual void GradientFillTriangle(Point a, Color ca, Point b, Color cb, Point c, Color cc) = 0;

    // Lines in the selected pen; a line leaves out its last pixel.
    virtual Point MoveTo(Point p) = 0;
    virtual void LineTo(Point p) = 0;
    virtual void Polyline(const std::vector<Point>& points) = 0;
    // Closed figures: outline in the selected pen, inside in the selected brush.
    virtual void Polygon(const std::vector<Point>& points) = 0;
    virtual void Rectangle(const Rect& r) = 0;
    virtual void Ellipse(const Rect& r) = 0;
    // The counter-clockwise arc of the ellipse in r from the ray through start
    // to the ray through end (both rays from the centre).
    virtual void Arc(const Rect& r, Point start, Point end) = 0;

    // Text in the selected font and text colour; Opaque mode fills behind it
    // with the background colour. Returns the height of the text drawn.
    virtual int DrawText(std::string_view text, Rect& r, unsigned format) = 0;
    virtual Size TextExtent(std::string_view text) const = 0;

    // Block transfers from a picture of the same window layer: w x h pixels
    // from (sx, sy) to (x, y), and the src area stretched to dst.
    virtual void BitBlt(int x, int y, int w, int h, const IPicture& src, int sx, int sy,
                        RasterOp op = RasterOp::SrcCopy) = 0;
    virtual void StretchBlt(const Rect& dst, const IPicture& src, const Rect& srcArea,
                            RasterOp op = RasterOp::SrcCopy) = 0;

    // A scratch canvas of the same kind with a picture of its own, filled with
    // one colour (masks and tiles are drawn there first).
    virtual std::unique_ptr<IMemoryCanvas> NewCanvas(int width, int height, Color fill) const = 0;
};

// A canvas drawing into a picture it owns.
class IMemoryCanvas : public virtual ICanvas {
public:
    virtual const IPicture& Picture() const = 0;
};

// Where pictures come from: files (BMP, PNG, JPEG, GIF, ICO, by content) and
// pixels made in memory.
class IPictureFactory {
public:
    virtual ~IPictureFactory() = default;
    // Null when the file cannot be read as a picture.
    virtual std::unique_ptr<IPicture> Load(const std::string& path) const = 0;
    // width x height 0x00BBGGRR pixels, row by row; missing pixels are black.
    virtual std::unique_ptr<IPicture> FromPixels(int width, int height, const std::vector<Color>& pixels) const = 0;
};

// The process's picture factory (the window layer's, once installed); null
// before, when no picture can be made.
inline const IPictureFactory*& PictureFactorySlot()
{
    static const IPictureFactory* factory = nullptr;
    return factory;
}
inline const IPictureFactory* PictureFactory() { return PictureFactorySlot(); }
inline void SetPictureFactory(const IPictureFactory* factory) { PictureFactorySlot() = factory; }

} // namespace ovram::ui
