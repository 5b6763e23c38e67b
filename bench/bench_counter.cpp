// The print text of a counted screen-data source far into a job: it is recomputed from the start
// value at every label.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "zelmark/model/CDataSource_ScreenData.h"

// The counter's text at the label of job position `k` (from 0).
static std::string expected(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "SN-%06d", 1 + k);
    return text;
}

static void BM_ScreenDataCounterAtLabel(benchmark::State& state) {
    zelmark::CDataSource_ScreenData s;
    s.set_value("SN-000001");
    s.sequence().counter_on = 1;
    s.sequence().identical_copies = 1;
    zelmark::CPrint_info p;
    p.set_job_position(static_cast<int>(state.range(0)), 1, 1);
    std::string text;
    for (auto _ : state) {
        zelmark::CPrint_ControlInfo positions;
        positions.RemoveAll();
        positions.flag = 0;
        positions.Add(p);
        text = s.get_print_text(zelmark::CLabelContext{&positions, nullptr});
        benchmark::DoNotOptimize(text);
    }
    if (text != expected(static_cast<int>(state.range(0)))) state.SkipWithError("the counter's text is wrong");
}
BENCHMARK(BM_ScreenDataCounterAtLabel)->Arg(10)->Arg(1000)->Arg(100000);

// A whole job of consecutive labels.
static void BM_ScreenDataJob(benchmark::State& state) {
    zelmark::CDataSource_ScreenData s;
    s.set_value("SN-000001");
    s.sequence().counter_on = 1;
    s.sequence().identical_copies = 1;
    std::string text;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            zelmark::CPrint_info p;
            p.set_job_position(i, 1, 1);
            zelmark::CPrint_ControlInfo positions;
            positions.RemoveAll();
            positions.flag = 0;
            positions.Add(p);
            text = s.get_print_text(zelmark::CLabelContext{&positions, nullptr});
            benchmark::DoNotOptimize(text);
        }
    }
    if (text != expected(static_cast<int>(state.range(0)) - 1)) state.SkipWithError("the counter's text is wrong");
}
BENCHMARK(BM_ScreenDataJob)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
