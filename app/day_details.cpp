#include "app/day_details.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "astro/moon.h"
#include "astro/phases.h"
#include "rtl/sysutils.h"
#include "rtl/text.h"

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

using rtl::LowerCyrillic;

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

std::string_view MonthGenitive(int Month)
{
    return Month >= 1 && Month <= 12 ? MonthsGenitive[Month - 1] : "";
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
    : FYear(Year), FMonth(Month), FZone(Zone), FSky(MakeSky(Year, Month, Zone, std::nullopt, Find))
{
}

TMonthDetails::TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone,
                             const TSkyPlace& Place)
    : TMonthDetails(Year, Month, Zone, Place, TFind::All)
{
}

TMonthDetails::TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone,
                             const TSkyPlace& Place, TFind Find)
    : FYear(Year), FMonth(Month), FZone(Zone), FPlace(Place), FSky(MakeSky(Year, Month, Zone, ObserverOf(Place), Find))
{
}

day_sky::TSkyDays TMonthDetails::MakeSky(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone,
                                         std::optional<horizon::TObserver> Observer, TFind Find)
{
    const auto Last = static_cast<std::uint16_t>(rtl::DaysInMonth(Year, Month));
    rtl::EncodeDate(Year, Month, Last);  // raises for a month that does not exist
    return day_sky::TSkyDays({Year, Month, 1}, {Year, Month, Last}, Zone, Observer, {},
                             Find == TFind::All ? day_sky::TSkyDays::TStage::Complete
                                                : day_sky::TSkyDays::TStage::Early);
}

void TMonthDetails::Complete()
{
    FSky.Complete();
}

const day_sky::TDaySky* TMonthDetails::SkyDay(int Day) const
{
    if (!FSky.Completed() || Day < 1 || Day > rtl::DaysInMonth(FYear, FMonth))
        return nullptr;
    return FSky.Day({FYear, FMonth, static_cast<std::uint16_t>(Day)});
}

const std::vector<horizon::TLunarDay>& TMonthDetails::LunarDays() const
{
    return FSky.LunarDays();
}

const std::vector<eclipses::TEclipse>& TMonthDetails::Eclipses() const
{
    static const std::vector<eclipses::TEclipse> None;
    return FPlace ? FSky.Eclipses() : None;
}

std::string SunLine(const sun_horizon::TSunDay& Sun, const timescale::TZoneOffsets& Zone)
{
    if (Sun.PolarDay)
        return "Полярный день: Солнце не заходит";
    if (Sun.PolarNight)
        return "Полярная ночь: Солнце не восходит";
    std::string Rise, Set;
    for (const sun_horizon::TSunEvent& Event : Sun.Events) {
        if (Event.Kind == sun_horizon::TSunEventKind::Sunrise && Rise.empty())
            Rise = TimeOf(Event.Instant, Zone);
        if (Event.Kind == sun_horizon::TSunEventKind::Sunset)
            Set = TimeOf(Event.Instant, Zone);
    }
    if (Rise.empty() && Set.empty())
        return {};
    std::string Text = "Солнце " + (Rise.empty() ? std::string("не восходит") : Rise) + "–" +
                       (Set.empty() ? std::string("не заходит") : Set);
    if (Sun.NoNauticalNight)
        Text += ", белая ночь";
    else if (Sun.NoAstronomicalNight)
        Text += ", без астрономической ночи";
    return Text;
}

std::string DarkSkyLine(const std::vector<sun_horizon::TDarkInterval>& Dark, const timescale::TZoneOffsets& Zone)
{
    if (Dark.empty())
        return {};
    std::string Text = "Тёмное небо " + TimeOf(Dark.front().Begin, Zone) + "–" + TimeOf(Dark.back().End, Zone);
    std::string Moonless;
    bool AllMoonless = true;
    for (const sun_horizon::TDarkInterval& Each : Dark) {
        if (Each.Moonlit) {
            AllMoonless = false;
            continue;
        }
        Moonless += (Moonless.empty() ? "" : ", ") + TimeOf(Each.Begin, Zone) + "–" + TimeOf(Each.End, Zone);
    }
    if (AllMoonless)
        return Text + ", без Луны";
    // The Moon up through the whole of it: the night is moonlit, its sky is not dark.
    if (Moonless.empty())
        return "Лунная ночь " + TimeOf(Dark.front().Begin, Zone) + "–" + TimeOf(Dark.back().End, Zone);
    return Text + ", без Луны " + Moonless;
}

std::vector<std::string> TMonthDetails::SkyLines(int Day) const
{
    std::vector<std::string> Lines;
    const day_sky::TDaySky* Sky = FPlace ? SkyDay(Day) : nullptr;
    if (Sky == nullptr)
        return Lines;
    for (const day_sky::TEclipseSeen& Eclipse : Sky->Eclipses)
        Lines.push_back(EclipseLine(Eclipse, *FPlace, FZone));

    // The rises and sets in the order they happen ("Заход 07:16 · Восход 18:16"), then
    // the one the day lacks.
    std::string RisesAndSets, Transit;
    bool Rises = false, Sets = false;
    for (const THorizonEvent& Event : Sky->Horizon) {
        const std::string Time = TimeOf(Event.Instant, FZone);
        switch (Event.Kind) {
        case THorizonEventKind::Moonrise:
            RisesAndSets += (RisesAndSets.empty() ? "Восход " : " · Восход ") + Time;
            Rises = true;
            break;
        case THorizonEventKind::Moonset:
            RisesAndSets += (RisesAndSets.empty() ? "Заход " : " · Заход ") + Time;
            Sets = true;
            break;
        case THorizonEventKind::Transit:
            if (Transit.empty())
                Transit = "Кульминация " + Time + ", высота " + WholeDegrees(Event.Altitude) + "°";
            else
                Transit += ", " + Time + ", высота " + WholeDegrees(Event.Altitude) + "°";
            break;
        }
    }
    switch (Sky->Cover()) {
    case horizon::TSkyCover::UpThroughout: Lines.push_back("Луна весь день над горизонтом"); break;
    case horizon::TSkyCover::DownThroughout: Lines.push_back("Луна весь день под горизонтом"); break;
    case horizon::TSkyCover::RisesOrSets:
        if (!Rises)
            RisesAndSets += RisesAndSets.empty() ? "Луна не восходит" : " · Луна не восходит";
        if (!Sets)
            RisesAndSets += RisesAndSets.empty() ? "Луна не заходит" : " · Луна не заходит";
        Lines.push_back(RisesAndSets);
        break;
    }
    if (!Transit.empty())
        Lines.push_back(Transit);

    // The lunar day in force at the day's start, and those that begin during it.
    std::string Lunar;
    const horizon::TLunarDay* InForce = nullptr;
    for (const horizon::TLunarDay& LunarDay : Sky->LunarDays) {
        if (LunarDay.Number <= 0)
            continue;
        if (LunarDay.Begin <= Sky->Span.Begin)
            InForce = &LunarDay;
        else if (LunarDay.Begin < Sky->Span.End)
            Lunar += Lunar.empty() ? Ordinal(LunarDay.Number) + " лунные сутки с " + TimeOf(LunarDay.Begin, FZone)
                                   : ", " + Ordinal(LunarDay.Number) + " с " + TimeOf(LunarDay.Begin, FZone);
    }
    if (Lunar.empty() && InForce != nullptr && InForce->End >= Sky->Span.End)
        Lunar = Ordinal(InForce->Number) + " лунные сутки весь день";
    if (!Lunar.empty())
        Lines.push_back(Lunar);
    return Lines;
}

std::vector<std::string> TMonthDetails::SunLines(int Day) const
{
    std::vector<std::string> Lines;
    const day_sky::TDaySky* Sky = FPlace ? SkyDay(Day) : nullptr;
    if (Sky == nullptr)
        return Lines;
    if (const std::string Sun = SunLine(Sky->Sun, FZone); !Sun.empty())
        Lines.push_back(Sun);
    if (const std::string Dark = DarkSkyLine(Sky->DarkSky, FZone); !Dark.empty())
        Lines.push_back(Dark);
    return Lines;
}

namespace {

std::string_view Genitive(zodiac::TSign Sign)
{
    return zodiac::SignGenitive(Sign);
}

std::string_view Genitive(zodiac::TConstellation Constellation)
{
    return zodiac::ConstellationGenitive(Constellation);
}

zodiac::TSign ChangeTo(const zodiac::TSignIngress& Ingress)
{
    return Ingress.Sign;
}

zodiac::TConstellation ChangeTo(const zodiac::TConstellationEntry& Entry)
{
    return Entry.Constellation;
}

// "Луна в знаке Тельца, с 14:05 — в знаке Близнецов", "в созвездии Тельца": where the
// Moon stands as the day begins (Where: "в знаке ", "в созвездии "), and each change.
template <typename TWhere, typename TChange>
std::string ZodiacLine(std::string_view Where, TWhere AtBegin, const std::vector<TChange>& Changes,
                       const timescale::TZoneOffsets& Zone)
{
    std::string Text = (Where == "в знаке " ? "Луна " : "") + std::string(Where) + std::string(Genitive(AtBegin));
    for (const TChange& Change : Changes)
        Text += ", с " + TimeOf(Change.Instant, Zone) + " — " + std::string(Where) + std::string(Genitive(ChangeTo(Change)));
    return Text;
}

}  // namespace

std::string TMonthDetails::DayText(int Day) const
{
    const day_sky::TDaySky* Sky = SkyDay(Day);
    if (Sky == nullptr)
        return {};
    const TDateTime Date = rtl::EncodeDate(FYear, FMonth, static_cast<std::uint16_t>(Day));
    std::string Text = std::to_string(Day) + " " + MonthsGenitive[FMonth - 1] + " " + std::to_string(FYear) + ", " +
                       Weekdays[rtl::DayOfWeek(Date) - 1];
    // Appended piece by piece ("\n" + a temporary string trips GCC 12's -Wrestrict).
    const auto Line = [&Text](std::initializer_list<std::string_view> Parts) {
        Text.push_back('\n');
        for (const std::string_view Part : Parts)
            Text.append(Part);
    };
    Line({events::PhaseName(Sky->Phase)});
    Line({"Возраст ", Decimals(Sky->Age, 1), NoBreakSpace, "сут."});
    // To a tenth of a per cent, as lunacal-cli day gives it: a disk a day from full is
    // 99,6 %, not a whole 100 %.
    Line({"Освещённость ", Decimals(Sky->Lit.Fraction * 100.0L, 1), NoBreakSpace, "%"});
    Line({"Расстояние ", Kilometres(Sky->Distance)});
    Line({ZodiacLine("в знаке ", Sky->SignAtBegin, Sky->SignIngresses, FZone)});
    Line({ZodiacLine("в созвездии ", Sky->ConstellationAtBegin, Sky->ConstellationEntries, FZone)});
    for (const TMoonEvent& Event : Sky->Events)
        Line({EventText(Event, ToCivil(Event.Instant, FZone).Instant)});
    for (const std::string& Each : SkyLines(Day))
        Line({Each});
    for (const std::string& Each : SunLines(Day))
        Line({Each});
    return Text;
}

std::vector<std::string> TMonthDetails::PhaseItems() const
{
    std::vector<std::string> Items;
    for (const TMoonEvent& Phase : FSky.Phases()) {
        const TCivil Civil = ToCivil(Phase.Instant, FZone);
        if (Civil.Year == FYear && Civil.Month == FMonth)
            Items.push_back(std::string(events::EventName(Phase.Kind)) + " " + std::to_string(Civil.Day) + " " +
                            MonthsShort[FMonth - 1] + " " + LocalTime(Civil.Instant) +
                            (EclipseOfPhase(Phase) != nullptr ? " (затмение)" : ""));
    }
    return Items;
}

const eclipses::TEclipse* TMonthDetails::EclipseOfPhase(const TMoonEvent& Phase) const
{
    return FPlace ? FSky.EclipseOfPhase(Phase) : nullptr;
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
    for (const TMoonEvent& Phase : FSky.Phases()) {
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
    return EclipseLine(day_sky::SeeEclipse(Eclipse, ObserverOf(Place)), Place, Zone);
}

namespace {

// "видно", "не видно", "видно с HH:MM", "видно до HH:MM", "видно частично": how much of
// an interval of a lunar eclipse the place sees, from the parts with the Moon up.
std::string LunarSight(const day_sky::TLunarPhaseSeen& Phase, const timescale::TZoneOffsets& Zone)
{
    const std::vector<day_sky::TInterval>& Seen = Phase.Seen;
    if (Seen.empty())
        return "не видно";
    const bool FromStart = Seen.front().Begin <= Phase.Contacts.Begin;
    const bool ToEnd = Seen.back().End >= Phase.Contacts.End;
    if (Seen.size() == 1 && FromStart && ToEnd)
        return "видно";
    if (Seen.size() == 1 && ToEnd)
        return "видно с " + TimeOf(Seen.front().Begin, Zone);
    if (Seen.size() == 1 && FromStart)
        return "видно до " + TimeOf(Seen.front().End, Zone);
    return "видно частично";
}

// "полутеневая фаза", "частная фаза".
std::string_view LunarPhaseName(day_sky::TLunarPhase Phase)
{
    switch (Phase) {
    case day_sky::TLunarPhase::Penumbral: return "полутеневая фаза";
    case day_sky::TLunarPhase::Partial: return "частная фаза";
    case day_sky::TLunarPhase::Total: return "полная фаза";
    }
    return "";
}

}  // namespace

std::string EclipseLine(const day_sky::TEclipseSeen& Seen, const TSkyPlace& Place, const timescale::TZoneOffsets& Zone)
{
    const eclipses::TEclipse& Eclipse = Seen.Eclipse;
    std::string Text(eclipses::EclipseName(Eclipse.Kind, Eclipse.Type));
    if (Seen.Lunar()) {
        // The deepest phase (total, else partial, else penumbral) with its span and how
        // much of it is seen; where none of it is, the deepest phase that is.
        if (Seen.LunarPhases.empty())
            return Text;
        const day_sky::TLunarPhaseSeen& Deepest = Seen.LunarPhases.back();
        Text += ", " + TimeOf(Deepest.Contacts.Begin, Zone) + "–" + TimeOf(Deepest.Contacts.End, Zone);
        if (Deepest.Phase != day_sky::TLunarPhase::Penumbral)
            Text += " (" + std::string(LunarPhaseName(Deepest.Phase)) + ")";
        // Where the deepest phase is not seen but a shallower one is, that is what is
        // said of it: "видна лишь полутеневая фаза 04:24–05:28".
        const day_sky::TLunarPhaseSeen* Shallower = Seen.DeepestPhaseSeen();
        if (Deepest.Seen.empty() && Shallower != nullptr)
            return Text + ", видна лишь " + std::string(LunarPhaseName(Shallower->Phase)) + " " +
                   TimeOf(Shallower->Seen.front().Begin, Zone) + "–" + TimeOf(Shallower->Seen.back().End, Zone);
        return Text + ", " + LunarSight(Deepest, Zone);
    }
    const eclipses::TLocalSolarEclipse& Local = Seen.Solar;
    Text += ", " + InPlace(Place.Name);
    if (Seen.Visibility == day_sky::TVisibility::NotVisible)
        return Text + " не видно";
    // While the Sun is above the horizon: the type seen where it is not the eclipse's
    // own, the greatest phase seen, and its moment where that is the sunrise or sunset.
    const bool Central = Local.TypeSeen == eclipses::TEclipseType::Total || Local.TypeSeen == eclipses::TEclipseType::Annular;
    Text += " видно ";
    if (Local.TypeSeen != Eclipse.Type)
        Text += Local.TypeSeen == eclipses::TEclipseType::Partial ? "как частное "
                : Local.TypeSeen == eclipses::TEclipseType::Total ? "как полное "
                                                                  : "как кольцеобразное ";
    Text += TimeOf(Local.Seen.front().Begin, Zone) + "–" + TimeOf(Local.Seen.back().End, Zone) + ", фаза " +
            Decimals(Local.MagnitudeSeen, 2);
    if (Local.MaximumSeen != Local.Maximum)
        Text += Local.Sunset && Local.MaximumSeen == *Local.Sunset     ? " на закате"
                : Local.Sunrise && Local.MaximumSeen == *Local.Sunrise ? " на восходе"
                                                                       : " в " + TimeOf(Local.MaximumSeen, Zone);
    if (Central && Local.SecondContact && Local.ThirdContact)
        Text += std::string(Local.TypeSeen == eclipses::TEclipseType::Total ? " (полная фаза " : " (кольцеобразная фаза ") +
                TimeOf(*Local.SecondContact, Zone) + "–" + TimeOf(*Local.ThirdContact, Zone) + ")";
    return Text;
}

std::string NowLine(TDateTime Now, const TSkyPlace& Place, const timescale::TZoneOffsets& Zone)
{
    const day_sky::TSkyNow Sky = day_sky::SkyAt(Now, ObserverOf(Place), Zone);
    const TCivil Today = ToCivil(Now, Zone);
    // "09:22" today, "25.12 09:22" on another day.
    const auto When = [&](TDateTime Instant) {
        const TCivil At = ToCivil(Instant, Zone);
        if (At.Year == Today.Year && At.Month == Today.Month && At.Day == Today.Day)
            return LocalTime(At.Instant);
        char Date[16];
        std::snprintf(Date, sizeof Date, "%02d.%02d ", int{At.Day}, int{At.Month});
        return Date + LocalTime(At.Instant);
    };
    std::string Text = Sky.MoonUp ? "Сейчас Луна над горизонтом, " + WholeDegrees(Sky.Moon.Altitude) + "°"
                                  : std::string("Сейчас Луна под горизонтом");
    const std::optional<horizon::THorizonEvent>& Next = Sky.MoonUp ? Sky.NextMoonset : Sky.NextMoonrise;
    if (Next)
        Text += (Sky.MoonUp ? ", заход в " : ", восход в ") + When(Next->Instant);
    if (Sky.LunarDay.Number > 0)
        Text += ", " + Ordinal(Sky.LunarDay.Number) + " лунные сутки";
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
