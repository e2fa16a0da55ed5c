// Reply forms of the PVCs, the consistency checks, the IPoA next hops and the
// IP-traffic, policing and multicast profiles and port channels.
#include <cstring>

#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "snmp/SnmpFamilyForms.h"
#include "snmp/SnmpFormRows.h"

namespace ovram::snmp::drv::fam {
namespace {

using namespace tpl;
using X = FieldKind;

// ---------------------------------------------------------------- PVCs
constexpr uint8_t kPvcQueryCols[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// Column 12, the link status, is left out here. The echo fields drop it as well, so the column
// list and the field list have to change together.
constexpr uint8_t kPvcModifyCols[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14};
// The same columns as the modify list with 3 and 4 swapped. The order is all that separates the
// two lists, so sorting this one would erase the difference. Fields name their column by number,
// which lets both forms share kPvcEchoF.
constexpr uint8_t kPvcAddCols[] = {4, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14};
constexpr uint8_t kCol13[] = {13};
constexpr GroupSpec kPvcQueryG[] = {G(kPvc, kPvcQueryCols)};
constexpr GroupSpec kPvcModifyG[] = {G(kPvc, kPvcModifyCols)};
constexpr GroupSpec kPvcAddG[] = {G(kPvc, kPvcAddCols)};
// A delete carries the admin state column alone. The rest of the PVC's key comes from the row
// index.
constexpr GroupSpec kPvcDeleteG[] = {G(kPvc, kCol13)};
// The PVC's key from its index, and its settings; the query also reads the
// link status.
constexpr std::array<FieldSpec, 15> PvcFields(bool query)
{
    using R = PvcRecord;
    // The last number means an index position in IndexNum and a column in Fi, Text and Fk. The
    // port sits at index position 0, so vpi is 1 and vci is 2, while the settings take columns 3
    // to 14. Fields need not follow column order: rfc2684Mode takes column 6 and comes before
    // vlanId, which takes column 3.
    std::array<FieldSpec, 15> a{{IndexPort(OVRAM_AT(R, portIndex)), IndexNum(OVRAM_AT(R, vpi), 0, 1),
                                 IndexNum(OVRAM_AT(R, vci), 0, 2), Fi(OVRAM_AT(R, rfc2684Mode), 0, 6),
                                 Fi(OVRAM_AT(R, vlanId), 0, 3), Fi(OVRAM_AT(R, priority), 0, 4),
                                 Fi(OVRAM_AT(R, macLimit), 0, 5), Text(OVRAM_AT(R, nextHop), 0, 7),
                                 Text(OVRAM_AT(R, ipTrafficProfile), 0, 8), Fi(OVRAM_AT(R, serviceType), 0, 9),
                                 Fk(X::IpOrBits, OVRAM_AT(R, baseAddress), 0, 10), Fi(OVRAM_AT(R, ipCount), 0, 11),
                                 Fi(OVRAM_AT(R, linkStatus), 0, 12), Fi(OVRAM_AT(R, adminState), 0, 13),
                                 Fk(X::Truth, OVRAM_AT(R, flag), 0, 14)}};
    // An echo has no column 12, so slot 12 (linkStatus) is overwritten by moving the two later
    // fields down one place.
    if (!query) {
        // This copy must come first. With the two lines reversed, the flag would land in both
        // slots and adminState would be lost.
        a[12] = a[13];
        a[13] = a[14];
    }
    // For an echo, slot 14 still holds a second copy of the flag field, since the array keeps its
    // 15 entries. Users of the echo form must take only the first 14.
    return a;
}
constexpr auto kPvcQueryF = PvcFields(true);
// Kept as a named constant because kPvcEchoF is only a view and needs an array that outlives it.
constexpr auto kPvcEchoAll = PvcFields(false);
// Length 14 cuts off the leftover duplicate in slot 14. The view then ends with adminState (column
// 13) and flag (column 14). If a field is added to PvcFields, this length and the shifted slots
// have to be adjusted too.
constexpr std::span<const FieldSpec> kPvcEchoF{kPvcEchoAll.data(), 14};
// The admin state is written as the constant 6 instead of being taken from the value in column 13.
// That column still belongs to the group.
constexpr FieldSpec kPvcDeleteF[] = {IndexPort(OVRAM_AT(PvcRecord, portIndex)), IndexNum(OVRAM_AT(PvcRecord, vpi), 0,
    1),
                                     IndexNum(OVRAM_AT(PvcRecord, vci), 0, 2), Const(OVRAM_AT(PvcRecord, adminState),
                                         6)};

// ---------------------------------------------------------------- consistency checks
constexpr uint8_t kCol18Twice[] = {18, 18};
// The single form of the verdict column, used by the IP-traffic check. The PVC check lists column
// 18 twice instead, yet both read the verdict through the same kResultF.
constexpr uint8_t kCol18[] = {18};
// Columns 1 to 12 are the proposed PVC settings, one field each in kSubmitF. Column 17 closes
// every submit group in this section, but no field takes it, so its value does not reach the
// record.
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
using Check = ConsistencyCheckRecord;
// One field is enough for both check queries. It names column 18 once, even where the group lists
// that column twice.
constexpr FieldSpec kResultF[] = {Fi(OVRAM_AT(Check, verdict), 0, 18)};
// A submitted PVC is carried entirely in columns. The port is therefore read from the value of
// column 1 with ValuePort, and vpi and vci with Fi, where the PVC table itself takes all three
// from the row index.
constexpr FieldSpec kSubmitF[] = {
    ValuePort(OVRAM_AT(Check, portIndex), 0, 1), Fi(OVRAM_AT(Check, vpi), 0, 2), Fi(OVRAM_AT(Check, vci), 0, 3),
    Fi(OVRAM_AT(Check, vlanId), 0, 4), Fi(OVRAM_AT(Check, priority), 0, 5), Fi(OVRAM_AT(Check, macLimit), 0, 6),
    Fi(OVRAM_AT(Check, rfc2684Mode), 0, 7), Text(OVRAM_AT(Check, nextHop), 0, 8),
    Text(OVRAM_AT(Check, ipTrafficProfile), 0, 9), Fi(OVRAM_AT(Check, serviceType), 0, 10),
    Fk(X::IpOrBits, OVRAM_AT(Check, baseAddress), 0, 11), Fi(OVRAM_AT(Check, ipCount), 0, 12)};
// This fills checkedIpTrafficProfile from column 14. The profile named inside a PVC check is a
// different member, ipTrafficProfile, from column 9.
constexpr FieldSpec kIpTrafficSubmitF[] = {Text(OVRAM_AT(Check, checkedIpTrafficProfile), 0, 14)};
constexpr FieldSpec kPolicingSubmitF[] = {Text(OVRAM_AT(Check, policingProfile), 0, 13)};
constexpr FieldSpec kBoardSubmitF[] = {Fi(OVRAM_AT(Check, boardSlot), 0, 15)};
// Each of the narrower checks fills one member of the shared check record: column 13 the policing
// profile, 14 the IP-traffic profile, 15 the board slot and 16 this VLAN id.
constexpr FieldSpec kMacLimitSubmitF[] = {Fi(OVRAM_AT(Check, macLimitVlanId), 0, 16)};

// ---------------------------------------------------------------- IPoA next hops
constexpr uint8_t kCols2345[] = {2, 3, 4, 5};
// Shared by the modify forms of the next hops and of the policing profiles, so a change made for
// one of them also changes the other. The same holds for the 4, 2, 5 list of the two add forms.
constexpr uint8_t kCols245[] = {2, 4, 5};
constexpr uint8_t kCols425[] = {4, 2, 5};
// Three delete forms use this list: next hops, IP-traffic profiles and policing profiles. In each
// of them column 5 is the state column.
constexpr uint8_t kCol5[] = {5};
constexpr GroupSpec kHopQueryG[] = {GName(kNextHop, kCols2345, 14)};
constexpr GroupSpec kHopModifyG[] = {GName(kNextHop, kCols245, 14)};
constexpr GroupSpec kHopAddG[] = {GName(kNextHop, kCols425, 14)};
constexpr GroupSpec kHopDeleteG[] = {GName(kNextHop, kCol5, 14)};
using Hop = IpoaNextHopRecord;
// The name comes from the row index and so has no column number. The MAC is column 3 but is listed
// after the VLAN id, column 4; the column number decides what is read, not the place in this list.
constexpr FieldSpec kHopQueryF[] = {Name(OVRAM_AT(Hop, name)), Fk(X::IpOrBits, OVRAM_AT(Hop, address), 0, 2),
                                    Fi(OVRAM_AT(Hop, vlanId), 0, 4), Fk(X::MacOrBits, OVRAM_AT(Hop, mac), 0, 3),
                                    Fi(OVRAM_AT(Hop, state), 0, 5)};
// Used for both modify and add. Neither group has column 3, so there is no MAC field here. Column
// 5 is in both groups, but the state is set to the constant 1 and not read from it.
constexpr FieldSpec kHopEchoF[] = {Name(OVRAM_AT(Hop, name)), Fk(X::IpOrBits, OVRAM_AT(Hop, address), 0, 2),
                                   Fi(OVRAM_AT(Hop, vlanId), 0, 4), Const(OVRAM_AT(Hop, state), 1)};
// Only the name and a fixed state of 6 are filled in; address, VLAN id and MAC have no field in a
// delete.
constexpr FieldSpec kHopDeleteF[] = {Name(OVRAM_AT(Hop, name)), Const(OVRAM_AT(Hop, state), 6)};

// ---------------------------------------------------------------- IP traffic profiles
constexpr uint8_t kTrafficQueryCols[] = {2, 3, 4, 5, 6, 6};
constexpr uint8_t kTrafficModifyCols[] = {2, 3, 4, 5, 6};
constexpr uint8_t kTrafficAddCols[] = {3, 2, 4, 5, 6};
constexpr GroupSpec kTrafficQueryG[] = {GName(kIpTraffic, kTrafficQueryCols, 15)};
constexpr GroupSpec kTrafficModifyG[] = {GName(kIpTraffic, kTrafficModifyCols, 15)};
constexpr GroupSpec kTrafficAddG[] = {GName(kIpTraffic, kTrafficAddCols, 15)};
constexpr GroupSpec kTrafficDeleteG[] = {GName(kIpTraffic, kCol5, 15)};
using Traffic = IpTrafficProfileRecord;
// The columns run opposite to the record's members here: upstream rate is 4, downstream rate 3 and
// queue priority 2. Swapping the first two would exchange the rates without any compile error.
constexpr FieldSpec kTrafficQueryF[] = {
    Name(OVRAM_AT(Traffic, name)), Fi(OVRAM_AT(Traffic, upstreamRate), 0, 4), Fi(OVRAM_AT(Traffic, downstreamRate), 0,
        3),
    Fi(OVRAM_AT(Traffic, queuePriority), 0, 2), Fi(OVRAM_AT(Traffic, state), 0, 5),
    Fi(OVRAM_AT(Traffic, downstreamBroadcast), 0, 6)};
// Differs from the query fields only in the state, which is the constant 1 where the query reads
// column 5.
constexpr FieldSpec kTrafficEchoF[] = {
    Name(OVRAM_AT(Traffic, name)), Fi(OVRAM_AT(Traffic, upstreamRate), 0, 4), Fi(OVRAM_AT(Traffic, downstreamRate), 0,
        3),
    Fi(OVRAM_AT(Traffic, queuePriority), 0, 2), Const(OVRAM_AT(Traffic, state), 1),
    Fi(OVRAM_AT(Traffic, downstreamBroadcast), 0, 6)};
constexpr FieldSpec kTrafficDeleteF[] = {Name(OVRAM_AT(Traffic, name)), Const(OVRAM_AT(Traffic, state), 6)};

// ---------------------------------------------------------------- multicast service profiles
constexpr uint8_t kSvcQueryCols[] = {2, 3, 3, 3};
constexpr uint8_t kSvcModifyCols[] = {2, 3, 3};
constexpr uint8_t kSvcAddCols[] = {2, 3};
// Also the whole column list of the source-MAC echo, where column 3 is the action.
constexpr uint8_t kCol3[] = {3};
constexpr GroupSpec kSvcQueryG[] = {GName(kMcastSvcProfile, kSvcQueryCols, 15)};
constexpr GroupSpec kSvcModifyG[] = {GName(kMcastSvcProfile, kSvcModifyCols, 15)};
constexpr GroupSpec kSvcAddG[] = {GName(kMcastSvcProfile, kSvcAddCols, 15)};
constexpr GroupSpec kSvcDeleteG[] = {GName(kMcastSvcProfile, kCol3, 15)};
// The channel map is 100 bytes (ids 1 to 800); a longer value is cut there.
using Service = McastServiceProfileRecord;
// One field list serves query, modify and add. Unlike the other profiles, the echo takes its state
// from column 3 of the reply and not from a constant.
constexpr FieldSpec kSvcF[] = {Name(OVRAM_AT(Service, name)), Octets(OVRAM_AT(Service, channelBits), 0, 2),
                               Fi(OVRAM_AT(Service, state), 0, 3)};
constexpr FieldSpec kSvcDeleteF[] = {Name(OVRAM_AT(Service, name)), Const(OVRAM_AT(Service, state), 6)};

// ---------------------------------------------------------------- multicast channel profiles
constexpr uint8_t kChanQueryCols[] = {2, 3, 4, 5, 6, 6};
constexpr uint8_t kChanModifyCols[] = {2, 3, 4, 5, 6};
constexpr uint8_t kChanAddCols[] = {3, 2, 4, 5, 6};
// The delete list of both the channel profiles and the channels of a port; column 6 is the state
// of the first and the admin state of the second.
constexpr uint8_t kCol6[] = {6};
// These groups are built with G and not GName because the row is keyed by a number. The profile's
// name is an ordinary column.
constexpr GroupSpec kChanQueryG[] = {G(kMcastChanProfile, kChanQueryCols)};
constexpr GroupSpec kChanModifyG[] = {G(kMcastChanProfile, kChanModifyCols)};
constexpr GroupSpec kChanAddG[] = {G(kMcastChanProfile, kChanAddCols)};
constexpr GroupSpec kChanDeleteG[] = {G(kMcastChanProfile, kCol6)};
using Channel = McastChannelProfileRecord;
// The id is at index position 0, as no port comes before it. The name is read as text from column
// 2, and queue priority and rate take columns 5 and 4 in that order.
constexpr FieldSpec kChanQueryF[] = {
    IndexNum(OVRAM_AT(Channel, id), 0, 0), Text(OVRAM_AT(Channel, name), 0, 2),
    Fk(X::IpOrBits, OVRAM_AT(Channel, groupAddress), 0, 3), Fi(OVRAM_AT(Channel, queuePriority), 0, 5),
    Fi(OVRAM_AT(Channel, downstreamRate), 0, 4), Fi(OVRAM_AT(Channel, state), 0, 6)};
constexpr FieldSpec kChanEchoF[] = {
    IndexNum(OVRAM_AT(Channel, id), 0, 0), Text(OVRAM_AT(Channel, name), 0, 2),
    Fk(X::IpOrBits, OVRAM_AT(Channel, groupAddress), 0, 3), Fi(OVRAM_AT(Channel, queuePriority), 0, 5),
    Fi(OVRAM_AT(Channel, downstreamRate), 0, 4), Const(OVRAM_AT(Channel, state), 1)};
constexpr FieldSpec kChanDeleteF[] = {IndexNum(OVRAM_AT(Channel, id), 0, 0), Const(OVRAM_AT(Channel, state), 6)};

// ---------------------------------------------------------------- multicast channels of a port
constexpr uint8_t kPortChanQueryCols[] = {1, 2, 3, 4, 5, 6, 6};
constexpr uint8_t kPortChanModifyCols[] = {1, 2, 3, 4, 5, 6};
constexpr uint8_t kPortChanAddCols[] = {2, 1, 3, 4, 5, 6};
constexpr GroupSpec kPortChanQueryG[] = {G(kMcastPort, kPortChanQueryCols)};
constexpr GroupSpec kPortChanModifyG[] = {G(kMcastPort, kPortChanModifyCols)};
constexpr GroupSpec kPortChanAddG[] = {G(kMcastPort, kPortChanAddCols)};
constexpr GroupSpec kPortChanDeleteG[] = {G(kMcastPort, kCol6)};
using PortChannel = McastChannelRecord;
constexpr FieldSpec kPortChanQueryF[] = {
    IndexPort(OVRAM_AT(PortChannel, portIndex)), Fi(OVRAM_AT(PortChannel, vpi), 0, 1),
    Fi(OVRAM_AT(PortChannel, vci), 0, 2), Fi(OVRAM_AT(PortChannel, vlanId), 0, 3),
    Fi(OVRAM_AT(PortChannel, channelLimit), 0, 4), Text(OVRAM_AT(PortChannel, serviceProfile), 0, 5),
    Fi(OVRAM_AT(PortChannel, adminState), 0, 6)};
// Shared by modify and add, whose groups differ only in the order of columns 1 and 2. The admin
// state is fixed at 1, although column 6 is in both groups.
constexpr FieldSpec kPortChanEchoF[] = {
    IndexPort(OVRAM_AT(PortChannel, portIndex)), Fi(OVRAM_AT(PortChannel, vpi), 0, 1),
    Fi(OVRAM_AT(PortChannel, vci), 0, 2), Fi(OVRAM_AT(PortChannel, vlanId), 0, 3),
    Fi(OVRAM_AT(PortChannel, channelLimit), 0, 4), Text(OVRAM_AT(PortChannel, serviceProfile), 0, 5),
    Const(OVRAM_AT(PortChannel, adminState), 1)};
constexpr FieldSpec kPortChanDeleteF[] = {IndexPort(OVRAM_AT(PortChannel, portIndex)),
                                          Const(OVRAM_AT(PortChannel, adminState), 6)};

// ---------------------------------------------------------------- source-MAC access control
constexpr uint8_t kCols23[] = {2, 3};
constexpr GroupSpec kAclQueryG[] = {G(kAcl, kCols23)};
constexpr GroupSpec kAclEchoG[] = {G(kAcl, kCol3)};
using Acl = SourceMacAclRecord;
// The number 2 occurs twice with different meanings: index position 2 for vci and column 2 for the
// VLAN id. Column 3, the action, has no field because AclAction checks it and stores it.
constexpr FieldSpec kAclQueryF[] = {IndexPort(OVRAM_AT(Acl, portIndex)), IndexNum(OVRAM_AT(Acl, vpi), 0, 1),
                                    IndexNum(OVRAM_AT(Acl, vci), 0, 2), IndexMac(OVRAM_AT(Acl, mac), 0, 3),
                                    Fi(OVRAM_AT(Acl, vlanId), 0, 2)};
// The echo group holds column 3 alone, so the VLAN id gets no field. The key comes from the index
// and the action from AclEchoAction.
constexpr FieldSpec kAclEchoF[] = {IndexPort(OVRAM_AT(Acl, portIndex)), IndexNum(OVRAM_AT(Acl, vpi), 0, 1),
                                   IndexNum(OVRAM_AT(Acl, vci), 0, 2), IndexMac(OVRAM_AT(Acl, mac), 0, 3)};

// Deny (4) and permit (5) are the only actions of a row; 0 is the echo of a delete.
int AclAction(FormContext& c, bool echo)
{
    // A reply without column 3 gives a null binding and counts as action 0. A query then fails to
    // parse, while an echo is taken as that of a delete.
    const Binding* b = GroupColumn(c, 0, 3);
    const uint32_t action = b ? BindingInteger(*b) : 0;
    // The test comes before the record is touched, so a rejected value changes nothing. Action 7
    // fails in both modes; action 0 fails for a query and passes for an echo.
    if (action != 4 && action != 5 && !(echo && action == 0))
        return kNetDrvParseFailed;
    // This is a copy of the record, so the other members are kept and the new action takes effect
    // only through StoreRecord.
    auto r = RecordOf<Acl>(c);
    r.action = action;
    StoreRecord(c, r);
    // Add and delete echoes arrive through the same form, kTableSourceMacAclAdd. The action is
    // what tells them apart: 4 or 5 leaves the table code alone, 0 changes it to the delete table.
    if (echo && action == 0)
        c.reply->tableCode = kTableSourceMacAclDelete;
    return 0;
}
// The hooks in the form table take only the context, so these two wrappers fix the echo flag for
// the query and the echo form.
int AclQueryAction(FormContext& c) { return AclAction(c, false); }
int AclEchoAction(FormContext& c) { return AclAction(c, true); }

// ---------------------------------------------------------------- traffic policing profiles
constexpr uint8_t kPolicingQueryCols[] = {2, 4, 5, 5};
constexpr GroupSpec kPolicingQueryG[] = {GName(kPolicingProfile, kPolicingQueryCols, 15)};
constexpr GroupSpec kPolicingModifyG[] = {GName(kPolicingProfile, kCols245, 15)};
constexpr GroupSpec kPolicingAddG[] = {GName(kPolicingProfile, kCols425, 15)};
constexpr GroupSpec kPolicingDeleteG[] = {GName(kPolicingProfile, kCol5, 15)};
using Policing = TrafficPolicingProfileRecord;
constexpr FieldSpec kPolicingQueryF[] = {Name(OVRAM_AT(Policing, name)), Fi(OVRAM_AT(Policing, upstreamCir), 0, 2),
                                         Fi(OVRAM_AT(Policing, action), 0, 4), Fi(OVRAM_AT(Policing, state), 0, 5)};
constexpr FieldSpec kPolicingEchoF[] = {Name(OVRAM_AT(Policing, name)), Fi(OVRAM_AT(Policing, upstreamCir), 0, 2),
                                        Fi(OVRAM_AT(Policing, action), 0, 4), Const(OVRAM_AT(Policing, state), 1)};
constexpr FieldSpec kPolicingDeleteF[] = {Name(OVRAM_AT(Policing, name)), Const(OVRAM_AT(Policing, state), 6)};

constexpr uint16_t kPvcSize = kRecordSize<PvcRecord>;
constexpr uint16_t kCheckSize = kRecordSize<Check>;
// Each pair of table and operation occurs once. Create and delete also use kEmsModify, so the
// table code separates them from a plain modify. The fourth member is true for queries that read
// table rows and false for the two check queries and for all modify forms. Only the two source-MAC
// rows name a hook. A row's group and field list must belong together: a field's column has to
// occur in its group.
constexpr FormSpec kForms[] = {
    {kTablePvcs, kEmsQuery, kPvcSize, true, kPvcQueryG, kPvcQueryF},
    {kTablePvcs, kEmsModify, kPvcSize, false, kPvcModifyG, kPvcEchoF},
    {kTablePvcCreate, kEmsModify, kPvcSize, false, kPvcAddG, kPvcEchoF},
    {kTablePvcDelete, kEmsModify, kPvcSize, false, kPvcDeleteG, kPvcDeleteF},
    {kTablePvcCheck, kEmsQuery, kCheckSize, false, kCheckTwiceG, kResultF},
    {kTablePvcCheck, kEmsModify, kCheckSize, false, kSubmitG, kSubmitF},
    {kTableIpTrafficProfileCheck, kEmsQuery, kCheckSize, false, kCheckOnceG, kResultF},
    {kTableIpTrafficProfileCheck, kEmsModify, kCheckSize, false, kIpTrafficSubmitG, kIpTrafficSubmitF},
    {kTablePolicingProfileCheck, kEmsModify, kCheckSize, false, kPolicingSubmitG, kPolicingSubmitF},
    {kTableBoardSettingCheck, kEmsModify, kCheckSize, false, kBoardSubmitG, kBoardSubmitF},
    {kTablePortMacLimitCheck, kEmsModify, kCheckSize, false, kMacLimitSubmitG, kMacLimitSubmitF},
    {kTableIpoaNextHops, kEmsQuery, kRecordSize<Hop>, true, kHopQueryG, kHopQueryF},
    {kTableIpoaNextHops, kEmsModify, kRecordSize<Hop>, false, kHopModifyG, kHopEchoF},
    {kTableIpoaNextHopCreate, kEmsModify, kRecordSize<Hop>, false, kHopAddG, kHopEchoF},
    {kTableIpoaNextHopDelete, kEmsModify, kRecordSize<Hop>, false, kHopDeleteG, kHopDeleteF},
    {kTableIpTrafficProfiles, kEmsQuery, kRecordSize<Traffic>, true, kTrafficQueryG, kTrafficQueryF},
    {kTableIpTrafficProfiles, kEmsModify, kRecordSize<Traffic>, false, kTrafficModifyG, kTrafficEchoF},
    {kTableIpTrafficProfileCreate, kEmsModify, kRecordSize<Traffic>, false, kTrafficAddG, kTrafficEchoF},
    {kTableIpTrafficProfileDelete, kEmsModify, kRecordSize<Traffic>, false, kTrafficDeleteG, kTrafficDeleteF},
    {kTableMcastServiceProfiles, kEmsQuery, kRecordSize<Service>, true, kSvcQueryG, kSvcF},
    {kTableMcastServiceProfiles, kEmsModify, kRecordSize<Service>, false, kSvcModifyG, kSvcF},
    {kTableMcastServiceProfileCreate, kEmsModify, kRecordSize<Service>, false, kSvcAddG, kSvcF},
    {kTableMcastServiceProfileDelete, kEmsModify, kRecordSize<Service>, false, kSvcDeleteG, kSvcDeleteF},
    {kTableMcastChannelProfiles, kEmsQuery, kRecordSize<Channel>, true, kChanQueryG, kChanQueryF},
    {kTableMcastChannelProfiles, kEmsModify, kRecordSize<Channel>, false, kChanModifyG, kChanEchoF},
    {kTableMcastChannelProfileCreate, kEmsModify, kRecordSize<Channel>, false, kChanAddG, kChanEchoF},
    {kTableMcastChannelProfileDelete, kEmsModify, kRecordSize<Channel>, false, kChanDeleteG, kChanDeleteF},
    {kTableMcastChannels, kEmsQuery, kRecordSize<PortChannel>, true, kPortChanQueryG, kPortChanQueryF},
    {kTableMcastChannels, kEmsModify, kRecordSize<PortChannel>, false, kPortChanModifyG, kPortChanEchoF},
    {kTableMcastChannelCreate, kEmsModify, kRecordSize<PortChannel>, false, kPortChanAddG, kPortChanEchoF},
    {kTableMcastChannelDelete, kEmsModify, kRecordSize<PortChannel>, false, kPortChanDeleteG, kPortChanDeleteF},
    {kTableSourceMacAcl, kEmsQuery, kRecordSize<Acl>, true, kAclQueryG, kAclQueryF, AclQueryAction},
    {kTableSourceMacAclAdd, kEmsModify, kRecordSize<Acl>, false, kAclEchoG, kAclEchoF, AclEchoAction},
    {kTablePolicingProfiles, kEmsQuery, kRecordSize<Policing>, true, kPolicingQueryG, kPolicingQueryF},
    {kTablePolicingProfiles, kEmsModify, kRecordSize<Policing>, false, kPolicingModifyG, kPolicingEchoF},
    {kTablePolicingProfileCreate, kEmsModify, kRecordSize<Policing>, false, kPolicingAddG, kPolicingEchoF},
    {kTablePolicingProfileDelete, kEmsModify, kRecordSize<Policing>, false, kPolicingDeleteG, kPolicingDeleteF},
};

// Checked while compiling, so a member that is moved or a record size that shrinks stops the
// build. It covers the bounds of the fields, not whether a column number is the right one.
static_assert(FieldsFitRecords(kForms), "a field lies outside its record");

} // namespace

// The one name this code offers outside its unnamed namespace. The span refers to a constant array
// of static storage, so callers may keep it for the life of the program and must not free it.
std::span<const FormSpec> ServiceForms() { return kForms; }

} // namespace ovram::snmp::drv::fam
