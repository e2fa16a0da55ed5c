/*
 * Walks tables of slots to turn one client record into the server's fixed-width text and back.
 * EncodeSlots takes each member out of the raw record bytes, converts it by the slot's kind and
 * hands it to the TextWriter; DecodeSlots goes the other way, from the TextReader into the record.
 * Integer members of every width pass through LoadInt32 and StoreLow, so the conversions work on
 * 32-bit values. Both walkers lean on the checks that Layout makes at compile time, and do not
 * repeat them for member sizes, offsets or pointers.
 */
#include "comm/EmsLayout.h"

#include <cstdio>
#include <cstring>

#include "comm/codecs/RecordCodecSupport.h"
#include "core/EntityAddress.h"

namespace ovram::comm {

namespace {

// A 1-, 2- or 4-byte integer member as the value its codec prints: a signed
// one sign-extended to 32 bits, an unsigned one as it is.
uint32_t LoadInt32(const uint8_t* client, const EmsSlot& s)
{
    // Must start at zero: the copy fills one, two or four bytes, and the untouched high bytes have
    // to read as 0. Taking the first bytes as the low ones assumes a little-endian host.
    uint32_t v = 0;
    std::memcpy(&v, client + s.member.off, s.member.size);
    if (s.isSigned && s.member.size < 4) {
        // Flipping the sign bit and subtracting it again extends the sign without a branch. For a
        // one-byte -2, v is 0xFE and sign 0x80: the flip gives 0x7E, and 0x7E - 0x80 wraps to
        // 0xFFFFFFFE.
        const uint32_t sign = 1u << (8 * s.member.size - 1);
        v = (v ^ sign) - sign;
    }
    return v;
}

// Stores the low bytes of a value into an integer member (the cast to the
// member's type).
void StoreLow(uint8_t* client, const EmsSlot& s, unsigned long value)
{
    // The first bytes of v are its low ones on a little-endian host, so a two-byte member given
    // 0xFFFFFFFE takes FE FF, still -2. A value too large for the member loses its high bytes
    // silently.
    const auto v = uint32_t(value);
    std::memcpy(client + s.member.off, &v, s.member.size);
}

// True while a guarded slot must stay empty: its guard (an integer member, or
// a group of at most four bytes read as one) holds the value that means unset.
bool GuardedOff(const uint8_t* client, const EmsSlot& s)
{
    // A guard of size 0 means the slot has none and is written whatever the record holds.
    if (s.when.size == 0)
        return false;
    uint32_t v = 0;
    std::memcpy(&v, client + s.when.off, s.when.size);
    // The guard is compared without sign extension, so a one-byte member holding -1 matches a
    // whenNot of 0xFF, not 0xFFFFFFFF.
    return v == s.whenNot;
}

// The NE names bridge ports by their uplink number on controller slot 1.
uint32_t ControllerPortIndex(unsigned long uplink, uint32_t neModelType)
{
    return EntityAddressToIndexByValue(ControllerPortAddress(1, int(uplink), neModelType));
}

// The SNMP port an NE named by its address alone is taken to listen on.
constexpr uint16_t kSnmpPort = 161;

} // namespace

EmsEncodeResult EncodeSlots(std::span<const EmsSlot> slots, const EmsEncodeArgs& a, TextWriter& w)
{
    for (const EmsSlot& declared : slots) {
        // A slot of an array's elements names element a.index here.
        EmsSlot element;
        if (declared.items != 0) {
            // An index past the array fails the whole encode, since reading on would take bytes of
            // the members that follow.
            if (a.index >= declared.items)
                return EmsEncodeResult::Fail;
            // The tables are constant, so the slot is copied and only its member moved on by
            // a.index elements. A guard, if set, still tests the same place for every element.
            element = declared;
            element.member = declared.member.Item(a.index, declared.member.size);
        }
        const EmsSlot& s = declared.items != 0 ? element : declared;
        if (!WritesSlot(s) || GuardedOff(a.client, s))
            continue;
        const uint8_t* member = a.client + s.member.off;
        switch (s.kind) {
        case EmsSlotKind::Text:
        case EmsSlotKind::FlashText:
            // A max limits the length written only in request-only slots. In a slot used both ways
            // it belongs to the reader, and the writer may take the whole array.
            w.Field(s.off, s.width, reinterpret_cast<const char*>(member),
                    s.way == EmsSlotWay::Request && s.max != 0 ? s.max : s.member.size);
            break;
        case EmsSlotKind::Uint:
            w.Uint(s.off, s.width, LoadInt32(a.client, s));
            break;
        case EmsSlotKind::Switch:
            w.Text(s.off, s.width, LoadInt32(a.client, s) == 1 ? "1" : "2");
            break;
        case EmsSlotKind::Flag:
            w.Text(s.off, s.width, LoadInt32(a.client, s) == 1 ? "1" : "0");
            break;
        case EmsSlotKind::OneOrTwo:
            w.Text(s.off, s.width, LoadInt32(a.client, s) == 2 ? "2" : "1");
            break;
        case EmsSlotKind::Int:
            // The cast through int32_t keeps negatives where long has 64 bits: 0xFFFFFFFE would
            // otherwise print as 4294967294 instead of -2.
            w.Int(s.off, s.width, s.isSigned ? long(int32_t(LoadInt32(a.client, s))) : long(LoadInt32(a.client, s)));
            break;
        case EmsSlotKind::Ip:
            w.Ip(s.off, s.width, member);
            break;
        case EmsSlotKind::Hex:
            w.Format(s.off, s.width, "0x%08lx", LoadInt32(a.client, s));
            break;
        case EmsSlotKind::Float: {
            float f;
            std::memcpy(&f, member, sizeof f);
            char text[32];
            // Pads to at least nine characters, so 12.5 goes as two blanks and 12.5000.
            std::snprintf(text, sizeof text, "%9.4f", double(f));
            w.Text(s.off, s.width, text);
            break;
        }
        case EmsSlotKind::Time:
            w.Time(s.off, s.width, LoadInt32(a.client, s));
            break;
        case EmsSlotKind::Mac:
            WriteMac(w, s.off, s.width, member);
            break;
        case EmsSlotKind::Bytes:
            WriteBytes(w, s.off, member, s.width);
            break;
        case EmsSlotKind::LinePort:
        case EmsSlotKind::UplinkPort:
            // Port numbers depend on the NE, so a.ne must be set for any table with port slots; it
            // is dereferenced unchecked.
            WritePort(w, s.off, s.width, LoadInt32(a.client, s), *a.ne,
                      s.kind == EmsSlotKind::LinePort ? kKindLine : kKindUplink);
            break;
        case EmsSlotKind::Hex8:
            w.Format(s.off, s.width, "%08lx", LoadInt32(a.client, s));
            break;
        case EmsSlotKind::FromOne: {
            const uint32_t v = LoadInt32(a.client, s);
            // Not undone on reading: a member of 0 goes out as 1 and would come back as 1.
            w.Uint(s.off, s.width, v == 0 ? 1 : v);
            break;
        }
        case EmsSlotKind::Choice: {
            const char* text = LoadInt32(a.client, s) == s.choice->on ? s.choice->onText : s.choice->otherText;
            if (text != nullptr)
                w.Text(s.off, s.width, text);
            break;
        }
        case EmsSlotKind::PortMin:
            w.Uint(s.off, s.width, PortRangeMin(LoadInt32(a.client, s), a.ne->modelType));
            break;
        case EmsSlotKind::PortMax:
            w.Uint(s.off, s.width, PortRangeMax(LoadInt32(a.client, s), a.ne->modelType));
            break;
        case EmsSlotKind::ControllerPort:
            // Only the port number travels and the rest of the address is dropped;
            // ControllerPortIndex puts back slot 1 when a reply is read.
            w.Uint(s.off, s.width, EntityIndexToAddress(LoadInt32(a.client, s)).port);
            break;
        case EmsSlotKind::Literal:
            w.Text(s.off, s.width, s.text);
            break;
        case EmsSlotKind::RequestNe:
            w.Uint(s.off, s.width, a.request.neId);
            break;
        case EmsSlotKind::NeId:
            w.Uint(s.off, s.width, a.ne->id);
            break;
        case EmsSlotKind::RecordIndex:
            w.Uint(s.off, s.width, a.index);
            break;
        case EmsSlotKind::Char: {
            const char text[2] = {char(*member), '\0'};
            w.Text(s.off, s.width, text);
            break;
        }
        case EmsSlotKind::RequestNeIfAny:
            // Unlike RequestNe, which writes an id of 0 as a number, this leaves the slot
            // untouched.
            if (a.request.neId != 0)
                w.Uint(s.off, s.width, a.request.neId);
            break;
        case EmsSlotKind::SessionUser:
            w.Text(s.off, s.width, a.ctx.session != nullptr ? a.ctx.session->userName.c_str() : "");
            break;
        case EmsSlotKind::NePort:
            w.Uint(s.off, s.width, a.ne->port);
            break;
        case EmsSlotKind::NeAddress:
            w.Ip(s.off, s.width, a.ne->ip);
            break;
        // Reply-only kinds, already skipped by WritesSlot in a checked table. Naming them instead
        // of using a default lets compilers warn when a new kind has no case here.
        case EmsSlotKind::RowState:
        case EmsSlotKind::Hundredths:
        case EmsSlotKind::Be16:
        case EmsSlotKind::ChannelPort:
        case EmsSlotKind::Constant:
        case EmsSlotKind::Digit:
            break;
        }
    }
    return EmsEncodeResult::Ok;
}

bool DecodeSlots(std::span<const EmsSlot> slots, const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    // Slots are read in table order, so if two store into the same member, the later one wins.
    for (const EmsSlot& s : slots) {
        if (!ReadsSlot(s))
            continue;
        uint8_t* member = client + s.member.off;
        switch (s.kind) {
        case EmsSlotKind::FlashText:
            // Leaving here keeps the member as the caller zeroed it, which is the empty string.
            // The cast matters because a signed char of 0xFF would compare as -1.
            if (uint8_t(in.First(s.off)) == 0xFF)
                break;
            [[fallthrough]];
        case EmsSlotKind::Text:
            // With no max, one byte is kept for the NUL: a 33-byte array takes at most 32
            // characters.
            in.Copy(s.off, s.width, reinterpret_cast<char*>(member), s.member.size,
                    s.max != 0 ? s.max : s.member.size - 1u);
            break;
        case EmsSlotKind::Uint:
            StoreLow(client, s, in.Uint(s.off, s.width));
            break;
        case EmsSlotKind::Switch:
        case EmsSlotKind::Flag:
            // Both "2" and "0" read as 0, so a Switch member that held 2 does not come back as 2.
            StoreLow(client, s, in.First(s.off) == '1' ? 1 : 0);
            break;
        case EmsSlotKind::OneOrTwo:
            StoreLow(client, s, in.First(s.off) == '2' ? 2 : 1);
            break;
        case EmsSlotKind::Int:
            StoreLow(client, s, static_cast<unsigned long>(in.Int(s.off, s.width)));
            break;
        case EmsSlotKind::Ip:
            in.Ip(s.off, s.width, member);
            break;
        case EmsSlotKind::Hex:
            StoreLow(client, s, in.Hex(s.off, s.width));
            break;
        case EmsSlotKind::Float: {
            const auto f = float(in.Float(s.off, s.width));
            std::memcpy(member, &f, sizeof f);
            break;
        }
        case EmsSlotKind::Time:
            StoreLow(client, s, in.Time(s.off, s.width));
            break;
        case EmsSlotKind::Mac:
            ReadMac(in, s.off, s.width, member);
            break;
        case EmsSlotKind::Bytes:
            ReadBytes(a, s.off, member, s.width);
            break;
        case EmsSlotKind::Be16:
            // The count is in 16-bit values, not bytes: an 8-byte member takes four pairs.
            ReadBigEndian16(a, s.off, member, s.member.size / 2u);
            break;
        case EmsSlotKind::LinePort:
        case EmsSlotKind::UplinkPort:
            StoreLow(client, s,
                     ReadPort(in, s.off, s.width, *a.ne, s.kind == EmsSlotKind::LinePort ? kKindLine : kKindUplink));
            break;
        case EmsSlotKind::ChannelPort: {
            // The call needs somewhere to put the sub-port, but the record keeps only the entity
            // index.
            int subPort = 0;
            StoreLow(client, s,
                     PortNumberToEntityIndexEx(PortNumber(in.Uint(s.off, s.width)), &subPort, a.ne->modelType,
                                               kKindLine));
            break;
        }
        case EmsSlotKind::RowState:
            StoreLow(client, s, ReplyRowState(a, in, s.off, s.width));
            break;
        case EmsSlotKind::Hundredths:
            // Whole seconds only, the remainder is dropped: 12345 becomes 123.
            StoreLow(client, s, in.Uint(s.off, s.width) / 100);
            break;
        case EmsSlotKind::Hex8:
            StoreLow(client, s, in.Hex(s.off, s.width));
            break;
        case EmsSlotKind::FromOne:
            StoreLow(client, s, in.Uint(s.off, s.width));
            break;
        case EmsSlotKind::Choice: {
            const EmsChoice& c = *s.choice;
            // With lead '1', the text "10" matches by first character but not by number, while
            // "01" matches by number but not by first character.
            const bool lead = c.byNumber ? in.Uint(s.off, s.width) == unsigned(c.lead - '0') : in.First(s.off) == c.lead;
            StoreLow(client, s, lead ? c.leadValue : c.otherValue);
            break;
        }
        case EmsSlotKind::ControllerPort:
            StoreLow(client, s, ControllerPortIndex(in.Uint(s.off, s.width), a.ne->modelType));
            break;
        case EmsSlotKind::Constant:
            StoreLow(client, s, s.value);
            break;
        case EmsSlotKind::NeAddress: {
            // Without a member there is nowhere to store the id.
            if (s.member.size == 0)
                break;
            uint8_t ip[4];
            in.Ip(s.off, s.width, ip);
            // The text gives an address but no port, so the lookup supplies the SNMP port. Without
            // a directory the id is 0.
            StoreLow(client, s, a.ctx.directory != nullptr ? a.ctx.directory->FindNeByAddress(ip, kSnmpPort) : 0);
            break;
        }
        case EmsSlotKind::Char:
            *member = uint8_t(in.First(s.off));
            break;
        case EmsSlotKind::Digit: {
            const char c = in.First(s.off);
            // An empty slot or a leading letter gives 0, the same as a real '0'; "7" gives 7.
            StoreLow(client, s, c >= '0' && c <= '9' ? unsigned(c - '0') : 0u);
            break;
        }
        default:
            // The kinds a request alone carries: the soundness check keeps
            // them out of a reply's slots.
            break;
        }
    }
    // No slot can fail the record: text that does not match falls back to each kind's other value,
    // and the result is true for every table.
    return true;
}

} // namespace ovram::comm
