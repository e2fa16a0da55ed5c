// ovram-server-sim: a server for the client's server mode on loopback.
//   ovram-server-sim [--port N] [--data FILE] [--control-port N] [--ping-interval MS]
// Prints "listening <port> control <port>" once ready; runs until SIGTERM/SIGINT.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tools/server_sim/SimServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

bool ParsePort(const char* text, uint16_t* out)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || v > 65535)
        return false;
    *out = uint16_t(v);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    ovram::sim::SimOptions opt;
    opt.port = 19460;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue) {
            if (!ParsePort(argv[++i], &opt.port))
                return std::fprintf(stderr, "bad port\n"), 2;
        } else if (a == "--control-port" && hasValue) {
            if (!ParsePort(argv[++i], &opt.controlPort))
                return std::fprintf(stderr, "bad control port\n"), 2;
        } else if (a == "--data" && hasValue) {
            opt.dataFile = argv[++i];
        } else if (a == "--ping-interval" && hasValue) {
            opt.pingIntervalMs = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr,
                         "usage: %s [--port N] [--data FILE] [--control-port N] [--ping-interval MS]\n",
                         argv[0]);
            return 2;
        }
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    ovram::sim::SimServer server(opt);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "ovram-server-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening %u control %u\n", server.Port(), server.ControlPort());
    std::fflush(stdout);
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server.Stop();
    return 0;
}
