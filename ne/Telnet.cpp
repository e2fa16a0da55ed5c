/*
 * Builds a command line for the telnet program and starts it. TelnetToNe checks the privilege and
 * copies the NE's address, LaunchTelnet adds the settings, and TelnetArguments turns them into the
 * argument vector.
 */
#include "ne/Telnet.h"

#include <array>

#include "core/NeRecord.h"
#include "core/Settings.h"
#include "core/icmp/EchoPacket.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "ne/DiagnosticPickers.h"
#include "ne/NeTextChecks.h"
#include "platform/ProgramStart.h"
#include "res/ids/Diagnostics.h"
#include "res/ids/Strings.h"

namespace ovram {

std::vector<std::string> TelnetArguments(std::string program, const std::string& dottedAddress, unsigned port)
{
    program = TrimBlanks(program);
    if (program.empty())
        program = kDefaultTelnetProgram;
    std::vector<std::string> argv;
    // Only the exact name gets the terminal: a blank setting or " telnet " does, a full path
    // ending in telnet does not. The program must follow "-e", which takes the command to run.
    if (program == kDefaultTelnetProgram)
        argv = {kTerminalEmulator, "-e"};
    argv.push_back(program);
    // The port goes in only behind an address; alone it would stand where telnet expects the host.
    if (!dottedAddress.empty()) {
        argv.push_back(dottedAddress);
        argv.push_back(std::to_string(port));
    }
    return argv;
}

bool LaunchTelnet(const std::uint8_t* address)
{
    const std::string& profile = BaseHost().ProfilePath();
    const auto port = static_cast<unsigned>(ReadSetting(Setting::TelnetPort, profile));
    const std::string dotted =
        address != nullptr ? icmp::DottedIpv4({address[0], address[1], address[2], address[3]}) : std::string{};
    return ui::StartProgram(TelnetArguments(ReadSettingText(Setting::TelnetProgram, profile), dotted, port));
}

void TelnetToNe(std::uint32_t neId)
{
    CDataStore& store = BaseHost().Store();
    if (!store.MayUse(PrivilegeFunction::Nes, access::kQuery)) {
        (void)ShowErrorMessage(IDS_ERR_NO_PRIVILEGE);
        return;
    }
    // Kept apart from the address, since an unknown NE leaves four zero bytes that would otherwise
    // be passed on as a host.
    bool known = false;
    std::array<std::uint8_t, 4> address{};
    {
        const CStoreLock hold(store, kStorePassWaitMs);
        if (const CNeRecord* ne = store.FindNe(neId)) {
            known = true;
            address = {ne->ip[0], ne->ip[1], ne->ip[2], ne->ip[3]};
        }
    }
    if (!LaunchTelnet(known ? address.data() : nullptr))
        (void)ShowErrorMessage(IDS_FAIL_START_TELNET);
}

} // namespace ovram
