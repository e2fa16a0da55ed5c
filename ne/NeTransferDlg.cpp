#include "ne/NeTransferDlg.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/NeRecord.h"
#include "kit/BaseHost.h"
#include "core/StoreLock.h"
#include "platform/FileDialog.h"
#include "platform/Messages.h"
#include "res/ids/Dialogs.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/Shell.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// How often a dialog looks at its worker's record.
constexpr int kPollMs = 5;

} // namespace

CNeTransferDlg::CNeTransferDlg(int templateId, TransferKind kind, int timerId, ui::Window* parent)
    : CKDialog(templateId, parent), kind_(kind), poll_(*this, timerId, kPollMs)
{
    OnCommandId(IDC_BROWSE, [this] { OnBrowse(); });
}

CNeTransferDlg::~CNeTransferDlg() = default;

void CNeTransferDlg::PrepareTransferDialog()
{
    std::string ftpUser;
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        CNeRecord* ne = lock ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        if (ne != nullptr) {
            neAddress_ = ne->GetIpText();
            neModel_ = ne->root.GetDetectedType();
            ftpUser = ne->ftpUser;
        }
    }
    if (auto* e = Item<ui::Edit>(IDC_LOGIN_USER))
        e->SetLimitText(static_cast<int>(kFtpUserMax));
    if (auto* e = Item<ui::Edit>(IDC_LOGIN_PASSWORD))
        e->SetLimitText(static_cast<int>(kFtpPasswordMax));
    if (auto* e = Item<ui::Edit>(IDC_EXPORT_FILE))
        e->SetLimitText(static_cast<int>(kLocalPathMax));
    SetDlgItemText(IDC_LOGIN_USER, ftpUser);
    SetDlgItemText(IDC_LOGIN_PASSWORD, "");
    iniPath_ = BaseHost().ProfilePath();
    settings_ = ReadUpgradeSettings(iniPath_.c_str());
    SetProgressRange(100);
    SetProgressPos(0);
}

bool CNeTransferDlg::TakeTypedValues(TransferParams& params)
{
    const int ids[] = {IDC_LOGIN_USER, IDC_LOGIN_PASSWORD, IDC_EXPORT_FILE};
    std::string values[3];
    for (int i = 0; i < 3; ++i) {
        values[i] = TrimBlanks(GetDlgItemText(ids[i]));
        if (values[i].empty()) {
            ShowErrorById(IDS_ERR_DATA_BLANK, ids[i], ids[i]);
            return false;
        }
    }
    params.user = std::move(values[0]);
    params.password = std::move(values[1]);
    params.localPath = std::move(values[2]);
    return true;
}

void CNeTransferDlg::EnableBusyControls(bool on)
{
    for (int id : busyIds_)
        EnableControl(id, on ? 1 : 0);
}

void CNeTransferDlg::SetProgressRange(int upper)
{
    progressUpper_ = upper;
    if (auto* bar = Item<ui::ProgressControl>(IDC_WAIT_PROGRESS))
        bar->SetRange(0, upper);
}

void CNeTransferDlg::SetProgressPos(std::uint32_t pos)
{
    if (auto* bar = Item<ui::ProgressControl>(IDC_WAIT_PROGRESS))
        bar->SetPos(static_cast<int>(pos));
}

void CNeTransferDlg::ResetProgress(TransferDirection direction)
{
    SetDlgItemText(IDC_WAIT_TIME, "");
    SetDlgItemText(IDC_INFO_TEXT,
                   ui::LoadString(direction == TransferDirection::Upload ? IDS_UNIT_PERCENT : IDS_UNIT_BYTES));
    // The bar always counts percent: a short file shows its progress like
    // any other, and an empty one ends at the top.
    SetProgressRange(100);
    SetProgressPos(0);
}

std::shared_ptr<FtpTransferState> CNeTransferDlg::NewTransfer(TransferDirection direction)
{
    auto job = std::make_shared<FtpTransferState>();
    job->direction = direction;
    job->neId = static_cast<std::uint32_t>(GetNeId());
    job->params.address = neAddress_;
    job->params.dataSize = settings_.dataSize;
    job->params.rateLimitMs = settings_.rateLimitMs;
    job->params.port = settings_.ftpPort;
    ApplyTransferLimits(job->params, settings_, kind_ == TransferKind::ConfigBackupRestore);
    return job;
}

void CNeTransferDlg::AbandonTransfer(FtpTransferState& job)
{
    job.params.WipeSecrets();
    EnableBusyControls(true);
}

bool CNeTransferDlg::StartTransfer(std::shared_ptr<FtpTransferState> job, void (*worker)(FtpTransferState&),
                                   int failTextId)
{
    job->progress.SetStarted();
    job_ = job;
    const int bound = WorkerEndBoundMs(job->params.rateLimitMs, job->params.ftp);
    auto body = [job, worker] { worker(*job); };
    // An upload changes what the NE stores: it passes the write check right
    // before it starts (the NE may have gone, or the right been taken away,
    // since the dialog opened or while its question was open).
    const auto upload = [&](const comm::WritePass& pass) {
        return StartUploadWorker(pass, kind_, body, bound) ? 0 : 1;
    };
    const int started = job->direction == TransferDirection::Upload
                            ? WriteUpload(OpenRightNow(), static_cast<std::uint32_t>(GetNeId()), upload)
                            : (StartTransferWorker(kind_, body, bound) ? 0 : 1);
    if (started != 0) {
        job->params.WipeSecrets();
        job->progress.SetIdle();
        // A refusal has told its reason.
        if (started != kWriteRefused)
            ShowErrorById(failTextId);
        EnableBusyControls(true);
        return false;
    }
    poll_.Start();
    return true;
}

void CNeTransferDlg::OnTimerHook(int id)
{
    (void)poll_.OnTimer(id, [this] { return PollTransfer(); });
}

bool CNeTransferDlg::PollTransfer()
{
    if (!job_)
        return false;
    FtpTransferState& job = *job_;
    const std::uint32_t bytes = job.progress.ByteCount();
    switch (job.progress.State()) {
    case TransferState::Sending: {
        const std::uint32_t percent = UploadPercent(bytes, job.total.load(std::memory_order_relaxed));
        SetProgressPos(percent);
        SetDlgItemText(IDC_WAIT_TIME, std::to_string(percent));
        return true;
    }
    case TransferState::Receiving:
        SetProgressPos(DownloadSweep(bytes, job.params.dataSize));
        SetDlgItemText(IDC_WAIT_TIME, std::to_string(bytes));
        return true;
    case TransferState::Done:
        SetProgressPos(static_cast<std::uint32_t>(progressUpper_));
        job.progress.SetIdle();
        SetDlgItemText(IDC_WAIT_TIME, job.direction == TransferDirection::Download ? std::to_string(bytes) : "100");
        OnTransferDone(job);
        EnableBusyControls(true);
        return false;
    case TransferState::Failed: {
        const std::string text = job.progress.ErrorText();
        job.progress.SetIdle();
        ShowErrorText(text.c_str());
        EnableBusyControls(true);
        return false;
    }
    default:
        return true;
    }
}

void CNeTransferDlg::OnCancel()
{
    if (auto* close = Item<ui::Window>(ui::IDCANCEL); close != nullptr && !close->IsEnabled())
        return;
    CKDialog::OnCancel();
}

void CNeTransferDlg::OnDestroyHook() { poll_.Stop(); }

void CNeTransferDlg::OnBrowse()
{
    ui::FileDialogRequest request;
    // A save-style dialog: a backup may name a file that does not exist yet.
    request.open = false;
    request.overwritePrompt = false;
    request.filter = "(*.*)|*.*||";
    request.fileName = GetDlgItemText(IDC_EXPORT_FILE);
    if (std::optional<std::string> path = ui::RunFileDialog(request, this))
        SetDlgItemText(IDC_EXPORT_FILE, *path);
}

bool CNeTransferDlg::CheckDownloadTarget(const std::string& path, const std::function<bool()>& lastQuestions)
{
    // Only a file may be replaced: a pipe, a device or a folder at the target
    // is refused before any question, and nothing there is opened to find out.
    const auto notAFile = [&] {
        struct stat st{};
        if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
            return false;
        ShowErrorById(IDS_ERR_TARGET_NOT_FILE, IDC_EXPORT_FILE, IDC_EXPORT_FILE);
        return true;
    };
    if (notAFile())
        return false;
    if (::access(path.c_str(), F_OK) == 0 && AskMessage(IDS_ASK_OVERWRITE_FILE, ui::MB_YESNO) != ui::IDYES)
        return false;
    if (lastQuestions && !lastQuestions())
        return false;
    // What the folder looked like while a question was open counts for
    // nothing: the checks come after the last one. Writable without emptying
    // it: an existing file is opened for writing only, without waiting (a
    // pipe put there meanwhile would wait for a reader), and must still be
    // a file; a new one is made exclusively and removed.
    if (notAFile())
        return false;
    const bool exists = ::access(path.c_str(), F_OK) == 0;
    int fd = exists ? ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)
                    : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const std::string text = FileErrorText(path, errno);
        ShowErrorText(text.c_str(), IDC_EXPORT_FILE, IDC_EXPORT_FILE);
        return false;
    }
    struct stat opened{};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        ShowErrorById(IDS_ERR_TARGET_NOT_FILE, IDC_EXPORT_FILE, IDC_EXPORT_FILE);
        return false;
    }
    ::close(fd);
    if (!exists)
        ::unlink(path.c_str());
    // The new copy goes into a file of its own beside the target: prove that
    // one can be made there, touching no file that is there already.
    std::string partial;
    fd = CreatePartialFileBeside(path, partial);
    if (fd < 0) {
        const std::string text = FileErrorText(path, errno);
        ShowErrorText(text.c_str(), IDC_EXPORT_FILE, IDC_EXPORT_FILE);
        return false;
    }
    ::close(fd);
    ::unlink(partial.c_str());
    return true;
}

} // namespace ovram
