// registry_store_check: the Win32 program's settings store (app/win32/registry_store.h)
// under Wine, run by window_test.sh on an empty HKCU\Software\Lunacal (removed again at
// the end): a save writes only the setting saved, so that the values another program (a
// second window) wrote meanwhile stay, one the program does not read stays as it is, and
// a setting held already is not written again ("+55.75" stays); any other setting's key
// is named after its section and key.
// Prints "ok: ..." or "FAIL: ..." per check and "registry_store: N passed, M failed";
// exits 1 when a check failed.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/win32/graphics_gdi.h"
#include "app/win32/registry_store.h"
#include "check_report.h"
#include "tests/chosen_place.h"

namespace {

using check_report::Check;

constexpr const wchar_t* SettingsKey = L"Software\\Lunacal";

// Another program's write of a value.
void PutText(const wchar_t* Name, const std::wstring& Text)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, SettingsKey, Name, REG_SZ, Text.c_str(),
                    static_cast<DWORD>((Text.size() + 1) * sizeof(wchar_t)));
}

void PutNumber(const wchar_t* Name, DWORD Value)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, SettingsKey, Name, REG_DWORD, &Value, sizeof Value);
}

std::optional<std::wstring> Text(const wchar_t* Name)
{
    wchar_t Value[256] = {};
    DWORD Size = sizeof Value;
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, Name, RRF_RT_REG_SZ, nullptr, Value, &Size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(Value);
}

std::optional<DWORD> Number(const wchar_t* Name)
{
    DWORD Value = 0, Size = sizeof Value;
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, Name, RRF_RT_REG_DWORD, nullptr, &Value, &Size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return Value;
}

}  // namespace

int main()
{
    using settings_store::TSetting;
    using view_choice::TViewChoice;
    RegDeleteTreeW(HKEY_CURRENT_USER, SettingsKey);
    registry_store::TRegistryStore A, B;

    // A turns the southern view on; B, which read it off, chooses Tokyo.
    Check(A.Save(settings_store::TSettings{TViewChoice::South}, TSetting::View).empty(), "A saves the southern view");
    Check(B.Save(settings_store::TSettings{TViewChoice::FromPlace, TokyoChosen()}, TSetting::Place).empty(), "B saves a place");
    Check(Number(L"SouthernHemisphere") == 1u, "B's place kept A's southern view");
    Check(Text(L"PlaceZone") == L"Asia/Tokyo" && Text(L"PlaceName") == vcl::gdi::Utf8ToUtf16("Токио"),
          "B's place is there");
    // A, which has no place, turns the view off: B's place stays.
    Check(A.Save(settings_store::TSettings{TViewChoice::FromPlace}, TSetting::View).empty(), "A saves the view off");
    Check(Number(L"SouthernHemisphere") == 0u && Text(L"PlaceZone") == L"Asia/Tokyo",
          "A's view kept B's place");
    const settings_store::TSettings Read = A.Load();
    Check(Read.View == TViewChoice::FromPlace && Read.Place && Read.Place->Zone == "Asia/Tokyo", "both read back");

    // A value the program does not read stays through a save of another setting; a
    // place typed otherwise than the program writes it, held already, stays as typed.
    PutText(L"SouthernHemisphere", L"yes");
    PutText(L"PlaceLatitude", L"+35.6895");
    Check(A.Save(settings_store::TSettings{TViewChoice::FromPlace, TokyoChosen()}, TSetting::Place).empty(), "the place saved again");
    Check(Text(L"SouthernHemisphere") == L"yes", "an unread southern value stays as it was");
    Check(Text(L"PlaceLatitude") == L"+35.6895", "a place held already is not written again");
    PutNumber(L"SouthernHemisphere", 1);
    Check(A.Save(settings_store::TSettings{TViewChoice::South}, TSetting::View).empty() && A.Load().Place,
          "the view saved keeps the place");
    Check(A.Save(settings_store::TSettings{TViewChoice::South}, TSetting::Place).empty() && !Text(L"PlaceZone") && !A.Load().Place,
          "the zone's city chosen removes the place's values");
    // The view from the north: SouthernHemisphere 0 with MoonView 1, which a later
    // choice removes.
    Check(A.Save(settings_store::TSettings{TViewChoice::North}, TSetting::View).empty() &&
              Number(L"SouthernHemisphere") == 0u && Number(L"MoonView") == 1u && A.Load().View == TViewChoice::North,
          "the view from the north saved and read back");
    Check(A.Save(settings_store::TSettings{TViewChoice::FromPlace}, TSetting::View).empty() && !Number(L"MoonView") &&
              A.Load().View == TViewChoice::FromPlace,
          "the view as seen from the place removes MoonView");
    Check(registry_store::ValueName("reminders", "lead-time") == L"RemindersLeadTime" &&
              registry_store::ValueName("place", "name") == L"PlaceName" &&
              registry_store::ValueName("view", "southern-hemisphere") == L"SouthernHemisphere" &&
              registry_store::ValueName("view", "moon") == L"MoonView",
          "the values' names");

    RegDeleteTreeW(HKEY_CURRENT_USER, SettingsKey);
    return check_report::Finish("registry_store");
}
