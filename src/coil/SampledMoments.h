#pragma once

#include "coil/AxialSamples.h"

#include <Eigen/Core>

#include <vector>

namespace coil {

// Two ranges of a lattice, u0 .. u1 and v0 .. v1 (inclusive), with the centres the
// linear moments are taken about.
struct RangePair {
    int u0, u1;
    double uc;
    int v0, v1;
    double vc;
};

// The sums over u, v of (1, u - uc) x (1, v - vc) K(|u - v|) (or K(u + v), mirrored)
// for a kernel K on the offsets 0 .. span - 1 read from samples by their cubic
// stencils (AxialSamples). They are linear in the samples' values, so each is a
// fixed weighting of them: made once, a pair of ranges then costs a dot product
// over the samples instead of a sum over its turns.
class SampledMoments {
public:
    SampledMoments() = default;
    SampledMoments(const AxialSamples& samples, int span, const std::vector<RangePair>& pairs,
                   bool mirrored);

    // m00, m01, m10, m11 of every pair in turn, from K at samples.points().
    void apply(const Eigen::VectorXd& values, Eigen::VectorXd& moments) const {
        moments.noalias() = weights_ * values;
    }
    int pairCount() const { return static_cast<int>(weights_.rows() / 4); }

private:
    using Weights = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
    Weights weights_;
};

} // namespace coil
