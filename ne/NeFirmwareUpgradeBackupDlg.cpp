/*
 * Fills its combos from the firmware kinds and partition names kept for the NE's model, then asks
 * the NE which partition it runs from and which comes next. Upgrade and Backup follow one path: a
 * new job takes the typed values, the controls are greyed, the chosen kind and partition are
 * added, the local file is checked, and a worker gets the job. A job refused after the greying
 * goes to AbandonTransfer instead. The kinds and names read at first show serve every later
 * action.
 */
#include "ne/NeFirmwareUpgradeBackupDlg.h"

#include <vector>

#include "core/FirmwareImage.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/DialogOpeners.h"
#include "platform/Messages.h"
#include "res/ids/Dialogs.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kTransferTimer = 15725;

// The order has to match the kinds ReadFirmwareKinds returns: the row selected in the combo is
// used directly as the index into kinds_.
constexpr int kKindNames[kFirmwareKindCount] = {IDS_FIRMWARE_KIND_NETWORK, IDS_FIRMWARE_KIND_ADSL,
                                                IDS_FIRMWARE_KIND_ADSL_BOOT};

const OpenerOf<opens::FirmwareFileInformation>& InformationOpener() { return Opener<opens::FirmwareFileInformation>(); }
const OpenerOf<opens::BootPartition>& PartitionOpener() { return Opener<opens::BootPartition>(); }

} // namespace

CNeFirmwareUpgradeBackupDlg::CNeFirmwareUpgradeBackupDlg(ui::Window* parent)
    : CNeTransferDlg(IDD_NE_FIRMWARE_UPGRADE_BACKUP, TransferKind::FirmwareTransfer, kTransferTimer, parent)
{
    OnCommandId(IDC_UPGRADE, [this] { OnUpgrade(); });
    OnCommandId(IDC_BOOT_BACKUP, [this] { OnBackup(); });
    OnCommandId(IDC_BOOT_DETAIL, [this] { OnDetail(); });
    OnCommandId(IDC_BOOT_CHANGE, [this] { OnChange(); });
    SetContract({.open = Always(PrivilegeFunction::Firmware, access::kExecute), .needs = Needs::Ne});
}

// The names are read before anything is shown, because both the combo and the two partition texts
// draw on them. The query comes last, as its answer replaces the texts set here.
void CNeFirmwareUpgradeBackupDlg::OnFirstShowHook()
{
    PrepareTransferDialog();
    kinds_ = ReadFirmwareKinds(NeModel(), IniPath().c_str());
    partitions_ = ReadBootPartitionNames(NeModel(), IniPath().c_str());
    if (auto* combo = Item<ui::ComboBox>(IDC_BOOT_PARTITION)) {
        combo->ResetContent();
        // Entry 0 is not a partition to choose but the text shown while the partition is unknown,
        // so the combo starts at 1 and its row 0 stands for partition 1.
        for (int p = 1; p < kBootPartitionCount; ++p)
            combo->SetItemData(combo->AddString(partitions_[p]), static_cast<std::uint32_t>(p));
        combo->SetCurSel(0);
    }
    if (auto* combo = Item<ui::ComboBox>(IDC_FIRMWARE_TYPE)) {
        combo->ResetContent();
        for (int id : kKindNames)
            combo->AddString(ui::LoadString(id));
        combo->SetCurSel(0);
    }
    // Both texts begin as entry 0 and keep it when the query fails or brings no record.
    SetDlgItemText(IDC_CURRENT_BOOT, partitions_[0]);
    SetDlgItemText(IDC_NEXT_BOOT, partitions_[0]);
    // Without a dialog behind them, Detail and Change have nothing to open
    // and stay greyed.
    std::vector<int> busy = {IDC_BOOT_BACKUP, IDC_UPGRADE, ui::IDCANCEL, IDC_BROWSE};
    EnableControl(IDC_BOOT_DETAIL, InformationOpener() ? 1 : 0);
    EnableControl(IDC_BOOT_CHANGE, PartitionOpener() ? 1 : 0);
    if (InformationOpener())
        busy.push_back(IDC_BOOT_DETAIL);
    if (PartitionOpener())
        busy.push_back(IDC_BOOT_CHANGE);
    SetBusyControls(std::move(busy));
    QueryBootPartitions();
}

void CNeFirmwareUpgradeBackupDlg::QueryBootPartitions()
{
    std::vector<BootDeviceRecord> replies;
    if (Query<kTableBootDevice>(BootDeviceRecord{}, replies, IDS_FAIL_QUERY) != 0 || replies.empty())
        return;
    // The first value is the partition the NE runs from, the second the one
    // it boots next; a number outside the names leaves the text as it is.
    const std::uint32_t current = replies.front().secondValue;
    const std::uint32_t next = replies.front().bootPartition;
    // The two numbers are tested separately, so one out of range does not hold back the other.
    // With current 2 and next 1, the texts become partitions_[2] and partitions_[1].
    if (current < static_cast<std::uint32_t>(kBootPartitionCount))
        SetDlgItemText(IDC_CURRENT_BOOT, partitions_[current]);
    if (next < static_cast<std::uint32_t>(kBootPartitionCount))
        SetDlgItemText(IDC_NEXT_BOOT, partitions_[next]);
}

void CNeFirmwareUpgradeBackupDlg::TakeKindAndPartition(FtpTransferState& job)
{
    int kind = 0;
    if (auto* combo = Item<ui::ComboBox>(IDC_FIRMWARE_TYPE))
        kind = std::max(0, combo->GetCurSel());
    // GetCurSel gives -1 without a selection, which the step above turns into 0; this bound keeps
    // the index inside kinds_ at the upper end.
    kind = std::min(kind, kFirmwareKindCount - 1);
    job.expectedTag = kinds_[kind].tag;
    job.params.remoteFile = kinds_[kind].file;
    // The partition travels as its displayed name, used as the remote directory, not as its
    // number.
    if (auto* combo = Item<ui::ComboBox>(IDC_BOOT_PARTITION))
        job.params.remoteDirectory = combo->GetLBText(combo->GetCurSel());
}

void CNeFirmwareUpgradeBackupDlg::OnUpgrade()
{
    auto job = NewTransfer(TransferDirection::Upload);
    if (!TakeTypedValues(job->params))
        return;
    // The return above comes before any control is greyed and needs no undoing. From here on, a
    // way out that starts no transfer has to pass through AbandonTransfer.
    EnableBusyControls(false);
    ResetProgress(TransferDirection::Upload);
    TakeKindAndPartition(*job);
    const FirmwareImageCheck check = CheckFirmwareImageForKind(job->params.localPath, job->expectedTag);
    int refusal = 0;
    if (check.status == FirmwareImageStatus::Corrupted)
        refusal = IDS_ERR_LOCAL_FILE_FORMAT;
    else if (check.status == FirmwareImageStatus::TypeMismatch)
        refusal = IDS_ERR_LOCAL_FILE_TYPE;
    // A file error brings its own text, while the other two refusals are resource strings; an
    // image that passes shows neither.
    if (check.status == FirmwareImageStatus::FileError)
        ShowErrorText(check.fileError.c_str(), IDC_EXPORT_FILE, IDC_EXPORT_FILE);
    else if (refusal != 0)
        ShowErrorById(refusal, IDC_EXPORT_FILE, IDC_EXPORT_FILE);
    // The status is tested first, so the person is asked to confirm only an image that passed the
    // check.
    if (check.status != FirmwareImageStatus::Ok ||
        !ConfirmWrite(IDS_ASK_FIRMWARE_UPGRADE, OpenRightNow(), ui::MB_YESNO)) {
        AbandonTransfer(*job);
        return;
    }
    job->total.store(check.fileSize, std::memory_order_relaxed);
    (void)StartTransfer(job, FirmwareTransferThread, IDS_FAIL_FIRMWARE_UPGRADE);
}

// Here the local path is the file to be written, so it is checked as a target and not as an image.
void CNeFirmwareUpgradeBackupDlg::OnBackup()
{
    auto job = NewTransfer(TransferDirection::Download);
    if (!TakeTypedValues(job->params))
        return;
    EnableBusyControls(false);
    ResetProgress(TransferDirection::Download);
    TakeKindAndPartition(*job);
    if (!CheckDownloadTarget(job->params.localPath)) {
        AbandonTransfer(*job);
        return;
    }
    (void)StartTransfer(job, FirmwareTransferThread, IDS_FAIL_BACKUP);
}

void CNeFirmwareUpgradeBackupDlg::OnDetail()
{
    if (InformationOpener())
        InformationOpener()(GetDlgItemText(IDC_EXPORT_FILE));
}

void CNeFirmwareUpgradeBackupDlg::OnChange()
{
    if (!PartitionOpener())
        return;
    const int chosen = PartitionOpener()(static_cast<std::uint32_t>(GetNeId()));
    // A result of 0 means nothing was changed and leaves the text alone; 2 shows partitions_[2]
    // without asking the NE again.
    if (chosen > 0 && chosen < kBootPartitionCount)
        SetDlgItemText(IDC_NEXT_BOOT, partitions_[chosen]);
}

void CNeFirmwareUpgradeBackupDlg::OnTransferDone(const FtpTransferState& job)
{
    if (job.direction == TransferDirection::Download)
        (void)ShowErrorMessage(IDS_DONE_BACKUP);
    else
        (void)AskMessage(IDS_DONE_FIRMWARE_UPGRADE, ui::MB_OK);
}

} // namespace ovram
