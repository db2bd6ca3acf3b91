// A committed edit recomputes the table and refreshes the whole window; with
// the largest table (10,000 rows) that must still feel instant.
#include "workbench/Workbench.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

Workbench* window = nullptr;

// Alternates between two values so that every step really changes the field.
void editRadialSpace(benchmark::State& state, double first, double second, bool paint) {
    QDoubleSpinBox* radial = window->dimensionSpins[2];
    bool flip = false;
    for (auto _ : state) {
        radial->setValue(flip ? first : second);
        flip = !flip;
        if (paint)
            QApplication::processEvents();
    }
    state.counters["rows"] = double(window->results.size());
}

void editLargestTable(benchmark::State& state) {
    editRadialSpace(state, 10000.0, 9999.0, false);
}
BENCHMARK(editLargestTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void editLargestTableAndPaint(benchmark::State& state) {
    editRadialSpace(state, 10000.0, 9999.0, true);
}
BENCHMARK(editLargestTableAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void editDefaultTableAndPaint(benchmark::State& state) {
    editRadialSpace(state, 16.0, 15.0, true);
}
BENCHMARK(editDefaultTableAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tornwic"));
    QApplication::setApplicationName(QStringLiteral("Helivane"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    Workbench bench;
    bench.show();
    QApplication::processEvents();
    // 1 mm wire: B = 10000 mm gives 10,000 layers.
    bench.dimensionSpins[3]->setValue(1.0);
    bench.dimensionSpins[4]->setValue(1.0);
    window = &bench;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window = nullptr;
    return 0;
}
