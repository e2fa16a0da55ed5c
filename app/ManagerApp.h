#pragma once
// CManagerApp: the application object. It is the data store (users,
// locations, NEs, models, maps, the data lock and the dispatcher), the holder
// of every setting of Ovram.ini, the login state (mode, user, class, menus by
// mode, the current driver), and the host that the window bases
// (IBaseHost) and the dispatcher (IDispatchHost) ask for what lies above
// them. One instance exists while the program runs; App() finds it.
//
// Start-up, login, logout and exit run on the user-interface thread. The
// drivers' threads read the time-outs and ports; the beep thread reads its
// own settings through BeepSettingsSnapshot.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/DataStore.h"
#include "core/DispatchHost.h"
#include "core/Settings.h"
#include "kit/AppSettings.h"
#include "kit/BaseHost.h"

namespace ovram {

class CMainFrame;
class CKDialog;
class CSkinDlg;
struct FontSpec;
namespace comm {
class CNetDrv;
}
namespace ui {
class Window;
}

// What the beep thread reads, copied under a lock of its own.
struct BeepSettings {
    AlarmSwitch beep;
    std::string file;
    std::uint32_t pauseSeconds = SettingDefault<std::uint32_t>(Setting::BeepOffInterval);
};

// Driver modes of SetCommDriver.
enum CommMode : int {
    kCommNone = 0,
    kCommServer = 1,
    kCommDirect = 2,
};

class CManagerApp : public CDataStore, public IBaseHost, public IDispatchHost {
public:
    CManagerApp();
    ~CManagerApp() override;

    // ---- start-up and shutdown --------------------------------------------
    // The folder that holds Ovram.ini (the process's working directory by
    // default); set before InitInstance.
    void SetWorkingDirectory(const std::string& dir);
    const std::string& WorkingDirectory() const { return workingDirectory_; }
    // The full path of Ovram.ini.
    const std::string& ProfilePath() const override { return profilePath_; }
    // A non-empty command line asks for direct control until the settings are read.
    void SetCommandLine(const std::string& arguments) { commandLine_ = arguments; }
    // The start-up sequence: 1 when the main frame is up and the event loop
    // is to run, 0 when the program ends (the message has been shown).
    [[nodiscard]] int InitInstance();
    // Switches the driver off, stops the beep thread; the exit code.
    int ExitInstance();
    // InitInstance, the event loop, ExitInstance: the program's exit code.
    int Run();
    // Creates and shows the main frame; 0 when it cannot be made.
    [[nodiscard]] int CreateMainFrame();

    // ---- settings ----------------------------------------------------------
    // full 1: every key, then the map and definition files (0 when one is
    // missing, after its message); full 0: COMPANY, OPLOG, PDULOGWIN and
    // AUTOSELIFLOCCHANGE only. 1 otherwise.
    int LoadSettings(int full);
    // "SYSTEM", "LINK", "ALARM", "MAP" or null for all groups; 1.
    int SaveSettings(const char* section) override;
    const AppSettings& GetSettings() const override { return settings_; }
    AppSettings& MutableSettings() { return settings_; }
    std::uint32_t GetFrameRefreshTime() const { return settings_.frameRefreshTime; }
    // APPNAME when set, else the program's title.
    std::string GetAppTitle() const;
    void SetBeepFile(const char* file);
    // BEEP and BEEPOFFINTERVAL as the client options set them.
    void SetBeepSwitch(const AlarmSwitch& beep, std::uint32_t pauseSeconds);
    BeepSettings BeepSettingsSnapshot() const;
    // Each non-null pointer receives its part of the filter; 1.
    int GetTrapLogFilter(std::uint32_t* locationId, std::uint32_t* neId, std::uint32_t* entityIndex,
                         std::uint32_t* severityMask) const override;
    void SetTrapLogFilter(std::uint32_t locationId, std::uint32_t neId, std::uint32_t entityIndex,
                          std::uint32_t severityMask) override;

    // ---- login, driver, logout, exit ---------------------------------------
    // Shows the login dialog until a log-on succeeds (1) or is cancelled (0).
    [[nodiscard]] int Login(const char* userName);
    // 0 no driver, 1 the server driver, 2 the direct-control driver: the new
    // driver's EmsInit result (0 on success).
    int SetCommDriver(int mode);
    // The current driver; the built-in null driver while none is set.
    comm::CNetDrv* GetCommDriver();
    // Stores the PDU-trace grouping flag; off with clear 1 empties the PDU
    // log's detail text.
    int SetPduTrace(int flag, int clear) override;
    int GetPduTrace() const { return pduTrace_.load(); }
    void OnLogout();
    void OnExit();
    void OnAppAbout();
    // Work that threads of a dialog folder still do for the login (FTP
    // transfers writing their records while their NEs answer): the wait
    // returns once none is left (true) or at the bound the folder knows
    // (false). Logout waits before the login's data goes, exit before the
    // program ends. Registered once at start-up by the folder that starts
    // the threads; none by default.
    using WorkerWait = std::function<bool()>;
    static void SetWorkerWait(WorkerWait wait);

    // ---- state -------------------------------------------------------------
    CMainFrame* GetMainFrame() const { return mainFrame_.load(); }
    // The top-level dialog in front (the bases keep the chain); null when none.
    CKDialog* GetActiveDialog() const;
    void SetDirectControl(int on) { directControl_.store(on != 0 ? 1 : 0); }
    int IsExitAllowed() const { return exitAllowed_.load(); }
    void SetExitAllowed(int on) { exitAllowed_.store(on != 0 ? 1 : 0); }
    unsigned GetMainMenuId() const { return mainMenuId_; }
    unsigned GetContextMenuId() const { return contextMenuId_; }
    unsigned GetModelMenuId() const { return modelMenuId_; }
    // The frame writes the menu that holds the entity context menus of the
    // current NE.
    void SetModelMenuId(unsigned id) { modelMenuId_ = id; }
    // 1 while a message of the program or a registered dialog is up.
    int IsModalActive() const;
    const std::string& GetLoginPassword() const { return loginPassword_; }

    // ---- menus and idle ----------------------------------------------------
    // Pops up a submenu of the list context menu (by mode) at the cursor; the
    // chosen command goes to owner. Lists end with 0 (null: none). 1 when
    // shown, 0 when the menu or submenu does not exist.
    int TrackContextMenu(int position, ui::Window* owner, const std::uint16_t* grayIds,
                         const std::uint16_t* checkIds);
    // The same with the model menu, the menu class as the position.
    int TrackModelMenu(int menuClass, ui::Window* owner, const std::uint16_t* grayIds);
    // The model menu of the entity model of the type; 0 without one.
    int TrackEntityTypeMenu(std::uint32_t entityType, ui::Window* owner, const std::uint16_t* grayIds);
    // Lets the direct-control driver's poll run; called on every idle cycle.
    int OnIdle(int idleCount);
    // A function key released anywhere in the program: F1 asks the main
    // frame for the help contents, once per release. 1 when it asked.
    int OnFunctionKeyRelease(int virtualKey);

    // ---- IBaseHost -----------------------------------------------------------
    const BaseSettings& Settings() const override { return baseSettings_; }
    int IsDirectControl() const override { return directControl_.load(); }
    CSkinDlg* SkinHost() override { return skin_.get(); }
    const ui::ImageList* ListImages() override;
    comm::CNetDrv* CurrentDriver() override { return GetCommDriver(); }
    std::optional<int> NeIcon(CNeRecord& ne) override;
    std::optional<int> NeStateIcon(CNeRecord& ne, int state) override;
    std::optional<ui::Color> TreeTextColor(int image) const override;

    // ---- IDispatchHost -------------------------------------------------------
    void ShowIncomingMail(const std::string& sender, const std::string& senderAddress,
                          const std::string& text) override;
    void ArmLogoutWatchdog(std::uint32_t milliseconds) override;
    bool AddTraps(std::uint32_t neId, EntityAlarmRecord* records, std::uint32_t count) override;
    // Queued for the keep-alive worker, which sends the answer on the driver:
    // the dispatcher may run inside a transaction that holds the driver mutex.
    void AnswerKeepAlive() override;
    // Puts a lost-notifications entry into the main frame's trap ring.
    void NotificationsLost(std::uint32_t count) override;
    // Keep-alive answers the worker has sent so far.
    int KeepAliveAnswersSent() const;
    // Ends the session with the server: the keep-alive worker first (no
    // answer of it may follow the log-off), then the log-off request, sent
    // with a short time-out and no wait dialog. Logout, exit and the forced
    // logout all end this way.
    int LogOff();

private:
    CDataStore* OwnStore() override { return this; }
    // The registered worker wait, when there is one.
    static void WaitForWorkers();
    void LoadDialogFont(const FontSpec& spec);
    // The maps and entity models of the first start are read on a thread of
    // their own while the login dialog waits (nothing reads them before a
    // driver exists), started once the dialog is drawn, so that the reading
    // does not take the processor from the dialog's coming up. Starts that
    // reading if it is still pending and waits for it; 0 when it failed (the
    // message box said why).
    int FinishDefinitionLoading();
    void StartDefinitionLoading();
    // The program's PDU log window (InitInstance asks for it), made once
    // the login dialog is drawn (a hidden window of its own, which the
    // dialog's coming up need not wait for) or at the latest before the
    // first driver that prints into it.
    void EnsurePduLogWindow();
    // WINSKINFILE: the skin when its file can be read, else none.
    void AttachSkinFile();
    void DestroyMainFrame();
    int TrackMenu(int menuId, int position, ui::Window* owner, const std::uint16_t* grayIds,
                  const std::uint16_t* checkIds);
    // The log-on steps of each mode after the dialog connected the driver;
    // false sends the person back to the dialog.
    bool ServerLogon(const std::string& typedPassword);
    bool DirectLogon(const std::string& community);
    void SyncNeClock(comm::CNetDrv& driver);
    // The log-off request, sent with a short time-out and no wait dialog.
    int SendLogoff();
    // Locations, users and NEs of the login go.
    void ClearLoginData();
    // Closes the frame and ends the event loop.
    void CloseProgram();

    struct Impl;
    std::unique_ptr<Impl> impl_;

    AppSettings settings_;
    BaseSettings baseSettings_;
    std::string workingDirectory_;
    std::string profilePath_;
    std::string commandLine_;
    std::string loginPassword_;
    std::unique_ptr<CSkinDlg> skin_;
    std::atomic<CMainFrame*> mainFrame_{nullptr}; // owned; made by CreateMainFrame
    std::atomic<int> directControl_{0};
    std::atomic<int> exitAllowed_{0};
    std::atomic<int> pduTrace_{1};
    unsigned mainMenuId_ = 0;
    unsigned contextMenuId_ = 0;
    unsigned modelMenuId_ = 0;
    // The frame's current NE, for the server driver's re-log-on on its own thread.
    std::atomic<std::uint32_t> currentNeId_{0};
    std::string title_;
    bool inEventLoop_ = false;
    // Work posted for later checks it before it touches the application.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Guards what other threads read of the settings: the beep settings (the
    // beep thread) and the trap-log filter (the dispatcher's trap ring).
    mutable std::mutex sharedMutex_;
};

// The application object while one exists (the program's, or a test's).
CManagerApp& App();
// Null when none exists.
CManagerApp* AppIfAny();

} // namespace ovram
