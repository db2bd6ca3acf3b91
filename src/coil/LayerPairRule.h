#pragma once

#include "coil/GroupedNetwork.h"

#include <utility>
#include <vector>

namespace coil {

// Nodes (offsets 0 .. count - 1) and weights that sum a function over `count`
// consecutive points of a lattice: every point when few, else Chebyshev points
// whose weights make the sum exact for polynomials of the degree the nodes carry.
// The degree follows from `rho`, the size of the Bernstein ellipse (foci at the
// first and last point) on which the function is analytic, so that the error
// falls below `tolerance`.
std::vector<std::pair<int, double>> latticeRule(int count, double rho, double tolerance);

// The Bernstein ellipse for a function on a span of `length` whose nearest
// singularity lies `distance` beyond one of its ends.
double ellipseBeyond(double distance, double length);

// The reduction of keyLayers(layers, endLayers, innerPairs) for a winding too deep
// to sum every pair of its layers: the double sum over the layer pairs as a
// quadrature. The keys' interpolation is linear between them, so the layers are
// cut at every key and its neighbours (one layer each, where the weights kink)
// into runs of one parity that are smooth inside. Runs well apart take a product
// of Chebyshev rules; near ones, and a run with itself, a rule in the layer
// distance d = l - k, every d near 0 (where neighbouring layers see each other
// sharply) and panels growing with d beyond, times a Chebyshev rule along the
// layers. radiusLayers: the inner radius in layer pitches, which bounds how fast
// a pair of layers changes along the winding.
LayerReduction sampledKeyLayers(int layers, int endLayers, int innerPairs, double radiusLayers,
                                double tolerance);

} // namespace coil
