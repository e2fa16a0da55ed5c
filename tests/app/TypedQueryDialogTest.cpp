// A dialog fills its list the way every dialog is to: one typed query of a
// named table on the current driver, under the caller's wait dialog. The
// driver is the server driver, logged on to the in-process server simulator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/records/LogonRecords.h"
#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/TestDriver.h"
#include "res/Resources.h"
#include "tests/comm/SimHarness.h"

namespace ovram {
namespace {

using namespace ui;

constexpr int kUserListDialog = 9700;
constexpr int kUserList = 9701;

constexpr const char* kTemplate = R"(
DIALOG 9700 240 140 "Users"
  LIST 9701 "" 7 7 226 104 SINGLESEL
  BUTTON 1 "OK" 183 118 50 14 DEFAULT
END
)";

// Stands in for the communication wait dialog: keeps the window system
// running on the calling thread while the request runs elsewhere.
class EventPumpWait : public comm::IRequestWait {
public:
    void Wait(comm::INetDrvTransaction& transaction) override
    {
        ++shown;
        while (!transaction.IsDone())
            ProcessEvents(5);
    }
    int shown = 0;
};

class UserListDlg : public Dialog {
public:
    UserListDlg(comm::CNetDrv& driver, comm::IRequestWait& wait) : Dialog(kUserListDialog), driver_(driver), wait_(wait)
    {
    }

    int queryResult = -1;

protected:
    bool OnInitDialog() override
    {
        Dialog::OnInitDialog();
        auto* list = Item<ListView>(kUserList);
        list->InsertColumn(0, "Name", ListView::kLeft, 120);
        list->InsertColumn(1, "Role", ListView::kLeft, 60);
        std::vector<UserDataRecord> users;
        queryResult = comm::Query(driver_, kTableUsers, users, {.wait = &wait_});
        for (const UserDataRecord& u : users) {
            const int row = list->InsertItem(list->GetItemCount(), u.name);
            list->SetItemText(row, 1, u.role);
        }
        return true;
    }

private:
    comm::CNetDrv& driver_;
    comm::IRequestWait& wait_;
};

class TypedQueryDialog : public ovram::test::SimHarness {};

TEST_F(TypedQueryDialog, FillsItsListFromOneTypedQueryUnderItsWaitDialog)
{
    ASSERT_EQ(0, LogOn());
    ASSERT_TRUE(res::InstallResources());
    ASSERT_TRUE(Resources().Parse(kTemplate));
    EventPumpWait wait;
    UserListDlg dlg(drv, wait);
    std::vector<std::vector<std::string>> cells;
    ui::test::OnNextModal([&](Dialog& d) {
        cells = ui::test::ListCells(d, kUserList);
        ASSERT_TRUE(ui::test::Click(d, IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.queryResult, 0);
    EXPECT_EQ(wait.shown, 1);
    EXPECT_EQ(cells, (std::vector<std::vector<std::string>>{{"admin", "A"}, {"manager", "B"}, {"viewer", "C"}}));
}

} // namespace
} // namespace ovram
