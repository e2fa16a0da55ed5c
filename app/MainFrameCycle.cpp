// The main frame's refresh cycle, forced logout, selection, status panes and
// menus by mode.

#include <array>
#include <ctime>

#include "app/LocationIndicatorDlg.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "app/PduLogDlg.h"
#include "comm/NetDrv.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/TableCodes.h"
#include "core/StoreLock.h"
#include "platform/Dialog.h"
#include "res/ids/MainFrame.h"
#include "res/ids/Menus.h"
#include "res/ids/ShellMenuIds.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The commands of a selected NE that go wherever there is no NE to work on.
constexpr int kNeCommands[] = {ID_ALARM_SYNC, ID_NE_CONFIG_BACKUP, ID_VERIFY_CONFIGURATION, ID_NE_FIRMWARE_UPGRADE,
    ID_NE_SHDSL_FIRMWARE_UPGRADE, ID_BOOT_PARTITION, ID_NE_SYSTEM_TIME, ID_NE_SNMP_MANAGERS, ID_SECURED_HOSTS,
    ID_RESET, ID_INVENTORY, ID_BOARD_SETTING, ID_SAVE_CONFIGURATION, ID_XDSL_RATE_STATUS, ID_SHDSL_RATE_STATUS,
    ID_XDSL_BITS_ALLOCATION, ID_XDSL_BRIDGE_FDB, ID_XDSL_VLAN_MEMBERSHIP, ID_MAC_SPOOFING_STATUS,
    ID_MULTICAST_CHANNEL_STATUS, ID_MULTICAST_GROUP_MEMBERSHIP, ID_XDSL_LOOP_MONITORING, ID_XDSL_LOOP_DIAGNOSIS,
    ID_XDSL_SELT, ID_BROADCAST_FILTER_STATUS, ID_XDSL_CURRENT_PM, ID_SHDSL_CURRENT_PM, ID_XDSL_HISTORY_PM,
    ID_SHDSL_HISTORY_PM, ID_TRUNK_PORT_PM, ID_NE_MAC_AGING, ID_PACKET_FILTER, ID_REDUNDANCY_CONTROL,
    ID_XDSL_IGMP_SNOOPING, ID_XDSL_IGMP_PROXY, ID_IGMP_SNOOPING_PROXY, ID_DHCP_SETTING, ID_PORT_AGENT_ID,
    ID_DHCP_RELAY_SERVERS, ID_DHCP_BROADCAST_CONTROL, ID_PPPOE_SETTING, ID_XDSL_ACCESS_CONTROL, ID_VLAN_MAC_LIMIT,
    ID_LINK_AGGREGATION, ID_LINK_AGGREGATION_STATUS, ID_STATIC_LINK_AGGREGATION, ID_RSTP_SETTING, ID_RSTP_STATUS,
    0};
// What each mode takes away besides (zero-terminated).
constexpr int kOwnServerNoNe[] = {ID_NE_ACTIVE_ALARM, ID_NE_HISTORY_ALARM, ID_ADSL_PROFILE, ID_SHDSL_PROFILE,
    ID_NE_ALARM_DEFINITION, 0};
// Planned NE: the shared NE commands go too, since its removal entry below sets the flag for them.
// This list adds only what that shared list lacks.
constexpr int kOwnNePlanned[] = {ID_NE_ACTIVE_ALARM, ID_XDSL_LONG_TERM_PM, ID_LOCATION_ACTIVE_ALARM,
    ID_LOCATION_HISTORY_ALARM, 0};
constexpr int kOwnNeOffline[] = {ID_ADSL_PROFILE, ID_SHDSL_PROFILE, ID_NE_ALARM_DEFINITION,
    ID_LOCATION_ACTIVE_ALARM, ID_LOCATION_HISTORY_ALARM, 0};
constexpr int kOwnDirectNoNe[] = {ID_LOCATION_ACTIVE_ALARM, ID_LOCATION_HISTORY_ALARM, ID_NE_ACTIVE_ALARM,
    ID_NE_HISTORY_ALARM, ID_LOCATION_MANAGEMENT, ID_ACCOUNT_MANAGEMENT, ID_SERVER_DB_BACKUP, ID_ADSL_PROFILE,
    ID_SHDSL_PROFILE, ID_NE_ALARM_DEFINITION, 0};
// An NE under direct control keeps the NE commands, because its removal entry leaves the shared
// list out. The two of them that do not apply here, the configuration backup and the verification,
// must therefore be named in this list.
constexpr int kOwnDirectNe[] = {ID_LOCATION_ACTIVE_ALARM, ID_LOCATION_HISTORY_ALARM, ID_LOCATION_MANAGEMENT,
    ID_ACCOUNT_MANAGEMENT, ID_NE_CONFIG_BACKUP, ID_SERVER_DB_BACKUP, ID_VERIFY_CONFIGURATION, 0};
constexpr int kOwnNeInService[] = {ID_LOCATION_ACTIVE_ALARM, ID_LOCATION_HISTORY_ALARM, 0};

// Toolbar buttons each menu mode takes away.
constexpr CMainFrame::ToolbarRemoval kRemovedServerNoNe{kOwnServerNoNe, true};
// UpdateMenuMode compares these objects by address to see whether the toolbar has to change, so
// each mode needs exactly one static object of its own.
constexpr CMainFrame::ToolbarRemoval kRemovedNePlanned{kOwnNePlanned, true};
constexpr CMainFrame::ToolbarRemoval kRemovedNeOffline{kOwnNeOffline, true};
constexpr CMainFrame::ToolbarRemoval kRemovedDirectNoNe{kOwnDirectNoNe, true};
constexpr CMainFrame::ToolbarRemoval kRemovedDirectNe{kOwnDirectNe, false};
constexpr CMainFrame::ToolbarRemoval kRemovedNeInService{kOwnNeInService, false};

// The main menus by slot.
constexpr std::array<int, CMainFrame::kMenuSlots> kMenuOfSlot = {
    IDR_MAIN_SERVER, IDR_MENU_DIRECT_NE, IDR_MENU_NE_PLANNED, IDR_MENU_NE, IDR_MENU_NE_OFFLINE, IDR_MENU_DIRECT};
// The values index kMenuOfSlot, so both must keep the same order: kSlotNe is 3 and picks the
// fourth entry, IDR_MENU_NE.
enum MenuSlot : int {
    kSlotServer = 0,
    kSlotDirectNe = 1,
    kSlotNePlanned = 2,
    kSlotNe = 3,
    kSlotNeOffline = 4,
    kSlotDirect = 5,
};

// NE states of the NE record.
constexpr int kNeStatePlanned = 1;

// The state queries a newly selected NE sends go out without waiting for a
// reply, but a time-out of 0 would let the driver drop them unsent: a short
// one lets them through.
constexpr std::int32_t kStateQueryTimeoutMs = 1000;

// Positions of the status bar panes that this code writes to.
constexpr int kPaneClock = 0;
constexpr int kPaneLink = 2;
constexpr int kPaneFlash = 4;
constexpr int kPaneBeep = 5;

// Indexes into the list icons, fetched with GetListIcon for the status panes.
constexpr int kIconConnected = 1;
constexpr int kIconDisconnected = 2;
constexpr int kIconCommunicating = 5;
constexpr int kIconFlash = 53;
constexpr int kIconBeep = 54;

} // namespace

// Hands the file-local list to the frame's other code, which cannot name it directly.
const int* CMainFrame::NeCommandsRemoved() { return kNeCommands; }

// ---- refresh tick ----------------------------------------------------------------

void CMainFrame::OnTimer(int id)
{
    // The three timers share one path and differ only where the id is tested: the countdown may
    // end in a logout, the immediate refresh skips the period check, and only the tick re-arms
    // itself.
    if (id != kTickTimer && id != kWatchdogTimer && id != kRefreshNowTimer) {
        CKFrameWnd::OnTimer(id);
        return;
    }
    // Views switched out of the right pane go now, off the stack that retired them.
    for (auto& view : retired_)
        if (view->Exists())
            view->DestroyWindow();
    // Emptying the list frees the view objects. Their windows were destroyed just before, while
    // the objects still existed.
    retired_.clear();

    // Clock and link state come before the data lock is tried, so they keep moving while the data
    // store is busy.
    comm::CNetDrv* driver = App().GetCommDriver();
    UpdateClock();
    // In direct control the link is the NE itself: one that no longer
    // answers is no link, however the driver's socket stands.
    const int connected = driver != nullptr && !directNeSilent_ ? driver->IsConnected() : 0;
    UpdateLinkState(connected, driver != nullptr ? driver->IsInTransaction() : 0);
    // The countdown does not interrupt a running transaction. In that case the call goes on like
    // an ordinary pass, and the logout waits until the countdown timer fires again with the driver
    // idle.
    if (id == kWatchdogTimer && (driver == nullptr || driver->IsInTransaction() == 0)) {
        ForcedLogout();
        return;
    }
    // A busy data store skips the tick: nothing waits for a notification thread.
    if (App().LockData(0) == 0 || !App().DataLock().IsHeldByCaller())
        return;
    // The tick is stopped during the work and started again at the end, so a slow refresh cannot
    // be overtaken by the next tick. The early return for a busy store lies before this line on
    // purpose: there the timer is still running and simply tries again.
    if (id == kTickTimer)
        KillTimer(kTickTimer);
    // Read here because the NE record needs the data lock. The link state was already written
    // above, so a change shows at the next timer call.
    if (App().IsDirectControl() != 0) {
        const CNeRecord* ne = App().LookupNe(nullptr);
        directNeSilent_ = ne != nullptr && ne->root.IsInService() == 0;
    }
    // Only calls that got the data lock count, and those of the other two timers count as well.
    // The tick is therefore a pass counter, not an exact measure of time.
    tick_ = (tick_ + 1) % kTickWrap;
    const std::uint32_t period = std::max<std::uint32_t>(1, App().GetFrameRefreshTime());
    // With a period of 10 the views refresh at ticks 1, 11, 21 and so on. The first pass after
    // start has tick 1 and so refreshes at once.
    if (id == kRefreshNowTimer || tick_ % period == 1)
        RefreshViews();
    App().UnlockData();
    CPduLogDlg* pduLog = PduLogWindow();
    // The periodic work below runs after the data lock has been released. Ticks 1, 11, 21 apply
    // notifications, about once a second; ticks 1, 21, 41 reload the settings, about every two
    // seconds.
    if (tick_ % 10 == 1) {
        (void)App().ApplyServerNotification(nullptr);
        if (pduLog != nullptr)
            pduLog->Refresh();
    }
    if (tick_ % 20 == 1) {
        (void)App().LoadSettings(0);
        if (pduLog != nullptr)
            pduLog->FollowSetting();
    }
    // The work above may have ended the window, hence the check. The 100 ms count from the end of
    // this pass, not from its start.
    if (id == kTickTimer && Exists())
        SetTimer(kTickTimer, 100);
}

// Logging off comes first, while the driver is still set. Leaving is allowed before the close is
// requested, and the close is posted so that it is handled after the timer call has returned.
void CMainFrame::ForcedLogout()
{
    (void)App().LogOff();
    (void)App().SetCommDriver(kCommNone);
    App().SetExitAllowed(1);
    KillTimer(kWatchdogTimer);
    PostMessage(ui::WM_CLOSE);
}

void CMainFrame::RefreshViews()
{
    // All three views or none: until each one exists and has finished its first show, nothing is
    // refreshed, the refresh count stands still and the change flags stay set for a later pass.
    for (const CKFormView* view : {rightView_.get(), treeView_.get(), summaryView_.get()})
        if (view == nullptr || !view->Exists() || view->IsFirstShowDone() == 0)
            return;
    rightView_->Refresh();
    treeView_->Refresh();
    summaryView_->Refresh();
    // The window system may size the frame some time after it showed it:
    // the first refreshes see that the alarm summary kept its rows' height.
    if (refreshCount_ < kFitRefreshes) {
        FitSummaryPane();
        PlaceLocationIndicator();
    }
    // IsBlinkOn derives the blink phase from this count, so it moves on only after a complete
    // refresh.
    ++refreshCount_;
    // While a dialog is open the flags stay set, so that the dialog sees them
    // too; the first refresh after it closed clears them.
    if (App().GetActiveDialog() == nullptr) {
        // Cleared only after all three views have refreshed, because each of them may still need
        // the flags to see what changed.
        App().locationTreeChanged = 0;
        App().locationDataChanged = 0;
        App().neDataChanged = 0;
        App().neAddressChanged = 0;
    }
}

// The phase comes from the number of refreshes, not from the clock, so everything drawn in one
// refresh blinks together. With a flash cycle of 2 and a refresh time of 5, the period is 20:
// refreshes 0 and 1 give 0 and 5 (off), 2 and 3 give 10 and 15 (on), and refresh 4 starts again. A
// cycle of 0 means no blinking and also keeps the remainder from dividing by zero.
bool CMainFrame::IsBlinkOn() const
{
    const std::uint32_t cycle = App().GetSettings().flashCycle;
    const std::uint32_t period = cycle * 10;
    if (period == 0)
        return false;
    return (refreshCount_ * App().GetFrameRefreshTime()) % period >= period / 2;
}

void CMainFrame::UpdateClock()
{
    const std::time_t now = std::time(nullptr);
    // The tick comes several times a second; the pane is rewritten only when the second has
    // changed.
    if (static_cast<long long>(now) == lastClockSecond_)
        return;
    lastClockSecond_ = static_cast<long long>(now);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    (void)std::strftime(text, sizeof text, "%H:%M:%S", &local);
    SetPaneText(kPaneClock, text);
}

void CMainFrame::UpdateLinkState(int connected, int busy)
{
    // The busy state matters only while connected is 1, so a disconnected link with a changing
    // busy value does not redraw the pane. Both values start at 0, so a first call with connected
    // 0 counts as unchanged.
    const bool same = connected == lastConnected_ && (connected != 1 || busy == lastBusy_);
    lastConnected_ = connected;
    lastBusy_ = busy;
    if (same)
        return;
    int icon = kIconDisconnected;
    int text = IDS_DISCONNECTED;
    if (connected != 0) {
        icon = busy != 0 ? kIconCommunicating : kIconConnected;
        text = busy != 0 ? IDS_COMMUNICATING : IDS_CONNECTED;
    }
    const auto& ip = App().GetSettings().serverAddress;
    const std::string address =
        std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." + std::to_string(ip[3]);
    SetPaneText(kPaneLink, ui::LoadString(text) + " (" + address + ")");
    SetPaneImage(kPaneLink, GetListIcon(icon));
}

void CMainFrame::UpdateAlarmIcons()
{
    const AppSettings& s = App().GetSettings();
    // An empty image takes the icon off the pane when the severity is 0, that is, when no severity
    // is set for the flash or the beep.
    SetPaneImage(kPaneFlash, s.flash.severity != 0 ? GetListIcon(kIconFlash) : ui::Image());
    SetPaneImage(kPaneBeep, s.beep.severity != 0 ? GetListIcon(kIconBeep) : ui::Image());
}

void CMainFrame::ArmWatchdog(std::uint32_t milliseconds)
{
    // Stopping the old timer first makes a repeated call start the full time anew. Without a
    // window the countdown is only stopped.
    KillTimer(kWatchdogTimer);
    if (Exists())
        SetTimer(kWatchdogTimer, static_cast<int>(milliseconds));
}

void CMainFrame::StopTimers()
{
    KillTimer(kTickTimer);
    KillTimer(kWatchdogTimer);
    // The frame owns the indicator through a plain pointer. Its window goes before the object, and
    // the null pointer makes the selection setters and a second call here skip it.
    if (indicator_ != nullptr) {
        if (indicator_->Exists())
            indicator_->DestroyWindow();
        delete indicator_;
        indicator_ = nullptr;
    }
}

void CMainFrame::HideWindows()
{
    Show(false);
    if (indicator_ != nullptr && indicator_->Exists())
        indicator_->Show(false);
}

// ---- selection ---------------------------------------------------------------------

void CMainFrame::SetSelectedLocation(std::uint32_t locationId)
{
    currentLocation_ = locationId;
    // The company name stands in when the location id is not found.
    std::string name = App().GetSettings().company;
    if (const CLocationRecord* location = App().FindLocation(locationId))
        name = location->name;
    if (dialogBar_ != nullptr)
        dialogBar_->SetDlgItemText(IDC_SELECTED_LOCATION, name);
    // Each selection setter clears the source, so a view that wants to be known as the source must
    // call SetSelectionSource after the setter, not before.
    selectionSource_ = 0;
}

void CMainFrame::SetSelectedNe(std::uint32_t neId, const EntityAddress* address)
{
    // Must be taken before the current NE is overwritten. It decides at the end whether the state
    // queries are needed.
    const bool sameNe = neId == currentNe_;
    currentNe_ = neId;
    currentAddress_ = address != nullptr ? *address : EntityAddress{};

    std::string text;
    if (indicator_ != nullptr) {
        // The indicator looks up the names, and the text below is put together from what it found,
        // for example "[North] Shelf1-3-12". Empty parts are left out, and without an indicator or
        // an NE name the text is empty.
        indicator_->ShowNe(static_cast<int>(neId));
        indicator_->ShowEntity(currentAddress_);
        if (!indicator_->GetNeName().empty()) {
            text = "[" + indicator_->GetNeName() + "]";
            if (!indicator_->GetShelfName().empty())
                text += " " + indicator_->GetShelfName();
            if (!indicator_->GetSlotName().empty())
                text += "-" + indicator_->GetSlotName();
            if (!indicator_->GetPortName().empty())
                text += "-" + indicator_->GetPortName();
        }
    }
    if (dialogBar_ != nullptr)
        dialogBar_->SetDlgItemText(IDC_SELECTED_NE, text);

    selectionSource_ = 0;
    UpdateMenuMode();
    (void)CheckMenuItem(ID_VIEW_LOCATION_INDICATOR, locIndicatorOn_ != 0);
    (void)CheckMenuItem(ID_VIEW_FOCUS_FRAME, focusFrameOn_ != 0);
    (void)CheckMenuItem(ID_VIEW_PORT_TIP, portTipOn_ != 0);

    if (sameNe || App().IsDirectControl() != 0)
        return;
    // The views select inside their refresh, while this thread holds the
    // data lock, and the driver's thread needs it to encode a request for
    // the NE: the queries go out once the refresh is over.
    PostMessage(kMsgQueryNeState, static_cast<std::intptr_t>(neId));
}

void CMainFrame::QueryNeState(std::uint32_t neId)
{
    // The message was posted, so the selection may have moved on: if NE 7 and then NE 9 were
    // selected before it is handled, the query for 7 is dropped here.
    if (neId != currentNe_ || App().IsDirectControl() != 0)
        return;
    comm::CNetDrv* driver = App().GetCommDriver();
    int state = 0;
    bool inService = false;
    {
        // The lock covers only the reading of the record. State and service flag are copied out
        // because the record must not be used after the block, and the queries are sent with the
        // lock released since the driver's thread needs it.
        const CStoreLock lock(App());
        const CNeRecord* ne = lock ? App().FindNe(neId) : nullptr;
        if (ne == nullptr || driver == nullptr)
            return;
        state = ne->state;
        inService = ne->root.IsInService() != 0;
    }
    // The replies come back as notifications and bring the NE's alarms and
    // boards up to date in the data store.
    (void)App().SetPduTrace(0, 1);
    if (state == 0) {
        std::uint32_t zero = 0;
        EmsMsg query{};
        (void)BuildEmsMsg(&query, kEmsQuery, kTableCurrentAlarms, sizeof zero, &zero, neId);
        (void)driver->SendQuery(&query, kStateQueryTimeoutMs);
    }
    // Independent of the alarm query above: an NE in state 0 that is in service gets both queries,
    // a planned one only this one.
    if (state == kNeStatePlanned || inService) {
        std::uint8_t zero = 0;
        EmsMsg query{};
        (void)BuildEmsMsg(&query, kEmsQuery, kTableBoards, sizeof zero, &zero, neId);
        (void)driver->SendQuery(&query, kStateQueryTimeoutMs);
    }
    (void)App().SetPduTrace(1, 1);
}

const CEntityRef& CMainFrame::GetSelectedEntity()
{
    // Rebuilt from the address at each call. The returned reference is to a member, so a later
    // call changes what an earlier caller still refers to; copy it to keep it.
    currentEntity_ = CEntityRef(&currentAddress_);
    return currentEntity_;
}

CEntityRef CMainFrame::GetSelectedEntityOrNe()
{
    const CEntityRef& selected = GetSelectedEntity();
    // Index 0 means that no entity is selected; index 1 then stands for the NE itself.
    return selected.Index() != 0 ? selected : CEntityRef(1);
}

void CMainFrame::SetUserName(const char* name)
{
    currentUser_ = name != nullptr ? std::string(name).substr(0, 10) : std::string();
    selectionSource_ = 0;
}

void CMainFrame::SetMapPosition(float longitude, float latitude, int zoomRatio)
{
    longitude_ = longitude;
    latitude_ = latitude;
    zoomRatio_ = zoomRatio;
    if (indicator_ != nullptr)
        indicator_->ShowMapPosition(longitude, latitude, zoomRatio);
    selectionSource_ = 0;
}

// ---- menus by mode -------------------------------------------------------------------

int CMainFrame::GetMainMenuId() const { return menuSlot_ >= 0 ? kMenuOfSlot[static_cast<std::size_t>(menuSlot_)] : 0; }

void CMainFrame::UpdateMenuMode()
{
    // The cases run from the general to the special. Direct control is decided first, then a
    // missing NE, then a planned one; only then does it count whether the NE is managed.
    CNeRecord* ne = App().FindNe(currentNe_);
    int slot = kSlotServer;
    int context = IDR_MODEL_CONTEXT_NO_NE;
    const ToolbarRemoval* removed = &kRemovedServerNoNe;
    if (App().IsDirectControl() != 0) {
        context = IDR_MODEL_CONTEXT_DIRECT;
        slot = ne != nullptr ? kSlotDirectNe : kSlotDirect;
        removed = ne != nullptr ? &kRemovedDirectNe : &kRemovedDirectNoNe;
    } else if (ne == nullptr) {
        // the defaults above
    } else if (ne->state == kNeStatePlanned) {
        slot = kSlotNePlanned;
        context = IDR_CONTEXT_NE_PLANNED;
        removed = &kRemovedNePlanned;
    } else if (ne->root.IsManaged() ||
               ReadSetting(Setting::NoOfflineMenu, IniPath()) != 0) {
        slot = kSlotNe;
        context = IDR_CONTEXT_NE;
        removed = &kRemovedNeInService;
    } else {
        // The context menu stays at the default for no NE; only main menu and toolbar differ from
        // that case.
        slot = kSlotNeOffline;
        removed = &kRemovedNeOffline;
    }
    if (slot != menuSlot_)
        ApplyMenu(slot);
    // The flag forces the first application, when there is no earlier removal to compare with.
    if (!removalApplied_ || removed != appliedRemoval_)
        ApplyToolbar(removed);
    if (context != contextMenuId_) {
        contextMenuId_ = context;
        App().SetModelMenuId(static_cast<unsigned>(context));
    }
}

void CMainFrame::ApplyMenu(int slot)
{
    // Each call loads the menu afresh from its resource, so greyed items and check marks have to
    // be set again before the frame takes it over.
    menuSlot_ = slot;
    ui::Menu menu = ui::Menu::Load(kMenuOfSlot[static_cast<std::size_t>(slot)]);
    GreyUnavailable(menu);
    (void)menu.CheckItem(ID_VIEW_LOCATION_INDICATOR, locIndicatorOn_ != 0);
    (void)menu.CheckItem(ID_VIEW_FOCUS_FRAME, focusFrameOn_ != 0);
    (void)menu.CheckItem(ID_VIEW_PORT_TIP, portTipOn_ != 0);
    (void)menu.CheckItem(ID_VIEW_TOOLBAR, IsToolbarShown());
    (void)menu.CheckItem(ID_VIEW_STATUS_BAR, IsStatusBarShown());
    SetMenu(std::move(menu));
}

void CMainFrame::RefreshCommandStates()
{
    // Loading the same menu again is what brings back items whose commands have gained a handler
    // since, as GreyUnavailable only greys. The toolbar buttons are switched both ways instead.
    if (menuSlot_ >= 0)
        ApplyMenu(menuSlot_);
    for (int command : GetToolbarCommands())
        if (command != 0)
            (void)EnableToolbarButton(command, IsCommandAvailable(command));
}

// ---- trap ring ------------------------------------------------------------------------

int CMainFrame::AddTraps(std::uint32_t neId, EntityAlarmRecord* records, std::uint32_t count)
{
    // Only what the user may see: the right to read the trap log and an NE
    // inside the user's scope.
    if (records == nullptr || !App().MayUse(PrivilegeFunction::ActiveAlarms, access::kQuery))
        return 0;
    // An unknown NE or one outside the user's scope drops the whole batch; the stored filter then
    // decides on the single records. The location id comes from the NE record, so the filter can
    // work by location too.
    CNeRecord* ne = App().FindNe(neId);
    if (ne == nullptr || ne->inScope == 0)
        return 0;
    TrapLogFilter filter;
    (void)App().GetTrapLogFilter(&filter.locationId, &filter.neId, &filter.entityIndex, &filter.severityMask);
    return trapRing_.Add(neId, static_cast<std::uint32_t>(ne->locationId), records, count, filter);
}

bool CMainFrame::GetOldestTrap(TrapRingEntry* out) { return trapRing_.GetOldest(out); }
bool CMainFrame::GetNextTrap(TrapRingEntry* inOut) { return trapRing_.GetNext(inOut); }
bool CMainFrame::ClearTrapRing() { return trapRing_.Clear(); }
// The ring takes its size from the settings here, so a changed trap log size has an effect only
// after a reset.
void CMainFrame::ResetTrapRing() { trapRing_.Reset(App().GetSettings().trapLogSize); }

} // namespace ovram
