#pragma once
// The running client of the NE dialogs' tests, over real sockets on
// loopback: the program logged on to the server simulator with its sample
// network (three NEs in two central offices), or to the simulated NE in
// direct control, its main frame made, the NE commands registered. The
// store is read under the data lock, as the program's windows read it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/MainFrame.h"
#include "app/StoreLock.h"
#include "ne/NeListDlg.h"
#include "ne/Register.h"
#include "res/ids/NeList.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SimulatedPeers.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "tools/server_sim/SimServer.h"

namespace ovram::test {

class NeClient : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        RegisterNeCommands();
    }
    void TearDown() override
    {
        ui::SetPopupMenuAnswerer({});
        for (int i = 0; i < static_cast<int>(CNeListDlg::Opener::kCount); ++i)
            CNeListDlg::SetOpener(static_cast<CNeListDlg::Opener>(i), {});
        app.reset();
        AppFixture::TearDown();
        ne.Stop();
    }

    // The server simulator on a free port, and the settings pointing at it.
    void StartServerMode()
    {
        std::string error;
        server = StartSimulatedServer(Ini(), &error);
        ASSERT_NE(server, nullptr) << error;
    }
    // The simulated NE, and the settings of direct control pointing at it.
    void StartDirectMode(const std::string& extraData = {}) { ASSERT_TRUE(StartDirectNe(ne, Ini(), extraData)); }

    // Logs on as the person would and brings the main frame up.
    void LogIn(const char* user, const char* password)
    {
        frame = LogInToFrame(router, user, password);
        ASSERT_NE(frame, nullptr);
    }

    // Runs what is given on the store under the data lock.
    template <class Action>
    void WithStore(Action act)
    {
        CStoreLock lock(app.get());
        ASSERT_TRUE(lock.Held());
        act(static_cast<CDataStore&>(*app));
    }

    // The next NE list gets the action once its first show is over.
    void OnNeList(std::function<void(CNeListDlg&)> act)
    {
        router.On(IDD_NE_LIST, [act](ui::Dialog& d) { act(static_cast<CNeListDlg&>(d)); });
    }
    // Opens the NE list of a location; the action queued with OnNeList acts
    // on it and ends it.
    int OpenList(std::uint32_t location = 0) { return OpenNeListDialog(location); }

    ModalRouter router;
    TempDir neDir;
    nesim::SimulatedNe ne{neDir.Path()};
    CMainFrame* frame = nullptr;
};

} // namespace ovram::test
