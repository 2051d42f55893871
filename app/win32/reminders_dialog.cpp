#include "app/win32/reminders_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "app/core/window_core.h"
#include "app/win32/graphics_gdi.h"
#include "app/win32/place_dialog_ids.h"

namespace reminders_dialog {

namespace {

struct TState {
    reminders::TChoice Choice;
    bool Accepted = false;
};

void SetText(HWND Dialog, int Id, std::string_view Utf8)
{
    SetDlgItemTextW(Dialog, Id, vcl::gdi::ControlText(std::string(Utf8)).c_str());
}

std::size_t UnitOf(HWND Dialog)
{
    const LRESULT Unit = SendDlgItemMessageW(Dialog, IDC_REMINDERS_UNIT, CB_GETCURSEL, 0, 0);
    return Unit == CB_ERR ? 0 : static_cast<std::size_t>(Unit);
}

// A week at most, whatever the unit.
void LimitCount(HWND Dialog)
{
    const int Most = reminders::MaxLeadMinutes / reminders::LeadUnits[UnitOf(Dialog)].Minutes;
    SendDlgItemMessageW(Dialog, IDC_REMINDERS_COUNT_SPIN, UDM_SETRANGE32, 1, Most);
    const int Count = static_cast<int>(GetDlgItemInt(Dialog, IDC_REMINDERS_COUNT, nullptr, FALSE));
    if (Count > Most)
        SetDlgItemInt(Dialog, IDC_REMINDERS_COUNT, static_cast<UINT>(Most), FALSE);
}

void EnableLead(HWND Dialog)
{
    const bool Before = IsDlgButtonChecked(Dialog, IDC_REMINDERS_BEFORE) == BST_CHECKED;
    for (const int Id : {IDC_REMINDERS_COUNT, IDC_REMINDERS_COUNT_SPIN, IDC_REMINDERS_UNIT})
        EnableWindow(GetDlgItem(Dialog, Id), Before);
}

void Init(HWND Dialog, const reminders::TChoice& Choice)
{
    SetWindowTextW(Dialog, vcl::gdi::Utf8ToUtf16(std::string(reminders::DialogTitle)).c_str());
    SetText(Dialog, IDC_REMINDERS_KINDS_LABEL, reminders::DialogKindsLabel);
    for (std::size_t i = 0; i < reminders::KindNames.size(); ++i) {
        const int Id = IDC_REMINDERS_KIND + static_cast<int>(i);
        SetText(Dialog, Id, reminders::KindNames[i].Name);
        const bool On = std::find(Choice.Kinds.begin(), Choice.Kinds.end(), reminders::KindNames[i].Kind) !=
                        Choice.Kinds.end();
        CheckDlgButton(Dialog, Id, On ? BST_CHECKED : BST_UNCHECKED);
    }
    SetText(Dialog, IDC_REMINDERS_LEAD_LABEL, reminders::DialogLeadLabel);
    SetText(Dialog, IDC_REMINDERS_AT_MOMENT, reminders::DialogAtMoment);
    SetText(Dialog, IDC_REMINDERS_BEFORE, reminders::DialogBefore);
    for (const reminders::TLeadUnit& Unit : reminders::LeadUnits)
        SendDlgItemMessageW(Dialog, IDC_REMINDERS_UNIT, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(vcl::gdi::Utf8ToUtf16(std::string(Unit.Name)).c_str()));
    const reminders::TLeadShown Shown = reminders::ShownLead(Choice.LeadMinutes);
    SendDlgItemMessageW(Dialog, IDC_REMINDERS_UNIT, CB_SETCURSEL, Shown.Unit, 0);
    LimitCount(Dialog);
    SetDlgItemInt(Dialog, IDC_REMINDERS_COUNT, static_cast<UINT>(Shown.AtMoment ? 1 : Shown.Count), FALSE);
    CheckRadioButton(Dialog, IDC_REMINDERS_AT_MOMENT, IDC_REMINDERS_BEFORE,
                     Shown.AtMoment ? IDC_REMINDERS_AT_MOMENT : IDC_REMINDERS_BEFORE);
    EnableLead(Dialog);
    SetText(Dialog, IDOK, window_core::PlaceOk);
    SetText(Dialog, IDCANCEL, window_core::PlaceCancel);
}

reminders::TChoice ChoiceOf(HWND Dialog)
{
    reminders::TChoice Choice;
    for (std::size_t i = 0; i < reminders::KindNames.size(); ++i)
        if (IsDlgButtonChecked(Dialog, IDC_REMINDERS_KIND + static_cast<int>(i)) == BST_CHECKED)
            Choice.Kinds.push_back(reminders::KindNames[i].Kind);
    const bool AtMoment = IsDlgButtonChecked(Dialog, IDC_REMINDERS_AT_MOMENT) == BST_CHECKED;
    const int Count = static_cast<int>(GetDlgItemInt(Dialog, IDC_REMINDERS_COUNT, nullptr, FALSE));
    Choice.LeadMinutes = reminders::LeadOf(AtMoment, Count, UnitOf(Dialog)).value_or(0);
    return Choice;
}

INT_PTR CALLBACK DialogProc(HWND Dialog, UINT Message, WPARAM W, LPARAM L)
{
    auto* State = reinterpret_cast<TState*>(GetWindowLongPtrW(Dialog, DWLP_USER));
    switch (Message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(Dialog, DWLP_USER, L);
        Init(Dialog, reinterpret_cast<TState*>(L)->Choice);
        return TRUE;
    case WM_COMMAND:
        if (!State)
            break;
        switch (LOWORD(W)) {
        case IDC_REMINDERS_AT_MOMENT:
        case IDC_REMINDERS_BEFORE:
            EnableLead(Dialog);
            return TRUE;
        case IDC_REMINDERS_UNIT:
            if (HIWORD(W) == CBN_SELCHANGE)
                LimitCount(Dialog);
            return TRUE;
        case IDOK:
            State->Choice = ChoiceOf(Dialog);
            State->Accepted = true;
            EndDialog(Dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(Dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

std::optional<reminders::TChoice> Run(HINSTANCE Instance, HWND Owner, const reminders::TChoice& Choice)
{
    TState State{Choice};
    if (DialogBoxParamW(Instance, MAKEINTRESOURCEW(IDD_REMINDERS), Owner, DialogProc,
                        reinterpret_cast<LPARAM>(&State)) <= 0 ||
        !State.Accepted)
        return std::nullopt;
    return State.Choice;
}

}  // namespace reminders_dialog
