// The winding as a two-terminal over frequency: the grid, the parallel-resonance
// arithmetic against values worked out independently, the low-frequency end against
// the winding's own values and the resonance against the free self-resonance.
#include "coil/FrequencySweep.h"
#include "coil/AcImpedance.h"
#include "coil/AccurateInductance.h"

#include "InvalidArgument.h"

#include <QTest>

#include <cmath>
#include <future>
#include <limits>

using namespace coil;

Q_DECLARE_METATYPE(coil::CoilGeometry)

namespace {

TwoTerminal twoTerminalOf(const CoilGeometry& g, bool multilayer, int count) {
    return multilayer ? multilayerTwoTerminal(g, count) : singleLayerTwoTerminal(g, count);
}

void addCoils() {
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<bool>("multilayer");
    QTest::addColumn<int>("count");
    QTest::newRow("default coil, 1 layer") << CoilGeometry{} << true << 1;
    QTest::newRow("default coil, 4 layers") << CoilGeometry{} << true << 4;
    QTest::newRow("10 turns single layer") << CoilGeometry{20, 20, 16, 1.0, 1.06} << false << 10;
}

} // namespace

class TestFrequencySweep : public QObject {
    Q_OBJECT

private slots:
    void gridIsFixedAndSpansTheBand_data();
    void gridIsFixedAndSpansTheBand();
    void parallelResonanceArithmetic_data();
    void parallelResonanceArithmetic();
    void lowEndIsTheWindingAndTopIsTheResonance_data();
    void lowEndIsTheWindingAndTopIsTheResonance();
    void noQPastTheResonance();
    void refusals();
    void progressStopsAndThreadsAgree();
    void sweepIsTheOneFrequencyModel_data();
    void sweepIsTheOneFrequencyModel();
    void modelOfAnotherWindingIsNotUsed();
};

void TestFrequencySweep::gridIsFixedAndSpansTheBand_data() {
    QTest::addColumn<double>("groundedHz");
    QTest::newRow("45.5 MHz") << 45.48e6;
    QTest::newRow("on a grid point: 1 MHz") << 1e6;
    QTest::newRow("just below a grid point") << std::pow(10.0, 6.02) * (1.0 - 1e-12);
    QTest::newRow("103 kHz") << 103.4e3;
    QTest::newRow("1.7 Hz") << 1.7;
}

void TestFrequencySweep::gridIsFixedAndSpansTheBand() {
    QFETCH(double, groundedHz);
    const std::vector<double> grid = sweepFrequencies(groundedHz);
    QVERIFY(grid.size() == 100 || grid.size() == 101);
    QVERIFY(grid.front() >= groundedHz / 100.0);
    QVERIFY(grid.back() <= groundedHz);
    // The next step out either side leaves the band: nothing is missing at the ends.
    const double step = std::pow(10.0, 1.0 / SWEEP_POINTS_PER_DECADE);
    QVERIFY(grid.front() / step < groundedHz / 100.0);
    QVERIFY(grid.back() * step > groundedHz);
    for (size_t i = 0; i < grid.size(); ++i) {
        const double k = std::log10(grid[i]) * SWEEP_POINTS_PER_DECADE;
        QVERIFY2(std::fabs(k - std::round(k)) < 1e-9, "a point off the 10^(k/50) grid");
        if (i > 0)
            QCOMPARE(std::round(k) - std::round(std::log10(grid[i - 1]) * 50.0), 1.0);
    }
}

void TestFrequencySweep::parallelResonanceArithmetic_data() {
    // (R + j omega L) || 1/(j omega C), evaluated independently in double precision.
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("ohm");
    QTest::addColumn<double>("uh");
    QTest::addColumn<double>("pf");
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("im");
    QTest::addColumn<double>("phase");
    QTest::newRow("below resonance") << 1e6 << 10.0 << 10.0 << 100.0 << 10.838449575901366
                                     << 65.34340741009537 << 80.58214789919663;
    QTest::newRow("near resonance") << 5e6 << 2.0 << 10.0 << 100.0 << 9546.150253921462
                                    << 19492.91513416813 << 63.907894821175354;
}

void TestFrequencySweep::parallelResonanceArithmetic() {
    QFETCH(double, hz);
    QFETCH(double, ohm);
    QFETCH(double, uh);
    QFETCH(double, pf);
    QFETCH(double, re);
    QFETCH(double, im);
    QFETCH(double, phase);
    const SweepPoint p = twoTerminalPoint(hz, ohm, uh, pf, 1e9);
    QVERIFY(std::fabs(p.resistanceOhm / re - 1.0) < 1e-12);
    QVERIFY(std::fabs(p.reactanceOhm / im - 1.0) < 1e-12);
    QVERIFY(std::fabs(p.magnitudeOhm / std::hypot(re, im) - 1.0) < 1e-12);
    QVERIFY(std::fabs(p.phaseDeg - phase) < 1e-10);
    QVERIFY(std::fabs(p.inductanceUh / (im / (2.0 * M_PI * hz) * 1e6) - 1.0) < 1e-12);
    QVERIFY(p.q.has_value());
    QVERIFY(std::fabs(*p.q / (im / re) - 1.0) < 1e-12);
    QCOMPARE(p.windingOhm, ohm);
    QCOMPARE(p.windingUh, uh);
}

void TestFrequencySweep::lowEndIsTheWindingAndTopIsTheResonance_data() {
    addCoils();
}

void TestFrequencySweep::lowEndIsTheWindingAndTopIsTheResonance() {
    QFETCH(CoilGeometry, g);
    QFETCH(bool, multilayer);
    QFETCH(int, count);
    const TwoTerminal t = twoTerminalOf(g, multilayer, count);
    const std::vector<SweepPoint> sweep = frequencySweep(t);
    QCOMPARE(sweep.size(), sweepFrequencies(t.resonance.groundedHz).size());

    // A hundredth of the resonance: the capacitance's share is (f/f_free)^2 < 1e-4.
    const SweepPoint& low = sweep.front();
    const AtFrequency engine = multilayer ? multilayerAtFrequency(g, count, low.hz)
                                          : singleLayerAtFrequency(g, count, low.hz);
    QCOMPARE(low.windingOhm, engine.resistanceOhm);
    QCOMPARE(low.windingUh, engine.inductanceUh);
    QVERIFY(std::fabs(low.resistanceOhm / engine.resistanceOhm - 1.0) < 1e-3);
    QVERIFY(std::fabs(low.inductanceUh / engine.inductanceUh - 1.0) < 1e-3);
    QVERIFY(std::fabs(*low.q / engine.q - 1.0) < 1e-3);

    // Inductive throughout the band (it ends at the grounded resonance, below the free one).
    for (const SweepPoint& p : sweep)
        QVERIFY(p.q.has_value() && *p.q > 0.0 && p.phaseDeg > 0.0);

    // The terminals are resistive at the free resonance and the peak of |Z| is there:
    // Z = (R^2 + (omega L)^2) / R at the zero of the phase.
    const SweepPoint at = twoTerminalAt(t, t.resonance.freeHz);
    QVERIFY(std::fabs(at.phaseDeg) < 1e-6);
    const double x = 2.0 * M_PI * at.hz * at.windingUh * 1e-6;
    QVERIFY(std::fabs(at.magnitudeOhm / ((at.windingOhm * at.windingOhm + x * x) / at.windingOhm) -
                      1.0) < 1e-9);
    for (double off : {0.99, 1.01})
        QVERIFY(twoTerminalAt(t, off * t.resonance.freeHz).magnitudeOhm < at.magnitudeOhm);
    // The capacitance is the engine's free self-capacitance, taken with the inductance
    // at the resonance instead of the DC one (and the loss, 1/Q^2 of it).
    const double dcUh =
        multilayer ? accurateMultilayerUh(g, count) : accurateSingleLayerUh(g, count);
    const double qFree = x / at.windingOhm;
    QVERIFY(std::fabs(t.terminalPf * at.windingUh * (1.0 + 1.0 / (qFree * qFree)) /
                          (t.resonance.freePf * dcUh) -
                      1.0) < 1e-9);
}

void TestFrequencySweep::noQPastTheResonance() {
    const TwoTerminal t = multilayerTwoTerminal(CoilGeometry{}, 1);
    const double grounded = t.resonance.groundedHz;
    QVERIFY(twoTerminalAt(t, 0.999 * grounded).q.has_value());
    // Between the two resonances the terminals are still inductive, but the
    // grounded coil has passed its resonance: no Q.
    const SweepPoint between = twoTerminalAt(t, 1.001 * grounded);
    QVERIFY(between.reactanceOhm > 0.0);
    QVERIFY(between.pastResonance());
    const SweepPoint above = twoTerminalAt(t, 1.05 * t.resonance.freeHz);
    QVERIFY(above.reactanceOhm < 0.0);
    QVERIFY(above.phaseDeg < 0.0);
    QVERIFY(above.pastResonance());
    // A capacitive two-terminal below the grounded resonance gives no Q either.
    QVERIFY(twoTerminalPoint(5e6, 1.0, 10.0, 1000.0, 1e9).pastResonance());
}

void TestFrequencySweep::refusals() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CoilGeometry misfit;
    misfit.insulatedMm = 0.5; // thinner than the copper
    QVERIFY(!invalidArgumentOf([&] { multilayerTwoTerminal(misfit, 1); }).isEmpty());
    QVERIFY(!invalidArgumentOf([] { multilayerTwoTerminal(CoilGeometry{}, 0); }).isEmpty());
    QCOMPARE(invalidArgumentOf([] { singleLayerTwoTerminal(CoilGeometry{}, 1); }),
             QStringLiteral("self-resonance needs at least two turns"));
    for (double bad : {0.0, -1.0, nan, inf}) {
        QVERIFY(!invalidArgumentOf([&] { sweepFrequencies(bad); }).isEmpty());
        QVERIFY(!invalidArgumentOf([&] { twoTerminalPoint(bad, 1, 1, 1, 1); }).isEmpty());
        QVERIFY(!invalidArgumentOf([&] { twoTerminalPoint(1, bad, 1, 1, 1); }).isEmpty());
        QVERIFY(!invalidArgumentOf([&] { twoTerminalPoint(1, 1, bad, 1, 1); }).isEmpty());
        QVERIFY(!invalidArgumentOf([&] { twoTerminalPoint(1, 1, 1, bad, 1); }).isEmpty());
        QVERIFY(!invalidArgumentOf([&] { twoTerminalPoint(1, 1, 1, 1, bad); }).isEmpty());
    }
    const TwoTerminal t = multilayerTwoTerminal(CoilGeometry{}, 1);
    QCOMPARE(invalidArgumentOf([&] { twoTerminalAt(t, 1e12); }),
             QStringLiteral("frequency beyond the quasi-static range"));
}

void TestFrequencySweep::progressStopsAndThreadsAgree() {
    const TwoTerminal t = multilayerTwoTerminal(CoilGeometry{}, 2);
    int calls = 0;
    const std::vector<SweepPoint> stopped =
        frequencySweep(t, [&](const SweepPoint& p, int done, int total) {
            ++calls;
            return !(p.hz > 0.0 && done == 7 && total > 7);
        });
    QCOMPARE(calls, 7);
    QCOMPARE(stopped.size(), size_t(7));

    const std::vector<SweepPoint> serial = frequencySweep(t);
    auto a = std::async(std::launch::async, [&] { return frequencySweep(t); });
    auto b = std::async(std::launch::async, [&] { return frequencySweep(t); });
    for (const std::vector<SweepPoint>& other : {a.get(), b.get()}) {
        QCOMPARE(other.size(), serial.size());
        for (size_t i = 0; i < serial.size(); ++i) {
            QCOMPARE(other[i].resistanceOhm, serial[i].resistanceOhm);
            QCOMPARE(other[i].reactanceOhm, serial[i].reactanceOhm);
        }
    }
    for (size_t i = 0; i < stopped.size(); ++i)
        QCOMPARE(stopped[i].magnitudeOhm, serial[i].magnitudeOhm);
}

void TestFrequencySweep::sweepIsTheOneFrequencyModel_data() {
    // One row of each solve: every wire, key layers, key turns, both. The band is set
    // by hand (the capacitance only shapes the terminals' values) so that rows the
    // self-resonance refuses are swept too; `stride`: every how many points are checked.
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<bool>("multilayer");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("topHz");
    QTest::addColumn<int>("stride");
    QTest::newRow("10 turns single layer")
        << CoilGeometry{20, 20, 16, 1.0, 1.06} << false << 10 << 60e6 << 1;
    QTest::newRow("default coil, 3 layers") << CoilGeometry{} << true << 3 << 10e6 << 1;
    QTest::newRow("40 layers of 20 turns")
        << CoilGeometry{20, 10, 20, 0.45, 0.5} << true << 40 << 2e6 << 3;
    QTest::newRow("914 turns single layer")
        << CoilGeometry{121.92, 553.72, 10.0, 0.56, 0.6058} << false << 914 << 400e3 << 5;
    QTest::newRow("30 layers of 450 turns")
        << CoilGeometry{20, 54, 3.6, 0.1, 0.12} << true << 30 << 1e6 << 11;
}

void TestFrequencySweep::sweepIsTheOneFrequencyModel() {
    QFETCH(CoilGeometry, g);
    QFETCH(bool, multilayer);
    QFETCH(int, count);
    QFETCH(double, topHz);
    QFETCH(int, stride);
    const TwoTerminal t{g, multilayer, count, {topHz, 1.2 * topHz, 1.0, 1.0}, 1.0, nullptr};
    const std::vector<SweepPoint> sweep = frequencySweep(t);
    QCOMPARE(sweep.size(), sweepFrequencies(topHz).size());
    // The sweep builds the frequency-independent part once; each point must be what
    // a model built afresh for that frequency gives.
    const auto same = [](double a, double b) { return std::fabs(a / b - 1.0) < 1e-12; };
    for (std::size_t i = 0; i < sweep.size(); i += std::size_t(stride)) {
        const SweepPoint& p = sweep[i];
        const WindingImpedance fresh = windingImpedance(g, multilayer, count, p.hz);
        QVERIFY2(same(p.windingOhm, fresh.resistanceOhm), qPrintable(QString::number(p.hz)));
        QVERIFY2(same(p.windingUh, fresh.inductanceUh), qPrintable(QString::number(p.hz)));
        const SweepPoint alone =
            twoTerminalPoint(p.hz, fresh.resistanceOhm, fresh.inductanceUh, t.terminalPf, topHz);
        QVERIFY(same(p.magnitudeOhm, alone.magnitudeOhm));
        QVERIFY(std::fabs(p.phaseDeg - alone.phaseDeg) < 1e-9);
    }
}

void TestFrequencySweep::modelOfAnotherWindingIsNotUsed() {
    // A two-terminal whose winding was changed after its model was built.
    const TwoTerminal one = multilayerTwoTerminal(CoilGeometry{}, 1);
    QVERIFY(one.model);
    for (int change = 0; change < 2; ++change) {
        TwoTerminal other = one;
        if (change == 0)
            other.count = 2;
        else
            other.geometry.formerMm = 25.0;
        const WindingImpedance fresh = windingImpedance(other.geometry, true, other.count, 1e6);
        const SweepPoint p = twoTerminalAt(other, 1e6);
        QCOMPARE(p.windingOhm, fresh.resistanceOhm);
        QCOMPARE(p.windingUh, fresh.inductanceUh);
    }
}

#include "FrequencySweepTest.moc"

int runFrequencySweepTests(int argc, char** argv) {
    TestFrequencySweep test;
    return QTest::qExec(&test, argc, argv);
}
