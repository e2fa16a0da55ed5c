// The ADSL profile list in direct control of the simulated NE (net-snmp's
// snmpd with the project's handler): the NE's line profiles are listed, the
// template buttons are absent (there is no server), and a delete goes
// through the driver's walk of the tables that use the profile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Profiles.h"
#include "res/ids/Shell.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/server/ProfileClient.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "xdsl/ProfileListDlg.h"

namespace ovram {
namespace {

// The ADSL line profile block of the sample family rows, appended to the
// rows the direct log-on reads.
std::string LineProfileRows()
{
    const std::string all = test::ReadFile(nesim::SourceFile("tools/ne_sim/ne_families.dat"));
    const auto from = all.find("# ---- ADSL line profiles");
    const auto to = all.find("# ----", from + 1);
    return from == std::string::npos ? std::string() : all.substr(from, to - from);
}

class ProfileListDirect : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const std::string rows = LineProfileRows();
        ASSERT_FALSE(rows.empty());
        ASSERT_TRUE(test::StartDirectNe(ne, Ini(), rows, {3000, 2}));
        SetIni("SYSTEM", "SERVERIP", "127.0.0.1");
    }
    void TearDown() override
    {
        app.reset();
        AppFixture::TearDown();
        ne.Stop();
    }

    test::TempDir neDir;
    nesim::SimulatedNe ne{neDir.Path()};
    test::DialogScript script;
};

TEST_F(ProfileListDirect, TheNesProfilesWithoutTemplateButtonsAndADeleteByTheWalk)
{
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.LoadSettings(1), 1);
    script.On(IDD_LOGIN, TypeLogin("admin", "private"));
    ASSERT_EQ(a.Login("admin"), 1);
    ASSERT_EQ(a.CreateMainFrame(), 1);
    const CNeRecord* only = a.FirstNe();
    ASSERT_NE(only, nullptr);
    CProfileListDlg dlg;
    dlg.SetFamily(kFamilyAdsl);
    dlg.SetNeEntity(static_cast<int>(only->neId));
    std::vector<std::string> before, after;
    bool saveShown = true, downloadShown = true;
    script.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
        saveShown = d.GetDlgItem(IDC_SAVE_AS_TEMPLATES)->IsVisible();
        downloadShown = d.GetDlgItem(IDC_DOWNLOAD_TO_NES)->IsVisible();
        auto& page = *dlg.Page(0);
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            before.push_back(row[0]);
        auto* list = page.Item<ui::ListView>(IDC_LIST);
        int bronze = -1;
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == "bronze")
                bronze = row;
        if (bronze < 0) {
            ADD_FAILURE() << "no profile bronze";
            d.EndDialog(ui::IDCANCEL);
            return;
        }
        ui::test::ClickCell(*list, bronze, 0);
        // Each step waits for what it brings: over SNMP they take their time.
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return d.GetDlgItem(IDC_DELETE)->IsEnabled();
        }));
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return list->GetItemCount() == 1;
        }));
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
        test::Pump(100);
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return list->GetItemCount() == 1;
        }));
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            after.push_back(row[0]);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(saveShown);
    EXPECT_FALSE(downloadShown);
    EXPECT_EQ(before, (std::vector<std::string>{"bronze", "gold"}));
    EXPECT_EQ(after, (std::vector<std::string>{"gold"}));
    EXPECT_EQ(script.messages, std::vector<std::string>{"Are you sure to delete the data?"});
}

} // namespace
} // namespace ovram
