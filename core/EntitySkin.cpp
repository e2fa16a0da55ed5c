/*
 * Stores a skin's components and child rectangles and fills them from text. Numbered components
 * sit in a resizable vector and fixed ones in an array, with GetShape mapping one number range
 * onto both. The counts must be set before parsing, since a number without a slot stores nothing.
 */
#include "core/EntitySkin.h"

#include <cstring>
#include <string>

namespace ovram {

CEntitySkin::CEntitySkin(int32_t fitMode, int32_t w, int32_t h) : fit(fitMode), width(w), height(h) {}

// Resizing can move the components, so pointers from GetShape for numbered ones must not be kept
// across this call.
void CEntitySkin::SetShapeCount(uint8_t count)
{
    const size_t n = count > kMaxSkinShapes ? kMaxSkinShapes : count;
    shapes_.resize(n);
    if (n == 0)
        shapes_.shrink_to_fit();
}

CSkinShape* CEntitySkin::GetShape(uint8_t number)
{
    if (number < shapes_.size())
        return &shapes_[number];
    // Number 207 gives fixed_[15]; numbers from the current count up to 191 fall through to null.
    if (number >= kMaxSkinShapes && number < kMaxSkinShapes + kSkinFixedCount)
        return &fixed_[number - kMaxSkinShapes];
    return nullptr;
}

const CSkinShape* CEntitySkin::GetShape(uint8_t number) const
{
    return const_cast<CEntitySkin*>(this)->GetShape(number);
}

void CEntitySkin::SetShape(uint8_t number, CSkinShape* shape)
{
    if (shape == nullptr)
        return;
    CSkinShape* slot = GetShape(number);
    if (slot == nullptr) {
        FreeSkinShape(shape);
        return;
    }
    *slot = std::move(*shape);
}

void CEntitySkin::ParseShape(uint8_t number, const char* statement,
                             std::span<const std::unique_ptr<CSkinImage>> images, std::span<SkinFontRecord> fonts)
{
    CSkinShape scratch;
    if (ParseSkinShape(statement, &scratch) == 0)
        ResolveSkinShapeRefs(&scratch, images, fonts);
    // Runs after a failed parse too, so the component's earlier content is replaced either way.
    SetShape(number, &scratch);
}

void CEntitySkin::SetRectCount(uint8_t count)
{
    rects_.resize(count);
    if (count == 0)
        rects_.shrink_to_fit();
}

const SkinRect* CEntitySkin::GetRect(uint8_t number) const
{
    return number < rects_.size() ? &rects_[number] : nullptr;
}

void CEntitySkin::SetRect(uint8_t number, const SkinRect* rect)
{
    if (number >= rects_.size())
        return;
    // A null rect resets the entry to zeros.
    rects_[number] = rect != nullptr ? *rect : SkinRect{};
}

void CEntitySkin::ParseRect(uint8_t number, const char* text)
{
    if (number >= rects_.size() || text == nullptr)
        return;
    std::string s(text, strnlen(text, 125));
    int32_t v[4] = {0, 0, 0, 0};
    size_t pos = 0;
    int piece = 0;
    while (pos < s.size() && piece < 4) {
        const size_t stop = s.find_first_of(",\t", pos);
        const size_t end = stop == std::string::npos ? s.size() : stop;
        // Empty pieces take no place: "a,,b" fills v[0] and v[1], and the rest stay 0.
        if (end > pos)
            v[piece++] = ParseSkinCoord(s.substr(pos, end - pos).c_str(), 0);
        pos = end + 1;
    }
    // SkinRect's members run left, top, right, bottom, hence the swapped middle indices.
    SkinRect r{v[0], v[2], v[1], v[3]};   // written left, right, top, bottom
    rects_[number] = r;
}

} // namespace ovram
