#pragma once
// Helpers shared by the record families' codecs: safe loads and stores of packed
// client records, PortNumber fields, and the few data-store facts some replies
// need beyond what IEmsDirectory offers.

#include <cstdint>
#include <cstring>
#include <string>

#include "comm/EmsCatalogue.h"
#include "comm/EmsLayout.h"
#include "comm/EmsPdu.h"
#include "core/wire/layouts/CommandRecords.h"

namespace ovram::comm {

// What some record families ask of the data store beyond IEmsDirectory. A
// directory that also implements this interface answers them; without it the
// answers are the neutral ones given below.
class IEmsRecordDirectory {
public:
    virtual ~IEmsRecordDirectory() = default;
    struct NeAlarmState {
        uint32_t suppressed = 0;     // of the NE entity (index 1)
        uint32_t acknowledged = 0;
        uint32_t occurTime = 0;      // held by the NE's root node
        uint32_t receiveTime = 0;
    };
    // False when the NE is not known.
    [[nodiscard]] virtual bool GetNeAlarmState(uint32_t neId, NeAlarmState* out) const = 0;
    // Name the data store gives the top of the location tree.
    virtual std::string TopLocationName() const = 0;
    // True when the entity at that index of the NE has an entity model.
    [[nodiscard]] virtual bool HasEntityModel(uint32_t neId, uint32_t entityIndex) const = 0;
};

inline const IEmsRecordDirectory* RecordDirectory(const EmsCodecContext& ctx)
{
    return dynamic_cast<const IEmsRecordDirectory*>(ctx.directory);
}

// Client records are packed byte images: copy them rather than alias the buffer.
template <typename R>
R LoadRecord(const uint8_t* p)
{
    R r;
    std::memcpy(&r, p, sizeof r);
    return r;
}
template <typename R>
void StoreRecord(uint8_t* p, const R& r)
{
    std::memcpy(p, &r, sizeof r);
}

// Copies a text slot into a client char array: at most `max` characters, and
// never more than the array holds minus its NUL.
template <std::size_t N>
void ReadText(const TextReader& in, std::size_t off, std::size_t width, char (&dst)[N], std::size_t max = N - 1)
{
    in.Copy(off, width, dst, N, max);
}

// Writes a client char array into a text slot (the array may lack its NUL).
template <std::size_t N>
void WriteText(TextWriter& w, std::size_t off, std::size_t width, const char (&src)[N])
{
    w.Field(off, width, src, N);
}

// PortNumber of a port entity index as decimal text ("%lu"); 0 when the NE's
// model gives the port no number.
void WritePort(TextWriter& w, std::size_t off, std::size_t width, uint32_t entityIndex,
               const EmsNeInfo& ne, uint32_t portKind);
// The PortNumber of a port entity index on the NE (0 when it has none).
uint32_t EntityIndexToPort(uint32_t entityIndex, const EmsNeInfo& ne, uint32_t portKind);
// The entity index of the PortNumber text in a slot; 0 when none.
uint32_t ReadPort(const TextReader& in, std::size_t off, std::size_t width, const EmsNeInfo& ne,
                  uint32_t portKind);

// Smallest and largest PortNumber below an entity of the NE (the whole NE for 0).
uint32_t PortRangeMin(uint32_t entityIndex, uint32_t neModelType);
uint32_t PortRangeMax(uint32_t entityIndex, uint32_t neModelType);

// Queries keyed by one entity index (an EntityIndexRecord), shared by the
// port tables of several families.
using EntityKey = EntityIndexRecord;
// The port-range query (32 bytes): smallest and largest PortNumber below the
// key's entity, then the constants "1" and "0". Its first two slots alone
// are the range query of the forwarding table.
inline constexpr uint32_t kPortRangeQuerySize = 32;
inline constexpr EmsSlot kPortRangeQuerySlots[] = {
    OVRAM_SLOT(EntityKey, entityIndex, 0, 8, PortMin, Request),
    OVRAM_SLOT(EntityKey, entityIndex, 8, 8, PortMax, Request),
    OVRAM_LITERAL_SLOT(16, 8, "1"),
    OVRAM_LITERAL_SLOT(24, 8, "0"),
};
inline constexpr EmsLayout kPortRangeQuery = Layout(kPortRangeQuerySlots, sizeof(EntityKey), kPortRangeQuerySize);
inline constexpr EmsLayout kPortBoundsQuery = FirstSlots(kPortRangeQuery, 2);
// A query keyed by one line port: its PortNumber at 0, the rest empty.
inline constexpr EmsSlot kLinePortQuerySlots[] = {OVRAM_SLOT(EntityKey, entityIndex, 0, 8, LinePort, Request)};
inline constexpr EmsLayout kLinePortQuery = Layout(kLinePortQuerySlots, sizeof(EntityKey), 8);
// A query naming the NE by its address alone.
inline constexpr EmsSlot kNeAddressQuerySlots[] = {OVRAM_ARG_SLOT(0, 16, NeAddress)};
inline constexpr EmsLayout kNeAddressQuery = Layout(kNeAddressQuerySlots, 0, 16);

// A reply's fix-up that drops the records whose NE the data store does not
// hold (their decoder left the NE id 0), keeping the others in order.
template <typename Record>
bool DropRecordsOfUnknownNes(const EmsDecodeArgs&, EmsReplyOut& out)
{
    constexpr std::size_t size = sizeof(Record);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < out.recordCount; ++i) {
        uint8_t* rec = out.records + std::size_t(i) * size;
        if (LoadRecord<Record>(rec).neId == 0)
            continue;
        if (kept != i)
            std::memmove(out.records + std::size_t(kept) * size, rec, size);
        ++kept;
    }
    if (kept < out.recordCount)
        std::memset(out.records + std::size_t(kept) * size, 0, std::size_t(out.recordCount - kept) * size);
    out.recordCount = kept;
    return true;
}

// Row state of a reply record: the server's own for a query reply, 6 for a
// delete echo, 1 for any other echo.
uint32_t ReplyRowState(const EmsDecodeArgs& a, const TextReader& in, std::size_t off, std::size_t width);

// MAC address texts "%02x:%02x:%02x:%02x:%02x:%02x". The reader splits at ':',
// blank, '-' or '.', takes the first six parts as hexadecimal and gives all
// zeros when fewer than six parts are present.
void WriteMac(TextWriter& w, std::size_t off, std::size_t width, const uint8_t mac[6]);
void ReadMac(const TextReader& in, std::size_t off, std::size_t width, uint8_t out[6]);

// Port kinds of the PortNumber texts.
inline constexpr uint32_t kKindLine = 64;
inline constexpr uint32_t kKindUplink = 65;

// Binary blocks carried unconverted inside a text record. The frame has checked
// that the text record holds the case's whole layout, so reads stay inside it.
// Reads `count` raw bytes at `off` of the text record being decoded.
void ReadBytes(const EmsDecodeArgs& a, std::size_t off, void* dstArg, std::size_t count);
// Reads `count` 16-bit values carried as big-endian byte pairs.
void ReadBigEndian16(const EmsDecodeArgs& a, std::size_t off, void* dst, std::size_t count);
// Writes raw bytes (zeros included) at `off`; needs one spare byte after them.
void WriteBytes(TextWriter& w, std::size_t off, const uint8_t* src, std::size_t count);

} // namespace ovram::comm
