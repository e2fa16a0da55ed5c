#pragma once
// MD5 message digest (RFC 1321): password digests, configuration backup
// digest lines and the firmware image check.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace ovram {

struct Md5Context {
    std::uint32_t state[4];
    std::uint64_t bitCount;
    std::uint8_t buffer[64];
};

void Md5Init(Md5Context* ctx);
void Md5Update(Md5Context* ctx, const void* data, std::size_t length);
void Md5Final(Md5Context* ctx, std::uint8_t digest[16]);
// One 64-byte block into the state.
void Md5Transform(std::uint32_t state[4], const std::uint8_t block[64]);

// 32 lower-case hex digits and a NUL into out (33 bytes); nothing for null pointers.
void Md5HexDigest(const char* text, char out[33]);
// The same as a string, for any bytes.
[[nodiscard]] std::string Md5Hex(std::string_view bytes);
[[nodiscard]] std::string Md5DigestToHex(const std::uint8_t digest[16]);

// Digest of the file from its position to its end, read in 2048-byte blocks.
// 0, or -1 for a null argument or a read error.
[[nodiscard]] int Md5OfFile(std::FILE* file, std::uint8_t digest[16]);

// Firmware image: a 64-byte header whose first 4 bytes are the payload length
// L (big-endian), L payload bytes, the 16-byte MD5 of header and payload.
inline constexpr std::size_t kFirmwareHeaderSize = 64;
// 0 when the file is a valid image (header copied to header64 when given;
// with copyPath the payload is written there), -1 otherwise (the copy removed).
[[nodiscard]] int CheckFirmwareImageFile(const char* path, std::uint8_t* header64, const char* copyPath);

// Size in bytes, -1 when the file cannot be opened or queried.
[[nodiscard]] std::int64_t GetFileSize(const char* path);
[[nodiscard]] std::uint32_t ByteSwap32(std::uint32_t value);

} // namespace ovram
