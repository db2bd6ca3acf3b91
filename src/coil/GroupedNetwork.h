#pragma once

#include "coil/CoilGeometry.h"
#include "coil/RingNetwork.h"

#include <optional>
#include <vector>

namespace coil {

// A winding of full layers of `perLayer` turns each, wound back and forth: layer 0
// upwards with its turns at z = (u + 1/2) pitchMm, layer 1 back down, and so on.
struct LayeredWinding {
    std::vector<double> radiiMm; // one per layer, centre of the turns
    int perLayer = 0;
    double pitchMm = 0.0;
    double wireRadiusMm = 0.0; // bare copper
    // Enamel capacitance per mm of mean circumference between neighbours in a layer
    // and between facing turns of adjacent layers (0: bare wire).
    double alongPfPerMm = 0.0;
    double acrossPfPerMm = 0.0;
    std::optional<double> planeZMm;
};

// The ring network reduced to groups of neighbouring turns within each layer
// (`groupsPerLayer` of them, 1 .. perLayer): a Rayleigh-Ritz solution of the exact
// network in which the charge carried along the wire is linear across a group,
// the charge passed through the enamel is linear along a layer's groups and
// across facing groups, and the turns' air charges follow. Being a Ritz bound, it
// never lies below the exact network's resonances and meets them as the groups
// shrink. Cost: the layer pairs' rows of ring evaluations (2 perLayer each) and a
// dense solve in 4 x layers x groupsPerLayer unknowns.
NetworkResonance groupedResonance(const LayeredWinding& w, int groupsPerLayer);

// Two layers whose groups' energies enter the sums `weight` times (lower <= upper;
// lower < upper stands for both orders).
struct LayerPair {
    int lower;
    int upper;
    double weight;
};

// A reduction of the grouped model across the layers. Every unknown of a layer
// (charge node, enamel charge along or across, by its place in the layer) is the
// linear interpolation of that unknown at the two nearest key layers of the same
// parity: what the wire does changes smoothly from a layer to the next but one,
// while neighbouring layers, wound the other way, differ. The energies are summed
// over the given layer pairs with their weights.
struct LayerReduction {
    std::vector<int> keys; // ascending, of both parities
    std::vector<LayerPair> pairs;
    // Long layers' rows of ring evaluations from axial samples (interpolated
    // between them) instead of at every turn.
    bool sampledRows = false;
    // The keys and weights of layer k, among the keys up to lastLayer.
    std::vector<std::pair<int, double>> hat(int k, int lastLayer) const;
};

// Every layer a key and every pair of layers once: the grouped model itself.
LayerReduction everyLayer(int layers);

// Keys for a winding of many layers: every one of the `endLayers` layers at either
// end, and inside, about `innerPairs` evenly spaced pairs of neighbouring layers
// (a key of each parity); every pair of layers once.
LayerReduction keyLayers(int layers, int endLayers, int innerPairs);
// Those keys alone, ascending.
std::vector<int> keyLayerSet(int layers, int endLayers, int innerPairs);

// The Rayleigh-Ritz solution of the grouped model restricted by `reduction`: above
// the grouped model's resonances, and equal to them for everyLayer.
NetworkResonance reducedResonance(const LayeredWinding& w, int groupsPerLayer,
                                  const LayerReduction& reduction);

// The turns of `w` as rings in winding order, with their enamel links, for the
// exact network.
RingNetwork exactNetwork(const LayeredWinding& w);

// The windings of the engine's multilayer and single-layer rows, turns placed as
// the accurate inductance places them; a plane groundPlaneGapMm below the start.
// Throw std::invalid_argument for an invalid geometry, count or gap.
LayeredWinding multilayerWinding(const CoilGeometry& g, int layers,
                                 std::optional<double> groundPlaneGapMm = std::nullopt);
LayeredWinding singleLayerWinding(const CoilGeometry& g, int turns,
                                  std::optional<double> groundPlaneGapMm = std::nullopt);

} // namespace coil
