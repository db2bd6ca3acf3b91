#include "coil/KeyLatticeScattering.h"

#include "coil/AxialSamples.h"
#include "coil/Constants.h"
#include "coil/MultipoleTerms.h"
#include "coil/SmoothSum.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace coil {

namespace {

using Complex = std::complex<double>;
using Vector = ComplexVector;

// Source layers and turns within this many of a target go one by one into its
// dipole sums; farther ones by the sum rule.
constexpr int EXACT_WINDOW = 6;

class KeyLattice final : public EddyScattering {
public:
    KeyLattice(const WireLattice& t, const KeyLayers& layers, const KeyLayers& turns,
               SourceHarmonics source)
        : t_(t)
        , layers_(layers)
        , turns_(turns)
        , mk_(layers.count())
        , mj_(turns.count())
        , n_(static_cast<std::size_t>(layers.count()) * static_cast<std::size_t>(turns.count()))
        , source_(std::move(source))
        , layerTotals_(layers.layerTotals())
        , turnTotals_(turns.layerTotals())
        , near_(nearTerms(t)) {
        buildNear();
        buildDipoles();
    }

    Complex reaction(const HarmonicResponse& response) const override {
        return solveReaction(
            n_, 1, source_, response, [this](const Vector& u, Vector& v) { translate(u, v); },
            [this](int w) { return weight(static_cast<std::size_t>(w)); });
    }

private:
    // A key wire's share of the sum over all wires.
    double weight(std::size_t w) const {
        const std::size_t i = w / static_cast<std::size_t>(mj_);
        const std::size_t q = w % static_cast<std::size_t>(mj_);
        return layerTotals_[i] * turnTotals_[q] * 2.0 * PI *
               t_.radius(layers_.layer(static_cast<int>(i)));
    }

    // v += T u at the key wires.
    void translate(const Vector& u, Vector& v) const {
        // The unknowns wire by wire, so that a mix reads contiguous values; as doubles
        // (re, im) and summed wire by wire in place, which the compiler vectorises.
        constexpr std::size_t B = 2 * HARMONIC_ORDERS;
        constexpr std::size_t D = 2 * B;
        Vector byWire(u.size());
        for (std::size_t b = 0; b < B; ++b)
            for (std::size_t w = 0; w < n_; ++w)
                byWire[w * B + b] = u[b * n_ + w];
        const double* wires = asDoubles(byWire.data());
        std::array<double, D> s{};
        std::array<double, D> sum{};
        for (std::size_t w = 0; w < n_; ++w) {
            sum.fill(0.0);
            for (const Link& link : links_[w]) {
                s.fill(0.0);
                for (std::size_t x = link.firstPart; x < link.lastPart; ++x) {
                    const double* from = wires + mixKeys_[x] * D;
                    const double weight = mixWeights_[x];
                    for (std::size_t b = 0; b < D; ++b)
                        s[b] += weight * from[b];
                }
                // Order n's x and y parts at 4 n, 4 n + 2 (re, im each).
                for (std::size_t x = link.firstTerm; x < link.lastTerm; ++x) {
                    const Term& term = near_[x];
                    const double* from = &s[static_cast<std::size_t>(4 * term.n)];
                    double* to = &sum[static_cast<std::size_t>(4 * term.l)];
                    for (int c = 0; c < 2; ++c) {
                        to[c] += term.tr * from[c] - term.ti * from[2 + c];
                        to[2 + c] += term.ti * from[c] + term.tr * from[2 + c];
                    }
                }
                if (link.ring)
                    for (int l = 0; l < HARMONIC_ORDERS; ++l) {
                        const double* q = &link.ring->c[4 * l];
                        double* to = &sum[static_cast<std::size_t>(4 * l)];
                        for (int c = 0; c < 2; ++c) {
                            to[c] += q[0] * s[c] + q[2] * s[2 + c];
                            to[2 + c] += q[1] * s[c] + q[3] * s[2 + c];
                        }
                    }
            }
            for (std::size_t b = 0; b < B; ++b)
                v[b * n_ + w] += Complex(sum[2 * b], sum[2 * b + 1]);
        }
        // The dipoles of all wires: one 2 x 2 block per key pair.
        Eigen::VectorXcd parts(static_cast<Eigen::Index>(2 * n_));
        for (std::size_t w = 0; w < n_; ++w)
            for (int c = 0; c < 2; ++c)
                parts(static_cast<Eigen::Index>(2 * w) + c) = u[block(0, c) + w];
        const Eigen::VectorXcd field = dipoles_ * parts;
        for (std::size_t w = 0; w < n_; ++w)
            for (int c = 0; c < 2; ++c)
                v[block(0, c) + w] += field(static_cast<Eigen::Index>(2 * w) + c);
    }

    std::size_t block(int n, int part) const { return (2 * n + part) * n_; }

    const WireLattice t_;
    const KeyLayers layers_;
    const KeyLayers turns_;
    const int mk_;
    const int mj_;
    const std::size_t n_;
    const SourceHarmonics source_;
    const std::vector<double> layerTotals_;
    const std::vector<double> turnTotals_;
    std::vector<Term> near_;
    std::vector<std::vector<RingDipole>> ringDipoles_; // per key layer
    // Per target wire, its near neighbours: the source as a mix of keys (its key
    // itself, or the 4 x 4 keys of its bicubic: parts of mixKeys_, mixWeights_), the
    // near terms of that offset and its sampled ring dipole, if any.
    struct Link {
        std::size_t firstPart;
        std::size_t lastPart;
        std::size_t firstTerm;
        std::size_t lastTerm;
        const RingDipole* ring;
    };
    std::vector<std::size_t> mixKeys_;
    std::vector<double> mixWeights_;
    std::vector<std::vector<Link>> links_;
    // Row 2 w + c: component c (x, y) at target wire w; column 2 w' + c': from the
    // dipole along c' (x, y) of source key wire w'.
    Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> dipoles_;

    std::size_t key(int i, int q) const {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(mj_) +
               static_cast<std::size_t>(q);
    }

    // Adds the parts of wire (ks, js) to the mixes.
    void addMix(const KeyLayers::Stencil& sk, const KeyLayers::Stencil& sj) {
        for (int a = 0; a < 4 && sk.first + a < mk_; ++a)
            for (int b = 0; b < 4 && sj.first + b < mj_; ++b) {
                const double w =
                    sk.weight[static_cast<std::size_t>(a)] * sj.weight[static_cast<std::size_t>(b)];
                if (std::fabs(w) > 1e-14) {
                    mixKeys_.push_back(key(sk.first + a, sj.first + b));
                    mixWeights_.push_back(w);
                }
            }
    }

    void buildNear() {
        // Where each offset's run of near terms starts and ends.
        constexpr int SIDE = 2 * NEAR_PITCHES + 1;
        std::array<std::pair<std::size_t, std::size_t>, SIDE * SIDE> runs{};
        for (std::size_t first = 0; first < near_.size();) {
            const std::size_t last = offsetRunEnd(near_, first);
            runs[static_cast<std::size_t>((near_[first].dk + NEAR_PITCHES) * SIDE +
                                          near_[first].dj + NEAR_PITCHES)] = {first, last};
            first = last;
        }
        for (int i = 0; i < mk_; ++i)
            ringDipoles_.push_back(ringDipolesAt(t_, layers_.layer(i)));
        // The stencils of the neighbours' layers and turns, per key and offset.
        const auto nearStencils = [](const KeyLayers& keys, int span) {
            std::vector<std::array<KeyLayers::Stencil, SIDE>> out(
                static_cast<std::size_t>(keys.count()));
            for (int i = 0; i < keys.count(); ++i)
                for (int d = -NEAR_PITCHES; d <= NEAR_PITCHES; ++d) {
                    const int at = keys.layer(i) - d;
                    if (at >= 0 && at < span)
                        out[static_cast<std::size_t>(i)][d + NEAR_PITCHES] = keys.stencil(at);
                }
            return out;
        };
        const auto layerStencils = nearStencils(layers_, t_.layers);
        const auto turnStencils = nearStencils(turns_, t_.perLayer);
        links_.resize(n_);
        for (int i = 0; i < mk_; ++i)
            for (int q = 0; q < mj_; ++q) {
                const int k = layers_.layer(i);
                const int j = turns_.layer(q);
                auto& links = links_[key(i, q)];
                const auto ringAt = [&](int dk, int dj) -> const RingDipole* {
                    for (const RingDipole& d : ringDipoles_[static_cast<std::size_t>(i)])
                        if (d.dk == dk && d.dj == dj)
                            return &d;
                    return nullptr;
                };
                for (int dk = -NEAR_PITCHES; dk <= NEAR_PITCHES; ++dk)
                    for (int dj = -NEAR_PITCHES; dj <= NEAR_PITCHES; ++dj) {
                        const int ks = k - dk;
                        const int js = j - dj;
                        if ((dk == 0 && dj == 0) || ks < 0 || ks >= t_.layers || js < 0 ||
                            js >= t_.perLayer)
                            continue;
                        const auto [first, last] = runs[static_cast<std::size_t>(
                            (dk + NEAR_PITCHES) * SIDE + dj + NEAR_PITCHES)];
                        const RingDipole* ring = ringAt(dk, dj);
                        if (first == last && !ring)
                            continue;
                        const std::size_t firstPart = mixKeys_.size();
                        addMix(layerStencils[static_cast<std::size_t>(i)][dk + NEAR_PITCHES],
                               turnStencils[static_cast<std::size_t>(q)][dj + NEAR_PITCHES]);
                        links.push_back({firstPart, mixKeys_.size(), first, last, ring});
                    }
            }
    }

    // The sum over the source turns of a key turn's axial kernel, as weights of the
    // kernel's samples per source key turn: the same for every layer.
    struct TurnWeight {
        int source; // key turn
        int sample;
        double even; // of xx and yy
        double odd;  // of xy and yx, which the mirror image (-d) flips
    };

    std::vector<std::vector<TurnWeight>> turnWeights(const AxialSamples& samples) const {
        const int c = t_.perLayer;
        const std::size_t np = samples.points().size();
        std::vector<std::vector<TurnWeight>> weights(static_cast<std::size_t>(mj_));
        std::vector<double> even(static_cast<std::size_t>(mj_) * np);
        std::vector<double> odd(even.size());
        for (int q = 0; q < mj_; ++q) {
            std::fill(even.begin(), even.end(), 0.0);
            std::fill(odd.begin(), odd.end(), 0.0);
            const int j = turns_.layer(q);
            for (const SumNode& node : sumRule(0, c - 1, j, EXACT_WINDOW, turns_.layers())) {
                const double d = j - node.x;
                const double sign = d < 0 ? -1.0 : 1.0;
                const AxialSamples::Stencil sd = samples.at(std::fabs(d));
                const KeyLayers::Stencil sj = turns_.stencil(node.x);
                for (int r = 0; r < 4 && sj.first + r < mj_; ++r)
                    for (int x = 0; x < 4 && sd.first + x < static_cast<int>(np); ++x) {
                        const double w = node.weight * sj.weight[static_cast<std::size_t>(r)] *
                                         sd.weight[static_cast<std::size_t>(x)];
                        const std::size_t at = static_cast<std::size_t>(sj.first + r) * np +
                                               static_cast<std::size_t>(sd.first + x);
                        even[at] += w;
                        odd[at] += sign * w;
                    }
            }
            for (int r = 0; r < mj_; ++r)
                for (std::size_t x = 0; x < np; ++x) {
                    const std::size_t at = static_cast<std::size_t>(r) * np + x;
                    if (even[at] != 0.0 || odd[at] != 0.0)
                        weights[static_cast<std::size_t>(q)].push_back(
                            {r, static_cast<int>(x), even[at], odd[at]});
                }
        }
        return weights;
    }

    void buildDipoles() {
        const double a = t_.wireRadiusMm;
        const AxialSamples samples(t_.perLayer);
        const std::vector<double>& at = samples.points();
        const std::size_t np = at.size();
        const std::size_t mk = static_cast<std::size_t>(mk_);
        const std::vector<std::vector<TurnWeight>> weights = turnWeights(samples);
        // Every entry is written below.
        dipoles_.resize(static_cast<Eigen::Index>(2 * n_), static_cast<Eigen::Index>(2 * n_));
        // Per target key layer, its axial kernel at the samples from every source key
        // layer (the rings of every layer weighted by the source key's share in it):
        // sample by sample, the source keys' xx, xy, yx, yy.
        std::vector<double> kernel(np * mk * 4);
        for (int i = 0; i < mk_; ++i) {
            const int k = layers_.layer(i);
            const double rt = t_.radius(k);
            std::fill(kernel.begin(), kernel.end(), 0.0);
            for (const SumNode& node :
                 sumRule(0, t_.layers - 1, k, EXACT_WINDOW, layers_.layers())) {
                const double rs = t_.innerRadiusMm + node.x * t_.layerPitchMm;
                const bool sampled =
                    std::fabs(node.x - k) <= RING_PITCHES + 1e-9 && node.x == std::round(node.x);
                const KeyLayers::Stencil st = layers_.stencil(node.x);
                for (std::size_t p = 0; p < np; ++p) {
                    if (sampled && at[p] <= RING_PITCHES)
                        continue; // a sampled ring dipole
                    const DipoleField f = ringDipoleField(a, rs, rt, at[p] * t_.turnPitchMm);
                    for (int s = 0; s < 4 && st.first + s < mk_; ++s) {
                        const double w = node.weight * st.weight[static_cast<std::size_t>(s)];
                        double* e = &kernel[(p * mk + static_cast<std::size_t>(st.first + s)) * 4];
                        e[0] += w * f.xx;
                        e[1] += w * f.xy;
                        e[2] += w * f.yx;
                        e[3] += w * f.yy;
                    }
                }
            }
            // Each key turn's row: per source key turn, the weighted sum of its kernel
            // samples (the weights are in order of source turn), kept in registers.
            for (int q = 0; q < mj_; ++q) {
                const std::vector<TurnWeight>& list = weights[static_cast<std::size_t>(q)];
                const Eigen::Index target = static_cast<Eigen::Index>(2 * key(i, q));
                std::size_t first = 0;
                for (int r = 0; r < mj_; ++r) {
                    std::size_t last = first;
                    while (last < list.size() && list[last].source == r)
                        ++last;
                    for (std::size_t p = 0; p < mk; ++p) {
                        double xx = 0.0;
                        double xy = 0.0;
                        double yx = 0.0;
                        double yy = 0.0;
                        for (std::size_t x = first; x < last; ++x) {
                            const TurnWeight& tw = list[x];
                            const double* e =
                                &kernel[(static_cast<std::size_t>(tw.sample) * mk + p) * 4];
                            xx += tw.even * e[0];
                            xy += tw.odd * e[1];
                            yx += tw.odd * e[2];
                            yy += tw.even * e[3];
                        }
                        const Eigen::Index source =
                            static_cast<Eigen::Index>(2 * key(static_cast<int>(p), r));
                        dipoles_(target, source) = xx;
                        dipoles_(target, source + 1) = xy;
                        dipoles_(target + 1, source) = yx;
                        dipoles_(target + 1, source + 1) = yy;
                    }
                    first = last;
                }
            }
        }
    }
};

} // namespace

std::unique_ptr<EddyScattering> keyLatticeScattering(const WireLattice& t, const KeyLayers& layers,
                                                     const KeyLayers& turns,
                                                     SourceHarmonics source) {
    return std::make_unique<KeyLattice>(t, layers, turns, std::move(source));
}

} // namespace coil
