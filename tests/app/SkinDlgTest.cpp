/*
 * Checks how a dialog host drives two optional components, one for skins and one for the splash,
 * both when neither is there and when fakes stand in for them. A test installs its factories
 * before it creates the host, because creation already asks for the skin. Factories and fakes
 * append to one shared Log, so a single list shows queries and calls in the order they happened.
 * The factories are set for the whole program rather than for one host, so the fixture clears them
 * after a case. The last test covers the conversion of UTF-8 paths to UTF-16.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/SkinDlg.h"

namespace ovram {
namespace {

// Records every call the host makes on the components.
struct Log {
    std::vector<std::string> calls;
};

class FakeSkin : public ISkinInterface {
public:
    explicit FakeSkin(Log& log) : log_(log) {}
    void ReleaseSkin(int arg) override { log_.calls.push_back("skin.release(" + std::to_string(arg) + ")"); }
    void LoadSkin(const std::u16string& path) override
    {
        // Logs the length in UTF-16 units rather than the text: "Skin.dat" shows up as
        // skin.load(8).
        log_.calls.push_back("skin.load(" + std::to_string(path.size()) + ")");
    }
    void SkinWindow(ui::Window*) override { log_.calls.push_back("skin.window"); }
    // Leaves no entry in the log, so asking whether a window is skinned does not disturb the
    // expected call list.
    int SkinnedItemCount(ui::Window*) override { return items; }
    int items = 0;

private:
    Log& log_;
};

class FakeSplash : public ISplashInterface {
public:
    explicit FakeSplash(Log& log) : log_(log) {}
    void SetPictureFile(const std::u16string&) override { log_.calls.push_back("splash.file"); }
    void Start(int) override { log_.calls.push_back("splash.start"); }
    void Stop(int) override { log_.calls.push_back("splash.stop"); }
    void Close(int) override { log_.calls.push_back("splash.close"); }

private:
    Log& log_;
};

class SkinDlgTest : public ::testing::Test {
protected:
    // The factories capture locals of the test body by reference; left installed, they would reach
    // dead objects when a later case creates a host.
    void TearDown() override { SetSkinComponentFactories({}); }
};

TEST_F(SkinDlgTest, WithoutComponentsEverythingIsANoOpAndTheProgramRunsUnskinned)
{
    CSkinDlg host;
    ASSERT_TRUE(host.Create());
    EXPECT_FALSE(host.IsVisible()) << "the host stays hidden";
    EXPECT_EQ(host.IsSkinReady(), 0);
    host.LoadSkinFile(".\\Skin\\Skin.dat");
    host.SkinWindow(&host);
    EXPECT_EQ(host.IsWindowSkinned(&host), 0);
    // The splash counts as running even when no splash component answered.
    host.ShowSplash(".\\Logo\\Logo.dat");
    EXPECT_EQ(host.IsSplashRunning(), 1);
    host.StopSplash();
    EXPECT_EQ(host.IsSplashRunning(), 0);
    host.DestroyWindow();
}

TEST_F(SkinDlgTest, AttachReleasesTheHeldSkinAndTakesItAgainOnlyWithFlagOne)
{
    Log log;
    // The fake handed out last, kept here so that the test can change its item count while the
    // host is using it.
    std::shared_ptr<FakeSkin> last;
    SetSkinComponentFactories({[&] {
                                   log.calls.push_back("skin.query");
                                   last = std::make_shared<FakeSkin>(log);
                                   return last;
                               },
                               nullptr});
    CSkinDlg host;
    ASSERT_TRUE(host.Create()); // initialisation attaches the skin
    EXPECT_EQ(host.IsSkinReady(), 1);
    host.LoadSkinFile("Skin.dat");
    // A null path never reaches the component: the expected list has a single skin.load.
    host.LoadSkinFile(nullptr);
    host.SkinWindow(&host);
    last->items = 0;
    EXPECT_EQ(host.IsWindowSkinned(&host), 0);
    last->items = 3;
    EXPECT_EQ(host.IsWindowSkinned(&host), 1);
    EXPECT_EQ(host.IsWindowSkinned(nullptr), 0);
    host.AttachSkin(0);
    EXPECT_EQ(host.IsSkinReady(), 0);
    // With no skin held, flag 2 leads to neither a release nor a query, so the expected list goes
    // from skin.release(0) straight to the skin.query of flag 1.
    host.AttachSkin(2);
    EXPECT_EQ(host.IsSkinReady(), 0) << "only flag 1 takes the interface again";
    host.AttachSkin(1);
    host.DestroyWindow();
    EXPECT_EQ(host.IsSkinReady(), 0) << "destroying the host releases the skin";
    const std::vector<std::string> expected = {"skin.query", "skin.load(8)", "skin.window", "skin.release(0)",
                                               "skin.query", "skin.release(0)"};
    EXPECT_EQ(log.calls, expected);
}

TEST_F(SkinDlgTest, ShowingASplashStopsTheRunningOneFirst)
{
    Log log;
    SetSkinComponentFactories({nullptr, [&] {
                                   log.calls.push_back("splash.query");
                                   return std::make_shared<FakeSplash>(log);
                               }});
    CSkinDlg host;
    ASSERT_TRUE(host.Create());
    host.ShowSplash("Logo.dat");
    host.ShowSplash("Logo2.dat");
    host.ShowSplash(nullptr); // stops and shows nothing
    EXPECT_EQ(host.IsSplashRunning(), 0);
    host.StopSplash();        // nothing running: nothing happens
    const std::vector<std::string> expected = {
        "splash.query", "splash.file", "splash.start",                  // first
        "splash.stop",  "splash.close", "splash.query", "splash.file", // second replaces it
        "splash.start", "splash.stop",  "splash.close"};                // the null path stops it
    EXPECT_EQ(log.calls, expected);
    host.DestroyWindow();
}

TEST(SkinPath, ConvertsToUtf16)
{
    EXPECT_EQ(ToUtf16(".\\Skin\\Skin.dat"), u".\\Skin\\Skin.dat");
    // One two-byte, one ASCII and one three-byte sequence give three UTF-16 units. The letter t is
    // no hex digit, so it ends the escape before it.
    EXPECT_EQ(ToUtf16("\xC3\xA9t\xE2\x82\xAC"), u"\u00e9t\u20ac");
    // A four-byte sequence lies beyond the 16-bit range and becomes a surrogate pair, two units
    // for one character.
    EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
}

} // namespace
} // namespace ovram
