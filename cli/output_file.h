// Writing a command's output file whole or not at all, without Qt.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Writes Bytes to Path, taken as the bytes given (never re-encoded); "-" is standard
// output.
//
// - A target that is absent or a regular file (a symbolic link is followed to the file
//   it names) is written through a temporary file in the same folder, flushed to disk
//   and renamed over it: a reader sees the old file or the new one, never a part. A
//   replaced file keeps its permission bits and, where the process may set them, its
//   owner and group.
// - An existing character device or FIFO (/dev/null, /dev/stdout, a pipe) is written
//   straight, never replaced.
// - Anything else (a folder, a socket, a block device, a link to nothing) is refused.
//
// Every failure (no space, a file-size limit, no permission) throws std::runtime_error
// with one line naming the path and the system's reason, and leaves the target as it
// was and no temporary file behind. SIGXFSZ and SIGPIPE are ignored from the first call
// on, so that a write past the file-size limit fails with EFBIG and one into a closed
// pipe with EPIPE instead of killing the process.
void WriteOutputFile(const std::string& Path, std::string_view Bytes);

}  // namespace cli
