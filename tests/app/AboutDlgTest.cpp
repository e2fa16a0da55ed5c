// The About dialog: the program's name and version, and the notice of the
// mode the program runs in followed by the maker's line.
#include <gtest/gtest.h>

#include <string>

#include "app/AboutDlg.h"
#include "app/ManagerApp.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Shell.h"
#include "tests/app/AppFixture.h"

namespace ovram {
namespace {

using test::AppFixture;

class AboutDlgTest : public AppFixture {
protected:
    test::ModalRouter router;
};

TEST_F(AboutDlgTest, ShowsTheNoticeOfTheCurrentModeOnly)
{
    struct Case {
        int direct;
        int shown;
        int hidden;
        const char* words;
    } const cases[] = {
        {1, IDC_ABOUT_DIRECT_TEXT, IDC_INFO_TEXT, "Maldorn"},
        {0, IDC_INFO_TEXT, IDC_ABOUT_DIRECT_TEXT, "Network / Element Management System"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direct ? "direct control" : "server mode");
        CManagerApp& a = MakeApp();
        ASSERT_EQ(a.LoadSettings(1), 1);
        a.SetDirectControl(c.direct);
        // Queued before OnAppAbout, whose modal loop runs the action; the captured case is
        // therefore still alive. OnOpen actions start before the first show is over, so this one
        // waits for it itself.
        router.OnOpen(IDD_ABOUT, [&](ui::Dialog& d) {
            auto& about = dynamic_cast<CAboutDlg&>(d);
            ASSERT_TRUE(test::WaitFirstShow(about));
            EXPECT_EQ(d.GetDlgItemText(IDC_ABOUT_VERSION), "Ovram , Version 1.0.0.0");
            EXPECT_TRUE(d.GetDlgItem(c.shown)->IsVisible());
            EXPECT_FALSE(d.GetDlgItem(c.hidden)->IsVisible());
            const std::string text = d.GetDlgItemText(c.shown);
            EXPECT_NE(text.find(c.words), std::string::npos) << text;
            // Takes what follows the last line break; without one, rfind gives npos, adding 1
            // wraps to 0 and the whole text is compared.
            EXPECT_EQ(text.substr(text.rfind('\n') + 1), "Made by the Ovram developers.") << "the maker's line last";
            EXPECT_TRUE(ui::test::SaveWindowPng(d, test::PicturePath(c.direct ? "about-direct.png" : "about-server.png")));
            // Ends the modal loop so that OnAppAbout can return.
            ui::test::Click(d, ui::IDOK);
        });
        a.OnAppAbout();
        // Destroys this application before the next round; MakeApp alone would construct the new
        // one while the old still lived.
        app.reset();
    }
}

} // namespace
} // namespace ovram
