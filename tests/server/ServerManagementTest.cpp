// The management server's options against the server simulator: what the
// pages show of the server's values and what OK sends back (every value the
// person leaves as the server holds it, however the pages show it, the
// hidden ones too; an emptied manager row, a refused address), OK waiting
// for both tables and for the right to change, and the manager address
// dialog's checks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/ServerHost.h"
#include "server/ServerManagementDlgs.h"
#include "tests/server/ServerAdminFixture.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

// The server's values go back as read, those outside what the pages let
// one type and schedule values no list offers too; the time-sync period
// the pages show as whole hours goes back to the second. What the person
// changes is written as the pages hold it. (The wire carries one digit of
// retries: a server's 12 is shown here, on the records.)
TEST(ServerOptionsForm, ValuesLeftAsReadGoBackAsReadAndChangedOnesAsTheyStand)
{
    ServerOptionsRecord r{};
    r.snmpTimeout = 0;
    r.snmpRetries = 12;
    r.alarmPollMinutes = 5000;
    r.historyAlarmDays = 0;
    r.pmDays = 31;
    r.oneDayPmDays = 120;
    r.operationLogDays = 0;
    r.agentPort = 0;
    r.trapSending = 2; // only 1 is on
    r.timeSyncPeriod = 5400;
    ServerBackupScheduleRecord s{};
    s.schedule[1] = {1, 30, 70, 9, 0};
    s.schedule[2] = {1, 24, 59, 7, 0};
    r.trapPorts[3] = 4000; // beside an empty address, which the page shows without it
    ServerOptionsForm form;
    form.dbBackup = {0, 3, 4, 5};
    LoadServerOptions(r, form);
    LoadBackupSchedules(s, form);
    const ServerOptionsRecord back = StoreServerOptions(form);
    const ServerBackupScheduleRecord schedules = StoreBackupSchedules(form);
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0) << "the options went back as read";
    EXPECT_EQ(std::memcmp(&schedules, &s, sizeof s), 0) << "the schedules went back as read";
    // Changed on the pages: written as they stand.
    form.timeSyncHours = 2;
    form.neBackup.weekday = 3;
    form.managers[3].address = {10, 0, 0, 4};
    form.managers[3].port = 162;
    const ServerOptionsRecord changed = StoreServerOptions(form);
    EXPECT_EQ(changed.timeSyncPeriod, 7200u);
    EXPECT_EQ(changed.trapPorts[3], 162);
    EXPECT_EQ(StoreBackupSchedules(form).schedule[0].weekday, 3);
    form.timeSync = 0;
    EXPECT_EQ(StoreServerOptions(form).timeSyncPeriod, 0u) << "the box cleared switches the sync off";
}

// The cases share a log-on where they ask for the same, the server's data
// loaded again for each.
class ServerManagement : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::ServerAdminFixture> {
protected:
    template <class Record>
    Record OnServer(TableCode table)
    {
        std::vector<Record> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), table, rows, {}), 0);
        return rows.empty() ? Record{} : rows.front();
    }
    template <class Record>
    void PutOnServer(TableCode table, const Record& r)
    {
        std::vector<Record> replies;
        ASSERT_EQ(comm::Modify(test::Pass(), *app->GetCommDriver(), table, r, replies, {}), 0);
    }
    // The frame's "Management Options" with the action run on the dialog.
    void OpenOptions(const std::function<void(CServerManagementDlg&)>& act)
    {
        OpenByCommand<CServerManagementDlg>(ID_SERVER_MANAGEMENT_OPTIONS, IDD_SERVER_MANAGEMENT, act);
    }
    static std::string Shown(CServerManagementDlg& d, int page, int control)
    {
        return d.GetPage(page)->GetDlgItemText(control);
    }
};

// What a server's values look like on the pages and what OK sends back:
// a value outside what may be typed shows as it is and goes back as read
// while the person leaves it.
TEST_F(ServerManagement, ShowsTheServersValuesAndSavesBackWhatThePersonLeft)
{
    LogInServer();
    struct Case {
        const char* name;
        std::function<void(ServerOptionsRecord&)> seed;
        int page, control;          // a text the pages show
        const char* shown;
        std::function<void(CServerManagementDlg&, ui::Dialog&)> act; // before OK (may be empty)
        const char* refusal;        // null: written
        std::function<void(const ServerOptionsRecord&)> check;
    };
    const auto ip = [](ServerOptionsRecord& r, int k, std::uint8_t last, std::uint16_t port) {
        const std::uint8_t a[4] = {10, 0, 0, last};
        std::memcpy(r.managers[k], a, 4);
        r.trapPorts[k] = port;
    };
    const Case cases[] = {
        {"time-out 0", [](ServerOptionsRecord& r) { r.snmpTimeout = 0; }, IDD_SVR_PAGE_SNMP, IDC_SVR_SNMP_TIMEOUT,
         "0", nullptr, nullptr, [](const ServerOptionsRecord& r) { EXPECT_EQ(r.snmpTimeout, 0); }},
        {"agent port 0", [](ServerOptionsRecord& r) { r.agentPort = 0; }, IDD_SVR_PAGE_NORTH_BOUND,
         IDC_SVR_AGENT_PORT, "0", nullptr, nullptr, [](const ServerOptionsRecord& r) { EXPECT_EQ(r.agentPort, 0); }},
        {"a period of 5,400 s", [](ServerOptionsRecord& r) { r.timeSyncPeriod = 5400; }, IDD_SVR_PAGE_NE_AUTO_SYNC,
         IDC_SVR_TIME_SYNC_HOURS, "1", nullptr, nullptr,
         [](const ServerOptionsRecord& r) { EXPECT_EQ(r.timeSyncPeriod, 5400u); }},
        {"a period of 1,800 s", [](ServerOptionsRecord& r) { r.timeSyncPeriod = 1800; }, IDD_SVR_PAGE_NE_AUTO_SYNC,
         IDC_SVR_TIME_SYNC_HOURS, "24", nullptr, nullptr,
         [](const ServerOptionsRecord& r) { EXPECT_EQ(r.timeSyncPeriod, 1800u) << "the sync stays on"; }},
        {"the hidden values",
         [](ServerOptionsRecord& r) {
             r.oneDayPmDays = 0;
             r.profileAutoSync = 1; // a flag: the server's record carries 0 or 1
             r.operationLogDays = 400;
         },
         IDD_SVR_PAGE_LOG_EXPIRATION, IDC_SVR_OPERATION_LOG_DAYS, "400", nullptr, nullptr,
         [](const ServerOptionsRecord& r) {
             EXPECT_EQ(r.oneDayPmDays, 0) << "as read, as shown";
             EXPECT_EQ(r.profileAutoSync, 1u);
             EXPECT_EQ(r.operationLogDays, 400);
         }},
        {"an emptied manager row",
         [&](ServerOptionsRecord& r) {
             ip(r, 0, 1, 162);
             ip(r, 1, 2, 1162);
         },
         IDD_SVR_PAGE_NORTH_BOUND, IDC_SVR_COMMUNITY, "public",
         [this](CServerManagementDlg& dlg, ui::Dialog&) {
             auto& page = dlg.NorthBoundPage();
             dlg.SelectPage(&page);
             EXPECT_EQ(ui::test::ListCells(page, IDC_LIST)[1], (std::vector<std::string>{"2", "10.0.0.2", "1162"}));
             EXPECT_FALSE(page.IsControlEnabled(IDC_MODIFY) != 0) << "Modify waits for a row";
             ASSERT_TRUE(ui::test::ClickRow(page, IDC_LIST, 1));
             router.On(IDD_IP_ADDRESS, [](ui::Dialog& a) {
                 EXPECT_EQ(a.GetDlgItemText(IDC_IP_ADDRESS_LABEL), "Manager IP");
                 EXPECT_EQ(a.GetDlgItemText(IDC_IP_PORT), "1162");
                 ASSERT_TRUE(ui::test::Type(a, IDC_IP_ADDRESS, "0.0.0.0"));
                 ASSERT_TRUE(ui::test::Click(a, ui::IDOK));
             });
             ASSERT_TRUE(ui::test::Click(page, IDC_MODIFY));
             EXPECT_EQ(ui::test::ListCells(page, IDC_LIST)[1], (std::vector<std::string>{"2", "", ""}));
             // The empty third row offers the usual trap port.
             ASSERT_TRUE(ui::test::ClickRow(page, IDC_LIST, 2));
             router.On(IDD_IP_ADDRESS, [](ui::Dialog& a) {
                 EXPECT_EQ(a.GetDlgItemText(IDC_IP_PORT), "20162");
                 ASSERT_TRUE(ui::test::Type(a, IDC_IP_ADDRESS, "192.168.7.9"));
                 ASSERT_TRUE(ui::test::Click(a, ui::IDOK));
             });
             ASSERT_TRUE(ui::test::Click(page, IDC_MODIFY));
             test::Pump(50);
             ui::test::SaveWindowPng(dlg, test::PicturePath("server-options-north-bound.png"));
         },
         nullptr,
         [](const ServerOptionsRecord& r) {
             EXPECT_EQ(FormatIpAddress(r.managers[0]), "10.0.0.1");
             EXPECT_EQ(r.trapPorts[0], 162);
             EXPECT_EQ(FormatIpAddress(r.managers[1]), "0.0.0.0");
             EXPECT_EQ(r.trapPorts[1], 0);
             EXPECT_EQ(FormatIpAddress(r.managers[2]), "192.168.7.9");
             EXPECT_EQ(r.trapPorts[2], 20162);
         }},
        {"the Up and Down keys in read-only fields",
         [](ServerOptionsRecord& r) {
             r.snmpRetries = 2;
             r.historyAlarmDays = 7;
         },
         IDD_SVR_PAGE_SNMP, IDC_SVR_SNMP_RETRY, "2",
         [](CServerManagementDlg& dlg, ui::Dialog&) {
             ui::test::PressKey(*dlg.GetPage(IDD_SVR_PAGE_SNMP)->GetDlgItem(IDC_SVR_SNMP_RETRY), "Up");
             ui::Dialog& days = *dlg.GetPage(IDD_SVR_PAGE_LOG_EXPIRATION);
             ui::test::PressKey(*days.GetDlgItem(IDC_SVR_HISTORY_ALARM_DAYS), "Down");
             ui::test::PressKey(*days.GetDlgItem(IDC_SVR_HISTORY_ALARM_DAYS), "Down");
             EXPECT_EQ(days.GetDlgItemText(IDC_SVR_HISTORY_ALARM_DAYS), "5");
         },
         nullptr,
         [](const ServerOptionsRecord& r) {
             EXPECT_EQ(r.snmpRetries, 3) << "the key's step is what OK sends";
             EXPECT_EQ(r.historyAlarmDays, 5);
         }},
        {"a blank in the SMTP address", [](ServerOptionsRecord&) {}, IDD_SVR_PAGE_ALARM_NOTIFICATION,
         IDC_SVR_SMTP_SERVER, "mail.example.net",
         [](CServerManagementDlg& dlg, ui::Dialog&) {
             ASSERT_TRUE(ui::test::Type(*dlg.GetPage(IDD_SVR_PAGE_ALARM_NOTIFICATION), IDC_SVR_SMTP_SERVER,
                                        "mail example.net"));
         },
         "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'",
         [](const ServerOptionsRecord& r) { EXPECT_STREQ(r.smtpServer, "mail.example.net") << "nothing written"; }},
    };
    const ServerOptionsRecord original = OnServer<ServerOptionsRecord>(kTableServerOptions);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerOptionsRecord seeded = original;
        c.seed(seeded);
        PutOnServer(kTableServerOptions, seeded);
        std::string shown, hint;
        int page = 0;
        bool ended = false;
        OpenOptions([&](CServerManagementDlg& dlg) {
            shown = Shown(dlg, c.page, c.control);
            if (c.act)
                c.act(dlg, dlg);
            if (c.refusal == nullptr)
                Answer(true);
            ASSERT_TRUE(ui::test::Click(dlg, ui::IDOK));
            hint = dlg.GetHintText();
            page = dlg.GetCurrentPageId();
            ended = dlg.IsEnded();
        });
        EXPECT_EQ(shown, c.shown);
        if (c.refusal != nullptr) {
            EXPECT_FALSE(ended);
            EXPECT_EQ(hint, c.refusal);
            EXPECT_EQ(page, c.page) << "the refused field's page is brought to the front";
        } else {
            EXPECT_TRUE(ended);
        }
        c.check(OnServer<ServerOptionsRecord>(kTableServerOptions));
    }
}

// The schedules: loaded into their lists and written back with the options.
TEST_F(ServerManagement, SchedulesGoBackAsTheListsShowThem)
{
    LogInServer();
    ServerBackupScheduleRecord s{};
    s.schedule[0] = {1, 23, 59, 7, 0};
    s.schedule[1] = {0, 5, 30, 2, 0};
    s.schedule[2] = {1, 24, 5, 3, 0};  // every hour, on Wednesday
    PutOnServer(kTableBackupSchedules, s);
    std::vector<std::string> shown;
    OpenOptions([&](CServerManagementDlg& dlg) {
        ui::Dialog& page = *dlg.GetPage(IDD_SVR_PAGE_AUTO_BACKUP);
        for (int id : {IDC_SVR_NE_BACKUP_DAY, IDC_SVR_NE_BACKUP_HOUR, IDC_SVR_DB_BACKUP_DAY, IDC_SVR_FLASH_DAY,
                       IDC_SVR_FLASH_HOUR})
            shown.push_back(page.GetDlgItemText(id));
        dlg.SelectPageById(IDD_SVR_PAGE_AUTO_BACKUP);
        test::Pump(50);
        ui::test::SaveWindowPng(dlg, test::PicturePath("server-options-auto-backup.png"));
        Answer(true);
        ASSERT_TRUE(ui::test::Click(dlg, ui::IDOK));
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"everyday", "23", "Tuesday", "Wednsday", "every hour"}));
    const auto back = OnServer<ServerBackupScheduleRecord>(kTableBackupSchedules);
    EXPECT_EQ(back.schedule[0].enabled, 1u);
    EXPECT_EQ(back.schedule[0].hour, 23);
    EXPECT_EQ(back.schedule[0].minute, 59);
    EXPECT_EQ(back.schedule[0].weekday, 7);
    EXPECT_EQ(back.schedule[1].enabled, 0u);
    EXPECT_EQ(back.schedule[1].hour, 5);
    EXPECT_EQ(back.schedule[1].minute, 30);
    EXPECT_EQ(back.schedule[1].weekday, 2);
    EXPECT_EQ(back.schedule[2].hour, 24);
    EXPECT_EQ(back.schedule[2].weekday, 3);
}

// The options are written first: when the schedules' write then fails, the
// server keeps the new options and the dialog stays open with what was entered.
TEST_F(ServerManagement, OptionsStayChangedWhenTheSchedulesFail)
{
    LogInServer();
    router.AcceptMessages();
    bool ended = true;
    std::string stillShown;
    OpenOptions([&](CServerManagementDlg& dlg) {
        ui::Dialog& page = *dlg.GetPage(IDD_SVR_PAGE_ALARM_NOTIFICATION);
        ASSERT_TRUE(ui::test::Type(page, IDC_SVR_SMTP_SERVER, "smtp.example.org"));
        // The options' write goes through (a harmless fault on its reply);
        // the schedules' reply comes back as another class's, a failed write
        // to the client.
        ASSERT_EQ(server->Control("fault late 1"), "ok");
        ASSERT_EQ(server->Control("fault cid 99"), "ok");
        Answer(true);
        ASSERT_TRUE(ui::test::Click(dlg, ui::IDOK));
        ended = dlg.IsEnded();
        stillShown = page.GetDlgItemText(IDC_SVR_SMTP_SERVER);
    });
    EXPECT_FALSE(ended);
    EXPECT_EQ(stillShown, "smtp.example.org");
    EXPECT_STREQ(OnServer<ServerOptionsRecord>(kTableServerOptions).smtpServer, "smtp.example.org");
    ASSERT_FALSE(router.messages.empty());
    EXPECT_NE(router.messages.back().find("Fail to update data"), std::string::npos) << router.messages.back();
}

// OK waits for 'm': without it nothing reaches the server, whatever the
// dialog shows. That it waits for both tables, read or not, is a row of
// the read-then-write table (tests/server/ReadThenWriteServerTest.cpp).
TEST_F(ServerManagement, OkWaitsForTheRightToChange)
{
    struct Case {
        const char* name;
        const char* user;
        const char* password;
        std::string managerRights;
        bool okEnabled;
    };
    std::string qOnFunction0 = std::string(63, 'm');
    qOnFunction0[0] = 'q';
    const Case cases[] = {
        {"administrator", "admin", "admin", {}, true},
        {"'q' without 'm'", "manager", "manager1", qOnFunction0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogInAs(c.user, c.password, c.managerRights);
        router.AcceptMessages();
        bool okEnabled = false;
        std::string community;
        OpenOptions([&](CServerManagementDlg& dlg) {
            okEnabled = dlg.IsControlEnabled(ui::IDOK) != 0;
            community = Shown(dlg, IDD_SVR_PAGE_NORTH_BOUND, IDC_SVR_COMMUNITY);
            EXPECT_TRUE(dlg.NorthBoundPage().Item<ui::Edit>(IDC_SVR_COMMUNITY)->IsPassword());
            if (!okEnabled) {
                server->Control("requests-clear");
                (void)ui::test::Click(dlg, ui::IDOK);
                EXPECT_EQ(server->Control("requests"), "ok") << "nothing written";
            }
        });
        EXPECT_EQ(okEnabled, c.okEnabled);
        EXPECT_EQ(community, "public") << "the server's community, read";
    }
}

// The manager's address dialog: a blank address and a port outside 1..65535
// are refused (a port of 70000 would lose its top bits in the record).
TEST_F(ServerManagement, TheAddressDialogRefusesABlankAddressAndAPortOutOfRange)
{
    LogInServer();
    struct Case {
        const char* address;
        const char* port;
        const char* hint; // null: accepted
    };
    const Case cases[] = {
        {"10.1.2.3", "70000", "Please enter an integer between 1 and 65535."},
        {"10.1.2.3", "0", "Please enter an integer between 1 and 65535."},
        {"", "162", "incorrect IP address"},
        {"10.1.2.3", "65535", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.port);
        CIpAddressDlg dlg;
        std::string hint;
        router.On(IDD_IP_ADDRESS, [&](ui::Dialog& d) {
            ASSERT_TRUE(ui::test::Type(d, IDC_IP_ADDRESS, c.address));
            ASSERT_TRUE(ui::test::Type(d, IDC_IP_PORT, c.port));
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            hint = dlg.GetHintText();
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        const int result = dlg.DoModal();
        if (c.hint != nullptr) {
            EXPECT_EQ(result, ui::IDCANCEL);
            EXPECT_EQ(hint, c.hint);
        } else {
            EXPECT_EQ(result, ui::IDOK);
            EXPECT_EQ(dlg.GetPort(), 65535);
            EXPECT_EQ(FormatIpAddress(dlg.GetAddress().data()), "10.1.2.3");
        }
    }
}

} // namespace
} // namespace ovram
