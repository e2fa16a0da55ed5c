// Request rows of the xDSL side: PVCs and their checks, IPoA next hops,
// traffic and line profiles, line ports, performance counters, rate status
// and loop tests.
#include <algorithm>
#include <cstring>

#include "core/EntityAddress.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/wire/layouts/PmRecords.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "snmp/SnmpRequestFrame.h"
#include "snmp/SnmpRequestRows.h"

namespace ovram::snmp::drv {
namespace {

using namespace tpl;
using frame::Holds;
using frame::U32Of;

// ---- PVCs and checks
using Pvc = PvcRecord;
// Twelve columns, 3 to 14. Column 12 is the one that kPvcModify leaves out, so it can be read but
// not set.
constexpr auto kPvcWalk = Range<3, 14>(kPvc);
// Eleven binds. Port, VPI and VCI are missing because they form the row index, so a PVC cannot be
// moved by a modify. Column 13, filled from adminState here, is the one kPvcDelete sets to 6.
constexpr std::array<Bind, 11> kPvcModify{{
    {&kPvc, 3, Vk::U16, OVRAM_AT(Pvc, vlanId)}, {&kPvc, 4, Vk::U8, OVRAM_AT(Pvc, priority)},
    {&kPvc, 5, Vk::U8, OVRAM_AT(Pvc, macLimit)}, {&kPvc, 6, Vk::U32, OVRAM_AT(Pvc, rfc2684Mode)},
    {&kPvc, 7, Vk::Text, OVRAM_AT(Pvc, nextHop)}, {&kPvc, 8, Vk::Text, OVRAM_AT(Pvc, ipTrafficProfile)},
    {&kPvc, 9, Vk::U32, OVRAM_AT(Pvc, serviceType)}, {&kPvc, 10, Vk::Ip, OVRAM_AT(Pvc, baseAddress)},
    {&kPvc, 11, Vk::U8, OVRAM_AT(Pvc, ipCount)}, {&kPvc, 13, Vk::U32, OVRAM_AT(Pvc, adminState)},
    {&kPvc, 14, Vk::OneTwo, OVRAM_AT(Pvc, flag)}}};
// Follows kPvcModify at compile time, so a create sends the same eleven fields. The step acts on
// the two leading entries, VLAN id and priority, which is why their place in the modify list
// matters.
constexpr auto kPvcAdd = SwapFirstTwo(kPvcModify);
constexpr std::array<Bind, 1> kPvcDelete{{SetConst(kPvc, 13, 6)}};
// The PVC check asks for the result column twice. The other four checks use kCheckResult, which
// asks for it once.
constexpr std::array<Bind, 2> kCheckResultTwice{{{&kPvcCheck, 18}, {&kPvcCheck, 18}}};
// All five checks read their result from this one column, and the rows have no index. The result
// is thus not kept per check: a query after a second check no longer concerns the first.
constexpr std::array<Bind, 1> kCheckResult{{{&kPvcCheck, 18}}};
using Check = ConsistencyCheckRecord;
// Twelve parameters of a planned PVC followed by column 17 set to 0. The port, VPI and VCI go out
// as values here, in contrast to the PVC table itself, where they are part of the row name.
constexpr std::array<Bind, 13> kPvcCheckSet{{
    {&kPvcCheck, 1, Vk::Port, OVRAM_AT(Check, portIndex)}, {&kPvcCheck, 2, Vk::U8, OVRAM_AT(Check, vpi)},
    {&kPvcCheck, 3, Vk::U16, OVRAM_AT(Check, vci)}, {&kPvcCheck, 4, Vk::U16, OVRAM_AT(Check, vlanId)},
    {&kPvcCheck, 5, Vk::U8, OVRAM_AT(Check, priority)}, {&kPvcCheck, 6, Vk::U8, OVRAM_AT(Check, macLimit)},
    {&kPvcCheck, 7, Vk::U32, OVRAM_AT(Check, rfc2684Mode)}, {&kPvcCheck, 8, Vk::Text, OVRAM_AT(Check, nextHop)},
    {&kPvcCheck, 9, Vk::Text, OVRAM_AT(Check, ipTrafficProfile)},
    {&kPvcCheck, 10, Vk::U32, OVRAM_AT(Check, serviceType)}, {&kPvcCheck, 11, Vk::Ip, OVRAM_AT(Check, baseAddress)},
    {&kPvcCheck, 12, Vk::U8, OVRAM_AT(Check, ipCount)}, SetConst(kPvcCheck, 17, 0)}};
// Each of the smaller checks writes one parameter column of its own, here 14, and then sets column
// 17 to 0 as the PVC check does. The remaining ones use 13, 16 and 15. All of them take their
// fields from the same record type, so the table code decides which field counts.
constexpr std::array<Bind, 2> kIpTrafficCheck{{{&kPvcCheck, 14, Vk::Text, OVRAM_AT(Check, checkedIpTrafficProfile)},
                                               SetConst(kPvcCheck, 17, 0)}};
constexpr std::array<Bind, 2> kPolicingCheck{{{&kPvcCheck, 13, Vk::Text, OVRAM_AT(Check, policingProfile)},
                                              SetConst(kPvcCheck, 17, 0)}};
constexpr std::array<Bind, 2> kMacLimitCheck{{{&kPvcCheck, 16, Vk::U16, OVRAM_AT(Check, macLimitVlanId)},
                                              SetConst(kPvcCheck, 17, 0)}};
constexpr std::array<Bind, 2> kBoardCheck{{{&kPvcCheck, 15, Vk::U16, OVRAM_AT(Check, boardSlot)},
                                           SetConst(kPvcCheck, 17, 0)}};

// ATM OAM loopback: the last object says which segment is tested.
using Oam = AtmOamLoopbackRecord;
// This is the list named in the request row. PrepareOam replaces or confirms it for each request,
// depending on two fields of the record.
constexpr std::array<Bind, 4> kOam1{{{&kOamLoopback, 1, Vk::Port, OVRAM_AT(Oam, portIndex)},
                                     {&kOamLoopback, 2, Vk::U8, OVRAM_AT(Oam, vpi)},
                                     {&kOamLoopback, 3, Vk::U16, OVRAM_AT(Oam, vci)}, SetConst(kOamLoopback, 4, 1)}};
// Reuses the port, VPI and VCI binds of kOam1 by position and changes just the last constant.
// Adding a bind to kOam1 in front of these would shift what gets copied.
constexpr std::array<Bind, 4> kOam2{{kOam1[0], kOam1[1], kOam1[2], SetConst(kOamLoopback, 4, 2)}};
constexpr std::array<Bind, 4> kOam3{{kOam1[0], kOam1[1], kOam1[2], SetConst(kOamLoopback, 4, 3)}};
// The request table names kOam1 alone, so its own check at the end does not see the two lists that
// PrepareOam puts in at run time. They are checked here for that reason.
static_assert(BindsFitFields(kOam2) && BindsFitFields(kOam3));

// Chooses one of three bind lists. With segment 0 it is kOam1, whatever endToEnd holds. With
// segment 1 and endToEnd 0 it is kOam2, and with both nonzero kOam3. The segment field is tested
// first, so it takes precedence.
int PrepareOam(const RequestSpec&, const BuildEnv&, const NeView&, Msg* request, Msg*, BindingList*, uint8_t*,
               std::span<const Bind>* binds)
{
    // One check covers both reads below, which holds as long as segment lies before endToEnd in
    // the record. Moving the fields would call for a second check.
    if (!Holds(request, OVRAM_AT(Oam, endToEnd)))
        return kNetDrvParseFailed;
    *binds = U32Of(request, OVRAM_AT(Oam, segment)) == 0    ? S(kOam1)
             : U32Of(request, OVRAM_AT(Oam, endToEnd)) == 0 ? S(kOam2)
                                                            : S(kOam3);
    return 0;
}

// ---- IPoA next hops and profiles
using Hop = IpoaNextHopRecord;
// Reads columns 2 to 5, while kNextHopModify writes 2 and 4 from the record and puts a constant 1
// into 5. Column 3 is therefore read but not set.
constexpr uint32_t kNextHopCols[] = {2, 3, 4, 5};
constexpr auto kNextHopWalk = Get(kNextHop, kNextHopCols);
constexpr std::array<Bind, 3> kNextHopModify{{{&kNextHop, 2, Vk::Ip, OVRAM_AT(Hop, address)},
                                              {&kNextHop, 4, Vk::U16, OVRAM_AT(Hop, vlanId)},
                                              SetConst(kNextHop, 5, 1)}};
constexpr auto kNextHopAdd = SwapFirstTwo(kNextHopModify);
using Traffic = IpTrafficProfileRecord;
// Six binds for five columns, because column 6 is asked for twice.
constexpr uint32_t kIpTrafficCols[] = {2, 3, 4, 5, 6, 6};
constexpr auto kIpTrafficWalk = Get(kIpTraffic, kIpTrafficCols);
// The constant for column 5 stands in the middle, before the broadcast setting in column 6. The
// upstream rate is sent from a single byte, so it cannot exceed 255, while the downstream rate has
// a full 32 bits.
constexpr std::array<Bind, 5> kIpTrafficModify{{{&kIpTraffic, 2, Vk::U8, OVRAM_AT(Traffic, queuePriority)},
                                                {&kIpTraffic, 3, Vk::U32, OVRAM_AT(Traffic, downstreamRate)},
                                                {&kIpTraffic, 4, Vk::U8, OVRAM_AT(Traffic, upstreamRate)},
                                                SetConst(kIpTraffic, 5, 1),
                                                {&kIpTraffic, 6, Vk::U32, OVRAM_AT(Traffic, downstreamBroadcast)}}};
constexpr auto kIpTrafficAdd = SwapFirstTwo(kIpTrafficModify);
using Policing = TrafficPolicingProfileRecord;
// Column 3 is passed over and column 5 is read twice, which makes four binds. kPolicingModify
// writes the same three columns once each.
constexpr uint32_t kPolicingCols[] = {2, 4, 5, 5};
constexpr auto kPolicingWalk = Get(kPolicingProfile, kPolicingCols);
constexpr std::array<Bind, 3> kPolicingModify{{{&kPolicingProfile, 2, Vk::U16, OVRAM_AT(Policing, upstreamCir)},
                                               {&kPolicingProfile, 4, Vk::U32, OVRAM_AT(Policing, action)},
                                               SetConst(kPolicingProfile, 5, 1)}};
constexpr auto kPolicingAdd = SwapFirstTwo(kPolicingModify);

// ADSL line profiles: one name in three rows.
using Line = AdslLineProfileRecord;
constexpr uint32_t kLineProfileExtCols[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::array<Bind, 1> kConfExt1{{{&kConfProfileExt, 1}}};
// The pieces give 1 + 12 + 13 + 1 + 10 = 37 binds from three tables. They can share one request
// because the profile name is the index in each of the tables. The gaps at columns 3, 16 and 17 of
// kLineConfProfile are why two ranges do not suffice.
constexpr auto kLineProfileWalk = Cat(Range<2, 2>(kLineConfProfile), Range<4, 15>(kLineConfProfile),
                                      Range<18, 30>(kLineConfProfile), kConfExt1,
                                      Get(kLineProfileExt, kLineProfileExtCols));
// One bind more than the walk: rateMode is written to column 2 and again to column 16, and the
// walk reads just column 2. The extension tables come first, and the constant 1 in column 30 of
// the main table closes the list. The count in the array type must follow when a field is added.
constexpr std::array<Bind, 38> kLineProfileModify{{
    {&kLineProfileExt, 1, Vk::I16, OVRAM_AT(Line, downVendorSetting)},
    {&kLineProfileExt, 2, Vk::I16, OVRAM_AT(Line, upVendorSetting)},
    {&kLineProfileExt, 4, Vk::U32, OVRAM_AT(Line, powerManagementMode)},
    {&kLineProfileExt, 5, Vk::Gauge, OVRAM_AT(Line, l2MinRate)},
    {&kLineProfileExt, 6, Vk::Gauge, OVRAM_AT(Line, l2MaxRate)},
    {&kLineProfileExt, 7, Vk::U32, OVRAM_AT(Line, l2LowRateMinTime)},
    {&kLineProfileExt, 8, Vk::U32, OVRAM_AT(Line, l0MinTime)},
    {&kLineProfileExt, 9, Vk::NonZeroOne, OVRAM_AT(Line, l3StateRequest)},
    {&kLineProfileExt, 10, Vk::I16, OVRAM_AT(Line, downMinInp)},
    {&kLineProfileExt, 11, Vk::I16, OVRAM_AT(Line, upMinInp)},
    {&kConfProfileExt, 1, Vk::U32, OVRAM_AT(Line, lineType)},
    {&kLineConfProfile, 2, Vk::U32, OVRAM_AT(Line, rateMode)},
    {&kLineConfProfile, 4, Vk::I16, OVRAM_AT(Line, coTargetSnrMargin)},
    {&kLineConfProfile, 5, Vk::I16, OVRAM_AT(Line, coMaxSnrMargin)},
    {&kLineConfProfile, 6, Vk::I16, OVRAM_AT(Line, coMinSnrMargin)},
    {&kLineConfProfile, 7, Vk::I16, OVRAM_AT(Line, coDownshiftSnrMargin)},
    {&kLineConfProfile, 8, Vk::I16, OVRAM_AT(Line, coUpshiftSnrMargin)},
    {&kLineConfProfile, 9, Vk::I16, OVRAM_AT(Line, coMinUpshiftTime)},
    {&kLineConfProfile, 10, Vk::I16, OVRAM_AT(Line, coMinDownshiftTime)},
    {&kLineConfProfile, 11, Vk::Gauge, OVRAM_AT(Line, downFastMinRate)},
    {&kLineConfProfile, 12, Vk::Gauge, OVRAM_AT(Line, downInterleaveMinRate)},
    {&kLineConfProfile, 13, Vk::Gauge, OVRAM_AT(Line, downFastMaxRate)},
    {&kLineConfProfile, 14, Vk::Gauge, OVRAM_AT(Line, downInterleaveMaxRate)},
    {&kLineConfProfile, 15, Vk::U8, OVRAM_AT(Line, downMaxInterleaveDelay)},
    {&kLineConfProfile, 16, Vk::U32, OVRAM_AT(Line, rateMode)},
    {&kLineConfProfile, 18, Vk::I16, OVRAM_AT(Line, rtTargetSnrMargin)},
    {&kLineConfProfile, 19, Vk::I16, OVRAM_AT(Line, rtMaxSnrMargin)},
    {&kLineConfProfile, 20, Vk::I16, OVRAM_AT(Line, rtMinSnrMargin)},
    {&kLineConfProfile, 21, Vk::I16, OVRAM_AT(Line, rtDownshiftSnrMargin)},
    {&kLineConfProfile, 22, Vk::I16, OVRAM_AT(Line, rtUpshiftSnrMargin)},
    {&kLineConfProfile, 23, Vk::I16, OVRAM_AT(Line, rtMinUpshiftTime)},
    {&kLineConfProfile, 24, Vk::I16, OVRAM_AT(Line, rtMinDownshiftTime)},
    {&kLineConfProfile, 25, Vk::Gauge, OVRAM_AT(Line, upFastMinRate)},
    {&kLineConfProfile, 26, Vk::Gauge, OVRAM_AT(Line, upInterleaveMinRate)},
    {&kLineConfProfile, 27, Vk::Gauge, OVRAM_AT(Line, upFastMaxRate)},
    {&kLineConfProfile, 28, Vk::Gauge, OVRAM_AT(Line, upInterleaveMaxRate)},
    {&kLineConfProfile, 29, Vk::U8, OVRAM_AT(Line, upMaxInterleaveDelay)},
    SetConst(kLineConfProfile, 30, 1)}};
// The two leading binds are the vendor settings in kLineProfileExt, so those are the ones this
// step acts on. All 38 objects go into the create request.
constexpr auto kLineProfileAdd = SwapFirstTwo(kLineProfileModify);

using PmThreshold = XdslPmThresholdProfileRecord;
constexpr uint32_t kAlarmProfileCols[] = {6, 15, 20};
// Three columns of the main table, four of the first extension and six of the second, thirteen in
// all.
constexpr auto kPmThresholdWalk = Cat(Get(kAlarmConfProfile, kAlarmProfileCols), Range<2, 5>(kAlarmConfProfileExt),
                                      Range<1, 6>(kPmThresholdExt));
// Sets the same thirteen columns in the opposite order of tables, with the day thresholds first.
// The day values are 32 bits wide and the 15-minute values 16 bits, following the fields of the
// record.
constexpr std::array<Bind, 13> kPmThresholdModify{{
    {&kPmThresholdExt, 1, Vk::U32, OVRAM_AT(PmThreshold, coDayEs)},
    {&kPmThresholdExt, 2, Vk::U32, OVRAM_AT(PmThreshold, coDaySes)},
    {&kPmThresholdExt, 3, Vk::U32, OVRAM_AT(PmThreshold, coDayUas)},
    {&kPmThresholdExt, 4, Vk::U32, OVRAM_AT(PmThreshold, rtDayEs)},
    {&kPmThresholdExt, 5, Vk::U32, OVRAM_AT(PmThreshold, rtDaySes)},
    {&kPmThresholdExt, 6, Vk::U32, OVRAM_AT(PmThreshold, rtDayUas)},
    {&kAlarmConfProfileExt, 2, Vk::U16, OVRAM_AT(PmThreshold, co15MinSes)},
    {&kAlarmConfProfileExt, 3, Vk::U16, OVRAM_AT(PmThreshold, co15MinUas)},
    {&kAlarmConfProfileExt, 4, Vk::U16, OVRAM_AT(PmThreshold, rt15MinSes)},
    {&kAlarmConfProfileExt, 5, Vk::U16, OVRAM_AT(PmThreshold, rt15MinUas)},
    {&kAlarmConfProfile, 6, Vk::U16, OVRAM_AT(PmThreshold, co15MinEs)},
    {&kAlarmConfProfile, 15, Vk::U16, OVRAM_AT(PmThreshold, rt15MinEs)},
    SetConst(kAlarmConfProfile, 20, 1)}};
constexpr auto kPmThresholdAdd = SwapFirstTwo(kPmThresholdModify);

using ShdslLine = ShdslLineProfileRecord;
// Column 16 leads the walk although it is last in the modify list. Column 2 is read here and not
// written there, which explains twelve binds against eleven.
constexpr uint32_t kShdslProfileCols[] = {16, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 15};
constexpr auto kShdslProfileWalk = Get(kShdslSpanConfProfile, kShdslProfileCols);
// The four margins are signed bytes, so a negative margin keeps its sign. The transmission mode
// and the used margins go out as Vk::OneOctet and not as numbers. An SNMP agent can refuse a set
// whose value has the wrong type, so these kinds have to fit the objects.
constexpr std::array<Bind, 11> kShdslProfileModify{{
    {&kShdslSpanConfProfile, 3, Vk::Gauge, OVRAM_AT(ShdslLine, minLineRate)},
    {&kShdslSpanConfProfile, 4, Vk::Gauge, OVRAM_AT(ShdslLine, maxLineRate)},
    {&kShdslSpanConfProfile, 5, Vk::U32, OVRAM_AT(ShdslLine, psdMask)},
    {&kShdslSpanConfProfile, 6, Vk::OneOctet, OVRAM_AT(ShdslLine, transmissionMode)},
    {&kShdslSpanConfProfile, 9, Vk::I8, OVRAM_AT(ShdslLine, downCurrTargetMargin)},
    {&kShdslSpanConfProfile, 10, Vk::I8, OVRAM_AT(ShdslLine, downWorstTargetMargin)},
    {&kShdslSpanConfProfile, 11, Vk::I8, OVRAM_AT(ShdslLine, upCurrTargetMargin)},
    {&kShdslSpanConfProfile, 12, Vk::I8, OVRAM_AT(ShdslLine, upWorstTargetMargin)},
    {&kShdslSpanConfProfile, 13, Vk::OneOctet, OVRAM_AT(ShdslLine, usedTargetMargins)},
    {&kShdslSpanConfProfile, 15, Vk::U32, OVRAM_AT(ShdslLine, lineProbe)},
    SetConst(kShdslSpanConfProfile, 16, 1)}};
constexpr auto kShdslProfileAdd = SwapFirstTwo(kShdslProfileModify);
using ShdslPm = ShdslPmThresholdProfileRecord;
// Starts with column 9, the one that receives the constant 1 in a modify, and then runs from 2 to
// 8.
constexpr uint32_t kShdslAlarmCols[] = {9, 2, 3, 4, 5, 6, 7, 8};
constexpr auto kShdslAlarmWalk = Get(kShdslAlarmProfile, kShdslAlarmCols);
// Column 6 uses Vk::U16 while its neighbours 4, 5, 7 and 8 use Vk::GaugeU16. The fields look alike
// in the record, but gauge and integer are different types in SNMP, so the kinds should not be
// evened out.
constexpr std::array<Bind, 8> kShdslAlarmModify{{
    {&kShdslAlarmProfile, 2, Vk::I16, OVRAM_AT(ShdslPm, loopAttenuation)},
    {&kShdslAlarmProfile, 3, Vk::I16, OVRAM_AT(ShdslPm, snrMargin)},
    {&kShdslAlarmProfile, 4, Vk::GaugeU16, OVRAM_AT(ShdslPm, es)},
    {&kShdslAlarmProfile, 5, Vk::GaugeU16, OVRAM_AT(ShdslPm, ses)},
    {&kShdslAlarmProfile, 6, Vk::U16, OVRAM_AT(ShdslPm, crcAnomalies)},
    {&kShdslAlarmProfile, 7, Vk::GaugeU16, OVRAM_AT(ShdslPm, losws)},
    {&kShdslAlarmProfile, 8, Vk::GaugeU16, OVRAM_AT(ShdslPm, uas)},
    SetConst(kShdslAlarmProfile, 9, 1)}};
constexpr auto kShdslAlarmAdd = SwapFirstTwo(kShdslAlarmModify);

// ---- line ports, status and counters
using Port = AdslPortRecord;
// Draws on three tables under the same port index. Column 8 of the interface table is the only one
// of the five that kAdslPortModify does not write.
constexpr std::array<Bind, 5> kAdslPortWalk{{{&kAdslLine, 4}, {&kAdslLine, 5}, {&kIfEntry, 7}, {&kIfEntry, 8},
                                             {&kPortPolicing, 1}}};
constexpr std::array<Bind, 4> kAdslPortModify{{{&kAdslLine, 4, Vk::Text, OVRAM_AT(Port, lineProfile)},
                                               {&kAdslLine, 5, Vk::Text, OVRAM_AT(Port, pmThresholdProfile)},
                                               {&kIfEntry, 7, Vk::U32, OVRAM_AT(Port, adminState)},
                                               {&kPortPolicing, 1, Vk::Text, OVRAM_AT(Port, policingProfile)}}};
constexpr std::array<Bind, 1> kLineSettingGet{{{&kLineSetting, 1}}};
// A single value for the whole NE: the row has no index, so this does not depend on a port.
constexpr std::array<Bind, 1> kLineSettingSet{{{&kLineSetting, 1, Vk::U32, OVRAM_AT(NeSettingRecord, value)}}};
constexpr uint32_t kAtucPerfCols[] = {9, 11, 14, 15, 16, 18, 21, 22, 25, 28, 29};
constexpr uint32_t kAtucPerfExtCols[] = {7, 8, 11, 12, 15, 16};
// 11 + 6 + 12 = 29 counters from three tables, all for the port in the request. Since the row does
// not walk, they have to fit into one exchange.
constexpr auto kAtucCurrent = Cat(Get(kAtucPerf, kAtucPerfCols), Get(kAtucPerfExt, kAtucPerfExtCols),
                                  Range<1, 12>(kAtucPmExt));
constexpr uint32_t kAturPerfCols[] = {7, 9, 11, 12, 14, 16, 19, 21};
// The far-end side has fewer counters: 8 + 6 + 3 = 17 binds, against 29 in kAtucCurrent.
constexpr auto kAturCurrent = Cat(Get(kAturPerf, kAturPerfCols), Range<3, 8>(kAturPerfExt), Range<1, 3>(kAturPmExt));
// Columns 7 to 16 and 18 to 21, fourteen in all. Column 17 is passed over, here and in the list
// that follows.
constexpr auto kAtucChanCurrent = Cat(Range<7, 16>(kAtucChanPerf), Range<18, 21>(kAtucChanPerf));
constexpr auto kAturChanCurrent = Cat(Range<7, 16>(kAturChanPerf), Range<18, 21>(kAturChanPerf));
constexpr uint32_t kAtucIntervalCols[] = {3, 6, 7};
// 3 + 2 + 4 = 9 binds for one finished interval. kAturHistory gets by with 2 + 2 + 1 = 5.
constexpr auto kAtucHistory = Cat(Get(kAtucInterval, kAtucIntervalCols), Range<3, 4>(kAtucIntervalExt),
                                  Range<1, 4>(kAtucHistExt));
constexpr uint32_t kAturIntervalCols[] = {3, 5};
constexpr auto kAturHistory = Cat(Get(kAturInterval, kAturIntervalCols), Range<1, 2>(kAturIntervalExt),
                                  Range<1, 1>(kAturHistExt));
// The interval number follows the port, so a walk returns the intervals of one port in rising
// order before it goes on to the next port.
constexpr IxPart kIxInterval[] = {{Ix::Port, OVRAM_AT(AdslIntervalPmRecord, portIndex)},
                                  {Ix::U8, OVRAM_AT(AdslIntervalPmRecord, intervalNumber)}};
constexpr uint32_t kAtucPhysCols[] = {2, 4, 5, 7, 8};
constexpr uint32_t kAturPhysCols[] = {4, 5, 7, 8};
constexpr uint32_t kRateExtCols[] = {1, 2, 3, 5, 6};
// Five groups give 5 + 4 + 4 + 4 + 5 = 22 binds. Column 4 of kRateExt is left out: it is the
// object that kPowerState writes to ask for a change of power state.
constexpr auto kRateStatus = Cat(Get(kAtucPhys, kAtucPhysCols), Get(kAturPhys, kAturPhysCols),
                                 Range<1, 4>(kAtucChan), Range<1, 4>(kAturChan), Get(kRateExt, kRateExtCols));
// One bind per table, one for each end of the line, both under the same port index.
constexpr std::array<Bind, 2> kBits{{{&kBitsAtuc, 1}, {&kBitsAtur, 1}}};
using DiagControl = LoopDiagnosisControlRecord;
// Column 3 is missing on purpose of the layout: it carries the start and stop command, which
// kLoopDiagStart sets to 1 and kLoopDiagStop to 2.
constexpr uint32_t kLoopDiagStatusCols[] = {1, 2, 4, 5};
constexpr auto kLoopDiagStatus = Get(kLoopDiag, kLoopDiagStatusCols);
// The port and the profile name go out in the same request as the command and stand before it. The
// table has no row index, so the port is a value here.
constexpr std::array<Bind, 3> kLoopDiagStart{{{&kLoopDiag, 1, Vk::Port, OVRAM_AT(DiagControl, portIndex)},
                                              {&kLoopDiag, 2, Vk::Text, OVRAM_AT(DiagControl, profileName)},
                                              SetConst(kLoopDiag, 3, 1)}};
// Stopping needs no port, so this list reads nothing from the record. It is also the list that the
// request row names.
constexpr std::array<Bind, 1> kLoopDiagStop{{SetConst(kLoopDiag, 3, 2)}};
// PrepareLoopDiag puts this list in at run time. The check over the request table covers just
// kLoopDiagStop, so the start list needs its own.
static_assert(BindsFitFields(kLoopDiagStart));
constexpr uint32_t kLoopDiagHead[] = {1, 2, 4};
// Three status columns and the sixteen columns 6 to 21 make 19 binds. Columns 3 and 5 are not part
// of the result.
constexpr auto kLoopDiagResult = Cat(Get(kLoopDiag, kLoopDiagHead), Range<6, 21>(kLoopDiag));
using MonControl = LoopMonitoringControlRecord;
// Skips column 2, the command of this test, in the same manner as the diagnosis status skips its
// column 3.
constexpr uint32_t kLoopMonStatusCols[] = {1, 3, 4};
constexpr auto kLoopMonStatus = Get(kLoopMonitor, kLoopMonStatusCols);
// Works like the loop diagnosis but without a profile name, so the command sits in column 2
// instead of 3.
constexpr std::array<Bind, 2> kLoopMonStart{{{&kLoopMonitor, 1, Vk::Port, OVRAM_AT(MonControl, portIndex)},
                                             SetConst(kLoopMonitor, 2, 1)}};
constexpr std::array<Bind, 1> kLoopMonStop{{SetConst(kLoopMonitor, 2, 2)}};
static_assert(BindsFitFields(kLoopMonStart));
constexpr uint32_t kLoopMonResultCols[] = {1, 3, 5, 6, 7, 8};
constexpr auto kLoopMonResult = Get(kLoopMonitor, kLoopMonResultCols);
constexpr uint32_t kSeltStatusCols[] = {1, 3, 4};
constexpr auto kSeltStatus = Get(kSelt, kSeltStatusCols);
// Sends the command field itself instead of a constant. PrepareSelt lets no value but 1 through,
// so column 2 receives 1 whenever this list goes out.
constexpr std::array<Bind, 2> kSeltStart{{{&kSelt, 1, Vk::Port, OVRAM_AT(SeltStatusRecord, portIndex)},
                                          {&kSelt, 2, Vk::U32, OVRAM_AT(SeltStatusRecord, command)}}};
constexpr uint32_t kSeltResultCols[] = {1, 3, 5, 6};
constexpr auto kSeltResult = Get(kSelt, kSeltResultCols);
constexpr std::array<Bind, 1> kPowerState{{{&kRateExt, 4, Vk::U32, OVRAM_AT(AdslPowerStateCommandRecord, powerState)}}};
// The port index goes into the row name as a plain 32-bit number, whereas the ADSL tables use
// kinds made for ports, such as Ix::Port.
constexpr IxPart kIxBroadcastVlans[] = {{Ix::U32, OVRAM_AT(VlanBitmapRecord, portIndex)}};
constexpr std::array<Bind, 1> kBcastVlanGet{{{&kBcastVlan, 1}}};

// Command 1 selects the start list. Every other value, 0 or 7 as well as 2, selects the stop list,
// so an unknown command ends a test and does not raise an error.
int PrepareLoopDiag(const RequestSpec&, const BuildEnv&, const NeView&, Msg* request, Msg*, BindingList*, uint8_t*,
                    std::span<const Bind>* binds)
{
    // Checking the command field first keeps U32Of inside the request. The fields of the start
    // list are read later, when the binds are filled in.
    if (!Holds(request, OVRAM_AT(DiagControl, command)))
        return kNetDrvParseFailed;
    *binds = U32Of(request, OVRAM_AT(DiagControl, command)) == 1 ? S(kLoopDiagStart) : S(kLoopDiagStop);
    return 0;
}

// Same rule as PrepareLoopDiag: 1 starts, any other value stops. The binds chosen here differ in
// their table and in the column of the command.
int PrepareLoopMonitor(const RequestSpec&, const BuildEnv&, const NeView&, Msg* request, Msg*, BindingList*,
                       uint8_t*, std::span<const Bind>* binds)
{
    if (!Holds(request, OVRAM_AT(MonControl, command)))
        return kNetDrvParseFailed;
    *binds = U32Of(request, OVRAM_AT(MonControl, command)) == 1 ? S(kLoopMonStart) : S(kLoopMonStop);
    return 0;
}

// The NE can only start the single-ended test; stopping it is not offered.
int PrepareSelt(const RequestSpec&, const BuildEnv&, const NeView&, Msg* request, Msg*, BindingList*, uint8_t*,
                std::span<const Bind>*)
{
    // A request too short for the command gives kNetDrvParseFailed, while a complete one with an
    // unwanted command gives kNetDrvUnsupported. The caller can thus tell a malformed request from
    // one the NE cannot carry out.
    if (!Holds(request, OVRAM_AT(SeltStatusRecord, command)))
        return kNetDrvParseFailed;
    // Command 1 returns 0 and keeps the row's kSeltStart; 2 or 0 is turned down before anything is
    // sent.
    return U32Of(request, OVRAM_AT(SeltStatusRecord, command)) == 1 ? 0 : kNetDrvUnsupported;
}

using ShdslPort = ShdslPortRecord;
// SHDSL ports have an index kind of their own. PrepareShdslHistory likewise passes kPortKindShdsl
// when it turns an entity into a port number, so the ADSL index must not be used for these tables.
constexpr IxPart kIxShdslPort[] = {{Ix::PortShdsl, OVRAM_AT(ShdslPort, portIndex)}};
constexpr std::array<Bind, 4> kShdslPortWalk{{{&kShdslSpanConf, 2}, {&kShdslSpanConf, 3}, {&kIfEntry, 7},
                                              {&kIfEntry, 8}}};
// Writes the two profile names and the admin state. The fourth column of the walk, column 8 of the
// interface table, is left out.
constexpr std::array<Bind, 3> kShdslPortModify{{{&kShdslSpanConf, 2, Vk::Text, OVRAM_AT(ShdslPort, lineProfile)},
                                                {&kShdslSpanConf, 3, Vk::Text, OVRAM_AT(ShdslPort, pmThresholdProfile)},
                                                {&kIfEntry, 7, Vk::U32, OVRAM_AT(ShdslPort, adminState)}}};
// The rate status names its two endpoints itself: unit 1 on side 2, then unit 2 on side 1.
constexpr FieldAt kRatePort = OVRAM_AT(ShdslRateStatusRecord, portIndex);
// The index of the request row, a port alone. It applies to the span status columns, while the
// endpoint columns in kShdslRate bring longer indexes of their own.
constexpr IxPart kIxShdslRate[] = {{Ix::PortShdsl, kRatePort}};
constexpr IxPart kIxEndpoint12[] = {{Ix::PortShdsl, kRatePort}, {Ix::Const, {}, 1}, {Ix::Const, {}, 2}};
constexpr IxPart kIxEndpoint21[] = {{Ix::PortShdsl, kRatePort}, {Ix::Const, {}, 2}, {Ix::Const, {}, 1}};
// Three span columns, then two columns for each of the two endpoints, seven binds. The endpoint
// columns are the same both times, so their order is what tells the two ends apart in the list.
constexpr auto kShdslRate = Cat(Range<2, 4>(kShdslSpanStatus), Range<1, 2>(kShdslEndpointCurr, kIxEndpoint12),
                                Range<1, 2>(kShdslEndpointCurr, kIxEndpoint21));
// The unit field is used twice, once as the number itself and once to derive the side. A sender
// fills in one field, and the two sub-ids cannot contradict each other. PrepareShdslHistory places
// unit and side next to each other in the same way.
constexpr IxPart kIxUnit[] = {{Ix::PortShdsl, OVRAM_AT(ShdslCurrentPmRecord, portIndex)},
                              {Ix::U32, OVRAM_AT(ShdslCurrentPmRecord, unit)},
                              {Ix::Side, OVRAM_AT(ShdslCurrentPmRecord, unit)}};
// Twelve columns of the current endpoint counters and five of the one-day table, seventeen binds
// under the same unit index.
constexpr auto kShdslCurrent = Cat(Range<9, 20>(kShdslEndpointCurr), Range<3, 7>(kShdsl1Day));
constexpr auto kShdslHistory = Range<2, 6>(kShdsl15Min);

// SHDSL history: the rows of one unit of the ports under the entity.
int PrepareShdslHistory(const RequestSpec&, const BuildEnv& env, const NeView& ne, Msg* request, Msg* reply,
                        BindingList* list, uint8_t* pdu, std::span<const Bind>*)
{
    using R = ShdslIntervalPmRecord;
    // Makes sure the request reaches as far as the unit before the entity and the unit are read
    // from it.
    if (!Holds(request, OVRAM_AT(R, unit)))
        return kNetDrvParseFailed;
    const uint32_t entity = U32Of(request, OVRAM_AT(R, portIndex));
    const uint32_t unit = U32Of(request, OVRAM_AT(R, unit));
    // Interval 0 is where the first request starts. GetNext returns the row after the given name,
    // so the first row returned can be interval 1.
    uint32_t port = 0, interval = 0;
    // With no records and no more flag, this is the first request of the walk. It starts at the
    // lowest port number under the entity. Later calls have at least one of the two set and
    // continue from the last row received.
    if (reply->recordCount == 0 && reply->more == 0) {
        port = env.host->PortNumberRangeMin(entity, ne.modelType);
    } else {
        // Finds the last row received. With recordCount 5 and more 0 it is slot 4, the last
        // counted one. With more 1 it is slot 5, just behind the counted ones.
        const uint32_t slot = reply->more == 1 ? reply->recordCount : reply->recordCount - 1;
        // The record must reach to the end of intervalNumber, since the next step of the walk is
        // built from that field together with the port and the unit.
        if (!Records(reply) || reply->recordSize < OVRAM_AT(R, intervalNumber).End())
            return kNetDrvParseFailed;
        // Zeroed first because the copy may be shorter than the structure: if recordSize is
        // smaller, the fields behind it read as 0. Copying also avoids reading through a pointer
        // that may not be aligned.
        R last{};
        std::memcpy(&last, Records(reply) + static_cast<size_t>(slot) * reply->recordSize,
                    std::min<size_t>(sizeof last, reply->recordSize));
        // The walk goes on as long as the last row belongs to the entity itself or to something
        // below it, and has the requested unit. GetNext knows neither limit and runs on into rows
        // of other ports or units, so the end has to be noticed here.
        if ((last.portIndex != entity && !env.host->IsAncestorOf(entity, last.portIndex)) || last.unit != unit) {
            // The count is lowered just when it is above zero, so it cannot wrap. The end is
            // reported through kPduWalkDone with a return value of 0, which makes it a normal
            // finish and not an error.
            if (reply->recordCount > 0)
                --reply->recordCount;
            *pdu = kPduWalkDone;
            return 0;
        }
        // The record holds an entity index, but the row name needs the port number within the NE,
        // so it is converted back. Continuing from exactly this port and interval makes GetNext
        // deliver the following row.
        port = env.host->EntityIndexToPortNumber(last.portIndex, ne.modelType, kPortKindShdsl);
        interval = last.intervalNumber;
    }
    // One entry per column, five for columns 2 to 6. The list is filled here by hand because the
    // row itself names no index.
    list->resize(kShdslHistory.size());
    for (size_t k = 0; k < kShdslHistory.size(); ++k) {
        // A fresh copy for each column, as the finished name is moved into the list at the end of
        // the pass and cannot be used again.
        SubIds name = TemplateCopy(kShdsl15Min);
        // All other positions are counted from the column: port, unit and side follow directly,
        // and the interval comes at c + 5. The sub-id at c + 4 keeps the value it has in the
        // template.
        const size_t c = kShdsl15Min.columnPos;
        name[c] = kShdslHistory[k].col;
        name[c + 1] = port;
        name[c + 2] = unit;
        // The side follows from the unit and is not taken from the request, so the name holds a
        // matching pair.
        name[c + 3] = ShdslSide(unit);
        name[c + 5] = interval;
        (*list)[k].name = std::move(name);
        (*list)[k].value.type = kTypeNull;
    }
    return 0;
}

// Repeated from the bridge side because names in an unnamed namespace are visible in their own
// source file alone.
constexpr std::span<const IxPart> kNone{};
constexpr FieldAt kNoEntity{};
using W = Walk;

// A row is found by its code together with its type, so kTablePvcs stands twice: as a query it
// walks with kPvcWalk, as a modify it sends kPvcModify. Creating and deleting have codes of their
// own. Rows keyed by a name set trim, and the two port walks, ADSL and SHDSL, set minus1. Where a
// prepare function is given, the binds in the row are a default that it may replace.
constexpr RequestSpec kRequests[] = {
    // code type pdu walk more0 trim minus1 entity index binds prepare
    // The OAM loopback test reports its failure as an error status.
    {kTableAtmOamLoopback, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kOam1), PrepareOam, true},
    {kTablePvcs, kEmsQuery, 0, W::Entity, true, false, false, OVRAM_AT(Pvc, portIndex), kIxPvcOf<Pvc>, S(kPvcWalk)},
    {kTablePvcs, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPvcOf<Pvc>, S(kPvcModify)},
    {kTablePvcCreate, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPvcOf<Pvc>, S(kPvcAdd)},
    {kTablePvcDelete, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPvcOf<Pvc>, S(kPvcDelete)},
    {kTablePvcCheck, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kCheckResultTwice)},
    {kTablePvcCheck, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kPvcCheckSet)},
    {kTableIpTrafficProfileCheck, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kCheckResult)},
    {kTableIpTrafficProfileCheck, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kIpTrafficCheck)},
    {kTablePolicingProfileCheck, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kCheckResult)},
    {kTablePolicingProfileCheck, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kPolicingCheck)},
    {kTablePortMacLimitCheck, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kCheckResult)},
    {kTablePortMacLimitCheck, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kMacLimitCheck)},
    {kTableBoardSettingCheck, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kCheckResult)},
    {kTableBoardSettingCheck, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kBoardCheck)},
    {kTableIpoaNextHops, kEmsQuery, 0, W::Walk, true, true, false, kNoEntity, kIxNameOf<Hop>, S(kNextHopWalk)},
    {kTableIpoaNextHops, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<Hop>, S(kNextHopModify)},
    {kTableIpoaNextHopCreate, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<Hop>, S(kNextHopAdd)},
    {kTableIpTrafficProfiles, kEmsQuery, 0, W::Walk, true, true, false, kNoEntity, kIxNameOf<Traffic>,
     S(kIpTrafficWalk)},
    {kTableIpTrafficProfiles, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<Traffic>,
     S(kIpTrafficModify)},
    {kTableIpTrafficProfileCreate, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<Traffic>,
     S(kIpTrafficAdd)},
    {kTablePolicingProfiles, kEmsQuery, 0, W::Walk, true, true, false, kNoEntity, kIxNameOf<Policing>,
     S(kPolicingWalk)},
    {kTablePolicingProfiles, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<Policing>,
     S(kPolicingModify)},
    {kTablePolicingProfileCreate, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<Policing>,
     S(kPolicingAdd)},
    {kTableCurrentPmAtucPhys, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxPortOf<AdslCurrentPmRecord>,
     S(kAtucCurrent)},
    {kTableCurrentPmAturPhys, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxPortOf<AdslCurrentPmRecord>,
     S(kAturCurrent)},
    {kTableCurrentPmAtucChannel1, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxPortOf<AdslChannelPmRecord>,
     S(kAtucChanCurrent)},
    {kTableCurrentPmAturChannel1, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxPortOf<AdslChannelPmRecord>,
     S(kAturChanCurrent)},
    {kTableHistoryPmAtucPhys, kEmsQuery, 0, W::EntityDrop, false, false, false, OVRAM_AT(AdslIntervalPmRecord,
     portIndex),
     kIxInterval, S(kAtucHistory)},
    {kTableHistoryPmAturPhys, kEmsQuery, 0, W::EntityDrop, false, false, false, OVRAM_AT(AdslIntervalPmRecord,
     portIndex),
     kIxInterval, S(kAturHistory)},
    {kTableAdslPorts, kEmsQuery, 0, W::Entity, false, false, true, OVRAM_AT(Port, portIndex), kIxPortOf<Port>,
     S(kAdslPortWalk)},
    {kTableAdslPorts, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPortOf<Port>, S(kAdslPortModify)},
    {kTableXdslLineSetting, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kLineSettingGet)},
    {kTableXdslLineSetting, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kLineSettingSet)},
    {kTableAdslLineProfiles, kEmsQuery, 0, W::Walk, true, true, false, kNoEntity, kIxNameOf<Line>, S(kLineProfileWalk)},
    {kTableAdslLineProfiles, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<Line>,
     S(kLineProfileModify)},
    {kTableAdslLineProfileCreate, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<Line>,
     S(kLineProfileAdd)},
    {kTablePmThresholdProfiles, kEmsQuery, 0, W::Walk, true, true, false, kNoEntity, kIxNameOf<PmThreshold>,
     S(kPmThresholdWalk)},
    {kTablePmThresholdProfiles, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<PmThreshold>,
     S(kPmThresholdModify)},
    {kTablePmThresholdProfileCreate, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<PmThreshold>,
     S(kPmThresholdAdd)},
    {kTableAdslRateStatus, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxPortOf<AdslRateStatusRecord>,
     S(kRateStatus)},
    {kTableBitsAllocation, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxPortOf<BitsAllocationRecord>,
     S(kBits)},
    {kTableLoopDiagnosis, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kLoopDiagStatus)},
    {kTableLoopDiagnosis, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kLoopDiagStop),
     PrepareLoopDiag},
    {kTableLoopDiagnosisResult, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kLoopDiagResult)},
    {kTableLoopMonitoring, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kLoopMonStatus)},
    {kTableLoopMonitoring, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kLoopMonStop),
     PrepareLoopMonitor},
    {kTableLoopMonitoringResult, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kLoopMonResult)},
    {kTableSingleEndedLoopTest, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kSeltStatus)},
    {kTableSingleEndedLoopTest, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kSeltStart),
     PrepareSelt},
    {kTableSingleEndedLoopTestResult, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kSeltResult)},
    {kTablePowerStateTransition, kEmsModify, 0, W::None, false, false, false, kNoEntity,
     kIxPortOf<AdslPowerStateCommandRecord>, S(kPowerState)},
    {kTableBroadcastVlans, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxBroadcastVlans, S(kBcastVlanGet)},
    {kTableShdslLineProfiles, kEmsQuery, 0, W::Walk, true, true, false, kNoEntity, kIxNameOf<ShdslLine>,
     S(kShdslProfileWalk)},
    {kTableShdslLineProfiles, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<ShdslLine>,
     S(kShdslProfileModify)},
    {kTableShdslLineProfileCreate, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<ShdslLine>,
     S(kShdslProfileAdd)},
    {kTableShdslPmThresholdProfiles, kEmsQuery, 0, W::Walk, true, true, false, kNoEntity, kIxNameOf<ShdslPm>,
     S(kShdslAlarmWalk)},
    {kTableShdslPmThresholdProfiles, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<ShdslPm>,
     S(kShdslAlarmModify)},
    {kTableShdslPmThresholdProfileCreate, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<ShdslPm>,
     S(kShdslAlarmAdd)},
    {kTableShdslPorts, kEmsQuery, 0, W::Entity, false, false, true, OVRAM_AT(ShdslPort, portIndex), kIxShdslPort,
     S(kShdslPortWalk)},
    {kTableShdslPorts, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxShdslPort, S(kShdslPortModify)},
    {kTableShdslRateStatus, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxShdslRate, S(kShdslRate)},
    {kTableShdslCurrentPm, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxUnit, S(kShdslCurrent)},
    {kTableShdslHistoryPm, kEmsQuery, kPduGetNext, W::None, false, false, false, kNoEntity, kNone, S(kShdslHistory),
     PrepareShdslHistory},
};

// Covers the lists named in the rows. A list that a prepare function chooses at run time needs a
// check of its own beside its definition, as kOam2 and kLoopDiagStart have.
static_assert(RowsFitFields(kRequests), "a row reads past the field it names");

} // namespace

// Hands out a view of the constant table without copying it. The array lives as long as the
// program, so the caller may keep the span.
std::span<const RequestSpec> XdslRequests() { return kRequests; }

} // namespace ovram::snmp::drv
