#pragma once
// Request views, reply decoding and text-slot reading shared by the codec
// and record-family tests.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "comm/EmsCodec.h"

namespace ovram::test {

// A request carrying every record of `recs`.
template <typename T>
comm::EmsRequestView RequestOf(uint16_t code, uint8_t type, const std::vector<T>& recs, uint32_t ne,
                               uint32_t invokeId = 555)
{
    comm::EmsRequestView rq;
    rq.invokeId = invokeId;
    rq.type = type;
    rq.tableCode = code;
    rq.neId = ne;
    rq.recordCount = uint32_t(recs.size());
    rq.recordSize = sizeof(T);
    rq.records = recs.empty() ? nullptr : reinterpret_cast<const uint8_t*>(recs.data());
    return rq;
}

// The driver's receive area: the largest PDU less the message header.
inline constexpr std::size_t kReplyAreaSize = 1024000 - 44;

// Decodes `pdu` into `area`, first filled with 0xAA so that bytes the decoder
// leaves alone show.
inline int DecodeInto(const comm::EmsCodecContext& ctx, const comm::CEmsPdu& pdu, comm::EmsReplyOut& out,
                      std::vector<uint8_t>& area, std::size_t capacity = kReplyAreaSize)
{
    area.assign(capacity, 0xAA);
    out.records = area.data();
    out.capacity = capacity;
    return comm::DecodeEmsPdu(ctx, pdu.Buffer(), pdu.Size(), nullptr, out);
}

// The text of a slot of text record `rec`, cut at its NUL or its width.
inline std::string SlotText(const comm::CEmsPdu& pdu, uint32_t rec, std::size_t off, std::size_t width)
{
    const char* p = reinterpret_cast<const char*>(pdu.GetRecord(rec) + off);
    return std::string(p, strnlen(p, width));
}

} // namespace ovram::test
