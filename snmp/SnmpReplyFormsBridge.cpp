// Reply forms of the filtering database, PVC access control, MAC spoofing,
// VLANs, multicast state, IGMP, DHCP and PPPoE.
#include "snmp/SnmpFamilyFormSupport.h"

namespace ovram::snmp::drv::fam {
namespace {

using namespace tpl;
using X = Xk;

constexpr uint8_t kCol1[] = {1};
constexpr uint8_t kCol2[] = {2};
constexpr uint8_t kCol3[] = {3};
constexpr uint8_t kCol4[] = {4};
constexpr uint8_t kCols1_1[] = {1, 1};
constexpr uint8_t kCols12[] = {1, 2};
constexpr uint8_t kCols21[] = {2, 1};
constexpr uint8_t kCols23[] = {2, 3};
constexpr uint8_t kCols32[] = {3, 2};
constexpr uint8_t kCols234[] = {2, 3, 4};

// ---------------------------------------------------------------- filtering database (28 bytes)
constexpr GroupSpec kFdbQueryG[] = {G(kFdb, kCols234)};
constexpr GroupSpec kFdbDeleteG[] = {G(kFdb, kCol4)};
constexpr GroupSpec kConfiguredQueryG[] = {G(kFdbConfigured, kCols234)};
constexpr GroupSpec kConfiguredEchoG[] = {G(kFdbConfigured, kCol4)};
constexpr XField kFdbQueryF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), IndexNum(6, 0, 2, 2), IndexMac(8, 0, 3),
                                 Fi(16, 0, 2), Fi(20, 0, 3, 2), Fi(24, 0, 4)};
constexpr XField kFdbDeleteF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), IndexNum(6, 0, 2, 2), IndexMac(8, 0, 3),
                                  Const(24, 6)};
// Adding (state 1) and deleting (state 6) a configured entry echo the same
// name; the state the NE echoes tells them apart.
constexpr XField kConfiguredEchoF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), IndexNum(6, 0, 2, 2), IndexMac(8, 0, 3),
                                       Fi(24, 0, 4)};

// ---------------------------------------------------------------- PVC access-control state (48 bytes)
constexpr uint8_t kControlQueryCols[] = {7, 8, 9, 10, 11, 12, 13};
constexpr uint8_t kControlModifyCols[] = {1, 2, 3, 4, 5, 6};
constexpr uint8_t kSpoofModifyCols[] = {2, 1, 3, 4, 5, 6};
constexpr GroupSpec kControlQueryG[] = {G(kMacControl, kControlQueryCols)};
constexpr GroupSpec kControlModifyG[] = {G(kMacControl, kControlModifyCols)};
constexpr GroupSpec kSpoofModifyG[] = {G(kMacControl, kSpoofModifyCols)};
constexpr XField kControlQueryF[] = {Fi(20, 0, 7), Fi(24, 0, 8), Fk(X::MacOrBits, 28, 0, 9, 6), ValuePort(36, 0, 10),
                                     Fi(40, 0, 11, 1), Fi(42, 0, 12, 2), Fi(44, 0, 13, 2)};
constexpr XField kControlEchoF[] = {Fi(0, 0, 1), Fk(X::MacOrBits, 4, 0, 2, 6), ValuePort(12, 0, 3), Fi(16, 0, 4, 1),
                                    Fi(18, 0, 5, 2)};

// ---------------------------------------------------------------- VLANs and MAC spoofing
constexpr GroupSpec kVlanG[] = {G(kVlanStatic, kCol2)};
// The port list field is 86 bytes; a longer list is cut there.
constexpr XField kVlanF[] = {IndexNum(0, 0, 0, 2), Octets(2, 0, 2, 86), Fk(X::OctetCount8, 88, 0, 2, 2)};
constexpr GroupSpec kSpoofStatusG[] = {G(kSpoofStatus, kCols23)};
constexpr XField kSpoofStatusF[] = {IndexMac(0, 0, 0), IndexPort(8, 0, 6), IndexNum(12, 0, 7, 1),
                                    IndexNum(14, 0, 8, 2), Fi(16, 0, 2, 2), Fi(20, 0, 3)};
constexpr GroupSpec kSpoofPortG[] = {G(kSpoofPort, kCol2)};
constexpr XField kSpoofPortF[] = {IndexMac(0, 0, 0), IndexPort(8, 0, 6), Fi(12, 0, 2)};

// ---------------------------------------------------------------- VLAN MAC limit, protocol VLANs
constexpr GroupSpec kMacLimitQueryG[] = {G(kVlanMacLimit, kCols32)};
constexpr GroupSpec kMacLimitEchoG[] = {G(kVlanMacLimit, kCols23)};
constexpr XField kMacLimitQueryF[] = {Fi(4, 0, 2), Fi(8, 0, 3)};
constexpr XField kMacLimitEchoF[] = {IndexNum(0, 0, 0, 2), Fi(4, 0, 2), Fi(8, 0, 3)};
constexpr GroupSpec kProtoSettingQueryG[] = {G(kProtoVlan, kCols1_1)};
constexpr GroupSpec kProtoSettingEchoG[] = {G(kProtoVlan, kCol1)};
constexpr XField kTruth1F[] = {Fk(X::Truth, 0, 0, 1)};
constexpr uint8_t kProtoQueryCols[] = {2, 3, 4, 4};
constexpr uint8_t kProtoAddCols[] = {3, 2, 4};
constexpr GroupSpec kProtoQueryG[] = {G(kProtoVlanEntry, kProtoQueryCols)};
constexpr GroupSpec kProtoModifyG[] = {G(kProtoVlanEntry, kCols234)};
constexpr GroupSpec kProtoAddG[] = {G(kProtoVlanEntry, kProtoAddCols)};
constexpr GroupSpec kProtoDeleteG[] = {G(kProtoVlanEntry, kCol4)};
constexpr XField kProtoF[] = {IndexNum(0, 0, 0, 2), Text(2, 0, 2), Fi(36, 0, 3, 2), Fi(40, 0, 4)};
constexpr XField kProtoDeleteF[] = {IndexNum(0, 0, 0, 2), Const(40, 6)};

// ---------------------------------------------------------------- multicast state and IGMP
constexpr uint8_t kCols2to7[] = {2, 3, 4, 5, 6, 7};
constexpr GroupSpec kGroupG[] = {G(kMcastGroup, kCols2to7)};
constexpr XField kGroupF[] = {IndexIp(0, 0, 0), Fi(4, 0, 2, 2), ValuePort(8, 0, 4), Fk(X::IpOrBits, 12, 0, 3),
                              Fi(16, 0, 7, 2), Fi(20, 0, 5), Octets(24, 0, 6, 88)};
constexpr uint8_t kCols34[] = {3, 4};
constexpr GroupSpec kChanStateG[] = {G(kMcastPortStatus, kCols34)};
constexpr XField kChanStateF[] = {{.off = 0, .kind = X::IndexPortAuto}, IndexIp(6, 0, 1), IndexIp(10, 0, 5),
                                  Fk(X::MacOrBits, 14, 0, 3, 6), Fi(20, 0, 4)};
constexpr GroupSpec kSnoopEntryG[] = {G(kMcastChanStatus, kCol3)};
constexpr XField kSnoopEntryF[] = {IndexNum(0, 0, 0, 2), IndexMac(2, 0, 1), Octets(8, 0, 3, 86)};
constexpr uint8_t kCols13[] = {1, 3};
constexpr uint8_t kCols31[] = {3, 1};
constexpr GroupSpec kSnoopQueryG[] = {G(kIgmp, kCols13)};
constexpr GroupSpec kSnoopEchoG[] = {G(kIgmp, kCols31)};
// The aging time is read whole in the query as in the echo: its usual values
// (260 s and more) do not fit 8 bits.
constexpr XField kSnoopQueryF[] = {Fk(X::Truth, 0, 0, 1), Fi(8, 0, 3)};
constexpr XField kSnoopEchoF[] = {Fk(X::Truth, 0, 0, 1), Fi(8, 0, 3)};
constexpr uint8_t kCols1234[] = {1, 2, 3, 4};
constexpr uint8_t kCols2134[] = {2, 1, 3, 4};
constexpr GroupSpec kProxyQueryG[] = {G(kIgmpProxy, kCols1234)};
constexpr GroupSpec kProxyEchoG[] = {G(kIgmpProxy, kCols2134)};
constexpr XField kProxyF[] = {Fk(X::Truth, 0, 0, 1), Fi(4, 0, 2, 1), Fi(5, 0, 3, 1), Fk(X::Truth, 8, 0, 4)};
constexpr uint8_t kCols123[] = {1, 2, 3};
constexpr uint8_t kIgmpCols[] = {3, 5, 6, 7};
constexpr uint8_t kProxyQueryCols[] = {2, 3, 4, 1};
constexpr GroupSpec kIgmpBothQueryG[] = {G(kIgmpGeneral, kCols123), G(kIgmp, kIgmpCols),
                                         G(kIgmpProxy, kProxyQueryCols)};
constexpr GroupSpec kIgmpBothEchoG[] = {G(kIgmpGeneral, kCols123), G(kIgmp, kIgmpCols), G(kIgmpProxy, kCols234)};
constexpr XField kIgmpBothF[] = {Fi(0, 0, 1), Fi(8, 1, 3), Fi(12, 2, 2, 1), Fi(16, 2, 3), Fk(X::Truth, 20, 2, 4),
                                 Fk(X::Truth, 24, 1, 5), Fi(28, 1, 6, 1), Fi(32, 1, 7), Fi(36, 0, 2), Fi(40, 0, 3)};

// ---------------------------------------------------------------- DHCP and PPPoE
constexpr GroupSpec kRelayQueryG[] = {G(kDhcp, kCols12)};
constexpr GroupSpec kRelayEchoG[] = {G(kDhcp, kCols21)};
constexpr XField kRelayF[] = {Fk(X::Truth, 0, 0, 1), Fk(X::Truth, 4, 0, 2)};
constexpr uint8_t kCol2x3[] = {2, 2, 2};
constexpr uint8_t kCol2x2[] = {2, 2};
constexpr GroupSpec kServerQueryG[] = {G(kDhcpServer, kCol2x3)};
constexpr GroupSpec kServerAddG[] = {G(kDhcpServer, kCol2x2)};
constexpr GroupSpec kServerDeleteG[] = {G(kDhcpServer, kCol2)};
constexpr XField kServerQueryF[] = {IndexIp(0, 0, 0), Fi(8, 0, 2)};
constexpr XField kServerAddF[] = {IndexIp(0, 0, 0), Const(8, 1)};
constexpr XField kServerDeleteF[] = {IndexIp(0, 0, 0), Const(8, 6)};
constexpr GroupSpec kAgentQueryG[] = {G(kDhcpAgent, kCols12)};
constexpr GroupSpec kAgentEchoG[] = {G(kDhcpAgent, kCol2)};
constexpr XField kAgentQueryF[] = {IndexPort(0), Text(4, 0, 1, 81), Text(85, 0, 2, 81)};
constexpr XField kAgentEchoF[] = {IndexPort(0), Text(85, 0, 2, 81)};
constexpr uint8_t kCols567[] = {5, 6, 7};
constexpr uint8_t kCols657[] = {6, 5, 7};
constexpr GroupSpec kBroadcastQueryG[] = {G(kDhcp, kCols567)};
constexpr GroupSpec kBroadcastEchoG[] = {G(kDhcp, kCols657)};
constexpr XField kBroadcastF[] = {Fk(X::Truth, 0, 0, 5), Fi(4, 0, 6), Fi(8, 0, 7)};
constexpr uint8_t kCols3to7[] = {3, 4, 5, 6, 7};
constexpr GroupSpec kDhcpSessionG[] = {G(kDhcpSession, kCols3to7)};
constexpr XField kDhcpSessionF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), IndexNum(6, 0, 2, 2), Fi(8, 0, 3, 2),
                                    Fi(12, 0, 4), Fk(X::MacOrBits, 16, 0, 5, 6), Fk(X::IpOrBits, 22, 0, 6), Fi(28, 0, 7)};
constexpr uint8_t kCols345[] = {3, 4, 5};
constexpr GroupSpec kPppoeSessionG[] = {G(kPppoeSession, kCols345)};
constexpr XField kPppoeSessionF[] = {IndexPort(0), IndexNum(4, 0, 1, 1), IndexNum(6, 0, 2, 2), Fi(8, 0, 3),
                                     Fk(X::MacOrBits, 12, 0, 4, 6), Fi(20, 0, 5)};
constexpr GroupSpec kPppoeTwiceG[] = {G(kPppoe, kCols1_1)};
constexpr GroupSpec kPppoeOnceG[] = {G(kPppoe, kCol1)};

constexpr XForm kForms[] = {
    {480, 1, 28, true, kFdbQueryG, kFdbQueryF},
    {483, 2, 28, false, kFdbDeleteG, kFdbDeleteF},
    {478, 1, 28, true, kConfiguredQueryG, kFdbQueryF},
    {482, 2, 28, false, kConfiguredEchoG, kConfiguredEchoF},
    {484, 1, 48, false, kControlQueryG, kControlQueryF},
    {484, 2, 48, false, kControlModifyG, kControlEchoF},
    {487, 2, 48, false, kSpoofModifyG, kControlEchoF},
    {481, 1, 90, true, kVlanG, kVlanF},
    {485, 1, 24, true, kSpoofStatusG, kSpoofStatusF},
    {486, 1, 16, true, kSpoofPortG, kSpoofPortF, EchoOfModify},
    {490, 1, 112, true, kGroupG, kGroupF},
    {491, 1, 24, true, kChanStateG, kChanStateF},
    {492, 1, 94, true, kSnoopEntryG, kSnoopEntryF},
    {493, 1, 20, false, kSnoopQueryG, kSnoopQueryF},
    {493, 2, 20, false, kSnoopEchoG, kSnoopEchoF},
    {494, 1, 12, false, kProxyQueryG, kProxyF},
    {494, 2, 12, false, kProxyEchoG, kProxyF},
    {495, 1, 44, false, kIgmpBothQueryG, kIgmpBothF},
    {495, 2, 44, false, kIgmpBothEchoG, kIgmpBothF},
    {500, 1, 8, false, kRelayQueryG, kRelayF},
    {500, 2, 8, false, kRelayEchoG, kRelayF},
    {502, 1, 12, true, kServerQueryG, kServerQueryF},
    {503, 2, 12, false, kServerAddG, kServerAddF},
    {504, 2, 12, false, kServerDeleteG, kServerDeleteF},
    {501, 1, 168, true, kAgentQueryG, kAgentQueryF},
    {501, 2, 168, false, kAgentEchoG, kAgentEchoF},
    {505, 1, 12, false, kBroadcastQueryG, kBroadcastF},
    {505, 2, 12, false, kBroadcastEchoG, kBroadcastF},
    {506, 1, 32, true, kDhcpSessionG, kDhcpSessionF},
    {511, 1, 24, true, kPppoeSessionG, kPppoeSessionF},
    {510, 1, 4, false, kPppoeTwiceG, kTruth1F},
    {510, 1, 4, false, kPppoeOnceG, kTruth1F},
    {530, 1, 12, false, kMacLimitQueryG, kMacLimitQueryF},
    {530, 1, 12, false, kMacLimitEchoG, kMacLimitEchoF},
    {543, 1, 4, false, kProtoSettingQueryG, kTruth1F},
    {543, 2, 4, false, kProtoSettingEchoG, kTruth1F},
    {540, 1, 44, true, kProtoQueryG, kProtoF},
    {540, 2, 44, false, kProtoModifyG, kProtoF},
    {541, 2, 44, false, kProtoAddG, kProtoF},
    {542, 2, 44, false, kProtoDeleteG, kProtoDeleteF},
};

static_assert(FieldsFitRecords(kForms), "a field lies outside its record");

} // namespace

std::span<const XForm> BridgeForms() { return kForms; }

} // namespace ovram::snmp::drv::fam
