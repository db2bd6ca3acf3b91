#pragma once

#include <utility>

namespace coil {

// SI units throughout. All throw std::invalid_argument.
double requirePositiveFinite(double x);
double resonanceFrequency(double inductanceH, double capacitanceF);
double capacitanceForResonance(double inductanceH, double frequencyHz);
double inductanceForResonance(double capacitanceF, double frequencyHz);
double inductiveReactance(double inductanceH, double frequencyHz);
// Voltage drop (V) and dissipated power (W).
std::pair<double, double> dcLoss(double currentA, double resistanceOhm);

} // namespace coil
