/*
 * Registers the bridging dialogs under the names by which commands open them, and supplies two
 * functions that other code calls by opener type. Registration opens no dialog and asks no NE;
 * that happens when a command or an opener is used.
 */
#include "bridge/Register.h"

#include "app/CommandTable.h"
#include "bridge/AccessControlDlgs.h"
#include "bridge/ConfiguredFdbDlgs.h"
#include "bridge/UpstreamCosMappingDlg.h"
#include "bridge/DhcpRelayDlgs.h"
#include "bridge/FdbEntryListDlg.h"
#include "bridge/IgmpSettingDlgs.h"
#include "bridge/LinkAggregationDlgs.h"
#include "bridge/MacSpoofingStatusListDlg.h"
#include "bridge/MulticastStatusDlgs.h"
#include "bridge/PortAgentIdDlgs.h"
#include "bridge/PortSessionListDlgs.h"
#include "bridge/PppoeSettingDlg.h"
#include "bridge/RstpDlgs.h"
#include "bridge/SfpInformationStatusDlg.h"
#include "bridge/TrunkPortDlgs.h"
#include "kit/DialogOpeners.h"

namespace ovram {

void RegisterBridgeCommands()
{
    // The dialogs the main frame's command table opens, by the names its
    // rows give.
    RegisterCommandDialog<CUpstreamCosMappingDlg>("CUpstreamCosMappingDlg");
    // The name is plain text that the compiler does not compare with the class. Renaming a class
    // therefore means changing its string and the command table's row together, or the command no
    // longer finds its dialog.
    RegisterCommandDialog<CFdbEntryListDlg>("CFdbEntryListDlg");
    RegisterCommandDialog<CLinkAggregationSettingDlg>("CLinkAggregationSettingDlg");
    RegisterCommandDialog<CTrunkLinkAggregationDlg>("CTrunkLinkAggregationDlg");
    RegisterCommandDialog<CLinkAggregationStatusDlg>("CLinkAggregationStatusDlg");
    RegisterCommandDialog<CRstpTrunkPortDlg>("CRstpTrunkPortDlg");
    RegisterCommandDialog<CRstpStatusDlg>("CRstpStatusDlg");
    RegisterCommandDialog<CTrunkPortListDlg>("CTrunkPortListDlg");
    RegisterCommandDialog<CTrunkPortDlg>("CTrunkPortDlg");
    RegisterCommandDialog<CSfpInformationStatusDlg>("CSfpInformationStatusDlg");
    RegisterCommandDialog<CXdslConfiguredFdbListDlg>("CXdslConfiguredFdbListDlg");
    RegisterCommandDialog<CXdslAccessControlListDlg>("CXdslAccessControlListDlg");
    // The dialog for a single port's agent ID has no entry here, since this list opens it.
    RegisterCommandDialog<CXdslPortAgentIdListDlg>("CXdslPortAgentIdListDlg");
    RegisterCommandDialog<CPppoeSettingDlg>("CPppoeSettingDlg");
    // Both session lists are registered as their concrete classes; the base they share is abstract
    // and cannot be created.
    RegisterCommandDialog<CDhcpSessionInfoListDlg>("CDhcpSessionInfoListDlg");
    RegisterCommandDialog<CPppoeSessionInfoListDlg>("CPppoeSessionInfoListDlg");
    RegisterCommandDialog<CDhcpSettingDlg>("CDhcpSettingDlg");
    RegisterCommandDialog<CDhcpRelayServerListDlg>("CDhcpRelayServerListDlg");
    RegisterCommandDialog<CDhcpBroadcastControlDlg>("CDhcpBroadcastControlDlg");
    RegisterCommandDialog<CIgmpSnoopingProxySettingDlg>("CIgmpSnoopingProxySettingDlg");
    RegisterCommandDialog<CIgmpSnoopingSettingDlg>("CIgmpSnoopingSettingDlg");
    RegisterCommandDialog<CIgmpProxySettingDlg>("CIgmpProxySettingDlg");
    RegisterCommandDialog<CXdslMacSpoofingStatusListDlg>("CXdslMacSpoofingStatusListDlg");
    // The NE's live multicast state; the frame asks the NE's IGMP mode
    // before either opens.
    RegisterCommandDialog<CMulticastChannelStatusListDlg>("CMulticastChannelStatusListDlg");
    RegisterCommandDialog<CMulticastGroupMembershipListDlg>("CMulticastGroupMembershipListDlg");
    // Passes the address of the function, so the mode is asked at the time of the call and not at
    // start-up.
    RegisterOpener<opens::IgmpRuns>(&IgmpRunsOn);
    // The PVC lists of the xDSL folder open the access control of one PVC.
    RegisterOpener<opens::PvcAccessControl>(
        [](std::uint32_t neId, const CEntityRef& port, std::uint8_t vpi, std::uint16_t vci) {
            // The dialog lives on the stack for one modal run. Entity and PVC have to be set
            // before DoModal, which returns once the dialog has closed.
            CXdslVcVlanAccessControlListDlg dlg;
            dlg.SetNeEntity(static_cast<int>(neId), &port);
            dlg.SetPvc(vpi, vci);
            // The result of DoModal is dropped, so the caller does not learn whether OK or Cancel
            // ended the dialog.
            dlg.DoModal();
        });
}

} // namespace ovram
