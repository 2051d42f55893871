/*
 * Builds the section and keyed texts that every platform store writes for one setting, so each
 * store saves a setting, and Holds compares it, in one form.
 */
#include "app/core/settings_store.h"

#include "app/core/place_setting.h"

namespace settings_store {

TChange ChangeOf(const TSettings& Settings, TSetting Which)
{
    switch (Which) {
    case TSetting::View: {
        using view_choice::TViewChoice;
        // South gives southern-hemisphere "true", FromPlace and North give "false". Only North
        // keeps moon, set to "north"; the other choices remove it.
        const bool North = Settings.View == TViewChoice::North;
        return {"view",
                {{"southern-hemisphere", Settings.View == TViewChoice::South ? "true" : "false"},
                 {"moon", North ? std::optional<std::string>(view_choice::Key(TViewChoice::North)) : std::nullopt}}};
    }
    case TSetting::Place: {
        TChange Change{"place", {{"name", {}}, {"latitude", {}}, {"longitude", {}}, {"height", {}}, {"zone", {}}}};
        if (Settings.Place) {
            const place_setting::TPlaceTexts Texts = place_setting::TextsOf(*Settings.Place);
            // The order must match the keys above, because entry i takes text i.
            const std::string* Values[5] = {&Texts.Name, &Texts.Latitude, &Texts.Longitude, &Texts.Height,
                                            &Texts.Zone};
            for (std::size_t i = 0; i < 5; ++i)
                Change.Entries[i].Text = *Values[i];
        }
        return Change;
    }
    }
    return {};
}

}  // namespace settings_store
