#include "server/Register.h"

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "res/ids/Menus.h"
#include "server/SynchronizeNeProfilesDlg.h"

namespace ovram {

void RegisterServerCommands()
{
    CMainFrame::RegisterCommand(ID_SYNC_NE_PROFILES, [](CMainFrame& frame) {
        // The server's template store does not exist in direct control.
        if (App().IsDirectControl() != 0)
            return;
        CSynchronizeNeProfilesDlg dlg;
        const std::uint32_t location = frame.GetSelectedLocation();
        dlg.SetLocationId(static_cast<int>(location != 0 ? location : App().UserScope()));
        const CEntityRef entity = frame.GetSelectedEntity();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), entity.Index() != 0 ? &entity : nullptr);
        dlg.DoModal();
    });
}

} // namespace ovram
