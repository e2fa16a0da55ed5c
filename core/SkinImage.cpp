#include "core/SkinImage.h"

#include <algorithm>
#include <fstream>

#include "core/PathUtil.h"

namespace ovram {

CSkinImage::CSkinImage(int width, int height, const std::vector<uint32_t>& colors)
    : image_(std::max(width, 0), std::max(height, 0), 0)
{
    for (int y = 0; y < image_.Height(); ++y)
        for (int x = 0; x < image_.Width(); ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (i < colors.size())
                image_.SetPixel(x, y, colors[i]);
        }
}

std::unique_ptr<CSkinImage> CSkinImage::Load(const std::string& path, bool bmpOnly)
{
    const std::string native = NativePath(path);
    if (bmpOnly) {
        // A Windows bitmap file starts with "BM"; anything else is refused.
        std::ifstream in(native, std::ios::binary);
        char magic[2] = {};
        if (!in.read(magic, 2) || magic[0] != 'B' || magic[1] != 'M')
            return nullptr;
    }
    ui::Image image;
    if (!image.Load(native) || image.IsNull() || image.Width() <= 0 || image.Height() <= 0)
        return nullptr;
    return std::make_unique<CSkinImage>(std::move(image));
}

} // namespace ovram
