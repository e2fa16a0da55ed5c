// The receive area spans the largest answer, but only what answers wrote
// to occupies memory: a driver of a small network does not pay for the
// room a carrier's NE list needs.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "comm/NetDrv.h"
#include "comm/ReceiveArea.h"

using namespace ovram::comm;

namespace {

// Pages of [data, data + size) that occupy memory.
size_t ResidentPages(const uint8_t* data, size_t size)
{
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((size + page - 1) / page);
    if (::mincore(const_cast<uint8_t*>(data), size, in.data()) != 0)
        return size_t(-1);
    size_t n = 0;
    for (unsigned char c : in)
        n += c & 1;
    return n;
}

TEST(ReceiveArea, OccupiesMemoryOnlyWhereAnswersWrote)
{
    CReceiveArea area;
    ASSERT_TRUE(area.Reserve(kReceiveAreaSize));
    ASSERT_NE(nullptr, area.Data());
    EXPECT_EQ(kReceiveAreaSize, area.Size());
    EXPECT_EQ(0u, ResidentPages(area.Data(), area.Size())) << "reserved, not yet used";

    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t answer = 2 * 1024000;   // an answer larger than a single PDU
    std::memset(area.Data(), 0x5A, answer);
    const size_t used = ResidentPages(area.Data(), area.Size());
    EXPECT_GE(used, answer / page);
    EXPECT_LE(used, answer / page + 2);
    EXPECT_EQ(0, area.Data()[area.Size() - 1]) << "the room past an answer reads as zero";

    // Reserving again starts from a clean, unused area.
    ASSERT_TRUE(area.Reserve(kReceiveAreaSize));
    EXPECT_EQ(0, area.Data()[0]);
    area.Release();
    EXPECT_EQ(nullptr, area.Data());
    EXPECT_EQ(0u, area.Size());
}

} // namespace
