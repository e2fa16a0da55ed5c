#pragma once
// Starts and stops the simulated NE for tests and benchmarks: net-snmp's
// snmpd on 127.0.0.1 and a free UDP port, with a configuration made from
// snmpd.conf.in, its own persistent folder and a copy of the data file, all
// inside a folder the caller owns. The process is stopped by its id.
//
// Header-only so that tests and benchmarks use it without another library.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef OVRAM_SOURCE_DIR
#error "OVRAM_SOURCE_DIR must name the source tree"
#endif

namespace ovram::nesim {

inline std::string SourceFile(const std::string& relative) { return std::string(OVRAM_SOURCE_DIR) + "/" + relative; }

// Environment of every net-snmp program we start: no MIB files, no system
// configuration, persistent data inside `folder`.
inline std::vector<std::string> NetSnmpEnv(const std::string& folder)
{
    return {"MIBS=", "MIBDIRS=/nonexistent", "SNMPCONFPATH=" + folder, "SNMP_PERSISTENT_DIR=" + folder + "/persist"};
}

// fork/exec with extra environment; stdout and stderr to logFile (or
// /dev/null). Returns the child's id, -1 on failure.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& logFile)
{
    if (argv.empty())
        return -1;
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const int fd = ::open(logFile.empty() ? "/dev/null" : logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
    }
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) {
        ::dup2(devnull, 0);
        ::close(devnull);
    }
    ::setpgid(0, 0);
    for (const std::string& e : env)
        ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

// Runs a net-snmp command line tool (snmptrap, snmpget ...) to its end;
// returns its exit status, -1 when it did not end within the limit.
inline int RunTool(const std::vector<std::string>& argv, const std::string& folder, const std::string& logFile = "",
                   int limitMs = 60000)
{
    const pid_t pid = Spawn(argv, NetSnmpEnv(folder), logFile);
    if (pid < 0)
        return -1;
    for (int waited = 0; waited <= limitMs; waited += 10) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        struct timespec ts{0, 10'000'000};
        ::nanosleep(&ts, nullptr);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// A UDP socket bound to 127.0.0.1:port, or -1.
inline int BindLoopbackUdp(int port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline int FreeLoopbackUdpPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// One row of the NE's current-alarm table (ent.2.12.1.3.1.1, indexed by the
// entity): the entity, its detected and planned types, the alarm bits (0:
// every alarm of the entity cleared), when they occurred (seconds since
// 1970) and the severity (1 critical .. 5 information, 0 none).
struct AlarmRow {
    std::uint32_t entity = 0;
    std::uint32_t detected = 0;
    std::uint32_t planned = 0;
    std::uint32_t bits = 0;
    std::uint32_t time = 0;
    int severity = 0;
};

// Raises (or clears) an alarm as the NE does: the row goes into the NE's
// alarm table first (the NE's own write, asked for through its control
// object ent.2.98.1.0 by an SNMP set with the write community to the NE on
// 127.0.0.1:nePort), then the trap that carries the row goes to the manager
// on 127.0.0.1:trapPort, so that the manager's next poll of the table finds
// what the trap said. 0 when both went out, else the status of the tool
// that failed. folder: where the tools keep their state; logFile takes
// their output.
inline int RaiseAlarm(int nePort, int trapPort, const AlarmRow& row, const std::string& writeCommunity,
                      const std::string& folder, const std::string& logFile = "")
{
    const std::string values[] = {std::to_string(row.entity), std::to_string(row.detected),
                                  std::to_string(row.planned), std::to_string(row.bits),
                                  std::to_string(row.time),   std::to_string(row.severity)};
    // The row's index, then its six columns.
    std::string line = std::to_string(row.entity);
    for (const std::string& v : values)
        line += " " + v;
    const std::vector<std::string> set = {"/usr/bin/snmpset", "-v", "2c", "-c", writeCommunity, "-r", "2", "-t", "2",
                                          "127.0.0.1:" + std::to_string(nePort), "1.3.6.1.4.1.32473.1300.2.98.1.0",
                                          "s", line};
    if (const int rc = RunTool(set, folder, logFile); rc != 0)
        return rc;
    const std::string column = "1.3.6.1.4.1.32473.1300.2.12.1.3.1.1.";
    const char* types[] = {"i", "i", "i", "u", "u", "i"};
    std::vector<std::string> trap = {"/usr/bin/snmptrap", "-v", "2c", "-c", "public",
                                     "127.0.0.1:" + std::to_string(trapPort), "", "1.3.6.1.4.1.32473.1300.3.1"};
    for (int c = 1; c <= 6; ++c) {
        trap.push_back(column + std::to_string(c) + "." + std::to_string(row.entity));
        trap.push_back(types[c - 1]);
        trap.push_back(values[c - 1]);
    }
    return RunTool(trap, folder, logFile);
}

struct SimulatedNeOptions {
    std::string dataFile = SourceFile("tools/ne_sim/ne.dat");
    // Lines appended to the copy of the data file (extra rows for one test).
    std::string extraData;
    std::string readCommunity = "public";
    std::string writeCommunity = "private";
    // Keeps a trace of every exchange between snmpd and the handler.
    bool traceHandler = false;
    // The UDP port on 127.0.0.1; 0 takes a free one.
    int port = 0;
};

class SimulatedNe {
public:
    // folder: an existing folder for the configuration, data copy and logs.
    explicit SimulatedNe(std::string folder) : folder_(std::move(folder)) {}
    ~SimulatedNe() { Stop(); }
    SimulatedNe(const SimulatedNe&) = delete;
    SimulatedNe& operator=(const SimulatedNe&) = delete;

    // Starts snmpd and waits until both snmpd and the NE handler answer.
    bool Start(const SimulatedNeOptions& options = {})
    {
        Stop();
        // A port asked for (the one the NE ran on, which its manager talks
        // to) is held while the files are written: a socket another test
        // opens meanwhile could take it otherwise.
        int hold = options.port > 0 ? BindLoopbackUdp(options.port) : -1;
        const auto release = [&hold] {
            if (hold >= 0)
                ::close(hold);
            hold = -1;
        };
        if (!WriteFiles(options)) {
            release();
            return false;
        }
        // The port was free a moment ago; another test may take it first, so
        // a start that does not come up is tried again on a new port.
        // A port asked for is tried once.
        for (int attempt = 0; attempt < (options.port > 0 ? 1 : 5); ++attempt) {
            port_ = options.port > 0 ? options.port : FreeLoopbackUdpPort();
            if (port_ <= 0)
                continue;
            release();
            pid_ = Spawn({"/usr/sbin/snmpd", "-f", "-Lo", "-C", "-c", ConfFile(), "-I", "-smux",
                          "udp:127.0.0.1:" + std::to_string(port_)},
                         NetSnmpEnv(folder_), LogFile());
            // On a loaded machine snmpd and the handler's interpreter take
            // their time to start; a port taken by another shows at once.
            if (pid_ > 0 && WaitUntilAnswering(60000))
                return true;
            Stop();
        }
        return false;
    }

    void Stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 300; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            struct timespec ts{0, 10'000'000};
            ::nanosleep(&ts, nullptr);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    bool Running()
    {
        if (pid_ <= 0)
            return false;
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }

    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    const std::string& Folder() const { return folder_; }
    std::string ConfFile() const { return folder_ + "/snmpd.conf"; }
    std::string DataFile() const { return folder_ + "/ne.dat"; }
    std::string LogFile() const { return folder_ + "/snmpd.log"; }
    std::string TraceFile() const { return folder_ + "/handler.trace"; }

    // True once the agent answers a GetNext into the NE's own subtree (which
    // also starts the handler).
    bool WaitUntilAnswering(int limitMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd < 0)
            return false;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port_));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const std::vector<std::uint8_t> probe = Probe(readCommunity_);
        bool answered = false;
        while (!answered && std::chrono::steady_clock::now() < end && Running()) {
            ::sendto(fd, probe.data(), probe.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 200) == 1) {
                std::uint8_t buf[2048];
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                // A response whose binding lies below the NE's subtree; an
                // answer ending in endOfMibView (0x82 0x00) means the handler
                // serves nothing yet.
                const std::string reply(reinterpret_cast<char*>(buf), n > 0 ? static_cast<std::size_t>(n) : 0);
                const bool endOfView = reply.size() >= 2 && reply[reply.size() - 2] == '\x82'
                    && reply.back() == '\0';
                answered = reply.find(std::string("\x2b\x06\x01\x04\x01\x81\xfd\x59\x8a\x14", 10))
                        != std::string::npos
                    && !endOfView;
            }
        }
        ::close(fd);
        return answered;
    }

private:
    // v2c GetNext of 1.3.6.1.4.1.32473.1300 (enterprise 32473 is 0x81 0xFD 0x59,
    // 1300 is 0x8A 0x14).
    static std::vector<std::uint8_t> Probe(const std::string& community)
    {
        auto tlv = [](std::uint8_t tag, const std::string& content) {
            return std::string(1, static_cast<char>(tag)) + static_cast<char>(content.size()) + content;
        };
        const std::string name("\x2b\x06\x01\x04\x01\x81\xfd\x59\x8a\x14", 10);
        const std::string bind = tlv(0x30, tlv(0x06, name) + tlv(0x05, ""));
        const std::string fields = tlv(0x02, "\x01") + tlv(0x02, std::string(1, '\0')) + tlv(0x02, std::string(1, '\0'));
        const std::string pdu = tlv(0xA1, fields + tlv(0x30, bind));
        const std::string msg = tlv(0x30, tlv(0x02, "\x01") + tlv(0x04, community) + pdu);
        return std::vector<std::uint8_t>(msg.begin(), msg.end());
    }

    static std::string Expand(const std::string& oid)
    {
        if (oid.rfind("ent.", 0) == 0)
            return ".1.3.6.1.4.1.32473.1300." + oid.substr(4);
        if (oid.rfind("mib-2.", 0) == 0)
            return ".1.3.6.1.2.1." + oid.substr(6);
        return oid;
    }

    bool WriteFiles(const SimulatedNeOptions& options)
    {
        readCommunity_ = options.readCommunity;
        ::mkdir((folder_ + "/persist").c_str(), 0755);
        std::ifstream data(options.dataFile);
        if (!data)
            return false;
        std::ostringstream copy;
        copy << data.rdbuf();
        std::string text = copy.str();
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        text += options.extraData;
        std::ofstream(DataFile()) << text;

        // System-group lines of the data file go to snmpd.
        std::string system;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("@sys", 0) != 0)
                continue;
            const std::size_t space = line.find(' ');
            if (space == std::string::npos)
                continue;
            std::string key = line.substr(1, space - 1);
            std::string value = line.substr(space + 1);
            if (key == "sysObjectID")
                value = Expand(value);
            // snmpd refuses a SET of sysContact, sysName and sysLocation
            // (notWritable) when its configuration fixes them; the tokens of
            // its persistent store give the same start value and leave them
            // writable, as an NE's own are.
            const bool settable = key == "sysContact" || key == "sysName" || key == "sysLocation";
            if (settable && (value.rfind("rw ", 0) == 0 || value.rfind("ro ", 0) == 0)) {
                if (value[1] == 'w')
                    key = "psys" + key.substr(3);
                value.erase(0, 3);
            }
            system += key + " " + value + "\n";
        }

        std::ifstream in(SourceFile("tools/ne_sim/snmpd.conf.in"));
        if (!in)
            return false;
        std::ostringstream tpl;
        tpl << in.rdbuf();
        std::string conf = tpl.str();
        auto put = [&conf](const std::string& field, const std::string& value) {
            for (std::size_t at; (at = conf.find(field)) != std::string::npos;)
                conf.replace(at, field.size(), value);
        };
        std::string handlerArgs = DataFile();
        if (options.traceHandler)
            handlerArgs += " " + TraceFile();
        put("@PERSIST@", folder_ + "/persist");
        put("@ROCOMMUNITY@", options.readCommunity);
        put("@RWCOMMUNITY@", options.writeCommunity);
        put("@SYSTEM@", system);
        put("@HANDLER@", SourceFile("tools/ne_sim/ne_agent.py"));
        put("@DATA@", handlerArgs);
        std::ofstream(ConfFile()) << conf;
        return true;
    }

    std::string folder_;
    std::string readCommunity_ = "public";
    int port_ = -1;
    pid_t pid_ = -1;
};

} // namespace ovram::nesim
