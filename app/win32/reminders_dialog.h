// reminders_dialog: the Win32 program's dialog «Напоминания» (the resource
// IDD_REMINDERS), as the Qt dialog is: a check box per kind with its Russian name, and
// at the moment or a number of minutes, hours or days before (at most a week). The
// kinds, names and units are the reminders' (app/core/reminders.h).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>

#include "app/core/reminders.h"

namespace reminders_dialog {

// Runs the dialog, modal over Owner, on Choice: the choice made, or nothing (cancelled).
std::optional<reminders::TChoice> Run(HINSTANCE Instance, HWND Owner, const reminders::TChoice& Choice);

}  // namespace reminders_dialog
