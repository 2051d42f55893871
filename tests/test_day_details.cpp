// The day details both front ends show: a day's tooltip and the month's phases in the
// panel (times to the minute, local time). The phases' instants are the Swiss
// Ephemeris's (DE431) to the minute; the texts around them are the window's own,
// kept to catch a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/day_details.h"
#include "civil/iana_zone.h"
#include "rtl/sysutils.h"

namespace {

std::vector<std::string> Lines(const std::string& Text)
{
    std::vector<std::string> Result;
    std::size_t Start = 0;
    for (std::size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
        Result.push_back(Text.substr(Start, End - Start));
    Result.push_back(Text.substr(Start));
    return Result;
}

const std::string Nbsp = "\u00A0";

TEST(DayDetails, TheTooltipOfADay)
{
    // The Swiss Ephemeris's (DE431) instants, to the minute: full moon 2026-12-24
    // 01:28 UT, a supermoon, with the perigee the same day (08:34 UT in this theory,
    // 08:38 in the Swiss Ephemeris); new moon 2026-12-09 00:52 UT; first quarter
    // 2026-12-17 05:43 UT; new moon 2017-11-18 11:42 UT. The ages (0.010577882 at noon
    // TT, as lunacal-cli month prints it) are this library's own, kept to catch a change.
    struct DayCase {
        const char* What;
        const char* Zone;
        std::uint16_t Year, Month, Day;
        std::vector<std::string> Head;    // the first lines: date, phase name
        std::string Age;                   // the age line
        std::vector<std::string> Events;  // the lines after the distance
    };
    const DayCase Cases[] = {
        {"a full moon that is a supermoon, and a perigee", "Europe/Moscow", 2026, 12, 24,
         {"24 декабря 2026, четверг", "Полнолуние"}, "",
         {"Полнолуние в 04:28, суперлуние", "Перигей"}},
        {"a first quarter", "Europe/Moscow", 2026, 12, 17,
         {"17 декабря 2026, четверг", "Первая четверть"}, "", {"Первая четверть в 08:43"}},
        {"a new moon", "Europe/Moscow", 2026, 12, 9, {"9 декабря 2026, среда", "Новолуние"}, "",
         {"Новолуние в 03:52"}},
        {"the same new moon on the evening before, in New York", "America/New_York", 2026, 12, 8,
         {"8 декабря 2026, вторник", "Новолуние"}, "", {"Новолуние в 19:52"}},
        {"the day after it there: no event", "America/New_York", 2026, 12, 9,
         {"9 декабря 2026, среда", "Растущий серп"}, "", {}},
        {"an ordinary day", "Europe/Moscow", 2026, 12, 13, {"13 декабря 2026, воскресенье", "Растущий серп"}, "",
         {}},
        {"a new moon in UTC, the age as the page takes it", "UTC", 2017, 11, 18, {"18 ноября 2017, суббота", "Новолуние"},
         "Возраст 0,0" + Nbsp + "сут.", {"Новолуние в 11:42"}},
        {"the day before: the age 28.622555581", "UTC", 2017, 11, 17, {"17 ноября 2017, пятница", "Убывающий серп"},
         "Возраст 28,6" + Nbsp + "сут.", {}},
    };
    for (const DayCase& c : Cases) {
        SCOPED_TRACE(c.What);
        const auto Zone = civil::TIanaZone::Named(c.Zone);
        const day_details::TMonthDetails Month(c.Year, c.Month, *Zone);
        const std::vector<std::string> Got = Lines(Month.DayText(c.Day));
        ASSERT_EQ(Got.size(), 5 + c.Events.size()) << Month.DayText(c.Day);
        EXPECT_EQ(Got[0], c.Head[0]);
        EXPECT_EQ(Got[1], c.Head[1]);
        EXPECT_EQ(Got[2].rfind("Возраст ", 0), 0u) << Got[2];
        if (!c.Age.empty()) {
            EXPECT_EQ(Got[2], c.Age);
        }
        EXPECT_EQ(Got[3].rfind("Освещённость ", 0), 0u) << Got[3];
        EXPECT_EQ(Got[4].rfind("Расстояние ", 0), 0u) << Got[4];
        for (std::size_t i = 0; i < c.Events.size(); ++i)
            EXPECT_EQ(Got[5 + i].rfind(c.Events[i], 0), 0u) << Got[5 + i];
    }
}

TEST(DayDetails, TheLitFractionAndTheDistanceOfTheFullMoonDay)
{
    const auto Moscow = civil::TIanaZone::Named("Europe/Moscow");
    const day_details::TMonthDetails Month(2026, 12, *Moscow);
    const std::vector<std::string> Got = Lines(Month.DayText(24));
    ASSERT_EQ(Got.size(), 7u);
    // Ten and a half hours after the full moon the disk is still all but whole.
    EXPECT_TRUE(Got[3] == "Освещённость 100" + Nbsp + "%" || Got[3] == "Освещённость 99" + Nbsp + "%") << Got[3];
    // Near the perigee of 356 641 km.
    const std::string Distance = Got[4].substr(std::string("Расстояние ").size());
    ASSERT_EQ(Distance.rfind("35", 0), 0u) << Distance;
    // "Перигей в HH:MM, NNN NNN км": within 3 minutes and 30 km of 11:32 (Moscow) and
    // 356 641 km, the figures this test was first written with (their source is not
    // recorded); the Swiss Ephemeris (DE431) gives 11:38 and 356 648 km, this theory,
    // whose series are truncated, 11:34.
    const std::string& Perigee = Got[6];
    ASSERT_EQ(Perigee.rfind("Перигей в 11:", 0), 0u) << Perigee;
    const int Minute = std::atoi(Perigee.substr(std::string("Перигей в 11:").size(), 2).c_str());
    EXPECT_LE(std::abs(Minute - 32), 3) << Perigee;
    const std::size_t Comma = Perigee.find(", ");
    ASSERT_NE(Comma, std::string::npos);
    std::string Digits;
    for (const char c : Perigee.substr(Comma + 2))
        if (c >= '0' && c <= '9')
            Digits += c;
    EXPECT_LE(std::abs(std::atoi(Digits.c_str()) - 356641), 30) << Perigee;
    EXPECT_NE(Perigee.find("356" + Nbsp), std::string::npos) << "grouped digits: " << Perigee;
}

TEST(DayDetails, TheMonthsPhasesInTwoLines)
{
    const auto Moscow = civil::TIanaZone::Named("Europe/Moscow");
    const day_details::TMonthDetails December(2026, 12, *Moscow);
    const auto [First, Second] = December.PhaseLines();
    EXPECT_NE(First.find("Новолуние 9 дек. 03:52 · Первая четверть 17 дек. 08:43"), std::string::npos) << First;
    EXPECT_EQ(Second.rfind("Полнолуние 24 дек. 04:28", 0), 0u) << Second;
    // Five phases this month (two last quarters): three on the first line.
    const std::vector<std::string> Items = December.PhaseItems();
    ASSERT_EQ(Items.size(), 5u);
    EXPECT_EQ(First, Items[0] + " · " + Items[1] + " · " + Items[2]);
    EXPECT_EQ(Second, Items[3] + " · " + Items[4]);
    EXPECT_EQ(Items[0].rfind("Последняя четверть 1 дек. ", 0), 0u) << Items[0];
    EXPECT_NE(December.PhaseSummary().find("Полнолуние 24 декабря в 04:28"), std::string::npos)
        << December.PhaseSummary();
    // Every month has four or five.
    const auto Utc = civil::TIanaZone::Named("UTC");
    for (std::uint16_t Month = 1; Month <= 12; ++Month) {
        const std::size_t Count = day_details::TMonthDetails(2027, Month, *Utc).PhaseItems().size();
        EXPECT_TRUE(Count == 4 || Count == 5) << Month << ": " << Count;
    }
}

// Each phase on the civil day it falls on, in every text of the window: the panel's
// items, the screen reader's sentence and the day's tooltip. The last quarter of
// 2016-07-26 22:59:42 UT (the program's own instant; the almanacs give 23:00 UT) is
// 23:59:42 in London: 23:59 on the 26th. The last quarter of 2026-12-30 19:00 UT is
// 22:00 in Moscow, an evening: still the 30th, not the day nearest to it.
TEST(DayDetails, EveryPhaseOnTheDayItFallsOn)
{
    const auto London = civil::TIanaZone::Named("Europe/London");
    const day_details::TMonthDetails July(2016, 7, *London);
    const std::vector<std::string> Items = July.PhaseItems();
    EXPECT_NE(std::find(Items.begin(), Items.end(), "Последняя четверть 26 июл. 23:59"), Items.end())
        << July.PhaseLines()[0] << " / " << July.PhaseLines()[1];
    EXPECT_NE(July.PhaseSummary().find("Последняя четверть 26 июля в 23:59"), std::string::npos) << July.PhaseSummary();
    EXPECT_EQ(Lines(July.DayText(26)).back(), "Последняя четверть в 23:59");
    EXPECT_EQ(Lines(July.DayText(26))[1], "Последняя четверть");
    EXPECT_EQ(July.DayText(27).find("Последняя четверть"), std::string::npos) << July.DayText(27);

    const auto Moscow = civil::TIanaZone::Named("Europe/Moscow");
    const day_details::TMonthDetails December(2026, 12, *Moscow);
    EXPECT_EQ(December.PhaseItems().back(), "Последняя четверть 30 дек. 22:00");
    EXPECT_EQ(Lines(December.DayText(30)).back(), "Последняя четверть в 22:00");
    EXPECT_EQ(Lines(December.DayText(31))[1], "Убывающий серп");
}

// The apsides' lines carry their distance; the screen reader's sentence is the phases
// with their dates, joined by "; " (the program's own texts, kept to catch a change;
// lunacal-cli events 2026-12 --tz Europe/Moscow prints the same minutes and distances).
TEST(DayDetails, TheApsidesDistanceAndTheSentenceOfTheMonth)
{
    const auto Moscow = civil::TIanaZone::Named("Europe/Moscow");
    const day_details::TMonthDetails December(2026, 12, *Moscow);
    EXPECT_EQ(Lines(December.DayText(11)).back(), "Апогей в 09:46, 406" + Nbsp + "417" + Nbsp + "км");
    EXPECT_EQ(Lines(December.DayText(24)).back(), "Перигей в 11:34, 356" + Nbsp + "651" + Nbsp + "км");
    EXPECT_EQ(December.PhaseSummary(),
              "Последняя четверть 1 декабря в 09:09; Новолуние 9 декабря в 03:52; Первая четверть 17 декабря в "
              "08:43; Полнолуние 24 декабря в 04:28; Последняя четверть 30 декабря в 22:00");
}

TEST(DayDetails, NumbersAsTheyAreWritten)
{
    struct TimeCase { double Fraction; const char* Text; };
    const TimeCase Times[] = {
        {0.0, "00:00"},
        {0.5, "12:00"},
        {29.0 / 86400, "00:00"},
        {31.0 / 86400, "00:01"},
        {(86400.0 - 45) / 86400, "23:59"},
        {(86400.0 - 20) / 86400, "23:59"},  // stays on its day
    };
    for (const TimeCase& t : Times)
        EXPECT_EQ(day_details::LocalTime(46000.0 + t.Fraction), t.Text) << t.Fraction;
    struct DistanceCase { rtl::Extended Km; std::string Text; };
    const DistanceCase Distances[] = {
        {356641.4L, "356" + Nbsp + "641" + Nbsp + "км"},
        {405000.5L, "405" + Nbsp + "001" + Nbsp + "км"},
        {999.0L, "999" + Nbsp + "км"},
        {1000.0L, "1" + Nbsp + "000" + Nbsp + "км"},
    };
    for (const DistanceCase& d : Distances)
        EXPECT_EQ(day_details::Kilometres(d.Km), d.Text);
}

TEST(DayDetails, DaysAndMonthsThatDoNotExist)
{
    const auto Utc = civil::TIanaZone::Named("UTC");
    const day_details::TMonthDetails February(2027, 2, *Utc);
    EXPECT_TRUE(February.DayText(0).empty());
    EXPECT_TRUE(February.DayText(29).empty());
    EXPECT_FALSE(February.DayText(28).empty());
    EXPECT_THROW(day_details::TMonthDetails(2027, 13, *Utc), rtl::EConvertError);
    // The span's ends: the first and the last month of the calendar.
    EXPECT_FALSE(day_details::TMonthDetails(1, 1, *Utc).DayText(1).empty());
    EXPECT_FALSE(day_details::TMonthDetails(9999, 12, *Utc).DayText(31).empty());
}

}  // namespace
