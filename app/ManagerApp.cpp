#include "app/ManagerApp.h"

#include "app/KDialog.h"
#include "app/SkinDlg.h"
#include "comm/NetDrv.h"

namespace ovram {

namespace {
CManagerApp* g_app = nullptr;
} // namespace

struct CManagerApp::Impl {
    comm::CNetDrv nullDriver;
};

AlarmSwitch ParseAlarmSwitch(std::string_view) { return {}; }
std::string FormatAlarmSwitch(const AlarmSwitch&) { return "NO"; }

CManagerApp::CManagerApp() : impl_(std::make_unique<Impl>()) { g_app = this; }

CManagerApp::~CManagerApp()
{
    if (g_app == this)
        g_app = nullptr;
}

void CManagerApp::SetWorkingDirectory(const std::string& dir) { workingDirectory_ = dir; }
int CManagerApp::InitInstance() { return 0; }
int CManagerApp::ExitInstance() { return 0; }
int CManagerApp::Run() { return 0; }
int CManagerApp::CreateMainFrame() { return 0; }
int CManagerApp::LoadSettings(int) { return 1; }
int CManagerApp::SaveSettings(const char*) { return 1; }
std::string CManagerApp::GetAppTitle() const { return settings_.appName; }
void CManagerApp::SetBeepFile(const char*) {}
BeepSettings CManagerApp::BeepSettingsSnapshot() const { return {}; }

int CManagerApp::GetTrapLogFilter(std::uint32_t* locationId, std::uint32_t* neId, std::uint32_t* entityIndex,
                                  std::uint32_t* severityMask) const
{
    (void)locationId, (void)neId, (void)entityIndex, (void)severityMask;
    return 1;
}

void CManagerApp::SetTrapLogFilter(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
int CManagerApp::Login(const char*) { return 0; }
int CManagerApp::SetCommDriver(int) { return 0; }
comm::CNetDrv* CManagerApp::GetCommDriver() { return &impl_->nullDriver; }
int CManagerApp::SetPduTrace(int flag, int) { return flag; }
void CManagerApp::OnLogout() {}
void CManagerApp::OnExit() {}
void CManagerApp::OnAppAbout() {}
CKDialog* CManagerApp::GetActiveDialog() const { return CKDialog::GetActiveDialog(); }
int CManagerApp::IsModalActive() const { return 0; }
int CManagerApp::TrackContextMenu(int, ui::Window*, const std::uint16_t*, const std::uint16_t*) { return 0; }
int CManagerApp::TrackModelMenu(int, ui::Window*, const std::uint16_t*) { return 0; }
int CManagerApp::TrackEntityTypeMenu(std::uint32_t, ui::Window*, const std::uint16_t*) { return 0; }
int CManagerApp::OnIdle(int) { return 0; }
const ui::ImageList* CManagerApp::ListImages() { return &DefaultListImages(); }
void CManagerApp::ShowIncomingMail(const std::string&, const std::string&, const std::string&) {}
void CManagerApp::ArmLogoutWatchdog(std::uint32_t) {}
bool CManagerApp::AddTraps(std::uint32_t, EntityAlarmRecord*, std::uint32_t) { return false; }
void CManagerApp::AnswerKeepAlive() {}

CManagerApp& App() { return *g_app; }
CManagerApp* AppIfAny() { return g_app; }

} // namespace ovram
