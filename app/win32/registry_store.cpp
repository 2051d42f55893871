#include "app/win32/registry_store.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cwchar>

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
constexpr const wchar_t* KindsValue = L"ReminderKinds";
constexpr const wchar_t* LeadValue = L"ReminderLeadMinutes";
constexpr const wchar_t* TrayValue = L"TrayIcon";
constexpr const wchar_t* GivenValue = L"RemindersGiven";
constexpr const wchar_t* RunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* RunValue = L"Lunacal";

// A REG_SZ value of the settings' key (none: absent or of another type).
std::optional<std::string> ReadText(const wchar_t* Name)
{
    DWORD Size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, Name, RRF_RT_REG_SZ, nullptr, nullptr, &Size) != ERROR_SUCCESS)
        return std::nullopt;
    std::wstring Value(Size / sizeof(wchar_t) + 1, L'\0');
    Size = static_cast<DWORD>(Value.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, Name, RRF_RT_REG_SZ, nullptr, Value.data(), &Size) != ERROR_SUCCESS)
        return std::nullopt;
    Value.resize(wcslen(Value.c_str()));
    return vcl::gdi::Utf16ToUtf8(Value);
}

// A DWORD value: absent (none), or its number; Other: there, of another type.
std::optional<DWORD> ReadNumber(const wchar_t* Name, bool& Other)
{
    DWORD Value = 0, Size = sizeof Value, Type = 0;
    Other = false;
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, Name, RRF_RT_ANY, &Type, nullptr, nullptr) != ERROR_SUCCESS)
        return std::nullopt;
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, Name, RRF_RT_REG_DWORD, nullptr, &Value, &Size) != ERROR_SUCCESS) {
        Other = true;
        return std::nullopt;
    }
    return Value;
}

bool WriteText(HKEY Key, const wchar_t* Name, const std::string& Text)
{
    const std::wstring Value = vcl::gdi::Utf8ToUtf16(Text);
    return RegSetValueExW(Key, Name, 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                          static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool WriteNumber(HKEY Key, const wchar_t* Name, DWORD Value)
{
    return RegSetValueExW(Key, Name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Value), sizeof Value) ==
           ERROR_SUCCESS;
}

// The reminders and the icon as read, what is not read said in Unread.
void ReadReminders(settings_store::TSettings& Settings)
{
    if (const std::optional<std::string> Kinds = ReadText(KindsValue)) {
        if (const auto Read = reminders::ParseKinds(*Kinds)) {
            Settings.Reminders.Kinds = *Read;
        } else {
            // Built piece by piece ("…" + a temporary string trips GCC 12's -Wrestrict).
            std::string Line = "ReminderKinds=";
            Line += *Kinds;
            Line += ": a kind that is not known";
            Settings.Unread.push_back(std::move(Line));
        }
    }
    bool Other = false;
    const std::optional<DWORD> Lead = ReadNumber(LeadValue, Other);
    if (Lead && *Lead <= static_cast<DWORD>(reminders::MaxLeadMinutes))
        Settings.Reminders.LeadMinutes = static_cast<int>(*Lead);
    else if (Lead || Other) {
        std::string Line = "ReminderLeadMinutes";
        if (Lead) {
            Line += '=';
            Line += std::to_string(*Lead);
        }
        Line += ": not a whole number of minutes 0..";
        Line += std::to_string(reminders::MaxLeadMinutes);
        Settings.Unread.push_back(std::move(Line));
    }
    const std::optional<DWORD> Tray = ReadNumber(TrayValue, Other);
    Settings.Tray = Tray && *Tray == 1;
}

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
    if (Section == "reminders" && Key == "kinds")
        return KindsValue;
    if (Section == "reminders" && Key == "lead-minutes")
        return LeadValue;
    if (Section == "view" && Key == "tray-icon")
        return TrayValue;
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
    settings_store::TSettings Settings(ReadView(), ReadPlace());
    ReadReminders(Settings);
    return Settings;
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
        } else if (Name == SouthernValue || Name == TrayValue) {
            Ok = WriteNumber(Key, Name.c_str(), *Entry.Text == "true" ? 1 : 0) && Ok;
        } else if (Name == ViewValue) {
            Ok = WriteNumber(Key, Name.c_str(),
                             static_cast<DWORD>(view_choice::ChoiceOfKey(*Entry.Text)
                                                    .value_or(view_choice::TViewChoice::FromPlace))) &&
                 Ok;
        } else if (Name == LeadValue) {
            // The lead as ChangeOf writes it, a whole number 0..MaxLeadMinutes.
            Ok = WriteNumber(Key, Name.c_str(), static_cast<DWORD>(reminders::ParseLead(*Entry.Text).value_or(0))) &&
                 Ok;
        } else {
            Ok = WriteText(Key, Name.c_str(), *Entry.Text) && Ok;
        }
    }
    RegCloseKey(Key);
    return Ok ? std::string() : Refused;
}

std::vector<bool> TRegistryLog::Mark(const std::vector<reminders::TGiven>& Marks, rtl::TDateTime Forget)
{
    const std::vector<bool> Unknown(Marks.size(), true);
    HANDLE Mutex = CreateMutexW(nullptr, FALSE, L"Local\\Lunacal.Reminders");
    if (Mutex == nullptr)
        return Unknown;
    const DWORD Waited = WaitForSingleObject(Mutex, 10000);
    if (Waited != WAIT_OBJECT_0 && Waited != WAIT_ABANDONED) {
        CloseHandle(Mutex);
        return Unknown;
    }
    std::vector<reminders::TGiven> Entries = reminders::ParseLog(ReadText(GivenValue).value_or(""));
    std::vector<bool> New = reminders::MarkEntries(Entries, Marks, Forget);
    if (std::find(New.begin(), New.end(), true) != New.end()) {
        HKEY Key;
        bool Ok = RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &Key,
                                  nullptr) == ERROR_SUCCESS;
        if (Ok) {
            Ok = WriteText(Key, GivenValue, reminders::LogText(Entries));
            RegCloseKey(Key);
        }
        if (!Ok)
            New = Unknown;
    }
    ReleaseMutex(Mutex);
    CloseHandle(Mutex);
    return New;
}

bool StartsAtLogin()
{
    return RegGetValueW(HKEY_CURRENT_USER, RunKey, RunValue, RRF_RT_REG_SZ, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

std::string SetStartAtLogin(bool On)
{
    HKEY Key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, RunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &Key, nullptr) !=
        ERROR_SUCCESS)
        return "the registry refused HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    bool Ok = true;
    if (On) {
        wchar_t Path[MAX_PATH + 1] = {};
        const DWORD Length = GetModuleFileNameW(nullptr, Path, MAX_PATH + 1);
        Ok = Length > 0 && Length <= MAX_PATH;
        if (Ok) {
            const std::wstring Command = L"\"" + std::wstring(Path) + L"\" --tray";
            Ok = RegSetValueExW(Key, RunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(Command.c_str()),
                                static_cast<DWORD>((Command.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
        }
    } else {
        const LSTATUS Status = RegDeleteValueW(Key, RunValue);
        Ok = Status == ERROR_SUCCESS || Status == ERROR_FILE_NOT_FOUND;
    }
    RegCloseKey(Key);
    return Ok ? std::string() : "the registry refused the Run value";
}

}  // namespace registry_store
