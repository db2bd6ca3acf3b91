#pragma once

#include <benchmark/benchmark.h>

// Whether a reported run gives the figure of its case: the one run, or with
// repetitions their median (which comes after them and so has the last word).
inline bool givesCaseFigure(const benchmark::BenchmarkReporter::Run& run) {
    using Run = benchmark::BenchmarkReporter::Run;
    if (run.error_occurred)
        return false;
    return run.run_type == Run::RT_Iteration ||
           (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median");
}
