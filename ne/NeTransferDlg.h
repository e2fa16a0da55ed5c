#pragma once
// CNeTransferDlg: what the dialogs that move one file set to or from one NE
// over FTP share. It reads the NE's address and FTP user under the data
// lock, reads the transfer settings when it opens, takes the typed user,
// password and local path (refusing blanks), starts the worker on a record
// of its own, follows it by polling from a 5 ms timer (progress bar, number
// and unit) and reports the outcome. The worker holds the record too, so
// the dialog may go away while it runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/KDialog.h"
#include "kit/TickRunner.h"
#include "ne/FtpTransfer.h"
#include "ne/NeTextChecks.h"
#include "ne/UpgradeSettings.h"

namespace ovram {

class CNeTransferDlg : public CKDialog {
public:
    CNeTransferDlg(int templateId, TransferKind kind, int timerId, ui::Window* parent);
    ~CNeTransferDlg() override;

    // The record of the transfer running or last run (tests follow it).
    std::shared_ptr<const FtpTransferState> CurrentTransfer() const { return job_; }

protected:
    // The first-show part both dialogs share (their contracts have checked
    // the right and the NE): the NE's address, model and FTP user are read;
    // the settings are read; the edits get their limits and the bar its range.
    void PrepareTransferDialog();

    // The typed user, password and local path, trimmed; a blank one is
    // refused at its control ("Data is blank"). The password is taken from
    // its edit only here, into the record.
    bool TakeTypedValues(TransferParams& params);
    // Controls disabled from a transfer's start until its report.
    void SetBusyControls(std::vector<int> ids) { busyIds_ = std::move(ids); }
    void EnableBusyControls(bool on);
    // Prepares the progress row for a transfer in that direction.
    void ResetProgress(TransferDirection direction);
    // A new record for a transfer, with the NE's address, the settings and
    // the direction; the dialog's own fields are filled by the caller.
    std::shared_ptr<FtpTransferState> NewTransfer(TransferDirection direction);
    // A transfer given up before its start: the password goes, the controls
    // come back.
    void AbandonTransfer(FtpTransferState& job);
    // Starts the worker on the record, an upload only once it passed the
    // write check (the contract's NE and the right asked at open, again);
    // false (the record left idle) when it could not start, with failTextId
    // or the refusal in the hint line and the controls enabled.
    bool StartTransfer(std::shared_ptr<FtpTransferState> job, void (*worker)(FtpTransferState&), int failTextId);

    // The outcome of a transfer, once the bar is at its top (done) or
    // before the error text is shown (failed).
    virtual void OnTransferDone(const FtpTransferState& job) = 0;

    // Checks a local path before a download into it: asks before replacing
    // an existing file, asks lastQuestions (false: stop), then proves that
    // the file and a partial file beside it can be written, without emptying
    // the file. False when the person said No or (with the reason at the
    // path's control) on failure.
    bool CheckDownloadTarget(const std::string& path, const std::function<bool()>& lastQuestions = {});

    void OnTimerHook(int id) override;
    // Esc and the window's close act as the Close button does: not while it
    // is greyed for a running transfer.
    void OnCancel() override;
    void OnDestroyHook() override;
    void OnBrowse();

    std::uint32_t NeModel() const { return neModel_; }
    const UpgradeSettings& Settings() const { return settings_; }
    const std::string& IniPath() const { return iniPath_; }

private:
    // One look at the worker's record: true while the transfer goes on.
    bool PollTransfer();
    void SetProgressRange(int upper);
    void SetProgressPos(std::uint32_t pos);

    TransferKind kind_;
    CTickRunner poll_;
    std::vector<int> busyIds_;
    std::shared_ptr<FtpTransferState> job_;
    UpgradeSettings settings_;
    std::string iniPath_;
    std::string neAddress_;
    std::uint32_t neModel_ = 0;
    int progressUpper_ = 100;
};

} // namespace ovram
