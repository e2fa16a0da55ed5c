// ovram-ne-sim: the simulated NE on loopback, for logging on in direct
// control by hand.
//   ovram-ne-sim [--port N] [--data FILE] [--folder DIR]
// Serves FILE (default tools/ne_sim/ne_direct.dat) with snmpd on
// 127.0.0.1:N (default 1161), read community "public", write community
// "private"; its configuration, data copy and log go to DIR (default a new
// folder under /tmp, removed at the end). Prints "simulated NE on 127.0.0.1:N"
// with snmpd's process id once it answers;
// runs until SIGTERM or SIGINT, then stops snmpd by its process id.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tools/ne_sim/SimulatedNe.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
constexpr int kDefaultPort = 1161;
} // namespace

int main(int argc, char** argv)
{
    ovram::nesim::SimulatedNeOptions options;
    options.dataFile = ovram::nesim::SourceFile("tools/ne_sim/ne_direct.dat");
    options.port = kDefaultPort;
    std::string folder;
    bool ownFolder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue) {
            char* end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 1 || port > 65535)
                return std::fprintf(stderr, "ovram-ne-sim: bad port %s\n", argv[i]), 2;
            options.port = static_cast<int>(port);
        } else if (a == "--data" && hasValue) {
            options.dataFile = argv[++i];
        } else if (a == "--folder" && hasValue) {
            folder = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--port N] [--data FILE] [--folder DIR]\n", argv[0]);
            return 2;
        }
    }
    if (folder.empty()) {
        char pattern[] = "/tmp/ovram-ne-sim.XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return std::fprintf(stderr, "ovram-ne-sim: cannot make a folder under /tmp\n"), 1;
        folder = pattern;
        ownFolder = true;
    } else {
        ::mkdir(folder.c_str(), 0755);
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    ovram::nesim::SimulatedNe ne(folder);
    if (!ne.Start(options)) {
        std::fprintf(stderr, "ovram-ne-sim: the simulated NE did not come up on 127.0.0.1:%d (port taken, or snmpd missing); see %s\n",
                     options.port, ne.LogFile().c_str());
        return 1;
    }
    std::printf("simulated NE on 127.0.0.1:%d (snmpd process %d, folder %s)\n", ne.Port(), static_cast<int>(ne.Pid()),
                folder.c_str());
    std::fflush(stdout);
    while (!g_stop && ne.Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const bool ended = !ne.Running();
    ne.Stop();
    std::error_code ignored;
    if (ownFolder && !(ended && !g_stop))
        std::filesystem::remove_all(folder, ignored);
    if (ended && !g_stop)
        return std::fprintf(stderr, "ovram-ne-sim: snmpd ended; see %s\n", ne.LogFile().c_str()), 1;
    return 0;
}
