// The read-then-write table's rows of the server's own dialogs that write
// (see tests/support/ReadThenWrite.h): a failed read leaves their write
// greyed or refused with a message, and nothing reaches the server. They
// serve the server alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/LocationDlg.h"
#include "app/LocationListDlg.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/ServerAdmin.h"
#include "res/ids/ServerHost.h"
#include "res/ids/Users.h"
#include "server/ConfigurationVerificationDlg.h"
#include "server/DatabaseBackupDlgs.h"
#include "server/ServerHostDlgs.h"
#include "server/ServerManagementDlgs.h"
#include "server/users/OnlineUserDlgs.h"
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

TEST_F(ReadThenWrite, AFailedServerReadLeavesTheWriteGreyedOrRefusedAndSendsNothing)
{
    ExpectNoWriteAfterAFailedRead(ServerWritingDialogs(), Peer::Server);
}

} // namespace
} // namespace ovram
