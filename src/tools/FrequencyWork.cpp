#include "tools/FrequencyWork.h"

#include "coil/AcImpedance.h"
#include "session/BackgroundPool.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

// Answers kept before the oldest are forgotten: enough for stepping through a
// table's rows and a few frequencies.
constexpr std::size_t KEPT_ANSWERS = 64;

} // namespace

FrequencyWork::FrequencyWork(QObject* parent)
    : QObject(parent) {}

FrequencyWork::~FrequencyWork() {
    // The computation holds copies of its inputs only: it may finish unobserved.
    delete watcher;
}

FrequencyWork::Key FrequencyWork::keyOf(const Winding& w, double hz) {
    const coil::CoilGeometry& g = w.geometry;
    return {g.formerMm,    g.lengthMm,    g.radialMm, g.copperMm,
            g.insulatedMm, w.singleLayer, w.count,    hz};
}

FrequencyWork::Outcome FrequencyWork::compute(const Key& key) {
    const coil::CoilGeometry g{std::get<0>(key), std::get<1>(key), std::get<2>(key),
                               std::get<3>(key), std::get<4>(key)};
    const bool single = std::get<5>(key);
    const int count = std::get<6>(key);
    const double hz = std::get<7>(key);
    Outcome outcome;
    try {
        outcome.resonance = single ? coil::singleLayerSelfResonance(g, count)
                                   : coil::multilayerSelfResonance(g, count);
        // The self-resonance just found gives the apparent Q: asking the engine
        // for the values at hz whole would find it a second time.
        if (hz > 0.0) {
            const coil::WindingImpedance z = coil::windingImpedance(g, !single, count, hz);
            outcome.at =
                coil::atFrequencyFrom(hz, z.resistanceOhm, z.inductanceUh, *outcome.resonance);
        }
        outcome.state = Outcome::Known;
    } catch (const std::exception& e) {
        outcome.state = Outcome::Refused;
        outcome.refusal = e.what();
        outcome.at.reset();
    }
    return outcome;
}

FrequencyWork::Outcome FrequencyWork::selfResonance(const Winding& winding) {
    return ask(keyOf(winding, 0.0));
}

FrequencyWork::Outcome FrequencyWork::atFrequency(const Winding& winding, double hz) {
    return ask(keyOf(winding, hz));
}

FrequencyWork::Outcome FrequencyWork::ask(const Key& key) {
    if (const auto found = answers.find(key); found != answers.end())
        return found->second;
    if (!(watcher && running == key)) {
        wanted = key;
        if (!watcher)
            startNext();
    }
    return {};
}

void FrequencyWork::startNext() {
    if (!wanted)
        return;
    running = *wanted;
    wanted.reset();
    watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this] { finished(); });
    const Key key = running;
    // Behind the window like the table's columns: never ahead of the GUI thread.
    watcher->setFuture(QtConcurrent::run(&backgroundPool(), [key] {
        runAsBackground();
        return compute(key);
    }));
}

void FrequencyWork::store(const Key& key, const Outcome& outcome) {
    if (answers.size() + 2 > KEPT_ANSWERS)
        answers.clear();
    answers[key] = outcome;
    // The values at a frequency came with the winding's self-resonance.
    if (std::get<7>(key) > 0.0 && outcome.resonance) {
        Key resonanceKey = key;
        std::get<7>(resonanceKey) = 0.0;
        Outcome resonance;
        resonance.state = Outcome::Known;
        resonance.resonance = outcome.resonance;
        answers[resonanceKey] = resonance;
    }
}

void FrequencyWork::finished() {
    QFutureWatcher<Outcome>* done = watcher;
    watcher = nullptr;
    store(running, done->result());
    done->deleteLater();
    // An answer asked for meanwhile may be known already.
    if (wanted && answers.count(*wanted))
        wanted.reset();
    startNext();
    if (changed)
        changed();
}

void FrequencyWork::finishNow() {
    if (watcher) {
        watcher->waitForFinished();
        QFutureWatcher<Outcome>* done = watcher;
        watcher = nullptr;
        store(running, done->result());
        done->disconnect(this);
        done->deleteLater();
    }
    if (wanted) {
        if (answers.count(*wanted) == 0)
            store(*wanted, compute(*wanted));
        wanted.reset();
    }
}
