#include "xdsl/Register.h"

#include <cstdio>
#include <string>

#include "app/DialogOpeners.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "fault_pm/Register.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "ne/NeDlg.h"
#include "res/ids/Menus.h"
#include "server/TemplateDownloadDlg.h"
#include "xdsl/AdslPortListDlg.h"
#include "xdsl/BitsAllocationDlg.h"
#include "xdsl/BoardDlgs.h"
#include "xdsl/FastProvisionDlg.h"
#include "xdsl/LoopDiagnosisDlg.h"
#include "xdsl/LoopMonitoringDlg.h"
#include "xdsl/McastFastProvisionDlgs.h"
#include "xdsl/MulticastChannelListDlg.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/RateStatusDlgs.h"
#include "xdsl/RecordNames.h"
#include "xdsl/SeltDlg.h"
#include "xdsl/ShdslLineProfileDlg.h"
#include "xdsl/ShdslPmThresholdProfileDlg.h"
#include "xdsl/ShdslPortListDlg.h"
#include "xdsl/SubscriberDlgs.h"
#include "xdsl/VlanMacLimitDlgs.h"
#include "xdsl/VlanMembershipDlg.h"
#include "xdsl/XdslIpoaNextHopDlg.h"
#include "xdsl/XdslMulticastServiceProfileDlg.h"
#include "xdsl/XdslVcVlanListDlg.h"

namespace ovram {

namespace {

void OpenProfileList(CMainFrame& frame, std::uint8_t family, bool templates)
{
    if (templates && App().IsDirectControl() != 0)
        return;
    CProfileListDlg dlg;
    dlg.SetFamily(family);
    dlg.SetTemplateMode(templates ? 1 : 0);
    dlg.SetInitialPage(0);
    if (templates) {
        const std::uint32_t location = frame.GetSelectedLocation();
        dlg.SetLocationId(static_cast<int>(location != 0 ? location : App().UserScope()));
    }
    const CEntityRef entity = frame.GetSelectedEntity();
    dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), entity.Index() != 0 ? &entity : nullptr);
    dlg.DoModal();
}

// What the xDSL port selection's modes open for a chosen port: the dialog
// of an ADSL port and that of an SHDSL port (null: none for that kind).
using PortDialogOpener = void (*)(std::uint32_t neId, const CEntityRef& port);
struct PortFunction {
    int mode;
    PortDialogOpener adsl;
    PortDialogOpener shdsl;
};
constexpr PortFunction kPortFunctions[] = {
    {CXdslPortSelectionDlg::kRateStatus, &OpenForEntity<CAdslRateStatusDlg>, &OpenForEntity<CShdslRateStatusDlg>},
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

// A port function from the frame: the selected port's dialog; with anything
// else selected the port selection in that mode, which opens it for the port
// chosen there.
void OpenPortFunctionOfSelection(CMainFrame& frame, int mode, bool shdsl)
{
    const CEntityRef entity = frame.GetSelectedEntityOrNe();
    const PortDialogOpener open = PortDialogOf(mode, shdsl);
    if (open != nullptr && entity.Address().count == kLevelPort)
        open(frame.GetSelectedNe(), entity);
    else
        OpenXdslPortSelection(frame.GetSelectedNe(), entity, mode);
}

} // namespace

void RegisterXdslCommands()
{
    // Line tests of an ADSL port.
    CMainFrame::RegisterCommand(ID_XDSL_LOOP_DIAGNOSIS, [](CMainFrame& frame) {
        OpenPortFunctionOfSelection(frame, CXdslPortSelectionDlg::kLoopDiagnosis, false);
    });
    CMainFrame::RegisterCommand(ID_XDSL_LOOP_MONITORING, [](CMainFrame& frame) {
        OpenPortFunctionOfSelection(frame, CXdslPortSelectionDlg::kLoopMonitoring, false);
    });
    CMainFrame::RegisterCommand(ID_XDSL_SELT, [](CMainFrame& frame) {
        OpenPortFunctionOfSelection(frame, CXdslPortSelectionDlg::kSingleEndedLoopTest, false);
    });

    CMainFrame::RegisterCommand(ID_ADSL_PROFILE, [](CMainFrame& frame) { OpenProfileList(frame, kFamilyAdsl, false); });
    CMainFrame::RegisterCommand(ID_ADSL_PROFILE_TEMPLATE,
                                [](CMainFrame& frame) { OpenProfileList(frame, kFamilyAdsl, true); });
    CMainFrame::RegisterCommand(ID_VLAN_PROFILE, [](CMainFrame& frame) { OpenProfileList(frame, kFamilyVlan, false); });
    CMainFrame::RegisterCommand(ID_VLAN_PROFILE_TEMPLATE,
                                [](CMainFrame& frame) { OpenProfileList(frame, kFamilyVlan, true); });
    CMainFrame::RegisterCommand(ID_SHDSL_PROFILE, [](CMainFrame& frame) { OpenProfileList(frame, kFamilyShdsl, false); });
    CMainFrame::RegisterCommand(ID_SHDSL_PROFILE_TEMPLATE,
                                [](CMainFrame& frame) { OpenProfileList(frame, kFamilyShdsl, true); });
    CMainFrame::RegisterCommand(ID_XDSL_IPOA_NEXT_HOP, [](CMainFrame& frame) {
        CXdslIpoaNextHopListDlg dlg;
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()));
        dlg.DoModal();
    });
    // The PVCs of the selected port, card or shelf (the NE itself when none).
    CMainFrame::RegisterCommand(ID_XDSL_VC_VLAN, [](CMainFrame& frame) {
        CXdslVcVlanListDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntityOrNe();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), &entity);
        dlg.DoModal();
    });
    // The multicast channels of the line ports under the selection (the NE
    // itself when none is selected).
    CMainFrame::RegisterCommand(ID_XDSL_MULTICAST_CHANNEL, [](CMainFrame& frame) {
        CXdslMulticastChannelListDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntityOrNe();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), &entity);
        dlg.DoModal();
    });
    // The VLAN membership grid of the selected NE (with its entity) and the
    // MAC limits of its VLANs.
    CMainFrame::RegisterCommand(ID_XDSL_VLAN_MEMBERSHIP, [](CMainFrame& frame) {
        CVlanMembershipListDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntityOrNe();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), &entity);
        dlg.DoModal();
    });
    CMainFrame::RegisterCommand(ID_VLAN_MAC_LIMIT, [](CMainFrame& frame) {
        CVlanMacLimitListDlg dlg;
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()));
        dlg.DoModal();
    });
    // The boards of the selected NE, shelf, slot or port.
    for (const FrameCommand& c : BoardCommands())
        CMainFrame::RegisterCommand(c.id, c.run);
    // The per-port functions: from the frame, from the port lists and from
    // the port selection's modes.
    CMainFrame::RegisterCommand(ID_XDSL_RATE_STATUS, [](CMainFrame& frame) {
        OpenPortFunctionOfSelection(frame, CXdslPortSelectionDlg::kRateStatus, false);
    });
    CMainFrame::RegisterCommand(ID_SHDSL_RATE_STATUS, [](CMainFrame& frame) {
        OpenPortFunctionOfSelection(frame, CXdslPortSelectionDlg::kRateStatus, true);
    });
    CMainFrame::RegisterCommand(ID_XDSL_BITS_ALLOCATION, [](CMainFrame& frame) {
        OpenPortFunctionOfSelection(frame, CXdslPortSelectionDlg::kBitsAllocation, false);
    });
    RegisterOpener<opens::AdslRateStatus>(&OpenForEntity<CAdslRateStatusDlg>);
    RegisterOpener<opens::ShdslRateStatus>(&OpenForEntity<CShdslRateStatusDlg>);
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
    // The ADSL port list: of the frame's selection (the NE itself when none
    // is selected), and of an NE of the NE list.
    CMainFrame::RegisterCommand(ID_ADSL_PORT_SETTING, [](CMainFrame& frame) {
        CAdslPortListDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntityOrNe();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), &entity);
        dlg.DoModal();
    });
    RegisterOpener<opens::AdslPorts>([](std::uint32_t neId) {
        CAdslPortListDlg dlg;
        const CEntityRef ne(1);
        dlg.SetNeEntity(static_cast<int>(neId), &ne);
        dlg.DoModal();
    });
    // The port and PVC fast provision of the selected NE; a selected card or
    // port preselects its range and type.
    CMainFrame::RegisterCommand(ID_XDSL_FAST_PROVISION, [](CMainFrame& frame) {
        CXdslFastProvisionDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntityOrNe();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), &entity);
        dlg.DoModal();
    });
    // The SHDSL ports of the selection (the NE itself when none), and of an
    // NE from the NE list.
    CMainFrame::RegisterCommand(ID_SHDSL_PORT_SETTING, [](CMainFrame& frame) {
        CShdslPortListDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntityOrNe();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), &entity);
        dlg.DoModal();
    });
    RegisterOpener<opens::ShdslPorts>([](std::uint32_t neId) {
        CShdslPortListDlg dlg;
        const CEntityRef ne(1);
        dlg.SetNeEntity(static_cast<int>(neId), &ne);
        dlg.DoModal();
    });
    // An SHDSL port's profiles, shown by name from its port dialog.
    RegisterOpener<opens::ShdslLineProfileShow>([](std::uint32_t neId, const std::string& name) {
        ShowProfileByName<CShdslLineProfileDlg, ShdslLineProfileRecord>(nullptr, static_cast<int>(neId), name);
    });
    RegisterOpener<opens::ShdslPmThresholdProfileShow>([](std::uint32_t neId, const std::string& name) {
        ShowProfileByName<CShdslPmThresholdProfileDlg, ShdslPmThresholdProfileRecord>(nullptr, static_cast<int>(neId),
                                                                                      name);
    });
    // One multicast channel given to the line ports of a range of cards.
    CMainFrame::RegisterCommand(ID_MULTICAST_FAST_PROVISION, [](CMainFrame& frame) {
        CXdslMulticastChannelFastProvisionDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntityOrNe();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), &entity);
        dlg.DoModal();
    });
}

} // namespace ovram
