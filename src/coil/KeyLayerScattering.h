#pragma once

#include "coil/EddyScattering.h"
#include "coil/KeyLayers.h"
#include "coil/SourceHarmonics.h"
#include "coil/WireLattice.h"

#include <memory>

namespace coil {

// The eddy reaction of MultipoleScattering.h for a deep winding, solved on its key
// layers only. The unknowns of every other layer are the cubic through the four key
// layers around it; every coupling term of the full solve is kept, the near ones
// (every order, within three pitches) from the interpolated neighbour layers, the
// dipoles of all layers as rings, each key layer pair's coupling a convolution along
// the axis whose kernel sums the interpolated source layers (one by one near the
// target, by quadrature beyond). `source` holds the field at the key layers'
// wires (sourceHarmonicsAt). The sum over all layers integrates the interpolated
// layer sums.
std::unique_ptr<EddyScattering> keyLayerScattering(const WireLattice& lattice,
                                                   const KeyLayers& keys, SourceHarmonics source);

} // namespace coil
