/*
 * Converts five kinds of profile between fixed-column text units and client records, both for
 * profiles held by an NE and for templates. Each kind has its own encoder, decoder and delete key,
 * gathered with its codes and sizes in one row of kKinds. Two functions evaluated at compile time
 * expand those rows into the request and reply tables that kProfileFamily exposes. A new kind
 * therefore needs its codecs and one row, not separate table entries.
 */
#include "comm/records/ProfileRecords.h"

#include <array>

#include "comm/records/RecordCodecSupport.h"

namespace ovram::comm {

namespace {

// Profile margins and times are signed in the record but printed as unsigned
// on the wire; the dialogs keep them non-negative, and a negative one does not
// fit its slot, so the request is refused rather than cut.
unsigned long AsUnsigned(int16_t v)
{
    // The sign is extended to 32 bits first, so -1 becomes 4294967295, whose ten digits cannot fit
    // a slot of 5 or 6. Converting through uint16_t would give 65535, which has only five.
    // Stopping at 32 bits gives the same number whether long has 32 or 64 bits.
    return static_cast<uint32_t>(static_cast<int32_t>(v));
}

// ADSL line profiles.

struct AdslS16Field {
    // clientOff is a byte offset into AdslLineProfileRecord, so a change to that struct's layout
    // has to be carried into the tables. The first three entries of each group run backwards in
    // the record: columns 35, 40 and 45 hold bytes 48, 46 and 44.
    std::size_t textOff, width, clientOff;
};
// The unsigned-printed 16-bit margins and times, in wire order.
constexpr AdslS16Field kAdslS16[] = {
    {35, 5, 48}, {40, 5, 46}, {45, 5, 44}, {50, 5, 50}, {55, 5, 52}, {60, 6, 54}, {66, 6, 56},
    {133, 5, 62}, {138, 5, 60}, {143, 5, 58}, {148, 5, 64}, {153, 5, 66}, {158, 6, 68}, {164, 6, 70},
};
struct AdslU32Field {
    // The loops copy four bytes at clientOff for these entries, against two for the margins.
    std::size_t textOff, width, clientOff;
};
// The second row repeats the first, shifted by 98 columns on the wire and 20 bytes in the record:
// 72 + 98 = 170 and 72 + 20 = 92.
constexpr AdslU32Field kAdslRates[] = {
    {72, 12, 72}, {84, 12, 76}, {96, 12, 80}, {108, 12, 84},
    {170, 12, 92}, {182, 12, 96}, {194, 12, 100}, {206, 12, 104},
};

EmsEncodeResult EncodeAdslLine(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<AdslLineProfileRecord>(a.client);
    WriteText(w, 0, 33, r.name);
    w.Uint(33, 2, r.rateMode);
    // The table holds offsets, not members, so the values are taken from the client bytes. memcpy
    // makes this valid whatever the alignment of the buffer.
    for (const AdslS16Field& f : kAdslS16) {
        int16_t v;
        std::memcpy(&v, a.client + f.clientOff, sizeof v);
        w.Uint(f.textOff, f.width, AsUnsigned(v));
    }
    for (const AdslU32Field& f : kAdslRates) {
        uint32_t v;
        std::memcpy(&v, a.client + f.clientOff, sizeof v);
        w.Uint(f.textOff, f.width, v);
    }
    w.Uint(120, 4, r.downMaxInterleaveDelay);
    // The vendor settings may be negative and are printed with their sign, unlike the margins
    // above.
    w.Int(124, 5, r.downVendorSetting);
    w.Uint(129, 4, r.lineType);
    w.Uint(218, 4, r.upMaxInterleaveDelay);
    w.Int(222, 5, r.upVendorSetting);
    // Columns 227 and 228 are left unwritten: they hold the row state, which DecodeAdslLine takes
    // from replies only.
    return EmsEncodeResult::Ok;
}

bool DecodeAdslLine(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    AdslLineProfileRecord r{};
    ReadText(in, 0, 33, r.name, 32);
    r.rateMode = uint32_t(in.Uint(33, 2));
    r.downMaxInterleaveDelay = uint8_t(in.Uint(120, 4));
    r.downVendorSetting = int16_t(in.Int(124, 5));
    r.lineType = uint32_t(in.Uint(129, 4));
    r.upMaxInterleaveDelay = uint8_t(in.Uint(218, 4));
    r.upVendorSetting = int16_t(in.Int(222, 5));
    r.state = ReplyRowState(a, in, 227, 2);
    // The record has to be stored before the two loops. They write straight into the client
    // buffer, and a later store would overwrite their values with the zeros still in r.
    StoreRecord(client, r);
    for (const AdslS16Field& f : kAdslS16) {
        // The reverse of the encoder's unsigned print: the value is cut to 16 bits and then read
        // as signed, so 65535 would become -1.
        const auto v = int16_t(uint16_t(in.Uint(f.textOff, f.width)));
        std::memcpy(client + f.clientOff, &v, sizeof v);
    }
    for (const AdslU32Field& f : kAdslRates) {
        const auto v = uint32_t(in.Uint(f.textOff, f.width));
        std::memcpy(client + f.clientOff, &v, sizeof v);
    }
    return true;
}

// xDSL PM threshold profiles.

EmsEncodeResult EncodePmThreshold(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<XdslPmThresholdProfileRecord>(a.client);
    WriteText(w, 0, 33, r.name);
    // The rt fields repeat the co fields 36 columns further on: 33 + 36 = 69 for the first
    // 15-minute value and 45 + 36 = 81 for the first day value. EncodePmThreshold and
    // DecodePmThreshold must keep the same columns.
    w.Uint(33, 4, r.co15MinEs);
    w.Uint(37, 4, r.co15MinSes);
    w.Uint(41, 4, r.co15MinUas);
    w.Uint(45, 8, r.coDayEs);
    w.Uint(53, 8, r.coDaySes);
    w.Uint(61, 8, r.coDayUas);
    w.Uint(69, 4, r.rt15MinEs);
    w.Uint(73, 4, r.rt15MinSes);
    w.Uint(77, 4, r.rt15MinUas);
    w.Uint(81, 8, r.rtDayEs);
    w.Uint(89, 8, r.rtDaySes);
    w.Uint(97, 8, r.rtDayUas);
    return EmsEncodeResult::Ok;
}

bool DecodePmThreshold(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    XdslPmThresholdProfileRecord r{};
    ReadText(in, 0, 33, r.name, 32);
    r.co15MinEs = uint16_t(in.Uint(33, 4));
    r.co15MinSes = uint16_t(in.Uint(37, 4));
    r.co15MinUas = uint16_t(in.Uint(41, 4));
    r.coDayEs = uint32_t(in.Uint(45, 8));
    r.coDaySes = uint32_t(in.Uint(53, 8));
    r.coDayUas = uint32_t(in.Uint(61, 8));
    r.rt15MinEs = uint16_t(in.Uint(69, 4));
    r.rt15MinSes = uint16_t(in.Uint(73, 4));
    r.rt15MinUas = uint16_t(in.Uint(77, 4));
    r.rtDayEs = uint32_t(in.Uint(81, 8));
    r.rtDaySes = uint32_t(in.Uint(89, 8));
    r.rtDayUas = uint32_t(in.Uint(97, 8));
    // The row state takes the last two columns, 105 and 106, and the encoder never writes it.
    r.state = ReplyRowState(a, in, 105, 2);
    StoreRecord(client, r);
    return true;
}

// IP traffic profiles.

EmsEncodeResult EncodeIpTraffic(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<IpTrafficProfileRecord>(a.client);
    WriteText(w, 0, 33, r.name);
    w.Uint(33, 6, r.queuePriority);
    w.Uint(39, 6, r.downstreamRate);
    // The sent data ends at column 46; columns 47 and 48 complete the unit of 49 and belong to the
    // row state.
    w.Uint(45, 2, r.upstreamRate);
    return EmsEncodeResult::Ok;
}

bool DecodeIpTraffic(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    IpTrafficProfileRecord r{};
    ReadText(in, 0, 33, r.name, 32);
    r.queuePriority = uint8_t(in.Uint(33, 6));
    r.downstreamRate = uint32_t(in.Uint(39, 6));
    r.upstreamRate = uint8_t(in.Uint(45, 2));
    r.state = ReplyRowState(a, in, 47, 2);
    StoreRecord(client, r);
    return true;
}

// Multicast channel profiles; their delete key is the id, not the name.

EmsEncodeResult EncodeMcastChannel(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<McastChannelProfileRecord>(a.client);
    w.Uint(0, 8, r.id);
    WriteText(w, 8, 33, r.name);
    w.Ip(41, 16, r.groupAddress);
    w.Uint(57, 6, r.downstreamRate);
    w.Uint(63, 2, r.queuePriority);
    return EmsEncodeResult::Ok;
}

// Leaves the name and everything after it unwritten, though the unit keeps the full 67 columns of
// this kind.
EmsEncodeResult EncodeMcastChannelKey(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<McastChannelProfileRecord>(a.client);
    w.Uint(0, 8, r.id);
    return EmsEncodeResult::Ok;
}

bool DecodeMcastChannel(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    McastChannelProfileRecord r{};
    r.id = uint16_t(in.Uint(0, 8));
    ReadText(in, 8, 33, r.name, 32);
    in.Ip(41, 16, r.groupAddress);
    r.downstreamRate = uint32_t(in.Uint(57, 6));
    r.queuePriority = uint8_t(in.Uint(63, 2));
    r.state = ReplyRowState(a, in, 65, 2);
    StoreRecord(client, r);
    return true;
}

// Multicast service profiles: the channel bit map travels as raw bytes.

EmsEncodeResult EncodeMcastService(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<McastServiceProfileRecord>(a.client);
    WriteText(w, 0, 33, r.name);
    // The map starts at column 33 and the row state at 133, so channelBits may take up to 100
    // bytes before it would run into the state.
    WriteBytes(w, 33, r.channelBits, sizeof r.channelBits);
    return EmsEncodeResult::Ok;
}

bool DecodeMcastService(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    McastServiceProfileRecord r{};
    ReadText(in, 0, 33, r.name, 32);
    // Taken from the reply itself, not through the text reader, since these bytes are not text and
    // can have any value.
    ReadBytes(a, 33, r.channelBits, sizeof r.channelBits);
    r.state = ReplyRowState(a, in, 133, 2);
    StoreRecord(client, r);
    return true;
}

// The name is the delete key of every kind but the channel profiles.
EmsEncodeResult EncodeNameKey(const EmsEncodeArgs& a, TextWriter& w)
{
    // One function serves four record types because it copies the first 33 bytes without knowing
    // the struct. In each of those records the name therefore has to remain the first member and
    // keep its 33 bytes.
    char name[33];
    std::memcpy(name, a.client, sizeof name);
    WriteText(w, 0, 33, name);
    return EmsEncodeResult::Ok;
}

// The four codes of one profile store: query and modify, create, delete,
// delete all.
struct ProfileCodes {
    TableCode base, create, remove, removeAll;
};

// Holds all that differs between kinds. The rows of kKinds are filled by position, so members must
// not be reordered without changing every row.
struct ProfileKind {
    ProfileCodes ne, templates;
    // In each row the template id is the NE id plus 10, such as 4 and 14 for IP traffic.
    uint16_t neCid, templateCid;
    // unitSize includes the two columns of the row state, such as 227 + 2 = 229 for ADSL lines.
    // clientSize has to be the size of the struct that the row's codecs load and store.
    uint32_t unitSize, clientSize;
    EmsEncodeRecordFn encode, encodeKey;
    EmsDecodeRecordFn decode;
    bool templateCreateIsModify; // the template store takes this kind's adds as MODIFY
};

constexpr ProfileKind kKinds[] = {
    {{kTableAdslLineProfiles, kTableAdslLineProfileCreate, kTableAdslLineProfileDelete,
      kTableAdslLineProfileDeleteAll},
     {kTableAdslLineProfileTemplates, kTableAdslLineProfileTemplateCreate, kTableAdslLineProfileTemplateDelete,
      kTableAdslLineProfileTemplateDeleteAll},
     1, 11, 229, sizeof(AdslLineProfileRecord), EncodeAdslLine, EncodeNameKey, DecodeAdslLine, false},
    {{kTablePmThresholdProfiles, kTablePmThresholdProfileCreate, kTablePmThresholdProfileDelete,
      kTablePmThresholdProfileDeleteAll},
     {kTablePmThresholdProfileTemplates, kTablePmThresholdProfileTemplateCreate,
      kTablePmThresholdProfileTemplateDelete, kTablePmThresholdProfileTemplateDeleteAll},
     2, 12, 107, sizeof(XdslPmThresholdProfileRecord), EncodePmThreshold, EncodeNameKey, DecodePmThreshold, true},
    // The code after the NE's IP traffic profile delete is not served: they
    // are cleared with a code of their own.
    {{kTableIpTrafficProfiles, kTableIpTrafficProfileCreate, kTableIpTrafficProfileDelete,
      kTableIpTrafficProfileDeleteAll},
     {kTableIpTrafficProfileTemplates, kTableIpTrafficProfileTemplateCreate, kTableIpTrafficProfileTemplateDelete,
      kTableIpTrafficProfileTemplateDeleteAll},
     4, 14, 49, sizeof(IpTrafficProfileRecord), EncodeIpTraffic, EncodeNameKey, DecodeIpTraffic, false},
    {{kTableMcastChannelProfiles, kTableMcastChannelProfileCreate, kTableMcastChannelProfileDelete,
      kTableMcastChannelProfileDeleteAll},
     {kTableMcastChannelProfileTemplates, kTableMcastChannelProfileTemplateCreate,
      kTableMcastChannelProfileTemplateDelete, kTableMcastChannelProfileTemplateDeleteAll},
     5, 15, 67, sizeof(McastChannelProfileRecord), EncodeMcastChannel, EncodeMcastChannelKey, DecodeMcastChannel,
     false},
    {{kTableMcastServiceProfiles, kTableMcastServiceProfileCreate, kTableMcastServiceProfileDelete,
      kTableMcastServiceProfileDeleteAll},
     {kTableMcastServiceProfileTemplates, kTableMcastServiceProfileTemplateCreate,
      kTableMcastServiceProfileTemplateDelete, kTableMcastServiceProfileTemplateDeleteAll},
     6, 16, 135, sizeof(McastServiceProfileRecord), EncodeMcastService, EncodeNameKey, DecodeMcastService, false},
};
constexpr std::size_t kKindCount = std::size(kKinds);

// Every kind has an NE family and a template family of five request cases
// (query, modify, create, delete, delete all) and five reply cases.
constexpr auto kRequests = [] {
    // Five kinds, two stores and five cases give 50 entries. Being evaluated at compile time, a
    // write past the end stops the build, but an entry too few would leave an empty case at the
    // end, so the factor 5 has to match the assignments below.
    std::array<EmsRequestCase, kKindCount * 2 * 5> out{};
    std::size_t n = 0;
    for (const ProfileKind& k : kKinds) {
        for (const bool isTemplate : {false, true}) {
            const ProfileCodes& c = isTemplate ? k.templates : k.ne;
            const uint16_t cid = isTemplate ? k.templateCid : k.neCid;
            const EmsNeRule ne = isTemplate ? EmsNeRule::Msg : EmsNeRule::Known;
            // Affects only the PM threshold templates, whose adds go to id 12 as MODIFY; the same
            // kind on an NE still uses CREATE.
            const uint16_t createFid = isTemplate && k.templateCreateIsModify ? kFidModify : kFidCreate;
            out[n++] = {c.base, 1, cid, kFidQuery, EmsRecords::None, 0, ne, 0, nullptr};
            out[n++] = {c.base, 2, cid, kFidModify, EmsRecords::Each, k.unitSize, ne, k.clientSize, k.encode};
            out[n++] = {c.create, 2, cid, createFid, EmsRecords::Each, k.unitSize, ne, k.clientSize, k.encode};
            // A delete sends one key per record but in units of the full width, so encodeKey fills
            // only the first columns.
            out[n++] = {c.remove, 2, cid, kFidDelete, EmsRecords::Each, k.unitSize, ne, k.clientSize, k.encodeKey};
            out[n++] = {c.removeAll, 2, cid, kFidDeleteAll, EmsRecords::None, 0, ne, 0, nullptr};
        }
    }
    return out;
}();

constexpr auto kReplies = [] {
    std::array<EmsReplyCase, kKindCount * 2 * 5> out{};
    std::size_t n = 0;
    for (const ProfileKind& k : kKinds) {
        for (const bool isTemplate : {false, true}) {
            const ProfileCodes& c = isTemplate ? k.templates : k.ne;
            const uint16_t cid = isTemplate ? k.templateCid : k.neCid;
            // Template replies use the Zero rule, whereas template requests use Msg; the NE side
            // uses Known in both tables.
            const EmsNeRule ne = isTemplate ? EmsNeRule::Zero : EmsNeRule::Known;
            out[n++] = {cid, kFidQueryReply, c.base, k.clientSize, k.unitSize, ne, false, k.decode, nullptr};
            out[n++] = {cid, kFidModify, c.base, k.clientSize, k.unitSize, ne, false, k.decode, nullptr};
            out[n++] = {cid, kFidCreate, c.create, k.clientSize, k.unitSize, ne, false, k.decode, nullptr};
            // Delete replies are listed with a unit size of 1 instead of the kind's own width, yet
            // go through the same decoder as the others.
            out[n++] = {cid, kFidDelete, c.remove, k.clientSize, 1, ne, false, k.decode, nullptr};
            // A delete all returns no records, hence no sizes and no decoder.
            out[n++] = {cid, kFidDeleteAll, c.removeAll, 0, 0, ne, false, nullptr, nullptr};
        }
    }
    return out;
}();

} // namespace

// The family is given pointers into the two arrays, which have static storage and so stay valid
// for the whole run.
const EmsRecordFamily kProfileFamily{"profiles and profile templates", kRequests.data(), kRequests.size(),
                                     kReplies.data(), kReplies.size()};

} // namespace ovram::comm
