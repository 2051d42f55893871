#include "app/day_details.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "astro/moon.h"
#include "rtl/sysutils.h"

using horizon::THorizonEvent;
using horizon::THorizonEventKind;

namespace day_details {

namespace {

using events::TEventKind;
using events::TMoonEvent;
using rtl::Extended;
using rtl::TDateTime;

constexpr const char* NoBreakSpace = "\u00A0";

// The months in the genitive, as a date is written ("24 декабря"), and their usual
// short forms.
constexpr const char* MonthsGenitive[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                            "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
constexpr const char* MonthsShort[12] = {"янв.", "февр.", "мар.", "апр.",  "мая",   "июн.",
                                         "июл.", "авг.",  "сент.", "окт.", "нояб.", "дек."};
// 1 = Sunday, as rtl::DayOfWeek counts.
constexpr const char* Weekdays[7] = {"воскресенье", "понедельник", "вторник", "среда",
                                     "четверг",     "пятница",     "суббота"};

struct TCivil {
    std::uint16_t Year, Month, Day;
    TDateTime Instant;  // civil, as a TDateTime
};

TCivil ToCivil(TDateTime Dynamical, const timescale::TZoneOffsets& Zone)
{
    const TDateTime Civil = timescale::UniversalToCivil(timescale::DynamicalToUniversal(Dynamical), Zone);
    TCivil Result{0, 0, 0, Civil};
    rtl::DecodeDate(std::floor(Civil), Result.Year, Result.Month, Result.Day);
    return Result;
}

// "14,3", "0,45": Places decimals (1 or 2) with the decimal comma.
std::string Decimals(Extended Value, int Places)
{
    char Text[32];
    // As a double: the ages (0..29.6 days) and magnitudes need no more, and printf's
    // long double is not the same on every C library (mingw-w64's msvcrt has none).
    std::snprintf(Text, sizeof Text, "%.*f", Places, static_cast<double>(Value));
    std::string Result(Text);
    for (char& c : Result)
        if (c == '.')
            c = ',';
    return Result;
}

// The text of an event at its local time: "Полнолуние в 04:28, суперлуние",
// "Перигей в 11:32, 356 641 км".
std::string EventText(const TMoonEvent& Event, TDateTime Civil)
{
    std::string Text = std::string(events::EventName(Event.Kind)) + " в " + LocalTime(Civil);
    if (Event.Kind == TEventKind::Perigee || Event.Kind == TEventKind::Apogee)
        Text += ", " + Kilometres(Event.Distance);
    else if (Event.Supermoon)
        Text += ", суперлуние";
    else if (Event.Micromoon)
        Text += ", микролуние";
    return Text;
}


// The civil day of a TT instant, for the texts: "04:28" of its local time.
std::string TimeOf(TDateTime Dynamical, const timescale::TZoneOffsets& Zone)
{
    return LocalTime(ToCivil(Dynamical, Zone).Instant);
}

// "62", "−3": whole degrees, the minus sign U+2212 as the texts write it.
std::string WholeDegrees(Extended Degrees)
{
    const long long Whole = std::llround(static_cast<double>(Degrees));
    return Whole < 0 ? "\u2212" + std::to_string(-Whole) : std::to_string(Whole);
}

horizon::TObserver ObserverOf(const TSkyPlace& Place)
{
    return {Place.Latitude, Place.Longitude, Place.Height};
}

// Whether the Moon is up just before instant At, from a sky that begins before it.
bool UpBefore(const horizon::TMoonSky& Sky, TDateTime At)
{
    bool Up = Sky.UpAtFrom;
    for (const THorizonEvent& Event : Sky.Events) {
        if (Event.Instant >= At)
            break;
        if (Event.Kind != THorizonEventKind::Transit)
            Up = Event.Kind == THorizonEventKind::Moonrise;
    }
    return Up;
}

// Whether the Moon is above the horizon during [From, To]: "видно", "не видно", "видно
// с HH:MM", "видно до HH:MM", "видно частично".
std::string Visibility(const horizon::TMoonSky& Sky, TDateTime From, TDateTime To, const timescale::TZoneOffsets& Zone)
{
    const bool UpAtStart = UpBefore(Sky, From);
    std::vector<const THorizonEvent*> Changes;
    for (const THorizonEvent& Event : Sky.Events)
        if (Event.Instant >= From && Event.Instant <= To && Event.Kind != THorizonEventKind::Transit)
            Changes.push_back(&Event);
    if (Changes.empty())
        return UpAtStart ? "видно" : "не видно";
    if (Changes.size() == 1)
        return Changes.front()->Kind == THorizonEventKind::Moonrise ? "видно с " + TimeOf(Changes.front()->Instant, Zone)
                                                                    : "видно до " + TimeOf(Changes.front()->Instant, Zone);
    return "видно частично";
}

// The lowercase of a UTF-8 name's letters that matter for its ending: ASCII and the
// Cyrillic А..Я, Ё (U+0410..U+042F, U+0401) to а..я, ё.
std::string LowerCyrillic(std::string_view Text)
{
    std::string Lower;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const auto c = static_cast<unsigned char>(Text[i]);
        if (c >= 'A' && c <= 'Z') {
            Lower.push_back(static_cast<char>(c + 32));
        } else if ((c == 0xD0) && i + 1 < Text.size()) {
            const auto d = static_cast<unsigned char>(Text[i + 1]);
            ++i;
            if (d >= 0x90 && d <= 0x9F) {  // А..П -> а..п (D0 B0..D0 BF)
                Lower.push_back(static_cast<char>(0xD0));
                Lower.push_back(static_cast<char>(d + 0x20));
            } else if (d >= 0xA0 && d <= 0xAF) {  // Р..Я -> р..я (D1 80..D1 8F)
                Lower.push_back(static_cast<char>(0xD1));
                Lower.push_back(static_cast<char>(d - 0x20));
            } else if (d == 0x81) {  // Ё -> ё (D1 91)
                Lower.push_back(static_cast<char>(0xD1));
                Lower.push_back(static_cast<char>(0x91));
            } else {
                Lower.push_back(static_cast<char>(c));
                Lower.push_back(static_cast<char>(d));
            }
        } else {
            Lower.push_back(static_cast<char>(c));
        }
    }
    return Lower;
}

bool EndsWith(std::string_view Text, std::string_view Tail)
{
    return Text.size() >= Tail.size() && Text.substr(Text.size() - Tail.size()) == Tail;
}

// Whether Word is Cyrillic letters only (two bytes each, D0 or D1 first).
bool CyrillicWord(std::string_view Word)
{
    if (Word.size() < 4 || Word.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < Word.size(); i += 2) {
        const auto c = static_cast<unsigned char>(Word[i]);
        if (c != 0xD0 && c != 0xD1)
            return false;
    }
    return true;
}

// The prepositional case of one Cyrillic word, where its ending gives it plainly;
// nullopt where it does not.
std::optional<std::string> Prepositional(std::string_view Word)
{
    if (!CyrillicWord(Word))
        return std::nullopt;
    const std::string Lower = LowerCyrillic(Word);
    const std::string_view Stem = Word.substr(0, Word.size() - 2);
    // Adjectives (Грозный, Большая), plurals and words the ending does not tell
    // (Химки, Сочи, Казань, Ярославль), fleeting vowels (Елец): not declined here.
    for (const char* Tail : {"ый", "ий", "ой", "ая", "яя", "ое", "ы", "и", "ь", "ец"})
        if (EndsWith(Lower, Tail))
            return std::nullopt;
    // Words in -о, -е, -ё, -у, -ю, -э do not decline (Осло, Токио, Баку).
    for (const char* Tail : {"о", "е", "ё", "у", "ю", "э"})
        if (EndsWith(Lower, Tail))
            return std::string(Word);
    if (EndsWith(Lower, "ия"))
        return std::string(Stem) + "и";  // Александрия -> Александрии
    if (EndsWith(Lower, "а") || EndsWith(Lower, "я") || EndsWith(Lower, "й"))
        return std::string(Stem) + "е";  // Москва -> Москве, Шанхай -> Шанхае
    return std::string(Word) + "е";      // Новосибирск -> Новосибирске
}

}  // namespace

std::string_view MonthShortName(int Month)
{
    return Month >= 1 && Month <= 12 ? MonthsShort[Month - 1] : "";
}

std::string_view WeekdayName(int Weekday)
{
    return Weekday >= 1 && Weekday <= 7 ? Weekdays[Weekday - 1] : std::string_view();
}

std::string LocalTime(TDateTime Civil)
{
    // To the nearest minute, as almanacs give the phases; the last half-minute of a
    // day stays on its day as 23:59 (the rule of every front end, in timescale).
    const auto Minutes = static_cast<int>(timescale::RoundWithinDay(Civil, 1440).Step);
    char Text[16];
    std::snprintf(Text, sizeof Text, "%02d:%02d", Minutes / 60, Minutes % 60);
    return Text;
}

std::string Kilometres(Extended Distance)
{
    const std::string Digits = std::to_string(std::llround(static_cast<double>(Distance)));
    std::string Grouped;
    for (std::size_t i = 0; i < Digits.size(); ++i) {
        if (i > 0 && (Digits.size() - i) % 3 == 0)
            Grouped.append(NoBreakSpace);
        Grouped.push_back(Digits[i]);
    }
    Grouped.append(NoBreakSpace);
    Grouped.append("км");
    return Grouped;
}

TMonthDetails::TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone)
    : TMonthDetails(Year, Month, Zone, TFind::All)
{
}

TMonthDetails::TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone, TFind Find)
    : FYear(Year), FMonth(Month), FZone(Zone)
{
    rtl::EncodeDate(Year, Month, static_cast<std::uint16_t>(rtl::DaysInMonth(Year, Month)));  // raises for a month that does not exist
    FPhases = events::PrincipalPhases(EventsFrom(), EventsTo());
    FEvents = FPhases;
    if (Find == TFind::All)
        Complete();
}

// The month's civil days in the zone, from the first one's beginning to the last one's
// end (TT).
timescale::TDaySpan TMonthDetails::MonthSpan() const
{
    const auto Last = static_cast<std::uint16_t>(rtl::DaysInMonth(FYear, FMonth));
    return {timescale::CivilDaySpan(FYear, FMonth, 1, FZone).Begin, timescale::CivilDaySpan(FYear, FMonth, Last, FZone).End};
}

// The month's civil days and ten more on either side, more than the longest gap
// between two principal phases (about 8 days): DayPhaseName then finds the phases that
// bracket every day of the month. The span of FEvents.
TDateTime TMonthDetails::EventsFrom() const
{
    return std::max(events::FirstInstant, MonthSpan().Begin - 10.0);
}

TDateTime TMonthDetails::EventsTo() const
{
    return std::min(events::LastInstant, MonthSpan().End + 10.0);
}

void TMonthDetails::Complete()
{
    if (FComplete)
        return;
    FEvents = events::MergeEvents(std::move(FEvents), events::Apsides(EventsFrom(), EventsTo()));
    if (FPlace) {
        FindSky();
        for (const eclipses::TEclipse& Eclipse : FEclipses)
            FEclipseLines.push_back(EclipseLine(Eclipse, *FPlace, FZone, &FSky, FSkyFrom, FSkyTo));
    }
    FComplete = true;
}

TMonthDetails::TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone,
                             const TSkyPlace& Place)
    : TMonthDetails(Year, Month, Zone, Place, TFind::All)
{
}

TMonthDetails::TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone,
                             const TSkyPlace& Place, TFind Find)
    : TMonthDetails(Year, Month, Zone, TFind::PanelFirst)
{
    horizon::CheckObserver(ObserverOf(Place));  // a place out of range raises here, whenever its sky is found
    FPlace = Place;
    // The eclipses of the month's full and new moons.
    const auto [Begin, End] = MonthSpan();
    for (const eclipses::TEclipse& Eclipse : eclipses::EclipsesOf(FPhases))
        if (Eclipse.Greatest >= Begin && Eclipse.Greatest < End)
            FEclipses.push_back(Eclipse);
    if (Find == TFind::All)
        Complete();
}

// The Moon over the place from the new moon before the month (where its lunar days
// begin their count) to half a day after the month's end (where an eclipse of its last
// evening ends), in one horizon::MoonSky.
void TMonthDetails::FindSky()
{
    const horizon::TObserver Observer = ObserverOf(*FPlace);
    const timescale::TDaySpan Days = MonthSpan();
    const TDateTime Begin = Days.Begin, End = Days.End;
    // The new moon at or before the month's first instant: among the phases found (ten
    // days before the month), else one synodic month (29.27..29.83 days) before the
    // first new moon among them.
    std::optional<events::TMoonEvent> NewMoon;
    const events::TMoonEvent* FirstNew = nullptr;
    for (const events::TMoonEvent& Phase : FPhases)
        if (Phase.Kind == events::TEventKind::NewMoon) {
            if (FirstNew == nullptr)
                FirstNew = &Phase;
            if (Phase.Instant <= Begin)
                NewMoon = Phase;
        }
    if (!NewMoon && FirstNew != nullptr && FirstNew->Instant - 29.9L > events::FirstInstant) {
        for (const events::TMoonEvent& Phase : events::PrincipalPhases(FirstNew->Instant - 29.9, FirstNew->Instant - 29.2))
            if (Phase.Kind == events::TEventKind::NewMoon && Phase.Number == FirstNew->Number - 1)
                NewMoon = Phase;
    }
    FSkyTo = std::min<TDateTime>(events::LastInstant, End + 0.5);
    if (!NewMoon) {
        // The first month of the range, whose lunar day before the first new moon has
        // no count: horizon's own search.
        FSkyFrom = std::max<TDateTime>(events::FirstInstant, Begin - 0.5);
        FSky = horizon::MoonSky(FSkyFrom, FSkyTo, Observer);
        FLunarDays = horizon::LunarDays(Begin, End, Observer);
        return;
    }
    FSkyFrom = std::max<TDateTime>(events::FirstInstant, std::min<TDateTime>(NewMoon->Instant, Begin - 0.5));
    FSky = horizon::MoonSky(FSkyFrom, FSkyTo, Observer);
    FindLunarDays(*NewMoon);
    // Those that overlap the month.
    std::erase_if(FLunarDays, [&](const horizon::TLunarDay& Day) { return !(Day.Begin < End && Day.End > Begin); });
}

// The lunar days from the new moon NewMoon on, as horizon::LunarDays counts them: the
// 1st begins at a new moon, each next at a moonrise after it (a moonrise at the very
// instant of a new moon begins none), the last of a lunation ends at the next new moon.
void TMonthDetails::FindLunarDays(const TMoonEvent& First)
{
    const TDateTime NewMoon = First.Instant;
    std::vector<events::TMoonEvent> NewMoons;
    for (const events::TMoonEvent& Phase : FPhases)
        if (Phase.Kind == events::TEventKind::NewMoon && Phase.Instant > NewMoon)
            NewMoons.push_back(Phase);
    FLunarDays.clear();
    horizon::TLunarDay Current{1, First.Number, NewMoon, events::LastInstant};
    std::size_t Next = 0;  // the next new moon
    const auto Begin = [&](horizon::TLunarDay Day) {
        Current.End = Day.Begin;
        FLunarDays.push_back(Current);
        Current = Day;
    };
    for (const THorizonEvent& Event : FSky.Events) {
        if (Event.Kind != THorizonEventKind::Moonrise || Event.Instant <= NewMoon)
            continue;
        while (Next < NewMoons.size() && NewMoons[Next].Instant <= Event.Instant) {
            Begin({1, NewMoons[Next].Number, NewMoons[Next].Instant, events::LastInstant});
            ++Next;
        }
        if (Event.Instant > Current.Begin)
            Begin({Current.Number + 1, Current.Lunation, Event.Instant, events::LastInstant});
    }
    while (Next < NewMoons.size() && NewMoons[Next].Instant < FSkyTo) {
        Begin({1, NewMoons[Next].Number, NewMoons[Next].Instant, events::LastInstant});
        ++Next;
    }
    // The last one ends at the next moonrise, after the sky's end: not known here, and
    // not shown (the texts give the beginnings).
    Current.End = Next < NewMoons.size() ? NewMoons[Next].Instant : FSkyTo;
    FLunarDays.push_back(Current);
}

const eclipses::TEclipse* TMonthDetails::EclipseOfPhase(const TMoonEvent& Phase) const
{
    for (const eclipses::TEclipse& Eclipse : FEclipses)
        if (Eclipse.Lunation == Phase.Number &&
            (Eclipse.Kind == eclipses::TEclipseKind::Lunar ? Phase.Kind == TEventKind::FullMoon
                                                           : Phase.Kind == TEventKind::NewMoon))
            return &Eclipse;
    return nullptr;
}

std::vector<std::string> TMonthDetails::SkyLines(int Day) const
{
    std::vector<std::string> Lines;
    if (!FPlace || !FComplete || Day < 1 || Day > rtl::DaysInMonth(FYear, FMonth))
        return Lines;
    const timescale::TDaySpan Span = timescale::CivilDaySpan(FYear, FMonth, static_cast<std::uint16_t>(Day), FZone);
    for (std::size_t i = 0; i < FEclipses.size(); ++i)
        if (FEclipses[i].Greatest >= Span.Begin && FEclipses[i].Greatest < Span.End)
            Lines.push_back(FEclipseLines[i]);

    std::string Rises, Sets, Transit;
    for (const THorizonEvent& Event : FSky.Events) {
        if (Event.Instant < Span.Begin || Event.Instant >= Span.End)
            continue;
        const std::string Time = TimeOf(Event.Instant, FZone);
        switch (Event.Kind) {
        case THorizonEventKind::Moonrise:
            Rises += (Rises.empty() ? "" : ", ") + Time;
            break;
        case THorizonEventKind::Moonset:
            Sets += (Sets.empty() ? "" : ", ") + Time;
            break;
        case THorizonEventKind::Transit:
            if (Transit.empty())
                Transit = "Кульминация " + Time + ", высота " + WholeDegrees(Event.Altitude) + "°";
            else
                Transit += ", " + Time + ", высота " + WholeDegrees(Event.Altitude) + "°";
            break;
        }
    }
    if (Rises.empty() && Sets.empty())
        Lines.push_back(UpBefore(FSky, Span.Begin) ? "Луна весь день над горизонтом" : "Луна весь день под горизонтом");
    else
        Lines.push_back((Rises.empty() ? std::string("Луна не восходит") : "Восход " + Rises) + " · " +
                        (Sets.empty() ? std::string("Луна не заходит") : "Заход " + Sets));
    if (!Transit.empty())
        Lines.push_back(Transit);

    // The lunar day in force at the day's start, and those that begin during it.
    std::string Lunar;
    const horizon::TLunarDay* InForce = nullptr;
    for (const horizon::TLunarDay& LunarDay : FLunarDays) {
        if (LunarDay.Number <= 0)
            continue;
        if (LunarDay.Begin <= Span.Begin)
            InForce = &LunarDay;
        else if (LunarDay.Begin < Span.End)
            Lunar += Lunar.empty() ? Ordinal(LunarDay.Number) + " лунные сутки с " + TimeOf(LunarDay.Begin, FZone)
                                   : ", " + Ordinal(LunarDay.Number) + " с " + TimeOf(LunarDay.Begin, FZone);
    }
    if (Lunar.empty() && InForce != nullptr && InForce->End >= Span.End)
        Lunar = Ordinal(InForce->Number) + " лунные сутки весь день";
    if (!Lunar.empty())
        Lines.push_back(Lunar);
    return Lines;
}

std::string TMonthDetails::DayText(int Day) const
{
    if (Day < 1 || Day > rtl::DaysInMonth(FYear, FMonth))
        return {};
    const auto D = static_cast<std::uint16_t>(Day);
    const TDateTime Date = rtl::EncodeDate(FYear, FMonth, D);
    const TDateTime Noon = Date + 0.5;  // 12:00 TT, the instant of the day's picture
    const timescale::TDaySpan Span = timescale::CivilDaySpan(FYear, FMonth, D, FZone);

    std::string Text = std::to_string(Day) + " " + MonthsGenitive[FMonth - 1] + " " + std::to_string(FYear) + ", " +
                       Weekdays[rtl::DayOfWeek(Date) - 1];
    // Appended piece by piece ("\n" + a temporary string trips GCC 12's -Wrestrict).
    const auto Line = [&Text](std::initializer_list<std::string_view> Parts) {
        Text.push_back('\n');
        for (const std::string_view Part : Parts)
            Text.append(Part);
    };
    Line({events::PhaseName(events::DayPhaseName(Span, FPhases))});
    Line({"Возраст ", Decimals(moon::MoonAge(Noon), 1), NoBreakSpace, "сут."});
    const events::TIllumination Lit = events::Illumination(Noon);
    Line({"Освещённость ", std::to_string(std::llround(static_cast<double>(Lit.Fraction * 100.0L))), NoBreakSpace, "%"});
    moon::TCelestialPosition Moon{};
    moon::MoonPosition(Noon, Moon);
    Line({"Расстояние ", Kilometres(Moon.Distance)});
    for (const TMoonEvent& Event : FEvents)
        if (Event.Instant >= Span.Begin && Event.Instant < Span.End)
            Line({EventText(Event, ToCivil(Event.Instant, FZone).Instant)});
    for (const std::string& Sky : SkyLines(Day))
        Line({Sky});
    return Text;
}

std::vector<std::string> TMonthDetails::PhaseItems() const
{
    std::vector<std::string> Items;
    for (const TMoonEvent& Phase : FPhases) {
        const TCivil Civil = ToCivil(Phase.Instant, FZone);
        if (Civil.Year == FYear && Civil.Month == FMonth)
            Items.push_back(std::string(events::EventName(Phase.Kind)) + " " + std::to_string(Civil.Day) + " " +
                            MonthsShort[FMonth - 1] + " " + LocalTime(Civil.Instant) +
                            (EclipseOfPhase(Phase) != nullptr ? " (затмение)" : ""));
    }
    return Items;
}

std::array<std::string, 2> TMonthDetails::PhaseLines() const
{
    const std::vector<std::string> Items = PhaseItems();
    const std::size_t First = (Items.size() + 1) / 2;
    std::array<std::string, 2> Lines;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        std::string& Line = Lines[i < First ? 0 : 1];
        if (!Line.empty())
            Line += " · ";
        Line += Items[i];
    }
    return Lines;
}

std::string TMonthDetails::PhaseSummary() const
{
    std::string Summary;
    for (const TMoonEvent& Phase : FPhases) {
        const TCivil Civil = ToCivil(Phase.Instant, FZone);
        if (Civil.Year != FYear || Civil.Month != FMonth)
            continue;
        if (!Summary.empty())
            Summary += "; ";
        Summary += std::string(events::EventName(Phase.Kind)) + " " + std::to_string(Civil.Day) + " " +
                   MonthsGenitive[FMonth - 1] + " в " + LocalTime(Civil.Instant);
        if (const eclipses::TEclipse* Eclipse = EclipseOfPhase(Phase)) {
            // The name with a small first letter: "полное лунное затмение".
            std::string Name(eclipses::EclipseName(Eclipse->Kind, Eclipse->Type));
            const std::string Lower = LowerCyrillic(Name.substr(0, 2));
            Summary += ", " + Lower + Name.substr(2);
        }
    }
    return Summary;
}

std::string EclipseText(const eclipses::TEclipse& Eclipse, const TSkyPlace& Place, const timescale::TZoneOffsets& Zone)
{
    return EclipseLine(Eclipse, Place, Zone, nullptr, 0, 0);
}

std::string EclipseLine(const eclipses::TEclipse& Eclipse, const TSkyPlace& Place, const timescale::TZoneOffsets& Zone,
                        const horizon::TMoonSky* Sky, TDateTime SkyFrom, TDateTime SkyTo)
{
    std::string Text(eclipses::EclipseName(Eclipse.Kind, Eclipse.Type));
    if (Eclipse.Kind == eclipses::TEclipseKind::Lunar) {
        // The total phase, else the partial, else the penumbral one.
        std::optional<TDateTime> From = Eclipse.U2, To = Eclipse.U3;
        std::string_view Phase = " (полная фаза)";
        if (!From || !To) {
            From = Eclipse.U1, To = Eclipse.U4, Phase = " (частная фаза)";
            if (!From || !To)
                From = Eclipse.P1, To = Eclipse.P4, Phase = "";
        }
        if (!From || !To)
            return Text;
        Text += ", " + TimeOf(*From, Zone) + "–" + TimeOf(*To, Zone);
        Text.append(Phase);
        horizon::TMoonSky Own;
        if (Sky == nullptr || *From < SkyFrom || *To >= SkyTo) {
            const TDateTime Start = std::max<TDateTime>(events::FirstInstant, *From - 1.0);
            Own = horizon::MoonSky(Start, std::min<TDateTime>(events::LastInstant, *To + 1.0), ObserverOf(Place));
            Sky = &Own;
        }
        return Text + ", " + Visibility(*Sky, *From, *To, Zone);
    }
    const eclipses::TLocalSolarEclipse Local =
        eclipses::LocalCircumstances(Eclipse, {Place.Latitude, Place.Longitude, Place.Height});
    Text += ", " + InPlace(Place.Name);
    if (!Local.Eclipsed || !Local.Visible)
        return Text + " не видно";
    // While the Sun is above the horizon.
    const TDateTime From = Local.Sunrise ? *Local.Sunrise : Local.FirstContact;
    const TDateTime To = Local.Sunset ? *Local.Sunset : Local.LastContact;
    Text += " видно " + TimeOf(From, Zone) + "–" + TimeOf(To, Zone) + ", фаза " + Decimals(Local.Magnitude, 2);
    if (Local.SecondContact && Local.ThirdContact &&
        (Local.Type == eclipses::TEclipseType::Total || Local.Type == eclipses::TEclipseType::Annular))
        Text += std::string(Local.Type == eclipses::TEclipseType::Total ? " (полная фаза " : " (кольцеобразная фаза ") +
                TimeOf(*Local.SecondContact, Zone) + "–" + TimeOf(*Local.ThirdContact, Zone) + ")";
    return Text;
}

std::string InPlace(std::string_view Name)
{
    if (Name.empty())
        return "в месте наблюдения";
    // One word, or a hyphenated name whose last part declines (Нью-Йорк, Санкт-Петербург;
    // not Ростов-на-Дону, whose first part does).
    if (Name.find(' ') == std::string_view::npos && Name.find("-на-") == std::string_view::npos) {
        const std::size_t Hyphen = Name.rfind('-');
        const std::string_view Head = Hyphen == std::string_view::npos ? std::string_view() : Name.substr(0, Hyphen + 1);
        const std::string_view Last = Hyphen == std::string_view::npos ? Name : Name.substr(Hyphen + 1);
        if (const std::optional<std::string> Declined = Prepositional(Last)) {
            // «во» before В or Ф and a consonant: во Владивостоке, во Франкфурте.
            const std::string Lower = LowerCyrillic(Name.substr(0, 4));
            const bool Vo = Lower.size() == 4 && (Lower.substr(0, 2) == "в" || Lower.substr(0, 2) == "ф") &&
                            std::string_view("аеёиоуыэюя").find(Lower.substr(2, 2)) == std::string_view::npos;
            return (Vo ? "во " : "в ") + std::string(Head) + *Declined;
        }
    }
    return "в г. " + std::string(Name);
}

std::string Ordinal(int Number)
{
    return std::to_string(Number) + "-е";
}

}  // namespace day_details
