#pragma once
// A geographic map: the root map (id 0) covering the whole area, or one of up
// to 100 further maps inside it, each with a background picture.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ovram {

class CMapRecord {
public:
    static constexpr int kDefaultImageWidth = 720;
    static constexpr int kDefaultImageHeight = 360;

    CMapRecord() = default;
    CMapRecord(uint32_t id, const char* name, float west, float east, float north, float south);

    void SetId(uint32_t value) { id = value; }
    int SetName(const char* text);
    int SetImageFile(const char* text);
    void SetExtent(float w, float e, float n, float s);
    void OrderExtent();
    void LoadImage();
    void ReleaseImage();

    uint32_t id = 0;
    char name[64] = {};
    char imageFile[128] = {};
    float west = 0, east = 0, north = 0, south = 0;
    // The picture rendered for the screen; owned by whoever loaded it.
    std::shared_ptr<void> image;
    int imageWidth = kDefaultImageWidth;
    int imageHeight = kDefaultImageHeight;
};

// Keeps a map inside the root map and at least 0.1 degrees wide and high:
// each bound is clamped into the root's extent, then a map too narrow or too
// low grows away from the root's edge it touches.
void FitMapInside(CMapRecord& map, const CMapRecord& root);

// Loads a map picture for the screen: the picture and its size in pixels, or
// false. The window layer installs it; without one no picture is loaded.
using MapImageLoader =
    std::function<bool(const std::string& path, std::shared_ptr<void>& image, int& width, int& height)>;
void SetMapImageLoader(MapImageLoader loader);

} // namespace ovram
