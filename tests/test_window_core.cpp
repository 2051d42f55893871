// The window core (app/core/window_core.h): the state and the actions both windows
// drive, their texts, the turning of the sheet and the details cache. The expected
// dates follow from the Gregorian calendar's rules and the pickers' documented
// ranges; the texts are the window's own, kept to catch a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "app/core/page_geometry.h"
#include "app/core/window_core.h"
#include "astro/timescale.h"

namespace {

using window_core::TAction;
using window_core::TDate;
using window_core::TKey;
using window_core::TWindowCore;

// A fixed today keeps every expectation independent of the clock. Each Today action, each GoToday
// and each fallback on opening lands on 2026-12-24.
constexpr TDate FixedToday{2026, 12, 24};

// Builds a window core that opens on OpenOn within Range, which defaults to the Qt picker's range.
// Its third argument is the callable the core asks for today, here always FixedToday.
TWindowCore Core(TDate OpenOn, window_core::TDateRange Range = window_core::QtPickerRange)
{
    return TWindowCore(Range, OpenOn, [] { return FixedToday; });
}

// One StepMonths check: What names the case in the trace, From is the date the core opens on,
// Months the signed count of months to step, and To both the returned and the shown date expected.
struct TStepCase {
    const char* What;
    window_core::TDateRange Range;
    TDate From;
    int Months;
    TDate To;
};

}  // namespace

// Two rules are checked. The day is cut to the target month's length: 2027-01-31 plus one month is
// 2027-02-28. Any result outside the range is clamped to the range's nearer end, not to the same
// day of the month: 9999-12-05 plus one gives 9999-12-31. Example: 2,000 months are 166 years and
// 8; December 2026 plus 8 months is August 2027, plus 166 years is August 2193.
TEST(WindowCore, StepsByMonthsWithinTheRange)
{
    const auto Qt = window_core::QtPickerRange;
    // In the Windows picker's range the first date is 1752-09-14. So 1753-03-05 less 12 months,
    // 1752-03-05, is clamped to it, while 1753-09-20 less 12 months, 1752-09-20, lies inside and
    // stands.
    const auto Windows = window_core::WindowsPickerRange;
    const TStepCase Cases[] = {
        {"a month on", Qt, {2026, 12, 24}, 1, {2027, 1, 24}},
        {"a month back across the year", Qt, {2027, 1, 24}, -1, {2026, 12, 24}},
        {"a longer month's last day to a shorter month's", Qt, {2027, 1, 31}, 1, {2027, 2, 28}},
        {"to a leap February", Qt, {2024, 1, 31}, 1, {2024, 2, 29}},
        {"a leap day a year on", Qt, {2024, 2, 29}, 12, {2025, 2, 28}},
        {"a leap day four years on", Qt, {2024, 2, 29}, 48, {2028, 2, 29}},
        {"a month on inside the last year", Qt, {9999, 1, 31}, 1, {9999, 2, 28}},
        {"a month back inside the last year", Qt, {9999, 12, 31}, -1, {9999, 11, 30}},
        {"into the last month", Qt, {9999, 11, 30}, 1, {9999, 12, 30}},
        {"past the last date", Qt, {9999, 12, 5}, 1, {9999, 12, 31}},
        {"a year past the last year", Qt, {9999, 6, 15}, 12, {9999, 12, 31}},
        {"before the Qt picker's first", Qt, {100, 1, 5}, -1, {100, 1, 1}},
        {"far before the first", Qt, {100, 3, 5}, -2000, {100, 1, 1}},
        {"before the Windows picker's first", Windows, {1753, 3, 5}, -12, {1752, 9, 14}},
        {"into the Windows picker's first month", Windows, {1753, 9, 20}, -12, {1752, 9, 20}},
        {"2,000 months on", Qt, {2026, 12, 24}, 2000, {2193, 8, 24}},
    };
    // Each case gets a fresh core. Checking both the return of StepMonths and Shown() proves that
    // the value handed back is the state kept.
    for (const TStepCase& c : Cases) {
        SCOPED_TRACE(c.What);
        TWindowCore Window = Core(c.From, c.Range);
        EXPECT_EQ(Window.StepMonths(c.Months), c.To);
        EXPECT_EQ(Window.Shown(), c.To);
    }
}

// A date the core cannot show is not refused outright. No date (all zeros) and an impossible day
// fall back to the clock's today. A real date before the range is clamped to the range's first
// date, for Qt's range and for the Windows one alike.
TEST(WindowCore, OpensOnTheDateAskedForOrToday)
{
    EXPECT_EQ(Core({2027, 3, 1}).Shown(), (TDate{2027, 3, 1}));
    EXPECT_EQ(Core({0, 0, 0}).Shown(), FixedToday) << "no date";
    EXPECT_EQ(Core({2027, 2, 30}).Shown(), FixedToday) << "no such day";
    EXPECT_EQ(Core({50, 1, 1}).Shown(), (TDate{100, 1, 1})) << "before the range";
    EXPECT_EQ(Core({1600, 1, 1}, window_core::WindowsPickerRange).Shown(), (TDate{1752, 9, 14}));
    TWindowCore Window = Core({2027, 3, 1});
    // SetOpenOn both records the date and shows it; OpenOn() returns it as given.
    Window.SetOpenOn({2030, 5, 5});
    EXPECT_EQ(Window.OpenOn(), (TDate{2030, 5, 5}));
    EXPECT_EQ(Window.Shown(), (TDate{2030, 5, 5}));
}

// Pick returns false and leaves the shown date as it was for an impossible day or a date outside
// the range. A half-typed year therefore never disturbs the page.
TEST(WindowCore, APickedDateOutsideTheRangeKeepsTheLastWholeOne)
{
    TWindowCore Window = Core({2026, 12, 24});
    // A year typed digit by digit: 2, 20, 202, then 2027.
    for (const TDate Typed : {TDate{2, 12, 24}, TDate{20, 12, 24}, TDate{202, 12, 24}}) {
        // Under the Qt range the first year is 100, so 2 and 20 are refused and 202 is taken.
        EXPECT_EQ(Window.Pick(Typed), Typed.Year >= 100) << Typed.Year;
    }
    EXPECT_EQ(Window.Shown(), (TDate{202, 12, 24}));
    EXPECT_FALSE(Window.Pick({2027, 2, 29})) << "no such day";
    // Year 10000 is past the Qt range's last date, 9999-12-31.
    EXPECT_FALSE(Window.Pick({10000, 1, 1}));
    EXPECT_EQ(Window.Shown(), (TDate{202, 12, 24}));
    TWindowCore OnWindows = Core({2026, 12, 24}, window_core::WindowsPickerRange);
    // Year 202 lies before the Windows range's first date, 1752-09-14, so only the later pick is
    // taken.
    EXPECT_FALSE(OnWindows.Pick({202, 12, 24}));
    EXPECT_TRUE(OnWindows.Pick({2027, 12, 24}));
    EXPECT_EQ(OnWindows.Shown(), (TDate{2027, 12, 24}));
}

// Ctrl turns PageUp and PageDown from a month into a year. Ctrl+Home, and any other key with or
// without Ctrl, maps to None.
TEST(WindowCore, TheKeyMap)
{
    struct TKeyCase {
        TKey Key;
        bool Control;
        TAction Action;
    };
    const TKeyCase Cases[] = {
        {TKey::PageUp, false, TAction::MonthBack},     {TKey::PageDown, false, TAction::MonthForward},
        {TKey::PageUp, true, TAction::YearBack},       {TKey::PageDown, true, TAction::YearForward},
        {TKey::Home, false, TAction::Today},           {TKey::Home, true, TAction::None},
        {TKey::Other, false, TAction::None},           {TKey::Other, true, TAction::None},
    };
    // TKey is printed as its integer value so that a failing case can be told apart.
    for (const TKeyCase& c : Cases)
        EXPECT_EQ(window_core::KeyAction(c.Key, c.Control), c.Action)
            << static_cast<int>(c.Key) << (c.Control ? " with Ctrl" : "");

    // Perform returns the date shown after the action. The four steps cancel out back to
    // 2030-05-05, None leaves it there, and Today jumps to the clock's date.
    TWindowCore Window = Core({2030, 5, 5});
    EXPECT_EQ(Window.Perform(TAction::YearForward), (TDate{2031, 5, 5}));
    EXPECT_EQ(Window.Perform(TAction::MonthBack), (TDate{2031, 4, 5}));
    EXPECT_EQ(Window.Perform(TAction::YearBack), (TDate{2030, 4, 5}));
    EXPECT_EQ(Window.Perform(TAction::MonthForward), (TDate{2030, 5, 5}));
    EXPECT_EQ(Window.Perform(TAction::None), (TDate{2030, 5, 5}));
    EXPECT_EQ(Window.Perform(TAction::Today), FixedToday);
}

// The arrow keys on the page move the selected day (the shown date); the expected
// dates follow from the Gregorian calendar's month lengths and leap years.
TEST(WindowCore, TheArrowsMoveTheSelectedDayAcrossMonthsWithinTheRange)
{
    const auto Qt = window_core::QtPickerRange;
    const auto Windows = window_core::WindowsPickerRange;
    struct TMoveCase {
        const char* What;
        window_core::TDateRange Range;
        TDate From;
        TKey Key;
        TDate To;
    };
    // The expected dates are checked against Gregorian month lengths. 2100 is divisible by 100 and
    // not by 400, so it is no leap year and 02-26 plus a week is 03-05. 2024 and 2000 are leap
    // years, so a week from 2024-02-26 is 03-04 and a week back from 2000-03-05 is 02-27. A move
    // that would leave the range stops at its edge: 9999-12-28 plus a week is 9999-12-31.
    const TMoveCase Cases[] = {
        {"a day on", Qt, {2026, 12, 17}, TKey::Right, {2026, 12, 18}},
        {"a day back", Qt, {2026, 12, 17}, TKey::Left, {2026, 12, 16}},
        {"a week on", Qt, {2026, 12, 17}, TKey::Down, {2026, 12, 24}},
        {"a week back", Qt, {2026, 12, 17}, TKey::Up, {2026, 12, 10}},
        {"past a 31-day month's end", Qt, {2026, 12, 31}, TKey::Right, {2027, 1, 1}},
        {"before a month's first day", Qt, {2027, 1, 1}, TKey::Left, {2026, 12, 31}},
        {"a week into the next month", Qt, {2026, 12, 28}, TKey::Down, {2027, 1, 4}},
        {"a week into the last month", Qt, {2027, 3, 3}, TKey::Up, {2027, 2, 24}},
        {"a 30-day month's end", Qt, {2026, 11, 30}, TKey::Right, {2026, 12, 1}},
        {"into a leap February's 29th", Qt, {2024, 3, 1}, TKey::Left, {2024, 2, 29}},
        {"out of a leap February", Qt, {2024, 2, 29}, TKey::Right, {2024, 3, 1}},
        {"a common February's end", Qt, {2027, 2, 28}, TKey::Right, {2027, 3, 1}},
        {"a week across a leap day", Qt, {2024, 2, 26}, TKey::Down, {2024, 3, 4}},
        {"a week across a common February's end", Qt, {2100, 2, 26}, TKey::Down, {2100, 3, 5}},
        {"a week back across 2000's leap day", Qt, {2000, 3, 5}, TKey::Up, {2000, 2, 27}},
        {"a week back across the year", Qt, {2027, 1, 3}, TKey::Up, {2026, 12, 27}},
        {"the last date stays", Qt, {9999, 12, 31}, TKey::Right, {9999, 12, 31}},
        {"a week past the last date stops at it", Qt, {9999, 12, 28}, TKey::Down, {9999, 12, 31}},
        {"back from the last date", Qt, {9999, 12, 31}, TKey::Up, {9999, 12, 24}},
        {"the Qt picker's first date stays", Qt, {100, 1, 1}, TKey::Left, {100, 1, 1}},
        {"a week before the Qt picker's first stops at it", Qt, {100, 1, 4}, TKey::Up, {100, 1, 1}},
        {"the Windows picker's first date stays", Windows, {1752, 9, 14}, TKey::Left, {1752, 9, 14}},
        {"a week before the Windows picker's first", Windows, {1752, 9, 17}, TKey::Up, {1752, 9, 14}},
        {"on from the Windows picker's first", Windows, {1752, 9, 14}, TKey::Down, {1752, 9, 21}},
    };
    for (const TMoveCase& c : Cases) {
        SCOPED_TRACE(c.What);
        TWindowCore Window = Core(c.From, c.Range);
        // The action is taken from PageKeyAction without Ctrl, so each case tests the key map and
        // the movement together.
        const TAction Action = window_core::PageKeyAction(c.Key, false);
        EXPECT_EQ(Window.Perform(Action), c.To);
        EXPECT_EQ(Window.Shown(), c.To);
    }
}

// PageKeyAction adds day and week moves for the four arrows on top of KeyAction. With Ctrl held
// the arrows give None on the page as well. PageUp, PageDown and Home map alike in both.
TEST(WindowCore, TheKeysOnThePage)
{
    struct TKeyCase {
        TKey Key;
        bool Control;
        TAction OnPage, InPicker;
    };
    const TKeyCase Cases[] = {
        {TKey::Left, false, TAction::DayBack, TAction::None},
        {TKey::Right, false, TAction::DayForward, TAction::None},
        {TKey::Up, false, TAction::WeekBack, TAction::None},
        {TKey::Down, false, TAction::WeekForward, TAction::None},
        {TKey::Left, true, TAction::None, TAction::None},
        {TKey::Down, true, TAction::None, TAction::None},
        {TKey::PageDown, false, TAction::MonthForward, TAction::MonthForward},
        {TKey::PageUp, true, TAction::YearBack, TAction::YearBack},
        {TKey::Home, false, TAction::Today, TAction::Today},
        {TKey::Other, false, TAction::None, TAction::None},
    };
    for (const TKeyCase& c : Cases) {
        SCOPED_TRACE(static_cast<int>(c.Key));
        EXPECT_EQ(window_core::PageKeyAction(c.Key, c.Control), c.OnPage);
        EXPECT_EQ(window_core::KeyAction(c.Key, c.Control), c.InPicker) << "the picker keeps its arrows";
    }
}

TEST(WindowCore, TheSelectedDayIsMarkedWhileThePageHasTheFocus)
{
    // MarkedDay reports 0 until the page has the focus, and from then on the shown date's day.
    TWindowCore Window = Core({2026, 12, 17});
    EXPECT_FALSE(Window.PageFocus());
    EXPECT_EQ(Window.MarkedDay(), 0) << "no marker: the page as it always was";
    Window.SetPageFocus(true);
    EXPECT_EQ(Window.MarkedDay(), 17);
    Window.Perform(TAction::WeekForward);
    EXPECT_EQ(Window.MarkedDay(), 24);
    // A click on a cell selects its day; a day the month has not changes nothing.
    EXPECT_TRUE(Window.SelectDay(31));
    EXPECT_EQ(Window.Shown(), (TDate{2026, 12, 31}));
    // Two months on from 2026-12-31 is cut to February's last day, 2027-02-28.
    Window.StepMonths(2);
    EXPECT_EQ(Window.Shown(), (TDate{2027, 2, 28}));
    // SelectDay returns false and changes nothing for a day the shown month lacks: 29 in February
    // 2027, or 0.
    EXPECT_FALSE(Window.SelectDay(29));
    EXPECT_FALSE(Window.SelectDay(0));
    EXPECT_EQ(Window.Shown(), (TDate{2027, 2, 28}));
    EXPECT_TRUE(Window.SelectDay(1));
    EXPECT_EQ(Window.MarkedDay(), 1);
    Window.SetPageFocus(false);
    EXPECT_EQ(Window.MarkedDay(), 0);
    EXPECT_EQ(Window.Shown(), (TDate{2027, 2, 1})) << "the selection stays the shown date";
    // The Windows picker's first month: a day before its first date is not selected.
    TWindowCore OnWindows = Core({1752, 9, 20}, window_core::WindowsPickerRange);
    // In September 1752 the Windows range starts on the 14th, so the 13th is refused although the
    // month has it.
    EXPECT_FALSE(OnWindows.SelectDay(13));
    EXPECT_TRUE(OnWindows.SelectDay(14));
}

// The window's own texts, kept to catch a change; the weekdays as a day's tooltip
// names them.
TEST(WindowCore, WhatAScreenReaderIsToldOfTheDays)
{
    // With the second argument true the cell's name gets a suffix marking today; otherwise the
    // text is passed through unchanged.
    EXPECT_EQ(window_core::DayCellName("24 декабря 2026, четверг", false), "24 декабря 2026, четверг");
    EXPECT_EQ(window_core::DayCellName("17 декабря 2026, четверг", true), "17 декабря 2026, четверг, сегодня");
    const std::vector<std::string_view> Headers = {window_core::ColumnHeader(0), window_core::ColumnHeader(1),
                                                   window_core::ColumnHeader(6)};
    // Column 0 is Sunday and 6 is Saturday; an index outside 0 to 6 gives an empty name.
    EXPECT_EQ(Headers, (std::vector<std::string_view>{"воскресенье", "понедельник", "суббота"}));
    EXPECT_EQ(window_core::ColumnHeader(7), "");
    EXPECT_EQ(window_core::ColumnHeader(-1), "");
}

// Wheel returns the signed count of months it moved and keeps whatever does not make a whole notch
// for the next call. Turning away from the user (positive) moves back.
TEST(WindowCore, TheWheelTakesWholeNotches)
{
    TWindowCore Window = Core({2026, 12, 24});
    // A notch towards the user (negative) is the next month.
    EXPECT_EQ(Window.Wheel(-window_core::WheelNotch), 1);
    EXPECT_EQ(Window.Shown(), (TDate{2027, 1, 24}));
    EXPECT_EQ(Window.Wheel(window_core::WheelNotch), -1);
    EXPECT_EQ(Window.Shown(), (TDate{2026, 12, 24}));
    // A touchpad's small steps add up; the rest is kept for the next turn.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Window.Wheel(-40), i == 2 ? 1 : 0) << i;
    EXPECT_EQ(Window.Shown(), (TDate{2027, 1, 24}));
    EXPECT_EQ(Window.Wheel(-100), 0);
    EXPECT_EQ(Window.Wheel(-20), 1) << "100 + 20 is a notch";
    // Three notches at once; a turn back undoes what was left over.
    EXPECT_EQ(Window.Wheel(3 * window_core::WheelNotch + 60), -3);
    EXPECT_EQ(Window.Wheel(-60), 0);
    EXPECT_EQ(Window.Shown(), (TDate{2026, 11, 24}));
    // What is left after a notch counts towards the next: 180, 60, 180, 60 are four
    // notches (a month each), not two.
    int Months = 0;
    for (const int Delta : {180, 60, 180, 60})
        Months += Window.Wheel(Delta);
    // Four notches back from 2026-11-24 give 2026-07-24.
    EXPECT_EQ(Months, -4);
    EXPECT_EQ(Window.Shown(), (TDate{2026, 7, 24}));
}

// The southern view is the user's setting: no step, key, pick, click, wheel, place or
// return to today changes it, either way.
TEST(WindowCore, TheSouthernViewHoldsThroughEveryAction)
{
    // Each run starts a fresh core with the setting and then drives every path that changes the
    // date or the place. Only the final value is compared with the setting.
    for (const bool Southern : {true, false}) {
        SCOPED_TRACE(Southern);
        TWindowCore Window = Core({2026, 12, 24});
        Window.SetSouthern(Southern);
        for (const TAction Action : {TAction::MonthBack, TAction::MonthForward, TAction::YearBack,
                                     TAction::YearForward, TAction::Today, TAction::DayBack, TAction::DayForward,
                                     TAction::WeekBack, TAction::WeekForward})
            Window.Perform(Action);
        Window.StepMonths(-2000);
        Window.StepDays(40);
        Window.Wheel(-3 * window_core::WheelNotch);
        Window.Pick({9999, 12, 31});
        Window.SelectDay(5);
        Window.SetPageFocus(true);
        // A place in the southern hemisphere is chosen, and even that leaves the view as the user
        // set it.
        Window.ChoosePlace(window_core::TypedPlace("-33.8688, 151.2093").Place);
        Window.SetOpenOn({2027, 1, 1});
        Window.GoToday();
        EXPECT_EQ(Window.Southern(), Southern);
    }
}

// The menu as both windows build it from PageMenu: each command once, under the label
// CommandLabel gives it (the Win32 program finds the southern item's label that way),
// separators only between groups, and only the southern view checkable. The About box's
// accuracy is that of the Moon's elongation against the Swiss Ephemeris
// (tests/events_report.cpp: median 1.73″, the test's limit 20″). A page's suggested
// file name has the year's four digits and the month's two for every year the picker
// holds.
TEST(WindowCore, TheMenuAndTheTexts)
{
    using window_core::TCommand;
    std::vector<TCommand> Commands;
    // One pass over PageMenu checks each entry. A separator has Command None; every other entry
    // must be new, labelled as CommandLabel labels it, and checkable exactly when ViewChoiceOf
    // yields a view.
    for (std::size_t i = 0; i < window_core::PageMenu.size(); ++i) {
        const window_core::TMenuEntry& Entry = window_core::PageMenu[i];
        if (Entry.Command == TCommand::None) {
            EXPECT_TRUE(i > 0 && i + 1 < window_core::PageMenu.size()) << "a separator at an end";
            EXPECT_NE(window_core::PageMenu[i - 1].Command, TCommand::None) << "two separators";
            continue;
        }
        EXPECT_EQ(std::count(Commands.begin(), Commands.end(), Entry.Command), 0) << Entry.Label;
        Commands.push_back(Entry.Command);
        EXPECT_EQ(window_core::CommandLabel(Entry.Command), Entry.Label);
        EXPECT_FALSE(Entry.Label.empty());
        EXPECT_EQ(Entry.Checkable, window_core::ViewChoiceOf(Entry.Command).has_value()) << Entry.Label;
    }
    // Together with the once-only check above, each of these eight commands appears exactly once,
    // so none has dropped out of the menu.
    for (const TCommand Command : {TCommand::Today, TCommand::Save, TCommand::Print, TCommand::ViewFromPlace,
                                   TCommand::ViewNorth, TCommand::Southern, TCommand::Place, TCommand::About})
        EXPECT_EQ(std::count(Commands.begin(), Commands.end(), Command), 1);

    // The second argument is the line break placed between lines. The first line is the title
    // followed by the version, and a doubled break separates paragraphs.
    const std::string About = window_core::AboutPlainText("1.2.3", "\n");
    EXPECT_EQ(About.substr(0, About.find('\n')), "Календарь фаз Луны 1.2.3");
    for (const char* Part : {"VSOP87", "ELP-2000/82", "DE431", "1,7″", "20″", "USGS", "Clementine", "GeoNames",
                             "CC BY 4.0", "CLDR", "tzdata", "\n\n"})
        EXPECT_NE(About.find(Part), std::string::npos) << Part;
    // About, in its structured form, gives four paragraphs.
    EXPECT_EQ(window_core::About("1.2.3").Paragraphs.size(), 4u);

    // Without a reason the message ends at the path; with one, the reason follows after a colon.
    EXPECT_EQ(window_core::SaveFailed("C:\\a.png"), "Страница не сохранена в C:\\a.png");
    EXPECT_EQ(window_core::SaveFailed("/tmp/a.png", "it is a folder"), "Страница не сохранена в /tmp/a.png: it is a folder");
    // The year is padded to four digits and the month to two, so 812-03-09 gives 0812-03. The day
    // does not appear in the name.
    const struct {
        TDate Shown;
        const char* Name;
    } Names[] = {{{100, 1, 1}, "lunacal-0100-01.png"}, {{812, 3, 9}, "lunacal-0812-03.png"},
                 {{2026, 12, 24}, "lunacal-2026-12.png"}, {{9999, 12, 31}, "lunacal-9999-12.png"}};
    for (const auto& c : Names)
        EXPECT_EQ(window_core::SuggestedFileName(c.Shown), c.Name);
}

TEST(WindowCore, ThePickersTextInRussian)
{
    // The day is not padded, the month is its abbreviation, and the year is padded to four digits,
    // as 0100 shows.
    EXPECT_EQ(window_core::PickerText({2027, 1, 1}), "1 янв. 2027");
    EXPECT_EQ(window_core::PickerText({100, 5, 31}), "31 мая 0100");
    EXPECT_EQ(window_core::PickerText({9999, 9, 30}), "30 сент. 9999");
    // MonthAbbreviation gives an empty string for a month outside 1 to 12.
    EXPECT_EQ(window_core::MonthAbbreviation(12), "дек.");
    EXPECT_EQ(window_core::MonthAbbreviation(0), "");
    EXPECT_EQ(window_core::MonthAbbreviation(13), "");
}

TEST(WindowCore, TurningTheSheetTurnsEachPictureInItsPlace)
{
    using namespace page_geometry;
    // A stride longer than the sheet's width checks that rows are found by the stride. The three
    // padding pixels of each row must stay untouched.
    const std::ptrdiff_t Stride = SheetWidth + 3;  // a row longer than the sheet
    std::vector<std::uint32_t> Sheet(static_cast<std::size_t>(Stride) * SheetHeight);
    // Giving every pixel its own value means that any pixel moved to the wrong place, or not
    // moved, shows up.
    std::iota(Sheet.begin(), Sheet.end(), 0u);
    const std::vector<std::uint32_t> Before = Sheet;
    ASSERT_TRUE(window_core::TurnSheetPictures(Sheet.data(), SheetWidth, SheetHeight, Stride));
    const auto At = [&](const std::vector<std::uint32_t>& Pixels, int x, int y) {
        return Pixels[static_cast<std::size_t>(y * Stride + x)];
    };
    int Turned = 0;
    for (int y = 0; y < SheetHeight; ++y)
        for (int x = 0; x < Stride; ++x) {
            bool Inside = false;
            for (int k = 0; k < SheetPictures; ++k) {
                // Pictures are laid out seven to a row: picture k sits in column k % 7 and row k /
                // 7, at the sheet's offset plus that many steps.
                const int Left = SheetLeft + SheetColumnStep * (k % 7), Top = SheetTop + SheetRowStep * (k / 7);
                if (x >= Left && x < Left + PictureSize && y >= Top && y < Top + PictureSize) {
                    Inside = true;
                    // (x, y) holds what was at the point opposite the square's centre.
                    ASSERT_EQ(At(Sheet, x, y), At(Before, 2 * Left + PictureSize - 1 - x, 2 * Top + PictureSize - 1 - y))
                        << k << ": " << x << ", " << y;
                }
            }
            // A pixel counts once however many squares it might fall in, so the total below also
            // proves that no two pictures overlap.
            if (Inside)
                ++Turned;
            else
                ASSERT_EQ(At(Sheet, x, y), At(Before, x, y)) << "outside the pictures: " << x << ", " << y;
        }
    // The count equals every pixel of every picture exactly once, so each square was visited
    // whole.
    EXPECT_EQ(Turned, SheetPictures * PictureSize * PictureSize);
    // Twice is the sheet as it was; a sheet of another size is left alone.
    window_core::TurnSheetPictures(Sheet.data(), SheetWidth, SheetHeight, Stride);
    EXPECT_EQ(Sheet, Before);
    // The function returns false and writes nothing for a size other than the sheet's or for a
    // null buffer; the sheet compared below is the one restored above.
    EXPECT_FALSE(window_core::TurnSheetPictures(Sheet.data(), SheetWidth - 1, SheetHeight, Stride));
    EXPECT_FALSE(window_core::TurnSheetPictures(nullptr, SheetWidth, SheetHeight, Stride));
    EXPECT_EQ(Sheet, Before);
}

TEST(WindowCore, TheDetailsCacheWorksOutAMonthOnce)
{
    // UTC as the zone keeps the months' details independent of the zone the tests run in.
    const timescale::TUniversalZone Utc;
    window_core::TDetailsCache Cache(Utc);
    const day_details::TMonthDetails* First = &Cache.For(2026, 12);
    EXPECT_EQ(First->Year(), 2026);
    EXPECT_EQ(First->Month(), 12);
    // For returns a reference into the cache. The same address on a second call shows the month
    // was not worked out again.
    EXPECT_EQ(&Cache.For(2026, 12), First) << "the same month: the details held";
    const day_details::TMonthDetails& Next = Cache.For(2027, 1);
    EXPECT_EQ(Next.Month(), 1);
    // Adopt takes ownership of details made elsewhere, and For then returns them for their month.
    Cache.Adopt(std::make_unique<day_details::TMonthDetails>(2030, 5, Utc));
    EXPECT_EQ(Cache.For(2030, 5).Year(), 2030);
    // Adopting null leaves the cache as it was, and For still returns 2030-05.
    Cache.Adopt(nullptr);
    EXPECT_EQ(Cache.For(2030, 5).Month(), 5);
    // Month 13 is not refused quietly: For throws rtl::EConvertError.
    EXPECT_THROW(Cache.For(2030, 13), rtl::EConvertError);
}

TEST(WindowCore, ThePlacesTexts)
{
    // Each coordinate is shown to four decimals with a decimal comma, its hemisphere taken from
    // its own sign.
    EXPECT_EQ(window_core::CoordinatesName(55.7558L, 37.6173L), "55,7558° с. ш., 37,6173° в. д.");
    // -33.86785 rounds to 33,8679. -0.00004 rounds to zero but keeps its negative sign, so it
    // still reads west.
    EXPECT_EQ(window_core::CoordinatesName(-33.86785L, -0.00004L), "33,8679° ю. ш., 0,0000° з. д.");
    // Signs that differ: each coordinate's own hemisphere (New York, Sydney).
    EXPECT_EQ(window_core::CoordinatesName(40.7128L, -74.0060L), "40,7128° с. ш., 74,0060° з. д.");
    EXPECT_EQ(window_core::CoordinatesName(-33.8688L, 151.2093L), "33,8688° ю. ш., 151,2093° в. д.");
    // A third number after the coordinates is the height in metres.
    const window_core::TTypedPlace Typed = window_core::TypedPlace("55.7558, 37.6173, 150");
    ASSERT_TRUE(Typed.Place.has_value());
    EXPECT_EQ(Typed.Place->Name, "55,7558° с. ш., 37,6173° в. д.");
    EXPECT_EQ(Typed.Place->Height, 150);
    EXPECT_EQ(window_core::SkyPlaceOf(*Typed.Place).Name, "") << "the texts say «в месте наблюдения»";
    // Each refusal with its specific reason, in Russian, as the command line gives it in
    // English.
    const struct {
        const char* Text;
        const char* Reason;
    } Refusals[] = {{"91, 0", "Широта 91 вне пределов от −90 до 90"},
                    {"95, 37", "Широта 95 вне пределов от −90 до 90"},
                    {"55.7558, 37.6173, 10000", "Высота 10000 м"},
                    {"55.7558", "Нет долготы"},
                    {"Москва", "Не координаты"}};
    // Each reason is compared as a prefix of Problem, so any detail that follows it may change
    // freely.
    for (const auto& Bad : Refusals) {
        const window_core::TTypedPlace Refused = window_core::TypedPlace(Bad.Text);
        EXPECT_FALSE(Refused.Place.has_value()) << Bad.Text;
        EXPECT_EQ(Refused.Problem.rfind(Bad.Reason, 0), 0u) << Bad.Text << ": " << Refused.Problem;
    }
    EXPECT_FALSE(window_core::TypedPlace("").Place.has_value());
    const places::TPlace Moscow = places::ZonePlace("Europe/Moscow").value();
    EXPECT_EQ(window_core::PlaceCaption(Moscow), "Место наблюдения: Москва");
    // The forms a caption may be shown in: whole, then the place alone, then its name
    // alone, each smaller and smaller.
    const std::vector<window_core::TCaptionForm> Forms =
        window_core::PlaceCaptionForms("Место наблюдения: Новосибирск, время местное");
    // Seven forms: the whole caption at 10 pixels, then the place with its time note at 10, 9 and
    // 8, then the name alone at 10, 9 and 8.
    ASSERT_EQ(Forms.size(), 7u);
    EXPECT_EQ(Forms[0].Text, "Место наблюдения: Новосибирск, время местное");
    EXPECT_EQ(Forms[0].PixelSize, 10);
    for (std::size_t i = 1; i < Forms.size(); ++i) {
        EXPECT_EQ(Forms[i].Text, i < 4 ? "Новосибирск, время местное" : "Новосибирск");
        EXPECT_EQ(Forms[i].PixelSize, 10 - static_cast<int>((i - 1) % 3));
    }
    // With no time note the place alone and the name alone are the same text, so it appears only
    // once: the whole caption and then three sizes. A text with no prefix has only itself.
    EXPECT_EQ(window_core::PlaceCaptionForms("Место наблюдения: Москва").size(), 4u);
    EXPECT_EQ(window_core::PlaceCaptionForms("Москва").size(), 1u);
    EXPECT_EQ(window_core::ZoneCityButton(Moscow), "Город часового пояса: Москва");
    EXPECT_EQ(window_core::PlaceItem(Moscow).rfind("Москва — Россия · 55,75", 0), 0u) << window_core::PlaceItem(Moscow);
    EXPECT_EQ(window_core::SkyPlaceOf(Moscow).Name, "Москва");
}

// The window's place: the zone's city until one is chosen, and back.
TEST(WindowCore, ThePlaceChosenAndTheZonesCity)
{
    // Built without a clock, so the constructor's third argument has a default.
    window_core::TWindowCore Window(window_core::QtPickerRange, {2026, 12, 24});
    EXPECT_EQ(Window.Place().Name, "Москва") << "the fallback before the front end sets its zone's";
    Window.SetDefaultPlace(places::ZonePlace("Asia/Novosibirsk").value());
    EXPECT_FALSE(Window.PlaceChosen());
    EXPECT_EQ(Window.Place().Name, "Новосибирск");
    // A typed place counts as chosen. Choosing nullopt drops it and returns to the zone's city set
    // by SetDefaultPlace.
    Window.ChoosePlace(window_core::TypedPlace("78.2232, 15.6267").Place);
    EXPECT_TRUE(Window.PlaceChosen());
    EXPECT_EQ(Window.Place().Latitude, 78.2232L);
    Window.ChoosePlace(std::nullopt);
    EXPECT_EQ(Window.Place().Name, "Новосибирск");
}

// The cache makes the month's details anew for another place, and drops details made
// for another place at the start.
TEST(WindowCore, TheDetailsFollowThePlace)
{
    const timescale::TUniversalZone Utc;
    window_core::TDetailsCache Cache(Utc);
    // Until SetPlace is called, details are made with no place.
    EXPECT_FALSE(Cache.For(2026, 12).Place().has_value());
    const day_details::TSkyPlace Moscow = window_core::SkyPlaceOf(places::ZonePlace("Europe/Moscow").value());
    Cache.SetPlace(Moscow);
    EXPECT_EQ(Cache.For(2026, 12).Place(), Moscow);
    // The phrase appears in a day's text only while the details have a place; clearing the place
    // makes it vanish again.
    EXPECT_NE(Cache.For(2026, 12).DayText(24).find("лунные сутки"), std::string::npos);
    // The adopted details have no place while the cache has one, so For keeps its own details for
    // the place.
    Cache.Adopt(std::make_unique<day_details::TMonthDetails>(2026, 11, Utc));
    EXPECT_EQ(Cache.For(2026, 12).Place(), Moscow) << "details without the place are not taken";
    Cache.SetPlace(std::nullopt);
    EXPECT_EQ(Cache.For(2026, 12).DayText(24).find("лунные сутки"), std::string::npos);
    // The panel's part first, the same details completed when a tooltip asks: the
    // perigee of the 24th and the rises and sets appear, the panel's lines stay.
    Cache.SetPlace(Moscow);
    // PanelFor gives details with only the panel's part worked out. A later For completes that
    // same object instead of building another, so its address and phase lines stay the same.
    const day_details::TMonthDetails* Panel = &Cache.PanelFor(2026, 12);
    const auto Lines = Panel->PhaseLines();
    EXPECT_EQ(Panel->DayText(24).find("Перигей"), std::string::npos);
    EXPECT_EQ(Panel->DayText(24).find("Восход"), std::string::npos);
    const day_details::TMonthDetails& Complete = Cache.For(2026, 12);
    EXPECT_EQ(&Complete, Panel) << "completed in place, not made anew";
    EXPECT_NE(Complete.DayText(24).find("Перигей"), std::string::npos);
    EXPECT_NE(Complete.DayText(24).find("Восход"), std::string::npos);
    EXPECT_EQ(Complete.PhaseLines(), Lines);
    EXPECT_EQ(&Cache.PanelFor(2026, 12), Panel) << "complete details serve the panel too";
}
