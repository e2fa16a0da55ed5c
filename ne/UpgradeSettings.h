#pragma once
// The [UPGRADE] settings of the FTP transfers: chunk size, pacing and the
// number of parallel NE uploads, read when a transfer dialog opens, and per
// NE model the remote names of the configuration files, the firmware kinds,
// the boot partition names and the SHDSL image. Numbers out of range are
// clamped to the nearer bound. Multi-part values are split at every comma and
// blank, a run of separators counting as one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Settings.h"

namespace ovram {

// The transfer settings' defaults and limits, as core/Settings.def declares them.
inline constexpr auto kFtpDataSizeDefault = static_cast<std::uint32_t>(SpecOf(Setting::FtpDataSize).number);
inline constexpr auto kFtpDataSizeMin = static_cast<std::uint32_t>(SpecOf(Setting::FtpDataSize).min);
inline constexpr auto kFtpDataSizeMax = static_cast<std::uint32_t>(SpecOf(Setting::FtpDataSize).max);
inline constexpr auto kFtpRateLimitDefault = static_cast<std::uint32_t>(SpecOf(Setting::FtpRateLimit).number);
inline constexpr auto kFtpRateLimitMax = static_cast<std::uint32_t>(SpecOf(Setting::FtpRateLimit).max);
inline constexpr auto kFtpMaxSessionDefault = static_cast<std::int32_t>(SpecOf(Setting::FtpMaxSession).number);
inline constexpr auto kFtpMaxSessionMin = static_cast<std::int32_t>(SpecOf(Setting::FtpMaxSession).min);
inline constexpr auto kFtpMaxSessionMax = static_cast<std::int32_t>(SpecOf(Setting::FtpMaxSession).max);

// What the fields of the transfer records hold.
inline constexpr std::size_t kFirmwareTagMax = 15;
inline constexpr std::size_t kRemoteFileMax = 31;
inline constexpr std::size_t kRemoteDirectoryMax = 15;
inline constexpr std::size_t kPartitionNameMax = 15;
// Edit limits of the dialogs, which the transfer record holds.
inline constexpr std::size_t kFtpUserMax = 16;
inline constexpr std::size_t kFtpPasswordMax = 16;
inline constexpr std::size_t kLocalPathMax = 255;

struct UpgradeSettings {
    std::uint32_t dataSize = kFtpDataSizeDefault; // FTPDATASIZE: bytes per read and write
    std::uint32_t rateLimitMs = kFtpRateLimitDefault; // FTPRATELIMIT: pause after each full chunk
    std::int32_t maxSession = kFtpMaxSessionDefault; // FTPMAXSESSION: parallel NE uploads
    // FTPPORT: the NEs' FTP port. NEs listen on the standard port; the
    // simulated NE's server runs unprivileged on another.
    std::uint16_t ftpPort = 21;
    // CFGMAXKB, FWMAXKB: the most a configuration file and a firmware image
    // may hold; FTPMAXTIME: the longest one transfer may take, in seconds.
    std::uint64_t configMaxBytes = std::uint64_t(SpecOf(Setting::FtpConfigMaxKb).number) * 1024;
    std::uint64_t firmwareMaxBytes = std::uint64_t(SpecOf(Setting::FtpFirmwareMaxKb).number) * 1024;
    int transferTimeoutMs = static_cast<int>(SpecOf(Setting::FtpMaxTime).number) * 1000;
};
[[nodiscard]] UpgradeSettings ReadUpgradeSettings(const char* iniFile);

// The remote names of an NE model's configuration: CFGFILE, MD5FILE, CFGDRV
// (an empty directory means no directory change).
struct ConfigFileNames {
    std::string file = "default.cfg";
    std::string digestFile = "default.md5";
    std::string directory = "cfg:";
};
[[nodiscard]] ConfigFileNames ReadConfigFileNames(std::uint32_t model, const char* iniFile);

// A firmware kind: the type tag an image's header must carry and the remote
// file it is written to. Empty both when the setting lacks a token, or when
// a token is longer than its field (a cut name would address another file).
struct FirmwareKind {
    std::string tag;
    std::string file;
};
inline constexpr int kFirmwareKindCount = 3;
using FirmwareKinds = std::array<FirmwareKind, kFirmwareKindCount>;
// The settings of kinds 0, 1, 2 (network board firmware, ADSL line board
// firmware, ADSL line board boot code), in combo-box order.
inline constexpr Setting kFirmwareKindSettings[kFirmwareKindCount] = {
    Setting::UpgradeNetworkFirmware, Setting::UpgradeAdslFirmware, Setting::UpgradeAdslBootCode};
[[nodiscard]] FirmwareKind ParseFirmwareKind(std::string_view value);
// withDefaults false: a missing key gives an empty kind (the image information
// looks for tags the installation really configured).
[[nodiscard]] FirmwareKinds ReadFirmwareKinds(std::uint32_t model, const char* iniFile, bool withDefaults = true);
// The type tags the installation configured for a model, kind by kind: the
// first token of each kind's setting, without defaults, whether or not it
// also names a remote file (an image is recognised by its tag alone). Empty
// where the setting is missing or blank.
using FirmwareKindTags = std::array<std::string, kFirmwareKindCount>;
[[nodiscard]] FirmwareKindTags ReadConfiguredFirmwareTags(std::uint32_t model, const char* iniFile);

// Partition 0 is the one reported as current; 1 and 2 are offered for
// upload, backup and next boot. A missing (or over-long) token i gives
// "Partition i".
inline constexpr int kBootPartitionCount = 3;
using BootPartitionNames = std::array<std::string, kBootPartitionCount>;
[[nodiscard]] BootPartitionNames ParseBootPartitionNames(std::string_view value);
[[nodiscard]] BootPartitionNames ReadBootPartitionNames(std::uint32_t model, const char* iniFile);

// Where an SHDSL line-card image goes; a missing or over-long token gives
// the pair "shdsl:", "TEImage.bin.gz".
struct ShdslFirmwareTarget {
    std::string directory = "shdsl:";
    std::string file = "TEImage.bin.gz";
};
[[nodiscard]] ShdslFirmwareTarget ParseShdslFirmwareTarget(std::string_view value);
[[nodiscard]] ShdslFirmwareTarget ReadShdslFirmwareTarget(std::uint32_t model, const char* iniFile);

// The tokens of a multi-part value.
[[nodiscard]] std::vector<std::string> SplitUpgradeTokens(std::string_view value);

} // namespace ovram
