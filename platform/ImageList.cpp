/*
 * Keeps pictures at one fixed size and hands them out by index. Whether a picture arrives as an
 * image, a slice of a strip or a numbered resource, it passes through the same step, which scales
 * it and clears the mask colour before it is appended. An index is the picture's place in the
 * vector, so it holds until the list is cleared.
 */
#include "platform/ImageList.h"

#include <QImage>

#include "platform/Resources.h"
#include "platform/detail/QtBridge.h"

namespace ovram::ui {

namespace {

Image WithMask(const Image& image, Color mask, int width, int height)
{
    QImage q = detail::ImageOf(image).convertToFormat(QImage::Format_ARGB32);
    // Scaling comes before masking and takes nearest pixels, so it blends no edge colours that the
    // exact comparison below would miss.
    if (q.width() != width || q.height() != height)
        q = q.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (mask != kInvalidColor) {
        const QRgb m = detail::ToQColor(mask).rgb() & 0xFFFFFF;
        for (int y = 0; y < q.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(q.scanLine(y));
            for (int x = 0; x < q.width(); ++x)
                if ((line[x] & 0xFFFFFF) == m)
                    line[x] = 0;
        }
    }
    return detail::FromQImage(q);
}

} // namespace

int ImageList::Add(const Image& image, Color mask)
{
    if (image.IsNull())
        return -1;
    images_.push_back(WithMask(image, mask, width_, height_));
    return Count() - 1;
}

int ImageList::AddStrip(const Image& strip, Color mask)
{
    if (strip.IsNull() || strip.Height() <= 0)
        return 0;
    int added = 0;
    // Only whole pictures are cut: a strip 40 wide in a list 16 wide gives those at 0 and 16, and
    // the last 8 columns are dropped.
    for (int x = 0; x + width_ <= strip.Width(); x += width_) {
        images_.push_back(WithMask(strip.Copy({x, 0, x + width_, std::min(strip.Height(), height_)}), mask,
                                   width_, height_));
        ++added;
    }
    return added;
}

int ImageList::AddPicture(int pictureId)
{
    const Image picture = LoadPicture(pictureId);
    return picture.IsNull() ? -1 : Add(picture);
}

Image ImageList::Get(int index) const
{
    const Image* image = At(index);
    return image != nullptr ? *image : Image();
}

const Image* ImageList::At(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    // Points into the vector, so a later add or clear can leave it dangling.
    return &images_[static_cast<std::size_t>(index)];
}

void ImageList::Draw(DeviceContext& dc, int index, int x, int y) const
{
    if (const Image* image = At(index))
        dc.DrawImage(x, y, *image);
}

Image LoadPicture(int pictureId)
{
    const PictureTemplate* p = Resources().FindPicture(pictureId);
    if (p == nullptr)
        return Image();
    detail::EnsureGuiApplication();
    QImage q(p->size.cx, p->size.cy, QImage::Format_ARGB32);
    for (int y = 0; y < p->size.cy; ++y) {
        for (int x = 0; x < p->size.cx; ++x) {
            const std::uint32_t c = p->pixels[static_cast<std::size_t>(y * p->size.cx + x)];
            // The marker is tested on the raw value, before the colour conversion; other pixels
            // are made fully opaque.
            q.setPixel(x, y, c == PictureTemplate::kTransparent ? 0u : (detail::ToQColor(c).rgb() | 0xFF000000u));
        }
    }
    return detail::FromQImage(q);
}

} // namespace ovram::ui
