// Reply forms of the alarm and trap tables, the NE system, time and settings
// tables, and the NE access, alarm configuration, board and command tables,
// in their order of testing.
#include <array>
#include <cstring>
#include <ctime>
#include <iterator>
#include <vector>

#include "core/ValueHelpers.h"
#include "core/wire/records/AlarmRecords.h"
#include "core/wire/records/CommandRecords.h"
#include "core/wire/records/NeSystemRecords.h"
#include "snmp/SnmpFamilyForms.h"
#include "snmp/SnmpReplyForms.h"

namespace ovram::snmp::drv {
namespace {

using F = FieldKind;
using namespace tpl;

template <typename T, size_t N>
constexpr std::span<const T> S(const std::array<T, N>& a) { return {a.data(), N}; }

template <size_t N>
struct Cols {
    std::array<uint8_t, N> c;
    constexpr std::span<const uint8_t> span() const { return {c.data(), N}; }
};

// ---------------------------------------------------------------- alarms
// The alarm-table requests differ only in column order; these orders are what
// tell a get, a poll and a synchronisation walk apart.
constexpr Cols<5> kAlarmGetCols{{2, 3, 4, 5, 6}};
constexpr Cols<5> kAlarmPollCols{{3, 2, 4, 5, 6}};
constexpr Cols<5> kAlarmSyncCols{{2, 4, 3, 5, 6}};
constexpr Cols<6> kAlarmTrapCols{{1, 2, 3, 4, 5, 6}};
constexpr Cols<1> kUpTime{{3}};

constexpr std::array<GroupSpec, 1> kAlarmGetG{{{&kAlarm, kAlarmGetCols.span()}}};
constexpr std::array<GroupSpec, 1> kAlarmPollG{{{&kAlarm, kAlarmPollCols.span()}}};
constexpr std::array<GroupSpec, 1> kAlarmSyncG{{{&kAlarm, kAlarmSyncCols.span()}}};
constexpr std::array<GroupSpec, 1> kTrapA{{{&kAlarm, kAlarmTrapCols.span()}}};
constexpr std::array<GroupSpec, 3> kTrapB{{{&kSystem, kUpTime.span()}, {&kTrapOid, {}}, {&kAlarm, kAlarmTrapCols.span()}}};
constexpr std::array<GroupSpec, 2> kTrapC{{{&kTrapSource, {}}, {&kAlarm, kAlarmTrapCols.span()}}};
constexpr std::array<GroupSpec, 4> kTrapD{{{&kTrapSource, {}}, {&kSystem, kUpTime.span()}, {&kTrapOid, {}},
                                           {&kAlarm, kAlarmTrapCols.span()}}};

// EntityAlarmRecord from the alarm-table group (always the last group).
int FillAlarm(FormContext& c)
{
    const size_t g = c.form.groups.size() - 1;
    const GroupSpec& grp = c.form.groups[g];
    const size_t start = c.groupStart[g];
    auto column = [&](uint8_t col) -> const Binding& {
        for (size_t k = 0; k < grp.cols.size(); ++k)
            if (grp.cols[k] == col)
                return c.list[start + k];
        return c.list[start];
    };
    const SubIds& name = c.list[start].name;
    const uint32_t entity = name.size() > kAlarm.columnPos + 1u ? name[kAlarm.columnPos + 1u] : 0;
    const uint32_t bits = BindingInteger(column(4));
    const uint32_t severity = BindingInteger(column(6));
    uint32_t occur = BindingInteger(column(5));
    // Seconds since 1970 as the NE sent them: going through local calendar
    // time and back gives the same second, so the driver threads leave the C
    // library's time-zone state alone.
    if (static_cast<int32_t>(occur) <= 0)
        occur = 1;
    const int64_t now = c.env.now ? c.env.now : static_cast<int64_t>(::time(nullptr));
    const uint32_t values[] = {entity, bits, severity, 2, BindingInteger(column(3)), BindingInteger(column(2)),
                               0, 0, occur, static_cast<uint32_t>(now)};
    std::memcpy(c.record, values, sizeof values);
    const uint32_t category = AlarmCategory(*c.env.host, entity, bits);
    std::memcpy(c.record + 56, &category, 4);
    return 0;
}

// ---------------------------------------------------------------- NE system
constexpr Cols<1> kObj2{{2}};
constexpr std::array<GroupSpec, 1> kKeepAliveG{{{&kSystem, kUpTime.span()}}};
constexpr std::array<GroupSpec, 1> kIdentityG{{{&kSystem, kObj2.span()}}};

// Table 30: the NE's own record; only the model comes from sysObjectID.
int FillIdentity(FormContext& c)
{
    const Binding& b = c.list[0];
    if (b.value.type != kTypeObjectId)
        return kNetDrvParseFailed;
    const SubIds& v = b.value.oid;
    const SubIds prefix(kModel.ids.begin(), kModel.ids.begin() + kModel.columnPos);
    if (v.size() != prefix.size() + 1 || !std::equal(prefix.begin(), prefix.end(), v.begin()))
        return kNetDrvParseFailed;
    const uint32_t last = v.back();
    if (last != 6 && last != 7)
        return kNetDrvParseFailed;
    if (!c.env.host->FillNeWireRecord(c.ne.neId, c.record))
        return kNetDrvParseFailed;
    const uint32_t model = last == 6 ? 2 : 4;
    std::memcpy(c.record + 68, &model, 4);
    return 0;
}

constexpr Cols<7> kSys1to7{{1, 2, 3, 4, 5, 6, 7}};
constexpr Cols<4> kObj1to4{{1, 2, 3, 4}};
constexpr Cols<3> kObj1to3{{1, 2, 3}};
constexpr Cols<1> kObj1{{1}};
constexpr std::array<GroupSpec, 4> kMib2QueryG{{{&kSystem, kSys1to7.span()}, {&kInbandIf, kObj1to4.span()},
                                                {&kOutbandIf, kObj1to3.span()}, {&kEntManagement, kObj1.span()}}};
constexpr std::array<FieldSpec, 15> kMib2QueryF{{
    {0, F::Text, 1, 256}, {256, F::OidText, 2, 256}, {512, F::Uptime, 3}, {516, F::Int, 7, 1},
    {529, F::Text, 4, 256}, {785, F::Text, 5, 256}, {1041, F::Text, 6, 256},
    {1297, F::Ip, 1, 4, 1}, {1301, F::Ip, 2, 4, 1}, {517, F::Mac, 3, 6, 1}, {1316, F::Ip, 4, 4, 1},
    {1308, F::Ip, 1, 4, 2}, {1312, F::Ip, 2, 4, 2}, {523, F::Mac, 3, 6, 2},
    {1306, F::Int, 1, 2, 3}}};
constexpr Cols<3> kSys456{{4, 5, 6}};
constexpr Cols<3> kObj124{{1, 2, 4}};
constexpr Cols<2> kObj12{{1, 2}};
constexpr std::array<GroupSpec, 4> kMib2EchoG{{{&kSystem, kSys456.span()}, {&kInbandIf, kObj124.span()},
                                               {&kOutbandIf, kObj12.span()}, {&kEntManagement, kObj1.span()}}};
constexpr std::array<FieldSpec, 9> kMib2EchoF{{
    {529, F::Text, 4, 256}, {785, F::Text, 5, 256}, {1041, F::Text, 6, 256},
    {1297, F::Ip, 1, 4, 1}, {1301, F::Ip, 2, 4, 1}, {1316, F::Ip, 4, 4, 1},
    {1308, F::Ip, 1, 4, 2}, {1312, F::Ip, 2, 4, 2}, {1306, F::Int, 1, 2, 3}}};

// ---------------------------------------------------------------- commands
constexpr Cols<1> kCol9{{9}};
constexpr Cols<1> kCol1{{1}};
constexpr Cols<1> kObj10{{10}};
constexpr Cols<1> kObj14{{14}};
constexpr std::array<GroupSpec, 1> kBoardCmdG{{{&kBoard, kCol9.span()}}};
constexpr std::array<FieldSpec, 1> kBoardCmdF{{{0, F::Int, 9}}};
constexpr std::array<GroupSpec, 1> kPortResetG{{{&kPortReset, kCol1.span()}}};
constexpr std::array<FieldSpec, 1> kPortResetF{{{0, F::PortKey, 1}}};
constexpr std::array<GroupSpec, 1> kWriteFlashG{{{&kEntSystem, kObj10.span()}}};
constexpr std::array<GroupSpec, 1> kRebootG{{{&kEntSystem, kObj14.span()}}};

// Table 344: the OAM loopback test answers with an error status when it fails.
constexpr std::array<GroupSpec, 1> kOamG{{{&kOamLoopback, kObj1to4.span()}}};
int FillOam(FormContext& c)
{
    if (c.errorStatus != 0) {
        BuildErrorMsg(c.reply, kTableAtmOamLoopback, c.record, c.room, "ATM F5 OAM-Loopback Test failed", c.ne.neId);
        return 0;
    }
    const Binding& mode = c.list[c.groupStart[0] + 3];
    const uint32_t m = BindingInteger(mode);
    const uint32_t seg = (m == 2 || m == 3) ? 1 : 0;
    const uint32_t e2e = (m == 1 || m == 3) ? 1 : 0;
    std::memcpy(c.record + 8, &seg, 4);
    std::memcpy(c.record + 12, &e2e, 4);
    return 0;
}
constexpr std::array<FieldSpec, 3> kOamF{{{0, F::PortKey, 1}, {4, F::Int, 2, 1}, {6, F::Int, 3, 2}}};

// ---------------------------------------------------------------- clock
constexpr Cols<2> kClockQ{{1, 2}};
constexpr Cols<2> kClockE{{2, 1}};
constexpr std::array<GroupSpec, 2> kClockQueryG{{{&kClock, kClockQ.span()}, {&kSystem, kUpTime.span()}}};
constexpr std::array<FieldSpec, 3> kClockQueryF{{{0, F::Uptime, 3, 4, 1}, {4, F::DateTime, 1}, {8, F::Int, 2, 2}}};
constexpr std::array<GroupSpec, 1> kClockEchoG{{{&kClock, kClockE.span()}}};
constexpr std::array<FieldSpec, 2> kClockEchoF{{{4, F::DateTime, 1}, {8, F::Int, 2, 2}}};

// ---------------------------------------------------------------- managers
constexpr Cols<3> kC234{{2, 3, 4}};
constexpr Cols<2> kC24{{2, 4}};
constexpr Cols<1> kC4{{4}};
constexpr std::array<GroupSpec, 1> kManagerQG{{{&kTrapManager, kC234.span()}}};
constexpr std::array<FieldSpec, 4> kManagerQF{{{0, F::IndexIp, 0}, {4, F::Text, 2, 21}, {28, F::NotOne, 3}, {32, F::Int, 4}}};
constexpr std::array<GroupSpec, 1> kManagerSetG{{{&kTrapManager, kC24.span()}}};
// The row state is the one the NE echoed.
constexpr std::array<FieldSpec, 3> kManagerSetF{{{0, F::IndexIp, 0}, {4, F::Text, 2, 21}, {32, F::Int, 4}}};
constexpr std::array<GroupSpec, 1> kManagerDelG{{{&kTrapManager, kC4.span()}}};
constexpr std::array<FieldSpec, 2> kManagerDelF{{{0, F::IndexIp, 0}, {32, F::Int, 4}}};

// ---------------------------------------------------------------- communities
constexpr Cols<2> kC23{{2, 3}};
constexpr Cols<2> kC32{{3, 2}};
constexpr Cols<3> kC233{{2, 3, 3}};
constexpr Cols<1> kC3{{3}};
constexpr std::array<GroupSpec, 1> kCommunityQG{{{&kCommunity, kC23.span(), Match::Prefix, 15}}};
constexpr std::array<GroupSpec, 1> kCommunityEchoG{{{&kCommunity, kC32.span(), Match::Prefix, 15}}};
constexpr std::array<GroupSpec, 1> kCommunityAddG{{{&kCommunity, kC233.span(), Match::Prefix, 15}}};
constexpr std::array<GroupSpec, 1> kCommunityDelG{{{&kCommunity, kC3.span(), Match::Prefix, 15}}};
constexpr std::array<FieldSpec, 3> kCommunityF{{{0, F::IndexText, 0, 21}, {24, F::Int, 2}, {28, F::Int, 3}}};
constexpr std::array<FieldSpec, 2> kCommunityDelF{{{0, F::IndexText, 0, 21}, {28, F::Int, 3}}};

// ---------------------------------------------------------------- secured hosts
constexpr Cols<2> kObj1Twice{{1, 1}};
constexpr std::array<GroupSpec, 1> kSecSwitchQG{{{&kSecuredHostSwitch, kObj1Twice.span()}}};
constexpr std::array<GroupSpec, 1> kSecSwitchEG{{{&kSecuredHostSwitch, kObj1.span()}}};
constexpr std::array<FieldSpec, 1> kTruthObj1{{{0, F::Truth, 1}}};
constexpr Cols<3> kC324{{3, 2, 4}};
constexpr std::array<GroupSpec, 1> kSecHostQG{{{&kSecuredHost, kC234.span()}}};
constexpr std::array<GroupSpec, 1> kSecHostEG{{{&kSecuredHost, kC324.span()}}};
constexpr std::array<FieldSpec, 4> kSecHostF{{{0, F::IndexNum, 0, 1}, {1, F::Ip, 2}, {5, F::Ip, 3}, {12, F::FirstOctet, 4}}};

// ---------------------------------------------------------------- DNS, time servers
constexpr Cols<3> kObj213{{2, 1, 3}};
constexpr std::array<GroupSpec, 1> kDnsQG{{{&kDns, kObj1to3.span()}}};
constexpr std::array<GroupSpec, 1> kDnsEG{{{&kDns, kObj213.span()}}};
constexpr std::array<FieldSpec, 3> kDnsF{{{0, F::Ip, 1}, {4, F::Ip, 2}, {8, F::Ip, 3}}};
constexpr Cols<8> kObj1to8{{1, 2, 3, 4, 5, 6, 7, 8}};
constexpr Cols<5> kObj1to5{{1, 2, 3, 4, 5}};
constexpr std::array<GroupSpec, 1> kTimeSrvQG{{{&kTimeServer, kObj1to8.span()}}};
constexpr std::array<GroupSpec, 1> kTimeSrvEG{{{&kTimeServer, kObj1to5.span()}}};
constexpr std::array<FieldSpec, 8> kTimeSrvF{{{0, F::Int, 1}, {4, F::Uns, 2}, {8, F::Text, 3, 64}, {72, F::Text, 4, 64},
                                              {136, F::Text, 5, 64}, {200, F::Int, 6}, {204, F::Int, 7}, {208, F::Int, 8}}};
constexpr std::array<GroupSpec, 1> kTimeProtoG{{{&kTimeServer, kObj1.span()}}};
constexpr std::array<FieldSpec, 1> kIntObj1{{{0, F::Int, 1}}};

// ---------------------------------------------------------------- packet filter
constexpr std::array<GroupSpec, 1> kFilterQG{{{&kPacketFilter, kObj1Twice.span()}}};
constexpr std::array<GroupSpec, 1> kFilterEG{{{&kPacketFilter, kObj1.span()}}};
constexpr std::array<FieldSpec, 1> kFilterF{{{0, F::IsTwo, 1}}};

// ---------------------------------------------------------------- SHDSL burn list
constexpr Cols<2> kC2_17{{2, 17}};
constexpr Cols<1> kC16{{16}};
constexpr std::array<GroupSpec, 1> kBurnQG{{{&kBoard, kC2_17.span()}}};
constexpr std::array<FieldSpec, 3> kBurnQF{{{0, F::IndexNum, 2}, {4, F::Int, 2}, {8, F::Int, 17}}};
constexpr std::array<GroupSpec, 1> kBurnEG{{{&kBoard, kC16.span()}}};
constexpr std::array<FieldSpec, 1> kBurnEF{{{0, F::IndexNum, 16}}};

// ---------------------------------------------------------------- boot partition, file system
constexpr std::array<GroupSpec, 1> kBootBothG{{{&kBootPartition, kObj12.span()}}};
constexpr std::array<FieldSpec, 2> kBootBothF{{{4, F::Int, 1}, {0, F::Int, 2}}};
constexpr std::array<GroupSpec, 1> kBootOneG{{{&kBootPartition, kObj1.span()}}};
constexpr std::array<FieldSpec, 1> kBootOneF{{{4, F::Int, 1}}};
constexpr std::array<GroupSpec, 1> kFsOnceG{{{&kFileSystem, kObj1.span()}}};
constexpr std::array<GroupSpec, 1> kFsTwiceG{{{&kFileSystem, kObj1Twice.span()}}};
constexpr Cols<3> kC345{{3, 4, 5}};
constexpr Cols<1> kC5{{5}};
constexpr std::array<GroupSpec, 1> kNeFileQG{{{&kNeFile, kC345.span(), Match::Prefix, 17}}};
constexpr std::array<FieldSpec, 5> kNeFileQF{{{0, F::IndexNum, 3, 2}, {2, F::IndexText, 3, 21, 0, 0, 1},
                                              {24, F::Int, 3}, {28, F::Text, 4, 20}, {48, F::Int, 5, 2}}};
constexpr std::array<GroupSpec, 1> kNeFileEG{{{&kNeFile, kC5.span(), Match::Prefix, 17}}};
constexpr std::array<FieldSpec, 3> kNeFileEF{{{0, F::IndexNum, 5, 2}, {2, F::IndexText, 5, 21, 0, 0, 1},
                                              {48, F::Const, 5, 2, 0, 1}}};

// ---------------------------------------------------------------- NE user accounts
constexpr Cols<4> kC2344{{2, 3, 4, 4}};
constexpr std::array<GroupSpec, 1> kAccountQG{{{&kUserAccount, kC234.span(), Match::Prefix, 14}}};
constexpr std::array<GroupSpec, 1> kAccountEG{{{&kUserAccount, kC324.span(), Match::Prefix, 14}}};
constexpr std::array<GroupSpec, 1> kAccountAddG{{{&kUserAccount, kC2344.span(), Match::Prefix, 14}}};
constexpr std::array<GroupSpec, 1> kAccountDelG{{{&kUserAccount, kC4.span(), Match::Prefix, 14}}};
constexpr std::array<FieldSpec, 4> kAccountF{{{0, F::IndexText, 2, 17}, {17, F::Text, 2, 17}, {36, F::Int, 3}, {40, F::Int, 4}}};
constexpr std::array<FieldSpec, 2> kAccountDelF{{{0, F::IndexText, 4, 17}, {40, F::Int, 4}}};

// ---------------------------------------------------------------- redundancy, telnet
constexpr Cols<2> kObj21{{2, 1}};
constexpr Cols<1> kObj3{{3}};
constexpr Cols<1> kObj7{{7}};
constexpr Cols<2> kObj7Twice{{7, 7}};
constexpr std::array<GroupSpec, 1> kRedQG{{{&kRedundancy, kObj12.span()}}};
constexpr std::array<GroupSpec, 1> kRedEG{{{&kRedundancy, kObj21.span()}}};
constexpr std::array<FieldSpec, 2> kRedF{{{0, F::Truth, 1}, {4, F::Int, 2}}};
constexpr std::array<GroupSpec, 1> kSwitchOverG{{{&kRedundancy, kObj3.span()}}};
constexpr std::array<GroupSpec, 1> kTelnetOnceG{{{&kEntManagement, kObj7.span()}}};
constexpr std::array<GroupSpec, 1> kTelnetTwiceG{{{&kEntManagement, kObj7Twice.span()}}};
constexpr std::array<FieldSpec, 1> kTelnetF{{{0, F::Int, 7}}};

// ---------------------------------------------------------------- boards
constexpr Cols<12> kBoardQCols{{3, 4, 6, 7, 8, 10, 11, 12, 13, 15, 18, 19}};
constexpr std::array<GroupSpec, 1> kBoardQG{{{&kBoard, kBoardQCols.span()}}};
constexpr std::array<FieldSpec, 12> kBoardQF{{
    {0, F::IndexNum, 3}, {12, F::Text, 4, 21}, {33, F::Text, 3, 21}, {54, F::Text, 8, 41}, {116, F::Int, 6},
    {120, F::NotTwo, 7}, {124, F::Truth, 13}, {128, F::Truth, 11}, {132, F::Int, 12, 2}, {136, F::Truth, 15},
    {140, F::Int, 18}, {144, F::Int, 19}}};
int FillBoard(FormContext& c)
{
    uint32_t entity = 0;
    std::memcpy(&entity, c.record, 4);
    const uint32_t detected = c.env.host->DetectedType(c.ne.neId, entity);
    const uint32_t provisioned = c.env.host->ProvisionedType(c.ne.neId, entity);
    std::memcpy(c.record + 4, &detected, 4);
    std::memcpy(c.record + 8, &provisioned, 4);
    // Column 10 = 3: no board answers in the slot, so its identity stays empty.
    const Binding& state = c.list[c.groupStart[0] + 5];
    if (BindingInteger(state) == 3) {
        std::memset(c.record + 12, 0, 21 + 21 + 41);
        std::memset(c.record + 116, 0, 8);
    }
    for (size_t off : {33u, 54u})
        if (c.record[off] == 0xFF)
            c.record[off] = 0;
    return 0;
}
constexpr Cols<5> kBoardECols{{1, 11, 13, 15, 18}};
constexpr std::array<GroupSpec, 1> kBoardEG{{{&kBoard, kBoardECols.span()}}};
constexpr std::array<FieldSpec, 6> kBoardEF{{{0, F::IndexNum, 1}, {4, F::Int, 1}, {128, F::Truth, 11},
                                             {124, F::Truth, 13}, {136, F::Truth, 15}, {140, F::Int, 18}}};

// ---------------------------------------------------------------- alarm definitions
constexpr Cols<5> kC3to7{{3, 4, 5, 6, 7}};
constexpr Cols<3> kC567{{5, 6, 7}};
constexpr std::array<GroupSpec, 1> kAlarmDefQG{{{&kAlarmDef, kC3to7.span()}}};
constexpr std::array<FieldSpec, 7> kAlarmDefQF{{{0, F::IndexNum, 3}, {4, F::IndexNum, 3, 1, 0, 0, 1},
                                                {12, F::Text, 3, 17}, {29, F::Text, 4, 80}, {112, F::Int, 5},
                                                {116, F::IsTwo, 6}, {120, F::Uns, 7}}};
constexpr std::array<GroupSpec, 1> kAlarmDefEG{{{&kAlarmDef, kC567.span()}}};
constexpr std::array<FieldSpec, 5> kAlarmDefEF{{{0, F::IndexNum, 5}, {4, F::IndexNum, 5, 1, 0, 0, 1},
                                                {112, F::Int, 5}, {116, F::IsTwo, 6}, {120, F::Uns, 7}}};
int FillAlarmDef(FormContext& c)
{
    uint32_t model = 0;
    std::memcpy(&model, c.record, 4);
    const uint32_t vendor = c.env.host->ModelVendorType(model);
    std::memcpy(c.record + 8, &vendor, 4);
    return 0;
}

// ---------------------------------------------------------------- alarm log
constexpr Cols<6> kLogRangeCols{{2, 3, 4, 5, 6, 7}};
constexpr Cols<6> kLogLatestCols{{3, 2, 4, 5, 6, 7}};
constexpr std::array<GroupSpec, 1> kLogRangeG{{{&kAlarmLog, kLogRangeCols.span()}}};
constexpr std::array<GroupSpec, 1> kLogLatestG{{{&kAlarmLog, kLogLatestCols.span()}}};
constexpr std::array<FieldSpec, 7> kLogF{{{0, F::IndexNum, 2}, {4, F::Uns, 2}, {8, F::Int, 3}, {12, F::Int, 4},
                                          {16, F::AlarmBit, 5}, {20, F::Uns, 6}, {24, F::IsTwo, 7}}};
int FillLogCategory(FormContext& c)
{
    uint32_t entity = 0, bit = 0;
    std::memcpy(&entity, c.record + 4, 4);
    std::memcpy(&bit, c.record + 16, 4);
    const uint32_t category = AlarmCategory(*c.env.host, entity, bit);
    std::memcpy(c.record + 28, &category, 4);
    return 0;
}

// ---------------------------------------------------------------- alarm inputs and outputs
constexpr Cols<4> kC2to5{{2, 3, 4, 5}};
constexpr std::array<GroupSpec, 1> kInputQG{{{&kAlarmInput, kC2to5.span()}}};
constexpr std::array<GroupSpec, 1> kInputEG{{{&kAlarmInput, kC234.span()}}};
constexpr std::array<FieldSpec, 5> kInputF{{{0, F::IndexNum, 2}, {4, F::Text, 2, 33}, {40, F::Int, 3}, {44, F::Int, 4}, {48, F::Int, 5}}};
constexpr std::array<GroupSpec, 1> kOutputQG{{{&kAlarmOutput, kC2to5.span()}}};
constexpr std::array<GroupSpec, 1> kOutputEG{{{&kAlarmOutput, kC234.span()}}};
constexpr std::array<FieldSpec, 5> kOutputF{{{0, F::IndexNum, 2}, {4, F::Text, 2, 33}, {38, F::Uns, 3, 2}, {40, F::Int, 4}, {44, F::Int, 5}}};

// ---------------------------------------------------------------- hardware monitoring
constexpr std::array<GroupSpec, 1> kHwG{{{&kHwMonitor, kC3to7.span()}}};
constexpr std::array<FieldSpec, 8> kHwF{{{0, F::IndexNum, 3}, {4, F::IndexNum, 3, 4, 0, 0, 1}, {8, F::IndexNum, 3, 4, 0, 0, 2},
                                         {12, F::Text, 3, 256}, {268, F::Int, 4}, {272, F::Int, 5}, {276, F::Int, 6}, {280, F::Int, 7}}};
constexpr Cols<3> kObj122{{1, 2, 2}};
constexpr std::array<GroupSpec, 1> kHwThrQG{{{&kHwThreshold, kObj122.span()}}};
constexpr std::array<GroupSpec, 1> kHwThrEG{{{&kHwThreshold, kObj12.span()}}};
constexpr std::array<FieldSpec, 2> kHwThrF{{{0, F::Int, 1}, {4, F::Int, 2}}};

// ---------------------------------------------------------------- cascading
constexpr Cols<4> kObj2356{{2, 3, 5, 6}};
constexpr Cols<4> kObj3256{{3, 2, 5, 6}};
constexpr std::array<GroupSpec, 1> kCascadeQG{{{&kCascade, kObj2356.span()}}};
constexpr std::array<GroupSpec, 1> kCascadeEG{{{&kCascade, kObj3256.span()}}};
constexpr std::array<FieldSpec, 4> kCascadeF{{{0, F::Int, 2}, {4, F::Int, 3}, {8, F::Ip, 5}, {12, F::Ip, 6}}};
constexpr Cols<8> kRemoteWalkCols{{2, 3, 4, 5, 6, 7, 8, 8}};
constexpr Cols<6> kRemoteModCols{{2, 4, 5, 6, 8, 3}};
constexpr Cols<6> kRemoteAddCols{{4, 2, 5, 6, 8, 3}};
constexpr Cols<1> kC8{{8}};
constexpr std::array<GroupSpec, 1> kRemoteWalkG{{{&kRemoteNe, kRemoteWalkCols.span()}}};
constexpr std::array<GroupSpec, 1> kRemoteModG{{{&kRemoteNe, kRemoteModCols.span()}}};
constexpr std::array<GroupSpec, 1> kRemoteAddG{{{&kRemoteNe, kRemoteAddCols.span()}}};
constexpr std::array<GroupSpec, 1> kRemoteDelG{{{&kRemoteNe, kC8.span()}}};
constexpr std::array<FieldSpec, 8> kRemoteWalkF{{{0, F::IndexNum, 2}, {4, F::Ip, 2}, {8, F::Text, 3, 129}, {137, F::Text, 4, 21},
                                                 {158, F::Text, 5, 17}, {175, F::Text, 6, 17}, {192, F::Int, 7}, {196, F::Int, 8}}};
constexpr std::array<FieldSpec, 7> kRemoteEchoF{{{0, F::IndexNum, 2}, {4, F::Ip, 2}, {8, F::Text, 3, 129}, {137, F::Text, 4, 21},
                                                 {158, F::Text, 5, 17}, {175, F::Text, 6, 17}, {196, F::Int, 8}}};
constexpr std::array<FieldSpec, 2> kRemoteDelF{{{0, F::IndexNum, 8}, {196, F::Int, 8}}};

constexpr std::span<const FieldSpec> kNoFields{};

//                    code type size accum groups           fields             hook
constexpr FormSpec kForms[] = {
    {325, 1, 60,   false, S(kAlarmGetG),     kNoFields,          FillAlarm},
    {325, 5, 60,   true,  S(kAlarmPollG),    kNoFields,          FillAlarm},
    {330, 3, 60,   false, S(kTrapA),         kNoFields,          FillAlarm},
    {330, 3, 60,   false, S(kTrapB),         kNoFields,          FillAlarm},
    {330, 3, 60,   false, S(kTrapC),         kNoFields,          FillAlarm},
    {330, 3, 60,   false, S(kTrapD),         kNoFields,          FillAlarm},
    {6,   2, 1,    false, S(kKeepAliveG),    kNoFields},
    {30,  1, 124,  false, S(kIdentityG),     kNoFields,          FillIdentity},
    {303, 1, 1320, false, S(kMib2QueryG),    S(kMib2QueryF)},
    {303, 2, 1320, false, S(kMib2EchoG),     S(kMib2EchoF)},
    {341, 2, 4,    false, S(kBoardCmdG),     S(kBoardCmdF)},
    {342, 2, 4,    false, S(kPortResetG),    S(kPortResetF)},
    {343, 2, 1,    false, S(kWriteFlashG),   kNoFields},
    {340, 2, 1,    false, S(kRebootG),       kNoFields},
    {344, 2, 16,   false, S(kOamG),          S(kOamF),           FillOam},
    {300, 1, 12,   false, S(kClockQueryG),   S(kClockQueryF)},
    {300, 1, 12,   false, S(kClockEchoG),    S(kClockEchoF)},
    {304, 1, 36,   true,  S(kManagerQG),     S(kManagerQF)},
    {305, 2, 36,   false, S(kManagerSetG),   S(kManagerSetF)},
    {306, 2, 36,   false, S(kManagerDelG),   S(kManagerDelF)},
    {307, 1, 32,   true,  S(kCommunityQG),   S(kCommunityF),     fam::EchoOfModify},
    {307, 2, 32,   false, S(kCommunityEchoG), S(kCommunityF)},
    {308, 2, 32,   false, S(kCommunityAddG), S(kCommunityF)},
    {309, 2, 32,   false, S(kCommunityDelG), S(kCommunityDelF)},
    {320, 1, 4,    false, S(kSecSwitchQG),   S(kTruthObj1)},
    {320, 2, 4,    false, S(kSecSwitchEG),   S(kTruthObj1)},
    {319, 1, 16,   true,  S(kSecHostQG),     S(kSecHostF)},
    {319, 2, 16,   false, S(kSecHostEG),     S(kSecHostF)},
    {311, 1, 12,   false, S(kDnsQG),         S(kDnsF)},
    {311, 1, 12,   false, S(kDnsEG),         S(kDnsF)},
    {312, 1, 212,  false, S(kTimeSrvQG),     S(kTimeSrvF)},
    {312, 2, 212,  false, S(kTimeSrvEG),     S(kTimeSrvF)},
    {313, 2, 4,    false, S(kTimeProtoG),    S(kIntObj1)},
    {321, 1, 4,    false, S(kFilterQG),      S(kFilterF)},
    {321, 2, 4,    false, S(kFilterEG),      S(kFilterF)},
    {322, 1, 12,   true,  S(kBurnQG),        S(kBurnQF)},
    {322, 2, 4,    false, S(kBurnEG),        S(kBurnEF)},
    {310, 1, 8,    false, S(kBootBothG),     S(kBootBothF)},
    {310, 1, 8,    false, S(kBootOneG),      S(kBootOneF)},
    {360, 1, 4,    false, S(kFsOnceG),       S(kIntObj1)},
    {360, 1, 4,    false, S(kFsTwiceG),      S(kIntObj1)},
    {361, 1, 52,   true,  S(kNeFileQG),      S(kNeFileQF)},
    {361, 2, 52,   false, S(kNeFileEG),      S(kNeFileEF)},
    {316, 1, 44,   true,  S(kAccountQG),     S(kAccountF)},
    {316, 2, 44,   false, S(kAccountEG),     S(kAccountF)},
    {317, 2, 44,   false, S(kAccountAddG),   S(kAccountF)},
    {318, 2, 44,   false, S(kAccountDelG),   S(kAccountDelF)},
    {314, 1, 8,    false, S(kRedQG),         S(kRedF)},
    {314, 2, 8,    false, S(kRedEG),         S(kRedF)},
    {315, 2, 1,    false, S(kSwitchOverG),   kNoFields},
    {323, 1, 148,  true,  S(kBoardQG),       S(kBoardQF),        FillBoard},
    {323, 2, 148,  false, S(kBoardEG),       S(kBoardEF)},
    {324, 1, 4,    false, S(kTelnetOnceG),   S(kTelnetF)},
    {324, 1, 4,    false, S(kTelnetTwiceG),  S(kTelnetF)},
    {327, 1, 124,  true,  S(kAlarmDefQG),    S(kAlarmDefQF),     FillAlarmDef},
    {327, 2, 124,  false, S(kAlarmDefEG),    S(kAlarmDefEF),     FillAlarmDef},
    {332, 2, 60,   true,  S(kAlarmSyncG),    kNoFields,          FillAlarm},
    {328, 1, 32,   true,  S(kLogRangeG),     S(kLogF),           FillLogCategory},
    {329, 1, 32,   true,  S(kLogLatestG),    S(kLogF),           FillLogCategory},
    {336, 1, 52,   true,  S(kInputQG),       S(kInputF)},
    {336, 2, 52,   true,  S(kInputEG),       S(kInputF)},
    {339, 1, 48,   true,  S(kOutputQG),      S(kOutputF)},
    {339, 2, 48,   true,  S(kOutputEG),      S(kOutputF)},
    {337, 1, 284,  true,  S(kHwG),           S(kHwF)},
    {338, 1, 8,    false, S(kHwThrQG),       S(kHwThrF)},
    {338, 2, 8,    false, S(kHwThrEG),       S(kHwThrF)},
    {161, 1, 16,   false, S(kCascadeQG),     S(kCascadeF)},
    {161, 2, 16,   false, S(kCascadeEG),     S(kCascadeF)},
    {162, 1, 200,  true,  S(kRemoteWalkG),   S(kRemoteWalkF)},
    {162, 1, 200,  false, S(kRemoteModG),    S(kRemoteEchoF)},
    {163, 1, 200,  false, S(kRemoteAddG),    S(kRemoteEchoF)},
    {164, 2, 200,  false, S(kRemoteDelG),    S(kRemoteDelF)},
};

static_assert(sizeof(NeSnmpCommunityRecord) == 32 && sizeof(NeUserAccountRecord) == 44);
static_assert(sizeof(NeSnmpManagerRecord) == 36 && sizeof(BoardRecord) == 148);
static_assert(sizeof(NeMib2SystemRecord) == 1320 && sizeof(NeTimeRecord) == 12);
static_assert(sizeof(AlarmDefinitionRecord) == 124 && sizeof(HardwareMonitorRecord) == 284);
static_assert(sizeof(AtmOamLoopbackRecord) == 16 && sizeof(DigitalInputRecord) == 52);

} // namespace

std::span<const FormSpec> ReplyForms()
{
    // The xDSL, bridging and trunk families follow the forms above.
    static const std::vector<FormSpec> all = [] {
        std::vector<FormSpec> v(std::begin(kForms), std::end(kForms));
        const auto& more = fam::FamilyReplyForms();
        v.insert(v.end(), more.begin(), more.end());
        return v;
    }();
    return all;
}

} // namespace ovram::snmp::drv
