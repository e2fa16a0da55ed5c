#pragma once
// The NEs' FTP servers of the firmware and backup dialogs' tests: Debian's
// pyftpdlib on loopback addresses, one process per address, started and
// stopped by process id. The client is the shared one
// (tests/app/ClientFixture.h).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace ovram::test {

inline constexpr const char* kNeFtpUser = "ftpuser";
inline constexpr const char* kNeFtpPassword = "ftp-secret";

// FTP servers of NEs: one pyftpdlib per loopback address, all on one port,
// each serving a folder of its own.
class NeFtpServers {
public:
    ~NeFtpServers() { Stop(); }

    // Roots are made under base, named by address; folders lists the
    // sub-folders each root starts with (the NE's partitions, say). Every
    // server takes the one login given.
    bool Start(const std::string& base, const std::vector<std::string>& addresses,
               const std::vector<std::string>& folders, const std::string& user = kNeFtpUser,
               const std::string& password = kNeFtpPassword)
    {
        port_ = FreeTcpPort();
        for (const std::string& address : addresses) {
            const std::string root = base + "/" + address;
            std::filesystem::create_directories(root);
            for (const std::string& f : folders)
                std::filesystem::create_directories(root + "/" + f);
            roots_.push_back(root);
            servers_.push_back(std::make_unique<ChildProcess>());
            if (!servers_.back()->Start({"/usr/bin/python3", "-m", "pyftpdlib", "-i", address, "-p",
                                         std::to_string(port_), "-d", root, "-u", user, "-P", password,
                                         "-w"},
                                        base + "/ftp-" + address + ".log"))
                return false;
        }
        for (const std::string& address : addresses)
            if (!WaitFor([&] { return Accepts(address); }, std::chrono::seconds(20)))
                return false;
        return true;
    }
    void Stop()
    {
        for (auto& s : servers_)
            s->Stop();
        servers_.clear();
    }
    std::uint16_t Port() const { return static_cast<std::uint16_t>(port_); }
    const std::string& Root(std::size_t i) const { return roots_[i]; }

private:
    bool Accepts(const std::string& address) const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port_));
        ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return ok;
    }

    int port_ = -1;
    std::vector<std::string> roots_;
    std::vector<std::unique_ptr<ChildProcess>> servers_;
};

} // namespace ovram::test
