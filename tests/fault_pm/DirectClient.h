#pragma once
// The program logged on in direct control to the simulated NE (real snmpd on
// loopback, serving tools/ne_sim/ne_direct.dat), its main frame up; or to
// the server simulator in server mode. The NE's dialogs are then opened as
// the frame's commands open them.

#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SimulatedPeers.h"
#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram::test {

class DirectClient : public AppFixture {
protected:
    // The one NE of a direct-control log-on.
    static constexpr std::uint32_t kDirectNe = 1;

    void TearDown() override
    {
        ui::SetPopupMenuAnswerer({});
        AppFixture::TearDown();
        ne.Stop();
    }

    // Starts the simulated NE (with rows of the test's own) and logs on to
    // it. A walk of the NE's tables must end within the wait.
    void LogInDirect(const std::string& extraData = "", int snmpWaitMs = 5000)
    {
        ASSERT_TRUE(StartDirectNe(ne, Ini(), extraData, {snmpWaitMs, 1})) << "snmpd did not come up";
        LogIn("admin", "private");
    }
    // Starts the server simulator and logs on to it.
    void LogInServer()
    {
        StartServer();
        LogIn("admin", "admin");
    }

    CManagerApp& Client() { return *app; }

    ModalRouter router;
    TempDir neDir;
    nesim::SimulatedNe ne{neDir.Path()};
    CMainFrame* frame = nullptr;

private:
    void LogIn(const char* user, const char* password)
    {
        frame = LogInToFrame(router, user, password);
        ASSERT_NE(frame, nullptr);
    }
};

} // namespace ovram::test
