/*
 * Sends a firmware image from a local file by FTP and then has the ticked SHDSL cards burn it.
 * OnFtp starts a worker on a shared job record, and a timer polls that record through PollUpload
 * until the transfer is done or has failed. Only a finished upload sets uploaded_, without which
 * the burn button stays disabled. Refresh fills the list with the cards in the dialog's scope and
 * stores each card's entity index and busy mark as item data, which the drawing, the ticks and
 * OnBurn read back. A second timer takes ticks off busy cards.
 */
#include "ne/NeShdslFirmwareUpgradeDlg.h"

#include <vector>

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/FirmwareImage.h"
#include "core/NeRecord.h"
#include "core/PathUtil.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/BaseHost.h"
#include "kit/ExportDlg.h"
#include "core/StoreLock.h"
#include "ne/FtpTransfer.h"
#include "ne/LocalFileBrowse.h"
#include "ne/NeTransferDlg.h"
#include "res/ids/Dialogs.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The function of the firmware upgrade.
// Item data: the card's entity index, and this bit while the card is busy.
constexpr std::intptr_t kBusyRow = std::intptr_t{1} << 40;
// Takes the entity index back out of the item data. A busy card with index 0x01020304 is stored as
// 0x10001020304, and the mask gives 0x01020304 again. Bit 40 lies above the 32 bits of the index,
// so the two never mix; this needs a 64-bit intptr_t.
constexpr std::intptr_t kIndexMask = 0xFFFFFFFF;
constexpr int kColStatus = 2;
constexpr std::uint16_t kUploadButtons[] = {IDC_BROWSE, IDC_SHDSL_FTP, 0};

struct StateName {
    std::uint32_t state;
    const char* text;
    bool busy;
};
// The busy flag decides whether a row is drawn grey and loses its tick. State 4 carries it just as
// 2 and 3 do.
constexpr StateName kStates[] = {
    {1, "Inital", false},           {2, "In Transmission", true},  {3, "In Burning", true},
    {4, "Finished", true},          {5, "Failed To Burn Image", false}, {6, "Line Driver Error", false},
    {7, "No Firmware Image", false}, {8, "Transmission Error", false},
};

} // namespace

// A state that is not in the table reads "Failed", and IsBusyState counts it as not busy, so its
// card can still be ticked.
const char* CNeShdslFirmwareUpgradeDlg::StateText(std::uint32_t state)
{
    for (const StateName& s : kStates)
        if (s.state == state)
            return s.text;
    return "Failed";
}

bool CNeShdslFirmwareUpgradeDlg::IsBusyState(std::uint32_t state)
{
    for (const StateName& s : kStates)
        if (s.state == state)
            return s.busy;
    return false;
}

CNeShdslFirmwareUpgradeDlg::CNeShdslFirmwareUpgradeDlg(ui::Window* parent)
    : CKDialog(IDD_NE_SHDSL_FIRMWARE_UPGRADE, parent)
{
    OnCommandId(IDC_BROWSE, [this] { BrowseForLocalFile(*this, IDC_FIRMWARE_LOCAL_FILE); });
    OnCommandId(IDC_SHDSL_FTP, [this] { OnFtp(); });
    OnCommandId(IDC_BURN, [this] { OnBurn(); });
    OnCommandId(IDC_UPGRADE, [this] { OnBurn(); });
    OnCommandId(IDC_REFRESH, [this] { Refresh(); });
    OnCommandId(IDC_EXPORT, [this] { OnExport(); });
    // Burn writes the image to the cards the person checks in the list.
    SetContract({.open = Always(PrivilegeFunction::Firmware, access::kExecute),
                 .needs = Needs::Ne,
                 .writes = kTableFirmwareBurn,
                 .writesFrom = WritesFrom::Typed});
}

CNeShdslFirmwareUpgradeDlg::~CNeShdslFirmwareUpgradeDlg() = default;

void CNeShdslFirmwareUpgradeDlg::OnFirstShowHook()
{
    Item<ui::Edit>(IDC_SHDSL_FTP_USER)->SetLimitText(static_cast<int>(kFtpUserMax));
    Item<ui::Edit>(IDC_SHDSL_FTP_PASSWORD)->SetLimitText(static_cast<int>(kFtpPasswordMax));
    Item<ui::Edit>(IDC_FIRMWARE_LOCAL_FILE)->SetLimitText(static_cast<int>(kLocalPathMax));
    std::uint32_t model = 0;
    {
        CDataStore& store = BaseHost().Store();
        // The lock covers only the lookup and the copies taken from the NE. For an NE no longer in
        // the store, model stays 0 and address_ is not set.
        CStoreLock lock(store);
        if (CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId())); ne != nullptr) {
            address_ = ne->GetIpText();
            SetDlgItemText(IDC_SHDSL_FTP_USER, ne->ftpUser);
            model = ne->root.GetDetectedType();
        }
    }
    const std::string ini = ConfigFilePath();
    settings_ = ReadUpgradeSettings(ini.c_str());
    // The remote directory and file depend on the type detected for the NE, so the lookup above
    // must come first.
    target_ = ReadShdslFirmwareTarget(model, ini.c_str());
    auto* bar = Item<ui::ProgressControl>(IDC_SHDSL_PROGRESS);
    bar->SetRange(0, 100);
    bar->SetPos(0);
    // Opened for a port, the dialog works on that port's card.
    const EntityAddress& a = GetEntity().Address();
    // The entity is cut down to NE, shelf and slot, with the lower levels set to 0. Refresh uses
    // it as its scope, so this must happen before the first call.
    if (a.count > kLevelSlot) {
        CEntityRef card;
        card.SetLevels(a.Level(kLevelNe), a.Level(kLevelShelf), a.Level(kLevelSlot), 0, 0);
        SetNeEntity(GetNeId(), &card);
    }
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    SetSubItemImageList(IDC_LIST);
    EnableCheckBoxes(IDC_LIST);
    SetListColumnsById(IDS_COL_SHDSL_FIRMWARE, IDC_LIST);
    // Each showing starts without an image, so an upload has to finish in this dialog before a
    // burn is offered.
    uploaded_ = false;
    Refresh();
    untick_.Start();
}

bool CNeShdslFirmwareUpgradeDlg::IsBusyRow(int row) const
{
    return (Item<ui::ListView>(IDC_LIST)->GetItemData(row) & kBusyRow) != 0;
}

bool CNeShdslFirmwareUpgradeDlg::CanBurn() const
{
    return uploaded_ && AnyRowChecked(IDC_LIST, [this](int row) { return IsBusyRow(row); });
}

void CNeShdslFirmwareUpgradeDlg::Refresh()
{
    EnableControl(IDC_BURN, CanBurn() ? 1 : 0);
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->DeleteAllItems();
    std::vector<ShdslFirmwareStateRecord> rows;
    // The query runs before the store is locked, so the lock is not held while waiting for the
    // answer.
    if (Query<kTableFirmwareBurn>(ShdslFirmwareStateRecord{}, rows, IDS_FAIL_QUERY) != 0)
        return;
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    // Without the lock the store is not searched, and the list stays empty just as for an NE that
    // is gone. The lock is then held through the loop, which uses the NE and the card models from
    // the store.
    CNeRecord* ne = lock ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    if (ne == nullptr)
        return;
    const CEntityRef& scope = GetEntity();
    for (const ShdslFirmwareStateRecord& r : rows) {
        // Keeps the entity the dialog was opened for and everything below it: opened for the NE it
        // lists all its matching cards, opened for a card just that one.
        if (r.entityIndex != scope.Index() && scope.IsAncestorOf(r.entityIndex) == 0)
            continue;
        const CEntityModel* model = store.FindEntityModel(r.modelType);
        if (model == nullptr || model->menuClass != kShdslCardMenuClass)
            continue;
        const int count = list->GetItemCount();
        // Numbered from the count before the insertion, so the first card shows 1 and skipped
        // records leave no gaps.
        const int row = list->InsertItem(count, std::to_string(count + 1));
        if (row < 0)
            continue;
        const EntityAddress address = EntityIndexToAddress(r.entityIndex);
        (void)list->SetItemText(row, 1, store.FormatEntityName(ne, address, 0, 0));
        (void)list->SetItemText(row, kColStatus, StateText(r.state));
        (void)list->SetItemData(row, static_cast<std::intptr_t>(r.entityIndex) |
                                         (IsBusyState(r.state) ? kBusyRow : 0));
    }
    // Asked again now that the rows are new, since the ticks of the old ones went with them.
    EnableControl(IDC_BURN, CanBurn() ? 1 : 0);
}

// The check box is kept in the state image bits, so the old and new state differ in those bits
// exactly when the tick changed. Selection and focus changes leave them equal and are ignored.
int CNeShdslFirmwareUpgradeDlg::OnNotifyHook(ui::NotifyInfo& n)
{
    // A tick that changes counts at once for the Upgrade button.
    if (n.idFrom == IDC_LIST && n.code == ui::LVN_ITEMCHANGED &&
        ((n.oldState ^ n.newState) & ui::LVIS_STATEIMAGEMASK) != 0)
        EnableControl(IDC_BURN, CanBurn() ? 1 : 0);
    return 0;
}

void CNeShdslFirmwareUpgradeDlg::OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left,
                                                  ui::Color& right, int listId)
{
    // The base class colours the cell first; the grey of a busy row must come after it to win.
    CKDialog::OnCustomDrawCell(item, column, text, left, right, listId);
    if (listId == IDC_LIST && IsBusyRow(item))
        text = 0x808080;
}

void CNeShdslFirmwareUpgradeDlg::OnFtp()
{
    const std::string user = TrimBlanks(GetDlgItemText(IDC_SHDSL_FTP_USER));
    const std::string password = TrimBlanks(GetDlgItemText(IDC_SHDSL_FTP_PASSWORD));
    const std::string path = TrimBlanks(GetDlgItemText(IDC_FIRMWARE_LOCAL_FILE));
    const struct {
        const std::string& text;
        int control;
    } required[] = {{user, IDC_SHDSL_FTP_USER}, {password, IDC_SHDSL_FTP_PASSWORD}, {path, IDC_FIRMWARE_LOCAL_FILE}};
    // The fields are checked in this order, and the first blank one gets the message. Blanks were
    // trimmed before, so a field of spaces counts as empty.
    for (const auto& r : required) {
        if (r.text.empty()) {
            ShowErrorById(IDS_ERR_DATA_BLANK, r.control);
            return;
        }
    }
    SetDlgItemText(IDC_SHDSL_PERCENT, "");
    auto job = std::make_shared<FtpTransferState>();
    job->direction = TransferDirection::Upload;
    job->neId = static_cast<std::uint32_t>(GetNeId());
    TransferParams& p = job->params;
    p.address = address_;
    p.user = user.substr(0, kFtpUserMax);
    p.password = password.substr(0, kFtpPasswordMax);
    p.localPath = path.substr(0, kLocalPathMax);
    p.remoteDirectory = target_.directory;
    p.remoteFile = target_.file;
    p.dataSize = settings_.dataSize;
    p.rateLimitMs = settings_.rateLimitMs;
    p.port = settings_.ftpPort;
    ApplyTransferLimits(p, settings_, false);
    // The image's content is the line card's business; only the file must be readable.
    std::uint32_t total = 0;
    std::string error;
    // The file is probed before any worker exists, so a bad path is reported at its own field; the
    // probe also gives the size the progress bar needs.
    if (!ProbeLocalFile(path, total, error)) {
        p.WipeSecrets();
        ShowErrorText(error.c_str(), IDC_FIRMWARE_LOCAL_FILE);
        return;
    }
    job->total = total;
    auto* bar = Item<ui::ProgressControl>(IDC_SHDSL_PROGRESS);
    // A file under 100 bytes is counted in bytes, a larger one in percent: 40 bytes give the range
    // 0 to 40, 5000 bytes give 0 to 100. PollUpload must use the same rule for the position.
    bar->SetRange(0, total < 100 ? static_cast<int>(total) : 100);
    bar->SetPos(0);
    // Set before the worker starts. Set afterwards, it could overwrite the end state of a worker
    // that finished quickly.
    job->progress.SetStarted();
    // The image changes what the NE stores: it passes the write check as
    // it starts (the NE still there, the right still held).
    const int rc = WriteUpload(OpenRightNow(), job->neId, [&](const comm::WritePass& pass) {
        // The worker's function holds its own share of the job, so the record outlives the dialog
        // if the dialog closes during the transfer.
        return StartUploadWorker(pass, TransferKind::ShdslUpload, [job] { ShdslFirmwareUploadThread(*job); },
                                 WorkerEndBoundMs(job->params.rateLimitMs, job->params.ftp))
                   ? 0
                   : 1;
    });
    // Nothing was started, so the secrets in the job are wiped and its state goes back to idle. A
    // refused write gets no further message here.
    if (rc != 0) {
        job->params.WipeSecrets();
        job->progress.SetIdle();
        if (rc != kWriteRefused)
            ShowErrorById(IDS_FAIL_FIRMWARE_UPGRADE);
        return;
    }
    // From here on the poll owns the outcome: the buttons are disabled so that no second upload
    // can start beside this one.
    job_ = std::move(job);
    EnableControls(kUploadButtons, 0);
    uploadPoll_.Start();
}

// Returns true while the transfer should be polled again, and false once it has ended or there is
// no job.
bool CNeShdslFirmwareUpgradeDlg::PollUpload()
{
    if (!job_)
        return false;
    auto* bar = Item<ui::ProgressControl>(IDC_SHDSL_PROGRESS);
    switch (job_->progress.State()) {
    case TransferState::Sending: {
        const std::uint32_t total = job_->total;
        const std::uint32_t percent = UploadPercent(job_->progress.ByteCount(), total);
        // With 10 of 40 bytes sent the bar stands at 10, in its range of 0 to 40; from 100 bytes
        // on it takes the percent.
        bar->SetPos(static_cast<int>(total < 100 ? job_->progress.ByteCount() : percent));
        SetDlgItemText(IDC_SHDSL_PERCENT, std::to_string(percent));
        break;
    }
    case TransferState::Done: {
        const std::uint32_t total = job_->total;
        bar->SetPos(total < 100 ? static_cast<int>(total) : 100);
        // The job is released before the message opens, so a poll that comes while the message is
        // up finds no job and does not report the end twice.
        job_.reset();
        uploaded_ = true;
        SetDlgItemText(IDC_SHDSL_PERCENT, "100");
        (void)AskMessage(IDS_DONE_SHDSL_FTP, ui::MB_OK);
        EnableControl(IDC_BURN, CanBurn() ? 1 : 0);
        return false;
    }
    case TransferState::Failed: {
        // The text is copied first, because the reset may free the job that holds it.
        const std::string error = job_->progress.ErrorText();
        job_.reset();
        ShowErrorText(error.c_str());
        // A failure makes the upload buttons usable again, so the person can correct the entries
        // and retry.
        EnableControls(kUploadButtons, 1);
        return false;
    }
    default:
        break;
    }
    return true;
}

void CNeShdslFirmwareUpgradeDlg::OnBurn()
{
    // Check, then ask: a burn that would be refused asks nothing.
    if (!ConfirmWrite(IDS_ASK_FIRMWARE_UPGRADE, OpenRightNow(), ui::MB_YESNO))
        return;
    const auto* list = Item<ui::ListView>(IDC_LIST);
    bool refused = false;
    // One write goes out for each ticked card, with the right asked again each time. The first
    // failure ends the loop; cards written before it have already been sent their burn.
    ForEachCheckedRow(IDC_LIST, [&](int row) {
        ShdslBurnRecord record{};
        record.entityIndex = static_cast<std::uint32_t>(list->GetItemData(row) & kIndexMask);
        std::vector<ShdslBurnRecord> replies;
        refused = Write(OpenRightNow(), comm::RecordAction::Modify, kTableFirmwareBurn, record, replies,
                        IDS_FAIL_UPDATE) != 0;
        return !refused;
    });
    // After a failure neither the refresh nor the message about the started burn follows.
    if (refused)
        return;
    // Reads the states anew, so cards that now report a busy state turn grey and can no longer be
    // ticked.
    Refresh();
    (void)AskMessage(IDS_SHDSL_BURN_STARTED, ui::MB_OK);
}

void CNeShdslFirmwareUpgradeDlg::OnExport() { ExportList(*this, Item<ui::ListView>(IDC_LIST), "FWUpgradeSHDSL"); }

void CNeShdslFirmwareUpgradeDlg::OnTimerHook(int id)
{
    // Each timer object is offered the id in turn; a tick taken by the upload poll does not reach
    // the other.
    if (uploadPoll_.OnTimer(id, [this] { return PollUpload(); }))
        return;
    (void)untick_.OnTimer(id, [this] {
        // Busy cards cannot take a burn: a tick put on one goes again.
        auto* list = Item<ui::ListView>(IDC_LIST);
        // The ticked rows are collected before the loop clears any of them.
        for (const int row : CheckedRows(IDC_LIST))
            if (IsBusyRow(row))
                list->SetCheck(row, false);
        return true;
    });
}

void CNeShdslFirmwareUpgradeDlg::OnDestroyHook()
{
    // Both timers stop before the job is dropped, so no poll runs for a dialog that is going away.
    untick_.Stop();
    uploadPoll_.Stop();
    // A worker still running keeps its record; the dialog lets go of it.
    job_.reset();
}

} // namespace ovram
