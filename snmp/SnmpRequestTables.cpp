// Request rows of the NE system, access, alarm and board tables.
#include "core/EntityAlarmRecord.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "snmp/SnmpRequestRows.h"

namespace ovram::snmp::drv {
namespace {

using V = Vk;
using W = Walk;
using namespace tpl;

// ---- NE system and management
constexpr std::array<Bind, 1> kKeepAlive{{{&kSystem, 3}}};
// Reads one column of the system group and carries no value. The row has no index either, so the
// binding alone names the object asked for.
constexpr std::array<Bind, 1> kIdentity{{{&kSystem, 2}}};
// Columns 2, 3, 5 and 6 are asked in ascending order. The set below names the same four columns
// but starts with 3, so the order is what separates the two lists.
constexpr std::array<Bind, 4> kCascadeGet{{{&kCascade, 2}, {&kCascade, 3}, {&kCascade, 5}, {&kCascade, 6}}};
using Cascade = CascadedManagementRecord;
// The role (column 3) goes ahead of the admin state (column 2), unlike the get. RunSendStep notes
// that an answer is recognised by its form, and an agent's answer repeats the names in the order
// sent, so sorting these columns would make this list look like the get.
constexpr std::array<Bind, 4> kCascadeSet{{{&kCascade, 3, V::U32, OVRAM_AT(Cascade, role)},
                                           {&kCascade, 2, V::U32, OVRAM_AT(Cascade, adminState)},
                                           {&kCascade, 5, V::Ip, OVRAM_AT(Cascade, rootAddress)},
                                           {&kCascade, 6, V::Ip, OVRAM_AT(Cascade, subnetMask)}}};
using Remote = RemoteNeRecord;
// The index is read from the record as a full 32-bit id. The modify, add and delete rows share
// this part, so all of them need a record that starts from the same RemoteNeRecord layout.
constexpr IxPart kIxRemote[] = {{Ix::U32, OVRAM_AT(Remote, id)}};
// Column 8 is asked twice on purpose of length: the list has eight bindings for seven distinct
// columns. The repeat does no harm to a walk, because AdvancesPastRequest compares each answered
// name only with the name asked at the same position.
constexpr uint32_t kRemoteCols[] = {2, 3, 4, 5, 6, 7, 8, 8};
constexpr auto kRemoteNeWalk = Get(kRemoteNe, kRemoteCols);
// Column 7 is walked but not written, and the note (column 3) comes last. The text bindings take
// the whole field, while the address and the admin state must each be exactly four bytes wide.
constexpr std::array<Bind, 6> kRemoteNeModify{{{&kRemoteNe, 2, V::Ip, OVRAM_AT(Remote, address)},
                                               {&kRemoteNe, 4, V::Text, OVRAM_AT(Remote, community)},
                                               {&kRemoteNe, 5, V::Text, OVRAM_AT(Remote, userName)},
                                               {&kRemoteNe, 6, V::Text, OVRAM_AT(Remote, password)},
                                               {&kRemoteNe, 8, V::U32, OVRAM_AT(Remote, adminState)},
                                               {&kRemoteNe, 3, V::Text, OVRAM_AT(Remote, note)}}};
// The modify order 2, 4, 5, 6, 8, 3 becomes 4, 2, 5, 6, 8, 3 here. SwapFirstTwo works on its own
// copy, so the modify list stays as it is, but moving or inserting a binding at its front changes
// the add as well.
constexpr auto kRemoteNeAdd = SwapFirstTwo(kRemoteNeModify);
// Writes the constant 6 to column 8, the same column that a modify fills from adminState. The
// record supplies nothing but the index, so its other fields do not matter for a delete.
constexpr std::array<Bind, 1> kRemoteNeDelete{{SetConst(kRemoteNe, 8, 6)}};
// Reads the two clock columns plus column 3 of the system group, so one request spans two
// templates and its answer has three bindings against the two of the set.
constexpr std::array<Bind, 3> kClockGet{{{&kClock, 1}, {&kClock, 2}, {&kSystem, 3}}};
// The time zone is listed before the date and time, the reverse of the get. The zone is a signed
// 16-bit read, which keeps negative offsets, while the date and time must come from a four-byte
// field.
constexpr std::array<Bind, 2> kClockSet{{{&kClock, 2, V::I16, OVRAM_AT(NeTimeRecord, timeZone)},
                                         {&kClock, 1, V::DateTime, OVRAM_AT(NeTimeRecord, dateTime)}}};
constexpr std::array<Bind, 2> kMacAgingGet{{{&kEntSystem, 13}, {&kBridgeTp, 2}}};
// One set covers two templates: the aging time in the bridge group and the on/off switch in the
// system entity group. The get asks for the same two columns the other way round.
constexpr std::array<Bind, 2> kMacAgingSet{{{&kBridgeTp, 2, V::U32, OVRAM_AT(MacAgingRecord, agingTime)},
                                            {&kEntSystem, 13, V::OneTwo, OVRAM_AT(MacAgingRecord, enabled)}}};
constexpr std::array<Bind, 15> kMib2Get{{{&kSystem, 1}, {&kSystem, 2}, {&kSystem, 3}, {&kSystem, 4},
                                         {&kSystem, 5}, {&kSystem, 6}, {&kSystem, 7}, {&kInbandIf, 1},
                                         {&kInbandIf, 2}, {&kInbandIf, 3}, {&kInbandIf, 4}, {&kOutbandIf, 1},
                                         {&kOutbandIf, 2}, {&kOutbandIf, 3}, {&kEntManagement, 1}}};
using Mib2 = NeMib2SystemRecord;
// Writes nine of the fifteen columns that the get asks for. Columns 1, 2, 3 and 7 of the system
// group and column 3 of both interface groups are only read. The management VLAN is a two-byte
// read, the addresses and masks four bytes each.
constexpr std::array<Bind, 9> kMib2Set{{{&kSystem, 4, V::Text, OVRAM_AT(Mib2, contact)},
                                        {&kSystem, 5, V::Text, OVRAM_AT(Mib2, name)},
                                        {&kSystem, 6, V::Text, OVRAM_AT(Mib2, location)},
                                        {&kInbandIf, 1, V::Ip, OVRAM_AT(Mib2, inBandAddress)},
                                        {&kInbandIf, 2, V::Ip, OVRAM_AT(Mib2, inBandMask)},
                                        {&kInbandIf, 4, V::Ip, OVRAM_AT(Mib2, gateway)},
                                        {&kOutbandIf, 1, V::Ip, OVRAM_AT(Mib2, outBandAddress)},
                                        {&kOutbandIf, 2, V::Ip, OVRAM_AT(Mib2, outBandMask)},
                                        {&kEntManagement, 1, V::U16, OVRAM_AT(Mib2, managementVlan)}}};
using Manager = NeSnmpManagerRecord;
constexpr IxPart kIxManager[] = {{Ix::Ipv4, OVRAM_AT(Manager, address)}};
constexpr std::array<Bind, 3> kManagerWalk{{{&kTrapManager, 2}, {&kTrapManager, 3}, {&kTrapManager, 4}}};
// The community text comes from the record, but column 4 is always the constant 1. Column 3 is
// walked and not written.
constexpr std::array<Bind, 2> kManagerSet{{{&kTrapManager, 2, V::Text, OVRAM_AT(Manager, community)},
                                           SetConst(kTrapManager, 4, 1)}};
// Same column 4 as in the set, with 6 in place of 1. The manager's address, used as the index, is
// all that is read from the record.
constexpr std::array<Bind, 1> kManagerDelete{{SetConst(kTrapManager, 4, 6)}};
using Community = NeSnmpCommunityRecord;
constexpr IxPart kIxCommunity[] = {{Ix::Name, OVRAM_AT(Community, community)}};
constexpr std::array<Bind, 2> kCommunityWalk{{{&kCommunity, 2}, {&kCommunity, 3}}};
// The access value keeps the record's encoding (2 read-write, else read-only)
// both ways, so an entry written back unchanged keeps its rights.
constexpr std::array<Bind, 2> kCommunityModify{{{&kCommunity, 2, V::TwoWhenTwo, OVRAM_AT(Community, permission)},
                                                SetConst(kCommunity, 3, 1)}};
// The last binding is repeated to give three bindings, columns 2, 3, 3, where the modify has two,
// columns 2, 3. That repeat is the only difference between the two lists, so dropping it as
// redundant would make an add and a modify identical.
constexpr std::array<Bind, 3> kCommunityAdd{{{&kCommunity, 2, V::TwoWhenTwo, OVRAM_AT(Community, permission)},
                                             SetConst(kCommunity, 3, 1), SetConst(kCommunity, 3, 1)}};
constexpr std::array<Bind, 1> kCommunityDelete{{SetConst(kCommunity, 3, 6)}};
constexpr std::array<Bind, 2> kBootGet{{{&kBootPartition, 1}, {&kBootPartition, 2}}};
constexpr std::array<Bind, 1> kBootSet{{{&kBootPartition, 1, V::U32, OVRAM_AT(BootDeviceRecord, bootPartition)}}};
constexpr std::array<Bind, 3> kDnsGet{{{&kDns, 1}, {&kDns, 2}, {&kDns, 3}}};
// Column 2, the second server, leads, and column 1 follows. Each field is matched to its column by
// the binding and not by its position, so first still goes to column 1.
constexpr std::array<Bind, 3> kDnsSet{{{&kDns, 2, V::Ip, OVRAM_AT(DnsServerRecord, second)},
                                       {&kDns, 1, V::Ip, OVRAM_AT(DnsServerRecord, first)},
                                       {&kDns, 3, V::Ip, OVRAM_AT(DnsServerRecord, third)}}};
constexpr uint32_t kTimeServerCols[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr auto kTimeServerGet = Get(kTimeServer, kTimeServerCols);
using TimeServer = TimeServerRecord;
// Writes columns 1 to 5 of the eight that are read. The three names are separate elements of one
// array field, and each text read is bounded by its own element, not by the whole array.
constexpr std::array<Bind, 5> kTimeServerSet{{{&kTimeServer, 1, V::U32, OVRAM_AT(TimeServer, protocol)},
                                              {&kTimeServer, 2, V::Gauge, OVRAM_AT(TimeServer, updatePeriod)},
                                              {&kTimeServer, 3, V::Text, OVRAM_AT_ITEM(TimeServer, serverName, 0)},
                                              {&kTimeServer, 4, V::Text, OVRAM_AT_ITEM(TimeServer, serverName, 1)},
                                              {&kTimeServer, 5, V::Text, OVRAM_AT_ITEM(TimeServer, serverName, 2)}}};
// Several single-value requests share this field, each reading it in its own way: plain, OneTwo or
// TwoOne. All of these kinds need a four-byte source, so changing the width of the record's value
// would stop the build at the check below.
constexpr FieldAt kSetting = OVRAM_AT(NeSettingRecord, value);
// Sets just column 1, which is also the first column of the full time server set. The other time
// server columns are not sent, so this needs no values for them.
constexpr std::array<Bind, 1> kTimeProtocolSet{{{&kTimeServer, 1, V::U32, kSetting}}};
constexpr std::array<Bind, 2> kRedundancyGet{{{&kRedundancy, 1}, {&kRedundancy, 2}}};
// The period goes first and the switch second, again the reverse of the get. Both are four-byte
// reads.
constexpr std::array<Bind, 2> kRedundancySet{{{&kRedundancy, 2, V::U32, OVRAM_AT(RedundancyRecord, period)},
                                              {&kRedundancy, 1, V::OneTwo, OVRAM_AT(RedundancyRecord, enabled)}}};
// Column 3 is a trigger here: it is written with a constant and is not part of the get. No record
// field is read.
constexpr std::array<Bind, 1> kSwitchOver{{SetConst(kRedundancy, 3, 1)}};
using Account = NeUserAccountRecord;
constexpr IxPart kIxAccount[] = {{Ix::Name, OVRAM_AT(Account, userName)}};
constexpr std::array<Bind, 3> kAccountWalk{{{&kUserAccount, 2}, {&kUserAccount, 3}, {&kUserAccount, 4}}};
// Level, password, constant: columns 3, 2, 4. The level uses the same kind as a community's access
// value, so a 2 in the record is sent as 2.
constexpr std::array<Bind, 3> kAccountModify{{{&kUserAccount, 3, V::TwoWhenTwo, OVRAM_AT(Account, level)},
                                              {&kUserAccount, 2, V::Text, OVRAM_AT(Account, password)},
                                              SetConst(kUserAccount, 4, 1)}};
// Columns 2, 3, 4, 4 against 3, 2, 4 for the modify. Both the order and the repeated constant set
// the add apart, so keep both when a column is added.
constexpr std::array<Bind, 4> kAccountAdd{{{&kUserAccount, 2, V::Text, OVRAM_AT(Account, password)},
                                           {&kUserAccount, 3, V::TwoWhenTwo, OVRAM_AT(Account, level)},
                                           SetConst(kUserAccount, 4, 1), SetConst(kUserAccount, 4, 1)}};
constexpr std::array<Bind, 1> kAccountDelete{{SetConst(kUserAccount, 4, 6)}};
using SecuredHost = SecuredHostRecord;
constexpr IxPart kIxSecuredHost[] = {{Ix::U8, OVRAM_AT(SecuredHost, index)}};
constexpr std::array<Bind, 3> kSecuredHostWalk{{{&kSecuredHost, 2}, {&kSecuredHost, 3}, {&kSecuredHost, 4}}};
// The end of the address range (column 3) is sent before its start (column 2). The services value
// takes a single octet, the first one of its field, so bits kept beyond that octet are not sent.
constexpr std::array<Bind, 3> kSecuredHostSet{{{&kSecuredHost, 3, V::Ip, OVRAM_AT(SecuredHost, to)},
                                               {&kSecuredHost, 2, V::Ip, OVRAM_AT(SecuredHost, from)},
                                               {&kSecuredHost, 4, V::OneOctet, OVRAM_AT(SecuredHost, services)}}};
// The one column is asked twice, which gives the get two bindings and the set one. The packet
// filter, telnet and file system format requests below follow the same pattern.
constexpr std::array<Bind, 2> kSecuredSwitchGet{{{&kSecuredHostSwitch, 1}, {&kSecuredHostSwitch, 1}}};
constexpr std::array<Bind, 1> kSecuredSwitchSet{{{&kSecuredHostSwitch, 1, V::OneTwo, kSetting}}};
constexpr std::array<Bind, 2> kPacketFilterGet{{{&kPacketFilter, 1}, {&kPacketFilter, 1}}};
// 2/1 as the table gives it: the record's 1 (filter on) is sent as 2.
constexpr std::array<Bind, 1> kPacketFilterSet{{{&kPacketFilter, 1, V::TwoOne, kSetting}}};
constexpr std::array<Bind, 2> kTelnetGet{{{&kEntManagement, 7}, {&kEntManagement, 7}}};
constexpr std::array<Bind, 1> kTelnetSet{{{&kEntManagement, 7, V::U32, kSetting}}};
// The row has no index and reads no field, so the request is the same whatever the record holds.
constexpr std::array<Bind, 1> kReboot{{SetConst(kEntSystem, 14, 1)}};
constexpr std::array<Bind, 1> kWriteFlash{{SetConst(kEntSystem, 10, 1)}};
constexpr std::array<Bind, 1> kConnCheck{{{&kSystem, 3}}};
// Uses the same column 10 as the flash write and differs only in the value, 2 against 1. The names
// in the two answers are therefore the same, which is why RunSendStep puts the request's own table
// code back into the reply.
constexpr std::array<Bind, 1> kEraseConfig{{SetConst(kEntSystem, 10, 2)}};
constexpr std::array<Bind, 2> kFsFormatGet{{{&kFileSystem, 1}, {&kFileSystem, 1}}};
constexpr std::array<Bind, 1> kFsFormatSet{{{&kFileSystem, 1, V::U32, kSetting}}};
// The device number comes before the file name, and the order of the parts is the order of the
// index. The name makes the index variable in length; a name field must be at least two bytes
// wide.
constexpr IxPart kIxNeFile[] = {{Ix::U16, OVRAM_AT(NeFileRecord, device)}, {Ix::Name, OVRAM_AT(NeFileRecord, name)}};
constexpr std::array<Bind, 3> kNeFileWalk{{{&kNeFile, 3}, {&kNeFile, 4}, {&kNeFile, 5}}};
constexpr std::array<Bind, 1> kNeFileSet{{{&kNeFile, 5, V::U16, OVRAM_AT(NeFileRecord, operation)}}};

// ---- alarms, boards and hardware
constexpr IxPart kIxBurnState[] = {{Ix::U32, OVRAM_AT(ShdslFirmwareStateRecord, entityIndex)}};
// The walk and the set work on different records, so each takes the offset of entityIndex from its
// own. The width check cannot tell the two apart if they are exchanged, since both are 32-bit
// reads.
constexpr IxPart kIxBurn[] = {{Ix::U32, OVRAM_AT(ShdslBurnRecord, entityIndex)}};
constexpr std::array<Bind, 2> kBurnWalk{{{&kBoard, 2}, {&kBoard, 17}}};
// The constant is 0, the same number that a get binding carries as its unused value. The Const
// kind is what makes this a value to send, so it cannot be left to a default.
constexpr std::array<Bind, 1> kBurnSet{{SetConst(kBoard, 16, 0)}};
using Board = BoardRecord;
constexpr IxPart kIxBoard[] = {{Ix::U32, OVRAM_AT(Board, entityIndex)}};
// The gaps matter: column 9 is the reset trigger, 16 starts a burn, and 2 and 17 belong to the
// burn walk. Those requests use the same board template, so a plain range over the columns would
// mix them in.
constexpr uint32_t kBoardCols[] = {3, 4, 6, 7, 8, 10, 11, 12, 13, 15, 18, 19};
constexpr auto kBoardWalk = Get(kBoard, kBoardCols);
// Column 1, the planned type, is written but not part of the walk above. The other four columns,
// 11, 13, 15 and 18, are in both.
constexpr std::array<Bind, 5> kBoardSet{{{&kBoard, 1, V::U32, OVRAM_AT(Board, plannedType)},
                                         {&kBoard, 11, V::OneTwo, OVRAM_AT(Board, vlanTagPassThrough)},
                                         {&kBoard, 13, V::OneTwo, OVRAM_AT(Board, aal5Encapsulation)},
                                         {&kBoard, 15, V::OneTwo, OVRAM_AT(Board, serviceTypeControl)},
                                         {&kBoard, 18, V::U32, OVRAM_AT(Board, taggedMode)}}};
constexpr IxPart kIxEntity[] = {{Ix::U32, OVRAM_AT(EntityIndexRecord, entityIndex)}};
// Reads the same field as the index above, but as a port rather than a plain number. The port
// reset needs this form and the board reset the plain one, and the width check accepts either.
constexpr IxPart kIxPort[] = {{Ix::Port, OVRAM_AT(EntityIndexRecord, entityIndex)}};
constexpr std::array<Bind, 1> kBoardReset{{SetConst(kBoard, 9, 1)}};
constexpr std::array<Bind, 1> kPortResetSet{{SetConst(kPortReset, 1, 4)}};
// The three alarm-table requests differ only in PDU type and column order;
// the reply forms tell them apart by that order.
constexpr IxPart kIxAlarm[] = {{Ix::U32, OVRAM_AT(EntityAlarmRecord, entityIndex)}};
// The first two columns are enough to tell the three lists apart: 2, 3 for the get, 3, 2 for the
// poll and 2, 4 for the sync. Columns 5 and 6 close each of them.
constexpr uint32_t kAlarmGetCols[] = {2, 3, 4, 5, 6};
constexpr uint32_t kAlarmPollCols[] = {3, 2, 4, 5, 6};
constexpr uint32_t kAlarmSyncCols[] = {2, 4, 3, 5, 6};
constexpr auto kAlarmGet = Get(kAlarm, kAlarmGetCols);
constexpr auto kAlarmPoll = Get(kAlarm, kAlarmPollCols);
constexpr auto kAlarmSync = Get(kAlarm, kAlarmSyncCols);
using AlarmDef = AlarmDefinitionRecord;
// Two parts, a 32-bit entity model and then a one-byte alarm number. Widening alarmNumber in the
// record means changing the kind here as well.
constexpr IxPart kIxAlarmDef[] = {{Ix::U32, OVRAM_AT(AlarmDef, entityModel)}, {Ix::U8, OVRAM_AT(AlarmDef,
    alarmNumber)}};
constexpr auto kAlarmDefWalk = Range<3, 7>(kAlarmDef);
// Writes the last three of the five walked columns. Any non-zero reporting value is sent as 2, so
// the record may hold a plain flag.
constexpr std::array<Bind, 3> kAlarmDefSet{{{&kAlarmDef, 5, V::U32, OVRAM_AT(AlarmDef, severity)},
                                            {&kAlarmDef, 6, V::TwoWhenNonZero, OVRAM_AT(AlarmDef, reporting)},
                                            {&kAlarmDef, 7, V::Gauge, OVRAM_AT(AlarmDef, suppressedBy)}}};
constexpr IxPart kIxLog[] = {{Ix::U32, OVRAM_AT(NeAlarmLogRecord, sequence)}};
// The same six columns as the range read, with 3 and 2 exchanged. Range<2, 7> yields 7 - 2 + 1 = 6
// bindings, so the two lists differ in order and not in length.
constexpr uint32_t kLogLatestCols[] = {3, 2, 4, 5, 6, 7};
constexpr auto kLogRange = Range<2, 7>(kAlarmLog);
constexpr auto kLogLatest = Get(kAlarmLog, kLogLatestCols);
using Input = DigitalInputRecord;
constexpr IxPart kIxInput[] = {{Ix::U32, OVRAM_AT(Input, inputNumber)}};
constexpr auto kInputWalk = Range<2, 5>(kAlarmInput);
constexpr std::array<Bind, 3> kInputSet{{{&kAlarmInput, 2, V::Text, OVRAM_AT(Input, name)},
                                         {&kAlarmInput, 3, V::U32, OVRAM_AT(Input, state)},
                                         {&kAlarmInput, 4, V::U32, OVRAM_AT(Input, adminState)}}};
using Output = NeAlarmOutputRecord;
constexpr IxPart kIxOutput[] = {{Ix::U32, OVRAM_AT(Output, outputNumber)}};
constexpr auto kOutputWalk = Range<2, 5>(kAlarmOutput);
// The severity mask is a 16-bit read, unlike the input's state in the same column position, which
// is 32 bits. Column 5 is walked but not written.
constexpr std::array<Bind, 3> kOutputSet{{{&kAlarmOutput, 2, V::Text, OVRAM_AT(Output, name)},
                                          {&kAlarmOutput, 3, V::U16, OVRAM_AT(Output, severityMask)},
                                          {&kAlarmOutput, 4, V::U32, OVRAM_AT(Output, adminState)}}};
using Hw = HardwareMonitorRecord;
// Three 32-bit parts form the index. The first one is also the entity of the walk, see kHwEntity.
constexpr IxPart kIxHw[] = {{Ix::U32, OVRAM_AT(Hw, index0)}, {Ix::U32, OVRAM_AT(Hw, index1)},
                            {Ix::U32, OVRAM_AT(Hw, index2)}};
constexpr auto kHwWalk = Range<3, 7>(kHwMonitor);
// Column 2 is repeated, so the get has three bindings where the set has two. Without the repeat
// both would list columns 1, 2.
constexpr std::array<Bind, 3> kHwThresholdGet{{{&kHwThreshold, 1}, {&kHwThreshold, 2}, {&kHwThreshold, 2}}};
constexpr std::array<Bind, 2> kHwThresholdSet{{{&kHwThreshold, 1, V::U32, OVRAM_AT(TemperatureThresholdRecord, high)},
                                               {&kHwThreshold, 2, V::U32, OVRAM_AT(TemperatureThresholdRecord, low)}}};

constexpr std::span<const IxPart> kNone{};
constexpr FieldAt kNoEntity{};
// The hardware monitor is walked by entity rows, and that kind of walk must name a four-byte
// entity. An empty field such as kNoEntity has size 0 and would fail the check there.
constexpr FieldAt kHwEntity = OVRAM_AT(Hw, index0);

// The values are positional, so a new member of RequestSpec has to be added in step with them.
// Each pair of table code and type occurs once; keep it so. The trim flag is set on exactly the
// rows whose index holds a name. The pdu column is 0 except for the alarm sync and the SNMP check,
// which are typed as modify but name a read PDU. The alarm sync has a further effect: RunSendStep
// applies its collected reply as a notification when the walk ends.
constexpr RequestSpec kRequests[] = {
    // code type pdu walk more0 trim minus1 entity index binds
    {kTablePing, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kKeepAlive)},
    {kTableNes, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kIdentity)},
    {kTableCascade, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kCascadeGet)},
    {kTableCascade, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kCascadeSet)},
    {kTableRemoteNes, kEmsQuery, 0, W::Walk, true, false, false, kNoEntity, kIxRemote, S(kRemoteNeWalk)},
    {kTableRemoteNes, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxRemote, S(kRemoteNeModify)},
    {kTableRemoteNeAdd, kEmsQuery, 0, W::Walk, true, false, false, kNoEntity, kIxRemote, S(kRemoteNeWalk)},
    {kTableRemoteNeAdd, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxRemote, S(kRemoteNeAdd)},
    {kTableRemoteNeDelete, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxRemote, S(kRemoteNeDelete)},
    {kTableNeClock, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kClockGet)},
    {kTableNeClock, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kClockSet)},
    {kTableMacAging, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kMacAgingGet)},
    {kTableMacAging, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kMacAgingSet)},
    {kTableMib2System, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kMib2Get)},
    {kTableMib2System, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kMib2Set)},
    {kTableTrapManagers, kEmsQuery, 0, W::Walk, true, false, false, kNoEntity, kIxManager, S(kManagerWalk)},
    {kTableTrapManagerSet, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxManager, S(kManagerSet)},
    {kTableTrapManagerDelete, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxManager, S(kManagerDelete)},
    {kTableCommunities, kEmsQuery, 0, W::Walk, true, true, false, kNoEntity, kIxCommunity, S(kCommunityWalk)},
    {kTableCommunities, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxCommunity, S(kCommunityModify)},
    {kTableCommunityAdd, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxCommunity, S(kCommunityAdd)},
    {kTableCommunityDelete, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxCommunity, S(kCommunityDelete)},
    {kTableBootDevice, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kBootGet)},
    {kTableBootDevice, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kBootSet)},
    {kTableDnsServers, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kDnsGet)},
    {kTableDnsServers, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kDnsSet)},
    {kTableTimeServers, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kTimeServerGet)},
    {kTableTimeServers, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kTimeServerSet)},
    {kTableTimeProtocol, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kTimeProtocolSet)},
    {kTableRedundancy, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kRedundancyGet)},
    {kTableRedundancy, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kRedundancySet)},
    {kTableRedundancySwitchOver, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kSwitchOver)},
    {kTableNeAccounts, kEmsQuery, 0, W::Walk, true, true, false, kNoEntity, kIxAccount, S(kAccountWalk)},
    {kTableNeAccounts, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxAccount, S(kAccountModify)},
    {kTableNeAccountAdd, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxAccount, S(kAccountAdd)},
    {kTableNeAccountDelete, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxAccount, S(kAccountDelete)},
    {kTableSecuredHosts, kEmsQuery, 0, W::Walk, true, false, false, kNoEntity, kIxSecuredHost, S(kSecuredHostWalk)},
    {kTableSecuredHosts, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxSecuredHost, S(kSecuredHostSet)},
    {kTableSecuredHostSwitch, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kSecuredSwitchGet)},
    {kTableSecuredHostSwitch, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kSecuredSwitchSet)},
    {kTablePacketFilter, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kPacketFilterGet)},
    {kTablePacketFilter, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kPacketFilterSet)},
    {kTableFirmwareBurn, kEmsQuery, 0, W::Walk, false, false, false, kNoEntity, kIxBurnState, S(kBurnWalk)},
    {kTableFirmwareBurn, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxBurn, S(kBurnSet)},
    {kTableBoards, kEmsQuery, 0, W::Walk, false, false, false, kNoEntity, kIxBoard, S(kBoardWalk)},
    {kTableBoards, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxBoard, S(kBoardSet)},
    {kTableTelnetTimeout, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kTelnetGet)},
    {kTableTelnetTimeout, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kTelnetSet)},
    {kTableCurrentAlarms, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxAlarm, S(kAlarmGet)},
    {kTableCurrentAlarms, kEmsGetNext, 0, W::None, false, false, false, kNoEntity, kIxAlarm, S(kAlarmPoll)},
    {kTableAlarmDefinitions, kEmsQuery, 0, W::Walk, false, false, false, kNoEntity, kIxAlarmDef, S(kAlarmDefWalk)},
    {kTableAlarmDefinitions, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxAlarmDef, S(kAlarmDefSet)},
    {kTableAlarmLog, kEmsQuery, 0, W::Range, false, false, false, kNoEntity, kIxLog, S(kLogRange)},
    {kTableAlarmLogLatest, kEmsQuery, 0, W::Count, false, false, false, kNoEntity, kIxLog, S(kLogLatest)},
    {kTableAlarmSync, kEmsModify, kPduGetNext, W::Walk, false, false, false, kNoEntity, kIxAlarm, S(kAlarmSync)},
    {kTableAlarmInputs, kEmsQuery, 0, W::Walk, false, false, false, kNoEntity, kIxInput, S(kInputWalk)},
    {kTableAlarmInputs, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxInput, S(kInputSet)},
    {kTableHardwareMonitor, kEmsQuery, 0, W::EntityRows, false, false, false, kHwEntity, kIxHw, S(kHwWalk)},
    {kTableHardwareThresholds, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kHwThresholdGet)},
    {kTableHardwareThresholds, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kHwThresholdSet)},
    {kTableAlarmOutputs, kEmsQuery, 0, W::Walk, false, false, false, kNoEntity, kIxOutput, S(kOutputWalk)},
    {kTableAlarmOutputs, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxOutput, S(kOutputSet)},
    {kTableReboot, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kReboot)},
    {kTableBoardReset, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxEntity, S(kBoardReset)},
    {kTablePortReset, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPort, S(kPortResetSet)},
    {kTableWriteFlash, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kWriteFlash)},
    {kTableSnmpCheck, kEmsModify, kPduGet, W::None, false, false, false, kNoEntity, kNone, S(kConnCheck)},
    {kTableEraseConfig, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kEraseConfig)},
    {kTableFileSystemFormat, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kFsFormatGet)},
    {kTableFileSystemFormat, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kFsFormatSet)},
    {kTableNeFiles, kEmsQuery, 0, W::Walk, true, true, false, kNoEntity, kIxNeFile, S(kNeFileWalk)},
    {kTableNeFiles, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNeFile, S(kNeFileSet)},
};

// Checked while compiling, so a record field that changes its width breaks the build instead of
// sending neighbouring bytes. For example, a V::U16 read of a four-byte field fails, as does a
// V::U32 read of a two-byte one. It compares widths only: a wrong field of the right width, or a
// wrong column number, passes.
static_assert(RowsFitFields(kRequests), "a row reads past the field it names");

} // namespace

// Returns a view of the constant table, which lives as long as the program, so callers may keep
// the span and have nothing to free.
std::span<const RequestSpec> SystemRequests() { return kRequests; }

} // namespace ovram::snmp::drv
