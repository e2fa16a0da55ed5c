#include "core/SkinImage.h"

#include <algorithm>

#include "platform/PictureDecode.h"

namespace ovram {

CSkinImage::CSkinImage(int width, int height, std::vector<uint32_t> colors)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), colors_(std::move(colors))
{
    colors_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

std::unique_ptr<CSkinImage> CSkinImage::Load(const std::string& path, bool bmpOnly)
{
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    platform::DecodedPicture pic;
    if (!platform::DecodePictureFile(native, bmpOnly, &pic) || pic.width <= 0 || pic.height <= 0)
        return nullptr;
    return std::make_unique<CSkinImage>(pic.width, pic.height, std::move(pic.colors));
}

} // namespace ovram
