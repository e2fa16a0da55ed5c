#pragma once
// Private-profile (ini) files: "[section]" lines followed by "key=value" lines.
// Behaves like the classic private-profile functions the settings were written for:
//  - section and key names match case-insensitively; the first match wins;
//  - blanks around keys and values are ignored; one pair of matching quotes
//    ('...' or "...") around a whole value is removed;
//  - a line without '=' is no key; lines starting with ';' are comments;
//  - CR LF and LF line ends both read; a write keeps the file's own line ends;
//  - an unreadable or missing file reads as empty.
// Paths are native paths (see core/PathUtil.h NativePath for settings-style names).
// Safe to call from several threads at once.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovram::ini {

// The value of `key` in `section`, or nullopt when the file, the section or the
// key is missing. A key present with an empty value gives "".
[[nodiscard]] std::optional<std::string> ProfileLookup(const std::string& section, const std::string& key,
                                                       const std::string& file);

// Classic form: copies the value (or `def` when the key is absent; a null def
// counts as "") into buf, cut to size - 1 characters and NUL-terminated, and
// returns the number of characters copied. Nothing is copied when size is 0.
std::size_t GetProfileString(const char* section, const char* key, const char* def, char* buf,
                             std::size_t size, const char* file);

// Classic integer form: leading blanks, optional sign, decimal digits ("0x"
// accepted as hexadecimal); `def` when the key is absent; 0 for text without digits.
[[nodiscard]] int GetProfileInt(const char* section, const char* key, int def, const char* file);

// Writes key=value into section, creating the file, the section or the key as
// needed (a new key goes after the section's last key line). A null value
// removes the key; a null key removes the whole section. Returns false when
// section or file is null or the file cannot be written; the file is replaced
// whole, so a reader never sees half a write.
[[nodiscard]] bool WriteProfileString(const char* section, const char* key, const char* value,
                                      const char* file);

// Section names in file order, and the key names of one section in file order.
[[nodiscard]] std::vector<std::string> ProfileSectionNames(const std::string& file);
[[nodiscard]] std::vector<std::string> ProfileKeyNames(const std::string& section, const std::string& file);

// A profile's text parsed once, read by the rules above: what the file
// functions see of a file's contents.
class ProfileText {
public:
    explicit ProfileText(std::string_view text);

    [[nodiscard]] std::optional<std::string> Lookup(std::string_view section, std::string_view key) const;
    [[nodiscard]] std::vector<std::string> SectionNames() const;
    [[nodiscard]] std::vector<std::string> KeyNames(std::string_view section) const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::size_t first = 0;   // its keys: entries_[first, end)
        std::size_t end = 0;
    };
    const Section* Find(std::string_view section) const;

    std::vector<Section> sections_;
    std::vector<Entry> entries_;   // every section's keys, in file order
};

// What WriteProfileString does to a file's text, on the text itself (same
// arguments, same rules); false when the text is left as it was.
bool EditProfileText(std::string& text, const char* section, const char* key, const char* value);

} // namespace ovram::ini
