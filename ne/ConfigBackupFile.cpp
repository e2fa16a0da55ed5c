#include "ne/ConfigBackupFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <sys/stat.h>

#include "core/Md5.h"

namespace ovram {

namespace {

std::string FileError(const std::string& path)
{
    char buffer[256] = {};
    const char* reason = strerror_r(errno, buffer, sizeof buffer);
    std::string text = path + ": " + (reason != nullptr ? reason : "file error");
    if (text.size() > 127)
        text.resize(127);
    return text;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

ConfigFileCheck CheckConfigBackupFile(const std::string& path, std::uint32_t& length, std::string& error)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = FileError(path);
        return ConfigFileCheck::Unreadable;
    }
    char head[kConfigHeadSize] = {};
    std::size_t got = std::fread(head, 1, sizeof head, file.get());
    if (std::ferror(file.get())) {
        error = FileError(path);
        return ConfigFileCheck::Unreadable;
    }
    struct stat st {};
    if (::fstat(fileno(file.get()), &st) != 0) {
        error = FileError(path);
        return ConfigFileCheck::Unreadable;
    }
    length = static_cast<std::uint32_t>(st.st_size);

    std::string_view line(head, got);
    line = line.substr(0, line.find_first_of("\r\n"));
    // Bytes 32 and 33 are the line end whatever they hold; the digest covers
    // what follows them, so a file too short to have them is no backup.
    if (line.size() != kConfigDigestChars || got < kConfigFirstLineSize)
        return ConfigFileCheck::Malformed;
    std::uint8_t md5[16] = {};
    if (std::fseek(file.get(), static_cast<long>(kConfigFirstLineSize), SEEK_SET) != 0 ||
        Md5OfFile(file.get(), md5) != 0)
        return ConfigFileCheck::Malformed;
    const std::string digest = Md5DigestToHex(md5);
    for (std::size_t i = 0; i < kConfigDigestChars; ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != digest[i])
            return ConfigFileCheck::Malformed;
    return ConfigFileCheck::Accepted;
}

} // namespace ovram
