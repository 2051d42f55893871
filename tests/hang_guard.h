// The deadline of a test's wait for something the program does by itself (a tooltip
// hides, a page is drawn, a worker settles): long enough that a loaded machine always
// gets there, so that it only ends a hang. How fast things are is measured by the
// benchmarks, never asserted by a test.
#pragma once

#include <chrono>

inline constexpr int HangGuardMs = 120000;
inline constexpr std::chrono::milliseconds HangGuard{HangGuardMs};
