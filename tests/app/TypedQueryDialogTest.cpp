// A dialog fills its list the way every dialog is to: one typed query of a
// named table on the current driver, under the caller's wait dialog. The
// driver is the server driver, logged on to the in-process server simulator;
// the template is TypedQueryDialog.rsc.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"
#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/TestDriver.h"
#include "tests/app/AppFixture.h"
#include "tests/app/TypedQueryDialogIds.h"
#include "tests/comm/SimHarness.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

using namespace ui;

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
    UserListDlg(comm::CNetDrv& driver, comm::IRequestWait& wait) : Dialog(IDD_USER_LIST), driver_(driver), wait_(wait)
    {
    }

    int queryResult = -1;

protected:
    bool OnInitDialog() override
    {
        Dialog::OnInitDialog();
        auto* list = Item<ListView>(IDC_USER_LIST);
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
    std::string error;
    ASSERT_TRUE(Resources().Parse(ovram::test::ReadFile(ovram::test::SourcePath("tests/app/TypedQueryDialog.rsc")), &error))
        << error;
    EventPumpWait wait;
    UserListDlg dlg(drv, wait);
    std::vector<std::vector<std::string>> cells;
    ovram::test::ModalRouter router;
    router.OnOpen(IDD_USER_LIST, [&](Dialog& d) {
        cells = ui::test::ListCells(d, IDC_USER_LIST);
        ASSERT_TRUE(ui::test::Click(d, IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.queryResult, 0);
    EXPECT_EQ(wait.shown, 1);
    EXPECT_EQ(cells, (std::vector<std::vector<std::string>>{{"admin", "A"}, {"manager", "B"}, {"viewer", "C"}}));
}

} // namespace
} // namespace ovram
