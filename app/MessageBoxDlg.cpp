/*
 * Shows a message with one to three buttons and ends with the result id of the one pressed.
 * SetMessage and SetCaption only store shortened copies, so they must be called before
 * OnInitDialog, which fills the controls from them. There the style is turned into results_ first,
 * because the button layout, the default button, the icon and OnButton all depend on it.
 */
#include "app/MessageBoxDlg.h"

#include "app/MessageOps.h"
#include "platform/ImageList.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Pictures.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Button labels by result id.
int LabelOf(int result)
{
    switch (result) {
    case ui::IDABORT: return IDS_BUTTON_ABORT;
    case ui::IDCANCEL: return IDS_BUTTON_CANCEL;
    case ui::IDIGNORE: return IDS_BUTTON_IGNORE;
    case ui::IDNO: return IDS_BUTTON_NO;
    case ui::IDOK: return IDS_BUTTON_OK;
    case ui::IDRETRY: return IDS_BUTTON_RETRY;
    case ui::IDYES: return IDS_BUTTON_YES;
    default: return 0;
    }
}

struct ButtonSet {
    std::array<int, 3> results; // -1: hidden
    bool moveRight;             // two buttons take the two right-hand places
};

// The low four bits choose the buttons; 0 and values not listed give a single OK. Style 0x104, for
// example, gives Yes and No here, and its next field of 1 makes FocusDefaultButton pick No.
ButtonSet SetFor(unsigned style)
{
    switch (style & 0xF) {
    case 1: return {{ui::IDOK, ui::IDCANCEL, -1}, true};
    case 2: return {{ui::IDABORT, ui::IDRETRY, ui::IDIGNORE}, false};
    case 3: return {{ui::IDYES, ui::IDNO, ui::IDCANCEL}, false};
    case 4: return {{ui::IDYES, ui::IDNO, -1}, true};
    case 5: return {{ui::IDRETRY, ui::IDCANCEL, -1}, true};
    default: return {{ui::IDOK, -1, -1}, false};
    }
}

} // namespace

CMessageBoxDlg::CMessageBoxDlg(ui::Window* parent) : CKDialog(IDD_MESSAGE_BOX, parent)
{
    caption_ = GetAppTitle().substr(0, kMaxCaption);
    SetHintLineOn(0);
    SetRegisterAsActive(0);
}

void CMessageBoxDlg::SetMessage(const char* text, unsigned style)
{
    text_ = text != nullptr ? std::string(text).substr(0, kMaxText) : std::string();
    style_ = style;
}

void CMessageBoxDlg::SetCaption(const std::string& caption) { caption_ = caption.substr(0, kMaxCaption); }

bool CMessageBoxDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    SetText(caption_);
    for (std::size_t i = 0; i < kButtonIds.size(); ++i)
        OnCommandId(kButtonIds[i], [this, i] { OnButton(i); });

    // The text control shows lines at line feeds; carriage returns are dropped
    // so that "\r\n" and "\n" give the same lines.
    std::string shown;
    for (char c : text_)
        if (c != '\r')
            shown += c;
    SetDlgItemText(IDC_INFO_TEXT, shown);

    const ButtonSet set = SetFor(style_);
    results_ = set.results;
    // The places are read before any button moves: once the first button has gone to the second
    // place, reading there would give a changed layout.
    std::array<ui::Rect, 3> places{};
    for (std::size_t i = 0; i < 3; ++i)
        if (ui::Window* b = GetDlgItem(kButtonIds[i]))
            places[i] = b->GetRectInParent();
    const int shownCount = static_cast<int>(std::count_if(results_.begin(), results_.end(), [](int r) { return r >= 0; }));
    for (std::size_t i = 0; i < 3; ++i) {
        auto* b = Item<ui::Button>(kButtonIds[i]);
        if (b == nullptr)
            continue;
        b->SetDefault(false);
        if (results_[i] < 0) {
            b->Show(false);
            continue;
        }
        b->SetText(ui::LoadString(LabelOf(results_[i])));
        b->Show(true);
        // A single button takes the rightmost place. With moveRight the third result is -1 and was
        // skipped above, so i + 1 is at most 2.
        if (shownCount == 1)
            b->Move(places[2], false);
        else if (set.moveRight)
            b->Move(places[i + 1], false);
    }

    FocusDefaultButton();
    SetIcon();
    return false; // the focus is set
}

void CMessageBoxDlg::FocusDefaultButton()
{
    // The second button when asked for (and shown), else the first.
    const bool second = ((style_ >> 8) & 0xF) == 1 && results_[1] >= 0;
    if (auto* focus = Item<ui::Button>(kButtonIds[second ? 1 : 0])) {
        focus->SetDefault(true);
        focus->SetFocus();
    }
}

// Needs results_ to be filled already: the number of visible buttons chooses the picture, a note
// for one and a question for more.
void CMessageBoxDlg::SetIcon()
{
    const int shownCount = static_cast<int>(std::count_if(results_.begin(), results_.end(), [](int r) { return r >= 0; }));
    auto* icon = Item<ui::PictureControl>(IDC_MESSAGE_ICON);
    if (icon == nullptr)
        return;
    const ui::Rect r = icon->GetRectInParent();
    icon->Move({r.left, r.top, r.left + 32, r.top + 32}, false);
    icon->SetImage(ui::LoadPicture(shownCount <= 1 ? IDB_NOTE : IDB_QUESTION));
}

void CMessageBoxDlg::OnButton(std::size_t index) { EndDialog(results_[index]); }

} // namespace ovram
