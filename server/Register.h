#pragma once
// What the program calls once at start-up so that the main frame reaches the
// administration windows of this folder: "Synchronize NE Profiles" (the
// chosen kinds of common profiles copied from the server's templates to
// NEs), "DB Backup and Restore", "Verify Configuration between Server and
// NE", "Management Options", "Server System Monitoring" and "Server System
// Time", registered by the class names the command table opens; and the
// download of the alarm definition templates the definition list asks for.

namespace ovram {

void RegisterServerCommands();

} // namespace ovram
