// The benchmark binary's entry: the game's diagnostic lines are dropped so that stdout carries
// only the benchmark's own report (--benchmark_format=json must stay valid JSON).

#include <benchmark/benchmark.h>

#include "engine/log.h"

int main(int argc, char** argv) {
    eh::set_log_sink({});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
