// ovram-ne-sim: the simulated NE on loopback, for logging on in direct
// control by hand.
//   ovram-ne-sim [--port N] [--data FILE] [--folder DIR] [--trace]
// Serves FILE (default tools/ne_sim/ne_direct.dat) with snmpd on
// 127.0.0.1:N (default 1161), read community "public", write community
// "private"; its configuration, data copy and log go to DIR (default a new
// folder under /tmp, removed at the end), with --trace also every exchange
// of snmpd with the NE's handlers (DIR/handler.trace: what a manager asked
// and read, in order). Prints "simulated NE on 127.0.0.1:N"
// with snmpd's process id once it answers;
// runs until SIGTERM or SIGINT, then stops snmpd by its process id.
//   ovram-ne-sim alarm [--port N] [--trap-port T] ENTITY TYPE BITS [SEVERITY]
// Raises an alarm on the running simulated NE as the NE itself would: the
// entity's row of its alarm table first (TYPE the entity's detected and
// planned type, BITS in hexadecimal, 0 clears; SEVERITY 1 critical .. 5
// information, 2 by default, none with BITS 0), then the trap that carries
// it to the manager on 127.0.0.1:T (default 10162).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tools/ne_sim/SimulatedNe.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
constexpr int kDefaultPort = 1161;
constexpr int kDefaultTrapPort = 10162;
} // namespace

namespace {

int RaiseAlarmCommand(int argc, char** argv)
{
    int nePort = kDefaultPort;
    int trapPort = kDefaultTrapPort;
    std::vector<std::string> words;
    const auto port = [](const char* text) {
        char* end = nullptr;
        const long v = std::strtol(text, &end, 10);
        return *end == '\0' && v >= 1 && v <= 65535 ? static_cast<int>(v) : 0;
    };
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--port" || a == "--trap-port") && i + 1 < argc)
            (a == "--port" ? nePort : trapPort) = port(argv[++i]);
        else
            words.push_back(a);
    }
    const auto number = [](const std::string& text, int base, std::uint32_t& out) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(text.c_str(), &end, base);
        if (text.empty() || *end != '\0' || v > 0xFFFFFFFFul)
            return false;
        out = static_cast<std::uint32_t>(v);
        return true;
    };
    ovram::nesim::AlarmRow row;
    std::uint32_t severity = 2;
    if (nePort == 0 || trapPort == 0 || words.size() < 3 || words.size() > 4 || !number(words[0], 10, row.entity) ||
        !number(words[1], 10, row.detected) || !number(words[2], 16, row.bits) ||
        (words.size() == 4 && (!number(words[3], 10, severity) || severity > 5))) {
        std::fprintf(stderr, "usage: %s alarm [--port N] [--trap-port T] ENTITY TYPE BITS [SEVERITY]\n", argv[0]);
        return 2;
    }
    row.planned = row.detected;
    row.severity = row.bits == 0 ? 0 : static_cast<int>(severity);
    row.time = static_cast<std::uint32_t>(std::time(nullptr));
    char pattern[] = "/tmp/ovram-ne-alarm.XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return std::fprintf(stderr, "ovram-ne-sim: cannot make a folder under /tmp\n"), 1;
    const std::string log = std::string(pattern) + "/tools.log";
    const int rc = ovram::nesim::RaiseAlarm(nePort, trapPort, row, "private", pattern, log);
    if (rc != 0) {
        std::ifstream in(log);
        std::fprintf(stderr, "ovram-ne-sim: the alarm did not go out (is the NE on 127.0.0.1:%d?)\n%s", nePort,
                     std::string(std::istreambuf_iterator<char>(in), {}).c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return rc == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "alarm")
        return RaiseAlarmCommand(argc, argv);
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
        } else if (a == "--trace") {
            options.traceHandler = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--port N] [--data FILE] [--folder DIR] [--trace]\n"
                         "       %s alarm [--port N] [--trap-port T] ENTITY TYPE BITS [SEVERITY]\n",
                         argv[0], argv[0]);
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
