#pragma once

#include "coil/FrequencySweep.h"
#include "session/FrequencyRow.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

template <typename T> class QFutureWatcher;

// The selected winding's impedance over frequency (the fixed grid from a
// hundredth of its grounded self-resonance up to it), computed on the thread
// pool, the points in parallel on the one frequency model the two-terminal
// carries. Starting again for another winding abandons the running sweep.
class FrequencySweepJob : public QObject {
public:
    explicit FrequencySweepJob(QObject* parent = nullptr);
    ~FrequencySweepJob() override;

    // Called on the GUI thread when points arrived or the sweep was refused.
    std::function<void()> changed;

    void start(const FrequencyWinding& winding);
    void clear();
    // Completes the sweep at once (a report waits for it).
    void finishNow();

    bool running() const;
    bool complete() const;
    double progress() const;
    const std::optional<FrequencyWinding>& winding() const { return current; }
    // The points known, rising in frequency (all of them once complete).
    const std::vector<coil::SweepPoint>& points() const { return sweep; }
    const std::optional<coil::TwoTerminal>& twoTerminal() const { return terminal; }
    // The engine's reason when it refused the winding or a point.
    const QString& refused() const { return refusal; }

private:
    struct Point {
        std::optional<coil::SweepPoint> point;
        QString refused;
    };
    struct Terminal {
        std::optional<coil::TwoTerminal> terminal;
        QString refused;
    };
    void abandon();
    void terminalReady(const Terminal& result);
    void pointsReady();
    void releaseModel();
    static Terminal makeTerminal(const FrequencyWinding& w);
    static Point makePoint(const coil::TwoTerminal& t, double hz);

    std::optional<FrequencyWinding> current;
    std::optional<coil::TwoTerminal> terminal;
    std::vector<double> grid;
    std::vector<coil::SweepPoint> sweep;
    QString refusal;
    bool finished = false;
    QFutureWatcher<Terminal>* terminalWatcher = nullptr;
    QFutureWatcher<Point>* pointWatcher = nullptr;
};
