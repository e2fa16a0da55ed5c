#include "bridge/Register.h"

#include "app/MainFrame.h"
#include "bridge/AccessControlDlgs.h"
#include "bridge/ConfiguredFdbListDlg.h"
#include "bridge/CosMappingDlg.h"
#include "bridge/FdbEntryListDlg.h"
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
}

} // namespace ovram
