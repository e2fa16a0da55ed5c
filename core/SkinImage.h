#pragma once
// A picture of the skin file's image list, kept as 0x00BBGGRR pixels so the
// renderer can copy, stretch, tile and mask it onto any device context.
// Statements keep plain pointers to these; the image table owns them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ovram {

class CSkinImage {
public:
    CSkinImage(int width, int height, std::vector<uint32_t> colors);

    // Loads a picture file (relative paths from the working directory, "\" or
    // "/" separators). bmpOnly: accept Windows bitmap files only. Null when the
    // file cannot be read as a picture.
    static std::unique_ptr<CSkinImage> Load(const std::string& path, bool bmpOnly);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The colour at x, y (0x00BBGGRR); 0 outside.
    uint32_t Pixel(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width_ && y < height_ ? colors_[static_cast<size_t>(y) * width_ + x] : 0;
    }
    const std::vector<uint32_t>& Colors() const { return colors_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> colors_;
};

} // namespace ovram
