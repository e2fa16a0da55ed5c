#pragma once
// The resource texts as the build embedded them.

#include <cstddef>

namespace ovram::res::detail {

struct EmbeddedText {
    const char* name; // the .rsc file it came from
    const char* text;
};

extern const EmbeddedText kEmbeddedTexts[];
extern const std::size_t kEmbeddedTextCount;

} // namespace ovram::res::detail
