#include "xdsl/Register.h"

#include <cstdio>
#include <string>

#include "app/DialogOpeners.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "ne/NeDlg.h"
#include "res/ids/Menus.h"
#include "server/TemplateDownloadDlg.h"
#include "xdsl/BoardDlgs.h"
#include "xdsl/McastFastProvisionDlgs.h"
#include "xdsl/MulticastChannelListDlg.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/ShdslPortListDlg.h"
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

} // namespace

void RegisterXdslCommands()
{
    CMainFrame::RegisterCommand(ID_ADSL_PROFILE, [](CMainFrame& frame) { OpenProfileList(frame, kFamilyAdsl, false); });
    CMainFrame::RegisterCommand(ID_ADSL_PROFILE_TEMPLATE,
                                [](CMainFrame& frame) { OpenProfileList(frame, kFamilyAdsl, true); });
    CMainFrame::RegisterCommand(ID_VLAN_PROFILE, [](CMainFrame& frame) { OpenProfileList(frame, kFamilyVlan, false); });
    CMainFrame::RegisterCommand(ID_VLAN_PROFILE_TEMPLATE,
                                [](CMainFrame& frame) { OpenProfileList(frame, kFamilyVlan, true); });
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
    // One multicast channel given to the line ports of a range of cards.
    CMainFrame::RegisterCommand(ID_MULTICAST_FAST_PROVISION, [](CMainFrame& frame) {
        CXdslMulticastChannelFastProvisionDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntityOrNe();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), &entity);
        dlg.DoModal();
    });
}

} // namespace ovram
