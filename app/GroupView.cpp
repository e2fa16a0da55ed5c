#include "app/GroupView.h"

#include "res/ResourceIds.h"

namespace ovram {

CGroupView::CGroupView() : CKFormView(IDD_GROUP_VIEW) { SetViewCode(kViewLocationTree); }

CGroupView::~CGroupView() = default;

void CGroupView::Refresh() {}
void CGroupView::OnDeleteNe() {}
void CGroupView::OnFind() {}
void CGroupView::OnFindNext() {}
void CGroupView::OnExport() {}
bool CGroupView::FindNext() { return false; }
std::string CGroupView::DumpText() const { return {}; }
ui::TreeView* CGroupView::Tree() const { return nullptr; }
CGroupView::Item CGroupView::FindItemByData(std::uint32_t, Item) const { return 0; }
void CGroupView::OnInitialUpdate() { CKFormView::OnInitialUpdate(); }
int CGroupView::OnNotifyHook(ui::NotifyInfo&) { return 0; }
void CGroupView::OnSize(int, int) {}
CMainFrame* CGroupView::Frame() const { return nullptr; }

} // namespace ovram
