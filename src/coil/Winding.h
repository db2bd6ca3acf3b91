#pragma once

#include "coil/CoilGeometry.h"
#include "coil/Constants.h"

#include <vector>

namespace coil {

// One row of the multilayer table; also the single-layer result (layers = 1).
struct LayerResult {
    int layers = 0;
    int totalTurns = 0;
    double meanDiameterMm = 0.0;
    double wireLengthM = 0.0;
    double inductanceUh = 0.0;
    double resistanceOhm = 0.0;
};
using SingleLayerResult = LayerResult;

bool operator==(const LayerResult& a, const LayerResult& b);
inline bool operator!=(const LayerResult& a, const LayerResult& b) {
    return !(a == b);
}

// Rows for 1 .. maxLayers full layers. Throws std::invalid_argument.
std::vector<LayerResult> multilayerTable(const CoilGeometry& g);

// N turns spread evenly over H. Throws std::invalid_argument.
SingleLayerResult singleLayer(const CoilGeometry& g, int turns);

// Wheeler's single-layer formula, uH. Throws std::invalid_argument.
double singleLayerInductance(double diameterMm, double lengthMm, int turns);

} // namespace coil
