#pragma once

namespace coil {

// Low-frequency inductances of circular filaments; lengths in mm, results in uH.

// Mutual inductance of two coaxial circles of radii r1, r2 (> 0) at axial distance z
// (Maxwell's formula in an arithmetic-geometric-mean form free of cancellation).
double ringMutualUh(double r1, double r2, double z);
// The same at count distances z[i] into out[i] (to rounding): eight distances
// stepped together, their square roots and divisions in vector instructions.
void ringMutualsUh(double r1, double r2, const double* z, int count, double* out);

// Self-inductance of a ring of radius r made of round wire of bare radius a (Wien).
double ringSelfUh(double r, double a);

} // namespace coil
