// A dialog on the bases reads its table with one call: a typed query on the
// current driver for its NE, under the communication wait dialog, straight
// into a list of records. The driver is the server driver logged on to the
// in-process server simulator.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"
#include "kit/CommWaitDlg.h"
#include "kit/KDialog.h"
#include "kit/ListRecords.h"
#include "res/ids/Dialogs.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/comm/SilentDriver.h"
#include "tests/comm/SimHarness.h"

namespace ovram {
namespace {

constexpr int kIddUsers = 9850;
constexpr int kUserColumns = 9851;

constexpr const char* kTemplates = R"(
DIALOG 9850 240 140 "Users"
  LIST 1150 "" 7 7 226 104 SINGLESEL
  BUTTON 1 "OK" 183 118 50 14 DEFAULT
END
STRING 9851 "#<Name|^Role|<Full Name"
)";

class CUsersDlg : public CKDialog {
public:
    CUsersDlg() : CKDialog(kIddUsers) {}
    std::vector<UserDataRecord> users;
    int queryResult = -1;

protected:
    bool OnInitDialog() override
    {
        if (!CKDialog::OnInitDialog())
            return false;
        BindListColumns(IDC_LIST, kUserColumns,
                        RecordColumns(users, {Column(&UserDataRecord::name), Column(&UserDataRecord::role),
                                              Column(&UserDataRecord::fullName)}));
        queryResult = Query(kTableUsers, users);
        FillBoundList();
        return true;
    }
};

class KDialogQuery : public test::SimHarness {
protected:
    void SetUp() override
    {
        test::SimHarness::SetUp();
        test::ParseTemplates(kTemplates);
        host.driver = &drv;
    }
    test::BaseHostFixture host;
    test::ModalRouter router;
};

TEST_F(KDialogQuery, OneCallFillsTheListUnderTheWaitDialog)
{
    ASSERT_EQ(0, LogOn());
    CUsersDlg dlg;
    std::vector<std::vector<std::string>> cells;
    router.OnOpen(kIddUsers, [&](ui::Dialog& d) {
        cells = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(dlg.queryResult, 0);
    // The wait dialog comes first: the query runs while the dialog is made.
    EXPECT_EQ(router.Seen(), (std::vector<int>{IDD_COMM_WAIT, kIddUsers}));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0][0], "admin");
    EXPECT_EQ(cells[0][1], "A");
    EXPECT_EQ(cells[2][0], "viewer");
}

TEST_F(KDialogQuery, WithoutADriverTheQueryFailsAsNotInitialised)
{
    host.driver = nullptr;
    CUsersDlg dlg;
    router.OnOpen(kIddUsers, [&](ui::Dialog& d) { d.EndDialog(ui::IDOK); });
    dlg.DoModal();
    EXPECT_EQ(dlg.queryResult, kNetDrvNotInitialized);
    EXPECT_TRUE(dlg.users.empty());
}

// A silent query (an auto-refresh tick, a poll) to a peer that never
// answers gives up after the time-out it names, well before the driver's
// own, and shows neither the wait dialog nor a failure box.
TEST(KDialogSilentQuery, ASilentPeerFailsTheQueryWithinItsOwnTimeOut)
{
    test::BaseHostFixture host;
    test::ModalRouter router;
    test::ParseTemplates(kTemplates);
    test::SilentDriver driver;
    CNetDrvUi ui;
    driver.SetUi(&ui);
    constexpr std::int32_t kDriverTimeoutMs = 60000;
    constexpr std::int32_t kOwnTimeoutMs = 300;
    ASSERT_EQ(driver.EmsInit(kDriverTimeoutMs, 0), 0);
    const std::uint8_t address[4] = {127, 0, 0, 1};
    ASSERT_EQ(driver.EmsConnect(address, 19460, "", ""), 0);
    host.driver = &driver;

    CKDialog dlg(kIddUsers);
    std::vector<UserDataRecord> users(1);
    comm::ReplyHeader header;
    const auto start = std::chrono::steady_clock::now();
    const int result =
        dlg.QuerySilently(kTableUsers, UserDataRecord{}, users, {.timeoutMs = kOwnTimeoutMs, .header = &header});
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result, kNetDrvTimeout);
    EXPECT_TRUE(users.empty());
    EXPECT_GE(took, std::chrono::milliseconds(kOwnTimeoutMs)) << "the query waited for its peer";
    EXPECT_LT(took, std::chrono::milliseconds(kDriverTimeoutMs / 2)) << "the query's own time-out ended the wait";
    EXPECT_TRUE(router.Seen().empty()) << "no wait dialog and no failure box";
    host.driver = nullptr;
    EXPECT_EQ(driver.EmsShutdown(), 0);
}

} // namespace
} // namespace ovram
