/*
 * Checks how paths written in settings style, with backslashes and relative parts, become native
 * absolute paths. The result depends on the working directory held by the module, which the tests
 * set first.
 */
#include "core/PathUtil.h"

#include <unistd.h>

#include <gtest/gtest.h>

using namespace ovram;

namespace {
// Every case runs against a known working directory and leaves the default behind.
class PathUtilTest : public ::testing::Test {
protected:
    void SetUp() override { SetWorkingDirectory("/work/dir"); }
    void TearDown() override { SetWorkingDirectory(""); }
};

TEST_F(PathUtilTest, MapsSettingsStylePathsUnderTheWorkingDirectory)
{
    // Repeated separators, "." parts and a trailing slash disappear, but ".." stays in the text
    // unresolved. A leading slash of either kind makes a path absolute and bypasses the working
    // directory.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {".\\EntConf\\EntInfo.dat", "/work/dir/EntConf/EntInfo.dat"},
        {"EntConf\\EntInfo.dat", "/work/dir/EntConf/EntInfo.dat"},
        {"./Map/Map.dat", "/work/dir/Map/Map.dat"},
        {".\\\\Skin\\.\\Skin.dat", "/work/dir/Skin/Skin.dat"},
        {"Ovram.ini", "/work/dir/Ovram.ini"},
        {"..\\shared\\x.dat", "/work/dir/../shared/x.dat"},
        {"/abs/file.txt", "/abs/file.txt"},
        {"\\abs\\file.txt", "/abs/file.txt"},
        {"//abs//dir/", "/abs/dir"},
        {"", "/work/dir"},
        {".", "/work/dir"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativePath(c.in), c.out) << c.in;
}

TEST_F(PathUtilTest, MappingTwiceChangesNothing)
{
    // Callers may pass on a path that is already mapped.
    for (const char* p : {".\\EntConf\\EntInfo.dat", "/abs/x", "a/b"})
        EXPECT_EQ(NativePath(NativePath(p)), NativePath(p)) << p;
}

TEST_F(PathUtilTest, WorkingDirectoryAndConfigFile)
{
    EXPECT_EQ(WorkingDirectory(), "/work/dir");
    EXPECT_EQ(ConfigFilePath(), "/work/dir/Ovram.ini");
    SetWorkingDirectory("/other/");
    EXPECT_EQ(WorkingDirectory(), "/other");
    // An empty setting means the process's current directory, and a relative one is placed below
    // it.
    SetWorkingDirectory("");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(WorkingDirectory(), cwd);
    SetWorkingDirectory("rel\\sub");
    EXPECT_EQ(WorkingDirectory(), std::string(cwd) + "/rel/sub");
}

} // namespace
