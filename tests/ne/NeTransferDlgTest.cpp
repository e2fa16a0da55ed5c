// The FTP dialogs of one NE, run headless in direct control of the simulated
// NE, with an FTP server on the loopback standing for the NE's own: a backup
// and a restore leave the NE's files as they were, refusals come before any
// question, and the firmware dialog shows the NE's boot partitions.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/Md5.h"
#include "core/NeRecord.h"
#include "ne/NeConfigurationBackupRestoreDlg.h"
#include "ne/NeFirmwareUpgradeBackupDlg.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/Shell.h"
#include "res/ids/Strings.h"
#include "res/ids/Views.h"
#include "tests/app/ClientFixture.h"
#include "tests/ne/FirmwareImageFiles.h"
#include "tests/ne/PartialFiles.h"
#include "tests/platform/FtpPeer.h"

namespace ovram {
namespace {

namespace fs = std::filesystem;
using test::FtpPeer;

// The cases share one log-on, the NE's data loaded again before each; the
// FTP server is each case's own.
class NeTransferDlgTest : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    void SetUp() override
    {
        SuiteClientFixture::SetUp();
        ASSERT_TRUE(ftp.Start(ftpRoot.Path()));
        SetIniForCase("UPGRADE", "FTPPORT", std::to_string(ftp.Port()));
        SetIniForCase("UPGRADE", "FTPDATASIZE", "512");
        LogInDirect();
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = Client().FirstNe()->neId;
        fs::create_directories(ftpRoot.File("cfg:"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(WaitForTransferWorkers(30000));
        SuiteClientFixture::TearDown();
        ftp.Stop();
    }

    // Types the login and the local path.
    static void TypeCredentials(ui::Dialog& d, const std::string& path, const char* password = FtpPeer::kPassword)
    {
        EXPECT_TRUE(ui::test::Type(d, IDC_LOGIN_USER, FtpPeer::kUser));
        EXPECT_TRUE(ui::test::Type(d, IDC_LOGIN_PASSWORD, password));
        EXPECT_TRUE(ui::test::Type(d, IDC_EXPORT_FILE, path));
    }
    // Lets the dialog's timer follow the worker until the controls are back.
    static bool WaitIdle(CNeTransferDlg& d, int busyButton)
    {
        return test::WaitFor(
            [&] {
                ui::ProcessEvents(5);
                auto job = d.CurrentTransfer();
                return job && job->progress.State() == TransferState::Idle &&
                       d.Item<ui::Window>(busyButton)->IsEnabled();
            },
            std::chrono::seconds(30));
    }
    static std::string Text(int id) { return ui::LoadString(id); }

    test::TempDir ftpRoot, local;
    FtpPeer ftp;
    std::uint32_t neId = 0;
};

TEST_F(NeTransferDlgTest, BackupThenRestoreLeavesTheNesFilesUnchanged)
{
    const std::string config = test::TransferPattern(5 * 512 + 7);
    const std::string digest = Md5Hex(config);
    test::WriteFile(ftpRoot.File("cfg:/default.cfg"), config);
    test::WriteFile(ftpRoot.File("cfg:/default.md5"), digest);
    const std::string path = local.File("ne.cfg");
    const std::string other = local.File("other.txt");
    test::WriteFile(other, "someone else's file");
    std::string doneBackup, doneRestore, hint;

    CNeConfigurationBackupRestoreDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId));
    router.On(IDD_NE_CONFIG_BACKUP_RESTORE, [&](ui::Dialog& d) {
        TypeCredentials(d, path);
        // Let the NE write its flash first; while that question is open,
        // someone plants a link where a partial file was once named.
        router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& m) {
            fs::create_symlink(other, path + ".part");
            EXPECT_TRUE(ui::test::Click(m, IDC_MESSAGE_BUTTON1));
        });
        Answer(true, &doneBackup); // "Backup data successfully."
        ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
        EXPECT_FALSE(d.Item<ui::Window>(ui::IDCANCEL)->IsEnabled()) << "Close waits for the report";
        ASSERT_TRUE(WaitIdle(dlg, IDC_ADD)) << dlg.GetHintText();
        EXPECT_EQ(test::ReadFile(other), "someone else's file") << "nothing went through the planted link";
        EXPECT_EQ(d.GetDlgItemText(IDC_INFO_TEXT), "Bytes");
        EXPECT_EQ(d.GetDlgItemText(IDC_WAIT_TIME), std::to_string(34 + config.size()));

        // The NE loses its configuration; the restore puts it back.
        fs::remove(ftpRoot.File("cfg:/default.cfg"));
        test::WriteFile(ftpRoot.File("cfg:/default.md5"), "garbage");
        Answer(true);              // "Are you sure to restore data?"
        Answer(true, &doneRestore);
        ASSERT_TRUE(ui::test::Click(d, IDC_RESTORE));
        ASSERT_TRUE(WaitIdle(dlg, IDC_RESTORE)) << dlg.GetHintText();
        EXPECT_EQ(d.GetDlgItemText(IDC_INFO_TEXT), "%");
        EXPECT_EQ(d.GetDlgItemText(IDC_WAIT_TIME), "100");
        ui::test::SaveWindowPng(d, test::PicturePath("ne-config-backup.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(doneBackup, Text(IDS_DONE_BACKUP));
    EXPECT_EQ(doneRestore, Text(IDS_DONE_RESTORE));
    EXPECT_EQ(test::ReadFile(path), digest + "\r\n" + config);
    EXPECT_TRUE(test::ReadFile(ftpRoot.File("cfg:/default.cfg")) == config);
    EXPECT_EQ(test::ReadFile(ftpRoot.File("cfg:/default.md5")), digest);
    EXPECT_EQ(dlg.CurrentTransfer()->params.password, "") << "the record keeps no password after the transfer";
}

TEST_F(NeTransferDlgTest, EscClosesTheDialogOnlyWhenCloseWould)
{
    // An FTP server that takes the connection and never greets: the
    // transfer runs until the server goes away.
    test::SilentListener listener;
    ASSERT_NE(listener.Port(), 0);
    SetIniForCase("UPGRADE", "FTPPORT", std::to_string(listener.Port()));

    CNeConfigurationBackupRestoreDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId));
    router.On(IDD_NE_CONFIG_BACKUP_RESTORE, [&](ui::Dialog& d) {
        TypeCredentials(d, local.File("silent.cfg"));
        Answer(false); // no flash write
        ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
        ASSERT_FALSE(d.Item<ui::Window>(ui::IDCANCEL)->IsEnabled());
        ui::test::PressKey(d, "Escape");
        EXPECT_FALSE(d.IsEnded()) << "Esc does what the greyed Close does: nothing";
        listener.Close(); // the server goes: the transfer fails at once
        ASSERT_TRUE(WaitIdle(dlg, IDC_ADD)) << dlg.GetHintText();
        EXPECT_TRUE(d.Item<ui::Window>(ui::IDCANCEL)->IsEnabled());
        ui::test::PressKey(d, "Escape");
        EXPECT_TRUE(d.IsEnded()) << "with Close enabled, Esc closes";
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
}

TEST_F(NeTransferDlgTest, RefusalsComeBeforeAnyQuestionAndLeaveTheButtonsEnabled)
{
    const std::string lfOnly = local.File("lf-only.cfg");
    const std::string body = "config\r\n";
    test::WriteFile(lfOnly, Md5Hex(body) + "\n" + body);
    const std::string shortLine = local.File("short.cfg");
    test::WriteFile(shortLine, Md5Hex(body).substr(1) + "\r\n" + body);
    const std::string existing = local.File("existing.cfg");
    test::WriteFile(existing, "older backup");
    const std::string pipe = local.File("pipe.cfg");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    CNeConfigurationBackupRestoreDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId));
    router.On(IDD_NE_CONFIG_BACKUP_RESTORE, [&](ui::Dialog& d) {
        struct Case {
            const char* what;
            std::string path;
            int button;
            std::string hint;
        };
        const Case cases[] = {
            {"line end of LF alone", lfOnly, IDC_RESTORE, Text(IDS_ERR_LOCAL_FILE_FORMAT)},
            {"first line of 31 characters", shortLine, IDC_RESTORE, Text(IDS_ERR_LOCAL_FILE_FORMAT)},
            {"missing file", local.File("none.cfg"), IDC_RESTORE, "No such file or directory: " + local.File("none.cfg")},
            // A pipe as the restore's source would hold the window until
            // someone wrote to it: refused at once, with its reason.
            {"a pipe as the restore's source", pipe, IDC_RESTORE, "Not a regular file: " + pipe},
            // Nothing but a file is replaced, and nothing at the target is
            // opened to find out: a pipe would hold the window until a reader came.
            {"a pipe at the backup's target", pipe, IDC_ADD, Text(IDS_ERR_TARGET_NOT_FILE)},
            {"a folder at the backup's target", local.Path(), IDC_ADD, Text(IDS_ERR_TARGET_NOT_FILE)},
            {"blank path", "   ", IDC_ADD, Text(IDS_ERR_DATA_BLANK)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TypeCredentials(d, c.path);
            ASSERT_TRUE(ui::test::Click(d, c.button));
            EXPECT_EQ(dlg.GetHintText(), c.hint);
            EXPECT_TRUE(d.Item<ui::Window>(IDC_ADD)->IsEnabled());
            EXPECT_TRUE(d.Item<ui::Window>(ui::IDCANCEL)->IsEnabled());
        }
        // An existing file and No to the overwrite question: nothing happens to it.
        std::string asked;
        Answer(false, &asked);
        TypeCredentials(d, existing);
        ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
        EXPECT_EQ(asked, Text(IDS_ASK_OVERWRITE_FILE));
        EXPECT_TRUE(d.Item<ui::Window>(IDC_RESTORE)->IsEnabled());
        // A wrong password: the server's text, the buttons back.
        test::WriteFile(ftpRoot.File("cfg:/default.cfg"), body);
        test::WriteFile(ftpRoot.File("cfg:/default.md5"), Md5Hex(body));
        Answer(true);  // overwrite
        Answer(false); // no flash write
        TypeCredentials(d, existing, "wrong");
        ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
        EXPECT_TRUE(WaitIdle(dlg, IDC_ADD));
        EXPECT_EQ(dlg.GetHintText().rfind("530", 0), 0u) << dlg.GetHintText();
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(test::ReadFile(existing), "older backup") << "a failed backup keeps the old file";
    EXPECT_TRUE(test::PartialFilesBeside(existing).empty());
}

TEST_F(NeTransferDlgTest, FirmwareUpgradeThenBackupOfAPartition)
{
    const std::string image = test::WriteFirmwareImage(local, "net.img", "KV6604", "3.0.1", 6000);
    const std::string otherKind = test::WriteFirmwareImage(local, "adsl.img", "TRX5917FW", "1.0", 100);
    const std::string fetched = local.File("fetched.img");
    fs::create_directories(ftpRoot.File("Partition 1"));
    std::string done;

    CNeFirmwareUpgradeBackupDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId));
    router.On(IDD_NE_FIRMWARE_UPGRADE_BACKUP, [&](ui::Dialog& d) {
        // The simulated NE runs from partition 2 and boots partition 1 next.
        EXPECT_EQ(d.GetDlgItemText(IDC_SEARCH_TEXT), "Partition 2");
        EXPECT_EQ(d.GetDlgItemText(IDC_SEARCH_WHOLE_NAME), "Partition 1");
        EXPECT_EQ(d.Item<ui::ComboBox>(IDC_CONTACT_NAME)->GetLBText(0), "Partition 1");
        EXPECT_EQ(d.Item<ui::ComboBox>(IDC_FIRMWARE_TYPE)->GetCount(), 3);

        // Another kind's image is refused before the question.
        TypeCredentials(d, otherKind);
        ASSERT_TRUE(ui::test::Click(d, IDC_UPGRADE));
        EXPECT_EQ(dlg.GetHintText(), Text(IDS_ERR_LOCAL_FILE_TYPE));

        TypeCredentials(d, image);
        Answer(true);        // "Are you sure to upgrade NE firmware?"
        Answer(true, &done); // "Complete upgrading NE firmware. ..."
        ASSERT_TRUE(ui::test::Click(d, IDC_UPGRADE));
        ASSERT_TRUE(WaitIdle(dlg, IDC_UPGRADE)) << dlg.GetHintText();
        EXPECT_EQ(done, Text(IDS_DONE_FIRMWARE_UPGRADE));

        TypeCredentials(d, fetched);
        ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
        ASSERT_TRUE(WaitIdle(dlg, IDC_ADD)) << dlg.GetHintText();
        EXPECT_EQ(dlg.GetHintText(), Text(IDS_DONE_BACKUP));
        ui::test::SaveWindowPng(d, test::PicturePath("ne-firmware.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(test::ReadFile(ftpRoot.File("Partition 1/kv6604.enc")) == test::ReadFile(image));
    EXPECT_TRUE(test::ReadFile(fetched) == test::ReadFile(image));
}

} // namespace
} // namespace ovram
