// The firmware dialogs of direct control, in the running client logged on to
// the simulated NE: its boot partitions, what a local image is, and the
// SHDSL line-card image put onto the NE by FTP and then burnt into the
// ticked cards, whose state the NE moves from burning to finished.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/EntityModel.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "ne/FirmwareFileInformationDlg.h"
#include "ne/FtpTransfer.h"
#include "ne/NeFirmwareBootPartitionDlg.h"
#include "ne/NeShdslFirmwareUpgradeDlg.h"
#include "ne/Register.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/Views.h"
#include "tests/app/ClientFixture.h"
#include "tests/ne/NeFtpServers.h"
#include "tests/ne/FirmwareImageFiles.h"

namespace ovram {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The sample NE's SHDSL line card (slot 2).
constexpr std::uint32_t kCardA = 10200;
constexpr std::uint32_t kPortOfCardA = 10205;
// Controls the template shares with other dialogs.

class FirmwareDirectClient : public test::ClientFixture {
protected:
    void TearDown() override
    {
        // No worker of a test outlives it.
        EXPECT_TRUE(WaitForTransferWorkers(30000));
        ClientFixture::TearDown();
        ftpServers.Stop();
    }
    void LogInDirect(const std::string& extraData = "")
    {
        RegisterNeCommands();
        ClientFixture::LogInDirect(extraData);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(app->FirstNe(), nullptr);
        neId = app->FirstNe()->neId;
    }
    BootDeviceRecord BootOnNe()
    {
        std::vector<BootDeviceRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableBootDevice, BootDeviceRecord{}, rows, {.neId = neId}), 0);
        return rows.empty() ? BootDeviceRecord{} : rows.front();
    }

    std::uint32_t neId = 0;
    test::TempDir files;
    test::TempDir ftpDir;
    test::NeFtpServers ftpServers;
};

// The cases share one log-on; the NE is started again before each from its
// data and the case's own rows of its boot device, as the first sets the
// partition it boots from next.
class FirmwareDirect
    : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows, FirmwareDirectClient> {};

TEST_F(FirmwareDirect, BootPartitionShowsTheRunningOneAndSetsTheNextAfterTheQuestion)
{
    // The simulated NE runs from partition 2 and boots from 1 next time.
    LogInDirect();
    std::string current, offered;
    bool stayedOpen = false;
    CNeFirmwareBootPartitionDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId));
    router.On(IDD_NE_BOOT_PARTITION, [&](ui::Dialog& d) {
        current = d.GetDlgItemText(IDC_EXPORT_FILE);
        offered = d.GetDlgItemText(IDC_CONTACT_NAME);
        ASSERT_TRUE(ui::test::Choose(d, IDC_CONTACT_NAME, 1));
        Answer(false);
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        stayedOpen = !d.IsEnded();
        EXPECT_EQ(BootOnNe().bootPartition, 1u) << "No sends nothing";
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("ne-boot-partition.png"));
        Answer(true);
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(current, "Partition 2");
    EXPECT_EQ(offered, "Partition 1");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dlg.GetNextPartition(), 2u);
    EXPECT_EQ(BootOnNe().bootPartition, 2u);
}

TEST_F(FirmwareDirect, ARunningPartitionBeyondTheNamesShowsNameZero)
{
    SetIniForCase("UPGRADE", "BOOTDEV2", "rom,bank-a,bank-b");
    LogInDirect("ent.2.1.16.2.2.0 INTEGER ro 5\nent.2.1.16.2.1.0 INTEGER rw 2\n");
    std::string current, offered;
    CNeFirmwareBootPartitionDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId));
    router.On(IDD_NE_BOOT_PARTITION, [&](ui::Dialog& d) {
        current = d.GetDlgItemText(IDC_EXPORT_FILE);
        offered = d.GetDlgItemText(IDC_CONTACT_NAME);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(current, "rom");
    EXPECT_EQ(offered, "bank-b");
}

TEST_F(FirmwareDirect, ImageInformationNamesTheModelAndKindWhoseTagTheImageCarries)
{
    // Only configured tags count; the later model of the table wins a tag both carry.
    SetIniForCase("UPGRADE", "ADSLFW2", "SHARED,a2.enc");
    SetIniForCase("UPGRADE", "ADSLFW4", "SHARED,a4.enc");
    SetIniForCase("UPGRADE", "CWMFW4", "NETONLY");
    LogInDirect();
    const std::string sound = test::FirmwareImageBytes("SHARED", "line 7.1", test::ImagePayload(500));
    const struct {
        const char* what;
        std::string bytes;
        int result;
        const char* model;
        const char* kind;
        const char* message;
    } cases[] = {
        {"tag of two models", sound, ui::IDCANCEL, "DSL-4000", "ADSL line board firmware", nullptr},
        {"a setting of one token names its tag", test::FirmwareImageBytes("NETONLY", "n 1", test::ImagePayload(10)),
         ui::IDCANCEL, "DSL-4000", "Network board firmware", nullptr},
        {"default tags are not configured", test::FirmwareImageBytes("KV6604", "n 2", test::ImagePayload(10)),
         ui::IDCANCEL, "", "unknown", nullptr},
        {"one byte longer", sound + "z", ui::IDCANCEL, nullptr, nullptr, "Local file is corrupted or format error"},
    };
    for (const auto& c : cases) {
        const std::string path = files.File("image.enc");
        test::WriteFile(path, c.bytes);
        std::string model, kind, version, shownPath, message;
        if (c.message != nullptr) {
            router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& box) {
                message = box.GetDlgItemText(IDC_INFO_TEXT);
                box.EndDialog(ui::IDOK);
            });
        } else {
            router.On(IDD_FIRMWARE_FILE_INFO, [&](ui::Dialog& d) {
                model = d.GetDlgItemText(IDC_INDICATOR_MODEL);
                kind = d.GetDlgItemText(IDC_FIRMWARE_TYPE);
                version = d.GetDlgItemText(IDC_FIRMWARE_VERSION);
                shownPath = d.GetDlgItemText(IDC_BROWSE);
                ui::test::SaveWindowPng(d, test::PicturePath("firmware-file-information.png"));
                d.EndDialog(ui::IDCANCEL);
            });
        }
        CFirmwareFileInformationDlg dlg;
        dlg.SetFilePath("  " + path + " ");
        EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
        if (c.message != nullptr) {
            EXPECT_EQ(message, c.message) << c.what;
            continue;
        }
        EXPECT_EQ(model, c.model) << c.what;
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_EQ(shownPath, path) << c.what;
        EXPECT_FALSE(version.empty()) << c.what;
    }
    std::string missing;
    router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& box) {
        missing = box.GetDlgItemText(IDC_INFO_TEXT);
        box.EndDialog(ui::IDOK);
    });
    CFirmwareFileInformationDlg absent;
    absent.SetFilePath(files.File("absent.enc"));
    EXPECT_EQ(absent.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(missing, "Fail to open remote firmware file");
}

// The cases share one log-on to the NE with the second card; the NE is
// started again before each, as the first burns its cards. The FTP servers
// are each case's own.
class ShdslFirmware : public test::SuiteClientFixture<test::PeerData::FreshEachCase, FirmwareDirectClient> {
protected:
    void SetUp() override
    {
        SuiteClientFixture::SetUp();
        ASSERT_TRUE(ftpServers.Start(ftpDir.Path(), {"127.0.0.1"}, {"shdsl:"}));
        SetIniForCase("UPGRADE", "FTPPORT", std::to_string(ftpServers.Port()));
        // Two SHDSL cards: the sample NE's own at rest, and one more burning already.
        LogInDirect("ent.2.1.11.1.2.10400 INTEGER ro 1624\nent.2.1.11.1.17.10400 INTEGER rw 3\n");
        image = files.File("TEImage.bin.gz");
        test::WriteFile(image, test::ImagePayload(3000, 11));
    }
    void Fill(ui::Dialog& d)
    {
        ASSERT_TRUE(ui::test::Type(d, IDC_LOGIN_USER, test::kNeFtpUser));
        ASSERT_TRUE(ui::test::Type(d, IDC_LOGIN_PASSWORD, test::kNeFtpPassword));
        ASSERT_TRUE(ui::test::Type(d, IDC_EXPORT_FILE, image));
    }
    std::string image;
};

TEST_F(ShdslFirmware, TheImageGoesUpThenTheTickedCardsBurnAndFinish)
{
    Rows before, afterBurn, refreshed, onePort;
    std::string done, started;
    bool burnBeforeUpload = true;
    bool busyTickKept = true;
    CNeShdslFirmwareUpgradeDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId));
    router.On(IDD_NE_SHDSL_FIRMWARE_UPGRADE, [&](ui::Dialog& d) {
        before = ui::test::ListCells(d, IDC_LIST);
        ASSERT_EQ(before.size(), 2u);
        auto* list = dlg.Item<ui::ListView>(IDC_LIST);
        list->SetCheck(0, true);
        burnBeforeUpload = dlg.IsControlEnabled(IDC_BURN) != 0;
        // A blank password is refused before anything moves.
        ASSERT_TRUE(ui::test::Type(d, IDC_EXPORT_FILE, image));
        ASSERT_TRUE(ui::test::Click(d, IDC_SHDSL_FTP));
        EXPECT_EQ(dlg.GetHintText(), "Data is blank");
        Fill(d);
        router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& box) {
            done = box.GetDlgItemText(IDC_INFO_TEXT);
            EXPECT_TRUE(ui::test::Click(box, IDC_MESSAGE_BUTTON1));
        });
        ASSERT_TRUE(ui::test::Click(d, IDC_SHDSL_FTP));
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_SHDSL_FTP) != 0);
        ASSERT_TRUE(RunUntil([&] { return dlg.UploadCompleted(); }, test::kFunctionWait));
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_SHDSL_FTP) != 0) << "one upload per dialog";
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_BROWSE) != 0);
        EXPECT_EQ(d.GetDlgItemText(IDC_WAIT_TIME), "100");
        EXPECT_TRUE(dlg.IsControlEnabled(IDC_BURN) != 0);
        // The burning card cannot keep a tick.
        list->SetCheck(1, true);
        ASSERT_TRUE(RunUntil([&] { return !list->GetCheck(1); }, test::kFunctionWait));
        busyTickKept = list->GetCheck(1);
        Answer(true);
        router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& box) {
            started = box.GetDlgItemText(IDC_INFO_TEXT);
            EXPECT_TRUE(ui::test::Click(box, IDC_MESSAGE_BUTTON1));
        });
        ASSERT_TRUE(ui::test::Click(d, IDC_BURN));
        afterBurn = ui::test::ListCells(d, IDC_LIST);
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("ne-shdsl-firmware-upgrade.png"));
        ASSERT_TRUE(ui::test::Click(d, IDC_REFRESH));
        refreshed = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(before[0][2], "Inital");
    EXPECT_EQ(before[1][2], "In Burning");
    EXPECT_FALSE(burnBeforeUpload) << "burning needs an upload in this dialog first";
    EXPECT_FALSE(busyTickKept);
    EXPECT_EQ(done, "Complete FTP SHDSL firmware.");
    EXPECT_EQ(started.rfind("SHDSL firmware upgrading is in progress.", 0), 0u) << started;
    EXPECT_EQ(test::ReadFile(ftpServers.Root(0) + "/shdsl:/TEImage.bin.gz"), test::ReadFile(image));
    ASSERT_EQ(afterBurn.size(), 2u);
    EXPECT_EQ(afterBurn[0][2], "In Burning");
    ASSERT_EQ(refreshed.size(), 2u);
    EXPECT_EQ(refreshed[0][2], "Finished");

    // Opened for a port, the dialog works on that port's card alone.
    CNeShdslFirmwareUpgradeDlg forPort;
    const CEntityRef port(kPortOfCardA);
    forPort.SetNeEntity(static_cast<int>(neId), &port);
    router.On(IDD_NE_SHDSL_FIRMWARE_UPGRADE, [&](ui::Dialog& d) {
        onePort = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    forPort.DoModal();
    ASSERT_EQ(onePort.size(), 1u);
    EXPECT_EQ(forPort.GetEntity().Index(), kCardA);
}

TEST_F(ShdslFirmware, InDirectControlTheTransferCommandsOpenTheNesOwnDialogs)
{
    CMainFrame& frame = *app->GetMainFrame();
    frame.SetSelectedNe(neId, nullptr);
    // The server-mode classes of these commands read the server's tables;
    // direct control opens the dialogs that talk to the NE itself.
    const struct {
        int command;
        int dialog;
    } cases[] = {
        {ID_NE_SHDSL_FIRMWARE_UPGRADE, IDD_NE_SHDSL_FIRMWARE_UPGRADE},
        {ID_NE_FIRMWARE_UPGRADE, IDD_NE_FIRMWARE_UPGRADE_BACKUP},
        {ID_NE_CONFIG_BACKUP, IDD_NE_CONFIG_BACKUP_RESTORE},
        {ID_BOOT_PARTITION, IDD_NE_BOOT_PARTITION},
    };
    for (const auto& c : cases) {
        int opened = -1;
        router.On(c.dialog, [&](ui::Dialog& d) {
            opened = static_cast<CKDialog&>(d).GetNeId();
            d.EndDialog(ui::IDCANCEL);
        });
        ASSERT_TRUE(frame.SendCommand(c.command, ui::CMD_MENU)) << c.command;
        test::Pump(50);
        EXPECT_EQ(opened, static_cast<int>(neId)) << c.command;
        EXPECT_EQ(router.Pending(c.dialog), 0u) << c.command;
    }
}

TEST_F(ShdslFirmware, AnUploadOutlivesItsDialogAndTheNextWaitsForItsEnd)
{
    // Slow enough to close the dialog while the file still moves.
    SetIniForCase("UPGRADE", "FTPDATASIZE", "64");
    SetIniForCase("UPGRADE", "FTPRATELIMIT", "40");
    CNeShdslFirmwareUpgradeDlg first;
    first.SetNeEntity(static_cast<int>(neId));
    router.On(IDD_NE_SHDSL_FIRMWARE_UPGRADE, [&](ui::Dialog& d) {
        Fill(d);
        ASSERT_TRUE(ui::test::Click(d, IDC_SHDSL_FTP));
        d.EndDialog(ui::IDCANCEL);
    });
    first.DoModal();
    ASSERT_TRUE(IsTransferKindBusy(TransferKind::ShdslUpload));
    std::string refused;
    CNeShdslFirmwareUpgradeDlg second;
    second.SetNeEntity(static_cast<int>(neId));
    router.On(IDD_NE_SHDSL_FIRMWARE_UPGRADE, [&](ui::Dialog& d) {
        Fill(d);
        ASSERT_TRUE(ui::test::Click(d, IDC_SHDSL_FTP));
        refused = second.GetHintText();
        EXPECT_TRUE(second.IsControlEnabled(IDC_SHDSL_FTP) != 0);
        d.EndDialog(ui::IDCANCEL);
    });
    second.DoModal();
    EXPECT_EQ(refused, "Failed to upgrade NE firmware.");
    // The first dialog's worker finished the file on its own.
    ASSERT_TRUE(WaitForTransferWorkers(30000));
    EXPECT_EQ(test::ReadFile(ftpServers.Root(0) + "/shdsl:/TEImage.bin.gz"), test::ReadFile(image));
}

} // namespace
} // namespace ovram
