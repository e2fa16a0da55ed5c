/*
 * Runs AppendFileAndTrim on files in a temporary directory and then looks at what is left on disk.
 * A call that returns 1 has put the log's bytes at the end of the backup and removed the log. A
 * call that returns 0 has left the log in place, so no line is lost when the backup can't take it.
 */
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "core/ThreadMutex.h"
#include "tests/support/TestSupport.h"

using namespace ovram;
using ovram::test::ReadFile;
using ovram::test::TempDir;
using ovram::test::WriteFile;
namespace fs = std::filesystem;

TEST(AppendFileAndTrim, MovesTheLogBehindItsBackup)
{
    TempDir dir;
    const std::string log = dir.File("NetDrv.log"), bak = dir.File("NetDrv.log.bak");
    WriteFile(bak, "old\n");
    const std::string big(40000, 'x'); // more than two 16 KB blocks
    WriteFile(log, big);
    EXPECT_EQ(AppendFileAndTrim(log.c_str(), bak.c_str(), 20971520), 1);
    EXPECT_FALSE(fs::exists(log));
    EXPECT_EQ(ReadFile(bak), "old\n" + big);
}

TEST(AppendFileAndTrim, DropsTheBackupOnlyAboveTheLimit)
{
    // Backup and log hold five bytes each, so the joined file has 10. A limit of 10 keeps it,
    // since 10 is not above 10. A limit of 9 drops it, and the call still returns 1 with both
    // files gone.
    struct {
        std::uint64_t limit;
        bool kept;
    } cases[] = {{10, true}, {9, false}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string log = dir.File("a.log"), bak = dir.File("a.log.bak");
        WriteFile(bak, "12345");
        WriteFile(log, "67890");
        EXPECT_EQ(AppendFileAndTrim(log.c_str(), bak.c_str(), c.limit), 1);
        EXPECT_FALSE(fs::exists(log));
        EXPECT_EQ(fs::exists(bak), c.kept) << c.limit;
    }
}

TEST(AppendFileAndTrim, BadPathsChangeNothing)
{
    TempDir dir;
    const std::string log = dir.File("a.log");
    WriteFile(log, "keep");
    EXPECT_EQ(AppendFileAndTrim(nullptr, log.c_str(), 100), 0);
    EXPECT_EQ(AppendFileAndTrim(log.c_str(), nullptr, 100), 0);
    EXPECT_EQ(AppendFileAndTrim(dir.File("missing.log").c_str(), dir.File("m.bak").c_str(), 100), 0);
    // A missing log must not leave an empty backup behind.
    EXPECT_FALSE(fs::exists(dir.File("m.bak")));
    // A backup that cannot be written keeps the log as it was.
    EXPECT_EQ(AppendFileAndTrim(log.c_str(), dir.File("no/dir/a.bak").c_str(), 100), 0);
    EXPECT_EQ(ReadFile(log), "keep");
}

// The logs have fixed names in the working directory: a link planted under
// the log's or the backup's name is neither read nor written through.
TEST(AppendFileAndTrim, ALinkUnderEitherNameIsNotFollowed)
{
    const struct {
        const char* name;
        bool linkAtLog;
    } cases[] = {{"a link at the log", true}, {"a link at the backup", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string log = dir.File("a.log"), bak = dir.File("a.log.bak"), victim = dir.File("victim");
        WriteFile(victim, "someone else's file");
        if (c.linkAtLog) {
            // Without the link the checks below would prove nothing, so a failed symlink ends the
            // test.
            ASSERT_EQ(::symlink(victim.c_str(), log.c_str()), 0);
        } else {
            WriteFile(log, "lines");
            ASSERT_EQ(::symlink(victim.c_str(), bak.c_str()), 0);
        }
        EXPECT_EQ(AppendFileAndTrim(log.c_str(), bak.c_str(), 20971520), 0);
        EXPECT_EQ(ReadFile(victim), "someone else's file");
        // is_symlink looks at the link itself, so this also fails if the link was removed or
        // replaced by a plain file.
        EXPECT_TRUE(fs::is_symlink(c.linkAtLog ? log : bak));
        if (!c.linkAtLog) {
            EXPECT_EQ(ReadFile(log), "lines") << "the log stays when its lines reached no backup";
        }
    }
}
