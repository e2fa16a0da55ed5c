#include "ne/ConfigBackupFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileAccess.h"
#include "core/Md5.h"
#include "ne/FtpTransfer.h"

namespace ovram {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

ConfigFileCheck CheckConfigBackupFile(const std::string& path, std::uint32_t& length, std::string& error)
{
    // A pipe or a device chosen as the backup would hold the window until
    // someone wrote to it: only a regular file is opened.
    const int fd = OpenRegularForReading(path);
    std::unique_ptr<std::FILE, FileCloser> file(fd >= 0 ? ::fdopen(fd, "rb") : nullptr);
    if (!file) {
        error = FileErrorText(path, errno);
        if (fd >= 0)
            ::close(fd);
        return ConfigFileCheck::Unreadable;
    }
    char head[kConfigHeadSize] = {};
    std::size_t got = std::fread(head, 1, sizeof head, file.get());
    if (std::ferror(file.get())) {
        error = FileErrorText(path, errno);
        return ConfigFileCheck::Unreadable;
    }
    struct stat st {};
    if (::fstat(fileno(file.get()), &st) != 0) {
        error = FileErrorText(path, errno);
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
