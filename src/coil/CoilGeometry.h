#pragma once

namespace coil {

// Coil dimensions in millimetres, in the order they are checked.
struct CoilGeometry {
    double formerMm = 25.0;    // D: former outside diameter
    double lengthMm = 25.0;    // H: winding length
    double radialMm = 16.0;    // B: radial space for the winding
    double copperMm = 1.0;     // bare copper diameter
    double insulatedMm = 1.06; // insulated diameter: turn pitch and layer thickness
};

bool operator==(const CoilGeometry& a, const CoilGeometry& b);
inline bool operator!=(const CoilGeometry& a, const CoilGeometry& b) {
    return !(a == b);
}

// Whole pitches that fit in space. Throws std::invalid_argument.
int fitCount(double space, double pitch);

// Throws std::invalid_argument with a fixed message when the geometry is unusable.
void validateGeometry(const CoilGeometry& g);

// Capacity figures; callers validate the geometry first.
int turnsPerLayer(const CoilGeometry& g);
int maxLayers(const CoilGeometry& g);

} // namespace coil
