#include "app/main/Folders.h"

#include "app/FrameView.h"
#include "app/LocationCommands.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "bridge/Register.h"
#include "fault_pm/Register.h"
#include "kit/DialogOpeners.h"
#include "ne/FirmwareCommands.h"
#include "ne/FrameCommands.h"
#include "ne/Register.h"
#include "ne/TransferCommands.h"
#include "server/Register.h"
#include "server/users/Register.h"
#include "xdsl/Register.h"

namespace ovram {

// What the dialog folders add to the main frame: their views by view code and
// the commands their dialogs serve. Commands not registered stay greyed.
void RegisterFolders()
{
    RegisterRackAndMapViews();
    RegisterFaultPmViews();
    RegisterLocationDialogs();
    RegisterFaultPmCommands();
    RegisterFirmwareOpeners();
    RegisterTransferWorkerWait();
    RegisterXdslCommands();
    RegisterServerCommands();
    RegisterUserCommands();
    RegisterBridgeCommands();
    RegisterNeCommands();
    // The frame's own commands (reset, flash, configuration, deletes, telnet,
    // help, stop).
    for (const FrameCommand& c : DiagnosticCommands())
        CMainFrame::RegisterCommand(c.id, c.run);
}

} // namespace ovram
