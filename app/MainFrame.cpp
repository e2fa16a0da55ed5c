#include "app/MainFrame.h"

#include <map>

#include "app/ManagerApp.h"

namespace ovram {

namespace {

CMainFrame* g_current = nullptr;

std::map<std::uint8_t, CMainFrame::ViewFactory>& Factories()
{
    static std::map<std::uint8_t, CMainFrame::ViewFactory> table;
    return table;
}

} // namespace

CMainFrame::CMainFrame()
{
    tabCodes_.fill(kViewAbout);
    g_current = this;
}

CMainFrame::~CMainFrame()
{
    if (g_current == this)
        g_current = nullptr;
}

CMainFrame* CMainFrame::Current() { return g_current; }

void CMainFrame::RegisterView(std::uint8_t code, ViewFactory factory) { Factories()[code] = std::move(factory); }

bool CMainFrame::LoadFrame() { return false; }

void CMainFrame::SetSelectedLocation(std::uint32_t locationId) { currentLocation_ = locationId; }

void CMainFrame::SetSelectedNe(std::uint32_t neId, const EntityAddress* address)
{
    currentNe_ = neId;
    currentAddress_ = address != nullptr ? *address : EntityAddress{};
}

const CEntityRef& CMainFrame::GetSelectedEntity()
{
    currentEntity_ = CEntityRef(&currentAddress_);
    return currentEntity_;
}

void CMainFrame::SetUserName(const char* name) { currentUser_ = name != nullptr ? std::string(name).substr(0, 10) : ""; }

void CMainFrame::SetMapPosition(float longitude, float latitude, int zoomRatio)
{
    longitude_ = longitude;
    latitude_ = latitude;
    zoomRatio_ = zoomRatio;
}

void CMainFrame::SetViewTabs(int, int) {}
void CMainFrame::SwitchRightView(int) {}
std::vector<std::uint8_t> CMainFrame::GetTabCodes() const { return {}; }
void CMainFrame::SetColumnInfo(int, int, int, int) {}
void CMainFrame::GetRowInfo(int, int, int& height, int& minimum) const { height = minimum = 0; }
void CMainFrame::SetRowInfo(int, int, int, int) {}
void CMainFrame::GetColumnInfo(int, int, int& width, int& minimum) const { width = minimum = 0; }
void CMainFrame::UpdateMenuMode() {}
int CMainFrame::GetMainMenuId() const { return 0; }
void CMainFrame::LoadToolbarIcons() {}
void CMainFrame::FreeToolbarIcons() {}
void CMainFrame::SetToolbarButtons(const int*) {}
std::vector<int> CMainFrame::GetToolbarCommands() const { return {}; }
void CMainFrame::LoadListIcons() {}
void CMainFrame::FreeListIcons() {}
ui::Image CMainFrame::GetListIcon(int index) const { return listImages_.Get(CheckListIconIndex(index)); }
int CMainFrame::CheckListIconIndex(int index) const { return index >= 0 && index <= listIconCount_ ? index : 0; }
int CMainFrame::GetNeIcon(CNeRecord*, int) { return 27; }
int CMainFrame::GetEntityIcon(CNeRecord*, int, int) { return 27; }
void CMainFrame::LoadTextColors() {}
ui::Color CMainFrame::GetTreeTextColor(int) const { return 0; }
ui::Color CMainFrame::GetNeTextColor(CNeRecord*) { return 0; }
ui::Color CMainFrame::GetTreeBackColor(bool) const { return 0xFFFFFF; }
bool CMainFrame::IsBlinkOn() const { return false; }
void CMainFrame::RefreshViews() {}
void CMainFrame::ArmWatchdog(std::uint32_t) {}
void CMainFrame::StopTimers() {}
void CMainFrame::HideWindows() {}
void CMainFrame::UpdateAlarmIcons() {}
void CMainFrame::UpdateClock() {}
void CMainFrame::UpdateLinkState(int, int) {}
int CMainFrame::AddTraps(std::uint32_t, EntityAlarmRecord*, std::uint32_t) { return 0; }
bool CMainFrame::GetOldestTrap(TrapRingEntry* out) { return trapRing_.GetOldest(out); }
bool CMainFrame::GetNextTrap(TrapRingEntry* inOut) { return trapRing_.GetNext(inOut); }
bool CMainFrame::ClearTrapRing() { return trapRing_.Clear(); }
void CMainFrame::ResetTrapRing() { trapRing_.Reset(App().GetSettings().trapLogSize); }
void CMainFrame::OnTimer(int id) { CKFrameWnd::OnTimer(id); }
bool CMainFrame::OnCommand(int id, int code) { return CKFrameWnd::OnCommand(id, code); }
bool CMainFrame::OnClose() { return true; }
void CMainFrame::OnDestroy() {}
void CMainFrame::OnSize(int, int) {}

} // namespace ovram
