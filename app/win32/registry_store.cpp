#include "app/win32/registry_store.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "app/core/place_setting.h"
#include "app/win32/graphics_gdi.h"

namespace registry_store {

namespace {

constexpr const wchar_t* SettingsKey = L"Software\\Lunacal";
constexpr const wchar_t* SouthernValue = L"SouthernHemisphere";
// The place's values, as ValueName names its keys.
// The view's choice (as the settings file keeps it, app/settings_file.h): the DWORD
// SouthernHemisphere, 1 the view from the south, 0 as seen from the place (every save
// before the choice wrote 0, chosen or not); the view from the north is 0 with the DWORD
// MoonView 1 besides (MoonView, where it is 0, 1 or 2, is the choice: as from the place,
// the north, the south). A save writes MoonView for the north alone and deletes it
// otherwise; it is the settings file's key "moon" of [view].
constexpr const wchar_t* ViewValue = L"MoonView";
constexpr const wchar_t* PlaceValues[5] = {L"PlaceName", L"PlaceLatitude", L"PlaceLongitude", L"PlaceHeight",
                                           L"PlaceZone"};

view_choice::TViewChoice ReadView()
{
    DWORD Value = 0, Size = sizeof Value;
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, ViewValue, RRF_RT_REG_DWORD, nullptr, &Value, &Size) ==
            ERROR_SUCCESS &&
        Value <= 2)
        return static_cast<view_choice::TViewChoice>(Value);
    Size = sizeof Value;
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, SouthernValue, RRF_RT_REG_DWORD, nullptr, &Value, &Size) ==
            ERROR_SUCCESS &&
        Value == 1)
        return view_choice::TViewChoice::South;
    return view_choice::TViewChoice::FromPlace;
}

std::optional<places::TPlace> ReadPlace()
{
    std::string Texts[5];
    for (int i = 0; i < 5; ++i) {
        wchar_t Value[256] = {};
        DWORD Size = sizeof Value;
        const LSTATUS Status =
            RegGetValueW(HKEY_CURRENT_USER, SettingsKey, PlaceValues[i], RRF_RT_REG_SZ, nullptr, Value, &Size);
        if (Status != ERROR_SUCCESS)
            return std::nullopt;  // absent, too long or of another type: the zone's city
        Texts[i] = vcl::gdi::Utf16ToUtf8(Value);
    }
    return place_setting::PlaceOf({Texts[0], Texts[1], Texts[2], Texts[3], Texts[4]});
}

}  // namespace

std::wstring ValueName(std::string_view Section, std::string_view Key)
{
    if (Section == "view" && Key == "southern-hemisphere")
        return SouthernValue;
    if (Section == "view" && Key == "moon")
        return ViewValue;
    std::wstring Name;
    for (const std::string_view Part : {Section, Key}) {
        bool Upper = true;
        for (const char c : Part) {
            if (c == '-' || c == '_') {
                Upper = true;
                continue;
            }
            Name.push_back(static_cast<wchar_t>(Upper && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
            Upper = false;
        }
    }
    return Name;
}

settings_store::TSettings TRegistryStore::Load()
{
    return {ReadView(), ReadPlace()};
}

std::string TRegistryStore::Save(const settings_store::TSettings& Settings, settings_store::TSetting Which)
{
    // What the registry holds now: a setting held already is not written again.
    if (settings_store::Holds(Load(), Settings, Which))
        return {};
    const std::string Refused = "реестр не принял запись в HKCU\\Software\\Lunacal";
    HKEY Key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &Key, nullptr) !=
        ERROR_SUCCESS)
        return Refused;
    const settings_store::TChange Change = settings_store::ChangeOf(Settings, Which);
    bool Ok = true;
    for (const settings_store::TEntry& Entry : Change.Entries) {
        const std::wstring Name = ValueName(Change.Section, Entry.Key);
        if (!Entry.Text) {
            const LSTATUS Status = RegDeleteValueW(Key, Name.c_str());
            Ok = (Status == ERROR_SUCCESS || Status == ERROR_FILE_NOT_FOUND) && Ok;
        } else if (Name == SouthernValue) {
            const DWORD Southern = *Entry.Text == "true" ? 1 : 0;
            Ok = RegSetValueExW(Key, Name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Southern),
                                sizeof Southern) == ERROR_SUCCESS && Ok;
        } else if (Name == ViewValue) {
            const DWORD View = static_cast<DWORD>(
                view_choice::ChoiceOfKey(*Entry.Text).value_or(view_choice::TViewChoice::FromPlace));
            Ok = RegSetValueExW(Key, Name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&View), sizeof View) ==
                     ERROR_SUCCESS && Ok;
        } else {
            const std::wstring Value = vcl::gdi::Utf8ToUtf16(*Entry.Text);
            Ok = RegSetValueExW(Key, Name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                                static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS && Ok;
        }
    }
    RegCloseKey(Key);
    return Ok ? std::string() : Refused;
}

}  // namespace registry_store
