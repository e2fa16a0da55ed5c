// The client records as the direct-control driver writes and reads them: a
// record set on the NE comes back unchanged from the NE's echo of the set, and
// an answer's columns land in the record members their tables name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/wire/layouts/PmRecords.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "snmp/SnmpReplyForms.h"
#include "snmp/SnmpRequestBuild.h"
#include "tests/snmp/SnmpFamilyHost.h"

namespace ovram::snmp::drv {
namespace {

using test::Int;
using test::Octets;
using test::OwnedMsg;
using test::Str;

// Entity indexes, the form in which the records name a port. The NE's bindings use another number
// for the same port, which Number() gets from the host, so a test that builds an answer has to
// convert before it writes the port into an OID or a value.
constexpr uint32_t kPort101 = 10101, kShdsl201 = 10201, kUplink1 = 10501, kUplink2 = 10502;

// Copies the object's whole storage, padding included, so a comparison of two images also covers
// bytes that belong to no member. The records below start from {} for that reason, and R has to be
// trivially copyable for the memcpy to be valid.
template <typename R>
std::vector<uint8_t> Image(const R& r)
{
    std::vector<uint8_t> v(sizeof r);
    std::memcpy(v.data(), &r, sizeof r);
    return v;
}

// N is deduced from the array, so the copy stops at N - 1 characters and longer text is cut.
// strncpy fills the rest of those N - 1 bytes with zeros but leaves the last byte alone: the
// terminator there comes from the record having been zeroed first.
template <size_t N>
void Put(char (&field)[N], const char* text)
{
    std::strncpy(field, text, N - 1);
}

// Where two record images first differ, for a message that names the byte.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // The sizes are compared first because the loop indexes b by a's length. The callers pass the
    // actual image as a and the expected one as b, so "byte 12: 3 instead of 4" means that the
    // driver produced 3.
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k])
            return "byte " + std::to_string(k) + ": " + std::to_string(a[k]) + " instead of " + std::to_string(b[k]);
    // An empty text means equal images; the tests compare the result with "" so that a failure
    // prints the position and both values.
    return {};
}

// Holds the host that both directions share and offers two ways through the driver. SetAndEcho()
// builds a request from a record and translates the very bindings it produced, so a column must be
// written and read alike; Answer() translates bindings written by hand, which checks the reading
// side against fixed OIDs. Each test gets its own fixture object, and so its own host.
class SnmpRecordRoundTrip : public ::testing::Test {
protected:
    // The set of `table` made from `record`, handed back as the NE's echo of
    // it; the echo's reply, and its record's image.
    struct Echo {
        // Both results start at -1 so that a step that did not run differs from 0, the success
        // value. If the build succeeds but gives another PDU than a set, built is 0 and translated
        // stays -1, and the test stops at the second assertion.
        int built = -1;
        int translated = -1;
        uint8_t type = 0;
        uint16_t table = 0;
        std::vector<uint8_t> record;
    };
    // The list that BuildSnmpRequest() fills goes to TranslateSnmpReply() unchanged: an agent
    // answers a successful set with the same bindings, so no NE is needed. The request message is
    // passed to both calls, while the reply goes into a fresh message.
    Echo SetAndEcho(uint16_t table, const std::vector<uint8_t>& record)
    {
        Echo e;
        // The first argument is 2 for a set; the alarm log query further down passes 1 and gets a
        // GetNext PDU from the same build function.
        OwnedMsg request = OwnedMsg::Request(2, table, record);
        OwnedMsg walk = OwnedMsg::Reply();
        BindingList list;
        uint8_t pdu = 0;
        uint32_t tolerated = 0;
        const BuildEnv env{&host, host.address, host.port};
        e.built = BuildSnmpRequest(env, &request.msg, &walk.msg, &list, &pdu, &tolerated);
        // Only a set has an echo to translate. Any other PDU returns here with the record still
        // empty.
        if (e.built != 0 || pdu != kPduSet)
            return e;
        OwnedMsg reply = OwnedMsg::Reply();
        // The last member is the time the translation works from. The echoed sets pass 0, while
        // Answer() passes kNow, from which the time of a history interval is worked out.
        const TranslateEnv tenv{&host, host.address, host.port, reply.area.size(), 0};
        e.translated = TranslateSnmpReply(tenv, list, &request.msg, &reply.msg, 0, 0);
        e.type = reply.msg.type;
        e.table = reply.msg.tableCode;
        // The bytes are copied out because reply is destroyed on return. With no record or more
        // than one, e.record stays empty and the comparison in the test reports differing sizes.
        if (e.translated == 0 && reply.msg.recordCount == 1)
            e.record.assign(reply.Record(0), reply.Record(0) + reply.msg.recordSize);
        return e;
    }
    // The record an answer of these bindings translates into.
    std::vector<uint8_t> Answer(const BindingList& list, uint16_t* table)
    {
        // The request names table 0 and carries a single zero byte, so it gives no hint of the
        // table: the code handed back through `table` has to follow from the OIDs of the bindings.
        OwnedMsg request = OwnedMsg::Request(1, 0, {0});
        OwnedMsg reply = OwnedMsg::Reply();
        const TranslateEnv tenv{&host, host.address, host.port, reply.area.size(), kNow};
        // More than one record is accepted here, unlike in SetAndEcho(), but just the first is
        // returned. On failure the result is empty and *table keeps the caller's value.
        if (TranslateSnmpReply(tenv, list, &request.msg, &reply.msg, 0, 0) != 0 || reply.msg.recordCount < 1)
            return {};
        *table = reply.msg.tableCode;
        // Two pointers in braces select the vector's range constructor, since a pointer does not
        // convert to uint8_t. The result is recordSize bytes long.
        return {reply.Record(0), reply.Record(0) + reply.msg.recordSize};
    }
    // Number() turns an entity index into the port number used in the bindings, for the given kind
    // of port. N() writes a number as one more OID arc with its leading dot, so that it can be
    // appended directly to a column.
    uint32_t Number(uint32_t entity, uint32_t kind) { return host.EntityIndexToPortNumber(entity, 2, kind); }
    static std::string N(uint32_t v) { return "." + std::to_string(v); }

    // 1800000000 is 2000000 * 900, exactly on a quarter-hour boundary, which keeps the expected
    // history time below easy to work out by hand.
    static constexpr int64_t kNow = 1800000000;  // a multiple of 900
    test::FamilyHost host;
};

// Every record a table sets comes back from the NE's echo byte for byte:
// the set's values and index are read from the members the echo fills. The
// expected record holds what the echo fills in itself (row states, the wire
// interface).
TEST_F(SnmpRecordRoundTrip, ASetRecordComesBackFromTheEcho)
{
    // One set and what its echo must give. The members are filled by position in the push_back
    // calls, so a new member belongs at the end, with a default, or the existing cases shift.
    struct Case {
        const char* what;
        uint16_t table;
        std::vector<uint8_t> record;
        std::vector<uint8_t> expected;  // empty: the record itself
        // The message type expected in the reply. Most tables answer with 2; the cases that expect
        // 1 say so as their fifth initialiser.
        uint8_t replyType = 2;
    };
    std::vector<Case> cases;

    // Members that lie close together get different values, so that two columns swapped on one
    // side of the round trip show up. The margins mix signs (-3, 4, 5, -6) to check that negative
    // numbers survive the encoding.
    ShdslLineProfileRecord shdslLine{};
    Put(shdslLine.name, "shd1");
    // This and the state below are filled in by the echo itself. They are set here to the values
    // it gives, because the expected image is the record that was sent.
    shdslLine.wireInterface = 1;
    shdslLine.minLineRate = 192000;
    shdslLine.maxLineRate = 2304000;
    shdslLine.downCurrTargetMargin = -3;
    shdslLine.downWorstTargetMargin = 4;
    shdslLine.upCurrTargetMargin = 5;
    shdslLine.upWorstTargetMargin = -6;
    shdslLine.usedTargetMargins = 0xA0;
    shdslLine.transmissionMode = 192;
    shdslLine.psdMask = 2;
    shdslLine.lineProbe = 2;
    shdslLine.state = 1;
    cases.push_back({"SHDSL line profile", kTableShdslLineProfiles, Image(shdslLine), {}});
    // The same image under a second table code: changing and adding a profile are separate tables
    // that share one record layout.
    cases.push_back({"SHDSL line profile, add", kTableShdslLineProfileCreate, Image(shdslLine), {}});

    ShdslPmThresholdProfileRecord shdslPm{};
    Put(shdslPm.name, "spm1");
    shdslPm.loopAttenuation = -20;
    shdslPm.snrMargin = 7;
    shdslPm.es = 10;
    shdslPm.ses = 20;
    shdslPm.uas = 30;
    shdslPm.losws = 40;
    // 44100 is above 32767, so this counter would come back changed if it passed through a signed
    // 16-bit value.
    shdslPm.crcAnomalies = 44100;
    shdslPm.state = 1;
    cases.push_back({"SHDSL PM-threshold profile", kTableShdslPmThresholdProfiles, Image(shdslPm), {}});

    TrafficPolicingProfileRecord policing{};
    Put(policing.name, "pol1");
    policing.upstreamCir = 2;
    policing.action = 3;
    policing.state = 1;
    cases.push_back({"traffic policing profile", kTablePolicingProfiles, Image(policing), {}});

    IpTrafficProfileRecord traffic{};
    Put(traffic.name, "ipt1");
    traffic.upstreamRate = 5;
    traffic.downstreamRate = 2048;
    traffic.queuePriority = 2;
    traffic.state = 1;
    traffic.downstreamBroadcast = 2;
    cases.push_back({"IP traffic profile", kTableIpTrafficProfiles, Image(traffic), {}});

    // The co and rt members, and the down and up members, form pairs that differ slightly: 310 and
    // 311, 60 and 61, 32000 and 32001. A column read into the wrong half of a pair therefore
    // changes the image, even though the values look alike.
    AdslLineProfileRecord line{};
    Put(line.name, "gold");
    line.lineType = 2;
    line.rateMode = 3;
    line.coMinSnrMargin = 10;
    line.coMaxSnrMargin = 310;
    line.coTargetSnrMargin = 60;
    line.coUpshiftSnrMargin = 90;
    line.coDownshiftSnrMargin = 30;
    line.coMinUpshiftTime = 60;
    line.coMinDownshiftTime = 61;
    line.rtMinSnrMargin = 11;
    line.rtMaxSnrMargin = 311;
    line.rtTargetSnrMargin = 61;
    line.rtUpshiftSnrMargin = 91;
    line.rtDownshiftSnrMargin = 31;
    line.rtMinUpshiftTime = 62;
    line.rtMinDownshiftTime = 63;
    line.downFastMinRate = 32000;
    line.downInterleaveMinRate = 64000;
    line.downFastMaxRate = 8000000;
    line.downInterleaveMaxRate = 8100000;
    line.downMaxInterleaveDelay = 16;
    line.downMinInp = 2;
    line.upFastMinRate = 32001;
    line.upInterleaveMinRate = 64001;
    line.upFastMaxRate = 800000;
    line.upInterleaveMaxRate = 810000;
    line.upMaxInterleaveDelay = 8;
    line.upMinInp = 3;
    // Both vendor settings are negative and differ from each other, which checks the sign as well
    // as the direction.
    line.downVendorSetting = -400;
    line.upVendorSetting = -380;
    line.powerManagementMode = 1;
    line.l2MinRate = 256000;
    line.l2MaxRate = 1024000;
    line.l0MinTime = 180;
    line.l2LowRateMinTime = 30;
    line.l3StateRequest = 1;
    line.state = 1;
    cases.push_back({"ADSL line profile, the power-management settings too", kTableAdslLineProfiles, Image(line),
                     {}});

    ShdslPortRecord shdslPort{};
    // The record holds the entity index. The build has to turn it into the NE's port number for
    // the OID and the translation has to turn it back, so this case also checks that the two
    // conversions are inverse.
    shdslPort.portIndex = kShdsl201;
    Put(shdslPort.lineProfile, "shd1");
    Put(shdslPort.pmThresholdProfile, "spm1");
    shdslPort.adminState = 2;
    cases.push_back({"SHDSL line port", kTableShdslPorts, Image(shdslPort), {}});

    // One record type serves the five checks that follow, each under its own table code and with
    // its own members set. As the whole image is compared, an echo that wrote into a member of
    // another check would fail too.
    ConsistencyCheckRecord pvcCheck{};
    pvcCheck.portIndex = kPort101;
    pvcCheck.vpi = 8;
    pvcCheck.vci = 35;
    pvcCheck.vlanId = 100;
    pvcCheck.priority = 5;
    pvcCheck.macLimit = 4;
    pvcCheck.rfc2684Mode = 2;
    Put(pvcCheck.nextHop, "hop1");
    Put(pvcCheck.ipTrafficProfile, "ipt1");
    pvcCheck.serviceType = 4;
    const uint8_t base[4] = {10, 0, 0, 9};
    std::memcpy(pvcCheck.baseAddress, base, 4);
    pvcCheck.ipCount = 3;
    cases.push_back({"PVC check", kTablePvcCheck, Image(pvcCheck), {}});
    ConsistencyCheckRecord profileCheck{};
    Put(profileCheck.checkedIpTrafficProfile, "ipt2");
    cases.push_back({"IP traffic profile check", kTableIpTrafficProfileCheck, Image(profileCheck), {}});
    ConsistencyCheckRecord policingCheck{};
    Put(policingCheck.policingProfile, "pol2");
    cases.push_back({"policing profile check", kTablePolicingProfileCheck, Image(policingCheck), {}});
    ConsistencyCheckRecord boardCheck{};
    boardCheck.boardSlot = 3;
    cases.push_back({"board setting check", kTableBoardSettingCheck, Image(boardCheck), {}});
    ConsistencyCheckRecord macLimitCheck{};
    macLimitCheck.macLimitVlanId = 200;
    cases.push_back({"port MAC-limit check", kTablePortMacLimitCheck, Image(macLimitCheck), {}});

    IgmpProxyRecord proxy{};
    proxy.enabled = 1;
    proxy.robustness = 3;
    proxy.queryInterval = 125;
    proxy.immediateLeave = 1;
    cases.push_back({"IGMP proxy", kTableIgmpProxy, Image(proxy), {}});

    IgmpSettingRecord igmp{};
    igmp.value0 = 2;
    // 260 does not fit into one byte: cut to eight bits it would come back as 4.
    igmp.value8 = 260;
    igmp.value12 = 4;
    igmp.value16 = 100;
    igmp.flag20 = 1;
    igmp.snoopingImmediateLeave = 1;
    igmp.snoopingQueryRetries = 2;
    igmp.snoopingQueryInterval = 5000;
    igmp.queryVersion = 3;
    igmp.reportVersion = 100;
    cases.push_back({"combined IGMP settings, the snooping and versions too", kTableIgmpSettings, Image(igmp), {}});

    // Initialised by position, in the order in which the record declares its members. Reordering
    // the record changes what this case sets without a compile error, as long as the types still
    // convert.
    DhcpBroadcastControlRecord broadcast{1, 300, 3};
    cases.push_back({"DHCP broadcast control", kTableDhcpBroadcastControl, Image(broadcast), {}});

    PppoeSettingRecord pppoe{1};
    cases.push_back({"PPPoE setting", kTablePppoeSetting, Image(pppoe), {}, 1});

    VlanMacLimitRecord macLimit{};
    macLimit.vlanId = 100;
    macLimit.macLimit = 32;
    macLimit.adminState = 2;
    cases.push_back({"VLAN MAC limit", kTableVlanMacLimits, Image(macLimit), {}, 1});

    ProtocolVlanRecord protoVlan{};
    protoVlan.etherType = 0x0806;
    Put(protoVlan.name, "arp");
    protoVlan.vlanId = 2054;
    protoVlan.adminState = 1;
    cases.push_back({"protocol VLAN", kTableProtocolVlans, Image(protoVlan), {}});

    TrunkPortModeRecord mode{kUplink2, 1};
    cases.push_back({"trunk port mode", kTableTrunkPortMode, Image(mode), {}});

    // One bit in the first byte and one in byte 511, with zeros between them. 511 * 8 = 4088 bits
    // come before the last byte, so a bitmap that is cut short or shifted on the way loses or
    // moves a bit.
    VlanBitmapRecord vlans{};
    vlans.portIndex = kUplink2;
    vlans.bits[0] = 0x40;
    vlans.bits[511] = 0x01;
    cases.push_back({"trunk VLANs", kTableTrunkManualVlans, Image(vlans), {}});

    TrunkPortRecord trunk{};
    trunk.portIndex = kUplink1;
    trunk.state1 = 2;
    trunk.autoNegotiation = 1;
    cases.push_back({"trunk port settings, auto-negotiation too", kTableTrunkPorts, Image(trunk), {}});

    // The queues run backwards, 8 for priority 0 down to 1 for priority 7, so an identity mapping
    // or a reversed loop would be noticed. The DSCP values are 8q + 1, from 1 to 57, within the
    // six-bit range of 0 to 63.
    CosMappingRecord cos{};
    for (uint8_t q = 0; q < 8; ++q) {
        cos.queueOfPriority[q] = static_cast<uint8_t>(8 - q);
        cos.dscpOfPriority[q] = 8u * q + 1;
    }
    cos.dscpEnabled = 1;
    cases.push_back({"CoS mapping, the DSCP re-mapping too", kTableCosMapping, Image(cos), {}});

    RstpPortRecord stpPort{};
    stpPort.portIndex = kUplink1;
    stpPort.priority = 64;
    stpPort.rstpEnabled = 1;
    stpPort.pathCost = 19;
    stpPort.protocolMigration = 1;
    stpPort.edgePort = 1;
    stpPort.pointToPoint = 2;
    cases.push_back({"RSTP port", kTableRstpPorts, Image(stpPort), {}});

    CascadedManagementRecord cascade{1, 2, {10, 0, 0, 1}, {255, 255, 255, 0}};
    cases.push_back({"cascaded management", kTableCascade, Image(cascade), {}});

    RemoteNeRecord remote{};
    remote.id = 7;
    const uint8_t remoteAddress[4] = {10, 1, 1, 7};
    std::memcpy(remote.address, remoteAddress, 4);
    Put(remote.note, "rack 3");
    Put(remote.community, "public");
    Put(remote.userName, "admin");
    Put(remote.password, "secret");
    remote.adminState = 1;
    cases.push_back({"remote NE", kTableRemoteNes, Image(remote), {}, 1});

    DnsServerRecord dns{{10, 0, 0, 53}, {10, 0, 0, 54}, {0, 0, 0, 0}};
    cases.push_back({"DNS servers", kTableDnsServers, Image(dns), {}, 1});

    // The middle name is left unset on purpose of the check: the third name has to return in slot
    // 2 and must not move up into the gap.
    TimeServerRecord time{};
    time.protocol = 1;
    time.updatePeriod = 60;
    Put(time.serverName[0], "ntp1.example");
    Put(time.serverName[2], "ntp3.example");
    cases.push_back({"time servers", kTableTimeServers, Image(time), {}});

    RedundancyRecord redundancy{1, 300};
    cases.push_back({"redundancy", kTableRedundancy, Image(redundancy), {}});

    SecuredHostRecord secured{};
    secured.index = 3;
    const uint8_t from[4] = {10, 0, 0, 1}, to[4] = {10, 0, 0, 99};
    std::memcpy(secured.from, from, 4);
    std::memcpy(secured.to, to, 4);
    secured.services = 0xC0;
    cases.push_back({"secured host", kTableSecuredHosts, Image(secured), {}});

    NeFileRecord file{};
    file.device = 3;
    Put(file.name, "mac.cfg");
    file.operation = 1;
    cases.push_back({"NE file", kTableNeFiles, Image(file), {}});

    NeAlarmOutputRecord output{};
    output.outputNumber = 2;
    Put(output.name, "bell");
    output.severityMask = 0x05;
    output.adminState = 1;
    cases.push_back({"alarm output", kTableAlarmOutputs, Image(output), {}});

    // The second threshold is negative, so the value has to be carried as a signed number.
    TemperatureThresholdRecord thresholds{65, -5};
    cases.push_back({"temperature thresholds", kTableHardwareThresholds, Image(thresholds), {}});

    NeSettingRecord telnet{600};
    cases.push_back({"telnet time-out", kTableTelnetTimeout, Image(telnet), {}, 1});

    AdslPowerStateCommandRecord power{kPort101, 1};
    cases.push_back({"power-state command", kTablePowerStateTransition, Image(power), {}});

    SeltStatusRecord selt{};
    selt.portIndex = kPort101;
    selt.command = 1;
    cases.push_back({"single-ended loop test start", kTableSingleEndedLoopTest, Image(selt), {}});

    // Only the members that describe the entry to check are set. The verdict and the existing
    // entry, which the NE reports under the same table code, are covered by the last case of the
    // next test.
    FdbCheckRecord fdbCheck{};
    fdbCheck.status = 7;
    const uint8_t mac[6] = {0, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::memcpy(fdbCheck.mac, mac, 6);
    fdbCheck.portIndex = kPort101;
    fdbCheck.vpi = 8;
    fdbCheck.vci = 35;
    cases.push_back({"filtering-database check", kTablePvcMacControl, Image(fdbCheck), {}});

    MacSpoofingActionRecord spoof{};
    std::memcpy(spoof.mac, mac, 6);
    spoof.portIndex = kPort101;
    spoof.action = 2;
    cases.push_back({"MAC spoofing action", kTableSpoofedMacs, Image(spoof), {}});

    // Setting this table uses a record with the index alone; reading it gives a
    // ShdslFirmwareStateRecord under the same table code, as the next test shows.
    ShdslBurnRecord burn{10200};
    cases.push_back({"SHDSL firmware burn", kTableFirmwareBurn, Image(burn), {}});

    // No member is assigned: the table code carries the command. The echo still has to produce
    // exactly one record of this size.
    CommandEchoRecord flash{};
    cases.push_back({"write to flash", kTableWriteFlash, Image(flash), {}});

    IgmpSnoopingRecord snooping{};
    snooping.enabled = 1;
    snooping.agingTime = 300;
    cases.push_back({"IGMP snooping", kTableMcastAging, Image(snooping), {}});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (table " + std::to_string(c.table) + ")");
        const Echo e = SetAndEcho(c.table, c.record);
        // The two assertions end the whole test, so later cases do not run after a failed build or
        // translation. The expectations below them let the loop go on, and the trace names the
        // case in either kind of failure.
        ASSERT_EQ(e.built, 0);
        ASSERT_EQ(e.translated, 0);
        EXPECT_EQ(e.table, c.table);
        EXPECT_EQ(e.type, c.replyType);
        const std::vector<uint8_t>& expected = c.expected.empty() ? c.record : c.expected;
        EXPECT_EQ(FirstDifference(e.record, expected), "");
    }
}

// The answers of the tables only the NE serves land in the record members
// their columns name.
TEST_F(SnmpRecordRoundTrip, AnAnswerFillsTheNamedMembers)
{
    // The port as the last arc of an OID, converted with the kind that belongs to it. The expected
    // records hold the entity index again, so a wrong kind or a missing conversion shows in
    // portIndex.
    const std::string line = N(Number(kPort101, kPortKindLine));
    const std::string shdsl = N(Number(kShdsl201, kPortKindShdsl));
    const std::string uplink = N(Number(kUplink2, kPortKindUplink));
    const std::vector<uint8_t> mac = {0, 0x11, 0x22, 0x33, 0x44, 0x55};
    // Bindings as the NE would send them, with the table code and record image they must lead to.
    struct Case {
        const char* what;
        BindingList answer;
        uint16_t table;
        std::vector<uint8_t> expected;
    };
    std::vector<Case> cases;

    {
        BindingList l;
        const std::string span = "mib-2.10.48.1.2.1.", end = "mib-2.10.48.1.5.1.";
        l.push_back(Int(span + "2" + shdsl, 2304000));
        l.push_back(Int(span + "3" + shdsl, 2048000));
        l.push_back(Octets(span + "4" + shdsl, {0x40}));
        // Each value tells where it came from: column * 10 plus the unit, which is the first digit
        // of the endpoint suffix. Unit 1 gives 11 and 21, unit 2 gives 12 and 22.
        for (const char* endpoint : {".1.2.1", ".2.1.1"})
            for (uint32_t col : {1u, 2u})
                l.push_back(Int(end + std::to_string(col) + shdsl + endpoint, col * 10 + (endpoint[1] - '0')));
        // The record takes column 2 for both units first (21, 22) and then column 1 (11, 12). The
        // 64 is the octet 0x40 from column 4.
        ShdslRateStatusRecord r{kShdsl201, 64, 2304000, 2048000, 21, 22, 11, 12};
        cases.push_back({"SHDSL rate status", l, kTableShdslRateStatus, Image(r)});
    }
    {
        BindingList l;
        const std::string end = "mib-2.10.48.1.5.1.", day = "mib-2.10.48.1.7.1.";
        // Values are 100 plus the column, and 200 plus the column for the day table, so each
        // expected number names its source: 109 is column 9 of the endpoint table and 203 is
        // column 3 of the day table.
        for (uint32_t col = 9; col <= 20; ++col)
            l.push_back(Int(end + std::to_string(col) + shdsl + ".2.1.1", 100 + col));
        for (uint32_t col = 3; col <= 7; ++col)
            l.push_back(Int(day + std::to_string(col) + shdsl + ".2.1.1.1", 200 + col));
        ShdslCurrentPmRecord r{};
        r.portIndex = kShdsl201;
        r.unit = 2;
        r.q15Elapsed = 109;
        // The last three counters stand in the record in the reverse of the column order: columns
        // 10, 11, 14, 13, 12. The same order holds for day and prevDay.
        r.q15 = {110, 111, 114, 113, 112};
        r.dayElapsed = 115;
        r.day = {116, 117, 120, 119, 118};
        r.prevDay = {203, 204, 207, 206, 205};
        cases.push_back({"SHDSL current counters", l, kTableShdslCurrentPm, Image(r)});
    }
    {
        BindingList l;
        // The index after the port is .1.2.1.3: its first arc becomes the unit and its last one
        // the interval number, while the two between them have no member in the expected record.
        for (uint32_t col = 2; col <= 6; ++col)
            l.push_back(Int("mib-2.10.48.1.6.1." + std::to_string(col) + shdsl + ".1.2.1.3", 10 * col));
        ShdslIntervalPmRecord r{};
        r.portIndex = kShdsl201;
        r.unit = 1;
        r.intervalNumber = 3;
        r.counters = {20, 30, 60, 50, 40};
        // Counted back from the current quarter hour: kNow / 900 is 2000000, so interval 3 gives
        // 900 * 1999998 = 1799998200, which is 1800 seconds before kNow. Interval 1 would give
        // kNow itself.
        r.time = 900 * (kNow / 900 - 3 + 1);
        cases.push_back({"SHDSL 15-minute history", l, kTableShdslHistoryPm, Image(r)});
    }
    {
        BindingList l;
        const std::string sfp = "ent.2.15.3.1.";
        // Number columns carry their own column number and text columns carry "text" plus it, so
        // the expected record reads as a column list. Columns 3 and 12 are raw octets and need
        // their own binding type.
        for (uint32_t col = 1; col <= 15; ++col) {
            const std::string name = sfp + std::to_string(col) + uplink;
            if (col == 3)
                l.push_back(Octets(name, {1, 2, 3, 4, 5, 6, 7, 8}));
            else if (col == 12)
                l.push_back(Octets(name, {0x00, 0x90, 0x65}));
            else if (col == 11 || col == 13 || col == 14)
                l.push_back(Str(name, "text" + std::to_string(col)));
            else
                l.push_back(Int(name, col));
        }
        SfpInfoRecord r{};
        r.portIndex = kUplink2;
        r.identifier = 1;
        r.connector = 2;
        for (uint8_t k = 0; k < 8; ++k)
            r.transceiver[k] = static_cast<uint8_t>(k + 1);
        r.encoding = 4;
        r.bitRate = 5;
        r.length9umKm = 6;
        r.length9um = 7;
        r.length50um = 8;
        r.length62um = 9;
        r.lengthCopper = 10;
        Put(r.vendorName, "text11");
        // Byte 0 of the OUI is 0x00 in the answer and is already zero from the initialisation.
        r.vendorOui[1] = 0x90;
        r.vendorOui[2] = 0x65;
        Put(r.partNumber, "text13");
        Put(r.revision, "text14");
        r.wavelength = 15;
        cases.push_back({"SFP information", l, kTableSfpInfo, Image(r)});
    }
    {
        BindingList l;
        // The session's port, VPI and VCI arrive only as index arcs, with no column of their own.
        // The translation has to take them from the OID's tail: the port number, then 8, then 35.
        const std::string index = line + ".8.35";
        l.push_back(Int("ent.2.7.8.1.1.3" + index, 100));
        l.push_back(Int("ent.2.7.8.1.1.4" + index, 0x12345678));
        l.push_back(Octets("ent.2.7.8.1.1.5" + index, mac));
        l.push_back(Octets("ent.2.7.8.1.1.6" + index, {10, 0, 0, 7}, kTypeIpAddress));
        l.push_back(Int("ent.2.7.8.1.1.7" + index, 3));
        DhcpSessionRecord r{};
        r.portIndex = kPort101;
        r.vpi = 8;
        r.vci = 35;
        r.vlanId = 100;
        r.transactionId = 0x12345678;
        std::memcpy(r.clientMac, mac.data(), 6);
        const uint8_t address[4] = {10, 0, 0, 7};
        std::memcpy(r.address, address, 4);
        r.state = 3;
        cases.push_back({"DHCP session", l, kTableDhcpSessions, Image(r)});
    }
    {
        BindingList l;
        const std::string index = line + ".8.35";
        l.push_back(Int("ent.2.19.1.1.1.3" + index, 4711));
        l.push_back(Octets("ent.2.19.1.1.1.4" + index, mac));
        l.push_back(Int("ent.2.19.1.1.1.5" + index, 3));
        PppoeSessionRecord r{};
        r.portIndex = kPort101;
        r.vpi = 8;
        r.vci = 35;
        r.sessionId = 4711;
        std::memcpy(r.sourceMac, mac.data(), 6);
        r.state = 3;
        cases.push_back({"PPPoE session", l, kTablePppoeSessions, Image(r)});
    }
    {
        BindingList l;
        // The MAC address leads the index as six decimal arcs: 0x11 is 17, 0x22 is 34, up to 0x55
        // as 85. No length arc precedes it, so the port number is the seventh arc, followed by VPI
        // and VCI.
        const std::string index = ".0.17.34.51.68.85" + line + ".8.35";
        l.push_back(Int("ent.2.1.9.2.1.2" + index, 100));
        l.push_back(Int("ent.2.1.9.2.1.3" + index, 2));
        MacSpoofingRecord r{};
        std::memcpy(r.mac, mac.data(), 6);
        r.portIndex = kPort101;
        r.vpi = 8;
        r.vci = 35;
        r.vlanId = 100;
        r.status = 2;
        cases.push_back({"MAC spoofing list", l, kTableMacSpoofingStatus, Image(r)});
    }
    {
        BindingList l;
        const std::string log = "ent.2.12.1.4.2.1.";
        // The row index 42 becomes the record's sequence number. The port in this column is the
        // entity index itself, so it is not passed through Number() as in the tables indexed by
        // port.
        l.push_back(Int(log + "2.42", kPort101));
        l.push_back(Int(log + "3.42", 31));
        l.push_back(Int(log + "4.42", 32));
        l.push_back(Int(log + "5.42", 40));
        l.push_back(Int(log + "6.42", 1700000000));
        l.push_back(Int(log + "7.42", 2));
        // Alarm number 40 is bit 8, none of the port's off-line, missing or
        // disabled bits: a communication alarm.
        NeAlarmLogRecord r{42, kPort101, 31, 32, 1u << 8, 1700000000, 1, 2};
        cases.push_back({"NE alarm log", l, kTableAlarmLog, Image(r)});
    }
    {
        BindingList l;
        // The arc 10200 is used as it stands, for the OID and for the record's index alike.
        l.push_back(Int("ent.2.1.11.1.2.10200", 77));
        l.push_back(Int("ent.2.1.11.1.17.10200", 4));
        ShdslFirmwareStateRecord r{10200, 77, 4};
        cases.push_back({"SHDSL firmware state", l, kTableFirmwareBurn, Image(r)});
    }
    {
        BindingList l;
        const std::string selt = "ent.2.2.1.15.";
        // These are scalars, with instance .0, so the port cannot come from the index: it is a
        // value here, a port number that has to be translated into the entity index.
        l.push_back(Int(selt + "1.0", Number(kPort101, kPortKindLine)));
        l.push_back(Int(selt + "3.0", 2));
        l.push_back(Int(selt + "5.0", 1));
        l.push_back(Int(selt + "6.0", 4500));
        SeltResultRecord r{kPort101, 2, 1, 4500};
        cases.push_back({"single-ended loop test result", l, kTableSingleEndedLoopTestResult, Image(r)});
    }
    {
        BindingList l;
        // A single binding yields the whole record: 100 is the VLAN, the six arcs after it are the
        // group's MAC address, and the 86 octets are the port bits.
        l.push_back(Octets("ent.2.3.1.4.1.3.100.1.0.94.0.0.1", std::vector<uint8_t>(86, 0x81)));
        IgmpSnoopingEntryRecord r{};
        r.vlanId = 100;
        const uint8_t group[6] = {1, 0, 94, 0, 0, 1};
        std::memcpy(r.groupMac, group, 6);
        // Fills the member to its full size, so the octets of the answer have to reach its last
        // byte.
        std::memset(r.portBits, 0x81, sizeof r.portBits);
        cases.push_back({"IGMP snooping entry", l, kTableIgmpSnoopingTable, Image(r)});
    }
    {
        BindingList l;
        const std::string group = "ent.2.14.5.1.", index = ".239.1.1.1";
        l.push_back(Int(group + "2" + index, 100));
        l.push_back(Octets(group + "3" + index, {10, 0, 0, 7}, kTypeIpAddress));
        // The port is a column value in this table and is converted as such; the index holds the
        // group address alone.
        l.push_back(Int(group + "4" + index, Number(kPort101, kPortKindLine)));
        l.push_back(Int(group + "5" + index, 3600));
        l.push_back(Octets(group + "6" + index, std::vector<uint8_t>(88, 0x42)));
        l.push_back(Int(group + "7" + index, 5));
        MulticastGroupRecord r{};
        const uint8_t groupAddress[4] = {239, 1, 1, 1}, reporter[4] = {10, 0, 0, 7};
        std::memcpy(r.groupAddress, groupAddress, 4);
        r.vlanId = 100;
        r.portIndex = kPort101;
        std::memcpy(r.address, reporter, 4);
        r.memberCount = 5;
        r.upTime = 3600;
        std::memset(r.portBits, 0x42, sizeof r.portBits);
        cases.push_back({"multicast group, all 88 bytes of port bits", l, kTableIgmpProxyGroups, Image(r)});
    }
    {
        BindingList l;
        // Three keys in one index: the port number, the four arcs of the channel address and the
        // four of the client address. Swapping the two addresses would change the image, as they
        // differ.
        const std::string state = "ent.2.14.6.1.", index = line + ".239.1.1.1.10.0.0.7";
        l.push_back(Octets(state + "3" + index, mac));
        l.push_back(Int(state + "4" + index, 2));
        MulticastChannelStatusRecord r{};
        r.portIndex = kPort101;
        const uint8_t channel[4] = {239, 1, 1, 1}, client[4] = {10, 0, 0, 7};
        std::memcpy(r.address, channel, 4);
        std::memcpy(r.clientAddress, client, 4);
        std::memcpy(r.clientMac, mac.data(), 6);
        r.state = 2;
        cases.push_back({"multicast channel state, the client too", l, kTableIgmpProxyMembers, Image(r)});
    }

    {
        BindingList l;
        const std::string control = "ent.2.1.9.5.";
        l.push_back(Int(control + "7.0", 3));
        l.push_back(Int(control + "8.0", 7));
        l.push_back(Octets(control + "9.0", mac));
        l.push_back(Int(control + "10.0", Number(kPort101, kPortKindLine)));
        l.push_back(Int(control + "11.0", 8));
        l.push_back(Int(control + "12.0", 35));
        l.push_back(Int(control + "13.0", 9));
        // The reply half of the record that the set test fills from the other side. Here the
        // existing entry's members are filled and those of the entry to check stay zero.
        FdbCheckRecord r{};
        r.verdict = 3;
        r.existingStatus = 7;
        std::memcpy(r.existingMac, mac.data(), 6);
        r.existingPortIndex = kPort101;
        r.existingVpi = 8;
        r.existingVci = 35;
        r.value44 = 9;
        cases.push_back({"filtering-database check verdict", l, kTablePvcMacControl, Image(r)});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint16_t table = 0;
        const std::vector<uint8_t> record = Answer(c.answer, &table);
        // Answer() returns an empty vector when the translation fails or gives no record. Stopping
        // here keeps the comparison below from reporting a mere difference in size.
        ASSERT_FALSE(record.empty()) << "no form took the answer";
        EXPECT_EQ(table, c.table);
        EXPECT_EQ(FirstDifference(record, c.expected), "");
    }
}

// The NE's alarm log is walked between the query record's two sequence
// numbers: a range given the wrong way round becomes the last number alone,
// written back into the query, and the walk starts just before it.
TEST_F(SnmpRecordRoundTrip, AnAlarmLogQueryGivesTheWalksStart)
{
    // First is 12 and second is 10, so the range is the wrong way round.
    const NeAlarmLogQuery query{12, 10};
    OwnedMsg request = OwnedMsg::Request(1, kTableAlarmLog, Image(query));
    OwnedMsg reply = OwnedMsg::Reply();
    BindingList list;
    uint8_t pdu = 0;
    uint32_t tolerated = 0;
    const BuildEnv env{&host, host.address, host.port};
    ASSERT_EQ(BuildSnmpRequest(env, &request.msg, &reply.msg, &list, &pdu, &tolerated), 0);
    EXPECT_EQ(pdu, kPduGetNext);
    ASSERT_FALSE(list.empty());
    // The first OID ends in 9, which is 10 - 1: GetNext returns the row after the one named, so
    // the walk's first answer is entry 10.
    EXPECT_EQ(FormatOid(list[0].name), FormatOid(test::Oid("ent.2.12.1.4.2.1.2.9")));
    NeAlarmLogQuery written{};
    // Read after the build, because the corrected range is written into the request's own record
    // and not into the local query. Both numbers are then 10.
    std::memcpy(&written, request.Record(0), sizeof written);
    EXPECT_EQ(written.first, 10u);
    EXPECT_EQ(written.second, 10u);
}

} // namespace
} // namespace ovram::snmp::drv
