// The controls of the dialog «Место наблюдения» (lunacal.rc's PLACE_DIALOG), shared
// by the resource script and app/win32/place_dialog.cpp.
#pragma once

#define IDD_PLACE 100
#define IDC_PLACE_SEARCH_LABEL 101
#define IDC_PLACE_SEARCH 102
#define IDC_PLACE_MATCHES_LABEL 103
#define IDC_PLACE_MATCHES 104
#define IDC_PLACE_COORDINATES_LABEL 105
#define IDC_PLACE_COORDINATES 106
#define IDC_PLACE_STATUS 107
#define IDC_PLACE_ZONE 108

// The controls of the dialog «Напоминания» (lunacal.rc's IDD_REMINDERS), for
// app/win32/reminders_dialog.cpp: a check box per kind (IDC_REMINDERS_KIND + the kind's
// place in reminders::KindNames), at the moment or before, the count and its unit.
#define IDD_REMINDERS 200
#define IDC_REMINDERS_KINDS_LABEL 201
#define IDC_REMINDERS_LEAD_LABEL 202
#define IDC_REMINDERS_AT_MOMENT 203
#define IDC_REMINDERS_BEFORE 204
#define IDC_REMINDERS_COUNT 205
#define IDC_REMINDERS_COUNT_SPIN 206
#define IDC_REMINDERS_UNIT 207
#define IDC_REMINDERS_KIND 210
