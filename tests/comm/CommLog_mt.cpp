/*
 * Several threads write one log while it moves to its backup, and the lines of both files are then
 * counted and measured for losses or tears.
 */
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "comm/CommLog.h"
#include "core/PathUtil.h"
#include "tests/support/TestSupport.h"

using namespace ovram;

TEST(CommLogConcurrency, LinesOfManyThreadsSurviveRotation)
{
    test::TempDir dir;
    SetWorkingDirectory(dir.Path());
    test::WriteFile(dir.File("Ovram.ini"), "[PDULOG]\nNETDRVCOMMTOFILE=1\n");
    constexpr int kThreads = 4, kLines = 400;
    // A line takes 228 bytes, so each 450th passes 102400 and moves the log: three moves, with 250
    // lines left.
    const std::string pad(200, 'x'); // about 320 KB in all: several moves to the backup
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i)
                WriteNetDrvCommLog(("t" + std::to_string(t) + " " + pad).c_str());
        });
    for (auto& th : threads)
        th.join();
    std::istringstream all(test::ReadFile(dir.File("NetDrvComm.log.bak")) + test::ReadFile(dir.File("NetDrvComm.log")));
    int lines = 0;
    // getline drops the newline, leaving 24 + 3 + 200 = 227.
    for (std::string line; std::getline(all, line); ++lines)
        ASSERT_EQ(line.size(), 24 + 3 + pad.size()) << "torn line: " << line.substr(0, 60);
    EXPECT_EQ(lines, kThreads * kLines);
    SetWorkingDirectory("");
}
