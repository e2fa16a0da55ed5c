// Reply forms of the uplink side: trunk counters, VLAN bitmaps and settings,
// link aggregation and LACP state, rapid spanning tree, CoS mapping and SFP.
#include <array>
#include <cstring>

#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/wire/layouts/PmRecords.h"
#include "snmp/SnmpFamilyForms.h"
#include "snmp/SnmpFormRows.h"

namespace ovram::snmp::drv::fam {
namespace {

using namespace tpl;
using X = FieldKind;
// Port kind handed to IndexPort, which takes the port from the row's index. The forms here are for
// uplink ports, apart from the spanning tree ports, which use IndexCtrlPort instead.
constexpr uint32_t kUp = kPortKindUplink;

constexpr uint8_t kCol1[] = {1};
constexpr uint8_t kCol2[] = {2};
constexpr uint8_t kCol7[] = {7};
constexpr uint8_t kCols12[] = {1, 2};
constexpr uint8_t kCols23[] = {2, 3};
constexpr uint8_t kCols34[] = {3, 4};
constexpr uint8_t kCols78[] = {7, 8};

// ---------------------------------------------------------------- counters
constexpr uint8_t kIfCounterCols[] = {10, 11, 12, 13, 14, 16, 17, 18, 19, 20};
// A field names its source by group number and then by column number. Fi(..., 0, 13) means column
// 13 of the first group listed here, not the thirteenth entry of a list. Moving a group therefore
// means renumbering the fields that use it.
constexpr GroupSpec kCountersG[] = {G(kIfEntry, kIfCounterCols), G(kTrunkCounters, kCols12)};
constexpr std::array<FieldSpec, 13> CounterFields()
{
    using R = TrunkPmRecord;
    // In the standard interface table 10 to 14 are received octets, unicast, non-unicast, discards
    // and errors, and 16 to 20 the same for sending. Column 15, unknown protocols, has no field
    // and is not listed. The 13 entries are the port, ten interface counters and two pause
    // counters. Fewer entries than the array size would still compile and leave empty fields at
    // the end.
    return {{IndexPort(OVRAM_AT(R, portIndex), 0, 0, kUp), Fi(OVRAM_AT(R, rxOctets), 0, 10),
             Fi(OVRAM_AT(R, rxUnicast), 0, 11), Fi(OVRAM_AT(R, rxNonUnicast), 0, 12),
             Fi(OVRAM_AT(R, rxDiscarded), 0, 13), Fi(OVRAM_AT(R, rxErrors), 0, 14), Fi(OVRAM_AT(R, txOctets), 0, 16),
             Fi(OVRAM_AT(R, txUnicast), 0, 17), Fi(OVRAM_AT(R, txNonUnicast), 0, 18),
             Fi(OVRAM_AT(R, txDiscarded), 0, 19), Fi(OVRAM_AT(R, txErrors), 0, 20), Fi(OVRAM_AT(R, rxPause), 1, 1),
             Fi(OVRAM_AT(R, txPause), 1, 2)}};
}
constexpr auto kCountersF = CounterFields();

// ---------------------------------------------------------------- VLAN bitmaps
constexpr uint8_t kCol2x3[] = {2, 2, 2};
constexpr uint8_t kCol1x3[] = {1, 1, 1};
// Column 2 is listed three times for a query but once for the echo of a write, so the two need
// separate group lists. The field simply asks for column 2 of group 0 in both.
constexpr GroupSpec kVlansQueryG[] = {G(kTrunkMode, kCol2x3)};
constexpr GroupSpec kVlansEchoG[] = {G(kTrunkMode, kCol2)};
constexpr GroupSpec kVlanListG[] = {G(kTrunkVlanList, kCol1x3)};
// Walk rows must be uplink ports; a line port's row ends the walk.
constexpr FieldSpec kVlansQueryF[] = {IndexPort(OVRAM_AT(VlanBitmapRecord, portIndex), 0, 0, kUp, true),
                                      Octets(OVRAM_AT(VlanBitmapRecord, bits), 0, 2)};
// The closing true of the query form is left out here, because the reply to a write is not a walk
// and has no last row to detect.
constexpr FieldSpec kVlansEchoF[] = {IndexPort(OVRAM_AT(VlanBitmapRecord, portIndex), 0, 0, kUp),
                                     Octets(OVRAM_AT(VlanBitmapRecord, bits), 0, 2)};
// This list is column 1 of its own table, while the manual VLANs are column 2 of kTrunkMode, next
// to the port mode in column 1. Both fill the same record layout.
constexpr FieldSpec kVlanListF[] = {IndexPort(OVRAM_AT(VlanBitmapRecord, portIndex), 0, 0, kUp, true),
                                    Octets(OVRAM_AT(VlanBitmapRecord, bits), 0, 1)};

// ---------------------------------------------------------------- port settings and mode
constexpr GroupSpec kStateQueryG[] = {G(kIfEntry, kCols78), G(kTrunkState, kCol1)};
// Column 7 of the interface table is the administrative status and column 8 the operational one,
// which SNMP can only read. A write therefore echoes 7 alone, and state2 is filled by the query
// form only.
constexpr GroupSpec kStateEchoG[] = {G(kIfEntry, kCol7), G(kTrunkState, kCol1)};
constexpr FieldSpec kStateQueryF[] = {
    IndexPort(OVRAM_AT(TrunkPortRecord, portIndex), 0, 0, kUp, true), Fi(OVRAM_AT(TrunkPortRecord, state1), 0, 7),
    Fi(OVRAM_AT(TrunkPortRecord, state2), 0, 8), Fk(X::Truth, OVRAM_AT(TrunkPortRecord, autoNegotiation), 1, 1)};
constexpr FieldSpec kStateEchoF[] = {IndexPort(OVRAM_AT(TrunkPortRecord, portIndex), 0, 0, kUp),
                                     Fi(OVRAM_AT(TrunkPortRecord, state1), 0, 7),
                                     Fk(X::Truth, OVRAM_AT(TrunkPortRecord, autoNegotiation), 1, 1)};
constexpr uint8_t kCol1x2[] = {1, 1};
constexpr GroupSpec kModeQueryG[] = {G(kTrunkMode, kCol1x2)};
constexpr GroupSpec kModeEchoG[] = {G(kTrunkMode, kCol1)};
constexpr FieldSpec kModeQueryF[] = {IndexPort(OVRAM_AT(TrunkPortModeRecord, portIndex), 0, 0, kUp, true),
                                     Fk(X::NotOne, OVRAM_AT(TrunkPortModeRecord, mode), 0, 1)};
// Query and echo must convert the mode with the same kind, or a mode just written would reach the
// record in other terms than one read later.
constexpr FieldSpec kModeEchoF[] = {IndexPort(OVRAM_AT(TrunkPortModeRecord, portIndex), 0, 0, kUp),
                                    Fk(X::NotOne, OVRAM_AT(TrunkPortModeRecord, mode), 0, 1)};

// ---------------------------------------------------------------- link aggregation
constexpr GroupSpec kLagQueryG[] = {G(kLagGroup, kCols23), G(kLagGroup, kCols23), G(kLagFlags, kCols23),
                                    G(kLagFlags, kCols23), G(kLag, kCols34)};
// The echo has the flag rows before the group rows, the reverse of the query. The numbers passed
// to LagFields must follow: the flags are groups 0 and 1 here but 2 and 3 in a query.
constexpr GroupSpec kLagEchoG[] = {G(kLagFlags, kCols23), G(kLagFlags, kCols23), G(kLagGroup, kCols23),
                                   G(kLagGroup, kCols23), G(kLag, kCols34)};
// The rows for groups and flags all use columns 2 and 3, so only the group number decides which
// member a value lands in. For example, value26 is column 3 of group 0 in a query and column 3 of
// group 2 in the echo. kLag comes last in both orders, hence the fixed 4.
constexpr std::array<FieldSpec, 10> LagFields(uint8_t group1, uint8_t group2, uint8_t flags1, uint8_t flags2)
{
    using R = LacpRecord;
    return {{Fi(OVRAM_AT(R, mode), 4, 3), Fi(OVRAM_AT(R, systemPriority), 4, 4),
             Fk(X::Truth, OVRAM_AT(R, flag8), flags1, 2), Fk(X::Truth, OVRAM_AT(R, flag12), flags1, 3),
             Fk(X::Truth, OVRAM_AT(R, flag16), flags2, 2), Fk(X::Truth, OVRAM_AT(R, flag20), flags2, 3),
             Fi(OVRAM_AT(R, setting24), group1, 2), Fi(OVRAM_AT(R, value26), group1, 3),
             Fi(OVRAM_AT(R, setting28), group2, 2), Fi(OVRAM_AT(R, value30), group2, 3)}};
}
constexpr auto kLagQueryF = LagFields(0, 1, 2, 3);
constexpr auto kLagEchoF = LagFields(2, 3, 0, 1);

// ---------------------------------------------------------------- LACP state (two records)
constexpr uint8_t kLacpCols[] = {2, 3, 5, 7, 9, 11, 12, 14, 15, 17, 19, 21, 23};
constexpr GroupSpec kLacpG[] = {G(kLacpPort, kLacpCols), G(kLacpPort, kLacpCols)};
// The fields of record `k` of the reply's two, from binding group `g`.
constexpr std::array<FieldSpec, 14> LacpFields(uint8_t g, size_t k)
{
    using R = LacpStatusRecord;
    // OVRAM_AT gives offsets from the start of one record, and this moves them by k whole records.
    // With k = 1 a member at offset 8 is written at sizeof(R) + 8.
    auto at = [k](FieldAt f) { return f.Shifted(k * sizeof(R)); };
    // The numbers are those of the IEEE 802.3ad port table, where administrative and operational
    // values have separate columns. Keys 5 and 11, partner values 7, 9, 17 and 19 and states 21
    // and 23 are the operational ones. The port comes from the index of the same group g, so a
    // record cannot be labelled with the other row's port.
    return {{IndexPort(at(OVRAM_AT(R, portIndex)), g, 0, kUp), Fi(at(OVRAM_AT(R, aggregatorId)), g, 12),
             Fi(at(OVRAM_AT(R, actorSystemPriority)), g, 2), Fk(X::MacOrBits, at(OVRAM_AT(R, actorSystemId)), g, 3),
             Fi(at(OVRAM_AT(R, actorKey)), g, 5), Fi(at(OVRAM_AT(R, actorPortPriority)), g, 15),
             Fi(at(OVRAM_AT(R, actorPort)), g, 14), Fk(X::FirstOctet, at(OVRAM_AT(R, actorState)), g, 21),
             Fi(at(OVRAM_AT(R, partnerSystemPriority)), g, 7),
             Fk(X::MacOrBits, at(OVRAM_AT(R, partnerSystemId)), g, 9), Fi(at(OVRAM_AT(R, partnerKey)), g, 11),
             Fi(at(OVRAM_AT(R, partnerPortPriority)), g, 19), Fi(at(OVRAM_AT(R, partnerPort)), g, 17),
             Fk(X::FirstOctet, at(OVRAM_AT(R, partnerState)), g, 23)}};
}
constexpr auto kLacpFirstF = LacpFields(0, 0);
constexpr auto kLacpSecondF = LacpFields(1, 1);

// The second port's record lies behind the first; both are counted.
int LacpSecondRecord(FormContext& c)
{
    constexpr size_t kOne = sizeof(LacpStatusRecord);
    // The form declares the size of a single record, so room for the second is checked here before
    // anything is written to it. A buffer that holds exactly one record makes the call fail with
    // kNetDrvNoMemory.
    if (c.room < 2 * kOne)
        return kNetDrvNoMemory;
    // Clearing starts at kOne, so the first record keeps its contents while padding and unnamed
    // members of the second do not carry old buffer data.
    std::memset(c.record + kOne, 0, kOne);
    const int rc = FillFields(c, kLacpSecondF);
    if (rc != 0)
        return rc;
    // Reached only when all fields were filled, so a failed second row returns its error code and
    // is not counted.
    AddRecord(c.reply);
    return 0;
}

// ---------------------------------------------------------------- RSTP bridge
constexpr uint8_t kStpQueryCols[] = {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17};
// These are the settable columns: priority, the bridge's own three timers, version and transmit
// hold count. The root, cost and topology change values of the query list are read-only and cannot
// be part of a write's echo.
constexpr uint8_t kStpEchoCols[] = {2, 12, 13, 14, 16, 17};
constexpr uint8_t kCol6[] = {6};
constexpr GroupSpec kBridgeQueryG[] = {G(kRstp, kCol1), G(kStp, kStpQueryCols), G(kIfEntry, kCol6)};
constexpr GroupSpec kBridgeEchoG[] = {G(kRstp, kCol1), G(kStp, kStpEchoCols)};
using Bridge = RstpBridgeRecord;
// The bridge MIB keeps timers in hundredths of a second, so Div100 turns 2000 into 20. Column 5 is
// an eight-octet bridge identifier used twice: leading octets 80 00 give rootPriority 32768, and
// rootMac is taken from octet 2 on. Columns 8, 9 and 11 are the timers in force, 12 to 14 the ones
// configured on this bridge.
constexpr FieldSpec kBridgeQueryF[] = {
    Fk(X::Truth, OVRAM_AT(Bridge, adminState), 0, 1), Fi(OVRAM_AT(Bridge, version), 1, 16),
    Fi(OVRAM_AT(Bridge, priority), 1, 2), Fk(X::MacOrBits, OVRAM_AT(Bridge, bridgeMac), 2, 6),
    Fk(X::Div100, OVRAM_AT(Bridge, maxAge), 1, 12), Fk(X::Div100, OVRAM_AT(Bridge, helloTime), 1, 13),
    Fk(X::Div100, OVRAM_AT(Bridge, forwardDelay), 1, 14), Fi(OVRAM_AT(Bridge, txHoldCount), 1, 17),
    Fi(OVRAM_AT(Bridge, timeSinceChange), 1, 3), Fi(OVRAM_AT(Bridge, changeCount), 1, 4),
    Fk(X::Be16First, OVRAM_AT(Bridge, rootPriority), 1, 5), OctetsFrom(OVRAM_AT(Bridge, rootMac), 1, 5, 2),
    Fi(OVRAM_AT(Bridge, rootCost), 1, 6), Fk(X::RootPort, OVRAM_AT(Bridge, rootPort), 1, 7),
    Fk(X::Div100, OVRAM_AT(Bridge, rootMaxAge), 1, 8), Fk(X::Div100, OVRAM_AT(Bridge, rootHelloTime), 1, 9),
    Fk(X::Div100, OVRAM_AT(Bridge, rootForwardDelay), 1, 11)};
constexpr FieldSpec kBridgeEchoF[] = {
    Fk(X::Truth, OVRAM_AT(Bridge, adminState), 0, 1), Fi(OVRAM_AT(Bridge, version), 1, 16),
    Fi(OVRAM_AT(Bridge, priority), 1, 2), Fk(X::Div100, OVRAM_AT(Bridge, maxAge), 1, 12),
    Fk(X::Div100, OVRAM_AT(Bridge, helloTime), 1, 13), Fk(X::Div100, OVRAM_AT(Bridge, forwardDelay), 1, 14),
    Fi(OVRAM_AT(Bridge, txHoldCount), 1, 17)};

// ---------------------------------------------------------------- RSTP ports
constexpr uint8_t kStpPortCols[] = {2, 3, 4, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kExtPortCols[] = {1, 2, 3, 4, 5, 6};
constexpr uint8_t kCols24[] = {2, 4};
// Extension columns 3 and 5 are the operational edge and point-to-point states, which are
// read-only. The echo keeps the configured values in 2 and 4, with protocol migration in 1 and
// path cost in 6.
constexpr uint8_t kExtEchoCols[] = {1, 2, 4, 6};
constexpr GroupSpec kStpPortQueryG[] = {G(kStpPort, kStpPortCols), G(kStpExtPort, kExtPortCols)};
constexpr GroupSpec kStpPortEchoG[] = {G(kStpPort, kCols24), G(kStpExtPort, kExtEchoCols)};
using StpPort = RstpPortRecord;
// Settings and states have similar names but different sources. pathCost is the configured cost in
// extension column 6, while pathCostInUse is column 11 of the standard table. The designated root
// and bridge identifiers are split into priority and MAC as in the bridge form.
constexpr FieldSpec kStpPortQueryF[] = {
    IndexK(X::IndexCtrlPort, OVRAM_AT(StpPort, portIndex)), Fi(OVRAM_AT(StpPort, priority), 0, 2),
    Fk(X::Truth, OVRAM_AT(StpPort, rstpEnabled), 0, 4), Fi(OVRAM_AT(StpPort, pathCost), 1, 6),
    Fk(X::Truth, OVRAM_AT(StpPort, protocolMigration), 1, 1), Fk(X::Truth, OVRAM_AT(StpPort, edgePort), 1, 2),
    Fi(OVRAM_AT(StpPort, pointToPoint), 1, 4), Fi(OVRAM_AT(StpPort, portState), 0, 3),
    Fi(OVRAM_AT(StpPort, pathCostInUse), 0, 11), Fi(OVRAM_AT(StpPort, forwardTransitions), 0, 10),
    Fk(X::Truth, OVRAM_AT(StpPort, edgePortState), 1, 3), Fk(X::Truth, OVRAM_AT(StpPort, pointToPointState), 1, 5),
    Fk(X::Be16First, OVRAM_AT(StpPort, designatedRootPriority), 0, 6),
    OctetsFrom(OVRAM_AT(StpPort, designatedRootMac), 0, 6, 2), Fi(OVRAM_AT(StpPort, designatedCost), 0, 7),
    Fk(X::Be16First, OVRAM_AT(StpPort, designatedBridgePriority), 0, 8),
    OctetsFrom(OVRAM_AT(StpPort, designatedBridgeMac), 0, 8, 2),
    Fk(X::Be16First, OVRAM_AT(StpPort, designatedPort), 0, 9)};
constexpr FieldSpec kStpPortEchoF[] = {
    IndexK(X::IndexCtrlPort, OVRAM_AT(StpPort, portIndex)), Fi(OVRAM_AT(StpPort, priority), 0, 2),
    Fk(X::Truth, OVRAM_AT(StpPort, rstpEnabled), 0, 4), Fi(OVRAM_AT(StpPort, pathCost), 1, 6),
    Fk(X::Truth, OVRAM_AT(StpPort, protocolMigration), 1, 1), Fk(X::Truth, OVRAM_AT(StpPort, edgePort), 1, 2),
    Fi(OVRAM_AT(StpPort, pointToPoint), 1, 4)};

// ---------------------------------------------------------------- CoS mapping
constexpr uint8_t kPriorities[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr uint8_t kCol1Twice[] = {1, 1};
constexpr GroupSpec kCosQueryG[] = {G(kCosQueue, kPriorities), G(kDscpMap, kPriorities), G(kDscp, kCol1Twice)};
constexpr GroupSpec kCosEchoG[] = {G(kCosQueue, kPriorities), G(kDscpMap, kPriorities), G(kDscp, kCol1)};
constexpr std::array<FieldSpec, 17> CosFields()
{
    using R = CosMappingRecord;
    std::array<FieldSpec, 17> a{};
    // The priority itself stands where other groups have a column number. For q = 3, a[3] reads
    // number 3 of group 0 and a[11] number 3 of group 1. That fills entries 0 to 15 and leaves 16
    // for the DSCP switch.
    for (uint8_t q = 0; q < 8; ++q) {
        a[q] = Fi(OVRAM_AT_ITEM(R, queueOfPriority, q), 0, q);
        a[8 + q] = Fi(OVRAM_AT_ITEM(R, dscpOfPriority, q), 1, q);
    }
    a[16] = Fk(X::Truth, OVRAM_AT(R, dscpEnabled), 2, 1);
    return a;
}
// Serves query and echo alike: the group lists differ only in how often column 1 of the last group
// is listed, and the group numbers stay the same.
constexpr auto kCosF = CosFields();

// ---------------------------------------------------------------- SFP
constexpr uint8_t kSfpCols[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr GroupSpec kSfpG[] = {G(kSfp, kSfpCols)};
using Sfp = SfpInfoRecord;
// The transceiver codes and the vendor OUI are binary and may contain zero octets, so they are
// taken as Octets, while the vendor name, part number and revision are Text.
constexpr FieldSpec kSfpF[] = {
    IndexPort(OVRAM_AT(Sfp, portIndex), 0, 0, kUp, true), Fi(OVRAM_AT(Sfp, identifier), 0, 1),
    Fi(OVRAM_AT(Sfp, connector), 0, 2), Octets(OVRAM_AT(Sfp, transceiver), 0, 3), Fi(OVRAM_AT(Sfp, encoding), 0, 4),
    Fi(OVRAM_AT(Sfp, bitRate), 0, 5), Fi(OVRAM_AT(Sfp, length9umKm), 0, 6), Fi(OVRAM_AT(Sfp, length9um), 0, 7),
    Fi(OVRAM_AT(Sfp, length50um), 0, 8), Fi(OVRAM_AT(Sfp, length62um), 0, 9), Fi(OVRAM_AT(Sfp, lengthCopper), 0, 10),
    Text(OVRAM_AT(Sfp, vendorName), 0, 11), Octets(OVRAM_AT(Sfp, vendorOui), 0, 12),
    Text(OVRAM_AT(Sfp, partNumber), 0, 13), Text(OVRAM_AT(Sfp, revision), 0, 14), Fi(OVRAM_AT(Sfp, wavelength), 0, 15)};

// ---------------------------------------------------------------- aggregation of trunk ports
// Read and written like the other on/off settings (PPPoE, protocol VLANs).
constexpr uint8_t kCol5Twice[] = {5, 5};
constexpr uint8_t kCol5[] = {5};
constexpr GroupSpec kLagTrunkQueryG[] = {G(kLag, kCol5Twice)};
constexpr GroupSpec kLagTrunkEchoG[] = {G(kLag, kCol5)};
constexpr FieldSpec kLagTrunkF[] = {Fk(X::Truth, OVRAM_AT(NeSettingRecord, value), 0, 5)};

// A row gives the table, the operation, the size of one record, a flag set only on queries, the
// groups and the fields. The LACP row adds a function that appends the second record. No pair of
// table and operation occurs twice here.
constexpr FormSpec kForms[] = {
    {kTableTrunkPm, kEmsQuery, kRecordSize<TrunkPmRecord>, false, kCountersG, kCountersF},
    {kTableTrunkManualVlans, kEmsQuery, kRecordSize<VlanBitmapRecord>, true, kVlansQueryG, kVlansQueryF},
    {kTableTrunkManualVlans, kEmsModify, kRecordSize<VlanBitmapRecord>, false, kVlansEchoG, kVlansEchoF},
    {kTableTrunkVlanList, kEmsQuery, kRecordSize<VlanBitmapRecord>, true, kVlanListG, kVlanListF},
    {kTableTrunkPorts, kEmsQuery, kRecordSize<TrunkPortRecord>, true, kStateQueryG, kStateQueryF},
    {kTableTrunkPorts, kEmsModify, kRecordSize<TrunkPortRecord>, false, kStateEchoG, kStateEchoF},
    {kTableTrunkPortMode, kEmsQuery, kRecordSize<TrunkPortModeRecord>, true, kModeQueryG, kModeQueryF},
    {kTableTrunkPortMode, kEmsModify, kRecordSize<TrunkPortModeRecord>, false, kModeEchoG, kModeEchoF},
    {kTableLinkAggregation, kEmsQuery, kRecordSize<LacpRecord>, false, kLagQueryG, kLagQueryF},
    {kTableLinkAggregation, kEmsModify, kRecordSize<LacpRecord>, false, kLagEchoG, kLagEchoF},
    {kTableLacpStatus, kEmsQuery, kRecordSize<LacpStatusRecord>, false, kLacpG, kLacpFirstF, LacpSecondRecord},
    {kTableRstpBridge, kEmsQuery, kRecordSize<Bridge>, false, kBridgeQueryG, kBridgeQueryF},
    {kTableRstpBridge, kEmsModify, kRecordSize<Bridge>, false, kBridgeEchoG, kBridgeEchoF},
    {kTableRstpPorts, kEmsQuery, kRecordSize<StpPort>, true, kStpPortQueryG, kStpPortQueryF},
    {kTableRstpPorts, kEmsModify, kRecordSize<StpPort>, false, kStpPortEchoG, kStpPortEchoF},
    {kTableCosMapping, kEmsQuery, kRecordSize<CosMappingRecord>, false, kCosQueryG, kCosF},
    {kTableCosMapping, kEmsModify, kRecordSize<CosMappingRecord>, false, kCosEchoG, kCosF},
    {kTableSfpInfo, kEmsQuery, kRecordSize<Sfp>, true, kSfpG, kSfpF},
    {kTableTrunkAggregation, kEmsQuery, kRecordSize<NeSettingRecord>, false, kLagTrunkQueryG, kLagTrunkF},
    {kTableTrunkAggregation, kEmsModify, kRecordSize<NeSettingRecord>, false, kLagTrunkEchoG, kLagTrunkF},
};

// Stops the build when a field of a listed form reaches past its record. kLacpSecondF is not named
// in kForms and lies behind one record by design, so it depends on the room check in
// LacpSecondRecord.
static_assert(FieldsFitRecords(kForms), "a field lies outside its record");

} // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run and
// the caller has nothing to free.
std::span<const FormSpec> TrunkForms() { return kForms; }

} // namespace ovram::snmp::drv::fam
