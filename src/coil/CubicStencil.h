#pragma once

#include <algorithm>
#include <array>
#include <vector>

namespace coil {

// The cubic through the four nodes first .. first + 3 around x, as the Lagrange
// weights of their values: nodes ascending, the segment holding x in the middle
// where there are nodes on both sides; fewer weights when there are fewer nodes.
struct CubicStencil {
    int first;
    std::array<double, 4> weight;
};

template <typename Node> CubicStencil cubicStencil(const std::vector<Node>& nodes, double x) {
    const int m = static_cast<int>(nodes.size());
    const auto above = std::upper_bound(nodes.begin(), nodes.end(), x);
    const int s = static_cast<int>(above - nodes.begin()) - 1;
    const int first = std::clamp(s - 1, 0, std::max(0, m - 4));
    const auto node = [&](int i) { return nodes[static_cast<std::size_t>(first + i)]; };
    CubicStencil st{first, {}};
    const int n = std::min(4, m);
    for (int i = 0; i < n; ++i) {
        double w = 1.0;
        const double xi = node(i);
        for (int l = 0; l < n; ++l)
            if (l != i)
                w *= (x - node(l)) / (xi - node(l));
        st.weight[static_cast<std::size_t>(i)] = w;
    }
    return st;
}

} // namespace coil
