/*
 * Runs an FTP session over IPv4: one control connection for commands and replies, and one data
 * connection at a time for a file. The order is Connect, ChangeDirectory if wanted, OpenFile, Read
 * or Write, CloseFile; the destructor ends what is still open. The sockets are non-blocking, and
 * their waits go through WaitReady, which also watches for a stop and for the transfer's deadline.
 * Received control bytes stay in pending_ until a reply uses them up. A failure leaves its text in
 * error_ and comes back as false, or as -1 from Read.
 */
#include "platform/FtpClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ovram::ftp {

namespace {

using Clock = std::chrono::steady_clock;

// Cut down to whole milliseconds, so a measured time is not overstated.
long long MsSince(Clock::time_point from)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
}

// Rounded up: a wait that reads "0 ms left" has reached its deadline. Cut
// down, the last part of a millisecond read as none, a wait ended before its
// deadline, and a read whose rate budget ran out in that wait was reported
// as a plain time-out.
long long MsUntil(Clock::time_point deadline)
{
    // With 0.4 ms left this gives 1; at 0.4 ms past the deadline it gives 0.
    return std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

// A wait of at most ms, as poll takes it; 0 and less: no wait left.
int WaitCap(long long ms)
{
    // poll takes a negative timeout as "wait for ever", so a time already used up has to become 0.
    return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
}

// User names, passwords, directories and file names pass through here before they are sent: a line
// break inside one would end the command and start another. The length 3 is given because the
// literal would otherwise stop at its NUL.
bool HasLineBreakOrNul(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string SystemErrorText(int code)
{
    char buffer[256] = {};
    // The GNU form returns the text, which need not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return text != nullptr ? text : "system error";
}

// Waits until fd is ready for events; 0 ready, ETIMEDOUT, or the poll error.
int PollReady(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        int rc = ::poll(&p, 1, timeoutMs);
        // A hang-up or socket error also counts as ready; the send, recv or getsockopt that
        // follows brings out what happened.
        if (rc > 0)
            return 0;
        if (rc == 0)
            return ETIMEDOUT;
        if (errno != EINTR)
            return errno;
    }
}

// Made non-blocking from the start, since the callers rely on EAGAIN and EINPROGRESS to keep their
// time limits. TCP_NODELAY lets short commands leave without waiting for more data. On failure it
// returns -1 with errno set.
int MakeSocket()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0) {
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

// Non-blocking connect bounded by timeoutMs; 0 or the error code. wait is
// the session's WaitReady.
template <typename Wait>
int ConnectWithin(int fd, const sockaddr_in& to, int timeoutMs, Wait wait)
{
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return 0;
    // Neither code is a failure: the connection goes on being made in the background, and the wait
    // below sees it finish.
    if (errno != EINPROGRESS && errno != EINTR)
        return errno;
    if (int rc = wait(fd, POLLOUT, timeoutMs); rc != 0)
        return rc;
    // Writable only means that the attempt is over. SO_ERROR tells whether it succeeded (0) or why
    // it did not.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

// Sends all size bytes; whenever the socket is full it waits as long as
// waitMs() allows at that moment (nothing left: ETIMEDOUT). onSent hears of
// every piece that left. 0 or the error code.
template <typename Wait, typename WaitMs, typename OnSent>
int SendAll(int fd, const char* data, std::size_t size, Wait wait, WaitMs waitMs, OnSent onSent)
{
    std::size_t sent = 0;
    while (sent < size) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an EPIPE error; the default
        // SIGPIPE would end the process.
        ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            onSent(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Asked anew at each full socket, so the pieces sent meanwhile can lengthen or use up
            // the time.
            const long long left = waitMs();
            if (left <= 0)
                return ETIMEDOUT;
            if (int rc = wait(fd, POLLOUT, WaitCap(left)); rc != 0)
                return rc;
            continue;
        }
        return errno;
    }
    return 0;
}

// Ports are left out, because the server's data connection does not come from the port of its
// control connection.
bool SameAddress(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr;
}

// Resets the descriptor to -1, the mark for "not open" in this class, so a second call does
// nothing.
void CloseFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

// The transfer time starts here, not at OpenFile, so connecting and logging in count towards it.
// With 0 or less there is no limit, and the users of transferDeadline_ test for that first.
FtpSession::FtpSession(const FtpOptions& options)
    : options_(options),
      transferDeadline_(options.transferTimeoutMs > 0
                            ? Clock::now() + std::chrono::milliseconds(options.transferTimeoutMs)
                            : Clock::time_point::max())
{
}

// 0 while the session may go on. ECANCELED and ETIME serve as marks that FailCode turns into their
// own texts; a stop is reported ahead of a passed deadline.
int FtpSession::Ended() const
{
    if (options_.stopped && options_.stopped())
        return ECANCELED;
    if (options_.transferTimeoutMs > 0 && Clock::now() >= transferDeadline_)
        return ETIME;
    return 0;
}

// Gives 0 when fd is ready, ETIMEDOUT when timeoutMs has run out, a mark from Ended, or the poll
// error. A timeout of 0 still polls once.
int FtpSession::WaitReady(int fd, short events, int timeoutMs) const
{
    // The wait goes in slices so that a stop is seen within one, and never
    // past the transfer's deadline.
    const auto until = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (int ended = Ended(); ended != 0)
            return ended;
        long long slice = MsUntil(until);
        if (options_.transferTimeoutMs > 0)
            slice = std::min(slice, MsUntil(transferDeadline_));
        if (options_.stopped)
            slice = std::min<long long>(slice, kFtpStopCheckMs);
        // A time-out here may only be the end of a slice. The loop goes on until the whole wait is
        // used up, and Ended is asked again so that a stop or deadline at that moment is not
        // reported as a plain time-out.
        const int rc = PollReady(fd, events, WaitCap(slice));
        if (rc != ETIMEDOUT)
            return rc;
        if (MsUntil(until) <= 0)
            return Ended() != 0 ? Ended() : ETIMEDOUT;
    }
}

bool FtpSession::FailCode(std::string_view what, int code)
{
    if (code == ECANCELED)
        return Fail(kFtpCancelledText);
    if (code == ETIME)
        return Fail(kFtpTransferTimeText);
    // FailErrno takes its code from errno.
    errno = code;
    return FailErrno(what);
}

// Adds one longest wait, one wait for a final reply, and the goodbye, where sending QUIT and
// reading its answer may each take the shortened time. With limits of 10000, 20000 and 30000 ms
// for connect, reply and data, and a goodbye cap of 2000, the sum is 30000 + 20000 + 4000 = 54000.
int LongestStallMs(const FtpOptions& options)
{
    const int goodbye = std::min(options.replyTimeoutMs, kFtpGoodbyeTimeoutMs);
    return std::max({options.connectTimeoutMs, options.replyTimeoutMs, options.dataTimeoutMs}) +
           options.replyTimeoutMs + 2 * goodbye;
}

// May wait for the server, because CloseConnection finishes an open file and says QUIT.
FtpSession::~FtpSession()
{
    CloseConnection();
}

// Returns false so that callers can fail and return in one statement. A text beyond
// kFtpErrorTextMax is cut.
bool FtpSession::Fail(std::string_view text)
{
    error_.assign(text.substr(0, kFtpErrorTextMax));
    return false;
}

bool FtpSession::FailErrno(std::string_view what)
{
    // Read before anything else, since building the text may change errno.
    int code = errno;
    std::string text(what);
    text += ": ";
    text += SystemErrorText(code);
    return Fail(text);
}

bool FtpSession::FailReply()
{
    std::string text = std::to_string(replyCode_) + " " + replyText_;
    // Another preliminary reply where a final one was due is the server
    // breaking the protocol; its text alone would read like progress.
    if (replyCode_ / 100 == 1)
        text = "the server sent a preliminary reply where its final reply was due: " + text;
    return Fail(text);
}

// Sends one line and starts commandDeadline_. Command and Connect read the reply against that same
// deadline, so sending and answering share one reply time. The argument is not checked here:
// callers must have refused line breaks.
bool FtpSession::SendCommand(std::string_view verb, std::string_view argument)
{
    commandDeadline_ = Clock::now() + std::chrono::milliseconds(options_.replyTimeoutMs);
    std::string line(verb);
    if (!argument.empty()) {
        line += ' ';
        line += argument;
    }
    line += "\r\n";
    const auto deadline = commandDeadline_;
    if (int rc = SendAll(
            control_, line.data(), line.size(), [this](int fd, short e, int ms) { return WaitReady(fd, e, ms); },
            [deadline] { return MsUntil(deadline); }, [](std::size_t) {});
        rc != 0)
        return FailCode("send", rc);
    return true;
}

// Starts a reply time of its own, for replies that are not read straight after their command.
bool FtpSession::ReadReply()
{
    return ReadReplyBy(Clock::now() + std::chrono::milliseconds(options_.replyTimeoutMs));
}

// For the reply that ends a transfer; a code from 100 to 199 is refused there.
bool FtpSession::ReadFinalReply()
{
    if (!ReadReply())
        return false;
    return replyCode_ / 100 != 1 || FailReply();
}

bool FtpSession::ReadGreeting()
{
    // A server that is not ready yet greets with "120" (ready in a while)
    // before its "220"; what it sends has the greeting's reply time as a
    // whole, so a server that says "120" without end is refused there.
    const auto deadline = Clock::now() + std::chrono::milliseconds(options_.replyTimeoutMs);
    int preliminary = 0;
    std::string preliminaryText;
    for (;;) {
        if (!ReadReplyBy(deadline)) {
            if (preliminary == 0)
                return false;
            // The failed read has already cleared the reply, so the last preliminary one is put
            // back: "120" and its text say more than a bare time-out.
            replyCode_ = preliminary;
            replyText_ = preliminaryText;
            return FailReply();
        }
        if (replyCode_ / 100 != 1)
            return true;
        preliminary = replyCode_;
        preliminaryText = replyText_;
    }
}

// Takes exactly one reply out of pending_ and leaves later bytes for the next call. For
// "230-Welcome" and then "230 Done" the code is 230 and the text "Welcome Done".
bool FtpSession::ReadReplyBy(std::chrono::steady_clock::time_point deadline)
{
    // A reply is "ddd text" or a multi-line "ddd-text" ... "ddd text"; the
    // lines may arrive in any number of segments, and a segment may already
    // hold the start of the next reply.
    replyCode_ = 0;
    replyText_.clear();
    std::string firstCode;
    for (;;) {
        std::size_t end = pending_.find('\n');
        if (end == std::string::npos) {
            // Bounds the memory that a line without an end can take: 65536 bytes.
            if (pending_.size() > 64 * 1024)
                return Fail("reply line too long");
            // The whole reply has the command's time: a server that trickles
            // its reply, or noise, or endless continuation lines, ends here.
            const long long left = MsUntil(deadline);
            int rc = left > 0 ? WaitReady(control_, POLLIN, WaitCap(left)) : ETIMEDOUT;
            if (rc == ETIMEDOUT)
                return Fail("reply timed out: no complete reply within " + std::to_string(options_.replyTimeoutMs) +
                            " ms");
            if (rc != 0)
                return FailCode("reply", rc);
            char buffer[2048];
            ssize_t n = ::recv(control_, buffer, sizeof buffer, 0);
            if (n == 0)
                return Fail("connection closed by the server");
            if (n < 0) {
                // Nothing to read after all; the loop waits again, still against the same
                // deadline.
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                    continue;
                return FailErrno("reply");
            }
            pending_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        // A line that ends in a bare line feed is accepted too.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Three digits, the first from 1 to 5.
        bool coded = line.size() >= 3 && line[0] >= '1' && line[0] <= '5' && line[1] >= '0' && line[1] <= '9' &&
                     line[2] >= '0' && line[2] <= '9';
        if (firstCode.empty()) {
            if (!coded)
                continue; // noise before a reply
            firstCode = line.substr(0, 3);
            replyText_ = line.size() > 4 ? line.substr(4) : std::string();
            // Only a '-' after the code opens a multi-line reply.
            if (line.size() == 3 || line[3] != '-')
                break;
            continue;
        }
        // Inside a multi-line reply only the opening code followed by a space, or standing alone,
        // ends it; a line with another code is text like the rest.
        bool last = coded && line.compare(0, 3, firstCode) == 0 && (line.size() == 3 || line[3] == ' ');
        std::string_view text = coded && line.compare(0, 3, firstCode) == 0 && line.size() > 4
                                    ? std::string_view(line).substr(4)
                                    : std::string_view(line);
        // Past 1024 characters further lines are still read, to find the end of the reply, but no
        // longer kept.
        if (!text.empty() && replyText_.size() < 1024) {
            replyText_ += ' ';
            replyText_ += text;
        }
        if (last)
            break;
    }
    // Cannot throw, as firstCode holds three digits by now.
    replyCode_ = std::stoi(firstCode);
    return true;
}

// expectedClass is the reply's first digit: 226 / 100 gives 2, the class of completed commands,
// and 150 gives 1, a transfer about to start.
bool FtpSession::Command(std::string_view verb, std::string_view argument, int expectedClass)
{
    if (!SendCommand(verb, argument) || !ReadReplyBy(commandDeadline_))
        return false;
    if (replyCode_ / 100 != expectedClass)
        return FailReply();
    return true;
}

// Goes through connection, greeting, USER, PASS when asked for, and TYPE. A failure at any step
// closes the control connection again, so Connect can be called anew.
bool FtpSession::Connect(std::string_view address, std::string_view user, std::string_view password,
                         std::uint16_t port)
{
    error_.clear();
    if (control_ >= 0)
        return Fail("already connected");
    if (HasLineBreakOrNul(user) || HasLineBreakOrNul(password))
        return Fail("user name or password holds a line break or NUL");
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    std::string host(address);
    // inet_pton reads up to the first NUL, so a NUL inside the address would hide what follows it.
    // Host names are not looked up.
    if (host.find('\0') != std::string::npos || ::inet_pton(AF_INET, host.c_str(), &to.sin_addr) != 1)
        return Fail("not an IPv4 address: " + host);

    control_ = MakeSocket();
    if (control_ < 0)
        return FailErrno("socket");
    if (int rc = ConnectWithin(control_, to, options_.connectTimeoutMs,
                               [this](int fd, short e, int ms) { return WaitReady(fd, e, ms); });
        rc != 0) {
        FailCode("connect", rc);
        CloseFd(control_);
        return false;
    }
    pending_.clear();
    // FailReply returns false, so a greeting outside the 2xx class sets the error text and makes
    // ok false in one expression.
    bool ok = ReadGreeting() && (replyCode_ / 100 == 2 || FailReply());
    if (ok && SendCommand("USER", user) && ReadReplyBy(commandDeadline_)) {
        if (replyCode_ == 331 || replyCode_ == 332)
            ok = Command("PASS", password, 2);
        else
            ok = replyCode_ / 100 == 2 || FailReply();
    } else {
        ok = false;
    }
    // Binary type: the bytes of a file pass without line-end conversion.
    ok = ok && Command("TYPE", "I", 2);
    if (!ok) {
        std::string reason = error_;
        CloseFd(control_);
        pending_.clear();
        error_ = reason;
    }
    return ok;
}

bool FtpSession::ChangeDirectory(std::string_view directory)
{
    error_.clear();
    if (control_ < 0)
        return Fail("not connected");
    if (HasLineBreakOrNul(directory))
        return Fail("directory name holds a line break or NUL");
    return Command("CWD", directory, 2);
}

// Listens for the server and tells it where with PORT. listener is filled in as soon as the socket
// exists, so the caller has to close it even when this fails.
bool FtpSession::OpenDataActive(int& listener)
{
    // The local address of the control connection is one the server already reaches us by, so the
    // listener is bound to it.
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(control_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return FailErrno("getsockname");
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return FailErrno("socket");
    // Port 0 lets the system pick a free one; the second getsockname finds out which.
    local.sin_port = 0;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(listener, 4) != 0)
        return FailErrno("data listener");
    length = sizeof local;
    if (::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return FailErrno("getsockname");
    const auto* a = reinterpret_cast<const unsigned char*>(&local.sin_addr.s_addr);
    unsigned p = ntohs(local.sin_port);
    char argument[64];
    // The address bytes are in network order already, and the port goes as high and low byte: 5000
    // is sent as 19,136, since 19 * 256 + 136 = 5000.
    std::snprintf(argument, sizeof argument, "%u,%u,%u,%u,%u,%u", a[0], a[1], a[2], a[3], p >> 8, p & 0xFF);
    return Command("PORT", argument, 2);
}

bool FtpSession::OpenDataPassive()
{
    if (!Command("PASV", {}, 2))
        return false;
    if (replyCode_ != 227)
        return FailReply();
    std::size_t open = replyText_.find('(');
    unsigned v[6] = {};
    // Without a parenthesis the six numbers are looked for at the start of the text.
    const char* from = open != std::string::npos ? replyText_.c_str() + open + 1 : replyText_.c_str();
    // Only the port's two numbers are checked for range, because the address numbers are not used.
    if (std::sscanf(from, "%u,%u,%u,%u,%u,%u", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6 || v[4] > 255 ||
        v[5] > 255)
        return FailReply();
    // The data connection goes to the server we are talking to, whatever
    // address the reply names: a reply cannot send our data elsewhere.
    sockaddr_in to{};
    socklen_t length = sizeof to;
    if (::getpeername(control_, reinterpret_cast<sockaddr*>(&to), &length) != 0)
        return FailErrno("getpeername");
    // The reverse of the PORT form: 19 and 136 give 5000.
    to.sin_port = htons(static_cast<std::uint16_t>(v[4] << 8 | v[5]));
    data_ = MakeSocket();
    if (data_ < 0)
        return FailErrno("socket");
    if (int rc = ConnectWithin(data_, to, options_.connectTimeoutMs,
                               [this](int fd, short e, int ms) { return WaitReady(fd, e, ms); });
        rc != 0) {
        FailCode("data connection", rc);
        CloseFd(data_);
        return false;
    }
    return true;
}

bool FtpSession::OpenFile(std::string_view name, FtpFileAccess access)
{
    error_.clear();
    if (control_ < 0)
        return Fail("not connected");
    if (data_ >= 0)
        return Fail("a file is already open");
    if (name.empty() || HasLineBreakOrNul(name))
        return Fail("file name is empty or holds a line break or NUL");
    // The counters start again for each file, so one file's speed does not weigh on the next one's
    // time budget.
    writing_ = access == FtpFileAccess::Write;
    dataEnded_ = false;
    dataBytes_ = 0;
    dataSpentMs_ = 0;
    const char* verb = writing_ ? "STOR" : "RETR";

    if (options_.mode == FtpDataMode::Passive) {
        if (!OpenDataPassive())
            return false;
        // The data connection already stands when the verb is sent. A 1xx reply is expected, as
        // the final one comes only after the transfer.
        if (!Command(verb, name, 1)) {
            CloseFd(data_);
            return false;
        }
        return true;
    }

    int listener = -1;
    // The order is fixed: the listener must exist before PORT names it, and the server connects
    // only once the verb has told it to transfer.
    bool ok = OpenDataActive(listener) && Command(verb, name, 1) && AcceptFromPeer(listener);
    CloseFd(listener);
    return ok;
}

bool FtpSession::AcceptFromPeer(int listener)
{
    sockaddr_in server{};
    socklen_t length = sizeof server;
    if (::getpeername(control_, reinterpret_cast<sockaddr*>(&server), &length) != 0)
        return FailErrno("getpeername");
    // Anyone who can reach the listener may connect first: only the server
    // we talk to may bring the file. Others are closed while we wait on.
    const auto deadline = Clock::now() + std::chrono::milliseconds(options_.dataTimeoutMs);
    for (;;) {
        // One deadline for all attempts, so that strangers who keep connecting cannot stretch the
        // wait.
        const long long left = MsUntil(deadline);
        int rc = left > 0 ? WaitReady(listener, POLLIN, WaitCap(left)) : ETIMEDOUT;
        if (rc != 0)
            return FailCode("data connection", rc);
        sockaddr_in peer{};
        length = sizeof peer;
        int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // The connection was gone before it could be accepted, or there was none; the next one
            // may be the server's.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED)
                continue;
            return FailErrno("accept");
        }
        if (!SameAddress(peer, server)) {
            ::close(fd);
            continue;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        data_ = fd;
        return true;
    }
}

// Time the server still has for this file: the data time-out, plus what the moved bytes earn at
// the least rate, minus the time spent in Read and Write. With 30000 ms, 1000 bytes a second,
// 50000 bytes moved and 60000 ms spent, 30000 + 50000 - 60000 = 20000 ms are left. Time the caller
// takes between calls is not charged.
long long FtpSession::DataBudgetLeftMs(long long inCallMs) const
{
    const long long rate = std::max(options_.leastDataRate, 1);
    // Capped so that the multiplication by 1000 cannot overflow.
    const auto bytes = static_cast<long long>(std::min<std::uint64_t>(dataBytes_, LLONG_MAX / 1000));
    const long long earned = bytes * 1000 / rate;
    return options_.dataTimeoutMs + earned - dataSpentMs_ - inCallMs;
}

bool FtpSession::FailDataBudget()
{
    return Fail("data timed out: the server moved " + std::to_string(dataBytes_) + " bytes, slower than " +
                std::to_string(options_.leastDataRate) + " bytes a second");
}

// Fills the buffer as far as the file goes: fewer bytes than size mean the end, 0 that it was
// already reached, and -1 a failure, even when some bytes had arrived in this call.
long FtpSession::Read(void* buffer, std::size_t size)
{
    error_.clear();
    // Tested before data_, which is already closed once the end has been seen.
    if (dataEnded_ && !writing_)
        return 0; // past the end of the file
    if (data_ < 0 || writing_) {
        Fail("no file open for reading");
        return -1;
    }
    auto* out = static_cast<char*>(buffer);
    std::size_t got = 0;
    const auto start = Clock::now();
    // Adds this call's time on every way out, failures included. Until then dataSpentMs_ lacks it,
    // which is why DataBudgetLeftMs gets MsSince(start) as well.
    struct Spent {
        long long& total;
        Clock::time_point start;
        ~Spent() { total += MsSince(start); }
    } spent{dataSpentMs_, start};
    while (got < size && !dataEnded_) {
        // A server that sends without pause never lets a wait see the end.
        if (int ended = Ended(); ended != 0) {
            FailCode("data", ended);
            return -1;
        }
        ssize_t n = ::recv(data_, out + got, size - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            dataBytes_ += static_cast<std::size_t>(n);
            if (progress_)
                progress_(static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) {
            // The server closes the data connection at the end of the file,
            // and also when it gives up; only its final reply tells which.
            dataEnded_ = true;
            CloseData();
            if (!ReadFinalReply())
                return -1;
            if (replyCode_ / 100 != 2) {
                FailReply();
                return -1;
            }
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            const long long left = DataBudgetLeftMs(MsSince(start));
            if (left <= 0) {
                FailDataBudget();
                return -1;
            }
            // A silent server is given up after dataTimeoutMs, however much time its earlier bytes
            // have earned.
            if (int rc = WaitReady(data_, POLLIN, WaitCap(std::min<long long>(left, options_.dataTimeoutMs)));
                rc != 0) {
                // The wait may have been cut to the rest of the budget; then the slow rate is the
                // cause to report.
                if (rc == ETIMEDOUT && DataBudgetLeftMs(MsSince(start)) <= 0) {
                    FailDataBudget();
                    return -1;
                }
                FailCode("data", rc);
                return -1;
            }
            continue;
        }
        FailErrno("data");
        return -1;
    }
    return static_cast<long>(got);
}

// Sends the whole buffer or fails; after a failure part of it may have left already.
bool FtpSession::Write(const void* buffer, std::size_t size)
{
    error_.clear();
    if (data_ < 0 || !writing_)
        return Fail("no file open for writing");
    const auto start = Clock::now();
    bool budgetUsed = false;
    // SendAll meets Ended only when it has to wait, so a socket that takes everything at once is
    // covered by this check.
    if (int ended = Ended(); ended != 0)
        return FailCode("data", ended);
    int rc = SendAll(
        data_, static_cast<const char*>(buffer), size, [this](int fd, short e, int ms) { return WaitReady(fd, e, ms); },
        [&] {
            const long long left = DataBudgetLeftMs(MsSince(start));
            // Remembers which limit set the wait. With a time-out of 30000 and 12000 left in the
            // budget, the wait is 12000 and its end is reported as a slow server; with 40000 left
            // it is a plain time-out.
            budgetUsed = left < options_.dataTimeoutMs;
            return std::min<long long>(left, options_.dataTimeoutMs);
        },
        [this](std::size_t n) {
            dataBytes_ += n;
            if (progress_)
                progress_(n);
        });
    dataSpentMs_ += MsSince(start);
    if (rc == ETIMEDOUT && budgetUsed)
        return FailDataBudget();
    if (rc != 0)
        return FailCode("data", rc);
    return true;
}

void FtpSession::CloseData()
{
    CloseFd(data_);
}

// Closes the data connection and takes the reply that ends the transfer, so the control connection
// is ready for the next command.
bool FtpSession::CloseFile()
{
    if (data_ < 0) {
        // A download whose final reply Read already took is closed.
        bool ended = dataEnded_;
        // Reset, so that a second CloseFile fails with "no file open".
        dataEnded_ = false;
        if (ended)
            return true;
        return Fail("no file open");
    }
    error_.clear();
    bool wasWriting = writing_;
    // In an upload this close is what tells the server that the file is complete, so it has to
    // come before the wait for the final reply.
    CloseData();
    if (!ReadFinalReply())
        return false;
    if (wasWriting && replyCode_ / 100 != 2)
        return FailReply();
    // A download closed before its end: the server answers the abort (426 or
    // the like); that is the expected answer, not a failure of ours.
    return true;
}

void FtpSession::CloseConnection()
{
    // The file goes first: its final reply is still due, and would otherwise be taken for the
    // answer to QUIT.
    if (data_ >= 0)
        (void)CloseFile();
    if (control_ < 0)
        return;
    // A failed goodbye would replace the error that the caller may still want to read.
    std::string keep = error_;
    int saved = options_.replyTimeoutMs;
    // SendCommand and ReadReply take their time from options_, so it is lowered for the goodbye
    // and put back afterwards.
    options_.replyTimeoutMs = std::min(saved, kFtpGoodbyeTimeoutMs);
    if (SendCommand("QUIT", {}))
        (void)ReadReply();
    options_.replyTimeoutMs = saved;
    CloseFd(control_);
    pending_.clear();
    error_ = keep;
}

} // namespace ovram::ftp
