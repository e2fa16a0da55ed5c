// Alarm and event records against the server's text records: definitions,
// alarm notifications, history, statistics, acknowledgements, summary,
// digital inputs and hardware monitoring.
#include "comm/codecs/AlarmRecords.h"
#include "tests/comm/RecordsTestSupport.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Checks the alarm codec in both directions. Encode turns client records into the text records of
// a request, and Filled returns the texts found in one of them for comparison. BuildReply makes a
// server reply, or Echo makes one from a request, and Decode turns it into binary records in the
// fixture's area. Record, Word and Chars read that area, so they have to follow the Decode they
// belong to. Many cases turn on the function code or on whether the NE is known, as these decide
// the table code or a refusal with 32020.
class RecordsAlarmTest : public ovram::test::RecordsTest {
protected:
    // Finds the record by the entity alarm stride, so it suits only replies that decode to such
    // records. The copy avoids reading a word through a pointer that may not be aligned.
    uint32_t Word(uint32_t rec, std::size_t off) const
    {
        uint32_t v;
        std::memcpy(&v, area.data() + rec * kEntityAlarmRecordSize + off, 4);
        return v;
    }
    // Reads up to the terminator, so the offset must be that of a terminated text, such as the
    // user at 40.
    std::string Chars(uint32_t rec, std::size_t off) const
    {
        return reinterpret_cast<const char*>(area.data() + rec * kEntityAlarmRecordSize + off);
    }
};

TEST_F(RecordsAlarmTest, RecordsComeBackUnchangedThroughTheServersEcho)
{
    AlarmDefinitionRecord def{};
    def.entityModel = 2000;
    def.alarmNumber = 31;
    def.neVendorType = 4;
    def.severity = 2;
    // Only 0 and 1 survive the round trip; a 7 would come back as 1.
    def.reporting = 1;
    // The highest bit is set to show that the mask passes through its hexadecimal text without
    // loss of sign or width.
    def.suppressedBy = 0x80000001;
    AlarmAckRecord ack{};
    ack.entityIndex = 10312;
    // Ten characters, the most an acknowledging user keeps.
    Set(ack.ackUser, "operator10");
    ack.ackTime = At(2026, 12, 14, 9, 0, 0);
    Set(ack.comment, "checked the line");
    DigitalInputRecord input{};
    input.inputNumber = 3;
    Set(input.name, "door contact");
    input.state = 2;
    // A row gives the table and NE to encode for, the function the echo answers with, the table
    // the reply must decode to, and the bytes expected back.
    ExpectEchoedUnchanged({
        {"definition of an NE", 327, kSmallNe, kFidModify, 327, Bytes(def)},
        {"definition template", 145, kSmallNe, kFidQueryReply, 145, Bytes(def)},
        {"acknowledgement", 333, kSmallNe, kFidAck, 333, Bytes(ack)},
        {"digital input", 336, kSmallNe, kFidModify, 336, Bytes(input)},
    });
}

TEST_F(RecordsAlarmTest, DefinitionsSendReportingAsTwoAndReadAnythingButOneAsReported)
{
    // On the wire the flag is moved up by one: 0 goes out as "1" and anything else as "2". Reading
    // "2" gives 1, so the 7 is not restored.
    const struct {
        uint32_t reporting;
        const char* sent;
        uint32_t readBack;
    } cases[] = {{0, "1", 0}, {1, "2", 1}, {7, "2", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reporting);
        AlarmDefinitionRecord def{};
        def.entityModel = 64;
        def.alarmNumber = 5;
        // The 104 does not go out as it stands: the text expected at 0 is "4".
        def.neVendorType = 104;
        def.reporting = c.reporting;
        // The mask is sent as eight lower-case hexadecimal digits with leading zeros, so 0x2A
        // becomes "0000002a".
        def.suppressedBy = 0x2A;
        std::vector<AlarmDefinitionRecord> recs{def};
        CEmsPdu pdu;
        ASSERT_EQ(0, Encode(327, 2, recs, pdu));
        // The whole list is compared, so a text in an unexpected place fails as well as a missing
        // one.
        EXPECT_EQ((TextFields{{0, "4"}, {3, "64"}, {11, "5"}, {14, "0"}, {17, c.sent}, {19, "0000002a"}}),
                  Filled(pdu, 0));
        CEmsPdu reply;
        Echo(pdu, kFidQueryReply, reply);
        EmsReplyOut out;
        ASSERT_EQ(0, Decode(reply, out));
        EXPECT_EQ(c.readBack, Record<AlarmDefinitionRecord>(0).reporting);
    }
}

TEST_F(RecordsAlarmTest, AlarmNotificationsTakeAcknowledgementFromTheUserText)
{
    // Only the user and the time of occurrence vary, since the acknowledged flag and the handling
    // of odd dates depend on them.
    auto alarm = [](const char* user, const char* occur) {
        return TextFields{{0, "10312"}, {8, "80000001"}, {20, "2"}, {23, "64"}, {31, "65"}, {39, occur},
                          {59, "2026-12-14 10:00:05"}, {79, user}, {90, "2026-12-14 10:01:00"}, {110, "1"}};
    };
    CEmsPdu pdu;
    BuildReply(pdu, 25, kFidModify, kSmallNe, 112,
               {alarm("", "2026-12-14 10:00:00"), alarm("operator10X", "1999-12-31 23:59:59")});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(330, out.tableCode) << "MODIFY is the live notification";
    EXPECT_EQ(4, out.type);
    EXPECT_EQ(kSmallNe, out.neId);
    ASSERT_EQ(2u, out.recordCount);
    EXPECT_EQ(10312u, Word(0, 0));
    EXPECT_EQ(0x80000001u, Word(0, 4));
    EXPECT_EQ(2u, Word(0, 8));
    EXPECT_EQ(2u, Word(0, 12)) << "service effect";
    // The two types change places: the text record has the detected 64 at 23 before the
    // provisioned 65 at 31, the client record the reverse. Different values make a mix-up visible.
    EXPECT_EQ(65u, Word(0, 16)) << "provisioned type";
    EXPECT_EQ(64u, Word(0, 20)) << "detected type";
    EXPECT_EQ(0u, Word(0, 24)) << "suppressed";
    EXPECT_EQ(0u, Word(0, 28)) << "no user, not acknowledged";
    EXPECT_EQ("", Chars(0, 40));
    EXPECT_EQ(At(2026, 12, 14, 10, 0, 0), Word(0, 32));
    EXPECT_EQ(At(2026, 12, 14, 10, 0, 5), Word(0, 36));
    EXPECT_EQ(At(2026, 12, 14, 10, 1, 0), Word(0, 52));
    EXPECT_EQ(1u, Word(0, 56));
    EXPECT_EQ(1u, Word(1, 28)) << "a user, acknowledged";
    // The 11 characters sent fill offsets 79 to 89 right up to the next field at 90, so the text
    // has no terminator of its own and must be cut by length.
    EXPECT_EQ("operator10", Chars(1, 40)) << "at most 10 characters";
    EXPECT_EQ(0u, Word(1, 32)) << "a year before 2000 is no date";

    // The same class under these functions is table 325 and not the live 330. Only the query reply
    // has type 4; the other two have type 3.
    for (const uint16_t fid : {kFidQueryReply, kFidLogon, kFidReplace}) {
        SCOPED_TRACE(fid);
        BuildReply(pdu, 25, fid, kSmallNe, 112, {alarm("", "")});
        ASSERT_EQ(0, Decode(pdu, out));
        EXPECT_EQ(325, out.tableCode);
        EXPECT_EQ(fid == kFidQueryReply ? 4 : 3, out.type);
    }
    BuildReply(pdu, 25, kFidModify, kUnknownNe, 112, {alarm("", "")});
    EXPECT_EQ(32020, Decode(pdu, out)) << "alarms of an NE the data store does not hold";
}

TEST_F(RecordsAlarmTest, HistoryQueryLeavesUnsetCriteriaEmpty)
{
    AlarmEventCriteriaRecord q{};
    q.locationId = 3;
    q.firstEntity = 1;
    q.lastEntity = 99999;
    q.maxCount = 100;
    q.modelType = 6;
    q.alarmMask = 7;
    q.onlyAcknowledged = 0;
    q.activeMode = 1;
    std::vector<AlarmEventCriteriaRecord> recs{q};
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(328, 1, recs, pdu, kUnknownNe));
    EXPECT_EQ(40u, pdu.Cid());
    EXPECT_EQ(kUnknownNe, pdu.NeId()) << "the history names the message's NE unchecked";
    EXPECT_EQ(111u, pdu.RecordSize());
    // A first record left at 0 goes out as "1", while an unset severity, time or acknowledged flag
    // leaves no text.
    EXPECT_EQ((TextFields{{0, "3"}, {12, "1"}, {20, "99999"}, {71, "1"}, {79, "100"}, {87, "6"}, {95, "7"},
                          {109, "Y"}}),
              Filled(pdu, 0));
    recs[0].severity = 3;
    recs[0].startTime = At(2026, 1, 1, 0, 0, 0);
    recs[0].onlyAcknowledged = 1;
    recs[0].activeMode = 0;
    recs[0].firstRecord = 21;
    ASSERT_EQ(0, Encode(328, 1, recs, pdu));
    EXPECT_EQ("3", Text(pdu, 0, 28, 3));
    EXPECT_EQ("2026-01-01 00:00:00", Text(pdu, 0, 31, 20));
    EXPECT_EQ("", Text(pdu, 0, 51, 20));
    EXPECT_EQ("21", Text(pdu, 0, 71, 8));
    // The two flags differ when they are 0: the acknowledged flag at 107 is then left empty, the
    // active mode at 109 is written as "N".
    EXPECT_EQ("Y", Text(pdu, 0, 107, 2));
    EXPECT_EQ("N", Text(pdu, 0, 109, 2));
}

TEST_F(RecordsAlarmTest, HistoryRepliesFillAnEmptyLocationAndKeepUnknownNes)
{
    // Stands in for an empty location in a history row; a row that names its own, such as "Roof",
    // keeps it.
    dir.topLocation = "All Sites";
    // The four times all differ because their order is easy to confuse: occurrence at 51, receipt
    // at 71, acknowledgement at 102, clearing at 124.
    auto row = [](const char* number, const char* location) {
        return TextFields{{0, number}, {12, "10312"}, {20, "4"}, {32, "3"}, {35, "64"}, {43, "65"},
                          {51, "2026-12-14 10:00:00"}, {71, "2026-12-14 10:00:01"}, {91, "bob"},
                          {102, "2026-12-14 11:00:00"}, {122, "2"}, {124, "2026-12-14 12:00:00"},
                          {144, location}, {165, "dslam-1"}};
    };
    CEmsPdu pdu;
    BuildReply(pdu, 40, kFidQueryReply, kUnknownNe, 186, {row("17", ""), row("18", "Roof")});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(328, out.tableCode);
    EXPECT_EQ(0u, out.neId) << "an NE the data store does not hold is named 0";
    ASSERT_EQ(2u, out.recordCount);
    const auto h = Record<HistoryAlarmRecord>(0);
    EXPECT_EQ(17u, h.recordNumber);
    EXPECT_EQ(10312u, h.entityIndex);
    EXPECT_EQ(4u, h.alarmBits);
    EXPECT_EQ(3u, h.severity);
    EXPECT_EQ(2u, h.serviceEffect);
    EXPECT_EQ(64u, h.detectedType);
    EXPECT_EQ(65u, h.provisionedType);
    EXPECT_EQ(At(2026, 12, 14, 10, 0, 0), h.occurTime);
    EXPECT_EQ(At(2026, 12, 14, 10, 0, 1), h.receiveTime);
    EXPECT_EQ(At(2026, 12, 14, 12, 0, 0), h.clearTime);
    EXPECT_EQ(At(2026, 12, 14, 11, 0, 0), h.ackTime);
    EXPECT_STREQ("All Sites", h.locationName);
    EXPECT_STREQ("dslam-1", h.neName);
    EXPECT_STREQ("bob", h.ackUser);
    EXPECT_EQ(2u, h.category);
    EXPECT_STREQ("Roof", Record<HistoryAlarmRecord>(1).locationName);

    BuildReply(pdu, 40, kFidQueryReply, kSmallNe, 186, {row("1", "x")});
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(kSmallNe, out.neId);
}

TEST_F(RecordsAlarmTest, StatisticsAcknowledgementsAndSummaryMatchTheirImages)
{
    AlarmStatisticsCriteria s{};
    s.firstEntity = 10000;
    s.lastEntity = 10399;
    // Only the entity range and the end time are set, and the members left at zero must not appear
    // as "0" texts.
    s.endTime = At(2026, 12, 31, 23, 59, 59);
    std::vector<AlarmStatisticsCriteria> stats{s};
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(331, 1, stats, pdu));
    EXPECT_EQ((TextFields{{0, "10000"}, {8, "10399"}, {36, "2026-12-31 23:59:59"}}), Filled(pdu, 0));

    AlarmAckRecord a{};
    a.entityIndex = 10312;
    Set(a.ackUser, "bob");
    Set(a.comment, "seen");
    std::vector<AlarmAckRecord> acks{a, a};
    acks[1].entityIndex = 1;
    // Message type 1 of this table becomes ACK_BY. User and comment are filled in above to show
    // that they are not sent.
    ASSERT_EQ(0, Encode(333, 1, acks, pdu));
    EXPECT_EQ(uint32_t(kFidAckBy), pdu.Fid());
    ASSERT_EQ(2u, pdu.RecordCount());
    EXPECT_EQ((TextFields{{0, "10312"}}), Filled(pdu, 0)) << "ACK_BY names only the entity";
    EXPECT_EQ((TextFields{{0, "1"}}), Filled(pdu, 1));

    BuildReply(pdu, 25, kFidSummary, 0, 27, {{{0, "4"}, {9, "0"}, {18, "7"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(335, out.tableCode);
    EXPECT_EQ(0u, out.neId);
    const auto sum = Record<AlarmSummaryRecord>(0);
    EXPECT_EQ(4u, sum.critical);
    EXPECT_EQ(0u, sum.major);
    EXPECT_EQ(7u, sum.minor);

    // A reply without any records is valid and still yields its table code.
    BuildReply(pdu, 25, kFidSync, kSmallNe, 0, {});
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(332, out.tableCode);
    EXPECT_EQ(0u, out.recordCount);
}

TEST_F(RecordsAlarmTest, DigitalInputModifyPlacesEveryRecordInOrder)
{
    std::vector<DigitalInputRecord> inputs(3);
    // Number and name differ from record to record, so a record that is skipped, repeated or
    // written in the wrong place shows up.
    for (uint32_t i = 0; i < 3; ++i) {
        inputs[i].inputNumber = i + 1;
        Set(inputs[i].name, ("input " + std::to_string(i + 1)).c_str());
        inputs[i].state = 1;
    }
    CEmsPdu pdu;
    ASSERT_EQ(0, Encode(336, 2, inputs, pdu));
    EXPECT_EQ(3u, pdu.RecordCount());
    EXPECT_EQ(3u, pdu.TotalCount());
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ((TextFields{{0, std::to_string(i + 1)}, {8, "input " + std::to_string(i + 1)}, {264, "1"}}),
                  Filled(pdu, i));
}

TEST_F(RecordsAlarmTest, HardwareMonitoringReadsNameAndThresholds)
{
    CEmsPdu pdu;
    // The name has the room from 24 to 280, and the three indexes differ so that an exchange of
    // any two is noticed.
    BuildReply(pdu, 114, kFidQueryReply, kSmallNe, 316,
               {{{0, "5"}, {8, "2"}, {16, "1"}, {24, "CPU temperature"}, {280, "47"}, {292, "0"}, {304, "85"}}});
    EmsReplyOut out;
    ASSERT_EQ(0, Decode(pdu, out));
    EXPECT_EQ(337, out.tableCode);
    const auto h = Record<HardwareMonitorRecord>(0);
    EXPECT_EQ(5u, h.index0);
    EXPECT_EQ(2u, h.index1);
    EXPECT_EQ(1u, h.index2);
    EXPECT_STREQ("CPU temperature", h.name);
    EXPECT_EQ(47u, h.currentValue);
    EXPECT_EQ(85u, h.highThreshold);
}

TEST_F(RecordsAlarmTest, NeScopedAlarmRequestsOfAnUnknownNeEncodeNothing)
{
    // One zeroed acknowledgement serves for every code, whatever record its table has, because the
    // unknown NE alone must lead to 32020.
    std::vector<AlarmAckRecord> rec(1);
    for (const auto& [code, type] : std::vector<std::pair<uint16_t, uint8_t>>{
             {325, 1}, {327, 1}, {331, 1}, {332, 2}, {333, 2}, {336, 1}, {337, 1}}) {
        SCOPED_TRACE(code);
        CEmsPdu pdu;
        EXPECT_EQ(32020, Encode(code, type, rec, pdu, kUnknownNe));
    }
    CEmsPdu pdu;
    EXPECT_EQ(0, Encode(145, 1, rec, pdu, kUnknownNe)) << "templates are the server's";
}

} // namespace
