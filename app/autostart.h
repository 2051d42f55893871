// autostart: the start at login on Linux, the XDG Autostart entry
// $XDG_CONFIG_HOME/autostart/lunacal.desktop (else ~/.config/autostart/), which starts
// `lunacal --tray`. Names no toolkit.
//
// Only this user's regular file at that path counts as the entry, and only such a file
// is replaced or removed: a symbolic link or anything else there is left alone and said.
// The entry is written through a temporary file beside it, flushed and renamed.
#pragma once

#include <string>

namespace autostart {

// The entry's path beside the settings (settings_file::DefaultLocation's folder), or
// empty where there is none.
std::string EntryPath();
// The entry's text.
std::string EntryText();
// Whether the entry at Path is there (this user's regular file).
bool Enabled(const std::string& Path);
// Writes (On) or removes the entry at Path; an empty string, or why not (one line).
std::string Set(const std::string& Path, bool On);

}  // namespace autostart
