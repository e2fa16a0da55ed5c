#pragma once
// The server's configuration backups of one NE: "NE Configuration Backup
// File List" lists the named backups the server keeps (automatic ones begin
// with "AUTOBK-"), asks the server for a new manual backup under a name
// ("NE Configuration Backup"), deletes backups and has the server restore one
// into the NE.

#include <cstdint>
#include <string>

#include "app/BackupFiles.h"
#include "kit/KDialog.h"
#include "kit/KListDialog.h"

namespace ovram {

class CNeConfigurationBackupFileListDlg : public CKListDialog {
public:
    explicit CNeConfigurationBackupFileListDlg(ui::Window* parent = nullptr);

    // The backup directory text: NEBKDIR, a slash, the NE's address, a slash.
    static std::string BackupDirectoryText(const std::string& setting, const std::string& neAddress);

protected:
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnOK() override {}

private:
    int AppendRow(const std::string& name);
    void OnAdd();
    void OnDelete();
    void OnRestore();

    unsigned running_ = 0;
};

class CNeConfigurationBackupDlg : public CKDialog {
public:
    explicit CNeConfigurationBackupDlg(ui::Window* parent = nullptr);

    // After OK: the name the server backed up under.
    const std::string& GetFileName() const { return name_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    std::string name_;
};

} // namespace ovram
