/*
 * Computes MD5 digests piece by piece and uses them to check firmware image files. A digest takes
 * Md5Init, any number of Md5Update calls and then Md5Final; the context carries the state, the bit
 * count and the bytes of an unfinished block between calls. The text and file helpers run that
 * sequence for their callers. The firmware check hashes the image while reading it and, when
 * asked, writes a copy of its payload along the way.
 */
#include "core/Md5.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "core/FileAccess.h"
#include "core/PathUtil.h"

namespace ovram {
namespace {

constexpr std::uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Needs c from 1 to 31, since a shift by 32 is undefined; kShift holds 4 to 23.
inline std::uint32_t Rotl(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

} // namespace

void Md5Transform(std::uint32_t state[4], const std::uint8_t block[64])
{
    std::uint32_t x[16];
    // The words are put together from bytes, lowest first, so the result does not depend on the
    // machine's byte order.
    for (int i = 0; i < 16; ++i)
        x[i] = std::uint32_t{block[i * 4]} | (std::uint32_t{block[i * 4 + 1]} << 8) |
               (std::uint32_t{block[i * 4 + 2]} << 16) | (std::uint32_t{block[i * 4 + 3]} << 24);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The four values change places each step. The new b needs the old a and the old b, so a
        // is overwritten last.
        const std::uint32_t tmp = d;
        d = c;
        c = b;
        b = b + Rotl(a + f + kT[i] + x[g], kShift[i]);
        a = tmp;
    }
    // Adding to the former state, rather than replacing it, chains each block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Md5Init(Md5Context* ctx)
{
    if (ctx == nullptr)
        return;
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xefcdab89;
    ctx->state[2] = 0x98badcfe;
    ctx->state[3] = 0x10325476;
    ctx->bitCount = 0;
    std::memset(ctx->buffer, 0, sizeof ctx->buffer);
}

void Md5Update(Md5Context* ctx, const void* data, std::size_t length)
{
    if (ctx == nullptr || (data == nullptr && length != 0))
        return;
    const auto* p = static_cast<const std::uint8_t*>(data);
    // The number of bytes waiting in the buffer follows from the bit count: after 100 bytes it is
    // 100 & 63 = 36.
    std::size_t used = static_cast<std::size_t>((ctx->bitCount >> 3) & 63);
    ctx->bitCount += static_cast<std::uint64_t>(length) << 3;
    if (used != 0) {
        // With 36 bytes waiting and 50 new ones, 28 complete the block and are hashed, and the
        // other 22 go to the start of the buffer below.
        const std::size_t take = std::min(length, 64 - used);
        std::memcpy(ctx->buffer + used, p, take);
        used += take;
        p += take;
        length -= take;
        // The block is still not full; the bytes wait for the next call.
        if (used < 64)
            return;
        Md5Transform(ctx->state, ctx->buffer);
    }
    // Whole blocks are hashed straight from the caller's data without passing through the buffer.
    while (length >= 64) {
        Md5Transform(ctx->state, p);
        p += 64;
        length -= 64;
    }
    if (length != 0)
        std::memcpy(ctx->buffer, p, length);
}

void Md5Final(Md5Context* ctx, std::uint8_t digest[16])
{
    if (ctx == nullptr || digest == nullptr)
        return;
    // Taken before the padding, because Md5Update counts the padding bytes as well.
    const std::uint64_t bits = ctx->bitCount;
    std::uint8_t pad[72] = {0x80};
    const std::size_t used = static_cast<std::size_t>((bits >> 3) & 63);
    // Pads to 56 bytes within a block, leaving 8 for the length. With 3 bytes used, 53 are added
    // (3 + 53 + 8 = 64); with 60 used there is no room left, so 60 are added and a second block is
    // filled (60 + 60 + 8 = 128). The most is 64, for 56 used.
    const std::size_t padLen = used < 56 ? 56 - used : 120 - used;
    Md5Update(ctx, pad, padLen);
    std::uint8_t len[8];
    for (int i = 0; i < 8; ++i)
        len[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    Md5Update(ctx, len, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[i * 4 + j] = static_cast<std::uint8_t>(ctx->state[i] >> (8 * j));
    // The context is cleared, so it needs Md5Init before it can serve again.
    std::memset(ctx, 0, sizeof *ctx);
}

std::string Md5DigestToHex(const std::uint8_t digest[16])
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        out[i * 2] = kHex[digest[i] >> 4];
        out[i * 2 + 1] = kHex[digest[i] & 15];
    }
    return out;
}

std::string Md5Hex(std::string_view bytes)
{
    Md5Context ctx;
    Md5Init(&ctx);
    Md5Update(&ctx, bytes.data(), bytes.size());
    std::uint8_t d[16];
    Md5Final(&ctx, d);
    return Md5DigestToHex(d);
}

void Md5HexDigest(const char* text, char out[33])
{
    if (text == nullptr || out == nullptr)
        return;
    const std::string hex = Md5Hex(text);
    // 33 bytes: the 32 digits and the terminating zero.
    std::memcpy(out, hex.c_str(), 33);
}

// Hashes from the file's current position to its end and leaves the file open for the caller.
int Md5OfFile(std::FILE* file, std::uint8_t digest[16])
{
    if (file == nullptr || digest == nullptr)
        return -1;
    Md5Context ctx;
    Md5Init(&ctx);
    std::uint8_t buf[2048];
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, file);
        Md5Update(&ctx, buf, n);
        // A short read means the end or an error, and only ferror tells which. A file of exactly
        // 2048 bytes ends with a second read of 0 bytes.
        if (n < sizeof buf) {
            if (std::ferror(file))
                return -1;
            break;
        }
    }
    Md5Final(&ctx, digest);
    return 0;
}

// Gives -1 for a null path, a path that cannot be examined and anything that is not a regular
// file.
std::int64_t GetFileSize(const char* path)
{
    if (path == nullptr)
        return -1;
    struct stat st{};
    if (::stat(NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

// Reverses the byte order: 0x12345678 becomes 0x78563412.
std::uint32_t ByteSwap32(std::uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// An image is a header, the payload and a 16-byte MD5 digest of both. Returns 0 only when the
// sizes and the digest agree and the copy, if asked for, is in place; otherwise -1. header64 must
// have room for kFirmwareHeaderSize bytes.
int CheckFirmwareImageFile(const char* path, std::uint8_t* header64, const char* copyPath)
{
    if (path == nullptr)
        return -1;
    const std::int64_t size = GetFileSize(path);
    if (size < 0)
        return -1;
    const std::string imagePath = NativePath(path);
    // The image a person chose: a pipe or a device there is refused at once
    // rather than waited on.
    const int fd = OpenRegularForReading(imagePath);
    std::FILE* in = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (in == nullptr) {
        if (fd >= 0)
            ::close(fd);
        std::printf("Error opening file %s\n", path);
        return -1;
    }
    // The copy is written beside its place and put there once the image
    // checked out; until then, and after a failure, there is none.
    std::optional<CReplacingFile> copy;
    if (copyPath != nullptr) {
        const std::string copyNative = NativePath(copyPath);
        std::remove(copyNative.c_str());
        copy.emplace(copyNative, FileReaders::Everyone);
        if (!copy->Open()) {
            std::printf("Error opening file %s\n", copyPath);
            std::fclose(in);
            return -1;
        }
    }
    // Closes the input, so it may be used only up to the fclose after the digest comparison.
    auto fail = [&] {
        std::fclose(in);
        return -1;
    };

    std::uint8_t header[kFirmwareHeaderSize];
    if (std::fread(header, 1, sizeof header, in) != sizeof header)
        return fail();
    // The payload length stands in the first four bytes, highest first: 00 01 00 00 is 65536. It
    // is widened to 64 bits so the sum below cannot wrap.
    const std::uint64_t payload = (std::uint64_t{header[0]} << 24) | (std::uint64_t{header[1]} << 16) |
                                  (std::uint64_t{header[2]} << 8) | header[3];
    if (static_cast<std::uint64_t>(size) != payload + kFirmwareHeaderSize + 16)
        return fail();

    Md5Context ctx;
    Md5Init(&ctx);
    // The header counts towards the digest but is not written to the copy.
    Md5Update(&ctx, header, sizeof header);
    std::uint8_t stored[16];
    std::size_t storedGot = 0;
    std::uint64_t left = payload;
    std::uint8_t buf[2048];
    // Each piece read is split into payload and stored digest. With a payload of 2040 bytes, the
    // first read of 2048 brings 2040 of payload and 8 of the digest, and the second read brings
    // the other 8.
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, in);
        std::size_t i = 0;
        // The block boundary may fall anywhere, also inside the stored digest.
        const std::size_t body = static_cast<std::size_t>(std::min<std::uint64_t>(left, n));
        if (body > 0) {
            Md5Update(&ctx, buf, body);
            if (copy && !copy->Append(buf, body))
                return fail();
            left -= body;
            i = body;
        }
        // Limited to the room left in stored, so extra bytes are ignored if the file grew after
        // its size was taken.
        const std::size_t tail = std::min<std::size_t>(n - i, sizeof stored - storedGot);
        std::memcpy(stored + storedGot, buf + i, tail);
        storedGot += tail;
        if (n < sizeof buf)
            break;
    }
    // A file that became shorter meanwhile shows up here as missing payload or an incomplete
    // digest.
    if (std::ferror(in) || left != 0 || storedGot != sizeof stored)
        return fail();
    std::uint8_t digest[16];
    Md5Final(&ctx, digest);
    if (std::memcmp(digest, stored, sizeof digest) != 0)
        return fail();
    std::fclose(in);
    // The input is already closed here, so a failed Commit returns directly and not through fail.
    if (copy && !copy->Commit())
        return -1;
    // The caller's header is written last, so every failure leaves it untouched.
    if (header64 != nullptr)
        std::memcpy(header64, header, sizeof header);
    return 0;
}

} // namespace ovram
