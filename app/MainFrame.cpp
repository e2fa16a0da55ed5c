#include "app/MainFrame.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/AboutView.h"
#include "app/GroupView.h"
#include "app/CommandTable.h"
#include "app/LocationIndicatorDlg.h"
#include "app/ManagerApp.h"
#include "app/PduLogDlg.h"
#include "app/TopoView.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "res/ids/Dialogs.h"
#include "res/ids/MainFrame.h"
#include "res/ids/Menus.h"
#include "res/ids/ShellMenuIds.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

CMainFrame* g_current = nullptr;

std::map<std::uint8_t, CMainFrame::ViewFactory>& Factories()
{
    static std::map<std::uint8_t, CMainFrame::ViewFactory> table = {
        {kViewLocationTree, [] { return std::make_unique<CGroupView>(); }},
        {kViewTopology, [] { return std::make_unique<CTopoView>(); }},
    };
    return table;
}

std::map<int, CMainFrame::CommandHandler>& RegisteredCommands()
{
    static std::map<int, CMainFrame::CommandHandler> table;
    return table;
}

// Sizes the views start with (pixels), as the splitters first lay them out.
constexpr ui::Size kTreeSize{170, 510};
constexpr int kLeftColumnWidth = 200;
// The alarm summary's five rows, each a text line and its padding, below its
// header, inside the list's frame.
constexpr int kSummaryRows = 5;
constexpr int kSummaryRowPadding = 8;
constexpr int kSummaryFrame = 16;
constexpr int kRightViewWidth = 800;

// The view tabs by selection kind: server mode, direct control.
struct TabSet {
    std::uint8_t server[3];
    std::uint8_t direct[3];
};
constexpr std::uint8_t kEnd = kViewAbout;
constexpr TabSet kLocationTabs = {{kViewMap, kViewTrapLog, kEnd}, {kViewTrapLog, kEnd, kEnd}};
constexpr TabSet kNeTabs = {{kViewRack, kViewMap, kViewTrapLog}, {kViewRack, kViewTrapLog, kEnd}};

const TabSet* TabsOfKind(int kind)
{
    switch (kind) {
    case kSelStartUp:
    case kSelLocation:
    case kSelNeFolder:
    case kSelMemberFolder:
    case kSelMember:
        return &kLocationTabs;
    case kSelNe:
    case kSelShelf:
        return &kNeTabs;
    default:
        return nullptr;
    }
}

int TabTextId(std::uint8_t code)
{
    switch (code) {
    case kViewRack: return IDS_TAB_RACK;
    case kViewMap: return IDS_TAB_GEOGRAPHICS;
    default: return IDS_TAB_TRAP_LOG;
    }
}

} // namespace

CMainFrame::CMainFrame()
{
    tabCodes_.fill(kViewAbout);
    g_current = this;
    RegisterCommands();
}

CMainFrame::~CMainFrame()
{
    StopTimers();
    if (Exists())
        DestroyWindow();
    if (g_current == this)
        g_current = nullptr;
}

CMainFrame* CMainFrame::Current() { return g_current; }

void CMainFrame::RegisterView(std::uint8_t code, ViewFactory factory) { Factories()[code] = std::move(factory); }

bool CMainFrame::RegisterCommand(int command, CommandHandler handler)
{
    if (FindCommandRow(command) != nullptr) {
        std::fprintf(stderr, "ovram: command %d opens a dialog of the command table; its handler is refused\n", command);
        return false;
    }
    RegisteredCommands()[command] = handler;
    // The frame that exists serves it from now on too (or no longer).
    if (CMainFrame* frame = g_current) {
        if (handler)
            frame->commands_[command] = [frame, run = std::move(handler)] { run(*frame); };
        else
            frame->commands_.erase(command);
    }
    return true;
}

std::string CMainFrame::IniPath() const { return App().ProfilePath(); }

// ---- creation ----------------------------------------------------------------

bool CMainFrame::LoadFrame()
{
    if (!Create(App().GetAppTitle(), 0, {kLeftColumnWidth + kRightViewWidth, kTreeSize.cy}))
        return false;
    SetIcon(ui::LoadPicture(IDB_MAINFRAME));
    if (!CreateBars() || !CreateClient()) {
        DestroyWindow();
        return false;
    }
    (void)ApplySkin();
    SetAccelerators(IDR_MAIN_SERVER);
    InitFrame();
    return true;
}

bool CMainFrame::CreateBars()
{
    dialogBar_ = std::make_unique<ui::Dialog>(IDD_DIALOG_BAR);
    if (!dialogBar_->Create(this, true) || !SetDialogBar(*dialogBar_))
        return false;
    dialogBar_->OnNotifyId(IDC_VIEW_TABS, ui::TCN_SELCHANGE, [this](ui::NotifyInfo&) {
        if (auto* tabs = dialogBar_->Item<ui::TabControl>(IDC_VIEW_TABS))
            SwitchRightView(tabs->GetCurSel());
    });
    return true;
}

bool CMainFrame::CreateClient()
{
    if (!outer_.Create(*this, 1, 2) || !inner_.CreateInPane(outer_, 0, 0, 2, 1, true))
        return false;
    treeView_ = MakeView(kViewLocationTree);
    summaryView_ = MakeView(kViewAlarmSummary);
    rightView_ = std::make_unique<CAboutView>();
    for (CKFormView* view : {treeView_.get(), summaryView_.get(), rightView_.get()})
        if (!view->CreateView(*this))
            return false;
    treeView_->SetViewCode(kViewLocationTree);
    summaryView_->SetViewCode(kViewAlarmSummary);
    rightView_->SetViewCode(kViewAbout);
    SetActiveView(treeView_.get());
    (void)inner_.SetPane(0, 0, treeView_.get());
    (void)inner_.SetPane(1, 0, summaryView_.get());
    (void)outer_.SetPane(0, 1, rightView_.get());
    inner_.SetRowInfo(0, kTreeSize.cy, 0);
    inner_.SetRowInfo(1, 0, 0);
    SetColumnInfo(kOuterSplitter, 0, kLeftColumnWidth, 0);
    return true;
}

std::unique_ptr<CKFormView> CMainFrame::MakeView(std::uint8_t code) const
{
    std::unique_ptr<CKFormView> view;
    const auto& table = Factories();
    if (auto it = table.find(code); it != table.end() && it->second)
        view = it->second();
    if (view == nullptr) {
        // A view still to come: the blank view stands in its place under its
        // code, so that the tabs and the selection protocol work as with the
        // real one.
        view = std::make_unique<CAboutView>();
    }
    view->SetViewCode(code >= kViewRack && code <= kViewTrapLog ? code : std::uint8_t{kViewAbout});
    return view;
}

void CMainFrame::InitFrame()
{
    LoadToolbarIcons();
    LoadListIcons();
    LoadTextColors();
    tabSetKind_ = -1;
    rightViewCode_ = -1;
    SetViewTabs(kSelStartUp, kKeepRightView);
    SetSelectedLocation(0);
    SetSelectedNe(0, nullptr);
    SetMapPosition(0, 0, 100);
    ResetTrapRing();

    // The bars' font first, so that the panes are measured in it.
    ApplyFrameFont();
    SetupStatusBar();
    // Status pictures; the alarm switches clear theirs when off.
    const std::pair<int, int> paneIcons[] = {{0, 3}, {1, 4}, {2, 2}, {4, 53}, {5, 54}};
    for (const auto& [pane, icon] : paneIcons)
        SetPaneImage(pane, GetListIcon(icon));

    ShowMaximized();
    // The panes are laid out over the frame's size once it is shown.
    PostMessage(kMsgFitPanes);
    SetTimer(kTickTimer, 100);

    indicator_ = new CLocationIndicatorDlg();
    // A tool window, not a dialog the person works in: the change flags must
    // not stay set for as long as it exists.
    indicator_->SetRegisterAsActive(0);
    if (!indicator_->CreateHidden(this)) {
        delete indicator_;
        indicator_ = nullptr;
    }
    UpdateLinkState(1, 0);
    UpdateLinkState(0, 0);
    UpdateAlarmIcons();

    // Each toggle starts from the opposite of its setting and runs its
    // command, so that the setting takes effect through the same steps.
    const std::string ini = IniPath();
    const std::pair<Setting, int> toggles[] = {{Setting::LocationIndicator, ID_VIEW_LOCATION_INDICATOR},
                                               {Setting::PortTip, ID_VIEW_PORT_TIP},
                                               {Setting::FocusFrame, ID_VIEW_FOCUS_FRAME}};
    for (const auto& [setting, command] : toggles) {
        const std::int64_t on = ReadSetting(setting, ini);
        int& flag = command == ID_VIEW_LOCATION_INDICATOR ? locIndicatorOn_
                    : command == ID_VIEW_PORT_TIP         ? portTipOn_
                                                          : focusFrameOn_;
        flag = on != 0 ? 0 : 1;
        ToggleViewFlag(command);
    }
    if (CPduLogDlg* pduLog = PduLogWindow())
        pduLog->FollowSetting();
    refreshCount_ = 0;
}

void CMainFrame::FitSummaryPane()
{
    // The alarm summary below the tree shows its header and all its rows
    // (no scroll bar pushes its counts out of sight); the tree keeps the rest.
    int tree = 0;
    int treeMinimum = 0;
    int summary = 0;
    int summaryMinimum = 0;
    inner_.GetRowInfo(0, tree, treeMinimum);
    inner_.GetRowInfo(1, summary, summaryMinimum);
    const int total = tree + summary;
    const int wanted = (kSummaryRows + 1) * (BarTextExtent("Ag").cy + kSummaryRowPadding) + kSummaryFrame;
    if (summary >= wanted || total < 2 * wanted)
        return;
    inner_.SetRowInfo(0, total - wanted, treeMinimum);
    inner_.SetRowInfo(1, wanted, summaryMinimum);
    inner_.RecalcLayout();
}

void CMainFrame::SetupStatusBar()
{
    // Clock, the free pane, link state, a gap, alarm flash and alarm beep.
    const int clockBase = BarTextExtent("00:00:00").cx + 16 + 8;
    const int linkBase = BarTextExtent("In Communicating (255.255.255.255)").cx + 16 + 8;
    const int widths[6] = {clockBase, -1, linkBase, 8, 16 + 4, 16 + 4};
    SetStatusPanes(std::vector<int>(std::begin(widths), std::end(widths)));
    std::copy(std::begin(widths), std::end(widths), paneBase_);
    const int textHeight = BarTextExtent("Wly").cy;
    SetStatusBarMinHeight(textHeight <= 16 ? 22 : textHeight + 6);
    double ratio = App().Settings().fontScaleX;
    for (int pane : {0, 2}) {
        const int base = paneBase_[pane];
        SetPaneWidth(pane, ratio > 0 ? static_cast<int>(ratio * (base - 16)) + 16 : base);
    }
}

void CMainFrame::ApplyFrameFont()
{
    const std::string ini = IniPath();
    const FontSpec spec = ReadSettingFont(Setting::FrameFont, ini);
    frameFont_ = DialogFontFor(&spec);
    SetBarsFont(frameFont_);
    if (dialogBar_ != nullptr) {
        dialogBar_->SetFont(frameFont_);
        for (int id : {IDC_SELECTED_LOCATION, IDC_SELECTED_NE, IDC_VIEW_TABS})
            if (ui::Window* w = dialogBar_->GetDlgItem(id))
                w->SetFont(frameFont_);
    }
}

// ---- views and tabs ------------------------------------------------------------

std::vector<std::uint8_t> CMainFrame::GetTabCodes() const
{
    std::vector<std::uint8_t> codes;
    for (std::uint8_t c : tabCodes_) {
        if (c == kEnd)
            break;
        codes.push_back(c);
    }
    return codes;
}

void CMainFrame::SetViewTabs(int kind, int wanted)
{
    if (kind == tabSetKind_ &&
        (wanted == rightViewCode_ || (wanted == kWantFirstTab && rightViewCode_ == tabCodes_[0])))
        return;
    auto* tabs = dialogBar_ != nullptr ? dialogBar_->Item<ui::TabControl>(IDC_VIEW_TABS) : nullptr;
    const bool direct = App().IsDirectControl() != 0;
    if (kind != tabSetKind_) {
        if (tabs != nullptr)
            tabs->DeleteAllItems();
        tabCodes_.fill(kEnd);
        int n = 0;
        if (const TabSet* set = TabsOfKind(kind)) {
            for (std::uint8_t code : direct ? set->direct : set->server) {
                if (code == kEnd)
                    break;
                tabCodes_[static_cast<std::size_t>(n)] = code;
                if (tabs != nullptr)
                    tabs->InsertItem(n, ui::LoadString(TabTextId(code)));
                ++n;
            }
        }
        if (tabs != nullptr)
            tabs->Show(n > 0);
        tabSetKind_ = kind;
    }
    int position = 0;
    if (!direct && wanted != kWantFirstTab) {
        const int code = wanted == kKeepRightView ? rightViewCode_ : wanted;
        for (int i = 0; i < kTabCount - 1; ++i)
            if (tabCodes_[static_cast<std::size_t>(i)] != kEnd && tabCodes_[static_cast<std::size_t>(i)] == code) {
                position = i;
                break;
            }
    }
    if (tabs != nullptr)
        tabs->SetCurSel(position);
    SwitchRightView(position);
}

void CMainFrame::SwitchRightView(int position)
{
    // Outside the tabs (no tab selected) the last entry, always the end marker.
    const std::uint8_t code = tabCodes_[static_cast<std::size_t>(position >= 0 && position < kTabCount - 1 ? position
                                                                                                     : kTabCount - 1)];
    if (code == rightViewCode_)
        return;
    if (rightView_ != nullptr) {
        (void)outer_.SetPane(0, 1, nullptr);
        RetireView(std::move(rightView_));
    }
    selectionSource_ = 0;
    EntityAddress neLevel{};
    neLevel.count = kLevelNe;
    SetSelectedNe(currentNe_, &neLevel);
    std::unique_ptr<CKFormView> view = MakeView(code);
    if (view->CreateView(*this) && outer_.SetPane(0, 1, view.get())) {
        rightViewCode_ = view->GetViewCode();
        rightView_ = std::move(view);
        if (auto* tabs = dialogBar_ != nullptr ? dialogBar_->Item<ui::TabControl>(IDC_VIEW_TABS) : nullptr)
            tabs->SetCurSel(position);
    } else {
        rightViewCode_ = -1;
        if (view->Exists())
            view->DestroyWindow();
    }
    outer_.RecalcLayout();
    inner_.RecalcLayout();
    RefreshCommandStates();
}

void CMainFrame::RetireView(std::unique_ptr<CKFormView> view)
{
    // The view may be the one whose handler asked for the switch: it goes
    // out of sight now and is destroyed at the next tick, off its own stack.
    if (GetActiveView() == view.get())
        SetActiveView(treeView_.get());
    view->Show(false);
    retired_.push_back(std::move(view));
}

// ---- splitters -------------------------------------------------------------------

namespace {

template <typename S>
S* SplitterOf(int splitter, S& outer, S& inner)
{
    return splitter == kOuterSplitter ? &outer : splitter == kInnerSplitter ? &inner : nullptr;
}

// A row (or column) n > 0 grows or shrinks by taking the difference from the
// rows before it, in equal parts; every change ends with a new layout.
void ResizeLine(ui::Splitter* s, bool column, int index, int size, int minimum)
{
    const int count = s == nullptr ? 0 : column ? s->Columns() : s->Rows();
    if (count <= 1 || index < 0 || index >= count)
        return;
    const auto get = [s, column](int i, int& current, int& min) {
        column ? s->GetColumnInfo(i, current, min) : s->GetRowInfo(i, current, min);
    };
    const auto set = [s, column](int i, int ideal, int min) {
        column ? s->SetColumnInfo(i, ideal, min) : s->SetRowInfo(i, ideal, min);
    };
    if (index > 0) {
        int current = 0;
        int unused = 0;
        get(index, current, unused);
        const int part = (size - current) / index;
        if (part != 0)
            for (int i = 0; i < index; ++i) {
                int other = 0;
                int min = 0;
                get(i, other, min);
                set(i, std::max(0, other - part), min);
            }
    }
    set(index, size, minimum);
    s->RecalcLayout();
}

} // namespace

void CMainFrame::SetColumnInfo(int splitter, int column, int width, int minimum)
{
    ResizeLine(SplitterOf(splitter, outer_, inner_), true, column, width, minimum);
}

void CMainFrame::SetRowInfo(int splitter, int row, int height, int minimum)
{
    ResizeLine(SplitterOf(splitter, outer_, inner_), false, row, height, minimum);
}

void CMainFrame::GetColumnInfo(int splitter, int column, int& width, int& minimum) const
{
    width = minimum = 0;
    if (const ui::Splitter* s = SplitterOf(splitter, outer_, inner_))
        s->GetColumnInfo(column, width, minimum);
}

void CMainFrame::GetRowInfo(int splitter, int row, int& height, int& minimum) const
{
    height = minimum = 0;
    if (const ui::Splitter* s = SplitterOf(splitter, outer_, inner_))
        s->GetRowInfo(row, height, minimum);
}

// ---- commands ------------------------------------------------------------------------

void CMainFrame::RegisterCommands()
{
    for (int toggle : {ID_VIEW_LOCATION_INDICATOR, ID_VIEW_PORT_TIP, ID_VIEW_FOCUS_FRAME})
        commands_[toggle] = [this, toggle] { ToggleViewFlag(toggle); };
    commands_[ID_VIEW_TOOLBAR] = [this] {
        ShowToolbar(!IsToolbarShown());
        RefreshCommandStates();
    };
    commands_[ID_VIEW_STATUS_BAR] = [this] {
        ShowStatusBar(!IsStatusBarShown());
        RefreshCommandStates();
    };
    for (const auto& [command, handler] : RegisteredCommands())
        if (handler)
            commands_[command] = [this, run = handler] { run(*this); };
    BindCommandRows();
    // The hidden command that shows the PDU log window.
    commands_[ID_SHOW_PDU_LOG] = [] {
        if (CPduLogDlg* log = PduLogWindow())
            log->ShowAndCollect();
    };
    // The two commands that do nothing by design.
    commands_[ID_SHOW_ENTITY_TYPE] = [] {};
    commands_[ID_BOARD_TYPE] = [] {};
}

void CMainFrame::BindCommandRows()
{
    for (const CommandRow& row : CommandTable()) {
        if (IsCommandRowServed(row))
            commands_[row.command] = [this, &row] { RunCommandRow(*this, row); };
        else
            commands_.erase(row.command);
    }
}

namespace {

// Commands the application serves: logout, exit (also Ctrl+Q) and About.
bool IsApplicationCommand(int id)
{
    return id == ID_LOGOUT || id == ID_APP_EXIT || id == ID_CLOSE || id == ID_APP_ABOUT;
}

} // namespace

bool CMainFrame::IsCommandAvailable(int command) const
{
    if (CommandUnservedWhy(command) != 0)
        return false;
    if (commands_.count(command) != 0 || IsApplicationCommand(command))
        return true;
    for (const CKFormView* view : {GetActiveView(), treeView_.get()})
        if (view != nullptr && view->HasCommandHandler(command))
            return true;
    return false;
}

void CMainFrame::GreyUnavailable(ui::Menu& menu, const ui::Window* owner) const
{
    // A view's commands go on to the frame and its views; a dialog's stay
    // with the dialog, the application's own aside.
    const auto* ownerDialog = dynamic_cast<const ui::Dialog*>(owner);
    const bool throughFrame = owner == nullptr || dynamic_cast<const CKFormView*>(owner) != nullptr;
    const auto available = [&](int command) {
        if (ownerDialog != nullptr && ownerDialog->HasCommandHandler(command))
            return true;
        return throughFrame ? IsCommandAvailable(command) : IsApplicationCommand(command);
    };
    std::vector<int> commands;
    const std::function<void(const std::vector<ui::MenuItem>&)> collect = [&](const std::vector<ui::MenuItem>& items) {
        for (const ui::MenuItem& item : items) {
            if (item.IsPopup())
                collect(item.children);
            else if (item.command != 0)
                commands.push_back(item.command);
        }
    };
    collect(menu.Items());
    for (int command : commands) {
        if (available(command))
            continue;
        (void)menu.EnableItem(command, false);
        if (const int why = throughFrame ? CommandUnservedWhy(command) : 0; why != 0)
            (void)menu.SetItemTip(command, ui::LoadString(why));
    }
}

bool CMainFrame::OnCommand(int id, int code)
{
    // The active view first (the base), then the frame, then the application.
    if (CKFrameWnd::OnCommand(id, code))
        return true;
    // A key reaches a command the menus grey in this mode: it does nothing.
    if (CommandUnservedWhy(id) != 0)
        return true;
    if (auto it = commands_.find(id); it != commands_.end()) {
        it->second();
        return true;
    }
    switch (id) {
    case ID_LOGOUT:
        App().OnLogout();
        return true;
    case ID_APP_EXIT:
    case ID_CLOSE:
        App().OnExit();
        return true;
    case ID_APP_ABOUT:
        App().OnAppAbout();
        return true;
    default:
        return false;
    }
}

void CMainFrame::ToggleViewFlag(int command)
{
    int* flag = command == ID_VIEW_LOCATION_INDICATOR ? &locIndicatorOn_
                : command == ID_VIEW_PORT_TIP         ? &portTipOn_
                                                      : &focusFrameOn_;
    const Setting setting = command == ID_VIEW_LOCATION_INDICATOR ? Setting::LocationIndicator
                            : command == ID_VIEW_PORT_TIP         ? Setting::PortTip
                                                                  : Setting::FocusFrame;
    *flag = *flag != 0 ? 0 : 1;
    (void)CheckMenuItem(command, *flag != 0);
    if (command == ID_VIEW_LOCATION_INDICATOR && indicator_ != nullptr && indicator_->Exists())
        indicator_->Show(*flag != 0);
    const std::string ini = IniPath();
    (void)WriteSetting(setting, *flag, ini);
}

// ---- closing ------------------------------------------------------------------------

std::intptr_t CMainFrame::OnMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    switch (msg) {
    case ui::WM_TIMER:
        OnTimer(static_cast<int>(wParam));
        return 0;
    case ui::WM_CLOSE:
        if (Exists() && OnClose())
            DestroyWindow();
        return 0;
    case kMsgQueryNeState:
        QueryNeState(static_cast<std::uint32_t>(wParam));
        return 0;
    case kMsgFitPanes:
        FitSummaryPane();
        PlaceLocationIndicator();
        return 0;
    default:
        return CKFrameWnd::OnMessage(msg, wParam, lParam);
    }
}

void CMainFrame::PlaceLocationIndicator()
{
    if (indicator_ == nullptr || !indicator_->Exists() || rightView_ == nullptr || !rightView_->Exists())
        return;
    // Once the person has moved it, it stays where they put it. Its inside
    // tells: a window manager that frames it after it was placed (its title
    // bar drawn around it, not under it) changes its outer rectangle, not
    // where its inside lies, and the next placement puts the frame right.
    const ui::Rect r = indicator_->GetWindowRect();
    if (indicatorPlaced_ && indicator_->ClientToScreen({0, 0}) != *indicatorPlaced_)
        return;
    // The right pane ends at the frame's right edge, whenever the splitter
    // lays it out; its top is below the bars.
    constexpr int kMargin = 8;
    const ui::Rect client = GetClientRect();
    const int right = ClientToScreen({client.right, client.top}).x;
    const int top = rightView_->ClientToScreen({0, 0}).y;
    indicator_->Move({right - kMargin - r.Width(), top + kMargin, right - kMargin, top + kMargin + r.Height()}, false);
    indicatorPlaced_ = indicator_->ClientToScreen({0, 0});
}

bool CMainFrame::OnClose()
{
    if (App().IsExitAllowed() != 0)
        return true;
    App().OnExit();
    return false;
}

void CMainFrame::OnDestroy()
{
    StopTimers();
    // The views go with the frame's window; the splitters hand them back first.
    for (auto* view : {&rightView_, &summaryView_, &treeView_})
        if (*view != nullptr && (*view)->Exists())
            (*view)->DestroyWindow();
    for (auto& view : retired_)
        if (view->Exists())
            view->DestroyWindow();
    outer_.Destroy();
    inner_.Destroy();
    SetActiveView(nullptr);
    if (dialogBar_ != nullptr && dialogBar_->Exists())
        dialogBar_->DestroyWindow();
    SetMenu(0);
    FreeToolbarIcons();
    FreeListIcons();
}

void CMainFrame::OnSize(int /*width*/, int /*height*/)
{
    // The splitters follow the view area themselves: the last pane takes
    // what the window gains or loses. The indicator keeps to its corner.
    PlaceLocationIndicator();
}

} // namespace ovram
