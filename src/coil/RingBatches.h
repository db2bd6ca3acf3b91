#pragma once

#include <Eigen/Core>

#include <algorithm>

namespace coil {

// Rows of the ring formulas eight distances at a time, so that the square roots and
// divisions of neighbouring distances go in vector instructions instead of waiting
// on each other.
using RingLanes = Eigen::Array<double, 8, 1>;

// out[i] = f(longest, shortest)(i) for the circles of radii r1, r2 at axial distance
// z[i], i < count; the longest and shortest distances between them are
// sqrt((r1 +- r2)^2 + z^2). Past count the last distance is repeated.
template <class Formula>
void ringBatches(double r1, double r2, const double* z, int count, double* out, const Formula& f) {
    const double s = r1 + r2;
    const double d = r1 - r2;
    for (int first = 0; first < count; first += RingLanes::SizeAtCompileTime) {
        const int n = std::min<int>(RingLanes::SizeAtCompileTime, count - first);
        RingLanes z2;
        for (int i = 0; i < RingLanes::SizeAtCompileTime; ++i)
            z2(i) = z[first + std::min(i, n - 1)] * z[first + std::min(i, n - 1)];
        const RingLanes values = f(RingLanes((s * s + z2).sqrt()), RingLanes((d * d + z2).sqrt()));
        for (int i = 0; i < n; ++i)
            out[first + i] = values(i);
    }
}

} // namespace coil
