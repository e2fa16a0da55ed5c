/*
 * Checks how an image file is judged and read back. The cases build images in memory, damage some
 * of them by a byte, write them to a temporary folder and pass the path to
 * CheckFirmwareImageForKind, which also compares the tag, or to ReadFirmwareImage, which takes no
 * tag. The sizes rest on a 64-byte header and a 16-byte digest around the payload, so 1000 payload
 * bytes make a file of 1080.
 */
#include "core/FirmwareImage.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/ne/FirmwareImageFiles.h"
#include "tests/support/TestSupport.h"

using namespace ovram;
using ovram::test::FirmwareImageBytes;
using ovram::test::ImagePayload;
using ovram::test::TempDir;
using ovram::test::WriteFile;

namespace {

constexpr const char* kNetworkTag = "KV6604";
constexpr const char* kLineTag = "TRX5917FW";

std::string Sound(std::size_t payload, const char* tag = kNetworkTag)
{
    return FirmwareImageBytes(tag, "v3.0.1", ImagePayload(payload));
}

// Flips the lowest bit of the last digest byte, so the length still fits and only the digest can
// disagree. back() needs a non-empty string; even an empty payload gives 80 bytes.
std::string WithTrailerByteFlipped(std::string bytes)
{
    bytes.back() = static_cast<char>(bytes.back() ^ 0x01);
    return bytes;
}

std::string WithPayloadByteFlipped(std::string bytes)
{
    // With a 64-byte header this is byte 67, the fourth of the payload; a payload under four bytes
    // would have its trailer changed instead.
    bytes[kFirmwareHeaderSize + 3] = static_cast<char>(bytes[kFirmwareHeaderSize + 3] ^ 0x40);
    return bytes;
}

struct ImageCase {
    const char* what;
    std::string bytes;
    const char* kindTag;
    FirmwareImageStatus expected;
};

TEST(FirmwareImage, UploadCheckAcceptsOnlySoundImagesOfTheChosenKind)
{
    const ImageCase cases[] = {
        {"sound image of the kind", Sound(1000), kNetworkTag, FirmwareImageStatus::Ok},
        {"empty payload", Sound(0), kNetworkTag, FirmwareImageStatus::Ok},
        // Payload and trailer fill whole 2048-byte reads of the digest loop.
        {"payload plus trailer a multiple of 2048", Sound(2 * 2048 - 16), kNetworkTag, FirmwareImageStatus::Ok},
        {"L + 80 bytes with a bad trailer", WithTrailerByteFlipped(Sound(1000)), kNetworkTag,
         FirmwareImageStatus::Corrupted},
        {"one payload byte changed", WithPayloadByteFlipped(Sound(1000)), kNetworkTag, FirmwareImageStatus::Corrupted},
        {"one byte longer", Sound(1000) + "x", kNetworkTag, FirmwareImageStatus::Corrupted},
        {"one byte shorter", Sound(1000).substr(0, 64 + 1000 + 15), kNetworkTag, FirmwareImageStatus::Corrupted},
        {"shorter than a header", std::string(40, 'a'), kNetworkTag, FirmwareImageStatus::Corrupted},
        {"empty file", std::string(), kNetworkTag, FirmwareImageStatus::Corrupted},
        {"another kind's tag", Sound(1000, kLineTag), kNetworkTag, FirmwareImageStatus::TypeMismatch},
        {"tag differs in case only", Sound(1000, "kv6604"), kNetworkTag, FirmwareImageStatus::TypeMismatch},
        {"tag is a prefix of the kind's", Sound(1000, "KV66"), kNetworkTag, FirmwareImageStatus::TypeMismatch},
        // A bad image of another kind is reported as bad, not as mismatched.
        {"another kind's tag and a bad trailer", WithTrailerByteFlipped(Sound(1000, kLineTag)), kNetworkTag,
         FirmwareImageStatus::Corrupted},
    };
    TempDir dir;
    for (const ImageCase& c : cases) {
        const std::string path = dir.File("image.enc");
        WriteFile(path, c.bytes);
        const FirmwareImageCheck r = CheckFirmwareImageForKind(path, c.kindTag);
        EXPECT_EQ(r.status, c.expected) << c.what;
        // The size is expected for refused files too: 40 for the one shorter than a header, 0 for
        // the empty one.
        EXPECT_EQ(r.fileSize, c.bytes.size()) << c.what;
    }
}

TEST(FirmwareImage, HeaderTextsAndLengthComeBackFromASoundImage)
{
    TempDir dir;
    const std::string path = dir.File("image.enc");
    // 70000 is 0x00011170, beyond 16 bits, so a length read in the wrong byte order or cut to two
    // bytes gives another number.
    WriteFile(path, FirmwareImageBytes("TRX5917BR", "boot 1.2 build 7", ImagePayload(70000)));
    const FirmwareImageCheck r = ReadFirmwareImage(path);
    ASSERT_EQ(r.status, FirmwareImageStatus::Ok);
    EXPECT_EQ(FirmwarePayloadLength(r.header), 70000u);
    EXPECT_EQ(FirmwareTypeTag(r.header), "TRX5917BR");
    EXPECT_EQ(FirmwareVersion(r.header), "boot 1.2 build 7");
    EXPECT_EQ(r.fileSize, 70000u + 80u);
}

TEST(FirmwareImage, TextsThatFillTheirFieldsEndAtTheField)
{
    FirmwareImageHeader h{};
    // Neither field keeps a terminating zero, so the readers have to stop at 16 and 44 characters
    // by the field's size.
    std::memset(h.typeTag, 'T', sizeof h.typeTag);
    std::memset(h.version, 'V', sizeof h.version);
    EXPECT_EQ(FirmwareTypeTag(h), std::string(16, 'T'));
    EXPECT_EQ(FirmwareVersion(h), std::string(44, 'V'));
}

TEST(FirmwareImage, FilesThatCannotBeReadGiveTheSystemsText)
{
    TempDir dir;
    const FirmwareImageCheck missing = ReadFirmwareImage(dir.File("missing.enc"));
    EXPECT_EQ(missing.status, FirmwareImageStatus::FileError);
    EXPECT_FALSE(missing.fileError.empty());
    // A folder exists but cannot be read as an image: that is a file error, not a corrupted image.
    const FirmwareImageCheck folder = CheckFirmwareImageForKind(dir.Path(), kNetworkTag);
    EXPECT_EQ(folder.status, FirmwareImageStatus::FileError);
    EXPECT_FALSE(folder.fileError.empty());
    EXPECT_LE(folder.fileError.size(), 127u);
}

} // namespace
