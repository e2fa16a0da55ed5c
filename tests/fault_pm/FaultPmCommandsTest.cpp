// The main frame's alarm and PM commands as the program registers them: a
// command that cannot act on the selection is greyed in the menu bar and
// follows the selection, so that nothing enabled does nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "comm/TypedRequest.h"
#include "core/EntityAddress.h"
#include "core/wire/TableCodes.h"
#include "core/wire/records/NeSystemRecords.h"
#include "fault_pm/Register.h"
#include "res/ids/Charts.h"
#include "res/ids/Menus.h"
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
        for (int command : ovram::FaultPmCommands()) {
            CMainFrame::RegisterCommandCondition(command, nullptr);
            CMainFrame::RegisterCommand(command, nullptr);
        }
        AppFixture::TearDown();
        if (server)
            server->Stop();
    }

    test::ModalRouter router;
    std::unique_ptr<sim::SimServer> server;
};

// "xDSL Current PM" opens a port's counters; with the NE or a card selected
// it has nothing to open (the port selection window is not built), so it is
// greyed there and comes back with a port.
TEST_F(FaultPmFrameCommands, XdslCurrentPmIsEnabledOnlyWithAPortSelected)
{
    CMainFrame* frame = LogInToFrame(router, "admin", "admin");
    ASSERT_NE(frame, nullptr);
    // The NE's cards and ports in the store, as selecting it fetches them.
    std::vector<BoardRecord> boards;
    ASSERT_EQ(comm::Query(*app->GetCommDriver(), kTableBoards, std::uint8_t{0}, boards, {.neId = kNe}), 0);
    struct Case {
        const char* what;
        std::uint32_t entity; // 0: the NE alone
        bool enabled;
    };
    for (const Case& c : {Case{"NE", 0, false}, Case{"port", kPort, true}, Case{"card", kSlot, false},
                          Case{"port again", kPort, true}, Case{"NE again", 0, false}}) {
        SCOPED_TRACE(c.what);
        const EntityAddress address = EntityIndexToAddress(c.entity);
        frame->SetSelectedNe(kNe, c.entity != 0 ? &address : nullptr);
        EXPECT_EQ(frame->IsMenuItemEnabled(ID_XDSL_CURRENT_PM), c.enabled);
        EXPECT_EQ(frame->IsCommandAvailable(ID_XDSL_CURRENT_PM), c.enabled);
        // The other commands of the folder stay as they were.
        EXPECT_TRUE(frame->IsCommandAvailable(ID_NE_ACTIVE_ALARM));
    }
    // With the port, the command opens the port's counters.
    const EntityAddress port = EntityIndexToAddress(kPort);
    frame->SetSelectedNe(kNe, &port);
    std::string caption;
    router.On(IDD_ADSL_CURRENT_PM, [&](ui::Dialog& d) {
        caption = d.GetText();
        d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_TRUE(frame->ChooseMenuItem(ID_XDSL_CURRENT_PM));
    EXPECT_NE(caption.find("ADSL Current PM"), std::string::npos) << caption;
}

} // namespace
} // namespace ovram
