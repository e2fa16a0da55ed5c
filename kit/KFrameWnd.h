#pragma once
// CKFrameWnd: the base of the main frame. Commands of the views' controls
// reach the frame, which hands them to the view in front (its active view),
// so a view's buttons and the frame's menus share one route.

#include "platform/FrameWindow.h"

namespace ovram {

class CKFormView;

class CKFrameWnd : public ui::FrameWindow {
public:
    CKFrameWnd();
    ~CKFrameWnd() override;

    // Asks the skin host to skin the frame window; 0.
    int ApplySkin();

    CKFormView* GetActiveView() const { return activeView_; }
    void SetActiveView(CKFormView* view) { activeView_ = view; }

protected:
    // The active view's handlers first, then the frame's own (none here).
    bool OnCommand(int id, int code) override;

private:
    CKFormView* activeView_ = nullptr;
};

} // namespace ovram
