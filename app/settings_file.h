// settings_file: the window's settings kept from run to run on Linux, in the INI file
// Qt's QSettings keeps for the program (~/.config/Lunacal/lunacal.conf), read and
// written without trusting what lies at that path. Names no toolkit.
//
// The file is QSettings' INI format: "[section]" lines, then "key=value" lines. The
// view's choice (app/core/view_choice.h) is the key "southern-hemisphere" of the section
// "[view]" (QSettings' key "view/southern-hemisphere"), as it always was: "true" (or
// "1") the view from the south; "false" (or "0", or anything else) the view as seen from
// the place, not a forced north, because every save before the choice wrote "false"
// whether or not the user ever touched the menu: a "false" says nothing of a choice (and
// at a northern place it shows the pictures as they were). The view from the north is
// "false" with the key "moon=north" of the same section besides; "moon" ("place",
// "north" or "south"), where it is there, is the choice, whatever the older key says. A
// save writes "southern-hemisphere" and, for the north alone, "moon" (removing it
// otherwise): an older program reading the file turns the pictures as this one does but
// at a southern place seen from there. The place
// the Moon is watched from, where one was chosen, is the section "[place]" with the
// keys name (quoted as QSettings quotes a string, "\" and "\"" escaped), latitude,
// longitude, height and zone (app/core/place_setting.h); without them, or with any of
// them not what the program reads, the place is the time zone's, and such lines are
// never removed or rewritten but by a place chosen anew. Every other line is kept as
// it is when the file is written again, with its line end (CRLF stays CRLF). On Windows
// the settings are in the registry, which has none of the cases below.
//
// A save writes one setting (settings_store::TChange: keys of one section): the file
// is read as it is on disk at that moment, that setting's keys alone are set or
// removed, and the text goes back through the temporary file and the rename; every
// other line stays byte for byte, whatever this program or another window read or
// wrote before. A file that already holds the setting (as ParseSettings reads it) is
// not written at all.
//
// Reading takes only a regular file (a symbolic link is followed) of at most
// MaxFileSize bytes, opened so that a FIFO or a device cannot block it; anything else
// gives the defaults. Writing goes through a temporary file in the target's folder,
// flushed to disk and renamed over it, and only into a regular file this user owns (a
// symbolic link is followed only to such a file, which is replaced where it is): never
// into a device, a FIFO, a folder, or another user's file; never into a file its owner
// may not write (mode 0444: the user keeps the settings read-only), and never a text
// larger than MaxFileSize, which the program would not read back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/settings_store.h"
#include "places/places.h"

namespace settings_file {

// Larger files are not the program's: the defaults, and they are not replaced; no
// save makes a file larger.
inline constexpr std::size_t MaxFileSize = 64 * 1024;

// The settings the window keeps (app/core/settings_store.h).
using settings_store::TSettings;
using settings_store::TSetting;

// The lines of an INI file, with the values of keys by section.
class TIniText {
public:
    explicit TIniText(std::string_view Text = {});

    // The value of Key in Section (the last one where the key is repeated), with the
    // blanks around it removed; false where there is none.
    bool Value(std::string_view Section, std::string_view Key, std::string& Value) const;
    // Sets Key in Section: every line of it where there are some, else a new line at
    // the end of the section's last block, else a new section at the end.
    void SetValue(std::string_view Section, std::string_view Key, std::string_view Value);
    // Removes every line of Key in Section.
    void RemoveValue(std::string_view Section, std::string_view Key);
    // The text, every line ended as it was ("\n" or "\r\n"); a new line, and a last
    // line that had no end, by the first line's end ("\n" in a file of one line).
    std::string Text() const;

private:
    std::vector<std::string> FLines;  // without their line ends
    std::vector<std::string> FEnds;   // each line's end: "\n", "\r\n", or "" (the last)
    std::string FNewLine = "\n";
};

// The settings in a file's text; the defaults for a key that is absent or whose
// value is neither true nor false (nor 1 or 0), and no place unless all of its keys
// are what the program writes.
TSettings ParseSettings(std::string_view Text);

// A string value as QSettings writes one into an INI file: in double quotes where it
// has a character QSettings would read otherwise (',', ';', '=', '"', '\', '#', a blank
// at either end), with '"' and '\' escaped; and back (a value without quotes as it is).
std::string QuotedValue(std::string_view Text);
std::string UnquotedValue(std::string_view Value);

// The place of the file: $XDG_CONFIG_HOME/Lunacal/lunacal.conf where XDG_CONFIG_HOME is
// set and absolute, else $HOME/.config/Lunacal/lunacal.conf; none (and Problem says
// why, in one line in Russian) where HOME is unset, empty, relative, not a folder or
// not the effective user's (root with another user's HOME), or XDG_CONFIG_HOME exists
// and is not the effective user's.
struct TLocation {
    std::string Path;
    std::string Problem;
};
TLocation DefaultLocation();

struct TLoaded {
    TSettings Settings;   // the defaults where the file is absent or not usable
    std::string Problem;  // empty, or one line in Russian on why the file was not read
};
// Reads the settings at Path. Never blocks on a FIFO or a device and never reads more
// than MaxFileSize + 1 bytes. A missing file is no problem: the defaults.
TLoaded Load(const std::string& Path);

// Writes the setting Which of Settings into the file at Path as it is now, keeping its
// other lines, its mode and the folders' symbolic links; a new file is 0600. Makes the
// folders it lacks. Where another program replaces the file meanwhile, reads it anew
// and merges again (up to ten times). Returns an empty string, or one line in Russian,
// the path quoted first ("'/home/u/.config/Lunacal/lunacal.conf': файл только для
// чтения"), that says why; the file is then as it was and no temporary file is left
// behind.
std::string Save(const std::string& Path, const TSettings& Settings, TSetting Which);

// The keys of Change set in (or removed from) Text's section: the edit a save makes.
void Apply(TIniText& Text, const settings_store::TChange& Change);

// Load and Save at DefaultLocation(); without one, the defaults and the location's
// problem (nothing is written anywhere else).
TLoaded LoadDefault();
std::string SaveDefault(const TSettings& Settings, TSetting Which);

}  // namespace settings_file
