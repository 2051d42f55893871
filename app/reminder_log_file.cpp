#include "app/reminder_log_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/settings_file.h"
#include "rtl/posix_write.h"

namespace reminder_log_file {

namespace {

// Opens Path without following a link, and keeps it only where it is this user's
// regular file.
int OpenOwn(const std::string& Path, int Flags, std::string& Problem)
{
    const int Fd = open(Path.c_str(), Flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (Fd < 0) {
        if (errno != ENOENT)
            Problem = Path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat Info {};
    if (fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_uid != geteuid()) {
        Problem = Path + ": not this user's regular file";
        close(Fd);
        return -1;
    }
    return Fd;
}

// The log's text; empty where there is none or it is not this user's regular file.
std::string ReadLog(const std::string& Path, std::string& Problem)
{
    const int Fd = OpenOwn(Path, O_RDONLY, Problem);
    if (Fd < 0)
        return {};
    std::string Text;
    char Buffer[4096];
    while (Text.size() <= MaxLogSize) {
        const ssize_t Got = read(Fd, Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got <= 0)
            break;
        Text.append(Buffer, static_cast<std::size_t>(Got));
    }
    close(Fd);
    if (Text.size() > MaxLogSize) {
        Problem = Path + ": larger than " + std::to_string(MaxLogSize / 1024) + " kB";
        return {};
    }
    return Text;
}

// Writes Text into Path through a new file beside it and a rename.
bool WriteLog(const std::string& Path, const std::string& Text, std::string& Problem)
{
    struct stat Existing {};
    if (lstat(Path.c_str(), &Existing) == 0 && (!S_ISREG(Existing.st_mode) || Existing.st_uid != geteuid())) {
        Problem = Path + ": not this user's regular file";
        return false;
    }
    if (const int Error = rtl::ReplaceFile(Path, Text, 0600)) {
        Problem = Path + ": " + std::strerror(Error);
        return false;
    }
    return true;
}

}  // namespace

std::string DefaultPath()
{
    const settings_file::TLocation Location = settings_file::DefaultLocation();
    if (Location.Path.empty())
        return {};
    return Location.Path.substr(0, Location.Path.find_last_of('/') + 1) + "reminders-given";
}

std::vector<bool> TFileLog::Mark(const std::vector<reminders::TGiven>& Marks, rtl::TDateTime Forget)
{
    const std::vector<bool> Unknown(Marks.size(), true);
    if (FPath.empty()) {
        FProblem = "no folder for the log of the reminders given";
        return Unknown;
    }
    // The folder is the settings file's, made as the settings file makes it.
    const std::string Folder = FPath.substr(0, FPath.find_last_of('/'));
    if (mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) {
        FProblem = Folder + ": " + std::strerror(errno);
        return Unknown;
    }
    std::string Problem;
    const int Lock = OpenOwn(FPath + ".lock", O_RDWR | O_CREAT, Problem);
    if (Lock < 0) {
        FProblem = Problem.empty() ? FPath + ".lock: cannot be made" : Problem;
        return Unknown;
    }
    while (flock(Lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::vector<reminders::TGiven> Entries = reminders::ParseLog(ReadLog(FPath, Problem));
    std::vector<bool> New = reminders::MarkEntries(Entries, Marks, Forget);
    const bool Changed = std::find(New.begin(), New.end(), true) != New.end();
    if (Changed && !WriteLog(FPath, reminders::LogText(Entries), Problem))
        New = Unknown;
    close(Lock);  // and the lock with it
    FProblem = Problem;
    return New;
}

}  // namespace reminder_log_file
