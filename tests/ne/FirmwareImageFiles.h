#pragma once
// Firmware images for the tests: header, payload, MD5 trailer, written to disk.

#include <cstdint>
#include <cstring>
#include <string>

#include "core/FirmwareImage.h"
#include "core/Md5.h"
#include "tests/support/TestSupport.h"

namespace ovram::test {

// A reproducible payload of n bytes holding CR LF pairs and 0x1A among the rest.
inline std::string ImagePayload(std::size_t n, unsigned seed = 7)
{
    std::string s(n, '\0');
    unsigned x = seed;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = static_cast<char>(x >> 16);
        if (i % 97 == 0)
            s[i] = '\r';
        else if (i % 97 == 1)
            s[i] = '\n';
        else if (i % 89 == 0)
            s[i] = '\x1a';
    }
    return s;
}

// A sound image: the big-endian payload length, tag and version, the payload,
// the digest of everything before it.
inline std::string FirmwareImageBytes(const std::string& tag, const std::string& version, const std::string& payload)
{
    FirmwareImageHeader h{};
    const auto n = static_cast<std::uint32_t>(payload.size());
    h.payloadLength[0] = static_cast<std::uint8_t>(n >> 24);
    h.payloadLength[1] = static_cast<std::uint8_t>(n >> 16);
    h.payloadLength[2] = static_cast<std::uint8_t>(n >> 8);
    h.payloadLength[3] = static_cast<std::uint8_t>(n);
    std::strncpy(h.typeTag, tag.c_str(), sizeof h.typeTag - 1);
    std::strncpy(h.version, version.c_str(), sizeof h.version - 1);
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes += payload;
    Md5Context ctx;
    Md5Init(&ctx);
    Md5Update(&ctx, bytes.data(), bytes.size());
    std::uint8_t digest[16];
    Md5Final(&ctx, digest);
    bytes.append(reinterpret_cast<const char*>(digest), sizeof digest);
    return bytes;
}

inline std::string WriteFirmwareImage(const TempDir& dir, const std::string& name, const std::string& tag,
                                      const std::string& version, std::size_t payloadSize)
{
    const std::string path = dir.File(name);
    WriteFile(path, FirmwareImageBytes(tag, version, ImagePayload(payloadSize)));
    return path;
}

} // namespace ovram::test
