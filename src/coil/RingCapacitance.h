#pragma once

namespace coil {

// Electrostatics of thin coaxial rings; lengths in mm.

// Permittivity of free space in pF/mm.
constexpr double EPSILON0_PF_PER_MM = 8.8541878128e-3;

// Complete elliptic integral of the first kind K(m), parameter m = k^2 in [0, 1).
// Throws std::invalid_argument outside that range.
double ellipticK(double m);

// Potential (V per pC, i.e. 1/pF) on a ring of radius r2 from a unit charge spread
// evenly over a coaxial ring of radius r1 at axial distance z:
// K(m) / (2 pi^2 eps0 sqrt((r1 + r2)^2 + z^2)), m = 4 r1 r2 / ((r1 + r2)^2 + z^2).
// A wire's own term takes z = its radius and r1 = r2.
double ringPotentialPerPf(double r1, double r2, double z);
// The same at count distances z[i] into out[i] (to rounding), eight at a time as
// ringMutualsUh.
void ringPotentialsPerPf(double r1, double r2, const double* z, int count, double* out);

} // namespace coil
