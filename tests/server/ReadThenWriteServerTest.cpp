// The read-then-write table's rows of the server's own dialogs that write
// (see tests/support/ReadThenWrite.h): a failed read leaves their write
// greyed or refused with a message, and nothing reaches the server. They
// serve the server alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LocationDlg.h"
#include "app/LocationListDlg.h"
#include "core/wire/layouts/LogonRecords.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/ServerAdmin.h"
#include "res/ids/ServerHost.h"
#include "res/ids/Templates.h"
#include "res/ids/Users.h"
#include "server/ConfigurationVerificationDlg.h"
#include "server/DatabaseBackupDlgs.h"
#include "server/ServerHostDlgs.h"
#include "server/ServerManagementDlgs.h"
#include "server/TemplateDownloadDlg.h"
#include "server/users/OnlineUserDlgs.h"
#include "server/users/UserAccessControlListDlg.h"
#include "server/users/UserAccountDlgs.h"
#include "tests/support/ReadThenWrite.h"

namespace ovram {
namespace {

using test::AfterFailedRead, test::Peer, test::ReadThenWrite, test::WritingDialog;

// A location of the server simulator's sample network.
constexpr int kSampleLocation = 2;

template <class Dialog>
std::function<std::unique_ptr<CKDialog>()> MakeServerDialog()
{
    return [] { return std::make_unique<Dialog>(); };
}

std::vector<WritingDialog> ServerWritingDialogs()
{
    const std::vector<std::uint8_t> show{kAccessShow};
    const std::vector<std::uint8_t> modify{kAccessModify};
    return {
        {"server/ServerHostDlgs.cpp", "server clock, Set", IDD_SERVER_SYSTEM_DATE_TIME, IDC_MODIFY, show,
         MakeServerDialog<CServerSystemDateTimeDlg>(), Peer::Server},
        // Both of the server's tables or neither: the options unread, OK
        // stays greyed and no page's default goes out.
        {"server/ServerManagementDlgs.cpp", "server options", IDD_SERVER_MANAGEMENT, ui::IDOK, modify,
         MakeServerDialog<CServerManagementDlg>(), Peer::Server},
        // Delete and Restore take the file from a row the list read.
        {"server/DatabaseBackupDlgs.cpp", "database backups, Delete", IDD_DB_BACKUP_FILES, IDC_DELETE, show,
         MakeServerDialog<CDatabaseBackupFileListDlg>(), Peer::Server},
        {"server/DatabaseBackupDlgs.cpp", "database backups, Restore", IDD_DB_BACKUP_FILES, IDC_RESTORE, show,
         MakeServerDialog<CDatabaseBackupFileListDlg>(), Peer::Server},
        // Delete takes the user from the chosen row, and nothing else.
        {"server/users/UserAccountDlgs.cpp", "user list, Delete with no user chosen", IDD_USER_LIST, IDC_DELETE,
         show, MakeServerDialog<CUserListDlg>(), Peer::Server},
        // Server to NE downloads the kinds the person checks from the
        // server's templates; a failed verification only leaves its display
        // clear, so the download may go out.
        {"server/ConfigurationVerificationDlg.cpp", "configuration verification, Server to NE",
         IDD_CONFIGURATION_VERIFICATION, IDC_VERIFY_SERVER_TO_NE, modify,
         test::Make<CConfigurationVerificationDlg>(), Peer::Server, AfterFailedRead::SendsTypedCommand},
        // A forced log-off goes to the user of the chosen row, and a mail
        // is what the person types: neither goes out with none.
        {"server/users/OnlineUserDlgs.cpp", "online users, Force Logout with no user chosen", IDD_USER_ONLINE_LIST,
         IDC_FORCE_LOGOUT, show, MakeServerDialog<CUserOnlineListDlg>(), Peer::Server},
        {"server/users/OnlineUserDlgs.cpp", "instant mail, nothing typed", IDD_INSTANT_POPUP_MAIL, ui::IDOK, show,
         MakeServerDialog<CInstantPopupMailDlg>(), Peer::Server},
        // A location added is typed whole: OK with nothing typed sends nothing.
        {"app/LocationDlg.cpp", "location, nothing typed", IDD_LOCATION, ui::IDOK, {kAccessAdd},
         MakeServerDialog<CLocationDlg>(), Peer::Server},
        // Delete takes the location of the chosen row, and nothing else.
        {"app/LocationListDlg.cpp", "location list, Delete with no location chosen", IDD_LOCATION_LIST, IDC_DELETE,
         show,
         [] {
             auto dlg = std::make_unique<CLocationListDlg>();
             dlg->SetLocationId(kSampleLocation);
             return std::unique_ptr<CKDialog>(std::move(dlg));
         },
         Peer::Server},
    };
}

// ---- the untouched round trip

const std::vector<test::Edge> kAsTheSampleHoldsIt = {{"as the sample holds it"}};

test::Edge OptionsEdge(std::string what, std::function<void(ServerOptionsRecord&)> change)
{
    return {std::move(what), "", [change](test::EdgePeer& peer) {
                peer.Change<ServerOptionsRecord>(kTableServerOptions, change);
            }};
}

std::vector<test::RoundTripRow> ServerRoundTripRows()
{
    const std::vector<std::uint8_t> show{kAccessShow};
    const std::vector<std::uint8_t> modify{kAccessModify};
    const std::vector<std::uint8_t> add{kAccessAdd};
    using test::Composed, test::Edge, test::ThroughRow;
    return {
        {"server/ServerManagementDlgs.cpp",
         "CServerManagementDlg CServerAutoBackupPage CServerNeAutoSyncPage CServerNorthBoundPage",
         "server options", IDD_SERVER_MANAGEMENT, ui::IDOK, modify, MakeServerDialog<CServerManagementDlg>(),
         Peer::Server,
         {OptionsEdge("a time-out and an agent port of 0, a sync period of 1,800 s",
                      [](ServerOptionsRecord& r) {
                          r.snmpTimeout = 0;
                          r.agentPort = 0;
                          r.timeSyncPeriod = 1800;
                          r.trapSending = 2;
                          r.profileAutoSync = 7;
                      }),
          OptionsEdge("a sync period of 5,400 s, days past their ranges",
                      [](ServerOptionsRecord& r) {
                          r.timeSyncPeriod = 5400;
                          r.historyAlarmDays = 31;
                          r.oneDayPmDays = 0;
                          r.operationLogDays = 366;
                          r.alarmPollMinutes = 1441;
                      }),
          {"schedules no list names",
           "",
           [](test::EdgePeer& peer) {
               peer.Change<ServerBackupScheduleRecord>(kTableBackupSchedules, [](ServerBackupScheduleRecord& r) {
                   r.schedule[0] = {7, 25, 60, 9, 0};
                   r.schedule[1] = {2, 24, 99, 8, 0};
               });
           }}},
         {}},
        // Set sends this computer's time, which the Part composes.
        {"server/ServerHostDlgs.cpp", "CServerSystemDateTimeDlg", "server clock, Set", IDD_SERVER_SYSTEM_DATE_TIME,
         IDC_MODIFY, show, MakeServerDialog<CServerSystemDateTimeDlg>(), Peer::Server, kAsTheSampleHoldsIt,
         {{"the server's clock, set to this computer's time", nullptr, "table 60 "}}},
        {"server/DatabaseBackupDlgs.cpp", "CDatabaseBackupFileListDlg", "database backups, Delete with none chosen",
         IDD_DB_BACKUP_FILES, IDC_DELETE, show, MakeServerDialog<CDatabaseBackupFileListDlg>(), Peer::Server,
         kAsTheSampleHoldsIt},
        {"server/DatabaseBackupDlgs.cpp", "CDatabaseBackupFileListDlg", "database backups, Restore with none chosen",
         IDD_DB_BACKUP_FILES, IDC_RESTORE, show, MakeServerDialog<CDatabaseBackupFileListDlg>(), Peer::Server,
         kAsTheSampleHoldsIt},
        // A backup's name is typed: nothing typed, nothing goes.
        {"server/DatabaseBackupDlgs.cpp", "CDatabaseBackupDlg", "a new database backup, nothing typed", IDD_DB_BACKUP,
         ui::IDOK, add, MakeServerDialog<CDatabaseBackupDlg>(), Peer::Server, kAsTheSampleHoldsIt},
        {"server/users/UserAccountDlgs.cpp", "CUserListDlg", "user list, Delete with no user chosen", IDD_USER_LIST,
         IDC_DELETE, modify, MakeServerDialog<CUserListDlg>(), Peer::Server, kAsTheSampleHoldsIt},
        {"server/users/UserAccountDlgs.cpp", "CUserListDlg CUserDataSettingDlg", "user, from the list", IDD_USER_LIST,
         IDC_MODIFY, modify, MakeServerDialog<CUserListDlg>(), Peer::Server, kAsTheSampleHoldsIt, {},
         ThroughRow(IDC_LIST, 1, IDC_MODIFY, IDD_USER_DATA_SETTING)},
        {"server/users/UserAccountDlgs.cpp", "CUserListDlg CUserDataSettingDlg", "user, added, nothing typed",
         IDD_USER_LIST, IDC_ADD, add, MakeServerDialog<CUserListDlg>(), Peer::Server, kAsTheSampleHoldsIt, {},
         ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_USER_DATA_SETTING)},
        // Save sends the rights read, none changed.
        {"server/users/UserAccessControlListDlg.cpp", "CUserAccessControlListDlg", "rights, Save", IDD_USER_ACCESS_CONTROL,
         IDC_ACL_SAVE, modify, MakeServerDialog<CUserAccessControlListDlg>(), Peer::Server, kAsTheSampleHoldsIt},
        // Server to NE downloads the kinds the person checks: none is.
        {"server/ConfigurationVerificationDlg.cpp", "CConfigurationVerificationDlg",
         "configuration verification, Server to NE with nothing checked", IDD_CONFIGURATION_VERIFICATION,
         IDC_VERIFY_SERVER_TO_NE, modify, test::Make<CConfigurationVerificationDlg>(), Peer::Server,
         kAsTheSampleHoldsIt},
        {"server/users/OnlineUserDlgs.cpp", "CUserOnlineListDlg", "online users, Force Logout with no user chosen",
         IDD_USER_ONLINE_LIST, IDC_FORCE_LOGOUT, show, MakeServerDialog<CUserOnlineListDlg>(), Peer::Server,
         kAsTheSampleHoldsIt},
        {"server/users/OnlineUserDlgs.cpp", "CInstantPopupMailDlg", "instant mail, nothing typed",
         IDD_INSTANT_POPUP_MAIL, ui::IDOK, show, MakeServerDialog<CInstantPopupMailDlg>(), Peer::Server,
         kAsTheSampleHoldsIt},
        // Download goes to the NEs checked: none is.
        {"server/TemplateDownloadDlg.cpp", "CTemplateDownloadDlg", "template download with no NE checked",
         IDD_TEMPLATE_DOWNLOAD, IDC_TEMPLATE_DOWNLOAD, modify,
         [] {
             auto dlg = std::make_unique<CTemplateDownloadDlg>();
             const std::uint8_t one = 0;
             dlg->SetEntry(0, kAllModelTypes, CPreparedRequest::Of(kTableWriteFlash, one));
             dlg->SetLocationId(kSampleLocation);
             return std::unique_ptr<CKDialog>(std::move(dlg));
         },
         Peer::Server, kAsTheSampleHoldsIt},
        // A location added is typed whole: OK with nothing typed sends nothing.
        {"app/LocationDlg.cpp", "CLocationDlg", "location, added with nothing typed", IDD_LOCATION, ui::IDOK, add,
         MakeServerDialog<CLocationDlg>(), Peer::Server, kAsTheSampleHoldsIt},
        {"app/LocationDlg.cpp", "CLocationDlg", "location", IDD_LOCATION, ui::IDOK, modify,
         [] {
             auto dlg = std::make_unique<CLocationDlg>();
             dlg->SetLocationId(kSampleLocation);
             return std::unique_ptr<CKDialog>(std::move(dlg));
         },
         Peer::Server, kAsTheSampleHoldsIt},
        {"app/LocationListDlg.cpp", "CLocationListDlg", "location list, Delete with no location chosen",
         IDD_LOCATION_LIST, IDC_DELETE, show,
         [] {
             auto dlg = std::make_unique<CLocationListDlg>();
             dlg->SetLocationId(kSampleLocation);
             return std::unique_ptr<CKDialog>(std::move(dlg));
         },
         Peer::Server, kAsTheSampleHoldsIt},
    };
}

TEST_F(ReadThenWrite, AnUntouchedWriteLeavesTheServerAsItWas)
{
    ExpectUntouchedRoundTrip(ServerRoundTripRows(), Peer::Server);
}

TEST_F(ReadThenWrite, AFailedServerReadLeavesTheWriteGreyedOrRefusedAndSendsNothing)
{
    ExpectNoWriteAfterAFailedRead(ServerWritingDialogs(), Peer::Server);
}

} // namespace
} // namespace ovram
