// NE auto-discovery in the running client against the server simulator:
// its range (127.0.0.20 to .29, which it only pretends to poll) and the NE
// it found there (127.0.0.21), added as an NE through the dialog; the new NE
// reaches the data store through the server's answer, and the next refresh
// drops its found row and has the server forget it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ne/NeAutoDiscoveryDlgs.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeDiscovery.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tests/ne/NeClient.h"

namespace ovram {
namespace {

class NeAutoDiscoveryServer : public test::NeClient {
protected:
    void TearDown() override
    {
        CNeAutoDiscoveryDlg::SetPinger(nullptr);
        test::NeClient::TearDown();
    }
};

TEST_F(NeAutoDiscoveryServer, TheFoundNeIsAddedAndLeavesTheFoundList)
{
    // The status column pings loopback addresses only; no need to wait for them.
    CNeAutoDiscoveryDlg::SetPinger([](icmp::PingRequest*) { return 0; });
    LogInServer();
    std::vector<std::vector<std::string>> ranges, found, after;
    router.On(IDD_ADD_DISCOVERED_NES, [](ui::Dialog& d) { EXPECT_TRUE(ui::test::Click(d, ui::IDOK)); });
    router.On(IDD_NE_AUTO_DISCOVERY, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CNeAutoDiscoveryDlg&>(d);
        d.KillTimer(CNeAutoDiscoveryDlg::kRefreshTimer);
        d.KillTimer(CNeAutoDiscoveryDlg::kPingTimer);
        ranges = ui::test::ListCells(d, IDC_LIST);
        found = ui::test::ListCells(d, IDC_DISCOVERY_FOUND);
        ui::test::SaveWindowPng(d, test::PicturePath("ne-auto-discovery-server.png"));
        auto* list = dlg.Item<ui::ListView>(IDC_DISCOVERY_FOUND);
        ASSERT_EQ(list->GetItemCount(), 1);
        list->SetCheck(0, true);
        EXPECT_TRUE(ui::test::Click(d, IDC_DISCOVERY_ADD_NES));
        dlg.Refresh(true);
        after = ui::test::ListCells(d, IDC_DISCOVERY_FOUND);
        d.EndDialog(ui::IDCANCEL);
    });
    // From the System menu, with nothing selected.
    ASSERT_TRUE(frame->SendCommand(ID_NE_AUTO_DISCOVERY, ui::CMD_MENU));
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0][1], "127.0.0.20");
    EXPECT_EQ(ranges[0][2], "127.0.0.29");
    EXPECT_EQ(ranges[0][3].substr(0, 8), "DSL-2000");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0][1], "127.0.0.21");
    EXPECT_EQ(after, (std::vector<std::vector<std::string>>{}));
    bool added = false;
    WithStore([&](CDataStore& store) {
        const CNeRecord* ne = store.FindNeByName("127.0.0.21");
        ASSERT_NE(ne, nullptr);
        added = ne->port == 161 && ne->ip[3] == 21;
    });
    EXPECT_TRUE(added);
}

} // namespace
} // namespace ovram
