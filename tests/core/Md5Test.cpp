/*
 * Checks the MD5 routines against published digests, against the md5sum command and against
 * themselves with input cut into pieces. On top of that it checks firmware images, which carry a
 * header, a payload and a digest over both. The helpers build test data and images in memory; the
 * tests write them to a temporary directory and hand the paths or open files to the code under
 * test. The file tests need md5sum on the machine.
 */
#include "core/Md5.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace ovram;
using ovram::test::ReadFile;
using ovram::test::TempDir;
using ovram::test::WriteFile;
namespace fs = std::filesystem;

namespace {

// A reproducible byte pattern.
std::string Pattern(std::size_t n, unsigned seed = 1)
{
    std::string s(n, '\0');
    unsigned x = seed;
    // Takes bits 16 to 23 of a linear congruential generator, since its lowest bits repeat after a
    // few steps. Seed 1 gives x = 0x41C67EA6, so the first byte is 0xC6. The same length and seed
    // always give the same bytes.
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return s;
}

// md5sum's opinion of a file.
std::string SystemMd5(const std::string& path)
{
    // The pclose deleter ends the pipe on every return path and is not run for a null pipe. The
    // single quotes keep a path with spaces in one piece.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(("md5sum '" + path + "'").c_str(), "r"), pclose);
    if (!p)
        return {};
    char buf[64] = {};
    if (std::fgets(buf, sizeof buf, p.get()) == nullptr)
        return {};
    // md5sum prints 32 hex digits first and the file name after them, so the rest of the line is
    // dropped.
    return std::string(buf, 32);
}

// An empty result stands for a file that could not be opened or read, and cannot be mistaken for a
// digest of 32 digits.
std::string FileDigest(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return {};
    std::uint8_t d[16];
    const int r = Md5OfFile(f, d);
    std::fclose(f);
    return r == 0 ? Md5DigestToHex(d) : "";
}

// A firmware image: header with the payload length, payload, digest of both.
std::string Image(const std::string& payload)
{
    std::string header(kFirmwareHeaderSize, '\0');
    const auto n = static_cast<std::uint32_t>(payload.size());
    // The length is stored high byte first: 3000 is 0x0BB8 and becomes 00 00 0B B8. It counts the
    // payload alone, without header or digest.
    header[0] = static_cast<char>(n >> 24);
    header[1] = static_cast<char>(n >> 16);
    header[2] = static_cast<char>(n >> 8);
    header[3] = static_cast<char>(n);
    for (std::size_t i = 4; i < header.size(); ++i)
        header[i] = static_cast<char>('A' + i % 26);
    // The digest runs over the header as well, so the length and filler must be in place before
    // this point. The 16 raw bytes go at the end and are not part of their own input.
    Md5Context ctx;
    Md5Init(&ctx);
    Md5Update(&ctx, header.data(), header.size());
    Md5Update(&ctx, payload.data(), payload.size());
    std::uint8_t d[16];
    Md5Final(&ctx, d);
    return header + payload + std::string(reinterpret_cast<char*>(d), 16);
}

} // namespace

TEST(Md5, Rfc1321TestSuite)
{
    struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        char out[33];
        // Filled with a letter so that a leftover zero cannot pass for the terminator the function
        // has to write at out[32].
        std::memset(out, 'z', sizeof out);
        Md5HexDigest(c.text, out);
        EXPECT_STREQ(out, c.digest) << '"' << c.text << '"';
        EXPECT_EQ(Md5Hex(c.text), c.digest);
    }
}

TEST(Md5, PiecewiseUpdatesMatchOneUpdate)
{
    // Lengths around the 56- and 64-byte padding boundaries, fed in uneven pieces.
    for (std::size_t n : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        const std::string data = Pattern(n, static_cast<unsigned>(n));
        Md5Context ctx;
        Md5Init(&ctx);
        // The pieces are 1, 3, 7, 15, 31... bytes long, and min trims the last one: 55 bytes go in
        // as 1, 3, 7, 15 and 29. Padding needs a marker byte and an 8-byte length, so 55 bytes
        // still fit one block while 56 need a second.
        for (std::size_t i = 0, step = 1; i < n; i += step, step = step * 2 + 1)
            Md5Update(&ctx, data.data() + i, std::min(step, n - i));
        std::uint8_t d[16];
        Md5Final(&ctx, d);
        EXPECT_EQ(Md5DigestToHex(d), Md5Hex(data)) << n;
    }
}

TEST(Md5, NullArgumentsDoNothing)
{
    // The text must survive: a null input is ignored, not hashed as an empty string.
    char out[33] = "unchanged";
    Md5HexDigest(nullptr, out);
    EXPECT_STREQ(out, "unchanged");
    Md5HexDigest("abc", nullptr); // no crash
    std::uint8_t d[16];
    EXPECT_EQ(Md5OfFile(nullptr, d), -1);
}

TEST(Md5, FilesAgreeWithMd5sum)
{
    TempDir dir;
    // The sizes include an empty file and lengths one below, at and one above 2048 bytes.
    for (std::size_t n : {0u, 1u, 2047u, 2048u, 2049u, 4096u, 100000u}) {
        const std::string path = dir.File("f" + std::to_string(n));
        WriteFile(path, Pattern(n, 7));
        const std::string expected = SystemMd5(path);
        ASSERT_EQ(expected.size(), 32u) << "md5sum missing?";
        EXPECT_EQ(FileDigest(path), expected) << n;
    }
}

TEST(Md5, FileDigestStartsAtTheCurrentPosition)
{
    TempDir dir;
    const std::string path = dir.File("f");
    WriteFile(path, "headerpayload");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Skips the six bytes of "header". Md5OfFile must neither rewind nor close the file, which
    // stays the caller's to close.
    std::fseek(f, 6, SEEK_SET);
    std::uint8_t d[16];
    ASSERT_EQ(Md5OfFile(f, d), 0);
    std::fclose(f);
    EXPECT_EQ(Md5DigestToHex(d), Md5Hex("payload"));
}

TEST(FirmwareImage, ValidImagesPassWhereverTheDigestFalls)
{
    TempDir dir;
    // Payload sizes put the stored digest inside one read block, at its end,
    // and across the boundary of two 2048-byte reads.
    for (std::size_t n : {0u, 100u, 2048u - 64u - 16u, 2048u - 64u - 8u, 2048u - 64u, 5000u}) {
        // With the 64-byte header, 1968 bytes of payload end the digest exactly at 2048, 1976
        // split it into 8 and 8 bytes, and 1984 start it at the second read.
        const std::string payload = Pattern(n, static_cast<unsigned>(n) + 3);
        const std::string path = dir.File("img" + std::to_string(n));
        const std::string copy = dir.File("copy" + std::to_string(n));
        WriteFile(path, Image(payload));
        std::uint8_t header[kFirmwareHeaderSize] = {};
        EXPECT_EQ(CheckFirmwareImageFile(path.c_str(), header, copy.c_str()), 0) << n;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(header), 64), Image(payload).substr(0, 64));
        EXPECT_EQ(ReadFile(copy), payload) << n; // the copy holds the payload only
        // Both outputs are optional, so an image can be checked without keeping its header or
        // payload.
        EXPECT_EQ(CheckFirmwareImageFile(path.c_str(), nullptr, nullptr), 0);
    }
}

TEST(FirmwareImage, DamagedImagesFail)
{
    TempDir dir;
    // 64 + 3000 + 16 bytes make 3080. The length field must account for the file exactly, so 3079
    // and 3081 bytes both fail.
    const std::string good = Image(Pattern(3000));
    struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte long", good + "x"},
        {"payload byte changed", [&] { std::string s = good; s[64 + 1500] ^= 1; return s; }()},
        {"header byte changed", [&] { std::string s = good; s[10] ^= 1; return s; }()},
        {"digest byte changed", [&] { std::string s = good; s.back() ^= 1; return s; }()},
        {"shorter than a header", good.substr(0, 30)},
        {"empty", ""},
        {"length field huge", [&] { std::string s = good; s[0] = '\xff'; return s; }()},
    };
    for (const auto& c : cases) {
        // The names are shared by all cases, so a copy left behind by one would also fail those
        // after it.
        const std::string path = dir.File("bad.img"), copy = dir.File("bad.copy");
        WriteFile(path, c.bytes);
        std::uint8_t header[kFirmwareHeaderSize];
        std::memset(header, 0x5A, sizeof header);
        EXPECT_EQ(CheckFirmwareImageFile(path.c_str(), header, copy.c_str()), -1) << c.what;
        EXPECT_FALSE(fs::exists(copy)) << c.what;
        EXPECT_EQ(header[0], 0x5A) << c.what; // nothing handed back
    }
    EXPECT_EQ(CheckFirmwareImageFile(dir.File("missing.img").c_str(), nullptr, nullptr), -1);
    EXPECT_EQ(CheckFirmwareImageFile(nullptr, nullptr, nullptr), -1);
    const std::string path = dir.File("good.img");
    WriteFile(path, good);
    // The image itself is good here; the check still fails because the copy's directory does not
    // exist.
    EXPECT_EQ(CheckFirmwareImageFile(path.c_str(), nullptr, dir.File("no/dir/copy").c_str()), -1);
}

TEST(FileHelpers, SizeAndByteSwap)
{
    TempDir dir;
    WriteFile(dir.File("f"), std::string(1234, 'x'));
    EXPECT_EQ(GetFileSize(dir.File("f").c_str()), 1234);
    // Failure is -1, which keeps a missing file apart from an empty one.
    EXPECT_EQ(GetFileSize(dir.File("missing").c_str()), -1);
    EXPECT_EQ(GetFileSize(nullptr), -1);
    EXPECT_EQ(ByteSwap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(ByteSwap32(ByteSwap32(0xDEADBEEFu)), 0xDEADBEEFu);
}
