#pragma once
// CMainFrame: the program's one top-level window after login. It arranges
// the views (the location tree over the alarm summary on the left, the
// switching view on the right, chosen by the view tab bar), carries the
// toolbar, the dialog bar with the selection texts and the tab bar, and the
// status bar (clock, link state, alarm-flash and alarm-beep icons). It holds
// the selection every view and command agrees on, the trap ring, the menus
// by mode and NE state, and the list icons and text colours every tree and
// list draws with. Its 100 ms tick refreshes the views under the data lock
// without ever waiting for it, applies queued notifications and carries out
// a forced logout.
//
// Views are made by their view code through a small factory table, so that
// a view written later registers itself (RegisterView) and the frame
// shows the about view until then.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TrapRing.h"
#include "core/EntityAddress.h"
#include "kit/KFormView.h"
#include "kit/KFrameWnd.h"
#include "platform/ImageList.h"
#include "platform/Messages.h"
#include "platform/Splitter.h"

namespace ovram {

namespace ui {
class Dialog;
class Menu;
class Window;
}
class CNeRecord;
class CLocationIndicatorDlg;
struct EntityAlarmRecord;

// Kinds of selection the views fill the tab bar for.
enum SelectionKind : int {
    kSelStartUp = 0,
    kSelLocation = 1,
    kSelNeFolder = 2,
    kSelMemberFolder = 3,
    kSelNe = 4,
    kSelMember = 5,
    kSelShelf = 6,
};
// SetViewTabs's wanted view: the first tab, or keep the current right view.
constexpr int kWantFirstTab = 250;
constexpr int kKeepRightView = 251;

// Splitters of SetColumnInfo, GetRowInfo and SetRowInfo.
constexpr int kOuterSplitter = 0;
constexpr int kInnerSplitter = 1;

class CMainFrame : public CKFrameWnd {
public:
    using ViewFactory = std::function<std::unique_ptr<CKFormView>()>;

    // The frame reads the application (App()): settings, data store, mode,
    // driver, the active dialog.
    CMainFrame();
    ~CMainFrame() override;

    // The frame of the running program; null when none exists.
    static CMainFrame* Current();

    // Registers how a view of that code is made (a later registration of the
    // same code replaces it). Codes without a factory show the about view.
    static void RegisterView(std::uint8_t code, ViewFactory factory);

    // Registers what a main-frame command does, for the commands of dialogs
    // written outside the frame (a later registration of the same command
    // replaces it). Frames created afterwards run it; until a command is
    // registered its menu items and buttons stay greyed.
    using CommandHandler = std::function<void(CMainFrame&)>;
    // A number the command table binds to a dialog is refused (false): a
    // number has one handler.
    static bool RegisterCommand(int command, CommandHandler handler);
    // Binds each row of the command table whose dialog class is registered
    // for the present mode (again after a class is registered).
    void BindCommandRows();

    // Creates the window, its bars, splitters and views, and starts the
    // refresh tick; shown maximised. False when a part cannot be created.
    [[nodiscard]] bool LoadFrame();

    // ---- selection -------------------------------------------------------
    void SetSelectionSource(std::uint8_t viewCode) { selectionSource_ = viewCode; }
    std::uint8_t GetSelectionSource() const { return selectionSource_; }
    void SetSelectedLocation(std::uint32_t locationId);
    std::uint32_t GetSelectedLocation() const { return currentLocation_; }
    // address null: no entity (level count 0).
    void SetSelectedNe(std::uint32_t neId, const EntityAddress* address);
    std::uint32_t GetSelectedNe() const { return currentNe_; }
    const EntityAddress& GetSelectedAddress() const { return currentAddress_; }
    // Built from the current entity address (index 0 when none is selected).
    const CEntityRef& GetSelectedEntity();
    // The selected entity, or the NE itself when none is selected.
    CEntityRef GetSelectedEntityOrNe();
    virtual std::string GetUserName() const { return currentUser_; }
    // Up to 10 characters; null clears.
    virtual void SetUserName(const char* name);
    void SetMapPosition(float longitude, float latitude, int zoomRatio);
    float GetLongitude() const { return longitude_; }
    float GetLatitude() const { return latitude_; }
    int GetZoomRatio() const { return zoomRatio_; }

    // ---- views and tabs --------------------------------------------------
    // Fills the tab bar for a selection kind and shows the wanted view (a
    // view code, kWantFirstTab or kKeepRightView).
    void SetViewTabs(int kind, int wanted);
    // Puts the view of the tab at that position into the right pane.
    void SwitchRightView(int position);
    int GetRightViewCode() const { return rightViewCode_; }
    int GetTabSetKind() const { return tabSetKind_; }
    // View codes of the tabs in order (ends at the first 1).
    std::vector<std::uint8_t> GetTabCodes() const;
    CKFormView* GetRightView() const { return rightView_.get(); }
    CKFormView* GetTreeView() const { return treeView_.get(); }
    CKFormView* GetSummaryView() const { return summaryView_.get(); }
    CLocationIndicatorDlg* GetLocationIndicator() const { return indicator_; }

    // Splitter 0 is the outer (1 row, 2 columns), 1 the inner (2 rows, 1 column).
    void SetColumnInfo(int splitter, int column, int width, int minimum);
    void GetRowInfo(int splitter, int row, int& height, int& minimum) const;
    void SetRowInfo(int splitter, int row, int height, int minimum);
    void GetColumnInfo(int splitter, int column, int& width, int& minimum) const;

    // ---- menus and toolbar -----------------------------------------------
    // Chooses main menu, context-menu resource and toolbar buttons by mode
    // and by the current NE.
    void UpdateMenuMode();
    int GetMainMenuId() const;
    int GetContextMenuId() const { return contextMenuId_; }
    void LoadToolbarIcons();
    void FreeToolbarIcons();
    // Shows every configured button again, then removes those of the
    // zero-terminated list (null: none).
    void SetToolbarButtons(const int* removed);
    using CKFrameWnd::SetToolbarButtons;
    // Whether a command has a handler (the views', the frame's or the
    // application's); a menu item or button without one is greyed.
    bool IsCommandAvailable(int command) const;
    // Greys the items of a menu whose commands have no handler yet; a pop-up
    // menu's owner (a view or dialog) counts its own handlers too.
    void GreyUnavailable(ui::Menu& menu, const ui::Window* owner = nullptr) const;

    // ---- icons and colours -----------------------------------------------
    void LoadListIcons();
    void FreeListIcons();
    // The list icons (index 0 the built-in picture); trees and lists draw with it.
    const ui::ImageList& GetListImages() const { return listImages_; }
    // A copy of one list icon (icon 0 when the index has none).
    ui::Image GetListIcon(int index) const;
    // The index when it is at most the list icon count, else 0.
    int CheckListIconIndex(int index) const;
    int GetListIconCount() const { return listIconCount_; }
    // List image indexes for an NE (shelf 0) or one of its shelves.
    int GetNeIcon(CNeRecord* ne, int shelf);
    int GetEntityIcon(CNeRecord* ne, int state, int shelf);
    void LoadTextColors();
    ui::Color GetTreeTextColor(int image) const;
    ui::Color GetNeTextColor(CNeRecord* ne);
    ui::Color GetTreeBackColor(bool selected) const;

    // ---- refresh cycle and status ----------------------------------------
    // True in the second half of each blink period.
    bool IsBlinkOn() const;
    std::uint32_t GetRefreshCount() const { return refreshCount_; }
    // Every view refreshes itself from the data store (the caller holds the
    // data lock); clears the change flags while no dialog is open.
    void RefreshViews();
    // (Re)starts the forced-logout countdown.
    void ArmWatchdog(std::uint32_t milliseconds);
    void StopTimers();
    void HideWindows();
    void UpdateAlarmIcons();
    void UpdateClock();
    void UpdateLinkState(int connected, int busy);

    // ---- view toggles ------------------------------------------------------
    bool IsLocationIndicatorOn() const { return locIndicatorOn_ != 0; }
    bool IsPortTipOn() const { return portTipOn_ != 0; }
    bool IsFocusFrameOn() const { return focusFrameOn_ != 0; }

    // ---- trap ring ---------------------------------------------------------
    // Keeps the records of an NE's batch that the user may see and the stored
    // filter lets through. 1 when examined, 0 when dropped whole.
    int AddTraps(std::uint32_t neId, EntityAlarmRecord* records, std::uint32_t count);
    bool GetOldestTrap(TrapRingEntry* out);
    bool GetNextTrap(TrapRingEntry* inOut);
    bool ClearTrapRing();
    void ResetTrapRing();
    CTrapRing& TrapRing() { return trapRing_; }

    // Timer ids of the frame.
    static constexpr int kTickTimer = 10006;
    static constexpr int kWatchdogTimer = 10004;
    static constexpr int kRefreshNowTimer = 10005;
    // Posted by SetSelectedNe: the state queries of a newly selected NE (the NE id).
    static constexpr std::uint32_t kMsgQueryNeState = ui::WM_USER + 1;
    // Posted once the frame is shown: the alarm summary's pane takes its rows' height.
    static constexpr std::uint32_t kMsgFitPanes = ui::WM_USER + 2;
    // Refreshes after start-up in which the alarm summary's height is checked.
    static constexpr std::uint32_t kFitRefreshes = 5;
    static constexpr std::uint32_t kTickWrap = 300000;

    // Main menus by slot (0..5) and the removal lists of toolbar buttons.
    static constexpr int kMenuSlots = 6;
    static constexpr int kTabCount = 20;
    static constexpr int kMaxToolbarIcons = 64;

    // Toolbar buttons a menu mode takes away: its own list (zero-terminated)
    // and, where no NE can be worked on, the NE's commands too.
    struct ToolbarRemoval {
        const int* own;
        bool withNeCommands;
    };

protected:
    // The refresh tick (10006), the forced-logout countdown (10004) and the
    // immediate refresh a view asks for (10005).
    void OnTimer(int id) override;
    bool OnCommand(int id, int code) override;
    std::intptr_t OnMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) override;
    // Asks the server for the alarms and boards of the NE, when it is still
    // the selected one.
    void QueryNeState(std::uint32_t neId);
    void FitSummaryPane();
    // The location indicator in the right pane's top right-hand corner,
    // where it covers the least of the map or the rack.
    void PlaceLocationIndicator();
    bool OnClose() override;
    void OnDestroy() override;
    void OnSize(int width, int height) override;

private:
    struct TextColors {
        ui::Color colorDef = 0, selectedBk = 0xF0EEE1;
        ui::Color locDef = 0, locCr = 0, locMj = 0, locMn = 0, locWn = 0, locIf = 0;
        ui::Color neDef = 0, neCr = 0, neMj = 0, neMn = 0, neWn = 0, neIf = 0;
        ui::Color neDisconn = 0, neMismatch = 0, nePlan = 0, nePlanDisconn = 0;
        ui::Color acctDef = 0, acctAdmin = 0, acctManager = 0, acctUser = 0, acctUnknown = 0;
        ui::Color locNes = 0, locAccts = 0;
    };
    struct ToolbarSlot {
        int command = 0; // 0: the entry was not valid
        ui::Image image;
    };

    bool CreateBars();
    bool CreateClient();
    void InitFrame();
    void SetupStatusBar();
    void ApplyFrameFont();
    void RegisterCommands();
    void ToggleViewFlag(int command);
    void ApplyMenu(int slot);
    void ApplyToolbar(const ToolbarRemoval* removal);
    // The commands of a selected NE (zero-terminated).
    static const int* NeCommandsRemoved();
    void RefreshCommandStates();
    std::unique_ptr<CKFormView> MakeView(std::uint8_t code) const;
    void RetireView(std::unique_ptr<CKFormView> view);
    void ForcedLogout();
    std::string IniPath() const;

    ui::Splitter outer_;
    ui::Splitter inner_;
    std::unique_ptr<ui::Dialog> dialogBar_;
    std::vector<std::unique_ptr<CKFormView>> retired_;
    std::map<int, std::function<void()>> commands_;
    // Where the frame last put the location indicator (empty: not yet).
    // Where the indicator's inside lay once placed; unset until then.
    std::optional<ui::Point> indicatorPlaced_;

    int menuSlot_ = -1;
    const ToolbarRemoval* appliedRemoval_ = nullptr;
    bool removalApplied_ = false;
    int toolbarIconCount_ = 0;
    std::vector<ToolbarSlot> toolbar_;
    ui::Size toolbarImageSize_{32, 32};
    TextColors colors_;
    int paneBase_[6] = {};
    std::uint32_t tick_ = 0;
    long long lastClockSecond_ = -1;
    int lastConnected_ = 0;
    int lastBusy_ = 0;
    // Direct control: the NE stopped answering (read under the data lock at
    // the last tick); the link pane then says the link is down.
    bool directNeSilent_ = false;
    ui::FontSpec frameFont_;
    std::uint8_t selectionSource_ = 0;
    std::uint32_t currentLocation_ = 0;
    std::uint32_t currentNe_ = 0;
    EntityAddress currentAddress_{};
    CEntityRef currentEntity_;
    std::string currentUser_;
    float longitude_ = 0;
    float latitude_ = 0;
    int zoomRatio_ = 100;

    int locIndicatorOn_ = 1;
    int portTipOn_ = 1;
    int focusFrameOn_ = 1;
    int tabSetKind_ = -1;
    int rightViewCode_ = -1;
    std::array<std::uint8_t, 20> tabCodes_{};
    std::uint32_t refreshCount_ = 0;
    int contextMenuId_ = 0;

    std::unique_ptr<CKFormView> treeView_;
    std::unique_ptr<CKFormView> summaryView_;
    std::unique_ptr<CKFormView> rightView_;
    CLocationIndicatorDlg* indicator_ = nullptr; // owned; made at creation, ended by StopTimers

    int listIconCount_ = 0;
    ui::ImageList listImages_;

    CTrapRing trapRing_;
};

} // namespace ovram
