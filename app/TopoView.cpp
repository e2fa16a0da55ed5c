#include "app/TopoView.h"

#include "res/ResourceIds.h"

namespace ovram {

CTopoView::CTopoView() : CKFormView(IDD_TOPO_VIEW) { SetViewCode(kViewTopology); }

void CTopoView::Refresh() {}
void CTopoView::OnInitialUpdate() { CKFormView::OnInitialUpdate(); }
void CTopoView::OnSize(int, int) {}

} // namespace ovram
