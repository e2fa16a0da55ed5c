// The transfer workers against an FTP server on the loopback: the local
// configuration backup file (digest line and configuration) both ways, what
// a failed or refused transfer leaves behind, firmware images checked after
// a download, and the progress figures.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Md5.h"
#include "ne/ConfigBackupFile.h"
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

// Each server has a root directory of its own, so a fault switched on for one cannot touch the
// files of another. The directories are declared before the servers because members are destroyed
// in reverse order: a server object goes before the directory it serves.
struct Peers {
    test::TempDir plainDir, failDir, cutDir;
    FtpPeer plain, failAfterStor, cut;
};
// One set of servers serves the whole suite, so files put on a root stay there for later tests. A
// test must write the remote files it depends on and not count on a bare root.
Peers* g_peers = nullptr;

// A test puts files on a server's root, gets a record from Job, changes the fields its case needs,
// then calls the worker function directly. The call runs on the test's own thread, so state, error
// text and files can be read as soon as it returns.
class FtpTransferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The pointer is set before the first ASSERT, which returns from this function when it
        // fails; TearDownTestSuite can then still free whatever was built.
        g_peers = new Peers;
        ASSERT_TRUE(g_peers->plain.Start(g_peers->plainDir.Path()));
        ASSERT_TRUE(g_peers->failAfterStor.Start(g_peers->failDir.Path(), "fail-after-stor"));
        ASSERT_TRUE(g_peers->cut.Start(g_peers->cutDir.Path(), "cut", 3000));
    }
    static void TearDownTestSuite()
    {
        delete g_peers;
        g_peers = nullptr;
    }

    // A record for a transfer with the NE's configuration in "cfg:".
    std::unique_ptr<FtpTransferState> Job(TransferDirection direction, const FtpPeer& peer,
                                          const std::string& localPath, std::uint32_t chunk = 1400)
    {
        // The record is filled for a configuration transfer; firmware tests overwrite the remote
        // names afterwards. The chunk size matters to the tests that vary it, the others take
        // 1400.
        auto job = std::make_unique<FtpTransferState>();
        job->direction = direction;
        job->params.address = "127.0.0.1";
        job->params.port = static_cast<std::uint16_t>(peer.Port());
        job->params.user = FtpPeer::kUser;
        job->params.password = FtpPeer::kPassword;
        job->params.localPath = localPath;
        job->params.remoteDirectory = "cfg:";
        job->params.remoteFile = "default.cfg";
        job->params.remoteDigestFile = "default.md5";
        job->params.dataSize = chunk;
        job->params.ftp.replyTimeoutMs = 10000;
        job->params.ftp.dataTimeoutMs = 10000;
        // No launcher stands between test and worker here, so the record is marked as started
        // before it is handed out.
        job->progress.SetStarted();
        return job;
    }
    // The NE's two configuration files on a server's root.
    static void PutNeConfiguration(const test::TempDir& root, const std::string& config, const std::string& digest)
    {
        // Creating a directory that already exists is no error, so this can be called again on the
        // same root to replace both files. The digest is written as given and not worked out from
        // the configuration, which lets a test plant one that is wrong.
        fs::create_directories(root.File("cfg:"));
        WriteFile(root.File("cfg:/default.cfg"), config);
        WriteFile(root.File("cfg:/default.md5"), digest);
    }
    static std::string Text(int id) { return ui::LoadString(id); }

    // A new fixture object is built for each test, so local targets start in an empty directory,
    // unlike the shared server roots.
    test::TempDir local;
};

// The backup file is the digest, CR LF, then the configuration. The restore has to split it again
// into the two remote files, so both directions are checked against the same bytes.
TEST_F(FtpTransferTest, BackupThenRestoreGivesTheNeItsFilesBack)
{
    struct Case {
        const char* what;
        std::size_t size;
        std::uint32_t chunk;
        bool upperCaseDigest;
    };
    // The sizes sit on the edges of chunking: nothing to send, 6144 bytes as 96 chunks of 64, 5001
    // bytes as three chunks of 1500 and a rest of 501, and 9800 bytes as exactly seven chunks with
    // no rest.
    const Case cases[] = {
        {"empty configuration", 0, 1400, false},
        {"multiple of 2048", 3 * 2048, 64, false},
        {"odd size, upper-case digest", 5000 + 1, 1500, true},
        {"exact chunks", 7 * 1400, 1400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string config = test::TransferPattern(c.size);
        std::string digest = Md5Hex(config);
        // An upper-case digest must pass the check and also come through both transfers unchanged,
        // since the comparisons below are exact. The cast to unsigned char is needed because
        // toupper is undefined for negative char values.
        if (c.upperCaseDigest)
            for (char& ch : digest)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        PutNeConfiguration(g_peers->plainDir, config, digest);
        const std::string path = local.File("backup.cfg");

        auto backup = Job(TransferDirection::Download, g_peers->plain, path, c.chunk);
        backup->params.yieldWithoutPause = false;
        ConfigBackupRestoreThread(*backup);
        ASSERT_EQ(backup->progress.State(), TransferState::Done) << backup->progress.ErrorText();
        EXPECT_EQ(ReadFile(path), digest + "\r\n" + config);
        // The 34 is 32 hex digits plus CR LF, so 6144 bytes of configuration count as 6178.
        EXPECT_EQ(backup->progress.ByteCount(), 34 + c.size);
        EXPECT_TRUE(backup->params.password.empty()) << "the worker wipes the password";
        EXPECT_TRUE(test::PartialFilesBeside(path).empty());

        std::uint32_t length = 0;
        std::string error;
        // The check accepts the file the backup has just written, and the length it reports
        // becomes the total of the restore.
        EXPECT_EQ(CheckConfigBackupFile(path, length, error), ConfigFileCheck::Accepted);
        EXPECT_EQ(length, 34 + c.size);

        // The NE loses its files; the restore brings them back as they were.
        fs::remove(g_peers->plainDir.File("cfg:/default.cfg"));
        fs::remove(g_peers->plainDir.File("cfg:/default.md5"));
        auto restore = Job(TransferDirection::Upload, g_peers->plain, path, c.chunk);
        restore->total = length;
        ConfigBackupRestoreThread(*restore);
        ASSERT_EQ(restore->progress.State(), TransferState::Done) << restore->progress.ErrorText();
        // With the remote files removed first, these comparisons can only pass on what the restore
        // uploaded.
        EXPECT_EQ(ReadFile(g_peers->plainDir.File("cfg:/default.md5")), digest);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing thousands of bytes of
        // contents.
        EXPECT_TRUE(ReadFile(g_peers->plainDir.File("cfg:/default.cfg")) == config);
        // CR LF belongs to the local file only and is not sent, so the upload counts 32 and not 34
        // bytes besides the configuration: 6176 for 6144.
        EXPECT_EQ(restore->progress.ByteCount(), 32 + c.size);
    }
}

TEST_F(FtpTransferTest, DigestFileOfAnyOtherLengthFailsTheBackupAndKeepsTheOldFile)
{
    const std::string path = local.File("kept.cfg");
    WriteFile(path, "the previous backup");
    const std::string config = "interface 1\r\n";
    const std::string digest = Md5Hex(config);
    // Lengths of 31, 33 and 34 surround the one valid length, 32. The longer two begin with the
    // correct digits, so a worker that read just the first 32 characters would wrongly accept
    // them.
    const std::string digests[] = {digest.substr(0, 31), digest + "\n", digest + "\r\n"};
    for (const std::string& d : digests) {
        SCOPED_TRACE(d.size());
        PutNeConfiguration(g_peers->plainDir, config, d);
        auto job = Job(TransferDirection::Download, g_peers->plain, path);
        ConfigBackupRestoreThread(*job);
        ASSERT_EQ(job->progress.State(), TransferState::Failed);
        EXPECT_EQ(job->progress.ErrorText(), Text(IDS_ERR_REMOTE_CONFIG_CORRUPT));
        EXPECT_EQ(ReadFile(path), "the previous backup");
        EXPECT_TRUE(test::PartialFilesBeside(path).empty()) << "a failed transfer leaves no partial file";
    }
    // A digest that does not match the configuration fails the same way.
    PutNeConfiguration(g_peers->plainDir, config + "changed", digest);
    // Here the digest has its proper length, so the failure can only come from comparing it with
    // the 20 bytes received.
    auto job = Job(TransferDirection::Download, g_peers->plain, path);
    ConfigBackupRestoreThread(*job);
    EXPECT_EQ(job->progress.ErrorText(), Text(IDS_ERR_REMOTE_CONFIG_CORRUPT));
    EXPECT_EQ(ReadFile(path), "the previous backup");
}

TEST_F(FtpTransferTest, FailuresNameTheirCause)
{
    const std::string config = test::TransferPattern(10000);
    PutNeConfiguration(g_peers->plainDir, config, Md5Hex(config));
    PutNeConfiguration(g_peers->cutDir, config, Md5Hex(config));
    PutNeConfiguration(g_peers->failDir, config, Md5Hex(config));
    // The local file is a valid backup, so the upload case fails on the server's reply and not on
    // a check of the file.
    const std::string backupFile = local.File("restore-me.cfg");
    WriteFile(backupFile, Md5Hex(config) + "\r\n" + config);

    struct Case {
        const char* what;
        TransferDirection direction;
        const FtpPeer* peer;
        // Called after Job has filled the record, so a case states only what differs from a
        // working transfer. A plain function pointer is enough because the lambdas capture
        // nothing.
        void (*adjust)(FtpTransferState&);
        std::string expected; // the start of the error text
    };
    // The numbers are FTP reply codes, expected at the very start of the text. The free port is
    // looked up when the case runs, not when this table is built, which leaves less time for
    // something else to take it.
    const Case cases[] = {
        {"wrong password", TransferDirection::Download, &g_peers->plain,
         [](FtpTransferState& j) { j.params.password = "wrong"; }, "530"},
        {"missing directory", TransferDirection::Download, &g_peers->plain,
         [](FtpTransferState& j) { j.params.remoteDirectory = "nodir:"; }, Text(IDS_ERR_FTP_REMOTE_DRIVE)},
        {"missing configuration", TransferDirection::Download, &g_peers->plain,
         [](FtpTransferState& j) { j.params.remoteFile = "none.cfg"; }, Text(IDS_ERR_FTP_REMOTE_CONFIG)},
        {"cut mid-file", TransferDirection::Download, &g_peers->cut, [](FtpTransferState&) {}, "426"},
        {"451 after the upload", TransferDirection::Upload, &g_peers->failAfterStor, [](FtpTransferState&) {},
         "451"},
        {"nothing listening", TransferDirection::Download, &g_peers->plain,
         [](FtpTransferState& j) { j.params.port = static_cast<std::uint16_t>(test::FreeTcpPort()); }, "connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The download cases share one target that does not exist beforehand. Each must leave it
        // absent, which the check at the end of the loop confirms before the next case starts.
        const std::string path = c.direction == TransferDirection::Upload ? backupFile : local.File("out.cfg");
        auto job = Job(c.direction, *c.peer, path);
        c.adjust(*job);
        ConfigBackupRestoreThread(*job);
        ASSERT_EQ(job->progress.State(), TransferState::Failed);
        // Searching backwards from position 0 can match only at the start, so the result is 0 for
        // a matching prefix and npos otherwise.
        EXPECT_EQ(job->progress.ErrorText().rfind(c.expected, 0), 0u) << job->progress.ErrorText();
        EXPECT_LE(job->progress.ErrorText().size(), 127u);
        EXPECT_TRUE(job->params.password.empty());
        if (c.direction == TransferDirection::Download) {
            EXPECT_FALSE(fs::exists(path)) << "nothing is left where the backup would have gone";
        }
    }
}

// Long names: a target whose own name is as long as the system allows is
// backed up (its partial file's name stays within the limit too), and a
// path too long for the error text still gives the reason first.
TEST_F(FtpTransferTest, LongTargetNamesAreBackedUpOrFailWithTheirReasonFirst)
{
    const std::string config = test::TransferPattern(3000);
    PutNeConfiguration(g_peers->plainDir, config, Md5Hex(config));
    // In the third path both names are under 255 characters, so the missing folder is the cause
    // and not a name that is too long.
    const struct {
        const char* what;
        std::string path;
        bool done;
        std::string errorStart;
    } cases[] = {
        {"a name of 254 characters", local.File(std::string(254, 'n')), true, ""},
        {"a name of 255 characters", local.File(std::string(255, 'm')), true, ""},
        {"a long path in a missing folder", local.File(std::string(150, 'd') + "/" + std::string(100, 'n')), false,
         "No such file or directory: " + local.Path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto job = Job(TransferDirection::Download, g_peers->plain, c.path);
        ConfigBackupRestoreThread(*job);
        if (c.done) {
            ASSERT_EQ(job->progress.State(), TransferState::Done) << job->progress.ErrorText();
            EXPECT_TRUE(ReadFile(c.path) == Md5Hex(config) + "\r\n" + config);
            std::size_t files = 0;
            // Anything except the target counts as left over, whatever its name: with 255
            // characters already used, a partial file cannot be called the target's name plus a
            // suffix.
            for (const auto& entry : fs::directory_iterator(local.Path()))
                files += entry.path() == fs::path(c.path) ? 0 : 1;
            EXPECT_EQ(files, 0u) << "a partial file was left beside the target";
            // Without this the first case's backup would be counted as a leftover in the second.
            fs::remove(c.path);
        } else {
            ASSERT_EQ(job->progress.State(), TransferState::Failed);
            // The expected text is cut to the same 127 characters as the error. The reason takes
            // 27 of them, so a temporary directory path of more than 100 characters would
            // otherwise never match.
            EXPECT_EQ(job->progress.ErrorText().rfind(c.errorStart.substr(0, 127), 0), 0u) << job->progress.ErrorText();
            EXPECT_LE(job->progress.ErrorText().size(), 127u);
        }
    }
}

// The configuration differs from those the other tests leave in "cfg:", so a worker that still
// went to that directory would be caught by the contents.
TEST_F(FtpTransferTest, EmptyDirectorySettingUsesTheLoginDirectory)
{
    const std::string config = "plain\r\n";
    WriteFile(g_peers->plainDir.File("default.cfg"), config);
    WriteFile(g_peers->plainDir.File("default.md5"), Md5Hex(config));
    auto job = Job(TransferDirection::Download, g_peers->plain, local.File("root.cfg"));
    job->params.remoteDirectory.clear();
    ConfigBackupRestoreThread(*job);
    ASSERT_EQ(job->progress.State(), TransferState::Done) << job->progress.ErrorText();
    EXPECT_EQ(ReadFile(local.File("root.cfg")), Md5Hex(config) + "\r\n" + config);
}

TEST_F(FtpTransferTest, FirmwareBackupIsCheckedAgainstTheChosenKind)
{
    fs::create_directories(g_peers->plainDir.File("Partition 1"));
    const std::string image = test::FirmwareImageBytes("KV6604", "2.1.0", test::ImagePayload(4000));
    WriteFile(g_peers->plainDir.File("Partition 1/kv6604.enc"), image);

    // Both cases download the same valid image; only the tag asked for differs, so the second
    // failure is due to the tag alone.
    struct Case {
        const char* what;
        const char* expectedTag;
        bool ok;
    };
    const Case cases[] = {{"same kind", "KV6604", true}, {"another kind's tag", "TRX5917FW", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = local.File(std::string("fw-") + c.expectedTag);
        WriteFile(path, "the previous image");
        // Job's digest file name stays set, yet no such file is put in "Partition 1": the firmware
        // worker has to succeed without one.
        auto job = Job(TransferDirection::Download, g_peers->plain, path, 1500);
        job->params.remoteDirectory = "Partition 1";
        job->params.remoteFile = "kv6604.enc";
        job->expectedTag = c.expectedTag;
        FirmwareTransferThread(*job);
        if (c.ok) {
            EXPECT_EQ(job->progress.State(), TransferState::Done) << job->progress.ErrorText();
            EXPECT_TRUE(ReadFile(path) == image) << "the received copy arrives as received";
        } else {
            EXPECT_EQ(job->progress.State(), TransferState::Failed);
            EXPECT_EQ(job->progress.ErrorText(), Text(IDS_ERR_REMOTE_FIRMWARE_CORRUPT));
            EXPECT_EQ(ReadFile(path), "the previous image") << "an image that fails its check replaces nothing";
        }
        EXPECT_TRUE(test::PartialFilesBeside(path).empty());
    }

    // And the other way: an upload arrives whole.
    const std::string upload = local.File("up.enc");
    WriteFile(upload, image);
    auto job = Job(TransferDirection::Upload, g_peers->plain, upload, 64);
    job->params.remoteDirectory = "Partition 1";
    job->params.remoteFile = "uploaded.enc";
    // The caller sets the total of an upload, and the percentage at the end is worked out from it.
    job->total = static_cast<std::uint32_t>(image.size());
    FirmwareTransferThread(*job);
    ASSERT_EQ(job->progress.State(), TransferState::Done) << job->progress.ErrorText();
    EXPECT_TRUE(ReadFile(g_peers->plainDir.File("Partition 1/uploaded.enc")) == image);
    EXPECT_EQ(UploadPercent(job->progress.ByteCount(), job->total), 100u);
}

TEST(TransferProgressFigures, PercentAndSweep)
{
    struct Case {
        std::uint32_t bytes, total, percent;
    };
    // Percentages round down: 50 of 80 is 62.5 and gives 62, and one byte short of half gives 49.
    // Multiplying 4000000000 by 100 does not fit in 32 bits, so large counts need another way of
    // working it out.
    const Case cases[] = {
        {0, 0, 100},                  // an empty upload is complete
        {0, 1000, 0},
        {500, 1000, 50},
        {1000, 1000, 100},
        {50, 80, 62},                 // shorter than 100 bytes
        {(1u << 24) - 1, 1u << 25, 49}, // just below the switch
        {1u << 24, 1u << 25, 50},     // above it: no 32-bit overflow
        {4000000000u, 4000000000u, 100},
        {1u << 24, 50, 100},          // more than the total never passes 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + "/" + std::to_string(c.total));
        EXPECT_EQ(UploadPercent(c.bytes, c.total), c.percent);
    }
    EXPECT_EQ(DownloadSweep(0, 1400), 0u);
    // The sweep moves one step for each full block and has 101 positions, 0 to 100: 140000 bytes
    // in blocks of 1400 reach 100, and the next block returns it to 0.
    EXPECT_EQ(DownloadSweep(1400 * 100, 1400), 100u);
    EXPECT_EQ(DownloadSweep(1400 * 101, 1400), 0u) << "the bar restarts";
    // A block size of 0 must give 0 and not a division by zero.
    EXPECT_EQ(DownloadSweep(5, 0), 0u);
}

} // namespace
} // namespace ovram
