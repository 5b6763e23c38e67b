#pragma once
// What the benchmarks against a peer share: a console reporter that keeps every repetition's
// times, and the peer's time over ours repetition by repetition.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The console output, plus every repetition's real and CPU time of each benchmark.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    TimesReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                wall[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
                cpu[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> wall, cpu;
};

// Theirs over ours, repetition by repetition: median, minimum and maximum.
inline std::string ratios(const std::vector<double>& theirs, const std::vector<double>& ours) {
    std::vector<double> r;
    for (std::size_t i = 0; i < theirs.size() && i < ours.size(); ++i)
        if (ours[i] > 0) r.push_back(theirs[i] / ours[i]);
    if (r.empty()) return "-";
    std::sort(r.begin(), r.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", r[r.size() / 2], r.front(), r.back());
    return text;
}

} // namespace bench
