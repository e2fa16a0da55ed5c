// Reply forms of the filtering database, PVC access control, MAC spoofing,
// VLANs, multicast state, IGMP, DHCP and PPPoE.
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "snmp/SnmpFamilyForms.h"
#include "snmp/SnmpFormRows.h"

namespace ovram::snmp::drv::fam {
namespace {

using namespace tpl;
using X = FieldKind;

// MatchForm compares the k-th binding with the k-th column, so order is part of what is
// recognised: 1,2 and 2,1 are two different answers even though they carry the same objects.
// Several tables below tell a query from a modify echo by that order alone, so sorting a list
// would merge two forms.
constexpr uint8_t kCol1[] = {1};
constexpr uint8_t kCol2[] = {2};
constexpr uint8_t kCol3[] = {3};
constexpr uint8_t kCol4[] = {4};
// The same column twice stands for two bindings with one and the same name. GroupColumn returns
// the first occurrence, so the second counts for recognition but its value is never stored.
constexpr uint8_t kCols1_1[] = {1, 1};
constexpr uint8_t kCols12[] = {1, 2};
constexpr uint8_t kCols21[] = {2, 1};
constexpr uint8_t kCols23[] = {2, 3};
constexpr uint8_t kCols32[] = {3, 2};
// A GroupSpec holds only a span over its columns, so these arrays have to outlive the form table;
// as namespace constants they do.
constexpr uint8_t kCols234[] = {2, 3, 4};

// ---------------------------------------------------------------- filtering database
constexpr GroupSpec kFdbQueryG[] = {G(kFdb, kCols234)};
// One binding is enough here, because port, VPI, VCI and MAC all stand in the index part of its
// name. The list length of 1 keeps it apart from the three-binding row above.
constexpr GroupSpec kFdbDeleteG[] = {G(kFdb, kCol4)};
// The columns are those of the learned table and only the template differs, which is why this form
// can share kFdbQueryF.
constexpr GroupSpec kConfiguredQueryG[] = {G(kFdbConfigured, kCols234)};
constexpr GroupSpec kConfiguredEchoG[] = {G(kFdbConfigured, kCol4)};
using Fdb = FdbEntryRecord;
// The index is read by position after the column: sub-id 0 is the port number, 1 the VPI, 2 the
// VCI and 3 to 8 the six MAC bytes. The port number is not stored as it is but turned into an
// entity index through the host.
constexpr FieldSpec kFdbQueryF[] = {IndexPort(OVRAM_AT(Fdb, portIndex)), IndexNum(OVRAM_AT(Fdb, vpi), 0, 1),
                                    IndexNum(OVRAM_AT(Fdb, vci), 0, 2), IndexMac(OVRAM_AT(Fdb, mac), 0, 3),
                                    Fi(OVRAM_AT(Fdb, status), 0, 2), Fi(OVRAM_AT(Fdb, vlanId), 0, 3),
                                    Fi(OVRAM_AT(Fdb, requestCode), 0, 4)};
// The value in the binding is not looked at: the record gets request code 6 whatever the NE
// echoes. Status and VLAN are not in the answer and keep the 0 the slot was cleared to.
constexpr FieldSpec kFdbDeleteF[] = {IndexPort(OVRAM_AT(Fdb, portIndex)), IndexNum(OVRAM_AT(Fdb, vpi), 0, 1),
                                     IndexNum(OVRAM_AT(Fdb, vci), 0, 2), IndexMac(OVRAM_AT(Fdb, mac), 0, 3),
                                     Const(OVRAM_AT(Fdb, requestCode), 6)};
// Adding (state 1) and deleting (state 6) a configured entry echo the same
// name; the state the NE echoes tells them apart.
constexpr FieldSpec kConfiguredEchoF[] = {IndexPort(OVRAM_AT(Fdb, portIndex)), IndexNum(OVRAM_AT(Fdb, vpi), 0, 1),
                                          IndexNum(OVRAM_AT(Fdb, vci), 0, 2), IndexMac(OVRAM_AT(Fdb, mac), 0, 3),
                                          Fi(OVRAM_AT(Fdb, requestCode), 0, 4)};

// ---------------------------------------------------------------- PVC access-control state
constexpr uint8_t kControlQueryCols[] = {7, 8, 9, 10, 11, 12, 13};
// This list and the next hold the same six columns and differ only in which of 1 and 2 comes
// first. That swap decides whether the echo becomes a PVC access-control or a MAC spoofing reply.
constexpr uint8_t kControlModifyCols[] = {1, 2, 3, 4, 5, 6};
constexpr uint8_t kSpoofModifyCols[] = {2, 1, 3, 4, 5, 6};
constexpr GroupSpec kControlQueryG[] = {G(kMacControl, kControlQueryCols)};
constexpr GroupSpec kControlModifyG[] = {G(kMacControl, kControlModifyCols)};
constexpr GroupSpec kSpoofModifyG[] = {G(kMacControl, kSpoofModifyCols)};
using FdbCheck = FdbCheckRecord;
// Only the outcome is read, from columns 7 to 13. The record's status, mac, portIndex, vpi and vci
// belong to the echo form and stay 0 in a query reply.
constexpr FieldSpec kControlQueryF[] = {
    Fi(OVRAM_AT(FdbCheck, verdict), 0, 7), Fi(OVRAM_AT(FdbCheck, existingStatus), 0, 8),
    Fk(X::MacOrBits, OVRAM_AT(FdbCheck, existingMac), 0, 9), ValuePort(OVRAM_AT(FdbCheck, existingPortIndex), 0, 10),
    Fi(OVRAM_AT(FdbCheck, existingVpi), 0, 11), Fi(OVRAM_AT(FdbCheck, existingVci), 0, 12),
    Fi(OVRAM_AT(FdbCheck, value44), 0, 13)};
// The spoofed MAC's check reads its verdict from the objects the
// filtering database's check reads: the answer goes to the table asked, or
// the dialog waiting for the verdict of 487 would never take it.
int AnswerTheCheckAsked(FormContext& c)
{
    // The request may be null, and then the reply keeps the table code of the form. Changing the
    // code alone is enough, since both tables use the FdbCheckRecord layout and InitMsg has
    // already set the type and record size.
    if (c.request && c.request->tableCode == kTableMacSpoofingControl)
        c.reply->tableCode = kTableMacSpoofingControl;
    // Any other result would make TranslateSnmpReply return before AddRecord, and the filled
    // record would not be counted.
    return 0;
}
// One field list serves both echoes, because GroupColumn looks a column up by number and not by
// position: column 2 is found at binding 1 in one order and at binding 0 in the other. Column 6
// must be present for the match but is not stored.
constexpr FieldSpec kControlEchoF[] = {
    Fi(OVRAM_AT(FdbCheck, status), 0, 1), Fk(X::MacOrBits, OVRAM_AT(FdbCheck, mac), 0, 2),
    ValuePort(OVRAM_AT(FdbCheck, portIndex), 0, 3), Fi(OVRAM_AT(FdbCheck, vpi), 0, 4), Fi(OVRAM_AT(FdbCheck, vci), 0,
        5)};

// ---------------------------------------------------------------- VLANs and MAC spoofing
constexpr GroupSpec kVlanG[] = {G(kVlanStatic, kCol2)};
// A port list longer than its field is cut there.
constexpr FieldSpec kVlanF[] = {IndexNum(OVRAM_AT(VlanMembershipRecord, vlanId), 0, 0),
                                Octets(OVRAM_AT(VlanMembershipRecord, portBits), 0, 2),
                                Fk(X::OctetCount8, OVRAM_AT(VlanMembershipRecord, portBitCount), 0, 2)};
constexpr GroupSpec kSpoofStatusG[] = {G(kSpoofStatus, kCols23)};
using Spoof = MacSpoofingRecord;
// The index runs the other way round from the filtering database: the MAC comes first in sub-ids 0
// to 5, then the port at 6, the VPI at 7 and the VCI at 8. Reusing the offsets of kFdbQueryF here
// would mix MAC bytes into the port.
constexpr FieldSpec kSpoofStatusF[] = {IndexMac(OVRAM_AT(Spoof, mac), 0, 0), IndexPort(OVRAM_AT(Spoof, portIndex), 0,
    6),
                                       IndexNum(OVRAM_AT(Spoof, vpi), 0, 7), IndexNum(OVRAM_AT(Spoof, vci), 0, 8),
                                       Fi(OVRAM_AT(Spoof, vlanId), 0, 2), Fi(OVRAM_AT(Spoof, status), 0, 3)};
constexpr GroupSpec kSpoofPortG[] = {G(kSpoofPort, kCol2)};
using SpoofAction = MacSpoofingActionRecord;
// The same MAC-first index as in the status table, but only the MAC and the port at sub-id 6 are
// taken from it.
constexpr FieldSpec kSpoofPortF[] = {IndexMac(OVRAM_AT(SpoofAction, mac), 0, 0),
                                     IndexPort(OVRAM_AT(SpoofAction, portIndex), 0, 6),
                                     Fi(OVRAM_AT(SpoofAction, action), 0, 2)};

// ---------------------------------------------------------------- VLAN MAC limit, protocol VLANs
constexpr GroupSpec kMacLimitQueryG[] = {G(kVlanMacLimit, kCols32)};
// Columns 2,3 against 3,2 in the list before: the order picks the form, and with it whether the
// VLAN number is filled.
constexpr GroupSpec kMacLimitEchoG[] = {G(kVlanMacLimit, kCols23)};
// The VLAN number is left at 0 in this form; the one below takes it from index sub-id 0.
constexpr FieldSpec kMacLimitQueryF[] = {Fi(OVRAM_AT(VlanMacLimitRecord, macLimit), 0, 2),
                                         Fi(OVRAM_AT(VlanMacLimitRecord, adminState), 0, 3)};
constexpr FieldSpec kMacLimitEchoF[] = {IndexNum(OVRAM_AT(VlanMacLimitRecord, vlanId), 0, 0),
                                        Fi(OVRAM_AT(VlanMacLimitRecord, macLimit), 0, 2),
                                        Fi(OVRAM_AT(VlanMacLimitRecord, adminState), 0, 3)};
// Here the number of bindings decides: object 1 twice is the query, once is the modify echo.
// MatchForm compares the total before it looks at any name, so the two cannot be confused.
constexpr GroupSpec kProtoSettingQueryG[] = {G(kProtoVlan, kCols1_1)};
constexpr GroupSpec kProtoSettingEchoG[] = {G(kProtoVlan, kCol1)};
// Truth stores 1 for the value 1 and 0 for other integers, so an SNMP TruthValue of 2 (false)
// arrives as 0.
constexpr FieldSpec kSettingTruthF[] = {Fk(X::Truth, OVRAM_AT(NeSettingRecord, value), 0, 1)};
// Four answers share this table and are told apart by shape: 2,3,4,4 is a row of the query, 2,3,4
// a modify, 3,2,4 an add and a lone 4 a delete. The repeated 4 only makes the list four long; the
// state is read from its first occurrence.
constexpr uint8_t kProtoQueryCols[] = {2, 3, 4, 4};
constexpr uint8_t kProtoAddCols[] = {3, 2, 4};
constexpr GroupSpec kProtoQueryG[] = {G(kProtoVlanEntry, kProtoQueryCols)};
constexpr GroupSpec kProtoModifyG[] = {G(kProtoVlanEntry, kCols234)};
constexpr GroupSpec kProtoAddG[] = {G(kProtoVlanEntry, kProtoAddCols)};
constexpr GroupSpec kProtoDeleteG[] = {G(kProtoVlanEntry, kCol4)};
// Used by the query, modify and add forms alike, as the columns are looked up by number. The
// Ethernet type is nowhere among the values; it is index sub-id 0 of the row.
constexpr FieldSpec kProtoF[] = {IndexNum(OVRAM_AT(ProtocolVlanRecord, etherType), 0, 0),
                                 Text(OVRAM_AT(ProtocolVlanRecord, name), 0, 2),
                                 Fi(OVRAM_AT(ProtocolVlanRecord, vlanId), 0, 3),
                                 Fi(OVRAM_AT(ProtocolVlanRecord, adminState), 0, 4)};
// Name and VLAN are absent from a delete echo and stay empty and 0; the state is the constant 6,
// not the echoed value.
constexpr FieldSpec kProtoDeleteF[] = {IndexNum(OVRAM_AT(ProtocolVlanRecord, etherType), 0, 0),
                                       Const(OVRAM_AT(ProtocolVlanRecord, adminState), 6)};

// ---------------------------------------------------------------- multicast state and IGMP
constexpr uint8_t kCols2to7[] = {2, 3, 4, 5, 6, 7};
// All six bindings must carry the index of the first one. If a walk step returns columns from
// different rows, the form does not match, so a record never mixes two groups.
constexpr GroupSpec kGroupG[] = {G(kMcastGroup, kCols2to7)};
using Group = MulticastGroupRecord;
// Columns are not in field order: 3 is the address, 4 the port, 5 the up time and 7 the member
// count. The group address comes from index sub-ids 0 to 3.
constexpr FieldSpec kGroupF[] = {IndexIp(OVRAM_AT(Group, groupAddress), 0, 0), Fi(OVRAM_AT(Group, vlanId), 0, 2),
                                 ValuePort(OVRAM_AT(Group, portIndex), 0, 4),
                                 Fk(X::IpOrBits, OVRAM_AT(Group, address), 0, 3), Fi(OVRAM_AT(Group, memberCount), 0,
                                     7),
                                 Fi(OVRAM_AT(Group, upTime), 0, 5), Octets(OVRAM_AT(Group, portBits), 0, 6)};
constexpr uint8_t kCols34[] = {3, 4};
constexpr GroupSpec kChanStateG[] = {G(kMcastPortStatus, kCols34)};
using ChanState = MulticastChannelStatusRecord;
// The index holds nine sub-ids: the port at 0, the channel address at 1 to 4 and the client
// address at 5 to 8. IndexPortAuto looks up a port number below the first line port as an uplink
// and others as a line port.
constexpr FieldSpec kChanStateF[] = {
    IndexK(X::IndexPortAuto, OVRAM_AT(ChanState, portIndex)), IndexIp(OVRAM_AT(ChanState, address), 0, 1),
    IndexIp(OVRAM_AT(ChanState, clientAddress), 0, 5), Fk(X::MacOrBits, OVRAM_AT(ChanState, clientMac), 0, 3),
    Fi(OVRAM_AT(ChanState, state), 0, 4)};
constexpr GroupSpec kSnoopEntryG[] = {G(kMcastChanStatus, kCol3)};
// Index sub-id 0 is the VLAN and 1 to 6 the group MAC. A port list shorter than its field leaves
// the remaining bytes 0, as the slot is cleared before filling.
constexpr FieldSpec kSnoopEntryF[] = {IndexNum(OVRAM_AT(IgmpSnoopingEntryRecord, vlanId), 0, 0),
                                      IndexMac(OVRAM_AT(IgmpSnoopingEntryRecord, groupMac), 0, 1),
                                      Octets(OVRAM_AT(IgmpSnoopingEntryRecord, portBits), 0, 3)};
constexpr uint8_t kCols13[] = {1, 3};
constexpr uint8_t kCols31[] = {3, 1};
// Query and echo carry the same two objects, 1,3 and 3,1; both use kSnoopF, so only the reply type
// differs.
constexpr GroupSpec kSnoopQueryG[] = {G(kIgmp, kCols13)};
constexpr GroupSpec kSnoopEchoG[] = {G(kIgmp, kCols31)};
// The aging time is read whole in the query as in the echo: its usual values
// (260 s and more) do not fit 8 bits.
constexpr FieldSpec kSnoopF[] = {Fk(X::Truth, OVRAM_AT(IgmpSnoopingRecord, enabled), 0, 1),
                                 Fi(OVRAM_AT(IgmpSnoopingRecord, agingTime), 0, 3)};
constexpr uint8_t kCols1234[] = {1, 2, 3, 4};
constexpr uint8_t kCols2134[] = {2, 1, 3, 4};
constexpr GroupSpec kProxyQueryG[] = {G(kIgmpProxy, kCols1234)};
// Swapping the first two objects is the only mark of the modify echo; columns 3 and 4 stand in the
// same places as in the query.
constexpr GroupSpec kProxyEchoG[] = {G(kIgmpProxy, kCols2134)};
constexpr FieldSpec kProxyF[] = {
    Fk(X::Truth, OVRAM_AT(IgmpProxyRecord, enabled), 0, 1), Fi(OVRAM_AT(IgmpProxyRecord, robustness), 0, 2),
    Fi(OVRAM_AT(IgmpProxyRecord, queryInterval), 0, 3), Fk(X::Truth, OVRAM_AT(IgmpProxyRecord, immediateLeave), 0, 4)};
constexpr uint8_t kCols123[] = {1, 2, 3};
constexpr uint8_t kIgmpCols[] = {3, 5, 6, 7};
constexpr uint8_t kProxyQueryCols[] = {2, 3, 4, 1};
// Three groups in one list, each with its own template and index. The query has 3 + 4 + 4 = 11
// bindings and the echo below 3 + 4 + 3 = 10, so the trailing column 1 of the proxy group is what
// separates them.
constexpr GroupSpec kIgmpBothQueryG[] = {G(kIgmpGeneral, kCols123), G(kIgmp, kIgmpCols),
                                         G(kIgmpProxy, kProxyQueryCols)};
constexpr GroupSpec kIgmpBothEchoG[] = {G(kIgmpGeneral, kCols123), G(kIgmp, kIgmpCols), G(kIgmpProxy, kCols234)};
using Igmp = IgmpSettingRecord;
// The first number in a row is the group, the second the column within it. Groups start at
// bindings 0, 3 and 7, so group 2, column 2 is binding 7 and group 2, column 4 is binding 9, in
// query and echo alike. The group must be right: column 3 exists in all three.
constexpr FieldSpec kIgmpBothF[] = {
    Fi(OVRAM_AT(Igmp, value0), 0, 1), Fi(OVRAM_AT(Igmp, value8), 1, 3), Fi(OVRAM_AT(Igmp, value12), 2, 2),
    Fi(OVRAM_AT(Igmp, value16), 2, 3), Fk(X::Truth, OVRAM_AT(Igmp, flag20), 2, 4),
    Fk(X::Truth, OVRAM_AT(Igmp, snoopingImmediateLeave), 1, 5), Fi(OVRAM_AT(Igmp, snoopingQueryRetries), 1, 6),
    Fi(OVRAM_AT(Igmp, snoopingQueryInterval), 1, 7), Fi(OVRAM_AT(Igmp, queryVersion), 0, 2),
    Fi(OVRAM_AT(Igmp, reportVersion), 0, 3)};

// ---------------------------------------------------------------- DHCP and PPPoE
constexpr GroupSpec kRelayQueryG[] = {G(kDhcp, kCols12)};
// Objects 2,1 mark the modify echo, 1,2 the query; the fields read by column number and fit both.
constexpr GroupSpec kRelayEchoG[] = {G(kDhcp, kCols21)};
constexpr FieldSpec kRelayF[] = {Fk(X::Truth, OVRAM_AT(DhcpSettingRecord, relayEnabled), 0, 1),
                                 Fk(X::Truth, OVRAM_AT(DhcpSettingRecord, secondFlag), 0, 2)};
// The state column of one server row is repeated, and the count tells the answers apart: three
// bindings for a query row, two for an add, one for a delete. The repeats must name the same row
// as the first binding.
constexpr uint8_t kCol2x3[] = {2, 2, 2};
constexpr uint8_t kCol2x2[] = {2, 2};
constexpr GroupSpec kServerQueryG[] = {G(kDhcpServer, kCol2x3)};
constexpr GroupSpec kServerAddG[] = {G(kDhcpServer, kCol2x2)};
constexpr GroupSpec kServerDeleteG[] = {G(kDhcpServer, kCol2)};
using Server = DhcpRelayServerRecord;
// The server address is index sub-ids 0 to 3, and the state is taken from the first of the three
// equal bindings.
constexpr FieldSpec kServerQueryF[] = {IndexIp(OVRAM_AT(Server, address), 0, 0), Fi(OVRAM_AT(Server, state), 0, 2)};
// Add and delete echoes have a fixed state, 1 and 6, whatever value the bindings hold.
constexpr FieldSpec kServerAddF[] = {IndexIp(OVRAM_AT(Server, address), 0, 0), Const(OVRAM_AT(Server, state), 1)};
constexpr FieldSpec kServerDeleteF[] = {IndexIp(OVRAM_AT(Server, address), 0, 0), Const(OVRAM_AT(Server, state), 6)};
constexpr GroupSpec kAgentQueryG[] = {G(kDhcpAgent, kCols12)};
constexpr GroupSpec kAgentEchoG[] = {G(kDhcpAgent, kCol2)};
// Text is cut to one byte less than the field and then ended with a NUL, so a longer circuit or
// remote id is shortened and does not reach the next field.
constexpr FieldSpec kAgentQueryF[] = {IndexPort(OVRAM_AT(AgentIdRecord, portIndex)),
                                      Text(OVRAM_AT(AgentIdRecord, circuitId), 0, 1),
                                      Text(OVRAM_AT(AgentIdRecord, remoteId), 0, 2)};
// The echo holds only column 2, so circuitId stays empty in the record.
constexpr FieldSpec kAgentEchoF[] = {IndexPort(OVRAM_AT(AgentIdRecord, portIndex)),
                                     Text(OVRAM_AT(AgentIdRecord, remoteId), 0, 2)};
constexpr uint8_t kCols567[] = {5, 6, 7};
constexpr uint8_t kCols657[] = {6, 5, 7};
constexpr GroupSpec kBroadcastQueryG[] = {G(kDhcp, kCols567)};
// Objects of the same kDhcp template as the relay flags, but with other columns and three bindings
// instead of two, so the forms do not overlap. Here 6,5,7 is the echo and 5,6,7 the query.
constexpr GroupSpec kBroadcastEchoG[] = {G(kDhcp, kCols657)};
constexpr FieldSpec kBroadcastF[] = {Fk(X::Truth, OVRAM_AT(DhcpBroadcastControlRecord, adminState), 0, 5),
                                     Fi(OVRAM_AT(DhcpBroadcastControlRecord, rateLimit), 0, 6),
                                     Fi(OVRAM_AT(DhcpBroadcastControlRecord, violationAction), 0, 7)};
constexpr uint8_t kCols3to7[] = {3, 4, 5, 6, 7};
constexpr GroupSpec kDhcpSessionG[] = {G(kDhcpSession, kCols3to7)};
using DhcpSession = DhcpSessionRecord;
// Port, VPI and VCI come from index sub-ids 0 to 2, the rest from columns. A client MAC value of
// fewer than 6 bytes, or an address of fewer than 4, is not copied in part: the field stays 0 and
// the row is still added.
constexpr FieldSpec kDhcpSessionF[] = {
    IndexPort(OVRAM_AT(DhcpSession, portIndex)), IndexNum(OVRAM_AT(DhcpSession, vpi), 0, 1),
    IndexNum(OVRAM_AT(DhcpSession, vci), 0, 2), Fi(OVRAM_AT(DhcpSession, vlanId), 0, 3),
    Fi(OVRAM_AT(DhcpSession, transactionId), 0, 4), Fk(X::MacOrBits, OVRAM_AT(DhcpSession, clientMac), 0, 5),
    Fk(X::IpOrBits, OVRAM_AT(DhcpSession, address), 0, 6), Fi(OVRAM_AT(DhcpSession, state), 0, 7)};
constexpr uint8_t kCols345[] = {3, 4, 5};
constexpr GroupSpec kPppoeSessionG[] = {G(kPppoeSession, kCols345)};
using PppoeSession = PppoeSessionRecord;
// Same index layout as the DHCP sessions: port, VPI, VCI.
constexpr FieldSpec kPppoeSessionF[] = {
    IndexPort(OVRAM_AT(PppoeSession, portIndex)), IndexNum(OVRAM_AT(PppoeSession, vpi), 0, 1),
    IndexNum(OVRAM_AT(PppoeSession, vci), 0, 2), Fi(OVRAM_AT(PppoeSession, sessionId), 0, 3),
    Fk(X::MacOrBits, OVRAM_AT(PppoeSession, sourceMac), 0, 4), Fi(OVRAM_AT(PppoeSession, state), 0, 5)};
// One or two bindings of object 1 are both accepted and give the same table, type and record.
constexpr GroupSpec kPppoeTwiceG[] = {G(kPppoe, kCols1_1)};
constexpr GroupSpec kPppoeOnceG[] = {G(kPppoe, kCol1)};
constexpr FieldSpec kPppoeF[] = {Fk(X::Truth, OVRAM_AT(PppoeSettingRecord, subOptions), 0, 1)};

// Forms are tried in order and the first match wins, so two entries with equal templates and
// column order would hide the later one. The flag after the record size marks a walk: true appends
// a row to a reply of the same table and type, false starts the reply anew and is passed over once
// rows have been collected. The last, optional entry is a hook run after the fields.
constexpr FormSpec kForms[] = {
    {kTableFdb, kEmsQuery, kRecordSize<Fdb>, true, kFdbQueryG, kFdbQueryF},
    {kTableFdbDelete, kEmsModify, kRecordSize<Fdb>, false, kFdbDeleteG, kFdbDeleteF},
    {kTableConfiguredFdb, kEmsQuery, kRecordSize<Fdb>, true, kConfiguredQueryG, kFdbQueryF},
    {kTableStaticMacAdd, kEmsModify, kRecordSize<Fdb>, false, kConfiguredEchoG, kConfiguredEchoF},
    {kTablePvcMacControl, kEmsQuery, kRecordSize<FdbCheck>, false, kControlQueryG, kControlQueryF,
     AnswerTheCheckAsked},
    {kTablePvcMacControl, kEmsModify, kRecordSize<FdbCheck>, false, kControlModifyG, kControlEchoF},
    {kTableMacSpoofingControl, kEmsModify, kRecordSize<FdbCheck>, false, kSpoofModifyG, kControlEchoF},
    {kTableVlanMembership, kEmsQuery, kRecordSize<VlanMembershipRecord>, true, kVlanG, kVlanF},
    {kTableMacSpoofingStatus, kEmsQuery, kRecordSize<Spoof>, true, kSpoofStatusG, kSpoofStatusF},
    {kTableSpoofedMacs, kEmsQuery, kRecordSize<SpoofAction>, true, kSpoofPortG, kSpoofPortF, EchoOfModify},
    {kTableIgmpProxyGroups, kEmsQuery, kRecordSize<Group>, true, kGroupG, kGroupF},
    {kTableIgmpProxyMembers, kEmsQuery, kRecordSize<ChanState>, true, kChanStateG, kChanStateF},
    {kTableIgmpSnoopingTable, kEmsQuery, kRecordSize<IgmpSnoopingEntryRecord>, true, kSnoopEntryG, kSnoopEntryF},
    {kTableMcastAging, kEmsQuery, kRecordSize<IgmpSnoopingRecord>, false, kSnoopQueryG, kSnoopF},
    {kTableMcastAging, kEmsModify, kRecordSize<IgmpSnoopingRecord>, false, kSnoopEchoG, kSnoopF},
    {kTableIgmpProxy, kEmsQuery, kRecordSize<IgmpProxyRecord>, false, kProxyQueryG, kProxyF},
    {kTableIgmpProxy, kEmsModify, kRecordSize<IgmpProxyRecord>, false, kProxyEchoG, kProxyF},
    {kTableIgmpSettings, kEmsQuery, kRecordSize<Igmp>, false, kIgmpBothQueryG, kIgmpBothF},
    {kTableIgmpSettings, kEmsModify, kRecordSize<Igmp>, false, kIgmpBothEchoG, kIgmpBothF},
    {kTableDhcpRelay, kEmsQuery, kRecordSize<DhcpSettingRecord>, false, kRelayQueryG, kRelayF},
    {kTableDhcpRelay, kEmsModify, kRecordSize<DhcpSettingRecord>, false, kRelayEchoG, kRelayF},
    {kTableDhcpRelayServers, kEmsQuery, kRecordSize<Server>, true, kServerQueryG, kServerQueryF},
    {kTableDhcpRelayServerCreate, kEmsModify, kRecordSize<Server>, false, kServerAddG, kServerAddF},
    {kTableDhcpRelayServerDelete, kEmsModify, kRecordSize<Server>, false, kServerDeleteG, kServerDeleteF},
    {kTableDhcpAgentInfo, kEmsQuery, kRecordSize<AgentIdRecord>, true, kAgentQueryG, kAgentQueryF},
    {kTableDhcpAgentInfo, kEmsModify, kRecordSize<AgentIdRecord>, false, kAgentEchoG, kAgentEchoF},
    {kTableDhcpBroadcastControl, kEmsQuery, kRecordSize<DhcpBroadcastControlRecord>, false, kBroadcastQueryG,
     kBroadcastF},
    {kTableDhcpBroadcastControl, kEmsModify, kRecordSize<DhcpBroadcastControlRecord>, false, kBroadcastEchoG,
     kBroadcastF},
    {kTableDhcpSessions, kEmsQuery, kRecordSize<DhcpSession>, true, kDhcpSessionG, kDhcpSessionF},
    {kTablePppoeSessions, kEmsQuery, kRecordSize<PppoeSession>, true, kPppoeSessionG, kPppoeSessionF},
    {kTablePppoeSetting, kEmsQuery, kRecordSize<PppoeSettingRecord>, false, kPppoeTwiceG, kPppoeF},
    {kTablePppoeSetting, kEmsQuery, kRecordSize<PppoeSettingRecord>, false, kPppoeOnceG, kPppoeF},
    {kTableVlanMacLimits, kEmsQuery, kRecordSize<VlanMacLimitRecord>, false, kMacLimitQueryG, kMacLimitQueryF},
    {kTableVlanMacLimits, kEmsQuery, kRecordSize<VlanMacLimitRecord>, false, kMacLimitEchoG, kMacLimitEchoF},
    {kTableProtocolVlanSetting, kEmsQuery, kRecordSize<NeSettingRecord>, false, kProtoSettingQueryG, kSettingTruthF},
    {kTableProtocolVlanSetting, kEmsModify, kRecordSize<NeSettingRecord>, false, kProtoSettingEchoG, kSettingTruthF},
    {kTableProtocolVlans, kEmsQuery, kRecordSize<ProtocolVlanRecord>, true, kProtoQueryG, kProtoF},
    {kTableProtocolVlans, kEmsModify, kRecordSize<ProtocolVlanRecord>, false, kProtoModifyG, kProtoF},
    {kTableProtocolVlanAdd, kEmsModify, kRecordSize<ProtocolVlanRecord>, false, kProtoAddG, kProtoF},
    {kTableProtocolVlanDelete, kEmsModify, kRecordSize<ProtocolVlanRecord>, false, kProtoDeleteG, kProtoDeleteF},
};

// FillField writes without checking record bounds at run time, so this check at build time is what
// keeps a field inside its record: a MAC read into a 4-byte field, for one, stops the build
// because 6 > 4. Column numbers are not covered: a field naming a column its group lacks is simply
// left at 0.
static_assert(FieldsFitRecords(kForms), "a field lies outside its record");

} // namespace

// The span points at constants that live as long as the program, so callers can keep it without
// copying the forms.
std::span<const FormSpec> BridgeForms() { return kForms; }

} // namespace ovram::snmp::drv::fam
