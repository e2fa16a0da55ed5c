#pragma once
// CNeConfigurationBackupRestoreDlg: saves the managed NE's configuration
// into a file on the PC and writes such a file back, by FTP straight to the
// NE. The NE keeps its configuration and a file with its MD5 digest; the
// PC keeps both in one file (ne/ConfigBackupFile.h). Opened for the NE set
// with SetNeEntity, modally.

#include "ne/NeTransferDlg.h"

namespace ovram {

class CNeConfigurationBackupRestoreDlg : public CNeTransferDlg {
public:
    explicit CNeConfigurationBackupRestoreDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;
    void OnTransferDone(const FtpTransferState& job) override;

private:
    void OnBackup();
    void OnRestore();
    // Asks whether the NE should write its running configuration to flash
    // first and does so; false when the backup must not go on.
    bool WriteFlashFirst();

    ConfigFileNames names_;
};

} // namespace ovram
