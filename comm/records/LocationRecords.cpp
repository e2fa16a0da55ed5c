#include "comm/records/LocationRecords.h"

#include <cstdio>

#include "comm/records/RecordCodecSupport.h"

namespace ovram::comm {

namespace {

// Locations (LOCATION).

EmsEncodeResult EncodeLocation(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<LocationWireRecord>(a.client);
    w.Uint(0, 6, r.locationId);
    w.Uint(6, 6, r.parentId);
    w.Uint(12, 6, r.mapId);
    // Contact texts are copied as typed: a '%' in them is just a character.
    WriteText(w, 18, 21, r.name);
    WriteText(w, 39, 21, r.contactName);
    WriteText(w, 60, 21, r.telephone);
    WriteText(w, 81, 21, r.mobile);
    WriteText(w, 102, 61, r.email);
    WriteText(w, 163, 61, r.description);
    return EmsEncodeResult::Ok;
}

EmsEncodeResult EncodeLocationKey(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<LocationWireRecord>(a.client);
    w.Uint(0, 6, r.locationId);
    WriteText(w, 18, 21, r.name);
    return EmsEncodeResult::Ok;
}

bool DecodeLocation(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    LocationWireRecord r{};
    r.locationId = uint32_t(in.Uint(0, 6));
    r.parentId = uint32_t(in.Uint(6, 6));
    r.mapId = uint32_t(in.Uint(12, 6));
    ReadText(in, 18, 21, r.name, 20);
    ReadText(in, 39, 21, r.contactName, 20);
    ReadText(in, 60, 21, r.telephone, 20);
    ReadText(in, 81, 21, r.mobile, 20);
    ReadText(in, 102, 61, r.email, 60);
    ReadText(in, 163, 61, r.description, 60);
    StoreRecord(client, r);
    return true;
}

// Auto-discovery criteria (AUTO_DISCOVERY_CRITERIA) and discovered NEs.

EmsEncodeResult EncodeCriterion(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<AutoDiscoveryCriterionRecord>(a.client);
    w.Ip(0, 16, r.firstAddress);
    w.Ip(16, 16, r.lastAddress);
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
    r.state = in.First(40) == '0' ? 1 : 0;
    StoreRecord(client, r);
    return true;
}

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
    if (a.pdu.Fid() == kFidQueryReply) {
        r.value = uint32_t(in.Uint(16, 8));
        ReadText(in, 24, 256, r.description, 255);
    }
    StoreRecord(client, r);
    return true;
}

// NEs (NE).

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
    w.Text(116, 2, r.snmpVersion == 1 ? "1" : "0");
    // Map coordinates are degrees within the root map's bounds, so "%9.4f"
    // never exceeds its 10-byte slot; a value that would is refused.
    char x[32];
    std::snprintf(x, sizeof x, "%9.4f", double(r.mapX));
    w.Text(118, 10, x);
    std::snprintf(x, sizeof x, "%9.4f", double(r.mapY));
    w.Text(128, 10, x);
    WriteText(w, 138, 17, r.ftpUser);
    WriteText(w, 155, 38, r.ftpPassword);
    return EmsEncodeResult::Ok;
}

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

bool DecodeNeShort(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    NeShortRecord r{};
    r.neId = uint32_t(in.Uint(0, 6));
    r.locationId = uint32_t(in.Uint(6, 6));
    r.model = uint32_t(in.Uint(33, 8));
    in.Ip(41, 16, r.address);
    in.Ip(57, 16, r.address2);
    r.mapX = float(in.Float(73, 10));
    r.mapY = float(in.Float(83, 10));
    ReadText(in, 12, 21, r.name, 20);
    StoreRecord(client, r);
    return true;
}

// NE states (NODE_ALARM): records of NEs the data store does not hold are
// dropped; the others take the NE level's current flags and times.

bool DecodeNeState(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    EntityStateRecord r{};
    EmsNeInfo ne;
    if (a.ctx.FindNe(uint32_t(in.Uint(0, 6)), &ne) && ne.id != 0) {
        r.neId = ne.id;
        r.alarmBits = uint32_t(in.Hex(14, 12));
        r.severity = uint32_t(in.Uint(26, 3));
        r.serviceEffect = 2;
        r.provisionedType = uint32_t(in.Uint(37, 8));
        r.detectedType = uint32_t(in.Uint(29, 8));
        IEmsRecordDirectory::NeAlarmState state;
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

bool DropUnknownNeStates(const EmsDecodeArgs&, EmsReplyOut& out)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < out.recordCount; ++i) {
        uint8_t* rec = out.records + std::size_t(i) * sizeof(EntityStateRecord);
        if (LoadRecord<EntityStateRecord>(rec).neId == 0)
            continue;
        if (kept != i)
            std::memmove(out.records + std::size_t(kept) * sizeof(EntityStateRecord), rec, sizeof(EntityStateRecord));
        ++kept;
    }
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

constexpr EmsRequestCase kRequests[] = {
    {kTableLocations, 1, kCidLocation, kFidQuery, EmsRecords::None, 0, EmsNeRule::Zero, 0, nullptr},
    {kTableLocations, 2, kCidLocation, kFidModify, EmsRecords::One, 224, EmsNeRule::Zero, sizeof(LocationWireRecord), EncodeLocation},
    {kTableLocationCreate, 2, kCidLocation, kFidCreate, EmsRecords::One, 224, EmsNeRule::Zero, sizeof(LocationWireRecord), EncodeLocation},
    {kTableLocationDelete, 2, kCidLocation, kFidDelete, EmsRecords::One, 224, EmsNeRule::Zero, sizeof(LocationWireRecord), EncodeLocationKey},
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

constexpr EmsReplyCase kReplies[] = {
    {kCidLocation, kFidQueryReply, kTableLocations, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeLocation, nullptr},
    {kCidLocation, kFidModify, kTableLocations, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeLocation, nullptr},
    {kCidLocation, kFidCreate, kTableLocationCreate, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeLocation, nullptr},
    {kCidLocation, kFidDelete, kTableLocationDelete, sizeof(LocationWireRecord), 224, EmsNeRule::Zero, false, DecodeLocation, nullptr},
    {kCidDiscoveryCriteria, kFidQueryReply, kTableDiscoveryCriteria, sizeof(AutoDiscoveryCriterionRecord), 63, EmsNeRule::Zero, false, DecodeCriterion, nullptr},
    {kCidDiscoveryCriteria, kFidCreate, kTableDiscoveryCriterionCreate, sizeof(AutoDiscoveryCriterionRecord), 63, EmsNeRule::Zero, false, DecodeCriterion, nullptr},
    {kCidDiscoveryCriteria, kFidDelete, kTableDiscoveryCriterionDelete, sizeof(AutoDiscoveryCriterionRecord), 63, EmsNeRule::Zero, false, DecodeCriterion, nullptr},
    {kCidDiscoveredNe, kFidQueryReply, kTableDiscoveredNes, sizeof(DiscoveredNeRecord), 280, EmsNeRule::Zero, false, DecodeDiscoveredNe, nullptr},
    {kCidDiscoveredNe, kFidDelete, kTableDiscoveredNeDelete, sizeof(DiscoveredNeRecord), 16, EmsNeRule::Zero, false, DecodeDiscoveredNe, nullptr},
    {kCidNe, kFidQueryReply, kTableNes, sizeof(NeWireRecord), 193, EmsNeRule::Zero, false, DecodeNe, nullptr},
    {kCidNe, kFidModify, kTableNes, sizeof(NeWireRecord), 193, EmsNeRule::Zero, false, DecodeNe, nullptr},
    {kCidNe, kFidCreate, kTableNeCreate, sizeof(NeWireRecord), 193, EmsNeRule::Zero, false, DecodeNe, nullptr},
    {kCidNe, kFidDelete, kTableNeDelete, sizeof(NeWireRecord), 6, EmsNeRule::Zero, false, DecodeNe, nullptr},
    {kCidNe, kFidLogonQuery, kTableNeShortList, sizeof(NeShortRecord), 93, EmsNeRule::Zero, false, DecodeNeShort, nullptr},
    {kCidNodeAlarm, kFidQueryReply, kTableNeStates, sizeof(EntityStateRecord), 45, EmsNeRule::Zero, false, DecodeNeState, DropUnknownNeStates},
    {kCidNodeAlarm, kFidLogon, kTableNeStates, sizeof(EntityStateRecord), 45, EmsNeRule::Zero, false, DecodeNeState, DropUnknownNeStates},
};

} // namespace

const EmsRecordFamily kLocationFamily = MakeEmsFamily("locations and NEs", kRequests, kReplies);

} // namespace ovram::comm
