#pragma once
// One drawing statement of the skin language ("RL,0,0,0,0,0xFFD0D0,...") parsed
// into a fixed record, plus the coordinate codes the statements use.
//
// A statement is parsed once at load time; the record is drawn many times by
// DrawSkinShape (core/SkinRender.h). Coordinates are stored as codes: a plain
// number, a position anchored to an edge or the centre of the owner's area, or a
// position stepped by the owner's index. EvalAnchoredCoord turns a code into a
// pixel once the owner's area is known.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ovram {

class CSkinImage;

// A font of the skin file's font list, laid out as the platform's logical font
// description. outPrecision 0xFF marks a record not yet completed from its face.
struct SkinFontRecord {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 400;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0xFF;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[32] = {};
};

// Shape types; the number is the keyword's position in the language.
enum SkinShapeType : uint8_t {
    kShapeEmpty = 0,
    kShapeB3 = 1, kShapeBG, kShapeBR, kShapeBB, kShapeRL, kShapeRS, kShapeRG,
    kShapeRPH, kShapeRPF, kShapeRPR, kShapeQ, kShapeQS, kShapeQG,
    kShapeT = 14, kShapeTS, kShapeTM, kShapeTN, kShapeTT, kShapeTL, kShapeTA,
    kShapeTE, kShapeTG, kShapeTPH, kShapeTPF, kShapeTPR = 25,
    kShapeR = 26, kShapeR2, kShapeC, kShapeL, kShapeLA, kShapeTR, kShapeTRS,
    kShapeTRG, kShapePL, kShapePS, kShapePG = 36,
};

inline bool IsTextShapeType(int type) { return type >= kShapeT && type <= kShapeTPR; }

// The parsed record. Which operand lands in which field depends on the keyword.
// Text shapes keep their text in `text` (the language's `size` slot) and their
// font in `font`; picture shapes keep their images in image1/image2 next to the
// numbers in color1/color2. "LA" keeps its acceleration and speed as reals.
class CSkinShape {
public:
    CSkinShape() = default;
    CSkinShape(const CSkinShape&) = default;             // the rack view maps copies
    CSkinShape& operator=(const CSkinShape&) = default;
    // Moving leaves the source empty (type 0), as moving a record into its owner does.
    CSkinShape(CSkinShape&& other) noexcept;
    CSkinShape& operator=(CSkinShape&& other) noexcept;
    // Back to an empty record (type 0), releasing points and text.
    void Reset();

    uint8_t type = kShapeEmpty;
    std::vector<int32_t> points;  // left, top, right, bottom; or x, y pairs
    int32_t color1 = 0;
    int32_t color2 = 0;
    int32_t flag1 = 0;
    int32_t flag2 = 0;
    int32_t flag3 = 0;
    int32_t size = 0;             // coordinate code: line width or ring count
    std::string text;             // text shapes: the (upper-case) text
    int32_t ref = 0;              // font number while parsing; point count of polylines
    SkinFontRecord* font = nullptr;     // text shapes, after ResolveSkinShapeRefs
    const CSkinImage* image1 = nullptr; // "RPF"/"TPF" picture, after resolution
    const CSkinImage* image2 = nullptr; // "RPF"/"TPF" mask, after resolution
    int32_t param1 = 0;
    int32_t param2 = 0;
    float param1Real = 0.0f;      // "LA": acceleration
    float refReal = 0.0f;         // "LA": speed
};

// Tables the statements refer to by number (1-based in the file, 0-based here).
using SkinImageTable = std::vector<std::unique_ptr<CSkinImage>>;
using SkinFontTable = std::vector<SkinFontRecord>;

// Fills rec from an all-zero start. 0, or -1 with rec empty when the statement is
// null or shorter than 2 characters, has no or an unknown keyword, a text shape
// has no text, or a polyline/polygon has a point count below 1.
[[nodiscard]] int ParseSkinShape(const char* statement, CSkinShape* rec);

// Turns image and font numbers into references. Out-of-range numbers, and fonts
// without a face name, become null. Returns rec.
CSkinShape* ResolveSkinShapeRefs(CSkinShape* rec, std::span<const std::unique_ptr<CSkinImage>> images,
                                 std::span<SkinFontRecord> fonts);

// Releases the points and text and empties the record; -1 for null.
int FreeSkinShape(CSkinShape* rec);

// Coordinate code bits.
constexpr int32_t kCoordOffsetMask = 0x7FF;
constexpr int32_t kCoordNegative = 0x800;
constexpr int32_t kCoordAnchorMask = 0xF000;
constexpr int32_t kCoordStepFactorShift = 16;
constexpr int32_t kCoordStepFactorMask = 0x1FFF;
constexpr int32_t kCoordStepFactorNegative = 1 << 29;
constexpr int32_t kCoordStepDivide = 1 << 30;
constexpr int32_t kCoordStep = INT32_MIN;   // bit 31
constexpr int32_t kCoordClassMask = static_cast<int32_t>(0x8000F000u);

enum SkinAnchor : int32_t {
    kAnchorW = 0x8000, kAnchorL = 0x9000, kAnchorR = 0xA000, kAnchorC = 0xB000,
    kAnchorH = 0xC000, kAnchorT = 0xD000, kAnchorB = 0xE000, kAnchorV = 0xF000,
};

int32_t ParseSkinCoord(const char* token, int32_t def);
int32_t ParseShapeNumber(const char* token, int32_t def);
int32_t ParseShapeFlag(const char* token, int32_t def);
float ParseShapeFloat(const char* token, float def);

// The pixel a code names inside the owner's area L, T, R, B. step is the owner's
// index (for "@S" codes); axis 0 is x, 1 is y.
int32_t EvalAnchoredCoord(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t code, int32_t step,
                          int axis);

// True when a code carries anchor or step bits (it is not a plain number).
inline bool IsAnchoredCoord(int32_t code) { return (code & kCoordClassMask) != 0; }

} // namespace ovram
