// The firmware and backup dialogs of server mode, in the running client
// logged on to the server simulator: the upgrade of many NEs against real
// FTP servers on loopback addresses (parallel uploads bounded by
// FTPMAXSESSION, Stop, the summary, the results the server keeps), the
// image check before a run, and the server's configuration backups of an NE.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "ne/NeConfigurationBackupDlgs.h"
#include "ne/FirmwareCommands.h"
#include "ne/FtpTransfer.h"
#include "ne/NeFirmwareUpgradeDlg.h"
#include "ne/Register.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/MainFrame.h"
#include "res/ids/Menus.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/Views.h"
#include "tests/app/ClientFixture.h"
#include "tests/ne/NeFtpServers.h"
#include "tests/ne/FirmwareImageFiles.h"
#include "tests/support/MenuAnswers.h"

namespace ovram {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The expected summaries spell out 10 and 7 as text, so a change of this count has to be carried
// into them by hand.
constexpr int kNeCount = 10;
// The ten NEs take the ids 11 to 20; the check of the server's table picks its rows by this range.
constexpr std::uint32_t kFirstNe = 11;
constexpr const char* kPartitionDir = "flash1";
// The local image is called network.enc in these cases, yet it has to arrive on the NE, and be
// recorded by the server, under this name.
constexpr const char* kRemoteFile = "kv6604.enc";
constexpr std::uint32_t kSampleNe = 1;   // CO-A-DSLAM-1

std::string Address(int i) { return "127.0.0." + std::to_string(21 + i); }

// Ten NEs of model 2 in a location of their own, each with the FTP login the
// test's servers take.
std::string TenNes()
{
    // The NE lines below refer to this location by its id, 4. Having no other NEs of the test in
    // it, the dialog opened for one of the ten lists just these ten.
    std::string lines = "location id=4 parent=1 name=Upgrade site\n";
    for (int i = 0; i < kNeCount; ++i) {
        // "FW-NE-10" takes 8 characters and the terminating zero, well inside the 16; snprintf
        // would cut a longer name rather than run past the end.
        char name[16];
        std::snprintf(name, sizeof name, "FW-NE-%02d", i + 1);
        lines += "ne id=" + std::to_string(kFirstNe + static_cast<std::uint32_t>(i)) + " location=4 name=" + name +
                 " ip=" + Address(i) + " port=161 model=2 community=public ftpuser=" + test::kNeFtpUser +
                 " ftppassword=" + test::kNeFtpPassword + " firmware=v3.0\n";
    }
    return lines;
}

// The cases on one network share its log-on, the server's data (the
// upgrade results it keeps) loaded again before each.
class FirmwareServer : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    void SetUp() override
    {
        SuiteClientFixture::SetUp();
        // The uploads are expected in a folder named flash1, so kPartitionDir has to stay one of
        // these names.
        SetIniForCase("UPGRADE", "BOOTDEV2", "flash0,flash1,flash2");
    }
    void TearDown() override
    {
        // After a failure the next case starts the ten servers afresh too.
        if (HasFailure())
            StopTenNesFtp();
        SuiteClientFixture::TearDown();
        // Only the case on the sample network starts these servers; Stop runs after the other
        // cases as well, where nothing was started.
        ftpServers.Stop();
    }
    // This hides the base class's static function of the same name, so it has to call it itself.
    // The shared servers outlive the single cases and are released here, after the base has
    // finished with the client.
    static void TearDownTestSuite()
    {
        SuiteClientFixture::TearDownTestSuite();
        StopTenNesFtp();
    }

    // The ten NEs and their FTP servers. Starting ten servers is much of an
    // upload case's time: the first case starts them and the next ones go
    // on with them, each finding every NE's partition empty.
    void StartTenNes(int maxSession, int rateLimitMs)
    {
        // These settings are written before the log-on and before a dialog opens. Data pieces of
        // 64 bytes together with the rate limit stretch an upload of a few kilobytes, so that a
        // case can catch it under way.
        SetIniForCase("UPGRADE", "FTPMAXSESSION", std::to_string(maxSession));
        SetIniForCase("UPGRADE", "FTPDATASIZE", "64");
        SetIniForCase("UPGRADE", "FTPRATELIMIT", std::to_string(rateLimitMs));
        // Null for the first case that needs the servers, and again after a failed case, whose
        // TearDown drops them.
        if (tenNesFtp_ == nullptr) {
            std::vector<std::string> addresses;
            for (int i = 0; i < kNeCount; ++i)
                addresses.push_back(Address(i));
            tenNesFtpDir_ = std::make_unique<test::TempDir>();
            tenNesFtp_ = std::make_unique<test::NeFtpServers>();
            if (!tenNesFtp_->Start(tenNesFtpDir_->Path(), addresses, {kPartitionDir})) {
                // Clearing both pointers makes the null test above true for the next case, which
                // then tries a fresh start instead of using servers that are half up.
                StopTenNesFtp();
                FAIL() << "the ten NEs' FTP servers did not come up";
            }
        }
        // The servers are kept but their files are not. An image left by an earlier case would be
        // counted as an upload of this one, for instance where the Stop case expects exactly three
        // files on disk.
        for (int i = 0; i < kNeCount; ++i) {
            const std::string partition = TenNesFtp().Root(static_cast<std::size_t>(i)) + "/" + kPartitionDir;
            std::filesystem::remove_all(partition);
            std::filesystem::create_directories(partition);
        }
        // The port is asked of the running servers, so this setting can only be written once they
        // have started.
        SetIniForCase("UPGRADE", "FTPPORT", std::to_string(TenNesFtp().Port()));
        LogInServerWith("admin", "admin", TenNes());
    }
    // Dereferences the shared pointer, so it may be called only after StartTenNes has brought the
    // servers up.
    static test::NeFtpServers& TenNesFtp() { return *tenNesFtp_; }
    static void StopTenNesFtp()
    {
        // The servers go before the folder they serve from. Resetting a null pointer does nothing,
        // so a second call, as after a failed last case, is harmless.
        tenNesFtp_.reset();
        tenNesFtpDir_.reset();
    }

    // The dialog for an NE, driven by act while it is open.
    void RunUpgradeDialog(std::uint32_t neId, const std::function<void(CNeFirmwareUpgradeDlg&)>& act)
    {
        CNeFirmwareUpgradeDlg dlg;
        dlg.SetNeEntity(static_cast<int>(neId));
        // The handler has to be in place before DoModal, which does not return until the dialog
        // ends. An ASSERT that fails inside act leaves act alone, so EndDialog below still runs
        // and the case does not hang in an open dialog.
        router.On(IDD_NE_FIRMWARE_UPGRADE, [&](ui::Dialog& d) {
            act(dlg);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }

    // Upgrade pressed with the question answered Yes.
    void StartRun(CNeFirmwareUpgradeDlg& dlg, const std::string& image)
    {
        ASSERT_TRUE(ui::test::Type(dlg, IDC_FIRMWARE_LOCAL_FILE, image));
        ASSERT_TRUE(ui::test::Click(dlg, IDC_UPGRADE_SELECT_ALL));
        // Queued before the click because the question opens while the click is being handled. A
        // caller that wants the summary queues its own answer after StartRun, so that the question
        // takes this one first.
        Answer(true);
        ASSERT_TRUE(ui::test::Click(dlg, IDC_UPGRADE));
        // The click returns with the run still going on; the callers wait for its end themselves.
        ASSERT_TRUE(dlg.IsRunning());
    }

    // Name, status and error of each row, for a failure's message.
    static std::string Describe(const Rows& rows)
    {
        std::string text;
        for (const auto& r : rows)
            text += r[CNeFirmwareUpgradeDlg::kColName] + ": " + r[CNeFirmwareUpgradeDlg::kColStatus] + " " +
                    r[CNeFirmwareUpgradeDlg::kColError] + "\n";
        return text;
    }
    // Counts exact matches only. An empty status selects the rows no upload was started for, which
    // is how the Stop case finds the NEs left out.
    static int RowsWithStatus(const Rows& rows, const std::string& status)
    {
        int n = 0;
        for (const auto& r : rows)
            n += r[CNeFirmwareUpgradeDlg::kColStatus] == status ? 1 : 0;
        return n;
    }

    // Asks the server through the driver instead of reading the dialog's rows, so a result that
    // was shown but never stored is noticed. The reply is not limited to the ten NEs; the caller
    // filters it.
    std::vector<NeUpgradeRecord> ServerUpgradeTable()
    {
        std::vector<NeUpgradeRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableNeUpgrade, std::uint8_t{0}, rows, {}), 0);
        return rows;
    }

    // Members are destroyed in reverse order, so ftpServers, declared last of the three, goes
    // before the folder it serves. These belong to one case, unlike the static pair below.
    test::TempDir ftpDir;
    test::TempDir files;
    test::NeFtpServers ftpServers;
    static inline std::unique_ptr<test::TempDir> tenNesFtpDir_;
    static inline std::unique_ptr<test::NeFtpServers> tenNesFtp_;
};

// Runs the same dialog twice. The second run has to start from fresh counts: it uploads to all ten
// rows again, although they already read "finish", and its summary says 10, not 20.
TEST_F(FirmwareServer, TenNesUploadThreeAtATimeAndTheServerKeepsEachResult)
{
    StartTenNes(3, 10);
    const std::string payload = test::ImagePayload(4000);
    const std::string image = files.File("network.enc");
    test::WriteFile(image, test::FirmwareImageBytes("KV6604", "v3.1", payload));

    std::vector<int> mostPerRun;
    Rows listed;
    std::string summary;
    RunUpgradeDialog(kFirstNe, [&](CNeFirmwareUpgradeDlg& dlg) {
        Rows before = ui::test::ListCells(dlg, IDC_LIST);
        ASSERT_EQ(before.size(), static_cast<std::size_t>(kNeCount)) << "the ten NEs of the NE's location and model";
        EXPECT_EQ(before[0][CNeFirmwareUpgradeDlg::kColVersion], "v3.0");
        // The NE records took the FTP logins; the dialog keeps no password.
        for (const NeUpgradeRecord& r : dlg.Cached())
            EXPECT_EQ(std::string(r.ftpPassword, sizeof r.ftpPassword), std::string(sizeof r.ftpPassword, '\0'));
        for (int run = 0; run < 2; ++run) {
            StartRun(dlg, image);
            Answer(true, &summary); // the summary, read and closed
            // Three slots for ten NEs take at least four rounds at the slowed rate, hence a limit
            // far above what a run needs.
            ASSERT_TRUE(RunUntil([&] { return !dlg.IsRunning(); }, std::chrono::seconds(90)));
            // Read after each run, so the two figures are checked apart: one run that stayed below
            // three slots would not be hidden by the other.
            mostPerRun.push_back(dlg.MostUploadsAtOnce());
        }
        listed = ui::test::ListCells(dlg, IDC_LIST);
        test::Pump(50);
        ui::test::SaveWindowPng(dlg, test::PicturePath("ne-firmware-upgrade.png"));
    });

    // Never more than FTPMAXSESSION at once, and the slots were all used.
    EXPECT_EQ(mostPerRun, (std::vector<int>{3, 3}));
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(kNeCount));
    EXPECT_EQ(RowsWithStatus(listed, "finish"), kNeCount) << Describe(listed);
    for (const auto& row : listed) {
        EXPECT_EQ(row[CNeFirmwareUpgradeDlg::kColProgress], "100%");
        EXPECT_EQ(row[CNeFirmwareUpgradeDlg::kColLastResult], "success");
        EXPECT_EQ(row[CNeFirmwareUpgradeDlg::kColLastFile], kRemoteFile);
        EXPECT_FALSE(row[CNeFirmwareUpgradeDlg::kColLastTime].empty());
    }
    // The whole text is compared, with its line breaks, tabs and the ".:" in the middle, so a
    // change of wording or layout in the summary fails here.
    EXPECT_EQ(summary, "Complete upgrading NE firmware.\n\nYou should wait for 2 minutes and then reset NE to let "
                       "firmware take effect.:\n\tTotal  : 10\n\tSuccess: 10\n\tFailed : 0");
    // Every NE received the image whole, in the partition chosen.
    const std::string expected = test::ReadFile(image);
    for (int i = 0; i < kNeCount; ++i) {
        const std::string got =
            test::ReadFile(TenNesFtp().Root(static_cast<std::size_t>(i)) + "/" + kPartitionDir + "/" + kRemoteFile);
        // Comparing inside EXPECT_TRUE keeps two binary images out of the failure message; the
        // address and both sizes are printed instead.
        EXPECT_TRUE(got == expected) << Address(i) << ": " << got.size() << " bytes of " << expected.size();
    }
    // The server keeps each NE's result.
    int recorded = 0;
    // The table may hold rows of other NEs; the ids 11 to 20 are the ones of this case.
    for (const NeUpgradeRecord& r : ServerUpgradeTable()) {
        if (r.neId < kFirstNe || r.neId >= kFirstNe + kNeCount)
            continue;
        // The checks in this loop only see rows that exist. The count shows that none of the ten
        // is missing.
        ++recorded;
        EXPECT_EQ(r.lastResult, 1u) << r.neId;
        EXPECT_STREQ(r.lastFile, kRemoteFile) << r.neId;
        EXPECT_NE(r.lastTime, 0u) << r.neId;
    }
    EXPECT_EQ(recorded, kNeCount);
}

// Covers the end of a run with a single slot, where no other upload is active to keep the run
// alive while the last row is being started.
TEST_F(FirmwareServer, OneSessionUploadsTheTickedNesInTurnToTheLast)
{
    // With one slot the last row starts on the tick its predecessor is
    // reported: the run goes on until that upload is reported too.
    StartTenNes(1, 0);
    const std::string image = files.File("network.enc");
    test::WriteFile(image, test::FirmwareImageBytes("KV6604", "v3.1", test::ImagePayload(2000)));
    Rows listed;
    std::string summary;
    int most = 0;
    RunUpgradeDialog(kFirstNe, [&](CNeFirmwareUpgradeDlg& dlg) {
        ASSERT_TRUE(ui::test::Type(dlg, IDC_FIRMWARE_LOCAL_FILE, image));
        // Sets the tick of each row and not just of the first three, so the result does not depend
        // on how the dialog ticks its rows on opening.
        auto* list = dlg.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->SetCheck(row, row < 3);
        // Two message boxes come up during the run and take the answers in the order queued: first
        // the question, then the summary.
        Answer(true);
        Answer(true, &summary); // the summary, read and closed
        ASSERT_TRUE(ui::test::Click(dlg, IDC_UPGRADE));
        ASSERT_TRUE(RunUntil([&] { return !dlg.IsRunning(); }, std::chrono::seconds(60)));
        most = dlg.MostUploadsAtOnce();
        listed = ui::test::ListCells(dlg, IDC_LIST);
    });
    EXPECT_EQ(most, 1);
    EXPECT_EQ(RowsWithStatus(listed, "finish"), 3) << Describe(listed);
    // Only the end of the summary is compared. The total is 3, the ticked rows, and not the 10
    // listed.
    EXPECT_NE(summary.find("\tTotal  : 3\n\tSuccess: 3\n\tFailed : 0"), std::string::npos) << summary;
}

// A ticked row that is greyed when the run starts (its NE went off line
// after the tick) is passed over: nothing is sent to it, and the summary
// counts only the rows the run tried.
TEST_F(FirmwareServer, TheRunPassesOverATickedRowThatIsGreyed)
{
    StartTenNes(3, 0);
    const std::string image = files.File("network.enc");
    test::WriteFile(image, test::FirmwareImageBytes("KV6604", "v3.1", test::ImagePayload(2000)));
    Rows listed;
    std::string summary;
    RunUpgradeDialog(kFirstNe, [&](CNeFirmwareUpgradeDlg& dlg) {
        ASSERT_TRUE(ui::test::Type(dlg, IDC_FIRMWARE_LOCAL_FILE, image));
        auto* list = dlg.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->SetCheck(row, row < 3);
        // Or-ing the flag in keeps whatever else the item data holds. It is set after the tick, so
        // the second row is both ticked and greyed when Upgrade is pressed.
        list->SetItemData(1, list->GetItemData(1) | CNeFirmwareUpgradeDlg::kGreyedRow);
        Answer(true);
        Answer(true, &summary); // the summary, read and closed
        ASSERT_TRUE(ui::test::Click(dlg, IDC_UPGRADE));
        ASSERT_TRUE(RunUntil([&] { return !dlg.IsRunning(); }, std::chrono::seconds(60)));
        listed = ui::test::ListCells(dlg, IDC_LIST);
    });
    // The rows 0 to 2 are indexed below, so a shorter list has to end the case here.
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(listed[0][CNeFirmwareUpgradeDlg::kColStatus], "finish") << Describe(listed);
    EXPECT_NE(listed[1][CNeFirmwareUpgradeDlg::kColStatus], "finish") << "the greyed row: " << Describe(listed);
    EXPECT_EQ(listed[2][CNeFirmwareUpgradeDlg::kColStatus], "finish") << Describe(listed);
    // Together with the single rows above this also rules out an upload to one of the seven
    // unticked rows.
    EXPECT_EQ(RowsWithStatus(listed, "finish"), 2) << Describe(listed);
    // Three rows are ticked, but the greyed one is counted neither as a success nor as a failure,
    // which leaves a total of 2.
    EXPECT_NE(summary.find("\tTotal  : 2\n\tSuccess: 2\n\tFailed : 0"), std::string::npos) << summary;
}

TEST_F(FirmwareServer, StopLetsTheRunningUploadsFinishAndStartsNoMore)
{
    // The image has 4000 + 80 bytes, about 64 pieces of 64 bytes. With the higher rate limit the
    // first three uploads are still moving when Stop is pressed.
    StartTenNes(3, 40);
    const std::string image = files.File("network.enc");
    test::WriteFile(image, test::FirmwareImageBytes("KV6604", "v3.1", test::ImagePayload(4000)));
    Rows listed;
    std::string summary;
    int most = 0;
    RunUpgradeDialog(kFirstNe, [&](CNeFirmwareUpgradeDlg& dlg) {
        StartRun(dlg, image);
        Answer(true, &summary); // the summary, read and closed
        // Stop must not come before all three slots are busy: pressed earlier, it would leave
        // fewer than three uploads to finish and the counts below would not hold.
        ASSERT_TRUE(RunUntil([&] {
            const Rows rows = ui::test::ListCells(dlg, IDC_LIST);
            return RowsWithStatus(rows, "send") == 3;
        }));
        ASSERT_TRUE(ui::test::Click(dlg, IDC_STOP));
        // A second Stop is not offered, and Cancel stays disabled until the uploads already
        // started have been reported. It is enabled again once the run is over, as checked after
        // the wait.
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_STOP) != 0);
        EXPECT_FALSE(dlg.IsControlEnabled(ui::IDCANCEL) != 0) << "no closing while uploads run";
        ASSERT_TRUE(RunUntil([&] { return !dlg.IsRunning(); }, std::chrono::seconds(60)));
        most = dlg.MostUploadsAtOnce();
        listed = ui::test::ListCells(dlg, IDC_LIST);
        EXPECT_TRUE(dlg.IsControlEnabled(ui::IDCANCEL) != 0);
    });
    EXPECT_EQ(most, 3);
    // The ten rows split into 3 finished and 7 with an empty status. The summary counts those
    // seven as failed, although nothing was ever sent to them.
    EXPECT_EQ(RowsWithStatus(listed, "finish"), 3) << Describe(listed);
    EXPECT_EQ(RowsWithStatus(listed, ""), kNeCount - 3) << "no fourth upload started";
    EXPECT_NE(summary.find("\tTotal  : 10\n\tSuccess: 3\n\tFailed : 7"), std::string::npos) << summary;
    // Counts the files on the servers' disks, independent of what the list shows. This relies on
    // StartTenNes having emptied the partitions.
    int uploaded = 0;
    for (int i = 0; i < kNeCount; ++i)
        uploaded += std::filesystem::exists(TenNesFtp().Root(static_cast<std::size_t>(i)) + "/" + kPartitionDir + "/" +
                                            kRemoteFile)
                        ? 1
                        : 0;
    EXPECT_EQ(uploaded, 3);
}

TEST_F(FirmwareServer, AnImageTheKindRefusesNeverReachesTheQuestion)
{
    LogInServerWith("admin", "admin", "");
    const std::string sound = test::FirmwareImageBytes("KV6604", "v3.1", test::ImagePayload(3000));
    // One flipped bit in the last digest byte keeps the length right, so the digest alone gives
    // this image away.
    std::string trailerBroken = sound;
    trailerBroken.back() = static_cast<char>(trailerBroken.back() ^ 1);
    // A pipe chosen as the image would hold the window until someone wrote
    // to it: it is refused at once.
    const std::string pipe = files.File("pipe.enc");
    // The mode lets the owner read and write, so the refusal is due to the kind of file and not to
    // missing permission.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* what;
        std::string bytes;
        const char* hint;
        // The default lets the rows of ordinary files leave this member out.
        bool pipe = false;
    } cases[] = {
        {"another kind's tag", test::FirmwareImageBytes("TRX5917FW", "v3.1", test::ImagePayload(3000)),
         "Local file is type-mismatched"},
        {"L + 80 bytes with a bad trailer", trailerBroken, "Local file is corrupted or format error"},
        {"one byte longer", sound + "x", "Local file is corrupted or format error"},
        {"a pipe", "", "Not a regular file", true},
    };
    RunUpgradeDialog(kSampleNe, [&](CNeFirmwareUpgradeDlg& dlg) {
        const Rows rows = ui::test::ListCells(dlg, IDC_LIST);
        // The one row must be ticked on opening, since nothing here ticks it and the hints below
        // come from the image check, which is not reached without a ticked NE.
        ASSERT_EQ(rows.size(), 1u) << "the NE's model in the NE's location";
        for (const auto& c : cases) {
            const std::string path = c.pipe ? pipe : files.File("image.enc");
            // The pipe must not be written to: opening it for writing would block, as nobody reads
            // from it.
            if (!c.pipe)
                test::WriteFile(path, c.bytes);
            ASSERT_TRUE(ui::test::Type(dlg, IDC_FIRMWARE_LOCAL_FILE, path));
            // Counts the answers still waiting for a message box. The same number after the click
            // means that no question has used one up.
            const std::size_t questions = router.Pending(IDD_MESSAGE_BOX);
            ASSERT_TRUE(ui::test::Click(dlg, IDC_UPGRADE));
            EXPECT_EQ(dlg.GetHintText(), c.hint) << c.what;
            EXPECT_FALSE(dlg.IsRunning()) << c.what;
            EXPECT_EQ(router.Pending(IDD_MESSAGE_BOX), questions) << c.what;
            EXPECT_TRUE(dlg.IsControlEnabled(IDC_UPGRADE) != 0) << c.what;
        }
        // A path longer than the 255 characters a transfer holds is refused as a blank one.
        ASSERT_TRUE(ui::test::Type(dlg, IDC_FIRMWARE_LOCAL_FILE, files.File(std::string(300, 'p'))));
        ASSERT_TRUE(ui::test::Click(dlg, IDC_UPGRADE));
        EXPECT_EQ(dlg.GetHintText(), "Data is blank");
        EXPECT_FALSE(dlg.IsRunning());
        // Without a ticked NE nothing is checked at all.
        ASSERT_TRUE(ui::test::Type(dlg, IDC_FIRMWARE_LOCAL_FILE, files.File("image.enc")));
        // In this dialog the control with this id takes the tick off the only row, which leads to
        // the last hint.
        ASSERT_TRUE(ui::test::Click(dlg, IDC_EXPORT_HEADER));
        ASSERT_TRUE(ui::test::Click(dlg, IDC_UPGRADE));
        EXPECT_EQ(dlg.GetHintText(), "Please select one item");
    });
    // The comparison of waiting answers cannot notice a box that came up with no answer queued, so
    // the dialogs seen during the whole case are gone through as well.
    for (int seen : router.Seen())
        EXPECT_NE(seen, IDD_MESSAGE_BOX);
}

TEST_F(FirmwareServer, TheSampleNetworkUpgradesEveryNeOfAModelAtOnce)
{
    // As scripts/run.sh serves it: an FTP server on each sample NE's address
    // with the login new NEs get, and nothing added to the network.
    const std::vector<std::string> addresses = {"127.0.0.11", "127.0.0.12", "127.0.0.13"};
    // The user and password are read from the client's own settings, not taken from the test
    // constants, because the sample NEs are not given a login by this case.
    ASSERT_TRUE(ftpServers.Start(ftpDir.Path(), addresses, {kPartitionDir}, IniValue("NE", "FTPUSER"),
                                 IniValue("NE", "FTPPASSWORD")));
    SetIniForCase("UPGRADE", "FTPPORT", std::to_string(ftpServers.Port()));
    LogInServerWith("admin", "admin", "");
    const std::string image = files.File("network.enc");
    test::WriteFile(image, test::FirmwareImageBytes("KV6604", "v3.1", test::ImagePayload(3000)));
    Rows model2, model4;
    std::vector<bool> ticked;
    std::string summary;
    RunUpgradeDialog(kSampleNe, [&](CNeFirmwareUpgradeDlg& dlg) {
        // Entry 0 stands for the whole network, so the list holds the NEs of the model from both
        // sites and not just those of the sample NE's location.
        ASSERT_TRUE(ui::test::Choose(dlg, IDC_SELECTED_LOCATION, 0));
        StartRun(dlg, image);
        Answer(true, &summary); // the summary, read and closed
        // The ticks are read after Select All and the start of the run. A row that is false here
        // would have been left out of the upgrade.
        auto* list = dlg.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            ticked.push_back(list->GetCheck(row));
        ASSERT_TRUE(RunUntil([&] { return !dlg.IsRunning(); }, std::chrono::seconds(60)));
        // Has to be read before the other model is chosen, because that choice fills the list anew
        // and the results would be gone.
        model2 = ui::test::ListCells(dlg, IDC_LIST);
        ASSERT_TRUE(ui::test::Choose(dlg, IDC_INDICATOR_MODEL, 1));
        model4 = ui::test::ListCells(dlg, IDC_LIST);
    });
    ASSERT_EQ(model2.size(), 2u) << Describe(model2);
    EXPECT_EQ(model2[0][CNeFirmwareUpgradeDlg::kColName], "CO-A-DSLAM-1");
    EXPECT_EQ(model2[1][CNeFirmwareUpgradeDlg::kColName], "CO-B-DSLAM-1");
    EXPECT_EQ(ticked, (std::vector<bool>{true, true})) << "no sample NE is greyed out of the run";
    EXPECT_EQ(RowsWithStatus(model2, "finish"), 2) << Describe(model2);
    EXPECT_NE(summary.find("\tTotal  : 2\n\tSuccess: 2\n\tFailed : 0"), std::string::npos) << summary;
    ASSERT_EQ(model4.size(), 1u);
    EXPECT_EQ(model4[0][CNeFirmwareUpgradeDlg::kColName], "CO-A-DSLAM-2");
    const std::string expected = test::ReadFile(image);
    for (std::size_t i : {0u, 2u})
        EXPECT_TRUE(test::ReadFile(ftpServers.Root(i) + "/" + kPartitionDir + "/" + kRemoteFile) == expected)
            << addresses[i];
}

TEST_F(FirmwareServer, TheListMenuOffersShowOnlyForARow)
{
    LogInServerWith("admin", "admin", "");
    test::OfferedMenu withoutRow, withRow;
    RunUpgradeDialog(kSampleNe, [&](CNeFirmwareUpgradeDlg& dlg) {
        auto* list = dlg.Item<ui::ListView>(IDC_LIST);
        test::AnswerMenus(withoutRow);
        // Row -1 is a click on no row at all, so the menu is opened with nothing to act on.
        ui::test::ClickCell(*list, -1, 0, true);
        test::AnswerMenus(withRow);
        ui::test::ClickCell(*list, 0, 0, true);
    });
    // The answerer stays set until it is replaced and writes to OfferedMenu objects local to this
    // case, so it has to be cleared before they go out of scope.
    ui::SetPopupMenuAnswerer({});
    EXPECT_EQ(withoutRow.grayed, (std::vector<int>{ID_SHOW_NE}));
    EXPECT_TRUE(withRow.grayed.empty());
    // The list is compared in order, so moving or adding a menu entry means changing this line
    // too.
    EXPECT_EQ(withRow.enabled, (std::vector<int>{ID_BROWSE, ID_SHOW_NE, ID_EXPORT, ID_CLOSE}));
}

TEST_F(FirmwareServer, TheFramesCommandsOpenTheirServerDialogsForTheSelectedNe)
{
    // As the program registers them.
    RegisterNeCommands();
    RegisterFirmwareOpeners();
    LogInServerWith("admin", "admin", "");
    CMainFrame& frame = *app->GetMainFrame();
    // The backups take the NE and its entity alone; the others the selected
    // location too.
    const struct {
        int command;
        int dialog;
        // What GetLocationId has to return in the opened dialog: 2 is the location selected below,
        // 0 means the command passes none.
        int location;
    } cases[] = {
        {ID_BOOT_PARTITION, IDD_NE_BOOT_PARTITION, 2},
        {ID_NE_SHDSL_FIRMWARE_UPGRADE, IDD_NE_FIRMWARE_UPGRADE, 2},
        {ID_NE_FIRMWARE_UPGRADE, IDD_NE_FIRMWARE_UPGRADE, 2},
        {ID_NE_CONFIG_BACKUP, IDD_NE_CONFIG_BACKUP_FILES, 0},
    };
    for (const auto& c : cases) {
        // Neither value is a valid result, so a command that opens no dialog fails the checks
        // instead of passing on the values of the previous round.
        int neId = -1;
        int locationId = -1;
        router.On(c.dialog, [&](ui::Dialog& d) {
            // The cast is unchecked; it holds as long as the dialogs in the table derive from
            // CKDialog.
            auto& k = static_cast<CKDialog&>(d);
            neId = k.GetNeId();
            locationId = k.GetLocationId();
            d.EndDialog(ui::IDCANCEL);
        });
        // The person's selection, as the tree would make it.
        frame.SetSelectedLocation(2);
        // The selection is made anew for each command, so a case does not depend on what the
        // dialog before it left selected.
        frame.SetSelectedNe(kSampleNe, nullptr);
        ASSERT_TRUE(frame.SendCommand(c.command, ui::CMD_MENU));
        test::Pump(50);
        EXPECT_EQ(neId, static_cast<int>(kSampleNe)) << c.command;
        EXPECT_EQ(locationId, c.location) << c.command;
    }
}

TEST_F(FirmwareServer, TheListFollowsTheModelAndLocationChosen)
{
    // Starts with a space because it is appended straight to the end of an NE's line. NE 24 goes
    // without it, which keeps that NE out of the upgrade table.
    const std::string login = std::string(" ftpuser=") + test::kNeFtpUser + " ftppassword=" + test::kNeFtpPassword;
    LogInServerWith("admin", "admin", "ne id=21 location=2 name=CO-A-DSLAM-3 ip=127.0.0.14 port=161 model=4 community=public" + login +
                    "\nne id=22 location=3 name=CO-B-DSLAM-2 ip=127.0.0.15 port=161 model=2 community=public" + login +
                    "\nne id=23 location=0 name=Loose-NE ip=127.0.0.16 port=161 model=2 community=public" + login +
                    "\nne id=24 location=2 name=No-Login-NE ip=127.0.0.17 port=161 model=2 community=public\n");
    // Puts a space behind each name, so one string shows both the names and their order, and an
    // empty list gives an empty string.
    const auto names = [](const Rows& rows) {
        std::string text;
        for (const auto& r : rows)
            text += r[CNeFirmwareUpgradeDlg::kColName] + " ";
        return text;
    };
    std::vector<std::string> seen;
    // Takes five views of one open dialog: the NE's own model and location, the other model, the
    // whole network, the network without sub-locations, and a deleted location.
    RunUpgradeDialog(kSampleNe, [&](CNeFirmwareUpgradeDlg& dlg) {
        seen.push_back(names(ui::test::ListCells(dlg, IDC_LIST)));
        ASSERT_TRUE(ui::test::Choose(dlg, IDC_INDICATOR_MODEL, 1));
        seen.push_back(names(ui::test::ListCells(dlg, IDC_LIST)));
        // Goes back to the first model, since the whole-network view below expects model 2 NEs
        // only. Loose-NE, in location 0, first appears there.
        ASSERT_TRUE(ui::test::Choose(dlg, IDC_INDICATOR_MODEL, 0));
        ASSERT_TRUE(ui::test::Choose(dlg, IDC_SELECTED_LOCATION, 0));
        seen.push_back(names(ui::test::ListCells(dlg, IDC_LIST)));
        // Without sub-locations the whole network is the NEs outside any location.
        SetIniForCase("DIALOG", "INCLSUBNE", "0");
        // The same entry is chosen again on purpose: the choice is what refills the list, now with
        // the changed setting.
        ASSERT_TRUE(ui::test::Choose(dlg, IDC_SELECTED_LOCATION, 0));
        seen.push_back(names(ui::test::ListCells(dlg, IDC_LIST)));
        // Put back before the deletion, so that the empty list at the end comes from the deleted
        // location and not from the setting.
        SetIniForCase("DIALOG", "INCLSUBNE", "1");
        // A location deleted meanwhile lists nothing.
        ASSERT_EQ(app->DeleteLocation(3), 0);
        // The client's store no longer holds what the log-on read.
        LogOnAfreshNextCase();
        // The dialog still offers this entry after the deletion, so it can be chosen; the list
        // then has to come out empty.
        ASSERT_TRUE(ui::test::Choose(dlg, IDC_SELECTED_LOCATION, 3));
        seen.push_back(names(ui::test::ListCells(dlg, IDC_LIST)));
    });
    // Only NEs whose upgrade row the server has are listed (No-Login-NE has none).
    EXPECT_EQ(seen, (std::vector<std::string>{"CO-A-DSLAM-1 ", "CO-A-DSLAM-2 CO-A-DSLAM-3 ",
                                              "CO-A-DSLAM-1 CO-B-DSLAM-1 CO-B-DSLAM-2 Loose-NE ", "Loose-NE ", ""}));
}

// ---- the server's configuration backups ---------------------------------

// The cases share one log-on, the server's backups loaded again before each.
class NeBackupFiles : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    void SetUp() override
    {
        SuiteClientFixture::SetUp();
        LogInServerWith("admin", "admin", "");
    }
    // Adds a backup through the driver, past the dialog and its name check. That is how a case can
    // plant an AUTOBK name, which the dialog refuses as reserved. Returns 0 on success.
    int AddOnServer(const char* name)
    {
        NeBackupFileRecord r{};
        // The record starts zeroed and the last byte is never written, so the name stays
        // terminated even when it is cut.
        std::strncpy(r.fileName, name, sizeof r.fileName - 1);
        std::vector<NeBackupFileRecord> replies;
        return comm::Modify(*app->GetCommDriver(), kTableNeBackup, r, replies, {.neId = kSampleNe});
    }
    // Names in the order the server returns them; the cases compare that order too. Adding uses
    // kTableNeBackup, listing kTableNeBackups.
    std::vector<std::string> OnServer()
    {
        std::vector<NeBackupFileRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableNeBackups, NeBackupFileRecord{}, rows,
                              {.neId = kSampleNe}),
                  0);
        std::vector<std::string> names;
        for (const auto& r : rows)
            names.emplace_back(r.fileName);
        return names;
    }
    // Add with the name typed, then OK.
    void TypeBackupName(const std::string& name, std::string* hint = nullptr, bool cancel = false)
    {
        // The handler runs after this function has returned, so it captures copies; references to
        // the parameters would dangle. The string hint points to must live until the dialog has
        // been answered.
        router.On(IDD_NE_CONFIG_BACKUP, [=](ui::Dialog& d) {
            ASSERT_TRUE(ui::test::Type(d, IDC_BROWSE, name));
            ui::test::SaveWindowPng(d, test::PicturePath("ne-server-backup-name.png"));
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            if (hint != nullptr)
                *hint = static_cast<CKDialog&>(d).GetHintText();
            // A refused name leaves the dialog open with its hint, so it has to be cancelled for
            // the click on Add to return. An accepted name closes it through OK.
            if (cancel)
                d.EndDialog(ui::IDCANCEL);
        });
    }
};

// Needs neither client nor server, as the text is worked out from the two arguments alone. An
// empty setting still gives a leading slash, a setting that ends in a slash gets no second one,
// and a backslash inside is left as it is.
TEST(NeBackupDirectory, TheTextJoinsTheSettingAndTheAddressWithSingleSlashes)
{
    const struct {
        const char* setting;
        const char* expected;
    } cases[] = {
        {"", "/127.0.0.11/"},
        {"/backup", "/backup/127.0.0.11/"},
        {"/backup/", "/backup/127.0.0.11/"},
        {"D:\\nebk", "D:\\nebk/127.0.0.11/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CNeConfigurationBackupFileListDlg::BackupDirectoryText(c.setting, "127.0.0.11"), c.expected)
            << c.setting;
}

TEST_F(NeBackupFiles, NamesAreCheckedBeforeTheServerBacksUp)
{
    // Planted before the dialog opens, so the list starts with one automatic backup and the typed
    // names follow as rows 2 and 3.
    ASSERT_EQ(AddOnServer("AUTOBK-20261201"), 0);
    struct Step {
        const char* typed;
        const char* hint; // null: accepted
    };
    // The reserved prefix is matched by case: AUTOBK-mine is refused and autobk-mine accepted.
    // Blanks alone count as no data, while a blank between words is an invalid character.
    const Step steps[] = {
        {"   ", "Data is blank"},
        {"before change", "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'"},
        {"AUTOBK-mine", "Reserved data"},
        {"autobk-mine", nullptr},
        {"cfg-1.2@lab", nullptr},
        {"cfg-1.2@lab", nullptr},   // listed already: no second row
    };
    Rows listed;
    std::vector<std::string> hints;
    CNeConfigurationBackupFileListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kSampleNe));
    router.On(IDD_NE_CONFIG_BACKUP_FILES, [&](ui::Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_INFO_TEXT), "/127.0.0.11/");
        Rows first = ui::test::ListCells(d, IDC_LIST);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(dlg.GetItemImage(0, IDC_LIST), 10) << "an automatic backup";
        for (const Step& s : steps) {
            std::string hint;
            // Registered before Add is clicked, as the name dialog opens within that click. The
            // last argument cancels the dialog for the names expected to be refused.
            TypeBackupName(s.typed, &hint, s.hint != nullptr);
            // Only an accepted name leads on to a message box. An answer queued for a refused one
            // would be left over for a later step.
            if (s.hint == nullptr)
                Answer(true);
            ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
            hints.push_back(hint);
        }
        listed = ui::test::ListCells(d, IDC_LIST);
        EXPECT_EQ(dlg.GetItemImage(1, IDC_LIST), 9) << "a manual backup";
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("ne-config-backup-files.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // The hints of accepted names are not compared; what counts for those is the list and the
        // server's table.
        if (steps[i].hint != nullptr) {
            EXPECT_EQ(hints[i], steps[i].hint) << steps[i].typed;
        }
    }
    // Six steps add two rows: three names are refused and the last repeats the one before it. With
    // the planted backup that makes 3, and the server must not hold the repeated name twice
    // either.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1][1], "autobk-mine");
    EXPECT_EQ(listed[2][1], "cfg-1.2@lab");
    // The first column numbers the rows from 1, so the row at index 2 shows 3.
    EXPECT_EQ(listed[2][0], "3");
    const std::vector<std::string> server = OnServer();
    EXPECT_EQ(server, (std::vector<std::string>{"AUTOBK-20261201", "autobk-mine", "cfg-1.2@lab"}));
}

TEST_F(NeBackupFiles, DeleteAsksFirstAndRemovesTheRowTheServerDeleted)
{
    ASSERT_EQ(AddOnServer("monday"), 0);
    ASSERT_EQ(AddOnServer("tuesday"), 0);
    Rows afterNo, afterYes;
    std::string hint, question, restoreHint;
    CNeConfigurationBackupFileListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kSampleNe));
    router.On(IDD_NE_CONFIG_BACKUP_FILES, [&](ui::Dialog& d) {
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_DELETE) != 0) << "nothing selected yet";
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 0));
        EXPECT_TRUE(dlg.IsControlEnabled(IDC_DELETE) != 0);
        // Answering No must keep both the row and its selection: Delete is clicked again below
        // without choosing a row anew.
        Answer(false, &question);
        ASSERT_TRUE(ui::test::Click(d, IDC_DELETE));
        afterNo = ui::test::ListCells(d, IDC_LIST);
        Answer(true);
        ASSERT_TRUE(ui::test::Click(d, IDC_DELETE));
        hint = dlg.GetHintText();
        afterYes = ui::test::ListCells(d, IDC_LIST);
        // Row 0 was monday and is tuesday now, so the restore works on the backup that is left and
        // needs a new selection.
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 0));
        Answer(true);
        ASSERT_TRUE(ui::test::Click(d, IDC_RESTORE));
        restoreHint = dlg.GetHintText();
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(question, "Are you sure to delete the data?");
    EXPECT_EQ(afterNo.size(), 2u);
    ASSERT_EQ(afterYes.size(), 1u);
    EXPECT_EQ(afterYes[0][1], "tuesday");
    EXPECT_EQ(hint, "Complete deleting file");
    // Checks only that the text starts this way; rfind with position 0 finds nothing further in.
    // The whole hint is printed on failure.
    EXPECT_EQ(restoreHint.rfind("Restore data successfully.", 0), 0u) << restoreHint;
    EXPECT_EQ(OnServer(), (std::vector<std::string>{"tuesday"}));
}

TEST_F(NeBackupFiles, TheListMenuRestoresTheChosenRowAndGreysRowCommandsWithoutOne)
{
    ASSERT_EQ(AddOnServer("monday"), 0);
    test::OfferedMenu withoutRow, withRow;
    std::string restoreHint;
    CNeConfigurationBackupFileListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kSampleNe));
    router.On(IDD_NE_CONFIG_BACKUP_FILES, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        test::AnswerMenus(withoutRow);
        ui::test::ClickCell(*list, -1, 0, true);
        // Queued before the menu is opened, because the chosen command runs and asks its question
        // while the click on the cell is still being handled.
        Answer(true);
        // Unlike the first call this one names a command, so the menu is not just recorded:
        // restore is carried out for the clicked row.
        test::AnswerMenus(withRow, ID_RESTORE_BACKUP);
        ui::test::ClickCell(*list, 0, 0, true);
        restoreHint = dlg.GetHintText();
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    ui::SetPopupMenuAnswerer({});
    // Both commands need a row and are greyed without one; with a row nothing is greyed.
    EXPECT_EQ(withoutRow.grayed, (std::vector<int>{ID_DELETE, ID_RESTORE_BACKUP}));
    EXPECT_TRUE(withRow.grayed.empty());
    EXPECT_EQ(restoreHint.rfind("Restore data successfully.", 0), 0u) << restoreHint;
}

} // namespace
} // namespace ovram
