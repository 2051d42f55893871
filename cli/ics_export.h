// The principal phases as an iCalendar file (RFC 5545), each event serialised with
// libical as it is made, so that a calendar of any span costs the memory of one event.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/day_details.h"
#include "astro/horizon.h"

#include "astro/eclipses.h"
#include "astro/events.h"
#include "astro/zodiac.h"
#include "cli/civil_time.h"

namespace cli {

// The text of a VCALENDAR in three parts: Begin(), then Event() for each phase, then
// End(). RFC 5545 wants at least one component: a calendar of no event is not one.
//
// An event is an all-day event on the phase's civil day in Scale (DTEND the next day),
// its local time in the summary; or with Timed one at the minute of the summary, in
// UTC, lasting one minute (DTEND), the instant to the second in the description too.
// Every date of the years 1..9999 is written from its fields. The UID of an event is
// made of its kind and its lunation number ("full-333@lunacal.github.io"), so that
// every export gives the same event the same UID and a calendar that imports it again
// updates rather than duplicates.
// An --alarm value: an RFC 5545 duration (section 3.3.6), [+|-]P followed by weeks
// (1W), or days (1D) and/or a time (T1H, T15M, T1H30M, T0S: hours, minutes, seconds in
// that order, each with what follows it in the grammar), digits only, at most 9999
// days in all. Returns it as given; throws a UsageError naming it otherwise.
std::string AlarmTrigger(std::string_view Text);

class TIcsCalendar {
public:
    // Throws std::runtime_error when libical cannot be loaded.
    TIcsCalendar(const TTimeScale& Scale, bool Timed);

    // Every event gets a VALARM for each of Triggers (RFC 5545 durations relative to
    // its start, as AlarmTrigger checks them): ACTION:DISPLAY, that TRIGGER, and the
    // event's summary as its DESCRIPTION.
    void SetAlarms(std::vector<std::string> Triggers) { FAlarms = std::move(Triggers); }
    // Each eclipse's description then says how it is seen from Place, in the words of
    // the window's tooltip (day_details::EclipseLine).
    void SetPlace(const day_details::TSkyPlace& Place) { FPlace = Place; }

    static std::string Begin();
    std::string Event(const events::TMoonEvent& Phase) const;
    // An eclipse: a lunar one timed from its first contact to its last (P1 to P4, at
    // the minutes shown, in UTC) in either mode; a solar one as a phase is, at its
    // greatest eclipse. The summary is its name and the local time of its greatest
    // eclipse, the description its type, magnitude and (lunar) contacts; the UID its
    // kind and lunation number ("lunar-eclipse-327@lunacal.github.io").
    std::string Eclipse(const eclipses::TEclipse& Eclipse) const;
    // The Moon's entry into a sign, as a phase is: the summary «Луна в знаке Тельца» and
    // the local time, the UID its sign and its instant in TT to the minute
    // ("sign-ingress-taurus-20261224T0129@lunacal.github.io").
    std::string SignIngress(const zodiac::TSignIngress& Ingress) const;
    static std::string End();

private:
    std::string Component(const std::string& Uid, const std::string& Start, const std::string& End,
                          const std::string& Summary, const std::string& Description, const char* Category) const;

    const TTimeScale& FScale;
    bool FTimed;
    std::vector<std::string> FAlarms;
    std::optional<day_details::TSkyPlace> FPlace;
    std::string FStamp;  // DTSTAMP, the time of the export
};

}  // namespace cli
