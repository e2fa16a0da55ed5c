/*
 * Offers a command to the active view first and falls back to the frame's own handling when there
 * is no live view or the view does not handle it.
 */
#include "kit/KFrameWnd.h"

#include "kit/BaseHost.h"
#include "kit/KFormView.h"
#include "kit/SkinDlg.h"

namespace ovram {

CKFrameWnd::CKFrameWnd() = default;

CKFrameWnd::~CKFrameWnd() = default;

int CKFrameWnd::ApplySkin()
{
    if (CSkinDlg* skin = BaseHost().SkinHost())
        skin->SkinWindow(this);
    return 0;
}

bool CKFrameWnd::OnCommand(int id, int code)
{
    if (activeView_ != nullptr && activeView_->Exists() && activeView_->RouteCommand(id, code))
        return true;
    return ui::FrameWindow::OnCommand(id, code);
}

} // namespace ovram
