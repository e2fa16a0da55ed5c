/*
 * Reads the upgrade settings of the installation and of each NE model and turns their text into
 * typed values for the transfer dialogs. The Read functions fetch a number or text by key;
 * multi-part text then goes to a Parse function that needs nothing but the string. All the
 * splitting is done by SplitUpgradeTokens. A token too long for its transfer record field is
 * refused, not cut, and its value falls back to empty or to a default. Nothing is kept here
 * between calls.
 */
#include "ne/UpgradeSettings.h"

#include "core/Settings.h"

namespace ovram {

namespace {

std::string Trim(std::string_view text)
{
    std::size_t first = text.find_first_not_of(" \t");
    // Text of blanks only ends here: substr throws when it is given npos as its start.
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(" \t");
    // " a b " has first 1 and last 3, so 3 characters are kept: "a b". Blanks inside the text
    // stay.
    return std::string(text.substr(first, last - first + 1));
}

// A model's member of a per-model key family ("CFGFILE" + model); without
// its default, a missing key reads as empty.
std::string ReadModelText(Setting setting, std::uint32_t model, const char* iniFile, bool withDefault = true)
{
    // A std::string must not be built from a null pointer, so null becomes the empty name.
    const std::string file = iniFile != nullptr ? iniFile : "";
    const std::string suffix = std::to_string(model);
    if (withDefault)
        return ReadSettingText(setting, file, suffix);
    return ReadSettingTextIfPresent(setting, file, suffix).value_or(std::string());
}

} // namespace

UpgradeSettings ReadUpgradeSettings(const char* iniFile)
{
    UpgradeSettings s;
    const std::string file = iniFile != nullptr ? iniFile : "";
    s.dataSize = static_cast<std::uint32_t>(ReadSetting(Setting::FtpDataSize, file));
    s.rateLimitMs = static_cast<std::uint32_t>(ReadSetting(Setting::FtpRateLimit, file));
    s.maxSession = static_cast<std::int32_t>(ReadSetting(Setting::FtpMaxSession, file));
    s.ftpPort = static_cast<std::uint16_t>(ReadSetting(Setting::FtpPort, file));
    // Widened to 64 bits before the multiplication: 4194304 KB are 2^32 bytes, which 32 bits could
    // not hold.
    s.configMaxBytes = static_cast<std::uint64_t>(ReadSetting(Setting::FtpConfigMaxKb, file)) * 1024;
    s.firmwareMaxBytes = static_cast<std::uint64_t>(ReadSetting(Setting::FtpFirmwareMaxKb, file)) * 1024;
    s.transferTimeoutMs = static_cast<int>(ReadSetting(Setting::FtpMaxTime, file)) * 1000;
    return s;
}

ConfigFileNames ReadConfigFileNames(std::uint32_t model, const char* iniFile)
{
    ConfigFileNames names;
    // These names are trimmed but not split, so a blank or comma inside a file name stays part of
    // it.
    names.file = Trim(ReadModelText(Setting::UpgradeConfigFile, model, iniFile));
    names.digestFile = Trim(ReadModelText(Setting::UpgradeDigestFile, model, iniFile));
    names.directory = Trim(ReadModelText(Setting::UpgradeConfigDrive, model, iniFile));
    return names;
}

// "tag, f.bin" gives "tag" from 0 to 3; the search goes on at 3, finds "f" at 5 and takes the
// rest, as no separator follows. Text of separators only gives no tokens.
std::vector<std::string> SplitUpgradeTokens(std::string_view value)
{
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < value.size()) {
        std::size_t start = value.find_first_not_of(", ", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = value.find_first_of(", ", start);
        if (end == std::string_view::npos)
            end = value.size();
        tokens.emplace_back(value.substr(start, end - start));
        at = end;
    }
    return tokens;
}

FirmwareKind ParseFirmwareKind(std::string_view value)
{
    std::vector<std::string> tokens = SplitUpgradeTokens(value);
    // A tag of 15 characters passes, one of 16 empties the whole kind. Tokens after the second are
    // ignored.
    if (tokens.size() < 2 || tokens[0].size() > kFirmwareTagMax || tokens[1].size() > kRemoteFileMax)
        return {};
    return {tokens[0], tokens[1]};
}

FirmwareKinds ReadFirmwareKinds(std::uint32_t model, const char* iniFile, bool withDefaults)
{
    FirmwareKinds kinds;
    for (int i = 0; i < kFirmwareKindCount; ++i)
        kinds[i] = ParseFirmwareKind(ReadModelText(kFirmwareKindSettings[i], model, iniFile, withDefaults));
    return kinds;
}

FirmwareKindTags ReadConfiguredFirmwareTags(std::uint32_t model, const char* iniFile)
{
    FirmwareKindTags tags;
    for (int i = 0; i < kFirmwareKindCount; ++i) {
        // The tag's length is not checked here, unlike in ParseFirmwareKind.
        const std::vector<std::string> tokens =
            SplitUpgradeTokens(ReadModelText(kFirmwareKindSettings[i], model, iniFile, false));
        if (!tokens.empty())
            tags[i] = tokens[0];
    }
    return tags;
}

BootPartitionNames ParseBootPartitionNames(std::string_view value)
{
    std::vector<std::string> tokens = SplitUpgradeTokens(value);
    BootPartitionNames names;
    for (int i = 0; i < kBootPartitionCount; ++i) {
        // Separators collapse, so a partition cannot be skipped: ",b" names partition 0 "b" and
        // leaves 1 and 2 with their defaults.
        bool usable = static_cast<std::size_t>(i) < tokens.size() && tokens[i].size() <= kPartitionNameMax;
        names[i] = usable ? tokens[i] : "Partition " + std::to_string(i);
    }
    return names;
}

BootPartitionNames ReadBootPartitionNames(std::uint32_t model, const char* iniFile)
{
    return ParseBootPartitionNames(ReadModelText(Setting::UpgradeBootPartitions, model, iniFile));
}

ShdslFirmwareTarget ParseShdslFirmwareTarget(std::string_view value)
{
    std::vector<std::string> tokens = SplitUpgradeTokens(value);
    // Here the empty braces mean the struct's default pair, not empty strings. Both parts are
    // replaced together, so a configured directory is never combined with the default file.
    if (tokens.size() < 2 || tokens[0].size() > kRemoteDirectoryMax || tokens[1].size() > kRemoteFileMax)
        return {};
    return {tokens[0], tokens[1]};
}

ShdslFirmwareTarget ReadShdslFirmwareTarget(std::uint32_t model, const char* iniFile)
{
    return ParseShdslFirmwareTarget(ReadModelText(Setting::UpgradeShdslFirmware, model, iniFile));
}

} // namespace ovram
