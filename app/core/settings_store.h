// settings_store: what the window keeps from run to run (the southern view, the place
// chosen), behind one interface with an implementation per platform: the settings file
// on Linux (app/settings_file_store.h over app/settings_file.h) and the registry on
// Windows (app/win32/registry_store.h). The window presenter (app/core/
// window_presenter.h) reads it once at the start and writes it at each change. Names no
// toolkit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/reminders.h"
#include "places/places.h"

namespace settings_store {

// The settings the window keeps.
struct TSettings {
    bool SouthernHemisphere = false;      // the pictures turned by 180 degrees
    std::optional<places::TPlace> Place;  // the place chosen; none: the time zone's city
    reminders::TChoice Reminders = {};    // the reminders asked for; none by default
    bool Tray = false;                    // the icon in the notification area
    // The settings found but not read (an unknown kind, a lead out of range), one line
    // each: their defaults hold, and what is kept stays as it is until chosen anew.
    // Loaded only, never saved.
    std::vector<std::string> Unread = {};
};

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // The settings kept; the defaults for what cannot be read. Never throws.
    virtual TSettings Load() = 0;
    // Keeps Settings. Returns an empty string, or one line saying why they could not be
    // kept (what was kept before then stays). Never throws.
    virtual std::string Save(const TSettings& Settings) = 0;
};

// Settings kept in memory only, for the tests and a store that is not there: Save
// answers Problem (empty: it keeps them).
class TMemoryStore final : public ISettingsStore {
public:
    explicit TMemoryStore(TSettings Initial = {}, std::string Problem = {})
        : FSettings(std::move(Initial)), FProblem(std::move(Problem))
    {
    }
    TSettings Load() override { return FSettings; }
    std::string Save(const TSettings& Settings) override
    {
        ++FSaves;
        if (FProblem.empty())
            FSettings = Settings;
        return FProblem;
    }
    const TSettings& Kept() const { return FSettings; }
    int Saves() const { return FSaves; }
    void SetProblem(std::string Problem) { FProblem = std::move(Problem); }

private:
    TSettings FSettings;
    std::string FProblem;
    int FSaves = 0;
};

}  // namespace settings_store
