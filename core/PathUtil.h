#pragma once
// The program keeps every file it reads or writes relative to one working
// directory, and its settings name those files Windows-style (".\EntConf\EntInfo.dat").
// This is the one place that turns such a name into a path of this system.

#include <string>
#include <string_view>

namespace ovram {

// The working directory: the process's current directory at the first call,
// unless SetWorkingDirectory chose another one. Never ends with a '/' (except "/").
[[nodiscard]] std::string WorkingDirectory();

// Makes `dir` the working directory for every later NativePath(). An empty
// text returns to the process's current directory.
void SetWorkingDirectory(std::string_view dir);

// Maps a path as the settings write it to a path of this system:
// backslashes become '/', a relative path is taken under WorkingDirectory(),
// leading ".\" or "./" parts and doubled separators are dropped. An absolute
// path keeps its place; applying NativePath twice changes nothing.
// An empty path gives the working directory itself.
[[nodiscard]] std::string NativePath(std::string_view path);

// The configuration file: "Ovram.ini" in the working directory.
[[nodiscard]] std::string ConfigFilePath();

} // namespace ovram
