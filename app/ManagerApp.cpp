// The application object: construction, start-up and shutdown, the hosts it
// offers the window bases and the dispatcher, menus and the idle hook.

#include "app/ManagerApp.h"

#include <ctime>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AboutDlg.h"
#include "app/BeepThread.h"
#include "app/MainFrame.h"
#include "app/ManagerAppImpl.h"
#include "app/PduLogDlg.h"
#include "comm/NetDrv.h"
#include "comm/SessionRequests.h"
#include "core/EntityModel.h"
#include "core/PathUtil.h"
#include "core/Settings.h"
#include "core/ThreadMutex.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "kit/DialogOpeners.h"
#include "kit/KDialog.h"
#include "kit/KFormView.h"
#include "kit/MessageOps.h"
#include "kit/SkinDlg.h"
#include "platform/Application.h"
#include "platform/Menu.h"
#include "platform/Messages.h"
#include "platform/Resources.h"
#include "res/ids/Menus.h"
#include "res/ids/Shell.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

std::atomic<CManagerApp*> g_app{nullptr};

constexpr char kProfileName[] = "Ovram.ini";

bool CanRead(const std::string& path)
{
    std::ifstream probe(path, std::ios::binary);
    return static_cast<bool>(probe);
}

// The configuration holds the default FTP password and the communities:
// one that others may read (copied with a wider mode) is closed to them.
void NarrowToOwner(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
        (void)::chmod(path.c_str(), st.st_mode & 0700);
}

std::string CurrentDirectory()
{
    char buf[4096];
    return ::getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string(".");
}

// Copies a zero-terminated id list into the menu: grey or check each.
void MarkItems(ui::Menu& menu, const std::uint16_t* ids, bool check)
{
    for (const std::uint16_t* id = ids; id != nullptr && *id != 0; ++id) {
        if (check)
            (void)menu.CheckItem(*id, true);
        else
            (void)menu.EnableItem(*id, false);
    }
}

} // namespace

// ---- the keep-alive worker ---------------------------------------------------

CKeepAliveWorker::~CKeepAliveWorker() { Stop(); }

void CKeepAliveWorker::Post(std::weak_ptr<comm::CNetDrv> driver, std::uint64_t generation)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_)
        return;
    owed_.push_back({std::move(driver), generation});
    if (!thread_.joinable()) {
        quit_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void CKeepAliveWorker::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        closed_ = true;
        owed_.clear();
        wake_.notify_one();
    }
    if (thread_.joinable())
        thread_.join();
}

void CKeepAliveWorker::Open()
{
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = false;
}

void CKeepAliveWorker::Run()
{
    for (;;) {
        Owed owed;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !owed_.empty(); });
            if (quit_)
                return;
            owed = std::move(owed_.front());
            owed_.pop_front();
        }
        std::shared_ptr<comm::CNetDrv> driver = owed.driver.lock();
        if (!driver)
            continue;
        if (comm::SessionRequests::AnswerKeepAlive(*driver, owed.generation) == 0)
            sent_.fetch_add(1);
    }
}

// ---- construction ------------------------------------------------------------

CManagerApp::CManagerApp() : impl_(std::make_unique<Impl>(*this))
{
    g_app.store(this);
    workingDirectory_ = CurrentDirectory();
    profilePath_ = workingDirectory_ + "/" + kProfileName;
    baseSettings_.company = settings_.company = "<Root>";
    SetDispatchHost(this);
    SetBaseHost(this);
    SetAppTitleSource([this] { return GetAppTitle(); });
    // A driver's failure box is titled with the failure title's text
    // ("Fail to query:"), which lives in the string table.
    SetErrorTitleLoader([](unsigned id) { return ui::LoadString(static_cast<int>(id)); });
}

CManagerApp::~CManagerApp()
{
    // The data store goes with the application, and workers read NEs from it.
    if (impl_->definitionLoader.joinable())
        impl_->definitionLoader.join();
    WaitForWorkers();
    impl_->keepAlive.Stop();
    if (impl_->beep)
        impl_->beep->Stop();
    DestroyMainFrame();
    (void)SetCommDriver(kCommNone);
    SetAppTitleSource(nullptr);
    SetBaseHost(nullptr);
    SetDispatchHost(nullptr);
    if (g_app.load() == this)
        g_app.store(nullptr);
}

void CManagerApp::SetWorkingDirectory(const std::string& dir)
{
    workingDirectory_ = dir.empty() ? CurrentDirectory() : dir;
    while (workingDirectory_.size() > 1 && workingDirectory_.back() == '/')
        workingDirectory_.pop_back();
    ::ovram::SetWorkingDirectory(workingDirectory_);
    profilePath_ = workingDirectory_ + "/" + kProfileName;
    baseSettings_.workingDirectory = workingDirectory_;
}

// ---- start-up and shutdown ---------------------------------------------------

int CManagerApp::InitInstance()
{
    // A server that drops the connection must not end the program through
    // the write that notices it.
    std::signal(SIGPIPE, SIG_IGN);
    ui::InitGui();

    skin_ = std::make_unique<CSkinDlg>();
    if (!skin_->Create(nullptr, false)) {
        (void)ShowMessageBox(ui::LoadString(IDS_ERR_SKIN_CONTROL).c_str(), ui::MB_ICONERROR);
        skin_.reset();
        return 0;
    }
    skin_->Show(false);
    if (!commandLine_.empty())
        SetDirectControl(1);
    SetMainThreadId(GetCurrentThreadId());
    ::ovram::SetWorkingDirectory(workingDirectory_);
    baseSettings_.workingDirectory = workingDirectory_;

    if (!CanRead(profilePath_)) {
        (void)ShowMessageBox((ui::LoadString(IDS_MISSING_FILE) + profilePath_).c_str(), ui::MB_ICONERROR);
        return 0;
    }
    NarrowToOwner(profilePath_);
    AttachSkinFile();
    const std::string splash = ReadSettingText(Setting::SplashFile, profilePath_);
    skin_->ShowSplash(NativePath(splash).c_str());
    impl_->loadDefinitionsBehind = true;
    const int loaded = LoadSettings(1);
    impl_->loadDefinitionsBehind = false;
    skin_->StopSplash();
    if (loaded == 0)
        return 0;

    impl_->pduLogWindow = true;
    ui::SetFunctionKeyReleaseHook([this](int key) { (void)OnFunctionKeyRelease(key); });
    const std::string user = settings_.userName;
    if (Login(user.c_str()) == 0 || FinishDefinitionLoading() == 0)
        return 0;
    if (CreateMainFrame() == 0)
        return 0;
    title_ = ui::LoadString(IDS_TITLE);
    impl_->beep = std::make_unique<CBeepThread>(*this, [this] { return BeepSettingsSnapshot(); });
    (void)impl_->beep->Start();
    return 1;
}

void CManagerApp::AttachSkinFile()
{
    if (!skin_)
        return;
    const std::string file = ReadSettingText(Setting::WindowSkinFile, profilePath_);
    if (CanRead(NativePath(file))) {
        skin_->AttachSkin(1);
        skin_->LoadSkinFile(NativePath(file).c_str());
    } else {
        skin_->AttachSkin(0);
    }
}

int CManagerApp::ExitInstance()
{
    // However the program ends (a forced logout closes the frame too).
    if (impl_->definitionLoader.joinable())
        impl_->definitionLoader.join();
    WaitForWorkers();
    ui::SetFunctionKeyReleaseHook(nullptr);
    (void)SetCommDriver(kCommNone);
    impl_->keepAlive.Stop();
    // The drivers that printed into it are gone.
    DestroyPduLogWindow();
    if (impl_->beep) {
        impl_->beep->Stop();
        impl_->beep.reset();
    }
    DestroyMainFrame();
    if (skin_) {
        skin_->DestroyWindow();
        skin_.reset();
    }
    return 0;
}

int CManagerApp::Run()
{
    if (InitInstance() == 0) {
        (void)ExitInstance();
        return 0;
    }
    ui::SetIdleHandler([this] { (void)OnIdle(0); });
    inEventLoop_ = true;
    const int code = ui::RunEventLoop();
    inEventLoop_ = false;
    ui::SetIdleHandler(nullptr);
    (void)ExitInstance();
    return code;
}

int CManagerApp::CreateMainFrame()
{
    DestroyMainFrame();
    auto frame = std::make_unique<CMainFrame>();
    if (!frame->LoadFrame())
        return 0;
    mainFrame_.store(frame.release());
    return 1;
}

void CManagerApp::DestroyMainFrame()
{
    CMainFrame* frame = mainFrame_.exchange(nullptr);
    if (frame == nullptr)
        return;
    frame->StopTimers();
    delete frame;
}

// ---- state -------------------------------------------------------------------

CKDialog* CManagerApp::GetActiveDialog() const { return CKDialog::GetActiveDialog(); }

int CManagerApp::IsModalActive() const { return ::ovram::IsModalActive(); }

const ui::ImageList* CManagerApp::ListImages()
{
    CMainFrame* frame = mainFrame_.load();
    return frame != nullptr ? &frame->GetListImages() : &DefaultListImages();
}

// The pictures and colours of the main frame, while there is one.
std::optional<int> CManagerApp::NeIcon(CNeRecord& ne)
{
    CMainFrame* frame = CMainFrame::Current();
    return frame != nullptr ? std::optional<int>(frame->GetNeIcon(&ne, 0)) : std::nullopt;
}

std::optional<int> CManagerApp::NeStateIcon(CNeRecord& ne, int state)
{
    CMainFrame* frame = CMainFrame::Current();
    return frame != nullptr ? std::optional<int>(frame->GetEntityIcon(&ne, state, 0)) : std::nullopt;
}

std::optional<ui::Color> CManagerApp::TreeTextColor(int image) const
{
    const CMainFrame* frame = CMainFrame::Current();
    return frame != nullptr ? std::optional<ui::Color>(frame->GetTreeTextColor(image)) : std::nullopt;
}

// ---- menus and idle ------------------------------------------------------------

int CManagerApp::TrackContextMenu(int position, ui::Window* owner, const std::uint16_t* grayIds,
                                  const std::uint16_t* checkIds)
{
    return TrackMenu(static_cast<int>(contextMenuId_), position, owner, grayIds, checkIds);
}

int CManagerApp::TrackModelMenu(int menuClass, ui::Window* owner, const std::uint16_t* grayIds)
{
    return TrackMenu(static_cast<int>(modelMenuId_), menuClass, owner, grayIds, nullptr);
}

int CManagerApp::TrackEntityTypeMenu(std::uint32_t entityType, ui::Window* owner, const std::uint16_t* grayIds)
{
    const CEntityModel* model = FindEntityModel(entityType);
    if (model == nullptr)
        return 0;
    return TrackModelMenu(model->menuClass, owner, grayIds);
}

int CManagerApp::TrackMenu(int menuId, int position, ui::Window* owner, const std::uint16_t* grayIds,
                           const std::uint16_t* checkIds)
{
    const ui::Point at = ui::GetCursorPos();
    const ui::Menu menu = ui::Menu::Load(menuId);
    if (menu.IsEmpty() || position < 0 || position >= menu.GetItemCount())
        return 0;
    ui::Menu sub = menu.GetSubMenu(position);
    if (sub.IsEmpty())
        return 0;
    MarkItems(sub, grayIds, false);
    MarkItems(sub, checkIds, true);
    // A view's menu offers only what something serves, as the main menu
    // does: an item nobody handles is greyed, not silently ignored.
    CMainFrame* frame = CMainFrame::Current();
    if (frame != nullptr && (owner == nullptr || dynamic_cast<CKFormView*>(owner) != nullptr))
        frame->GreyUnavailable(sub, owner);
    (void)sub.TrackPopup(at, owner);
    return 1;
}

int CManagerApp::OnIdle(int /*idleCount*/)
{
    // The server driver's re-log-on runs on its own thread and asks which NE
    // the frame shows; it reads the copy kept here.
    CMainFrame* frame = mainFrame_.load();
    currentNeId_.store(frame != nullptr ? frame->GetSelectedNe() : 0);
    // The program ends with its main window, whoever closed it (the person,
    // exit, or the forced logout).
    if (inEventLoop_ && frame != nullptr && !frame->Exists())
        ui::QuitEventLoop(0);
    // The direct-control driver lets its alarm poll run here; the answer is not used.
    (void)GetCommDriver()->CanRequest();
    return 0;
}

int CManagerApp::OnFunctionKeyRelease(int virtualKey)
{
    CMainFrame* frame = mainFrame_.load();
    if (virtualKey != ui::VK_F1 || frame == nullptr || !frame->Exists())
        return 0;
    // Posted: the window with the focus finishes with the key first.
    std::weak_ptr<int> alive = alive_;
    ui::PostToGuiThread([this, alive, frame] {
        if (!alive.expired() && mainFrame_.load() == frame)
            (void)frame->SendCommand(ID_HELP_CONTENTS, ui::CMD_MENU);
    });
    return 1;
}

// ---- the dispatcher's host -----------------------------------------------------

void CManagerApp::ShowIncomingMail(const std::string& sender, const std::string& senderAddress,
                                   const std::string& text)
{
    // The dispatcher calls this under the data lock: the window comes later,
    // from the event loop, so that no notification waits for the person.
    if (const auto& open = Opener<opens::IncomingMail>()) {
        ui::PostToGuiThread([open, sender, senderAddress, text] { open(sender, senderAddress, text); });
        return;
    }
    std::string shown = sender + " (" + senderAddress + ")\n\n" + text;
    ui::PostToGuiThread([shown] { (void)ShowMessageDialog(shown.c_str(), ui::MB_OK | ui::MB_ICONINFORMATION); });
}

void CManagerApp::ArmLogoutWatchdog(std::uint32_t milliseconds)
{
    if (CMainFrame* frame = mainFrame_.load())
        frame->ArmWatchdog(milliseconds);
}

bool CManagerApp::AddTraps(std::uint32_t neId, EntityAlarmRecord* records, std::uint32_t count)
{
    CMainFrame* frame = mainFrame_.load();
    return frame != nullptr && frame->AddTraps(neId, records, count) != 0;
}

void CManagerApp::NotificationsLost(std::uint32_t count)
{
    if (CMainFrame* frame = mainFrame_.load())
        (void)frame->TrapRing().AddLost(count, static_cast<std::int32_t>(std::time(nullptr)));
}

void CManagerApp::AnswerKeepAlive()
{
    std::shared_ptr<comm::CNetDrv> driver = impl_->CurrentDriverShared();
    if (driver)
        impl_->keepAlive.Post(driver, driver->ConnectionGeneration());
}

int CManagerApp::KeepAliveAnswersSent() const { return impl_->keepAlive.Sent(); }

CManagerApp& App() { return *g_app.load(); }
CManagerApp* AppIfAny() { return g_app.load(); }

} // namespace ovram
