#pragma once
// The running client the firmware and backup dialogs' tests drive: logged on
// to the server simulator (whose network may carry NEs of the test's own) or
// to the simulated NE in direct control, with its main frame up; NEs' FTP
// servers from Debian's pyftpdlib on loopback addresses, one process per
// address, started and stopped by process id; and what a person does to the
// program's questions and messages.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "platform/FileDialog.h"
#include "res/ids/Dialogs.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SimulatedPeers.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "tools/server_sim/SimServer.h"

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

class FirmwareClient : public AppFixture {
protected:
    void TearDown() override
    {
        ui::SetFileDialogAnswerer({});
        app.reset();
        AppFixture::TearDown();
        ne.Stop();
    }

    // The simulator with the sample network and these lines after it.
    void StartServerWith(const std::string& moreNetwork)
    {
        const std::string data = dir.File("network.dat");
        WriteFile(data, ReadFile(SourcePath("tools/server_sim/network.dat")) + "\n" + moreNetwork);
        StartServer(data);
    }

    // The simulated NE of direct control, with extra rows for the test.
    void StartDirect(const std::string& extraData = "") { ASSERT_TRUE(StartDirectNe(ne, Ini(), extraData)); }

    // Logs on as a person would and brings the main frame up.
    void LogIn(const char* user, const char* password) { ASSERT_NE(LogInToFrame(router, user, password), nullptr); }

    // The next question of the program answered Yes (button 1) or No (button 2).
    void Answer(bool yes, std::string* text = nullptr)
    {
        router.On(IDD_MESSAGE_BOX, [yes, text](ui::Dialog& d) {
            if (text != nullptr)
                *text = d.GetDlgItemText(IDC_INFO_TEXT);
            EXPECT_TRUE(ui::test::Click(d, yes ? IDC_MESSAGE_BUTTON1 : IDC_MESSAGE_BUTTON2));
        });
    }

    // Lets the program run until the condition holds.
    template <class Pred>
    static bool RunUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        return WaitFor(
            [&] {
                ui::ProcessEvents(5);
                return pred();
            },
            limit);
    }

    ModalRouter router;
    TempDir neDir;
    nesim::SimulatedNe ne{neDir.Path()};
};

} // namespace ovram::test
