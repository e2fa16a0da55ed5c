#pragma once
// Readers shared by the model, alarm and map files: all three are ini files
// held in memory by CSkinFile, whose values are read the way the profile
// readers read them (at most 511 characters, absent key distinct from an
// empty value).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SkinFile.h"

namespace ovram {

using CDefinitionFile = CSkinFile;

// Signed decimal from the leading digits (after blanks and a sign); a text
// without digits gives 0; nullopt when the number does not fit 32 bits.
std::optional<int64_t> ParseDecimalPrefix(std::string_view text);
// Unsigned decimal; nullopt on a 32-bit overflow or a leading minus sign.
std::optional<uint32_t> ParseUnsignedPrefix(std::string_view text);
// Hexadecimal with an optional "0x"; nullopt on a 32-bit overflow.
std::optional<uint32_t> ParseHexPrefix(std::string_view text);

// Key readers with a default for an absent key (and for an overflow).
int32_t ReadDefInt(const CDefinitionFile& f, std::string_view section, std::string_view key,
                   int32_t def);
uint32_t ReadDefULong(const CDefinitionFile& f, std::string_view section, std::string_view key,
                      uint32_t def);
uint32_t ReadDefHex(const CDefinitionFile& f, std::string_view section, std::string_view key,
                    uint32_t def);

} // namespace ovram
