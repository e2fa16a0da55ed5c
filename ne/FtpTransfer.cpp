#include "ne/FtpTransfer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/FirmwareImage.h"
#include "core/Md5.h"
#include "core/NeRecord.h"
#include "core/StoreLock.h"
#include "platform/Resources.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/Strings.h"

namespace ovram {

// ---------------------------------------------------------------------------
// The shared record

void TransferProgress::Reset()
{
    state_.store(TransferState::Idle, std::memory_order_relaxed);
    bytes_.store(0, std::memory_order_relaxed);
    std::memset(errorText_, 0, sizeof errorText_);
}

void TransferProgress::SetTransferring(TransferState sendingOrReceiving)
{
    state_.store(sendingOrReceiving, std::memory_order_release);
}

void TransferProgress::PublishFailed(std::string_view text)
{
    std::size_t n = std::min(text.size(), sizeof errorText_ - 1);
    std::memcpy(errorText_, text.data(), n);
    errorText_[n] = '\0';
    state_.store(TransferState::Failed, std::memory_order_release);
}

void TransferParams::WipeSecrets()
{
    // Through a volatile pointer, so the overwrite is not optimised away
    // before the memory goes back to the allocator.
    volatile char* p = password.data();
    for (std::size_t i = 0; i < password.size(); ++i)
        p[i] = '\0';
    password.clear();
    password.shrink_to_fit();
}

std::uint32_t UploadPercent(std::uint32_t byteCount, std::uint32_t total)
{
    // An empty file is complete as soon as it is sent.
    if (total == 0)
        return 100;
    std::uint32_t percent = 0;
    if (byteCount < (1u << 24)) {
        percent = byteCount * 100u / total;
    } else {
        std::uint32_t hundredth = total / 100u;
        percent = hundredth == 0 ? 100u : byteCount / hundredth;
    }
    return std::min<std::uint32_t>(percent, 100u);
}

std::uint32_t DownloadSweep(std::uint32_t byteCount, std::uint32_t dataSize)
{
    return dataSize == 0 ? 0 : (byteCount / dataSize) % 101u;
}

std::string FileErrorText(const std::string& path, int code)
{
    // The reason first: a long path is what the record's room cuts, never why.
    std::string text = FileFailureReason(code) + ": " + path;
    if (text.size() > kTransferErrorTextSize - 1)
        text.resize(kTransferErrorTextSize - 1);
    return text;
}

namespace {

std::string Text(int id)
{
    return ui::LoadString(id);
}

// Logout and exit cancel the workers running then: each worker keeps the
// count of cancellations from its start and ends once the count moved.
std::atomic<std::uint64_t> g_cancellations{0};
// The count a worker thread started with; none on a thread that is no
// worker (a worker run directly by its caller is not cancelled).
thread_local std::optional<std::uint64_t> t_cancellationsAtStart;

bool Cancelled()
{
    return t_cancellationsAtStart && g_cancellations.load() != *t_cancellationsAtStart;
}

// The session of a transfer: its options, stopped once the worker is cancelled.
ftp::FtpOptions SessionOptions(const TransferParams& params)
{
    ftp::FtpOptions options = params.ftp;
    if (t_cancellationsAtStart)
        options.stopped = [] { return Cancelled(); };
    return options;
}

// The local side of a transfer: raw bytes, no translation.
class LocalFile {
public:
    LocalFile() = default;
    ~LocalFile() { Close(); }
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;

    // The file a person chose to send: a pipe or a device there would hold
    // the worker until someone wrote to it, and is refused at once.
    bool OpenForReading(const std::string& path)
    {
        path_ = path;
        fd_ = OpenRegularForReading(path);
        return fd_ >= 0 || Fail();
    }
    // A new file of a unique name beside target (see CreatePartialFileBeside).
    bool CreateBeside(const std::string& target)
    {
        path_ = target;
        fd_ = CreatePartialFileBeside(target, path_);
        return fd_ >= 0 || Fail();
    }
    const std::string& Path() const { return path_; }
    bool Seek(off_t offset) { return ::lseek(fd_, offset, SEEK_SET) == offset || Fail(); }
    // Fills buffer unless the file ends first; -1 on an error.
    long Read(void* buffer, std::size_t size)
    {
        auto* out = static_cast<char*>(buffer);
        std::size_t got = 0;
        while (got < size) {
            ssize_t n = ::read(fd_, out + got, size - got);
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                Fail();
                return -1;
            }
            got += static_cast<std::size_t>(n);
        }
        return static_cast<long>(got);
    }
    bool Write(const void* buffer, std::size_t size)
    {
        const auto* in = static_cast<const char*>(buffer);
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = ::write(fd_, in + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return Fail();
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Closing a written file reports what the system could not store.
    bool Close()
    {
        if (fd_ < 0)
            return true;
        int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 || Fail();
    }
    const std::string& ErrorText() const { return error_; }

private:
    bool Fail()
    {
        error_ = FileErrorText(path_, errno);
        return false;
    }

    int fd_ = -1;
    std::string path_;
    std::string error_;
};

// Where a download is written until it is whole and checked. It is
// removed unless it took the target's place.
class PartialFile {
public:
    explicit PartialFile(std::string target) : target_(std::move(target)) {}
    ~PartialFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    bool Create(LocalFile& local)
    {
        if (!local.CreateBeside(target_))
            return false;
        path_ = local.Path();
        return true;
    }
    const std::string& Path() const { return path_; }
    // Puts the complete file in the target's place: a rename, which replaces
    // a link planted at the target instead of writing through it.
    bool ReplaceTarget(std::string& error)
    {
        if (std::rename(path_.c_str(), target_.c_str()) != 0) {
            error = FileErrorText(target_, errno);
            return false;
        }
        path_.clear();
        return true;
    }

private:
    std::string target_;
    std::string path_;
};

// Steps 3 to 5 of every member: the session, the login, the directory.
bool ConnectTo(ftp::FtpSession& session, const TransferParams& params, std::string& error)
{
    if (!session.Connect(params.address, params.user, params.password, params.port)) {
        error = session.ErrorText();
        return false;
    }
    if (!params.remoteDirectory.empty() && !session.ChangeDirectory(params.remoteDirectory)) {
        error = Text(IDS_ERR_FTP_REMOTE_DRIVE);
        return false;
    }
    return true;
}

void Pause(const TransferParams& params)
{
    // A long pause ends early when the worker is cancelled.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(params.rateLimitMs);
    while (params.rateLimitMs > 0 && !Cancelled() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            until - std::chrono::steady_clock::now(), std::chrono::milliseconds(ftp::kFtpStopCheckMs)));
    if (params.rateLimitMs == 0 && params.yieldWithoutPause)
        std::this_thread::yield();
}

// The text of a file that outgrew its kind's limit.
std::string TooLargeText(std::uint64_t maxBytes)
{
    return Text(IDS_ERR_TRANSFER_TOO_LARGE) + " (" + std::to_string(maxBytes) + " bytes)";
}

// The chunk loop: a short read ends it, a source ending on a chunk boundary
// ends with one more read of 0 bytes.
bool CopyChunks(ftp::FtpSession& remote, LocalFile& local, TransferDirection direction,
                const TransferParams& params, TransferProgress& progress, std::string& error)
{
    const std::size_t chunk = std::clamp<std::uint32_t>(params.dataSize, kFtpDataSizeMin, kFtpDataSizeMax);
    std::vector<char> buffer(chunk);
    // The count moves as the bytes do, so a slow server's trickle shows.
    remote.SetProgressHook([&progress](std::size_t n) { progress.AddBytes(static_cast<std::uint32_t>(n)); });
    struct Unhook {
        ftp::FtpSession& remote;
        ~Unhook() { remote.SetProgressHook({}); }
    } unhook{remote};
    std::uint64_t moved = 0;
    for (;;) {
        if (Cancelled()) {
            error = Text(IDS_ERR_TRANSFER_CANCELLED);
            return false;
        }
        long n = 0;
        if (direction == TransferDirection::Upload) {
            n = local.Read(buffer.data(), chunk);
            if (n < 0) {
                error = local.ErrorText();
                return false;
            }
            if (n > 0 && !remote.Write(buffer.data(), static_cast<std::size_t>(n))) {
                error = remote.ErrorText();
                return false;
            }
        } else {
            n = remote.Read(buffer.data(), chunk);
            if (n < 0) {
                error = remote.ErrorText();
                return false;
            }
            if (n > 0 && !local.Write(buffer.data(), static_cast<std::size_t>(n))) {
                error = local.ErrorText();
                return false;
            }
        }
        moved += static_cast<std::uint64_t>(n);
        if (params.maxBytes != 0 && moved > params.maxBytes) {
            error = TooLargeText(params.maxBytes);
            return false;
        }
        if (static_cast<std::size_t>(n) < chunk)
            return true;
        Pause(params);
    }
}

// Closes the remote file; an upload the server did not keep is a failure.
bool CloseRemote(ftp::FtpSession& remote, std::string& error)
{
    if (!remote.IsFileOpen())
        return true;
    if (remote.CloseFile())
        return true;
    error = remote.ErrorText();
    return false;
}

TransferState MovingState(TransferDirection direction)
{
    return direction == TransferDirection::Upload ? TransferState::Sending : TransferState::Receiving;
}

void Finish(TransferProgress& progress, TransferParams& params, bool ok, const std::string& error)
{
    params.WipeSecrets();
    if (ok)
        progress.PublishDone();
    else
        // Whichever step the cancellation ended, that is the reason.
        progress.PublishFailed(Cancelled() ? Text(IDS_ERR_TRANSFER_CANCELLED) : error);
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr std::size_t kDigestChars = 32;
constexpr std::size_t kFirstLineSize = 34; // the digest and CR LF

// After the digest file, the configuration itself, the same way.
bool CopyConfigurationFile(ftp::FtpSession& remote, LocalFile& local, TransferDirection direction,
                           const TransferParams& params, TransferProgress& progress, std::string& error)
{
    if (!CloseRemote(remote, error))
        return false;
    const ftp::FtpFileAccess access =
        direction == TransferDirection::Upload ? ftp::FtpFileAccess::Write : ftp::FtpFileAccess::Read;
    if (!remote.OpenFile(params.remoteFile, access)) {
        error = Text(IDS_ERR_FTP_REMOTE_CONFIG);
        return false;
    }
    return CopyChunks(remote, local, direction, params, progress, error) && CloseRemote(remote, error);
}

// The configuration backup: both files into the partial file beside the target.
bool BackupConfiguration(FtpTransferState& job, PartialFile& partialFile, std::string& error)
{
    TransferParams& params = job.params;
    LocalFile local;
    if (!partialFile.Create(local)) {
        error = local.ErrorText();
        return false;
    }
    const std::string& partial = partialFile.Path();
    ftp::FtpSession remote(SessionOptions(params));
    if (!ConnectTo(remote, params, error))
        return false;
    if (!remote.OpenFile(params.remoteDigestFile, ftp::FtpFileAccess::Read)) {
        error = Text(IDS_ERR_FTP_REMOTE_CONFIG);
        return false;
    }
    job.progress.ResetBytes();
    job.progress.SetTransferring(TransferState::Receiving);

    std::vector<char> buffer(std::max<std::size_t>(params.dataSize, kDigestChars));
    long n = remote.Read(buffer.data(), params.dataSize);
    if (n < 0) {
        error = remote.ErrorText();
        return false;
    }
    // The NE writes exactly the 32 digits, without a line end.
    if (static_cast<std::size_t>(n) != kDigestChars) {
        error = Text(IDS_ERR_REMOTE_CONFIG_CORRUPT);
        return false;
    }
    std::string digest(buffer.data(), kDigestChars);
    if (!local.Write(digest.data(), digest.size()) || !local.Write("\r\n", 2)) {
        error = local.ErrorText();
        return false;
    }
    job.progress.AddBytes(kFirstLineSize);
    if (!CopyConfigurationFile(remote, local, TransferDirection::Download, params, job.progress, error))
        return false;
    remote.CloseConnection();
    if (!local.Close()) {
        error = local.ErrorText();
        return false;
    }

    // The digest covers what follows the first line, as received.
    std::FILE* file = std::fopen(partial.c_str(), "rbe");
    std::uint8_t md5[16] = {};
    bool readable = file != nullptr && std::fseek(file, kFirstLineSize, SEEK_SET) == 0 && Md5OfFile(file, md5) == 0;
    if (file != nullptr)
        std::fclose(file);
    if (!readable) {
        error = Text(IDS_ERR_OPEN_LOCAL_FILE);
        return false;
    }
    if (!EqualNoCase(Md5DigestToHex(md5), digest)) {
        error = Text(IDS_ERR_REMOTE_CONFIG_CORRUPT);
        return false;
    }
    return true;
}

bool RestoreConfiguration(FtpTransferState& job, std::string& error)
{
    TransferParams& params = job.params;
    LocalFile local;
    if (!local.OpenForReading(params.localPath) || !local.Seek(0)) {
        error = local.ErrorText();
        return false;
    }
    ftp::FtpSession remote(SessionOptions(params));
    if (!ConnectTo(remote, params, error))
        return false;
    if (!remote.OpenFile(params.remoteDigestFile, ftp::FtpFileAccess::Write)) {
        error = Text(IDS_ERR_FTP_REMOTE_CONFIG);
        return false;
    }
    job.progress.ResetBytes();
    job.progress.SetTransferring(TransferState::Sending);

    char firstLine[kFirstLineSize] = {};
    long n = local.Read(firstLine, sizeof firstLine);
    if (n < 0) {
        error = local.ErrorText();
        return false;
    }
    if (static_cast<std::size_t>(n) < kFirstLineSize) {
        error = Text(IDS_ERR_LOCAL_FILE_FORMAT);
        return false;
    }
    if (!remote.Write(firstLine, kDigestChars)) {
        error = remote.ErrorText();
        return false;
    }
    job.progress.AddBytes(kDigestChars);
    return CopyConfigurationFile(remote, local, TransferDirection::Upload, params, job.progress, error);
}

} // namespace

namespace {

bool CopyFile(const TransferParams& params, TransferDirection direction, TransferProgress& progress,
              std::string_view remoteFailText, PartialFile* partial, std::string& error)
{
    LocalFile local;
    bool opened = direction == TransferDirection::Upload ? local.OpenForReading(params.localPath) && local.Seek(0)
                                                         : partial->Create(local);
    if (!opened) {
        error = local.ErrorText();
        return false;
    }
    ftp::FtpSession remote(SessionOptions(params));
    if (!ConnectTo(remote, params, error))
        return false;
    ftp::FtpFileAccess access =
        direction == TransferDirection::Upload ? ftp::FtpFileAccess::Write : ftp::FtpFileAccess::Read;
    if (!remote.OpenFile(params.remoteFile, access)) {
        error = std::string(remoteFailText);
        return false;
    }
    progress.ResetBytes();
    progress.SetTransferring(MovingState(direction));
    if (!CopyChunks(remote, local, direction, params, progress, error))
        return false;
    if (!CloseRemote(remote, error))
        return false;
    remote.CloseConnection();
    if (!local.Close()) {
        error = local.ErrorText();
        return false;
    }
    return true;
}

} // namespace

bool CopyOneFile(const TransferParams& params, TransferDirection direction, TransferProgress& progress,
                 std::string_view remoteFailText, std::string& error)
{
    PartialFile partial(params.localPath);
    return CopyFile(params, direction, progress, remoteFailText, &partial, error) &&
           (direction == TransferDirection::Upload || partial.ReplaceTarget(error));
}

void ConfigBackupRestoreThread(FtpTransferState& job)
{
    std::string error;
    bool ok = false;
    if (job.direction == TransferDirection::Download) {
        // The target keeps its old contents until the new copy is whole and
        // verified; a failed copy leaves nothing behind.
        PartialFile partial(job.params.localPath);
        ok = BackupConfiguration(job, partial, error) && partial.ReplaceTarget(error);
    } else {
        ok = RestoreConfiguration(job, error);
    }
    Finish(job.progress, job.params, ok, error);
}

void FirmwareTransferThread(FtpTransferState& job)
{
    std::string error;
    bool ok = false;
    const std::string remoteFail = Text(IDS_ERR_FTP_REMOTE_FIRMWARE);
    if (job.direction == TransferDirection::Upload) {
        ok = CopyOneFile(job.params, TransferDirection::Upload, job.progress, remoteFail, error);
    } else {
        // The previous image stays until the new one proved to be a usable
        // image of its kind; a copy that is not goes with the partial file.
        PartialFile partial(job.params.localPath);
        ok = CopyFile(job.params, TransferDirection::Download, job.progress, remoteFail, &partial, error);
        if (ok && CheckFirmwareImageForKind(partial.Path(), job.expectedTag).status != FirmwareImageStatus::Ok) {
            error = Text(IDS_ERR_REMOTE_FIRMWARE_CORRUPT);
            ok = false;
        }
        ok = ok && partial.ReplaceTarget(error);
    }
    Finish(job.progress, job.params, ok, error);
}

void ShdslFirmwareUploadThread(FtpTransferState& job)
{
    std::string error;
    bool ok = CopyOneFile(job.params, TransferDirection::Upload, job.progress, Text(IDS_ERR_FTP_REMOTE_FIRMWARE),
                          error);
    Finish(job.progress, job.params, ok, error);
}

void FirmwareUploadThread(FirmwareUploadSession& slot, const FirmwareRunParams& run, CDataStore& store)
{
    TransferParams params;
    params.localPath = run.localPath;
    params.remoteDirectory = run.remoteDirectory;
    params.remoteFile = run.remoteFile;
    params.dataSize = run.dataSize;
    params.rateLimitMs = run.rateLimitMs;
    params.port = run.port;
    params.maxBytes = run.maxBytes;
    params.ftp = run.ftp;
    bool known = false;
    {
        CStoreLock lock(store);
        CNeRecord* ne = lock ? store.FindNe(slot.neId) : nullptr;
        if (ne != nullptr) {
            known = true;
            params.address = ne->GetIpText();
            params.user = ne->ftpUser;
            params.password = ne->ftpPassword;
        }
    }
    std::string error;
    bool ok = false;
    if (!known)
        error = Text(IDS_ERR_UNKNOWN_NE);
    else
        ok = CopyOneFile(params, TransferDirection::Upload, slot.progress, Text(IDS_ERR_FTP_REMOTE_FIRMWARE), error);
    Finish(slot.progress, params, ok, error);
}

// ---------------------------------------------------------------------------
// Worker threads

namespace {

struct WorkerRegistry {
    std::mutex mutex;
    std::condition_variable ended;
    int running[static_cast<int>(TransferKind::Count)] = {};
    int total = 0;
    std::multiset<int> endBounds; // of the running workers
    // The end of the wait that logout and exit began for the workers running
    // then; a later wait of the same shutdown waits only what is left of it.
    std::optional<std::chrono::steady_clock::time_point> shutdownDeadline;
};

WorkerRegistry& Registry()
{
    // Never destroyed: a worker may still end while the program exits.
    static auto* registry = new WorkerRegistry;
    return *registry;
}

bool IsSingleKind(TransferKind kind)
{
    return kind != TransferKind::FirmwareUpload;
}

// The registry's count of a worker, taken when it starts and given back when it ends.
void Leave(WorkerRegistry& r, int k, int endBoundMs)
{
    --r.running[k];
    --r.total;
    r.endBounds.erase(r.endBounds.find(endBoundMs));
}

bool StartWorker(TransferKind kind, std::function<void()> body, int endBoundMs)
{
    WorkerRegistry& r = Registry();
    const int k = static_cast<int>(kind);
    std::uint64_t cancellations = 0;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (IsSingleKind(kind) && r.running[k] > 0)
            return false;
        ++r.running[k];
        ++r.total;
        r.endBounds.insert(endBoundMs);
        cancellations = g_cancellations.load();
        // A worker started after a wait has its own bound.
        r.shutdownDeadline.reset();
    }
    try {
        std::thread([body = std::move(body), k, endBoundMs, cancellations]() mutable {
            t_cancellationsAtStart = cancellations;
            body();
            body = nullptr; // what it owns goes before the registry says it ended
            WorkerRegistry& reg = Registry();
            std::lock_guard<std::mutex> lock(reg.mutex);
            Leave(reg, k, endBoundMs);
            reg.ended.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(r.mutex);
        Leave(r, k, endBoundMs);
        return false;
    }
    return true;
}

} // namespace

void ApplyTransferLimits(TransferParams& params, const UpgradeSettings& settings, bool configuration)
{
    params.maxBytes = configuration ? settings.configMaxBytes : settings.firmwareMaxBytes;
    params.ftp.transferTimeoutMs = settings.transferTimeoutMs;
}

void CancelRunningTransferWorkers()
{
    // Under the registry's lock: a worker that starts now counts from after it.
    std::lock_guard<std::mutex> lock(Registry().mutex);
    g_cancellations.fetch_add(1);
}

int WorkerEndBoundMs(std::uint32_t rateLimitMs, const ftp::FtpOptions& options)
{
    return static_cast<int>(std::min(rateLimitMs, kFtpRateLimitMax)) + ftp::LongestStallMs(options);
}

bool StartTransferWorker(TransferKind kind, std::function<void()> body, int endBoundMs)
{
    // What only uploads needs the write gate's pass.
    if (kind == TransferKind::ShdslUpload || kind == TransferKind::FirmwareUpload)
        return false;
    return StartWorker(kind, std::move(body), endBoundMs);
}

bool StartUploadWorker(const comm::WritePass&, TransferKind kind, std::function<void()> body, int endBoundMs)
{
    return StartWorker(kind, std::move(body), endBoundMs);
}

bool IsTransferKindBusy(TransferKind kind)
{
    WorkerRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.running[static_cast<int>(kind)] > 0;
}

bool WaitForTransferWorkers(int timeoutMs)
{
    WorkerRegistry& r = Registry();
    std::unique_lock<std::mutex> lock(r.mutex);
    return r.ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&r] { return r.total == 0; });
}

bool WaitForRunningTransferWorkers()
{
    WorkerRegistry& r = Registry();
    std::unique_lock<std::mutex> lock(r.mutex);
    if (r.total == 0) {
        r.shutdownDeadline.reset();
        return true;
    }
    // Every running worker has ended by its own bound unless its server
    // still moves data: the longest of them bounds the wait, once, however
    // many steps of the shutdown ask.
    if (!r.shutdownDeadline)
        r.shutdownDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(*r.endBounds.rbegin());
    const bool none = r.ended.wait_until(lock, *r.shutdownDeadline, [&r] { return r.total == 0; });
    if (none)
        r.shutdownDeadline.reset();
    return none;
}

} // namespace ovram
