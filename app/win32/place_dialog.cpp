#include "app/win32/place_dialog.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/core/place_setting.h"
#include "app/core/window_core.h"
#include "app/win32/graphics_gdi.h"
#include "app/win32/place_dialog_ids.h"

namespace place_dialog {

namespace {

constexpr UINT_PTR SearchTimer = 1;
constexpr UINT SearchDelay = 150;  // ms after the last key: a search per pause

struct TState {
    places::TPlace ZoneCity;
    std::vector<places::TPlace> Found;
    TResult Result;
};

std::wstring Wide(std::string_view Utf8)
{
    return vcl::gdi::Utf8ToUtf16(std::string(Utf8));
}

std::string TextOf(HWND Dialog, int Id)
{
    HWND Control = GetDlgItem(Dialog, Id);
    const int Length = GetWindowTextLengthW(Control);
    std::wstring Text(static_cast<std::size_t>(Length) + 1, L'\0');
    GetWindowTextW(Control, Text.data(), Length + 1);
    Text.resize(static_cast<std::size_t>(Length));
    return vcl::gdi::Utf16ToUtf8(Text);
}

void SetText(HWND Dialog, int Id, std::string_view Utf8)
{
    SetDlgItemTextW(Dialog, Id, Wide(Utf8).c_str());
}

void Search(HWND Dialog, TState& State)
{
    KillTimer(Dialog, SearchTimer);
    const std::string Query = TextOf(Dialog, IDC_PLACE_SEARCH);
    State.Found = window_core::MatchZoneCities(Query);
    HWND List = GetDlgItem(Dialog, IDC_PLACE_MATCHES);
    SendMessageW(List, WM_SETREDRAW, FALSE, 0);
    SendMessageW(List, LB_RESETCONTENT, 0, 0);
    for (const places::TPlace& Place : State.Found)
        SendMessageW(List, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(window_core::PlaceItem(Place)).c_str()));
    SendMessageW(List, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(List, nullptr, TRUE);
    if (!State.Found.empty())
        SendMessageW(List, LB_SETCURSEL, 0, 0);
    const bool Blank = Query.find_first_not_of(" \t") == std::string::npos;
    SetText(Dialog, IDC_PLACE_STATUS, State.Found.empty() && !Blank ? window_core::PlaceNoMatches : "");
}

void Accept(HWND Dialog, TState& State)
{
    const std::string Typed = TextOf(Dialog, IDC_PLACE_COORDINATES);
    if (Typed.find_first_not_of(" \t") != std::string::npos) {
        const window_core::TTypedPlace Place = window_core::TypedPlace(Typed);
        if (!Place.Place) {
            SetText(Dialog, IDC_PLACE_STATUS, Place.Problem);
            SetFocus(GetDlgItem(Dialog, IDC_PLACE_COORDINATES));
            return;
        }
        State.Result = {true, place_setting::Normalized(*Place.Place)};
        EndDialog(Dialog, IDOK);
        return;
    }
    Search(Dialog, State);
    const LRESULT Row = SendDlgItemMessageW(Dialog, IDC_PLACE_MATCHES, LB_GETCURSEL, 0, 0);
    if (Row == LB_ERR || Row < 0 || static_cast<std::size_t>(Row) >= State.Found.size()) {
        SetText(Dialog, IDC_PLACE_STATUS, "Выберите город из списка или введите координаты.");
        SetFocus(GetDlgItem(Dialog, IDC_PLACE_SEARCH));
        return;
    }
    State.Result = {true, place_setting::Normalized(State.Found[static_cast<std::size_t>(Row)])};
    EndDialog(Dialog, IDOK);
}

INT_PTR CALLBACK DialogProc(HWND Dialog, UINT Message, WPARAM W, LPARAM L)
{
    auto* State = reinterpret_cast<TState*>(GetWindowLongPtrW(Dialog, DWLP_USER));
    switch (Message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(Dialog, DWLP_USER, L);
        State = reinterpret_cast<TState*>(L);
        SetWindowTextW(Dialog, Wide(window_core::PlaceDialogTitle).c_str());
        SetText(Dialog, IDC_PLACE_SEARCH_LABEL, window_core::PlaceSearchLabel);
        SetText(Dialog, IDC_PLACE_MATCHES_LABEL, std::string(window_core::PlaceMatchesName) + ":");
        SetText(Dialog, IDC_PLACE_COORDINATES_LABEL, window_core::PlaceCoordinatesLabel);
        SetText(Dialog, IDC_PLACE_ZONE, window_core::ZoneCityButton(State->ZoneCity));
        SetText(Dialog, IDOK, window_core::PlaceOk);
        SetText(Dialog, IDCANCEL, window_core::PlaceCancel);
        SendDlgItemMessageW(Dialog, IDC_PLACE_COORDINATES, EM_SETCUEBANNER, TRUE,
                            reinterpret_cast<LPARAM>(Wide(window_core::PlaceCoordinatesExample).c_str()));
        SendDlgItemMessageW(Dialog, IDC_PLACE_SEARCH, EM_LIMITTEXT, 200, 0);
        SendDlgItemMessageW(Dialog, IDC_PLACE_COORDINATES, EM_LIMITTEXT, 100, 0);
        SetFocus(GetDlgItem(Dialog, IDC_PLACE_SEARCH));
        return FALSE;  // the focus is set
    case WM_TIMER:
        if (W == SearchTimer && State)
            Search(Dialog, *State);
        return TRUE;
    case WM_COMMAND:
        if (!State)
            break;
        switch (LOWORD(W)) {
        case IDC_PLACE_SEARCH:
            if (HIWORD(W) == EN_CHANGE) {
                SetTimer(Dialog, SearchTimer, SearchDelay, nullptr);
                SetText(Dialog, IDC_PLACE_COORDINATES, "");
            }
            return TRUE;
        case IDC_PLACE_COORDINATES:
            if (HIWORD(W) == EN_CHANGE)
                SetText(Dialog, IDC_PLACE_STATUS, "");
            return TRUE;
        case IDC_PLACE_MATCHES:
            if (HIWORD(W) == LBN_DBLCLK)
                Accept(Dialog, *State);
            return TRUE;
        case IDC_PLACE_ZONE:
            State->Result = {true, std::nullopt};
            EndDialog(Dialog, IDOK);
            return TRUE;
        case IDOK:
            Accept(Dialog, *State);
            return TRUE;
        case IDCANCEL:
            State->Result = {};
            EndDialog(Dialog, IDCANCEL);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        KillTimer(Dialog, SearchTimer);
        break;
    }
    return FALSE;
}

}  // namespace

TResult Run(HINSTANCE Instance, HWND Owner, const places::TPlace& ZoneCity)
{
    TState State{ZoneCity, {}, {}};
    if (DialogBoxParamW(Instance, MAKEINTRESOURCEW(IDD_PLACE), Owner, DialogProc, reinterpret_cast<LPARAM>(&State)) <= 0)
        return {};
    return State.Result;
}

}  // namespace place_dialog
