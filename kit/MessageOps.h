#pragma once
// How the program reports errors and asks questions: an error goes to the
// hint line of the dialog in front when that dialog has been shown, else into
// the program's own message dialog; questions always use the message dialog
// (defaulting to No when asked with MB_DEFBUTTON2); before any window exists
// the system message box is used. While any of these shows something, a
// process-wide flag is raised (IsMessageActive).
//
// Types are the message-box type bits (platform/Messages.h): buttons in the
// low four bits, default button in bits 8..11, icon bits for the system box.
// Results are button ids: IDOK 1, IDCANCEL 2, IDABORT 3, IDRETRY 4,
// IDIGNORE 5, IDYES 6, IDNO 7.

#include <functional>
#include <string>

#include "platform/Messages.h"

namespace ovram {

// The dialog in front, as far as the message operations need it. The dialog
// base (CKDialog) implements it and keeps the chain of active dialogs.
class CMessageTarget {
public:
    virtual ~CMessageTarget() = default;
    // 1 once the dialog's first show has run.
    virtual int IsFirstShowDone() const = 0;
    // Puts the text into the hint line (drawn in its current colours).
    virtual void SetHintText(const char* text) = 0;
    // Repaints the whole dialog, erasing, so that the hint line is redrawn.
    virtual void InvalidateAll() = 0;
};

// Where the application's active dialog and title come from. Without a
// source the active dialog is the dialog bases' one (CKDialog::GetActiveDialog)
// and the title is string IDS_APP_TITLE.
void SetActiveDialogSource(std::function<CMessageTarget*()> source);
void SetAppTitleSource(std::function<std::string()> source);
CMessageTarget* GetActiveMessageTarget();
std::string GetAppTitle();

int ShowErrorMessage(int stringId);
int ShowErrorMessageText(const char* text);
// The types of the program's yes/no questions, with the question icon or
// the warning one. Both default to No, so that Enter alone never confirms.
inline constexpr unsigned kQuestion = ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2;
inline constexpr unsigned kWarningQuestion = ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2;

int AskMessage(int stringId, unsigned type, int unused = 0);
int AskMessageText(const std::string& text, unsigned type);
int ShowMessageDialog(const char* text, unsigned type);
int ShowMessageBoxById(int stringId);
int ShowMessageBoxOk(const char* text);
int ShowMessageBoxByIdType(int stringId, unsigned type);
int ShowMessageBoxString(const std::string& text, unsigned type);
int ShowMessageBox(const char* text, unsigned type);
int IsMessageActive();
// 1 while a message is up or a dialog is registered as the active dialog.
int IsModalActive();

} // namespace ovram
