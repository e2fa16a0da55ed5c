// ovram-server-sim: a server for the client's server mode on loopback.
// Prints "listening <port> control <port>" once ready; runs until SIGTERM/SIGINT.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tools/server_sim/SimServer.h"

namespace {

// This is a printf format with one %s for the program name, so a literal percent sign in the text
// must be doubled. The default port named here repeats the value set in main.
constexpr char kUsage[] =
    "usage: %s [--port N] [--data FILE] [--control-port N] [--ping-interval MS]\n"
    "          [--generate-nes N] [--generate-locations M]\n"
    "  --port N                the server port on 127.0.0.1 (default 19460; 0: any free port)\n"
    "  --data FILE             the network data file (users, privileges, locations, NEs)\n"
    "  --control-port N        the control port of the tests (default: any free port)\n"
    "  --ping-interval MS      the server's keep-alive to each logged-on client (default 0: off)\n"
    "  --generate-nes N        adds N generated NEs (names DSLAM-00001..., models 4 and 2 in turn,\n"
    "                          addresses 10.a.b.c) to the data file's network\n"
    "  --generate-locations M  adds M generated locations (Site-..., a tenth of them at the top,\n"
    "                          the rest below those) and spreads the generated NEs over them;\n"
    "                          without it the NEs are spread over the data file's locations\n";

// A signal handler may portably write only such a flag; volatile makes the wait loop read it
// afresh each time.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// A decimal number of at most `max`, the whole argument.
template <typename T>
bool ParseNumber(const char* text, unsigned long max, T* out)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    // Refuses an empty text, trailing characters as in 80x, and values above max; a number too
    // large for strtoul comes back as its maximum and fails the last test. On failure *out keeps
    // its old value.
    if (end == text || *end != '\0' || v > max)
        return false;
    *out = T(v);
    return true;
}

// Ids travel as texts of at most six digits, beside the data file's own.
constexpr unsigned long kMaxGenerated = 100000;
} // namespace

// Exits with 2 for bad arguments, 1 if the server cannot start and 0 after a signal.
int main(int argc, char** argv)
{
    ovram::sim::SimOptions opt;
    opt.port = 19460;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without its value fails this test in each branch and ends in the
        // usage text, so ++i never runs past argv.
        const bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue) {
            // Port 0 passes and asks for any free port. The comma expression prints the message
            // and then returns 2.
            if (!ParseNumber(argv[++i], 65535, &opt.port))
                return std::fprintf(stderr, "bad port\n"), 2;
        } else if (a == "--control-port" && hasValue) {
            if (!ParseNumber(argv[++i], 65535, &opt.controlPort))
                return std::fprintf(stderr, "bad control port\n"), 2;
        } else if (a == "--data" && hasValue) {
            opt.dataFile = argv[++i];
        } else if (a == "--ping-interval" && hasValue) {
            opt.pingIntervalMs = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--generate-nes" && hasValue) {
            if (!ParseNumber(argv[++i], kMaxGenerated, &opt.generateNes))
                return std::fprintf(stderr, "bad NE count\n"), 2;
        } else if (a == "--generate-locations" && hasValue) {
            if (!ParseNumber(argv[++i], kMaxGenerated, &opt.generateLocations))
                return std::fprintf(stderr, "bad location count\n"), 2;
        } else {
            std::fprintf(stderr, kUsage, argv[0]);
            return 2;
        }
    }
    // Installed before the server starts, so a signal during start-up is remembered and the loop
    // below ends at once.
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // Writing to a connection the client has closed would otherwise end the whole process; now the
    // write just fails.
    std::signal(SIGPIPE, SIG_IGN);
    ovram::sim::SimServer server(opt);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "ovram-server-sim: %s\n", error.c_str());
        return 1;
    }
    // The ports are asked of the server after Start, since the options may hold 0 for any free
    // one.
    std::printf("listening %u control %u\n", server.Port(), server.ControlPort());
    // Into a pipe stdout is buffered in full, and a test waiting for this line would not see it
    // while the server runs.
    std::fflush(stdout);
    // Stop is called from here rather than from the handler, where little more than setting a flag
    // is allowed; the wait notices the flag within about 50 ms.
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server.Stop();
    return 0;
}
