#include "coil/RingCapacitance.h"

#include "coil/Constants.h"
#include "coil/RingBatches.h"

#include <cmath>
#include <stdexcept>

namespace coil {

namespace {

// Arithmetic-geometric mean; converges quadratically for a, b > 0.
double agm(double a, double b) {
    for (int i = 0; i < 64 && std::fabs(a - b) > 1e-15 * a; ++i) {
        const double next = 0.5 * (a + b);
        b = std::sqrt(a * b);
        a = next;
    }
    return a;
}

} // namespace

double ellipticK(double m) {
    if (!(m >= 0.0 && m < 1.0))
        throw std::invalid_argument("elliptic parameter out of range");
    // K(m) = pi / (2 AGM(1, sqrt(1 - m))) (Abramowitz & Stegun 17.6).
    return 0.5 * PI / agm(1.0, std::sqrt(1.0 - m));
}

double ringPotentialPerPf(double r1, double r2, double z) {
    // With a0, b0 the longest and shortest distance between the rings,
    // K(m) / a0 = pi / (2 AGM(a0, b0)): no 1 - m to lose digits in for close rings.
    const double s = r1 + r2;
    const double d = r1 - r2;
    const double a0 = std::sqrt(s * s + z * z);
    const double b0 = std::sqrt(d * d + z * z);
    return 1.0 / (4.0 * PI * EPSILON0_PF_PER_MM * agm(a0, b0));
}

void ringPotentialsPerPf(double r1, double r2, const double* z, int count, double* out) {
    // The steps of agm() element by element, as ringMutualsUh.
    ringBatches(r1, r2, z, count, out, [](RingLanes a, RingLanes b) {
        for (int step = 0; step < 64 && ((a - b).abs() > 1e-15 * a).any(); ++step) {
            const RingLanes next = 0.5 * (a + b);
            b = (a * b).sqrt();
            a = next;
        }
        return RingLanes(1.0 / (4.0 * PI * EPSILON0_PF_PER_MM * a));
    });
}

} // namespace coil
