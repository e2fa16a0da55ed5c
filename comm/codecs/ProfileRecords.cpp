/*
 * Converts five kinds of profile records to fixed-width text records and back, for two stores: the
 * profiles of an NE and the profile templates. Slot tables give each member an offset and a width,
 * layouts wrap those tables, and a row of kKinds ties a layout to its table codes, cids and sizes.
 * Two lambdas expand the rows at compile time into the request and reply cases that kProfileFamily
 * hands out. The tables are constants, so nothing here changes at run time, and a further kind
 * needs slots, a layout and one more row.
 */
#include "comm/codecs/ProfileRecords.h"

#include <array>

#include "comm/EmsLayout.h"

namespace ovram::comm {

namespace {

// Profile margins and times are signed in the record but printed as unsigned
// on the wire (a Uint slot of a signed member); the dialogs keep them
// non-negative, and a negative one does not fit its slot, so the request is
// refused rather than cut.

using A = AdslLineProfileRecord;
// Slots lie end to end: each offset is the one before plus its width, as in 35 + 5 = 40 for
// coMaxSnrMargin. Widening one slot moves every later offset, the total of 229 and the unit size
// repeated in kKinds. The two vendor settings are the only Int slots, so they alone can carry a
// minus sign. The state slot is marked Reply and takes no part in requests.
constexpr EmsSlot kAdslLineSlots[] = {
    OVRAM_SLOT(A, name, 0, 33, Text),
    OVRAM_SLOT(A, rateMode, 33, 2, Uint),
    OVRAM_SLOT(A, coTargetSnrMargin, 35, 5, Uint),
    OVRAM_SLOT(A, coMaxSnrMargin, 40, 5, Uint),
    OVRAM_SLOT(A, coMinSnrMargin, 45, 5, Uint),
    OVRAM_SLOT(A, coUpshiftSnrMargin, 50, 5, Uint),
    OVRAM_SLOT(A, coDownshiftSnrMargin, 55, 5, Uint),
    OVRAM_SLOT(A, coMinUpshiftTime, 60, 6, Uint),
    OVRAM_SLOT(A, coMinDownshiftTime, 66, 6, Uint),
    OVRAM_SLOT(A, downFastMinRate, 72, 12, Uint),
    OVRAM_SLOT(A, downInterleaveMinRate, 84, 12, Uint),
    OVRAM_SLOT(A, downFastMaxRate, 96, 12, Uint),
    OVRAM_SLOT(A, downInterleaveMaxRate, 108, 12, Uint),
    OVRAM_SLOT(A, downMaxInterleaveDelay, 120, 4, Uint),
    OVRAM_SLOT(A, downVendorSetting, 124, 5, Int),
    OVRAM_SLOT(A, lineType, 129, 4, Uint),
    OVRAM_SLOT(A, rtTargetSnrMargin, 133, 5, Uint),
    OVRAM_SLOT(A, rtMaxSnrMargin, 138, 5, Uint),
    OVRAM_SLOT(A, rtMinSnrMargin, 143, 5, Uint),
    OVRAM_SLOT(A, rtUpshiftSnrMargin, 148, 5, Uint),
    OVRAM_SLOT(A, rtDownshiftSnrMargin, 153, 5, Uint),
    OVRAM_SLOT(A, rtMinUpshiftTime, 158, 6, Uint),
    OVRAM_SLOT(A, rtMinDownshiftTime, 164, 6, Uint),
    OVRAM_SLOT(A, upFastMinRate, 170, 12, Uint),
    OVRAM_SLOT(A, upInterleaveMinRate, 182, 12, Uint),
    OVRAM_SLOT(A, upFastMaxRate, 194, 12, Uint),
    OVRAM_SLOT(A, upInterleaveMaxRate, 206, 12, Uint),
    OVRAM_SLOT(A, upMaxInterleaveDelay, 218, 4, Uint),
    OVRAM_SLOT(A, upVendorSetting, 222, 5, Int),
    OVRAM_SLOT(A, state, 227, 2, RowState, Reply),
};
constexpr EmsLayout kAdslLine = Layout(kAdslLineSlots, sizeof(A), 229);

using T = XdslPmThresholdProfileRecord;
// The local and remote groups have the same shape, three 4-wide interval limits and then three
// 8-wide day limits, so a group takes 36 characters: 33 to 69 and 69 to 105.
constexpr EmsSlot kPmThresholdSlots[] = {
    OVRAM_SLOT(T, name, 0, 33, Text),
    OVRAM_SLOT(T, co15MinEs, 33, 4, Uint),
    OVRAM_SLOT(T, co15MinSes, 37, 4, Uint),
    OVRAM_SLOT(T, co15MinUas, 41, 4, Uint),
    OVRAM_SLOT(T, coDayEs, 45, 8, Uint),
    OVRAM_SLOT(T, coDaySes, 53, 8, Uint),
    OVRAM_SLOT(T, coDayUas, 61, 8, Uint),
    OVRAM_SLOT(T, rt15MinEs, 69, 4, Uint),
    OVRAM_SLOT(T, rt15MinSes, 73, 4, Uint),
    OVRAM_SLOT(T, rt15MinUas, 77, 4, Uint),
    OVRAM_SLOT(T, rtDayEs, 81, 8, Uint),
    OVRAM_SLOT(T, rtDaySes, 89, 8, Uint),
    OVRAM_SLOT(T, rtDayUas, 97, 8, Uint),
    OVRAM_SLOT(T, state, 105, 2, RowState, Reply),
};
constexpr EmsLayout kPmThreshold = Layout(kPmThresholdSlots, sizeof(T), 107);

using I = IpTrafficProfileRecord;
constexpr EmsSlot kIpTrafficSlots[] = {
    OVRAM_SLOT(I, name, 0, 33, Text),
    OVRAM_SLOT(I, queuePriority, 33, 6, Uint),
    OVRAM_SLOT(I, downstreamRate, 39, 6, Uint),
    OVRAM_SLOT(I, upstreamRate, 45, 2, Uint),
    OVRAM_SLOT(I, state, 47, 2, RowState, Reply),
};
constexpr EmsLayout kIpTraffic = Layout(kIpTrafficSlots, sizeof(I), 49);

// Multicast channel profiles; their delete key is the id, not the name.
using C = McastChannelProfileRecord;
// The id comes before the name here, which shifts the name to offset 8. That is why this kind
// cannot share kNameKey and has a key layout of its own.
constexpr EmsSlot kMcastChannelSlots[] = {
    OVRAM_SLOT(C, id, 0, 8, Uint),
    OVRAM_SLOT(C, name, 8, 33, Text),
    OVRAM_SLOT(C, groupAddress, 41, 16, Ip),
    OVRAM_SLOT(C, downstreamRate, 57, 6, Uint),
    OVRAM_SLOT(C, queuePriority, 63, 2, Uint),
    OVRAM_SLOT(C, state, 65, 2, RowState, Reply),
};
constexpr EmsLayout kMcastChannel = Layout(kMcastChannelSlots, sizeof(C), 67);
constexpr EmsSlot kMcastChannelKeySlots[] = {OVRAM_SLOT(C, id, 0, 8, Uint)};
// The key layout keeps the full 67 characters of the record although its one slot fills only the
// first 8, in step with the unit size that the delete case sends.
constexpr EmsLayout kMcastChannelKey = Layout(kMcastChannelKeySlots, sizeof(C), 67);

// Multicast service profiles: the channel bit map travels as raw bytes.
using S = McastServiceProfileRecord;
// The map takes 100 bytes, 33 up to 133, which is room for 800 bits. The two bytes after it belong
// to the state, which only replies carry, so in a request they are free for the spare byte that a
// raw write such as WriteBytes needs behind its block.
constexpr EmsSlot kMcastServiceSlots[] = {
    OVRAM_SLOT(S, name, 0, 33, Text),
    OVRAM_SLOT(S, channelBits, 33, 100, Bytes),
    OVRAM_SLOT(S, state, 133, 2, RowState, Reply),
};
constexpr EmsLayout kMcastService = Layout(kMcastServiceSlots, sizeof(S), 135);

// The name, first in every kind but the channel profiles, is their delete
// key; the smallest of those records bounds what is read.
constexpr EmsSlot kNameKeySlots[] = {OVRAM_SLOT(T, name, 0, 33, Text)};
// The slot takes its member offset from T but is applied to the ADSL line, IP traffic and
// multicast service records too. Moving the name in any one of them would make that kind's delete
// send the wrong bytes as its key.
constexpr EmsLayout kNameKey = Layout(kNameKeySlots, sizeof(I), 33);

// The four codes of one profile store: query and modify, create, delete,
// delete all.
struct ProfileCodes {
    TableCode base, create, remove, removeAll;
};

// One row describes a kind for both stores, which share the sizes and the codec functions and
// differ in table codes and cid. unitSize is the length of the text record and must equal the
// length given to the kind's layout; clientSize is the size of the binary record on the client
// side.
struct ProfileKind {
    ProfileCodes ne, templates;
    uint16_t neCid, templateCid;
    uint32_t unitSize, clientSize;
    EmsEncodeRecordFn encode, encodeKey;
    EmsDecodeRecordFn decode;
    bool templateCreateIsModify; // the template store takes this kind's adds as MODIFY
};

// In each row the template cid is the NE cid plus 10, for example 4 and 14 for IP traffic. Only
// the PM threshold row sets the last flag.
constexpr ProfileKind kKinds[] = {
    {{kTableAdslLineProfiles, kTableAdslLineProfileCreate, kTableAdslLineProfileDelete,
      kTableAdslLineProfileDeleteAll},
     {kTableAdslLineProfileTemplates, kTableAdslLineProfileTemplateCreate, kTableAdslLineProfileTemplateDelete,
      kTableAdslLineProfileTemplateDeleteAll},
     1, 11, 229, sizeof(AdslLineProfileRecord), EncodeByLayout<kAdslLine>, EncodeByLayout<kNameKey>, DecodeByLayout<kAdslLine>, false},
    {{kTablePmThresholdProfiles, kTablePmThresholdProfileCreate, kTablePmThresholdProfileDelete,
      kTablePmThresholdProfileDeleteAll},
     {kTablePmThresholdProfileTemplates, kTablePmThresholdProfileTemplateCreate,
      kTablePmThresholdProfileTemplateDelete, kTablePmThresholdProfileTemplateDeleteAll},
     2, 12, 107, sizeof(XdslPmThresholdProfileRecord), EncodeByLayout<kPmThreshold>, EncodeByLayout<kNameKey>,
     DecodeByLayout<kPmThreshold>, true},
    // The code after the NE's IP traffic profile delete is not served: they
    // are cleared with a code of their own.
    {{kTableIpTrafficProfiles, kTableIpTrafficProfileCreate, kTableIpTrafficProfileDelete,
      kTableIpTrafficProfileDeleteAll},
     {kTableIpTrafficProfileTemplates, kTableIpTrafficProfileTemplateCreate, kTableIpTrafficProfileTemplateDelete,
      kTableIpTrafficProfileTemplateDeleteAll},
     4, 14, 49, sizeof(IpTrafficProfileRecord), EncodeByLayout<kIpTraffic>, EncodeByLayout<kNameKey>, DecodeByLayout<kIpTraffic>, false},
    {{kTableMcastChannelProfiles, kTableMcastChannelProfileCreate, kTableMcastChannelProfileDelete,
      kTableMcastChannelProfileDeleteAll},
     {kTableMcastChannelProfileTemplates, kTableMcastChannelProfileTemplateCreate,
      kTableMcastChannelProfileTemplateDelete, kTableMcastChannelProfileTemplateDeleteAll},
     5, 15, 67, sizeof(McastChannelProfileRecord), EncodeByLayout<kMcastChannel>, EncodeByLayout<kMcastChannelKey>,
     DecodeByLayout<kMcastChannel>, false},
    {{kTableMcastServiceProfiles, kTableMcastServiceProfileCreate, kTableMcastServiceProfileDelete,
      kTableMcastServiceProfileDeleteAll},
     {kTableMcastServiceProfileTemplates, kTableMcastServiceProfileTemplateCreate,
      kTableMcastServiceProfileTemplateDelete, kTableMcastServiceProfileTemplateDeleteAll},
     6, 16, 135, sizeof(McastServiceProfileRecord), EncodeByLayout<kMcastService>, EncodeByLayout<kNameKey>,
     DecodeByLayout<kMcastService>, false},
};
constexpr std::size_t kKindCount = std::size(kKinds);

// Every kind has an NE family and a template family of five request cases
// (query, modify, create, delete, delete all) and five reply cases.
constexpr auto kRequests = [] {
    // Five kinds, two stores and five cases make 50 entries, and the loop must fill exactly that
    // many. A sixth case without a larger factor would write past the array and stop the
    // compilation, while one case fewer would leave zeroed entries at the end.
    std::array<EmsRequestCase, kKindCount * 2 * 5> out{};
    std::size_t n = 0;
    for (const ProfileKind& k : kKinds) {
        for (const bool isTemplate : {false, true}) {
            const ProfileCodes& c = isTemplate ? k.templates : k.ne;
            const uint16_t cid = isTemplate ? k.templateCid : k.neCid;
            // Template requests do not name a known NE, since the template store belongs to none;
            // they use the Msg rule, and the matching replies below use Zero.
            const EmsNeRule ne = isTemplate ? EmsNeRule::Msg : EmsNeRule::Known;
            // For the PM threshold templates this gives cid 12 with kFidModify under the create
            // table code, while the same kind on an NE keeps cid 2 with kFidCreate. Both
            // conditions are needed, or the NE's creates would turn into modifies as well.
            const uint16_t createFid = isTemplate && k.templateCreateIsModify ? kFidModify : kFidCreate;
            // A query sends no record and so needs neither a size nor an encoder; it cannot be
            // narrowed to one profile.
            out[n++] = {c.base, 1, cid, kFidQuery, EmsRecords::None, 0, ne, 0, nullptr};
            out[n++] = {c.base, 2, cid, kFidModify, EmsRecords::Each, k.unitSize, ne, k.clientSize, k.encode};
            out[n++] = {c.create, 2, cid, createFid, EmsRecords::Each, k.unitSize, ne, k.clientSize, k.encode};
            // A delete keeps the full unit size and takes whole client records, but encodeKey
            // fills only the key slot.
            out[n++] = {c.remove, 2, cid, kFidDelete, EmsRecords::Each, k.unitSize, ne, k.clientSize, k.encodeKey};
            out[n++] = {c.removeAll, 2, cid, kFidDeleteAll, EmsRecords::None, 0, ne, 0, nullptr};
        }
    }
    return out;
}();

// Mirrors the request table, looked up the other way: here cid and fid come first and lead to the
// table code. Query replies and modify echoes both arrive under the base code, the other echoes
// under the code of their own request.
constexpr auto kReplies = [] {
    std::array<EmsReplyCase, kKindCount * 2 * 5> out{};
    std::size_t n = 0;
    for (const ProfileKind& k : kKinds) {
        for (const bool isTemplate : {false, true}) {
            const ProfileCodes& c = isTemplate ? k.templates : k.ne;
            const uint16_t cid = isTemplate ? k.templateCid : k.neCid;
            const EmsNeRule ne = isTemplate ? EmsNeRule::Zero : EmsNeRule::Known;
            out[n++] = {cid, kFidQueryReply, c.base, k.clientSize, k.unitSize, ne, false, k.decode, nullptr};
            out[n++] = {cid, kFidModify, c.base, k.clientSize, k.unitSize, ne, false, k.decode, nullptr};
            out[n++] = {cid, kFidCreate, c.create, k.clientSize, k.unitSize, ne, false, k.decode, nullptr};
            // A delete echo goes through the full decoder but asks for a text length of 1 instead
            // of the unit size, so it need not repeat the whole profile.
            out[n++] = {cid, kFidDelete, c.remove, k.clientSize, 1, ne, false, k.decode, nullptr};
            out[n++] = {cid, kFidDeleteAll, c.removeAll, 0, 0, ne, false, nullptr, nullptr};
        }
    }
    return out;
}();

} // namespace

// The family keeps bare pointers into the two arrays, which stay valid because both have static
// storage. The extern declaration in the header gives this constant external linkage; without it a
// namespace-level const would be private to this source.
const EmsRecordFamily kProfileFamily{"profiles and profile templates", kRequests.data(), kRequests.size(),
                                     kReplies.data(), kReplies.size()};

} // namespace ovram::comm
