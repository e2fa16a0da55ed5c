// The read-then-write table's rows of the bridging dialogs (the fixture and
// what each row must show: tests/support/ReadThenWrite.h): against an NE
// that refuses their read or leaves it unanswered, the write control is
// greyed or refuses with a message, and no set reaches the NE. A list whose
// read failed holds no row, so its row commands write nothing either.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bridge/AccessControlDlgs.h"
#include "bridge/ConfiguredFdbDlgs.h"
#include "bridge/UpstreamCosMappingDlg.h"
#include "bridge/DhcpRelayDlgs.h"
#include "bridge/FdbEntryListDlg.h"
#include "bridge/IgmpSettingDlgs.h"
#include "bridge/LinkAggregationDlgs.h"
#include "bridge/MacSpoofingStatusListDlg.h"
#include "bridge/PortAgentIdDlgs.h"
#include "bridge/PppoeSettingDlg.h"
#include "xdsl/ProtocolVlanDlgs.h"
#include "bridge/RstpDlgs.h"
#include "bridge/TrunkPortDlgs.h"
#include "xdsl/VlanBitmapDlgs.h"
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

namespace ovram {
namespace {

using test::Make, test::Peer, test::ReadThenWrite, test::WritingDialog;

constexpr EntityIndex kLinePort = 10101;
constexpr EntityIndex kUplink = 10501;

std::vector<WritingDialog> BridgeWritingDialogs()
{
    const std::vector<std::uint8_t> modify{kAccessModify};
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

TEST_F(ReadThenWrite, ABridgingDialogWhoseReadFailedWritesNothing)
{
    ExpectNoWriteAfterAFailedRead(BridgeWritingDialogs());
}

TEST_F(ReadThenWrite, ABridgingDialogWhoseReadFailedWritesNothingOnTheServer)
{
    ExpectNoWriteAfterAFailedRead(BridgeWritingDialogs(), Peer::Server);
}

} // namespace
} // namespace ovram
