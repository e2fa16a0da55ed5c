/*
 * Runs the log writers against real files in a temporary working directory and compares what lands
 * on disk: line formats, the size at which a log moves to its backup, and the cases where a line
 * is dropped. The fixture makes its directory the working directory, and Switches rewrites the
 * Ovram.ini there that turns the logs on. The writers' results are not looked at, so each check
 * reads a file back or asks whether it exists. Switches has to come before the writes it is meant
 * to govern, since a missing file means off.
 */
#include "comm/CommLog.h"

#include <unistd.h>

#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "core/IniFile.h"
#include "core/PathUtil.h"
#include "tests/support/TestSupport.h"

using namespace ovram;
using ovram::test::ReadFile;
using ovram::test::WriteFile;
namespace fs = std::filesystem;

namespace {

// Matches a stamp of 23 characters. With the space after it, the next field of a line starts at
// offset 24, which the time zone test below relies on.
const std::string kStamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})";

// A working directory of its own with the given [PDULOG] switches.
class CommLogTest : public ::testing::Test {
protected:
    void SetUp() override { SetWorkingDirectory(dir_.Path()); }
    // Runs before dir_ is destroyed, so the working directory no longer names a folder about to
    // go.
    void TearDown() override { SetWorkingDirectory(""); }
    void Switches(int netDrv, int agent, int comm)
    {
        // Replaces the whole file, so a test can call this repeatedly and the last three values
        // count.
        WriteFile(dir_.File("Ovram.ini"), "[PDULOG]\nNETDRVTOFILE=" + std::to_string(netDrv) +
                                              "\nNETDRVAGENTTOFILE=" + std::to_string(agent) +
                                              "\nNETDRVCOMMTOFILE=" + std::to_string(comm) + "\n");
    }
    std::string Log(const char* name) const { return ReadFile(dir_.File(name)); }
    bool Exists(const char* name) const { return fs::exists(dir_.File(name)); }

    // The fixture is built anew for each test, so no log, backup or switch carries over from one
    // test to another.
    test::TempDir dir_;
};


TEST_F(CommLogTest, NothingIsWrittenWhileSwitchedOff)
{
    // No configuration file at all, then every switch at 0, then a value other than 1.
    for (int step = 0; step < 3; ++step) {
        if (step == 1)
            Switches(0, 0, 0);
        // 2 and x must both read as off, and the comm switch is absent here.
        if (step == 2)
            WriteFile(dir_.File("Ovram.ini"), "[PDULOG]\nNETDRVTOFILE=2\nNETDRVAGENTTOFILE=x\n");
        WriteNetDrvLog("RequestEmsMsg", 0, 0);
        WriteNetDrvAgentLog(nullptr);
        NetDrvAgentLogEntry e;
        WriteNetDrvAgentLog(&e);
        WriteNetDrvThreadLog("AgentRoutine", 1);
        WriteNetDrvCommLog("connected");
        for (const char* f : {"NetDrv.log", "NetDrvAgent.log", "NetDrvThread.log", "NetDrvComm.log"})
            EXPECT_FALSE(Exists(f)) << f << " at step " << step;
    }
}

TEST_F(CommLogTest, LinesHaveTheirFormats)
{
    Switches(1, 1, 1);
    WriteNetDrvLog("RequestRoutine-Recv", 0x1234abcd, 0);
    WriteNetDrvLog("RequestEmsMsg-MutexLock", 0, 32022);
    NetDrvAgentLogEntry e;
    e.deadline = GetDayMsNow();
    e.threadId = 0x2a;
    e.operation = 3;
    e.hasMessage = true;
    e.tableCode = 7;
    e.type = 1;
    WriteNetDrvAgentLog(&e);
    // tableCode and type keep 7 and 1, yet the second line must show 0(0): without a message the
    // two fields are not taken from the entry.
    e.hasMessage = false;
    WriteNetDrvAgentLog(&e);
    WriteNetDrvThreadLog("MainThread", 0xbeef);
    WriteNetDrvCommLog("connect 127.0.0.1:19460");

    // The second argument prints as eight hex digits padded with zeros, the third in decimal.
    EXPECT_TRUE(std::regex_match(Log("NetDrv.log"), std::regex(kStamp + " RequestRoutine-Recv 1234abcd 0\n" + kStamp +
                                                               " RequestEmsMsg-MutexLock 00000000 32022\n")))
        << Log("NetDrv.log");
    // Two stamps open the line, the time of writing and then the deadline. The table code is
    // padded to three places, so 7 follows two extra spaces.
    EXPECT_TRUE(std::regex_match(Log("NetDrvAgent.log"), std::regex(kStamp + " " + kStamp + " 0000002a 3   7\\(1\\)\n" +
                                                                    kStamp + " " + kStamp + " 0000002a 3   0\\(0\\)\n")))
        << Log("NetDrvAgent.log");
    // This log has no stamp, so it can be compared exactly.
    EXPECT_EQ(Log("NetDrvThread.log"), "MainThread 0000beef\n");
    EXPECT_TRUE(std::regex_match(Log("NetDrvComm.log"), std::regex(kStamp + " connect 127\\.0\\.0\\.1:19460\n")))
        << Log("NetDrvComm.log");
}

TEST_F(CommLogTest, NullArgumentsWriteNothing)
{
    // The switches are on, so a missing file can only come from the null argument.
    Switches(1, 1, 1);
    WriteNetDrvLog(nullptr, 0, 0);
    WriteNetDrvAgentLog(nullptr);
    WriteNetDrvThreadLog(nullptr, 0);
    WriteNetDrvCommLog(nullptr);
    for (const char* f : {"NetDrv.log", "NetDrvAgent.log", "NetDrvThread.log", "NetDrvComm.log"})
        EXPECT_FALSE(Exists(f)) << f;
}

TEST_F(CommLogTest, SwitchIsReadAgainForEveryLine)
{
    // On, off and on again within one process: a writer that remembered its first reading would
    // also log EmsDisconnect.
    Switches(1, 0, 0);
    WriteNetDrvLog("EmsConnect", 0, 0);
    Switches(0, 0, 0);
    WriteNetDrvLog("EmsDisconnect", 0, 0);
    Switches(1, 0, 0);
    WriteNetDrvLog("EmsShutdown", 0, 0);
    const std::string log = Log("NetDrv.log");
    EXPECT_NE(log.find("EmsConnect"), std::string::npos);
    EXPECT_EQ(log.find("EmsDisconnect"), std::string::npos);
    EXPECT_NE(log.find("EmsShutdown"), std::string::npos);
}

TEST_F(CommLogTest, LogAbove102400BytesMovesToItsBackup)
{
    Switches(1, 1, 1);
    struct {
        const char* file;
        void (*write)();
    } logs[] = {
        {"NetDrv.log", [] { WriteNetDrvLog("SendEmsMsg", 0, 0); }},
        {"NetDrvComm.log", [] { WriteNetDrvCommLog("sent"); }},
        {"NetDrvAgent.log", [] { NetDrvAgentLogEntry e; WriteNetDrvAgentLog(&e); }},
    };
    for (const auto& l : logs) {
        const std::string bak = std::string(l.file) + ".bak";
        WriteFile(dir_.File(bak.c_str()), "older\n");
        // First find how long one line is, then fill the log so that the next
        // line ends exactly at 102400 bytes (kept), and one more goes beyond.
        l.write();
        // Stamps have a fixed width, so one measured line gives the length of the later ones. The
        // comm log's "sent" takes 23 + 1 + 4 + 1 = 29 bytes, which makes the filler 102371 bytes.
        const std::size_t lineLength = Log(l.file).size();
        WriteFile(dir_.File(l.file), std::string(102400 - lineLength, 'p'));
        l.write();
        EXPECT_EQ(Log(l.file).size(), 102400u) << l.file;
        // The line that crosses the limit is written first and moves along with the log, so the
        // log is gone right after this call.
        l.write();
        EXPECT_FALSE(Exists(l.file)) << l.file;
        const std::string moved = Log(bak.c_str());
        // The move appends to the old backup: 6 bytes of "older" and its newline, the full log,
        // and the crossing line. For "sent" that is 6 + 102400 + 29 = 102435.
        EXPECT_EQ(moved.size(), 6 + 102400 + lineLength) << l.file;
        EXPECT_EQ(moved.substr(0, 6), "older\n");
        l.write(); // the next line starts a new log
        EXPECT_EQ(Log(l.file).size(), lineLength) << l.file;
    }
}

TEST_F(CommLogTest, ThreadLogIsNeverMoved)
{
    // The agent switch alone also turns on the thread log.
    Switches(0, 1, 0);
    WriteFile(dir_.File("NetDrvThread.log"), std::string(300000, 't'));
    WriteNetDrvThreadLog("PollRoutine", 5);
    // The added line has 11 + 1 + 8 + 1 = 21 bytes, so the file grows to 300021, far beyond the
    // limit of the other logs.
    EXPECT_EQ(Log("NetDrvThread.log").size(), 300000u + std::string("PollRoutine 00000005\n").size());
    EXPECT_FALSE(Exists("NetDrvThread.log.bak"));
}

TEST_F(CommLogTest, BackupAbove20MegabytesIsDropped)
{
    Switches(0, 0, 1);
    // A backup that the next move takes past 20971520 bytes is deleted.
    WriteFile(dir_.File("NetDrvComm.log.bak"), std::string(20971520 - 1000, 'b'));
    WriteFile(dir_.File("NetDrvComm.log"), std::string(102400, 'c'));
    // The line adds 26 bytes, so the log of 102426 bytes is moved. With the 20970520 already in
    // the backup that makes 21072946, above 20971520, and both files go.
    WriteNetDrvCommLog("x");
    EXPECT_FALSE(Exists("NetDrvComm.log"));
    EXPECT_FALSE(Exists("NetDrvComm.log.bak"));
    EXPECT_EQ(BackupLogFile(nullptr), 0);
}

TEST_F(CommLogTest, UnwritableLogIsSkippedSilently)
{
    Switches(1, 1, 1);
    fs::create_directory(dir_.File("NetDrv.log")); // a folder where the log should be
    WriteNetDrvLog("EmsInit", 0, 0);
    EXPECT_TRUE(fs::is_directory(dir_.File("NetDrv.log")));
    // And a working directory that does not exist at all.
    SetWorkingDirectory(dir_.File("gone"));
    // Nothing can be read back here; the test passes if the calls return.
    WriteNetDrvCommLog("lost");
    WriteNetDrvThreadLog("TrapRoutine", 1);
}

// A link planted under a log's name is not written through: the line is
// skipped, as for any log that cannot be written.
TEST_F(CommLogTest, ALinkUnderALogsNameIsNotWrittenThrough)
{
    Switches(1, 1, 1);
    WriteFile(dir_.File("victim"), "someone else's file");
    // The four names lead to one file, so a single comparison at the end covers the four writers.
    for (const char* log : {"NetDrv.log", "NetDrvComm.log", "NetDrvThread.log", "NetDrvAgent.log"})
        ASSERT_EQ(::symlink(dir_.File("victim").c_str(), dir_.File(log).c_str()), 0) << log;
    WriteNetDrvLog("EmsInit", 0, 0);
    WriteNetDrvCommLog("connected");
    WriteNetDrvThreadLog("AgentRoutine", 1);
    NetDrvAgentLogEntry e;
    WriteNetDrvAgentLog(&e);
    EXPECT_EQ(Log("victim"), "someone else's file");
}

// The stamps read as the computer's clock in any time zone, the agent
// log's deadline as well (a stamp of a fixed offset was right in one zone).
TEST_F(CommLogTest, StampsShowTheLocalTimeInEveryZone)
{
    Switches(1, 1, 1);
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the string getenv returned; old then only tells whether
    // TZ was set.
    const std::string saved = old ? old : "";
    // In POSIX zone strings a minus sign means east of UTC: CST-8 is eight hours ahead, HST10 ten
    // behind.
    for (const char* zone : {"CST-8", "UTC0", "EST5EDT", "NZST-12", "HST10"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        // localtime_r need not notice a changed TZ without this.
        tzset();
        std::string line, local;
        for (int attempt = 0; attempt < 3; ++attempt) { // a minute may turn between the reads
            const std::time_t now = std::time(nullptr);
            char buf[32];
            struct tm tm{};
            localtime_r(&now, &tm);
            std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
            local = buf;
            NetDrvAgentLogEntry e;
            e.deadline = GetDayMsNow();
            WriteNetDrvAgentLog(&e);
            const std::string log = Log("NetDrvAgent.log");
            // Starting at size - 2 skips the newline that ends the log and finds the one before
            // the last line. With a single line there is none, and the line starts at 0.
            const std::size_t start = log.rfind('\n', log.size() - 2);
            line = log.substr(start == std::string::npos ? 0 : start + 1);
            // local has 16 characters, down to the minute. It must match the stamp at 0 and the
            // deadline at 24, or the attempt is repeated.
            if (line.compare(0, local.size(), local) == 0 && line.compare(24, local.size(), local) == 0)
                break;
        }
        // Stops before the substr at 24, which would throw on a line too short to reach it.
        ASSERT_GT(line.size(), 24 + local.size()) << line;
        EXPECT_EQ(line.substr(0, local.size()), local) << line;
        EXPECT_EQ(line.substr(24, local.size()), local) << "the deadline: " << line;
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
