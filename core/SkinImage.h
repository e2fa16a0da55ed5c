#pragma once
// A picture of the skin file's image list. Statements keep plain pointers to
// these; the image table owns them. The picture itself is the window layer's
// (gfx/Canvas.h): without an installed picture factory none loads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Canvas.h"

namespace ovram {

class CSkinImage {
public:
    explicit CSkinImage(std::unique_ptr<ui::IPicture> image) : image_(std::move(image)) {}
    // A picture made in memory from 0x00BBGGRR pixels, row by row.
    CSkinImage(int width, int height, const std::vector<uint32_t>& colors);

    // Loads a picture file (relative paths from the working directory, "\" or
    // "/" separators). bmpOnly: accept Windows bitmap files only. Null when the
    // file cannot be read as a picture.
    static std::unique_ptr<CSkinImage> Load(const std::string& path, bool bmpOnly);

    int Width() const { return image_ ? image_->Width() : 0; }
    int Height() const { return image_ ? image_->Height() : 0; }
    uint32_t Pixel(int x, int y) const { return image_ ? image_->Pixel(x, y) : ui::kInvalidColor; }
    // Null when no picture factory was installed.
    const ui::IPicture* Image() const { return image_.get(); }

private:
    std::unique_ptr<ui::IPicture> image_;
};

} // namespace ovram
