#pragma once
// The local configuration backup file: the NE's digest file (32 hexadecimal
// digits of the MD5 of the configuration), CR LF, then the configuration
// byte for byte. The digest covers everything after the first 34 bytes.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ovram {

inline constexpr std::size_t kConfigDigestChars = 32;
inline constexpr std::size_t kConfigFirstLineSize = 34;
// How much of the file's head the acceptance test looks at for the first line.
inline constexpr std::size_t kConfigHeadSize = 40;

enum class ConfigFileCheck {
    Accepted,
    Unreadable, // the file cannot be opened or read (error holds the reason)
    Malformed,  // first line not 32 characters, or the digest does not match
};

// The acceptance test of a file for restore; length gets the file's length.
[[nodiscard]] ConfigFileCheck CheckConfigBackupFile(const std::string& path, std::uint32_t& length,
                                                    std::string& error);

} // namespace ovram
