#pragma once
// A scripted SNMP agent for the manager layer and the driver: a real UDP
// socket on the loopback, answering as a test's script says.

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/snmp/SnmpTestBytes.h"

namespace ovram::test {

// A UDP peer on 127.0.0.1 that hands every datagram to a script. The script
// answers with datagrams to send back (from this socket) or from a second,
// foreign socket; a script that answers nothing makes a silent agent.
class ScriptedUdpAgent {
public:
    struct Reply {
        Bytes bytes;
        bool foreign = false;
    };
    using Script = std::function<std::vector<Reply>(const Bytes& request, int count)>;

    explicit ScriptedUdpAgent(Script script) : script_(std::move(script))
    {
        fd_ = Bind(&port_);
        foreignFd_ = Bind(nullptr);
        thread_ = std::thread([this] { Run(); });
    }
    ~ScriptedUdpAgent()
    {
        stop_ = true;
        thread_.join();
        ::close(fd_);
        ::close(foreignFd_);
    }
    std::uint16_t Port() const { return port_; }
    std::vector<Bytes> Requests()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    // When each request came.
    std::vector<std::chrono::steady_clock::time_point> Arrivals()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrivals_;
    }

private:
    static int Bind(std::uint16_t* port)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        if (port)
            *port = ntohs(a.sin_port);
        return fd;
    }

    void Run()
    {
        int count = 0;
        while (!stop_) {
            pollfd pfd{fd_, POLLIN, 0};
            if (::poll(&pfd, 1, 20) != 1)
                continue;
            std::uint8_t buf[65536];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n <= 0)
                continue;
            const Bytes req(buf, buf + n);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(req);
                arrivals_.push_back(std::chrono::steady_clock::now());
            }
            for (const Reply& r : script_(req, ++count))
                ::sendto(r.foreign ? foreignFd_ : fd_, r.bytes.data(), r.bytes.size(), 0,
                         reinterpret_cast<sockaddr*>(&from), len);
        }
    }

    Script script_;
    int fd_ = -1;
    int foreignFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Bytes> requests_;
    std::vector<std::chrono::steady_clock::time_point> arrivals_;
    std::thread thread_;
};

} // namespace ovram::test
