// Any bytes a server or a forged datagram may send go through the decoder
// without reading or writing outside the PDU or the records area.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "comm/EmsCodec.h"

using namespace ovram::comm;

namespace {
class Directory : public IEmsDirectory {
public:
    bool FindNe(uint32_t id, EmsNeInfo* out) const override
    {
        if (id == 0 || id > 5)
            return false;
        out->id = id;
        out->modelType = 2 + (id & 1) * 2;
        out->ip[0] = 10;
        out->ip[3] = uint8_t(id);
        out->port = 161;
        return true;
    }
    uint32_t FindNeByAddress(const uint8_t ip[4], uint16_t port) const override
    {
        return ip[0] == 10 && port == 161 && ip[3] >= 1 && ip[3] <= 5 ? ip[3] : 0;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // The first byte picks the records area: a datagram's or the receive buffer's.
    // Each is allocated once at its exact size, so the sanitizer still sees a
    // write past its end; clearing a fresh megabyte for every input would take
    // most of the run.
    static std::vector<uint8_t> datagramArea(4080);
    static std::vector<uint8_t> receiveArea(1024000 - 44);
    std::vector<uint8_t>& area = (data[0] & 1) ? datagramArea : receiveArea;
    std::vector<uint8_t> pdu(data + 1, data + size);
    if (pdu.size() < 4)
        return 0;
    if (data[0] & 2) {
        // A length word that matches, as the driver's framing guarantees.
        const uint32_t word = uint32_t(pdu.size() - 4);
        std::memcpy(pdu.data(), &word, 4);
    }
    static Directory dir;
    static EmsSession session;
    EmsCodecContext ctx;
    ctx.directory = &dir;
    ctx.session = &session;
    EmsReplyOut out;
    out.records = area.data();
    out.capacity = area.size();
    (void)DecodeEmsPdu(ctx, pdu.data(), uint32_t(pdu.size()), nullptr, out);
    return 0;
}
