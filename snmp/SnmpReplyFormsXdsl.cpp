// Reply forms of the xDSL profiles and ports, the line tests and the line
// performance counters.
#include "core/wire/records/ProfileRecords.h"
#include "core/wire/records/XdslPortRecords.h"
#include "snmp/SnmpFamilyFormSupport.h"

namespace ovram::snmp::drv::fam {
namespace {

using namespace tpl;
using X = Xk;

// ---------------------------------------------------------------- ADSL line profiles (144 bytes)
constexpr uint8_t kLineQueryCols[] = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                      18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
constexpr uint8_t kLineEchoCols[] = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                     18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
constexpr uint8_t kCol1[] = {1};
constexpr uint8_t kEntModifyCols[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kEntAddCols[] = {2, 1, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kCol30[] = {30};

constexpr GroupSpec kLineQueryG[] = {GName(kLineConfProfile, kLineQueryCols, 14), GName(kConfProfileExt, kCol1, 14),
                                     GName(kLineProfileExt, kEntModifyCols, 15)};
constexpr GroupSpec kLineModifyG[] = {GName(kLineProfileExt, kEntModifyCols, 15), GName(kConfProfileExt, kCol1, 14),
                                      GName(kLineConfProfile, kLineEchoCols, 14)};
constexpr GroupSpec kLineAddG[] = {GName(kLineProfileExt, kEntAddCols, 15), GName(kConfProfileExt, kCol1, 14),
                                   GName(kLineConfProfile, kLineEchoCols, 14)};
constexpr GroupSpec kLineDeleteG[] = {GName(kLineConfProfile, kCol30, 14)};

// The same fields from the standard row (l), the extension row (x) and the
// NE's own row (e); the echoes set the row state to 1.
constexpr std::array<XField, 39> LineProfileFields(uint8_t l, uint8_t x, uint8_t e, bool query)
{
    return {{Name(0, l), Fi(36, x, 1), Fi(40, l, 2), Fi(44, l, 6, 2), Fi(46, l, 5, 2), Fi(48, l, 4, 2),
             Fi(50, l, 8, 2), Fi(52, l, 7, 2), Fi(54, l, 9, 2), Fi(56, l, 10, 2), Fi(58, l, 20, 2),
             Fi(60, l, 19, 2), Fi(62, l, 18, 2), Fi(64, l, 22, 2), Fi(66, l, 21, 2), Fi(68, l, 23, 2),
             Fi(70, l, 24, 2), Fi(72, l, 11), Fi(76, l, 12), Fi(80, l, 13), Fi(84, l, 14), Fi(88, l, 15, 1),
             Fi(90, e, 10, 2), Fi(92, l, 25), Fi(96, l, 26), Fi(100, l, 27), Fi(104, l, 28), Fi(108, l, 29, 1),
             Fi(110, e, 11, 2), Fi(112, e, 1, 2), Fi(114, e, 2, 2), Fi(116, e, 4), Fi(120, e, 5), Fi(124, e, 6),
             Fi(128, e, 8), Fi(132, e, 7), Fk(X::NonZero, 136, e, 9), query ? Fi(140, l, 30) : Const(140, 1)}};
}
constexpr auto kLineQueryF = LineProfileFields(0, 1, 2, true);
constexpr auto kLineEchoF = LineProfileFields(2, 1, 0, false);
constexpr XField kLineDeleteF[] = {Name(0), Const(140, 6)};

// ---------------------------------------------------------------- ADSL line ports (152 bytes)
constexpr uint8_t kCols45[] = {4, 5};
constexpr uint8_t kCols78[] = {7, 8};
constexpr uint8_t kCol7[] = {7};
constexpr GroupSpec kPortQueryG[] = {G(kAdslLine, kCols45), G(kIfEntry, kCols78), G(kPortPolicing, kCol1)};
constexpr GroupSpec kPortEchoG[] = {G(kAdslLine, kCols45), G(kIfEntry, kCol7), G(kPortPolicing, kCol1)};
constexpr XField kPortQueryF[] = {IndexPort(0), Text(12, 0, 4), Text(45, 0, 5), Text(78, 2, 1), Fi(112, 1, 7),
                                  Fi(116, 1, 8)};
constexpr XField kPortEchoF[] = {IndexPort(0), Text(12, 0, 4), Text(45, 0, 5), Text(78, 2, 1), Fi(112, 1, 7)};

constexpr GroupSpec kLineSettingG[] = {G(kLineSetting, kCol1)};
constexpr XField kLineSettingF[] = {Fi(0, 0, 1)};
constexpr GroupSpec kBcastVlanG[] = {G(kBcastVlan, kCol1)};
constexpr XField kBcastVlanF[] = {IndexNum(0, 0, 0), Octets(4, 0, 1, 512)};

// ---------------------------------------------------------------- rate status (92 bytes)
constexpr uint8_t kAtucPhysCols[] = {2, 4, 5, 7, 8};
constexpr uint8_t kAturPhysCols[] = {4, 5, 7, 8};
constexpr uint8_t kCols1to4[] = {1, 2, 3, 4};
constexpr uint8_t kRateExtCols[] = {1, 2, 3, 5, 6};
constexpr GroupSpec kRateG[] = {G(kAtucPhys, kAtucPhysCols), G(kAturPhys, kAturPhysCols), G(kAtucChan, kCols1to4),
                                G(kAturChan, kCols1to4), G(kRateExt, kRateExtCols)};
constexpr XField kRateF[] = {
    IndexPort(0), Fi(4, 0, 4, 2), Fi(6, 0, 5, 2), Fi(8, 0, 7, 2), Fi(12, 0, 8), Fi(16, 2, 2), Fi(20, 2, 3),
    Fi(24, 2, 1, 2), Fi(28, 2, 4), Octets(32, 0, 2, 12), Fi(44, 4, 5, 2), Fi(46, 1, 4, 2), Fi(48, 1, 5, 2),
    Fi(52, 1, 8), Fi(56, 3, 2), Fi(60, 3, 3), Fi(64, 1, 7, 2), Fi(66, 3, 1, 2), Fi(68, 3, 4), Fi(72, 4, 6, 2),
    Fi(76, 4, 1), Fk(X::NonZero, 80, 4, 2), Fi(84, 4, 3)};
constexpr uint8_t kCol4[] = {4};
constexpr GroupSpec kPowerG[] = {G(kRateExt, kCol4)};
constexpr XField kPowerF[] = {IndexPort(0), Fi(4, 0, 4)};

// ---------------------------------------------------------------- PM-threshold profiles (76 bytes)
constexpr uint8_t kAlarmCols[] = {6, 15, 20};
constexpr uint8_t kCols2to5[] = {2, 3, 4, 5};
constexpr uint8_t kCols1to6[] = {1, 2, 3, 4, 5, 6};
constexpr uint8_t kCols213456[] = {2, 1, 3, 4, 5, 6};
constexpr uint8_t kCol20[] = {20};
constexpr GroupSpec kPmQueryG[] = {GName(kAlarmConfProfile, kAlarmCols, 14), GName(kAlarmConfProfileExt, kCols2to5, 14),
                                   GName(kPmThresholdExt, kCols1to6, 15)};
constexpr GroupSpec kPmModifyG[] = {GName(kPmThresholdExt, kCols1to6, 15), GName(kAlarmConfProfileExt, kCols2to5, 14),
                                    GName(kAlarmConfProfile, kAlarmCols, 14)};
constexpr GroupSpec kPmAddG[] = {GName(kPmThresholdExt, kCols213456, 15), GName(kAlarmConfProfileExt, kCols2to5, 14),
                                 GName(kAlarmConfProfile, kAlarmCols, 14)};
constexpr GroupSpec kPmDeleteG[] = {GName(kAlarmConfProfile, kCol20, 14)};
constexpr std::array<XField, 14> PmFields(uint8_t a, uint8_t x, uint8_t e, bool query)
{
    return {{Name(0, a), Fi(34, a, 6, 2), Fi(36, x, 2, 2), Fi(38, x, 3, 2), Fi(40, e, 1), Fi(44, e, 2), Fi(48, e, 3),
             Fi(52, a, 15, 2), Fi(54, x, 4, 2), Fi(56, x, 5, 2), Fi(60, e, 4), Fi(64, e, 5), Fi(68, e, 6),
             query ? Fi(72, a, 20) : Const(72, 1)}};
}
constexpr auto kPmQueryF = PmFields(0, 1, 2, true);
constexpr auto kPmEchoF = PmFields(2, 1, 0, false);
constexpr XField kPmDeleteF[] = {Name(0), Const(72, 6)};

// ---------------------------------------------------------------- SHDSL line profiles (72 bytes)
constexpr uint8_t kShdslQueryCols[] = {16, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 15};
constexpr uint8_t kShdslModifyCols[] = {3, 4, 5, 6, 9, 10, 11, 12, 13, 15, 16};
constexpr uint8_t kShdslAddCols[] = {4, 3, 5, 6, 9, 10, 11, 12, 13, 15, 16};
constexpr uint8_t kCol16[] = {16};
constexpr GroupSpec kShdslQueryG[] = {GName(kShdslSpanConfProfile, kShdslQueryCols, 13)};
constexpr GroupSpec kShdslModifyG[] = {GName(kShdslSpanConfProfile, kShdslModifyCols, 13)};
constexpr GroupSpec kShdslAddG[] = {GName(kShdslSpanConfProfile, kShdslAddCols, 13)};
constexpr GroupSpec kShdslDeleteG[] = {GName(kShdslSpanConfProfile, kCol16, 13)};
constexpr std::array<XField, 13> ShdslProfileFields(bool query)
{
    return {{Name(0), query ? Fi(36, 0, 2) : Const(36, 1), Fi(40, 0, 3), Fi(44, 0, 4), Fi(48, 0, 9, 1),
             Fi(49, 0, 10, 1), Fi(50, 0, 11, 1), Fi(51, 0, 12, 1), Fk(X::FirstOctet, 52, 0, 13),
             Fk(X::FirstOctet, 56, 0, 6), Fi(60, 0, 5), Fi(64, 0, 15), Fi(68, 0, 16)}};
}
constexpr auto kShdslQueryF = ShdslProfileFields(true);
constexpr auto kShdslEchoF = ShdslProfileFields(false);
constexpr XField kShdslDeleteF[] = {Name(0), Const(68, 6)};

// ---------------------------------------------------------------- SHDSL ports (112 bytes) and rate (32 bytes)
constexpr uint8_t kCols23[] = {2, 3};
constexpr GroupSpec kShdslPortQueryG[] = {G(kShdslSpanConf, kCols23), G(kIfEntry, kCols78)};
constexpr GroupSpec kShdslPortEchoG[] = {G(kShdslSpanConf, kCols23), G(kIfEntry, kCol7)};
constexpr XField kShdslPortQueryF[] = {IndexPort(0, 0, 0, kPortKindShdsl), Text(4, 0, 2), Text(37, 0, 3),
                                       Fi(72, 1, 7), Fi(76, 1, 8)};
constexpr XField kShdslPortEchoF[] = {IndexPort(0, 0, 0, kPortKindShdsl), Text(4, 0, 2), Text(37, 0, 3),
                                      Fi(72, 1, 7)};
constexpr uint8_t kCols234[] = {2, 3, 4};
constexpr uint8_t kCols12[] = {1, 2};
constexpr GroupSpec kShdslRateG[] = {G(kShdslSpanStatus, kCols234), G(kShdslEndpointCurr, kCols12),
                                     G(kShdslEndpointCurr, kCols12)};
constexpr XField kShdslRateF[] = {IndexPort(0, 0, 0, kPortKindShdsl), Fk(X::FirstOctet, 4, 0, 4), Fi(8, 0, 2),
                                  Fi(12, 0, 3), Fi(16, 1, 2), Fi(20, 2, 2), Fi(24, 1, 1), Fi(28, 2, 1)};

// ---------------------------------------------------------------- SHDSL PM-threshold profiles (52 bytes)
constexpr uint8_t kShdslAlarmQueryCols[] = {9, 2, 3, 4, 5, 6, 7, 8};
constexpr uint8_t kShdslAlarmModifyCols[] = {2, 3, 4, 5, 6, 7, 8, 9};
constexpr uint8_t kShdslAlarmAddCols[] = {3, 2, 4, 5, 6, 7, 8, 9};
constexpr uint8_t kCol9[] = {9};
constexpr GroupSpec kShdslAlarmQueryG[] = {GName(kShdslAlarmProfile, kShdslAlarmQueryCols, 13)};
constexpr GroupSpec kShdslAlarmModifyG[] = {GName(kShdslAlarmProfile, kShdslAlarmModifyCols, 13)};
constexpr GroupSpec kShdslAlarmAddG[] = {GName(kShdslAlarmProfile, kShdslAlarmAddCols, 13)};
constexpr GroupSpec kShdslAlarmDeleteG[] = {GName(kShdslAlarmProfile, kCol9, 13)};
constexpr XField kShdslAlarmF[] = {Name(0), Fi(34, 0, 2, 2), Fi(36, 0, 3, 2), Fi(38, 0, 4, 2), Fi(40, 0, 5, 2),
                                   Fi(42, 0, 8, 2), Fi(44, 0, 7, 2), Fi(46, 0, 6, 2), Fi(48, 0, 9)};
constexpr XField kShdslAlarmDeleteF[] = {Name(0), Const(48, 6)};

// ---------------------------------------------------------------- line tests
constexpr GroupSpec kBitsG[] = {G(kBitsAtuc, kCol1), G(kBitsAtur, kCol1)};
constexpr XField kBitsF[] = {IndexPort(0), Octets(4, 0, 1, 512), Octets(516, 1, 1, 64)};
constexpr uint8_t kDiagQueryCols[] = {1, 2, 4, 5};
constexpr uint8_t kCols123[] = {1, 2, 3};
constexpr uint8_t kCol3[] = {3};
constexpr GroupSpec kDiagQueryG[] = {G(kLoopDiag, kDiagQueryCols)};
constexpr GroupSpec kDiagStartG[] = {G(kLoopDiag, kCols123)};
constexpr GroupSpec kDiagStopG[] = {G(kLoopDiag, kCol3)};
constexpr XField kDiagQueryF[] = {ValuePort(0, 0, 1), Text(4, 0, 2), Fi(44, 0, 4), Fi(48, 0, 5)};
constexpr XField kDiagStartF[] = {ValuePort(0, 0, 1), Text(4, 0, 2), Fi(40, 0, 3)};
// Stopping names no port: the echo gives back what the dialog sent.
constexpr XField kDiagStopF[] = {{.off = 0, .kind = X::RequestCopy, .width = 52}, Fi(40, 0, 3)};
constexpr uint8_t kDiagResultCols[] = {1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
constexpr GroupSpec kDiagResultG[] = {G(kLoopDiag, kDiagResultCols)};
constexpr XField kDiagResultF[] = {
    ValuePort(0, 0, 1), Text(4, 0, 2), Fi(40, 0, 4), Fi(44, 0, 6), Fi(48, 0, 7, 2), Fi(50, 0, 8, 2),
    Fi(52, 0, 9, 2), Fi(54, 0, 10, 2), Fi(56, 0, 11), Fi(60, 0, 12, 2), Fi(62, 0, 13, 2), Fi(64, 0, 14, 2),
    Fi(66, 0, 15, 2), Fk(X::Be16, 68, 0, 16, 1024), Fk(X::Be16, 1092, 0, 17, 128), Octets(1220, 0, 18, 512),
    Octets(1732, 0, 19, 64), Octets(1796, 0, 20, 512), Octets(2308, 0, 21, 64)};
constexpr uint8_t kCols134[] = {1, 3, 4};
constexpr uint8_t kCol2[] = {2};
constexpr GroupSpec kMonQueryG[] = {G(kLoopMonitor, kCols134)};
constexpr GroupSpec kMonStartG[] = {G(kLoopMonitor, kCols12)};
constexpr GroupSpec kMonStopG[] = {G(kLoopMonitor, kCol2)};
constexpr XField kTestQueryF[] = {ValuePort(0, 0, 1), Fi(8, 0, 3), Fi(12, 0, 4)};
constexpr XField kTestStartF[] = {ValuePort(0, 0, 1), Fi(4, 0, 2)};
constexpr XField kMonStopF[] = {{.off = 0, .kind = X::RequestCopy, .width = 16}, Fi(4, 0, 2)};
constexpr uint8_t kMonResultCols[] = {1, 3, 5, 6, 7, 8};
constexpr GroupSpec kMonResultG[] = {G(kLoopMonitor, kMonResultCols)};
constexpr XField kMonResultF[] = {ValuePort(0, 0, 1), Fi(4, 0, 3), Fk(X::Be16, 8, 0, 5, 1024),
                                  Fk(X::Be16, 1032, 0, 6, 128), Octets(1160, 0, 7, 512), Octets(1672, 0, 8, 64)};
constexpr GroupSpec kSeltQueryG[] = {G(kSelt, kCols134)};
constexpr GroupSpec kSeltStartG[] = {G(kSelt, kCols12)};
constexpr uint8_t kSeltResultCols[] = {1, 3, 5, 6};
constexpr GroupSpec kSeltResultG[] = {G(kSelt, kSeltResultCols)};
constexpr XField kSeltResultF[] = {ValuePort(0, 0, 1), Fi(4, 0, 3), Fi(8, 0, 5), Fi(12, 0, 6)};

// ---------------------------------------------------------------- ADSL counters
constexpr uint8_t kAtucPerfCols[] = {9, 11, 14, 15, 16, 18, 21, 22, 25, 28, 29};
constexpr uint8_t kAtucPerfExtCols[] = {7, 8, 11, 12, 15, 16};
constexpr uint8_t kCols1to12[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr GroupSpec kAtucCurrentG[] = {G(kAtucPerf, kAtucPerfCols), G(kAtucPerfExt, kAtucPerfExtCols),
                                       G(kAtucPmExt, kCols1to12)};
constexpr XField kAtucCurrentF[] = {
    IndexPort(0), Fi(4, 0, 9), Fi(8, 0, 11), Fi(12, 0, 14), Fi(16, 1, 7), Fi(20, 1, 8), Fi(24, 2, 2), Fi(28, 2, 1),
    Fi(32, 2, 3), Fi(36, 0, 15), Fi(40, 2, 4), Fi(44, 0, 16), Fi(48, 0, 18), Fi(52, 0, 21), Fi(56, 1, 11),
    Fi(60, 1, 12), Fi(64, 2, 6), Fi(68, 2, 5), Fi(72, 2, 7), Fi(76, 0, 22), Fi(80, 2, 8), Fi(84, 0, 25),
    Fi(88, 0, 28), Fi(92, 1, 15), Fi(96, 1, 16), Fi(100, 2, 10), Fi(104, 2, 9), Fi(108, 2, 11), Fi(112, 0, 29),
    Fi(116, 2, 12)};
constexpr uint8_t kAturPerfCols[] = {7, 9, 11, 12, 14, 16, 19, 21};
constexpr uint8_t kCols3to8[] = {3, 4, 5, 6, 7, 8};
constexpr GroupSpec kAturCurrentG[] = {G(kAturPerf, kAturPerfCols), G(kAturPerfExt, kCols3to8),
                                       G(kAturPmExt, kCols123)};
constexpr XField kAturCurrentF[] = {
    IndexPort(0), Fi(4, 0, 7), Fi(8, 0, 9), Fi(12, 0, 11), Fi(16, 1, 3), Fi(20, 1, 4), Fi(32, 2, 1), Fi(44, 0, 12),
    Fi(48, 0, 14), Fi(52, 0, 16), Fi(56, 1, 5), Fi(60, 1, 6), Fi(72, 2, 2), Fi(84, 0, 19), Fi(88, 0, 21),
    Fi(92, 1, 7), Fi(96, 1, 8), Fi(108, 2, 3)};
constexpr uint8_t kChanCols[] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21};
constexpr GroupSpec kAtucChanG[] = {G(kAtucChanPerf, kChanCols)};
constexpr GroupSpec kAturChanG[] = {G(kAturChanPerf, kChanCols)};
constexpr std::array<XField, 15> ChannelFields()
{
    std::array<XField, 15> a{};
    a[0] = IndexPort(0);
    for (uint16_t k = 0; k < 14; ++k)
        a[k + 1] = Fi(static_cast<uint16_t>(4 + 4 * k), 0, kChanCols[k]);
    return a;
}
constexpr auto kChanF = ChannelFields();
constexpr uint8_t kAtucIntervalCols[] = {3, 6, 7};
constexpr uint8_t kCols34[] = {3, 4};
constexpr GroupSpec kAtucHistoryG[] = {G(kAtucInterval, kAtucIntervalCols), G(kAtucIntervalExt, kCols34),
                                       G(kAtucHistExt, kCols1to4)};
constexpr XField kAtucHistoryF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), Fi(8, 0, 3), Fi(12, 0, 6), Fi(16, 1, 3),
                                    Fi(20, 1, 4), Fi(24, 2, 2), Fi(28, 2, 1), Fi(32, 2, 3), Fi(36, 0, 7),
                                    Fi(40, 2, 4), IntervalEnd(44, 4)};
constexpr uint8_t kCols35[] = {3, 5};
constexpr GroupSpec kAturHistoryG[] = {G(kAturInterval, kCols35), G(kAturIntervalExt, kCols12),
                                       G(kAturHistExt, kCol1)};
constexpr XField kAturHistoryF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), Fi(8, 0, 3), Fi(12, 0, 5), Fi(16, 1, 1),
                                    Fi(20, 1, 2), Fi(32, 2, 1), IntervalEnd(44, 4)};

// ---------------------------------------------------------------- SHDSL counters
constexpr uint8_t kCols9to20[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr uint8_t kCols3to7[] = {3, 4, 5, 6, 7};
constexpr GroupSpec kShdslCurrentG[] = {G(kShdslEndpointCurr, kCols9to20), G(kShdsl1Day, kCols3to7)};
constexpr XField kShdslCurrentF[] = {
    IndexPort(0, 0, 0, kPortKindShdsl), IndexNum(4, 0, 1), Fi(8, 0, 9), Fi(12, 0, 10), Fi(16, 0, 11),
    Fi(20, 0, 14), Fi(24, 0, 13), Fi(28, 0, 12), Fi(32, 0, 15), Fi(36, 0, 16), Fi(40, 0, 17), Fi(44, 0, 20),
    Fi(48, 0, 19), Fi(52, 0, 18), Fi(56, 1, 3), Fi(60, 1, 4), Fi(64, 1, 7), Fi(68, 1, 6), Fi(72, 1, 5)};
constexpr uint8_t kCols2to6[] = {2, 3, 4, 5, 6};
constexpr GroupSpec kShdslHistoryG[] = {G(kShdsl15Min, kCols2to6)};
constexpr XField kShdslHistoryF[] = {IndexPort(0, 0, 0, kPortKindShdsl), IndexNum(4, 0, 1), IndexNum(8, 0, 4, 1),
                                     Fi(12, 0, 2), Fi(16, 0, 3), Fi(20, 0, 6), Fi(24, 0, 5), Fi(28, 0, 4),
                                     IntervalEnd(32, 8)};

constexpr XForm kForms[] = {
    {640, 1, 144, true, kLineQueryG, kLineQueryF},
    {640, 2, 144, false, kLineModifyG, kLineEchoF},
    {641, 2, 144, false, kLineAddG, kLineEchoF},
    {642, 2, 144, false, kLineDeleteG, kLineDeleteF},
    {630, 1, 152, true, kPortQueryG, kPortQueryF},
    {630, 2, 152, false, kPortEchoG, kPortEchoF},
    {631, 1, 4, false, kLineSettingG, kLineSettingF},
    {670, 1, 516, false, kBcastVlanG, kBcastVlanF},
    {661, 1, 92, false, kRateG, kRateF},
    {669, 2, 8, false, kPowerG, kPowerF},
    {650, 1, 76, true, kPmQueryG, kPmQueryF},
    {650, 2, 76, false, kPmModifyG, kPmEchoF},
    {651, 2, 76, false, kPmAddG, kPmEchoF},
    {652, 2, 76, false, kPmDeleteG, kPmDeleteF},
    {662, 1, 580, false, kBitsG, kBitsF},
    {663, 1, 52, false, kDiagQueryG, kDiagQueryF},
    {663, 2, 52, false, kDiagStartG, kDiagStartF},
    {663, 2, 52, false, kDiagStopG, kDiagStopF},
    {664, 1, 2372, false, kDiagResultG, kDiagResultF},
    {665, 1, 16, false, kMonQueryG, kTestQueryF},
    {665, 2, 16, false, kMonStartG, kTestStartF},
    {665, 2, 16, false, kMonStopG, kMonStopF},
    {666, 1, 1736, false, kMonResultG, kMonResultF},
    {667, 1, 16, false, kSeltQueryG, kTestQueryF},
    {667, 2, 16, false, kSeltStartG, kTestStartF},
    {668, 1, 16, false, kSeltResultG, kSeltResultF},
    {600, 1, 120, false, kAtucCurrentG, kAtucCurrentF},
    {601, 1, 120, false, kAturCurrentG, kAturCurrentF},
    {602, 1, 60, false, kAtucChanG, kChanF},
    {603, 1, 60, false, kAturChanG, kChanF},
    {616, 1, 48, true, kAtucHistoryG, kAtucHistoryF},
    {617, 1, 48, true, kAturHistoryG, kAturHistoryF},
    {800, 1, 72, true, kShdslQueryG, kShdslQueryF},
    {800, 2, 72, false, kShdslModifyG, kShdslEchoF},
    {801, 2, 72, false, kShdslAddG, kShdslEchoF},
    {802, 2, 72, false, kShdslDeleteG, kShdslDeleteF},
    {808, 1, 112, true, kShdslPortQueryG, kShdslPortQueryF},
    {808, 2, 112, false, kShdslPortEchoG, kShdslPortEchoF},
    {809, 1, 32, false, kShdslRateG, kShdslRateF},
    {804, 1, 52, true, kShdslAlarmQueryG, kShdslAlarmF},
    {804, 2, 52, false, kShdslAlarmModifyG, kShdslAlarmF},
    {805, 2, 52, false, kShdslAlarmAddG, kShdslAlarmF},
    {806, 2, 52, false, kShdslAlarmDeleteG, kShdslAlarmDeleteF},
    {810, 1, 76, false, kShdslCurrentG, kShdslCurrentF},
    {811, 1, 36, true, kShdslHistoryG, kShdslHistoryF},
};

static_assert(FieldsFitRecords(kForms), "a field lies outside its record");

} // namespace

std::span<const XForm> XdslForms() { return kForms; }

} // namespace ovram::snmp::drv::fam
