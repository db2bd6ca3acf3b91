#pragma once

#include "coil/CubicStencil.h"

#include <vector>

namespace coil {

// The layers of a deep winding (or the turns of a long layer) on which its eddy currents are solved
// exactly: the first and last few (where the lattice ends and the amplitudes change from layer to
// layer), then layers at gaps growing threefold (the field changes fastest near the
// former and the outside), and Chebyshev-spaced ones between (sparse in the middle,
// where the field varies smoothly across the build). Any other layer's
// amplitudes are the cubic through the four key layers around it.
class KeyLayers {
public:
    // The keys of a winding of `layers` layers: all of them up to keyCount().
    explicit KeyLayers(int layers);
    // Keys about twice as dense (gaps doubling, 36 Chebyshev intervals): the key
    // turns along a long layer, whose field changes over hundreds of turns near its
    // ends and whose end turns carry much of the loss; and for checking that the
    // solve on the key layers has converged.
    static KeyLayers dense(int layers);
    // Every layer a key, however many.
    static KeyLayers every(int layers);

    // Up to this many layers every layer is a key (deeper windings have 19 to 27).
    static int keyCount();

    int count() const { return static_cast<int>(layers_.size()); }
    bool reduced() const { return count() < total_; }
    const std::vector<int>& layers() const { return layers_; }
    int layer(int i) const { return layers_[static_cast<std::size_t>(i)]; }

    // Lagrange weights of the four keys first .. first + 3 at layer x (fractional
    // between 0 and the last layer): the cubic through them, which is exact at a key.
    using Stencil = CubicStencil;
    Stencil stencil(double x) const;

    // Per key, the sum of its weight over all layers 0 .. layers - 1: the sum over the
    // layers of an interpolated quantity is then sum_i total[i] value(key i).
    std::vector<double> layerTotals() const;

private:
    KeyLayers(int layers, int gapGrowth, int chebyshevIntervals);
    int total_;
    std::vector<int> layers_;
};

} // namespace coil
