/*
 * Translates location, discovery and NE records between client structs and fixed-offset text, for
 * requests to the server and replies from it. Slot tables give each field its offset and width,
 * and layouts built from them serve as both encoder and decoder. Shorter key layouts take the
 * first slots of a table, so slot order is part of the protocol code, not a matter of taste. NE
 * states alone are decoded by hand, because they need the data store. The request and reply tables
 * tie each message to its codec, and the family at the end hands both to the driver.
 */
#include "comm/codecs/LocationRecords.h"

#include "comm/EmsLayout.h"
#include "comm/codecs/RecordCodecSupport.h"

namespace ovram::comm {

namespace {

// Locations (LOCATION). Contact texts are copied as typed: a '%' in them is
// just a character. The delete key is the first two slots.
using Loc = LocationWireRecord;
// The slots are listed out of wire order on purpose: the id at offset 0 and the name at 18 come
// first so that the delete key can be cut from the front. Moving another field ahead of them would
// change what a delete sends.
constexpr EmsSlot kLocationSlots[] = {
    OVRAM_SLOT(Loc, locationId, 0, 6, Uint),
    OVRAM_SLOT(Loc, name, 18, 21, Text),
    OVRAM_SLOT(Loc, parentId, 6, 6, Uint),
    OVRAM_SLOT(Loc, mapId, 12, 6, Uint),
    OVRAM_SLOT(Loc, contactName, 39, 21, Text),
    OVRAM_SLOT(Loc, telephone, 60, 21, Text),
    OVRAM_SLOT(Loc, mobile, 81, 21, Text),
    OVRAM_SLOT(Loc, email, 102, 61, Text),
    OVRAM_TEXT_SLOT(Loc, description, 163, 61, Both, 60),
};
// 224 is the end of the last slot, 163 + 61, and must match the unit size in the request and reply
// rows.
constexpr EmsLayout kLocation = Layout(kLocationSlots, sizeof(Loc), 224);
// The key keeps the full record's offsets, so a delete is still a 224-byte unit with the name at
// 18. The slots between and after the two are simply not written from the record.
constexpr EmsLayout kLocationKey = FirstSlots(kLocation, 2);

// Auto-discovery criteria (AUTO_DISCOVERY_CRITERIA): a delete sends the
// address range, the table's first two slots. A reply gives a criterion's
// state inside its model slot: '0' there means finished.
constexpr EmsChoice kFinishedOnZero{0, nullptr, nullptr, '0', 1, 0};
using Criterion = AutoDiscoveryCriterionRecord;
// The state slot, bytes 40 and 41, overlaps the end of the model slot, bytes 32 to 41. It is
// marked for replies only, so a request never writes a state over the model. On reading, a '0' at
// offset 40 gives state 1 and another character gives 0.
constexpr EmsSlot kCriterionSlots[] = {
    OVRAM_SLOT(Criterion, firstAddress, 0, 16, Ip),
    OVRAM_SLOT(Criterion, lastAddress, 16, 16, Ip),
    OVRAM_SLOT(Criterion, neModel, 32, 10, Uint),
    OVRAM_SLOT(Criterion, community, 42, 21, Text),
    OVRAM_CHOICE_SLOT(Criterion, state, 40, 2, Reply, kFinishedOnZero),
};
constexpr EmsLayout kCriterion = Layout(kCriterionSlots, sizeof(Criterion), 63);
// Covers bytes 0 to 31, the first and last address. Both slots must stay at the head of the table.
constexpr EmsLayout kCriterionKey = FirstSlots(kCriterion, 2);

// Discovered NEs: a delete sends the address, and only a query's reply
// carries more than the address.
using Discovered = DiscoveredNeRecord;
constexpr EmsSlot kDiscoveredSlots[] = {
    OVRAM_SLOT(Discovered, address, 0, 16, Ip),
    OVRAM_SLOT(Discovered, value, 16, 8, Uint, Reply),
    OVRAM_SLOT(Discovered, description, 24, 256, Text, Reply),
};
constexpr EmsLayout kDiscovered = Layout(kDiscoveredSlots, sizeof(Discovered), 280);
// Serves both directions: it encodes the delete and decodes its echo, whose reply row therefore
// asks for 16 bytes and not 280.
constexpr EmsLayout kDiscoveredKey = FirstSlots(kDiscovered, 1);

// NEs (NE): a request carries the request's NE id, a delete the name after
// it, and a delete's echo holds only the id, the table's first slot. Map
// coordinates are degrees within the root map's bounds, so "%9.4f" never
// exceeds its 10-byte slot; a value that would is refused.
using Ne = NeWireRecord;
// Offset 0 has two entries: the first reads the id from a reply into the record, the second writes
// the id of the request, so the record's own neId is not what gets sent. The two key layouts below
// count on this order of id, request id and name.
constexpr EmsSlot kNeSlots[] = {
    OVRAM_SLOT(Ne, neId, 0, 6, Uint, Reply),
    OVRAM_ARG_SLOT(0, 6, RequestNe),
    OVRAM_SLOT(Ne, name, 12, 21, Text),
    OVRAM_SLOT(Ne, locationId, 6, 6, Uint),
    OVRAM_SLOT(Ne, model, 33, 8, Uint),
    OVRAM_SLOT(Ne, address, 41, 16, Ip),
    OVRAM_SLOT(Ne, address2, 57, 16, Ip),
    OVRAM_SLOT(Ne, address3, 73, 16, Ip),
    OVRAM_SLOT(Ne, port, 89, 6, Uint),
    OVRAM_SLOT(Ne, community, 95, 21, Text),
    OVRAM_SLOT(Ne, snmpVersion, 116, 2, Flag),
    OVRAM_SLOT(Ne, mapX, 118, 10, Float),
    OVRAM_SLOT(Ne, mapY, 128, 10, Float),
    OVRAM_SLOT(Ne, ftpUser, 138, 17, Text),
    OVRAM_SLOT(Ne, ftpPassword, 155, 38, Text),
};
constexpr EmsLayout kNe = Layout(kNeSlots, sizeof(Ne), 193);
// Three slots and not two, because the id takes two entries. A count of 2 would send the id
// without the name.
constexpr EmsLayout kNeKey = FirstSlots(kNe, 3);
// Only the reply entry for the id, so an echo of 6 bytes is enough to decode.
constexpr EmsLayout kNeDeleted = FirstSlots(kNe, 1);

using NeShort = NeShortRecord;
// Matches the full NE record up to address2, then differs: offset 73 holds mapX here but address3
// there. The two layouts cannot stand in for each other.
constexpr EmsSlot kNeShortSlots[] = {
    OVRAM_SLOT(NeShort, neId, 0, 6, Uint, Reply),
    OVRAM_SLOT(NeShort, locationId, 6, 6, Uint, Reply),
    OVRAM_TEXT_SLOT(NeShort, name, 12, 21, Reply, 20),
    OVRAM_SLOT(NeShort, model, 33, 8, Uint, Reply),
    OVRAM_SLOT(NeShort, address, 41, 16, Ip, Reply),
    OVRAM_SLOT(NeShort, address2, 57, 16, Ip, Reply),
    OVRAM_SLOT(NeShort, mapX, 73, 10, Float, Reply),
    OVRAM_SLOT(NeShort, mapY, 83, 10, Float, Reply),
};
constexpr EmsLayout kNeShort = Layout(kNeShortSlots, sizeof(NeShort), 93);

// NE states (NODE_ALARM): records of NEs the data store does not hold are
// dropped; the others take the NE level's current flags and times.

bool DecodeNeState(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    // Zero-initialised, so an NE that is not found leaves neId 0 and every other field empty.
    EntityStateRecord r{};
    EmsNeInfo ne;
    // The id on the wire must resolve to an NE with a nonzero id, and the record then takes its id
    // from the data store's answer.
    if (a.ctx.FindNe(uint32_t(in.Uint(0, 6)), &ne) && ne.id != 0) {
        r.neId = ne.id;
        // The slot is 12 hex characters wide, but the record keeps only the low 32 bits.
        r.alarmBits = uint32_t(in.Hex(14, 12));
        r.severity = uint32_t(in.Uint(26, 3));
        // A fixed value: nothing in the wire record sets it.
        r.serviceEffect = 2;
        // The provisioned type lies after the detected type on the wire, at 37 against 29. Its
        // end, 37 + 8, gives the 45 bytes in the reply rows.
        r.provisionedType = uint32_t(in.Uint(37, 8));
        r.detectedType = uint32_t(in.Uint(29, 8));
        IEmsRecordDirectory::NeAlarmState state;
        // With no directory, or no state held for this NE, the flags and times keep their zeros
        // and the record is still delivered.
        if (const IEmsRecordDirectory* dir = RecordDirectory(a.ctx); dir != nullptr && dir->GetNeAlarmState(ne.id, &state)) {
            r.suppressed = state.suppressed;
            r.acknowledged = state.acknowledged;
            r.occurTime = state.occurTime;
            r.receiveTime = state.receiveTime;
        }
    }
    // Runs for an unknown NE too. Returning true keeps the decoding going, and the fix-up in the
    // reply rows removes such records afterwards.
    StoreRecord(client, r);
    return true;
}


// The full NE list and the short list share this CID; the FID alone tells them apart, kFidQuery
// against kFidLogonQuery.
constexpr uint16_t kCidNe = 21;
constexpr uint16_t kCidLocation = 22;
constexpr uint16_t kCidNodeAlarm = 28;
constexpr uint16_t kCidDiscoveryCriteria = 86;
constexpr uint16_t kCidDiscoveredNe = 93;

// Columns: table code, type, CID, FID, record count rule, unit size, NE rule, client bytes read,
// encoder. Plain queries carry no record, hence 0 and no encoder. Deletes use a key layout but
// keep the unit size and client struct of the full record.
constexpr EmsRequestCase kRequests[] = {
    {kTableLocations, 1, kCidLocation, kFidQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableLocations, 2, kCidLocation, kFidModify, EmsRecords::One, 224, EmsNeRule::Zero, sizeof(LocationWireRecord), EncodeByLayout<kLocation>},
    {kTableLocationCreate, 2, kCidLocation, kFidCreate, EmsRecords::One, 224, EmsNeRule::Zero, sizeof(LocationWireRecord), EncodeByLayout<kLocation>},
    {kTableLocationDelete, 2, kCidLocation, kFidDelete, EmsRecords::One, 224, EmsNeRule::Zero, sizeof(LocationWireRecord), EncodeByLayout<kLocationKey>},
    {kTableDiscoveryCriteria, 1, kCidDiscoveryCriteria, kFidQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableDiscoveryCriterionCreate, 2, kCidDiscoveryCriteria, kFidCreate, EmsRecords::Each, 63, EmsNeRule::Zero, sizeof(AutoDiscoveryCriterionRecord), EncodeByLayout<kCriterion>},
    {kTableDiscoveryCriterionDelete, 2, kCidDiscoveryCriteria, kFidDelete, EmsRecords::Each, 63, EmsNeRule::Zero, sizeof(AutoDiscoveryCriterionRecord), EncodeByLayout<kCriterionKey>},
    {kTableDiscoveredNes, 1, kCidDiscoveredNe, kFidQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableDiscoveredNeDelete, 2, kCidDiscoveredNe, kFidDelete, EmsRecords::Each, 280, EmsNeRule::Zero, sizeof(DiscoveredNeRecord), EncodeByLayout<kDiscoveredKey>},
    {kTableNes, 1, kCidNe, kFidQuery, EmsRecords::None, 0, EmsNeRule::Msg, 0, nullptr},
    {kTableNes, 2, kCidNe, kFidModify, EmsRecords::One, 193, EmsNeRule::KnownZero, sizeof(NeWireRecord), EncodeByLayout<kNe>},
    {kTableNeCreate, 2, kCidNe, kFidCreate, EmsRecords::One, 193, EmsNeRule::Zero, sizeof(NeWireRecord), EncodeByLayout<kNe>},
    {kTableNeDelete, 2, kCidNe, kFidDelete, EmsRecords::One, 193, EmsNeRule::Zero, sizeof(NeWireRecord), EncodeByLayout<kNeKey>},
    {kTableNeShortList, 1, kCidNe, kFidLogonQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableNeStates, 1, kCidNodeAlarm, kFidLogon, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
};

// The fifth column is the unit size read, and it must cover the slots the decoder needs. Two
// delete echoes are short: 16 bytes for a discovered NE's address and 6 for an NE id. NE states
// arrive under two FIDs but land in the same table with the same fix-up.
constexpr EmsReplyCase kReplies[] = {
    {kCidLocation, kFidQueryReply, kTableLocations, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeByLayout<kLocation>, nullptr},
    {kCidLocation, kFidModify, kTableLocations, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeByLayout<kLocation>, nullptr},
    {kCidLocation, kFidCreate, kTableLocationCreate, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeByLayout<kLocation>, nullptr},
    {kCidLocation, kFidDelete, kTableLocationDelete, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeByLayout<kLocation>, nullptr},
    {kCidDiscoveryCriteria, kFidQueryReply, kTableDiscoveryCriteria, sizeof(AutoDiscoveryCriterionRecord), 63, EmsNeRule::Zero, false, DecodeByLayout<kCriterion>, nullptr},
    {kCidDiscoveryCriteria, kFidCreate, kTableDiscoveryCriterionCreate, sizeof(AutoDiscoveryCriterionRecord), 63, EmsNeRule::Zero, false, DecodeByLayout<kCriterion>, nullptr},
    {kCidDiscoveryCriteria, kFidDelete, kTableDiscoveryCriterionDelete, sizeof(AutoDiscoveryCriterionRecord), 63, EmsNeRule::Zero, false, DecodeByLayout<kCriterion>, nullptr},
    {kCidDiscoveredNe, kFidQueryReply, kTableDiscoveredNes, sizeof(DiscoveredNeRecord), 280, EmsNeRule::Zero, false, DecodeByLayout<kDiscovered>, nullptr},
    {kCidDiscoveredNe, kFidDelete, kTableDiscoveredNeDelete, sizeof(DiscoveredNeRecord), 16, EmsNeRule::Zero, false, DecodeByLayout<kDiscoveredKey>, nullptr},
    {kCidNe, kFidQueryReply, kTableNes, sizeof(NeWireRecord), 193, EmsNeRule::Zero, false, DecodeByLayout<kNe>, nullptr},
    {kCidNe, kFidModify, kTableNes, sizeof(NeWireRecord), 193, EmsNeRule::Zero, false, DecodeByLayout<kNe>, nullptr},
    {kCidNe, kFidCreate, kTableNeCreate, sizeof(NeWireRecord), 193, EmsNeRule::Zero, false, DecodeByLayout<kNe>, nullptr},
    {kCidNe, kFidDelete, kTableNeDelete, sizeof(NeWireRecord), 6, EmsNeRule::Zero, false, DecodeByLayout<kNeDeleted>, nullptr},
    {kCidNe, kFidLogonQuery, kTableNeShortList, sizeof(NeShortRecord), 93, EmsNeRule::Zero, false, DecodeByLayout<kNeShort>, nullptr},
    {kCidNodeAlarm, kFidQueryReply, kTableNeStates, sizeof(EntityStateRecord), 45, EmsNeRule::Zero, false, DecodeNeState, DropRecordsOfUnknownNes<EntityStateRecord>},
    {kCidNodeAlarm, kFidLogon, kTableNeStates, sizeof(EntityStateRecord), 45, EmsNeRule::Zero, false, DecodeNeState, DropRecordsOfUnknownNes<EntityStateRecord>},
};

} // namespace

// A const at namespace scope is normally private to its file; the extern declaration in the header
// gives this one the external linkage that the list of families needs.
const EmsRecordFamily kLocationFamily = MakeEmsFamily("locations and NEs", kRequests, kReplies);

} // namespace ovram::comm
