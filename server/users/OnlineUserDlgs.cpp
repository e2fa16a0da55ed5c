/*
 * Shows who is logged in and carries short messages between users. The list joins the sessions the
 * server reports with the user records of the data store, and its rows feed the commands for user
 * data, operation log, mail and forced log-off. Mail and log-off share one path, SendMail: a
 * log-off is a mail whose text is a reserved marker. Refresh rebuilds the rows, by hand or by
 * timer, so a pointer to a row holds just until the next one. Incoming mails are modeless windows
 * owned by one static list until Release takes them out.
 */
#include "server/users/OnlineUserDlgs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "comm/TypedRequest.h"
#include "core/DataStore.h"
#include "core/Settings.h"
#include "core/TextFields.h"
#include "core/UserRecord.h"
#include "core/wire/layouts/LogonRecords.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/WindowStacking.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/Users.h"
#include "server/users/OperationLogDlgs.h"
#include "server/users/UserAccountDlgs.h"
#include "server/users/UserAdminCombos.h"
#include "server/users/UserAdminRules.h"

namespace ovram {

namespace {

constexpr std::uint8_t kOnlineKey = 0;
// Indexed by role in OnDrawHook, so the order must follow the role values from kRoleAdministrator
// to kRoleUser.
constexpr int kRoleIcons[] = {IDC_ROLE_ICON_ADMINISTRATOR, IDC_ROLE_ICON_MANAGER, IDC_ROLE_ICON_USER};

// Uses the steady clock, so setting the system time does not shift the due times of the self-timed
// refresh.
std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Shows the time in the time zone of this computer: 0 seconds reads 1970/01/01 00:00:00 under UTC.
// The text takes 19 characters, so the buffer of 32 is ample.
std::string LoginTimeText(std::uint32_t seconds)
{
    const std::time_t t = seconds;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

// A user message from the login user: one request on table 8.
int SendMail(CKDialog& dialog, const std::string& target, const std::string& text)
{
    // The record starts zeroed, so fields not filled here go out as zeros. The sender is taken
    // from the store's login user and cannot be chosen by the caller.
    MailRecord mail{};
    PutFieldText(mail.sender, BaseHost().Store().LoginUser());
    PutFieldText(mail.addressee, target);
    PutFieldText(mail.text, text);
    // The result is 0 on success, which the mail dialog uses to decide whether it may close. The
    // replies are received but not looked at.
    return dialog.WriteRequest(Right{PrivilegeFunction::OnlineUsers, access::kExecute}, IDS_FAIL_UPDATE, 0,
                               [&mail](const comm::WritePass& pass, comm::CNetDrv& driver,
                                       const comm::RequestOptions& options) {
                                   std::vector<std::uint8_t> replies;
                                   return comm::Modify(pass, driver, kTableMail, mail, replies, options);
                               });
}

using OnlineRow = CUserOnlineListDlg::Row;

// Whether the data store still holds the user of a listed session (users are
// deleted by notifications between two queries).
bool StillInStore(const OnlineRow& row)
{
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    // Without the lock the store is not searched and the session counts as held. Both sides of a
    // comparison then look the same and the column's own order decides.
    return !lock.Held() || store.FindUser(row.name) != nullptr;
}

// A column whose order reads the user's data: a session whose user has gone
// from the data store sorts before the others.
ListColumn<OnlineRow> GoneUsersFirst(ListColumn<OnlineRow> column)
{
    // The column's own order is moved into the new function, which asks it just when both users
    // are held or both are gone.
    column.compare = [order = std::move(column.compare)](const OnlineRow& a, const OnlineRow& b) {
        const bool aHeld = StillInStore(a);
        const bool bHeld = StillInStore(b);
        // Example: a's user is gone and b's is held, so the result is -1 and a comes first,
        // whatever the column's own order says.
        if (aHeld != bHeld)
            return aHeld ? 1 : -1;
        return order(a, b);
    };
    return column;
}

} // namespace

// ---- the online list ---------------------------------------------------------------

CUserOnlineListDlg::CUserOnlineListDlg() : CKListDialog(IDD_USER_ONLINE_LIST)
{
    // Its one write is a forced log-off, a mail to the user the person chose.
    SetContract({.open = ByMode(PrivilegeFunction::OnlineUsers),
                 .reads = kTableOnlineUsers,
                 .writes = kTableMail,
                 .writesFrom = WritesFrom::Typed});
    // Send Msg without a row addresses every logged-in user, so it is not
    // greyed with the row commands: mail to everybody starts here too.
    DeclareList({.menu = list_menu::kUserOnlineList,
                 .exportStem = "UserOnLn",
                 .commands = {{.button = IDC_SHOW, .command = ID_SHOW, .run = [this] { OnShow(); }, .needsRow = true},
                              {.button = IDC_USER_OPERATION_LOG,
                               .command = ID_USER_OPERATION_LOG_OF_ROW,
                               .run = [this] { OnOperationLog(); },
                               .needsRow = true},
                              {.button = IDC_SEND_MESSAGE, .command = ID_SEND_MESSAGE, .run = [this] { OnSendMessage(); }},
                              {.button = IDC_FORCE_LOGOUT,
                               .command = ID_FORCE_LOGOUT,
                               .run = [this] { OnForceLogout(); },
                               .needsRow = true}}});
    // Reads the box after the click has changed it and passes the new state on.
    OnCommandId(IDC_AUTO_REFRESH, [this] { SetAutoRefresh(IsDlgButtonChecked(IDC_AUTO_REFRESH) != 0); });
}

bool CUserOnlineListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    SetRoleRowColors(*this);
    // The first column shows the row number but sorts by role: roles 2 and 0 compare as 1, equal
    // roles as 0. Address and login time come from the session itself, so they need no look at the
    // store and are not wrapped.
    BindRecords(IDS_COL_ONLINE_USERS, rows_,
                {GoneUsersFirst({[](const Row& r) { return std::to_string(r.number); },
                                 [](const Row& a, const Row& b) { return (a.role > b.role) - (a.role < b.role); }}),
                 GoneUsersFirst(Column(&Row::name)),
                 GoneUsersFirst(TextColumn<Row>([](const Row& r) { return r.location; })),
                 AddressColumn(&Row::address), Column(&Row::loginTime, LoginTimeText)});
    // The setting is in seconds and the timer in milliseconds: 30 becomes 30000.
    periodMs_ = ReadSetting(Setting::DialogRefreshTime, BaseHost().ProfilePath()) * 1000;
    // Self-timed refresh starts switched off, and the first query is made as if by hand. Its
    // result is ignored, so the dialog opens even when the query fails, with an empty list.
    SetAutoRefresh(false);
    (void)Refresh(false);
    return true;
}

void CUserOnlineListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    for (int role = kRoleAdministrator; role <= kRoleUser; ++role)
        PaintListIcon(dc, kRoleIcons[role], kRoleImages[role], *this);
}

// Empties the list, queries the sessions and builds the rows again from those whose user the store
// knows. With silent set, a failed query shows no message; the timer uses this. Returns 0 or the
// query's error code.
int CUserOnlineListDlg::Refresh(bool silent)
{
    // The selected session stays selected when it is still there.
    Row remembered;
    const bool hadSelection = SelectedRowData(false) != nullptr;
    // A copy is needed, because the clear below destroys the row the pointer leads to.
    if (hadSelection)
        remembered = *SelectedRowData(false);
    // Emptied before the query, so old sessions are not left standing beside a failed answer.
    rows_.clear();
    FillBoundList(IDC_LIST);
    UpdateListCommands();
    std::vector<OnlineUserRecord> sessions;
    const int rc = silent ? QuerySilently(kTableOnlineUsers, kOnlineKey, sessions)
                          : Query(kTableOnlineUsers, kOnlineKey, sessions, IDS_FAIL_QUERY);
    (void)MarkRead(rc);
    // On failure the list stays empty and the code goes to the caller; the timer ends its refresh
    // on it.
    if (rc != 0)
        return rc;
    CDataStore& store = BaseHost().Store();
    {
        // The lock spans the whole loop, because the user and location records are read in place.
        // It is let go before the list control is filled.
        CStoreLock lock(store);
        for (const OnlineUserRecord& s : sessions) {
            const CUserRecord* user = lock.Held() ? store.FindUser(s.user.name) : nullptr;
            // Users the data store does not hold, or outside the login
            // user's scope, are not listed.
            if (user == nullptr || user->inScope == 0 || user->userClass < -1 || user->userClass > kRoleUser)
                continue;
            Row row;
            // Counts listed sessions, so a skipped one leaves no gap: with the second of three
            // skipped, the others get 1 and 2.
            row.number = static_cast<std::uint32_t>(rows_.size() + 1);
            row.role = user->userClass;
            // The name is copied out of the user record, so the row does not point into the store
            // once the lock is gone.
            std::memcpy(row.name, user->name, sizeof row.name);
            // A user without a location scope, or with one the store does not hold, is shown under
            // the root name.
            row.location = user->locationScope != 0 && store.FindLocation(user->locationScope) != nullptr
                               ? store.FindLocation(user->locationScope)->name
                               : kRootLocationName;
            std::memcpy(row.address, s.loginIp, sizeof row.address);
            row.loginTime = s.loginTime;
            rows_.push_back(std::move(row));
        }
    }
    FillBoundList(IDC_LIST);
    ui::ListView* list = List();
    for (int item = 0; item < list->GetItemCount(); ++item) {
        // The item data is the index into rows_. The position in the list will not do, since
        // sorting can put the two in different orders.
        const auto index = static_cast<std::size_t>(list->GetItemData(item));
        if (index >= rows_.size())
            continue;
        const Row& r = rows_[index];
        SetItemImage(item, RoleImage(r.role), IDC_LIST);
        // One user may have several sessions, so the name alone does not tell which was selected;
        // login time and address must match too.
        if (hadSelection && std::strcmp(r.name, remembered.name) == 0 && r.loginTime == remembered.loginTime &&
            std::memcmp(r.address, remembered.address, sizeof r.address) == 0)
            list->SelectItem(item);
    }
    AutoSizeColumns(IDC_LIST);
    UpdateListCommands();
    return 0;
}

// The one place that switches self-timed refresh. It sets the check box as well, so the box stays
// right when the code switches off after a failed query. The Refresh button is disabled while the
// timer does its work.
void CUserOnlineListDlg::SetAutoRefresh(bool on)
{
    autoOn_ = on;
    CheckDlgButton(IDC_AUTO_REFRESH, on ? 1 : 0);
    EnableControl(IDC_REFRESH, on ? 0 : 1);
    if (on) {
        // The first refresh is due one full period from now; later due times are worked out from
        // this one.
        dueMs_ = NowMs() + periodMs_;
        selfTimed_.Start(static_cast<int>(periodMs_));
    } else {
        selfTimed_.Stop();
    }
}

void CUserOnlineListDlg::OnTimerHook(int id)
{
    CKListDialog::OnTimerHook(id);
    (void)selfTimed_.OnTimer(id, [this] {
        // The list's menu open, or another dialog in front (a question, the
        // user data): the tick waits and the timer goes on, so the rows do
        // not change under the person choosing.
        if (IsListMenuOpen() || GetActiveDialog() != this)
            return true;
        // The silent form is used because a server that is down would otherwise put up a box at
        // each tick.
        if (Refresh(true) != 0) {
            // A server that does not answer ends the self-timed refresh without a box.
            SetAutoRefresh(false);
            return false;
        }
        // The next due time is worked out from the last one and the present time, after the query,
        // so the time the query took is taken into account.
        const RefreshTiming next = NextRefresh(dueMs_, periodMs_, NowMs());
        dueMs_ = next.nextDue;
        // The timer gets at least 1 ms: a delay of 0 or less becomes 1.
        selfTimed_.SetPeriod(static_cast<int>(std::max<std::int64_t>(next.delay, 1)));
        // Read after the refresh, so the answer follows the state the check box has by then.
        return autoOn_;
    });
}

void CUserOnlineListDlg::OnDestroyHook()
{
    // The timer stops before the base class clears up, so no tick starts a query for a window on
    // its way out.
    selfTimed_.Stop();
    CKListDialog::OnDestroyHook();
}

void CUserOnlineListDlg::OnRowOpen(int /*row*/) { OnShow(); }

// Gives the selected row, or null after an error message if the caller needs one. The pointer
// leads into rows_ and must not be kept across a Refresh.
const CUserOnlineListDlg::Row* CUserOnlineListDlg::SelectedRowData(bool askForOne)
{
    const int row = SelectedRow();
    // No selection is turned into rows_.size(), so the range test below catches it together with
    // an index that no longer fits.
    const auto index = row >= 0 ? static_cast<std::size_t>(List()->GetItemData(row)) : rows_.size();
    if (index >= rows_.size()) {
        if (askForOne)
            ShowErrorById(IDS_ERR_SELECT_ONE);
        return nullptr;
    }
    return &rows_[index];
}

void CUserOnlineListDlg::OnShow()
{
    // The name is handed over before the dialog opens. The timer's ticks wait while that dialog is
    // in front, and the row is not read after it closes.
    const Row* row = SelectedRowData(true);
    if (row == nullptr)
        return;
    CUserDataSettingDlg dlg;
    dlg.SetAccessMode(kAccessShow);
    dlg.SetUserName(row->name);
    dlg.DoModal();
}

void CUserOnlineListDlg::OnOperationLog()
{
    const Row* row = SelectedRowData(false);
    CUserOperationLogCriteriaDlg dlg;
    dlg.SetUserName(row != nullptr ? row->name : "");
    dlg.DoModal();
}

void CUserOnlineListDlg::OnSendMessage()
{
    // Having no row is a valid choice here, so no message asks for one.
    const Row* row = SelectedRowData(false);
    CInstantPopupMailDlg dlg;
    dlg.SetTarget(row != nullptr ? row->name : "");
    dlg.DoModal();
}

void CUserOnlineListDlg::OnForceLogout()
{
    // Asked before the question: the mail's own write check (SendMail) comes after it.
    if (!RequireRight(PrivilegeFunction::OnlineUsers, access::kExecute))
        return;
    const Row* row = SelectedRowData(true);
    if (row == nullptr)
        return;
    // Name and role are copied before the question, so nothing after it depends on the row pointer
    // while the box is open.
    const std::string target = row->name;
    const int targetRole = row->role;
    if (AskMessage(IDS_ASK_LOGOUT_USER, kQuestion) != ui::IDYES)
        return;
    // The role rule compares the login user's class with the role read at the last refresh. It is
    // skipped when the target is the login user's own name.
    CDataStore& store = BaseHost().Store();
    // Only an Administrator forces off whom he does not outrank; one's own
    // session may always be ended.
    if (target != store.LoginUser() && !MayActOnUser(store.UserClass(), targetRole)) {
        ShowErrorById(IDS_ERR_NO_PRIVILEGE);
        return;
    }
    (void)SendMail(*this, target, kForcedLogoutMarker);
}

// ---- instant mail ----------------------------------------------------------------------

CInstantPopupMailDlg::CInstantPopupMailDlg() : CKDialog(IDD_INSTANT_POPUP_MAIL)
{
    // The mail is the person's own text.
    SetContract({.open = Always(PrivilegeFunction::OnlineUsers, access::kExecute),
                 .writes = kTableMail,
                 .writesFrom = WritesFrom::Typed});
    SetFocusAtFirstShow(IDC_MAIL_TEXT);
}

bool CInstantPopupMailDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    SetDlgItemText(IDC_MAIL_TO, target_);
    auto* text = Item<ui::Edit>(IDC_MAIL_TEXT);
    text->SetLimitText(kMessageMost);
    // The starting text is cut by hand to the same length that typing is limited to, so a long
    // quoted mail cannot exceed it.
    text->SetText(initialText_.substr(0, kMessageMost));
    // The caret goes behind the text, so a reply is typed below the quote. A quote of 40
    // characters within the limit puts it at 40; a longer one than allowed puts it at the limit.
    const int end = static_cast<int>(std::min<std::size_t>(initialText_.size(), kMessageMost));
    text->SetSel(end, end);
    text->SetFocus();
    return true;
}

void CInstantPopupMailDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // Trimmed before both tests, so a message of blanks counts as empty and blanks around the
    // marker do not hide it.
    const std::string message = TrimUserText(GetDlgItemText(IDC_MAIL_TEXT));
    if (message.empty()) {
        ShowErrorById(IDS_ERR_DATA_BLANK, IDC_MAIL_TEXT);
        return;
    }
    // The marker ends sessions: nobody types it as mail.
    if (message == kForcedLogoutMarker) {
        ShowErrorById(IDS_ERR_RESERVED_DATA, IDC_MAIL_TEXT);
        return;
    }
    // The dialog closes just when the mail went out. After a failure it stays open with the text,
    // so the person can try again.
    if (SendMail(*this, target_, message) == 0)
        EndDialog(ui::IDOK);
}

// ---- incoming mail ------------------------------------------------------------------------

namespace {
// Owns the open mail windows. ShowMail returns at once, so without an owner here a window object
// would be destroyed as soon as it was shown.
std::vector<std::unique_ptr<CIncomingMailDlg>>& MailWindows()
{
    static std::vector<std::unique_ptr<CIncomingMailDlg>> windows;
    return windows;
}
} // namespace

CIncomingMailDlg::CIncomingMailDlg(std::string sender, std::string senderAddress, std::string text)
    : CKDialog(IDD_INCOMING_MAIL), sender_(std::move(sender)), senderAddress_(std::move(senderAddress)),
      text_(std::move(text))
{
    SetContract(kChecksNothingAtOpen);
}

// Frames the mail between two heading lines and ends with a line break, so the answer starts on a
// line of its own. The breaks are CR LF, as an edit control expects.
std::string CIncomingMailDlg::QuotedReply(const std::string& text)
{
    return "===== Original Mail =====\r\n" + text + "\r\n========= Reply =========\r\n";
}

void CIncomingMailDlg::ShowMail(const std::string& sender, const std::string& senderAddress, const std::string& text)
{
    // A mail that comes while a modal dialog is open belongs to that dialog's
    // window: in front of it and taking input, where a window of its own
    // would lie behind it, out of reach. It stays when that dialog closes.
    auto window = std::make_unique<CIncomingMailDlg>(sender, senderAddress, text);
    // If the window cannot be created, the object is destroyed on return and does not enter the
    // list.
    if (!window->Create(ui::Dialog::GetActiveModal()))
        return;
    window->Show(true);
    ui::BringWindowToTop(*window);
    // Moving the pointer into the list leaves the window object where it is, so handlers that
    // captured its address stay valid.
    MailWindows().push_back(std::move(window));
}

// The pointers are borrowed from the list. Each holds until the step posted by that window's
// Release has run, so they must not be stored.
std::vector<CIncomingMailDlg*> CIncomingMailDlg::OpenMails()
{
    std::vector<CIncomingMailDlg*> open;
    for (const auto& w : MailWindows())
        open.push_back(w.get());
    return open;
}

bool CIncomingMailDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    SetDlgItemText(IDC_MAIL_FROM, sender_);
    SetDlgItemText(IDC_MAIL_IP, senderAddress_);
    SetDlgItemText(IDC_MAIL_TEXT, text_);
    // Date and time shown are those at which this window opened, since the mail is passed in
    // without a time of its own.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: a tm_year of 125 and a tm_mon of 0 give January
    // 2025.
    const ui::DateTime shown{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                             local.tm_hour,        local.tm_min,     local.tm_sec};
    auto* date = Item<ui::DateTimeControl>(IDC_MAIL_DATE);
    date->SetRange({1971, 1, 1, 0, 0, 0}, {2037, 12, 31, 23, 59, 59});
    date->SetFormat("yyy/MM/dd");
    date->SetTime(shown);
    auto* time = Item<ui::DateTimeControl>(IDC_MAIL_TIME);
    time->SetFormat("HH:mm:ss");
    time->SetTime(shown);
    OnCommandId(IDC_MAIL_REPLY, [this] { OnReply(); });
    return true;
}

// Opens the mail dialog with the sender as target and this mail quoted. The quote is subject to
// that dialog's length limit.
void CIncomingMailDlg::OnReply()
{
    CInstantPopupMailDlg reply;
    reply.SetTarget(sender_);
    reply.SetInitialText(QuotedReply(text_));
    reply.DoModal();
    // The outcome of the reply is not asked, so this mail closes whether the answer was sent or
    // cancelled.
    Release();
}

// OK answers the mail instead of just closing it; closing without an answer is Cancel.
void CIncomingMailDlg::OnOK() { OnReply(); }

void CIncomingMailDlg::OnCancel() { Release(); }

// Takes the window off the screen at once but frees the object later. It runs inside the window's
// own handlers, and erasing the list entry there would destroy the object while its code is still
// running.
void CIncomingMailDlg::Release()
{
    Show(false);
    DestroyWindow();
    // The window is released once its own handler has returned.
    ui::PostToGuiThread([this] {
        auto& windows = MailWindows();
        // The captured address is compared but not followed, so if the entry has already gone
        // nothing matches and nothing is erased.
        windows.erase(std::remove_if(windows.begin(), windows.end(),
                                     [this](const std::unique_ptr<CIncomingMailDlg>& w) { return w.get() == this; }),
                      windows.end());
    });
}

} // namespace ovram
