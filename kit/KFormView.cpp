/*
 * Runs a form made from a template as a view inside the frame. CreateView ties it to the frame,
 * dialog initialisation starts a short timer, and that timer leads to OnFirstShow; until
 * firstShowDone_ is set, OnPaint draws nothing. A command goes the long way round: OnCommand sends
 * it to the frame, which calls RouteCommand on its active view, and there the handlers run.
 */
#include "kit/KFormView.h"

#include <cstdlib>

#include "kit/BaseHost.h"
#include "kit/KFrameWnd.h"

namespace ovram {

CKFormView::CKFormView(int templateId)
    : ui::Dialog(templateId, nullptr), CListPresentation(*this, Owner::View), CControlOps(static_cast<ui::Dialog&>(*this)),
      // Until the frame gives it its code, a view carries an arbitrary one.
      viewCode_(static_cast<std::uint8_t>(std::rand()))
{
}

CKFormView::~CKFormView()
{
    // The frame holds a plain pointer to its active view, so it must be cleared here or the next
    // command would go through a destroyed object. If another view is active, it stays so.
    if (frame_ != nullptr && frame_->GetActiveView() == this)
        frame_->SetActiveView(nullptr);
}

bool CKFormView::CreateView(CKFrameWnd& frame)
{
    // Stored before Create, so that OnCommand already finds the frame for anything raised while
    // the window is being made.
    frame_ = &frame;
    if (!Create(&frame, true))
        return false;
    if (frame.GetActiveView() == nullptr)
        frame.SetActiveView(this);
    return true;
}

bool CKFormView::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    OnInitialUpdate();
    return true;
}

void CKFormView::OnInitialUpdate()
{
    SetTimer(kFirstShowTimer, 10);
    if (plainInit_ != 1)
        SetDialogFont(nullptr);
}

void CKFormView::SetDialogFont(const FontSpec* spec)
{
    viewFont_ = DialogFontFor(spec);
    ApplyFont(*this, viewFont_);
}

void CKFormView::OnTimer(int id)
{
    // Every view draws once more 100 ms after its first show, skinned or not.
    const auto firstShow = [this] {
        OnFirstShow();
        return true;
    };
    if (!RunFirstShowTimer(*this, id, {kFirstShowTimer, kDrawHookTimer}, firstShow))
        OnTimerHook(id);
}

void CKFormView::OnFirstShow()
{
    if (firstShowDone_)
        return;
    for (ui::ListView* list : Lists()) {
        list->SetFullRowSelect(true);
        list->SetGridLines(true);
    }
    OnFirstShowHook();
    FirstShowLists();
    // Set last: while the hook and FirstShowLists run, OnPaint still skips OnDrawHook and OnNotify
    // still reports the first show as pending.
    firstShowDone_ = 1;
}

void CKFormView::OnPaint(ui::DeviceContext& dc)
{
    if (firstShowDone_ && !IsMinimized())
        OnDrawHook(dc);
}

void CKFormView::OnDestroy()
{
    OnDestroyHook();
    KillTimer(kFirstShowTimer);
    KillTimer(kDrawHookTimer);
}

bool CKFormView::OnCommand(int id, int code)
{
    if (frame_ != nullptr && frame_->Exists())
        return frame_->SendCommand(id, code);
    return RouteCommand(id, code);
}

bool CKFormView::RouteCommand(int id, int code)
{
    // The qualified call matters: a plain OnCommand would land in this class's override, go back
    // to the frame and return here without end.
    const bool handled = ui::Dialog::OnCommand(id, code);
    (void)OnCommandHook(id, code);
    return handled;
}

bool CKFormView::OnNotify(ui::NotifyInfo& n, std::intptr_t& result)
{
    bool handled = HandleListNotify(n, result, firstShowDone_ != 0);
    if (n.code == ui::LVN_ITEMCHANGED) {
        // Views report every change of a list with its first selected row.
        auto* list = dynamic_cast<ui::ListView*>(n.from);
        if (list != nullptr)
            OnListSelChanged(list->GetFirstSelected(), n.idFrom);
        result = list != nullptr ? 0 : -1;
        handled = true;
    }
    // A custom draw that is already answered skips the dialog's handlers. For other codes they
    // still run, but their result counts only when nothing handled the notification before.
    if (!(n.code == ui::NM_CUSTOMDRAW && handled)) {
        std::intptr_t own = 0;
        if (ui::Dialog::OnNotify(n, own) && !handled) {
            result = own;
            handled = true;
        }
    }
    // The hook sees each notification, handled or not. A nonzero return marks it handled, with
    // result as the steps above left it.
    if (OnNotifyHook(n) != 0)
        return true;
    return handled;
}

} // namespace ovram
