#include "core/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ovram {
namespace {

// The process's umask, read without changing it (umask(2) would change it
// for every thread meanwhile). Without /proc the usual 022.
mode_t ProcessUmask()
{
    mode_t mask = 022;
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, f) != nullptr) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value & 0777);
                break;
            }
        }
        std::fclose(f);
    }
    return mask;
}

bool IsLinkOrFile(const struct stat& st) { return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode); }

// A file that must be a regular one: `fd` is kept when it is, else closed
// with errno kNotARegularFile.
int KeepIfRegular(int fd)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        errno = code;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = kNotARegularFile;
        return -1;
    }
    return fd;
}

// Opened without waiting (a pipe would wait for its other end); the reads
// and writes that follow wait as usual.
int Blocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace

std::string FileFailureReason(int code)
{
    if (code == kNotARegularFile)
        return "Not a regular file";
    char buffer[256] = {};
    // The GNU form returns the text, which need not be the buffer.
    const char* reason = strerror_r(code, buffer, sizeof buffer);
    return reason != nullptr ? reason : "file error";
}

std::string PartialNameFor(const std::string& target)
{
    constexpr char kMiddle[] = ".XXXXXX";
    const std::size_t slash = target.rfind('/');
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    // The partial file's own name keeps within the system's limit on one
    // name, however long the target's is: its start is enough to tell it.
    const std::size_t room = NAME_MAX - (sizeof kMiddle - 1) - (sizeof kPartialSuffix - 1);
    const std::size_t nameLength = std::min(target.size() - nameAt, room);
    return target.substr(0, nameAt + nameLength) + kMiddle + kPartialSuffix;
}

int CreatePartialFileBeside(const std::string& target, std::string& path)
{
    // mkostemps creates with O_EXCL, which never follows a link, and with
    // mode 0600 until the file is complete.
    std::string name = PartialNameFor(target);
    const int fd = ::mkostemps(name.data(), static_cast<int>(std::strlen(kPartialSuffix)), O_CLOEXEC);
    if (fd >= 0)
        path = std::move(name);
    return fd;
}

CReplacingFile::CReplacingFile(std::string target, FileReaders readers)
    : target_(std::move(target)), readers_(readers)
{
}

CReplacingFile::~CReplacingFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!partial_.empty())
        ::unlink(partial_.c_str());
}

bool CReplacingFile::Fail(int code)
{
    if (error_ == 0)
        error_ = code;
    return false;
}

bool CReplacingFile::Open()
{
    // Only a file, or a link that the rename will replace, may stand where
    // the new file goes: a pipe, a device or a folder is no one's old copy.
    struct stat st{};
    if (::lstat(target_.c_str(), &st) == 0 && !IsLinkOrFile(st))
        return Fail(kNotARegularFile);
    fd_ = CreatePartialFileBeside(target_, partial_);
    return fd_ >= 0 || Fail(errno);
}

bool CReplacingFile::Append(const void* data, std::size_t size)
{
    if (fd_ < 0)
        return Fail(EBADF);
    const auto* from = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, from, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : EIO);
        from += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CReplacingFile::Commit()
{
    if (fd_ < 0 || error_ != 0)
        return Fail(EBADF);
    mode_t mode = 0600;
    struct stat st{};
    // The mode of the file there before stays, unless it held what others
    // may not read; a link's own target is nobody's mode to copy.
    if (readers_ != FileReaders::Owner && ::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;
    else if (readers_ == FileReaders::Everyone)
        mode = 0666 & ~ProcessUmask();
    const bool moded = ::fchmod(fd_, mode) == 0;
    const int closed = ::close(fd_);
    fd_ = -1;
    if (!moded || closed != 0)
        return Fail(errno);
    if (::rename(partial_.c_str(), target_.c_str()) != 0)
        return Fail(errno);
    partial_.clear();
    return true;
}

bool WriteFileReplacing(const std::string& target, std::string_view bytes, FileReaders readers, int* error)
{
    CReplacingFile file(target, readers);
    const bool ok = file.Open() && file.Append(bytes.data(), bytes.size()) && file.Commit();
    if (error != nullptr)
        *error = file.Error();
    return ok;
}

int OpenForAppend(const std::string& path, FileReaders readers, bool readToo)
{
    // Told apart before the open, for the reason: a pipe without a reader
    // would otherwise fail as "no such device".
    struct stat there{};
    if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        errno = S_ISLNK(there.st_mode) ? ELOOP : kNotARegularFile;
        return -1;
    }
    const mode_t mode = readers == FileReaders::Everyone ? 0666 : 0600;
    const int access = readToo ? O_RDWR : O_WRONLY;
    const int fd = ::open(path.c_str(), access | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0 || KeepIfRegular(fd) < 0)
        return -1;
    struct stat st{};
    if (readers == FileReaders::Owner && ::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
        (void)::fchmod(fd, st.st_mode & 0700);
    return Blocking(fd);
}

int OpenRegularForReading(const std::string& path)
{
    // Looked at before it is opened: opening some devices does something.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = kNotARegularFile;
        return -1;
    }
    // What lies there may have changed since: opened without waiting and
    // looked at again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || KeepIfRegular(fd) < 0)
        return -1;
    return Blocking(fd);
}

bool ReadRegularFile(const std::string& path, std::string& out, int* error)
{
    out.clear();
    const int fd = OpenRegularForReading(path);
    int code = fd < 0 ? errno : 0;
    if (fd >= 0) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                code = errno;
            if (n <= 0)
                break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
    }
    if (error != nullptr)
        *error = code;
    return code == 0;
}

} // namespace ovram
