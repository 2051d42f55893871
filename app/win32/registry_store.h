// registry_store: the Win32 program's settings store (app/core/settings_store.h) in the
// registry, under HKCU\Software\Lunacal: the southern view as the DWORD value
// SouthernHemisphere (1 on, absent or 0 off), the place chosen as the REG_SZ values
// PlaceName, PlaceLatitude, PlaceLongitude, PlaceHeight and PlaceZone (the texts of
// app/core/place_setting.h), the reminders as the REG_SZ value ReminderKinds (the kinds'
// keys, "full,new,eclipse-seen") and the DWORD value ReminderLeadMinutes (0..10080),
// the icon in the notification area as the DWORD TrayIcon. Any other setting's key is
// the REG_SZ value named after its section and key (section "reminders", key
// "lead-time": RemindersLeadTime). A value that cannot be read is the default (values
// that are not a place: the time zone's city; a kind not known or a lead out of range:
// no reminders, said, and the value kept until chosen anew); a write the registry
// refuses is said.
//
// A save writes the values of the one setting saved, and only where the registry does
// not hold that setting already: another program's (another window's) values of the
// other settings stay as they are.
//
// The reminders given are the REG_SZ value RemindersGiven (reminders::LogText), read
// and written under the named mutex Local\Lunacal.Reminders, which every running
// program of the user's session takes around it. The start at login is the value
// Lunacal of HKCU\Software\Microsoft\Windows\CurrentVersion\Run, the program's own
// path in quotes and --tray.
#pragma once

#include <string>
#include <string_view>

#include "app/core/reminders.h"
#include "app/core/settings_store.h"

namespace registry_store {

class TRegistryStore final : public settings_store::ISettingsStore {
public:
    settings_store::TSettings Load() override;
    // The reason in Russian, where the registry refused any of it.
    std::string Save(const settings_store::TSettings& Settings, settings_store::TSetting Which) override;
};

class TRegistryLog final : public reminders::IGivenLog {
public:
    std::vector<bool> Mark(const std::vector<reminders::TGiven>& Marks, rtl::TDateTime Forget) override;
};

// The start at login: whether the Run value is there, and setting or removing it (an
// empty string, or why not).
bool StartsAtLogin();
std::string SetStartAtLogin(bool On);

// The name of the registry value of Key in Section: "SouthernHemisphere" for the
// southern view's, "MoonView" for the view's choice, "ReminderKinds",
// "ReminderLeadMinutes" and "TrayIcon" for the reminders' and the icon's, else the two
// in camel case ("place", "name": "PlaceName").
std::wstring ValueName(std::string_view Section, std::string_view Key);

}  // namespace registry_store
