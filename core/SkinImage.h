#pragma once
// A picture of the skin file's image list. Statements keep plain pointers to
// these; the image table owns them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

namespace ovram {

class CSkinImage {
public:
    explicit CSkinImage(ui::Image image) : image_(std::move(image)) {}
    // A picture made in memory from 0x00BBGGRR pixels, row by row.
    CSkinImage(int width, int height, const std::vector<uint32_t>& colors);

    // Loads a picture file (relative paths from the working directory, "\" or
    // "/" separators). bmpOnly: accept Windows bitmap files only. Null when the
    // file cannot be read as a picture.
    static std::unique_ptr<CSkinImage> Load(const std::string& path, bool bmpOnly);

    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    uint32_t Pixel(int x, int y) const { return image_.Pixel(x, y); }
    const ui::Image& Image() const { return image_; }

private:
    ui::Image image_;
};

} // namespace ovram
