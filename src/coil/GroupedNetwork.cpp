#include "coil/GroupedNetwork.h"

#include "coil/AxialSamples.h"
#include "coil/Constants.h"
#include "coil/LanczosEigen.h"
#include "coil/RingCapacitance.h"
#include "coil/RingInductance.h"
#include "coil/SampledMoments.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>

namespace coil {

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// A kernel on the integers lo .. lo + size - 1, with running sums of K(m) and m K(m)
// so that any range sums in O(1).
class Lattice {
public:
    Lattice() = default;
    // interleaved: the running sums in four stretches at once, joined after (the
    // additions no longer wait on each other; the sums round slightly otherwise).
    template <class Value>
    Lattice(int lo, int size, const Value& value, bool interleaved = false)
        : lo_(lo)
        , s0_(static_cast<std::size_t>(size) + 1, 0.0)
        , s1_(static_cast<std::size_t>(size) + 1, 0.0) {
        if (!interleaved || size < 64) {
            for (int i = 0; i < size; ++i) {
                const double k = value(lo + i);
                s0_[static_cast<std::size_t>(i) + 1] = s0_[static_cast<std::size_t>(i)] + k;
                s1_[static_cast<std::size_t>(i) + 1] =
                    s1_[static_cast<std::size_t>(i)] + static_cast<double>(lo + i) * k;
            }
            return;
        }
        constexpr int STRETCHES = 4;
        const int stretch = (size + STRETCHES - 1) / STRETCHES;
        std::array<double, STRETCHES> run0{}, run1{};
        for (int i = 0; i < stretch; ++i)
            for (int t = 0; t < STRETCHES; ++t) {
                const int at = t * stretch + i;
                if (at >= size)
                    continue;
                const double k = value(lo + at);
                run0[static_cast<std::size_t>(t)] += k;
                run1[static_cast<std::size_t>(t)] += static_cast<double>(lo + at) * k;
                s0_[static_cast<std::size_t>(at) + 1] = run0[static_cast<std::size_t>(t)];
                s1_[static_cast<std::size_t>(at) + 1] = run1[static_cast<std::size_t>(t)];
            }
        for (int t = 1; t < STRETCHES; ++t) {
            const std::size_t first = static_cast<std::size_t>(t * stretch) + 1;
            const std::size_t last = static_cast<std::size_t>(std::min(size, (t + 1) * stretch));
            const double base0 = s0_[first - 1], base1 = s1_[first - 1];
            for (std::size_t at = first; at <= last; ++at) {
                s0_[at] += base0;
                s1_[at] += base1;
            }
        }
    }
    // Sums of K(m) and m K(m) over m = a .. b.
    void range(int a, int b, double& sum0, double& sum1) const {
        const int size = static_cast<int>(s0_.size()) - 1;
        const int i = std::max(a - lo_, 0);
        const int j = std::min(b - lo_ + 1, size);
        if (j <= i) {
            sum0 = sum1 = 0.0;
            return;
        }
        sum0 = s0_[static_cast<std::size_t>(j)] - s0_[static_cast<std::size_t>(i)];
        sum1 = s1_[static_cast<std::size_t>(j)] - s1_[static_cast<std::size_t>(i)];
    }

private:
    int lo_ = 0;
    std::vector<double> s0_;
    std::vector<double> s1_;
};

// Sums over u in [u0, u1], v in [v0, v1] of (1, u - uc) x (1, v - vc) K(u - v), or
// K(u + v) for a mirror image.
struct Moments {
    double m00 = 0.0, m01 = 0.0, m10 = 0.0, m11 = 0.0;
};

Moments moments(const Lattice& k, int u0, int u1, double uc, int v0, int v1, double vc,
                bool mirrored) {
    Moments m;
    if (u1 < u0 || v1 < v0)
        return m;
    for (int u = u0; u <= u1; ++u) {
        double s0 = 0.0, s1 = 0.0, inner1 = 0.0;
        if (mirrored) {
            k.range(u + v0, u + v1, s0, s1);
            inner1 = s1 - (u + vc) * s0;
        } else {
            k.range(u - v1, u - v0, s0, s1);
            inner1 = (u - vc) * s0 - s1;
        }
        const double xi = u - uc;
        m.m00 += s0;
        m.m01 += inner1;
        m.m10 += xi * s0;
        m.m11 += xi * inner1;
    }
    return m;
}

// Layers longer than this take their rows of ring evaluations from samples.
constexpr int SAMPLED_ROW = 96;
// The samples' weights for the groups' moments cost about a hundred layer pairs'
// running sums for each set of samples: made when there are many more pairs.
constexpr std::size_t WEIGHTED_PAIRS = 512;

// f at the offsets 0 .. size - 1 (in turn pitches): at every one for a short row; for
// a long one at the axial samples (every offset up to 32, where close rings see
// each other sharply) and by the cubic through them between, the field of a ring
// being smooth on the scale of its distance. The stencils are made once per size.
class RowSampler {
public:
    RowSampler(int size, bool sampled)
        : size_(std::max(size, 0))
        , samples_(std::max(size, 1)) {
        if (!sampled || size_ <= SAMPLED_ROW)
            return;
        stencils_.reserve(static_cast<std::size_t>(size_));
        for (int d = 0; d < size_; ++d)
            stencils_.push_back(samples_.at(d));
    }
    std::vector<double> row(const std::function<double(double)>& f) const {
        std::vector<double> out(static_cast<std::size_t>(size_));
        if (stencils_.empty()) {
            for (int d = 0; d < size_; ++d)
                out[static_cast<std::size_t>(d)] = f(d);
            return out;
        }
        std::vector<double> at;
        at.reserve(samples_.points().size());
        for (const double x : samples_.points())
            at.push_back(f(x));
        for (int d = 0; d < size_; ++d) {
            const AxialSamples::Stencil& st = stencils_[static_cast<std::size_t>(d)];
            const double* v = at.data() + st.first;
            out[static_cast<std::size_t>(d)] = st.weight[0] * v[0] + st.weight[1] * v[1] +
                                               st.weight[2] * v[2] + st.weight[3] * v[3];
        }
        return out;
    }

private:
    int size_;
    AxialSamples samples_;
    std::vector<AxialSamples::Stencil> stencils_;
};

// Moments of pairs of groups by what they depend on (an offset and two sizes);
// a pass-through when off.
class MomentCache {
public:
    explicit MomentCache(bool on)
        : on_(on) {}
    template <class Compute>
    Moments operator()(const std::array<int, 3>& key, const Compute& compute) {
        if (!on_)
            return compute();
        for (const auto& [k, m] : entries_)
            if (k[0] == key[0] && k[1] == key[1] && k[2] == key[2])
                return m;
        entries_.push_back({key, compute()});
        return entries_.back().second;
    }

private:
    bool on_;
    std::vector<std::pair<std::array<int, 3>, Moments>> entries_;
};

// One layer pair's energies before the unknowns' weights: per pair of groups (in
// winding order within the layers), the charge moments m00, m01, m10, m11 and the
// inductances between their left and right charge nodes.
struct Block {
    std::vector<double> charge;
    std::vector<double> wire;
};

// A run of neighbouring turns of one layer, in winding order.
struct Group {
    int layer = 0;
    int u0 = 0, u1 = 0; // spatial turn range along the axis (inclusive)
    int n = 0;
    bool firstInLayer = false;
    // The branches the group's wire charge runs through: in-layer branches l0 .. l1
    // (between spatial turns l and l + 1), t = tA + tB l steps into the group ...
    int l0 = 0, l1 = -1;
    double tA = 0.0, tB = 0.0;
    // ... and the layer change into its first turn.
    bool transition = false;
    // Weights of the group's left and right charge node, w0 + w1 (l - lc).
    double lc = 0.0;
    double left0 = 0.0, left1 = 0.0, right0 = 0.0, right1 = 0.0;
};

std::vector<Group> groupsOf(const LayeredWinding& w, int perLayerGroups) {
    const int c = w.perLayer;
    const int layers = static_cast<int>(w.radiiMm.size());
    std::vector<Group> groups;
    for (int k = 0; k < layers; ++k) {
        const bool up = k % 2 == 0;
        for (int a = 0; a < perLayerGroups; ++a) {
            const int s = up ? a : perLayerGroups - 1 - a;
            Group g;
            g.layer = k;
            g.u0 = s * c / perLayerGroups;
            g.u1 = (s + 1) * c / perLayerGroups - 1;
            g.n = g.u1 - g.u0 + 1;
            g.firstInLayer = a == 0;
            const bool incoming = !g.firstInLayer;
            if (up) {
                g.l0 = incoming ? g.u0 - 1 : g.u0;
                g.l1 = g.u1 - 1;
                g.tA = 1.0 - g.u0;
                g.tB = 1.0;
            } else {
                g.l0 = g.u0;
                g.l1 = incoming ? g.u1 : g.u1 - 1;
                g.tA = g.u1;
                g.tB = -1.0;
            }
            g.transition = g.firstInLayer && k > 0;
            g.lc = 0.5 * (g.l0 + g.l1);
            const double tc = g.tA + g.tB * g.lc;
            g.right0 = tc / g.n;
            g.right1 = g.tB / g.n;
            g.left0 = 1.0 - g.right0;
            g.left1 = -g.right1;
            groups.push_back(g);
        }
    }
    return groups;
}

// The kinds of unknown of a layer, each at a place (group or group boundary).
enum SlotKind { NODE, ALONG, MEAN, SLOPE };

struct Slot {
    int kind;
    int layer;
    int place;
};

} // namespace

std::vector<std::pair<int, double>> LayerReduction::hat(int k, int lastLayer) const {
    int below = -1, above = -1;
    for (int key : keys) {
        if (key % 2 != k % 2 || key > lastLayer)
            continue;
        if (key <= k)
            below = key;
        if (key >= k && above < 0)
            above = key;
    }
    if (below == k || above < 0)
        return {{below, 1.0}};
    if (below < 0)
        return {{above, 1.0}};
    const double f = double(k - below) / double(above - below);
    return {{below, 1.0 - f}, {above, f}};
}

LayerReduction everyLayer(int layers) {
    LayerReduction r;
    for (int k = 0; k < layers; ++k) {
        r.keys.push_back(k);
        for (int l = k; l < layers; ++l)
            r.pairs.push_back({k, l, 1.0});
    }
    return r;
}

std::vector<int> keyLayerSet(int layers, int endLayers, int innerPairs) {
    std::vector<int> keys;
    const int inner0 = std::min(endLayers, layers);
    const int inner1 = std::max(inner0, layers - endLayers);
    if (innerPairs < 1 || inner1 - inner0 <= 2 * innerPairs) {
        for (int k = 0; k < layers; ++k)
            keys.push_back(k);
        return keys;
    }
    // A pair of neighbouring layers at every step: a key of each parity.
    std::vector<bool> key(static_cast<std::size_t>(layers), false);
    for (int k = 0; k < layers; ++k)
        key[static_cast<std::size_t>(k)] = k < inner0 || k >= inner1;
    const double step = double(inner1 - inner0) / innerPairs;
    for (int t = 0; t < innerPairs; ++t) {
        const int first = inner0 + static_cast<int>(std::lround(t * step));
        key[static_cast<std::size_t>(first)] = true;
        key[static_cast<std::size_t>(std::min(first + 1, layers - 1))] = true;
    }
    for (int k = 0; k < layers; ++k)
        if (key[static_cast<std::size_t>(k)])
            keys.push_back(k);
    return keys;
}

LayerReduction keyLayers(int layers, int endLayers, int innerPairs) {
    LayerReduction r = everyLayer(layers);
    r.keys = keyLayerSet(layers, endLayers, innerPairs);
    return r;
}

NetworkResonance groupedResonance(const LayeredWinding& w, int groupsPerLayer) {
    return reducedResonance(w, groupsPerLayer, everyLayer(static_cast<int>(w.radiiMm.size())));
}

RingNetwork exactNetwork(const LayeredWinding& w) {
    RingNetwork net;
    const int c = w.perLayer;
    const int layers = static_cast<int>(w.radiiMm.size());
    net.wireRadiusMm = w.wireRadiusMm;
    net.planeZMm = w.planeZMm;
    for (int k = 0; k < layers; ++k)
        for (int i = 0; i < c; ++i) {
            const int u = k % 2 == 0 ? i : c - 1 - i;
            net.turns.push_back({w.radiiMm[static_cast<std::size_t>(k)], (u + 0.5) * w.pitchMm});
        }
    const auto index = [c](int k, int u) { return k * c + (k % 2 == 0 ? u : c - 1 - u); };
    const auto link = [&](int a, int b, double perMm) {
        if (perMm > 0.0)
            net.links.push_back({a, b,
                                 perMm * PI *
                                     (net.turns[static_cast<std::size_t>(a)].radiusMm +
                                      net.turns[static_cast<std::size_t>(b)].radiusMm)});
    };
    for (int k = 0; k < layers; ++k)
        for (int u = 0; u < c; ++u) {
            if (u + 1 < c)
                link(index(k, u), index(k, u + 1), w.alongPfPerMm);
            if (k + 1 < layers)
                link(index(k, u), index(k + 1, u), w.acrossPfPerMm);
        }
    return net;
}

NetworkResonance reducedResonance(const LayeredWinding& w, int groupsPerLayer,
                                  const LayerReduction& reduction) {
    const int c = w.perLayer;
    const int layers = static_cast<int>(w.radiiMm.size());
    if (c < 1 || layers < 1 || groupsPerLayer < 1 || groupsPerLayer > c || c * layers < 2)
        throw std::invalid_argument("invalid grouping of the winding");
    const double p = w.pitchMm;
    const double a = w.wireRadiusMm;
    const auto radius = [&](int k) { return w.radiiMm[static_cast<std::size_t>(k)]; };

    const std::vector<Group> groups = groupsOf(w, groupsPerLayer);
    const int m = static_cast<int>(groups.size());

    const int lb = c - 1; // in-layer branches per layer, branch v at z = (v + 1) p
    const bool sampled = reduction.sampledRows;
    const RowSampler turnRows(c, sampled), branchRows(lb, sampled),
        imageRows(w.planeZMm ? 2 * c - 1 : 0, sampled);
    // The change from layer k - 1 into layer k, at the end turn between the radii.
    const auto changeRadius = [&](int k) { return 0.5 * (radius(k - 1) + radius(k)); };
    const auto changeZ = [&](int k) { return (k % 2 == 1 ? c - 0.5 : 0.5) * p; };
    // The rows' kernels between layers k and l by the axial offset d in pitches (coaxial
    // rings see each other alike at +-z; a ring's own term at 0): the air potential,
    // its image (by s = u + v: z_u + z_v - 2 z_plane = (s + 1) p - 2 z_plane), the
    // mutual inductance, and the change into layer k against the branches of layer l
    // (d from the change's end of the layer: the change sits (d + 1/2) p from it).
    const auto airKernel = [&](int k, int l, double d) {
        return k == l && d == 0.0 ? ringPotentialPerPf(radius(k), radius(k), a)
                                  : ringPotentialPerPf(radius(k), radius(l), d * p);
    };
    const auto imageKernel = [&](int k, int l, double s) {
        return -ringPotentialPerPf(radius(k), radius(l), (s + 1) * p - 2.0 * *w.planeZMm);
    };
    const auto wireKernel = [&](int k, int l, double d) {
        return k == l && d == 0.0 ? ringSelfUh(radius(k), a)
                                  : ringMutualUh(radius(k), radius(l), d * p);
    };
    const auto changeKernel = [&](int k, int l, double d) {
        return ringMutualUh(changeRadius(k), radius(l), (d + 0.5) * p);
    };
    const auto changeRow = [&](int k, int l) {
        const std::vector<double> row =
            branchRows.row([&](double d) { return changeKernel(k, l, d); });
        const bool top = k % 2 == 1;
        return Lattice(
            0, lb, [&](int v) { return row[static_cast<std::size_t>(top ? lb - 1 - v : v)]; },
            sampled);
    };

    // Unknowns: the charge nodes; the enamel charge along each layer at the
    // boundaries inside it; per facing pair of groups, the mean and slope of the
    // charge through the enamel between them. Each maps onto the groups' uniform
    // (row 2g) and linear (row 2g + 1) air charge.
    struct Term {
        int row;
        double coefficient;
    };
    std::vector<std::vector<Term>> map;
    std::vector<std::vector<std::pair<int, double>>> enamel; // own energy couplings
    std::vector<Slot> slots;
    const auto addUnknown = [&](Slot slot, std::vector<Term> terms) {
        slots.push_back(slot);
        map.push_back(std::move(terms));
        enamel.emplace_back();
        return static_cast<int>(map.size()) - 1;
    };
    const auto boundaryTerms = [&](int i) {
        // Node i passes charge out of group i - 1 into group i.
        std::vector<Term> t;
        if (i < m)
            t.push_back({2 * i, 1.0 / groups[static_cast<std::size_t>(i)].n});
        if (i > 0)
            t.push_back({2 * (i - 1), -1.0 / groups[static_cast<std::size_t>(i - 1)].n});
        return t;
    };
    const auto slotOf = [&](int kind, int i) {
        return Slot{kind, i / groupsPerLayer, i % groupsPerLayer};
    };
    for (int i = 0; i < m; ++i)
        addUnknown(slotOf(NODE, i), boundaryTerms(i));
    if (w.alongPfPerMm > 0.0) {
        // Along a layer: phi(t) = Phi_i (1 - t/n) + Phi_(i+1) t/n over its n edges.
        std::vector<int> along(static_cast<std::size_t>(m + 1), -1);
        for (int i = 1; i < m; ++i)
            if (!groups[static_cast<std::size_t>(i)].firstInLayer)
                along[static_cast<std::size_t>(i)] = addUnknown(slotOf(ALONG, i), boundaryTerms(i));
        for (int i = 0; i < m; ++i) {
            const Group& g = groups[static_cast<std::size_t>(i)];
            const double n = g.n;
            const double s1 = n * (n - 1) / 2, s2 = (n - 1) * n * (2 * n - 1) / 6;
            const double edgePf = w.alongPfPerMm * 2.0 * PI * radius(g.layer);
            const double rr = s2 / (n * n) / edgePf;
            const double lr = (s1 / n - s2 / (n * n)) / edgePf;
            const double ll = (n - 2 * s1 / n + s2 / (n * n)) / edgePf;
            const int left = along[static_cast<std::size_t>(i)];
            const int right = along[static_cast<std::size_t>(i + 1)];
            if (left >= 0)
                enamel[static_cast<std::size_t>(left)].push_back({left, ll});
            if (right >= 0)
                enamel[static_cast<std::size_t>(right)].push_back({right, rr});
            if (left >= 0 && right >= 0) {
                enamel[static_cast<std::size_t>(left)].push_back({right, lr});
                enamel[static_cast<std::size_t>(right)].push_back({left, lr});
            }
        }
    }
    if (w.acrossPfPerMm > 0.0)
        for (int i = 0; i < m; ++i) {
            const Group& g = groups[static_cast<std::size_t>(i)];
            if (g.layer + 1 >= layers)
                continue;
            // The group of the next layer over the same turns.
            const int a = i % groupsPerLayer;
            const int j = (g.layer + 1) * groupsPerLayer + (groupsPerLayer - 1 - a);
            const double edgePf = w.acrossPfPerMm * PI * (radius(g.layer) + radius(g.layer + 1));
            const double n = g.n;
            const int mean = addUnknown(slotOf(MEAN, i), {{2 * i, -1.0}, {2 * j, 1.0}});
            enamel[static_cast<std::size_t>(mean)].push_back({mean, n / edgePf});
            if (g.n > 1) {
                const int slope =
                    addUnknown(slotOf(SLOPE, i), {{2 * i + 1, -1.0}, {2 * j + 1, 1.0}});
                enamel[static_cast<std::size_t>(slope)].push_back(
                    {slope, n * (n * n - 1) / 12 / edgePf});
            }
        }

    // The reduced unknowns: every slot kind and place in a layer at the key layers of
    // the layer's parity, the layers between following linearly; the charge nodes
    // first, the ground node (charge node 0) first of all.
    const int unknowns = static_cast<int>(map.size());
    std::vector<std::vector<Term>> reduced(static_cast<std::size_t>(unknowns));
    std::map<std::array<int, 3>, int> index;
    int reducedCount = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int v = 0; v < unknowns; ++v) {
            const Slot& slot = slots[static_cast<std::size_t>(v)];
            if ((slot.kind == NODE) != (pass == 0))
                continue;
            // The enamel across reaches no further than the last layer but one.
            const int lastLayer = slot.kind == MEAN || slot.kind == SLOPE ? layers - 2 : layers - 1;
            for (const auto& [key, weight] : reduction.hat(slot.layer, lastLayer)) {
                const std::array<int, 3> id{slot.kind, key, slot.place};
                const auto found = index.find(id);
                const int r = found != index.end() ? found->second : (index[id] = reducedCount++);
                reduced[static_cast<std::size_t>(v)].push_back({r, weight});
            }
        }
    const int nodesReduced = static_cast<int>(std::count_if(
        index.begin(), index.end(), [](const auto& e) { return e.first[0] == NODE; }));
    // Every group's air-charge row in the reduced unknowns.
    std::vector<std::vector<Term>> rowTerms(static_cast<std::size_t>(2 * m));
    for (int v = 0; v < unknowns; ++v)
        for (const Term& t : map[static_cast<std::size_t>(v)])
            for (const Term& r : reduced[static_cast<std::size_t>(v)])
                rowTerms[static_cast<std::size_t>(t.row)].push_back(
                    {r.row, t.coefficient * r.coefficient});
    // Unknowns that reach a row more than one way count once: the pair sums below
    // go over every term of two rows.
    for (std::vector<Term>& terms : rowTerms) {
        std::sort(terms.begin(), terms.end(),
                  [](const Term& x, const Term& y) { return x.row < y.row; });
        std::size_t kept = 0;
        for (const Term& t : terms) {
            if (kept > 0 && terms[kept - 1].row == t.row)
                terms[kept - 1].coefficient += t.coefficient;
            else
                terms[kept++] = t;
        }
        terms.resize(kept);
    }

    MatrixXd u = MatrixXd::Zero(reducedCount, reducedCount);
    MatrixXd inductance = MatrixXd::Zero(nodesReduced, nodesReduced);
    for (int v = 0; v < unknowns; ++v)
        for (const auto& [x, value] : enamel[static_cast<std::size_t>(v)])
            for (const Term& ra : reduced[static_cast<std::size_t>(v)])
                for (const Term& rb : reduced[static_cast<std::size_t>(x)])
                    u(ra.row, rb.row) += value * ra.coefficient * rb.coefficient;
    const auto addCharge = [&](int rowA, int rowB, double value) {
        for (const Term& ra : rowTerms[static_cast<std::size_t>(rowA)])
            for (const Term& rb : rowTerms[static_cast<std::size_t>(rowB)])
                u(ra.row, rb.row) += value * ra.coefficient * rb.coefficient;
    };
    const auto addInductance = [&](int nodeA, int nodeB, double value) {
        for (const Term& ra : reduced[static_cast<std::size_t>(nodeA)])
            for (const Term& rb : reduced[static_cast<std::size_t>(nodeB)])
                inductance(ra.row, rb.row) += value * ra.coefficient * rb.coefficient;
    };

    // Charge moments (uniform, and linear along the axis) of every pair of groups,
    // and the branch inductances between their charge nodes X_0 .. X_(m-1) (X_m = 0
    // at the open end; X_0 the charge from ground, 0 when the coil floats). One
    // layer pair at a time, so memory stays a few rows of the layer.
    const int groupPairs = groupsPerLayer * groupsPerLayer;
    // One pair of groups, i in layer k and j in layer l, from their moments: the air
    // charge (image included), the wire between their in-layer branches, and the
    // change into either group's first turn against the other's branches (m00, m01).
    const auto assemble = [&](int i, int j, std::size_t at, Block& out, const Moments& s,
                              const Moments& b, const std::array<double, 2>& changeG,
                              const std::array<double, 2>& changeH) {
        const Group& g = groups[static_cast<std::size_t>(i)];
        const Group& h = groups[static_cast<std::size_t>(j)];
        out.charge[at] = s.m00;
        out.charge[at + 1] = s.m01;
        out.charge[at + 2] = s.m10;
        out.charge[at + 3] = s.m11;

        double to[2][2] = {{0.0, 0.0}, {0.0, 0.0}}; // [g left/right][h left/right]
        const double gw[2][2] = {{g.left0, g.left1}, {g.right0, g.right1}};
        const double hw[2][2] = {{h.left0, h.left1}, {h.right0, h.right1}};
        if (lb > 0) {
            for (int x = 0; x < 2; ++x)
                for (int y = 0; y < 2; ++y)
                    to[x][y] += gw[x][0] * hw[y][0] * b.m00 + gw[x][0] * hw[y][1] * b.m01 +
                                gw[x][1] * hw[y][0] * b.m10 + gw[x][1] * hw[y][1] * b.m11;
            // A layer change carries its group's left node alone.
            if (g.transition && h.l1 >= h.l0)
                for (int y = 0; y < 2; ++y)
                    to[0][y] += hw[y][0] * changeG[0] + hw[y][1] * changeG[1];
            if (h.transition && g.l1 >= g.l0)
                for (int x = 0; x < 2; ++x)
                    to[x][0] += gw[x][0] * changeH[0] + gw[x][1] * changeH[1];
        }
        if (g.transition && h.transition)
            to[0][0] += i == j ? ringSelfUh(changeRadius(g.layer), a)
                               : ringMutualUh(changeRadius(g.layer), changeRadius(h.layer),
                                              changeZ(g.layer) - changeZ(h.layer));
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                out.wire[at + static_cast<std::size_t>(2 * x + y)] = to[x][y];
    };
    const auto computeBlock = [&](int k, int l, Block& out) {
        out.charge.assign(static_cast<std::size_t>(4 * groupPairs), 0.0);
        out.wire.assign(static_cast<std::size_t>(4 * groupPairs), 0.0);
        std::vector<double> row = turnRows.row([&](double d) { return airKernel(k, l, d); });
        const Lattice air(
            -(c - 1), 2 * c - 1,
            [&row](int d) { return row[static_cast<std::size_t>(std::abs(d))]; }, sampled);
        const std::vector<double> imageRow =
            w.planeZMm ? imageRows.row([&](double s) { return imageKernel(k, l, s); })
                       : std::vector<double>();
        const Lattice image =
            w.planeZMm
                ? Lattice(
                      0, 2 * c - 1,
                      [&imageRow](int s) { return imageRow[static_cast<std::size_t>(s)]; }, sampled)
                : Lattice();
        if (lb > 0)
            row = branchRows.row([&](double d) { return wireKernel(k, l, d); });
        const Lattice wire =
            lb > 0
                ? Lattice(
                      -(lb - 1), 2 * lb - 1,
                      [&row](int d) { return row[static_cast<std::size_t>(std::abs(d))]; }, sampled)
                : Lattice();
        const Lattice changeKl = lb > 0 && k > 0 ? changeRow(k, l) : Lattice();
        const Lattice changeLk = lb > 0 && l > 0 && l != k ? changeRow(l, k) : Lattice();
        // changeOf(x): the change into layer x against the branches of the other layer.
        const auto changeOf = [&](int x) -> const Lattice& { return x == k ? changeKl : changeLk; };
        const auto changeSums = [&](int x, const Group& other) {
            double s0 = 0.0, s1 = 0.0;
            if (lb > 0 && other.l1 >= other.l0)
                changeOf(x).range(other.l0, other.l1, s0, s1);
            return std::array<double, 2>{s0, s1 - other.lc * s0};
        };

        // Two groups' moments depend on their sizes and offset alone (their sum for
        // the mirror image): most pairs of groups repeat another's.
        MomentCache airMoments(sampled), imageMoments(sampled), wireMoments(sampled);
        for (int gi = 0; gi < groupsPerLayer; ++gi)
            for (int hj = 0; hj < groupsPerLayer; ++hj) {
                const int i = k * groupsPerLayer + gi, j = l * groupsPerLayer + hj;
                const Group& g = groups[static_cast<std::size_t>(i)];
                const Group& h = groups[static_cast<std::size_t>(j)];
                const double gc = 0.5 * (g.u0 + g.u1), hc = 0.5 * (h.u0 + h.u1);
                Moments s = airMoments({g.u0 - h.u0, g.n, h.n}, [&] {
                    return moments(air, g.u0, g.u1, gc, h.u0, h.u1, hc, false);
                });
                if (w.planeZMm) {
                    const Moments t = imageMoments({g.u0 + h.u0, g.n, h.n}, [&] {
                        return moments(image, g.u0, g.u1, gc, h.u0, h.u1, hc, true);
                    });
                    s.m00 += t.m00;
                    s.m01 += t.m01;
                    s.m10 += t.m10;
                    s.m11 += t.m11;
                }
                const Moments b = lb > 0 ? wireMoments({g.l0 - h.l0, g.l1 - g.l0, h.l1 - h.l0},
                                                       [&] {
                                                           return moments(wire, g.l0, g.l1, g.lc,
                                                                          h.l0, h.l1, h.lc, false);
                                                       })
                                         : Moments();
                assemble(i, j, 4 * static_cast<std::size_t>(gi * groupsPerLayer + hj), out, s, b,
                         g.transition ? changeSums(k, h) : std::array<double, 2>{},
                         h.transition ? changeSums(l, g) : std::array<double, 2>{});
            }
    };
    // Long rows: every moment a weighting of the rows' samples (SampledMoments), made
    // once per parity of the two layers, so that a pair of layers costs its ring
    // evaluations and a few small products.
    const bool fromSamples =
        sampled && lb > SAMPLED_ROW && reduction.pairs.size() >= WEIGHTED_PAIRS;
    struct SampledKernel {
        SampledMoments moments;
        std::vector<int> index; // of each pair of groups (or group) among the moments
    };
    // Pairs of ranges by what their moments depend on; the first of each kind made.
    const auto kernel = [&](const AxialSamples& samples, int span, bool mirrored, int count,
                            const auto& rangesOf) {
        SampledKernel kernel;
        std::vector<RangePair> unique;
        std::vector<std::array<int, 3>> keys;
        for (int e = 0; e < count; ++e) {
            const RangePair q = rangesOf(e);
            const std::array<int, 3> key{mirrored ? q.u0 + q.v0 : q.u0 - q.v0, q.u1 - q.u0,
                                         q.v1 - q.v0};
            const auto found = std::find(keys.begin(), keys.end(), key);
            kernel.index.push_back(static_cast<int>(found - keys.begin()));
            if (found == keys.end()) {
                keys.push_back(key);
                unique.push_back(q);
            }
        }
        kernel.moments = SampledMoments(samples, span, unique, mirrored);
        return kernel;
    };
    // The groups of a layer of either parity (their ranges alone are read), e in
    // winding order.
    const auto groupOf = [&](int parity, int e) -> const Group& {
        return groups[static_cast<std::size_t>(std::min(parity, layers - 1) * groupsPerLayer + e)];
    };
    const auto turnsOf = [&](int parity) {
        return [&groupOf, groupsPerLayer, parity](int e) {
            const Group& g = groupOf(parity / 2, e / groupsPerLayer);
            const Group& h = groupOf(parity % 2, e % groupsPerLayer);
            return RangePair{g.u0, g.u1, 0.5 * (g.u0 + g.u1), h.u0, h.u1, 0.5 * (h.u0 + h.u1)};
        };
    };
    // By parity: [2 (k % 2) + l % 2].
    std::array<SampledKernel, 4> airKernels, imageKernels;
    const AxialSamples airSamples(fromSamples ? c : 1),
        imageSamples(fromSamples && w.planeZMm ? 2 * c - 1 : 1);
    if (fromSamples)
        for (int parity = 0; parity < 4; ++parity) {
            airKernels[static_cast<std::size_t>(parity)] =
                kernel(airSamples, c, false, groupPairs, turnsOf(parity));
            if (w.planeZMm)
                imageKernels[static_cast<std::size_t>(parity)] =
                    kernel(imageSamples, 2 * c - 1, true, groupPairs, turnsOf(parity));
        }
    // The wire's rows (inductances, no cancelling energies among them) of layers far
    // apart radially take fewer samples: their kernels' singularities lie that far off
    // the axis (AxialSamples with a clearance). Sets by the clearance of the two
    // layers' cells (as the rules take them), in steps of 2^(1/2) rounded down.
    struct BranchSet {
        AxialSamples samples;
        // The change: into k against the branches of l.
        std::array<SampledKernel, 4> wireKernels, changeKernels;
    };
    const auto makeBranchSet = [&](double clearance) {
        BranchSet set{AxialSamples(lb, clearance), {}, {}};
        for (int parity = 0; parity < 4; ++parity) {
            const std::size_t at = static_cast<std::size_t>(parity);
            set.wireKernels[at] = kernel(set.samples, lb, false, groupPairs, [&](int e) {
                const Group& g = groupOf(parity / 2, e / groupsPerLayer);
                const Group& h = groupOf(parity % 2, e % groupsPerLayer);
                return RangePair{g.l0, g.l1, g.lc, h.l0, h.l1, h.lc};
            });
            // The change sits at the far end of an odd layer: its distance from branch v
            // is lb - 1 - v there, v at an even one's.
            const int end = parity / 2 == 1 ? lb - 1 : 0;
            set.changeKernels[at] = kernel(set.samples, lb, false, groupsPerLayer, [&](int e) {
                const Group& h = groupOf(parity % 2, e);
                return RangePair{end, end, 0.0, h.l0, h.l1, h.lc};
            });
        }
        return set;
    };
    std::map<int, BranchSet> branchSets;
    const auto branchSet = [&](int k, int l) -> const BranchSet& {
        double closest = INFINITY;
        for (int x = k - k % 2; x <= std::min(k - k % 2 + 1, layers - 1); ++x)
            for (int y = l - l % 2; y <= std::min(l - l % 2 + 1, layers - 1); ++y)
                closest = std::min(closest, std::fabs(radius(x) - radius(y)));
        // The layer changes lie half a layer inwards.
        const double clearance = (closest - (layers > 1 ? 0.5 * (radius(1) - radius(0)) : 0.0)) / p;
        const int step = clearance < AxialSamples::FAR_CLEARANCE
                             ? -1
                             : static_cast<int>(std::floor(
                                   2.0 * std::log2(clearance / AxialSamples::FAR_CLEARANCE)));
        const auto found = branchSets.find(step);
        if (found != branchSets.end())
            return found->second;
        return branchSets
            .emplace(step,
                     makeBranchSet(
                         step < 0 ? 0.0 : AxialSamples::FAR_CLEARANCE * std::pow(2.0, 0.5 * step)))
            .first->second;
    };
    const auto sampledBlock = [&](int k, int l, Block& out) {
        out.charge.assign(static_cast<std::size_t>(4 * groupPairs), 0.0);
        out.wire.assign(static_cast<std::size_t>(4 * groupPairs), 0.0);
        const std::size_t parity = static_cast<std::size_t>(2 * (k % 2) + l % 2);
        // The kernels above at the samples x, rings of radii r1, r2 at z = (x + shift) p
        // + zMm, in one batch each; a layer's own rings at x = 0 are its wire's own terms.
        const auto ringsAt = [&](const AxialSamples& samples, bool potential, double r1, double r2,
                                 double shift, double zMm, bool own) {
            const std::vector<double>& x = samples.points();
            const int n = static_cast<int>(x.size());
            std::vector<double> z(x.size());
            for (std::size_t s = 0; s < x.size(); ++s)
                z[s] = (x[s] + shift) * p + zMm;
            Eigen::VectorXd v(n);
            const int first = own ? 1 : 0;
            if (potential)
                ringPotentialsPerPf(r1, r2, z.data() + first, n - first, v.data() + first);
            else
                ringMutualsUh(r1, r2, z.data() + first, n - first, v.data() + first);
            if (own)
                v(0) = potential ? airKernel(k, k, 0.0) : wireKernel(k, k, 0.0);
            return v;
        };
        Eigen::VectorXd airM, imageM, wireM, changeKlM, changeLkM;
        airKernels[parity].moments.apply(
            ringsAt(airSamples, true, radius(k), radius(l), 0.0, 0.0, k == l), airM);
        if (w.planeZMm)
            imageKernels[parity].moments.apply(
                -ringsAt(imageSamples, true, radius(k), radius(l), 1.0, -2.0 * *w.planeZMm, false),
                imageM);
        const BranchSet& branches = branchSet(k, l);
        branches.wireKernels[parity].moments.apply(
            ringsAt(branches.samples, false, radius(k), radius(l), 0.0, 0.0, k == l), wireM);
        if (k > 0)
            branches.changeKernels[parity].moments.apply(
                ringsAt(branches.samples, false, changeRadius(k), radius(l), 0.5, 0.0, false),
                changeKlM);
        if (l > 0 && l != k)
            branches.changeKernels[static_cast<std::size_t>(2 * (l % 2) + k % 2)].moments.apply(
                ringsAt(branches.samples, false, changeRadius(l), radius(k), 0.5, 0.0, false),
                changeLkM);
        const auto at4 = [](const Eigen::VectorXd& v, int e) {
            const Eigen::Index r = 4 * static_cast<Eigen::Index>(e);
            return Moments{v(r), v(r + 1), v(r + 2), v(r + 3)};
        };
        // The change into layer x against group e of the other layer.
        const auto changeSums = [&](int x, int e) {
            const bool intoK = x == k;
            const Eigen::VectorXd& v = intoK ? changeKlM : changeLkM;
            const SampledKernel& kernel =
                branches
                    .changeKernels[intoK ? parity : static_cast<std::size_t>(2 * (l % 2) + k % 2)];
            const Moments mm = at4(v, kernel.index[static_cast<std::size_t>(e)]);
            return std::array<double, 2>{mm.m00, mm.m01};
        };
        for (int gi = 0; gi < groupsPerLayer; ++gi)
            for (int hj = 0; hj < groupsPerLayer; ++hj) {
                const int i = k * groupsPerLayer + gi, j = l * groupsPerLayer + hj;
                const std::size_t e = static_cast<std::size_t>(gi * groupsPerLayer + hj);
                Moments s = at4(airM, airKernels[parity].index[e]);
                if (w.planeZMm) {
                    const Moments t = at4(imageM, imageKernels[parity].index[e]);
                    s.m00 += t.m00;
                    s.m01 += t.m01;
                    s.m10 += t.m10;
                    s.m11 += t.m11;
                }
                const Moments b = at4(wireM, branches.wireKernels[parity].index[e]);
                const Group& g = groups[static_cast<std::size_t>(i)];
                const Group& h = groups[static_cast<std::size_t>(j)];
                assemble(i, j, 4 * e, out, s, b,
                         g.transition ? changeSums(k, hj) : std::array<double, 2>{},
                         h.transition ? changeSums(l, gi) : std::array<double, 2>{});
            }
    };
    const auto contract = [&](int k, int l, const Block& b, double weight) {
        for (int gi = 0; gi < groupsPerLayer; ++gi)
            for (int hj = 0; hj < groupsPerLayer; ++hj) {
                const int i = k * groupsPerLayer + gi;
                const int j = l * groupsPerLayer + hj;
                const std::size_t at = 4 * static_cast<std::size_t>(gi * groupsPerLayer + hj);
                addCharge(2 * i, 2 * j, weight * b.charge[at]);
                addCharge(2 * i, 2 * j + 1, weight * b.charge[at + 1]);
                addCharge(2 * i + 1, 2 * j, weight * b.charge[at + 2]);
                addCharge(2 * i + 1, 2 * j + 1, weight * b.charge[at + 3]);
                for (int x = 0; x < 2; ++x)
                    for (int y = 0; y < 2; ++y)
                        if (i + x < m && j + y < m)
                            addInductance(i + x, j + y,
                                          weight *
                                              b.wire[at + static_cast<std::size_t>(2 * x + y)]);
            }
    };
    Block block;
    for (const LayerPair& sample : reduction.pairs) {
        // A pair of different layers stands for both orders: the energies are
        // symmetric, and the matrices are made so below.
        if (fromSamples)
            sampledBlock(sample.lower, sample.upper, block);
        else
            computeBlock(sample.lower, sample.upper, block);
        contract(sample.lower, sample.upper, block,
                 (sample.lower != sample.upper ? 2.0 : 1.0) * sample.weight);
    }

    u = 0.5 * (u + u.transpose()).eval();
    inductance = 0.5 * (inductance + inductance.transpose()).eval();

    // Lowest mode over the charge nodes, the massless unknowns solved out.
    const auto solve = [&](int firstNode) {
        const int skip = firstNode;
        const int size = reducedCount - skip;
        const Eigen::LLT<MatrixXd> factor(u.bottomRightCorner(size, size));
        if (factor.info() != Eigen::Success)
            throw std::invalid_argument("self-resonance beyond the model's range");
        const int masses = nodesReduced - skip;
        const auto kInv = [&](const VectorXd& b) {
            VectorXd rhs = VectorXd::Zero(size);
            rhs.head(masses) = b;
            return VectorXd(factor.solve(rhs).head(masses));
        };
        return hertzOf(largestEigenvalue(inductance.bottomRightCorner(masses, masses), kInv));
    };
    return {solve(0), solve(1)};
}

} // namespace coil
