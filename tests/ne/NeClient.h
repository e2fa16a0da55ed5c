#pragma once
// The shared client (tests/app/ClientFixture.h) with the NE commands
// registered, as the program's main registers them, the NE list opened as
// the frame's commands open it, and the frame's commands given for an NE.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "ne/NeListDlg.h"
#include "ne/Register.h"
#include "res/ids/Menus.h"
#include "res/ids/NeList.h"
#include "tests/app/ClientFixture.h"

namespace ovram::test {

class NeClient : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        RegisterNeCommands();
    }
    void TearDown() override
    {
        ui::SetPopupMenuAnswerer({});
        for (OpenerOf<opens::NeBackupRestore>* open :
             {&Opener<opens::AdslPorts>(), &Opener<opens::ShdslPorts>(), &Opener<opens::NeBackupRestore>(),
              &Opener<opens::ServerBackupFiles>()})
            *open = {};
        ClientFixture::TearDown();
    }

    // The next NE list gets the action once its first show is over.
    void OnNeList(std::function<void(CNeListDlg&)> act)
    {
        router.On(IDD_NE_LIST, [act](ui::Dialog& d) { act(static_cast<CNeListDlg&>(d)); });
    }
    // Opens the NE list of a location; the action queued with OnNeList acts
    // on it and ends it.
    int OpenList(std::uint32_t location = 0) { return OpenNeListDialog(location); }
    // The frame's command given with an NE selected in the tree and no
    // location, as the person gives it from the NE's menu.
    void Give(int command, std::uint32_t ne)
    {
        frame->SetSelectedLocation(0);
        frame->SetSelectedNe(ne, nullptr);
        EXPECT_TRUE(frame->SendCommand(command, ui::CMD_MENU)) << command;
    }
};

} // namespace ovram::test
