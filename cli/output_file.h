// Writing a command's output file whole or not at all, without Qt (POSIX; the Win32
// program writes its files through its own code).
#pragma once

#include <string>
#include <string_view>

struct stat;

namespace cli {

// An output file written piece by piece as the work makes it, put in place whole or not
// at all. "-" is standard output; a path is taken as the bytes given (never re-encoded).
//
// - A target that is absent or a regular file (a symbolic link is followed to the file
//   it names) is written into a temporary file in the same folder, flushed to disk
//   (fsync) and renamed over it by Commit: a reader sees the old file or the new one,
//   never a part. A replaced file keeps its permission bits and, where the process may
//   set them, its owner and group.
// - An existing character device or FIFO (/dev/null, /dev/stdout, a pipe) is written
//   straight, never replaced.
// - Anything else (a folder, a socket, a block device, a link to nothing) is refused.
//
// Every failure (no space, a file-size limit, no permission) throws std::runtime_error
// with one line naming the path and the system's reason; a file not committed (an
// exception, a return before Commit) leaves the target as it was and its temporary
// file is removed. While a temporary file exists, SIGINT, SIGTERM and SIGHUP remove it
// too: the process then ends by the same signal (a shell reports 130, 143 or 129),
// the target untouched; a signal the process was started ignoring stays ignored. One
// such file at a time. SIGXFSZ and SIGPIPE are ignored from the first file on, so that
// a write past the file-size limit fails with EFBIG and one into a closed pipe with
// EPIPE instead of killing the process.
class TOutputFile {
public:
    explicit TOutputFile(const std::string& Path);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    void Write(std::string_view Bytes);
    // Flushes and puts the file in place. Returns false, the temporary file removed and
    // the target as it was, when the target changed under it since it was looked at
    // (a file took the absent name, another file took the name of the one replaced).
    [[nodiscard]] bool Commit();

private:
    enum class TKind { Straight, Temporary };
    std::string FPath;       // as given, for the messages
    std::string FTarget;     // the file replaced (a link resolved)
    std::string FTemporary;  // the temporary file, "" once it is gone
    int FFd = -1;
    bool FOwnFd = false;     // not standard output
    bool FExisting = false;  // a regular file is replaced
    bool FRecorded = false;  // the temporary file is the one the signals remove
    unsigned long long FDevice = 0, FInode = 0;
    TKind FKind = TKind::Straight;

    void OpenTemporary(const struct ::stat* Existing);
    void Placed() noexcept;
    void Discard() noexcept;
};

// Writes Bytes to Path as one TOutputFile, looking at the target afresh (up to ten
// times) when it changes while being written.
void WriteOutputFile(const std::string& Path, std::string_view Bytes);

// For the tests: the call that flushes the temporary file to disk before the rename,
// fsync by default; returns the one it replaces.
using TFileSync = int (*)(int Fd);
TFileSync SetFileSyncForTesting(TFileSync Sync);

}  // namespace cli
