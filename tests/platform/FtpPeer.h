#pragma once
// An FTP server on the loopback for the transfer tests: Debian's pyftpdlib
// serving a scratch folder, either plainly or through tools/ftp_sim with one
// of its faults, or the tests' own hostile server. Started on a free port,
// stopped by its process id.
//
// One server stands for one NE. The library's server loses active data
// connections when several sessions open them at the same moment (its own
// client shows the same), so tests that run transfers side by side give
// each session a server of its own, as NEs have.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace ovram::test {

class FtpPeer {
public:
    static constexpr const char* kUser = "ftpuser";
    static constexpr const char* kPassword = "ftp-secret";

    // fault: empty for the plain server, else a fault of tools/ftp_sim
    // (cutAfter for "cut", rate in bytes a second for "slow").
    bool Start(const std::string& root, const std::string& fault = "", int cutAfter = 1000, int rate = 20000)
    {
        port_ = FreeTcpPort();
        std::vector<std::string> argv;
        if (fault.empty()) {
            argv = {"/usr/bin/python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", std::to_string(port_),
                    "-d", root, "-u", kUser, "-P", kPassword, "-w"};
        } else {
            argv = {"/usr/bin/python3", SourcePath("tools/ftp_sim/ftp_sim.py"), "--port", std::to_string(port_),
                    "--root", root, "--user", kUser, "--password", kPassword, "--fault", fault,
                    "--cut-after", std::to_string(cutAfter), "--rate", std::to_string(rate)};
        }
        return Launch(argv, root);
    }
    // The test's own hostile server (tests/platform/hostile_ftp.py) with one
    // of its faults; it keeps an endless fault up for capSeconds.
    bool StartHostile(const std::string& root, const std::string& fault, int capSeconds = 40)
    {
        port_ = FreeTcpPort();
        return Launch({"/usr/bin/python3", SourcePath("tests/platform/hostile_ftp.py"), "--port",
                       std::to_string(port_), "--root", root, "--password", kPassword, "--fault", fault, "--cap",
                       std::to_string(capSeconds)},
                      root);
    }
    void Stop() { process_.Stop(); }
    int Port() const { return port_; }
    // The server's process, for a test that stops it answering (SIGSTOP).
    pid_t Pid() const { return process_.Pid(); }

private:
    bool Launch(const std::vector<std::string>& argv, const std::string& root)
    {
        if (!process_.Start(argv, root + "/../ftp-peer-" + std::to_string(port_) + ".log"))
            return false;
        return WaitFor([this] { return Accepts(); }, std::chrono::seconds(20));
    }
    bool Accepts() const
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return ok;
    }

    ChildProcess process_;
    int port_ = -1;
};

// A server that takes connections in the kernel and never greets them, on
// a free loopback port; closing it resets what it held.
class SilentListener {
public:
    SilentListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 1) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { Close(); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    // 0 when no port could be had.
    std::uint16_t Port() const { return port_; }
    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// Bytes that a text-mode transfer would spoil: CR LF pairs, lone LF and CR,
// the DOS end-of-file mark 0x1A, NUL and every other byte value.
inline std::string TransferPattern(std::size_t size)
{
    static const char kSpoilers[] = {'\r', '\n', 0x1A, '\n', '\r', 0};
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = i % 5 == 0 ? kSpoilers[(i / 5) % sizeof kSpoilers] : static_cast<char>((i * 131 + 7) & 0xFF);
    return data;
}

} // namespace ovram::test
