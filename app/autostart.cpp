#include "app/autostart.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/settings_file.h"
#include "rtl/posix_write.h"

namespace autostart {

namespace {

std::string FolderOf(const std::string& Path)
{
    return Path.substr(0, Path.find_last_of('/'));
}

// Nothing there (ENOENT), this user's regular file (0), or the reason it is not one.
int Inspect(const std::string& Path, std::string& Problem)
{
    struct stat Info {};
    if (lstat(Path.c_str(), &Info) != 0) {
        if (errno != ENOENT)
            Problem = std::strerror(errno);
        return errno;
    }
    if (!S_ISREG(Info.st_mode) || Info.st_uid != geteuid()) {
        Problem = Path + " is not this user's regular file";
        return EPERM;
    }
    return 0;
}

}  // namespace

std::string EntryPath()
{
    const settings_file::TLocation Location = settings_file::DefaultLocation();
    if (Location.Path.empty())
        return {};
    // .../Lunacal/lunacal.conf: the configuration folder is two up.
    return FolderOf(FolderOf(Location.Path)) + "/autostart/lunacal.desktop";
}

std::string EntryText()
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Lunacal\n"
           "Name[ru]=Календарь фаз Луны\n"
           "Comment=Today's Moon in the notification area, and the reminders\n"
           "Comment[ru]=Луна сегодня в области уведомлений и напоминания\n"
           "Exec=lunacal --tray\n"
           "Icon=lunacal\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool Enabled(const std::string& Path)
{
    std::string Problem;
    return !Path.empty() && Inspect(Path, Problem) == 0;
}

std::string Set(const std::string& Path, bool On)
{
    if (Path.empty())
        return "no folder for the autostart entry (HOME is not usable)";
    std::string Problem;
    const int Found = Inspect(Path, Problem);
    if (Found != 0 && Found != ENOENT)
        return Problem;
    if (!On) {
        if (Found == 0 && unlink(Path.c_str()) != 0)
            return Path + ": " + std::strerror(errno);
        return {};
    }
    const std::string Folder = FolderOf(Path);
    for (std::size_t Slash = Folder.find('/', 1);; Slash = Folder.find('/', Slash + 1)) {
        if (mkdir(Folder.substr(0, Slash).c_str(), 0777) != 0 && errno != EEXIST)
            return Folder + ": " + std::strerror(errno);
        if (Slash == std::string::npos)
            break;
    }
    // Beside it as a hidden file: no desktop reads a half-written entry.
    if (const int Error = rtl::ReplaceFile(Path, EntryText(), 0644, "."))
        return Path + ": " + std::strerror(Error);
    return {};
}

}  // namespace autostart
