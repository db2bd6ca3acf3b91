// The window recomputes the table on every committed edit: keep it cheap
// up to the 10,000-row limit.
#include "coil/InverseSolver.h"
#include "coil/Winding.h"
#include "project/ProjectFile.h"

#include <benchmark/benchmark.h>

namespace {

void multilayerDefault(benchmark::State& state) {
    const coil::CoilGeometry g;
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerTable(g));
}
BENCHMARK(multilayerDefault);

void multilayerLargest(benchmark::State& state) {
    // 10,000 layers: B / dIns at its limit.
    const coil::CoilGeometry g{25.0, 100.0, 1000.0, 0.1, 0.1};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerTable(g));
}
BENCHMARK(multilayerLargest);

void targetLargest(benchmark::State& state) {
    const coil::CoilGeometry g{25.0, 100.0, 1000.0, 0.1, 0.1};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::turnsForTarget(g, coil::WindingMode::Multilayer, 5000.0));
}
BENCHMARK(targetLargest);

void projectRoundTrip(benchmark::State& state) {
    coil::ProjectDocument p;
    p.wires.assign(1000, coil::WireSpec{QStringLiteral("Cu 0.315 mm"), 0.315, 0.371});
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::projectFromJson(coil::projectToJson(p)));
}
BENCHMARK(projectRoundTrip);

} // namespace

BENCHMARK_MAIN();
