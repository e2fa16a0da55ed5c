#pragma once
// CAboutView: the blank right-hand view the frame shows when nothing with a
// view of its own is selected: a white area and nothing else.

#include "kit/KFormView.h"

namespace ovram {

class CAboutView : public CKFormView {
public:
    CAboutView();

    void OnFirstShowHook() override {}
    // The whole client area white, whatever its size.
    void OnDrawHook(ui::DeviceContext& dc) override;
};

} // namespace ovram
