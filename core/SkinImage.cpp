/*
 * Makes skin pictures through the window layer's picture factory, either from pixels in memory or
 * from a file. With no factory installed, the pixel constructor leaves the picture null and Load
 * returns null.
 */
#include "core/SkinImage.h"

#include <fstream>

#include "core/PathUtil.h"

namespace ovram {

CSkinImage::CSkinImage(int width, int height, const std::vector<uint32_t>& colors)
{
    if (const ui::IPictureFactory* factory = ui::PictureFactory())
        image_ = factory->FromPixels(width, height, colors);
}

std::unique_ptr<CSkinImage> CSkinImage::Load(const std::string& path, bool bmpOnly)
{
    const ui::IPictureFactory* factory = ui::PictureFactory();
    if (factory == nullptr)
        return nullptr;
    const std::string native = NativePath(path);
    if (bmpOnly) {
        // A Windows bitmap file starts with "BM"; anything else is refused.
        std::ifstream in(native, std::ios::binary);
        // A file shorter than two bytes fails the read and is refused before the factory is asked.
        char magic[2] = {};
        if (!in.read(magic, 2) || magic[0] != 'B' || magic[1] != 'M')
            return nullptr;
    }
    std::unique_ptr<ui::IPicture> image = factory->Load(native);
    if (!image || image->IsNull() || image->Width() <= 0 || image->Height() <= 0)
        return nullptr;
    return std::make_unique<CSkinImage>(std::move(image));
}

} // namespace ovram
