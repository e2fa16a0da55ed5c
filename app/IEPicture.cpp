/*
 * Keeps one decoded picture together with the encoded bytes it came from, so that it can be drawn
 * and also written back unchanged. LoadFile reads the bytes and passes them to LoadFromBuffer,
 * which decodes them and records the size in HIMETRIC units, 2540 to the inch. The pixel width and
 * height are derived from that size, at 96 per inch after LoadFile and at the device's resolution
 * after UpdateSize. Render and SaveToFile return false until a load has succeeded.
 */
#include "app/IEPicture.h"

#include <cmath>
#include <new>
#include <string>
#include <string_view>

#include "core/FileAccess.h"
#include "platform/MessageBox.h"

namespace ovram {

namespace {

void Report(const std::string& text)
{
    ui::MessageBox(nullptr, text, CIEPicture::kCaption, ui::MB_OK | ui::MB_ICONERROR);
}

} // namespace

// Rounds to the nearest pixel: 2646 units give 100 pixels at 96 per inch and 125 at 120.
int HimetricToPixels(int himetric, int pixelsPerInch)
{
    return static_cast<int>(std::lround(static_cast<double>(himetric) * pixelsPerInch / 2540.0));
}

int PixelsToHimetric(int pixels, int pixelsPerInch)
{
    // Guards the division below; a resolution of zero or less yields size 0.
    if (pixelsPerInch <= 0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(pixels) * 2540.0 / pixelsPerInch));
}

CIEPicture::~CIEPicture()
{
    if (picture_)
        FreePicture();
}

void CIEPicture::FreePicture()
{
    picture_.reset();
    data_.clear();
    height = 0;
    dataSize = 0;
    width = 0;
    himetricWidth_ = 0;
    himetricHeight_ = 0;
}

bool CIEPicture::LoadFile(const std::string& path)
{
    FreePicture();
    // The picture a person chose: a pipe or a device there would hold the
    // window until someone wrote to it, and is not read.
    std::string bytes;
    try {
        if (!ReadRegularFile(path, bytes)) {
            dataSize = 0;
            return false;
        }
    } catch (const std::bad_alloc&) {
        Report(kNoMemory);
        return false;
    }
    const bool loaded = LoadFromBuffer(bytes.data(), bytes.size());
    dataSize = static_cast<int>(bytes.size());
    if (!picture_) {
        height = width = 0;
        return false;
    }
    height = HimetricToPixels(himetricHeight_, 96);
    width = HimetricToPixels(himetricWidth_, 96);
    return loaded;
}

// Sets only the HIMETRIC size; width, height and dataSize keep their values until LoadFile or
// UpdateSize sets them.
bool CIEPicture::LoadFromBuffer(const void* bytes, std::size_t size)
{
    // A failed load leaves no picture behind, not even the one held before.
    picture_.reset();
    data_.clear();
    himetricWidth_ = himetricHeight_ = 0;
    std::vector<std::uint8_t> copy;
    try {
        copy.assign(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + size);
    } catch (const std::bad_alloc&) {
        Report(kNoMemory);
        return false;
    }
    auto image = std::make_unique<ui::Image>();
    if (size == 0 || bytes == nullptr || !image->LoadFromMemory(copy.data(), copy.size()))
        return false; // not a picture this platform reads
    // Pictures keep their size in HIMETRIC units as measured on the screen.
    himetricWidth_ = PixelsToHimetric(image->Width(), 96);
    himetricHeight_ = PixelsToHimetric(image->Height(), 96);
    // The members are filled only after decoding succeeded, so picture_ and data_ belong to the
    // same image.
    picture_ = std::move(image);
    data_ = std::move(copy);
    return true;
}

bool CIEPicture::Render(ui::DeviceContext* dc, int left, int top, int right, int bottom)
{
    if (dc == nullptr || !picture_)
        return false;
    // An empty or inverted rectangle draws nothing, yet still counts as success.
    if (right > left && bottom > top)
        dc->DrawImage(ui::Rect{left, top, right, bottom}, *picture_);
    return true;
}

bool CIEPicture::UpdateSize(ui::DeviceContext* dc)
{
    if (dc == nullptr || !picture_) {
        height = width = 0;
        return false;
    }
    // A printing device is measured at 96 per inch, so its own resolution does not change the
    // pixel size.
    const int dpiX = dc->IsPrinting() ? 96 : dc->LogPixelsX();
    const int dpiY = dc->IsPrinting() ? 96 : dc->LogPixelsY();
    height = HimetricToPixels(himetricHeight_, dpiY);
    width = HimetricToPixels(himetricWidth_, dpiX);
    return true;
}

bool CIEPicture::SaveToFile(const std::string& path)
{
    if (!picture_)
        return false; // nothing to write
    int error = 0;
    // Writes the bytes as they were loaded, without encoding the image again, so the file format
    // stays the same.
    if (!WriteFileReplacing(path, std::string_view(reinterpret_cast<const char*>(data_.data()), data_.size()),
                            FileReaders::Everyone, &error)) {
        Report(FileFailureReason(error));
        return false;
    }
    return true;
}

} // namespace ovram
