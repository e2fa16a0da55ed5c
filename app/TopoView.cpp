/*
 * Copies the frame's selected location, NE, entity and user name into the form on Refresh, reading
 * them through a link of its own unless SetFrameLink supplies another.
 */
#include "app/TopoView.h"

#include "app/ViewFrame.h"
#include "res/ids/Views.h"

namespace ovram {

CTopoView::CTopoView()
    : CKFormView(IDD_TOPO_VIEW), ownFrame_(std::make_unique<CMainFrameLink>()), frame_(ownFrame_.get())
{
    SetViewCode(kViewTopology);
    // The form's one command does nothing, and it stays with this view.
    OnCommandId(ID_TOPO_IDLE, [] {});
}

CTopoView::~CTopoView() = default;

// The caller keeps ownership of frame, which must stay alive while set here.
void CTopoView::SetFrameLink(IViewFrame* frame) { frame_ = frame != nullptr ? frame : ownFrame_.get(); }

void CTopoView::Refresh()
{
    if (frame_->GetSelectionSource() == GetViewCode())
        return;
    SetLocationId(static_cast<int>(frame_->GetSelectedLocation()));
    const CEntityRef entity = frame_->GetSelectedEntity();
    SetNeEntity(static_cast<int>(frame_->GetSelectedNe()), &entity);
    const std::string user = frame_->GetUserName();
    SetUserName(user.c_str());
}

} // namespace ovram
