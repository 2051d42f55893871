// reminders: the reminders of the sky's events the user asked for (the kinds of
// next_events, a lead before each), given once each, whatever the number of running
// windows, sleeps and restarts. The window presenter runs the schedule at its ticks
// (app/core/window_presenter.h) and hands what falls due to its view, which shows it
// as the desktop's notification. Names no toolkit.
//
// The rules of a reminder:
//   - it falls due at its event's instant less the lead, and is given at the whole
//     minute in which it falls due (the presenter's ticks come at the wall clock's
//     whole minutes), so that «в 04:28» is said at 04:28 and not a minute later;
//   - it is given once: the events reminded of are kept in a log (IGivenLog) that
//     outlives the program and that two programs share under a lock;
//   - one missed (the computer asleep or off when it fell due) is given at the first
//     tick after, where its event is still ahead or at most Grace past; an older one
//     never is;
//   - at one tick at most one reminder of each kind is given, the nearest event's:
//     after a long sleep with a lead of days, the further events of a kind that fell
//     due meanwhile are marked given without a word, never a flood.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/horizon.h"
#include "astro/timescale.h"
#include "rtl/sysutils.h"
#include "sky/next_events.h"

namespace reminders {

using next_events::TKind;
using next_events::TNextEvent;
using rtl::TDateTime;

// The lead: 0 (at the moment) to a week before, in minutes.
inline constexpr int MaxLeadMinutes = 7 * 24 * 60;
// How long after its event a missed reminder is still given: an hour.
inline constexpr TDateTime Grace = 1.0L / 24;
// Two instants of one kind as close as this are one event (the searches find an event
// to the second; no kind comes twice in ten minutes).
inline constexpr TDateTime SameEvent = 10.0L / 1440;

// What the user asked for: the kinds (in TKind's order, none repeated) and the lead.
struct TChoice {
    std::vector<TKind> Kinds;
    int LeadMinutes = 0;
    bool Empty() const { return Kinds.empty(); }
    friend bool operator==(const TChoice&, const TChoice&) = default;
};

// "full,new,eclipse-seen" as kept in the settings: the keys (next_events::KindKey) in
// TKind's order, comma-separated; and back, blanks around the keys allowed, repeats
// taken once, "" none; nothing for a text with an unknown key or an empty item.
std::string KindsText(const std::vector<TKind>& Kinds);
std::optional<std::vector<TKind>> ParseKinds(std::string_view Text);
// The lead as kept, "90"; nothing for anything but a whole number 0..MaxLeadMinutes.
std::optional<int> ParseLead(std::string_view Text);

// Where the schedule takes its events from: the model (next_events::NextEvent at the
// place) in the programs, a table in the tests.
class IEventSource {
public:
    virtual ~IEventSource() = default;
    // The first event of Kind strictly after After (TT); nothing where there is none
    // (or it cannot be found: the kind is then silent).
    virtual std::optional<TNextEvent> Next(TKind Kind, TDateTime After) = 0;
};

// The model's events (next_events::NextEvent) seen from Place; a search that raises
// (an instant outside the library's span) is none.
std::unique_ptr<IEventSource> ModelEventsAt(const horizon::TObserver& Place);

// One event reminded of.
struct TGiven {
    TKind Kind;
    TDateTime Instant;  // TT
    friend bool operator==(const TGiven&, const TGiven&) = default;
};

// The log of the events reminded of, shared by every program of the user.
class IGivenLog {
public:
    virtual ~IGivenLog() = default;
    // Under one lock held against every other log of the same store: for each of
    // Marks, whether it was not marked before (an entry of its kind within SameEvent),
    // and marks it. Entries of events before Forget are dropped. A store that cannot be
    // read or written answers as if it were empty and marks nothing: the schedule's
    // own memory then keeps the reminders of this run from repeating.
    virtual std::vector<bool> Mark(const std::vector<TGiven>& Marks, TDateTime Forget) = 0;
};

// A log in memory, for the tests (two schedules on one log are two programs) and where
// no store can be had.
class TMemoryLog final : public IGivenLog {
public:
    std::vector<bool> Mark(const std::vector<TGiven>& Marks, TDateTime Forget) override;
    const std::vector<TGiven>& Entries() const { return FEntries; }

private:
    std::vector<TGiven> FEntries;
};

// Whether Entries hold Mark (its kind within SameEvent), and the log's text: one line
// per entry, "full 46380.061234568" (the key, then the TT instant in days since
// 1899-12-30 with 9 decimals, some 0.1 ms), lines it cannot read skipped.
bool Holds(const std::vector<TGiven>& Entries, const TGiven& Mark);
std::string LogText(const std::vector<TGiven>& Entries);
std::vector<TGiven> ParseLog(std::string_view Text);
// Mark over entries read from a store: the answers, Entries updated (dropped before
// Forget, the new ones added).
std::vector<bool> MarkEntries(std::vector<TGiven>& Entries, const std::vector<TGiven>& Marks, TDateTime Forget);

// The schedule of one program.
class TSchedule {
public:
    TSchedule(IEventSource& Events, IGivenLog& Log) : FEvents(&Events), FLog(Log) {}

    const TChoice& Choice() const { return FChoice; }
    void SetChoice(TChoice Choice);
    // The events from now on (the place changed); what was found is found anew.
    void SetEvents(IEventSource& Events);

    // The reminders to give at Now (TT), nearest event first, marked given. Nothing
    // at all (not even the log read) while no kind is chosen.
    std::vector<TNextEvent> Due(TDateTime Now);

private:
    struct TFound {
        bool Valid = false;
        TDateTime After = 0;  // searched strictly after
        std::optional<TNextEvent> Event;
    };
    IEventSource* FEvents;
    IGivenLog& FLog;
    TChoice FChoice;
    TFound FFound[next_events::KindCount];
    // Known given, by this program or another (this run's memory, whatever the log
    // keeps): never asked of the log again.
    std::vector<TGiven> FKnown;
};

// What a notification says: the event's name as the summary («Полнолуние», «Восход
// Луны») and its local time and place as the body: «в 04:28, Москва; суперлуние», the
// date before it where the event is not on Now's local day («25 декабря в 04:28,
// Москва»), the event's particulars after a semicolon.
struct TNotice {
    std::string Summary;
    std::string Body;
    friend bool operator==(const TNotice&, const TNotice&) = default;
};
TNotice NoticeOf(const TNextEvent& Event, TDateTime Now, std::string_view PlaceName,
                 const timescale::TZoneOffsets& Zone);

// The time left to an instant as the icon's tooltip gives it, coarsely: «4 дн.» from a
// day, «5 ч» from an hour, «12 мин» below (at least «1 мин»). Seconds left.
std::string TimeLeftText(std::int64_t Seconds);

// The kinds the dialog offers, in its order, with their Russian names
// (next_events::KindName).
struct TKindName {
    TKind Kind;
    std::string_view Name;
};
extern const std::vector<TKindName> KindNames;

// The dialog's texts, and its units of the lead (in minutes).
inline constexpr std::string_view DialogTitle = "Напоминания";
inline constexpr std::string_view DialogKindsLabel = "О каких событиях напоминать:";
inline constexpr std::string_view DialogLeadLabel = "Когда:";
inline constexpr std::string_view DialogAtMoment = "в момент события";
inline constexpr std::string_view DialogBefore = "заранее, за";
struct TLeadUnit {
    std::string_view Name;  // «мин», «ч», «дн.»
    int Minutes;
};
extern const std::vector<TLeadUnit> LeadUnits;
// A lead in the dialog's terms: the largest unit that divides it (0: at the moment).
struct TLeadShown {
    bool AtMoment = true;
    int Count = 0;
    std::size_t Unit = 0;  // in LeadUnits
};
TLeadShown ShownLead(int LeadMinutes);
// The lead of the dialog's fields: nothing for a count that makes it more than a week
// (or less than a minute).
std::optional<int> LeadOf(bool AtMoment, int Count, std::size_t Unit);

}  // namespace reminders
