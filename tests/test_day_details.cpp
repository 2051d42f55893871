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
#include "astro/horizon.h"
#include "civil/iana_zone.h"
#include "places/places.h"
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
        ASSERT_EQ(Got.size(), 7 + c.Events.size()) << Month.DayText(c.Day);
        EXPECT_EQ(Got[0], c.Head[0]);
        EXPECT_EQ(Got[1], c.Head[1]);
        EXPECT_EQ(Got[2].rfind("Возраст ", 0), 0u) << Got[2];
        if (!c.Age.empty()) {
            EXPECT_EQ(Got[2], c.Age);
        }
        EXPECT_EQ(Got[3].rfind("Освещённость ", 0), 0u) << Got[3];
        EXPECT_EQ(Got[4].rfind("Расстояние ", 0), 0u) << Got[4];
        EXPECT_EQ(Got[5].rfind("Луна в знаке ", 0), 0u) << Got[5];
        EXPECT_EQ(Got[6].rfind("в созвездии ", 0), 0u) << Got[6];
        for (std::size_t i = 0; i < c.Events.size(); ++i)
            EXPECT_EQ(Got[7 + i].rfind(c.Events[i], 0), 0u) << Got[7 + i];
    }
}

TEST(DayDetails, TheLitFractionAndTheDistanceOfTheFullMoonDay)
{
    const auto Moscow = civil::TIanaZone::Named("Europe/Moscow");
    const day_details::TMonthDetails Month(2026, 12, *Moscow);
    const std::vector<std::string> Got = Lines(Month.DayText(24));
    ASSERT_EQ(Got.size(), 9u);
    // The sign and the constellation at Moscow's midnight, and where the Moon passes
    // into the next during the day (the ingresses of astro/zodiac, in local time).
    EXPECT_EQ(Got[5], "Луна в знаке Близнецов, с 00:58 — в знаке Рака");
    EXPECT_EQ(Got[6], "в созвездии Тельца, с 01:52 — в созвездии Близнецов");
    // Ten and a half hours after the full moon the disk is still all but whole: to a
    // tenth of a per cent, as lunacal-cli day gives it.
    EXPECT_EQ(Got[3], "Освещённость 99,6" + Nbsp + "%");
    // Near the perigee of 356 641 km.
    const std::string Distance = Got[4].substr(std::string("Расстояние ").size());
    ASSERT_EQ(Distance.rfind("35", 0), 0u) << Distance;
    // "Перигей в HH:MM, NNN NNN км": within 3 minutes and 30 km of 11:32 (Moscow) and
    // 356 641 km, the figures this test was first written with (their source is not
    // recorded); the Swiss Ephemeris (DE431) gives 11:38 and 356 648 km, this theory,
    // whose series are truncated, 11:34.
    const std::string& Perigee = Got[8];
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

// The Moon over a place in a day's tooltip. The rises, sets and culminations are
// astro/horizon's (checked against the Swiss Ephemeris in tests/test_horizon_swe.cpp),
// the eclipses astro/eclipses' (tests/test_eclipses.cpp); the texts around them are the
// window's own, kept to catch a change.
// The places are those of the zones' table (tzdata's zone1970.tab), as the window takes
// them by default.
day_details::TSkyPlace ZoneSkyPlace(const char* Zone)
{
    const places::TPlace Place = places::ZonePlace(Zone).value();
    return {Place.Name, Place.Latitude, Place.Longitude, Place.Height};
}
const day_details::TSkyPlace MoscowPlace = ZoneSkyPlace("Europe/Moscow");
const day_details::TSkyPlace LosAngelesPlace = ZoneSkyPlace("America/Los_Angeles");
const day_details::TSkyPlace KolkataCoordinates{"", 22.5726L, 88.3639L, 0.0L};
const day_details::TSkyPlace OffAlgeria{"", 37.5L, 6.0L, 0.0L};
const day_details::TSkyPlace SydneyPlace = ZoneSkyPlace("Australia/Sydney");
const day_details::TSkyPlace ReykjavikPlace = ZoneSkyPlace("Atlantic/Reykjavik");
const day_details::TSkyPlace LongyearbyenPlace = ZoneSkyPlace("Arctic/Longyearbyen");

TEST(DayDetails, TheMoonOverAPlaceInADaysTooltip)
{
    struct SkyCase {
        const char* What;
        const char* Zone;
        day_details::TSkyPlace Place;
        std::uint16_t Year, Month, Day;
        std::vector<std::string> Lines;  // the lines the place adds, in order
    };
    const SkyCase Cases[] = {
        {"a day with a rise, a set and a culmination", "Europe/Moscow", MoscowPlace, 2026, 3, 4,
         {"Заход 07:22 · Восход 19:40", "Кульминация 00:59, высота 37°", "16-е лунные сутки с 19:40"}},
        {"a day without a culmination (23:26 the day before, 00:14 the day after)", "Europe/Moscow", MoscowPlace,
         2026, 3, 2, {"Заход 07:08 · Восход 16:49", "14-е лунные сутки с 16:49"}},
        {"a day without a rise: the lunar day lasts all day", "Europe/Moscow", MoscowPlace, 2026, 3, 8,
         {"Заход 07:49 · Луна не восходит", "Кульминация 03:53, высота 14°", "19-е лунные сутки весь день"}},
        {"a day without a set", "Europe/Moscow", MoscowPlace, 2026, 3, 22,
         {"Восход 06:57 · Луна не заходит", "Кульминация 15:26, высота 56°", "5-е лунные сутки с 06:57"}},
        {"a new moon: the 30th lunar day begins at the rise, the 1st at the new moon", "Europe/Moscow", MoscowPlace,
         2000, 1, 6, {"Восход 08:27 · Заход 16:07", "Кульминация 12:17, высота 12°", "30-е лунные сутки с 08:27, 1-е с 21:13"}},
        {"the polar night's Moon: under the horizon all day, culminating below it", "Arctic/Longyearbyen",
         LongyearbyenPlace, 2026, 6, 1,
         {"Луна весь день под горизонтом", "Кульминация 01:20, высота \u22121" "7°", "4-е лунные сутки весь день"}},
        {"above the horizon all day, a new moon beginning the 1st lunar day", "Arctic/Longyearbyen", LongyearbyenPlace,
         2026, 6, 15, {"Луна весь день над горизонтом", "Кульминация 13:18, высота 39°", "1-е лунные сутки с 04:54"}},
        {"two sets in a day", "Arctic/Longyearbyen", LongyearbyenPlace, 2026, 6, 22,
         {"Заход 00:04 · Восход 15:27 · Заход 22:44", "Кульминация 19:27, высота 4°", "4-е лунные сутки с 15:27"}},
        {"a total lunar eclipse the Moon is set for", "Europe/Moscow", MoscowPlace, 2026, 3, 3,
         {"Полное лунное затмение, 14:05–15:03 (полная фаза), не видно", "Заход 07:16 · Восход 18:16",
          "Кульминация 00:14, высота 44°", "15-е лунные сутки с 18:16"}},
        {"the same eclipse seen from Los Angeles", "America/Los_Angeles", LosAngelesPlace, 2026, 3, 3,
         {"Полное лунное затмение, 03:05–04:03 (полная фаза), видно", "Заход 06:24 · Восход 18:25",
          "16-е лунные сутки с 18:25"}},
        {"a partial lunar eclipse after moonset: its penumbral phase is seen before", "Europe/Moscow", MoscowPlace,
         2026, 8, 28,
         {"Частное лунное затмение, 05:34–08:52 (частная фаза), видна лишь полутеневая фаза 04:24–05:28",
          "Заход 05:28 · Восход 19:30",
          "Кульминация 00:18, высота 22°", "17-е лунные сутки с 19:30"}},
        {"a total solar eclipse at night", "Australia/Sydney", SydneyPlace, 2026, 8, 13,
         {"Полное солнечное затмение, в Сиднее не видно", "Восход 06:50 · Заход 17:57", "Кульминация 12:20, высота 42°",
          "1-е лунные сутки с 03:37, 2-е с 06:50"}},
        {"the same eclipse at sunset in Moscow: partial there, its greatest phase seen at sunset", "Europe/Moscow",
         MoscowPlace, 2026, 8, 12,
         {"Полное солнечное затмение, в Москве видно как частное 20:04–20:13, фаза 0,17 на закате",
          "Восход 03:55 · Заход 20:12",
          "Кульминация 12:18, высота 51°", "29-е лунные сутки с 03:55, 1-е с 20:37"}},
        {"and total in Reykjavik", "Atlantic/Reykjavik", ReykjavikPlace, 2026, 8, 12,
         {"Полное солнечное затмение, в Рейкьявике видно 16:47–18:47, фаза 1,04 (полная фаза 17:48–17:49)",
          "Восход 04:08 · Заход 21:51", "Кульминация 13:25, высота 42°", "22-е лунные сутки с 04:08, 1-е с 17:37"}},
        {"totality a minute after sunset: partial as seen", "Europe/Madrid", OffAlgeria, 2026, 8, 12,
         {"Полное солнечное затмение, в месте наблюдения видно как частное 19:41–20:32, фаза 0,99 на закате",
          "Восход 06:13 · Заход 20:32", "Кульминация 13:29, высота 69°", "29-е лунные сутки с 06:13, 1-е с 19:37"}},
        {"a lunar eclipse across midnight, on its first day", "Asia/Kolkata", KolkataCoordinates, 2025, 9,
         7,
         {"Полное лунное затмение, 23:01–00:23 (полная фаза), видно", "Заход 04:38 · Восход 17:37",
          "Кульминация 23:35, высота 61°", "16-е лунные сутки с 17:37"}},
        {"and on its second", "Asia/Kolkata", KolkataCoordinates, 2025, 9, 8,
         {"Полное лунное затмение, 23:01–00:23 (полная фаза), видно", "Заход 05:39 · Восход 18:13",
          "17-е лунные сутки с 18:13"}},
    };
    for (const SkyCase& c : Cases) {
        SCOPED_TRACE(c.What);
        const auto Zone = civil::TIanaZone::Named(c.Zone);
        const day_details::TMonthDetails Month(c.Year, c.Month, *Zone, c.Place);
        EXPECT_EQ(Month.SkyLines(c.Day), c.Lines);
        // At the end of the tooltip, after what it says without a place.
        const day_details::TMonthDetails Placeless(c.Year, c.Month, *Zone);
        std::string Expected = Placeless.DayText(c.Day);
        for (const std::string& Line : c.Lines)
            Expected += "\n" + Line;
        for (const std::string& Line : Month.SunLines(c.Day))
            Expected += "\n" + Line;
        EXPECT_EQ(Month.DayText(c.Day), Expected);
    }
}

// Each rise, set and culmination of the tooltips is one of horizon's events of that
// civil day asked for alone, at its local time: none on another day, none missing.
// The Sun's lines: its rise and set (the USNO's -50'), the white nights, the polar day
// and night, and the dark sky of the night that begins that evening, from the same
// sun_horizon events as `riseset --body sun` and `day`.
TEST(DayDetails, TheSunAndTheDarkSky)
{
    struct SunCase {
        const char* What;
        const char* Zone;
        day_details::TSkyPlace Place;
        std::uint16_t Year, Month, Day;
        std::vector<std::string> Lines;
    };
    const day_details::TSkyPlace Petersburg{"Санкт-Петербург", 59.9386L, 30.3141L, 0.0L};
    const day_details::TSkyPlace Tromso{"Тромсё", 69.6496L, 18.9560L, 0.0L};
    const SunCase Cases[] = {
        {"a December day in Moscow, the Moon up all night", "Europe/Moscow", MoscowPlace, 2026, 12, 24,
         {"Солнце 08:59–15:59", "Лунная ночь 18:21–06:38"}},
        {"a white night in Saint Petersburg: no dark sky", "Europe/Moscow", Petersburg, 2026, 6, 21,
         {"Солнце 03:35–22:26, белая ночь"}},
        {"the polar day in Tromsø", "Europe/Oslo", Tromso, 2026, 6, 21, {"Полярный день: Солнце не заходит"}},
        {"the polar night there, the Moon up through its dark sky", "Europe/Oslo", Tromso, 2026, 12, 24,
         {"Полярная ночь: Солнце не восходит", "Лунная ночь 16:58–06:30"}},
        {"a new moon's night: dark without the Moon", "Europe/Moscow", MoscowPlace, 2026, 12, 9,
         {"Солнце 08:46–15:57", "Тёмное небо 18:17–06:28, без Луны"}},
    };
    for (const SunCase& c : Cases) {
        SCOPED_TRACE(c.What);
        const auto Zone = civil::TIanaZone::Named(c.Zone);
        const day_details::TMonthDetails Month(c.Year, c.Month, *Zone, c.Place);
        EXPECT_EQ(Month.SunLines(c.Day), c.Lines);
    }
    // Without a place, none.
    const auto Moscow = civil::TIanaZone::Named("Europe/Moscow");
    EXPECT_TRUE(day_details::TMonthDetails(2026, 12, *Moscow).SunLines(24).empty());
}

TEST(DayDetails, TheRisesAndSetsOfEachCivilDay)
{
    struct Case {
        const char* Zone;
        day_details::TSkyPlace Place;
        std::uint16_t Year, Month;
    };
    const Case Cases[] = {{"Europe/Moscow", MoscowPlace, 2026, 12},
                          {"Pacific/Kiritimati", {"Киритимати", 1.87L, -157.4L, 0.0L}, 2027, 1},
                          {"America/New_York", {"Нью-Йорк", 40.7142L, -74.0064L, 0.0L}, 2026, 3}};  // DST on the 8th
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Zone);
        const auto Zone = civil::TIanaZone::Named(c.Zone);
        const day_details::TMonthDetails Month(c.Year, c.Month, *Zone, c.Place);
        for (int Day = 1; Day <= rtl::DaysInMonth(c.Year, c.Month); ++Day) {
            const timescale::TDaySpan Span = timescale::CivilDaySpan(c.Year, c.Month, static_cast<std::uint16_t>(Day), *Zone);
            // The rises and sets in the order they come, then the one the day lacks.
            std::string Wanted;
            bool Rises = false, Sets = false;
            for (const horizon::THorizonEvent& Event :
                 horizon::HorizonEvents(Span.Begin, Span.End, {c.Place.Latitude, c.Place.Longitude, c.Place.Height})) {
                const std::string Time = day_details::LocalTime(
                    timescale::UniversalToCivil(timescale::DynamicalToUniversal(Event.Instant), *Zone));
                const std::string Separator = Wanted.empty() ? "" : " · ";
                if (Event.Kind == horizon::THorizonEventKind::Moonrise)
                    Wanted += Separator + "Восход " + Time, Rises = true;
                if (Event.Kind == horizon::THorizonEventKind::Moonset)
                    Wanted += Separator + "Заход " + Time, Sets = true;
            }
            if (!Rises)
                Wanted += (Wanted.empty() ? "" : " · ") + std::string("Луна не восходит");
            if (!Sets)
                Wanted += (Wanted.empty() ? "" : " · ") + std::string("Луна не заходит");
            std::vector<std::string> Lines = Month.SkyLines(Day);
            std::erase_if(Lines, [](const std::string& Line) { return Line.find("затмение") != std::string::npos; });
            ASSERT_FALSE(Lines.empty());
            EXPECT_EQ(Lines[0], Wanted) << Day;
        }
    }
}

// The month's lunar days are those of horizon::LunarDays, found from the month's one sky:
// the same numbers, lunations and beginnings (and ends, but for the last, whose end lies
// past the month), where the new moon before the month is within the ten days of phases
// the month has, where it is not, at a polar place, in a month with two new moons, and
// in the month of the lunation 0.
TEST(DayDetails, TheLunarDaysAreHorizons)
{
    struct Case {
        day_details::TSkyPlace Place;
        std::uint16_t Year, Month;
    };
    const Case Cases[] = {{MoscowPlace, 2026, 12},       {MoscowPlace, 2026, 3},  {MoscowPlace, 2026, 8},
                          {LongyearbyenPlace, 2026, 6}, {LongyearbyenPlace, 2026, 12}, {SydneyPlace, 2026, 5},
                          {MoscowPlace, 2000, 1},       {MoscowPlace, 1, 2}};
    const auto Utc = civil::TIanaZone::Named("UTC");
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::to_string(c.Year) + "-" + std::to_string(c.Month) + " " + c.Place.Name);
        const day_details::TMonthDetails Month(c.Year, c.Month, *Utc, c.Place);
        const timescale::TDaySpan First = timescale::CivilDaySpan(c.Year, c.Month, 1, *Utc);
        const timescale::TDaySpan Last =
            timescale::CivilDaySpan(c.Year, c.Month, static_cast<std::uint16_t>(rtl::DaysInMonth(c.Year, c.Month)), *Utc);
        const std::vector<horizon::TLunarDay> Want =
            horizon::LunarDays(First.Begin, Last.End, {c.Place.Latitude, c.Place.Longitude, c.Place.Height});
        const std::vector<horizon::TLunarDay>& Got = Month.LunarDays();
        ASSERT_EQ(Got.size(), Want.size());
        for (std::size_t i = 0; i < Got.size(); ++i) {
            EXPECT_EQ(Got[i].Number, Want[i].Number) << i;
            EXPECT_EQ(Got[i].Lunation, Want[i].Lunation) << i;
            EXPECT_EQ(Got[i].Begin, Want[i].Begin) << i;
            if (i + 1 < Got.size()) {
                EXPECT_EQ(Got[i].End, Want[i].End) << i;
            }
        }
    }
}

// The panel and the screen reader's sentence mark the full or new moon that is an eclipse.
TEST(DayDetails, ThePhasesThatAreEclipses)
{
    const auto Moscow = civil::TIanaZone::Named("Europe/Moscow");
    const day_details::TMonthDetails March(2026, 3, *Moscow, MoscowPlace);
    const std::vector<std::string> Items = March.PhaseItems();
    ASSERT_FALSE(Items.empty());
    EXPECT_EQ(Items[0], "Полнолуние 3 мар. 14:38 (затмение)");
    EXPECT_EQ(Items[1], "Последняя четверть 11 мар. 12:39");
    EXPECT_NE(March.PhaseSummary().find("Полнолуние 3 марта в 14:38, полное лунное затмение; "), std::string::npos)
        << March.PhaseSummary();
    ASSERT_EQ(March.Eclipses().size(), 1u);
    // Without a place, the texts as they were.
    EXPECT_EQ(day_details::TMonthDetails(2026, 3, *Moscow).PhaseItems()[0], "Полнолуние 3 мар. 14:38");
    const day_details::TMonthDetails August(2026, 8, *Moscow, MoscowPlace);
    EXPECT_NE(August.PhaseSummary().find("Новолуние 12 августа в 20:37, полное солнечное затмение"), std::string::npos)
        << August.PhaseSummary();
    EXPECT_NE(August.PhaseSummary().find("Полнолуние 28 августа в 07:19, частное лунное затмение"), std::string::npos)
        << August.PhaseSummary();
    // A month without one.
    for (const std::string& Item : day_details::TMonthDetails(2026, 12, *Moscow, MoscowPlace).PhaseItems())
        EXPECT_EQ(Item.find("затмение"), std::string::npos) << Item;
}

// The window's start takes the panel's texts before the apsides and the Moon over the
// place are found, and the tooltips after: the same texts as details found at once,
// with and without an eclipse (March 2026 has a total lunar eclipse, whose line needs
// the sky; December 2026 a perigee on the 24th).
TEST(DayDetails, ThePanelFirstThenTheRestGivesTheSameTexts)
{
    const auto Moscow = civil::TIanaZone::Named("Europe/Moscow");
    for (const int Month : {3, 12}) {
        SCOPED_TRACE(Month);
        const day_details::TMonthDetails Now(2026, static_cast<std::uint16_t>(Month), *Moscow, MoscowPlace);
        day_details::TMonthDetails Later(2026, static_cast<std::uint16_t>(Month), *Moscow, MoscowPlace,
                                         day_details::TFind::PanelFirst);
        EXPECT_EQ(Later.PhaseLines(), Now.PhaseLines());
        EXPECT_EQ(Later.PhaseSummary(), Now.PhaseSummary());
        EXPECT_TRUE(Later.SkyLines(3).empty()) << "no rises and sets before the rest is found";
        EXPECT_TRUE(Later.LunarDays().empty());
        Later.Complete();
        Later.Complete();  // once: a second call adds no apsis nor eclipse line twice
        for (int Day = 1; Day <= 31; ++Day)
            EXPECT_EQ(Later.DayText(Day), Now.DayText(Day)) << Day;
    }
    // A place out of range raises at once, not when its sky is found.
    const auto Utc = civil::TIanaZone::Named("UTC");
    EXPECT_THROW(day_details::TMonthDetails(2026, 1, *Utc, {"", 0.0L, 181.0L, 0.0L}, day_details::TFind::PanelFirst),
                 rtl::EConvertError);
}

TEST(DayDetails, APlacesNameAfterV)
{
    struct Case {
        const char* Name;
        const char* Text;
    };
    const Case Cases[] = {
        {"Москва", "в Москве"},
        {"Новосибирск", "в Новосибирске"},
        {"Санкт-Петербург", "в Санкт-Петербурге"},
        {"Нью-Йорк", "в Нью-Йорке"},
        {"Шанхай", "в Шанхае"},
        {"Александрия", "в Александрии"},
        {"Осло", "в Осло"},
        {"Баку", "в Баку"},
        {"Владивосток", "во Владивостоке"},
        {"Франкфурт", "во Франкфурте"},
        {"Волгоград", "в Волгограде"},
        // The ending does not tell the case: the name as it is.
        {"Казань", "в г. Казань"},
        {"Ярославль", "в г. Ярославль"},
        {"Химки", "в г. Химки"},
        {"Нижний Новгород", "в г. Нижний Новгород"},
        {"Ростов-на-Дону", "в г. Ростов-на-Дону"},
        {"Елец", "в г. Елец"},
        {"London", "в г. London"},
        {"", "в месте наблюдения"},
    };
    for (const Case& c : Cases)
        EXPECT_EQ(day_details::InPlace(c.Name), c.Text) << c.Name;
}

TEST(DayDetails, APlaceAtTheEndsOfTheCalendar)
{
    const auto Utc = civil::TIanaZone::Named("UTC");
    // Before the first new moon of the year 1 the lunar day has no count: no line.
    const day_details::TMonthDetails January(1, 1, *Utc, MoscowPlace);
    EXPECT_EQ(January.SkyLines(1).size(), 2u);
    EXPECT_NE(January.SkyLines(31).back().find("лунные сутки"), std::string::npos) << January.SkyLines(31).back();
    const day_details::TMonthDetails December(9999, 12, *Utc, LongyearbyenPlace);
    EXPECT_FALSE(December.SkyLines(31).empty());
    EXPECT_THROW(day_details::TMonthDetails(2026, 1, *Utc, {"", 91.0L, 0.0L, 0.0L}), rtl::EConvertError);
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

// The panel's live line: the Moon up with its altitude and next set, or down with its
// next rise, and the lunar day in force, as day_sky::SkyAt finds them.
TEST(DayDetails, TheSkyNowInOneLine)
{
    const auto Moscow = civil::TIanaZone::Named("Europe/Moscow");
    // 2026-12-24 at Moscow: the Moon sets at 09:55 and rises at 15:53.
    const rtl::TDateTime Morning = timescale::UniversalToDynamical(rtl::EncodeDate(2026, 12, 24) + 6.0 / 24);  // 09:00 local
    EXPECT_EQ(day_details::NowLine(Morning, MoscowPlace, *Moscow),
              "Сейчас Луна над горизонтом, 4°, заход в 09:55, 16-е лунные сутки");
    const rtl::TDateTime Noon = timescale::UniversalToDynamical(rtl::EncodeDate(2026, 12, 24) + 9.0 / 24);
    EXPECT_EQ(day_details::NowLine(Noon, MoscowPlace, *Moscow),
              "Сейчас Луна под горизонтом, восход в 15:53, 16-е лунные сутки");
    // Late in the evening, the next set on the next day.
    const rtl::TDateTime Evening = timescale::UniversalToDynamical(rtl::EncodeDate(2026, 12, 24) + 20.0 / 24);
    const std::string Line = day_details::NowLine(Evening, MoscowPlace, *Moscow);
    EXPECT_EQ(Line.rfind("Сейчас Луна над горизонтом, ", 0), 0u) << Line;
    EXPECT_NE(Line.find(", заход в 25.12 "), std::string::npos) << Line;
    EXPECT_NE(Line.find(", 17-е лунные сутки"), std::string::npos) << Line;
}
