#pragma once
// The picture of one entity model in one alarm state: a size, a fit mode, the
// numbered components drawn in order, the fixed components the rack view draws
// only in particular states, and the rectangles the model's children go into.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/SkinShape.h"

namespace ovram {

enum SkinFit : int32_t { kFitN = 0, kFitX = 1, kFitY = 2, kFitA = 3, kFitB = 4 };

// Component numbers of the fixed components.
enum SkinFixedComponent : uint8_t {
    kComponentMiss = 192,
    kComponentWrong = 193,
    kComponentDisable = 194,
    kComponentPlan = 195,
    kComponentActive = 196,
    kComponentStandby = 197,
    kComponentVtp = 198,
    kComponentVcm = 199,
    kComponentTag = 200,
    kComponentUtg = 201,
    kComponentAlarm0 = 202,   // 202 + alarm bit 0..31
};
constexpr int kMaxSkinShapes = 192;
constexpr int kSkinFixedCount = 42;

// A child rectangle, each side a coordinate code.
struct SkinRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class CEntitySkin {
public:
    explicit CEntitySkin(int32_t fit = kFitA, int32_t width = 0, int32_t height = 0);

    int32_t fit = kFitA;
    int32_t width = 0;
    int32_t height = 0;

    uint8_t GetShapeCount() const { return static_cast<uint8_t>(shapes_.size()); }
    uint8_t GetRectCount() const { return static_cast<uint8_t>(rects_.size()); }

    // Above 192 gives 192; growing adds empty components, shrinking drops the last.
    void SetShapeCount(uint8_t count);
    // 0..count-1 numbered, 192..233 fixed; null otherwise.
    CSkinShape* GetShape(uint8_t number);
    const CSkinShape* GetShape(uint8_t number) const;
    // Moves the shape in (the source becomes empty); a number without a slot
    // releases the shape instead.
    void SetShape(uint8_t number, CSkinShape* shape);
    // Parses and resolves a statement into component number; a statement that
    // fails to parse leaves the component empty.
    void ParseShape(uint8_t number, const char* statement, std::span<const std::unique_ptr<CSkinImage>> images,
                    std::span<SkinFontRecord> fonts);

    void SetRectCount(uint8_t count);
    const SkinRect* GetRect(uint8_t number) const;
    void SetRect(uint8_t number, const SkinRect* rect);
    // "left,right,top,bottom" as coordinates (note the order), split at tab and ",".
    void ParseRect(uint8_t number, const char* text);

private:
    std::vector<CSkinShape> shapes_;
    std::vector<SkinRect> rects_;
    std::array<CSkinShape, kSkinFixedCount> fixed_;
};

} // namespace ovram
