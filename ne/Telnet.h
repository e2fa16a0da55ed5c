#pragma once
// Telnet to an NE from the person's PC. The program is [SYSTEM] TELNETEXE
// ("telnet" when empty), given the NE's dotted address and
// [SYSTEM] TELNETPORT as two arguments of its own. "telnet" is a console
// program, so it is started inside the desktop's terminal emulator
// (x-terminal-emulator -e telnet <address> <port>); any other program is
// started as it is. Nothing goes through a shell: a TELNETEXE holding shell
// characters is a program name like any other.

#include <cstdint>
#include <string>
#include <vector>

namespace ovram {

inline constexpr const char* kDefaultTelnetProgram = "telnet";
inline constexpr const char* kTerminalEmulator = "x-terminal-emulator";

// The argument vector that starts the program (blanks trimmed off it) for
// the dotted address, or with no arguments when there is no address.
[[nodiscard]] std::vector<std::string> TelnetArguments(std::string program, const std::string& dottedAddress,
                                                       unsigned port);

// Starts the telnet program towards the address (null: without one), with
// the settings of the configuration file; false when it did not start.
[[nodiscard]] bool LaunchTelnet(const std::uint8_t* address);

// The frame's Telnet: the user needs query access to NEs ("No privilege");
// an NE not in the data store starts the program without an address; a
// program that does not start is reported.
void TelnetToNe(std::uint32_t neId);

} // namespace ovram
