#pragma once
// The running client the profile and template tests drive: the program
// logged on to the server simulator (in this process, on loopback) over a
// network of its own: users of the three roles whose privilege strings
// differ on the profile functions, four NEs of which the last is out of
// service, and the simulator's record of every request it took. Modal
// dialogs are acted on by template; a message box nobody expected is read
// and closed with its first button, its text kept.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/SimulatedPeers.h"
#include "tools/server_sim/SimServer.h"

namespace ovram::test {

inline constexpr std::uint32_t kNeA1 = 1;       // CO-A-DSLAM-1, Central office A
inline constexpr std::uint32_t kNeA2 = 2;       // CO-A-DSLAM-2, Central office A
inline constexpr std::uint32_t kNeB1 = 3;       // CO-B-DSLAM-1, Central office B
inline constexpr std::uint32_t kNeOffline = 4;  // CO-B-DSLAM-2, not in service

// Privilege letters by function: 12 line profiles, 13 PM thresholds,
// 24 alarm definitions, 29/41/42 multicast channel, IP traffic and
// multicast service profiles. The manager may change everything but line
// profiles, which it may only look at; the viewer may look at PM
// thresholds but not at line profiles.
inline std::string ProfileRights(char all, char line)
{
    std::string s(127, all);
    s[12] = line;
    return s;
}

inline std::string ProfileNetwork()
{
    return "privilege role=A rights=" + ProfileRights('a', 'a') + "\n" +
           "privilege role=B rights=" + ProfileRights('m', 'q') + "\n" +
           "privilege role=C rights=" + ProfileRights('q', '-') + "\n" + R"(
user name=admin password=admin role=A scope=0 fullname=Network Administrator
user name=manager password=manager1 role=B scope=0 fullname=Regional Manager
user name=viewer password=viewer1 role=C scope=0 fullname=Help Desk
location id=1 parent=0 name=North region
location id=2 parent=1 name=Central office A
location id=3 parent=1 name=Central office B
ne id=1 location=2 name=CO-A-DSLAM-1 ip=127.0.0.11 port=161 model=2 community=public
ne id=2 location=2 name=CO-A-DSLAM-2 ip=127.0.0.12 port=161 model=4 community=public
ne id=3 location=3 name=CO-B-DSLAM-1 ip=127.0.0.13 port=161 model=2 community=public
ne id=4 location=3 name=CO-B-DSLAM-2 ip=127.0.0.14 port=161 model=2 community=public
)";
}

// Acts on the program's modal dialogs by template, one action per dialog;
// a message box no action waits for is read and answered.
class DialogScript : public ModalRouter {
public:
    DialogScript()
    {
        OnUnexpected([this](ui::Dialog& d) {
            if (d.GetTemplateId() != IDD_MESSAGE_BOX)
                return;
            messages.push_back(d.GetDlgItemText(IDC_INFO_TEXT));
            int button = IDC_MESSAGE_BUTTON1;
            if (!answers_.empty()) {
                button = answers_.front();
                answers_.pop_front();
            }
            EXPECT_TRUE(ui::test::Click(d, button));
        });
    }
    // The next message box is answered with this button (IDC_MESSAGE_BUTTON1:
    // Yes or OK, IDC_MESSAGE_BUTTON2: No).
    void Answer(int button) { answers_.push_back(button); }
    // Texts of the message boxes, in order.
    std::vector<std::string> messages;

private:
    std::deque<int> answers_;
};

class ProfileClient : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        WriteFile(dir.File("profiles.dat"), ProfileNetwork());
        std::string error;
        server = StartSimulatedServer(Ini(), &error, dir.File("profiles.dat"));
        ASSERT_NE(server, nullptr) << error;
        // The NE lost: its NE-level alarm carries the loss bit.
        ASSERT_EQ(server->Control("notify-alarm 4 1 1"), "ok");
    }
    void TearDown() override
    {
        app.reset();
        AppFixture::TearDown();
    }

    // Logs on as the person would and brings the main frame up.
    void LogIn(const char* user, const char* password)
    {
        app.reset();
        frame = LogInToFrame(script, user, password);
        ASSERT_NE(frame, nullptr);
        Pump(200);
        (void)server->Control("requests-clear");
    }

    // The requests of one server class the simulator took since the log-on
    // (or the last clear).
    std::vector<sim::SimRequest> RequestsOf(std::uint16_t cid)
    {
        std::vector<sim::SimRequest> out;
        for (const sim::SimRequest& r : server->Requests())
            if (r.cid == cid)
                out.push_back(r);
        return out;
    }

    DialogScript script;
    CMainFrame* frame = nullptr;
};

} // namespace ovram::test
