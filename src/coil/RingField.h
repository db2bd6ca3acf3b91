#pragma once

namespace coil {

// Magnetic field of a coaxial ring of radius r (mm) carrying 1 A, at a point at radius
// rho > 0 (mm) and axial distance z from the ring's plane. Units follow the flux
// function psi = M / (2 pi) in uH (M the ring's mutual inductance with the circle
// through the point): bz = (1/rho) d psi/d rho, brho = -(1/rho) d psi/dz, in uH/mm^2.
struct RingB {
    double bz;
    double brho;
};

// Exact, from the complete elliptic integrals K and E (Smythe, Static and Dynamic
// Electricity, 7.10). Undefined on the ring itself.
RingB ringFieldB(double r, double rho, double z);

// The same field and its derivatives with respect to the ring's radius r and to z,
// analytic (dK/dm = (E - (1 - m) K) / (2 m (1 - m)), dE/dm = (E - K) / (2 m): Byrd and
// Friedman 710.00, 710.02): one elliptic evaluation for what differences take four.
struct RingBGradient {
    RingB b;
    RingB dr;
    RingB dz;
};
RingBGradient ringFieldGradient(double r, double rho, double z);

} // namespace coil
