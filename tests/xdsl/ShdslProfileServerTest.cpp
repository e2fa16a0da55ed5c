// The SHDSL profile list in server mode (its commands are greyed there;
// opened all the same): neither the server nor its template store keeps
// SHDSL profiles, so each page asks for none, says why and leaves its list
// empty, on an NE and in the template store alike.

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

TEST_F(ShdslProfileServer, EachPageSaysTheServerKeepsNoneWithAnEmptyList)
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
        std::vector<std::string> hints;
        bool downloadShown = false, addOffered = true;
        router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
            for (int slot = 0; slot < 2; ++slot) {
                ui::test::ChooseTab(*dlg.GetTabCtrl(), slot);
                test::Pump(50);
                rows.push_back(ui::test::ListCells(*dlg.Page(slot), IDC_LIST).size());
                hints.push_back(dlg.GetHintText());
                addOffered = addOffered && d.GetDlgItem(IDC_ADD)->IsEnabled();
            }
            downloadShown = d.GetDlgItem(IDC_DOWNLOAD_TO_NES)->IsVisible();
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(rows, (std::vector<std::size_t>{0, 0}));
        EXPECT_EQ(downloadShown, templateMode != 0);
        // Nothing is asked of the server; each page says why, and adds nothing.
        EXPECT_EQ(router.messages, std::vector<std::string>{});
        const std::string why = "Not in server mode: the server does not serve this table";
        EXPECT_EQ(hints, (std::vector<std::string>{why, why}));
        EXPECT_FALSE(addOffered);
    }
}

} // namespace
} // namespace ovram
