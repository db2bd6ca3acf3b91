#include "coil/KeyLayerScattering.h"

#include "coil/Constants.h"
#include "coil/LatticeFft.h"
#include "coil/MultipoleTerms.h"
#include "coil/SmoothSum.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace coil {

namespace {

using Complex = std::complex<double>;
using Vector = ComplexVector;

// Source layers within this many layers of a target enter its dipole kernel one by
// one; farther ones by the sum rule (their ring field is smooth across layers there).
constexpr int EXACT_LAYERS = 6;

class KeyCoupling final : public EddyScattering {
public:
    KeyCoupling(const WireLattice& t, const KeyLayers& keys, SourceHarmonics source)
        : t_(t)
        , keys_(keys)
        , m_(keys.count())
        , c_(t.perLayer)
        , n_(static_cast<std::size_t>(keys.count()) * static_cast<std::size_t>(t.perLayer))
        , field_(std::move(source))
        , totals_(keys.layerTotals())
        , near_(nearTerms(t)) {
        buildSources();
        buildRingDipoles();
        buildDipoleKernels(LatticeFft(1, t.perLayer));
    }

    Complex reaction(const HarmonicResponse& response) const override {
        // The FFT engine keeps plans and scratch space: one for each solve.
        const LatticeFft rowFft(1, c_);
        // Each key layer's sum weighted by the layers it stands for.
        return solveReaction(
            n_, c_, field_, response,
            [&](const Vector& u, Vector& v) {
                translateNear(u, v);
                dipoles(rowFft, u, v);
            },
            [this](int i) {
                return totals_[static_cast<std::size_t>(i)] * 2.0 * PI * t_.radius(keys_.layer(i));
            });
    }

private:
    std::size_t block(int n, int part) const { return (2 * n + part) * n_; }

    const WireLattice t_;
    const KeyLayers keys_;
    const int m_;
    const int c_;
    const std::size_t n_;
    const SourceHarmonics field_;
    const std::vector<double> totals_;
    std::vector<Term> near_;
    // The layers near a key layer that are not keys themselves, interpolated anew in
    // every product; per key layer and offset dk = k - ks, the source row: a key
    // (index >= 0) or an interpolated layer (-1 - index), or none outside the winding.
    static constexpr int NONE = -1000000;
    std::vector<KeyLayers::Stencil> interpolated_;
    std::vector<std::array<int, 2 * NEAR_PITCHES + 1>> source_;
    std::vector<std::vector<RingDipole>> ringDipoles_; // per key layer
    // Per target key i and source key p, four spectra along the axis: xx, xy, yx, yy
    // (even, odd, odd, even in the offset: real, imaginary, imaginary, real; only that
    // part kept), at (i m + p) 4 cells.
    std::vector<double> spectra_;

    void buildSources() {
        std::unordered_map<int, int> index;
        for (int i = 0; i < m_; ++i)
            index[keys_.layer(i)] = i;
        source_.resize(static_cast<std::size_t>(m_));
        for (int i = 0; i < m_; ++i)
            for (int dk = -NEAR_PITCHES; dk <= NEAR_PITCHES; ++dk) {
                const int ks = keys_.layer(i) - dk;
                int& s = source_[static_cast<std::size_t>(i)][dk + NEAR_PITCHES];
                if (ks < 0 || ks >= t_.layers) {
                    s = NONE;
                    continue;
                }
                const auto found = index.find(ks);
                if (found != index.end() && found->second >= 0) {
                    s = found->second;
                    continue;
                }
                if (found == index.end()) {
                    interpolated_.push_back(keys_.stencil(ks));
                    index[ks] = -static_cast<int>(interpolated_.size());
                }
                s = index[ks];
            }
    }

    void buildRingDipoles() {
        for (int i = 0; i < m_; ++i)
            ringDipoles_.push_back(ringDipolesAt(t_, keys_.layer(i)));
    }

    void buildDipoleKernels(const LatticeFft& rowFft) {
        const std::size_t cells = rowFft.cells();
        const double a = t_.wireRadiusMm;
        spectra_.assign(static_cast<std::size_t>(m_) * m_ * 4 * cells, 0.0);
        std::vector<std::array<Vector, 4>> kernel(static_cast<std::size_t>(m_));
        for (int i = 0; i < m_; ++i) {
            const int k = keys_.layer(i);
            const double rt = t_.radius(k);
            for (auto& p : kernel)
                for (Vector& e : p)
                    e.assign(cells, 0.0);
            std::vector<bool> touched(static_cast<std::size_t>(m_), false);
            for (const SumNode& node : sumRule(0, t_.layers - 1, k, EXACT_LAYERS, keys_.layers())) {
                const double rs = t_.innerRadiusMm + node.x * t_.layerPitchMm;
                const bool sampled =
                    std::fabs(node.x - k) <= RING_PITCHES + 1e-9 && node.x == std::round(node.x);
                const KeyLayers::Stencil st = keys_.stencil(node.x);
                for (int dj = 0; dj < c_; ++dj) {
                    if (sampled && dj <= RING_PITCHES)
                        continue; // a sampled ring dipole
                    const DipoleField f = ringDipoleField(a, rs, rt, dj * t_.turnPitchMm);
                    const std::size_t at = rowFft.offset(0, dj);
                    const std::size_t back = rowFft.offset(0, -dj);
                    for (int s = 0; s < 4 && st.first + s < m_; ++s) {
                        const double w = node.weight * st.weight[static_cast<std::size_t>(s)];
                        if (w == 0.0)
                            continue;
                        auto& e = kernel[static_cast<std::size_t>(st.first + s)];
                        touched[static_cast<std::size_t>(st.first + s)] = true;
                        e[0][at] += w * f.xx;
                        e[1][at] += w * f.xy;
                        e[2][at] += w * f.yx;
                        e[3][at] += w * f.yy;
                        // The mirror image (-dj) flips Im alpha and Re beta.
                        if (dj > 0) {
                            e[0][back] += w * f.xx;
                            e[1][back] -= w * f.xy;
                            e[2][back] -= w * f.yx;
                            e[3][back] += w * f.yy;
                        }
                    }
                }
            }
            for (int p = 0; p < m_; ++p) {
                if (!touched[static_cast<std::size_t>(p)])
                    continue;
                double* out = &spectra_[(static_cast<std::size_t>(i) * m_ + p) * 4 * cells];
                for (int e = 0; e < 4; ++e) {
                    Vector& g = kernel[static_cast<std::size_t>(p)][static_cast<std::size_t>(e)];
                    rowFft.forward(g);
                    const bool odd = e == 1 || e == 2;
                    for (std::size_t x = 0; x < cells; ++x)
                        out[e * cells + x] = odd ? g[x].imag() : g[x].real();
                }
            }
        }
    }

    // The row of block b at source slot s of key i: a key's own or an interpolated one.
    const Complex* row(const Vector& u, const std::vector<Vector>& interp, int s,
                       std::size_t b) const {
        if (s >= 0)
            return &u[b + static_cast<std::size_t>(s) * c_];
        return &interp[static_cast<std::size_t>(-1 - s)][b / n_ * c_];
    }

    void translateNear(const Vector& u, Vector& v) const {
        const int c = c_;
        const auto re = [](const Complex* p) { return asDoubles(p); };
        const auto rw = [](Complex* p) { return asDoubles(p); };
        std::vector<Vector> interp(interpolated_.size());
        for (std::size_t q = 0; q < interpolated_.size(); ++q) {
            const KeyLayers::Stencil& st = interpolated_[q];
            Vector& layer = interp[q];
            layer.assign(2 * HARMONIC_ORDERS * static_cast<std::size_t>(c), Complex());
            for (int s = 0; s < 4 && st.first + s < m_; ++s) {
                const double w = st.weight[static_cast<std::size_t>(s)];
                for (int b = 0; b < 2 * HARMONIC_ORDERS; ++b) {
                    const Complex* from = &u[b * n_ + static_cast<std::size_t>(st.first + s) * c];
                    Complex* to = &layer[static_cast<std::size_t>(b) * c];
                    for (int j = 0; j < c; ++j)
                        to[j] += w * from[j];
                }
            }
        }
        for (std::size_t first = 0; first < near_.size();) {
            const std::size_t last = offsetRunEnd(near_, first);
            const int dk = near_[first].dk;
            const int dj = near_[first].dj;
            const int j0 = std::max(0, dj);
            const int j1 = std::min(c, c + dj);
            for (int i = 0; i < m_; ++i) {
                const int s = source_[static_cast<std::size_t>(i)][dk + NEAR_PITCHES];
                if (s == NONE || j1 <= j0)
                    continue;
                for (std::size_t x = first; x < last; ++x) {
                    const Term& term = near_[x];
                    const Complex* sx = row(u, interp, s, block(term.n, 0));
                    const Complex* sy = row(u, interp, s, block(term.n, 1));
                    accumulate(2 * (j1 - j0), term.tr, -term.ti, term.ti, term.tr, re(sx + j0 - dj),
                               re(sy + j0 - dj),
                               rw(&v[block(term.l, 0) + static_cast<std::size_t>(i) * c + j0]),
                               rw(&v[block(term.l, 1) + static_cast<std::size_t>(i) * c + j0]));
                }
            }
            first = last;
        }
        for (int i = 0; i < m_; ++i)
            for (const RingDipole& d : ringDipoles_[static_cast<std::size_t>(i)]) {
                const int s = source_[static_cast<std::size_t>(i)][d.dk + NEAR_PITCHES];
                const int j0 = std::max(0, d.dj);
                const int j1 = std::min(c, c + d.dj);
                if (s == NONE || j1 <= j0)
                    continue;
                const double* ux = re(row(u, interp, s, block(0, 0)) + j0 - d.dj);
                const double* uy = re(row(u, interp, s, block(0, 1)) + j0 - d.dj);
                for (int l = 0; l < HARMONIC_ORDERS; ++l) {
                    const double* q = &d.c[4 * l];
                    accumulate(2 * (j1 - j0), q[0], q[2], q[1], q[3], ux, uy,
                               rw(&v[block(l, 0) + static_cast<std::size_t>(i) * c + j0]),
                               rw(&v[block(l, 1) + static_cast<std::size_t>(i) * c + j0]));
                }
            }
    }

    // v += the dipoles' part of T u at the key layers' wires.
    void dipoles(const LatticeFft& rowFft, const Vector& u, Vector& v) const {
        const int c = c_;
        const std::size_t cells = rowFft.cells();
        const RowSpectra s = dipoleRowSpectra(rowFft, u, n_, c);
        Vector ax(cells);
        Vector ay(cells);
        for (int i = 0; i < m_; ++i) {
            std::fill(ax.begin(), ax.end(), Complex());
            std::fill(ay.begin(), ay.end(), Complex());
            for (int p = 0; p < m_; ++p)
                addRowSpectra(&spectra_[(static_cast<std::size_t>(i) * m_ + p) * 4 * cells], cells,
                              s.x[static_cast<std::size_t>(p)], s.y[static_cast<std::size_t>(p)],
                              ax, ay);
            rowFft.inverse(ax);
            rowFft.inverse(ay);
            for (int j = 0; j < c; ++j) {
                v[block(0, 0) + static_cast<std::size_t>(i) * c + j] +=
                    ax[static_cast<std::size_t>(j)];
                v[block(0, 1) + static_cast<std::size_t>(i) * c + j] +=
                    ay[static_cast<std::size_t>(j)];
            }
        }
    }
};

} // namespace

std::unique_ptr<EddyScattering> keyLayerScattering(const WireLattice& t, const KeyLayers& keys,
                                                   SourceHarmonics source) {
    return std::make_unique<KeyCoupling>(t, keys, std::move(source));
}

} // namespace coil
