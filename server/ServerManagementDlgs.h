#pragma once
// "Server Management": the options of the management server itself (SNMP
// towards the NEs, how long it keeps its logs, scheduled backups, the mail
// server of alarm notification, automatic NE synchronisation and the
// north-bound SNMP interface towards NMS managers), read from the server's
// options and backup schedules and written back to both on OK. "IP
// Address" edits one NMS manager's address and trap port.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/wire/layouts/LogonRecords.h"
#include "kit/KDialog.h"
#include "kit/KListDialog.h"
#include "kit/KTabDialog.h"

namespace ovram {

// One schedule of the Auto-Backup/Save page as the page edits it.
struct BackupScheduleForm {
    std::int32_t enabled = 0;
    std::int32_t weekday = 0; // 0 Sunday .. 6 Saturday, 7 every day
    std::int32_t hour = 0;    // 0..23, 24 every hour (NE auto-write flash only)
    std::uint8_t minute = 0;
};

struct NmsManager {
    std::array<std::uint8_t, 4> address{}; // 0.0.0.0: an unused entry
    std::uint16_t port = 0;
};

// What the pages show and edit: the server's values as read (a value
// outside what a page lets one type shows as it is), the values shown
// before the server's arrive, and the records read, which every value the
// person leaves goes back from.
struct ServerOptionsForm {
    static constexpr int kManagers = 5;

    std::uint8_t snmpTimeout = 3;
    std::uint8_t snmpRetries = 0;
    std::uint32_t pollMinutes = 60;
    std::uint8_t historyAlarmDays = 1;
    std::uint8_t pmDays = 1;
    std::uint8_t oneDayPmDays = 1;
    std::uint16_t operationLogDays = 1;
    char smtpServer[61] = {};
    char mailSender[61] = {};
    std::int32_t profileSync = 0;
    std::int32_t timeSync = 0;
    std::uint32_t timeSyncHours = 24;
    std::uint16_t agentPort = 20161;
    std::int32_t trapSending = 0;
    char community[21] = {};
    std::int32_t allowUnknown = 0;
    std::array<NmsManager, kManagers> managers{};
    BackupScheduleForm neBackup;
    BackupScheduleForm dbBackup;
    BackupScheduleForm neWriteFlash;
    ServerOptionsRecord readOptions{};
    ServerBackupScheduleRecord readSchedules{};
};

// The server's options and schedules spread over the form as read, and the
// records made of it: each value the person left goes back exactly as the
// server sent it, whatever the pages could show of it (the time-sync
// period as whole hours, a manager row's port only beside its address).
void LoadServerOptions(const ServerOptionsRecord& record, ServerOptionsForm& form);
void LoadBackupSchedules(const ServerBackupScheduleRecord& record, ServerOptionsForm& form);
ServerOptionsRecord StoreServerOptions(const ServerOptionsForm& form);
ServerBackupScheduleRecord StoreBackupSchedules(const ServerOptionsForm& form);

class CIpAddressDlg : public CKDialog {
public:
    explicit CIpAddressDlg(ui::Window* parent = nullptr);

    // Each at most 63 characters; empty keeps the template's text.
    void SetTexts(const std::string& caption, const std::string& addressLabel, const std::string& portLabel);
    void SetAddress(const std::array<std::uint8_t, 4>& address) { address_ = address; }
    void SetPort(std::uint32_t port) { form_.port = port; }
    const std::array<std::uint8_t, 4>& GetAddress() const { return address_; }
    std::uint16_t GetPort() const { return static_cast<std::uint16_t>(form_.port); }

    struct Form {
        std::uint32_t port = 1;
    };

protected:
    void OnFirstShowHook() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

private:
    std::string caption_;
    std::string addressLabel_;
    std::string portLabel_;
    std::array<std::uint8_t, 4> address_{};
    Form form_;
};

// A page of the dialog: its fields bound to the dialog's form.
class CServerOptionsPage : public CKDialog {
public:
    CServerOptionsPage(int templateId, ServerOptionsForm& form);

protected:
    ServerOptionsForm& form_;
};

class CServerAutoBackupPage : public CServerOptionsPage {
public:
    explicit CServerAutoBackupPage(ServerOptionsForm& form);

protected:
    bool OnInitDialog() override;
};

class CServerNeAutoSyncPage : public CServerOptionsPage {
public:
    explicit CServerNeAutoSyncPage(ServerOptionsForm& form);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;

private:
    void EnableHours();
};

class CServerNorthBoundPage : public CKListDialog {
public:
    explicit CServerNorthBoundPage(ServerOptionsForm& form);

    // The manager rows again from the form.
    void ShowManagers();

protected:
    bool OnInitDialog() override;
    void OnRowOpen(int row) override;

private:
    struct Row {
        std::string number;
        std::string address;
        std::string port;
    };
    void OnModify();

    ServerOptionsForm& form_;
    std::vector<Row> rows_;
};

class CServerManagementDlg : public CKTabDialog {
public:
    explicit CServerManagementDlg(ui::Window* parent = nullptr);

    const ServerOptionsForm& Form() const { return form_; }
    CServerNorthBoundPage& NorthBoundPage() { return northBound_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    // The first character of the mail addresses and the community that a
    // host name cannot hold, shown on its page; false then.
    bool CheckHostNameTexts();

    ServerOptionsForm form_;
    CServerOptionsPage snmp_;
    CServerOptionsPage logExpiration_;
    CServerAutoBackupPage autoBackup_;
    CServerOptionsPage alarmNotification_;
    CServerNeAutoSyncPage neAutoSync_;
    CServerNorthBoundPage northBound_;
};

} // namespace ovram
