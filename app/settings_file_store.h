// settings_file_store: the window's settings store on Linux (app/core/settings_store.h)
// over the settings file (app/settings_file.h, at its default location), which decides
// what is read and how it is written.
#pragma once

#include <string>

#include "app/core/settings_store.h"
#include "app/settings_file.h"

namespace settings_file {

class TFileStore final : public settings_store::ISettingsStore {
public:
    // The file at Path; none: at DefaultLocation(), looked up at each call.
    explicit TFileStore(std::string Path = {}) : FPath(std::move(Path)) {}
    // The settings of a file that cannot be read are the defaults.
    settings_store::TSettings Load() override;
    // Save (SaveDefault): kept, or the reason they are not, in Russian.
    std::string Save(const settings_store::TSettings& Settings, settings_store::TSetting Which) override;

private:
    std::string FPath;
};

}  // namespace settings_file
