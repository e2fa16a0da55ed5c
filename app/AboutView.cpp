/*
 * Binds the blank view's template and view code, and paints its client area white.
 */
#include "app/AboutView.h"

#include "res/ids/Dialogs.h"

namespace ovram {

CAboutView::CAboutView() : CKFormView(IDD_ABOUT_VIEW) { SetViewCode(kViewAbout); }

void CAboutView::OnDrawHook(ui::DeviceContext& dc) { dc.FillSolidRect(GetClientRect(), 0xFFFFFF); }

} // namespace ovram
