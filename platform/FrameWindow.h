#pragma once
// A top-level frame: caption, menu bar from a menu resource, accelerators,
// a status bar of panes, and a view area in which views (dialogs created as
// pages of the frame, Dialog::Create(&frame, true)) are placed by the program.
// Menu and accelerator commands arrive at OnCommand (codes CMD_MENU and
// CMD_ACCELERATOR).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Menu.h"
#include "platform/Window.h"

namespace ovram::ui {

class FrameWindow : public Window {
public:
    FrameWindow();
    ~FrameWindow() override;

    // Makes the window (hidden until Show or ShowMaximized) with a view area of
    // that size; menuId 0: no menu bar.
    [[nodiscard]] bool Create(std::string_view caption, int menuId = 0, Size viewSize = {800, 600});
    void DestroyWindow();
    void ShowMaximized();

    // Replaces the menu bar (0: none).
    void SetMenu(int menuId);
    // Replaces the menu bar with a menu prepared by the program (greyed and
    // checked items as it holds them).
    void SetMenu(Menu menu);
    const Menu& GetMenu() const { return menu_; }
    // Grey or check every menu-bar item of a command.
    bool EnableMenuItem(int command, bool enable);
    bool CheckMenuItem(int command, bool check);
    bool IsMenuItemEnabled(int command) const { return menu_.IsItemEnabled(command); }
    bool IsMenuItemChecked(int command) const { return menu_.IsItemChecked(command); }
    // Acts as the user choosing a menu-bar item: false when it is greyed or absent.
    bool ChooseMenuItem(int command);
    void SetAccelerators(int tableId);

    // Status bar panes: widths in pixels, -1 stretches; pane 0 is the prompt line.
    void SetStatusPanes(const std::vector<int>& widths);
    int GetPaneCount() const;
    void SetPaneText(int pane, std::string_view text);
    std::string GetPaneText(int pane) const;
    // A small picture in a pane, left of its text; a null image clears it.
    void SetPaneImage(int pane, const Image& image);
    bool PaneHasImage(int pane) const;
    // Fixed width of a pane in pixels (-1: takes the free width).
    void SetPaneWidth(int pane, int width);
    int GetPaneWidth(int pane) const;
    void SetStatusBarMinHeight(int height);
    void ShowStatusBar(bool show);
    bool IsStatusBarShown() const;

    // The toolbar: one button a command, each with its picture and tooltip,
    // in a band of its own above the view area. An empty list hides it.
    struct ToolbarButton {
        int command = 0;
        Image image;
        std::string tooltip;
    };
    void SetToolbarButtons(const std::vector<ToolbarButton>& buttons, Size imageSize, Size buttonSize);
    std::vector<int> GetToolbarCommands() const;
    bool EnableToolbarButton(int command, bool enable);
    bool IsToolbarButtonEnabled(int command) const;
    // Acts as the person pressing a button: false when it is greyed or absent.
    bool PressToolbarButton(int command);
    void ShowToolbar(bool show);
    bool IsToolbarShown() const;

    // A dialog bar: a window made as a child of the frame (a form from a
    // CHILD template), placed on its own line below the toolbar.
    bool SetDialogBar(Window& bar);
    void SetIcon(const Image& icon);
    // The font of the status bar, the toolbar and the dialog bar (the menu
    // bar keeps the desktop's).
    void SetBarsFont(const FontSpec& font);
    // Text extent in the bars' font.
    Size BarTextExtent(std::string_view text) const;

    // The view area in its own client coordinates (0, 0, width, height).
    Rect GetViewArea() const;

protected:
    // The person asked to close: true lets the window be destroyed.
    virtual bool OnClose() { return true; }
    virtual void OnDestroy() {}
    virtual void OnSize(int /*width*/, int /*height*/) {}
    // Draws on the view area behind the views.
    virtual void OnPaint(DeviceContext& /*dc*/) {}

private:
    friend struct FrameAccess;
    void RebuildMenuBar();
    Menu menu_;
    int accelerators_ = 0;
    std::vector<int> toolbarCommands_;
};

} // namespace ovram::ui
