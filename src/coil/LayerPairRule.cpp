#include "coil/LayerPairRule.h"

#include "coil/Constants.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace coil {

namespace {

// Beyond this degree the Vandermonde solve for the weights loses more than the
// rule gains.
constexpr int MAX_NODES = 12;
// Cells (of two layers) up to this far apart see each other sharply.
constexpr int NEAR_CELLS = 6;
// Panels of the layer distance grow by this factor.
constexpr double DISTANCE_GROWTH = 2.0;
// Cells farther apart than the near ones hold less of the energy: their rules may
// be this much looser.
constexpr double FAR_LOOSER = 10.0;
// Runs of layers take a product rule when this many times their length apart.
constexpr double SEPARATION = 1.0;

// Bernoulli numbers B_2, B_4, ... B_12.
constexpr std::array<double, 6> BERNOULLI = {1.0 / 6,   -1.0 / 30, 1.0 / 42,
                                             -1.0 / 30, 5.0 / 66,  -691.0 / 2730};

// Sum over j = 0 .. count - 1 of t_j^p, t_j = 2j / (count - 1) - 1: Euler-Maclaurin,
// exact for a polynomial.
double latticeMoment(int count, int p) {
    if (p % 2 == 1)
        return 0.0;
    const double half = 0.5 * (count - 1);
    // Sum of u^p over u = -half .. half, divided by half^p.
    double sum = 2.0 * half / (p + 1) + 1.0;
    // p! / ((p - 2i + 1)! (2i)!), from its value 1 / (p + 1) at i = 0.
    double c = 1.0 / (p + 1);
    for (int i = 1; 2 * i <= p; ++i) {
        c *= double(p - 2 * i + 3) * (p - 2 * i + 2) / (double(2 * i - 1) * (2 * i));
        sum += BERNOULLI[static_cast<std::size_t>(i - 1)] * 2.0 * c / std::pow(half, 2 * i - 1);
    }
    return sum;
}

// Runs of consecutive cells; first == last is one cell.
struct Run {
    int first;
    int last;
};

class Pairs {
public:
    void add(int k, int l, double weight) {
        if (weight != 0.0)
            sums_[{std::min(k, l), std::max(k, l)}] += weight;
    }
    std::vector<LayerPair> list() const {
        std::vector<LayerPair> out;
        out.reserve(sums_.size());
        for (const auto& [kl, weight] : sums_)
            out.push_back({kl.first, kl.second, weight});
        return out;
    }

private:
    std::map<std::pair<int, int>, double> sums_;
};

} // namespace

double ellipseBeyond(double distance, double length) {
    if (length <= 0.0)
        return INFINITY;
    const double x = 1.0 + 2.0 * std::max(distance, 0.0) / length;
    return x + std::sqrt(x * x - 1.0);
}

std::vector<std::pair<int, double>> latticeRule(int count, double rho, double tolerance) {
    std::vector<std::pair<int, double>> rule;
    const int wanted =
        rho > 1.0 ? static_cast<int>(std::ceil(std::log(1.0 / tolerance) / std::log(rho))) : count;
    const int n = std::clamp(wanted, 1, MAX_NODES);
    if (2 * n >= count) {
        for (int j = 0; j < count; ++j)
            rule.push_back({j, 1.0});
        return rule;
    }
    if (n == 1)
        return {{(count - 1) / 2, double(count)}};
    std::vector<int> nodes;
    for (int i = 0; i < n; ++i) {
        const double t = -std::cos(PI * (i + 0.5) / n);
        const int j = static_cast<int>(std::lround(0.5 * (t + 1.0) * (count - 1)));
        if (nodes.empty() || j > nodes.back())
            nodes.push_back(j);
    }
    const int m = static_cast<int>(nodes.size());
    Eigen::MatrixXd v(m, m);
    Eigen::VectorXd moments(m);
    for (int p = 0; p < m; ++p) {
        moments(p) = latticeMoment(count, p);
        for (int i = 0; i < m; ++i)
            v(p, i) = std::pow(2.0 * nodes[static_cast<std::size_t>(i)] / (count - 1) - 1.0, p);
    }
    const Eigen::VectorXd weights = v.fullPivLu().solve(moments);
    for (int i = 0; i < m; ++i)
        rule.push_back({nodes[static_cast<std::size_t>(i)], weights(i)});
    return rule;
}

LayerReduction sampledKeyLayers(int layers, int endLayers, int innerPairs, double radiusLayers,
                                double tolerance) {
    LayerReduction r;
    r.keys = keyLayerSet(layers, endLayers, innerPairs);
    // Cells of two neighbouring layers, c = layers 2c and 2c + 1: the rule takes the
    // four pairs of layers of two cells alike, so that what neighbouring layers
    // (wound the other way, and carrying opposite charges in the modes of least
    // energy) cancel between them stays cancelled.
    const int cellCount = (layers + 1) / 2;
    // Where the keys' weights kink: a key, and its neighbours, whose charges reach
    // into the key's layer; the cells holding them are taken one by one.
    std::vector<bool> kink(static_cast<std::size_t>(cellCount), false);
    for (const int key : r.keys)
        for (int k = std::max(key - 1, 0); k <= std::min(key + 1, layers - 1); ++k)
            kink[static_cast<std::size_t>(k / 2)] = true;
    kink.front() = kink.back() = true;
    const double radiusCells = 0.5 * radiusLayers;
    // Runs of cells smooth inside, none longer than twice its distance from the
    // axis, so that a rule along it converges at least as 3.7^-n.
    std::vector<Run> runs;
    for (int c = 0; c < cellCount; ++c) {
        int last = c;
        const int longest = static_cast<int>(2.0 * (c + radiusCells));
        if (!kink[static_cast<std::size_t>(c)])
            while (last + 1 < cellCount && !kink[static_cast<std::size_t>(last + 1)] &&
                   last + 1 - c <= longest)
                ++last;
        runs.push_back({c, last});
        c = last;
    }
    const auto count = [](const Run& run) { return run.last - run.first + 1; };

    Pairs cells;
    // An ordered pair of cells (c, e) with its weight; the energies being symmetric,
    // half of it on each order.
    const auto ordered = [&](int c, int e, double weight) {
        cells.add(c, e, c == e ? weight : 0.5 * weight);
    };
    // Along the winding a pair of cells changes with the radii, analytic up to the
    // axis, radiusCells below the first cell.
    double ruleTolerance = tolerance;
    const auto alongRule = [&](const Run& run, double farther) {
        const double length = run.last - run.first;
        const double rho = std::min(ellipseBeyond(run.first + radiusCells, length),
                                    ellipseBeyond(farther, length));
        std::vector<std::pair<int, double>> rule = latticeRule(count(run), rho, ruleTolerance);
        for (auto& node : rule)
            node.first += run.first;
        return rule;
    };

    // Cells up to NEAR_CELLS apart, where the energies are large and cancel between
    // neighbours: whole rows of them, every row near a kink or a run's end, and
    // inside a run rows on a rule along it (each row's sum changes smoothly there).
    for (const Run& run : runs) {
        const Run inner{run.first + NEAR_CELLS, run.last - NEAR_CELLS};
        std::vector<std::pair<int, double>> rows;
        for (int c = run.first; c <= run.last; ++c)
            if (c < inner.first || c > inner.last)
                rows.push_back({c, 1.0});
        if (inner.first <= inner.last)
            for (const auto& node : alongRule(inner, INFINITY))
                rows.push_back(node);
        for (const auto& [c, weight] : rows)
            for (int e = std::max(c - NEAR_CELLS, 0); e <= std::min(c + NEAR_CELLS, cellCount - 1);
                 ++e)
                ordered(c, e, weight);
    }

    ruleTolerance = FAR_LOOSER * tolerance;
    // Cells farther apart. Runs well apart: a product of rules along them.
    const auto product = [&](const Run& p, const Run& q, double distance) {
        for (const auto& [c, wc] : alongRule(p, distance))
            for (const auto& [e, we] : alongRule(q, distance))
                cells.add(c, e, wc * we);
    };
    // Otherwise by the distance d = e - c (d > 0 when p is q), panels of d growing
    // away from d = 0, and a rule along the cells at each d.
    const auto byDistance = [&](const Run& p, const Run& q, bool same) {
        const auto sumAt = [&](int d, double weight) {
            const Run at{std::max(p.first, q.first - d), std::min(p.last, q.last - d)};
            if (at.last < at.first)
                return;
            for (const auto& [c, wc] : alongRule(at, INFINITY))
                cells.add(c, c + d, weight * wc);
        };
        // From `from`, the end nearer d = 0, to `to`, step +-1.
        const auto panels = [&](int from, int to, int step) {
            for (int a = from; (to - a) * step >= 0;) {
                const int near = std::abs(a);
                const int reach = static_cast<int>(std::lround(near * DISTANCE_GROWTH));
                const int b = step > 0 ? std::min(reach, to) : std::max(-reach, to);
                const Run span{std::min(a, b), std::max(a, b)};
                for (const auto& [j, wd] : latticeRule(
                         count(span), ellipseBeyond(near, span.last - span.first), ruleTolerance))
                    sumAt(span.first + j, wd);
                a = b + step;
            }
        };
        const int dLow = same ? NEAR_CELLS + 1 : q.first - p.last;
        const int dHigh = q.last - p.first;
        // The range of c at d changes its law where it meets the runs' ends; the near
        // cells are done.
        std::vector<int> cuts = {dLow, dHigh + 1, -NEAR_CELLS, NEAR_CELLS + 1};
        for (const int d : {q.first - p.first, q.last - p.last})
            cuts.push_back(d);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            const int lo = std::max(cuts[i], dLow);
            const int hi = std::min(cuts[i + 1] - 1, dHigh);
            if (lo > hi || (lo >= -NEAR_CELLS && hi <= NEAR_CELLS))
                continue;
            if (lo > 0)
                panels(lo, hi, 1);
            else
                panels(hi, lo, -1);
        }
    };
    for (std::size_t i = 0; i < runs.size(); ++i)
        for (std::size_t j = i; j < runs.size(); ++j) {
            const Run& p = runs[i];
            const Run& q = runs[j];
            const int distance = q.first - p.last;
            const int length = std::max(p.last - p.first, q.last - q.first);
            if (i != j && distance > NEAR_CELLS && distance >= SEPARATION * length)
                product(p, q, distance);
            else
                byDistance(p, q, i == j);
        }

    // Every pair of cells stands for its four pairs of layers.
    Pairs pairs;
    for (const LayerPair& c : cells.list()) {
        const int k = 2 * c.lower, l = 2 * c.upper;
        if (k == l) {
            pairs.add(k, k, c.weight);
            if (k + 1 < layers) {
                pairs.add(k + 1, k + 1, c.weight);
                pairs.add(k, k + 1, c.weight);
            }
            continue;
        }
        for (int e = 0; e < 2; ++e)
            for (int f = 0; f < 2; ++f)
                if (k + e < layers && l + f < layers)
                    pairs.add(k + e, l + f, c.weight);
    }
    r.pairs = pairs.list();
    r.sampledRows = true;
    return r;
}

} // namespace coil
