// Reply forms of the PVCs, the consistency checks, the IPoA next hops and the
// IP-traffic, policing and multicast profiles and port channels.
#include <cstring>

#include "core/wire/TableCodes.h"
#include "snmp/SnmpFamilyFormSupport.h"

namespace ovram::snmp::drv::fam {
namespace {

using namespace tpl;
using X = Xk;

// ---------------------------------------------------------------- PVCs (108 bytes)
constexpr uint8_t kPvcQueryCols[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr uint8_t kPvcModifyCols[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14};
constexpr uint8_t kPvcAddCols[] = {4, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14};
constexpr uint8_t kCol13[] = {13};
constexpr GroupSpec kPvcQueryG[] = {G(kPvc, kPvcQueryCols)};
constexpr GroupSpec kPvcModifyG[] = {G(kPvc, kPvcModifyCols)};
constexpr GroupSpec kPvcAddG[] = {G(kPvc, kPvcAddCols)};
constexpr GroupSpec kPvcDeleteG[] = {G(kPvc, kCol13)};
constexpr XField kPvcQueryF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), IndexNum(6, 0, 2, 2), Fi(8, 0, 6),
                                 Fi(12, 0, 3, 2), Fi(14, 0, 4, 1), Fi(15, 0, 5, 1), Text(16, 0, 7), Text(49, 0, 8),
                                 Fi(84, 0, 9), Fk(X::IpOrBits, 88, 0, 10), Fi(92, 0, 11, 1), Fi(96, 0, 12),
                                 Fi(100, 0, 13), Fk(X::Truth, 104, 0, 14)};
constexpr XField kPvcEchoF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), IndexNum(6, 0, 2, 2), Fi(8, 0, 6),
                                Fi(12, 0, 3, 2), Fi(14, 0, 4, 1), Fi(15, 0, 5, 1), Text(16, 0, 7), Text(49, 0, 8),
                                Fi(84, 0, 9), Fk(X::IpOrBits, 88, 0, 10), Fi(92, 0, 11, 1), Fi(100, 0, 13),
                                Fk(X::Truth, 104, 0, 14)};
constexpr XField kPvcDeleteF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), IndexNum(6, 0, 2, 2), Const(100, 6)};

// ---------------------------------------------------------------- consistency checks (168 bytes)
constexpr uint8_t kCol18Twice[] = {18, 18};
constexpr uint8_t kCol18[] = {18};
constexpr uint8_t kSubmitCols[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17};
constexpr uint8_t kCols14_17[] = {14, 17};
constexpr uint8_t kCols13_17[] = {13, 17};
constexpr uint8_t kCols15_17[] = {15, 17};
constexpr uint8_t kCols16_17[] = {16, 17};
constexpr GroupSpec kCheckTwiceG[] = {G(kPvcCheck, kCol18Twice)};
constexpr GroupSpec kCheckOnceG[] = {G(kPvcCheck, kCol18)};
constexpr GroupSpec kSubmitG[] = {G(kPvcCheck, kSubmitCols)};
constexpr GroupSpec kIpTrafficSubmitG[] = {G(kPvcCheck, kCols14_17)};
constexpr GroupSpec kPolicingSubmitG[] = {G(kPvcCheck, kCols13_17)};
constexpr GroupSpec kBoardSubmitG[] = {G(kPvcCheck, kCols15_17)};
constexpr GroupSpec kMacLimitSubmitG[] = {G(kPvcCheck, kCols16_17)};
constexpr XField kResultF[] = {Fi(164, 0, 18)};
constexpr XField kSubmitF[] = {ValuePort(0, 0, 1), Fi(4, 0, 2, 1), Fi(6, 0, 3, 2), Fi(8, 0, 4, 2), Fi(10, 0, 5, 1),
                               Fi(11, 0, 6, 1), Fi(12, 0, 7), Text(16, 0, 8), Text(49, 0, 9), Fi(84, 0, 10),
                               Fk(X::IpOrBits, 88, 0, 11), Fi(92, 0, 12, 1)};
constexpr XField kIpTrafficSubmitF[] = {Text(126, 0, 14)};
constexpr XField kPolicingSubmitF[] = {Text(93, 0, 13)};
constexpr XField kBoardSubmitF[] = {Fi(160, 0, 15, 2)};
constexpr XField kMacLimitSubmitF[] = {Fi(162, 0, 16, 2)};

// ---------------------------------------------------------------- IPoA next hops (52 bytes)
constexpr uint8_t kCols2345[] = {2, 3, 4, 5};
constexpr uint8_t kCols245[] = {2, 4, 5};
constexpr uint8_t kCols425[] = {4, 2, 5};
constexpr uint8_t kCol5[] = {5};
constexpr GroupSpec kHopQueryG[] = {GName(kNextHop, kCols2345, 14)};
constexpr GroupSpec kHopModifyG[] = {GName(kNextHop, kCols245, 14)};
constexpr GroupSpec kHopAddG[] = {GName(kNextHop, kCols425, 14)};
constexpr GroupSpec kHopDeleteG[] = {GName(kNextHop, kCol5, 14)};
constexpr XField kHopQueryF[] = {Name(0), Fk(X::IpOrBits, 33, 0, 2), Fi(38, 0, 4, 2), Fk(X::MacOrBits, 40, 0, 3, 6), Fi(48, 0, 5)};
constexpr XField kHopEchoF[] = {Name(0), Fk(X::IpOrBits, 33, 0, 2), Fi(38, 0, 4, 2), Const(48, 1)};
constexpr XField kHopDeleteF[] = {Name(0), Const(48, 6)};

// ---------------------------------------------------------------- IP traffic profiles (52 bytes)
constexpr uint8_t kTrafficQueryCols[] = {2, 3, 4, 5, 6, 6};
constexpr uint8_t kTrafficModifyCols[] = {2, 3, 4, 5, 6};
constexpr uint8_t kTrafficAddCols[] = {3, 2, 4, 5, 6};
constexpr GroupSpec kTrafficQueryG[] = {GName(kIpTraffic, kTrafficQueryCols, 15)};
constexpr GroupSpec kTrafficModifyG[] = {GName(kIpTraffic, kTrafficModifyCols, 15)};
constexpr GroupSpec kTrafficAddG[] = {GName(kIpTraffic, kTrafficAddCols, 15)};
constexpr GroupSpec kTrafficDeleteG[] = {GName(kIpTraffic, kCol5, 15)};
constexpr XField kTrafficQueryF[] = {Name(0), Fi(33, 0, 4, 1), Fi(36, 0, 3), Fi(40, 0, 2, 1), Fi(44, 0, 5),
                                     Fi(48, 0, 6)};
constexpr XField kTrafficEchoF[] = {Name(0), Fi(33, 0, 4, 1), Fi(36, 0, 3), Fi(40, 0, 2, 1), Const(44, 1),
                                    Fi(48, 0, 6)};
constexpr XField kTrafficDeleteF[] = {Name(0), Const(44, 6)};

// ---------------------------------------------------------------- multicast service profiles (140 bytes)
constexpr uint8_t kSvcQueryCols[] = {2, 3, 3, 3};
constexpr uint8_t kSvcModifyCols[] = {2, 3, 3};
constexpr uint8_t kSvcAddCols[] = {2, 3};
constexpr uint8_t kCol3[] = {3};
constexpr GroupSpec kSvcQueryG[] = {GName(kMcastSvcProfile, kSvcQueryCols, 15)};
constexpr GroupSpec kSvcModifyG[] = {GName(kMcastSvcProfile, kSvcModifyCols, 15)};
constexpr GroupSpec kSvcAddG[] = {GName(kMcastSvcProfile, kSvcAddCols, 15)};
constexpr GroupSpec kSvcDeleteG[] = {GName(kMcastSvcProfile, kCol3, 15)};
// The channel map is 100 bytes (ids 1 to 800); a longer value is cut there.
constexpr XField kSvcF[] = {Name(0), Octets(33, 0, 2, 100), Fi(136, 0, 3)};
constexpr XField kSvcDeleteF[] = {Name(0), Const(136, 6)};

// ---------------------------------------------------------------- multicast channel profiles (52 bytes)
constexpr uint8_t kChanQueryCols[] = {2, 3, 4, 5, 6, 6};
constexpr uint8_t kChanModifyCols[] = {2, 3, 4, 5, 6};
constexpr uint8_t kChanAddCols[] = {3, 2, 4, 5, 6};
constexpr uint8_t kCol6[] = {6};
constexpr GroupSpec kChanQueryG[] = {G(kMcastChanProfile, kChanQueryCols)};
constexpr GroupSpec kChanModifyG[] = {G(kMcastChanProfile, kChanModifyCols)};
constexpr GroupSpec kChanAddG[] = {G(kMcastChanProfile, kChanAddCols)};
constexpr GroupSpec kChanDeleteG[] = {G(kMcastChanProfile, kCol6)};
constexpr XField kChanQueryF[] = {IndexNum(0, 0, 0, 2), Text(2, 0, 2), Fk(X::IpOrBits, 35, 0, 3), Fi(39, 0, 5, 1),
                                  Fi(40, 0, 4), Fi(48, 0, 6)};
constexpr XField kChanEchoF[] = {IndexNum(0, 0, 0, 2), Text(2, 0, 2), Fk(X::IpOrBits, 35, 0, 3), Fi(39, 0, 5, 1),
                                 Fi(40, 0, 4), Const(48, 1)};
constexpr XField kChanDeleteF[] = {IndexNum(0, 0, 0, 2), Const(48, 6)};

// ---------------------------------------------------------------- multicast channels of a port (48 bytes)
constexpr uint8_t kPortChanQueryCols[] = {1, 2, 3, 4, 5, 6, 6};
constexpr uint8_t kPortChanModifyCols[] = {1, 2, 3, 4, 5, 6};
constexpr uint8_t kPortChanAddCols[] = {2, 1, 3, 4, 5, 6};
constexpr GroupSpec kPortChanQueryG[] = {G(kMcastPort, kPortChanQueryCols)};
constexpr GroupSpec kPortChanModifyG[] = {G(kMcastPort, kPortChanModifyCols)};
constexpr GroupSpec kPortChanAddG[] = {G(kMcastPort, kPortChanAddCols)};
constexpr GroupSpec kPortChanDeleteG[] = {G(kMcastPort, kCol6)};
constexpr XField kPortChanQueryF[] = {IndexPort(0), Fi(4, 0, 1, 1), Fi(6, 0, 2, 2), Fi(8, 0, 3, 2), Fi(10, 0, 4, 1),
                                      Text(11, 0, 5), Fi(44, 0, 6)};
constexpr XField kPortChanEchoF[] = {IndexPort(0), Fi(4, 0, 1, 1), Fi(6, 0, 2, 2), Fi(8, 0, 3, 2), Fi(10, 0, 4, 1),
                                     Text(11, 0, 5), Const(44, 1)};
constexpr XField kPortChanDeleteF[] = {IndexPort(0), Const(44, 6)};

// ---------------------------------------------------------------- source-MAC access control (20 bytes)
constexpr uint8_t kCols23[] = {2, 3};
constexpr GroupSpec kAclQueryG[] = {G(kAcl, kCols23)};
constexpr GroupSpec kAclEchoG[] = {G(kAcl, kCol3)};
constexpr XField kAclQueryF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), IndexNum(6, 0, 2, 2), IndexMac(8, 0, 3),
                                 Fi(14, 0, 2, 2)};
constexpr XField kAclEchoF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), IndexNum(6, 0, 2, 2), IndexMac(8, 0, 3)};

// Deny (4) and permit (5) are the only actions of a row; 0 is the echo of a delete.
int AclAction(FormContext& c, bool echo)
{
    const Binding* b = GroupColumn(c, 0, 3);
    const uint32_t action = b ? BindingInteger(*b) : 0;
    if (action != 4 && action != 5 && !(echo && action == 0))
        return kNetDrvParseFailed;
    std::memcpy(c.record + 16, &action, 4);
    if (echo && action == 0)
        c.reply->tableCode = kTableSourceMacAclDelete;
    return 0;
}
int AclQueryAction(FormContext& c) { return AclAction(c, false); }
int AclEchoAction(FormContext& c) { return AclAction(c, true); }

// ---------------------------------------------------------------- traffic policing profiles (48 bytes)
constexpr uint8_t kPolicingQueryCols[] = {2, 4, 5, 5};
constexpr GroupSpec kPolicingQueryG[] = {GName(kPolicingProfile, kPolicingQueryCols, 15)};
constexpr GroupSpec kPolicingModifyG[] = {GName(kPolicingProfile, kCols245, 15)};
constexpr GroupSpec kPolicingAddG[] = {GName(kPolicingProfile, kCols425, 15)};
constexpr GroupSpec kPolicingDeleteG[] = {GName(kPolicingProfile, kCol5, 15)};
constexpr XField kPolicingQueryF[] = {Name(0), Fi(34, 0, 2, 2), Fi(40, 0, 4), Fi(44, 0, 5)};
constexpr XField kPolicingEchoF[] = {Name(0), Fi(34, 0, 2, 2), Fi(40, 0, 4), Const(44, 1)};
constexpr XField kPolicingDeleteF[] = {Name(0), Const(44, 6)};

constexpr XForm kForms[] = {
    {410, 1, 108, true, kPvcQueryG, kPvcQueryF},
    {410, 2, 108, false, kPvcModifyG, kPvcEchoF},
    {411, 2, 108, false, kPvcAddG, kPvcEchoF},
    {412, 2, 108, false, kPvcDeleteG, kPvcDeleteF},
    {413, 1, 168, false, kCheckTwiceG, kResultF},
    {413, 2, 168, false, kSubmitG, kSubmitF},
    {414, 1, 168, false, kCheckOnceG, kResultF},
    {414, 2, 168, false, kIpTrafficSubmitG, kIpTrafficSubmitF},
    {415, 2, 168, false, kPolicingSubmitG, kPolicingSubmitF},
    {417, 2, 168, false, kBoardSubmitG, kBoardSubmitF},
    {416, 2, 168, false, kMacLimitSubmitG, kMacLimitSubmitF},
    {420, 1, 52, true, kHopQueryG, kHopQueryF},
    {420, 2, 52, false, kHopModifyG, kHopEchoF},
    {421, 2, 52, false, kHopAddG, kHopEchoF},
    {422, 2, 52, false, kHopDeleteG, kHopDeleteF},
    {430, 1, 52, true, kTrafficQueryG, kTrafficQueryF},
    {430, 2, 52, false, kTrafficModifyG, kTrafficEchoF},
    {431, 2, 52, false, kTrafficAddG, kTrafficEchoF},
    {432, 2, 52, false, kTrafficDeleteG, kTrafficDeleteF},
    {450, 1, 140, true, kSvcQueryG, kSvcF},
    {450, 2, 140, false, kSvcModifyG, kSvcF},
    {451, 2, 140, false, kSvcAddG, kSvcF},
    {452, 2, 140, false, kSvcDeleteG, kSvcDeleteF},
    {440, 1, 52, true, kChanQueryG, kChanQueryF},
    {440, 2, 52, false, kChanModifyG, kChanEchoF},
    {441, 2, 52, false, kChanAddG, kChanEchoF},
    {442, 2, 52, false, kChanDeleteG, kChanDeleteF},
    {470, 1, 48, true, kPortChanQueryG, kPortChanQueryF},
    {470, 2, 48, false, kPortChanModifyG, kPortChanEchoF},
    {471, 2, 48, false, kPortChanAddG, kPortChanEchoF},
    {472, 2, 48, false, kPortChanDeleteG, kPortChanDeleteF},
    {520, 1, 20, true, kAclQueryG, kAclQueryF, AclQueryAction},
    {521, 2, 20, false, kAclEchoG, kAclEchoF, AclEchoAction},
    {460, 1, 48, true, kPolicingQueryG, kPolicingQueryF},
    {460, 2, 48, false, kPolicingModifyG, kPolicingEchoF},
    {461, 2, 48, false, kPolicingAddG, kPolicingEchoF},
    {462, 2, 48, false, kPolicingDeleteG, kPolicingDeleteF},
};

static_assert(FieldsFitRecords(kForms), "a field lies outside its record");

} // namespace

std::span<const XForm> ServiceForms() { return kForms; }

} // namespace ovram::snmp::drv::fam
