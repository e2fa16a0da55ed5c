// Files a person names, and logs of fixed names: what lies at the place (a
// file, a link planted there, a pipe, a folder) decides what a write or a
// read does, and a link's own target is never changed.

#include "core/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The tests read the victim back after a call. No text they write equals this one, so a write that
// went through the link would show.
constexpr char kVictim[] = "someone else's file";

// What lies at the target path before the call under test. File0644 has its mode fixed because
// some cases turn on whether that mode is kept or narrowed to 0600.
enum class There { Nothing, File0644, LinkToVictim, Pipe, Folder };

// Puts `what` at `path`; the victim is the file a planted link points to.
void Plant(There what, const std::string& path, const std::string& victim)
{
    // The victim is made whatever is planted, so callers can check its text and mode without
    // asking which case they are in.
    WriteFile(victim, kVictim);
    // chmod ignores the umask, so the mode is exactly 0644 under whatever mask the process runs.
    ASSERT_EQ(::chmod(victim.c_str(), 0644), 0);
    // A failed ASSERT returns from the function it stands in, so it ends Plant but not the calling
    // test.
    switch (what) {
    case There::Nothing: break;
    case There::File0644:
        WriteFile(path, "the older copy");
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        break;
    case There::LinkToVictim: ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0); break;
    // No process holds the other end, so an ordinary blocking open of this pipe would wait.
    case There::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case There::Folder: ASSERT_TRUE(fs::create_directory(path)); break;
    }
}

// lstat looks at the link itself, not at its target. The mask drops the file type bits, so 0100644
// comes back as 0644; a path that cannot be examined gives 0.
unsigned ModeOf(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Because of lstat, a link to a regular file answers false here, which is how a replaced link is
// told from one written through.
bool IsRegular(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Nothing but the target and the victim is left in the folder.
std::size_t OtherFiles(const TempDir& dir)
{
    std::size_t n = 0;
    // The conditional binds more loosely than &&, so 1 is added only when the name is neither of
    // the two.
    for (const auto& e : fs::directory_iterator(dir.Path()))
        n += e.path().filename() != "target" && e.path().filename() != "victim" ? 1 : 0;
    return n;
}

TEST(FileAccess, AWholeWriteReplacesWhatIsThereAndNeverWritesThroughALink)
{
    // With the mask fixed, a file created as 0666 comes out as 0644 wherever the test runs. The
    // mask belongs to the whole process, so it is put back after the loop; the loop itself uses
    // EXPECT, which does not leave the test early.
    const mode_t oldMask = ::umask(022);
    // Owner ends at 0600 with or without an older copy. OwnerWhenNew gives 0600 only to a new file
    // and keeps the 0644 of one already there.
    const struct Case {
        const char* name;
        There there;
        FileReaders readers;
        bool written;
        unsigned mode; // of the target afterwards, when written
    } cases[] = {
        {"a new file for everyone", There::Nothing, FileReaders::Everyone, true, 0644},
        {"a new file for its owner", There::Nothing, FileReaders::Owner, true, 0600},
        {"a new profile", There::Nothing, FileReaders::OwnerWhenNew, true, 0600},
        {"over an older copy, for everyone", There::File0644, FileReaders::Everyone, true, 0644},
        {"over an older copy, for its owner", There::File0644, FileReaders::Owner, true, 0600},
        {"over an older profile", There::File0644, FileReaders::OwnerWhenNew, true, 0644},
        {"over a planted link, for everyone", There::LinkToVictim, FileReaders::Everyone, true, 0644},
        {"over a planted link, for its owner", There::LinkToVictim, FileReaders::Owner, true, 0600},
        {"at a pipe", There::Pipe, FileReaders::Everyone, false, 0},
        {"at a folder", There::Folder, FileReaders::Owner, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.File("target"), victim = dir.File("victim");
        Plant(c.there, target, victim);
        // Starting from -1 shows that a successful call stores 0 itself.
        int error = -1;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(WriteFileReplacing(target, "the new copy", c.readers, &error), c.written);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "nothing waits on a pipe";
        if (c.written) {
            EXPECT_EQ(error, 0);
            EXPECT_TRUE(IsRegular(target)) << "the link is replaced by the file";
            EXPECT_EQ(ReadFile(target), "the new copy");
            EXPECT_EQ(ModeOf(target), c.mode);
        } else {
            // A pipe and a folder give the same code, which has its own wording rather than an
            // errno text.
            EXPECT_EQ(error, kNotARegularFile);
            EXPECT_EQ(FileFailureReason(error), "Not a regular file");
        }
        EXPECT_EQ(ReadFile(victim), kVictim) << "a link's target is never written";
        EXPECT_EQ(ModeOf(victim), 0644u);
        // Checked after refused writes as well as successful ones.
        EXPECT_EQ(OtherFiles(dir), 0u) << "no partial file is left";
    }
    ::umask(oldMask);
}

// A write that fails on the way leaves the older copy as it was.
TEST(FileAccess, AWriteNotCommittedLeavesTheOlderCopy)
{
    TempDir dir;
    const std::string target = dir.File("target");
    WriteFile(target, "the older copy");
    {
        // The block ends the object's life without a commit, so the checks after it see what its
        // destructor leaves behind.
        CReplacingFile file(target, FileReaders::Everyone);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Append("half of it", 10));
        // The appended bytes are not visible at the target while the write is still open.
        EXPECT_EQ(ReadFile(target), "the older copy");
    }
    EXPECT_EQ(ReadFile(target), "the older copy");
    EXPECT_EQ(OtherFiles(dir), 0u);
    // The parent folder does not exist, so there is nowhere to put the new file and the call
    // reports false.
    EXPECT_FALSE(WriteFileReplacing(dir.File("no/such/folder/target"), "x", FileReaders::Everyone));
}

TEST(FileAccess, AnAppendOpensOnlyAFileThereNotALink)
{
    // The link gives ELOOP, the error open sets when told not to follow links, and not
    // kNotARegularFile. No row creates a file for Everyone, so the expected modes do not depend on
    // the umask, which this test leaves alone.
    const struct Case {
        const char* name;
        There there;
        FileReaders readers;
        int error;       // 0: opened
        unsigned mode;   // of the file afterwards, when opened
    } cases[] = {
        {"a new log", There::Nothing, FileReaders::Owner, 0, 0600},
        {"a log others could read, of secrets", There::File0644, FileReaders::Owner, 0, 0600},
        {"an export others may read", There::File0644, FileReaders::Everyone, 0, 0644},
        {"a planted link", There::LinkToVictim, FileReaders::Owner, ELOOP, 0},
        {"a pipe", There::Pipe, FileReaders::Everyone, kNotARegularFile, 0},
        {"a folder", There::Folder, FileReaders::Everyone, kNotARegularFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.File("target"), victim = dir.File("victim");
        Plant(c.there, target, victim);
        errno = 0;
        const int fd = OpenForAppend(target, c.readers, true);
        // errno has a meaning only after a failed call, and it is copied at once because later
        // calls may change it.
        const int error = fd < 0 ? errno : 0;
        EXPECT_EQ(error, c.error);
        if (fd >= 0) {
            ASSERT_EQ(::write(fd, "+line", 5), 5);
            ::close(fd);
            EXPECT_EQ(ModeOf(target), c.mode);
            // An older file keeps its text with the new bytes after it, \"the older copy+line\"; a
            // new log holds just \"+line\".
            EXPECT_EQ(ReadFile(target), std::string(c.there == There::File0644 ? "the older copy" : "") + "+line");
        }
        EXPECT_EQ(ReadFile(victim), kVictim);
        EXPECT_EQ(ModeOf(victim), 0644u);
    }
}

TEST(FileAccess, AChosenFileIsReadOnlyWhenItIsAFile)
{
    // Unlike the append, reading follows a link: that row succeeds and returns the victim's text.
    const struct Case {
        const char* name;
        There there;
        int error;
        const char* contents;
    } cases[] = {
        {"a file", There::File0644, 0, "the older copy"},
        {"a link to a file", There::LinkToVictim, 0, kVictim},
        {"a pipe", There::Pipe, kNotARegularFile, ""},
        {"a folder", There::Folder, kNotARegularFile, ""},
        {"nothing", There::Nothing, ENOENT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.File("target");
        Plant(c.there, target, dir.File("victim"));
        // The old text must be gone after a failure too: the refused rows expect an empty string,
        // not \"stale\".
        std::string contents = "stale";
        int error = -1;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ReadRegularFile(target, contents, &error), c.error == 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "nothing waits on a pipe";
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(contents, c.contents);
    }
    EXPECT_EQ(FileFailureReason(ENOENT), "No such file or directory");
}

} // namespace
} // namespace ovram
