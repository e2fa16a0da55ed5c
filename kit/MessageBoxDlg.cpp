/*
 * Turns a text and a style word into a modal dialog and returns the pressed button's id. The
 * constructor and setters only store values, so they must run before DoModal; OnInitDialog reads
 * them, fills the controls and sizes the box. It also sets results_, the result id of each button
 * slot, which OnButton, FocusDefaultButton and SetIcon rely on. FitToText measures what the text
 * control holds, so it runs after the text is set and the buttons have their places.
 */
#include "kit/MessageBoxDlg.h"

#include <algorithm>
#include <string>

#include "kit/MessageOps.h"
#include "platform/Application.h"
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

ButtonSet SetFor(unsigned style)
{
    // The mask drops the default-button and icon bits: 0x124 gives 4, Yes and No. 0 and values
    // above 5 fall to the single OK button.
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
    // Stays the caption unless SetCaption replaces it before the dialog opens.
    caption_ = GetAppTitle().substr(0, kMaxCaption);
    SetHintLineOn(0);
    SetRegisterAsActive(0);
}

void CMessageBoxDlg::SetMessage(const char* text, unsigned style)
{
    // A std::string must not be built from a null pointer, hence the test first.
    text_ = text != nullptr ? std::string(text).substr(0, kMaxText) : std::string();
    style_ = style;
}

void CMessageBoxDlg::SetCaption(const std::string& caption) { caption_ = caption.substr(0, kMaxCaption); }

bool CMessageBoxDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    SetText(caption_);
    // The index is captured by value; the handler looks up results_ only when pressed, so
    // registering before results_ is filled does no harm.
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
    // All three places are read before any button moves, because the moves below aim at the
    // original layout.
    std::array<ui::Rect, 3> places{};
    for (std::size_t i = 0; i < 3; ++i)
        if (ui::Window* b = GetDlgItem(kButtonIds[i]))
            places[i] = b->GetRectInParent();
    const int shownCount = static_cast<int>(std::count_if(results_.begin(), results_.end(), [](int r) { return r >= 0; }));
    for (std::size_t i = 0; i < 3; ++i) {
        auto* b = Item<ui::Button>(kButtonIds[i]);
        if (b == nullptr)
            continue;
        // Cleared on hidden buttons too, so that FocusDefaultButton leaves exactly one default.
        b->SetDefault(false);
        if (results_[i] < 0) {
            b->Show(false);
            continue;
        }
        b->SetText(ui::LoadString(LabelOf(results_[i])));
        b->Show(true);
        // A lone button goes to the third place. A pair shifts one place right: OK from 0 to 1,
        // Cancel from 1 to 2. The index i + 1 stays within the array because the third slot of a
        // pair is hidden and was skipped above.
        if (shownCount == 1)
            b->Move(places[2], false);
        else if (set.moveRight)
            b->Move(places[i + 1], false);
    }

    FitToText();
    FocusDefaultButton();
    SetIcon();
    return false; // the focus is set
}

namespace {

// Lines the text takes when wrapped at word boundaries into `width` pixels,
// as the multi-line edit wraps it.
int WrappedLines(const ui::Window& edit, const std::string& text, int width)
{
    int lines = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        // An empty paragraph still takes a line, so "a\n" counts as two and an empty text as one.
        int count = 1;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            std::size_t next = paragraph.find(' ', at);
            // The space stays with the word before it: "ab cd" splits into "ab " and "cd", and the
            // space counts in the measured width.
            next = next == std::string::npos ? paragraph.size() : next + 1;
            const std::string word = paragraph.substr(at, next - at);
            // Without the empty test, a first word that is too wide would count a blank line
            // before it.
            if (!line.empty() && edit.TextExtent(line + word).cx > width) {
                ++count;
                line = word;
            } else {
                line += word;
            }
            // A word wider than the line is broken wherever it reaches the edge.
            while (edit.TextExtent(line).cx > width && line.size() > 1) {
                // Searches down for the longest prefix that fits, at least one character, so each
                // round shortens the line and the loop ends. With room for 4 equal characters, a
                // word of 10 leaves 6, then 2, making three lines. The rest stays in the line for
                // the next word to join.
                std::size_t fit = line.size() - 1;
                while (fit > 1 && edit.TextExtent(std::string_view(line).substr(0, fit)).cx > width)
                    --fit;
                line.erase(0, fit);
                ++count;
            }
            at = next;
        }
        lines += count;
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

} // namespace

void CMessageBoxDlg::FitToText()
{
    ui::Window* edit = GetDlgItem(IDC_INFO_TEXT);
    if (edit == nullptr)
        return;
    const ui::Rect box = edit->GetRectInParent();
    // The edit's frame, margins and scroll bar take their share of the box.
    const int lineHeight = std::max(1, edit->TextExtent("Ag").cy);
    // Set aside from the width, so the count errs towards more lines rather than fewer.
    const int scrollBar = 2 * lineHeight;
    const int lines = WrappedLines(*edit, GetDlgItemText(IDC_INFO_TEXT), box.Width() - scrollBar);
    // One line height is added for the frame and margins: 5 lines of 16 pixels need 96.
    const int needed = lines * lineHeight + lineHeight;
    const ui::Rect screen = ui::ScreenWorkArea();
    const int most = screen.IsEmpty() ? needed : screen.Height() / 2;
    // Zero or less means the text already fits or the cap is reached; the box is not shrunk.
    const int grow = std::min(needed, most) - box.Height();
    if (grow <= 0)
        return;
    // What lies below the text (the rule and the buttons) moves down with it.
    for (ui::Window* control : GetControls()) {
        if (control == edit)
            continue;
        ui::Rect r = control->GetRectInParent();
        // Controls beside or above the text, whose top is over its lower edge, keep their place.
        if (r.top >= box.bottom) {
            r.top += grow;
            r.bottom += grow;
            control->Move(r, false);
        }
    }
    edit->Move({box.left, box.top, box.right, box.bottom + grow}, false);
    ui::Rect window = GetWindowRect();
    window.bottom += grow;
    // Shifts the window up by what hangs below the screen, but not past its top. With a screen of
    // 0 to 800 and a window of 500 to 900, the larger of -500 and -100 moves it up by 100.
    if (!screen.IsEmpty() && window.bottom > screen.bottom)
        window.Offset(0, std::max(screen.top - window.top, screen.bottom - window.bottom));
    Move(window, true);
}

void CMessageBoxDlg::FocusDefaultButton()
{
    // The second button when asked for (and shown), else the first.
    const bool second = ((style_ >> 8) & 0xF) == 1 && results_[1] >= 0;
    // A single-button box asked for its second button falls back to the first, since slot 1 is
    // then -1. Other values of the default-button bits also choose the first.
    if (auto* focus = Item<ui::Button>(kButtonIds[second ? 1 : 0])) {
        focus->SetDefault(true);
        focus->SetFocus();
    }
}

void CMessageBoxDlg::SetIcon()
{
    // The picture follows the number of buttons: one button is a note, more make it a question.
    const int shownCount = static_cast<int>(std::count_if(results_.begin(), results_.end(), [](int r) { return r >= 0; }));
    auto* icon = Item<ui::PictureControl>(IDC_MESSAGE_ICON);
    if (icon == nullptr)
        return;
    const ui::Rect r = icon->GetRectInParent();
    icon->Move({r.left, r.top, r.left + 32, r.top + 32}, false);
    icon->SetImage(ui::LoadPicture(shownCount <= 1 ? IDB_NOTE : IDB_QUESTION));
}

// Ends the modal loop with the slot's id, which DoModal hands back to ShowMessageDialog.
void CMessageBoxDlg::OnButton(std::size_t index) { EndDialog(results_[index]); }

} // namespace ovram
