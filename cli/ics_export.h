// The principal phases as an iCalendar file (RFC 5545), written with libical.
#pragma once

#include <string>
#include <vector>

#include "astro/events.h"
#include "cli/civil_time.h"

namespace cli {

// The text of a VCALENDAR with one VEVENT a phase: an all-day event on the phase's
// civil day in Scale, its local time in the summary, or with Timed an event at the
// instant in UTC. The UID of an event is made of its kind and its lunation number
// ("full-333@lunacal.github.io"), so that every export gives the same event the same
// UID and a calendar that imports it again updates rather than duplicates.
std::string IcsCalendar(const std::vector<events::TMoonEvent>& Phases, const TTimeScale& Scale, bool Timed);

}  // namespace cli
