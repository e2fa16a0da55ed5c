#pragma once
// The server simulator in this process, on loopback, with its sample
// network, and the Ovram.ini keys that point the client at it (server mode,
// notifications on a free port, the shortest refresh period of the frame).

#include <memory>
#include <string>

#include "core/IniFile.h"
#include "tests/support/TestSupport.h"
#include "tools/server_sim/SimServer.h"

namespace ovram::test {

// Null when the simulator could not start (error says why).
inline std::unique_ptr<sim::SimServer> StartSimulatedServer(const std::string& ini, std::string* error)
{
    sim::SimOptions o;
    o.port = 0;
    o.controlPort = 0;
    o.dataFile = SourcePath("tools/server_sim/network.dat");
    auto server = std::make_unique<sim::SimServer>(o);
    if (!server->Start(error))
        return nullptr;
    const struct {
        const char* section;
        const char* key;
        std::string value;
    } keys[] = {
        {"SYSTEM", "SERVERIP", "127.0.0.1"},
        {"SYSTEM", "DIRECTCONTROL", "0"},
        {"SYSTEM", "FRAMEREFRESHTIME", "2"},
        {"LINK", "SERVERPORT", std::to_string(server->Port())},
        {"LINK", "SERVERTRAPPORT", std::to_string(FreeUdpPort())},
    };
    for (const auto& k : keys)
        (void)WriteIniString(k.section, k.key, k.value.c_str(), ini.c_str());
    return server;
}

} // namespace ovram::test
