// Reply forms of the uplink side: trunk counters, VLAN bitmaps and settings,
// link aggregation and LACP state, rapid spanning tree, CoS mapping and SFP.
#include <array>
#include <cstring>

#include "snmp/SnmpFamilyFormSupport.h"

namespace ovram::snmp::drv::fam {
namespace {

using namespace tpl;
using X = Xk;
constexpr uint32_t kUp = kPortKindUplink;

constexpr uint8_t kCol1[] = {1};
constexpr uint8_t kCol2[] = {2};
constexpr uint8_t kCol7[] = {7};
constexpr uint8_t kCols12[] = {1, 2};
constexpr uint8_t kCols23[] = {2, 3};
constexpr uint8_t kCols34[] = {3, 4};
constexpr uint8_t kCols78[] = {7, 8};

// ---------------------------------------------------------------- counters (52 bytes)
constexpr uint8_t kIfCounterCols[] = {10, 11, 12, 13, 14, 16, 17, 18, 19, 20};
constexpr GroupSpec kCountersG[] = {G(kIfEntry, kIfCounterCols), G(kTrunkCounters, kCols12)};
constexpr std::array<XField, 13> CounterFields()
{
    std::array<XField, 13> a{};
    a[0] = IndexPort(0, 0, 0, kUp);
    for (uint16_t k = 0; k < 10; ++k)
        a[k + 1] = Fi(static_cast<uint16_t>(4 + 4 * k), 0, kIfCounterCols[k]);
    a[11] = Fi(44, 1, 1);
    a[12] = Fi(48, 1, 2);
    return a;
}
constexpr auto kCountersF = CounterFields();

// ---------------------------------------------------------------- VLAN bitmaps (516 bytes)
constexpr uint8_t kCol2x3[] = {2, 2, 2};
constexpr uint8_t kCol1x3[] = {1, 1, 1};
constexpr GroupSpec kVlansQueryG[] = {G(kTrunkMode, kCol2x3)};
constexpr GroupSpec kVlansEchoG[] = {G(kTrunkMode, kCol2)};
constexpr GroupSpec kVlanListG[] = {G(kTrunkVlanList, kCol1x3)};
// Walk rows must be uplink ports; a line port's row ends the walk.
constexpr XField kVlansQueryF[] = {IndexPort(0, 0, 0, kUp, true), Octets(4, 0, 2, 512)};
constexpr XField kVlansEchoF[] = {IndexPort(0, 0, 0, kUp), Octets(4, 0, 2, 512)};
constexpr XField kVlanListF[] = {IndexPort(0, 0, 0, kUp, true), Octets(4, 0, 1, 512)};

// ---------------------------------------------------------------- port settings (16 bytes) and mode (8 bytes)
constexpr GroupSpec kStateQueryG[] = {G(kIfEntry, kCols78), G(kTrunkState, kCol1)};
constexpr GroupSpec kStateEchoG[] = {G(kIfEntry, kCol7), G(kTrunkState, kCol1)};
constexpr XField kStateQueryF[] = {IndexPort(0, 0, 0, kUp, true), Fi(4, 0, 7), Fi(8, 0, 8), Fk(X::Truth, 12, 1, 1)};
constexpr XField kStateEchoF[] = {IndexPort(0, 0, 0, kUp), Fi(4, 0, 7), Fk(X::Truth, 12, 1, 1)};
constexpr uint8_t kCol1x2[] = {1, 1};
constexpr GroupSpec kModeQueryG[] = {G(kTrunkMode, kCol1x2)};
constexpr GroupSpec kModeEchoG[] = {G(kTrunkMode, kCol1)};
constexpr XField kModeQueryF[] = {IndexPort(0, 0, 0, kUp, true), Fk(X::NotOne, 4, 0, 1)};
constexpr XField kModeEchoF[] = {IndexPort(0, 0, 0, kUp), Fk(X::NotOne, 4, 0, 1)};

// ---------------------------------------------------------------- link aggregation (32 bytes)
constexpr GroupSpec kLagQueryG[] = {G(kLagGroup, kCols23), G(kLagGroup, kCols23), G(kLagFlags, kCols23),
                                    G(kLagFlags, kCols23), G(kLag, kCols34)};
constexpr GroupSpec kLagEchoG[] = {G(kLagFlags, kCols23), G(kLagFlags, kCols23), G(kLagGroup, kCols23),
                                   G(kLagGroup, kCols23), G(kLag, kCols34)};
constexpr std::array<XField, 10> LagFields(uint8_t group1, uint8_t group2, uint8_t flags1, uint8_t flags2)
{
    return {{Fi(0, 4, 3), Fi(4, 4, 4, 2), Fk(X::Truth, 8, flags1, 2), Fk(X::Truth, 12, flags1, 3),
             Fk(X::Truth, 16, flags2, 2), Fk(X::Truth, 20, flags2, 3), Fi(24, group1, 2, 1), Fi(26, group1, 3, 2),
             Fi(28, group2, 2, 1), Fi(30, group2, 3, 2)}};
}
constexpr auto kLagQueryF = LagFields(0, 1, 2, 3);
constexpr auto kLagEchoF = LagFields(2, 3, 0, 1);

// ---------------------------------------------------------------- LACP state (two 40-byte records)
constexpr uint8_t kLacpCols[] = {2, 3, 5, 7, 9, 11, 12, 14, 15, 17, 19, 21, 23};
constexpr GroupSpec kLacpG[] = {G(kLacpPort, kLacpCols), G(kLacpPort, kLacpCols)};
constexpr std::array<XField, 14> LacpFields(uint8_t g, uint16_t base)
{
    auto at = [base](uint16_t off) { return static_cast<uint16_t>(base + off); };
    return {{IndexPort(at(0), g, 0, kUp), Fi(at(4), g, 12), Fi(at(8), g, 2, 2), Fk(X::MacOrBits, at(10), g, 3, 6),
             Fi(at(16), g, 5, 2), Fi(at(18), g, 15, 2), Fi(at(20), g, 14, 2), Fk(X::FirstOctet, at(22), g, 21, 1),
             Fi(at(24), g, 7, 2), Fk(X::MacOrBits, at(26), g, 9, 6), Fi(at(32), g, 11, 2), Fi(at(34), g, 19, 2),
             Fi(at(36), g, 17, 2), Fk(X::FirstOctet, at(38), g, 23, 1)}};
}
constexpr auto kLacpFirstF = LacpFields(0, 0);
constexpr auto kLacpSecondF = LacpFields(1, 40);

// The second port's record lies behind the first; both are counted.
int LacpSecondRecord(FormContext& c)
{
    if (c.room < 80)
        return kNetDrvNoMemory;
    std::memset(c.record + 40, 0, 40);
    const int rc = FillFields(c, kLacpSecondF);
    if (rc != 0)
        return rc;
    AddRecord(c.reply);
    return 0;
}

// ---------------------------------------------------------------- RSTP bridge (48 bytes)
constexpr uint8_t kStpQueryCols[] = {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17};
constexpr uint8_t kStpEchoCols[] = {2, 12, 13, 14, 16, 17};
constexpr uint8_t kCol6[] = {6};
constexpr GroupSpec kBridgeQueryG[] = {G(kRstp, kCol1), G(kStp, kStpQueryCols), G(kIfEntry, kCol6)};
constexpr GroupSpec kBridgeEchoG[] = {G(kRstp, kCol1), G(kStp, kStpEchoCols)};
constexpr XField kBridgeQueryF[] = {
    Fk(X::Truth, 0, 0, 1), Fi(4, 1, 16), Fi(8, 1, 2, 2), Fk(X::MacOrBits, 10, 2, 6, 6), Fk(X::Div100, 16, 1, 12, 1),
    Fk(X::Div100, 17, 1, 13, 1), Fk(X::Div100, 18, 1, 14, 1), Fi(19, 1, 17, 1), Fi(20, 1, 3), Fi(24, 1, 4),
    Fk(X::Be16First, 28, 1, 5, 2), {.off = 30, .kind = X::OctetsFrom, .col = 5, .width = 6, .group = 1, .sub = 2}, Fi(36, 1, 6), Fk(X::RootPort, 40, 1, 7),
    Fk(X::Div100, 44, 1, 8, 1), Fk(X::Div100, 45, 1, 9, 1), Fk(X::Div100, 46, 1, 11, 1)};
constexpr XField kBridgeEchoF[] = {Fk(X::Truth, 0, 0, 1), Fi(4, 1, 16), Fi(8, 1, 2, 2), Fk(X::Div100, 16, 1, 12, 1),
                                   Fk(X::Div100, 17, 1, 13, 1), Fk(X::Div100, 18, 1, 14, 1), Fi(19, 1, 17, 1)};

// ---------------------------------------------------------------- RSTP ports (72 bytes)
constexpr uint8_t kStpPortCols[] = {2, 3, 4, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kExtPortCols[] = {1, 2, 3, 4, 5, 6};
constexpr uint8_t kCols24[] = {2, 4};
constexpr uint8_t kExtEchoCols[] = {1, 2, 4, 6};
constexpr GroupSpec kStpPortQueryG[] = {G(kStpPort, kStpPortCols), G(kStpExtPort, kExtPortCols)};
constexpr GroupSpec kStpPortEchoG[] = {G(kStpPort, kCols24), G(kStpExtPort, kExtEchoCols)};
constexpr XField kStpPortQueryF[] = {
    {.off = 0, .kind = X::IndexCtrlPort}, Fi(4, 0, 2, 1), Fk(X::Truth, 8, 0, 4), Fi(12, 1, 6), Fk(X::Truth, 16, 1, 1),
    Fk(X::Truth, 20, 1, 2), Fi(24, 1, 4), Fi(28, 0, 3), Fi(32, 0, 11), Fi(36, 0, 10), Fk(X::Truth, 40, 1, 3),
    Fk(X::Truth, 44, 1, 5), Fk(X::Be16First, 48, 0, 6, 2), {.off = 50, .kind = X::OctetsFrom, .col = 6, .width = 6, .group = 0, .sub = 2}, Fi(56, 0, 7),
    Fk(X::Be16First, 60, 0, 8, 2), {.off = 62, .kind = X::OctetsFrom, .col = 8, .width = 6, .group = 0, .sub = 2}, Fk(X::Be16First, 68, 0, 9, 2)};
constexpr XField kStpPortEchoF[] = {{.off = 0, .kind = X::IndexCtrlPort}, Fi(4, 0, 2, 1), Fk(X::Truth, 8, 0, 4), Fi(12, 1, 6),
                                    Fk(X::Truth, 16, 1, 1), Fk(X::Truth, 20, 1, 2), Fi(24, 1, 4)};

// ---------------------------------------------------------------- CoS mapping (44 bytes)
constexpr uint8_t kPriorities[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr uint8_t kCol1Twice[] = {1, 1};
constexpr GroupSpec kCosQueryG[] = {G(kCosQueue, kPriorities), G(kDscpMap, kPriorities), G(kDscp, kCol1Twice)};
constexpr GroupSpec kCosEchoG[] = {G(kCosQueue, kPriorities), G(kDscpMap, kPriorities), G(kDscp, kCol1)};
constexpr std::array<XField, 17> CosFields()
{
    std::array<XField, 17> a{};
    for (uint8_t q = 0; q < 8; ++q) {
        a[q] = Fi(q, 0, q, 1);
        a[8 + q] = Fi(static_cast<uint16_t>(12 + 4 * q), 1, q);
    }
    a[16] = Fk(X::Truth, 8, 2, 1);
    return a;
}
constexpr auto kCosF = CosFields();

// ---------------------------------------------------------------- SFP (88 bytes)
constexpr uint8_t kSfpCols[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr GroupSpec kSfpG[] = {G(kSfp, kSfpCols)};
constexpr XField kSfpF[] = {IndexPort(0, 0, 0, kUp, true), Fi(4, 0, 1, 2), Fi(6, 0, 2, 2), Octets(8, 0, 3, 8),
                            Fi(16, 0, 4, 2), Fi(18, 0, 5, 2), Fi(20, 0, 6, 2), Fi(22, 0, 7, 2), Fi(24, 0, 8, 2),
                            Fi(26, 0, 9, 2), Fi(28, 0, 10, 2), Text(30, 0, 11, 17), Octets(47, 0, 12, 3),
                            Text(50, 0, 13, 17), Text(67, 0, 14, 17), Fi(84, 0, 15, 2)};

// ---------------------------------------------------------------- aggregation of trunk ports (4 bytes)
// Read and written like the other on/off settings (PPPoE, protocol VLANs).
constexpr uint8_t kCol5Twice[] = {5, 5};
constexpr uint8_t kCol5[] = {5};
constexpr GroupSpec kLagTrunkQueryG[] = {G(kLag, kCol5Twice)};
constexpr GroupSpec kLagTrunkEchoG[] = {G(kLag, kCol5)};
constexpr XField kLagTrunkF[] = {Fk(X::Truth, 0, 0, 5)};

constexpr XForm kForms[] = {
    {700, 1, 52, false, kCountersG, kCountersF},
    {725, 1, 516, true, kVlansQueryG, kVlansQueryF},
    {725, 2, 516, false, kVlansEchoG, kVlansEchoF},
    {726, 1, 516, true, kVlanListG, kVlanListF},
    {710, 1, 16, true, kStateQueryG, kStateQueryF},
    {710, 2, 16, false, kStateEchoG, kStateEchoF},
    {717, 1, 8, true, kModeQueryG, kModeQueryF},
    {717, 2, 8, false, kModeEchoG, kModeEchoF},
    {711, 1, 32, false, kLagQueryG, kLagQueryF},
    {711, 2, 32, false, kLagEchoG, kLagEchoF},
    {712, 1, 40, false, kLacpG, kLacpFirstF, LacpSecondRecord},
    {714, 1, 48, false, kBridgeQueryG, kBridgeQueryF},
    {714, 2, 48, false, kBridgeEchoG, kBridgeEchoF},
    {715, 1, 72, true, kStpPortQueryG, kStpPortQueryF},
    {715, 2, 72, false, kStpPortEchoG, kStpPortEchoF},
    {716, 1, 44, false, kCosQueryG, kCosF},
    {716, 2, 44, false, kCosEchoG, kCosF},
    {720, 1, 88, true, kSfpG, kSfpF},
    {713, 1, 4, false, kLagTrunkQueryG, kLagTrunkF},
    {713, 2, 4, false, kLagTrunkEchoG, kLagTrunkF},
};

static_assert(FieldsFitRecords(kForms), "a field lies outside its record");

} // namespace

std::span<const XForm> TrunkForms() { return kForms; }

} // namespace ovram::snmp::drv::fam
