#pragma once

#include "coil/CoilGeometry.h"
#include "coil/FrequencyResponse.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace coil {

class AcModel;

// The winding as a two-terminal across its ends, floating (no ground plane): the
// series branch R_ac(f) + j 2 pi f L(f) of the frequency model in parallel with the
// self-capacitance terminalPf. terminalPf is chosen so that the two-terminal is
// resistive exactly at the free self-resonance (C = L / (R^2 + (omega L)^2) with R,
// L at that frequency), which is the first resonance an instrument across the
// terminals of a floating coil sees.
struct TwoTerminal {
    CoilGeometry geometry;
    bool multilayer = true;
    int count = 1; // layers, or turns of a single layer
    SelfResonance resonance;
    double terminalPf = 0.0;
    // The winding's frequency model, built once and shared by the copies (immutable,
    // so they may use it from several threads at once). Used only while it is that of
    // the winding above; without it, every use builds its own. Drop it to free its
    // memory (tens of megabytes for the deepest rows).
    std::shared_ptr<const AcModel> model;
};

// One frequency. R, X, |Z|, phase, L and Q are those of the two-terminal; the
// winding's own series values are kept beside them.
struct SweepPoint {
    double hz = 0.0;
    double resistanceOhm = 0.0; // Re Z
    double reactanceOhm = 0.0;  // Im Z
    double magnitudeOhm = 0.0;  // |Z|
    double phaseDeg = 0.0;      // arg Z
    double inductanceUh = 0.0;  // Im Z / omega: the inductance the terminals show
    // Im Z / Re Z; empty at and above the grounded self-resonance and wherever the
    // terminals look capacitive: the coil is past its self-resonance there.
    std::optional<double> q;
    double windingOhm = 0.0; // R_ac(f) of the winding alone
    double windingUh = 0.0;  // L(f) of the winding alone
    bool pastResonance() const { return !q.has_value(); }
};

// Both throw std::invalid_argument for whatever the self-resonance or the
// frequency model at the free self-resonance refuses (AtFrequency.h's refusals).
TwoTerminal multilayerTwoTerminal(const CoilGeometry& g, int layers);
TwoTerminal singleLayerTwoTerminal(const CoilGeometry& g, int turns);

// The two-terminal from its parts, no model run: for a caller that has R and L at
// hz already. Throws std::invalid_argument for values not finite and positive.
SweepPoint twoTerminalPoint(double hz, double resistanceOhm, double inductanceUh, double terminalPf,
                            double groundedHz);

// Runs the frequency model at hz (milliseconds to a tenth of a second for the
// largest rows, less with t.model); throws what it refuses.
SweepPoint twoTerminalAt(const TwoTerminal& t, double hz);

// t.model when it is the winding's, else a new model of the winding (hz, the first
// frequency the caller asks for, is checked before the build). Throws what the
// frequency model refuses.
std::shared_ptr<const AcModel> frequencyModel(const TwoTerminal& t, double hz);

// Points a decade on the sweep's grid.
constexpr int SWEEP_POINTS_PER_DECADE = 50;

// The fixed grid f_k = 10^(k/50) Hz, every k with groundedHz/100 <= f_k <= groundedHz:
// 100 or 101 frequencies, rising. Fixed, so sweeps of different rows share their
// frequencies. Throws std::invalid_argument for groundedHz not finite and positive.
std::vector<double> sweepFrequencies(double groundedHz);

// Called after each point; returning false stops the sweep.
using SweepProgress = std::function<bool(const SweepPoint& point, int done, int total)>;

// The two-terminal at every frequency of sweepFrequencies(t.resonance.groundedHz),
// the frequency model built once (or t.model). Stopped by progress, it returns the
// points done so far. Thread-safe: the engine holds no state; throws what the
// frequency model refuses.
std::vector<SweepPoint> frequencySweep(const TwoTerminal& t, const SweepProgress& progress = {});

} // namespace coil
