/*
 * Moves the server's options and backup schedules from two wire records into one shared form, lets
 * the tab pages edit it, and builds the records again on OK. The dialog owns the form and gives
 * each page a reference, so bound controls work straight on its fields. The Load functions keep
 * each record as read beside the edited values, and the Store functions start from those copies,
 * so what nobody touched goes back as it came. Both tables are read at first show, after the pages
 * exist. OK then checks the pages, checks the texts, asks, and writes options before schedules.
 */
#include "server/ServerManagementDlgs.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/NetAddress.h"
#include "core/Settings.h"
#include "core/TextFields.h"
#include "kit/BaseHost.h"
#include "kit/DialogFields.h"
#include "kit/ListCommands.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/ServerHost.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The record holds the time-sync period in seconds, the page shows it in hours: 7200 shows as 2.
constexpr std::uint32_t kSecondsPerHour = 3600;
// Ten days. It bounds only what may be typed; a longer period read from the server still shows.
constexpr std::uint32_t kMaxSyncHours = 240;
// The trap port an empty manager row offers.
constexpr std::uint32_t kDefaultTrapPort = 20162;
// Longer texts are cut to this length by SetTexts, not refused.
constexpr std::size_t kMaxLabel = 63;

// Serves twice: as the bound of the loop that lists hours 0 to 23, and as the list position of
// "every hour", which is added right after them.
constexpr std::uint8_t kEveryHour = 24;
constexpr std::uint8_t kLastMinute = 59;
// The position in this array is the value stored in the record, 0 for Sunday up to 7 for every
// day, so the order must not change.
constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday",  "Wednsday",
                                     "Thursday", "Friday", "Saturday", "everyday"};

// A value no list offers shows as one more entry of its list, a minute past
// 59 as it is; either goes back as read while the person leaves it.
void LoadSchedule(const BackupSchedule& s, BackupScheduleForm& f)
{
    // The check box and the two lists are bound to 32-bit fields, so these values widen here and
    // StoreSchedule narrows them again.
    f.enabled = static_cast<std::int32_t>(s.enabled);
    f.weekday = s.weekday;
    f.hour = s.hour;
    f.minute = s.minute;
}

// Starts from the schedule as read and not from an empty one, so whatever the form has no field
// for keeps the server's value.
BackupSchedule StoreSchedule(const BackupSchedule& read, const BackupScheduleForm& f)
{
    BackupSchedule s = read;
    s.enabled = static_cast<std::uint32_t>(f.enabled);
    s.hour = static_cast<std::uint8_t>(f.hour);
    s.minute = f.minute;
    s.weekday = static_cast<std::uint8_t>(f.weekday);
    return s;
}

// A number field whose value read outside what may be typed shows as it is
// and goes back unchanged while the person leaves it.
field::Range Kept(std::int64_t min, std::int64_t max, int spin)
{
    return field::Range{.min = min, .max = max, .spin = spin, .keepsShown = true};
}

std::string ManagerAddressText(const NmsManager& m)
{
    return IsIpAddressZero(m.address.data()) != 0 ? std::string() : FormatIpAddress(m.address.data());
}

} // namespace

// ---------------------------------------------------------------- the form

void LoadServerOptions(const ServerOptionsRecord& r, ServerOptionsForm& f)
{
    // The untouched copy is the baseline: StoreServerOptions builds on it and loads it a second
    // time to find out what was changed.
    f.readOptions = r;
    f.snmpTimeout = r.snmpTimeout;
    f.snmpRetries = r.snmpRetries;
    f.pollMinutes = r.alarmPollMinutes;
    f.historyAlarmDays = r.historyAlarmDays;
    f.pmDays = r.pmDays;
    f.oneDayPmDays = r.oneDayPmDays;
    f.operationLogDays = r.operationLogDays;
    // Loading copies the size of the form's array and storing copies the size of the record's, so
    // the two arrays must stay equally long, terminator included.
    std::memcpy(f.smtpServer, r.smtpServer, sizeof f.smtpServer);
    std::memcpy(f.mailSender, r.mailSender, sizeof f.mailSender);
    f.profileSync = static_cast<std::int32_t>(r.profileAutoSync);
    // Whole hours only: a period below an hour shows no synchronisation.
    f.timeSync = r.timeSyncPeriod >= kSecondsPerHour ? 1 : 0;
    // With the box off, the hours keep what the form already held. A fresh form read with 1800
    // seconds shows the box off and 24 hours; 5400 seconds shows it on and 1 hour.
    if (f.timeSync == 1)
        f.timeSyncHours = r.timeSyncPeriod / kSecondsPerHour;
    f.agentPort = r.agentPort;
    f.trapSending = static_cast<std::int32_t>(r.trapSending);
    std::memcpy(f.community, r.community, sizeof f.community);
    f.allowUnknown = static_cast<std::int32_t>(r.allowUnknown);
    for (int i = 0; i < ServerOptionsForm::kManagers; ++i) {
        NmsManager& m = f.managers[static_cast<std::size_t>(i)];
        std::copy(std::begin(r.managers[i]), std::end(r.managers[i]), m.address.begin());
        // A port beside a zero address is hidden as 0. StoreServerOptions sees the same 0 in its
        // comparison, so the server's own port survives in a row nobody edits.
        m.port = IsIpAddressZero(m.address.data()) != 0 ? 0 : r.trapPorts[i];
    }
}

// The position in the record tells the schedules apart: 0 is the NE backup, 1 the database backup,
// 2 the flash write. StoreBackupSchedules has to use the same order.
void LoadBackupSchedules(const ServerBackupScheduleRecord& r, ServerOptionsForm& f)
{
    f.readSchedules = r;
    LoadSchedule(r.schedule[0], f.neBackup);
    LoadSchedule(r.schedule[1], f.dbBackup);
    LoadSchedule(r.schedule[2], f.neWriteFlash);
}

// Fields that show completely are simply overwritten. The time-sync period and the manager rows
// lose detail on the page, so they are written only when they differ from what was shown. A period
// of 5400 seconds shows as 1 hour: left alone it returns as 5400, where a plain conversion would
// cut it to 3600; set to 2 hours it becomes 7200.
ServerOptionsRecord StoreServerOptions(const ServerOptionsForm& f)
{
    // What the pages showed of the record read, to tell what the person changed.
    ServerOptionsForm shown;
    // Running the same loader again gives exactly the values the pages started from, including its
    // rounding and hidden ports. A conversion added to LoadServerOptions is therefore covered by
    // the comparisons below.
    LoadServerOptions(f.readOptions, shown);
    ServerOptionsRecord r = f.readOptions;
    r.snmpTimeout = f.snmpTimeout;
    r.snmpRetries = f.snmpRetries;
    r.alarmPollMinutes = f.pollMinutes;
    r.historyAlarmDays = f.historyAlarmDays;
    r.pmDays = f.pmDays;
    r.oneDayPmDays = f.oneDayPmDays;
    r.operationLogDays = f.operationLogDays;
    std::memcpy(r.smtpServer, f.smtpServer, sizeof r.smtpServer);
    std::memcpy(r.mailSender, f.mailSender, sizeof r.mailSender);
    r.profileAutoSync = static_cast<std::uint32_t>(f.profileSync);
    // The period shows as its box and whole hours; left so, it goes back
    // to the second as read.
    if (f.timeSync != shown.timeSync || (f.timeSync == 1 && f.timeSyncHours != shown.timeSyncHours))
        r.timeSyncPeriod = f.timeSync == 1 ? f.timeSyncHours * kSecondsPerHour : 0;
    r.agentPort = f.agentPort;
    r.trapSending = static_cast<std::uint32_t>(f.trapSending);
    std::memcpy(r.community, f.community, sizeof r.community);
    r.allowUnknown = static_cast<std::uint32_t>(f.allowUnknown);
    for (int i = 0; i < ServerOptionsForm::kManagers; ++i) {
        const NmsManager& m = f.managers[static_cast<std::size_t>(i)];
        const NmsManager& before = shown.managers[static_cast<std::size_t>(i)];
        if (m.address == before.address && m.port == before.port)
            continue;
        std::copy(m.address.begin(), m.address.end(), r.managers[i]);
        // An emptied row is an unused entry: no port either.
        r.trapPorts[i] = IsIpAddressZero(m.address.data()) != 0 ? 0 : m.port;
    }
    return r;
}

// Schedules need no comparison with what was shown, because each value is held in the form without
// rounding.
ServerBackupScheduleRecord StoreBackupSchedules(const ServerOptionsForm& f)
{
    ServerBackupScheduleRecord r = f.readSchedules;
    r.schedule[0] = StoreSchedule(f.readSchedules.schedule[0], f.neBackup);
    r.schedule[1] = StoreSchedule(f.readSchedules.schedule[1], f.dbBackup);
    r.schedule[2] = StoreSchedule(f.readSchedules.schedule[2], f.neWriteFlash);
    return r;
}

// ---------------------------------------------------------------- IP Address

CIpAddressDlg::CIpAddressDlg(ui::Window* parent) : CKDialog(IDD_IP_ADDRESS, parent)
{
    // The dialog sends nothing to the server. Its values go back to the caller through the
    // getters, and the write is left to the dialog that owns them.
    SetContract(kChecksNothingAtOpen);
    // The port's record field holds 16 bits: a larger number is refused
    // here, not cut down on the way to the server.
    static const Field<Form> kFields[] = {
        {IDC_IP_PORT, &Form::port, field::Range{1, 65535, false, IDC_IP_PORT_SPIN}},
    };
    BindFields(form_, kFields);
}

// Only keeps the texts; the controls get them at first show, so this has to be called before
// DoModal.
void CIpAddressDlg::SetTexts(const std::string& caption, const std::string& addressLabel, const std::string& portLabel)
{
    caption_ = caption.substr(0, kMaxLabel);
    addressLabel_ = addressLabel.substr(0, kMaxLabel);
    portLabel_ = portLabel.substr(0, kMaxLabel);
}

void CIpAddressDlg::OnFirstShowHook()
{
    if (!caption_.empty())
        SetText(caption_);
    if (!addressLabel_.empty())
        SetDlgItemText(IDC_IP_ADDRESS_LABEL, addressLabel_);
    if (!portLabel_.empty())
        SetDlgItemText(IDC_IP_PORT_LABEL, portLabel_);
    const std::uint32_t host = (std::uint32_t{address_[0]} << 24) | (std::uint32_t{address_[1]} << 16) |
                               (std::uint32_t{address_[2]} << 8) | std::uint32_t{address_[3]};
    Item<ui::IpAddressControl>(IDC_IP_ADDRESS)->SetAddress(host);
    (void)UpdateData(false);
}

// Only the port is a bound field. The address is handled here by hand, and just when saving;
// OnFirstShowHook puts it on the screen. The base class goes first, so a refused port ends the
// exchange before the address is looked at.
void CIpAddressDlg::DoDataExchange(ui::DataExchange& dx)
{
    CKDialog::DoDataExchange(dx);
    if (!dx.IsSaving() || dx.Failed())
        return;
    auto* control = Item<ui::IpAddressControl>(IDC_IP_ADDRESS);
    std::uint32_t host = 0;
    // All four parts must be filled in. On a refusal address_ keeps its earlier value.
    if (control->IsBlank() || control->GetAddress(host) != 4) {
        FailById(dx, IDS_ERR_IP_ADDRESS, IDC_IP_ADDRESS);
        return;
    }
    // Takes the number apart again, highest byte first: the shifts are 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i)
        address_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(host >> (24 - 8 * i));
}

// A failed exchange leaves the dialog open, so the caller sees IDOK only with a complete address
// and a port in range.
void CIpAddressDlg::OnOK()
{
    if (UpdateData(true))
        EndDialog(ui::IDOK);
}

// ---------------------------------------------------------------- the pages

CServerOptionsPage::CServerOptionsPage(int templateId, ServerOptionsForm& form) : CKDialog(templateId), form_(form)
{
    using F = ServerOptionsForm;
    // One class serves several pages, and the template decides which fields are bound. The
    // auto-backup template has no case and falls to the default, because its own class binds three
    // separate schedules instead of the whole form.
    switch (templateId) {
    case IDD_SVR_PAGE_SNMP: {
        static const Field<F> kFields[] = {
            {IDC_SVR_SNMP_TIMEOUT, &F::snmpTimeout, Kept(1, 30, IDC_SVR_SNMP_TIMEOUT_SPIN)},
            {IDC_SVR_SNMP_RETRY, &F::snmpRetries, Kept(0, 9, IDC_SVR_SNMP_RETRY_SPIN)},
            {IDC_SVR_POLL_INTERVAL, &F::pollMinutes, Kept(0, 1440, IDC_SVR_POLL_INTERVAL_SPIN)},
        };
        BindFields(form_, kFields);
        break;
    }
    case IDD_SVR_PAGE_LOG_EXPIRATION: {
        static const Field<F> kFields[] = {
            {IDC_SVR_HISTORY_ALARM_DAYS, &F::historyAlarmDays, Kept(1, 30, IDC_SVR_HISTORY_ALARM_DAYS_SPIN)},
            {IDC_SVR_PM_DAYS, &F::pmDays, Kept(1, 30, IDC_SVR_PM_DAYS_SPIN)},
            {IDC_SVR_ONE_DAY_PM_DAYS, &F::oneDayPmDays, Kept(1, 99, IDC_SVR_ONE_DAY_PM_DAYS_SPIN)},
            {IDC_SVR_OPERATION_LOG_DAYS, &F::operationLogDays, Kept(1, 365, IDC_SVR_OPERATION_LOG_DAYS_SPIN)},
        };
        BindFields(form_, kFields);
        break;
    }
    case IDD_SVR_PAGE_ALARM_NOTIFICATION: {
        // Each text may hold 60 characters, which with the terminator fills the form's 61-byte
        // array.
        static const Field<F> kFields[] = {
            {IDC_SVR_SMTP_SERVER, &F::smtpServer, field::Text{60}},
            {IDC_SVR_MAIL_SENDER, &F::mailSender, field::Text{60}},
        };
        BindFields(form_, kFields);
        break;
    }
    case IDD_SVR_PAGE_NE_AUTO_SYNC: {
        static const Field<F> kFields[] = {
            {IDC_SVR_PROFILE_SYNC, &F::profileSync, field::Check{}},
            {IDC_SVR_TIME_SYNC, &F::timeSync, field::Check{}},
            {IDC_SVR_TIME_SYNC_HOURS, &F::timeSyncHours, Kept(1, kMaxSyncHours, IDC_SVR_TIME_SYNC_HOURS_SPIN)},
        };
        BindFields(form_, kFields);
        break;
    }
    default:
        break;
    }
}

CServerAutoBackupPage::CServerAutoBackupPage(ServerOptionsForm& form)
    : CServerOptionsPage(IDD_SVR_PAGE_AUTO_BACKUP, form)
{
    using S = BackupScheduleForm;
    // The three tables name the same members and differ only in their controls; which schedule a
    // table edits is decided by the object it is bound to below.
    static const Field<S> kNeBackup[] = {
        {IDC_SVR_NE_BACKUP_ON, &S::enabled, field::Check{}},
        {IDC_SVR_NE_BACKUP_DAY, &S::weekday, field::Choice{0}},
        {IDC_SVR_NE_BACKUP_HOUR, &S::hour, field::Choice{0}},
        {IDC_SVR_NE_BACKUP_MINUTE, &S::minute, Kept(0, kLastMinute, IDC_SVR_NE_BACKUP_MINUTE_SPIN)},
    };
    static const Field<S> kDbBackup[] = {
        {IDC_SVR_DB_BACKUP_ON, &S::enabled, field::Check{}},
        {IDC_SVR_DB_BACKUP_DAY, &S::weekday, field::Choice{0}},
        {IDC_SVR_DB_BACKUP_HOUR, &S::hour, field::Choice{0}},
        {IDC_SVR_DB_BACKUP_MINUTE, &S::minute, Kept(0, kLastMinute, IDC_SVR_DB_BACKUP_MINUTE_SPIN)},
    };
    static const Field<S> kFlash[] = {
        {IDC_SVR_FLASH_ON, &S::enabled, field::Check{}},
        {IDC_SVR_FLASH_DAY, &S::weekday, field::Choice{0}},
        {IDC_SVR_FLASH_HOUR, &S::hour, field::Choice{0}},
        {IDC_SVR_FLASH_MINUTE, &S::minute, Kept(0, kLastMinute, IDC_SVR_FLASH_MINUTE_SPIN)},
    };
    // Table and schedule must be paired correctly here: the types are the same for all three, so
    // the compiler would accept a mix-up.
    BindFields(form_.neBackup, kNeBackup);
    BindFields(form_.dbBackup, kDbBackup);
    BindFields(form_.neWriteFlash, kFlash);
}

bool CServerAutoBackupPage::OnInitDialog()
{
    if (!CServerOptionsPage::OnInitDialog())
        return false;
    struct Lists {
        int day;
        int hour;
        bool everyHour;
    };
    // Only the flash schedule offers "every hour", so only its list gets the entry at position 24.
    static constexpr Lists kLists[] = {
        {IDC_SVR_NE_BACKUP_DAY, IDC_SVR_NE_BACKUP_HOUR, false},
        {IDC_SVR_DB_BACKUP_DAY, IDC_SVR_DB_BACKUP_HOUR, false},
        {IDC_SVR_FLASH_DAY, IDC_SVR_FLASH_HOUR, true},
    };
    // The lists are filled in value order because the chosen position is what gets stored. A list
    // that sorted its items would break that match; as text, "10" comes before "2".
    for (const Lists& l : kLists) {
        auto* day = Item<ui::ComboBox>(l.day);
        for (const char* name : kWeekdays)
            day->AddString(name);
        auto* hour = Item<ui::ComboBox>(l.hour);
        for (int h = 0; h < kEveryHour; ++h)
            hour->AddString(std::to_string(h));
        if (l.everyHour)
            hour->AddString("every hour");
    }
    (void)UpdateData(false); // the choices need their items first
    return true;
}

CServerNeAutoSyncPage::CServerNeAutoSyncPage(ServerOptionsForm& form)
    : CServerOptionsPage(IDD_SVR_PAGE_NE_AUTO_SYNC, form)
{
    OnCommandId(IDC_SVR_TIME_SYNC, [this] { EnableHours(); });
}

bool CServerNeAutoSyncPage::OnInitDialog()
{
    if (!CServerOptionsPage::OnInitDialog())
        return false;
    EnableHours();
    return true;
}

// The form may have been loaded since OnInitDialog ran, which can change the box without a click,
// so the spin is matched to it again.
void CServerNeAutoSyncPage::OnFirstShowHook() { EnableHours(); }

// Reads the box on the screen and not form_.timeSync, since the form follows a click only at the
// next data exchange.
void CServerNeAutoSyncPage::EnableHours()
{
    EnableControl(IDC_SVR_TIME_SYNC_HOURS_SPIN, IsDlgButtonChecked(IDC_SVR_TIME_SYNC) != 0 ? 1 : 0);
}

CServerNorthBoundPage::CServerNorthBoundPage(ServerOptionsForm& form)
    : CKListDialog(IDD_SVR_PAGE_NORTH_BOUND), form_(form)
{
    // The command needs a selected row, but opening a row also leads to OnModify, which therefore
    // checks the selection itself.
    DeclareList({.menu = list_menu::kEdit,
                 .exportStem = "SvrOptNms",
                 .exportTitle = "Server Management Options - North Bound NMS",
                 .commands = {{.button = IDC_MODIFY, .command = ID_MODIFY, .run = [this] { OnModify(); }, .needsRow = true}}});
    using F = ServerOptionsForm;
    static const Field<F> kFields[] = {
        {IDC_SVR_AGENT_PORT, &F::agentPort, Kept(1, 65535, IDC_SVR_AGENT_PORT_SPIN)},
        // The community is a secret: the edit masks it and nothing logs it.
        {IDC_SVR_COMMUNITY, &F::community, field::Text{20}},
        {IDC_SVR_ALLOW_UNKNOWN, &F::allowUnknown, field::Check{}},
        // Disable, enable: the form holds 0 or 1.
        {IDC_SVR_TRAP_DISABLE, &F::trapSending, field::Radio{}},
    };
    // The manager rows are not among the bound fields. They reach the screen through ShowManagers
    // and the form through OnModify.
    BindFields(form_, kFields);
}

bool CServerNorthBoundPage::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    // The list is bound to rows_ itself, which ShowManagers refills, so binding comes before the
    // first fill. OnModify takes its labels from columns 1 and 2, so the column order matters
    // there too.
    BindRecords(IDS_COL_NMS_MANAGERS, rows_,
                {Column(&Row::number), Column(&Row::address), Column(&Row::port)});
    ShowManagers();
    return true;
}

// Every manager slot gets a row, an unused one with just its number, so that a person can open an
// empty row to add a manager.
void CServerNorthBoundPage::ShowManagers()
{
    rows_.clear();
    for (int i = 0; i < ServerOptionsForm::kManagers; ++i) {
        const NmsManager& m = form_.managers[static_cast<std::size_t>(i)];
        const std::string address = ManagerAddressText(m);
        rows_.push_back({std::to_string(i + 1), address, address.empty() ? std::string() : std::to_string(m.port)});
    }
    // Refilling replaces the items, so the selection is noted before and put back after; with none
    // selected there is nothing to restore.
    const int selected = SelectedRow();
    FillBoundList(ListId());
    if (selected >= 0)
        List()->SelectItem(selected);
    UpdateListCommands();
}

void CServerNorthBoundPage::OnRowOpen(int /*row*/) { OnModify(); }

void CServerNorthBoundPage::OnModify()
{
    const int row = SelectedRow();
    if (row < 0 || row >= ServerOptionsForm::kManagers)
        return;
    // The manager is found through the row's item data and not its place on the screen, so the two
    // need not agree.
    NmsManager& m = form_.managers[static_cast<std::size_t>(List()->GetItemData(row))];
    const bool empty = IsIpAddressZero(m.address.data()) != 0;
    CIpAddressDlg dlg(this);
    dlg.SetTexts("", List()->GetColumnTitle(1), List()->GetColumnTitle(2));
    dlg.SetAddress(m.address);
    // An unused entry holds port 0, which the dialog's range of 1 to 65535 does not accept, so a
    // usable port is offered instead.
    dlg.SetPort(empty ? kDefaultTrapPort : m.port);
    if (dlg.DoModal() != ui::IDOK)
        return;
    m.address = dlg.GetAddress();
    m.port = IsIpAddressZero(m.address.data()) != 0 ? 0 : dlg.GetPort();
    ShowManagers();
}

// ---------------------------------------------------------------- the dialog

CServerManagementDlg::CServerManagementDlg(ui::Window* parent)
    : CKTabDialog(IDD_SERVER_MANAGEMENT, parent),
      snmp_(IDD_SVR_PAGE_SNMP, form_),
      logExpiration_(IDD_SVR_PAGE_LOG_EXPIRATION, form_),
      autoBackup_(form_),
      alarmNotification_(IDD_SVR_PAGE_ALARM_NOTIFICATION, form_),
      neAutoSync_(form_),
      northBound_(form_)
{
    // Anyone with 'q' looks; OK waits for both tables and for 'm', so the
    // values shown before loading never reach the server.
    SetContract({.open = Always(PrivilegeFunction::ServerManagement, access::kQuery),
                 .reads = kTableServerOptions,
                 .okWaitsForRead = true,
                 .writes = kTableServerOptions,
                 .writesFrom = WritesFrom::Read});
}

bool CServerManagementDlg::OnInitDialog()
{
    // What the agent's community shows until the server's arrives.
    const std::string community = ReadSettingText(Setting::ServerAgentCommunity, BaseHost().ProfilePath());
    // Set before the pages are added, because they fill their controls from the form. A successful
    // read later replaces it with the server's value.
    PutFieldText(form_.community, FieldText(community.c_str(), community.size()));
    if (!CKTabDialog::OnInitDialog())
        return false;
    AddPage(IDD_SVR_PAGE_SNMP, &snmp_, "SNMP");
    AddPage(IDD_SVR_PAGE_LOG_EXPIRATION, &logExpiration_, "Log Expiration");
    AddPage(IDD_SVR_PAGE_AUTO_BACKUP, &autoBackup_, "Auto-Backup/Save");
    AddPage(IDD_SVR_PAGE_ALARM_NOTIFICATION, &alarmNotification_, "Alarm Notification");
    AddPage(IDD_SVR_PAGE_NE_AUTO_SYNC, &neAutoSync_, "NE Auto-sync");
    AddPage(IDD_SVR_PAGE_NORTH_BOUND, &northBound_, "North Bound");
    // The hidden page stays bound and is still refreshed after the read, so its values travel
    // through the form like the others.
    HidePage(&neAutoSync_);
    return true;
}

void CServerManagementDlg::OnFirstShowHook()
{
    int result = 0;
    {
        // The options record carries the community, so the trace stays suspended for both queries.
        // It resumes at the end of this block.
        CPduTraceSuspend quiet;
        std::vector<ServerOptionsRecord> options;
        std::vector<ServerBackupScheduleRecord> schedules;
        result = Query(kTableServerOptions, options, IDS_FAIL_QUERY);
        // An answer without rows counts as a failure: front() below needs at least one record, and
        // OK must not be opened on defaults.
        if (result == 0 && options.empty())
            result = kNetDrvNoData;
        if (result == 0) {
            result = Query(kTableBackupSchedules, schedules, IDS_FAIL_QUERY);
            if (result == 0 && schedules.empty())
                result = kNetDrvNoData;
        }
        // Both or neither: a form half of the server's is never shown.
        if (result == 0) {
            LoadServerOptions(options.front(), form_);
            LoadBackupSchedules(schedules.front(), form_);
        }
    }
    (void)MarkRead(result);
    // After a failed read the pages keep the form's defaults, and OnOK refuses to write them.
    if (result != 0)
        return;
    for (CKDialog* page : {static_cast<CKDialog*>(&snmp_), static_cast<CKDialog*>(&logExpiration_),
                           static_cast<CKDialog*>(&autoBackup_), static_cast<CKDialog*>(&alarmNotification_),
                           static_cast<CKDialog*>(&neAutoSync_), static_cast<CKDialog*>(&northBound_)})
        (void)page->UpdateData(false);
    // Updating the page's data covers its bound fields only; the manager list has to be rebuilt
    // separately.
    northBound_.ShowManagers();
}

// Works on form_, so the pages must have been saved into it first. It stops at the first bad
// character of the first bad text, and an empty text passes.
bool CServerManagementDlg::CheckHostNameTexts()
{
    struct Text {
        CKDialog* page;
        int control;
        std::string value;
        std::string read;
    };
    const Text texts[] = {
        {&alarmNotification_, IDC_SVR_SMTP_SERVER, FieldText(form_.smtpServer), FieldText(form_.readOptions.smtpServer)},
        {&alarmNotification_, IDC_SVR_MAIL_SENDER, FieldText(form_.mailSender), FieldText(form_.readOptions.mailSender)},
        {&northBound_, IDC_SVR_COMMUNITY, FieldText(form_.community), FieldText(form_.readOptions.community)},
    };
    for (const Text& t : texts) {
        const std::string& value = t.value;
        // A text the server holds goes back as it is.
        if (value == t.read)
            continue;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The cast keeps bytes above 127 from turning into negative values where char is
            // signed.
            if (IsHostNameChar(static_cast<unsigned char>(value[i])) != 0)
                continue;
            ShowPageError(t.page, IDS_ERR_INVALID_CHARACTERS, t.control);
            // Selects just the offending character: one at position 4 gives the selection 4 to 5.
            t.page->Item<ui::Edit>(t.control)->SetSel(static_cast<int>(i), static_cast<int>(i + 1));
            return false;
        }
    }
    return true;
}

void CServerManagementDlg::OnOK()
{
    // Refused before the pages are checked: unread, they hold the form's
    // defaults, and a complaint about those would hide why nothing goes.
    if (!MayWrite(ActionRight(comm::RecordAction::Modify)))
        return;
    // The order matters: the pages are saved into the form first, and only then can the text check
    // see what was typed.
    if (UpdateAllPageData(1) == 0 || !CheckHostNameTexts())
        return;
    if (!ConfirmWrite(IDS_ASK_MODIFY, ActionRight(comm::RecordAction::Modify), kQuestion))
        return;
    // Lasts until the method returns, so both writes are covered.
    CPduTraceSuspend quiet;
    std::vector<ServerOptionsRecord> optionReplies;
    if (Write(comm::RecordAction::Modify, kTableServerOptions, StoreServerOptions(form_), optionReplies,
              IDS_FAIL_UPDATE) != 0)
        return;
    // The options stay changed when the schedules fail; the dialog stays
    // open with what the person entered.
    std::vector<ServerBackupScheduleRecord> scheduleReplies;
    // If this fails, a second OK sends both records again. The options are then built once more
    // from the record first read, since nothing refreshes it after the write above.
    if (Write(comm::RecordAction::Modify, kTableBackupSchedules, StoreBackupSchedules(form_), scheduleReplies,
              IDS_FAIL_UPDATE) != 0)
        return;
    EndDialog(ui::IDOK);
}

} // namespace ovram
