#pragma once
// The main-frame commands of user administration, and the window of an
// incoming mail.

namespace ovram {

void RegisterUserCommands();

} // namespace ovram
