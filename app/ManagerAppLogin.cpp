// Login in both modes, the driver of each mode, logout and exit.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>
#include <vector>

#include "app/AboutDlg.h"
#include "app/LoginDlg.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "app/ManagerAppImpl.h"
#include "app/PduLogDlg.h"
#include "comm/EmsNetDrv.h"
#include "comm/SessionRequests.h"
#include "comm/TypedRequest.h"
#include "core/EntityNode.h"
#include "core/Md5.h"
#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "core/Settings.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/CommWaitDlg.h"
#include "kit/MessageOps.h"
#include "platform/Application.h"
#include "platform/Messages.h"
#include "platform/Resources.h"
#include "res/ids/Menus.h"
#include "res/ids/ShellMenuIds.h"
#include "res/ids/Strings.h"
#include "snmp/SnmpNetDrv.h"

namespace ovram {

namespace {

// The log-on request waits this long, whatever the server time-out.
constexpr std::int32_t kLogonTimeoutMs = 10000;
// The log-off request of logout and exit: long enough to go out and be
// answered by a live server, short enough not to hold up the person.
constexpr std::int32_t kLogoffTimeoutMs = 3000;
// The driver's own time-out.
constexpr std::int32_t kDefaultTimeout = -2;
// Length of the password digest the server keeps.
constexpr std::size_t kDigestLength = 10;
// The NE of direct control.
constexpr std::uint32_t kDirectNeId = 1;
// Community and account rights that make the direct-control user an administrator.
constexpr std::uint32_t kReadWriteCommunity = 2;
constexpr std::uint32_t kAdministratorLevel = 2;
// The log-on's location and alarm-definition queries carry one zeroed record of their table.
constexpr std::uint32_t kLocationQueryBytes = sizeof(LocationWireRecord);
constexpr std::uint32_t kAlarmDefinitionQueryBytes = sizeof(AlarmDefinitionRecord);
// User classes of direct control.
constexpr int kClassAdministrator = 0;
constexpr int kClassUser = 2;
// Letters of the three direct-control classes: every function at that access.
constexpr char kDirectLetters[3] = {'a', 'm', 'q'};

// One query with zeroed records: 0 or a driver code. Successful replies
// are applied to the data store by the transaction engine.
int Request(comm::CNetDrv& driver, TableCode table, std::uint32_t recordBytes, std::uint32_t neId, unsigned title,
            std::int32_t timeoutMs, int wait)
{
    std::vector<std::uint8_t> record(recordBytes);
    EmsMsg msg{};
    (void)BuildEmsMsg(&msg, kEmsQuery, table, recordBytes, record.data(), neId);
    EmsMsg* got = nullptr;
    return driver.RequestQuery(&msg, &got, title, timeoutMs, wait);
}

// Whole hours east of UTC, truncated toward zero.
std::int16_t LocalZoneHours(std::time_t now)
{
    std::tm local{};
    ::localtime_r(&now, &local);
    return static_cast<std::int16_t>(local.tm_gmtoff / 3600);
}

} // namespace

// ---- drivers -------------------------------------------------------------------

comm::CNetDrv* CManagerApp::GetCommDriver()
{
    std::lock_guard<std::mutex> lock(impl_->driverMutex);
    return impl_->driver ? impl_->driver.get() : &impl_->nullDriver;
}

int CManagerApp::SetCommDriver(int mode)
{
    // A driver's notifications go into the store the definitions fill.
    if (mode != kCommNone)
        (void)FinishDefinitionLoading();
    std::shared_ptr<comm::CNetDrv> old;
    {
        std::lock_guard<std::mutex> lock(impl_->driverMutex);
        old.swap(impl_->driver);
    }
    if (old) {
        (void)old->EmsShutdown();
        old.reset();
    }
    const AppSettings& s = settings_;
    std::shared_ptr<comm::CNetDrv> created;
    int rc = 0;
    if (mode == kCommServer) {
        auto ems = std::make_shared<comm::CEmsNetDrv>();
        ems->SetDirectory(&impl_->bridge);
        ems->SetNotificationSink(&impl_->bridge);
        ems->SetUi(&impl_->netDrvUi);
        ems->SetOperationLog(s.opLog != 0);
        ems->SetPingInterval(s.pingIntervalMs);
        ems->SetPduTrace(pduTrace_.load());
        ems->SetPduLog(PduLogWindow());
        // Notifications come from the server's address only; a server on
        // this machine is answered on loopback alone.
        const bool local = s.serverAddress[0] == 127;
        ems->SetNotificationBind(local ? "127.0.0.1" : "0.0.0.0", s.serverTrapPort);
        ems->SetCurrentNeProvider([this] { return currentNeId_.load(); });
        rc = ems->EmsInit(static_cast<std::int32_t>(s.serverWaitMs), 0);
        created = std::move(ems);
    } else if (mode == kCommDirect) {
        snmp::SnmpDriverSettings ds = snmp::ReadSnmpDriverSettings(profilePath_.c_str());
        ds.snmpWaitMs = s.snmpWaitMs;
        ds.snmpRetry = s.snmpRetry;
        ds.trapPort = s.snmpTrapPort;
        impl_->snmpHost = std::make_unique<snmp::drv::CDataStoreSnmpHost>(*this, profilePath_);
        impl_->snmpHost->SetPduTrace(pduTrace_.load());
        impl_->snmpHost->SetPduLogWindow(PduLogWindow());
        auto snmp = std::make_shared<snmp::CSnmpNetDrv>(*impl_->snmpHost, ds);
        snmp->SetNotificationSink(&impl_->bridge);
        snmp->SetUi(&impl_->netDrvUi);
        rc = snmp->EmsInit(static_cast<std::int32_t>(s.snmpWaitMs), s.snmpRetry);
        created = std::move(snmp);
    } else {
        return 0;
    }
    std::lock_guard<std::mutex> lock(impl_->driverMutex);
    impl_->driver = std::move(created);
    return rc;
}

int CManagerApp::SetPduTrace(int flag, int clear)
{
    pduTrace_.store(flag);
    if (impl_->snmpHost)
        impl_->snmpHost->SetPduTrace(flag);
    if (auto* ems = dynamic_cast<comm::CEmsNetDrv*>(GetCommDriver()))
        ems->SetPduTrace(flag);
    if (flag == 0 && clear == 1)
        if (CPduLogDlg* log = PduLogWindow())
            log->ResetDetail();
    return flag;
}

// ---- login ---------------------------------------------------------------------

void CManagerApp::EnsurePduLogWindow()
{
    // Without the window the program runs on, unlogged.
    if (impl_->pduLogWindow && PduLogWindow() == nullptr)
        (void)CreatePduLogWindow();
}

int CManagerApp::Login(const char* userName)
{
    ResetChangeGeneration();
    impl_->keepAlive.Open();
    AttachSkinFile();
    if (CPduLogDlg* log = PduLogWindow())
        log->Show(false);
    (void)SetPduTrace(0, 1);

    CLoginDlg dialog;
    // The first start's definition files are read, and the PDU log window
    // made, once the person sees the dialog.
    dialog.AfterFirstPaint([this] {
        StartDefinitionLoading();
        EnsurePduLogWindow();
    });
    CLoginDlg::Values& v = dialog.GetValues();
    v.userName = userName ? userName : "";
    v.password.clear();
    v.directControl = IsDirectControl();
    for (;;) {
        (void)SetCommDriver(kCommNone);
        std::memcpy(v.address, settings_.serverAddress.data(), sizeof v.address);
        if (dialog.DoModal() != ui::IDOK)
            return 0;
        // A dialog answered before it was drawn made no window yet.
        EnsurePduLogWindow();
        SetDirectControl(v.directControl);
        settings_.directControl = v.directControl;
        SetLoginUser(v.userName.c_str());
        settings_.userName = v.userName;
        loginPassword_ = v.password;
        SetLoginPassword(v.password.c_str());
        if (v.directControl != 0)
            settings_.snmpPort = static_cast<std::uint16_t>(v.port);
        else
            settings_.serverPort = static_cast<std::uint16_t>(v.port);
        std::memcpy(settings_.serverAddress.data(), v.address, sizeof v.address);
        baseSettings_.serverAddress = settings_.serverAddress;
        baseSettings_.serverPort = settings_.serverPort;
        const bool done = v.directControl != 0 ? DirectLogon(v.password) : ServerLogon(v.password);
        if (done)
            break;
        // A refused password (or community) is not offered again.
        v.password.clear();
    }
    const std::string& file = profilePath_;
    (void)WriteSettingAddress(Setting::ServerAddress, settings_.serverAddress, file);
    (void)WriteSetting(Setting::DirectControl, IsDirectControl(), file);
    if (IsDirectControl() != 0)
        (void)WriteSetting(Setting::SnmpPort, settings_.snmpPort, file);
    else
        (void)WriteSetting(Setting::ServerPort, settings_.serverPort, file);
    (void)WriteSettingText(Setting::UserName, settings_.userName, file);
    (void)SetPduTrace(1, 1);
    return 1;
}

bool CManagerApp::ServerLogon(const std::string& typedPassword)
{
    char digest[33] = {};
    Md5HexDigest(typedPassword.c_str(), digest);
    loginPassword_.assign(digest, kDigestLength);
    SetLoginPassword(loginPassword_.c_str());
    Privileges().Clear();
    SetUserClass(-1);

    comm::CNetDrv& driver = *GetCommDriver();
    if (auto* ems = dynamic_cast<comm::CEmsNetDrv*>(&driver)) {
        comm::EmsSession session;
        session.userName = settings_.userName;
        session.digest = loginPassword_;
        for (int i = 0; i < 4; ++i)
            session.version[i] = kProductVersion[i];
        ems->SetSession(session);
    }
    if (comm::SessionRequests::LogOn(driver, IDS_ERR_LOGIN, kLogonTimeoutMs) != 0)
        return false;
    mainMenuId_ = IDR_MAIN_SERVER;
    contextMenuId_ = IDR_LIST_CONTEXT_SERVER;
    modelMenuId_ = IDR_MODEL_CONTEXT_NO_NE;
    // What the views show: locations, users, privileges, NEs and their states.
    (void)Request(driver, kTableLocations, kLocationQueryBytes, 0, 0, kDefaultTimeout, 1);
    for (TableCode table : {kTableUsers, kTablePrivileges, kTableNeShortList, kTableNeStates})
        (void)Request(driver, table, 1, 0, 0, kDefaultTimeout, 1);
    // Blank rights are no state to run in unnoticed: every check refuses,
    // and the rights editor would write the blanks over the server's.
    if (!Privileges().IsRead())
        (void)ShowErrorMessage(IDS_ERR_RIGHTS_NOT_READ);
    (void)comm::SessionRequests::SubscribeAlarms(driver, kDefaultTimeout);
    if (LockData(kInfinite) == 1) {
        SetScopeFromLoginUser();
        UnlockData();
    }
    (void)driver.SetOnline(1);
    return true;
}

bool CManagerApp::DirectLogon(const std::string& community)
{
    std::string letters[3];
    for (int c = 0; c < 3; ++c)
        letters[c].assign(static_cast<std::size_t>(kPrivilegeLength), kDirectLetters[c]);
    (void)Privileges().SetPrivilegeStrings(letters[0].c_str(), letters[1].c_str(), letters[2].c_str());
    mainMenuId_ = IDR_MENU_DIRECT;
    contextMenuId_ = IDR_LIST_CONTEXT_DIRECT;
    modelMenuId_ = IDR_MODEL_CONTEXT_DIRECT;
    SetUserClass(kClassUser);

    const AppSettings& s = settings_;
    auto dropNes = [this] {
        if (LockData(kInfinite) == 1) {
            DeleteAllNes();
            UnlockData();
        }
    };
    {
        const std::string name = FormatIpAddress(s.serverAddress.data());
        CNeRecord ne(kDirectNeId, 0, s.serverAddress.data(), s.snmpPort, name.c_str(), community.c_str(),
                     CNeRecord::kTypeUnknownNe, CNeRecord::kTypeUnknownNe, nullptr);
        if (LockData(kInfinite) != 1)
            return false;
        (void)AddNe(&ne);
        locationTreeChanged = 1;
        CNeRecord* added = FindNeByAddress(s.serverAddress.data(), s.snmpPort);
        if (added != nullptr)
            added->root.flags |= kNodeFlagNewNe;
        UnlockData();
        if (added == nullptr) {
            dropNes();
            return false;
        }
    }

    comm::CNetDrv& driver = *GetCommDriver();
    // The log-on's reads show the wait box as every other request does: an
    // NE that leaves them unanswered would otherwise leave an empty screen
    // until its time-out.
    CRequestWaitDialog wait;
    comm::RequestOptions withTitle{
        .neId = kDirectNeId, .failureTitle = IDS_FAIL_QUERY_COMMUNITIES, .wait = &wait};
    std::vector<NeSnmpCommunityRecord> communities;
    // The first request to the NE: one it leaves unanswered says no more than
    // "transaction timeout", so the box says what to check.
    comm::RequestOptions first = withTitle;
    first.failureTitle = 0;
    std::string peerText;
    first.errorText = &peerText;
    if (const int rc = comm::Query(driver, kTableCommunities, communities, first); rc != 0) {
        dropNes();
        std::string text = ui::LoadString(IDS_FAIL_QUERY_COMMUNITIES) + ":\n\n"
                           + (rc == kNetDrvReplyError ? peerText : GetNetDrvErrorText(rc));
        if (rc == kNetDrvTimeout) {
            char where[32];
            std::snprintf(where, sizeof where, "%s:%u", FormatIpAddress(s.serverAddress.data()).c_str(),
                          static_cast<unsigned>(s.snmpPort));
            char check[512];
            std::snprintf(check, sizeof check, ui::LoadString(IDS_ERR_NE_NOT_ANSWERING).c_str(), where);
            text += "\n\n";
            text += check;
        }
        (void)ShowErrorMessageText(text.c_str());
        return false;
    }
    for (const NeSnmpCommunityRecord& r : communities) {
        if (std::strncmp(r.community, community.c_str(), sizeof r.community) == 0) {
            if (r.permission == kReadWriteCommunity)
                SetUserClass(kClassAdministrator);
            break;
        }
    }
    std::vector<NeUserAccountRecord> accounts;
    if (comm::Query<kTableNeAccounts>(driver, accounts, withTitle) != 0) {
        dropNes();
        return false;
    }
    const NeUserAccountRecord* account = nullptr;
    for (const NeUserAccountRecord& r : accounts)
        if (std::strncmp(r.userName, s.userName.c_str(), sizeof r.userName) == 0) {
            account = &r;
            break;
        }
    if (account == nullptr) {
        dropNes();
        (void)ShowErrorMessage(IDS_ERR_LOGIN_USER_NAME);
        return false;
    }
    if (account->level != kAdministratorLevel)
        SetUserClass(kClassUser);

    if (Request(driver, kTableNes, 1, kDirectNeId, IDS_FAIL_QUERY, kDefaultTimeout, 1) != 0) {
        dropNes();
        return false;
    }
    if (ReadSetting(Setting::SyncNeTimeAfterLogin, profilePath_) == 1)
        SyncNeClock(driver);
    (void)Request(driver, kTableAlarmDefinitions, kAlarmDefinitionQueryBytes, kDirectNeId, 0,
                  kDefaultTimeout, 1);
    (void)comm::SessionRequests::SyncNeAlarms(driver, kDirectNeId, kDefaultTimeout);
    (void)Request(driver, kTableBoards, 1, kDirectNeId, 0, kDefaultTimeout, 1);
    (void)driver.SetOnline(1);
    return true;
}

void CManagerApp::SyncNeClock(comm::CNetDrv& driver)
{
    settings_.syncNeTimeMaxYear = static_cast<std::uint32_t>(ReadSetting(Setting::SyncNeTimeMaxYear, profilePath_));
    std::vector<NeTimeRecord> clock;
    if (comm::Query<kTableNeClock>(driver, clock, {.neId = kDirectNeId}) != 0 || clock.empty())
        return;
    const std::time_t neTime = static_cast<std::time_t>(clock[0].dateTime);
    std::tm local{};
    ::localtime_r(&neTime, &local);
    if (static_cast<std::uint32_t>(local.tm_year + 1900) > settings_.syncNeTimeMaxYear)
        return;
    const std::time_t now = std::time(nullptr);
    NeTimeRecord set{};
    set.dateTime = static_cast<std::uint32_t>(now);
    set.timeZone = LocalZoneHours(now);
    (void)comm::SessionRequests::SetNeClock(driver, set, kDirectNeId);
}

// ---- logout and exit ---------------------------------------------------------------

int CManagerApp::LogOff()
{
    impl_->keepAlive.Stop();
    return SendLogoff();
}

int CManagerApp::SendLogoff()
{
    // A time-out of 0 would count as used up before the request went out,
    // and the server would never see the log-off. The driver gives up on a
    // request when another has held it for a second; a slow answer owed to
    // another window must not cost the server its log-off, so that one is
    // waited for, within the log-off's own time-out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLogoffTimeoutMs);
    while (GetCommDriver()->IsInTransaction() != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return comm::SessionRequests::LogOff(*GetCommDriver(), kLogoffTimeoutMs);
}

void CManagerApp::ClearLoginData()
{
    if (LockData(kInfinite) != 1)
        return;
    DeleteLocationTree(nullptr);
    DeleteUser(nullptr);
    DeleteAllNes();
    UnlockData();
}

namespace {

CManagerApp::WorkerWait& RegisteredWorkerWait()
{
    static CManagerApp::WorkerWait wait;
    return wait;
}

} // namespace

void CManagerApp::SetWorkerWait(WorkerWait wait) { RegisteredWorkerWait() = std::move(wait); }

void CManagerApp::WaitForWorkers()
{
    if (const WorkerWait& wait = RegisteredWorkerWait())
        (void)wait();
}

void CManagerApp::OnLogout()
{
    if (AskMessage(IDS_ASK_LOGOUT, kWarningQuestion) != ui::IDYES)
        return;
    CMainFrame* frame = GetMainFrame();
    if (frame != nullptr)
        frame->HideWindows();
    (void)LogOff();
    if (frame != nullptr)
        frame->StopTimers();
    WaitForWorkers();
    ClearLoginData();
    SetExitAllowed(0);
    const std::string user = settings_.userName;
    if (Login(user.c_str()) == 0 || LoadSettings(1) == 0) {
        SetExitAllowed(1);
        CloseProgram();
        return;
    }
    // The frame of the new mode replaces the old one once the command that
    // asked for the logout has returned into the event loop.
    std::weak_ptr<int> alive = alive_;
    ui::PostToGuiThread([this, alive] {
        if (alive.expired())
            return;
        if (CreateMainFrame() == 0) {
            SetExitAllowed(1);
            CloseProgram();
        }
    });
}

void CManagerApp::OnExit()
{
    SetExitAllowed(0);
    if (AskMessage(IDS_ASK_EXIT, kWarningQuestion) != ui::IDYES)
        return;
    SetExitAllowed(1);
    CMainFrame* frame = GetMainFrame();
    if (frame != nullptr)
        frame->HideWindows();
    (void)LogOff();
    (void)SetCommDriver(kCommNone);
    if (frame != nullptr)
        frame->StopTimers();
    WaitForWorkers();
    CloseProgram();
    ClearLoginData();
}

void CManagerApp::CloseProgram()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->PostMessage(ui::WM_CLOSE);
    // Ends the program's event loop once the frame has gone; outside the
    // loop (start-up, tests) there is nothing to end.
    if (inEventLoop_)
        ui::PostToGuiThread([] { ui::QuitEventLoop(0); });
}

void CManagerApp::OnAppAbout()
{
    CAboutDlg about;
    (void)about.DoModal();
}

} // namespace ovram
