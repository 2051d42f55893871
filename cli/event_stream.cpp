#include "cli/event_stream.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

namespace cli {

namespace {

struct TPart {
    rtl::TDateTime From, To;
};

// The eclipses of a part from its own phases: eclipses::Eclipses(From, To) without
// finding them again. The greatest eclipse lies within a day of its full or new moon,
// so the phases of a day on either side of the part hold the rest.
std::vector<eclipses::TEclipse> PartEclipses(const TPart& Part, const std::vector<events::TMoonEvent>& Events)
{
    std::vector<events::TMoonEvent> Phases;
    if (Part.From > events::FirstInstant)
        Phases = events::PrincipalPhases(std::max(events::FirstInstant, Part.From - 1.0), Part.From);
    Phases.insert(Phases.end(), Events.begin(), Events.end());
    if (Part.To < events::LastInstant) {
        const std::vector<events::TMoonEvent> After =
            events::PrincipalPhases(Part.To, std::min(events::LastInstant, Part.To + 1.0));
        Phases.insert(Phases.end(), After.begin(), After.end());
    }
    std::vector<eclipses::TEclipse> Found = eclipses::EclipsesOf(Phases);
    std::erase_if(Found,
                  [&](const eclipses::TEclipse& e) { return !(e.Greatest >= Part.From && e.Greatest < Part.To); });
    std::stable_sort(Found.begin(), Found.end(), [](const eclipses::TEclipse& a, const eclipses::TEclipse& b) {
        return a.Greatest < b.Greatest;
    });
    return Found;
}

TEventChunk Work(const TPart& Part, const timescale::TDaySpan& Span, TEventSet Set, bool Lit, bool WithEclipses,
                 bool WithSigns, bool WithConstellations)
{
    TEventChunk Chunk{Set == TEventSet::All               ? events::MoonEvents(Part.From, Part.To)
                      : Set == TEventSet::PrincipalPhases ? events::PrincipalPhases(Part.From, Part.To)
                                                          : std::vector<events::TMoonEvent>{},
                      {}, {}, Part.From, Part.To,
                      Span.End > Span.Begin ? (Part.To - Span.Begin) / (Span.End - Span.Begin) : 1.0};
    if (Lit)
        for (const events::TMoonEvent& Event : Chunk.Events)
            Chunk.Lit.push_back(events::Illumination(Event.Instant).Fraction);
    if (WithEclipses)
        Chunk.Eclipses = PartEclipses(Part, Chunk.Events);
    if (WithSigns || WithConstellations) {
        zodiac::TZodiacEvents Zodiac = zodiac::ZodiacEvents(Part.From, Part.To, WithSigns, WithConstellations);
        Chunk.Signs = std::move(Zodiac.Signs);
        Chunk.Constellations = std::move(Zodiac.Constellations);
    }
    return Chunk;
}

// The parts worked out by threads, handed over in order.
class TWorkers {
public:
    TWorkers(const std::vector<TPart>& Parts, const timescale::TDaySpan& Span, TEventSet Set, bool Lit,
             bool WithEclipses, bool WithSigns, bool WithConstellations, unsigned Count)
        : FParts(Parts), FSpan(Span), FSet(Set), FLit(Lit), FEclipses(WithEclipses), FSigns(WithSigns),
          FConstellations(WithConstellations), FAhead(2 * Count)
    {
        // The signals that end the process are taken by the thread that writes the
        // output (see TOutputFile), never by a worker.
        sigset_t Fatal, Old;
        sigemptyset(&Fatal);
        for (const int Signal : {SIGHUP, SIGINT, SIGTERM})
            sigaddset(&Fatal, Signal);
        pthread_sigmask(SIG_BLOCK, &Fatal, &Old);
        try {
            // A thread that cannot start (no address space for its stack or its state
            // under ulimit -v, a limit of processes) leaves the work to those that did,
            // or to the caller where none did (Started): the output is the same.
            FThreads.reserve(Count);
            for (unsigned i = 0; i < Count; ++i)
                FThreads.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        } catch (...) {
            pthread_sigmask(SIG_SETMASK, &Old, nullptr);
            Stop();
            throw;
        }
        pthread_sigmask(SIG_SETMASK, &Old, nullptr);
    }
    ~TWorkers() { Stop(); }
    bool Started() const { return !FThreads.empty(); }
    TWorkers(const TWorkers&) = delete;
    TWorkers& operator=(const TWorkers&) = delete;

    // Part i, once ready; the parts are asked for in order. Nothing when the workers ran
    // out of memory before part i was done (a worker's std::bad_alloc, its stack and
    // arena taken from a limited address space): then they are stopped and joined,
    // which frees what they held, and part i and those no worker finished are the
    // caller's to work out, with the same result.
    std::optional<TEventChunk> Take(std::size_t i)
    {
        std::unique_lock Lock(FMutex);
        FReady.wait(Lock, [&] {
            return FDone.count(i) != 0 || FError || (FShort && (FFailed.count(i) != 0 || i >= FNext));
        });
        if (FDone.count(i) != 0) {
            TEventChunk Chunk = std::move(FDone.at(i));
            FDone.erase(i);
            FHanded = i + 1;
            FRoom.notify_all();
            return Chunk;
        }
        if (FError)
            std::rethrow_exception(FError);
        Lock.unlock();
        Stop();
        return std::nullopt;
    }

private:
    void Run()
    {
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock Lock(FMutex);
                FRoom.wait(Lock,
                           [&] { return FStop || FShort || FNext >= FParts.size() || FNext < FHanded + FAhead; });
                if (FStop || FShort || FNext >= FParts.size())
                    return;
                i = FNext++;
            }
            try {
                TEventChunk Chunk = Work(FParts[i], FSpan, FSet, FLit, FEclipses, FSigns, FConstellations);
                const std::lock_guard Lock(FMutex);
                FDone.emplace(i, std::move(Chunk));
            } catch (const std::bad_alloc&) {
                // No memory for this part beside the others: no worker takes another,
                // and the caller works it out once they are gone.
                {
                    const std::lock_guard Lock(FMutex);
                    FShort = true;
                    FFailed.insert(i);
                }
                FRoom.notify_all();
                FReady.notify_all();
                return;
            } catch (...) {
                const std::lock_guard Lock(FMutex);
                if (!FError)
                    FError = std::current_exception();
                FStop = true;
                FRoom.notify_all();
            }
            FReady.notify_all();
        }
    }

    void Stop() noexcept
    {
        {
            const std::lock_guard Lock(FMutex);
            FStop = true;
        }
        FRoom.notify_all();
        for (std::thread& Thread : FThreads)
            if (Thread.joinable())
                Thread.join();
    }

    const std::vector<TPart>& FParts;
    const timescale::TDaySpan FSpan;
    const TEventSet FSet;
    const bool FLit;
    const bool FEclipses;
    const bool FSigns, FConstellations;
    const std::size_t FAhead;  // parts worked out ahead of the one handed over
    std::mutex FMutex;
    std::condition_variable FReady, FRoom;
    std::map<std::size_t, TEventChunk> FDone;
    std::size_t FNext = 0, FHanded = 0;
    bool FStop = false;
    bool FShort = false;            // a worker ran out of memory
    std::set<std::size_t> FFailed;  // the parts it could not finish
    std::exception_ptr FError;
    std::vector<std::thread> FThreads;
};

// The threads the address space leaves room for, at most Wanted. Under a limit of it
// (ulimit -v), each worker needs its stack (8 MB) and what its parts allocate (a few
// MB), and the caller keeps room to work out a part itself; glibc's malloc would give
// every thread an arena of its own, each reserving 64 MB of address space, so under a
// limit the threads share the main one (M_ARENA_MAX 1: the work is compute-bound).
unsigned ThreadsTheMemoryAllows(unsigned Wanted)
{
    rlimit Limit{};
    if (getrlimit(RLIMIT_AS, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY)
        return Wanted;
    mallopt(M_ARENA_MAX, 1);
    unsigned long long Pages = 0;  // the process's address space now, in pages
    std::ifstream("/proc/self/statm") >> Pages;
    const unsigned long long Used = Pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    constexpr unsigned long long PerThread = 16ull << 20, CallersRoom = 48ull << 20;
    if (Used + CallersRoom >= Limit.rlim_cur)
        return 0;
    return static_cast<unsigned>(std::min<unsigned long long>(Wanted, (Limit.rlim_cur - Used - CallersRoom) / PerThread));
}

}  // namespace

unsigned UsableProcessors()
{
    cpu_set_t Set;
    CPU_ZERO(&Set);
    if (sched_getaffinity(0, sizeof Set, &Set) == 0) {
        const int Count = CPU_COUNT(&Set);
        if (Count > 0)
            return static_cast<unsigned>(Count);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

void StreamEvents(const timescale::TDaySpan& Span, TEventSet Set, bool Lit,
                  const std::function<void(const TEventChunk&)>& Consume, bool WithEclipses, bool WithSigns,
                  bool WithConstellations)
{
    std::vector<TPart> Parts;
    for (rtl::TDateTime From = Span.Begin;;) {
        const rtl::TDateTime To = Span.End - From > ChunkDays ? From + ChunkDays : Span.End;
        Parts.push_back({From, To});
        if (To >= Span.End)
            break;
        From = To;
    }
    const unsigned Processors = Parts.size() == 1 ? 1 : ThreadsTheMemoryAllows(std::min(8u, UsableProcessors()));
    if (Parts.size() == 1 || Processors <= 1) {
        for (const TPart& Part : Parts)
            Consume(Work(Part, Span, Set, Lit, WithEclipses, WithSigns, WithConstellations));
        return;
    }
    TWorkers Workers(Parts, Span, Set, Lit, WithEclipses, WithSigns, WithConstellations,
                     static_cast<unsigned>(std::min<std::size_t>(Processors, Parts.size())));
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        std::optional<TEventChunk> Chunk;
        if (Workers.Started())
            Chunk = Workers.Take(i);
        Consume(Chunk ? *Chunk : Work(Parts[i], Span, Set, Lit, WithEclipses, WithSigns, WithConstellations));
    }
}

}  // namespace cli
