#pragma once

#include "coil/CubicStencil.h"

#include <vector>

namespace coil {

// Where a function of the axial offset d (0 .. span - 1 turn pitches) is sampled when
// a layer is too long to take it at every offset: at every integer up to 32, beyond
// at points an eighth farther each, and the last offset; read anywhere by the cubic
// through the four samples around. For functions smooth on the scale of d beyond
// the integers (the fields of rings and line currents far along the axis).
class AxialSamples {
public:
    // Clearances below this keep the points of AxialSamples(span).
    static constexpr double FAR_CLEARANCE = 32.0;

    explicit AxialSamples(int span);
    // For a function whose nearest singularity lies `clearance` offsets off the axis
    // of d (rings of two layers that far apart radially): at most an eighth of the
    // distance to it apart (at least four samples).
    AxialSamples(int span, double clearance);

    const std::vector<double>& points() const { return points_; }

    // The four samples first .. first + 3 around d (0 <= d <= span - 1) and their weights.
    using Stencil = CubicStencil;
    Stencil at(double d) const;

private:
    std::vector<double> points_;
};

} // namespace coil
