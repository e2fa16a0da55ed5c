#pragma once
// The main frame's commands that act by themselves rather than open a
// dialog: reset an NE, a card or a line port; write or erase the NE's
// configuration in flash; copy the configuration between the server and the
// NE; delete the selected location, NE or member; telnet; help; stop the
// running request. Each asks its right and, where it changes something, the
// person's Yes first; the driver reports a failed request under the
// command's failure title, the command only adds its success message.
// (The dialogs the frame opens are the command table's rows.)

#include <vector>

#include "app/LocationCommands.h"

namespace ovram {

class CMainFrame;

void OnReset(CMainFrame& frame);
void OnSaveConfiguration(CMainFrame& frame);
void OnEraseConfiguration(CMainFrame& frame);
void OnDownloadConfiguration(CMainFrame& frame);
void OnUploadConfiguration(CMainFrame& frame);
void OnDeleteLocation(CMainFrame& frame);
void OnDeleteNe(CMainFrame& frame);
void OnDeleteMember(CMainFrame& frame);
void OnHelp(CMainFrame& frame);
void OnStopTransaction(CMainFrame& frame);

// Every command above with its id, telnet among them.
std::vector<FrameCommand> DiagnosticCommands();

} // namespace ovram
