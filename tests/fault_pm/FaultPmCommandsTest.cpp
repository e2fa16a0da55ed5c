// The main frame's alarm and PM commands as the program registers them:
// nothing enabled does nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "comm/TypedRequest.h"
#include "core/EntityAddress.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "fault_pm/Register.h"
#include "res/ids/Charts.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SimulatedPeers.h"
#include "tools/server_sim/SimServer.h"

namespace ovram {
namespace {

constexpr std::uint32_t kNe = 1;       // CO-A-DSLAM-1
constexpr std::uint32_t kPort = 10103; // slot 1 port 3
constexpr std::uint32_t kSlot = 10100;

class FaultPmFrameCommands : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        RegisterFaultPmViews();
        RegisterFaultPmCommands();
        std::string error;
        server = test::StartSimulatedServer(Ini(), &error);
        ASSERT_NE(server, nullptr) << error;
    }
    void TearDown() override
    {
        app.reset();
        for (int command : ovram::FaultPmCommands())
            CMainFrame::RegisterCommand(command, nullptr);
        AppFixture::TearDown();
        if (server)
            server->Stop();
    }

    test::ModalRouter router;
    std::unique_ptr<sim::SimServer> server;
};

// "xDSL Current PM" opens a port's counters with a port selected; with the
// NE or a card selected it opens the port selection to pick one. Either
// way the command stays enabled and opens a window.
TEST_F(FaultPmFrameCommands, XdslCurrentPmOpensThePortOrThePortSelection)
{
    CMainFrame* frame = LogInToFrame(router, "admin", "admin");
    ASSERT_NE(frame, nullptr);
    // The NE's cards and ports in the store, as selecting it fetches them.
    std::vector<BoardRecord> boards;
    ASSERT_EQ(comm::Query(*app->GetCommDriver(), kTableBoards, std::uint8_t{0}, boards, {.neId = kNe}), 0);
    struct Case {
        const char* what;
        std::uint32_t entity; // 0: the NE alone
        int opens;
    };
    for (const Case& c : {Case{"NE", 0, IDD_XDSL_PORT_SELECTION}, Case{"port", kPort, IDD_ADSL_CURRENT_PM},
                          Case{"card", kSlot, IDD_XDSL_PORT_SELECTION}, Case{"port again", kPort, IDD_ADSL_CURRENT_PM}}) {
        SCOPED_TRACE(c.what);
        const EntityAddress address = EntityIndexToAddress(c.entity);
        frame->SetSelectedNe(kNe, c.entity != 0 ? &address : nullptr);
        EXPECT_TRUE(frame->IsMenuItemEnabled(ID_XDSL_CURRENT_PM));
        EXPECT_TRUE(frame->IsCommandAvailable(ID_XDSL_CURRENT_PM));
        int opened = 0;
        for (int id : {IDD_XDSL_PORT_SELECTION, IDD_ADSL_CURRENT_PM})
            router.On(id, [&opened, id](ui::Dialog& d) {
                opened = id;
                d.EndDialog(ui::IDCANCEL);
            });
        EXPECT_TRUE(frame->ChooseMenuItem(ID_XDSL_CURRENT_PM));
        EXPECT_EQ(opened, c.opens);
    }
}

} // namespace
} // namespace ovram
