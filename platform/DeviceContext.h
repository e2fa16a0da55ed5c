#pragma once
// Drawing for everything above the window layer: a stateful device context in
// the classic style (selected pen, brush and font, text and background colours,
// background mode), drawing into a window while it paints or into an Image.
// The device context is the window layer's canvas (gfx/Canvas.h, where the
// pens, brushes, fonts and formats are) and Image its picture.
// Coordinates are device pixels; rectangles exclude their right column and
// bottom row. Colours are 0x00BBGGRR (gfx/Geometry.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/Geometry.h"

namespace ovram::ui {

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

// A picture in memory: what memory contexts draw into, what files load into.
class Image : public IPicture {
public:
    Image();
    // A width x height picture without transparency, filled with one colour.
    Image(int width, int height, Color fill = 0xFFFFFF);
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image() override;

    bool IsNull() const override;
    int Width() const override;
    int Height() const override;
    bool HasAlpha() const;

    // kInvalidColor outside the picture.
    Color Pixel(int x, int y) const override;
    std::shared_ptr<const IPicture> Share() const override;
    // Alpha 0..255 of a pixel, 255 for pictures without transparency.
    int Alpha(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // BMP, PNG, JPEG, GIF, ICO, recognised by content. False leaves the image null.
    [[nodiscard]] bool Load(const std::string& path);
    [[nodiscard]] bool LoadFromMemory(const void* data, std::size_t size);
    // The format follows the file extension (.png, .bmp, .jpg); false when not written.
    [[nodiscard]] bool Save(const std::string& path) const;
    // The bytes Save would write to `path`, for a writer of the caller's own
    // (one that never writes through a link); false when the picture or the
    // extension gives none.
    [[nodiscard]] bool EncodeForFile(const std::string& path, std::string& bytes) const;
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
class DeviceContext : public virtual ICanvas {
public:
    // A memory context drawing into the image, which must outlive the context
    // and keep its size while the context exists.
    explicit DeviceContext(Image& target);
    ~DeviceContext() override;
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
    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    FontSpec SelectFont(const FontSpec& font) override;
    const Pen& CurrentPen() const override;
    const Brush& CurrentBrush() const override;
    const FontSpec& CurrentFont() const override;
    Color SetTextColor(Color c) override;
    Color TextColor() const override;
    Color SetBkColor(Color c) override;
    Color BkColor() const override;
    BkMode SetBkMode(BkMode mode) override;
    BkMode GetBkMode() const override;

    // Moves the origin: later coordinates are relative to it.
    Point SetViewportOrg(Point origin);

    // Fills without the selected objects. FillSolidRect also makes the colour
    // the background colour.
    void FillSolidRect(const Rect& r, Color c) override;
    void FillRect(const Rect& r, const Brush& b) override;
    void FrameRect(const Rect& r, Color c);
    // One-pixel frame: top and left in the first colour, bottom and right in the second.
    void Draw3dRect(const Rect& r, Color topLeft, Color bottomRight);
    void InvertRect(const Rect& r);
    // Linear two-colour gradients: column by column (horizontal) or row by row.
    void GradientFillH(const Rect& r, Color left, Color right) override;
    void GradientFillV(const Rect& r, Color top, Color bottom) override;
    // Colours interpolated across the triangle from its three corners.
    void GradientFillTriangle(Point a, Color ca, Point b, Color cb, Point c, Color cc) override;

    // Lines in the selected pen; like the classic calls, a line leaves out its last pixel.
    Point MoveTo(Point p) override;
    void LineTo(Point p) override;
    void Polyline(const std::vector<Point>& points) override;
    // Closed figures: outline in the selected pen, inside in the selected brush.
    void Polygon(const std::vector<Point>& points) override;
    void Rectangle(const Rect& r) override;
    void Ellipse(const Rect& r) override;
    // The counter-clockwise arc of the ellipse in r from the ray through start
    // to the ray through end (both rays from the centre).
    void Arc(const Rect& r, Point start, Point end) override;

    // Text in the selected font and text colour; Opaque mode fills behind it
    // with the background colour. Returns the height of the text drawn.
    int DrawText(std::string_view text, Rect& r, unsigned format) override;
    void TextOut(int x, int y, std::string_view text);
    Size TextExtent(std::string_view text) const override;
    TextMetrics GetTextMetrics() const;

    void IntersectClipRect(const Rect& r);
    void ResetClip();

    // Pixels of memory contexts (kInvalidColor for window contexts).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // Block transfers from a picture: w x h pixels from (sx, sy) to (x, y).
    // A picture of another kind than Image draws nothing.
    void BitBlt(int x, int y, int w, int h, const IPicture& src, int sx, int sy,
                RasterOp op = RasterOp::SrcCopy) override;
    // The src area stretched to dst, nearest pixel.
    void StretchBlt(const Rect& dst, const IPicture& src, const Rect& srcArea,
                    RasterOp op = RasterOp::SrcCopy) override;
    // A MemoryDC.
    std::unique_ptr<IMemoryCanvas> NewCanvas(int width, int height, Color fill) const override;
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
class MemoryDC : private Image, public DeviceContext, public IMemoryCanvas {
public:
    MemoryDC(int width, int height, Color fill = 0xFFFFFF)
        : Image(width, height, fill), DeviceContext(static_cast<Image&>(*this)) {}
    Image& Bitmap() { return *this; }
    const Image& Bitmap() const { return *this; }
    const IPicture& Picture() const override { return Bitmap(); }
    int Width() const override { return Image::Width(); }
    int Height() const override { return Image::Height(); }
    using DeviceContext::SetPixel;
    using DeviceContext::impl;
    using DeviceContext::BitBlt;
    using DeviceContext::StretchBlt;
};

// The window layer's pictures for code below it (gfx/Canvas.h): Images
// loaded from files or made from pixels. InstallPictureFactory makes it the
// process's factory (the program's start-up does).
const IPictureFactory& PlatformPictures();
void InstallPictureFactory();

} // namespace ovram::ui
