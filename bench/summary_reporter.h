// The console reporter of the benchmark programs that hold a ratio to a target: it
// prints as Google Benchmark's own does and keeps the fastest CPU time per iteration of
// every benchmark for the summary. CPU time, not wall time: on a machine shared with
// other work the wall time of a repetition includes the time the process waited for a
// core.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace bench {

class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own console reporter does.
    TSummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& Runs) override
    {
        for (const Run& R : Runs) {
            // The repetitions themselves (not shown with --benchmark_report_aggregates_only).
            if (R.run_type != Run::RT_Iteration || R.error_occurred || R.iterations == 0)
                continue;
            const double Seconds = R.cpu_accumulated_time / static_cast<double>(R.iterations);
            auto [It, New] = Fastest.try_emplace(R.run_name.function_name, Seconds);
            if (!New)
                It->second = std::min(It->second, Seconds);
        }
        ConsoleReporter::ReportRuns(Runs);
    }

    // The fastest CPU seconds per iteration, by benchmark function name.
    std::map<std::string, double> Fastest;
};

// The fastest CPU seconds per iteration of the benchmark Name, 0 where it did not run.
inline double Fastest(const std::map<std::string, double>& Times, const char* Name)
{
    const auto It = Times.find(Name);
    return It == Times.end() ? 0.0 : It->second;
}

// The summary of one ratio: the fastest CPU time of the benchmark After over Before's,
// printed as "  Label  RATIO  (A ms / B ms; target <= T)   met" (or MISSED, and a line
// saying so); true when met, or when either did not run (nothing to compare).
inline bool PrintRatio(const std::map<std::string, double>& Times, const char* After, const char* Before,
                       const char* Label, double Target)
{
    const double a = Fastest(Times, After), b = Fastest(Times, Before);
    std::printf("\nSummary (CPU time of the fastest repetition of each):\n");
    if (a <= 0 || b <= 0) {
        std::printf("  no repetitions of %s and %s were reported (the summary needs both: no *_aggregates_only)\n",
                    After, Before);
        return true;
    }
    const double Ratio = a / b;
    const bool Met = Ratio <= Target;
    std::printf("  %s  %5.2f  (%.2f ms / %.2f ms; target <= %.1f)   %s\n", Label, Ratio, a * 1e3, b * 1e3, Target,
                Met ? "met" : "MISSED");
    if (!Met)
        std::printf("A target was missed.\n");
    return Met;
}

// Runs the benchmarks the arguments select with the reporter above, then Summary on
// their fastest times: exit status 0, 3 when Summary says a target was missed, 1 for an
// argument the library does not know.
inline int RunWithSummary(int argc, char** argv,
                          const std::function<bool(const std::map<std::string, double>&)>& Summary)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TSummaryReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    const bool Met = Summary(Reporter.Fastest);
    benchmark::Shutdown();
    return Met ? 0 : 3;
}

}  // namespace bench
