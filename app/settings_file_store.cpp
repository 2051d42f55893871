/*
 * Sends the store's load and save to the settings file at the given path, or to the default
 * location when the path is empty.
 */
#include "app/settings_file_store.h"

namespace settings_file {

settings_store::TSettings TFileStore::Load()
{
    return (FPath.empty() ? LoadDefault() : settings_file::Load(FPath)).Settings;
}

std::string TFileStore::Save(const settings_store::TSettings& Settings, settings_store::TSetting Which)
{
    return FPath.empty() ? SaveDefault(Settings, Which) : settings_file::Save(FPath, Settings, Which);
}

}  // namespace settings_file
