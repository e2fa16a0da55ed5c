// Reply forms of the alarm and trap tables, the NE system, time and settings
// tables, and the NE access, alarm configuration, board and command tables,
// in their order of testing.
#include <array>
#include <cstring>
#include <ctime>
#include <iterator>
#include <vector>

#include "core/EntityAlarmRecord.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "snmp/SnmpFamilyForms.h"
#include "snmp/SnmpFormRows.h"

namespace ovram::snmp::drv {
namespace {

using F = FieldKind;
using namespace tpl;

// A fixed list of column numbers with static storage. `span()` points into the object itself, so a
// list used in a constexpr GroupSpec has to be a namespace-scope constant like the ones below. N
// has to equal the number of values written: too many do not compile, but too few are filled up
// with zeros without a diagnostic, so `Cols<3>{{1, 2}}` would hold 1, 2, 0.
template <size_t N>
struct Cols {
    std::array<uint8_t, N> c;
    constexpr std::span<const uint8_t> span() const { return {c.data(), N}; }
};

// ---------------------------------------------------------------- alarms
// The alarm-table requests differ only in column order; these orders are what
// tell a get, a poll and a synchronisation walk apart.
constexpr Cols<5> kAlarmGetCols{{2, 3, 4, 5, 6}};
// Same five columns as the get, with 3 before 2. FillAlarm looks columns up by number, so the
// changed order identifies the request without needing another fill function.
constexpr Cols<5> kAlarmPollCols{{3, 2, 4, 5, 6}};
// Columns 3 and 4 are swapped against the get. In this list column 4 sits at offset 1 and column 3
// at offset 2, which is why FillAlarm must not assume fixed offsets.
constexpr Cols<5> kAlarmSyncCols{{2, 4, 3, 5, 6}};
// Traps also carry column 1, which moves the other five up by one place. FillAlarm does not read
// column 1.
constexpr Cols<6> kAlarmTrapCols{{1, 2, 3, 4, 5, 6}};
// Column 3 of the system group. The list is shared by two of the trap forms, the keep-alive form
// and the clock query, so a change here alters all of them.
constexpr Cols<1> kUpTime{{3}};

// The group constants tie a column list to the table it belongs to. The position of a group in its
// array is the group number that the field lists further down refer to.
constexpr std::array<GroupSpec, 1> kAlarmGetG{{{&kAlarm, kAlarmGetCols.span()}}};
constexpr std::array<GroupSpec, 1> kAlarmPollG{{{&kAlarm, kAlarmPollCols.span()}}};
constexpr std::array<GroupSpec, 1> kAlarmSyncG{{{&kAlarm, kAlarmSyncCols.span()}}};
// The four trap shapes differ in what comes before the alarm columns: nothing, up time and trap
// OID, trap source, or all three. In each of them the alarm group has to stay last, because
// FillAlarm takes the last group as its source.
constexpr std::array<GroupSpec, 1> kTrapA{{{&kAlarm, kAlarmTrapCols.span()}}};
constexpr std::array<GroupSpec, 3> kTrapB{{{&kSystem, kUpTime.span()}, {&kTrapOid, {}},
                                           {&kAlarm, kAlarmTrapCols.span()}}};
constexpr std::array<GroupSpec, 2> kTrapC{{{&kTrapSource, {}}, {&kAlarm, kAlarmTrapCols.span()}}};
// The longest shape: the alarm group has index 3 here and index 0 in kTrapA. Groups with an empty
// column list, such as the trap source and trap OID, name no column.
constexpr std::array<GroupSpec, 4> kTrapD{{{&kTrapSource, {}}, {&kSystem, kUpTime.span()}, {&kTrapOid, {}},
                                           {&kAlarm, kAlarmTrapCols.span()}}};

// EntityAlarmRecord from the alarm-table group (always the last group).
int FillAlarm(FormContext& c)
{
    // Taking the last group lets one function serve the one-group replies and the traps with
    // leading groups. A form without groups would make this subtraction wrap, so FillAlarm may
    // only be attached to a form that has at least one.
    const size_t g = c.form.groups.size() - 1;
    const GroupSpec& grp = c.form.groups[g];
    // Index in `c.list` of the alarm group's first binding. Adding it to a column's offset skips
    // whatever the leading trap groups took up.
    const size_t start = c.groupStart[g];
    // Maps a column number to its binding through the form's own column order. With the sync order
    // 2, 4, 3, 5, 6, column 4 is found at k = 1 and gives `c.list[start + 1]`; with the trap order
    // 1 to 6 it is found at k = 3.
    auto column = [&](uint8_t col) -> const Binding& {
        for (size_t k = 0; k < grp.cols.size(); ++k)
            if (grp.cols[k] == col)
                return c.list[start + k];
        // Reached when the form does not list the column; the first binding of the group stands in
        // so that a reference can be returned. The alarm column lists above all contain 2 to 6,
        // the columns asked for below, so a new alarm form must list them too or it would store a
        // wrong value without an error.
        return c.list[start];
    };
    // The entity number is not a column value but part of the instance name. The first binding's
    // name is used for the whole record.
    const SubIds& name = c.list[start].name;
    // The entity index is the sub-identifier directly after the column. If columnPos were 10, the
    // name would need at least 12 sub-identifiers and the index would be name[11]. A shorter name
    // gives entity 0 instead of reading past the end.
    const uint32_t entity = name.size() > kAlarm.columnPos + 1u ? name[kAlarm.columnPos + 1u] : 0;
    const uint32_t bits = BindingInteger(column(4));
    const uint32_t severity = BindingInteger(column(6));
    // Not const because it is corrected just below: 0, and values from 2147483648 up, which are
    // negative when read as signed 32 bits, become 1. The stored occur time is thus at least 1 and
    // stays positive for readers that treat it as signed.
    uint32_t occur = BindingInteger(column(5));
    // Seconds since 1970 as the NE sent them: going through local calendar
    // time and back gives the same second, so the driver threads leave the C
    // library's time-zone state alone.
    if (static_cast<int32_t>(occur) <= 0)
        occur = 1;
    // A zero `now` in the environment means that no time was supplied, and the system clock is
    // read instead. A caller that sets it fixes the receive time of the record.
    const int64_t now = c.env.now ? c.env.now : static_cast<int64_t>(::time(nullptr));
    // `r` is a local object, so the assignments below have no effect on the reply until
    // StoreRecord is called. The other fill functions follow the same take, change, store pattern.
    auto r = RecordOf<EntityAlarmRecord>(c);
    r.entityIndex = entity;
    r.alarmBits = bits;
    r.severity = static_cast<int32_t>(severity);
    r.serviceEffect = 2;  // not service-affecting
    // Column 3 is the provisioned type and column 2 the detected type. The lookup by number keeps
    // the two apart even in the poll order, where column 3 comes first.
    r.provisionedType = static_cast<int32_t>(BindingInteger(column(3)));
    r.detectedType = static_cast<int32_t>(BindingInteger(column(2)));
    r.occurTime = occur;
    r.receiveTime = static_cast<uint32_t>(now);
    // The category is not sent by the NE; it is worked out from the entity and alarm bits read
    // above. The host is dereferenced here, so the environment must hold one for alarm forms.
    r.category = static_cast<int32_t>(AlarmCategory(*c.env.host, entity, bits));
    StoreRecord(c, r);
    return 0;
}

// ---------------------------------------------------------------- NE system
constexpr Cols<1> kObj2{{2}};
// The keep-alive reply is recognised by its up time column alone. Its row in kForms has no fields
// and no fill function, so the value itself is not stored from here.
constexpr std::array<GroupSpec, 1> kKeepAliveG{{{&kSystem, kUpTime.span()}}};
// Column 2 of the system group, which FillIdentity expects to hold an object identifier.
constexpr std::array<GroupSpec, 1> kIdentityG{{{&kSystem, kObj2.span()}}};

// Table 30: the NE's own record; only the model comes from sysObjectID.
int FillIdentity(FormContext& c)
{
    // The identity form has one group with one column, so the first binding is the whole answer.
    const Binding& b = c.list[0];
    // A value of another type has no identifier to compare, and the reply is rejected before the
    // record is touched.
    if (b.value.type != kTypeObjectId)
        return kNetDrvParseFailed;
    const SubIds& v = b.value.oid;
    // The model identifiers share the sub-identifiers of kModel up to columnPos; the one after
    // them tells the model.
    const SubIds prefix(kModel.ids.begin(), kModel.ids.begin() + kModel.columnPos);
    // The value must be the prefix plus exactly one sub-identifier. The length test has to come
    // first: std::equal walks the whole prefix and would read past the end of a shorter value. It
    // also guarantees that `back()` below has an element to return.
    if (v.size() != prefix.size() + 1 || !std::equal(prefix.begin(), prefix.end(), v.begin()))
        return kNetDrvParseFailed;
    const uint32_t last = v.back();
    // Only 6 and 7 are accepted as last sub-identifier. Supporting another one means extending
    // both this test and the mapping to `model` below, which treats everything other than 6 as 7.
    if (last != 6 && last != 7)
        return kNetDrvParseFailed;
    // The host writes the NE's record into `c.record`, and RecordOf picks it up afterwards. The
    // order matters: taking the record earlier would miss the host's data, and filling it after
    // StoreRecord could overwrite the model. If the host has no record to give, the reply fails.
    if (!c.env.host->FillNeWireRecord(c.ne.neId, c.record))
        return kNetDrvParseFailed;
    auto r = RecordOf<NeWireRecord>(c);
    // Last sub-identifier 6 becomes model 2, and 7 becomes model 4.
    r.model = last == 6 ? 2 : 4;
    StoreRecord(c, r);
    return 0;
}

// The values are column numbers, not counts. The MIB-2 query takes 7 + 4 + 3 + 1 columns from its
// four groups, 15 in all, which matches the 15 entries of its field list.
constexpr Cols<7> kSys1to7{{1, 2, 3, 4, 5, 6, 7}};
constexpr Cols<4> kObj1to4{{1, 2, 3, 4}};
constexpr Cols<3> kObj1to3{{1, 2, 3}};
constexpr Cols<1> kObj1{{1}};
constexpr std::array<GroupSpec, 4> kMib2QueryG{{{&kSystem, kSys1to7.span()}, {&kInbandIf, kObj1to4.span()},
                                                {&kOutbandIf, kObj1to3.span()}, {&kEntManagement, kObj1.span()}}};
using Mib2 = NeMib2SystemRecord;
// In a field entry the first number after the target is the group index in the form, and the
// second is the column number. So `1, 4` is column 4 of the in-band interface group, the gateway.
// Reordering the groups in kMib2QueryG means renumbering the entries here.
constexpr std::array<FieldSpec, 15> kMib2QueryF{{
    Text(OVRAM_AT(Mib2, description), 0, 1), Fk(F::OidText, OVRAM_AT(Mib2, objectId), 0, 2),
    Fk(F::Uptime, OVRAM_AT(Mib2, upTime), 0, 3), Fi(OVRAM_AT(Mib2, services), 0, 7),
    Text(OVRAM_AT(Mib2, contact), 0, 4), Text(OVRAM_AT(Mib2, name), 0, 5), Text(OVRAM_AT(Mib2, location), 0, 6),
    Fk(F::Ip, OVRAM_AT(Mib2, inBandAddress), 1, 1), Fk(F::Ip, OVRAM_AT(Mib2, inBandMask), 1, 2),
    Fk(F::Mac, OVRAM_AT(Mib2, inBandMac), 1, 3), Fk(F::Ip, OVRAM_AT(Mib2, gateway), 1, 4),
    Fk(F::Ip, OVRAM_AT(Mib2, outBandAddress), 2, 1), Fk(F::Ip, OVRAM_AT(Mib2, outBandMask), 2, 2),
    Fk(F::Mac, OVRAM_AT(Mib2, outBandMac), 2, 3), Fi(OVRAM_AT(Mib2, managementVlan), 3, 1)}};
constexpr Cols<3> kSys456{{4, 5, 6}};
// Column 3, the in-band MAC address, is left out of the echo. The gateway is still addressed as
// column 4 in the field list although it is third in this list, since entries use column numbers
// and not offsets.
constexpr Cols<3> kObj124{{1, 2, 4}};
constexpr Cols<2> kObj12{{1, 2}};
constexpr std::array<GroupSpec, 4> kMib2EchoG{{{&kSystem, kSys456.span()}, {&kInbandIf, kObj124.span()},
                                               {&kOutbandIf, kObj12.span()}, {&kEntManagement, kObj1.span()}}};
// One entry for each of the nine echoed columns, 3 + 3 + 2 + 1. Description, object identifier, up
// time, services and both MAC addresses are not part of this reply and get no value from this
// list.
constexpr std::array<FieldSpec, 9> kMib2EchoF{{
    Text(OVRAM_AT(Mib2, contact), 0, 4), Text(OVRAM_AT(Mib2, name), 0, 5), Text(OVRAM_AT(Mib2, location), 0, 6),
    Fk(F::Ip, OVRAM_AT(Mib2, inBandAddress), 1, 1), Fk(F::Ip, OVRAM_AT(Mib2, inBandMask), 1, 2),
    Fk(F::Ip, OVRAM_AT(Mib2, gateway), 1, 4), Fk(F::Ip, OVRAM_AT(Mib2, outBandAddress), 2, 1),
    Fk(F::Ip, OVRAM_AT(Mib2, outBandMask), 2, 2), Fi(OVRAM_AT(Mib2, managementVlan), 3, 1)}};

// ---------------------------------------------------------------- commands
constexpr Cols<1> kCol9{{9}};
constexpr Cols<1> kCol1{{1}};
constexpr Cols<1> kObj10{{10}};
constexpr Cols<1> kObj14{{14}};
// The board command is recognised by column 9, which neither the board query nor the board echo
// below contains. The echoed value goes into a plain setting record.
constexpr std::array<GroupSpec, 1> kBoardCmdG{{{&kBoard, kCol9.span()}}};
constexpr std::array<FieldSpec, 1> kBoardCmdF{{Fi(OVRAM_AT(NeSettingRecord, value), 0, 9)}};
constexpr std::array<GroupSpec, 1> kPortResetG{{{&kPortReset, kCol1.span()}}};
constexpr std::array<FieldSpec, 1> kPortResetF{{Fk(F::PortKey, OVRAM_AT(EntityIndexRecord, entityIndex), 0, 1)}};
// Write-flash and reboot use the same table and differ in the column, 10 against 14. Both rows in
// kForms have an empty field list: the arrival of the echo is what counts, not its value.
constexpr std::array<GroupSpec, 1> kWriteFlashG{{{&kEntSystem, kObj10.span()}}};
constexpr std::array<GroupSpec, 1> kRebootG{{{&kEntSystem, kObj14.span()}}};

// Table 344: the OAM loopback test answers with an error status when it fails.
constexpr std::array<GroupSpec, 1> kOamG{{{&kOamLoopback, kObj1to4.span()}}};
// Runs after a loopback reply has been matched. A failed test is turned into an error message for
// the table and still returns 0, because the reply was understood; kNetDrvParseFailed would say
// that it was not.
int FillOam(FormContext& c)
{
    // This must come before the bindings are read, as the mode is only meaningful when the test
    // succeeded.
    if (c.errorStatus != 0) {
        BuildErrorMsg(c.reply, kTableAtmOamLoopback, c.record, c.room, "ATM F5 OAM-Loopback Test failed", c.ne.neId);
        return 0;
    }
    // Offset 3 is column 4, as kOamG lists 1, 2, 3, 4. The offset is fixed, so a change to that
    // order has to be repeated here.
    const Binding& mode = c.list[c.groupStart[0] + 3];
    // One mode value sets two flags: 1 gives end-to-end, 2 gives segment, 3 gives both, and any
    // other value leaves both at 0.
    const uint32_t m = BindingInteger(mode);
    auto r = RecordOf<AtmOamLoopbackRecord>(c);
    r.segment = (m == 2 || m == 3) ? 1 : 0;
    r.endToEnd = (m == 1 || m == 3) ? 1 : 0;
    StoreRecord(c, r);
    return 0;
}
// Columns 1 to 3 map one to one and are handled by this list. Column 4 is left to FillOam because
// it feeds two fields at once.
constexpr std::array<FieldSpec, 3> kOamF{{Fk(F::PortKey, OVRAM_AT(AtmOamLoopbackRecord, portIndex), 0, 1),
                                         Fi(OVRAM_AT(AtmOamLoopbackRecord, vpi), 0, 2),
                                         Fi(OVRAM_AT(AtmOamLoopbackRecord, vci), 0, 3)}};

// ---------------------------------------------------------------- clock
constexpr Cols<2> kClockQ{{1, 2}};
// The reverse of the query order. Both clock rows in kForms have the same table, action and record
// size, so this order and the absent up time group are what separates the echo from the query.
constexpr Cols<2> kClockE{{2, 1}};
constexpr std::array<GroupSpec, 2> kClockQueryG{{{&kClock, kClockQ.span()}, {&kSystem, kUpTime.span()}}};
// The up time belongs to the second group, hence group 1, column 3, while date and time zone come
// from the clock group 0. The order of the entries need not follow the order of the bindings.
constexpr std::array<FieldSpec, 3> kClockQueryF{{Fk(F::Uptime, OVRAM_AT(NeTimeRecord, upTime), 1, 3),
                                                 Fk(F::DateTime, OVRAM_AT(NeTimeRecord, dateTime), 0, 1),
                                                 Fi(OVRAM_AT(NeTimeRecord, timeZone), 0, 2)}};
// The echo has no system group, so its field list names no up time.
constexpr std::array<GroupSpec, 1> kClockEchoG{{{&kClock, kClockE.span()}}};
constexpr std::array<FieldSpec, 2> kClockEchoF{{Fk(F::DateTime, OVRAM_AT(NeTimeRecord, dateTime), 0, 1),
                                                Fi(OVRAM_AT(NeTimeRecord, timeZone), 0, 2)}};

// ---------------------------------------------------------------- managers
constexpr Cols<3> kC234{{2, 3, 4}};
constexpr Cols<2> kC24{{2, 4}};
constexpr Cols<1> kC4{{4}};
// The query, set and delete forms of the trap managers shrink from columns 2, 3, 4 to 2, 4 and
// then to 4 alone. Their field lists shrink with them.
constexpr std::array<GroupSpec, 1> kManagerQG{{{&kTrapManager, kC234.span()}}};
using Manager = NeSnmpManagerRecord;
// The manager's address is taken from the instance index, not from a column, so even the delete
// reply, which carries just the row state, still tells which manager it concerns.
constexpr std::array<FieldSpec, 4> kManagerQF{{IndexIp(OVRAM_AT(Manager, address), 0, 0),
                                               Text(OVRAM_AT(Manager, community), 0, 2),
                                               Fk(F::NotOne, OVRAM_AT(Manager, trapVersion), 0, 3),
                                               Fi(OVRAM_AT(Manager, rowState), 0, 4)}};
constexpr std::array<GroupSpec, 1> kManagerSetG{{{&kTrapManager, kC24.span()}}};
// The row state is the one the NE echoed.
constexpr std::array<FieldSpec, 3> kManagerSetF{{IndexIp(OVRAM_AT(Manager, address), 0, 0),
                                                 Text(OVRAM_AT(Manager, community), 0, 2),
                                                 Fi(OVRAM_AT(Manager, rowState), 0, 4)}};
// Deleting touches the row state column alone, and the field list therefore has no community and
// no trap version.
constexpr std::array<GroupSpec, 1> kManagerDelG{{{&kTrapManager, kC4.span()}}};
constexpr std::array<FieldSpec, 2> kManagerDelF{{IndexIp(OVRAM_AT(Manager, address), 0, 0),
                                                 Fi(OVRAM_AT(Manager, rowState), 0, 4)}};

// ---------------------------------------------------------------- communities
constexpr Cols<2> kC23{{2, 3}};
constexpr Cols<2> kC32{{3, 2}};
// Column 3 is listed twice because the add reply holds the row state twice: three bindings, the
// last two for the same column.
constexpr Cols<3> kC233{{2, 3, 3}};
constexpr Cols<1> kC3{{3}};
// The four community forms differ in their columns: 2, 3 for the query, 3, 2 for the echo, 2, 3, 3
// for adding and 3 for deleting. All of them use prefix matching with the same length, so a change
// to one of these settings belongs in all four.
constexpr std::array<GroupSpec, 1> kCommunityQG{{{&kCommunity, kC23.span(), Match::Prefix, 15}}};
constexpr std::array<GroupSpec, 1> kCommunityEchoG{{{&kCommunity, kC32.span(), Match::Prefix, 15}}};
constexpr std::array<GroupSpec, 1> kCommunityAddG{{{&kCommunity, kC233.span(), Match::Prefix, 15}}};
constexpr std::array<GroupSpec, 1> kCommunityDelG{{{&kCommunity, kC3.span(), Match::Prefix, 15}}};
using Community = NeSnmpCommunityRecord;
// One list serves query, echo and add, since the permission is column 2 and the row state column 3
// whatever their order in the reply. The community name has no column number here.
constexpr std::array<FieldSpec, 3> kCommunityF{{Name(OVRAM_AT(Community, community)),
                                                Fi(OVRAM_AT(Community, permission), 0, 2),
                                                Fi(OVRAM_AT(Community, rowState), 0, 3)}};
constexpr std::array<FieldSpec, 2> kCommunityDelF{{Name(OVRAM_AT(Community, community)),
                                                   Fi(OVRAM_AT(Community, rowState), 0, 3)}};

// ---------------------------------------------------------------- secured hosts
constexpr Cols<2> kObj1Twice{{1, 1}};
constexpr std::array<GroupSpec, 1> kSecSwitchQG{{{&kSecuredHostSwitch, kObj1Twice.span()}}};
constexpr std::array<GroupSpec, 1> kSecSwitchEG{{{&kSecuredHostSwitch, kObj1.span()}}};
// Shared by the query and the echo of the switch; whether column 1 comes once or twice, it ends up
// in the one value.
constexpr std::array<FieldSpec, 1> kTruthObj1{{Fk(F::Truth, OVRAM_AT(NeSettingRecord, value), 0, 1)}};
constexpr Cols<3> kC324{{3, 2, 4}};
constexpr std::array<GroupSpec, 1> kSecHostQG{{{&kSecuredHost, kC234.span()}}};
// The echo starts with column 3. The shared field list still puts column 2 into `from` and column
// 3 into `to`, so the range ends are not exchanged.
constexpr std::array<GroupSpec, 1> kSecHostEG{{{&kSecuredHost, kC324.span()}}};
constexpr std::array<FieldSpec, 4> kSecHostF{{IndexNum(OVRAM_AT(SecuredHostRecord, index), 0, 0),
                                              Fk(F::Ip, OVRAM_AT(SecuredHostRecord, from), 0, 2),
                                              Fk(F::Ip, OVRAM_AT(SecuredHostRecord, to), 0, 3),
                                              Fk(F::FirstOctet, OVRAM_AT(SecuredHostRecord, services), 0, 4)}};

// ---------------------------------------------------------------- DNS, time servers
constexpr Cols<3> kObj213{{2, 1, 3}};
constexpr std::array<GroupSpec, 1> kDnsQG{{{&kDns, kObj1to3.span()}}};
constexpr std::array<GroupSpec, 1> kDnsEG{{{&kDns, kObj213.span()}}};
constexpr std::array<FieldSpec, 3> kDnsF{{Fk(F::Ip, OVRAM_AT(DnsServerRecord, first), 0, 1),
                                          Fk(F::Ip, OVRAM_AT(DnsServerRecord, second), 0, 2),
                                          Fk(F::Ip, OVRAM_AT(DnsServerRecord, third), 0, 3)}};
constexpr Cols<8> kObj1to8{{1, 2, 3, 4, 5, 6, 7, 8}};
constexpr Cols<5> kObj1to5{{1, 2, 3, 4, 5}};
constexpr std::array<GroupSpec, 1> kTimeSrvQG{{{&kTimeServer, kObj1to8.span()}}};
// The echo stops at column 5. Columns 6 to 8, the server states, occur in the query form alone,
// though both forms use the same field list.
constexpr std::array<GroupSpec, 1> kTimeSrvEG{{{&kTimeServer, kObj1to5.span()}}};
using TimeServer = TimeServerRecord;
// The three servers are spread over two runs of columns: server n, counted from 0, has its name in
// column 3 + n and its state in column 6 + n. Server 2 is thus read from columns 5 and 8.
constexpr std::array<FieldSpec, 8> kTimeSrvF{{
    Fi(OVRAM_AT(TimeServer, protocol), 0, 1), Fk(F::Uns, OVRAM_AT(TimeServer, updatePeriod), 0, 2),
    Text(OVRAM_AT_ITEM(TimeServer, serverName, 0), 0, 3), Text(OVRAM_AT_ITEM(TimeServer, serverName, 1), 0, 4),
    Text(OVRAM_AT_ITEM(TimeServer, serverName, 2), 0, 5), Fi(OVRAM_AT_ITEM(TimeServer, serverStatus, 0), 0, 6),
    Fi(OVRAM_AT_ITEM(TimeServer, serverStatus, 1), 0, 7), Fi(OVRAM_AT_ITEM(TimeServer, serverStatus, 2), 0, 8)}};
// A single column of the time server table, stored as a setting. The table number and the shorter
// column list keep it apart from the time server echo, which also begins with column 1.
constexpr std::array<GroupSpec, 1> kTimeProtoG{{{&kTimeServer, kObj1.span()}}};
constexpr std::array<FieldSpec, 1> kIntObj1{{Fi(OVRAM_AT(NeSettingRecord, value), 0, 1)}};

// ---------------------------------------------------------------- packet filter
constexpr std::array<GroupSpec, 1> kFilterQG{{{&kPacketFilter, kObj1Twice.span()}}};
constexpr std::array<GroupSpec, 1> kFilterEG{{{&kPacketFilter, kObj1.span()}}};
constexpr std::array<FieldSpec, 1> kFilterF{{Fk(F::IsTwo, OVRAM_AT(NeSettingRecord, value), 0, 1)}};

// ---------------------------------------------------------------- SHDSL burn list
constexpr Cols<2> kC2_17{{2, 17}};
constexpr Cols<1> kC16{{16}};
// The query reads columns 2 and 17 of the board table, while starting a burn is echoed in column
// 16. The two replies use different record types, so their field lists cannot be exchanged.
constexpr std::array<GroupSpec, 1> kBurnQG{{{&kBoard, kC2_17.span()}}};
constexpr std::array<FieldSpec, 3> kBurnQF{{IndexNum(OVRAM_AT(ShdslFirmwareStateRecord, entityIndex), 0, 0),
                                            Fi(OVRAM_AT(ShdslFirmwareStateRecord, modelType), 0, 2),
                                            Fi(OVRAM_AT(ShdslFirmwareStateRecord, state), 0, 17)}};
constexpr std::array<GroupSpec, 1> kBurnEG{{{&kBoard, kC16.span()}}};
// The echo delivers just the entity, taken from the instance index; the value of column 16 is not
// stored.
constexpr std::array<FieldSpec, 1> kBurnEF{{IndexNum(OVRAM_AT(ShdslBurnRecord, entityIndex), 0, 0)}};

// ---------------------------------------------------------------- boot partition, file system
constexpr std::array<GroupSpec, 1> kBootBothG{{{&kBootPartition, kObj12.span()}}};
constexpr std::array<FieldSpec, 2> kBootBothF{{Fi(OVRAM_AT(BootDeviceRecord, bootPartition), 0, 1),
                                               Fi(OVRAM_AT(BootDeviceRecord, secondValue), 0, 2)}};
constexpr std::array<GroupSpec, 1> kBootOneG{{{&kBootPartition, kObj1.span()}}};
constexpr std::array<FieldSpec, 1> kBootOneF{{Fi(OVRAM_AT(BootDeviceRecord, bootPartition), 0, 1)}};
// Once or twice column 1, under the same table and action. Both forms store it through kIntObj1,
// so the receiver gets the same record either way.
constexpr std::array<GroupSpec, 1> kFsOnceG{{{&kFileSystem, kObj1.span()}}};
constexpr std::array<GroupSpec, 1> kFsTwiceG{{{&kFileSystem, kObj1Twice.span()}}};
constexpr Cols<3> kC345{{3, 4, 5}};
constexpr Cols<1> kC5{{5}};
// A file is identified by two index parts, the device first and the file name after it, which is
// why the name entry below starts at index position 1 instead of the default used for communities
// and accounts.
constexpr std::array<GroupSpec, 1> kNeFileQG{{{&kNeFile, kC345.span(), Match::Prefix, 17}}};
constexpr std::array<FieldSpec, 5> kNeFileQF{{IndexNum(OVRAM_AT(NeFileRecord, device), 0, 0),
                                              Name(OVRAM_AT(NeFileRecord, name), 0, 1),
                                              Fi(OVRAM_AT(NeFileRecord, size), 0, 3),
                                              Text(OVRAM_AT(NeFileRecord, dateTime), 0, 4),
                                              Fi(OVRAM_AT(NeFileRecord, operation), 0, 5)}};
constexpr std::array<GroupSpec, 1> kNeFileEG{{{&kNeFile, kC5.span(), Match::Prefix, 17}}};
// The operation is set to the constant 1 instead of being copied from column 5, so the record
// reads the same whatever value the NE echoes.
constexpr std::array<FieldSpec, 3> kNeFileEF{{IndexNum(OVRAM_AT(NeFileRecord, device), 0, 0),
                                              Name(OVRAM_AT(NeFileRecord, name), 0, 1),
                                              Const(OVRAM_AT(NeFileRecord, operation), 1)}};

// ---------------------------------------------------------------- NE user accounts
constexpr Cols<4> kC2344{{2, 3, 4, 4}};
// The account forms follow the community forms: query order, changed echo order, doubled row state
// for adding, row state alone for deleting. They share one prefix length, which has to stay equal
// across the four.
constexpr std::array<GroupSpec, 1> kAccountQG{{{&kUserAccount, kC234.span(), Match::Prefix, 14}}};
constexpr std::array<GroupSpec, 1> kAccountEG{{{&kUserAccount, kC324.span(), Match::Prefix, 14}}};
constexpr std::array<GroupSpec, 1> kAccountAddG{{{&kUserAccount, kC2344.span(), Match::Prefix, 14}}};
constexpr std::array<GroupSpec, 1> kAccountDelG{{{&kUserAccount, kC4.span(), Match::Prefix, 14}}};
using Account = NeUserAccountRecord;
// Works for query, echo and add, because password, level and row state keep their column numbers
// 2, 3 and 4 in all three orders.
constexpr std::array<FieldSpec, 4> kAccountF{{Name(OVRAM_AT(Account, userName)), Text(OVRAM_AT(Account, password), 0,
    2),
                                              Fi(OVRAM_AT(Account, level), 0, 3), Fi(OVRAM_AT(Account, rowState), 0,
                                                  4)}};
constexpr std::array<FieldSpec, 2> kAccountDelF{{Name(OVRAM_AT(Account, userName)),
                                                 Fi(OVRAM_AT(Account, rowState), 0, 4)}};

// ---------------------------------------------------------------- redundancy, telnet
constexpr Cols<2> kObj21{{2, 1}};
constexpr Cols<1> kObj3{{3}};
constexpr Cols<1> kObj7{{7}};
constexpr Cols<2> kObj7Twice{{7, 7}};
// Period and switch are swapped in the echo, 2, 1 against 1, 2. As both columns are in one group,
// a single field list covers both orders.
constexpr std::array<GroupSpec, 1> kRedQG{{{&kRedundancy, kObj12.span()}}};
constexpr std::array<GroupSpec, 1> kRedEG{{{&kRedundancy, kObj21.span()}}};
constexpr std::array<FieldSpec, 2> kRedF{{Fk(F::Truth, OVRAM_AT(RedundancyRecord, enabled), 0, 1),
                                          Fi(OVRAM_AT(RedundancyRecord, period), 0, 2)}};
// The switch-over command is recognised by column 3 and has no fields to store; its row uses the
// plain echo record.
constexpr std::array<GroupSpec, 1> kSwitchOverG{{{&kRedundancy, kObj3.span()}}};
// MAC aging: the switch of the NE (1 on) and the bridge's aging time, set
// time first.
constexpr Cols<1> kObj13{{13}};
constexpr std::array<GroupSpec, 2> kMacAgingQG{{{&kEntSystem, kObj13.span()}, {&kBridgeTp, kObj2.span()}}};
constexpr std::array<GroupSpec, 2> kMacAgingEG{{{&kBridgeTp, kObj2.span()}, {&kEntSystem, kObj13.span()}}};
// Here two field lists are needed although the fields are the same. Query and echo exchange whole
// groups, not columns within a group, so the switch is group 0, column 13 in the query and group
// 1, column 13 in the echo.
constexpr std::array<FieldSpec, 2> kMacAgingQF{{Fk(F::Truth, OVRAM_AT(MacAgingRecord, enabled), 0, 13),
                                                Fi(OVRAM_AT(MacAgingRecord, agingTime), 1, 2)}};
constexpr std::array<FieldSpec, 2> kMacAgingEF{{Fi(OVRAM_AT(MacAgingRecord, agingTime), 0, 2),
                                                Fk(F::Truth, OVRAM_AT(MacAgingRecord, enabled), 1, 13)}};
// The timeout can come back once or twice in a query reply. Both shapes have their own row and end
// in the same setting value.
constexpr std::array<GroupSpec, 1> kTelnetOnceG{{{&kEntManagement, kObj7.span()}}};
constexpr std::array<GroupSpec, 1> kTelnetTwiceG{{{&kEntManagement, kObj7Twice.span()}}};
constexpr std::array<FieldSpec, 1> kTelnetF{{Fi(OVRAM_AT(NeSettingRecord, value), 0, 7)}};

// ---------------------------------------------------------------- boards
constexpr Cols<12> kBoardQCols{{3, 4, 6, 7, 8, 10, 11, 12, 13, 15, 18, 19}};
constexpr std::array<GroupSpec, 1> kBoardQG{{{&kBoard, kBoardQCols.span()}}};
using Board = BoardRecord;
// Twelve entries for twelve columns, but not one to one: the entity index comes from the instance,
// and column 10 has no entry because it is a state that FillBoard evaluates and does not store.
constexpr std::array<FieldSpec, 12> kBoardQF{{
    IndexNum(OVRAM_AT(Board, entityIndex), 0, 0), Text(OVRAM_AT(Board, softwareVersion), 0, 4),
    Text(OVRAM_AT(Board, hardwareVersion), 0, 3), Text(OVRAM_AT(Board, serialNumber), 0, 8),
    Fi(OVRAM_AT(Board, upTime), 0, 6), Fk(F::NotTwo, OVRAM_AT(Board, statusFlag), 0, 7),
    Fk(F::Truth, OVRAM_AT(Board, aal5Encapsulation), 0, 13), Fk(F::Truth, OVRAM_AT(Board, vlanTagPassThrough), 0, 11),
    Fi(OVRAM_AT(Board, runTimeTagPassThrough), 0, 12), Fk(F::Truth, OVRAM_AT(Board, serviceTypeControl), 0, 15),
    Fi(OVRAM_AT(Board, taggedMode), 0, 18), Fi(OVRAM_AT(Board, runTimeTaggedMode), 0, 19)}};
// Completes a board record after kBoardQF has been applied: it needs the entity index from that
// list to ask the host for the types, which the query's columns do not supply.
int FillBoard(FormContext& c)
{
    auto r = RecordOf<Board>(c);
    // The entity's detected type goes first and its provisioned type second,
    // the order the NE's own board list gives them.
    r.plannedType = c.env.host->DetectedType(c.ne.neId, r.entityIndex);
    // The host is asked by NE and entity together, since entity indexes are looked up within the
    // NE that sent the reply.
    r.onlineType = c.env.host->ProvisionedType(c.ne.neId, r.entityIndex);
    // Column 10 = 3: no board answers in the slot, so its identity stays empty.
    const Binding& state = c.list[c.groupStart[0] + 5];
    // Offset 5 is column 10 in kBoardQCols: 3, 4, 6, 7 and 8 take offsets 0 to 4.
    if (BindingInteger(state) == 3) {
        // The whole arrays are cleared, not just their first character, so no remains of the reply
        // are left in the record. `sizeof` gives the full length because these are array members,
        // not pointers. The types from the host and the mode flags are kept.
        std::memset(r.softwareVersion, 0, sizeof r.softwareVersion);
        std::memset(r.hardwareVersion, 0, sizeof r.hardwareVersion);
        std::memset(r.serialNumber, 0, sizeof r.serialNumber);
        r.upTime = 0;
        r.statusFlag = 0;
    }
    // A text beginning with 0xFF counts as empty: bytes FF FF FF become 00 FF FF, which reads as
    // an empty string. The cast is needed because plain char may be signed; 0xFF would then be -1
    // and the comparison would fail. After the clearing above the first byte is 0 and nothing
    // changes.
    for (char* text : {r.hardwareVersion, r.serialNumber})
        if (static_cast<uint8_t>(text[0]) == 0xFF)
            text[0] = 0;
    StoreRecord(c, r);
    return 0;
}
// Column 1, the planned type, is in the echo but not in the query, where FillBoard gets it from
// the host. The echo form therefore needs no fill function.
constexpr Cols<5> kBoardECols{{1, 11, 13, 15, 18}};
constexpr std::array<GroupSpec, 1> kBoardEG{{{&kBoard, kBoardECols.span()}}};
constexpr std::array<FieldSpec, 6> kBoardEF{{
    IndexNum(OVRAM_AT(Board, entityIndex), 0, 0), Fi(OVRAM_AT(Board, plannedType), 0, 1),
    Fk(F::Truth, OVRAM_AT(Board, vlanTagPassThrough), 0, 11), Fk(F::Truth, OVRAM_AT(Board, aal5Encapsulation), 0, 13),
    Fk(F::Truth, OVRAM_AT(Board, serviceTypeControl), 0, 15), Fi(OVRAM_AT(Board, taggedMode), 0, 18)}};

// ---------------------------------------------------------------- alarm definitions
constexpr Cols<5> kC3to7{{3, 4, 5, 6, 7}};
constexpr Cols<3> kC567{{5, 6, 7}};
constexpr std::array<GroupSpec, 1> kAlarmDefQG{{{&kAlarmDef, kC3to7.span()}}};
using AlarmDef = AlarmDefinitionRecord;
// An alarm definition has a two-part index, the entity model and then the alarm number. Together
// with the five columns 3 to 7 this makes seven fields.
constexpr std::array<FieldSpec, 7> kAlarmDefQF{{
    IndexNum(OVRAM_AT(AlarmDef, entityModel), 0, 0), IndexNum(OVRAM_AT(AlarmDef, alarmNumber), 0, 1),
    Text(OVRAM_AT(AlarmDef, name), 0, 3), Text(OVRAM_AT(AlarmDef, description), 0, 4),
    Fi(OVRAM_AT(AlarmDef, severity), 0, 5), Fk(F::IsTwo, OVRAM_AT(AlarmDef, reporting), 0, 6),
    Fk(F::Uns, OVRAM_AT(AlarmDef, suppressedBy), 0, 7)}};
constexpr std::array<GroupSpec, 1> kAlarmDefEG{{{&kAlarmDef, kC567.span()}}};
// The echo covers the editable columns 5 to 7, so name and description are not set from it. Both
// index parts are kept because they identify the definition.
constexpr std::array<FieldSpec, 5> kAlarmDefEF{{
    IndexNum(OVRAM_AT(AlarmDef, entityModel), 0, 0), IndexNum(OVRAM_AT(AlarmDef, alarmNumber), 0, 1),
    Fi(OVRAM_AT(AlarmDef, severity), 0, 5), Fk(F::IsTwo, OVRAM_AT(AlarmDef, reporting), 0, 6),
    Fk(F::Uns, OVRAM_AT(AlarmDef, suppressedBy), 0, 7)}};
// Attached to both the query and the echo. It relies on `entityModel`, which both field lists take
// from the index, and adds the vendor type that the NE does not send.
int FillAlarmDef(FormContext& c)
{
    auto r = RecordOf<AlarmDef>(c);
    r.neVendorType = c.env.host->ModelVendorType(r.entityModel);
    StoreRecord(c, r);
    return 0;
}

// ---------------------------------------------------------------- alarm log
constexpr Cols<6> kLogRangeCols{{2, 3, 4, 5, 6, 7}};
// The request for the latest entries swaps columns 2 and 3. Apart from that it is the range form,
// with the same field list and fill function.
constexpr Cols<6> kLogLatestCols{{3, 2, 4, 5, 6, 7}};
constexpr std::array<GroupSpec, 1> kLogRangeG{{{&kAlarmLog, kLogRangeCols.span()}}};
constexpr std::array<GroupSpec, 1> kLogLatestG{{{&kAlarmLog, kLogLatestCols.span()}}};
using Log = NeAlarmLogRecord;
constexpr std::array<FieldSpec, 7> kLogF{{
    IndexNum(OVRAM_AT(Log, sequence), 0, 0), Fk(F::Uns, OVRAM_AT(Log, entityIndex), 0, 2),
    Fi(OVRAM_AT(Log, plannedType), 0, 3), Fi(OVRAM_AT(Log, detectedType), 0, 4),
    Fk(F::AlarmBit, OVRAM_AT(Log, alarmBits), 0, 5), Fk(F::Uns, OVRAM_AT(Log, time), 0, 6),
    Fk(F::IsTwo, OVRAM_AT(Log, cleared), 0, 7)}};
// Adds the category, which the log reply does not contain. It has to run after kLogF, because the
// entity index and alarm bits it starts from are fields of the record; FillAlarm derives its
// category from the same two values.
int FillLogCategory(FormContext& c)
{
    auto r = RecordOf<Log>(c);
    r.category = AlarmCategory(*c.env.host, r.entityIndex, r.alarmBits);
    StoreRecord(c, r);
    return 0;
}

// ---------------------------------------------------------------- alarm inputs and outputs
constexpr Cols<4> kC2to5{{2, 3, 4, 5}};
// The query of an alarm input has the current state in column 5; the echo ends at column 4,
// because a modification does not report it. The outputs below are built the same way.
constexpr std::array<GroupSpec, 1> kInputQG{{{&kAlarmInput, kC2to5.span()}}};
constexpr std::array<GroupSpec, 1> kInputEG{{{&kAlarmInput, kC234.span()}}};
using Input = DigitalInputRecord;
constexpr std::array<FieldSpec, 5> kInputF{{IndexNum(OVRAM_AT(Input, inputNumber), 0, 0), Text(OVRAM_AT(Input, name),
    0, 2),
                                            Fi(OVRAM_AT(Input, state), 0, 3), Fi(OVRAM_AT(Input, adminState), 0, 4),
                                            Fi(OVRAM_AT(Input, currentState), 0, 5)}};
constexpr std::array<GroupSpec, 1> kOutputQG{{{&kAlarmOutput, kC2to5.span()}}};
constexpr std::array<GroupSpec, 1> kOutputEG{{{&kAlarmOutput, kC234.span()}}};
using Output = NeAlarmOutputRecord;
// Column 3 has a different meaning from the inputs: a severity mask here, a state there. The
// column lists can be shared, the field lists cannot.
constexpr std::array<FieldSpec, 5> kOutputF{{
    IndexNum(OVRAM_AT(Output, outputNumber), 0, 0), Text(OVRAM_AT(Output, name), 0, 2),
    Fk(F::Uns, OVRAM_AT(Output, severityMask), 0, 3), Fi(OVRAM_AT(Output, adminState), 0, 4),
    Fi(OVRAM_AT(Output, currentState), 0, 5)}};

// ---------------------------------------------------------------- hardware monitoring
constexpr std::array<GroupSpec, 1> kHwG{{{&kHwMonitor, kC3to7.span()}}};
using Hw = HardwareMonitorRecord;
// Three index numbers name a monitored value, and columns 3 to 7 describe it, which gives eight
// fields. The column list is the one of the alarm definition query.
constexpr std::array<FieldSpec, 8> kHwF{{
    IndexNum(OVRAM_AT(Hw, index0), 0, 0), IndexNum(OVRAM_AT(Hw, index1), 0, 1), IndexNum(OVRAM_AT(Hw, index2), 0, 2),
    Text(OVRAM_AT(Hw, name), 0, 3), Fi(OVRAM_AT(Hw, currentValue), 0, 4), Fi(OVRAM_AT(Hw, referenceValue), 0, 5),
    Fi(OVRAM_AT(Hw, lowThreshold), 0, 6), Fi(OVRAM_AT(Hw, highThreshold), 0, 7)}};
// Column 2 twice marks the threshold query; the echo has it once. High stays column 1 and low
// column 2 in both.
constexpr Cols<3> kObj122{{1, 2, 2}};
constexpr std::array<GroupSpec, 1> kHwThrQG{{{&kHwThreshold, kObj122.span()}}};
constexpr std::array<GroupSpec, 1> kHwThrEG{{{&kHwThreshold, kObj12.span()}}};
constexpr std::array<FieldSpec, 2> kHwThrF{{Fi(OVRAM_AT(TemperatureThresholdRecord, high), 0, 1),
                                            Fi(OVRAM_AT(TemperatureThresholdRecord, low), 0, 2)}};

// ---------------------------------------------------------------- cascading
constexpr Cols<4> kObj2356{{2, 3, 5, 6}};
// Role before administrative state, the reverse of the query. The remaining columns 5 and 6 keep
// their places.
constexpr Cols<4> kObj3256{{3, 2, 5, 6}};
constexpr std::array<GroupSpec, 1> kCascadeQG{{{&kCascade, kObj2356.span()}}};
constexpr std::array<GroupSpec, 1> kCascadeEG{{{&kCascade, kObj3256.span()}}};
using Cascade = CascadedManagementRecord;
constexpr std::array<FieldSpec, 4> kCascadeF{{Fi(OVRAM_AT(Cascade, adminState), 0, 2), Fi(OVRAM_AT(Cascade, role), 0,
    3),
                                              Fk(F::Ip, OVRAM_AT(Cascade, rootAddress), 0, 5),
                                              Fk(F::Ip, OVRAM_AT(Cascade, subnetMask), 0, 6)}};
// The walk asks for seven columns and lists the last one twice, so one row takes eight bindings.
constexpr Cols<8> kRemoteWalkCols{{2, 3, 4, 5, 6, 7, 8, 8}};
// Column 3, the note, comes last in both the modify and the add echo. The two start with 2, 4 and
// 4, 2, and neither contains column 7, the link state.
constexpr Cols<6> kRemoteModCols{{2, 4, 5, 6, 8, 3}};
constexpr Cols<6> kRemoteAddCols{{4, 2, 5, 6, 8, 3}};
constexpr Cols<1> kC8{{8}};
constexpr std::array<GroupSpec, 1> kRemoteWalkG{{{&kRemoteNe, kRemoteWalkCols.span()}}};
constexpr std::array<GroupSpec, 1> kRemoteModG{{{&kRemoteNe, kRemoteModCols.span()}}};
constexpr std::array<GroupSpec, 1> kRemoteAddG{{{&kRemoteNe, kRemoteAddCols.span()}}};
constexpr std::array<GroupSpec, 1> kRemoteDelG{{{&kRemoteNe, kC8.span()}}};
using Remote = RemoteNeRecord;
// Index plus columns 2 to 8. This is the list with the link state, column 7, which exists in the
// walk form alone.
constexpr std::array<FieldSpec, 8> kRemoteWalkF{{
    IndexNum(OVRAM_AT(Remote, id), 0, 0), Fk(F::Ip, OVRAM_AT(Remote, address), 0, 2), Text(OVRAM_AT(Remote, note), 0,
        3),
    Text(OVRAM_AT(Remote, community), 0, 4), Text(OVRAM_AT(Remote, userName), 0, 5),
    Text(OVRAM_AT(Remote, password), 0, 6), Fi(OVRAM_AT(Remote, linkState), 0, 7), Fi(OVRAM_AT(Remote, adminState), 0,
        8)}};
// Serves the modify and the add echo. It is the walk list without the link state, seven entries
// for the index and six columns.
constexpr std::array<FieldSpec, 7> kRemoteEchoF{{
    IndexNum(OVRAM_AT(Remote, id), 0, 0), Fk(F::Ip, OVRAM_AT(Remote, address), 0, 2), Text(OVRAM_AT(Remote, note), 0,
        3),
    Text(OVRAM_AT(Remote, community), 0, 4), Text(OVRAM_AT(Remote, userName), 0, 5),
    Text(OVRAM_AT(Remote, password), 0, 6), Fi(OVRAM_AT(Remote, adminState), 0, 8)}};
constexpr std::array<FieldSpec, 2> kRemoteDelF{{IndexNum(OVRAM_AT(Remote, id), 0, 0), Fi(OVRAM_AT(Remote, adminState),
    0, 8)}};

// For forms that have nothing to copy: plain commands, and replies whose record is built entirely
// by the fill function, as with FillAlarm and FillIdentity.
constexpr std::span<const FieldSpec> kNoFields{};

// Sizes used by several rows below, tied to the record types so that a changed record changes its
// rows as well.
constexpr uint16_t kAlarmSize = kRecordSize<EntityAlarmRecord>;
constexpr uint16_t kEchoSize = kRecordSize<CommandEchoRecord>;
constexpr uint16_t kSettingSize = kRecordSize<NeSettingRecord>;

// A row gives table, action, record size, a flag, the groups, the fields and optionally a fill
// function. Several rows share table and action and are told apart by their groups: kTableNeClock
// has two queries and kTableAlarmNotification four notifications. When adding a row, the size, the
// field list and the record type used in the fill function must all refer to the same record.
constexpr FormSpec kForms[] = {
    {kTableCurrentAlarms,       kEmsQuery, kAlarmSize,   false, S(kAlarmGetG),     kNoFields,          FillAlarm},
    {kTableCurrentAlarms,       kEmsGetNext, kAlarmSize,   true,  S(kAlarmPollG),    kNoFields,          FillAlarm},
    {kTableAlarmNotification,   kEmsNotify, kAlarmSize,   false, S(kTrapA),         kNoFields,          FillAlarm},
    {kTableAlarmNotification,   kEmsNotify, kAlarmSize,   false, S(kTrapB),         kNoFields,          FillAlarm},
    {kTableAlarmNotification,   kEmsNotify, kAlarmSize,   false, S(kTrapC),         kNoFields,          FillAlarm},
    {kTableAlarmNotification,   kEmsNotify, kAlarmSize,   false, S(kTrapD),         kNoFields,          FillAlarm},
    {kTablePing,                kEmsModify, kEchoSize,    false, S(kKeepAliveG),    kNoFields},
    {kTableNes,                 kEmsQuery, kRecordSize<NeWireRecord>, false, S(kIdentityG), kNoFields,
           FillIdentity},
    {kTableMib2System,          kEmsQuery, kRecordSize<Mib2>,  false, S(kMib2QueryG),    S(kMib2QueryF)},
    {kTableMib2System,          kEmsModify, kRecordSize<Mib2>,  false, S(kMib2EchoG),     S(kMib2EchoF)},
    {kTableBoardReset,          kEmsModify, kSettingSize, false, S(kBoardCmdG),     S(kBoardCmdF)},
    {kTablePortReset,           kEmsModify, kRecordSize<EntityIndexRecord>, false, S(kPortResetG), S(kPortResetF)},
    {kTableWriteFlash,          kEmsModify, kEchoSize,    false, S(kWriteFlashG),   kNoFields},
    {kTableReboot,              kEmsModify, kEchoSize,    false, S(kRebootG),       kNoFields},
    {kTableAtmOamLoopback,      kEmsModify, kRecordSize<AtmOamLoopbackRecord>, false, S(kOamG), S(kOamF),   FillOam},
    {kTableNeClock,             kEmsQuery, kRecordSize<NeTimeRecord>, false, S(kClockQueryG), S(kClockQueryF)},
    {kTableNeClock,             kEmsQuery, kRecordSize<NeTimeRecord>, false, S(kClockEchoG),  S(kClockEchoF)},
    {kTableTrapManagers,        kEmsQuery, kRecordSize<Manager>, true, S(kManagerQG),    S(kManagerQF)},
    {kTableTrapManagerSet,      kEmsModify, kRecordSize<Manager>, false, S(kManagerSetG), S(kManagerSetF)},
    {kTableTrapManagerDelete,   kEmsModify, kRecordSize<Manager>, false, S(kManagerDelG), S(kManagerDelF)},
    {kTableCommunities,         kEmsQuery, kRecordSize<Community>, true,  S(kCommunityQG),   S(kCommunityF),
     fam::EchoOfModify},
    {kTableCommunities,         kEmsModify, kRecordSize<Community>, false, S(kCommunityEchoG), S(kCommunityF)},
    {kTableCommunityAdd,        kEmsModify, kRecordSize<Community>, false, S(kCommunityAddG), S(kCommunityF)},
    {kTableCommunityDelete,     kEmsModify, kRecordSize<Community>, false, S(kCommunityDelG), S(kCommunityDelF)},
    {kTableSecuredHostSwitch,   kEmsQuery, kSettingSize, false, S(kSecSwitchQG),   S(kTruthObj1)},
    {kTableSecuredHostSwitch,   kEmsModify, kSettingSize, false, S(kSecSwitchEG),   S(kTruthObj1)},
    {kTableSecuredHosts,        kEmsQuery, kRecordSize<SecuredHostRecord>, true,  S(kSecHostQG), S(kSecHostF)},
    {kTableSecuredHosts,        kEmsModify, kRecordSize<SecuredHostRecord>, false, S(kSecHostEG), S(kSecHostF)},
    {kTableDnsServers,          kEmsQuery, kRecordSize<DnsServerRecord>, false, S(kDnsQG), S(kDnsF)},
    {kTableDnsServers,          kEmsQuery, kRecordSize<DnsServerRecord>, false, S(kDnsEG), S(kDnsF)},
    {kTableTimeServers,         kEmsQuery, kRecordSize<TimeServer>, false, S(kTimeSrvQG), S(kTimeSrvF)},
    {kTableTimeServers,         kEmsModify, kRecordSize<TimeServer>, false, S(kTimeSrvEG), S(kTimeSrvF)},
    {kTableTimeProtocol,        kEmsModify, kSettingSize, false, S(kTimeProtoG),    S(kIntObj1)},
    {kTablePacketFilter,        kEmsQuery, kSettingSize, false, S(kFilterQG),      S(kFilterF)},
    {kTablePacketFilter,        kEmsModify, kSettingSize, false, S(kFilterEG),      S(kFilterF)},
    {kTableFirmwareBurn,        kEmsQuery, kRecordSize<ShdslFirmwareStateRecord>, true, S(kBurnQG), S(kBurnQF)},
    {kTableFirmwareBurn,        kEmsModify, kRecordSize<ShdslBurnRecord>, false, S(kBurnEG), S(kBurnEF)},
    {kTableBootDevice,          kEmsQuery, kRecordSize<BootDeviceRecord>, false, S(kBootBothG), S(kBootBothF)},
    {kTableBootDevice,          kEmsQuery, kRecordSize<BootDeviceRecord>, false, S(kBootOneG),  S(kBootOneF)},
    {kTableFileSystemFormat,    kEmsQuery, kSettingSize, false, S(kFsOnceG),       S(kIntObj1)},
    {kTableFileSystemFormat,    kEmsQuery, kSettingSize, false, S(kFsTwiceG),      S(kIntObj1)},
    {kTableNeFiles,             kEmsQuery, kRecordSize<NeFileRecord>, true,  S(kNeFileQG), S(kNeFileQF)},
    {kTableNeFiles,             kEmsModify, kRecordSize<NeFileRecord>, false, S(kNeFileEG), S(kNeFileEF)},
    {kTableNeAccounts,          kEmsQuery, kRecordSize<Account>, true,  S(kAccountQG),   S(kAccountF)},
    {kTableNeAccounts,          kEmsModify, kRecordSize<Account>, false, S(kAccountEG),   S(kAccountF)},
    {kTableNeAccountAdd,        kEmsModify, kRecordSize<Account>, false, S(kAccountAddG), S(kAccountF)},
    {kTableNeAccountDelete,     kEmsModify, kRecordSize<Account>, false, S(kAccountDelG), S(kAccountDelF)},
    {kTableRedundancy,          kEmsQuery, kRecordSize<RedundancyRecord>, false, S(kRedQG), S(kRedF)},
    {kTableRedundancy,          kEmsModify, kRecordSize<RedundancyRecord>, false, S(kRedEG), S(kRedF)},
    {kTableRedundancySwitchOver, kEmsModify, kEchoSize,   false, S(kSwitchOverG),   kNoFields},
    {kTableMacAging,            kEmsQuery, kRecordSize<MacAgingRecord>, false, S(kMacAgingQG), S(kMacAgingQF)},
    {kTableMacAging,            kEmsModify, kRecordSize<MacAgingRecord>, false, S(kMacAgingEG), S(kMacAgingEF)},
    {kTableBoards,              kEmsQuery, kRecordSize<Board>, true,  S(kBoardQG),       S(kBoardQF),        FillBoard},
    {kTableBoards,              kEmsModify, kRecordSize<Board>, false, S(kBoardEG),       S(kBoardEF)},
    {kTableTelnetTimeout,       kEmsQuery, kSettingSize, false, S(kTelnetOnceG),   S(kTelnetF)},
    {kTableTelnetTimeout,       kEmsQuery, kSettingSize, false, S(kTelnetTwiceG),  S(kTelnetF)},
    {kTableAlarmDefinitions,    kEmsQuery, kRecordSize<AlarmDef>, true,  S(kAlarmDefQG), S(kAlarmDefQF),
         FillAlarmDef},
    {kTableAlarmDefinitions,    kEmsModify, kRecordSize<AlarmDef>, false, S(kAlarmDefEG), S(kAlarmDefEF),
         FillAlarmDef},
    {kTableAlarmSync,           kEmsModify, kAlarmSize,   true,  S(kAlarmSyncG),    kNoFields,          FillAlarm},
    {kTableAlarmLog,            kEmsQuery, kRecordSize<Log>,   true,  S(kLogRangeG),     S(kLogF),
               FillLogCategory},
    {kTableAlarmLogLatest,      kEmsQuery, kRecordSize<Log>,   true,  S(kLogLatestG),    S(kLogF),
               FillLogCategory},
    {kTableAlarmInputs,         kEmsQuery, kRecordSize<Input>, true,  S(kInputQG),       S(kInputF)},
    {kTableAlarmInputs,         kEmsModify, kRecordSize<Input>, true,  S(kInputEG),       S(kInputF)},
    {kTableAlarmOutputs,        kEmsQuery, kRecordSize<Output>, true, S(kOutputQG),      S(kOutputF)},
    {kTableAlarmOutputs,        kEmsModify, kRecordSize<Output>, true, S(kOutputEG),      S(kOutputF)},
    {kTableHardwareMonitor,     kEmsQuery, kRecordSize<Hw>,    true,  S(kHwG),           S(kHwF)},
    {kTableHardwareThresholds,  kEmsQuery, kRecordSize<TemperatureThresholdRecord>, false, S(kHwThrQG), S(kHwThrF)},
    {kTableHardwareThresholds,  kEmsModify, kRecordSize<TemperatureThresholdRecord>, false, S(kHwThrEG), S(kHwThrF)},
    {kTableCascade,             kEmsQuery, kRecordSize<Cascade>, false, S(kCascadeQG),   S(kCascadeF)},
    {kTableCascade,             kEmsModify, kRecordSize<Cascade>, false, S(kCascadeEG),   S(kCascadeF)},
    {kTableRemoteNes,           kEmsQuery, kRecordSize<Remote>, true,  S(kRemoteWalkG),  S(kRemoteWalkF)},
    {kTableRemoteNes,           kEmsQuery, kRecordSize<Remote>, false, S(kRemoteModG),   S(kRemoteEchoF)},
    {kTableRemoteNeAdd,         kEmsQuery, kRecordSize<Remote>, false, S(kRemoteAddG),   S(kRemoteEchoF)},
    {kTableRemoteNeDelete,      kEmsModify, kRecordSize<Remote>, false, S(kRemoteDelG),   S(kRemoteDelF)},
};

// Stops the build when a field list is paired with a record too small for it. The check reads the
// field lists of kForms; what the fill functions write is not described there and has to be
// matched to the record size by hand.
static_assert(FieldsFitRecords(kForms), "a field lies outside its record");

} // namespace

// Gives the full list of forms as a view into a vector that is built on the first call and kept
// until the program ends. It is not changed after that, so the span stays valid and later calls
// return the same elements. The language makes concurrent first calls wait for the one that builds
// it.
std::span<const FormSpec> ReplyForms()
{
    // The xDSL, bridging and trunk families follow the forms above.
    static const std::vector<FormSpec> all = [] {
        // The copies are cheap: a form refers to its group and field arrays, which have static
        // storage, and does not hold them itself.
        std::vector<FormSpec> v(std::begin(kForms), std::end(kForms));
        const auto& more = fam::FamilyReplyForms();
        // Appending at the end keeps the rows of kForms at their positions and ahead of the family
        // forms, so the order of testing given by the table is preserved.
        v.insert(v.end(), more.begin(), more.end());
        return v;
    }();
    return all;
}

} // namespace ovram::snmp::drv
