/*
 * Draws shapes, text and pictures in the style of a classic device context on top of a QPainter,
 * and holds the pictures it reads from and paints into. Selected pens, brushes, fonts and colours
 * are only stored; each drawing call turns them into Qt objects when it runs. A context either
 * owns a painter opened on an Image, which must outlive it, or borrows one from its caller.
 * Without a painter the drawing calls do nothing, while state changes and text measuring still
 * work. Fonts, palette and decoding first make sure that an application object exists.
 */
#include "platform/DeviceContext.h"

#include <QApplication>
#include <QPalette>
#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QImageWriter>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <numbers>
#include <unordered_map>

#include "platform/detail/QtBridge.h"

namespace ovram::ui {

namespace detail {

void EnsureGuiApplication()
{
    // An application object created elsewhere is used as it stands, and its quit behaviour is not
    // changed.
    if (QCoreApplication::instance() != nullptr)
        return;
    // Qt keeps a reference to argc for the life of the application object.
    static int argc = 1;
    // Qt also keeps the argv pointers, so the array and the name must be static, and the name is a
    // writable array because argv takes char*.
    static char name[] = "ovram";
    static char* argv[] = {name, nullptr};
    // Intentionally never destroyed: windows and fonts may outlive any scope
    // that could own it, and the process ends with it.
    new QApplication(argc, argv);
    // The program ends when it says so. Left to the toolkit, the login dialog
    // of a logout (the frame hidden behind it) would be the last window to
    // close, and the program would end with it.
    QApplication::setQuitOnLastWindowClosed(false);
}

QFont DialogFont()
{
    EnsureGuiApplication();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    return f;
}

// Builds the font in a fixed order: face, pixel size, weight and styles, then stretch. A negative
// height is the font size itself in pixels, a positive one is the full cell height, and zero falls
// back to 11 pixels.
QFont ToQFont(const FontSpec& spec)
{
    EnsureGuiApplication();
    QFont f = DialogFont();
    if (!spec.face.empty())
        f.setFamily(ToQString(spec.face));
    int pixels = 11;
    if (spec.height < 0) {
        pixels = -spec.height;
    } else if (spec.height > 0) {
        // A positive height is the cell height (ascent + descent).
        QFont probe = f;
        // Measuring at 100 pixels gives the face's ratio of cell height to font size with little
        // rounding error. If the cell measures 117 there, a requested height of 14 gives 14 * 100
        // / 117 = 11.97, so 12 pixels.
        probe.setPixelSize(100);
        const int cell = QFontMetrics(probe).height();
        pixels = std::max(1, static_cast<int>(std::lround(spec.height * 100.0 / std::max(1, cell))));
    }
    f.setPixelSize(std::max(1, pixels));
    // Zero or a negative weight means unspecified and becomes 400. The cast relies on Qt's weight
    // scale using these same numbers.
    const int weight = spec.weight <= 0 ? 400 : std::clamp(spec.weight, 100, 900);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setStrikeOut(spec.strikeOut);
    if (spec.width > 0) {
        // The natural width is measured only now because size, weight and slant all affect it. A
        // requested width of 6 where the face averages 8 gives a stretch of 75 percent.
        const int natural = QFontMetrics(f).averageCharWidth();
        if (natural > 0)
            f.setStretch(std::clamp(spec.width * 100 / natural, 1, 4000));
    }
    if (spec.quality == FontSpec::kNonAntialiased)
        f.setStyleStrategy(QFont::NoAntialias);
    // The escapement is not carried by the QFont; TextOut rotates the painter by it instead.
    return f;
}

// Hands out the live QImage, not a copy, so a DeviceContext can convert it in place and paint into
// it.
QImage& ImageOf(Image& image) { return image.impl().image; }
const QImage& ImageOf(const Image& image) { return image.impl().image; }

// The two QImages share their pixels until one of them is written to, so wrapping a result this
// way costs no pixel copy.
Image FromQImage(const QImage& q)
{
    Image out;
    out.impl().image = q;
    return out;
}

// The painter is borrowed: it is not stored as the owned one, so the context's destructor leaves
// it active. The caller must keep it alive as long as the context.
std::unique_ptr<DeviceContext> MakePaintContext(QPainter& painter, int dpiX, int dpiY)
{
    auto impl = std::make_unique<DeviceContext::Impl>();
    impl->painter = &painter;
    impl->dpiX = dpiX;
    impl->dpiY = dpiY;
    return std::make_unique<DeviceContext>(std::move(impl));
}

} // namespace detail

using detail::ToQColor;
using detail::ToQRect;
using detail::ToQString;

// ---------------------------------------------------------------- Image

Image::Image() : d_(std::make_unique<Impl>()) {}

Image::Image(int width, int height, Color fill) : d_(std::make_unique<Impl>())
{
    // A size of zero or less gives a null image rather than an error, and later calls must cope
    // with that through IsNull.
    if (width <= 0 || height <= 0)
        return;
    d_->image = QImage(width, height, QImage::Format_RGB32);
    d_->image.fill(ToQColor(fill));
    d_->image.setDotsPerMeterX(3780); // 96 per inch
    d_->image.setDotsPerMeterY(3780);
}

Image::Image(const Image& other) : d_(std::make_unique<Impl>())
{
    // A deep copy: a context may be drawing into the original.
    d_->image = other.d_->image.copy();
}

Image& Image::operator=(const Image& other)
{
    if (this != &other)
        d_->image = other.d_->image.copy();
    return *this;
}

// A fresh Impl is allocated before the swap so that the moved-from image still has one. The other
// methods dereference d_ without checking it, and the source simply becomes a null image.
Image::Image(Image&& other) noexcept : d_(std::make_unique<Impl>())
{
    d_->image.swap(other.d_->image);
}

Image& Image::operator=(Image&& other) noexcept
{
    d_->image.swap(other.d_->image);
    // After the swap the source holds the old picture of this object; clearing it frees those
    // pixels now instead of when the source is destroyed.
    other.d_->image = QImage();
    return *this;
}

Image::~Image() = default;

Color GetSysColor(int index)
{
    detail::EnsureGuiApplication();
    const QPalette palette = QApplication::palette();
    // An index that the switch does not list ends up with the button colour.
    QPalette::ColorRole role = QPalette::Button;
    switch (index) {
    case COLOR_WINDOW: role = QPalette::Base; break;
    case COLOR_WINDOWTEXT: role = QPalette::Text; break;
    case COLOR_HIGHLIGHT: role = QPalette::Highlight; break;
    case COLOR_HIGHLIGHTTEXT: role = QPalette::HighlightedText; break;
    case COLOR_BTNSHADOW: role = QPalette::Mid; break;
    // Grey text is the one entry read from the disabled group of the palette, so it returns here
    // instead of going through the active lookup below.
    case COLOR_GRAYTEXT: return detail::FromQColor(palette.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT: role = QPalette::ButtonText; break;
    case COLOR_BTNHIGHLIGHT: role = QPalette::Light; break;
    default: break;
    }
    return detail::FromQColor(palette.color(QPalette::Active, role));
}

bool Image::IsNull() const { return d_->image.isNull(); }
int Image::Width() const { return d_->image.width(); }
int Image::Height() const { return d_->image.height(); }
bool Image::HasAlpha() const { return d_->image.hasAlphaChannel(); }

Color Image::Pixel(int x, int y) const
{
    // A null image has no valid coordinates, so this check covers it too and kInvalidColor comes
    // back.
    if (!d_->image.valid(x, y))
        return kInvalidColor;
    return detail::FromQRgb(d_->image.pixel(x, y));
}

int Image::Alpha(int x, int y) const
{
    // Zero for a point outside the picture cannot be told apart from a fully transparent pixel
    // inside it.
    if (!d_->image.valid(x, y))
        return 0;
    return qAlpha(d_->image.pixel(x, y));
}

// Writes an opaque pixel, since rgb() sets alpha to 255. Points outside the picture are ignored.
void Image::SetPixel(int x, int y, Color c)
{
    if (d_->image.valid(x, y))
        d_->image.setPixel(x, y, ToQColor(c).rgb());
}

bool Image::Load(const std::string& path)
{
    detail::EnsureGuiApplication();
    QImageReader reader(ToQString(path));
    // The file's content decides the decoder, so a picture with a misleading extension still
    // loads.
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    // The result is stored even when reading failed, so a failed load leaves a null image and not
    // the previous picture.
    d_->image = img;
    return !img.isNull();
}

bool Image::LoadFromMemory(const void* data, std::size_t size)
{
    detail::EnsureGuiApplication();
    // Cleared before the arguments are checked, so every failure leaves a null image, just as Load
    // does.
    d_->image = QImage();
    if (data == nullptr || size == 0)
        return false;
    // QByteArray copies the data here, so the caller's memory is not needed after the call. The
    // buffer reads from this array, which therefore has to stay in scope until the reader is done.
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    d_->image = reader.read();
    return !d_->image.isNull();
}

bool Image::Save(const std::string& path) const
{
    if (d_->image.isNull())
        return false;
    QImageWriter writer(ToQString(path));
    return writer.write(d_->image);
}

// Encodes into memory and never opens the path, which serves only to choose the format. On every
// failure bytes is left empty.
bool Image::EncodeForFile(const std::string& path, std::string& bytes) const
{
    bytes.clear();
    if (d_->image.isNull())
        return false;
    // The format by the name's extension, as QImageWriter takes it from a file name.
    const QString name = ToQString(path);
    const qsizetype dot = name.lastIndexOf('.');
    const qsizetype slash = name.lastIndexOf('/');
    // The dot must belong to the file name and not to a folder. In "shots/a.PNG" the dot is at 7
    // and the slash at 5, giving "png"; in "shots.d/a" the dot at 5 lies before the slash at 7, so
    // there is no extension and the call fails.
    if (dot < 0 || dot < slash)
        return false;
    const QByteArray format = name.mid(dot + 1).toLower().toLatin1();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(d_->image))
        return false;
    bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return true;
}

bool Image::SaveBmp(const std::string& path) const
{
    if (d_->image.isNull())
        return false;
    QImageWriter writer(ToQString(path), "bmp");
    // Bitmap files have no transparency: write what the picture shows.
    return writer.write(d_->image.convertToFormat(QImage::Format_RGB32));
}

bool Image::SavePng(const std::string& path) const
{
    if (d_->image.isNull())
        return false;
    // The format is fixed here whatever extension the path has, and unlike SaveBmp the picture is
    // written with its transparency.
    QImageWriter writer(ToQString(path), "png");
    return writer.write(d_->image);
}

// The result has the size of the area even where that reaches past the picture's edges; the part
// outside is filled with zero pixels, black or transparent depending on the format.
Image Image::Copy(const Rect& area) const
{
    return detail::FromQImage(d_->image.copy(ToQRect(area)));
}

Image Image::Scaled(int width, int height) const
{
    // Scaling picks the nearest source pixel, so no new blended colours appear, and the
    // proportions are not kept. A null source or an empty target size gives a null image.
    if (d_->image.isNull() || width <= 0 || height <= 0)
        return Image();
    return detail::FromQImage(d_->image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// ---------------------------------------------------------------- DeviceContext

namespace {

// Maps to Qt's bitwise modes. Plain copy takes the default and replaces the destination, alpha
// included; Blackness and Whiteness also land there, which works because BitBlt then fills with
// solid black or white.
QPainter::CompositionMode ModeOf(RasterOp op)
{
    switch (op) {
    case RasterOp::SrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case RasterOp::SrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case RasterOp::SrcInvert: return QPainter::RasterOp_SourceXorDestination;
    case RasterOp::NotSrcCopy: return QPainter::RasterOp_NotSource;
    case RasterOp::DstInvert: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_Source;
    }
}

// Restores composition mode, pen, brush and render hints after a call.
class PainterScope {
public:
    // The saved state also covers the transform, clip and font, which TextOut and DrawText rely
    // on. Saves nest on one stack, so a scope must end before a save made outside it is restored.
    explicit PainterScope(QPainter& p) : p_(p) { p_.save(); }
    ~PainterScope() { p_.restore(); }
    PainterScope(const PainterScope&) = delete;
    PainterScope& operator=(const PainterScope&) = delete;

private:
    QPainter& p_;
};

Qt::PenStyle QtPenStyle(PenStyle s)
{
    switch (s) {
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::Null: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle QtHatch(HatchStyle h)
{
    switch (h) {
    case HatchStyle::Vertical: return Qt::VerPattern;
    case HatchStyle::ForwardDiagonal: return Qt::FDiagPattern;
    case HatchStyle::BackwardDiagonal: return Qt::BDiagPattern;
    case HatchStyle::Cross: return Qt::CrossPattern;
    case HatchStyle::DiagonalCross: return Qt::DiagCrossPattern;
    default: return Qt::HorPattern;
    }
}

// A width of zero still draws, because PenWidth raises it to one pixel; only the Null style or a
// negative width suppresses the stroke.
bool IsNullPen(const Pen& p) { return p.style == PenStyle::Null || p.width < 0; }
int PenWidth(const Pen& p) { return std::max(1, p.width); }

// Hashes only fields that tell fonts apart and packs the three flags into one number, so italic
// with strike-out gives 1 + 4 = 5. A field that equality ignores must not be added, or equal
// descriptions could hash differently.
struct FontSpecHash {
    std::size_t operator()(const FontSpec& f) const noexcept
    {
        std::size_t h = std::hash<std::string>{}(f.face);
        for (int v : {f.height, f.width, f.escapement, f.weight, f.quality,
                      (f.italic ? 1 : 0) | (f.underline ? 2 : 0) | (f.strikeOut ? 4 : 0)})
            h = h * 1000003u ^ std::hash<int>{}(v);
        return h;
    }
};

// Turning a description into a Qt font measures the face (its cell height,
// its average width), which costs more than drawing a short label, and skins
// draw the same few fonts over and over. Fitted labels add a size each, so
// the cache starts over when it grows past what a picture uses. One per
// thread: Qt fonts are not shared across threads.
QFont CachedFont(const FontSpec& spec)
{
    constexpr std::size_t kMaxFonts = 256;
    thread_local std::unordered_map<FontSpec, QFont, FontSpecHash> fonts;
    if (const auto it = fonts.find(spec); it != fonts.end())
        return it->second;
    // Checked only on a miss and before inserting, so the map never exceeds 256 entries. Fonts are
    // returned by value, so clearing the map leaves copies already handed out intact.
    if (fonts.size() >= kMaxFonts)
        fonts.clear();
    return fonts.emplace(spec, detail::ToQFont(spec)).first->second;
}

// What a line shows once its mnemonic marks are gone: every "&" not followed
// by another "&" is dropped (a doubled one keeps its first).
QString WithoutPrefixMarks(const QString& s)
{
    if (!s.contains(QLatin1Char('&')))
        return s;
    QString out;
    out.reserve(s.size());
    // In "A&&B &C" the first mark is followed by another and stays, the second is followed by B
    // and goes, and the one before C goes, giving "A&B C". A mark at the very end is dropped as
    // well.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s[i] != QLatin1Char('&') || (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')))
            out.append(s[i]);
    return out;
}

} // namespace

// A null picture leaves the context without a painter. Otherwise the painter works directly on the
// QImage inside the target, so that Image must outlive this context.
DeviceContext::DeviceContext(Image& target) : d_(std::make_unique<Impl>())
{
    detail::EnsureGuiApplication();
    QImage& img = detail::ImageOf(target);
    if (img.isNull())
        return;
    // Painting needs a direct-colour format, which indexed pictures lack. The target itself is
    // converted and keeps the new format after the context is gone.
    if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32_Premultiplied)
        img = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                        : QImage::Format_RGB32);
    d_->image = &img;
    d_->owned = std::make_unique<QPainter>(&img);
    d_->painter = d_->owned.get();
}

// The Impl must not be null, since the other methods dereference it without checking.
DeviceContext::DeviceContext(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

DeviceContext::~DeviceContext()
{
    // Only a painter this context created is ended, which finishes drawing on the picture; a
    // borrowed one belongs to its caller.
    if (d_->owned)
        d_->owned->end();
}

int DeviceContext::LogPixelsX() const { return d_->dpiX; }
int DeviceContext::LogPixelsY() const { return d_->dpiY; }

// Saves the stored state and the painter together, so the recorded origin and the painter's
// translation and clip stay in step. Returns the new depth, 1 for the first save.
int DeviceContext::SaveState()
{
    d_->saved.push_back(d_->state);
    if (d_->painter)
        d_->painter->save();
    return static_cast<int>(d_->saved.size());
}

void DeviceContext::RestoreState()
{
    // An extra restore is ignored, which also keeps the painter from being restored more often
    // than it was saved here.
    if (d_->saved.empty())
        return;
    d_->state = d_->saved.back();
    d_->saved.pop_back();
    if (d_->painter)
        d_->painter->restore();
}

// The select and set calls return the previous value so that a caller can put it back. Nothing
// reaches the painter until something is drawn.
Pen DeviceContext::SelectPen(const Pen& pen) { return std::exchange(d_->state.pen, pen); }
Brush DeviceContext::SelectBrush(const Brush& brush) { return std::exchange(d_->state.brush, brush); }
FontSpec DeviceContext::SelectFont(const FontSpec& font) { return std::exchange(d_->state.font, font); }
const Pen& DeviceContext::CurrentPen() const { return d_->state.pen; }
const Brush& DeviceContext::CurrentBrush() const { return d_->state.brush; }
const FontSpec& DeviceContext::CurrentFont() const { return d_->state.font; }
Color DeviceContext::SetTextColor(Color c) { return std::exchange(d_->state.textColor, c); }
Color DeviceContext::TextColor() const { return d_->state.textColor; }
Color DeviceContext::SetBkColor(Color c) { return std::exchange(d_->state.bkColor, c); }
Color DeviceContext::BkColor() const { return d_->state.bkColor; }
BkMode DeviceContext::SetBkMode(BkMode mode) { return std::exchange(d_->state.bkMode, mode); }
BkMode DeviceContext::GetBkMode() const { return d_->state.bkMode; }

// Moves the painter only by the difference, so a transform that a borrowed painter already had is
// kept. Going from origin (10, 10) to (15, 12) translates by (5, 2).
Point DeviceContext::SetViewportOrg(Point origin)
{
    const Point old = d_->state.origin;
    if (d_->painter)
        d_->painter->translate(origin.x - old.x, origin.y - old.y);
    d_->state.origin = origin;
    return old;
}

void DeviceContext::FillSolidRect(const Rect& r, Color c)
{
    // The background colour changes even if nothing is filled, and it stays changed after the
    // call, so later opaque text and hatches use it.
    d_->state.bkColor = c;
    if (d_->painter && !r.IsEmpty())
        d_->painter->fillRect(ToQRect(r), ToQColor(c));
}

static QBrush ToQBrush(const Brush& b)
{
    switch (b.kind) {
    case Brush::Kind::Null: return QBrush(Qt::NoBrush);
    case Brush::Kind::Hatch: return QBrush(ToQColor(b.color), QtHatch(b.hatch));
    case Brush::Kind::Pattern:
        // A pattern must be an Image; another kind of picture, a null one or a missing one paints
        // nothing.
        if (const auto* image = dynamic_cast<const Image*>(b.pattern.get()); image != nullptr && !image->IsNull())
            return QBrush(detail::ImageOf(*image));
        return QBrush(Qt::NoBrush);
    default: return QBrush(ToQColor(b.color));
    }
}

void DeviceContext::FillRect(const Rect& r, const Brush& b)
{
    if (!d_->painter || r.IsEmpty() || b.kind == Brush::Kind::Null)
        return;
    QPainter& p = *d_->painter;
    PainterScope scope(p);
    // The background settings matter for hatches: in opaque mode the gaps between the lines take
    // the background colour, otherwise what lies below shows through.
    p.setBackgroundMode(d_->state.bkMode == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(ToQColor(d_->state.bkColor));
    p.fillRect(ToQRect(r), ToQBrush(b));
}

void DeviceContext::FrameRect(const Rect& r, Color c) { Draw3dRect(r, c, c); }

void DeviceContext::Draw3dRect(const Rect& r, Color topLeft, Color bottomRight)
{
    if (!d_->painter || r.IsEmpty())
        return;
    QPainter& p = *d_->painter;
    const QColor a = ToQColor(topLeft);
    const QColor b = ToQColor(bottomRight);
    // The right and bottom edges of a Rect are exclusive, and the second colour owns the top right
    // and bottom left corners. For (0, 0, 10, 5) the first colour covers x 0 to 8 on the top row
    // and y 0 to 3 on the left, then the second fills column 9 and row 4 completely.
    p.fillRect(QRect(r.left, r.top, r.Width() - 1, 1), a);
    p.fillRect(QRect(r.left, r.top, 1, r.Height() - 1), a);
    p.fillRect(QRect(r.right - 1, r.top, 1, r.Height()), b);
    p.fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), b);
}

void DeviceContext::InvertRect(const Rect& r)
{
    if (!d_->painter || r.IsEmpty())
        return;
    PainterScope scope(*d_->painter);
    // This mode flips the pixels already there and takes no account of the fill colour, so on an
    // opaque picture a second call on the same area restores it.
    d_->painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    d_->painter->fillRect(ToQRect(r), Qt::black);
}

// Goes num/den of the way from a to b in each channel, with integer division that truncates
// towards zero. From 0 to 255 with num 1 and den 4 a channel becomes 63; from 255 to 0 it becomes
// 192.
static Color Mix(Color a, Color b, long num, long den)
{
    if (den <= 0)
        return a;
    auto ch = [&](int ca, int cb) { return static_cast<int>(ca + (cb - ca) * num / den); };
    return Rgb(ch(RedOf(a), RedOf(b)), ch(GreenOf(a), GreenOf(b)), ch(BlueOf(a), BlueOf(b)));
}

void DeviceContext::GradientFillH(const Rect& r, Color left, Color right)
{
    if (!d_->painter || r.IsEmpty())
        return;
    const int w = r.Width();
    // The first column has exactly the left colour and the last stops one step short of the right
    // one. Over four columns a channel from 0 to 200 runs 0, 50, 100, 150. GradientFillV does the
    // same by rows.
    for (int i = 0; i < w; ++i)
        d_->painter->fillRect(QRect(r.left + i, r.top, 1, r.Height()), ToQColor(Mix(left, right, i, w)));
}

void DeviceContext::GradientFillV(const Rect& r, Color top, Color bottom)
{
    if (!d_->painter || r.IsEmpty())
        return;
    const int h = r.Height();
    for (int i = 0; i < h; ++i)
        d_->painter->fillRect(QRect(r.left, r.top + i, r.Width(), 1), ToQColor(Mix(top, bottom, i, h)));
}

// Computes the colour of each pixel from its weights towards the three corners, collects the
// result in a tile and draws that tile once.
void DeviceContext::GradientFillTriangle(Point a, Color ca, Point b, Color cb, Point c, Color cc)
{
    if (!d_->painter)
        return;
    int minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    int minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Twice the signed area of the triangle, zero when the corners lie on one line. Its sign
    // cancels in the divisions below, so the corners may come in either order. The differences are
    // taken as doubles because they could overflow an int.
    const double det = (double(b.y) - c.y) * (double(a.x) - c.x) + (double(c.x) - b.x) * (double(a.y) - c.y);
    if (maxX <= minX || maxY <= minY || det == 0)
        return;
    // Only the part that can reach the device is computed: a triangle far
    // larger than the surface must not cost a picture of its own size.
    const QPaintDevice* device = d_->painter->device();
    bool invertible = false;
    const QTransform toLogical = d_->painter->deviceTransform().inverted(&invertible);
    if (device != nullptr && invertible) {
        // The surface is mapped back into the coordinates the corners are given in. The clip's
        // bounding rectangle is already in those coordinates, so it is intersected after the
        // mapping, and only when a clip is set, since otherwise it would be empty.
        QRectF visible = toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
        if (d_->painter->hasClipping())
            visible &= d_->painter->clipBoundingRect();
        // Converting a double outside the range of int is undefined, and a transform with a tiny
        // scale can produce one, so the value is limited first.
        auto clampTo = [](double v) {
            return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
        };
        minX = std::max(minX, clampTo(std::floor(visible.left())));
        maxX = std::min(maxX, clampTo(std::ceil(visible.right())));
        minY = std::max(minY, clampTo(std::floor(visible.top())));
        maxY = std::min(maxY, clampTo(std::ceil(visible.bottom())));
        if (maxX <= minX || maxY <= minY)
            return;
    }
    QImage tile(maxX - minX, maxY - minY, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    for (int y = minY; y < maxY; ++y) {
        for (int x = minX; x < maxX; ++x) {
            // Samples at the pixel's centre. With corners (0,0), (4,0) and (0,4), det is 16, and
            // pixel (0,0) gets the weights 0.75, 0.125 and 0.125. The three add up to 1, and a
            // negative one means that the centre is outside.
            const double px = x + 0.5, py = y + 0.5;
            const double l1 = ((double(b.y) - c.y) * (px - c.x) + (double(c.x) - b.x) * (py - c.y)) / det;
            const double l2 = ((double(c.y) - a.y) * (px - c.x) + (double(a.x) - c.x) * (py - c.y)) / det;
            const double l3 = 1.0 - l1 - l2;
            // The small tolerance keeps a centre lying on an edge from being lost to rounding,
            // which could leave gaps between two triangles sharing that edge.
            const double eps = -1e-9;
            if (l1 < eps || l2 < eps || l3 < eps)
                continue;
            auto ch = [&](int (*f)(Color)) {
                return std::clamp(static_cast<int>(l1 * f(ca) + l2 * f(cb) + l3 * f(cc)), 0, 255);
            };
            tile.setPixel(x - minX, y - minY, qRgba(ch(RedOf), ch(GreenOf), ch(BlueOf), 255));
        }
    }
    PainterScope scope(*d_->painter);
    // Pixels outside the triangle are transparent in the tile, so source-over leaves the picture
    // beneath them untouched.
    d_->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    d_->painter->drawImage(QPoint(minX, minY), tile);
}

// Lines of one pixel are drawn by hand, so that they match the classic rule
// pixel for pixel (the last point is left out); wider and styled pens go to Qt.
static void PlotLine(QPainter& p, const QColor& color, Point a, Point b)
{
    int x0 = a.x, y0 = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // Bresenham's method for any direction. From (0,0) to (3,1) err starts at 3 - 1 = 2 and the
    // pixels are (0,0), (1,0) and (2,1); the loop stops on reaching (3,1). Equal end points draw
    // nothing.
    int err = dx + dy;
    while (!(x0 == b.x && y0 == b.y)) {
        p.fillRect(QRect(x0, y0, 1, 1), color);
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

static QPen ToQPen(const Pen& pen)
{
    QPen q(ToQColor(pen.color));
    q.setStyle(QtPenStyle(pen.style));
    q.setWidth(PenWidth(pen));
    q.setCapStyle(pen.cap == PenCap::Square ? Qt::SquareCap : pen.cap == PenCap::Flat ? Qt::FlatCap : Qt::RoundCap);
    q.setJoinStyle(pen.join == PenJoin::Miter ? Qt::MiterJoin : pen.join == PenJoin::Bevel ? Qt::BevelJoin : Qt::RoundJoin);
    // Dash lengths count in pen widths, so at width 3 the dash and the gap are 3 pixels each
    // before caps are added.
    if (pen.style == PenStyle::Dot)
        q.setDashPattern({1.0, 1.0});
    return q;
}

static bool IsPlainThin(const Pen& pen)
{
    return PenWidth(pen) == 1 && (pen.style == PenStyle::Solid || pen.style == PenStyle::InsideFrame);
}

// The common stroke path for lines, polylines, polygon outlines and rectangles with patterned
// pens. The points are in logical coordinates, and fewer than two draw nothing.
static void StrokeSegments(DeviceContext::Impl& d, const std::vector<Point>& pts)
{
    if (!d.painter || pts.size() < 2 || IsNullPen(d.state.pen))
        return;
    QPainter& p = *d.painter;
    if (IsPlainThin(d.state.pen)) {
        const QColor c = ToQColor(d.state.pen.color);
        // Each segment omits its end and the next one starts there, so a joint is plotted once per
        // pass and only the last point of the whole line stays out.
        for (std::size_t i = 1; i < pts.size(); ++i)
            PlotLine(p, c, pts[i - 1], pts[i]);
        return;
    }
    PainterScope scope(p);
    p.setPen(ToQPen(d.state.pen));
    p.setBrush(Qt::NoBrush);
    p.setBackgroundMode(d.state.bkMode == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(ToQColor(d.state.bkColor));
    QPolygonF poly;
    // The half moves the path from the pixel's corner to its centre. A horizontal line of width 3
    // at y = 10 is then centred on 10.5 and covers rows 9 to 11.
    for (const Point& pt : pts)
        poly << QPointF(pt.x + 0.5, pt.y + 0.5);
    p.drawPolyline(poly);
}

Point DeviceContext::MoveTo(Point p) { return std::exchange(d_->state.current, p); }

void DeviceContext::LineTo(Point p)
{
    StrokeSegments(*d_, {d_->state.current, p});
    // The position advances even when nothing was drawn, so a later line starts from the right
    // place.
    d_->state.current = p;
}

void DeviceContext::Polyline(const std::vector<Point>& points) { StrokeSegments(*d_, points); }

void DeviceContext::Polygon(const std::vector<Point>& points)
{
    if (!d_->painter || points.size() < 2)
        return;
    QPainter& p = *d_->painter;
    {
        // The interior is filled first, without a pen, and this scope closes before the outline is
        // stroked over it. With the odd-even rule, parts that the polygon covers twice stay
        // unfilled.
        PainterScope scope(p);
        QPolygon poly;
        for (const Point& pt : points)
            poly << QPoint(pt.x, pt.y);
        p.setPen(Qt::NoPen);
        p.setBrush(ToQBrush(d_->state.brush));
        p.setBackgroundMode(d_->state.bkMode == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        p.setBackground(ToQColor(d_->state.bkColor));
        p.drawPolygon(poly, Qt::OddEvenFill);
    }
    // The first point is repeated to close the outline, which also supplies the pixel that an open
    // line would leave out.
    std::vector<Point> closed = points;
    closed.push_back(points.front());
    StrokeSegments(*d_, closed);
}

void DeviceContext::Rectangle(const Rect& r)
{
    if (!d_->painter || r.IsEmpty())
        return;
    QPainter& p = *d_->painter;
    const Pen& pen = d_->state.pen;
    const Brush& brush = d_->state.brush;
    const bool opaque = d_->state.bkMode == BkMode::Opaque;
    auto fill = [&](const Rect& area) {
        if (brush.kind == Brush::Kind::Null || area.IsEmpty())
            return;
        PainterScope scope(p);
        p.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        p.setBackground(ToQColor(d_->state.bkColor));
        p.fillRect(ToQRect(area), ToQBrush(brush));
    };
    if (IsNullPen(pen)) {
        // Without a pen the classic rectangle loses its right column and bottom row.
        fill(Rect{r.left, r.top, r.right - 1, r.bottom - 1});
        return;
    }
    const int w = PenWidth(pen);
    Rect outer = r;
    // A wide pen is centred on the border pixels. For (10, 10, 20, 20) and width 3 the outer box
    // is (9, 9, 21, 21): the left stroke covers 9 to 11 around column 10, the right one 18 to 20
    // around column 19. Inside-frame pens keep the given box.
    if (pen.style != PenStyle::InsideFrame && w > 1)
        outer = Rect{r.left - w / 2, r.top - w / 2, r.right - w / 2 + w - 1, r.bottom - w / 2 + w - 1};
    // Only the area inside the strokes is filled; when the strokes leave no room it is empty and
    // the fill is skipped.
    fill(Rect{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w});
    if (pen.style == PenStyle::Solid || pen.style == PenStyle::InsideFrame) {
        const QColor c = ToQColor(pen.color);
        // Limits the strokes to the box, so a pen of width 10 on a box 6 wide draws 6 columns and
        // does not spill out.
        const int bw = std::min(w, outer.Width()), bh = std::min(w, outer.Height());
        p.fillRect(QRect(outer.left, outer.top, outer.Width(), bh), c);
        p.fillRect(QRect(outer.left, outer.bottom - bh, outer.Width(), bh), c);
        p.fillRect(QRect(outer.left, outer.top, bw, outer.Height()), c);
        p.fillRect(QRect(outer.right - bw, outer.top, bw, outer.Height()), c);
        return;
    }
    StrokeSegments(*d_, {{outer.left, outer.top}, {outer.right - 1, outer.top}, {outer.right - 1, outer.bottom - 1},
                         {outer.left, outer.bottom - 1}, {outer.left, outer.top}});
}

void DeviceContext::Ellipse(const Rect& r)
{
    if (!d_->painter || r.IsEmpty())
        return;
    QPainter& p = *d_->painter;
    PainterScope scope(p);
    const Pen& pen = d_->state.pen;
    p.setBrush(ToQBrush(d_->state.brush));
    p.setBackgroundMode(d_->state.bkMode == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(ToQColor(d_->state.bkColor));
    if (IsNullPen(pen)) {
        p.setPen(Qt::NoPen);
        // Without a pen the shape is one column and one row smaller, as in Rectangle.
        p.drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
        return;
    }
    const int w = PenWidth(pen);
    p.setPen(ToQPen(pen));
    // The stroke is centred on the path: keep it inside r for inside-frame pens.
    const double inset = pen.style == PenStyle::InsideFrame ? w / 2.0 : 0.5;
    p.drawEllipse(QRectF(r.left + inset, r.top + inset, r.Width() - 2 * inset, r.Height() - 2 * inset));
}

void DeviceContext::Arc(const Rect& r, Point start, Point end)
{
    if (!d_->painter || r.IsEmpty() || IsNullPen(d_->state.pen))
        return;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    // Gives degrees counterclockwise from three o'clock; y is negated because it grows downwards
    // on the surface. The points set only a direction from the centre and need not lie on the
    // curve.
    auto angle = [&](Point pt) { return std::atan2(-(pt.y - cy), pt.x - cx) * 180.0 / std::numbers::pi; };
    const double a0 = angle(start);
    double span = angle(end) - a0;
    // Brings the sweep above 0 and up to 360 so that it runs counterclockwise from start to end.
    // From 90 to 0 the difference of -90 becomes 270, and equal directions give the whole ellipse.
    // Qt takes both angles in sixteenths of a degree.
    while (span <= 0)
        span += 360.0;
    QPainter& p = *d_->painter;
    PainterScope scope(p);
    const Pen& pen = d_->state.pen;
    p.setPen(ToQPen(pen));
    p.setBrush(Qt::NoBrush);
    const int w = PenWidth(pen);
    const double inset = pen.style == PenStyle::InsideFrame ? w / 2.0 : 0.5;
    p.drawArc(QRectF(r.left + inset, r.top + inset, r.Width() - 2 * inset, r.Height() - 2 * inset),
              static_cast<int>(std::lround(a0 * 16)), static_cast<int>(std::lround(span * 16)));
}

// ---------------------------------------------------------------- text

static int QtTextFlags(unsigned format)
{
    // Centring wins when both centre and right are given. Vertical placement is honoured only for
    // single-line text; everything else starts at the top.
    int flags = 0;
    if (format & Dt::Center)
        flags |= Qt::AlignHCenter;
    else if (format & Dt::Right)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & Dt::SingleLine) {
        flags |= Qt::TextSingleLine;
        if (format & Dt::VCenter)
            flags |= Qt::AlignVCenter;
        else if (format & Dt::Bottom)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & Dt::WordBreak)
        flags |= Qt::TextWordWrap;
    if (format & Dt::ExpandTabs)
        flags |= Qt::TextExpandTabs;
    if (!(format & Dt::NoPrefix))
        flags |= Qt::TextShowMnemonic;
    // Qt clips text drawn into a rectangle to that rectangle unless told not to.
    if (format & Dt::NoClip)
        flags |= Qt::TextDontClip;
    return flags;
}

// Elides if asked, measures, then either writes the size into r or draws. In each case the
// measured height is returned, even when there is no painter.
int DeviceContext::DrawText(std::string_view text, Rect& r, unsigned format)
{
    const QFont font = CachedFont(d_->state.font);
    const QFontMetrics fm(font);
    QString s = ToQString(text);
    const int flags = QtTextFlags(format);
    if (format & (Dt::EndEllipsis | Dt::PathEllipsis | Dt::WordEllipsis)) {
        const Qt::TextElideMode mode = (format & Dt::PathEllipsis) ? Qt::ElideMiddle : Qt::ElideRight;
        QString shown = s;
        if (!(format & Dt::NoPrefix))
            shown.remove(QLatin1Char('&'));
        // The width is tested without the marks, since they take no room on screen. Text that fits
        // keeps its marks for underlining; shortened text has lost them.
        if (fm.horizontalAdvance(shown) > r.Width())
            s = fm.elidedText(shown, mode, std::max(0, r.Width()));
    }
    const QRect box = ToQRect(r);
    QRect bounds;
    if (!(format & Dt::SingleLine)) {
        bounds = fm.boundingRect(box, flags, s);
    } else {
        // One line measures as TextExtent does: its advance and the font's height.
        // The advance shapes the whole line; it is only needed for the rectangle
        // asked for or the background filled behind it.
        bounds.setHeight(fm.height());
        // Otherwise the width stays zero, and only the height is read from bounds afterwards.
        if ((format & Dt::CalcRect) || (d_->painter && d_->state.bkMode == BkMode::Opaque))
            bounds.setWidth(fm.horizontalAdvance((format & Dt::NoPrefix) ? s : WithoutPrefixMarks(s)));
        // Where a line of `size` starts in a span: centred, at its far end or at its start.
        auto place = [](int start, int span, int size, bool centre, bool far) {
            // With start 10, span 100 and size 40 the line begins at 40 when centred, at 70 at the
            // far end and at 10 by default.
            return centre ? start + (span - size) / 2 : far ? start + span - size : start;
        };
        bounds.moveLeft(place(box.left(), box.width(), bounds.width(), (format & Dt::Center) != 0,
                              (format & Dt::Right) != 0));
        bounds.moveTop(place(box.top(), box.height(), bounds.height(), (format & Dt::VCenter) != 0,
                             (format & Dt::Bottom) != 0));
    }
    if (format & Dt::CalcRect) {
        // The top left corner stays put whatever the alignment, and only the size changes. For
        // wrapped text the width of r on entry decides where lines break.
        r.right = r.left + bounds.width();
        r.bottom = r.top + bounds.height();
        return bounds.height();
    }
    if (!d_->painter || s.isEmpty())
        return bounds.height();
    QPainter& p = *d_->painter;
    PainterScope scope(p);
    // The clip is intersected, so the caller's own clip still holds, and the scope removes this
    // one again.
    if (!(format & Dt::NoClip))
        p.setClipRect(box, Qt::IntersectClip);
    if (d_->state.bkMode == BkMode::Opaque)
        p.fillRect(bounds, ToQColor(d_->state.bkColor));
    p.setFont(font);
    p.setPen(ToQColor(d_->state.textColor));
    p.drawText(box, flags, s);
    return bounds.height();
}

void DeviceContext::TextOut(int x, int y, std::string_view text)
{
    if (!d_->painter || text.empty())
        return;
    const QFont font = CachedFont(d_->state.font);
    const QFontMetrics fm(font);
    const QString s = ToQString(text);
    QPainter& p = *d_->painter;
    PainterScope scope(p);
    // The translation makes (x, y) the top left corner of the text and the pivot for the rotation,
    // so the background and the glyphs turn together.
    p.translate(x, y);
    // The escapement counts tenths of a degree counterclockwise, while Qt turns clockwise, so 900
    // becomes -90.
    if (d_->state.font.escapement != 0)
        p.rotate(-d_->state.font.escapement / 10.0);
    if (d_->state.bkMode == BkMode::Opaque)
        p.fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), ToQColor(d_->state.bkColor));
    p.setFont(font);
    p.setPen(ToQColor(d_->state.textColor));
    // Qt expects the baseline here, which lies one ascent below the top of the cell.
    p.drawText(QPoint(0, fm.ascent()), s);
}

// Counts every "&" as a visible character, as TextOut draws it; DrawText measures without the
// marks unless told NoPrefix.
Size DeviceContext::TextExtent(std::string_view text) const
{
    const QFontMetrics fm(CachedFont(d_->state.font));
    return Size{fm.horizontalAdvance(ToQString(text)), fm.height()};
}

TextMetrics DeviceContext::GetTextMetrics() const
{
    const QFontMetrics fm(CachedFont(d_->state.font));
    TextMetrics m;
    m.height = fm.height();
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.averageCharWidth = fm.averageCharWidth();
    m.maxCharWidth = fm.maxWidth();
    m.externalLeading = fm.leading();
    return m;
}

void DeviceContext::IntersectClipRect(const Rect& r)
{
    // ResetClip only switches clipping off, so the next clip has to replace the old region rather
    // than intersect with it.
    if (d_->painter)
        d_->painter->setClipRect(ToQRect(r), d_->painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void DeviceContext::ResetClip()
{
    // If the clip was set before a SaveState, the matching RestoreState brings it back, because
    // the painter saved it.
    if (d_->painter)
        d_->painter->setClipping(false);
}

Color DeviceContext::GetPixel(int x, int y) const
{
    if (d_->image == nullptr)
        return kInvalidColor;
    // The read bypasses the painter and its translation, so the origin is added by hand: with
    // origin (5, 5), asking for (0, 0) reads (5, 5). A context without a picture of its own
    // returns kInvalidColor.
    x += d_->state.origin.x;
    y += d_->state.origin.y;
    if (!d_->image->valid(x, y))
        return kInvalidColor;
    return detail::FromQRgb(d_->image->pixel(x, y));
}

void DeviceContext::SetPixel(int x, int y, Color c)
{
    if (d_->painter)
        d_->painter->fillRect(QRect(x, y, 1, 1), ToQColor(c));
}

void DeviceContext::BitBlt(int x, int y, int w, int h, const IPicture& picture, int sx, int sy, RasterOp op)
{
    if (!d_->painter || w <= 0 || h <= 0)
        return;
    QPainter& p = *d_->painter;
    PainterScope scope(p);
    // These operations use no source, so they are handled before the picture is checked and work
    // with a null one as well.
    if (op == RasterOp::Blackness || op == RasterOp::Whiteness || op == RasterOp::DstInvert) {
        p.setCompositionMode(ModeOf(op));
        p.fillRect(QRect(x, y, w, h), op == RasterOp::Whiteness ? Qt::white : Qt::black);
        return;
    }
    const auto* src = dynamic_cast<const Image*>(&picture);
    if (src == nullptr || src->IsNull())
        return;
    p.setCompositionMode(ModeOf(op));
    p.drawImage(QPoint(x, y), detail::ImageOf(*src), QRect(sx, sy, w, h));
}

void DeviceContext::StretchBlt(const Rect& dst, const IPicture& picture, const Rect& srcArea, RasterOp op)
{
    const auto* src = dynamic_cast<const Image*>(&picture);
    if (!d_->painter || dst.IsEmpty() || src == nullptr || src->IsNull() || srcArea.IsEmpty())
        return;
    QPainter& p = *d_->painter;
    PainterScope scope(p);
    // Nearest-pixel sampling keeps the source colours exact. Smoothing would blend edge colours,
    // and the bitwise operations would then combine mask and picture wrongly.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setCompositionMode(ModeOf(op));
    p.drawImage(ToQRect(dst), detail::ImageOf(*src), ToQRect(srcArea));
}

void DeviceContext::DrawImage(int x, int y, const Image& image)
{
    if (!d_->painter || image.IsNull())
        return;
    PainterScope scope(*d_->painter);
    // Unlike a plain-copy BitBlt, this blends by the picture's alpha, so transparent parts leave
    // the destination visible.
    d_->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    d_->painter->drawImage(QPoint(x, y), detail::ImageOf(image));
}

void DeviceContext::DrawImage(const Rect& dst, const Image& image)
{
    if (!d_->painter || image.IsNull() || dst.IsEmpty())
        return;
    PainterScope scope(*d_->painter);
    d_->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    d_->painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    d_->painter->drawImage(ToQRect(dst), detail::ImageOf(image));
}

// The canvas depends only on the arguments; nothing selected or drawn in this context carries
// over.
std::unique_ptr<IMemoryCanvas> DeviceContext::NewCanvas(int width, int height, Color fill) const
{
    return std::make_unique<MemoryDC>(width, height, fill);
}

std::shared_ptr<const IPicture> Image::Share() const
{
    // The copy constructor duplicates the pixels, so the shared picture is a snapshot that later
    // drawing into this image does not alter.
    return std::make_shared<const Image>(*this);
}

namespace {

class QtPictureFactory final : public IPictureFactory {
public:
    std::unique_ptr<IPicture> Load(const std::string& path) const override
    {
        auto image = std::make_unique<Image>();
        // A file that cannot be read gives a null pointer, so callers never receive an empty
        // picture from here.
        if (!image->Load(path) || image->IsNull())
            return nullptr;
        return image;
    }
    // Takes the pixels row by row. If the list is too short the rest keeps the fill colour 0, and
    // surplus entries are ignored. A size of zero or less gives a null image, not a null pointer.
    std::unique_ptr<IPicture> FromPixels(int width, int height, const std::vector<Color>& pixels) const override
    {
        auto image = std::make_unique<Image>(std::max(width, 0), std::max(height, 0), 0);
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x) {
                // For width 4, the pixel at x = 1, y = 2 is entry 2 * 4 + 1 = 9. The casts keep
                // the product from overflowing an int.
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x);
                if (i < pixels.size())
                    image->SetPixel(x, y, pixels[i]);
            }
        return image;
    }
};

} // namespace

const IPictureFactory& PlatformPictures()
{
    // Built on first use and kept until the program ends, so the pointer given to
    // SetPictureFactory stays valid without anyone owning it.
    static const QtPictureFactory factory;
    return factory;
}

void InstallPictureFactory()
{
    SetPictureFactory(&PlatformPictures());
}

} // namespace ovram::ui
