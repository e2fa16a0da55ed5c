/*
 * Checks the byte layout and the bounds of a PDU, a 70-byte header of decimal text slots followed
 * by fixed-size records. A PDU is either built in place and then filled with records, or attached
 * to bytes that already exist, which makes it read-only. The attach tests take their bytes from a
 * built PDU, some altered first so that the header contradicts the length.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "comm/EmsPdu.h"

using namespace ovram::comm;

namespace {

std::string Slot(const uint8_t* pdu, PduField f)
{
    // strnlen stops at the slot's width, so a text that fills its slot without a terminating zero
    // does not run into the next one.
    return std::string(reinterpret_cast<const char*>(pdu + f.offset), strnlen(reinterpret_cast<const char*>(pdu + f.offset), f.width));
}

TEST(EmsPdu, BuildWritesLengthWordAndDecimalHeader)
{
    CEmsPdu pdu;
    ASSERT_EQ(0, pdu.Build(10021, 8, 4711, 99999, 1, 1, 186, 0));
    EXPECT_EQ(256u, pdu.Size());
    const uint8_t* b = pdu.Buffer();
    // The length word is little-endian and leaves out its own four bytes: 70 + 186 = 256 in all,
    // less 4 is 252, or 0xFC.
    EXPECT_EQ(0xFC, b[0]);
    EXPECT_EQ(0x00, b[1]);
    EXPECT_EQ(0x00, b[2]);
    EXPECT_EQ(0x00, b[3]);
    EXPECT_EQ(256u, EmsPduLength(b));
    EXPECT_EQ("21", Slot(b, kPduCid)) << "CID keeps its value modulo 10000";
    EXPECT_EQ("8", Slot(b, kPduFid));
    EXPECT_EQ("4711", Slot(b, kPduInvokeId));
    EXPECT_EQ("99999", Slot(b, kPduNe));
    EXPECT_EQ("1", Slot(b, kPduMsgSeq));
    EXPECT_EQ("1", Slot(b, kPduMsgNum));
    EXPECT_EQ("0", Slot(b, kPduReserved1));
    EXPECT_EQ("186", Slot(b, kPduUnitSize));
    // Bytes behind each text up to the next slot are zero.
    EXPECT_EQ(0, b[kPduCid.offset + 2]);
    EXPECT_EQ(0, b[kPduCid.offset + 4]);
}

TEST(EmsPdu, BuildRefusesAnNeIdItCannotEncode)
{
    CEmsPdu pdu;
    ASSERT_EQ(0, pdu.Build(21, 2, 1, 5, 0, 0, 0));
    EXPECT_EQ(-1, pdu.Build(21, 2, 1, 100005, 0, 0, 0)) << "100005 must not become NE 5";
    EXPECT_EQ(5u, pdu.NeId());
}

TEST(EmsPdu, RebuildKeepsRecordsBothSizesHold)
{
    CEmsPdu pdu;
    ASSERT_EQ(0, pdu.Build(1, 8, 1, 0, 2, 2, 10));
    std::vector<uint8_t> src(20);
    for (int i = 0; i < 20; ++i)
        src[i] = uint8_t(i + 1);
    // Copies both records, 2 * 10 = 20 bytes; none of them is zero, so a lost byte would show
    // after the rebuild.
    ASSERT_EQ(0, pdu.SetData(src.data()));
    ASSERT_EQ(0, pdu.Build(1, 8, 1, 0, 3, 3, 10));
    EXPECT_EQ(0, std::memcmp(pdu.GetRecords(), src.data(), 20));
    EXPECT_EQ(0, pdu.GetRecord(2)[0]);
    EXPECT_EQ(nullptr, pdu.GetRecord(3)) << "index = record count";
}

TEST(EmsPdu, AttachedPduIsReadOnly)
{
    CEmsPdu src;
    ASSERT_EQ(0, src.Build(26, 3, 7, 0, 1, 1, 4));
    CEmsPdu view;
    ASSERT_EQ(0, view.Attach(src.Buffer(), 0));
    EXPECT_EQ(-1, view.Build(1, 1, 1, 1, 0, 0, 0));
    EXPECT_EQ(26u, view.Cid());
    uint8_t rec[4] = {1, 2, 3, 4};
    EXPECT_EQ(-1, view.SetRecord(rec, 0));
    EXPECT_EQ(-1, view.SetData(rec));
}

TEST(EmsPdu, AttachChecksTheGivenLength)
{
    CEmsPdu src;
    ASSERT_EQ(0, src.Build(26, 3, 7, 0, 1, 1, 4));
    struct Case {
        uint32_t length;
        int expect;
    } cases[] = {{3, -1}, {0, 0}, {74, 0}, {75, -1}, {69, -1}};
    // Length 0 leaves the size to the length word; any other value must equal the PDU's 70 + 4 =
    // 74 bytes, so one byte more is refused too.
    for (const Case& c : cases) {
        CEmsPdu view;
        EXPECT_EQ(c.expect, view.Attach(src.Buffer(), c.length)) << "length " << c.length;
    }
    CEmsPdu view;
    EXPECT_EQ(-1, view.Attach(nullptr, 0));
}

TEST(EmsPdu, NegativeRealCountReadsAsNoRecords)
{
    CEmsPdu src;
    ASSERT_EQ(0, src.Build(26, 3, 7, 0, 0, 0, 10));
    std::vector<uint8_t> bytes(src.Buffer(), src.Buffer() + src.Size());
    std::memcpy(bytes.data() + kPduRealCount.offset, "-5\0", 3);
    CEmsPdu view;
    ASSERT_EQ(0, view.Attach(bytes.data(), 0));
    EXPECT_EQ(0u, view.RecordCount());
    EXPECT_EQ(nullptr, view.GetData());
}

TEST(EmsPdu, AnnouncedRecordsBeyondTheLengthWordAreNotReachable)
{
    CEmsPdu src;
    ASSERT_EQ(0, src.Build(26, 3, 7, 0, 2, 2, 10));
    std::vector<uint8_t> bytes(src.Buffer(), src.Buffer() + src.Size());
    // Only the count changes: the bytes still end at 70 + 2 * 10 = 90, so the 500 is cut to the 2
    // records that fit.
    WritePduField(bytes.data(), kPduRealCount, 500);
    CEmsPdu view;
    ASSERT_EQ(0, view.Attach(bytes.data(), uint32_t(bytes.size())));
    EXPECT_TRUE(view.AnnouncedOverrun());
    EXPECT_EQ(2u, view.RecordCount());
    EXPECT_EQ(nullptr, view.GetRecord(2));
}

} // namespace
