/*
 * Copies the managed NE's configuration to a local file and writes one back. Both buttons follow
 * the same path: a job is made for one direction, the typed values go into it, the busy controls
 * go off, the local file is checked, and StartTransfer gets the job together with
 * ConfigBackupRestoreThread. Between switching the controls off and that start, each early exit
 * goes through AbandonTransfer. The remote names are read once at first show and copied into each
 * job.
 */
#include "ne/NeConfigurationBackupRestoreDlg.h"

#include <vector>

#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/TableCodes.h"
#include "ne/ConfigBackupFile.h"
#include "ne/NeDlg.h"
#include "platform/Messages.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// How often the dialog polls its worker.
constexpr int kTransferTimer = 15727;

} // namespace

CNeConfigurationBackupRestoreDlg::CNeConfigurationBackupRestoreDlg(ui::Window* parent)
    : CNeTransferDlg(IDD_NE_CONFIG_BACKUP_RESTORE, TransferKind::ConfigBackupRestore, kTransferTimer, parent)
{
    SetBusyControls({IDC_ADD, IDC_RESTORE, ui::IDCANCEL});
    OnCommandId(IDC_ADD, [this] { OnBackup(); });
    OnCommandId(IDC_RESTORE, [this] { OnRestore(); });
    // Its one write is the flash write the person asks for before a backup.
    SetContract({.open = Always(PrivilegeFunction::ConfigurationBackup, access::kExecute),
                 .needs = Needs::Ne,
                 .writes = kTableWriteFlash,
                 .writesFrom = WritesFrom::Typed});
}

void CNeConfigurationBackupRestoreDlg::OnFirstShowHook()
{
    PrepareTransferDialog();
    names_ = ReadConfigFileNames(NeModel(), IniPath().c_str());
}

bool CNeConfigurationBackupRestoreDlg::WriteFlashFirst()
{
    // Declining does not cancel the backup: any answer but Yes returns true, and only a flash
    // write that was asked for and failed returns false.
    if (AskMessage(IDS_ASK_FLASH_BEFORE_BACKUP, kWarningQuestion) != ui::IDYES)
        return true;
    // The NE ignores the byte's value; the request itself says "write".
    const CommandEchoRecord request{};
    std::vector<CommandEchoRecord> replies;
    return Write(kWriteFlashRight, comm::RecordAction::Modify, kTableWriteFlash, request, replies,
                 IDS_FAIL_WRITE_FLASH) == 0;
}

void CNeConfigurationBackupRestoreDlg::OnBackup()
{
    auto job = NewTransfer(TransferDirection::Download);
    // Nothing is switched off yet, so this exit needs no AbandonTransfer.
    if (!TakeTypedValues(job->params))
        return;
    EnableBusyControls(false);
    ResetProgress(TransferDirection::Download);
    // The flash question goes in as a callback, so CheckDownloadTarget decides when it is asked.
    if (!CheckDownloadTarget(job->params.localPath, [this] { return WriteFlashFirst(); })) {
        AbandonTransfer(*job);
        return;
    }
    job->params.remoteDirectory = names_.directory;
    job->params.remoteFile = names_.file;
    job->params.remoteDigestFile = names_.digestFile;
    // The configuration goes as fast as the NE takes it.
    job->params.yieldWithoutPause = false;
    (void)StartTransfer(job, ConfigBackupRestoreThread, IDS_FAIL_BACKUP);
}

void CNeConfigurationBackupRestoreDlg::OnRestore()
{
    auto job = NewTransfer(TransferDirection::Upload);
    if (!TakeTypedValues(job->params))
        return;
    EnableBusyControls(false);
    ResetProgress(TransferDirection::Upload);
    std::uint32_t length = 0;
    std::string error;
    // An unreadable file brings its own text in error, a malformed one gets a fixed message. Both
    // end here, so the person is not asked to confirm a restore from a file that was refused.
    switch (CheckConfigBackupFile(job->params.localPath, length, error)) {
    case ConfigFileCheck::Accepted:
        break;
    case ConfigFileCheck::Unreadable:
        ShowErrorText(error.c_str(), IDC_EXPORT_FILE, IDC_EXPORT_FILE);
        AbandonTransfer(*job);
        return;
    case ConfigFileCheck::Malformed:
        ShowErrorById(IDS_ERR_LOCAL_FILE_FORMAT, IDC_EXPORT_FILE, IDC_EXPORT_FILE);
        AbandonTransfer(*job);
        return;
    }
    if (!ConfirmWrite(IDS_ASK_RESTORE, OpenRightNow(), ui::MB_YESNO)) {
        AbandonTransfer(*job);
        return;
    }
    // The length found by the check must be in the job before StartTransfer, since the worker
    // shares the job from then on.
    job->total.store(length, std::memory_order_relaxed);
    job->params.remoteDirectory = names_.directory;
    job->params.remoteFile = names_.file;
    job->params.remoteDigestFile = names_.digestFile;
    (void)StartTransfer(job, ConfigBackupRestoreThread, IDS_FAIL_RESTORE);
}

void CNeConfigurationBackupRestoreDlg::OnTransferDone(const FtpTransferState& job)
{
    (void)AskMessage(job.direction == TransferDirection::Download ? IDS_DONE_BACKUP : IDS_DONE_RESTORE, ui::MB_OK);
}

} // namespace ovram
