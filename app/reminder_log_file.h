// reminder_log_file: the log of the reminders given (app/core/reminders.h) on Linux,
// a small text file beside the settings file (~/.config/Lunacal/reminders-given), which
// every running window of the user shares.
//
// Each Mark holds an exclusive lock (flock) on the lock file beside it
// (reminders-given.lock) while it reads the log, decides and writes it again, so that
// two windows checking the same minute give a reminder once between them. The log is
// read only from this user's regular file of at most MaxLogSize bytes (never through a
// symbolic link, never blocking on a FIFO), and written through a temporary file in
// the same folder, flushed and renamed over it; the lock file is only ever opened, never
// followed through a link. Where any of it fails the log answers as an empty one (the
// schedule's memory keeps this run from repeating itself) and says why once
// (Problem).
#pragma once

#include <cstddef>
#include <string>

#include "app/core/reminders.h"

namespace reminder_log_file {

inline constexpr std::size_t MaxLogSize = 64 * 1024;

// The log's path beside the settings file (settings_file::DefaultLocation), or empty.
std::string DefaultPath();

class TFileLog final : public reminders::IGivenLog {
public:
    explicit TFileLog(std::string Path) : FPath(std::move(Path)) {}
    std::vector<bool> Mark(const std::vector<reminders::TGiven>& Marks, rtl::TDateTime Forget) override;
    // The last failure, one line; empty while all went well.
    const std::string& Problem() const { return FProblem; }

private:
    std::string FPath;
    std::string FProblem;
};

}  // namespace reminder_log_file
