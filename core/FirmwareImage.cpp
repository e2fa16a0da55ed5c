/*
 * Checks a firmware image on the local disk before a transfer and decodes the fields of its
 * header. The check runs in stages, each reached only when the one before it passed: the file is
 * probed for readability and size, its format is verified, and its type tag is compared with the
 * wanted kind. One FirmwareImageCheck carries the outcome through the stages.
 */
#include "core/FirmwareImage.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/FileAccess.h"
#include "core/PathUtil.h"
#include "core/TextFields.h"

namespace ovram {
namespace {

std::string SystemError(int code)
{
    std::string text = FileFailureReason(code);
    if (text.size() > 127)
        text.resize(127);
    return text;
}

} // namespace

std::uint32_t FirmwarePayloadLength(const FirmwareImageHeader& header)
{
    const std::uint8_t* b = header.payloadLength;
    // Each byte is widened before its shift: promoted to a signed int, a byte of 0x80 or more
    // shifted by 24 would not fit. Bytes 00 01 02 00 give 66048.
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

std::string FirmwareTypeTag(const FirmwareImageHeader& header)
{
    return FieldText(header.typeTag, sizeof header.typeTag);
}

std::string FirmwareVersion(const FirmwareImageHeader& header)
{
    return FieldText(header.version, sizeof header.version);
}

bool ProbeLocalFile(const std::string& path, std::uint32_t& size, std::string& error)
{
    const std::string native = NativePath(path);
    // A pipe or a device chosen as the image would hold the window until
    // someone wrote to it: only a regular file is opened.
    const int fd = OpenRegularForReading(native);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (f == nullptr) {
        // The text is taken before close, which may change errno.
        error = SystemError(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    std::uint8_t probe[40];
    const std::size_t got = std::fread(probe, 1, sizeof probe, f);
    // A short count alone is no failure: a 10-byte file passes this test.
    const bool readError = got < sizeof probe && std::ferror(f) != 0;
    // Kept now because fclose may overwrite errno.
    const int readErrno = errno;
    std::fclose(f);
    if (readError) {
        error = SystemError(readErrno);
        return false;
    }
    // Cleared so that a code left by an earlier call is not reported as the reason.
    errno = 0;
    const std::int64_t length = GetFileSize(native.c_str());
    if (length < 0) {
        error = SystemError(errno != 0 ? errno : EINVAL);
        return false;
    }
    // The transfer counts bytes in 32 bits.
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        error = SystemError(EFBIG);
        return false;
    }
    size = static_cast<std::uint32_t>(length);
    return true;
}

FirmwareImageCheck ReadFirmwareImage(const std::string& path)
{
    FirmwareImageCheck result;
    if (!ProbeLocalFile(path, result.fileSize, result.fileError))
        return result;
    std::uint8_t header[kFirmwareHeaderSize];
    if (CheckFirmwareImageFile(NativePath(path).c_str(), header, nullptr) != 0) {
        result.status = FirmwareImageStatus::Corrupted;
        return result;
    }
    std::memcpy(&result.header, header, sizeof header);
    result.status = FirmwareImageStatus::Ok;
    return result;
}

FirmwareImageCheck CheckFirmwareImageForKind(const std::string& path, std::string_view kindTag)
{
    FirmwareImageCheck result = ReadFirmwareImage(path);
    // The tag is looked at only after Ok; otherwise the header is still all zeros and the earlier
    // status must stand.
    if (result.status == FirmwareImageStatus::Ok && FirmwareTypeTag(result.header) != kindTag)
        result.status = FirmwareImageStatus::TypeMismatch;
    return result;
}

} // namespace ovram
