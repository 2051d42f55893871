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
