/*
 * Checks the message header helpers: filling a header, counting records, building error texts,
 * comparing kinds and reading records back through the header. The header refers to a record
 * buffer owned by the caller, so the helpers move no record data except the error text. A message
 * is first initialised, then its records are written and counted one by one, or it is built in one
 * call with a single record. The helpers that fill or count return 0 or -1, while the comparisons
 * return 1 or 0. Addressing by name also relies on a resolver held outside the message.
 */
#include "core/wire/EmsMsg.h"

#include <array>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using namespace ovram;

namespace {
// Fills the header with junk, so a field that the tested call forgets to set shows up as a wrong
// value instead of a lucky zero.
EmsMsg Filled(std::uint8_t byte)
{
    EmsMsg m;
    std::memset(&m, byte, sizeof m);
    return m;
}
} // namespace

TEST(EmsMsg, InitSetsTheHeaderAndKeepsTheInvokeId)
{
    EmsMsg m = Filled(0xAB);
    // Set after the junk fill and before the call, because this is the one field that initialising
    // must leave as it was.
    m.invokeId = 123;
    int rec[4] = {};
    ASSERT_EQ(InitEmsMsg(&m, kEmsQuery, 811, sizeof rec[0], rec, 77), 0);
    EXPECT_EQ(m.invokeId, 123u);
    EXPECT_EQ(m.type, kEmsQuery);
    EXPECT_EQ(m.tableCode, 811);
    EXPECT_EQ(m.recordSize, sizeof rec[0]);
    EXPECT_EQ(m.neId, 77u);
    EXPECT_EQ(EmsMsgRecords(&m), rec);
    EXPECT_EQ(m.totalCount, 0u);
    EXPECT_EQ(m.recordCount, 0u);
    EXPECT_EQ(m.applied, 0u);
    EXPECT_EQ(m.more, 0u);
    EXPECT_EQ(InitEmsMsg(nullptr, 1, 1, 1, rec, 1), -1);
}

TEST(EmsMsg, BuildCountsOneRecordWhenThereIsOne)
{
    // A record is counted when there is both a pointer and a size above 0. Lacking either, the
    // call still succeeds and leaves both counts at 0.
    struct {
        const char* what;
        bool records;
        std::uint32_t size;
        std::uint32_t count;
    } cases[] = {
        {"record", true, 8, 1},
        {"no records pointer", false, 8, 0},
        {"record size 0", true, 0, 0},
    };
    for (const auto& c : cases) {
        EmsMsg m = Filled(0xCD);
        char rec[8] = {};
        EXPECT_EQ(BuildEmsMsg(&m, kEmsModify, 5, c.size, c.records ? rec : nullptr, 1), 0) << c.what;
        EXPECT_EQ(m.recordCount, c.count) << c.what;
        EXPECT_EQ(m.totalCount, c.count) << c.what;
    }
    EXPECT_EQ(BuildEmsMsg(nullptr, 1, 1, 1, nullptr, 0), -1);
}

TEST(EmsMsg, AddingRecordsRaisesTheTotalOnlyWhenBehind)
{
    char rec[16] = {};
    EmsMsg m{};
    ASSERT_EQ(InitEmsMsg(&m, kEmsReply, 3, 4, rec, 0), 0);
    // Adding a record also clears this flag, so a sender that wants it set has to do so after the
    // last add.
    m.more = 1;
    EXPECT_EQ(AddEmsMsgRecord(&m), 0);
    EXPECT_EQ(AddEmsMsgRecord(&m), 0);
    EXPECT_EQ(m.recordCount, 2u);
    EXPECT_EQ(m.totalCount, 2u);
    EXPECT_EQ(m.more, 0u);

    ASSERT_EQ(InitEmsMsg(&m, kEmsReply, 3, 4, rec, 0), 0);
    // A total announced in advance stays: 10 remains 10 after the first add. The total starts to
    // rise once the record count would exceed it, as with the 0 above.
    m.totalCount = 10;
    EXPECT_EQ(AddEmsMsgRecord(&m), 0);
    EXPECT_EQ(m.recordCount, 1u);
    EXPECT_EQ(m.totalCount, 10u);

    // Without a record buffer the add is refused and the count is left alone.
    ASSERT_EQ(InitEmsMsg(&m, kEmsReply, 3, 4, nullptr, 0), 0);
    EXPECT_EQ(AddEmsMsgRecord(&m), -1);
    EXPECT_EQ(m.recordCount, 0u);
    EXPECT_EQ(AddEmsMsgRecord(nullptr), -1);
}

TEST(EmsMsg, ErrorMessageCarriesTheTextAsItsOnlyRecord)
{
    struct {
        const char* text;
        std::size_t bufferSize;
        const char* stored;
    } cases[] = {
        {"abc", 64, "abc"},
        {nullptr, 64, ""},
        {"", 64, ""},
        {"0123456789", 5, "0123"}, // cut to the buffer, never past it
        {"x", 1, ""},
    };
    for (const auto& c : cases) {
        // The buffer has exactly the stated size and no zero bytes, so the terminator that the
        // string compare needs must come from the call itself.
        std::vector<char> buf(c.bufferSize, '#');
        EmsMsg m = Filled(0x11);
        ASSERT_EQ(BuildEmsErrorMsg(&m, 42, buf.data(), buf.size(), c.text, 9), 0);
        EXPECT_EQ(m.type, kEmsError);
        EXPECT_EQ(m.tableCode, 42);
        EXPECT_EQ(m.neId, 9u);
        EXPECT_EQ(m.recordCount, 1u);
        // The record size counts the terminator: "0123" in a buffer of 5 gives 5, and a null text
        // gives 1.
        EXPECT_EQ(m.recordSize, std::strlen(c.stored) + 1);
        EXPECT_EQ(EmsMsgRecords(&m), buf.data());
        EXPECT_STREQ(buf.data(), c.stored);
    }
    char buf[4];
    EmsMsg m{};
    EXPECT_EQ(BuildEmsErrorMsg(nullptr, 1, buf, sizeof buf, "a", 0), -1);
    EXPECT_EQ(BuildEmsErrorMsg(&m, 1, nullptr, 4, "a", 0), -1);
    // Size 0 is refused because not even the terminator would fit.
    EXPECT_EQ(BuildEmsErrorMsg(&m, 1, buf, 0, "a", 0), -1);
}

TEST(EmsMsg, KindComparesLowBitsOfTypeAndTableCode)
{
    EmsMsg m{};
    ASSERT_EQ(InitEmsMsg(&m, kEmsReply, 330, 0, nullptr, 0), 0);
    EXPECT_EQ(IsEmsMsgKind(&m, 4, 330), 1);
    // 260 has the low byte 4 and 65866 has the low 16 bits 330, so the extra high bits make no
    // difference.
    EXPECT_EQ(IsEmsMsgKind(&m, 4 + 256, 330 + 65536), 1);
    EXPECT_EQ(IsEmsMsgKind(&m, 1, 330), 0);
    EXPECT_EQ(IsEmsMsgKind(&m, 4, 331), 0);
    EXPECT_EQ(IsEmsMsgKind(nullptr, 4, 330), 0);

    EmsMsg other{};
    // Record size, record pointer and NE id differ from m on purpose, as they are no part of the
    // kind.
    ASSERT_EQ(InitEmsMsg(&other, kEmsReply, 330, 8, &m, 5), 0);
    EXPECT_EQ(IsSameEmsMsgKind(&m, &other), 1);
    other.tableCode = 331;
    EXPECT_EQ(IsSameEmsMsgKind(&m, &other), 0);
    EXPECT_EQ(IsSameEmsMsgKind(&m, nullptr), 0);
    EXPECT_EQ(IsSameEmsMsgKind(nullptr, &m), 0);
}

TEST(EmsMsg, ReplyLaidOutInABufferSurvivesAByteCopy)
{
    // A driver's receive buffer: the header at 0, records from offset 44.
    struct Rec {
        std::uint32_t a, b;
    };
    // Room for the header and three records of 8 bytes. The records need an alignment of 4, which
    // offset 44 satisfies.
    alignas(8) unsigned char buffer[kEmsMsgSize + 3 * sizeof(Rec)] = {};
    auto* reply = reinterpret_cast<EmsMsg*>(buffer);
    ASSERT_EQ(InitEmsMsg(reply, kEmsReply, 12, sizeof(Rec), buffer + kEmsMsgSize, 3), 0);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Rec r{i, i * 10};
        // The add call takes no data and just raises the count, so the bytes are put in place here
        // first.
        std::memcpy(buffer + kEmsMsgSize + i * sizeof(Rec), &r, sizeof r);
        ASSERT_EQ(AddEmsMsgRecord(reply), 0);
    }
    // The field bytes sit at their fixed offsets, little-endian.
    EXPECT_EQ(buffer[4], kEmsReply);
    EXPECT_EQ(buffer[12], 12);
    EXPECT_EQ(buffer[20], 3);
    EXPECT_EQ(buffer[24], sizeof(Rec));

    EmsMsg copy;
    // Copies the header alone. The copy still refers to the records in buffer, which therefore has
    // to outlive it.
    std::memcpy(&copy, buffer, sizeof copy);
    ASSERT_NE(EmsMsgRecordAt<Rec>(&copy, 2), nullptr);
    EXPECT_EQ(EmsMsgRecordAt<Rec>(&copy, 2)->b, 20u);
    EXPECT_EQ(EmsMsgRecordAt<Rec>(&copy, 3), nullptr);                       // past the count
    EXPECT_EQ((EmsMsgRecordAt<std::array<char, 9>>(&copy, 0)), nullptr);     // larger than a record
    EXPECT_EQ(EmsMsgRecordAt<Rec>(nullptr, 0), nullptr);

    // The count is still 3 here, so a reader must test the pointer as well as the index.
    SetEmsMsgRecords(&copy, nullptr);
    EXPECT_EQ(EmsMsgRecords(&copy), nullptr);
    EXPECT_EQ(EmsMsgRecordAt<Rec>(&copy, 0), nullptr);
}

TEST(EmsMsg, AddressedByNeNameThroughTheDataStoreLookup)
{
    // The resolver outlives the message and the test, hence the reset to null below. An unknown
    // name resolves to 0 and the build still returns 0, so callers must look at neId to notice it.
    // A null name is an error.
    SetNeIdResolver([](const char* name) -> std::uint32_t { return std::strcmp(name, "Central-1") == 0 ? 17 : 0; });
    char rec[4] = {};
    EmsMsg m{};
    EXPECT_EQ(BuildEmsMsgForNeName(&m, kEmsQuery, 100, sizeof rec, rec, "Central-1"), 0);
    EXPECT_EQ(m.neId, 17u);
    EXPECT_EQ(m.recordCount, 1u);
    EXPECT_EQ(BuildEmsMsgForNeName(&m, kEmsQuery, 100, sizeof rec, rec, "Nowhere"), 0);
    EXPECT_EQ(m.neId, 0u);
    EXPECT_EQ(BuildEmsMsgForNeName(&m, kEmsQuery, 100, sizeof rec, rec, nullptr), -1);
    EXPECT_EQ(BuildEmsMsgForNeName(nullptr, kEmsQuery, 100, sizeof rec, rec, "Central-1"), -1);
    SetNeIdResolver(nullptr);
    EXPECT_EQ(BuildEmsMsgForNeName(&m, kEmsQuery, 100, sizeof rec, rec, "Central-1"), 0);
    EXPECT_EQ(m.neId, 0u);
}
