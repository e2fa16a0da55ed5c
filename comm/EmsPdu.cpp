/*
 * Lays out one PDU as a single contiguous buffer for sending, and gives checked access to a
 * received one. For sending, Build allocates the buffer and fills the header, then SetData or
 * SetRecord copies records in behind it. For receiving, Attach parses the header of a buffer the
 * caller owns, and the record getters then work within the counts it kept. The attached_ flag
 * separates the two uses: it decides whether Release frees the buffer and makes Build and the
 * setters refuse. The numeric members cache the header, so they must change together with the
 * buffer.
 */
#include "comm/EmsPdu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ovram::comm {

uint32_t EmsPduLength(const void* buffer)
{
    if (buffer == nullptr)
        return 0;
    const auto* b = static_cast<const uint8_t*>(buffer);
    const uint32_t word = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    // The word counts what follows it: a PDU with no records is 70 bytes long and carries 66 here.
    return word + 4;
}

long ReadPduField(const uint8_t* pdu, PduField f)
{
    // The slot is not trusted to hold a NUL: read at most its width.
    char text[16] = {};
    std::memcpy(text, pdu + f.offset, f.width < sizeof text ? f.width : sizeof text - 1);
    return std::strtol(text, nullptr, 10);
}

void WritePduField(uint8_t* pdu, PduField f, unsigned long value)
{
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%lu", value);
    std::memset(pdu + f.offset, 0, f.width);
    // The comparison is strict to leave a NUL in the slot. A text that does not fit leaves the
    // slot zeroed, which reads back as 0: 10000 has five digits and fails in the five-byte class
    // slot, so Build reduces its values first.
    if (n > 0 && std::size_t(n) < f.width)
        std::memcpy(pdu + f.offset, text, std::size_t(n));
}

CEmsPdu::CEmsPdu(uint32_t cid, uint32_t fid, uint32_t invokeId, uint32_t neId, uint32_t recordCount,
                 uint32_t totalCount, uint32_t recordSize, uint32_t socketId)
{
    (void)Build(cid, fid, invokeId, neId, recordCount, totalCount, recordSize, socketId);
}

CEmsPdu::~CEmsPdu() { Release(); }

void CEmsPdu::Release()
{
    // An attached buffer belongs to the caller and must not be freed here.
    if (!attached_)
        delete[] buffer_;
    buffer_ = nullptr;
    attached_ = 0;
    overrun_ = false;
}

uint32_t CEmsPdu::Size() const
{
    return uint32_t(kPduHeaderSize + uint64_t(recordCount_) * recordSize_);
}

int CEmsPdu::Build(uint32_t cid, uint32_t fid, uint32_t invokeId, uint32_t neId, uint32_t recordCount,
                   uint32_t totalCount, uint32_t recordSize, uint32_t socketId)
{
    if (attached_)
        return -1;
    if (neId >= kNeIdLimit)
        return -1;
    // The values are reduced before the size is computed, so header, cached members and allocation
    // agree. A record count of 1,000,000 becomes 0 and yields a PDU of the header alone.
    cid %= kCidLimit;
    fid %= kFidLimit;
    invokeId %= kInvokeIdLimit;
    socketId %= kSocketIdLimit;
    recordCount %= kRealCountLimit;
    totalCount %= kTotalCountLimit;
    recordSize %= kUnitSizeLimit;
    // Computed in 64 bits because the largest count times the largest unit size is near 10^11,
    // which would wrap in 32 bits and slip under the limit.
    const uint64_t size = kPduHeaderSize + uint64_t(recordCount) * recordSize;
    if (size > kMaxPduSize)
        return -1;
    // Zero-filled, so records never set go out as zeros. The old buffer stays untouched until this
    // succeeds, so a failed rebuild keeps the previous PDU.
    auto* fresh = new (std::nothrow) uint8_t[size]();
    if (fresh == nullptr)
        return -1;
    // Two records of 186 bytes make 442 bytes in all, so the word holds 438.
    const uint32_t length = uint32_t(size - 4);
    fresh[0] = uint8_t(length);
    fresh[1] = uint8_t(length >> 8);
    fresh[2] = uint8_t(length >> 16);
    fresh[3] = uint8_t(length >> 24);
    WritePduField(fresh, kPduReserved1, 0);
    WritePduField(fresh, kPduReserved2, 0);
    WritePduField(fresh, kPduCid, cid);
    WritePduField(fresh, kPduFid, fid);
    WritePduField(fresh, kPduInvokeId, invokeId);
    WritePduField(fresh, kPduSocketId, socketId);
    WritePduField(fresh, kPduNe, neId);
    WritePduField(fresh, kPduRealCount, recordCount);
    WritePduField(fresh, kPduTotalCount, totalCount);
    WritePduField(fresh, kPduMsgSeq, 1);
    WritePduField(fresh, kPduMsgNum, 1);
    WritePduField(fresh, kPduUnitSize, recordSize);
    // A rebuild carries the old record bytes over as one run, without realigning them to a new
    // unit size. Going from 3 records of 10 to 2 of 20 copies 30 bytes and leaves the last 10
    // zero. The members must still hold the old counts here, so they are assigned afterwards.
    if (buffer_ != nullptr) {
        const uint64_t oldBytes = uint64_t(recordCount_) * recordSize_;
        const uint64_t newBytes = uint64_t(recordCount) * recordSize;
        std::memcpy(fresh + kPduHeaderSize, buffer_ + kPduHeaderSize,
                    std::size_t(oldBytes < newBytes ? oldBytes : newBytes));
        delete[] buffer_;
    }
    buffer_ = fresh;
    cid_ = cid;
    fid_ = fid;
    invokeId_ = invokeId;
    socketId_ = socketId;
    neId_ = neId;
    recordCount_ = recordCount;
    totalCount_ = totalCount;
    recordSize_ = recordSize;
    return 0;
}

uint8_t* CEmsPdu::GetRecords() const
{
    return buffer_ == nullptr ? nullptr : const_cast<uint8_t*>(buffer_) + kPduHeaderSize;
}

uint8_t* CEmsPdu::GetData() const
{
    // Unlike GetRecords, which returns the position behind the header even when there are no
    // records, this gives null when nothing can be read.
    if (buffer_ == nullptr || recordCount_ == 0 || recordSize_ == 0)
        return nullptr;
    return GetRecords();
}

uint8_t* CEmsPdu::GetRecord(uint32_t index) const
{
    if (index >= recordCount_ || buffer_ == nullptr || recordSize_ == 0)
        return nullptr;
    return GetRecords() + std::size_t(index) * recordSize_;
}

int CEmsPdu::SetData(const void* source)
{
    if (attached_ || buffer_ == nullptr)
        return -1;
    const std::size_t bytes = std::size_t(recordCount_) * recordSize_;
    // The source must hold count times unit size bytes. A null source counts as success and leaves
    // the records as they are.
    if (bytes != 0 && source != nullptr)
        std::memcpy(GetRecords(), source, bytes);
    return 0;
}

int CEmsPdu::SetRecord(const void* source, uint32_t index)
{
    if (attached_ || buffer_ == nullptr || index >= recordCount_)
        return -1;
    if (recordSize_ != 0 && source != nullptr)
        std::memcpy(GetRecords() + std::size_t(index) * recordSize_, source, recordSize_);
    return 0;
}

int CEmsPdu::Attach(const uint8_t* buffer, uint32_t length)
{
    if (buffer == nullptr)
        return -1;
    // The minimum is tested first, so the length word is read only from a buffer said to hold a
    // header. A length of 0 skips both tests; the caller then vouches for at least 70 readable
    // bytes.
    if (length != 0 && (length < kPduHeaderSize || length != EmsPduLength(buffer)))
        return -1;
    // Released only after the checks, so a refused buffer leaves the object as it was.
    Release();
    // The cast does not make the setters write here, but the record getters do return writable
    // pointers; CopyPduForLog uses them to blank its own copy.
    buffer_ = const_cast<uint8_t*>(buffer);
    attached_ = 1;
    cid_ = uint32_t(ReadPduField(buffer, kPduCid));
    fid_ = uint32_t(ReadPduField(buffer, kPduFid));
    invokeId_ = uint32_t(ReadPduField(buffer, kPduInvokeId));
    socketId_ = uint32_t(ReadPduField(buffer, kPduSocketId));
    neId_ = uint32_t(ReadPduField(buffer, kPduNe));
    const long count = ReadPduField(buffer, kPduRealCount);
    recordCount_ = count > 0 ? uint32_t(count) : 0;
    totalCount_ = uint32_t(ReadPduField(buffer, kPduTotalCount));
    const long unit = ReadPduField(buffer, kPduUnitSize);
    recordSize_ = unit > 0 ? uint32_t(unit) : 0;
    // A peer's counts are checked against the bytes it sent: the records
    // reachable through this object never lie beyond the length word.
    const uint64_t avail = EmsPduLength(buffer) >= kPduHeaderSize ? EmsPduLength(buffer) - kPduHeaderSize : 0;
    // With a length word of 166 the PDU has 170 bytes, 100 of them for records. A header
    // announcing 3 records of 40 needs 120, so the overrun is flagged and the count cut to 2; a
    // partial record is dropped.
    overrun_ = uint64_t(recordCount_) * recordSize_ > avail;
    if (overrun_)
        recordCount_ = recordSize_ == 0 ? 0 : uint32_t(avail / recordSize_);
    return 0;
}

} // namespace ovram::comm
