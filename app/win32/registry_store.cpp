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
// The view's choice (as the settings file keeps it, app/settings_file.h): the DWORD
// SouthernHemisphere, 1 the view from the south, 0 as seen from the place (every save
// before the choice wrote 0, chosen or not); the view from the north is 0 with the DWORD
// MoonView 1 besides (MoonView, where it is 0, 1 or 2, is the choice: as from the place,
// the north, the south). A save writes MoonView for the north alone and deletes it
// otherwise.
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

settings_store::TSettings TRegistryStore::Load()
{
    return {ReadView(), ReadPlace()};
}

std::string TRegistryStore::Save(const settings_store::TSettings& Settings)
{
    HKEY Key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &Key, nullptr) !=
        ERROR_SUCCESS)
        return "the registry refused HKCU\\Software\\Lunacal";
    const DWORD Southern = Settings.View == view_choice::TViewChoice::South ? 1 : 0;
    bool Ok = RegSetValueExW(Key, SouthernValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Southern),
                             sizeof Southern) == ERROR_SUCCESS;
    if (Settings.View == view_choice::TViewChoice::North) {
        const DWORD View = static_cast<DWORD>(Settings.View);
        Ok = RegSetValueExW(Key, ViewValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&View), sizeof View) ==
                 ERROR_SUCCESS && Ok;
    } else {
        const LSTATUS Status = RegDeleteValueW(Key, ViewValue);
        Ok = (Status == ERROR_SUCCESS || Status == ERROR_FILE_NOT_FOUND) && Ok;
    }
    if (Settings.Place) {
        const place_setting::TPlaceTexts Texts = place_setting::TextsOf(*Settings.Place);
        const std::string* Values[5] = {&Texts.Name, &Texts.Latitude, &Texts.Longitude, &Texts.Height, &Texts.Zone};
        for (int i = 0; i < 5; ++i) {
            const std::wstring Value = vcl::gdi::Utf8ToUtf16(*Values[i]);
            Ok = RegSetValueExW(Key, PlaceValues[i], 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                                static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS && Ok;
        }
    } else {
        for (const wchar_t* Name : PlaceValues) {
            const LSTATUS Status = RegDeleteValueW(Key, Name);
            Ok = (Status == ERROR_SUCCESS || Status == ERROR_FILE_NOT_FOUND) && Ok;
        }
    }
    RegCloseKey(Key);
    return Ok ? std::string() : "the registry refused HKCU\\Software\\Lunacal";
}

}  // namespace registry_store
