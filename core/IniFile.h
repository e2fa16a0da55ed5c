#pragma once
// Typed readers and writers of the configuration file and of the definition
// files (ini format). Every reader takes (section, key, default, file) and gives
// its default when section, key or file is null or the key is absent. A key
// present with an empty value is not absent. `file` may be written the way the
// settings write paths (".\Map\Map.dat"): it goes through NativePath().
// Results are returned by value, so any thread may call these.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/NetAddress.h"

namespace ovram {

// Passed as the default to the profile reader: a result equal to it means the key is absent.
inline constexpr char kIniAbsentSentinel[] = "()@#VKY@#$MA!@#$%^&IRFHDWSC^!";
// Longest value a string read returns.
inline constexpr std::size_t kIniMaxValue = 511;

struct FontSpec {
    char faceName[32] = {};
    float size = 0.0f; // as written, e.g. 80 in "Arial,80,B"
    std::int32_t bold = 0;
    std::int32_t italic = 0;
    std::int32_t underline = 0;
    std::int32_t strikeOut = 0;
};
static_assert(sizeof(FontSpec) == 52);

struct IpRange {
    IpAddr first{};
    IpAddr last{};
};

struct GeoRect {
    float west = 0, east = 0, north = 0, south = 0;
};

// 1 when all three are non-null.
[[nodiscard]] int CheckIniArgs(const char* section, const char* key, const char* file);

// The value (at most 511 characters); when absent: nullopt for a null default,
// else the default (at most 511 characters).
[[nodiscard]] std::optional<std::string> ReadIniString(const char* section, const char* key, const char* def,
                                                       const char* file);
// ReadIniString cut to n - 1 characters (n 1..512; 0 counts as 1, more as 512).
[[nodiscard]] std::optional<std::string> ReadIniStringN(const char* section, const char* key, const char* def,
                                                        std::uint16_t n, const char* file);
// 1 for 1/ON/YES/TRUE/OK, 0 for 0/OFF/NO/FALSE (any case); else the default.
[[nodiscard]] int ReadIniBool(const char* section, const char* key, int def, const char* file);
// Leading signed decimal digits; text without digits gives 0.
[[nodiscard]] std::int32_t ReadIniInt(const char* section, const char* key, std::int32_t def, const char* file);
// As ReadIniInt; a number outside the signed 32-bit range gives the default.
[[nodiscard]] std::int32_t ReadIniLong(const char* section, const char* key, std::int32_t def, const char* file);
// Unsigned decimal; a number above 32 bits gives the default.
[[nodiscard]] std::uint32_t ReadIniULong(const char* section, const char* key, std::uint32_t def,
                                         const char* file);
// Unsigned hexadecimal, "0x" optional.
[[nodiscard]] std::uint32_t ReadIniHex(const char* section, const char* key, std::uint32_t def, const char* file);
// The signed decimal value when in 0..65535 (0..255), else the default.
[[nodiscard]] std::uint16_t ReadIniWord(const char* section, const char* key, std::uint16_t def,
                                        const char* file);
[[nodiscard]] std::uint8_t ReadIniByte(const char* section, const char* key, std::uint8_t def, const char* file);
// Out of min..max: clamped when clamp is non-zero, else the default.
[[nodiscard]] std::uint32_t ReadIniULongRange(const char* section, const char* key, std::uint32_t def,
                                              const char* file, std::uint32_t min, std::uint32_t max, int clamp);
[[nodiscard]] std::int32_t ReadIniLongRange(const char* section, const char* key, std::int32_t def,
                                            const char* file, std::int32_t min, std::int32_t max, int clamp);
[[nodiscard]] std::uint32_t ReadIniHexRange(const char* section, const char* key, std::uint32_t def,
                                            const char* file, std::uint32_t min, std::uint32_t max, int clamp);
// Colour 0x00BBGGRR written in hex, 0..0xFFFFFF else the default.
[[nodiscard]] std::uint32_t ReadIniColor(const char* section, const char* key, std::uint32_t def,
                                         const char* file);
// ParseIpAddress of the value; 0.0.0.0 when absent or malformed.
[[nodiscard]] IpAddr ReadIniIpAddress(const char* section, const char* key, const char* file);
// "first,last"; fewer than two parts gives both 0.0.0.0; order != 0 swaps a
// reversed pair.
[[nodiscard]] IpRange ParseIpRange(std::string_view text, int order);
[[nodiscard]] IpRange ReadIniIpRange(const char* section, const char* key, const char* file, int order);
// "west,east,north,south"; geographic != 0 clamps to -180..180 / -90..90 and
// puts each pair in order. A null text or a missing part gives the preset.
[[nodiscard]] GeoRect ParseGeoRect(const char* text, float def, int geographic);
// "Face,size,flags" (flags B I U S in any case); absent: the default text.
[[nodiscard]] FontSpec ReadIniFont(const char* section, const char* key, const char* def, const char* file);

// Writers do nothing when CheckIniArgs fails; they return whether the file was written.
bool WriteIniInt(const char* section, const char* key, std::uint32_t value, const char* file);
bool WriteIniBool(const char* section, const char* key, int flag, const char* file);
bool WriteIniIpAddress(const char* section, const char* key, const std::uint8_t* addr, const char* file);
// The profile-string writer itself, with the file path mapped like the readers'
// (a null value removes the key, a null key the section).
bool WriteIniString(const char* section, const char* key, const char* value, const char* file);

} // namespace ovram
