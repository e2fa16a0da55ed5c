#pragma once
// The running client logged on to the server simulator for the server's own
// administration windows: the sample network with the manager role's
// letters replaced when a test asks (and lines of the test's own after it),
// and a frame command of this folder run with an action on the dialog it opens.

#include <functional>
#include <string>

#include "server/Register.h"
#include "tests/app/ClientFixture.h"

namespace ovram::test {

class ServerAdminFixture : public ClientFixture {
protected:
    void LogInAs(const char* user, const char* password, const std::string& managerRights = {},
                 const std::string& moreNetwork = {})
    {
        if (managerRights.empty() && moreNetwork.empty()) {
            LogInServerAs(user, password, SourcePath("tools/server_sim/network.dat"));
            return;
        }
        std::string network = ReadFile(SourcePath("tools/server_sim/network.dat"));
        if (!managerRights.empty()) {
            const std::string line = "privilege role=B rights=";
            const std::size_t at = network.find(line);
            ASSERT_NE(at, std::string::npos);
            network.replace(at, network.find('\n', at) - at, line + managerRights);
        }
        const std::string data = dir.File("network.dat");
        WriteFile(data, network + "\n" + moreNetwork);
        LogInServerAs(user, password, data);
    }
    // The frame's command; the action runs on the dialog it opens, which is
    // then closed unless the action ended it.
    template <class Dlg>
    void OpenByCommand(int command, int templateId, const std::function<void(Dlg&)>& act)
    {
        bool opened = false;
        router.On(templateId, [&](ui::Dialog& d) {
            opened = true;
            act(static_cast<Dlg&>(d));
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        RegisterServerCommands();
        ASSERT_TRUE(frame->SendCommand(command, ui::CMD_MENU));
        Pump(50);
        EXPECT_TRUE(opened);
    }
};

} // namespace ovram::test
