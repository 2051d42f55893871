// Writing a whole buffer to a POSIX file descriptor, for the code that writes files on
// Linux (lunacal-cli's output files, the window's settings file).
#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>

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

}  // namespace rtl
