#pragma once
// The shared client (tests/app/ClientFixture.h) with the NE commands
// registered, as the program's main registers them, and the NE list
// opened as the frame's commands open it.

#include <gtest/gtest.h>

#include <functional>

#include "ne/NeListDlg.h"
#include "ne/Register.h"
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
};

} // namespace ovram::test
