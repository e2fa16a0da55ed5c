#pragma once
// Dialogs built from numbered templates (Resources.h): modal (DoModal returns
// the code given to EndDialog: IDOK 1, IDCANCEL 2, ...), modeless, or a child
// page inside another window. Commands and notifications of the controls
// arrive at OnCommand and OnNotify; data moves between controls and members
// through DoDataExchange and UpdateData.
//
// Life cycle: DoModal/Create -> window and controls from the template ->
// OnInitDialog (derived classes call the base first) -> OnAfterInitDialog ->
// shown -> ... -> EndDialog -> OnDestroy -> window gone. Control objects are
// owned by the dialog; after the window is gone they stay valid but inert, and
// a new window brings new control objects (fetch them again with GetDlgItem).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Window.h"

namespace ovram::ui {

// A notification from a control to its dialog. Fields a code does not use stay at their defaults.
struct NotifyInfo {
    int idFrom = 0;
    int code = 0;
    Window* from = nullptr;
    // Lists: row and column (LVN_*, NM_*, custom draw); tabs: the chosen tab;
    // headers: the column.
    int item = -1;
    int subItem = -1;
    // LVN_ITEMCHANGED: state bits before and after, and LVIF_STATE in changed.
    unsigned oldState = 0;
    unsigned newState = 0;
    unsigned changed = 0;
    std::intptr_t param = 0;      // the row's item data / tree item data
    Point point;                  // clicks: position in the control's client area
    // UDN_DELTAPOS: position before and the step; HDN_ITEMCHANGING: the new width in pos.
    int pos = 0;
    int delta = 0;
    // TVN_SELCHANGED / TVN_ITEMEXPANDED: the tree items concerned.
    std::uintptr_t treeItem = 0;
    std::uintptr_t treeOldItem = 0;
    // NM_CUSTOMDRAW of a list cell (stage CDDS_SUBITEMPREPAINT): draw into dc
    // within rect and answer CDRF_SKIPDEFAULT, or change the colours and
    // answer CDRF_DODEFAULT.
    std::uint32_t drawStage = 0;
    DeviceContext* dc = nullptr;
    Rect rect;
    unsigned itemState = 0;       // CDIS_* bits
    Color textColor = 0;
    Color textBkColor = 0xFFFFFF;
    // DTN_WMKEYDOWN and key notifications: the key (Qt-independent virtual key code).
    int key = 0;
    // TVN_GETINFOTIP: the tip the owner gives for treeItem (empty: no tip).
    // DTN_USERSTRING: what the person typed into a date control.
    std::string text;
    // DTN_USERSTRING: the control's value on the way in; the owner that
    // reads the text puts the date there and sets dateValid, else the
    // control keeps its value.
    DateTime dateTime;
    bool dateValid = false;
};

// The mouse over a dialog's own surface (views draw there and follow the mouse).
struct MouseEvent {
    enum class Kind { Move, LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp, ContextMenu };
    Kind kind = Kind::Move;
    Point point;            // client coordinates
    bool leftButton = false;
    bool rightButton = false;
    bool shift = false;
    bool control = false;
};

class Dialog;

// One direction of a data exchange. Saving reads the controls into members;
// a failed check shows the framework's message, puts the focus on the
// control and stops the exchange.
class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}

    bool IsSaving() const { return saving_; }
    bool Failed() const { return failed_; }
    Dialog& GetDialog() const { return dialog_; }

    void Text(int id, std::string& value, int maxChars = 0);
    // Integers: a text that is not an integer fails with IDP_PARSE_INT.
    void Text(int id, int& value);
    void Text(int id, unsigned& value);
    void Text(int id, std::int64_t& value);
    // Reals: a text that is not a number fails with IDP_PARSE_REAL.
    void Text(int id, double& value);
    void Text(int id, float& value);
    // Range checks after the Text call for the same control (when saving):
    // IDP_PARSE_INT_RANGE / IDP_PARSE_REAL_RANGE with the two limits.
    void MinMax(int id, std::int64_t value, std::int64_t min, std::int64_t max);
    void MinMax(int id, double value, double min, double max);
    // Text and range in one call; a value out of range is not stored.
    void Int(int id, int& value, int min, int max);
    void Check(int id, int& value);
    // The radio group that starts at firstId: index of the checked button, -1 none.
    void Radio(int firstId, int& value);
    void ComboIndex(int id, int& index);
    void ComboText(int id, std::string& text);
    void IpAddress(int id, std::uint32_t& address);
    void Time(int id, DateTime& value);

    // Marks the exchange failed with a message (for checks of a dialog's own).
    void Fail(int controlId, const std::string& message);

private:
    bool Active() const { return !failed_; }
    // The control an exchange moves a value through; nullptr once the
    // exchange has failed or when the dialog has no such control.
    template <class Control>
    Control* Target(int id) const;
    // The 64-bit integer exchange, then the member's own range.
    template <class T>
    void NarrowedText(int id, T& value);
    Dialog& dialog_;
    bool saving_;
    bool failed_ = false;
};

class Dialog : public Window {
public:
    explicit Dialog(int templateId, Window* parent = nullptr);
    ~Dialog() override;

    int GetTemplateId() const { return templateId_; }
    Window* GetParentWindow() const { return parent_; }
    void SetParentWindow(Window* parent) { parent_ = parent; }

    // Runs the dialog modally; returns EndDialog's code, or -1 when the
    // template is missing or the window could not be made.
    int DoModal();
    // A modeless dialog, or (template CHILD or asChild) a page inside parent.
    [[nodiscard]] bool Create(Window* parent = nullptr, bool asChild = false);
    void EndDialog(int result);
    void DestroyWindow();
    bool IsModal() const;
    bool IsChildStyle() const;
    bool IsEnded() const { return ended_; }
    int GetResult() const { return result_; }

    // Controls by id: nullptr when there is none.
    Window* GetDlgItem(int id) const;
    // The control of an id as its class: nullptr when it is of another kind
    // or the window is not made. An id that neither the dialog's template nor
    // a control made by code holds is the caller's fault: debug and test
    // builds stop there, naming the id and the template; other builds answer
    // nullptr.
    template <typename T>
    T* Item(int id) const
    {
        Window* w = GetDlgItem(id);
        if (w == nullptr)
            CheckTemplateHolds(id);
        return dynamic_cast<T*>(w);
    }
    // Every control, in template (z-) order.
    std::vector<Window*> GetControls() const;
    // A control made by code; rect in pixels of the client area.
    Window* CreateControl(ControlKind kind, int id, std::string_view text, const Rect& rect,
                          std::uint32_t styleBits = 0);
    // Dialog units to pixels with this dialog's font.
    Rect MapDialogRect(const Rect& units) const;

    void SetDlgItemText(int id, std::string_view text);
    std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, std::int64_t value);
    // ok (when given) tells whether the text was an integer.
    std::int64_t GetDlgItemInt(int id, bool* ok = nullptr) const;
    // The same for a real number (finite; blanks around it are ignored).
    double GetDlgItemReal(int id, bool* ok = nullptr) const;
    void CheckDlgButton(int id, int check);
    int IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;
    // The control that has (or would have, in this dialog) the keyboard focus.
    Window* GetFocusControl() const;

    virtual bool UpdateData(bool save = true);

    // The command handler of an id (replaces an earlier one); the map
    // OnCommand consults for clicks and menu commands (code BN_CLICKED / 0 / 1).
    void OnCommandId(int id, std::function<void()> handler);
    // Whether OnCommandId gave the id a handler.
    bool HasCommandHandler(int id) const { return handlers_.count(id) != 0; }
    // The handler of one notification code of a control's commands
    // (EN_CHANGE, CBN_SELCHANGE, CBN_DROPDOWN ...); replaces an earlier one.
    void OnCommandCode(int id, int code, std::function<void()> handler);
    // The handler of one notification code of a control (NM_DBLCLK of a list,
    // TCN_SELCHANGE of a tab ...); replaces an earlier one. The base OnNotify
    // runs it and answers the notification with 0.
    void OnNotifyId(int id, int code, std::function<void(NotifyInfo&)> handler);
    // Hands a notification to this dialog as a control would; returns the
    // answer. The handler may change fields (custom-draw colours).
    std::intptr_t SendNotify(NotifyInfo& info);
    // Queues a notification for target (pages pass selection changes upward).
    void PostNotifyTo(Dialog& target, const NotifyInfo& info);

    // Accelerator table (resource id) active while the dialog has the focus.
    void SetAccelerators(int tableId);

    // Runs the action once, after the first paint of the dialog as a window
    // of its own has gone to the screen (the event after the one that
    // painted), unless the dialog is gone by then: for work that can wait
    // until the person sees the dialog. A later call replaces an action not
    // yet run.
    void AfterFirstPaint(std::function<void()> action) { afterFirstPaint_ = std::move(action); }

    // The dialog that is shown in front (the top of the modal nesting), if any.
    static Dialog* GetActiveModal();
    // Owner dialog of a control (or the dialog itself).
    static Dialog* OwnerOf(Window* window);

protected:
    virtual bool OnInitDialog();
    // After OnInitDialog of the most derived class (the point where the
    // window has processed its initialisation message).
    virtual void OnAfterInitDialog() {}
    virtual void OnOK();
    virtual void OnCancel();
    // Returns true when handled. The base: IDOK and IDCANCEL clicks, then the
    // handlers registered with OnCommandId.
    bool OnCommand(int id, int code) override;
    // Returns true when handled, result is the notification's answer.
    virtual bool OnNotify(NotifyInfo& info, std::intptr_t& result);
    // Draws on the dialog's surface behind the controls, after every repaint.
    virtual void OnPaint(DeviceContext& dc);
    // Draws over the controls (marks around them), after every repaint; the
    // mouse still reaches the controls below.
    virtual void OnPaintOverlay(DeviceContext& /*dc*/) {}
    virtual void OnDestroy() {}
    virtual void OnShowWindow(bool /*show*/) {}
    virtual void OnSize(int /*width*/, int /*height*/) {}
    // The mouse over the dialog's surface (not over its controls); moves
    // arrive without a button pressed too. Returns true when handled.
    virtual bool OnMouse(const MouseEvent& /*event*/) { return false; }
    virtual void DoDataExchange(DataExchange& dx);
    // A check of the data exchange failed: the base shows the message in the
    // system message box (captioned with the program's title IDS_APP_TITLE,
    // or without one the application name the window layer started with) and
    // puts the focus on the control.
    virtual void OnDataExchangeFailed(const std::string& message, int controlId);

private:
    friend struct DialogAccess;
    friend class DataExchange;
    bool Build(Window* parent, bool modal, bool asChild);
    void Teardown();
    void CheckTemplateHolds(int id) const;
    // A control looked up where its absence is no fault (ranges of ids).
    template <typename T>
    T* Find(int id) const
    {
        return dynamic_cast<T*>(GetDlgItem(id));
    }

    int templateId_;
    Window* parent_;
    bool ended_ = false;
    int result_ = 0;
    bool modal_ = false;
    std::vector<std::unique_ptr<Window>> controls_;
    std::vector<std::unique_ptr<Window>> retired_;
    std::map<int, std::function<void()>> handlers_;
    std::map<std::pair<int, int>, std::function<void()>> codeHandlers_;
    std::map<std::pair<int, int>, std::function<void(NotifyInfo&)>> notifyHandlers_;
    int accelerators_ = 0;
    std::function<void()> afterFirstPaint_;
};

} // namespace ovram::ui
