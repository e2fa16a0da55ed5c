#pragma once
// Inside the platform layer only: the state behind a Window and the bridges
// from Qt's signals to the owner dialog's command and notification handlers.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Window.h"
#include "platform/detail/QtBridge.h"

class QAction;
class QHeaderView;
class QMenu;
class QTreeWidgetItem;

namespace ovram::ui {

struct Window::Impl {
    Window* self = nullptr;
    QPointer<QWidget> widget;
    QPointer<QWidget> childArea; // where child windows go (frames: the view area); null: widget
    QPointer<QWidget> overlay;   // dialogs: the surface drawn over the controls
    int id = 0;
    ControlKind kind = ControlKind::Unknown;
    Dialog* owner = nullptr;   // receives this control's commands and notifications
    Window* parent = nullptr;
    std::map<int, QTimer*> timers;
    std::shared_ptr<int> token = std::make_shared<int>(0); // expires with the window object
    FontSpec font;
    bool hasFont = false;
    std::uint32_t style = 0;
    int quiet = 0;             // > 0: changes made by the program, no notifications
    int dropHeight = 0;        // combo boxes: height with the list dropped down

    // Lists and trees.
    const ImageList* images = nullptr;
    const ImageList* headerImageList = nullptr; // null: the rows' pictures
    bool checkBoxes = false;
    bool subItemImages = false;
    bool gridLines = false;
    std::vector<int> headerImages;
    std::vector<bool> headerImageRight;
    std::unordered_map<std::uintptr_t, QTreeWidgetItem*> treeItems;
    std::uintptr_t nextTreeId = 1;
    int treeItemHeight = 0;    // 0: what the font and pictures need
    bool treeTips = false;     // TVN_GETINFOTIP is asked for
    // Tabs.
    int tabSel = -1;
    // Spins.
    int lower = 0;
    int upper = 100;
    int pos = 0;
    Window* buddy = nullptr;
    // Pictures.
    Image picture;
    bool digitsOnly = false;

    ~Impl();
};

struct QuietScope {
    explicit QuietScope(Window::Impl& d) : d_(d) { ++d_.quiet; }
    ~QuietScope() { --d_.quiet; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
    Window::Impl& d_;
};

struct WindowAccess {
    static void Timer(Window& w, int id) { w.OnTimer(id); }
    static std::intptr_t Message(Window& w, std::uint32_t m, std::intptr_t a, std::intptr_t b)
    {
        return w.OnMessage(m, a, b);
    }
};

struct DialogAccess {
    static bool Command(Dialog& d, int id, int code) { return d.OnCommand(id, code); }
    static bool Notify(Dialog& d, NotifyInfo& n, std::intptr_t& r) { return d.OnNotify(n, r); }
    static void Paint(Dialog& d, DeviceContext& dc) { d.OnPaint(dc); }
    static void PaintOverlay(Dialog& d, DeviceContext& dc) { d.OnPaintOverlay(dc); }
    static void Show(Dialog& d, bool s) { d.OnShowWindow(s); }
    static void Size(Dialog& d, int w, int h) { d.OnSize(w, h); }
    static bool Mouse(Dialog& d, const MouseEvent& e) { return d.OnMouse(e); }
    static void Failed(Dialog& d, const std::string& m, int id) { d.OnDataExchangeFailed(m, id); }
    static std::function<void()> TakeAfterFirstPaint(Dialog& d) { return std::exchange(d.afterFirstPaint_, {}); }
};

namespace detail {

// Binds the keys of an accelerator table to commands of a window that has
// its widget; each key sends its command while the window object lives.
void InstallAccelerators(Window& window, int tableId);
// Sends a command of a control to its owner dialog (unless the program is
// changing the control).
void SendCommand(Window::Impl& control, int code);
// Sends a notification of a control to its owner dialog; returns the answer.
std::intptr_t SendNotify(Window::Impl& control, NotifyInfo& info);
// Makes the control object and its widget for a template entry.
std::unique_ptr<Window> MakeControl(const ControlTemplate& t, const QRect& pixels, QWidget* parent,
                                    Dialog* owner, Window* previous);
// The window object behind a widget (nullptr for widgets of no window).
Window* WindowOf(const QWidget* widget);
void Attach(Window& window, QWidget* widget);
// Dialog units of the dialog font.
QSize DialogBaseUnits();
// The header of a report list: its pictures on the left of a title, or on
// the right where the list says so.
QHeaderView* MakeListHeader(Window::Impl& list, QWidget* parent);
// Builds a Qt menu from menu items: separators, sub-menus and one action per
// command, which `bind` ties to whatever runs the command.
void FillMenu(QMenu& menu, const std::vector<MenuItem>& items, const std::function<void(QAction&, int command)>& bind);
// Marks the menus a menu bar was given by the program, as against the ones Qt
// keeps under the bar for itself.
inline constexpr const char* kOwnMenuProperty = "ovramOwnMenu";

} // namespace detail

} // namespace ovram::ui
