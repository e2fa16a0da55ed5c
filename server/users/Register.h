#pragma once
// The user administration windows the main frame's commands open, by the
// class names of the command table, and the window of an incoming mail.

namespace ovram {

void RegisterUserCommands();

} // namespace ovram
