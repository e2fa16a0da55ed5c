#pragma once
// Objects of the simulated NE read and written by net-snmp's own tools, as
// a test checks what the client wrote or sets what the NE will answer,
// beside the client's own driver.

#include <cstdio>
#include <string>

#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram::test {

// An object of the simulated NE as snmpget reads it (its value alone).
inline std::string ReadNeObject(nesim::SimulatedNe& ne, const std::string& oid)
{
    // The tool appends to its output file: each read starts a new one.
    const std::string out = ne.Folder() + "/snmpget.out";
    std::remove(out.c_str());
    const int status = nesim::RunTool({"/usr/bin/snmpget", "-v2c", "-c", "private", "-Oqv",
                                       "127.0.0.1:" + std::to_string(ne.Port()), oid},
                                      ne.Folder(), out, static_cast<int>(kFunctionWaitMs));
    std::string value = ReadFile(out);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    return status == 0 ? value : "<snmpget failed: " + value + ">";
}
// Sets an integer object of the simulated NE with snmpset; false (the
// tool's output in `output`) when it fails.
inline bool WriteNeInteger(nesim::SimulatedNe& ne, const std::string& oid, int value, std::string* output = nullptr)
{
    const std::string out = ne.Folder() + "/snmpset.out";
    const bool ok = nesim::RunTool({"/usr/bin/snmpset", "-v2c", "-c", "private",
                                    "127.0.0.1:" + std::to_string(ne.Port()), oid, "i", std::to_string(value)},
                                   ne.Folder(), out, static_cast<int>(kFunctionWaitMs))
        == 0;
    if (output != nullptr)
        *output = ReadFile(out);
    return ok;
}

} // namespace ovram::test
