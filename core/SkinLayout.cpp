/*
 * Fits skins into screen areas and turns their coordinates into device pixels. DrawSkinComponents
 * fits the skin, takes the two scales from the fitted area and hands the numbered components to
 * DrawSkinComponent, which maps a copy and passes it to the shape renderer. The stored skin keeps
 * its own coordinates, so it can be drawn again at another size. Child rectangles go through the
 * same MapSkinCoord and line up with the components when given the same area and scales.
 */
#include "core/SkinLayout.h"

#include <algorithm>
#include <cmath>

#include "core/SkinRender.h"

namespace ovram {

namespace {

// Positions far outside any screen still have to be representable.
int32_t ClampToInt(double v)
{
    // The clamp must come before the cast: converting a double outside the int range is undefined.
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

} // namespace

SkinArea FitSkinArea(int32_t fit, int32_t w, int32_t h, const SkinArea& t, bool roughFit)
{
    if (w <= 0 || h <= 0)
        return SkinArea{};
    // Sizes in 64 bits and results clamped: a child rectangle mapped from odd
    // skin coordinates may lie far outside any window.
    const int64_t W = int64_t{t.right} - t.left + 1, H = int64_t{t.bottom} - t.top + 1;
    // Both edges count, hence the -1: left 10 with an extent of 20 ends at 29.
    const auto at = [](int64_t base, double extent) { return ClampToInt(static_cast<double>(base) + extent - 1); };
    if (fit < kFitN || fit > kFitB || (roughFit && fit != kFitB))
        fit = kFitA;
    switch (fit) {
    case kFitN:
        return SkinArea{t.left, t.top, at(t.left, w), at(t.top, h)};
    // Full width, height in proportion: a 50 x 20 skin in an area 100 wide becomes 40 high and may
    // pass the target's bottom edge.
    case kFitX:
        return SkinArea{t.left, t.top, t.right, at(t.top, std::trunc(static_cast<float>(W) / w * h))};
    case kFitY:
        return SkinArea{t.left, t.top, at(t.left, std::trunc(static_cast<float>(H) / h * w)), t.bottom};
    case kFitB:
        return t;
    default: {
        // The smaller scale wins and the other axis is centred. A 100 x 50 skin in 200 x 200 has
        // fx 2 and fy 4, so cut is (200 - 100) / 2 = 50 at top and bottom.
        const float fx = static_cast<float>(W) / w, fy = static_cast<float>(H) / h;
        SkinArea r = t;
        if (fx > fy) {
            const int64_t cut = (W - static_cast<int64_t>(std::trunc(w * fy))) / 2;
            r.left = ClampToInt(static_cast<double>(r.left + cut));
            r.right = ClampToInt(static_cast<double>(r.right - cut));
        } else if (fx < fy) {
            const int64_t cut = (H - static_cast<int64_t>(std::trunc(h * fx))) / 2;
            r.top = ClampToInt(static_cast<double>(r.top + cut));
            r.bottom = ClampToInt(static_cast<double>(r.bottom - cut));
        }
        return r;
    }
    }
}

int32_t MapSkinCoord(int32_t code, const SkinArea& d, float s, int32_t step, int axis)
{
    // Anchored codes are worked out from the area's edges, so the scale s does not apply to them.
    if (IsAnchoredCoord(code))
        return EvalAnchoredCoord(d.left, d.top, d.right, d.bottom, code, step, axis);
    // A plain code: skin pixels. The language writes a negative plain number
    // as its magnitude with bit 11; that reads as the negative position.
    const int32_t v = code < 0x1000 ? EvalAnchoredCoord(0, 0, 0, 0, code, 0, axis) : code;
    const int32_t origin = axis == 1 ? d.top : d.left;
    // Truncation is towards zero: with origin 10 and s 1.5, v 5 gives 17 and v -5 gives 3.
    return ClampToInt(origin + std::trunc(static_cast<double>(s) * static_cast<float>(v)));
}

namespace {

int32_t EvalHalf(int32_t half16, const SkinArea& d, int32_t step, int axis)
{
    // The low half arrives with the other half still above it; the mask removes that, and any sign
    // bits.
    const int32_t code = static_cast<int32_t>(static_cast<uint32_t>(half16) & 0xFFFF);
    return EvalAnchoredCoord(d.left, d.top, d.right, d.bottom, code, step, axis);
}

int32_t EvalPacked(int32_t packed, const SkinArea& d, int32_t step)
{
    const int32_t x = EvalHalf(packed, d, step, 0);
    const int32_t y = EvalHalf(static_cast<int32_t>(static_cast<uint32_t>(packed) >> 16), d, step, 1);
    // x is masked so that a negative x cannot spill ones into the half that holds y.
    return static_cast<int32_t>((static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16));
}

bool HasSizeOperand(int type)
{
    switch (type) {
    case kShapeB3: case kShapeBG: case kShapeBB: case kShapeRL: case kShapeRS: case kShapeQ: case kShapeR:
    case kShapeR2: case kShapeL: case kShapeLA: case kShapeTR: case kShapePL:
        return true;
    default:
        return false;
    }
}

// How many x, y pairs of the point array the rack view maps for a type.
size_t MappedPairs(const CSkinShape& s)
{
    // These counts go with PointsNeeded in the renderer, which counts single values, so a type
    // changed here has to be changed there too.
    switch (s.type) {
    case kShapeQ: return 5;
    case kShapeQS: case kShapeQG: case kShapeLA: case kShapeTR: return 4;
    case kShapeTRS: case kShapeTRG: return 3;
    case kShapeL: return 2;
    case kShapePL: case kShapePS: case kShapePG: return s.points.size() / 2;
    default: return 2;   // a bounding rectangle: left, top and right, bottom
    }
}

} // namespace

CSkinShape MapSkinShape(const CSkinShape& shape, const SkinArea& d, float sx, float sy, int32_t step)
{
    CSkinShape out = shape;
    if (out.type < 1 || out.type > 36) {
        out.Reset();
        return out;
    }
    if (sx == 0 || sy == 0)
        return out;
    // The smaller count keeps a record with too few points from being read past its end.
    const size_t pairs = std::min(MappedPairs(out), out.points.size() / 2);
    for (size_t i = 0; i < pairs; ++i) {
        out.points[2 * i] = MapSkinCoord(out.points[2 * i], d, sx, step, 0);
        out.points[2 * i + 1] = MapSkinCoord(out.points[2 * i + 1], d, sy, step, 1);
    }
    // The size is evaluated along the x axis for every listed type and not multiplied by a scale.
    if (HasSizeOperand(out.type))
        out.size = EvalAnchoredCoord(d.left, d.top, d.right, d.bottom, out.size, step, 0);
    // Text types keep their packed x, y offsets in different fields, so each group converts just
    // its own.
    switch (out.type) {
    case kShapeTS:
        out.param1 = EvalPacked(out.param1, d, step);
        break;
    case kShapeTM: case kShapeTN: case kShapeTT:
        out.param2 = EvalPacked(out.param2, d, step);
        break;
    case kShapeTL: case kShapeTA: case kShapeTE:
        out.param1 = EvalPacked(out.param1, d, step);
        out.param2 = EvalPacked(out.param2, d, step);
        break;
    default:
        break;
    }
    return out;
}

SkinArea MapSkinRect(const SkinRect& r, const SkinArea& d, float sx, float sy, int32_t step)
{
    return SkinArea{MapSkinCoord(r.left, d, sx, step, 0), MapSkinCoord(r.top, d, sy, step, 1),
                    MapSkinCoord(r.right, d, sx, step, 0), MapSkinCoord(r.bottom, d, sy, step, 1)};
}

void DrawSkinComponent(const CEntitySkin& skin, uint8_t number, ui::ICanvas& dc, const SkinArea& drawn,
                       float sx, float sy, int32_t step)
{
    const CSkinShape* shape = skin.GetShape(number);
    if (shape == nullptr || shape->type == kShapeEmpty)
        return;
    const CSkinShape mapped = MapSkinShape(*shape, drawn, sx, sy, step);
    DrawSkinShape(&mapped, &dc);
}

SkinArea DrawSkinComponents(const CEntitySkin& skin, ui::ICanvas& dc, const SkinArea& target, int32_t step,
                            bool roughFit, float* sxOut, float* syOut)
{
    const SkinArea drawn = FitSkinArea(skin.fit, skin.width, skin.height, target, roughFit);
    // This also catches a skin without a positive size, so the divisions below have a positive
    // divisor. An area one pixel wide or high counts as empty too.
    if (drawn.IsEmpty())
        return SkinArea{};
    const float sx = static_cast<float>(drawn.Width()) / static_cast<float>(skin.width);
    const float sy = static_cast<float>(drawn.Height()) / static_cast<float>(skin.height);
    if (sx == 0 || sy == 0)
        return SkinArea{};
    // The scales are written only when drawing goes ahead; after an empty result the caller's
    // values are unchanged.
    if (sxOut != nullptr)
        *sxOut = sx;
    if (syOut != nullptr)
        *syOut = sy;
    // Order matters: a later component paints over an earlier one.
    for (uint8_t i = 0; i < skin.GetShapeCount(); ++i)
        DrawSkinComponent(skin, i, dc, drawn, sx, sy, step);
    return drawn;
}

} // namespace ovram
