// ovram: the management client. It runs in its working directory, which
// holds Ovram.ini and the definition files; the command line asks for direct
// control only until Ovram.ini says which mode was used last.

#include <cstdio>
#include <string>

#include "app/DialogOpeners.h"
#include "app/FrameView.h"
#include "app/LocationCommands.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "bridge/Register.h"
#include "fault_pm/AlarmSetupCommands.h"
#include "fault_pm/NeAlarmLogDlg.h"
#include "fault_pm/Register.h"
#include "ne/FirmwareCommands.h"
#include "ne/FrameCommands.h"
#include "ne/NeClockCommands.h"
#include "ne/TransferCommands.h"
#include "ne/Register.h"
#include "platform/Application.h"
#include "res/Resources.h"
#include "server/Register.h"
#include "server/users/Register.h"
#include "xdsl/Register.h"

namespace {

// What the dialog folders add to the main frame: their views by view code and
// the commands their dialogs serve. Commands not registered stay greyed.
void RegisterFolders()
{
    ovram::RegisterRackAndMapViews();
    ovram::RegisterFaultPmViews();
    for (const ovram::FrameCommand& c : ovram::LocationCommands())
        ovram::CMainFrame::RegisterCommand(c.id, c.run);
    for (const ovram::FrameCommand& c : ovram::NeClockCommands())
        ovram::CMainFrame::RegisterCommand(c.id, c.run);
    for (const ovram::FrameCommand& c : ovram::AlarmSetupCommands())
        ovram::CMainFrame::RegisterCommand(c.id, c.run);
    ovram::RegisterOpener<ovram::opens::NeAlarmLog>(
        [](std::uint32_t ne, const ovram::CEntityRef& e) { ovram::OpenNeAlarmLogDialog(ne, &e); });
    ovram::RegisterFaultPmCommands();
    for (int command : ovram::NeTransferCommands())
        ovram::CMainFrame::RegisterCommand(command, [command](ovram::CMainFrame&) { (void)ovram::RunNeTransferCommand(command); });
    for (int command : ovram::FirmwareCommands())
        ovram::CMainFrame::RegisterCommand(command, [command](ovram::CMainFrame&) { (void)ovram::RunFirmwareCommand(command); });
    ovram::RegisterFirmwareOpeners();
    ovram::RegisterTransferWorkerWait();
    ovram::RegisterXdslCommands();
    ovram::RegisterServerCommands();
    ovram::RegisterUserCommands();
    ovram::RegisterBridgeCommands();
    ovram::RegisterNeCommands();
    // The frame's own commands (reset, flash, configuration, deletes, telnet,
    // help, stop) and the diagnostic dialogs.
    for (const ovram::FrameCommand& c : ovram::DiagnosticCommands())
        ovram::CMainFrame::RegisterCommand(c.id, c.run);
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    if (!ovram::res::InstallResources(&error)) {
        std::fprintf(stderr, "ovram: the program's resources do not parse:\n%s", error.c_str());
        return 1;
    }
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += std::string(i > 1 ? " " : "") + argv[i];
    ovram::ui::InitGui();
    RegisterFolders();
    ovram::CManagerApp app;
    app.SetWorkingDirectory("");
    app.SetCommandLine(arguments);
    return app.Run();
}
