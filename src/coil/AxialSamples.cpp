#include "coil/AxialSamples.h"

#include <algorithm>
#include <cmath>

namespace coil {

namespace {

constexpr int EXACT_OFFSETS = 32;
constexpr double GROWTH = 1.125;

} // namespace

AxialSamples::AxialSamples(int span)
    : AxialSamples(span, 0.0) {}

AxialSamples::AxialSamples(int span, double clearance) {
    const double last = std::max(0, span - 1);
    if (clearance < FAR_CLEARANCE || last <= EXACT_OFFSETS) {
        for (int d = 0; d <= std::min(EXACT_OFFSETS, span - 1); ++d)
            points_.push_back(d);
        for (double d = EXACT_OFFSETS * GROWTH; d < last; d *= GROWTH)
            points_.push_back(d);
        if (points_.back() < last)
            points_.push_back(last);
        return;
    }
    // The singularity lies at least max(d, clearance) from d: evenly spaced up to the
    // clearance, then an eighth farther each.
    const double uniform = std::min(clearance, last);
    const double step = std::min(clearance / 8.0, last / 3.0);
    for (int i = 0; i * step < uniform; ++i)
        points_.push_back(i * step);
    for (double d = uniform; d < last; d *= GROWTH)
        points_.push_back(d);
    points_.push_back(last);
}

AxialSamples::Stencil AxialSamples::at(double d) const {
    return cubicStencil(points_, d);
}

} // namespace coil
