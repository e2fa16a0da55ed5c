/*
 * Draws one skin component, already in device pixels, on a canvas. DrawSkinShape checks the
 * record, sets a DcGuard on the canvas and sends the record to the routine for its type, with text
 * types going on to DrawTextShape. Solid fills go through skinpaint::Fill, which counts its calls
 * per thread; the guard reads that count to decide whether the background colour is put back.
 * Bitmap resources come from one provider function shared by the whole program.
 */
#include "core/SkinRender.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/SkinImage.h"
#include "core/SkinPaint.h"

namespace ovram {

using ui::Point;
using ui::Rect;

namespace {

// DcGuard only asks whether this differs from its starting value, so wrapping round does no harm.
// A fill on any canvas of the thread counts.
thread_local unsigned g_fillCount = 0;
SkinBitmapResourceProvider& ResourceProvider()
{
    // Built on first use, so a provider can be registered even while global objects elsewhere are
    // still being constructed.
    static SkinBitmapResourceProvider provider;
    return provider;
}

// Pens wider than this draw nothing a panel could use; they only cost time.
constexpr int kMaxPenWidth = 4096;
// Largest scratch picture a masked copy may take (a panel is far smaller).
constexpr long long kMaxScratchPixels = 16LL * 1024 * 1024;

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }
// Red sits in the low byte: r 0x40, g 0x40, b 0x80 give 0x804040.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

// Both edges belong to the box: l 0 and r 9 make it 10 wide, and one Inset takes 2 off the width
// and the height.
struct Box {
    int l, t, r, b;
    int W() const { return r - l + 1; }
    int H() const { return b - t + 1; }
    void Inset() { ++l; ++t; --r; --b; }
};

Box BoxOf(const CSkinShape& s)
{
    // Reads four values unchecked; DrawSkinShape has already refused shorter records through
    // PointsNeeded.
    return Box{s.points[0], s.points[1], s.points[2], s.points[3]};
}

// Shrinks the longer side equally on both ends.
Box Squared(Box x)
{
    // An odd difference leaves the longer side one pixel longer: 11 against 8 is cut by 1 at both
    // ends and becomes 9.
    const int w = x.r - x.l, h = x.b - x.t;
    if (w > h) {
        const int cut = (w - h) / 2;
        x.l += cut;
        x.r -= cut;
    } else if (h > w) {
        const int cut = (h - w) / 2;
        x.t += cut;
        x.b -= cut;
    }
    return x;
}

// A one-pixel frame drawn as four fills: a on top and left, b on right and bottom.
void Frame3d(ui::ICanvas& dc, const Box& x, uint32_t a, uint32_t b)
{
    // Fill leaves out its right and bottom edges, so the frame's last column is r - 1 and its last
    // row b - 1. The top right and bottom left corner pixels take colour b.
    skinpaint::Fill(dc, x.l, x.t, x.r - 1, x.t + 1, a);
    skinpaint::Fill(dc, x.l, x.t, x.l + 1, x.b - 1, a);
    skinpaint::Fill(dc, x.r - 1, x.t, x.r, x.b, b);
    skinpaint::Fill(dc, x.l, x.b - 1, x.r, x.b, b);
}

std::vector<Point> PointsOf(const CSkinShape& s, size_t count)
{
    std::vector<Point> pts;
    // Callers may pass a count taken from the record; it is cut to the points that are really
    // there.
    count = std::min(count, s.points.size() / 2);
    pts.reserve(count);
    for (size_t i = 0; i < count; ++i)
        pts.push_back(Point{s.points[2 * i], s.points[2 * i + 1]});
    return pts;
}

std::vector<Point> Outline(const Box& x)
{
    // The first corner is repeated at the end because a polyline does not close itself.
    return {{x.l, x.t}, {x.r, x.t}, {x.r, x.b}, {x.l, x.b}, {x.l, x.t}};
}

void DrawBevel(const CSkinShape& s, ui::ICanvas& dc, bool fill)
{
    Box x = BoxOf(s);
    int n = s.size;
    // Both sides limit the number of frames in turn. Size 5 on a box of 20 x 10 pixels stays 5
    // after the width (limit 8) and drops to 3 after the height (10 / 2 - 2). When n ends at zero
    // or below, the loop does not run and nothing is divided by n.
    for (const int d : {x.r - x.l, x.b - x.t}) {
        if (d + 1 < 4 && n > 0)
            n = 1;
        else
            n = std::min(n, (d + 1) / 2 - 2);
    }
    for (int i = 0; i < n; ++i) {
        uint32_t a, b;
        // With flag2 1 and a single frame, top and left are white (factor 0) and right and bottom
        // are 0x303030 (0x606060 at factor -0.5). Further frames move towards the two base greys.
        if (s.flag2 == 1) {
            a = ShadeColor(0xA0A0A0, static_cast<double>(i) / n);
            b = ShadeColor(0x606060, -static_cast<double>(i + 1) / (n + 1));
        } else {
            // The outermost top and left are white here too, since ShadeColor takes -0.0 as zero;
            // the frames inside it are darker than 0x606060.
            a = ShadeColor(0x606060, -static_cast<double>(i) / n);
            b = ShadeColor(0xA0A0A0, static_cast<double>(i + 1) / (n + 1));
        }
        Frame3d(dc, x, a, b);
        x.Inset();
    }
    // Without fill, whatever lies inside the frames stays visible.
    if (fill)
        skinpaint::Fill(dc, x.l, x.t, x.r, x.b, static_cast<uint32_t>(s.color1));
}

void DrawShadedBevel(const CSkinShape& s, ui::ICanvas& dc)
{
    Box x = BoxOf(s);
    const uint32_t c = static_cast<uint32_t>(s.color1);
    const int n = std::min({s.size, x.W() / 2, x.H() / 2});
    for (int k = 1; k <= n; ++k) {
        // Dividing by n + 1 keeps factor 1, the plain colour, for the fill in the middle. Three
        // frames use 0.25, 0.5 and 0.75, so the outermost differs most from it.
        const double t = static_cast<double>(k) / (n + 1);
        if (s.flag2 != 0)
            Frame3d(dc, x, ShadeColor(c, t), ShadeColor(c, -t));
        else
            Frame3d(dc, x, ShadeColor(c, -t), ShadeColor(c, t));
        x.Inset();
    }
    skinpaint::Fill(dc, x.l, x.t, x.r, x.b, c);
}

void FilledCircle(ui::ICanvas& dc, Box x, uint32_t color)
{
    x = Squared(x);
    if (x.r == x.l)
        return;
    dc.SelectPen(ui::Pen::Null());
    dc.SelectBrush(ui::Brush::Solid(color));
    dc.Ellipse(Rect{x.l, x.t, x.r, x.b});
}

// "R2": rings of two half arcs, upper-left in pen A and lower-right in pen B,
// each ring a pixel inside the last and two pixels wide. Neighbouring rings
// of the same two colours (all of them without a gradient, runs of a few
// along one) are drawn as one arc as wide as their band: the same picture at
// any size, in at most as many arcs as the gradient has colours.
void TwoToneRing(ui::ICanvas& dc, Box x, uint32_t c1, uint32_t c2, int size, bool gradient, bool flip)
{
    x = Squared(x);
    const int e = x.r - x.l + 1;
    if (e <= 2)
        return;
    // Half the diameter is the most rings that fit, and at least one is drawn even for a size of 0
    // or less.
    const int n = std::max(1, std::min(size, e / 2));
    auto colours = [&](int i) {
        if (!gradient)
            return std::pair<uint32_t, uint32_t>{c1, c2};
        // The weights add up to 2n - 1. For n = 2 pen A mixes c1 and c2 as 2:1 then 3:0, and pen B
        // as 0:3 then 1:2, so the colour runs from pure c2 on the outside of B to pure c1 on the
        // inside of A.
        return std::pair<uint32_t, uint32_t>{
            BlendColors(c1, static_cast<uint16_t>(n + i), c2, static_cast<uint16_t>(n - 1 - i)),
            BlendColors(c1, static_cast<uint16_t>(i), c2, static_cast<uint16_t>(2 * n - 1 - i))};
    };
    dc.SelectBrush(ui::Brush::Null());
    for (int i = 0; i < n;) {
        const auto [a, b] = colours(i);
        int last = i;
        while (last + 1 < n && colours(last + 1) == std::pair<uint32_t, uint32_t>{a, b})
            ++last;
        // A band wider than the widest pen goes in pieces that overlap by a pixel.
        for (int j = i;;) {
            // Rings i to last, each two pixels wide and one pixel apart, cover last - i + 2
            // pixels: rings 0 to 4 become one arc 6 wide.
            const int width = std::min(last + 2 - j, kMaxPenWidth);
            const Rect r{x.l + j, x.t + j, x.r - j, x.b - j};
            // flip splits the ring along the diagonal from top left to bottom right instead of the
            // one from top right to bottom left.
            if (flip) {
                dc.SelectPen(skinpaint::MakePen(6, width, a));
                dc.Arc(r, {r.right, r.bottom}, {r.left, r.top});
                dc.SelectPen(skinpaint::MakePen(6, width, b));
                dc.Arc(r, {r.left, r.top}, {r.right, r.bottom});
            } else {
                dc.SelectPen(skinpaint::MakePen(6, width, a));
                dc.Arc(r, {r.right, r.top}, {r.left, r.bottom});
                dc.SelectPen(skinpaint::MakePen(6, width, b));
                dc.Arc(r, {r.left, r.bottom}, {r.right, r.top});
            }
            if (j + width >= last + 2)
                break;
            j += width - 1;
        }
        i = last + 1;
    }
}

void DrawLamp(const CSkinShape& s, ui::ICanvas& dc)
{
    Box x = Squared(BoxOf(s));
    if (x.r == x.l)
        return;
    const uint32_t c = static_cast<uint32_t>(s.color1);
    const int d1 = x.r - x.l + 1;
    if (d1 <= 2) {
        FilledCircle(dc, x, c);
        return;
    }
    // A lamp 20 pixels across gets an outer ring, a dark ring on 18 and a disc on 16. One of 3
    // pixels gets only the dark ring, as the single pixel left over is too small for FilledCircle.
    if (d1 > 3) {
        TwoToneRing(dc, x, 0x808080, 0xFFFFFF, 1, false, false);
        x.Inset();
    }
    TwoToneRing(dc, x, 0x404040, 0xC0C0C0, 1, false, false);
    x.Inset();
    FilledCircle(dc, x, c);
}

void DrawOutline(const CSkinShape& s, ui::ICanvas& dc)
{
    Box x = BoxOf(s);
    // The width is kept within the box: size 5 on a box 8 pixels high becomes 8 / 2 - 1 = 3. It
    // does not go below 1, so even a tiny box gets an outline.
    const int w = std::max(1, std::min({s.size, x.W() / 2 - 1, x.H() / 2 - 1}));
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SelectBrush(ui::Brush::Null());
    // This style ignores the size and draws one pixel wide.
    if (s.flag2 != 0) {
        dc.SelectPen(skinpaint::MakePen(2, 1, static_cast<uint32_t>(s.color1)));
        dc.Polyline(Outline(x));
    } else if (w > 1 && s.flag1 != 0) {
        // One-pixel outlines run from color2 outside to color1 inside; for w = 3 the weights are
        // 2:0, 1:1 and 0:2. A width of 1 must not come here, since both weights would be 0 and
        // BlendColors would return white.
        for (int i = 0; i < w; ++i) {
            dc.SelectPen(skinpaint::MakePen(6, 1,
                                            BlendColors(static_cast<uint32_t>(s.color2), static_cast<uint16_t>(w - 1 - i),
                                                        static_cast<uint32_t>(s.color1), static_cast<uint16_t>(i))));
            dc.Polyline(Outline(x));
            x.Inset();
        }
    } else {
        ui::Pen pen = skinpaint::MakePen(0, w, static_cast<uint32_t>(s.color1));
        // Mitred joins and square caps keep the corners of a wide line sharp, including the corner
        // where the line starts and ends.
        pen.join = ui::PenJoin::Miter;
        pen.cap = ui::PenCap::Square;
        dc.SelectPen(pen);
        // The pen is centred on its path, so the path moves in by half the width to stay inside
        // the box: with w = 3 it runs at l + 1 and covers l to l + 2.
        const int h = w / 2;
        dc.Polyline(Outline(Box{x.l + h, x.t + h, x.r - h, x.b - h}));
    }
}

void DrawBorderedRect(const CSkinShape& s, ui::ICanvas& dc)
{
    Box x = BoxOf(s);
    const int w = std::min({s.size, x.W() / 2 - 1, x.H() / 2 - 1});
    const uint32_t fill = static_cast<uint32_t>(s.color1);
    // Unlike DrawOutline, this has no minimum width: a side under 4 pixels leaves no room for a
    // border and the box is just filled.
    if (w < 1) {
        skinpaint::Fill(dc, x.l, x.t, x.r, x.b, fill);
        return;
    }
    if (s.flag1 == 1) {
        dc.SelectBrush(ui::Brush::Null());
        for (int i = 0; i < w; ++i) {
            dc.SelectPen(skinpaint::MakePen(6, 1,
                                            BlendColors(static_cast<uint32_t>(s.color2), static_cast<uint16_t>(w - 1 - i),
                                                        static_cast<uint32_t>(s.param1), static_cast<uint16_t>(i))));
            dc.Polyline(Outline(x));
            x.Inset();
        }
        // The polylines above drew on r and b themselves, while Fill stops one short of them; the
        // + 1 makes the fill meet the innermost outline.
        skinpaint::Fill(dc, x.l, x.t, x.r + 1, x.b + 1, fill);
        return;
    }
    dc.SelectBrush(ui::Brush::Solid(fill));
    dc.SelectPen(skinpaint::MakePen(6, w, static_cast<uint32_t>(s.color2)));
    dc.Rectangle(Rect{x.l, x.t, x.r, x.b});
}

void DrawEllipseOutline(const CSkinShape& s, ui::ICanvas& dc)
{
    const Box x = BoxOf(s);
    // A box needs at least two pixels each way.
    if (x.r - x.l < 1 || x.b - x.t < 1)
        return;
    const int w = std::max(1, std::min(s.size, std::max(x.W(), x.H()) / 2));
    dc.SelectBrush(ui::Brush::Null());
    const uint32_t c1 = static_cast<uint32_t>(s.color1), c2 = static_cast<uint32_t>(s.color2);
    if (w == 1) {
        dc.SelectPen(skinpaint::MakePen(6, 1, c1));
        dc.Ellipse(Rect{x.l, x.t, x.r, x.b});
    } else if (s.flag1 != 0) {
        // Rings two pixels wide, each a pixel further in along the longer
        // axis (and in proportion along the shorter), from color2 outside to
        // color1 inside. Neighbouring rings of one colour form one band, drawn
        // in few wide rings: each as wide as the band still is along both
        // axes, the next starting where it leaves off. A circle's band is one
        // ring; the picture is the same at any size, and a large box no
        // longer costs a ring per pixel.
        const double a = static_cast<double>(x.W()) / x.H();
        // Gives the x and y inset of ring i, the shorter axis in proportion: in a 20 x 10 box ring
        // 4 lies 4 in from the sides and 2 from top and bottom.
        auto inset = [a](int i) {
            return a > 1 ? std::pair<int, int>{i, static_cast<int>(std::trunc(i / a))}
                         : std::pair<int, int>{static_cast<int>(std::trunc(a * i)), i};
        };
        auto colour = [&](int i) {
            return BlendColors(c2, static_cast<uint16_t>(w - 1 - i), c1, static_cast<uint16_t>(i));
        };
        for (int i = 0; i < w;) {
            const uint32_t c = colour(i);
            int last = i;
            while (last + 1 < w && colour(last + 1) == c)
                ++last;
            const auto [lx, ly] = inset(last);
            // For a 20 x 10 box and a band of rings 0 to 4, the first ring is min(6, 4) = 4 wide.
            // That covers the band along y but not along x, so j moves to 3, where a ring 3 wide
            // finishes both: two ellipses instead of five.
            for (int j = i;;) {
                const auto [dx, dy] = inset(j);
                const int width = std::clamp(std::min(lx + 2 - dx, ly + 2 - dy), 2, kMaxPenWidth);
                dc.SelectPen(skinpaint::MakePen(6, width, c));
                dc.Ellipse(Rect{x.l + dx, x.t + dy, x.r - dx, x.b - dy});
                if (j >= last || (dx + width >= lx + 2 && dy + width >= ly + 2))
                    break;
                // Stopping at last makes sure the innermost ring is not stepped over.
                j = std::min(last, j + width - 1);
            }
            i = last + 1;
        }
    } else {
        dc.SelectPen(skinpaint::MakePen(6, w, c1));
        dc.Ellipse(Rect{x.l, x.t, x.r, x.b});
    }
}

void DrawLine(ui::ICanvas& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo({x1, y1});
    dc.LineTo({x2, y2});
}

// "LA": lines sweeping from segment 1 to segment 2 with a speed and an acceleration.
void DrawTrail(const CSkinShape& s, ui::ICanvas& dc)
{
    if (s.points.size() < 8)
        return;
    const double a = s.param1Real, v = s.refReal;
    // With neither speed nor acceleration nothing is drawn, not even the two end segments.
    if (a == 0 && v == 0)
        return;
    const auto& p = s.points;
    const uint32_t c1 = static_cast<uint32_t>(s.color1), c2 = static_cast<uint32_t>(s.color2);
    dc.SelectPen(skinpaint::MakePen(s.param2, s.size, c1));
    DrawLine(dc, p[0], p[1], p[2], p[3]);
    // The larger displacement, the second on a tie.
    const int dx1 = p[4] - p[0], dx2 = p[6] - p[2];
    const int dy1 = p[5] - p[1], dy2 = p[7] - p[3];
    // The signed displacement is kept, as its sign is compared with the speed and acceleration
    // below.
    const int fx = std::abs(dx1) > std::abs(dx2) ? dx1 : dx2;
    const int fy = std::abs(dy1) > std::abs(dy2) ? dy1 : dy2;
    const int f = std::abs(fx) > std::abs(fy) ? fx : fy;
    // No displacement, or a speed or acceleration against its direction, leaves just the first
    // segment on the canvas.
    if (f == 0 || (f > 0 && (a < 0 || v < 0)) || (f < 0 && (a > 0 || v > 0)))
        return;
    for (int i = 1; i <= 1000; ++i) {
        // Distance after i steps, as a * i * i / 2 + v * i. With v 2, a 0 and f 100, u grows by
        // 0.02 a step, which gives 49 lines before u reaches 1 at step 50. The limit of 1000 steps
        // ends sweeps that are too slow to get there.
        const double step = static_cast<double>(i) * i * a * 0.5 + i * v;
        const double u = step / f;
        if (u >= 1)
            break;
        if (u > 0.001 && u < 0.999) {
            // u is the weight of the first segment, so a small u lies near the second. At u 0.25
            // between x 0 and x 100 the line is at 75, with color weights 63 for c1 and 191 for
            // c2.
            auto mix = [&](int k) { return static_cast<int>(std::trunc(u * p[k] + (1 - u) * p[k + 4])); };
            dc.SelectPen(skinpaint::MakePen(
                s.param2, s.size,
                BlendColors(c1, static_cast<uint16_t>(static_cast<int>(std::trunc(u * 255)) & 0xFF), c2,
                            static_cast<uint16_t>(static_cast<int>(std::trunc((1 - u) * 255)) & 0xFF))));
            DrawLine(dc, mix(0), mix(1), mix(2), mix(3));
        }
    }
    // Drawn last, so the second segment lies on top of the sweep.
    dc.SelectPen(skinpaint::MakePen(s.param2, s.size, c2));
    DrawLine(dc, p[4], p[5], p[6], p[7]);
}

void FillPolygon(ui::ICanvas& dc, const std::vector<Point>& pts, uint32_t color)
{
    // Without a pen the polygon gets no border and shows the brush colour alone.
    dc.SelectPen(ui::Pen::Null());
    dc.SelectBrush(ui::Brush::Solid(color));
    dc.Polygon(pts);
}

void DrawStroke(const CSkinShape& s, ui::ICanvas& dc, size_t count)
{
    dc.SelectPen(skinpaint::MakePen(s.param2, s.size, static_cast<uint32_t>(s.color1)));
    // The line is not closed here: a closed outline needs a last point equal to the first, which
    // is what the fifth point of Q and the fourth of TR leave room for.
    dc.Polyline(PointsOf(s, count));
}

// Points needed per type before a record can be drawn.
size_t PointsNeeded(int type)
{
    // Counts single values, two to a point, so the five points of Q need 10. The drawing routines
    // index the array on the strength of this check.
    switch (type) {
    case kShapeQ: return 10;
    case kShapeQS: case kShapeQG: case kShapeLA: case kShapeTR: return 8;
    case kShapeTRS: case kShapeTRG: return 6;
    case kShapeL: return 4;
    case kShapePL: case kShapePS: case kShapePG: return 2;
    default: return 4;
    }
}

} // namespace

// A factor from 0 up to 1 runs from white to the colour itself; a negative one runs from near
// black to the colour as it goes to -1. A channel of 128 becomes 223 at 0.25 and 32 at -0.25.
uint32_t ShadeColor(uint32_t color, double factor)
{
    double t = std::fabs(factor);
    // Only the fraction counts above 1, so 1.25 acts as 0.25, while exactly 1 keeps the colour.
    if (t > 1)
        t -= std::trunc(t);
    const bool lighten = factor >= 0;   // -0.0 counts as zero
    auto shade = [&](uint32_t v) -> uint32_t {
        // A channel of 0 stays 0 even when lightening: 0x000080 at factor 0 becomes 0x0000FF, not
        // white.
        if (v == 0)
            return 0;
        const double r = lighten ? (1 - t) * 255 + t * v : v * t;
        return static_cast<uint32_t>(r) & 0xFF;
    };
    return Rgb(shade(Channel(color, 0)), shade(Channel(color, 8)), shade(Channel(color, 16)));
}

uint32_t BlendColors(uint32_t color1, uint16_t weight1, uint32_t color2, uint16_t weight2)
{
    // Halving both keeps the ratio nearly the same, 300:100 becoming 150:50, but a small weight
    // can vanish: 512:1 ends as 128:0. Long gradients therefore have runs of equal colours, which
    // the ring routines join into bands.
    while (weight1 >= 256 || weight2 >= 256) {
        weight1 >>= 1;
        weight2 >>= 1;
    }
    const uint32_t s = weight1 + weight2;
    // Two zero weights give white instead of a division by zero.
    if (s == 0)
        return 0xFFFFFF;
    auto mix = [&](int shift) { return (Channel(color1, shift) * weight1 + Channel(color2, shift) * weight2) / s; };
    return Rgb(mix(0), mix(8), mix(16));
}

void SetSkinBitmapResourceProvider(SkinBitmapResourceProvider provider)
{
    ResourceProvider() = std::move(provider);
}

int DrawSkinShape(const CSkinShape* rec, ui::ICanvas* dc)
{
    // The result is 0 whether or not something was drawn, so callers cannot tell a refused record
    // from a drawn one.
    if (rec == nullptr || dc == nullptr || rec->type < 1 || rec->type > 36)
        return 0;
    if (rec->points.size() < PointsNeeded(rec->type))
        return 0;
    const CSkinShape& s = *rec;
    // Has to stand before the first change to the canvas, as it saves the state it finds and
    // restores it on leaving the function.
    skinpaint::DcGuard guard(*dc);
    const uint32_t c1 = static_cast<uint32_t>(s.color1);
    switch (s.type) {
    case kShapeB3: DrawBevel(s, *dc, true); break;
    case kShapeBB: DrawBevel(s, *dc, false); break;
    case kShapeBG: DrawShadedBevel(s, *dc); break;
    case kShapeBR: DrawLamp(s, *dc); break;
    case kShapeRL: DrawOutline(s, *dc); break;
    case kShapeRS: DrawBorderedRect(s, *dc); break;
    case kShapeRG: {
        const Box x = BoxOf(s);
        skinpaint::GradientRect(*dc, x.l, x.t, x.r, x.b, s.param2, c1, static_cast<uint32_t>(s.color2),
                                static_cast<uint32_t>(s.param1), s.flag1 != 0);
        break;
    }
    case kShapeRPH: case kShapeRPF: case kShapeRPR: {
        const Box x = BoxOf(s);
        // The flags, not the type, choose the source: flag2 a hatch, else flag1 bitmap resources
        // by number, else the pictures of the image list. For a hatch, param1 holds the pen style
        // in its low half and the hatch style in its high half, so 0x00030001 means pen 1 and
        // hatch 3.
        if (s.flag2 != 0) {
            skinpaint::HatchRect(*dc, x.l, x.t, x.r, x.b, s.param1 & 0xFFFF,
                                 static_cast<int>(static_cast<uint32_t>(s.param1) >> 16), c1,
                                 static_cast<uint32_t>(s.color2), s.flag1 != 0);
        } else if (s.flag1 != 0) {
            // Number 0 stands for no bitmap and is not looked up.
            const ui::IPicture* image = (s.color1 & 0xFFFF) != 0 ? skinpaint::ResourceBitmap(s.color1 & 0xFFFF) : nullptr;
            const ui::IPicture* mask = s.color2 != 0 ? skinpaint::ResourceBitmap(s.color2) : nullptr;
            skinpaint::PictureRect(*dc, x.l, x.t, x.r, x.b, image, mask, s.param1, true);
        } else {
            skinpaint::PictureRect(*dc, x.l, x.t, x.r, x.b, s.image1 ? s.image1->Image() : nullptr,
                                   s.image2 ? s.image2->Image() : nullptr, s.param1, false);
        }
        break;
    }
    case kShapeQ: DrawStroke(s, *dc, 5); break;
    case kShapeQS: FillPolygon(*dc, PointsOf(s, 4), c1); break;
    case kShapeQG: {
        const auto p = PointsOf(s, 4);
        const uint32_t c[4] = {c1, static_cast<uint32_t>(s.color2), static_cast<uint32_t>(s.param1),
                               static_cast<uint32_t>(s.param2)};
        // The four-sided area is split along the diagonal from point 0 to point 2; both triangles
        // use the same colours there, so the seam does not show.
        dc->GradientFillTriangle(p[0], c[0], p[1], c[1], p[2], c[2]);
        dc->GradientFillTriangle(p[0], c[0], p[2], c[2], p[3], c[3]);
        break;
    }
    case kShapeR: DrawEllipseOutline(s, *dc); break;
    case kShapeR2:
        TwoToneRing(*dc, BoxOf(s), c1, static_cast<uint32_t>(s.color2), s.size, s.flag1 != 0, s.flag2 == 1);
        break;
    case kShapeC: FilledCircle(*dc, BoxOf(s), c1); break;
    case kShapeL:
        dc->SelectPen(skinpaint::MakePen(s.param2, s.size, c1));
        DrawLine(*dc, s.points[0], s.points[1], s.points[2], s.points[3]);
        break;
    case kShapeLA: DrawTrail(s, *dc); break;
    case kShapeTR: DrawStroke(s, *dc, 4); break;
    case kShapeTRS: FillPolygon(*dc, PointsOf(s, 3), c1); break;
    case kShapeTRG: {
        const auto p = PointsOf(s, 3);
        dc->GradientFillTriangle(p[0], c1, p[1], static_cast<uint32_t>(s.color2), p[2],
                                 static_cast<uint32_t>(s.param1));
        break;
    }
    // ref is the number of points to draw. A negative one becomes 0 before the cast, which would
    // otherwise turn it into a huge count.
    case kShapePL: DrawStroke(s, *dc, static_cast<size_t>(std::max(s.ref, 0))); break;
    case kShapePS: case kShapePG: FillPolygon(*dc, PointsOf(s, static_cast<size_t>(std::max(s.ref, 0))), c1); break;
    default:
        if (IsTextShapeType(s.type))
            skinpaint::DrawTextShape(s, *dc);
        break;
    }
    return 0;
}

// ---------------------------------------------------------------- shared internals

namespace skinpaint {

// Keeps a reference to the canvas and copies of its state, so the canvas must outlive the guard.
DcGuard::DcGuard(ui::ICanvas& dc)
    : dc_(dc), pen_(dc.CurrentPen()), brush_(dc.CurrentBrush()), font_(dc.CurrentFont()), text_(dc.TextColor()),
      bk_(dc.BkColor()), mode_(dc.GetBkMode()), fillMark_(g_fillCount)
{
}

DcGuard::~DcGuard()
{
    dc_.SelectPen(pen_);
    dc_.SelectBrush(brush_);
    dc_.SelectFont(font_);
    dc_.SetTextColor(text_);
    dc_.SetBkMode(mode_);
    // The background colour set by HatchRect is put back, as that routine does not count as a
    // fill.
    if (g_fillCount == fillMark_)
        dc_.SetBkColor(bk_);
}

void Fill(ui::ICanvas& dc, int l, int t, int r, int b, uint32_t c)
{
    // The count and the background colour change even when the rectangle is empty and nothing is
    // painted.
    ++g_fillCount;
    dc.SetBkColor(c);
    if (r > l && b > t)
        dc.FillSolidRect(Rect{l, t, r, b}, c);
}

ui::Pen MakePen(int style, int width, uint32_t color)
{
    ui::Pen pen;
    pen.style = style >= 0 && style <= 6 ? static_cast<ui::PenStyle>(style) : ui::PenStyle::Solid;
    pen.width = std::clamp(width, 1, kMaxPenWidth);
    pen.color = color;
    return pen;
}

const ui::IPicture* ResourceBitmap(int number)
{
    const auto& provider = ResourceProvider();
    // Calling an empty std::function would throw, so with no provider registered the answer is
    // null.
    return provider ? provider(number) : nullptr;
}

void GradientRect(ui::ICanvas& dc, int l, int t, int r, int b, int mode, uint32_t c1, uint32_t c2, uint32_t c3,
                  bool mirror)
{
    const int mx = (l + r) / 2, my = (t + b) / 2;
    // Bands of equal width from lo to hi, the colour running from each stop to
    // the next; a band of no width is not drawn.
    auto bands = [&](bool across, int lo, int hi, std::initializer_list<uint32_t> stops) {
        const int n = static_cast<int>(stops.size()) - 1;
        const uint32_t* c = stops.begin();
        for (int k = 0; k < n; ++k) {
            // Each band starts where the one before ends, so rounding leaves no gap: 0 to 10 in
            // four bands is cut at 2, 5 and 7.
            const int from = (lo * (n - k) + hi * k) / n, to = (lo * (n - k - 1) + hi * (k + 1)) / n;
            if (to <= from)
                continue;
            if (across)
                dc.GradientFillH(Rect{from, t, to, b}, c[k], c[k + 1]);
            else
                dc.GradientFillV(Rect{l, from, r, to}, c[k], c[k + 1]);
        }
    };
    const Point tl{l, t}, tr{r, t}, bl{l, b}, br{r, b}, mid{mx, my};
    // Modes 1 and 4 run from top to bottom, 2 and 3 from left to right. In these four, mirror
    // brings in c3: as a last stop in 1 and 2, and as the middle stop in 3 and 4.
    switch (mode) {
    case 1:
        if (mirror)
            bands(false, t, b, {c1, c2, c3});
        else
            bands(false, t, b, {c1, c2});
        break;
    case 2:
        if (mirror)
            bands(true, l, r, {c1, c2, c3});
        else
            bands(true, l, r, {c1, c2});
        break;
    case 3:
        if (mirror)
            bands(true, l, r, {c1, c2, c3, c2, c1});
        else
            bands(true, l, r, {c1, c2, c1});
        break;
    case 4:
        if (mirror)
            bands(false, t, b, {c1, c2, c3, c2, c1});
        else
            bands(false, t, b, {c1, c2, c1});
        break;
    // Diagonal modes: c2 along the diagonal, c1 in the first corner and, in the
    // far corner, c1 again (5, 6) or c3 (7, 8).
    case 5:
    case 7: {
        const uint32_t far = mode == 7 ? c3 : c1;
        dc.GradientFillTriangle(tl, c1, tr, c2, bl, c2);
        dc.GradientFillTriangle(tr, c2, br, far, bl, c2);
        break;
    }
    case 6:
    case 8: {
        const uint32_t far = mode == 8 ? c3 : c1;
        dc.GradientFillTriangle(tl, c2, tr, c1, br, c2);
        dc.GradientFillTriangle(tl, c2, br, c2, bl, far);
        break;
    }
    case 9: {
        // From every side in to the centre.
        const Point corners[] = {tl, tr, br, bl, tl};
        for (int k = 0; k < 4; ++k)
            dc.GradientFillTriangle(corners[k], c1, corners[k + 1], c1, mid, c2);
        break;
    }
    default:
        // An unknown mode becomes a plain fill in c1 and so also leaves c1 as the background
        // colour.
        Fill(dc, l, t, r, b, c1);
        break;
    }
}

void HatchRect(ui::ICanvas& dc, int l, int t, int r, int b, int penStyle, int hatchStyle, uint32_t color,
               uint32_t background, bool opaque)
{
    dc.SelectPen(MakePen(penStyle, 1, color));
    // The platform has six hatches; any other number gives no brush at all.
    dc.SelectBrush(hatchStyle >= 0 && hatchStyle <= 5
                       ? ui::Brush::Hatched(static_cast<ui::HatchStyle>(hatchStyle), color)
                       : ui::Brush::Null());
    // The background shows between the hatch lines only in opaque mode.
    dc.SetBkColor(background);
    dc.SetBkMode(opaque ? ui::BkMode::Opaque : ui::BkMode::Transparent);
    dc.Rectangle(Rect{l, t, r, b});
}

namespace {

// Copies src (w x h from its top left) to x, y: the mask ANDed first, then the
// picture ORed, or the picture alone.
void Blit(ui::ICanvas& dc, int x, int y, int w, int h, const ui::IPicture& image, const ui::IPicture* mask)
{
    if (mask != nullptr) {
        // The order matters: the AND clears the canvas where the mask is black and keeps it where
        // white, then the OR lays the picture into the cleared part. The other way round, the mask
        // would cut into the picture as well.
        dc.BitBlt(x, y, w, h, *mask, 0, 0, ui::RasterOp::SrcAnd);
        dc.BitBlt(x, y, w, h, image, 0, 0, ui::RasterOp::SrcPaint);
    } else {
        dc.BitBlt(x, y, w, h, image, 0, 0, ui::RasterOp::SrcCopy);
    }
}

void Stretch(ui::ICanvas& dc, const Rect& dst, const ui::IPicture& image, const ui::IPicture* mask)
{
    const Rect whole{0, 0, image.Width(), image.Height()};
    // At equal size the pixels are copied one to one, without scaling; the mask is then read from
    // its top left at the picture's size.
    if (dst.Width() == image.Width() && dst.Height() == image.Height()) {
        Blit(dc, dst.left, dst.top, dst.Width(), dst.Height(), image, mask);
        return;
    }
    if (mask != nullptr) {
        // The mask is scaled from its own size, which may differ from the picture's.
        dc.StretchBlt(dst, *mask, Rect{0, 0, mask->Width(), mask->Height()}, ui::RasterOp::SrcAnd);
        dc.StretchBlt(dst, image, whole, ui::RasterOp::SrcPaint);
    } else {
        dc.StretchBlt(dst, image, whole, ui::RasterOp::SrcCopy);
    }
}

// The picture repeated over w x h, on a scratch canvas of dc's kind.
std::unique_ptr<ui::IMemoryCanvas> Tiled(const ui::ICanvas& dc, const ui::IPicture& src, int w, int h)
{
    std::unique_ptr<ui::IMemoryCanvas> mem = dc.NewCanvas(w, h, 0);
    // Picture and mask are both tiled through this on canvases of equal size.
    mem->FillRect(Rect{0, 0, w, h}, ui::Brush::Pattern(src));
    return mem;
}

} // namespace

void PictureRect(ui::ICanvas& dc, int l, int t, int r, int b, const ui::IPicture* image, const ui::IPicture* mask,
                 int mode, bool resourceModes)
{
    // Without a picture nothing is drawn, even if there is a mask; without a usable mask the
    // picture is simply copied.
    if (image == nullptr || image->IsNull())
        return;
    if (mask != nullptr && mask->IsNull())
        mask = nullptr;
    const int W = r - l + 1, H = b - t + 1;
    if (W <= 0 || H <= 0)
        return;
    enum { kNone, kNatural, kStretched, kTiled, kFitted } how = kNone;
    // The same number can mean different things: 4 stretches a resource but fits a listed picture,
    // and 2 stretches a listed picture but draws nothing for a resource.
    if (resourceModes)
        how = mode == 1 ? kNatural : mode == 3 ? kTiled : mode == 4 ? kStretched : kNone;
    else
        how = mode == 1 ? kNatural : mode == 2 ? kStretched : mode == 3 ? kTiled : mode == 4 ? kFitted : kNone;
    const int iw = image->Width(), ih = image->Height();
    switch (how) {
    case kNatural:
        // The picture is neither scaled nor centred: it starts at the top left and is cut off
        // where the rectangle ends.
        Blit(dc, l, t, std::min(W, iw), std::min(H, ih), *image, mask);
        break;
    case kStretched:
        Stretch(dc, Rect{l, t, l + W, t + H}, *image, mask);
        break;
    case kFitted: {
        if (iw == 0 || ih == 0)
            break;
        // The smaller scale wins: a 40 x 20 picture in 100 x 100 has sx 2.5 and sy 5, so cut is
        // (100 - 50) / 2 = 25 and the picture lands as 100 x 50 in the middle.
        const double sx = static_cast<double>(W) / iw, sy = static_cast<double>(H) / ih;
        Rect dst{l, t, l + W, t + H};
        if (sx < sy) {
            const int cut = (H - static_cast<int>(std::trunc(sx * ih))) / 2;
            dst.top += cut;
            dst.bottom -= cut;
        } else if (sx > sy) {
            const int cut = (W - static_cast<int>(std::trunc(sy * iw))) / 2;
            dst.left += cut;
            dst.right -= cut;
        }
        if (!dst.IsEmpty())
            Stretch(dc, dst, *image, mask);
        break;
    }
    case kTiled:
        if (mask == nullptr) {
            dc.SelectPen(ui::Pen::Null());
            dc.SelectBrush(ui::Brush::Pattern(*image));
            dc.Rectangle(Rect{l, t, r, b});
        } else if (static_cast<long long>(W) * H <= kMaxScratchPixels) {
            // The AND and OR copies need the whole tiled mask and picture, so both are first built
            // off screen. Areas above the limit draw nothing; 4096 x 4096 is just allowed.
            const auto m = Tiled(dc, *mask, W, H);
            const auto p = Tiled(dc, *image, W, H);
            Blit(dc, l, t, W, H, p->Picture(), &m->Picture());
        }
        break;
    case kNone:
        break;
    }
}

} // namespace skinpaint

} // namespace ovram
