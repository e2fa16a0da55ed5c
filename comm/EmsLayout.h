#pragma once
// Layout tables of the server's text records. A record family declares, once
// per client record, where each member travels: its text slot (offset and
// width, the width counting the NUL), how it is written (the slot kind) and
// in which direction (both, the request only, or the reply only, as the row
// state the server adds). One encoder and one decoder walk every table, so a
// layout is never written out twice, once to send and once to read.
//
//   using R = XdslPmThresholdProfileRecord;
//   constexpr EmsSlot kThresholdSlots[] = {
//       OVRAM_SLOT(R, name, 0, 33, Text),
//       OVRAM_SLOT(R, co15MinEs, 33, 4, Uint),
//       OVRAM_SLOT(R, state, 105, 2, RowState, Reply),
//   };
//   constexpr EmsLayout kThreshold = Layout(kThresholdSlots, sizeof(R), 107);
//   ... EncodeByLayout<kThreshold>, DecodeByLayout<kThreshold> in the cases.
//
// Records whose text cannot be stated as fixed slots (a value chosen by the
// request's table code, counts that decide what follows, texts built from
// several members) keep hand-written codecs beside their family's tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "comm/EmsCatalogue.h"
#include "core/wire/layouts/RecordLayout.h"

namespace ovram::comm {

enum class EmsSlotKind : uint8_t {
    Text,        // a char array member: at most `max` characters read (0: the array less
                 // its NUL); a request-only slot with a `max` also cuts what it writes
    Uint,        // unsigned decimal; a signed member goes as its 32-bit unsigned value
    Int,         // signed decimal
    Ip,          // dotted IPv4 of a 4-byte member
    Hex,         // an integer member as "0x%08lx", read back as hexadecimal
    Float,       // a float member as "%9.4f" (map coordinates)
    Time,        // the wire's local time of a 32-bit time member; empty for 0
    Mac,         // "xx:xx:xx:xx:xx:xx" of a 6-byte member
    Bytes,       // the member's first `width` bytes carried unconverted (the writer
                 // leaves a NUL in the byte after them)
    Be16,        // reply only: an array of 16-bit members carried as big-endian byte pairs
    LinePort,    // a port entity index member as the PortNumber of a line port
    UplinkPort,  // ... of an uplink port
    ChannelPort, // reply only: the PortNumber of a line port's channel, either sub-port
    RowState,    // reply only: the server's row state in a query reply; 6 for a delete echo, else 1
    Switch,      // a 1-on member as "1", anything else as "2"; read back 1 for a
                 // leading '1', else 0
    Flag,        // a 1-on member as "1", anything else as "0"; read back 1 for a
                 // leading '1', else 0
    OneOrTwo,    // a member of 2 as "2", anything else as "1"; read back 2 for a
                 // leading '2', else 1
    Hundredths,  // reply only: an up time the NE counts in hundredths of a second, as seconds
    Hex8,        // an integer member as "%08lx", read back as hexadecimal
    Char,        // a 1-byte member as a text of that one character (empty for 0)
    Digit,       // reply only: the value of the text's leading digit; 0 when it has none
    FlashText,   // a Text read as empty when its first byte is 0xFF (memory never written)
    FromOne,     // a record number counted from 1: 0 goes as 1; read back as Uint
    Choice,      // a member of two codes, as the slot's EmsChoice states them
    PortMin,     // request only: the smallest PortNumber below an entity index member (0: the NE)
    PortMax,     // request only: ... the largest
    ControllerPort, // a port entity index as its uplink number on controller slot 1
    Constant,    // reply only: the member takes the slot's `value`; no text is read
    // Slots that take their text from the request rather than a member:
    Literal,     // request only: the slot's fixed `text`
    RequestNe,   // request only: the request's NE id
    RecordIndex, // request only: the text record's index among those one client record makes
    NeId,        // request only: the id of the NE the request is for
    RequestNeIfAny, // request only: the request's NE id; empty when it names none
    SessionUser, // request only: the logged-in user's name
    NePort,      // request only: the NE's port
    NeAddress,   // the NE's dotted address; a reply with a 4-byte member sets it to
                 // the id of the known NE at that address and the SNMP port
};

// A member that travels as one of two codes: `on` goes as onText, any other
// value as otherText (null: the slot stays empty); a reply text whose first
// character is `lead` reads as leadValue, any other as otherValue. With
// byNumber the reply's whole number must be the digit `lead` ("10" is not 1).
struct EmsChoice {
    uint32_t on = 0;
    const char* onText = nullptr;
    const char* otherText = nullptr;
    char lead = 0;
    uint32_t leadValue = 0;
    uint32_t otherValue = 0;
    bool byNumber = false;
};

enum class EmsSlotWay : uint8_t {
    Both,     // written in requests and read from replies
    Request,  // written only (the server does not give it back there)
    Reply,    // read only (the server adds it; a request leaves the slot empty)
};

struct EmsSlot {
    FieldAt member;               // the client record's member
    uint16_t off = 0;             // the text slot
    uint16_t width = 0;
    EmsSlotKind kind = EmsSlotKind::Uint;
    EmsSlotWay way = EmsSlotWay::Both;
    uint16_t max = 0;             // Text: most characters read (0: the array less its NUL)
    bool isSigned = false;        // the member's type is signed
    const char* text = nullptr;   // Literal: the text
    uint32_t value = 0;           // Constant: the value
    const EmsChoice* choice = nullptr; // Choice: the two codes
    FieldAt when{};               // when set: the slot stays empty while this integer
    uint32_t whenNot = 0;         // member (or 4-byte group) holds `whenNot` (0: unset)
    uint16_t items = 0;           // when not 0: the member is an array of this many, and
                                  // text record i of the request carries its element i
};

// One client record's layout in one text record.
struct EmsLayout {
    std::span<const EmsSlot> slots;
    uint32_t clientSize;          // the client record's size
    uint32_t unitSize;            // the text record's size as its slots take it; a reply
                                  // may be shorter (each read stops at the record's end)
};

template <typename Member>
constexpr EmsSlot MakeEmsSlot(FieldAt member, uint16_t off, uint16_t width, EmsSlotKind kind,
                              EmsSlotWay way = EmsSlotWay::Both, uint16_t max = 0)
{
    return EmsSlot{member, off, width, kind, way, max, std::is_signed_v<std::remove_cvref_t<Member>>};
}

// A slot of member `field` of `Record`; the kind is named without its enum:
// OVRAM_SLOT(R, name, 0, 33, Text) or OVRAM_SLOT(R, state, 105, 2, RowState, Reply).
#define OVRAM_SLOT(Record, field, off, width, kind, ...)                                            \
    (::ovram::comm::MakeEmsSlot<decltype(std::declval<Record&>().field)>(                           \
        OVRAM_AT(Record, field), (off), (width),                                                    \
        ::ovram::comm::EmsSlotKind::kind __VA_OPT__(, ::ovram::comm::EmsSlotWay::__VA_ARGS__)))
// The same, left empty while `whenField` (often the member itself) is all zeros.
#define OVRAM_SLOT_IF_SET(Record, field, off, width, kind, whenField)                           \
    (::ovram::comm::WhenSet(OVRAM_SLOT(Record, field, off, width, kind, Request), OVRAM_AT(Record, whenField)))
// The same, left empty while `whenField` holds `value`.
#define OVRAM_SLOT_UNLESS(Record, field, off, width, kind, whenField, value)                        \
    (::ovram::comm::WhenSet(OVRAM_SLOT(Record, field, off, width, kind, Request), OVRAM_AT(Record, whenField), (value)))
// A slot of two codes (the EmsChoice `choice`).
#define OVRAM_CHOICE_SLOT(Record, field, off, width, way, choice)                                   \
    (::ovram::comm::WithChoice(OVRAM_SLOT(Record, field, off, width, Choice, way), &(choice)))
// A member set to `value` in every reply record.
#define OVRAM_CONSTANT_SLOT(Record, field, value)                                                   \
    (::ovram::comm::WithValue(OVRAM_SLOT(Record, field, 0, 1, Constant, Reply), (value)))
// A request slot written from the request, not from a member.
#define OVRAM_ARG_SLOT(off, width, kind) \
    (::ovram::comm::EmsSlot{{}, (off), (width), ::ovram::comm::EmsSlotKind::kind, ::ovram::comm::EmsSlotWay::Request})
// A request slot of element i of array member `field` in text record i.
#define OVRAM_EACH_SLOT(Record, field, off, width, kind)                                               \
    (::ovram::comm::EachItem(OVRAM_SLOT(Record, field[0], off, width, kind, Request),                   \
                             sizeof(std::declval<Record&>().field) / sizeof(std::declval<Record&>().field[0])))
// A request slot of fixed text.
#define OVRAM_LITERAL_SLOT(off, width, literal)                                                     \
    (::ovram::comm::EmsSlot{{}, (off), (width), ::ovram::comm::EmsSlotKind::Literal,                \
                            ::ovram::comm::EmsSlotWay::Request, 0, false, (literal)})

constexpr EmsSlot WhenSet(EmsSlot s, FieldAt when, uint32_t whenNot = 0)
{
    s.when = when;
    s.whenNot = whenNot;
    return s;
}
constexpr EmsSlot WithChoice(EmsSlot s, const EmsChoice* choice)
{
    s.choice = choice;
    return s;
}
constexpr EmsSlot EachItem(EmsSlot s, std::size_t items)
{
    s.items = static_cast<uint16_t>(items);
    return s;
}
constexpr EmsSlot WithValue(EmsSlot s, uint32_t value)
{
    s.value = value;
    return s;
}

// The same with the most characters a Text slot's reader takes.
#define OVRAM_TEXT_SLOT(Record, field, off, width, way, max)                                          \
    (::ovram::comm::MakeEmsSlot<decltype(std::declval<Record&>().field)>(                             \
        OVRAM_AT(Record, field), (off), (width), ::ovram::comm::EmsSlotKind::Text,                    \
        ::ovram::comm::EmsSlotWay::way, (max)))

constexpr bool WritesSlot(const EmsSlot& s)
{
    return s.way != EmsSlotWay::Reply;
}
constexpr bool ReadsSlot(const EmsSlot& s)
{
    return s.way != EmsSlotWay::Request;
}

// What a table must hold to be walked safely: every member inside its record
// with a size its kind can take, every slot inside the text record, and no
// two written slots on the same bytes (a raw block also needs the byte after
// it, where its writer leaves a NUL).
constexpr bool SlotFits(const EmsSlot& s, const EmsLayout& l)
{
    const std::size_t size = s.member.size;
    const bool integer = size == 1 || size == 2 || size == 4;
    if (s.member.End() > l.clientSize || s.when.End() > l.clientSize || s.when.size > 4)
        return false;
    if (s.items != 0 && (s.way != EmsSlotWay::Request || s.member.off + std::size_t{s.items} * size > l.clientSize))
        return false;
    if (s.kind == EmsSlotKind::Constant)   // reads no text
        return integer && s.way == EmsSlotWay::Reply;
    if (s.width == 0 || std::size_t{s.off} + s.width > l.unitSize)
        return false;
    switch (s.kind) {
    case EmsSlotKind::Text:
    case EmsSlotKind::FlashText:
        return size >= 1 && s.max < size;
    case EmsSlotKind::Uint:
    case EmsSlotKind::Int:
    case EmsSlotKind::Switch:
    case EmsSlotKind::Flag:
    case EmsSlotKind::OneOrTwo:
    case EmsSlotKind::Hex:
    case EmsSlotKind::Hex8:
    case EmsSlotKind::FromOne:
        return integer;
    case EmsSlotKind::Choice:
        return integer && s.choice != nullptr;
    case EmsSlotKind::PortMin:
    case EmsSlotKind::PortMax:
        return size == 4 && s.way == EmsSlotWay::Request;
    case EmsSlotKind::Char:
        return size == 1;
    case EmsSlotKind::Constant:
        return false;
    case EmsSlotKind::Literal:
        return size == 0 && s.way == EmsSlotWay::Request && s.text != nullptr &&
               std::char_traits<char>::length(s.text) < s.width;
    case EmsSlotKind::RequestNe:
    case EmsSlotKind::RecordIndex:
    case EmsSlotKind::NeId:
    case EmsSlotKind::RequestNeIfAny:
    case EmsSlotKind::SessionUser:
    case EmsSlotKind::NePort:
        return size == 0 && s.way == EmsSlotWay::Request;
    case EmsSlotKind::NeAddress:
        return size == 0 ? s.way == EmsSlotWay::Request : size == 4;
    case EmsSlotKind::Ip:
    case EmsSlotKind::Float:
    case EmsSlotKind::Time:
    case EmsSlotKind::LinePort:
    case EmsSlotKind::UplinkPort:
    case EmsSlotKind::ControllerPort:
        return size == 4;
    case EmsSlotKind::RowState:
    case EmsSlotKind::Hundredths:
    case EmsSlotKind::ChannelPort:
        return size == 4 && s.way == EmsSlotWay::Reply;
    case EmsSlotKind::Digit:
        return integer && s.way == EmsSlotWay::Reply;
    case EmsSlotKind::Mac:
        return size == 6;
    case EmsSlotKind::Bytes:
        return s.width <= size && (!WritesSlot(s) || std::size_t{s.off} + s.width < l.unitSize);
    case EmsSlotKind::Be16:
        return s.width == size && size % 2 == 0 && s.way == EmsSlotWay::Reply;
    }
    return false;
}

// Bytes a slot's writer takes: a raw block's writer leaves a NUL after it.
constexpr std::size_t WrittenEnd(const EmsSlot& s)
{
    return std::size_t{s.off} + s.width + (s.kind == EmsSlotKind::Bytes ? 1 : 0);
}

// Two written slots on the same bytes would spoil each other. Read slots may
// overlap: each read stops at its own slot, and some replies do hold a field
// inside the slot of the one before it.
constexpr bool SlotsOverlap(const EmsSlot& a, const EmsSlot& b)
{
    return WritesSlot(a) && WritesSlot(b) && a.off < WrittenEnd(b) && b.off < WrittenEnd(a);
}

constexpr bool LayoutIsSound(const EmsLayout& l)
{
    for (std::size_t i = 0; i < l.slots.size(); ++i) {
        if (!SlotFits(l.slots[i], l))
            return false;
        for (std::size_t j = i + 1; j < l.slots.size(); ++j)
            if (SlotsOverlap(l.slots[i], l.slots[j]))
                return false;
    }
    return true;
}

// A layout whose soundness the compiler has checked:
//   constexpr EmsLayout kX = Layout(kXSlots, sizeof(R), 107);
// fails to compile when a slot lies outside its record or on another's bytes.
consteval EmsLayout Layout(std::span<const EmsSlot> slots, uint32_t clientSize, uint32_t unitSize)
{
    const EmsLayout layout{slots, clientSize, unitSize};
    if (!LayoutIsSound(layout))
        throw "a slot lies outside its record or its text record, or on another slot's bytes";
    return layout;
}

// The first `count` slots of a layout (a key that a delete sends).
consteval EmsLayout FirstSlots(const EmsLayout& l, std::size_t count)
{
    return Layout(l.slots.first(count), l.clientSize, l.unitSize);
}

// Two slot tables as one, for a record laid out as one table's slots
// followed by (or overlaid with) another's.
template <std::size_t N, std::size_t M>
consteval std::array<EmsSlot, N + M> JoinSlots(std::span<const EmsSlot, N> first, std::span<const EmsSlot, M> second)
{
    std::array<EmsSlot, N + M> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = first[i];
    for (std::size_t i = 0; i < M; ++i)
        out[N + i] = second[i];
    return out;
}

// The walkers: write the request's slots of client record `a.client`; read
// the reply's slots into `client` (zeroed by the caller).
EmsEncodeResult EncodeSlots(std::span<const EmsSlot> slots, const EmsEncodeArgs& a, TextWriter& w);
bool DecodeSlots(std::span<const EmsSlot> slots, const EmsDecodeArgs& a, const TextReader& in, uint8_t* client);

// The catalogue's encoder and decoder of a layout.
template <const EmsLayout& L>
EmsEncodeResult EncodeByLayout(const EmsEncodeArgs& a, TextWriter& w)
{
    return EncodeSlots(L.slots, a, w);
}
// Reads a reply's slots, then lets `finish` set on the record what no slot
// states (codes mapped by hand, constants).
template <typename Record, typename Finish>
bool DecodeSlotsThen(std::span<const EmsSlot> slots, const EmsDecodeArgs& a, const TextReader& in, uint8_t* client,
                     Finish finish)
{
    DecodeSlots(slots, a, in, client);
    Record r;
    std::memcpy(&r, client, sizeof r);
    finish(r);
    std::memcpy(client, &r, sizeof r);
    return true;
}

template <const EmsLayout& L>
bool DecodeByLayout(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    return DecodeSlots(L.slots, a, in, client);
}

} // namespace ovram::comm
