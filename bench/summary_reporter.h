// The console reporter of the benchmark programs that hold a ratio to a target: it
// prints as Google Benchmark's own does and keeps the fastest CPU time per iteration of
// every benchmark for the summary. CPU time, not wall time: on a machine shared with
// other work the wall time of a repetition includes the time the process waited for a
// core.
#pragma once

#include <algorithm>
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

}  // namespace bench
