/*
 * Turns a Setting into a call on the ini functions: each reader or writer takes the setting's line
 * from the constexpr table, and section, key, default and limits come from that line. The kind on
 * the line picks the ini function for numbers; texts, fonts, addresses and ranges have functions
 * of their own. Two compile-time checks guard the table, since a lookup is plain indexing by the
 * enum value. Nothing is cached between calls, so a read goes to the ini functions each time.
 */
#include "core/Settings.h"

#include <iterator>

namespace ovram {

namespace {

constexpr auto& kSpecs = kSettingSpecs;

// The table is indexed by the enum: each line's place is its value.
constexpr bool SpecsFollowTheEnum()
{
    for (std::size_t i = 0; i < std::size(kSpecs); ++i)
        if (static_cast<std::size_t>(kSpecs[i].id) != i)
            return false;
    return true;
}
// SpecOf indexes the table without a check, so a line out of place would silently give one setting
// another's key, default and limits.
static_assert(SpecsFollowTheEnum());

// Two lines for one key would give it two defaults.
constexpr bool SameText(const char* a, const char* b)
{
    // Stops at the first difference or at the end of a. "AB" against "ABC" stops with NUL against
    // 'C' and is unequal; two texts are equal only when both end together.
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
constexpr bool KeysAreDistinct()
{
    for (std::size_t i = 0; i < std::size(kSpecs); ++i)
        for (std::size_t j = i + 1; j < std::size(kSpecs); ++j)
            if (SameText(kSpecs[i].section, kSpecs[j].section) && SameText(kSpecs[i].key, kSpecs[j].key))
                return false;
    return true;
}
static_assert(KeysAreDistinct(), "a key is declared twice in core/Settings.def");

// A range's addresses are taken lower first, whichever way the text gives them.
constexpr int kInOrder = 1;

// An empty suffix gives the declared key itself; a family member is the key with its suffix
// directly behind it, "Key" and "3" giving "Key3".
std::string KeyOf(const SettingSpec& s, std::string_view suffix)
{
    return std::string(s.key) + std::string(suffix);
}

} // namespace

std::int64_t ReadSetting(Setting setting, const std::string& file, std::string_view keySuffix,
                         std::optional<std::int64_t> fallback)
{
    const SettingSpec& s = SpecOf(setting);
    const std::string key = KeyOf(s, keySuffix);
    // The fallback replaces the declared default before the switch, so it is narrowed to the
    // reader's type just as the declared one would be.
    const std::int64_t def = fallback.value_or(s.number);
    const char* f = file.c_str();
    constexpr int kClamp = 1;
    switch (s.kind) {
    case SettingKind::Bool: return ReadIniBool(s.section, key.c_str(), static_cast<int>(def), f);
    case SettingKind::Int: return ReadIniInt(s.section, key.c_str(), static_cast<std::int32_t>(def), f);
    case SettingKind::Range:
        return ReadIniULongRange(s.section, key.c_str(), static_cast<std::uint32_t>(def), f,
                                 static_cast<std::uint32_t>(s.min), static_cast<std::uint32_t>(s.max), kClamp);
    // Differs from Range only in the last argument, 0 in place of kClamp.
    case SettingKind::Bounded:
        return ReadIniULongRange(s.section, key.c_str(), static_cast<std::uint32_t>(def), f,
                                 static_cast<std::uint32_t>(s.min), static_cast<std::uint32_t>(s.max), 0);
    case SettingKind::SignedRange:
        return ReadIniLongRange(s.section, key.c_str(), static_cast<std::int32_t>(def), f,
                                static_cast<std::int32_t>(s.min), static_cast<std::int32_t>(s.max), kClamp);
    case SettingKind::Color: return ReadIniColor(s.section, key.c_str(), static_cast<std::uint32_t>(def), f);
    // These kinds have no number to read. They leave the switch and give the fallback, or the 0
    // that text lines hold in their number field.
    case SettingKind::Text:
    case SettingKind::Font:
    case SettingKind::Address:
    case SettingKind::AddressRange: break;
    }
    return def;
}

std::string ReadSettingText(Setting setting, const std::string& file, std::string_view keySuffix)
{
    const SettingSpec& s = SpecOf(setting);
    const std::string key = KeyOf(s, keySuffix);
    // One more than the declared most characters: a limit of 255 passes 256. The cast keeps 16
    // bits, so a declared limit has to stay below 65535, where the sum would wrap to 0.
    const auto most = static_cast<std::uint16_t>(s.max + 1);
    return ReadIniStringN(s.section, key.c_str(), s.text, most, file.c_str()).value_or(std::string());
}

std::optional<std::string> ReadSettingTextIfPresent(Setting setting, const std::string& file,
                                                    std::string_view keySuffix)
{
    const SettingSpec& s = SpecOf(setting);
    const std::string key = KeyOf(s, keySuffix);
    const auto most = static_cast<std::uint16_t>(s.max + 1);
    // The null default is the one difference from ReadSettingText: it lets an absent key come back
    // as nullopt instead of as the declared text.
    return ReadIniStringN(s.section, key.c_str(), nullptr, most, file.c_str());
}

FontSpec ReadSettingFont(Setting setting, const std::string& file)
{
    const SettingSpec& s = SpecOf(setting);
    return ReadIniFont(s.section, s.key, s.text, file.c_str());
}

IpAddr ReadSettingAddress(Setting setting, const std::string& file)
{
    const SettingSpec& s = SpecOf(setting);
    // The line's default text is not passed on, so what an absent key gives is decided by
    // ReadIniIpAddress.
    return ReadIniIpAddress(s.section, s.key, file.c_str());
}

IpRange ReadSettingAddressRange(Setting setting, const std::string& file, std::string_view keySuffix)
{
    const SettingSpec& s = SpecOf(setting);
    // The string from KeyOf lives until the end of this full expression, so its c_str() holds for
    // the whole call. The declared default is not used here; a caller gets it from
    // SettingDefaultAddressRange.
    return ReadIniIpRange(s.section, KeyOf(s, keySuffix).c_str(), file.c_str(), kInOrder);
}

IpRange SettingDefaultAddressRange(Setting setting) { return ParseIpRange(SpecOf(setting).text, kInOrder); }

bool WriteSetting(Setting setting, std::int64_t value, const std::string& file)
{
    const SettingSpec& s = SpecOf(setting);
    // Any nonzero value is stored as 1, so 5 is written as 1.
    if (s.kind == SettingKind::Bool)
        return WriteIniBool(s.section, s.key, value != 0 ? 1 : 0, file.c_str());
    // The limits in the spec take no part in writing; a caller that needs a value within them must
    // bring it there first.
    return WriteIniInt(s.section, s.key, static_cast<std::uint32_t>(value), file.c_str());
}

bool WriteSettingText(Setting setting, std::string_view text, const std::string& file)
{
    const SettingSpec& s = SpecOf(setting);
    // A string_view need not end in NUL, so the text is copied into a string first. A NUL inside
    // the text would end the value there.
    return WriteIniString(s.section, s.key, std::string(text).c_str(), file.c_str());
}

bool WriteSettingAddress(Setting setting, const IpAddr& address, const std::string& file)
{
    const SettingSpec& s = SpecOf(setting);
    return WriteIniIpAddress(s.section, s.key, address.data(), file.c_str());
}

} // namespace ovram
