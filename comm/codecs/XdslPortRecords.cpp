/*
 * Encodes requests and decodes replies for xDSL port settings, PVCs, multicast channels, IPoA next
 * hops, subscribers and the line tests. Most records are described by slot tables that serve both
 * directions, with slots marked Request or Reply where the two differ. ADSL ports and PVCs run
 * their slots first and then correct some members by hand, while subscribers are coded by hand
 * throughout. kRequests selects an encoder by table code, kReplies selects a decoder by cid and
 * fid, and kXdslPortFamily offers both. Nothing is kept between calls.
 */
#include "comm/codecs/XdslPortRecords.h"

#include "comm/EmsLayout.h"
#include "comm/codecs/RecordCodecSupport.h"

namespace ovram::comm {

namespace {

// ADSL port settings (ADSLLINE): modify only. A request sends the admin state
// twice; the reply's states and subscriber are read by hand.
using Port = AdslPortRecord;
// The slots stop at 78 although the layout is 103 long. The rest, subscriber at 78, service at 99
// and class at 101, exists only in replies and is read in DecodeAdslPort.
constexpr EmsSlot kAdslPortSlots[] = {
    OVRAM_SLOT(Port, portIndex, 0, 8, LinePort),
    OVRAM_SLOT(Port, lineProfile, 8, 33, Text),
    OVRAM_SLOT(Port, pmThresholdProfile, 41, 33, Text),
    OVRAM_SLOT(Port, adminState, 74, 2, OneOrTwo, Request),
    OVRAM_SLOT(Port, adminState, 76, 2, OneOrTwo, Request),
};
constexpr EmsLayout kAdslPort = Layout(kAdslPortSlots, sizeof(Port), 103);

// The slots fill port and profiles first, then the lambda sets the members whose reply coding
// differs from the request's. A member handled here should not also have a reply slot, as its
// value would be overwritten.
bool DecodeAdslPort(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    return DecodeSlotsThen<AdslPortRecord>(kAdslPort.slots, a, in, client, [&](AdslPortRecord& r) {
        // Anything but 1 counts as 2, so an empty or unexpected value never reaches the client as
        // a third admin state.
        r.adminState = in.Uint(74, 2) == 1 ? 1 : 2;
        const unsigned long link = in.Uint(76, 2);
        // Offset 76 holds the link state in a reply, where a request has its second copy of the
        // admin state. Values 1 and 2 pass through; 0, 7 or an empty slot become 3.
        r.linkStatus = link == 1 || link == 2 ? uint32_t(link) : 3;
        // Service and class mean something only with a subscriber. Without one their slots are not
        // looked at and the members get the same defaults, 2 and 1, that unknown codes get below.
        if (!in.Text(78, 21).empty()) {
            ReadText(in, 78, 21, r.subscriber, 20);
            // The service in the subscriber register's coding (1 PPPoE, 3 DHCP,
            // 2 for the rest), then the class (2 enterprise, 1 home).
            const unsigned long service = in.Uint(99, 2);
            r.subscriberService = service == 1 || service == 3 ? uint32_t(service) : 2;
            r.subscriberClass = in.Uint(101, 2) == 2 ? 2 : 1;
        } else {
            r.subscriberService = 2;
            r.subscriberClass = 1;
        }
    });
}

// PVCs (EOA). A delete sends the key, the first three slots; a reply's codes
// of the mode and the service are mapped by hand.
using Pvc = PvcRecord;
// Port, VPI and VCI must stay the first three slots, because kPvcKey is cut from the front of this
// table. ipCount runs from 113 to 118 and adminState starts at 116, but the latter is for replies
// only, so a request has all five characters for the count.
constexpr EmsSlot kPvcSlots[] = {
    OVRAM_SLOT(Pvc, portIndex, 0, 8, LinePort),
    OVRAM_SLOT(Pvc, vpi, 8, 4, Uint),
    OVRAM_SLOT(Pvc, vci, 12, 6, Uint),
    OVRAM_SLOT(Pvc, vlanId, 18, 5, Uint),
    OVRAM_SLOT(Pvc, priority, 23, 2, Uint),
    OVRAM_SLOT(Pvc, macLimit, 25, 2, Uint),
    OVRAM_SLOT(Pvc, rfc2684Mode, 27, 2, Uint, Request),
    OVRAM_SLOT(Pvc, nextHop, 29, 33, Text),
    OVRAM_SLOT(Pvc, ipTrafficProfile, 62, 33, Text),
    OVRAM_SLOT(Pvc, serviceType, 95, 2, Uint, Request),
    OVRAM_SLOT(Pvc, baseAddress, 97, 16, Ip),
    OVRAM_SLOT(Pvc, ipCount, 113, 5, Uint),
    OVRAM_SLOT(Pvc, adminState, 116, 2, RowState, Reply),
};
constexpr EmsLayout kPvc = Layout(kPvcSlots, sizeof(Pvc), 118);
// The key ends at 12 + 6 = 18, which is also the length the delete reply case asks for.
constexpr EmsLayout kPvcKey = FirstSlots(kPvc, 3);

bool DecodePvc(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    return DecodeSlotsThen<PvcRecord>(kPvc.slots, a, in, client, [&](PvcRecord& r) {
        // Mode and service have Request slots only, so these lines are the sole source of both
        // members in a reply. Any mode other than 1 becomes 2.
        r.rfc2684Mode = in.Uint(27, 2) == 1 ? 1 : 2;
        // The server numbers static IP 3; requests carry the client's own 4, so an
        // echo of 4 is static IP too rather than falling back to DHCP.
        const unsigned long service = in.Uint(95, 2);
        // So 1 stays 1, both 3 and 4 become 4, and all other values, 0 included, become 2.
        r.serviceType = service == 1 ? 1 : (service == 3 || service == 4) ? 4 : 2;
        // Uses adminState as the slots have just decoded it, so this must run after them. With the
        // states that ReplyRowState describes, a create echo (1) gives link status 1 and a delete
        // echo (6) gives 2.
        r.linkStatus = r.adminState == 1 ? 1 : 2;
    });
}

// Multicast channels of a port (MULTICAST_EOA); a delete sends the key.
using PortChannel = McastChannelRecord;
constexpr EmsSlot kPortChannelSlots[] = {
    OVRAM_SLOT(PortChannel, portIndex, 0, 8, LinePort),
    OVRAM_SLOT(PortChannel, vpi, 8, 4, Uint),
    OVRAM_SLOT(PortChannel, vci, 12, 6, Uint),
    OVRAM_SLOT(PortChannel, vlanId, 18, 5, Uint),
    OVRAM_SLOT(PortChannel, channelLimit, 23, 2, Uint),
    OVRAM_SLOT(PortChannel, serviceProfile, 25, 33, Text),
};
// The last slot ends at 25 + 33 = 58, two characters short of the record. Requests are sent with
// the full 60, while the reply cases are content with 58.
constexpr EmsLayout kPortChannel = Layout(kPortChannelSlots, sizeof(PortChannel), 60);
// Cuts off port, VPI and VCI, so these three must stay in front, as for the PVCs.
constexpr EmsLayout kPortChannelKey = FirstSlots(kPortChannel, 3);

// IPoA next hops (IPOA); a delete sends the name. A request gives the VLAN a
// wider slot than the reply.
using Ipoa = IpoaNextHopRecord;
// The request's VLAN slot covers 49 to 74, the same 25 characters that a reply divides into VLAN
// (5), MAC (18) and state (2). The direction marks keep the two apart; without them a request
// would write the VLAN twice and a reply would read MAC and state as part of a number.
constexpr EmsSlot kIpoaSlots[] = {
    OVRAM_SLOT(Ipoa, name, 0, 33, Text),
    OVRAM_SLOT(Ipoa, address, 33, 16, Ip),
    OVRAM_SLOT(Ipoa, vlanId, 49, 25, Uint, Request),
    OVRAM_SLOT(Ipoa, vlanId, 49, 5, Uint, Reply),
    OVRAM_SLOT(Ipoa, mac, 54, 18, Mac, Reply),
    OVRAM_SLOT(Ipoa, state, 72, 2, RowState, Reply),
};
constexpr EmsLayout kIpoa = Layout(kIpoaSlots, sizeof(Ipoa), 74);
// One slot only, the name, which ends at 33 like the delete reply case.
constexpr EmsLayout kIpoaKey = FirstSlots(kIpoa, 1);

// Subscribers (CUSTOMER) keep hand codecs: a query's ranges depend on the
// message's NE, the NE of a record need not be the message's, and records of
// NEs the data store does not hold are left out.

EmsEncodeResult EncodeSubscriberQuery(const EmsEncodeArgs& a, TextWriter& w)
{
    // The client buffer is a packed image, so the query is copied out before its members are used.
    // Subscriber id and name are written whether or not an NE is given, which allows a search
    // across all NEs.
    const auto r = LoadRecord<SubscriberQuery>(a.client);
    WriteText(w, 14, 21, r.subscriberId);
    WriteText(w, 35, 21, r.name);
    // With NE id 0 the NE slot and the port range stay unwritten, and an entity index in the query
    // is ignored, since it has no meaning without its NE. With an NE but index 0 only the range is
    // left out.
    if (a.request.neId != 0) {
        w.Uint(0, 6, a.request.neId);
        if (r.entityIndex != 0) {
            // Subscriber ports are ranged as on NE model type 1, which counts
            // as the large model.
            w.Uint(56, 8, PortRangeMin(r.entityIndex, 1));
            w.Uint(64, 8, PortRangeMax(r.entityIndex, 1));
        }
    }
    // Records are counted from 1 on the wire, so a client's 0 is sent as 1 and means the
    // beginning.
    w.Uint(6, 8, r.firstRecord == 0 ? 1 : r.firstRecord);
    w.Uint(72, 8, r.maxCount);
    return EmsEncodeResult::Ok;
}

// Each call produces one text record and searches the client records from the start again, as no
// position is kept between calls. With three records whose second NE is unknown, index 0 sends the
// first, index 1 the third, and index 2 finds nothing and returns Stop.
EmsEncodeResult EncodeSubscriber(const EmsEncodeArgs& a, TextWriter& w)
{
    // Text record i is the i-th client record whose NE is known.
    uint32_t seen = 0;
    for (uint32_t i = 0; i < a.request.recordCount; ++i) {
        const auto r = LoadRecord<SubscriberRecord>(a.request.records + std::size_t(i) * a.request.recordSize);
        EmsNeInfo ne;
        // An unknown NE is passed over without raising seen, so the text records stay gapless. The
        // lookup also supplies the model that WritePort needs for the port number.
        if (!a.ctx.FindNe(r.neId, &ne))
            continue;
        // Compares the count before raising it: the first known record is number 0 and matches
        // index 0.
        if (seen++ != a.index)
            continue;
        // The first 12 characters are left alone: they are the place of the record number, which
        // DecodeSubscriber reads from replies.
        w.Uint(12, 6, r.neId);
        WriteText(w, 18, 21, r.subscriberId);
        WritePort(w, 39, 8, r.portIndex, ne, kKindLine);
        WriteText(w, 47, 21, r.name);
        // A delete stops after the name, which ends at 47 + 21 = 68, the length its reply case
        // asks for. The NE, subscriber id, port and name are sent in every case.
        if (a.request.tableCode != kTableSubscriberDelete) {
            WriteText(w, 68, 21, r.telephone);
            WriteText(w, 89, 21, r.mobile);
            WriteText(w, 110, 61, r.email);
            WriteText(w, 171, 121, r.address);
            w.Uint(292, 2, r.service);
            w.Uint(294, 2, r.subscriberClass);
        }
        return EmsEncodeResult::Ok;
    }
    // Nothing at all to send is a failure; otherwise the known records are out.
    return a.index == 0 ? EmsEncodeResult::Fail : EmsEncodeResult::Stop;
}

// Always returns true, even for a record whose NE is unknown. Such a record is stored zeroed, and
// its NE id of 0 is the mark by which DropRecordsOfUnknownNes removes it once the reply is
// decoded.
bool DecodeSubscriber(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    SubscriberRecord r{};
    EmsNeInfo ne;
    // The test for id 0 matters because 0 is the mark for dropping; a record accepted with it
    // would be filled in here and then removed anyway.
    if (a.ctx.FindNe(uint32_t(in.Uint(12, 6)), &ne) && ne.id != 0) {
        r.number = uint32_t(in.Uint(0, 12));
        r.neId = ne.id;
        // Needs the NE found above, since the same port number can stand for different entity
        // indexes on different models.
        r.portIndex = ReadPort(in, 39, 8, ne, kKindLine);
        ReadText(in, 18, 21, r.subscriberId, 20);
        ReadText(in, 47, 21, r.name, 20);
        const unsigned long service = in.Uint(292, 2);
        // Same coding as the subscriber part of an ADSL port: 1 and 3 are kept and the rest become
        // 2. Keep the two places in step, or one subscriber would show different services in the
        // two tables.
        r.service = service == 1 || service == 3 ? uint32_t(service) : 2;
        r.subscriberClass = in.Uint(294, 2) == 2 ? 2 : 1;
        ReadText(in, 68, 21, r.telephone, 20);
        ReadText(in, 89, 21, r.mobile, 20);
        ReadText(in, 110, 61, r.email, 60);
        ReadText(in, 171, 121, r.address, 120);
    }
    StoreRecord(client, r);
    return true;
}


// ADSL rate status (CURRENT_LINE_OS).
using Rate = AdslRateStatusRecord;
// The order is that of the wire and differs between the two ends: atuc has output power before
// attainable rate, atur has it after, and the interleave delays also sit in different places. Do
// not sort the slots by analogy; only the offsets tie a value to its member.
constexpr EmsSlot kRateStatusSlots[] = {
    OVRAM_SLOT(Rate, portIndex, 0, 8, LinePort, Reply),
    OVRAM_SLOT(Rate, atucSnrMargin, 8, 5, Uint, Reply),
    OVRAM_SLOT(Rate, atucAttenuation, 13, 5, Uint, Reply),
    OVRAM_SLOT(Rate, atucOutputPower, 18, 5, Uint, Reply),
    OVRAM_SLOT(Rate, atucAttainableRate, 23, 12, Uint, Reply),
    OVRAM_SLOT(Rate, atucVendorId, 35, 12, Text, Reply),
    OVRAM_SLOT(Rate, aturSnrMargin, 47, 5, Uint, Reply),
    OVRAM_SLOT(Rate, aturAttenuation, 52, 5, Uint, Reply),
    OVRAM_SLOT(Rate, aturAttainableRate, 57, 12, Uint, Reply),
    OVRAM_SLOT(Rate, aturOutputPower, 69, 5, Uint, Reply),
    OVRAM_SLOT(Rate, atucInterleaveDelay, 74, 4, Uint, Reply),
    OVRAM_SLOT(Rate, atucCurrentRate, 78, 12, Uint, Reply),
    OVRAM_SLOT(Rate, atucPreviousRate, 90, 12, Uint, Reply),
    OVRAM_SLOT(Rate, atucCrcBlockLength, 102, 12, Uint, Reply),
    OVRAM_SLOT(Rate, aturCurrentRate, 114, 12, Uint, Reply),
    OVRAM_SLOT(Rate, aturPreviousRate, 126, 12, Uint, Reply),
    OVRAM_SLOT(Rate, aturInterleaveDelay, 138, 4, Uint, Reply),
    OVRAM_SLOT(Rate, aturCrcBlockLength, 142, 12, Uint, Reply),
};
constexpr EmsLayout kRateStatus = Layout(kRateStatusSlots, sizeof(Rate), 154);

// Bits allocation (BITS_ALLOCATION): tone tables travel as raw bytes.
using Bits = BitsAllocationRecord;
// The tables are 512 bytes down and 64 bytes up, so the record is 8 + 512 + 64 = 584 long. Being
// raw bytes, they may contain zeros and must not be read as text.
constexpr EmsSlot kBitsSlots[] = {
    OVRAM_SLOT(Bits, portIndex, 0, 8, LinePort, Reply),
    OVRAM_SLOT(Bits, downstream, 8, 512, Bytes, Reply),
    OVRAM_SLOT(Bits, upstream, 520, 64, Bytes, Reply),
};
constexpr EmsLayout kBitsAllocation = Layout(kBitsSlots, sizeof(Bits), 584);

// Loop diagnosis (LOOPDIAG, LOOPDIAG_RESULT): a request's command travels as
// 2 to stop, 1 to start, and a stop leaves the profile out; the reply's is a
// signed number.
using Diag = LoopDiagnosisControlRecord;
constexpr uint32_t kStopDiagnosis = 2;
// Offset 8 is listed twice because the request's profile depends on the command while the reply's
// does not. The command is split as well, so that a reply can hold values other than 1 and 2,
// negative ones included.
constexpr EmsSlot kDiagSlots[] = {
    OVRAM_SLOT(Diag, portIndex, 0, 8, LinePort),
    OVRAM_SLOT_UNLESS(Diag, profileName, 8, 33, Text, command, kStopDiagnosis),
    OVRAM_SLOT(Diag, profileName, 8, 33, Text, Reply),
    OVRAM_SLOT(Diag, command, 41, 2, OneOrTwo, Request),
    OVRAM_SLOT(Diag, command, 41, 2, Int, Reply),
    OVRAM_SLOT(Diag, status1, 43, 2, Int, Reply),
    OVRAM_SLOT(Diag, status2, 45, 2, Int, Reply),
};
constexpr EmsLayout kLoopDiagnosis = Layout(kDiagSlots, sizeof(Diag), 47);

using DiagResult = LoopDiagnosisResultRecord;
// Widths count bytes, not values: a Be16 slot of 1024 holds 512 values and one of 128 holds 64, as
// many entries as the byte tables behind them have. The numeric part ends at 103 and the tables
// fill the rest up to 2343 + 64 = 2407.
constexpr EmsSlot kDiagResultSlots[] = {
    OVRAM_SLOT(DiagResult, portIndex, 0, 8, LinePort, Reply),
    OVRAM_SLOT(DiagResult, profileName, 8, 33, Text, Reply),
    OVRAM_SLOT(DiagResult, status, 41, 2, Uint, Reply),
    OVRAM_SLOT(DiagResult, value44, 43, 12, Uint, Reply),
    OVRAM_SLOT(DiagResult, down48, 55, 4, Uint, Reply),
    OVRAM_SLOT(DiagResult, down50, 59, 4, Uint, Reply),
    OVRAM_SLOT(DiagResult, down52, 63, 5, Uint, Reply),
    OVRAM_SLOT(DiagResult, down54, 68, 5, Uint, Reply),
    OVRAM_SLOT(DiagResult, value56, 73, 12, Uint, Reply),
    OVRAM_SLOT(DiagResult, up60, 85, 4, Uint, Reply),
    OVRAM_SLOT(DiagResult, up62, 89, 4, Uint, Reply),
    OVRAM_SLOT(DiagResult, up64, 93, 5, Uint, Reply),
    OVRAM_SLOT(DiagResult, up66, 98, 5, Uint, Reply),
    OVRAM_SLOT(DiagResult, hlogDown, 103, 1024, Be16, Reply),
    OVRAM_SLOT(DiagResult, hlogUp, 1127, 128, Be16, Reply),
    OVRAM_SLOT(DiagResult, qlnDown, 1255, 512, Bytes, Reply),
    OVRAM_SLOT(DiagResult, qlnUp, 1767, 64, Bytes, Reply),
    OVRAM_SLOT(DiagResult, snrDown, 1831, 512, Bytes, Reply),
    OVRAM_SLOT(DiagResult, snrUp, 2343, 64, Bytes, Reply),
};
constexpr EmsLayout kLoopDiagnosisResult = Layout(kDiagResultSlots, sizeof(DiagResult), 2407);

// Loop monitoring (LOOP_MONITOR, LOOP_MONITOR_RESULT): a request's command
// is 2 to stop, 1 to start; the reply's is a signed number.

using Monitor = LoopMonitoringControlRecord;
// The request's command takes 6 characters, 8 to 14, where a reply has three 2-character numbers.
// Both directions therefore end at 14, and a change to one must keep the other's length.
constexpr EmsSlot kMonitorSlots[] = {
    OVRAM_SLOT(Monitor, portIndex, 0, 8, LinePort),
    OVRAM_SLOT(Monitor, command, 8, 6, OneOrTwo, Request),
    OVRAM_SLOT(Monitor, command, 8, 2, Int, Reply),
    OVRAM_SLOT(Monitor, status1, 10, 2, Int, Reply),
    OVRAM_SLOT(Monitor, status2, 12, 2, Int, Reply),
};
constexpr EmsLayout kLoopMonitoring = Layout(kMonitorSlots, sizeof(Monitor), 14);

using MonitorResult = LoopMonitoringResultRecord;
// The table widths match those of the diagnosis result, but there are no SNR tables, and
// everything starts at 10 because just the port and a status come first. The end is 1674 + 64 =
// 1738.
constexpr EmsSlot kMonitorResultSlots[] = {
    OVRAM_SLOT(MonitorResult, portIndex, 0, 8, LinePort, Reply),
    OVRAM_SLOT(MonitorResult, status, 8, 2, Uint, Reply),
    OVRAM_SLOT(MonitorResult, hlogDown, 10, 1024, Be16, Reply),
    OVRAM_SLOT(MonitorResult, hlogUp, 1034, 128, Be16, Reply),
    OVRAM_SLOT(MonitorResult, qlnDown, 1162, 512, Bytes, Reply),
    OVRAM_SLOT(MonitorResult, qlnUp, 1674, 64, Bytes, Reply),
};
constexpr EmsLayout kLoopMonitoringResult = Layout(kMonitorResultSlots, sizeof(MonitorResult), 1738);

// These numbers appear in both case tables. A reply is recognised by its cid together with its
// fid, so a pair may occur only once in kReplies.
constexpr uint16_t kCidAdslLine = 23;
constexpr uint16_t kCidEoa = 24;
constexpr uint16_t kCidMulticastEoa = 29;
constexpr uint16_t kCidCustomer = 56;
constexpr uint16_t kCidCurrentLineOs = 61;
constexpr uint16_t kCidBitsAllocation = 88;
constexpr uint16_t kCidIpoa = 90;
constexpr uint16_t kCidLoopDiag = 91;
constexpr uint16_t kCidLoopDiagResult = 92;
constexpr uint16_t kCidLoopMonitor = 112;
constexpr uint16_t kCidLoopMonitorResult = 113;

// The client side of a port query is a single 32-bit entity index, the record that the shared
// query layouts encode.
constexpr uint32_t kKey = sizeof(uint32_t);

// Port tables are queried by a range of ports in 32 characters. Line tests are queried by one
// port, and their request has the full length of the reply record, 2407 for the diagnosis result,
// with only the first 8 characters filled. Deletes likewise keep the full length and fill the key.
// Subscribers use the Msg rule instead of Known because each record names its own NE.
constexpr EmsRequestCase kRequests[] = {
    {kTableAdslPorts, 1, kCidAdslLine, kFidQuery, EmsRecords::One, kPortRangeQuerySize, EmsNeRule::Known, kKey, EncodeByLayout<kPortRangeQuery>},
    {kTableAdslPorts, 2, kCidAdslLine, kFidModify, EmsRecords::Each, 103, EmsNeRule::Known, sizeof(AdslPortRecord), EncodeByLayout<kAdslPort>},
    {kTablePvcs, 1, kCidEoa, kFidQuery, EmsRecords::One, kPortRangeQuerySize, EmsNeRule::Known, kKey, EncodeByLayout<kPortRangeQuery>},
    {kTablePvcs, 2, kCidEoa, kFidModify, EmsRecords::Each, 118, EmsNeRule::Known, sizeof(PvcRecord), EncodeByLayout<kPvc>},
    {kTablePvcCreate, 2, kCidEoa, kFidCreate, EmsRecords::Each, 118, EmsNeRule::Known, sizeof(PvcRecord), EncodeByLayout<kPvc>},
    {kTablePvcDelete, 2, kCidEoa, kFidDelete, EmsRecords::Each, 118, EmsNeRule::Known, sizeof(PvcRecord), EncodeByLayout<kPvcKey>},
    {kTableMcastChannels, 1, kCidMulticastEoa, kFidQuery, EmsRecords::One, kPortRangeQuerySize, EmsNeRule::Known, kKey, EncodeByLayout<kPortRangeQuery>},
    {kTableMcastChannels, 2, kCidMulticastEoa, kFidModify, EmsRecords::Each, 60, EmsNeRule::Known, sizeof(McastChannelRecord), EncodeByLayout<kPortChannel>},
    {kTableMcastChannelCreate, 2, kCidMulticastEoa, kFidCreate, EmsRecords::Each, 60, EmsNeRule::Known, sizeof(McastChannelRecord), EncodeByLayout<kPortChannel>},
    {kTableMcastChannelDelete, 2, kCidMulticastEoa, kFidDelete, EmsRecords::Each, 60, EmsNeRule::Known, sizeof(McastChannelRecord), EncodeByLayout<kPortChannelKey>},
    {kTableIpoaNextHops, 1, kCidIpoa, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableIpoaNextHops, 2, kCidIpoa, kFidModify, EmsRecords::Each, 74, EmsNeRule::Known, sizeof(IpoaNextHopRecord), EncodeByLayout<kIpoa>},
    {kTableIpoaNextHopCreate, 2, kCidIpoa, kFidCreate, EmsRecords::Each, 74, EmsNeRule::Known, sizeof(IpoaNextHopRecord), EncodeByLayout<kIpoa>},
    {kTableIpoaNextHopDelete, 2, kCidIpoa, kFidDelete, EmsRecords::Each, 74, EmsNeRule::Known, sizeof(IpoaNextHopRecord), EncodeByLayout<kIpoaKey>},
    {kTableSubscribers, 1, kCidCustomer, kFidQuery, EmsRecords::One, 80, EmsNeRule::Msg, sizeof(SubscriberQuery), EncodeSubscriberQuery},
    {kTableSubscribers, 2, kCidCustomer, kFidModify, EmsRecords::Each, 296, EmsNeRule::Msg, sizeof(SubscriberRecord), EncodeSubscriber},
    {kTableSubscriberCreate, 2, kCidCustomer, kFidCreate, EmsRecords::Each, 296, EmsNeRule::Msg, sizeof(SubscriberRecord), EncodeSubscriber},
    {kTableSubscriberDelete, 2, kCidCustomer, kFidDelete, EmsRecords::Each, 296, EmsNeRule::Msg, sizeof(SubscriberRecord), EncodeSubscriber},
    {kTableAdslRateStatus, 1, kCidCurrentLineOs, kFidQuery, EmsRecords::One, 154, EmsNeRule::Known, kKey, EncodeByLayout<kLinePortQuery>},
    {kTableBitsAllocation, 1, kCidBitsAllocation, kFidQuery, EmsRecords::One, 584, EmsNeRule::Known, kKey, EncodeByLayout<kLinePortQuery>},
    {kTableLoopDiagnosis, 1, kCidLoopDiag, kFidQuery, EmsRecords::One, 47, EmsNeRule::Known, kKey, EncodeByLayout<kLinePortQuery>},
    {kTableLoopDiagnosis, 2, kCidLoopDiag, kFidModify, EmsRecords::Each, 47, EmsNeRule::Known, sizeof(LoopDiagnosisControlRecord), EncodeByLayout<kLoopDiagnosis>},
    {kTableLoopDiagnosisResult, 1, kCidLoopDiagResult, kFidQuery, EmsRecords::One, 2407, EmsNeRule::Known, kKey, EncodeByLayout<kLinePortQuery>},
    {kTableLoopMonitoring, 1, kCidLoopMonitor, kFidQuery, EmsRecords::One, 14, EmsNeRule::Known, kKey, EncodeByLayout<kLinePortQuery>},
    {kTableLoopMonitoring, 2, kCidLoopMonitor, kFidModify, EmsRecords::Each, 14, EmsNeRule::Known, sizeof(LoopMonitoringControlRecord), EncodeByLayout<kLoopMonitoring>},
    {kTableLoopMonitoringResult, 1, kCidLoopMonitorResult, kFidQuery, EmsRecords::One, 1738, EmsNeRule::Known, kKey, EncodeByLayout<kLinePortQuery>},
};

// Echoes may be shorter than query replies: 78 for an ADSL port ends before the subscriber, 49 for
// a next hop ends before the VLAN, and 18 for a PVC is the bare key. They still use the decoder of
// the full record. The subscriber cases alone have a fix-up, which must stay on all four, as
// DecodeSubscriber leaves blank records behind for it.
constexpr EmsReplyCase kReplies[] = {
    {kCidAdslLine, kFidQueryReply, kTableAdslPorts, sizeof(AdslPortRecord), 103, EmsNeRule::Known, false, DecodeAdslPort, nullptr},
    {kCidAdslLine, kFidModify, kTableAdslPorts, sizeof(AdslPortRecord), 78, EmsNeRule::Known, false, DecodeAdslPort, nullptr},
    {kCidEoa, kFidQueryReply, kTablePvcs, sizeof(PvcRecord), 118, EmsNeRule::Known, false, DecodePvc, nullptr},
    {kCidEoa, kFidModify, kTablePvcs, sizeof(PvcRecord), 118, EmsNeRule::Known, false, DecodePvc, nullptr},
    {kCidEoa, kFidCreate, kTablePvcCreate, sizeof(PvcRecord), 118, EmsNeRule::Known, false, DecodePvc, nullptr},
    {kCidEoa, kFidDelete, kTablePvcDelete, sizeof(PvcRecord), 18, EmsNeRule::Known, false, DecodePvc, nullptr},
    {kCidMulticastEoa, kFidQueryReply, kTableMcastChannels, sizeof(McastChannelRecord), 58, EmsNeRule::Known, false, DecodeByLayout<kPortChannel>, nullptr},
    {kCidMulticastEoa, kFidModify, kTableMcastChannels, sizeof(McastChannelRecord), 58, EmsNeRule::Known, false, DecodeByLayout<kPortChannel>, nullptr},
    {kCidMulticastEoa, kFidCreate, kTableMcastChannelCreate, sizeof(McastChannelRecord), 58, EmsNeRule::Known, false, DecodeByLayout<kPortChannel>, nullptr},
    {kCidMulticastEoa, kFidDelete, kTableMcastChannelDelete, sizeof(McastChannelRecord), 18, EmsNeRule::Known, false, DecodeByLayout<kPortChannel>, nullptr},
    {kCidIpoa, kFidQueryReply, kTableIpoaNextHops, sizeof(IpoaNextHopRecord), 74, EmsNeRule::Known, false, DecodeByLayout<kIpoa>, nullptr},
    {kCidIpoa, kFidModify, kTableIpoaNextHops, sizeof(IpoaNextHopRecord), 49, EmsNeRule::Known, false, DecodeByLayout<kIpoa>, nullptr},
    {kCidIpoa, kFidCreate, kTableIpoaNextHopCreate, sizeof(IpoaNextHopRecord), 49, EmsNeRule::Known, false, DecodeByLayout<kIpoa>, nullptr},
    {kCidIpoa, kFidDelete, kTableIpoaNextHopDelete, sizeof(IpoaNextHopRecord), 33, EmsNeRule::Known, false, DecodeByLayout<kIpoa>, nullptr},
    {kCidCustomer, kFidQueryReply, kTableSubscribers, sizeof(SubscriberRecord), 296, EmsNeRule::Zero, false, DecodeSubscriber, DropRecordsOfUnknownNes<SubscriberRecord>},
    {kCidCustomer, kFidModify, kTableSubscribers, sizeof(SubscriberRecord), 296, EmsNeRule::Zero, false, DecodeSubscriber, DropRecordsOfUnknownNes<SubscriberRecord>},
    {kCidCustomer, kFidCreate, kTableSubscriberCreate, sizeof(SubscriberRecord), 296, EmsNeRule::Zero, false, DecodeSubscriber, DropRecordsOfUnknownNes<SubscriberRecord>},
    {kCidCustomer, kFidDelete, kTableSubscriberDelete, sizeof(SubscriberRecord), 68, EmsNeRule::Zero, false, DecodeSubscriber, DropRecordsOfUnknownNes<SubscriberRecord>},
    {kCidCurrentLineOs, kFidQueryReply, kTableAdslRateStatus, sizeof(AdslRateStatusRecord), 154, EmsNeRule::Known, true, DecodeByLayout<kRateStatus>, nullptr},
    {kCidBitsAllocation, kFidQueryReply, kTableBitsAllocation, sizeof(BitsAllocationRecord), 584, EmsNeRule::Known, true, DecodeByLayout<kBitsAllocation>, nullptr},
    {kCidLoopDiag, kFidQueryReply, kTableLoopDiagnosis, sizeof(LoopDiagnosisControlRecord), 47, EmsNeRule::Known, true, DecodeByLayout<kLoopDiagnosis>, nullptr},
    {kCidLoopDiag, kFidModify, kTableLoopDiagnosis, sizeof(LoopDiagnosisControlRecord), 47, EmsNeRule::Known, true, DecodeByLayout<kLoopDiagnosis>, nullptr},
    {kCidLoopDiagResult, kFidQueryReply, kTableLoopDiagnosisResult, sizeof(LoopDiagnosisResultRecord), 2407, EmsNeRule::Known, false, DecodeByLayout<kLoopDiagnosisResult>, nullptr},
    {kCidLoopMonitor, kFidQueryReply, kTableLoopMonitoring, sizeof(LoopMonitoringControlRecord), 14, EmsNeRule::Known, true, DecodeByLayout<kLoopMonitoring>, nullptr},
    {kCidLoopMonitor, kFidModify, kTableLoopMonitoring, sizeof(LoopMonitoringControlRecord), 14, EmsNeRule::Known, true, DecodeByLayout<kLoopMonitoring>, nullptr},
    {kCidLoopMonitorResult, kFidQueryReply, kTableLoopMonitoringResult, sizeof(LoopMonitoringResultRecord), 1738, EmsNeRule::Known, false, DecodeByLayout<kLoopMonitoringResult>, nullptr},
};

} // namespace

// Both arrays have static storage, so the family can refer to them for the whole run of the
// program.
const EmsRecordFamily kXdslPortFamily = MakeEmsFamily("xDSL ports and line tests", kRequests, kReplies);

} // namespace ovram::comm
