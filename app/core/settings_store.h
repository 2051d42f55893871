// settings_store: what the window keeps from run to run (the view's choice, the place
// chosen), behind one interface with an implementation per platform: the settings file
// on Linux (app/settings_file_store.h over app/settings_file.h) and the registry on
// Windows (app/win32/registry_store.h). The window presenter (app/core/
// window_presenter.h) reads it once at the start and writes, at each change, the one
// setting that changed. Names no toolkit.
//
// A save changes one setting and nothing else: the store is read as it is at that
// moment and only that setting's keys are set or removed, so that two windows open at
// the same time never undo each other's choices, and what the program does not read
// (a newer program's values, the user's own lines) stays as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/view_choice.h"
#include "places/places.h"

namespace settings_store {

// The settings the window keeps.
struct TSettings {
    TSettings() = default;
    explicit TSettings(view_choice::TViewChoice Choice) : View(Choice) {}
    TSettings(view_choice::TViewChoice Choice, std::optional<places::TPlace> Chosen)
        : View(Choice), Place(std::move(Chosen))
    {
    }
    // As seen from the place, from the north or from the south (app/core/view_choice.h).
    view_choice::TViewChoice View = view_choice::TViewChoice::FromPlace;
    std::optional<places::TPlace> Place;  // the place chosen; none: the time zone's city
};

// The settings one by one, as they are saved.
enum class TSetting { View, Place };

// A setting as the stores keep it: named keys of one section of the settings file
// ("[view]" southern-hemisphere and moon, "[place]" name, latitude, …; the registry's values
// are named after them), each with its text, or none where the key is to go.
struct TEntry {
    std::string Key;
    std::optional<std::string> Text;
    friend bool operator==(const TEntry&, const TEntry&) = default;
};
struct TChange {
    std::string Section;
    std::vector<TEntry> Entries;
    friend bool operator==(const TChange&, const TChange&) = default;
};

// The keys and texts of the setting Which of Settings: the view southern-hemisphere
// "true" (from the south) or "false", with moon "north" for the view from the north and
// removed otherwise (app/settings_file.h); the place its five texts (app/core/place_setting.h), or its five keys
// removed where there is none.
TChange ChangeOf(const TSettings& Settings, TSetting Which);

// Whether Held (what the store reads now) already holds Which as Wanted has it: then a
// save has nothing to write, and leaves the store as it is (a value written otherwise
// than this program writes it, "+55.75" for "55.75", stays).
inline bool Holds(const TSettings& Held, const TSettings& Wanted, TSetting Which)
{
    return ChangeOf(Held, Which) == ChangeOf(Wanted, Which);
}

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // The settings kept; the defaults for what cannot be read. Never throws.
    virtual TSettings Load() = 0;
    // Keeps the one setting Which of Settings, merged into the store as it is now (the
    // other settings there stay as they are, whatever this window read or did).
    // Returns an empty string, or one line in Russian saying why it could not be kept
    // (what was kept before then stays). Never throws.
    virtual std::string Save(const TSettings& Settings, TSetting Which) = 0;
};

// Settings kept in memory only, for the tests and a store that is not there: Save
// answers Problem (empty: it keeps the setting).
class TMemoryStore final : public ISettingsStore {
public:
    explicit TMemoryStore(TSettings Initial = {}, std::string Problem = {})
        : FSettings(std::move(Initial)), FProblem(std::move(Problem))
    {
    }
    TSettings Load() override { return FSettings; }
    std::string Save(const TSettings& Settings, TSetting Which) override
    {
        ++FSaves;
        if (!FProblem.empty())
            return FProblem;
        switch (Which) {
        case TSetting::View:
            FSettings.View = Settings.View;
            break;
        case TSetting::Place:
            FSettings.Place = Settings.Place;
            break;
        }
        return {};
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
