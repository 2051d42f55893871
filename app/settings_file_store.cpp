#include "app/settings_file_store.h"

namespace settings_file {

settings_store::TSettings TFileStore::Load()
{
    TSettings Loaded = LoadDefault().Settings;
    return {Loaded.View, std::move(Loaded.Place)};
}

std::string TFileStore::Save(const settings_store::TSettings& Settings)
{
    return SaveDefault(TSettings(Settings.View, Settings.Place));
}

}  // namespace settings_file
