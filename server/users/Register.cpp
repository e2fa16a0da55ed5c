#include "server/users/Register.h"

#include <string>

#include "app/DialogOpeners.h"
#include "app/GroupView.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "res/ids/Menus.h"
#include "server/users/OnlineUserDlgs.h"
#include "server/users/OperationLogDlgs.h"
#include "server/users/UserAccessControlListDlg.h"
#include "server/users/UserAccountDlgs.h"

namespace ovram {

namespace {

// User administration is the server's: nothing of it exists in direct control.
bool ServerMode() { return App().IsDirectControl() == 0; }

// The location the frame has selected, else the login user's scope.
std::uint32_t FrameLocation(CMainFrame& frame)
{
    const std::uint32_t location = frame.GetSelectedLocation();
    return location != 0 ? location : App().UserScope();
}

// The user of the member item selected in the location tree; empty when
// the selection is no member.
std::string SelectedMember(CMainFrame& frame)
{
    auto* view = dynamic_cast<CGroupView*>(frame.GetTreeView());
    ui::TreeView* tree = view != nullptr ? view->Tree() : nullptr;
    if (tree == nullptr)
        return {};
    const auto item = tree->GetSelectedItem();
    const auto data = static_cast<std::uint32_t>(tree->GetItemData(item));
    if (item == 0 || GroupItemData::Kind(data) != GroupItemKind::Member)
        return {};
    return tree->GetItemText(item);
}

void OpenUserList(CMainFrame& frame)
{
    if (!ServerMode())
        return;
    CUserListDlg dlg;
    dlg.SetLocationId(static_cast<int>(FrameLocation(frame)));
    dlg.DoModal();
}

void OpenMember(CMainFrame& frame, std::uint8_t mode)
{
    if (!ServerMode())
        return;
    CUserDataSettingDlg dlg;
    dlg.SetAccessMode(mode);
    if (mode == kAccessAdd)
        dlg.SetLocationId(static_cast<int>(FrameLocation(frame)));
    else
        dlg.SetUserName(SelectedMember(frame).c_str());
    dlg.DoModal();
}

} // namespace

void RegisterUserCommands()
{
    CMainFrame::RegisterCommand(ID_USER_ACCESS_CONTROL, [](CMainFrame&) {
        if (!ServerMode())
            return;
        CUserAccessControlListDlg dlg;
        dlg.DoModal();
    });
    CMainFrame::RegisterCommand(ID_ACCOUNT_MANAGEMENT, OpenUserList);
    CMainFrame::RegisterCommand(ID_LOCATION_MEMBER_MANAGEMENT, OpenUserList);
    CMainFrame::RegisterCommand(ID_ADD_MEMBER, [](CMainFrame& frame) { OpenMember(frame, kAccessAdd); });
    CMainFrame::RegisterCommand(ID_SHOW_MEMBER, [](CMainFrame& frame) { OpenMember(frame, kAccessShow); });
    CMainFrame::RegisterCommand(ID_EDIT_MEMBER, [](CMainFrame& frame) { OpenMember(frame, kAccessModify); });
    CMainFrame::RegisterCommand(ID_USER_OPERATION_LOG, [](CMainFrame& frame) {
        if (!ServerMode())
            return;
        CUserOperationLogCriteriaDlg dlg;
        dlg.SetLocationId(static_cast<int>(frame.GetSelectedLocation()));
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()));
        dlg.DoModal();
    });
    CMainFrame::RegisterCommand(ID_ONLINE_USER, [](CMainFrame&) {
        if (!ServerMode())
            return;
        CUserOnlineListDlg dlg;
        dlg.DoModal();
    });
    RegisterOpener<opens::IncomingMail>(&CIncomingMailDlg::ShowMail);
}

} // namespace ovram
