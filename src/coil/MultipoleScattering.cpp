#include "coil/MultipoleScattering.h"

#include "coil/Constants.h"
#include "coil/LatticeFft.h"
#include "coil/MultipoleTerms.h"
#include "coil/RingField.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace coil {

namespace {

using Complex = std::complex<double>;
using Vector = std::vector<Complex>;

// Farther dipoles couple as rings too, through their uniform field at the target,
// for layer pairs up to a window that keeps the kernels within this many entries;
// only layers farther apart than the window (on very deep coils) couple as straight
// wires. Their 2-D field is off by about the distance over the radius: all-2-D
// dipoles overstate R_ac by 3 % on two layers of the default coil, 7 % on fifteen.
constexpr double RING_KERNEL_ENTRIES = 1e5;

// The transforms of one solve: the FFT engine keeps plans and scratch space, so
// solves that run at once (a sweep's frequencies) each take their own.
struct Transforms {
    LatticeFft lattice;
    LatticeFft row;
};

class Coupling final : public EddyScattering {
public:
    Coupling(const WireLattice& t, SourceHarmonics source)
        : t_(t)
        , n_(static_cast<std::size_t>(t.count()))
        , source_(std::move(source)) {
        const Transforms fft{{t.layers, t.perLayer}, {1, t.perLayer}};
        buildNearTerms();
        buildRingDipoles();
        buildRingRows(fft.row);
        buildDipoleKernel(fft.lattice);
    }

    Complex reaction(const HarmonicResponse& response) const override {
        const Transforms fft{{t_.layers, t_.perLayer}, {1, t_.perLayer}};
        return solveReaction(
            n_, t_.perLayer, source_, response,
            [&](const Vector& u, Vector& v) { translate(fft, u, v); },
            [this](int k) { return 2.0 * PI * t_.radius(k); });
    }

private:
    // Block of order n (0-based), part 0 (spatially real) or 1 (spatially imaginary).
    std::size_t block(int n, int part) const { return (2 * n + part) * n_; }

    const WireLattice t_;
    const std::size_t n_;
    const SourceHarmonics source_;
    std::vector<Term> near_;
    Vector kernelR_; // spectrum of the spatially real part of the dipole kernel
    Vector kernelI_; // ... and of its spatially imaginary part
    // Near dipoles as what they are, a ring of current dipoles.
    std::vector<std::vector<RingDipole>> ringDipoles_; // per target layer
    // Dipoles of layers within ringLayers_ of the target, beyond the near block: the
    // uniform field at the target of a ring of dipoles, a convolution along the layer.
    int ringLayers_ = 0;
    struct RowPair {
        int source;
        std::size_t spectra; // four spectra: xx, xy, yx, yy
    };
    std::vector<std::vector<RowPair>> rowPairs_; // per target layer
    // xx and yy are even in the offset, xy and yx odd: their spectra are real and
    // imaginary; only that part is kept.
    std::vector<double> rowSpectra_;

    void buildNearTerms() { near_ = nearTerms(t_); }

    void buildRingDipoles() {
        for (int k = 0; k < t_.layers; ++k)
            ringDipoles_.push_back(ringDipolesAt(t_, k));
    }

    // v += T u: the field at every wire of the other wires' multipoles.
    void translate(const Transforms& fft, const Vector& u, Vector& v) const {
        translateNear(u, v);
        ringRows(fft.row, u, v);
        farDipoles(fft.lattice, u, v);
    }

    void buildRingRows(const LatticeFft& rowFft) {
        const int L = t_.layers;
        const int c = t_.perLayer;
        const double perLayerPair = static_cast<double>(L) * c;
        ringLayers_ = std::max(RING_PITCHES,
                               static_cast<int>((RING_KERNEL_ENTRIES / perLayerPair - 1.0) / 2.0));
        ringLayers_ = std::min(ringLayers_, L - 1);
        const double a = t_.wireRadiusMm;
        const std::size_t cells = rowFft.cells();
        rowPairs_.resize(static_cast<std::size_t>(L));
        std::array<Vector, 4> kernel;
        for (int k = 0; k < L; ++k) {
            const double rt = t_.radius(k);
            for (int ks = std::max(0, k - ringLayers_); ks <= std::min(L - 1, k + ringLayers_);
                 ++ks) {
                const int dk = k - ks;
                const double rs = t_.radius(ks);
                for (Vector& e : kernel)
                    e.assign(cells, 0.0);
                bool any = false;
                for (int dj = 0; dj < c; ++dj) {
                    if (std::abs(dk) <= RING_PITCHES && dj <= RING_PITCHES)
                        continue; // a sampled ring dipole
                    const double dz = dj * t_.turnPitchMm;
                    const DipoleField f = ringDipoleField(a, rs, rt, dz);
                    const double axr = f.xx;
                    const double axi = f.yx;
                    const double bzr = f.xy;
                    const double bzi = f.yy;
                    // The mirror image (-dj) flips Im alpha and Re beta.
                    const std::size_t at = rowFft.offset(0, dj);
                    kernel[0][at] = axr;
                    kernel[1][at] = bzr;
                    kernel[2][at] = axi;
                    kernel[3][at] = bzi;
                    if (dj > 0) {
                        const std::size_t back = rowFft.offset(0, -dj);
                        kernel[0][back] = axr;
                        kernel[1][back] = -bzr;
                        kernel[2][back] = -axi;
                        kernel[3][back] = bzi;
                    }
                    any = true;
                }
                if (!any)
                    continue;
                const std::size_t at = rowSpectra_.size();
                for (int e = 0; e < 4; ++e) {
                    rowFft.forward(kernel[e]);
                    const bool odd = e == 1 || e == 2;
                    for (const Complex& x : kernel[e])
                        rowSpectra_.push_back(odd ? x.imag() : x.real());
                }
                rowPairs_[static_cast<std::size_t>(k)].push_back({ks, at});
            }
        }
    }

    void ringRows(const LatticeFft& rowFft, const Vector& u, Vector& v) const {
        const int L = t_.layers;
        const int c = t_.perLayer;
        const std::size_t cells = rowFft.cells();
        const RowSpectra s = dipoleRowSpectra(rowFft, u, n_, c);
        Vector ax(cells);
        Vector ay(cells);
        for (int k = 0; k < L; ++k) {
            const auto& pairs = rowPairs_[static_cast<std::size_t>(k)];
            if (pairs.empty())
                continue;
            std::fill(ax.begin(), ax.end(), Complex());
            std::fill(ay.begin(), ay.end(), Complex());
            for (const RowPair& pair : pairs)
                addRowSpectra(&rowSpectra_[pair.spectra], cells,
                              s.x[static_cast<std::size_t>(pair.source)],
                              s.y[static_cast<std::size_t>(pair.source)], ax, ay);
            rowFft.inverse(ax);
            rowFft.inverse(ay);
            for (int j = 0; j < c; ++j) {
                v[block(0, 0) + static_cast<std::size_t>(k) * c + j] +=
                    ax[static_cast<std::size_t>(j)];
                v[block(0, 1) + static_cast<std::size_t>(k) * c + j] +=
                    ay[static_cast<std::size_t>(j)];
            }
        }
    }

    void buildDipoleKernel(const LatticeFft& fft) {
        const double a = t_.wireRadiusMm;
        const std::size_t cells = fft.cells();
        kernelR_.assign(cells, 0.0);
        kernelI_.assign(cells, 0.0);
        for (int dk = -(t_.layers - 1); dk <= t_.layers - 1; ++dk)
            for (int dj = -(t_.perLayer - 1); dj <= t_.perLayer - 1; ++dj) {
                if (std::abs(dk) <= ringLayers_)
                    continue; // ring dipoles
                const Complex ratio = a / Complex(dk * t_.layerPitchMm, dj * t_.turnPitchMm);
                const Complex c = -ratio * ratio;
                const std::size_t at = fft.offset(dk, dj);
                kernelR_[at] = c.real();
                kernelI_[at] = c.imag();
            }
        fft.forward(kernelR_);
        fft.forward(kernelI_);
    }

    void translateNear(const Vector& u, Vector& v) const {
        const int c = t_.perLayer;
        const int L = t_.layers;
        const auto re = [](const Complex* p) { return asDoubles(p); };
        const auto rw = [](Complex* p) { return asDoubles(p); };
        // Terms of one offset share their rows: run them block by block so that the
        // twelve source and target arrays of a block stay in the first-level cache.
        constexpr int BLOCK = 128; // doubles
        for (std::size_t first = 0; first < near_.size();) {
            const std::size_t last = offsetRunEnd(near_, first);
            const int dk = near_[first].dk;
            const int dj = near_[first].dj;
            const int j0 = 2 * std::max(0, dj);
            const int j1 = 2 * std::min(c, c + dj);
            for (int k = std::max(0, dk); k < std::min(L, L + dk); ++k) {
                const int target = 2 * k * c;
                const int source = 2 * ((k - dk) * c - dj);
                for (int b0 = j0; b0 < j1; b0 += BLOCK) {
                    const int b1 = std::min(j1, b0 + BLOCK);
                    for (std::size_t i = first; i < last; ++i) {
                        const Term& term = near_[i];
                        accumulate(b1 - b0, term.tr, -term.ti, term.ti, term.tr,
                                   re(&u[block(term.n, 0)]) + source + b0,
                                   re(&u[block(term.n, 1)]) + source + b0,
                                   rw(&v[block(term.l, 0)]) + target + b0,
                                   rw(&v[block(term.l, 1)]) + target + b0);
                    }
                }
            }
            first = last;
        }
        for (int k = 0; k < L; ++k)
            for (const RingDipole& d : ringDipoles_[static_cast<std::size_t>(k)]) {
                const int j0 = std::max(0, d.dj);
                const int j1 = std::min(c, c + d.dj);
                const double* ux = re(&u[block(0, 0) + (k - d.dk) * c - d.dj]);
                const double* uy = re(&u[block(0, 1) + (k - d.dk) * c - d.dj]);
                for (int l = 0; l < HARMONIC_ORDERS; ++l) {
                    const double* q = &d.c[4 * l];
                    accumulate(2 * (j1 - j0), q[0], q[2], q[1], q[3], ux + 2 * j0, uy + 2 * j0,
                               rw(&v[block(l, 0) + k * c]) + 2 * j0,
                               rw(&v[block(l, 1) + k * c]) + 2 * j0);
                }
            }
    }

    void farDipoles(const LatticeFft& fft, const Vector& u, Vector& v) const {
        const int c = t_.perLayer;
        const int L = t_.layers;
        if (ringLayers_ >= L - 1)
            return; // every dipole pair couples as rings
        // Dipoles of layers farther apart: a convolution over the lattice.
        const std::size_t cells = fft.cells();
        Vector gx(cells);
        Vector gy(cells);
        for (int k = 0; k < L; ++k)
            for (int j = 0; j < c; ++j) {
                gx[fft.point(k, j)] = u[block(0, 0) + k * c + j];
                gy[fft.point(k, j)] = u[block(0, 1) + k * c + j];
            }
        fft.forward(gx);
        fft.forward(gy);
        for (std::size_t i = 0; i < cells; ++i) {
            const Complex x = gx[i];
            const Complex y = gy[i];
            gx[i] = kernelR_[i] * x - kernelI_[i] * y;
            gy[i] = kernelR_[i] * y + kernelI_[i] * x;
        }
        fft.inverse(gx);
        fft.inverse(gy);
        for (int k = 0; k < L; ++k)
            for (int j = 0; j < c; ++j) {
                v[block(0, 0) + k * c + j] += gx[fft.point(k, j)];
                v[block(0, 1) + k * c + j] += gy[fft.point(k, j)];
            }
    }
};

} // namespace

std::unique_ptr<EddyScattering> latticeScattering(const WireLattice& t, SourceHarmonics source) {
    return std::make_unique<Coupling>(t, std::move(source));
}

} // namespace coil
