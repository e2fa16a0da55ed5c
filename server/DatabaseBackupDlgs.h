#pragma once
// The management server's backups of its own database: "Database Backup File
// List" lists the files the server keeps (its automatic ones begin with
// "AUTOBK-"), deletes one or has the server restore its database from one,
// and asks for a manual backup under a name ("Database Backup").

#include <cstdint>
#include <string>

#include "kit/KDialog.h"
#include "kit/KListDialog.h"

namespace ovram {

class CDatabaseBackupFileListDlg : public CKListDialog {
public:
    explicit CDatabaseBackupFileListDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnOK() override {}

private:
    int AppendRow(const std::string& name, std::uint32_t size);
    void OnAdd();
    void OnDelete();
    void OnRestore();

    unsigned running_ = 0;
};

class CDatabaseBackupDlg : public CKDialog {
public:
    explicit CDatabaseBackupDlg(ui::Window* parent = nullptr);

    // After OK: the file the server made, as it names and sizes it.
    const std::string& GetFileName() const { return name_; }
    std::uint32_t GetFileSize() const { return size_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    std::string name_;
    std::uint32_t size_ = 0;
};

} // namespace ovram
