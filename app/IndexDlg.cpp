/*
 * Keeps the caption and text given to SetContent and puts them into the window in OnInitDialog, so
 * SetContent has to run before DoModal.
 */
#include "app/IndexDlg.h"

#include "res/ids/LocationDialogs.h"

namespace ovram {

CIndexDlg::CIndexDlg(ui::Window* parent) : CKDialog(IDD_INDEX, parent) {}

void CIndexDlg::SetContent(const std::string& caption, const std::string& text)
{
    caption_ = caption;
    text_ = text;
}

bool CIndexDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    SetText(caption_);
    SetDlgItemText(IDC_INDEX_TEXT, text_);
    return true;
}

} // namespace ovram
