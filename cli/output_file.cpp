#include "cli/output_file.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <stdexcept>

#include "cli/quote.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#else
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>
#include <windows.h>
#endif

namespace cli {

namespace {

[[noreturn]] void Fail(const std::string& Path, const std::string& Reason)
{
    if (Path == "-")
        throw std::runtime_error("cannot write to standard output: " + Reason);
    throw std::runtime_error("cannot write " + QuoteArgument(Path) + ": " + Reason);
}

[[noreturn]] void FailErrno(const std::string& Path, int Error)
{
    Fail(Path, std::strerror(Error));
}

// The folder part of Path, with its final slash ("" for a name in the current folder).
std::string FolderOf(const std::string& Path)
{
    const std::size_t Slash = Path.find_last_of(
#ifdef _WIN32
        "/\\:"
#else
        '/'
#endif
    );
    return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
}

// A name for the temporary file; the caller creates it exclusively and tries another
// on a clash. Hidden, and short enough for any folder's name limit.
std::string TemporaryName(const std::string& Folder, unsigned Attempt)
{
    static unsigned long long Counter = 0;
    unsigned long long Seed = ++Counter * 0x9E3779B97F4A7C15ull + Attempt;
#ifndef _WIN32
    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    Seed ^= static_cast<unsigned long long>(Now.tv_nsec) << 20 ^ static_cast<unsigned long long>(getpid());
#else
    Seed ^= static_cast<unsigned long long>(GetTickCount64()) << 20 ^ GetCurrentProcessId();
#endif
    constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string Name = Folder + ".lunacal-";
    for (int i = 0; i < 10; ++i) {
        Name += Digits[Seed % 36];
        Seed /= 36;
    }
    return Name + ".tmp";
}

#ifndef _WIN32

// Writes all of Bytes to Fd, retrying interrupted and partial writes; returns 0 or the
// errno of the failing write.
int WriteAll(int Fd, std::string_view Bytes)
{
    while (!Bytes.empty()) {
        const ssize_t Written = write(Fd, Bytes.data(), Bytes.size());
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        Bytes.remove_prefix(static_cast<std::size_t>(Written));
    }
    return 0;
}

// An open temporary file, removed unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile(const std::string& Path, const std::string& Folder, mode_t Mode)
    {
        for (unsigned Attempt = 0; Fd < 0; ++Attempt) {
            Name = TemporaryName(Folder, Attempt);
            Fd = open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, Mode);
            if (Fd < 0 && (errno != EEXIST || Attempt == 100))
                FailErrno(Path, errno);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (Fd >= 0)
            close(Fd);
        if (!Name.empty())
            unlink(Name.c_str());
    }
    int Descriptor() const { return Fd; }
    // Closes the file; returns 0 or the errno of close (a delayed write error).
    int Close()
    {
        const int Result = close(Fd);
        Fd = -1;
        return Result == 0 ? 0 : errno;
    }
    // The file is in place: nothing to remove.
    void Release() { Name.clear(); }
    const std::string& Path() const { return Name; }

private:
    std::string Name;
    int Fd = -1;
};

// Writes a regular file (absent when Existing is null) through a temporary file in its
// folder and a rename. Returns false, having written nothing, when a file appeared
// under the absent name meanwhile, so that the caller looks at it afresh.
bool ReplaceRegularFile(const std::string& Path, const std::string& Target, const struct stat* Existing,
                        std::string_view Bytes)
{
    // A new file gets the usual 0666 less the umask; a replaced one starts private and
    // takes the old file's owner, group and mode once they are set.
    TemporaryFile File(Path, FolderOf(Target), Existing ? S_IRUSR | S_IWUSR : 0666);
    if (Existing) {
        // The owner first: a change of owner clears the set-user-ID and set-group-ID
        // bits, which fchmod then restores. Only root may give a file away; the group
        // alone may be set by a member of it. Where neither is allowed the file is
        // the process's own, as any new file.
        if (fchown(File.Descriptor(), Existing->st_uid, Existing->st_gid) != 0)
            (void)!fchown(File.Descriptor(), static_cast<uid_t>(-1), Existing->st_gid);
        if (fchmod(File.Descriptor(), Existing->st_mode & 07777) != 0)
            FailErrno(Path, errno);
    }
    if (const int Error = WriteAll(File.Descriptor(), Bytes))
        FailErrno(Path, Error);
    // On disk before the rename, so that a crash leaves the old file or the new one.
    if (fsync(File.Descriptor()) != 0 && errno != EINVAL && errno != EROFS)
        FailErrno(Path, errno);
    if (const int Error = File.Close())
        FailErrno(Path, Error);
    if (!Existing) {
        // Never over something that took the name meanwhile (a device made by
        // someone else): a rename that refuses to replace, where the file system
        // has one.
        if (renameat2(AT_FDCWD, File.Path().c_str(), AT_FDCWD, Target.c_str(), RENAME_NOREPLACE) == 0) {
            File.Release();
            return true;
        }
        if (errno == EEXIST)
            return false;
        if (errno != EINVAL && errno != ENOSYS)
            FailErrno(Path, errno);
    } else {
        // Still the file that was looked at (the window for a swap is this short).
        struct stat Now {};
        if (lstat(Target.c_str(), &Now) != 0 || Now.st_dev != Existing->st_dev || Now.st_ino != Existing->st_ino)
            return false;
    }
    if (rename(File.Path().c_str(), Target.c_str()) != 0)
        FailErrno(Path, errno);
    File.Release();
    return true;
}

// Writes straight into an existing character device or FIFO.
void WriteIntoDevice(const std::string& Path, const std::string& Target, std::string_view Bytes)
{
    const int Fd = open(Target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0)
        FailErrno(Path, errno);
    struct stat Opened {};
    // What was opened must still be a device or FIFO: never write into the middle of a
    // regular file that took the name meanwhile.
    if (fstat(Fd, &Opened) != 0 || !(S_ISCHR(Opened.st_mode) || S_ISFIFO(Opened.st_mode))) {
        close(Fd);
        Fail(Path, "it changed while being opened");
    }
    int Error = WriteAll(Fd, Bytes);
    if (close(Fd) != 0 && Error == 0 && errno != EINTR)
        Error = errno;
    if (Error)
        FailErrno(Path, Error);
}

const char* KindOf(mode_t Mode)
{
    if (S_ISDIR(Mode))
        return "it is a folder";
    if (S_ISSOCK(Mode))
        return "it is a socket";
    if (S_ISBLK(Mode))
        return "it is a block device";
    return "it is not a regular file, a character device or a FIFO";
}

// Looks at the target and writes it in the way its kind asks; returns false when the
// target changed under it before anything was written.
bool WriteByKind(const std::string& Path, std::string_view Bytes)
{
    struct stat Link {};
    if (lstat(Path.c_str(), &Link) != 0) {
        if (errno != ENOENT)
            FailErrno(Path, errno);
        if (Path.back() == '/')
            Fail(Path, "it names a folder");
        return ReplaceRegularFile(Path, Path, nullptr, Bytes);
    }
    struct stat Target = Link;
    std::string TargetPath = Path;
    if (S_ISLNK(Link.st_mode)) {
        // Follow the link to the file it names, which is replaced there: the link stays.
        if (stat(Path.c_str(), &Target) != 0) {
            if (errno == ENOENT)
                Fail(Path, "it is a symbolic link to nothing");
            FailErrno(Path, errno);
        }
        if (S_ISREG(Target.st_mode)) {
            char* Resolved = realpath(Path.c_str(), nullptr);
            if (!Resolved)
                FailErrno(Path, errno);
            TargetPath = Resolved;
            free(Resolved);
        }
    }
    if (S_ISREG(Target.st_mode))
        return ReplaceRegularFile(Path, TargetPath, &Target, Bytes);
    if (S_ISCHR(Target.st_mode) || S_ISFIFO(Target.st_mode)) {
        WriteIntoDevice(Path, TargetPath, Bytes);
        return true;
    }
    Fail(Path, KindOf(Target.st_mode));
}

#endif

}  // namespace

#ifndef _WIN32

void WriteOutputFile(const std::string& Path, std::string_view Bytes)
{
    // Past the file-size limit a write fails with EFBIG, and into a pipe no one reads
    // with EPIPE, instead of killing the process without a word.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    if (Path == "-") {
        std::cout.flush();
        if (const int Error = WriteAll(STDOUT_FILENO, Bytes))
            FailErrno(Path, Error);
        return;
    }
    if (Path.empty())
        Fail(Path, std::strerror(ENOENT));
    for (int Attempt = 0; !WriteByKind(Path, Bytes); ++Attempt)
        if (Attempt == 10)
            Fail(Path, "it keeps changing while being written");
}

#else

namespace {

std::string SystemMessage(DWORD Error)
{
    char Buffer[512] = {};
    const DWORD Length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Error,
                                        0, Buffer, sizeof Buffer, nullptr);
    std::string Text(Buffer, Length);
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r' || Text.back() == ' ' || Text.back() == '.'))
        Text.pop_back();
    return Text.empty() ? "error " + std::to_string(Error) : Text;
}

int WriteAll(int Fd, std::string_view Bytes)
{
    while (!Bytes.empty()) {
        const unsigned Chunk = Bytes.size() > 1u << 30 ? 1u << 30 : static_cast<unsigned>(Bytes.size());
        const int Written = _write(Fd, Bytes.data(), Chunk);
        if (Written < 0)
            return errno;
        Bytes.remove_prefix(static_cast<std::size_t>(Written));
    }
    return 0;
}

}  // namespace

// Windows: standard output, or a temporary file beside the target moved over it.
void WriteOutputFile(const std::string& Path, std::string_view Bytes)
{
    if (Path == "-") {
        std::cout.flush();
        _setmode(_fileno(stdout), _O_BINARY);
        fflush(stdout);
        if (const int Error = WriteAll(_fileno(stdout), Bytes))
            FailErrno(Path, Error);
        return;
    }
    const DWORD Attributes = GetFileAttributesA(Path.c_str());
    if (Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY))
        Fail(Path, "it is a folder");
    int Fd = -1;
    std::string Temporary;
    for (unsigned Attempt = 0; Fd < 0; ++Attempt) {
        Temporary = TemporaryName(FolderOf(Path), Attempt);
        Fd = _open(Temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (Fd < 0 && (errno != EEXIST || Attempt == 100))
            FailErrno(Path, errno);
    }
    int Error = WriteAll(Fd, Bytes);
    if (_close(Fd) != 0 && Error == 0)
        Error = errno;
    if (Error) {
        _unlink(Temporary.c_str());
        FailErrno(Path, Error);
    }
    if (!MoveFileExA(Temporary.c_str(), Path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD MoveError = GetLastError();
        _unlink(Temporary.c_str());
        Fail(Path, SystemMessage(MoveError));
    }
}

#endif

}  // namespace cli
