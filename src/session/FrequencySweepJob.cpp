#include "session/FrequencySweepJob.h"

#include "session/BackgroundPool.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <exception>

FrequencySweepJob::FrequencySweepJob(QObject* parent)
    : QObject(parent) {}

FrequencySweepJob::~FrequencySweepJob() {
    abandon();
}

FrequencySweepJob::Terminal FrequencySweepJob::makeTerminal(const FrequencyWinding& w) {
    runAsBackground();
    try {
        return {w.singleLayer ? coil::singleLayerTwoTerminal(w.geometry, w.count)
                              : coil::multilayerTwoTerminal(w.geometry, w.count),
                QString()};
    } catch (const std::exception& e) {
        return {std::nullopt, QString::fromUtf8(e.what())};
    }
}

FrequencySweepJob::Point FrequencySweepJob::makePoint(const coil::TwoTerminal& t, double hz) {
    runAsBackground();
    try {
        return {coil::twoTerminalAt(t, hz), QString()};
    } catch (const std::exception& e) {
        return {std::nullopt, QString::fromUtf8(e.what())};
    }
}

void FrequencySweepJob::abandon() {
    // Work already running finishes on its own; its results go nowhere.
    const auto drop = [this](auto* watcher) {
        if (!watcher)
            return;
        watcher->disconnect(this);
        watcher->cancel();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
        if (watcher->isFinished())
            watcher->deleteLater();
    };
    drop(terminalWatcher);
    drop(pointWatcher);
    terminalWatcher = nullptr;
    pointWatcher = nullptr;
}

void FrequencySweepJob::clear() {
    abandon();
    current.reset();
    terminal.reset();
    grid.clear();
    sweep.clear();
    refusal.clear();
    finished = false;
}

void FrequencySweepJob::start(const FrequencyWinding& winding) {
    if (current && *current == winding)
        return;
    clear();
    current = winding;
    terminalWatcher = new QFutureWatcher<Terminal>(this);
    QObject::connect(terminalWatcher, &QFutureWatcherBase::finished, this, [this] {
        const Terminal result = terminalWatcher->result();
        terminalWatcher->deleteLater();
        terminalWatcher = nullptr;
        terminalReady(result);
    });
    terminalWatcher->setFuture(
        QtConcurrent::run(&frequencyPool(), [winding] { return makeTerminal(winding); }));
}

void FrequencySweepJob::terminalReady(const Terminal& result) {
    if (!result.terminal) {
        refusal = result.refused;
        finished = true;
        if (changed)
            changed();
        return;
    }
    terminal = result.terminal;
    grid = coil::sweepFrequencies(terminal->resonance.groundedHz);
    pointWatcher = new QFutureWatcher<Point>(this);
    // Points arrive in any order; the curve is drawn from the first ones in a row.
    QObject::connect(pointWatcher, &QFutureWatcherBase::progressValueChanged, this,
                     [this] { pointsReady(); });
    QObject::connect(pointWatcher, &QFutureWatcherBase::finished, this, [this] { pointsReady(); });
    const coil::TwoTerminal t = *terminal;
    pointWatcher->setFuture(
        QtConcurrent::mapped(&frequencyPool(), grid, [t](double hz) { return makePoint(t, hz); }));
    if (changed)
        changed();
}

void FrequencySweepJob::pointsReady() {
    if (!pointWatcher)
        return;
    // The leading points that are ready, in order.
    std::vector<coil::SweepPoint> known;
    const int total = int(grid.size());
    for (int i = 0; i < total && pointWatcher->future().isResultReadyAt(i); ++i) {
        const Point p = pointWatcher->resultAt(i);
        if (!p.point) {
            refusal = p.refused;
            break;
        }
        known.push_back(*p.point);
    }
    sweep = std::move(known);
    if (pointWatcher->isFinished()) {
        pointWatcher->deleteLater();
        pointWatcher = nullptr;
        finished = true;
        releaseModel();
    }
    if (changed)
        changed();
}

void FrequencySweepJob::finishNow() {
    if (!current || finished)
        return;
    const FrequencyWinding w = *current;
    abandon();
    const Terminal t = makeTerminal(w);
    sweep.clear();
    refusal = t.refused;
    terminal = t.terminal;
    if (terminal) {
        grid = coil::sweepFrequencies(terminal->resonance.groundedHz);
        sweep = QtConcurrent::blockingMapped<std::vector<coil::SweepPoint>>(
            &frequencyPool(), grid, [t = *terminal](double hz) {
                return makePoint(t, hz).point.value_or(coil::SweepPoint{});
            });
        // A refused point ends the curve where it is, as while computing.
        for (std::size_t i = 0; i < sweep.size(); ++i) {
            if (sweep[i].hz == 0.0) {
                refusal = makePoint(*terminal, grid[i]).refused;
                sweep.resize(i);
                break;
            }
        }
        releaseModel();
    }
    finished = true;
    if (changed)
        changed();
}

void FrequencySweepJob::releaseModel() {
    // The points are all there: the frequency model (tens of megabytes for the
    // deepest rows) is not needed any more.
    if (terminal)
        terminal->model.reset();
}

bool FrequencySweepJob::running() const {
    return current && !finished;
}

bool FrequencySweepJob::complete() const {
    return finished;
}

double FrequencySweepJob::progress() const {
    if (finished)
        return 1.0;
    if (grid.empty())
        return 0.0;
    return double(sweep.size()) / double(grid.size());
}
