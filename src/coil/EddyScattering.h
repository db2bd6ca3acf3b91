#pragma once

#include "coil/SourceHarmonics.h"

#include <array>
#include <complex>

namespace coil {

// What each wire answers to the order n of its incident field at one frequency
// (multipoleResponse(n, a / delta)), n = 1 .. HARMONIC_ORDERS.
using HarmonicResponse = std::array<std::complex<double>, HARMONIC_ORDERS>;

// A winding's eddy currents, each wire reacting on the others (MultipoleScattering.h),
// with everything that does not depend on the frequency built once: the field of the
// turns at the solved wires and the couplings between the wires. Only the wires'
// response changes with the frequency, so a sweep builds this once.
class EddyScattering {
public:
    virtual ~EddyScattering() = default;
    EddyScattering() = default;
    EddyScattering(const EddyScattering&) = delete;
    EddyScattering& operator=(const EddyScattering&) = delete;

    // Per ampere squared, the complex sum over the wires of 2 pi R_i times the
    // integral of A_source J_eddy over the section, in uH: the impedance the eddy
    // currents add is j omega times it (Re: the inductance they add, negative;
    // -omega Im: the loss). Thread-safe: several frequencies may be solved at once.
    // Throws std::invalid_argument when the iteration does not converge.
    virtual std::complex<double> reaction(const HarmonicResponse& response) const = 0;
};

} // namespace coil
