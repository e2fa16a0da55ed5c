#pragma once
// The program's own message box: the application title as caption, a text,
// one to three buttons labelled from the string table, and the id of the
// pressed button as result (IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE,
// IDYES, IDNO). The style word is the message-box type: buttons in bits 0..3,
// default button in bits 8..11 (1: the second); icon bits choose nothing.
// It has no hint line and stays out of the active-dialog chain: the dialog
// it reports for stays the one messages go to.

#include <algorithm>
#include <array>
#include <string>

#include "kit/KDialog.h"
#include "res/ids/Dialogs.h"

namespace ovram {

class CMessageBoxDlg : public CKDialog {
public:
    // The buttons, left to right.
    static constexpr std::array<int, 3> kButtonIds{IDC_MESSAGE_BUTTON1, IDC_MESSAGE_BUTTON2, IDC_MESSAGE_BUTTON3};
    static constexpr std::size_t kMaxText = 1023;
    static constexpr std::size_t kMaxCaption = 127;

    explicit CMessageBoxDlg(ui::Window* parent);

    // The text (at most 1023 characters; null leaves it empty) and the style word.
    void SetMessage(const char* text, unsigned style);
    void SetCaption(const std::string& caption);
    const std::string& GetMessageText() const { return text_; }
    unsigned GetStyle() const { return style_; }
    // The result of a button of kButtonIds (by index); -1 when hidden.
    int GetButtonResult(std::size_t index) const { return results_.at(index); }

protected:
    bool OnInitDialog() override;
    // The first show takes the focus from every control: the default button gets it back.
    void OnFirstShowHook() override { FocusDefaultButton(); }

private:
    void OnButton(std::size_t index);
    // Grows the box downwards until the text shows whole, up to half the
    // screen (a longer text scrolls).
    void FitToText();
    void SetIcon();
    void FocusDefaultButton();

    std::string caption_;
    std::string text_;
    unsigned style_ = 0;
    std::array<int, 3> results_{-1, -1, -1};
};

} // namespace ovram
