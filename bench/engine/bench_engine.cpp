// The window recomputes the table on every committed edit: keep it cheap
// up to the 10,000-row limit.
#include "coil/AcImpedance.h"
#include "coil/AccurateInductance.h"
#include "coil/FrequencyResponse.h"
#include "coil/FrequencySweep.h"
#include "coil/InverseSolver.h"
#include "coil/SpiceLadder.h"
#include "coil/Winding.h"
#include "project/ProjectFile.h"

#include <benchmark/benchmark.h>

#include <optional>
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

void accurateLargestLastRow(benchmark::State& state) {
    // One row on its own: the deepest, its outer layers' steps from samples.
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::accurateMultilayerUh(LARGEST, 10000));
}
BENCHMARK(accurateLargestLastRow)->Unit(benchmark::kMillisecond);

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

// Self-resonance: goals on one core 20 ms up to 500 turns, 150 ms at 1,500, 300 ms
// for any row through the grouped model.
void srfDefaultRow(benchmark::State& state) {
    const coil::CoilGeometry g;
    const int layers = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerSelfResonance(g, layers));
    state.counters["turns"] = 23.0 * layers;
}
BENCHMARK(srfDefaultRow)->Arg(1)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond);

void srfSingleLayer914(benchmark::State& state) {
    // The Tesla-coil secondary of the measurements: grouped.
    const coil::CoilGeometry g{121.31, 553.72, 0.6058, 0.56, 0.6058};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::singleLayerSelfResonance(g, 914));
}
BENCHMARK(srfSingleLayer914)->Unit(benchmark::kMillisecond);

void srfMultilayer(benchmark::State& state) {
    // 10 layers of 150 or 300 turns: grouped.
    const int perLayer = static_cast<int>(state.range(0));
    const coil::CoilGeometry g{20.0, 0.5 * perLayer, 5.0, 0.45, 0.5};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerSelfResonance(g, 10));
    state.counters["turns"] = 10.0 * perLayer;
}
BENCHMARK(srfMultilayer)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

void srfSingleLayer1818(benchmark::State& state) {
    const coil::CoilGeometry g{25.0, 100.0, 16.0, 0.05, 0.055};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::singleLayerSelfResonance(g, 1818));
}
BENCHMARK(srfSingleLayer1818)->Unit(benchmark::kMillisecond);

void srfSingleLayerMillion(benchmark::State& state) {
    // 10^6 turns of 0.005 mm wire over 10 m: the longest single layer there is.
    const coil::CoilGeometry g{25.0, 10000.0, 0.01, 0.005, 0.01};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::singleLayerSelfResonance(g, 1000000));
}
BENCHMARK(srfSingleLayerMillion)->Unit(benchmark::kMillisecond);

void srfLargestRowGrouped(benchmark::State& state) {
    // The costliest row the grouped model takes: 40 layers of 1,000 turns.
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerSelfResonance(LARGEST, 40));
}
BENCHMARK(srfLargestRowGrouped)->Unit(benchmark::kMillisecond);

void srfExactSixtyLayers(benchmark::State& state) {
    // 1,500 turns in 60 layers of 25, too many layers for groups: the exact network,
    // split in mirror halves (arg 0) or whole, over a plane 3 mm below (arg 1).
    const coil::CoilGeometry g{20.0, 12.5, 30.0, 0.45, 0.5};
    const std::optional<double> plane = state.range(0) ? std::optional<double>(3.0) : std::nullopt;
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerSelfResonance(g, 60, plane));
}
BENCHMARK(srfExactSixtyLayers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void srfKeyLayers(benchmark::State& state) {
    // Beyond the exact network and groups alone: the unknowns of most layers tied to
    // key layers. 80 layers of 25 turns, and the costliest row taken that way (94
    // layers of 16).
    const int layers = static_cast<int>(state.range(0));
    const int perLayer = static_cast<int>(state.range(1));
    const coil::CoilGeometry g{20.0, 0.5 * perLayer, 0.5 * layers, 0.45, 0.5};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerSelfResonance(g, layers));
    state.counters["turns"] = double(layers) * perLayer;
}
BENCHMARK(srfKeyLayers)->Args({80, 25})->Args({94, 16})->Unit(benchmark::kMillisecond);

void srfLargestRowDeep(benchmark::State& state) {
    // Rows of the largest table too deep to sum every pair of layers: the quadrature
    // over the layer pairs, 100 to 10,000 layers of 1,000 turns.
    const int layers = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerSelfResonance(LARGEST, layers));
    state.counters["turns"] = double(layers) * coil::turnsPerLayer(LARGEST);
}
BENCHMARK(srfLargestRowDeep)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The document is built once outside the loop; each pass writes it to JSON and parses it back in
// memory, without touching the disk.
void projectRoundTrip(benchmark::State& state) {
    coil::ProjectDocument p;
    p.wires.assign(1000, coil::WireSpec{QStringLiteral("Cu 0.315 mm"), 0.315, 0.371});
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::projectFromJson(coil::projectToJson(p)));
}
BENCHMARK(projectRoundTrip);

// ---- AC resistance and inductance at a frequency (skin and proximity effect) ----
// Goals on one core: 20 ms up to 500 turns, 150 ms at 1,500, 300 ms for any row.

// The default coil's rows at 1 MHz (a/delta = 7.6 for its 1 mm wire); arg = layers.
void acDefaultRow(benchmark::State& state) {
    const coil::CoilGeometry g;
    const int layers = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerImpedance(g, layers, 1e6));
    state.counters["turns"] = layers * coil::turnsPerLayer(g);
}
BENCHMARK(acDefaultRow)->Arg(1)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond);

// A Tesla-coil secondary: 914 close-wound turns of 0.56 mm on 121.92 mm, at its
// measured self-resonance of 393.3 kHz.
void acSingleLayer914(benchmark::State& state) {
    const coil::CoilGeometry g{121.92, 553.72, 10.0, 0.56, 0.6058};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::singleLayerImpedance(g, 914, 393.3e3));
}
BENCHMARK(acSingleLayer914)->Unit(benchmark::kMillisecond);

// Multilayer coils of 500, 1,500 and 3,000 turns (100 per layer, 0.45 mm wire) at
// 10 kHz, 100 kHz and 1 MHz (a/delta 0.34, 1.1, 3.4): the solve takes more
// iterations as the wires' reaction on each other grows.
void acMultilayer(benchmark::State& state) {
    const coil::CoilGeometry g{20.0, 50.0, 30.0, 0.45, 0.5};
    const int layers = static_cast<int>(state.range(0));
    const double hz = static_cast<double>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerImpedance(g, layers, hz));
    state.counters["turns"] = layers * coil::turnsPerLayer(g);
}
BENCHMARK(acMultilayer)
    ->ArgsProduct({{5, 15, 30}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

// 3,000 turns the other way round: 300 layers of 10, where the far layers go through
// the quadrature.
void acMultilayerDeep(benchmark::State& state) {
    const coil::CoilGeometry g{20.0, 5.0, 150.0, 0.45, 0.5};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerImpedance(g, 300, 1e6));
}
BENCHMARK(acMultilayerDeep)->Unit(benchmark::kMillisecond);

// Deep rows of fine wire: 100 turns a layer of 0.1 mm (0.12 mm enamelled) on 20 mm,
// 1,000 and 10,000 layers (100,000 and 1,000,000 turns) at 1 MHz (a/delta 0.76),
// solved on the key layers.
void acDeepFineWire(benchmark::State& state) {
    const int layers = static_cast<int>(state.range(0));
    const coil::CoilGeometry g{20.0, 12.0, layers * 0.12, 0.1, 0.12};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerImpedance(g, layers, 1e6));
    state.counters["turns"] = layers * coil::turnsPerLayer(g);
}
BENCHMARK(acDeepFineWire)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Long layers, solved on key turns: a single layer of 50,000 turns of 0.05 mm wire
// (2.5 m long on 50 mm), and the largest table's rows of 1,000 turns a layer: 1, 15,
// 100, 1,000 and 10,000 layers (10^7 turns), all at 1 MHz.
void acLongSingleLayer(benchmark::State& state) {
    const coil::CoilGeometry g{50.0, 2500.0, 1.0, 0.05, 0.05};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::singleLayerImpedance(g, 50000, 1e6));
}
BENCHMARK(acLongSingleLayer)->Unit(benchmark::kMillisecond);

void acLargestTableRow(benchmark::State& state) {
    const int layers = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerImpedance(LARGEST, layers, 1e6));
    state.counters["turns"] = layers * coil::turnsPerLayer(LARGEST);
}
BENCHMARK(acLargestTableRow)
    ->Arg(1)
    ->Arg(15)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// What the window asks for a row: R, L, Q and the apparent Q, self-resonance included.
void atFrequencyDefaultRow(benchmark::State& state) {
    const coil::CoilGeometry g;
    const int layers = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::multilayerAtFrequency(g, layers, 1e6));
}
BENCHMARK(atFrequencyDefaultRow)->Arg(1)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond);

// The sweep's ~100 frequencies and the SPICE ladder's ~100 fitted ones (on up to
// four threads), the frequency model's build included: the default coil's rows of
// 1, 5 and 15 layers (arg = layers), and 30 layers of 0.2 mm wire (arg 30, 2,580
// turns).
coil::TwoTerminal benchTwoTerminal(int layers) {
    return layers == 30 ? coil::multilayerTwoTerminal({20.0, 20.0, 10.0, 0.2, 0.23}, 30)
                        : coil::multilayerTwoTerminal(coil::CoilGeometry{}, layers);
}

// The sweeps build their frequency model themselves, as a two-terminal without one
// would have them.
coil::TwoTerminal withoutModel(coil::TwoTerminal t) {
    t.model.reset();
    return t;
}

void frequencySweepRow(benchmark::State& state) {
    const coil::TwoTerminal t = withoutModel(benchTwoTerminal(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::frequencySweep(t));
}
BENCHMARK(frequencySweepRow)
    ->Arg(1)
    ->Arg(5)
    ->Arg(15)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The largest table's rows of 10 to 10,000 layers of 1,000 turns: their sweep over
// 10 kHz to 1 MHz, a band set by hand so that rows the self-resonance refuses are
// timed too (the cost is the frequency model's; the capacitance only shapes the
// terminals' values).
void frequencySweepLargestRow(benchmark::State& state) {
    const int layers = static_cast<int>(state.range(0));
    const coil::SelfResonance band{1e6, 1.2e6, 1.0, 1.0};
    const coil::TwoTerminal t{LARGEST, true, layers, band, 1.0, nullptr};
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::frequencySweep(t));
    state.counters["turns"] = layers * coil::turnsPerLayer(LARGEST);
}
BENCHMARK(frequencySweepLargestRow)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void spiceLadderRow(benchmark::State& state) {
    const coil::TwoTerminal t = withoutModel(benchTwoTerminal(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(coil::fitSpiceLadder(t));
}
BENCHMARK(spiceLadderRow)->Arg(1)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();
// ---- end of AC resistance ----

} // namespace

BENCHMARK_MAIN();
