#include "bridge/Register.h"

#include "app/MainFrame.h"
#include "bridge/CosMappingDlg.h"
#include "bridge/FdbEntryListDlg.h"
#include "res/ids/Menus.h"

namespace ovram {

namespace {

// The frame's entity, or the NE itself when none is selected.
CEntityRef SelectedOrNe(CMainFrame& frame)
{
    const CEntityRef selected = frame.GetSelectedEntity();
    return selected.Index() != 0 ? selected : CEntityRef(1);
}

} // namespace

void RegisterBridgeCommands()
{
    CMainFrame::RegisterCommand(ID_COS_MAPPING, [](CMainFrame& frame) {
        OpenCosMappingDialog(frame.GetSelectedNe(), SelectedOrNe(frame));
    });
    CMainFrame::RegisterCommandCondition(ID_COS_MAPPING, [](const CMainFrame&) { return true; });
    // The filtering database of the selected line card or port (the NE
    // itself: its first line card).
    CMainFrame::RegisterCommand(ID_XDSL_BRIDGE_FDB, [](CMainFrame& frame) {
        CFdbEntryListDlg dlg;
        const CEntityRef entity = frame.GetSelectedEntity();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), entity.Index() != 0 ? &entity : nullptr);
        dlg.DoModal();
    });
}

} // namespace ovram
