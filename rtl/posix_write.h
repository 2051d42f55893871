// Writing a whole buffer to a POSIX file descriptor, and replacing a small file whole,
// for the code that writes files on Linux (lunacal-cli's output files, the window's
// settings file, the reminders' log, the autostart entry).
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace rtl {

// Writes all of Bytes to Fd, retrying interrupted and partial writes; returns 0 or the
// errno of the failing write.
inline int WriteAll(int Fd, std::string_view Bytes)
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

// Replaces the file Path by one holding Bytes: written into a new file beside it (its
// name Path's with Tag and a number of this process's, O_EXCL and never through a
// link, made with Mode less the umask), flushed to disk and renamed over Path, so that
// Path is at every moment the old file or the new one, whole. Returns 0, or the errno of
// the step that failed, the new file then removed.
inline int ReplaceFile(const std::string& Path, std::string_view Bytes, mode_t Mode, std::string_view Tag = ".new-")
{
    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    const std::size_t Slash = Path.find_last_of('/') + 1;
    std::string Temporary = Path.substr(0, Slash);
    Temporary += Tag;
    Temporary += Path.substr(Slash);
    Temporary += '-';
    Temporary += std::to_string(getpid());
    Temporary += '-';
    Temporary += std::to_string(Now.tv_nsec);
    const int Fd = open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode);
    if (Fd < 0)
        return errno;
    int Error = WriteAll(Fd, Bytes);
    if (Error == 0 && fsync(Fd) != 0 && errno != EINVAL)
        Error = errno;
    if (close(Fd) != 0 && Error == 0)
        Error = errno;
    if (Error == 0 && rename(Temporary.c_str(), Path.c_str()) != 0)
        Error = errno;
    if (Error != 0)
        unlink(Temporary.c_str());
    return Error;
}

}  // namespace rtl
