#include "coil/MultipoleTerms.h"

#include "coil/Constants.h"
#include "coil/RingField.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace coil {

namespace {

using Complex = std::complex<double>;

// Translation coefficients below this are dropped (the unknowns are scaled by a^n, so
// every coefficient is measured against 1).
constexpr double TERM_FLOOR = 1e-4;
constexpr double MU0 = 4.0 * PI * 1e-4; // uH/mm
constexpr int RESTART = 20;
constexpr int MAX_ITERATIONS = 600;
constexpr double TOLERANCE = 1e-7;

double binomial(int n, int k) {
    double b = 1.0;
    for (int i = 1; i <= k; ++i)
        b = b * (n - k + i) / i;
    return b;
}

Complex dot(const ComplexVector& x, const ComplexVector& y) {
    Complex s;
    for (std::size_t i = 0; i < x.size(); ++i)
        s += std::conj(x[i]) * y[i];
    return s;
}

double norm(const ComplexVector& x) {
    return std::sqrt(dot(x, x).real());
}

} // namespace

void accumulate(int n, double a, double b, double c, double d, const double* __restrict__ x,
                const double* __restrict__ y, double* __restrict__ vx, double* __restrict__ vy) {
    for (int i = 0; i < n; ++i) {
        const double xi = x[i];
        const double yi = y[i];
        vx[i] += a * xi + b * yi;
        vy[i] += c * xi + d * yi;
    }
}

std::vector<Term> nearTerms(const WireLattice& t) {
    std::vector<Term> terms;
    const double a = t.wireRadiusMm;
    const int kReach = std::min(NEAR_PITCHES, t.layers - 1);
    const int jReach = std::min(NEAR_PITCHES, t.perLayer - 1);
    for (int dk = -kReach; dk <= kReach; ++dk)
        for (int dj = -jReach; dj <= jReach; ++dj) {
            if (dk == 0 && dj == 0)
                continue;
            const Complex d(dk * t.layerPitchMm, dj * t.turnPitchMm);
            const Complex ratio = a / d;
            for (int n = 1; n <= HARMONIC_ORDERS; ++n)
                for (int l = 1; l <= HARMONIC_ORDERS; ++l) {
                    if (n == 1 &&
                        (l == 1 || (std::abs(dk) <= RING_PITCHES && std::abs(dj) <= RING_PITCHES)))
                        continue; // in the dipole kernel, or a ring dipole
                    // (w + d)^-n = sum_l C(n+l-1, l) (-1)^l d^-(n+l) w^l
                    const Complex c =
                        binomial(n + l - 1, l) * (l % 2 ? -1.0 : 1.0) * std::pow(ratio, n + l);
                    if (std::abs(c) >= TERM_FLOOR)
                        terms.push_back({dk, dj, n - 1, l - 1, c.real(), c.imag()});
                }
        }
    return terms;
}

namespace {

// psi of a dipole p (per ampere-mm) of a ring of radius rs: p_rho dM/dR_s + p_z dM/dz_s
// over 2 pi, with dM/dR_s = 2 pi R_s bz of the ring through the field point taken at
// R_s, and dM/dz_s = 2 pi rho brho (M symmetric in the two radii, even in z).
void addRingDipoles(const WireLattice& t, double rt, double rs, int dk,
                    std::vector<RingDipole>& out) {
    constexpr int samples = 24;
    const double a = t.wireRadiusMm;
    const int jReach = std::min(RING_PITCHES, t.perLayer - 1);
    for (int dj = 0; dj <= jReach; ++dj) {
        if (dk == 0 && dj == 0)
            continue;
        RingDipole d{dk, dj, {}};
        // A source dipole with m = a (scaled unknown 1) has p = 2 pi a / mu0.
        const double p = 2.0 * PI * a / MU0;
        std::array<double, samples> alpha{};
        std::array<double, samples> beta{};
        for (int m = 0; m < samples; ++m) {
            const double th = 2.0 * PI * m / samples;
            const double rho = rt + a * std::cos(th);
            const double z = dj * t.turnPitchMm + a * std::sin(th);
            const double dR = 2.0 * PI * rs * ringFieldB(rho, rs, z).bz;
            const double dZ = 2.0 * PI * rho * ringFieldB(rs, rho, z).brho;
            alpha[m] = p * dR / (2.0 * PI) / rt;
            beta[m] = p * dZ / (2.0 * PI) / rt;
        }
        for (int l = 1; l <= HARMONIC_ORDERS; ++l) {
            Complex al;
            Complex be;
            for (int m = 0; m < samples; ++m) {
                const double th = 2.0 * PI * m * l / samples;
                al += alpha[m] * Complex(std::cos(th), -std::sin(th));
                be += beta[m] * Complex(std::cos(th), -std::sin(th));
            }
            al *= 2.0 / samples;
            be *= 2.0 / samples;
            d.c[4 * (l - 1)] = al.real();
            d.c[4 * (l - 1) + 1] = al.imag();
            d.c[4 * (l - 1) + 2] = be.real();
            d.c[4 * (l - 1) + 3] = be.imag();
        }
        out.push_back(d);
        // The source at -dj is the mirror image (z -> -z): alpha_l goes to its spatial
        // conjugate, beta_l (a dipole along z, which the mirror reverses) to minus that.
        if (dj > 0) {
            RingDipole m{dk, -dj, d.c};
            for (int l = 0; l < HARMONIC_ORDERS; ++l) {
                m.c[4 * l + 1] = -d.c[4 * l + 1];
                m.c[4 * l + 2] = -d.c[4 * l + 2];
            }
            out.push_back(m);
        }
    }
}

} // namespace

std::vector<RingDipole> ringDipolesAt(const WireLattice& t, int k) {
    std::vector<RingDipole> out;
    for (int dk = -RING_PITCHES; dk <= RING_PITCHES; ++dk) {
        const int ks = k - dk;
        if (ks >= 0 && ks < t.layers)
            addRingDipoles(t, t.radius(k), t.radius(ks), dk, out);
    }
    return out;
}

DipoleField ringDipoleField(double a, double rs, double rt, double dz) {
    const double scale = a * 2.0 * PI * a / MU0; // v_1 = a B, dipole p = 2 pi a / mu0
    // The source ring moved out (R_s) and along the axis (z_s = -dz).
    const RingBGradient g = ringFieldGradient(rs, rt, dz);
    // xx = Re alpha, xy = Re beta, yx = Im alpha, yy = Im beta.
    return {scale * g.dr.bz, -scale * g.dz.bz, scale * g.dr.brho, -scale * g.dz.brho};
}

// Restarted GMRES with modified Gram-Schmidt and Givens rotations (Saad and Schultz 1986).
ComplexVector gmres(const std::function<void(const ComplexVector&, ComplexVector&)>& op,
                    const ComplexVector& b) {
    const std::size_t n = b.size();
    ComplexVector x(n);
    const double bNorm = norm(b);
    if (!(bNorm > 0.0))
        return x;
    ComplexVector r(n);
    int iterations = 0;
    while (iterations < MAX_ITERATIONS) {
        // From x = 0 the residual is b itself: no product needed.
        if (iterations == 0) {
            r = b;
        } else {
            op(x, r);
            for (std::size_t i = 0; i < n; ++i)
                r[i] = b[i] - r[i];
        }
        double beta = norm(r);
        if (beta <= TOLERANCE * bNorm) {
            return x;
        }
        std::vector<ComplexVector> basis(1, r);
        for (Complex& e : basis[0])
            e /= beta;
        std::vector<std::vector<Complex>> h; // columns of the Hessenberg matrix
        std::vector<Complex> cs;
        std::vector<Complex> sn;
        std::vector<Complex> g(1, beta);
        int m = 0;
        for (; m < RESTART && iterations < MAX_ITERATIONS; ++m, ++iterations) {
            ComplexVector w(n);
            op(basis[m], w);
            std::vector<Complex> col(static_cast<std::size_t>(m + 2));
            for (int i = 0; i <= m; ++i) {
                col[i] = dot(basis[i], w);
                for (std::size_t e = 0; e < n; ++e)
                    w[e] -= col[i] * basis[i][e];
            }
            const double wNorm = norm(w);
            col[m + 1] = wNorm;
            for (int i = 0; i < m; ++i) {
                const Complex t = std::conj(cs[i]) * col[i] + std::conj(sn[i]) * col[i + 1];
                col[i + 1] = -sn[i] * col[i] + cs[i] * col[i + 1];
                col[i] = t;
            }
            const double rho = std::hypot(std::abs(col[m]), std::abs(col[m + 1]));
            const Complex c = rho > 0.0 ? col[m] / rho : Complex(1.0);
            const Complex s = rho > 0.0 ? col[m + 1] / rho : Complex(0.0);
            cs.push_back(c);
            sn.push_back(s);
            col[m] = rho;
            col[m + 1] = 0.0;
            g.push_back(-s * g[m]);
            g[m] = std::conj(c) * g[m];
            h.push_back(col);
            if (wNorm > 0.0) {
                for (Complex& e : w)
                    e /= wNorm;
                basis.push_back(std::move(w));
            }
            if (std::abs(g[m + 1]) <= TOLERANCE * bNorm || !(wNorm > 0.0)) {
                ++m;
                ++iterations;
                break;
            }
        }
        // Back substitution of the triangular system, then the update.
        std::vector<Complex> y(static_cast<std::size_t>(m));
        for (int i = m - 1; i >= 0; --i) {
            Complex s = g[i];
            for (int k = i + 1; k < m; ++k)
                s -= h[k][i] * y[k];
            y[i] = s / h[i][i];
        }
        for (int i = 0; i < m; ++i)
            for (std::size_t e = 0; e < n; ++e)
                x[e] += y[i] * basis[i][e];
    }
    op(x, r);
    for (std::size_t i = 0; i < n; ++i)
        r[i] = b[i] - r[i];
    if (norm(r) <= 1e3 * TOLERANCE * bNorm)
        return x;
    throw std::invalid_argument("frequency model does not converge");
}

RowSpectra dipoleRowSpectra(const LatticeFft& fft, const ComplexVector& u, std::size_t wires,
                            int perRow) {
    const std::size_t rows = wires / static_cast<std::size_t>(perRow);
    RowSpectra s{std::vector<ComplexVector>(rows), std::vector<ComplexVector>(rows)};
    for (std::size_t k = 0; k < rows; ++k) {
        s.x[k].assign(fft.cells(), 0.0);
        s.y[k].assign(fft.cells(), 0.0);
        std::copy_n(&u[k * perRow], perRow, s.x[k].begin());
        std::copy_n(&u[wires + k * perRow], perRow, s.y[k].begin());
        fft.forward(s.x[k]);
        fft.forward(s.y[k]);
    }
    return s;
}

void addRowSpectra(const double* spectra, std::size_t cells, const ComplexVector& x,
                   const ComplexVector& y, ComplexVector& ax, ComplexVector& ay) {
    const double* xx = spectra;
    const double* xy = xx + cells;
    const double* yx = xy + cells;
    const double* yy = yx + cells;
    for (std::size_t i = 0; i < cells; ++i) {
        // i * (a + ib) = -b + ia for the imaginary spectra.
        const Complex iy(-y[i].imag(), y[i].real());
        const Complex ix(-x[i].imag(), x[i].real());
        ax[i] += xx[i] * x[i] + xy[i] * iy;
        ay[i] += yx[i] * ix + yy[i] * y[i];
    }
}

Complex solveReaction(std::size_t wires, int perRow, const SourceHarmonics& source,
                      const std::array<Complex, HARMONIC_ORDERS>& response,
                      const std::function<void(const ComplexVector&, ComplexVector&)>& translate,
                      const std::function<double(int)>& rowWeight) {
    const auto block = [wires](int n, int part) {
        return static_cast<std::size_t>(2 * n + part) * wires;
    };
    ComplexVector b(2 * HARMONIC_ORDERS * wires);
    for (int k = 0; k < HARMONIC_ORDERS; ++k)
        for (std::size_t w = 0; w < wires; ++w) {
            b[block(k, 0) + w] = response[k] * source.re[k][w];
            b[block(k, 1) + w] = -response[k] * source.im[k][w];
        }
    // (I - F conj T) u: u = F conj(v_source + T u) is the wires' answer to the field.
    const auto apply = [&](const ComplexVector& u, ComplexVector& out) {
        ComplexVector v(u.size());
        translate(u, v);
        for (int n = 0; n < HARMONIC_ORDERS; ++n) {
            const Complex f = response[n];
            for (std::size_t w = 0; w < wires; ++w) {
                out[block(n, 0) + w] = u[block(n, 0) + w] - f * v[block(n, 0) + w];
                out[block(n, 1) + w] = u[block(n, 1) + w] + f * v[block(n, 1) + w];
            }
        }
    };
    const ComplexVector u = gmres(apply, b);
    const int rows = static_cast<int>(wires / static_cast<std::size_t>(perRow));
    Complex total;
    for (int k = 0; k < rows; ++k) {
        Complex row;
        for (int j = 0; j < perRow; ++j) {
            const std::size_t w = static_cast<std::size_t>(k) * perRow + j;
            for (int m = 0; m < HARMONIC_ORDERS; ++m)
                row += (2.0 * PI * (m + 1) / MU0) * (source.re[m][w] * u[block(m, 0) + w] -
                                                     source.im[m][w] * u[block(m, 1) + w]);
        }
        total += rowWeight(k) * row;
    }
    return total;
}

} // namespace coil
