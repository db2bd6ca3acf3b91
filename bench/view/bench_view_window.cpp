// Rotating the model in the real main window: a left-button drag over the 3D
// view, one real mouse move at a time through the platform's event road, each
// timed until the window has repainted. The run ends with the medians beside
// what a fluid rotation needs.
#include "support/CaseRun.h"
#include "view/CoilView.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

Workbench* window = nullptr;

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Sets up the coil of the case; the default project has 3 layers of 23 turns.
void chooseCoil(bool long500) {
    window->dimensionSpins[1]->setValue(long500 ? 500 * 1.06 : 25.0);
    window->resultsTable->setCurrentCell(long500 ? 1 : 2, 0);
    QApplication::processEvents();
}

void dragModel(benchmark::State& state, bool long500) {
    chooseCoil(long500);
    CoilView* view = window->modelView;
    if (view->row().layers != (long500 ? 2 : 3) ||
        view->row().totalTurns != (long500 ? 1000 : 69)) {
        state.SkipWithError("the window shows another coil");
        return;
    }
    QWindow* handle = window->windowHandle();
    const QPoint centre = view->mapTo(window, view->rect().center());
    PaintCounter counter;
    view->installEventFilter(&counter);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, centre);
    QApplication::processEvents();
    int step = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        // Back and forth by 4 px: every move turns the model by 2 degrees.
        const auto started = std::chrono::steady_clock::now();
        const QPoint to = centre + QPoint((++step % 2) * 4, 0);
        const int before = counter.paints;
        QTest::mouseMove(handle, to);
        while (counter.paints == before)
            QApplication::processEvents();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
    }
    // On a busy machine the late moves are what the user sees.
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        const auto at = [&](double q) { return ms[std::size_t(q * double(ms.size() - 1))]; };
        state.counters["p50_ms"] = at(0.5);
        state.counters["p90_ms"] = at(0.9);
        state.counters["max_ms"] = ms.back();
    }
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, centre);
    view->removeEventFilter(&counter);
    state.SetLabel(std::to_string(view->width()) + "x" + std::to_string(view->height()) +
                   " model view, " + std::to_string(view->renderedFrames()) + " frames");
}

void defaultCoil(benchmark::State& state) {
    dragModel(state, false);
}
BENCHMARK(defaultCoil)->Unit(benchmark::kMillisecond)->UseRealTime();

void twoLayersOf500Turns(benchmark::State& state) {
    dragModel(state, true);
}
BENCHMARK(twoLayersOf500Turns)->Unit(benchmark::kMillisecond)->UseRealTime();

// Window changes that leave the model as it is: the label tells how many model
// frames were rasterized while they ran (none is the point).
void repaintWithoutNewFrames(benchmark::State& state, const std::function<void(bool)>& change) {
    chooseCoil(false);
    const int before = window->modelView->renderedFrames();
    bool flip = false;
    for (auto _ : state) {
        change(flip = !flip);
        QApplication::processEvents();
    }
    state.SetLabel(std::to_string(window->modelView->renderedFrames() - before) +
                   " model frames rasterized");
}

void editKeepingTheRow(benchmark::State& state) {
    // The radial space changes the table but not the selected 3-layer row.
    repaintWithoutNewFrames(
        state, [](bool flip) { window->dimensionSpins[2]->setValue(flip ? 15.9 : 16.0); });
}
BENCHMARK(editKeepingTheRow)->Unit(benchmark::kMillisecond)->UseRealTime();

void switchLanguage(benchmark::State& state) {
    repaintWithoutNewFrames(
        state, [](bool flip) { window->languageCombo->setCurrentIndex(flip ? 3 : 1); });
}
BENCHMARK(switchLanguage)->Unit(benchmark::kMillisecond)->UseRealTime();

class GoalReporter final : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (givesCaseFigure(run))
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::map<std::string, double> goals = {{"defaultCoil", 8.0},
                                                     {"twoLayersOf500Turns", 25.0}};
        std::printf("\n%-24s %16s %9s\n", "Mouse move to repaint", "1460 x 900, ms", "goal ms");
        for (const auto& [name, ms] : times)
            if (goals.count(name))
                std::printf("%-24s %16.2f %9.0f\n", name.c_str(), ms, goals.at(name));
    }

private:
    std::map<std::string, double> times;
};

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
    bench.resize(1460, 900);
    bench.show();
    if (!QTest::qWaitForWindowExposed(&bench))
        return 1;
    window = &bench;

    benchmark::Initialize(&argc, argv);
    GoalReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench.modified = false;
    window = nullptr;
    return 0;
}
