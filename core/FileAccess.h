#pragma once
// How the client writes and reads the files a person names, and its logs.
//
// A file written where a person picks the place (an export, a saved chart or
// picture, a backup, a download) is written whole into a new file of a
// unique name beside it, made exclusively, and renamed over it once complete:
// a link planted at the place is replaced, never written through, and a
// failed write leaves whatever was there. A file the client appends to (an
// export's append, the logs of fixed names in the working directory) is
// opened without following a link. Either refuses a pipe, a device or a
// folder at the place, and so does a read of a file a person chose: opening a
// pipe waits until another process opens its other end.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ovram {

// Who may read a file the client makes, and what becomes of the mode of a
// file that was there before.
enum class FileReaders : std::uint8_t {
    Owner,         // readable by its owner alone, an older file's wider mode too
    OwnerWhenNew,  // a new file for its owner alone; a file there keeps its mode
    Everyone,      // a new file as the process's umask has it; a file there keeps its mode
};

// The failure code (in errno's place) of a file that is not a regular file.
inline constexpr int kNotARegularFile = 0x10000;
// The reason of a failure code: the system's text, or "Not a regular file".
[[nodiscard]] std::string FileFailureReason(int code);

// The name a partial file beside `target` is made from: the target's name
// (cut where the unique middle and the suffix would take it past the
// system's limit on one name), ".XXXXXX" and ".part".
inline constexpr char kPartialSuffix[] = ".part";
[[nodiscard]] std::string PartialNameFor(const std::string& target);
// Makes a new file of a unique name beside `target` (see PartialNameFor),
// exclusively (never through a link, never an existing file), readable and
// writable by its owner alone. The descriptor, or -1 with errno set; `path`
// gets the name.
[[nodiscard]] int CreatePartialFileBeside(const std::string& target, std::string& path);

// A file written whole where a person chose: Open makes the partial file
// beside the target, Append fills it, Commit puts it in the target's place.
// Until Commit succeeds the target is as it was; the partial file goes with
// the object.
class CReplacingFile {
public:
    CReplacingFile(std::string target, FileReaders readers);
    ~CReplacingFile();
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // False (Error() says why) when something other than a file or a link
    // lies at the target, or the partial file cannot be made.
    [[nodiscard]] bool Open();
    [[nodiscard]] bool Append(const void* data, std::size_t size);
    // Closes the partial file, gives it the readers' mode and renames it
    // over the target.
    [[nodiscard]] bool Commit();
    // The failure code (errno or kNotARegularFile) of the first failure.
    int Error() const { return error_; }

private:
    bool Fail(int code);

    std::string target_;
    FileReaders readers_;
    std::string partial_;
    int fd_ = -1;
    int error_ = 0;
};

// The whole of `bytes` as the file at `target`, through a CReplacingFile;
// false with the failure code in `error` (may be null).
[[nodiscard]] bool WriteFileReplacing(const std::string& target, std::string_view bytes, FileReaders readers,
                                      int* error = nullptr);

// Opens `path` for appending (created when missing, with the readers' mode;
// an Owner file that others could read is closed to them first), never
// through a link and only when it is a regular file; `readToo` opens it for
// reading as well. The descriptor, or -1 with errno set (ELOOP for a link,
// kNotARegularFile for a pipe, a device or a folder).
[[nodiscard]] int OpenForAppend(const std::string& path, FileReaders readers, bool readToo = false);

// Opens a file a person chose, to read it, following links: -1 with errno set
// (kNotARegularFile at once for a pipe, a device or a folder) when it cannot
// be read as a file. Nothing but a regular file is opened to find out.
[[nodiscard]] int OpenRegularForReading(const std::string& path);
// The whole of such a file into `out`; false with the failure code in
// `error` (may be null).
[[nodiscard]] bool ReadRegularFile(const std::string& path, std::string& out, int* error = nullptr);

} // namespace ovram
