#include "bridge/Register.h"

#include "app/MainFrame.h"
#include "bridge/AccessControlDlgs.h"
#include "bridge/BroadcastVlanDlg.h"
#include "bridge/ConfiguredFdbListDlg.h"
#include "bridge/CosMappingDlg.h"
#include "bridge/DhcpRelayDlgs.h"
#include "bridge/FdbEntryListDlg.h"
#include "bridge/LinkAggregationDlgs.h"
#include "bridge/PortAgentIdDlgs.h"
#include "bridge/PortSessionListDlgs.h"
#include "bridge/PppoeSettingDlg.h"
#include "bridge/RstpDlgs.h"
#include "bridge/SfpInformationDlg.h"
#include "bridge/TrunkPortDlgs.h"
#include "bridge/VlanBitmapDlgs.h"
#include "res/ids/Menus.h"

namespace ovram {

void RegisterBridgeCommands()
{
    CMainFrame::RegisterCommand(ID_COS_MAPPING, [](CMainFrame& frame) {
        OpenCosMappingDialog(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    // The filtering database of the selected line card or port (the NE
    // itself: its first line card).
    CMainFrame::RegisterCommand(ID_XDSL_BRIDGE_FDB, [](CMainFrame& frame) {
        CFdbEntryListDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntity();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), entity.Index() != 0 ? &entity : nullptr);
        dlg.DoModal();
    });
    // Link aggregation and the rapid spanning tree of the uplink ports.
    CMainFrame::RegisterCommand(ID_LINK_AGGREGATION, [](CMainFrame& frame) {
        OpenLinkAggregationSettingDialog(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    CMainFrame::RegisterCommand(ID_STATIC_LINK_AGGREGATION,
                                [](CMainFrame& frame) { OpenTrunkLinkAggregationDialog(frame.GetSelectedNe()); });
    CMainFrame::RegisterCommand(ID_LINK_AGGREGATION_STATUS, [](CMainFrame& frame) {
        OpenLinkAggregationStatusDialog(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    CMainFrame::RegisterCommand(ID_RSTP_SETTING, [](CMainFrame& frame) {
        OpenRstpSettingDialog(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    CMainFrame::RegisterCommand(ID_RSTP_STATUS, [](CMainFrame& frame) {
        OpenRstpStatusDialog(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    // Trunk ports: the list for the selection (the NE itself when none),
    // the port dialog only for a selected port.
    CMainFrame::RegisterCommand(ID_TRUNK_PORT_LIST, [](CMainFrame& frame) {
        OpenTrunkPortList(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    CMainFrame::RegisterCommand(ID_TRUNK_PORT, [](CMainFrame& frame) {
        OpenTrunkPortDialog(frame.GetSelectedNe(), frame.GetSelectedEntity());
    });
    CMainFrame::RegisterCommand(ID_SFP_INFORMATION, [](CMainFrame& frame) {
        OpenSfpInformationDialog(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    // The configured entries and the source-MAC access control under the
    // selected entity (the NE itself when none is selected).
    CMainFrame::RegisterCommand(ID_XDSL_STATIC_FDB, [](CMainFrame& frame) {
        CXdslConfiguredFdbListDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntityOrNe();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), &entity);
        dlg.DoModal();
    });
    CMainFrame::RegisterCommand(ID_XDSL_ACCESS_CONTROL, [](CMainFrame& frame) {
        CXdslAccessControlListDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntityOrNe();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), &entity);
        dlg.DoModal();
    });
    // The DHCP agent IDs of the line ports under the selection and the
    // NE's PPPoE switch.
    CMainFrame::RegisterCommand(ID_PORT_AGENT_ID, [](CMainFrame& frame) {
        OpenPortAgentIdList(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    CMainFrame::RegisterCommand(ID_PPPOE_SETTING, [](CMainFrame& frame) {
        OpenPppoeSettingDialog(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    // The DHCP and PPPoE sessions of the selected line card or port (the NE
    // itself: its first line card).
    CMainFrame::RegisterCommand(ID_DHCP_SESSION_INFO, [](CMainFrame& frame) {
        OpenPortSessionList<CDhcpSessionInfoListDlg>(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    CMainFrame::RegisterCommand(ID_PPPOE_SESSION_INFO, [](CMainFrame& frame) {
        OpenPortSessionList<CPppoeSessionInfoListDlg>(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    // The VLANs of the uplink ports (for the NE, no entity) and those whose
    // broadcasts the selected line card forwards (the NE: its first card).
    CMainFrame::RegisterCommand(ID_MANUAL_VLAN_SETTING,
                                [](CMainFrame& frame) { OpenManualVlanSettingDialog(frame.GetSelectedNe()); });
    CMainFrame::RegisterCommand(ID_UGE_VLAN_STATUS, [](CMainFrame& frame) { OpenTrunkVlanList(frame.GetSelectedNe()); });
    CMainFrame::RegisterCommand(ID_BROADCAST_FILTER_STATUS, [](CMainFrame& frame) {
        OpenBroadcastVlanDialog(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    // The NE's DHCP relay: its switches, its servers and the broadcast limit.
    CMainFrame::RegisterCommand(ID_DHCP_SETTING, [](CMainFrame& frame) {
        OpenDhcpSettingDialog(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    CMainFrame::RegisterCommand(ID_DHCP_RELAY_SERVERS, [](CMainFrame& frame) {
        OpenDhcpRelayServerList(frame.GetSelectedNe(), frame.GetSelectedEntityOrNe());
    });
    CMainFrame::RegisterCommand(ID_DHCP_BROADCAST_CONTROL,
                                [](CMainFrame& frame) { OpenDhcpBroadcastControlDialog(frame.GetSelectedNe()); });
}

} // namespace ovram
