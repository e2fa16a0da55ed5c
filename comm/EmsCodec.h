#pragma once
// The encoder and decoder frames of the server protocol: they walk the
// catalogue (comm/EmsCatalogue.h) and call the record codecs of the families.

#include <cstdint>

#include "comm/EmsCatalogue.h"
#include "comm/EmsPdu.h"

namespace ovram::comm {

// Builds the PDU of a request: 0, or kNetDrvParseFailed when the request cannot be encoded
// (unknown code, a type the code does not take, no record, an NE that is not
// known, a value that does not fit its text slot, a PDU too large to build).
[[nodiscard]] int EncodeEmsPdu(const EmsCodecContext& ctx, const EmsRequestView& request, CEmsPdu& pdu);

// Decodes a received PDU into `out` (whose records area and capacity the caller
// sets): 0, or kNetDrvParseFailed when the PDU is not decodable (unknown class or function,
// an NE that is not known, text records shorter than their layout, record
// counts beyond the bytes received, or records that would not fit the area).
// `length` is the number of bytes held at `bytes` (0: trust the length word).
// An ERROR PDU always decodes to a type-6 reply holding the server's text.
[[nodiscard]] int DecodeEmsPdu(const EmsCodecContext& ctx, const uint8_t* bytes, uint32_t length,
                               CEmsPdu* pdu, EmsReplyOut& out);

} // namespace ovram::comm
