// Start-up of the application up to the login dialog: what ends it (a
// missing configuration or definition file, with the file named), what does
// not (definition files that exist but cannot be read properly), and
// cancelling the login.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ManagerApp.h"
#include "comm/NetDrv.h"
#include "core/IniFile.h"
#include "tests/app/AppFixture.h"

namespace ovram {
namespace {

using test::AppFixture;
using test::ModalRouter;

// The router answers modal dialogs in the user's place and remembers which ones came up, which is
// how the tests tell whether start-up reached the login.
class ManagerAppStart : public AppFixture {
protected:
    ModalRouter router;
};

TEST_F(ManagerAppStart, MissingConfigurationEndsStartUpWithItsPath)
{
    std::filesystem::remove(Ini());
    CManagerApp& a = MakeApp();
    EXPECT_EQ(a.InitInstance(), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "miss important file : " + Ini());
    EXPECT_TRUE(router.Seen().empty()) << "no login dialog";
    EXPECT_EQ(a.GetMainFrame(), nullptr);
    // ExitInstance has to work after a start-up that made no main frame.
    EXPECT_EQ(a.ExitInstance(), 0);
}

TEST_F(ManagerAppStart, ConfigurationAndNewProfilesAreTheOwnersAlone)
{
    // A configuration copied with a wider mode is narrowed at start-up,
    // whatever ends the start-up afterwards.
    std::filesystem::permissions(Ini(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    dir.CopyFromSource("data/EntConf");
    dir.CopyFromSource("data/Map");
    std::filesystem::remove(dir.File("EntConf/EntInfo.dat")); // the start-up ends after the configuration
    CManagerApp& a = MakeApp();
    EXPECT_EQ(a.InitInstance(), 0);
    (void)a.ExitInstance();
    app.reset();
    // The owner's own bits are left out of the comparison. The file starts as 0644, of which this
    // mask keeps 044; after start-up nothing may be left of it.
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    EXPECT_EQ(std::filesystem::status(Ini()).permissions() & others, std::filesystem::perms::none);
    // A profile the program writes anew is made that way.
    const std::string fresh = dir.File("Fresh.ini");
    // Fresh.ini does not exist yet, so this call creates the file as well as the key.
    ASSERT_TRUE(WriteIniString("NE", "FTPPASSWORD", "secret", fresh.c_str()));
    EXPECT_EQ(std::filesystem::status(fresh).permissions() & others, std::filesystem::perms::none);
}

TEST_F(ManagerAppStart, MissingDefinitionFileEndsStartUpNamingIt)
{
    for (const char* file : {"EntConf/EntInfo.dat", "EntConf/EntAlm.dat", "EntConf/EntSkin.dat", "Map/Map.dat"}) {
        SCOPED_TRACE(file);
        // Each round starts from a full set of files and an empty list of boxes. Without the
        // copies the file removed in the round before would still be missing, and the box could
        // name that one instead.
        boxes.clear();
        dir.CopyFromSource("data/EntConf");
        dir.CopyFromSource("data/Map");
        std::filesystem::remove(dir.File(file));
        CManagerApp& a = MakeApp();
        EXPECT_EQ(a.InitInstance(), 0);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], "miss important file : " + dir.File(file));
        EXPECT_TRUE(router.Seen().empty());
        (void)a.ExitInstance();
        app.reset();
    }
}

TEST_F(ManagerAppStart, MalformedDefinitionFilesDoNotEndStartUp)
{
    // Each file is damaged differently: an unclosed section and control bytes, a list of empty
    // fields, an unfinished shape, a count that is no number.
    test::WriteFile(dir.File("EntConf/EntInfo.dat"), "[MODEL\nthis is = not = a model\n\x01\x02garbage");
    test::WriteFile(dir.File("EntConf/EntAlm.dat"), "ALARM=,,,,,,,\n[");
    test::WriteFile(dir.File("EntConf/EntSkin.dat"), "[SKIN2]\nSHAPE1=RECT(\n");
    test::WriteFile(dir.File("Map/Map.dat"), "[MAP]\nCOUNT=abc\nMAP1=1,2\n");
    // The answer is set before InitInstance because the login runs modally inside that call.
    router.On(IDD_LOGIN, Press(ui::IDCANCEL));
    CManagerApp& a = MakeApp();
    // A missing file also gives 0, so the result alone proves little; the empty list of boxes and
    // the used-up login answer show that start-up got past the files.
    EXPECT_EQ(a.InitInstance(), 0) << "cancelled at the login";
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(router.Pending(IDD_LOGIN), 0u) << "the login dialog came up";
    EXPECT_EQ(a.GetCommDriver()->IsInitialised(), 0) << "cancelling leaves no driver running";
    (void)a.ExitInstance();
}

TEST_F(ManagerAppStart, CommandLineAsksForDirectControlUntilTheSettingsAreRead)
{
    // The file says the opposite of the command line, so the state of the check box shows which of
    // the two won.
    SetIni("SYSTEM", "DIRECTCONTROL", "0");
    // -1 is neither state of the check box, so a login that did not come up cannot pass for an
    // unchecked one.
    int shownDirect = -1;
    router.On(IDD_LOGIN, [&](ui::Dialog& d) {
        shownDirect = d.IsDlgButtonChecked(IDC_LOGIN_DIRECT);
        ui::test::Click(d, ui::IDCANCEL);
    });
    CManagerApp& a = MakeApp();
    a.SetCommandLine("-direct");
    EXPECT_EQ(a.InitInstance(), 0);
    EXPECT_EQ(shownDirect, 0) << "DIRECTCONTROL replaces the command line";
    (void)a.ExitInstance();
}

} // namespace
} // namespace ovram
