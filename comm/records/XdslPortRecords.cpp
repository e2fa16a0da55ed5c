/*
 * Translates records for xDSL ports, PVCs, multicast channels, IPoA next hops, subscribers and
 * line tests between the client's binary structs and the fixed-column text records of the server.
 * An encoder loads a struct from the request and writes its fields at fixed offsets and widths; a
 * decoder reads such columns into a fresh struct and stores it in the client's buffer. kRequests
 * and kReplies bind these functions to table codes and command ids, and kXdslPortFamily hands out
 * both tables. No state is shared, but offsets, table sizes and client structs depend on each
 * other and have to change together.
 */
#include "comm/records/XdslPortRecords.h"

#include "comm/records/RecordCodecSupport.h"

namespace ovram::comm {

namespace {

// A query keyed by one port: its PortNumber at 0, the rest of the record empty.
EmsEncodeResult EncodePortOnly(const EmsEncodeArgs& a, TextWriter& w)
{
    uint32_t port = 0;
    // Copied with memcpy because the client data need not be aligned for a uint32_t. The table
    // rows using this encoder give kKey as the record size, so four bytes have to be present.
    std::memcpy(&port, a.client, sizeof port);
    WritePort(w, 0, 8, port, *a.ne, kKindLine);
    return EmsEncodeResult::Ok;
}

// ADSL port settings (ADSLLINE): modify only.

EmsEncodeResult EncodeAdslPort(const EmsEncodeArgs& a, TextWriter& w)
{
    // Writing stops at column 78 although the request row gives 103: the subscriber columns from
    // 78 on are read from replies but not sent.
    const auto r = LoadRecord<AdslPortRecord>(a.client);
    WritePort(w, 0, 8, r.portIndex, *a.ne, kKindLine);
    WriteText(w, 8, 33, r.lineProfile);
    WriteText(w, 41, 33, r.pmThresholdProfile);
    // Any state but 2 is sent as 1. The same digit goes into columns 74 and 76; in a reply the
    // second one holds the link status.
    const char* admin = r.adminState == 2 ? "2" : "1";
    w.Text(74, 2, admin);
    w.Text(76, 2, admin);
    return EmsEncodeResult::Ok;
}

// Serves the query reply of 103 characters and the modify reply, whose row gives 78 and so ends
// just before the subscriber columns.
bool DecodeAdslPort(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    AdslPortRecord r{};
    r.portIndex = ReadPort(in, 0, 8, *a.ne, kKindLine);
    // The text limit is one below the column width in the ReadText calls here, 32 for 33 or 20 for
    // 21; keep the pair in step when a column changes.
    ReadText(in, 8, 33, r.lineProfile, 32);
    ReadText(in, 41, 33, r.pmThresholdProfile, 32);
    // The fallback differs from the encoder's: only 1 reads as 1, so 0 or an unexpected value
    // gives 2. The link status below keeps 1 and 2 and turns the rest into 3.
    r.adminState = in.Uint(74, 2) == 1 ? 1 : 2;
    const unsigned long link = in.Uint(76, 2);
    r.linkStatus = link == 1 || link == 2 ? uint32_t(link) : 3;
    // The subscriber column decides whether the service and class columns are looked at.
    if (!in.Text(78, 21).empty()) {
        ReadText(in, 78, 21, r.subscriber, 20);
        // The service in the subscriber register's coding (1 PPPoE, 3 DHCP,
        // 2 for the rest), then the class (2 enterprise, 1 home).
        const unsigned long service = in.Uint(99, 2);
        r.subscriberService = service == 1 || service == 3 ? uint32_t(service) : 2;
        r.subscriberClass = in.Uint(101, 2) == 2 ? 2 : 1;
    } else {
        // Without a subscriber the record still gets defined codes, the same 2 and 1 that
        // unexpected values fall back to above.
        r.subscriberService = 2;
        r.subscriberClass = 1;
    }
    StoreRecord(client, r);
    return true;
}

// PVCs (EOA).

EmsEncodeResult EncodePvc(const EmsEncodeArgs& a, TextWriter& w)
{
    // Shared by modify, create and delete. Port, VPI and VCI identify the PVC, so they are written
    // before the table code is tested.
    const auto r = LoadRecord<PvcRecord>(a.client);
    WritePort(w, 0, 8, r.portIndex, *a.ne, kKindLine);
    w.Uint(8, 4, r.vpi);
    w.Uint(12, 6, r.vci);
    // A delete sends the key alone, ending at 12 + 6 = 18, which is also the size in the delete
    // reply row.
    if (a.request.tableCode == kTablePvcDelete)
        return EmsEncodeResult::Ok;
    w.Uint(18, 5, r.vlanId);
    w.Uint(23, 2, r.priority);
    w.Uint(25, 2, r.macLimit);
    w.Uint(27, 2, r.rfc2684Mode);
    WriteText(w, 29, 33, r.nextHop);
    WriteText(w, 62, 33, r.ipTrafficProfile);
    w.Uint(95, 2, r.serviceType);
    w.Ip(97, 16, r.baseAddress);
    w.Uint(113, 5, r.ipCount);
    return EmsEncodeResult::Ok;
}

// The delete reply comes here too, with just the 18 key characters. The later columns are read all
// the same, so this relies on TextReader and the helpers to cope with offsets past the end of the
// record.
bool DecodePvc(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    PvcRecord r{};
    r.portIndex = ReadPort(in, 0, 8, *a.ne, kKindLine);
    r.vpi = uint8_t(in.Uint(8, 4));
    r.vci = uint16_t(in.Uint(12, 6));
    r.vlanId = uint16_t(in.Uint(18, 5));
    r.priority = uint8_t(in.Uint(23, 2));
    r.macLimit = uint8_t(in.Uint(25, 2));
    r.ipCount = uint8_t(in.Uint(113, 5));
    r.rfc2684Mode = in.Uint(27, 2) == 1 ? 1 : 2;
    ReadText(in, 29, 33, r.nextHop, 32);
    ReadText(in, 62, 33, r.ipTrafficProfile, 32);
    // The server numbers static IP 3; requests carry the client's own 4, so an
    // echo of 4 is static IP too rather than falling back to DHCP.
    const unsigned long service = in.Uint(95, 2);
    // Traced: 1 stays 1, 3 and 4 both give 4, and 0, 2 or 7 give 2.
    r.serviceType = service == 1 ? 1 : (service == 3 || service == 4) ? 4 : 2;
    in.Ip(97, 16, r.baseAddress);
    r.adminState = ReplyRowState(a, in, 116, 2);
    // No link column is read for a PVC. The status follows the admin state, 1 for 1 and 2 for
    // anything else, so the state has to be set first.
    r.linkStatus = r.adminState == 1 ? 1 : 2;
    StoreRecord(client, r);
    return true;
}

// Multicast channels of a port (MULTICAST_EOA).

EmsEncodeResult EncodeMcastPortChannel(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<McastChannelRecord>(a.client);
    WritePort(w, 0, 8, r.portIndex, *a.ne, kKindLine);
    w.Uint(8, 4, r.vpi);
    w.Uint(12, 6, r.vci);
    // As with PVCs, port, VPI and VCI are the key, and a delete ends at column 18.
    if (a.request.tableCode == kTableMcastChannelDelete)
        return EmsEncodeResult::Ok;
    w.Uint(18, 5, r.vlanId);
    w.Uint(23, 2, r.channelLimit);
    WriteText(w, 25, 33, r.serviceProfile);
    return EmsEncodeResult::Ok;
}

// Mirrors the encoder's columns, which end at 25 + 33 = 58, the size in the reply rows other than
// delete. Request rows give 60, two more than the encoder fills.
bool DecodeMcastPortChannel(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    McastChannelRecord r{};
    r.portIndex = ReadPort(in, 0, 8, *a.ne, kKindLine);
    r.vpi = uint8_t(in.Uint(8, 4));
    r.vci = uint16_t(in.Uint(12, 6));
    r.vlanId = uint16_t(in.Uint(18, 5));
    r.channelLimit = uint8_t(in.Uint(23, 2));
    ReadText(in, 25, 33, r.serviceProfile, 32);
    StoreRecord(client, r);
    return true;
}

// IPoA next hops (IPOA).

EmsEncodeResult EncodeIpoa(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<IpoaNextHopRecord>(a.client);
    WriteText(w, 0, 33, r.name);
    // The name alone identifies a next hop, so a delete ends at column 33.
    if (a.request.tableCode == kTableIpoaNextHopDelete)
        return EmsEncodeResult::Ok;
    w.Ip(33, 16, r.address);
    // This field spans 25 characters, from 49 to the record size of 74. A reply divides the same
    // stretch into VLAN (5), MAC (18) and row state (2).
    w.Uint(49, 25, r.vlanId);
    return EmsEncodeResult::Ok;
}

// Only the query reply has the full 74 characters. The modify and create rows give 49, which ends
// after the address, and the delete row gives 33, which ends after the name.
bool DecodeIpoa(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    IpoaNextHopRecord r{};
    ReadText(in, 0, 33, r.name, 32);
    in.Ip(33, 16, r.address);
    r.vlanId = uint16_t(in.Uint(49, 5));
    ReadMac(in, 54, 18, r.mac);
    r.state = ReplyRowState(a, in, 72, 2);
    StoreRecord(client, r);
    return true;
}

// Subscribers (CUSTOMER): the NE of a record need not be the message's, and
// records of NEs the data store does not hold are left out.

EmsEncodeResult EncodeSubscriberQuery(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<SubscriberQuery>(a.client);
    WriteText(w, 14, 21, r.subscriberId);
    WriteText(w, 35, 21, r.name);
    // With NE 0 the NE and port range columns stay unwritten. Entity index 0 leaves out just the
    // range.
    if (a.request.neId != 0) {
        w.Uint(0, 6, a.request.neId);
        if (r.entityIndex != 0) {
            // Subscriber ports are ranged as on NE model type 1, which counts
            // as the large model.
            w.Uint(56, 8, PortRangeMin(r.entityIndex, 1));
            w.Uint(64, 8, PortRangeMax(r.entityIndex, 1));
        }
    }
    // An unset first record, 0, is sent as 1.
    w.Uint(6, 8, r.firstRecord == 0 ? 1 : r.firstRecord);
    w.Uint(72, 8, r.maxCount);
    return EmsEncodeResult::Ok;
}

// a.index counts text records, not client records, so each call walks the request from the start
// until it reaches its own. With NEs known, unknown, known, index 0 writes client record 0, index
// 1 writes client record 2 and index 2 returns Stop.
EmsEncodeResult EncodeSubscriber(const EmsEncodeArgs& a, TextWriter& w)
{
    // Text record i is the i-th client record whose NE is known.
    uint32_t seen = 0;
    for (uint32_t i = 0; i < a.request.recordCount; ++i) {
        // The step is the request's recordSize, not the size of the struct. The index is widened
        // to size_t first, so the product is not limited to 32 bits where size_t is wider.
        const auto r = LoadRecord<SubscriberRecord>(a.request.records + std::size_t(i) * a.request.recordSize);
        EmsNeInfo ne;
        if (!a.ctx.FindNe(r.neId, &ne))
            continue;
        // The count goes up whether or not this is the record wanted. Records with an unknown NE
        // never get this far and so use up no index.
        if (seen++ != a.index)
            continue;
        // Columns 0 to 11 hold the record number in a reply and are left unwritten here.
        w.Uint(12, 6, r.neId);
        WriteText(w, 18, 21, r.subscriberId);
        WritePort(w, 39, 8, r.portIndex, ne, kKindLine);
        WriteText(w, 47, 21, r.name);
        // A delete ends after the name, at 47 + 21 = 68, the size its reply row gives.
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

// The NE lookup decides whether the rest is read. If it fails, the struct is stored with neId
// still 0, which DropUnknownSubscribers takes as the mark for removal.
bool DecodeSubscriber(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    SubscriberRecord r{};
    EmsNeInfo ne;
    if (a.ctx.FindNe(uint32_t(in.Uint(12, 6)), &ne) && ne.id != 0) {
        r.number = uint32_t(in.Uint(0, 12));
        r.neId = ne.id;
        // The port is read against the NE just looked up, as the encoder does, and not against
        // a.ne.
        r.portIndex = ReadPort(in, 39, 8, ne, kKindLine);
        ReadText(in, 18, 21, r.subscriberId, 20);
        ReadText(in, 47, 21, r.name, 20);
        const unsigned long service = in.Uint(292, 2);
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

// Closes the gaps in place and keeps the order. With neId 5, 0, 7, 0 the record at 2 moves to slot
// 1 and the count falls from 4 to 2; bytes past the new end are not cleared. It has to run after
// the records are decoded, since it tests the neId that DecodeSubscriber stores.
bool DropUnknownSubscribers(const EmsDecodeArgs&, EmsReplyOut& out)
{
    constexpr std::size_t size = sizeof(SubscriberRecord);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < out.recordCount; ++i) {
        uint8_t* rec = out.records + std::size_t(i) * size;
        if (LoadRecord<SubscriberRecord>(rec).neId == 0)
            continue;
        // Nothing is copied until a record has been dropped. From then on kept is below i, so the
        // slot written to has already been examined.
        if (kept != i)
            std::memmove(out.records + std::size_t(kept) * size, rec, size);
        ++kept;
    }
    out.recordCount = kept;
    return true;
}

// ADSL rate status (CURRENT_LINE_OS).

bool DecodeRateStatus(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    // The columns follow one another without gaps up to 142 + 12 = 154, the size in both table
    // rows, so a changed width moves every later offset. The atuc and atur fields alternate in
    // blocks; the order is that of the text.
    AdslRateStatusRecord r{};
    r.portIndex = ReadPort(in, 0, 8, *a.ne, kKindLine);
    r.atucSnrMargin = uint16_t(in.Uint(8, 5));
    r.atucAttenuation = uint16_t(in.Uint(13, 5));
    r.atucOutputPower = uint16_t(in.Uint(18, 5));
    r.atucAttainableRate = uint32_t(in.Uint(23, 12));
    ReadText(in, 35, 12, r.atucVendorId, 11);
    r.aturSnrMargin = uint16_t(in.Uint(47, 5));
    r.aturAttenuation = uint16_t(in.Uint(52, 5));
    r.aturAttainableRate = uint32_t(in.Uint(57, 12));
    r.aturOutputPower = uint16_t(in.Uint(69, 5));
    r.atucInterleaveDelay = uint16_t(in.Uint(74, 4));
    r.atucCurrentRate = uint32_t(in.Uint(78, 12));
    r.atucPreviousRate = uint32_t(in.Uint(90, 12));
    r.atucCrcBlockLength = uint32_t(in.Uint(102, 12));
    r.aturCurrentRate = uint32_t(in.Uint(114, 12));
    r.aturPreviousRate = uint32_t(in.Uint(126, 12));
    r.aturInterleaveDelay = uint16_t(in.Uint(138, 4));
    r.aturCrcBlockLength = uint32_t(in.Uint(142, 12));
    StoreRecord(client, r);
    return true;
}

// Bits allocation (BITS_ALLOCATION): tone tables travel as raw bytes.

bool DecodeBitsAllocation(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    BitsAllocationRecord r{};
    r.portIndex = ReadPort(in, 0, 8, *a.ne, kKindLine);
    // Both tables are fetched through a and not the text reader, because their bytes are not
    // digits to parse. The first has the 512 bytes from 8 to 519, the second the 64 from 520 to
    // 583. The lengths come from the struct's arrays, so resizing one changes what is read.
    ReadBytes(a, 8, r.downstream, sizeof r.downstream);
    ReadBytes(a, 520, r.upstream, sizeof r.upstream);
    StoreRecord(client, r);
    return true;
}

// Loop diagnosis (LOOPDIAG, LOOPDIAG_RESULT).

EmsEncodeResult EncodeLoopDiagnosis(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<LoopDiagnosisControlRecord>(a.client);
    WritePort(w, 0, 8, r.portIndex, *a.ne, kKindLine);
    // Only 2 means stop; other commands, 0 included, are sent as 1. A stop leaves the profile
    // columns 8 to 40 unwritten.
    const bool stop = r.command == 2;
    if (!stop)
        WriteText(w, 8, 33, r.profileName);
    w.Text(41, 2, stop ? "2" : "1");
    return EmsEncodeResult::Ok;
}

bool DecodeLoopDiagnosis(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    LoopDiagnosisControlRecord r{};
    r.portIndex = ReadPort(in, 0, 8, *a.ne, kKindLine);
    ReadText(in, 8, 33, r.profileName, 32);
    // Parsed as signed, then stored unsigned: a text of -1 becomes 4294967295. Code that compares
    // these fields has to expect such values.
    r.command = uint32_t(in.Int(41, 2));
    r.status1 = uint32_t(in.Int(43, 2));
    r.status2 = uint32_t(in.Int(45, 2));
    StoreRecord(client, r);
    return true;
}

// The text columns end at 98 + 5 = 103, where the binary tables begin.
bool DecodeLoopDiagnosisResult(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    LoopDiagnosisResultRecord r{};
    r.portIndex = ReadPort(in, 0, 8, *a.ne, kKindLine);
    ReadText(in, 8, 33, r.profileName, 32);
    r.status = uint32_t(in.Uint(41, 2));
    r.value44 = uint32_t(in.Uint(43, 12));
    r.down48 = uint16_t(in.Uint(55, 4));
    r.down50 = uint16_t(in.Uint(59, 4));
    r.down52 = uint16_t(in.Uint(63, 5));
    r.down54 = uint16_t(in.Uint(68, 5));
    r.value56 = uint32_t(in.Uint(73, 12));
    r.up60 = uint16_t(in.Uint(85, 4));
    r.up62 = uint16_t(in.Uint(89, 4));
    r.up64 = uint16_t(in.Uint(93, 5));
    r.up66 = uint16_t(in.Uint(98, 5));
    // The offsets follow from the table sizes: 512 values of two bytes take 1024, so 103 leads to
    // 1127, and 64 values take 128, leading to 1255. The byte tables then step by 512 and 64 in
    // turn and end at 2343 + 64 = 2407, the size in the reply row.
    ReadBigEndian16(a, 103, r.hlogDown, 512);
    ReadBigEndian16(a, 1127, r.hlogUp, 64);
    ReadBytes(a, 1255, r.qlnDown, sizeof r.qlnDown);
    ReadBytes(a, 1767, r.qlnUp, sizeof r.qlnUp);
    ReadBytes(a, 1831, r.snrDown, sizeof r.snrDown);
    ReadBytes(a, 2343, r.snrUp, sizeof r.snrUp);
    StoreRecord(client, r);
    return true;
}

// Loop monitoring (LOOP_MONITOR, LOOP_MONITOR_RESULT).

EmsEncodeResult EncodeLoopMonitoring(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<LoopMonitoringControlRecord>(a.client);
    WritePort(w, 0, 8, r.portIndex, *a.ne, kKindLine);
    // The field covers the six characters after the port, which a reply splits into command,
    // status1 and status2 of two each. Anything but 2 goes out as 1.
    w.Text(8, 6, r.command == 2 ? "2" : "1");
    return EmsEncodeResult::Ok;
}

bool DecodeLoopMonitoring(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    LoopMonitoringControlRecord r{};
    r.portIndex = ReadPort(in, 0, 8, *a.ne, kKindLine);
    // Signed parsing with unsigned storage, as in DecodeLoopDiagnosis.
    r.command = uint32_t(in.Int(8, 2));
    r.status1 = uint32_t(in.Int(10, 2));
    r.status2 = uint32_t(in.Int(12, 2));
    StoreRecord(client, r);
    return true;
}

// Like the loop diagnosis result but without profile, scalar values or SNR tables, so the tables
// start at 10. The steps are 10 + 1024 = 1034, + 128 = 1162, + 512 = 1674 and + 64 = 1738, the
// record size.
bool DecodeLoopMonitoringResult(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    LoopMonitoringResultRecord r{};
    r.portIndex = ReadPort(in, 0, 8, *a.ne, kKindLine);
    r.status = uint32_t(in.Uint(8, 2));
    ReadBigEndian16(a, 10, r.hlogDown, 512);
    ReadBigEndian16(a, 1034, r.hlogUp, 64);
    ReadBytes(a, 1162, r.qlnDown, sizeof r.qlnDown);
    ReadBytes(a, 1674, r.qlnUp, sizeof r.qlnUp);
    StoreRecord(client, r);
    return true;
}

// These ids link the two tables below: a request row and the rows that decode its answer carry the
// same id.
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

// Client data size for queries that start from a single uint32_t, such as the port number
// EncodePortOnly copies.
constexpr uint32_t kKey = sizeof(uint32_t);

// A row ties a table code and operation to a command id, function id, text size, client struct
// size and encoder. In the second column 1 goes with kFidQuery and 2 with modify, create and
// delete. The text size has to reach the end of the last column written, for PVCs 113 + 5 = 118.
// EncodePortOnly rows use the full size of their query reply though only 8 characters are filled.
// The IPoA query sends no record and so has no encoder.
constexpr EmsRequestCase kRequests[] = {
    {kTableAdslPorts, 1, kCidAdslLine, kFidQuery, EmsRecords::One, kPortRangeQuerySize, EmsNeRule::Known, kKey, EncodePortRangeQuery},
    {kTableAdslPorts, 2, kCidAdslLine, kFidModify, EmsRecords::Each, 103, EmsNeRule::Known, sizeof(AdslPortRecord), EncodeAdslPort},
    {kTablePvcs, 1, kCidEoa, kFidQuery, EmsRecords::One, kPortRangeQuerySize, EmsNeRule::Known, kKey, EncodePortRangeQuery},
    {kTablePvcs, 2, kCidEoa, kFidModify, EmsRecords::Each, 118, EmsNeRule::Known, sizeof(PvcRecord), EncodePvc},
    {kTablePvcCreate, 2, kCidEoa, kFidCreate, EmsRecords::Each, 118, EmsNeRule::Known, sizeof(PvcRecord), EncodePvc},
    {kTablePvcDelete, 2, kCidEoa, kFidDelete, EmsRecords::Each, 118, EmsNeRule::Known, sizeof(PvcRecord), EncodePvc},
    {kTableMcastChannels, 1, kCidMulticastEoa, kFidQuery, EmsRecords::One, kPortRangeQuerySize, EmsNeRule::Known, kKey, EncodePortRangeQuery},
    {kTableMcastChannels, 2, kCidMulticastEoa, kFidModify, EmsRecords::Each, 60, EmsNeRule::Known, sizeof(McastChannelRecord), EncodeMcastPortChannel},
    {kTableMcastChannelCreate, 2, kCidMulticastEoa, kFidCreate, EmsRecords::Each, 60, EmsNeRule::Known, sizeof(McastChannelRecord), EncodeMcastPortChannel},
    {kTableMcastChannelDelete, 2, kCidMulticastEoa, kFidDelete, EmsRecords::Each, 60, EmsNeRule::Known, sizeof(McastChannelRecord), EncodeMcastPortChannel},
    {kTableIpoaNextHops, 1, kCidIpoa, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableIpoaNextHops, 2, kCidIpoa, kFidModify, EmsRecords::Each, 74, EmsNeRule::Known, sizeof(IpoaNextHopRecord), EncodeIpoa},
    {kTableIpoaNextHopCreate, 2, kCidIpoa, kFidCreate, EmsRecords::Each, 74, EmsNeRule::Known, sizeof(IpoaNextHopRecord), EncodeIpoa},
    {kTableIpoaNextHopDelete, 2, kCidIpoa, kFidDelete, EmsRecords::Each, 74, EmsNeRule::Known, sizeof(IpoaNextHopRecord), EncodeIpoa},
    {kTableSubscribers, 1, kCidCustomer, kFidQuery, EmsRecords::One, 80, EmsNeRule::Msg, sizeof(SubscriberQuery), EncodeSubscriberQuery},
    {kTableSubscribers, 2, kCidCustomer, kFidModify, EmsRecords::Each, 296, EmsNeRule::Msg, sizeof(SubscriberRecord), EncodeSubscriber},
    {kTableSubscriberCreate, 2, kCidCustomer, kFidCreate, EmsRecords::Each, 296, EmsNeRule::Msg, sizeof(SubscriberRecord), EncodeSubscriber},
    {kTableSubscriberDelete, 2, kCidCustomer, kFidDelete, EmsRecords::Each, 296, EmsNeRule::Msg, sizeof(SubscriberRecord), EncodeSubscriber},
    {kTableAdslRateStatus, 1, kCidCurrentLineOs, kFidQuery, EmsRecords::One, 154, EmsNeRule::Known, kKey, EncodePortOnly},
    {kTableBitsAllocation, 1, kCidBitsAllocation, kFidQuery, EmsRecords::One, 584, EmsNeRule::Known, kKey, EncodePortOnly},
    {kTableLoopDiagnosis, 1, kCidLoopDiag, kFidQuery, EmsRecords::One, 47, EmsNeRule::Known, kKey, EncodePortOnly},
    {kTableLoopDiagnosis, 2, kCidLoopDiag, kFidModify, EmsRecords::Each, 47, EmsNeRule::Known, sizeof(LoopDiagnosisControlRecord), EncodeLoopDiagnosis},
    {kTableLoopDiagnosisResult, 1, kCidLoopDiagResult, kFidQuery, EmsRecords::One, 2407, EmsNeRule::Known, kKey, EncodePortOnly},
    {kTableLoopMonitoring, 1, kCidLoopMonitor, kFidQuery, EmsRecords::One, 14, EmsNeRule::Known, kKey, EncodePortOnly},
    {kTableLoopMonitoring, 2, kCidLoopMonitor, kFidModify, EmsRecords::Each, 14, EmsNeRule::Known, sizeof(LoopMonitoringControlRecord), EncodeLoopMonitoring},
    {kTableLoopMonitoringResult, 1, kCidLoopMonitorResult, kFidQuery, EmsRecords::One, 1738, EmsNeRule::Known, kKey, EncodePortOnly},
};

// Command id and function id tell the rows apart. The struct size has to be that of the type the
// decoder stores. Text sizes shrink with the reply: a PVC delete gives 18 against 118 for a query.
// The last column is set just for subscribers, whose records may name an unknown NE.
constexpr EmsReplyCase kReplies[] = {
    {kCidAdslLine, kFidQueryReply, kTableAdslPorts, sizeof(AdslPortRecord), 103, EmsNeRule::Known, false, DecodeAdslPort, nullptr},
    {kCidAdslLine, kFidModify, kTableAdslPorts, sizeof(AdslPortRecord), 78, EmsNeRule::Known, false, DecodeAdslPort, nullptr},
    {kCidEoa, kFidQueryReply, kTablePvcs, sizeof(PvcRecord), 118, EmsNeRule::Known, false, DecodePvc, nullptr},
    {kCidEoa, kFidModify, kTablePvcs, sizeof(PvcRecord), 118, EmsNeRule::Known, false, DecodePvc, nullptr},
    {kCidEoa, kFidCreate, kTablePvcCreate, sizeof(PvcRecord), 118, EmsNeRule::Known, false, DecodePvc, nullptr},
    {kCidEoa, kFidDelete, kTablePvcDelete, sizeof(PvcRecord), 18, EmsNeRule::Known, false, DecodePvc, nullptr},
    {kCidMulticastEoa, kFidQueryReply, kTableMcastChannels, sizeof(McastChannelRecord), 58, EmsNeRule::Known, false, DecodeMcastPortChannel, nullptr},
    {kCidMulticastEoa, kFidModify, kTableMcastChannels, sizeof(McastChannelRecord), 58, EmsNeRule::Known, false, DecodeMcastPortChannel, nullptr},
    {kCidMulticastEoa, kFidCreate, kTableMcastChannelCreate, sizeof(McastChannelRecord), 58, EmsNeRule::Known, false, DecodeMcastPortChannel, nullptr},
    {kCidMulticastEoa, kFidDelete, kTableMcastChannelDelete, sizeof(McastChannelRecord), 18, EmsNeRule::Known, false, DecodeMcastPortChannel, nullptr},
    {kCidIpoa, kFidQueryReply, kTableIpoaNextHops, sizeof(IpoaNextHopRecord), 74, EmsNeRule::Known, false, DecodeIpoa, nullptr},
    {kCidIpoa, kFidModify, kTableIpoaNextHops, sizeof(IpoaNextHopRecord), 49, EmsNeRule::Known, false, DecodeIpoa, nullptr},
    {kCidIpoa, kFidCreate, kTableIpoaNextHopCreate, sizeof(IpoaNextHopRecord), 49, EmsNeRule::Known, false, DecodeIpoa, nullptr},
    {kCidIpoa, kFidDelete, kTableIpoaNextHopDelete, sizeof(IpoaNextHopRecord), 33, EmsNeRule::Known, false, DecodeIpoa, nullptr},
    {kCidCustomer, kFidQueryReply, kTableSubscribers, sizeof(SubscriberRecord), 296, EmsNeRule::Zero, false, DecodeSubscriber, DropUnknownSubscribers},
    {kCidCustomer, kFidModify, kTableSubscribers, sizeof(SubscriberRecord), 296, EmsNeRule::Zero, false, DecodeSubscriber, DropUnknownSubscribers},
    {kCidCustomer, kFidCreate, kTableSubscriberCreate, sizeof(SubscriberRecord), 296, EmsNeRule::Zero, false, DecodeSubscriber, DropUnknownSubscribers},
    {kCidCustomer, kFidDelete, kTableSubscriberDelete, sizeof(SubscriberRecord), 68, EmsNeRule::Zero, false, DecodeSubscriber, DropUnknownSubscribers},
    {kCidCurrentLineOs, kFidQueryReply, kTableAdslRateStatus, sizeof(AdslRateStatusRecord), 154, EmsNeRule::Known, true, DecodeRateStatus, nullptr},
    {kCidBitsAllocation, kFidQueryReply, kTableBitsAllocation, sizeof(BitsAllocationRecord), 584, EmsNeRule::Known, true, DecodeBitsAllocation, nullptr},
    {kCidLoopDiag, kFidQueryReply, kTableLoopDiagnosis, sizeof(LoopDiagnosisControlRecord), 47, EmsNeRule::Known, true, DecodeLoopDiagnosis, nullptr},
    {kCidLoopDiag, kFidModify, kTableLoopDiagnosis, sizeof(LoopDiagnosisControlRecord), 47, EmsNeRule::Known, true, DecodeLoopDiagnosis, nullptr},
    {kCidLoopDiagResult, kFidQueryReply, kTableLoopDiagnosisResult, sizeof(LoopDiagnosisResultRecord), 2407, EmsNeRule::Known, false, DecodeLoopDiagnosisResult, nullptr},
    {kCidLoopMonitor, kFidQueryReply, kTableLoopMonitoring, sizeof(LoopMonitoringControlRecord), 14, EmsNeRule::Known, true, DecodeLoopMonitoring, nullptr},
    {kCidLoopMonitor, kFidModify, kTableLoopMonitoring, sizeof(LoopMonitoringControlRecord), 14, EmsNeRule::Known, true, DecodeLoopMonitoring, nullptr},
    {kCidLoopMonitorResult, kFidQueryReply, kTableLoopMonitoringResult, sizeof(LoopMonitoringResultRecord), 1738, EmsNeRule::Known, false, DecodeLoopMonitoringResult, nullptr},
};

} // namespace

// Everything above sits in the unnamed namespace, so other code reaches these encoders and
// decoders through this object. A new table needs its rows in the arrays above to be included.
const EmsRecordFamily kXdslPortFamily = MakeEmsFamily("xDSL ports and line tests", kRequests, kReplies);

} // namespace ovram::comm
