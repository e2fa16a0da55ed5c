// The transfer workers against a hostile NE FTP server of the tests' own
// (tests/platform/hostile_ftp.py) and against files planted beside the
// target: each scenario ends within the session's bound, with a message
// that says what went wrong, and leaves on disk only what it should.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Md5.h"
#include "ne/FtpTransfer.h"
#include "platform/Resources.h"
#include "res/ids/NeTransfer.h"
#include "tests/ne/FirmwareImageFiles.h"
#include "tests/ne/PartialFiles.h"
#include "tests/platform/FtpPeer.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

namespace fs = std::filesystem;
using test::FtpPeer;
using test::ReadFile;
using test::WriteFile;

constexpr char kOldContents[] = "the previous copy";
constexpr char kOtherContents[] = "someone else's file";
// What the real NE holds.
const std::string kConfig = test::TransferPattern(5000);

enum class Worker { ConfigBackup, FirmwareBackup };

struct Scenario {
    const char* what;
    const char* fault;
    Worker worker;
    bool plantLinkAtPartialName; // "<target>.part" -> a file of someone else
    bool garbageImage;           // the NE's image is 4,000 bytes of garbage
    bool done;                   // else failed
    const char* errorHas;        // a piece of the error text (failed only)
    std::uint64_t maxBytes = 0;  // the transfer's size limit (0: none)
    int transferTimeoutMs = 0;   // the whole transfer's time limit (0: none)
};

constexpr std::uint64_t kSizeLimit = 128 * 1024;
constexpr int kTimeLimitMs = 4000;
// The endless fast data must end on its size: the time limit is only the
// backstop, far above what a loaded machine takes to move the size limit.
constexpr int kBackstopMs = 30000;

const Scenario kScenarios[] = {
    {"planted link at the partial name", "plain", Worker::ConfigBackup, true, false, true, ""},
    {"trickling reply", "trickle-reply", Worker::ConfigBackup, false, false, false, "no complete reply"},
    {"endless multi-line reply", "endless-multiline", Worker::ConfigBackup, false, false, false,
     "no complete reply"},
    {"trickling data", "trickle-data", Worker::ConfigBackup, false, false, false, "bytes a second"},
    {"flood of preliminary replies", "flood-1xx", Worker::ConfigBackup, false, false, false, "preliminary reply"},
    {"intruder on the active data port", "intruder", Worker::ConfigBackup, false, false, true, ""},
    {"garbage firmware", "plain", Worker::FirmwareBackup, false, true, false, ""},
    // Each alone within its time-outs, without end as a whole: the size and
    // the time limit of the transfer end them.
    {"slow endless data", "slow-endless-data", Worker::ConfigBackup, false, false, false, ftp::kFtpTransferTimeText,
     kSizeLimit, kTimeLimitMs},
    {"fast endless data", "fast-endless-data", Worker::ConfigBackup, false, false, false, "larger than", kSizeLimit,
     kBackstopMs},
    {"fast endless firmware", "fast-endless-data", Worker::FirmwareBackup, false, false, false, "larger than",
     kSizeLimit, kBackstopMs},
    {"slow replies", "slow-replies", Worker::ConfigBackup, false, false, false, ftp::kFtpTransferTimeText, kSizeLimit,
     kTimeLimitMs},
};

std::unique_ptr<FtpTransferState> Job(const Scenario& s, const FtpPeer& peer, const std::string& target)
{
    const Worker worker = s.worker;
    auto job = std::make_unique<FtpTransferState>();
    job->direction = TransferDirection::Download;
    job->params.address = "127.0.0.1";
    job->params.port = static_cast<std::uint16_t>(peer.Port());
    job->params.user = FtpPeer::kUser;
    job->params.password = FtpPeer::kPassword;
    job->params.localPath = target;
    if (worker == Worker::ConfigBackup) {
        job->params.remoteDirectory = "cfg:";
        job->params.remoteFile = "default.cfg";
        job->params.remoteDigestFile = "default.md5";
        job->params.yieldWithoutPause = false;
    } else {
        job->params.remoteDirectory = "Partition 1";
        job->params.remoteFile = "kv6604.enc";
        job->expectedTag = "KV6604";
    }
    // Short time-outs, still far above what a loaded loopback takes to answer.
    job->params.ftp.connectTimeoutMs = 5000;
    job->params.ftp.replyTimeoutMs = 5000;
    job->params.ftp.dataTimeoutMs = 5000;
    job->params.maxBytes = s.maxBytes;
    job->params.ftp.transferTimeoutMs = s.transferTimeoutMs;
    job->progress.SetStarted();
    return job;
}

unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(FtpHostilePeer, EveryScenarioEndsInTimeWithItsOutcomeAndFiles)
{
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.what);
        test::TempDir root, local;
        fs::create_directories(root.File("cfg:"));
        WriteFile(root.File("cfg:/default.cfg"), kConfig);
        WriteFile(root.File("cfg:/default.md5"), Md5Hex(kConfig));
        fs::create_directories(root.File("Partition 1"));
        WriteFile(root.File("Partition 1/kv6604.enc"), test::ImagePayload(4000, 11));
        FtpPeer peer;
        ASSERT_TRUE(peer.StartHostile(root.Path(), s.fault));

        const std::string target = local.File("node.cfg");
        WriteFile(target, kOldContents);
        ::chmod(target.c_str(), 0644);
        const std::string other = local.File("other.txt");
        WriteFile(other, kOtherContents);
        if (s.plantLinkAtPartialName)
            fs::create_symlink(other, target + ".part");

        auto job = Job(s, peer, target);
        const auto start = std::chrono::steady_clock::now();
        if (s.worker == Worker::ConfigBackup)
            ConfigBackupRestoreThread(*job);
        else
            FirmwareTransferThread(*job);
        const auto took = std::chrono::steady_clock::now() - start;
        peer.Stop();

        // The hostile server keeps its fault up for 40 s: a session that
        // follows it is seen here, one that bounds its calls is not.
        EXPECT_LT(took, std::chrono::milliseconds(ftp::LongestStallMs(job->params.ftp) + 5000));
        if (s.transferTimeoutMs != 0) {
            EXPECT_LT(took, std::chrono::milliseconds(s.transferTimeoutMs + 5000)) << "past the transfer's time limit";
        }
        EXPECT_EQ(ReadFile(other), kOtherContents) << "nothing is written through a planted link";
        EXPECT_TRUE(test::PartialFilesBeside(target).empty()) << "no partial file is left behind";
        if (s.done) {
            ASSERT_EQ(job->progress.State(), TransferState::Done) << job->progress.ErrorText();
            EXPECT_TRUE(ReadFile(target) == Md5Hex(kConfig) + "\r\n" + kConfig) << "the NE's own configuration";
            EXPECT_FALSE(fs::is_symlink(target));
            EXPECT_EQ(ModeOf(target), 0600u) << "a backup holds the NE's communities";
        } else {
            ASSERT_EQ(job->progress.State(), TransferState::Failed);
            const std::string error = job->progress.ErrorText();
            if (s.garbageImage)
                EXPECT_EQ(error, ui::LoadString(IDS_ERR_REMOTE_FIRMWARE_CORRUPT));
            else
                EXPECT_NE(error.find(s.errorHas), std::string::npos) << error;
            EXPECT_EQ(ReadFile(target), kOldContents) << "a failed transfer keeps the previous copy";
        }
        if (std::string(s.fault) == "trickle-data") {
            EXPECT_GT(job->progress.ByteCount(), 34u) << "the count moves with the bytes as they trickle in";
        }
    }
}

} // namespace
} // namespace ovram
