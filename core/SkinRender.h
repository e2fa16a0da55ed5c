#pragma once
// Draws one parsed skin statement on a device context, and the colour
// arithmetic the skins (and the list drawing of the window bases) share.
//
// By the time a record is drawn every coordinate is a device pixel: the rack
// view maps skin coordinates first (core/SkinLayout.h), other callers build
// records in device pixels.

#include <cstdint>
#include <functional>

#include "core/SkinShape.h"
#include "gfx/Canvas.h"

namespace ovram {

// Draws the record; nothing when either is null, the record has no points or
// its type is not 1..36. The context's pen, brush, font, text colour and
// background mode are restored; solid fills leave the background colour set.
int DrawSkinShape(const CSkinShape* rec, ui::ICanvas* dc);

// Lightens (factor >= 0) or darkens (factor < 0) a 0x00BBGGRR colour. Only the
// fractional part of factors beyond +-1 counts; channels that are 0 stay 0.
uint32_t ShadeColor(uint32_t color, double factor);

// Weighted mean of two colours; weights of 256 or more are halved together
// until both fit in a byte; two zero weights give white.
uint32_t BlendColors(uint32_t color1, uint16_t weight1, uint32_t color2, uint16_t weight2);

// Where "RPR"/"TPR" statements find the program's bitmap resources by number.
// Without a provider (or for an unknown number) they draw nothing.
using SkinBitmapResourceProvider = std::function<const ui::IPicture*(int resourceNumber)>;
void SetSkinBitmapResourceProvider(SkinBitmapResourceProvider provider);

} // namespace ovram
