#include "coil/CircuitFormulas.h"

#include "coil/Finite.h"

#include <cmath>
#include <stdexcept>

namespace coil {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double FOUR_PI_SQUARED = 39.47841760435743;

void requireNonnegativeFinite(double x) {
    if (!isFinite(x) || x < 0.0)
        throw std::invalid_argument("nonnegative finite input required");
}

} // namespace

double requirePositiveFinite(double x) {
    if (!isFinite(x) || x <= 0.0)
        throw std::invalid_argument("positive finite input required");
    return x;
}

double resonanceFrequency(double inductanceH, double capacitanceF) {
    requirePositiveFinite(inductanceH);
    requirePositiveFinite(capacitanceF);
    return 1.0 / (std::sqrt(inductanceH * capacitanceF) * TWO_PI);
}

double capacitanceForResonance(double inductanceH, double frequencyHz) {
    requirePositiveFinite(inductanceH);
    requirePositiveFinite(frequencyHz);
    return 1.0 / (FOUR_PI_SQUARED * frequencyHz * frequencyHz * inductanceH);
}

double inductanceForResonance(double capacitanceF, double frequencyHz) {
    requirePositiveFinite(capacitanceF);
    requirePositiveFinite(frequencyHz);
    return 1.0 / (FOUR_PI_SQUARED * frequencyHz * frequencyHz * capacitanceF);
}

double inductiveReactance(double inductanceH, double frequencyHz) {
    requireNonnegativeFinite(inductanceH);
    requireNonnegativeFinite(frequencyHz);
    return inductanceH * (frequencyHz * TWO_PI);
}

std::pair<double, double> dcLoss(double currentA, double resistanceOhm) {
    requireNonnegativeFinite(currentA);
    requireNonnegativeFinite(resistanceOhm);
    return {currentA * resistanceOhm, currentA * currentA * resistanceOhm};
}

} // namespace coil
