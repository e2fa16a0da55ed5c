#pragma once
// Drawing for everything above the window layer: a stateful device context in
// the classic style (selected pen, brush and font, text and background colours,
// background mode), drawing into a window while it paints or into an Image.
// Coordinates are device pixels; rectangles exclude their right column and
// bottom row. Colours are 0x00BBGGRR (Geometry.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"

namespace ovram::ui {

// The value GetPixel answers for a pixel that cannot be read.
constexpr Color kInvalidColor = 0xFFFFFFFFu;

// The system colours by their classic indexes (COLOR_WINDOW 5, COLOR_BTNFACE
// 15, ...), taken from the desktop's palette; an unknown index gives the
// button face colour.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
Color GetSysColor(int index);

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

class Image;

struct Brush {
    enum class Kind { Null, Solid, Hatch, Pattern };
    Kind kind = Kind::Solid;
    Color color = 0xFFFFFF;
    HatchStyle hatch = HatchStyle::Horizontal;
    std::shared_ptr<const Image> pattern; // Kind::Pattern: tiled from the device origin

    static Brush Null() { return Brush{Kind::Null, 0, HatchStyle::Horizontal, nullptr}; }
    static Brush Solid(Color c) { return Brush{Kind::Solid, c, HatchStyle::Horizontal, nullptr}; }
    static Brush Hatched(HatchStyle h, Color c) { return Brush{Kind::Hatch, c, h, nullptr}; }
    static Brush Pattern(const Image& image);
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
                           bool underline = false, bool strikeOut = false);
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

// A picture in memory: what memory contexts draw into, what files load into.
class Image {
public:
    Image();
    // A width x height picture without transparency, filled with one colour.
    Image(int width, int height, Color fill = 0xFFFFFF);
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image();

    bool IsNull() const;
    int Width() const;
    int Height() const;
    bool HasAlpha() const;

    // kInvalidColor outside the picture.
    Color Pixel(int x, int y) const;
    // Alpha 0..255 of a pixel, 255 for pictures without transparency.
    int Alpha(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // BMP, PNG, JPEG, GIF, ICO, recognised by content. False leaves the image null.
    [[nodiscard]] bool Load(const std::string& path);
    [[nodiscard]] bool LoadFromMemory(const void* data, std::size_t size);
    // The format follows the file extension (.png, .bmp, .jpg); false when not written.
    [[nodiscard]] bool Save(const std::string& path) const;
    [[nodiscard]] bool SaveBmp(const std::string& path) const;
    [[nodiscard]] bool SavePng(const std::string& path) const;

    Image Copy(const Rect& area) const;
    Image Scaled(int width, int height) const; // nearest pixel

    struct Impl;
    Impl& impl() const { return *d_; }

private:
    std::unique_ptr<Impl> d_;
};

// Draws into a window (handed out by the window layer while a window paints)
// or into an Image (the memory context below). Not thread-safe: one context is
// used on one thread at a time.
class DeviceContext {
public:
    // A memory context drawing into the image, which must outlive the context
    // and keep its size while the context exists.
    explicit DeviceContext(Image& target);
    virtual ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Logical pixels per inch (96 for memory contexts).
    int LogPixelsX() const;
    int LogPixelsY() const;
    bool IsPrinting() const { return false; }

    // Save pushes the whole state (objects, colours, clip, origin); Restore pops it.
    int SaveState();
    void RestoreState();

    // Selection returns what was selected before, to be selected back.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    FontSpec SelectFont(const FontSpec& font);
    const Pen& CurrentPen() const;
    const Brush& CurrentBrush() const;
    const FontSpec& CurrentFont() const;
    Color SetTextColor(Color c);
    Color TextColor() const;
    Color SetBkColor(Color c);
    Color BkColor() const;
    BkMode SetBkMode(BkMode mode);
    BkMode GetBkMode() const;

    // Moves the origin: later coordinates are relative to it.
    Point SetViewportOrg(Point origin);

    // Fills without the selected objects. FillSolidRect also makes the colour
    // the background colour.
    void FillSolidRect(const Rect& r, Color c);
    void FillRect(const Rect& r, const Brush& b);
    void FrameRect(const Rect& r, Color c);
    // One-pixel frame: top and left in the first colour, bottom and right in the second.
    void Draw3dRect(const Rect& r, Color topLeft, Color bottomRight);
    void InvertRect(const Rect& r);
    // Linear two-colour gradients: column by column (horizontal) or row by row.
    void GradientFillH(const Rect& r, Color left, Color right);
    void GradientFillV(const Rect& r, Color top, Color bottom);
    // Colours interpolated across the triangle from its three corners.
    void GradientFillTriangle(Point a, Color ca, Point b, Color cb, Point c, Color cc);

    // Lines in the selected pen; like the classic calls, a line leaves out its last pixel.
    Point MoveTo(Point p);
    void LineTo(Point p);
    void Polyline(const std::vector<Point>& points);
    // Closed figures: outline in the selected pen, inside in the selected brush.
    void Polygon(const std::vector<Point>& points);
    void Rectangle(const Rect& r);
    void Ellipse(const Rect& r);
    // The counter-clockwise arc of the ellipse in r from the ray through start
    // to the ray through end (both rays from the centre).
    void Arc(const Rect& r, Point start, Point end);

    // Text in the selected font and text colour; Opaque mode fills behind it
    // with the background colour. Returns the height of the text drawn.
    int DrawText(std::string_view text, Rect& r, unsigned format);
    void TextOut(int x, int y, std::string_view text);
    Size TextExtent(std::string_view text) const;
    TextMetrics GetTextMetrics() const;

    void IntersectClipRect(const Rect& r);
    void ResetClip();

    // Pixels of memory contexts (kInvalidColor for window contexts).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // Block transfers from a picture: w x h pixels from (sx, sy) to (x, y).
    void BitBlt(int x, int y, int w, int h, const Image& src, int sx, int sy,
                RasterOp op = RasterOp::SrcCopy);
    // The src area stretched to dst, nearest pixel.
    void StretchBlt(const Rect& dst, const Image& src, const Rect& srcArea,
                    RasterOp op = RasterOp::SrcCopy);
    // Pictures with transparency (icons): blended over what is there.
    void DrawImage(int x, int y, const Image& image);
    void DrawImage(const Rect& dst, const Image& image);

    struct Impl;
    explicit DeviceContext(std::unique_ptr<Impl> impl);
    Impl& impl() const { return *d_; }

private:
    std::unique_ptr<Impl> d_;
};

// A memory context owning its picture.
class MemoryDC : private Image, public DeviceContext {
public:
    MemoryDC(int width, int height, Color fill = 0xFFFFFF)
        : Image(width, height, fill), DeviceContext(static_cast<Image&>(*this)) {}
    Image& Bitmap() { return *this; }
    const Image& Bitmap() const { return *this; }
    int Width() const { return Image::Width(); }
    int Height() const { return Image::Height(); }
    using DeviceContext::SetPixel;
    using DeviceContext::impl;
};

} // namespace ovram::ui
