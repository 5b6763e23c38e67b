// The print text of a counted screen-data source far into a job: it is recomputed from the start
// value at every label.
#include <benchmark/benchmark.h>

#include "zelmark/model/CDataSource_ScreenData.h"

static void BM_ScreenDataCounterAtLabel(benchmark::State& state) {
    zelmark::CDataSource_ScreenData s;
    s.set_value("SN-000001");
    s.sequence().counter_on = 1;
    s.sequence().identical_copies = 1;
    zelmark::CPrint_info p;
    p.set_job_position(static_cast<int>(state.range(0)), 1, 1);
    for (auto _ : state) {
        zelmark::CPrint_ControlInfo positions;
        positions.RemoveAll();
        positions.flag = 0;
        positions.Add(p);
        benchmark::DoNotOptimize(s.get_print_text(zelmark::CLabelContext{&positions, nullptr}));
    }
}
BENCHMARK(BM_ScreenDataCounterAtLabel)->Arg(10)->Arg(1000)->Arg(100000);

// A whole job of consecutive labels.
static void BM_ScreenDataJob(benchmark::State& state) {
    zelmark::CDataSource_ScreenData s;
    s.set_value("SN-000001");
    s.sequence().counter_on = 1;
    s.sequence().identical_copies = 1;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            zelmark::CPrint_info p;
            p.set_job_position(i, 1, 1);
            zelmark::CPrint_ControlInfo positions;
            positions.RemoveAll();
            positions.flag = 0;
            positions.Add(p);
            benchmark::DoNotOptimize(s.get_print_text(zelmark::CLabelContext{&positions, nullptr}));
        }
    }
}
BENCHMARK(BM_ScreenDataJob)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
