#include "app/AboutView.h"

#include "app/BaseIds.h"

namespace ovram {

CAboutView::CAboutView() : CKFormView(ids::IDD_ABOUT_VIEW) { SetViewCode(kViewAbout); }

void CAboutView::OnDrawHook(ui::DeviceContext& dc) { dc.FillSolidRect(GetClientRect(), 0xFFFFFF); }

} // namespace ovram
