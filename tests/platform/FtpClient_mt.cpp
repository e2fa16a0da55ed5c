// Sessions of the FTP client on parallel threads share nothing: each moves
// its own files both ways at the same time as the others, each with its
// own server as each NE has.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/FtpClient.h"
#include "tests/platform/FtpPeer.h"
#include "tests/support/TestSupport.h"

namespace ovram::test {
namespace {

TEST(FtpClientThreads, ParallelSessionsMoveTheirOwnFiles)
{
    constexpr int kSessions = 4;
    TempDir roots[kSessions];
    FtpPeer peers[kSessions];
    for (int i = 0; i < kSessions; ++i)
        ASSERT_TRUE(peers[i].Start(roots[i].Path()));
    // The threads only count successes and note their error texts; the gtest checks on them run on
    // the main thread after the joins.
    std::atomic<int> good{0};
    // Sized before any thread starts, so the elements never move, and each thread writes only its
    // own one. That is why no lock is needed.
    std::vector<std::string> errors(kSessions);
    std::vector<std::thread> threads;
    for (int i = 0; i < kSessions; ++i) {
        threads.emplace_back([&, i] {
            // TransferPattern depends only on the position, so equal sizes would give equal files.
            // Sizes of 200000, 200977, 201954 and 202931 make a mix-up between sessions show as a
            // difference.
            const std::string data = TransferPattern(200000 + 977 * static_cast<std::size_t>(i));
            const std::string name = "t" + std::to_string(i) + ".bin";
            ftp::FtpOptions o;
            o.mode = i % 2 == 0 ? ftp::FtpDataMode::Active : ftp::FtpDataMode::Passive;
            const FtpPeer& peer = peers[i];
            ftp::FtpSession s(o);
            // The destructor copies the error text on every way out of the thread, early returns
            // included. It is declared after the session and so destroyed before it, while
            // ErrorText can still be called.
            struct Note {
                ftp::FtpSession& s;
                std::string& to;
                ~Note() { to = s.ErrorText(); }
            } note{s, errors[static_cast<std::size_t>(i)]};
            if (!s.Connect("127.0.0.1", FtpPeer::kUser, FtpPeer::kPassword, static_cast<std::uint16_t>(peer.Port())))
                return;
            if (!s.OpenFile(name, ftp::FtpFileAccess::Write))
                return;
            for (std::size_t at = 0; at < data.size(); at += 1400)
                if (!s.Write(data.data() + at, std::min<std::size_t>(1400, data.size() - at)))
                    return;
            if (!s.CloseFile() || !s.OpenFile(name, ftp::FtpFileAccess::Read))
                return;
            std::string back;
            char buffer[1500];
            // n starts at 1500 only to enter the loop. The first size gives 133 full reads and
            // then one of 500, which is appended before the loop ends.
            for (long n = 1500; n == 1500;) {
                n = s.Read(buffer, sizeof buffer);
                if (n < 0)
                    return;
                back.append(buffer, static_cast<std::size_t>(n));
            }
            if (s.CloseFile() && back == data)
                ++good;
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(good.load(), kSessions);
    for (int i = 0; i < kSessions; ++i)
        EXPECT_EQ(errors[static_cast<std::size_t>(i)], "") << "session " << i;
}

} // namespace
} // namespace ovram::test
