#include "coil/Winding.h"

#include "coil/Finite.h"

#include <cmath>
#include <stdexcept>

namespace coil {

namespace {

constexpr double MM_PER_INCH = 25.4;
constexpr double DIAMETER_MM_TO_RADIUS_INCH = 50.8;

double crossSectionMm2(double copperMm) {
    return PI * copperMm * copperMm * 0.25;
}

} // namespace

bool operator==(const LayerResult& a, const LayerResult& b) {
    return a.layers == b.layers && a.totalTurns == b.totalTurns &&
           a.meanDiameterMm == b.meanDiameterMm && a.wireLengthM == b.wireLengthM &&
           a.inductanceUh == b.inductanceUh && a.resistanceOhm == b.resistanceOhm;
}

std::vector<LayerResult> multilayerTable(const CoilGeometry& g) {
    validateGeometry(g);
    const int c = turnsPerLayer(g);
    const int nMax = maxLayers(g);
    const double d = g.formerMm;
    const double dIns = g.insulatedMm;
    const double area = crossSectionMm2(g.copperMm);
    // b is the length the turns of one layer really occupy, not H.
    const double b = dIns * c / MM_PER_INCH;

    std::vector<LayerResult> rows;
    rows.reserve(static_cast<std::size_t>(nMax));
    double wire = 0.0;
    for (int n = 1; n <= nMax; ++n) {
        const double turnLength = std::hypot(PI * (d + (2.0 * n - 1.0) * dIns), dIns);
        wire += turnLength * c / 1000.0;
        const double meanDiameter = d + n * dIns;
        const int turns = n * c;
        const double a = meanDiameter / DIAMETER_MM_TO_RADIUS_INCH;
        const double t = n * dIns / MM_PER_INCH;
        const double nSquared = static_cast<double>(turns) * static_cast<double>(turns);
        const double inductance = 0.8 * a * a * nSquared / (9.0 * b + 6.0 * a + 10.0 * t);
        const double resistance = COPPER_RESISTIVITY * wire / area;
        rows.push_back({n, turns, meanDiameter, wire, inductance, resistance});
    }
    return rows;
}

SingleLayerResult singleLayer(const CoilGeometry& g, int turns) {
    validateGeometry(g);
    if (turns <= 0 || turns > turnsPerLayer(g))
        throw std::invalid_argument("single layer turns do not fit");
    const double meanDiameter = g.formerMm + g.insulatedMm;
    const double turnLength = std::hypot(PI * meanDiameter, g.lengthMm / turns);
    const double wire = turns * turnLength / 1000.0;
    const double inductance = singleLayerInductance(meanDiameter, g.lengthMm, turns);
    const double resistance = COPPER_RESISTIVITY * wire / crossSectionMm2(g.copperMm);
    return {1, turns, meanDiameter, wire, inductance, resistance};
}

double singleLayerInductance(double diameterMm, double lengthMm, int turns) {
    if (!isFinite(diameterMm) || !isFinite(lengthMm) || diameterMm <= 0.0 || lengthMm <= 0.0 ||
        turns <= 0)
        throw std::invalid_argument("invalid single layer geometry");
    const double r = diameterMm / DIAMETER_MM_TO_RADIUS_INCH;
    const double l = lengthMm / MM_PER_INCH;
    const double n = static_cast<double>(turns);
    return r * r * n * n / (10.0 * l + 9.0 * r);
}

} // namespace coil
