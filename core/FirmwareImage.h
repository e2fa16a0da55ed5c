#pragma once
// Firmware image files as the NEs take them: a 64-byte header (payload length,
// type tag, version text), the payload, and the MD5 of header and payload.
// The client checks an image and moves it unchanged; it never reads the payload.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Md5.h"

namespace ovram {

#pragma pack(push, 1)
struct FirmwareImageHeader {
    std::uint8_t payloadLength[4];  // +0 L, big-endian
    char typeTag[16];               // +4 NUL-terminated; compared with a firmware kind's tag
    char version[44];               // +20 NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(FirmwareImageHeader) == kFirmwareHeaderSize);
static_assert(offsetof(FirmwareImageHeader, typeTag) == 4);
static_assert(offsetof(FirmwareImageHeader, version) == 20);

// The digest that ends the file: the whole file is L + 80 bytes.
inline constexpr std::size_t kFirmwareTrailerSize = 16;

[[nodiscard]] std::uint32_t FirmwarePayloadLength(const FirmwareImageHeader& header);
// The header's texts up to their NUL; a text that fills its field ends there.
[[nodiscard]] std::string FirmwareTypeTag(const FirmwareImageHeader& header);
[[nodiscard]] std::string FirmwareVersion(const FirmwareImageHeader& header);

// What the check before a transfer found.
enum class FirmwareImageStatus {
    Ok,
    FileError,      // the file could not be opened or read: fileError holds the system's text
    Corrupted,      // not L + 80 bytes, or the trailer is not the digest of what precedes it
    TypeMismatch,   // a sound image of another firmware kind
};

struct FirmwareImageCheck {
    FirmwareImageStatus status = FirmwareImageStatus::FileError;
    std::string fileError;          // at most 127 characters
    std::uint32_t fileSize = 0;     // the transfer's total
    FirmwareImageHeader header{};   // valid when the image passed the format check
};

// A local file about to be uploaded: it opens for reading, its first bytes
// read, and its size fits the transfer's 32-bit count. False with the
// system's text (at most 127 characters) otherwise.
[[nodiscard]] bool ProbeLocalFile(const std::string& path, std::uint32_t& size, std::string& error);

// Opens the local file, notes its size and checks the format (size and MD5
// trailer). The tag is not compared.
[[nodiscard]] FirmwareImageCheck ReadFirmwareImage(const std::string& path);

// ReadFirmwareImage, then the header's tag must equal the kind's tag exactly
// (case counts): what an upload of that kind accepts.
[[nodiscard]] FirmwareImageCheck CheckFirmwareImageForKind(const std::string& path, std::string_view kindTag);

} // namespace ovram
