/*
 * One field table ties the search controls to the members of options, so that the dialog moves
 * their values both ways without code for each control.
 */
#include "app/GeoSearchDlg.h"

#include "kit/DialogFields.h"
#include "res/ids/RackMap.h"
#include "res/ids/Views.h"

namespace ovram {

CGeoSearchDlg::CGeoSearchDlg() : CKDialog(IDD_GEO_SEARCH)
{
    static const Field<GeoSearchOptions> kFields[] = {
        {IDC_SEARCH_TEXT, &GeoSearchOptions::text, field::Text{static_cast<int>(kMaxText)}},
        {IDC_SEARCH_WHOLE_NAME, &GeoSearchOptions::fullName, field::Check{}},
        {IDC_SEARCH_CASE, &GeoSearchOptions::matchCase, field::Check{}},
        {IDC_SEARCH_FROM_BEGINNING, &GeoSearchOptions::fromBeginning, field::Check{}},
    };
    BindFields(options, kFields);
    SetFocusAtFirstShow(IDC_SEARCH_TEXT);
}

bool CGeoSearchDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // Puts what the caller set in options into the controls.
    UpdateData(false);
    return true;
}

} // namespace ovram
