#pragma once
// What the program calls once at start-up so that the main frame reaches the
// administration commands of this folder: "Synchronize NE Profiles" (the
// chosen kinds of common profiles copied from the server's templates to
// NEs, for the frame's selected location and NE), "DB Backup and Restore",
// "Verify Configuration between Server and NE", "Management Options",
// "Server System Monitoring" and "Server System Time".

namespace ovram {

void RegisterServerCommands();

} // namespace ovram
