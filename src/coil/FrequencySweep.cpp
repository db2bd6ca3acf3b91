#include "coil/FrequencySweep.h"

#include "coil/AcImpedance.h"
#include "coil/Constants.h"
#include "coil/Finite.h"

#include <cmath>
#include <complex>
#include <stdexcept>

namespace coil {

namespace {

TwoTerminal twoTerminal(const CoilGeometry& g, bool multilayer, int count, const SelfResonance& s) {
    TwoTerminal t{g, multilayer, count, s, 0.0, nullptr};
    t.model = std::make_shared<const AcModel>(g, multilayer, count, SourceSum::Grouped,
                                              LayerSolve::Keys, s.freeHz);
    // The series branch R + j omega L in parallel with C is resistive where
    // omega C = omega L / (R^2 + (omega L)^2): put that at the free resonance.
    const WindingImpedance z = t.model->at(s.freeHz);
    const double omega = 2.0 * PI * s.freeHz;
    const double l = z.inductanceUh * 1e-6;
    const double x = omega * l;
    t.terminalPf = 1e12 * l / (z.resistanceOhm * z.resistanceOhm + x * x);
    if (!isFinite(t.terminalPf) || !(t.terminalPf > 0.0))
        throw std::invalid_argument("self-resonance beyond the model's range");
    return t;
}

bool positive(double x) {
    return isFinite(x) && x > 0.0;
}

} // namespace

TwoTerminal multilayerTwoTerminal(const CoilGeometry& g, int layers) {
    return twoTerminal(g, true, layers, multilayerSelfResonance(g, layers));
}

TwoTerminal singleLayerTwoTerminal(const CoilGeometry& g, int turns) {
    return twoTerminal(g, false, turns, singleLayerSelfResonance(g, turns));
}

SweepPoint twoTerminalPoint(double hz, double resistanceOhm, double inductanceUh, double terminalPf,
                            double groundedHz) {
    if (!positive(hz) || !positive(resistanceOhm) || !positive(inductanceUh) ||
        !positive(terminalPf) || !positive(groundedHz))
        throw std::invalid_argument("two-terminal values must be finite and positive");
    const double omega = 2.0 * PI * hz;
    const std::complex<double> series(resistanceOhm, omega * inductanceUh * 1e-6);
    const std::complex<double> admittance =
        1.0 / series + std::complex<double>(0.0, omega * terminalPf * 1e-12);
    const std::complex<double> z = 1.0 / admittance;
    SweepPoint p;
    p.hz = hz;
    p.resistanceOhm = z.real();
    p.reactanceOhm = z.imag();
    p.magnitudeOhm = std::abs(z);
    p.phaseDeg = std::arg(z) * 180.0 / PI;
    p.inductanceUh = z.imag() / omega * 1e6;
    if (hz < groundedHz && z.imag() > 0.0)
        p.q = z.imag() / z.real();
    p.windingOhm = resistanceOhm;
    p.windingUh = inductanceUh;
    return p;
}

std::shared_ptr<const AcModel> frequencyModel(const TwoTerminal& t, double hz) {
    if (t.model && t.model->isOf(t.geometry, t.multilayer, t.count))
        return t.model;
    return std::make_shared<const AcModel>(t.geometry, t.multilayer, t.count, SourceSum::Grouped,
                                           LayerSolve::Keys, hz);
}

SweepPoint twoTerminalAt(const TwoTerminal& t, double hz) {
    const WindingImpedance z = frequencyModel(t, hz)->at(hz);
    return twoTerminalPoint(hz, z.resistanceOhm, z.inductanceUh, t.terminalPf,
                            t.resonance.groundedHz);
}

std::vector<double> sweepFrequencies(double groundedHz) {
    if (!positive(groundedHz))
        throw std::invalid_argument("two-terminal values must be finite and positive");
    const double top = std::log10(groundedHz) * SWEEP_POINTS_PER_DECADE;
    // The rounding of the logarithm may put an end a step out or in: widen by one
    // step each side and keep what the band holds.
    const long long first =
        static_cast<long long>(std::ceil(top)) - 2 * SWEEP_POINTS_PER_DECADE - 1;
    const long long last = static_cast<long long>(std::floor(top)) + 1;
    std::vector<double> grid;
    for (long long k = first; k <= last; ++k) {
        const double hz = std::pow(10.0, double(k) / SWEEP_POINTS_PER_DECADE);
        if (hz >= groundedHz / 100.0 && hz <= groundedHz)
            grid.push_back(hz);
    }
    return grid;
}

std::vector<SweepPoint> frequencySweep(const TwoTerminal& t, const SweepProgress& progress) {
    const std::vector<double> grid = sweepFrequencies(t.resonance.groundedHz);
    std::vector<SweepPoint> points;
    if (grid.empty())
        return points;
    // The part of the model that does not depend on the frequency, for all of them.
    TwoTerminal modelled = t;
    modelled.model = frequencyModel(t, grid.front());
    points.reserve(grid.size());
    for (double hz : grid) {
        points.push_back(twoTerminalAt(modelled, hz));
        if (progress && !progress(points.back(), int(points.size()), int(grid.size())))
            break;
    }
    return points;
}

} // namespace coil
