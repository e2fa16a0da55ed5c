#include "app/LocationIndicatorDlg.h"

#include "res/ResourceIds.h"

namespace ovram {

CLocationIndicatorDlg::CLocationIndicatorDlg() : CKDialog(IDD_LOCATION_INDICATOR) {}

bool CLocationIndicatorDlg::CreateHidden(ui::Window*) { return false; }
void CLocationIndicatorDlg::ShowNe(int) {}
void CLocationIndicatorDlg::ShowEntity(const EntityAddress&) {}
void CLocationIndicatorDlg::ShowMapPosition(float, float, int) {}
std::string CLocationIndicatorDlg::FormatCoordinate(float, bool) { return {}; }
void CLocationIndicatorDlg::OnFirstShowHook() {}

} // namespace ovram
