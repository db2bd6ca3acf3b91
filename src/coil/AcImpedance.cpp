#include "coil/AcImpedance.h"

#include "coil/AccurateInductance.h"
#include "coil/ComplexBessel.h"
#include "coil/Constants.h"
#include "coil/EddyScattering.h"
#include "coil/Finite.h"
#include "coil/KeyLatticeScattering.h"
#include "coil/KeyLayerScattering.h"
#include "coil/KeyLayers.h"
#include "coil/MultipoleScattering.h"
#include "coil/WireLattice.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace coil {

namespace {

constexpr double MU0 = 4.0 * PI * 1e-7;          // H/m
constexpr double LIGHT_MM_PER_S = 299792458.0e3; // speed of light

// The key turns of a long layer, when the solve takes them.
std::optional<KeyLayers> keyTurns(const WireLattice& t, SourceSum sum, LayerSolve solve) {
    if (sum != SourceSum::Grouped || solve != LayerSolve::Keys || t.perLayer <= LONG_LAYER_TURNS)
        return std::nullopt;
    return KeyLayers::dense(t.perLayer);
}

void requireTurns(const WireLattice& t, const KeyLayers& keys,
                  const std::optional<KeyLayers>& turns) {
    const int perLayer = turns ? turns->count() : t.perLayer;
    if (static_cast<double>(keys.count()) * perLayer > FREQUENCY_MODEL_TURNS)
        throw std::invalid_argument("too many turns for the frequency model");
}

void requireFrequency(const WireLattice& t, const CoilGeometry& g, double hz) {
    if (!isFinite(hz) || !(hz > 0.0))
        throw std::invalid_argument("positive finite frequency required");
    // Quasi-static: the whole coil well inside a tenth of the wavelength.
    const double outer = 2.0 * (t.radius(t.layers - 1) + 0.5 * g.insulatedMm);
    const double size = std::max(outer, g.lengthMm);
    if (size > 0.1 * LIGHT_MM_PER_S / hz)
        throw std::invalid_argument("frequency beyond the quasi-static range");
}

// The eddy-current solve of the winding: on key turns, key layers or every wire.
std::unique_ptr<const EddyScattering> eddyScattering(const WireLattice& t, const KeyLayers& keys,
                                                     const std::optional<KeyLayers>& turns,
                                                     SourceSum sum) {
    if (turns)
        return keyLatticeScattering(t, keys, *turns,
                                    sourceHarmonicsAtTurns(t, keys.layers(), turns->layers()));
    if (keys.reduced())
        return keyLayerScattering(t, keys, sourceHarmonicsAt(t, keys.layers()));
    return latticeScattering(t, sourceHarmonics(t, sum));
}

KeyLayers solvedLayers(int layers, SourceSum sum, LayerSolve solve) {
    // The all-pairs field sum is a check of the grouped one on the full solve.
    const bool every = solve == LayerSolve::Every || sum == SourceSum::Direct;
    return every                            ? KeyLayers::every(layers)
           : solve == LayerSolve::DenseKeys ? KeyLayers::dense(layers)
                                            : KeyLayers(layers);
}

} // namespace

AcModel::AcModel(const CoilGeometry& g, bool multilayer, int count, SourceSum sum, LayerSolve solve,
                 std::optional<double> checkHz)
    : geometry_(g)
    , multilayer_(multilayer)
    , count_(count)
    , defaultSolve_(sum == SourceSum::Grouped && solve == LayerSolve::Keys)
    , lattice_(multilayer ? multilayerLattice(g, count) : singleLayerLattice(g, count)) {
    const WireLattice& t = lattice_;
    const KeyLayers keys = multilayer ? solvedLayers(count, sum, solve) : KeyLayers(1);
    const std::optional<KeyLayers> turns = keyTurns(t, sum, solve);
    requireTurns(t, keys, turns);
    if (checkHz)
        requireFrequency(t, g, *checkHz);
    dcUh_ = multilayer ? accurateMultilayerUh(g, count) : accurateSingleLayerUh(g, count);
    // The wire's resistance follows the helix (as the DC column does), the fields the rings.
    for (int k = 0; k < t.layers; ++k) {
        wireM_ += std::hypot(2.0 * PI * t.radius(k), t.turnPitchMm) * 1e-3 * t.perLayer;
        ringsM_ += 2.0 * PI * t.radius(k) * 1e-3 * t.perLayer;
    }
    eddy_ = eddyScattering(t, keys, turns, sum);
}

AcModel::~AcModel() = default;
AcModel::AcModel(AcModel&&) noexcept = default;
AcModel& AcModel::operator=(AcModel&&) noexcept = default;

bool AcModel::isOf(const CoilGeometry& g, bool multilayer, int count) const {
    return defaultSolve_ && multilayer == multilayer_ && count == count_ && g == geometry_;
}

WindingImpedance AcModel::at(double hz) const {
    const WireLattice& t = lattice_;
    requireFrequency(t, geometry_, hz);
    const double a = t.wireRadiusMm;
    const double rho = COPPER_RESISTIVITY * 1e-6;                  // ohm m
    const double deltaMm = 1e3 * std::sqrt(rho / (PI * hz * MU0)); // skin depth
    const double x = a / deltaMm;
    const double perMetre = COPPER_RESISTIVITY / (PI * a * a); // DC resistance, ohm/m

    // Skin effect of the isolated wire (Wheeler 1942; Ramo, Whinnery and Van Duzer 5.17).
    const std::complex<double> skin = skinImpedanceRatio(x);
    // Internal inductance at hz over its DC value mu0/(8 pi): Im(skin) / (x^2/4).
    const double x2 = x * x;
    const double internal = x2 > 0.0 ? skin.imag() / (0.25 * x2) : 1.0;

    HarmonicResponse response{};
    for (int n = 1; n <= HARMONIC_ORDERS; ++n)
        response[n - 1] = multipoleResponse(n, x);
    const std::complex<double> eddy = eddy_->reaction(response);

    const double omega = 2.0 * PI * hz;
    const double r = wireM_ * perMetre * skin.real() - omega * eddy.imag() * 1e-6;
    const double l = dcUh_ - ringsM_ * MU0 / (8.0 * PI) * (1.0 - internal) * 1e6 + eddy.real();
    if (!isFinite(r) || !isFinite(l) || !(r > 0.0) || !(l > 0.0))
        throw std::invalid_argument("frequency model result out of range");
    return {r, l};
}

WindingImpedance multilayerImpedance(const CoilGeometry& g, int layers, double hz, SourceSum sum,
                                     LayerSolve solve) {
    return AcModel(g, true, layers, sum, solve, hz).at(hz);
}

WindingImpedance singleLayerImpedance(const CoilGeometry& g, int turns, double hz, SourceSum sum,
                                      LayerSolve solve) {
    return AcModel(g, false, turns, sum, solve, hz).at(hz);
}

WindingImpedance windingImpedance(const CoilGeometry& g, bool multilayer, int count, double hz) {
    return multilayer ? multilayerImpedance(g, count, hz) : singleLayerImpedance(g, count, hz);
}

} // namespace coil
