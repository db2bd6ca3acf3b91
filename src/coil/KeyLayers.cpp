#include "coil/KeyLayers.h"

#include "coil/Constants.h"

#include <algorithm>
#include <cmath>

namespace coil {

namespace {

// Layers kept at each end, the growth of the gaps after them, and the Chebyshev
// intervals between.
constexpr int END_LAYERS = 4;
constexpr int GAP_GROWTH = 3;
constexpr int CHEBYSHEV_INTERVALS = 12;

} // namespace

int KeyLayers::keyCount() {
    return 2 * END_LAYERS + CHEBYSHEV_INTERVALS - 1;
}

KeyLayers KeyLayers::every(int layers) {
    KeyLayers keys(1);
    keys.total_ = layers;
    keys.layers_.resize(static_cast<std::size_t>(layers));
    for (int k = 0; k < layers; ++k)
        keys.layers_[static_cast<std::size_t>(k)] = k;
    return keys;
}

KeyLayers::KeyLayers(int layers)
    : KeyLayers(layers, GAP_GROWTH, CHEBYSHEV_INTERVALS) {}

KeyLayers KeyLayers::dense(int layers) {
    return KeyLayers(layers, 2, 3 * CHEBYSHEV_INTERVALS);
}

KeyLayers::KeyLayers(int layers, int gapGrowth, int chebyshevIntervals)
    : total_(layers) {
    if (layers <= 2 * END_LAYERS + chebyshevIntervals - 1) {
        for (int k = 0; k < layers; ++k)
            layers_.push_back(k);
        return;
    }
    // From each end, after the end layers, gaps that grow geometrically (the field
    // changes fastest near the former and the outside), until they reach the end gap
    // of the Chebyshev points that fill the rest.
    std::vector<int> low;
    for (int k = 0; k < END_LAYERS; ++k)
        low.push_back(k);
    const auto chebyshevEndGap = [&](int from) {
        return 0.5 * (layers - 1 - 2 * from) * (1.0 - std::cos(PI / chebyshevIntervals));
    };
    for (int gap = gapGrowth;; gap *= gapGrowth) {
        const int next = low.back() + gap;
        if (gap >= chebyshevEndGap(next) || 3 * next >= layers)
            break;
        low.push_back(next);
    }
    layers_ = low;
    // Chebyshev points of the second kind between the two graded groups.
    const double lo = low.back();
    const double hi = layers - 1 - low.back();
    for (int i = 1; i < chebyshevIntervals; ++i) {
        const double x = lo + 0.5 * (hi - lo) * (1.0 - std::cos(PI * i / chebyshevIntervals));
        const int k = static_cast<int>(std::lround(x));
        if (k > layers_.back() && k < hi)
            layers_.push_back(k);
    }
    for (auto k = low.rbegin(); k != low.rend(); ++k)
        layers_.push_back(layers - 1 - *k);
}

KeyLayers::Stencil KeyLayers::stencil(double x) const {
    return cubicStencil(layers_, x);
}

std::vector<double> KeyLayers::layerTotals() const {
    std::vector<double> totals(layers_.size(), 0.0);
    for (int k = 0; k < total_; ++k) {
        const Stencil st = stencil(k);
        for (int i = 0; i < 4 && st.first + i < count(); ++i)
            totals[static_cast<std::size_t>(st.first + i)] +=
                st.weight[static_cast<std::size_t>(i)];
    }
    return totals;
}

} // namespace coil
