// The winding at a frequency: the complex Bessel ratios against published tables and
// limits, the ring field against the flux it derives from, the grouped field sum
// against the plain one, and the AC resistance and inductance against a brute-force
// axisymmetric solution of the turns cut into many filament rings.
#include "coil/FrequencyResponse.h"
#include "coil/AcImpedance.h"
#include "coil/AccurateInductance.h"
#include "coil/ComplexBessel.h"
#include "coil/KeyLayers.h"
#include "coil/RingField.h"
#include "coil/RingInductance.h"
#include "coil/TurnLayout.h"
#include "coil/Winding.h"
#include "coil/WireLattice.h"

#include "AxisymmetricReference.h"
#include "InvalidArgument.h"

#include <QTest>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

using namespace coil;
using Complex = std::complex<double>;

Q_DECLARE_METATYPE(coil::CoilGeometry)

namespace {

// J_n(z) by its power series; exact enough for |z| <= 10.
Complex besselSeries(int n, Complex z) {
    Complex term = 1.0;
    for (int k = 1; k <= n; ++k)
        term *= 0.5 * z / static_cast<double>(k);
    Complex sum = term;
    const Complex q = -0.25 * z * z;
    for (int k = 1; k < 80; ++k) {
        term *= q / static_cast<double>(k * (k + n));
        sum += term;
    }
    return sum;
}

// Frequency at which copper wire of bare diameter d (mm) is aOverDelta skin depths thick.
double frequencyFor(double copperMm, double aOverDelta) {
    const double delta = 0.5e-3 * copperMm / aOverDelta;
    return COPPER_RESISTIVITY * 1e-6 / (M_PI * 4e-7 * M_PI * delta * delta);
}

struct Shape {
    CoilGeometry g;
    bool multilayer;
    int count;
};

// Rows of shape and a/delta: a named shape at each of its a/delta.
struct ShapeCase {
    const char* name;
    Shape shape;
    std::vector<double> aOverDelta;
};

void addShapeRows(std::initializer_list<ShapeCase> cases);

WindingImpedance impedanceOf(const Shape& s, double hz, SourceSum sum = SourceSum::Grouped) {
    return s.multilayer ? multilayerImpedance(s.g, s.count, hz, sum)
                        : singleLayerImpedance(s.g, s.count, hz, sum);
}

} // namespace

Q_DECLARE_METATYPE(Shape)

namespace {

// A reduced solve against a fuller one: R within rTolerance, and the inductance the
// eddy currents remove from dcUh (not only L, which it hardly moves) within 2 %.
void compareSolves(const WindingImpedance& reduced, const WindingImpedance& fuller, double dcUh,
                   double rTolerance) {
    const QString detail = QString("R %1 vs %2, L %3 vs %4")
                               .arg(reduced.resistanceOhm)
                               .arg(fuller.resistanceOhm)
                               .arg(reduced.inductanceUh)
                               .arg(fuller.inductanceUh);
    QVERIFY2(std::fabs(reduced.resistanceOhm / fuller.resistanceOhm - 1.0) < rTolerance,
             qPrintable(detail));
    QVERIFY2(std::fabs((dcUh - reduced.inductanceUh) / (dcUh - fuller.inductanceUh) - 1.0) < 0.02,
             qPrintable(detail));
}

void addShapeRows(std::initializer_list<ShapeCase> cases) {
    for (const ShapeCase& c : cases)
        for (double x : c.aOverDelta)
            QTest::newRow(qPrintable(QString("%1, a/delta %2").arg(c.name).arg(x))) << c.shape << x;
}

} // namespace

class TestFrequencyResponse : public QObject {
    Q_OBJECT

private slots:
    void kelvinFunctionsAnchorTheSeries_data();
    void kelvinFunctionsAnchorTheSeries();
    void besselRatioMatchesTheSeries_data();
    void besselRatioMatchesTheSeries();
    void skinRatioMatchesTheTable_data();
    void skinRatioMatchesTheTable();
    void skinRatioLimits();
    void multipoleResponseLimits();
    void ringFieldIsTheFluxDerivative();
    void ringFieldGradientIsTheFieldDerivative();
    void latticeIsTheTurnLayout();
    void groupedSumMatchesDirectSum_data();
    void groupedSumMatchesDirectSum();
    void keyLayersMatchEveryLayer_data();
    void keyLayersMatchEveryLayer();
    void keyTurnsMatchEveryTurn_data();
    void keyTurnsMatchEveryTurn();
    void keyLayersConverge_data();
    void keyLayersConverge();
    void matchesBruteForceReference_data();
    void matchesBruteForceReference();
    void lowFrequencyIsDc();
    void rowsOnSeveralThreads();
    void qAndApparentQ();
    void rejections_data();
    void rejections();
};

void TestFrequencyResponse::kelvinFunctionsAnchorTheSeries_data() {
    // ber x + i bei x = J0(x e^{3 pi i/4}); Abramowitz and Stegun, Handbook of
    // Mathematical Functions, Table 9.12, rounded to six decimals.
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("ber");
    QTest::addColumn<double>("bei");
    QTest::newRow("1") << 1.0 << 0.984382 << 0.249566;
    QTest::newRow("2") << 2.0 << 0.751734 << 0.972292;
    QTest::newRow("3") << 3.0 << -0.221380 << 1.937587;
    QTest::newRow("4") << 4.0 << -2.563417 << 2.292690;
    QTest::newRow("5") << 5.0 << -6.230082 << 0.116034;
}

void TestFrequencyResponse::kelvinFunctionsAnchorTheSeries() {
    QFETCH(double, x);
    QFETCH(double, ber);
    QFETCH(double, bei);
    const Complex j0 = besselSeries(0, std::polar(x, 0.75 * M_PI));
    QVERIFY2(std::abs(j0 - Complex(ber, bei)) < 1.5e-6, qPrintable(QString::number(j0.real())));
}

void TestFrequencyResponse::besselRatioMatchesTheSeries_data() {
    QTest::addColumn<double>("modulus");
    QTest::addColumn<double>("phase");
    // The conductor's argument (1 - j) a/delta lies at -pi/4; the Kelvin one at 3 pi/4.
    QTest::newRow("conductor, small") << 0.05 << -0.25 * M_PI;
    QTest::newRow("conductor, 1.4") << 1.4 << -0.25 * M_PI;
    QTest::newRow("conductor, 8.5") << 8.5 << -0.25 * M_PI;
    QTest::newRow("kelvin, 3") << 3.0 << 0.75 * M_PI;
    QTest::newRow("real, 7") << 7.0 << 0.0;
}

void TestFrequencyResponse::besselRatioMatchesTheSeries() {
    QFETCH(double, modulus);
    QFETCH(double, phase);
    const Complex z = std::polar(modulus, phase);
    for (int n = 1; n <= 6; ++n) {
        const Complex expected = besselSeries(n, z) / besselSeries(n - 1, z);
        QVERIFY2(std::abs(besselRatio(n, z) / expected - 1.0) < 1e-10,
                 qPrintable(QString::number(n)));
    }
    if (phase == 0.0)
        for (int n = 1; n <= 6; ++n)
            QVERIFY(std::fabs(besselRatio(n, z).real() / (std::cyl_bessel_j(n, modulus) /
                                                          std::cyl_bessel_j(n - 1, modulus)) -
                              1.0) < 1e-10);
}

void TestFrequencyResponse::skinRatioMatchesTheTable_data() {
    // R/R0 of an isolated straight round wire against x = sqrt(2) a/delta; Terman, Radio
    // Engineers' Handbook (1943), section 2, table of the skin-effect ratio.
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("ratio");
    QTest::newRow("1") << 1.0 << 1.005;
    QTest::newRow("2") << 2.0 << 1.078;
    QTest::newRow("3") << 3.0 << 1.318;
    QTest::newRow("4") << 4.0 << 1.678;
    QTest::newRow("5") << 5.0 << 2.043;
    QTest::newRow("10") << 10.0 << 3.799;
    QTest::newRow("20") << 20.0 << 7.328;
}

void TestFrequencyResponse::skinRatioMatchesTheTable() {
    QFETCH(double, x);
    QFETCH(double, ratio);
    QVERIFY(std::fabs(skinImpedanceRatio(x / std::sqrt(2.0)).real() - ratio) <= 6e-4);
}

void TestFrequencyResponse::skinRatioLimits() {
    for (double x : {1e-6, 0.01, 0.1, 0.3}) {
        const Complex s = skinImpedanceRatio(x);
        QVERIFY(std::fabs(s.real() - (1.0 + std::pow(x, 4) / 48.0)) < 3e-8);
        // Internal reactance: the DC internal inductance mu0/(8 pi).
        QVERIFY(std::fabs(s.imag() / (0.25 * x * x) - 1.0) < 1e-2 * x * x + 1e-12);
    }
    for (double x : {20.0, 100.0, 3000.0}) {
        const Complex s = skinImpedanceRatio(x);
        QVERIFY(std::fabs(s.real() / (0.5 * x + 0.25 + 3.0 / (32.0 * x)) - 1.0) < 1e-6);
        QVERIFY(std::fabs(s.imag() / (0.5 * x) - 1.0) < 1.0 / (x * x));
    }
    QCOMPARE(skinImpedanceRatio(0.0), Complex(1.0, 0.0));
}

void TestFrequencyResponse::multipoleResponseLimits() {
    for (int n = 1; n <= 6; ++n) {
        // Low: x^2 / (4n(n+1)) with x^2 = -2j (a/delta)^2, on both sides of the series switch.
        for (double x : {5e-5, 2e-4, 1e-2}) {
            const Complex f = multipoleResponse(n, x);
            const double expected = -2.0 * x * x / (4.0 * n * (n + 1));
            QVERIFY(std::fabs(f.imag() / expected - 1.0) < 1e-3);
            QVERIFY(std::fabs(f.real()) < 1e-3 * std::fabs(expected));
        }
        // High: a perfect conductor's image, -1, approached as -1 + n/x (1 - j)... in phase.
        const Complex f = multipoleResponse(n, 1e4);
        QVERIFY(std::abs(f + 1.0) < 2.0 * n / 1e4);
        QVERIFY(f.imag() < 0.0); // a loss, never a gain
    }
}

void TestFrequencyResponse::ringFieldIsTheFluxDerivative() {
    // bz = (1/rho) d psi/d rho, brho = -(1/rho) d psi/dz with psi = M / (2 pi).
    const double r = 12.0;
    for (const auto& [rho, z] :
         {std::pair{12.5, 0.3}, std::pair{3.0, -7.0}, std::pair{40.0, 25.0}}) {
        const double h = 1e-4;
        const auto psi = [&](double p, double q) { return ringMutualUh(r, p, q) / (2.0 * M_PI); };
        const double bz = (psi(rho + h, z) - psi(rho - h, z)) / (2.0 * h) / rho;
        const double brho = -(psi(rho, z + h) - psi(rho, z - h)) / (2.0 * h) / rho;
        const RingB b = ringFieldB(r, rho, z);
        QVERIFY(std::fabs(b.bz - bz) < 1e-6 * std::hypot(bz, brho));
        QVERIFY(std::fabs(b.brho - brho) < 1e-6 * std::hypot(bz, brho));
    }
}

void TestFrequencyResponse::ringFieldGradientIsTheFieldDerivative() {
    // Against Richardson-extrapolated central differences, from neighbouring turns
    // (m near 1) to rings far apart (m small) and across the axis plane.
    const double r = 12.0;
    for (const auto& [rho, z] :
         {std::pair{12.2, 0.15}, std::pair{12.0, -0.4}, std::pair{3.0, -7.0}, std::pair{40.0, 25.0},
          std::pair{12.5, 0.0}, std::pair{900.0, 80.0}}) {
        const auto central = [&](double h, bool alongR) {
            const RingB p = alongR ? ringFieldB(r + h, rho, z) : ringFieldB(r, rho, z + h);
            const RingB m = alongR ? ringFieldB(r - h, rho, z) : ringFieldB(r, rho, z - h);
            return RingB{(p.bz - m.bz) / (2.0 * h), (p.brho - m.brho) / (2.0 * h)};
        };
        const double h = 1e-3 * std::hypot(r - rho, z);
        const RingBGradient g = ringFieldGradient(r, rho, z);
        const RingB b = ringFieldB(r, rho, z);
        QCOMPARE(g.b.bz, b.bz);
        QCOMPARE(g.b.brho, b.brho);
        for (bool alongR : {true, false}) {
            const RingB coarse = central(2.0 * h, alongR);
            const RingB fine = central(h, alongR);
            const RingB expected{(4.0 * fine.bz - coarse.bz) / 3.0,
                                 (4.0 * fine.brho - coarse.brho) / 3.0};
            const RingB& got = alongR ? g.dr : g.dz;
            const double scale = std::hypot(expected.bz, expected.brho);
            QVERIFY2(std::fabs(got.bz - expected.bz) < 1e-7 * scale,
                     qPrintable(QString::number(rho)));
            QVERIFY2(std::fabs(got.brho - expected.brho) < 1e-7 * scale,
                     qPrintable(QString::number(rho)));
        }
    }
}

void TestFrequencyResponse::latticeIsTheTurnLayout() {
    const CoilGeometry g{20.0, 7.0, 4.0, 0.8, 0.9};
    for (bool multilayer : {true, false}) {
        const int count = multilayer ? 3 : 5;
        const WireLattice t =
            multilayer ? multilayerLattice(g, count) : singleLayerLattice(g, count);
        std::vector<TurnRing> rings =
            multilayer ? multilayerTurnRings(g, count) : singleLayerTurnRings(g, count);
        QCOMPARE(static_cast<std::size_t>(t.count()), rings.size());
        // Every ring is a lattice point (the order differs: the wire runs back and forth).
        for (const TurnRing& ring : rings) {
            const double k = (ring.radiusMm - t.innerRadiusMm) / t.layerPitchMm;
            const double j = (ring.zMm - t.firstZMm) / t.turnPitchMm;
            QVERIFY(std::fabs(k - std::round(k)) < 1e-9 && std::fabs(j - std::round(j)) < 1e-9);
            QVERIFY(k > -0.5 && k < t.layers - 0.5 && j > -0.5 && j < t.perLayer - 0.5);
        }
    }
}

void TestFrequencyResponse::groupedSumMatchesDirectSum_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<double>("aOverDelta");
    // Large enough that most turns are far ones and the far layers go through the quadrature.
    QTest::newRow("9 x 16 close wound, 2")
        << Shape{{20, 16 * 0.55, 9 * 0.55, 0.5, 0.55}, true, 9} << 2.0;
    QTest::newRow("9 x 16 close wound, 8")
        << Shape{{20, 16 * 0.55, 9 * 0.55, 0.5, 0.55}, true, 9} << 8.0;
    QTest::newRow("22 layers of 3") << Shape{{10, 3 * 0.55, 22 * 0.55, 0.5, 0.55}, true, 22} << 4.0;
    QTest::newRow("single layer 60, spaced") << Shape{{30, 60.0, 1, 0.5, 0.55}, false, 60} << 4.0;
}

void TestFrequencyResponse::groupedSumMatchesDirectSum() {
    QFETCH(Shape, shape);
    QFETCH(double, aOverDelta);
    const double hz = frequencyFor(shape.g.copperMm, aOverDelta);
    const WindingImpedance grouped = impedanceOf(shape, hz);
    const WindingImpedance direct = impedanceOf(shape, hz, SourceSum::Direct);
    QVERIFY2(std::fabs(grouped.resistanceOhm / direct.resistanceOhm - 1.0) < 2e-3,
             qPrintable(QString("%1 %2").arg(grouped.resistanceOhm).arg(direct.resistanceOhm)));
    QVERIFY(std::fabs(grouped.inductanceUh / direct.inductanceUh - 1.0) < 1e-4);
}

void TestFrequencyResponse::keyLayersMatchEveryLayer_data() {
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<int>("layers");
    QTest::addColumn<double>("aOverDelta");
    // Deep enough that most layers are interpolated, and within the full solve's ring
    // window (so that it couples every layer pair as rings, as the key layers do):
    // fine close-wound wire, thick wire on a small former, thick enamel, a short layer.
    struct Case {
        const char* name;
        CoilGeometry g;
        std::vector<int> layers;
    };
    const Case cases[] = {
        {"0.5 mm, 10 a layer", {20.0, 5.5, 33.0, 0.5, 0.55}, {20, 40, 60}},
        {"1 mm on 10 mm, 20 a layer", {10.0, 22.0, 33.0, 1.0, 1.1}, {30}},
        {"2 mm in 2.5 mm enamel, 4 a layer", {40.0, 11.0, 125.0, 2.0, 2.5}, {50}},
        {"0.9 mm, 3 a layer", {25.0, 3.0, 45.0, 0.9, 1.0}, {45}},
    };
    for (const Case& c : cases)
        for (int layers : c.layers)
            for (double x : {1.0, 4.0, 8.0})
                QTest::newRow(
                    qPrintable(QString("%1, %2 layers, a/delta %3").arg(c.name).arg(layers).arg(x)))
                    << c.g << layers << x;
}

void TestFrequencyResponse::keyLayersMatchEveryLayer() {
    QFETCH(CoilGeometry, g);
    QFETCH(int, layers);
    QFETCH(double, aOverDelta);
    QVERIFY(KeyLayers(layers).count() < layers);
    const double hz = frequencyFor(g.copperMm, aOverDelta);
    const WindingImpedance keys = multilayerImpedance(g, layers, hz);
    const WindingImpedance every =
        multilayerImpedance(g, layers, hz, SourceSum::Grouped, LayerSolve::Every);
    const double dc = accurateMultilayerUh(g, layers);
    compareSolves(keys, every, dc, 0.02);
}

void TestFrequencyResponse::keyTurnsMatchEveryTurn_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<double>("aOverDelta");
    // Layers long enough to be solved on key turns, against every turn of them: close
    // single layers (where the end turns carry much of the loss), a few layers whose
    // full solve couples every layer pair as rings, and key layers of long layers.
    addShapeRows({
        {"single layer of 454", {{20.0, 100.0, 1.0, 0.2, 0.22}, false, 454}, {1.0, 4.0, 8.0}},
        {"single layer of 5000", {{50.0, 1000.0, 1.0, 0.2, 0.2}, false, 5000}, {2.0, 8.0}},
        {"3 layers of 545", {{30.0, 300.0, 1.65, 0.5, 0.55}, true, 3}, {2.0, 8.0}},
        {"40 layers of 454", {{20.0, 100.0, 8.8, 0.2, 0.22}, true, 40}, {4.0}},
    });
}

void TestFrequencyResponse::keyTurnsMatchEveryTurn() {
    QFETCH(Shape, shape);
    QFETCH(double, aOverDelta);
    const double hz = frequencyFor(shape.g.copperMm, aOverDelta);
    const WindingImpedance keys = impedanceOf(shape, hz);
    const WindingImpedance every =
        shape.multilayer ? multilayerImpedance(shape.g, shape.count, hz, SourceSum::Grouped,
                                               LayerSolve::EveryTurn)
                         : singleLayerImpedance(shape.g, shape.count, hz, SourceSum::Grouped,
                                                LayerSolve::EveryTurn);
    const double dc = shape.multilayer ? accurateMultilayerUh(shape.g, shape.count)
                                       : accurateSingleLayerUh(shape.g, shape.count);
    compareSolves(keys, every, dc, 0.02);
}

void TestFrequencyResponse::keyLayersConverge_data() {
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<int>("layers");
    QTest::addColumn<double>("aOverDelta");
    // Rows too deep for the full solve, against about twice the key layers: a
    // disc on a 5 mm former (the field changes over a few layers near it), fine wire
    // 1,000 layers deep at a/delta 8, thick wire on a wide former.
    QTest::newRow("disc, 3000 layers of 16") << CoilGeometry{5, 2, 360, 0.1, 0.12} << 3000 << 1.0;
    QTest::newRow("fine wire, 1000 layers of 100")
        << CoilGeometry{20, 12, 120, 0.1, 0.12} << 1000 << 8.0;
    QTest::newRow("1 mm, 500 layers of 45") << CoilGeometry{100, 50, 550, 1.0, 1.1} << 500 << 4.0;
}

void TestFrequencyResponse::keyLayersConverge() {
    QFETCH(CoilGeometry, g);
    QFETCH(int, layers);
    QFETCH(double, aOverDelta);
    const double hz = frequencyFor(g.copperMm, aOverDelta);
    const WindingImpedance keys = multilayerImpedance(g, layers, hz);
    const WindingImpedance dense =
        multilayerImpedance(g, layers, hz, SourceSum::Grouped, LayerSolve::DenseKeys);
    QVERIFY(2 * KeyLayers::dense(layers).count() > 3 * KeyLayers(layers).count());
    const double dc = accurateMultilayerUh(g, layers);
    compareSolves(keys, dense, dc, 0.01);
}

void TestFrequencyResponse::matchesBruteForceReference_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<double>("aOverDelta");
    // 1 mm wire with 0.1 mm of enamel. The small coils on a 20 mm former at four
    // frequencies; then coils with turns too far apart for the straight-wire picture
    // of their eddy fields (10 turns on 20 mm, 2 x 6 and 4 x 3 on 12 mm) at two.
    addShapeRows({
        {"single layer of 4", {{20.0, 4.4, 10.0, 1.0, 1.1}, false, 4}, {1.0, 2.0, 4.0, 8.0}},
        {"2 layers of 3", {{20.0, 3.3, 10.0, 1.0, 1.1}, true, 2}, {1.0, 2.0, 4.0, 8.0}},
        {"3 layers of 2", {{20.0, 2.2, 10.0, 1.0, 1.1}, true, 3}, {1.0, 2.0, 4.0, 8.0}},
        {"single layer of 10", {{20.0, 11.0, 10.0, 1.0, 1.1}, false, 10}, {2.0, 6.0}},
        {"2 layers of 6", {{12.0, 6.6, 10.0, 1.0, 1.1}, true, 2}, {2.0, 6.0}},
        {"4 layers of 3", {{12.0, 3.3, 10.0, 1.0, 1.1}, true, 4}, {2.0, 6.0}},
    });
}

void TestFrequencyResponse::matchesBruteForceReference() {
    QFETCH(Shape, shape);
    QFETCH(double, aOverDelta);
    const double hz = frequencyFor(shape.g.copperMm, aOverDelta);
    std::vector<ReferenceTurn> turns;
    for (const TurnRing& r : shape.multilayer ? multilayerTurnRings(shape.g, shape.count)
                                              : singleLayerTurnRings(shape.g, shape.count))
        turns.push_back({r.radiusMm, r.zMm});
    const Complex reference = referenceImpedance(turns, shape.g.copperMm, hz);
    const double referenceUh = reference.imag() / (2.0 * M_PI * hz) * 1e6;
    const WindingImpedance model = impedanceOf(shape, hz);
    const QString detail = QString("R %1 vs %2, L %3 vs %4")
                               .arg(model.resistanceOhm)
                               .arg(reference.real())
                               .arg(model.inductanceUh)
                               .arg(referenceUh);
    QVERIFY2(std::fabs(model.resistanceOhm / reference.real() - 1.0) < 0.02, qPrintable(detail));
    QVERIFY2(std::fabs(model.inductanceUh / referenceUh - 1.0) < 0.02, qPrintable(detail));
    // The inductance the skin and eddy currents remove, the part that sets Q, against
    // what the reference removes from its own low-frequency value (so that neither
    // mesh's DC inductance hides it), on the small coils.
    if (turns.size() > 6)
        return; // the low-frequency reference of the larger coils costs seconds
    const double dc = shape.multilayer ? accurateMultilayerUh(shape.g, shape.count)
                                       : accurateSingleLayerUh(shape.g, shape.count);
    const double low = frequencyFor(shape.g.copperMm, 0.05);
    const double referenceDcUh =
        referenceImpedance(turns, shape.g.copperMm, low).imag() / (2.0 * M_PI * low) * 1e6;
    QVERIFY2(std::fabs((dc - model.inductanceUh) / (referenceDcUh - referenceUh) - 1.0) < 0.05,
             qPrintable(detail));
}

void TestFrequencyResponse::lowFrequencyIsDc() {
    const CoilGeometry g; // the default coil
    const std::vector<LayerResult> rows = multilayerTable(g);
    for (int layers : {1, 5}) {
        const LayerResult& row = rows[static_cast<std::size_t>(layers - 1)];
        for (double hz : {1e-3, 1.0}) {
            const WindingImpedance z = multilayerImpedance(g, layers, hz);
            QVERIFY(std::fabs(z.resistanceOhm / row.resistanceOhm - 1.0) < 1e-6);
            QVERIFY(std::fabs(z.inductanceUh / accurateMultilayerUh(g, layers) - 1.0) < 1e-9);
        }
    }
    const SingleLayerResult single = singleLayer(g, 12);
    const WindingImpedance z = singleLayerImpedance(g, 12, 1.0);
    QVERIFY(std::fabs(z.resistanceOhm / single.resistanceOhm - 1.0) < 1e-6);
    // R rises and L falls with the frequency.
    double lastR = 0.0;
    double lastL = std::numeric_limits<double>::infinity();
    for (double hz : {1e3, 1e5, 1e6, 1e7}) {
        const WindingImpedance at = multilayerImpedance(g, 3, hz);
        QVERIFY(at.resistanceOhm > lastR && at.inductanceUh < lastL);
        lastR = at.resistanceOhm;
        lastL = at.inductanceUh;
    }
}

void TestFrequencyResponse::rowsOnSeveralThreads() {
    // The window computes rows on worker threads: the same figures as one by one,
    // for full and key-layer solves side by side.
    const CoilGeometry g{20.0, 5.5, 33.0, 0.5, 0.55};
    const std::vector<int> rows = {3, 15, 24, 40, 60, 24};
    std::vector<WindingImpedance> serial;
    for (int layers : rows)
        serial.push_back(multilayerImpedance(g, layers, 2e6));
    std::vector<WindingImpedance> parallel(rows.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < rows.size(); ++i)
        workers.emplace_back([&, i] { parallel[i] = multilayerImpedance(g, rows[i], 2e6); });
    for (std::thread& w : workers)
        w.join();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(parallel[i].resistanceOhm, serial[i].resistanceOhm);
        QCOMPARE(parallel[i].inductanceUh, serial[i].inductanceUh);
    }
}

void TestFrequencyResponse::qAndApparentQ() {
    const CoilGeometry g; // the default coil
    const SelfResonance srf = multilayerSelfResonance(g, 2);
    for (double share : {0.01, 0.5, 1.0, 1.5}) {
        const double hz = share * srf.groundedHz;
        const AtFrequency at = multilayerAtFrequency(g, 2, hz);
        const WindingImpedance z = multilayerImpedance(g, 2, hz);
        QCOMPARE(at.hz, hz);
        QCOMPARE(at.resistanceOhm, z.resistanceOhm);
        QCOMPARE(at.inductanceUh, z.inductanceUh);
        QVERIFY(std::fabs(at.q / (2.0 * M_PI * hz * z.inductanceUh * 1e-6 / z.resistanceOhm) -
                          1.0) < 1e-12);
        // The terminals read Q (1 - (f/f0)^2): zero at the grounded self-resonance,
        // negative (capacitive) above it.
        QVERIFY(std::fabs(at.qApparent - at.q * (1.0 - share * share)) <= 1e-9 * at.q);
    }
    const AtFrequency single = singleLayerAtFrequency(g, 12, 1e6);
    QVERIFY(single.q > 0.0 && single.qApparent > 0.0 && single.qApparent < single.q);
    // The self-resonance's refusals pass through: one turn has no wire between turns.
    QCOMPARE(invalidArgumentOf([&] { singleLayerAtFrequency(g, 1, 1e6); }),
             QString("self-resonance needs at least two turns"));
    QCOMPARE(invalidArgumentOf([&] { multilayerAtFrequency(g, 3, -1.0); }),
             QString("positive finite frequency required"));
}

void TestFrequencyResponse::rejections_data() {
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<bool>("multilayer");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("hz");
    QTest::addColumn<QString>("message");
    const CoilGeometry g;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("invalid geometry")
        << CoilGeometry{25, 25, 16, 1.2, 1.0} << true << 1 << 1e6 << "wire does not fit";
    QTest::newRow("no layers") << g << true << 0 << 1e6 << "layer count out of range";
    QTest::newRow("layers beyond B") << g << true << 16 << 1e6 << "layer count out of range";
    QTest::newRow("single layer beyond H")
        << g << false << 24 << 1e6 << "single layer turns do not fit";
    QTest::newRow("zero hertz") << g << true << 1 << 0.0 << "positive finite frequency required";
    QTest::newRow("negative") << g << false << 3 << -5.0 << "positive finite frequency required";
    QTest::newRow("nan") << g << true << 1 << nan << "positive finite frequency required";
    QTest::newRow("infinite") << g << true << 1 << inf << "positive finite frequency required";
    // 57 mm across: a tenth of the wavelength at 526 MHz.
    QTest::newRow("beyond quasi-static")
        << g << true << 15 << 6e8 << "frequency beyond the quasi-static range";
}

void TestFrequencyResponse::rejections() {
    // Every turn of the key layers of 3,000-turn layers: 57,000 turns, refused.
    QCOMPARE(invalidArgumentOf([] {
                 multilayerImpedance(CoilGeometry{25, 300, 30, 0.1, 0.1}, 60, 1e6,
                                     SourceSum::Grouped, LayerSolve::EveryTurn);
             }),
             QString("too many turns for the frequency model"));
    QFETCH(CoilGeometry, g);
    QFETCH(bool, multilayer);
    QFETCH(int, count);
    QFETCH(double, hz);
    QFETCH(QString, message);
    QCOMPARE(invalidArgumentOf([&] {
                 multilayer ? multilayerImpedance(g, count, hz)
                            : singleLayerImpedance(g, count, hz);
             }),
             message);
}

#include "FrequencyResponseTest.moc"

int runFrequencyResponseTests(int argc, char** argv) {
    TestFrequencyResponse test;
    return QTest::qExec(&test, argc, argv);
}
