/*
 * Sends messages to one of three places: the active dialog's hint line, the program's modal
 * message dialog, or the system message box. The variants taking a string id or std::string only
 * convert and forward to ShowErrorMessageText, ShowMessageDialog or ShowMessageBox. Those three
 * raise g_messageFlag while they work and lower it before returning. Two replaceable sources
 * decide which dialog counts as active and what the title is.
 */
#include "kit/MessageOps.h"

#include <string>

#include "kit/KDialog.h"
#include "kit/MessageBoxDlg.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace ovram {

namespace {

// Written only by the user-interface thread.
int g_messageFlag = 0;

// A local static is built on first use, so a source can be set even during the start-up of another
// file's statics.
std::function<CMessageTarget*()>& ActiveSource()
{
    static std::function<CMessageTarget*()> source;
    return source;
}

std::function<std::string()>& TitleSource()
{
    static std::function<std::string()> source;
    return source;
}

// The title the framework knows, whatever APPNAME says.
std::string FrameworkTitle() { return ui::LoadString(ui::IDS_APP_TITLE); }

} // namespace

void SetActiveDialogSource(std::function<CMessageTarget*()> source) { ActiveSource() = std::move(source); }
void SetAppTitleSource(std::function<std::string()> source) { TitleSource() = std::move(source); }

CMessageTarget* GetActiveMessageTarget()
{
    // Calling an empty std::function throws, so it is tested first.
    return ActiveSource() ? ActiveSource()() : CKDialog::GetActiveDialog();
}

std::string GetAppTitle() { return TitleSource() ? TitleSource()() : FrameworkTitle(); }

int ShowErrorMessage(int stringId)
{
    const std::string text = ui::LoadString(stringId);
    return ShowErrorMessageText(text.c_str());
}

int ShowErrorMessageText(const char* text)
{
    g_messageFlag = 1;
    CMessageTarget* active = GetActiveMessageTarget();
    // The hint line returns at once, while the dialog branch waits for the user; the result is 1
    // either way.
    if (active != nullptr && active->IsFirstShowDone()) {
        active->SetHintText(text);
        active->InvalidateAll();
    } else {
        ShowMessageDialog(text, ui::MB_OK);
    }
    g_messageFlag = 0;
    return 1;
}

int AskMessage(int stringId, unsigned type, int /*unused*/)
{
    const std::string text = ui::LoadString(stringId);
    return ShowMessageDialog(text.c_str(), type);
}

int AskMessageText(const std::string& text, unsigned type) { return ShowMessageDialog(text.c_str(), type); }

int ShowMessageDialog(const char* text, unsigned type)
{
    g_messageFlag = 1;
    CMessageBoxDlg dlg(nullptr);
    dlg.SetMessage(text, type);
    const int result = dlg.DoModal();
    g_messageFlag = 0;
    return result;
}

int ShowMessageBoxById(int stringId)
{
    const std::string text = ui::LoadString(stringId);
    return ShowMessageBoxOk(text.c_str());
}

int ShowMessageBoxOk(const char* text) { return ShowMessageBox(text, ui::MB_OK); }

int ShowMessageBoxByIdType(int stringId, unsigned type)
{
    const std::string text = ui::LoadString(stringId);
    return ShowMessageBox(text.c_str(), type);
}

int ShowMessageBoxString(const std::string& text, unsigned type) { return ShowMessageBox(text.c_str(), type); }

int ShowMessageBox(const char* text, unsigned type)
{
    g_messageFlag = 1;
    // The title comes from FrameworkTitle, so a source set with SetAppTitleSource has no effect
    // here.
    const int result = ui::MessageBox(nullptr, text != nullptr ? text : "", FrameworkTitle(), type);
    g_messageFlag = 0;
    return result;
}

int IsMessageActive() { return g_messageFlag; }

// The flag is tested first, so the active-dialog source is not called while a message is up. The
// message dialog does not register itself as active, so the flag is what reports it.
int IsModalActive() { return g_messageFlag != 0 || GetActiveMessageTarget() != nullptr ? 1 : 0; }

} // namespace ovram
