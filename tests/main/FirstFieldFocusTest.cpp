// The dialogs whose first act is typing, in the running client: each opens
// with the field typed first holding the keyboard, so that a name typed at
// once lands there ("Data is blank" otherwise). The login names the user
// field, or the password once the user is known (after a log-out).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GeoSearchDlg.h"
#include "app/GroupSearchDlg.h"
#include "app/LoginDlg.h"
#include "kit/KDialog.h"
#include "ne/NeConfigurationBackupDlgs.h"
#include "platform/TestDriver.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/RackMap.h"
#include "res/ids/ServerAdmin.h"
#include "res/ids/Shell.h"
#include "res/ids/Users.h"
#include "res/ids/Views.h"
#include "server/DatabaseBackupDlgs.h"
#include "server/users/OnlineUserDlgs.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

class FirstFieldFocus : public test::ClientFixture {};

TEST_F(FirstFieldFocus, ADialogOfTypingOpensWithItsFirstFieldHoldingTheKeyboard)
{
    LogInServer();
    router.AcceptMessages();
    const struct {
        const char* what;
        std::function<std::unique_ptr<CKDialog>()> make;
        int templateId;
        int field;
    } cases[] = {
        {"an NE configuration backup's name",
         [] {
             auto d = std::make_unique<CNeConfigurationBackupDlg>();
             d->SetNeEntity(1);
             return d;
         },
         IDD_NE_CONFIG_BACKUP, IDC_BACKUP_FILE_NAME},
        {"a database backup's name", [] { return std::make_unique<CDatabaseBackupDlg>(); }, IDD_DB_BACKUP,
         IDC_BACKUP_FILE_NAME},
        {"an instant mail's text", [] { return std::make_unique<CInstantPopupMailDlg>(); }, IDD_INSTANT_POPUP_MAIL,
         IDC_MAIL_TEXT},
        {"the tree's search", [] { return std::make_unique<CGroupSearchDlg>(); }, IDD_GROUP_SEARCH, IDC_SEARCH_TEXT},
        {"the map's search", [] { return std::make_unique<CGeoSearchDlg>(); }, IDD_GEO_SEARCH, IDC_SEARCH_TEXT},
        {"a login without a user", [] { return std::make_unique<CLoginDlg>(); }, IDD_LOGIN, IDC_LOGIN_USER},
        {"a login after a log-out, its user known",
         [] {
             auto d = std::make_unique<CLoginDlg>();
             d->GetValues().userName = "admin";
             return d;
         },
         IDD_LOGIN, IDC_LOGIN_PASSWORD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CKDialog> dlg = c.make();
        bool focused = false;
        router.On(c.templateId, [&](ui::Dialog& d) {
            focused = test::PumpUntil([&] { return ui::test::HasKeyboardFocus(*d.GetDlgItem(c.field)); },
                                      test::kFunctionWait);
            d.EndDialog(ui::IDCANCEL);
        });
        (void)dlg->DoModal();
        EXPECT_TRUE(focused);
    }
}

} // namespace
} // namespace ovram
