// The window recomputes the table on every committed edit: keep it cheap
// up to the 10,000-row limit.
#include "coil/AccurateInductance.h"
#include "coil/InverseSolver.h"
#include "coil/Winding.h"
#include "project/ProjectFile.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

void multilayerDefault(benchmark::State& state) {
    const coil::CoilGeometry g;
    // DoNotOptimize keeps each result alive, so the compiler cannot drop the call being timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerTable(g));
}
BENCHMARK(multilayerDefault);

// The braces hold former diameter, winding length, radial space, bare and insulated wire, in mm.
// Here 100 / 0.1 gives 1,000 turns a layer.
void multilayerLargest(benchmark::State& state) {
    // 10,000 layers: B / dIns at its limit.
    const coil::CoilGeometry g{25.0, 100.0, 1000.0, 0.1, 0.1};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerTable(g));
}
BENCHMARK(multilayerLargest);

// Same geometry as multilayerLargest, so the two times can be set side by side.
void targetLargest(benchmark::State& state) {
    const coil::CoilGeometry g{25.0, 100.0, 1000.0, 0.1, 0.1};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::turnsForTarget(g, coil::WindingMode::Multilayer, 5000.0));
}
BENCHMARK(targetLargest);

// Accurate inductance beside Wheeler's: the same tables, summed over the turns.
const coil::CoilGeometry LARGEST{25.0, 100.0, 1000.0, 0.1, 0.1};

void accurateDefault(benchmark::State& state) {
    const coil::CoilGeometry g;
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::accurateMultilayerColumn(g));
}
BENCHMARK(accurateDefault)->Unit(benchmark::kMillisecond);

// The counts follow the insulated 0.5 mm, not the bare 0.45: 25 / 0.5 = 50 layers and 50 / 0.5 =
// 100 turns, 5,000 turns in all.
void accurateFiftyLayers(benchmark::State& state) {
    // 50 layers of 100 turns.
    const coil::CoilGeometry g{20.0, 50.0, 25.0, 0.45, 0.5};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::accurateMultilayerColumn(g));
}
BENCHMARK(accurateFiftyLayers)->Unit(benchmark::kMillisecond);

void accurateLargestOneThread(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::accurateMultilayerColumn(LARGEST, 1));
}
// Iterations(1) overrides the library's own choice of repeat count, so the figure is a single
// sample.
BENCHMARK(accurateLargestOneThread)->Unit(benchmark::kMillisecond)->Iterations(1);

void accurateLargestAllThreads(benchmark::State& state) {
    // hardware_concurrency() may return 0 when the count is unknown; the maximum with 1u keeps at
    // least one thread.
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::accurateMultilayerColumn(LARGEST, threads));
    state.counters["threads"] = threads;
}
// Wall time is what counts here: the default CPU time covers the main thread only and would leave
// out work done on others.
BENCHMARK(accurateLargestAllThreads)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void accurateLargestFirstRow(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::accurateMultilayerUh(LARGEST, 1));
}
BENCHMARK(accurateLargestFirstRow)->Unit(benchmark::kMicrosecond);

// The range starts and ends at layer 10,000, so one step is timed.
void accurateLargestLastRowStep(benchmark::State& state) {
    // The costliest single step of the column: layer 10,000 against the 9,999 below it.
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::accurateLayerSteps(LARGEST, 10000, 10000));
}
BENCHMARK(accurateLargestLastRowStep)->Unit(benchmark::kMicrosecond);

// 100 / 0.055 = 1818.18, so 1,818 whole turns fit.
void accurateSingleLayer1818(benchmark::State& state) {
    // 1,818 turns of 0.055 mm wire over 100 mm.
    const coil::CoilGeometry g{25.0, 100.0, 16.0, 0.05, 0.055};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::accurateSingleLayerUh(g, 1818));
}
BENCHMARK(accurateSingleLayer1818)->Unit(benchmark::kMicrosecond);

// Geometry and turns must match accurateSingleLayer1818 for the two formulas to be comparable. No
// unit is set, so this one reports nanoseconds.
void wheelerSingleLayer1818(benchmark::State& state) {
    const coil::CoilGeometry g{25.0, 100.0, 16.0, 0.05, 0.055};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::singleLayer(g, 1818));
}
BENCHMARK(wheelerSingleLayer1818);

// The document is built once outside the loop; each pass writes it to JSON and parses it back in
// memory, without touching the disk.
void projectRoundTrip(benchmark::State& state) {
    coil::ProjectDocument p;
    p.wires.assign(1000, coil::WireSpec{QStringLiteral("Cu 0.315 mm"), 0.315, 0.371});
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::projectFromJson(coil::projectToJson(p)));
}
BENCHMARK(projectRoundTrip);

} // namespace

BENCHMARK_MAIN();
