#include "cli/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

#include "cli/quote.h"
#include "rtl/posix_write.h"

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
    const std::size_t Slash = Path.find_last_of('/');
    return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
}

// A name for the temporary file; the caller creates it exclusively and tries another
// on a clash. Hidden, and short enough for any folder's name limit.
std::string TemporaryName(const std::string& Folder, unsigned Attempt)
{
    static unsigned long long Counter = 0;
    unsigned long long Seed = ++Counter * 0x9E3779B97F4A7C15ull + Attempt;
    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    Seed ^= static_cast<unsigned long long>(Now.tv_nsec) << 20 ^ static_cast<unsigned long long>(getpid());
    constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string Name = Folder + ".lunacal-";
    for (int i = 0; i < 10; ++i) {
        Name += Digits[Seed % 36];
        Seed /= 36;
    }
    return Name + ".tmp";
}

using rtl::WriteAll;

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

TFileSync FileSync = fsync;

// The temporary file to remove when a signal ends the process. The handler reads it
// only while Pending is set; it is written with the signals blocked.
constexpr int FatalSignals[] = {SIGHUP, SIGINT, SIGTERM};
char PendingName[PATH_MAX];
volatile sig_atomic_t Pending = 0;
struct sigaction PreviousActions[std::size(FatalSignals)];
bool Handled[std::size(FatalSignals)];

// Async-signal-safe: unlink, then the signal's own default action (the handler was
// reset on entry and the signal is not blocked in it), so that the parent sees the
// process ended by the signal; _exit should that return.
void RemovePendingAndEnd(int Signal)
{
    if (Pending)
        unlink(PendingName);
    raise(Signal);
    _exit(128 + Signal);
}

// The fatal signals blocked in this thread for its lifetime, so that a name is
// recorded, renamed or removed as one step.
class TSignalsBlocked {
public:
    TSignalsBlocked() noexcept
    {
        sigset_t Set;
        sigemptyset(&Set);
        for (const int Signal : FatalSignals)
            sigaddset(&Set, Signal);
        pthread_sigmask(SIG_BLOCK, &Set, &Old);
    }
    ~TSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &Old, nullptr); }
    TSignalsBlocked(const TSignalsBlocked&) = delete;
    TSignalsBlocked& operator=(const TSignalsBlocked&) = delete;

private:
    sigset_t Old;
};

// With the signals blocked: records Name and handles the signals not ignored. False
// when another file holds the record (or the name does not fit, which open refuses
// anyway).
bool RecordPending(const std::string& Name) noexcept
{
    if (Pending || Name.size() >= sizeof PendingName)
        return false;
    std::memcpy(PendingName, Name.c_str(), Name.size() + 1);
    Pending = 1;
    for (std::size_t i = 0; i < std::size(FatalSignals); ++i) {
        Handled[i] = false;
        if (sigaction(FatalSignals[i], nullptr, &PreviousActions[i]) != 0 ||
            PreviousActions[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction Action {};
        Action.sa_handler = RemovePendingAndEnd;
        sigemptyset(&Action.sa_mask);
        Action.sa_flags = SA_RESETHAND | SA_NODEFER;
        Handled[i] = sigaction(FatalSignals[i], &Action, nullptr) == 0;
    }
    return true;
}

// With the signals blocked: the record is gone, the previous handling back.
void ClearPending() noexcept
{
    Pending = 0;
    for (std::size_t i = 0; i < std::size(FatalSignals); ++i)
        if (Handled[i])
            sigaction(FatalSignals[i], &PreviousActions[i], nullptr);
}

}  // namespace

TFileSync SetFileSyncForTesting(TFileSync Sync)
{
    const TFileSync Previous = FileSync;
    FileSync = Sync != nullptr ? Sync : fsync;
    return Previous;
}

TOutputFile::TOutputFile(const std::string& Path) : FPath(Path)
{
    // Past the file-size limit a write fails with EFBIG, and into a pipe no one reads
    // with EPIPE, instead of killing the process without a word.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    if (Path == "-") {
        std::cout.flush();
        FFd = STDOUT_FILENO;
        return;
    }
    if (Path.empty())
        Fail(Path, std::strerror(ENOENT));
    struct stat Link {};
    if (lstat(Path.c_str(), &Link) != 0) {
        if (errno != ENOENT)
            FailErrno(Path, errno);
        if (Path.back() == '/')
            Fail(Path, "it names a folder");
        FTarget = Path;
        OpenTemporary(nullptr);
        return;
    }
    struct stat Target = Link;
    FTarget = Path;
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
            FTarget = Resolved;
            free(Resolved);
        }
    }
    if (S_ISREG(Target.st_mode)) {
        OpenTemporary(&Target);
        return;
    }
    if (!S_ISCHR(Target.st_mode) && !S_ISFIFO(Target.st_mode))
        Fail(Path, KindOf(Target.st_mode));
    // A device or FIFO, written straight.
    FFd = open(FTarget.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (FFd < 0)
        FailErrno(Path, errno);
    FOwnFd = true;
    struct stat Opened {};
    // What was opened must still be a device or FIFO: never write into the middle of a
    // regular file that took the name meanwhile.
    if (fstat(FFd, &Opened) != 0 || !(S_ISCHR(Opened.st_mode) || S_ISFIFO(Opened.st_mode))) {
        Discard();
        Fail(Path, "it changed while being opened");
    }
}

void TOutputFile::OpenTemporary(const struct stat* Existing)
{
    FKind = TKind::Temporary;
    {
        // A new file gets the usual 0666 less the umask; a replaced one starts private
        // and takes the old file's owner, group and mode once they are set.
        const TSignalsBlocked Blocked;
        for (unsigned Attempt = 0; FFd < 0; ++Attempt) {
            const std::string Name = TemporaryName(FolderOf(FTarget), Attempt);
            FFd = open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                       Existing ? S_IRUSR | S_IWUSR : 0666);
            if (FFd >= 0) {
                FOwnFd = true;
                FTemporary = Name;
                FRecorded = RecordPending(Name);
            } else if (errno != EEXIST || Attempt == 100) {
                FailErrno(FPath, errno);
            }
        }
    }
    if (!Existing)
        return;
    FExisting = true;
    FDevice = Existing->st_dev;
    FInode = Existing->st_ino;
    // The owner first: a change of owner clears the set-user-ID and set-group-ID bits,
    // which fchmod then restores. Only root may give a file away; the group alone may
    // be set by a member of it. Where neither is allowed the file is the process's own,
    // as any new file.
    if (fchown(FFd, Existing->st_uid, Existing->st_gid) != 0)
        (void)!fchown(FFd, static_cast<uid_t>(-1), Existing->st_gid);
    if (fchmod(FFd, Existing->st_mode & 07777) != 0) {
        const int Error = errno;
        Discard();
        FailErrno(FPath, Error);
    }
}

TOutputFile::~TOutputFile()
{
    Discard();
}

void TOutputFile::Discard() noexcept
{
    if (FFd >= 0 && FOwnFd)
        close(FFd);
    FFd = -1;
    if (!FTemporary.empty()) {
        const TSignalsBlocked Blocked;
        unlink(FTemporary.c_str());
        FTemporary.clear();
        if (FRecorded)
            ClearPending();
        FRecorded = false;
    }
}

void TOutputFile::Write(std::string_view Bytes)
{
    if (FFd < 0)
        Fail(FPath, "it is closed already");
    if (const int Error = WriteAll(FFd, Bytes))
        FailErrno(FPath, Error);
}

bool TOutputFile::Commit()
{
    if (FFd < 0)
        Fail(FPath, "it is closed already");
    if (FKind == TKind::Straight) {
        if (FOwnFd) {
            const int Fd = FFd;
            FFd = -1;
            if (close(Fd) != 0 && errno != EINTR)
                FailErrno(FPath, errno);
        }
        FFd = -1;
        return true;
    }
    // On disk before the rename, so that a crash leaves the old file or the new one.
    if (FileSync(FFd) != 0 && errno != EINVAL && errno != EROFS)
        FailErrno(FPath, errno);
    const int Fd = FFd;
    FFd = -1;
    if (close(Fd) != 0)
        FailErrno(FPath, errno);
    const TSignalsBlocked Blocked;
    if (!FExisting) {
        // Never over something that took the name meanwhile (a device made by someone
        // else): a rename that refuses to replace, where the file system has one.
        if (renameat2(AT_FDCWD, FTemporary.c_str(), AT_FDCWD, FTarget.c_str(), RENAME_NOREPLACE) == 0) {
            Placed();
            return true;
        }
        if (errno == EEXIST) {
            Discard();
            return false;
        }
        if (errno != EINVAL && errno != ENOSYS)
            FailErrno(FPath, errno);
    } else {
        // Still the file that was looked at (the window for a swap is this short).
        struct stat Now {};
        if (lstat(FTarget.c_str(), &Now) != 0 || Now.st_dev != FDevice || Now.st_ino != FInode) {
            Discard();
            return false;
        }
    }
    if (rename(FTemporary.c_str(), FTarget.c_str()) != 0)
        FailErrno(FPath, errno);
    Placed();
    return true;
}

void TOutputFile::Placed() noexcept
{
    FTemporary.clear();
    if (FRecorded)
        ClearPending();
    FRecorded = false;
}

void WriteOutputFile(const std::string& Path, std::string_view Bytes)
{
    for (int Attempt = 0;; ++Attempt) {
        TOutputFile File(Path);
        File.Write(Bytes);
        if (File.Commit())
            return;
        if (Attempt == 10)
            Fail(Path, "it keeps changing while being written");
    }
}

}  // namespace cli
