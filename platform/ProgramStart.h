#pragma once
// Starting another program of the desktop (the telnet program, the help
// viewer) without a shell: the program gets its argument vector as it is,
// so no text in it is ever read as a command. The program is not watched
// after it started (its exit is collected so that it leaves no zombie).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ovram::ui {

// The program's path: a name holding '/' as it is (when executable); any
// other name looked up in the absolute directories of PATH, so that a
// program in the working directory (an empty or relative PATH entry) is
// never taken. Empty when none is found.
[[nodiscard]] std::string FindProgram(std::string_view name);

// Starts argv[0] (found with FindProgram) with the whole vector as its
// arguments; false when it is not found or does not start. When the program
// ends in failure (an exit status other than 0, or a signal), `failed` runs
// on the user-interface thread.
[[nodiscard]] bool StartProgram(const std::vector<std::string>& argv, std::function<void()> failed = {});

// Opens a file with the desktop's default viewer (xdg-open); false when the
// viewer cannot be started. The viewer ends in failure when it finds no
// program for the file: `failed` then runs on the user-interface thread.
[[nodiscard]] bool OpenWithDesktop(const std::string& path, std::function<void()> failed = {});

} // namespace ovram::ui
