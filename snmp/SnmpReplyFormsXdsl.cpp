// Reply forms of the xDSL profiles and ports, the line tests and the line
// performance counters.
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/wire/layouts/PmRecords.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "snmp/SnmpFamilyForms.h"
#include "snmp/SnmpFormRows.h"

namespace ovram::snmp::drv::fam {
namespace {

using namespace tpl;
using X = FieldKind;

// ---------------------------------------------------------------- ADSL line profiles
constexpr uint8_t kLineQueryCols[] = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                      18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
// Column 16, the far end's rate mode in the ADSL line MIB, is listed for writes but not for
// queries. The record's single rateMode is filled from column 2, the near end's, so no field reads
// 16 even though the echo lists it.
constexpr uint8_t kLineEchoCols[] = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                     18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
constexpr uint8_t kCol1[] = {1};
constexpr uint8_t kEntModifyCols[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
// The same columns as for a modify, but with 2 ahead of 1. Group lists give the columns in order,
// while fields ask for them by number, so both operations can share kLineEchoF.
constexpr uint8_t kEntAddCols[] = {2, 1, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kCol30[] = {30};

// Profile rows are indexed by the profile's name, hence GName instead of G. The last argument goes
// with the table and not with the operation: kLineProfileExt has 15 and the other two have 14
// wherever they are listed. Keep them equal when adding a form.
constexpr GroupSpec kLineQueryG[] = {GName(kLineConfProfile, kLineQueryCols, 14), GName(kConfProfileExt, kCol1, 14),
                                     GName(kLineProfileExt, kEntModifyCols, 15)};
// Writes list the NE's own row first and the standard row last, the reverse of a query. The
// extension row stays in the middle, so only the first and last group numbers change places.
constexpr GroupSpec kLineModifyG[] = {GName(kLineProfileExt, kEntModifyCols, 15), GName(kConfProfileExt, kCol1, 14),
                                      GName(kLineConfProfile, kLineEchoCols, 14)};
constexpr GroupSpec kLineAddG[] = {GName(kLineProfileExt, kEntAddCols, 15), GName(kConfProfileExt, kCol1, 14),
                                   GName(kLineConfProfile, kLineEchoCols, 14)};
constexpr GroupSpec kLineDeleteG[] = {GName(kLineConfProfile, kCol30, 14)};

// The same fields from the standard row (l), the extension row (x) and the
// NE's own row (e); the echoes set the row state to 1.
constexpr std::array<FieldSpec, 38> LineProfileFields(uint8_t l, uint8_t x, uint8_t e, bool query)
{
    using R = AdslLineProfileRecord;
    // Column numbers do not follow the record's order. The MIB has target, maximum and minimum
    // margin as 4, 5 and 6, while the record wants minimum, maximum, target, so they are read as
    // 6, 5, 4, and as 20, 19, 18 for the far end. Upshift and downshift margins are crossed in the
    // same way (8, 7 and 22, 21), but the shift times are not (9, 10 and 23, 24). A mix-up would
    // still compile.
    return {{Name(OVRAM_AT(R, name), l), Fi(OVRAM_AT(R, lineType), x, 1), Fi(OVRAM_AT(R, rateMode), l, 2),
             Fi(OVRAM_AT(R, coMinSnrMargin), l, 6), Fi(OVRAM_AT(R, coMaxSnrMargin), l, 5),
             Fi(OVRAM_AT(R, coTargetSnrMargin), l, 4), Fi(OVRAM_AT(R, coUpshiftSnrMargin), l, 8),
             Fi(OVRAM_AT(R, coDownshiftSnrMargin), l, 7), Fi(OVRAM_AT(R, coMinUpshiftTime), l, 9),
             Fi(OVRAM_AT(R, coMinDownshiftTime), l, 10), Fi(OVRAM_AT(R, rtMinSnrMargin), l, 20),
             Fi(OVRAM_AT(R, rtMaxSnrMargin), l, 19), Fi(OVRAM_AT(R, rtTargetSnrMargin), l, 18),
             Fi(OVRAM_AT(R, rtUpshiftSnrMargin), l, 22), Fi(OVRAM_AT(R, rtDownshiftSnrMargin), l, 21),
             Fi(OVRAM_AT(R, rtMinUpshiftTime), l, 23), Fi(OVRAM_AT(R, rtMinDownshiftTime), l, 24),
             Fi(OVRAM_AT(R, downFastMinRate), l, 11), Fi(OVRAM_AT(R, downInterleaveMinRate), l, 12),
             Fi(OVRAM_AT(R, downFastMaxRate), l, 13), Fi(OVRAM_AT(R, downInterleaveMaxRate), l, 14),
             Fi(OVRAM_AT(R, downMaxInterleaveDelay), l, 15), Fi(OVRAM_AT(R, downMinInp), e, 10),
             Fi(OVRAM_AT(R, upFastMinRate), l, 25), Fi(OVRAM_AT(R, upInterleaveMinRate), l, 26),
             Fi(OVRAM_AT(R, upFastMaxRate), l, 27), Fi(OVRAM_AT(R, upInterleaveMaxRate), l, 28),
             Fi(OVRAM_AT(R, upMaxInterleaveDelay), l, 29), Fi(OVRAM_AT(R, upMinInp), e, 11),
             Fi(OVRAM_AT(R, downVendorSetting), e, 1), Fi(OVRAM_AT(R, upVendorSetting), e, 2),
             Fi(OVRAM_AT(R, powerManagementMode), e, 4), Fi(OVRAM_AT(R, l2MinRate), e, 5),
             Fi(OVRAM_AT(R, l2MaxRate), e, 6), Fi(OVRAM_AT(R, l0MinTime), e, 8),
             Fi(OVRAM_AT(R, l2LowRateMinTime), e, 7), Fk(X::NonZero, OVRAM_AT(R, l3StateRequest), e, 9),
             query ? Fi(OVRAM_AT(R, state), l, 30) : Const(OVRAM_AT(R, state), 1)}};
}
// Group numbers of a query: the standard row is 0, the extension row 1 and the NE's own row 2.
// They must match the order of kLineQueryG. The row state is read from column 30.
constexpr auto kLineQueryF = LineProfileFields(0, 1, 2, true);
// Group numbers of a write, matching kLineModifyG and kLineAddG. For example, downMinInp is column
// 10 of group 2 in a query and of group 0 here. The state becomes the constant 1, the RowStatus
// value for an active row, whatever column 30 of the echo carries.
constexpr auto kLineEchoF = LineProfileFields(2, 1, 0, false);
// A delete echoes only the row status column, so there are no settings to fill in. The name comes
// from the row's index, and the state is the constant 6, the RowStatus value destroy.
constexpr FieldSpec kLineDeleteF[] = {Name(OVRAM_AT(AdslLineProfileRecord, name)),
                                      Const(OVRAM_AT(AdslLineProfileRecord, state), 6)};

// ---------------------------------------------------------------- ADSL line ports
constexpr uint8_t kCols45[] = {4, 5};
constexpr uint8_t kCols78[] = {7, 8};
constexpr uint8_t kCol7[] = {7};
constexpr GroupSpec kPortQueryG[] = {G(kAdslLine, kCols45), G(kIfEntry, kCols78), G(kPortPolicing, kCol1)};
// Column 8 of the interface table, the operational status, is read-only, so a write echoes only
// column 7, the administrative status. The group numbers stay the same, and kPortEchoF is
// kPortQueryF without linkStatus.
constexpr GroupSpec kPortEchoG[] = {G(kAdslLine, kCols45), G(kIfEntry, kCol7), G(kPortPolicing, kCol1)};
// In the standard ADSL line table, column 4 names the line configuration profile and column 5 the
// alarm profile, so they go to lineProfile and pmThresholdProfile. The policing profile comes from
// the third group, where it is column 1.
constexpr FieldSpec kPortQueryF[] = {
    IndexPort(OVRAM_AT(AdslPortRecord, portIndex)), Text(OVRAM_AT(AdslPortRecord, lineProfile), 0, 4),
    Text(OVRAM_AT(AdslPortRecord, pmThresholdProfile), 0, 5), Text(OVRAM_AT(AdslPortRecord, policingProfile), 2, 1),
    Fi(OVRAM_AT(AdslPortRecord, adminState), 1, 7), Fi(OVRAM_AT(AdslPortRecord, linkStatus), 1, 8)};
constexpr FieldSpec kPortEchoF[] = {
    IndexPort(OVRAM_AT(AdslPortRecord, portIndex)), Text(OVRAM_AT(AdslPortRecord, lineProfile), 0, 4),
    Text(OVRAM_AT(AdslPortRecord, pmThresholdProfile), 0, 5), Text(OVRAM_AT(AdslPortRecord, policingProfile), 2, 1),
    Fi(OVRAM_AT(AdslPortRecord, adminState), 1, 7)};

constexpr GroupSpec kLineSettingG[] = {G(kLineSetting, kCol1)};
constexpr FieldSpec kLineSettingF[] = {Fi(OVRAM_AT(NeSettingRecord, value), 0, 1)};
constexpr GroupSpec kBcastVlanG[] = {G(kBcastVlan, kCol1)};
// The index is taken as a plain number here, although the member is called portIndex. IndexPort
// would treat it as a port, as the trunk forms do with this same record.
constexpr FieldSpec kBcastVlanF[] = {IndexNum(OVRAM_AT(VlanBitmapRecord, portIndex), 0, 0),
                                     Octets(OVRAM_AT(VlanBitmapRecord, bits), 0, 1)};

// ---------------------------------------------------------------- rate status
constexpr uint8_t kAtucPhysCols[] = {2, 4, 5, 7, 8};
constexpr uint8_t kAturPhysCols[] = {4, 5, 7, 8};
constexpr uint8_t kCols1to4[] = {1, 2, 3, 4};
constexpr uint8_t kRateExtCols[] = {1, 2, 3, 5, 6};
// Both ends use the same column numbers in separate tables, so the group number alone tells them
// apart: 0 and 1 are the physical values, 2 and 3 the channel values, and 4 the NE's own row.
// Column 2 of the physical table, the vendor identifier, is listed for the ATU-C only.
constexpr GroupSpec kRateG[] = {G(kAtucPhys, kAtucPhysCols), G(kAturPhys, kAturPhysCols), G(kAtucChan, kCols1to4),
                                G(kAturChan, kCols1to4), G(kRateExt, kRateExtCols)};
constexpr std::array<FieldSpec, 23> RateFields()
{
    using R = AdslRateStatusRecord;
    // The port and the 5 + 4 + 4 + 4 + 5 listed columns make the 23 entries. For example, the
    // current rate is column 2 of group 2 for the ATU-C and column 2 of group 3 for the ATU-R.
    // Swapping two such groups would exchange the ends without any error.
    return {{IndexPort(OVRAM_AT(R, portIndex)), Fi(OVRAM_AT(R, atucSnrMargin), 0, 4),
             Fi(OVRAM_AT(R, atucAttenuation), 0, 5), Fi(OVRAM_AT(R, atucOutputPower), 0, 7),
             Fi(OVRAM_AT(R, atucAttainableRate), 0, 8), Fi(OVRAM_AT(R, atucCurrentRate), 2, 2),
             Fi(OVRAM_AT(R, atucPreviousRate), 2, 3), Fi(OVRAM_AT(R, atucInterleaveDelay), 2, 1),
             Fi(OVRAM_AT(R, atucCrcBlockLength), 2, 4), Octets(OVRAM_AT(R, atucVendorId), 0, 2),
             Fi(OVRAM_AT(R, atucCurrentInp), 4, 5), Fi(OVRAM_AT(R, aturSnrMargin), 1, 4),
             Fi(OVRAM_AT(R, aturAttenuation), 1, 5), Fi(OVRAM_AT(R, aturAttainableRate), 1, 8),
             Fi(OVRAM_AT(R, aturCurrentRate), 3, 2), Fi(OVRAM_AT(R, aturPreviousRate), 3, 3),
             Fi(OVRAM_AT(R, aturOutputPower), 1, 7), Fi(OVRAM_AT(R, aturInterleaveDelay), 3, 1),
             Fi(OVRAM_AT(R, aturCrcBlockLength), 3, 4), Fi(OVRAM_AT(R, aturCurrentInp), 4, 6),
             Fi(OVRAM_AT(R, lineStandard), 4, 1), Fk(X::NonZero, OVRAM_AT(R, powerManagementMode), 4, 2),
             Fi(OVRAM_AT(R, powerState), 4, 3)}};
}
constexpr auto kRateF = RateFields();
constexpr uint8_t kCol4[] = {4};
// A power state is set through column 4, whereas the rate status form reads it from column 3 of
// the same table. Column 4 is left out of kRateExtCols, so a query does not report the last
// command as the state.
constexpr GroupSpec kPowerG[] = {G(kRateExt, kCol4)};
constexpr FieldSpec kPowerF[] = {IndexPort(OVRAM_AT(AdslPowerStateCommandRecord, portIndex)),
                                 Fi(OVRAM_AT(AdslPowerStateCommandRecord, powerState), 0, 4)};

// ---------------------------------------------------------------- PM-threshold profiles
constexpr uint8_t kAlarmCols[] = {6, 15, 20};
constexpr uint8_t kCols2to5[] = {2, 3, 4, 5};
constexpr uint8_t kCols1to6[] = {1, 2, 3, 4, 5, 6};
constexpr uint8_t kCols213456[] = {2, 1, 3, 4, 5, 6};
constexpr uint8_t kCol20[] = {20};
constexpr GroupSpec kPmQueryG[] = {GName(kAlarmConfProfile, kAlarmCols, 14), GName(kAlarmConfProfileExt, kCols2to5, 14),
                                   GName(kPmThresholdExt, kCols1to6, 15)};
// Row order is turned round for writes, as with the line profiles: the NE's own row is group 0 and
// the standard alarm profile group 2.
constexpr GroupSpec kPmModifyG[] = {GName(kPmThresholdExt, kCols1to6, 15), GName(kAlarmConfProfileExt, kCols2to5, 14),
                                    GName(kAlarmConfProfile, kAlarmCols, 14)};
// Differs from the modify list only in the first group, where a create has column 2 ahead of
// column 1. The fields go by number, so kPmEchoF fits both.
constexpr GroupSpec kPmAddG[] = {GName(kPmThresholdExt, kCols213456, 15), GName(kAlarmConfProfileExt, kCols2to5, 14),
                                 GName(kAlarmConfProfile, kAlarmCols, 14)};
constexpr GroupSpec kPmDeleteG[] = {GName(kAlarmConfProfile, kCol20, 14)};
constexpr std::array<FieldSpec, 14> PmFields(uint8_t a, uint8_t x, uint8_t e, bool query)
{
    using R = XdslPmThresholdProfileRecord;
    // The thresholds of one profile are spread over three rows. Errored seconds per 15 minutes
    // come from the standard row (6 near end, 15 far end), the severely errored and unavailable
    // seconds from the extension row (2, 3 and 4, 5), and the daily limits from the NE's own row,
    // 1 to 3 near end and 4 to 6 far end.
    return {{Name(OVRAM_AT(R, name), a), Fi(OVRAM_AT(R, co15MinEs), a, 6), Fi(OVRAM_AT(R, co15MinSes), x, 2),
             Fi(OVRAM_AT(R, co15MinUas), x, 3), Fi(OVRAM_AT(R, coDayEs), e, 1), Fi(OVRAM_AT(R, coDaySes), e, 2),
             Fi(OVRAM_AT(R, coDayUas), e, 3), Fi(OVRAM_AT(R, rt15MinEs), a, 15), Fi(OVRAM_AT(R, rt15MinSes), x, 4),
             Fi(OVRAM_AT(R, rt15MinUas), x, 5), Fi(OVRAM_AT(R, rtDayEs), e, 4), Fi(OVRAM_AT(R, rtDaySes), e, 5),
             Fi(OVRAM_AT(R, rtDayUas), e, 6),
             query ? Fi(OVRAM_AT(R, state), a, 20) : Const(OVRAM_AT(R, state), 1)}};
}
constexpr auto kPmQueryF = PmFields(0, 1, 2, true);
// The arguments are the group numbers of the standard, extension and own rows in a write. coDayEs
// is thus column 1 of group 0 here, but column 1 of group 2 in a query. The state is set to 1 for
// active.
constexpr auto kPmEchoF = PmFields(2, 1, 0, false);
// As for a line profile, the delete echo has just the row status, column 20 in this table. The
// record gets the name and the constant 6 for destroy.
constexpr FieldSpec kPmDeleteF[] = {Name(OVRAM_AT(XdslPmThresholdProfileRecord, name)),
                                    Const(OVRAM_AT(XdslPmThresholdProfileRecord, state), 6)};

// ---------------------------------------------------------------- SHDSL line profiles
constexpr uint8_t kShdslQueryCols[] = {16, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 15};
constexpr uint8_t kShdslModifyCols[] = {3, 4, 5, 6, 9, 10, 11, 12, 13, 15, 16};
// Here 4 comes before 3, while a modify keeps ascending order, and a query has the row status 16
// in front. All three can share ShdslProfileFields because it names columns by number.
constexpr uint8_t kShdslAddCols[] = {4, 3, 5, 6, 9, 10, 11, 12, 13, 15, 16};
constexpr uint8_t kCol16[] = {16};
constexpr GroupSpec kShdslQueryG[] = {GName(kShdslSpanConfProfile, kShdslQueryCols, 13)};
constexpr GroupSpec kShdslModifyG[] = {GName(kShdslSpanConfProfile, kShdslModifyCols, 13)};
constexpr GroupSpec kShdslAddG[] = {GName(kShdslSpanConfProfile, kShdslAddCols, 13)};
constexpr GroupSpec kShdslDeleteG[] = {GName(kShdslSpanConfProfile, kCol16, 13)};
constexpr std::array<FieldSpec, 13> ShdslProfileFields(bool query)
{
    using R = ShdslLineProfileRecord;
    // Neither write list contains column 2, so an echo has no wire interface to read and the
    // constant 1 is stored. Unlike the ADSL profiles, the state is read from column 16 in queries
    // and echoes alike. The used target margins and the transmission mode are bit strings in the
    // MIB, so their first octet is taken rather than a number.
    return {{Name(OVRAM_AT(R, name)),
             query ? Fi(OVRAM_AT(R, wireInterface), 0, 2) : Const(OVRAM_AT(R, wireInterface), 1),
             Fi(OVRAM_AT(R, minLineRate), 0, 3), Fi(OVRAM_AT(R, maxLineRate), 0, 4),
             Fi(OVRAM_AT(R, downCurrTargetMargin), 0, 9), Fi(OVRAM_AT(R, downWorstTargetMargin), 0, 10),
             Fi(OVRAM_AT(R, upCurrTargetMargin), 0, 11), Fi(OVRAM_AT(R, upWorstTargetMargin), 0, 12),
             Fk(X::FirstOctet, OVRAM_AT(R, usedTargetMargins), 0, 13),
             Fk(X::FirstOctet, OVRAM_AT(R, transmissionMode), 0, 6), Fi(OVRAM_AT(R, psdMask), 0, 5),
             Fi(OVRAM_AT(R, lineProbe), 0, 15), Fi(OVRAM_AT(R, state), 0, 16)}};
}
constexpr auto kShdslQueryF = ShdslProfileFields(true);
constexpr auto kShdslEchoF = ShdslProfileFields(false);
constexpr FieldSpec kShdslDeleteF[] = {Name(OVRAM_AT(ShdslLineProfileRecord, name)),
                                       Const(OVRAM_AT(ShdslLineProfileRecord, state), 6)};

// ---------------------------------------------------------------- SHDSL ports and rate
constexpr uint8_t kCols23[] = {2, 3};
constexpr GroupSpec kShdslPortQueryG[] = {G(kShdslSpanConf, kCols23), G(kIfEntry, kCols78)};
constexpr GroupSpec kShdslPortEchoG[] = {G(kShdslSpanConf, kCols23), G(kIfEntry, kCol7)};
// The kind kPortKindShdsl is passed on purpose: the ADSL forms leave that argument at its default,
// which would be the wrong kind for these rows. The profile names are columns 2 and 3 of the span
// table, not 4 and 5 as for ADSL.
constexpr FieldSpec kShdslPortQueryF[] = {
    IndexPort(OVRAM_AT(ShdslPortRecord, portIndex), 0, 0, kPortKindShdsl),
    Text(OVRAM_AT(ShdslPortRecord, lineProfile), 0, 2), Text(OVRAM_AT(ShdslPortRecord, pmThresholdProfile), 0, 3),
    Fi(OVRAM_AT(ShdslPortRecord, adminState), 1, 7), Fi(OVRAM_AT(ShdslPortRecord, linkStatus), 1, 8)};
constexpr FieldSpec kShdslPortEchoF[] = {
    IndexPort(OVRAM_AT(ShdslPortRecord, portIndex), 0, 0, kPortKindShdsl),
    Text(OVRAM_AT(ShdslPortRecord, lineProfile), 0, 2), Text(OVRAM_AT(ShdslPortRecord, pmThresholdProfile), 0, 3),
    Fi(OVRAM_AT(ShdslPortRecord, adminState), 1, 7)};
constexpr uint8_t kCols234[] = {2, 3, 4};
constexpr uint8_t kCols12[] = {1, 2};
// The endpoint table is listed twice because the reply has a row for each end. Both rows have the
// same columns, so their order is what separates the ends.
constexpr GroupSpec kShdslRateG[] = {G(kShdslSpanStatus, kCols234), G(kShdslEndpointCurr, kCols12),
                                     G(kShdslEndpointCurr, kCols12)};
// Group 1 is the STU-C row and group 2 the STU-R row: the two margins are column 2 of these
// groups, and the two attenuations column 1. The line rates and the mode belong to the span as a
// whole and come from group 0.
constexpr FieldSpec kShdslRateF[] = {
    IndexPort(OVRAM_AT(ShdslRateStatusRecord, portIndex), 0, 0, kPortKindShdsl),
    Fk(X::FirstOctet, OVRAM_AT(ShdslRateStatusRecord, transmissionMode), 0, 4),
    Fi(OVRAM_AT(ShdslRateStatusRecord, attainableRate), 0, 2), Fi(OVRAM_AT(ShdslRateStatusRecord, actualRate), 0, 3),
    Fi(OVRAM_AT(ShdslRateStatusRecord, stucSnrMargin), 1, 2), Fi(OVRAM_AT(ShdslRateStatusRecord, sturSnrMargin), 2, 2),
    Fi(OVRAM_AT(ShdslRateStatusRecord, stucAttenuation), 1, 1),
    Fi(OVRAM_AT(ShdslRateStatusRecord, sturAttenuation), 2, 1)};

// ---------------------------------------------------------------- SHDSL PM-threshold profiles
constexpr uint8_t kShdslAlarmQueryCols[] = {9, 2, 3, 4, 5, 6, 7, 8};
constexpr uint8_t kShdslAlarmModifyCols[] = {2, 3, 4, 5, 6, 7, 8, 9};
constexpr uint8_t kShdslAlarmAddCols[] = {3, 2, 4, 5, 6, 7, 8, 9};
constexpr uint8_t kCol9[] = {9};
constexpr GroupSpec kShdslAlarmQueryG[] = {GName(kShdslAlarmProfile, kShdslAlarmQueryCols, 13)};
constexpr GroupSpec kShdslAlarmModifyG[] = {GName(kShdslAlarmProfile, kShdslAlarmModifyCols, 13)};
constexpr GroupSpec kShdslAlarmAddG[] = {GName(kShdslAlarmProfile, kShdslAlarmAddCols, 13)};
constexpr GroupSpec kShdslAlarmDeleteG[] = {GName(kShdslAlarmProfile, kCol9, 13)};
// One list serves query, modify and create, since the group lists differ only in column order. The
// record has unavailable seconds, LOSW seconds and CRC anomalies in that order, while the MIB
// counts them the other way round, hence 8, 7, 6. The state is read from column 9 and not set to a
// constant.
constexpr FieldSpec kShdslAlarmF[] = {
    Name(OVRAM_AT(ShdslPmThresholdProfileRecord, name)),
    Fi(OVRAM_AT(ShdslPmThresholdProfileRecord, loopAttenuation), 0, 2),
    Fi(OVRAM_AT(ShdslPmThresholdProfileRecord, snrMargin), 0, 3), Fi(OVRAM_AT(ShdslPmThresholdProfileRecord, es), 0, 4),
    Fi(OVRAM_AT(ShdslPmThresholdProfileRecord, ses), 0, 5), Fi(OVRAM_AT(ShdslPmThresholdProfileRecord, uas), 0, 8),
    Fi(OVRAM_AT(ShdslPmThresholdProfileRecord, losws), 0, 7),
    Fi(OVRAM_AT(ShdslPmThresholdProfileRecord, crcAnomalies), 0, 6),
    Fi(OVRAM_AT(ShdslPmThresholdProfileRecord, state), 0, 9)};
// Only a delete overrides the state: 6 is the RowStatus value destroy, and the echoed column 9 is
// not read.
constexpr FieldSpec kShdslAlarmDeleteF[] = {Name(OVRAM_AT(ShdslPmThresholdProfileRecord, name)),
                                            Const(OVRAM_AT(ShdslPmThresholdProfileRecord, state), 6)};

// ---------------------------------------------------------------- line tests
constexpr GroupSpec kBitsG[] = {G(kBitsAtuc, kCol1), G(kBitsAtur, kCol1)};
constexpr FieldSpec kBitsF[] = {IndexPort(OVRAM_AT(BitsAllocationRecord, portIndex)),
                                Octets(OVRAM_AT(BitsAllocationRecord, downstream), 0, 1),
                                Octets(OVRAM_AT(BitsAllocationRecord, upstream), 1, 1)};
constexpr uint8_t kDiagQueryCols[] = {1, 2, 4, 5};
constexpr uint8_t kCols123[] = {1, 2, 3};
constexpr uint8_t kCol3[] = {3};
constexpr GroupSpec kDiagQueryG[] = {G(kLoopDiag, kDiagQueryCols)};
constexpr GroupSpec kDiagStartG[] = {G(kLoopDiag, kCols123)};
constexpr GroupSpec kDiagStopG[] = {G(kLoopDiag, kCol3)};
using DiagControl = LoopDiagnosisControlRecord;
// ValuePort reads the port from the value of column 1, because the rows of this table are not
// indexed by port. Column 1 must therefore be listed in each form that needs the port.
constexpr FieldSpec kDiagQueryF[] = {ValuePort(OVRAM_AT(DiagControl, portIndex), 0, 1),
                                     Text(OVRAM_AT(DiagControl, profileName), 0, 2),
                                     Fi(OVRAM_AT(DiagControl, status1), 0, 4), Fi(OVRAM_AT(DiagControl, status2), 0,
                                         5)};
// Starting a test sends port, profile and command, so all three can be read back from the echo.
// The command is column 3, which the query form does not list.
constexpr FieldSpec kDiagStartF[] = {ValuePort(OVRAM_AT(DiagControl, portIndex), 0, 1),
                                     Text(OVRAM_AT(DiagControl, profileName), 0, 2),
                                     Fi(OVRAM_AT(DiagControl, command), 0, 3)};
// Stopping names no port: the echo gives back what the dialog sent.
constexpr FieldSpec kDiagStopF[] = {RequestCopy(WholeRecord<DiagControl>), Fi(OVRAM_AT(DiagControl, command), 0, 3)};
// Columns 3 and 5 are left out: 3 is the command and 5 the second status value, and the result
// record takes neither. The other 19 columns match the 19 fields one to one.
constexpr uint8_t kDiagResultCols[] = {1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
constexpr GroupSpec kDiagResultG[] = {G(kLoopDiag, kDiagResultCols)};
constexpr std::array<FieldSpec, 19> DiagResultFields()
{
    using R = LoopDiagnosisResultRecord;
    // The two Hlog columns hold 16-bit values with the high octet first, so they go through Be16
    // and are not copied as they are. Octets 03 FF, for instance, stand for 1023. The QLN and SNR
    // columns are copied octet by octet.
    return {{ValuePort(OVRAM_AT(R, portIndex), 0, 1), Text(OVRAM_AT(R, profileName), 0, 2),
             Fi(OVRAM_AT(R, status), 0, 4), Fi(OVRAM_AT(R, value44), 0, 6), Fi(OVRAM_AT(R, down48), 0, 7),
             Fi(OVRAM_AT(R, down50), 0, 8), Fi(OVRAM_AT(R, down52), 0, 9), Fi(OVRAM_AT(R, down54), 0, 10),
             Fi(OVRAM_AT(R, value56), 0, 11), Fi(OVRAM_AT(R, up60), 0, 12), Fi(OVRAM_AT(R, up62), 0, 13),
             Fi(OVRAM_AT(R, up64), 0, 14), Fi(OVRAM_AT(R, up66), 0, 15), Fk(X::Be16, OVRAM_AT(R, hlogDown), 0, 16),
             Fk(X::Be16, OVRAM_AT(R, hlogUp), 0, 17), Octets(OVRAM_AT(R, qlnDown), 0, 18),
             Octets(OVRAM_AT(R, qlnUp), 0, 19), Octets(OVRAM_AT(R, snrDown), 0, 20), Octets(OVRAM_AT(R, snrUp), 0,
                 21)}};
}
constexpr auto kDiagResultF = DiagResultFields();
constexpr uint8_t kCols134[] = {1, 3, 4};
constexpr uint8_t kCol2[] = {2};
constexpr GroupSpec kMonQueryG[] = {G(kLoopMonitor, kCols134)};
constexpr GroupSpec kMonStartG[] = {G(kLoopMonitor, kCols12)};
constexpr GroupSpec kMonStopG[] = {G(kLoopMonitor, kCol2)};
using MonControl = LoopMonitoringControlRecord;
// The monitoring table is numbered differently from the diagnosis table: it has no profile, the
// command is column 2 and the two status values are 3 and 4. Do not carry column numbers over from
// one test to the other.
constexpr FieldSpec kMonQueryF[] = {ValuePort(OVRAM_AT(MonControl, portIndex), 0, 1),
                                    Fi(OVRAM_AT(MonControl, status1), 0, 3), Fi(OVRAM_AT(MonControl, status2), 0, 4)};
constexpr FieldSpec kMonStartF[] = {ValuePort(OVRAM_AT(MonControl, portIndex), 0, 1),
                                    Fi(OVRAM_AT(MonControl, command), 0, 2)};
// The echo of a stop has only the command column, so the port has to come from the request. The
// copy of the whole record stands first, so that it does not overwrite the command taken from the
// echo.
constexpr FieldSpec kMonStopF[] = {RequestCopy(WholeRecord<MonControl>), Fi(OVRAM_AT(MonControl, command), 0, 2)};
constexpr uint8_t kMonResultCols[] = {1, 3, 5, 6, 7, 8};
constexpr GroupSpec kMonResultG[] = {G(kLoopMonitor, kMonResultCols)};
// Takes the first status, column 3, along with the measured curves. The far larger diagnosis
// result has the matching curves in 16 to 19, here they are 5 to 8. The Hlog curves again need
// Be16.
constexpr FieldSpec kMonResultF[] = {
    ValuePort(OVRAM_AT(LoopMonitoringResultRecord, portIndex), 0, 1),
    Fi(OVRAM_AT(LoopMonitoringResultRecord, status), 0, 3),
    Fk(X::Be16, OVRAM_AT(LoopMonitoringResultRecord, hlogDown), 0, 5),
    Fk(X::Be16, OVRAM_AT(LoopMonitoringResultRecord, hlogUp), 0, 6),
    Octets(OVRAM_AT(LoopMonitoringResultRecord, qlnDown), 0, 7),
    Octets(OVRAM_AT(LoopMonitoringResultRecord, qlnUp), 0, 8)};
constexpr GroupSpec kSeltQueryG[] = {G(kSelt, kCols134)};
constexpr GroupSpec kSeltStartG[] = {G(kSelt, kCols12)};
constexpr uint8_t kSeltResultCols[] = {1, 3, 5, 6};
constexpr GroupSpec kSeltResultG[] = {G(kSelt, kSeltResultCols)};
// Status and start share one record but fill different members: a query gives the state and the
// failure reason from columns 3 and 4, a start only the command from column 2. There is no form
// for stopping this test.
constexpr FieldSpec kSeltQueryF[] = {ValuePort(OVRAM_AT(SeltStatusRecord, portIndex), 0, 1),
                                     Fi(OVRAM_AT(SeltStatusRecord, state), 0, 3),
                                     Fi(OVRAM_AT(SeltStatusRecord, failureReason), 0, 4)};
constexpr FieldSpec kSeltStartF[] = {ValuePort(OVRAM_AT(SeltStatusRecord, portIndex), 0, 1),
                                     Fi(OVRAM_AT(SeltStatusRecord, command), 0, 2)};
// Column 3, the state of the status query, is repeated here, so a caller can tell from the same
// reply whether the gauge and length in columns 5 and 6 belong to a finished test.
constexpr FieldSpec kSeltResultF[] = {
    ValuePort(OVRAM_AT(SeltResultRecord, portIndex), 0, 1), Fi(OVRAM_AT(SeltResultRecord, resultState), 0, 3),
    Fi(OVRAM_AT(SeltResultRecord, wireGauge), 0, 5), Fi(OVRAM_AT(SeltResultRecord, reachLength), 0, 6)};

// ---------------------------------------------------------------- ADSL counters
constexpr uint8_t kAtucPerfCols[] = {9, 11, 14, 15, 16, 18, 21, 22, 25, 28, 29};
constexpr uint8_t kAtucPerfExtCols[] = {7, 8, 11, 12, 15, 16};
constexpr uint8_t kCols1to12[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr GroupSpec kAtucCurrentG[] = {G(kAtucPerf, kAtucPerfCols), G(kAtucPerfExt, kAtucPerfExtCols),
                                       G(kAtucPmExt, kCols1to12)};
constexpr std::array<FieldSpec, 30> AtucCurrentFields()
{
    using R = AdslCurrentPmRecord;
    // The three groups cover the same three periods: the running 15 minutes, the current day and
    // the previous day. In the NE's own group each period takes four columns, 1 to 4, 5 to 8 and 9
    // to 12, in the order received cells, sent cells, code violations, failed inits. The record
    // has sent before received, so dayTxCells is 6 and dayRxCells is 5. The previous day has no
    // elapsed time.
    return {{IndexPort(OVRAM_AT(R, portIndex)), Fi(OVRAM_AT(R, q15Elapsed), 0, 9), Fi(OVRAM_AT(R, q15Loss), 0, 11),
             Fi(OVRAM_AT(R, q15Es), 0, 14), Fi(OVRAM_AT(R, q15Ses), 1, 7), Fi(OVRAM_AT(R, q15Uas), 1, 8),
             Fi(OVRAM_AT(R, q15TxCells), 2, 2), Fi(OVRAM_AT(R, q15RxCells), 2, 1), Fi(OVRAM_AT(R, q15Cv), 2, 3),
             Fi(OVRAM_AT(R, q15FullInits), 0, 15), Fi(OVRAM_AT(R, q15FailedInits), 2, 4),
             Fi(OVRAM_AT(R, dayElapsed), 0, 16), Fi(OVRAM_AT(R, dayLoss), 0, 18), Fi(OVRAM_AT(R, dayEs), 0, 21),
             Fi(OVRAM_AT(R, daySes), 1, 11), Fi(OVRAM_AT(R, dayUas), 1, 12), Fi(OVRAM_AT(R, dayTxCells), 2, 6),
             Fi(OVRAM_AT(R, dayRxCells), 2, 5), Fi(OVRAM_AT(R, dayCv), 2, 7), Fi(OVRAM_AT(R, dayFullInits), 0, 22),
             Fi(OVRAM_AT(R, dayFailedInits), 2, 8), Fi(OVRAM_AT(R, prevLoss), 0, 25), Fi(OVRAM_AT(R, prevEs), 0, 28),
             Fi(OVRAM_AT(R, prevSes), 1, 15), Fi(OVRAM_AT(R, prevUas), 1, 16), Fi(OVRAM_AT(R, prevTxCells), 2, 10),
             Fi(OVRAM_AT(R, prevRxCells), 2, 9), Fi(OVRAM_AT(R, prevCv), 2, 11),
             Fi(OVRAM_AT(R, prevFullInits), 0, 29), Fi(OVRAM_AT(R, prevFailedInits), 2, 12)}};
}
constexpr auto kAtucCurrentF = AtucCurrentFields();
constexpr uint8_t kAturPerfCols[] = {7, 9, 11, 12, 14, 16, 19, 21};
constexpr uint8_t kCols3to8[] = {3, 4, 5, 6, 7, 8};
constexpr GroupSpec kAturCurrentG[] = {G(kAturPerf, kAturPerfCols), G(kAturPerfExt, kCols3to8),
                                       G(kAturPmExt, kCols123)};
constexpr std::array<FieldSpec, 18> AturCurrentFields()
{
    using R = AdslCurrentPmRecord;
    // Fills the same record as the ATU-C form, but the far-end tables are numbered differently:
    // the elapsed time of the 15 minutes is column 7 here and 9 there. Cell counts and init counts
    // are not in these groups, so those members are not set by this form.
    return {{IndexPort(OVRAM_AT(R, portIndex)), Fi(OVRAM_AT(R, q15Elapsed), 0, 7), Fi(OVRAM_AT(R, q15Loss), 0, 9),
             Fi(OVRAM_AT(R, q15Es), 0, 11), Fi(OVRAM_AT(R, q15Ses), 1, 3), Fi(OVRAM_AT(R, q15Uas), 1, 4),
             Fi(OVRAM_AT(R, q15Cv), 2, 1), Fi(OVRAM_AT(R, dayElapsed), 0, 12), Fi(OVRAM_AT(R, dayLoss), 0, 14),
             Fi(OVRAM_AT(R, dayEs), 0, 16), Fi(OVRAM_AT(R, daySes), 1, 5), Fi(OVRAM_AT(R, dayUas), 1, 6),
             Fi(OVRAM_AT(R, dayCv), 2, 2), Fi(OVRAM_AT(R, prevLoss), 0, 19), Fi(OVRAM_AT(R, prevEs), 0, 21),
             Fi(OVRAM_AT(R, prevSes), 1, 7), Fi(OVRAM_AT(R, prevUas), 1, 8), Fi(OVRAM_AT(R, prevCv), 2, 3)}};
}
constexpr auto kAturCurrentF = AturCurrentFields();
constexpr uint8_t kChanCols[] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21};
// Both ends number their channel counters alike, so ATU-C and ATU-R differ only in the table, and
// kChanF serves both. Column 17, the previous day's monitored seconds, is skipped in kChanCols.
constexpr GroupSpec kAtucChanG[] = {G(kAtucChanPerf, kChanCols)};
constexpr GroupSpec kAturChanG[] = {G(kAturChanPerf, kChanCols)};
// The fourteen counters in column order: elapsed time and four block counts
// of the 15 minutes and of the day, four block counts of the previous day.
constexpr std::array<FieldSpec, 15> ChannelFields()
{
    using R = AdslChannelPmRecord;
    std::array<FieldSpec, 15> a{};
    a[0] = IndexPort(OVRAM_AT(R, portIndex));
    a[1] = Fi(OVRAM_AT(R, q15Elapsed), 0, kChanCols[0]);
    a[6] = Fi(OVRAM_AT(R, dayElapsed), 0, kChanCols[5]);
    // Takes the column numbers from kChanCols by position. For k = 0 the entries 2, 7 and 11 get
    // columns 8, 13 and 18, and for k = 3 the entries 5, 10 and 14 get 11, 16 and 21. Entries 1
    // and 6, the elapsed times, fill the gaps. Adding or moving a column in kChanCols shifts these
    // positions.
    for (size_t k = 0; k < 4; ++k) {
        a[2 + k] = Fi(OVRAM_AT_ITEM(R, q15Blocks, k), 0, kChanCols[1 + k]);
        a[7 + k] = Fi(OVRAM_AT_ITEM(R, dayBlocks, k), 0, kChanCols[6 + k]);
        a[11 + k] = Fi(OVRAM_AT_ITEM(R, prevBlocks, k), 0, kChanCols[10 + k]);
    }
    return a;
}
constexpr auto kChanF = ChannelFields();
constexpr uint8_t kAtucIntervalCols[] = {3, 6, 7};
constexpr uint8_t kCols34[] = {3, 4};
constexpr GroupSpec kAtucHistoryG[] = {G(kAtucInterval, kAtucIntervalCols), G(kAtucIntervalExt, kCols34),
                                       G(kAtucHistExt, kCols1to4)};
using Interval = AdslIntervalPmRecord;
// A history row is indexed by port and interval number, read from index places 0 and 1. The time
// is not a column: IntervalEnd works it out from the interval number, so it names that member as
// its second argument and stands after the field that fills it.
constexpr FieldSpec kAtucHistoryF[] = {
    IndexPort(OVRAM_AT(Interval, portIndex)), IndexNum(OVRAM_AT(Interval, intervalNumber), 0, 1),
    Fi(OVRAM_AT(Interval, loss), 0, 3), Fi(OVRAM_AT(Interval, es), 0, 6), Fi(OVRAM_AT(Interval, ses), 1, 3),
    Fi(OVRAM_AT(Interval, uas), 1, 4), Fi(OVRAM_AT(Interval, txCells), 2, 2), Fi(OVRAM_AT(Interval, rxCells), 2, 1),
    Fi(OVRAM_AT(Interval, cv), 2, 3), Fi(OVRAM_AT(Interval, fullInits), 0, 7),
    Fi(OVRAM_AT(Interval, failedInits), 2, 4),
    IntervalEnd(OVRAM_AT(Interval, time), OVRAM_AT(Interval, intervalNumber))};
constexpr uint8_t kCols35[] = {3, 5};
constexpr GroupSpec kAturHistoryG[] = {G(kAturInterval, kCols35), G(kAturIntervalExt, kCols12),
                                       G(kAturHistExt, kCol1)};
// The far end has fewer counters, so cells and inits are not filled. Its columns also differ:
// errored seconds are 5 instead of 6, and the extension and own groups start at 1.
constexpr FieldSpec kAturHistoryF[] = {
    IndexPort(OVRAM_AT(Interval, portIndex)), IndexNum(OVRAM_AT(Interval, intervalNumber), 0, 1),
    Fi(OVRAM_AT(Interval, loss), 0, 3), Fi(OVRAM_AT(Interval, es), 0, 5), Fi(OVRAM_AT(Interval, ses), 1, 1),
    Fi(OVRAM_AT(Interval, uas), 1, 2), Fi(OVRAM_AT(Interval, cv), 2, 1),
    IntervalEnd(OVRAM_AT(Interval, time), OVRAM_AT(Interval, intervalNumber))};

// ---------------------------------------------------------------- SHDSL counters
constexpr uint8_t kCols9to20[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr uint8_t kCols3to7[] = {3, 4, 5, 6, 7};
constexpr GroupSpec kShdslCurrentG[] = {G(kShdslEndpointCurr, kCols9to20), G(kShdsl1Day, kCols3to7)};
constexpr std::array<FieldSpec, 19> ShdslCurrentFields()
{
    using R = ShdslCurrentPmRecord;
    // The record's five counters run es, ses, uas, losws, crcAnomalies, while the tables have CRC
    // anomalies, LOSW seconds and unavailable seconds after the first two. For the 15 minutes this
    // gives 10, 11, 14, 13, 12, and for the previous day 3, 4, 7, 6, 5 in group 1. Port and unit
    // are read from the index of group 0 only.
    return {{IndexPort(OVRAM_AT(R, portIndex), 0, 0, kPortKindShdsl), IndexNum(OVRAM_AT(R, unit), 0, 1),
             Fi(OVRAM_AT(R, q15Elapsed), 0, 9), Fi(OVRAM_AT(R, q15.es), 0, 10), Fi(OVRAM_AT(R, q15.ses), 0, 11),
             Fi(OVRAM_AT(R, q15.uas), 0, 14), Fi(OVRAM_AT(R, q15.losws), 0, 13),
             Fi(OVRAM_AT(R, q15.crcAnomalies), 0, 12), Fi(OVRAM_AT(R, dayElapsed), 0, 15),
             Fi(OVRAM_AT(R, day.es), 0, 16), Fi(OVRAM_AT(R, day.ses), 0, 17), Fi(OVRAM_AT(R, day.uas), 0, 20),
             Fi(OVRAM_AT(R, day.losws), 0, 19), Fi(OVRAM_AT(R, day.crcAnomalies), 0, 18),
             Fi(OVRAM_AT(R, prevDay.es), 1, 3), Fi(OVRAM_AT(R, prevDay.ses), 1, 4), Fi(OVRAM_AT(R, prevDay.uas), 1, 7),
             Fi(OVRAM_AT(R, prevDay.losws), 1, 6), Fi(OVRAM_AT(R, prevDay.crcAnomalies), 1, 5)}};
}
constexpr auto kShdslCurrentF = ShdslCurrentFields();
constexpr uint8_t kCols2to6[] = {2, 3, 4, 5, 6};
constexpr GroupSpec kShdslHistoryG[] = {G(kShdsl15Min, kCols2to6)};
using ShdslInterval = ShdslIntervalPmRecord;
// The index of an SHDSL interval row has five parts: port, unit, side, wire pair and interval
// number. Hence the unit is read from place 1 and the interval number from place 4, not from place
// 1 as for ADSL. Side and wire pair are not stored.
constexpr FieldSpec kShdslHistoryF[] = {
    IndexPort(OVRAM_AT(ShdslInterval, portIndex), 0, 0, kPortKindShdsl), IndexNum(OVRAM_AT(ShdslInterval, unit), 0, 1),
    IndexNum(OVRAM_AT(ShdslInterval, intervalNumber), 0, 4), Fi(OVRAM_AT(ShdslInterval, counters.es), 0, 2),
    Fi(OVRAM_AT(ShdslInterval, counters.ses), 0, 3), Fi(OVRAM_AT(ShdslInterval, counters.uas), 0, 6),
    Fi(OVRAM_AT(ShdslInterval, counters.losws), 0, 5), Fi(OVRAM_AT(ShdslInterval, counters.crcAnomalies), 0, 4),
    IntervalEnd(OVRAM_AT(ShdslInterval, time), OVRAM_AT(ShdslInterval, intervalNumber))};

// Table and operation do not always pick a single row: loop diagnosis and loop monitoring have two
// modify forms each, one for start and one for stop. They differ in their columns, 1 to 3 against
// 3 alone for diagnosis, and 1 and 2 against 2 alone for monitoring. The flag after the record
// size is set only on queries, namely those for profiles, ports and history.
constexpr FormSpec kForms[] = {
    {kTableAdslLineProfiles, kEmsQuery, kRecordSize<AdslLineProfileRecord>, true, kLineQueryG, kLineQueryF},
    {kTableAdslLineProfiles, kEmsModify, kRecordSize<AdslLineProfileRecord>, false, kLineModifyG, kLineEchoF},
    {kTableAdslLineProfileCreate, kEmsModify, kRecordSize<AdslLineProfileRecord>, false, kLineAddG, kLineEchoF},
    {kTableAdslLineProfileDelete, kEmsModify, kRecordSize<AdslLineProfileRecord>, false, kLineDeleteG, kLineDeleteF},
    {kTableAdslPorts, kEmsQuery, kRecordSize<AdslPortRecord>, true, kPortQueryG, kPortQueryF},
    {kTableAdslPorts, kEmsModify, kRecordSize<AdslPortRecord>, false, kPortEchoG, kPortEchoF},
    {kTableXdslLineSetting, kEmsQuery, kRecordSize<NeSettingRecord>, false, kLineSettingG, kLineSettingF},
    {kTableBroadcastVlans, kEmsQuery, kRecordSize<VlanBitmapRecord>, false, kBcastVlanG, kBcastVlanF},
    {kTableAdslRateStatus, kEmsQuery, kRecordSize<AdslRateStatusRecord>, false, kRateG, kRateF},
    {kTablePowerStateTransition, kEmsModify, kRecordSize<AdslPowerStateCommandRecord>, false, kPowerG, kPowerF},
    {kTablePmThresholdProfiles, kEmsQuery, kRecordSize<XdslPmThresholdProfileRecord>, true, kPmQueryG, kPmQueryF},
    {kTablePmThresholdProfiles, kEmsModify, kRecordSize<XdslPmThresholdProfileRecord>, false, kPmModifyG, kPmEchoF},
    {kTablePmThresholdProfileCreate, kEmsModify, kRecordSize<XdslPmThresholdProfileRecord>, false, kPmAddG, kPmEchoF},
    {kTablePmThresholdProfileDelete, kEmsModify, kRecordSize<XdslPmThresholdProfileRecord>, false, kPmDeleteG,
     kPmDeleteF},
    {kTableBitsAllocation, kEmsQuery, kRecordSize<BitsAllocationRecord>, false, kBitsG, kBitsF},
    {kTableLoopDiagnosis, kEmsQuery, kRecordSize<DiagControl>, false, kDiagQueryG, kDiagQueryF},
    {kTableLoopDiagnosis, kEmsModify, kRecordSize<DiagControl>, false, kDiagStartG, kDiagStartF},
    {kTableLoopDiagnosis, kEmsModify, kRecordSize<DiagControl>, false, kDiagStopG, kDiagStopF},
    {kTableLoopDiagnosisResult, kEmsQuery, kRecordSize<LoopDiagnosisResultRecord>, false, kDiagResultG, kDiagResultF},
    {kTableLoopMonitoring, kEmsQuery, kRecordSize<MonControl>, false, kMonQueryG, kMonQueryF},
    {kTableLoopMonitoring, kEmsModify, kRecordSize<MonControl>, false, kMonStartG, kMonStartF},
    {kTableLoopMonitoring, kEmsModify, kRecordSize<MonControl>, false, kMonStopG, kMonStopF},
    {kTableLoopMonitoringResult, kEmsQuery, kRecordSize<LoopMonitoringResultRecord>, false, kMonResultG, kMonResultF},
    {kTableSingleEndedLoopTest, kEmsQuery, kRecordSize<SeltStatusRecord>, false, kSeltQueryG, kSeltQueryF},
    {kTableSingleEndedLoopTest, kEmsModify, kRecordSize<SeltStatusRecord>, false, kSeltStartG, kSeltStartF},
    {kTableSingleEndedLoopTestResult, kEmsQuery, kRecordSize<SeltResultRecord>, false, kSeltResultG, kSeltResultF},
    {kTableCurrentPmAtucPhys, kEmsQuery, kRecordSize<AdslCurrentPmRecord>, false, kAtucCurrentG, kAtucCurrentF},
    {kTableCurrentPmAturPhys, kEmsQuery, kRecordSize<AdslCurrentPmRecord>, false, kAturCurrentG, kAturCurrentF},
    {kTableCurrentPmAtucChannel1, kEmsQuery, kRecordSize<AdslChannelPmRecord>, false, kAtucChanG, kChanF},
    {kTableCurrentPmAturChannel1, kEmsQuery, kRecordSize<AdslChannelPmRecord>, false, kAturChanG, kChanF},
    {kTableHistoryPmAtucPhys, kEmsQuery, kRecordSize<Interval>, true, kAtucHistoryG, kAtucHistoryF},
    {kTableHistoryPmAturPhys, kEmsQuery, kRecordSize<Interval>, true, kAturHistoryG, kAturHistoryF},
    {kTableShdslLineProfiles, kEmsQuery, kRecordSize<ShdslLineProfileRecord>, true, kShdslQueryG, kShdslQueryF},
    {kTableShdslLineProfiles, kEmsModify, kRecordSize<ShdslLineProfileRecord>, false, kShdslModifyG, kShdslEchoF},
    {kTableShdslLineProfileCreate, kEmsModify, kRecordSize<ShdslLineProfileRecord>, false, kShdslAddG, kShdslEchoF},
    {kTableShdslLineProfileDelete, kEmsModify, kRecordSize<ShdslLineProfileRecord>, false, kShdslDeleteG,
     kShdslDeleteF},
    {kTableShdslPorts, kEmsQuery, kRecordSize<ShdslPortRecord>, true, kShdslPortQueryG, kShdslPortQueryF},
    {kTableShdslPorts, kEmsModify, kRecordSize<ShdslPortRecord>, false, kShdslPortEchoG, kShdslPortEchoF},
    {kTableShdslRateStatus, kEmsQuery, kRecordSize<ShdslRateStatusRecord>, false, kShdslRateG, kShdslRateF},
    {kTableShdslPmThresholdProfiles, kEmsQuery, kRecordSize<ShdslPmThresholdProfileRecord>, true, kShdslAlarmQueryG,
     kShdslAlarmF},
    {kTableShdslPmThresholdProfiles, kEmsModify, kRecordSize<ShdslPmThresholdProfileRecord>, false, kShdslAlarmModifyG,
     kShdslAlarmF},
    {kTableShdslPmThresholdProfileCreate, kEmsModify, kRecordSize<ShdslPmThresholdProfileRecord>, false,
     kShdslAlarmAddG,
     kShdslAlarmF},
    {kTableShdslPmThresholdProfileDelete, kEmsModify, kRecordSize<ShdslPmThresholdProfileRecord>, false,
     kShdslAlarmDeleteG,
     kShdslAlarmDeleteF},
    {kTableShdslCurrentPm, kEmsQuery, kRecordSize<ShdslCurrentPmRecord>, false, kShdslCurrentG, kShdslCurrentF},
    {kTableShdslHistoryPm, kEmsQuery, kRecordSize<ShdslInterval>, true, kShdslHistoryG, kShdslHistoryF},
};

// A field offset past the record size given in the same row breaks the build. This catches a field
// list paired with the wrong record, but not a wrong column or group number.
static_assert(FieldsFitRecords(kForms), "a field lies outside its record");

} // namespace

// The array has internal linkage, so this span is the way for other code to reach it. It points at
// static constant data and never expires.
std::span<const FormSpec> XdslForms() { return kForms; }

} // namespace ovram::snmp::drv::fam
