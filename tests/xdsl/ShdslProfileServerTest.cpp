// The SHDSL profile list in server mode: neither the server nor its
// template store keeps SHDSL profiles, so each page's read ends in the
// driver's failure box and leaves its list empty, on an NE and in the
// template store alike.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Profiles.h"
#include "tests/app/BaseFixture.h"
#include "tests/server/ProfileClient.h"
#include "xdsl/ProfileListDlg.h"

namespace ovram {
namespace {

class ShdslProfileServer : public test::ProfileClient {};

TEST_F(ShdslProfileServer, EachPageEndsInTheDriversFailureBoxWithAnEmptyList)
{
    LogIn("admin", "admin");
    for (const int templateMode : {0, 1}) {
        SCOPED_TRACE(templateMode != 0 ? "template store" : "NE");
        router.messages.clear();
        CProfileListDlg dlg;
        dlg.SetFamily(kFamilyShdsl);
        dlg.SetTemplateMode(templateMode);
        if (templateMode != 0)
            dlg.SetLocationId(1);
        dlg.SetNeEntity(static_cast<int>(test::kNeA1));
        std::vector<std::size_t> rows;
        bool downloadShown = false;
        router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
            for (int slot = 0; slot < 2; ++slot)
                rows.push_back(ui::test::ListCells(*dlg.Page(slot), IDC_LIST).size());
            downloadShown = d.GetDlgItem(IDC_DOWNLOAD_TO_NES)->IsVisible();
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(rows, (std::vector<std::size_t>{0, 0}));
        EXPECT_EQ(downloadShown, templateMode != 0);
        ASSERT_EQ(router.messages.size(), 2u) << "one box a page";
        for (const std::string& m : router.messages)
            EXPECT_EQ(m.rfind("Fail to query", 0), 0u) << m;
    }
}

} // namespace
} // namespace ovram
