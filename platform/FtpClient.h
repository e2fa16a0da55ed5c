#pragma once
// Our FTP client, over POSIX sockets: what the transfer workers need to move
// configuration files and firmware images to and from an NE's own FTP server.
// One object is one session: made without any input or output, then
// connected, then one remote file at a time opened, read or written and
// closed. Every call returns whether it succeeded; after a failure
// ErrorText() holds the server's reply or the system's error text, cut to
// kFtpErrorTextMax characters. No state is shared between objects, so
// sessions run on parallel threads, one thread per object. No call can be
// cancelled from another thread but through the options' stop predicate:
// the time-outs bound each call as a whole, so a server that trickles a
// byte now and then cannot hold a session longer than one that stopped
// answering, and the transfer time-out bounds the session as a whole.
//
// Binary transfers only (TYPE I). Active mode (PORT, the data listener on the
// control connection's local address) is what NEs accept; passive mode
// (PASV) is there for servers behind address translation. The data
// connection is taken only from the address of the control connection's
// peer, whichever mode: another host cannot put its file in the server's place.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ovram::ftp {

inline constexpr std::uint16_t kFtpDefaultPort = 21;
inline constexpr std::size_t kFtpErrorTextMax = 127;

enum class FtpDataMode { Active, Passive };
enum class FtpFileAccess { Read, Write };

struct FtpOptions {
    FtpDataMode mode = FtpDataMode::Active;
    // TCP connect of the control connection (and of a passive data connection).
    int connectTimeoutMs = 10000;
    // Each command, from sending it to the end of its complete reply. A slow
    // NE takes its time to commit a written file to flash before it answers
    // the final reply of an upload, so this is generous.
    int replyTimeoutMs = 60000;
    // The server's connection to our data listener (active mode), and each
    // wait for data to arrive or to be sent on the data connection.
    int dataTimeoutMs = 30000;
    // The least rate, in bytes a second, a file's data must keep: the time
    // a file may spend waiting for its data connection is dataTimeoutMs plus
    // what its bytes so far would take at this rate. Only the time spent in
    // Read and Write counts, not the caller's pauses between chunks.
    int leastDataRate = 256;
    // The whole session, from its making to its closing, in ms (0: no
    // limit): a server that keeps every single wait within its time-out
    // still cannot make the transfer last longer. What is left after it
    // passed is closed at once.
    int transferTimeoutMs = 0;
    // Asked between the waits (at least every kFtpStopCheckMs while one
    // lasts): true ends the call in progress and every later one at once,
    // as cancelled. Called on the session's own thread.
    std::function<bool()> stopped;
};

// How often a wait looks whether the session was stopped.
inline constexpr int kFtpStopCheckMs = 50;
// The texts of a session that was stopped or ran past its transfer time-out.
inline constexpr char kFtpCancelledText[] = "cancelled";
inline constexpr char kFtpTransferTimeText[] = "the transfer took longer than its time limit";

// The longest wait for the server's goodbye (QUIT): it does not matter.
inline constexpr int kFtpGoodbyeTimeoutMs = 2000;

// The longest a session whose server stopped answering, or trickles slower
// than the least data rate, holds its caller from any call to the end of
// its closing: the call it is in (connect, command or data), then the final
// reply of a file still open, then sending QUIT and waiting for the goodbye.
[[nodiscard]] int LongestStallMs(const FtpOptions& options);

// Called with the count of every piece of file data as it arrives or leaves.
using FtpProgressHook = std::function<void(std::size_t bytes)>;

class FtpSession {
public:
    // No input or output yet.
    explicit FtpSession(const FtpOptions& options = {});
    // Closes what is still open: the file, then the connection.
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Connects to a dotted IPv4 address and logs in (USER, PASS, TYPE I).
    // Names holding CR, LF or NUL are refused before anything is sent.
    [[nodiscard]] bool Connect(std::string_view address, std::string_view user, std::string_view password,
                               std::uint16_t port = kFtpDefaultPort);
    // CWD; the directory is taken as the server spells it ("cfg:" included).
    [[nodiscard]] bool ChangeDirectory(std::string_view directory);
    // RETR (Read) or STOR (Write) on a new data connection.
    [[nodiscard]] bool OpenFile(std::string_view name, FtpFileAccess access);
    // Fills buffer up to size bytes, across as many TCP segments as it takes:
    // fewer than size bytes only at the end of the file (0 once it is over).
    // -1 on failure.
    [[nodiscard]] long Read(void* buffer, std::size_t size);
    // Sends all size bytes.
    [[nodiscard]] bool Write(const void* buffer, std::size_t size);
    // Ends the file's data connection and waits for the server's final reply;
    // a 4xx or 5xx reply there is a failure (for an upload: the server did
    // not keep the file). Closing a download before its end aborts it.
    [[nodiscard]] bool CloseFile();
    // QUIT and close the control connection (closes an open file first).
    void CloseConnection();

    // Reports file data as it moves, within Read and Write (empty: none).
    void SetProgressHook(FtpProgressHook hook) { progress_ = std::move(hook); }

    [[nodiscard]] const std::string& ErrorText() const { return error_; }
    [[nodiscard]] bool IsConnected() const { return control_ >= 0; }
    [[nodiscard]] bool IsFileOpen() const { return data_ >= 0; }

private:
    bool Fail(std::string_view text);
    bool FailErrno(std::string_view what);
    bool FailReply();
    bool SendCommand(std::string_view verb, std::string_view argument);
    // Reads one complete reply (multi-line replies joined) within the
    // command's time-out from now; false on a time-out or a closed connection.
    bool ReadReply();
    bool ReadReplyBy(std::chrono::steady_clock::time_point deadline);
    // A final reply (after a file's data): a preliminary one there is a fault of the server.
    bool ReadFinalReply();
    // The greeting: the final reply after any preliminary ones, all within
    // one reply time-out.
    bool ReadGreeting();
    bool Command(std::string_view verb, std::string_view argument, int expectedClass);
    bool OpenDataActive(int& listener);
    bool OpenDataPassive();
    bool AcceptFromPeer(int listener);
    void CloseData();
    // What is left of the file's data budget, in ms (0 or less: used up).
    long long DataBudgetLeftMs(long long inCallMs) const;
    bool FailDataBudget();

    // Waits until fd is ready within timeoutMs and what the session has
    // left: 0, ETIMEDOUT, ECANCELED (stopped), ETIME (past the transfer
    // time-out) or the poll error.
    int WaitReady(int fd, short events, int timeoutMs) const;
    // ECANCELED or ETIME once the session must end, else 0.
    int Ended() const;
    bool FailCode(std::string_view what, int code);

    FtpOptions options_;
    std::chrono::steady_clock::time_point transferDeadline_{};
    int control_ = -1;
    int data_ = -1;
    bool writing_ = false;
    bool dataEnded_ = false;
    std::uint64_t dataBytes_ = 0;  // of the open file
    long long dataSpentMs_ = 0;    // in Read and Write for the open file
    FtpProgressHook progress_;
    int replyCode_ = 0;
    std::string replyText_;
    std::chrono::steady_clock::time_point commandDeadline_{}; // of the command last sent
    std::string pending_; // bytes of the control connection read beyond the last reply
    std::string error_;
};

} // namespace ovram::ftp
