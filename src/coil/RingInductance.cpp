#include "coil/RingInductance.h"

#include "coil/Constants.h"
#include "coil/RingBatches.h"

#include <cmath>

namespace coil {

namespace {

// mu0 = 4 pi 1e-7 H/m, with lengths in mm and the result in uH.
constexpr double MU0_UH_PER_MM = 4.0 * PI * 1e-4;

} // namespace

double ringMutualUh(double r1, double r2, double z) {
    // Maxwell's bracket (2/k - k) K - (2/k) E equals K * sum 2^(n-1) c_n^2 over the
    // AGM of the longest and shortest distance between the circles; every term is
    // positive, so far circles keep full precision.
    const double z2 = z * z;
    const double s = r1 + r2;
    const double d = r1 - r2;
    const double a0 = std::sqrt(s * s + z2);
    const double b0 = std::sqrt(d * d + z2);
    double c = 2.0 * r1 * r2 / (a0 + b0);
    double a = 0.5 * (a0 + b0);
    double b = std::sqrt(a0 * b0);
    double sum = c * c;
    double weight = 1.0;
    while (c > 1e-8 * a) {
        const double an = 0.5 * (a + b);
        b = std::sqrt(a * b);
        c = c * c / (4.0 * an);
        a = an;
        weight *= 2.0;
        sum += weight * c * c;
    }
    return MU0_UH_PER_MM * PI * sum / (2.0 * a);
}

void ringMutualsUh(double r1, double r2, const double* z, int count, double* out) {
    // The steps of ringMutualUh element by element; every distance steps until the
    // last is done, those done already changing by rounding alone (c falls
    // quadratically, a and b have met). At most as many steps as agm() takes:
    // coincident circles never end.
    ringBatches(r1, r2, z, count, out, [&](const RingLanes& a0, const RingLanes& b0) {
        RingLanes c = 2.0 * r1 * r2 / (a0 + b0);
        RingLanes a = 0.5 * (a0 + b0);
        RingLanes b = (a0 * b0).sqrt();
        RingLanes sum = c * c;
        RingLanes weight = RingLanes::Ones();
        for (int step = 0; step < 64 && (c > 1e-8 * a).any(); ++step) {
            const RingLanes an = 0.5 * (a + b);
            b = (a * b).sqrt();
            c = c * c / (4.0 * an);
            a = an;
            weight *= 2.0;
            sum += weight * c * c;
        }
        return RingLanes(MU0_UH_PER_MM * PI * sum / (2.0 * a));
    });
}

double ringSelfUh(double r, double a) {
    const double q = a * a / (r * r);
    return MU0_UH_PER_MM * r * ((1.0 + q / 8.0) * std::log(8.0 * r / a) - 0.0083 * q - 1.75);
}

} // namespace coil
