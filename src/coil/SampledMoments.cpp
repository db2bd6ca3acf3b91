#include "coil/SampledMoments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace coil {

SampledMoments::SampledMoments(const AxialSamples& samples, int span,
                               const std::vector<RangePair>& pairs, bool mirrored)
    : weights_(Weights::Zero(4 * static_cast<Eigen::Index>(pairs.size()),
                             static_cast<Eigen::Index>(samples.points().size()))) {
    std::vector<AxialSamples::Stencil> stencils;
    stencils.reserve(static_cast<std::size_t>(std::max(span, 0)));
    for (int d = 0; d < span; ++d)
        stencils.push_back(samples.at(d));
    const int points = static_cast<int>(samples.points().size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const RangePair& q = pairs[i];
        if (q.u1 < q.u0 || q.v1 < q.v0)
            continue;
        const Eigen::Index row = 4 * static_cast<Eigen::Index>(i);
        // By the offset x = u - v (or u + v): the u that reach it form a range, over
        // which the four weights have closed forms in t = u - uc.
        const int x0 = mirrored ? q.u0 + q.v0 : q.u0 - q.v1;
        const int x1 = mirrored ? q.u1 + q.v1 : q.u1 - q.v0;
        for (int x = x0; x <= x1; ++x) {
            const int a = mirrored ? std::max(q.u0, x - q.v1) : std::max(q.u0, x + q.v0);
            const int b = mirrored ? std::min(q.u1, x - q.v0) : std::min(q.u1, x + q.v1);
            if (b < a)
                continue;
            const double n = b - a + 1;
            const double tm = 0.5 * (a + b) - q.uc;
            const double t1 = n * tm;
            const double t2 = n * tm * tm + n * (n * n - 1.0) / 12.0;
            // v - vc = s t + e.
            const double s = mirrored ? -1.0 : 1.0;
            const double e = mirrored ? x - q.uc - q.vc : q.uc - x - q.vc;
            const double h[4] = {n, s * t1 + e * n, t1, s * t2 + e * t1};
            const int d = mirrored ? x : std::abs(x);
            if (d >= span)
                continue;
            const AxialSamples::Stencil& st = stencils[static_cast<std::size_t>(d)];
            for (int j = 0; j < 4 && st.first + j < points; ++j) {
                const double w = st.weight[static_cast<std::size_t>(j)];
                for (int r = 0; r < 4; ++r)
                    weights_(row + r, st.first + j) += h[r] * w;
            }
        }
    }
}

} // namespace coil
