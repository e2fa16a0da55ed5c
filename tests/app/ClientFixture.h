#pragma once
// The running client that dialog tests drive, over real sockets on
// loopback, in either mode: the program logged on to the server simulator
// (its sample network, or one of the test's own) or to the simulated NE in
// direct control, its main frame up. The peers wait with a transaction
// time-out no loaded machine reaches (see SimulatedPeers.h); a test of a
// time-out shortens the driver's wait itself before it stops a peer.
//
// Modal dialogs are driven one way: `router.On(template, action)` queues
// an action for the next dialog of that template, run once the dialog's
// first show is over. Message boxes: `Answer` queues the person's answer
// to the next one; `router.AcceptMessages()` lets every other box be read
// and answered instead of failing the test.
//
//   class MyDialog : public test::ClientFixture {};
//   TEST_F(MyDialog, ReadsAndWrites)
//   {
//       LogInDirect();                        // or LogInServer()
//       router.On(IDD_MY_DIALOG, [](ui::Dialog& d) { ... });
//       OpenMyDialog(kDirectNe);
//   }

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "app/StoreLock.h"
#include "platform/FileDialog.h"
#include "platform/Menu.h"
#include "platform/TestDriver.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SimulatedPeers.h"
#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "tools/server_sim/SimServer.h"

namespace ovram::test {

class ClientFixture : public AppFixture {
protected:
    // The one NE of a direct-control log-on.
    static constexpr std::uint32_t kDirectNe = 1;

    void TearDown() override
    {
        ui::SetPopupMenuAnswerer({});
        ui::SetFileDialogAnswerer({});
        app.reset();
        AppFixture::TearDown();
        ne.Stop();
    }

    // The server simulator with the sample network and these lines after it.
    void StartServerWith(const std::string& moreNetwork)
    {
        const std::string data = dir.File("network.dat");
        WriteFile(data, ReadFile(SourcePath("tools/server_sim/network.dat")) + "\n" + moreNetwork);
        StartServer(data);
    }
    // The simulated NE (ne_direct.dat and rows of the test's own), and the
    // settings of direct control pointing at it.
    void StartDirect(const std::string& extraData = {})
    {
        ASSERT_TRUE(StartDirectNe(ne, Ini(), extraData)) << "snmpd did not come up: " << ReadFile(ne.LogFile());
    }

    // Logs on through the login dialog as a person would and brings the
    // main frame up.
    void LogIn(const char* user, const char* password)
    {
        WaitNote note(std::string("the log-on of ") + user);
        app.reset();
        frame = LogInToFrame(router, user, password);
        ASSERT_NE(frame, nullptr) << "the log-on of " << user << " failed";
    }
    // The server simulator's sample network (or the one given), as admin.
    void LogInServer(const std::string& dataFile = SourcePath("tools/server_sim/network.dat"))
    {
        StartServer(dataFile);
        LogIn("admin", "admin");
    }
    // The simulated NE with rows of the test's own, as admin.
    void LogInDirect(const std::string& extraData = {})
    {
        StartDirect(extraData);
        LogIn("admin", "private");
    }

    CManagerApp& Client() { return *app; }

    // Runs what is given on the store under the data lock, as the
    // program's windows read it.
    template <class Action>
    void WithStore(Action act)
    {
        CStoreLock lock(app.get());
        ASSERT_TRUE(lock.Held());
        act(static_cast<CDataStore&>(*app));
    }

    // The next message box answered Yes or OK (button 1) or No (button 2),
    // its text kept where asked.
    void Answer(bool yes, std::string* text = nullptr)
    {
        const ModalRouter::Action answer = AnswerBox(yes ? IDC_MESSAGE_BUTTON1 : IDC_MESSAGE_BUTTON2);
        router.On(IDD_MESSAGE_BOX, [answer, text](ui::Dialog& d) {
            if (text != nullptr)
                *text = d.GetDlgItemText(IDC_INFO_TEXT);
            answer(d);
        });
    }

    // Lets the program run until the condition holds; false past the
    // limit. `what` names the wait should the case pass its bound.
    template <class Pred>
    static bool RunUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(30),
                         const char* what = "a condition of the test")
    {
        WaitNote note(what);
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
    CMainFrame* frame = nullptr;
};

} // namespace ovram::test
