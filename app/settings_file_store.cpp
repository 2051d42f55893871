#include "app/settings_file_store.h"

namespace settings_file {

settings_store::TSettings TFileStore::Load()
{
    TSettings Loaded = LoadDefault().Settings;
    settings_store::TSettings Settings;
    Settings.SouthernHemisphere = Loaded.SouthernHemisphere;
    Settings.Place = std::move(Loaded.Place);
    Settings.Reminders = std::move(Loaded.Reminders);
    Settings.Tray = Loaded.Tray;
    Settings.Unread = std::move(Loaded.Unread);
    return Settings;
}

std::string TFileStore::Save(const settings_store::TSettings& Settings)
{
    TSettings Kept(Settings.SouthernHemisphere, Settings.Place);
    Kept.Reminders = Settings.Reminders;
    Kept.Tray = Settings.Tray;
    return SaveDefault(Kept);
}

}  // namespace settings_file
