#include "xdsl/Register.h"

#include <cstdio>
#include <string>

#include "app/CommandTable.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "kit/DialogOpeners.h"
#include "ne/NeDlg.h"
#include "server/TemplateDownloadDlg.h"
#include "xdsl/AdslPortListDlg.h"
#include "xdsl/BitsAllocationDlg.h"
#include "xdsl/BoardDlgs.h"
#include "xdsl/ForwardingBroadcastVlansDlg.h"
#include "xdsl/FastProvisionDlgs.h"
#include "xdsl/LoopDiagnosisDlg.h"
#include "xdsl/LoopMonitoringDlg.h"
#include "xdsl/McastFastProvisionDlgs.h"
#include "xdsl/MulticastChannelListDlg.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/ProtocolVlanDlgs.h"
#include "xdsl/RateStatusDlgs.h"
#include "xdsl/SingleEndedLoopTestingDlg.h"
#include "xdsl/ShdslPortListDlg.h"
#include "xdsl/SubscriberDlgs.h"
#include "xdsl/VlanBitmapDlgs.h"
#include "xdsl/VlanMacLimitDlgs.h"
#include "xdsl/VlanMembershipListDlg.h"
#include "xdsl/XdslIpoaNextHopDlgs.h"
#include "xdsl/XdslMulticastServiceProfileDlgs.h"
#include "xdsl/XdslVcVlanListDlg.h"

namespace ovram {

namespace {

// What the xDSL port selection's modes open for a chosen port: the dialog
// of an ADSL port and that of an SHDSL port (null: none for that kind).
using PortDialogOpener = void (*)(std::uint32_t neId, const CEntityRef& port);
struct PortFunction {
    int mode;
    PortDialogOpener adsl;
    PortDialogOpener shdsl;
};
constexpr PortFunction kPortFunctions[] = {
    {CXdslPortSelectionDlg::kRateStatus, &OpenForEntity<CAdslCurrentRateStatusDlg>,
     &OpenForEntity<CShdslCurrentRateStatusDlg>},
    {CXdslPortSelectionDlg::kBitsAllocation, &OpenBitsAllocation, nullptr},
    // The line tests measure ADSL lines only.
    {CXdslPortSelectionDlg::kLoopMonitoring, &OpenForEntity<CXdslLoopMonitoringDlg>, nullptr},
    {CXdslPortSelectionDlg::kLoopDiagnosis, &OpenForEntity<CXdslLoopDiagnosisDlg>, nullptr},
    {CXdslPortSelectionDlg::kSingleEndedLoopTest, &OpenForEntity<CXdslSingleEndedLoopTestingDlg>, nullptr},
};

PortDialogOpener PortDialogOf(int mode, bool shdsl)
{
    for (const PortFunction& f : kPortFunctions)
        if (f.mode == mode)
            return shdsl ? f.shdsl : f.adsl;
    return nullptr;
}

} // namespace

void RegisterXdslCommands()
{
    // The dialogs the main frame's command table opens, by the names its
    // rows give.
    RegisterCommandDialog<CXdslLoopDiagnosisDlg>("CXdslLoopDiagnosisDlg");
    RegisterCommandDialog<CXdslLoopMonitoringDlg>("CXdslLoopMonitoringDlg");
    RegisterCommandDialog<CXdslSingleEndedLoopTestingDlg>("CXdslSingleEndedLoopTestingDlg");
    RegisterCommandDialog<CXdslBitsAllocationDlg>("CXdslBitsAllocationDlg");
    RegisterCommandDialog<CAdslCurrentRateStatusDlg>("CAdslCurrentRateStatusDlg");
    RegisterCommandDialog<CShdslCurrentRateStatusDlg>("CShdslCurrentRateStatusDlg");
    // One list for the NE's profiles and the server's templates of each
    // family: the row says which.
    RegisterCommandDialog<CProfileListDlg>("CProfileListDlg", [](CProfileListDlg& dlg, const CommandContext& c) {
        dlg.SetFamily(static_cast<std::uint8_t>(c.family));
        dlg.SetTemplateMode(c.mode);
        dlg.SetInitialPage(0);
    });
    RegisterCommandDialog<CXdslIpoaNextHopListDlg>("CXdslIpoaNextHopListDlg");
    RegisterCommandDialog<CXdslVcVlanListDlg>("CXdslVcVlanListDlg");
    RegisterCommandDialog<CXdslMulticastChannelListDlg>("CXdslMulticastChannelListDlg");
    RegisterCommandDialog<CVlanMembershipListDlg>("CVlanMembershipListDlg");
    RegisterCommandDialog<CVlanMacLimitListDlg>("CVlanMacLimitListDlg");
    RegisterCommandDialog<CManualVlanSettingDlg>("CManualVlanSettingDlg");
    RegisterCommandDialog<CTrunkVlanListDlg>("CTrunkVlanListDlg");
    RegisterCommandDialog<CXdslForwardingBroadcastVlansDlg>("CXdslForwardingBroadcastVlansDlg");
    RegisterCommandDialog<CProtocolVlanListDlg>("CProtocolVlanListDlg");
    RegisterCommandDialog<CBoardSettingListDlg>("CBoardSettingListDlg");
    RegisterCommandDialog<CInventoryManagementDlg>("CInventoryManagementDlg");
    RegisterCommandDialog<CAdslPortListDlg>("CAdslPortListDlg");
    RegisterCommandDialog<CShdslPortListDlg>("CShdslPortListDlg");
    RegisterCommandDialog<CXdslFastProvisionDlg>("CXdslFastProvisionDlg");
    RegisterCommandDialog<CXdslMulticastChannelFastProvisionDlg>("CXdslMulticastChannelFastProvisionDlg");

    // The per-port functions the port lists and the port selection's modes
    // open for a chosen port.
    RegisterOpener<opens::AdslRateStatus>(&OpenForEntity<CAdslCurrentRateStatusDlg>);
    RegisterOpener<opens::ShdslRateStatus>(&OpenForEntity<CShdslCurrentRateStatusDlg>);
    RegisterOpener<opens::XdslPortFunction>([](int mode, bool shdsl, std::uint32_t neId, const CEntityRef& port) {
        if (const PortDialogOpener open = PortDialogOf(mode, shdsl))
            open(neId, port);
    });
    // A multicast channel's service profile, shown by name.
    RegisterOpener<opens::McastServiceProfileShow>([](std::uint32_t neId, const std::string& name) {
        McastServiceProfileRecord profile{};
        std::snprintf(profile.name, sizeof profile.name, "%s", name.c_str());
        CXdslMulticastServiceProfileDlg dlg;
        dlg.SetNeEntity(static_cast<int>(neId));
        dlg.SetAccessMode(kAccessShow);
        dlg.SetRecord(profile, false);
        dlg.DoModal();
    });
    // "Subscriber" and the port lists' subscriber dialogs.
    RegisterSubscriberCommands();
    // The ADSL and SHDSL port lists of an NE of the NE list.
    RegisterOpener<opens::AdslPorts>([](std::uint32_t neId) {
        CAdslPortListDlg dlg;
        const CEntityRef ne(1);
        dlg.SetNeEntity(static_cast<int>(neId), &ne);
        dlg.DoModal();
    });
    RegisterOpener<opens::ShdslPorts>([](std::uint32_t neId) {
        CShdslPortListDlg dlg;
        const CEntityRef ne(1);
        dlg.SetNeEntity(static_cast<int>(neId), &ne);
        dlg.DoModal();
    });
}

} // namespace ovram
