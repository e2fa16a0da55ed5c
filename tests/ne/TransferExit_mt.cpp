// Leaving the program while an FTP transfer runs: logout and exit cancel the
// worker a closed dialog left running against a slow NE server, and no
// worker outlives the login; an NE server that stops answering holds them
// no longer than the worker's own end bound; a download from a hostile
// server that would never end is cancelled and leaves no partial file.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "app/ManagerApp.h"
#include "core/Md5.h"
#include "ne/FtpTransfer.h"
#include "ne/NeShdslFirmwareUpgradeDlg.h"
#include "ne/TransferCommands.h"
#include "platform/Resources.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/NeFirmware.h"
#include "tests/app/ClientFixture.h"
#include "tests/ne/NeFtpServers.h"
#include "tests/ne/FirmwareImageFiles.h"
#include "tests/ne/PartialFiles.h"
#include "tests/platform/FtpPeer.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the slow server takes a second: the image below needs many.
constexpr int kSlowRate = 5000;
constexpr std::size_t kImageSize = 90000;

// A transfer's record for the tests' FTP server on loopback, as the
// dialogs fill it.
std::shared_ptr<FtpTransferState> LoopbackJob(int port, const std::string& localPath, const char* directory,
                                              const char* file)
{
    auto job = std::make_shared<FtpTransferState>();
    job->params.address = "127.0.0.1";
    job->params.port = static_cast<std::uint16_t>(port);
    job->params.user = test::FtpPeer::kUser;
    job->params.password = test::FtpPeer::kPassword;
    job->params.localPath = localPath;
    job->params.remoteDirectory = directory;
    job->params.remoteFile = file;
    return job;
}

// Each case logs on of its own: what it tests is how the client's log-off
// and exit end, which leaves no client for another case.
class TransferExit : public test::ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        // The leaving ends the workers as the program's own registration has
        // it, timed: what a worker holds the leaving for is the time its
        // steps spend in these waits. The leaving's other steps (the log-off,
        // the driver stopped) take longer the busier the machine is; the
        // waits do not.
        CManagerApp::SetWorkerWait([this] {
            const auto started = Clock::now();
            const bool none = EndRunningTransferWorkers();
            workerWaited += std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
            ++workerWaits;
            return none;
        });
        fs::create_directories(ftpRoot.File("shdsl:"));
        ASSERT_TRUE(peer.Start(ftpRoot.Path(), "slow", 1000, kSlowRate));
        image = files.File("TEImage.bin.gz");
        test::WriteFile(image, test::ImagePayload(kImageSize, 5));
        StartDirect();
        SetIni("UPGRADE", "FTPPORT", std::to_string(peer.Port()));
    }
    void TearDown() override
    {
        // A stopped server answers again, so that nothing waits on it beyond the test.
        ::kill(peer.Pid(), SIGCONT);
        EXPECT_TRUE(WaitForTransferWorkers(60000));
        CManagerApp::SetWorkerWait(nullptr);
        ClientFixture::TearDown();
        peer.Stop();
    }

    // The SHDSL image upload started in its dialog, which the person closes at once.
    void UploadAndCloseTheDialog()
    {
        CNeShdslFirmwareUpgradeDlg dlg;
        dlg.SetNeEntity(static_cast<int>(app->FirstNe()->neId));
        router.On(IDD_NE_SHDSL_FIRMWARE_UPGRADE, [&](ui::Dialog& d) {
            ASSERT_TRUE(ui::test::Type(d, IDC_LOGIN_USER, test::FtpPeer::kUser));
            ASSERT_TRUE(ui::test::Type(d, IDC_LOGIN_PASSWORD, test::FtpPeer::kPassword));
            ASSERT_TRUE(ui::test::Type(d, IDC_EXPORT_FILE, image));
            ASSERT_TRUE(ui::test::Click(d, IDC_SHDSL_FTP));
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    std::string Uploaded() const { return test::ReadFile(ftpRoot.File("shdsl:/TEImage.bin.gz")); }

    // The person leaves by the exit or the logout, answers Yes, and after a
    // logout gives up logging on again (the program ends); how long the
    // leaving waited for the workers.
    std::chrono::milliseconds Leave(void (CManagerApp::*leave)(), bool logsOnAgain)
    {
        Answer(true);
        if (logsOnAgain)
            router.On(IDD_LOGIN, Press(ui::IDCANCEL));
        workerWaited = {};
        (app.get()->*leave)();
        return workerWaited;
    }

    // How many waits for the workers the case has seen, and how long those
    // since the last leaving began took.
    int workerWaits = 0;
    std::chrono::milliseconds workerWaited{0};

    test::TempDir ftpRoot;
    test::TempDir files;
    test::FtpPeer peer;
    std::string image;
};

TEST_F(TransferExit, LogoutAndExitCancelTheUploadADialogLeftRunning)
{
    struct Case {
        const char* what;
        void (CManagerApp::*leave)();
        bool logsOnAgain;
    };
    const Case cases[] = {{"exit", &CManagerApp::OnExit, false}, {"logout", &CManagerApp::OnLogout, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(ftpRoot.File("shdsl:/TEImage.bin.gz"));
        LogIn("admin", "private");
        ASSERT_NE(app->FirstNe(), nullptr);
        UploadAndCloseTheDialog();
        ASSERT_TRUE(IsTransferKindBusy(TransferKind::ShdslUpload)) << "the upload outlives its dialog";
        const auto waited = Leave(c.leave, c.logsOnAgain);
        EXPECT_FALSE(IsTransferKindBusy(TransferKind::ShdslUpload)) << "waited " << waited.count() << " ms";
        EXPECT_TRUE(WaitForTransferWorkers(0)) << "no worker outlives the login";
        EXPECT_EQ(app->IsExitAllowed(), 1);
        // The slow server needs far longer for the whole image than the
        // leaving took: the upload was cancelled, not waited for.
        const std::string got = Uploaded();
        EXPECT_LT(got.size(), kImageSize) << "the whole image arrived: the leaving waited for it";
        app.reset();
    }
}

TEST_F(TransferExit, AServerThatStopsAnsweringHoldsExitOnlyForTheWorkersBound)
{
    LogIn("admin", "private");
    // A worker as the dialogs start it, with time-outs short enough for a
    // test. Until the peer stops, its answers (the connection, the log-on's
    // replies) must come in time on a loaded machine too: only the data
    // time-out, which the stopped peer makes run out, is short.
    auto job = LoopbackJob(peer.Port(), image, "shdsl:", "TEImage.bin.gz");
    job->params.ftp.connectTimeoutMs = 3000;
    job->params.ftp.replyTimeoutMs = 3000;
    job->params.ftp.dataTimeoutMs = 500;
    job->total = static_cast<std::uint32_t>(kImageSize);
    job->progress.SetStarted();
    const int bound = WorkerEndBoundMs(job->params.rateLimitMs, job->params.ftp);
    ASSERT_TRUE(
        StartUploadWorker(test::Pass(), TransferKind::ShdslUpload, [job] { ShdslFirmwareUploadThread(*job); }, bound));
    ASSERT_TRUE(test::WaitFor([&] { return job->progress.State() == TransferState::Sending; }));
    ASSERT_EQ(::kill(peer.Pid(), SIGSTOP), 0);

    const auto waited = Leave(&CManagerApp::OnExit, false);
    EXPECT_FALSE(IsTransferKindBusy(TransferKind::ShdslUpload));
    EXPECT_EQ(job->progress.State(), TransferState::Failed);
    // The worker gave up by its own time-outs, within the bound they give (a
    // worker that waited for the stopped server would hold the exit for good).
    EXPECT_LE(waited.count(), bound + 5000) << job->progress.ErrorText();
    EXPECT_EQ(app->IsExitAllowed(), 1);
}

// A configuration backup from a hostile server, each alone within its
// time-outs but without end as a whole (the size and time limits far off):
// logout and exit cancel it, end long before its session's bound would have
// let them, and leave the previous copy without a partial file beside it.
TEST_F(TransferExit, LogoutAndExitCancelADownloadThatWouldNotEnd)
{
    struct Case {
        const char* fault;
        const char* leaving;
        void (CManagerApp::*leave)();
        bool logsOnAgain;
    };
    const Case cases[] = {
        {"slow-endless-data", "exit", &CManagerApp::OnExit, false},
        {"slow-endless-data", "logout", &CManagerApp::OnLogout, true},
        {"fast-endless-data", "exit", &CManagerApp::OnExit, false},
        {"fast-endless-data", "logout", &CManagerApp::OnLogout, true},
        {"slow-replies", "exit", &CManagerApp::OnExit, false},
        {"slow-replies", "logout", &CManagerApp::OnLogout, true},
    };
    const std::string config = test::TransferPattern(5000);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + ", " + c.leaving);
        test::TempDir root;
        fs::create_directories(root.File("cfg:"));
        test::WriteFile(root.File("cfg:/default.cfg"), config);
        test::WriteFile(root.File("cfg:/default.md5"), Md5Hex(config));
        test::FtpPeer hostile;
        ASSERT_TRUE(hostile.StartHostile(root.Path(), c.fault));
        const std::string target = files.File("node.cfg");
        test::WriteFile(target, "the previous copy");
        LogIn("admin", "private");

        auto job = LoopbackJob(hostile.Port(), target, "cfg:", "default.cfg");
        job->direction = TransferDirection::Download;
        job->params.remoteDigestFile = "default.md5";
        // Time-outs long beside what the leaving's own steps take, so that
        // the wait for a worker left to run out its bound shows.
        job->params.ftp.connectTimeoutMs = 20000;
        job->params.ftp.replyTimeoutMs = 20000;
        job->params.ftp.dataTimeoutMs = 20000;
        job->params.maxBytes = 512ull * 1024 * 1024;
        job->params.ftp.transferTimeoutMs = 120000;
        job->progress.SetStarted();
        const int bound = WorkerEndBoundMs(job->params.rateLimitMs, job->params.ftp);
        ASSERT_TRUE(StartTransferWorker(TransferKind::ConfigBackupRestore,
                                        [job] { ConfigBackupRestoreThread(*job); }, bound));
        if (std::string(c.fault) != "slow-replies") {
            ASSERT_TRUE(test::WaitFor([&] { return job->progress.ByteCount() > 1000; }))
                << "the endless file is coming";
        }

        const auto waited = Leave(c.leave, c.logsOnAgain);
        EXPECT_FALSE(IsTransferKindBusy(TransferKind::ConfigBackupRestore)) << "waited " << waited.count() << " ms";
        EXPECT_LT(waited.count(), bound / 2) << "the bound is " << bound << " ms";
        ASSERT_EQ(job->progress.State(), TransferState::Failed);
        EXPECT_EQ(job->progress.ErrorText(), ui::LoadString(IDS_ERR_TRANSFER_CANCELLED));
        EXPECT_TRUE(test::PartialFilesBeside(target).empty()) << "no partial file is left behind";
        EXPECT_EQ(test::ReadFile(target), "the previous copy");
        EXPECT_EQ(app->IsExitAllowed(), 1);
        app.reset();
        hostile.Stop();
    }
}

TEST_F(TransferExit, EveryStepOfTheExitSharesOneBound)
{
    LogIn("admin", "private");
    // A worker that outlives the bound it declared, as one whose server
    // still trickles data does: the exit gives up on it once, not at each
    // of its steps (the command, the end of the event loop, the application).
    // Once the exit is over the worker is let go, rather than left to run
    // out its time for the test's end to wait on.
    constexpr int kBoundMs = 4000;
    struct Release {
        std::mutex m;
        std::condition_variable cv;
        bool given = false;
    };
    auto release = std::make_shared<Release>();
    ASSERT_TRUE(StartUploadWorker(
        test::Pass(), TransferKind::ShdslUpload,
        [release] {
            std::unique_lock<std::mutex> lock(release->m);
            (void)release->cv.wait_for(lock, std::chrono::milliseconds(3 * kBoundMs), [&] { return release->given; });
        },
        kBoundMs));
    (void)Leave(&CManagerApp::OnExit, false);
    (void)app->ExitInstance();
    app.reset();
    {
        std::lock_guard<std::mutex> lock(release->m);
        release->given = true;
    }
    release->cv.notify_all();
    EXPECT_GE(workerWaits, 2) << "the exit's steps each wait for the workers";
    EXPECT_GE(workerWaited.count(), kBoundMs);
    EXPECT_LT(workerWaited.count(), 2 * kBoundMs) << "each step waited the whole bound again";
}

} // namespace
} // namespace ovram
