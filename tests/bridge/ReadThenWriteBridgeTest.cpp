// The read-then-write table's rows of the bridging dialogs (the fixture and
// what each row must show: tests/support/ReadThenWrite.h): against an NE
// that refuses their read or leaves it unanswered, the write control is
// greyed or refuses with a message, and no set reaches the NE. A list whose
// read failed holds no row, so its row commands write nothing either.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridge/AccessControlDlgs.h"
#include "bridge/ConfiguredFdbDlgs.h"
#include "bridge/DhcpRelayDlgs.h"
#include "bridge/FdbEntryListDlg.h"
#include "bridge/IgmpSettingDlgs.h"
#include "bridge/LinkAggregationDlgs.h"
#include "bridge/MacSpoofingStatusListDlg.h"
#include "bridge/PortAgentIdDlgs.h"
#include "bridge/PppoeSettingDlg.h"
#include "bridge/RstpDlgs.h"
#include "bridge/TrunkPortDlgs.h"
#include "bridge/UpstreamCosMappingDlg.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "res/ids/Bridge.h"
#include "res/ids/BridgeAccess.h"
#include "res/ids/BridgeDhcp.h"
#include "res/ids/BridgeFdb.h"
#include "res/ids/BridgeIgmp.h"
#include "res/ids/BridgeMacSpoofing.h"
#include "res/ids/BridgeProtocolVlan.h"
#include "res/ids/BridgeSessions.h"
#include "res/ids/BridgeVlans.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Trunk.h"
#include "res/ids/TrunkLinks.h"
#include "tests/support/ReadThenWrite.h"
#include "xdsl/ProtocolVlanDlgs.h"
#include "xdsl/VlanBitmapDlgs.h"

namespace ovram {
namespace {

using test::Make, test::Peer, test::ReadThenWrite, test::WritingDialog;

// Port 101, given to dialogs that work on one line port. The port agent id's round trip names it
// next to kFittedLinePort, as that row passes through a list that must hold a port to modify.
constexpr EntityIndex kLinePort = 10101;
// A line port of a card the simulated NE has fitted (its slot 1 is empty).
constexpr EntityIndex kFittedLinePort = 10201;
// The trunk port dialog works on one port too, but on an uplink, so its rows in both tables take
// this entity instead of a line port.
constexpr EntityIndex kUplink = 10501;

// One row for each writing control: the source file, a label for failures, the dialog's template,
// the control that writes, the rights given, how to make the dialog, and the peers it runs
// against. Both failed-read tests at the end take this table, so a new row reaches both. A dialog
// with a second writing button would need a second row.
std::vector<WritingDialog> BridgeWritingDialogs()
{
    // Deleting and permitting are tried with the modify right too, not with the add right.
    const std::vector<std::uint8_t> modify{kAccessModify};
    // The setting dialogs write on OK, the lists on a button of their own. The lists do not share
    // one id for Delete: relay servers, configured FDB and protocol VLANs use ID_DELETE, while
    // access control and the filtering database use IDC_DELETE. Take the id from the dialog's own
    // template when adding a row.
    return {
        {"bridge/UpstreamCosMappingDlg.cpp", "upstream CoS mapping", IDD_COS_MAPPING, ui::IDOK, modify,
         Make<CUpstreamCosMappingDlg>(), Peer::Both},
        {"bridge/DhcpRelayDlgs.cpp", "DHCP relay", IDD_DHCP_SETTING, ui::IDOK, modify, Make<CDhcpSettingDlg>(), Peer::Both},
        {"bridge/DhcpRelayDlgs.cpp", "DHCP broadcast control", IDD_DHCP_BROADCAST_CONTROL, ui::IDOK, modify,
         Make<CDhcpBroadcastControlDlg>(), Peer::Both},
        {"bridge/DhcpRelayDlgs.cpp", "DHCP relay servers, Delete", IDD_DHCP_RELAY_SERVER_LIST, ID_DELETE, modify,
         Make<CDhcpRelayServerListDlg>(), Peer::Both},
        {"bridge/IgmpSettingDlgs.cpp", "IGMP snooping and proxy", IDD_IGMP_SNOOPING_PROXY_SETTING, ui::IDOK, modify,
         Make<CIgmpSnoopingProxySettingDlg>(), Peer::Both},
        {"bridge/IgmpSettingDlgs.cpp", "IGMP snooping switch", IDD_IGMP_SNOOPING_SETTING, ui::IDOK, modify,
         Make<CIgmpSnoopingSettingDlg>(), Peer::Both},
        {"bridge/IgmpSettingDlgs.cpp", "IGMP proxy switch", IDD_IGMP_PROXY_SETTING, ui::IDOK, modify,
         Make<CIgmpProxySettingDlg>(), Peer::Both},
        {"bridge/LinkAggregationDlgs.cpp", "link aggregation", IDD_LINK_AGGREGATION_SETTING, ui::IDOK, modify,
         Make<CLinkAggregationSettingDlg>(), Peer::Both},
        {"bridge/LinkAggregationDlgs.cpp", "trunk aggregation", IDD_TRUNK_LINK_AGGREGATION, ui::IDOK, modify,
         Make<CTrunkLinkAggregationDlg>(), Peer::Both},
        {"bridge/PortAgentIdDlgs.cpp", "port agent id", IDD_PORT_AGENT_ID, ui::IDOK, modify,
         Make<CXdslPortAgentIdDlg>(kLinePort)},
        {"bridge/PppoeSettingDlg.cpp", "PPPoE setting", IDD_PPPOE_SETTING, ui::IDOK, modify,
         Make<CPppoeSettingDlg>(), Peer::Both},
        {"xdsl/ProtocolVlanDlgs.cpp", "protocol VLAN switch", IDD_PROTOCOL_VLAN_SETTING, ui::IDOK, modify,
         Make<CProtocolVlanSettingDlg>(), Peer::Both},
        {"bridge/RstpDlgs.cpp", "RSTP of the trunk", IDD_RSTP_TRUNK_PORT, ui::IDOK, modify, Make<CRstpTrunkPortDlg>(), Peer::Both},
        {"bridge/TrunkPortDlgs.cpp", "trunk port", IDD_TRUNK_PORT, ui::IDOK, modify, Make<CTrunkPortDlg>(kUplink)},
        {"xdsl/VlanBitmapDlgs.cpp", "manual VLANs of the uplinks", IDD_MANUAL_VLAN_SETTING, ui::IDOK, modify,
         Make<CManualVlanSettingDlg>()},
        {"bridge/AccessControlDlgs.cpp", "a PVC's access control, Delete", IDD_XDSL_PVC_ACL_LIST, IDC_DELETE,
         modify, Make<CXdslVcVlanAccessControlListDlg>(kLinePort)},
        {"bridge/ConfiguredFdbDlgs.cpp", "configured FDB, Delete", IDD_CONFIGURED_FDB_LIST, ID_DELETE, modify,
         Make<CXdslConfiguredFdbListDlg>()},
        {"bridge/FdbEntryListDlg.cpp", "filtering database, Delete", IDD_FDB_ENTRY_LIST, IDC_DELETE, modify,
         Make<CFdbEntryListDlg>()},
        {"xdsl/ProtocolVlanDlgs.cpp", "protocol VLANs, Delete", IDD_PROTOCOL_VLAN_LIST, ID_DELETE, modify,
         Make<CProtocolVlanListDlg>(), Peer::Both},
        {"bridge/MacSpoofingStatusListDlg.cpp", "MAC spoofing, Permit", IDD_MAC_SPOOFING_STATUS_LIST, ID_SPOOF_PERMIT, modify,
         Make<CXdslMacSpoofingStatusListDlg>(), Peer::Both},
    };
}

// ---- the untouched round trip

const std::vector<test::Edge> kAsTheSampleHoldsIt = {{"as the sample holds it"}};

// Makes an edge that changes one table's record on the peer before the dialog reads it. Record
// must be named at the call, as EdgeOf<DhcpSettingRecord>, because the compiler cannot deduce it
// from a lambda passed as std::function.
template <class Record>
test::Edge EdgeOf(std::string what, TableCode table, std::function<void(Record&)> change, Peer on = Peer::Both)
{
    // The table and the change are captured by value: the edge is stored in a row and runs long
    // after this call has returned, when a reference to the parameters would dangle.
    return {std::move(what), "", [table, change](test::EdgePeer& peer) { peer.Change<Record>(table, change); }, on};
}

// Each row opens a dialog, presses its writing control with nothing touched, and expects the
// peer's data unchanged. The second text names the dialog classes covered, two of them where
// ThroughRow goes from a list into the dialog behind its button. The edges say which data the peer
// holds at the start; most are values that a control cannot show, since those are lost if a dialog
// writes back what it displays instead of what it read.
std::vector<test::RoundTripRow> BridgeRoundTripRows()
{
    // Given to the rows that press OK, Modify, Delete or Permit.
    const std::vector<std::uint8_t> modify{kAccessModify};
    // Given to the three rows that press Add: relay server, access control entry and static MAC.
    const std::vector<std::uint8_t> add{kAccessAdd};
    using test::Composed, test::Edge, test::ThroughRow;
    // Three sorts of row stand here. Setting dialogs press OK on data that may be odd. Lists press
    // Delete or Permit with no row chosen, which must do nothing. ThroughRow rows go on into a
    // second dialog: the index is 0 where Modify needs the first row chosen, and -1 where Add
    // needs none.
    return {
        {"bridge/UpstreamCosMappingDlg.cpp", "CUpstreamCosMappingDlg", "upstream CoS mapping", IDD_COS_MAPPING, ui::IDOK,
         modify, Make<CUpstreamCosMappingDlg>(), Peer::Both, kAsTheSampleHoldsIt},
        {"bridge/DhcpRelayDlgs.cpp", "CDhcpSettingDlg", "DHCP relay", IDD_DHCP_SETTING, ui::IDOK, modify,
         Make<CDhcpSettingDlg>(), Peer::Both,
         {EdgeOf<DhcpSettingRecord>("switches neither button names", kTableDhcpRelay,
                                    [](DhcpSettingRecord& r) {
                                        // Neither button stands for 7. A dialog that turned its
                                        // buttons back into a number would write some other value,
                                        // and the comparison would show it.
                                        r.relayEnabled = 7;
                                        // The second switch gets the same odd value, so keeping
                                        // only the first one is not enough. This edge is for the
                                        // direct NE; the server runs on its own data through the
                                        // edge after it, whose change is null.
                                        r.secondFlag = 7;
                                    },
                                    Peer::Direct),
          {"as the server holds it", "", nullptr, Peer::Server}}},
        {"bridge/DhcpRelayDlgs.cpp", "CDhcpBroadcastControlDlg", "DHCP broadcast control", IDD_DHCP_BROADCAST_CONTROL,
         ui::IDOK, modify, Make<CDhcpBroadcastControlDlg>(), Peer::Direct,
         {EdgeOf<DhcpBroadcastControlRecord>("action 7, a rate of 0, a state of 2", kTableDhcpBroadcastControl,
                                             [](DhcpBroadcastControlRecord& r) {
                                                 // An action that no choice stands for must come back
                                                 // as 7, not as the first choice.
                                                 r.violationAction = 7;
                                                 // Zero lies under the rate's range and the next
                                                 // edge's 100001 lies one above it, so the pair tries
                                                 // both ends. A field that pulls its number into the
                                                 // range would write 1 or 100000 instead.
                                                 r.rateLimit = 0;
                                                 // Neither 0 nor 1, so a check box read back as a
                                                 // plain on or off would alter it.
                                                 r.adminState = 2;
                                             }),
          EdgeOf<DhcpBroadcastControlRecord>("one past the rate's range", kTableDhcpBroadcastControl,
                                             [](DhcpBroadcastControlRecord& r) { r.rateLimit = 100001; })}},
        {"bridge/DhcpRelayDlgs.cpp", "CDhcpRelayServerListDlg", "DHCP relay servers, Delete with none chosen",
         IDD_DHCP_RELAY_SERVER_LIST, ID_DELETE, modify, Make<CDhcpRelayServerListDlg>(), Peer::Both,
         kAsTheSampleHoldsIt},
        // A server's address is typed: nothing typed, nothing goes.
        {"bridge/DhcpRelayDlgs.cpp", "CDhcpRelayServerListDlg CDhcpRelayServerDlg",
         "DHCP relay server, added, nothing typed", IDD_DHCP_RELAY_SERVER_LIST, IDC_ADD, add,
         Make<CDhcpRelayServerListDlg>(), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_DHCP_RELAY_SERVER)},
        {"bridge/IgmpSettingDlgs.cpp", "CIgmpSnoopingProxySettingDlg", "IGMP snooping and proxy",
         IDD_IGMP_SNOOPING_PROXY_SETTING, ui::IDOK, modify, Make<CIgmpSnoopingProxySettingDlg>(), Peer::Both,
         {EdgeOf<IgmpSettingRecord>("a mode and versions no button names, numbers past their ranges",
                                    kTableIgmpSettings,
                                    [](IgmpSettingRecord& r) {
                                        // No mode button stands for 7, so no button can give this
                                        // number back on OK.
                                        r.value0 = 7;
                                        // IGMP has versions 1 to 3, so 4 is one too many for the
                                        // query version.
                                        r.queryVersion = 4;
                                        // The report version is tried from the other side, one
                                        // below the lowest version.
                                        r.reportVersion = 0;
                                        r.value8 = 0;
                                        // A count above its range, next to fields set to 0 below
                                        // theirs, so one record tries both directions of limiting.
                                        r.snoopingQueryRetries = 9;
                                        r.snoopingQueryInterval = 0;
                                    },
                                    Peer::Direct),
          {"as the server holds it", "", nullptr, Peer::Server}}},
        {"bridge/IgmpSettingDlgs.cpp", "CIgmpSnoopingSettingDlg", "IGMP snooping switch", IDD_IGMP_SNOOPING_SETTING,
         ui::IDOK, modify, Make<CIgmpSnoopingSettingDlg>(), Peer::Both,
         {EdgeOf<IgmpSnoopingRecord>("off as 2, an aging time of 0", kTableMcastAging,
                                     [](IgmpSnoopingRecord& r) {
                                         // Off is held as 2 here. A dialog that shows it as off
                                         // and then writes 0 would change the record although its
                                         // meaning stayed the same.
                                         r.enabled = 2;
                                         // Under the aging range, while the switch is off.
                                         r.agingTime = 0;
                                     },
                                     Peer::Direct),
          EdgeOf<IgmpSnoopingRecord>("on, one past the aging range", kTableMcastAging,
                                     [](IgmpSnoopingRecord& r) {
                                         // With the switch on, the aging time matters to the
                                         // setting, so the upper end is tried in this state.
                                         r.enabled = 1;
                                         // The range ends at 600. A field that limits its number
                                         // would write 600 and the record would differ by one.
                                         r.agingTime = 601;
                                     })}},
        {"bridge/IgmpSettingDlgs.cpp", "CIgmpProxySettingDlg", "IGMP proxy switch", IDD_IGMP_PROXY_SETTING, ui::IDOK,
         modify, Make<CIgmpProxySettingDlg>(), Peer::Direct,
         {EdgeOf<IgmpProxyRecord>("off as 2, robustness 9, an interval of 0", kTableIgmpProxy,
                                  [](IgmpProxyRecord& r) {
                                      // As with the snooping switch, an off held as 2 must not
                                      // come back as 0.
                                      r.enabled = 2;
                                      // Above the robustness range; the next edge sets 0 to try
                                      // the lower end.
                                      r.robustness = 9;
                                      r.queryInterval = 0;
                                      // A flag that is neither 0 nor 1, which a check box alone
                                      // could not give back.
                                      r.immediateLeave = 7;
                                  }),
          EdgeOf<IgmpProxyRecord>("on, the largest interval", kTableIgmpProxy, [](IgmpProxyRecord& r) {
              // The second edge has the proxy on, so odd numbers are tried in both states of the
              // switch.
              r.enabled = 1;
              // The top of the range and not past it: a valid value must survive as exactly as an
              // invalid one.
              r.queryInterval = 255;
              r.robustness = 0;
          })}},
        {"bridge/LinkAggregationDlgs.cpp", "CLinkAggregationSettingDlg", "link aggregation",
         IDD_LINK_AGGREGATION_SETTING, ui::IDOK, modify, Make<CLinkAggregationSettingDlg>(), Peer::Both,
         {{"as the NE holds it"},
          {"a mode and flags no button names", "",
           [](test::EdgePeer& peer) {
               // The longer form of Change, used where EdgeOf's two arguments are not enough. It
               // takes a further value after the table and a test that picks the record; the test
               // returns true for any record, so none is passed over.
               peer.Change<LacpRecord>(
                   kTableLinkAggregation, std::uint8_t{0}, [](const LacpRecord&) { return true; },
                   [](LacpRecord& r) {
                       // The mode and both flags are set in one record, so a single OK must carry
                       // back all three values that no button names.
                       r.mode = 7;
                       r.flag8 = 7;
                       // 2 and not 7, so a flag held as 1 for on and 2 for off is covered as well.
                       r.flag20 = 2;
                   });
           },
           Peer::Direct}}},
        {"bridge/LinkAggregationDlgs.cpp", "CTrunkLinkAggregationDlg", "trunk aggregation", IDD_TRUNK_LINK_AGGREGATION,
         ui::IDOK, modify, Make<CTrunkLinkAggregationDlg>(), Peer::Direct,
         {{"as the NE holds it"},
          {"a switch of 7", "",
           [](test::EdgePeer& peer) {
               // The same longer form, but with an empty NeSettingRecord where the link
               // aggregation row passes a zero byte. The value becomes 7, which an on or off
               // switch cannot show.
               peer.Change<NeSettingRecord>(
                   kTableTrunkAggregation, NeSettingRecord{}, [](const NeSettingRecord&) { return true; },
                   [](NeSettingRecord& r) { r.value = 7; });
           }}}},
        {"bridge/PortAgentIdDlgs.cpp", "CXdslPortAgentIdListDlg CXdslPortAgentIdDlg", "port agent id, from its list",
         IDD_PORT_AGENT_ID_LIST, IDC_MODIFY, modify, test::MakeOnEach<CXdslPortAgentIdListDlg>(kFittedLinePort, kLinePort),
         Peer::Both,
         kAsTheSampleHoldsIt, {}, ThroughRow(IDC_LIST, 0, IDC_MODIFY, IDD_PORT_AGENT_ID)},
        {"bridge/PppoeSettingDlg.cpp", "CPppoeSettingDlg", "PPPoE setting", IDD_PPPOE_SETTING, ui::IDOK, modify,
         Make<CPppoeSettingDlg>(), Peer::Direct, kAsTheSampleHoldsIt},
        {"bridge/RstpDlgs.cpp", "CRstpTrunkPortDlg", "RSTP of the trunk", IDD_RSTP_TRUNK_PORT, ui::IDOK, modify,
         Make<CRstpTrunkPortDlg>(), Peer::Both,
         {{"as the NE holds it"},
          {"timers past their ranges, a bridge priority no step lands on", "",
           [](test::EdgePeer& peer) {
               // Follows the link aggregation row: a zero byte, then a test that accepts any
               // record. Only the direct NE gets this change.
               peer.Change<RstpBridgeRecord>(
                   kTableRstpBridge, std::uint8_t{0}, [](const RstpBridgeRecord&) { return true; },
                   [](RstpBridgeRecord& r) {
                       // RSTP lets the maximum age run to 40 seconds, so 50 is past it.
                       r.maxAge = 50;
                       // RSTP bridge priorities go in steps of 4096. 33000 falls between 32768,
                       // which is 8 steps, and 36864, which is 9, so a list of steps has no entry
                       // for it and rounding would show as a change.
                       r.priority = 33000;
                   });
           },
           Peer::Direct}}},
        {"bridge/TrunkPortDlgs.cpp", "CTrunkPortDlg", "trunk port", IDD_TRUNK_PORT, ui::IDOK, modify,
         Make<CTrunkPortDlg>(kUplink), Peer::Both, kAsTheSampleHoldsIt},
        {"xdsl/VlanBitmapDlgs.cpp", "CManualVlanSettingDlg", "manual VLANs of the uplinks", IDD_MANUAL_VLAN_SETTING,
         ui::IDOK, modify, Make<CManualVlanSettingDlg>(), Peer::Direct, kAsTheSampleHoldsIt},
        {"bridge/AccessControlDlgs.cpp", "CXdslVcVlanAccessControlListDlg", "a PVC's access control, Delete with none chosen",
         IDD_XDSL_PVC_ACL_LIST, IDC_DELETE, modify, Make<CXdslVcVlanAccessControlListDlg>(kLinePort), Peer::Both,
         kAsTheSampleHoldsIt},
        // A MAC is typed: nothing typed, nothing goes.
        {"bridge/AccessControlDlgs.cpp", "CXdslVcVlanAccessControlListDlg CXdslAccessControlDlg",
         "a PVC's access control, added, nothing typed", IDD_XDSL_PVC_ACL_LIST, IDC_ADD, add,
         Make<CXdslVcVlanAccessControlListDlg>(kLinePort), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_XDSL_ACL_ADD)},
        {"bridge/ConfiguredFdbDlgs.cpp", "CXdslConfiguredFdbListDlg", "configured FDB, Delete with none chosen",
         IDD_CONFIGURED_FDB_LIST, ID_DELETE, modify, Make<CXdslConfiguredFdbListDlg>(), Peer::Direct,
         kAsTheSampleHoldsIt},
        {"bridge/ConfiguredFdbDlgs.cpp", "CXdslConfiguredFdbListDlg CXdslStaticMacSettingDlg",
         "static MAC, added, nothing typed", IDD_CONFIGURED_FDB_LIST, IDC_ADD, add, Make<CXdslConfiguredFdbListDlg>(),
         Peer::Direct, kAsTheSampleHoldsIt, {}, ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_STATIC_MAC_SETTING)},
        {"bridge/FdbEntryListDlg.cpp", "CFdbEntryListDlg", "filtering database, Delete with none chosen",
         IDD_FDB_ENTRY_LIST, IDC_DELETE, modify, Make<CFdbEntryListDlg>(), Peer::Direct, kAsTheSampleHoldsIt},
        {"bridge/MacSpoofingStatusListDlg.cpp", "CXdslMacSpoofingStatusListDlg", "MAC spoofing, Permit with none chosen",
         IDD_MAC_SPOOFING_STATUS_LIST, ID_SPOOF_PERMIT, modify, Make<CXdslMacSpoofingStatusListDlg>(), Peer::Direct,
         kAsTheSampleHoldsIt},
    };
}

// Runs without a peer argument, so against the helper's default, the NE itself. The table is built
// anew for each test, so no dialog or edge is carried from one run to the next.
TEST_F(ReadThenWrite, AnUntouchedBridgingWriteLeavesTheNeAsItWas)
{
    ExpectUntouchedRoundTrip(BridgeRoundTripRows());
}

// The same table against the server, where a row or edge meant only for the direct NE has no part.
TEST_F(ReadThenWrite, AnUntouchedBridgingWriteLeavesTheServerAsItWas)
{
    ExpectUntouchedRoundTrip(BridgeRoundTripRows(), Peer::Server);
}

// Uses the other table, because here the read fails and there is no data to compare: what counts
// is that no set is sent.
TEST_F(ReadThenWrite, ABridgingDialogWhoseReadFailedWritesNothing)
{
    ExpectNoWriteAfterAFailedRead(BridgeWritingDialogs());
}

// Repeated for the server because a dialog there reads and writes by another path, so a refusal
// that holds against the NE does not prove this one.
TEST_F(ReadThenWrite, ABridgingDialogWhoseReadFailedWritesNothingOnTheServer)
{
    ExpectNoWriteAfterAFailedRead(BridgeWritingDialogs(), Peer::Server);
}

} // namespace
} // namespace ovram
