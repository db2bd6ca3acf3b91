// The self-resonance of the coupled-ring network: its building blocks against
// published values, a two-turn network worked out by hand, the trends a ground
// plane and the grounding must show, and published measurements of real coils.
#include "coil/AccurateInductance.h"
#include "coil/CoilGeometry.h"
#include "coil/EnamelCapacitance.h"
#include "coil/FrequencyResponse.h"
#include "coil/GroupedNetwork.h"
#include "coil/LayerPairRule.h"
#include "coil/MirrorCholesky.h"
#include "coil/RingCapacitance.h"
#include "coil/RingInductance.h"
#include "coil/SampledMoments.h"
#include "coil/TurnLayout.h"

#include "InvalidArgument.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace coil;

Q_DECLARE_METATYPE(coil::CoilGeometry)

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
const double EPS0 = 8.8541878128e-3; // pF/mm
const double MU0_UH_PER_MM = 4e-4 * M_PI;

// The potential coefficient written out with the library's elliptic integral.
double potential(double r1, double r2, double dz) {
    const double s2 = (r1 + r2) * (r1 + r2) + dz * dz;
    return std::comp_ellint_1(std::sqrt(4 * r1 * r2 / s2)) /
           (2 * M_PI * M_PI * EPS0 * std::sqrt(s2));
}

double wien(double r, double a) {
    const double q = a * a / (r * r);
    return MU0_UH_PER_MM * r * ((1 + q / 8) * std::log(8 * r / a) - 0.0083 * q - 1.75);
}

double hz(double omega2PerPfUh) {
    return std::sqrt(omega2PerPfUh * 1e18) / (2 * M_PI);
}

bool near(double actual, double expected, double tolerance) {
    return std::fabs(actual - expected) <= tolerance * std::fabs(expected);
}

} // namespace

class TestSelfResonance : public QObject {
    Q_OBJECT

private slots:
    void ellipticKPublished_data();
    void ellipticKPublished();
    void ellipticKRefusesOutsideRange();
    void ringPotentialFarField();
    void ringRowsAtOnce_data();
    void ringRowsAtOnce();
    void sampledMomentsAreTheSums_data();
    void sampledMomentsAreTheSums();
    void enamelCell();
    void twoTurnsByHand_data();
    void twoTurnsByHand();
    void groundedBelowFree_data();
    void groundedBelowFree();
    void groundPlaneLowersAndFades();
    void networkTurnsAreTheLayoutsTurns();
    void mirrorHalvesSolveTheWhole();
    void ringMirrorOnlyOfSymmetricRings();
    void groupsOfOneTurnAreTheExactNetwork();
    void coarsestSingleLayerGrouping();
    void groupedAgainstExact_data();
    void groupedAgainstExact();
    void keyLayersAgainstEveryLayer_data();
    void keyLayersAgainstEveryLayer();
    void deepRowAgainstExact();
    void latticeRuleSums_data();
    void latticeRuleSums();
    void layerPairRuleAgainstEveryPair_data();
    void layerPairRuleAgainstEveryPair();
    void layerPairRuleAgainstExact_data();
    void layerPairRuleAgainstExact();
    void deepRowsConverge_data();
    void deepRowsConverge();
    void publishedMeasurements_data();
    void publishedMeasurements();
    void rejections_data();
    void rejections();
};

void TestSelfResonance::ellipticKPublished_data() {
    // Abramowitz & Stegun, Handbook of Mathematical Functions, table 17.1.
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("k");
    QTest::newRow("0") << 0.0 << M_PI / 2;
    QTest::newRow("0.1") << 0.1 << 1.61244134872022;
    QTest::newRow("0.5") << 0.5 << 1.85407467730137;
    QTest::newRow("0.9") << 0.9 << 2.57809211334817;
    QTest::newRow("0.99") << 0.99 << 3.69563736298987;
}

void TestSelfResonance::ellipticKPublished() {
    QFETCH(double, m);
    QFETCH(double, k);
    QVERIFY(near(ellipticK(m), k, 1e-14));
}

void TestSelfResonance::ellipticKRefusesOutsideRange() {
    for (double m : {1.0, -0.1, NaN, Inf})
        QCOMPARE(invalidArgumentOf([&] { ellipticK(m); }),
                 QString("elliptic parameter out of range"));
}

void TestSelfResonance::ringPotentialFarField() {
    // Close rings against the elliptic form (which loses digits to 1 - m as the
    // rings touch), far ones against a point charge.
    QVERIFY(near(ringPotentialPerPf(10, 12, 0.5), potential(10, 12, 0.5), 1e-13));
    QVERIFY(near(ringPotentialPerPf(10, 10, 0.01), potential(10, 10, 0.01), 1e-9));
    QVERIFY(near(ringPotentialPerPf(1, 2, 1e4), 1 / (4 * M_PI * EPS0 * 1e4), 1e-7));
}

void TestSelfResonance::ringRowsAtOnce_data() {
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<int>("count");
    // Distances k * pitch, k = 1 .. count: full batches of eight and a tail.
    QTest::newRow("one distance") << 12.5 << 12.5 << 0.1 << 1;
    QTest::newRow("touching turns of a layer") << 12.55 << 12.55 << 0.1 << 63;
    QTest::newRow("neighbouring layers") << 12.55 << 12.65 << 0.1 << 17;
    QTest::newRow("layers far apart") << 12.55 << 512.55 << 0.1 << 9;
    QTest::newRow("rings far along the axis") << 3.0 << 40.0 << 250.0 << 8;
}

void TestSelfResonance::ringRowsAtOnce() {
    // The batched rows the deep windings use against one ring pair at a time (to a
    // few units in the last place: the finished distances keep stepping), and
    // against Maxwell's formula and the potential in their elliptic forms.
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(double, pitch);
    QFETCH(int, count);
    std::vector<double> z(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        z[static_cast<std::size_t>(i)] = (i + 1) * pitch;
    std::vector<double> mutual(z.size()), potentials(z.size());
    ringMutualsUh(r1, r2, z.data(), count, mutual.data());
    ringPotentialsPerPf(r1, r2, z.data(), count, potentials.data());
    for (std::size_t i = 0; i < z.size(); ++i) {
        QVERIFY(near(mutual[i], ringMutualUh(r1, r2, z[i]), 2e-15));
        QVERIFY(near(potentials[i], ringPotentialPerPf(r1, r2, z[i]), 2e-15));
        QVERIFY(near(potentials[i], potential(r1, r2, z[i]), 1e-9));
        const double s2 = (r1 + r2) * (r1 + r2) + z[i] * z[i];
        const double k = std::sqrt(4 * r1 * r2 / s2);
        const double maxwell =
            MU0_UH_PER_MM * std::sqrt(r1 * r2) *
            ((2 / k - k) * std::comp_ellint_1(k) - 2 / k * std::comp_ellint_2(k));
        QVERIFY(near(mutual[i], maxwell, 1e-6));
    }
}

void TestSelfResonance::sampledMomentsAreTheSums_data() {
    QTest::addColumn<int>("span");
    QTest::addColumn<bool>("mirrored");
    // Short spans are sampled at every offset; on long ones the cubic between the
    // samples is exact for the cubic kernel below.
    QTest::newRow("every offset") << 30 << false;
    QTest::newRow("every offset, mirrored") << 30 << true;
    QTest::newRow("sampled") << 1000 << false;
    QTest::newRow("sampled, mirrored") << 1000 << true;
}

void TestSelfResonance::sampledMomentsAreTheSums() {
    QFETCH(int, span);
    QFETCH(bool, mirrored);
    const auto kernel = [span](double d) {
        return span <= 33 ? 1.0 / (d + 1.5) : 2.0 + 1e-3 * d - 4e-6 * d * d + 3e-9 * d * d * d;
    };
    // Ranges within the span (u + v too, mirrored), one of a single point.
    const int n = mirrored ? span / 2 : span;
    const std::vector<RangePair> pairs = {{0, n / 3, 1.5, n / 4, n - 1, 0.5 * (n / 4 + n - 1)},
                                          {n / 2, n / 2, 0.0, 0, n / 5, 2.0},
                                          {n / 5, n / 2, 0.5 * (n / 5 + n / 2), n / 5, n / 2, 3.0}};
    const AxialSamples samples(span);
    const SampledMoments sums(samples, span, pairs, mirrored);
    Eigen::VectorXd values(static_cast<Eigen::Index>(samples.points().size())), moments;
    for (std::size_t s = 0; s < samples.points().size(); ++s)
        values(static_cast<Eigen::Index>(s)) = kernel(samples.points()[s]);
    sums.apply(values, moments);
    QCOMPARE(sums.pairCount(), int(pairs.size()));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const RangePair& q = pairs[i];
        double m[4] = {0, 0, 0, 0};
        for (int u = q.u0; u <= q.u1; ++u)
            for (int v = q.v0; v <= q.v1; ++v) {
                const double k = kernel(mirrored ? u + v : std::abs(u - v));
                m[0] += k;
                m[1] += (v - q.vc) * k;
                m[2] += (u - q.uc) * k;
                m[3] += (u - q.uc) * (v - q.vc) * k;
            }
        for (int r = 0; r < 4; ++r)
            QVERIFY(std::fabs(moments(static_cast<Eigen::Index>(4 * i + r)) - m[r]) <=
                    1e-12 * (std::fabs(m[0]) * span + 1.0));
    }
}

void TestSelfResonance::enamelCell() {
    QCOMPARE(enamelExtraPfPerMm(1.0, 1.0, 1.0), 0.0);
    // Touching wires: the coatings alone along the line of centres, so the cell
    // exceeds eps0 eps_r pi/6 / (2 ln(ro/rc)) times the 30-degree share ...
    const double touching = enamelExtraPfPerMm(1.0, 1.06, 1.06);
    QVERIFY(touching > 0.0);
    QVERIFY(enamelCellPfPerMm(1.0, 1.06, 1.06, 3.5) <
            2 * EPS0 * 3.5 / (2 * std::log(1.06)) * M_PI / 6);
    // ... and the enamel's share fades as the wires part.
    const double apart = enamelExtraPfPerMm(1.0, 1.06, 1.6);
    QVERIFY(apart > 0.0 && apart < 0.2 * touching);
}

void TestSelfResonance::twoTurnsByHand_data() {
    QTest::addColumn<double>("insulated");
    QTest::addColumn<double>("gap"); // 0: no plane
    QTest::newRow("bare") << 1.0 << 0.0;
    QTest::newRow("enamelled") << 1.2 << 0.0;
    QTest::newRow("bare over a plane") << 1.0 << 3.0;
    QTest::newRow("enamelled over a plane") << 1.2 << 3.0;
}

void TestSelfResonance::twoTurnsByHand() {
    QFETCH(double, insulated);
    QFETCH(double, gap);
    // Two turns on a 20 mm former, 3 mm apart.
    const CoilGeometry g{20.0, 6.0, 2.0, 1.0, insulated};
    const double r = (20.0 + insulated) / 2;
    const double z1 = 1.5, z2 = 4.5, a = 0.5;
    double p11 = potential(r, r, a), p22 = p11, p12 = potential(r, r, z2 - z1);
    if (gap > 0) {
        p11 -= potential(r, r, 2 * (z1 + gap));
        p22 -= potential(r, r, 2 * (z2 + gap));
        p12 -= potential(r, r, z1 + z2 + 2 * gap);
    }
    // C = P^-1 plus the enamel between the two turns.
    const double det = p11 * p22 - p12 * p12;
    const double link = enamelExtraPfPerMm(1.0, insulated, 3.0) * 2 * M_PI * r;
    const double c11 = p22 / det + link, c22 = p11 / det + link, c12 = -p12 / det - link;
    // One branch, the midpoint ring: omega^2 = K / L with K = 1 / C22 (turn 1
    // grounded) or the series elastance of the pair (floating).
    const double l = wien(r, a);
    const double kGrounded = 1 / c22;
    const double kFree = (c11 + c22 + 2 * c12) / (c11 * c22 - c12 * c12);
    const SelfResonance s =
        singleLayerSelfResonance(g, 2, gap > 0 ? std::optional<double>(gap) : std::nullopt);
    QVERIFY(near(s.groundedHz, hz(kGrounded / l), 1e-11));
    QVERIFY(near(s.freeHz, hz(kFree / l), 1e-11));
    const double ldc = accurateSingleLayerUh(g, 2);
    const double w = 2 * M_PI * s.groundedHz;
    QVERIFY(near(s.groundedPf, 1e18 / (w * w * ldc), 1e-12));
    QVERIFY(near(s.freePf, 1e18 / std::pow(2 * M_PI * s.freeHz, 2) / ldc, 1e-12));
}

void TestSelfResonance::groundedBelowFree_data() {
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<int>("layers"); // 0: single layer of `turns`
    QTest::addColumn<int>("turns");
    QTest::newRow("default, 1 layer") << CoilGeometry{} << 1 << 0;
    QTest::newRow("default, 2 layers") << CoilGeometry{} << 2 << 0;
    QTest::newRow("default, 15 layers") << CoilGeometry{} << 15 << 0;
    QTest::newRow("default single, 3 turns") << CoilGeometry{} << 0 << 3;
    QTest::newRow("spaced single layer") << CoilGeometry{50, 100, 5, 1.5, 1.6} << 0 << 20;
}

void TestSelfResonance::groundedBelowFree() {
    QFETCH(CoilGeometry, g);
    QFETCH(int, layers);
    QFETCH(int, turns);
    const SelfResonance s =
        layers > 0 ? multilayerSelfResonance(g, layers) : singleLayerSelfResonance(g, turns);
    QVERIFY(s.groundedHz > 0 && s.groundedHz < s.freeHz);
    // The same resonance either way round: lumped C = 1/(omega^2 L).
    QVERIFY(s.groundedPf > s.freePf && s.freePf > 0);
}

void TestSelfResonance::groundPlaneLowersAndFades() {
    const CoilGeometry g{30, 40, 10, 0.8, 0.9};
    for (int layers : {1, 4}) {
        const SelfResonance alone = multilayerSelfResonance(g, layers);
        double previousGrounded = 0, previousFree = 0;
        for (double gap : {0.5, 5.0, 50.0, 500.0}) {
            const SelfResonance s = multilayerSelfResonance(g, layers, gap);
            QVERIFY(s.groundedHz < alone.groundedHz && s.freeHz < alone.freeHz);
            QVERIFY(s.groundedHz > previousGrounded && s.freeHz > previousFree);
            previousGrounded = s.groundedHz;
            previousFree = s.freeHz;
        }
        const SelfResonance far = multilayerSelfResonance(g, layers, 1e7);
        QVERIFY(near(far.groundedHz, alone.groundedHz, 1e-6));
        QVERIFY(near(far.freeHz, alone.freeHz, 1e-6));
    }
}

void TestSelfResonance::networkTurnsAreTheLayoutsTurns() {
    const CoilGeometry g{25, 10, 5, 0.9, 1.0};
    const auto same = [](const std::vector<TurnRing>& a, const RingNetwork& b) {
        if (a.size() != b.turns.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].radiusMm != b.turns[i].radiusMm || a[i].zMm != b.turns[i].zMm)
                return false;
        return true;
    };
    QVERIFY(same(multilayerTurnRings(g, 4), exactNetwork(multilayerWinding(g, 4))));
    QVERIFY(same(singleLayerTurnRings(g, 7), exactNetwork(singleLayerWinding(g, 7))));
    // Enamel between neighbours along a layer and facing turns across: 4 x 9 and 3 x 10.
    QCOMPARE(exactNetwork(multilayerWinding(g, 4)).links.size(), std::size_t(66));
}

void TestSelfResonance::mirrorHalvesSolveTheWhole() {
    // The potential coefficients of 3 layers of 5 and of 4 turns (fixed points in the
    // mid-plane, and none), solved whole and in mirror halves.
    for (int perLayer : {5, 4}) {
        std::vector<double> radii, z;
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < perLayer; ++i) {
                radii.push_back(10.0 + k);
                z.push_back(k % 2 == 0 ? i + 0.5 : perLayer - 0.5 - i);
            }
        const int n = static_cast<int>(radii.size());
        Eigen::MatrixXd p(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                p(i, j) = ringPotentialPerPf(radii[std::size_t(i)], radii[std::size_t(j)],
                                             i == j ? 0.3 : z[std::size_t(i)] - z[std::size_t(j)]);
        const std::vector<int> mirror = ringMirror(radii, z);
        QCOMPARE(int(mirror.size()), n);
        Eigen::VectorXd u(n);
        for (int i = 0; i < n; ++i)
            u(i) = std::sin(1.0 + 0.7 * i);
        const Eigen::VectorXd whole = MirrorCholesky(p, {}).solve(u);
        const Eigen::VectorXd halves = MirrorCholesky(p, mirror).solve(u);
        QVERIFY((halves - whole).norm() <= 1e-12 * whole.norm());
        QVERIFY((p * halves - u).norm() <= 1e-12 * u.norm());
    }
}

void TestSelfResonance::ringMirrorOnlyOfSymmetricRings() {
    // Two layers wound back and forth: every ring faces its image, in its own layer.
    const std::vector<int> mirror = ringMirror({5, 5, 5, 6, 6, 6}, {0.5, 1.5, 2.5, 2.5, 1.5, 0.5});
    QCOMPARE(mirror, (std::vector<int>{2, 1, 0, 5, 4, 3}));
    // A ring whose image is missing, or on another radius: no mirror.
    QVERIFY(ringMirror({5, 5, 5}, {0.5, 1.5, 3.5}).empty());
    QVERIFY(ringMirror({5, 5, 6, 6}, {0.5, 1.5, 0.5, 2.5}).empty());
    QVERIFY(ringMirror({5, 6}, {0.5, 1.5}).empty());
}

void TestSelfResonance::groupsOfOneTurnAreTheExactNetwork() {
    // With one turn a group the reduced unknowns span the exact network's.
    for (const LayeredWinding& w :
         {multilayerWinding(CoilGeometry{}, 3), multilayerWinding(CoilGeometry{}, 4, 2.0),
          singleLayerWinding(CoilGeometry{50, 100, 5, 1.5, 1.6}, 20),
          multilayerWinding(CoilGeometry{20, 10, 5, 1, 1}, 3)}) {
        const NetworkResonance exact = networkResonance(exactNetwork(w));
        const NetworkResonance grouped = groupedResonance(w, w.perLayer);
        QVERIFY(near(grouped.groundedHz, exact.groundedHz, 1e-9));
        QVERIFY(near(grouped.freeHz, exact.freeHz, 1e-9));
    }
}

void TestSelfResonance::coarsestSingleLayerGrouping() {
    // The fewest groups a single layer is given (32, for a million turns) against
    // the exact network on the 914-turn coil.
    const LayeredWinding w =
        singleLayerWinding(CoilGeometry{121.31, 553.72, 0.6058, 0.56, 0.6058}, 914);
    const NetworkResonance exact = networkResonance(exactNetwork(w));
    const NetworkResonance grouped = groupedResonance(w, 32);
    QVERIFY(grouped.groundedHz >= exact.groundedHz && grouped.freeHz >= exact.freeHz);
    QVERIFY(near(grouped.groundedHz, exact.groundedHz, 0.01));
    QVERIFY(near(grouped.freeHz, exact.freeHz, 0.01));
}

void TestSelfResonance::groupedAgainstExact_data() {
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<int>("layers"); // 0: single layer of `turns`
    QTest::addColumn<int>("turns");
    QTest::addColumn<double>("gap"); // 0: no plane
    // Coils just above the exact network's share, where both still run.
    QTest::newRow("914 turns, one layer")
        << CoilGeometry{121.31, 553.72, 0.6058, 0.56, 0.6058} << 0 << 914 << 0.0;
    QTest::newRow("10 layers of 150") << CoilGeometry{20, 75, 5, 0.45, 0.5} << 10 << 0 << 0.0;
    QTest::newRow("30 layers of 25") << CoilGeometry{20, 12.5, 15, 0.45, 0.5} << 30 << 0 << 0.0;
    // The most layers the grouped model takes, at its fewest groups a layer.
    QTest::newRow("40 layers of 25") << CoilGeometry{20, 12.5, 20, 0.45, 0.5} << 40 << 0 << 0.0;
    QTest::newRow("4 layers of 200, plane") << CoilGeometry{30, 100, 2, 0.45, 0.5} << 4 << 0 << 5.0;
    QTest::newRow("bare, 3 layers of 250") << CoilGeometry{20, 250, 3, 1, 1} << 3 << 0 << 0.0;
}

void TestSelfResonance::groupedAgainstExact() {
    QFETCH(CoilGeometry, g);
    QFETCH(int, layers);
    QFETCH(int, turns);
    QFETCH(double, gap);
    const std::optional<double> plane = gap > 0 ? std::optional(gap) : std::nullopt;
    const SelfResonance s = layers > 0 ? multilayerSelfResonance(g, layers, plane)
                                       : singleLayerSelfResonance(g, turns, plane);
    const LayeredWinding w =
        layers > 0 ? multilayerWinding(g, layers, plane) : singleLayerWinding(g, turns, plane);
    const NetworkResonance exact = networkResonance(exactNetwork(w));
    qInfo("grouped against exact: grounded %+.3f %%, free %+.3f %%",
          100 * (s.groundedHz / exact.groundedHz - 1), 100 * (s.freeHz / exact.freeHz - 1));
    // A Ritz bound: never below the exact network.
    QVERIFY(s.groundedHz >= exact.groundedHz * (1 - 1e-12));
    QVERIFY(s.freeHz >= exact.freeHz * (1 - 1e-12));
    QVERIFY(near(s.groundedHz, exact.groundedHz, 0.01));
    QVERIFY(near(s.freeHz, exact.freeHz, 0.01));
}

void TestSelfResonance::keyLayersAgainstEveryLayer_data() {
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<int>("layers");
    QTest::addColumn<double>("gap"); // 0: no plane
    // The keys the engine ties deep windings to (10 layers at either end, 8 pairs
    // inside) against every layer free, at 8 groups a layer.
    QTest::newRow("60 layers of 25") << CoilGeometry{20, 12.5, 30, 0.45, 0.5} << 60 << 0.0;
    QTest::newRow("60 layers of 25, plane") << CoilGeometry{20, 12.5, 30, 0.45, 0.5} << 60 << 3.0;
    QTest::newRow("bare, 60 layers of 12") << CoilGeometry{20, 12, 60, 1, 1} << 60 << 0.0;
    QTest::newRow("thick wire, 44 layers of 40") << CoilGeometry{30, 40, 44, 0.9, 1.0} << 44 << 0.0;
}

void TestSelfResonance::keyLayersAgainstEveryLayer() {
    QFETCH(CoilGeometry, g);
    QFETCH(int, layers);
    QFETCH(double, gap);
    const LayeredWinding w =
        multilayerWinding(g, layers, gap > 0 ? std::optional(gap) : std::nullopt);
    const LayerReduction keys = keyLayers(layers, 10, 8);
    QVERIFY(int(keys.keys.size()) < layers);
    const NetworkResonance every = groupedResonance(w, 8);
    const NetworkResonance keyed = reducedResonance(w, 8, keys);
    qInfo("key layers against every layer: grounded %+.4f %%, free %+.4f %%",
          100 * (keyed.groundedHz / every.groundedHz - 1), 100 * (keyed.freeHz / every.freeHz - 1));
    // A Ritz bound on the grouped model, close to it.
    QVERIFY(keyed.groundedHz >= every.groundedHz * (1 - 1e-12));
    QVERIFY(keyed.freeHz >= every.freeHz * (1 - 1e-12));
    QVERIFY(near(keyed.groundedHz, every.groundedHz, 1e-3));
    QVERIFY(near(keyed.freeHz, every.freeHz, 1e-3));
}

void TestSelfResonance::deepRowAgainstExact() {
    // 80 layers of 25 turns: too many turns for the exact network and too many
    // layers for groups alone, so the engine ties them to key layers.
    const CoilGeometry g{20, 12.5, 40, 0.45, 0.5};
    const SelfResonance s = multilayerSelfResonance(g, 80);
    const NetworkResonance exact = networkResonance(exactNetwork(multilayerWinding(g, 80)));
    qInfo("80 layers of 25 against the exact network: grounded %+.3f %%, free %+.3f %%",
          100 * (s.groundedHz / exact.groundedHz - 1), 100 * (s.freeHz / exact.freeHz - 1));
    QVERIFY(s.groundedHz >= exact.groundedHz * (1 - 1e-12));
    QVERIFY(near(s.groundedHz, exact.groundedHz, 0.01));
    QVERIFY(near(s.freeHz, exact.freeHz, 0.01));
}

void TestSelfResonance::latticeRuleSums_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("pole"); // f(j) = 1 / (j + pole)
    QTest::newRow("few points, every one") << 6 << 0.5;
    QTest::newRow("pole a length away") << 400 << 400.0;
    QTest::newRow("pole two lengths away") << 5000 << 10000.0;
    QTest::newRow("pole half a length away") << 1000 << 500.0;
}

void TestSelfResonance::latticeRuleSums() {
    QFETCH(int, count);
    QFETCH(double, pole);
    const double tolerance = 1e-6;
    const auto rule = latticeRule(count, ellipseBeyond(pole, count - 1), tolerance);
    double exact = 0.0, summed = 0.0, weights = 0.0, cubic = 0.0, cubicExact = 0.0;
    for (int j = 0; j < count; ++j) {
        exact += 1.0 / (j + pole);
        cubicExact += std::pow(j - 0.3 * count, 3);
    }
    for (const auto& [j, weight] : rule) {
        QVERIFY(j >= 0 && j < count);
        summed += weight * 1.0 / (j + pole);
        weights += weight;
        cubic += weight * std::pow(j - 0.3 * count, 3);
    }
    QVERIFY(int(rule.size()) <= std::max(count, 12));
    QVERIFY(near(weights, count, 1e-13));
    if (rule.size() >= 4)
        QVERIFY(std::fabs(cubic - cubicExact) <= 1e-9 * std::pow(count, 4));
    QVERIFY(near(summed, exact, tolerance));
}

void TestSelfResonance::layerPairRuleAgainstEveryPair_data() {
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<int>("layers");
    QTest::addColumn<double>("gap"); // 0: no plane
    // The quadrature over the layer pairs against every pair summed, on the same
    // key layers; rows of thousands of turns sampled along the layer.
    const CoilGeometry largest{25, 100, 1000, 0.1, 0.1};
    QTest::newRow("bare 0.1 mm, 120 layers of 1000") << largest << 120 << 0.0;
    QTest::newRow("bare 0.1 mm, 120 layers of 1000, plane") << largest << 120 << 2.0;
    QTest::newRow("enamelled 0.1 mm, 200 layers of 100")
        << CoilGeometry{20, 12, 120, 0.1, 0.12} << 200 << 0.0;
    QTest::newRow("enamelled 0.45 mm, 160 layers of 25")
        << CoilGeometry{20, 12.5, 80, 0.45, 0.5} << 160 << 5.0;
}

void TestSelfResonance::layerPairRuleAgainstEveryPair() {
    QFETCH(CoilGeometry, g);
    QFETCH(int, layers);
    QFETCH(double, gap);
    const LayeredWinding w =
        multilayerWinding(g, layers, gap > 0 ? std::optional(gap) : std::nullopt);
    const LayerReduction rule = sampledKeyLayers(layers, 10, 8, w.radiiMm[0] / w.pitchMm, 1e-5);
    const LayerReduction every = keyLayers(layers, 10, 8);
    QCOMPARE(rule.keys, every.keys);
    QVERIFY(rule.pairs.size() <= every.pairs.size());
    const NetworkResonance sampled = reducedResonance(w, 8, rule);
    const NetworkResonance summed = reducedResonance(w, 8, every);
    qInfo("%zu of %zu layer pairs: grounded %+.5f %%, free %+.5f %%", rule.pairs.size(),
          every.pairs.size(), 100 * (sampled.groundedHz / summed.groundedHz - 1),
          100 * (sampled.freeHz / summed.freeHz - 1));
    QVERIFY(near(sampled.groundedHz, summed.groundedHz, 1e-4));
    QVERIFY(near(sampled.freeHz, summed.freeHz, 1e-4));
}

void TestSelfResonance::layerPairRuleAgainstExact_data() {
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<int>("layers");
    QTest::addColumn<double>("gap"); // 0: no plane
    // 1,500 turns in 100 layers, the most the exact network takes.
    QTest::newRow("bare 1 mm, 100 layers of 15") << CoilGeometry{20, 15, 100, 1, 1} << 100 << 0.0;
    QTest::newRow("enamelled 0.45 mm, 100 layers of 15")
        << CoilGeometry{20, 7.5, 50, 0.45, 0.5} << 100 << 0.0;
    QTest::newRow("enamelled 0.45 mm, 100 layers of 15, plane")
        << CoilGeometry{20, 7.5, 50, 0.45, 0.5} << 100 << 3.0;
}

void TestSelfResonance::layerPairRuleAgainstExact() {
    QFETCH(CoilGeometry, g);
    QFETCH(int, layers);
    QFETCH(double, gap);
    const LayeredWinding w =
        multilayerWinding(g, layers, gap > 0 ? std::optional(gap) : std::nullopt);
    const NetworkResonance deep =
        reducedResonance(w, 8, sampledKeyLayers(layers, 10, 8, w.radiiMm[0] / w.pitchMm, 1e-5));
    const NetworkResonance exact = networkResonance(exactNetwork(w));
    qInfo("layer-pair rule against the exact network: grounded %+.3f %%, free %+.3f %%",
          100 * (deep.groundedHz / exact.groundedHz - 1), 100 * (deep.freeHz / exact.freeHz - 1));
    QVERIFY(near(deep.groundedHz, exact.groundedHz, 0.01));
    QVERIFY(near(deep.freeHz, exact.freeHz, 0.01));
}

void TestSelfResonance::deepRowsConverge_data() {
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<int>("layers");
    QTest::newRow("bare 0.1 mm, 1000 layers of 1000")
        << CoilGeometry{25, 100, 1000, 0.1, 0.1} << 1000;
    QTest::newRow("enamelled 0.1 mm, 1000 layers of 100")
        << CoilGeometry{20, 12, 120, 0.1, 0.12} << 1000;
}

void TestSelfResonance::deepRowsConverge() {
    // Rows far beyond every pair summed: the engine's answer against a rule a
    // hundred times tighter, and against twice the key layers.
    QFETCH(CoilGeometry, g);
    QFETCH(int, layers);
    const SelfResonance s = multilayerSelfResonance(g, layers);
    const LayeredWinding w = multilayerWinding(g, layers);
    const double radius = w.radiiMm[0] / w.pitchMm;
    const NetworkResonance tighter =
        reducedResonance(w, 8, sampledKeyLayers(layers, 10, 8, radius, 1e-7));
    const NetworkResonance keys =
        reducedResonance(w, 8, sampledKeyLayers(layers, 20, 16, radius, 1e-5));
    qInfo("tighter rule %+.5f %%, twice the keys %+.4f %% (grounded)",
          100 * (tighter.groundedHz / s.groundedHz - 1),
          100 * (keys.groundedHz / s.groundedHz - 1));
    QVERIFY(near(tighter.groundedHz, s.groundedHz, 1e-4));
    QVERIFY(near(tighter.freeHz, s.freeHz, 1e-4));
    QVERIFY(near(keys.groundedHz, s.groundedHz, 0.002));
    QVERIFY(near(keys.freeHz, s.freeHz, 0.002));
}

void TestSelfResonance::publishedMeasurements_data() {
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<int>("turns");
    QTest::addColumn<bool>("grounded");
    QTest::addColumn<double>("measuredHz");
    // A. Pettit's measurements, reported by D. W. Knight ("The self-resonance and
    // self-capacitance of solenoid coils", 2016): one 3,561 mm length of 1.83 mm bare
    // wire, mean diameter 37.1 mm, stretched to three lengths; free-coil SRF. The
    // winding length is the stated length; the turns are the wire length over the
    // length of one helical turn, rounded to the nearest whole turn (30.55, 30.52,
    // 30.43).
    const double bare = 1.83, mean = 37.1;
    QTest::newRow("Pettit, l/D 1.678")
        << CoilGeometry{mean - bare, 62.2, bare, bare, bare} << 31 << false << 37.0e6;
    QTest::newRow("Pettit, l/D 4.28")
        << CoilGeometry{mean - bare, 158.8, bare, bare, bare} << 31 << false << 57.4e6;
    QTest::newRow("Pettit, l/D 8.73")
        << CoilGeometry{mean - bare, 323.9, bare, bare, bare} << 30 << false << 67.8e6;
    // M. Watts, Tesla-coil secondary (2000): 914 close-wound turns of 0.56 mm wire
    // over 553.72 mm on a 121.92 mm (mean) diameter, one end grounded. The insulated
    // diameter is the pitch, H/N, to four decimals.
    QTest::newRow("Watts, 914 turns")
        << CoilGeometry{121.92 - 0.6058, 553.72, 0.6058, 0.56, 0.6058} << 914 << true << 393.3e3;
}

void TestSelfResonance::publishedMeasurements() {
    QFETCH(CoilGeometry, g);
    QFETCH(int, turns);
    QFETCH(bool, grounded);
    QFETCH(double, measuredHz);
    const SelfResonance s = singleLayerSelfResonance(g, turns);
    const double modelHz = grounded ? s.groundedHz : s.freeHz;
    qInfo("model %.4g Hz, measured %.4g Hz: %+.1f %%", modelHz, measuredHz,
          100 * (modelHz / measuredHz - 1));
    QVERIFY(near(modelHz, measuredHz, 0.12));
}

void TestSelfResonance::rejections_data() {
    QTest::addColumn<int>("call"); // 0 multilayer, 1 single layer
    QTest::addColumn<CoilGeometry>("g");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("gap"); // NaN: no plane
    QTest::addColumn<QString>("message");
    const CoilGeometry d;
    const QString gapMessage = "ground plane gap must be finite and positive";
    QTest::newRow("invalid geometry")
        << 0 << CoilGeometry{25, 25, 16, 2, 1} << 1 << NaN << "wire does not fit";
    QTest::newRow("no layers") << 0 << d << 0 << NaN << "layer count out of range";
    QTest::newRow("too many layers") << 0 << d << 16 << NaN << "layer count out of range";
    QTest::newRow("no turns") << 1 << d << 0 << NaN << "single layer turns do not fit";
    QTest::newRow("too many turns") << 1 << d << 24 << NaN << "single layer turns do not fit";
    QTest::newRow("one turn") << 1 << d << 1 << NaN << "self-resonance needs at least two turns";
    QTest::newRow("one turn a layer") << 0 << CoilGeometry{25, 1.5, 16, 1, 1.06} << 1 << NaN
                                      << "self-resonance needs at least two turns";
    QTest::newRow("zero gap") << 0 << d << 2 << 0.0 << gapMessage;
    QTest::newRow("negative gap") << 1 << d << 5 << -1.0 << gapMessage;
    QTest::newRow("infinite gap") << 0 << d << 2 << Inf << gapMessage;
    // 100,000 turns in each of 100 layers: minutes of ring sums.
    QTest::newRow("very long layers, many of them")
        << 0 << CoilGeometry{20, 10000, 10, 0.1, 0.1} << 100 << NaN
        << "winding too large for the self-resonance model";
    // Ten turns of the longest Pettit coil: 0.19 wavelengths long at resonance.
    QTest::newRow("beyond a tenth of the wavelength")
        << 1 << CoilGeometry{35.27, 323.9, 1.83, 1.83, 1.83} << 10 << NaN
        << "self-resonance beyond the quasi-static range";
    QTest::newRow("geometry before gap")
        << 1 << CoilGeometry{25, 25, 16, 2, 1} << 5 << -1.0 << "wire does not fit";
}

void TestSelfResonance::rejections() {
    QFETCH(int, call);
    QFETCH(CoilGeometry, g);
    QFETCH(int, count);
    QFETCH(double, gap);
    QFETCH(QString, message);
    const std::optional<double> plane = std::isnan(gap) ? std::nullopt : std::optional(gap);
    const std::function<void()> calls[] = {[&] { multilayerSelfResonance(g, count, plane); },
                                           [&] { singleLayerSelfResonance(g, count, plane); }};
    QCOMPARE(invalidArgumentOf(calls[call]), message);
}

#include "SelfResonanceTest.moc"

int runSelfResonanceTests(int argc, char** argv) {
    TestSelfResonance test;
    return QTest::qExec(&test, argc, argv);
}
