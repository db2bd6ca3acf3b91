#pragma once

#include "coil/EddyScattering.h"
#include "coil/KeyLayers.h"
#include "coil/SourceHarmonics.h"
#include "coil/WireLattice.h"

#include <memory>

namespace coil {

// The eddy reaction of MultipoleScattering.h for windings whose layers are too long
// to solve every turn: solved on key turns (KeyLayers over the turns of a layer) of
// the key layers, every other wire's unknowns the bicubic through the 4 x 4 key wires
// around it. The near couplings (every order within three pitches) read the
// interpolated neighbours; the dipoles of all wires couple as rings, through the
// key layer pairs' axial kernels (as in KeyLayerScattering.h) sampled along the axis
// (AxialSamples) and summed over the source turns by the sum rule. `source` holds
// the field at the key wires (sourceHarmonicsAtTurns).
std::unique_ptr<EddyScattering> keyLatticeScattering(const WireLattice& lattice,
                                                     const KeyLayers& layers,
                                                     const KeyLayers& turns,
                                                     SourceHarmonics source);

} // namespace coil
