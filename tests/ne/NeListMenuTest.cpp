// What the NE list offers for its selected NE in the running client, in
// buttons and in the list's menu: everything for an NE in use and in
// service, the NE's record only for a planned NE or one off line, nothing
// without a row; the dialogs of other folders only once they are there;
// and in direct control the server's commands hidden from the buttons but
// kept in the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/NeRecord.h"
#include "ne/NeListDlg.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeList.h"
#include "tests/fault_pm/WindowActions.h"
#include "tests/ne/NeClient.h"

namespace ovram {
namespace {

constexpr int kColLocation = 2;
constexpr std::uint32_t kNe = 1; // CO-A-DSLAM-1

constexpr int kRowButtons[] = {IDC_SHOW,          IDC_MODIFY,         IDC_DELETE,            IDC_ACTIVE_ALARM,
                               IDC_NE_ADSL_PORTS, IDC_NE_SHDSL_PORTS, IDC_NE_BACKUP_RESTORE, IDC_NE_WRITE_FLASH};
constexpr int kMenu[] = {ID_SHOW,   ID_MODIFY,           ID_ADD,    ID_DELETE, ID_NE_CONFIG_BACKUP,
                         ID_SAVE_CONFIGURATION, ID_EXPORT, ID_CLOSE};

std::vector<int> Enabled(CNeListDlg& d, const int* begin, const int* end)
{
    std::vector<int> on;
    for (const int* id = begin; id != end; ++id)
        if (d.IsControlEnabled(*id) != 0)
            on.push_back(*id);
    return on;
}

bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Right-clicks the NE's row, or with neId 0 the list with no row selected.
void RightClick(CNeListDlg& d, std::uint32_t neId)
{
    auto* list = d.Item<ui::ListView>(IDC_LIST);
    if (neId != 0) {
        ui::test::ClickCell(*list, list->FindItemData(static_cast<std::intptr_t>(neId)), 1, true);
        return;
    }
    for (int row = 0; row < list->GetItemCount(); ++row)
        list->SetItemState(row, 0, ui::LVIS_SELECTED);
    ui::NotifyInfo n;
    n.idFrom = IDC_LIST;
    n.code = ui::NM_RCLICK;
    n.from = list;
    d.SendNotify(n);
}

// The cases share one log-on, in server mode first and then in direct
// control (the order below keeps the changes of mode to one); the peer's
// data is loaded again before each, as Write Flash writes to it.
class NeListMenu : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::NeClient> {};

TEST_F(NeListMenu, ButtonsAndMenuFollowTheSelectedNe)
{
    LogInServer();
    struct Case {
        const char* what;
        std::function<void(CNeRecord&)> make;
        std::vector<int> enabled;
        std::vector<int> menuGreyed;
    };
    const std::vector<int> recordOnly = {IDC_SHOW, IDC_MODIFY, IDC_DELETE};
    const std::vector<int> serviceMenu = {ID_NE_CONFIG_BACKUP, ID_SAVE_CONFIGURATION};
    const std::vector<int> rowMenu = {ID_SHOW, ID_MODIFY, ID_DELETE, ID_NE_CONFIG_BACKUP, ID_SAVE_CONFIGURATION};
    // The server serves no SHDSL ports: their button stays greyed, saying why.
    std::vector<int> inServer(std::begin(kRowButtons), std::end(kRowButtons));
    std::erase(inServer, IDC_NE_SHDSL_PORTS);
    const Case cases[] = {
        {"in use and in service", [](CNeRecord&) {}, inServer, {}},
        {"planned", [](CNeRecord& ne) { ne.state = 1; }, recordOnly, serviceMenu},
        {"not in service", [](CNeRecord& ne) { SetEntityInService(&ne, 1, 0); }, recordOnly, serviceMenu},
    };
    // Every opener is registered, so that only the NE decides.
    using Opened = std::vector<std::pair<std::string, std::uint32_t>>;
    Opened opened;
    const auto noting = [&opened](const char* which) {
        return [&opened, which](std::uint32_t id) { opened.emplace_back(which, id); };
    };
    RegisterOpener<opens::AdslPorts>(noting("ADSL ports"));
    RegisterOpener<opens::ShdslPorts>(noting("SHDSL ports"));
    RegisterOpener<opens::ServerBackupFiles>(noting("server backups"));
    // The NE's record as the log-on read it, put back for the next case.
    int state = 0;
    int inService = 0;
    WithStore([&](CDataStore& store) {
        CNeRecord* ne = store.FindNe(kNe);
        state = ne->state;
        inService = IsEntityInService(ne, 1);
    });
    for (const Case& c : cases) {
        WithStore([&](CDataStore& store) {
            CNeRecord* ne = store.FindNe(kNe);
            ne->state = 0;
            SetEntityInService(ne, 1, 1);
            c.make(*ne);
        });
        std::vector<int> before, enabled;
        test::OfferedMenu rowMenuOffered, noRowMenuOffered;
        OnNeList([&](CNeListDlg& d) {
            before = Enabled(d, std::begin(kRowButtons), std::end(kRowButtons));
            test::AnswerMenus(noRowMenuOffered);
            RightClick(d, 0);
            test::AnswerMenus(rowMenuOffered);
            RightClick(d, kNe);
            enabled = Enabled(d, std::begin(kRowButtons), std::end(kRowButtons));
            if (c.enabled == inServer) {
                EXPECT_FALSE(ui::test::Click(d, IDC_NE_SHDSL_PORTS));
                EXPECT_EQ(d.GetDlgItem(IDC_NE_SHDSL_PORTS)->GetToolTip(),
                          "Not in server mode: the server does not serve this table");
                EXPECT_TRUE(d.SendCommand(ID_NE_CONFIG_BACKUP, ui::CMD_MENU));
            }
            d.EndDialog(ui::IDCANCEL);
        });
        (void)OpenList();
        EXPECT_TRUE(before.empty()) << c.what << ": nothing before a row is selected";
        EXPECT_EQ(enabled, c.enabled) << c.what;
        for (int id : kMenu) {
            EXPECT_EQ(Has(rowMenuOffered.grayed, id), Has(c.menuGreyed, id)) << c.what << ": menu command " << id;
            EXPECT_EQ(Has(noRowMenuOffered.grayed, id), Has(rowMenu, id)) << "no row: menu command " << id;
        }
    }
    WithStore([&](CDataStore& store) {
        CNeRecord* ne = store.FindNe(kNe);
        ne->state = state;
        SetEntityInService(ne, 1, inService);
    });
    EXPECT_EQ(opened, (Opened{{"server backups", kNe}}));
}

TEST_F(NeListMenu, DialogsNotThereStayGreyedAndCommandsWithoutARowAskForOne)
{
    // Whatever another test of this program registered.
    RegisterOpener<opens::AdslPorts>({});
    RegisterOpener<opens::ShdslPorts>({});
    RegisterOpener<opens::NeBackupRestore>({});
    RegisterOpener<opens::ServerBackupFiles>({});
    LogInServer();
    test::OfferedMenu offered;
    std::vector<int> enabled;
    std::string hint;
    OnNeList([&](CNeListDlg& d) {
        EXPECT_TRUE(d.SendCommand(ID_MODIFY, ui::CMD_MENU));
        hint = d.GetHintText();
        test::AnswerMenus(offered);
        RightClick(d, kNe);
        enabled = Enabled(d, std::begin(kRowButtons), std::end(kRowButtons));
        d.EndDialog(ui::IDCANCEL);
    });
    (void)OpenList();
    EXPECT_EQ(hint, "Please select one item");
    EXPECT_FALSE(Has(enabled, IDC_NE_ADSL_PORTS));
    EXPECT_FALSE(Has(enabled, IDC_NE_SHDSL_PORTS));
    EXPECT_FALSE(Has(enabled, IDC_NE_BACKUP_RESTORE));
    EXPECT_TRUE(Has(enabled, IDC_ACTIVE_ALARM));
    EXPECT_TRUE(Has(offered.grayed, ID_NE_CONFIG_BACKUP)) << "no backup dialog is registered";
}

// Active Alarm: the NE's active alarms for a row; in server mode without
// a row the alarm criteria of the list's location.
TEST_F(NeListMenu, ActiveAlarmOpensTheNesAlarmsOrTheLocationsCriteria)
{
    LogInServer();
    std::vector<std::uint32_t> criteria;
    RegisterOpener<opens::AlarmCriteria>([&](std::uint32_t location, int active) {
        if (active == 1)
            criteria.push_back(location);
    });
    int alarmsNe = 0, alarmsEntity = 0;
    router.On(IDD_ACTIVE_ALARM, [&](ui::Dialog& d) {
        auto& k = dynamic_cast<CKDialog&>(d);
        alarmsNe = k.GetNeId();
        alarmsEntity = static_cast<int>(k.GetEntity().Index());
        d.EndDialog(ui::IDCANCEL);
    });
    OnNeList([&](CNeListDlg& d) {
        EXPECT_TRUE(d.SendCommand(ID_NE_ACTIVE_ALARM, ui::CMD_MENU));
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        ui::test::ClickCell(*list, list->FindItemData(static_cast<std::intptr_t>(kNe)), 1);
        EXPECT_TRUE(ui::test::Click(d, IDC_ACTIVE_ALARM));
        d.EndDialog(ui::IDCANCEL);
    });
    (void)OpenList(2);
    RegisterOpener<opens::AlarmCriteria>({});
    EXPECT_EQ(criteria, std::vector<std::uint32_t>{2});
    EXPECT_EQ(alarmsNe, static_cast<int>(kNe));
    EXPECT_EQ(alarmsEntity, 1) << "the NE itself";
}

// Write Flash asks first and tells when the NE has written its
// configuration; in direct control the NE's own flag shows the request.
TEST_F(NeListMenu, WriteFlashAsksFirstAndReportsTheNesAnswer)
{
    struct Case {
        const char* what;
        bool direct;
        int answer;
        const char* hint;
        const char* flag; // the NE's write-flash object afterwards (direct)
    };
    const Case cases[] = {
        {"server, yes", false, IDC_MESSAGE_BUTTON1, "Complete writing flash", nullptr},
        {"server, no", false, IDC_MESSAGE_BUTTON2, "", nullptr},
        {"direct, no", true, IDC_MESSAGE_BUTTON2, "", "0"},
        {"direct, yes", true, IDC_MESSAGE_BUTTON1, "Complete writing flash", "1"},
    };
    LogInServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.direct && app->IsDirectControl() == 0) {
            app.reset();
            LogInDirect();
        }
        std::string question, hint;
        OnNeList([&](CNeListDlg& d) {
            ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), 0, 1);
            router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& box) {
                question = box.GetDlgItemText(IDC_INFO_TEXT);
                EXPECT_TRUE(ui::test::Click(box, c.answer));
            });
            EXPECT_TRUE(ui::test::Click(d, IDC_NE_WRITE_FLASH));
            hint = d.GetHintText();
            d.EndDialog(ui::IDCANCEL);
        });
        (void)OpenList();
        EXPECT_EQ(question, "Are you sure to let NE write configuration back to flash?");
        EXPECT_EQ(hint, c.hint);
        if (c.flag != nullptr) {
            const std::string out = neDir.File(std::string("snmpget-") + (c.answer == IDC_MESSAGE_BUTTON1 ? "yes" : "no"));
            ASSERT_EQ(nesim::RunTool({"/usr/bin/snmpget", "-v2c", "-c", "private", "-Oqv",
                                      "127.0.0.1:" + std::to_string(ne.Port()), "1.3.6.1.4.1.32473.1300.2.1.10.0"},
                                     neDir.Path(), out),
                      0);
            EXPECT_EQ(test::ReadFile(out).substr(0, 1), c.flag);
        }
    }
}

TEST_F(NeListMenu, DirectControlHidesTheServersCommandsButTheMenuKeepsThem)
{
    LogInDirect();
    RegisterOpener<opens::NeBackupRestore>([](std::uint32_t) {});
    std::vector<int> visible;
    bool locationHidden = false;
    test::OfferedMenu offered;
    OnNeList([&](CNeListDlg& d) {
        for (int id : {IDC_SHOW, IDC_MODIFY, IDC_ADD, IDC_DELETE, IDC_NE_WRITE_FLASH, IDC_NE_BACKUP_RESTORE,
                       IDC_ACTIVE_ALARM, IDC_NE_ADSL_PORTS, IDC_NE_SHDSL_PORTS, IDC_EXPORT})
            if (d.GetDlgItem(id)->IsVisible())
                visible.push_back(id);
        locationHidden = d.IsColumnHidden(kColLocation) != 0;
        test::AnswerMenus(offered);
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        ASSERT_EQ(list->GetItemCount(), 1);
        ui::test::ClickCell(*list, 0, 1, true);
        ui::test::SaveWindowPng(d, test::PicturePath("ne-list-direct.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    (void)OpenList();
    EXPECT_EQ(visible, (std::vector<int>{IDC_SHOW, IDC_MODIFY, IDC_NE_WRITE_FLASH, IDC_ACTIVE_ALARM,
                                         IDC_NE_ADSL_PORTS, IDC_NE_SHDSL_PORTS, IDC_EXPORT}));
    EXPECT_TRUE(locationHidden);
    for (int id : {ID_ADD, ID_DELETE, ID_NE_CONFIG_BACKUP})
        EXPECT_TRUE(Has(offered.enabled, id)) << id;
}

} // namespace
} // namespace ovram
