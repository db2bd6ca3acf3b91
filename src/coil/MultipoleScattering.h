#pragma once

#include "coil/EddyScattering.h"
#include "coil/SourceHarmonics.h"
#include "coil/WireLattice.h"

#include <memory>

namespace coil {

// The eddy currents of all wires in the field of the turns, each wire reacting on the
// others: every wire answers the harmonic n of its total incident field with the
// multipole F_n a^{2n} conj(c_n) (see multipoleResponse), which is re-expanded about
// the other wires (2-D translation of multipoles). Dipoles couple every pair, as
// rings of dipoles within a window of layers; the higher orders couple the wires
// within a few pitches. `source` is the field at every wire (sourceHarmonics).
std::unique_ptr<EddyScattering> latticeScattering(const WireLattice& lattice,
                                                  SourceHarmonics source);

} // namespace coil
