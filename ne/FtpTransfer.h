#pragma once
// The FTP transfer workers: each transfer runs on a worker thread of its own
// and reports only through its record, which the dialog that started it
// polls from a window timer; the dialog never waits on the network.
//
// A record is shared: the dialog and its worker each hold it, so a dialog
// that closes (or a program that exits) while a worker runs frees nothing the
// worker still writes. The worker writes the byte count as it goes and the
// state last (the error text before it); the dialog reads the error text only
// after it saw the state failed. Parameters are copied in before the worker
// starts and stay unchanged until the outcome; the password is wiped when
// the worker ends.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/FileAccess.h"
#include "platform/FtpClient.h"
#include "ne/UpgradeSettings.h"

namespace ovram {

class CDataStore;

enum class TransferState : std::uint32_t {
    Idle = 0,      // nothing running (a multi-NE slot: free)
    Started = 1,   // set by the dialog, not yet transferring (slot: "init")
    Sending = 2,   // remote file open, PC to NE
    Receiving = 3, // remote file open, NE to PC
    Done = 4,      // slot: "finish"
    Failed = 5,    // error text set
};
enum class TransferDirection : std::uint32_t { Upload = 0, Download = 1 };

inline constexpr std::size_t kTransferErrorTextSize = 128;

// What a worker reports.
class TransferProgress {
public:
    [[nodiscard]] TransferState State() const { return state_.load(std::memory_order_acquire); }
    [[nodiscard]] std::uint32_t ByteCount() const { return bytes_.load(std::memory_order_relaxed); }
    // The error text; meaningful once State() gave Failed.
    [[nodiscard]] std::string ErrorText() const { return errorText_; }

    // Dialog side, while no worker runs.
    void Reset();
    void SetStarted() { state_.store(TransferState::Started, std::memory_order_release); }
    // Dialog side, after it reported the outcome.
    void SetIdle() { state_.store(TransferState::Idle, std::memory_order_release); }

    // Worker side.
    void SetTransferring(TransferState sendingOrReceiving);
    void ResetBytes() { bytes_.store(0, std::memory_order_relaxed); }
    void AddBytes(std::uint32_t n) { bytes_.fetch_add(n, std::memory_order_relaxed); }
    // The last action of a worker: the text (cut to 127 characters), then the state.
    void PublishDone() { state_.store(TransferState::Done, std::memory_order_release); }
    void PublishFailed(std::string_view text);

private:
    std::atomic<TransferState> state_{TransferState::Idle};
    std::atomic<std::uint32_t> bytes_{0};
    char errorText_[kTransferErrorTextSize] = {};
};

// The parameters of one transfer.
struct TransferParams {
    std::string address; // the NE's dotted IPv4 address
    std::string user;
    std::string password;
    std::string localPath;
    std::string remoteDirectory; // empty: no directory change
    std::string remoteFile;
    std::string remoteDigestFile; // configuration transfers: the NE's digest file
    std::uint32_t dataSize = kFtpDataSizeDefault;
    std::uint32_t rateLimitMs = kFtpRateLimitDefault;
    // With no pause set, give the rest of the time slice away after each
    // chunk (every member but the configuration backup does).
    bool yieldWithoutPause = true;
    std::uint16_t port = ftp::kFtpDefaultPort; // another port only for tests
    // The most bytes one file of the transfer may hold, either way (0: no
    // limit): a server that sends without end fails the transfer here.
    std::uint64_t maxBytes = 0;
    ftp::FtpOptions ftp;

    // Overwrites the password's characters before releasing them.
    void WipeSecrets();
};

// The record of one single-NE transfer (configuration, firmware, SHDSL).
struct FtpTransferState {
    TransferDirection direction = TransferDirection::Upload;
    std::uint32_t neId = 0;
    // Length of the local file for uploads (the progress's 100 %).
    std::atomic<std::uint32_t> total{0};
    TransferProgress progress;
    TransferParams params;
    // The kind's type tag a downloaded firmware image must carry.
    std::string expectedTag;
};

// Upload percentage: 0..100, 100 for an empty file, computed within 32 bits.
[[nodiscard]] std::uint32_t UploadPercent(std::uint32_t byteCount, std::uint32_t total);
// Download bar position: sweeps 0..100 and restarts, one step per chunk.
[[nodiscard]] std::uint32_t DownloadSweep(std::uint32_t byteCount, std::uint32_t dataSize);

// The workers, run on the calling thread (StartTransferWorker puts them on
// a thread of their own). Each publishes Done or Failed as its last action
// and wipes the password.
//
// Configuration backup (download): the digest file (exactly 32 bytes) and
// the configuration into one local file, written beside the target and put
// in its place only once complete and verified. Restore (upload): bytes
// 0..31 of the local file as the digest file, bytes 34.. as the configuration.
void ConfigBackupRestoreThread(FtpTransferState& job);
// Firmware image of one NE: upload, or download checked against the image
// format and job.expectedTag after the copy.
void FirmwareTransferThread(FtpTransferState& job);
// SHDSL line-card image upload.
void ShdslFirmwareUploadThread(FtpTransferState& job);

// One slot of a multi-NE upgrade run: the dialog sets row, NE id and
// Started; the worker reports through progress.
struct FirmwareUploadSession {
    int row = -1;
    std::uint32_t neId = 0;
    TransferProgress progress;
};
// What every slot of a run shares.
struct FirmwareRunParams {
    std::string localPath;
    std::string remoteDirectory; // the chosen partition name
    std::string remoteFile;      // the chosen kind's remote file
    std::uint32_t total = 0;     // length of the local image
    std::uint32_t dataSize = kFtpDataSizeDefault;
    std::uint32_t rateLimitMs = kFtpRateLimitDefault;
    std::uint16_t port = ftp::kFtpDefaultPort;
    std::uint64_t maxBytes = 0; // as TransferParams::maxBytes
    ftp::FtpOptions ftp;
};
// Takes the NE's address, FTP user and password from the store under the
// data lock ("Unknown NE" when it is gone), then uploads the image.
void FirmwareUploadThread(FirmwareUploadSession& slot, const FirmwareRunParams& run, CDataStore& store);

// One file copied in chunks between a local file and the remote file
// params.remoteFile (the procedure's open, chunk loop and close, without
// the post-transfer checks). A download goes into a partial file beside
// localPath, which replaces localPath once complete. remoteFailText
// is the message for a remote file that cannot be opened. False with the text
// in error on failure.
[[nodiscard]] bool CopyOneFile(const TransferParams& params, TransferDirection direction,
                               TransferProgress& progress, std::string_view remoteFailText, std::string& error);

// The file layer's reason for a failure on path (errno code), then the path,
// cut to what the record's error text holds.
[[nodiscard]] std::string FileErrorText(const std::string& path, int code);

// A download is written into a partial file beside its target
// (CreatePartialFileBeside, core/FileAccess.h) and replaces the target only
// by renaming it.

// The limits a transfer of this kind takes from the settings: the most
// bytes of its file (the configuration's or the firmware's) and the time of
// the whole transfer.
void ApplyTransferLimits(TransferParams& params, const UpgradeSettings& settings, bool configuration);

// The longest a worker runs on once its NE's server stopped answering: the
// pause after a chunk, then the FTP session's longest stall. A live but slow
// transfer runs longer, up to its transfer time-out, unless it is cancelled.
[[nodiscard]] int WorkerEndBoundMs(std::uint32_t rateLimitMs, const ftp::FtpOptions& options);

// The families of workers. A new transfer of a single-NE kind starts only
// once that kind's previous worker has ended; multi-NE uploads run side by
// side and are bounded by their dialog.
enum class TransferKind { ConfigBackupRestore, FirmwareTransfer, ShdslUpload, FirmwareUpload, Count };
// Runs body on a new thread; false when the thread cannot be created or
// (single-NE kinds) the kind's previous worker still runs. Whatever body
// uses must be owned by it (capture shared pointers). endBoundMs is the
// worker's WorkerEndBoundMs.
[[nodiscard]] bool StartTransferWorker(TransferKind kind, std::function<void()> body, int endBoundMs);
[[nodiscard]] bool IsTransferKindBusy(TransferKind kind);
// Waits up to timeoutMs for every worker to end; true when none runs.
bool WaitForTransferWorkers(int timeoutMs);
// Cancels the workers running now (logout and exit): each ends its
// transfer as failed within a moment, its partial file removed. Workers
// started later run on.
void CancelRunningTransferWorkers();
// Waits for the workers running now, at most the longest end bound among
// them: what logout and exit wait before the data and the program go, so
// that a server that stopped answering cannot hold them for ever. The steps
// of one shutdown share that bound: a wait that follows one that gave up
// (no worker started since) waits only for what is left of it. True when
// none runs any more.
bool WaitForRunningTransferWorkers();

} // namespace ovram
