// The NE's settings and files against the simulated NE in direct control:
// what the dialogs read comes through the SNMP driver from the agent's data
// (its files, its MAC aging, its secured hosts), and what they write is on
// the NE when it is read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "ne/CascadedManagementDlgs.h"
#include "ne/NeFileSystemListDlg.h"
#include "ne/NeSecuredHostDlgs.h"
#include "ne/NeSwitchSettingDlgs.h"
#include "ne/NeUserAccountDlgs.h"
#include "platform/TestDriver.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeAccounts.h"
#include "res/ids/NeCascade.h"
#include "res/ids/NeSettings.h"
#include "tests/app/ClientFixture.h"
#include "tests/ne/NeClient.h"

namespace ovram {
namespace {

// The cases share one log-on; the NE is started again from its data before
// each, as three of them write to it (the MAC aging, a file, an account).
class NeSettingsDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::NeClient> {
protected:
    // Reads a table straight through the client's driver, past the dialogs, so a check on the rows
    // tests what the NE holds and not what a dialog kept. The query's result is checked with
    // EXPECT because ASSERT cannot be used in a function that returns a value. A failed query
    // therefore still returns rows, perhaps none, and callers check the size before they index.
    template <class Record>
    std::vector<Record> OnNe(TableCode table)
    {
        std::vector<Record> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), table, std::uint8_t{0}, rows, {.neId = kDirectNe}), 0);
        return rows;
    }
    // The cast is to a reference, so a dialog that is no CKDialog throws std::bad_cast here
    // instead of giving an empty hint. The text is streamed into failed checks to show why a
    // dialog refused to close.
    static std::string Hint(ui::Dialog& d) { return dynamic_cast<CKDialog&>(d).GetHintText(); }
};

TEST_F(NeSettingsDirect, MacAgingTimeIsWrittenToTheNe)
{
    LogInDirect();
    router.AcceptMessages();
    std::string shown;
    // The handler has to be registered before Give opens the dialog. It fills locals by reference,
    // and these are checked once Give has returned.
    router.On(IDD_MAC_AGING, [&](ui::Dialog& d) {
        shown = d.GetDlgItemText(IDC_SETTING_SECONDS);
        ui::test::SaveWindowPng(d, test::PicturePath("mac-aging.png"));
        EXPECT_TRUE(ui::test::Type(d, IDC_SETTING_SECONDS, "600"));
        ui::test::Click(d, ui::IDOK);
        EXPECT_TRUE(d.IsEnded()) << Hint(d);
        // A refused value leaves the dialog open. Cancelling it lets the modal call return, so the
        // case fails on the check above and does not hang.
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_NE_MAC_AGING, kDirectNe);
    EXPECT_EQ(shown, "300");
    // Only the time was typed, so the record read back must hold the new 600 and still be switched
    // on. This shows that the write carried the state along unchanged.
    const auto rows = OnNe<MacAgingRecord>(kTableMacAging);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].enabled, kSwitchOn);
    EXPECT_EQ(rows[0].agingTime, 600u);
}

TEST_F(NeSettingsDirect, TheNesFilesAreListedAndAnOrdinaryOneDeleted)
{
    LogInDirect();
    router.AcceptMessages();
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> afterDelete;
    router.On(IDD_NE_FILE_SYSTEM_LIST, [&](ui::Dialog& d) {
        cells = ui::test::ListCells(d, IDC_LIST);
        ui::test::SaveWindowPng(d, test::PicturePath("ne-file-system-list-direct.png"));
        // The row is looked up by name in the cells read at opening, so the deletion does not
        // depend on where the NE lists the file. With the list checked below, image.bin is the
        // second row, index 1.
        for (int row = 0; row < static_cast<int>(cells.size()); ++row)
            if (cells[row][CNeFileSystemListDlg::kColName] == "image.bin")
                ui::test::ClickRow(d, IDC_LIST, row);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        // The list is read again while the dialog is still open: the deleted row must be gone as
        // soon as the click returns, without reopening the list.
        for (const auto& row : ui::test::ListCells(d, IDC_LIST))
            afterDelete.push_back(row[CNeFileSystemListDlg::kColName]);
        d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_FILE_SYSTEM_LIST, kDirectNe);
    std::vector<std::string> devicesAndNames;
    for (const auto& row : cells)
        devicesAndNames.push_back(row[CNeFileSystemListDlg::kColDevice] + "/" +
                                  row[CNeFileSystemListDlg::kColName]);
    EXPECT_EQ(devicesAndNames, (std::vector<std::string>{"opCodeA/config.cfg", "opCodeB/image.bin", "cfg/default.cfg",
                                                          "cfg/default.md5", "cfg/mac.cfg"}));
    // Exactly one question is expected, which AcceptMessages has answered with yes. A second
    // question or a missing one fails here even if the file is gone.
    EXPECT_EQ(router.messages, (std::vector<std::string>{"Are you sure to delete the data?"}));
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"config.cfg", "default.cfg", "default.md5", "mac.cfg"}));
}

TEST_F(NeSettingsDirect, SecuredHostsShowTheNesRangeAndState)
{
    LogInDirect();
    std::vector<std::vector<std::string>> cells;
    std::string state;
    router.On(IDD_NE_SECURED_HOST_LIST, [&](ui::Dialog& d) {
        cells = ui::test::ListCells(d, IDC_LIST);
        state = d.GetDlgItemText(IDC_SECURED_HOST_STATE);
        d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_SECURED_HOSTS, kDirectNe);
    EXPECT_EQ(state, "disable");
    // ASSERT stops the case here if the list is empty or longer, before cells[0] is read.
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0][CNeSecuredHostListDlg::kColIndex], "1");
    EXPECT_EQ(cells[0][CNeSecuredHostListDlg::kColFrom], "10.0.0.100");
    EXPECT_EQ(cells[0][CNeSecuredHostListDlg::kColTo], "10.0.0.200");
}

// The NE's passwords come with its replies; no cell of either list shows one.
bool ShowsAny(const std::vector<std::vector<std::string>>& cells, std::initializer_list<const char*> secrets)
{
    // The search is for a substring, so a password inside a longer text in a cell counts as shown
    // too. An empty list gives false, which is why the callers also check the number of rows.
    for (const auto& row : cells)
        for (const std::string& cell : row)
            for (const char* secret : secrets)
                if (cell.find(secret) != std::string::npos)
                    return true;
    return false;
}

TEST_F(NeSettingsDirect, AccountsAreListedWithoutTheirPasswordsAndAnAddedOneIsOnTheNe)
{
    LogInDirect();
    std::vector<std::vector<std::string>> before, after;
    router.On(IDD_NE_USER_ACCOUNT_LIST, [&](ui::Dialog& d) {
        before = ui::test::ListCells(d, IDC_LIST);
        // The setting dialog opens from within the list's handler, so its own handler is set
        // there, before Add is clicked. It captures nothing and can still call Hint, because Hint
        // is static.
        router.On(IDD_NE_USER_ACCOUNT_SETTING, [](ui::Dialog& s) {
            EXPECT_TRUE(ui::test::Type(s, IDC_ACCOUNT_NAME, "ops2"));
            EXPECT_TRUE(ui::test::Type(s, IDC_ACCOUNT_PASSWORD, "pw-42"));
            EXPECT_TRUE(ui::test::Type(s, IDC_ACCOUNT_VERIFICATION, "pw-42"));
            EXPECT_TRUE(ui::test::Click(s, IDC_ACCOUNT_GUEST));
            ui::test::Click(s, ui::IDOK);
            EXPECT_TRUE(s.IsEnded()) << Hint(s);
            if (!s.IsEnded())
                s.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
        after = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_NE_USER_ACCOUNT, kDirectNe);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0], (std::vector<std::string>{"1", "admin", "Administrator", "2"}));
    EXPECT_FALSE(ShowsAny(before, {"adm1n"}));
    ASSERT_EQ(after.size(), 4u);
    // The new account takes the next number, 4, after the three already there. The row shows its
    // name and level but neither the password typed nor its verification.
    EXPECT_EQ(after[3], (std::vector<std::string>{"4", "ops2", "Guest", "1"}));
    // Stays false both when the NE has no account of that name and when the account has another
    // level, so the one check below covers both.
    bool onNe = false;
    for (const NeUserAccountRecord& r : OnNe<NeUserAccountRecord>(kTableNeAccounts))
        if (std::string(r.userName) == "ops2")
            onNe = r.level == kAccountGuest;
    EXPECT_TRUE(onNe);
}

TEST_F(NeSettingsDirect, RemoteNesAreListedWithoutTheirPasswords)
{
    LogInDirect();
    std::vector<std::vector<std::string>> cells;
    router.On(IDD_REMOTE_NE_LIST, [&](ui::Dialog& d) {
        cells = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_CASCADED_REMOTE_NE, kDirectNe);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], (std::vector<std::string>{"1", "1", " 10.  0.  1.  1", "Enable", "Connected", "remote one"}));
    EXPECT_FALSE(ShowsAny(cells, {"private"}));
}

} // namespace
} // namespace ovram
