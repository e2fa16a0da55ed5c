#pragma once
// CTopoView: the topology view of the right pane (view code 4). It follows
// the frame's selection like the location tree does and shows its blank
// form; no view tab leads to it.

#include <memory>

#include "kit/KFormView.h"

namespace ovram {

class IViewFrame;

class CTopoView : public CKFormView {
public:
    CTopoView();
    ~CTopoView() override;

    // The frame the view follows; null goes back to the running main frame.
    void SetFrameLink(IViewFrame* frame);

    // Takes the frame's selection when another view made it.
    void Refresh() override;

private:
    std::unique_ptr<IViewFrame> ownFrame_;
    IViewFrame* frame_;
};

} // namespace ovram
