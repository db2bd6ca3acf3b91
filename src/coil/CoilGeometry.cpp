#include "coil/CoilGeometry.h"

#include "coil/Finite.h"

#include <cmath>
#include <stdexcept>

namespace coil {

namespace {

constexpr double MIN_DIMENSION_MM = 0.001;
constexpr double MAX_DIMENSION_MM = 10000.0;

} // namespace

bool operator==(const CoilGeometry& a, const CoilGeometry& b) {
    return a.formerMm == b.formerMm && a.lengthMm == b.lengthMm && a.radialMm == b.radialMm &&
           a.copperMm == b.copperMm && a.insulatedMm == b.insulatedMm;
}

int fitCount(double space, double pitch) {
    if (!isFinite(space) || !isFinite(pitch) || space < 0.0 || pitch <= 0.0)
        throw std::invalid_argument("invalid pitch");
    const double q = space / pitch;
    if (!isFinite(q) || q > 1e8)
        throw std::invalid_argument("invalid winding count");
    // The guard lets 0.3 / 0.1 (2.9999999999999996) count its third turn.
    return static_cast<int>(q + 1e-10);
}

void validateGeometry(const CoilGeometry& g) {
    for (double v : {g.formerMm, g.lengthMm, g.radialMm, g.copperMm, g.insulatedMm}) {
        if (!isFinite(v) || v < MIN_DIMENSION_MM || v > MAX_DIMENSION_MM)
            throw std::invalid_argument("dimensions must be between 0.001 and 10000 mm");
    }
    if (g.copperMm > g.insulatedMm || g.insulatedMm > g.lengthMm || g.insulatedMm > g.radialMm)
        throw std::invalid_argument("wire does not fit");
    if (g.lengthMm / g.insulatedMm > 1e6 || g.radialMm / g.insulatedMm > 1e4)
        throw std::invalid_argument("geometry exceeds calculation limits");
    const double total = static_cast<double>(turnsPerLayer(g)) * static_cast<double>(maxLayers(g));
    if (total > 1e8)
        throw std::invalid_argument("geometry exceeds calculation limits");
}

int turnsPerLayer(const CoilGeometry& g) {
    return fitCount(g.lengthMm, g.insulatedMm);
}

int maxLayers(const CoilGeometry& g) {
    return fitCount(g.radialMm, g.insulatedMm);
}

} // namespace coil
