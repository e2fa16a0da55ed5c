#pragma once
// The peers a logged-on client's tests start on loopback, and the
// Ovram.ini keys that point the client at them: the server simulator in
// this process with a network file (its sample network unless a test has
// one of its own), or the simulated NE (snmpd serving ne_direct.dat and
// rows of the test's own) in direct control.

#include <initializer_list>
#include <memory>
#include <string>

#include "core/IniFile.h"
#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "tools/server_sim/SimServer.h"

namespace ovram::test {

struct IniKey {
    const char* section;
    const char* key;
    std::string value;
};
inline void WriteIniKeys(const std::string& ini, std::initializer_list<IniKey> keys)
{
    for (const IniKey& k : keys)
        (void)WriteIniString(k.section, k.key, k.value.c_str(), ini.c_str());
}

// Null when the simulator could not start (error says why). The client is
// put in server mode with its notifications on a free port, a transaction
// time-out no loaded machine reaches (kFunctionWaitMs) and, with
// shortFrameRefresh, the shortest refresh period of the frame.
inline std::unique_ptr<sim::SimServer> StartSimulatedServer(
    const std::string& ini, std::string* error,
    const std::string& dataFile = SourcePath("tools/server_sim/network.dat"), bool shortFrameRefresh = true)
{
    sim::SimOptions o;
    o.port = 0;
    o.controlPort = 0;
    o.dataFile = dataFile;
    auto server = std::make_unique<sim::SimServer>(o);
    if (!server->Start(error))
        return nullptr;
    WriteIniKeys(ini, {{"SYSTEM", "SERVERIP", "127.0.0.1"},
                       {"SYSTEM", "DIRECTCONTROL", "0"},
                       {"LINK", "SERVERPORT", std::to_string(server->Port())},
                       {"LINK", "SERVERWAIT", std::to_string(kFunctionWaitMs)},
                       {"LINK", "SERVERTRAPPORT", std::to_string(FreeUdpPort())}});
    if (shortFrameRefresh)
        WriteIniKeys(ini, {{"SYSTEM", "FRAMEREFRESHTIME", "2"}});
    return server;
}

// How the client in direct control waits for the simulated NE: its wait
// (SNMPWAIT) is also its transaction time-out, so tests of a function keep
// one no loaded machine reaches.
struct DirectNeWait {
    // The longest wait the client's setting takes.
    static constexpr std::uint32_t kLongestMs = 240000;
    std::uint32_t snmpWaitMs = kFunctionWaitMs;
    int snmpRetry = 1;
};

// The simulated NE of direct control: ne_direct.dat and the rows given.
inline nesim::SimulatedNeOptions DirectNeOptions(const std::string& extraData = {})
{
    nesim::SimulatedNeOptions o;
    o.dataFile = nesim::SourceFile("tools/ne_sim/ne_direct.dat");
    o.extraData = extraData;
    return o;
}

// False when snmpd did not come up. The client is put in direct control of
// the NE, with its notifications on a free port.
inline bool StartDirectNe(nesim::SimulatedNe& ne, const std::string& ini, const std::string& extraData = {},
                          DirectNeWait wait = {})
{
    if (!ne.Start(DirectNeOptions(extraData)))
        return false;
    WriteIniKeys(ini, {{"SYSTEM", "DIRECTCONTROL", "1"},
                       {"LINK", "SNMPPORT", std::to_string(ne.Port())},
                       {"LINK", "SNMPTRAPPORT", std::to_string(FreeUdpPort())},
                       {"LINK", "SNMPWAIT", std::to_string(wait.snmpWaitMs)},
                       {"LINK", "SNMPRETRY", std::to_string(wait.snmpRetry)}});
    return true;
}

} // namespace ovram::test
