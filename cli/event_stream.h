// The Moon's events of a span of any length, found a few years at a time and handed
// over in order as each part is ready, on every processor for a long span.
#pragma once

#include <functional>
#include <vector>

#include "astro/eclipses.h"
#include "astro/events.h"
#include "astro/timescale.h"
#include "astro/zodiac.h"

namespace cli {

// What a part of the span holds.
enum class TEventSet { PrincipalPhases, All, None };

struct TEventChunk {
    std::vector<events::TMoonEvent> Events;  // in order, From <= Instant < To
    std::vector<rtl::Extended> Lit;          // the lit fraction at each, when asked for
    // When asked for, the eclipses whose greatest eclipse falls in From <= Greatest < To,
    // in order: those eclipses::Eclipses(From, To) finds, from the part's own full and
    // new moons and those within a day outside it.
    std::vector<eclipses::TEclipse> Eclipses;
    rtl::TDateTime From, To;                 // TT
    double Done;                             // the fraction of the span up to To
    // When asked for, the Moon's sign ingresses and constellation entries with
    // From <= Instant < To, in order (zodiac::ZodiacEvents of the part).
    std::vector<zodiac::TSignIngress> Signs{};
    std::vector<zodiac::TConstellationEntry> Constellations{};
};

// The span (clipped to the library's, as TTimeScale::DaySpan gives it) in parts of
// ChunkDays; each event belongs to one part, found exactly as a search of the whole
// span finds it (every event is solved from its own seed). Consume is called on this
// thread with the parts in order. A span of more than one part is worked out by as
// many threads as there are processors the process may run on (UsableProcessors, up
// to 8) and as a limit of the address space leaves room for, a few parts ahead of Consume, in constant memory; the astronomical library is
// made of pure functions of the instant. A thread that cannot start, or that runs out
// of memory in its work, leaves its parts to the calling thread: the output is the
// same. Any other exception from the work or from Consume ends it all and is passed on.
inline constexpr rtl::TDateTime ChunkDays = 4 * 365.25;

// The processors in the calling thread's affinity mask (as nproc counts them: a process
// started by taskset -c 0-2 has 3), or std::thread::hardware_concurrency() where the
// mask cannot be read; at least 1.
unsigned UsableProcessors();
void StreamEvents(const timescale::TDaySpan& Span, TEventSet Set, bool Lit,
                  const std::function<void(const TEventChunk&)>& Consume, bool WithEclipses = false,
                  bool WithSigns = false, bool WithConstellations = false);

}  // namespace cli
