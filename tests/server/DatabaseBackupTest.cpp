// The server's database backups against the server simulator: the names a
// manual backup may take, the list the server keeps (sizes, automatic and
// manual pictures, the order of its columns), and delete and restore, each
// with the right it asks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/ServerAdmin.h"
#include "server/DatabaseBackupDlgs.h"
#include "server/Register.h"
#include "tests/server/ServerAdminFixture.h"
#include "tests/support/MenuAnswers.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The cases share a log-on where they ask for the same, the server's data
// loaded again for each.
class DatabaseBackups : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::ServerAdminFixture> {
protected:
    int AddOnServer(const char* name)
    {
        DbBackupFileRecord r{};
        std::strncpy(r.fileName, name, sizeof r.fileName - 1);
        std::vector<DbBackupFileRecord> replies;
        return comm::Modify(test::Pass(), *app->GetCommDriver(), kTableDbBackup, r, replies, {});
    }
    std::vector<std::string> OnServer()
    {
        std::vector<DbBackupFileRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableDbBackups, rows, {}), 0);
        std::vector<std::string> names;
        for (const auto& r : rows)
            names.emplace_back(r.fileName);
        return names;
    }
    // Add with the name typed, then OK; the hint kept, the dialog left with Cancel when refused.
    void TypeBackupName(const std::string& name, std::string* hint, bool cancel)
    {
        router.On(IDD_DB_BACKUP, [=](ui::Dialog& d) {
            ASSERT_TRUE(ui::test::Type(d, IDC_BACKUP_FILE_NAME, name));
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            *hint = static_cast<CKDialog&>(d).GetHintText();
            if (cancel)
                d.EndDialog(ui::IDCANCEL);
        });
    }
};

TEST_F(DatabaseBackups, NamesAreCheckedBeforeTheServerBacksUpAndTheListShowsWhatItMade)
{
    LogInAs("admin", "admin");
    ASSERT_EQ(AddOnServer("AUTOBK-20261201"), 0);
    struct Step {
        const char* typed;
        const char* hint; // null: accepted
    };
    const Step steps[] = {
        {"   ", "Data is blank"},
        {"a b", "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'"},
        {"AUTOBK-1", "Reserved data"},
        {"autobk-1", nullptr},
        {" db-1.2@lab_x ", nullptr},
        {"db-1.2@lab_x", nullptr}, // listed already: no second row
    };
    Rows first, listed;
    std::vector<std::string> hints;
    int autoImage = -1, manualImage = -1;
    CDatabaseBackupFileListDlg dlg;
    router.On(IDD_DB_BACKUP_FILES, [&](ui::Dialog& d) {
        first = ui::test::ListCells(d, IDC_LIST);
        for (const Step& s : steps) {
            std::string hint;
            TypeBackupName(s.typed, &hint, s.hint != nullptr);
            if (s.hint == nullptr)
                Answer(true);
            ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
            hints.push_back(hint);
        }
        listed = ui::test::ListCells(d, IDC_LIST);
        autoImage = dlg.GetItemImage(0, IDC_LIST);
        manualImage = dlg.GetItemImage(1, IDC_LIST);
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("db-backup-files.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (std::vector<std::string>{"1", "AUTOBK-20261201", "4096"}));
    for (std::size_t i = 0; i < std::size(steps); ++i)
        if (steps[i].hint != nullptr) {
            EXPECT_EQ(hints[i], steps[i].hint) << steps[i].typed;
        }
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1], (std::vector<std::string>{"2", "autobk-1", "4096"}));
    EXPECT_EQ(listed[2], (std::vector<std::string>{"3", "db-1.2@lab_x", "4096"}));
    EXPECT_EQ(autoImage, 10) << "an automatic backup";
    EXPECT_EQ(manualImage, 9) << "a lower-case prefix is a manual backup";
    EXPECT_EQ(OnServer(), (std::vector<std::string>{"AUTOBK-20261201", "autobk-1", "db-1.2@lab_x"}));
}

TEST_F(DatabaseBackups, AnEmptyListAsksForARowAndTheMenuGreysRowCommands)
{
    LogInAs("admin", "admin");
    std::string deleteHint, restoreHint;
    test::OfferedMenu withoutRow;
    CDatabaseBackupFileListDlg* opened = nullptr;
    router.On(IDD_DB_BACKUP_FILES, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CDatabaseBackupFileListDlg&>(d);
        opened = &dlg;
        EXPECT_TRUE(ui::test::ListCells(d, IDC_LIST).empty());
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_DELETE) != 0);
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_RESTORE) != 0);
        // The menu's commands run even with nothing selected: each asks for a row.
        ASSERT_TRUE(d.SendCommand(ID_DELETE, ui::CMD_MENU));
        deleteHint = dlg.GetHintText();
        ASSERT_TRUE(d.SendCommand(ID_RESTORE_BACKUP, ui::CMD_MENU));
        restoreHint = dlg.GetHintText();
        test::AnswerMenus(withoutRow);
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), -1, 0, true);
        d.EndDialog(ui::IDCANCEL);
    });
    // "DB Backup and Restore" of the main frame opens the list.
    RegisterServerCommands();
    ASSERT_TRUE(frame->SendCommand(ID_SERVER_DB_BACKUP, ui::CMD_MENU));
    test::Pump(50);
    EXPECT_NE(opened, nullptr);
    ui::SetPopupMenuAnswerer({});
    EXPECT_EQ(deleteHint, "Please select one item");
    EXPECT_EQ(restoreHint, "Please select one item");
    EXPECT_EQ(withoutRow.grayed, (std::vector<int>{ID_DELETE, ID_RESTORE_BACKUP}));
}

// Deleting asks 'd', restoring 'x' (which only 'a' grants): a role with 'd'
// deletes but cannot restore; the administrator restores.
TEST_F(DatabaseBackups, DeleteAsksForDeleteAndRestoreForExecute)
{
    const struct {
        const char* user;
        const char* password;
        std::string managerRights;
        bool deletes, restores;
    } cases[] = {
        {"manager", "manager1", std::string(63, 'd'), true, false},
        {"manager", "manager1", std::string(63, 'm'), false, false},
        {"admin", "admin", {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.managerRights.substr(0, 1));
        LogInAs(c.user, c.password, c.managerRights);
        ASSERT_EQ(AddOnServer("monday"), 0);
        ASSERT_EQ(AddOnServer("tuesday"), 0);
        router.AcceptMessages();
        router.messages.clear();
        std::string question, restoreHint;
        Rows afterNo, afterDelete;
        CDatabaseBackupFileListDlg dlg;
        router.On(IDD_DB_BACKUP_FILES, [&](ui::Dialog& d) {
            ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 0));
            EXPECT_TRUE(dlg.IsControlEnabled(IDC_RESTORE) != 0);
            if (c.restores) {
                Answer(true, &question);
            }
            ASSERT_TRUE(ui::test::Click(d, IDC_RESTORE));
            restoreHint = dlg.GetHintText();
            if (c.deletes) {
                Answer(false);
                ASSERT_TRUE(ui::test::Click(d, IDC_DELETE));
                afterNo = ui::test::ListCells(d, IDC_LIST);
                Answer(true);
            }
            ASSERT_TRUE(ui::test::Click(d, IDC_DELETE));
            afterDelete = ui::test::ListCells(d, IDC_LIST);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        if (c.restores) {
            EXPECT_EQ(question, "Are you sure to restore data?");
            EXPECT_EQ(restoreHint, "Restoration is finished. Please re-login or some data may be inconsistent.");
        } else {
            EXPECT_NE(restoreHint.rfind("Restoration", 0), 0u) << restoreHint;
        }
        if (c.deletes) {
            EXPECT_EQ(afterNo.size(), 2u) << "No keeps the row";
            ASSERT_EQ(afterDelete.size(), 1u);
            EXPECT_EQ(afterDelete[0][1], "tuesday");
            EXPECT_EQ(OnServer(), (std::vector<std::string>{"tuesday"}));
        } else {
            EXPECT_EQ(afterDelete.size(), 2u);
            EXPECT_EQ(OnServer(), (std::vector<std::string>{"monday", "tuesday"}));
        }
    }
    // A restoration asks the person to log on again.
    LogOnAfreshNextCase();
}

// The direct-control location popup still offers "DB Backup and Restore":
// the list opens, its read of the server's table fails and says so, and
// nothing is listed.
TEST_F(DatabaseBackups, InDirectControlTheListSaysItsReadFailed)
{
    LogInDirect();
    RegisterServerCommands();
    router.AcceptMessages();
    std::size_t rows = 99;
    router.On(IDD_DB_BACKUP_FILES, [&](ui::Dialog& d) {
        rows = ui::test::ListCells(d, IDC_LIST).size();
        d.EndDialog(ui::IDCANCEL);
    });
    ASSERT_TRUE(frame->SendCommand(ID_SERVER_DB_BACKUP, ui::CMD_MENU));
    test::Pump(50);
    EXPECT_EQ(router.Pending(IDD_DB_BACKUP_FILES), 0u) << "the list did not open";
    EXPECT_EQ(rows, 0u);
    EXPECT_FALSE(router.messages.empty()) << "the failed read is reported";
}

} // namespace
} // namespace ovram
