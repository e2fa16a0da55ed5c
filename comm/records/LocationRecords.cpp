/*
 * Converts locations, discovery criteria, discovered NEs, NEs and NE states between fixed-column
 * text units and the client's binary records. A request is matched in kRequests by table code and
 * operation, which gives the message ids, the unit width and the encoder; a reply is matched in
 * kReplies by its message ids, which gives the table it is filed under and the decoder. Plain
 * records are described by slot tables, the others by encoder and decoder pairs that must agree on
 * every column. NE states also draw on the directory and get a second pass that removes unknown
 * NEs.
 */
#include "comm/records/LocationRecords.h"

#include <cstdio>

#include "comm/EmsLayout.h"
#include "comm/records/RecordCodecSupport.h"

namespace ovram::comm {

namespace {

// Locations (LOCATION). Contact texts are copied as typed: a '%' in them is
// just a character. The delete key is the first two slots.
using Loc = LocationWireRecord;
// Each row gives the column and width on the wire, and the last slot ends the unit: 163 + 61 =
// 224. The rows are not in column order on purpose: kLocationKey takes the first two, so a row put
// before name would change what a delete sends.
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
constexpr EmsLayout kLocation = Layout(kLocationSlots, sizeof(Loc), 224);
// The key keeps the full width of 224, so a delete unit is as long as a modify but fills only
// columns 0 to 5 and 18 to 38.
constexpr EmsLayout kLocationKey = Layout(std::span(kLocationSlots).first(2), sizeof(Loc), 224);

// Auto-discovery criteria (AUTO_DISCOVERY_CRITERIA) and discovered NEs keep
// hand codecs: what travels depends on the request's table code or the
// reply's function, and a criterion's state is read inside its model slot.

EmsEncodeResult EncodeCriterion(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<AutoDiscoveryCriterionRecord>(a.client);
    w.Ip(0, 16, r.firstAddress);
    w.Ip(16, 16, r.lastAddress);
    // Create and delete share this encoder. A delete names the criterion by its address range
    // alone and leaves columns 32 to 62 of the 63 unwritten.
    if (a.request.tableCode == kTableDiscoveryCriterionCreate) {
        w.Uint(32, 10, r.neModel);
        WriteText(w, 42, 21, r.community);
    }
    return EmsEncodeResult::Ok;
}

bool DecodeCriterion(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    AutoDiscoveryCriterionRecord r{};
    in.Ip(0, 16, r.firstAddress);
    in.Ip(16, 16, r.lastAddress);
    r.neModel = uint32_t(in.Uint(32, 10));
    ReadText(in, 42, 21, r.community, 20);
    // Column 40 lies inside the model slot, which covers 32 to 41. The flag is inverted: '0' gives
    // state 1, and any other character gives 0.
    r.state = in.First(40) == '0' ? 1 : 0;
    StoreRecord(client, r);
    return true;
}

// Only the address identifies the NE to delete; the unit is still 280 wide (24 + 256), the size of
// a full query reply.
EmsEncodeResult EncodeDiscoveredNeKey(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<DiscoveredNeRecord>(a.client);
    w.Ip(0, 16, r.address);
    return EmsEncodeResult::Ok;
}

bool DecodeDiscoveredNe(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    DiscoveredNeRecord r{};
    in.Ip(0, 16, r.address);
    // A delete reply is only 16 columns wide, so the address fills it and there is nothing to read
    // from column 16 on. Value and description then stay zero from the initialiser.
    if (a.pdu.Fid() == kFidQueryReply) {
        r.value = uint32_t(in.Uint(16, 8));
        ReadText(in, 24, 256, r.description, 255);
    }
    StoreRecord(client, r);
    return true;
}

// NEs (NE) keep hand codecs: a request carries the request's NE id, the SNMP
// version travels as a flag character, and a delete echo holds only the id.

EmsEncodeResult EncodeNe(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<NeWireRecord>(a.client);
    w.Uint(0, 6, a.request.neId);
    w.Uint(6, 6, r.locationId);
    WriteText(w, 12, 21, r.name);
    w.Uint(33, 8, r.model);
    w.Ip(41, 16, r.address);
    w.Ip(57, 16, r.address2);
    w.Ip(73, 16, r.address3);
    w.Uint(89, 6, r.port);
    WriteText(w, 95, 21, r.community);
    // Only version 1 travels as "1"; every other value becomes "0", and DecodeNe maps the
    // character back the same way.
    w.Text(116, 2, r.snmpVersion == 1 ? "1" : "0");
    // Map coordinates are degrees within the root map's bounds, so "%9.4f"
    // never exceeds its 10-byte slot; a value that would is refused.
    char x[32];
    // The text is padded to at least 9 characters, so 12.5 becomes "  12.5000". snprintf cuts a
    // huge value at 31 characters, which keeps it inside the buffer yet still too long for the
    // slot.
    std::snprintf(x, sizeof x, "%9.4f", double(r.mapX));
    w.Text(118, 10, x);
    std::snprintf(x, sizeof x, "%9.4f", double(r.mapY));
    w.Text(128, 10, x);
    WriteText(w, 138, 17, r.ftpUser);
    WriteText(w, 155, 38, r.ftpPassword);
    return EmsEncodeResult::Ok;
}

// The id and name sit in the same columns as in EncodeNe. The unit keeps its 193 columns and the
// rest is left unwritten.
EmsEncodeResult EncodeNeKey(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<NeWireRecord>(a.client);
    w.Uint(0, 6, a.request.neId);
    WriteText(w, 12, 21, r.name);
    return EmsEncodeResult::Ok;
}

bool DecodeNe(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    NeWireRecord r{};
    r.neId = uint32_t(in.Uint(0, 6));
    // kReplies gives a delete reply a unit of 6 columns, so every slot after the id would lie
    // beyond it. The skipped fields stay zero.
    if (a.pdu.Fid() != kFidDelete) {
        r.locationId = uint32_t(in.Uint(6, 6));
        ReadText(in, 12, 21, r.name, 20);
        r.model = uint32_t(in.Uint(33, 8));
        in.Ip(41, 16, r.address);
        in.Ip(57, 16, r.address2);
        in.Ip(73, 16, r.address3);
        r.port = uint16_t(in.Uint(89, 6));
        ReadText(in, 95, 21, r.community, 20);
        r.snmpVersion = in.First(116) == '1' ? 1 : 0;
        r.mapX = float(in.Float(118, 10));
        r.mapY = float(in.Float(128, 10));
        ReadText(in, 138, 17, r.ftpUser, 16);
        ReadText(in, 155, 38, r.ftpPassword, 16);
    }
    StoreRecord(client, r);
    return true;
}

using NeShort = NeShortRecord;
// Follows the full NE unit up to column 72, then departs from it: the third address is absent, so
// the map position starts at 73 instead of 118 and the unit ends at 83 + 10 = 93. Every slot is
// for replies only, as this list is requested but never sent.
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
    EntityStateRecord r{};
    EmsNeInfo ne;
    // ne is read only after FindNe has succeeded. For an unknown NE the whole record stays zero,
    // and neId 0 is the mark by which DropUnknownNeStates finds it, so a failed look-up must not
    // set any other id.
    if (a.ctx.FindNe(uint32_t(in.Uint(0, 6)), &ne) && ne.id != 0) {
        r.neId = ne.id;
        r.alarmBits = uint32_t(in.Hex(14, 12));
        r.severity = uint32_t(in.Uint(26, 3));
        // A fixed value; the service effect is not taken from the unit.
        r.serviceEffect = 2;
        r.provisionedType = uint32_t(in.Uint(37, 8));
        r.detectedType = uint32_t(in.Uint(29, 8));
        IEmsRecordDirectory::NeAlarmState state;
        // This is a second look-up, and it can fail although the first one succeeded. The record
        // is then still kept with what the wire gave, and these four fields stay 0.
        if (const IEmsRecordDirectory* dir = RecordDirectory(a.ctx); dir != nullptr && dir->GetNeAlarmState(ne.id, &state)) {
            r.suppressed = state.suppressed;
            r.acknowledged = state.acknowledged;
            r.occurTime = state.occurTime;
            r.receiveTime = state.receiveTime;
        }
    }
    StoreRecord(client, r);
    return true;
}

// Runs over the decoded records and closes the gaps in place, keeping their order. With ids 5, 0,
// 7 the first stays, the second is skipped and the third moves to position 1; position 2 is then
// cleared and the count becomes 2. Records only move towards the front, so one not yet visited is
// never overwritten.
bool DropUnknownNeStates(const EmsDecodeArgs&, EmsReplyOut& out)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < out.recordCount; ++i) {
        uint8_t* rec = out.records + std::size_t(i) * sizeof(EntityStateRecord);
        if (LoadRecord<EntityStateRecord>(rec).neId == 0)
            continue;
        // Until the first gap the record is already in its place and needs no copy.
        if (kept != i)
            std::memmove(out.records + std::size_t(kept) * sizeof(EntityStateRecord), rec, sizeof(EntityStateRecord));
        ++kept;
    }
    // Without this, records that were moved forward would remain as duplicates behind the new end.
    // It needs the old count, so recordCount is lowered only afterwards.
    if (kept < out.recordCount)
        std::memset(out.records + std::size_t(kept) * sizeof(EntityStateRecord), 0,
                    std::size_t(out.recordCount - kept) * sizeof(EntityStateRecord));
    out.recordCount = kept;
    return true;
}

constexpr uint16_t kCidNe = 21;
constexpr uint16_t kCidLocation = 22;
constexpr uint16_t kCidNodeAlarm = 28;
constexpr uint16_t kCidDiscoveryCriteria = 86;
constexpr uint16_t kCidDiscoveredNe = 93;

// Rows with operation 1 ask for data and carry neither record nor encoder; rows with operation 2
// send records. The client size in a row has to be the size of the struct its encoder loads, and
// the unit width has to cover the last column that encoder writes.
constexpr EmsRequestCase kRequests[] = {
    {kTableLocations, 1, kCidLocation, kFidQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableLocations, 2, kCidLocation, kFidModify, EmsRecords::One, 224, EmsNeRule::Zero, sizeof(LocationWireRecord), EncodeByLayout<kLocation>},
    {kTableLocationCreate, 2, kCidLocation, kFidCreate, EmsRecords::One, 224, EmsNeRule::Zero, sizeof(LocationWireRecord), EncodeByLayout<kLocation>},
    {kTableLocationDelete, 2, kCidLocation, kFidDelete, EmsRecords::One, 224, EmsNeRule::Zero, sizeof(LocationWireRecord), EncodeByLayout<kLocationKey>},
    {kTableDiscoveryCriteria, 1, kCidDiscoveryCriteria, kFidQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableDiscoveryCriterionCreate, 2, kCidDiscoveryCriteria, kFidCreate, EmsRecords::Each, 63, EmsNeRule::Zero, sizeof(AutoDiscoveryCriterionRecord), EncodeCriterion},
    {kTableDiscoveryCriterionDelete, 2, kCidDiscoveryCriteria, kFidDelete, EmsRecords::Each, 63, EmsNeRule::Zero, sizeof(AutoDiscoveryCriterionRecord), EncodeCriterion},
    {kTableDiscoveredNes, 1, kCidDiscoveredNe, kFidQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableDiscoveredNeDelete, 2, kCidDiscoveredNe, kFidDelete, EmsRecords::Each, 280, EmsNeRule::Zero, sizeof(DiscoveredNeRecord), EncodeDiscoveredNeKey},
    {kTableNes, 1, kCidNe, kFidQuery, EmsRecords::None, 0, EmsNeRule::Msg, 0, nullptr},
    {kTableNes, 2, kCidNe, kFidModify, EmsRecords::One, 193, EmsNeRule::KnownZero, sizeof(NeWireRecord), EncodeNe},
    {kTableNeCreate, 2, kCidNe, kFidCreate, EmsRecords::One, 193, EmsNeRule::Zero, sizeof(NeWireRecord), EncodeNe},
    {kTableNeDelete, 2, kCidNe, kFidDelete, EmsRecords::One, 193, EmsNeRule::Zero, sizeof(NeWireRecord), EncodeNeKey},
    {kTableNeShortList, 1, kCidNe, kFidLogonQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableNeStates, 1, kCidNodeAlarm, kFidLogon, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
};

// Unit widths can differ from those of the matching request: a discovered NE is deleted with 280
// columns but echoed in 16, and an NE with 193 but echoed in 6. Both node alarm rows need
// DropUnknownNeStates, because DecodeNeState itself accepts unknown NEs.
constexpr EmsReplyCase kReplies[] = {
    {kCidLocation, kFidQueryReply, kTableLocations, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeByLayout<kLocation>, nullptr},
    {kCidLocation, kFidModify, kTableLocations, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeByLayout<kLocation>, nullptr},
    {kCidLocation, kFidCreate, kTableLocationCreate, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeByLayout<kLocation>, nullptr},
    {kCidLocation, kFidDelete, kTableLocationDelete, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeByLayout<kLocation>, nullptr},
    {kCidDiscoveryCriteria, kFidQueryReply, kTableDiscoveryCriteria, sizeof(AutoDiscoveryCriterionRecord), 63, EmsNeRule::Zero, false, DecodeCriterion, nullptr},
    {kCidDiscoveryCriteria, kFidCreate, kTableDiscoveryCriterionCreate, sizeof(AutoDiscoveryCriterionRecord), 63, EmsNeRule::Zero, false, DecodeCriterion, nullptr},
    {kCidDiscoveryCriteria, kFidDelete, kTableDiscoveryCriterionDelete, sizeof(AutoDiscoveryCriterionRecord), 63, EmsNeRule::Zero, false, DecodeCriterion, nullptr},
    {kCidDiscoveredNe, kFidQueryReply, kTableDiscoveredNes, sizeof(DiscoveredNeRecord), 280, EmsNeRule::Zero, false, DecodeDiscoveredNe, nullptr},
    {kCidDiscoveredNe, kFidDelete, kTableDiscoveredNeDelete, sizeof(DiscoveredNeRecord), 16, EmsNeRule::Zero, false, DecodeDiscoveredNe, nullptr},
    {kCidNe, kFidQueryReply, kTableNes, sizeof(NeWireRecord), 193, EmsNeRule::Zero, false, DecodeNe, nullptr},
    {kCidNe, kFidModify, kTableNes, sizeof(NeWireRecord), 193, EmsNeRule::Zero, false, DecodeNe, nullptr},
    {kCidNe, kFidCreate, kTableNeCreate, sizeof(NeWireRecord), 193, EmsNeRule::Zero, false, DecodeNe, nullptr},
    {kCidNe, kFidDelete, kTableNeDelete, sizeof(NeWireRecord), 6, EmsNeRule::Zero, false, DecodeNe, nullptr},
    {kCidNe, kFidLogonQuery, kTableNeShortList, sizeof(NeShortRecord), 93, EmsNeRule::Zero, false, DecodeByLayout<kNeShort>, nullptr},
    {kCidNodeAlarm, kFidQueryReply, kTableNeStates, sizeof(EntityStateRecord), 45, EmsNeRule::Zero, false, DecodeNeState, DropUnknownNeStates},
    {kCidNodeAlarm, kFidLogon, kTableNeStates, sizeof(EntityStateRecord), 45, EmsNeRule::Zero, false, DecodeNeState, DropUnknownNeStates},
};

} // namespace

// The rest of this file has internal linkage; kEmsFamilies reaches the tables through this object.
const EmsRecordFamily kLocationFamily = MakeEmsFamily("locations and NEs", kRequests, kReplies);

} // namespace ovram::comm
