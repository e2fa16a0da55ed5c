// Replies of the record families built from arbitrary bytes: whatever a peer
// sends as text records, decoding stays inside the PDU and the records area.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "comm/EmsCodec.h"
#include "comm/codecs/RecordCodecSupport.h"

using namespace ovram::comm;

namespace {

class FuzzDirectory : public IEmsDirectory, public IEmsRecordDirectory {
public:
    bool FindNe(uint32_t id, EmsNeInfo* out) const override
    {
        if (id == 0 || id > 3)
            return false;
        out->id = id;
        out->modelType = id == 2 ? 4 : 2;
        return true;
    }
    uint32_t FindNeByAddress(const uint8_t*, uint16_t) const override { return 1; }
    bool GetNeAlarmState(uint32_t, NeAlarmState* out) const override
    {
        *out = {};
        return true;
    }
    std::string TopLocationName() const override { return "Network"; }
    bool HasEntityModel(uint32_t, uint32_t) const override { return true; }
};

} // namespace

// Input: class (1 byte), function (1 byte), NE id (1 byte), record count
// (1 byte), record size (2 bytes), then the text records' bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    const uint16_t cid = data[0];
    const uint16_t fid = data[1];
    const uint32_t ne = data[2] % 4;
    const uint32_t count = data[3] % 8;
    const uint32_t unit = uint32_t(data[4] | data[5] << 8) % 2600;
    data += 6;
    size -= 6;
    CEmsPdu pdu;
    if (pdu.Build(cid, fid, 1, ne, count, count, unit) != 0)
        return 0;
    std::size_t at = 0;
    for (uint32_t i = 0; i < count && unit != 0; ++i) {
        uint8_t* r = pdu.GetRecord(i);
        const std::size_t n = size - at < unit ? size - at : unit;
        std::memcpy(r, data + at, n);
        at += n;
    }
    static FuzzDirectory dir;
    EmsCodecContext ctx;
    ctx.directory = &dir;
    std::vector<uint8_t> area(64 * 1024);
    EmsReplyOut out;
    out.records = area.data();
    out.capacity = area.size();
    (void)DecodeEmsPdu(ctx, pdu.Buffer(), pdu.Size(), nullptr, out);
    return 0;
}
