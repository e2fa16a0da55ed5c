#pragma once
// CTopoView: the topology view of the right pane (view code 4). It follows
// the frame's selection like the location tree does and shows its blank
// form; no view tab leads to it.

#include "app/KFormView.h"

namespace ovram {

class CTopoView : public CKFormView {
public:
    CTopoView();

    // Takes the frame's selection when another view made it.
    void Refresh() override;

protected:
    void OnInitialUpdate() override;
    void OnSize(int width, int height) override;
};

} // namespace ovram
