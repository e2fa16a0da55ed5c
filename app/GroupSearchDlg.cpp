#include "app/GroupSearchDlg.h"

#include "res/ids/Views.h"
#include <algorithm>
#include <iterator>


namespace ovram {

namespace {
// The radio buttons of the kinds, in the order of GroupSearch::Kind.
constexpr int kKindButtons[] = {IDC_SEARCH_LOCATION, IDC_SEARCH_NE, IDC_SEARCH_MEMBER, IDC_SEARCH_ALL};
} // namespace

CGroupSearchDlg::CGroupSearchDlg() : CKDialog(IDD_GROUP_SEARCH) {}

bool CGroupSearchDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    const int kind = std::min<int>(search.kind, GroupSearch::kAll);
    CheckRadioButton(IDC_SEARCH_LOCATION, IDC_SEARCH_ALL, kKindButtons[kind]);
    SetDlgItemText(IDC_SEARCH_TEXT, search.text.substr(0, GroupSearch::kMaxText));
    CheckDlgButton(IDC_SEARCH_WHOLE_NAME, search.wholeName != 0 ? 1 : 0);
    CheckDlgButton(IDC_SEARCH_CASE, search.caseSensitive != 0 ? 1 : 0);
    CheckDlgButton(IDC_SEARCH_FROM_BEGINNING, search.fromBeginning != 0 ? 1 : 0);
    return true;
}

void CGroupSearchDlg::OnOK()
{
    search.kind = GroupSearch::kAll;
    for (std::uint8_t kind = 0; kind < std::size(kKindButtons); ++kind)
        if (IsDlgButtonChecked(kKindButtons[kind]))
            search.kind = kind;
    search.text = GetDlgItemText(IDC_SEARCH_TEXT).substr(0, GroupSearch::kMaxText);
    search.wholeName = IsDlgButtonChecked(IDC_SEARCH_WHOLE_NAME);
    search.caseSensitive = IsDlgButtonChecked(IDC_SEARCH_CASE);
    search.fromBeginning = IsDlgButtonChecked(IDC_SEARCH_FROM_BEGINNING);
    CKDialog::OnOK();
}

} // namespace ovram
