// Transfer workers on their own threads: a record outlives the dialog that
// started it, a single-NE kind runs one worker at a time, multi-NE uploads
// run side by side, and the dialog side reads the record while the worker
// writes it.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Md5.h"
#include "ne/FtpTransfer.h"
#include "tests/platform/FtpPeer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

namespace fs = std::filesystem;
using test::FtpPeer;

class FtpTransferWorkers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.Start(root.Path()));
        fs::create_directories(root.File("cfg:"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(WaitForTransferWorkers(60000));
        peer.Stop();
    }
    std::shared_ptr<FtpTransferState> Upload(const std::string& remoteFile, std::size_t size, std::uint32_t pauseMs,
                                             const FtpPeer* to = nullptr)
    {
        auto job = std::make_shared<FtpTransferState>();
        const std::string path = local.File(remoteFile);
        test::WriteFile(path, test::TransferPattern(size));
        job->direction = TransferDirection::Upload;
        job->params.address = "127.0.0.1";
        job->params.port = static_cast<std::uint16_t>((to != nullptr ? *to : peer).Port());
        job->params.user = FtpPeer::kUser;
        job->params.password = FtpPeer::kPassword;
        job->params.localPath = path;
        job->params.remoteDirectory = "cfg:";
        job->params.remoteFile = remoteFile;
        job->params.dataSize = 64;
        job->params.rateLimitMs = pauseMs;
        job->total = static_cast<std::uint32_t>(size);
        job->progress.SetStarted();
        return job;
    }

    // An upload on a worker of the kind given, with the worker's own end bound.
    static bool StartUpload(TransferKind kind, std::shared_ptr<FtpTransferState> job)
    {
        const int bound = WorkerEndBoundMs(job->params.rateLimitMs, job->params.ftp);
        return StartUploadWorker(test::Pass(), kind, [job] { ShdslFirmwareUploadThread(*job); }, bound);
    }

    test::TempDir root, local;
    FtpPeer peer;
};

TEST_F(FtpTransferWorkers, RecordOutlivesItsDialogAndTheKindRunsOneAtATime)
{
    std::weak_ptr<FtpTransferState> watch;
    {
        // The dialog starts a paced upload and goes away at once.
        auto job = Upload("slow.bin", 64 * 20, 20);
        watch = job;
        ASSERT_TRUE(StartUpload(TransferKind::ShdslUpload, job));
    }
    EXPECT_FALSE(watch.expired()) << "the worker holds the record";
    EXPECT_TRUE(IsTransferKindBusy(TransferKind::ShdslUpload));
    auto second = Upload("second.bin", 10, 0);
    EXPECT_FALSE(StartUpload(TransferKind::ShdslUpload, second))
        << "a new transfer of a kind waits for the previous worker";
    // Other kinds are not held up.
    auto other = Upload("other.bin", 100, 0);
    // Beside an active session on the same server: see FtpPeer.h.
    other->params.ftp.mode = ftp::FtpDataMode::Passive;
    ASSERT_TRUE(StartUpload(TransferKind::ConfigBackupRestore, other));

    ASSERT_TRUE(WaitForTransferWorkers(30000));
    EXPECT_TRUE(watch.expired()) << "the record goes with its last holder";
    EXPECT_FALSE(IsTransferKindBusy(TransferKind::ShdslUpload));
    EXPECT_EQ(other->progress.State(), TransferState::Done) << other->progress.ErrorText();
    EXPECT_EQ(test::ReadFile(root.File("cfg:/slow.bin")), test::TransferPattern(64 * 20));
    EXPECT_TRUE(StartUpload(TransferKind::ShdslUpload, second));
}

TEST_F(FtpTransferWorkers, DialogSidePollsWhileManyWorkersWrite)
{
    // One server per NE, as in a network.
    constexpr int kWorkers = 3;
    test::TempDir roots[kWorkers];
    FtpPeer peers[kWorkers];
    for (int i = 0; i < kWorkers; ++i) {
        ASSERT_TRUE(peers[i].Start(roots[i].Path()));
        fs::create_directories(roots[i].File("cfg:"));
    }
    std::vector<std::shared_ptr<FtpTransferState>> jobs;
    for (int i = 0; i < kWorkers; ++i) {
        auto job = Upload("multi" + std::to_string(i) + ".bin", 20000 + 13 * i, 0, &peers[i]);
        jobs.push_back(job);
        ASSERT_TRUE(StartUpload(TransferKind::FirmwareUpload, job));
    }
    // As a dialog's timer does: read state and count until every one is over;
    // the count only grows and never passes the total.
    std::vector<std::uint32_t> last(kWorkers, 0);
    ASSERT_TRUE(test::WaitFor(
        [&] {
            int over = 0;
            for (int i = 0; i < kWorkers; ++i) {
                const TransferState s = jobs[i]->progress.State();
                const std::uint32_t n = jobs[i]->progress.ByteCount();
                EXPECT_GE(n, last[i]);
                EXPECT_LE(n, jobs[i]->total.load());
                last[i] = n;
                if (s == TransferState::Failed)
                    ADD_FAILURE() << jobs[i]->progress.ErrorText();
                over += s == TransferState::Done || s == TransferState::Failed;
            }
            return over == kWorkers;
        },
        std::chrono::seconds(60)));
    for (int i = 0; i < kWorkers; ++i)
        EXPECT_EQ(fs::file_size(roots[i].File("cfg:/multi" + std::to_string(i) + ".bin")), 20000u + 13 * i);
}

} // namespace
} // namespace ovram
