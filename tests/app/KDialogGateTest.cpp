// What the dialog base asks before a request goes out, on a driver that
// keeps every request it is given: a read asks for the context its contract
// needs as a write does; a write under a contract that reads the table it
// writes waits for that read, whatever it says of its values; a contract
// that writes and does not say where its values come from never opens,
// however it was built; and a write sent to an NE of the dialog's choosing
// asks for that NE too.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"
#include "kit/KDialog.h"
#include "kit/MessageBoxDlg.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/comm/CaptureDriver.h"

namespace ovram {
namespace {

using test::kTestFunction;

constexpr int kIdd = 9780;
constexpr const char* kTemplates = R"(
DIALOG 9780 160 60 "Gate"
  EDIT 9781 "" 7 7 80 12
  BUTTON 1 "OK" 103 40 50 14 DEFAULT
  BUTTON 2 "Cancel" 103 22 50 14
END
)";

// NE 7 lies in location 2 of the fixture's store.
constexpr std::uint32_t kNe = 7;
constexpr std::uint32_t kLocation = 2;

class CGateDlg : public CKDialog {
public:
    explicit CGateDlg(const DialogContract& contract) : CKDialog(kIdd) { SetContract(contract); }
};

class KDialogGate : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ParseTemplates(kTemplates);
        host.driver = &driver;
    }
    // Opens a dialog of the contract on NE 7 in location 2 and runs act
    // once it is shown; what the dialog's open said in a box goes to `told`.
    void Run(const DialogContract& contract, const std::function<void(CGateDlg&)>& act, std::string* told = nullptr)
    {
        CGateDlg dlg(contract);
        dlg.SetNeEntity(static_cast<int>(kNe));
        dlg.SetLocationId(static_cast<int>(kLocation));
        if (told != nullptr)
            router.On(IDD_MESSAGE_BOX, [told](ui::Dialog& box) {
                *told = dynamic_cast<CMessageBoxDlg&>(box).GetMessageText();
                box.EndDialog(ui::IDOK);
            });
        router.On(kIdd, [&](ui::Dialog& d) {
            act(dlg);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    void PutNeBack()
    {
        if (host.data.FindNe(kNe) == nullptr)
            host.data.AddSmallNe(kNe, "NE-7", 7, static_cast<std::uint8_t>(kLocation));
    }

    test::BaseHostFixture host;
    test::CaptureDriver driver;
    test::ModalRouter router;
};

TEST_F(KDialogGate, EveryReadThroughTheBaseAsksForTheContextItsContractNeeds)
{
    const DialogContract needsNe{.open = ByMode(kTestFunction), .needs = Needs::Ne, .reads = kTableUsers};
    const DialogContract needsLocation{.open = ByMode(kTestFunction), .needs = Needs::Location,
                                       .reads = kTableUsers};
    const DialogContract needsNothing{.open = ByMode(kTestFunction), .reads = kTableUsers};
    const UserDataRecord key{};
    using Read = std::function<int(CGateDlg&)>;
    const struct {
        const char* what;
        Read read;
    } reads[] = {
        {"Query", [&](CGateDlg& d) { std::vector<UserDataRecord> rows; return d.Query(kTableUsers, key, rows); }},
        {"Query of the table's record", [&](CGateDlg& d) {
             std::vector<UserDataRecord> rows;
             return d.Query<kTableUsers>(rows);
         }},
        {"Read", [&](CGateDlg& d) { std::vector<UserDataRecord> rows; return d.Read(rows); }},
        {"ReadRecord", [&](CGateDlg& d) { UserDataRecord r{}; return d.ReadRecord(key, r); }},
        {"ReadTable", [&](CGateDlg& d) { std::vector<UserDataRecord> rows; return d.ReadTable(key, rows, kNe); }},
        {"QuerySilently", [&](CGateDlg& d) {
             std::vector<UserDataRecord> rows;
             return d.QuerySilently(kTableUsers, key, rows);
         }},
        // Sent to the server: what it asks of its own NE is another case's.
        {"RunRequest", [&](CGateDlg& d) {
             return d.RunRequest(0, 0, [&](comm::CNetDrv& drv, const comm::RequestOptions& o) {
                 std::vector<UserDataRecord> rows;
                 return comm::Query(drv, kTableUsers, key, rows, o);
             });
         }},
    };
    // What went between the open and the read, and what the read then does.
    const struct {
        const char* what;
        const DialogContract& contract;
        std::function<void()> meanwhile;
        bool sent;
        std::string hint;
    } contexts[] = {
        {"the NE there", needsNe, [] {}, true, ""},
        {"the NE deleted", needsNe, [&] { ASSERT_EQ(host.data.DeleteNe(kNe), 0); }, false, "Unknown NE"},
        {"the location deleted", needsLocation, [&] { ASSERT_EQ(host.data.DeleteLocation(kLocation), 0); }, false,
         "Unknown location"},
        // What the contract does not need is not asked for.
        {"the NE deleted, a contract that needs none", needsNothing,
         [&] { ASSERT_EQ(host.data.DeleteNe(kNe), 0); }, true, ""},
    };
    for (const auto& r : reads) {
        for (const auto& c : contexts) {
            SCOPED_TRACE(std::string(r.what) + ", " + c.what);
            driver.Clear();
            int result = 0;
            std::string hint;
            Run(c.contract, [&](CGateDlg& d) {
                c.meanwhile();
                result = r.read(d);
                hint = d.GetHintText();
            });
            EXPECT_EQ(driver.Requests().size(), c.sent ? 1u : 0u);
            EXPECT_EQ(result == CKDialog::kReadRefused, !c.sent);
            EXPECT_EQ(hint, c.hint);
            PutNeBack();
            if (host.data.FindLocation(kLocation) == nullptr)
                host.AddLocation(kLocation, 1, "Harbour");
        }
    }
}

// Whatever a contract says of its values, one that reads the table it
// writes writes only after that read succeeded; one that writes another
// table with the person's values does not wait for any read.
TEST_F(KDialogGate, AWriteToTheTableItsContractReadsWaitsForThatRead)
{
    const struct {
        const char* what;
        TableCode writes;
        WritesFrom from;
        bool readFails;
        bool sent;
    } cases[] = {
        {"typed, the table read, its read failed", kTableUsers, WritesFrom::Typed, true, false},
        {"typed, the table read, read", kTableUsers, WritesFrom::Typed, false, true},
        {"from the read, its read failed", kTableUsers, WritesFrom::Read, true, false},
        {"typed, another table, its read failed", kTableAddUser, WritesFrom::Typed, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver.Clear();
        if (c.readFails)
            driver.Fail(kTableUsers, kEmsQuery, kNetDrvTimeout);
        else
            driver.Answer(kTableUsers, kEmsQuery, std::vector<UserDataRecord>{UserDataRecord{}});
        int written = 0;
        std::string hint;
        Run({.open = ByMode(kTestFunction), .needs = Needs::Ne, .reads = kTableUsers, .writes = c.writes,
             .writesFrom = c.from},
            [&](CGateDlg& d) {
                std::vector<UserDataRecord> rows;
                (void)d.Read(rows);
                std::vector<UserDataRecord> echo;
                written = d.Write(comm::RecordAction::Modify, c.writes, UserDataRecord{}, echo, 0);
                hint = d.GetHintText();
            });
        EXPECT_EQ(driver.Requests(c.writes, kEmsModify).size(), c.sent ? 1u : 0u);
        EXPECT_EQ(written == CKDialog::kWriteRefused, !c.sent);
        if (!c.sent) {
            EXPECT_EQ(hint, ui::LoadString(IDS_ERR_NOT_READ));
        }
    }
}

// The contract of a dialog is checked as it is, wherever it was built: one
// held in a variable or made by a helper that writes without saying where
// its values come from never opens.
DialogContract WritesUsers() { return {.open = ByMode(kTestFunction), .writes = kTableUsers}; }

TEST_F(KDialogGate, AContractThatWritesWithoutSayingFromWhereNeverOpensHoweverItWasBuilt)
{
    DialogContract held{.open = ByMode(kTestFunction)};
    held.writes = kTableUsers;
    DialogContract said = held;
    said.writesFrom = WritesFrom::Typed;
    const struct {
        const char* what;
        DialogContract contract;
        bool opens;
    } cases[] = {
        {"held in a variable", held, false},
        {"made by a helper", WritesUsers(), false},
        {"held in a variable, saying it", said, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool opened = false;
        std::string told;
        Run(c.contract, [&](CGateDlg&) { opened = true; }, c.opens ? nullptr : &told);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(told, c.opens ? "" : "Internal error");
    }
}

// A write of a table under a contract that names none sends nothing: the
// table the call names is not one anything asked where its values come from.
TEST_F(KDialogGate, AWriteOfATableUnderAContractThatNamesNoneSendsNothing)
{
    driver.Clear();
    int written = 0;
    std::string told;
    Run({.open = ByMode(kTestFunction), .needs = Needs::Ne, .reads = kTableUsers}, [&](CGateDlg& d) {
        std::vector<UserDataRecord> echo;
        written = d.Write(comm::RecordAction::Modify, kTableUsers, UserDataRecord{}, echo, 0);
        told = d.GetHintText();
    });
    EXPECT_EQ(written, CKDialog::kWriteRefused);
    EXPECT_TRUE(driver.Requests(kTableUsers, kEmsModify).empty());
    EXPECT_EQ(told, "Internal error");
}

// A request of the dialog's own making goes to the NE it names, which may
// not be the dialog's (an NE chosen in a box): that NE is asked for right
// before it goes, for a change as for a command.
TEST_F(KDialogGate, ARequestOfTheDialogsOwnAsksForTheNeItIsSentTo)
{
    const auto change = [](CGateDlg& d, std::uint32_t target) {
        return d.WriteRequest(kNoLetterAsked, 0, target,
                              [](const comm::WritePass& pass, comm::CNetDrv& drv, const comm::RequestOptions& o) {
                                  std::vector<UserDataRecord> echo;
                                  return comm::Modify(pass, drv, kTableUsers, UserDataRecord{}, echo, o);
                              });
    };
    const auto command = [](CGateDlg& d, std::uint32_t target) {
        return d.RunRequest(0, target, [](comm::CNetDrv& drv, const comm::RequestOptions& o) {
            std::vector<std::uint8_t> none;
            return comm::Command(drv, kTableIcmpCheck, std::uint8_t{0}, none, o);
        });
    };
    const struct {
        const char* what;
        std::function<int(CGateDlg&, std::uint32_t)> request;
        TableCode table;
        std::uint32_t target;
        bool sent;
    } cases[] = {
        {"a change to an NE in the store", change, kTableUsers, kNe, true},
        {"a change to an NE not in the store", change, kTableUsers, 8, false},
        {"a change to the server", change, kTableUsers, 0, true},
        {"a command to an NE in the store", command, kTableIcmpCheck, kNe, true},
        {"a command to an NE not in the store", command, kTableIcmpCheck, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver.Clear();
        int result = 0;
        std::string hint;
        Run({.open = ByMode(kTestFunction), .writes = kTableUsers, .writesFrom = WritesFrom::Typed},
            [&](CGateDlg& d) {
                result = c.request(d, c.target);
                hint = d.GetHintText();
            });
        EXPECT_EQ(driver.Requests(c.table, kEmsModify).size(), c.sent ? 1u : 0u);
        EXPECT_EQ(result == CKDialog::kWriteRefused, !c.sent);
        EXPECT_EQ(hint, c.sent ? "" : "Unknown NE");
    }
}

} // namespace
} // namespace ovram
