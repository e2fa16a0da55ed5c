#pragma once
// The settings of the configuration file that the dialogs and views read,
// each declared once in core/Settings.def with its section, key, default and
// limits, and read through the readers below:
//
//     const bool withSub = ReadSetting(Setting::IncludeSubNe, profile) != 0;
//
// `file` is written the way core/IniFile.h takes it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/IniFile.h"

namespace ovram {

enum class Setting : int {
#define OVRAM_SETTING_NUMBER(name, section, key, kind, def, min, max) name,
#define OVRAM_SETTING_TEXT(name, section, key, kind, def, most) name,
#include "core/Settings.def"
#undef OVRAM_SETTING_NUMBER
#undef OVRAM_SETTING_TEXT
};

enum class SettingKind : std::uint8_t { Bool, Int, Range, Bounded, SignedRange, Color, Text, Font, Address, AddressRange };

struct SettingSpec {
    Setting id;
    const char* section;
    const char* key;
    SettingKind kind;
    std::int64_t number;   // the default of a number
    const char* text;      // the default of a text or font ("" for numbers)
    std::int64_t min;      // a range's limits; a text's most characters in max
    std::int64_t max;
};

// Every declared setting, in the order of Settings.def (the enum's order).
inline constexpr SettingSpec kSettingSpecs[] = {
#define OVRAM_SETTING_NUMBER(name, section, key, kind, def, min, max) \
    {Setting::name, section, key, SettingKind::kind, def, "", min, max},
#define OVRAM_SETTING_TEXT(name, section, key, kind, def, most) \
    {Setting::name, section, key, SettingKind::kind, 0, def, 0, most},
#include "core/Settings.def"
#undef OVRAM_SETTING_NUMBER
#undef OVRAM_SETTING_TEXT
};

constexpr const SettingSpec& SpecOf(Setting setting)
{
    return kSettingSpecs[static_cast<std::size_t>(setting)];
}

// A declared default, for the members that hold a setting.
template <class T>
constexpr T SettingDefault(Setting setting)
{
    return static_cast<T>(SpecOf(setting).number);
}

// A number (Bool, Int, Range, Bounded, SignedRange, Color). keySuffix names a member
// of a key family; fallback replaces the declared default (a colour chosen
// at random, say).
[[nodiscard]] std::int64_t ReadSetting(Setting setting, const std::string& file, std::string_view keySuffix = {},
                                       std::optional<std::int64_t> fallback = std::nullopt);
// A text, cut to its most characters.
[[nodiscard]] std::string ReadSettingText(Setting setting, const std::string& file, std::string_view keySuffix = {});
// The same, but nullopt when the key is absent: for the lists where a missing
// entry means something other than an empty one.
[[nodiscard]] std::optional<std::string> ReadSettingTextIfPresent(Setting setting, const std::string& file,
                                                                  std::string_view keySuffix = {});
[[nodiscard]] FontSpec ReadSettingFont(Setting setting, const std::string& file);
[[nodiscard]] IpAddr ReadSettingAddress(Setting setting, const std::string& file);
// An address range (AddressRange): a member of its key family by keySuffix,
// and the declared default, which stands for a family without members.
[[nodiscard]] IpRange ReadSettingAddressRange(Setting setting, const std::string& file,
                                              std::string_view keySuffix = {});
[[nodiscard]] IpRange SettingDefaultAddressRange(Setting setting);

// Writers: a number (a Bool as 0 or 1), a text, an address. They return
// whether the file was written.
bool WriteSetting(Setting setting, std::int64_t value, const std::string& file);
bool WriteSettingText(Setting setting, std::string_view text, const std::string& file);
bool WriteSettingAddress(Setting setting, const IpAddr& address, const std::string& file);

} // namespace ovram
