#pragma once
// Placing a skin into the area an entity gets on screen, and turning the skin
// coordinates of its components and child rectangles into device pixels.
// Areas here count both edges: an area L..R is R - L + 1 pixels wide.

#include <cstdint>

#include "core/EntitySkin.h"
#include "core/SkinShape.h"
#include "gfx/Canvas.h"

namespace ovram {

struct SkinArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;

    int64_t Width() const { return int64_t{right} - left + 1; }
    int64_t Height() const { return int64_t{bottom} - top + 1; }
    bool IsEmpty() const { return int64_t{right} - left <= 0 || int64_t{bottom} - top <= 0; }
    friend bool operator==(const SkinArea&, const SkinArea&) = default;
};

// The area a skin of w x h with the given fit mode takes inside target. Modes
// above 4 act as A; rough drawing (roughFit) treats every mode but B as A.
// Empty (right < left) when w or h is not positive.
SkinArea FitSkinArea(int32_t fit, int32_t w, int32_t h, const SkinArea& target, bool roughFit = false);

// One coordinate of a component in the drawn area: anchored and stepped codes
// through EvalAnchoredCoord, plain ones as skin pixels scaled by s.
int32_t MapSkinCoord(int32_t code, const SkinArea& drawn, float s, int32_t step, int axis);

// A copy of the component in device pixels: its points mapped, its line width
// and packed text offsets evaluated (never scaled). A type outside 1..36
// becomes empty; nothing is mapped when sx or sy is 0.
CSkinShape MapSkinShape(const CSkinShape& shape, const SkinArea& drawn, float sx, float sy, int32_t step);

// A child rectangle in device pixels.
SkinArea MapSkinRect(const SkinRect& rect, const SkinArea& drawn, float sx, float sy, int32_t step);

// Fits the skin into target and draws its numbered components in order.
// Returns the drawn area (empty when nothing was drawn); sx and sy, when
// given, receive the scale.
SkinArea DrawSkinComponents(const CEntitySkin& skin, ui::ICanvas& dc, const SkinArea& target, int32_t step,
                            bool roughFit = false, float* sx = nullptr, float* sy = nullptr);

// Draws one fixed or numbered component of a skin already fitted to drawn.
void DrawSkinComponent(const CEntitySkin& skin, uint8_t number, ui::ICanvas& dc, const SkinArea& drawn,
                       float sx, float sy, int32_t step);

} // namespace ovram
