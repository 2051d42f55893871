// day_view (Win32): the Win32 program's day view, «Подробнее о дне», as the Qt window's
// (app/day_view_qt.h): the Moon as seen, the moment named under it, the day's facts in a
// list and the chart of the night, both pictures drawn through the drawing layer's GDI
// back end by the same code as on Linux; each picture a static control whose text is
// its accessible name and description. Modal over its owner; Esc or «Закрыть» closes it.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "app/day_view.h"

namespace day_view_win32 {

// The controls' identifiers, for the checks under Wine.
inline constexpr int IdMoon = 101, IdMoment = 102, IdFacts = 103, IdChart = 104;

// The window class of the view, for the checks under Wine.
inline constexpr const wchar_t* ClassName = L"TDayView";

// Runs the view, modal over Owner, until it is closed.
void Run(HINSTANCE Instance, HWND Owner, const day_view::TDayView& View);

}  // namespace day_view_win32
