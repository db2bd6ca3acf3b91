#pragma once

#include "coil/CoilGeometry.h"
#include "coil/SourceHarmonics.h"
#include "coil/WireLattice.h"

#include <memory>
#include <optional>

namespace coil {

// The winding's series impedance at a frequency, every turn carrying the same
// current: R = the skin-effect resistance of every turn plus the eddy-current loss
// of the proximity effect; L = the accurate inductance less the internal inductance
// the skin effect removes and less what the eddy currents' field removes.
struct WindingImpedance {
    double resistanceOhm;
    double inductanceUh;
};

// Layers of more turns than this are solved on key turns.
constexpr int LONG_LAYER_TURNS = 400;

// Up to this many turns the eddy-current solve takes (memory and time grow with them):
// all turns of a winding of few layers, the key layers' turns of a deep one.
constexpr int FREQUENCY_MODEL_TURNS = 50000;

// Which layers the eddy currents are solved on.
enum class LayerSolve {
    // Every layer up to KeyLayers::keyCount(); beyond, the key layers (KeyLayers.h),
    // every other layer interpolated. Layers of more than LONG_LAYER_TURNS turns are
    // solved on key turns too (KeyLatticeScattering.h).
    Keys,
    // The key layers, every turn of them, however long: for checking the key turns.
    EveryTurn,
    // Every layer, however many: the full model, for checking the reduction.
    Every,
    // About twice as many key layers, for checking its convergence.
    DenseKeys,
};

class EddyScattering;

// The part of a winding's impedance that does not depend on the frequency, built
// once: its turns, which layers and turns are solved, the accurate inductance, the
// wire's length and the eddy-current solve's field and couplings (EddyScattering.h).
// at() adds what does: the skin depth, the wires' response and the iterative solve.
// A sweep builds this once instead of at every frequency; the numbers are those of
// the one-frequency functions below. The largest windings hold tens of megabytes.
class AcModel {
public:
    // Throws std::invalid_argument for an invalid geometry, a count out of range and
    // too many turns. checkHz, when given, is checked before anything costly is built,
    // so that a frequency the model refuses (see at()) is refused at once.
    AcModel(const CoilGeometry& g, bool multilayer, int count, SourceSum sum = SourceSum::Grouped,
            LayerSolve solve = LayerSolve::Keys, std::optional<double> checkHz = std::nullopt);
    ~AcModel();
    AcModel(AcModel&&) noexcept;
    AcModel& operator=(AcModel&&) noexcept;

    // The winding's impedance at hz. Thread-safe: several frequencies may be solved at
    // once. Throws std::invalid_argument for a frequency not finite and positive or
    // beyond the quasi-static range (the coil larger than a tenth of the wavelength),
    // and for a result that is not finite.
    WindingImpedance at(double hz) const;

    // Whether this is the default solve of that winding.
    bool isOf(const CoilGeometry& g, bool multilayer, int count) const;

private:
    CoilGeometry geometry_;
    bool multilayer_;
    int count_;
    bool defaultSolve_;
    WireLattice lattice_;
    double dcUh_ = 0.0;
    double wireM_ = 0.0;  // the helix's length, for the resistance
    double ringsM_ = 0.0; // the rings' length, for the internal inductance
    std::unique_ptr<const EddyScattering> eddy_;
};

// Throw what AcModel and AcModel::at throw.
WindingImpedance multilayerImpedance(const CoilGeometry& g, int layers, double hz,
                                     SourceSum sum = SourceSum::Grouped,
                                     LayerSolve solve = LayerSolve::Keys);
WindingImpedance singleLayerImpedance(const CoilGeometry& g, int turns, double hz,
                                      SourceSum sum = SourceSum::Grouped,
                                      LayerSolve solve = LayerSolve::Keys);
// Either of the two: count is the layers (multilayer) or the turns of the single layer.
WindingImpedance windingImpedance(const CoilGeometry& g, bool multilayer, int count, double hz);

} // namespace coil
