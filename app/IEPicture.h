#pragma once
// A picture file in memory: BMP, JPEG, GIF, PNG or ICO (metafiles cannot be
// read here and fail as data that is no picture). It gives its size in
// pixels, draws itself stretched into a rectangle and writes the bytes it was
// loaded from back to a file. Failures other than an unopenable file are
// reported in a message box titled "CIEPicture Error".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

namespace ovram {

class CIEPicture {
public:
    CIEPicture() = default;
    virtual ~CIEPicture();
    CIEPicture(const CIEPicture&) = delete;
    CIEPicture& operator=(const CIEPicture&) = delete;

    [[nodiscard]] bool LoadFile(const std::string& path);
    [[nodiscard]] bool LoadFromBuffer(const void* bytes, std::size_t size);
    [[nodiscard]] bool Render(ui::DeviceContext* dc, int left, int top, int right, int bottom);
    [[nodiscard]] bool UpdateSize(ui::DeviceContext* dc);
    [[nodiscard]] bool SaveToFile(const std::string& path);
    void FreePicture();

    bool HasPicture() const { return picture_ != nullptr; }
    // The picture's size in 0.01 mm, as measured on a 96 pixels-per-inch screen.
    int HimetricWidth() const { return himetricWidth_; }
    int HimetricHeight() const { return himetricHeight_; }

    // What callers read: size in pixels (0 without a picture) and the length
    // of the file last loaded (0 when it did not open).
    int height = 0;
    int dataSize = 0;
    int width = 0;

    static constexpr const char* kCaption = "CIEPicture Error";
    static constexpr const char* kNoMemory = "Can not allocate enough memory\t";
    static constexpr const char* kNoInterface = "IPicture interface is not supported\t";

private:
    std::unique_ptr<ui::Image> picture_;
    std::vector<std::uint8_t> data_; // what the picture was made from, written back by SaveToFile
    int himetricWidth_ = 0;
    int himetricHeight_ = 0;
};

// HIMETRIC units (0.01 mm) to pixels at a resolution, rounded to the nearest.
int HimetricToPixels(int himetric, int pixelsPerInch);
int PixelsToHimetric(int pixels, int pixelsPerInch);

} // namespace ovram
