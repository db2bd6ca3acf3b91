// The window's heavy everyday steps with the largest table (10,000 rows):
// a committed edit, a language switch and opening the largest project, each
// with the repaint that follows, beside the default project for scale. Each
// step is timed with the accurate column settled: the column the last step
// started is waited for outside the timing. Last, how long the 10,000-row
// column takes behind the window and how long a key press takes to reach the
// screen while it computes. The run ends with each step beside its goal.
//
//   QT_QPA_PLATFORM=offscreen build/bench/workbench/bench_workbench
#include "coil/WireCatalog.h"
#include "project/ProjectFile.h"
#include "session/CoilSession.h"
#include "support/CaseRun.h"
#include "support/FakeDialogs.h"
#include "workbench/AccuracyTab.h"
#include "workbench/Workbench.h"
#include "workbench/WorkbenchTestAccess.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

QTemporaryDir* scratch = nullptr;

// Lets the accurate column the last step started finish, with the events it
// sends; a minute at most, so that a column that never ends fails the run
// instead of hanging it.
bool settle(Workbench& window) {
    CoilSession& session = window.session();
    QElapsedTimer waited;
    waited.start();
    while (session.accurateComputing() && waited.elapsed() < 60000) {
        QEventLoop loop;
        QObject::connect(&session, &CoilSession::accurateChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QApplication::processEvents();
    return !session.accurateComputing();
}

// The same between timed steps.
void settleUntimed(benchmark::State& state, Workbench& window) {
    state.PauseTiming();
    if (!settle(window))
        state.SkipWithError("the accurate column did not finish within a minute");
    state.ResumeTiming();
}

// A shown window; radialMm = 10000 with the 1 mm wire gives 10,000 layers.
std::unique_ptr<Workbench> shownWindow(double radialMm) {
    auto window = std::make_unique<Workbench>();
    window->show();
    if (radialMm > 0) {
        window->dimensionSpins[3]->setValue(1.0);
        window->dimensionSpins[4]->setValue(1.0);
        window->dimensionSpins[2]->setValue(radialMm);
    }
    QApplication::processEvents();
    settle(*window);
    return window;
}

// Alternates a field between two values so that every step really changes it.
void editField(benchmark::State& state, int field, double first, double second, double radialMm,
               bool paint) {
    const std::unique_ptr<Workbench> window = shownWindow(radialMm);
    QDoubleSpinBox* spin = window->dimensionSpins[field];
    bool flip = false;
    for (auto _ : state) {
        spin->setValue(flip ? first : second);
        flip = !flip;
        if (paint)
            QApplication::processEvents();
        settleUntimed(state, *window);
    }
    state.counters["rows"] = double(window->results.size());
}

// B changes: the rows up to 9,999 layers keep their values, one comes or goes.
void editRadialLargest(benchmark::State& state) {
    editField(state, 2, 10000.0, 9999.0, 10000.0, false);
}
void editRadialLargestAndPaint(benchmark::State& state) {
    editField(state, 2, 10000.0, 9999.0, 10000.0, true);
}
// The former diameter changes: every value of every row changes.
void editFormerLargestAndPaint(benchmark::State& state) {
    editField(state, 0, 25.0, 26.0, 10000.0, true);
}
void editDefaultAndPaint(benchmark::State& state) {
    editField(state, 2, 16.0, 15.0, 0.0, true);
}
BENCHMARK(editRadialLargest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(editRadialLargestAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(editFormerLargestAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(editDefaultAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// Italian and English in turn (both decimal formats), through the selector.
void switchLanguage(benchmark::State& state, double radialMm) {
    const std::unique_ptr<Workbench> window = shownWindow(radialMm);
    bool flip = false;
    for (auto _ : state) {
        window->languageCombo->setCurrentIndex(flip ? 1 : 0);
        flip = !flip;
        QApplication::processEvents();
        settleUntimed(state, *window);
    }
    window->languageCombo->setCurrentIndex(1);
    state.counters["rows"] = double(window->results.size());
}
void switchLanguageDefaultAndPaint(benchmark::State& state) {
    switchLanguage(state, 0.0);
}
void switchLanguageLargestAndPaint(benchmark::State& state) {
    switchLanguage(state, 10000.0);
}
BENCHMARK(switchLanguageDefaultAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(switchLanguageLargestAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest project the file format allows in every part: 10,000 rows,
// the longest title and notes, 1000 wires with the longest names.
QString writeLargestProject(const QString& name, double formerMm) {
    coil::ProjectDocument project;
    project.geometry = {formerMm, 25.0, 10000.0, 1.0, 1.0};
    project.title = QString(coil::MAX_TITLE_LENGTH, QLatin1Char('T'));
    QString notes;
    while (notes.size() + 80 <= coil::MAX_NOTES_LENGTH)
        notes += QString(79, QLatin1Char('n')) + QLatin1Char('\n');
    project.notes = notes;
    for (int i = 0; i < coil::MAX_CATALOG_WIRES; ++i) {
        QString wire = QStringLiteral("wire %1 ").arg(i);
        wire += QString(coil::MAX_WIRE_NAME_LENGTH - wire.size(), QLatin1Char('w'));
        project.wires.push_back({wire, 0.1 + i * 0.001, 0.12 + i * 0.001});
    }
    project.selectedLayer = 5000;
    const QString path = scratch->filePath(name);
    coil::writeProjectFile(path, project);
    return path;
}

void openLargestProject(benchmark::State& state, bool paint) {
    // Two files that differ in the former diameter, so each open changes every row.
    const QString paths[2] = {writeLargestProject(QStringLiteral("a.helivane"), 25.0),
                              writeLargestProject(QStringLiteral("b.helivane"), 26.0)};
    const std::unique_ptr<Workbench> window = shownWindow(0.0);
    int next = 0;
    for (auto _ : state) {
        if (!window->openProjectFile(paths[next]))
            state.SkipWithError("the project did not open");
        next = 1 - next;
        if (paint)
            QApplication::processEvents();
        settleUntimed(state, *window);
    }
    state.counters["rows"] = double(window->results.size());
}
void openLargestProject(benchmark::State& state) {
    openLargestProject(state, false);
}
void openLargestProjectAndPaint(benchmark::State& state) {
    openLargestProject(state, true);
}
BENCHMARK(openLargestProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(openLargestProjectAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest tables whose accurate column is still computed within the edit:
// 1 mm wire, 25 turns a layer, 98 and 99 layers.
void editLargestImmediateAccurateTableAndPaint(benchmark::State& state) {
    editField(state, 2, 99.0, 98.0, 99.0, true);
}
BENCHMARK(editLargestImmediateAccurateTableAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the accurate column adds to that edit: the session's comparison (with
// its table) and the Accuracy tab.
void accurateColumnOfThatEdit(benchmark::State& state) {
    const std::unique_ptr<Workbench> window = shownWindow(99.0);
    CoilSession& session = window->session();
    coil::ProjectDocument project = session.document();
    int flip = 0;
    for (auto _ : state) {
        project.geometry.radialMm = 98.0 + flip;
        session.setDocument(project);
        session.recalculate();
        WorkbenchTestAccess(*window).accuracyTab()->showComparison();
        flip = 1 - flip;
    }
}
BENCHMARK(accurateColumnOfThatEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 10,000-row accurate column behind the window, from the edit that starts
// it to its last value: what the window's priority over it costs the column.
void accurateColumnLargestInTheBackground(benchmark::State& state) {
    const std::unique_ptr<Workbench> window = shownWindow(10000.0);
    QDoubleSpinBox* former = window->dimensionSpins[0];
    bool flip = false;
    for (auto _ : state) {
        former->setValue(flip ? 25.0 : 26.0);
        flip = !flip;
        if (!settle(*window))
            state.SkipWithError("the accurate column did not finish within a minute");
    }
}
BENCHMARK(accurateColumnLargestInTheBackground)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Heap bytes in use (glibc's count).
double heapInUse() {
    return double(mallinfo2().uordblks);
}

// What one undo step keeps once the notes hold their longest text: the steps
// share the unchanged notes instead of copying them. Fewer steps than the
// history's bound, so none is dropped while counting.
void undoStepWithLongestNotes(benchmark::State& state) {
    const std::unique_ptr<Workbench> window = shownWindow(0.0);
    window->notesEdit->setPlainText(QString(coil::MAX_NOTES_LENGTH, QLatin1Char('n')));
    QApplication::processEvents();
    QDoubleSpinBox* spin = window->dimensionSpins[2];
    const double before = heapInUse();
    bool flip = false;
    for (auto _ : state) {
        spin->setValue(flip ? 16.0 : 15.0);
        flip = !flip;
        settleUntimed(state, *window);
    }
    state.counters["heap KB a step"] =
        (heapInUse() - before) / 1024.0 /
        double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(undoStepWithLongestNotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);

// Counts paint events of one widget.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(fraction * values.size()));
    return values[at];
}

// Down and Up in turn in the results table while the accurate column of the
// 10,000-row table computes: each key press is posted as the platform would
// deliver it, behind whatever the column has queued, and counted until the
// table's viewport is painted. When the column ends, a former edit (untimed)
// starts the next one.
void keyLatencyWhileComputing(benchmark::State& state) {
    const std::unique_ptr<Workbench> window = shownWindow(10000.0);
    QTableWidget* table = window->resultsTable;
    table->setFocus();
    table->setCurrentCell(5000, 0);
    settle(*window);
    PaintCounter counter;
    table->viewport()->installEventFilter(&counter);
    QDoubleSpinBox* former = window->dimensionSpins[0];
    bool formerFlip = false, down = true;
    std::vector<double> latencies;
    // Wakes the waiting below should a press never be painted.
    QTimer wake;
    wake.start(50);
    const int samples = int(state.range(0));
    for (auto _ : state) {
        latencies.clear();
        while (int(latencies.size()) < samples) {
            if (!window->session().accurateComputing()) {
                former->setValue(formerFlip ? 25.0 : 26.0);
                formerFlip = !formerFlip;
                QApplication::processEvents();
                if (!window->session().accurateComputing()) {
                    state.SkipWithError("the accurate column does not compute in the background");
                    return;
                }
            }
            const int paintsBefore = counter.paints;
            const auto pressed = std::chrono::steady_clock::now();
            QApplication::postEvent(
                table,
                new QKeyEvent(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier));
            QApplication::postEvent(table, new QKeyEvent(QEvent::KeyRelease,
                                                         down ? Qt::Key_Down : Qt::Key_Up,
                                                         Qt::NoModifier));
            down = !down;
            QElapsedTimer waited;
            waited.start();
            while (counter.paints == paintsBefore && waited.elapsed() < 10000)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - pressed;
            latencies.push_back(took.count());
        }
    }
    table->viewport()->removeEventFilter(&counter);
    const double median = percentile(latencies, 0.5), p90 = percentile(latencies, 0.9),
                 worst = percentile(latencies, 1.0);
    state.counters["medianMs"] = median;
    state.counters["p90Ms"] = p90;
    state.counters["maxMs"] = worst;
    std::printf("key press to repaint while the accurate column computes, %d presses: "
                "median %.1f ms, p90 %.1f ms, max %.1f ms\n",
                samples, median, p90, worst);
    settle(*window);
}
BENCHMARK(keyLatencyWhileComputing)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The console output, followed by each step that has a goal beside it and
// their ratio (below 1: met).
class GoalReporter final : public benchmark::ConsoleReporter {
public:
    explicit GoalReporter(OutputOptions options)
        : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!givesCaseFigure(run))
                continue;
            const std::string& name = run.run_name.function_name;
            figures[name] = run.GetAdjustedRealTime();
            for (const auto& [counter, value] : run.counters)
                figures[name + "." + counter] = value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        struct Goal {
            const char* figure;
            const char* what;
            double ms;
        };
        static const Goal goals[] = {
            {"editRadialLargestAndPaint", "10,000-row edit (B), with the repaint", 20.0},
            {"editFormerLargestAndPaint", "10,000-row edit (every row), with the repaint", 20.0},
            {"openLargestProjectAndPaint", "open the largest project, with the repaint", 40.0},
            {"switchLanguageLargestAndPaint", "language switch, 10,000 rows", 40.0},
            {"keyLatencyWhileComputing.p90Ms", "key press to repaint while computing, p90", 33.0},
            {"keyLatencyWhileComputing.maxMs", "key press to repaint while computing, worst", 50.0},
        };
        std::printf("\n%-48s %9s %9s %7s\n", "Step", "goal ms", "ms", "ratio");
        for (const Goal& goal : goals) {
            const auto found = figures.find(goal.figure);
            if (found == figures.end())
                continue;
            std::printf("%-48s %9.1f %9.1f %7.2f\n", goal.what, goal.ms, found->second,
                        found->second / goal.ms);
        }
    }

private:
    std::map<std::string, double> figures;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QTemporaryDir files;
    scratch = &files;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tornwic"));
    QApplication::setApplicationName(QStringLiteral("Helivane"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // No dialog may wait for an answer during a measurement.
    FakeDialogs silent;
    silent.unscriptedQuestion = QMessageBox::Discard;

    benchmark::Initialize(&argc, argv);
    GoalReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    scratch = nullptr;
    return 0;
}
