#include "app/ClientOptionsDlg.h"

#include "kit/BaseHost.h"
#include "res/ids/LocationDialogs.h"

namespace ovram {

CClientOptionsDlg::CClientOptionsDlg(ui::Window* parent) : CKTabDialog(IDD_CLIENT_OPTIONS, parent) {}

bool CClientOptionsDlg::OnInitDialog()
{
    if (!CKTabDialog::OnInitDialog())
        return false;
    AddPage(IDD_ALARM_WARNING_PAGE, &alarmPage, "Alarm Warning");
    if (BaseHost().IsDirectControl() == 0) {
        AddPage(IDD_CONNECTION_PAGE, &connectionPage, "Connection");
        AddPage(IDD_MAP_OPTIONS_PAGE, &mapPage, "Map");
    }
    return true;
}

void CClientOptionsDlg::OnOK()
{
    // Every page is checked before anything is stored: a refused value keeps
    // the dialog open on its page, rather than the dialog closing with that
    // page's settings lost.
    if (UpdateAllPageData(1) == 0)
        return;
    (void)alarmPage.Save();
    if (BaseHost().IsDirectControl() == 0) {
        (void)connectionPage.Save();
        mapPage.Save();
    }
    EndDialog(ui::IDOK);
}

} // namespace ovram
