#include "server/users/Register.h"

#include "app/CommandTable.h"
#include "kit/DialogOpeners.h"
#include "server/users/OnlineUserDlgs.h"
#include "server/users/OperationLogDlgs.h"
#include "server/users/UserAccessControlListDlg.h"
#include "server/users/UserAccountDlgs.h"

namespace ovram {

void RegisterUserCommands()
{
    // User administration is the server's: in direct control the dialogs'
    // requests fail on its tables and the dialogs say so themselves.
    RegisterCommandDialog<CUserAccessControlListDlg>("CUserAccessControlListDlg");
    RegisterCommandDialog<CUserListDlg>("CUserListDlg");
    RegisterCommandDialog<CUserDataSettingDlg>("CUserDataSettingDlg");
    RegisterCommandDialog<CUserOperationLogCriteriaDlg>("CUserOperationLogCriteriaDlg");
    RegisterCommandDialog<CUserOnlineListDlg>("CUserOnlineListDlg");
    RegisterOpener<opens::IncomingMail>(&CIncomingMailDlg::ShowMail);
}

} // namespace ovram
