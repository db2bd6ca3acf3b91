#include "coil/AccurateInductance.h"
#include "coil/Constants.h"
#include "coil/EnamelCapacitance.h"
#include "coil/Finite.h"
#include "coil/FrequencyResponse.h"
#include "coil/GroupedNetwork.h"
#include "coil/LayerPairRule.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace coil {

namespace {

// Up to this many turns the exact network is cheap (a few ms); above, groups of
// turns take over, which stay within 1 % of it (0.1 % for a few layers) with at
// least MIN_GROUPS groups in every layer.
constexpr int EXACT_TURNS = 600;
constexpr int MIN_GROUPS = 8;
constexpr int MIN_TOTAL_GROUPS = 32;
constexpr int TARGET_GROUPS = 192;
constexpr double MAX_GROUP_TURNS = 3e7;
// A dense solve in about 4 unknowns a group, and about 2 ring evaluations per
// turn of a layer and pair of layers: beyond these the grouped model is too slow
// for a table row (300 ms) ...
constexpr int MAX_GROUPS = 320;
constexpr double MAX_LAYER_PAIR_TURNS = 3e6;
// ... and beyond this the exact network is.
constexpr int MAX_EXACT_TURNS = 1500;
// Deeper windings keep their groups and tie the unknowns of most layers to key
// layers, which stay within 0.01 % of every layer free (10 layers at either end
// and 8 pairs of neighbouring layers inside). Every pair of layers is still
// summed: about layers^2 (turns a layer + 250) ring evaluations' worth of work,
// kept well inside a table row's 300 ms.
constexpr int END_KEY_LAYERS = 10;
constexpr int INNER_KEY_PAIRS = 8;
constexpr double MAX_KEYED_WORK = 2.5e6;
// Deeper still, the same keys, and the sum over the pairs of layers as a quadrature
// (LayerPairRule.h) with rows of ring evaluations sampled along long layers: within
// 0.001 % of every pair summed where both run. The modes of least energy (charge
// moved between touching layers) cancel to a few parts in 10^7 of the largest
// terms, so the rule is held that tight (10 times looser beyond the near cells);
// should rounding still leave the energy matrix indefinite, a tighter rule is
// taken.
constexpr double DEEP_TOLERANCE = 1e-5;
constexpr double DEEP_RETRY_TOLERANCE = 1e-7;
// Each pair of layers of the rule costs about (turns a layer + 250) ring
// evaluations' worth; beyond this the row would take more than a few seconds.
constexpr double MAX_DEEP_WORK = 2e8;

std::optional<double> planeBelowStart(std::optional<double> gapMm) {
    if (!gapMm)
        return std::nullopt;
    if (!(*gapMm > 0.0) || !isFinite(*gapMm))
        throw std::invalid_argument("ground plane gap must be finite and positive");
    // The winding starts at z = 0, its first turn at the grounded end.
    return -*gapMm;
}

NetworkResonance resonance(const LayeredWinding& w) {
    const int layers = static_cast<int>(w.radiiMm.size());
    const long long turns = static_cast<long long>(layers) * w.perLayer;
    // One turn has no wire between turns to resonate with the turns' capacitance.
    if (turns < 2)
        throw std::invalid_argument("self-resonance needs at least two turns");
    // Every pair of groups sums over one group's turns: keep groups x turns bounded
    // (a million turns in one layer go in 32 groups, still within 0.6 %).
    const int fewest = std::max(MIN_GROUPS, (MIN_TOTAL_GROUPS + layers - 1) / layers);
    const int affordableGroups = static_cast<int>(
        std::min<long long>(TARGET_GROUPS, static_cast<long long>(MAX_GROUP_TURNS / turns)));
    const int perLayer = std::min(w.perLayer, std::max(fewest, affordableGroups / layers));
    const bool affordable = static_cast<long long>(perLayer) * layers <= MAX_GROUPS &&
                            double(layers) * layers * w.perLayer <= MAX_LAYER_PAIR_TURNS;
    if (turns > EXACT_TURNS && affordable)
        return groupedResonance(w, perLayer);
    if (turns <= MAX_EXACT_TURNS)
        return networkResonance(exactNetwork(w));
    const int keyedGroups = std::min(w.perLayer, MIN_GROUPS);
    if (double(layers) * layers * (w.perLayer + 250.0) <= MAX_KEYED_WORK)
        return reducedResonance(w, keyedGroups, keyLayers(layers, END_KEY_LAYERS, INNER_KEY_PAIRS));
    const double radiusLayers = w.radiiMm.front() / w.pitchMm;
    const auto deep = [&](double tolerance) {
        const LayerReduction rule =
            sampledKeyLayers(layers, END_KEY_LAYERS, INNER_KEY_PAIRS, radiusLayers, tolerance);
        if (double(rule.pairs.size()) * (w.perLayer + 250.0) > MAX_DEEP_WORK)
            throw std::invalid_argument("winding too large for the self-resonance model");
        return reducedResonance(w, keyedGroups, rule);
    };
    try {
        return deep(DEEP_TOLERANCE);
    } catch (const std::invalid_argument& e) {
        if (std::string(e.what()) != "self-resonance beyond the model's range")
            throw;
    }
    return deep(DEEP_RETRY_TOLERANCE);
}

// The network is quasi-static: refuse a coil larger than a tenth of the
// wavelength at its (higher) free resonance, where retardation takes over.
void requireQuasiStatic(const NetworkResonance& r, const CoilGeometry& g, double outerMm) {
    constexpr double LIGHT_MM_PER_S = 299792458.0e3;
    if (std::max(outerMm, g.lengthMm) > 0.1 * LIGHT_MM_PER_S / r.freeHz)
        throw std::invalid_argument("self-resonance beyond the quasi-static range");
}

SelfResonance lumped(const NetworkResonance& r, double inductanceUh) {
    // C = 1 / (omega^2 L) with L in uH gives pF through the factor 1e18.
    const auto pf = [&](double hz) {
        const double w = 2.0 * PI * hz;
        return 1e18 / (w * w * inductanceUh);
    };
    const SelfResonance s{r.groundedHz, r.freeHz, pf(r.groundedHz), pf(r.freeHz)};
    if (!isFinite(s.groundedPf) || !isFinite(s.freePf) || !(s.groundedPf > 0.0) ||
        !(s.freePf > 0.0))
        throw std::invalid_argument("self-resonance beyond the model's range");
    return s;
}

} // namespace

LayeredWinding multilayerWinding(const CoilGeometry& g, int layers,
                                 std::optional<double> groundPlaneGapMm) {
    validateGeometry(g);
    if (layers < 1 || layers > maxLayers(g))
        throw std::invalid_argument("layer count out of range");
    LayeredWinding w;
    w.planeZMm = planeBelowStart(groundPlaneGapMm);
    for (int k = 1; k <= layers; ++k)
        w.radiiMm.push_back(0.5 * g.formerMm + (k - 0.5) * g.insulatedMm);
    w.perLayer = turnsPerLayer(g);
    w.pitchMm = g.insulatedMm;
    w.wireRadiusMm = 0.5 * g.copperMm;
    // Touching turns: neighbours along a layer and facing turns of adjacent layers,
    // centres one insulated diameter apart.
    w.alongPfPerMm = enamelExtraPfPerMm(g.copperMm, g.insulatedMm, g.insulatedMm);
    w.acrossPfPerMm = w.alongPfPerMm;
    return w;
}

LayeredWinding singleLayerWinding(const CoilGeometry& g, int turns,
                                  std::optional<double> groundPlaneGapMm) {
    validateGeometry(g);
    if (turns <= 0 || turns > turnsPerLayer(g))
        throw std::invalid_argument("single layer turns do not fit");
    LayeredWinding w;
    w.planeZMm = planeBelowStart(groundPlaneGapMm);
    w.radiiMm = {0.5 * (g.formerMm + g.insulatedMm)};
    w.perLayer = turns;
    w.pitchMm = g.lengthMm / turns;
    w.wireRadiusMm = 0.5 * g.copperMm;
    // Neighbours sit H/N apart; the enamel's share fades as the gap between them opens.
    w.alongPfPerMm = enamelExtraPfPerMm(g.copperMm, g.insulatedMm, w.pitchMm);
    return w;
}

SelfResonance multilayerSelfResonance(const CoilGeometry& g, int layers,
                                      std::optional<double> groundPlaneGapMm) {
    const NetworkResonance r = resonance(multilayerWinding(g, layers, groundPlaneGapMm));
    requireQuasiStatic(r, g, g.formerMm + 2.0 * layers * g.insulatedMm);
    return lumped(r, accurateMultilayerUh(g, layers));
}

SelfResonance singleLayerSelfResonance(const CoilGeometry& g, int turns,
                                       std::optional<double> groundPlaneGapMm) {
    const NetworkResonance r = resonance(singleLayerWinding(g, turns, groundPlaneGapMm));
    requireQuasiStatic(r, g, g.formerMm + 2.0 * g.insulatedMm);
    return lumped(r, accurateSingleLayerUh(g, turns));
}

} // namespace coil
