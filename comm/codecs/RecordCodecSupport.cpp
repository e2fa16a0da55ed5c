/*
 * Holds the conversions that record codecs share: port entity indexes to PortNumber texts and
 * back, row states of replies, MAC address texts and raw byte blocks. Port helpers depend on the
 * NE's model type, so both directions must be given the same NE and port kind. Raw reads go
 * straight to the PDU's record and fill with zeros whatever it does not hold; no helper keeps
 * state between calls.
 */
#include "comm/codecs/RecordCodecSupport.h"

#include <cstdio>
#include <cstdlib>

#include "core/EntityAddress.h"

namespace ovram::comm {

uint32_t EntityIndexToPort(uint32_t entityIndex, const EmsNeInfo& ne, uint32_t portKind)
{
    return EntityIndexToPortNumber(entityIndex, ne.modelType, portKind);
}

void WritePort(TextWriter& w, std::size_t off, std::size_t width, uint32_t entityIndex,
               const EmsNeInfo& ne, uint32_t portKind)
{
    w.Uint(off, width, EntityIndexToPortNumber(entityIndex, ne.modelType, portKind));
}

uint32_t ReadPort(const TextReader& in, std::size_t off, std::size_t width, const EmsNeInfo& ne,
                  uint32_t portKind)
{
    return PortNumberToEntityIndex(PortNumber(in.Uint(off, width)), ne.modelType, portKind);
}

uint32_t PortRangeMin(uint32_t entityIndex, uint32_t neModelType)
{
    // Index 0 stands for the whole NE and must not be turned into an address; a null address asks
    // for the range without a limit to one entity.
    if (entityIndex == 0)
        return PortNumberRangeMin(nullptr, neModelType);
    const EntityAddress address = EntityIndexToAddress(entityIndex);
    return PortNumberRangeMin(&address, neModelType);
}

uint32_t PortRangeMax(uint32_t entityIndex, uint32_t neModelType)
{
    if (entityIndex == 0)
        return PortNumberRangeMax(nullptr, neModelType);
    const EntityAddress address = EntityIndexToAddress(entityIndex);
    return PortNumberRangeMax(&address, neModelType);
}

uint32_t ReplyRowState(const EmsDecodeArgs& a, const TextReader& in, std::size_t off, std::size_t width)
{
    // Only a query reply has its state slot read. Echoes get a fixed value without touching the
    // text, so a short echo that lacks the slot still yields a state.
    switch (a.pdu.Fid()) {
    case kFidQueryReply:
        return uint32_t(in.Uint(off, width));
    case kFidDelete:
        return 6;
    default:
        return 1;
    }
}

void ReadBytes(const EmsDecodeArgs& a, std::size_t off, void* dstArg, std::size_t count)
{
    auto* dst = static_cast<uint8_t*>(dstArg);
    const uint8_t* rec = a.pdu.GetRecord(a.index);
    const std::size_t size = a.pdu.RecordSize();
    if (rec == nullptr || off >= size) {
        std::memset(dst, 0, count);
        return;
    }
    // Copies what the record has and zeroes the rest: with a size of 50, an offset of 48 and a
    // count of 4, two bytes are copied and two cleared.
    const std::size_t n = size - off < count ? size - off : count;
    std::memcpy(dst, rec + off, n);
    std::memset(dst + n, 0, count - n);
}

void ReadBigEndian16(const EmsDecodeArgs& a, std::size_t off, void* dst, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        uint8_t pair[2];
        ReadBytes(a, off + 2 * i, pair, 2);
        // The high byte comes first, so 01 2c gives 300 on any host. The result is stored with
        // memcpy because dst may be unaligned.
        const uint16_t v = uint16_t(pair[0] << 8 | pair[1]);
        std::memcpy(static_cast<uint8_t*>(dst) + 2 * i, &v, sizeof v);
    }
}

void WriteMac(TextWriter& w, std::size_t off, std::size_t width, const uint8_t mac[6])
{
    char t[24];
    std::snprintf(t, sizeof t, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    w.Text(off, width, t);
}

void ReadMac(const TextReader& in, std::size_t off, std::size_t width, uint8_t out[6])
{
    std::string text = in.Text(off, width);
    if (text.size() > 31)
        text.resize(31);
    uint8_t parts[6] = {};
    int n = 0;
    std::size_t i = 0;
    while (i < text.size() && n < 6) {
        const std::size_t end = text.find_first_of(": -.", i);
        const std::string part = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        // Empty parts are skipped, so a doubled separator counts as one. A part that is not
        // hexadecimal becomes 0, and one above ff keeps its low eight bits.
        if (!part.empty())
            parts[n++] = uint8_t(std::strtoul(part.c_str(), nullptr, 16));
        if (end == std::string::npos)
            break;
        i = end + 1;
    }
    if (n < 6)
        std::memset(parts, 0, sizeof parts);
    std::memcpy(out, parts, 6);
}

void WriteBytes(TextWriter& w, std::size_t off, const uint8_t* src, std::size_t count)
{
    // The writer only knows NUL-terminated texts: lay the block down one byte
    // at a time, each write's terminator being overwritten by the next byte.
    for (std::size_t i = 0; i < count; ++i) {
        const char c = char(src[i]);
        // Width 2 leaves room for the byte and its terminator. The last terminator lands at off +
        // count, so a slot that starts there must be written after this block.
        w.Field(off + i, 2, &c, 1);
    }
}

} // namespace ovram::comm
