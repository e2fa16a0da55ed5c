/*
 * Fills the About dialog when it is first shown and gives it a picture when it is drawn. The
 * application's direct-control state picks one of two notice controls, and the maker line is added
 * to the visible one alone.
 */
#include "app/AboutDlg.h"

#include <cstdio>

#include "app/ManagerApp.h"
#include "platform/DeviceContext.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Shell.h"

namespace ovram {

namespace {

constexpr char kMakerLine[] = "Made by the Ovram developers.";

} // namespace

CAboutDlg::CAboutDlg(ui::Window* parent) : CKDialog(IDD_ABOUT, parent) {}

void CAboutDlg::OnFirstShowHook()
{
    char version[128];
    std::snprintf(version, sizeof version, "%s , Version %u.%u.%u.%u", App().GetAppTitle().c_str(),
                  unsigned(kProductVersion[0]), unsigned(kProductVersion[1]), unsigned(kProductVersion[2]),
                  unsigned(kProductVersion[3]));
    SetDlgItemText(IDC_ABOUT_VERSION, version);
    const bool direct = App().IsDirectControl() != 0;
    const int shown = direct ? IDC_ABOUT_DIRECT_TEXT : IDC_INFO_TEXT;
    ShowControl(IDC_ABOUT_DIRECT_TEXT, direct ? 1 : 0);
    ShowControl(IDC_INFO_TEXT, direct ? 0 : 1);
    // The line is added to the text already there, so a second run would show it twice; this
    // belongs in the first-show hook.
    SetDlgItemText(shown, GetDlgItemText(shown) + "\n" + kMakerLine);
}

void CAboutDlg::OnDrawHook(ui::DeviceContext& /*dc*/)
{
    if (auto* icon = Item<ui::PictureControl>(IDC_MESSAGE_ICON); icon != nullptr && icon->GetImage().IsNull())
        icon->SetImage(ui::LoadPicture(IDB_LOGIN));
}

} // namespace ovram
