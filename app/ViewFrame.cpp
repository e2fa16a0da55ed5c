/*
 * Passes each call on to the main frame running at that moment, looked up anew through
 * CMainFrame::Current(), so no frame pointer is kept between calls. Without a frame, setters do
 * nothing and getters return a fixed default such as 0, an empty name or a null image list. Two
 * methods do more than forward: RefreshNow posts a timer message, and DeleteNe sends a command
 * with the frame's active view taken out for its duration.
 */
#include "app/ViewFrame.h"

#include "app/MainFrame.h"
#include "platform/Messages.h"
#include "res/ids/Menus.h"

namespace ovram {

namespace {
constexpr int kNoNeIcon = 27; // the list icon of an NE that cannot be shown by state
}

std::uint8_t CMainFrameLink::GetSelectionSource() const
{
    const CMainFrame* f = CMainFrame::Current();
    return f != nullptr ? f->GetSelectionSource() : 0;
}

void CMainFrameLink::SetSelectionSource(std::uint8_t viewCode)
{
    if (CMainFrame* f = CMainFrame::Current())
        f->SetSelectionSource(viewCode);
}

std::uint32_t CMainFrameLink::GetSelectedLocation() const
{
    const CMainFrame* f = CMainFrame::Current();
    return f != nullptr ? f->GetSelectedLocation() : 0;
}

void CMainFrameLink::SetSelectedLocation(std::uint32_t locationId)
{
    if (CMainFrame* f = CMainFrame::Current())
        f->SetSelectedLocation(locationId);
}

std::uint32_t CMainFrameLink::GetSelectedNe() const
{
    const CMainFrame* f = CMainFrame::Current();
    return f != nullptr ? f->GetSelectedNe() : 0;
}

void CMainFrameLink::SetSelectedNe(std::uint32_t neId, const EntityAddress* address)
{
    if (CMainFrame* f = CMainFrame::Current())
        f->SetSelectedNe(neId, address);
}

CEntityRef CMainFrameLink::GetSelectedEntity()
{
    CMainFrame* f = CMainFrame::Current();
    return f != nullptr ? f->GetSelectedEntity() : CEntityRef();
}

std::string CMainFrameLink::GetUserName() const
{
    const CMainFrame* f = CMainFrame::Current();
    return f != nullptr ? f->GetUserName() : std::string();
}

void CMainFrameLink::SetUserName(const char* name)
{
    if (CMainFrame* f = CMainFrame::Current())
        f->SetUserName(name);
}

void CMainFrameLink::SetViewTabs(int kind, int wanted)
{
    if (CMainFrame* f = CMainFrame::Current())
        f->SetViewTabs(kind, wanted);
}

const ui::ImageList* CMainFrameLink::GetListImages() const
{
    const CMainFrame* f = CMainFrame::Current();
    // This is the address of the object the frame refers to, not a copy: the caller must not free
    // it and should ask again rather than keep it.
    return f != nullptr ? &f->GetListImages() : nullptr;
}

int CMainFrameLink::GetNeIcon(CNeRecord* ne, int shelf)
{
    CMainFrame* f = CMainFrame::Current();
    return f != nullptr ? f->GetNeIcon(ne, shelf) : kNoNeIcon;
}

int CMainFrameLink::GetEntityIcon(CNeRecord* ne, int state, int shelf)
{
    CMainFrame* f = CMainFrame::Current();
    return f != nullptr ? f->GetEntityIcon(ne, state, shelf) : kNoNeIcon;
}

ui::Color CMainFrameLink::GetTreeTextColor(int image) const
{
    const CMainFrame* f = CMainFrame::Current();
    return f != nullptr ? f->GetTreeTextColor(image) : 0;
}

ui::Color CMainFrameLink::GetNeTextColor(CNeRecord* ne)
{
    CMainFrame* f = CMainFrame::Current();
    return f != nullptr ? f->GetNeTextColor(ne) : 0;
}

ui::Color CMainFrameLink::GetTreeBackColor(bool selected) const
{
    const CMainFrame* f = CMainFrame::Current();
    // White, which keeps text readable in the default colour 0, black; without a frame, selected
    // makes no difference.
    return f != nullptr ? f->GetTreeBackColor(selected) : 0xFFFFFF;
}

bool CMainFrameLink::IsBlinkOn() const
{
    const CMainFrame* f = CMainFrame::Current();
    return f != nullptr && f->IsBlinkOn();
}

void CMainFrameLink::RefreshNow()
{
    // Posted rather than called, so the refresh starts from the message loop after the caller has
    // returned, not in the middle of the caller's own work.
    if (CMainFrame* f = CMainFrame::Current())
        f->PostMessage(ui::WM_TIMER, CMainFrame::kRefreshNowTimer);
}

void CMainFrameLink::Activate(CKFormView& view)
{
    if (CMainFrame* f = CMainFrame::Current())
        f->SetActiveView(&view);
}

bool CMainFrameLink::HandlesDeleteNe() const
{
    const CMainFrame* f = CMainFrame::Current();
    return f != nullptr && f->IsCommandAvailable(ID_DELETE_NE);
}

void CMainFrameLink::DeleteNe()
{
    CMainFrame* f = CMainFrame::Current();
    if (f == nullptr)
        return;
    // The command goes to the frame's own handler: the view that asks steps
    // aside as the frame's active view meanwhile, or the frame would hand the
    // command straight back to it.
    CKFormView* active = f->GetActiveView();
    f->SetActiveView(nullptr);
    // Sent rather than posted: the handler must be done before the view is put back below, or the
    // command would find that view active again.
    f->SendCommand(ID_DELETE_NE, ui::CMD_MENU);
    // The frame may no longer be the running one once the command returns. The test compares f by
    // address only, and f is used again just when it is still current.
    if (CMainFrame::Current() == f)
        f->SetActiveView(active);
}

} // namespace ovram
