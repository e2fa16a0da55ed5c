// The sample dialogs: what a dialog written on the window bases looks like,
// and the pattern the dialogs of the program copy (docs/DEVELOPERS.md,
// "Writing a dialog"). Each declares its contract (the right asked at open,
// the context it needs, what it reads and writes) and its fields once; the
// base does the rest.
//
// "User Details", a setting form against the server simulator: the record
// is read when the form shows, OK waits for that read, the fields are
// checked in order, then the dialog's own rule, and the write asks its right
// again right before it goes out. A read refused or timed out leaves OK
// disabled and sends nothing.
//
// "Line Profile", a tabbed dialog with two pages:
//  - General: the profile's fields, each declared once (control, record
//    member, limits, hint), plus one check of the dialog's own;
//  - Ports: a profile-list page, a list dialog: its list shows records (the
//    columns' titles from the string table, texts and order from the
//    members) and declares its menu, the commands greyed without a row and
//    its export; a double click shows a port, Close acts as Cancel.
// OK checks both pages and opens the one that refuses.
//
// "User Tabs", a tabbed form whose page reads and writes under its own
// contract: a page whose read failed writes nothing, and the dialog's OK
// waits for the page's read when the page's contract says so.
//
// "User List", a list dialog against the server simulator: the rows are read
// through the base when the list shows, sorted by their members, and a row
// is deleted from the list's menu or the button, the delete asking its
// right again right before it goes out.
//
// The templates and strings are in SampleDialog.rsc, whose names the build
// writes into SampleDialogIds.h, as res/*.rsc into res/ResourceIds.h.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"
#include "kit/DialogFields.h"
#include "kit/ExportDlg.h"
#include "kit/KListDialog.h"
#include "kit/KProfileListDialog.h"
#include "kit/KTabDialog.h"
#include "kit/ListRecords.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/SampleDialogIds.h"
#include "tests/comm/SimHarness.h"
#include "tests/support/MenuAnswers.h"

namespace ovram {
namespace {

// ---- a setting form: read, OK waiting for the read, checks, write ---------

class CUserDetailsDlg : public CKDialog {
public:
    CUserDetailsDlg() : CKDialog(IDD_USER_DETAILS)
    {
        // The contract: the right for the access mode at open, the table
        // read (OK waits for it) and the table written ('m' asked again
        // right before the write).
        SetContract({.open = ByMode(test::kTestFunction),
                     .reads = kTableUsers,
                     .okWaitsForRead = true,
                     .writes = kTableUsers,
                     .writesFrom = WritesFrom::Read});
        // The fields: exchange, limits and refusals.
        static const Field<UserDataRecord> kFields[] = {
            {IDC_FULL_NAME, &UserDataRecord::fullName, field::Text{20, field::kRequired}, IDS_HINT_FULL_NAME},
            {IDC_TELEPHONE, &UserDataRecord::telephone, field::Text{}},
        };
        BindFields(user, kFields);
    }
    UserDataRecord user{};
    int writeResult = 1;

protected:
    // The read: the first user the server lists; the controls show it.
    void OnFirstShowHook() override
    {
        SetTitle(title::kText, "Users");
        (void)ReadRecord(user);
        (void)UpdateData(false);
    }
    // The fields in order, then the dialog's own rule.
    void DoDataExchange(ui::DataExchange& dx) override
    {
        CKDialog::DoDataExchange(dx);
        const std::string phone = user.telephone;
        if (dx.IsSaving() && !dx.Failed() && phone.find_first_not_of("0123456789 +-") != std::string::npos)
            FailById(dx, IDS_ERR_TELEPHONE, IDC_TELEPHONE);
    }
    // The write: refused by the base unless the read succeeded and the
    // right is still held.
    void OnOK() override
    {
        if (!UpdateData(true))
            return;
        writeResult = Write(comm::RecordAction::Modify, user);
        if (writeResult == 0)
            EndDialog(ui::IDOK);
    }
};

// ---- a tabbed form: the page reads and writes under its own contract ------

class CUserPage : public CKDialog {
public:
    explicit CUserPage(bool holdsOk) : CKDialog(IDD_PAGE_USER)
    {
        // The page's contract: the right asked when it is made, the table it
        // reads and writes. Its writes wait for its read; with holdsOk the
        // dialog's OK waits for it as well.
        SetContract({.open = ByMode(test::kTestFunction),
                     .reads = kTableUsers,
                     .okWaitsForRead = holdsOk,
                     .writesWaitForRead = true,
                     .writes = kTableUsers,
                     .writesFrom = WritesFrom::Read});
        static const Field<UserDataRecord> kFields[] = {
            {IDC_PAGE_FULL_NAME, &UserDataRecord::fullName, field::Text{20}},
        };
        BindFields(user, kFields);
    }
    UserDataRecord user{};

protected:
    void OnFirstShowHook() override
    {
        (void)ReadRecord(user);
        (void)UpdateData(false);
    }
};

class CUserTabsDlg : public CKTabDialog {
public:
    explicit CUserTabsDlg(bool pageHoldsOk) : CKTabDialog(IDD_USER_TABS), page(pageHoldsOk)
    {
        SetContract({.open = ByMode(test::kTestFunction)});
    }
    CUserPage page;
    int writeResult = 1;

protected:
    bool OnInitDialog() override
    {
        if (!CKTabDialog::OnInitDialog())
            return false;
        AddPage(IDD_PAGE_USER, &page, "User");
        return true;
    }
    // The page writes through its own contract: the base refuses a page
    // that read nothing or lost its right.
    void OnOK() override
    {
        if (UpdateAllPageData(1) == 0)
            return;
        writeResult = page.Write(comm::RecordAction::Modify, page.user);
        if (writeResult == 0)
            EndDialog(ui::IDOK);
    }
};

// ---- a list: read, sorted by the members, menu, export and delete --------

class CUserListDlg : public CKListDialog {
public:
    CUserListDlg() : CKListDialog(IDD_SAMPLE_USERS)
    {
        // The contract: the right at open, the table read and the one a
        // delete writes, of the row the person chooses. A delete asks 'd' of
        // the same function right before it goes out.
        SetContract({.open = ByMode(test::kTestFunction),
                     .reads = kTableUsers,
                     .writes = kTableDeleteUser,
                     .writesFrom = WritesFrom::Typed});
        // The list, its menu (the row commands greyed while no row is
        // selected), its export and its commands: the button and the menu's
        // command run one handler, and the base greys both together while
        // no row is selected; sorting, the menu, Export, Refresh and Close
        // come from the list base.
        DeclareList({.listId = IDC_SAMPLE_USERS,
                     .menu = list_menu::kGenericAll,
                     .greyedWithoutRow = {ID_SHOW, ID_MODIFY},
                     .exportStem = "Users",
                     .commands = {{.button = IDC_SAMPLE_DELETE,
                                   .command = ID_DELETE,
                                   .run = [this] { Delete(); },
                                   .needsRow = true}}});
    }
    std::vector<UserDataRecord> rows;
    int deleteResult = 1;

    // The read, through the base ("Fail to query" on failure); a list whose
    // read failed shows nothing.
    int Refresh(bool /*silent*/) override
    {
        const int rc = Read(rows);
        if (rc != 0)
            rows.clear();
        FillBoundList(ListId());
        return rc;
    }

protected:
    bool OnInitDialog() override
    {
        if (!CKListDialog::OnInitDialog())
            return false;
        BindRecords(IDS_COL_SAMPLE_USERS, rows,
                    {Column(&UserDataRecord::name), Column(&UserDataRecord::fullName),
                     Column(&UserDataRecord::scopeId)});
        return true;
    }
    void OnFirstShowHook() override { (void)Refresh(false); }

    // A delete goes out as one, on its own table.
    void Delete()
    {
        const int row = SelectedRow();
        if (row < 0)
            return;
        const UserDataRecord user = rows.at(static_cast<std::size_t>(List()->GetItemData(row)));
        std::vector<UserDataRecord> echo;
        deleteResult = Write(comm::RecordAction::Delete, kTableDeleteUser, user, echo, IDS_FAIL_DELETE);
        if (deleteResult == 0)
            (void)Refresh(false);
    }
};

// ---- the records, named once below the drivers in the program -----------

struct LineProfileRecord {
    char name[16] = {};
    std::uint32_t maxRateDown = 8000;
    std::uint32_t maxRateUp = 800;
    std::uint8_t server[4] = {10, 0, 0, 1};
    std::int32_t mode = 1; // 1 fast, 2 interleaved
    std::int32_t adaptive = 0;
};

struct PortRecord {
    char port[8] = {};
    std::uint32_t rate = 0;
    std::uint8_t address[4] = {};
    std::int32_t state = 1;
};

struct ThresholdRecord {
    std::uint16_t erroredSeconds = 10;
};

const char* StateText(std::int32_t state) { return state == 1 ? "up" : state == 2 ? "down" : "testing"; }

// ---- page 1: fields declared once ------------------------------------------

class CGeneralPage : public CKDialog {
public:
    CGeneralPage() : CKDialog(IDD_PAGE_GENERAL)
    {
        static const Field<LineProfileRecord> kFields[] = {
            {IDC_NAME, &LineProfileRecord::name, field::Text{15, field::kRequired}, IDS_HINT_NAME},
            {IDC_MAX_RATE_DOWN, &LineProfileRecord::maxRateDown, field::Range{32, 32000}, IDS_HINT_RATE},
            {IDC_MAX_RATE_UP, &LineProfileRecord::maxRateUp, field::Range{32, 1024}, IDS_HINT_RATE},
            {IDC_SERVER, &LineProfileRecord::server, field::Address{}},
            {IDC_MODE, &LineProfileRecord::mode, field::Choice{1}},
            {IDC_ADAPTIVE, &LineProfileRecord::adaptive, field::Check{}},
        };
        BindFields(profile, kFields);
    }
    LineProfileRecord profile;

protected:
    bool OnInitDialog() override
    {
        if (!CKDialog::OnInitDialog())
            return false;
        auto* mode = Item<ui::ComboBox>(IDC_MODE);
        mode->AddString("Fast");
        mode->AddString("Interleaved");
        UpdateData(false); // the choice needs its items first
        return true;
    }
    // The declared fields first, then the dialog's own check.
    void DoDataExchange(ui::DataExchange& dx) override
    {
        CKDialog::DoDataExchange(dx);
        if (dx.IsSaving() && !dx.Failed() && profile.maxRateUp > profile.maxRateDown)
            FailById(dx, IDS_UP_ABOVE_DOWN, IDC_MAX_RATE_UP);
    }
};

// ---- page 2: a list of records, notifications per control and code -------

class CPortsPage : public CKProfileListDialog {
public:
    CPortsPage() : CKProfileListDialog(IDD_PAGE_PORTS)
    {
        // The list, its menu (the row commands greyed while no row is
        // selected) and its export; sorting, the menu, Export, Refresh and
        // Close come from the list base.
        DeclareList({.listId = IDC_PORT_LIST,
                     .menu = list_menu::kGenericAll,
                     .greyedWithoutRow = {ID_SHOW, ID_MODIFY, ID_DELETE},
                     .exportStem = "LineProfilePorts"});
        static const Field<ThresholdRecord> kFields[] = {
            {IDC_THRESHOLD, &ThresholdRecord::erroredSeconds, field::Range{1, 900}, IDS_HINT_THRESHOLD},
        };
        BindFields(threshold, kFields);
    }
    std::vector<PortRecord> ports;
    ThresholdRecord threshold;
    int queriedNe = -1;

    // The program queries the table here (with QueryNeId) and fills the list.
    int FillList() override
    {
        queriedNe = QueryNeId();
        FillBoundList(IDC_PORT_LIST);
        return 0;
    }
    int GetSelectedIndex() override { return SelectedRow(); }
    int Refresh(bool /*silent*/) override { return FillList(); }

protected:
    bool OnInitDialog() override
    {
        if (!CKProfileListDialog::OnInitDialog())
            return false;
        BindRecords(IDS_COL_PORTS, ports,
                    {Column(&PortRecord::port), Column(&PortRecord::rate), AddressColumn(&PortRecord::address),
                     Column(&PortRecord::state, StateText)});
        (void)FillList();
        return true;
    }
    // A double click or Enter on a row.
    void OnRowOpen(int row) override
    {
        const std::intptr_t index = List()->GetItemData(row);
        if (index >= 0 && static_cast<std::size_t>(index) < ports.size())
            ShowHintText((std::string("Port ") + ports[static_cast<std::size_t>(index)].port).c_str());
    }
};

// ---- the dialog ------------------------------------------------------------

class CLineProfileDlg : public CKTabDialog {
public:
    CLineProfileDlg() : CKTabDialog(IDD_LINE_PROFILE)
    {
        // The dialog's Export button exports the page's list.
        OnCommandId(IDC_PROFILE_EXPORT, [this] { ports.ExportList(); });
        SetContract({.open = ByMode(test::kTestFunction), .needs = Needs::Ne});
    }
    CGeneralPage general;
    CPortsPage ports;

protected:
    bool OnInitDialog() override
    {
        if (!CKTabDialog::OnInitDialog())
            return false;
        SetTitle(title::kLocation | title::kNe);
        AddPage(IDD_PAGE_GENERAL, &general, "General");
        AddPage(IDD_PAGE_PORTS, &ports, "Ports");
        return true;
    }
};

// ---- driving it -------------------------------------------------------------

PortRecord Port(const char* name, std::uint32_t rate, std::uint8_t last, std::int32_t state)
{
    PortRecord p;
    std::strncpy(p.port, name, sizeof p.port - 1);
    p.rate = rate;
    p.address[0] = 10;
    p.address[3] = last;
    p.state = state;
    return p;
}

class SampleDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program installs res/*.rsc at start-up; the sample's own file
        // is added here.
        test::ParseTemplates(test::ReadFile(test::SourcePath("tests/app/SampleDialog.rsc")).c_str());
        host.settings.workingDirectory = dir.Path();
        dlg.SetNeEntity(7);
        dlg.SetAccessMode(kAccessModify);
        std::strcpy(dlg.general.profile.name, "office");
        dlg.ports.ports = {Port("1-3", 2048, 30, 1), Port("1-1", 512, 4, 2), Port("1-10", 8000, 12, 3)};
    }
    test::BaseHostFixture host;
    test::TempDir dir;
    CLineProfileDlg dlg;
    test::ModalRouter router;
};

TEST_F(SampleDialogTest, RefusedFieldsOpenTheirPageAndGoodOnesReachTheRecords)
{
    struct Step {
        int control;
        const char* text;
        int page;         // the page on show after OK
        const char* hint; // what the hint line says
    };
    std::string caption, listed;
    router.On(IDD_LINE_PROFILE, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg.ports));
        caption = d.GetText();
        const Step steps[] = {
            {IDC_MAX_RATE_DOWN, "64000", IDD_PAGE_GENERAL, "A rate is 32 to 32000 kbps"},
            {IDC_MAX_RATE_DOWN, "640", IDD_PAGE_GENERAL, "The rate up must not exceed the rate down"},
            {IDC_MAX_RATE_UP, "512", IDD_PAGE_PORTS, "The threshold is 1 to 900 seconds"},
        };
        // The threshold is wrong from the start; the General page is fixed step by step.
        ASSERT_TRUE(ui::test::Type(dlg.ports, IDC_THRESHOLD, "0"));
        for (const Step& s : steps) {
            ASSERT_TRUE(ui::test::Type(dlg.general, s.control, s.text));
            dlg.SelectPage(s.page == IDD_PAGE_GENERAL ? static_cast<CKDialog*>(&dlg.ports) : &dlg.general);
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(dlg.GetHintText(), s.hint);
            EXPECT_EQ(dlg.GetCurrentPageId(), s.page);
        }
        // The list: columns from the string table, sorted by a header click.
        auto* list = dlg.ports.Item<ui::ListView>(IDC_PORT_LIST);
        ui::test::ClickHeader(*list, 1);
        for (const auto& row : ui::test::ListCells(dlg.ports, IDC_PORT_LIST))
            listed += row[0] + "/" + row[1] + "/" + row[2] + "/" + row[3] + " ";
        ui::test::ClickCell(*list, 1, 0, false, true);
        EXPECT_EQ(dlg.GetHintText(), "Port 1-3") << "the double click is the page's handler";
        EXPECT_EQ(dlg.ports.GetSelectedIndex(), 1);
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("sample-dialog-ports.png"));
        dlg.SelectPage(&dlg.ports);
        ASSERT_TRUE(ui::test::Type(dlg.ports, IDC_THRESHOLD, "30"));
        dlg.SelectPage(&dlg.general);
        ASSERT_TRUE(ui::test::Type(dlg.general, IDC_MAX_RATE_UP, "2000"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("sample-dialog.png"));
        ASSERT_TRUE(ui::test::Type(dlg.general, IDC_MAX_RATE_UP, "512"));
        ASSERT_TRUE(ui::test::Choose(dlg.general, IDC_MODE, 1));
        ASSERT_TRUE(ui::test::Click(dlg.general, IDC_ADAPTIVE));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(caption, "[Harbour:NE-7] Line Profile");
    EXPECT_EQ(listed, "1-1/512/10.0.0.4/down 1-3/2048/10.0.0.30/up 1-10/8000/10.0.0.12/testing ");
    EXPECT_STREQ(dlg.general.profile.name, "office");
    EXPECT_EQ(dlg.general.profile.maxRateDown, 640u);
    EXPECT_EQ(dlg.general.profile.maxRateUp, 512u);
    EXPECT_EQ(dlg.general.profile.mode, 2);
    EXPECT_EQ(dlg.general.profile.adaptive, 1);
    EXPECT_EQ(dlg.ports.threshold.erroredSeconds, 30);
    EXPECT_EQ(dlg.ports.queriedNe, 7);
}

TEST_F(SampleDialogTest, TheListMenuGreysRowCommandsWithoutARowAndExportAndCloseComeFromIt)
{
    test::OfferedMenu withoutRow, withRow;
    router.On(IDD_LINE_PROFILE, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg.ports));
        dlg.SelectPage(&dlg.ports);
        auto* list = dlg.ports.Item<ui::ListView>(IDC_PORT_LIST);
        test::AnswerMenus(withoutRow);
        ui::test::ClickCell(*list, -1, 0, true);
        // Export chosen from the menu of a row.
        router.OnOpen(IDD_EXPORT, [&](ui::Dialog& exporter) {
            auto& e = static_cast<CExportDlg&>(exporter);
            ASSERT_TRUE(test::WaitFirstShow(e));
            EXPECT_EQ(e.GetExportTitle(), "Line Profile");
            ASSERT_TRUE(ui::test::Click(exporter, ui::IDOK));
        });
        test::AnswerMenus(withRow, ID_EXPORT);
        ui::test::ClickCell(*list, 0, 0, true);
        test::Pump();
        ui::SetPopupMenuAnswerer({});
        dlg.ports.SendCommand(ID_CLOSE, ui::CMD_MENU);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL) << "Close acts as Cancel";
    EXPECT_EQ(withoutRow.grayed, (std::vector<int>{ID_SHOW, ID_MODIFY, ID_DELETE}));
    EXPECT_TRUE(withRow.grayed.empty());
    const std::string data = test::ReadFile(dir.File("LineProfilePorts.txt"));
    EXPECT_NE(data.find("1\t\"1-1\"\t\"512\"\t\"10.0.0.4\"\t\"down\"\r\n"), std::string::npos) << data;
    EXPECT_NE(test::ReadFile(dir.File("LineProfilePorts.ini")).find("NE=NE-7\n"), std::string::npos);
}

TEST_F(SampleDialogTest, InTemplateModeThePagesQueryTheServersTemplates)
{
    dlg.ports.SetTemplateMode(1);
    router.OnOpen(IDD_LINE_PROFILE, [&](ui::Dialog& d) { d.EndDialog(ui::IDCANCEL); });
    dlg.DoModal();
    EXPECT_EQ(dlg.ports.queriedNe, 0);
    EXPECT_EQ(dlg.ports.ProfileListMagic(), CKProfileListDialog::kMagic);
}

// ---- the setting form against the server simulator ----------------------------

class SampleFormTest : public test::SimHarness {
protected:
    void SetUp() override
    {
        test::SimHarness::SetUp();
        test::ParseTemplates(test::ReadFile(test::SourcePath("tests/app/SampleDialog.rsc")).c_str());
        host.driver = &drv;
        // Class 2 may look at the test function's records, not change them.
        std::string user(127, '-');
        user[PrivilegeIndex(test::kTestFunction)] = 'q';
        (void)host.data.Privileges().SetPrivilegeString(2, user.c_str());
        ASSERT_EQ(0, LogOn());
    }
    std::size_t RequestsTaken() { return server->Requests().size(); }
    // What a request waits with the fault armed: a short wait where nobody
    // answers, the function wait otherwise.
    static std::int32_t ReadWaitMs(const char* fault)
    {
        const bool silent = fault != nullptr && std::string(fault) == "fault no-reply";
        return silent ? 3000 : static_cast<std::int32_t>(test::kFunctionWaitMs);
    }
    std::vector<UserDataRecord> Users()
    {
        std::vector<UserDataRecord> users;
        EXPECT_EQ(comm::Query(drv, kTableUsers, users), 0);
        return users;
    }
    test::BaseHostFixture host;
    test::ModalRouter router;
};

TEST_F(SampleFormTest, TheFormShowsWhatWasReadRefusesInOrderAndWritesItBack)
{
    CUserDetailsDlg dlg;
    dlg.SetAccessMode(kAccessModify);
    std::vector<std::string> hints;
    std::string shownPhone;
    bool okEnabled = false;
    router.On(dlg.GetTemplateId(), [&](ui::Dialog& d) {
        shownPhone = d.GetDlgItemText(IDC_TELEPHONE);
        okEnabled = dlg.IsControlEnabled(ui::IDOK) != 0;
        // The fields in the order declared, then the dialog's own rule.
        const std::pair<int, const char*> typed[] = {{IDC_TELEPHONE, "call 555"},
                                                     {IDC_FULL_NAME, ""},
                                                     {IDC_FULL_NAME, "Night Shift"},
                                                     {IDC_TELEPHONE, "555-0199"}};
        for (auto [control, text] : typed) {
            ASSERT_TRUE(ui::test::Type(d, control, text));
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            hints.push_back(d.IsEnded() ? "<written>" : dlg.GetHintText());
            if (d.IsEnded())
                break;
        }
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(shownPhone, "555-0100") << "the record read";
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(hints, (std::vector<std::string>{"A telephone number has digits, blanks and '+-' only",
                                               "The full name has 1 to 20 characters",
                                               "A telephone number has digits, blanks and '+-' only", "<written>"}));
    const std::vector<UserDataRecord> users = Users();
    ASSERT_FALSE(users.empty());
    EXPECT_STREQ(users.front().fullName, "Night Shift");
    EXPECT_STREQ(users.front().telephone, "555-0199");
}

TEST_F(SampleFormTest, OkWaitsForTheReadAndNothingIsWrittenThatWasNotRead)
{
    struct Case {
        const char* what;
        const char* fault; // armed on the simulator before the read; null: none
        int userClass;     // 2 may query the test function, not modify it
        std::uint8_t mode;
        bool writesNothingInShow;
        bool okEnabled;
        bool written;
        int refusal; // the string a refused OK tells; 0: none
    };
    const Case cases[] = {
        // Opened to look, as the NE's setting dialogs are: writing asks 'm'.
        {"read answered", nullptr, 0, kAccessShow, false, true, true, 0},
        {"read refused", "fault error refused by the test", 0, kAccessShow, false, false, false, IDS_ERR_NOT_READ},
        {"read timed out", "fault no-reply", 0, kAccessShow, false, false, false, IDS_ERR_NOT_READ},
        {"read answered, no right to modify", nullptr, 2, kAccessShow, false, false, false, IDS_ERR_NO_PRIVILEGE},
        // A dialog whose show mode only shows: read or not, nothing goes out.
        {"show mode that writes nothing", nullptr, 0, kAccessShow, true, false, false, IDS_ERR_SHOWN_ONLY},
        {"show mode that writes nothing, read refused", "fault error refused by the test", 0, kAccessShow, true,
         false, false, IDS_ERR_NOT_READ},
        {"modify mode of a dialog whose show mode writes nothing", nullptr, 0, kAccessModify, true, true, true, 0},
        {"modify mode, read refused", "fault error refused by the test", 0, kAccessModify, true, false, false,
         IDS_ERR_NOT_READ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.LogIn("admin", c.userClass);
        if (c.fault != nullptr) {
            ASSERT_EQ(server->Control(c.fault).substr(0, 2), "ok");
        }
        // A read nobody answers ends within a short wait; the others keep
        // the function wait.
        drv.SetTimeout(ReadWaitMs(c.fault));
        CUserDetailsDlg dlg;
        DialogContract contract = dlg.Contract();
        contract.showModeWritesNothing = c.writesNothingInShow;
        dlg.SetContract(contract);
        dlg.SetAccessMode(c.mode);
        bool okEnabled = false;
        std::size_t before = 0, after = 0;
        router.On(dlg.GetTemplateId(), [&](ui::Dialog& d) {
            okEnabled = dlg.IsControlEnabled(ui::IDOK) != 0;
            before = RequestsTaken();
            ASSERT_TRUE(ui::test::Type(d, IDC_FULL_NAME, "Changed"));
            // OK reached however the button stands (Enter, a command).
            d.SendCommand(ui::IDOK);
            after = RequestsTaken();
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        router.Drop(dlg.GetTemplateId());
        (void)server->Control("clear");
        drv.SetTimeout(static_cast<std::int32_t>(test::kFunctionWaitMs));
        EXPECT_EQ(okEnabled, c.okEnabled);
        EXPECT_EQ(after - before, c.written ? 1u : 0u) << "requests sent by OK";
        EXPECT_EQ(dlg.writeResult == 0, c.written);
        // A refusal says why; a write that went out says nothing.
        EXPECT_EQ(dlg.GetHintText(), c.refusal != 0 ? ui::LoadString(c.refusal) : "");
    }
}

TEST_F(SampleFormTest, ATabPageWritesOnlyWhatItReadAndHoldsOkAsItsContractSays)
{
    struct Case {
        const char* what;
        bool pageHoldsOk;  // the page's contract: the dialog's OK waits for its read
        const char* fault; // armed on the simulator before the read; null: none
        int userClass;     // 2 may query the test function, not modify it
        bool okEnabled;
        bool written;
        const char* hint;
    };
    const char* const refused = "fault error refused by the test";
    const char* const silent = "fault no-reply";
    // A write refused for its read says why.
    const std::string notRead = ui::LoadString(IDS_ERR_NOT_READ);
    const Case cases[] = {
        {"OK waits: read answered", true, nullptr, 0, true, true, ""},
        {"OK waits: read refused", true, refused, 0, false, false, notRead.c_str()},
        {"OK waits: read timed out", true, silent, 0, false, false, notRead.c_str()},
        {"OK waits: no right to modify", true, nullptr, 2, false, false, "No privilege"},
        // OK stays for the other pages; this page's write still waits.
        {"writes wait: read answered", false, nullptr, 0, true, true, ""},
        {"writes wait: read refused", false, refused, 0, true, false, notRead.c_str()},
        {"writes wait: read timed out", false, silent, 0, true, false, notRead.c_str()},
        {"writes wait: no right to modify", false, nullptr, 2, true, false, "No privilege"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.LogIn("admin", c.userClass);
        if (c.fault != nullptr) {
            ASSERT_EQ(server->Control(c.fault).substr(0, 2), "ok");
        }
        drv.SetTimeout(ReadWaitMs(c.fault));
        CUserTabsDlg dlg(c.pageHoldsOk);
        bool okEnabled = false;
        std::size_t before = 0, after = 0;
        router.On(IDD_USER_TABS, [&](ui::Dialog& d) {
            EXPECT_TRUE(test::WaitFirstShow(dlg.page)) << "the page's first show";
            okEnabled = dlg.IsControlEnabled(ui::IDOK) != 0;
            before = RequestsTaken();
            EXPECT_TRUE(ui::test::Type(dlg.page, IDC_PAGE_FULL_NAME, "Changed"));
            // OK reached however the button stands (Enter, a command).
            d.SendCommand(ui::IDOK);
            after = RequestsTaken();
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        router.Drop(IDD_USER_TABS);
        (void)server->Control("clear");
        drv.SetTimeout(static_cast<std::int32_t>(test::kFunctionWaitMs));
        EXPECT_EQ(okEnabled, c.okEnabled);
        EXPECT_EQ(after - before, c.written ? 1u : 0u) << "requests sent by OK";
        EXPECT_EQ(dlg.writeResult == 0, c.written);
        EXPECT_EQ(dlg.page.ReadSucceeded(), c.fault == nullptr);
        EXPECT_EQ(dlg.GetHintText(), c.hint);
    }
}

TEST_F(SampleFormTest, TheListShowsWhatWasReadSortedByItsMembersAndDeletesWhatTheRightAllows)
{
    struct Case {
        const char* what;
        int userClass;     // 2 may query the test function, not delete
        const char* fault; // armed on the simulator before the read; null: none
        std::vector<std::string> shown; // the names, sorted by the full name
        std::vector<std::string> left;  // the server's users afterwards
        const char* hint;
    };
    const Case cases[] = {
        {"no right to delete", 2, nullptr, {"viewer", "admin", "manager"}, {"admin", "manager", "viewer"},
         "No privilege"},
        {"read refused", 0, "fault error refused by the test", {}, {"admin", "manager", "viewer"}, ""},
        {"deleted", 0, nullptr, {"viewer", "admin", "manager"}, {"admin", "manager"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.LogIn("admin", c.userClass);
        if (c.fault != nullptr) {
            ASSERT_EQ(server->Control(c.fault).substr(0, 2), "ok");
        }
        CUserListDlg dlg;
        std::vector<std::string> shown;
        test::OfferedMenu withoutRow, withRow;
        router.On(dlg.GetTemplateId(), [&](ui::Dialog& d) {
            auto* list = dlg.Item<ui::ListView>(IDC_SAMPLE_USERS);
            ui::test::ClickHeader(*list, 1);
            for (const auto& row : ui::test::ListCells(dlg, IDC_SAMPLE_USERS))
                shown.push_back(row[0]);
            test::AnswerMenus(withoutRow);
            ui::test::ClickCell(*list, -1, 0, true);
            if (!shown.empty()) {
                // Delete chosen from the menu of the first row.
                test::AnswerMenus(withRow, ID_DELETE);
                ui::test::ClickCell(*list, 0, 0, true);
                test::Pump();
            }
            ui::SetPopupMenuAnswerer({});
            d.EndDialog(ui::IDCANCEL);
        });
        (void)dlg.DoModal();
        router.Drop(dlg.GetTemplateId());
        (void)server->Control("clear");
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(withoutRow.grayed, (std::vector<int>{ID_SHOW, ID_MODIFY, ID_DELETE}));
        if (!c.shown.empty()) {
            EXPECT_TRUE(withRow.grayed.empty());
        }
        std::vector<std::string> left;
        for (const UserDataRecord& u : Users())
            left.emplace_back(u.name);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(dlg.GetHintText(), c.hint);
    }
}

} // namespace
} // namespace ovram
