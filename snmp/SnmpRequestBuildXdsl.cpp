// Request rows of the xDSL side: PVCs and their checks, IPoA next hops,
// traffic and line profiles, line ports, performance counters, rate status
// and loop tests.
#include <cstring>

#include "core/EntityAddress.h"
#include "snmp/SnmpOidTemplates.h"

#include "snmp/SnmpFamilyBuildSupport.h"

namespace ovram::snmp::drv::fam {
namespace {

using namespace tpl;

constexpr IxPart kIxPort[] = {{Ix::Port, 0}};
constexpr IxPart kIxShdsl[] = {{Ix::PortShdsl, 0}};
constexpr IxPart kIxPvc[] = {{Ix::Port, 0}, {Ix::U8, 4}, {Ix::U16, 6}};
constexpr IxPart kIxName[] = {{Ix::Name, 0}};
constexpr IxPart kIxU32[] = {{Ix::U32, 0}};
constexpr IxPart kIxInterval[] = {{Ix::Port, 0}, {Ix::U8, 4}};
constexpr IxPart kIxEndpoint12[] = {{Ix::PortShdsl, 0}, {Ix::Const, 0, 1}, {Ix::Const, 0, 2}};
constexpr IxPart kIxEndpoint21[] = {{Ix::PortShdsl, 0}, {Ix::Const, 0, 2}, {Ix::Const, 0, 1}};
constexpr IxPart kIxUnit[] = {{Ix::PortShdsl, 0}, {Ix::U32, 4}, {Ix::Side, 4}};

// ---- PVCs and checks
constexpr auto kPvcWalk = Range<3, 14>(kPvc);
constexpr std::array<Bind, 11> kPvcModify{{
    {&kPvc, 3, Vk::U16, 12}, {&kPvc, 4, Vk::U8, 14}, {&kPvc, 5, Vk::U8, 15}, {&kPvc, 6, Vk::U32, 8},
    {&kPvc, 7, Vk::Text, 16}, {&kPvc, 8, Vk::Text, 49}, {&kPvc, 9, Vk::U32, 84}, {&kPvc, 10, Vk::Ip, 88},
    {&kPvc, 11, Vk::U8, 92}, {&kPvc, 13, Vk::U32, 100}, {&kPvc, 14, Vk::OneTwo, 104}}};
constexpr auto kPvcAdd = SwapFirstTwo(kPvcModify);
constexpr std::array<Bind, 1> kPvcDelete{{{&kPvc, 13, Vk::Const, 0, 6}}};
constexpr std::array<Bind, 2> kCheckResultTwice{{{&kPvcCheck, 18}, {&kPvcCheck, 18}}};
constexpr std::array<Bind, 1> kCheckResult{{{&kPvcCheck, 18}}};
constexpr std::array<Bind, 13> kPvcCheckSet{{
    {&kPvcCheck, 1, Vk::Port, 0}, {&kPvcCheck, 2, Vk::U8, 4}, {&kPvcCheck, 3, Vk::U16, 6},
    {&kPvcCheck, 4, Vk::U16, 8}, {&kPvcCheck, 5, Vk::U8, 10}, {&kPvcCheck, 6, Vk::U8, 11},
    {&kPvcCheck, 7, Vk::U32, 12}, {&kPvcCheck, 8, Vk::Text, 16}, {&kPvcCheck, 9, Vk::Text, 49},
    {&kPvcCheck, 10, Vk::U32, 84}, {&kPvcCheck, 11, Vk::Ip, 88}, {&kPvcCheck, 12, Vk::U8, 92},
    {&kPvcCheck, 17, Vk::Const, 0, 0}}};
constexpr std::array<Bind, 2> kIpTrafficCheck{{{&kPvcCheck, 14, Vk::Text, 126}, {&kPvcCheck, 17, Vk::Const, 0, 0}}};
constexpr std::array<Bind, 2> kPolicingCheck{{{&kPvcCheck, 13, Vk::Text, 93}, {&kPvcCheck, 17, Vk::Const, 0, 0}}};
constexpr std::array<Bind, 2> kMacLimitCheck{{{&kPvcCheck, 16, Vk::U16, 162}, {&kPvcCheck, 17, Vk::Const, 0, 0}}};
constexpr std::array<Bind, 2> kBoardCheck{{{&kPvcCheck, 15, Vk::U16, 160}, {&kPvcCheck, 17, Vk::Const, 0, 0}}};

// ATM OAM loopback: the last object says which segment is tested.
constexpr std::array<Bind, 4> kOam1{{{&kOamLoopback, 1, Vk::Port, 0}, {&kOamLoopback, 2, Vk::U8, 4},
                                     {&kOamLoopback, 3, Vk::U16, 6}, {&kOamLoopback, 4, Vk::Const, 0, 1}}};
constexpr std::array<Bind, 4> kOam2{{kOam1[0], kOam1[1], kOam1[2], {&kOamLoopback, 4, Vk::Const, 0, 2}}};
constexpr std::array<Bind, 4> kOam3{{kOam1[0], kOam1[1], kOam1[2], {&kOamLoopback, 4, Vk::Const, 0, 3}}};

uint32_t U32At(const Msg* m, size_t off)
{
    uint32_t v = 0;
    if (m->recordSize >= off + 4)
        std::memcpy(&v, Records(m) + off, 4);
    return v;
}

int PrepareOam(const FamilyRequest&, const BuildEnv&, const NeView&, Msg* request, Msg*, BindingList*, uint8_t*,
               std::span<const Bind>* binds)
{
    if (request->recordSize < 16)
        return kNetDrvParseFailed;
    *binds = U32At(request, 8) == 0 ? S(kOam1) : U32At(request, 12) == 0 ? S(kOam2) : S(kOam3);
    return 0;
}

// ---- IPoA next hops and profiles
constexpr uint32_t kNextHopCols[] = {2, 3, 4, 5};
constexpr auto kNextHopWalk = Get(kNextHop, kNextHopCols);
constexpr std::array<Bind, 3> kNextHopModify{{{&kNextHop, 2, Vk::Ip, 33}, {&kNextHop, 4, Vk::U16, 38},
                                              {&kNextHop, 5, Vk::Const, 0, 1}}};
constexpr auto kNextHopAdd = SwapFirstTwo(kNextHopModify);
constexpr uint32_t kIpTrafficCols[] = {2, 3, 4, 5, 6, 6};
constexpr auto kIpTrafficWalk = Get(kIpTraffic, kIpTrafficCols);
constexpr std::array<Bind, 5> kIpTrafficModify{{{&kIpTraffic, 2, Vk::U8, 40}, {&kIpTraffic, 3, Vk::U32, 36},
                                                {&kIpTraffic, 4, Vk::U8, 33}, {&kIpTraffic, 5, Vk::Const, 0, 1},
                                                {&kIpTraffic, 6, Vk::U32, 48}}};
constexpr auto kIpTrafficAdd = SwapFirstTwo(kIpTrafficModify);
constexpr uint32_t kPolicingCols[] = {2, 4, 5, 5};
constexpr auto kPolicingWalk = Get(kPolicingProfile, kPolicingCols);
constexpr std::array<Bind, 3> kPolicingModify{{{&kPolicingProfile, 2, Vk::U16, 34},
                                               {&kPolicingProfile, 4, Vk::U32, 40},
                                               {&kPolicingProfile, 5, Vk::Const, 0, 1}}};
constexpr auto kPolicingAdd = SwapFirstTwo(kPolicingModify);

// ADSL line profiles: one name in three rows.
constexpr uint32_t kLineProfileExtCols[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::array<Bind, 1> kConfExt1{{{&kConfProfileExt, 1}}};
constexpr auto kLineProfileWalk = Cat(Range<2, 2>(kLineConfProfile), Range<4, 15>(kLineConfProfile),
                                      Range<18, 30>(kLineConfProfile), kConfExt1,
                                      Get(kLineProfileExt, kLineProfileExtCols));
constexpr std::array<Bind, 38> kLineProfileModify{{
    {&kLineProfileExt, 1, Vk::I16, 112}, {&kLineProfileExt, 2, Vk::I16, 114}, {&kLineProfileExt, 4, Vk::U32, 116},
    {&kLineProfileExt, 5, Vk::Gauge, 120}, {&kLineProfileExt, 6, Vk::Gauge, 124}, {&kLineProfileExt, 7, Vk::U32, 132},
    {&kLineProfileExt, 8, Vk::U32, 128}, {&kLineProfileExt, 9, Vk::NonZeroOne, 136},
    {&kLineProfileExt, 10, Vk::I16, 90}, {&kLineProfileExt, 11, Vk::I16, 110},
    {&kConfProfileExt, 1, Vk::U32, 36},
    {&kLineConfProfile, 2, Vk::U32, 40}, {&kLineConfProfile, 4, Vk::I16, 48}, {&kLineConfProfile, 5, Vk::I16, 46},
    {&kLineConfProfile, 6, Vk::I16, 44}, {&kLineConfProfile, 7, Vk::I16, 52}, {&kLineConfProfile, 8, Vk::I16, 50},
    {&kLineConfProfile, 9, Vk::I16, 54}, {&kLineConfProfile, 10, Vk::I16, 56},
    {&kLineConfProfile, 11, Vk::Gauge, 72}, {&kLineConfProfile, 12, Vk::Gauge, 76},
    {&kLineConfProfile, 13, Vk::Gauge, 80}, {&kLineConfProfile, 14, Vk::Gauge, 84},
    {&kLineConfProfile, 15, Vk::U8, 88}, {&kLineConfProfile, 16, Vk::U32, 40},
    {&kLineConfProfile, 18, Vk::I16, 62}, {&kLineConfProfile, 19, Vk::I16, 60}, {&kLineConfProfile, 20, Vk::I16, 58},
    {&kLineConfProfile, 21, Vk::I16, 66}, {&kLineConfProfile, 22, Vk::I16, 64}, {&kLineConfProfile, 23, Vk::I16, 68},
    {&kLineConfProfile, 24, Vk::I16, 70}, {&kLineConfProfile, 25, Vk::Gauge, 92},
    {&kLineConfProfile, 26, Vk::Gauge, 96}, {&kLineConfProfile, 27, Vk::Gauge, 100},
    {&kLineConfProfile, 28, Vk::Gauge, 104}, {&kLineConfProfile, 29, Vk::U8, 108},
    {&kLineConfProfile, 30, Vk::Const, 0, 1}}};
constexpr auto kLineProfileAdd = SwapFirstTwo(kLineProfileModify);

constexpr uint32_t kAlarmProfileCols[] = {6, 15, 20};
constexpr auto kPmThresholdWalk = Cat(Get(kAlarmConfProfile, kAlarmProfileCols), Range<2, 5>(kAlarmConfProfileExt),
                                      Range<1, 6>(kPmThresholdExt));
constexpr std::array<Bind, 13> kPmThresholdModify{{
    {&kPmThresholdExt, 1, Vk::U32, 40}, {&kPmThresholdExt, 2, Vk::U32, 44}, {&kPmThresholdExt, 3, Vk::U32, 48},
    {&kPmThresholdExt, 4, Vk::U32, 60}, {&kPmThresholdExt, 5, Vk::U32, 64}, {&kPmThresholdExt, 6, Vk::U32, 68},
    {&kAlarmConfProfileExt, 2, Vk::U16, 36}, {&kAlarmConfProfileExt, 3, Vk::U16, 38},
    {&kAlarmConfProfileExt, 4, Vk::U16, 54}, {&kAlarmConfProfileExt, 5, Vk::U16, 56},
    {&kAlarmConfProfile, 6, Vk::U16, 34}, {&kAlarmConfProfile, 15, Vk::U16, 52},
    {&kAlarmConfProfile, 20, Vk::Const, 0, 1}}};
constexpr auto kPmThresholdAdd = SwapFirstTwo(kPmThresholdModify);

constexpr uint32_t kShdslProfileCols[] = {16, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 15};
constexpr auto kShdslProfileWalk = Get(kShdslSpanConfProfile, kShdslProfileCols);
constexpr std::array<Bind, 11> kShdslProfileModify{{
    {&kShdslSpanConfProfile, 3, Vk::Gauge, 40}, {&kShdslSpanConfProfile, 4, Vk::Gauge, 44},
    {&kShdslSpanConfProfile, 5, Vk::U32, 60}, {&kShdslSpanConfProfile, 6, Vk::Octets, 56, 1},
    {&kShdslSpanConfProfile, 9, Vk::I8, 48}, {&kShdslSpanConfProfile, 10, Vk::I8, 49},
    {&kShdslSpanConfProfile, 11, Vk::I8, 50}, {&kShdslSpanConfProfile, 12, Vk::I8, 51},
    {&kShdslSpanConfProfile, 13, Vk::Octets, 52, 1}, {&kShdslSpanConfProfile, 15, Vk::U32, 64},
    {&kShdslSpanConfProfile, 16, Vk::Const, 0, 1}}};
constexpr auto kShdslProfileAdd = SwapFirstTwo(kShdslProfileModify);
constexpr uint32_t kShdslAlarmCols[] = {9, 2, 3, 4, 5, 6, 7, 8};
constexpr auto kShdslAlarmWalk = Get(kShdslAlarmProfile, kShdslAlarmCols);
constexpr std::array<Bind, 8> kShdslAlarmModify{{
    {&kShdslAlarmProfile, 2, Vk::I16, 34}, {&kShdslAlarmProfile, 3, Vk::I16, 36},
    {&kShdslAlarmProfile, 4, Vk::GaugeU16, 38}, {&kShdslAlarmProfile, 5, Vk::GaugeU16, 40},
    {&kShdslAlarmProfile, 6, Vk::U16, 46}, {&kShdslAlarmProfile, 7, Vk::GaugeU16, 44},
    {&kShdslAlarmProfile, 8, Vk::GaugeU16, 42}, {&kShdslAlarmProfile, 9, Vk::Const, 0, 1}}};
constexpr auto kShdslAlarmAdd = SwapFirstTwo(kShdslAlarmModify);

// ---- line ports, status and counters
constexpr std::array<Bind, 5> kAdslPortWalk{{{&kAdslLine, 4}, {&kAdslLine, 5}, {&kIfEntry, 7}, {&kIfEntry, 8},
                                             {&kPortPolicing, 1}}};
constexpr std::array<Bind, 4> kAdslPortModify{{{&kAdslLine, 4, Vk::Text, 12}, {&kAdslLine, 5, Vk::Text, 45},
                                               {&kIfEntry, 7, Vk::U32, 112}, {&kPortPolicing, 1, Vk::Text, 78}}};
constexpr std::array<Bind, 1> kLineSettingGet{{{&kLineSetting, 1}}};
constexpr std::array<Bind, 1> kLineSettingSet{{{&kLineSetting, 1, Vk::U32, 0}}};
constexpr uint32_t kAtucPerfCols[] = {9, 11, 14, 15, 16, 18, 21, 22, 25, 28, 29};
constexpr uint32_t kAtucPerfExtCols[] = {7, 8, 11, 12, 15, 16};
constexpr auto kAtucCurrent = Cat(Get(kAtucPerf, kAtucPerfCols), Get(kAtucPerfExt, kAtucPerfExtCols),
                                  Range<1, 12>(kAtucPmExt));
constexpr uint32_t kAturPerfCols[] = {7, 9, 11, 12, 14, 16, 19, 21};
constexpr auto kAturCurrent = Cat(Get(kAturPerf, kAturPerfCols), Range<3, 8>(kAturPerfExt), Range<1, 3>(kAturPmExt));
constexpr auto kAtucChanCurrent = Cat(Range<7, 16>(kAtucChanPerf), Range<18, 21>(kAtucChanPerf));
constexpr auto kAturChanCurrent = Cat(Range<7, 16>(kAturChanPerf), Range<18, 21>(kAturChanPerf));
constexpr uint32_t kAtucIntervalCols[] = {3, 6, 7};
constexpr auto kAtucHistory = Cat(Get(kAtucInterval, kAtucIntervalCols), Range<3, 4>(kAtucIntervalExt),
                                  Range<1, 4>(kAtucHistExt));
constexpr uint32_t kAturIntervalCols[] = {3, 5};
constexpr auto kAturHistory = Cat(Get(kAturInterval, kAturIntervalCols), Range<1, 2>(kAturIntervalExt),
                                  Range<1, 1>(kAturHistExt));
constexpr uint32_t kAtucPhysCols[] = {2, 4, 5, 7, 8};
constexpr uint32_t kAturPhysCols[] = {4, 5, 7, 8};
constexpr uint32_t kRateExtCols[] = {1, 2, 3, 5, 6};
constexpr auto kRateStatus = Cat(Get(kAtucPhys, kAtucPhysCols), Get(kAturPhys, kAturPhysCols),
                                 Range<1, 4>(kAtucChan), Range<1, 4>(kAturChan), Get(kRateExt, kRateExtCols));
constexpr std::array<Bind, 2> kBits{{{&kBitsAtuc, 1}, {&kBitsAtur, 1}}};
constexpr uint32_t kLoopDiagStatusCols[] = {1, 2, 4, 5};
constexpr auto kLoopDiagStatus = Get(kLoopDiag, kLoopDiagStatusCols);
constexpr std::array<Bind, 3> kLoopDiagStart{{{&kLoopDiag, 1, Vk::Port, 0}, {&kLoopDiag, 2, Vk::Text, 4},
                                              {&kLoopDiag, 3, Vk::Const, 0, 1}}};
constexpr std::array<Bind, 1> kLoopDiagStop{{{&kLoopDiag, 3, Vk::Const, 0, 2}}};
constexpr uint32_t kLoopDiagHead[] = {1, 2, 4};
constexpr auto kLoopDiagResult = Cat(Get(kLoopDiag, kLoopDiagHead), Range<6, 21>(kLoopDiag));
constexpr uint32_t kLoopMonStatusCols[] = {1, 3, 4};
constexpr auto kLoopMonStatus = Get(kLoopMonitor, kLoopMonStatusCols);
constexpr std::array<Bind, 2> kLoopMonStart{{{&kLoopMonitor, 1, Vk::Port, 0}, {&kLoopMonitor, 2, Vk::Const, 0, 1}}};
constexpr std::array<Bind, 1> kLoopMonStop{{{&kLoopMonitor, 2, Vk::Const, 0, 2}}};
constexpr uint32_t kLoopMonResultCols[] = {1, 3, 5, 6, 7, 8};
constexpr auto kLoopMonResult = Get(kLoopMonitor, kLoopMonResultCols);
constexpr uint32_t kSeltStatusCols[] = {1, 3, 4};
constexpr auto kSeltStatus = Get(kSelt, kSeltStatusCols);
constexpr std::array<Bind, 2> kSeltStart{{{&kSelt, 1, Vk::Port, 0}, {&kSelt, 2, Vk::U32, 4}}};
constexpr uint32_t kSeltResultCols[] = {1, 3, 5, 6};
constexpr auto kSeltResult = Get(kSelt, kSeltResultCols);
constexpr std::array<Bind, 1> kPowerState{{{&kRateExt, 4, Vk::U32, 4}}};
constexpr std::array<Bind, 1> kBcastVlanGet{{{&kBcastVlan, 1}}};

int PrepareLoopDiag(const FamilyRequest&, const BuildEnv&, const NeView&, Msg* request, Msg*, BindingList*, uint8_t*,
                    std::span<const Bind>* binds)
{
    if (request->recordSize < 44)
        return kNetDrvParseFailed;
    *binds = U32At(request, 40) == 1 ? S(kLoopDiagStart) : S(kLoopDiagStop);
    return 0;
}

int PrepareLoopMonitor(const FamilyRequest&, const BuildEnv&, const NeView&, Msg* request, Msg*, BindingList*,
                       uint8_t*, std::span<const Bind>* binds)
{
    if (request->recordSize < 8)
        return kNetDrvParseFailed;
    *binds = U32At(request, 4) == 1 ? S(kLoopMonStart) : S(kLoopMonStop);
    return 0;
}

// The NE can only start the single-ended test; stopping it is not offered.
int PrepareSelt(const FamilyRequest&, const BuildEnv&, const NeView&, Msg* request, Msg*, BindingList*, uint8_t*,
                std::span<const Bind>*)
{
    if (request->recordSize < 8)
        return kNetDrvParseFailed;
    return U32At(request, 4) == 1 ? 0 : kNetDrvUnsupported;
}

constexpr std::array<Bind, 4> kShdslPortWalk{{{&kShdslSpanConf, 2}, {&kShdslSpanConf, 3}, {&kIfEntry, 7},
                                              {&kIfEntry, 8}}};
constexpr std::array<Bind, 3> kShdslPortModify{{{&kShdslSpanConf, 2, Vk::Text, 4}, {&kShdslSpanConf, 3, Vk::Text, 37},
                                                {&kIfEntry, 7, Vk::U32, 72}}};
constexpr auto kShdslRate = Cat(Range<2, 4>(kShdslSpanStatus), Range<1, 2>(kShdslEndpointCurr, kIxEndpoint12),
                                Range<1, 2>(kShdslEndpointCurr, kIxEndpoint21));
constexpr auto kShdslCurrent = Cat(Range<9, 20>(kShdslEndpointCurr), Range<3, 7>(kShdsl1Day));
constexpr auto kShdslHistory = Range<2, 6>(kShdsl15Min);

// SHDSL history: the rows of one unit of the ports under the entity.
int PrepareShdslHistory(const FamilyRequest&, const BuildEnv& env, const NeView& ne, Msg* request, Msg* reply,
                        BindingList* list, uint8_t* pdu, std::span<const Bind>*)
{
    if (request->recordSize < 8)
        return kNetDrvParseFailed;
    const uint32_t entity = U32At(request, 0);
    const uint32_t unit = U32At(request, 4);
    uint32_t port = 0, interval = 0;
    if (reply->recordCount == 0 && reply->more == 0) {
        port = env.host->PortNumberRangeMin(entity, ne.modelType);
    } else {
        const uint32_t slot = reply->more == 1 ? reply->recordCount : reply->recordCount - 1;
        if (!Records(reply) || reply->recordSize < 9)
            return kNetDrvParseFailed;
        const uint8_t* last = Records(reply) + static_cast<size_t>(slot) * reply->recordSize;
        uint32_t rowEntity = 0, rowUnit = 0;
        std::memcpy(&rowEntity, last, 4);
        std::memcpy(&rowUnit, last + 4, 4);
        if ((rowEntity != entity && !env.host->IsAncestorOf(entity, rowEntity)) || rowUnit != unit) {
            if (reply->recordCount > 0)
                --reply->recordCount;
            *pdu = kPduWalkDone;
            return 0;
        }
        port = env.host->EntityIndexToPortNumber(rowEntity, ne.modelType, kPortKindShdsl);
        interval = last[8];
    }
    list->resize(kShdslHistory.size());
    for (size_t k = 0; k < kShdslHistory.size(); ++k) {
        SubIds name = TemplateCopy(kShdsl15Min);
        const size_t c = kShdsl15Min.columnPos;
        name[c] = kShdslHistory[k].col;
        name[c + 1] = port;
        name[c + 2] = unit;
        name[c + 3] = ShdslSide(unit);
        name[c + 5] = interval;
        (*list)[k].name = std::move(name);
        (*list)[k].value.type = kTypeNull;
    }
    return 0;
}

constexpr std::span<const IxPart> kNone{};

constexpr FamilyRequest kRequests[] = {
    // code type pdu walk more0 trim minus1 entityOff index binds prepare
    // The OAM loopback test reports its failure as an error status.
    {344, 2, 0, Wk::None, false, false, false, 0, kNone, S(kOam1), PrepareOam, true},
    {410, 1, 0, Wk::Entity, true, false, false, 0, kIxPvc, S(kPvcWalk)},
    {410, 2, 0, Wk::None, false, false, false, 0, kIxPvc, S(kPvcModify)},
    {411, 2, 0, Wk::None, false, false, false, 0, kIxPvc, S(kPvcAdd)},
    {412, 2, 0, Wk::None, false, false, false, 0, kIxPvc, S(kPvcDelete)},
    {413, 1, 0, Wk::None, false, false, false, 0, kNone, S(kCheckResultTwice)},
    {413, 2, 0, Wk::None, false, false, false, 0, kNone, S(kPvcCheckSet)},
    {414, 1, 0, Wk::None, false, false, false, 0, kNone, S(kCheckResult)},
    {414, 2, 0, Wk::None, false, false, false, 0, kNone, S(kIpTrafficCheck)},
    {415, 1, 0, Wk::None, false, false, false, 0, kNone, S(kCheckResult)},
    {415, 2, 0, Wk::None, false, false, false, 0, kNone, S(kPolicingCheck)},
    {416, 1, 0, Wk::None, false, false, false, 0, kNone, S(kCheckResult)},
    {416, 2, 0, Wk::None, false, false, false, 0, kNone, S(kMacLimitCheck)},
    {417, 1, 0, Wk::None, false, false, false, 0, kNone, S(kCheckResult)},
    {417, 2, 0, Wk::None, false, false, false, 0, kNone, S(kBoardCheck)},
    {420, 1, 0, Wk::Walk, true, true, false, 0, kIxName, S(kNextHopWalk)},
    {420, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kNextHopModify)},
    {421, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kNextHopAdd)},
    {430, 1, 0, Wk::Walk, true, true, false, 0, kIxName, S(kIpTrafficWalk)},
    {430, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kIpTrafficModify)},
    {431, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kIpTrafficAdd)},
    {460, 1, 0, Wk::Walk, true, true, false, 0, kIxName, S(kPolicingWalk)},
    {460, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kPolicingModify)},
    {461, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kPolicingAdd)},
    {600, 1, 0, Wk::None, false, false, false, 0, kIxPort, S(kAtucCurrent)},
    {601, 1, 0, Wk::None, false, false, false, 0, kIxPort, S(kAturCurrent)},
    {602, 1, 0, Wk::None, false, false, false, 0, kIxPort, S(kAtucChanCurrent)},
    {603, 1, 0, Wk::None, false, false, false, 0, kIxPort, S(kAturChanCurrent)},
    {616, 1, 0, Wk::EntityDrop, false, false, false, 0, kIxInterval, S(kAtucHistory)},
    {617, 1, 0, Wk::EntityDrop, false, false, false, 0, kIxInterval, S(kAturHistory)},
    {630, 1, 0, Wk::Entity, false, false, true, 0, kIxPort, S(kAdslPortWalk)},
    {630, 2, 0, Wk::None, false, false, false, 0, kIxPort, S(kAdslPortModify)},
    {631, 1, 0, Wk::None, false, false, false, 0, kNone, S(kLineSettingGet)},
    {631, 2, 0, Wk::None, false, false, false, 0, kNone, S(kLineSettingSet)},
    {640, 1, 0, Wk::Walk, true, true, false, 0, kIxName, S(kLineProfileWalk)},
    {640, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kLineProfileModify)},
    {641, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kLineProfileAdd)},
    {650, 1, 0, Wk::Walk, true, true, false, 0, kIxName, S(kPmThresholdWalk)},
    {650, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kPmThresholdModify)},
    {651, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kPmThresholdAdd)},
    {661, 1, 0, Wk::None, false, false, false, 0, kIxPort, S(kRateStatus)},
    {662, 1, 0, Wk::None, false, false, false, 0, kIxPort, S(kBits)},
    {663, 1, 0, Wk::None, false, false, false, 0, kNone, S(kLoopDiagStatus)},
    {663, 2, 0, Wk::None, false, false, false, 0, kNone, S(kLoopDiagStop), PrepareLoopDiag},
    {664, 1, 0, Wk::None, false, false, false, 0, kNone, S(kLoopDiagResult)},
    {665, 1, 0, Wk::None, false, false, false, 0, kNone, S(kLoopMonStatus)},
    {665, 2, 0, Wk::None, false, false, false, 0, kNone, S(kLoopMonStop), PrepareLoopMonitor},
    {666, 1, 0, Wk::None, false, false, false, 0, kNone, S(kLoopMonResult)},
    {667, 1, 0, Wk::None, false, false, false, 0, kNone, S(kSeltStatus)},
    {667, 2, 0, Wk::None, false, false, false, 0, kNone, S(kSeltStart), PrepareSelt},
    {668, 1, 0, Wk::None, false, false, false, 0, kNone, S(kSeltResult)},
    {669, 2, 0, Wk::None, false, false, false, 0, kIxPort, S(kPowerState)},
    {670, 1, 0, Wk::None, false, false, false, 0, kIxU32, S(kBcastVlanGet)},
    {800, 1, 0, Wk::Walk, true, true, false, 0, kIxName, S(kShdslProfileWalk)},
    {800, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kShdslProfileModify)},
    {801, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kShdslProfileAdd)},
    {804, 1, 0, Wk::Walk, true, true, false, 0, kIxName, S(kShdslAlarmWalk)},
    {804, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kShdslAlarmModify)},
    {805, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kShdslAlarmAdd)},
    {808, 1, 0, Wk::Entity, false, false, true, 0, kIxShdsl, S(kShdslPortWalk)},
    {808, 2, 0, Wk::None, false, false, false, 0, kIxShdsl, S(kShdslPortModify)},
    {809, 1, 0, Wk::None, false, false, false, 0, kIxShdsl, S(kShdslRate)},
    {810, 1, 0, Wk::None, false, false, false, 0, kIxUnit, S(kShdslCurrent)},
    {811, 1, kPduGetNext, Wk::None, false, false, false, 0, kNone, S(kShdslHistory), PrepareShdslHistory},
};

} // namespace

std::span<const FamilyRequest> XdslRequests() { return kRequests; }

} // namespace ovram::snmp::drv::fam
