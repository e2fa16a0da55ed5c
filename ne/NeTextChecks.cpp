/*
 * Stateless string helpers that trim blanks, find the first character a name may not hold and
 * spell out a services byte.
 */
#include "ne/NeTextChecks.h"

#include <cstdio>

#include "core/NetAddress.h"

namespace ovram {

std::string TrimBlanks(const std::string& text)
{
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    // Some non-blank character exists here, so the backward search cannot fail. For " ab " the
    // start is 1 and the last 2, giving length 2.
    return text.substr(b, text.find_last_not_of(" \t") - b + 1);
}

int FirstInvalidHostNameChar(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (IsHostNameChar(static_cast<unsigned char>(text[i])) == 0)
            return static_cast<int>(i);
    // Empty text also ends here, so a caller that needs a name must test for that itself.
    return -1;
}

std::string ServicesText(std::uint8_t services)
{
    std::string text = "Layer";
    for (int j = 0; j < 7; ++j) {
        // Bit 7 is ignored. A byte of 6 has bits 1 and 2 set and builds "Layer 2, 3," before the
        // last comma goes.
        if ((services & (1u << j)) != 0) {
            char part[8];
            std::snprintf(part, sizeof part, " %d,", j + 1);
            text += part;
        }
    }
    // Every layer added a comma; the last one goes.
    if (text.size() > 5)
        text.pop_back();
    return text;
}

} // namespace ovram
