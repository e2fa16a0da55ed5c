#pragma once
// The server PDU: a 4-byte little-endian length word, a 66-byte header of
// fixed-width NUL-terminated decimal texts, then RealCount records of UnitSize
// bytes each. CEmsPdu builds one for sending or adopts a received buffer.

#include <cstddef>
#include <cstdint>

namespace ovram::comm {

// Header layout (offset, width) shared by the driver, the listener, the
// simulator and the PDU log.
inline constexpr std::size_t kPduHeaderSize = 70;
struct PduField {
    std::size_t offset;
    std::size_t width;
};
inline constexpr PduField kPduReserved1{4, 4};
inline constexpr PduField kPduReserved2{8, 4};
inline constexpr PduField kPduCid{12, 5};
inline constexpr PduField kPduFid{17, 4};
inline constexpr PduField kPduInvokeId{21, 7};
inline constexpr PduField kPduSocketId{28, 5};
inline constexpr PduField kPduNe{33, 6};
inline constexpr PduField kPduRealCount{39, 7};
inline constexpr PduField kPduTotalCount{46, 10};
inline constexpr PduField kPduMsgSeq{56, 4};
inline constexpr PduField kPduMsgNum{60, 4};
inline constexpr PduField kPduUnitSize{64, 6};

// Field limits: every value must stay below its limit to fit its text slot.
inline constexpr uint32_t kCidLimit = 10000;
inline constexpr uint32_t kFidLimit = 1000;
inline constexpr uint32_t kInvokeIdLimit = 1000000;
inline constexpr uint32_t kSocketIdLimit = 10000;
inline constexpr uint32_t kNeIdLimit = 100000;
inline constexpr uint32_t kRealCountLimit = 1000000;
inline constexpr uint32_t kTotalCountLimit = 1000000000;
inline constexpr uint32_t kUnitSizeLimit = 100000;

// Largest PDU a peer may announce (length word + 4).
inline constexpr uint32_t kMaxPduSize = 1024000;

// Length word + 4, or 0 for a null buffer.
[[nodiscard]] uint32_t EmsPduLength(const void* buffer);

// Reads the decimal text of a header field (digits up to the first non-digit,
// a leading '-' gives a negative number); used for MsgSeq/MsgNum and by peers.
[[nodiscard]] long ReadPduField(const uint8_t* pdu, PduField f);
// Writes a decimal text into a header field, zero-filling the rest of the slot.
void WritePduField(uint8_t* pdu, PduField f, unsigned long value);

class CEmsPdu {
public:
    CEmsPdu(uint32_t cid = 0, uint32_t fid = 0, uint32_t invokeId = 0, uint32_t neId = 0,
            uint32_t recordCount = 0, uint32_t totalCount = 0, uint32_t recordSize = 0,
            uint32_t socketId = 0);
    ~CEmsPdu();
    CEmsPdu(const CEmsPdu&) = delete;
    CEmsPdu& operator=(const CEmsPdu&) = delete;

    // 0, or -1 when attached, when the buffer cannot be had, when the NE id
    // does not fit its slot (taking it modulo 100,000 would silently address
    // another NE) or when the PDU would exceed the largest size a peer takes.
    // The other values are kept modulo their slot's limit.
    [[nodiscard]] int Build(uint32_t cid, uint32_t fid, uint32_t invokeId, uint32_t neId,
                            uint32_t recordCount, uint32_t totalCount, uint32_t recordSize,
                            uint32_t socketId = 0);
    [[nodiscard]] uint8_t* GetData() const;
    [[nodiscard]] uint8_t* GetRecord(uint32_t index) const;
    [[nodiscard]] int SetData(const void* source);
    [[nodiscard]] int SetRecord(const void* source, uint32_t index);
    // Adopts a buffer the caller keeps alive. A non-zero length must be at
    // least 70 and match the length word; the record counts are trusted only
    // as far as the bytes given: records beyond them are not reachable.
    [[nodiscard]] int Attach(const uint8_t* buffer, uint32_t length);
    [[nodiscard]] uint8_t* GetRecords() const;

    uint32_t Cid() const { return cid_; }
    uint32_t Fid() const { return fid_; }
    uint32_t InvokeId() const { return invokeId_; }
    uint32_t SocketId() const { return socketId_; }
    uint32_t NeId() const { return neId_; }
    uint32_t RecordCount() const { return recordCount_; }
    uint32_t TotalCount() const { return totalCount_; }
    uint32_t RecordSize() const { return recordSize_; }
    bool IsAttached() const { return attached_ != 0; }
    // True when an adopted header announced more record bytes than its length
    // word covers; the record count was then cut to what is really there.
    bool AnnouncedOverrun() const { return overrun_; }
    const uint8_t* Buffer() const { return buffer_; }
    // 70 + RealCount x UnitSize (as far as the buffer holds records).
    uint32_t Size() const;

private:
    void Release();

    int32_t attached_ = 0;
    uint32_t cid_ = 0;
    uint32_t fid_ = 0;
    uint32_t invokeId_ = 0;
    uint32_t socketId_ = 0;
    uint32_t neId_ = 0;
    uint32_t recordCount_ = 0;
    uint32_t totalCount_ = 0;
    uint32_t recordSize_ = 0;
    uint8_t* buffer_ = nullptr;
    bool overrun_ = false;
};

} // namespace ovram::comm
