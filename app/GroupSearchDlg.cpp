#include "app/GroupSearchDlg.h"

#include <algorithm>

#include "kit/DialogFields.h"
#include "res/ids/Views.h"

namespace ovram {

CGroupSearchDlg::CGroupSearchDlg() : CKDialog(IDD_GROUP_SEARCH)
{
    using S = GroupSearch;
    // The kind's buttons stand for GroupSearch::Kind in their order.
    static const Field<S> kFields[] = {
        {IDC_SEARCH_LOCATION, &S::kind, field::Radio{}},
        {IDC_SEARCH_TEXT, &S::text, field::Text{S::kMaxText}},
        {IDC_SEARCH_WHOLE_NAME, &S::wholeName, field::Check{}},
        {IDC_SEARCH_CASE, &S::caseSensitive, field::Check{}},
        {IDC_SEARCH_FROM_BEGINNING, &S::fromBeginning, field::Check{}},
    };
    BindFields(search, kFields);
    SetFocusAtFirstShow(IDC_SEARCH_TEXT);
}

bool CGroupSearchDlg::OnInitDialog()
{
    // A kind out of range searches all kinds; a text is at most its room.
    search.kind = std::min<std::uint8_t>(search.kind, GroupSearch::kAll);
    if (search.text.size() > GroupSearch::kMaxText)
        search.text.resize(GroupSearch::kMaxText);
    return CKDialog::OnInitDialog();
}

} // namespace ovram
