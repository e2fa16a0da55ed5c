// Request rows of the NE system, access, alarm and board tables.
#include "snmp/SnmpRequestBuild.h"

#include <algorithm>
#include <array>

namespace ovram::snmp::drv {
namespace {

using V = Vk;
using I = IndexKind;
using W = WalkKind;
using namespace tpl;

template <size_t N>
constexpr std::span<const Bind> S(const std::array<Bind, N>& a) { return {a.data(), N}; }

// ---- NE system and management ----
constexpr std::array<Bind, 1> kKeepAlive{{{&kSystem, 3}}};
constexpr std::array<Bind, 1> kIdentity{{{&kSystem, 2}}};
constexpr std::array<Bind, 4> kCascadeGet{{{&kCascade, 2}, {&kCascade, 3}, {&kCascade, 5}, {&kCascade, 6}}};
constexpr std::array<Bind, 4> kCascadeSet{{{&kCascade, 3, V::U32, 4}, {&kCascade, 2, V::U32, 0},
                                               {&kCascade, 5, V::Ip, 8}, {&kCascade, 6, V::Ip, 12}}};
constexpr std::array<Bind, 8> kRemoteNeWalk{{{&kRemoteNe, 2}, {&kRemoteNe, 3}, {&kRemoteNe, 4}, {&kRemoteNe, 5},
                                                 {&kRemoteNe, 6}, {&kRemoteNe, 7}, {&kRemoteNe, 8}, {&kRemoteNe, 8}}};
constexpr std::array<Bind, 6> kRemoteNeModify{{{&kRemoteNe, 2, V::Ip, 4}, {&kRemoteNe, 4, V::Text, 137},
                                                   {&kRemoteNe, 5, V::Text, 158}, {&kRemoteNe, 6, V::Text, 175},
                                                   {&kRemoteNe, 8, V::U32, 196}, {&kRemoteNe, 3, V::Text, 8}}};
constexpr std::array<Bind, 6> kRemoteNeAdd{{{&kRemoteNe, 4, V::Text, 137}, {&kRemoteNe, 2, V::Ip, 4},
                                                {&kRemoteNe, 5, V::Text, 158}, {&kRemoteNe, 6, V::Text, 175},
                                                {&kRemoteNe, 8, V::U32, 196}, {&kRemoteNe, 3, V::Text, 8}}};
constexpr std::array<Bind, 1> kRemoteNeDelete{{{&kRemoteNe, 8, V::Const, 0, 6}}};
constexpr std::array<Bind, 3> kClockGet{{{&kClock, 1}, {&kClock, 2}, {&kSystem, 3}}};
constexpr std::array<Bind, 2> kClockSet{{{&kClock, 2, V::I16, 8}, {&kClock, 1, V::DateTime, 4}}};
constexpr std::array<Bind, 2> kMacAgingGet{{{&kEntSystem, 13}, {&kBridgeTp, 2}}};
constexpr std::array<Bind, 2> kMacAgingSet{{{&kBridgeTp, 2, V::U32, 4}, {&kEntSystem, 13, V::OneTwo, 0}}};
constexpr std::array<Bind, 15> kMib2Get{{{&kSystem, 1}, {&kSystem, 2}, {&kSystem, 3}, {&kSystem, 4},
                                             {&kSystem, 5}, {&kSystem, 6}, {&kSystem, 7}, {&kInbandIf, 1},
                                             {&kInbandIf, 2}, {&kInbandIf, 3}, {&kInbandIf, 4}, {&kOutbandIf, 1},
                                             {&kOutbandIf, 2}, {&kOutbandIf, 3}, {&kEntManagement, 1}}};
constexpr std::array<Bind, 9> kMib2Set{{{&kSystem, 4, V::Text, 529}, {&kSystem, 5, V::Text, 785},
                                            {&kSystem, 6, V::Text, 1041}, {&kInbandIf, 1, V::Ip, 1297},
                                            {&kInbandIf, 2, V::Ip, 1301}, {&kInbandIf, 4, V::Ip, 1316},
                                            {&kOutbandIf, 1, V::Ip, 1308}, {&kOutbandIf, 2, V::Ip, 1312},
                                            {&kEntManagement, 1, V::U16, 1306}}};
constexpr std::array<Bind, 3> kManagerWalk{{{&kTrapManager, 2}, {&kTrapManager, 3}, {&kTrapManager, 4}}};
constexpr std::array<Bind, 2> kManagerSet{{{&kTrapManager, 2, V::Text, 4}, {&kTrapManager, 4, V::Const, 0, 1}}};
constexpr std::array<Bind, 1> kManagerDelete{{{&kTrapManager, 4, V::Const, 0, 6}}};
constexpr std::array<Bind, 2> kCommunityWalk{{{&kCommunity, 2}, {&kCommunity, 3}}};
// The access value keeps the record's encoding (2 read-write, else read-only)
// both ways, so an entry written back unchanged keeps its rights.
constexpr std::array<Bind, 2> kCommunityModify{{{&kCommunity, 2, V::TwoWhenTwo, 24},
                                                    {&kCommunity, 3, V::Const, 0, 1}}};
constexpr std::array<Bind, 3> kCommunityAdd{{{&kCommunity, 2, V::TwoWhenTwo, 24},
                                                 {&kCommunity, 3, V::Const, 0, 1},
                                                 {&kCommunity, 3, V::Const, 0, 1}}};
constexpr std::array<Bind, 1> kCommunityDelete{{{&kCommunity, 3, V::Const, 0, 6}}};
constexpr std::array<Bind, 2> kBootGet{{{&kBootPartition, 1}, {&kBootPartition, 2}}};
constexpr std::array<Bind, 1> kBootSet{{{&kBootPartition, 1, V::U32, 4}}};
constexpr std::array<Bind, 3> kDnsGet{{{&kDns, 1}, {&kDns, 2}, {&kDns, 3}}};
constexpr std::array<Bind, 3> kDnsSet{{{&kDns, 2, V::Ip, 4}, {&kDns, 1, V::Ip, 0}, {&kDns, 3, V::Ip, 8}}};
constexpr std::array<Bind, 8> kTimeServerGet{{{&kTimeServer, 1}, {&kTimeServer, 2}, {&kTimeServer, 3},
                                                  {&kTimeServer, 4}, {&kTimeServer, 5}, {&kTimeServer, 6},
                                                  {&kTimeServer, 7}, {&kTimeServer, 8}}};
constexpr std::array<Bind, 5> kTimeServerSet{{{&kTimeServer, 1, V::U32, 0}, {&kTimeServer, 2, V::Gauge, 4},
                                                  {&kTimeServer, 3, V::Text, 8}, {&kTimeServer, 4, V::Text, 72},
                                                  {&kTimeServer, 5, V::Text, 136}}};
constexpr std::array<Bind, 1> kTimeProtocolSet{{{&kTimeServer, 1, V::U32, 0}}};
constexpr std::array<Bind, 2> kRedundancyGet{{{&kRedundancy, 1}, {&kRedundancy, 2}}};
constexpr std::array<Bind, 2> kRedundancySet{{{&kRedundancy, 2, V::U32, 4}, {&kRedundancy, 1, V::OneTwo, 0}}};
constexpr std::array<Bind, 1> kSwitchOver{{{&kRedundancy, 3, V::Const, 0, 1}}};
constexpr std::array<Bind, 3> kAccountWalk{{{&kUserAccount, 2}, {&kUserAccount, 3}, {&kUserAccount, 4}}};
constexpr std::array<Bind, 3> kAccountModify{{{&kUserAccount, 3, V::TwoWhenTwo, 36},
                                                  {&kUserAccount, 2, V::Text, 17},
                                                  {&kUserAccount, 4, V::Const, 0, 1}}};
constexpr std::array<Bind, 4> kAccountAdd{{{&kUserAccount, 2, V::Text, 17},
                                               {&kUserAccount, 3, V::TwoWhenTwo, 36},
                                               {&kUserAccount, 4, V::Const, 0, 1},
                                               {&kUserAccount, 4, V::Const, 0, 1}}};
constexpr std::array<Bind, 1> kAccountDelete{{{&kUserAccount, 4, V::Const, 0, 6}}};
constexpr std::array<Bind, 3> kSecuredHostWalk{{{&kSecuredHost, 2}, {&kSecuredHost, 3}, {&kSecuredHost, 4}}};
constexpr std::array<Bind, 3> kSecuredHostSet{{{&kSecuredHost, 3, V::Ip, 5}, {&kSecuredHost, 2, V::Ip, 1},
                                                   {&kSecuredHost, 4, V::OneOctet, 12}}};
constexpr std::array<Bind, 2> kSecuredSwitchGet{{{&kSecuredHostSwitch, 1}, {&kSecuredHostSwitch, 1}}};
constexpr std::array<Bind, 1> kSecuredSwitchSet{{{&kSecuredHostSwitch, 1, V::OneTwo, 0}}};
constexpr std::array<Bind, 2> kPacketFilterGet{{{&kPacketFilter, 1}, {&kPacketFilter, 1}}};
// 2/1 as the table gives it: the record's 1 (filter on) is sent as 2.
constexpr std::array<Bind, 1> kPacketFilterSet{{{&kPacketFilter, 1, V::TwoOne, 0}}};
constexpr std::array<Bind, 2> kTelnetGet{{{&kEntManagement, 7}, {&kEntManagement, 7}}};
constexpr std::array<Bind, 1> kTelnetSet{{{&kEntManagement, 7, V::U32, 0}}};
constexpr std::array<Bind, 1> kReboot{{{&kEntSystem, 14, V::Const, 0, 1}}};
constexpr std::array<Bind, 1> kWriteFlash{{{&kEntSystem, 10, V::Const, 0, 1}}};
constexpr std::array<Bind, 1> kConnCheck{{{&kSystem, 3}}};
constexpr std::array<Bind, 1> kEraseConfig{{{&kEntSystem, 10, V::Const, 0, 2}}};
constexpr std::array<Bind, 2> kFsFormatGet{{{&kFileSystem, 1}, {&kFileSystem, 1}}};
constexpr std::array<Bind, 1> kFsFormatSet{{{&kFileSystem, 1, V::U32, 0}}};
constexpr std::array<Bind, 3> kNeFileWalk{{{&kNeFile, 3}, {&kNeFile, 4}, {&kNeFile, 5}}};
constexpr std::array<Bind, 1> kNeFileSet{{{&kNeFile, 5, V::U16, 48}}};

// ---- alarms, boards and hardware ----
constexpr std::array<Bind, 2> kBurnWalk{{{&kBoard, 2}, {&kBoard, 17}}};
constexpr std::array<Bind, 1> kBurnSet{{{&kBoard, 16, V::Const, 0, 0}}};
constexpr std::array<Bind, 12> kBoardWalk{{{&kBoard, 3}, {&kBoard, 4}, {&kBoard, 6}, {&kBoard, 7},
                                               {&kBoard, 8}, {&kBoard, 10}, {&kBoard, 11}, {&kBoard, 12},
                                               {&kBoard, 13}, {&kBoard, 15}, {&kBoard, 18}, {&kBoard, 19}}};
constexpr std::array<Bind, 5> kBoardSet{{{&kBoard, 1, V::U32, 4}, {&kBoard, 11, V::OneTwo, 128},
                                             {&kBoard, 13, V::OneTwo, 124}, {&kBoard, 15, V::OneTwo, 136},
                                             {&kBoard, 18, V::U32, 140}}};
constexpr std::array<Bind, 1> kBoardReset{{{&kBoard, 9, V::Const, 0, 1}}};
constexpr std::array<Bind, 1> kPortResetSet{{{&kPortReset, 1, V::Const, 0, 4}}};
// The three alarm-table requests differ only in PDU type and column order;
// the reply forms tell them apart by that order.
constexpr std::array<Bind, 5> kAlarmGet{{{&kAlarm, 2}, {&kAlarm, 3}, {&kAlarm, 4}, {&kAlarm, 5}, {&kAlarm, 6}}};
constexpr std::array<Bind, 5> kAlarmPoll{{{&kAlarm, 3}, {&kAlarm, 2}, {&kAlarm, 4}, {&kAlarm, 5}, {&kAlarm, 6}}};
constexpr std::array<Bind, 5> kAlarmSync{{{&kAlarm, 2}, {&kAlarm, 4}, {&kAlarm, 3}, {&kAlarm, 5}, {&kAlarm, 6}}};
constexpr std::array<Bind, 5> kAlarmDefWalk{{{&kAlarmDef, 3}, {&kAlarmDef, 4}, {&kAlarmDef, 5},
                                                 {&kAlarmDef, 6}, {&kAlarmDef, 7}}};
constexpr std::array<Bind, 3> kAlarmDefSet{{{&kAlarmDef, 5, V::U32, 112}, {&kAlarmDef, 6, V::TwoWhenNonZero, 116},
                                                {&kAlarmDef, 7, V::Gauge, 120}}};
constexpr std::array<Bind, 6> kLogRange{{{&kAlarmLog, 2}, {&kAlarmLog, 3}, {&kAlarmLog, 4}, {&kAlarmLog, 5},
                                             {&kAlarmLog, 6}, {&kAlarmLog, 7}}};
constexpr std::array<Bind, 6> kLogLatest{{{&kAlarmLog, 3}, {&kAlarmLog, 2}, {&kAlarmLog, 4}, {&kAlarmLog, 5},
                                              {&kAlarmLog, 6}, {&kAlarmLog, 7}}};
constexpr std::array<Bind, 4> kInputWalk{{{&kAlarmInput, 2}, {&kAlarmInput, 3}, {&kAlarmInput, 4},
                                              {&kAlarmInput, 5}}};
constexpr std::array<Bind, 3> kInputSet{{{&kAlarmInput, 2, V::Text, 4}, {&kAlarmInput, 3, V::U32, 40},
                                             {&kAlarmInput, 4, V::U32, 44}}};
constexpr std::array<Bind, 4> kOutputWalk{{{&kAlarmOutput, 2}, {&kAlarmOutput, 3}, {&kAlarmOutput, 4},
                                               {&kAlarmOutput, 5}}};
constexpr std::array<Bind, 3> kOutputSet{{{&kAlarmOutput, 2, V::Text, 4}, {&kAlarmOutput, 3, V::U16, 38},
                                              {&kAlarmOutput, 4, V::U32, 40}}};
constexpr std::array<Bind, 5> kHwWalk{{{&kHwMonitor, 3}, {&kHwMonitor, 4}, {&kHwMonitor, 5}, {&kHwMonitor, 6},
                                           {&kHwMonitor, 7}}};
constexpr std::array<Bind, 3> kHwThresholdGet{{{&kHwThreshold, 1}, {&kHwThreshold, 2}, {&kHwThreshold, 2}}};
constexpr std::array<Bind, 2> kHwThresholdSet{{{&kHwThreshold, 1, V::U32, 0}, {&kHwThreshold, 2, V::U32, 4}}};

//                code type pdu  index         off len walk     more0  trim  bindings
constexpr RequestSpec kSpecs[] = {
    {6,   2, 0,    I::None,      0, 0,  W::None,   false, false, S(kKeepAlive)},
    {30,  1, 0,    I::None,      0, 0,  W::None,   false, false, S(kIdentity)},
    {161, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kCascadeGet)},
    {161, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kCascadeSet)},
    {162, 1, 0,    I::U32,       0, 0,  W::Walk,   true,  false, S(kRemoteNeWalk)},
    {162, 2, 0,    I::U32,       0, 0,  W::None,   false, false, S(kRemoteNeModify)},
    {163, 1, 0,    I::U32,       0, 0,  W::Walk,   true,  false, S(kRemoteNeWalk)},
    {163, 2, 0,    I::U32,       0, 0,  W::None,   false, false, S(kRemoteNeAdd)},
    {164, 2, 0,    I::U32,       0, 0,  W::None,   false, false, S(kRemoteNeDelete)},
    {300, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kClockGet)},
    {300, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kClockSet)},
    {302, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kMacAgingGet)},
    {302, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kMacAgingSet)},
    {303, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kMib2Get)},
    {303, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kMib2Set)},
    {304, 1, 0,    I::Ipv4,      0, 0,  W::Walk,   true,  false, S(kManagerWalk)},
    {305, 2, 0,    I::Ipv4,      0, 0,  W::None,   false, false, S(kManagerSet)},
    {306, 2, 0,    I::Ipv4,      0, 0,  W::None,   false, false, S(kManagerDelete)},
    {307, 1, 0,    I::Name,      0, 20, W::Walk,   true,  true,  S(kCommunityWalk)},
    {307, 2, 0,    I::Name,      0, 20, W::None,   false, true,  S(kCommunityModify)},
    {308, 2, 0,    I::Name,      0, 20, W::None,   false, true,  S(kCommunityAdd)},
    {309, 2, 0,    I::Name,      0, 20, W::None,   false, true,  S(kCommunityDelete)},
    {310, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kBootGet)},
    {310, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kBootSet)},
    {311, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kDnsGet)},
    {311, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kDnsSet)},
    {312, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kTimeServerGet)},
    {312, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kTimeServerSet)},
    {313, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kTimeProtocolSet)},
    {314, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kRedundancyGet)},
    {314, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kRedundancySet)},
    {315, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kSwitchOver)},
    {316, 1, 0,    I::Name,      0, 16, W::Walk,   true,  true,  S(kAccountWalk)},
    {316, 2, 0,    I::Name,      0, 16, W::None,   false, true,  S(kAccountModify)},
    {317, 2, 0,    I::Name,      0, 16, W::None,   false, true,  S(kAccountAdd)},
    {318, 2, 0,    I::Name,      0, 16, W::None,   false, true,  S(kAccountDelete)},
    {319, 1, 0,    I::U8,        0, 0,  W::Walk,   true,  false, S(kSecuredHostWalk)},
    {319, 2, 0,    I::U8,        0, 0,  W::None,   false, false, S(kSecuredHostSet)},
    {320, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kSecuredSwitchGet)},
    {320, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kSecuredSwitchSet)},
    {321, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kPacketFilterGet)},
    {321, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kPacketFilterSet)},
    {322, 1, 0,    I::U32,       0, 0,  W::Walk,   false, false, S(kBurnWalk)},
    {322, 2, 0,    I::U32,       0, 0,  W::None,   false, false, S(kBurnSet)},
    {323, 1, 0,    I::U32,       0, 0,  W::Walk,   false, false, S(kBoardWalk)},
    {323, 2, 0,    I::U32,       0, 0,  W::None,   false, false, S(kBoardSet)},
    {324, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kTelnetGet)},
    {324, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kTelnetSet)},
    {325, 1, 0,    I::U32,       0, 0,  W::None,   false, false, S(kAlarmGet)},
    {325, 5, 0,    I::U32,       0, 0,  W::None,   false, false, S(kAlarmPoll)},
    {327, 1, 0,    I::NumNum,    0, 0,  W::Walk,   false, false, S(kAlarmDefWalk)},
    {327, 2, 0,    I::NumNum,    0, 0,  W::None,   false, false, S(kAlarmDefSet)},
    {328, 1, 0,    I::U32,       0, 0,  W::Range,  false, false, S(kLogRange)},
    {329, 1, 0,    I::U32,       0, 0,  W::Count,  false, false, S(kLogLatest)},
    {332, 2, kPduGetNext, I::U32, 0, 0, W::Walk,   false, false, S(kAlarmSync)},
    {336, 1, 0,    I::U32,       0, 0,  W::Walk,   false, false, S(kInputWalk)},
    {336, 2, 0,    I::U32,       0, 0,  W::None,   false, false, S(kInputSet)},
    {337, 1, 0,    I::NumNumNum, 0, 0,  W::Entity, false, false, S(kHwWalk)},
    {338, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kHwThresholdGet)},
    {338, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kHwThresholdSet)},
    {339, 1, 0,    I::U32,       0, 0,  W::Walk,   false, false, S(kOutputWalk)},
    {339, 2, 0,    I::U32,       0, 0,  W::None,   false, false, S(kOutputSet)},
    {340, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kReboot)},
    {341, 2, 0,    I::U32,       0, 0,  W::None,   false, false, S(kBoardReset)},
    {342, 2, 0,    I::Port,      0, 0,  W::None,   false, false, S(kPortResetSet)},
    {343, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kWriteFlash)},
    {345, 2, kPduGet, I::None,   0, 0,  W::None,   false, false, S(kConnCheck)},
    {347, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kEraseConfig)},
    {360, 1, 0,    I::None,      0, 0,  W::None,   false, false, S(kFsFormatGet)},
    {360, 2, 0,    I::None,      0, 0,  W::None,   false, false, S(kFsFormatSet)},
    {361, 1, 0,    I::NumName,   0, 20, W::Walk,   true,  true,  S(kNeFileWalk)},
    {361, 2, 0,    I::NumName,   0, 20, W::None,   false, true,  S(kNeFileSet)},
};

} // namespace

std::span<const RequestSpec> RequestSpecs() { return kSpecs; }

const RequestSpec* FindRequestSpec(uint16_t code, uint8_t type)
{
    for (const RequestSpec& s : kSpecs)
        if (s.code == code && s.type == type)
            return &s;
    return nullptr;
}

} // namespace ovram::snmp::drv
