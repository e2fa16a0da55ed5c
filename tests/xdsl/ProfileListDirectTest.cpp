// The ADSL profile list in direct control of the simulated NE (net-snmp's
// snmpd with the project's handler): the NE's line profiles are listed, the
// template buttons are absent (there is no server), and a delete goes
// through the driver's walk of the tables that use the profile. And the
// sample NE of scripts/run-direct.sh as it is: what its dialogs read is
// there, with values their own checks take.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "fault_pm/AdslCurrentPmDlg.h"
#include "platform/TestDriver.h"
#include "res/ids/Charts.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Profiles.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "xdsl/AdslLineProfileDlg.h"
#include "xdsl/AdslLineProfileRules.h"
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

class ProfileListDirect : public test::ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        router.AcceptMessages();
        const std::string rows = LineProfileRows();
        ASSERT_FALSE(rows.empty());
        StartDirect(rows);
        SetIni("SYSTEM", "SERVERIP", "127.0.0.1");
    }
};

TEST_F(ProfileListDirect, TheNesProfilesWithoutTemplateButtonsAndADeleteByTheWalk)
{
    LogIn("admin", "private");
    CManagerApp& a = Client();
    const CNeRecord* only = a.FirstNe();
    ASSERT_NE(only, nullptr);
    CProfileListDlg dlg;
    dlg.SetFamily(kFamilyAdsl);
    dlg.SetNeEntity(static_cast<int>(only->neId));
    std::vector<std::string> before, after;
    bool saveShown = true, downloadShown = true;
    router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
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
            return list->GetItemCount() == 3;
        }));
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
        test::Pump(100);
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return list->GetItemCount() == 3;
        }));
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            after.push_back(row[0]);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(saveShown);
    EXPECT_FALSE(downloadShown);
    // The sample NE's own two profiles come first in the walk.
    EXPECT_EQ(before, (std::vector<std::string>{"ADSL-2M-fast", "ADSL-8M", "bronze", "gold"}));
    EXPECT_EQ(after, (std::vector<std::string>{"ADSL-2M-fast", "ADSL-8M", "gold"}));
    EXPECT_EQ(router.messages, std::vector<std::string>{"Are you sure to delete the data?"});
}

// The cases share one log-on; OK on a profile writes it to the NE, so each
// case finds the NE started afresh from its data.
class DirectSample : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    void SetUp() override
    {
        SuiteClientFixture::SetUp();
        LogInDirect();
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = static_cast<int>(Client().FirstNe()->neId);
        router.AcceptMessages();
    }

    int neId = 0;
};

TEST_F(DirectSample, ItsLineProfilesAreListedAndOkTakesThemAsRead)
{
    for (const char* name : {"ADSL-2M-fast", "ADSL-8M"}) {
        SCOPED_TRACE(name);
        router.messages.clear();
        CAdslLineProfileDlg dlg;
        dlg.SetNeEntity(neId);
        dlg.SetAccessMode(kAccessModify);
        AdslLineProfileRecord key{};
        std::strcpy(key.name, name);
        dlg.SetRecord(key, false);
        std::string hint;
        router.On(IDD_ADSL_LINE_PROFILE, [&](ui::Dialog& d) {
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            hint = dynamic_cast<CKDialog&>(d).GetHintText();
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), ui::IDOK) << hint;
        EXPECT_EQ(hint, "");
        // The question of a modify, nothing else.
        EXPECT_EQ(router.messages.size(), 1u);
    }
}

TEST_F(DirectSample, AdslCurrentPmReadsEveryPortOfTheCard)
{
    for (const std::uint32_t port : {10301u, 10324u}) {
        SCOPED_TRACE(port);
        router.messages.clear();
        CAdslCurrentPmDlg dlg;
        const CEntityRef entity(port);
        dlg.SetNeEntity(neId, &entity);
        std::string elapsed, cells;
        router.On(IDD_ADSL_CURRENT_PM, [&](ui::Dialog& d) {
            elapsed = d.GetDlgItemText(IDC_ELAPSED_15MIN);
            cells = d.Item<ui::ListView>(IDC_LIST)->GetItemText(0, 6);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(router.messages, std::vector<std::string>{}) << "no failure";
        EXPECT_NE(elapsed, "");
        EXPECT_NE(cells, "");
    }
}

} // namespace
} // namespace ovram
