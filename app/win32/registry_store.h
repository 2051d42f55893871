// registry_store: the Win32 program's settings store (app/core/settings_store.h) in the
// registry, under HKCU\Software\Lunacal: the southern view as the DWORD value
// SouthernHemisphere (1 on, absent or 0 off), the place chosen as the REG_SZ values
// PlaceName, PlaceLatitude, PlaceLongitude, PlaceHeight and PlaceZone (the texts of
// app/core/place_setting.h). Any other setting's key is the REG_SZ value named after
// its section and key (section "reminders", key "lead-time": RemindersLeadTime). A
// value that cannot be read is the default (values that are not a place: the time
// zone's city); a write the registry refuses is said.
//
// A save writes the values of the one setting saved, and only where the registry does
// not hold that setting already: another program's (another window's) values of the
// other settings stay as they are.
#pragma once

#include <string>
#include <string_view>

#include "app/core/settings_store.h"

namespace registry_store {

class TRegistryStore final : public settings_store::ISettingsStore {
public:
    settings_store::TSettings Load() override;
    // The reason in Russian, where the registry refused any of it.
    std::string Save(const settings_store::TSettings& Settings, settings_store::TSetting Which) override;
};

// The name of the registry value of Key in Section: "SouthernHemisphere" for the
// southern view's, else the two in camel case ("place", "name": "PlaceName").
std::wstring ValueName(std::string_view Section, std::string_view Key);

}  // namespace registry_store
