#pragma once
// Reads a picture file into plain 0x00BBGGRR pixels, for code above the
// platform layer that draws pictures itself (the skin renderer).

#include <cstdint>
#include <string>
#include <vector>

namespace ovram::platform {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> colors;   // row by row, 0x00BBGGRR
};

// bmpOnly: accept Windows bitmap files only. False when the file cannot be read.
[[nodiscard]] bool DecodePictureFile(const std::string& path, bool bmpOnly, DecodedPicture* out);

} // namespace ovram::platform
