#pragma once
// CIndexDlg: a read-only text under a caption of the caller's, such as what
// the counters of a performance list mean.
//
//   CIndexDlg dlg;
//   dlg.SetContent("ADSL Current Performance Index", text);
//   dlg.DoModal();

#include <string>

#include "kit/KDialog.h"

namespace ovram {

class CIndexDlg : public CKDialog {
public:
    explicit CIndexDlg(ui::Window* parent = nullptr);

    void SetContent(const std::string& caption, const std::string& text);
    const std::string& GetCaption() const { return caption_; }
    const std::string& GetBody() const { return text_; }

protected:
    bool OnInitDialog() override;

private:
    std::string caption_;
    std::string text_;
};

} // namespace ovram
