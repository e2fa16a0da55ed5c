// Feeds arbitrary statements to the shape parser, then maps and draws what
// parses into a small image, so that bad operands can neither crash the parser
// nor make the renderer read outside its points or allocate without bound.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/SkinLayout.h"
#include "core/SkinRender.h"
#include "core/SkinShape.h"
#include "platform/DeviceContext.h"

using namespace ovram;

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions()
{
    return "leak:libQt6\nleak:libfontconfig\nleak:libfreetype\nleak:libglib\nleak:libgobject\nleak:libdbus\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Text and pictures are drawn through the platform layer: no display here.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string statement(reinterpret_cast<const char*>(data), size);
    CSkinShape shape;
    if (ParseSkinShape(statement.c_str(), &shape) != 0)
        return 0;
    static SkinFontTable fonts = [] {
        SkinFontTable t(1);
        t[0].faceName[0] = 'S';
        t[0].height = 12;
        return t;
    }();
    ResolveSkinShapeRefs(&shape, {}, fonts);
    // Mapping must take any code the parser can store, however far off screen.
    const CSkinShape far = MapSkinShape(shape, SkinArea{-5, 7, 2000, 900}, 37.5f, 0.25f, 1000);
    (void)far;
    // Its first four values as a child rectangle: mapped, then a skin fitted into it.
    if (shape.points.size() >= 4) {
        const SkinRect r{shape.points[0], shape.points[1], shape.points[2], shape.points[3]};
        const SkinArea child = MapSkinRect(r, SkinArea{0, 0, 1023, 767}, 40.0f, 40.0f, shape.size);
        for (int32_t fit = 0; fit <= 5; ++fit)
            (void)FitSkinArea(fit, (shape.color1 & 0xFFFF) + 1, (shape.color2 & 0xFFFF) + 1, child, fit == 5);
    }
    // Only modest pictures: a huge coordinate draws a huge (slow) figure, which
    // is the statement's own doing, not a fault.
    for (int32_t& p : shape.points)
        p = static_cast<int32_t>(static_cast<uint32_t>(p) & 0x8000F07Fu);
    shape.size &= 0x8000F00F;
    static ui::MemoryDC dc(64, 48);
    const CSkinShape mapped = MapSkinShape(shape, SkinArea{0, 0, 63, 47}, 0.5f, 0.5f, 2);
    DrawSkinShape(&mapped, &dc);
    return 0;
}
