// The leap years every part that decides one is tested against: the Gregorian rule
// (every 4th year, but not a century unless it is divisible by 400) at the years
// where its three clauses part, and at both ends of the calendar's years 1..9999.
// The Julian calendar, which the Julian-day conversion keeps before 1582, knows only
// the first clause.
#pragma once

struct LeapYearCase {
    int Year;
    bool Gregorian, Julian;
    const char* Why;
};

inline constexpr LeapYearCase LeapYearCases[] = {
    {1, false, false, "the first year"},
    {4, true, true, "the first leap year"},
    {1900, false, true, "a century not divisible by 400"},
    {2000, true, true, "a century divisible by 400"},
    {2023, false, false, "not divisible by 4"},
    {2024, true, true, "divisible by 4"},
    {2100, false, true, "a century not divisible by 400"},
    {2400, true, true, "a century divisible by 400"},
    {9999, false, false, "the last year"},
};
