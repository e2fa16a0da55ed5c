/*
 * Converts alarm data between the client's binary records and the fixed-column text exchanged for
 * an NE. Most records are described once as slot tables, which the layout templates walk to encode
 * or decode; definition encoding and the decoding of alarms and history are done by hand, where
 * slots alone do not suffice. The request table picks an encoder by table code and message type,
 * the reply table picks a decoder and the table code to answer under, and the family object at the
 * end joins the two. Nothing here keeps state between calls: a decoder writes only into the client
 * buffer it is given.
 */
#include "comm/codecs/AlarmRecords.h"

#include <cstdio>

#include "comm/EmsLayout.h"
#include "comm/codecs/RecordCodecSupport.h"
#include "core/EntityAlarmRecord.h"

namespace ovram::comm {

// Compares sizes only. A field added to EntityAlarmRecord stops the build, but two fields of equal
// size that change places pass, and the offsets written in ReadAlarmText must then be changed by
// hand.
static_assert(kEntityAlarmRecordSize == sizeof(EntityAlarmRecord), "the alarm codec writes the data store's record");

namespace {

// Copies the value in host byte order. memcpy lets rec have any alignment; the caller must keep
// off + 4 within the record.
void Put32(uint8_t* rec, std::size_t off, uint32_t v)
{
    std::memcpy(rec + off, &v, sizeof v);
}

// Alarm and history dates come from the NE's clock: a year outside 2000..2038
// means the clock was never set, and such a date counts as no date.
uint32_t ReadStrictTime(const TextReader& in, std::size_t off)
{
    // The text is expected to start with the year followed by a non-digit, since %d takes the
    // whole leading run of digits: 2024 followed by a separator passes, while 20240131 reads as
    // one number above 2038 and gives 0. A blank field converts nothing and gives 0 too. Both end
    // years are accepted.
    const std::string text = in.Text(off, 20);
    int year = 0;
    if (std::sscanf(text.c_str(), "%d", &year) != 1 || year < 2000 || year > 2038)
        return 0;
    // The full text is parsed only once the year has passed, so an unset clock never reaches a
    // record as a real time.
    return ParseWireTime(text);
}

// Alarm definitions (ALARM_DEF of an NE, DB_ALARM_DEF of the template store):
// the reporting switch goes inverted, as 1 for off and 2 for on, and the
// suppression mask in hexadecimal. The vendor type goes out cut to two
// digits, by hand.
constexpr EmsChoice kReportingInverted{0, "1", "2", '1', 0, 1, true};
using AlarmDef = AlarmDefinitionRecord;
// Columns follow one another without gaps, each offset being the previous offset plus its width:
// 0+3, 3+8, 11+3, 14+3, 17+2, 19+12, ending at 31. A changed width moves the later offsets and the
// total. The vendor type is a Reply slot only, because EncodeAlarmDef writes that column itself.
constexpr EmsSlot kAlarmDefSlots[] = {
    OVRAM_SLOT(AlarmDef, neVendorType, 0, 3, Uint, Reply),
    OVRAM_SLOT(AlarmDef, entityModel, 3, 8, Uint),
    OVRAM_SLOT(AlarmDef, alarmNumber, 11, 3, Uint),
    OVRAM_SLOT(AlarmDef, severity, 14, 3, Uint),
    OVRAM_CHOICE_SLOT(AlarmDef, reporting, 17, 2, Both, kReportingInverted),
    OVRAM_SLOT(AlarmDef, suppressedBy, 19, 12, Hex8),
};
// The length 31 is repeated in the definition rows of kRequests and kReplies and has to change
// with them.
constexpr EmsLayout kAlarmDef = Layout(kAlarmDefSlots, sizeof(AlarmDef), 31);

// Writes the vendor type first, then lets the slots fill the rest of the record and give the
// result.
EmsEncodeResult EncodeAlarmDef(const EmsEncodeArgs& a, TextWriter& w)
{
    // A vendor type of 165 goes out as 65, and 7 stays 7. The slot walk leaves this column alone
    // when encoding, so the reduced value stands.
    w.Uint(0, 3, LoadRecord<AlarmDef>(a.client).neVendorType % 100);
    return EncodeSlots(kAlarmDef.slots, a, w);
}

// Alarm records (current alarms, notifications), laid out as the data store's
// EntityAlarmRecord: written by offset so that this codec and the data store
// share nothing but the byte layout.

constexpr uint32_t kAlarmTextSize = 112;

// The fields end at base + 112 (category at 110, two wide), which is kAlarmTextSize. The writes
// together cover bytes 0 to 59 of the record, so no old content of the client buffer shows through
// in that range.
void ReadAlarmText(const TextReader& in, std::size_t base, uint8_t* rec)
{
    Put32(rec, 0, uint32_t(in.Uint(base + 0, 8)));
    Put32(rec, 4, uint32_t(in.Hex(base + 8, 12)));
    Put32(rec, 8, uint32_t(in.Int(base + 20, 3)));
    // The text has no column for this value, so it is fixed, as serviceEffect is in DecodeHistory.
    Put32(rec, 12, 2);
    // The two types cross over: the later column, 31, goes to the earlier offset, 16, and column
    // 23 goes to offset 20. By the history record, which has the same columns 12 further on,
    // column 23 is the detected type and column 31 the provisioned one.
    Put32(rec, 16, uint32_t(in.Uint(base + 31, 8)));
    Put32(rec, 20, uint32_t(in.Uint(base + 23, 8)));
    Put32(rec, 24, 0);
    Put32(rec, 32, ReadStrictTime(in, base + 39));
    Put32(rec, 36, ReadStrictTime(in, base + 59));
    // Starts zeroed because all 12 bytes are copied into the record, so a short name is followed
    // by zeros and not by stack content.
    char user[12] = {};
    in.Copy(base + 79, 11, user, sizeof user, 10);
    std::memcpy(rec + 40, user, sizeof user);
    // The acknowledged flag has no column of its own; it is derived from the user name. An alarm
    // with an acknowledge time but no user counts as unacknowledged.
    Put32(rec, 28, user[0] != '\0' ? 1 : 0);
    Put32(rec, 52, ReadStrictTime(in, base + 90));
    Put32(rec, 56, uint32_t(in.Int(base + 110, 2)));
}

bool DecodeAlarm(const EmsDecodeArgs&, const TextReader& in, uint8_t* client)
{
    ReadAlarmText(in, 0, client);
    return true;
}

// History alarms and events. A query leaves out an unset severity and asks
// from record 1 when none is given. A reply holds a 12-byte record number,
// the alarm text shifted by 12, then clear time, location and NE names; it
// is read by hand, as the NE's dates are read strictly and the top location
// is named when none is given.
constexpr EmsChoice kYesOrUnsaid{1, "Y", nullptr, 'Y', 1, 0};
// Unlike kYesOrUnsaid, this choice has a text for the negative case, so an inactive mode is sent
// as N.
constexpr EmsChoice kYesOrNo{1, "Y", "N", 'Y', 1, 0};
using Criteria = AlarmEventCriteriaRecord;
// No slot covers columns 8 to 11: the location ends at 8 and the first entity starts at 12. Keep
// the gap when editing, as the later offsets count it.
constexpr EmsSlot kHistoryQuerySlots[] = {
    OVRAM_SLOT(Criteria, locationId, 0, 8, Uint, Request),
    OVRAM_SLOT(Criteria, firstEntity, 12, 8, Uint, Request),
    OVRAM_SLOT(Criteria, lastEntity, 20, 8, Uint, Request),
    OVRAM_SLOT_IF_SET(Criteria, severity, 28, 3, Uint, severity),
    OVRAM_SLOT(Criteria, startTime, 31, 20, Time, Request),
    OVRAM_SLOT(Criteria, endTime, 51, 20, Time, Request),
    OVRAM_SLOT(Criteria, firstRecord, 71, 8, FromOne, Request),
    OVRAM_SLOT(Criteria, maxCount, 79, 8, Uint, Request),
    OVRAM_SLOT(Criteria, modelType, 87, 8, Uint, Request),
    OVRAM_SLOT(Criteria, alarmMask, 95, 12, Uint, Request),
    OVRAM_CHOICE_SLOT(Criteria, onlyAcknowledged, 107, 2, Request, kYesOrUnsaid),
    OVRAM_CHOICE_SLOT(Criteria, activeMode, 109, 2, Request, kYesOrNo),
};
constexpr EmsLayout kHistoryQuery = Layout(kHistoryQuerySlots, sizeof(Criteria), 111);

// Fills a zeroed local record and stores it whole at the end, so fields not set here reach the
// client as zero. Columns 12 to 123 are those of ReadAlarmText plus 12: the user at 79 is read at
// 91, the category at 110 at 122. A shift in one function has to be made in the other.
bool DecodeHistory(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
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
    // Without a record directory the location simply stays empty. snprintf cuts a long top
    // location to the field and terminates it.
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
    // The id comes from the entry found, and 0 stands for an NE that is not held. Returning true
    // in both cases is what keeps the reply from being refused.
    EmsNeInfo ne;
    out.neId = a.ctx.FindNe(a.pdu.NeId(), &ne) ? ne.id : 0;
    return true;
}

// The statistics query leaves out an unset severity, as the history query does.
using StatisticsQuery = AlarmStatisticsCriteria;
// The columns run without gaps to 59, the length given again in the kTableAlarmStatistics row of
// kRequests.
constexpr EmsSlot kStatisticsQuerySlots[] = {
    OVRAM_SLOT(StatisticsQuery, firstEntity, 0, 8, Uint, Request),
    OVRAM_SLOT(StatisticsQuery, lastEntity, 8, 8, Uint, Request),
    OVRAM_SLOT(StatisticsQuery, startTime, 16, 20, Time, Request),
    OVRAM_SLOT(StatisticsQuery, endTime, 36, 20, Time, Request),
    OVRAM_SLOT_IF_SET(StatisticsQuery, severity, 56, 3, Uint, severity),
};
constexpr EmsLayout kStatisticsQuery = Layout(kStatisticsQuerySlots, sizeof(StatisticsQuery), 59);

using Statistics = AlarmStatisticsRecord;
constexpr EmsSlot kStatisticsSlots[] = {
    OVRAM_SLOT(Statistics, entityIndex, 0, 8, Uint, Reply),
    OVRAM_SLOT(Statistics, severity, 8, 3, Int, Reply),
    OVRAM_SLOT(Statistics, count, 11, 12, Uint, Reply),
};
constexpr EmsLayout kStatistics = Layout(kStatisticsSlots, sizeof(Statistics), 23);

// Acknowledgements; acknowledging by entity sends the entity alone.
using Ack = AlarmAckRecord;
// The entity has to stay the first slot, because kAckBy is cut from the front of this table.
constexpr EmsSlot kAckSlots[] = {
    OVRAM_SLOT(Ack, entityIndex, 0, 8, Uint),
    OVRAM_TEXT_SLOT(Ack, ackUser, 8, 11, Both, 10),
    OVRAM_TEXT_SLOT(Ack, comment, 19, 61, Both, 60),
    OVRAM_SLOT(Ack, ackTime, 80, 20, Time),
};
constexpr EmsLayout kAck = Layout(kAckSlots, sizeof(Ack), 100);
// Keeps only the entity slot. Its request row still gives 100 as the text length, the same as a
// full acknowledgement, though only the first 8 columns are filled from the record.
constexpr EmsLayout kAckBy = FirstSlots(kAck, 1);

// Summary (the subscription, table 334, goes with the log-on family).

using Summary = AlarmSummaryRecord;
constexpr EmsSlot kSummarySlots[] = {
    OVRAM_SLOT(Summary, critical, 0, 9, Uint, Reply),
    OVRAM_SLOT(Summary, major, 9, 9, Uint, Reply),
    OVRAM_SLOT(Summary, minor, 18, 9, Uint, Reply),
};
constexpr EmsLayout kSummary = Layout(kSummarySlots, sizeof(Summary), 27);

// Digital inputs and hardware monitoring. An input's state goes out unsigned
// and comes back signed.
using Input = DigitalInputRecord;
// The state has two slots on the same columns, one for each direction, so a move or a new width
// must be made in both. Two columns are enough for a reply such as -1.
constexpr EmsSlot kDigitalInputSlots[] = {
    OVRAM_SLOT(Input, inputNumber, 0, 8, Uint),
    OVRAM_SLOT(Input, name, 8, 256, Text),
    OVRAM_SLOT(Input, state, 264, 2, Uint, Request),
    OVRAM_SLOT(Input, state, 264, 2, Int, Reply),
};
constexpr EmsLayout kDigitalInput = Layout(kDigitalInputSlots, sizeof(Input), 266);

using Hardware = HardwareMonitorRecord;
constexpr EmsSlot kHardwareSlots[] = {
    OVRAM_SLOT(Hardware, index0, 0, 8, Uint, Reply),
    OVRAM_SLOT(Hardware, index1, 8, 8, Int, Reply),
    OVRAM_SLOT(Hardware, index2, 16, 8, Int, Reply),
    OVRAM_SLOT(Hardware, name, 24, 256, Text, Reply),
    OVRAM_SLOT(Hardware, currentValue, 280, 12, Uint, Reply),
    OVRAM_SLOT(Hardware, lowThreshold, 292, 12, Uint, Reply),
    OVRAM_SLOT(Hardware, highThreshold, 304, 12, Uint, Reply),
};
constexpr EmsLayout kHardware = Layout(kHardwareSlots, sizeof(Hardware), 316);

constexpr uint16_t kCidAlarmDef = 3;
constexpr uint16_t kCidDbAlarmDef = 13;
constexpr uint16_t kCidHistoryAlarm = 40;
constexpr uint16_t kCidAlarmStatistic = 58;
constexpr uint16_t kCidDigitalInput = 87;
constexpr uint16_t kCidHardwareInfo = 114;

// Message type 1 is a query and 2 a change, and one table may have a row for each. For
// kTableAlarmAck the type decides the form: 1 acknowledges by entity, 2 sends the full record.
// Rows with EmsRecords::None have no text length, record size or encoder; the alarm
// synchronisation is such a row although it travels as a change.
constexpr EmsRequestCase kRequests[] = {
    {kTableAlarmDefinitionTemplates, 1, kCidDbAlarmDef, kFidQuery, EmsRecords::None, 0, EmsNeRule::Msg, 0, nullptr},
    {kTableAlarmDefinitionTemplates, 2, kCidDbAlarmDef, kFidModify, EmsRecords::Each, 31, EmsNeRule::Msg, sizeof(AlarmDefinitionRecord), EncodeAlarmDef},
    {kTableAlarmDefinitions, 1, kCidAlarmDef, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableAlarmDefinitions, 2, kCidAlarmDef, kFidModify, EmsRecords::Each, 31, EmsNeRule::Known, sizeof(AlarmDefinitionRecord), EncodeAlarmDef},
    {kTableCurrentAlarms, 1, kCidAlarm, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableAlarmLog, 1, kCidHistoryAlarm, kFidQuery, EmsRecords::One, 111, EmsNeRule::Msg, sizeof(AlarmEventCriteriaRecord), EncodeByLayout<kHistoryQuery>},
    {kTableAlarmStatistics, 1, kCidAlarmStatistic, kFidQuery, EmsRecords::One, 59, EmsNeRule::Known, sizeof(AlarmStatisticsCriteria), EncodeByLayout<kStatisticsQuery>},
    {kTableAlarmSync, 2, kCidAlarm, kFidSync, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableAlarmAck, 1, kCidAlarm, kFidAckBy, EmsRecords::Each, 100, EmsNeRule::Known, sizeof(AlarmAckRecord), EncodeByLayout<kAckBy>},
    {kTableAlarmAck, 2, kCidAlarm, kFidAck, EmsRecords::Each, 100, EmsNeRule::Known, sizeof(AlarmAckRecord), EncodeByLayout<kAck>},
    {kTableAlarmInputs, 1, kCidDigitalInput, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
    {kTableAlarmInputs, 2, kCidDigitalInput, kFidModify, EmsRecords::Each, 266, EmsNeRule::Known, sizeof(DigitalInputRecord), EncodeByLayout<kDigitalInput>},
    {kTableHardwareMonitor, 1, kCidHardwareInfo, kFidQuery, EmsRecords::None, 0, EmsNeRule::Known, 0, nullptr},
};

// Several functions can lead to one table: a query reply, a log-on and a replace all arrive as
// current alarms, while a modify of the same class becomes a notification. The text length is
// mostly the full layout, but shorter for the summary (19 of 27), the statistics (12 of 23) and
// the hardware values (292 of 316). For the first two that is one column into the last field: 18 +
// 1 and 11 + 1.
constexpr EmsReplyCase kReplies[] = {
    {kCidDbAlarmDef, kFidQueryReply, kTableAlarmDefinitionTemplates, sizeof(AlarmDefinitionRecord), 31, EmsNeRule::Zero, false, DecodeByLayout<kAlarmDef>, nullptr},
    {kCidDbAlarmDef, kFidModify, kTableAlarmDefinitionTemplates, sizeof(AlarmDefinitionRecord), 31, EmsNeRule::Zero, false, DecodeByLayout<kAlarmDef>, nullptr},
    {kCidAlarmDef, kFidQueryReply, kTableAlarmDefinitions, sizeof(AlarmDefinitionRecord), 31, EmsNeRule::Known, false, DecodeByLayout<kAlarmDef>, nullptr},
    {kCidAlarmDef, kFidModify, kTableAlarmDefinitions, sizeof(AlarmDefinitionRecord), 31, EmsNeRule::Known, false, DecodeByLayout<kAlarmDef>, nullptr},
    {kCidAlarm, kFidQueryReply, kTableCurrentAlarms, kEntityAlarmRecordSize, kAlarmTextSize, EmsNeRule::Known, false, DecodeAlarm, nullptr},
    {kCidAlarm, kFidLogon, kTableCurrentAlarms, kEntityAlarmRecordSize, kAlarmTextSize, EmsNeRule::Known, false, DecodeAlarm, nullptr},
    {kCidAlarm, kFidReplace, kTableCurrentAlarms, kEntityAlarmRecordSize, kAlarmTextSize, EmsNeRule::Known, false, DecodeAlarm, nullptr},
    {kCidAlarm, kFidModify, kTableAlarmNotification, kEntityAlarmRecordSize, kAlarmTextSize, EmsNeRule::Known, false, DecodeAlarm, nullptr},
    {kCidAlarm, kFidSync, kTableAlarmSync, 0, 0, EmsNeRule::Known, false, nullptr, nullptr},
    {kCidAlarm, kFidAck, kTableAlarmAck, sizeof(AlarmAckRecord), 100, EmsNeRule::Known, false, DecodeByLayout<kAck>, nullptr},
    {kCidAlarm, kFidAckBy, kTableAlarmAck, sizeof(AlarmAckRecord), 100, EmsNeRule::Known, false, DecodeByLayout<kAck>, nullptr},
    {kCidAlarm, kFidSummary, kTableAlarmSummary, sizeof(AlarmSummaryRecord), 19, EmsNeRule::Zero, true, DecodeByLayout<kSummary>, nullptr},
    {kCidHistoryAlarm, kFidQueryReply, kTableAlarmLog, sizeof(HistoryAlarmRecord), 186, EmsNeRule::Zero, false, DecodeHistory, HistoryReplyNe},
    {kCidAlarmStatistic, kFidQueryReply, kTableAlarmStatistics, sizeof(AlarmStatisticsRecord), 12, EmsNeRule::Known, false, DecodeByLayout<kStatistics>, nullptr},
    {kCidDigitalInput, kFidQueryReply, kTableAlarmInputs, sizeof(DigitalInputRecord), 266, EmsNeRule::Known, false, DecodeByLayout<kDigitalInput>, nullptr},
    {kCidDigitalInput, kFidModify, kTableAlarmInputs, sizeof(DigitalInputRecord), 266, EmsNeRule::Known, false, DecodeByLayout<kDigitalInput>, nullptr},
    {kCidHardwareInfo, kFidQueryReply, kTableHardwareMonitor, sizeof(HardwareMonitorRecord), 292, EmsNeRule::Known, false, DecodeByLayout<kHardware>, nullptr},
};

} // namespace

// The only name defined outside the unnamed namespace, and so the way the rest of the program
// reaches these codecs. A new exchange needs a row in the tables above, not a change here.
const EmsRecordFamily kAlarmFamily = MakeEmsFamily("alarms and events", kRequests, kReplies);

} // namespace ovram::comm
