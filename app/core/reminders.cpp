#include "app/core/reminders.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "app/day_details.h"

namespace reminders {

namespace {

// A minute, in days: a reminder is given at the whole minute in which it falls due.
constexpr TDateTime Minute = 1.0L / 1440;
// Entries older than a day are of no use: a reminder is never given after Grace.
constexpr TDateTime Keep = 1;

std::string_view Trimmed(std::string_view Text)
{
    while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
        Text.remove_prefix(1);
    while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t' || Text.back() == '\r'))
        Text.remove_suffix(1);
    return Text;
}

constexpr std::string_view MonthsGenitive[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                                 "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

class TModelEvents final : public IEventSource {
public:
    explicit TModelEvents(const horizon::TObserver& Place) : FPlace(Place) {}
    std::optional<TNextEvent> Next(TKind Kind, TDateTime After) override
    {
        try {
            return next_events::NextEvent(Kind, After, FPlace);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

private:
    horizon::TObserver FPlace;
};

}  // namespace

std::unique_ptr<IEventSource> ModelEventsAt(const horizon::TObserver& Place)
{
    return std::make_unique<TModelEvents>(Place);
}

// Every kind, in TKind's order, by the model's names.
const std::vector<TKindName> KindNames = [] {
    std::vector<TKindName> Names;
    for (int i = 0; i < next_events::KindCount; ++i)
        Names.push_back({static_cast<TKind>(i), next_events::KindName(static_cast<TKind>(i))});
    return Names;
}();

const std::vector<TLeadUnit> LeadUnits = {{"мин", 1}, {"ч", 60}, {"дн.", 1440}};

std::string KindsText(const std::vector<TKind>& Kinds)
{
    std::string Text;
    for (const TKindName& Each : KindNames)
        if (std::find(Kinds.begin(), Kinds.end(), Each.Kind) != Kinds.end()) {
            if (!Text.empty())
                Text += ',';
            Text += next_events::KindKey(Each.Kind);
        }
    return Text;
}

std::optional<std::vector<TKind>> ParseKinds(std::string_view Text)
{
    std::vector<TKind> Kinds;
    if (Trimmed(Text).empty())
        return Kinds;
    bool Chosen[next_events::KindCount] = {};
    while (true) {
        const std::size_t Comma = Text.find(',');
        const std::optional<TKind> Kind = next_events::KindOfKey(Trimmed(Text.substr(0, Comma)));
        if (!Kind)
            return std::nullopt;
        Chosen[static_cast<int>(*Kind)] = true;
        if (Comma == std::string_view::npos)
            break;
        Text.remove_prefix(Comma + 1);
    }
    for (int i = 0; i < next_events::KindCount; ++i)
        if (Chosen[i])
            Kinds.push_back(static_cast<TKind>(i));
    return Kinds;
}

std::optional<int> ParseLead(std::string_view Text)
{
    Text = Trimmed(Text);
    int Lead = -1;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Lead);
    if (Text.empty() || Error != std::errc() || End != Text.data() + Text.size() || Lead < 0 || Lead > MaxLeadMinutes)
        return std::nullopt;
    return Lead;
}

bool Holds(const std::vector<TGiven>& Entries, const TGiven& Mark)
{
    return std::any_of(Entries.begin(), Entries.end(), [&](const TGiven& Entry) {
        return Entry.Kind == Mark.Kind && std::fabs(static_cast<double>(Entry.Instant - Mark.Instant)) < SameEvent;
    });
}

std::string LogText(const std::vector<TGiven>& Entries)
{
    std::string Text;
    for (const TGiven& Entry : Entries) {
        char Instant[40];
        std::snprintf(Instant, sizeof Instant, " %.9f\n", Entry.Instant);
        Text += next_events::KindKey(Entry.Kind);
        Text += Instant;
    }
    return Text;
}

std::vector<TGiven> ParseLog(std::string_view Text)
{
    std::vector<TGiven> Entries;
    while (!Text.empty()) {
        const std::size_t End = Text.find('\n');
        const std::string_view Line = Trimmed(Text.substr(0, End));
        Text.remove_prefix(End == std::string_view::npos ? Text.size() : End + 1);
        const std::size_t Space = Line.find(' ');
        if (Space == std::string_view::npos)
            continue;
        const std::optional<TKind> Kind = next_events::KindOfKey(Line.substr(0, Space));
        const std::string_view Number = Trimmed(Line.substr(Space + 1));
        double Instant = 0;
        const auto [Past, Error] = std::from_chars(Number.data(), Number.data() + Number.size(), Instant);
        if (Kind && Error == std::errc() && Past == Number.data() + Number.size() && std::isfinite(Instant))
            Entries.push_back({*Kind, static_cast<TDateTime>(Instant)});
    }
    return Entries;
}

std::vector<bool> MarkEntries(std::vector<TGiven>& Entries, const std::vector<TGiven>& Marks, TDateTime Forget)
{
    std::erase_if(Entries, [Forget](const TGiven& Entry) { return Entry.Instant < Forget; });
    std::vector<bool> New;
    for (const TGiven& Mark : Marks) {
        New.push_back(!Holds(Entries, Mark));
        if (New.back())
            Entries.push_back(Mark);
    }
    return New;
}

std::vector<bool> TMemoryLog::Mark(const std::vector<TGiven>& Marks, TDateTime Forget)
{
    return MarkEntries(FEntries, Marks, Forget);
}

void TSchedule::SetChoice(TChoice Choice)
{
    FChoice = std::move(Choice);
}

void TSchedule::SetEvents(IEventSource& Events)
{
    FEvents = &Events;
    for (TFound& Found : FFound)
        Found = {};
}

std::vector<TNextEvent> TSchedule::Due(TDateTime Now)
{
    if (FChoice.Empty())
        return {};
    const TDateTime Lead = FChoice.LeadMinutes * Minute;
    const TDateTime From = Now - Grace;
    // Each kind's events from an hour ago whose reminders fall due by the end of this
    // minute, nearest first.
    std::vector<TNextEvent> Candidates;
    for (const TKind Kind : FChoice.Kinds) {
        TFound& Found = FFound[static_cast<int>(Kind)];
        // What was found holds while From stays between the search's start and the
        // event: a clock set back, or the event passed, searches anew.
        if (!Found.Valid || From < Found.After || (Found.Event && Found.Event->Instant <= From)) {
            Found.Valid = true;
            Found.After = From;
            Found.Event = FEvents->Next(Kind, From);
        }
        for (std::optional<TNextEvent> Event = Found.Event; Event && Event->Instant - Lead < Now + Minute;
             Event = FEvents->Next(Kind, Event->Instant))
            Candidates.push_back(*Event);
    }
    // Those known given (here, or by another program as the log said) need no lock.
    std::erase_if(FKnown, [&](const TGiven& Entry) { return Entry.Instant < Now - Keep; });
    std::erase_if(Candidates, [&](const TNextEvent& Event) { return Holds(FKnown, {Event.Kind, Event.Instant}); });
    if (Candidates.empty())
        return {};
    std::vector<TGiven> Marks;
    for (const TNextEvent& Event : Candidates)
        Marks.push_back({Event.Kind, Event.Instant});
    const std::vector<bool> New = FLog.Mark(Marks, Now - Keep);
    std::vector<TNextEvent> Given;
    bool KindGiven[next_events::KindCount] = {};
    for (std::size_t i = 0; i < Candidates.size(); ++i) {
        FKnown.push_back(Marks[i]);
        bool& Said = KindGiven[static_cast<int>(Marks[i].Kind)];
        // Nearest first within a kind: the rest of the kind's due at once are marked only.
        if (New[i] && !Said)
            Given.push_back(Candidates[i]);
        Said = Said || New[i];
    }
    std::sort(Given.begin(), Given.end(),
              [](const TNextEvent& A, const TNextEvent& B) { return A.Instant < B.Instant; });
    return Given;
}

TNotice NoticeOf(const TNextEvent& Event, TDateTime Now, std::string_view PlaceName,
                 const timescale::TZoneOffsets& Zone)
{
    const TDateTime Civil = timescale::UniversalToCivil(timescale::DynamicalToUniversal(Event.Instant), Zone);
    const TDateTime CivilNow = timescale::UniversalToCivil(timescale::DynamicalToUniversal(Now), Zone);
    std::string Body;
    if (std::floor(Civil) != std::floor(CivilNow)) {
        std::uint16_t Year = 0, Month = 0, Day = 0;
        rtl::DecodeDate(Civil, Year, Month, Day);
        Body = std::to_string(Day) + " " + std::string(MonthsGenitive[Month - 1]) + " ";
    }
    Body += "в " + day_details::LocalTime(Civil);
    if (!PlaceName.empty())
        Body += ", " + std::string(PlaceName);
    if (!Event.Detail.empty())
        Body += "; " + Event.Detail;
    return {Event.Name, Body};
}

std::string TimeLeftText(std::int64_t Seconds)
{
    if (Seconds >= 86400)
        return std::to_string(Seconds / 86400) + " дн.";
    if (Seconds >= 3600)
        return std::to_string(Seconds / 3600) + " ч";
    return std::to_string(std::max<std::int64_t>(1, Seconds / 60)) + " мин";
}

TLeadShown ShownLead(int LeadMinutes)
{
    if (LeadMinutes <= 0)
        return {true, 0, 0};
    for (std::size_t Unit = LeadUnits.size(); Unit-- > 0;)
        if (LeadMinutes % LeadUnits[Unit].Minutes == 0)
            return {false, LeadMinutes / LeadUnits[Unit].Minutes, Unit};
    return {false, LeadMinutes, 0};
}

std::optional<int> LeadOf(bool AtMoment, int Count, std::size_t Unit)
{
    if (AtMoment)
        return 0;
    if (Unit >= LeadUnits.size() || Count < 1 || Count > MaxLeadMinutes / LeadUnits[Unit].Minutes)
        return std::nullopt;
    return Count * LeadUnits[Unit].Minutes;
}

}  // namespace reminders
