#pragma once

#include "coil/CoilGeometry.h"

#include <optional>

namespace coil {

// What the winding does at a frequency, from the turn positions the accurate
// inductance uses (multilayer: layer k on radius D/2 + (k - 1/2) dIns, turns at
// (j - 1/2) dIns, wound back and forth; single layer: radius (D + dIns)/2, pitch
// H/N). Quasi-static: no retardation, no former dielectric, no leads.

struct SelfResonance {
    double groundedHz; // lowest resonance with the first turn held at 0 V
    double freeHz;     // lowest resonance across the terminals of a floating coil
    double groundedPf; // 1/((2 pi groundedHz)^2 L_dc), L_dc the accurate inductance
    double freePf;     // the same for freeHz
};

struct AtFrequency {
    double hz;
    double inductanceUh;  // Im(Z)/omega, skin and proximity eddy currents included
    double resistanceOhm; // skin and proximity effect, copper at 20 degC
    double q;             // 2 pi hz inductance / resistance
    double qApparent;     // q (1 - (hz/groundedHz)^2): what an instrument at the terminals reads
    // qApparent is 0 at the grounded self-resonance and negative above it, where the
    // terminals look capacitive (the reactance over R an instrument would read, in the
    // one-resonance picture, which holds only near the first resonance); the caller
    // says the coil is past its self-resonance rather than showing it as a Q.
};

// groundPlaneGapMm: a conducting plane across the axis, this far below the
// winding's grounded end; none by default. All throw std::invalid_argument for an
// invalid geometry, a count out of range, or a frequency not finite and positive.
// The self-resonance also refuses a gap that is not finite and positive, a single
// turn, a coil larger than a tenth of the wavelength at its free resonance, and
// windings whose rows of ring sums would take more than a few seconds (about
// 100,000 turns a layer in a hundred layers); every row of the largest table runs.
// The functions at a frequency also refuse a coil larger than a tenth of the
// wavelength (no retardation in the model), and propagate the self-resonance's
// refusals; their eddy-current solve takes every row, deep and long windings on key
// layers and key turns (AcImpedance.h). Pure and reentrant: rows may be computed on
// several threads at once.
SelfResonance multilayerSelfResonance(const CoilGeometry& g, int layers,
                                      std::optional<double> groundPlaneGapMm = std::nullopt);
SelfResonance singleLayerSelfResonance(const CoilGeometry& g, int turns,
                                       std::optional<double> groundPlaneGapMm = std::nullopt);
AtFrequency multilayerAtFrequency(const CoilGeometry& g, int layers, double hz);
AtFrequency singleLayerAtFrequency(const CoilGeometry& g, int turns, double hz);
// The same from the winding's R and L at hz and its self-resonance, for a caller that
// has both already (no model run).
AtFrequency atFrequencyFrom(double hz, double resistanceOhm, double inductanceUh,
                            const SelfResonance& srf);

} // namespace coil
