/*
 * Translates alarm, event and hardware records between the fixed-column text of the EMS messages
 * and the client's binary records. A row of kRequests ties a client table and operation to a
 * message class, a function and an encoder; a row of kReplies ties an incoming class and function
 * to a client table and a decoder. Encoders work on a local copy of the client's record and write
 * it column by column. Decoders fill a zeroed struct and store it whole, except for current
 * alarms, which are written by byte offset. No state is kept between calls, so columns, row sizes
 * and record layouts are what must stay in step.
 */
#include "comm/records/AlarmRecords.h"

#include <cstdio>

#include "comm/records/RecordCodecSupport.h"
#include "core/EntityAlarmRecord.h"

namespace ovram::comm {

// This guards only the total size. Swapping two fields of EntityAlarmRecord would still compile,
// and the offsets in ReadAlarmText would then have to be changed by hand.
static_assert(kEntityAlarmRecordSize == sizeof(EntityAlarmRecord), "the alarm codec writes the data store's record");

namespace {

// Copies through memcpy so that rec needs no particular alignment; the value lands in the host's
// own byte order.
void Put32(uint8_t* rec, std::size_t off, uint32_t v)
{
    std::memcpy(rec + off, &v, sizeof v);
}

// Alarm and history dates come from the NE's clock: a year outside 2000..2038
// means the clock was never set, and such a date counts as no date.
uint32_t ReadStrictTime(const TextReader& in, std::size_t off)
{
    const std::string text = in.Text(off, 20);
    int year = 0;
    // The scan stops at the first character that is not part of the number, so only the leading
    // year is tested: text starting with 1970 gives 0, text starting with 2024 goes on to
    // ParseWireTime. Empty text makes sscanf return EOF, which also ends in 0.
    if (std::sscanf(text.c_str(), "%d", &year) != 1 || year < 2000 || year > 2038)
        return 0;
    return ParseWireTime(text);
}

// Alarm definitions (ALARM_DEF of an NE, DB_ALARM_DEF of the template store).

EmsEncodeResult EncodeAlarmDef(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<AlarmDefinitionRecord>(a.client);
    // Only the last two decimal digits are sent, so 134 goes out as 34. DecodeAlarmDef takes the
    // column as it stands and cannot bring the hundreds back.
    w.Uint(0, 3, r.neVendorType % 100);
    w.Uint(3, 8, r.entityModel);
    w.Uint(11, 3, r.alarmNumber);
    w.Uint(14, 3, r.severity);
    // On the wire 2 means on and 1 means off; a plain 0 or 1 from the client would be misread by
    // the other side of this pairing.
    w.Uint(17, 2, r.reporting != 0 ? 2 : 1);
    w.Format(19, 12, "%08lx", r.suppressedBy);
    return EmsEncodeResult::Ok;
}

bool DecodeAlarmDef(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    AlarmDefinitionRecord r{};
    r.alarmNumber = uint8_t(in.Uint(11, 3));
    r.entityModel = uint32_t(in.Uint(3, 8));
    r.neVendorType = uint32_t(in.Uint(0, 3));
    r.severity = uint32_t(in.Uint(14, 3));
    // Anything but 1 counts as on, not just the 2 that EncodeAlarmDef writes.
    r.reporting = in.Uint(17, 2) != 1 ? 1 : 0;
    r.suppressedBy = uint32_t(in.Hex(19, 12));
    StoreRecord(client, r);
    return true;
}

// Alarm records (current alarms, notifications), laid out as the data store's
// EntityAlarmRecord: written by offset so that this codec and the data store
// share nothing but the byte layout.

constexpr uint32_t kAlarmTextSize = 112;

// Fills bytes 0 to 59 of the record from 112 columns of text starting at base. It clears nothing
// beforehand, so each field needs its own write here, including the constants at offsets 12 and 24
// that have no column.
void ReadAlarmText(const TextReader& in, std::size_t base, uint8_t* rec)
{
    Put32(rec, 0, uint32_t(in.Uint(base + 0, 8)));
    Put32(rec, 4, uint32_t(in.Hex(base + 8, 12)));
    Put32(rec, 8, uint32_t(in.Int(base + 20, 3)));
    Put32(rec, 12, 2);
    // These two cross over: column 31 goes to offset 16 and the earlier column 23 to offset 20.
    // DecodeHistory shows which is which, with the provisioned type at 43 = 12 + 31 and the
    // detected type at 35 = 12 + 23.
    Put32(rec, 16, uint32_t(in.Uint(base + 31, 8)));
    Put32(rec, 20, uint32_t(in.Uint(base + 23, 8)));
    Put32(rec, 24, 0);
    Put32(rec, 32, ReadStrictTime(in, base + 39));
    Put32(rec, 36, ReadStrictTime(in, base + 59));
    // Zeroed first because all 12 bytes are copied into the record; with at most 10 characters
    // taken, the tail stays NUL and no stack bytes leak into it.
    char user[12] = {};
    in.Copy(base + 79, 11, user, sizeof user, 10);
    std::memcpy(rec + 40, user, sizeof user);
    // No column carries this flag. It is derived from the user name just read, which is why offset
    // 28 is written out of order.
    Put32(rec, 28, user[0] != '\0' ? 1 : 0);
    Put32(rec, 52, ReadStrictTime(in, base + 90));
    Put32(rec, 56, uint32_t(in.Int(base + 110, 2)));
}

bool DecodeAlarm(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    ReadAlarmText(in, 0, client);
    return true;
}

// History alarms and events: a 12-byte record number, the alarm text shifted
// by 12, then clear time, location and NE names.

EmsEncodeResult EncodeHistoryQuery(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<AlarmEventCriteriaRecord>(a.client);
    w.Uint(0, 8, r.locationId);
    w.Uint(12, 8, r.firstEntity);
    w.Uint(20, 8, r.lastEntity);
    // Severity 0 leaves the column unwritten instead of sending a zero; a value such as 3 is
    // written in columns 28 to 30.
    if (r.severity != 0)
        w.Uint(28, 3, r.severity);
    w.Time(31, 20, r.startTime);
    w.Time(51, 20, r.endTime);
    // Record number 0 is sent as 1, so a client that leaves the field zeroed starts at the first
    // record; 5 stays 5.
    w.Uint(71, 8, r.firstRecord == 0 ? 1 : r.firstRecord);
    w.Uint(79, 8, r.maxCount);
    w.Uint(87, 8, r.modelType);
    w.Uint(95, 12, r.alarmMask);
    if (r.onlyAcknowledged == 1)
        w.Text(107, 2, "Y");
    // Written in both cases, unlike the acknowledged column before it, which is touched only when
    // its flag is exactly 1.
    w.Text(109, 2, r.activeMode == 1 ? "Y" : "N");
    return EmsEncodeResult::Ok;
}

bool DecodeHistory(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    // Up to column 123 each position is the one in ReadAlarmText plus 12: the user name at 79 is
    // read at 91, its time at 90 is read at 102. The added columns end at 165 + 21 = 186, the size
    // listed in kReplies, so a moved column has to be changed in both decoders.
    HistoryAlarmRecord r{};
    r.recordNumber = uint32_t(in.Uint(0, 12));
    r.entityIndex = uint32_t(in.Uint(12, 8));
    r.alarmBits = uint32_t(in.Hex(20, 12));
    r.severity = uint32_t(in.Int(32, 3));
    r.serviceEffect = 2;
    r.detectedType = uint32_t(in.Uint(35, 8));
    r.provisionedType = uint32_t(in.Uint(43, 8));
    r.occurTime = ReadStrictTime(in, 51);
    r.receiveTime = ReadStrictTime(in, 71);
    r.clearTime = ReadStrictTime(in, 124);
    ReadText(in, 144, 21, r.locationName, 20);
    // A blank location is replaced by the name of the top location. Without a record directory it
    // stays empty, and a name longer than the field is cut by snprintf.
    if (r.locationName[0] == '\0') {
        if (const IEmsRecordDirectory* dir = RecordDirectory(a.ctx); dir != nullptr) {
            const std::string top = dir->TopLocationName();
            std::snprintf(r.locationName, sizeof r.locationName, "%s", top.c_str());
        }
    }
    ReadText(in, 165, 21, r.neName, 20);
    ReadText(in, 91, 11, r.ackUser, 10);
    r.ackTime = ReadStrictTime(in, 102);
    r.category = uint32_t(in.Int(122, 2));
    StoreRecord(client, r);
    return true;
}

// A history reply is decoded whether or not its NE is known; it names the NE
// only when the data store holds it.
bool HistoryReplyNe(const EmsDecodeArgs& a, EmsReplyOut& out)
{
    EmsNeInfo ne;
    out.neId = a.ctx.FindNe(a.pdu.NeId(), &ne) ? ne.id : 0;
    return true;
}

EmsEncodeResult EncodeStatisticsQuery(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<AlarmStatisticsCriteria>(a.client);
    w.Uint(0, 8, r.firstEntity);
    w.Uint(8, 8, r.lastEntity);
    w.Time(16, 20, r.startTime);
    w.Time(36, 20, r.endTime);
    // As in the history query, severity 0 leaves its column unwritten.
    if (r.severity != 0)
        w.Uint(56, 3, r.severity);
    return EmsEncodeResult::Ok;
}

bool DecodeStatistics(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    AlarmStatisticsRecord r{};
    r.entityIndex = uint32_t(in.Uint(0, 8));
    r.severity = uint32_t(in.Int(8, 3));
    r.count = uint32_t(in.Uint(11, 12));
    StoreRecord(client, r);
    return true;
}

// Acknowledgements.

EmsEncodeResult EncodeAckBy(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<AlarmAckRecord>(a.client);
    // Only the entity goes out; the user, comment and time columns that EncodeAck fills stay
    // unwritten, although both rows list 100 columns.
    w.Uint(0, 8, r.entityIndex);
    return EmsEncodeResult::Ok;
}

EmsEncodeResult EncodeAck(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<AlarmAckRecord>(a.client);
    w.Uint(0, 8, r.entityIndex);
    WriteText(w, 8, 11, r.ackUser);
    WriteText(w, 19, 61, r.comment);
    w.Time(80, 20, r.ackTime);
    return EmsEncodeResult::Ok;
}

bool DecodeAck(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    AlarmAckRecord r{};
    r.entityIndex = uint32_t(in.Uint(0, 8));
    ReadText(in, 8, 11, r.ackUser, 10);
    // Read with in.Time, so the year limits of ReadStrictTime are not applied here. This decoder
    // serves the replies to both acknowledgement functions.
    r.ackTime = in.Time(80, 20);
    ReadText(in, 19, 61, r.comment, 60);
    StoreRecord(client, r);
    return true;
}

// Summary (the subscription, table 334, goes with the log-on family).

bool DecodeSummary(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    AlarmSummaryRecord r{};
    r.critical = uint32_t(in.Uint(0, 9));
    r.major = uint32_t(in.Uint(9, 9));
    r.minor = uint32_t(in.Uint(18, 9));
    StoreRecord(client, r);
    return true;
}

// Digital inputs and hardware monitoring.

EmsEncodeResult EncodeDigitalInput(const EmsEncodeArgs& a, TextWriter& w)
{
    const auto r = LoadRecord<DigitalInputRecord>(a.client);
    w.Uint(0, 8, r.inputNumber);
    WriteText(w, 8, 256, r.name);
    w.Uint(264, 2, r.state);
    return EmsEncodeResult::Ok;
}

bool DecodeDigitalInput(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    DigitalInputRecord r{};
    r.inputNumber = uint32_t(in.Uint(0, 8));
    r.state = uint32_t(in.Int(264, 2));
    // The wire column is 256 wide but the record takes at most 32 characters, so a longer name is
    // cut.
    ReadText(in, 8, 256, r.name, 32);
    StoreRecord(client, r);
    return true;
}

bool DecodeHardware(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    HardwareMonitorRecord r{};
    r.index0 = uint32_t(in.Uint(0, 8));
    // Both are read as signed and then stored unsigned, so a wire value of -1 is held as
    // 0xFFFFFFFF.
    r.index1 = uint32_t(in.Int(8, 8));
    r.index2 = uint32_t(in.Int(16, 8));
    ReadText(in, 24, 256, r.name, 255);
    r.currentValue = uint32_t(in.Uint(280, 12));
    r.lowThreshold = uint32_t(in.Uint(292, 12));
    r.highThreshold = uint32_t(in.Uint(304, 12));
    StoreRecord(client, r);
    return true;
}

constexpr uint16_t kCidAlarmDef = 3;
constexpr uint16_t kCidDbAlarmDef = 13;
constexpr uint16_t kCidHistoryAlarm = 40;
constexpr uint16_t kCidAlarmStatistic = 58;
constexpr uint16_t kCidDigitalInput = 87;
constexpr uint16_t kCidHardwareInfo = 114;

// The size after the record mode is where the encoder's last column ends: 19 + 12 = 31 for
// definitions, 109 + 2 = 111 for the history query, 264 + 2 = 266 for inputs. Widening an encoder
// means changing its row too. Rows with EmsRecords::None send no record and so have neither size
// nor encoder.
constexpr EmsRequestCase kRequests[] = {
    {kTableAlarmDefinitionTemplates, 1, kCidDbAlarmDef, kFidQuery, EmsRecords::None, 0, EmsNeRule::Msg, 0, nullptr},
    {kTableAlarmDefinitionTemplates, 2, kCidDbAlarmDef, kFidModify, EmsRecords::Each, 31, EmsNeRule::Msg, sizeof(AlarmDefinitionRecord), EncodeAlarmDef},
    {kTableAlarmDefinitions, 1, kCidAlarmDef, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableAlarmDefinitions, 2, kCidAlarmDef, kFidModify, EmsRecords::Each, 31, EmsNeRule::Known, sizeof(AlarmDefinitionRecord), EncodeAlarmDef},
    {kTableCurrentAlarms, 1, kCidAlarm, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableAlarmLog, 1, kCidHistoryAlarm, kFidQuery, EmsRecords::One, 111, EmsNeRule::Msg, sizeof(AlarmEventCriteriaRecord), EncodeHistoryQuery},
    {kTableAlarmStatistics, 1, kCidAlarmStatistic, kFidQuery, EmsRecords::One, 59, EmsNeRule::Known, sizeof(AlarmStatisticsCriteria), EncodeStatisticsQuery},
    {kTableAlarmSync, 2, kCidAlarm, kFidSync, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableAlarmAck, 1, kCidAlarm, kFidAckBy, EmsRecords::Each, 100, EmsNeRule::Known, sizeof(AlarmAckRecord), EncodeAckBy},
    {kTableAlarmAck, 2, kCidAlarm, kFidAck, EmsRecords::Each, 100, EmsNeRule::Known, sizeof(AlarmAckRecord), EncodeAck},
    {kTableAlarmInputs, 1, kCidDigitalInput, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableAlarmInputs, 2, kCidDigitalInput, kFidModify, EmsRecords::Each, 266, EmsNeRule::Known, sizeof(DigitalInputRecord), EncodeDigitalInput},
    {kTableHardwareMonitor, 1, kCidHardwareInfo, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
};

// The function decides where an alarm lands: query replies, log-on and replace messages go to the
// current alarms, while a modify goes to the notification table through the same decoder. A sync
// reply carries no record, hence its zero sizes and null decoder. Only the history row has a hook
// of its own, which sets the NE id.
constexpr EmsReplyCase kReplies[] = {
    {kCidDbAlarmDef, kFidQueryReply, kTableAlarmDefinitionTemplates, sizeof(AlarmDefinitionRecord), 31, EmsNeRule::Zero, false, DecodeAlarmDef, nullptr},
    {kCidDbAlarmDef, kFidModify, kTableAlarmDefinitionTemplates, sizeof(AlarmDefinitionRecord), 31, EmsNeRule::Zero, false, DecodeAlarmDef, nullptr},
    {kCidAlarmDef, kFidQueryReply, kTableAlarmDefinitions, sizeof(AlarmDefinitionRecord), 31, EmsNeRule::Known, false, DecodeAlarmDef, nullptr},
    {kCidAlarmDef, kFidModify, kTableAlarmDefinitions, sizeof(AlarmDefinitionRecord), 31, EmsNeRule::Known, false, DecodeAlarmDef, nullptr},
    {kCidAlarm, kFidQueryReply, kTableCurrentAlarms, kEntityAlarmRecordSize, kAlarmTextSize, EmsNeRule::Known, false, DecodeAlarm, nullptr},
    {kCidAlarm, kFidLogon, kTableCurrentAlarms, kEntityAlarmRecordSize, kAlarmTextSize, EmsNeRule::Known, false, DecodeAlarm, nullptr},
    {kCidAlarm, kFidReplace, kTableCurrentAlarms, kEntityAlarmRecordSize, kAlarmTextSize, EmsNeRule::Known, false, DecodeAlarm, nullptr},
    {kCidAlarm, kFidModify, kTableAlarmNotification, kEntityAlarmRecordSize, kAlarmTextSize, EmsNeRule::Known, false, DecodeAlarm, nullptr},
    {kCidAlarm, kFidSync, kTableAlarmSync, 0, 0, EmsNeRule::Known, false, nullptr, nullptr},
    {kCidAlarm, kFidAck, kTableAlarmAck, sizeof(AlarmAckRecord), 100, EmsNeRule::Known, false, DecodeAck, nullptr},
    {kCidAlarm, kFidAckBy, kTableAlarmAck, sizeof(AlarmAckRecord), 100, EmsNeRule::Known, false, DecodeAck, nullptr},
    {kCidAlarm, kFidSummary, kTableAlarmSummary, sizeof(AlarmSummaryRecord), 19, EmsNeRule::Zero, true, DecodeSummary, nullptr},
    {kCidHistoryAlarm, kFidQueryReply, kTableAlarmLog, sizeof(HistoryAlarmRecord), 186, EmsNeRule::Zero, false, DecodeHistory, HistoryReplyNe},
    {kCidAlarmStatistic, kFidQueryReply, kTableAlarmStatistics, sizeof(AlarmStatisticsRecord), 12, EmsNeRule::Known, false, DecodeStatistics, nullptr},
    {kCidDigitalInput, kFidQueryReply, kTableAlarmInputs, sizeof(DigitalInputRecord), 266, EmsNeRule::Known, false, DecodeDigitalInput, nullptr},
    {kCidDigitalInput, kFidModify, kTableAlarmInputs, sizeof(DigitalInputRecord), 266, EmsNeRule::Known, false, DecodeDigitalInput, nullptr},
    {kCidHardwareInfo, kFidQueryReply, kTableHardwareMonitor, sizeof(HardwareMonitorRecord), 292, EmsNeRule::Known, false, DecodeHardware, nullptr},
};

} // namespace

const EmsRecordFamily kAlarmFamily = MakeEmsFamily("alarms and events", kRequests, kReplies);

} // namespace ovram::comm
